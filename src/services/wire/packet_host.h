#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/wire/room_protocol.h"
#include "services/wire/server_address.h"

namespace gm {

/// Something that happened on one of a host's links.
struct LinkEvent {
    enum class Kind { opened, packet, closed };

    Kind kind = Kind::packet;
    int link = 0;
    std::string bytes{};
    /// The reason that the other end gave for closing; none when it just fell silent.
    Dismissal dismissal = Dismissal::none;
};

/// One UDP socket with its links to other hosts. A link's number is used again once it has closed.
class PacketHost {
public:
    /// Takes links from others; port 0 is any free one. Throws when the address cannot be had.
    PacketHost(const ServerAddress& listenOn, int mostLinks);
    /// Only makes links of its own. Throws when the system has no socket to give.
    explicit PacketHost(int mostLinks = 1);
    ~PacketHost();

    int Port() const;
    /// Nothing for a name that cannot be resolved. Success and failure arrive as events.
    std::optional<int> Connect(const ServerAddress& address);
    /// The other end's IP address.
    std::string AddressOf(int link) const;
    /// How many pieces wait to go out on the link.
    size_t Backlog(int link) const;

    /// Queues the packet; it leaves with the next `Poll` or `Flush`.
    void Send(std::span<const int> links, std::string_view bytes, bool reliable);
    void Send(int link, std::string_view bytes, bool reliable = true) { Send({&link, 1}, bytes, reliable); }
    void Flush();
    /// Sends what is queued and a farewell, without waiting for an answer. No event follows.
    void Close(int link, Dismissal dismissal = Dismissal::none);
    /// The next event, waiting for it at most that long.
    std::optional<LinkEvent> Poll(int milliseconds = 0);

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

}  // namespace gm
