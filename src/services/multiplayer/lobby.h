#pragma once

#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "services/wire/room_protocol.h"

namespace gm {

/// The room service's answers, on a later frame. Entering a room and disconnection are in `NetworkNotices`.
struct LobbyNotices {
    Event<> connected;
    Event<> joined;
    /// `Lobby::Rooms` has changed.
    Event<> listed;
    Event<RoomRefusal> refused;
    /// Comes just before the room is left.
    Event<> kicked;
};

/// The way to the room service and into a room. A request made while not connected does nothing.
namespace Lobby {

/// Ends any earlier connection silently. False when no server is set for the region.
bool Connect(const std::string& gameVersion, const std::string& region);
/// The region to try first: the one connected to last, or else one that has a server.
std::string Region();
LobbyNotices& Notices();

void Join(const std::string& name);
/// Asks for the joined lobby's rooms that pass the filter, such as `C0 = 'prison'`.
void ListRooms(const std::string& filter);
const std::vector<RoomListing>& Rooms();
void SetPlayer(const std::string& nickname, const NetworkProperties& properties);

/// A blank password is none. The service never hands it out.
void CreateRoom(const std::string& name, const std::string& password, int maxPlayers,
                const NetworkProperties& properties);
void JoinRoom(const std::string& name, const std::string& password);

// The service takes these from the host only.
void ChangeRoom(const rooms::ChangeRoom& change);
void Kick(int player);

}  // namespace Lobby
}  // namespace gm
