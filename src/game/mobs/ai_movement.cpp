// Idle walking, the approach to a goal, and teleporting.

#include <ranges>

#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "game/items/loot_rules.h"
#include "game/mobs/ai_controller.h"
#include "game/world/npc.h"

namespace gm {
namespace {

using namespace combat;
using enum AIController::BEHAVIORS;

// Squared distances.
constexpr float kStuck = 0.0005f;
constexpr float kAtWanderPoint = 0.1f;
constexpr float kAtHeel = 1.3f;
constexpr float kCoinAtHand = 2;
constexpr float kFacesGoalItself = 4;
constexpr float kSideStepRange = 5;
constexpr float kLagging = 5;
constexpr float kLooksAround = 45;
constexpr float kCoinNearLeader = 64;
// Measured from the follower, while the search measures from the leader. A coin is picked within 8
// units of the leader and given up at 10 from the follower.
constexpr float kCoinLost = 100;

constexpr int kCoinsSearched = 10;
constexpr float kWanderChance = 0.12f;
constexpr int kWanderTries = 3;
constexpr int kWanderReach = 4;
constexpr float kSideStepChance = 0.25f;

constexpr float kTeleportScatter = 1.3f;
constexpr float kTeleportCooldown = 3.5f;
constexpr float kTeleportRetry = 0.5f;

// From the controller's rates to the agent's degrees and units a second.
constexpr float kAgentTurnRate = 95;
constexpr float kAgentSpeed = 0.4f;

}  // namespace

void AIController::Face(Vec2 point) {
    if (_ai) _ai->mayTurn = false;
    Rotate(point - Position());
}

void AIController::Walk(float distance) {
    if (distance < kLooksAround) UpdateTarget();
    // The target found here is fought from the next step on; this one ends without a move.
    if (_target) return;
    if (followTarget) {
        if (!Has(ADDITIONAL_BEHAVIORS::GOLD_COLLECT) || !CollectCoins()) FollowLeader(distance);
    } else if (!Has(RETURN_HOME) || !ReturnHome()) {
        Wander();
        UpdateTarget();
    }
}

bool AIController::CollectCoins() {
    const bool hasCoin = secondTarget && secondTarget->IsActive();
    // For a coin the agent has to walk right up to it, not stop at the reach of its weapon.
    // Without one the usual stop is switched back on.
    if (_ai) _ai->stopWhenClose = !hasCoin;
    if (hasCoin) {
        const float distance = SqrDistanceTo(secondTarget);
        if (distance >= kCoinLost) {
            secondTarget = {};
        } else {
            if (distance >= kCoinAtHand) speed_mod = 1;
            MoveMain(secondTarget->Position(), distance, true);
        }
        // Also true in the step that gives a coin up, so following resumes in the next step at the
        // earliest.
        return true;
    }

    if (Time::Now() <= checkNext || GameManager::Instance->dropCoins.empty()) return false;
    // Picking a coin takes two calls. One searches and returns false, so the follower keeps up
    // with its leader; another, more than 0.1 seconds later, makes the find its goal if it is
    // still there.
    if (!foundCoin || !foundCoin->IsActive()) {
        SearchCoins();
        return false;
    }
    secondTarget = std::exchange(foundCoin, {});
    checkNext = Time::Now() + 0.25f;
    return true;
}

// Needs a `followTarget`, which Walk has checked. Only the first ten coins in the list are looked
// at, and the line of sight is tested last, for coins nearer than the best so far.
void AIController::SearchCoins() {
    secondTarget = foundCoin = {};
    float nearest = kCoinNearLeader;
    for (const Ref<SceneObject>& coin : GameManager::Instance->dropCoins | std::views::take(kCoinsSearched)) {
        if (!coin || !coin->IsActive()) continue;
        const float distance = SqrDistance(coin->Position(), followTarget->Position());
        if (distance >= nearest || !Sees(coin->Position())) continue;
        nearest = distance;
        foundCoin = coin;
    }
    checkNext = Time::Now() + 0.1f;
}

void AIController::FollowLeader(float distance) {
    const float behind = SqrDistanceTo(followTarget);
    if (behind <= kAtHeel) {
        rigid->velocity = {};
        UpdateAnimator();
        // Overrides UpdateAnimator, which may still report a walk because the agent keeps its last
        // destination.
        anim->SetBool("Move", false);
        return Rotate(followTarget->Position() - Position());
    }
    speed_mod = 1;
    // Beyond about 2.2 units it hurries to catch up; nearer, it walks a little slower so as not to
    // run into its leader.
    runSpeed = behind > kLagging ? 1.35f : 0.95f;
    MoveMain(followTarget->Position(), distance, true);
}

bool AIController::ReturnHome() {
    const float away = SqrDistance(Position(), startPosition);
    // Both sides are squared: a `startPosDistance` of 4 lets it stray up to 2 units before it
    // walks back.
    if (away >= startPosDistance) {
        MoveMain(startPosition, away, true);
        return true;
    }
    const Ref<NPC> npc = _creature.As<NPC>();
    const bool turned = std::abs(DeltaAngle(object->Rotation(), startRotation)) > 10;
    if (turned && !(npc && npc->atFight)) return false;
    object->SetRotation(LerpAngle(object->Rotation(), startRotation, speed_rotate));
    return true;
}

void AIController::Wander() {
    // A zero `targetPos` stands for no goal, so a new point is rolled for only after the last one
    // was reached or dropped. If all three tries hit something blocked or unseen, it stays put
    // until a later roll succeeds.
    if (Has(WALKABLE) && targetPos == Vec2{} && Random::Value() < kWanderChance) {
        for (int i = 0; i < kWanderTries && targetPos == Vec2{}; ++i) {
            const Cell offset{Random::Int(-kWanderReach, kWanderReach),
                              Random::Int(-kWanderReach, kWanderReach)};
            const Vec2 point = Position() + Vec2(offset);
            if (Sees(point) && Physics::OverlapPoint(point, NotMovementZone).empty()) targetPos = point;
        }
    }
    if (targetPos == Vec2{}) return;
    MoveTo(targetPos);
    Rotate(targetPos - Position());
    // An agent stops a weapon's reach short of the point.
    const bool arrived = _ai && Distance(Position(), targetPos) <= _ai->endReachedDistance;
    if (arrived || SqrDistance(Position(), targetPos) < kAtWanderPoint) targetPos = {};
}

void AIController::MoveMain(Vec2 goal, float distance, bool rotateMe) {
    if (!_creature) return;
    const bool ignoresWalls = Has(NO_BODY) || Has(TELEPORTER);
    if (ignoresWalls && distance > std::sqrt(_creature->attackDistance + 0.4f * _creature->attackRange)) {
        if (_ai) _ai->mayTurn = false;
        MoveTo(goal);
        if (rotateMe) Face(goal);
        return;
    }

    // Less than about 0.02 units since the last call means that it is stuck. If it is free to
    // move, not heavily slowed, and a container blocks the way, a melee mob strikes to clear it.
    // The physics query comes after the cheap tests, so it runs only for a mob that is stuck.
    if (SqrDistance(oldPos, Position()) < kStuck && !Has(NO_BODY) && speed_modSlowly > 0.5f && staing > 0 &&
        ObstacleDestroyed() && Has(COMBAT_MELEE)) {
        Attack(kWarriorHumanoidBlow);
    }
    if (_ai) {
        const bool facesGoalItself =
            !followTarget && !secondTarget && distance <= kFacesGoalItself && Sees(goal);
        // Has to be set before SideStep, which backs away only while the agent does not turn the
        // body. Within 2 units of a goal in sight the agent therefore stops turning, unless the
        // mob follows a leader or a coin.
        _ai->mayTurn = rotateMe && !runAttack && staing > 0 && !facesGoalItself;
    }
    MoveTo(SideStep(goal, distance));
    oldPos = Position();
}

Vec2 AIController::SideStep(Vec2 goal, float distance) {
    const float angle = AngleTo(goal);
    // Within about 2.2 units it gives ground if the goal is more than 40 degrees off its facing,
    // or else, while its attack cools down, in about one call out of four.
    const bool stepsBack = battleTactics && _ai && distance < kSideStepRange && !_ai->mayTurn &&
                           (angle > 40 || (nextAttack > Time::Now() && Random::Value() < kSideStepChance));
    // The slowing debuffs keep their factor in the same field.
    if (!_creature->BuffsContainsType(DebuffTypes::Slowly) &&
        !_creature->BuffsContainsType(DebuffTypes::Pertification) &&
        !_creature->BuffsContainsType(DebuffTypes::ZombieStenchDebuff)) {
        // The more directly it faces the goal, the slower it backs away: 70 degrees off gives 0.8
        // and 30 degrees 0.6, while above 85 it keeps full speed.
        if (!stepsBack || angle > 85) {
            speed_modSlowly = 1;
        } else if (angle > 65 && angle < 85) {
            speed_modSlowly = 0.8f;
        } else if (angle > 4 && angle < 65) {
            speed_modSlowly = 0.6f;
        }
    }
    // Mirrors the goal through its own position: standing at (0, 0) with the goal at (2, 1), it
    // heads for (-2, -1).
    return stepsBack ? Position() - (goal - Position()) : goal;
}

void AIController::MoveTo(Vec2 targetPosition) {
    if (Has(TELEPORTER) && Teleport(targetPosition)) return;
    if (!_ai || !_ai->Enabled()) return Move(Normalized(targetPosition - Position()) * speed_mod);
    _ai->turnSpeed = speed_rotate * kAgentTurnRate * staing;
    // The factors multiply, so a `staing` of 0 holds the mob in place even with a destination set.
    // With 1 for `staing` and `speed_modSlowly`, a `speed_move` of 5 at a running 1.65 gives 5 *
    // 1.65 * 0.4 = 3.3.
    _ai->maxSpeed = staing * speed_move * speed_mod * speed_modSlowly * kAgentSpeed;
    _ai->destination = targetPosition;
}

bool AIController::Teleport(Vec2 goal) {
    // The cooldown counts only while the goal is in sight; a goal out of sight is tried for at
    // once. False makes MoveTo walk instead.
    if (Time::Now() <= teleportCooldown && Sees(goal)) return false;
    const Vec2 point = goal + Scatter(kTeleportScatter);
    const bool clear = Sees(point);
    // A landing point out of sight costs only half a second, not the full 3.5, before the next try
    // at a visible goal.
    teleportCooldown = Time::Now() + (clear ? kTeleportCooldown : kTeleportRetry);
    if (!clear) return false;
    ShowEffect(rollParticles, Position(), 1);
    object->SetPosition(point);
    ShowEffect(rollParticles, point, 1);
    return true;
}

void AIController::UpdateAnimator() {
    anim->SetBool("Move",
                  _ai ? _ai->destination && !_ai->ReachedDestination() : SqrLength(Direction()) >= 0.001f);
}

bool AIController::ObstacleDestroyed() const {
    // True means that a container still stands there: one that is not hidden and lies within 0.15
    // of a point just ahead.
    return Physics::AnyOverlap(Shape::Circle(Position() + object->Front() / 2, 0.15f),
                               targets & Container::Layers(), [](const Collider& found) {
                                   const Ref<Container> container = found.Get<Container>();
                                   return container && !container->hide;
                               });
}

}  // namespace gm
