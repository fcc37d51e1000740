#pragma once

#include <chrono>

#include "server/rooms/room_service.h"
#include "services/wire/packet_host.h"

namespace gm {

/// Serves the rooms on a UDP port, on the caller's thread.
class RoomHost final : private RoomLinks {
public:
    /// Throws when the address cannot be had.
    explicit RoomHost(const ServerAddress& address, RoomLimits limits = {});
    /// Tells everybody that the server stops.
    ~RoomHost();

    int Port() const { return packets_.Port(); }
    /// Handles what arrives for that long.
    void Serve(std::chrono::milliseconds duration);

private:
    using Clock = std::chrono::steady_clock;

    void Send(std::span<const int> links, std::string_view bytes, bool reliable) override;
    void Close(int link, Dismissal dismissal) override;
    void Handle(const LinkEvent& event);
    void DismissLaggards();

    PacketHost packets_;
    RoomService service_;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point nextRound_ = start_;
};

}  // namespace gm
