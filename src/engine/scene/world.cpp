/*
 * Takes scene objects from copying and adoption to destruction and calls their components' hooks
 * on the way. Adopting only indexes and links an object; `RefreshActive` has to follow before its
 * components are created and enabled, and `OnStart` waits for `RunStarts`, which comes ahead of
 * the steps. `DestroyLater` only makes a note, which `DestroyDoomed` carries out. The indexes hold
 * `Ref`s that turn empty when their target is freed, so readers check them until `Prune` drops
 * them. Hooks can change the lists, hence the loops by index and over collected copies.
 */
#include "engine/scene/world.h"

#include "engine/scene/clock.h"
#include "engine/scene/scheduler.h"

namespace gm {
namespace {

/// Destroy hooks may create or destroy more; beyond this many rounds they are feeding each other.
constexpr int kMaxDestroyRounds = 64;

void Call(Component& component, void (Component::*callback)()) {
    Guarded(component.Class().name, [&] { (component.*callback)(); });
}

template <class T>
void DropEmpty(std::vector<Ref<T>>& refs) {
    std::erase_if(refs, [](const Ref<T>& ref) { return !ref; });
}

/// Takes the entries that are due out of a list of doomed things.
template <class List>
auto TakeDue(List& doomed) {
    std::vector<decltype(doomed.front().target)> due;
    std::erase_if(doomed, [&](const auto& entry) {
        // An entry stays only while its target lives and its time hasn't come. One whose target is
        // already gone is dropped without being returned.
        if (entry.target && entry.due > Clock::Get().now) return false;
        if (entry.target) due.push_back(entry.target);
        return true;
    });
    return due;
}

}  // namespace

World& World::Get() {
    static World world;
    return world;
}

std::unique_ptr<SceneObject> World::NewObject(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

std::unique_ptr<SceneObject> World::Copy(const SceneObject& original) {
    CopyMap twins;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<SceneObject> copy = CopyTree(original, twins, pairs);
    // Fields wait until the whole tree has been copied, because `CopyFields` takes the map of
    // twins and that is complete only now.
    for (const auto& [from, to] : pairs) CopyFields(to, from, from->Class().fields, twins);
    return copy;
}

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& original, CopyMap& twins,
                                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    std::unique_ptr<SceneObject> copy = NewObject(original.name);
    twins.Add(original, *copy);
    copy->tag_ = original.tag_;
    copy->templateKey_ = original.templateKey_;
    copy->layer_ = original.layer_;
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    copy->localDepth_ = original.localDepth_;
    copy->activeSelf_ = original.activeSelf_;
    for (const auto& component : original.components_) {
        Component& twin = copy->Attach(component->Class());
        twin.enabled_ = component->enabled_;
        twins.Add(*component, twin);
        pairs.emplace_back(component.get(), &twin);
    }
    for (const SceneObject* child : original.children_)
        CopyTree(*child, twins, pairs).release()->LinkTo(copy.get());
    return copy;
}

// The world takes over the object. Its components get no hook until `RefreshActive` is called for
// it.
SceneObject& World::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& adopted = *object.release();
    IndexTree(adopted);
    adopted.LinkTo(parent);
    return adopted;
}

std::vector<SceneObject*> World::AdoptChildren(SceneObject& holder) {
    // The holder gives up its list first, so that it no longer names children that have become
    // roots.
    std::vector<SceneObject*> children = std::exchange(holder.children_, {});
    for (SceneObject* child : children) {
        child->parent_ = nullptr;
        Adopt(std::unique_ptr<SceneObject>(child), nullptr);
    }
    return children;
}

void World::IndexTree(SceneObject& object) {
    // `UpdateActiveFlags` keeps a template inactive whatever its other flags say, so this must be
    // cleared for the object to come to life.
    object.isTemplate_ = false;
    IndexTag(object, "");
    for (const auto& component : object.components_) Index(*component);
    for (SceneObject* child : object.children_) IndexTree(*child);
}

void World::Index(Component& component) {
    const ComponentClass& type = component.Class();
    const std::size_t index = type.index;
    // The three tables grow together and keep the same length: a first component of class 7 makes
    // them 8 long. Classes skipped on the way have a null in `classOf_`.
    if (index >= byClass_.size()) {
        byClass_.resize(index + 1);
        classHasGaps_.resize(index + 1);
        classOf_.resize(index + 1);
    }
    if (!classOf_[index]) {
        classOf_[index] = &type;
        seenClasses_.push_back(index);
    }
    byClass_[index].push_back(component);
}

// Expects the new tag in the object already. An empty old tag means that it stood in no list.
void World::IndexTag(SceneObject& object, const std::string& oldTag) {
    if (!oldTag.empty()) std::erase(byTag_[oldTag], &object);
    if (!object.tag_.empty()) byTag_[object.tag_].push_back(object);
}

// Sets all flags before the first callback, so that a hook sees the whole tree in its new state.
void World::RefreshActive(std::span<SceneObject* const> objects) {
    Components changed;
    for (SceneObject* object : objects) UpdateActiveFlags(*object, changed);
    for (const Ref<Component>& component : changed) {
        // Asks again, as an earlier hook may have switched the object back. Routines stop when the
        // object goes inactive, but not when only the component is disabled.
        if (!component->object->IsActive() && component->created_) component->StopAllRoutines();
        RefreshRunning(*component);
    }
}

void World::UpdateActiveFlags(SceneObject& object, Components& changed) {
    const bool active = object.activeSelf_ && !object.isTemplate_ && !object.ending_ &&
                        (!object.parent_ || object.parent_->active_);
    // Below an object whose state stays the same nothing can change through it, so the walk ends
    // here.
    if (std::exchange(object.active_, active) == active) return;
    if (!active) ++losses_;
    for (const auto& component : object.components_) changed.push_back(*component);
    for (SceneObject* child : object.children_) UpdateActiveFlags(*child, changed);
}

void World::RefreshRunning(Component& component) {
    const SceneObject& object = *component.object;
    // A disabled component on an active object is still created; it just isn't enabled. Creation
    // comes before `running` is worked out, because `OnCreated` may disable the component.
    if (object.active_ && !component.created_ && !component.ended_) Create(component);

    const bool running = object.active_ && component.enabled_ && !component.ended_;
    // The flag is stored before the hook runs, so a refresh from inside the hook finds it up to
    // date and doesn't call the hook twice.
    if (std::exchange(component.running_, running) == running) return;
    // A component that is switched off and on before its start is queued twice. `RunStarts` checks
    // `started_`, so it still starts once.
    if (running && !component.started_) toStart_.push_back(component);
    Call(component, running ? &Component::OnEnabled : &Component::OnDisabled);
}

void World::Create(Component& component) {
    component.created_ = true;
    const ComponentClass& type = component.Class();
    if (type.hasPhysicsStep) physicsSteppers_.push_back(component);
    if (type.hasFrameStep) frameSteppers_.push_back(component);
    if (type.hasLateStep) lateSteppers_.push_back(component);
    Call(component, &Component::OnCreated);
}

void World::RunStarts() {
    // The size is read anew each time, since `OnStart` can enable components that join this same
    // queue. One that isn't running now is dropped, and queued again when it is next enabled.
    for (std::size_t i = 0; i < toStart_.size(); ++i) {
        Component* component = toStart_[i].Peek();
        if (component && component->running_ && !std::exchange(component->started_, true))
            Call(*component, &Component::OnStart);
    }
    toStart_.clear();
}

void World::RunSteps(const Components& steppers, void (Component::*step)()) {
    // Starts come first so that no component gets a step before its `OnStart`. One created during
    // the loop below joins the list but hasn't started, so it waits for a later run.
    RunStarts();
    for (std::size_t i = 0; i < steppers.size(); ++i) {
        Component* component = steppers[i].Peek();
        if (component && component->running_ && component->started_) Call(*component, step);
    }
}

void World::CollectComponents(const SceneObject& object, Components& components) {
    for (const auto& component : object.components_) components.push_back(*component);
    for (const SceneObject* child : object.children_) CollectComponents(*child, components);
}

void World::Broadcast(const std::function<void(Component&)>& notice) {
    Components components;
    for (const SceneObject* root : roots_) CollectComponents(*root, components);
    // The components were collected beforehand, so a notice may change the tree. Each is checked
    // again, as an earlier notice may have stopped it.
    for (const Ref<Component>& component : components) {
        if (component && component->running_) Guarded(component->Class().name, [&] { notice(*component); });
    }
}

void World::DestroyLater(SceneObject& object, float delay) {
    // Without a delay the due time is 0, which has passed by the next `DestroyDoomed`. A delay of
    // 2 at game time 10 gives 12, and that moment doesn't come while the time scale is 0.
    doomedObjects_.push_back({object, delay > 0 ? Clock::Get().GameNow() + delay : 0});
}

void World::DestroyLater(Component& component, float delay) {
    doomedComponents_.push_back({component, delay > 0 ? Clock::Get().GameNow() + delay : 0});
}

void World::DestroyDoomed() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        // Due entries leave the lists before any hook runs. What the hooks doom in turn goes into
        // the lists and is taken in the next round; after the last round the rest waits for the
        // next call.
        const std::vector<Ref<Component>> components = TakeDue(doomedComponents_);
        const std::vector<Ref<SceneObject>> objects = TakeDue(doomedObjects_);
        if (components.empty() && objects.empty()) return;
        for (const Ref<Component>& component : components) {
            if (component) DestroyNow(*component);
        }
        DestroyNow(objects);
        Prune();
    }
}

void World::Unload(bool alsoKept) {
    unloading_ = true;
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        std::vector<Ref<SceneObject>> going;
        // The roots are gathered afresh in each round, because destroy hooks may have added new
        // ones.
        for (SceneObject* root : roots_) {
            if (alsoKept || !root->keptAcrossScenes_) going.push_back(root);
        }
        if (going.empty()) break;
        DestroyNow(going);
    }
    DestroyDoomed();
    // `DestroyDoomed` returns without pruning when nothing is due, so the entries emptied by the
    // loop above need this call.
    Prune();
    unloading_ = false;
}

void World::End(Component& component) {
    // Set first, so that a second call, from a hook or a repeated entry, does nothing.
    // `RefreshRunning` then sees it and gives `OnDisabled` ahead of `OnDestroyed`. A component
    // that was never created gets neither.
    if (std::exchange(component.ended_, true)) return;
    ++losses_;
    Scheduler::Get().StopAll(component);
    RefreshRunning(component);
    if (component.created_) Call(component, &Component::OnDestroyed);
    classHasGaps_[component.Class().index] = true;
}

// All hooks run before anything is freed, so that each can still reach the others.
void World::DestroyNow(const std::vector<Ref<SceneObject>>& objects) {
    for (const Ref<SceneObject>& object : objects) {
        object->doomed_ = true;
        object->ending_ = true;
        Components components;
        CollectComponents(*object, components);
        SceneObject* const ending[] = {object.Peek()};
        RefreshActive(ending);
        for (const Ref<Component>& component : components) {
            // A hook may have moved a part of the tree elsewhere; components there are spared.
            if (component->object->IsWithin(*object)) End(*component);
        }
    }
    for (const Ref<SceneObject>& object : objects) {
        // The object may be listed twice, or may have gone along with its parent earlier in this
        // loop.
        if (!object) continue;
        SceneObject* parent = object->parent_;
        object->Unlink();
        delete object.Peek();
        if (parent && !parent->ending_) NotifyComponents(*parent, &Component::OnChildrenChanged);
    }
}

void World::DestroyNow(Component& component) {
    End(component);
    auto& siblings = component.object->components_;
    // Looked up only after `End`, whose hooks can add components and so move the list.
    const auto place = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    // Keeps the component alive until the end of the function, when both lists are in order again.
    // `classes_` runs parallel to `components_`, so the same position has to go from each.
    const std::unique_ptr<Component> going = std::move(*place);
    ++component.object->componentChanges_;
    component.object->classes_.erase(component.object->classes_.begin() + (place - siblings.begin()));
    siblings.erase(place);
}

// Must not run during `RunSteps`, which walks the stepper lists by position: closing a gap would
// make it skip an entry.
void World::Prune() {
    for (Components* steppers : {&physicsSteppers_, &frameSteppers_, &lateSteppers_}) DropEmpty(*steppers);
    for (auto& [tag, objects] : byTag_) DropEmpty(objects);
    for (std::size_t index = 0; index < byClass_.size(); ++index) {
        if (classHasGaps_[index]) DropEmpty(byClass_[index]);
        classHasGaps_[index] = false;
    }
}

// The span can hold empty references and inactive objects, and lasts only until the tag's list
// changes.
std::span<const Ref<SceneObject>> World::Tagged(std::string_view tag) const {
    const auto found = byTag_.find(tag);
    return found == byTag_.end() ? std::span<const Ref<SceneObject>>() : found->second;
}

std::optional<bool> World::Answer(std::size_t index, const TypeQuery& query) const {
    const std::vector<signed char>& answers = classOf_[index]->answers;
    const auto at = static_cast<std::size_t>(query.id);
    // In `answers` 0 means not known yet, a positive number yes and a negative one no.
    if (at < answers.size() && answers[at] != 0) return answers[at] > 0;
    for (const Ref<Component>& component : byClass_[index]) {
        if (component) return component->Matches(query);
    }
    return std::nullopt;
}

const std::vector<std::size_t>& World::MatchingClasses(const TypeQuery& query) {
    const auto id = static_cast<std::size_t>(query.id);
    if (id >= byQuery_.size()) byQuery_.resize(id + 1);
    QueryClasses& classes = byQuery_[id];
    for (; classes.seen < seenClasses_.size(); ++classes.seen)
        classes.unasked.push_back(seenClasses_[classes.seen]);
    // A class leaves `unasked` once its answer is known. One with no living component stays and is
    // asked again at the next search.
    std::erase_if(classes.unasked, [&](std::size_t index) {
        const std::optional<bool> answer = Answer(index, query);
        if (answer == true) classes.matching.push_back(index);
        return answer.has_value();
    });
    return classes.matching;
}

std::vector<Component*> World::Find(const TypeQuery& query, std::size_t limit) {
    std::vector<Component*> found;
    for (const std::size_t index : MatchingClasses(query)) {
        std::size_t taken = 0;
        for (const Ref<Component>& component : byClass_[index]) {
            // The limit holds for each class by itself, since a later class may have an older
            // component. With a limit of 1 and two matching classes, up to two are gathered; the
            // sort puts the older first and the resize drops the other.
            if (taken == limit) break;
            if (!component || !component->object->IsActive()) continue;
            found.push_back(component.Peek());
            ++taken;
        }
    }
    std::ranges::sort(found, {}, &Component::Serial);
    found.resize(std::min(found.size(), limit));
    return found;
}

}  // namespace gm
