#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/accounts/account_service.h"

namespace httplib {
class Server;
}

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
};

/// Serves the accounts over HTTP, on threads of its own, for as long as it lives.
class AccountHost {
public:
    /// Throws when the database, the certificate or the port cannot be had.
    explicit AccountHost(const AccountHostSettings& settings);
    ~AccountHost();

    int Port() const { return port_; }

private:
    void AddRoutes();

    AccountStore store_;
    std::unique_ptr<httplib::Server> http_;
    int port_;
    AccountService service_;
    std::thread listener_;
};

}  // namespace gm
