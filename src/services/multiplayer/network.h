#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/event.h"
#include "services/multiplayer/network_view.h"

namespace gm {

class Transport;
struct RoomState;

/// What befalls the connection, for the lobby and the room screen.
struct NetworkNotices {
    Event<> roomJoined;
    Event<> roomLeft;
    /// The room's properties, a player's properties or the host changed.
    Event<> roomChanged;
    Event<int> playerJoined;
    Event<int> playerLeft;
    /// Carries the cause.
    Event<std::string> disconnected;
};

/// Co-op as the game sees it. All of it works offline, where this player is the host and owns everything.
namespace Network {

// Players

bool IsConnected();
bool InRoom();
bool IsHost();
/// Player ids count from 1 in a room; offline the one player is 0.
int LocalPlayer();
int HostPlayer();
/// 1 offline.
int PlayerCount();
/// Null outside a room.
const RoomState* Room();
NetworkNotices& Notices();
void LeaveRoom();
void Disconnect();
/// Null goes offline.
void SetTransport(std::unique_ptr<Transport> transport);

// Views

/// True also for an object that has no view.
bool IsMine(const SceneObject& object);
inline bool IsMine(const Component& component) {
    return IsMine(*component.object);
}
Ref<NetworkView> FindView(int id);
/// The views that the player owns and the other peers have: its hero, its shots, what it summoned.
std::vector<Ref<NetworkView>> SharedViewsOf(int player);

// Remote calls

void CallWith(SceneObject& object, Peers peers, std::string_view method, const Value::List& arguments);
/// Runs a method of REMOTE_METHODS on the peers' copies of the component's object. This peer's turn comes
/// before the call returns. Offline, or without a view, it is the only peer: no branch is needed for that.
template <class... Args>
void Call(const Component& on, Peers peers, std::string_view method, const Args&... arguments) {
    CallWith(*on.object, peers, method, Value::List{Value(arguments)...});
}

/// The player whose call or event is being handled; this player at any other time.
int Sender();
bool SenderIsHost();
/// Whether the sender owns the component's object.
bool SenderOwns(const Component& component);

// Events

/// Reaches the other players reliably, once each is in the scene that it was raised in.
void RaiseEvent(int code, const Value& content = {});
Event<Value>& OnEvent(int code);

// Objects and scenes

/// Creates a template on every peer, owned by this one, and returns this peer's copy at once.
Ref<SceneObject> Create(Ref<SceneObject> original, Vec2 position, float rotation = 0);
/// The same by the template's key; empty, with an error in the log, for an unknown one.
Ref<SceneObject> Create(std::string_view templateKey, Vec2 position, float rotation = 0);
template <std::derived_from<Component> T>
Ref<T> Create(Ref<T> original, Vec2 position, float rotation = 0) {
    return Create(original->object, position, rotation)->template Get<T>();
}
/// Removes the object on every peer when its owner or the host asks; for anyone else, here only.
void Destroy(Ref<SceneObject> object);
/// Loads a scene; the host takes the whole room along. False for an unknown scene.
bool LoadScene(const std::string& name);

}  // namespace Network
}  // namespace gm
