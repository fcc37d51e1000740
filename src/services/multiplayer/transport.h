#pragma once

#include <optional>
#include <string>

#include "services/wire/room_protocol.h"

namespace gm {

/// The cause of a disconnection that this game asked for itself.
inline constexpr char kClosedByPlayer[] = "closed";
/// The cause of a connection that found no server.
inline constexpr char kUnknownHost[] = "unknownHost";

/// Something that happened on the way to the other players.
struct TransportNotice {
    enum class Kind { message, roomJoined, roomLeft, roomChanged, playerJoined, playerLeft, disconnected };

    Kind kind = Kind::message;
    /// The sender, as the relay vouches for it, or the player who came or went.
    int player = 0;
    /// The message's bytes, or the cause of a disconnection.
    std::string payload;
};

/// Carries bytes between the members of a room. It knows nothing of views, calls or scenes.
class Transport {
public:
    static constexpr int kAllOthers = 0;

    virtual ~Transport() = default;

    virtual bool IsConnected() const = 0;
    /// Null outside a room. It reflects the notices polled so far.
    virtual const RoomState* Room() const = 0;
    /// The next notice in order of arrival, if there is one.
    virtual std::optional<TransportNotice> Poll() = 0;

    /// Sends to one player or to `kAllOthers`; nothing comes back to the sender.
    virtual void Send(int receiver, Delivery delivery, std::string bytes) = 0;
    /// Ends a frame: what was sent in it leaves now.
    virtual void Flush() {}
    /// Forgets the buffered messages that this player has sent.
    virtual void ClearBuffered() = 0;
    virtual void LeaveRoom() = 0;
    virtual void Disconnect() = 0;
};

}  // namespace gm
