#pragma once

#include "engine/core.h"

namespace gm {

class Stairs;

/// An arrow round the hero that points to the stairs while they are out of sight, or to what a script names.
class UIArrowToTarget : public Component {
public:
    /// It has been given a target, and never points to the stairs again.
    bool notStairs = false;
    Ref<SceneObject> target;
    FIELDS(notStairs, target)

    /// None hides the arrow.
    void ChangeTarget(Ref<SceneObject> newTarget);

    void LateStep() override;

private:
    /// Empty while there is nothing to point to from there.
    Ref<SceneObject> Goal(Vec2 from);

    Ref<Stairs> stairs;
};

}  // namespace gm
