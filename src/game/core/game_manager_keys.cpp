/*
 * Turns keys, pad buttons and touches into actions of the game manager. PollKeys picks a handler
 * by screenState, so one button can heal in play and accept a warning in the pause menu. Holds are
 * timed by HoldGesture, which keeps its state between calls and adds a frame's time on each, so
 * polling belongs once in a frame. The death screen has its own PollDeathScreen, which leaves a
 * press in InputPress for the result counter to take.
 */
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/chest_container.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"

namespace gm {
namespace {

constexpr float kHoldSeconds = 1;
/// Below this squared speed the hero stands, and the pad's confirm button uses instead of rolling.
constexpr float kStandingStill = 0.05f;

}  // namespace

bool GameManager::HoldGesture::Step(bool wentDown, bool wentUp, bool offered, Image& fill) {
    // Either edge restarts the timing from zero. If both edges fall in one frame the release wins,
    // so a quick tap never counts as held.
    if (wentDown || wentUp) *this = {.pressed = !wentUp};
    if (pressed && offered) time += Time::Delta();
    fill.fill = Clamp01(time / kHoldSeconds);
    // Stays true on every frame after the full second while the action is offered. HealMe and
    // OpenPortalToStairs end the repetition by hiding the button that makes it offered.
    return offered && time >= kHoldSeconds;
}

bool GameManager::PollDeathScreen() {
    const bool touched = std::ranges::any_of(Input::Fingers(), &Finger::began);
    const bool lifted = std::ranges::any_of(Input::Fingers(), &Finger::ended);
    if (touched || Input::WasPressed(MouseButton::left) || KeyBinding::GetButtonUp_A()) {
        // Stays set until a finger or the mouse button is lifted, or until ShowResult takes it to
        // finish a line. A new touch wins over a lift in the same frame.
        InputPress = true;
    } else if (lifted || Input::WasReleased(MouseButton::left)) {
        InputPress = false;
    }
    if (KeyBinding::GetButtonUp_B()) {
        if (ButLeave && ButLeave->object->IsActive()) ButtonLeave();
        // True means that the press was used up, even when the button it stands for is hidden or
        // unusable.
        return true;
    }
    if (KeyBinding::GetButtonUp_Y()) {
        if (ButRes && ButRes->IsUsable()) ButtonRestartDungeon();
        return true;
    }
    return false;
}

void GameManager::PollKeys() {
    switch (screenState) {
        case ScreenStates::GAME: PollGameKeys(); break;
        case ScreenStates::PAUSE: PollPauseKeys(); break;
        case ScreenStates::OTHER: PollModalKeys(); break;
        case ScreenStates::INVENTORY:
            if (KeyBinding::GetButtonUp(AllButtons::Inventory)) ShowInventory(false);
            break;
        case ScreenStates::DEATHSCREEN:
        case ScreenStates::INPUT_SETTINGS: break;
    }
}

void GameManager::PollGameKeys() {
    if (KeyBinding::GetButtonUp(AllButtons::Pause) || Input::WasReleased(Key::escape)) {
        if (IsShown(ChestScreen)) {
            ChestScreen->Get<ChestContainer>()->Back();
        } else {
            ShowPauseMenu(true);
        }
    } else if (KeyBinding::GetButtonUp(AllButtons::Inventory)) {
        ShowInventory(true);
    }

    if (const Ref<SceneObject> focused = Interface::Focused(); focused && focused->IsActive()) {
        // A focused interface element takes the buttons for itself, so a heal hold begun earlier
        // is dropped. The ring is emptied by hand because Step, which normally draws it, is not
        // reached.
        healGesture_ = {};
        B_Long->fill = 0;
        return;
    }
    if (healGesture_.Step(KeyBinding::GetButtonDown_A(), KeyBinding::GetButtonUp_A(), IsShown(HealButton),
                          *B_Long)) {
        HealMe();
    }
    // Has to follow the heal step: that step clears pressed on the release frame, so the same
    // release can still count as a use, while a button that is held down cannot.
    if (!healGesture_.pressed && WasUseAsked()) UseIUO();
    if (portalGesture_.Step(KeyBinding::GetButtonDown(AllButtons::GetTarget),
                            KeyBinding::GetButtonUp(AllButtons::GetTarget), IsShown(PortalButton),
                            *RS_Long)) {
        OpenPortalToStairs();
    }
}

bool GameManager::WasUseAsked() const {
    const Ref<Character> hero = Player_Mine();
    if (!hero || !KeyBinding::GetButtonUp(AllButtons::Confirm)) return false;
    // The limit is on the squared length: a stick at 0.2 gives 0.04 and counts as standing, one at
    // 0.3 gives 0.09 and does not.
    if (KeyBinding::GetButtonUp(AllButtons::Confirm, true) && SqrLength(hero->Direction()) < kStandingStill) {
        return true;
    }
    // On PC the hero may be moving; it is enough that the use button is interactable.
    return inputType == InputTypes::PC && UseButton->interactable;
}

void GameManager::PollPauseKeys() {
    if (KeyBinding::GetButtonUp(AllButtons::Pause) || KeyBinding::GetButtonUp_B()) {
        CloseInnermostMenu();
    } else if (KeyBinding::GetButtonUp_A()) {
        if (IsShown(LeaveWarning)) {
            ButtonLeave();
        } else if (IsShown(SaveWarning)) {
            ButtonSaveAndExit();
        } else if (settings && IsShown(settings->warningGo)) {
            settings->WarningConfirm();
        }
    }
}

// Closes one layer per press, testing from the inside out. The pause menu itself goes only when
// nothing is open above it, so a new screen has to be placed before the layers it covers.
void GameManager::CloseInnermostMenu() {
    if (IsShown(SettingsGO)) {
        // The key-binding page closes only by its own button.
        if (IsShown(settings->warningGo)) {
            settings->WarningClose();
        } else if (!IsShown(settings->inp_keyBindingScreen)) {
            ShowSettings(false);
        }
    } else if (IsShown(LeaveWarning)) {
        ButtonLeaveWarning(false);
    } else if (IsShown(SaveWarning)) {
        ButtonSaveAndExitCancel();
    } else if (IsShown(HiringScreen)) {
        ShowHiringScreen(false);
    } else {
        ShowPauseMenu(false);
    }
}

void GameManager::PollModalKeys() {
    const bool back = KeyBinding::GetButtonUp_B() || KeyBinding::GetButtonUp(AllButtons::Cancel);
    if (!back && !KeyBinding::GetButtonUp_A()) return;
    // Hiring closes on back alone, so confirm cannot dismiss it by accident; the text box and the
    // map close on either button.
    if (IsShown(HiringScreen)) {
        if (back) ShowHiringScreen(false);
    } else if (IsShown(TextBox)) {
        HelpClose();
    } else if (IsMapShown()) {
        rightBar->ShowMapScreen(false);
    }
}

}  // namespace gm
