#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/wire/server_address.h"

namespace gm {

/// Where the servers are: `--server`, or else servers.yaml in the data folder (docs/server.md).
struct ServerSettings {
    static constexpr char kFileName[] = "servers.yaml";

    /// Holds the accounts, and the rooms of every region that has no server of its own.
    std::optional<ServerAddress> server;
    std::map<std::string, ServerAddress> regions;
    /// Speak TLS to this machine too; any other always gets it.
    bool tls = false;
    /// A PEM file to trust instead of the system's authorities.
    std::string certificate;

    /// A broken file is logged and counts as absent.
    static ServerSettings Load();
    std::optional<ServerAddress> ForRegion(const std::string& region) const;
};

}  // namespace gm
