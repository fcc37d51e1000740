/*
 * Holds one value of a closed set of types and hands it out by type. `Parse()` picks the type from
 * how a text looks, and the `Into()` overloads check it again on the way out. They answer false on
 * a mismatch instead of throwing, and `out` is to be used only after true.
 */
#include "engine/base/value.h"

#include "engine/base/strings.h"

namespace gm {
namespace {

template <class T>
bool Take(const Value::Data& data, T& out) {
    const T* held = std::get_if<T>(&data);
    if (held) out = *held;
    return held != nullptr;
}

template <class... Floats>
bool AllFinite(Floats... values) {
    return (std::isfinite(values) && ...);
}

}  // namespace

Value::Value() = default;
Value::Value(bool value) : data_(value) {}
Value::Value(int value) : data_(value) {}
Value::Value(float value) : data_(value) {}
Value::Value(std::string value) : data_(std::move(value)) {}
Value::Value(const char* value) : data_(std::string(value)) {}
// Names the held type outright, so that no conversion between vector types can decide it.
Value::Value(Vec2 value) : data_(std::in_place_type<Vec2>, value) {}
Value::Value(Vec3 value) : data_(std::in_place_type<Vec3>, value) {}
Value::Value(Color value) : data_(value) {}
Value::Value(List value) : data_(std::move(value)) {}
Value::Value(const Value&) = default;
// Being `noexcept`, this lets a growing `List` move its items instead of copying them.
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value Value::Parse(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return {};
    if (text == "true" || text == "false") return text == "true";
    // Whole numbers come first, so "3" is an int and "3.0" a float. One too large for an int falls
    // through to the float, and one too large for that stays text.
    if (const auto whole = ParseInt(text)) return *whole;
    if (const auto decimal = ParseFloat(text)) return *decimal;
    // Quotes keep a text from being read as something else: '12' is the text 12. A lone quote mark
    // is no pair and stays.
    const bool quoted =
        text.size() > 1 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front();
    return std::string(quoted ? text.substr(1, text.size() - 2) : text);
}

bool Value::operator==(const Value& other) const {
    // The held types must match too: the int 1 does not equal the float 1.
    return data_ == other.data_;
}

bool Value::Into(bool& out) const {
    return Take(data_, out);
}

bool Value::Into(int& out) const {
    return Take(data_, out);
}

bool Value::Into(std::uint8_t& out) const {
    int number = 0;
    // Out of range is refused, not wrapped: 300 does not become 44.
    if (!Into(number) || number < 0 || number > UINT8_MAX) return false;
    out = static_cast<std::uint8_t>(number);
    return true;
}

bool Value::Into(float& out) const {
    // An int is tried first, since `Take()` accepts only the exact type.
    if (int number = 0; Into(number)) {
        out = static_cast<float>(number);
        return true;
    }
    return Take(data_, out) && AllFinite(out);
}

bool Value::Into(std::string& out) const {
    return Take(data_, out);
}

bool Value::Into(Vec2& out) const {
    return Take(data_, out) && AllFinite(out.x, out.y);
}

bool Value::Into(Vec3& out) const {
    return Take(data_, out) && AllFinite(out.x, out.y, out.z);
}

bool Value::Into(Color& out) const {
    return Take(data_, out) && AllFinite(out.r, out.g, out.b, out.a);
}

bool Value::Into(Value& out) const {
    // This fits whatever is held, none included.
    out = *this;
    return true;
}

const EnumEntry* Value::EntryOf(std::span<const EnumEntry> entries) const {
    if (const int* number = std::get_if<int>(&data_)) return FindEnumEntry(entries, *number);
    if (const auto* name = std::get_if<std::string>(&data_)) return FindEnumEntry(entries, *name);
    return nullptr;
}

}  // namespace gm
