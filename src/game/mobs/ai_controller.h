#pragma once

#include <vector>

#include "game/combat/controller.h"
#include "game/core/object_layers.h"
#include "game/core/shared_enums.h"

namespace gm {

class Line;
class PathAgent;
class RangeTrigger;
class Sound;
class WorldGrid;

/// The brain of every fighter that no player steers. Its owner (hub, hero, spawner or boss) ticks it.
/// Every `distance` that its steps hand on is a squared one. See docs/monsters.md.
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

    // What it does, and the tick (ai_controller.cpp)

    std::vector<BEHAVIORS> behaviorsList;
    std::vector<ADDITIONAL_BEHAVIORS> additional_behaviorsList;
    /// Registers itself with the hub, which then ticks it.
    bool autoAddToGM = false;
    /// A hostile monster swings with "Attack" instead of "AttackSlow".
    bool defaultAttackAnimation = false;
    /// It is fleeing to the stairs, and will never turn back.
    bool escapeFromFloor = false;
    /// The attack choice runs at most once a physics step; the tick re-arms it.
    bool oncePerUpdateAI = true;

    bool Has(BEHAVIORS flag) const { return Contains(behaviorsList, flag); }
    bool Has(ADDITIONAL_BEHAVIORS flag) const { return Contains(additional_behaviorsList, flag); }
    bool IsMelee() const { return Has(BEHAVIORS::COMBAT_MELEE) || Has(BEHAVIORS::COMBAT_PIKEMAN); }
    void AddBehavior(BEHAVIORS flag);

    void OnEnabled() override;
    void OnRoutinesStopped() override;
    /// One physics step of its mind and of its summons'.
    void FixedUpdateTick();
    /// One frame of its summons' vitals and effects.
    void UpdateTick();

    // Targets (ai_controller.cpp)

    /// A target is taken within the first radius, and given up beyond the second.
    float agrRange = 5;
    float pursuitDistance = 10;
    Ref<RangeTrigger> trigger;
    Ref<SceneObject> _target;
    bool firstTarget = false;

    /// Forgets a target that is no longer active.
    bool HasTarget();
    /// Takes the nearest enemy in the sight ring, and drops a target that is hidden or has changed sides.
    void UpdateTarget();
    /// With `callToFind`, each enemy found looks around too.
    void OverlapTargets(bool callToFind);

    /// The floor's walkability grid, found at set-up; its own steps do not read it.
    Ref<WorldGrid> WG;
    /// A companion placed on a restored floor missed the grid at its set-up.
    void InitPetAfterLoad();

    // Movement (ai_movement.cpp)

    /// Without an agent it steers straight at its goal.
    Ref<PathAgent> _ai;
    /// No wander point lies on these layers.
    LayerMask NotMovementZone = LayerMask::Of({layer::kWalls, layer::kSolids, layer::kBreakables});
    /// Steps back now and then when it is close to its target.
    bool battleTactics = true;
    /// The wander point; zero for none.
    Vec2 targetPos{};
    Vec2 startPosition{};
    float startRotation = 0;
    /// The squared distance within which it counts as at home.
    float startPosDistance = 1;

    /// One step of idling: following, collecting coins, going home or wandering.
    void Walk(float distance);
    void MoveMain(Vec2 goal, float distance, bool rotateMe);
    void MoveTo(Vec2 targetPosition);
    void UpdateAnimator();
    /// A breakable container stands right in front.
    bool ObstacleDestroyed() const;

    // The choice of attack (ai_attacks.cpp)

    /// The plain shots left to a mob with `COMBAT_DISTANCE_LIMIT`.
    int arrowsLimit = 1;
    float useSkillCD = 1.5f;
    /// The cooldown of summoning and casting.
    float spawnTimeOffset = 10;
    /// `NOT_PLAYER_KILLER` spares a hero at about this percentage of health.
    float notPlayerKiller_HP = 15;
    /// Game times before which these may not happen again.
    float curUseSkillTime = 0, spawnNext = 0, shieldCD = 0;
    /// What it summons, or leaves when it dies.
    Ref<SceneObject> spawnedGo;
    std::vector<Ref<SceneObject>> spawnList;

    void AI(float distance);
    void UpdateSpawnedList();

    // Spells, area fire, charge and beam (ai_skills.cpp)

    std::vector<Asset<Buff>> MagicBuffsList;
    std::vector<Asset<Debuff>> MagicDebuffsList;

    /// The child that is shown while the area fire burns.
    Ref<SceneObject> childParticleFire;
    float explorateRange = 3;
    bool fireEffect = false;

    /// A charge starts beyond this squared distance.
    float RA_distance = 10;
    /// The game time before which it does not run after a target.
    float RA_mainCD = 10;
    float RA_collisionDamage = 5, RA_collisionCrit = 10, RA_maxTime = 6;
    Asset<Debuff> RA_stanOnWallRun;
    Asset<Sound> RA_OnWallSFX;
    bool runAttack = false;

    /// The seconds between the beam's pulses.
    float CA_timeOffset = 0.2f;
    bool CA_setDamage = true;
    std::vector<Asset<Debuff>> CA_Debuffs;
    /// The child that shows the beam, and the template of what marks its last pulse.
    Ref<SceneObject> CA_effectGO, CA_effectGO_End;
    /// The beam hits within `CA_range` of its end, or with 0 all along its way.
    float CA_range = 0, CA_distance = 1;
    bool continusAttack = false;

    /// What every peer shows of a skill that only the owner works out.
    enum class Cue { spell, leap, tripleShot, fuse, fireOn, fireOff, beamOn, beamOff };
    void CueRPC(Cue cue);
    void MagicEvent();
    void RunAttack();
    void RunAttackEvent();
    void OnContactBegan(Collider& other) override;
    /// Stops a running beam, or starts one at a target that is near and straight ahead.
    void UseContinusAttack(float angle, float distance);

    // As a companion, and its death (ai_death.cpp)

    Ref<SceneObject> followTarget;
    /// Charmed by a wizard.
    bool friendly = false;
    bool isSummoned = false;
    Ref<SceneObject> explorationGo;
    /// The area fire and the death explosion hurt every faction.
    bool explorateAll = true;

    void Control(Ref<SceneObject> marker, float seconds, Ref<SceneObject> caster);
    void ControllOff();
    void OnDeath();
    /// Blows the monster up.
    void AddExplosionOnDie();

    FIELDS(behaviorsList, additional_behaviorsList, autoAddToGM, defaultAttackAnimation, agrRange,
           pursuitDistance, NotMovementZone, battleTactics, startPosDistance, arrowsLimit, useSkillCD,
           spawnTimeOffset, notPlayerKiller_HP, spawnedGo, MagicBuffsList, MagicDebuffsList,
           childParticleFire, explorateRange, RA_distance, RA_mainCD, RA_collisionDamage, RA_collisionCrit,
           RA_maxTime, RA_stanOnWallRun, RA_OnWallSFX, CA_timeOffset, CA_setDamage, CA_Debuffs, CA_effectGO,
           CA_effectGO_End, CA_range, CA_distance, explorationGo, explorateAll)
    METHODS(AddExplosionOnDie)
    REMOTE_METHODS(CueRPC)

private:
    float SqrDistanceTo(const Ref<SceneObject>& other) const {
        return SqrDistance(Position(), other->Position());
    }
    /// How many degrees the point lies off its facing.
    float AngleTo(Vec2 point) const { return AngleBetween(point - Position(), object->Front()); }

    void SetUpAgent();
    bool WantsToFlee() const;
    void EscapeFromFloor();
    /// False when it is too far from everybody to do more in this step.
    bool KeepInTouch(float distance);
    void SwitchSight(bool on);
    void Fight(float distance);
    void Pursue(float distance);
    void KeepDistance(float distance);
    void Idle(float distance);

    /// Takes the turning over from the agent.
    void Face(Vec2 point);
    /// True while a coin takes up its step.
    bool CollectCoins();
    void SearchCoins();
    void FollowLeader(float distance);
    /// True while that takes up its step.
    bool ReturnHome();
    void Wander();
    Vec2 SideStep(Vec2 goal, float distance);
    bool Teleport(Vec2 goal);

    bool CanAct() { return HasTarget() && staing != 0; }
    bool IsSkillReady() const { return Time::Now() > curUseSkillTime; }
    void RestSkills(float cooldowns) { curUseSkillTime = Time::Now() + useSkillCD * cooldowns; }
    bool SpareHero();
    void TryCast(float distance);
    /// False while it must turn, or wait, before it can attack.
    bool TakeAim(float angle);
    bool TryCharge(float angle, float distance);
    void TryJump(float angle, float distance);
    bool Shoots() const;
    /// True when a triple shot takes up its step.
    bool TryShot(int variant, float distance);
    void TryAreaFire(float distance);
    void TrySummon();
    void HandleShield(float distance);
    void LowerShield();
    void TryMelee(int variant, float distance);

    void GiveCue(Cue cue);
    void ShowCue(Cue cue);
    void StartAreaFire();
    Routine AreaFireCoroutine();
    void BurnAround();
    void StopAreaFireCoroutine();
    Routine RunAttackCoroutine();
    void EndCharge();
    Routine ContinusAttackCoroutine();
    void BeamPulse();
    void DrawBeam();
    void EndContinusAttack();

    Routine controlTime(float seconds);
    void Explode();
    /// A copy of `spawnedGo` beside the monster, on every peer.
    Ref<Mob> CreateOffspring();
    void LeaveOffspring(int count, bool weakened);

    Ref<Line> LR;
    Ref<SceneObject> stairs;
    Vec2 oldPos{};
    /// What the charge, the beam and the area fire put back when they end.
    float rotateSpeedOld = 0, defaultAnimSpeed = 1;
    /// When the charge, or the present spell of wandering far from the heroes, ends.
    float RA_timer = 0;
    bool walkAnyway = false;
    float triggerSwitchTimer = 0, teleportCooldown = 0, shieldDownNext = 0;
    /// The coin that it is going for, and the one that the last search found.
    Ref<SceneObject> secondTarget, foundCoin;
    float checkNext = 0;
    RoutineHandle CA, RA, control_IE;
    /// The charm's marker.
    Ref<SceneObject> particle;
    c::Factions oldFaction{};
};

/// The controller of the hero's pets.
class AI_Pet : public AIController {};

}  // namespace gm
