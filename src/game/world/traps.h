#pragma once

#include <vector>

#include "engine/core.h"
#include "game/core/object_layers.h"

// No trap looks at factions. In a room every peer runs each trap against its own contacts.
namespace gm {

class Animator;
class Controller;
class Creature;
class Debuff;
class Sound;

/// Fires volleys of `ArrowForTrap` shots on a clock. The shots are made once and used in turn.
class TrapArrow : public Component {
public:
    Ref<SceneObject> Arrow;
    /// The seconds between volleys; without any it never fires.
    float timeOffset = 0;
    std::vector<Ref<SceneObject>> arrowPositions;
    /// In content the delay of the first volley; once created, the game time of the next.
    float timeNext = 0;
    FIELDS(Arrow, timeOffset, arrowPositions, timeNext)
    REQUIRED(Arrow)

    std::vector<Ref<SceneObject>> arrowsPool;
    size_t poolIndex = 0;

    void OnCreated() override;
    void PhysicsStep() override;
};

/// Hurts what stands in it: one contact in each interval.
class TrapDamageContinus : public Component {
public:
    float timeCD = 0.2f;
    float damage = 0.3f;
    FIELDS(timeCD, damage)

    void OnEnabled() override { currentTime = 0; }
    void OnTriggerStayed(Collider& other) override;

private:
    /// The game time before which it does not hit again.
    float currentTime = 0;
};

/// Switches another object on and off in a rhythm that does not drift.
class TrapEnableDisable : public Component {
public:
    float timeEnabled = 0, timeDisabled = 0;
    Ref<SceneObject> ActivatedGo;
    /// In content the delay of the first switch; once created, the game time of the next.
    float time = 0;
    FIELDS(timeEnabled, timeDisabled, ActivatedGo, time)
    REQUIRED(ActivatedGo)

    void OnCreated() override { time += Time::Now(); }
    void PhysicsStep() override;
};

/// Hits whatever enters its trigger. Also the edge of a boss's weapon.
class TrapSpikesTrigger : public Component {
public:
    float damage = 1;
    /// It starts the animator on or above its object, which switches the trigger.
    bool animator = false;
    /// The delay of that start; 0 for a random one.
    float customTimeOffset = 0;
    float customSpeed = 1;
    /// The animator's "Index"; -1 for 0 or 1 at random.
    int customType = -1;
    Asset<Debuff> debuff;
    /// Who wields it, and is never hurt by it.
    Ref<Controller> ParentDamageSource;
    FIELDS(damage, animator, customTimeOffset, customSpeed, customType, debuff, ParentDamageSource)

    void OnStart() override;
    void OnTriggerEntered(Collider& other) override;

private:
    void StartParent();

    Ref<Animator> parent;
};

/// A dim sign on the floor. Once set off it brightens, acts on all in its circle, and is gone.
class GlyphTrap : public Component {
public:
    float activateSpeed = 0;
    float radius = 1;
    /// Grows with the depth of the run.
    float damage = 0;
    LayerMask targets = LayerMask::Of({layer::kHeroes, layer::kMobs, layer::kPets, layer::kMonNoBody,
                                       layer::kContainers, layer::kBreakables});
    Ref<SceneObject> DestroyParticles;
    Asset<Sound> ActivateSound, DestroySound;
    FIELDS(activateSpeed, radius, damage, targets, DestroyParticles, ActivateSound, DestroySound)

    bool activated = false;

    void OnTriggerEntered(Collider& other) override;

protected:
    virtual bool IsSetOffBy(const Creature& creature) const = 0;
    virtual void Discharge(const std::vector<Ref<SceneObject>>& caught) = 0;

    void ScaleByDepth();
    /// The blow of the discharge, on a creature or a container.
    void Strike(SceneObject& victim) const;
    void Vanish(SceneObject& glyph) const;

private:
    Routine Activate();
};

/// Set off by any creature; hurts and lays debuffs.
class TrapRune : public GlyphTrap {
public:
    std::vector<Asset<Debuff>> effects;
    /// Each victim gets one of the debuffs instead of all.
    bool RandomEffect = false;
    FIELDS(effects, RandomEffect)

    void OnEnabled() override { ScaleByDepth(); }

protected:
    bool IsSetOffBy(const Creature&) const override { return true; }
    void Discharge(const std::vector<Ref<SceneObject>>& caught) override;

private:
    void Curse(Creature& victim) const;
};

/// Set off by a hero; throws everybody near onto others of its kind, or hurts them when it is the last.
class TrapTeleport : public GlyphTrap {
public:
    Ref<SceneObject> UseParticles;
    FIELDS(UseParticles)

    /// The possible destinations.
    std::vector<Ref<TrapTeleport>> TT;

    TrapTeleport() { damage = 15; }
    void OnStart() override;

protected:
    bool IsSetOffBy(const Creature& creature) const override;
    void Discharge(const std::vector<Ref<SceneObject>>& caught) override;
};

}  // namespace gm
