/*
 * Passes account operations to whichever AccountServer is currently set. Each public operation
 * packs its arguments into named fields and goes through Request, which adds the title id and
 * wraps the callback so that it runs from ReplyLater and not inside the server's own call. With no
 * server set, Request produces the failure itself, along the same deferred path, so callers handle
 * both cases alike.
 */
#include "services/accounts/accounts.h"

#include "services/replies.h"

namespace gm {
namespace {

std::unique_ptr<AccountServer> currentServer;

void Request(const std::string& operation, AccountFields request, AccountCallback reply) {
    auto answer = [reply = std::move(reply)](const AccountReply& result) {
        // The result is captured by value because the reference is good only during this call. A
        // caller that passed an empty callback gets nothing queued.
        if (reply) ReplyLater([reply, result] { reply(result); });
    };
    if (!currentServer) {
        answer({AccountError{AccountErrorCode::ServiceUnavailable, "service unavailable", ""}, {}});
        return;
    }
    // Read anew for each request, so a changed titleId affects only the requests that follow.
    request["titleId"] = Accounts::titleId;
    currentServer->Send(operation, std::move(request), std::move(answer));
}

}  // namespace

void Accounts::SetServer(std::unique_ptr<AccountServer> server) {
    // The previous server is destroyed here, and nullptr goes back to failing each request with
    // ServiceUnavailable.
    currentServer = std::move(server);
}

bool Accounts::HasServer() {
    return currentServer != nullptr;
}

bool Accounts::IsLoggedIn() {
    // Having no server counts as being logged out.
    return currentServer && currentServer->IsLoggedIn();
}

void Accounts::LoginWithDevice(const std::string& deviceId, AccountCallback reply) {
    Request("loginWithDevice", {{"deviceId", deviceId}}, std::move(reply));
}

void Accounts::LoginWithEmail(const std::string& email, const std::string& password, AccountCallback reply) {
    Request("loginWithEmail", {{"email", email}, {"password", password}}, std::move(reply));
}

void Accounts::LoginWithGamesService(const std::string& authCode, AccountCallback reply) {
    Request("loginWithGamesService", {{"authCode", authCode}}, std::move(reply));
}

void Accounts::AddUserNameAndPassword(const std::string& email, const std::string& userName,
                                      const std::string& password, AccountCallback reply) {
    Request("addUserNameAndPassword", {{"email", email}, {"userName", userName}, {"password", password}},
            std::move(reply));
}

void Accounts::SendRecoveryEmail(const std::string& email, AccountCallback reply) {
    Request("sendRecoveryEmail", {{"email", email}}, std::move(reply));
}

void Accounts::LinkDevice(const std::string& deviceId, AccountCallback reply) {
    Request("linkDevice", {{"deviceId", deviceId}}, std::move(reply));
}

void Accounts::UnlinkDevice(const std::string& deviceId, AccountCallback reply) {
    Request("unlinkDevice", {{"deviceId", deviceId}}, std::move(reply));
}

void Accounts::Logout(AccountCallback reply) {
    // No fields of its own, so the request carries just the titleId.
    Request("logout", {}, std::move(reply));
}

void Accounts::GetAccountInfo(AccountCallback reply) {
    Request("getAccountInfo", {}, std::move(reply));
}

void Accounts::UpdateDisplayName(const std::string& name, AccountCallback reply) {
    Request("updateDisplayName", {{"displayName", name}}, std::move(reply));
}

void Accounts::GetUserData(const std::string& playerId, const std::string& key, AccountCallback reply) {
    Request("getUserData", {{"playerId", playerId}, {"key", key}}, std::move(reply));
}

void Accounts::UpdateUserData(const std::string& key, const std::string& value, AccountCallback reply) {
    Request("updateUserData", {{"key", key}, {"value", value}}, std::move(reply));
}

}  // namespace gm
