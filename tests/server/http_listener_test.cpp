/*
 * Plays many clients against a real HttpListener on loopback to see that slow or refused
 * connections leave room for others. Serve must run first in a test, since Open asks the running
 * listener for its port. Clients bind to different 127.x.x.x addresses, so the limit for one
 * address and the limit for all can be strained separately.
 */
#include "server/accounts/http_listener.h"

#include <gmock/gmock.h>

#include <thread>

#include "engine/base/strings.h"
#include "server/loopback_socket.h"

namespace gm {
namespace {

using testing::HasSubstr;
using Stopwatch = std::chrono::steady_clock;

class Listener : public testing::Test {
protected:
    void Serve(HttpLimits limits) {
        // Port 0 lets the system pick a free port, which Open reads back.
        listener.emplace("127.0.0.1", 0, "", "", limits);
        listener->Start([](const HttpRequest&) { return HttpResponse{.body = "served"}; },
                        [](int status, const std::string& message) {
                            return HttpResponse{.status = status, .body = message};
                        });
    }
    std::unique_ptr<LoopbackSocket> Open(const std::string& address) const {
        auto socket = std::make_unique<LoopbackSocket>();
        EXPECT_TRUE(socket->From(address.c_str()) && socket->Connect(listener->Port()));
        return socket;
    }
    // Reads until the listener closes the connection, or until the socket's receive timeout of 60
    // seconds.
    std::string Probe(const std::string& address) const {
        const auto socket = Open(address);
        socket->Send("GET /probe HTTP/1.1\r\n\r\n");
        return socket->Receive();
    }

    std::optional<HttpListener> listener;
};

// Closed only peeks, so a socket with unread bytes counts as open even if the other side is gone.
bool AllClosedWithin(const std::vector<std::unique_ptr<LoopbackSocket>>& sockets,
                     std::chrono::seconds patience) {
    for (const auto end = Stopwatch::now() + patience; Stopwatch::now() < end;) {
        if (std::ranges::all_of(sockets, [](const auto& socket) { return socket->Closed(); })) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(Listener, StrangersFromManyAddressesCannotHoldEveryPlace) {
    Serve({.connections = 32, .connectionsPerAddress = 8});
    std::vector<std::unique_ptr<LoopbackSocket>> idle;
    // Five addresses with 8 connections each make 40, more than the 32 places, though no address
    // exceeds its own 8.
    for (int address = 2; address < 7; ++address) {
        for (int i = 0; i < 8; ++i) idle.push_back(Open(fmt::format("127.0.0.{}", address)));
    }
    for (int probe = 0; probe < 20; ++probe)
        EXPECT_THAT(Probe(fmt::format("127.0.1.{}", probe)), HasSubstr("served")) << probe;
    // Those that never send a whole request go within a few seconds.
    EXPECT_TRUE(AllClosedWithin(idle, std::chrono::seconds(6)));
}

TEST_F(Listener, AnsweredRefusalsGiveWayToNewcomers) {
    // Draining may last 600 seconds, so the 4 * 8 = 32 refusals do not free their places by
    // timeout during the test.
    Serve({.connections = 32, .connectionsPerAddress = 8, .secondsDraining = 600});
    std::vector<std::unique_ptr<LoopbackSocket>> refused;
    for (int address = 2; address < 6; ++address) {
        for (int i = 0; i < 8; ++i) {
            refused.push_back(Open(fmt::format("127.0.3.{}", address)));
            refused.back()->Send("NONSENSE\r\n\r\n");
        }
    }
    // Waiting for every answer first makes sure that the probes meet only answered refusals.
    // Reading stops at the message, as the connection may stay open.
    for (const auto& socket : refused) EXPECT_THAT(socket->Receive("unknown request"), HasSubstr("400"));
    for (int probe = 0; probe < 8; ++probe)
        EXPECT_THAT(Probe(fmt::format("127.0.4.{}", probe)), HasSubstr("served")) << probe;
}

TEST_F(Listener, RefusedRequestsAreAnsweredWithoutHoldingAThread) {
    Serve({.threads = 1});
    std::vector<std::unique_ptr<LoopbackSocket>> refused;
    for (int address = 2; address < 10; ++address) {
        for (int i = 0; i < 8; ++i) {
            refused.push_back(Open(fmt::format("127.0.2.{}", address)));
            refused.back()->Send("NONSENSE\r\n\r\n");
        }
    }
    const auto asked = Stopwatch::now();
    EXPECT_THAT(Probe("127.0.0.1"), HasSubstr("served"));
    // One thread draining 64 refusals in turn would take half a minute.
    EXPECT_LT(Stopwatch::now() - asked, std::chrono::seconds(10));
    // Read only now, so that the clients still held their connections open while the probe was
    // served.
    for (const auto& socket : refused) EXPECT_THAT(socket->Receive("unknown request"), HasSubstr("400"));
}

}  // namespace
}  // namespace gm
