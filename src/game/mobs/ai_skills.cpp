// The spell, the area fire, the charge and the beam.

#include <ranges>

#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/line.h"
#include "game/combat/hit_rules.h"
#include "game/items/container.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/ui/camera_controller.h"
#include "game/ui/rumble.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;
using enum AIController::BEHAVIORS;

constexpr float kSpellRadius = 6;

// Serves both as the wait between pulses and as the step of the fire's clock, so the two must stay
// equal. With useSkillCD at 3 the loop runs for elapsed 0 to 2.5, which makes six pulses.
constexpr float kFirePulse = 0.5f;
/// What a pulse costs the burning monster, and the health at which it stops.
constexpr float kFirePrice = 0.5f;
constexpr float kFireLastHealth = 4;
constexpr float kFireDamageShare = 0.125f;

constexpr float kChargeSpeed = 7;
constexpr float kChargeAnimSpeed = 1.3f;
constexpr float kChargeContainerDamage = 5;

// A share of the monster's damage for each pulse: 24 damage gives 2. What friends take is a fixed
// amount instead and does not grow with the monster.
constexpr float kBeamDamageShare = 1 / 12.f;
constexpr float kBeamDamageToFriends = 0.1f;
constexpr float kBeamLastPulse = 0.3f;

void Rumble(Haptic haptic, float seconds, float strength) {
    Rumble(haptic);
    if (CameraController::Instance) CameraController::Instance->Shake(seconds, strength, false);
}

// A victim that already carries the debuff is left alone, so the repeated pulses of the beam do
// not stack it. Petrification and poison have entry points of their own, and other debuffs go in
// as plain effects.
void Afflict(Creature& victim, const Asset<Debuff>& debuff) {
    if (victim.BuffsContains(debuff, true)) return;
    switch (debuff->debuffType) {
        case DebuffTypes::Pertification: return victim.AddPetrification(debuff);
        case DebuffTypes::Poison: return victim.AddPoison(debuff);
        default: return victim.AddEffect(debuff, true);
    }
}

}  // namespace

// The local peer shows the cue at once, without waiting for the network, and the others get it by
// CueRPC.
void AIController::GiveCue(Cue cue) {
    ShowCue(cue);
    Network::Call(*this, Peers::others, "CueRPC", cue);
}

// Goes to ShowCue and not to GiveCue, or each receiver would send the cue out again. A cue from a
// peer that does not own this monster is dropped.
void AIController::CueRPC(Cue cue) {
    if (Network::SenderOwns(*this)) ShowCue(cue);
}

void AIController::ShowCue(Cue cue) {
    switch (cue) {
        case Cue::spell: return anim->SetTrigger("WizHeal");
        case Cue::leap: return anim->SetTrigger("4leg_jump");
        case Cue::tripleShot:
            multiArch = 3;
            PlayBowSFX();
            return anim->SetTrigger("ArchStr");
        case Cue::fuse: return anim->SetBool("tryExpl", true);
        case Cue::fireOn:
        case Cue::fireOff: return SetShown(childParticleFire, cue == Cue::fireOn);
        case Cue::beamOn:
        case Cue::beamOff: return SetShown(CA_effectGO, cue == Cue::beamOn);
    }
}

// Runs from the casting clip on each peer that plays it, but only the controlling one picks and
// hands out the effect.
void AIController::MagicEvent() {
    if (!controlled) return;
    const bool blesses = Has(USE_MAGIC_BUFF) && !MagicBuffsList.empty() &&
                         (Random::Value() < 0.5f || MagicDebuffsList.empty());
    if (!blesses && (!Has(USE_MAGIC_DEBUFF) || MagicDebuffsList.empty())) return;
    // Drawn once before the loop, so everyone that a cast reaches gets the same effect.
    const Asset<IEffect> effect = blesses ? Asset<IEffect>(Random::OneOf(MagicBuffsList))
                                          : Asset<IEffect>(Random::OneOf(MagicDebuffsList));
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), kSpellRadius, targets)) {
        const Ref<Creature> creature = found->Get<Creature>();
        // Comparing the two booleans picks the side: a blessing needs the same faction (true ==
        // true), a curse a different one (false == false).
        if (creature && (creature->faction == _creature->faction) == blesses && Sees(found->Position())) {
            creature->AddEffect(effect, true);
        }
    }
}

// Area fire

void AIController::StartAreaFire() {
    RestSkills(3);
    Run(AreaFireCoroutine());
}

// Burns in pulses until the time is up or health runs low, paying for each pulse before it hurts
// anyone. A monster at 5 health pays down to 4.5 and burns, then pays down to 4 and stops without
// a second burn.
Routine AIController::AreaFireCoroutine() {
    GiveCue(Cue::fireOn);
    animSpeed = 0;
    speed_mod = 0.1f;
    fireEffect = true;
    for (float elapsed = 0; elapsed < useSkillCD; elapsed += kFirePulse) {
        rigid->velocity = {};
        _creature->SetHP_cur(_creature->HP - kFirePrice);
        if (_creature->HP <= kFireLastHealth) break;
        BurnAround();
        AWAIT(Seconds(kFirePulse));
    }
    // The break above ends up here as well, so speed, flag and effect are put back whichever way
    // the loop ends.
    StopAreaFireCoroutine();
}

void AIController::BurnAround() {
    SFXController::PlaySFX(_creature->FireCoroutineSound, Position());
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), explorateRange)) {
        if (BreakFragile(*found, 0.25f, true)) continue;
        const Ref<Creature> victim = explorateAll ? found->Get<Creature>() : EnemyOn(*this, *found);
        // Even with explorateAll set, the monster itself and demons are spared.
        if (!victim || victim == _creature || Mob::IsOfClass(*victim, Mob::MobClassess::demon)) continue;
        victim->SetDamage(
            {.dmg = _creature->Damage() * kFireDamageShare, .notPlayerDamage = true, .source = this});
    }
}

void AIController::StopAreaFireCoroutine() {
    speed_mod = 1;
    fireEffect = false;
    animSpeed = defaultAnimSpeed;
    GiveCue(Cue::fireOff);
}

// Charge

void AIController::RunAttack() {
    if (_ai) _ai->mayMove = _ai->mayTurn = false;
    // Set from the wind-up on, so contacts already count as charge hits before the run begins. A
    // static contact in that time clears it, and RunAttackCoroutine sets it again.
    runAttack = true;
    GiveCue(Cue::spell);
    RestSkills(Random::Float(0.8f, 1.2f));
}

void AIController::RunAttackEvent() {
    if (!controlled) return;
    // Ends a charge that is still under way, so that two loops never drive the same body.
    RA.Stop();
    RA = Run(RunAttackCoroutine());
}

Routine AIController::RunAttackCoroutine() {
    if (_ai) _ai->mayMove = _ai->mayTurn = false;
    runAttack = run = true;
    speed_mod = kChargeSpeed;
    // Each exchange stores the old value and sets the new one in a single step. EndCharge reads
    // both stored values back.
    defaultAnimSpeed = std::exchange(animSpeed, kChargeAnimSpeed);
    rotateSpeedOld = std::exchange(speed_rotate, 0.f);
    RA_timer = Time::Now() + RA_maxTime;

    bool atWall = false;
    for (Vec2 last{};;) {
        // A static body that it ran into has ended the charge, and the next pursuit sets the speeds again.
        if (!runAttack) co_return;
        atWall = Physics::Raycast(Position(), object->Front(), 1, obstaclesLayer).has_value();
        // Three ways to end: a wall within one unit ahead, the time limit, or a body that has not
        // moved since the last physics step and so is stuck.
        if (atWall || Time::Now() > RA_timer || Position() == last) break;
        speed_rotate = rotateSpeedOld;
        UpdateAnimator();
        last = Position();
        AWAIT(NextPhysicsStep());
    }
    EndCharge();
    RestSkills(Random::Float(0.8f, 1.2f));
    // The state is restored before this test, so all three endings share it. Only a wall seen by
    // the ray brings the sound, the shake and the stun on the charger itself.
    if (!atWall) co_return;
    SFXController::PlaySFX(RA_OnWallSFX, Position());
    Rumble(Haptic::success, 0.25f, 0.4f);
    if (RA_stanOnWallRun) _creature->AddEffect(RA_stanOnWallRun, true);
}

void AIController::EndCharge() {
    runAttack = run = false;
    speed_mod = 1;
    animSpeed = defaultAnimSpeed;
    speed_rotate = rotateSpeedOld;
}

// Enemies and containers are hit without stopping the charge. What has no Body among its parents
// counts as static, like a wall, and stops it.
void AIController::OnContactBegan(Collider& other) {
    Controller::OnContactBegan(other);
    if (!runAttack) return;
    const Ref<Body> body = other.object->GetInParents<Body>();
    if (const Ref<Creature> enemy = EnemyOn(*this, *other.object)) {
        Rumble(Haptic::light, 0.15f, 0.12f);
        enemy->SetDamage({.dmg = RA_collisionDamage, .critical = RA_collisionCrit, .notPlayerDamage = true});
        if (RA_stanOnWallRun) enemy->AddEffect(RA_stanOnWallRun, true);
    } else if (const Ref<Container> container = other.Get<Container>()) {
        Rumble(Haptic::light, 0.15f, 0.12f);
        container->SetDamage(kChargeContainerDamage, true, false);
    } else if (!body || body->type == BodyType::Static) {
        Rumble(Haptic::medium, 0.15f, 0.2f);
        runAttack = false;
    }
}

// Beam

void AIController::UseContinusAttack(float angle, float distance) {
    // Works as a switch: a call during the beam ends it. Stopping the routine keeps it from
    // reaching its own clean-up, so that is called here. A new beam needs a target nearly ahead
    // and within twice its length.
    if (continusAttack) {
        CA.Stop();
        EndContinusAttack();
    } else if (angle < 10 && distance < CA_distance * 2) {
        CA = Run(ContinusAttackCoroutine());
    }
}

Routine AIController::ContinusAttackCoroutine() {
    Log::Info("Start use contuinus attack");
    continusAttack = true;
    GiveCue(Cue::beamOn);
    RestSkills(Random::Float(0.5f, 1.4f));
    // Starts as true without an effect object, which keeps the loop from reading the position of a
    // null CA_effectGO.
    bool endShown = !CA_effectGO;
    while (Time::Now() < curUseSkillTime && _target) {
        speed_mod = 0.25f;
        speed_rotate = 0.75f;
        if (!anim->GetBool("stun")) staing = 0.22f;
        Face(_target->Position());
        BeamPulse();
        // Looked at once a pulse. With pulses 0.1 seconds apart and 0.75 seconds left at the
        // first, it holds at 0.25, and endShown prevents a repeat at 0.15.
        if (!endShown && curUseSkillTime - Time::Now() < kBeamLastPulse) {
            ShowEffect(CA_effectGO_End, CA_effectGO->Position() + CA_effectGO->Front(), 5,
                       CA_effectGO->Rotation());
            endShown = true;
        }
        AWAIT(Seconds(CA_timeOffset));
    }
    EndContinusAttack();
}

void AIController::BeamPulse() {
    std::vector<Ref<SceneObject>> struck;
    // With a range the beam strikes a circle around its far end, and without one whatever lies
    // along the ray.
    if (CA_range != 0) {
        struck = ObjectsInCircle(Position() + object->Front() * CA_distance, CA_range, targets);
    } else {
        for (const RayHit& hit : Physics::RaycastAll(Position(), object->Front(), CA_distance, targets))
            struck.push_back(hit.collider->object);
    }
    for (const Ref<SceneObject>& found : struck | std::views::reverse) {
        if (found == object || !Sees(found->Position())) continue;
        // A beam that deals no damage breaks nothing either, and only hands out debuffs.
        if (CA_setDamage && BreakFragile(*found, 1, true)) continue;
        const Ref<Creature> victim = found->Get<Creature>();
        if (!victim) continue;
        if (CA_setDamage) {
            const bool isFriend = victim->faction == _creature->faction;
            victim->SetDamage(
                {.dmg = isFriend ? kBeamDamageToFriends : _creature->Damage() * kBeamDamageShare,
                 .source = this});
        }
        // Drawn anew for each victim, unlike the spell's single draw.
        if (!CA_Debuffs.empty()) Afflict(*victim, Random::OneOf(CA_Debuffs));
    }
}

// Shortens the line to the first obstacle. It depends on the effect being shown, which the cues
// switch on every peer that gets them, so the line needs no message of its own.
void AIController::DrawBeam() {
    if (!LR || !IsShown(CA_effectGO)) return;
    const auto wall = Physics::Raycast(Position(), object->Front(), CA_distance, obstaclesLayer);
    LR->inWorld = true;
    LR->points = {CA_effectGO->Position(), wall ? wall->point : Position() + object->Front() * CA_distance};
}

void AIController::EndContinusAttack() {
    // A stun lets go by itself.
    if (!anim->GetBool("stun")) staing = 1;
    speed_mod = 1;
    continusAttack = false;
    // The beam does not store this rate itself, so rotateSpeedOld must hold the normal one before
    // a beam starts.
    speed_rotate = rotateSpeedOld;
    GiveCue(Cue::beamOff);
    // Gives between 1.5 and 3.
    RestSkills(2.5f * Random::Float(0.6f, 1.2f));
    Log::Info("Stop use contuinus attack");
}

}  // namespace gm
