#pragma once

#include "game/mobs/boss_ai.h"

namespace gm {

/// A boss that claws, shoots, raises spikes and calls pumpkins, and whose front is its local -y. In its arena
/// it changes into `BossType` once it is hurt; one that roams the floors starts so.
class BossAI_M_PumpkinHead : public BossAI {
public:
    enum class Phases { _Def, Killer, Hunter, Wizard };

    Phases phase = Phases::_Def;
    Phases BossType = Phases::Killer;
    /// Logs why it stops and when it walks.
    bool showDebug = false;

    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void StartFight() { FightStarted = true; }
    void RotateToTarget() { BossAI::RotateToTarget(GlobalDirection::Down); }
    void SFX_Scream();
    void SFX_Store();

    // Hands. Of the colliders only the first must be there.

    Ref<Collider> rightHandCollider, leftHandCollider, rightHandCollider_Box, leftHandCollider_Box;
    /// The two looks of the left hand.
    Ref<SceneObject> leftKillerHand, leftDefHand;

    void EnableRightHand() { Arm({rightHandCollider, leftHandCollider}, true); }
    void DisableRightHand() { Arm({rightHandCollider, leftHandCollider}, false); }
    void EnableRightHand_Box() { Arm({rightHandCollider_Box}, true); }
    void DisableRightHand_Box() { Arm({rightHandCollider_Box}, false); }
    void EnableRightHand_Box_L() { Arm({leftHandCollider_Box}, true); }
    void DisableRightHand_Box_L() { Arm({leftHandCollider_Box}, false); }
    void EnableLeftKillerHand_Go();
    void DisableLeftKillerHand_Go();

    // Shots

    /// Bolts leave the second along its local +x.
    Ref<SceneObject> crossbowOnBack, crossbowInHand;

    void ArchEvent();
    void ArchEvent_Pumpkin();
    void DisableBackCrossbowHunter_Go();

    // Minions and spikes

    Ref<AIController> pumpkinTemplate;
    /// The points of the arena round which minions appear.
    std::vector<Vec2> pumpksPositions = std::vector<Vec2>(4);
    std::vector<Ref<AIController>> pumpkins;
    std::vector<Ref<SceneObject>> Spikes;
    /// Warns of a spike.
    Ref<SceneObject> particleLoop;

    void SpawnPumpkins();
    void GenerateSpikes() { Run(RaiseSpikes()); }
    void InstantiateSpike(Vec2 position) { Run(RaiseSpike(position)); }

    FIELDS(BossType, showDebug, rightHandCollider, leftHandCollider, rightHandCollider_Box,
           leftHandCollider_Box, leftKillerHand, leftDefHand, crossbowOnBack, crossbowInHand, pumpkinTemplate,
           pumpksPositions, Spikes, particleLoop)
    REQUIRED(rightHandCollider, leftKillerHand, leftDefHand, crossbowInHand, pumpkinTemplate)
    METHODS(StartFight, SFX_Scream, SFX_Store, EnableRightHand, DisableRightHand, EnableRightHand_Box,
            DisableRightHand_Box, EnableRightHand_Box_L, DisableRightHand_Box_L, EnableLeftKillerHand_Go,
            DisableLeftKillerHand_Go, ArchEvent, ArchEvent_Pumpkin, DisableBackCrossbowHunter_Go,
            SpawnPumpkins, GenerateSpikes)

protected:
    Vec2 Front() const override { return -object->Up(); }

private:
    // `distance` is the squared one to the target, and `angle` how far the target lies off its front.
    void Act(float distance, float angle, bool blocked);
    void ForEachPumpkin(const std::function<void(const Ref<AIController>&)>& tick);
    void ChangePhase();
    /// True when it calls minions or spikes.
    bool TryCall();
    void FightAhead(float distance, float angle);
    void FightFlank(float distance);
    void StrikeUpClose();
    void StrikeFromAfar();
    /// Stands still for an attack, after which it rests for that many of its cooldowns.
    void Commit(const std::string& attack, float cooldowns);
    void Rest(float cooldowns);

    bool TryHunterAttack(float distance, float angle);
    void Shoot(float angle);
    void Disengage();
    void Stalk(float distance);
    void Circle(float distance);
    void Step(Vec2 way, float pace);
    bool IsClear(Vec2 way) const { return Sees(Position() + way); }

    static void Arm(std::initializer_list<Ref<Collider>> hands, bool armed);
    void Fire(Ref<SceneObject> projectile, Vec2 from, Vec2 direction, c::Factions side, float power);
    void SpawnPumpkin(Vec2 place);
    Routine RaiseSpikes();
    Routine RaiseSpike(Vec2 position);
    void Trace(std::string_view line) const;

    bool hunterBackMove = false;
    /// The game times before which the hunter neither turns about nor leaps back again.
    float hunterNextChangeDirection = 0, dushNext = 0;
};

}  // namespace gm
