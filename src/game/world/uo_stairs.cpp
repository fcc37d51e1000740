/*
 * Moves a run from scene to scene: stairs lead down a floor, into a boss's arena or on to the next
 * location, and gates lead to a side scene and back. Using the stairs first settles the floor
 * being left, then takes one of three ways: back from a detour, out of the tutorial, or down
 * through Descend. Scenes share their state through PrefStore, which holds the depth, the endless
 * flag, the unlocked places and the scene to return to.
 */
#include "game/world/uo_stairs.h"

#include "game/core/fading.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/core/temp_saving_manager.h"
#include "game/creatures/creature.h"
#include "game/items/container.h"
#include "game/saving/dungeon_saving.h"
#include "game/saving/saving_object.h"
#include "game/ui/music_controller.h"
#include "game/ui/passive_skills_ui.h"
#include "game/ui/sfx_controller.h"
#include "game/world/usable_object.h"
#include "services/games/games_service.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using Music = MusicController::MUSIC_STATE;

constexpr int kFloorsBeforeBoss = 5;
constexpr float kTutorialPause = 0.2f;
constexpr char kClearFloors[] = "clearFloors";

/// A location of the campaign, with the boss behind its last floor and what the boss's defeat opens.
struct Chapter {
    Locations floors;
    Locations boss;
    Locations next;
    Locations opens;
    /// Otherwise the boss starts its own music.
    bool startsBossMusic;
    /// The next location starts with a camera of its own.
    bool leavingEndsCamera;
};

// The last two locations of a row can differ: the prison's boss leads on to waterDung but opens
// tomb.
constexpr Chapter kCampaign[] = {
    {Locations::catacombs, Locations::catacombsBoss, Locations::prison, Locations::prison, true, true},
    {Locations::prison, Locations::prisonBoss, Locations::waterDung, Locations::tomb, true, true},
    {Locations::waterDung, Locations::waterDungBoss, Locations::ruins, Locations::ruins, false, false},
};

bool IsDetour(Locations location) {
    return location == Locations::_shop || location == Locations::_ambush || location == Locations::_treasury;
}

bool IsEndless() {
    return PrefStore::GetInt(pref::kEndless) != 0;
}

std::string SceneOf(Locations location) {
    return "floor_" + EnumName(location);
}

std::string EndlessKey(Locations location) {
    return EnumName(location) + "Endless";
}

void Unlock(const std::string& key) {
    // A value already above zero stays, because an endless key also holds the record that the
    // world map shows.
    if (PrefStore::GetInt(key) == 0) PrefStore::SetInt(key, 1);
}

void PlayMusic(Music state) {
    if (MusicController::Instance) MusicController::Instance->ChangeState(state);
}

void Travel(const std::string& sceneName, bool mayDetour = true, bool destroyCamera = false) {
    // Every peer would draw a detour of its own and split the party.
    Fading::LoadScene(sceneName, destroyCamera, true, mayDetour && !Network::InRoom());
}

void CountFloorLeft(const GameManager& hub) {
    // Floor 5 of a plain run adds nothing to the count below, while floor 5 of an endless one
    // does.
    const bool lastFloor = !IsEndless() && hub.curDungLvl == kFloorsBeforeBoss;
    if (!lastFloor && hub.location != Locations::_shop && hub.location != Locations::_ambush) {
        PrefStore::AddInt(pref::kRealDeep);
    }
    PrefStore::SetInt(pref::kFirstAwake, 1);
    const bool cleared = PrefStore::GetInt(pref::kThisIsClear) == 1 || hub.mobsCount == 0;
    // A streak: with 3 stored, leaving a cleared floor makes it 4, and leaving one with mobs on it
    // makes it 0.
    PrefStore::SetInt(pref::kClearsList, cleared ? PrefStore::GetInt(pref::kClearsList) + 1 : 0);

    // A resumed floor keeps its snapshot until it is left.
    if (hub.location == Locations::_shop) DungeonSaving::RemoveStaticSaves();
    // A detour ends here with the saves and the loading flag untouched, so a floor that a gate has
    // stored can still be resumed.
    if (IsDetour(hub.location)) return;
    DungeonSaving::RemoveSaves();
    PrefStore::SetInt(pref::kNeedLoading, 0);
    // Reported only when no Container is left in the scene, and not for a boss arena.
    if (!hub.BossArena && !Scene::Find<Container>()) GamesService::ReportProgress("nothingLeftWhole", 100);
}

void EnterBoss(const Chapter& chapter) {
    PrefStore::SetInt(kClearFloors, 0);
    // LeaveBoss does not set the depth itself, so the 1 stored here also has to serve the location
    // after the boss.
    PrefStore::SetInt(pref::kCurDeep, 1);
    Unlock(EnumName(chapter.boss));
    if (chapter.startsBossMusic) PlayMusic(Music::BOSS);
    Travel(SceneOf(chapter.boss), false);
}

void LeaveBoss(const Chapter& chapter) {
    PrefStore::SetInt(kClearFloors, 0);
    // After the prison's boss, tomb is unlocked only while its endless key is 0; the prison is
    // unlocked whatever its endless key holds.
    if (chapter.opens == Locations::prison || PrefStore::GetInt(EndlessKey(chapter.opens)) == 0) {
        Unlock(EnumName(chapter.opens));
    }
    Unlock(EndlessKey(chapter.floors));
    PlayMusic(Music::DUNGEON);
    Travel(SceneOf(chapter.next), true, chapter.leavingEndsCamera);
}

/// The ruins have no boss: past their last floor the run goes on as an endless one.
void FinishCampaign() {
    PrefStore::SetInt(kClearFloors, 0);
    Unlock(EnumName(Locations::altarOfLight));
    Unlock(EndlessKey(Locations::ruins));
    // From here on IsEndless is true, so the floors that follow, 6 and deeper, no longer count as
    // a last floor in Descend.
    PrefStore::SetInt(pref::kEndless, 1);
}

/// Does nothing in a place that leads nowhere, such as the town.
void Descend(Locations location, int depth) {
    // Read once, before FinishCampaign can turn the endless flag on. In the catacombs, depth 5
    // leads to the boss, while depth 4, or depth 5 of an endless run, leads to one floor deeper in
    // the same location.
    const bool lastFloor = depth >= kFloorsBeforeBoss && !IsEndless();
    for (const Chapter& chapter : kCampaign) {
        // Leaving an arena depends neither on the depth nor on the endless flag.
        if (location == chapter.boss) return LeaveBoss(chapter);
        if (location == chapter.floors && lastFloor) return EnterBoss(chapter);
    }
    using enum Locations;
    // The crypt and the tomb have no row in the campaign, so they go on floor after floor without
    // a boss.
    if (!Contains(std::array{catacombs, crypt, prison, tomb, waterDung, ruins}, location)) return;
    if (location == ruins && lastFloor) FinishCampaign();
    PrefStore::SetInt(pref::kCurDeep, depth + 1);
    Travel(SceneOf(location));
}

}  // namespace

REGISTER_COMPONENT(UO_Stairs, IUO)
REGISTER_COMPONENT(UO_Move_to_Location, IUO)
REGISTER_COMPONENT(Stairs, Component)

bool UO_Stairs::Condition(Ref<Creature> creature) {
    // Offline even a null creature passes; in a room, one without a NetworkView is refused.
    if (!Network::InRoom()) return true;
    const Ref<NetworkView> view = creature ? creature->Get<NetworkView>() : nullptr;
    return view && view->IsHosts();
}

void UO_Stairs::OnUse() {
    // OnUseRPC brings the call to the peers, and a use sent by anyone but the host ends here.
    if (!Network::SenderIsHost()) return;
    GameManager& hub = *GameManager::Instance;
    if (TSM) TSM->OnDestroyFunction();
    PrefStore::DeleteKey("SeedJSON");
    hub.SavePrefs();
    // Has to come before Descend, which may turn the endless flag on: the last floor of the ruins
    // would then be counted as an endless one.
    CountFloorLeft(hub);

    // Worked out before the key is deleted, since both the destination and the clearing of marks
    // at the end depend on it.
    const bool returning = IsDetour(hub.location) && PrefStore::HasKey(pref::kPrevLocation);
    if (IsDetour(hub.location)) {
        const std::string sceneName = PrefStore::GetString(returning ? pref::kPrevLocation : pref::kLoc);
        PrefStore::DeleteKey(pref::kPrevLocation);
        Travel(sceneName);
    } else if (hub.location == Locations::tutorial) {
        PrefStore::SetInt("tutorialComplete", 1);
        if (const Ref<PassiveSkillsUI> classChoice = Scene::Find<PassiveSkillsUI>()) classChoice->ShowUI();
        Run(LoadAfterPause(SceneOf(Locations::catacombs)));
    } else {
        Descend(hub.location, hub.curDungLvl);
    }
    PrefStore::SetInt(pref::kHelloFromGates, 0);
    const bool noMarks = PrefStore::GetString("tso__LIST").empty();
    Log::Info("clearTempSavedList: {}, tso empty: {}", returning ? "False" : "True",
              noMarks ? "True" : "False");
    // Marks are kept only on the way back from a detour to the stored previous scene.
    if (!returning) TempSavingManager::ClearMarks();
}

/// Offline the game stands still until the class choice lets time run again.
Routine UO_Stairs::LoadAfterPause(std::string sceneName) {
    if (!Network::InRoom()) Time::SetScale(0);
    AWAIT(Seconds(kTutorialPause));
    SFXController::PlaySFX(UO->SFX_OnUse);
    Travel(sceneName);
}

void UO_Move_to_Location::Initialize() {
    // Without a condition the gate stays. With condition_int at 3, a stored 2 removes it and a
    // stored 3 keeps it.
    if (!condition_str.empty() && PrefStore::GetInt(condition_str) < condition_int) object->Destroy();
}

void UO_Move_to_Location::OnUse() {
    // Comes before SaveFloor, so that the snapshot is taken with the mark already inactive.
    if (const Ref<SavingObject> mark = Get<SavingObject>(); mark && removeAfterUse) mark->active = false;
    if (_returnToDungeon) {
        if (GameManager::Instance->location == Locations::_shop) DungeonSaving::RemoveStaticSaves();
        Travel(PrefStore::GetString(pref::kPrevLocation));
        PrefStore::SetInt(pref::kHelloFromGates, 0);
        return;
    }
    GameManager& hub = *GameManager::Instance;
    PrefStore::SetInt(pref::kHelloFromGates, 1);
    hub.SavePrefs();
    // Flags the snapshot for resuming; CountFloorLeft lowers the flag once the floor is left by
    // its stairs.
    PrefStore::SetInt(pref::kNeedLoading, 1);
    hub.Get<DungeonSaving>()->SaveFloor(false);
    Travel(targetSceneID, false);
    // Both the return branch above and the stairs of a detour read this name to find the way back.
    PrefStore::SetString(pref::kPrevLocation, Scene::Name());
}

}  // namespace gm
