#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/content/catalogue.h"
#include "engine/content/node.h"

/// In the public part of a component, definition or plain struct: the members that content may set, that a
/// copy takes over and that clips may animate. One list a class; a base class has its own.
///
/// A field may be a bool, int, byte, float, std::string, enum class, Vec2, Vec3, Cell, Color, `Ref`, `Asset`,
/// a struct with FIELDS, a std::vector, std::array, std::optional or std::map<std::string, T> of these, or
/// any copyable type with a member `void Read(const Node&, ReadContext&)` (and, if it holds a `Ref`,
/// `void Remap(const CopyMap&)`).
#define FIELDS(...)                             \
    template <class Visitor>                    \
    void VisitFields(Visitor& visitFields) {    \
        visitFields(#__VA_ARGS__, __VA_ARGS__); \
    }

/// FIELDS for a plain struct that extends another: the base's fields come first.
#define FIELDS_AFTER(Base, ...)                 \
    template <class Visitor>                    \
    void VisitFields(Visitor& visitFields) {    \
        Base::VisitFields(visitFields);         \
        visitFields(#__VA_ARGS__, __VA_ARGS__); \
    }

/// The `Ref` and `Asset` fields that the content check does not let stay empty.
#define REQUIRED(...) static constexpr const char* kRequiredFields = #__VA_ARGS__;

namespace gm {

class SceneObject;
struct FieldType;

/// Where a node is being read: what its paths start from.
struct ReadContext {
    /// The root of the file that the node stands in; null in a definition.
    SceneObject* fileRoot = nullptr;
    /// The object whose component is being read; null in a definition.
    SceneObject* self = nullptr;
    /// Checks to run once every field of the file is set.
    std::vector<std::function<void()>>* later = nullptr;
    /// Every object being built, by name.
    const std::unordered_multimap<std::string_view, SceneObject*>* names = nullptr;

    /// The object at a path, or else the template with that key; fails at `place` when there is neither.
    SceneObject& Resolve(std::string_view path, const Node& place) const;
    const std::vector<SceneObject*>& ChildrenAt(std::string_view path, const Node& place) const;
};

/// During a copy: the twins of the objects and components inside the original.
class CopyMap {
public:
    void Add(const Tracked& original, Tracked& twin) { twins_.emplace(original.Serial(), &twin); }
    /// What lies outside the original stays itself.
    Tracked* TwinOf(Tracked* original) const;
    template <class T>
    Ref<T> operator()(const Ref<T>& original) const {
        return static_cast<T*>(TwinOf(original.Peek()));
    }

private:
    std::unordered_map<std::uint64_t, Tracked*> twins_;
};

struct Field {
    std::string_view name;
    /// From the start of a plain struct, or from the `Component` or `Definition` base.
    std::ptrdiff_t offset;
    const FieldType* type;

    void* In(void* owner) const { return static_cast<char*>(owner) + offset; }
    const void* In(const void* owner) const { return static_cast<const char*>(owner) + offset; }
};
using FieldTable = std::vector<Field>;

/// What the engine can do with a field without knowing its C++ type.
struct FieldType {
    enum class Kind {
        Bool,
        Int,
        Byte,
        Float,
        Text,
        Enum,
        Vec2,
        Vec3,
        Cell,
        Color,
        List,
        Record,
        Handle,
        Other
    };

    Kind kind = Kind::Other;
    void (*read)(void* field, const Node& node, ReadContext& context) = nullptr;
    void (*copy)(void* to, const void* from, const CopyMap& twins) = nullptr;
    /// A value of this type on its own, at its default.
    std::shared_ptr<void> (*make)() = nullptr;

    /// Enum: its names. The field is an int.
    std::span<const EnumEntry> (*entries)() = nullptr;
    /// List: a std::array ignores `resize`.
    const FieldType* element = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t size) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
    /// Record: its fields, in order.
    const FieldTable& (*fields)() = nullptr;
    /// Handle: a `Ref` or an `Asset`.
    bool (*isEmpty)(const void* field) = nullptr;
};

/// `FieldTraits<T>::kType` describes T. The specialisations are in field_traits.h.
template <class T>
struct FieldTraits;

template <class T>
const FieldType& FieldTypeOf() {
    return FieldTraits<T>::kType;
}

/// The visitor of FIELDS that fills a table.
struct FieldCollector {
    const void* owner;
    FieldTable& table;

    template <class... Types>
    void operator()(const char* names, Types&... members) {
        const Member list[] = {{&members, &FieldTraits<Types>::kType}...};
        Add(names, list);
    }

private:
    struct Member {
        const void* address;
        const FieldType* type;
    };
    void Add(std::string_view names, std::span<const Member> members);
};

const Field* FindField(const FieldTable& table, std::string_view name);
/// Sets the fields that a map names; any other key is an error.
void ReadFields(void* owner, const FieldTable& table, const Node& map, ReadContext& context);
void CopyFields(void* to, const void* from, const FieldTable& table, const CopyMap& twins);

/// Reads any field type from a node that stands in no template.
template <class T>
T ReadValue(const Node& node) {
    T value{};
    ReadContext context;
    FieldTypeOf<T>().read(&value, node, context);
    return value;
}

}  // namespace gm

#include "engine/content/field_traits.h"
