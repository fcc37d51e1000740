/*
 * Tracks the monsters of a floor from registration to the last kill and starts what follows a
 * cleared floor. AddMob sorts them into lists, and CheckMobsOnFloor takes each slain one out,
 * counts it, and goes on to the boss or cleared-floor branch. Those branches show the message,
 * point to the stairs and offer healing. Kill counters are kept in the preferences, where the
 * achievement checks read them.
 */
#include "engine/gui/texts.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/base/quest_manager.h"
#include "game/core/analytics_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/mobs/range_trigger.h"
#include "game/mobs/spawner.h"
#include "game/player/player_controller.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "services/games/games_service.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Squared distances from the hero within which a monster's sight is halved, and halved again if unblocked.
constexpr float kNearStart = 50;
constexpr float kVeryNearStart = 35;

constexpr int kVeteransHeal = 2;
constexpr int kVeteransPortal = 3;

constexpr float kClearedLight = 0.85f;
constexpr float kClearedVignette = 0.25f;
constexpr float kLightReturnRate = 0.25f;

constexpr float kFastClearSeconds = 45;
constexpr int kClearStreak = 9;

constexpr char kUndeadKills[] = "undeadKiller";
constexpr char kBossKills[] = "godslayer";
constexpr char kMiniBossKills[] = "monsterHunter";
constexpr char kEliteKills[] = "giantHunter";

/// An achievement for a number of kills. Its id is also the preference that marks it as accepted.
struct KillAchievement {
    const char* id;
    const char* counter;
    int kills;
};
constexpr KillAchievement kKillAchievements[] = {
    {"undeadKiller2", kUndeadKills, 300},
    {"KilledMonsters1", pref::kKilledMonsters, 200},
    {"KilledMonsters2", pref::kKilledMonsters, 800},
    {"KilledMonsters3", pref::kKilledMonsters, 2000},
    {"KilledMonsters4", pref::kKilledMonsters, 10000},
    {"godslayer2", kBossKills, 50},
    {"monsterHunter2", kMiniBossKills, 50},
    {"giantHunter2", kEliteKills, 50},
};

void ReportKill(const Mob& mob) {
    if (!GamesService::IsSignedIn()) return;
    GamesService::UnlockOnce("firstBlood", "firstBlood");
    if (mob.mobClass == Mob::MobClassess::undead) PrefStore::AddInt(kUndeadKills);
    // Totals are compared with at least, not equal, so a mark passed while signed out is still
    // noticed at the next kill after signing in.
    for (const auto& [id, counter, kills] : kKillAchievements) {
        if (PrefStore::GetInt(counter) >= kills) GamesService::UnlockOnce(id, id, -1);
    }
}

void UnlockClearAchievement(const std::string& id) {
    if (PrefStore::HasKey(id)) return;
    // The id is captured by value because the answer may come after this call has returned. It is
    // stored only on acceptance, so a refused report is tried again at a later clear.
    GamesService::ReportProgress(id, 100, [id](bool accepted) {
        if (accepted) PrefStore::SetFloat(id, 1);
    });
}

void ReportClear(float seconds) {
    if (!GamesService::IsSignedIn()) return;
    if (seconds <= kFastClearSeconds) UnlockClearAchievement("professional");
    if (PrefStore::GetInt(pref::kNormalAttack) == 0) UnlockClearAchievement("justForLuls");
    if (PrefStore::GetInt(pref::kClearsList) >= kClearStreak) UnlockClearAchievement("springClear");
}

void CountClearedFloor(Ref<Character> hero) {
    if (hero) hero->Get<PlayerController>()->ClearedFloorsIncrement();
}

}  // namespace

void GameManager::AddMob(Ref<AIController> ai, bool useAI) {
    if (Contains(mobsAI, ai)) return;
    if (useAI) {
        // Only the owner tells the other peers, so that one monster is not announced by several
        // clients.
        if (Network::IsMine(*ai)) Network::Call(*ai, Peers::othersBuffered, "AddToGM_RPC");
        mobsAI.push_back(ai);
    }
    // The monsters in mobsGo must fall before the floor counts as cleared; those with uncheckInGM
    // go to the other list and hold nothing up. mobsCount is not lowered by CheckMobsOnFloor, so
    // it still tells later that the floor had monsters.
    if (const auto mob = ai->Get<Mob>(); mob && !mob->uncheckInGM) {
        mobsGo.push_back(ai->object);
        ++mobsCount;
    } else {
        mobsGoAlt.push_back(ai->object);
    }
}

void GameManager::Recalculate_AI_Range() {
    const Ref<Character> mine = Player_Mine();
    const Ref<SceneObject> hero = mine ? mine->object : Scene::FindByTag("Player");
    if (!hero) return;
    for (const Ref<AIController>& mob : mobsAI) {
        if (!mob) continue;
        const float sqrDistance = SqrDistance(mob->Position(), hero->Position());
        // A squared distance of 40 gives 0.5, and 30 gives 0.25 if the monster sees the hero or
        // 0.5 if a wall is between them. At 50 and beyond sight is unchanged.
        float factor = sqrDistance < kNearStart ? 0.5f : 1;
        if (sqrDistance < kVeryNearStart && mob->Sees(hero->Position())) factor *= 0.5f;

        // Scales the current value in place, so a second call would shrink the same ranges again.
        // The trigger ring gets the same factor to stay in step with it.
        mob->agrRange *= factor;
        if (!mob->trigger) continue;
        mob->trigger->object->SetLocalPosition({});
        const auto ring = mob->trigger->Get<CircleCollider>();
        ring->SetRadius(ring->Radius() * factor);
    }
}

void GameManager::ActivateSpawners(bool enable) {
    for (const Ref<Spawner>& spawner : Scene::FindAll<Spawner>()) spawner->SetEnabled(enable);
}

void GameManager::UpdateBloodList() {
    std::erase_if(bloodsGo, [](const Ref<SceneObject>& blood) { return !blood; });
}

void GameManager::BloodListClear() {
    // Blood with an enabled trigger still has an effect and stays listed. The predicate may
    // destroy as it goes, since erase_if applies it exactly once to each entry.
    std::erase_if(bloodsGo, [](const Ref<SceneObject>& blood) {
        if (!blood) return true;
        const auto trigger = blood->Get<CircleCollider>();
        const bool onlyForShow = !trigger || !trigger->Enabled();
        if (onlyForShow) blood->Destroy();
        return onlyForShow;
    });
}

void GameManager::CheckMobsOnFloor(Ref<SceneObject> mob) {
    const auto slain = mob->Get<Mob>();
    if (!slain) return;

    // Drops the null and inactive entries, so that leftovers cannot keep the floor from being
    // cleared. The slain monster must still be active here, or it leaves the list now and its kill
    // is not counted below.
    std::erase_if(mobsGo, [](const Ref<SceneObject>& other) { return !other || !other->IsActive(); });
    // Only a monster found on the list raises the total, so a repeated call for the same one does
    // not add to it.
    if (RemoveFirst(mobsGo, mob)) {
        PrefStore::AddInt(pref::kKilledMonsters);
        RemoveFirst(mobsAI, mob->Get<AIController>());
    }

    // A boss ends the floor at once, whatever else is alive. Otherwise the list has to be empty,
    // and in an arena this applies only to an ambush.
    if (slain->IsBoss()) {
        OnBossSlain();
    } else if (mobsGo.empty() && (!BossArena || location == Locations::_ambush)) {
        OnFloorCleared();
    }
    if (slain->mobPriority == Mob::MobPriority::elite) PrefStore::AddInt(kEliteKills);
    if (slain->mobPriority == Mob::MobPriority::miniBoss) {
        ShowMessage(Tr("mobMiniBoss_" + slain->creatureID) + " " + Tr("FloorClearedMiniBoss"),
                    ShowLevelClearedSound);
        PrefStore::AddInt(kMiniBossKills);
    }

    // Comes after the elite, miniboss and boss counters are raised, so the fiftieth such kill is
    // seen by the achievement check at once.
    ReportKill(*slain);
    QM->SendCondition(QuestTypes::KILLING_MONSTERS, slain->creatureID);
    QM->SendCondition(QuestTypes::KILLING_MONSTERS_CLASS, EnumName(slain->mobClass));
    AnalyticsManager::OnKillingMob(slain);
}

void GameManager::OnBossSlain() {
    ShowMessage(Tr("GiantFallCaps"), ShowLevelClearedSound);
    PrefStore::AddInt(kBossKills);
    CountClearedFloor(Player_Mine());
    PointToStairs();
    HealMe();
}

void GameManager::OnFloorCleared() {
    floorWasCleared = true;
    ShowMessage(Tr(BossArena ? "FloorClearedAmbush" : "FloorCleanedCaps"), ShowLevelClearedSound);
    CreateDirArrow();
    // An ambush shows its message and the arrow but counts neither as a cleared floor nor towards
    // the clear achievements.
    if (location != Locations::_ambush) {
        CountClearedFloor(Player_Mine());
        ReportClear(Time::Now() - timeFloorStart);
    }
    // Two veterans offer healing, three offer the portal as well, provided the floor has stairs to
    // lead to.
    if (veterans >= kVeteransHeal) SetShown(HealButton, true);
    if (veterans >= kVeteransPortal && FloorStairs()) SetShown(PortalButton, true);
}

void GameManager::PointToStairs() {
    PrefStore::SetInt(pref::kThisIsClear, 1);
    const Ref<Character> hero = Player_Mine();
    if (hero && StairsArrow) Scene::Create(StairsArrow, hero->Position());
}

void GameManager::CreateDirArrow() {
    PointToStairs();
    Run(LightAfterFloorCleared());
    ActivateSpawners(false);
}

Routine GameManager::LightAfterFloorCleared() {
    const Ref<Character> hero = Player_Mine();
    const Ref<Light> light = hero ? hero->object->GetInChildren<Light>() : nullptr;
    const Ref<Vignette> vignette = Scene::Find<Vignette>();
    // Light and vignette are tested on each pass as they may be gone after a wait. From 0.4 the
    // vignette needs about 0.6 seconds to reach 0.25.
    while (light && vignette &&
           (light->intensity < kClearedLight || vignette->intensity > kClearedVignette)) {
        if (light->intensity < kClearedLight && SettingsManager::IsOn(&SettingsManager::vid_otherLight)) {
            light->intensity += kLightReturnRate * Time::kPhysicsStep;
        }
        if (vignette->intensity > kClearedVignette) vignette->intensity -= kLightReturnRate * Time::Delta();
        AWAIT(FrameEnd());
    }
}

void GameManager::KillThemAll() {
    // An earlier run is stopped first, so two routines never strike the same monsters side by
    // side.
    killing_.Stop();
    killing_ = Run(KillCountedMobs());
}

/// Takes several passes, since some monsters leave others behind.
Routine GameManager::KillCountedMobs() {
    constexpr int kPasses = 10;
    constexpr float kOverkill = 10;
    // The limit of passes matters because humans are spared: one left in the list would otherwise
    // keep the loop going forever.
    for (int pass = 0; pass < kPasses && !mobsGo.empty(); ++pass) {
        // Works on a copy, since a death can lead to CheckMobsOnFloor, which removes entries from
        // mobsGo.
        const std::vector<Ref<SceneObject>> victims(mobsGo.rbegin(), mobsGo.rend());
        for (const Ref<SceneObject>& victim : victims) {
            const Ref<Creature> creature = victim ? victim->Get<Creature>() : nullptr;
            if (!creature || creature->HP <= 0 || creature->faction == c::Factions::Human) continue;
            creature->SetDamage({.dmg = kOverkill * creature->HP_max()});
        }
        AWAIT(Seconds(0.1f));
    }
}

Routine GameManager::SlowMo(float time) {
    Time::SetScale(0.6f);
    AWAIT(Seconds(time));
    // Returns to normal speed, not to whatever scale was set before the call.
    Time::SetScale(1);
}

}  // namespace gm
