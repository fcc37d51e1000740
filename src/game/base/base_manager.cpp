/*
 * Runs the camp scene from its opening to the way out, with one screen state deciding what the
 * keys and the pad do. OnCreated prepares the buildings and counters; OnStart then opens what is
 * due and selects the first building. After that FrameStep hands the input to StepPlan,
 * StepSettings or StepPanel by screenState, and UpdateDefGamepad changes that state, closes panels
 * and moves the focus. The ways out settle the flying coins and gems through PayWhatIsOwed before
 * they save or load a scene, so money still in the air is not lost.
 */
#include "game/base/base_manager.h"

#include "engine/audio/sound.h"
#include "engine/base/calendar.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/picture.h"
#include "engine/scene/engine.h"
#include "game/base/base_changelog.h"
#include "game/base/base_coins_upper.h"
#include "game/base/building.h"
#include "game/base/quest_base_menu_button.h"
#include "game/core/fading.h"
#include "game/core/help.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/editor/editor_options.h"
#include "game/saving/account_login.h"
#include "game/ui/games_screens.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/music_controller.h"
#include "game/ui/screen_panel.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr int kAutosaveGuildLevel = 10;
constexpr float kChangelogScrollSpeed = 0.3f;

void ScrollByStick(ScrollView& view, float speed) {
    const float push = Input::RightStick().y;
    if (push != 0) view.SetScroll(view.Scroll() + Vec2(0, push * speed * Time::RealDelta()));
}

// The level must be above kAutosaveGuildLevel: at 10 nothing is stored and the next opening checks
// again, at 11 autosave goes on. The marker then ends this for good, so a player who turns
// autosave off later keeps it off.
void SwitchAutosaveOnOnce(int guildLevel) {
    constexpr char kMarker[] = "AutosaverCheck";
    if (guildLevel <= kAutosaveGuildLevel || PrefStore::HasKey(kMarker)) return;
    PrefStore::SetInt(kMarker, 1);
    PrefStore::SetInt(pref::kAutosave, 1);
}

void StoreOpeningTime() {
    const DateTime now = Calendar::Now();
    const std::string stamp =
        fmt::format("{}:{}:{}:{}:{}", now.year, now.month, now.day, now.hour, now.minute);
    Log::Info("NEW DATE: {}", stamp);
    PrefStore::SetString("lastSavedTime", stamp);
}

}  // namespace

REGISTER_COMPONENT(BaseManager, Component)

void BaseManager::OnCreated() {
    Instance = this;
    SettingsManager::UpdateCurrentLocalization();
    for (const Ref<Building>& building : buildingsDB) building->SetUp();
    UpdateMoneyText();
    UpdateGold();

    // The next run starts afresh.
    PrefStore::SetInt(pref::kNeedLoading, 0);
    PrefStore::SetInt(pref::kCurDeep, 1);
    PrefStore::SetInt(pref::kNewDungeon, 0);
}

void BaseManager::OnStart() {
    if (Network::IsConnected()) Network::Disconnect();
    SettingsGO->GetInChildren<SettingsManager>(Search::All)->SetUp();
    const Ref<MusicController> music = MusicController::Instance;
    if (music && music->MusicState != MusicController::MUSIC_STATE::MAIN_MENU) {
        music->ChangeState(MusicController::MUSIC_STATE::MAIN_MENU);
    }

    // Comes before the offers and the quest board below, because entering _default closes the
    // panels on the screen stack and would take them down again.
    UpdateDefGamepad(ScreenStates::_default);
    CloseLoadWarning();
    HideLinksWithoutAddress();
    OfferInvitations();
    CalculateGuildLvl();
    Autosave_Local();
    Autosave_Cloud();
    OpenQuestBoardIfDue();
    // Drawn over the board, so it takes the keys first.
    if (BC->IsUnseen()) BC->ShowChangelog();
    SwitchAutosaveOnOnce(GuildLevel());
    UpdateBuildStates();
    ButtBuilding(0);
    // The plan's focus is the selected building, which is known only now.
    if (screenState == ScreenStates::_default) Interface::SetFocus(def_building);
    StoreOpeningTime();

    CheckEveryday();
    ShowLocalAutosaveNotice();
    Interface::UpdateLayout();
    GamepadSelectBuilding(0);
    // Set last, so the selections made above give neither a click nor a rumble.
    initialized = true;
}

void BaseManager::OnQuit() {
    // The pieces pay into the preferences, so they must do it before those are saved.
    PayWhatIsOwed();
    PrefStore::ManualySave();
}

void BaseManager::Click() const {
    if (initialized) SFXController::PlaySFX(UI_effect);
}

// The state that is set can differ from the one asked for: _default becomes changelog while the
// news stays open, and quests becomes invRate or invCommunity under an open invitation. A caller
// that needs the plan has to check screenState afterwards, as OnStart does.
void BaseManager::UpdateDefGamepad(ScreenStates state, bool thisIsChangelog) {
    if (state == ScreenStates::_default) {
        CloseAllPanels(thisIsChangelog);
        // News opened under the board outlive it, and keep the keys that close them.
        if (BC->IsOpen()) state = ScreenStates::changelog;
    } else if (state == ScreenStates::quests) {
        // The invitations are drawn over the board, so an open one keeps the keys.
        if (IsShown(InviteRateWindow)) {
            state = ScreenStates::invRate;
        } else if (IsShown(InviteWindow)) {
            state = ScreenStates::invCommunity;
        }
    }
    screenState = state;
    stateChangedAt_ = Time::FrameCount();
    switch (state) {
        case ScreenStates::_default: Interface::SetFocus(def_building); break;
        case ScreenStates::quests: Interface::SetFocus(def_dailyQuestClose); break;
        case ScreenStates::comun:
            Interface::SetFocus(IsShown(SetComunityScreen) ? def_comunClose : nullptr);
            break;
        case ScreenStates::settings: break;
        default: Interface::SetFocus(nullptr);
    }
}

void BaseManager::CloseAllPanels(bool changelogToo) {
    // These two close by more than hiding; every other panel is on the screen stack.
    if (IsShown(SettingsGO)) ShowSettings(false);
    if (IsShown(help->TextBox)) help->HelpClose();
    // The what's-new panel is confirmed closed, or stays.
    ScreenStack::CloseAll(EnumName(ScreenStates::changelog));
    LockScreen->SetActive(false);
    if (changelogToo) BC->Okay();
}

void BaseManager::_UpdDefGamepad(int i) {
    UpdateDefGamepad(i == 1 ? ScreenStates::help : ScreenStates::_default);
}

// Showing changes the state, hiding does not. When the panel is hidden without a new state,
// StepSettings finds it gone and returns to the plan.
void BaseManager::ShowSettings(bool show) {
    Click();
    SaveLoad->SetActive(show);
    if (show) UpdateDefGamepad(ScreenStates::settings);
    const Ref<GVUI_Controller> panel = SettingsGO->Get<GVUI_Controller>();
    if (panel && !show && IsShown(SettingsGO)) {
        panel->Hide();
    } else {
        SettingsGO->SetActive(show);
    }
    // The language may have changed.
    if (!show) {
        FillBuildingPanel();
        DrawDailyToday();
    }
}

void BaseManager::CloseChangelog() {
    // Read before the state changes, since _default closes the board along with the other panels
    // on the stack.
    const bool coveredTheBoard = IsShown(QuestsListObject);
    UpdateDefGamepad(ScreenStates::_default, true);
    if (coveredTheBoard) ShowDailyQuests(true);
}

void BaseManager::ButtonShowExitWarning() {
    ExitWindow->SetActive(true);
    UpdateDefGamepad(ScreenStates::exit);
}

void BaseManager::ExitCancel() {
    UpdateDefGamepad(ScreenStates::_default);
    Click();
}

// The save is tried on every press. At the first failure quitUnsavedTold_ goes from false to true
// and the player stays in the camp with a message; at the next it is already true and the game
// quits. A save that succeeds leaves the flag alone.
void BaseManager::ExitButton() {
    Click();
    Log::Info("EXIT");
    PayWhatIsOwed();
    // Quitting now would lose the visit; a second press, once told, quits all the same.
    if (!PrefStore::ManualySave() && !std::exchange(quitUnsavedTold_, true)) {
        // The return to the plan closes open panels, so it has to come before the message.
        ExitCancel();
        return TellOfLocalAutosave(Tr("camp_quitUnsaved"));
    }
    Engine::RequestQuit();
}

// The button doubles as the flag for leaving. The first call switches it off; a second press, or
// ButEditor after ButNext, gets false and starts no second scene load. FrameStep reads the same
// flag and stops taking input.
bool BaseManager::BeginLeaving() {
    if (!ButtonNext->interactable) return false;
    ButtonNext->interactable = false;
    LockScreen->SetActive(true);
    Click();
    PayWhatIsOwed();
    CalculateGuildLvl();
    return true;
}

void BaseManager::ButNext() {
    if (BeginLeaving()) Run(LoadNextScene());
}

void BaseManager::ButEditor() {
    if (BeginLeaving()) Fading::LoadScene(kEditorScene, false, false, false);
}

void BaseManager::FrameStep() {
    if (stateChangedAt_ == Time::FrameCount() || !ButtonNext->interactable || AccountLogin::IsAsking())
        return;
    // A panel on top that has no screen state takes over: B goes back, and the other keys do
    // nothing until it is gone.
    if (const Ref<ScreenPanel> top = ScreenStack::Top(); top && !top->HasState()) {
        if (KeyBinding::GetButtonUp_B()) top->Back();
        return;
    }
    if (screenState == ScreenStates::_default) {
        StepPlan();
    } else if (screenState == ScreenStates::settings) {
        StepSettings();
    } else {
        StepPanel();
    }
}

void BaseManager::StepPlan() {
    ScrollByStick(*BuildDescr, 1);
    if (KeyBinding::GetButtonUp(AllButtons::Pause, true)) {
        ButNext();
    } else if (KeyBinding::GetButtonUp_X()) {
        ButBuy();
    } else if (KeyBinding::GetButtonUp_Y()) {
        GetCurGold();
    } else if (KeyBinding::GetButtonUp(AllButtons::Inventory)) {
        BC->ShowChangelog();
    } else if (Input::WasReleased(Key::escape)) {
        ButtonShowExitWarning();
    }
}

void BaseManager::StepPanel() {
    const bool back = KeyBinding::GetButtonUp_B();
    // On the press: the release of the A that opened a panel must not answer it.
    const bool confirm = KeyBinding::GetButtonDown_A();
    switch (screenState) {
        case ScreenStates::quests:
            if (KeyBinding::GetButtonUp_Y()) ClaimReadyQuests();
            break;
        case ScreenStates::invRate:
            if (confirm) InviteRateContinue();
            if (back) CloseInvitation({InviteRateWindow});
            return;
        case ScreenStates::invCommunity:
        case ScreenStates::comun:
            if (confirm) InviteContinue();
            if (back) CloseInvitation({InviteWindow, SetComunityScreen});
            return;
        case ScreenStates::changelog:
            ScrollByStick(*Changelog, kChangelogScrollSpeed);
            // Plain _default would leave the news open and put the state back to changelog;
            // CloseChangelog passes the flag that closes them.
            if (back || confirm) CloseChangelog();
            return;
        case ScreenStates::exit:
            if (confirm) ExitButton();
            if (back) ExitCancel();
            return;
        default:
            if (confirm) UpdateDefGamepad(ScreenStates::_default);
    }
    if (back) UpdateDefGamepad(ScreenStates::_default);
}

// B takes off one layer at a time: an open question, then the key binding screen, then the
// settings themselves.
void BaseManager::StepSettings() {
    SettingsManager& settings = *SettingsManager::Instance;
    const bool asking = !settings.closed;
    // A question first seen in frame 10 gives asking true and wasAsking false, so the A that
    // raised it is ignored; from frame 11 both are true and A confirms.
    const bool wasAsking = std::exchange(settingsQuestionWasOpen_, asking);
    if (KeyBinding::GetButtonUp_B() || !IsShown(SettingsGO)) {
        if (asking) {
            settings.WarningClose();
        } else if (IsShown(settings.inp_keyBindingScreen)) {
            settings.Inp_CloseKeyBinding();
        } else if (!wasAsking) {
            // Reached only if no question was open at the last step either, so a B that has just
            // closed one does not also close the settings.
            UpdateDefGamepad(ScreenStates::_default);
        }
    } else if (!asking && KeyBinding::GetButtonUp_Y()) {
        settings.ResetAllSettings();
    } else if (asking && wasAsking && KeyBinding::GetButtonDown_A()) {
        settings.WarningConfirm();
    }
}

}  // namespace gm
