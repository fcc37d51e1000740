// A forged member of a real room, that is no game at all, tries what only others may do.

#include <gmock/gmock.h>

#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature_network.h"
#include "game/generation/palace_room.h"
#include "game/items/container.h"
#include "game/items/item_drop.h"
#include "game/items/so_item.h"
#include "game/ui/popup_text_manager.h"
#include "game/world/usable_object.h"
#include "services/multiplayer/network_system.h"
#include "services/multiplayer/remote_rules.h"
#include "support/fake_room.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using Kind = NetworkMessage::Kind;

class ForgedMember : public FloorTest {
protected:
    static constexpr int kHost = 1;
    static constexpr int kForger = 3;

    void SetUp() override {
        FloorTest::SetUp();
        Start();
        room = &FakeRoom::Join(2, 3);
        hub->isConnected = true;
    }
    template <class T>
    Ref<T> Made(int from, const std::string& key, Vec2 offset) {
        const int view = room->Create(from, key, hero->Position() + offset);
        Wait(0.1f);
        return Network::FindView(view)->object->GetInChildren<T>();
    }
    int Dropped(int from) { return GetSystem<NetworkSystem>().dropped[from]; }
    /// A call that this peer's picture does not bear out waits a while for the sender's next state.
    void WaitOutDoubts() { Wait(NetworkSystem::kLongestWaitForThePicture + 0.1f); }

    FakeRoom* room = nullptr;
};

TEST_F(ForgedMember, CannotKillHurtTurnLeadUnlockOrCreateForOthers) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<Character> hostsHero = Made<Character>(kHost, "heroes/archer", {-3, 0});
    const Ref<UsableObject> stairs = Made<UsableObject>(kHost, "passages/stairs", {0, 3});
    const Ref<ItemDrop> drop = Made<ItemDrop>(kHost, "Drop/_DropItem", {0, -3});
    const float hp = hostsHero->HP;
    const c::Factions side = hostsHero->faction;
    const int loads = Scene::LoadCount();

    room->Call(kForger, *monster, "Death");
    room->Call(kForger, *hostsHero, "DamageReaction", {40.f, true});
    room->Call(kForger, *hostsHero, "ChangeFaction", {c::Factions::_NoFaction});
    room->Call(kForger, *stairs, "OnUseRPC");
    room->Call(kForger, *drop, "GetRecipe", {"fang_wolf", "a", "a"});
    room->Create(kForger, "CAMERA", {});
    room->Create(kForger, "floor/hub", {});
    WaitOutDoubts();

    EXPECT_TRUE(monster && monster->object->ActiveSelf());
    EXPECT_EQ(hostsHero->HP, hp);
    EXPECT_EQ(hostsHero->faction, side);
    EXPECT_EQ(Scene::LoadCount(), loads);
    EXPECT_FALSE(PrefStore::HasKey("fang_wolf"));
    EXPECT_EQ(Dropped(kForger), 7);

    // The same from those who could have done it.
    room->Call(kHost, *hostsHero, "ChangeFaction", {c::Factions::_NoFaction});
    room->Call(kHost, *monster, "Death");
    Wait(0.1f);
    EXPECT_EQ(hostsHero->faction, c::Factions::_NoFaction);
    EXPECT_FALSE(monster && monster->object->ActiveSelf());
    EXPECT_EQ(Dropped(kHost), 0);
}

// A member's hits, shoves, charms, pick-ups and popups are believed only from near what it struck or touched,
// and only of the kinds and amounts that the game itself sends.
TEST_F(ForgedMember, StrikesTakesAndShowsOnlyWhereItsCreaturesAre) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<Container> crate = Made<Container>(kHost, "containers/crate", {0, 3});
    const Ref<ItemDrop> coin = Made<ItemDrop>(kHost, "Drop/Coin1", {6, -6});
    const Ref<ItemDrop> gem = Made<ItemDrop>(kHost, "Drop/Gem", {-8, -6});
    const Ref<ItemDrop> junk = Made<ItemDrop>(kHost, "Drop/_DropItem", {-6, 6});
    junk->item = SO_Item::Copy(Catalogue::Load<SO_Item>("junk_dice"));
    const Ref<Character> mine =
        Network::Create("heroes/archer", hero->Position() + Vec2{-3, 0})->Get<Character>();
    // A peer's drop shows once its owner throws it.
    for (const auto& drop : {coin, gem}) room->Call(kHost, *drop, "ThrownRPC", {drop->Position(), Vec2()});
    Wait(0.1f);
    const auto& popups = *Scene::Find<PopupTextManager>();
    const int monsterView = monster->Get<NetworkView>()->Id();
    const float monsterHp = monster->HP, heroHp = mine->HP, crateHp = crate->hp;
    const auto money = [&] { return hub->curMoney + hub->moneyMod; };
    const auto gems = [] { return PrefStore::GetInt(pref::kGems); };
    const int moneyBefore = money(), gemsBefore = gems();
    const Value::List flags{false, false, false, false, false};

    const auto forge = [&] {
        room->Call(kForger, *monster, "DamageReaction", {40.f, true});
        room->Call(kForger, *mine->Get<CreatureNetworkController>(), "HitRPC",
                   {50.f, 0.f, monsterView, 0, flags});
        room->Call(kForger, *mine->Get<CreatureNetworkController>(), "AfflictRPC",
                   {CreatureNetworkController::Affliction::poison, DebuffTypes::Stun, 50.f, 5.f, true});
        room->Call(kForger, *mine->Get<Controller>(), "PushMeFromPointRPC",
                   {mine->Position() + Vec2{1, 0}, 5.f});
        room->Call(kForger, *crate, "SetDamagePrivat", {1000.f, false, false});
        room->Call(kForger, *gem, "GetGemEvenet");
        room->Call(kForger, *gem, "DisableMe");
        room->Call(kForger, *mine->Get<PlayerController>(), "ShakeCameraInstance", {0.1f, 0.4f, false});
    };
    forge();
    room->Call(kForger, *mine->Get<Controller>(), "PushMeRPC", {5.f});
    room->Call(kForger, *monster->Get<CreatureNetworkController>(), "CharmRPC",
               {30.f, mine->Get<NetworkView>()->Id()});
    room->Call(kForger, *coin, "GetGoldEvent", {10000});
    room->Call(kForger, *gem, "GetGoldEvent", {5});
    room->Call(kForger, *junk, "GetGoldEvent", {1});
    room->Call(kForger, popups, "CreatePopupRPC", {0.f, 0.f, "Visit a shady site", 1.f, 1.f, 1.f});
    room->Call(kForger, *hub, "CheckNewPlayers");
    WaitOutDoubts();
    EXPECT_EQ(monster->HP, monsterHp);
    EXPECT_EQ(mine->HP, heroHp);
    EXPECT_TRUE(crate && crate->hp == crateHp);
    EXPECT_EQ(money(), moneyBefore);
    EXPECT_EQ(gems(), gemsBefore);
    EXPECT_TRUE(gem->object->ActiveSelf());
    EXPECT_EQ(Dropped(kForger), 15);

    // A hero of its own far off reaches nothing; one beside them reaches all, within the game's amounts.
    room->Create(kForger, "heroes/warrior", mine->Position() + Vec2{40, 0});
    Wait(0.1f);
    std::string drops;
    const Log::Listener log([&](Log::Level, std::string_view text) { drops += std::string(text) + "\n"; });
    forge();
    WaitOutDoubts();
    EXPECT_EQ(Dropped(kForger), 23);
    // The log names the refused call and how far the sender's nearest object of its own was.
    EXPECT_THAT(drops, testing::ContainsRegex(
                           "DamageReaction on [^,]+, its nearest own object 3[0-9]\\.[0-9] units"));
    room->Create(kForger, "heroes/warrior", mine->Position() + Vec2{1, 0});
    Wait(0.1f);
    room->Call(kForger, *monster, "DamageReaction", {4.f, false});
    room->Call(kForger, *crate, "SetDamagePrivat", {1.f, false, false});
    room->Call(kForger, *gem, "GetGemEvenet");
    room->Call(kForger, *coin, "GetGoldEvent", {coin->Value});
    room->Call(kForger, popups, "CreatePopupRPC", {0.f, 0.f, "+12.5HP", 1.f, 1.f, 1.f});
    const Vec2 beside = mine->Position() + Vec2{1, 0};
    for (const float shove : {-1.f, 7.1f, 1000.f})
        room->Call(kForger, *mine->Get<Controller>(), "PushMeFromPointRPC", {beside, shove});
    room->Call(kForger, *mine->Get<Controller>(), "PushMeFromPointRPC", {beside, 7.f});
    room->Call(kForger, *hub, "CheckNewPlayers");
    WaitOutDoubts();
    EXPECT_EQ(monster->HP, monsterHp - 4);
    EXPECT_EQ(crate->hp, crateHp - 1);
    EXPECT_EQ(gems(), gemsBefore + 1);
    EXPECT_GT(money(), moneyBefore);
    EXPECT_EQ(Dropped(kForger), 26);
}

// Coins are claimed from beside them, or from anywhere by a hero whose owner said it carries the lodestone.
TEST_F(ForgedMember, GathersCoinsOnlyBesideThemOrWithTheLodestone) {
    const Ref<ItemDrop> coin = Made<ItemDrop>(kHost, "Drop/Coin1", {6, -6});
    const Ref<CreatureNetworkController> hostsHero =
        Made<CreatureNetworkController>(kHost, "heroes/archer", {-3, 0});
    const Ref<CreatureNetworkController> forgersHero =
        Made<CreatureNetworkController>(kForger, "heroes/warrior", {40, 0});
    room->Call(kHost, *coin, "ThrownRPC", {coin->Position(), Vec2()});
    Wait(0.1f);
    const auto money = [&] { return hub->curMoney + hub->moneyMod; };
    const int before = money();

    room->Call(kForger, *coin, "GetGoldEvent", {coin->Value});
    room->Call(kForger, *hostsHero, "CollectsCoinsRPC", {true});
    WaitOutDoubts();
    EXPECT_EQ(money(), before);
    EXPECT_FALSE(hostsHero->Get<Character>()->GetGoldNow);
    EXPECT_EQ(Dropped(kForger), 2);

    room->Call(kForger, *forgersHero, "CollectsCoinsRPC", {true});
    room->Call(kForger, *coin, "GetGoldEvent", {coin->Value});
    Wait(0.1f);
    EXPECT_EQ(money(), before + coin->Value);
    EXPECT_EQ(Dropped(kForger), 2);

    // And this peer's hero tells the others when it comes to carry one.
    const Ref<Character> mine = Network::Create("heroes/archer", hero->Position())->Get<Character>();
    Wait(0.1f);
    mine->AddItem(Catalogue::Load<SO_Item>("stone_lode"), nullptr, false);
    Wait(0.2f);
    EXPECT_THAT(room->SentCalls(), testing::Contains("CollectsCoinsRPC"));
}

// The host lays out a floor's traps, which have no view: each peer runs its own copy against its own hero.
TEST_F(ForgedMember, TheHostsTrapsHurtThisPeersHeroAndNoOneElseLaysThem) {
    const auto hurt = [&] { return hero->HP < hero->HP_max(); };
    room->Create(kForger, "traps/fire_vent", hero->Position());
    Wait(3);
    EXPECT_FALSE(hurt());
    EXPECT_EQ(Dropped(kForger), 1);

    room->Create(kHost, "traps/fire_vent", hero->Position());
    game.WaitUntil(hurt, "a burn from the host's vent", 3);
    EXPECT_EQ(Dropped(kHost), 0);
}

TEST_F(ForgedMember, OnlyTheHostLaysARoomThatHoldsNoView) {
    const auto rooms = [] { return Scene::FindAll<PalaceRoom>().size(); };
    const size_t before = rooms();
    room->Create(kForger, "rooms/burial_chamber", hero->Position() + Vec2{30, 30});
    Wait(0.2f);
    EXPECT_EQ(rooms(), before);
    EXPECT_EQ(Dropped(kForger), 1);

    room->Create(kHost, "rooms/burial_chamber", hero->Position() + Vec2{30, 30});
    Wait(0.2f);
    EXPECT_EQ(rooms(), before + 1);
    EXPECT_EQ(Dropped(kHost), 0);
}

/// An honest member over a late line: it strikes before this peer has seen it get there.
class LateMember : public ForgedMember {
protected:
    static constexpr int kMember = 3;

    /// The member's state that puts its creature there, the pose alone.
    void StreamPlace(const Component& creature, Vec2 place) {
        std::vector<Value::List> shares;
        for (const std::unique_ptr<Component>& part : creature.object->Components()) {
            if (!dynamic_cast<Streamed*>(part.get())) continue;
            shares.push_back(dynamic_cast<BodySync*>(part.get()) ? Value::List{place, 0.f} : Value::List{});
        }
        room->Deliver(kMember, Kind::stream, {creature.Get<NetworkView>()->Id(), shares});
    }
};

TEST_F(LateMember, ItsBlowAndWhatFollowsWaitForTheStateThatShowsItsHeroBesideTheTarget) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<Character> its = Made<Character>(kMember, "heroes/warrior", {40, 0});
    const float hp = monster->HP;
    room->Call(kMember, *monster, "DamageReaction", {hp, false});
    room->Call(kMember, *monster, "Death");
    Wait(0.2f);
    EXPECT_EQ(monster->HP, hp);

    StreamPlace(*its, monster->Position() + Vec2{1, 0});
    Wait(0.2f);
    EXPECT_FALSE(monster && monster->object->ActiveSelf());
    EXPECT_EQ(Dropped(kMember), 0);
}

// The member saw the monster with less health than this peer, which healed it meanwhile: its killing blow
// leaves it some here. A death far from all of its creatures is still not the member's.
TEST_F(LateMember, ItsKillIsBelievedBesideAMonsterThatThisPeerHealedMeanwhile) {
    const Ref<Mob> near = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<Mob> far = Made<Mob>(kHost, "creatures/training_dummy", {-30, 0});
    Made<Character>(kMember, "heroes/warrior", {4, 0});
    for (const auto& monster : {near, far}) {
        room->Call(kMember, *monster, "DamageReaction", {monster->HP - 2, false});
        room->Call(kMember, *monster, "Death");
    }
    WaitOutDoubts();
    EXPECT_FALSE(near && near->object->ActiveSelf());
    EXPECT_TRUE(far && far->object->ActiveSelf());
    EXPECT_EQ(Dropped(kMember), 2);
}

// This peer saw the member's creature fall before the last blow and the coin that it took on the member's
// peer.
TEST_F(LateMember, ItsCreatureThatFellHereStillReachesWhereItWas) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<ItemDrop> coin = Made<ItemDrop>(kHost, "Drop/Coin1", {3, 1});
    const Ref<Mob> its = Made<Mob>(kMember, "creatures/training_dummy", {4, 0});
    room->Call(kHost, *coin, "ThrownRPC", {coin->Position(), Vec2()});
    Wait(0.1f);
    const float hp = monster->HP;
    const int money = hub->curMoney + hub->moneyMod;
    its->object->SetActive(false);

    room->Call(kMember, *monster, "DamageReaction", {1.f, false});
    room->Call(kMember, *coin, "GetGoldEvent", {coin->Value});
    WaitOutDoubts();
    EXPECT_EQ(monster->HP, hp - 1);
    EXPECT_EQ(hub->curMoney + hub->moneyMod, money + coin->Value);
    EXPECT_EQ(Dropped(kMember), 0);
}

// A long wall of the floor is struck at its end, far from its middle.
TEST_F(LateMember, ItsBlowReachesALongWallAtItsEnd) {
    const Ref<Container> wall = Made<Container>(kHost, "containers/crate", {0, 3});
    wall->object->SetLocalScale({20, 1});
    const float hp = wall->hp;
    Made<Character>(kMember, "heroes/warrior", {14, 3});
    room->Call(kMember, *wall, "SetDamagePrivat", {1.f, false, false});
    WaitOutDoubts();
    EXPECT_EQ(wall->hp, hp - 1);
    EXPECT_EQ(Dropped(kMember), 0);
}

// The member sees this peer's hero late, and strikes it where it stood a moment ago.
TEST_F(LateMember, ItStrikesThisPeersHeroWhereItStoodLately) {
    const Ref<Character> mine =
        Network::Create("heroes/archer", hero->Position() + Vec2{-3, 0})->Get<Character>();
    const Ref<Mob> its = Made<Mob>(kMember, "creatures/training_dummy", {-2, 0});
    Wait(0.2f);
    mine->object->SetPosition(mine->Position() + Vec2{30, 0});
    const auto hit = [&] {
        const float hp = mine->HP;
        room->Call(
            kMember, *mine->Get<CreatureNetworkController>(), "HitRPC",
            {20.f, 0.f, its->Get<NetworkView>()->Id(), 0, Value::List{false, false, false, false, false}});
        WaitOutDoubts();
        return mine->HP < hp;
    };
    // A line that stalls both ways, to the member and back, brings the hit some four seconds late.
    Wait(3.5f);
    EXPECT_TRUE(hit());
    EXPECT_EQ(Dropped(kMember), 0);
    // Where it stood long ago reaches nothing.
    Wait(NetworkView::kRememberedSeconds);
    EXPECT_FALSE(hit());
    EXPECT_EQ(Dropped(kMember), 1);
}

TEST(RemoteRules, EveryRemoteMethodOfTheGameSaysWhoMaySendIt) {
    for (const ComponentClass* type : ComponentClass::All()) {
        for (const Method& method : type->remoteMethods)
            EXPECT_NE(RemoteRules::Find(*type, method.name), nullptr) << type->name << "." << method.name;
    }
}

}  // namespace
}  // namespace gm
