#pragma once

#include <memory>
#include <vector>

#include "engine/physics/shape_index.h"
#include "engine/physics/solver.h"
#include "engine/physics/touch_reporter.h"
#include "engine/scene/engine.h"

namespace gm {

/// Keeps the index and the solver in line with the scene's bodies and colliders, and runs the physics
/// step. The game uses physics.h instead.
class PhysicsWorld : public System {
public:
    PhysicsWorld();

    void Add(Body& body);
    void Remove(Body& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    /// Reports the end of a collider's touches while it can still be named.
    void TakeLeaveOf(Collider& collider);
    void MarkStale(Placed& placed);

    /// With every change so far taken in.
    const ShapeIndex& CurrentIndex();

    void Simulate() override;
    /// Puts moving objects between their last two steps, for the camera and for drawing.
    void Animate() override;
    /// Puts them back.
    void EndFrame() override;

private:
    void RefreshStale();
    void Refresh(Placed& placed);
    void FindTouches();
    /// Hands the trigger's findings to the reporter and to the solids it finds.
    void FindOverlaps(Placed& trigger);
    /// Calls `take(const Found&)` for each collider that the shape overlaps.
    template <class Take>
    void AddOverlaps(Placed& trigger, const Shape& shape, float moment, Take take);

    LayerMatrix matrix_;
    ShapeIndex index_;
    Solver solver_;
    TouchReporter reporter_;
    std::vector<Body*> bodies_;
    /// Sorted by id.
    std::vector<std::unique_ptr<Placed>> colliders_;
    std::vector<Placed*> stale_;
    // Kept from step to step to spare the allocations.
    /// What `FindOverlaps` found of a trigger that is swept or has several shapes.
    std::vector<Found> overlaps_;
    std::vector<std::pair<Placed*, Placed*>> touching_;
    int lastId_ = 0;
};

}  // namespace gm
