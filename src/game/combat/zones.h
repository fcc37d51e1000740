#pragma once

#include <vector>

#include "game/mobs/mob.h"

namespace gm {

/// A blood puddle: it poisons those who stand in it, or else feeds a bloodsucking hero.
class PoisonTrigger : public Component {
public:
    /// Kept from `Init` for whoever arms a puddle; the puddle itself poisons with `AttackDebuff`.
    float damage = 5;
    float time = 1;
    /// The monster classes that it poisons; heroes always are.
    std::vector<Mob::MobClassess> classes;
    Asset<Debuff> AttackDebuff;
    /// `Init` turns it green and registers it with the hub.
    bool defaultPoison = false;
    bool UsePoisoning = false;
    FIELDS(damage, time, classes, AttackDebuff, defaultPoison, UsePoisoning)

    /// With `defaultTargets` it poisons all that lives: animals, humanoids and mutants.
    void Init(float dmg, float time, bool defaultTargets);
    void AddClass(Mob::MobClassess mobClass) { classes.push_back(mobClass); }
    /// Gives the puddle a random shade of green, or of red.
    void Tint(bool poisonous);

    void OnTriggerStayed(Collider& other) override;
};

/// Gives its debuff to the creatures of other factions that enter, and takes it off them when it is
/// destroyed.
class DeBuffZone : public Component {
public:
    Asset<Debuff> effect;
    bool removeOnExit = false;
    c::Factions parentFaction = c::Factions::Human;
    FIELDS(effect, removeOnExit, parentFaction)
    REQUIRED(effect)

    /// Makes `effect` a copy of its own, which may then be tuned.
    void Init();

    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
    void OnDestroyed() override;

private:
    void TakeOff(Ref<Creature> creature);
};

/// Knocks back every fighter that enters, except the one that carries it.
class PushOnTrigger : public Component {
public:
    float pushPower = 5;
    float containersDamage = 0;
    FIELDS(pushPower, containersDamage)

    Ref<Controller> parentController;

    void OnCreated() override;
    void OnTriggerEntered(Collider& other) override;
};

/// Makes the particles of its object hurt the creatures and containers that they strike.
class RayParticleDamage : public Component {
public:
    float damage = 0;
    FIELDS(damage)

    void OnCreated() override;

private:
    void Strike(SceneObject& struck);
};

}  // namespace gm
