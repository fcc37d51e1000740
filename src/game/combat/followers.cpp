/*
 * Moves objects after a target, with AnyHero as the fallback for the two components that follow
 * heroes, while FollowForObject keeps to the target it is given.
 */
#include "game/combat/followers.h"

#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/player/player_controller.h"

namespace gm {
namespace {

constexpr float kPullRadius = 2;

Ref<SceneObject> AnyHero() {
    const Ref<PlayerController> player = Scene::Find<PlayerController>();
    return player ? player->object : nullptr;
}

}  // namespace

void MoveToPlayer::PhysicsStep() {
    if (!target) target = AnyHero();
    const Ref<SceneObject> moved = object->Parent();
    if (!target || !moved) return;
    const Vec2 gap = target->Position() - Position();
    // The gap serves as the speed, so the pull weakens as the hero gets closer: 1.5 units away
    // gives 1.5 units per second.
    if (Length(gap) < kPullRadius)
        moved->SetPosition(moved->Position() + Rotated(gap, moved->Rotation()) * Time::Delta());
}

void FollowForCharacter::FrameStep() {
    // In a room the map must follow this player's hero, not whoever arrived first.
    if (const Ref<Character> hero = GameManager::LocalHero()) target = hero->object;
    if (!target) target = AnyHero();
    if (!target || Time::Scale() == 0 || stop) return;
    Vec2 position = target->Position() + offset;
    // Clamping comes after the offset, so the border limits the final position: hero at 9, offset
    // 2 and border 10 give 10.
    if (useBorder)
        position = {Clamp(position.x, minBorder.x, maxBorder.x), Clamp(position.y, minBorder.y, maxBorder.y)};
    object->SetPosition(position);
    object->SetDepth(0);
}

void FollowForObject::FrameStep() {
    // Without a target the object is destroyed, or stays where it is if `destroyWithoutTarget` is
    // off.
    if (target) {
        object->SetPosition(target->Position());
        object->SetDepth(target->Depth());
    } else if (destroyWithoutTarget) {
        (destroyRoot ? object->Root() : object)->Destroy();
    }
}

REGISTER_COMPONENT(MoveToPlayer, Component)
REGISTER_COMPONENT(FollowForCharacter, Component)
REGISTER_COMPONENT(FollowForObject, Component)

}  // namespace gm
