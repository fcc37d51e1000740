/*
 * Does the reading and copying behind the field types, for single values as well as for whole
 * tables of fields. A table stores names, offsets and types; reading looks up each key of a YAML
 * map in it and hands the node to that field's type, which may come back here for lists and
 * records. Copying walks the table in the same way and carries the copy map along. Input that does
 * not fit is rejected through `Node::Fail` on the node concerned.
 */
#include "engine/content/fields.h"

#include <deque>

#include "engine/base/strings.h"
#include "engine/content/class_info.h"

namespace gm {
namespace {

std::uint8_t AsByte(const Node& node) {
    const int value = node.AsInt();
    // Checked before the cast, which would otherwise wrap: 256 would become 0.
    if (value < 0 || value > UINT8_MAX) node.Fail("expected a number from 0 to 255");
    return static_cast<std::uint8_t>(value);
}

Vec3 AsVec3(const Node& node) {
    if (node.IsScalar()) return Vec3(node.AsFloat());
    // Two numbers leave z at 0, so [3, 4] reads as (3, 4, 0).
    if (node.Items().size() == 2) return {node.AsVec2(), 0};
    if (node.Items().size() != 3) node.Fail("expected [x, y, z]");
    return {node.Items()[0].AsFloat(), node.Items()[1].AsFloat(), node.Items()[2].AsFloat()};
}

Cell AsCell(const Node& node) {
    if (node.IsScalar()) return Cell(node.AsInt());
    if (node.Items().size() != 2) node.Fail("expected [x, y]");
    return {node.Items()[0].AsInt(), node.Items()[1].AsInt()};
}

std::vector<bool> AsBools(const Node& node) {
    std::vector<bool> values;
    for (const Node& item : node.Items()) values.push_back(item.AsBool());
    return values;
}

// `Convert` may be a member function of `Node` or a free function that takes one; `std::invoke`
// calls both. It is a template argument, so the lambda captures nothing and can become a plain
// function pointer.
template <class T, auto Convert>
constexpr FieldType Plain(FieldType::Kind kind) {
    return {.kind = kind,
            .read = [](void* field, const Node& node,
                       ReadContext&) { *static_cast<T*>(field) = std::invoke(Convert, node); },
            .copy = detail::Assign<T>,
            .make = detail::Make<T>};
}

/// One element of a list, and where its path starts.
struct ListItem {
    const Node* node;
    SceneObject* self;
};

/// "Slots/*/Icon" becomes "./Icon" from each child of Slots.
void AddEachChild(std::vector<ListItem>& items, const Node& item, const ReadContext& context,
                  std::deque<Node>& made) {
    const std::string& path = item.AsText();
    const std::size_t star = path.find("/*");
    // The items keep pointers to these nodes, so they live in a deque, where adding at the end
    // does not move the earlier ones.
    const Node& rest = made.emplace_back(item.Replaced(path, "." + path.substr(star + 2)));
    for (SceneObject* child : context.ChildrenAt(star == 0 ? "/" : path.substr(0, star), item))
        items.push_back({&rest, child});
}

}  // namespace

using Kind = FieldType::Kind;
const FieldType FieldTraits<bool>::kType = Plain<bool, &Node::AsBool>(Kind::Bool);
const FieldType FieldTraits<int>::kType = Plain<int, &Node::AsInt>(Kind::Int);
const FieldType FieldTraits<std::uint8_t>::kType = Plain<std::uint8_t, AsByte>(Kind::Byte);
const FieldType FieldTraits<float>::kType = Plain<float, &Node::AsFloat>(Kind::Float);
const FieldType FieldTraits<std::string>::kType = Plain<std::string, &Node::AsText>(Kind::Text);
const FieldType FieldTraits<Vec2>::kType = Plain<Vec2, &Node::AsVec2>(Kind::Vec2);
const FieldType FieldTraits<Vec3>::kType = Plain<Vec3, AsVec3>(Kind::Vec3);
const FieldType FieldTraits<Cell>::kType = Plain<Cell, AsCell>(Kind::Cell);
const FieldType FieldTraits<Color>::kType = Plain<Color, &Node::AsColor>(Kind::Color);
const FieldType FieldTraits<std::vector<bool>>::kType = Plain<std::vector<bool>, AsBools>(Kind::Other);

// Maps an object to its copy by serial number. One that was not copied is returned as it is, so
// references out of the copied group still lead to the same object.
Tracked* CopyMap::TwinOf(Tracked* original) const {
    if (!original) return nullptr;
    const auto found = twins_.find(original->Serial());
    return found == twins_.end() ? original : found->second;
}

// Pairs the comma-separated names with the members in order, so both must have the same order and
// number. With "hp, speed" the first round takes "hp" and cuts through the comma.
void FieldCollector::Add(std::string_view names, std::span<const Member> members) {
    for (const Member& member : members) {
        const std::size_t comma = names.find(',');
        // Measured from `owner`, so the table fits only pointers to that same base of an object.
        const std::ptrdiff_t offset =
            static_cast<const char*>(member.address) - static_cast<const char*>(owner);
        table.push_back({Trim(names.substr(0, comma)), offset, member.type});
        // After the last name `comma` is `npos`, and adding 1 wraps to 0, so nothing is removed.
        names.remove_prefix(comma + 1);
    }
}

const Field* FindField(const FieldTable& table, std::string_view name) {
    // From the end, so that a subclass's field hides its base's.
    for (auto field = table.rbegin(); field != table.rend(); ++field) {
        if (field->name == name) return &*field;
    }
    return nullptr;
}

// Keys are handled in the order of the map, and an unknown one fails only when reached, with the
// fields before it already written.
void ReadFields(void* owner, const FieldTable& table, const Node& map, ReadContext& context) {
    for (const Node& entry : map.Entries()) {
        const Field* field = FindField(table, entry.Key());
        if (!field) entry.Fail(fmt::format("unknown field '{}'", entry.Key()));
        field->type->read(field->In(owner), entry, context);
    }
}

void CopyFields(void* to, const void* from, const FieldTable& table, const CopyMap& twins) {
    // Hidden base fields are copied too, since this walks the table and does not look names up.
    for (const Field& field : table) field.type->copy(field.In(to), field.In(from), twins);
}

std::string_view ClassInfo::FirstEmptyRequired(const void* instance, const FieldTable& table) const {
    for (const std::string& listed : Split(requiredFields, ',')) {
        const Field* field = FindField(table, Trim(listed));
        if (!field) continue;
        const FieldType& kind = *field->type;
        const void* value = field->In(instance);
        // Only types with `isEmpty` or `size` can count as empty: an unset handle or a list of
        // length 0. A number or a text never does, not even 0 or "".
        if ((kind.isEmpty && kind.isEmpty(value)) || (kind.size && kind.size(value) == 0)) return field->name;
    }
    return {};
}

int detail::ReadEnum(std::span<const EnumEntry> entries, const Node& node) {
    if (const EnumEntry* entry = FindEnumEntry(entries, node.AsText())) return entry->value;
    std::vector<std::string> names;
    for (const EnumEntry& entry : entries) names.emplace_back(entry.name);
    node.Fail(fmt::format("unknown value '{}'; expected one of {}", node.AsText(), Join(names, ", ")));
}

Resource* detail::ReadResource(const Node& node, const std::type_info& family,
                               bool (*fits)(const Resource&)) {
    // A missing value means no resource and is no error; a key that is given but unknown is.
    if (!node) return nullptr;
    Resource* resource = Catalogue::LoadResource(family, node.AsText()).get();
    if (!resource)
        node.Fail(fmt::format("unknown {} '{}'", Replace(ClassName(family), "*", ""), node.AsText()));
    if (!fits(*resource)) node.Fail(fmt::format("'{}' is of the wrong type here", node.AsText()));
    return resource;
}

void detail::ReadList(void* list, const FieldType& type, const Node& node, ReadContext& context) {
    std::vector<ListItem> items;
    std::deque<Node> made;
    // A single value stands for a list of one, so `5` reads like `[5]`.
    for (const Node& item : node.IsList() || node.IsNull() ? std::span(node.Items()) : std::span(&node, 1)) {
        if (type.element->kind == Kind::Handle && item.IsScalar() &&
            item.AsText().find("/*") != std::string::npos) {
            AddEachChild(items, item, context, made);
        } else {
            items.push_back({&item, context.self});
        }
    }

    // Shrinking to 0 first throws the old elements away, so each one is read into a fresh default
    // and keeps nothing from earlier content.
    type.resize(list, 0);
    type.resize(list, items.size());
    if (type.size(list) != items.size())
        node.Fail(fmt::format("expected {} entries, not {}", type.size(list), items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        ReadContext itemContext = context;
        // Each element reads with its own copy of the context, so that "./Icon" starts from the
        // child it was made for and `self` of the caller stays unchanged.
        itemContext.self = items[i].self;
        type.element->read(type.at(list, i), *items[i].node, itemContext);
    }
}

void detail::CopyList(void* to, const void* from, const FieldType& type, const CopyMap& twins) {
    const std::size_t size = type.size(from);
    // Has no effect on a fixed array, whose size already agrees because both sides are of one
    // type.
    type.resize(to, size);
    for (std::size_t i = 0; i < size; ++i)
        type.element->copy(type.at(to, i), type.at(const_cast<void*>(from), i), twins);
}

}  // namespace gm
