// How a path in a content file finds its object.

#include "engine/base/strings.h"
#include "engine/scene/scene.h"
#include "engine/scene/template_builder.h"

namespace gm {
namespace {

/// How far `object` lies below `root`; 0 when it does not.
int DepthBelow(const SceneObject& object, const SceneObject& root) {
    // Counting starts at the parent: a direct child of `root` gives 1, and `root` itself gives 0.
    int depth = 1;
    for (const SceneObject* above = object.Parent().Peek(); above; above = above->Parent().Peek(), ++depth) {
        if (above == &root) return depth;
    }
    return 0;
}

SceneObject* Walk(SceneObject* from, std::string_view path) {
    for (const std::string& step : Split(path, '/')) {
        // Empty steps and "." stay where they are. Once a step finds nothing, `from` is null and
        // the remaining steps are passed over.
        if (from && !step.empty() && step != ".")
            from = (step == ".." ? from->Parent() : from->Child(step)).Peek();
    }
    return from;
}

/// Of the objects that the path fits, the one nearest the file's root.
SceneObject* FindNamed(const ReadContext& context, std::string_view path, const Node& place) {
    if (SceneObject* direct = Walk(context.fileRoot, path)) return direct;
    // For `Panel/Title` the names are searched for `Panel`, and `/Title` is walked from each
    // match. Without a slash the rest is empty, and the walk ends on the match itself.
    const std::size_t slash = std::min(path.find('/'), path.size());
    std::map<int, std::vector<SceneObject*>> byDepth;
    for (auto [named, end] = context.names->equal_range(path.substr(0, slash)); named != end; ++named) {
        // Depth 0 drops objects that do not lie below this file's root.
        const int depth = DepthBelow(*named->second, *context.fileRoot);
        SceneObject* found = depth > 0 ? Walk(named->second, path.substr(slash)) : nullptr;
        if (found) byDepth[depth].push_back(found);
    }
    if (byDepth.empty()) return nullptr;
    // The map is sorted by depth, so its first entry is the shallowest. Matches at depths 1 and 3
    // give the one at 1; two at depth 1 are ambiguous and fail.
    const std::vector<SceneObject*>& nearest = byDepth.begin()->second;
    if (nearest.size() > 1)
        place.Fail(fmt::format("'{}' could be {} or {}", path, nearest[0]->Path(), nearest[1]->Path()));
    return nearest.front();
}

SceneObject* FindInFile(const ReadContext& context, std::string_view path, const Node& place) {
    if (!context.fileRoot || path.empty()) return nullptr;
    if (path.starts_with('.')) return Walk(context.self, path);
    if (path.starts_with('/')) return Walk(context.fileRoot, path);
    return FindNamed(context, path, place);
}

}  // namespace

SceneObject& ReadContext::Resolve(std::string_view path, const Node& place) const {
    // The file's own objects come before templates, so an object hides a template that the same
    // path would name.
    SceneObject* object = FindInFile(*this, path, place);
    if (!object) object = Templates::Find(Templates::KeyOf(Templates::kTemplates, path, place));
    if (!object) place.Fail(fmt::format("no object or template '{}'", path));
    return *object;
}

const std::vector<SceneObject*>& ReadContext::ChildrenAt(std::string_view path, const Node& place) const {
    return Resolve(path, place).Children();
}

Tracked* detail::ReadReference(const Node& node, ReadContext& context, const TypeQuery& query) {
    if (!node) return nullptr;
    SceneObject& object = context.Resolve(node.AsText(), node);
    // A reference to an object needs no component; any other type must be found on that very
    // object.
    if (query.type == typeid(SceneObject)) return &object;
    Component* component = object.FindOwn(query);
    if (!component) node.Fail(fmt::format("{} has no {}", object.Path(), ClassName(query.type)));
    return component;
}

}  // namespace gm
