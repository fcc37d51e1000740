/*
 * Tests how networked objects behave offline and in a room whose other members are played by
 * `FakeRoom`. Messages from those members are queued, and take effect when frames are stepped,
 * while calls made by this peer run here at once. A small component that logs its rings with their
 * sender and streams one number makes the effects visible. The tests cover who may call, create,
 * stream and destroy, what happens to a leaver's objects, and which scene a message belongs to.
 */
#include <limits>

#include "services/multiplayer/remote_rules.h"
#include "support/engine_test.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using Kind = NetworkMessage::Kind;
using testing::ElementsAre;
using testing::IsEmpty;

// Travels as its number, so the raw 0 in the messages below is `low`, and 7 is no tone at all.
enum class Tone { low, high };

/// Notes who rang it, and streams its volume.
class Bell : public Component, public Streamed {
public:
    std::vector<std::string> rings;
    float volume = 0;
    bool mineWhenCreated = false;
    METHODS(Silence)
    REMOTE_METHODS(Ring)

    void Ring(Tone tone, std::optional<float>) {
        // The sender is 0 offline, the local player's id for a call made here, and the other
        // member's id for one that arrived.
        rings.push_back(EnumName(tone) + " from " + ToText(Network::Sender()));
    }
    // Listed among the ordinary methods and not the remote ones, so a call to it over the network
    // must be refused even though the name exists.
    void Silence() { rings.push_back("silence"); }
    void OnCreated() override { mineWhenCreated = Network::IsMine(*this); }
    // Writes and reads the same single value, which is why this component's part of a stream
    // message is a list of one float.
    void SerializeState(NetworkStream& stream) override {
        if (stream.IsWriting()) return stream.Write(volume);
        stream.Read(volume);
    }
};
REGISTER_COMPONENT(Bell, Component)
[[maybe_unused]] const bool kBellRule = RemoteRules::Declare("Bell", "Ring", {RemoteSender::anyMember});
// The comma operator runs both declarations for their effect and then yields true, so that they
// happen during static initialisation.
[[maybe_unused]] const bool kBellsShared =
    (RemoteRules::DeclareSharedTemplates("bell"), RemoteRules::DeclareSharedTemplates("hand_bell"), true);

class NetworkTest : public EngineTest {
protected:
    NetworkTest() {
        // Each `AddContent` restarts the engine, so the scene is loaded after the last one; loaded
        // earlier, it would be lost with the old engine.
        AddContent("templates/bell.yaml", "{NetworkView: {}, Bell: {}, BodySync: {}}");
        AddContent("templates/hand_bell.yaml", "{extends: bell, NetworkView: {endsWithOwner: true}}");
        AddContent("scenes/tower.yaml",
                   "children: {Asleep: {extends: bell, active: false}, Bell: {extends: bell}}");
        engine->LoadScene("tower");
    }

    static Ref<Bell> BellOfView(int id) {
        return Network::FindView(id) ? Network::FindView(id)->Get<Bell>() : nullptr;
    }
    // The scene's views are numbered in order, the inactive one included: "Asleep" has id 1 and
    // "Bell" has id 2.
    static Ref<Bell> SceneBell() { return BellOfView(2); }
};

TEST_F(NetworkTest, OfflineEverythingIsMineAndCallsToOthersVanish) {
    const Ref<Bell> bell = Network::Create("bell", {1, 2})->Get<Bell>();
    // Offline, `all` and `owner` ring here while `others` and `othersBuffered` reach nobody, so
    // four calls leave two rings.
    for (const Peers peers : {Peers::all, Peers::others, Peers::owner, Peers::othersBuffered}) {
        Network::Call(*bell, peers, "Ring", Tone::high);
    }
    EXPECT_THAT(bell->rings, ElementsAre("high from 0", "high from 0"));
    EXPECT_TRUE(bell->mineWhenCreated && Network::IsHost() && Network::SenderOwns(*bell));
    EXPECT_THROW(Network::Call(*bell, Peers::all, "Silence"), Fault);

    // The object goes by the end of the next frame, after which references to it test as false.
    Network::Destroy(bell->object);
    Frames(1);
    EXPECT_FALSE(bell);
}

TEST_F(NetworkTest, CallsRunHereAtOnceAndGoToTheRightPeers) {
    FakeRoom& room = FakeRoom::Join(2, 3);
    Network::Call(*SceneBell(), Peers::allBuffered, "Ring", Tone::low);
    // The scene's bell belongs to the host, player 1, so this call is sent there and does not ring
    // here. The call before it rang here and was also sent, buffered for those who join later.
    Network::Call(*SceneBell(), Peers::owner, "Ring", Tone::high);
    EXPECT_THAT(SceneBell()->rings, ElementsAre("low from 2"));
    ASSERT_EQ(room.sent.size(), 2U);
    EXPECT_EQ(room.sent[0].delivery, Delivery::buffered);
    EXPECT_EQ(room.sent[1].receiver, 1);

    // Made through `Scene` and not `Network`, this bell is unknown to the others: calls on it run
    // here and send nothing, so the count of sent messages stays at 2.
    const Ref<Bell> local = Scene::Create(Scene::Template("bell"))->Get<Bell>();
    Network::Call(*local, Peers::all, "Ring", Tone::low);
    EXPECT_TRUE(local->mineWhenCreated);
    EXPECT_EQ(room.sent.size(), 2U);

    // The inactive bell still hears its call. The one aimed at the purely local bell must not
    // reach it.
    room.Call(3, *BellOfView(1), "Ring", {Tone::high, 0.5f});
    room.Call(3, *local, "Ring", {Tone::high});
    Frames(1);
    EXPECT_THAT(BellOfView(1)->rings, ElementsAre("high from 3"));
    EXPECT_THAT(local->rings, ElementsAre("low from 2"));
}

TEST_F(NetworkTest, HostileMessagesAreDropped) {
    FakeRoom& room = FakeRoom::Join(1, 3);
    const Ref<Bell> bell = SceneBell();
    room.Call(2, *bell, "Silence");
    // The argument lists are wrong in turn: no tone, a tone out of range, text for a number, a
    // number that is not finite, and one argument too many.
    room.Call(2, *bell, "Ring");
    room.Call(2, *bell, "Ring", {7});
    room.Call(2, *bell, "Ring", {0, "loud"});
    room.Call(2, *bell, "Ring", {0, std::numeric_limits<float>::infinity()});
    room.Call(2, *bell, "Ring", {0, 1.f, 1.f});
    // Player 2 neither owns the scene's bell nor is the host, so may not destroy it, stream to it
    // or load a scene. Nor may a member create with an id from player 3's range, or from a
    // template that was not declared shared.
    room.Deliver(2, Kind::destroy, {2});
    room.Deliver(2, Kind::stream, {2, std::vector<Value::List>{{9.f}}});
    room.Deliver(2, Kind::loadScene, {"tower"});
    room.Deliver(2, Kind::create, {"bell", Vec2(), 0.f, NetworkSystem::FirstIdOf(3)});
    room.Deliver(2, Kind::create, {"../scenes/tower", Vec2(), 0.f, NetworkSystem::FirstIdOf(2)});
    const std::string whole = NetworkMessage{Kind::call, 0, {2, "Ring", Value::List{Value(0)}}}.Encode();
    // Delivers each proper prefix, from no bytes up to one short of the whole message.
    for (size_t length = 0; length < whole.size(); ++length) room.DeliverBytes(2, whole.substr(0, length));
    std::string nested;
    // The length is given because the literal holds zero bytes; without it the string would end
    // after two. The repeats add up to 50,000 bytes, a test of very deep nesting.
    for (int depth = 0; depth < 10000; ++depth) nested += std::string("\x08\x01\0\0\0", 5);
    room.DeliverBytes(2, nested);
    Frames(2);

    ASSERT_TRUE(bell);
    EXPECT_THAT(bell->rings, IsEmpty());
    EXPECT_EQ(bell->volume, 0);
    // The count is one because `FindAll` passes over the inactive bell, so a second would be one
    // that a refused message had created.
    EXPECT_EQ(Scene::FindAll<Bell>().size(), 1U);

    // The uncut message does ring, which shows that the prefixes were dropped for being cut short
    // and not for what they say.
    room.DeliverBytes(2, whole);
    Frames(1);
    EXPECT_THAT(bell->rings, ElementsAre("low from 2"));
}

TEST_F(NetworkTest, OwnersStreamTheirObjectsAndOthersFollow) {
    FakeRoom& room = FakeRoom::Join(2);
    Network::Create("bell", {3, 4})->Get<Bell>()->volume = 0.5f;
    const int theirs = room.Create(1, "bell", {0, 0});
    // A stream names the view, then holds one list for each streaming component: the volume for
    // the bell, position and rotation for the body. It is queued after the creation because the
    // view has to exist first.
    room.Deliver(1, Kind::stream, {theirs, std::vector<Value::List>{{0.25f}, {Vec2(1, 0), 90.f}}});
    Play(0.9f);

    EXPECT_FALSE(BellOfView(theirs)->mineWhenCreated);
    EXPECT_EQ(BellOfView(theirs)->volume, 0.25f);
    EXPECT_NEAR(BellOfView(theirs)->Position().x, 1, 0.01f);

    const std::vector<NetworkMessage> streams = room.SentOfKind(Kind::stream);
    // 0.9 seconds are 54 frames, yet the unchanged bell may be streamed at most twice.
    ASSERT_THAT(streams.size(), testing::AllOf(testing::Ge(1U), testing::Le(2U)))
        << "unchanged state is seldom sent";
    // Field 3 of a creation is the new view's id, so this ties the stream to the bell created
    // above.
    EXPECT_EQ(streams[0].fields[0], room.SentOfKind(Kind::create).at(0).fields[3]);
    EXPECT_EQ(streams[0].fields[1], Value(std::vector<Value::List>{{0.5f}, {Vec2(3, 4), 0.f}}));
}

TEST_F(NetworkTest, WhatALeaverOwnedEndsOrPassesToTheHost) {
    FakeRoom& room = FakeRoom::Join(2);
    const int lasting = room.Create(1, "bell", {});
    const int personal = room.Create(1, "hand_bell", {});
    // Player 1 was the host, so player 2 takes over, and with that also comes to own the scene's
    // bell. The hand bell goes because its template sets `endsWithOwner`.
    room.Leave(1);
    Frames(2);
    EXPECT_FALSE(BellOfView(personal));
    EXPECT_TRUE(Network::IsMine(*BellOfView(lasting)));
    EXPECT_TRUE(Network::IsMine(*SceneBell()));
}

TEST_F(NetworkTest, MessagesWaitForTheirSceneAndNeverReachALaterOne) {
    FakeRoom& room = FakeRoom::Join(2);
    const Ref<Bell> oldBell = SceneBell();
    room.scenesAhead = 1;
    // Addressed by view id, which the reloaded scene hands out again, so the waiting call later
    // rings the new bell and never the old one.
    room.Call(1, *oldBell, "Ring", {Tone::high});
    Frames(2);
    EXPECT_THAT(oldBell->rings, IsEmpty());

    room.scenesAhead = 0;
    room.Deliver(1, Kind::loadScene, {"tower"});
    Frames(2);
    EXPECT_FALSE(oldBell);

    // Now the sender lags one scene behind. Both messages are discarded although view 2 exists
    // here too: no second ring, no new bell.
    room.scenesAhead = -1;
    room.Call(1, *SceneBell(), "Ring", {Tone::low});
    room.Create(1, "bell", {});
    Frames(1);
    EXPECT_THAT(SceneBell()->rings, ElementsAre("high from 1"));
    EXPECT_EQ(Scene::FindAll<Bell>().size(), 1U);
}

TEST_F(NetworkTest, WhatWaitsForTheNextSceneIsBoundedPerSenderAndFarOffScenesAreDropped) {
    FakeRoom& room = FakeRoom::Join(2, 3);
    const Ref<SceneObject> ear = Spawn("Bell: {}");
    // The listener has to live through the scene load, since the events it counts are handed out
    // after it.
    ear->KeepAcrossScenes();
    int heavyHeard = 0;
    Network::OnEvent(77).Listen(ear->Get<Component>(), [&](const Value&) { ++heavyHeard; });

    // A member floods the next scene with large messages, and sends one for a scene that never comes.
    room.scenesAhead = 1;
    for (int i = 0; i < 100; ++i) room.RaiseEvent(3, 77, std::string(60'000, 'x'));
    room.Call(1, *SceneBell(), "Ring", {Tone::high});
    room.scenesAhead = 5;
    room.Call(3, *SceneBell(), "Ring", {Tone::low});
    Frames(2);

    room.scenesAhead = 0;
    room.Deliver(1, Kind::loadScene, {"tower"});
    Frames(2);
    EXPECT_THAT(SceneBell()->rings, ElementsAre("high from 1"));
    EXPECT_EQ(heavyHeard, 4);
    // Of the 100 large events four were kept and 96 dropped; the call five scenes ahead makes 97.
    // Player 1's waiting call is untouched by player 3's flood.
    EXPECT_EQ(GetSystem<NetworkSystem>().dropped[3], 97);
    EXPECT_FALSE(GetSystem<NetworkSystem>().dropped.contains(1));
}

// Each peer goes down by itself, through a loading screen to the floor: over a late line another peer's first
// messages from the floor can come before this peer has even built the loading screen.
TEST_F(NetworkTest, MessagesWaitForAPeerThatIsThroughALoadingScreenAlready) {
    FakeRoom& room = FakeRoom::Join(2);
    room.scenesAhead = 2;
    room.Create(1, "bell", {});
    // Three scenes ahead is too far and counts as dropped, while two ahead is kept through both
    // loads. The second load therefore ends with two bells, the scene's own and the one that
    // waited.
    room.scenesAhead = 3;
    room.Create(1, "bell", {});
    Frames(2);
    for (int load = 0; load < 2; ++load) {
        EXPECT_EQ(Scene::FindAll<Bell>().size(), 1U);
        engine->LoadScene("tower");
        Frames(1);
    }
    EXPECT_EQ(Scene::FindAll<Bell>().size(), 2U);
    EXPECT_EQ(GetSystem<NetworkSystem>().dropped[1], 1);
}

}  // namespace
}  // namespace gm
