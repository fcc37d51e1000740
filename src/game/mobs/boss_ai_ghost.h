#pragma once

#include "game/mobs/boss_ai.h"

namespace gm {

/// Where an orb of the ghost's ring stands from the boss, and how far behind it. The orb's picture faces the
/// camera whatever its turns about x and y: turned edge-on it would vanish while it still strikes.
struct OrbPlace {
    Vec2 offset;
    float depth;
};

/// The boss of the prison: it drifts at its target, and on a timer shoots, explodes or raises a ring of orbs.
class BossAI_Ghost : public BossAI {
public:
    /// Carries the orbs and follows the boss; it turns by a clip of its own.
    Ref<SceneObject> circleParent;
    Ref<ArrowController> circleOrb;
    float circleOrbsTimeActive = 8;
    /// The mean pause after a ring or an explosion; a fifth of it follows a volley.
    float circleOrbsTimeNext = 15;
    FIELDS(circleParent, circleOrb, circleOrbsTimeActive, circleOrbsTimeNext)
    REQUIRED(circleParent, circleOrb)
    METHODS(InstanceExpl, ExplEffect, UseSkill)

    /// The game time after which the next skill is chosen.
    float circleOrbsTime = 0;

    void OnStart() override { Run(Open()); }
    void FrameStep() override;
    void PhysicsStep() override;

    /// Shows the explosion.
    void InstanceExpl();
    /// Applies it.
    void ExplEffect();
    void UseSkill();
    void SkillCircleOrbs();

protected:
    const char* WinsKey() const override { return "GhostBoss"; }
    void OnDefeated() override;

private:
    Routine Open();
    void LogWhatItFound() const;
    void ChooseSkill();
    int VolleySize() const;
    void RestAfterSkill();
    void PlaceOrb(const OrbPlace& place);
    void ArmOrbs();
};

}  // namespace gm
