#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/shape_index.h"

namespace gm {

/// Moves bodies and keeps solid colliders apart. Nothing of the game runs while it steps.
class Solver {
public:
    static constexpr float kSmallestMass = 1e-4f;

    explicit Solver(const LayerMatrix& matrix);
    ~Solver();

    void Add(Body& body);
    /// Its colliders must have been removed.
    void Remove(Body& body);
    /// Takes over the collider's present shapes, or drops them when it is a trigger.
    void Update(Placed& placed);
    void Remove(Placed& placed);

    /// One physics step; writes the bodies' positions and velocities back.
    void Step(const std::vector<Body*>& bodies);
    /// Fills `pairs` with the solid colliders that touch, one entry for each pair of their shapes.
    void FindTouching(std::vector<std::pair<Placed*, Placed*>>& pairs) const;

private:
    struct Library;

    static void HandOver(Body& body);
    static void TakeBack(Body& body);
    static void FollowNotch(Body& body);

    std::unique_ptr<Library> library_;
};

}  // namespace gm
