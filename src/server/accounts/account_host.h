#pragma once

#include <memory>
#include <string>

#include "server/accounts/account_service.h"
#include "server/accounts/http_listener.h"

namespace gm {

struct AccountHostSettings {
    std::string address;
    /// 0 takes any that is free.
    int port = 0;
    std::string database;
    /// PEM files; both empty for plain HTTP.
    std::string certificate;
    std::string key;
    /// How players' browsers reach this server, for recovery links. Empty: as it listens.
    std::string publicUrl;
    MailSettings mail;
    HttpLimits limits{};
};

/// Serves the accounts over HTTP, on threads of its own, for as long as it lives.
class AccountHost {
public:
    /// Throws when the database, the certificate or the port cannot be had.
    explicit AccountHost(const AccountHostSettings& settings);
    ~AccountHost();

    int Port() const { return http_->Port(); }

private:
    HttpResponse Route(const HttpRequest& request);
    HttpResponse Recover(const HttpRequest& request);

    AccountStore store_;
    /// Stops before what it serves goes.
    std::unique_ptr<HttpListener> http_;
    AccountService service_;
};

}  // namespace gm
