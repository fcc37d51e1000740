#pragma once

#include "game/core/shared_enums.h"
#include "game/mobs/random_mob.h"
#include "game/world/iuo.h"

namespace gm {

class Buff;

/// A usable object that rests after each use, and shows it. A huge `timeUseOffset` means a single use.
class CooldownIUO : public IUO {
public:
    /// Shown while it is ready, and while it rests.
    std::vector<Ref<SceneObject>> disableOnUse, enableOnUse;
    float timeUseOffset = 0;
    FIELDS(disableOnUse, enableOnUse, timeUseOffset)

    bool used = false;

    bool Condition(Ref<Creature> creature) override;
    void OnUse() override;
    /// Leaves out the bursts of a use.
    void DisableIUO() override;
    bool IsUsedUp() const override { return used; }

protected:
    virtual void Act() = 0;
    virtual void ShowReady();
    bool HasRested() const { return Time::Now() > _time; }
    /// False without a target, and on the peers that only have a copy of it.
    bool ServesOwnCreature() const;

private:
    void StartRest();

    /// The game time from which it may be used.
    float _time = 0;
};

/// Grants an effect.
class UO_Altar : public CooldownIUO {
public:
    Asset<Buff> effect;
    /// A use hides each of these with that chance.
    std::vector<Ref<SceneObject>> randomEnableOnUse;
    float chanceOnEnable = 0;
    FIELDS(effect, randomEnableOnUse, chanceOnEnable)
    REQUIRED(effect)

protected:
    void Act() override;
    void ShowReady() override;
};

/// Summons creatures that cannot be killed, for a while.
class UO_AltarSpawnCreature : public CooldownIUO {
public:
    std::vector<RandomCreature> creatures;
    /// Otherwise it takes the last row that the depth allows.
    bool randomCreature = false;
    /// `Human` makes them a hero's companions.
    c::Factions creatureFaction = c::Factions::Human;
    float rangeAroundTarget = 1;
    /// Shows the user how long they stay.
    Asset<Buff> buff;
    FIELDS(creatures, randomCreature, creatureFaction, rangeAroundTarget, buff)
    REQUIRED(buff)

protected:
    void Act() override;

private:
    const RandomCreature* ChooseRow() const;
    Vec2 FindPlace() const;
    void Summon(Ref<Mob> kind, float seconds);
};

/// A gadget looks ready again as soon as it has rested.
class GadgetIUO : public CooldownIUO {
public:
    void PhysicsStep() override;
};

/// Switches a component on for a while.
class UO_ActivateComponent : public GadgetIUO {
public:
    Ref<Component> ActivatedComponent;
    float timeActivatedOffset = 0;
    FIELDS(ActivatedComponent, timeActivatedOffset)
    REQUIRED(ActivatedComponent)

protected:
    void Act() override;

private:
    void DisableComponent();
};

/// Plays the default clip of its object's `ClipPlayer`.
class UO_AnimationLegacy : public GadgetIUO {
protected:
    void Act() override;
};

/// Creates an object for all peers.
class UO_SpawnObject : public GadgetIUO {
public:
    std::vector<Ref<SceneObject>> SpawnedPrefabs;
    Ref<SceneObject> SpawnObjectPosition;
    /// Otherwise, of several it always takes the second.
    bool RandomObject = false;
    FIELDS(SpawnedPrefabs, SpawnObjectPosition, RandomObject)
    REQUIRED(SpawnObjectPosition)

    bool Condition(Ref<Creature> creature) override;

protected:
    void Act() override;
};

}  // namespace gm
