/*
 * Turns trigger volumes and particle hits into poison, healing, debuffs, knockback and damage. The
 * collision callbacks look up a `Creature`, `Controller` or `Container` on the object that was met
 * and pass over one that has none. Where `Network::IsMine` is asked, the peer that owns the
 * creature applies the effect, so that one contact does not count once per peer. A debuff zone
 * also goes by faction, and takes its effect back from creatures near it when it is destroyed.
 */
#include "game/combat/zones.h"

#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

/// Per physics step.
constexpr float kBloodsuckerHealing = 0.002f;
/// How far around itself a vanishing zone takes its debuff back.
constexpr float kZoneReach = 1.6f;

}  // namespace

void PoisonTrigger::Init(float dmg, float seconds, bool defaultTargets) {
    using enum Mob::MobClassess;
    damage = dmg;
    time = seconds;
    classes.clear();
    if (defaultTargets) {
        for (const Mob::MobClassess living : {animal, humanoid, mutant}) AddClass(living);
    }
    // Any other puddle keeps the look and collider it has and stays out of the hub's list.
    if (!defaultPoison) return;
    Tint(true);
    Get<CircleCollider>()->SetEnabled(true);
    if (const Ref<GameManager> hub = GameManager::Instance) {
        hub->UpdateBloodList();
        hub->bloodsGo.push_back(object);
    }
}

// A poisonous puddle gets a green of 0.5 to 1 with little red or blue; otherwise red leads. A
// `pale` of 0.1, for instance, gives red 0.9 with green and blue at 0.2.
void PoisonTrigger::Tint(bool poisonous) {
    const float dark = Random::Float(0, 0.5f);
    const float pale = Random::Float(0, 0.2f);
    const float opacity = Random::Float(poisonous ? 0.75f : 0.6f, 1);
    Get<Sprite>()->color =
        poisonous ? Color{pale, 1 - dark, pale, opacity} : Color{1 - pale, 0.3f - pale, 0.3f - pale, opacity};
}

void PoisonTrigger::OnTriggerStayed(Collider& other) {
    // A crowd stands in the puddles of a long fight, and a harmless one only heals a hero.
    if (!UsePoisoning && other.object->Tag() != "Player") return;
    const Ref<Creature> creature = other.Get<Creature>();
    if (!creature || !Network::IsMine(*creature)) return;
    const Character* hero = creature->AsHero();
    const Mob* mob = creature->AsMob();
    if (UsePoisoning) {
        if (hero || (mob && Contains(classes, mob->mobClass))) creature->AddPoison(AttackDebuff);
    } else if (hero && hero->eff_bloodsucker && other.object->Tag() == "Player") {
        // Runs once per puddle and physics step: about 500 steps in one puddle give 1 HP, and
        // overlapping puddles add up.
        creature->SetHP_cur(creature->HP + kBloodsuckerHealing);
    }
}

void DeBuffZone::Init() {
    effect = effect.Copy();
}

void DeBuffZone::OnTriggerEntered(Collider& other) {
    const Ref<Creature> creature = other.Get<Creature>();
    // The copy of a hero meets a zone that its owner either has too, or cannot see.
    if (!creature || (creature->AsHero() && !Network::IsMine(*creature))) return;
    // A creature that already has the debuff is not given it again, so re-entering does not stack
    // it.
    if (creature->faction != parentFaction && !creature->BuffsContains(effect, true)) {
        creature->AddEffect(effect, true);
    }
}

void DeBuffZone::OnTriggerExited(Collider& other) {
    if (removeOnExit) TakeOff(other.Get<Creature>());
}

// Creatures within 1.6 of the zone lose the debuff even without `removeOnExit`; the zone does not
// reach one that has gone further.
void DeBuffZone::OnDestroyed() {
    for (const Ref<SceneObject>& found : combat::ObjectsInCircle(Position(), kZoneReach))
        TakeOff(found->Get<Creature>());
}

void DeBuffZone::TakeOff(Ref<Creature> creature) {
    if (creature && creature->faction != parentFaction && creature->BuffsContains(effect, true))
        creature->RemoveEffect(effect);
}

void PushOnTrigger::OnCreated() {
    parentController = object->GetInParents<Controller>();
}

void PushOnTrigger::OnTriggerEntered(Collider& other) {
    const Ref<Controller> fighter = other.Get<Controller>();
    const Ref<Container> container = other.Get<Container>();
    if (fighter && fighter != parentController) {
        Log::Info("Collision: {}", other.object->name);
        // A carried trigger pushes away from its carrier, and one with no carrier from its own
        // place.
        fighter->PushMeFromPoint(parentController ? parentController->Position() : Position(), pushPower);
    } else if (container && containersDamage > 0) {
        container->SetDamage(containersDamage, true, false);
    }
}

void RayParticleDamage::OnCreated() {
    Get<Particles>()->onHit = [this](SceneObject& struck) { Strike(struck); };
}

void RayParticleDamage::Strike(SceneObject& struck) {
    // An object with both parts is hurt as a creature alone.
    if (const Ref<Creature> creature = struck.Get<Creature>()) {
        creature->SetDamage({.dmg = damage, .notPlayerDamage = true});
    } else if (const Ref<Container> container = struck.Get<Container>()) {
        container->SetDamage(damage, true, false);
    }
}

REGISTER_COMPONENT(PoisonTrigger, Component)
REGISTER_COMPONENT(DeBuffZone, Component)
REGISTER_COMPONENT(PushOnTrigger, Component)
REGISTER_COMPONENT(RayParticleDamage, Component)

}  // namespace gm
