// Set-up, the choice of target, and the tick.

#include "game/mobs/ai_controller.h"

#include <ranges>

#include "engine/animation/animator.h"
#include "engine/audio/sound.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/line.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/generation/generation.h"
#include "game/generation/world_grid.h"
#include "game/mobs/mob.h"
#include "game/mobs/range_trigger.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;
using enum AIController::BEHAVIORS;

// Squared distances from the target, or without one from the nearest hero.
constexpr float kTooClose = 5;
// About 2.65 units. Beyond it a pursuer may run, and a ranged mob goes on closing in.
constexpr float kClose = 7;
constexpr float kAwake = 45;
constexpr float kFar = 49;
// One above `kFar`, so a mob without a target or any hero to measure from counts as far away and
// idle.
constexpr float kNoHero = 50;
// 15 units. A follower that far behind is brought back even in the middle of a fight.
constexpr float kLeftBehind = 225;
constexpr float kAtStairs = 0.5f;

constexpr float kSearchRadius = 8;
constexpr float kSightSwitchInterval = 0.25f;
constexpr float kFleeingHealth = 0.25f;
constexpr float kDodgeLength = 1.5f;

// Values of `speed_mod`.
constexpr float kDodgingSpeed = 0.55f;
constexpr float kCalmSpeed = 0.65f;
constexpr float kRunningSpeed = 1.65f;
constexpr float kFleeingSpeed = 2;
/// A recalled shield strikes with a stun factor of 0, at which a flinch would never end.
constexpr float kSlowestFlinch = 0.35f;

constexpr float kRunningAnimSpeed = 1.2f;
constexpr float kLeastStaminaToRun = 3;
constexpr float kRunningPrice = 0.25f;

constexpr float kResistantPoisonMeter = 250;
constexpr float kResistantStoneMeter = 150;

bool IsPresent(const Ref<SceneObject>& object) {
    return object && object->IsActive();
}

/// Takes a copy of the list, since a tick may change it.
template <class Tick>
void TickSummons(std::vector<Ref<SceneObject>> summons, Tick tick) {
    for (const Ref<SceneObject>& summon : summons) {
        if (IsPresent(summon)) tick(*summon->Get<AIController>());
    }
}

}  // namespace

REGISTER_COMPONENT(AIController, Controller)
REGISTER_COMPONENT(AI_Pet, AIController)

// Set-up

void AIController::OnEnabled() {
    Controller::OnEnabled();
    trigger = object->GetInChildren<RangeTrigger>(Search::All);
    SetUpAgent();
    if (const Ref<SceneObject> hubObject = Scene::FindByTag("GameController"))
        WG = hubObject->Get<WorldGrid>();
    defaultAnimSpeed = animSpeed;
    rotateSpeedOld = speed_rotate;
    // Idle rolls for a spell of wandering far from the heroes only once this time has passed, so
    // the first comes `RA_maxTime` seconds after set-up at the earliest.
    RA_timer = Time::Now() + RA_maxTime;
    startPosition = Position();
    startRotation = object->Rotation();
    if (CA_effectGO) LR = CA_effectGO->Get<Line>();
    SetShown(CA_effectGO, false);

    const Ref<GameManager> hub = GameManager::Instance;
    // A mob that is enabled a second time must not be entered in the hub's list again.
    if (autoAddToGM && hub && !Contains(hub->mobsAI, Ref<AIController>(this))) {
        hub->AddMob(this, false);
        hub->mobsAI.emplace_back(this);
    }
    // Without `battleTactics`, SideStep leaves the goal as it is and the mob does not back away.
    // The class is tested first, so the priority is read only from a creature that is a mob.
    if (Mob::IsOfClass(*_creature, Mob::MobClassess::undead) &&
        _creature->AsMob()->mobPriority == Mob::MobPriority::normal) {
        battleTactics = false;
    }
    if (Has(ADDITIONAL_BEHAVIORS::GOLD_COLLECT)) object->SetTag("ItemsColllect");
    if (Has(ADDITIONAL_BEHAVIORS::POIS_RESIST)) {
        _creature->PoisonMax = kResistantPoisonMeter;
        _creature->PertificationMax = kResistantStoneMeter;
    }
}

void AIController::SetUpAgent() {
    _ai = Get<PathAgent>();
    if (!_ai) return;
    if (const Ref<CircleCollider> body = Get<CircleCollider>()) {
        _ai->radius = body->Radius();
        // The agent stops where the weapon reaches, not on top of the goal. A radius of 0.4 with
        // an attack distance of 1 gives 0.4 * 1.5 + 1 = 1.6, and braking then starts at 1.6 * 1.6
        // = 2.56. The line for braking reads this value, so it has to follow.
        _ai->endReachedDistance = body->Radius() * 1.5f + _creature->attackDistance;
    }
    _ai->slowdownDistance = _ai->endReachedDistance * 1.6f;
    if (speed_move == 0) _ai->mayTurn = false;
}

// A skill whose routine is cut off cannot end itself, so those still running are ended here. With
// `runAttack` left on, FixedUpdateTick would push the mob forward in every step and get no
// further.
void AIController::OnRoutinesStopped() {
    Controller::OnRoutinesStopped();
    if (fireEffect) StopAreaFireCoroutine();
    if (runAttack) EndCharge();
    if (continusAttack) EndContinusAttack();
}

void AIController::AddBehavior(BEHAVIORS flag) {
    if (!Has(flag)) behaviorsList.push_back(flag);
}

void AIController::InitPetAfterLoad() {
    if (const Ref<GameManager> hub = GameManager::Instance) WG = hub->WG;
}

// Targets

bool AIController::HasTarget() {
    // An empty reference fails the test as well, so after this call `_target` is either empty or
    // active.
    if (!IsPresent(_target)) _target = {};
    return static_cast<bool>(_target);
}

void AIController::UpdateTarget() {
    // With nothing in the ring the present target is kept: the call neither picks one nor drops
    // one.
    if (!trigger || !trigger->IsRunning() || trigger->targetsList.empty()) return;
    trigger->UpdateListIfLost();
    // The search starts at the squared radius, 25 for the default `agrRange` of 5, and shrinks to
    // each nearer enemy. Whatever lies at or beyond it is passed over.
    float nearest = agrRange * agrRange;
    // A ring holds most of a crowd, and most of it is of the mob's own side.
    const c::Factions own = _creature->faction;
    for (const Ref<Creature>& entry : trigger->targetsList | std::views::reverse) {
        const Creature& seen = *entry;
        if (seen.faction == own || !seen.lockAsTarget) continue;
        const float distance = SqrDistanceTo(seen.object);
        if (distance >= nearest) continue;
        nearest = distance;
        _target = seen.object;
    }
    if (!_target) return;

    // These tests also fall on a target kept from an earlier step when the loop found nobody in
    // range. Only the one candidate is tested; if it is hidden, the mob is left without a target
    // until a later call.
    const Ref<Controller> prey = _target->Get<Controller>();
    if ((prey && prey->stealth) || !EnemyOn(*this, *_target) || !Sees(_target->Position())) {
        _target = {};
        return;
    }
    targetPos = {};
    // The first target lifts the calm pace just once. `firstTarget` then stays set: Idle stops
    // slowing the mob down, and a mob with `ESCAPE_APPROACHING` takes flight.
    if (!std::exchange(firstTarget, true)) speed_mod = 1;
}

// Rebuilds the ring's list from a physics query instead of waiting for something to enter it, then
// picks a target at once. The enemies found are called with false, so the alarm spreads by one
// round; two mobs that see each other would otherwise call one another without end.
void AIController::OverlapTargets(bool callToFind) {
    if (!trigger || !trigger->IsRunning()) return;
    trigger->targetsList.clear();
    for (const Ref<SceneObject>& found :
         ObjectsInCircle(Position() + object->Front(), kSearchRadius, targets)) {
        const Ref<Creature> enemy = EnemyOn(*this, *found);
        if (!enemy || !enemy->lockAsTarget || !enemy->alive) continue;
        trigger->targetsList.push_back(enemy);
        const Ref<AIController> other = callToFind ? found->Get<AIController>() : nullptr;
        if (other) other->OverlapTargets(false);
    }
    // What was found may have gone since the physics last looked.
    trigger->UpdateList();
    UpdateTarget();
}

// The tick

void AIController::UpdateTick() {
    if (!controlled) return;
    TickSummons(spawnList, [](AIController& summon) {
        summon._creature->UpdateTick();
        summon.UpdateTick();
    });
}

void AIController::FixedUpdateTick() {
    if (_ai) {
        // A charge moves the body by itself further down, so the agent has to hold still
        // meanwhile.
        _ai->mayMove = canMove && !runAttack;
        if (!canMove) {
            anim->SetBool("Move", false);
            // Without this the mob would set off for its old goal as soon as it could move again.
            _ai->destination.reset();
        }
    }
    // Stands before the `controlled` test, so the beam is also drawn where this mob does not
    // decide for itself.
    DrawBeam();
    if (!controlled || !trigger || !GameManager::Instance) return;
    // A charge runs blind. Flight, targets, attacks and the tick of its summons are all left out
    // while it lasts.
    if (runAttack) return Move(object->Front() * speed_mod);
    oncePerUpdateAI = true;

    if (!escapeFromFloor && WantsToFlee()) {
        Log::Info("Try to escape...");
        speed_mod = kFleeingSpeed;
        escapeFromFloor = true;
    }
    if (escapeFromFloor) return EscapeFromFloor();

    float distance = kNoHero;
    if (_target) {
        distance = SqrDistanceTo(_target);
    } else if (const Ref<Character> hero = GameManager::Instance->Player_Nearest(Position())) {
        distance = SqrDistanceTo(hero->object);
    }
    if (!KeepInTouch(distance)) return;
    // KeepInTouch may have moved the follower to its leader and changed its target, so the
    // distance measured above may no longer hold.
    if (followTarget && HasTarget()) distance = SqrDistanceTo(_target);
    anim->speed =
        anim->StateName() == "GetDamage" ? std::max(_creature->stunningMod, kSlowestFlinch) : animSpeed;

    if (!HasTarget()) {
        Idle(distance);
    } else if (speed_move <= 0 && distance > pursuitDistance * pursuitDistance) {
        // A rooted mob cannot give chase, so it lets go: with the default `pursuitDistance` of 10,
        // beyond a squared distance of 100. A mob that can walk has no such limit here.
        _target = {};
        return;
    } else {
        Fight(distance);
    }
    // Summons move only through their summoner, so they stand still in each step that returned
    // earlier, as in flight or far from everybody.
    TickSummons(spawnList, [](AIController& summon) { summon.FixedUpdateTick(); });
    UpdateAnimator();
}

// With a maximum of 80, `ESCAPE_HEALTH` sets in below 20 HP; exactly 20 is not enough. The tick
// latches the answer in `escapeFromFloor`, so healing afterwards does not end the flight.
bool AIController::WantsToFlee() const {
    return (firstTarget && Has(ESCAPE_APPROACHING)) ||
           (Has(ESCAPE_HEALTH) && _creature->HP < kFleeingHealth * _creature->HP_max());
}

void AIController::EscapeFromFloor() {
    if (!stairs && Generation::Instance) stairs = Generation::Instance->stairsOnThisFloor;
    if (!stairs) stairs = Scene::FindByTag("Stairs");
    if (!stairs || object->IsDoomed()) return;

    const float distance = SqrDistanceTo(stairs);
    // Reaching the stairs, to within about 0.7 units, counts as a death. OnDeath ends a charm and
    // sets off the death effects while the object still exists; then the hub checks the floor, and
    // the object goes last.
    if (distance < kAtStairs) {
        OnDeath();
        GameManager::Instance->CheckMobsOnFloor(object);
        return Network::Destroy(object);
    }
    // It would otherwise stop at the reach of its weapon.
    if (_ai) _ai->stopWhenClose = false;
    MoveMain(stairs->Position(), distance, true);
    UpdateAnimator();
}

bool AIController::KeepInTouch(float distance) {
    // Asks for an enabled ring on purpose. A far, idle mob has its ring switched off; with the
    // ring off it no longer counts as idle, acts for a while and gets the ring back. So it
    // alternates between resting and looking, with more than a quarter of a second between two
    // switches.
    const bool farAndIdle = distance > kFar && !HasTarget() && trigger->Enabled();
    if (followTarget && (farAndIdle || distance > kLeftBehind)) {
        if (GameManager::Instance->petsCanTeleport) object->SetPosition(followTarget->Position());
        UpdateTarget();
    } else {
        SwitchSight(!farAndIdle);
    }
    return !farAndIdle;
}

void AIController::SwitchSight(bool on) {
    if (trigger->Enabled() == on || Time::Now() - triggerSwitchTimer <= kSightSwitchInterval) return;
    trigger->SetEnabled(on);
    triggerSwitchTimer = Time::Now();
}

void AIController::Fight(float distance) {
    if (speed_move > 0) {
        // A ranged mob comes closer only while the target is far or out of sight.
        // `STRENGTH_ATTACK` makes it close in at any distance, as a melee fighter does.
        const bool closesIn =
            IsMelee() || distance > kClose || Has(STRENGTH_ATTACK) || !Sees(_target->Position());
        closesIn ? Pursue(distance) : KeepDistance(distance);
    }
    if (_target && Sees(_target->Position())) AI(distance);
}

void AIController::Pursue(float distance) {
    // The area fire and the beam hold their own pace.
    if (!fireEffect && !continusAttack) {
        // Running needs a distance above 7, stamina above 3 and the charge cooldown to be over. It
        // is paid for in every step, so a long chase falls back to a walk. A mob with `RUN_ATTACK`
        // does not run here.
        run = distance > kClose && _creature->ST > kLeastStaminaToRun && Time::Now() > RA_mainCD &&
              !Has(RUN_ATTACK);
        animSpeed = run ? kRunningAnimSpeed : 1;
        speed_mod = run ? kRunningSpeed : 1;
        if (run) Pay(*_creature, kRunningPrice);
    }
    MoveMain(_target->Position(), distance, true);
}

void AIController::KeepDistance(float distance) {
    // It dodges only while its next attack is cooling down. Once that is ready it stands, turns to
    // the target and leaves the rest to the choice of attack.
    if (nextAttack > Time::Now()) {
        speed_mod = kDodgingSpeed;
        const Vec2 left = object->Up();
        if (distance < kTooClose) {
            MoveTo(Position() - object->Front() * kDodgeLength);
        } else if (Sees(Position() + left * kDodgeLength)) {
            // The `false` keeps the agent from turning into the side step, so the mob goes on
            // facing its target.
            MoveMain(Position() + left * kDodgeLength, distance, false);
        } else if (Sees(Position() - left * 2)) {
            MoveMain(Position() - left * kDodgeLength, distance, false);
        }
    }
    if (AngleTo(_target->Position()) > 15) Face(_target->Position());
}

void AIController::Idle(float distance) {
    if (speed_move <= 0) return UpdateTarget();
    // Until its first target a mob outside the `Human` faction strolls. A pace already at 0.5 or
    // below is left alone and not raised to 0.65.
    if (!firstTarget && speed_mod > 0.5f && _creature->faction != c::Factions::Human) speed_mod = kCalmSpeed;

    const float now = Time::Now();
    if (distance < kAwake || (walkAnyway && now < RA_timer)) return Walk(distance);
    walkAnyway = now > RA_timer && Random::Value() < 1;
    // Sets how long the outcome holds: 5 to 10 seconds of walking, or 1.5 to 3 of standing. Until
    // then a resting mob stays where it is, unless somebody comes within a squared 45.
    if (now > RA_timer) RA_timer = now + (walkAnyway ? Random::Float(5, 10) : Random::Float(1.5f, 3));
}

}  // namespace gm
