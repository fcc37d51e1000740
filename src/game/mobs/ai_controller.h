#pragma once

#include <vector>

#include "game/combat/controller.h"

namespace gm {

class RangeTrigger;

/// The brain of every fighter that no player steers. Its owner (hub, hero, spawner or boss) ticks it.
class AIController : public Controller {
public:
    enum class BEHAVIORS {
        COMBAT_MELEE,
        COMBAT_DISTANCE,
        WALKABLE,
        ESCAPE_APPROACHING,
        ESCAPE_HEALTH,
        ESCAPE_STAMINA,
        CALLS_PACK,
        SPAWN_SELF_ON_DIE,
        POISON_ATTACK,
        STRENGTH_ATTACK,
        STRENGTH_DISTANCE,
        NO_BODY,
        VAMPIRE,
        SPAWN_AT_FIGHT,
        USE_SHIELD,
        MULTIARCH,
        VAMPIRE_MP,
        MULTIARCH_HUNTER,
        FIRE_ON_DISTANCE,
        EXPLORATION_ON_DIE,
        MELEE_ATTACK_DEBUFF,
        USE_MAGIC_BUFF,
        USE_MAGIC_DEBUFF,
        CONTINUS_FIRE_COROUTINE,
        COMBAT_PIKEMAN,
        RUN_ATTACK,
        NOT_PLAYER_KILLER,
        RETURN_HOME,
        TELEPORTER,
        EXPLOSION_ON_HALF_HP,
        EXPLORATION_ON_DIE_DAMAGE_FRIENDS,
        SPAWN_ON_DIE,
        ATTACK_ANY_DIRECTION,
        COMBAT_DISTANCE_LIMIT,
        COMBAT_4LEG_JUMP,
    };
    enum class ADDITIONAL_BEHAVIORS { IMMORTAL, GOLD_COLLECT, POIS_RESIST, STUN_CHANCE };

    // What it does

    std::vector<BEHAVIORS> behaviorsList;
    std::vector<ADDITIONAL_BEHAVIORS> additional_behaviorsList;
    /// Registers itself with the hub, which then ticks it.
    bool autoAddToGM = false;
    /// A hostile monster swings with "Attack" instead of "AttackSlow".
    bool defaultAttackAnimation = false;

    bool Has(BEHAVIORS flag) const { return Contains(behaviorsList, flag); }
    bool Has(ADDITIONAL_BEHAVIORS flag) const { return Contains(additional_behaviorsList, flag); }
    void FixedUpdateTick();
    void OnDeath();

    // Targets

    float agrRange = 5;
    float pursuitDistance = 7;
    Ref<RangeTrigger> trigger;
    Ref<SceneObject> _target;
    bool firstTarget = false;

    /// Forgets a target that is no longer active.
    bool HasTarget();
    /// With `callToFind`, each enemy found looks around too.
    void OverlapTargets(bool callToFind);

    // Attacks

    float shieldCD = 0;
    bool continusAttack = false;
    /// The area fire is burning.
    bool fireEffect = false;
    Ref<SceneObject> explorationGo;
    std::vector<Ref<SceneObject>> spawnList;

    void UseContinusAttack(float angle, float distance);
    void MagicEvent();
    void RunAttackEvent();

    // As a companion

    Ref<SceneObject> followTarget;
    /// Charmed by a wizard.
    bool friendly = false;
    bool isSummoned = false;

    void InitPetAfterLoad();
    void Control(Ref<SceneObject> marker, float seconds, Ref<SceneObject> caster);
    void ControllOff();

    FIELDS(behaviorsList, additional_behaviorsList, autoAddToGM, defaultAttackAnimation, agrRange,
           pursuitDistance, explorationGo)
};

}  // namespace gm
