/*
 * Picks one action per physics step for a boss that fights with blade and axes: a long attack,
 * walking up, stepping aside, a close attack, backing off or standing. Attacks here are just
 * animator triggers and timers, while the collider methods decide which weapon can hurt. `staing`
 * at 0 holds the body still, as it does from `OnStart` until `InitFinish`. Distances passed
 * between the methods are squared, and the game times in the `next...` fields keep the actions
 * apart.
 */
#include "game/mobs/boss_ai_m_butcher.h"

#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/mobs/mob.h"

namespace gm {
namespace {

using enum GlobalDirection;

// Squared distances from the target.
constexpr float kClose = 3, kLongFrom = 5, kKeepsAway = 7, kChargeFrom = 8, kLongUpTo = 24;

/// Below this percentage of its health it makes long attacks from close by too.
constexpr float kDesperateHealth = 35;
// A long attack sets two timers: close attacks return after 3.2 seconds, another long one only
// after 6.
constexpr float kShortAttackPause = 2, kLongAttackPause = 3.2f, kLongAttackCooldown = 6;
constexpr float kTurnAboutPause = 2, kSideStepTime = 4;
constexpr int kSideTries = 5;
constexpr float kLegTurnPerRate = 0.005f;

// The seconds in which the animator's floats follow.
constexpr float kSlowDamping = 0.15f, kQuickDamping = 0.1f;

// Closes a share of the remaining gap on each call. With a delta of 0.02 and 0.1 seconds of
// damping the share is a fifth, so a float going from 0 to 1 reads 0.2, then 0.36.
void Damp(Animator& animator, std::string_view name, float value, float seconds) {
    animator.SetFloat(name, Lerp(animator.GetFloat(name), value, Time::Delta() / seconds));
}

}  // namespace

REGISTER_COMPONENT(BossAI_M_Butcher, BossAI)

void BossAI_M_Butcher::OnStart() {
    TakeLevelFromDepth();
    mob->Init();
    anim->SetFloat("animSpeed", animSpeed);
    staing = 0;
    ChangeWeaponState(0);
    // Without this the first measured velocity would be the whole way from the origin, covered in
    // a single step.
    lastPosition_ = Position();
    Trigger("Opening");
    // A roaming boss counts as fighting at once, yet `staing` still holds it until `InitFinish`.
    // In its arena it waits for `InitFinish` on both counts, and only there does it challenge the
    // hero and start the music.
    FightStarted = isHero;
    if (isHero) return;
    ChallengeHero();
    StartBossMusic();
}

void BossAI_M_Butcher::InitFinish() {
    staing = 1;
    FightStarted = true;
    CheckOtherTargets();
}

void BossAI_M_Butcher::FrameStep() {
    UpdateStatsUI();
    BossAI::FrameStep();
}

void BossAI_M_Butcher::PhysicsStep() {
    if (!FightStarted) return;
    // The exchange hands back the old position while storing the new one, so this must run once
    // per step.
    velocity_ = (Position() - std::exchange(lastPosition_, Position())) / Time::kPhysicsStep;
    CheckOtherTargets();
    if (!_target || staing == 0) {
        rigid->velocity = {};
        SetWalkBlend(0);
        return RestLegs();
    }

    const float distance = SqrLength(ToTarget());
    const float angle = AngleBetween(ToTarget(), Front());
    if (WantsLongAttack(distance)) return AttackFirstPhase_Long(distance, angle);
    // At 2 units (4 squared) it closes in only if an attack is due, and otherwise backs off to
    // wait; at 3 units (9 squared) it comes closer either way.
    if (distance > kClose && (distance > kKeepsAway || IsPast(nextAttack))) {
        // After backing off it may not walk on until `nextBackMove`, and steps aside meanwhile. It
        // also does so when the target lies 50 degrees or more off, as `StepAside` turns the body
        // too.
        return angle < 50 && (!backMove || IsPast(nextBackMove)) ? Advance(distance) : StepAside(distance);
    }
    if (IsPast(nextAttack)) {
        SetWalkBlend(Length(velocity_));
        return AttackFirstPhase(distance, angle);
    }
    backMove || IsPast(nextBackMove) ? BackOff(distance) : SetWalkBlend(0);
}

// Attacks

bool BossAI_M_Butcher::WantsLongAttack(float distance) const {
    // Squared 5 to 24 is about 2.2 to 4.9 units. From 5 inwards the health decides instead.
    const bool inRange = distance > kLongFrom ? distance < kLongUpTo : mob->HP_persent() < kDesperateHealth;
    return inRange && IsPast(nextAttack) && IsPast(nextLongAttack);
}

void BossAI_M_Butcher::AttackFirstPhase(float distance, float angle) {
    // Disarms everything first, so that no collider left on by an earlier clip carries over into
    // the next attack.
    ChangeWeaponState(0);
    RestLegs();
    const float roll = Random::Value();
    // Turning sets no timer, so the attack stays due and is tried again on the next step.
    if (angle >= 35) return RotateToTarget(Right);
    // Within 3 squared this gives the axe 40%, the kick 0.6 · 0.35 = 21%, and the two blade clips
    // the remaining 39%, of which the short one takes 70%.
    if (roll >= 0.6f) {
        Trigger("axeAttack");
    } else if (distance < kClose && Chance(0.35f)) {
        Trigger("attackKick");
    } else {
        Trigger(Chance(0.3f) ? "blade180" : "blade180_short");
    }
    nextAttack = Time::Now() + kShortAttackPause;
}

void BossAI_M_Butcher::AttackFirstPhase_Long(float distance, float angle) {
    ChangeWeaponState(0);
    RestLegs();
    const float roll = Random::Value();
    if (angle >= 45) return RotateToTarget(Right);
    // Beyond 8 squared and facing within 35 degrees: 30% the run, 0.7 · 0.35 = 24.5% the knives,
    // and 45.5% lunge or spin. Nearer than that only the last two are left.
    if (distance > kChargeFrom && angle < 35 && roll < 0.3f) {
        Trigger("attackRun");
    } else if (distance > kChargeFrom && Chance(0.35f)) {
        Trigger("throwKnives");
    } else {
        Trigger(Chance(0.4f) ? "attackLunge" : "attack360");
    }
    nextAttack = Time::Now() + kLongAttackPause;
    nextLongAttack = Time::Now() + kLongAttackCooldown;
}

void BossAI_M_Butcher::ArchEvent_3() {
    const float health = mob->HP_persent();
    // Full health gives 1, anything lower but above 72 gives 3, above 30 gives 5, and 30 or less
    // gives 7.
    multiArch = health >= 100 ? 1 : health > 72 ? 3 : health > 30 ? 5 : 7;
    ArchEvent(1);
}

void BossAI_M_Butcher::ChangeWeaponState(int value) {
    // Both arrays must keep the same order, since `value` indexes them: 2 or -2 becomes index 1,
    // the two-handed axe. A number out of range, such as 4, disarms all like 0.
    const std::array edges{collBlade, collAxe1, collAxe2};
    const std::array shafts{collShaft_blade, collShaft_axe1, collShaft_axe2};
    if (value == 0 || value < -Count(edges) || value > Count(edges)) {
        for (const Ref<Collider>& edge : edges) edge->SetEnabled(false);
        for (const Ref<Collider>& shaft : shafts) shaft->SetEnabled(false);
        return;
    }
    const bool armed = value > 0;
    const int weapon = std::abs(value) - 1;
    // Arming one weapon turns on the shafts of all three but only its own edge; edges armed
    // earlier stay on until they are disarmed.
    for (const Ref<Collider>& shaft : shafts) {
        if (!secondPhase || shaft != collShaft_axe1) shaft->SetEnabled(armed);
    }
    edges[weapon]->SetEnabled(armed);
    // Matters for -2 in the second phase, when the loop above has passed over that shaft.
    if (!armed) shafts[weapon]->SetEnabled(false);
}

void BossAI_M_Butcher::ChangeState_CollBlade(bool active) {
    collBlade->SetEnabled(active);
}
void BossAI_M_Butcher::ChangeState_CollAxe_TwoHanded(bool active) {
    collAxe1->SetEnabled(active);
}
void BossAI_M_Butcher::ChangeState_CollAxe(bool active) {
    collAxe2->SetEnabled(active);
}

// Walking

void BossAI_M_Butcher::Advance(float distance) {
    SetPace(1);
    if (std::exchange(backMove, false)) nextBackMove = Time::Now() + kTurnAboutPause;
    SetWalkBlend(1);
    RotateToTarget(Right);
    MoveMain(_target->Position(), distance, false);
    RotateLegs(WalkingVelocity());
}

void BossAI_M_Butcher::StepAside(float distance) {
    SetPace(0.5f);
    if (IsPast(nextSideMove)) ChooseSide();
    // With no free side it stays in place and only turns to the target, until the next choice four
    // seconds on.
    if (sideMove != Down) {
        MoveMain(Position() + Towards(sideMove), distance, false);
        RotateLegs(WalkingVelocity());
    }
    SetWalkBlend(Length(velocity_));
    RotateToTarget(Right);
}

void BossAI_M_Butcher::ChooseSide() {
    nextSideMove = Time::Now() + kSideStepTime;
    // The draws are independent and may repeat a side. If just one side is open, all five miss it
    // once in 32 times, and the boss then stands as if both were blocked.
    for (int i = 0; i < kSideTries; ++i) {
        sideMove = Random::Value() > 0.5f ? Right : Left;
        if (Sees(Position() + Towards(sideMove) * 2)) return;
    }
    SetPace(1);
    sideMove = Down;
}

void BossAI_M_Butcher::BackOff(float distance) {
    SetPace(0.75f);
    if (!std::exchange(backMove, true)) nextBackMove = Time::Now() + kTurnAboutPause;
    SetWalkBlend(-1);
    RotateToTarget(Right);
    MoveMain(Position() - Front(), distance, false);
    RestLegs();
}

Vec2 BossAI_M_Butcher::WalkingVelocity() const {
    return _ai ? _ai->Velocity() : Vec2{};
}

Vec2 BossAI_M_Butcher::Towards(GlobalDirection side) const {
    return side == Right ? object->Up() : -object->Up();
}

void BossAI_M_Butcher::SetPace(float pace) {
    speed_mod = pace;
    Damp(*anim, "animSpeed_move", pace, kSlowDamping);
}

void BossAI_M_Butcher::SetWalkBlend(float blend) {
    // Callers pass exactly 1 or -1 for a deliberate walk, which blends in more slowly than a
    // measured speed or a stop.
    Damp(*anim, "MoveSpeed", blend, std::abs(blend) == 1 ? kSlowDamping : kQuickDamping);
}

void BossAI_M_Butcher::RotateLegs(Vec2 movementDirection) {
    // A zero vector has no angle, so the legs keep their last turn. Moving along +x has angle 0
    // and gives 90, which swings local -y onto +x.
    if (movementDirection == Vec2{}) return;
    // The legs lead with their local -y.
    legsRoot->SetRotation(LerpAngle(legsRoot->Rotation(), AngleOf(movementDirection) + 90,
                                    staing * speed_rotate * kLegTurnPerRate));
}

}  // namespace gm
