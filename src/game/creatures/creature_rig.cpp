#include "game/creatures/creature_rig.h"

#include "engine/render/sprite.h"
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

REGISTER_COMPONENT(CreatureRig, Component)

void CreatureRig::Hit() {
    if (!IsRunning() || !figure) return;
    flashing_ = figure->GetAllInChildren<Sprite>(Search::All);
    hitTimeLeft_ = kHitSeconds;
    if (spark) spark->SetActive(false);
    ShowHit();
}

void CreatureRig::LateStep() {
    FaceFront();
    if (hitTimeLeft_ <= 0) return;
    hitTimeLeft_ = std::max(hitTimeLeft_ - Time::Delta(), 0.f);
    ShowHit();
}

void CreatureRig::OnDisabled() {
    if (std::exchange(hitTimeLeft_, 0) > 0) ShowHit();
}

void CreatureRig::FaceFront() {
    const Ref<SceneObject> creature = object->Parent();
    if (!creature) return;
    const float facing = creature->Rotation() + frontAngle;
    const float rightward = Direction(facing).x;
    if (std::abs(rightward) > kTurnRoundMargin) mirrored_ = rightward < 0;

    const Vec2 scale = object->LocalScale();
    object->SetLocalRotation(-creature->Rotation());
    object->SetLocalScale({std::abs(scale.x) * (mirrored_ ? -1.f : 1.f), scale.y});

    const float elevation = DeltaAngle(0, mirrored_ ? 180 - facing : facing);
    if (aim) aim->SetLocalRotation(elevation * follow);
    for (const Ref<SceneObject>& pointer : pointers) {
        if (pointer) pointer->SetLocalRotation(elevation);
    }
}

void CreatureRig::ShowHit() {
    const bool flashes = hitTimeLeft_ > kHitSeconds - kFlashSeconds;
    for (const Ref<Sprite>& sprite : flashing_) {
        if (sprite) sprite->flash = flashes ? flash : 0;
    }
    const float share = hitTimeLeft_ / kHitSeconds;
    object->SetLocalPosition(Direction(frontAngle) * (-kRecoilDistance * share * share));
    if (spark) spark->SetActive(hitTimeLeft_ > 0);
}

}  // namespace gm
