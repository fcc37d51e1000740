#pragma once

#include <cstdint>
#include <memory>
#include <span>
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
    /// Only its pose changed, which spares the search for its body and listeners.
    void MarkMoved(Placed& placed);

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
    /// The colliders on some layers, in the order of their ids, laid out for testing many circles
    /// against them. Taken once in a step, while nothing moves.
    struct Crowd {
        LayerMask layers;
        /// The step it was taken in.
        std::uint64_t step = 0;
        std::vector<const ShapeIndex::Entry*> entries;
        std::vector<int> ids;
        std::vector<float> x;
        std::vector<float> y;
        std::vector<float> radii;
        std::vector<const Body*> bodies;
        /// Whether each is a solid that hears of triggers.
        std::vector<std::uint8_t> hearing;
        /// Places in the crowd from left to right, and their centres across.
        std::vector<std::uint32_t> byX;
        std::vector<float> sortedX;
        float widest = 0;
        /// Whether any shape is no circle; then each is tested on its own.
        bool otherShapes = false;

        /// The crowd as the rings last sorted it, and a count of those sortings.
        std::uint64_t settling = 0;
        std::vector<int> settledIds;
        std::vector<float> settledRadii;
        std::vector<const Body*> settledBodies;
        std::vector<std::uint8_t> settledHearing;
        std::vector<float> settledX;
        std::vector<float> settledY;
    };
    Crowd& CrowdOn(LayerMask layers);
    /// `FindOverlaps` for a trigger that is a single circle and was not swept: one of the four searches below
    /// finds what it overlaps, in the crowd's order, and the finds are told.
    void FindCircleOverlaps(Placed& trigger, const Shape& circle);
    struct CircleSearch;
    /// With a shape other than a circle in the crowd, each is tested whole.
    static void TestEveryShape(CircleSearch& search, const Shape& circle, Placed::Rings& rings);
    /// A small circle tests only those of the crowd within its reach across.
    static void TestAcross(CircleSearch& search, size_t from, size_t to, Placed::Rings& rings);
    static bool RingsHold(const CircleSearch& search, const Placed::Rings& rings);
    /// While its rings hold, only those near the edge are tested. True when that changed nothing, and the
    /// solids were told already.
    static bool TestEdge(CircleSearch& search, Placed& trigger);
    /// Tests the whole crowd, and sorts it into rings for the steps to come.
    static void SortIntoRings(CircleSearch& search, Placed::Rings& rings);
    void ReportCircleHits(const CircleSearch& search, Placed& trigger);
    /// Gives a solid that hears triggers the one that overlaps it.
    static void TellSolid(const ShapeIndex::Entry& entry, Placed& trigger);
    /// The same for those of the crowd at these places.
    static void TellHearingSolids(const Crowd& crowd, std::span<const std::uint32_t> places, Placed& trigger);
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
    /// A collider's shapes as `Refresh` finds them.
    std::vector<Shape> shapes_;
    std::vector<Crowd> crowds_;
    std::uint64_t steps_ = 0;
    /// What `FindCircleOverlaps` found, as places in the crowd, at its start; as long as the longest crowd.
    std::vector<std::uint32_t> hits_;
    int lastId_ = 0;
};

}  // namespace gm
