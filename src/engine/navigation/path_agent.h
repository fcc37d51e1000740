#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// Walks its object to a destination round the obstacles of the path grid, in every physics step. It moves
/// the body without touching its velocity. The destination may be rewritten as often as one likes.
class PathAgent : public Component {
public:
    /// None: it stands.
    std::optional<Vec2> destination;
    bool mayMove = true;
    bool mayTurn = true;
    /// Units a second.
    float maxSpeed = 2;
    /// Degrees a second.
    float turnSpeed = 360;
    float radius = 0.25f;
    /// This near, the destination counts as reached.
    float endReachedDistance = 0.2f;
    float slowdownDistance = 0.6f;
    /// When off, it walks on to the very spot.
    bool stopWhenClose = true;
    FIELDS(destination, mayMove, mayTurn, maxSpeed, turnSpeed, radius, endReachedDistance, slowdownDistance,
           stopWhenClose)

    /// False without a destination, and while a wall lies between however near it is.
    bool ReachedDestination() const;
    /// Units a second, as it walks; zero while it stands.
    Vec2 Velocity() const { return velocity_; }

    void OnEnabled() override { Halt(); }
    void PhysicsStep() override;

private:
    void Halt();
    void UpdatePath();
    float RemainingDistance() const;
    Vec2 WantedVelocity() const;

    /// The next point to walk to is the last.
    std::vector<Vec2> path_;
    Vec2 plannedGoal_;
    Vec2 lastPosition_;
    bool pathEndsAtGoal_ = false;
    float plannedAt_ = 0;
    Vec2 velocity_;
};

}  // namespace gm
