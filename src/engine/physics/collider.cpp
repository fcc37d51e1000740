/*
 * Works out the colliders' shapes in the world from their fields and the object's pose, and tells
 * the physics world when something about them has changed. Enabling adds a collider or body there
 * and disabling removes it. Setters and events pass through Changed or OnMoved, which do nothing
 * while the collider is switched off. A grid collider also keeps its merged boxes and outlines
 * until its cells are replaced.
 */
#include "engine/physics/collider.h"

#include "engine/physics/cell_shapes.h"
#include "engine/physics/physics_world.h"

namespace gm {
namespace {

Shape BoxInWorld(const Pose& pose, Vec2 centre, Vec2 size) {
    return Shape::Box(pose.ToWorld(centre), size * pose.scale, pose.rotation);
}

}  // namespace

REGISTER_COMPONENT(Collider, Component)
REGISTER_COMPONENT(CircleCollider, Collider)
REGISTER_COMPONENT(BoxCollider, Collider)
REGISTER_COMPONENT(GridCollider, Collider)
REGISTER_COMPONENT(Body, Component)

void Collider::SetOffset(Vec2 value) {
    offset = value;
    Changed();
}

void Collider::SetTrigger(bool value) {
    isTrigger = value;
    Changed();
}

Bounds Collider::GetBounds() const {
    std::vector<Shape> shapes;
    AddShapes(shapes);
    // A grid without cells has no shapes; its bounds shrink to the object's position.
    if (shapes.empty()) return {Position(), Position()};
    Bounds bounds = shapes.front().GetBounds();
    for (const Shape& shape : shapes) bounds = Joined(bounds, shape.GetBounds());
    return bounds;
}

void Collider::OnEnabled() {
    GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisabled() {
    GetSystem<PhysicsWorld>().Remove(*this);
}

void Collider::OnDestroyed() {
    GetSystem<PhysicsWorld>().TakeLeaveOf(*this);
}

void Collider::OnMoved() {
    if (placed_) GetSystem<PhysicsWorld>().MarkMoved(*placed_);
}

void Collider::Changed() {
    if (placed_) GetSystem<PhysicsWorld>().MarkStale(*placed_);
}

void CircleCollider::SetRadius(float value) {
    radius = value;
    Changed();
}

void CircleCollider::AddShapes(std::vector<Shape>& shapes) const {
    const Pose& pose = object->WorldPose();
    // A circle cannot be stretched, so the larger scale counts, without its sign: radius 0.5 at
    // scale (2, -3) becomes 1.5.
    const float scale = std::max(std::abs(pose.scale.x), std::abs(pose.scale.y));
    shapes.push_back(Shape::Circle(pose.ToWorld(offset), radius * scale));
}

void BoxCollider::SetSize(Vec2 value) {
    size = value;
    Changed();
}

void BoxCollider::AddShapes(std::vector<Shape>& shapes) const {
    shapes.push_back(BoxInWorld(object->WorldPose(), offset, size));
}

void GridCollider::SetCells(std::vector<Cell> cells) {
    cells_ = std::move(cells);
    // Both are derived from the cells and must go with them, or the old walls would still be
    // handed out.
    boxes_.reset();
    outlines_.reset();
    Changed();
}

const std::vector<std::vector<Vec2>>& GridCollider::Outlines() const {
    if (!outlines_) outlines_ = TraceOutlines(cells_);
    return *outlines_;
}

void GridCollider::AddShapes(std::vector<Shape>& shapes) const {
    if (!boxes_) boxes_ = MergeCells(cells_);
    const Pose& pose = object->WorldPose();
    // The boxes are kept in the object's own space, so moving or turning it needs no new merge.
    for (const Bounds& box : *boxes_) shapes.push_back(BoxInWorld(pose, offset + box.Centre(), box.Size()));
}

void Body::AddImpulse(Vec2 impulse) {
    // An impulse of 6 on a mass of 2 adds 3 units a second. A mass below the solver's smallest
    // counts as that smallest, and bodies that are not dynamic ignore impulses.
    if (IsDynamic()) velocity += impulse / std::max(mass, Solver::kSmallestMass);
}

void Body::OnEnabled() {
    GetSystem<PhysicsWorld>().Add(*this);
}

void Body::OnDisabled() {
    GetSystem<PhysicsWorld>().Remove(*this);
}

}  // namespace gm
