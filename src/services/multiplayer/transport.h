#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gm {

using NetworkProperties = std::map<std::string, std::variant<int, std::string>>;

/// A member of a room. Ids count from 1 in the order of joining and are never used twice in one room.
struct NetworkPlayer {
    int id = 0;
    std::string nickname;
    NetworkProperties properties;
};

/// What every member knows about the room it is in.
struct RoomState {
    std::string name;
    int maxPlayers = 4;
    bool open = true;
    NetworkProperties properties;
    std::vector<NetworkPlayer> players;
    int localPlayer = 0;
    int hostPlayer = 0;
};

enum class Delivery : uint8_t {
    reliable,    ///< In order, exactly once.
    buffered,    ///< Reliable, and replayed to later joiners until the buffer is cleared.
    unreliable,  ///< May be lost, but never overtakes an earlier message.
};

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
    /// Forgets the buffered messages that this player has sent.
    virtual void ClearBuffered() = 0;
    virtual void LeaveRoom() = 0;
    virtual void Disconnect() = 0;
};

}  // namespace gm
