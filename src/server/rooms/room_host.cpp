#include "server/rooms/room_host.h"

namespace gm {
namespace {

/// Links beyond the limit, on which a player is told that the server is full.
constexpr int kSpareLinks = 16;
/// A client with this many pieces waiting for it does not keep up, and would only fill the memory.
constexpr size_t kLongestBacklog = 8192;
constexpr std::chrono::seconds kRoundInterval{1};
/// Short, because lost packets are sent again only between waits.
constexpr int kWaitMs = 5;

}  // namespace

RoomHost::RoomHost(const ServerAddress& address, RoomLimits limits)
    : packets_(address, limits.connections + kSpareLinks), service_(*this, limits) {}

RoomHost::~RoomHost() {
    for (const int link : service_.Links()) packets_.Close(link, Dismissal::serverStopped);
}

void RoomHost::Serve(std::chrono::milliseconds duration) {
    for (const Clock::time_point end = Clock::now() + duration;;) {
        const std::optional<LinkEvent> event = packets_.Poll(kWaitMs);
        const Clock::time_point now = Clock::now();
        service_.SetTime(std::chrono::duration<double>(now - start_).count());
        if (event) Handle(*event);
        if (now >= nextRound_) DismissLaggards();
        if (now >= end) return;
    }
}

void RoomHost::Handle(const LinkEvent& event) {
    switch (event.kind) {
        case LinkEvent::Kind::opened: return service_.OnOpened(event.link, packets_.AddressOf(event.link));
        case LinkEvent::Kind::packet: return service_.OnPacket(event.link, event.bytes);
        case LinkEvent::Kind::closed: return service_.OnClosed(event.link);
    }
}

void RoomHost::DismissLaggards() {
    nextRound_ = Clock::now() + kRoundInterval;
    service_.DismissMutes();
    for (const int link : service_.Links()) {
        if (packets_.Backlog(link) > kLongestBacklog) service_.Dismiss(link, Dismissal::tooSlow);
    }
}

void RoomHost::Send(std::span<const int> links, std::string_view bytes, bool reliable) {
    packets_.Send(links, bytes, reliable);
}

void RoomHost::Close(int link, Dismissal dismissal) {
    packets_.Close(link, dismissal);
}

}  // namespace gm
