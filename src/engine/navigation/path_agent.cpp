/*
 * Walks its object along a planned path to a destination, one physics step at a time. PhysicsStep
 * refreshes the path, derives a wanted velocity from it and lets the real velocity follow within
 * the speed limit. `path_` is stored backwards, with the next waypoint at the back and the end at
 * the front, so passed points are popped cheaply.
 */
#include "engine/navigation/path_agent.h"

#include <algorithm>
#include <ranges>

#include "engine/navigation/path_grid.h"
#include "engine/physics/body.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr float kReplanInterval = 0.5f;
/// When the goal or the walker has jumped this far, the path is planned again sooner.
constexpr float kJumpDistance = 1;
constexpr float kUrgentReplanInterval = 0.1f;
constexpr float kWaypointReach = 0.2f;
constexpr float kSecondsToFullSpeed = 0.1f;

}  // namespace

REGISTER_COMPONENT(PathAgent, Component)

bool PathAgent::ReachedDestination() const {
    // Straight distance alone would count a goal behind a wall as reached; path length alone would
    // count an empty path or one that ends short.
    return destination && Distance(Position(), *destination) <= endReachedDistance &&
           RemainingDistance() <= endReachedDistance;
}

void PathAgent::PhysicsStep() {
    if (!destination || !std::isfinite(SqrLength(*destination))) return Halt();
    UpdatePath();

    const Vec2 wanted = WantedVelocity();
    if (mayTurn && wanted != Vec2{0, 0}) {
        object->SetRotation(TurnTowards(object->Rotation(), AngleOf(wanted), turnSpeed * Time::kPhysicsStep));
    }
    const float speedLimit = mayMove ? std::max(maxSpeed, 0.f) : 0;
    velocity_ = MoveTowards(velocity_, wanted, speedLimit * Time::kPhysicsStep / kSecondsToFullSpeed);
    velocity_ = ClampLength(velocity_, speedLimit);
    if (velocity_ == Vec2{0, 0}) return;

    const Vec2 move = velocity_ * Time::kPhysicsStep;
    if (const Ref<Body> body = Get<Body>()) {
        body->MoveBy(move);
    } else {
        object->SetPosition(Position() + move);
    }
}

void PathAgent::Halt() {
    path_.clear();
    velocity_ = {0, 0};
}

void PathAgent::UpdatePath() {
    const Vec2 position = Position();
    const float age = Time::Now() - plannedAt_;
    const bool goalJumped = Distance(*destination, plannedGoal_) > kJumpDistance;
    const bool walkerJumped = Distance(position, std::exchange(lastPosition_, position)) > kJumpDistance;
    // `goalJumped` compares with the planned goal, `walkerJumped` only with the previous step. A
    // jump of the walker replans at once.
    if (path_.empty() || walkerJumped || age >= (goalJumped ? kUrgentReplanInterval : kReplanInterval)) {
        path_ = PathGrid::Current().FindPath(position, *destination, radius);
        std::ranges::reverse(path_);
        plannedGoal_ = *destination;
        pathEndsAtGoal_ = path_.front() == plannedGoal_;
        plannedAt_ = Time::Now();
    } else if (pathEndsAtGoal_ && !goalJumped) {
        // Small moves of the goal just shift the end point until the next planning.
        path_.front() = *destination;
    }
    while (path_.size() > 1 && Distance(position, path_.back()) < kWaypointReach) path_.pop_back();
}

float PathAgent::RemainingDistance() const {
    float distance = 0;
    Vec2 from = Position();
    for (const Vec2& point : path_ | std::views::reverse)
        distance += Distance(std::exchange(from, point), point);
    return distance;
}

Vec2 PathAgent::WantedVelocity() const {
    const float remaining = RemainingDistance();
    if (stopWhenClose && remaining <= endReachedDistance) return {0, 0};
    // One unit left of a slowdown distance of 4 gives sqrt(0.25), half speed. A slowdown distance
    // of 0 skips the division.
    const float pace = remaining < slowdownDistance ? std::sqrt(remaining / slowdownDistance) : 1;
    // The second limit keeps one step from overshooting the end of the path.
    return Normalized(path_.back() - Position()) * std::min(maxSpeed * pace, remaining / Time::kPhysicsStep);
}

}  // namespace gm
