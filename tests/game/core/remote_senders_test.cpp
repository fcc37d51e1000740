// A forged member of a real room, that is no game at all, tries what only others may do.

#include <gmock/gmock.h>

#include "game/combat/arrow_controller.h"
#include "game/core/member_blows.h"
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
    /// The sender's state that puts its creature there, the pose alone.
    void StreamPlace(int from, const Component& creature, Vec2 place) {
        std::vector<Value::List> shares;
        for (const std::unique_ptr<Component>& part : creature.object->Components()) {
            if (!dynamic_cast<Streamed*>(part.get())) continue;
            shares.push_back(dynamic_cast<BodySync*>(part.get()) ? Value::List{place, 0.f} : Value::List{});
        }
        room->Deliver(from, Kind::stream, {creature.Get<NetworkView>()->Id(), shares});
    }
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
    const int forgersHero = room->Create(kForger, "heroes/warrior", mine->Position() + Vec2{40, 0});
    Wait(0.1f);
    std::string drops;
    const Log::Listener log([&](Log::Level, std::string_view text) { drops += std::string(text) + "\n"; });
    forge();
    WaitOutDoubts();
    EXPECT_EQ(Dropped(kForger), 23);
    // The log names the refused call and how far the sender's nearest object of its own was.
    EXPECT_THAT(drops, testing::ContainsRegex(
                           "DamageReaction on [^,]+, its nearest own object 3[0-9]\\.[0-9] units"));
    StreamPlace(kForger, *Network::FindView(forgersHero), mine->Position() + Vec2{1, 0});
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

// A member's hero beside a monster strikes it no harder and no faster than a hero of its class could, and
// kills it only when one of its blows could have taken what is left.
TEST_F(ForgedMember, StrikesAMonsterNoHarderNorFasterThanItsHeroCould) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<Mob> untouched = Made<Mob>(kHost, "creatures/training_dummy", {3, 2});
    const Ref<Character> its = Made<Character>(kForger, "heroes/warrior", {4, 0});
    // Health enough that no share of it weighs more than the hero's heaviest blow.
    const float strongest = MemberBlows::StrongestOf(*its);
    ASSERT_GT(strongest, 0);
    for (const Ref<Mob>& mob : {monster, untouched}) {
        mob->hpMax += 5 * strongest;
        mob->SetHP_cur(mob->HP_max());
    }
    const float hp = monster->HP;

    room->Call(kForger, *monster, "DamageReaction", {1e6f, true});
    room->Call(kForger, *monster, "DamageReaction", {1.01f * strongest, true});
    room->Call(kForger, *monster, "Death");
    room->Call(kForger, *untouched, "Death");
    WaitOutDoubts();
    EXPECT_EQ(monster->HP, hp);
    EXPECT_TRUE(monster->object->ActiveSelf() && untouched->object->ActiveSelf());
    EXPECT_EQ(Dropped(kForger), 4);

    // Its death is believed once one blow of that hero could take what is left, and not while more is.
    room->Call(kForger, *untouched, "DamageReaction", {1.f, false});
    room->Call(kForger, *untouched, "Death");
    WaitOutDoubts();
    EXPECT_TRUE(untouched->object->ActiveSelf());
    EXPECT_EQ(Dropped(kForger), 5);
    untouched->SetHP_cur(0.5f * strongest);
    room->Call(kForger, *untouched, "Death");
    Wait(0.1f);
    EXPECT_FALSE(untouched && untouched->object->ActiveSelf());

    // Many blows, each just under the heaviest, at once: a few land, the rest only as fast as a hero strikes.
    // Those that land are blows its hero could strike, so the monster falls once they add up to its health.
    constexpr int kBlows = 200;
    const int droppedBefore = Dropped(kForger);
    const float start = Time::Now();
    for (int i = 0; i < kBlows; ++i)
        room->Call(kForger, *monster, "DamageReaction", {0.99f * strongest, false});
    WaitOutDoubts();
    const int landed = kBlows - (Dropped(kForger) - droppedBefore);
    EXPECT_GE(landed, 3);
    EXPECT_LE(landed, 3 + CeilToInt(8 * (Time::Now() - start)));
    const bool takesItAll = landed * 0.99f * strongest >= hp;
    EXPECT_EQ(monster && monster->object->ActiveSelf(), !takesItAll) << landed << " blows landed";
}

// What a member says of a creature that it made holds to what the creature's template and the member's play
// can make of it: it never turns against the heroes unless an altar calls it up so, nor grows past what the
// highest level gives it, and a hero is no more hurt for what it says.
TEST_F(ForgedMember, SaysOfItsOwnCreatureOnlyWhatItsPlayCouldMakeOfIt) {
    Made<UsableObject>(kHost, "altars/ossuary", {0, 4});
    Made<UsableObject>(kHost, "altars/blood_ossuary", {0, -4});
    Made<Character>(kForger, "heroes/warrior", {4, 0});
    const Ref<Mob> risen = Made<Mob>(kForger, "summons/risen_skeleton", {4, 1});
    const Ref<Mob> hound = Made<Mob>(kForger, "monsters/hound", {4, -1});
    const c::Factions side = risen->faction;
    const float hp = hero->HP;
    const auto say = [&](const Ref<Mob>& mob, c::Factions faction, float health, float damage, int price) {
        room->Call(kForger, *mob->Get<CreatureNetworkController>(), "MonsterTraitsRPC",
                   {5, Mob::MobUppers::normal, faction, health, damage, 10, price, price, 1.f});
    };

    say(risen, c::Factions::Monster, 1e6f, 1e6f, 1'000'000);
    Wait(0.1f);
    room->Call(kForger, *hero->Get<CreatureNetworkController>(), "HitRPC",
               {1e5f, 0.f, risen->Get<NetworkView>()->Id(), 0, Value::List(5, Value(false))});
    WaitOutDoubts();
    EXPECT_EQ(risen->faction, side);
    EXPECT_LT(risen->attackDamage, 1e3f);
    EXPECT_LT(risen->HP_max(), 1e4f);
    EXPECT_EQ(risen->mobPrice, 0);
    EXPECT_EQ(hero->HP, hp);

    // The blood ossuary calls up a hound that fights the heroes, as its template is.
    const Mob& original = *Scene::Template("monsters/hound")->Get<Mob>();
    say(hound, c::Factions::Demons, 2 * original.HP_max(), 2 * original.attackDamage, 0);
    Wait(0.1f);
    EXPECT_EQ(hound->faction, c::Factions::Demons);
    EXPECT_FLOAT_EQ(hound->attackDamage, 2 * original.attackDamage);
    EXPECT_FLOAT_EQ(hound->HP_max(), 2 * original.HP_max());
}

// A member makes its hero, and beside it its pets, shots and drops, and so many at a time; the floor's
// monsters, containers, altars, stairs and gates are the host's to make.
TEST_F(ForgedMember, MakesOnlyWhatItsOwnPlayMakesBesideItsHero) {
    const auto made = [&] { return Count(Network::SharedViewsOf(kForger)); };
    const Vec2 itsPlace = hero->Position() + Vec2{5, 0};
    room->Create(kForger, "pets/dog", itsPlace);
    room->Create(kForger, "heroes/warrior", itsPlace);
    WaitOutDoubts();
    for (const char* key : {"monsters/bat", "gates/camp_gate", "containers/crate", "altars/ossuary",
                            "passages/stairs", "heroes/archer"})
        room->Create(kForger, key, itsPlace + Vec2{0, 1});
    room->Create(kForger, "pets/dog", itsPlace + Vec2{20, 0});
    WaitOutDoubts();
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(Dropped(kForger), 8);

    room->Create(kForger, "pets/dog", itsPlace + Vec2{0, 1});
    Wait(0.1f);
    EXPECT_EQ(made(), 2);
    // So many at once, then a few each second.
    for (int shot = 0; shot < 3000; ++shot) room->Create(kForger, "projectiles/arrow", itsPlace + Vec2{0, 2});
    Wait(0.1f);
    EXPECT_GT(made(), 2 + 80);
    EXPECT_LE(made(), 2 + 95);
}

// Only its hero and pets carry a member's reach: a shot or a creature that it made beside the target does
// not.
TEST_F(ForgedMember, ItsShotsNeverStandInForItsHero) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    Made<Character>(kForger, "heroes/warrior", {16, 0});
    Made<ArrowController>(kForger, "projectiles/arrow", {5, 0});
    const float hp = monster->HP;
    room->Call(kForger, *monster, "DamageReaction", {4.f, false});
    room->Call(kForger, *monster, "Death");
    WaitOutDoubts();
    EXPECT_EQ(monster->HP, hp);
    EXPECT_TRUE(monster && monster->object->ActiveSelf());
    EXPECT_EQ(Dropped(kForger), 2);
}

// Heroes, pets and the creatures that fight beside them never strike heroes, and a monster's blow is bounded
// by its damage.
TEST_F(ForgedMember, StrikesAHeroOnlyWithAMonstersBlow) {
    const Ref<Character> mine =
        Network::Create("heroes/archer", hero->Position() + Vec2{-3, 0})->Get<Character>();
    const Ref<Character> its = Made<Character>(kForger, "heroes/warrior", {-2, 0});
    const Ref<Mob> hostsMonster = Made<Mob>(kHost, "creatures/training_dummy", {-2, 1});
    hostsMonster->attackDamage = 5;
    const auto hit = [&](int from, const Component& source, float damage) {
        const float hp = mine->HP;
        room->Call(from, *mine->Get<CreatureNetworkController>(), "HitRPC",
                   {damage, 0.f, source.Get<NetworkView>()->Id(), 0,
                    Value::List{false, false, false, false, false}});
        WaitOutDoubts();
        return mine->HP < hp;
    };
    const Ref<Mob> servant = Made<Mob>(kForger, "creatures/spirit_servant", {-2, -1});
    EXPECT_FALSE(hit(kForger, *its, 1e6f));
    EXPECT_FALSE(hit(kForger, *its, 1));
    EXPECT_FALSE(hit(kForger, *servant, 1));
    EXPECT_FALSE(hit(kHost, *hostsMonster, 1e6f));
    EXPECT_EQ(Dropped(kForger) + Dropped(kHost), 4);
    EXPECT_TRUE(hit(kHost, *hostsMonster, 8));
    EXPECT_TRUE(mine->alive);
}

// Only a monster poisons a hero, for no longer than the game's poisons last and no more than its blow weighs.
TEST_F(ForgedMember, PoisonsAHeroOnlyAsAMonsterCould) {
    const Ref<Character> mine =
        Network::Create("heroes/archer", hero->Position() + Vec2{-3, 0})->Get<Character>();
    Made<Character>(kForger, "heroes/warrior", {-2, 0});
    Made<Mob>(kHost, "creatures/training_dummy", {-2, 1})->attackDamage = 5;
    const auto poisons = [&](int from, float value, float seconds) {
        const float before = mine->pois;
        room->Call(
            from, *mine->Get<CreatureNetworkController>(), "AfflictRPC",
            {CreatureNetworkController::Affliction::poison, DebuffTypes::Poison, value, seconds, true});
        WaitOutDoubts();
        return mine->pois > before || mine->BuffsContainsType(DebuffTypes::Poison);
    };
    // The meter drains while the calls wait out their doubt: a poisoned blow of 15 fills it for longer.
    EXPECT_FALSE(poisons(kForger, 1e6f, 600));
    EXPECT_FALSE(poisons(kForger, 15, 5));
    EXPECT_FALSE(poisons(kHost, 1e6f, 5));
    EXPECT_FALSE(poisons(kHost, 15, 600));
    EXPECT_EQ(Dropped(kForger) + Dropped(kHost), 4);
    EXPECT_TRUE(poisons(kHost, 15, 5));
}

// A coin pays once: its owner's throw does not make it pay again.
TEST_F(ForgedMember, ACoinPaysOnce) {
    const Ref<ItemDrop> coin = Made<ItemDrop>(kHost, "Drop/Coin1", {1, 0});
    Made<Character>(kHost, "heroes/archer", {1, 1});
    const auto money = [&] { return hub->curMoney + hub->moneyMod; };
    const auto throwAndTake = [&] {
        room->Call(kHost, *coin, "ThrownRPC", {coin->Position(), Vec2()});
        room->Call(kHost, *coin, "GetGoldEvent", {coin->Value});
        Wait(0.1f);
        return money();
    };
    const int before = money();
    const int once = throwAndTake();
    EXPECT_GT(once, before);
    EXPECT_EQ(throwAndTake(), once);
}

// A member's own coins and gems, from its own boss and arena, pay the room only when another player takes
// them.
TEST_F(ForgedMember, ItsOwnDropsPayNothingOnItsWord) {
    Made<Character>(kForger, "heroes/warrior", {1, 0});
    const Ref<ItemDrop> coin = Made<ItemDrop>(kForger, "Drop/Coin1", {1, 1});
    const Ref<ItemDrop> gem = Made<ItemDrop>(kForger, "Drop/Gem", {1, -1});
    for (const auto& drop : {coin, gem}) room->Call(kForger, *drop, "ThrownRPC", {drop->Position(), Vec2()});
    Wait(0.1f);
    const auto money = [&] { return hub->curMoney + hub->moneyMod; };
    const int before = money();
    room->Call(kForger, *coin, "GetGoldEvent", {coin->Value});
    room->Call(kForger, *gem, "GetGemEvenet");
    WaitOutDoubts();
    EXPECT_EQ(money(), before);
    EXPECT_EQ(PrefStore::GetInt(pref::kCrystallsCounter), 0);
    EXPECT_EQ(Dropped(kForger), 2);

    Made<Character>(kHost, "heroes/archer", {1, 2});
    room->Call(kHost, *coin, "GetGoldEvent", {coin->Value});
    Wait(0.1f);
    EXPECT_GT(money(), before);
}

// A recipe unlocks only the item that its drop holds; an empty drop that its owner made a recipe unlocks
// none.
TEST_F(ForgedMember, UnlocksOnlyTheRecipeThatItsDropHolds) {
    Made<Character>(kForger, "heroes/warrior", {1, 0});
    const Ref<ItemDrop> empty = Made<ItemDrop>(kHost, "Drop/_DropItem", {1, 1});
    room->Call(kHost, *empty, "SetAsRecipe");
    room->Call(kForger, *empty, "GetRecipe", {"fang_wolf", "a", "a"});
    WaitOutDoubts();
    EXPECT_FALSE(PrefStore::HasKey("fang_wolf"));
    EXPECT_EQ(Dropped(kForger), 1);
}

// A way off the floor takes the whole room: only the host's leads anywhere.
TEST_F(ForgedMember, OnlyTheFloorsOwnGatesLeadOffIt) {
    const int loads = Scene::LoadCount();
    const Ref<UsableObject> ours =
        Network::Create("gates/camp_gate", hero->Position() + Vec2{0, 3})->Get<UsableObject>();
    Wait(0.1f);
    room->Call(kHost, *ours, "OnUseRPC");
    room->Call(kForger, *ours, "OnUseRPC");
    WaitOutDoubts();
    EXPECT_EQ(Scene::LoadCount(), loads);
    EXPECT_EQ(Dropped(kHost) + Dropped(kForger), 2);
}

// Garbage fills no log: a few lines, then one at each power of two, each with the count so far.
TEST_F(ForgedMember, GarbageIsCountedNotLoggedLineByLine) {
    int lines = 0;
    const Log::Listener log([&](Log::Level, std::string_view text) { lines += text.starts_with("Dropped"); });
    for (int message = 0; message < 3000; ++message) room->DeliverBytes(kForger, "garbage");
    Wait(0.1f);
    EXPECT_EQ(Dropped(kForger), 3000);
    EXPECT_LE(lines, 16);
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

    void StreamPlace(const Component& creature, Vec2 place) {
        ForgedMember::StreamPlace(kMember, creature, place);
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

// Its shot is made beside where its hero is now, before this peer has seen the hero get there.
TEST_F(LateMember, ItsShotWaitsForTheStateThatShowsItsHeroBesideIt) {
    const Ref<Character> its = Made<Character>(kMember, "heroes/warrior", {40, 0});
    const int shot = room->Create(kMember, "projectiles/arrow", hero->Position() + Vec2{0, 2});
    Wait(0.2f);
    EXPECT_FALSE(Network::FindView(shot));

    StreamPlace(*its, hero->Position() + Vec2{0, 1});
    Wait(0.2f);
    EXPECT_TRUE(Network::FindView(shot));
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

// This peer saw the member's pet fall before the last blow and the coin that it took on the member's peer.
TEST_F(LateMember, ItsPetThatFellHereStillReachesWhereItWas) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<ItemDrop> coin = Made<ItemDrop>(kHost, "Drop/Coin1", {3, 1});
    const Ref<Character> itsHero = Made<Character>(kMember, "heroes/warrior", {4, 0});
    const Ref<Mob> its = Made<Mob>(kMember, "pets/dog", {4, 0});
    StreamPlace(*itsHero, itsHero->Position() + Vec2{40, 0});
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

// The host sees this peer's hero late, and its monster strikes it where it stood a moment ago.
TEST_F(LateMember, ItStrikesThisPeersHeroWhereItStoodLately) {
    const Ref<Character> mine =
        Network::Create("heroes/archer", hero->Position() + Vec2{-3, 0})->Get<Character>();
    const Ref<Mob> its = Made<Mob>(kHost, "creatures/training_dummy", {-2, 0});
    its->attackDamage = 20;
    Wait(0.2f);
    mine->object->SetPosition(mine->Position() + Vec2{30, 0});
    const auto hit = [&] {
        const float hp = mine->HP;
        room->Call(
            kHost, *mine->Get<CreatureNetworkController>(), "HitRPC",
            {20.f, 0.f, its->Get<NetworkView>()->Id(), 0, Value::List{false, false, false, false, false}});
        WaitOutDoubts();
        return mine->HP < hp;
    };
    // A line that stalls both ways, to the member and back, brings the hit some four seconds late.
    Wait(3.5f);
    EXPECT_TRUE(hit());
    EXPECT_EQ(Dropped(kHost), 0);
    // Where it stood long ago reaches nothing.
    Wait(NetworkView::kRememberedSeconds);
    EXPECT_FALSE(hit());
    EXPECT_EQ(Dropped(kHost), 1);
}

TEST(RemoteRules, EveryRemoteMethodOfTheGameSaysWhoMaySendIt) {
    for (const ComponentClass* type : ComponentClass::All()) {
        for (const Method& method : type->remoteMethods)
            EXPECT_NE(RemoteRules::Find(*type, method.name), nullptr) << type->name << "." << method.name;
    }
}

}  // namespace
}  // namespace gm
