#pragma once

#include "engine/core.h"

namespace gm {

/// Pulls its object's parent toward a hero who comes near.
class MoveToPlayer : public Component {
public:
    Ref<SceneObject> target;

    void PhysicsStep() override;
};

/// Keeps its object on a hero.
class FollowForCharacter : public Component {
public:
    /// Keeps it within the rectangle from `minBorder` to `maxBorder`.
    bool useBorder = false;
    Vec2 offset{}, minBorder{}, maxBorder{};
    bool stop = false;
    FIELDS(useBorder, offset, minBorder, maxBorder, stop)

    Ref<SceneObject> target;

    void FrameStep() override;
};

/// Keeps its object on another.
class FollowForObject : public Component {
public:
    Ref<SceneObject> target;
    bool destroyWithoutTarget = true;
    /// What is destroyed then is the root above it.
    bool destroyRoot = true;
    FIELDS(target, destroyWithoutTarget, destroyRoot)

    void FrameStep() override;
};

}  // namespace gm
