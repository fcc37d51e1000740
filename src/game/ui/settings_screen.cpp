/*
 * Asks the settings screen's confirmation questions and serves its key binding panel and display
 * name editor. A question goes from Ask to WarningShow and ends in WarningConfirm or WarningClose,
 * which both finish in EndQuestion. They share `closed` and `curWarnType`: an answer counts only
 * while `closed` is false, and its effect depends on the kind. A new resolution is applied before
 * its question, so a refusal has to put the old one back, while the two resets do nothing until
 * confirmed.
 */
#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "game/core/pref_store.h"
#include "game/saving/account_login.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding_ui.h"
#include "game/ui/question.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "game/ui/tip_on_select.h"

namespace gm {
namespace {

using Question = SettingsManager::warningType;

/// By `warningType`.
constexpr const char* kQuestions[] = {"settings_warning_resolution", "settings_warning_resetInput",
                                      "settings_warning_resetMain"};
constexpr int kCountdownSeconds = 10;
constexpr int kShortestName = 3;
constexpr int kLongestName = 20;

/// The account service counts a name in UTF-16 units, of which a four-byte character takes two.
int NameLength(std::string_view name) {
    // A UTF-8 lead byte of 0xF0 or more begins a four-byte character. The cast matters where char
    // is signed, as such bytes would be negative there and fail the comparison.
    const auto beginsFourBytes = [](char byte) { return static_cast<unsigned char>(byte) >= 0xF0; };
    // Two letters and one emoji give 3 characters plus 1 such byte, so 4 units.
    return CharCount(name) + static_cast<int>(std::ranges::count_if(name, beginsFourBytes));
}

/// The text key of what is wrong with a display name; empty for a good one.
std::string NameProblem(const std::string& name, const SettingsManager& settings) {
    // Both limits are themselves allowed: names of 3 and of 20 units pass. Length is tested first,
    // so a short bad word is reported as short.
    if (NameLength(name) < kShortestName) return "settings_name_short";
    if (NameLength(name) > kLongestName) return "settings_name_long";
    return settings.HasBadWord(name) ? "settings_name_obscene" : "";
}

std::string SecondLine(const std::string& text) {
    // The pair goes before the lone "\r"; in the other order "a\r\nb" would become "a\n\nb" and
    // its second line would be empty.
    const std::vector<std::string> lines = Split(Replace(Replace(text, "\r\n", "\n"), "\r", "\n"), '\n');
    return HasIndex(lines, 1) ? lines[1] : "";
}

}  // namespace

void SettingsManager::Vid_SetResolution() {
    ApplyResolution();
    Ask(Question::resolution);
    TipOnSelect::MeasureAll();
}

void SettingsManager::ResetAllSettings() {
    Ask(Question::main_reset);
}

void SettingsManager::Inp_ResetBindingButton() {
    Ask(Question::input_reset);
}

/// An open question keeps its kind: its answer must not go to another one.
void SettingsManager::Ask(warningType question) {
    if (!closed) return;
    curWarnType = question;
    WarningShow();
}

void SettingsManager::WarningShow() {
    if (!initialized || !closed) return;
    closed = false;
    Log::Info("WarningShow");
    WarningText().text = Tr(kQuestions[ToInt(curWarnType)]);
    // The screen may be gone or the question answered before the press ends, so both are checked
    // before the panel opens.
    AskAfterPress([self = Ref(this)] {
        if (self && !self->closed) self->ShowWarningGoInvoke();
    });
    const Ref<SceneObject> focused = Interface::Focused();
    Log::Info("- ES obj: {}", focused ? focused->name : "null");
    // Comes after the text is set, because CountDown takes that text as its base message.
    if (curWarnType == Question::resolution) countdown_ = Run(CountDown());
}

void SettingsManager::ShowWarningGoInvoke() {
    warningGo->SetActive(true);
    Interface::SetFocus(nullptr);
}

Text& SettingsManager::WarningText() const {
    return *warningGo->GetInChildren<Text>(Search::All);
}

/// A resolution that the display cannot show must go away by itself.
Routine SettingsManager::CountDown() {
    // Kept without a number, so that each second replaces the last count instead of adding a line
    // to it.
    const std::string message = WarningText().text;
    // Shows 9 down to 0, a second each: ten seconds in all.
    for (int left = kCountdownSeconds - 1; left >= 0; --left) {
        WarningText().text = message + "\n(" + ToText(left) + "...)";
        AWAIT(RealSeconds(1));
    }
    // Running out of time counts as a refusal. It is the last step because EndQuestion stops this
    // very countdown.
    WarningClose();
}

void SettingsManager::WarningClose() {
    if (closed) return;
    Log::Info("WarningClose");
    if (curWarnType == Question::resolution) {
        // The old choice goes back into the list first, and quietly, since the lines below do by
        // hand what a new choice would set off.
        vid_resolutions->SetValueQuietly(oldResolutionIndex);
        ApplyResolution();
        TipOnSelect::MeasureAll();
    }
    EndQuestion();
}

void SettingsManager::WarningConfirm() {
    if (closed) return;
    Log::Info("WarningConfirm");
    switch (curWarnType) {
        case Question::main_reset:
            StaticResetAllSettings();
            Initialize();
            break;
        case Question::input_reset: Inp_ResetKeyBinding(); break;
        case Question::resolution:
            // The confirmed choice becomes the one that a later refusal returns to: confirm index
            // 2, try 5 and refuse it, and the list is back at 2.
            oldResolutionIndex = vid_resolutions->GetValue();
            StoreResolution(resolutions.at(oldResolutionIndex));
            Log::Info("set_resX UPDATED: {}", PrefStore::GetInt(pref::kResX));
            Log::Info("set_resY UPDATED: {}", PrefStore::GetInt(pref::kResY));
            if (GameManager::Instance) GameManager::Instance->StickSettingsReset();
            if (CameraController::Instance && vid_pixelPerfect->IsOn()) {
                CameraController::Instance->cam->Get<PixelPerfect>()->referenceResolution =
                    resolutions.at(oldResolutionIndex);
            }
            break;
    }
    EndQuestion();
}

void SettingsManager::EndQuestion() {
    // In the order of `warningType`, like kQuestions; a new kind needs an entry in both. The focus
    // goes back to the control that belongs to the question.
    const Ref<SceneObject> askers[] = {tabs_buttons.at(ToInt(tabs::video))->object, inp_keyResetButton,
                                       def_settings};
    // Needed after a confirmation too, or the old countdown would run on and refuse whatever
    // question is open when it ends.
    countdown_.Stop();
    warningGo->SetActive(false);
    closed = true;
    Interface::SetFocus(askers[ToInt(curWarnType)]);
}

void SettingsManager::Inp_ButKeyBinding() {
    Click();
    // The panel is shown before its first button is looked up and given the focus.
    inp_keyBindingScreen->SetActive(true);
    inp_keyBindingScreen->GetInChildren<KeyContainer>()->but1->Focus();
}

void SettingsManager::Inp_CloseKeyBinding() {
    Click();
    inp_keyBindingScreen->SetActive(false);
    inp_keyBindingButton->GetInChildren<Button>(Search::All)->Focus();
    KeyBinding::Instance->SaveBindings();
}

void SettingsManager::Inp_ResetKeyBinding() {
    Click();
    KeyBinding::Instance->Button_RemoveBinding();
    inp_keyBindingScreen->GetInChildren<KeyBinding_UI>(Search::All)->Initialize();
}

void SettingsManager::Inp_StickPosSettings() {
    if (GameManager::Instance) {
        GameManager::Instance->StickSettings(true);
    } else {
        SetShown(inp_stickButSettings, false);
    }
}

bool SettingsManager::HasBadWord(const std::string& name) const {
    // Only the name is put in lower case, so the entries of `badWords` must be in lower case
    // already. An entry also matches inside a longer word.
    const std::string plain = ToLower(name);
    const auto occurs = [&](const std::string& word) { return plain.find(word) != std::string::npos; };
    return std::ranges::any_of(badWords, occurs);
}

void SettingsManager::LoginButton_SignUp() {
    if (accountLogin) accountLogin->ShowSignInScreen();
}

void SettingsManager::LoginButton_ChangeNickname() {
    ShowNameEditor(true);
    std::string name = accountLogin ? accountLogin->PlayerName : "";
    if (name.empty()) {
        Log::Error("PlayerName is empty!");
        // The account label serves as a fallback, with the name expected on its second line; a
        // label of one line leaves the field empty.
        name = SecondLine(login_inAccount->GetInChildren<Text>(Search::All)->text);
    }
    login_fieldNewNickname->SetTextQuietly(name);
    // The field was filled quietly, so the check is called by hand to set the warning and the
    // finish button for the starting name.
    LoginInputField_OnChangeNickname();
}

void SettingsManager::LoginInputField_OnChangeNickname() {
    const std::string problem = NameProblem(login_fieldNewNickname->GetText(), *this);
    login_onChangeNicknameWarning->text = problem.empty() ? "" : Tr(problem);
    // This is what keeps a bad name from being sent, as LoginButton_ChangeNicknameFinish does not
    // check it again.
    login_buttonChangeNameFinish->interactable = problem.empty();
}

void SettingsManager::LoginButton_ChangeNicknameFinish() {
    if (accountLogin) accountLogin->SetNickName(login_fieldNewNickname->GetText());
    ShowNameEditor(false);
}

void SettingsManager::ShowNameEditor(bool show) {
    SetShown(login_fieldNewNickname, show);
    SetShown(login_buttonChangeNameFinish, show);
    SetShown(login_buttonChangeName, !show);
    SetShown(login_buttonSignUp, !show);
}

}  // namespace gm
