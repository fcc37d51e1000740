#pragma once

#include "engine/core.h"

namespace gm {

class Button;
class GVUI_Controller;
class SettingsManager;
class Text;
class TextField;
struct AccountError;
struct AccountReply;

/// The player's account: it logs the device in when its scene opens, drives the account tab of that scene's
/// settings screen, and carries the profile to the cloud and back. See docs/saving.md.
class AccountLogin : public Component {
public:
    enum class WarningTypes { Error, CreateAccount, ResetPassword, Saving, Loading, UnlinkAccount, _CLOSE };

    /// `GameData` of an account that holds no copy.
    static constexpr char kNoCloudCopy[] = "null";

    /// Reloaded whenever the account or the profile changes.
    static constexpr char kCampScene[] = "base";

    static inline Ref<AccountLogin> Instance;

    /// The back-end's id of this game.
    std::string GameID;
    /// The busy line; its first text shows the running step.
    Ref<SceneObject> DebugWindow;
    Ref<GVUI_Controller> SignInGO, WarningGo;
    Ref<TextField> login_fieldEmail, login_fieldPassword, login_fieldPlayerName;
    Ref<Text> ErrorMessage, WarningMessage, WarningButtonText;
    /// The second is shown with every warning that asks something.
    Ref<Button> WarningConfirmBtn, WarningCancelBtn;
    /// How the scene opens its settings after a change of account has reloaded it.
    Event<> onReopenSettings;

    FIELDS(GameID, DebugWindow, SignInGO, WarningGo, login_fieldEmail, login_fieldPassword,
           login_fieldPlayerName, ErrorMessage, WarningMessage, WarningButtonText, WarningConfirmBtn,
           WarningCancelBtn, onReopenSettings)
    REQUIRED(DebugWindow, SignInGO, WarningGo, login_fieldEmail, login_fieldPassword, login_fieldPlayerName,
             ErrorMessage, WarningMessage, WarningButtonText, WarningConfirmBtn, WarningCancelBtn)
    METHODS(HideBusyLine, WarningConfirm, InputField_OnChangeNickname_BeforeRegistr, ButtonLoginWithEmail,
            LoginWithGamesService)

    // The account line, the busy line and the warning panel (account_login.cpp)

    std::string AccountID;
    /// The display name, or else the user name.
    std::string PlayerName;
    /// The device login has succeeded; a device or games-service login has failed. Neither is ever cleared.
    bool initialized = false, crash = false;
    /// Signed in to an account that has a user name.
    bool login_success = false;
    WarningTypes WarningType = WarningTypes::_CLOSE;

    void OnCreated() override;
    void OnStart() override;
    void FrameStep() override;

    /// The sign-in window or the warning panel is up or closing, so the scene's own shortcuts must rest.
    static bool IsAsking();
    void CheckPlayerData(bool signedIn, const std::string& userName, const std::string& displayName);
    /// An empty text hides the busy line.
    void ShowDebug(const std::string& text);
    void HideBusyLine() { ShowDebug(""); }
    void ShowErrorMessage(const std::string& text);
    /// Empty texts give the kind's own.
    void ShowWarning(WarningTypes kind, const std::string& text = "", const std::string& buttonText = "");
    void WarningConfirm();
    void InputField_OnChangeNickname_BeforeRegistr();

    // Signing in and out (account_login_sign_in.cpp)

    void DefaultLogin();
    /// Signs out instead when the player is signed in.
    void ShowSignInScreen();
    void ButtonLoginWithEmail();
    void LoginWithGamesService();
    void SetNickName(const std::string& newNick);

    // The cloud copy (account_login_cloud.cpp)

    /// The text of the last successful fetch; empty before one.
    std::string GameData;
    /// False while a fetch is pending.
    bool complete = true;
    /// The last upload was answered, well or not.
    bool savingSucces = false;

    /// Uploads a profile, after asking when the account already holds one.
    void SetSavingData(const std::string& data);
    void SetSavingData_Silent(const std::string& data) { CloudSaveConfirm(data, false); }
    void CloudSaveConfirm(const std::string& data, bool show);
    void GetDataFromCloud_ToString();
    /// Downloads the cloud copy and asks whether to restore it.
    void GetSavingData();

private:
    /// A callback that runs `handle` with the reply unless this component is gone by then, and logs a
    /// failure.
    std::function<void(const AccountReply&)> OnReply(std::function<void(const AccountReply&)> handle);
    /// Stops the account routine that is running and starts this one.
    void Hold(Routine routine);
    /// Shows the key's text, then `after`, on one of the two account lines.
    void ShowStatus(bool signedInLine, const char* key, const std::string& after = {});
    /// Logs nothing in with a key that cannot be read, and tells the player what to do.
    void RefuseUnreadableDeviceKey();
    Routine AdviseOnDeviceKey();
    Routine ReopenAccountTab();
    Routine AnimateBusyLine(std::string text);
    /// Hides the busy line and opens a plain warning.
    void Report(const std::string& text);

    void OnLoginSuccess(const AccountReply& login);
    void OnLoginFailure(const AccountError& error);
    Routine LoginWithEmail(std::string email, std::string password);
    void OnEmailLoginFailure(const AccountError& error);
    void SendRecoveryEmail();
    Routine AddUser();
    void OnRegistrationFailure(const AccountError& error);
    Routine WaitWhileUnlink();
    void UnlinkAll();
    /// Unlinks the device and waits for the answer.
    Routine Unlink();
    /// Links this device to the account that the client is logged in to, and reloads the camp.
    void LinkAndroid(const std::string& email);
    void ConnectToGamesService();
    void GetPlayerData();

    Routine Upload(std::string data);
    /// Shows how `GameData` compares with the guild here, and asks in a warning of that kind.
    void AskAboutCloudCopy(WarningTypes kind, const char* textKey);
    void CloudLoadConfirm();

    Ref<SettingsManager> settings_;
    /// The profile that waits for the player's leave to overwrite the cloud copy.
    std::string newSaveData;
    int passwordError = 0;
    /// The last unlink request was answered.
    bool getResult = false;
    /// The link step has had its one retry.
    bool reLink = false;
    RoutineHandle temp, tempDebug;
};

}  // namespace gm
