#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm {

/// Rooms use it for UDP, accounts for TCP.
inline constexpr int kDefaultServerPort = 27415;

struct ServerAddress {
    std::string host;
    int port = kDefaultServerPort;

    /// Reads "HOST[:PORT]".
    static std::optional<ServerAddress> Parse(std::string_view text);
    std::string Text() const;
    /// This very machine, by its spelling alone: no name is looked up.
    bool IsLoopback() const;
};

}  // namespace gm
