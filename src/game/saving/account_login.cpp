// The account line, the busy line and the warning panel.

#include "game/saving/account_login.h"

#include "engine/gui/gui.h"
#include "game/core/pref_store.h"
#include "game/saving/account_keys.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "services/accounts/accounts.h"

namespace gm {
namespace {

constexpr int kAccountTab = 5;
constexpr int kShortestUserName = 4;
constexpr int kLongestUserName = 19;
constexpr int kBusyDots[] = {3, 4, 2};
constexpr float kBusyDotSeconds = 0.4f;
constexpr Color kSignedInColor{1, 0.92f, 0.016f};
constexpr Color kSignedOutColor{1, 0, 0};

/// The screen may be hidden, and not set up yet.
Ref<SettingsManager> FindSettings() {
    // Looks through hidden objects too and returns null when no root holds the screen. OnCreated
    // uses the result at once, so its scene must contain one.
    for (const SceneObject* root : Scene::Roots()) {
        if (const auto found = root->GetInChildren<SettingsManager>(Search::All)) return found;
    }
    return nullptr;
}

void Write(SceneObject& line, const std::string& text) {
    line.GetInChildren<Text>(Search::All)->text = text;
}

const std::string& OrElse(const std::string& text, const char* key) {
    return text.empty() ? Tr(key) : text;
}

}  // namespace

REGISTER_COMPONENT(AccountLogin, Component)

void AccountLogin::OnCreated() {
    Instance = this;
    settings_ = FindSettings();
    settings_->accountLogin = this;
    // An id that is already set wins over the scene's own.
    if (Accounts::titleId.empty()) Accounts::titleId = GameID;

    SettingsManager::UpdateCurrentLocalization();
    // This puts the tab into its signed-out state, and ShowStatus then switches to the other line.
    // In the reverse order the status would be hidden at once. Both need settings_, so the search
    // comes before them.
    CheckPlayerData(false, "", "");
    ShowStatus(true, "account_authenticating", "...");
    DefaultLogin();
    login_fieldEmail->SetTextQuietly(PrefStore::GetString(pref::kAccountEmail));
    SetShown(SignInGO, false);
    ShowErrorMessage("");
    ShowWarning(WarningTypes::_CLOSE);
}

void AccountLogin::OnStart() {
    if (PrefStore::GetBool(pref::kShowSettingsAccount)) Run(ReopenAccountTab());
}

Routine AccountLogin::ReopenAccountTab() {
    // Cleared before the wait, so the request is used up even if the routine does not get past the
    // next frame.
    PrefStore::SetBool(pref::kShowSettingsAccount, false);
    // The scene closes its panels as it starts.
    AWAIT(NextFrame());
    onReopenSettings.Raise();
    settings_->ShowSettings(true);
    settings_->SelectTab(kAccountTab);
    Interface::SetFocus(settings_->tabs_buttons.at(kAccountTab)->object);
}

// Releasing B closes one panel at a time, the warning before the sign-in window.
void AccountLogin::FrameStep() {
    if (!IsAsking() || !KeyBinding::GetButtonUp_B()) return;
    (IsShown(WarningGo) ? WarningGo : SignInGO)->Hide();
}

bool AccountLogin::IsAsking() {
    return Instance && (IsShown(Instance->WarningGo) || IsShown(Instance->SignInGO));
}

AccountCallback AccountLogin::OnReply(AccountCallback handle) {
    // The reply may come after the component is gone, so the callback tests its own reference
    // before it runs the handler. Failed replies are passed on as well, so each handler must check
    // the reply itself.
    return [self = Ref<AccountLogin>(this), handle = std::move(handle)](const AccountReply& reply) {
        if (!reply && Accounts::HasServer()) Log::Warning("Account: {}", reply.error->Report());
        if (self) handle(reply);
    };
}

void AccountLogin::Hold(Routine routine) {
    // Account routines share one handle, so starting one ends the one before it, wherever that was
    // waiting.
    temp.Stop();
    temp = Run(std::move(routine));
}

void AccountLogin::ShowStatus(bool signedInLine, const char* key, const std::string& after) {
    settings_->login_inAccount->SetActive(signedInLine);
    settings_->login_noAccount->SetActive(!signedInLine);
    Write(signedInLine ? *settings_->login_inAccount : *settings_->login_noAccount, Tr(key) + after);
}

void AccountLogin::CheckPlayerData(bool signedIn, const std::string& userName,
                                   const std::string& displayName) {
    login_success = signedIn;
    PlayerName = displayName.empty() ? userName : displayName;
    // An empty name is not stored, so signing out keeps the last known name in the preferences.
    if (!PlayerName.empty()) PrefStore::SetString(pref::kPlayerName, PlayerName);
    HideBusyLine();

    settings_->login_inAccount->SetActive(signedIn);
    settings_->login_noAccount->SetActive(!signedIn);
    SetShown(settings_->login_buttonChangeName, signedIn);
    Write(*settings_->login_inAccount, signedIn ? Tr("account_line") + PlayerName : "-");

    Button& signUp = *settings_->login_buttonSignUp;
    signUp.Get<Image>()->color = signedIn ? kSignedInColor : kSignedOutColor;
    signUp.object->GetInChildren<Text>(Search::All)->SetKey(signedIn ? "account_change" : "account_logIn");
}

void AccountLogin::ShowDebug(const std::string& text) {
    // The old animation must stop first, or two routines would write to the same line in turn.
    tempDebug.Stop();
    DebugWindow->SetActive(!text.empty());
    if (!text.empty()) tempDebug = Run(AnimateBusyLine(text));
}

// Repeats 3, 4 and 2 dots, 0.4 seconds each, until ShowDebug stops it. The text is taken by value
// because the routine outlives the call that started it.
Routine AccountLogin::AnimateBusyLine(std::string text) {
    for (int step = 0;; step = (step + 1) % Count(kBusyDots)) {
        Write(*DebugWindow, text + std::string(kBusyDots[step], '.'));
        AWAIT(RealSeconds(kBusyDotSeconds));
    }
}

void AccountLogin::ShowErrorMessage(const std::string& text) {
    ErrorMessage->text = text;
}

void AccountLogin::Report(const std::string& text) {
    HideBusyLine();
    ShowWarning(WarningTypes::Error, text);
}

void AccountLogin::ShowWarning(WarningTypes kind, const std::string& text, const std::string& buttonText) {
    using enum WarningTypes;
    // Remembered for WarningConfirm, which chooses its action by this kind. _CLOSE hides the panel
    // and leaves its texts and buttons untouched.
    WarningType = kind;
    if (kind == _CLOSE) return SetShown(WarningGo, false);

    if (kind == CreateAccount) {
        WarningMessage->text = OrElse(text, "account_offerRegistration");
        WarningButtonText->text = OrElse(buttonText, "account_join");
    } else if (kind == ResetPassword) {
        WarningMessage->text = Tr("account_offerReset");
        WarningButtonText->text = Tr("account_sendLetter");
    } else {
        // Error, Saving, Loading and UnlinkAccount share these texts, so a caller that asks a
        // question has to pass its own.
        WarningMessage->text = OrElse(text, "account_unknownWarning");
        WarningButtonText->text = OrElse(buttonText, "account_close");
    }
    const bool asksName = kind == CreateAccount;
    login_fieldPlayerName->SetTextQuietly("");
    SetShown(login_fieldPlayerName, asksName);
    SetShown(WarningCancelBtn, kind != Error);
    // The name field has just been emptied, so a registration cannot be confirmed until
    // InputField_OnChangeNickname_BeforeRegistr finds a name of fitting length.
    WarningConfirmBtn->interactable = !asksName;
    WarningGo->Show();
    Interface::SetFocus(asksName ? login_fieldPlayerName->object : WarningConfirmBtn->object);
}

void AccountLogin::InputField_OnChangeNickname_BeforeRegistr() {
    const int length = CharCount(login_fieldPlayerName->GetText());
    // Both limits are included: 4 and 19 characters pass, 3 and 20 do not.
    WarningConfirmBtn->interactable = length >= kShortestUserName && length <= kLongestUserName;
}

void AccountLogin::WarningConfirm() {
    using enum WarningTypes;
    // Once the panel is no longer set to show, another press does nothing, so an action is not
    // started twice while it closes.
    if (!WarningGo->show) return;
    // The panel is hidden before the action runs, because hiding it afterwards would also close a
    // warning that the action itself opens. Registration keeps it open, since the name is still
    // needed.
    if (WarningType != CreateAccount) {
        ShowErrorMessage("");
        WarningGo->Hide();
    }
    switch (WarningType) {
        case CreateAccount:
            // A refused name opens the same panel again with an empty field and a disabled button,
            // so the player has to type another.
            if (settings_->HasBadWord(login_fieldPlayerName->GetText()))
                return ShowWarning(CreateAccount, Tr("account_nameObscene"));
            // Every answer opens the panel anew or leaves the scene.
            WarningConfirmBtn->interactable = false;
            return Hold(AddUser());
        case ResetPassword: return SendRecoveryEmail();
        // The profile was put aside in newSaveData while the player was being asked; true lets the
        // upload show itself, unlike SetSavingData_Silent.
        case Saving: return CloudSaveConfirm(newSaveData, true);
        case Loading: return CloudLoadConfirm();
        case UnlinkAccount: return Hold(WaitWhileUnlink());
        // These kinds have no action of their own; for an error, hiding the panel above was all
        // there is to do.
        case Error:
        case _CLOSE: return;
    }
}

}  // namespace gm
