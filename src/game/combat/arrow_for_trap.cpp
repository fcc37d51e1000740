/*
 * Flies a trap's shot and resolves what it strikes. Each physics step sets the velocity afresh,
 * and a contact is either ignored or passed on to the victim or container and then to End, which
 * shows the effect, plays the sound and deactivates the object. The object outlives its flight, so
 * enabling it again starts the next one.
 */
#include "game/combat/arrow_for_trap.h"

#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

constexpr float kSplashRadius = 1;
/// Traps fill their pools while a scene opens, and do so silently.
constexpr float kSilentSeconds = 1;

}  // namespace

void ArrowForTrap::InitDontRotate(Vec2 dir) {
    rotate = false;
    direction = dir;
}

void ArrowForTrap::OnCreated() {
    rigid = Get<Body>();
}

void ArrowForTrap::OnEnabled() {
    if (Time::SinceSceneLoad() > kSilentSeconds) SFXController::PlaySFX(initSound, Position());
}

void ArrowForTrap::PhysicsStep() {
    rigid->velocity = (rotate ? object->Front() : direction) * (speed * Time::kPhysicsStep);
}

void ArrowForTrap::OnTriggerEntered(Collider& other) {
    if (other.IsTrigger()) return;
    // Harmless shots are settled first, so they pass through creatures and containers whose layer
    // is not in `obstacles`.
    if (damage < 1) {
        if (obstacles.Has(other.object->Layer())) End();
        return;
    }
    if (const Ref<Creature> victim = other.Get<Creature>()) {
        // An immortal creature does not stop the shot, which flies on.
        if (victim->Immortal) return;
        Hurt(*victim, other);
    } else if (const Ref<Container> container = other.Get<Container>()) {
        container->SetTrapDamage(1);
    } else if (other.Get<ArrowForTrap>()) {
        // Two trap shots pass through each other.
        return;
    }
    End();
}

void ArrowForTrap::Hurt(Creature& victim, const Collider& struck) {
    victim.SetDamage({.dmg = static_cast<float>(damage), .notPlayerDamage = true});
    if (!exploration) return;
    // By collider: a second collider of the creature struck is splashed too.
    for (const Ref<Collider>& found : Physics::OverlapCircle(Position(), kSplashRadius)) {
        const Ref<Creature> near = found->Get<Creature>();
        // Whole-number division halves the splash: 5 damage splashes 2, and 1 splashes 0.
        if (near && found != &struck)
            near->SetDamage({.dmg = static_cast<float>(damage / 2), .notPlayerDamage = true});
    }
}

void ArrowForTrap::End() {
    combat::ShowEffect(DestroyParticles, Position(), 2);
    SFXController::PlaySFX(destroySound, Position());
    object->SetActive(false);
}

REGISTER_COMPONENT(ArrowForTrap, Component)

}  // namespace gm
