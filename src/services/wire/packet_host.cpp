#include "services/wire/packet_host.h"

#include <enet/enet.h>

#include <chrono>
#include <stdexcept>

#include "engine/base/enum_names.h"

namespace gm {
namespace {

/// With one channel, a packet that may be lost still never overtakes one that may not.
constexpr int kChannels = 1;
// A silent link is given up between these times: a game that loads a scene must not be taken for dead.
constexpr int kShortestSilenceMs = 15000;
constexpr int kLongestSilenceMs = 20000;
/// Bytes of half-received packets that one link may hold.
constexpr size_t kMostWaitingBytes = 2 * 1024 * 1024;
constexpr std::chrono::milliseconds kRecountEvery{250};
/// A server's socket takes the bursts of all its rooms.
constexpr int kServerBufferBytes = 4 * 1024 * 1024;

std::optional<ENetAddress> Resolve(const ServerAddress& address) {
    ENetAddress resolved{.host = 0, .port = static_cast<enet_uint16>(address.port)};
    if (enet_address_set_host(&resolved, address.host.c_str()) != 0) return std::nullopt;
    return resolved;
}

void SetPatience(ENetPeer& peer) {
    enet_peer_timeout(&peer, 0, kShortestSilenceMs, kLongestSilenceMs);
}

size_t BytesOf(const ENetList& commands) {
    size_t bytes = 0;
    for (const ENetListNode* node = enet_list_begin(&commands); node != enet_list_end(&commands);
         node = enet_list_next(node)) {
        if (const ENetPacket* packet = reinterpret_cast<const ENetIncomingCommand*>(node)->packet)
            bytes += packet->dataLength;
    }
    return bytes;
}

/// The library counts what arrives on a link and uncounts what the game takes, but on a lossy line the
/// count outgrows what really waits: at the bound the link takes nothing more, goes unanswered and is given
/// up. So the count is taken anew from the packets that wait.
void RecountWaitingData(ENetPeer& peer) {
    size_t waiting = BytesOf(peer.dispatchedCommands);
    for (size_t i = 0; i < peer.channelCount; ++i) {
        const ENetChannel& channel = peer.channels[i];
        waiting += BytesOf(channel.incomingReliableCommands) + BytesOf(channel.incomingUnreliableCommands);
    }
    peer.totalWaitingData = waiting;
}

}  // namespace

struct PacketHost::Library {
    Library(const ENetAddress* address, int mostLinks) {
        enet_initialize();
        host = enet_host_create(address, mostLinks, kChannels, 0, 0);
        if (host == nullptr) return;
        host->maximumPacketSize = rooms::kLargestPacket;
        host->maximumWaitingData = kMostWaitingBytes;
    }
    ~Library() {
        enet_host_destroy(host);
        enet_deinitialize();
    }

    ENetPeer& Peer(int link) const { return host->peers[link]; }
    int LinkOf(const ENetPeer* peer) const { return static_cast<int>(peer - host->peers); }

    void RecountNowAndThen() {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextRecount) return;
        nextRecount = now + kRecountEvery;
        for (size_t i = 0; i < host->peerCount; ++i) {
            if (host->peers[i].state == ENET_PEER_STATE_CONNECTED) RecountWaitingData(host->peers[i]);
        }
    }

    ENetHost* host = nullptr;
    std::chrono::steady_clock::time_point nextRecount;
};

PacketHost::PacketHost(const ServerAddress& listenOn, int mostLinks) {
    const std::optional<ENetAddress> address = Resolve(listenOn);
    if (address) library_ = std::make_unique<Library>(&*address, mostLinks);
    if (!library_ || !library_->host)
        throw std::runtime_error("cannot listen for rooms on " + listenOn.Text());
    enet_socket_set_option(library_->host->socket, ENET_SOCKOPT_RCVBUF, kServerBufferBytes);
    enet_socket_set_option(library_->host->socket, ENET_SOCKOPT_SNDBUF, kServerBufferBytes);
}

PacketHost::PacketHost(int mostLinks) : library_(std::make_unique<Library>(nullptr, mostLinks)) {
    if (!library_->host) throw std::runtime_error("cannot open a socket");
}

PacketHost::~PacketHost() = default;

int PacketHost::Port() const {
    return library_->host->address.port;
}

std::optional<int> PacketHost::Connect(const ServerAddress& address) {
    const std::optional<ENetAddress> resolved = Resolve(address);
    ENetPeer* peer = resolved ? enet_host_connect(library_->host, &*resolved, kChannels, 0) : nullptr;
    if (peer == nullptr) return std::nullopt;
    SetPatience(*peer);
    return library_->LinkOf(peer);
}

std::string PacketHost::AddressOf(int link) const {
    char text[INET_ADDRSTRLEN] = "";
    enet_address_get_host_ip(&library_->Peer(link).address, text, sizeof text);
    return text;
}

size_t PacketHost::Backlog(int link) const {
    return enet_list_size(&library_->Peer(link).outgoingCommands);
}

void PacketHost::Send(std::span<const int> links, std::string_view bytes, bool reliable) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet == nullptr) return;
    for (const int link : links) enet_peer_send(&library_->Peer(link), 0, packet);
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void PacketHost::Flush() {
    enet_host_flush(library_->host);
}

void PacketHost::Close(int link, Dismissal dismissal) {
    Flush();
    enet_peer_disconnect_now(&library_->Peer(link), static_cast<enet_uint32>(dismissal));
}

std::optional<LinkEvent> PacketHost::Poll(int milliseconds) {
    library_->RecountNowAndThen();
    ENetEvent event;
    if (enet_host_service(library_->host, &event, milliseconds) <= 0) return std::nullopt;

    LinkEvent result{.link = library_->LinkOf(event.peer)};
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        result.kind = LinkEvent::Kind::opened;
        SetPatience(*event.peer);
        // The library would take the uneven pace of a game's frames for congestion, and drop its streams.
        event.peer->packetThrottleDeceleration = 0;
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        result.kind = LinkEvent::Kind::closed;
        if (event.data < EnumEntries<Dismissal>().size())
            result.dismissal = static_cast<Dismissal>(event.data);
    } else {
        result.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
    }
    return result;
}

}  // namespace gm
