// A link between a game and the server, over a line that loses and stalls.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "coop/lossy_proxy.h"
#include "services/wire/packet_host.h"

namespace gm {
namespace {

using namespace std::chrono_literals;

/// Each way, what a floor sends in a frame: a call, and the streamed state of some objects.
void SendAFramesWorth(PacketHost& host, int link) {
    constexpr int kStates = 15;
    host.Send(link, std::string(100, 'c'));
    for (int i = 0; i < kStates; ++i) host.Send(link, std::string(120, 's'), false);
}

// The state that such a line loses or brings late must not add up, in the count of what waits on the link, to
// the bound at which the link takes nothing more and is given up.
TEST(Link, StaysOpenOverALossyLineThatCarriesStreamedState) {
    const Line line{.delay = 300ms, .lossEvery = 20, .stall = 700ms, .stallEvery = 2s};
    PacketHost server(ServerAddress{"127.0.0.1", 0}, 1);
    const LossyProxy proxy(server.Port(), line);
    PacketHost game;
    const int link = *game.Connect(*ServerAddress::Parse(proxy.Address()));
    std::optional<int> gamesLink;
    bool open = false, closed = false;
    for (const auto end = std::chrono::steady_clock::now() + 100s; std::chrono::steady_clock::now() < end;) {
        while (const std::optional<LinkEvent> event = server.Poll()) {
            if (event->kind == LinkEvent::Kind::opened) gamesLink = event->link;
        }
        while (const std::optional<LinkEvent> event = game.Poll()) {
            open = open || event->kind == LinkEvent::Kind::opened;
            closed = closed || event->kind == LinkEvent::Kind::closed;
        }
        ASSERT_FALSE(closed);
        if (open) SendAFramesWorth(game, link);
        if (gamesLink) SendAFramesWorth(server, *gamesLink);
        server.Flush();
        game.Flush();
        std::this_thread::sleep_for(33ms);
    }
    EXPECT_TRUE(open);
}

}  // namespace
}  // namespace gm
