/*
 * Lays file nodes over one another to make a tree of `ObjectPlan`s. For each object `Apply` first
 * writes the bases under "extends" and then the node's own keys, so a later value replaces an
 * earlier one. A child entry comes back into `Apply`, so a child can extend a template and change
 * it in the same place. Component fields aren't read here: the plan keeps pointers to their nodes
 * and to the root of the file that set them, so both must stay where they are while the plan is in
 * use.
 */
#include "engine/scene/template_plan.h"

#include "engine/base/lists.h"
#include "engine/base/strings.h"
#include "engine/scene/layers.h"
#include "engine/scene/template_builder.h"

namespace gm {
namespace {

/// "0..3" or "war,arch".
std::vector<std::string> RepeatValues(const std::string& list, const Node& place) {
    const std::size_t dots = list.find("..");
    if (dots == std::string::npos) {
        std::vector<std::string> words = Split(list, ',');
        for (std::string& word : words) word = std::string(Trim(word));
        return words;
    }
    // Both ends belong to the range: "0..3" gives four values, 0 to 3, and "2..2" gives one. A
    // range that runs downwards fails.
    const std::optional<int> first = ParseInt(list.substr(0, dots));
    const std::optional<int> last = ParseInt(list.substr(dots + 2));
    if (!first || !last || *first > *last) place.Fail(fmt::format("'{}' is no range", list));
    std::vector<std::string> numbers;
    for (int number = *first; number <= *last; ++number) numbers.push_back(ToText(number));
    return numbers;
}

/// The component that a key speaks of: one of that very class, or else of a subclass or base of it.
std::vector<ComponentPlan>::iterator FindComponent(ObjectPlan& object, const ComponentClass& type,
                                                   std::string_view label) {
    // The exact class is tried over the whole list first. An object can hold a class and its
    // subclass under the same label, and a single loose search would take whichever stands first.
    const auto exact = std::ranges::find_if(
        object.components, [&](const ComponentPlan& c) { return c.label == label && c.type == &type; });
    if (exact != object.components.end()) return exact;
    return std::ranges::find_if(object.components, [&](const ComponentPlan& c) {
        return c.label == label && (c.type->Extends(type) || type.Extends(*c.type));
    });
}

void ApplyComponent(ObjectPlan& object, const Node& entry, const ObjectPlan& fileRoot) {
    const std::string_view key = entry.Key();
    // "Name#left" splits into "Name" and the label "#left", with its "#". Without a "#" the whole
    // key is the name and the label is empty.
    const std::string_view name = key.substr(0, key.find('#'));
    const std::string_view label = key.substr(name.size());
    const ComponentClass* type = ComponentClass::Named(name);
    if (!type) entry.Fail(fmt::format("unknown component or key '{}'", name));

    auto component = FindComponent(object, *type, label);
    // A null entry takes away what an earlier file added, while `{}` is an entry without fields
    // and goes on to add or keep the component.
    if (entry.IsNull()) {
        if (component == object.components.end())
            entry.Fail(fmt::format("no {} to remove; {{}} adds one", key));
        object.components.erase(component);
        return;
    }
    // The iterator stands at the end here, so this appends. Its result must be taken over, since
    // the insertion can move the list.
    if (component == object.components.end())
        component = object.components.insert(component, {type, std::string(label), &entry, {}});
    // The class only ever narrows. An entry under a subclass's key turns the component into that
    // subclass, but one under a base's key just sets fields and leaves the subclass in place.
    if (type->Extends(*component->type)) component->type = type;
    component->source = &entry;
    for (const Node& value : entry.Entries()) {
        if (value.Key() == "enabled") {
            component->enabled = value.AsBool();
            continue;
        }
        // Keeps one plan per field key: the older one goes, and the new one brings the root of its
        // own file with it.
        std::erase_if(component->fields,
                      [&](const FieldPlan& field) { return field.value->Key() == value.Key(); });
        component->fields.push_back({&value, &fileRoot});
    }
}

// A negative `to` counts from the end, after the child has been taken out. With three others left,
// -1 gives 3 + 1 - 1 = 3, the last place, and -2 gives 2, the one before it. Places beyond either
// end are clamped.
void MoveChild(ObjectPlan& parent, int from, int to) {
    std::unique_ptr<ObjectPlan> child = std::move(parent.children[from]);
    parent.children.erase(parent.children.begin() + from);
    const int count = Count(parent.children);
    parent.children.insert(parent.children.begin() + Clamp(to < 0 ? count + 1 + to : to, 0, count),
                           std::move(child));
}

int ChildIndex(const ObjectPlan& parent, std::string_view name) {
    const auto found =
        std::ranges::find_if(parent.children, [&](const auto& child) { return child->name == name; });
    return found == parent.children.end() ? -1 : static_cast<int>(found - parent.children.begin());
}

}  // namespace

TemplatePlan::TemplatePlan(std::string_view folder, const std::string& key) {
    root.name = LastSegment(key);
    ApplyFile(root, folder, key);
}

TemplatePlan::TemplatePlan(const Node& node) {
    root.name = "object";
    Apply(root, node, root, Templates::kTemplates);
}

// The object is also passed as the file's root, so fields set by this file refer to the object it
// was laid on, even deep inside another plan. The key is stored last because each base has stored
// its own by then: the outermost file's key stays.
void TemplatePlan::ApplyFile(ObjectPlan& object, std::string_view folder, const std::string& key) {
    const Node& file = Catalogue::File(folder, key);
    // The stack holds just the files now being applied, so a template may be placed many times
    // side by side. One that turns up inside itself would recurse without end.
    if (Contains(openFiles_, &file)) file.Fail("the file extends or places itself");
    openFiles_.push_back(&file);
    Apply(object, file, object, folder);
    openFiles_.pop_back();
    object.templateKey = key;
}

void TemplatePlan::Apply(ObjectPlan& object, const Node& node, const ObjectPlan& fileRoot,
                         std::string_view baseFolder) {
    // Takes a single name or a list. In a list of a and b, b is applied second and wins.
    const Node& bases = node["extends"];
    for (const Node& base : bases.IsScalar() ? std::span(&bases, 1) : std::span(bases.Items()))
        ApplyBase(object, base, baseFolder);
    for (const Node& entry : node.Entries()) ApplyKey(object, entry, fileRoot);
}

void TemplatePlan::ApplyBase(ObjectPlan& object, const Node& base, std::string_view folder) {
    const std::string key = Templates::KeyOf(folder, base.AsText(), base);
    if (key.empty()) base.Fail(fmt::format("no '{}' among the {}", base.AsText(), folder));
    ApplyFile(object, folder, key);
}

void TemplatePlan::ApplyKey(ObjectPlan& object, const Node& entry, const ObjectPlan& fileRoot) {
    const std::string& key = entry.Key();
    // `Apply` has already dealt with "extends" and `ApplyChild` reads "index". Without this line
    // all three would be taken for components and fail.
    if (key == "extends" || key == "abstract" || key == "index") return;
    if (key == "position") {
        object.position = entry.AsVec2();
    } else if (key == "rotation") {
        object.rotation = entry.AsFloat();
    } else if (key == "scale") {
        object.scale = entry.AsVec2();
    } else if (key == "depth") {
        object.depth = entry.AsFloat();
    } else if (key == "active") {
        object.active = entry.AsBool();
    } else if (key == "tag") {
        object.tag = entry.TextOr("");
    } else if (key == "layer") {
        object.layer = ReadLayer(entry);
    } else if (key == "children") {
        for (const Node& child : entry.Entries()) ApplyChildren(object, child, fileRoot);
    } else if (key == "components") {
        for (const Node& component : entry.Entries()) ApplyComponent(object, component, fileRoot);
    } else {
        ApplyComponent(object, entry, fileRoot);
    }
}

void TemplatePlan::ApplyChildren(ObjectPlan& parent, const Node& entry, const ObjectPlan& fileRoot) {
    const std::string& key = entry.Key();
    const std::size_t open = key.find('{');
    // Without a "{" the search starts at `npos` and finds nothing, so the one test below covers
    // plain keys too.
    const std::size_t close = key.find('}', open);
    if (close == std::string::npos) return ApplyChild(parent, key, entry, fileRoot);

    for (const std::string& value : RepeatValues(key.substr(open + 1, close - open - 1), entry)) {
        // The plan keeps pointers into this copy, so it has to live as long as the plan. A deque
        // leaves its earlier elements in place as it grows. The key "gun{0..1}/barrel" leads to
        // the paths "gun0/barrel" and "gun1/barrel".
        const Node& node = expanded_.emplace_back(entry.Replaced("$i", value));
        ApplyChild(parent, key.substr(0, open) + value + key.substr(close + 1), node, fileRoot);
    }
}

// Follows the path one name at a time. For "body/arm" the child "body" must exist already, but
// "arm" may be added.
void TemplatePlan::ApplyChild(ObjectPlan& parent, std::string_view path, const Node& node,
                              const ObjectPlan& fileRoot) {
    const std::string_view name = path.substr(0, path.find('/'));
    int index = ChildIndex(parent, name);
    const bool reachesInside = name.size() < path.size();
    if (index < 0 && reachesInside) node.Fail(fmt::format("{} has no child '{}'", parent.name, name));
    if (index < 0 && !node) node.Fail(fmt::format("no child '{}' to remove; {{}} adds one", name));

    if (reachesInside)
        return ApplyChild(*parent.children[index], path.substr(name.size() + 1), node, fileRoot);
    if (!node) {
        parent.children.erase(parent.children.begin() + index);
        return;
    }
    if (index < 0) {
        index = Count(parent.children);
        parent.children.push_back(std::make_unique<ObjectPlan>(ObjectPlan{.name = std::string(name)}));
    }
    // A child's bases are looked up among the templates even when the file is a scene.
    Apply(*parent.children[index], node, fileRoot, Templates::kTemplates);
    if (node["index"]) MoveChild(parent, index, node["index"].AsInt());
}

}  // namespace gm
