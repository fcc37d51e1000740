#pragma once

#include <functional>

#include "server/accounts/account_store.h"
#include "server/accounts/attempt_limit.h"
#include "server/accounts/mailer.h"
#include "services/wire/account_wire.h"

namespace gm {

struct AccountRequest {
    std::string operation;
    AccountFields fields;
    std::string token;
    /// Where it came from.
    std::string address;
    /// Seconds since 1970.
    std::int64_t now = 0;
};

/// The rules of the accounts, whatever carries the requests. Any thread may call.
class AccountService {
public:
    static constexpr std::int64_t kTokenSeconds = 7 * 24 * 60 * 60;
    static constexpr std::int64_t kRecoverySeconds = 60 * 60;
    static constexpr int kWrongPasswordsAllowed = 10;
    static constexpr int kFailuresAllowed = 60;
    static constexpr int kFailuresPerLogin = 10;
    /// Not offered to the game: the recovery page makes it, with "token" and "password".
    static constexpr char kResetPassword[] = "resetPassword";

    /// A recovery link is `recoveryUrl` followed by its token. `sendMail` throws when it fails.
    AccountService(AccountStore& store, std::function<void(const Mail&)> sendMail, std::string recoveryUrl);

    AccountReply Handle(const AccountRequest& request);

private:
    AccountFields LoginWithDevice(const AccountRequest& request);
    AccountFields LoginWithGamesService(const AccountRequest& request);
    AccountFields LoginWithEmail(const AccountRequest& request);
    AccountFields Register(const AccountRequest& request);
    AccountFields SendRecoveryEmail(const AccountRequest& request);
    AccountFields ResetPassword(const AccountRequest& request);
    AccountFields LinkDevice(const AccountRequest& request);
    AccountFields UnlinkDevice(const AccountRequest& request);
    AccountFields Logout(const AccountRequest& request);
    AccountFields GetAccountInfo(const AccountRequest& request);
    AccountFields UpdateDisplayName(const AccountRequest& request);
    AccountFields GetUserData(const AccountRequest& request);
    AccountFields UpdateUserData(const AccountRequest& request);

    Player Caller(const AccountRequest& request);
    /// Whose failures a request counts among, and in which share.
    struct Failer {
        AttemptLimit* limit;
        std::string key;
    };
    Failer FailerOf(const AccountRequest& request);
    void CountFailure(const Failer& failer, const AccountRequest& request);
    AccountFields LoginOrCreate(const AccountRequest& request, const Credential& credential);
    AccountFields StartLogin(const AccountRequest& request, const Player& player, const Credential& source);

    AccountStore& store_;
    std::function<void(const Mail&)> sendMail_;
    std::string recoveryUrl_;
    AttemptLimit wrongPasswordsByGuesser_{kWrongPasswordsAllowed};
    AttemptLimit failuresByAddress_{kFailuresAllowed};
    AttemptLimit failuresByLogin_{kFailuresPerLogin};
    AttemptLimit newPlayersByAddress_{60};
    AttemptLimit mailsByEmail_{3};
};

}  // namespace gm
