#pragma once

#include <optional>

#include "engine/scene/component.h"

class b2Body;

namespace gm {

enum class BodyType {
    /// Moves by its velocity, and is stopped and pushed by solids.
    Dynamic,
    /// Moves by its velocity through everything.
    Kinematic,
    Static,
};

/// Lets an object move in the physics step, with the colliders on it and below it. Contacts never turn a
/// body: its rotation is the game's alone. Every field may be changed at any time.
class Body : public Component {
public:
    BodyType type = BodyType::Dynamic;
    Vec2 velocity;
    float mass = 1;
    /// The share of its velocity that the body loses a second.
    float drag = 0;
    bool freezePosition = false;
    /// When off, the body neither moves nor blocks, but queries and triggers still find its colliders.
    bool simulated = true;
    FIELDS(type, velocity, mass, drag, freezePosition, simulated)

    bool IsDynamic() const { return type == BodyType::Dynamic; }
    void AddImpulse(Vec2 impulse);
    /// Moves that much further in the next physics step, whatever the type, as far as solids allow.
    void MoveBy(Vec2 offset) { pendingMove_ += offset; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    friend class Solver;

    b2Body* solverBody_ = nullptr;
    Vec2 pendingMove_;
    /// The velocity that the last step was asked for, before a notch turned it.
    Vec2 asked_;
    /// Set while the body is pushed into a notch between round solids: the notch's outward direction.
    Vec2 notch_;
    int notchSteps_ = 0;
    /// The way it went in the last step, and where it ended.
    Vec2 travel_;
    Vec2 stepEnd_;
    /// Set while the object stands between its last two steps, to be drawn.
    std::optional<Vec2> shownAt_;
};

}  // namespace gm
