/*
 * Controls a boss that fights in phases and drives the minions it has called. Each physics step
 * ticks the minions, finds and faces the target, and then changes phase, makes a call or picks an
 * attack by view, angle and squared distance. Most attacks go through `Commit`, which sets
 * `staing` to 0 and so halts the later steps until it is raised again. Shots, spikes, minions and
 * the hands' colliders are left to the methods registered for the clips. `nextAttack`, `nextSpawn`
 * and `dushNext` space the actions out.
 */
#include "game/mobs/boss_ai_m_pumpkin_head.h"

#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/ui/sfx_controller.h"
#include "game/world/traps.h"

namespace gm {
namespace {

using namespace combat;
using enum BossAI_M_PumpkinHead::Phases;

// Squared distances from the target.
constexpr float kFlankRange = 2, kMeleeRange = 2.6f, kReachFrom = 3, kBiteRange = 5, kFireRange = 10;
// The first two bands overlap between 9 and 15 squared, 3 to about 3.9 units. There `Stalk` lets
// the hunter's present heading and its pause decide, so it does not flicker between coming and
// going.
constexpr float kApproachesFrom = 9, kBacksOffWithin = 15, kTooFar = 35;

/// Beyond this angle it stops to turn.
constexpr float kTurnsFrom = 35;
constexpr float kHandDamagePerLevel = 0.55f;
constexpr float kPhaseHealth = 0.65f, kReachHealth = 0.75f;
constexpr float kFrenziedPace = 1.25f, kBackingPace = 0.7f, kCirclingPace = 0.6f;
constexpr float kTurnAboutPause = 3, kDashCooldown = 3, kDashRoom = 1.3f;

constexpr float kFirstCallDelay = 15, kCallCooldown = 20;
// Limits when it may call, not how many there can be: with two minions alive a call still goes
// through and may add several.
constexpr int kMostMinionsToCall = 2;
constexpr float kMinionChance = 0.3f, kMinionScatter = 0.6f;
constexpr int kSpikeRounds = 5;
constexpr float kSpikeChance = 0.6f, kSpikeInterval = 0.4f, kSpikeLifetime = 1;

}  // namespace

REGISTER_COMPONENT(BossAI_M_PumpkinHead, BossAI)

void BossAI_M_PumpkinHead::OnStart() {
    TakeLevelFromDepth();
    for (const Ref<TrapSpikesTrigger>& hand : object->GetAllInChildren<TrapSpikesTrigger>()) {
        // Multiplies the stored damage in place, so it must run once, and after the level is
        // taken. At level 2 the factor is 1 + 0.55 · 2 = 2.1.
        hand->damage *= 1 + kHandDamagePerLevel * mob->lvl;
    }
    FitHealthToHero(1 / 5.f, 2, 6);
    mob->Init();
    nextSpawn = Time::Now() + kFirstCallDelay;
    anim->SetFloat("animSpeed", animSpeed);
    DisableRightHand();
    DisableRightHand_Box();
    DisableLeftKillerHand_Go();

    // A roaming boss fights at once in its final phase, without challenge or music, and never
    // passes through `ChangePhase`. In the arena the fight waits for `StartFight`.
    FightStarted = isHero;
    if (isHero) {
        Trigger("changePhase_Killer");
        phase = BossType;
    } else {
        Trigger("Opening");
        ChallengeHero();
        StartBossMusic();
    }
}

void BossAI_M_PumpkinHead::FrameStep() {
    UpdateStatsUI();
    ForEachPumpkin([this](const Ref<AIController>& minion) { UpdateMinion(minion); });
    BossAI::FrameStep();
}

void BossAI_M_PumpkinHead::PhysicsStep() {
    if (!FightStarted || !canMove) return;
    // The minions have their steps from here, so they also wait while the boss may not move, but
    // go on when it has no target.
    ForEachPumpkin([this](const Ref<AIController>& minion) { StepMinion(minion); });
    // Cleared before the search below, so that another target can be found in the same step.
    if (_target == object) _target = {};
    CheckOtherTargets();
    // Switched off first, so that each early return below leaves the walk stopped.
    anim->SetBool("Move", false);
    if (!_target) {
        anim->SetBool("rotate", false);
        return Trace("stop because Target is null");
    }

    const float turn = DeltaAngle(AngleOf(ToTarget()), AngleOf(Front()));
    const float angle = std::abs(turn);
    const bool blocked = !Sees(_target->Position());
    // There is no return here: the body stops, but the step goes on to turn it, and `FightFlank`
    // can still strike.
    if (angle > kTurnsFrom && !blocked) {
        if (_ai) _ai->mayTurn = false;
        rigid->velocity = {};
        Trace("stop because Angle");
    }
    // Comes before the turning, so during a committed attack the boss does not swing round after
    // its target.
    if (staing == 0) {
        rigid->velocity = {};
        return Trace("stop because Staing");
    }
    // While the view is blocked it does not turn to the target, since the way there may lead
    // elsewhere.
    if (!blocked) RotateToTarget();
    anim->SetBool("rotate", angle > kTurnsFrom);
    anim->SetFloat("angle", turn);

    if (!isHero && phase == _Def && IsHealthBelow(kPhaseHealth)) return ChangePhase();
    // A call takes the place of this step's attack or movement. A roaming boss makes none.
    if (isHero || !TryCall()) Act(SqrLength(ToTarget()), angle, blocked);
    UpdateAnimator();
}

// Last first, forgetting on the way those that are gone, so that the minions draw in that order.
void BossAI_M_PumpkinHead::ForEachPumpkin(const std::function<void(const Ref<AIController>&)>& tick) {
    // Going backwards, an erased entry shifts only those already visited. The size is checked
    // again because a tick may itself shorten the list, and the copied reference keeps the minion
    // at hand meanwhile.
    for (size_t i = pumpkins.size(); i-- > 0;) {
        if (i >= pumpkins.size()) continue;
        const Ref<AIController> minion = pumpkins[i];
        if (minion && minion->IsRunning()) {
            tick(minion);
        } else {
            pumpkins.erase(pumpkins.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Puts off the next attack by 5 seconds and the next call by 12. The cooldown is cut by a fifth in
// place, so a second run would shorten it again; leaving `_Def` prevents that.
void BossAI_M_PumpkinHead::ChangePhase() {
    Trigger("changePhase_Killer");
    speed_mod = 1.2f;
    phase = BossType;
    nextAttack = Time::Now() + 5;
    nextSpawn = Time::Now() + 12;
    mob->attackCD *= 0.8f;
    if (phase == Hunter) mob->creatureID = "pumpkin_head_hunter";
    if (phase == Killer) mob->creatureID = "pumpkin_head_killer";
}

bool BossAI_M_PumpkinHead::TryCall() {
    // Once a call is due, the 30% is drawn anew on each step that gets here, so it comes after a
    // few steps rather than at a fixed moment. Three live minions hold back the spikes as well.
    if (Count(pumpkins) > kMostMinionsToCall || !IsPast(nextSpawn) || !Chance(0.3f)) return false;
    const bool spikes = phase == Killer && Chance(0.8f);
    Trigger(spikes ? "atckSpikes" : "pumpkins");
    speed_mod = spikes ? kFrenziedPace : 1;
    nextSpawn = Time::Now() + kCallCooldown;
    return true;
}

// The choice of attack

void BossAI_M_PumpkinHead::Act(float distance, float angle, bool blocked) {
    if (!blocked) return angle < 40 ? FightAhead(distance, angle) : FightFlank(distance);
    Trace("try MoveMain to Target");
    MoveMain(_target->Position(), distance, isHero);
}

void BossAI_M_PumpkinHead::FightAhead(float distance, float angle) {
    const bool ready = IsPast(nextAttack);
    if (distance < kMeleeRange) {
        // Within 2.6 squared, about 1.6 units, it strikes when ready. While waiting, the hunter
        // draws back and the others hold their ground.
        if (ready) return StrikeUpClose();
        if (phase == Hunter) Disengage();
        return;
    }
    // True also when `Shoot` merely turned the body, so nothing else moves it in that step.
    if (ready && phase == Hunter && TryHunterAttack(distance, angle)) return;
    if (ready && IsHealthBelow(kReachHealth) && angle < 10 && distance > kReachFrom) return StrikeFromAfar();
    phase == Hunter ? Stalk(distance) : MoveMain(_target->Position(), distance, false);
}

void BossAI_M_PumpkinHead::FightFlank(float distance) {
    if (distance >= kFlankRange || !IsPast(nextAttack)) return;
    // Before the change it kicks each time, afterwards in 70% of cases; the killer's other 30% is
    // the `atck360` clip. `Commit` is not used, so `staing` stays as it was and the boss can go on
    // moving.
    if (phase == _Def || !Chance(0.3f)) {
        Trigger("atckKick");
        speed_mod = 1;
    } else if (phase == Killer) {
        Trigger("atck360");
        speed_mod = kFrenziedPace;
    }
    Rest(1);
}

void BossAI_M_PumpkinHead::StrikeUpClose() {
    // For the killer this makes 30% `atckStr2`, 0.7 · 0.4 = 28% `atckStr`, and 21% each for the
    // kick and the shake. In other phases the last three have 40, 30 and 30%.
    if (phase == Killer && Chance(0.3f)) return Commit("atckStr2", 1.5f);
    if (Chance(0.4f)) return Commit("atckStr", 1.5f);
    Commit(Chance(0.5f) ? "atckKick" : "atckShake", 1.5f);
}

void BossAI_M_PumpkinHead::StrikeFromAfar() {
    Rest(2);
    if (phase == Hunter) return;
    const bool varies = phase != _Def && Chance(0.4f);
    if (varies && phase == Wizard) return;
    Trigger(varies ? "atckDist2" : "atckDist");
    speed_mod = varies ? kFrenziedPace : 1;
}

void BossAI_M_PumpkinHead::Commit(const std::string& attack, float cooldowns) {
    Trigger(attack);
    staing = 0;
    Rest(cooldowns);
}

void BossAI_M_PumpkinHead::Rest(float cooldowns) {
    // With a cooldown of 2 seconds, 1.5 cooldowns are 3 seconds; after `ChangePhase` has cut it to
    // 1.6 they are 2.4.
    nextAttack = Time::Now() + cooldowns * mob->attackCD;
}

// The hunter

bool BossAI_M_PumpkinHead::TryHunterAttack(float distance, float angle) {
    // The order matters, as each branch gets only what the former ones left. Within 5 squared the
    // first has 10% and the second 0.9 · 0.1 = 9%, and no shot follows. Beyond 5 it shoots
    // whenever there is a free unit behind it.
    if (distance < kBiteRange && IsClear(Front() * 2) && Chance(0.1f)) {
        Commit("atckKus", 3);
    } else if (distance < kFireRange && IsClear(Front() * 2) && Chance(0.1f)) {
        Commit("atckFire", 4);
    } else if (distance > kBiteRange && IsClear(-Front())) {
        Shoot(angle);
    } else {
        return false;
    }
    return true;
}

void BossAI_M_PumpkinHead::Shoot(float angle) {
    // At 12 degrees this is 10% the multiple shot, 27% the pumpkin and 63% the plain one. At 25
    // degrees no shot fits, so it turns and tries again on a later step.
    if (Chance(0.1f) && (angle < 20 || (angle > 35 && angle < 45))) return Commit("atckArchMulti", 2);
    if (angle < 15) return Commit(Chance(0.3f) ? "atckArchPumpk" : "atckArch", 1);
    RotateToTarget();
}

void BossAI_M_PumpkinHead::Disengage() {
    // A leap needs three free units behind and no obstacle within 1.3 around; otherwise it takes a
    // plain step back. The leap leaves `nextAttack` alone, so it does not delay the next attack.
    const bool mayLeap = IsPast(dushNext) && IsClear(Front() * -3) &&
                         Physics::OverlapCircle(Position(), kDashRoom, obstaclesLayer).empty();
    if (!mayLeap) return Step(-Front(), kBackingPace);
    Trigger(Chance(0.3f) ? "dushBackArch" : "dushBack");
    staing = 0;
    dushNext = Time::Now() + kDashCooldown;
}

void BossAI_M_PumpkinHead::Stalk(float distance) {
    const bool mayTurnAbout = IsPast(hunterNextChangeDirection);
    // The pause starts only on a real change of heading; restarting it on every step would keep
    // the hunter from ever turning about.
    const auto head = [this](bool back) {
        if (std::exchange(hunterBackMove, back) != back)
            hunterNextChangeDirection = Time::Now() + kTurnAboutPause;
    };
    // At 12 squared a hunter coming closer keeps on until its pause is over and then backs away.
    // At 20, still backing with the pause running, neither branch fits and it circles. Beyond 35
    // it comes closer regardless of the pause.
    if (distance < kBacksOffWithin && IsClear(Front() * -2) && (hunterBackMove || mayTurnAbout)) {
        head(true);
        Step(-Front(), kBackingPace);
    } else if (distance > kTooFar || (distance > kApproachesFrom && (!hunterBackMove || mayTurnAbout))) {
        head(false);
        speed_mod = 1;
        MoveMain(_target->Position(), distance, false);
    } else {
        Circle(distance);
    }
}

void BossAI_M_PumpkinHead::Circle(float distance) {
    // This is the object's local +x, not the boss's own `Front()`, which is local -y, so it points
    // sideways.
    const Vec2 side = object->Front();
    if (IsClear(side * 2)) return Step(side, kCirclingPace);
    if (IsClear(side * -2)) return Step(-side, kCirclingPace);
    if (isHero) return MoveMain(_target->Position(), distance, true);
    rigid->velocity = {};
}

void BossAI_M_PumpkinHead::Step(Vec2 way, float pace) {
    speed_mod = pace;
    MoveTo(Position() + way);
}

// Events of the clips

void BossAI_M_PumpkinHead::Arm(std::initializer_list<Ref<Collider>> hands, bool armed) {
    for (const Ref<Collider>& hand : hands) {
        // All but the first collider are optional, so a missing one is passed over.
        if (hand) hand->SetEnabled(armed);
    }
}

void BossAI_M_PumpkinHead::EnableLeftKillerHand_Go() {
    leftKillerHand->SetActive(true);
    leftDefHand->SetActive(false);
    SFX_Scream();
}

void BossAI_M_PumpkinHead::DisableLeftKillerHand_Go() {
    leftDefHand->SetActive(true);
    leftKillerHand->SetActive(false);
}

void BossAI_M_PumpkinHead::DisableBackCrossbowHunter_Go() {
    if (crossbowOnBack) crossbowOnBack->Destroy();
}

void BossAI_M_PumpkinHead::SFX_Scream() {
    SFXController::PlaySFX(mob->ExplosionSound, Position());
}

void BossAI_M_PumpkinHead::SFX_Store() {
    SFXController::PlaySFX(mob->ShieldHit, Position());
}

void BossAI_M_PumpkinHead::ArchEvent() {
    Fire(arrowGo, crossbowInHand->Position(), crossbowInHand->Front(), c::Factions::Demons, 1);
}

void BossAI_M_PumpkinHead::ArchEvent_Pumpkin() {
    Fire(arrowGoKnive, Position() + Front(), Front(), mob->faction, 2);
}

void BossAI_M_PumpkinHead::Fire(Ref<SceneObject> projectile, Vec2 from, Vec2 direction, c::Factions side,
                                float power) {
    if (!controlled) return;
    Launch(*this, projectile, from,
           {.direction = direction,
            .parent = side,
            .dmg = power * mob->Damage() * (0.1f * mob->lvl + 0.5f) * attackDamageMod,
            .stunMod = attackStunningMod,
            .strAttack = true,
            .source = this});
}

void BossAI_M_PumpkinHead::SpawnPumpkins() {
    const float health = mob->HP / mob->HP_max();
    // Gives the tries per point, not the number of minions. With four points at 80% health that is
    // 4 tries at 30%, or 1.2 on average; at 40% or less it is 12 tries, or 3.6. None may appear at
    // all, and the scream sounds even so.
    const int maxPumps = health > 0.75f ? 1 : health > 0.4f ? 2 : 3;
    for (const Vec2& patch : pumpksPositions) {
        for (int i = 0; i < maxPumps; ++i) {
            if (Chance(kMinionChance)) SpawnPumpkin(patch + RandomOffset(kMinionScatter));
        }
    }
    SFX_Scream();
}

void BossAI_M_PumpkinHead::SpawnPumpkin(Vec2 place) {
    // Being in this list is what gets the minion its ticks from the boss, and the boss's target is
    // handed on to it.
    pumpkins.push_back(Scene::Create(pumpkinTemplate, place));
    pumpkins.back()->_target = _target;
    ShowEffect(mob->bloodParticle, place, 2);
}

Routine BossAI_M_PumpkinHead::RaiseSpikes() {
    for (int round = 0; round < kSpikeRounds; ++round) {
        // The target is looked up afresh each round, as it may be gone after a wait. Each spike
        // runs its own routine, so its warning does not hold up the rounds: five of them, about
        // three spikes on average.
        if (_target && Chance(kSpikeChance)) InstantiateSpike(_target->Position() + RandomOffset(1));
        AWAIT(Seconds(kSpikeInterval));
    }
}

Routine BossAI_M_PumpkinHead::RaiseSpike(Vec2 position) {
    // Within 3 squared of the boss, about 1.7 units, the warning is halved. The place is fixed
    // before the wait, so a target that keeps moving can leave it.
    const float warning = SqrDistance(position, Position()) < kReachFrom ? 0.5f : 1;
    ShowEffect(particleLoop, position, warning);
    AWAIT(Seconds(warning));

    ShakeScene(0.45f);
    ShowEffect(mob->bloodParticle, position, 1);
    const Ref<SceneObject> kind = Random::Pick(Spikes);
    const Ref<SceneObject> spike =
        ShowEffect(kind, position, kSpikeLifetime, static_cast<float>(Random::Int(0, 360)));
    // Spikes spare their wielder, who would otherwise impale itself on those under a hero close by.
    if (const Ref<TrapSpikesTrigger> point = spike->Get<TrapSpikesTrigger>())
        point->ParentDamageSource = this;
    // The same time as the spike's own lifetime, so the closing effect covers its disappearance.
    AWAIT(Seconds(kSpikeLifetime));
    ShowEffect(mob->bloodParticle, position, 1);
}

void BossAI_M_PumpkinHead::Trace(std::string_view line) const {
    if (showDebug) Log::Info("{}", line);
}

}  // namespace gm
