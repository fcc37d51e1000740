/*
 * Visits the places beside the main floors: detours between two floors, gated arenas, the trader's
 * shop, the camp, the altar of light and the test arena, along with the mercenaries who wait to be
 * hired. The tests store progress in PrefStore first, because a scene reads it as it starts, and
 * then enter the scene or travel there. After each journey ArriveIn waits for the new scene and
 * fetches its hub; hero and player are kept from the first start, so checks after a journey also
 * show that the hero was carried over.
 */
#include "game/core/fading.h"
#include "game/items/container.h"
#include "game/items/item_drop.h"
#include "game/mobs/mercenary_controller.h"
#include "game/saving/saving_object.h"
#include "game/world/altars.h"
#include "game/world/location_scripts.h"
#include "game/world/npc.h"
#include "game/world/uo_door.h"
#include "place_test.h"
#include "support/fake_room.h"

namespace gm {
namespace {

// Adds the journey into a detour to PlaceTest, for the suites that start from a prison floor.
class SidePlaces : public PlaceTest {
protected:
    /// As the stairs of the second prison floor do when they roll that detour.
    void TakeDetour(const std::string& scene) {
        PrefStore::SetInt(pref::kCurDeep, 2);
        PrefStore::SetInt(pref::kRealDeep, 7);
        Enter("floor_prison");
        game.Run("sturdy");
        // The depth already names the floor behind the detour. It goes from 2 to 3 here, and the
        // next floor must still be 3, so the detour itself does not count as a floor.
        PrefStore::SetInt(pref::kCurDeep, 3);
        Fading::LoadScene(scene, false, true, false);
        // Written while the scene is on its way and before ArriveIn waits for it. These keys name
        // the floor to go on to, and kPrevLocation must be gone once the hero has arrived there.
        PrefStore::SetString(pref::kLoc, "floor_prison");
        PrefStore::SetString(pref::kPrevLocation, "floor_prison");
        ArriveIn(scene);
    }
};

// The parameter is the name of the detour's scene.
class Detour : public SidePlaces, public testing::WithParamInterface<const char*> {};

TEST_P(Detour, IsWalkedThroughAndLeadsOnToTheNextFloor) {
    const std::string scene = GetParam();
    TakeDetour(scene);
    // The shop is the one detour of the four that need not hold monsters.
    if (scene != "_shop") {
        EXPECT_GE(hub->mobsCount, 2);
    }
    game.Run("expect texts fit\nbot 180 until scene floor_prison");
    ArriveIn("floor_prison");
    EXPECT_EQ(hub->curDungLvl, 3);
    // The hero was not looked up again after the two journeys, so this checks that the same object
    // came through both.
    EXPECT_EQ(hub->Player_Mine(), hero);
    // The treasury adds one to the real depth, from 7 to 8; the other three leave it at 7.
    EXPECT_EQ(PrefStore::GetInt(pref::kRealDeep), scene == "_treasury1" ? 8 : 7);
    EXPECT_FALSE(PrefStore::HasKey(pref::kPrevLocation));
}

INSTANTIATE_TEST_SUITE_P(SidePlaces, Detour, testing::Values("_shop", "_ambush", "_ambush2", "_treasury1"));

// The parameter pairs the gate's template with the scene that it leads to.
class Gate : public SidePlaces, public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(Gate, LeadsBackToTheFloorAsItWasLeft) {
    const auto [gate, scene] = GetParam();
    PrefStore::SetInt(pref::kCurDeep, 1);
    PrefStore::SetInt(pref::kRealDeep, 7);
    Enter("floor_prison");
    game.Run("sturdy");
    const auto usedAltars = [] {
        return std::ranges::count(Scene::FindAll<UO_Altar>(), true, [](auto& a) { return a->used; });
    };
    // A used altar marks the floor. Finding exactly one used altar after the return shows that its
    // state was kept and not built anew.
    Place("saint_of_insight", {0, 0.8f});
    Use();
    // The hero's place is noted before the gate is put at his feet. The stairs must later stand at
    // exactly the same point, which a newly drawn floor would hardly give.
    const Vec2 place = hero->Position(), stairs = Scene::FindByTag("Stairs")->Position();
    Place(gate, {});
    const int monsters = hub->mobsCount;
    Use();

    ArriveIn(scene);
    game.Run("call Hub KillThemAll\nwait 6");
    Use(FindObject("Gate"));
    ArriveIn("floor_prison");
    EXPECT_EQ(hub->curDungLvl, 1);
    EXPECT_LT(Distance(hero->Position(), place), 1.5f);
    EXPECT_EQ(Scene::FindByTag("Stairs")->Position(), stairs);
    EXPECT_EQ(hub->mobsCount, monsters);
    EXPECT_EQ(usedAltars(), 1);
    EXPECT_TRUE(FindObjects(gate).empty());
}

INSTANTIATE_TEST_SUITE_P(SidePlaces, Gate,
                         testing::Values(std::pair{"camp_gate", "_camp"},
                                         std::pair{"butcher_gate", "_butcherArena"},
                                         std::pair{"pumpkin_gate", "_pumpkinArena"}));

TEST_F(SidePlaces, EachTreasuryLeverUnlocksItsOwnDoor) {
    TakeDetour("_treasury1");
    game.Run("wait 1.2\nexpect text Hub Prison:\nexpect text Hub Treasury");
    const LM_TreasuryManager& treasury = *Scene::Find<LM_TreasuryManager>();
    // The door is tried while locked, so the use must leave it shut. The same use after the left
    // lever opens it.
    Use(*treasury.doorLeft->object);
    EXPECT_FALSE(treasury.doorLeft->opened);

    Use(FindObject("LeftLever"));
    Use(*treasury.doorLeft->object);
    EXPECT_TRUE(treasury.doorLeft->opened);
    // The left lever must not touch the right door, which keeps its need for a key until its own
    // lever is pulled.
    EXPECT_TRUE(treasury.doorRight->needKey);
    Use(FindObject("RightLever"));
    EXPECT_FALSE(treasury.doorRight->needKey);
}

TEST_F(SidePlaces, TheTraderBuysAndTheGuardAvengesHisStall) {
    Enter("_shop");
    // Breaks the stall as a thief would. The hero then stands at it until the guard strikes, and
    // the counter must still open the inventory after that.
    FindObject("Stall").Get<Container>()->SetDamage(100, false, false);
    MoveTo(FindObject("Stall").Position());
    game.WaitUntil([&] { return IsHurt(); }, "the guard's blow", 10);

    Use(FindObject("Counter"));
    EXPECT_TRUE(hub->InventoryGO->IsActive());
}

TEST_F(SidePlaces, ARunResumedAtTheTradersKeepsItsMercenaryAndTheStallStaysRobbed) {
    PrefStore::SetInt(pref::kBldBase, 1);
    PrefStore::SetInt("waterDung", 1);
    // With waterDung set, four recorded misses make a mercenary stay whatever its chance, as the
    // third case of AMercenaryStaysByProgressLuckAndMisses shows. All this must be stored before
    // Enter.
    PrefStore::SetInt("mercenary_poacher", 4);
    Enter("_shop");
    Wait(0.2f);
    MercenaryController::SetAsMercenary(FindObject("Poacher").Get<Creature>());
    FindObject("Stall").Get<Container>()->SetDamage(100, false, false);
    game.Run("wait 0.2\ncall Hub ButtonSaveAndExit\nwait quit\nquit");

    game.Run("start mainMenu\nwait ready Resume/Yes\nclick Resume/Yes");
    ArriveIn("_shop");
    game.Run("wait 0.2\nexpect hidden Stall");
    // The game was quit and started again, so the hero is looked up afresh; the fixture's own
    // pointers belong to the run before.
    EXPECT_TRUE(GameManager::LocalHero()->Get<PlayerController>()->HasPet("poacher"));
    // The poacher came back as a pet, so the scene must not offer him a second time.
    EXPECT_FALSE(Scene::FindByName("Poacher"));
    for (const Ref<SavingObject>& mark : Scene::FindAll<SavingObject>()) {
        EXPECT_TRUE(mark->path.empty() || mark->Get<Creature>() || mark->Get<ItemDrop>())
            << mark->path << " is doubled by every resume";
    }
}

TEST_F(SidePlaces, TheSextonBehindThePortcullisOpensTheCrypt) {
    Enter("_camp");
    game.Run("expect hidden Market\nexpect shown Cart");
    MoveTo({23, 9.5f});
    // Walks up from y 9.5. Passing 12.5 takes more than 3 units of free way, so a closed
    // portcullis would stop him short.
    game.Run("key W 1.8");
    EXPECT_GT(hero->Position().y, 12.5f);

    Use(FindObject("Sexton"), {-0.8f, 0});
    // The first answer only leads on and must leave cryptEndless unset; the second one sets it to
    // 1.
    game.Run(
        "wait 0.6\nkey 1\nwait 0.6\nexpect texts fit\nexpect unset cryptEndless\nkey 1\nexpect pref "
        "cryptEndless == 1");
}

TEST_F(SidePlaces, OnlyTheHostSaysWhetherTheCampHasItsTrader) {
    PrefStore::SetInt(pref::kBldTrader, 1);
    Enter("_camp");
    const LocationManager_Camp& camp = *Scene::Find<LocationManager_Camp>();
    FakeRoom& room = FakeRoom::Join(2, 3);
    // Peers 3 and 1 send the same call with the same value. The one from 3 must change nothing,
    // and the one from 1, the host, swaps the market for the cart.
    room.Call(3, camp, "CheckTrader", {false});
    game.Run("wait 0.1\nexpect shown Market\nexpect hidden Cart");
    room.Call(1, camp, "CheckTrader", {false});
    game.Run("wait 0.1\nexpect hidden Market\nexpect shown Cart");
}

TEST_F(SidePlaces, TheAltarOfLightGivesALevelAndItsArchLeadsHome) {
    Enter("floor_altarOfLight");
    game.Run("sturdy");
    const int points = hero->lvl;
    Use(FindObject("Altar"), {0, -1.2f});
    game.WaitUntil([&] { return hero->lvl > points; }, "the new level", 5);
    Use(FindObject("Exit"), {0, 0.5f});
    game.Run("wait scene mainMenu");
}

TEST_F(SidePlaces, TheTestArenasZonesChangeSidesInARoom) {
    // Joined before the scene starts, so that the hero is put at the place kept for peer 1,
    // defaultPositions[1].
    FakeRoom::Join(1);
    Enter("_testArena");
    EXPECT_LT(
        Distance(hero->Position(), Scene::Find<LocationManager_ArenaTestinghall>()->defaultPositions[1]),
        0.1f);
    MoveTo(FindObject("AngryZone").Position());
    EXPECT_EQ(hero->faction, c::Factions::Monster);
    MoveTo(FindObject("FriendlyZone").Position());
    EXPECT_EQ(hero->faction, c::Factions::Human);
}

// The parameter is the mercenary's creature id, which also ends the name of its stored count of
// misses.
class Mercenary : public SidePlaces, public testing::WithParamInterface<const char*> {};

TEST_P(Mercenary, IsHiredForGoldFollowsDownTheStairsAndFights) {
    const std::string id = GetParam();
    PrefStore::SetInt("waterDung", 1);
    PrefStore::SetInt("mercenary_" + id, 4);
    PrefStore::SetInt(pref::kMoney, 3000);
    PrefStore::SetString(pref::kLoc, "floor_catacombs");
    Enter("_shop");
    Wait(0.2f);
    const auto waiting = Scene::FindAll<Mob>();
    const auto found = std::ranges::find(waiting, id, [](const Ref<Mob>& mob) { return mob->creatureID; });
    // Checked before the iterator is followed, since a mercenary that did not stay would leave it
    // at the end.
    ASSERT_NE(found, waiting.end());
    const Ref<Mob> hired = *found;

    Use(*hired->object, {0.7f, 0});
    game.Run("wait ready ForGold\nexpect texts fit\nclick ForGold\nwait 4");
    EXPECT_TRUE(player->HasPet(id));
    EXPECT_EQ(hired->mobPrice % 250, 0);
    EXPECT_EQ(hub->curMoney, 3000 - hired->mobPrice);

    Use(FindObject("Stairs"));
    ArriveIn("floor_catacombs");
    // The reference was taken in the shop, so it holds only if the mercenary itself went down the
    // stairs with the hero.
    ASSERT_TRUE(hired);
    EXPECT_LT(Distance(hired->Position(), hero->Position()), 3);
    game.Run("sturdy");
    const Ref<Mob> foe = Place("monsters/skeleton", {0.8f, 0})->Get<Mob>();
    // The foe may die between two looks, so its existence is tested before its health is read. The
    // hero presses no attack.
    game.WaitUntil([&] { return !foe || foe->HP < foe->HP_max(); }, "the mercenary's blow", 20);
}

INSTANTIATE_TEST_SUITE_P(SidePlaces, Mercenary, testing::Values("sellsword", "poacher", "field_sister"));

TEST_F(SidePlaces, AHiredFieldSisterHealsHerEmployerInAFight) {
    Enter("floor_altarOfLight");
    const Ref<Creature> sister = Place("mercenaries/field_sister", {1, 0})->Get<Creature>();
    // As one that a snapshot restores, she is spared the roll for staying.
    sister->FullHP = false;
    MercenaryController::SetAsMercenary(sister);
    const Ref<Mob> foe = Place("monsters/skeleton", {0, 2.5f})->Get<Mob>();
    foe->Immortal = true;
    // An immortal foe that cannot walk keeps the fight going at a distance. With the hero's own
    // regeneration at 0, the rise in health waited for below has to come from the sister.
    foe->ctrl->speed_move = 0;
    hero->hp_reg = 0;
    const float wounded = hero->HP = hero->HP_max() / 2;
    game.WaitUntil([&] { return hero->HP > wounded + 3; }, "her blessing", 60);
}

TEST_F(SidePlaces, AMercenaryStaysByProgressLuckAndMisses) {
    struct Case {
        int waterDung, depth, misses;
        float chance;
        bool stays;
    };
    // Without waterDung even a chance of 1 fails. At depth 2 three misses are too few and four are
    // enough at a chance of 0. At depth 5 nine misses no longer help, and at 13 the chance alone
    // decides.
    const Case cases[] = {{0, 1, 9, 1, false},
                          {1, 2, 3, 0, false},
                          {1, 2, 4, 0, true},
                          {1, 5, 9, 0, false},
                          {1, 13, 2, 1, true}};
    Enter();
    const auto place = [&](float chance) {
        const auto merc = Place("sellsword", {3, 0})->Get<MercenaryController>();
        // Both chances get the same value, so the case's chance holds on either side of the
        // minimum floor.
        merc->chanceBeforeMinFloor = merc->chanceAfterMinFloor = chance;
        Wait(0.2f);
        return merc ? merc->Get<Mob>() : nullptr;
    };
    Ref<Mob> last;
    for (const Case& row : cases) {
        PrefStore::SetInt("waterDung", row.waterDung);
        PrefStore::SetInt(pref::kCurDeep, hub->curDungLvl = row.depth);
        PrefStore::SetInt("mercenary_sellsword", row.misses);
        last = place(row.chance);
        EXPECT_EQ(static_cast<bool>(last), row.stays) << row.depth << ", " << row.misses;
        // Staying sets the count back to 0, and leaving adds one: 3 misses become 4.
        EXPECT_EQ(PrefStore::GetInt("mercenary_sellsword"), row.stays ? 0 : row.misses + 1);
    }
    // The last case stays at depth 13, and its level is 15, two above the depth.
    EXPECT_EQ(last->lvl, 15);

    MercenaryController::SetAsMercenary(last);
    // Depth and chance are still those of the last case, which stayed. What differs is that a
    // sellsword is now hired, and that alone must send the second one away.
    EXPECT_FALSE(place(1));
}

}  // namespace
}  // namespace gm
