#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace gm {

class Sprite;

/// On the visual root of a creature, whose own object turns freely: keeps the figure upright and mirrored
/// by the facing, points the weapons, and shows hits.
class CreatureRig : public Component {
public:
    /// The part that flashes.
    Ref<SceneObject> figure;
    /// Carries the weapons. It turns towards the true facing by the share `follow`, which clips raise.
    Ref<SceneObject> aim;
    float follow = 0.12f;
    /// These always point along the true facing.
    std::vector<Ref<SceneObject>> pointers;
    /// Shown for a moment on a hit.
    Ref<SceneObject> spark;
    /// Where the creature's front lies, in degrees from its local +x.
    float frontAngle = 0;
    /// How white a hit turns it; a large figure at full strength would dazzle.
    float flash = 1;
    FIELDS(figure, aim, follow, pointers, spark, frontAngle, flash)
    METHODS(Hit)

    /// A white flash, a recoil and a spark.
    void Hit();

    void OnEnabled() override { FaceFront(); }
    void LateStep() override;
    void OnDisabled() override;

private:
    void FaceFront();
    void ShowHit();

    bool mirrored_ = false;
    /// Seconds until the last hit no longer shows.
    float hitTimeLeft_ = 0;
    std::vector<Ref<Sprite>> flashing_;
};

}  // namespace gm
