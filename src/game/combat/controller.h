#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "game/combat/skill_loadout.h"
#include "game/core/object_layers.h"

namespace gm {

class AIController;
class Animator;
class ArrowController;
class Body;
class Buff;
class Character;
class Creature;
class Debuff;
class IEffect;
class Mob;
class Picture;
class PlayerController;
class Sprite;

/// Moves, turns and fights for every creature. It has no step of its own: the hero's input or an AI drives
/// it. A button only starts a clip; the clip's event (listed in METHODS) then resolves the action.
class Controller : public Component, public SkillLoadout {
public:
    // Links, taken when enabled

    Ref<Body> rigid;
    Ref<Animator> anim;
    Ref<Creature> _creature;
    Ref<SceneObject> myTransform;

    /// This peer drives the creature.
    bool controlled = false;
    /// Projectiles are created on every peer of the room instead of locally.
    static inline bool networkArrowSpawn = false;
    /// Logs how a hero's speed comes about.
    bool debugController = false;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    void OnRoutinesStopped() override;
    void OnSceneUnloading() override;
    void OnContactBegan(Collider& other) override;
    void ChangeControlled(bool value) { controlled = value; }
    /// After every hit that the creature survives.
    virtual void OnDamage() {}

    // Each is empty for a fighter of another kind.
    Ref<Character> Hero() const;
    Ref<PlayerController> AsPlayer();
    Ref<AIController> AsAI();

    // Movement and turning

    float speed_move = 8;
    /// The speed factor of the creature's own skills and AI states.
    float speed_mod = 1;
    float speed_modSlowly = 1;
    float runSpeed = 1;
    bool run = false;
    bool canMove = true;
    bool canRotate = true;
    /// Scales moving and turning; at 0 the creature is frozen and cannot attack.
    float staing = 1;
    float speed_rotate = 10;
    float animSpeed = 1;
    float stepTime = 0.45f;
    float stepNext = 0;

    /// The body's velocity.
    Vec2 Direction() const;
    void Staing(float mod) { staing = mod; }
    /// One physics step along the direction, whose length is capped at 1.
    void Move(Vec2 direction);
    /// Turns part of the way toward the direction.
    void Rotate(Vec2 direction, bool nonDirection = false);

    // Targeting and knock-back

    float attackRotateRange = 2;
    LayerMask targets = LayerMask::Of({layer::kHeroes, layer::kMobs, layer::kPets, layer::kMonNoBody,
                                       layer::kContainers, layer::kBreakables});
    LayerMask obstaclesLayer = LayerMask::Of({layer::kWalls, layer::kSolids});
    LayerMask destrObstaclesLayer = LayerMask::Of({layer::kBreakables});
    /// The nearest visible enemy of the last search.
    Ref<SceneObject> target;
    Ref<Creature> playerTarget;

    /// Whether a wall, or with `checkOnlyView` also a destructible one, lies between the creature and the
    /// point.
    bool ObstacleToTarget(Vec2 point, bool checkOnlyView) const;
    bool Sees(Vec2 point) const { return !ObstacleToTarget(point, true); }
    void SetTarget(Vec2 offset = {});
    /// Releases a hero's locked target, or else locks the nearest enemy.
    void UpdTarget(Vec2 offset = {});
    void RotateToTarget(bool rotate);
    /// Backwards from the facing; the strength changes nothing.
    void PushMe(float str);
    void PushMeRPC(float str);
    void PushMeFromPoint(Vec2 point, float str);
    void PushMeFromPointRPC(Vec2 point, float str);

    // Skill levels

    /// Reads the levels of the hero's weapon kind from the preferences.
    void LoadPrefs();
    /// All stored levels, each followed by a colon.
    static std::string GetLoadoutForRPC();
    void LoadLoadout_RPC(const std::string& value);

    // Starting an attack. The modifiers are set here and read by the clip's event.

    float nextAttack = 0;
    float attackDamageMod = 1;
    float attackStunningMod = 1;
    float rangeMod = 1;
    float attackDistanceMod = 1;
    float attackSpeedMod = 1;
    float slowlyChance = 0;
    float defenceDebuffChance = 0;
    float stealthDamageMod = 1;
    int arrowThroughs = 1;
    int multiArch = 1;
    bool stunAttack = false;

    /// `index` is an `AttackNumber`.
    void Attack(int index);
    void AttackRPC(int index);
    /// Tells the player that stamina is short.
    void NoMana();
    /// Ends whatever runs for as long as a button is held: block, spin, flame, breath and sacrifice.
    void ReleaseHeldSkills();

    // Melee

    Asset<Debuff> BloodDebuff, AttackDebuff, SlowlyDebuff, hunterSignDebuff;
    /// The body pushes creatures and breaks containers that it runs into.
    bool damageOnColliderEnter = false;

    /// `mod` is exactly 1 for a quick swing and above 1 for a strong one.
    void AttackEvent(float mod);

    // Warrior and berserker

    Asset<Buff> shield_Mirror, shield_UndeadStun, shield_PushOnDamage, shield_DamageMod;
    Asset<Buff> BersRage, BersCombatMad, BersVampHP;
    /// The thrown shield while it is out.
    Ref<ArrowController> shieldThrowTemp;
    Ref<SceneObject> BersMoveToTargetTrail;
    RoutineHandle rotateAttackCor;

    void Block(bool press);
    void ShieldThrowReturns();
    void ShieldThrowGet();
    void BersRotateAttackLoop(bool press);
    /// The spin's release, on every peer.
    void BersRotateAttackLoopRPC();
    void BersMoveToTargetAttack();
    void BersSpecFunction(bool press);
    void BersSpec();
    void CheckBerserkerSpecials(float hpMax);
    void BersSpecAddHP(float hpMax);

    // Spells

    Ref<SceneObject> fireball, lightball, lightsword, necroSoul;
    std::vector<Ref<SceneObject>> necroArrows;
    Ref<SceneObject> healParticles, fireExpl, controlParticles;
    /// Children that are shown while the skill lasts.
    Ref<SceneObject> wizShield, darkFlame;
    Ref<AIController> controlledMob;
    Asset<Picture> ctrl_icon;
    Asset<Buff> ctrl_effect;
    /// The next puddle spell makes blood poisonous rather than harmless.
    bool wizPoison = true;

    /// 0 is the speed spell, 1 the strength spell, 2 the special.
    void WizEvent(int index);
    void WizSpecial(bool press);
    Routine FireTimedDamage(float cooldown);

    // Shots

    Ref<SceneObject> arrowGo, arrowGoSlowly, arrowGoKnive;

    /// `mod` is above 1 for a strong shot.
    void ArchEvent(float mod);
    Routine HUNTER_MultiArch(int count);
    void ArchToAnyDirectionEvent();
    void PlayBowSFX();
    void ThrowKnives();
    /// An unarmed copy of a projectile template, for the whole room when `networkArrowSpawn` is set.
    Ref<SceneObject> CreateProjectile(Ref<SceneObject> original, Vec2 position);

    // Archer and hunter

    bool stealth = false;
    float explRadius = 1.5f;
    Ref<SceneObject> ExplClouds, rollParticles, RollClouds, hunterSignParticles;

    void ArchSpecial(bool press);
    /// Switches stealth; a berserker dashes instead.
    void ChangeAlpha();
    void AlphaOff();
    Routine StealthTimeOut();
    void ExplosionEvent(int index);
    void BackRollEvent(float speed);
    void HunterSpecial(bool press);
    void HunterAttack();
    void FrontRollEvent(float speed);
    /// The hunter's mark; a berserker's special; a necromancer's rune.
    void HunterSign();

    // Necromancer

    std::vector<Ref<SceneObject>> Skeletons, SkeletonArchers, Zombies;
    Ref<SceneObject> necroRune_Spawner, necroRune_Blood, necroRune_Ressurection;
    Ref<SceneObject> summonParticles;
    Ref<SceneObject> NecrCurrentRune;
    /// The child that is shown while the breath lasts.
    Ref<SceneObject> necroFire;
    Asset<Debuff> mp_seal;
    RoutineHandle _necroHealRoutine;
    bool necrBreathActive = false;
    bool specPressed = false;
    bool specTimeDestroyed = false;
    float specTimePress = 0;

    void Necr_SpawnPet();
    /// A tap summons; a long hold sacrifices the weakest summon.
    void NecrSpecial(bool press);
    /// Times that hold, every frame.
    void UpdateTick();
    void Necr_StrAttack_RUNES();
    void Necr_CreateRune();
    void Necr_AttackSpd_Health(bool press);

    // Companions

    std::vector<Ref<SceneObject>> SpawnedMobs;
    std::vector<Ref<SceneObject>> Pets;

    const std::vector<Ref<SceneObject>>& GetPets() const { return Pets; }
    /// Destroys and forgets the companions that are no longer active.
    void UpdateSpawnedMobsList();
    /// Gathers the companions around their owner.
    void SetSpawnedMobsPositions(bool addToUI);
    /// Fully, when no amount is given.
    void HealPets(std::optional<float> value = {});
    void AddEffect_Pets(Asset<IEffect> effect);
    void RemoveEffect_Pets(Asset<IEffect> effect);
    void Pets_OverlapTargets();
    static bool ListContainsMob(const std::vector<Ref<SceneObject>>& list, Ref<Mob> mob);
    /// A point in sight near the one `ahead` of the creature, found by random steps; else its own position.
    Vec2 FindFreeSpot(float ahead, float step) const;
    /// The same, with nothing where every step failed.
    std::optional<Vec2> TryFreeSpot(float ahead, float step) const;

    FIELDS(debugController, speed_move, speed_mod, speed_rotate, animSpeed, attackRotateRange, targets,
           obstaclesLayer, destrObstaclesLayer, warriorSkill_Strength, warriorSkill_Special, BloodDebuff,
           AttackDebuff, SlowlyDebuff, hunterSignDebuff, shield_Mirror, shield_UndeadStun,
           shield_PushOnDamage, shield_DamageMod, BersRage, BersCombatMad, BersVampHP, BersMoveToTargetTrail,
           fireball, lightball, lightsword, necroSoul, necroArrows, healParticles, fireExpl, controlParticles,
           wizShield, darkFlame, ctrl_icon, ctrl_effect, arrowGo, arrowGoSlowly, arrowGoKnive, explRadius,
           ExplClouds, rollParticles, RollClouds, hunterSignParticles, Skeletons, SkeletonArchers, Zombies,
           necroRune_Spawner, necroRune_Blood, necroRune_Ressurection, necroFire, mp_seal, summonParticles)
    METHODS(Staing, AttackEvent, WizEvent, ArchEvent, ArchToAnyDirectionEvent, PlayBowSFX, ThrowKnives,
            ChangeAlpha, AlphaOff, StealthTimeOut, ExplosionEvent, BackRollEvent, HunterAttack, HunterSign,
            UpdateSpawnedMobsList)
    REMOTE_METHODS(AttackRPC, PushMeRPC, PushMeFromPointRPC, LoadLoadout_RPC, BersRotateAttackLoopRPC)

private:
    void SetUpLoadout();
    /// Without a point it pushes backwards.
    Routine Push(std::optional<Vec2> point, float str);
    Routine Spin();
    void EndSpin();
    Routine Dash(Ref<Creature> victim);
    void EndDash();
    void StartDarkFlame();
    void EndDarkFlame();
    void FadeSprites();
    void RestoreSprites();
    Routine Breathe(float cooldown);

    RoutineHandle push_, dash_, flame_;
    /// What has changed the creature for a while, and must be undone even if its routine is stopped.
    bool pushed_ = false, dashing_ = false, spinning_ = false, flaming_ = false, volleying_ = false;
    /// The sprites that stealth has faded, with the colours they had.
    std::vector<std::pair<Ref<Sprite>, Color>> fadedSprites_;
};

}  // namespace gm
