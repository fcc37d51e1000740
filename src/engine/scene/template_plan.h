#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

struct ObjectPlan;

struct FieldPlan {
    const Node* value;
    /// The root of the file that the value stands in.
    const ObjectPlan* fileRoot;
};

struct ComponentPlan {
    const ComponentClass* type;
    /// What follows "#" in its key.
    std::string label;
    const Node* source;
    std::vector<FieldPlan> fields;
    bool enabled = true;
};

/// An object as all its files together describe it.
struct ObjectPlan {
    /// With its "#" label.
    std::string name;
    std::string tag;
    std::string templateKey;
    std::optional<int> layer;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float depth = 0;
    bool active = true;
    std::vector<ComponentPlan> components;
    std::vector<std::unique_ptr<ObjectPlan>> children;
    SceneObject* built = nullptr;
};

/// Lays a file over the files that it extends and places, so that only the last word on each field is read.
class TemplatePlan {
public:
    TemplatePlan(std::string_view folder, const std::string& key);
    /// For a template that stands in no file. The node must outlive the plan.
    explicit TemplatePlan(const Node& node);

    ObjectPlan root;

private:
    void ApplyFile(ObjectPlan& object, std::string_view folder, const std::string& key);
    void Apply(ObjectPlan& object, const Node& node, const ObjectPlan& fileRoot, std::string_view baseFolder);
    void ApplyBase(ObjectPlan& object, const Node& base, std::string_view folder);
    void ApplyKey(ObjectPlan& object, const Node& entry, const ObjectPlan& fileRoot);
    void ApplyChildren(ObjectPlan& parent, const Node& entry, const ObjectPlan& fileRoot);
    void ApplyChild(ObjectPlan& parent, std::string_view path, const Node& node, const ObjectPlan& fileRoot);

    /// The nodes made for repeated children.
    std::deque<Node> expanded_;
    std::vector<const Node*> openFiles_;
};

}  // namespace gm
