// Logging in, registering, and linking this device to an account.

#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "game/core/pref_store.h"
#include "game/saving/account_keys.h"
#include "game/saving/account_login.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/settings_keys.h"
#include "game/ui/shown.h"
#include "services/accounts/accounts.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

using enum AccountErrorCode;

constexpr int kShortestPassword = 6;
constexpr int kLongestPassword = 25;
// The fifth wrong password brings the offer to reset it. The counter then falls from 5 to 2, so
// the next offer comes after three more wrong ones.
constexpr int kWrongPasswordsForReset = 5;
constexpr int kWrongPasswordsBetweenOffers = 3;
constexpr float kPollSeconds = 0.1f;

/// The text key of what is wrong with the form; null when nothing is.
const char* FormProblem(const std::string& email, const std::string& password) {
    if (email.empty()) return "account_emailEmpty";
    if (password.empty()) return "account_passwordEmpty";
    // Both limits are allowed: 6 and 25 characters pass, 5 and 26 do not.
    const int length = CharCount(password);
    return length < kShortestPassword || length > kLongestPassword ? "account_passwordLength" : nullptr;
}

/// The new scene logs the device in again, and shows to which account.
void ReloadCampOnAccountTab() {
    // The flag is stored and saved before the load, so that the new scene finds it.
    PrefStore::SetBool(pref::kShowSettingsAccount, true);
    PrefStore::ManualySave();
    Scene::Load(AccountLogin::kCampScene);
}

void Close(GVUI_Controller& window) {
    if (window.IsRunning()) window.Hide();
}

}  // namespace

// Logs in with the key of the device alone. The result goes to OnLoginSuccess or OnLoginFailure,
// which set initialized or crash; Upload waits for one of the two.
void AccountLogin::DefaultLogin() {
    const std::optional<std::string> device = Device::UniqueId();
    if (!device) return RefuseUnreadableDeviceKey();
    Accounts::LoginWithDevice(*device, OnReply([this](const AccountReply& reply) {
        reply ? OnLoginSuccess(reply) : OnLoginFailure(*reply.error);
    }));
}

void AccountLogin::RefuseUnreadableDeviceKey() {
    // A new key would log in to a new, empty account, and the old one could never be reached again.
    ShowStatus(false, "account_deviceKeyUnreadable");
    CheckPlayerData(false, "", "");
    // No login will follow, so a waiting Upload has to be released here as well.
    crash = true;
    Run(AdviseOnDeviceKey());
}

Routine AccountLogin::AdviseOnDeviceKey() {
    // The scene closes its panels as it starts.
    AWAIT(NextFrame());
    ShowWarning(WarningTypes::Error,
                Fill(Tr("account_deviceKeyAdvice"), Device::SecretPath(Device::kUniqueIdName)));
}

void AccountLogin::OnLoginSuccess(const AccountReply& login) {
    // The id must be in place before initialized is set, because Upload then starts a fetch that
    // uses it.
    AccountID = login.Get("playerId");
    initialized = true;
    ShowStatus(false, "account_notLoggedIn");
    // A login by device can succeed for an account without a user name. Such a player still counts
    // as not signed in, which is why the first argument depends on the name and not on the reply.
    CheckPlayerData(!login.Get("userName").empty(), login.Get("userName"), login.Get("displayName"));
}

void AccountLogin::OnLoginFailure(const AccountError& error) {
    // Tested before the error code, so that a build without a server gets its own message whatever
    // the code says.
    if (!Accounts::HasServer()) {
        ShowStatus(false, "account_noServer");
    } else if (error.code == ServiceUnavailable) {
        ShowStatus(false, "account_connectionError");
    } else {
        ShowStatus(false, "account_connectionRefused", error.Name());
    }
    CheckPlayerData(false, "", "");
    crash = true;
}

// One entry serves both directions: it signs a logged-in player out, and opens the form for anyone
// else.
void AccountLogin::ShowSignInScreen() {
    if (Accounts::IsLoggedIn() && login_success) {
        Hold(WaitWhileUnlink());
    } else {
        SignInGO->Show();
    }
}

// Signs out in three steps: the device is unlinked while the login still stands, the login is
// ended, and the camp is reloaded. With the link left in place, the device login after the reload
// would lead back to the same account.
Routine AccountLogin::WaitWhileUnlink() {
    AWAIT(Unlink());
    // The login that signed in must not outlive the sign-out; the reload logs the device in anew.
    getResult = false;
    // The reply is not looked at, so a failed logout ends the wait too and the reload still
    // follows.
    Accounts::Logout(OnReply([this](const AccountReply&) { getResult = true; }));
    while (!getResult) AWAIT(RealSeconds(kPollSeconds));
    ReloadCampOnAccountTab();
}

// Sends the request and returns; getResult tells when it is over. It is set on success, on failure
// and when the device key cannot be read, so that Unlink does not wait for an answer that will not
// come.
void AccountLogin::UnlinkAll() {
    const std::optional<std::string> device = Device::UniqueId();
    if (!device) {
        getResult = true;
        return;
    }
    Accounts::UnlinkDevice(*device, OnReply([this](const AccountReply&) { getResult = true; }));
}

Routine AccountLogin::Unlink() {
    // Must come before the call, because UnlinkAll sets the flag at once when the device key is
    // unreadable. Clearing it afterwards would lose that and leave the loop waiting for good.
    getResult = false;
    UnlinkAll();
    while (!getResult) AWAIT(RealSeconds(kPollSeconds));
}

void AccountLogin::ButtonLoginWithEmail() {
    // The email is trimmed, but the password is passed as typed, since spaces may belong to it.
    Run(LoginWithEmail(std::string(Trim(login_fieldEmail->GetText())), login_fieldPassword->GetText()));
}

// Checks the form, drops an earlier link, logs in and then links this device through LinkAndroid.
// The parameters are taken by value because the routine outlives the call that started it.
Routine AccountLogin::LoginWithEmail(std::string email, std::string password) {
    if (const char* problem = FormProblem(email, password)) {
        ShowErrorMessage(Tr(problem));
        co_return;
    }
    ShowErrorMessage("");
    ShowDebug(Tr("account_connecting"));
    // A stored email marks a device that was linked to a registered account. Without one there is
    // no such link to drop, and the wait is skipped.
    if (!PrefStore::GetString(pref::kAccountEmail).empty()) AWAIT(Unlink());

    // The reply comes after this routine has ended, so the callback holds its own copy of the
    // email.
    Accounts::LoginWithEmail(email, password, OnReply([this, email](const AccountReply& reply) {
                                 if (!reply) return OnEmailLoginFailure(*reply.error);
                                 AccountID = reply.Get("playerId");
                                 ShowDebug(Tr("account_linking"));
                                 LinkAndroid(email);
                             }));
}

void AccountLogin::OnEmailLoginFailure(const AccountError& error) {
    CheckPlayerData(false, "", "");
    UnlinkAll();
    // This general message comes first, and the wrong password and bad format cases replace it.
    // For an account that was not found it stays in the form, and the warning is shown as well.
    ShowErrorMessage(fmt::format("{} ({})", error.message, error.Name()));
    switch (error.code) {
        case InvalidEmailOrPassword:
        case InvalidPassword:
            // Failures one to four give only the message. The fifth lowers the counter to 2 and
            // makes the offer; failures six and seven give the message again, and the eighth
            // brings the next offer.
            if (++passwordError < kWrongPasswordsForReset)
                return ShowErrorMessage(Tr("account_wrongPassword"));
            passwordError -= kWrongPasswordsBetweenOffers;
            return ShowWarning(WarningTypes::ResetPassword);
        case AccountNotFound: return ShowWarning(WarningTypes::CreateAccount);
        case InvalidParams: return ShowErrorMessage(Tr("account_badFormat"));
        default: return Report(Tr("account_unknownError") + error.Name());
    }
}

void AccountLogin::SendRecoveryEmail() {
    ShowDebug(Tr("account_sendingLetter"));
    const auto answered = [this](const AccountReply& reply) {
        Report(reply ? Tr("account_letterSent") : Tr("account_letterFailed") + reply.error->Report());
    };
    Accounts::SendRecoveryEmail(std::string(Trim(login_fieldEmail->GetText())), OnReply(answered));
}

// The fields are read before the first wait, so edits made while the device is being unlinked do
// not change what is registered.
Routine AccountLogin::AddUser() {
    ShowDebug(Tr("account_registering"));
    const std::string email(Trim(login_fieldEmail->GetText()));
    const std::string userName = login_fieldPlayerName->GetText();
    const std::string password = login_fieldPassword->GetText();
    AWAIT(Unlink());

    const auto answered = [this, email](const AccountReply& reply) {
        if (!reply) return OnRegistrationFailure(*reply.error);
        // LinkAndroid treats this entry as the mark of a linked device: it writes the email again
        // on success and deletes it when linking fails.
        PrefStore::SetString(pref::kAccountEmail, email);
        Report(Tr("account_registered"));
        Close(*SignInGO);
        LinkAndroid(email);
    };
    Accounts::AddUserNameAndPassword(email, userName, password, OnReply(answered));
}

void AccountLogin::OnRegistrationFailure(const AccountError& error) {
    HideBusyLine();
    // A name or user that is already taken leads back to the registration form with the reason. An
    // account linked elsewhere needs another answer, so that case offers to unlink it.
    switch (error.code) {
        case UsernameNotAvailable:
        case DuplicateUsername:
        case UserAlreadyAdded: return ShowWarning(WarningTypes::CreateAccount, Tr("account_nameTaken"));
        case AccountAlreadyLinked:
            return ShowWarning(WarningTypes::UnlinkAccount, Tr("account_linkedElsewhere") + error.Report(),
                               Tr("account_unlink"));
        default:
            return ShowWarning(WarningTypes::CreateAccount,
                               Fill(Tr("account_registrationFailed"), error.Name(), error.Report()));
    }
}

// Links the device to the account now logged in. If that fails, the device is unlinked from
// whatever holds it and the method calls itself once more. Success stores the email and reloads
// the camp.
void AccountLogin::LinkAndroid(const std::string& email) {
    const std::optional<std::string> device = Device::UniqueId();
    if (!device) return RefuseUnreadableDeviceKey();
    const auto retried = [this, email](const AccountReply& unlinked) {
        unlinked ? LinkAndroid(email) : Report(Tr("account_linkFailed") + unlinked.error->Name());
    };
    // Copies of the device key and of the retry step are captured, because the reply arrives after
    // this method has returned.
    const auto answered = [this, email, retried, device](const AccountReply& linked) {
        if (linked) {
            PrefStore::SetString(pref::kAccountEmail, email);
            // This device's profile must not overwrite the account's before the player has chosen.
            PrefStore::SetBool(pref::kAutosaveCloud, false);
            return ReloadCampOnAccountTab();
        }
        PrefStore::DeleteKey(pref::kAccountEmail);
        // The exchange gives the old value and leaves true behind. The first failure reads false
        // and goes on to unlink and retry; the second reads true, reports the error and stops, so
        // the two callbacks cannot go round without end.
        if (std::exchange(reLink, true)) return Report(Tr("account_linkFailed") + linked.error->Name());
        Accounts::UnlinkDevice(*device, OnReply(retried));
    };
    Accounts::LinkDevice(*device, OnReply(answered));
}

void AccountLogin::LoginWithGamesService() {
    ShowDebug(Tr("account_gamesConnecting"));
    // The platform's sign-in may answer after this object is gone, so the callback holds a Ref and
    // tests it before use.
    GamesService::SignIn([self = Ref<AccountLogin>(this)](bool success) {
        if (self) success ? self->ConnectToGamesService() : self->Report(Tr("account_gamesFailed"));
    });
}

void AccountLogin::ConnectToGamesService() {
    ShowDebug(Tr("account_authenticating"));
    const auto answered = [this](const AccountReply& reply) {
        if (!reply) {
            Report(Fill(Tr("account_connectionFailed"), reply.error->Name(), reply.error->Report()));
            // Besides the message, the failure has to set crash and the status line as a failed
            // device login does.
            return OnLoginFailure(*reply.error);
        }
        // User data is given only to the player who is logged in.
        AccountID = reply.Get("playerId");
        // The login itself has worked, but the account has no user name yet, so registration is
        // offered. The email field is filled in only when the reply brings an address, and
        // otherwise keeps what was typed.
        if (reply.Get("userName").empty()) {
            HideBusyLine();
            if (!reply.Get("email").empty()) login_fieldEmail->SetTextQuietly(reply.Get("email"));
            return ShowWarning(WarningTypes::CreateAccount);
        }
        Close(*SignInGO);
        Report(Tr("account_signedIn"));
        GetPlayerData();
    };
    Accounts::LoginWithGamesService(GamesService::ServerAuthCode(), OnReply(answered));
}

// Asks for the account's names afresh. A failed answer is passed on as not signed in.
void AccountLogin::GetPlayerData() {
    Accounts::GetAccountInfo(OnReply([this](const AccountReply& info) {
        CheckPlayerData(static_cast<bool>(info), info.Get("userName"), info.Get("displayName"));
    }));
}

void AccountLogin::SetNickName(const std::string& newNick) {
    Accounts::UpdateDisplayName(newNick, OnReply([this](const AccountReply& reply) {
                                    // The name shown is the one in the reply, not the one typed,
                                    // so the display follows what the service accepted. A failed
                                    // change leaves the old name.
                                    if (reply) CheckPlayerData(true, "", reply.Get("displayName"));
                                }));
}

}  // namespace gm
