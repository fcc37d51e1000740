#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/enum_names.h"
#include "engine/base/math.h"

namespace gm {

/// One argument of a call by name or a remote call. Enums and bytes travel as whole numbers.
class Value {
public:
    using List = std::vector<Value>;
    using Data = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, List>;

    Value();
    Value(bool value);
    Value(int value);
    Value(float value);
    Value(std::string value);
    Value(const char* value);
    Value(Vec2 value);
    Value(Vec3 value);
    Value(Color value);
    Value(List value);
    template <class E>
    requires std::is_enum_v<E> Value(E value) : Value(ToInt(value)) {}
    template <class T>
    Value(const std::vector<T>& values) : Value(List(values.begin(), values.end())) {}
    /// Keeps a pointer from passing as a bool.
    Value(const void*) = delete;
    /// An argument as content writes it: true or false, a number, or a text, which may stand in quotes.
    /// None for an empty text.
    static Value Parse(std::string_view text);

    // Out of line, since a variant is slow to compile.
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();
    bool operator==(const Value& other) const;

    const Data& Held() const { return data_; }
    bool IsNone() const { return data_.index() == 0; }

    /// Stores the value in `out` if it is of that type. A whole number also serves as a decimal or a known
    /// enum value, and a text as an enum value's name; a decimal that is not finite serves as nothing.
    bool Into(bool& out) const;
    bool Into(int& out) const;
    bool Into(std::uint8_t& out) const;
    bool Into(float& out) const;
    bool Into(std::string& out) const;
    bool Into(Vec2& out) const;
    bool Into(Vec3& out) const;
    bool Into(Color& out) const;
    bool Into(Value& out) const;
    template <class E>
    requires std::is_enum_v<E>
    bool Into(E& out) const {
        const EnumEntry* entry = EntryOf(EnumEntries<E>());
        if (entry) out = static_cast<E>(entry->value);
        return entry != nullptr;
    }
    template <class T>
    bool Into(std::optional<T>& out) const {
        return IsNone() || Into(out.emplace());
    }
    template <class T>
    bool Into(std::vector<T>& out) const {
        const List* list = std::get_if<List>(&data_);
        if (!list) return false;
        out.clear();
        for (const Value& item : *list) {
            T element{};
            if (!item.Into(element)) return false;
            out.push_back(std::move(element));
        }
        return true;
    }

    template <class T>
    std::optional<T> As() const {
        T out{};
        return Into(out) ? std::optional<T>(std::move(out)) : std::nullopt;
    }

private:
    const EnumEntry* EntryOf(std::span<const EnumEntry> entries) const;

    Data data_;
};

}  // namespace gm
