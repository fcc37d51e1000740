/*
 * Drives RoomService directly, with no network: the fixture is itself the RoomLinks that the
 * service sends through. Requests are encoded and handed to OnPacket, and the replies are decoded
 * into an inbox for each link, where the tests look at the latest one or at all relayed messages.
 * Links are plain numbers chosen by the tests, and time is set by hand with SetTime. A link has to
 * be opened, say hello and join a lobby, as Enter does, before it can take part in rooms.
 */
#include "server/rooms/room_service.h"

#include <gmock/gmock.h>

#include <set>

#include "engine/base/log.h"
#include "server/rooms/room_filter.h"
#include "support/mutation.h"

namespace gm {
namespace {

using namespace rooms;
using testing::ElementsAre;
using testing::IsEmpty;

/// The service with links that only note what is sent on them.
class Rooms : public testing::Test, public RoomLinks {
protected:
    void Send(std::span<const int> links, std::string_view bytes, bool) override {
        // Noted once for each call, whereas bytesTo counts the same bytes for every link that they
        // go to.
        everythingSent += bytes;
        for (const int link : links) {
            // A reply that cannot be decoded makes value() throw, which fails the test.
            inbox[link].push_back(DecodeReply(bytes).value());
            bytesTo[link] += bytes.size();
        }
    }
    // Only notes the dismissal. The service gets no OnClosed in return, and tests that reuse a
    // link number erase its entry first.
    void Close(int link, Dismissal dismissal) override { dismissed[link] = dismissal; }

    void Ask(int link, const Request& request) { service->OnPacket(link, Encode(request)); }
    void Enter(int link, const std::string& lobby = "crypt", const std::string& version = "1",
               const std::string& address = "10.0.0.1") {
        service->OnOpened(link, address);
        Ask(link, Hello{.gameVersion = version});
        Ask(link, JoinLobby{lobby});
    }
    /// The first creates it.
    void Gather(const std::string& room, std::vector<int> links) {
        // Player numbers follow the order of joining: with links {10, 11, 12}, link 10 is player 1
        // and host, and link 12 is player 3.
        for (const int link : links) {
            Enter(link);
            link == links[0] ? Ask(link, CreateRoom{room, "", 4, {}}) : Ask(link, JoinRoom{room, ""});
        }
    }
    // Receiver 0 means all others in the room; any other value is a player number, not a link.
    void Say(int link, const std::string& text, Delivery delivery = Delivery::reliable, int receiver = 0) {
        Ask(link, Relay{receiver, delivery, {text}});
    }

    template <class T>
    T Last(int link) {
        // Needs at least one reply in the inbox, and throws if the latest is of another kind than
        // T.
        return std::get<T>(inbox[link].back());
    }
    // Throws when the latest reply is no refusal, so an accepted request fails the test too. If
    // the service stayed silent, this would look at an older reply.
    RoomRefusal Refusal(int link, const Request& request) {
        Ask(link, request);
        return Last<Refused>(link).reason;
    }
    /// As "sender:text".
    std::vector<std::string> Heard(int link) {
        // Covers the whole inbox, so a later call repeats what an earlier one returned.
        std::vector<std::string> heard;
        for (const Reply& reply : inbox[link]) {
            const auto* relayed = std::get_if<Relayed>(&reply);
            if (relayed) heard.push_back(fmt::format("{}:{}", relayed->sender, relayed->payload.bytes));
        }
        return heard;
    }

    // Optional so that a test can emplace a service with other limits. That discards all links and
    // rooms, so it comes before the first Enter.
    std::optional<RoomService> service{std::in_place, *this};
    std::map<int, std::vector<Reply>> inbox;
    std::map<int, Dismissal> dismissed;
    std::map<int, size_t> bytesTo;
    std::string everythingSent;
};

TEST(RoomFilters, CompareAndRefuseAnythingElse) {
    const NetworkProperties room{{"C0", "prison"}, {"startFloor", 5}};
    // True and false are the results of a filter that parses; an empty value means that Parse must
    // refuse the text. A number never equals its quoted form here, and a missing property fails
    // even "!=".
    const std::pair<const char*, std::optional<bool>> cases[] = {{"", true},
                                                                 {" C0 = 'prison'", true},
                                                                 {"C0='crypt'", false},
                                                                 {"C0 != 'crypt' and startFloor >= 5", true},
                                                                 {"startFloor < 5", false},
                                                                 {"startFloor = '5'", false},
                                                                 {"missing != 1", false},
                                                                 {"C0 = 'prison", {}},
                                                                 {"C0 = 'prison' AND", {}},
                                                                 {"C0 = '' OR 1 = 1", {}},
                                                                 {"C0 = 'x'; DROP TABLE accounts", {}}};
    for (const auto& [text, expected] : cases) {
        const std::optional<RoomFilter> filter = RoomFilter::Parse(text);
        EXPECT_EQ(filter ? std::optional(filter->Matches(room)) : std::nullopt, expected) << text;
    }
}

TEST_F(Rooms, ThePasswordStaysWithTheService) {
    // Log lines go into the same string as the replies, so the one search below covers both.
    const Log::Listener log([&](Log::Level, std::string_view line) { everythingSent += line; });
    Enter(1);
    Enter(2);
    // The password is also put into the "pass" property by the client, which must not make it
    // visible.
    Ask(1, CreateRoom{"den", "471147", 2, {{"pass", "471147"}}});
    // The host tries to blank the property, yet the list still has to mark the room with "*".
    Ask(1, ChangeRoom{.properties = {{"pass", ""}}});
    Ask(2, ListRooms{});
    EXPECT_EQ(PropertyText(Last<RoomList>(2).rooms.at(0).properties, "pass"), "*");
    EXPECT_EQ(Refusal(2, JoinRoom{"den", ""}), RoomRefusal::wrongPassword);
    // The mark shown in the list must not work as a password itself.
    EXPECT_EQ(Refusal(2, JoinRoom{"den", "*"}), RoomRefusal::wrongPassword);
    Ask(2, JoinRoom{"den", "471147"});
    EXPECT_EQ(Last<RoomUpdate>(2).room.localPlayer, 2);
    EXPECT_THAT(everythingSent, testing::Not(testing::HasSubstr("471147")));

    Enter(3);
    // A password of nothing but blanks leaves the room without the mark.
    Ask(3, CreateRoom{"inn", "  ", 2, {}});
    EXPECT_EQ(PropertyText(Last<RoomUpdate>(3).room.properties, "pass"), "");
}

TEST_F(Rooms, RefusalsSayWhyAndLobbiesAreApart) {
    Gather("den", {1, 2});
    Enter(3);
    EXPECT_EQ(Refusal(3, CreateRoom{"den", "", 4, {}}), RoomRefusal::nameTaken);
    EXPECT_EQ(Refusal(3, CreateRoom{"inn", "", 5, {}}), RoomRefusal::badRequest);
    EXPECT_EQ(Refusal(3, JoinRoom{"inn", ""}), RoomRefusal::roomGone);
    Ask(1, ChangeRoom{.open = false});
    EXPECT_EQ(Refusal(3, JoinRoom{"den", ""}), RoomRefusal::roomClosed);
    // Opened again, so that the refusal now comes from the player limit and not from the closed
    // room.
    Ask(1, ChangeRoom{.open = true, .maxPlayers = 0});
    EXPECT_EQ(Refusal(3, JoinRoom{"den", ""}), RoomRefusal::roomFull);

    // Link 4 is in another lobby, and link 5 in the same lobby with another game version. To both,
    // "den" must look as if it did not exist.
    Enter(4, "tomb");
    Enter(5, "crypt", "2");
    for (const int stranger : {4, 5}) {
        Ask(stranger, ListRooms{});
        EXPECT_THAT(Last<RoomList>(stranger).rooms, IsEmpty());
        EXPECT_EQ(Refusal(stranger, JoinRoom{"den", ""}), RoomRefusal::roomGone);
    }
}

TEST_F(Rooms, AClientSpeaksOnlyAsItselfAndOnlyToItsRoom) {
    Gather("den", {10, 11, 12});
    Gather("inn", {20, 21});
    Enter(30);
    Say(11, "all");
    Say(11, "host", Delivery::reliable, 1);
    // "inn" has two players, so nobody there is the third. Link 12 is the third player of "den"
    // and must not hear this.
    Say(21, "third", Delivery::reliable, 3);
    // 10 is a link in the other room, not a player number in this one.
    Say(21, "link", Delivery::reliable, 10);
    Say(30, "outside");
    EXPECT_THAT(Heard(10), ElementsAre("2:all", "2:host"));
    EXPECT_THAT(Heard(12), ElementsAre("2:all"));
    // Link 11 is among them because a sender does not hear its own message to all.
    for (const int link : {11, 20, 21, 30}) EXPECT_THAT(Heard(link), IsEmpty());

    // The service's own message, with a sender of the client's choice, is no request.
    service->OnPacket(11, Encode(Reply(Relayed{1, {"forged"}})));
    EXPECT_THAT(Heard(12), ElementsAre("2:all"));
}

TEST_F(Rooms, OnlyTheHostRulesAndTheLongestStandingFollowsIt) {
    Gather("den", {1, 2, 3});
    // Requests from a member who is not host must send nothing to link 3, so its inbox may not
    // grow.
    const size_t before = inbox[3].size();
    Ask(2, ChangeRoom{.properties = {{"startFloor", 50}}});
    Ask(2, Kick{3});
    EXPECT_EQ(inbox[3].size(), before);

    service->OnClosed(1);
    EXPECT_EQ(Last<RoomUpdate>(3).room.hostPlayer, 2);
    // The same request that had no effect before now works, as player 2 has become host.
    Ask(2, Kick{3});
    EXPECT_TRUE(Last<RoomLeft>(3).kicked);
    // Link 1 has closed and link 3 was kicked, so the last member leaves and the room goes with
    // it.
    Ask(2, LeaveRoom{});
    EXPECT_EQ(service->RoomCount(), 0u);
}

TEST_F(Rooms, LateJoinersGetWhatIsBufferedUpToTheLimit) {
    service.emplace(*this, RoomLimits{.bufferedBytes = 200});
    Gather("den", {1, 2});
    Say(2, "cleared", Delivery::buffered);
    Say(1, "kept", Delivery::buffered);
    Say(1, "passing");
    // With "kept" already buffered, 200 more bytes pass the limit of 200. The message is still
    // relayed to those present but not saved for later joiners.
    Say(1, std::string(200, 'x'), Delivery::buffered);
    // Clears only what link 2 itself had buffered; "kept" from link 1 stays.
    Ask(2, ClearBuffered{});
    Enter(3);
    Ask(3, JoinRoom{"den", ""});
    EXPECT_THAT(Heard(3), ElementsAre("1:kept"));
    // "kept", "passing" and the long message all reached link 2 live.
    EXPECT_EQ(Heard(2).size(), 3u);
}

TEST_F(Rooms, LimitsHold) {
    service.emplace(*this, RoomLimits{.connectionsPerAddress = 5, .rooms = 1});
    Gather("den", {1, 2});
    Enter(3);
    EXPECT_EQ(Refusal(3, CreateRoom{"inn", "", 4, {}}), RoomRefusal::serverFull);
    Enter(4);
    // Links 1 to 5 fill the five places of the address, so 6 is turned away at once. Link 5 never
    // says hello and is left for DismissMutes.
    for (const int link : {5, 6}) service->OnOpened(link, "10.0.0.1");

    for (int i = 0; i < 100; ++i) Say(2, std::string(kLargestPayload, 'x'), Delivery::unreliable);
    // Unreliable messages beyond the allowance are dropped, and their sender stays connected.
    EXPECT_LT(Heard(1).size(), 31u);
    EXPECT_FALSE(dismissed.contains(2));
    // Unlike the unreliable messages above, too many requests of this kind cost the link its
    // connection.
    for (int i = 0; i < 20; ++i) Ask(3, JoinRoom{"inn", "guess"});
    Say(4, std::string(kLargestPayload + 1, 'x'));
    service->SetTime(60);
    service->DismissMutes();
    // Compares the whole map, so links 1 and 2 must not have been dismissed either.
    EXPECT_EQ(dismissed, (std::map<int, Dismissal>{{3, Dismissal::tooFast},
                                                   {4, Dismissal::badMessage},
                                                   {5, Dismissal::tooSlow},
                                                   {6, Dismissal::serverFull}}));
}

TEST_F(Rooms, AGuesserWaitsAloneAndTheRightPasswordStillEnters) {
    Enter(1);
    Ask(1, CreateRoom{"den", "471147", 4, {}});
    Enter(2, "crypt", "1", "10.0.0.9");
    Enter(3, "crypt", "1", "10.0.0.9");
    // Ten wrong guesses, at seconds 0, 7 and so on up to 63.
    for (int second = 0; second < 70; second += 7) {
        service->SetTime(second);
        Ask(2, JoinRoom{"den", "000000"});
    }
    // Link 3 made no guess but shares the guesser's address, so it has to wait as well. Even the
    // right password gets the same answer as a wrong one, which tells the guesser nothing.
    EXPECT_EQ(Refusal(3, JoinRoom{"den", "471147"}), RoomRefusal::wrongPassword);
    // Each comes from an address of its own. With the host, these three fill the room's four
    // places.
    for (int honest = 10; honest < 13; ++honest) {
        Enter(honest, "crypt", "1", fmt::format("10.0.1.{}", honest));
        Ask(honest, JoinRoom{"den", "471147"});
        EXPECT_EQ(Last<RoomUpdate>(honest).cause, RoomUpdate::Cause::entered) << honest;
    }
}

TEST_F(Rooms, PlayerIdsComeRoundAgainAndNeverClash) {
    Gather("den", {1, 2});
    std::set<int> seen;
    for (int round = 0; round < 2 * kLastPlayerId; ++round) {
        service->SetTime(round);
        Enter(3);
        Ask(3, JoinRoom{"den", ""});
        // The reference keeps the temporary returned by Last alive until the end of the round.
        const RoomState& room = Last<RoomUpdate>(3).room;
        ASSERT_EQ(room.players.size(), 3u) << round;
        EXPECT_NE(room.localPlayer, 1);
        EXPECT_NE(room.localPlayer, 2);
        EXPECT_LE(room.localPlayer, kLastPlayerId);
        // Players 1 and 2 hold two of the ids, so the first kLastPlayerId - 2 joins must each get
        // one not seen before. Only after that may ids come round again.
        if (round < kLastPlayerId - 2) {
            EXPECT_TRUE(seen.insert(room.localPlayer).second) << round;
        }
        service->OnClosed(3);
    }
}

TEST_F(Rooms, OneAddressesRoomsCannotPushTheOthersOutOfTheList) {
    // As large as a room's properties can be, so that few fit in one list.
    NetworkProperties bulky{{"C0", "crypt"}};
    // Each key is one letter repeated to the longest length, so the keys differ while every entry
    // is as large as allowed.
    for (char key = 'a'; bulky.size() < kMostProperties - 1; ++key)
        bulky[std::string(kLongestText, key)] = std::string(kLongestText, 'x');
    int link = 100;
    for (int address = 0; address < 13; ++address) {
        // 13 addresses with 8 rooms each give 104 rooms. Their names start with "!", which sorts
        // before "real".
        for (int room = 0; room < 8; ++room, ++link) {
            Enter(link, "crypt", "1", fmt::format("10.0.2.{}", address));
            Ask(link, CreateRoom{fmt::format("!{:02}{}", address, room), "", 4, bulky});
        }
    }
    Enter(1);
    Ask(1, CreateRoom{"real", "", 4, {{"C0", "crypt"}}});
    Enter(2, "crypt", "1", "10.0.3.1");
    Ask(2, ListRooms{"C0 = 'crypt'"});
    const std::vector<RoomListing>& listed = Last<RoomList>(2).rooms;
    EXPECT_TRUE(std::ranges::any_of(listed, [](const RoomListing& room) { return room.name == "real"; }));
    // Fourteen addresses have rooms, counting that of "real", so the list must hold at least as
    // many rooms as there are addresses.
    EXPECT_GT(listed.size(), 13u);
    EXPECT_THAT(dismissed, IsEmpty());
}

TEST_F(Rooms, WhatComesBackToTheSenderIsCharged) {
    const RoomLimits limits{.lobbyCost = 1000};
    service.emplace(*this, limits);
    Gather("den", {1, 2});
    // These stay buffered, so a short join request brings back four of the largest payloads.
    for (int i = 0; i < 4; ++i) Say(1, std::string(kLargestPayload, 'b'), Delivery::buffered);
    // A joiner that leaves and joins again, on a fresh connection whenever it is sent away.
    size_t back = 0;
    int connections = 0;
    // 150 steps of a tenth of a second make the 15 seconds of allowance in the bound below.
    for (int tenth = 0; tenth < 150; ++tenth) {
        service->SetTime(tenth / 10.0);
        // True on the first step and after each dismissal. The new connection comes from the same
        // address, so a fresh link must not bring a fresh allowance.
        if (dismissed.erase(3) || inbox[3].empty()) {
            back += std::exchange(bytesTo[3], 0);
            inbox[3].clear();
            Enter(3, "crypt", "1", "10.0.0.7");
            ++connections;
        }
        Ask(3, JoinRoom{"den", ""});
        Ask(3, LeaveRoom{});
    }
    // Adds the last connection, whose bytes were not yet moved over in the loop.
    back += bytesTo[3];
    // What one connection could spend, and a join beyond: the fresh ones start from what the last one left.
    EXPECT_LE(double(back), limits.allowanceSaved + 15 * limits.allowancePerSecond + 2 * limits.bufferedBytes)
        << connections << " connections";
    // At least one full join must have got through, or the upper bound would hold for a service
    // that sends nothing.
    EXPECT_GT(back, 4 * kLargestPayload);
}

TEST_F(Rooms, NicknamesThatLookLikeAMembersAreToldApart) {
    Gather("den", {1});
    Ask(1, SetPlayer{"HOST", {}});
    // "HOST" followed by a blank that is not a plain space, with Greek or Cyrillic letters, in
    // full-width letters, and with a zero for the O.
    const char* lookAlikes[] = {"HOST\u00A0",     "HOST\u2800",
                                "\u0397\u039FST", "\uFF28\uFF2F\uFF33\uFF34",
                                "H0ST",           "\u041D\u041ES\u0422"};
    for (int link = 2; link < 2 + int(std::size(lookAlikes)); ++link) {
        const std::string wanted = lookAlikes[link - 2];
        Enter(link);
        Ask(link, SetPlayer{wanted, {}});
        Ask(link, JoinRoom{"den", ""});
        EXPECT_THAT(Last<RoomUpdate>(link).room.players.back().nickname, testing::EndsWith(" (2)")) << wanted;
        // Leaves before the next one comes, so that each look-alike is the second of its name and
        // gets " (2)", not a higher number.
        service->OnClosed(link);
    }
}

TEST_F(Rooms, AHundredThousandMutatedMessagesLeaveItWhole) {
    const NetworkProperties properties{{"C0", "crypt"}, {"startFloor", 5}};
    const Request samples[] = {Hello{},
                               JoinLobby{"crypt"},
                               ListRooms{"C0 = 'crypt' AND startFloor >= 5"},
                               SetPlayer{"Имя", properties},
                               CreateRoom{"den", "1", 4, properties},
                               JoinRoom{"den", "1"},
                               LeaveRoom{},
                               ChangeRoom{true, 3, properties},
                               Kick{2},
                               Relay{0, Delivery::buffered, {"payload"}},
                               ClearBuffered{}};
    Log::SetPrintLevel(Log::Level::Error);
    // The fixed seed makes each run send the same messages, so a failure can be repeated.
    std::mt19937 random(1);
    const auto sample = [&] { return samples[random() % std::size(samples)]; };
    // Links 100 and 101 lie outside the random range of 0 to 5, so nothing mutated is sent on
    // them.
    Gather("bystanders", {100, 101});
    for (int i = 0; i < 100'000; ++i) {
        service->SetTime(i);
        const int link = int(random() % 6);
        if (dismissed.erase(link) || inbox[link].empty()) Enter(link);
        // Every third step sends samples[5], the JoinRoom, so that links often try to be in the
        // room when the mutated message follows. That message is sent even if this one got the
        // link dismissed.
        Ask(link, i % 3 == 0 ? samples[5] : sample());
        service->OnPacket(link, Mutated(Encode(sample()), random));
        // The game reads the answers with the same care.
        DecodeReply(Mutated(Encode(inbox[link].back()), random));
        // Keeps the inbox from growing over the whole run, but leaves one reply, since an empty
        // inbox means a link that has yet to enter.
        inbox[link].resize(1);
    }
    Say(100, "still here");
    EXPECT_THAT(Heard(101), ElementsAre("1:still here"));
}

}  // namespace
}  // namespace gm
