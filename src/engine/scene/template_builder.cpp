/*
 * Builds object trees from content plans and keeps the finished templates by key. BuildTree
 * creates the objects and notes each component with its plan; ReadAllFields then fills the fields,
 * when whatever they point at in the tree exists. Templates::Find stores a tree between these two
 * steps, while scenes and single nodes are built whole and handed to the caller. The content check
 * builds each file that is not abstract and drops the result.
 */
#include "engine/scene/template_builder.h"

#include "engine/base/strings.h"
#include "engine/content/catalogue_state.h"
#include "engine/content/content_check.h"
#include "engine/scene/template_plan.h"
#include "engine/scene/world.h"

namespace gm {

/// Turns a plan into objects: first the whole tree, then the fields, which may point anywhere in it.
class TemplateBuilder {
public:
    TemplateBuilder(std::string_view folder, const std::string& key) : plan_(folder, key) {}
    explicit TemplateBuilder(const Node& node) : plan_(node) {}

    std::unique_ptr<SceneObject> BuildWhole() {
        std::unique_ptr<SceneObject> root = BuildTree();
        ReadAllFields();
        return root;
    }

    std::unique_ptr<SceneObject> BuildTree() { return Build(plan_.root, 0); }

    void ReadAllFields() {
        for (const auto& [component, plan] : components_) {
            for (const FieldPlan& field : plan->fields) ReadField(*component, field);
        }
    }

    /// What only the content check insists on: required fields, and the targets of bound calls.
    void Check(ContentProblems& problems) const {
        for (const auto& check : later_) CollectProblem(problems, check);
        for (const auto& [component, plan] : components_) {
            // Goes from the class itself up through its bases and stops at the first empty field,
            // so a component adds at most one such problem.
            for (const ComponentClass* type = plan->type; type; type = type->base) {
                const std::string_view field = type->FirstEmptyRequired(component, plan->type->fields);
                if (field.empty()) continue;
                problems.push_back(fmt::format("{}: {} of {} needs '{}'", plan->source->Place(),
                                               plan->type->name, component->object->Path(), field));
                break;
            }
        }
    }

private:
    std::unique_ptr<SceneObject> Build(ObjectPlan& plan, int parentLayer) {
        // The part from '#' on only tells namesakes apart: "Door#2" makes an object named "Door",
        // while names_ keeps the full "Door#2". Without a '#', find returns npos and substr takes
        // the whole name.
        std::unique_ptr<SceneObject> object = World::NewObject(plan.name.substr(0, plan.name.find('#')));
        plan.built = object.get();
        names_.emplace(plan.name, object.get());
        object->tag_ = plan.tag;
        object->templateKey_ = plan.templateKey;
        // A plan without a layer takes the parent's, and passes it on: under a parent on layer 3,
        // such a child and its own children without one are on 3 too.
        object->layer_ = plan.layer.value_or(parentLayer);
        object->localPosition_ = plan.position;
        object->localRotation_ = Wrap(plan.rotation, 360);
        object->localScale_ = plan.scale;
        object->localDepth_ = plan.depth;
        object->activeSelf_ = plan.active;
        for (const ComponentPlan& componentPlan : plan.components) {
            if (!componentPlan.type->make)
                componentPlan.source->Fail(fmt::format("{} is abstract", componentPlan.type->name));
            Component& component = object->Attach(*componentPlan.type);
            component.enabled_ = componentPlan.enabled;
            components_.emplace_back(&component, &componentPlan);
        }
        // LinkTo makes the parent the owner, whose destructor deletes its children. The child is
        // released only once its subtree is complete, so if building it throws, the unique_ptrs
        // free what was made.
        for (const auto& child : plan.children) Build(*child, object->layer_).release()->LinkTo(object.get());
        return object;
    }

    void ReadField(Component& component, const FieldPlan& plan) {
        const Field* field = FindField(component.Class().fields, plan.value->Key());
        if (!field)
            plan.value->Fail(fmt::format("{} has no field '{}'", component.Class().name, plan.value->Key()));
        // References are resolved from the root of the file that the field was written in, which
        // need not be the root of the whole tree. Its built pointer is set by Build, so the tree
        // has to come first.
        ReadContext context{plan.fileRoot->built, component.object.Peek(), &later_, &names_};
        field->type->read(field->In(&component), *plan.value, context);
    }

    // Must stay unchanged and outlive the members below: components_ points into it, and the keys
    // of names_ are views that do not copy their text.
    TemplatePlan plan_;
    std::vector<std::pair<Component*, const ComponentPlan*>> components_;
    std::unordered_multimap<std::string_view, SceneObject*> names_;
    std::vector<std::function<void()>> later_;
};

namespace {

std::map<std::string, std::unique_ptr<SceneObject>>& Built() {
    static std::map<std::string, std::unique_ptr<SceneObject>> templates;
    return templates;
}

void CheckFile(std::string_view folder, const std::string& key, ContentProblems& problems) {
    const Node& file = Catalogue::File(folder, key);
    if (key.find('(') != std::string::npos) file.Fail("a name with '(' cannot be told from a copy's");
    // It is checked through the files that extend it: alone it may lack objects that it reaches into.
    if (file["abstract"].BoolOr(false)) return;
    TemplateBuilder builder(folder, key);
    // Has to live until Check is done, since the builder holds only bare pointers to its
    // components.
    const std::unique_ptr<SceneObject> root = builder.BuildWhole();
    builder.Check(problems);
}

void CheckTemplatesAndScenes(ContentProblems& problems) {
    for (std::string_view folder : {Templates::kTemplates, Templates::kScenes}) {
        for (const std::string& key : Catalogue::List(folder)) {
            CollectProblem(problems, [&] { CheckFile(folder, key, problems); });
        }
    }
}

}  // namespace

REGISTER_CHECK(CheckTemplatesAndScenes)

std::string Templates::KeyOf(std::string_view folder, std::string_view name, const Node& place) {
    // A name that is already a key is returned as it is; only others are looked up among the
    // folder's keys.
    if (!Catalogue::PathOf(folder, name).empty()) return std::string(name);
    try {
        return Catalogue::FullKey(Catalogue::List(folder), name);
    } catch (const ContentError& ambiguous) {
        // Reported again at the place that used the name, which FullKey is not told.
        place.Fail(ambiguous.what());
    }
}

SceneObject* Templates::Find(const std::string& key) {
    if (key.empty()) return nullptr;
    if (const auto found = Built().find(key); found != Built().end()) return found->second.get();

    // In the assignment below, the right side is evaluated first, so if BuildTree throws, no null
    // entry is left under the key.
    TemplateBuilder builder(kTemplates, key);
    // Known before its fields are read, since templates may refer to each other and to themselves.
    SceneObject* root = (Built()[key] = builder.BuildTree()).get();
    try {
        builder.ReadAllFields();
    } catch (const ContentError&) {
        // Takes the half-read tree out again; otherwise the next Find would return it as if it
        // were complete.
        Built().erase(key);
        throw;
    }
    return root;
}

std::unique_ptr<SceneObject> Templates::BuildScene(const std::string& key) {
    // The builder is gone once this returns, but the caller owns the tree.
    return TemplateBuilder(kScenes, key).BuildWhole();
}

std::unique_ptr<SceneObject> Templates::Build(const Node& node) {
    return TemplateBuilder(node).BuildWhole();
}

// Destroys the templates, so pointers that Find returned must not be used after this. The next
// Find builds its template anew.
void Templates::Clear() {
    Built().clear();
}

}  // namespace gm
