// What a monster does against the target that it sees. Chances are per physics step, each a roll by name
// that tests can script.

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/world/npc.h"

namespace gm {
namespace {

using namespace combat;
using enum AIController::BEHAVIORS;

// Squared distances.
constexpr float kNearestJump = 2;
// Being a square, 2.7 stands for about 1.64 units; a new range has to be squared before it goes
// here.
constexpr float kFireRange = 2.7f;
constexpr float kFuseRange = 3;
constexpr float kLooksForNearerTarget = 9;
constexpr float kFarthestJump = 10;
constexpr float kCastRange = 15;
/// Times `attackDistance`.
constexpr float kShotRange = 18;
constexpr float kShieldRange = 1.8f;

// On average one cast in 100 rolls, and a roll is made only when range and cooldown allow it.
constexpr float kCastChance = 0.01f;
constexpr float kChargeChance = 0.05f;
constexpr float kJumpChance = 0.1f;
constexpr float kTripleShotChance = 0.65f;
constexpr float kVolleyChance = 0.35f;
constexpr float kStrongAttackChance = 0.2f;
constexpr float kFireChance = 0.03f;
constexpr float kSummonChance = 0.05f;
constexpr float kRaiseShieldChance = 0.1f;
constexpr float kLowerShieldChance = 0.05f;
constexpr float kThrustChance = 0.5f;

constexpr int kMostSummons = 3;
constexpr float kLeastHealthForFire = 5;
constexpr float kSparedHealth = 5;

}  // namespace

// Runs one step of the fight, from giving up the target to striking it. `_target` must be set on
// entry, and `distance` is squared. The order is a ranking: a charge or triple shot ends the step,
// and CanAct is asked again after steps that may have started an action. The once-per-update flag
// is cleared only at the very end, so an early return leaves it set.
void AIController::AI(float distance) {
    if (!oncePerUpdateAI) return;
    if (!followTarget) distance = SqrDistanceTo(_target);
    if (Has(NOT_PLAYER_KILLER) && SpareHero()) return;
    if (!EnemyOn(*this, *_target)) _target = {};
    // Both sides are squares: a `pursuitDistance` of 8 gives up the target beyond 64.
    if (distance > pursuitDistance * pursuitDistance) {
        _target = {};
        return anim->SetBool("Move", false);
    }
    if (distance > kLooksForNearerTarget) UpdateTarget();
    if (!CanAct() || escapeFromFloor) return;

    // Ranked monsters vary their blows and shots.
    const Mob* mob = _creature->AsMob();
    // The variant is added to the number of a base attack, so the numbers that follow such a base
    // must be attacks of the same sort. Ordinary monsters use the base itself.
    const int variant = mob && mob->mobPriority != Mob::MobPriority::normal ? Random::Int(0, 4) : 0;
    // Comes before aiming, so a spell does not need the monster to face its target.
    TryCast(distance);
    const float angle = AngleTo(_target->Position());
    if (!TakeAim(angle) || TryCharge(angle, distance)) return;
    TryJump(angle, distance);
    if (Shoots()) {
        // Halving the square lets a monster that cannot move shoot about 1.41 times as far. The
        // value stays halved for the checks further down.
        if (speed_move == 0) distance /= 2;
        if (TryShot(variant, distance)) return;
    }
    // TryShot also returns false after loosing an ordinary shot, so its result does not tell
    // whether the monster is still free.
    if (!CanAct()) return;
    if (Has(CONTINUS_FIRE_COROUTINE) && IsSkillReady()) UseContinusAttack(angle, distance);
    if (CanAct()) TryAreaFire(distance);
    if (!CanAct()) return;
    TrySummon();
    HandleShield(distance);
    TryMelee(variant, distance);
    // Needs less than half health and a target within about 1.73 units; the cue is not repeated
    // while `tryExpl` is set.
    if (Has(EXPLOSION_ON_HALF_HP) && distance < kFuseRange && _creature->HP < _creature->HP_max() / 2) {
        if (!anim->GetBool("tryExpl")) GiveCue(Cue::fuse);
    }
    oncePerUpdateAI = false;
}

// Ends the fight before the hero dies. With `notPlayerKiller_HP` at 20 and a maximum of 100, the
// monster stops once the hero has less than 25 health: the 20% plus the 5 spared. It then joins
// the human faction and drops its target. A target that is not a Character is never spared.
bool AIController::SpareHero() {
    const Ref<Character> hero = _target->Get<Character>();
    if (!hero || notPlayerKiller_HP * 0.01 * hero->HP_max() <= hero->HP - kSparedHealth) return false;
    _creature->faction = c::Factions::Human;
    if (const Ref<NPC> npc = _creature.As<NPC>()) npc->atFight = false;
    _target = {};
    anim->SetBool("stun", false);
    return true;
}

void AIController::TryCast(float distance) {
    if (distance >= kCastRange || !(Has(USE_MAGIC_BUFF) || Has(USE_MAGIC_DEBUFF))) return;
    // `spawnNext` is shared with TryJump and TrySummon, so a leap or a summon delays the next
    // spell too.
    if (Time::Now() <= spawnNext || !Random::Chance("cast", kCastChance)) return;
    GiveCue(Cue::spell);
    spawnNext = Time::Now() + spawnTimeOffset;
}

// Pure shooters must be within 5 degrees, others within 30. Outside that, or during the attack
// cooldown, the monster turns to the target, and the step goes on only if it attacks in any
// direction or stands still within 20 degrees. A standing shooter at 12 degrees goes on, a moving
// one does not.
bool AIController::TakeAim(float angle) {
    const float tolerance = Has(COMBAT_DISTANCE) && !Has(COMBAT_MELEE) ? 5 : 30;
    if (angle <= tolerance && Time::Now() >= nextAttack) return true;
    Face(_target->Position());
    return Has(ATTACK_ANY_DIRECTION) || (angle <= 20 && speed_move == 0);
}

bool AIController::TryCharge(float angle, float distance) {
    // `RA_distance` is compared with a squared distance, so it has to be a square as well.
    if (!Has(RUN_ATTACK) || angle >= 10 || distance <= RA_distance) return false;
    if (!IsSkillReady() || !Random::Chance("charge", kChargeChance)) return false;
    RunAttack();
    return true;
}

void AIController::TryJump(float angle, float distance) {
    if (!Has(COMBAT_4LEG_JUMP) || angle >= 20 || distance <= kNearestJump || distance >= kFarthestJump)
        return;
    if (!IsSkillReady() || !Random::Chance("jump", kJumpChance)) return;
    // The second look goes to a point two units past the target, so the monster does not leap at
    // one with a wall close behind it.
    if (!Sees(_target->Position()) || !Sees(_target->Position() + object->Front() * 2)) return;
    GiveCue(Cue::leap);
    spawnNext = Time::Now() + spawnTimeOffset;
}

bool AIController::Shoots() const {
    // The arrow count limits only COMBAT_DISTANCE; the other three flags allow shooting without
    // arrows.
    return !continusAttack && ((Has(COMBAT_DISTANCE) && arrowsLimit > 0) || Has(MULTIARCH_HUNTER) ||
                               Has(MULTIARCH) || Has(STRENGTH_DISTANCE));
}

// Returns true only for the triple shot, which ends the step. The other shots return false, and AI
// finds out through CanAct whether it may go on.
bool AIController::TryShot(int variant, float distance) {
    // The limit is not squared itself: an `attackDistance` of 2 gives 36, which is 6 units.
    if (distance > _creature->attackDistance * kShotRange || !Sees(_target->Position())) {
        targetPos = {};
        return false;
    }
    // A monster that also fights hand to hand holds its shots when the target is close.
    if ((Has(COMBAT_MELEE) && distance <= _creature->attackRange * 2) || staing <= 0) return false;

    if (Has(MULTIARCH) && Random::Chance("tripleShot", kTripleShotChance) && IsSkillReady()) {
        GiveCue(Cue::tripleShot);
        RestSkills(1);
        // Or the plain shot of the next step would replace this one before it is loosed.
        nextAttack = Time::Now() + _creature->attackCD;
        return true;
    }
    // The controller refuses a shot before its cooldown: a skill shot must not spend the skill for nothing.
    if (Time::Now() <= nextAttack) return false;
    multiArch = 1;
    if (Has(MULTIARCH_HUNTER) && IsSkillReady()) {
        // A failed roll means no shot at all in this step. The ordinary shot below is reached only
        // while the skill rests.
        if (!Random::Chance("volley", kVolleyChance)) return false;
        Attack(kHunterVolley);
        RestSkills(1);
    } else if (Has(STRENGTH_DISTANCE) && Random::Chance("strongShot", kStrongAttackChance) &&
               IsSkillReady()) {
        Attack(kArcherStrongShot + variant);
        RestSkills(1);
    } else {
        Attack(kArcherShot + variant);
        // Only ordinary shots use up arrows; volleys, triple and strong shots are free.
        if (Has(COMBAT_DISTANCE_LIMIT)) --arrowsLimit;
    }
    return false;
}

void AIController::TryAreaFire(float distance) {
    // A fire that still burns blocks a second one.
    if (!Has(FIRE_ON_DISTANCE) || distance > kFireRange || fireEffect) return;
    if (!Random::Chance("areaFire", kFireChance) || !IsSkillReady() || _creature->HP < kLeastHealthForFire)
        return;
    StartAreaFire();
}

void AIController::UpdateSpawnedList() {
    std::erase_if(spawnList, [](const Ref<SceneObject>& summon) { return !summon || !summon->IsActive(); });
}

void AIController::TrySummon() {
    if (!Has(SPAWN_AT_FIGHT)) return;
    // Summons that are gone or inactive are cleared first, or they would take up places among the
    // three allowed.
    UpdateSpawnedList();
    if (!Random::Chance("summon", kSummonChance) || Count(spawnList) >= kMostSummons ||
        Time::Now() <= spawnNext)
        return;
    const Ref<Mob> summon = CreateOffspring();
    if (!summon) return;
    // Level and flag are set before Init, so that they are in place when it runs.
    summon->lvl = _creature->lvl / 2;
    summon->uncheckInGM = true;
    summon->Init();
    ShowEffect(_creature->bloodParticle, summon->Position(), 1);
    spawnList.push_back(summon->object);
    GameManager::Instance->mobsGoAlt.push_back(summon->object);
    spawnNext = Time::Now() + spawnTimeOffset;
}

void AIController::HandleShield(float distance) {
    // Closer than this the shield is left to TryMelee, which can lower it but does not raise it.
    if (!Has(USE_SHIELD) || distance <= _creature->attackDistance * kShieldRange) return;
    if (anim->GetBool("Block")) {
        if (Time::Now() > shieldDownNext) LowerShield();
    } else if (Time::Now() > shieldCD && Random::Chance("raiseShield", kRaiseShieldChance)) {
        Block(true);
        // A raised shield stays up for 2.8 to 4.5 seconds, and after LowerShield the next one has
        // to wait 3 to 6.
        shieldDownNext = Time::Now() + Random::Float(2.8f, 4.5f);
    }
}

void AIController::LowerShield() {
    Block(false);
    shieldCD = Time::Now() + Random::Float(3, 6);
}

void AIController::TryMelee(int variant, float distance) {
    if (!IsMelee() && !Has(STRENGTH_ATTACK) && !Has(USE_SHIELD)) return;
    const Ref<CircleCollider> body = _creature->coll ? _creature->coll : Get<CircleCollider>();
    // A radius of 0.5, an `attackDistance` of 1 and an `attackRange` of 1 give a reach of 2.1, so
    // the squared distance may be up to 4.41.
    const float reach = body->Radius() + _creature->attackDistance + _creature->attackRange * 0.6f;
    if (distance > reach * reach) return;

    // Every fighter at reach rolls for it, with a shield or without.
    if (Random::Chance("lowerShield", kLowerShieldChance) ||
        (Time::Now() > shieldDownNext && anim->GetBool("Block"))) {
        LowerShield();
    }
    // At most one blow is struck per step, the strongest first. A pikeman whose thrust roll fails
    // still strikes an ordinary blow if it has COMBAT_MELEE.
    if (Has(STRENGTH_ATTACK) && Random::Chance("strongBlow", kStrongAttackChance) && IsSkillReady()) {
        Attack(kWarriorHeavyBlow + variant);
        RestSkills(1);
    } else if (Has(COMBAT_PIKEMAN) && Random::Chance("thrust", kThrustChance)) {
        Attack(kHunterThrust);
    } else if (Has(COMBAT_MELEE)) {
        Attack(kWarriorHumanoidBlow + variant);
    }
}

}  // namespace gm
