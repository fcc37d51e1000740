/*
 * Moves, turns, aims and knocks back a creature on orders from outside. Move turns a direction
 * into the body's velocity through the blocking factor, the percent bonus and the running ramp,
 * while Rotate and RotateToTarget write only the rotation. SetTarget picks the nearest enemy in
 * sight and, for the object tagged Player, keeps the marked target in step. A push clears the
 * shared `canMove`, which holds off moving and turning until the push ends or OnRoutinesStopped
 * restores it. OnEnabled must take the links before Move runs, since Move uses the body and the
 * creature unchecked.
 */
#include "game/combat/controller.h"

#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/picture.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/player/player_controller.h"
#include "game/player/touch_controls.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;

/// Applied once to the template's `speed_move`.
constexpr float kSpeedScale = 0.725f;
constexpr float kVelocityPerSpeed = 20 * Time::kPhysicsStep;
constexpr float kTurnPerRate = 0.05f;
constexpr float kTopRunSpeed = 1.35f;
constexpr float kSearchRadiusScale = 1.3f;
/// No target lies at this squared distance or beyond.
constexpr float kFarthestTarget = 99;
constexpr float kPushTime = 0.12f;
constexpr float kBackwardPushSpeed = 5;

// Speed bonuses, in percent.
constexpr float kBlockingMonsterBonus = -0.7f;
constexpr float kBattleStateBonus = 15;

struct Gait {
    /// Of `runSpeed`, per second.
    float acceleration;
    float animSpeed;
    float stepTime;
};
constexpr Gait kWalking{-1.4f, 1, 0.45f};
constexpr Gait kRunning{0.4f, 1.32f, 0.2f};

// The factor for a blocking hero's direction. The default rises from 0.5 with `warSpec3` at 0 to
// 1.5 at 30, and Move caps the length only afterwards.
float BlockingSpeed(const Controller& blocker) {
    switch (blocker.warriorSkill_Special) {
        case WarriorSkillsSpecial::spec1_block: return 0.2f;
        case WarriorSkillsSpecial::spec2_getPain: return 0.1f;
        default: return blocker.warSpec3 / 30 + 0.5f;
    }
}

/// With `log`, each step of the sum goes to the log, for tuning.
/// The stats page shows walking speed by a formula of its own (`MovePercent`), without the armour's
/// artifact, `art_moveSpeed` or the run: the game gives both, so neither is worked out from the other.
float SpeedBonus(Character& hero, bool log) {
    const auto note = [log](std::string_view step, float value) {
        if (log) Log::Info("mod [{}]: {}", step, value);
    };
    float bonus = 0;
    note("def", bonus);
    if (hero.Body) {
        bonus = hero.Body->Speed;
        note("body", bonus);
        // The artifact scales the armour's share alone, so it must come before the other bonuses
        // are added: a Speed of -10 with 50 here leaves -5.
        if (hero.art_armorSpeedAnti >= 1) bonus *= 1 - hero.art_armorSpeedAnti / 100.f;
        note("after SpeedAnti", bonus);
    }
    if (hero.art_moveSpeed >= 1) bonus += hero.art_moveSpeed;
    note("after moveSpeed", bonus);
    // The battle state is asked for only when one of the two effects is present; without a
    // GameManager the hero counts as out of battle.
    if (hero.eff_speedOutOfBattle || hero.eff_speedInBattle) {
        const bool inBattle = GameManager::Instance && GameManager::Instance->InBattle(hero);
        if (inBattle ? hero.eff_speedInBattle : hero.eff_speedOutOfBattle) bonus += kBattleStateBonus;
    }
    note("after In/OutBattle", bonus);
    bonus += (hero.IsAgileClass() ? 0.7f : 0.5f) * hero.Att_Agility();
    note("after Agility", bonus);
    return bonus;
}

void RampRun(PlayerController& player, bool moving) {
    player.run = moving && player.RP && player.RP->panelPress;
    if (player.run && player.stealth) player.AlphaOff();
    const Gait& gait = player.run ? kRunning : kWalking;
    player.runSpeed = Clamp(player.runSpeed + gait.acceleration * Time::kPhysicsStep, 1, kTopRunSpeed);
    player.animSpeed = gait.animSpeed;
    player.stepTime = gait.stepTime;
    if (player.anim) player.anim->SetFloat("speed", gait.animSpeed);
}

// Ignores an empty reference and a creature that is no monster, so callers pass `playerTarget`
// unchecked.
void MarkAsTarget(Ref<Creature> creature, bool selected, bool heroHasTorch) {
    if (creature && creature->AsMob()) creature->AsMob()->UpdateTargetProperties(selected, heroHasTorch);
}

}  // namespace

void Controller::OnCreated() {
    const Ref<GameManager> hub = GameManager::Instance;
    // Without a GameManager nothing is controlled; outside a room every creature is, and in a room
    // only one whose NetworkView belongs to this peer.
    controlled = hub && (!hub->isConnected || (Get<NetworkView>() && Network::IsMine(*this)));
    if (AsPlayer() && controlled) {
        // The flag is static and shared by all controllers, so only a hero driven by this peer
        // sets it.
        networkArrowSpawn = hub->isConnected;
        SetUpLoadout();
    }
    // The default of 8 becomes 5.8; a second pass would shrink it again.
    speed_move *= kSpeedScale;
}

void Controller::OnEnabled() {
    rigid = Get<Body>();
    anim = Get<Animator>();
    _creature = Get<Creature>();
    myTransform = object;
    if (!anim) return;
    anim->SetFloat("speed", animSpeed);
    anim->SetFloat("speedAttack", 1);
}

void Controller::OnDestroyed() {
    for (const auto* companions : {&SpawnedMobs, &Pets}) {
        for (const Ref<SceneObject>& companion : *companions) {
            if (companion) companion->Destroy();
        }
    }
}

void Controller::OnRoutinesStopped() {
    // A stopped routine never reaches its own last lines, so its flag tells what is still to be
    // undone. Without the flag, a `canMove` cleared for some other reason would be set again here.
    if (std::exchange(pushed_, false)) canMove = true;
    if (std::exchange(volleying_, false)) staing = 1;
    EndDash();
    ReleaseHeldSkills();
}

void Controller::OnSceneUnloading() {
    // The buttons, the dash's victim and the thrown shield all stay behind with the floor.
    if (!AsPlayer()) return;
    ReleaseHeldSkills();
    EndDash();
    ShieldThrowGet();
}

Ref<Character> Controller::Hero() const {
    return _creature ? _creature->AsHero() : nullptr;
}
Ref<PlayerController> Controller::AsPlayer() {
    return dynamic_cast<PlayerController*>(this);
}
Ref<AIController> Controller::AsAI() {
    return dynamic_cast<AIController*>(this);
}

// Movement and turning

Vec2 Controller::Direction() const {
    return rigid ? rigid->velocity : Vec2{};
}

void Controller::Move(Vec2 direction) {
    // The velocity is left untouched here, or a push under way would be overwritten.
    if (!canMove) {
        if (anim) anim->SetBool("Move", false);
        return;
    }
    canRotate = true;
    float bonus = 0;
    const Mob* mob = _creature->AsMob();
    if (!anim || !anim->GetBool("Block")) {
        if (anim && (!mob || !mob->IsBoss())) anim->SetFloat("speed", animSpeed);
    } else if (mob) {
        bonus = kBlockingMonsterBonus;
    } else {
        direction *= BlockingSpeed(*this);
        canRotate = warriorSkill_Special != WarriorSkillsSpecial::spec2_getPain;
    }
    direction = ClampLength(direction, 1);
    if (const Ref<Character> hero = Hero()) {
        bonus = SpeedBonus(*hero, debugController);
        if (const Ref<PlayerController> player = AsPlayer()) RampRun(*player, direction != Vec2{});
    }

    // The bonus is in percent: 5.8 with a bonus of 10 gives 6.38.
    const float base = speed_move + bonus * speed_move / 100;
    const float speed = staing * base * speed_mod * speed_modSlowly * runSpeed;
    if (debugController) {
        Log::Info("mod [VALUE]: {}", bonus);
        Log::Info("mod [RESULT]: {}", base);
        Log::Info("mod [RESULT SPEED]: {}", speed);
    }
    const Vec2 velocity = direction * (speed * kVelocityPerSpeed);
    rigid->velocity = velocity;

    if (velocity != Vec2{} && Time::Now() > stepNext && !_creature->StepsSound.empty()) {
        SFXController::PlaySFX(_creature->StepsSound, Position());
        stepNext = Time::Now() + stepTime;
    }
    if (anim) anim->SetBool("Move", SqrLength(velocity) >= 0.001f);
}

void Controller::Rotate(Vec2 direction, bool) {
    if (direction == Vec2{} || !canRotate || !canMove || Time::Scale() == 0) return;
    const Ref<PathAgent> agent = AsAI() ? Get<PathAgent>() : nullptr;
    // An agent that may turn the body is left to do so, or both would write the rotation.
    if (agent && agent->mayTurn) return;
    // At `staing` 1 and `speed_rotate` 10 the share is 0.5, so each call covers half of the angle
    // left: 90 degrees, then 45, then 22.5.
    const float share = staing * speed_rotate * kTurnPerRate;
    if (share != 0) object->SetRotation(LerpAngle(object->Rotation(), AngleOf(direction), share));
}

// Targeting

bool Controller::ObstacleToTarget(Vec2 point, bool checkOnlyView) const {
    const LayerMask layers = checkOnlyView ? obstaclesLayer | destrObstaclesLayer : obstaclesLayer;
    return static_cast<bool>(
        Physics::Raycast(Position(), point - Position(), Distance(Position(), point), layers));
}

void Controller::SetTarget(Vec2 offset) {
    const Vec2 centre = Position() + offset;
    float nearest = kFarthestTarget;
    target = {};
    for (const Ref<SceneObject>& found :
         ObjectsInCircle(centre, attackRotateRange * kSearchRadiusScale, targets)) {
        const Ref<Creature> enemy = EnemyOn(*this, *found);
        // Distance is measured from the shifted centre, but sight from the creature itself.
        const float distance = SqrDistance(centre, found->Position());
        if (enemy && enemy->lockAsTarget && distance < nearest && Sees(found->Position())) {
            nearest = distance;
            target = found;
        }
    }
    // The old target loses its mark before `playerTarget` is replaced, or it would stay marked.
    MarkAsTarget(playerTarget, false, false);
    if (object->Tag() == "Player") {
        playerTarget = target ? target->Get<Creature>() : nullptr;
        MarkAsTarget(playerTarget, true, _creature->torch);
    }
    if (const Ref<PlayerController> player = AsPlayer()) player->lockTarget = static_cast<bool>(playerTarget);
}

void Controller::UpdTarget(Vec2 offset) {
    const Ref<PlayerController> player = AsPlayer();
    if (!playerTarget || !player || !player->lockTarget) return SetTarget(offset);
    MarkAsTarget(playerTarget, false, false);
    player->lockTarget = false;
    playerTarget = {};
}

void Controller::RotateToTarget(bool rotate) {
    if (Time::Scale() == 0 || !canMove) return;
    // With `autoTarget` the search runs even when `rotate` is false, so the target is renewed
    // without a turn.
    if (AsPlayer() && GameManager::Instance && GameManager::Instance->autoTarget) SetTarget();
    if (rotate && target) object->SetRotation(AngleOf(target->Position() - Position()));
}

// Knock-back

void Controller::PushMe(float str) {
    if (rigid && rigid->IsDynamic()) Network::Call(*this, Peers::all, "PushMeRPC", str);
}

void Controller::PushMeRPC(float str) {
    // Two pushes at once would both write the velocity, and the first to end would free `canMove`
    // too early.
    push_.Stop();
    push_ = Run(Push({}, str));
}

void Controller::PushMeFromPoint(Vec2 point, float str) {
    if (!rigid || !rigid->IsDynamic() || !object->IsActive()) return;
    if (_creature->HP <= 0 || IsBossController(this)) return;
    Network::Call(*this, Peers::all, "PushMeFromPointRPC", point, str);
}

void Controller::PushMeFromPointRPC(Vec2 point, float str) {
    push_.Stop();
    push_ = Run(Push(point, str));
}

Routine Controller::Push(std::optional<Vec2> point, float str) {
    canMove = false;
    pushed_ = true;
    for (float elapsed = 0; elapsed < kPushTime && rigid;) {
        // The push from a point grows with the distance and is worked out anew each frame: 2 units
        // away, a `str` of 3 gives a speed of 6, and at the point itself 0.
        rigid->velocity = point ? (Position() - *point) * str : object->Front() * -kBackwardPushSpeed;
        elapsed += Time::Delta();
        AWAIT(NextFrame());
    }
    // A path agent moves the body without ever writing its velocity, so the push would go on.
    if (rigid && Get<PathAgent>()) rigid->velocity = {};
    pushed_ = false;
    canMove = true;
}

REGISTER_COMPONENT(Controller, Component)

}  // namespace gm
