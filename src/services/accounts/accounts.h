#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace gm {

/// The numbers are part of the wire format.
enum class AccountErrorCode {
    InvalidParams = 1000,
    AccountNotFound = 1001,
    InvalidPassword = 1008,
    UsernameNotAvailable = 1009,
    AccountAlreadyLinked = 1011,
    DuplicateUsername = 1065,
    NotAuthenticated = 1074,
    ServiceUnavailable = 1123,
    InvalidEmailOrPassword = 1142,
    UserAlreadyAdded = 1235,
};

struct AccountError {
    AccountErrorCode code = AccountErrorCode::ServiceUnavailable;
    std::string message;
    std::string details;

    /// The code's name, such as "AccountNotFound".
    std::string Name() const;
    /// The message and its details.
    std::string Report() const;
};

using AccountFields = std::map<std::string, std::string>;

/// The answer to any request: an error, or the named values that the request's comment lists.
struct AccountReply {
    std::optional<AccountError> error;
    AccountFields fields;

    explicit operator bool() const { return !error; }
    /// Empty when the answer has no such value.
    std::string Get(const std::string& name) const;
};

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
    /// Answers "userName" and "displayName".
    static void GetAccountInfo(AccountCallback reply);
    /// Answers "displayName" as it was stored.
    static void UpdateDisplayName(const std::string& name, AccountCallback reply);

    /// Answers "value" when the player has data under that key.
    static void GetUserData(const std::string& playerId, const std::string& key, AccountCallback reply);
    static void UpdateUserData(const std::string& key, const std::string& value, AccountCallback reply);
};

}  // namespace gm
