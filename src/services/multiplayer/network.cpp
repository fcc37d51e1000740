/*
 * Answers who is host, who owns an object and where a call must run, on top of the NetworkSystem
 * that Net returns. Offline, LocalPlayer and HostPlayer are both 0, so the same comparison makes
 * this player the host. In a room, calls, creations and removals go out as messages through
 * NetworkSystem, and this peer carries out its own part directly. BodySync covers continuous
 * movement: the owner writes its pose to the stream and the copies glide after it.
 */
#include "services/multiplayer/network.h"

#include "engine/core.h"
#include "services/multiplayer/network_system.h"

namespace gm {
namespace {

using Kind = NetworkMessage::Kind;

/// The share of the gap to the owner's pose that a copy closes per second.
constexpr float kFollowRate = 15;
/// A copy farther off than this jumps: its owner has teleported.
constexpr float kJumpDistance = 3;

NetworkSystem& Net() {
    return GetSystem<NetworkSystem>();
}

int OwnerOf(const SceneObject& object) {
    const Ref<NetworkView> view = object.Get<NetworkView>();
    return view ? view->Owner() : Network::LocalPlayer();
}

// The room is checked too, since a view can stay marked as shared after the room is left.
Ref<NetworkView> SharedViewOf(const SceneObject& object) {
    const Ref<NetworkView> view = Network::InRoom() ? object.Get<NetworkView>() : nullptr;
    return view && view->IsShared() ? view : nullptr;
}

}  // namespace

REGISTER_COMPONENT(NetworkView, Component)
REGISTER_COMPONENT(BodySync, Component)

int NetworkView::Id() {
    // Numbering on first use also enters the view in the table that FindView searches, but does
    // not share it.
    if (id == 0) Net().NumberLocalView(*this);
    return id;
}

// A creator who is not in the room is replaced by the host. With players 1 and 3 and host 1,
// creator 3 owns its view, while views of creator 2, who left, and of creator 0, used for objects
// built with the scene, belong to 1.
int NetworkView::Owner() const {
    const RoomState* room = Network::Room();
    if (room == nullptr || !shared) return Network::LocalPlayer();
    const bool present = std::ranges::find(room->players, creator, &NetworkPlayer::id) != room->players.end();
    return present ? creator : room->hostPlayer;
}

bool NetworkView::IsMine() const {
    return Owner() == Network::LocalPlayer();
}

bool NetworkView::IsHosts() const {
    return Owner() == Network::HostPlayer();
}

bool NetworkView::WasLatelyWithin(Vec2 place, float reach) const {
    return std::ranges::any_of(
        lately, [&](const auto& seen) { return SqrDistance(seen.second, place) <= reach * reach; });
}

void NetworkView::RememberPlace(Vec2 place) {
    const float now = Time::RealNow();
    while (!lately.empty() && lately.front().first < now - kRememberedSeconds) lately.pop_front();
    lately.emplace_back(now, place);
}

// Reads must follow the order of the writes. The copy starts following only once a whole pose was
// read.
void BodySync::SerializeState(NetworkStream& stream) {
    if (stream.IsWriting()) {
        if (const Ref<NetworkView> view = Get<NetworkView>()) view->RememberPlace(object->Position());
        stream.Write(object->Position());
        stream.Write(object->Rotation());
    } else if (stream.Read(position) && stream.Read(rotation)) {
        following = true;
    }
}

void BodySync::FrameStep() {
    // Before the first pose there is nothing to follow. A copy whose ownership passes to this peer
    // stops following, or its old owner's last pose would keep pulling it back.
    if (!following || Network::IsMine(*this)) return;
    // At 60 frames per second the share is 15 / 60 = 0.25 of the gap; beyond 3 units it is 1,
    // which lands on the pose.
    const float share = Distance(Position(), position) > kJumpDistance ? 1 : kFollowRate * Time::RealDelta();
    object->SetPosition(Lerp(Position(), position, share));
    object->SetRotation(LerpAngle(object->Rotation(), rotation, share));
}

namespace Network {

bool IsConnected() {
    return Net().transport && Net().transport->IsConnected();
}

const RoomState* Room() {
    return Net().Room();
}

bool InRoom() {
    return Room() != nullptr;
}

bool IsHost() {
    return LocalPlayer() == HostPlayer();
}

int LocalPlayer() {
    return InRoom() ? Room()->localPlayer : 0;
}

int HostPlayer() {
    return InRoom() ? Room()->hostPlayer : 0;
}

int PlayerCount() {
    return InRoom() ? Count(Room()->players) : 1;
}

NetworkNotices& Notices() {
    return Net().notices;
}

void LeaveRoom() {
    if (InRoom()) Net().transport->LeaveRoom();
}

void Disconnect() {
    if (Net().transport) Net().transport->Disconnect();
}

void SetTransport(std::unique_ptr<Transport> transport) {
    Net().SetTransport(std::move(transport));
}

bool IsMine(const SceneObject& object) {
    return !InRoom() || OwnerOf(object) == LocalPlayer();
}

Ref<NetworkView> FindView(int id) {
    return Net().FindView(id);
}

std::vector<Ref<NetworkView>> SharedViewsOf(int player) {
    return Net().SharedViewsOf(player);
}

void CallWith(SceneObject& object, Peers peers, std::string_view method, const Value::List& arguments) {
    const bool toSelfOnly = peers == Peers::owner && IsMine(object);
    if (const Ref<NetworkView> view = SharedViewOf(object); view && !toSelfOnly) {
        const bool buffered = peers == Peers::allBuffered || peers == Peers::othersBuffered;
        // Sent before the local run, so that calls made by the method itself go out after this
        // one.
        Net().Send(Kind::call, {view->Id(), std::string(method), Value(arguments)},
                   buffered ? Delivery::buffered : Delivery::reliable,
                   peers == Peers::owner ? view->Owner() : Transport::kAllOthers);
    }
    const bool runsHere = toSelfOnly || peers == Peers::all || peers == Peers::allBuffered;
    // RunCall reports whether some component took the arguments. A call that runs only on other
    // peers is not checked here and raises no fault.
    if (runsHere && !Net().RunCall(object, LocalPlayer(), method, arguments)) {
        throw Fault(
            fmt::format("{} has no remote method {} that takes these arguments", object.Path(), method));
    }
}

int Sender() {
    return Net().sender.value_or(LocalPlayer());
}

bool SenderIsHost() {
    return Sender() == HostPlayer();
}

bool SenderOwns(const Component& component) {
    return Sender() == OwnerOf(*component.object);
}

void RaiseEvent(int code, const Value& content) {
    Net().Send(Kind::event, {code, content});
}

Event<Value>& OnEvent(int code) {
    // Adds the event on first request; DeliverEvent ignores codes that nobody here asked for.
    return Net().events[code];
}

Ref<SceneObject> Create(Ref<SceneObject> original, Vec2 position, float rotation) {
    if (!InRoom()) return Scene::Create(original, position, rotation);
    // The peers can only make the template, so a live original stands for the template it came from.
    const Ref<SceneObject> shared = Scene::Template(original->TemplateKey());
    if (!shared) throw Fault(original->Path() + " is no template, so the other peers cannot create it");
    return Net().CreateShared(shared, position, rotation);
}

Ref<SceneObject> Create(std::string_view templateKey, Vec2 position, float rotation) {
    if (const Ref<SceneObject> original = Scene::Template(templateKey))
        return Create(original, position, rotation);
    Log::Error("There is no template named {}", templateKey);
    return nullptr;
}

void Destroy(Ref<SceneObject> object) {
    // A second call on a doomed object thus sends no second message.
    if (!object || object->IsDoomed()) return;
    const Ref<NetworkView> view = SharedViewOf(*object);
    if (view && (view->IsMine() || IsHost())) Net().Send(Kind::destroy, {view->Id()}, Delivery::buffered);
    object->Destroy();
}

bool LoadScene(const std::string& name) {
    if (!Scene::Load(name)) return false;
    // Carries this peer's scene number, from which the others number the next: 4 makes the loaded
    // scene 5.
    if (IsHost()) Net().Send(Kind::loadScene, {name});
    return true;
}

}  // namespace Network
}  // namespace gm
