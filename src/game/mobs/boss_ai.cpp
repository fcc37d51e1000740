/*
 * Carries a boss from setup through its entrance and fight to its death. The level comes from
 * stored wins or from depth and must be set before health is fitted, because the fitting reads it.
 * The entrance holds the hero and the camera, then releases them, marks the fight as started and
 * sets the target. In the fight, targets come from the range trigger or an overlap search, with
 * the hero held in targetPC as the fallback, while events of the clips strike whatever stands in a
 * circle. Death runs once, and reads the old win count before it stores the new one.
 */
#include "game/mobs/boss_ai.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/container.h"
#include "game/mobs/range_trigger.h"
#include "game/player/player_controller.h"
#include "game/progression/hero_progress.h"
#include "game/ui/camera_controller.h"
#include "game/ui/music_controller.h"
#include "game/ui/rumble.h"
#include "game/ui/sfx_controller.h"
#include "game/world/uo_door.h"
#include "services/games/games_service.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;

constexpr int kMostWins = 30;
constexpr int kFirstWinGems = 15;
constexpr float kLootPerLevel = 0.15f;
constexpr int kMostLootLevels = 10;

constexpr float kEntranceView = 1.6f;
constexpr float kEntrancePause = 0.2f;
constexpr Vec2 kEntranceCameraOffset{0, -2};

/// Under one cell, since a boss steps aside and back by walking to a point one cell away.
constexpr float kArrivalDistance = 0.9f;
constexpr float kTurnPerRate = 0.015f;
constexpr float kStaggerDecay = 0.2f;
constexpr float kShakeFeltWithin = 8;

constexpr float kShoveDamage = 3;
constexpr float kShoveCritical = 5;
constexpr float kShoveContainerDamage = 0.8f;

/// Bosses hurt whatever no player steers twice as much.
float DamageFactorAgainst(const Creature& victim) {
    return victim.Get<AIController>() ? 2 : 1;
}

// Minions listed in mobsAI get their ticks elsewhere, and would run at double speed if the boss
// ticked them too.
bool NeedsTicks(const Ref<AIController>& minion) {
    return minion && minion->IsRunning() && !Contains(GameManager::Instance->mobsAI, minion);
}

}  // namespace

REGISTER_COMPONENT(BossAI, AIController)

void BossAI::OnEnabled() {
    AIController::OnEnabled();
    mob = Get<Mob>();
    // An arena's boss has no network view, and belongs to whichever peer runs it.
    if (!Get<NetworkView>()) controlled = static_cast<bool>(GameManager::Instance);
    if (_ai) _ai->endReachedDistance = _ai->slowdownDistance = kArrivalDistance;
}

void BossAI::FrameStep() {
    mob->UpdateTick();
    // Scaled by the step length, so at one call per physics step it drains 0.2 points a second.
    // Ten points would take 50 seconds, so hits pile up far more than they fade.
    if (dmg_limit_curValue > 0) dmg_limit_curValue -= kStaggerDecay * Time::kPhysicsStep;
}

// Does not pass the contact on to AIController, so the charge's contact rules do not apply here.
void BossAI::OnContactBegan(Collider& other) {
    if (other.object->Layer() == layer::kDefault) rigid->type = BodyType::Dynamic;
}

// An entrance cut short never reaches its own release. The flag tells that the hero is still held,
// and both hero and camera are then freed here.
void BossAI::OnRoutinesStopped() {
    AIController::OnRoutinesStopped();
    if (!holdsHero_) return;
    HoldHero(false);
    if (CameraController::Instance) CameraController::Instance->controled = true;
}

// Setting up

void BossAI::TakeLevelFromWins() {
    TakeLevel(PrefStore::GetInt(WinsKey()));
}

void BossAI::TakeLevelFromDepth() {
    isHero = mob->mobPriority == Mob::MobPriority::hero;
    // The floor is not cleared while it lives.
    if (isHero) GameManager::Instance->AddMob(this, false);
    // The division of the stored depth drops the remainder: depths 1 and 2 give level 0, depth 7
    // gives 2. For a roaming boss, floor 11 gives (11 - 5) / 3 + 1 = 3.
    TakeLevel(isHero ? (GameManager::Instance->curDungLvl - 5) / 3 + 1
                     : PrefStore::GetInt(pref::kCurDeep, 1) / 3);
}

void BossAI::TakeLevel(int level) {
    mob->lvl = level;
    firstFight_ = level == 0;
    // The boss level of the game and the prices belong to an arena, so a roaming boss leaves them
    // alone.
    if (isHero) return;
    GameManager::Instance->curBossLvl = level;
    for (const Ref<Container>& container : Scene::FindAll<Container>()) {
        // At level 4 a price of 100 becomes about 160, and from level 10 on it stays at about 250.
        // The price is changed in place, so taking the level twice would raise it twice.
        container->price += container->price * kLootPerLevel * Clamp(level, 0, kMostLootLevels);
    }
}

// With HP_max() at 100, level 2, perLevel 0.1, hero level 4 and perHeroLevel 5, hpMax becomes 100
// * 1.2 + 20 = 140. A weapon maximum of 6 and a hero damage of 4 at perDamage 2 then add 20.
// Without a hero on the floor, or with an unarmed one, that last part is skipped.
void BossAI::FitHealthToHero(float perLevel, float perHeroLevel, float perDamage) {
    mob->hpMax = mob->HP_max() * (1 + perLevel * mob->lvl) + perHeroLevel * HeroProgress::Level();
    if (const Ref<Character> hero = GameManager::LocalHero(); hero && hero->Weapon) {
        mob->hpMax = mob->HP_max() + perDamage * (hero->Weapon->_damageMax + hero->Damage());
    }
    // A roaming boss that comes back from a snapshot keeps its wounds.
    if (mob->FullHP) mob->SetHP_cur(mob->HP_max());
}

Routine BossAI::HeroArrives() {
    while (!GameManager::LocalHero()) AWAIT(NextPhysicsStep());
}

void BossAI::ChallengeHero() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero) return;
    targetPC = hero->Get<PlayerController>();
    targetPC->playerTarget = mob;
}

// The flag is kept even when there is no player to hold, since OnRoutinesStopped goes by it.
void BossAI::HoldHero(bool held) {
    holdsHero_ = held;
    if (targetPC) targetPC->staing = held ? 0 : 1;
}

// Needs a CameraController in the scene. The camera is handed back after 1.6 seconds and the hero
// 0.2 seconds later. FightStarted is set only at the end, so it stays false if the routine is
// stopped on the way.
Routine BossAI::MakeEntrance() {
    ChallengeHero();
    ActivateSpawners(false);
    const Ref<CameraController> camera = CameraController::Instance;
    camera->controled = false;
    camera->object->SetPosition(Position() + kEntranceCameraOffset);
    HoldHero(true);
    UpdateStatsUI();

    AWAIT(Seconds(kEntranceView));
    camera->controled = true;
    AWAIT(Seconds(kEntrancePause));
    HoldHero(false);
    FightStarted = true;
    if (targetPC) _target = targetPC->object;
}

void BossAI::StartBossMusic() {
    if (MusicController::Instance) MusicController::Instance->ChangeState(MusicController::MUSIC_STATE::BOSS);
}

// The bar

std::string BossAI::Title() const {
    const bool lesser =
        mob->mobPriority == Mob::MobPriority::miniBoss || mob->mobPriority == Mob::MobPriority::hero;
    // The prefix and the creature's id form the key for Tr: a mini-boss with the id "golem" looks
    // up "mobMiniBoss_golem".
    return Tr((lesser ? "mobMiniBoss_" : "mobName_") + mob->creatureID);
}

void BossAI::UpdateStatsUI() {
    if (!mob) return;
    if (textName) textName->text = Title() + LvlStr(mob->lvl);
    if (!hp1) return;
    hp1->fill = mob->HP / mob->HP_max();
    if (hp2) hp2->fill = hp1->fill;
}

// Levels 0 and 1 give nothing, 14 gives " XIV", 30 gives " XXX", 31 to 49 give " XXX+", and
// negative levels or 50 and up " XXX++". The early returns also keep the index into kUnits from
// going negative.
std::string BossAI::LvlStr(int lvl) {
    static constexpr const char* kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    if (lvl < 0 || lvl >= 50) return " XXX++";
    if (lvl > kMostWins) return " XXX+";
    return lvl <= 1 ? "" : " " + std::string(lvl / 10, 'X') + kUnits[lvl % 10];
}

// The fight

void BossAI::CheckOtherTargets() {
    if (const Ref<Character> hero = GameManager::LocalHero(); hero && !targetPC && !isHero) {
        targetPC = hero->Get<PlayerController>();
    }
    HasTarget();
    // What the trigger holds comes first. With nothing there, an arena boss searches by overlap,
    // while a roaming one keeps the target it has.
    if (trigger && trigger->IsRunning() && !trigger->targetsList.empty()) {
        TakeNearestSeenTarget();
    } else if (!isHero) {
        OverlapTargets(false);
    }
    if (!_target && !isHero && targetPC) _target = targetPC->object;
}

void BossAI::TakeNearestSeenTarget() {
    trigger->UpdateList();
    Ref<SceneObject> best;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<Creature>& seen : trigger->targetsList) {
        const float distance = SqrDistance(Position(), seen->Position());
        if (seen->faction == _creature->faction || distance >= nearest) continue;
        // The current target is exempt from the sight test, so stepping behind cover does not lose
        // it. Another enemy takes over only if it is both nearer and in sight.
        if (seen->object != _target && !Sees(seen->Position())) continue;
        best = seen->object;
        nearest = distance;
    }
    if (best) _target = best;
}

void BossAI::AddDamageLimitValue(float value) {
    dmg_limit_curValue += value;
    if (dmg_limit_curValue < dmg_limit) return;
    // The flinch goes by the body's local right, even for a boss that faces another side.
    if (_target && AngleBetween(ToTarget(), object->Front()) >= 90) return;
    // Reached only when the target is in the front half or there is none. Otherwise the full meter
    // is kept, and a later hit can still cause the flinch. Any surplus is lost: 17 plus a hit of 5
    // at a limit of 20 goes back to 0, not 2.
    dmg_limit_curValue = 0;
    Trigger("BossGetDamage");
}

void BossAI::ActivateSpawners(bool enable) {
    GameManager::Instance->ActivateSpawners(enable);
    spawnersActive = enable;
}

void BossAI::RotateToTarget(GlobalDirection dir) {
    if (Time::Scale() == 0 || !_target || staing <= 0) return;
    // The angle of that side from the body's right: Up 90, Right 0, Down -90, Left -180. For a
    // target at 30 degrees, Up gives a rotation of -60, which points the body's up side at 30.
    const float side = 90.f - 90.f * ToInt(dir);
    // Covers a share of the remaining angle with each call, so the turn slows as it closes in.
    // With staing 1 and speed_rotate 4 the share is 0.06.
    object->SetRotation(
        LerpAngle(object->Rotation(), AngleOf(ToTarget()) - side, staing * speed_rotate * kTurnPerRate));
}

// Only a hero nearby feels the rumble, but the camera shakes at any distance.
void BossAI::ShakeScene(float value) {
    const Ref<Character> hero = GameManager::LocalHero();
    if (hero && Distance(hero->Position(), Position()) < kShakeFeltWithin) Rumble(Haptic::failure);
    if (CameraController::Instance) CameraController::Instance->Shake(0.12f, value * 0.4f);
}

bool BossAI::IsHealthBelow(float share) const {
    return mob->HP < share * mob->HP_max();
}

void BossAI::Trigger(const std::string& name) {
    anim->SetTrigger(name);
}

// Both are needed: with its destination left in place, the path agent could set the body moving
// again.
void BossAI::StandStill() {
    rigid->velocity = {};
    if (_ai) _ai->destination.reset();
}

void BossAI::UpdateMinion(Ref<AIController> minion) {
    if (!NeedsTicks(minion)) return;
    minion->UpdateTick();
    minion->_creature->UpdateTick();
}

void BossAI::StepMinion(Ref<AIController> minion) {
    if (NeedsTicks(minion)) minion->FixedUpdateTick();
}

// Events of the clips

void BossAI::PushEveryone() {
    const Vec2 centre = Position() - object->Up();
    Shove(centre, 2, centre, 5);
}

void BossAI::PushFront() {
    // The push starts from the boss and not from the circle's centre, so even victims closer than
    // that centre are thrown forwards.
    Shove(Position() + Front(), 0.8f, Position(), 7);
}

// Factions are not compared, so allies within the mask are thrown as well. A victim with an
// AIController takes 6 damage, others 3.
void BossAI::Shove(Vec2 centre, float radius, Vec2 from, float strength) {
    for (const Ref<SceneObject>& found : ObjectsInCircle(centre, radius, targets)) {
        if (found == object) continue;
        if (const Ref<Creature> victim = found->Get<Creature>(); victim && victim->ctrl) {
            victim->ctrl->PushMeFromPoint(from, strength);
            victim->SetDamage({.dmg = kShoveDamage * DamageFactorAgainst(*victim),
                               .critical = kShoveCritical,
                               .notPlayerDamage = true,
                               .source = this});
        } else if (const Ref<Container> container = found->Get<Container>()) {
            container->SetDamage(kShoveContainerDamage, false, false);
        }
    }
}

// attackRange is the width of the circle, hence the half. With attackDistance 2 and attackRange 3
// it reaches from 0.5 to 3.5 ahead. Containers take damageMod itself as their damage, without the
// boss's own.
void BossAI::DamageFront(float damageMod) {
    const Vec2 centre = Position() + Front() * mob->attackDistance;
    for (const Ref<SceneObject>& found : ObjectsInCircle(centre, mob->attackRange * 0.5f, targets)) {
        if (found == object || !Sees(found->Position())) continue;
        if (const Ref<Creature> victim = found->Get<Creature>(); victim && victim->ctrl) {
            victim->SetDamage({.dmg = mob->attackDamage * DamageFactorAgainst(*victim) * damageMod,
                               .notPlayerDamage = true,
                               .source = this});
        } else if (const Ref<Container> container = found->Get<Container>()) {
            container->SetDamage(damageMod, false, false);
        }
    }
}

void BossAI::PlaySound(const std::string& key) {
    SFXController::PlaySFX(Catalogue::Load<Sound>(key));
}

// Death

void BossAI::OnDeath() {
    // The flag is set before anything else, so a call that comes in during the clean-up returns as
    // well.
    if (std::exchange(defeated_, true)) return;
    const char* winsKey = WinsKey();
    if (winsKey && PrefStore::GetInt(winsKey) == 0 && GamesService::IsSignedIn()) {
        GamesService::ReportProgress(winsKey, 100);
    }

    for (const Ref<SceneObject>& shown : ActiveOnDeath) SetShown(shown, true);
    for (const Ref<SceneObject>& hidden : DeactiveOnDeath) SetShown(hidden, false);
    if (hp1) hp1->object->Parent()->SetActive(false);
    // Goes before KillEveryone, which reaches only the mobs in the scene at that moment.
    ActivateSpawners(false);
    if (KillEveryoneOnDeath) KillEveryone();
    for (const Ref<UO_Door>& door : OpenAllOnDeath) door->needKey = false;
    if (firstFight_) DropGems();

    // Clamping before the addition keeps the count between 0 and 30: 7 becomes 8, and 30 is cut to
    // 29 and comes back to 30. It must follow the test for a first win above, which needs the old
    // count.
    if (winsKey) PrefStore::SetInt(winsKey, Clamp(PrefStore::GetInt(winsKey), -1, kMostWins - 1) + 1);
    // Comes after the new count is stored, so an override that reads it sees this win included.
    OnDefeated();
    if (MusicController::Instance)
        MusicController::Instance->ChangeState(MusicController::MUSIC_STATE::DUNGEON);
}

void BossAI::KillEveryone() {
    for (const Ref<Mob>& other : Scene::FindAll<Mob>()) {
        if (other->faction == c::Factions::Human) continue;
        // Nothing would tick a minion that lived on, so no defence may save it.
        other->SetDamage({.dmg = other->HP_max(), .notPlayerDamage = true, .ignoreDefence = true});
    }
}

void BossAI::DropGems() {
    std::vector<Ref<SceneObject>> loot;
    // With no gems set the loop makes nothing, and CreateLoot gets an empty list.
    for (int i = 0; gems && i < kFirstWinGems; ++i) {
        loot.push_back(Scene::Create(gems, Position()));
        // Each gem is switched off as soon as it is made, and goes to CreateLoot in that state.
        loot.back()->SetActive(false);
    }
    GameManager::Instance->CreateLoot(std::move(loot), mob);
}

}  // namespace gm
