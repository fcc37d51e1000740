#pragma once

#include "game/mobs/boss_ai.h"

namespace gm {

/// A walking boss with a blade and two axes, whose clips switch the weapons' colliders. It rules an arena
/// of its own, and also roams the floors.
class BossAI_M_Butcher : public BossAI {
public:
    /// Leaves the two-handed axe's shaft as it is.
    bool secondPhase = false;
    /// Backing away from its target.
    bool backMove = false;
    /// Game times: backing off and walking on may not follow each other sooner, and the next long attack and
    /// side-step choice.
    float nextBackMove = 0, nextLongAttack = 10, nextSideMove = 0;
    /// Right is along its local +y and Left against it; Down is no side step.
    GlobalDirection sideMove = GlobalDirection::Down;
    /// The shafts and the edges of the blade, the two-handed axe and the one-handed axe.
    Ref<Collider> collShaft_blade, collShaft_axe1, collShaft_axe2;
    Ref<Collider> collBlade, collAxe1, collAxe2;
    /// Turns with its steps, apart from the body.
    Ref<SceneObject> legsRoot;
    FIELDS(secondPhase, collShaft_blade, collShaft_axe1, collShaft_axe2, collBlade, collAxe1, collAxe2,
           legsRoot)
    REQUIRED(collShaft_blade, collShaft_axe1, collShaft_axe2, collBlade, collAxe1, collAxe2, legsRoot)
    METHODS(ChangeWeaponState, ChangeState_CollBlade, ChangeState_CollAxe_TwoHanded, ChangeState_CollAxe,
            ArchEvent_3)

    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    /// The opening is over.
    void InitFinish();

    /// 1 to 3 arm the blade, the two-handed axe or the axe; their negatives disarm it, and 0 disarms all.
    void ChangeWeaponState(int value);
    void ChangeState_CollBlade(bool active);
    void ChangeState_CollAxe_TwoHanded(bool active);
    void ChangeState_CollAxe(bool active);
    /// The volley of knives.
    void ArchEvent_3();

    // `distance` is the squared one to the target, and `angle` how far the target lies off its facing.
    // Each rolls first, and only then looks whether it must turn instead.
    void AttackFirstPhase(float distance, float angle);
    void AttackFirstPhase_Long(float distance, float angle);

private:
    bool WantsLongAttack(float distance) const;
    void Advance(float distance);
    void StepAside(float distance);
    void ChooseSide();
    void BackOff(float distance);

    Vec2 Towards(GlobalDirection side) const;
    Vec2 WalkingVelocity() const;
    void SetPace(float pace);
    void SetWalkBlend(float blend);
    void RotateLegs(Vec2 movementDirection);
    void RestLegs() { legsRoot->SetLocalRotation(0); }

    /// The body's own, measured: the path agent moves it without giving it a velocity.
    Vec2 velocity_{}, lastPosition_{};
};

}  // namespace gm
