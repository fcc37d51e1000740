/*
 * Moves a running floor between play, pause, inventory and its other screens, and carries out the
 * ways of leaving it. ChangeState is the centre: it stores the state, stops the clock outside play
 * when not connected, and hands over to an Enter method that shows and hides panels and moves the
 * focus. The button handlers check the hero and the state first, then go through ChangeState, or
 * set screenState alone where an open chest must keep the clock stopped. Both ways out write the
 * preferences before the scene changes or the program quits.
 */
#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "engine/scene/engine.h"
#include "game/core/fading.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/core/temp_saving_manager.h"
#include "game/creatures/character.h"
#include "game/items/chest_container.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_tabs.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_manager.h"
#include "game/ui/camera_controller.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/question.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

/// The pause may have been closed by the time the question comes.
void ShowQuestion(Ref<SceneObject> panel) {
    AskAfterPress(
        [panel] { SetShown(panel, GameManager::Instance->screenState == GameManager::ScreenStates::PAUSE); });
}

// Empty entries are erased first, so that index 0 and front() name a real item. An empty bag
// passes null and leaves selectedIndex as it was.
void DisplayBag(InventoryManager& screen, Character& hero) {
    std::erase_if(hero.inventory, [](const Asset<SO_Item>& item) { return !item; });
    if (!hero.inventory.empty()) screen.selectedIndex = 0;
    screen.DisplayInventory(hero.inventory, hero.inventory.empty() ? nullptr : hero.inventory.front());
    screen.UpdateStats();
    // Puts the list back at its origin, so an offset left from an earlier visit does not carry
    // over.
    if (screen.invSizeRect) UiRect::Of(*screen.invSizeRect).pos = {};
}

}  // namespace

void GameManager::ChangeState(ScreenStates state) {
    // Stored before the Enter methods run, because EnterGame ends in ShowHiringScreen, which
    // compares this value.
    screenState = state;
    // A connected game keeps its clock as it is behind menus; only a game played alone is stopped.
    if (state != ScreenStates::GAME && !isConnected) Time::SetScale(0);
    if (state == ScreenStates::GAME) EnterGame();
    if (state == ScreenStates::PAUSE) EnterPause();
    if (state == ScreenStates::INVENTORY) EnterInventory();
    // Read after the Enter methods, since EnterGame sets the scale back to 1 and the cursor must
    // then be left alone.
    if (Time::Scale() == 0) Window::SetCursorLocked(false);
}

void GameManager::EnterGame() {
    Time::SetScale(1);
    SetShown(PauseGO, false);
    SetShown(InventoryGO, false);
    // IsMapShown also tests rightBar for null, so the call on it needs no test of its own.
    if (IsMapShown()) rightBar->ShowMapScreen(false);

    // The chest's default control gets the focus only while the bag was opened for the chest and
    // the chest's panel is still up. Otherwise null is passed.
    const bool atChest = Inventory && Inventory->chest && IsShown(ChestScreen);
    Interface::SetFocus(atChest ? ChestScreen->Get<ChestContainer>()->defaultSelected : nullptr);
    ShowHiringScreen(false);
}

// Pause starts on its first page even if it was last left from the settings, because the container
// is shown and the settings are hidden each time. UpdateTranslation runs on each entry, since the
// count of cleared floors and the chance to store the floor may have changed since the last one.
void GameManager::EnterPause() {
    SetShown(PauseGO, true);
    SetShown(PauseMenuContainer, true);
    SetShown(SettingsGO, false);
    SetShown(InventoryGO, false);
    UpdateTranslation();
    Interface::SetFocus(DefPause);
}

void GameManager::EnterInventory() {
    SetShown(InventoryGO, true);
    SetShown(PauseGO, false);
    if (InventoryGO) {
        // Each opening starts on tab 0, whichever tab was left open.
        if (const auto tabs = InventoryGO->GetInChildren<InventoryTabs>()) tabs->ChangeTab(0);
    }
    Interface::SetFocus(DefInventory);
}

// Needs both the active object and the controller's own show flag, so a map whose flag is already
// off does not count even if its object is still active.
bool GameManager::IsMapShown() const {
    return rightBar && IsShown(rightBar->MapFullscreen) &&
           rightBar->MapFullscreen->Get<GVUI_Controller>()->show;
}

// Brings clock and state back together after something else has changed one of them. With PAUSE
// and a scale of 1, the state is entered again, which shows its panel and, offline, stops the
// clock. With GAME and a scale of 0, the clock restarts and the panels close. A scale between the
// two, such as 0.5, matches neither case.
void GameManager::UpdateScreen() {
    Log::Info("timeScale: {}", Time::Scale());
    if (screenState != ScreenStates::GAME && Time::Scale() == 1) {
        ChangeState(screenState);
    } else if (screenState == ScreenStates::GAME && Time::Scale() == 0) {
        Time::SetScale(1);
        SetShown(PauseGO, false);
        SetShown(InventoryGO, false);
        HelpClose();
        if (rightBar) rightBar->ShowMapScreen(false);
    }
}

void GameManager::PlaySelectSound() const {
    if (Inventory) {
        SFXController::PlaySFX(Inventory->SelectItemSound);
    } else {
        SFXController::PlayMenuSound();
    }
}

/// The release of a button goes unheard behind a menu.
void GameManager::ReleaseHeldInput() {
    const Ref<Character> hero = Player_Mine();
    if (!hero || !hero->ctrl) return;
    if (PIM->blockWasPressed) PIM->Block(false);
    hero->ctrl->ReleaseHeldSkills();
}

void GameManager::ShowPauseMenu(bool show) {
    // A falling hero's results come first: a menu opened now would close the run without them.
    if (screenState == ScreenStates::DEATHSCREEN || (show && deathOnce)) return;
    PlaySelectSound();
    if (show) {
        // Hidden before pausing, so that closing the menu later finds no chest and takes the
        // ChangeState way, which restarts the clock.
        SetShown(ChestScreen, false);
        ReleaseHeldInput();
        ChangeState(ScreenStates::PAUSE);
        return;
    }
    if (!IsShown(ChestScreen)) return ChangeState(ScreenStates::GAME);
    // The chest's panel brings the time back as it closes.
    screenState = ScreenStates::GAME;
    ChestScreen->Get<GVUI_Controller>()->Hide();
}

void GameManager::Continue() {
    PlaySelectSound();
    ChangeState(ScreenStates::GAME);
}

// Swaps two pages inside the pause panel. screenState is not touched, so the game stays paused
// throughout, and closing gives the focus back to the pause menu.
void GameManager::ShowSettings(bool show) {
    PlaySelectSound();
    SetShown(SettingsGO, show);
    SetShown(PauseMenuContainer, !show);
    if (show) {
        settings->OnEnableMethod();
    } else {
        Interface::SetFocus(DefPause);
    }
}

void GameManager::ShowInventory(bool show) {
    const Ref<Character> hero = Player_Mine();
    if (!hero || !hero->object->IsActive() || !Inventory) return;
    // These states refuse only an opening; a bag that is already open can still be closed in them.
    if (show && (screenState == ScreenStates::INPUT_SETTINGS || deathOnce)) return;
    if (CameraController::Instance) CameraController::Instance->HardUpdatePosition();

    SFXController::PlaySFX(show ? Inventory->InvOpenSound : Inventory->InvCloseSound);
    if (show) {
        ChangeState(ScreenStates::INVENTORY);
        DisplayBag(*Inventory, *hero);
        ReleaseHeldInput();
    } else {
        CloseInventory();
    }
    PIM->UpdateSlots();
    // Cleared on closing as well as on opening, in memory and in the preferences, so an item that
    // came in while the bag was open leaves no mark behind.
    showInvNew = false;
    PrefStore::SetInt(pref::kNewItem, 0);
}

void GameManager::CloseInventory() {
    if (IsShown(ChestScreen)) {
        // Time stays stopped for the chest underneath.
        screenState = ScreenStates::GAME;
        SetShown(InventoryGO, false);
    } else {
        ChangeState(ScreenStates::GAME);
    }
    // Both flags last for one visit. Left set, they would carry over into the next plain opening
    // of the bag.
    Inventory->sell = false;
    Inventory->chest = false;
}

void GameManager::ButtonLeaveWarning(bool show) {
    // Showing goes through AskAfterPress and is dropped if the pause has ended by then; hiding
    // takes effect at once.
    if (show) {
        ShowQuestion(LeaveWarning);
    } else {
        SetShown(LeaveWarning, false);
    }
}

void GameManager::ButtonLeave() {
    const Ref<Character> hero = Player_Mine();
    // Leaving has already destroyed the hero.
    if (!hero) return;
    PlaySelectSound();
    if (ButRes) ButRes->interactable = false;

    hero->object->SetActive(true);
    SavePrefs();
    ExitPrefs();
    runClosed_ = true;
    hero->SetEnabled(false);
    hero->object->Destroy();
    if (isConnected && Network::InRoom()) Network::LeaveRoom();

    // A custom map returns to the editor. Elsewhere a kReloadDung of 1 leads to "world" and any
    // other value, 0 included, to the main menu.
    if (location == Locations::CUSTOM_MAP) {
        Fading::LoadScene("EDITOR_Scene", false, false, false);
        if (CameraController::Instance) CameraController::Instance->object->Destroy();
    } else {
        Fading::LoadScene(PrefStore::GetInt(pref::kReloadDung) == 1 ? "world" : "mainMenu", false, false,
                          true);
    }
}

void GameManager::ButtonSaveAndExitWarning() {
    ShowQuestion(SaveWarning);
}

void GameManager::ButtonSaveAndExitCancel() {
    SetShown(SaveWarning, false);
}

// Works in a fixed order: store the floor, set the mark that a run is waiting, flush the
// preferences, then quit. Each step that can fail returns to play, and nothing asks to quit until
// both the floor and its mark are kept.
void GameManager::ButtonSaveAndExit() {
    // The button can still be pressed during a fade or a death, when there is no run here to keep.
    const Ref<Character> hero = Player_Mine();
    if (!hero || !hero->alive || Fading::IsLeaving()) return ButtonSaveAndExitCancel();
    // Quitting without the floor would end the run that the player asked to keep.
    if (!StoreFloor()) return GoOnUnsaved("saving_floorFailed");
    // The former mark and deleteKey are remembered here so that a failed flush can restore both.
    // If the mark was 0, it becomes 0 again, and the next start does not look for a run.
    const int waiting = PrefStore::GetInt(pref::kNeedLoading);
    const bool endsAtQuit = std::exchange(deleteKey, false);
    PrefStore::SetInt(pref::kNeedLoading, 1);
    if (const auto marks = Scene::Find<TempSavingManager>(); marks && BossArena) marks->OnDestroyFunction();
    // The run's gold goes with the snapshot's mark: a flush at quitting may no longer find room for it.
    SavePrefs();
    if (!PrefStore::ManualySave()) {
        // Without the mark the next start would not offer the floor back, so the run goes on here.
        deleteKey = endsAtQuit;
        PrefStore::SetInt(pref::kNeedLoading, waiting);
        return GoOnUnsaved("saving_exitFailed");
    }
    Engine::RequestQuit();
}

void GameManager::GoOnUnsaved(const char* reasonKey) {
    ButtonSaveAndExitCancel();
    ChangeState(ScreenStates::GAME);
    ShowMessage(Tr(reasonKey));
}

// The argument is not used: UpdateCurrentLocalization finds the language without it. It must run
// first, so that Tr already answers in the new language when the labels are rewritten.
void GameManager::ChangeLang(int) {
    SettingsManager::UpdateCurrentLocalization();
    UpdateTranslation();
}

/// Fixed labels follow the language by themselves; these are the ones that the hub writes.
void GameManager::UpdateTranslation() {
    if (locationName) locationName->text = LocationTitle();
    if (locationCleared) {
        const Ref<Character> hero = Player_Mine();
        // Without a hero the label shows 0 instead of keeping an old count.
        const int cleared = hero ? hero->Get<PlayerController>()->clearedFloors : 0;
        locationCleared->text = Tr("ui_floorsCleaned") + ": " + ToText(cleared);
    }
    if (!ButtonExitAndSave) return;
    std::string caption = Tr("ui_exitSave");
    // A floor that cannot be stored adds a smaller grey line with the reason under the caption,
    // and the button stops taking presses.
    if (!CanStoreFloor()) {
        caption += "\n<size=18><color=GREY>" + Tr("ui_exitSaveBossArena") + "\n</color></size>";
        ButtonExitAndSave->interactable = false;
    }
    ButtonExitAndSave->object->GetInChildren<Text>(Search::All)->text = caption;
}

}  // namespace gm
