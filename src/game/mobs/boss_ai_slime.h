#pragma once

#include "game/mobs/boss_ai.h"

namespace gm {

/// The boss of the catacombs: it bites and hops away, spits volleys, and changes its mood as it weakens.
class BossAI_Slime : public BossAI {
public:
    enum class BOSS_SLIME_PHASES { BEGIN, AGGRESSIVE, POISONED };

    BOSS_SLIME_PHASES BossPhase = BOSS_SLIME_PHASES::BEGIN;
    float archCD = 3;
    /// Per physics step, for each change that is due.
    float changePhaseChance = 0.05f;
    /// The shares of its health below which the moods may begin, and how long they last on average.
    float hpAggressive = 0.7f, hpPoisoned = 0.55f;
    float timeAggressive = 8, timePoisoned = 10;
    /// What a hit splits off it while it is poisoned.
    Ref<AIController> slimeMob;
    int maxSpawns = 4;
    float spawnCD = 1.5f;
    FIELDS(archCD, changePhaseChance, hpAggressive, hpPoisoned, timeAggressive, timePoisoned, slimeMob,
           maxSpawns, spawnCD)
    REQUIRED(slimeMob)

    /// The split-offs, dead ones included.
    std::vector<Ref<AIController>> spawned;

    void OnStart() override { Run(Open()); }
    void FrameStep() override;
    void PhysicsStep() override;
    void OnDamage() override;
    /// Forgets the split-offs that were destroyed.
    void UpdateList();

protected:
    const char* WinsKey() const override { return "SlimeBoss"; }
    void OnDefeated() override;

private:
    Routine Open();
    /// True when the mood changed.
    bool ChangeMood();
    void Enter(BOSS_SLIME_PHASES phase);
    void LeavePuddle();
    void Assault();
    void Spit();
    void Hop();
    Vec2 FindHopSpot() const;

    /// When the two moods may end.
    float nextAgr = 0, nextPois = 0;
    /// Where it hops between attacks; zero for nowhere.
    Vec2 targetPosition{};
};

}  // namespace gm
