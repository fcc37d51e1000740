/*
 * Runs a boss fight from the quiet wait in the hall to the unlocks after the defeat, together with
 * the hammer that the boss throws. Open leaves the boss waiting until InitBoss is called or
 * PhysicsStep sees lost health; StartFight then shuts the doors and hands over the target. From
 * there PhysicsStep picks one course per step: the walk to the petrifying circle, a change of
 * phase, or fighting from afar or up close. Special moves begin as triggers, and the Event methods
 * carry out their effects. The hammer ends its flight by calling HummerSkillEvent, the same toggle
 * that threw it.
 */
#include "game/mobs/boss_ai_paladin.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/generation/generation_manager.h"
#include "game/items/container.h"
#include "game/player/player_controller.h"
#include "game/ui/camera_controller.h"
#include "game/ui/sfx_controller.h"
#include "game/world/uo_door.h"
#include "game/world/world_zones.h"

namespace gm {
namespace {

using namespace combat;

constexpr float kWaitingRegeneration = 30;
/// Where a hero who is not in the hall is put when the fight starts.
constexpr Vec2 kChallengerOffset{0, -5.5f};
/// The camera's lower bound during the fight and after it.
constexpr float kFightViewBottom = 8.8f, kVictoryViewBottom = 8.5f;
constexpr float kViewRiseSpeed = 10;

// Squared distances from the target.
constexpr float kTooClose = 0.6f, kMeleeRange = 2.4f, kNear = 3, kThrowRange = 5;

constexpr float kSecondPhaseHealth = 0.45f;
constexpr float kSecondPhaseSize = 1.6f;
constexpr float kSpinRadius = 1.8f, kSpinDamage = 2, kSpinCooldown = 6;

constexpr float kRockHealth = 0.6f, kRockChance = 0.05f;
constexpr int kRockArmor = 80;
// The growth is added once per tick of Petrify, not per physics step, so a shorter rockCD makes
// the circle widen faster.
constexpr float kRockGrowth = 2.5f * Time::kPhysicsStep, kWidestRock = 6.5f;
constexpr float kRockClosingTime = 0.4f;

constexpr float kLongestFlight = 10;
constexpr float kHammerPulse = 0.3f, kHammerPulseRadius = 1.45f, kHammerPulseDamage = 0.5f;
constexpr float kHammerHitDamage = 3;
/// Squared.
constexpr float kCatchDistance = 0.5f;
// The hammer's speed for each cell that it has left to fly, and its spin, are these for each frame of 60.
constexpr float kHammerFrames = 60;
// Divided by kHammerFrames, these give 2 cells a second per cell left for a throw and 2.5 for the
// return: 4 cells away, the hammer flies out at 8 and comes back at 10.
constexpr float kHomingPull = 50, kThrowPull = 120, kReturnPull = 150, kHammerSpin = 45;

/// The camera takes an arena's bounds from the floor in every step, so both must change.
void SetViewBottom(float y) {
    CameraController::Instance->minPosition = GenerationManager::Instance->minPosition = {0, y};
}

}  // namespace

REGISTER_COMPONENT(BossAI_Paladin, BossAI)
REGISTER_COMPONENT(PaladinHummer, Component)

// Before the fight

Routine BossAI_Paladin::Open() {
    if (hp1) hp1->object->Parent()->SetActive(false);
    TakeLevelFromWins();
    ShowExtraArms(false);
    AWAIT(HeroArrives());
    mob->Init();
    // Set after Init, so this rate holds through the wait whatever Init does; StartFight puts it
    // to 0.
    mob->hp_reg = kWaitingRegeneration;
    CameraController::Instance->useBossArenaOffset = false;
    CameraController::Instance->object->SetPosition(GenerationManager::Instance->customCharacterPosition);
    anim->SetFloat("animSpeed", animSpeed);
    // Comes last, because InitBoss and the damage check in PhysicsStep both do nothing until it is
    // true. A call of InitBoss before this point is dropped, not remembered.
    waiting_ = true;
}

// Covers a boss that is hurt before anyone has started the fight. The local hero is put below the
// boss first, so that the doors shut with the hero inside.
void BossAI_Paladin::StartByDamage() {
    Log::Info("BOSS: InitByDamage (hpCur: {}, hpMax: {})", mob->HP, mob->HP_max());
    triggerEvent->object->SetActive(false);
    if (const Ref<Character> hero = GameManager::LocalHero())
        hero->object->SetPosition(Position() + kChallengerOffset);
    InitBoss();
}

void BossAI_Paladin::InitBoss() {
    // Reads and clears the flag in one go, so that of several calls only the first starts the
    // fight.
    if (!std::exchange(waiting_, false)) return;
    Log::Info("BOSS: InitBoss");
    Run(StartFight());
}

Routine BossAI_Paladin::StartFight() {
    mob->hp_reg = 0;
    CameraController::Instance->useBossArenaOffset = true;
    StartBossMusic();
    Trigger("Init");
    Run(RaiseCamera());
    if (hp1) hp1->object->Parent()->SetActive(true);
    ChallengeHero();
    ShutDoors();
    ActivateSpawners(false);
    HoldHero(true);
    if (targetPC) targetPC->SetSpawnedMobsPositions(false);
    // From here PhysicsStep runs, but it goes no further than CheckOtherTargets while there is no
    // target. This routine hands one over only at its end, 1.5 seconds later, once the hero can
    // move again.
    FightStarted = true;
    UpdateStatsUI();

    AWAIT(Seconds(1));
    GameManager::Instance->ShowMessage(Title() + "\n", GameManager::Instance->ShowFloorNameSound);
    CameraController::Instance->controled = true;
    AWAIT(Seconds(0.5f));
    HoldHero(false);
    if (targetPC) _target = targetPC->object;
}

void BossAI_Paladin::ShutDoors() {
    // Another player's hero may have started the fight, and the local one must not be locked out of it.
    if (targetPC && targetPC->Position().y < doorEnter->Position().y + 0.5f) {
        // Must come before the door closes. With the door at y = 10, a hero at 10.4 is moved and
        // one at 11 stays put.
        targetPC->object->SetPosition(Position() + kChallengerOffset);
    }
    if (IsShown(doorEnter->Opened)) doorEnter->OnUse();
    doorEnter->needKey = doorExit->needKey = true;
}

Routine BossAI_Paladin::RaiseCamera() {
    // Starts from the present bound, so nothing moves if that is already high enough. From 0 the
    // rise takes about 0.9 seconds, and the last step may pass the goal by up to one frame's
    // movement.
    for (float y = GenerationManager::Instance->minPosition.y; y < kFightViewBottom;) {
        AWAIT(FrameEnd());
        y += kViewRiseSpeed * Time::Delta();
        SetViewBottom(y);
    }
}

void BossAI_Paladin::ShowExtraArms(bool shown) {
    SecondHandLeft->color = SecondHandRight->color = shown ? Color{1, 1, 1, 1} : Color::kClear;
}

// The fight

void BossAI_Paladin::FrameStep() {
    if (!HasTarget()) return;
    UpdateStatsUI();
    // The facing is left alone from the moment the walk to the circle begins until the circle
    // ends.
    if (!rockPhase && !rockPhaseStart) Rotate(ToTarget());
    BossAI::FrameStep();
}

// The order of the checks matters. The wait for damage comes before the FightStarted test, which
// would otherwise hide it, and a standing circle stops everything else because Petrify runs on its
// own. The walk to the circle comes before ChangePhase, so no new roll can cancel it.
void BossAI_Paladin::PhysicsStep() {
    if (waiting_ && mob->HP < mob->HP_max()) StartByDamage();
    if (!FightStarted || rockPhase) return;
    CheckOtherTargets();
    if (!_target) return;
    if (rockPhaseStart) return WalkToRock();
    if (staing == 0) rigid->velocity = {};
    if (ChangePhase()) return;

    anim->SetBool("Block", block);
    const float distance = SqrLength(ToTarget());
    const float angle = AngleBetween(Front(), ToTarget());
    // The limit is squared, so "far" begins at about 1.7 cells. Nearer than that, a target within
    // 45 degrees still gets the far moves in a fifth of the steps. With staing at 0 the step goes
    // to FightUpClose, whose attacks need staing above 0 as well, which leaves only Approach.
    if (staing > 0 && (distance > kNear || (angle < 45 && Chance(0.2f)))) {
        FightFromAfar(distance, angle);
    } else {
        FightUpClose(distance, angle);
    }
    UpdateAnimator();
}

bool BossAI_Paladin::ChangePhase() {
    // The flag is set together with the trigger, so the second form is asked for once per fight.
    if (!secondPhase && IsHealthBelow(kSecondPhaseHealth)) {
        Trigger("SecondPhase");
        secondPhase = true;
        return true;
    }
    // Rolled anew in each step that gets here: once health and timer allow it, 5% per step means
    // about 20 steps of waiting on average. The timer starts at 0, so the first circle waits only
    // for the health limit.
    rockPhaseStart = IsPast(rockTimer) && IsHealthBelow(kRockHealth) && Chance(kRockChance);
    return rockPhaseStart;
}

void BossAI_Paladin::FightFromAfar(float distance, float angle) {
    if (!Sees(_target->Position())) return MoveMain(_target->Position(), distance, true);
    if (distance > kThrowRange && angle < 15 && Chance(0.25f)) {
        // The two rolls together give a throw in 2.5% of the steps that qualify. The hammer must
        // not be out already, since another HummerSkillEvent would count as its catch.
        if (Chance(0.1f) && IsPast(nextSkill) && !HummerGo->object->IsActive()) return UseHummerSkill();
        if (Chance(0.03f) && IsPast(archNext)) ShieldArch();
    } else if (!secondPhase && Chance(0.1f) && IsPast(blockNext)) {
        SetShield(!block);
        speed_mod = block ? 0.8f : 1;
        blockNext = Time::Now() + shieldCD;
    } else {
        Approach(distance);
    }
}

void BossAI_Paladin::FightUpClose(float distance, float angle) {
    // Answers a target that has got round to its side or back, where Strike, limited to 30
    // degrees, cannot reach.
    if (secondPhase && angle > 40 && Chance(0.2f) && IsPast(nextSkill) && staing > 0) {
        Trigger("Attack360");
        nextSkill = Time::Now() + kSpinCooldown;
    } else if (distance < kMeleeRange && IsPast(nextAttack) && angle < 30 && staing > 0) {
        Strike(angle);
        nextAttack = Time::Now() + mob->attackCD * (secondPhase ? 0.5f : 1);
    } else {
        Approach(distance);
    }
}

// Falls through a chain of rolls. In the first phase, with the target within 15 degrees, that
// gives 30% AttackHunt, 52.5% humanoid blows and 17.5% heavy ones. In the second, half of all
// strikes are taken first by the "2" triggers, three to one for AttackStr2.
void BossAI_Paladin::Strike(float angle) {
    if (secondPhase && Chance(0.5f)) return Trigger(Chance(0.75f) ? "AttackStr2" : "AttackHunt2");
    if (angle < 15 && Chance(0.3f)) return Trigger("AttackHunt");
    Attack(Chance(0.75f) ? kWarriorHumanoidBlow : kWarriorHeavyBlow);
}

void BossAI_Paladin::Approach(float distance) {
    const bool advances = distance > kTooClose;
    // When the two nearly overlap, the goal becomes a point behind the boss, so it backs off
    // instead of pushing into the target.
    MoveMain(advances ? _target->Position() : Position() - Front(), distance, advances);
}

void BossAI_Paladin::SetShield(bool up) {
    block = up;
    anim->SetBool("Block", up);
}

void BossAI_Paladin::UseHummerSkill() {
    // A stopgap that keeps a second throw or a spin from starting before the hammer leaves the
    // hand. HummerSkillEvent replaces it at the throw and again at the catch, so the full pause
    // counts from the catch.
    nextSkill = Time::Now() + 5;
    Trigger("Hummer");
    speed_mod = 1;
    SetShield(false);
}

void BossAI_Paladin::HummerSkillEvent() {
    hummerSkill = !hummerSkill;
    if (hummerSkill) {
        // All of this must precede SetActive, because waking the hammer runs OnEnabled, which
        // starts its pulses from where it then is.
        HummerGo->object->SetPosition(HummerChild->Position());
        HummerGo->object->SetRotation(HummerChild->Rotation());
        // Adds up over the throws of the second form, until TimedDamage caps it at kLongestFlight.
        if (secondPhase) HummerGo->timeToActive += 1;
        HummerGo->follow = secondPhase;
    }
    HummerGo->object->SetActive(hummerSkill);
    HummerChild->SetActive(!hummerSkill);
    nextSkill = Time::Now() + useSkillCD;
}

void BossAI_Paladin::ShieldArch() {
    archNext = Time::Now() + 2 * mob->attackCD;
    const float health = mob->HP / mob->HP_max();
    // The volley widens as health falls: 90% gives 3, 50% gives 5 and 10% gives 7.
    multiArch = health > 0.88f ? 3 : health > 0.15f ? 5 : 7;
    Trigger("Arch");
}

// The second form

void BossAI_Paladin::SecondPhaseEvent() {
    for (int i = 0; i < 3; ++i)
        ShowEffect(mob->bloodSlimeParticle, Position() + Vec2(Random::Value() / 2), 2);
    ShowExtraArms(true);
    mob->mobClass = Mob::MobClassess::mutant;
    // Multiplies the current value, so a second call would speed it up again; the secondPhase flag
    // in ChangePhase keeps the trigger from repeating.
    animSpeed *= 1.15f;
    anim->SetFloat("animSpeed", animSpeed);
    anim->SetBool("Risen", true);
    speed_rotate = 3;
    object->SetLocalScale(Vec2(kSecondPhaseSize));
    speed_mod = 1.3f;
    SetShield(false);
    blockNext = Time::Now() + 99;
    Attack360Event();
}

void BossAI_Paladin::Attack360Event() {
    SFXController::PlaySFX(SFX_Abyss, Position());
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), kSpinRadius, targets)) {
        if (const Ref<Creature> enemy = EnemyOn(*this, *found)) {
            enemy->SetDamage({.dmg = kSpinDamage});
        } else if (const Ref<Container> container = found->Get<Container>()) {
            container->SetDamage(1, false, false);
        }
    }
}

void BossAI_Paladin::PlaySFX_Scream() {
    SFXController::PlaySFX(SFX_Scream, Position());
}

// The petrifying circle

void BossAI_Paladin::WalkToRock() {
    speed_mod = 1.2f;
    const float distance = SqrDistance(Position(), rockPosition);
    MoveMain(rockPosition, distance, true);
    // The distance is squared, but at a limit of 1 that is still one cell.
    if (distance < 1) StartRockPhase();
}

// Only pins the boss in place. The circle itself waits for RockEvent, and nothing but
// EndRockPhase, at the end of Petrify, lifts the freeze and lets PhysicsStep go on.
void BossAI_Paladin::StartRockPhase() {
    staing = 0;
    rockPhase = true;
    StandStill();
    rigid->freezePosition = true;
    anim->SetBool("Move", false);
    anim->SetBool("rockPhase", true);
}

void BossAI_Paladin::RockEvent() {
    InstParticles(0);
    Run(Petrify());
}

void BossAI_Paladin::InstParticles(int i) {
    ShowEffect(Particles2, i == 0 ? Position() : Position() + Front(), 2, Random::Float(0, 360));
    // 0.4 for a blow at its feet, 0.2 for an i of 2; at 4 nothing is left.
    const float force = 0.4f - 0.1f * i;
    CameraController::Instance->Shake(force, force);
    SFXController::PlaySFX(SFX_StoneCrashes, Position());
}

Routine BossAI_Paladin::Petrify() {
    RockParticles->SetPosition(Position());
    RockParticles->SetActive(true);
    const int armor = mob->Armor;
    mob->Armor += kRockArmor;
    const float end = Time::Now() + rockTime;
    range = rockRange;
    for (bool closing = false; Time::Now() < end;) {
        PetrifyAround();
        // The exchange lets the closing effect appear once, on the first tick within the last 0.4
        // seconds. With a rockCD longer than that, a tick might never fall there.
        if (end - Time::Now() < kRockClosingTime && !std::exchange(closing, true)) {
            ShowEffect(RockParticlesBack, Position(), 5);
        }
        AWAIT(Seconds(rockCD));
    }
    mob->Armor = armor;
    EndRockPhase();
}

void BossAI_Paladin::PetrifyAround() {
    // Grows before it is used, so even the first tick is wider than rockRange, which must not
    // exceed kWidestRock.
    range = Clamp(range + kRockGrowth, rockRange, kWidestRock);
    RockParticles->SetLocalScale(Vec2(range));
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), range, targets)) {
        if (const Ref<Creature> enemy = EnemyOn(*this, *found)) enemy->AddPetrification(RockDebuff);
    }
}

void BossAI_Paladin::EndRockPhase() {
    rockPhase = rockPhaseStart = false;
    // Counted from the end of the circle, not from its start.
    rockTimer = Time::Now() + rockMainCD;
    anim->SetBool("rockPhase", false);
    RockParticles->SetActive(false);
    rigid->freezePosition = false;
    speed_mod = 1;
}

void BossAI_Paladin::OnDefeated() {
    const std::string waterDung = EnumName(Locations::waterDung);
    // Writes only over a 0, so that progress already stored is not lowered. MercenaryController
    // reads this value too.
    if (PrefStore::GetInt(waterDung) == 0) PrefStore::SetInt(waterDung, 1);
    PrefStore::SetInt(EnumName(Locations::ruins), 1);
    HummerGo->object->SetActive(false);
    RockParticles->SetActive(false);
    SetViewBottom(kVictoryViewBottom);
}

// The hammer

void PaladinHummer::OnEnabled() {
    const Ref<Character> hero = GameManager::LocalHero();
    targetTransform = hero ? hero->object : nullptr;
    // Fixed at the throw, so a hammer that does not follow can be dodged. With no hero it stays
    // where it was let go.
    targetPos = hero ? hero->Position() : Position();
    time = 0;
    rigid = Get<Body>();
    Run(TimedDamage());
}

Routine PaladinHummer::TimedDamage() {
    while (true) {
        timeToActive = std::min(timeToActive, kLongestFlight);
        for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), kHammerPulseRadius)) {
            SendDamage(*found, kHammerPulseDamage);
        }
        // Flight time advances only here, in steps of 0.3 and ahead of the wait. With a
        // timeToActive of 1, the fourth pulse, 0.9 seconds after the throw, brings it to 1.2 and
        // turns the hammer back.
        time += kHammerPulse;
        AWAIT(Seconds(kHammerPulse));
    }
}

void PaladinHummer::FrameStep() {
    hummer->SetLocalRotation(hummer->LocalRotation() + kHammerSpin * kHammerFrames * Time::Delta());
    const auto flyTo = [this](Vec2 goal, float pull) {
        rigid->velocity = (goal - Position()) * (pull / kHammerFrames);
    };
    if (time < timeToActive) {
        return follow && targetTransform ? flyTo(targetTransform->Position(), kHomingPull)
                                         : flyTo(targetPos, kThrowPull);
    }
    flyTo(parent->Position(), kReturnPull);
    // Squared, so the catch happens within about 0.7 cells. The call switches this object off.
    if (SqrDistance(parent->Position(), Position()) < kCatchDistance)
        parent->Get<BossAI_Paladin>()->HummerSkillEvent();
}

void PaladinHummer::OnTriggerEntered(Collider& other) {
    // Comes on top of the pulses, once for each entry into the trigger.
    SendDamage(*other.object, kHammerHitDamage);
}

void PaladinHummer::SendDamage(SceneObject& struck, float damage) const {
    if (const Ref<Creature> creature = struck.Get<Creature>();
        creature && creature->faction == targetFaction) {
        creature->SetDamage({.dmg = damage});
    } else if (const Ref<Container> container = struck.Get<Container>()) {
        container->SetDamage(1, false, false);
    }
}

}  // namespace gm
