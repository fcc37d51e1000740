#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

/// Lists what travels of a struct, in order.
#define WIRE_FIELDS(...)              \
    auto WireFields() {               \
        return std::tie(__VA_ARGS__); \
    }                                 \
    auto WireFields() const {         \
        return std::tie(__VA_ARGS__); \
    }

namespace gm {

using NetworkProperties = std::map<std::string, std::variant<int, std::string>>;

/// The property written out, whatever its type; empty when it is missing.
std::string PropertyText(const NetworkProperties& properties, const std::string& key);

inline constexpr int kMostPlayers = 4;
/// The game derives view ids from player ids, so these must stay small.
inline constexpr int kLastPlayerId = 1000;
/// The service keeps this room property itself: "*" when there is a password, else empty.
inline constexpr char kPasswordMark[] = "pass";

/// A member of a room. Ids count from 1 in the order of joining, up to `kLastPlayerId` and round again, past
/// those of the members.
struct NetworkPlayer {
    int id = 0;
    std::string nickname;
    NetworkProperties properties;
    WIRE_FIELDS(id, nickname, properties)
};

/// What every member knows about the room it is in.
struct RoomState {
    std::string name;
    int maxPlayers = kMostPlayers;
    bool open = true;
    NetworkProperties properties;
    std::vector<NetworkPlayer> players;
    int localPlayer = 0;
    int hostPlayer = 0;
    WIRE_FIELDS(name, maxPlayers, open, properties, players, localPlayer, hostPlayer)
};

/// What the lobby knows about a room.
struct RoomListing {
    std::string name;
    int playerCount = 0;
    int maxPlayers = kMostPlayers;
    bool open = true;
    NetworkProperties properties;
    WIRE_FIELDS(name, playerCount, maxPlayers, open, properties)
};

enum class Delivery : uint8_t {
    reliable,    ///< In order, exactly once.
    buffered,    ///< Reliable, and replayed to later joiners until the buffer is cleared.
    unreliable,  ///< May be lost, but never overtakes an earlier message.
};

/// Why the service would not list, create or join.
enum class RoomRefusal { badRequest, nameTaken, serverFull, roomGone, roomFull, roomClosed, wrongPassword };

/// Why the service ended a connection. It travels as a number: only add to the end.
enum class Dismissal { none, otherProtocol, serverFull, serverStopped, tooFast, tooSlow, badMessage };

/// The messages between game and room service. One packet holds one: its index in the variant, then its
/// fields.
namespace rooms {

inline constexpr int kProtocolVersion = 1;
inline constexpr size_t kLargestPayload = 64 * 1024;
inline constexpr size_t kLargestPacket = kLargestPayload + 16;
/// In bytes: names, passwords, filters, and the keys and values of properties.
inline constexpr size_t kLongestText = 128;
inline constexpr size_t kMostProperties = 16;
inline constexpr size_t kMostListings = 100;

/// Bytes that the service passes on unread.
struct Payload {
    std::string bytes;
};

/// The first message. Only players of one game version see each other's rooms.
struct Hello {
    int protocol = kProtocolVersion;
    std::string gameVersion;
    WIRE_FIELDS(protocol, gameVersion)
};
struct JoinLobby {
    std::string name;
    WIRE_FIELDS(name)
};
struct ListRooms {
    std::string filter;
    WIRE_FIELDS(filter)
};
struct SetPlayer {
    std::string nickname;
    NetworkProperties properties;
    WIRE_FIELDS(nickname, properties)
};
struct CreateRoom {
    std::string name;
    std::string password;
    int maxPlayers = kMostPlayers;
    NetworkProperties properties;
    WIRE_FIELDS(name, password, maxPlayers, properties)
};
struct JoinRoom {
    std::string name;
    std::string password;
    WIRE_FIELDS(name, password)
};
struct LeaveRoom {
    WIRE_FIELDS()
};
/// From the host only. What it does not name stays as it is.
struct ChangeRoom {
    std::optional<bool> open{};
    std::optional<int> maxPlayers{};
    NetworkProperties properties{};
    WIRE_FIELDS(open, maxPlayers, properties)
};
/// From the host only.
struct Kick {
    int player = 0;
    WIRE_FIELDS(player)
};
/// It has no field for the sender: the service fills that in.
struct Relay {
    /// 0 for all the others.
    int receiver = 0;
    Delivery delivery = Delivery::reliable;
    Payload payload;
    WIRE_FIELDS(receiver, delivery, payload)
};
struct ClearBuffered {
    WIRE_FIELDS()
};
using Request = std::variant<Hello, JoinLobby, ListRooms, SetPlayer, CreateRoom, JoinRoom, LeaveRoom,
                             ChangeRoom, Kick, Relay, ClearBuffered>;

struct Welcome {
    WIRE_FIELDS()
};
struct LobbyJoined {
    WIRE_FIELDS()
};
struct RoomList {
    std::vector<RoomListing> rooms;
    WIRE_FIELDS(rooms)
};
struct Refused {
    RoomRefusal reason = RoomRefusal::badRequest;
    WIRE_FIELDS(reason)
};
/// The whole room, after each change to it.
struct RoomUpdate {
    enum class Cause { entered, changed, playerJoined, playerLeft };

    Cause cause = Cause::changed;
    /// Who came or went.
    int player = 0;
    RoomState room;
    WIRE_FIELDS(cause, player, room)
};
struct RoomLeft {
    bool kicked = false;
    WIRE_FIELDS(kicked)
};
struct Relayed {
    int sender = 0;
    Payload payload;
    WIRE_FIELDS(sender, payload)
};
/// What changed of one member: not the whole room.
struct PlayerChanged {
    int player = 0;
    std::optional<std::string> nickname{};
    /// Only those whose values changed.
    NetworkProperties properties{};
    WIRE_FIELDS(player, nickname, properties)
};
using Reply =
    std::variant<Welcome, LobbyJoined, RoomList, Refused, RoomUpdate, RoomLeft, Relayed, PlayerChanged>;

std::string Encode(const Request& request);
std::string Encode(const Reply& reply);
/// Nothing unless the bytes are exactly one message, within the limits, whose texts are printable UTF-8.
std::optional<Request> DecodeRequest(std::string_view bytes);
std::optional<Reply> DecodeReply(std::string_view bytes);

/// What fits the protocol of a text that a player typed.
std::string FitText(std::string_view text);

}  // namespace rooms
}  // namespace gm
