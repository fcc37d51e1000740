/*
 * Shows a freely turning creature as an upright figure that faces left or right, lets hits show
 * for a moment, and leaves a likeness of the dead. In each `LateStep` the rig cancels its parent's
 * rotation and then draws any running hit from one countdown, `hitTimeLeft_`, which `Hit` starts
 * and `OnDisabled` ends early. `Fall` creates a separate object whose `FallenFigure` copies the
 * sprites, so it needs the figure only while it copies.
 */
#include "game/creatures/creature_rig.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// The facing must lean this far to the other side before the figure turns round, or it would flicker
/// while walking straight up or down.
constexpr float kTurnRoundMargin = 0.12f;
constexpr float kHitSeconds = 0.18f;
constexpr float kFlashSeconds = 0.07f;
constexpr float kRecoilDistance = 3.f / 16;

}  // namespace

REGISTER_COMPONENT(FallenFigure, Component)
REGISTER_COMPONENT(CreatureRig, Component)

void FallenFigure::Portray(const SceneObject& figure) {
    CopyParts(figure, object);
}

void FallenFigure::Vanish() {
    // The whole likeness goes, not just this object, because `Fall` looks for this component among
    // the children of what it created.
    object->Root()->Destroy();
}

// Walks the active children and makes an object for each, even without a picture, because its pose
// still places whatever hangs below it.
void FallenFigure::CopyParts(const SceneObject& original, Ref<SceneObject> copy) {
    const Ref<Sprite> shown = original.Get<Sprite>();
    if (shown && shown->IsRunning() && shown->image && shown->layer == DrawingLayer::standing) {
        const Ref<Sprite> sprite = copy->Add<Sprite>();
        sprite->image = shown->image;
        // Takes the frame on show at this moment, so the likeness holds the pose in which the
        // creature fell.
        sprite->frame = shown->ShownFrame();
        sprite->color = shown->color;
        sprite->offset = shown->offset;
        sprite->flipX = shown->flipX;
        sprite->order = shown->order;
        parts_.push_back({sprite, shown->color.a});
    }
    for (const SceneObject* child : original.Children()) {
        if (!child->IsActive()) continue;
        const Ref<SceneObject> part = Scene::CreateEmpty("Part", copy);
        part->SetLocalPosition(child->LocalPosition());
        part->SetLocalRotation(child->LocalRotation());
        part->SetLocalScale(child->LocalScale());
        CopyParts(*child, part);
    }
}

void FallenFigure::LateStep() {
    // The fade multiplies each part's own alpha: a part at 0.5 under an `alpha` of 0.4 shows at
    // 0.2. Assigning `alpha` alone would make translucent parts solid at the start.
    for (const Part& part : parts_) {
        part.sprite->flash = flash;
        part.sprite->color.a = part.ownAlpha * alpha;
    }
}

void CreatureRig::Hit() {
    if (!IsRunning() || !figure) return;
    // Gathered anew at each hit, so sprites added since the last one flash too.
    flashing_ = figure->GetAllInChildren<Sprite>(Search::All);
    hitTimeLeft_ = kHitSeconds;
    // Switched off first so that `ShowHit` really switches it on again when a second hit comes
    // during the first.
    if (spark) spark->SetActive(false);
    ShowHit();
}

void CreatureRig::Fall() const {
    if (!IsRunning() || !figure || !fall) return;
    const Ref<SceneObject> likeness = Scene::Create(fall, figure->Position());
    likeness->SetLocalScale(object->WorldPose().scale);
    likeness->GetInChildren<FallenFigure>()->Portray(*figure);
}

void CreatureRig::LateStep() {
    FaceFront();
    if (hitTimeLeft_ <= 0) return;
    // The countdown stops at exactly 0, and `ShowHit` still runs that once to clear the flash, the
    // offset and the spark.
    hitTimeLeft_ = std::max(hitTimeLeft_ - Time::Delta(), 0.f);
    ShowHit();
}

void CreatureRig::OnDisabled() {
    // Without this last pass a rig disabled in mid-hit would stay white and displaced, since
    // `LateStep` no longer runs.
    if (std::exchange(hitTimeLeft_, 0) > 0) ShowHit();
}

void CreatureRig::FaceFront() {
    const Ref<SceneObject> creature = object->Parent();
    if (!creature) return;
    const float facing = creature->Rotation() + frontAngle;
    const float rightward = Direction(facing).x;
    // Between the margins the old side is kept: -0.05 changes nothing, -0.2 mirrors the figure and
    // 0.2 turns it back.
    if (std::abs(rightward) > kTurnRoundMargin) mirrored_ = rightward < 0;

    const Vec2 scale = object->LocalScale();
    object->SetLocalRotation(-creature->Rotation());
    // The sign is set on the absolute value, or a mirrored figure would flip back on the next
    // frame.
    object->SetLocalScale({std::abs(scale.x) * (mirrored_ ? -1.f : 1.f), scale.y});

    // Mirroring also reverses angles, so they are measured from the left instead: a facing of 150
    // degrees becomes an elevation of 30. At a `follow` of 0.12 the aim then turns by 3.6 degrees.
    const float elevation = DeltaAngle(0, mirrored_ ? 180 - facing : facing);
    if (aim) aim->SetLocalRotation(elevation * follow);
    for (const Ref<SceneObject>& pointer : pointers) {
        if (pointer) pointer->SetLocalRotation(elevation);
    }
}

void CreatureRig::ShowHit() {
    // White while more than 0.11 s are left, which is the first 0.07 s of the 0.18.
    const bool flashes = hitTimeLeft_ > kHitSeconds - kFlashSeconds;
    for (const Ref<Sprite>& sprite : flashing_) {
        if (sprite) sprite->flash = flashes ? flash : 0;
    }
    // Squaring makes the recoil fade fast at first: halfway through, a quarter of the distance
    // remains. At 0 the object is back at its local origin, its place of rest.
    const float share = hitTimeLeft_ / kHitSeconds;
    object->SetLocalPosition(Direction(frontAngle) * (-kRecoilDistance * share * share));
    if (spark) spark->SetActive(hitTimeLeft_ > 0);
}

}  // namespace gm
