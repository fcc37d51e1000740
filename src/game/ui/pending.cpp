// What is declared but not built yet.

#include "game/ui/passive_skills_ui.h"
#include "game/ui/settings_manager.h"
#include "game/ui/tip_on_select.h"
#include "game/ui/ui_right_top_bar.h"

namespace gm {

REGISTER_COMPONENT(UI_RightTopBar, Component)
void UI_RightTopBar::ChangeTab(int) {}
// The empty bodies here and below give callers a definition to link against: a call returns at
// once, changes no state and leaves its argument unread.
void UI_RightTopBar::UpdateTabs() {}
void UI_RightTopBar::UpdMinimapLvl() {}
void UI_RightTopBar::HasPets(bool) {}
void UI_RightTopBar::ShowMapScreen(bool) {}
void UI_RightTopBar::ClearMapFog() {}

REGISTER_COMPONENT(PassiveSkillsUI, Component)
void PassiveSkillsUI::ShowUI() {}

REGISTER_COMPONENT(TipOnSelect, Component)
void TipOnSelect::ResetTempVector() {}

// Unlike the classes above, this one gets no registration here, only definitions for the methods
// listed. Each leaves the settings and the panels as they were.
void SettingsManager::LoginButton_SignUp() {}
void SettingsManager::LoginButton_ChangeNickname() {}
void SettingsManager::LoginInputField_OnChangeNickname() {}
void SettingsManager::LoginButton_ChangeNicknameFinish() {}
void SettingsManager::Vid_SetResolution() {}
void SettingsManager::ResetAllSettings() {}
void SettingsManager::Inp_ResetBindingButton() {}
void SettingsManager::WarningClose() {}
void SettingsManager::WarningConfirm() {}
void SettingsManager::Inp_ButKeyBinding() {}
void SettingsManager::Inp_CloseKeyBinding() {}
void SettingsManager::Inp_StickPosSettings() {}

}  // namespace gm
