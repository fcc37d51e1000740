/*
 * Puts altars, ossuaries, doors, spawners, portals, levers and torch holders on a running floor
 * and checks what each does to the hero, the monsters and the other peers. Many tests enter a
 * floor, place a thing within the hero's reach and press the use key through PlaceTest; some call
 * OnUse directly, to do without a key press or a user. The lines given to game.Run both act and
 * assert, so they are part of the checks. Effects that take game time are read after a wait, and a
 * setting such as a lifetime is changed before the use that starts it.
 */
#include "game/world/altars.h"

#include "engine/physics/body.h"
#include "game/combat/arrow_controller.h"
#include "game/core/object_layers.h"
#include "game/items/item_drop.h"
#include "game/mobs/ai_controller.h"
#include "game/world/contraptions.h"
#include "game/world/uo_door.h"
#include "game/world/usable_object.h"
#include "place_test.h"
#include "services/multiplayer/network.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using Altars = PlaceTest;
using Contraptions = PlaceTest;

constexpr Vec2 kWithinReach{0, 0.85f};

/// The templates of what the game has created on every peer.
std::vector<std::string> Created(const FakeRoom& room) {
    std::vector<std::string> keys;
    for (const NetworkMessage& message : room.SentOfKind(NetworkMessage::Kind::create)) {
        // The first field of a create message is read as the template key. A message without
        // fields is skipped, so the list can be shorter than the number of messages sent.
        if (!message.fields.empty()) message.fields[0].Into(keys.emplace_back());
    }
    return keys;
}

TEST_F(Altars, EachBlessesOnce) {
    const std::pair<const char*, BuffTypes> altars[] = {
        {"altar_of_might", BuffTypes::damageMod},  {"altar_of_iron", BuffTypes::ArmorDefence_Mod},
        {"altar_of_fortune", BuffTypes::Gold_mod}, {"saint_of_insight", BuffTypes::XP_mod},
        {"saint_of_mending", BuffTypes::HP_reg},   {"saint_of_vigour", BuffTypes::ST_reg}};
    Enter();
    for (const auto& [key, blessing] : altars) {
        const Ref<SceneObject> altar = Place(key, kWithinReach);
        Use();
        EXPECT_TRUE(hero->BuffsContainsType(blessing)) << key;
        EXPECT_FALSE(altar->Child("Ready")->IsActive()) << key;
        EXPECT_FALSE(altar->Get<IUO>()->Condition(hero)) << key;
        // The next altar goes to the same spot, so the spent one must be gone before the next key
        // press.
        altar->Destroy();
    }

    // This altar is judged by health instead of a buff: the hero is cut down to 5 first, so not
    // being hurt afterwards means he was filled to his maximum.
    hero->SetHP_cur(5);
    Place("altar_of_life", kWithinReach);
    Use();
    EXPECT_FALSE(IsHurt());
}

TEST_F(Altars, AreReadyAgainAfterTheirRestAndRestoredWithoutABurst) {
    Enter();
    const Ref<UO_Altar> altar = Place("altar_of_might", {4, 0})->Get<UO_Altar>();
    // Set before DisableIUO starts the rest, so that the wait of 1.1 seconds below just outlasts
    // it.
    altar->timeUseOffset = 1;
    altar->DisableIUO();
    game.Run("expect shown altar_of_might/Spent\nexpect hidden altar_of_might/Burst");
    EXPECT_FALSE(altar->Condition(hero));
    Wait(1.1f);
    EXPECT_TRUE(altar->Condition(hero));
    game.Run("expect shown altar_of_might/Ready\nexpect hidden altar_of_might/Spent");
}

TEST_F(Altars, AUseWithoutATargetOnlyStartsTheRest) {
    Enter();
    const Vec2 start = hero->Position();
    // Gives the portal_blue placed in the loop a partner on the other side of the hero. Without
    // one, an unmoved hero would prove nothing, since there would be nowhere to send him.
    Scene::Create(Scene::Template("portal_blue"), start + Vec2(-4, 0));
    for (const char* key : {"portal_blue", "altar_of_might", "ossuary"}) {
        const Ref<SceneObject> thing = Place(key, {4, 0});
        thing->Get<UsableObject>()->OnUse();
        // The two sides differ by kind: a thing with a UO_RandomTeleport must stay unused when
        // nobody is its target, while one without it must be used up even so.
        EXPECT_EQ(thing->Get<IUO>()->IsUsedUp(), !thing->Get<UO_RandomTeleport>()) << key;
    }
    EXPECT_TRUE(hero->buffsList.empty());
    EXPECT_FALSE(player->HasPets());
    EXPECT_LT(Distance(hero->Position(), start), 0.01f);
}

TEST_F(Altars, TheOssuaryLendsTheBestRowAboveThisDepthForAWhile) {
    // Stored before Enter, so the floor starts at depth 5. At that depth the soldier's row is the
    // one expected, and the knight must not come.
    PrefStore::SetInt(pref::kCurDeep, 5);
    Enter();
    // Row 1 gets a lifetime of 4 seconds before the use, so the wait of 5 below sees both the pet
    // and the hero's single buff run out.
    Place("ossuary", kWithinReach)->Get<UO_AltarSpawnCreature>()->creatures[1].time = 4;
    Use();
    EXPECT_TRUE(player->HasPet("risen_soldier"));
    EXPECT_FALSE(player->HasPet("risen_knight"));
    EXPECT_EQ(FindObject("risen_soldier").Layer(), layer::kPets);
    // The risen soldier counts as the hero's pet and must not appear in the hub's list of
    // monsters.
    EXPECT_TRUE(hub->mobsAI.empty());
    EXPECT_EQ(hero->buffsList.size(), 1u);

    Wait(5);
    EXPECT_FALSE(player->HasPet("risen_soldier"));
    EXPECT_TRUE(hero->buffsList.empty());
}

/// A summon draws its level when it starts; the raise by its user's level must outlast that draw.
TEST_F(Altars, TheOssuaryRaisesItsDeadByAQuarterOfTheHerosLevel) {
    Enter();
    // A quarter of 203 is 50.75, so the raise is at least 50 even when the fraction is dropped,
    // which is the bound checked below.
    hero->lvl = 203;
    Place("ossuary", kWithinReach);
    Use();
    const std::vector<Ref<Mob>> dead = Scene::FindAll<Mob>();
    // Stops here on a wrong count, because the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(dead.size(), 2u);
    // Drawn at the first floor, a level stays far below the raise of 50.
    for (const Ref<Mob>& risen : dead) EXPECT_GE(risen->lvl, 50);
}

TEST_F(Altars, TheBloodOssuarysBeastHuntsTheHeroAndLeavesNothing) {
    Enter();
    Place("blood_ossuary", kWithinReach);
    Use();
    const Ref<Mob> beast = Scene::Find<Mob>();
    // The beast attacks the hero, yet it stays out of the monster count, carries no price and has
    // nothing to drop.
    EXPECT_EQ(hub->mobsCount, 0);
    EXPECT_EQ(beast->mobPrice, 0);
    EXPECT_TRUE(beast->dropedGo.empty());
    game.WaitUntil([&] { return IsHurt(); }, "a bite", 15);
    game.Run("sturdy");
    // A Ref turns false once its object is gone, so this waits for the beast to vanish without
    // anyone killing it.
    game.WaitUntil([&] { return !beast; }, "its time to run out", 25);
}

TEST_F(Contraptions, ADoorCreaksOpenAndBangsShut) {
    Enter();
    const Ref<UO_Door> door = Place("passages/door", kWithinReach)->Get<UO_Door>();
    const Asset<Sound> creak = door->UO->SFX_OnUse;
    Use();
    ASSERT_TRUE(door->opened);
    EXPECT_EQ(creak->TimesPlayed(), 1);
    Use();
    EXPECT_FALSE(door->opened);
    // The opening sound must still stand at one play after the second use; closing is heard
    // through shutSound alone.
    EXPECT_EQ(creak->TimesPlayed(), 1);
    EXPECT_EQ(door->shutSound->TimesPlayed(), 1);
}

TEST_F(Contraptions, ASpawnerWithoutChanceTakesItsSecondTemplateAndRegistersAMonster) {
    Enter();
    UO_SpawnObject& box = *Place("reliquary", kWithinReach)->Get<UO_SpawnObject>();
    box.RandomObject = false;
    // The first template is a chest and the second a monster, so a monster count of 1 tells that
    // the second was taken.
    box.SpawnedPrefabs = {Scene::Template("containers/chest"), Scene::Template("buried_king")};
    Use();
    EXPECT_EQ(hub->mobsCount, 1);
}

/// A use reaches every peer; only the user's own screen opens, and only its game makes what the use makes.
TEST_F(Contraptions, AnotherPlayersUseOpensNothingHereAndMakesNoSecondThing) {
    FakeRoom& room = FakeRoom::Join(1);
    Start(CharacterClasses::WARRIOR, InputTypes::PC, "floor_catacombs");
    game.Run("call Hub HelloWorldClose\nwait 0.5");
    const Vec2 spot = hero->Position();
    room.Create(2, "heroes/archer", spot + Vec2(0, 0.7f));
    // Created through the network instead of Place, so that the things are shared and a call from
    // peer 2 can reach them.
    const auto place = [&](const char* key) {
        return Network::Create(key, spot + kWithinReach)->Get<UsableObject>();
    };
    const Ref<UsableObject> table = place("town/map_table");
    const Ref<UsableObject> theirs = place("altars/reliquary");
    Wait(0.2f);
    // Placing the things sent create messages too. They are cleared here so that Created reports
    // just what the use brings about.
    room.sent.clear();

    // Delivers the use as a call from peer 2. The thing must end up used here as well, but the map
    // stays closed and this game creates nothing for it.
    for (const Ref<UsableObject>& thing : {table, theirs}) room.Call(2, *thing, "OnUseRPC");
    Wait(0.2f);
    game.Run("expect hidden FullMap");
    EXPECT_TRUE(theirs->_IUO->IsUsedUp());
    // The floor's own monsters may make things meanwhile.
    for (const char* made : {"containers/chest", "containers/rich_chest", "altars/buried_king"})
        EXPECT_THAT(Created(room), testing::Not(testing::Contains(made)));

    const Ref<UsableObject> mine = place("altars/reliquary");
    // Its own owner would make more than one thing.
    mine->Get<UO_SpawnObject>()->SpawnedPrefabs = {Scene::Template("containers/chest")};
    Wait(0.2f);
    room.sent.clear();
    for (const Ref<UsableObject>& thing : {table, mine}) thing->OnUse();
    game.Run("wait 0.4\nexpect shown FullMap");
    // The chest may roll coins of its own.
    EXPECT_EQ(std::ranges::count(Created(room), "containers/chest"), 1);
}

TEST_F(Contraptions, TheBellStunsEnemiesAndTheBallistaShootsThemForAWhile) {
    Enter();
    // The dummy stands at the same height as the ballista, 3 units along x, so a ballista turned
    // to 0 points straight at it. Its 1000 health lets it outlast the shots.
    const Ref<Mob> dummy = PlaceDummy({3, 0.85f}, 1000);
    const Ref<SceneObject> bell = Place("warding_bell", kWithinReach);
    Use();
    EXPECT_TRUE(dummy->BuffsContainsType(DebuffTypes::Stun));
    EXPECT_TRUE(hero->buffsList.empty());
    bell->Destroy();

    Place("ballista", kWithinReach)->SetRotation(0);
    Use();
    Wait(4);
    EXPECT_LT(dummy->HP, 950);
    // Refilled so that a later hit would show: after 6 more seconds the health must still be
    // exactly 1000, and Shine must be back.
    dummy->SetHP_cur(1000);
    game.Run("expect hidden ballista/Shine\nwait 6\nexpect shown ballista/Shine");
    EXPECT_EQ(dummy->HP, 1000);
}

TEST_F(Contraptions, TeleportsPairByGroupAndWaystonesRecharge) {
    Enter();
    const Vec2 start = hero->Position();
    const auto place = [&](const char* key, Vec2 offset) {
        return Scene::Create(Scene::Template(key), start + offset);
    };
    const Ref<SceneObject> far = place("waystone", {4, 0});
    const Ref<SceneObject> lonely = place("portal_red", {-4, 0});
    const Ref<SceneObject> near = place("waystone", {});
    Wait(0.1f);
    // A portal that finds no partner in its group removes itself. The waystones are another group
    // and do not count for it.
    EXPECT_FALSE(lonely);

    // A lone partner is the way out without a draw.
    const RandomStream drawsBefore = Random::Stream();
    IUO& waystone = *near->Get<IUO>();
    // OnUse is called without a key press here, so the target that it moves has to be set by hand.
    waystone.target = hero;
    waystone.OnUse();
    // Both sides draw one number, and they agree only if the teleport drew none since the copy was
    // taken. The copy is const, so a temporary made from it does the drawing.
    EXPECT_EQ(Random::Stream().Value(), RandomStream(drawsBefore).Value());
    EXPECT_LT(Distance(hero->Position(), far->Position()), 0.1f);
    MoveTo(start);
    game.WaitUntil([&] { return waystone.Condition(hero); }, "the recharge", 12);

    Use();
    EXPECT_LT(Distance(hero->Position(), far->Position()), 0.1f);
    // The first press sent the hero to the far waystone. It is recharging after his arrival, so
    // this second press must leave him there until its condition holds again.
    Use();
    EXPECT_LT(Distance(hero->Position(), far->Position()), 0.1f);
    game.WaitUntil([&] { return far->Get<IUO>()->Condition(hero); }, "the recharge", 12);
}

TEST_F(Contraptions, AGroupOfThreeListsItsPartnersFromTheLastPlacedToTheFirst) {
    Enter();
    const Vec2 start = hero->Position() + Vec2(0, 4);
    std::vector<Ref<SceneObject>> portals;
    for (const float x : {-3.f, 0.f, 3.f})
        portals.push_back(Scene::Create(Scene::Template("waystone"), start + Vec2(x, 0)));
    Wait(0.1f);
    const Ref<UO_RandomTeleport> first = portals[0]->Get<UO_RandomTeleport>();
    // The first waystone sees numbers 2 and 1, in that order, and never itself.
    EXPECT_THAT(first->teleports, testing::ElementsAre(portals[2]->Get<UO_RandomTeleport>(),
                                                       portals[1]->Get<UO_RandomTeleport>()));
}

TEST_F(Contraptions, APortalPassesOnAShotThatMeetsItHeadOn) {
    Enter();
    const Vec2 mouth = hero->Position() + Vec2(4, 0), exit = hero->Position() + Vec2(-4, -2);
    // Turned to 180, the mouth faces the arrow that flies at heading 0. The exit is turned to 90,
    // so an arrow passed on leaves along y and keeps the exit's x, which the last check relies on.
    Scene::Create(Scene::Template("portal_blue"), mouth, 180);
    Scene::Create(Scene::Template("portal_blue"), exit, 90);
    Wait(0.1f);
    // Both arrows are aimed at the mouth from 1.5 units away. At heading 0 the shot is passed on
    // with its damage halved from 8 to 4 and its faction removed; at 50 it comes in too slanted
    // and keeps both.
    for (const auto& [heading, passedOn] : {std::pair{0.f, true}, {50.f, false}}) {
        const Vec2 way = Direction(heading);
        const auto arrow = Scene::Create(Scene::Template("projectiles/arrow"), mouth - way * 1.5f, heading)
                               ->Get<ArrowController>();
        arrow->Init({.direction = way, .parent = c::Factions::Human, .dmg = 8});
        Wait(0.2f);
        EXPECT_EQ(arrow->dmg, passedOn ? 4 : 8);
        EXPECT_EQ(arrow->parent == c::Factions::_NoFaction, passedOn);
        EXPECT_EQ(std::abs(arrow->Position().x - exit.x) < 0.1f, passedOn);
    }
}

TEST_F(Contraptions, ALeverTogglesOneObjectAndCyclesThroughSeveral) {
    Enter();
    UO_Switch& lever = *Place("lever", kWithinReach)->Get<UO_Switch>();
    // Writes down the state after each pull: the names of the active objects, then a comma. An
    // empty stretch between commas means that nothing was active.
    const auto pull = [&](int times) {
        std::string shown;
        for (; times > 0; --times) {
            Use();
            for (const Ref<SceneObject>& object : lever.objects)
                shown += object->IsActive() ? object->name : "";
            shown += ",";
        }
        return shown;
    };
    lever.objects = {Scene::CreateEmpty("a")};
    // A single object is on after pulls 1 and 3 and off after pulls 2 and 4.
    EXPECT_EQ(pull(4), "a,,a,,");
    lever.objects = {Scene::CreateEmpty("a"), Scene::CreateEmpty("b"), Scene::CreateEmpty("c")};
    // With several objects exactly one is active after each pull, and the fourth pull wraps round
    // to the first.
    EXPECT_EQ(pull(4), "a,b,c,a,");
}

TEST_F(Contraptions, ATorchGoesFromItsHolderToTheBagAndBackAgainAndAgain) {
    Enter();
    const Ref<SceneObject> holder =
        Scene::Create(Scene::Template("torch_holder"), hero->Position() + Vec2(2, 0));
    UO_Torch& torch = *holder->Get<UO_Torch>();
    torch.active = true;
    const Vec2 away = hero->Position();
    // The second round shows that putting the torch back leaves the holder fit to give it away
    // again.
    for (int round = 0; round < 2; ++round) {
        Use(*holder);
        EXPECT_FALSE(torch.activeTorch->IsActive());
        // A hero beside the holder may take it as it falls; otherwise he walks to it.
        Wait(0.5f);
        // Find returns nothing when the hero has already picked the torch up, and then he need not
        // move.
        if (const Ref<ItemDrop> lying = Scene::Find<ItemDrop>()) MoveTo(lying->Position());
        Wait(0.3f);
        ASSERT_TRUE(hero->InventoryContainsItem(torch.torchItem));

        MoveTo(away);
        Use(*holder);
        EXPECT_TRUE(torch.activeTorch->IsActive());
        EXPECT_FALSE(hero->InventoryContainsItem(torch.torchItem));
        MoveTo(away);
    }
}

}  // namespace
}  // namespace gm
