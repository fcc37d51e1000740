/*
 * Stands in for the network: the test queues what other players send, and the game takes it out
 * through `Poll`. Messages pass through the real encoding in both directions, so tests exercise
 * that as well. The room's state changes when a notice is polled and not when it is queued, so the
 * game sees departures in order with the messages around them. What the game sends is decoded and
 * kept for the test to inspect.
 */
#include "support/fake_room.h"

#include "engine/core.h"

namespace gm {

using Kind = NetworkMessage::Kind;

FakeRoom& FakeRoom::Join(int localPlayer, int playerCount) {
    auto made = std::make_unique<FakeRoom>();
    // Taken before the pointer is moved away; the room itself stays at the same address, so the
    // reference remains good while the transport lives.
    FakeRoom& room = *made;
    for (int id = 1; id <= playerCount; ++id) room.state.players.push_back({id, "Player " + ToText(id), {}});
    room.state.localPlayer = localPlayer;
    room.state.hostPlayer = 1;
    Network::SetTransport(std::move(made));
    return room;
}

void FakeRoom::Call(int from, const Component& on, const std::string& method, Value::List arguments) {
    // The component's object needs a `NetworkView`, as the call is addressed by its id.
    Deliver(from, Kind::call, {on.Get<NetworkView>()->Id(), method, std::move(arguments)});
}

void FakeRoom::RaiseEvent(int from, int code, Value content) {
    Deliver(from, Kind::event, {code, std::move(content)});
}

int FakeRoom::Create(int from, const std::string& templateKey, Vec2 position, float rotation) {
    constexpr int kIdsPerObject = 10;
    // Ids advance by ten for each object, whoever creates it: the first gets its sender's first id
    // plus 0, the next its sender's first id plus 10. That leaves room for objects with several
    // views.
    const int id = NetworkSystem::FirstIdOf(from) + std::exchange(idsTaken, idsTaken + kIdsPerObject);
    Deliver(from, Kind::create, {templateKey, position, rotation, id});
    return id;
}

void FakeRoom::Deliver(int from, Kind kind, Value::List fields) {
    // The scene number is read when the message is queued, so set `scenesAhead` before the call it
    // is meant for.
    const int scene = GetSystem<NetworkSystem>().sceneNumber + scenesAhead;
    DeliverBytes(from, NetworkMessage{kind, scene, std::move(fields)}.Encode());
}

void FakeRoom::DeliverBytes(int from, std::string bytes) {
    arriving.push_back({TransportNotice::Kind::message, from, std::move(bytes)});
}

void FakeRoom::Leave(int player) {
    arriving.push_back({TransportNotice::Kind::playerLeft, player, ""});
}

std::vector<NetworkMessage> FakeRoom::SentOfKind(Kind kind) const {
    std::vector<NetworkMessage> messages;
    for (const Sent& entry : sent) {
        if (entry.message.kind == kind) messages.push_back(entry.message);
    }
    return messages;
}

std::vector<std::string> FakeRoom::SentCalls() const {
    std::vector<std::string> methods;
    // Field 0 of a call is the view's id and field 1 the method's name.
    for (const NetworkMessage& call : SentOfKind(Kind::call))
        methods.push_back(call.fields.at(1).As<std::string>().value());
    return methods;
}

std::optional<TransportNotice> FakeRoom::Poll() {
    if (arriving.empty()) return std::nullopt;
    TransportNotice notice = std::move(arriving.front());
    arriving.pop_front();

    using enum TransportNotice::Kind;
    if (notice.kind == playerLeft) {
        std::erase_if(state.players, [&](const NetworkPlayer& player) { return player.id == notice.player; });
        // Players stand in order of their ids from `Join`, so when 1 leaves a room of 1, 2 and 3,
        // the host becomes 2. Somebody must remain, since `front` needs a list that is not empty.
        state.hostPlayer = state.players.front().id;
    }
    connected = connected && notice.kind != disconnected;
    // Losing the connection also ends the room. Neither flag ever turns true again here.
    inRoom = inRoom && connected && notice.kind != roomLeft;
    return notice;
}

void FakeRoom::Send(int receiver, Delivery delivery, std::string bytes) {
    // Bytes that do not decode throw here, at the moment the game sends them.
    sent.push_back({receiver, delivery, NetworkMessage::Decode(bytes).value()});
}

}  // namespace gm
