/*
 * Drives a boss that bites, hops about between attacks, spits volleys and switches between three
 * moods. Open prepares it and plays the entrance; after that PhysicsStep rolls for a mood change
 * first and, if there is none, either attacks or hops. The mood sets speed, damage and tint, and
 * while it is POISONED the boss also leaves puddles and splits off minions when hurt. Those
 * minions are kept in `spawned`, and the boss updates them from its own steps.
 */
#include "game/mobs/boss_ai_slime.h"

#include "game/combat/hit_rules.h"
#include "game/combat/zones.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

using enum BossAI_Slime::BOSS_SLIME_PHASES;

struct Mood {
    float speed, damage;
    Color tint;
};
// Indexed by the phase in Enter, so the rows must keep the order BEGIN, AGGRESSIVE, POISONED.
const Mood kMoods[] = {
    {1, 1, {1, 1, 1, 0.9f}}, {1.5f, 1.5f, {1, 0.5f, 0.5f, 0.9f}}, {0.5f, 1.5f, {0, 0.5f, 0, 0.9f}}};

constexpr float kSpawnersHealth = 0.6f;
/// Squared.
constexpr float kBiteRange = 1.5f;
constexpr float kPuddleChance = 0.1f;
constexpr float kPuddleLifetime = 15;
constexpr int kHopTries = 11;
constexpr float kHopReach = 2;
constexpr float kSplitReach = 1.5f;
constexpr float kSplitSize = 1.5f;

// The weaker the boss, the wider the volley: a share of 0.8 gives 3, 0.5 gives 5 and 0.1 gives 7.
int VolleySize(float healthShare) {
    if (healthShare > 0.9f) return 1;
    if (healthShare > 0.65f) return 3;
    return healthShare > 0.15f ? 5 : 7;
}

}  // namespace

REGISTER_COMPONENT(BossAI_Slime, BossAI)

Routine BossAI_Slime::Open() {
    AWAIT(HeroArrives());
    TakeLevelFromWins();
    FitHealthToHero(1 / 3.f, 3, 5);
    mob->Init();
    AWAIT(MakeEntrance());
    archNext = Time::Now() + 1;
}

void BossAI_Slime::FrameStep() {
    if (!FightStarted) return;
    UpdateStatsUI();
    if (mob->HP <= 0) OnDeath();
    // Goes over a copy, so a minion's update may change `spawned` without breaking the loop.
    for (const Ref<AIController>& minion : std::vector(spawned)) UpdateMinion(minion);
    BossAI::FrameStep();
}

void BossAI_Slime::PhysicsStep() {
    if (!FightStarted) return;
    CheckOtherTargets();
    if (!_target) return;
    Rotate(ToTarget());
    if (!spawnersActive && IsHealthBelow(kSpawnersHealth)) ActivateSpawners(true);
    if (ChangeMood()) return;
    if (BossPhase == POISONED && Chance(kPuddleChance)) LeavePuddle();

    IsPast(nextAttack) ? Assault() : Hop();
    for (const Ref<AIController>& minion : std::vector(spawned)) StepMinion(minion);
    UpdateAnimator();
}

// The two special moods never follow each other directly; each has to fall back to BEGIN first. At
// half health both are open, but AGGRESSIVE rolls first, so a step brings it with 5% and POISONED
// with 4.75%.
bool BossAI_Slime::ChangeMood() {
    const BOSS_SLIME_PHASES before = BossPhase;
    if (BossPhase != BEGIN) {
        if (IsPast(BossPhase == AGGRESSIVE ? nextAgr : nextPois) && Chance(changePhaseChance)) Enter(BEGIN);
    } else if (IsHealthBelow(hpAggressive) && Chance(changePhaseChance)) {
        Enter(AGGRESSIVE);
    } else if (IsHealthBelow(hpPoisoned) && Chance(changePhaseChance)) {
        Enter(POISONED);
    }
    return BossPhase != before;
}

void BossAI_Slime::Enter(BOSS_SLIME_PHASES phase) {
    BossPhase = phase;
    const Mood& mood = kMoods[ToInt(phase)];
    speed_mod = mood.speed;
    attackDamageMod = mood.damage;
    mob->Tint(mood.tint);
    // The factor makes the earliest end fall 4 to 12 seconds from now with the default of 8.
    // ChangeMood still has to win its roll after that.
    if (phase == AGGRESSIVE) nextAgr = Time::Now() + timeAggressive * Random::Float(0.5f, 1.5f);
    if (phase == POISONED) nextPois = Time::Now() + timePoisoned * Random::Float(0.5f, 1.5f);
}

void BossAI_Slime::LeavePuddle() {
    const Vec2 place = Position() + Front() * Random::Float(-0.5f, 0.5f);
    combat::ShowEffect(mob->bloodGo, place, kPuddleLifetime, object->Rotation());
}

void BossAI_Slime::Assault() {
    const float distance = SqrLength(ToTarget());
    MoveMain(_target->Position(), distance, true);
    // Squared, so a bite needs about 1.2 cells. It also picks the spot for the hops that follow; a
    // volley is considered only when the target is out of biting range.
    if (distance <= kBiteRange) {
        Attack(kWarriorHumanoidBlow);
        targetPosition = FindHopSpot();
    } else if (IsPast(archNext)) {
        Spit();
    }
}

void BossAI_Slime::Spit() {
    Attack(kArcherFan);
    multiArch = VolleySize(mob->HP / mob->HP_max());
    archNext = Time::Now() + archCD + Random::Int(0, 3);
}

void BossAI_Slime::Hop() {
    // Until the first bite has chosen a spot, the boss is told to stay where it is.
    if (targetPosition == Vec2{}) return MoveMain(Position(), 0, true);
    MoveMain(targetPosition, SqrDistance(Position(), targetPosition), false);
}

Vec2 BossAI_Slime::FindHopSpot() const {
    for (int i = 0; i < kHopTries; ++i) {
        const Vec2 spot = Position() + RandomOffset(kHopReach);
        if (Sees(spot)) return spot;
    }
    // If none of the tries gave a visible spot, it hops in place rather than into a wall.
    return Position();
}

void BossAI_Slime::UpdateList() {
    std::erase_if(spawned, [](const Ref<AIController>& minion) { return !minion; });
}

void BossAI_Slime::OnDamage() {
    // Destroyed minions must go first, or they would still fill places under maxSpawns.
    UpdateList();
    if (BossPhase != POISONED || !IsPast(nextSpawn) || Count(spawned) >= maxSpawns) return;
    const Vec2 place = Position() + RandomOffset(kSplitReach);
    const Ref<AIController> minion = Scene::Create(slimeMob, place);
    minion->object->SetLocalScale(minion->object->LocalScale() * kSplitSize);
    std::erase(minion->behaviorsList, BEHAVIORS::COMBAT_DISTANCE);
    std::erase(minion->behaviorsList, BEHAVIORS::SPAWN_SELF_ON_DIE);
    minion->Get<Mob>()->mobPrice = 0;
    minion->Get<Mob>()->XP_price = 1;
    // The minion starts with the boss's own target and need not find one.
    minion->_target = _target;
    spawned.push_back(minion);
    nextSpawn = Time::Now() + spawnCD;
}

void BossAI_Slime::OnDefeated() {
    PrefStore::SetInt(EnumName(Locations::prison), 1);
    for (const Ref<PoisonTrigger>& poison : Scene::FindAll<PoisonTrigger>()) poison->DestroyComponent();
}

}  // namespace gm
