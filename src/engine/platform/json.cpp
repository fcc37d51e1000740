/*
 * Turns records into JSON text and back by walking their field tables, with a tree of Json values
 * in between. WriteJson has Write build the tree and then dumps it. ReadJson lets ShallowParser
 * build the tree from the text, and Read then copies it into the caller's value, through
 * ReadMembers for objects and ReadElements for lists. Write and Read mirror each other, so a kind
 * added to one needs its case in the other. A mismatch between text and type is thrown, and
 * ReadJson turns it into false, while a Fault passes on to the caller.
 */
#include "engine/platform/json.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace gm::detail {
namespace {

/// Keeps its members in order and its decimals in single precision, so that 0.1 is written as 0.1.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;
using Kind = FieldType::Kind;

constexpr int kIndent = 4;
constexpr int kDeepestNesting = 32;

// The cast checks nothing: the kind in the FieldType must match what the pointer really holds.
template <class T>
T& As(void* value) {
    return *static_cast<T*>(value);
}

// The offset counts whole values of T from the start, so the z of a Vec3 lies at 2 * 4 = 8 bytes.
// That holds only while the struct keeps its parts side by side in this order.
template <class T>
Field Part(std::string_view name, size_t index) {
    return {name, static_cast<std::ptrdiff_t>(index * sizeof(T)), &FieldTypeOf<T>()};
}

/// The members of whatever is written as a JSON object; null for anything else.
const FieldTable* MembersOf(const FieldType& type) {
    // Static, because the returned pointers must outlive the call.
    static const FieldTable vec2{Part<float>("x", 0), Part<float>("y", 1)};
    static const FieldTable vec3{Part<float>("x", 0), Part<float>("y", 1), Part<float>("z", 2)};
    static const FieldTable cell{Part<int>("x", 0), Part<int>("y", 1)};
    static const FieldTable color{Part<float>("r", 0), Part<float>("g", 1), Part<float>("b", 2),
                                  Part<float>("a", 3)};
    switch (type.kind) {
        case Kind::Vec2: return &vec2;
        case Kind::Vec3: return &vec3;
        case Kind::Cell: return &cell;
        case Kind::Color: return &color;
        case Kind::Record: return &type.fields();
        default: return nullptr;
    }
}

// A vector<bool> packs its elements into bits, so there is no pointer to a single one to hand on.
// Such a list is converted whole, and is looked for before the switch on the kind. Comparing
// addresses relies on FieldTypeOf giving one object per type.
bool IsBoolList(const FieldType& type) {
    return &type == &FieldTypeOf<std::vector<bool>>();
}

Json Write(void* value, const FieldType& type) {
    if (const FieldTable* members = MembersOf(type)) {
        Json object = Json::object();
        for (const Field& member : *members)
            object[std::string(member.name)] = Write(member.In(value), *member.type);
        return object;
    }
    if (IsBoolList(type)) return As<std::vector<bool>>(value);
    switch (type.kind) {
        case Kind::Bool: return As<bool>(value);
        case Kind::Int:
        // An enum is read and written through an int, so it must be stored as one.
        case Kind::Enum: return As<int>(value);
        case Kind::Byte: return As<std::uint8_t>(value);
        // A float that is not finite is dumped as null, which reading skips.
        case Kind::Float: return As<float>(value);
        case Kind::Text: return As<std::string>(value);
        case Kind::List: {
            Json array = Json::array();
            for (size_t i = 0; i < type.size(value); ++i)
                array.push_back(Write(type.at(value, i), *type.element));
            return array;
        }
        default: throw Fault("a record has a field that JSON cannot hold");
    }
}

// ReadJson logs the message: a text where a number belongs gives "expected a number, found
// string".
void Require(bool holds, const char* expected, const Json& found) {
    if (!holds) throw std::runtime_error(fmt::format("expected {}, found {}", expected, found.type_name()));
}

// A double holds both ends of the range of an int or a byte exactly, so the check comes before the
// cast, which would be undefined for a number out of range. For a byte 300 is refused; 2.7 passes
// and is cut to 2.
template <class T>
T WholeNumber(const Json& json) {
    Require(json.is_number(), "a number", json);
    const auto number = json.get<double>();
    Require(number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max(), "less", json);
    return static_cast<T>(number);
}

void Read(const Json& json, void* value, const FieldType& type);

void ReadMembers(const Json& object, void* value, const FieldTable& members) {
    Require(object.is_object(), "an object", object);
    for (const Field& member : members) {
        const auto found = object.find(std::string(member.name));
        // A null counts as missing: the member keeps the value it had.
        if (found != object.end() && !found->is_null()) Read(*found, member.In(value), *member.type);
    }
}

void ReadElements(const Json& array, void* list, const FieldType& type) {
    Require(array.is_array(), "an array", array);
    // Emptied first, so that the elements are made anew. Otherwise an old element would lend its
    // values to members that the text leaves out.
    type.resize(list, 0);
    type.resize(list, array.size());
    for (size_t i = 0; i < std::min(array.size(), type.size(list)); ++i) {
        // A null still takes up its place, so [1,null,3] gives three elements.
        if (!array[i].is_null()) Read(array[i], type.at(list, i), *type.element);
    }
}

void Read(const Json& json, void* value, const FieldType& type) {
    if (const FieldTable* members = MembersOf(type)) return ReadMembers(json, value, *members);
    if (IsBoolList(type)) {
        // The library converts the whole array here, so a null among the flags fails the read,
        // unlike in other lists.
        json.get_to(As<std::vector<bool>>(value));
        return;
    }
    switch (type.kind) {
        case Kind::Bool: json.get_to(As<bool>(value)); break;
        case Kind::Int: As<int>(value) = WholeNumber<int>(json); break;
        case Kind::Byte: As<std::uint8_t>(value) = WholeNumber<std::uint8_t>(json); break;
        case Kind::Float: json.get_to(As<float>(value)); break;
        case Kind::Text: json.get_to(As<std::string>(value)); break;
        case Kind::List: ReadElements(json, value, type); break;
        case Kind::Enum:
            As<int>(value) = WholeNumber<int>(json);
            Require(FindEnumEntry(type.entries(), As<int>(value)) != nullptr, "a known enum value", json);
            break;
        default: throw Fault("a record has a field that JSON cannot hold");
    }
}

/// Builds the value as the library's own reader does, refusing a deep nesting: the library copies nested
/// values by recursion, so a hostile depth would overflow the stack. Its filtering reader, which could do the
/// same, looks over the whole enclosing array at the end of every member, and so takes time that grows with
/// the square of the length.
class ShallowParser {
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit ShallowParser(Json& root) : builder(root) {}

    bool null() { return builder.null(); }
    bool boolean(bool flag) { return builder.boolean(flag); }
    bool number_integer(Json::number_integer_t number) { return builder.number_integer(number); }
    bool number_unsigned(Json::number_unsigned_t number) { return builder.number_unsigned(number); }
    bool number_float(Json::number_float_t number, const Json::string_t& text) {
        return builder.number_float(number, text);
    }
    bool string(Json::string_t& text) { return builder.string(text); }
    bool binary(Json::binary_t& bytes) { return builder.binary(bytes); }
    bool key(Json::string_t& name) { return builder.key(name); }
    // The depth is checked before the builder makes the container. Objects and arrays count alike.
    bool start_object(std::size_t size) { return Deeper() && builder.start_object(size); }
    bool end_object() { return Shallower() && builder.end_object(); }
    bool start_array(std::size_t size) { return Deeper() && builder.start_array(size); }
    bool end_array() { return Shallower() && builder.end_array(); }
    template <class Error>
    bool parse_error(std::size_t position, const std::string& token, const Error& error) {
        return builder.parse_error(position, token, error);
    }

private:
    // The 32nd level still passes and the 33rd throws, which ends the parse. The result is there
    // only so that the call can stand before &&.
    bool Deeper() {
        if (++depth > kDeepestNesting) throw std::runtime_error("expected less nesting");
        return true;
    }
    bool Shallower() {
        --depth;
        return true;
    }

    // Builds into the root given to the constructor, which must outlive the parser.
    Builder builder;
    int depth = 0;
};

}  // namespace

std::string WriteJson(const void* value, const FieldType& type, JsonStyle style) {
    // The field operations take no const pointers, but writing changes nothing.
    const Json json = Write(const_cast<void*>(value), type);
    // An indent of -1 puts everything on one line. Bytes that are not valid UTF-8 are replaced,
    // where dump would otherwise throw.
    return json.dump(style == JsonStyle::pretty ? kIndent : -1, ' ', false, Json::error_handler_t::replace);
}

// After false the value may already hold some of the members, so the caller has to drop it, as
// FromJson does.
bool ReadJson(std::string_view text, void* value, const FieldType& type) {
    try {
        Json parsed;
        ShallowParser parser(parsed);
        if (!Json::sax_parse(text, &parser)) return false;
        Read(parsed, value, type);
        return true;
    } catch (const Fault&) {
        // A field that JSON cannot hold is a matter of the record and not of the text, so it is
        // not passed off as unreadable JSON.
        throw;
    } catch (const std::exception& error) {
        Log::Warning("Unreadable JSON: {}", error.what());
        return false;
    }
}

}  // namespace gm::detail
