#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/engine.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/transport.h"
#include "services/multiplayer/wire.h"

namespace gm {

/// The state behind `Network`: numbers the views, sends for them, and checks and delivers what arrives.
class NetworkSystem : public System {
public:
    /// Each player numbers the views it makes within a block of its own; block 0 is the scene's.
    static constexpr int kIdsPerPlayer = 1'000'000;
    static constexpr int FirstIdOf(int player) { return (player + 1) * kIdsPerPlayer; }
    /// How long a call waits when this peer's picture of its sender's creatures does not yet bear it out: a
    /// member streams where they are after it calls, and a late line brings that in bursts.
    static constexpr float kLongestWaitForThePicture = 0.5f;

    void BeginFrame() override;
    void EndFrame() override;
    void OnSceneUnloaded() override;
    void OnSceneBuilt(std::span<SceneObject* const> roots) override;

    void SetTransport(std::unique_ptr<Transport> newTransport);
    const RoomState* Room() const { return transport ? transport->Room() : nullptr; }
    /// Does nothing outside a room.
    void Send(NetworkMessage::Kind kind, Value::List fields, Delivery delivery = Delivery::reliable,
              int receiver = Transport::kAllOthers);
    /// Runs a remote method here. False when no component lists it or the arguments do not fit.
    bool RunCall(SceneObject& object, int from, std::string_view method, Arguments arguments);

    Ref<NetworkView> FindView(int id) const;
    std::vector<Ref<NetworkView>> SharedViewsOf(int player) const;
    void NumberLocalView(NetworkView& view);
    Ref<SceneObject> CreateShared(Ref<SceneObject> original, Vec2 position, float rotation);

    std::unique_ptr<Transport> transport;
    NetworkNotices notices;
    std::map<int, Event<Value>> events;
    /// Set while a call or an event is being handled.
    std::optional<int> sender;
    /// How many scenes this peer has loaded since it joined the room.
    int sceneNumber = 0;
    /// Messages dropped, by sender.
    std::map<int, int> dropped;

private:
    struct Arrival {
        int from;
        NetworkMessage message;
        /// As it came.
        size_t bytes = 0;
        /// Since when it could be delivered: a call in doubt waits from then on.
        std::optional<float> deliverableSince;
    };
    /// What a member may still make: it earns back a few objects each second.
    struct CreateAllowance {
        float objects = 0;
        float at = 0;
    };
    struct HeldShare {
        size_t count = 0;
        size_t bytes = 0;
    };
    /// Why a message was dropped; null when it was not.
    using Refusal = const char*;

    // Views
    int TakeIds(int count);
    int Share(SceneObject& root, int firstId, int creator);
    Ref<SceneObject> CreateFor(int creator, Ref<SceneObject> original, Vec2 position, float rotation,
                               int firstId);
    void StreamOwnViews();
    void AwaitOwnersOfCopies();
    void ShowCopiesOf(int owner);
    void RemoveObjectsOfAbsentPlayers();
    static std::vector<Streamed*> StreamedPartsOf(const NetworkView& view);

    // Receiving
    void Handle(const TransportNotice& notice);
    void Receive(Arrival arrival);
    /// Keeps a message for the next scene, within its sender's share; false when it does not fit.
    bool Hold(Arrival& arrival);
    /// Keeps a call that the picture may yet bear out, and all that its sender says after it but its state.
    void Doubt(Arrival& arrival);
    void WaitBehindDoubt(Arrival& arrival);
    void Drop(const Arrival& arrival, Refusal refusal);
    /// What the log line of a drop adds: the refused call or template.
    std::string Detail(const Arrival& arrival, Refusal refusal) const;
    std::string RefusedCall(const Arrival& arrival) const;
    Refusal Deliver(const Arrival& arrival);
    Ref<NetworkView> SharedView(int id, const NetworkMessage& message) const;
    Refusal DeliverCall(const Arrival& arrival);
    Refusal DeliverEvent(const Arrival& arrival);
    Refusal DeliverCreate(const Arrival& arrival);
    Refusal ChargeMemberCreate(int member, int views);
    Refusal DeliverDestroy(const Arrival& arrival);
    Refusal DeliverStream(const Arrival& arrival);
    Refusal DeliverLoadScene(const Arrival& arrival);

    std::map<int, Ref<NetworkView>> views;
    /// The others' copies that are out of play until their owner is in this scene too.
    std::set<int> awaited;
    int idsTaken = 0;
    /// This peer's id in the room that it is in, or was in last.
    int lastLocalPlayer = 0;
    /// Messages from peers that are already in a later scene, and what each sender has of them.
    std::vector<Arrival> held;
    std::map<int, HeldShare> heldShares;
    /// Senders with a call in doubt, found anew each frame.
    std::set<int> doubted;
    std::map<int, CreateAllowance> createAllowances;
    std::optional<int> announcedScene;
    float nextStreamTime = 0;
    int streamRound = 0;
};

}  // namespace gm
