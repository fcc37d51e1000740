#pragma once

#include "game/mobs/boss_ai.h"

namespace gm {

class Sprite;
class TriggerEvent;

/// The paladin's thrown hammer: it flies at the hero, hurts what is near it, and comes back.
class PaladinHummer : public Component {
public:
    /// The part that spins, and the paladin.
    Ref<SceneObject> hummer, parent;
    c::Factions targetFaction = c::Factions::Human;
    /// The seconds before it turns back.
    float timeToActive = 0;
    FIELDS(hummer, parent, targetFaction, timeToActive)
    REQUIRED(hummer, parent)

    /// It follows the hero instead of flying to where the hero stood.
    bool follow = false;

    void OnEnabled() override;
    void FrameStep() override;
    void OnTriggerEntered(Collider& other) override;
    void SendDamage(SceneObject& struck, float damage) const;

private:
    Routine TimedDamage();

    Ref<Body> rigid;
    Ref<SceneObject> targetTransform;
    Vec2 targetPos{};
    float time = 0;
};

/// The boss of the flooded dungeon, and the only one that blocks. It waits until the hero enters its hall,
/// changes its form when it is badly hurt, and now and then turns all round it to stone.
class BossAI_Paladin : public BossAI {
public:
    // The arena

    Ref<UO_Door> doorEnter, doorExit;
    Ref<TriggerEvent> triggerEvent;

    void OnStart() override { Run(Open()); }
    void FrameStep() override;
    void PhysicsStep() override;
    /// Starts the fight.
    void InitBoss();

    // Hammer and shield

    /// The hammer in its hand, and the one that flies.
    Ref<SceneObject> HummerChild;
    Ref<PaladinHummer> HummerGo;
    /// The hammer is out.
    bool hummerSkill = false;
    bool block = false;

    void UseHummerSkill();
    /// The throw, and the catch.
    void HummerSkillEvent();
    void ShieldArch();

    // The second form

    bool secondPhase = false;
    Ref<Sprite> SecondHandLeft, SecondHandRight;
    Asset<Sound> SFX_Scream;
    std::vector<Asset<Sound>> SFX_Abyss;

    void SecondPhaseEvent();
    void Attack360Event();
    void PlaySFX_Scream();

    // The petrifying circle

    /// It is walking to `rockPosition`, and it stands there.
    bool rockPhaseStart = false, rockPhase = false;
    Vec2 rockPosition{};
    /// The pause after it, its length, and the interval of its ticks.
    float rockMainCD = 20, rockTime = 5, rockCD = 0.05f;
    /// Its first radius, and its present one.
    float rockRange = 2, range = 0;
    /// The earliest time for the next.
    float rockTimer = 0;
    Asset<Debuff> RockDebuff;
    /// Shows the circle, drawn with a radius of 1.
    Ref<SceneObject> RockParticles;
    /// Templates: a blow's debris, and the circle's end.
    Ref<SceneObject> Particles2, RockParticlesBack;
    std::vector<Asset<Sound>> SFX_StoneCrashes;

    void StartRockPhase();
    void RockEvent();
    /// A blow on the ground: 0 is at its feet, and higher ones are ahead of it and lighter.
    void InstParticles(int i);

    FIELDS(doorEnter, doorExit, triggerEvent, HummerChild, HummerGo, shieldCD, SecondHandLeft,
           SecondHandRight, SFX_Scream, SFX_Abyss, rockPosition, rockMainCD, rockTime, rockCD, rockRange,
           RockDebuff, RockParticles, Particles2, RockParticlesBack, SFX_StoneCrashes)
    REQUIRED(doorEnter, doorExit, triggerEvent, HummerChild, HummerGo, SecondHandLeft, SecondHandRight,
             RockDebuff, RockParticles)
    METHODS(InitBoss, HummerSkillEvent, SecondPhaseEvent, Attack360Event, PlaySFX_Scream, RockEvent,
            InstParticles)

protected:
    const char* WinsKey() const override { return "PaladinBoss"; }
    void OnDefeated() override;

private:
    Routine Open();
    void StartByDamage();
    Routine StartFight();
    void ShutDoors();
    Routine RaiseCamera();
    void ShowExtraArms(bool shown);

    /// True when a change of phase takes up its step.
    bool ChangePhase();
    void FightFromAfar(float distance, float angle);
    void FightUpClose(float distance, float angle);
    void Strike(float angle);
    void Approach(float distance);
    void SetShield(bool up);

    void WalkToRock();
    Routine Petrify();
    void PetrifyAround();
    void EndRockPhase();

    /// Game times before which it neither throws nor spins, and does not move its shield.
    float nextSkill = 0, blockNext = 0;
    /// It is set up, and waits for the hero.
    bool waiting_ = false;
};

}  // namespace gm
