#include "engine/gui/gui.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature_network.h"
#include "game/mobs/ai_controller.h"
#include "game/world/world_network_manager.h"
#include "services/multiplayer/lobby.h"
#include "support/fake_room.h"
#include "support/floor_test.h"
#include "support/mutation.h"

namespace gm {
namespace {

using Kind = NetworkMessage::Kind;

/// Plays as the host for a while, and returns all that a guest would have got.
std::vector<NetworkMessage> RecordHost() {
    Playtest host;
    host.Game();
    const FakeRoom& room = FakeRoom::Join(1);
    host.Run("pref helloWorld 1\npref curChar 1\nstart floor_catacombs\nsturdy\nwait 0.5");
    GameManager::LocalHero()->object->SetPosition(Scene::Find<Mob>()->Position());
    host.Run("bot 6 stay");
    std::vector<NetworkMessage> messages;
    for (const FakeRoom::Sent& sent : room.sent) messages.push_back(sent.message);
    return messages;
}

TEST(HostilePeer, AHundredThousandMutatedMessagesRaiseNoFault) {
    const std::vector<NetworkMessage> recorded = RecordHost();
    Playtest guest;
    guest.Game();
    FakeRoom& room = FakeRoom::Join(2);
    guest.Run("pref helloWorld 1\nstart floor_catacombs\nsturdy");
    // Calls are where the game's own code meets the bytes, so each method gets as many as a whole other kind.
    std::map<std::string, std::vector<std::string>> families;
    for (const NetworkMessage& message : recorded) {
        room.DeliverBytes(1, message.Encode());
        const std::string method = message.kind == Kind::call ? *message.fields[1].As<std::string>() : "";
        families[EnumName(message.kind) + method].push_back(message.Encode());
    }
    guest.Run("wait heroes 2");
    const int heroView = GameManager::LocalHero()->Get<NetworkView>()->Id();
    const int hostsView = NetworkSystem::FirstIdOf(1);
    const auto call = [&](const char* method, Value::List arguments) {
        families[method] = {NetworkMessage{Kind::call, 1, {heroView, method, arguments}}.Encode()};
    };
    call("HitRPC", {1.f, 1.f, hostsView, 0, std::vector(5, Value(false))});
    call("AfflictRPC", {0, DebuffTypes::Slowly, 1.f, 1.f, true});

    Log::SetPrintLevel(Log::Level::Fault);
    std::mt19937 random(1);
    for (int sent = 0; sent < 100'000; sent += Count(families)) {
        for (const auto& [name, family] : families) {
            room.DeliverBytes(1, Mutated(family[random() % family.size()], random));
        }
        if (random() % 16 == 0) guest.Step();
    }
    guest.Run("wait 1\nexpect scene floor_catacombs");
    guest.Step(true);
}

class LobbyScreen : public FloorTest {
protected:
    void OpenMap() { game.Run("start world\nwait ready ButtonConnect"); }
};

TEST_F(LobbyScreen, WithoutAServerTheConnectionFails) {
    OpenMap();
    game.Run(
        "click ButtonConnect\nwait ready Warning/Yes\nexpect text Warning unknownHost\nexpect texts fit");
}

TEST_F(LobbyScreen, AMapThatOpensConnectedDisconnectsSilently) {
    FakeRoom::Join(1);
    OpenMap();
    EXPECT_FALSE(Network::IsConnected());
    game.Run("expect hidden Warning");
}

TEST_F(LobbyScreen, AProgressTextThatStaysTimesOut) {
    OpenMap();
    WorldNetworkManager::Instance->ShowProgressText("Waiting");
    game.Run(
        "wait 24\nexpect text Progress Waiting..\nwait 3\nexpect hidden Progress\nexpect text Warning \"too "
        "long\"");
}

TEST_F(LobbyScreen, AKickReplacesAnOpenLeaveQuestion) {
    OpenMap();
    WorldNetworkManager& lobby = *WorldNetworkManager::Instance;
    lobby.ShowWarning(Tr("room_leave"), WorldNetworkManager::WarningTypes::LeftRoom);
    game.Run("wait ready Warning/Yes");
    Lobby::Notices().kicked.Raise();
    game.Run("wait 1\nwait ready Warning/Yes");
    EXPECT_EQ(lobby.warn_text->text, Tr("lobby_kicked"));
}

class StartFloor : public LobbyScreen, public testing::WithParamInterface<std::pair<std::string, int>> {};

TEST_P(StartFloor, AGuestStoresTheHostsOnlyIfItIsOnOffer) {
    OpenMap();
    FakeRoom& room = FakeRoom::Join(2);
    room.state.properties = {{"startFloor", GetParam().first}, {"Endless", 1}};
    Network::Notices().roomChanged.Raise();
    EXPECT_EQ(PrefStore::GetInt(pref::kCurDeep), GetParam().second);
    EXPECT_EQ(PrefStore::GetInt(pref::kEndless), 1);
}
INSTANTIATE_TEST_SUITE_P(LobbyScreen, StartFloor,
                         testing::Values(std::pair("25", 25), std::pair("9999", 1), std::pair("", 1)));

/// This peer hosts a floor, on which its guest has creatures of its own.
class Copies : public FloorTest {
protected:
    FakeRoom& HostAFloor() {
        FakeRoom& room = FakeRoom::Join(1);
        Start();
        return room;
    }
    /// The guest's creature, made beside this peer's hero and arrived here.
    Ref<SceneObject> GuestsCopy(FakeRoom& room, const std::string& key, Vec2 offset) {
        const int id = room.Create(2, key, hero->Position() + offset);
        Wait(0.1f);
        return Network::FindView(id)->object;
    }
};

TEST_F(Copies, ARemoteHerosOwnerWorksOutItsHitsAndTrapsCountOnce) {
    FakeRoom& room = HostAFloor();
    const Ref<Mob> rat = Network::Create("monsters/rat", hero->Position() + Vec2(0, 3))->Get<Mob>();
    Creature& guest = *GuestsCopy(room, "heroes/archer", {3, 0})->Get<Creature>();
    const int id = guest.Get<NetworkView>()->Id();
    const float health = guest.HP;
    room.sent.clear();

    guest.SetDamage({.dmg = 5, .notPlayerDamage = true});
    guest.SetDamage({.dmg = 5, .source = rat->ctrl});
    guest.AddEffect(Debuff::Of(DebuffTypes::Stun, 0, 1), true);
    EXPECT_THAT(room.SentCalls(), testing::ElementsAre("HitRPC", "AfflictRPC"));
    EXPECT_EQ(guest.HP, health);
    EXPECT_FALSE(guest.BuffsContainsType(DebuffTypes::Stun));

    room.Call(2, *rat, "AfflictRPC", {0, DebuffTypes::Slowly, 0.5f, 3.f, true});
    Wait(0.1f);
    EXPECT_TRUE(rat->BuffsContainsType(DebuffTypes::Slowly));

    room.Call(2, *rat, "CharmRPC", {5.f, id});
    Wait(0.1f);
    EXPECT_EQ(rat->faction, c::Factions::Human);
}

// Every peer runs a monster's death: the blast of one that explodes is dealt by each peer to what it owns, or
// a monster beside it would be hurt once by every peer.
TEST_F(Copies, AnExplodingCorpseHurtsWhatEachPeerOwnsOnce) {
    FakeRoom& room = FakeRoom::Join(2);
    Start();
    const Vec2 spot = hero->Position() + Vec2(0, 4);
    const Ref<Mob> corpse = Network::Create("monsters/rat", spot)->Get<Mob>();
    const Ref<Mob> mine = Network::Create("monsters/rat", spot + Vec2(0.6f, 0))->Get<Mob>();
    const int hostsRat = room.Create(1, "monsters/rat", spot + Vec2(-0.6f, 0));
    Wait(0.1f);
    const Ref<Mob> theirs = Network::FindView(hostsRat)->Get<Mob>();
    for (const Ref<Mob>& rat : {mine, theirs}) rat->Get<AIController>()->SetEnabled(false);
    corpse->explOnDie = true;
    const float health = theirs->HP;
    room.sent.clear();

    room.Call(1, *corpse, "Death");
    Wait(0.1f);
    EXPECT_LT(mine->HP, mine->HP_max());
    EXPECT_EQ(theirs->HP, health);
    EXPECT_EQ(std::ranges::count(room.SentCalls(), "DamageReaction"), 1);
}

// A guest's hero and pet follow it from floor to floor, and this peer may get to the next floor first. Until
// the guest says something from there they are not on it: this peer's monsters would strike them where they
// stood on the floor before.
TEST_F(Copies, AGuestsHeroAndPetStayOffTheNextFloorUntilTheGuestIsThere) {
    FakeRoom& room = HostAFloor();
    const Ref<SceneObject> guest = GuestsCopy(room, "heroes/archer", {3, 0});
    const Ref<SceneObject> pet = GuestsCopy(room, "pets/dog", {3, 1});
    ASSERT_TRUE(guest->IsActive() && pet->IsActive());

    Start();
    room.scenesAhead = -1;
    room.Call(2, *guest->Get<CreatureNetworkController>(), "CollectsCoinsRPC", {false});
    Wait(0.1f);
    EXPECT_FALSE(guest->IsActive());
    EXPECT_FALSE(pet->IsActive());
    EXPECT_EQ(Count(Scene::FindAll<Character>()), 1);

    // The guest's floor is built, and it asks to be counted among the heroes.
    room.scenesAhead = 0;
    room.Call(2, *hub, "CheckNewPlayers");
    Wait(0.1f);
    EXPECT_TRUE(guest->IsActive());
    EXPECT_TRUE(pet->IsActive());
    EXPECT_THAT(hub->playerList, testing::Contains(guest->Get<Character>()));
}

// A pet's knock-out is worked out by its owner, who streams it: here it is out too, and monsters leave it be.
// Another creature's death comes as a call, and its owner's state leaves the copy standing till then.
TEST_F(Copies, APetKnockedOutByItsOwnerIsOutHereToo) {
    FakeRoom& room = HostAFloor();
    GuestsCopy(room, "heroes/archer", {3, 1});
    const Ref<SceneObject> dogsCopy = GuestsCopy(room, "pets/dog", {3, 0});
    const Ref<SceneObject> ratsCopy = GuestsCopy(room, "creatures/spirit_servant", {0, 3});
    const auto stream = [&](const Ref<SceneObject>& copy, bool alive) {
        const Ref<NetworkView> view = copy->Get<NetworkView>();
        std::vector<Value::List> shares;
        for (const std::unique_ptr<Component>& part : view->object->Components()) {
            if (!dynamic_cast<Streamed*>(part.get())) continue;
            shares.push_back(dynamic_cast<CreatureNetworkController*>(part.get())
                                 ? Value::List{5.f, alive, !alive}
                                 : Value::List{});
        }
        room.Deliver(2, Kind::stream, {view->Id(), shares});
        Wait(0.1f);
        return view->Get<Creature>();
    };
    const Ref<Creature> dog = stream(dogsCopy, false);
    EXPECT_FALSE(dog->alive);
    EXPECT_FALSE(dog->lockAsTarget);
    EXPECT_TRUE(stream(dogsCopy, true)->alive);
    EXPECT_TRUE(stream(ratsCopy, false)->alive);
}

}  // namespace
}  // namespace gm
