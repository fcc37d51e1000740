#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/base/lists.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// After the animators, whose events must see where things really are.
constexpr int kPhysicsOrder = 100;
constexpr float kShortestSweepStride = 0.05f;
constexpr int kMostSweepStrides = 64;

LayerMatrix ReadLayerMatrix() {
    LayerMatrix matrix{};
    for (const Node& entry : Catalogue::File("", "layers").Entries()) {
        const int layer = ReadLayer(entry.Require("number"));
        for (const Node& name : entry["meets"].Items()) {
            const int other = ReadLayer(name);
            matrix[layer] = matrix[layer] | LayerMask::Of({other});
            matrix[other] = matrix[other] | LayerMask::Of({layer});
        }
    }
    return matrix;
}

Body* RunningBodyOf(const Collider& collider) {
    const Ref<Body> body = collider.object->GetInParents<Body>();
    return body && body->IsRunning() ? body.Peek() : nullptr;
}

void FindListeners(Placed& placed) {
    placed.hearsTriggers = placed.hearsStay = placed.hearsContacts = placed.hearsContactStay = false;
    for (const auto& component : placed.collider->object->Components()) {
        placed.hearsTriggers |= component->Class().hasTriggerCallback;
        placed.hearsStay |= component->Class().hasTriggerStay;
        placed.hearsContacts |= component->Class().hasContactCallback;
        placed.hearsContactStay |= component->Class().hasContactStay;
    }
}

}  // namespace

REGISTER_SYSTEM(PhysicsWorld, kPhysicsOrder)

PhysicsWorld::PhysicsWorld() : matrix_(ReadLayerMatrix()), solver_(matrix_) {}

void PhysicsWorld::Add(Body& body) {
    bodies_.push_back(&body);
    solver_.Add(body);
    for (const Ref<Collider>& collider : body.object->GetAllInChildren<Collider>()) collider->Changed();
}

void PhysicsWorld::Remove(Body& body) {
    if (!RemoveFirst(bodies_, &body)) return;
    body.shownAt_.reset();

    // Its colliders start afresh, so overlaps that go on are reported anew.
    std::vector<Collider*> carried;
    for (const auto& placed : colliders_) {
        if (placed->body == &body) carried.push_back(placed->collider);
    }
    for (Collider* collider : carried) {
        Remove(*collider);
        Add(*collider);
    }
    solver_.Remove(body);
}

void PhysicsWorld::Add(Collider& collider) {
    Placed& placed = *colliders_.emplace_back(std::make_unique<Placed>());
    placed.collider = &collider;
    placed.id = ++lastId_;
    collider.placed_ = &placed;
    MarkStale(placed);
}

void PhysicsWorld::Remove(Collider& collider) {
    Placed* const placed = std::exchange(collider.placed_, nullptr);
    if (!placed) return;
    if (placed->stale) std::erase(stale_, placed);
    reporter_.EndAll(*placed);
    index_.Remove(*placed);
    solver_.Remove(*placed);
    colliders_.erase(
        std::ranges::lower_bound(colliders_, placed->id, {}, [](const auto& each) { return each->id; }));
}

void PhysicsWorld::TakeLeaveOf(Collider& collider) {
    if (Scene::IsUnloading()) return;
    for (const auto& placed : colliders_) reporter_.End(*placed, collider);
    reporter_.ReportEndsOf(collider);
}

void PhysicsWorld::MarkStale(Placed& placed) {
    if (!std::exchange(placed.stale, true)) stale_.push_back(&placed);
}

const ShapeIndex& PhysicsWorld::CurrentIndex() {
    RefreshStale();
    return index_;
}

void PhysicsWorld::RefreshStale() {
    for (Placed* placed : stale_) Refresh(*placed);
    stale_.clear();
}

void PhysicsWorld::Refresh(Placed& placed) {
    const Collider& collider = *placed.collider;
    Body* const body = RunningBodyOf(collider);
    placed.stale = false;
    placed.body = body && body->solverBody_ ? body : nullptr;
    placed.layer = collider.object->Layer();
    placed.trigger = collider.IsTrigger();
    placed.shapes.clear();
    collider.AddShapes(placed.shapes);
    FindListeners(placed);
    index_.Update(placed);
    solver_.Update(placed);
}

void PhysicsWorld::Simulate() {
    RefreshStale();
    solver_.Step(bodies_);
    RefreshStale();

    FindTouches();
    reporter_.Report();
}

void PhysicsWorld::FindTouches() {
    solver_.FindTouching(touching_);
    for (const auto& [a, b] : touching_) {
        if (a->hearsContacts) a->found.push_back({b, b->id, 0, TouchKind::Contact});
        if (b->hearsContacts) b->found.push_back({a, a->id, 0, TouchKind::Contact});
    }
    for (const auto& placed : colliders_) {
        if (placed->trigger) FindOverlaps(*placed);
    }
    for (const auto& placed : colliders_) {
        if (placed->trigger) continue;
        if (!placed->touches.empty() || !placed->found.empty()) reporter_.Compare(*placed, placed->found);
        placed->found.clear();
    }
}

void PhysicsWorld::FindOverlaps(Placed& trigger) {
    const Vec2 travel = trigger.body ? trigger.body->travel_ : Vec2{0, 0};
    // A trigger that went further than its own size is tested all along its way.
    const auto strides = [&](const Shape& shape) {
        const float sizes = Length(travel) / std::max(shape.Radius(), kShortestSweepStride);
        return sizes > 1 ? std::min(CeilToInt(sizes), kMostSweepStrides) : 0;
    };

    // One shape in one place is met in the order of ids, which spares the list and its sorting.
    if (trigger.shapes.size() == 1 && strides(trigger.shapes.front()) == 0) {
        TouchReporter::Comparison comparison(reporter_, trigger);
        AddOverlaps(trigger, trigger.shapes.front(), 1, [&](const Found& found) {
            if (trigger.hearsTriggers) comparison.Add(found);
        });
        if (trigger.hearsTriggers) comparison.Finish();
        return;
    }

    overlaps_.clear();
    const auto take = [&](const Found& found) { overlaps_.push_back(found); };
    for (const Shape& shape : trigger.shapes) {
        const int count = strides(shape);
        for (int stride = 0; stride < count; ++stride) {
            const float moment = static_cast<float>(stride) / static_cast<float>(count);
            AddOverlaps(trigger, shape.Moved(travel * (moment - 1)), moment, take);
        }
        AddOverlaps(trigger, shape, 1, take);
    }
    if (trigger.hearsTriggers) reporter_.Compare(trigger, overlaps_);
}

template <class Take>
void PhysicsWorld::AddOverlaps(Placed& trigger, const Shape& shape, float moment, Take take) {
    const Body* const ownBody = trigger.body;
    index_.ForEachNear(shape.GetBounds(), matrix_[trigger.layer],
                       [&](Placed& other, const Shape& otherShape) {
                           // One of the two needs a body, and it must not be the same.
                           if (other.body == ownBody || !shape.Overlaps(otherShape)) return;
                           take(Found{&other, other.id, moment, TouchKind::Trigger});
                           // Another trigger finds this one in its own turn.
                           if (other.hearsTriggers && !other.trigger)
                               other.found.push_back({&trigger, trigger.id, moment, TouchKind::Trigger});
                       });
}

void PhysicsWorld::Animate() {
    const float behind = 1 - Time::StepFraction();
    for (Body* body : bodies_) {
        // One that was put elsewhere since the step is shown right there.
        if (body->travel_ == Vec2{0, 0} || body->Position() != body->stepEnd_) continue;
        body->object->SetPosition(body->stepEnd_ - body->travel_ * behind);
        body->shownAt_ = body->Position();
    }
}

void PhysicsWorld::EndFrame() {
    for (Body* body : bodies_) {
        if (std::exchange(body->shownAt_, std::nullopt) == body->Position())
            body->object->SetPosition(body->stepEnd_);
    }
}

}  // namespace gm
