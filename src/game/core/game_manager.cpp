/*
 * Runs a floor from its creation until the application quits. `OnCreated` finds the parts, loads
 * the stored values and registers the heroes; `StartFloor` waits for a co-op floor to be built and
 * then opens play; after that the frame and physics steps drive the active monsters in `mobsAI`.
 * Losing the focus stores a snapshot of the run and regaining it drops that again, with
 * `deleteKey` telling `OnQuit` whether to call `ExitPrefs`. `awakeSucc` and `startSucc` hold back
 * `SavePrefs` until both start-up stages are through.
 */
#include "game/core/game_manager.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/render/light.h"
#include "game/base/pet_ui_container.h"
#include "game/base/quest_manager.h"
#include "game/core/analytics_manager.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation_manager.h"
#include "game/generation/world_grid.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/mobs/boss_ai.h"
#include "game/player/player_input_manager.h"
#include "game/progression/hero_progress.h"
#include "game/saving/dungeon_saving.h"
#include "game/ui/camera_controller.h"
#include "game/ui/music_controller.h"
#include "game/ui/rumble.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"
#include "game/world/location_manager.h"
#include "game/world/tutorial_manager.h"
#include "services/multiplayer/network.h"

namespace gm {

REGISTER_COMPONENT(GameManager, Component)

namespace {

using MusicState = MusicController::MUSIC_STATE;

// One game second lasts 40 real ones.
constexpr float kWelcomeTimeScale = 0.025f;
constexpr float kTitleDelay = 0.6f;
constexpr float kQuestReportDelay = 3;

MusicState MusicFor(Locations location) {
    switch (location) {
        case Locations::catacombsBoss:
        case Locations::prisonBoss:
        case Locations::altarBoss: return MusicState::BOSS;
        case Locations::_shop:
        case Locations::town: return MusicState::CAMP;
        case Locations::_ambush: return MusicState::AMBUSH;
        case Locations::tutorial: return MusicState::MAIN_MENU;
        default: return MusicState::DUNGEON;
    }
}

void SwitchMusic(MusicController& music, MusicState state) {
    music.ChangeState(state);
    music.Init();
}

/// Music that already suits the floor plays on.
void StartMusic(MusicController& music, Locations location) {
    music.enableMute = location != Locations::_ambush;
    if (location == Locations::tutorial) {
        music.ChangeStateEvent(music.musicList_EVENTS_tutorial);
        music.Init();
        // A `curClip` of -1 counts as nothing playing, so the tutorial falls back on the menu's
        // music, and below a floor starts its own.
        if (music.curClip == -1) SwitchMusic(music, MusicState::MAIN_MENU);
    } else if (music.curClip == -1 || music.MusicState != MusicFor(location)) {
        SwitchMusic(music, MusicFor(location));
    }
}

/// Monsters that join or leave during a tick are safe: the list is walked by index.
template <class Tick>
void TickEach(const std::vector<Ref<AIController>>& mobs, Tick tick) {
    for (std::size_t i = 0; i < mobs.size(); ++i) {
        // A copy, since a tick that adds a monster may move the list's storage and leave a
        // reference dangling. If monster 2 is erased in its own tick, 3 takes its index and waits
        // for the next round.
        const Ref<AIController> mob = mobs[i];
        if (mob && mob->object->IsActive()) Guarded(mob->object->name, [&] { tick(*mob); });
    }
}

}  // namespace

void GameManager::OnCreated() {
    Instance = this;
    isConnected = Network::IsConnected();
    veterans = PrefStore::GetInt(pref::kBldVeterans);
    FindParts();
    // Comes before the music: with no `MusicController` yet, this step creates the camera, and
    // `PlayFloorMusic` does nothing without a controller.
    SetUpCamera();
    PlayFloorMusic();

    LoadPrefs();
    if (settings) settings->SetUp();
    HidePanels();

    if (!PrefStore::HasKey(pref::kCurLocation)) PrefStore::SetInt(pref::kCurLocation, 0);
    if (PrefStore::GetInt(pref::kFirstAwake) == 0) PrefStore::SetFloat(pref::kFirstAwakeTime, Time::Now());
    PrefStore::SetInt(pref::kReloadDung, 0);
    showInvNew = PrefStore::GetInt(pref::kNewItem) == 1;

    if (BossArena) {
        WG = Get<WorldGrid>();
        WG->InitGrid(ToInt(bossArenaGridSize.x), ToInt(bossArenaGridSize.y));
    }
    if (RegisterHeroes() && PrefStore::GetInt(pref::kNewDungeon) == 0) {
        StoreRunStart(PrefStore::GetInt(pref::kCurGems));
    }
    // Set last, so that a failure above keeps `SavePrefs` from writing values that were never
    // loaded.
    awakeSucc = true;
}

void GameManager::FindParts() {
    PIM = Get<PlayerInputManager>();
    QM = Get<QuestManager>();
    analyticsManager = Scene::Find<AnalyticsManager>();
    rightBar = object->GetInChildren<UI_RightTopBar>(Search::All);
    PetUI = object->GetInChildren<PetUI_container>(Search::All);
    moneyModAnim = moneyModText->Get<Animator>();
    gemsModAnim = gemsModText->Get<Animator>();
    messageAnim = messageText->Get<Animator>();
}

void GameManager::PlayFloorMusic() const {
    if (MusicController::Instance) StartMusic(*MusicController::Instance, location);
}

void GameManager::SetUpCamera() {
    // A missing `MusicController` stands for a missing camera; one that is already there is used
    // again.
    if (!MusicController::Instance) Scene::Create(CAMERA);
    const Ref<CameraController> camera = CameraController::Instance;
    if (!camera) return;
    camera->SetEnabled(true);
    if (!BossArena) camera->controled = true;

    // The builder may come later in the scene than the hub.
    const auto builder = object->GetInChildren<GenerationManager>();
    const auto lighting = camera->Get<Lighting>();
    // An alpha of 0 in the builder leaves the camera's light as it was.
    if (builder && lighting && builder->cameraAmbient.a > 0) lighting->ambient = builder->cameraAmbient;
}

void GameManager::HidePanels() {
    for (const auto& panel : {LeaveWarning, SaveWarning, TextBox, ChestScreen, SettingsGO, HealButton,
                              PortalButton, stickSetComplete}) {
        SetShown(panel, false);
    }
    SetShown(UseButton, false);
    SetShown(DeathScreenAnim, false);
}

void GameManager::LoadPrefs() {
    curMoney = PrefStore::GetInt(pref::kMoney);
    curDungLvl = PrefStore::GetInt(pref::kCurDeep, 1);
    const Ref<BossAI> boss = BossArena ? Scene::Find<BossAI>() : nullptr;
    // Stays 0 outside an arena, and in one where no boss is found.
    curBossLvl = boss ? boss->Get<Creature>()->lvl : 0;
    curGems = gemsDefault = PrefStore::GetInt(pref::kGems);
    ChangeLang(0);
}

void GameManager::OnStart() {
    Run(StartFloor());
}

Routine GameManager::StartFloor() {
    // Only co-op waits here, and a floor without a builder goes straight on.
    while (isConnected && GenerationManager::Instance && !GenerationManager::Instance->WasGenerated) {
        AWAIT(NextPhysicsStep());
    }
    // The inventory sets itself up when first shown, and items may arrive before the player opens it.
    SetShown(InventoryGO, true);
    SetShown(InventoryGO, false);
    if (locationName) locationName->text = LocationTitle();

    const bool firstFloorEver = location == Locations::catacombs && HelloWorldGo &&
                                PrefStore::GetInt(pref::kHelloWorld) == 0 &&
                                PrefStore::GetInt(pref::kMaxRaids) == 0;
    SetShown(HelloWorldGo, firstFloorEver);
    if (firstFloorEver) {
        // Marked when shown, not when closed, so the welcome does not come back if the player
        // never closes it. Until `HelloWorldClose` the change to the GAME state waits.
        PrefStore::SetInt(pref::kHelloWorld, 1);
        HelloWorldGo->GetInChildren<Button>()->Focus();
    } else {
        ChangeState(ScreenStates::GAME);
    }

    PrefStore::SetInt(pref::kThisIsClear, 0);
    timeFloorStart = Time::Now();
    frameRate_.timeleft = updateInterval;
    // The title comes 0.6 seconds from now, and the quest report 3 seconds after it, at 3.6.
    After(kTitleDelay, [this] { StartInv1(); });
    Rumble(Haptic::light);
    startSucc = true;
    if (firstFloorEver) {
        // The fade's own start sets the time going in the same frame; the welcome slows it after that.
        AWAIT(FrameEnd());
        // The welcome may be closed during that frame, and the slowdown would then be set in the
        // middle of play.
        if (IsShown(HelloWorldGo)) Time::SetScale(kWelcomeTimeScale);
    }
}

std::string GameManager::LocationTitle() const {
    const std::string& name = Tr("locations_" + EnumName(location));
    return BossArena ? name : name + " " + Tr("main_lvl_short") + ToText(curDungLvl);
}

void GameManager::StartInv1() {
    if (ShowLocationTitle) ShowMessage(LocationTitle(), ShowFloorNameSound);
    After(kQuestReportDelay, [this] { StartInv2(); });
}

void GameManager::StartInv2() {
    QM->SendCondition(QuestTypes::MOVE_TO_FLOOR, EnumName(location), curDungLvl);
}

void GameManager::ShowMessage(const std::string& message, Asset<Sound> sound) {
    messageText->text = message;
    messageAnim->SetTrigger("Show");
    SFXController::PlaySFX(sound);
}

void GameManager::HelloWorldClose() {
    SetShown(HelloWorldGo, false);
    ChangeState(ScreenStates::GAME);
}

void GameManager::FrameStep() {
    UpdateFrameRate();
    // A death screen that has handled the frame ends it here: no monster ticks and no key is
    // polled.
    if (screenState == ScreenStates::DEATHSCREEN && PollDeathScreen()) return;
    TickEach(mobsAI, [](AIController& mob) {
        // The creature goes first, so that its AI acts on this frame's state.
        mob._creature->UpdateTick();
        mob.UpdateTick();
    });
    if (!Player_Mine()) RegisterLateHero();
    CountIn();
    ShowCounters();
    PollKeys();
}

void GameManager::PhysicsStep() {
    ShowFloorCounters();
    TickEach(mobsAI, [](AIController& mob) { mob.FixedUpdateTick(); });
}

void GameManager::OnFocusChanged(bool focused) {
    Log::Info("APPLICATION FOCUS: {}; deleteKey: {}", focused, deleteKey);
    try {
        if (focused) {
            DropSnapshot();
            return;
        }
        // The snapshot sets its mark in the preferences, so the save has to follow it.
        StoreSnapshot();
        PrefStore::ManualySave();
        ReleaseHeldInput();
        // These stay as they are: a change of resolution may cost the focus while its question is open.
        constexpr ScreenStates kStopped[] = {ScreenStates::DEATHSCREEN, ScreenStates::PAUSE,
                                             ScreenStates::INPUT_SETTINGS};
        // A co-op game goes on, since the other players do not stop.
        if (!isConnected && !Contains(kStopped, screenState)) ChangeState(ScreenStates::PAUSE);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

/// The system may kill a game that is out of sight; the snapshot lets the run go on afterwards.
void GameManager::StoreSnapshot() {
    const Ref<Character> hero = Player_Mine();
    // The snapshot of a floor that is being left would be taken for the next one.
    if (Fading::IsLeaving()) return;
    // With no living hero nothing is stored, and `deleteKey` and the mark keep their values.
    if (!CanStoreFloor() || !hero || !hero->object->IsActive() || !hero->alive) return;
    // The coins and levels gained here are no longer on the floor to be gained again.
    SavePrefs();
    // Without its floor the mark would offer the next start a run that is not there.
    if (Network::IsHost() && !StoreFloor()) return;
    // `OnQuit` will now skip `ExitPrefs`. A guest gets here without storing a floor, since that is
    // the host's part.
    deleteKey = false;
    PrefStore::SetInt(pref::kNeedLoading, 1);
}

bool GameManager::StoreFloor() {
    DungeonSaving& saving = *Get<DungeonSaving>();
    return location == Locations::_shop ? saving.SaveStaticLocation() : saving.SaveFloor(true);
}

// Play goes on from memory, so the stored copy must not let the same stretch be played again. The
// shop gives up its own save alone and leaves `deleteKey` and the mark as they are.
void GameManager::DropSnapshot() {
    // A gate has just written the one to come back to.
    if (Fading::IsLeaving()) return;
    if (location == Locations::_shop) {
        DungeonSaving::RemoveStaticSaves();
    } else if (!BossArena) {
        // A snapshot that exists while in an arena is that of the floor to return to.
        DungeonSaving::RemoveSaves();
        deleteKey = true;
        PrefStore::SetInt(pref::kNeedLoading, 0);
    }
}

void GameManager::OnQuit() {
    Log::Info("APPLICATION QUIT; deleteKey: {}", deleteKey);
    SavePrefs();
    // On an ordinary floor, losing the focus clears the flag once the snapshot is stored, so a
    // game closed then keeps its run; regaining the focus sets it, and quitting after that calls
    // `ExitPrefs`.
    if (deleteKey) ExitPrefs();
    if (isConnected && Network::InRoom()) Network::LeaveRoom();
}

void GameManager::SavePrefs() {
    // Before the start is complete, or once the run is closed, the stored values must not be
    // overwritten.
    if (!awakeSucc || !startSucc || runClosed_) return;
    // The change in `moneyMod` is stored along with `curMoney`, and the sum stops at the integer's
    // limit instead of wrapping.
    PrefStore::SetInt(pref::kMoney, SaturatingAdd(curMoney, moneyMod));
    PrefStore::SetInt(pref::kCurGems, curGems);
    // With no hero here the stored level stays.
    if (const Ref<Character> hero = Player_Mine()) {
        PrefStore::SetInt(HeroProgress::PointsKey(hero->charClass), hero->lvl);
    }
    PrefStore::ManualySave();
}

void GameManager::ClearAllPrefs() {
    PrefStore::DeleteAll();
}

}  // namespace gm
