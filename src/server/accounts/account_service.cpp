/*
 * Answers account requests by name: Handle finds the operation in a table, runs it and turns
 * whatever it throws into an error reply, so an operation simply throws to refuse. Fields are read
 * through checking helpers, and operations that need a login turn the token into a player through
 * Caller. Requests that could serve for guessing are counted before their outcome is known, and a
 * login or registration that succeeds is forgiven. Lasting state is in the store; the attempt
 * counters are members of the service.
 */
#include "server/accounts/account_service.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "server/accounts/secrets.h"
#include "server/player_names.h"

namespace gm {
namespace {

using enum AccountErrorCode;
using Kind = Credential::Kind;

// Used for login and recovery tokens alike. ResetPassword reads the latter back through Secret, so
// the text made of these bytes has to stay within 16 to 128 characters.
constexpr std::size_t kTokenBytes = 32;
/// A player has this one value.
constexpr std::string_view kDataKey = "Data";
/// Leaves room for JSON's escapes in the answer that carries it back.
constexpr std::size_t kMaxDataBytes = kMaxAccountBody / 2 - 1024;
constexpr int kShortestDisplayName = 3, kLongestDisplayName = 25;

[[noreturn]] void Refuse(AccountErrorCode code, std::string message) {
    throw AccountError{code, std::move(message)};
}

void CountAttempt(AttemptLimit& limit, const std::string& key, const AccountRequest& request) {
    if (!limit.Try(key, request.now)) Refuse(TooManyAttempts, "too many attempts; try again in five minutes");
}

const std::string& Given(const AccountRequest& request, const std::string& name) {
    const auto found = request.fields.find(name);
    if (found == request.fields.end()) Refuse(InvalidParams, name + " is missing");
    return found->second;
}

/// One line of text.
const std::string& Line(const AccountRequest& request, const std::string& name, int minChars, int maxChars) {
    const std::string& text = Given(request, name);
    // Lengths are in characters, not bytes. The test has to take unsigned char: where char is
    // signed, the bytes of Cyrillic letters in UTF-8 would be negative, hence below the space
    // (32), and be refused along with tab (9) and newline (10).
    if (CharCount(text) < minChars || CharCount(text) > maxChars ||
        std::ranges::any_of(text, [](unsigned char c) { return c < ' '; })) {
        Refuse(InvalidParams,
               fmt::format("{} must have {} to {} printable characters", name, minChars, maxChars));
    }
    return text;
}

const std::string& Password(const AccountRequest& request) {
    return Line(request, "password", 6, 100);
}

/// It ends up in a mail's envelope and header, so it is held to the plain form.
std::string Email(const AccountRequest& request) {
    std::string email = ToLower(Trim(Line(request, "email", 3, 254)));
    const std::vector<std::string> parts = Split(email, '@');
    const auto isPlain = [](unsigned char c) {
        return std::isalnum(c) || std::string_view("@.-_+'").find(c) != std::string_view::npos;
    };
    if (parts.size() != 2 || parts[0].empty() || parts[1].find('.') == std::string::npos ||
        !std::ranges::all_of(email, isPlain)) {
        Refuse(InvalidParams, "that is no e-mail address");
    }
    return email;
}

/// A short one could be guessed.
Credential Secret(const AccountRequest& request, Kind kind, const std::string& name) {
    return {kind, Line(request, name, 16, 128)};
}

void CheckDataKey(const AccountRequest& request) {
    if (Given(request, "key") != kDataKey) Refuse(InvalidParams, "unknown key");
}

// The password hash stays out, since this map goes back to the client. Before registration
// userName and email are empty strings, as the store reads NULL that way.
AccountFields Describe(const Player& player) {
    return {{"playerId", player.id},
            {"userName", player.userName},
            {"displayName", player.displayName},
            {"email", player.email}};
}

}  // namespace

AccountService::AccountService(AccountStore& store, std::function<void(const Mail&)> sendMail,
                               std::string recoveryUrl)
    : store_(store), sendMail_(std::move(sendMail)), recoveryUrl_(std::move(recoveryUrl)) {}

AccountReply AccountService::Handle(const AccountRequest& request) {
    static const std::map<std::string, AccountFields (AccountService::*)(const AccountRequest&)> kOperations =
        {
            {"loginWithDevice", &AccountService::LoginWithDevice},
            {"loginWithGamesService", &AccountService::LoginWithGamesService},
            {"loginWithEmail", &AccountService::LoginWithEmail},
            {"addUserNameAndPassword", &AccountService::Register},
            {"sendRecoveryEmail", &AccountService::SendRecoveryEmail},
            {kResetPassword, &AccountService::ResetPassword},
            {"linkDevice", &AccountService::LinkDevice},
            {"unlinkDevice", &AccountService::UnlinkDevice},
            {"logout", &AccountService::Logout},
            {"getAccountInfo", &AccountService::GetAccountInfo},
            {"updateDisplayName", &AccountService::UpdateDisplayName},
            {"getUserData", &AccountService::GetUserData},
            {"updateUserData", &AccountService::UpdateUserData},
        };
    try {
        const auto operation = kOperations.find(request.operation);
        if (operation == kOperations.end()) Refuse(InvalidParams, "unknown operation");
        return {.fields = (this->*operation->second)(request)};
    } catch (const AccountError& refusal) {
        return {refusal};
    } catch (const std::exception& error) {
        Log::Error("accounts: {} failed: {}", request.operation, error.what());
        return {AccountError{ServiceUnavailable, "service unavailable"}};
    }
}

/// A caller logged in on its own device is counted for itself, with a smaller share, so that strangers'
/// failures from an address that many share lock out only those without a login.
AccountService::Failer AccountService::FailerOf(const AccountRequest& request) {
    // A token that is expired or made up finds no player and falls back to the address, so
    // inventing tokens opens no new counters. With a valid one the request has 10 attempts under
    // the player's id instead of the 60 that its address shares.
    const std::optional<Player> caller =
        request.token.empty() ? std::nullopt : store_.PlayerWith({Kind::token, request.token}, request.now);
    return caller ? Failer{&failuresByLogin_, caller->id} : Failer{&failuresByAddress_, request.address};
}

// Callers count first and forgive on success. SendRecoveryEmail and ResetPassword do not forgive,
// so their successes use up the share too.
void AccountService::CountFailure(const Failer& failer, const AccountRequest& request) {
    CountAttempt(*failer.limit, failer.key, request);
}

Player AccountService::Caller(const AccountRequest& request) {
    const std::optional<Player> player = store_.PlayerWith({Kind::token, request.token}, request.now);
    if (!player) Refuse(NotAuthenticated, "not logged in");
    return *player;
}

/// A login by the same device, games-service account or password ends the token of the one before.
AccountFields AccountService::StartLogin(const AccountRequest& request, const Player& player,
                                         const Credential& source) {
    AccountFields fields = Describe(player);
    fields["token"] = Secrets::Random(kTokenBytes);
    store_.DropExpired(request.now);
    // The expiry is fixed here and use does not extend it: a login at second 1000 ends at 1000 +
    // 604800 = 605800. The store ends the source's earlier token in the same step.
    store_.GrantLogin({Kind::token, fields["token"]}, source, player.id, request.now + kTokenSeconds);
    return fields;
}

AccountFields AccountService::LoginOrCreate(const AccountRequest& request, const Credential& credential) {
    if (const auto known = store_.PlayerWith(credential, request.now))
        return StartLogin(request, *known, credential);

    // Only an unknown credential gets here, so returning players are not held up by this limit. It
    // is counted before CreatePlayer, as a new player adds rows that stay.
    CountAttempt(newPlayersByAddress_, request.address, request);
    AccountFields fields = StartLogin(request, store_.CreatePlayer(credential), credential);
    fields["created"] = "true";
    Log::Info("accounts: new player {}", fields["playerId"]);
    return fields;
}

AccountFields AccountService::LoginWithDevice(const AccountRequest& request) {
    return LoginOrCreate(request, Secret(request, Kind::device, "deviceId"));
}

AccountFields AccountService::LoginWithGamesService(const AccountRequest& request) {
    return LoginOrCreate(request, Secret(request, Kind::gamesService, "authCode"));
}

AccountFields AccountService::LoginWithEmail(const AccountRequest& request) {
    const std::string email = Email(request);
    const std::string& password = Password(request);
    const Failer failer = FailerOf(request);
    CountFailure(failer, request);
    const std::optional<Player> player = store_.PlayerWithEmail(email);
    if (!player) Refuse(AccountNotFound, "no account has that e-mail address");

    // Counted for the account from each address, so that a stranger's guesses lock out only the stranger.
    const std::string guesser = email + '\n' + request.address;
    // Tried before the hash is compared: once the limit is reached, even the right password is
    // refused until it lifts. The newline cannot occur in an address that passed Email, so the two
    // halves of the key stay apart.
    CountAttempt(wrongPasswordsByGuesser_, guesser, request);
    if (!Secrets::PasswordMatches(player->passwordHash, password)) {
        Log::Info("accounts: wrong password for player {} from {}", player->id, request.address);
        Refuse(InvalidEmailOrPassword, "wrong password");
    }
    failer.limit->Forgive(failer.key);
    wrongPasswordsByGuesser_.Forgive(guesser);
    // The source is the player's id, not the password, so a password login from anywhere ends the
    // player's previous one, even if the password changed in between. The store gets this
    // credential only as a source, not as something to log in with.
    return StartLogin(request, *player, {Kind::password, player->id});
}

AccountFields AccountService::Register(const AccountRequest& request) {
    Player player = Caller(request);
    player.email = Email(request);
    player.userName = Line(request, "userName", 3, 20);
    if (!PlayerNames::IsPlain(player.userName))
        Refuse(InvalidParams, "userName must be Latin or Cyrillic letters, digits, spaces and . - _");
    const Failer failer = FailerOf(request);
    CountFailure(failer, request);
    // The password's length is checked only here, after the counting, so one that is too short
    // costs an attempt, whereas a bad e-mail address or user name above does not.
    player.passwordHash = Secrets::HashPassword(Password(request));
    switch (store_.Register(player)) {
        case AccountStore::Registration::alreadyRegistered:
            Refuse(AccountAlreadyLinked, "this account is registered already");
        case AccountStore::Registration::nameTaken: Refuse(UsernameNotAvailable, "that name is taken");
        case AccountStore::Registration::emailTaken:
            Refuse(EmailNotAvailable, "that e-mail address has an account");
        case AccountStore::Registration::done: break;
    }
    failer.limit->Forgive(failer.key);
    Log::Info("accounts: player {} registered", player.id);
    return Describe(player);
}

AccountFields AccountService::SendRecoveryEmail(const AccountRequest& request) {
    const std::string email = Email(request);
    CountFailure(FailerOf(request), request);
    const std::optional<Player> player = store_.PlayerWithEmail(email);
    if (!player) Refuse(AccountNotFound, "no account has that e-mail address");
    CountAttempt(mailsByEmail_, email, request);

    const Credential recovery{Kind::recovery, Secrets::Random(kTokenBytes)};
    // Stored before the mail goes out, so the link works however soon it is opened. It does not
    // replace earlier links; whichever is used first ends them all, as the store's ResetPassword
    // deletes every credential of the player.
    store_.Grant(recovery, player->id, request.now + kRecoverySeconds);
    try {
        sendMail_({email, "Gravemire: a new password",
                   "Open this link within an hour to choose a new password.\n"
                   "Откройте эту ссылку в течение часа, чтобы задать новый пароль.\n\n" +
                       recoveryUrl_ + recovery.secret});
    } catch (const std::runtime_error& error) {
        // A link that was not sent is withdrawn instead of staying valid for an hour. Only
        // std::runtime_error leads here, so that is what sendMail has to throw; its text reaches
        // the client.
        store_.Revoke(recovery, player->id);
        Log::Warning("accounts: no recovery mail for player {}: {}", player->id, error.what());
        Refuse(MailNotSent, error.what());
    }
    return {};
}

AccountFields AccountService::ResetPassword(const AccountRequest& request) {
    const Credential recovery = Secret(request, Kind::recovery, "token");
    CountFailure(FailerOf(request), request);
    const std::optional<Player> player = store_.PlayerWith(recovery, request.now);
    // Evaluated left to right: a dead link costs no hashing, and a password of the wrong length
    // throws before the store is changed, so the link can be tried again. The store checks the
    // link once more, since another request may have used it in between.
    if (!player || !store_.ResetPassword(recovery, Secrets::HashPassword(Password(request)), request.now)) {
        Refuse(NotAuthenticated, "this link was used already or has expired");
    }
    Log::Info("accounts: player {} has a new password", player->id);
    return {};
}

AccountFields AccountService::LinkDevice(const AccountRequest& request) {
    const Player player = Caller(request);
    const Credential device = Secret(request, Kind::device, "deviceId");
    // A device on someone's named account moves only once it was unlinked there, which takes that account's
    // login on the device. One on the account that the device made for itself moves freely.
    const std::optional<Player> holder = store_.PlayerWith(device, request.now);
    // An empty user name means that the holder never registered. So a device held by nobody, by
    // the caller or by an unregistered player passes; one held by another registered player is
    // refused.
    if (holder && holder->id != player.id && !holder->userName.empty())
        Refuse(AccountAlreadyLinked, "this device is linked to another account");
    store_.Grant(device, player.id);
    // Its logins into the account that it leaves end with the move.
    if (holder && holder->id != player.id) store_.EndLoginsFrom(device, {Kind::token, request.token});
    return {};
}

/// The device's other logins end with it; the caller's own goes on, as registering follows an unlink.
AccountFields AccountService::UnlinkDevice(const AccountRequest& request) {
    const Player player = Caller(request);
    const Credential device = Secret(request, Kind::device, "deviceId");
    // Revoke is false when the device is not the caller's, and then no login ends. The answer is
    // the same either way, so an unlink can be repeated.
    if (store_.Revoke(device, player.id)) store_.EndLoginsFrom(device, {Kind::token, request.token});
    return {};
}

AccountFields AccountService::Logout(const AccountRequest& request) {
    store_.Revoke({Kind::token, request.token}, Caller(request).id);
    return {};
}

AccountFields AccountService::GetAccountInfo(const AccountRequest& request) {
    return Describe(Caller(request));
}

AccountFields AccountService::UpdateDisplayName(const AccountRequest& request) {
    const Player player = Caller(request);
    // As in the rooms: what a stranger sees of it is all that it holds.
    const std::string name =
        PlayerNames::Visible(Line(request, "displayName", kShortestDisplayName, kLongestDisplayName));
    // Checked again because Visible may leave less than was sent: five characters of which three
    // cannot be seen pass Line, yet only two remain, below the 3 required.
    if (CharCount(name) < kShortestDisplayName) {
        Refuse(InvalidParams,
               fmt::format("displayName must show at least {} characters", kShortestDisplayName));
    }
    store_.SetDisplayName(player.id, name);
    return {{"displayName", name}};
}

AccountFields AccountService::GetUserData(const AccountRequest& request) {
    const Player player = Caller(request);
    if (Given(request, "playerId") != player.id) Refuse(NotAllowed, "that is another player's data");
    CheckDataKey(request);
    const std::optional<std::string> value = store_.Data(player.id);
    // Without a stored value the field is missing, so a client can tell that from a stored empty
    // value.
    return value ? AccountFields{{"value", *value}} : AccountFields();
}

AccountFields AccountService::UpdateUserData(const AccountRequest& request) {
    const Player player = Caller(request);
    CheckDataKey(request);
    const std::string& value = Given(request, "value");
    if (value.size() > kMaxDataBytes) Refuse(InvalidParams, "the value is too large");
    store_.SetData(player.id, value);
    return {};
}

}  // namespace gm
