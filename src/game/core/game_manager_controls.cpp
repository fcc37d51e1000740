/*
 * Decides which on-screen controls are visible and how the skill buttons look. A change of input
 * type is stored first, then the stick, arrows, action panels and target button are worked out
 * again from it and from the settings. Size and opacity pass through the two sliders, which hold
 * the current values between the saved preferences and the images. The layout editor switches the
 * buttons into dragging and, on leaving, restores those that depend on play.
 */
#include "engine/gui/gui.h"
#include "game/base/dialogue_system.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/player/player_input_manager.h"
#include "game/player/touch_controls.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

/// The entries of `inputGO`.
enum ControlGroup { kStick, kArrows, kFullPanel, kReducedPanel };

constexpr char kSizeKey[] = "butSkillScale";
constexpr char kAlphaKey[] = "butSkillAlpha";

void SetLook(const std::vector<Ref<Image>>& images, float scale, float alpha) {
    for (const Ref<Image>& image : images) {
        image->object->SetLocalScale({scale, scale});
        image->color.a = Clamp01(alpha);
    }
}

}  // namespace

// An index that matches no input type falls back to the stick, and that fallback is what gets
// stored.
void GameManager::ChangeInputType(int index) {
    inputType = ToEnum<InputTypes>(index).value_or(InputTypes::STICK);
    PrefStore::SetInt(pref::kInput, ToInt(inputType));
    inputGO.at(kStick)->SetActive(inputType == InputTypes::STICK);
    inputGO.at(kArrows)->SetActive(inputType == InputTypes::ARROWS);
    ShowActionPanels();
    ShowTargetButton();
    UpdateTranslation();
}

// Touch play gets the full panel whatever the hide and reduce toggles say; the other input types
// follow those toggles.
void GameManager::ShowActionPanels() {
    if (UsesTouch()) {
        SetActionPanels(true, false);
    } else {
        GamepadUI_hide();
    }
}

// The request is not remembered, so one made during a dialogue has to be worked out again
// afterwards.
void GameManager::SetActionPanels(bool full, bool reduced) {
    // The NPC dialogue window lies over them; its closing shows them again.
    const bool talking = DialogueSystem::IsShowing();
    inputGO.at(kFullPanel)->SetActive(full && !talking);
    inputGO.at(kReducedPanel)->SetActive(reduced && !talking);
}

void GameManager::ShowTargetButton() {
    SetShown(sensChangeTargetButton,
             UsesTouch() && !SettingsManager::IsOn(&SettingsManager::main_autoTarget));
}

void GameManager::GamepadUI_hide(int) {
    const bool hide = SettingsManager::IsOn(&SettingsManager::inp_toggleHideUI);
    // The reduce toggle has no effect while everything is hidden, because `GamepadUI_min` then
    // returns early, so it is locked meanwhile.
    if (settings) settings->inp_toggleMinUI->interactable = !hide;
    if (hide) SetActionPanels(false, false);
    GamepadUI_min();
}

void GameManager::GamepadUI_min(int) {
    if (SettingsManager::IsOn(&SettingsManager::inp_toggleHideUI)) return;
    const bool reduce = SettingsManager::IsOn(&SettingsManager::inp_toggleMinUI);
    SetActionPanels(!reduce, reduce);
}

void GameManager::ShowSkillButtons(float size, float alpha) {
    skillsButtonsSize->SetValueQuietly(size);
    skillsButtonsAlpha->SetValueQuietly(alpha);
    skillsButtonsSizeText->text = ToText(size);
    skillsButtonsAlphaText->text = ToText(alpha);
    // The backing is larger and fainter than its icon: size 1 and alpha 0.6 give it scale 1.5 and
    // alpha 0.4, against 1 and 0.9 for the icon. `SetLook` clamps the sums, so alpha 0.8 makes the
    // icon 1, not 1.1.
    SetLook(skillsButtons, size + 0.5f, alpha - 0.2f);
    SetLook(skillsButtonsIcons, size, alpha + 0.3f);
}

void GameManager::LoadStickSettings() {
    ShowSkillButtons(PrefStore::GetFloat(kSizeKey, defaultSkillScale),
                     PrefStore::GetFloat(kAlphaKey, defaultSkillAlpha));
    for (const Ref<Image>& button : skillsButtons) button->Get<UI_move>()->ApplySavedPosition();
    SetShown(stickSetComplete, false);
}

void GameManager::ButtonsSkillsChange() {
    ShowSkillButtons(skillsButtonsSize->GetValue(), skillsButtonsAlpha->GetValue());
    PrefStore::SetFloat(kSizeKey, skillsButtonsSize->GetValue());
    PrefStore::SetFloat(kAlphaKey, skillsButtonsAlpha->GetValue());
}

void GameManager::StickSettings(bool active) {
    if (const auto joystick = Joystick::Named(Joystick::kMovement)) joystick->editingLayout = active;
    SetShown(PauseGO, !active);
    ChangeState(active ? ScreenStates::INPUT_SETTINGS : ScreenStates::PAUSE);
    // Entering the pause puts the settings page away, and the editor returns to it.
    ShowSettings(!active);
    SetShown(stickSetComplete, active);

    for (const Ref<Image>& button : skillsButtons) {
        // Even buttons that play keeps hidden must appear here, or they could not be placed. The
        // lines after the loop hide them again where needed.
        if (active) button->object->SetActive(true);
        button->Get<UI_move>()->moveUI = active;
    }
    if (active) return;
    ShowTargetButton();
    const Ref<Character> hero = Player_Mine();
    SetShown(PIM->JerkButton, hero && hero->Direction() != Vec2());
}

void GameManager::StickSettingsReset() {
    for (const Ref<Image>& button : skillsButtons) button->Get<UI_move>()->Reset();
    // Must come before `ButtonsSkillsChange`, which reads the sliders back and saves them;
    // otherwise the old look would be stored again.
    ShowSkillButtons(defaultSkillScale, defaultSkillAlpha);
    Log::Info("skillsButtonsAlpha.value: {}", skillsButtonsAlpha->GetValue());
    ButtonsSkillsChange();
}

}  // namespace gm
