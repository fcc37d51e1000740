/*
 * Parses, prints and classifies server addresses written as a host with an optional port.
 */
#include "services/wire/server_address.h"

#include <arpa/inet.h>

#include <algorithm>

#include "engine/base/strings.h"

namespace gm {

std::optional<ServerAddress> ServerAddress::Parse(std::string_view text) {
    const std::vector<std::string> parts = Split(text, ':');
    const auto isHostChar = [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_';
    };
    // An IPv6 address has more than one colon, so it is refused here.
    if (parts.size() > 2 || parts[0].empty() || !std::ranges::all_of(parts[0], isHostChar))
        return std::nullopt;

    const std::optional<int> port = parts.size() == 2 ? ParseInt(parts[1]) : kDefaultServerPort;
    if (!port || *port < 1 || *port > UINT16_MAX) return std::nullopt;
    return ServerAddress{parts[0], *port};
}

std::string ServerAddress::Text() const {
    return fmt::format("{}:{}", host, port);
}

bool ServerAddress::IsLoopback() const {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return host == "localhost";
    return ntohl(address.s_addr) >> 24 == IN_LOOPBACKNET;
}

}  // namespace gm
