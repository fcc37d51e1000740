/*
 * Gives each supported C++ type a `FieldType`: a table of plain functions that read, copy and
 * inspect a value through a `void` pointer. Code that walks a field table can so handle a field
 * without knowing its type. Lists, optionals, maps and records pass the work on to the types of
 * their parts, so these nest freely. The read context and the copy map travel down with the calls,
 * because references deep inside need them. The compiler picks the specialisation, so a new field
 * type must match just one of them.
 */
#pragma once

// How each C++ type is read and copied as a field. Included by fields.h.

#include "engine/base/type_query.h"
#include "engine/content/fields.h"

namespace gm {
namespace detail {

template <class T>
void Assign(void* to, const void* from, const CopyMap&) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}
template <class T>
std::shared_ptr<void> Make() {
    // The deleter casts back to T, so the right destructor runs although the pointer is held as
    // `void`.
    return {new T(), +[](void* value) { delete static_cast<T*>(value); }};
}

int ReadEnum(std::span<const EnumEntry> entries, const Node& node);
/// The object that a node names, or its component that the query matches.
Tracked* ReadReference(const Node& node, ReadContext& context, const TypeQuery& query);
// `fits` tests the class of what was loaded, since one family can hold many classes.
Resource* ReadResource(const Node& node, const std::type_info& family, bool (*fits)(const Resource&));
void ReadList(void* list, const FieldType& type, const Node& node, ReadContext& context);
void CopyList(void* to, const void* from, const FieldType& type, const CopyMap& twins);

template <class T>
concept ReadsItself = requires(T value, const Node& node, ReadContext& context) {
    value.Read(node, context);
};
// Types with their own `Read` are left out, as a type that matched both concepts would make the
// choice of `FieldTraits` ambiguous.
template <class T>
concept Record = !ReadsItself<T> && requires(T value, FieldCollector& collector) {
    value.VisitFields(collector);
};

// Adapts a container to the shared `ReadList` and `CopyList`, which reach its elements only
// through `size`, `resize` and `at`.
template <class List, class Element>
struct ListTraits {
    static void Read(void* list, const Node& node, ReadContext& context) {
        ReadList(list, kType, node, context);
    }
    static void Copy(void* to, const void* from, const CopyMap& twins) { CopyList(to, from, kType, twins); }
    static std::size_t Size(const void* list) { return static_cast<const List*>(list)->size(); }
    static void Resize(void* list, std::size_t size) {
        // `std::array` has no `resize`, so this does nothing for it and the size stays N.
        // `ReadList` compares sizes afterwards: two entries for an array of three fail with
        // "expected 3 entries, not 2".
        if constexpr (requires(List l) { l.resize(0); }) static_cast<List*>(list)->resize(size);
    }
    static void* At(void* list, std::size_t index) { return &(*static_cast<List*>(list))[index]; }

    static const FieldType kType;
};
// Takes only the address of the element's type, so it does not matter which of the two is
// initialised first.
template <class List, class Element>
const FieldType ListTraits<List, Element>::kType{.kind = FieldType::Kind::List,
                                                 .read = Read,
                                                 .copy = Copy,
                                                 .make = Make<List>,
                                                 .element = &FieldTraits<Element>::kType,
                                                 .size = Size,
                                                 .resize = Resize,
                                                 .at = At};

}  // namespace detail

// Declares the specialisation only; the matching `kType` is defined in fields.cpp, and a type
// added here needs a definition there to link.
#define GM_PLAIN_FIELD(T)             \
    template <>                       \
    struct FieldTraits<T> {           \
        static const FieldType kType; \
    };
GM_PLAIN_FIELD(bool)
GM_PLAIN_FIELD(int)
GM_PLAIN_FIELD(std::uint8_t)
GM_PLAIN_FIELD(float)
GM_PLAIN_FIELD(std::string)
GM_PLAIN_FIELD(Vec2)
GM_PLAIN_FIELD(Vec3)
GM_PLAIN_FIELD(Cell)
GM_PLAIN_FIELD(Color)
/// Its elements have no address, so it is no `Kind::List`.
GM_PLAIN_FIELD(std::vector<bool>)
#undef GM_PLAIN_FIELD

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    // `ReadEnum` returns an int for every enum, so one of another size is refused at compile time.
    static_assert(sizeof(E) == sizeof(int), "an enum field must be based on int");
    static void Read(void* field, const Node& node, ReadContext&) {
        *static_cast<E*>(field) = static_cast<E>(detail::ReadEnum(EnumEntries<E>(), node));
    }
    static constexpr FieldType kType{.kind = FieldType::Kind::Enum,
                                     .read = Read,
                                     .copy = detail::Assign<E>,
                                     .make = detail::Make<E>,
                                     .entries = EnumEntries<E>};
};

template <class T>
struct FieldTraits<Ref<T>> {
    // The cast down to T relies on the query, which is made from the same T and restricts what
    // `ReadReference` may return.
    static void Read(void* field, const Node& node, ReadContext& context) {
        *static_cast<Ref<T>*>(field) = static_cast<T*>(detail::ReadReference(node, context, QueryFor<T>()));
    }
    // Goes through the copy map instead of plain assignment, so that a reference between copied
    // objects can lead to the copy and not back to the original.
    static void Copy(void* to, const void* from, const CopyMap& twins) {
        *static_cast<Ref<T>*>(to) = twins(*static_cast<const Ref<T>*>(from));
    }
    static bool IsEmpty(const void* field) { return !*static_cast<const Ref<T>*>(field); }
    static constexpr FieldType kType{
        .kind = FieldType::Kind::Handle, .read = Read, .copy = Copy, .isEmpty = IsEmpty};
};

template <class T>
struct FieldTraits<Asset<T>> {
    // All definition classes share one family, so a key may well load a definition of another
    // class. This test makes the `static_cast` in `Read` valid.
    static bool Fits(const Resource& resource) { return dynamic_cast<const T*>(&resource) != nullptr; }
    static void Read(void* field, const Node& node, ReadContext&) {
        *static_cast<Asset<T>*>(field) =
            static_cast<T*>(detail::ReadResource(node, Catalogue::FamilyOf<T>(), Fits));
    }
    static bool IsEmpty(const void* field) { return !*static_cast<const Asset<T>*>(field); }
    static constexpr FieldType kType{.kind = FieldType::Kind::Handle,
                                     .read = Read,
                                     .copy = detail::Assign<Asset<T>>,
                                     .make = detail::Make<Asset<T>>,
                                     .isEmpty = IsEmpty};
};

template <class T>
struct FieldTraits<std::vector<T>> : detail::ListTraits<std::vector<T>, T> {};
template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> : detail::ListTraits<std::array<T, N>, T> {};

template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(void* field, const Node& node, ReadContext& context) {
        auto& value = *static_cast<std::optional<T>*>(field);
        value.reset();
        // A missing node leaves the optional empty. Otherwise the value starts as a default T and
        // is read in place, so a record keeps its defaults for fields the node does not name.
        if (node) FieldTypeOf<T>().read(&value.emplace(), node, context);
    }
    static void Copy(void* to, const void* from, const CopyMap& twins) {
        const auto& original = *static_cast<const std::optional<T>*>(from);
        auto& copy = *static_cast<std::optional<T>*>(to);
        // The old value goes first, so an empty original leaves an empty copy, and a full one is
        // copied into a fresh T.
        copy.reset();
        if (original) FieldTypeOf<T>().copy(&copy.emplace(), &*original, twins);
    }
    static constexpr FieldType kType{.read = Read, .copy = Copy, .make = detail::Make<std::optional<T>>};
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    using Map = std::map<std::string, T>;
    static void Read(void* field, const Node& node, ReadContext& context) {
        Map& map = *static_cast<Map*>(field);
        // Entries from before are dropped, not merged: a map that holds "a" and reads a node with
        // only "b" ends with "b" alone.
        map.clear();
        for (const Node& entry : node.Entries()) FieldTypeOf<T>().read(&map[entry.Key()], entry, context);
    }
    static void Copy(void* to, const void* from, const CopyMap& twins) {
        Map& map = *static_cast<Map*>(to);
        // Clearing first keeps keys that only the target had from surviving the copy.
        map.clear();
        for (const auto& [key, value] : *static_cast<const Map*>(from))
            FieldTypeOf<T>().copy(&map[key], &value, twins);
    }
    static constexpr FieldType kType{.read = Read, .copy = Copy, .make = detail::Make<Map>};
};

template <detail::Record T>
struct FieldTraits<T> {
    // Built once per type from a sample object. The table keeps offsets, not addresses, so it
    // stays valid after the sample is gone. T must be default-constructible.
    static const FieldTable& Fields() {
        static const FieldTable table = [] {
            FieldTable fields;
            T sample{};
            FieldCollector collector{&sample, fields};
            sample.VisitFields(collector);
            return fields;
        }();
        return table;
    }
    // Writes only the fields that the node names; the others keep the values they had.
    static void Read(void* field, const Node& node, ReadContext& context) {
        ReadFields(field, Fields(), node, context);
    }
    static void Copy(void* to, const void* from, const CopyMap& twins) {
        CopyFields(to, from, Fields(), twins);
    }
    static constexpr FieldType kType{.kind = FieldType::Kind::Record,
                                     .read = Read,
                                     .copy = Copy,
                                     .make = detail::Make<T>,
                                     .fields = Fields};
};

template <detail::ReadsItself T>
struct FieldTraits<T> {
    static void Read(void* field, const Node& node, ReadContext& context) {
        static_cast<T*>(field)->Read(node, context);
    }
    static void Copy(void* to, const void* from, const CopyMap& twins) {
        T& copy = *static_cast<T*>(to);
        // Assignment alone would leave references inside the value pointing at the originals. A
        // type that holds some can offer `Remap`, which runs after the assignment and works on the
        // copy.
        copy = *static_cast<const T*>(from);
        if constexpr (requires { copy.Remap(twins); }) copy.Remap(twins);
    }
    static constexpr FieldType kType{.read = Read, .copy = Copy, .make = detail::Make<T>};
};

}  // namespace gm
