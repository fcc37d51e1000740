#include "services/multiplayer/network_system.h"

#include <algorithm>
#include <bit>
#include <limits>

#include <fmt/core.h>

#include "engine/core.h"
#include "services/multiplayer/remote_rules.h"

namespace gm {
namespace {

using Kind = NetworkMessage::Kind;

constexpr float kStreamInterval = 0.05f;
/// Unchanged state goes out again this often, in case its last message was lost.
constexpr int kRoundsPerRepeat = 20;
/// What one peer may have waiting for the next scene: a floor and its first seconds fit easily. A message
/// decodes to many times its size.
constexpr size_t kMostHeldPerSender = 1024;
constexpr size_t kMostHeldBytesPerSender = 256 * 1024;
constexpr int kLastScene = 1'000'000;
/// The loading screen and the scene that it loads.
constexpr int kScenesPerDescent = 2;
/// Marks a refusal that the sender's next state may lift.
constexpr const char* kInDoubt = "in doubt";
constexpr const char* kNotTheSenders = "not this sender's to call";
constexpr const char* kMalformed = "malformed";
/// A refused create names its template, cut short: a peer chooses the text.
constexpr size_t kLongestLoggedKey = 64;
/// A member's hero, pets, shots and drops: an archer's volleys and a floor's worth of loot fit easily.
constexpr int kMostLiveViewsPerMember = 256;
constexpr float kMemberCreatesPerSecond = 30;
constexpr float kMostMemberCreatesAtOnce = 90;

/// Names the sender for as long as it lives; calls nest.
class SenderScope {
public:
    SenderScope(std::optional<int>& sender, int from) : sender(sender), outer(std::exchange(sender, from)) {}
    ~SenderScope() { sender = outer; }

private:
    std::optional<int>& sender;
    std::optional<int> outer;
};

}  // namespace

REGISTER_SYSTEM(NetworkSystem, 10)

void NetworkSystem::SetTransport(std::unique_ptr<Transport> newTransport) {
    transport = std::move(newTransport);
    lastLocalPlayer = Network::LocalPlayer();
    sceneNumber = 0;
    held.clear();
    heldShares.clear();
}

void NetworkSystem::Send(Kind kind, Value::List fields, Delivery delivery, int receiver) {
    if (Room() == nullptr) return;
    std::string bytes = NetworkMessage{kind, sceneNumber, std::move(fields)}.Encode();
    if (bytes.size() > NetworkMessage::kLargestBytes) throw Fault("a network message is too long");
    transport->Send(receiver, delivery, std::move(bytes));
}

bool NetworkSystem::RunCall(SceneObject& object, int from, std::string_view method, Arguments arguments) {
    const SenderScope scope(sender, from);
    bool ran = false;
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        const Method* listed = component.Class().FindRemoteMethod(method);
        if (listed == nullptr || !listed->accepts(arguments)) continue;
        Guarded(method, [&] { listed->invoke(component, arguments); });
        ran = true;
    }
    return ran;
}

// Views

void NetworkSystem::OnSceneUnloaded() {
    if (Room() != nullptr) transport->ClearBuffered();
}

void NetworkSystem::OnSceneBuilt(std::span<SceneObject* const> roots) {
    sceneNumber = std::exchange(announcedScene, std::nullopt).value_or(sceneNumber + 1);
    // A view that outlived its scene gives its number back and becomes local.
    std::erase_if(views, [](const auto& entry) {
        const auto& [id, view] = entry;
        if (view && id < kIdsPerPlayer) {
            view->id = 0;
            view->shared = false;
        }
        return !view || id < kIdsPerPlayer;
    });
    AwaitOwnersOfCopies();
    int nextId = 1;
    for (SceneObject* root : roots) nextId = Share(*root, nextId, 0);
}

/// The others' heroes and pets follow them from scene to scene, so they came here with this peer while their
/// owners may still be in an earlier scene, where they stand elsewhere: this peer's monsters would strike
/// them where they stood there. They stay out of play until their owner says something from this scene.
void NetworkSystem::AwaitOwnersOfCopies() {
    std::erase_if(awaited, [&](int id) { return !views.contains(id); });
    for (const auto& [id, view] : views) {
        if (!view->shared || view->IsMine() || !view->object->ActiveSelf()) continue;
        view->object->SetActive(false);
        awaited.insert(id);
    }
}

void NetworkSystem::ShowCopiesOf(int owner) {
    std::erase_if(awaited, [&](int id) {
        const Ref<NetworkView> view = FindView(id);
        if (view && view->Owner() != owner) return false;
        if (view) view->object->SetActive(true);
        return true;
    });
}

Ref<NetworkView> NetworkSystem::FindView(int id) const {
    const auto found = views.find(id);
    return found == views.end() ? nullptr : found->second;
}

std::vector<Ref<NetworkView>> NetworkSystem::SharedViewsOf(int player) const {
    std::vector<Ref<NetworkView>> owned;
    for (const auto& [id, view] : views) {
        if (view && view->shared && view->Owner() == player) owned.push_back(view);
    }
    return owned;
}

int NetworkSystem::TakeIds(int count) {
    if (idsTaken + count > kIdsPerPlayer) idsTaken = 0;
    return FirstIdOf(Network::LocalPlayer()) + std::exchange(idsTaken, idsTaken + count);
}

void NetworkSystem::NumberLocalView(NetworkView& view) {
    view.id = TakeIds(1);
    views[view.id] = view;
}

/// Numbers the views of a tree in an order that every peer finds alike, and returns the next free id.
int NetworkSystem::Share(SceneObject& root, int firstId, int creator) {
    for (const Ref<NetworkView>& view : root.GetAllInChildren<NetworkView>(Search::All)) {
        view->id = firstId++;
        view->creator = creator;
        view->shared = true;
        views[view->id] = view;
    }
    return firstId;
}

Ref<SceneObject> NetworkSystem::CreateFor(int creator, Ref<SceneObject> original, Vec2 position,
                                          float rotation, int firstId) {
    const auto share = [&](SceneObject& copy) { Share(copy, firstId, creator); };
    return Scene::Create(original, {.position = position, .rotation = rotation, .prepare = share});
}

Ref<SceneObject> NetworkSystem::CreateShared(Ref<SceneObject> original, Vec2 position, float rotation) {
    const int firstId = TakeIds(Count(original->GetAllInChildren<NetworkView>(Search::All)));
    // Sent first, since the object may make remote calls while it is being created.
    Send(Kind::create, {original->TemplateKey(), position, rotation, firstId}, Delivery::buffered);
    return CreateFor(Network::LocalPlayer(), original, position, rotation, firstId);
}

void NetworkSystem::RemoveObjectsOfAbsentPlayers() {
    for (const auto& [id, view] : views) {
        if (!view || !view->shared || !view->endsWithOwner || view->creator == 0) continue;
        const bool present = Room() ? view->Owner() == view->creator : view->creator == lastLocalPlayer;
        if (!present) view->object->Destroy();
    }
}

std::vector<Streamed*> NetworkSystem::StreamedPartsOf(const NetworkView& view) {
    std::vector<Streamed*> parts;
    for (const std::unique_ptr<Component>& component : view.object->Components()) {
        if (auto* part = dynamic_cast<Streamed*>(component.get())) parts.push_back(part);
    }
    return parts;
}

void NetworkSystem::EndFrame() {
    if (Room() != nullptr && Time::RealNow() >= nextStreamTime) StreamOwnViews();
    if (transport) transport->Flush();
}

void NetworkSystem::StreamOwnViews() {
    nextStreamTime = Time::RealNow() + kStreamInterval;
    ++streamRound;
    std::erase_if(views, [](const auto& entry) { return !entry.second; });
    for (const auto& [id, view] : views) {
        if (!view->shared || !view->IsMine() || !view->object->IsActive()) continue;
        Value::List shares;
        for (Streamed* part : StreamedPartsOf(*view)) {
            NetworkStream stream;
            Guarded("SerializeState", [&] { part->SerializeState(stream); });
            shares.emplace_back(stream.Values());
        }
        const bool due = streamRound % kRoundsPerRepeat == id % kRoundsPerRepeat;
        if (shares.empty() || (!due && view->lastStreamed == Value(shares))) continue;
        view->lastStreamed = std::move(shares);
        Send(Kind::stream, {id, view->lastStreamed}, Delivery::unreliable);
    }
}

// Receiving

void NetworkSystem::BeginFrame() {
    heldShares.clear();
    doubted.clear();
    for (Arrival& arrival : std::exchange(held, {})) Receive(std::move(arrival));
    while (transport) {
        const std::optional<TransportNotice> notice = transport->Poll();
        if (!notice) return;
        Handle(*notice);
    }
}

void NetworkSystem::Handle(const TransportNotice& notice) {
    using enum TransportNotice::Kind;
    switch (notice.kind) {
        case message:
            if (std::optional<NetworkMessage> decoded = NetworkMessage::Decode(notice.payload)) {
                return Receive({notice.player, std::move(*decoded), notice.payload.size()});
            }
            return Drop({notice.player, {}, notice.payload.size()}, kMalformed);
        case roomJoined:
            sceneNumber = 0;
            createAllowances.clear();
            held.clear();
            heldShares.clear();
            lastLocalPlayer = Network::LocalPlayer();
            return notices.roomJoined.Raise();
        case roomLeft: RemoveObjectsOfAbsentPlayers(); return notices.roomLeft.Raise();
        case roomChanged: return notices.roomChanged.Raise();
        case playerJoined: return notices.playerJoined.Raise(notice.player);
        case playerLeft:
            std::erase_if(held, [&](const Arrival& arrival) { return arrival.from == notice.player; });
            heldShares.erase(notice.player);
            createAllowances.erase(notice.player);
            RemoveObjectsOfAbsentPlayers();
            return notices.playerLeft.Raise(notice.player);
        case disconnected: RemoveObjectsOfAbsentPlayers(); return notices.disconnected.Raise(notice.payload);
    }
}

void NetworkSystem::Receive(Arrival arrival) {
    if (Room() == nullptr) return;
    const Kind kind = arrival.message.kind;
    const bool early = arrival.message.scene > sceneNumber && kind != Kind::loadScene;
    // Each peer takes the stairs by itself, through a loading screen to the floor: another peer can be two
    // scenes ahead, and never more.
    const int reachable = sceneNumber + kScenesPerDescent;
    if (early && arrival.message.scene > reachable) return Drop(arrival, "no scene of that number will load");
    if (early) {
        if (!Hold(arrival) && kind != Kind::stream) Drop(arrival, "too many are waiting for the next scene");
        return;
    }
    if (arrival.message.scene == sceneNumber) ShowCopiesOf(arrival.from);
    if (!arrival.deliverableSince) arrival.deliverableSince = Time::RealNow();
    if (doubted.contains(arrival.from) && kind != Kind::stream) return WaitBehindDoubt(arrival);
    Refusal refusal = nullptr;
    Guarded("network message", [&] { refusal = Deliver(arrival); });
    if (refusal == kInDoubt) return Doubt(arrival);
    if (refusal != nullptr) Drop(arrival, refusal);
}

void NetworkSystem::Doubt(Arrival& arrival) {
    if (Time::RealNow() >= *arrival.deliverableSince + kLongestWaitForThePicture)
        return Drop(arrival, kNotTheSenders);
    WaitBehindDoubt(arrival);
}

void NetworkSystem::WaitBehindDoubt(Arrival& arrival) {
    doubted.insert(arrival.from);
    if (!Hold(arrival)) Drop(arrival, "too many are waiting behind a call in doubt");
}

bool NetworkSystem::Hold(Arrival& arrival) {
    HeldShare& share = heldShares[arrival.from];
    // State that is streamed again anyway must not crowd out what comes only once.
    const size_t mostCount =
        arrival.message.kind == Kind::stream ? kMostHeldPerSender / 2 : kMostHeldPerSender;
    if (share.count >= mostCount || share.bytes + arrival.bytes > kMostHeldBytesPerSender) return false;
    ++share.count;
    share.bytes += arrival.bytes;
    held.push_back(std::move(arrival));
    return true;
}

void NetworkSystem::Drop(const Arrival& arrival, Refusal refusal) {
    const int count = ++dropped[arrival.from];
    // A hostile peer must not fill the log: the first few, then at every power of two.
    if (count <= 4 || std::has_single_bit(unsigned(count)))
        Log::Warning("Dropped a {} from player {} ({} so far): {}{}",
                     refusal == kMalformed ? "message" : EnumName(arrival.message.kind), arrival.from, count,
                     refusal, Detail(arrival, refusal));
}

std::string NetworkSystem::Detail(const Arrival& arrival, Refusal refusal) const {
    if (refusal == kNotTheSenders) return RefusedCall(arrival);
    std::string key;
    if (arrival.message.kind == Kind::create && refusal != kMalformed && !arrival.message.fields.empty() &&
        arrival.message.fields[0].Into(key))
        return fmt::format(" {}", key.substr(0, kLongestLoggedKey));
    return "";
}

/// Which call a rule refused, and how near the sender's nearest object of its own was: a rule that judged
/// by reach refused it from about that far. Only a method that the target lists is named.
std::string NetworkSystem::RefusedCall(const Arrival& arrival) const {
    int id = 0;
    std::string method;
    Value::List arguments;
    const Ref<NetworkView> view = arrival.message.Unpack(id, method, arguments) ? FindView(id) : nullptr;
    if (!view) return "";
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<NetworkView>& own : SharedViewsOf(arrival.from)) {
        if (own != view) nearest = std::min(nearest, Distance(own->object->Position(), view->Position()));
    }
    if (nearest == std::numeric_limits<float>::infinity())
        return fmt::format(" {} on {}, with no object of its own", method, view->object->name);
    return fmt::format(" {} on {}, its nearest own object {:.1f} units away", method, view->object->name,
                       nearest);
}

NetworkSystem::Refusal NetworkSystem::Deliver(const Arrival& arrival) {
    switch (arrival.message.kind) {
        case Kind::call: return DeliverCall(arrival);
        case Kind::event: return DeliverEvent(arrival);
        case Kind::create: return DeliverCreate(arrival);
        case Kind::destroy: return DeliverDestroy(arrival);
        case Kind::stream: return DeliverStream(arrival);
        case Kind::loadScene: return DeliverLoadScene(arrival);
    }
    return "unknown kind";
}

/// A scene's view ids mean something only in that scene; created views can outlive theirs.
Ref<NetworkView> NetworkSystem::SharedView(int id, const NetworkMessage& message) const {
    const Ref<NetworkView> view = FindView(id);
    return view && view->shared && (id >= kIdsPerPlayer || message.scene == sceneNumber) ? view : nullptr;
}

NetworkSystem::Refusal NetworkSystem::DeliverCall(const Arrival& arrival) {
    int id = 0;
    std::string method;
    Value::List arguments;
    if (!arrival.message.Unpack(id, method, arguments)) return "wrong fields";
    const Ref<NetworkView> view = SharedView(id, arrival.message);
    if (!view) return "unknown view";
    for (const std::unique_ptr<Component>& component : view->object->Components()) {
        const bool listed = component->Class().FindRemoteMethod(method) != nullptr;
        if (listed && !RemoteRules::Allows(*component, arrival.from, method, arguments))
            return RemoteRules::JudgesByThePicture(*component, method) ? kInDoubt : kNotTheSenders;
    }
    return RunCall(*view->object, arrival.from, method, arguments) ? nullptr : "no such method takes that";
}

NetworkSystem::Refusal NetworkSystem::DeliverEvent(const Arrival& arrival) {
    int code = 0;
    Value content;
    if (!arrival.message.Unpack(code, content)) return "wrong fields";
    if (arrival.message.scene != sceneNumber) return "its scene has ended";
    const SenderScope scope(sender, arrival.from);
    if (const auto event = events.find(code); event != events.end()) event->second.Raise(content);
    return nullptr;
}

NetworkSystem::Refusal NetworkSystem::DeliverCreate(const Arrival& arrival) {
    std::string key;
    Vec2 position;
    float rotation = 0;
    int firstId = 0;
    if (!arrival.message.Unpack(key, position, rotation, firstId)) return "wrong fields";
    if (arrival.message.scene != sceneNumber) return "its scene has ended";
    const Ref<SceneObject> original = Scene::Template(key);
    if (!original) return "unknown template";
    const bool hosts = RemoteRules::IsHostsTemplate(original->TemplateKey());
    if (!hosts && !RemoteRules::IsSharedTemplate(original->TemplateKey()))
        return "a template that the game never sends";
    if (hosts && arrival.from != Network::HostPlayer()) return "a template that only the host sends";

    const int count = Count(original->GetAllInChildren<NetworkView>(Search::All));
    // Beside the host's floor furniture (its traps, and rooms that hold no view), the game shares only
    // objects that have a view.
    if (count == 0 && !hosts && arrival.from != Network::HostPlayer())
        return "a template that is never shared";
    if (firstId / kIdsPerPlayer - 1 != arrival.from || firstId % kIdsPerPlayer + count > kIdsPerPlayer) {
        return "another player's view id";
    }
    for (int id = firstId; id < firstId + count; ++id) {
        if (FindView(id)) return "view id in use";
    }
    if (arrival.from != Network::HostPlayer()) {
        const RemoteRules::CreateRefusal refusal =
            RemoteRules::RefusedMemberCreate(*original, arrival.from, position);
        if (refusal.byThePicture && Time::RealNow() < *arrival.deliverableSince + kLongestWaitForThePicture)
            return kInDoubt;
        if (refusal.why != nullptr) return refusal.why;
        if (const Refusal refusal = ChargeMemberCreate(arrival.from, count)) return refusal;
    }
    const Ref<SceneObject> copy = CreateFor(arrival.from, original, position, rotation, firstId);
    const Ref<NetworkView> view = copy->Get<NetworkView>();
    if (view && view->endsWithOwner) copy->KeepAcrossScenes();
    return nullptr;
}

/// A member makes a bounded number of objects, at a bounded rate.
NetworkSystem::Refusal NetworkSystem::ChargeMemberCreate(int member, int viewCount) {
    if (Count(SharedViewsOf(member)) + viewCount > kMostLiveViewsPerMember)
        return "too many objects of its own";
    const float now = Time::RealNow();
    CreateAllowance& allowance =
        createAllowances.try_emplace(member, CreateAllowance{kMostMemberCreatesAtOnce, now}).first->second;
    allowance.objects = std::min(kMostMemberCreatesAtOnce,
                                 allowance.objects + (now - allowance.at) * kMemberCreatesPerSecond);
    allowance.at = now;
    if (allowance.objects < 1) return "makes objects too fast";
    allowance.objects -= 1;
    return nullptr;
}

NetworkSystem::Refusal NetworkSystem::DeliverDestroy(const Arrival& arrival) {
    int id = 0;
    if (!arrival.message.Unpack(id)) return "wrong fields";
    const Ref<NetworkView> view = SharedView(id, arrival.message);
    // Objects that end by themselves on every peer are often gone already.
    if (!view) return nullptr;
    if (arrival.from != view->Owner() && arrival.from != Network::HostPlayer()) return "not the owner";
    view->object->Destroy();
    return nullptr;
}

NetworkSystem::Refusal NetworkSystem::DeliverStream(const Arrival& arrival) {
    int id = 0;
    std::vector<Value::List> shares;
    if (!arrival.message.Unpack(id, shares)) return "wrong fields";
    const Ref<NetworkView> view = SharedView(id, arrival.message);
    if (!view) return nullptr;
    if (arrival.from != view->Owner()) return "not the owner";
    const std::vector<Streamed*> parts = StreamedPartsOf(*view);
    for (size_t i = 0; i < std::min(parts.size(), shares.size()); ++i) {
        NetworkStream stream(std::move(shares[i]));
        parts[i]->SerializeState(stream);
    }
    return nullptr;
}

NetworkSystem::Refusal NetworkSystem::DeliverLoadScene(const Arrival& arrival) {
    std::string name;
    if (!arrival.message.Unpack(name) || arrival.message.scene > kLastScene) return "wrong fields";
    if (arrival.from != Network::HostPlayer()) return "not the host";
    if (!Scene::Load(name)) return "unknown scene";
    announcedScene = arrival.message.scene + 1;
    return nullptr;
}

}  // namespace gm
