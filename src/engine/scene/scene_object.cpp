/*
 * Keeps a tree of objects, each with its components and a world pose worked out on demand. The
 * local setters store a value and call MarkMoved, which marks the pose here and below as stale;
 * WorldPose then has RefreshPose rebuild it from the parent's. The setters for world values
 * convert to local ones and take the same path. Attach and the destructor keep components_,
 * classes_ and componentChanges_ in step, on which the searches and MoveListeners depend. World is
 * told of changes to tags, activity and destruction.
 */
#include "engine/scene/scene_object.h"

#include "engine/base/lists.h"
#include "engine/scene/world.h"

namespace gm {
namespace {

// A zero scale gives 0 instead of infinity or NaN, so a flattened parent still yields finite local
// values.
float Ratio(float value, float scale) {
    return scale == 0 ? 0 : value / scale;
}

/// Under a mirrored parent, turns go the other way.
float TurnSign(const Pose& pose) {
    return Sign(pose.scale.x) * Sign(pose.scale.y);
}

}  // namespace

// Undoes ToWorld by projecting onto front and its perpendicular, then dividing by the scale. With
// position {0, 0}, front {0, 1} and scale {2, 1}, the world point {0, 6} has a Dot of 6 and a
// Cross of 0, so it becomes {3, 0}.
Vec2 Pose::ToLocal(Vec2 world) const {
    const Vec2 offset = world - position;
    return {Ratio(Dot(offset, front), scale.x), Ratio(Cross(front, offset), scale.y)};
}

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
    for (SceneObject* child : std::exchange(children_, {})) delete child;
    // A component's destructor may still look at its object, but not at a half-destroyed list.
    while (!components_.empty()) {
        // Held here until the end of this turn of the loop, so its destructor runs after both
        // lists have shrunk. They must shrink together, since FindOwn uses one index for both.
        const std::unique_ptr<Component> last = std::move(components_.back());
        components_.pop_back();
        classes_.pop_back();
        ++componentChanges_;
    }
}

void SceneObject::SetTag(std::string_view tag) {
    if (tag == tag_) return;
    const std::string oldTag = std::exchange(tag_, tag);
    if (!isTemplate_) World::Get().IndexTag(*this, oldTag);
}

void SceneObject::SetLayer(int layer) {
    if (std::exchange(layer_, layer) != layer) NotifyComponents(*this, &Component::OnLayerChanged);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + '/' + name : name;
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(activeSelf_, active) != active) RefreshActive();
}

void SceneObject::RefreshActive() {
    SceneObject* const self[] = {this};
    World::Get().RefreshActive(self);
}

void SceneObject::Destroy(float delay) {
    if (isTemplate_) throw Fault("the template " + Path() + " cannot be destroyed");
    if (doomed_) return;
    // A delayed call leaves doomed_ false, so a second call still reaches World; after an
    // immediate one, further calls return early.
    doomed_ = delay <= 0;
    World::Get().DestroyLater(*this, delay);
}

void SceneObject::SetPosition(Vec2 position) {
    SetLocalPosition(parent_ ? parent_->WorldPose().ToLocal(position) : position);
}

void SceneObject::SetRotation(float degrees) {
    // Inverts the sum in RefreshPose. For 90 degrees under a parent at 30 the local turn is 60; if
    // that parent is mirrored it is -60, stored as 300, and 30 - 300 = -270 wraps back to 90.
    SetLocalRotation(parent_ ? (degrees - parent_->Rotation()) * TurnSign(parent_->WorldPose()) : degrees);
}

void SceneObject::SetDepth(float depth) {
    SetLocalDepth(parent_ ? depth - parent_->Depth() : depth);
}

void SceneObject::SetLocalPosition(Vec2 position) {
    if (std::exchange(localPosition_, position) != position) MarkMoved();
}

void SceneObject::SetLocalRotation(float degrees) {
    // Wrapped before the comparison, so that going from 10 to 370 degrees counts as no move.
    degrees = Wrap(degrees, 360);
    if (std::exchange(localRotation_, degrees) != degrees) MarkMoved();
}

void SceneObject::SetLocalScale(Vec2 scale) {
    if (std::exchange(localScale_, scale) != scale) MarkMoved();
}

void SceneObject::SetLocalDepth(float depth) {
    if (std::exchange(localDepth_, depth) != depth) MarkMoved();
}

// Asking for the parent's pose climbs to the nearest fresh ancestor and refreshes everything on
// the way, so a fresh pose has no stale one above it. MarkMoved relies on this to stop early.
void SceneObject::RefreshPose() const {
    static const Pose kOrigin;
    const Pose& parent = parent_ ? parent_->WorldPose() : kOrigin;
    const float rotation = Wrap(parent.rotation + localRotation_ * TurnSign(parent), 360);
    // Without a turn of its own the object points the way its parent does, so the parent's vector
    // is copied and Direction is not needed.
    if (rotation != world_.rotation) world_.front = localRotation_ == 0 ? parent.front : Direction(rotation);
    world_.rotation = rotation;
    world_.position = parent.ToWorld(localPosition_);
    world_.scale = parent.scale * localScale_;
    world_.depth = parent.depth + localDepth_;
    poseStale_ = false;
}

// Listeners below are told before those of this object. Because of the early return, OnMoved comes
// for the first move after the pose was last read; further moves are silent until something reads
// it again.
void SceneObject::MarkMoved() {
    // Whatever lies below a stale pose is stale already.
    if (std::exchange(poseStale_, true)) return;
    // The children lie apart in memory: asking for all of them first spares waiting on each in turn.
    for (const SceneObject* child : children_) {
        __builtin_prefetch(&child->children_, 1);
        __builtin_prefetch(&child->moveListeners_);
    }
    for (SceneObject* child : children_) child->MarkMoved();
    for (Component* component : MoveListeners()) {
        if (component->created_) component->OnMoved();
    }
}

// Both counters start at 0, which fits the empty list of a new object. Code that adds or removes
// components must raise componentChanges_, or this list may keep a pointer to a destroyed one.
const std::vector<Component*>& SceneObject::MoveListeners() {
    if (moveListenersFrom_ == componentChanges_) return moveListeners_;
    moveListenersFrom_ = componentChanges_;
    moveListeners_.clear();
    for (const auto& component : components_) {
        if (component->class_->hasOnMoved) moveListeners_.push_back(component.get());
    }
    return moveListeners_;
}

Ref<SceneObject> SceneObject::Root() {
    return parent_ ? parent_->Root() : this;
}

void SceneObject::SetParent(Ref<SceneObject> parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (isTemplate_ || (parent && (parent->isTemplate_ || parent->IsWithin(*this)))) {
        throw Fault(Path() + " cannot take that parent");
    }
    // Taken before Unlink, because it is worked out from the old parent.
    const Pose pose = WorldPose();
    SceneObject* oldParent = parent_;
    Unlink();
    LinkTo(parent.Peek());
    if (keepWorldPose) {
        const Vec2 parentScale = parent ? parent->WorldPose().scale : Vec2(1);
        // These setters convert against the new parent, so they must come after LinkTo. A world
        // scale of 3 under a parent scale of 2 becomes a local 1.5.
        SetPosition(pose.position);
        SetRotation(pose.rotation);
        SetDepth(pose.depth);
        SetLocalScale({Ratio(pose.scale.x, parentScale.x), Ratio(pose.scale.y, parentScale.y)});
    }
    NotifyParentChanged();
    for (const SceneObject* changed : {oldParent, parent_}) {
        if (changed) NotifyComponents(*changed, &Component::OnChildrenChanged);
    }
    RefreshActive();
}

void SceneObject::NotifyParentChanged() {
    NotifyComponents(*this, &Component::OnParentChanged);
    for (SceneObject* child : children_) child->NotifyParentChanged();
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return parent_ ? parent_->children_ : World::Get().Roots();
}

void SceneObject::LinkTo(SceneObject* parent) {
    parent_ = parent;
    Siblings().push_back(this);
    MarkMoved();
}

void SceneObject::Unlink() {
    // Siblings goes by parent_, so the removal must come before parent_ is cleared.
    RemoveFirst(Siblings(), this);
    parent_ = nullptr;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

Ref<SceneObject> SceneObject::Child(int index) const {
    return HasIndex(children_, index) ? children_[index] : nullptr;
}

// Follows the first child whose name fits and does not go back to its namesakes: for "a/b" with
// two children named a, only the first is searched for b.
Ref<SceneObject> SceneObject::Child(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (SceneObject* child : children_) {
        if (child->name != path.substr(0, slash)) continue;
        return slash == std::string_view::npos ? child : child->Child(path.substr(slash + 1));
    }
    return nullptr;
}

void SceneObject::DestroyChildren() {
    for (SceneObject* child : children_) child->Destroy();
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>& siblings = Siblings();
    if (!RemoveFirst(siblings, this)) return;
    // The object has already been taken out, so the index counts only the others. With A, B and C,
    // moving A to 5 is clamped to 2 and gives B, C, A.
    siblings.insert(siblings.begin() + Clamp(index, 0, Count(siblings)), this);
    if (parent_) NotifyComponents(*parent_, &Component::OnChildrenChanged);
}

Component& SceneObject::Attach(const ComponentClass& type) {
    if (!type.make) throw Fault(std::string(type.name) + " is abstract");
    Component& component = *components_.emplace_back(type.make());
    classes_.push_back(&type);
    ++componentChanges_;
    // Set after the constructor has run, so a component cannot use its class or its object there.
    component.class_ = &type;
    component.object = this;
    return component;
}

Component& SceneObject::Add(const std::type_info& type) {
    Component& component = Attach(ComponentClass::Of(type));
    if (!isTemplate_) {
        World::Get().Index(component);
        World::Get().RefreshRunning(component);
    }
    return component;
}

Component* SceneObject::FindOwn(const TypeQuery& query) const {
    const auto at = static_cast<std::size_t>(query.id);
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        const std::vector<signed char>& answers = classes_[i]->answers;
        // A positive stored answer is a match and a negative one is not. Zero, or an id past the
        // end of the answers, means that none is stored, so the component itself is asked.
        if (at < answers.size() && answers[at] != 0 ? answers[at] > 0 : components_[i]->Matches(query))
            return components_[i].get();
    }
    return nullptr;
}

// An active search goes by the children's own flags, so that it also works in a template or a hidden panel.
Component* SceneObject::FindBelow(const TypeQuery& query, Search search) const {
    if (Component* own = FindOwn(query)) return own;
    for (const SceneObject* child : children_) {
        if (search == Search::Active && !child->activeSelf_) continue;
        if (Component* found = child->FindBelow(query, search)) return found;
    }
    return nullptr;
}

Component* SceneObject::FindAbove(const TypeQuery& query) const {
    Component* own = FindOwn(query);
    return own || !parent_ ? own : parent_->FindAbove(query);
}

std::vector<Component*> SceneObject::ListOwn(const TypeQuery& query) const {
    std::vector<Component*> found;
    for (const auto& component : components_) {
        if (component->Matches(query)) found.push_back(component.get());
    }
    return found;
}

std::vector<Component*> SceneObject::ListBelow(const TypeQuery& query, Search search) const {
    std::vector<Component*> found;
    CollectBelow(query, search, found);
    return found;
}

void SceneObject::CollectBelow(const TypeQuery& query, Search search, std::vector<Component*>& found) const {
    for (Component* own : ListOwn(query)) found.push_back(own);
    for (const SceneObject* child : children_) {
        if (search == Search::All || child->activeSelf_) child->CollectBelow(query, search, found);
    }
}

bool SceneObject::Send(std::string_view method, const Value& argument) {
    bool answered = false;
    // Goes by index and rereads the size, so a called method may add components. The |= keeps
    // calling the rest after one has answered.
    for (std::size_t i = 0; i < components_.size(); ++i)
        answered |= components_[i]->CallByName(method, argument);
    return answered;
}

}  // namespace gm
