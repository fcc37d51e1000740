// A real gravemire-server on loopback, against clients that behave as attackers would.

#include <gmock/gmock.h>

#include <deque>
#include <thread>

#include "services/wire/packet_host.h"
#include "support/server_process.h"

namespace gm {
namespace {

using namespace rooms;
using Stopwatch = std::chrono::steady_clock;
using std::chrono::milliseconds;

/// Clients of one machine: links of one socket on a loopback address of its own.
class Machine {
public:
    Machine(const std::string& address, int server, int mostLinks = 32)
        : packets_({address, 0}, mostLinks), server_{"127.0.0.1", server} {}

    /// A link that has said hello and joined the lobby "crypt"; none when the server closed it.
    std::optional<int> Enter() {
        const int link = packets_.Connect(server_).value();
        if (!WaitFor(link, [](const LinkEvent& event) { return event.kind == LinkEvent::Kind::opened; }))
            return {};
        packets_.Send(link, Encode(Hello{}));
        if (!std::holds_alternative<Welcome>(Next(link))) return {};
        packets_.Send(link, Encode(JoinLobby{"crypt"}));
        if (!std::holds_alternative<LobbyJoined>(Next(link))) return {};
        return link;
    }
    void Tell(int link, const Request& request) { packets_.Send(link, Encode(request)); }
    /// The next reply on the link; a refusal of badRequest when the link closes or nothing comes.
    Reply Ask(int link, const Request& request) {
        packets_.Send(link, Encode(request));
        return Next(link);
    }
    Reply Next(int link) {
        std::optional<Reply> reply;
        WaitFor(link, [&](const LinkEvent& event) {
            if (event.kind == LinkEvent::Kind::packet) reply = DecodeReply(event.bytes);
            return reply || event.kind == LinkEvent::Kind::closed;
        });
        return reply.value_or(Refused{RoomRefusal::badRequest});
    }
    void Leave(int link) { packets_.Close(link); }
    /// Bytes of the replies that came to the link, handling whatever is there.
    size_t Drain(int link) {
        while (std::optional<LinkEvent> event = packets_.Poll(0)) held_.push_back(std::move(*event));
        size_t bytes = 0;
        std::erase_if(held_, [&](const LinkEvent& event) {
            bytes += event.link == link ? event.bytes.size() : 0;
            return event.link == link;
        });
        return bytes;
    }
    Dismissal DismissalOf(int link) {
        std::optional<Dismissal> dismissal;
        WaitFor(link, [&](const LinkEvent& event) {
            if (event.kind == LinkEvent::Kind::closed) dismissal = event.dismissal;
            return dismissal.has_value();
        });
        return dismissal.value_or(Dismissal::none);
    }

private:
    /// Keeps what comes on other links for later; false after ten seconds.
    bool WaitFor(int link, const std::function<bool(const LinkEvent&)>& wanted) {
        for (auto event = held_.begin(); event != held_.end(); ++event) {
            if (event->link == link && wanted(*event)) {
                held_.erase(event);
                return true;
            }
        }
        for (const auto end = Stopwatch::now() + std::chrono::seconds(10); Stopwatch::now() < end;) {
            std::optional<LinkEvent> event = packets_.Poll(5);
            if (!event) continue;
            if (event->link == link && wanted(*event)) return true;
            if (event->link != link || event->kind == LinkEvent::Kind::closed)
                held_.push_back(std::move(*event));
        }
        return false;
    }

    PacketHost packets_;
    ServerAddress server_;
    std::deque<LinkEvent> held_;
};

RoomRefusal RefusalOf(const Reply& reply) {
    const auto* refused = std::get_if<Refused>(&reply);
    return refused ? refused->reason : RoomRefusal::badRequest;
}

bool Joined(const Reply& reply) {
    return std::holds_alternative<RoomUpdate>(reply);
}

TEST(RoomServer, SaysFarewellAndStopsOnSigterm) {
    ServerProcess server;
    PacketHost client;
    const int link = client.Connect({"127.0.0.1", server.Port()}).value();
    ASSERT_EQ(client.Poll(30'000).value().kind, LinkEvent::Kind::opened);
    client.Send(link, Encode(Hello{}));
    ASSERT_EQ(client.Poll(30'000).value().bytes, Encode(Welcome{}));

    server.Process().Signal(SIGTERM);
    EXPECT_EQ(client.Poll(30'000).value().dismissal, Dismissal::serverStopped);
    EXPECT_EQ(server.Process().Wait(), 0);
}

TEST(RoomServer, NobodyInARoomPassesForAnotherMemberOrHidesWhatItsNameSays) {
    ServerProcess server;
    Machine home("127.0.0.1", server.Port());
    const int host = home.Enter().value();
    home.Tell(host, SetPlayer{"Anna", {}});
    ASSERT_TRUE(Joined(home.Ask(host, CreateRoom{"den", "", 4, {}})));

    // Cyrillic letters that look Latin, turned round and with a letter that draws nothing.
    const int guest = home.Enter().value();
    home.Tell(guest, SetPlayer{"\u202E\u0410nn\u0430\u200B", {}});
    const Reply joined = home.Ask(guest, JoinRoom{"den", ""});
    ASSERT_TRUE(Joined(joined));
    const RoomState& room = std::get<RoomUpdate>(joined).room;
    ASSERT_EQ(room.players.size(), 2U);
    EXPECT_EQ(room.players[0].nickname, "Anna");
    EXPECT_EQ(room.players[1].nickname, "\u0410nn\u0430 (2)");

    home.Drain(host);
    home.Tell(guest, SetPlayer{"ANNA", {}});
    const Reply changed = home.Next(host);
    ASSERT_TRUE(std::holds_alternative<PlayerChanged>(changed));
    EXPECT_EQ(std::get<PlayerChanged>(changed).nickname, "ANNA (2)");
    home.Tell(guest, SetPlayer{"B\u00E9la " + std::string(40, 'x'), {}});
    EXPECT_EQ(std::get<PlayerChanged>(home.Next(host)).nickname, "B\u00E9la " + std::string(27, 'x'));
}

TEST(RoomServer, PasswordGuessesOverFreshConnectionsWaitLongerEachTime) {
    // Longer than any gap between two guesses on a busy machine, with allowance enough that only the guesses
    // are counted.
    ServerProcess server({"--limits", "firstGuessDelay=2,allowanceSaved=1000000000000"});
    Machine home("127.0.0.1", server.Port());
    const int host = home.Enter().value();
    ASSERT_TRUE(Joined(home.Ask(host, CreateRoom{"den", "4711", 4, {}})));

    // Every guess on a connection of its own, and the right one among them. However slowly they come, the
    // waits double with each wrong one, so that the right one falls into a wait.
    Machine guesser("127.0.0.2", server.Port());
    for (int guesses = 0; guesses < 30; ++guesses) {
        const int link = guesser.Enter().value();
        const std::string guess = guesses == 20 ? "4711" : fmt::format("{:04}", guesses);
        EXPECT_EQ(RefusalOf(guesser.Ask(link, JoinRoom{"den", guess})), RoomRefusal::wrongPassword) << guess;
        guesser.Leave(link);
    }
    const std::string log = server.Process().Output();
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("wrong password from")));

    // The guesser's wait is its own: a player who knows the password joins at once from another machine.
    Machine friendly("127.0.0.3", server.Port());
    EXPECT_TRUE(Joined(friendly.Ask(friendly.Enter().value(), JoinRoom{"den", "4711"})));
}

TEST(RoomServer, AMembersChangesReachTheOthersAsLittleMoreThanItSent) {
    ServerProcess server;
    Machine home("127.0.0.1", server.Port());
    // Members with all the properties that they may have make a large room.
    NetworkProperties full;
    for (int i = 0; i < int(kMostProperties); ++i) full["p" + ToText(i)] = std::string(kLongestText, 'x');
    std::vector<int> members;
    for (int i = 0; i < 4; ++i) {
        members.push_back(home.Enter().value());
        home.Tell(members.back(), SetPlayer{"member " + ToText(i), full});
        const Reply reply = home.Ask(
            members.back(), i == 0 ? Request(CreateRoom{"den", "", 4, full}) : Request(JoinRoom{"den", ""}));
        ASSERT_TRUE(Joined(reply));
    }
    std::this_thread::sleep_for(milliseconds(200));
    for (const int member : members) home.Drain(member);

    size_t sent = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string request = Encode(SetPlayer{"nick " + ToText(i), {}});
        sent += request.size();
        home.Tell(members[1], SetPlayer{"nick " + ToText(i), {}});
    }
    size_t heard = 0;
    for (const auto end = Stopwatch::now() + milliseconds(500); Stopwatch::now() < end;) {
        for (const int other : {members[0], members[2], members[3]}) heard += home.Drain(other);
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_GT(heard, 0u);
    EXPECT_LT(heard, 4 * sent);

    // Meanwhile a stranger is served.
    Machine stranger("127.0.0.2", server.Port());
    EXPECT_TRUE(std::holds_alternative<RoomList>(stranger.Ask(stranger.Enter().value(), ListRooms{})));
}

TEST(RoomServer, OneMachineHoldsOnlyItsShareOfConnectionsAndRooms) {
    ServerProcess server({"--limits", "connectionsPerAddress=6,roomsPerAddress=3"});
    Machine greedy("127.0.0.1", server.Port());
    std::vector<int> links;
    for (int i = 0; i < 6; ++i) links.push_back(greedy.Enter().value());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Joined(greedy.Ask(links[i], CreateRoom{"room " + ToText(i), "", 4, {}})));
    EXPECT_EQ(RefusalOf(greedy.Ask(links[3], CreateRoom{"one more", "", 4, {}})), RoomRefusal::serverFull);
    EXPECT_FALSE(greedy.Enter().has_value());

    Machine other("127.0.0.2", server.Port());
    EXPECT_TRUE(Joined(other.Ask(other.Enter().value(), CreateRoom{"its own", "", 4, {}})));
}

}  // namespace
}  // namespace gm
