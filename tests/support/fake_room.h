#pragma once

#include <deque>
#include <vector>

#include "services/multiplayer/network_system.h"

namespace gm {

/// Puts the game into a co-op room whose other players the test plays. Player 1 is the host.
/// What they send arrives at the start of the next frame.
class FakeRoom : public Transport {
public:
    struct Sent {
        int receiver;
        Delivery delivery;
        NetworkMessage message;
    };

    /// The room lives until the engine ends or gets another transport.
    static FakeRoom& Join(int localPlayer, int playerCount = 2);

    // The other players
    void Call(int from, const Component& on, const std::string& method, Value::List arguments = {});
    void RaiseEvent(int from, int code, Value content = {});
    /// Returns the id that the object's first view will have.
    int Create(int from, const std::string& templateKey, Vec2 position, float rotation = 0);
    void Deliver(int from, NetworkMessage::Kind kind, Value::List fields);
    void DeliverBytes(int from, std::string bytes);
    /// When the host leaves, the longest-standing player takes over.
    void Leave(int player);
    /// How many scene loads the others are ahead of this peer.
    int scenesAhead = 0;

    // What the game sent
    std::vector<Sent> sent;
    std::vector<NetworkMessage> SentOfKind(NetworkMessage::Kind kind) const;
    /// The methods of the remote calls, in order.
    std::vector<std::string> SentCalls() const;

    RoomState state;

    bool IsConnected() const override { return connected; }
    const RoomState* Room() const override { return inRoom ? &state : nullptr; }
    std::optional<TransportNotice> Poll() override;
    void Send(int receiver, Delivery delivery, std::string bytes) override;
    void ClearBuffered() override {}
    void LeaveRoom() override { arriving.push_back({TransportNotice::Kind::roomLeft, 0, ""}); }
    void Disconnect() override { arriving.push_back({TransportNotice::Kind::disconnected, 0, "closed"}); }

private:
    std::deque<TransportNotice> arriving;
    bool connected = true;
    bool inRoom = true;
    int idsTaken = 0;
};

}  // namespace gm
