#pragma once

#include <vector>

#include "game/core/object_layers.h"
#include "game/mobs/mob.h"

namespace gm {

class Container;
class RangeTrigger;

/// What a projectile is armed with, as in `Init({.direction = front, .parent = faction, .dmg = 5})`.
struct Shot {
    /// Its length scales the speed.
    Vec2 direction{};
    /// The shooter's side, which is never hit.
    c::Factions parent{};
    float dmg = 0;
    float stunMod = 1;
    /// Hits left before the projectile ends.
    int maxTargets = 1;
    /// Their product is the chance of a critical hit, in percent.
    float criticalChance = 1;
    float criticalMod = 1;
    /// The reach of a blast, and of the search for a ricochet's next victim.
    float explRadius = 0;
    /// Ricochets left; 0 sends a returning projectile home.
    int maxNeighbours = 1;
    bool strAttack = false;
    /// As a rule the shooter's `Controller`.
    Ref<Component> source{};
    WeaponEffectList effects{};
};

/// An arrow, knife, spell or thrown shield. Once armed it flies and resolves its own hits; in a room its
/// owner decides them and every peer plays them out.
class ArrowController : public Component {
public:
    LayerMask obstacles = LayerMask::Of({layer::kWalls, layer::kUsedDoors, layer::kSolids});
    float speedMod = 1;
    /// It blasts everything around what it hits.
    bool explOnDestr = false;
    /// It jumps on to the nearest enemy.
    bool findNeighbours = false;
    /// It flies back to its source instead of ending; needs `findNeighbours`.
    bool returnToFather = false;
    /// It homes in on the first enemy in this range.
    Ref<RangeTrigger> findTargetTrigger;
    Ref<SceneObject> explParticles, wallParticles;
    Asset<Debuff> debuff;
    std::vector<Asset<Debuff>> randomDebuffArray;
    /// In percent, for each of the two.
    float debuffChance = 0;
    /// It hurts monsters of the class `doubleDamage` more.
    bool useDoubleDamage = false;
    Mob::MobClassess doubleDamage{};
    Asset<Sound> StartSound, HitSound, HitWallSound, HitContainterSound;
    std::vector<Asset<Sound>> StartSoundAlt, HitSoundAlt, HitWallSoundAlt, HitContainterSoundAlt;

    // What `Init` sets; see `Shot`. Content sets them only for an orb that is never launched.
    Vec2 dir{};
    c::Factions parent{};
    float dmg = 0;
    float stunMod = 1;
    int maxTargets = 1;
    float criticalChance = 1;
    float criticalMod = 1;
    float explRadius = 0;
    int maxNeighbours = 1;
    bool strAttack = false;
    Ref<Component> source;
    WeaponEffectList effects;
    /// Where a returning projectile is heading.
    Ref<SceneObject> par;
    /// An unarmed projectile ignores every contact.
    bool inited = false;

    FIELDS(obstacles, speedMod, explOnDestr, findNeighbours, returnToFather, findTargetTrigger, explParticles,
           wallParticles, debuff, randomDebuffArray, debuffChance, useDoubleDamage, doubleDamage, StartSound,
           HitSound, HitWallSound, HitContainterSound, StartSoundAlt, HitSoundAlt, HitWallSoundAlt,
           HitContainterSoundAlt, parent, dmg, maxTargets, explRadius)
    REMOTE_METHODS(InitRPC, EnterWallRPC, EnterCreatureRPC, EnterContainerRPC)

    /// Arms and launches it. An empty source keeps the present one, and effects are added to those it has.
    void Init(const Shot& shot);
    /// The launch, on every peer; `targets` tells the copies how many creatures to pierce.
    void InitRPC(Vec2 direction, c::Factions faction, std::optional<int> targets);
    void EnterWallRPC();
    void EnterCreatureRPC(int viewId);
    void EnterContainerRPC(int viewId);

    void PhysicsStep() override;
    void OnTriggerEntered(Collider& other) override;

private:
    bool IsPlain() const { return !explOnDestr && !findNeighbours; }
    bool HasBonusAgainst(const Creature& victim) const;
    void SetVelocity(Vec2 velocity);
    void HomeIn();
    void FlyHome();
    void StopAtSurface();

    void HitCreature(Creature& victim, bool dealsDamage);
    void Wound(Creature& victim);
    void EndIn(Creature& victim);
    void Burst(Creature& victim, bool dealsDamage);
    void HitContainer(Container& container);
    void BurstAtObstacle();
    std::vector<Ref<Creature>> EnemiesInBlast() const;
    void CountHit();
    void ShowHere(Ref<SceneObject> effect) const;

    void Rearm(Vec2 direction, int targets, int neighbours);
    void ReturnOrRemove();
    void StickTo(Ref<SceneObject> carrier, float seconds);
    void Remove();

    bool spent_ = false;
};

/// A projectile that leaves an object, often a monster, where it strikes a wall or a container.
class ArrowController_SpawnOnCollision : public ArrowController {
public:
    bool spawnObjectOnEnterWall = true;
    Ref<SceneObject> SpawnedObject;
    /// Added to the projectile's rotation.
    float rotationMod = 0;
    FIELDS(spawnObjectOnEnterWall, SpawnedObject, rotationMod)
    REQUIRED(SpawnedObject)

    /// Walls spawn nothing more.
    bool done = false;

    void OnTriggerEntered(Collider& other) override;

private:
    void Spawn();
};

/// Scales the velocity of every projectile that enters.
class ArrowChangeZone : public Component {
public:
    float changeSpeed = 1;
    FIELDS(changeSpeed)

    void OnTriggerEntered(Collider& other) override;
};

}  // namespace gm
