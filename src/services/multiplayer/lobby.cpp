/*
 * Carries requests to the room service and its answers back. Each request of the Lobby namespace
 * passes through the free Ask to the RoomClient that Connect installed as the network transport.
 * Answers arrive inside Poll: those about the lobby raise LobbyNotices at once, while room changes
 * and messages become the notice that Poll returns. LobbySystem holds the region, filter and room
 * list apart from the client, which lasts for one connection. Until the service's Welcome, only
 * Hello is sent.
 */
#include "services/multiplayer/lobby.h"

#include "engine/core.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/network_system.h"
#include "services/server_settings.h"
#include "services/wire/packet_host.h"

namespace gm {
namespace {

using Notice = TransportNotice;

constexpr char kDefaultRegion[] = "eu";

/// A listing is asked for again this often, so that the lobby sees rooms open, fill and close.
constexpr float kListingInterval = 5;

void Ask(const rooms::Request& request);

/// What outlives a connection.
class LobbySystem : public System {
public:
    LobbyNotices notices;
    std::vector<RoomListing> rooms;
    std::string region;
    /// The filter of the last listing asked for while in the lobby; empty once a room or another
    /// connection is sought.
    std::string listing;
    float nextListing = 0;

    void BeginFrame() override {
        if (listing.empty() || !Network::IsConnected() || Network::InRoom()) return;
        if (Time::RealNow() < nextListing) return;
        nextListing = Time::RealNow() + kListingInterval;
        Ask(rooms::ListRooms{listing});
    }
};

/// The game's end of a connection to the room service.
class RoomClient final : public Transport {
public:
    // A failed Connect leaves a notice for the first Poll. packets_ must be declared before link_,
    // which is initialised from it.
    RoomClient(const ServerAddress& server, std::string gameVersion)
        : link_(packets_.Connect(server)), gameVersion_(std::move(gameVersion)) {
        if (!link_) End(kUnknownHost);
    }
    // Gives no notice, which is what makes replacing the transport silent.
    ~RoomClient() override {
        if (link_) packets_.Close(*link_);
    }

    bool IsConnected() const override { return welcomed_; }
    const RoomState* Room() const override { return room_ ? &*room_ : nullptr; }

    // Stops at the first event that yields a notice, because notice_ has room for one. With a room
    // list, a room update and a relayed message waiting, the first call handles two and returns
    // the update, and the next returns the message. A notice from End is returned even though
    // link_ is empty by then.
    std::optional<Notice> Poll() override {
        while (!notice_ && link_) {
            const std::optional<LinkEvent> event = packets_.Poll();
            if (!event) break;
            Handle(*event);
        }
        return std::exchange(notice_, std::nullopt);
    }

    void Send(int receiver, Delivery delivery, std::string bytes) override {
        Ask(rooms::Relay{receiver, delivery, {std::move(bytes)}}, delivery != Delivery::unreliable);
    }
    void Flush() override { packets_.Flush(); }
    void ClearBuffered() override { Ask(rooms::ClearBuffered{}); }
    void LeaveRoom() override { Ask(rooms::LeaveRoom{}); }
    void Disconnect() override {
        if (!link_) return;
        packets_.Close(*link_);
        End(kClosedByPlayer);
    }

    // A request made before Welcome is dropped, not queued. Reading link_ needs no check, since
    // welcomed_ is true only while there is a link: End clears both.
    void Ask(const rooms::Request& request, bool reliable = true) {
        if (welcomed_) packets_.Send(*link_, rooms::Encode(request), reliable);
    }

private:
    void Handle(const LinkEvent& event) {
        if (event.kind == LinkEvent::Kind::opened) {
            packets_.Send(*link_, rooms::Encode(rooms::Hello{.gameVersion = gameVersion_}));
        } else if (event.kind == LinkEvent::Kind::closed) {
            // Chosen before End clears welcomed_.
            const char* silence = welcomed_ ? "connectionLost" : "noAnswer";
            End(event.dismissal == Dismissal::none ? silence : EnumName(event.dismissal));
        } else if (std::optional<rooms::Reply> reply = rooms::DecodeReply(event.bytes)) {
            std::visit([this](auto& held) { Take(held); }, *reply);
        } else {
            Log::Warning("Dropped a malformed message from the room service");
        }
    }

    void End(std::string_view cause) {
        link_.reset();
        room_.reset();
        welcomed_ = false;
        notice_ = {Notice::Kind::disconnected, 0, std::string(cause)};
    }

    void Take(rooms::Welcome&) {
        welcomed_ = true;
        Lobby::Notices().connected.Raise();
    }
    void Take(rooms::LobbyJoined&) { Lobby::Notices().joined.Raise(); }
    void Take(rooms::RoomList& list) {
        GetSystem<LobbySystem>().rooms = std::move(list.rooms);
        Lobby::Notices().listed.Raise();
    }
    void Take(rooms::Refused& refused) { Lobby::Notices().refused.Raise(refused.reason); }
    void Take(rooms::RoomUpdate& update) {
        /// By the update's cause.
        constexpr Notice::Kind kKinds[] = {Notice::Kind::roomJoined, Notice::Kind::roomChanged,
                                           Notice::Kind::playerJoined, Notice::Kind::playerLeft};
        // TakeIds derives this peer's view ids from this id, and 0 means offline. A bad update
        // changes nothing and gives no notice.
        if (update.room.localPlayer < 1 || update.room.localPlayer > kLastPlayerId) return;
        room_ = std::move(update.room);
        // kKinds must keep the order of the cause's values: a cause of 2 gives playerJoined.
        notice_ = {kKinds[ToInt(update.cause)], update.player, ""};
    }
    // Raises kicked at once and leaves roomLeft for Poll to return, so kicked comes first, though
    // Room is already null by then.
    void Take(rooms::RoomLeft& left) {
        room_.reset();
        notice_ = {Notice::Kind::roomLeft, 0, ""};
        if (left.kicked) Lobby::Notices().kicked.Raise();
    }
    void Take(rooms::Relayed& relayed) {
        notice_ = {Notice::Kind::message, relayed.sender, std::move(relayed.payload.bytes)};
    }
    // Merges: properties {a: 1, b: 2} changed by {b: 3} become {a: 1, b: 3}, and a missing
    // nickname keeps the old one. An unknown player is ignored without a notice.
    void Take(rooms::PlayerChanged& changed) {
        if (!room_) return;
        const auto member = std::ranges::find(room_->players, changed.player, &NetworkPlayer::id);
        if (member == room_->players.end()) return;
        if (changed.nickname) member->nickname = std::move(*changed.nickname);
        for (auto& [key, value] : changed.properties) member->properties[key] = std::move(value);
        notice_ = {Notice::Kind::roomChanged, member->id, ""};
    }

    PacketHost packets_;
    std::optional<int> link_;
    std::string gameVersion_;
    bool welcomed_ = false;
    std::optional<RoomState> room_;
    /// Waits for the next `Poll`.
    std::optional<Notice> notice_;
};

void Ask(const rooms::Request& request) {
    if (auto* client = dynamic_cast<RoomClient*>(GetSystem<NetworkSystem>().transport.get()))
        client->Ask(request);
}

}  // namespace

REGISTER_SYSTEM(LobbySystem, 10)

namespace Lobby {

// True means only that a client was set up; a failure to connect comes later as a disconnected
// notice. False leaves the present connection and room list as they were.
bool Connect(const std::string& gameVersion, const std::string& region) {
    const std::optional<ServerAddress> server = ServerSettings::Load().ForRegion(region);
    if (!server) return false;
    GetSystem<LobbySystem>().region = region;
    GetSystem<LobbySystem>().rooms.clear();
    GetSystem<LobbySystem>().listing.clear();
    Network::SetTransport(std::make_unique<RoomClient>(*server, rooms::FitText(gameVersion)));
    return true;
}

std::string Region() {
    if (const std::string& last = GetSystem<LobbySystem>().region; !last.empty()) return last;
    const ServerSettings settings = ServerSettings::Load();
    // With no server for the default region, the first listed one is taken; with no regions at
    // all, the default is returned all the same.
    return settings.ForRegion(kDefaultRegion) || settings.regions.empty() ? kDefaultRegion
                                                                          : settings.regions.begin()->first;
}

LobbyNotices& Notices() {
    return GetSystem<LobbySystem>().notices;
}

void Join(const std::string& name) {
    GetSystem<LobbySystem>().listing.clear();
    Ask(rooms::JoinLobby{name});
}

void ListRooms(const std::string& filter) {
    LobbySystem& lobby = GetSystem<LobbySystem>();
    lobby.listing = filter;
    // Keeps BeginFrame from asking again at once: a filter set at second 12 is repeated from
    // second 17.
    lobby.nextListing = Time::RealNow() + kListingInterval;
    Ask(rooms::ListRooms{filter});
}

// The next listing replaces the contents, so no pointer to an element should be kept across
// frames.
const std::vector<RoomListing>& Rooms() {
    return GetSystem<LobbySystem>().rooms;
}

void SetPlayer(const std::string& nickname, const NetworkProperties& properties) {
    Ask(rooms::SetPlayer{rooms::FitText(nickname), properties});
}

void CreateRoom(const std::string& name, const std::string& password, int maxPlayers,
                const NetworkProperties& properties) {
    Ask(rooms::CreateRoom{rooms::FitText(name), rooms::FitText(password), maxPlayers, properties});
}

void JoinRoom(const std::string& name, const std::string& password) {
    Ask(rooms::JoinRoom{name, rooms::FitText(password)});
}

void ChangeRoom(const rooms::ChangeRoom& change) {
    Ask(change);
}

void Kick(int player) {
    Ask(rooms::Kick{player});
}

}  // namespace Lobby
}  // namespace gm
