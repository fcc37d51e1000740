#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace gm {

class Sprite;

/// The likeness that a dead creature leaves for a moment. Its clip drives the fields and moves the object.
class FallenFigure : public Component {
public:
    float flash = 0;
    float alpha = 1;
    FIELDS(flash, alpha)
    METHODS(Vanish)

    /// Copies the pictures alone: a figure can also carry lights and weapons' colliders.
    void Portray(const SceneObject& figure);
    void Vanish();

    void LateStep() override;

private:
    struct Part {
        Ref<Sprite> sprite;
        float ownAlpha;
    };

    void CopyParts(const SceneObject& original, Ref<SceneObject> copy);

    std::vector<Part> parts_;
};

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
    /// The template, with a `FallenFigure` in it, that takes the place of the dead.
    Ref<SceneObject> fall;
    FIELDS(figure, aim, follow, pointers, spark, frontAngle, flash, fall)
    METHODS(Hit)

    /// A white flash, a recoil and a spark.
    void Hit();
    /// Call it just before the creature disappears.
    void Fall() const;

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
