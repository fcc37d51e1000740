#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/wire/account_wire.h"

namespace gm {

using AccountCallback = std::function<void(const AccountReply&)>;

/// The way to an account server. It answers every request exactly once, on the main thread.
class AccountServer {
public:
    virtual ~AccountServer() = default;
    virtual void Send(const std::string& operation, AccountFields request, AccountCallback answer) = 0;
    virtual bool IsLoggedIn() const = 0;
};

/// Player accounts and their cloud data. Replies come on a later frame, exactly once, so a callback must
/// hold a `Ref` rather than `this`. Until a server is set every request fails with `ServiceUnavailable`.
class Accounts {
public:
    static void SetServer(std::unique_ptr<AccountServer> server);
    static bool HasServer();
    static bool IsLoggedIn();

    /// The back-end's id of this game, sent with every request.
    static inline std::string titleId;

    // Logins answer "playerId", "userName", "displayName", "email" and, for a new account, "created".
    static void LoginWithDevice(const std::string& deviceId, AccountCallback reply);
    static void LoginWithEmail(const std::string& email, const std::string& password, AccountCallback reply);
    static void LoginWithGamesService(const std::string& authCode, AccountCallback reply);

    static void AddUserNameAndPassword(const std::string& email, const std::string& userName,
                                       const std::string& password, AccountCallback reply);
    static void SendRecoveryEmail(const std::string& email, AccountCallback reply);
    /// Takes the id away from any other account that holds it.
    static void LinkDevice(const std::string& deviceId, AccountCallback reply);
    static void UnlinkDevice(const std::string& deviceId, AccountCallback reply);
    /// Ends this login's token.
    static void Logout(AccountCallback reply);
    /// Answers "userName" and "displayName".
    static void GetAccountInfo(AccountCallback reply);
    /// Answers "displayName" as it was stored.
    static void UpdateDisplayName(const std::string& name, AccountCallback reply);

    /// Answers "value" when the player has data under that key.
    static void GetUserData(const std::string& playerId, const std::string& key, AccountCallback reply);
    static void UpdateUserData(const std::string& key, const std::string& value, AccountCallback reply);
};

}  // namespace gm
