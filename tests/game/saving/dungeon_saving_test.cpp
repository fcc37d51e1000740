/*
 * Saves floors, brings them back and compares the two, under ordinary play, kills, failing disks
 * and damaged files. A snapshot is a set of texts that SaveFloor writes and FloorSnapshot parses;
 * kNeedLoading tells the next start or scene load to use it. The trader's room has a set of its
 * own beside that of the floor. The tests work either on the files or on the running game after a
 * resume, and most use the Snapshot fixture, which opens one crypt floor per test.
 */
#include "game/saving/dungeon_saving.h"

#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/generation_manager.h"
#include "game/generation/world_grid.h"
#include "game/items/container.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/mobs/mercenary_controller.h"
#include "game/saving/saving_object.h"
#include "game/world/altars.h"
#include "game/world/coop_room.h"
#include "game/world/uo_stairs.h"
#include "support/fake_room.h"
#include "support/floor_test.h"
#include "support/mutation.h"
#include "support/temporary_folder.h"

namespace gm {
namespace {

using testing::HasSubstr;
using FileTexts = std::vector<std::string>;

FileTexts Stored(const FileSet& set = DungeonSaving::FloorSet()) {
    // A set that cannot be read as a whole makes value() throw, so callers get either all the
    // texts or a failed test.
    return set.Read().value();
}

FloorSnapshot Parsed(const FileTexts& texts) {
    // Throws on texts the game itself would refuse, so a test that parses a fresh save also checks
    // that it can be loaded.
    return FloorSnapshot::FromTexts(texts).value();
}

DungeonSaving& Saving() {
    return *GameManager::Instance->Get<DungeonSaving>();
}

FileTexts SaveNow() {
    // A failed save is reported, but the test goes on with whatever set is on disk, which may be
    // the previous one.
    EXPECT_TRUE(Saving().SaveFloor(true));
    return Stored();
}

/// Without the monsters' sizes, which are drawn anew, and with every rotation rounded as a rebuild does.
FileTexts Comparable(const FileTexts& texts) {
    FloorSnapshot snapshot = Parsed(texts);
    const auto round = [](Quaternion& turn) {
        // Brings whole turns down to one circle, so 370 degrees compares equal to 10.
        turn = Quaternion::FromDegrees(std::fmod(turn.Degrees(), 360.f));
    };
    round(snapshot.dung.rotation);
    for (DungObject& kept : snapshot.DO) round(kept.rotation);
    for (DungMob& mob : snapshot.DO_mob) {
        round(mob.rotation);
        mob.size = {};
    }
    return snapshot.ToTexts();
}

Asset<SO_Item> ItemOf(const std::string& name, Qualities quality) {
    // The quality is changed on a copy, as the catalogue's item is shared by everything that loads
    // it.
    const auto item = SO_Item::Copy(Catalogue::Load<SO_ItemEquip>(name));
    item->ChangeQuality(quality, true);
    return item;
}

/// Stops in the frame of the load, before anything has moved.
void AwaitLoad(Playtest& game, const std::string& scene) {
    // Call this before the load takes place. A load that already happened inside an earlier script
    // is counted here, and the wait would then look for one more.
    const int loads = Scene::LoadCount();
    game.WaitUntil([&] { return Scene::LoadCount() > loads && Scene::Name() == scene; }, scene);
}

struct Departure {
    const char* name;
    const char* scene;
    bool killed;
};

class Resuming : public testing::TestWithParam<Departure> {};

TEST_P(Resuming, BringsBackTheFloorAndTheHero) {
    const std::string scene = GetParam().scene;
    // One folder is played in. The other receives a copy of it at the moment of departure, because
    // closing the first game could still write to its own.
    const TemporaryFolder played, atDeparture;
    FileTexts left;
    float hpMax = 0;
    int money = 0;
    {
        Playtest game(played.Path());
        game.Run("pref bld_base 1\npref helloWorld 1\npref input 3\npref curChar 4\npref set_autoEquip 1");
        game.Run("pref loc " + scene + "\nstart " + scene + "\nwait 1.5");
        GameManager& hub = *GameManager::Instance;
        Character& hero = *hub.Player_Mine();
        // Equipped, carried, dropped and worn things are mixed on purpose, so that each part of
        // the snapshot has something to lose.
        for (const char* name : {"axe_bearded", "hammer_grave", "helm_horned"})
            hub.Inventory->EquipItem(ItemOf(name, Qualities::RARE3).As<SO_ItemEquip>());
        hero.EquipArtifact(hero.Art1 = SO_Item::Copy(Catalogue::Load<SO_ItemTrash>("heart_troll")));
        game.Run("give potion_healing 5\ngive satchel_pedlar");
        hero.inventory.push_back(ItemOf("mail_chain", Qualities::EPIC4));
        ItemOf("bow_yew", Qualities::UNCOMMON2)->CreateDrop({1, 1})->Get<ItemDrop>()->wasLoaded = true;
        // A fraction, so that rounding on the way to disk or back would show in the comparison.
        hub.mobsGo.front()->Get<Creature>()->HP = 1.25f;
        hub.AddMoney(77, false);
        // Money just added may still wait in moneyMod, so the total is the sum of both. The
        // resumed game must hold all of it in curMoney.
        money = hub.curMoney + hub.moneyMod;
        hero.Get<PlayerController>()->AddScore(1230);
        hero.xp_cur = 41;
        // Notes the maximum and leaves the hero 1.5 below it, so a resume that simply heals the
        // hero is noticed.
        hero.HP = (hpMax = hero.HP_max()) - 1.5f;

        // A killed game has only the snapshot written when it lost focus. The other departure goes
        // through the menu, which saves and then quits.
        game.Run(GetParam().killed ? "focus off"
                                   : "key Escape\nwait ready SaveAndExit\nclick SaveAndExit\n"
                                     "wait ready SaveWarning/Yes\nclick SaveWarning/Yes\nwait quit");
        left = Stored();
        // What is on disk at this moment is all that a killed game leaves.
        std::filesystem::copy(played.Path(), atDeparture.Path(), std::filesystem::copy_options::recursive);
    }
    const FloorSnapshot saved = Parsed(left);
    EXPECT_EQ(saved.dung.shieldWeapon.quality, Qualities::RARE3);
    EXPECT_FALSE(saved.dung.shieldWeapon.effects.empty());
    EXPECT_GT(saved.dung.inv_mod, 0);
    EXPECT_EQ(saved.inv.size(), 3u);
    EXPECT_TRUE(std::ranges::any_of(saved.DO, &DungObject::drop));

    Playtest game(atDeparture.Path());
    game.Run("start mainMenu\nwait ready Resume/Yes\nclick Resume/Yes");
    AwaitLoad(game, scene);
    // Kept until the next one replaces it, or the floor is left.
    EXPECT_EQ(Stored(), left);
    EXPECT_EQ(PrefStore::GetInt(pref::kNeedLoading), 1);
    // Saved again in the frame of the load, before movement or fights can change anything, so the
    // whole snapshot can be compared and not just its counts.
    EXPECT_EQ(Comparable(SaveNow()), Comparable(left));

    game.Wait(0.2f);
    // After some time positions differ, so only what must not change is compared: how many objects
    // and monsters there are, the maximum health and the money.
    const FloorSnapshot later = Parsed(SaveNow());
    EXPECT_EQ(later.DO.size(), saved.DO.size());
    EXPECT_EQ(later.DO_mob.size(), saved.DO_mob.size());
    EXPECT_LT(GameManager::LocalHero()->HP, hpMax);
    EXPECT_EQ(GameManager::LocalHero()->HP_max(), hpMax);
    EXPECT_EQ(GameManager::Instance->curMoney, money);
    // Once the next floor is reached the old snapshot is out of date, and neither the files nor
    // the mark may remain.
    game.Run("sturdy\nbot 400 until floors 1");
    EXPECT_FALSE(DungeonSaving::HaveSave());
    EXPECT_EQ(PrefStore::GetInt(pref::kNeedLoading), 0);
}

INSTANTIATE_TEST_SUITE_P(After, Resuming,
                         testing::Values(Departure{"SaveAndExit", "floor_catacombs", false},
                                         Departure{"FocusLossAndKill", "floor_tomb", true}),
                         [](const auto& test) { return test.param.name; });

/// Kills a resumed game in every frame until its next snapshot and at each disk operation of that one, and
/// counts the points at which the next start no longer offers the run.
void ExpectNoKillLosesTheResumedRun(const std::string& scene) {
    // Holds one saved run that is only copied from, so every round below resumes exactly the same
    // state.
    const TemporaryFolder waiting;
    {
        Playtest game(waiting.Path());
        game.Run("pref bld_base 1\npref helloWorld 1\npref curChar 0\npref loc " + scene + "\nstart " +
                 scene);
        game.Run("wait 1\nfocus off");
    }
    // What is on disk at each point is all that a game killed there leaves.
    std::vector<std::unique_ptr<TemporaryFolder>> leftAtKill;
    const auto killHere = [&](const std::filesystem::path& played) {
        std::filesystem::copy(played, leftAtKill.emplace_back(std::make_unique<TemporaryFolder>())->Path(),
                              std::filesystem::copy_options::recursive);
    };
    // Each round lets the nth disk operation of the snapshot fail. When nth is larger than the
    // number of operations nothing fails, killed becomes false and the loop ends, so the count
    // need not be known.
    for (int nth = 1, killed = true; killed; ++nth) {
        const TemporaryFolder played;
        std::filesystem::copy(waiting.Path(), played.Path(), std::filesystem::copy_options::recursive);
        Playtest game(played.Path());
        game.Run("start mainMenu\nwait ready Resume/Yes\nclick Resume/Yes");
        AwaitLoad(game, scene);
        // The first resume also stands for every frame until the next snapshot.
        for (int frame = 0; nth == 1 && frame < 20; ++frame) {
            game.Step();
            killHere(played.Path());
        }
        // Set up after the resume, so nth counts the operations of the new snapshot and not those
        // of the start.
        const FileFailure kill(nth, FileFailure::Kind::powerCut);
        game.Run("focus off");
        killed = kill.Happened();
        killHere(played.Path());
    }
    int lost = 0;
    for (const auto& left : leftAtKill) {
        Playtest game(left->Path());
        game.Run("start mainMenu\nwait 0.5");
        // The offer on the main menu is what counts, since a snapshot that is on disk but not
        // offered is lost to the player too.
        if (!IsOnShow(FindObject("Resume"))) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << leftAtKill.size() << " kill points";
    // Guards against a test that passes because it tried nothing: 20 points come from the frames,
    // so at least 6 must come from the snapshot's operations.
    EXPECT_GT(leftAtKill.size(), 25u);
}

TEST(ResumeKilled, AtAnyPointUntilTheNextSnapshotTheNextStartOffersTheRunAgain) {
    ExpectNoKillLosesTheResumedRun("floor_crypt");
}

TEST(ResumeKilled, InTheTradersRoomTooTheNextStartOffersItAgain) {
    ExpectNoKillLosesTheResumedRun("_shop");
}

class Snapshot : public FloorTest {
protected:
    void SetUp() override { Start(CharacterClasses::WARRIOR, InputTypes::PC, "floor_crypt"); }

    /// Opens the floor again with a new hero, as a resumed game does.
    void Resume(const std::string& scene = "floor_crypt") {
        PrefStore::SetInt(pref::kNeedLoading, 1);
        // The hero must come from the snapshot. One that was still alive would hide a hero that
        // had not been restored.
        GameManager::LocalHero()->object->Destroy();
        Scene::Load(scene);
        AwaitLoad(game, scene);
    }

    // Declared before the listener, which writes to it, so that it exists first and is destroyed
    // last.
    int errors = 0;
    Log::Listener listener{
        [this](Log::Level level, std::string_view) { errors += level == Log::Level::Error; }};
};

TEST_F(Snapshot, ARebuiltFloorIsWalkableOnAGridOfItsScenesSize) {
    PrefStore::SetString(pref::kLoc, "floor_tomb");
    Scene::Load("floor_tomb");
    AwaitLoad(game, "floor_tomb");
    game.Wait(1);
    const Dung saved = Parsed(SaveNow()).dung;

    Resume("floor_tomb");
    const WorldGrid& grid = *GameManager::Instance->Get<WorldGrid>();
    // The grid is 8 cells larger than the generator's size on each axis. A grid left at another
    // scene's size would put the saved floor partly outside it.
    EXPECT_EQ(Cell(grid.passageMap.Width(), grid.passageMap.Height()),
              GenerationManager::Instance->Size() + 8);
    game.Wait(0.5f);
    // Objects standing on the floor block some cells, so up to a tenth may be impassable. A grid
    // that had missed the floor would block far more.
    const int blocked = static_cast<int>(
        std::ranges::count_if(saved.floor, [&](Cell cell) { return !grid.passageMap.Get(cell); }));
    EXPECT_LT(blocked, Count(saved.floor) / 10) << "of " << Count(saved.floor) << " floor cells";
}

TEST_F(Snapshot, KeepsOnlyWhatIsThereAndMarked) {
    const std::size_t objects = Parsed(SaveNow()).DO.size();
    // Reads the set written by the line above, so both counts describe the same moment.
    const std::size_t mobs = Parsed(Stored()).DO_mob.size();
    // Two ways to be absent: the object is switched off, or its saving component is marked
    // inactive. Neither urn may add to the count.
    Place("containers/urn", {0, 40})->SetActive(false);
    Place("containers/urn", {0, 42})->Get<SavingObject>()->active = false;
    hub->mobsGo.front()->Get<Creature>()->alive = false;
    hero->HP = 0.4f;

    const FileTexts texts = SaveNow();
    EXPECT_EQ(Parsed(texts).DO.size(), objects);
    EXPECT_EQ(Parsed(texts).DO_mob.size(), mobs - 1);
    // Health of 0.4 is stored as 1, because rounding it to 0 would bring back a dead hero.
    EXPECT_EQ(Parsed(texts).dung.hp_cur, 1);
    // The raw text is compared because field names and the form of unused slots are part of the
    // file format, which a round trip through the same code would not notice if it changed.
    EXPECT_THAT(texts[0], HasSubstr(R"("head":{"path":"","effects":[],"count":0,"quality":0})"));
    EXPECT_THAT(texts[2], HasSubstr(R"("activeAltar":true,"lvl":)"));
    EXPECT_EQ(texts[3], R"({"Items":[]})");
}

TEST_F(Snapshot, AUsedAltarStaysUsedAndAMercenaryHired) {
    const auto usedAltars = [] {
        return std::ranges::count_if(Scene::FindAll<UO_Altar>(),
                                     [](const auto& altar) { return altar->used; });
    };
    Place("test_altar", {0, 40});
    Place("test_altar", {0, 42})->Get<UO_Altar>()->DisableIUO();
    const Ref<Creature> hired =
        Scene::Create(Scene::Template("test_mercenary"), hero->Position())->Get<Creature>();
    // Keeps the mercenary wounded, so that its 5 points are not filled up to the full health.
    hired->FullHP = false;
    hired->HP = 5;
    MercenaryController::SetAsMercenary(hired);
    SaveNow();
    // Removed before the resume, so the pet found afterwards can only come from the snapshot.
    hired->object->Destroy();

    Resume();
    Wait(0.5f);
    // Exactly one: the untouched altar must come back usable, and the used one must not.
    EXPECT_EQ(usedAltars(), 1);
    EXPECT_TRUE(GameManager::LocalHero()->Get<PlayerController>()->HasPet("test_mercenary"));
}

TEST_F(Snapshot, TheRestoredFloorIsProbedAgainAfterATenthOfASecond) {
    SaveNow();
    Resume();
    // Taken after the resume, because it belongs to the hub of the newly loaded scene.
    Grid<bool>& walkable = GameManager::Instance->WG->passageMap;
    const auto probed = [&] {
        int walkableCells = 0;
        for (const Cell cell : walkable.Cells()) walkableCells += walkable.Get(cell) ? 1 : 0;
        return walkableCells;
    };
    const auto cells = probed();
    ASSERT_GT(cells, 0);
    // Every cell is closed by hand, so open cells can appear again only through a new probe.
    for (const Cell cell : walkable.Cells()) walkable.Set(cell, false);
    // The waits end at 0.07 and 0.13 seconds, on either side of the tenth. Comparing with half the
    // cells leaves room for things that moved in between.
    Wait(0.07f);
    EXPECT_LT(probed(), cells / 2);
    Wait(0.06f);
    EXPECT_GT(probed(), cells / 2);
}

TEST_F(Snapshot, AFloorComesBackInACoopRoomToo) {
    SaveNow();
    FakeRoom::Join(1);
    Resume();
    EXPECT_TRUE(DungeonSaving::HaveSave());
    EXPECT_EQ(PrefStore::GetInt(pref::kNeedLoading), 1);
}

TEST_F(Snapshot, ACoopRunStartsWithNoSnapshotOfTheRunBefore) {
    SaveNow();
    // Both sets must exist beforehand, or the checks that they are gone would prove nothing. The
    // contents do not matter, as they are never loaded here.
    ASSERT_TRUE(DungeonSaving::StaticSet().Write({"{}", "{}", "{}", "{}"}));
    PrefStore::SetInt(pref::kNeedLoading, 0);
    Scene::Load("world");
    AwaitLoad(game, "world");
    FakeRoom::Join(1);
    CoopRoom::Instance->StartGame();
    EXPECT_FALSE(DungeonSaving::HaveSave());
    EXPECT_FALSE(DungeonSaving::HaveStaticSave());
    EXPECT_EQ(PrefStore::GetInt(pref::kNeedLoading), 0);
}

TEST_F(Snapshot, AClearedFloorComesBackCleared) {
    hub->veterans = 3;
    game.Run("call Hub KillThemAll");
    game.WaitUntil([&] { return hub->floorWasCleared; }, "the floor to be cleared");
    SaveNow();
    Resume();
    game.Run("wait 1\nexpect shown HealButton\nexpect shown PortalButton\nexpect shown guide_arrow");
    EXPECT_TRUE(GameManager::Instance->floorWasCleared);
}

TEST_F(Snapshot, AGateLeadsBackToTheSameFloorWithTheHeroAsItIsNow) {
    const Ref<UO_Move_to_Location> gate = Scene::CreateEmpty("Gate")->Add<UO_Move_to_Location>();
    game.Run("give potion_healing");
    const FloorSnapshot left = Parsed(SaveNow());
    gate->targetSceneID = "test_trader";
    gate->OnUse();
    // The focus may come and go during the fade.
    game.Run("focus off\nfocus on\nwait scene test_trader\nwait 1\ngive potion_mana");
    // Changed after the floor was saved, so the way back has to combine the floor of the snapshot
    // with the health and inventory the hero has now.
    GameManager::LocalHero()->HP = 7;

    const Ref<UO_Move_to_Location> wayBack = Scene::CreateEmpty("Gate")->Add<UO_Move_to_Location>();
    wayBack->_returnToDungeon = true;
    wayBack->OnUse();
    AwaitLoad(game, "floor_crypt");
    EXPECT_TRUE(GenerationManager::Instance->WasGenerated) << "a restored floor stands as soon as a new one";
    const FloorSnapshot back = Parsed(SaveNow());
    EXPECT_EQ(back.dung.floor, left.dung.floor);
    EXPECT_EQ(back.dung.position, left.dung.position);
    EXPECT_EQ(back.DO_mob.size(), left.DO_mob.size());
    // The healing potion from before the gate and the mana potion picked up behind it.
    EXPECT_EQ(back.inv.size(), 2u);
    EXPECT_LT(back.dung.hp_cur, left.dung.hp_cur);
}

TEST_F(Snapshot, TheTradersFloorKeepsItsDropsAndDoublesNothing) {
    PrefStore::SetString(pref::kPrevLocation, "floor_crypt");
    Scene::Load("test_trader");
    game.Run("wait scene test_trader\nwait 1\ngive potion_healing 2");
    ItemOf("bow_yew", Qualities::RARE3)->CreateDrop({1, 1})->Get<ItemDrop>()->wasLoaded = true;
    const auto count = [] {
        return std::pair(Scene::FindAll<ItemDrop>().size(), Scene::FindAll<Container>().size());
    };
    const auto before = count();
    game.Run("focus off\nexpect pref loc == test_trader");
    // In this room the floor's own set stays unwritten; the snapshot goes to the static set.
    EXPECT_FALSE(DungeonSaving::HaveSave());

    // Deleted so that the previous location has to come back from the snapshot, which the script
    // then checks.
    PrefStore::DeleteKey(pref::kPrevLocation);
    Resume("test_trader");
    game.Run("wait 1\nexpect pref prevLocation == floor_crypt\nexpect pref NeedLoading == 1");
    // The room's scene brings its own containers. Restoring must not put saved ones beside them,
    // nor lose the drop.
    EXPECT_EQ(count(), before);
    EXPECT_EQ(GameManager::LocalHero()->inventory.at(0).As<SO_ItemUsable>()->count, 2);
    // Kept until the room is left, so that a game that dies here is offered it again.
    EXPECT_TRUE(DungeonSaving::HaveStaticSave());
}

TEST_F(Snapshot, TheTradersSnapshotGoesWhenTheRoomIsLeftEitherWayOrTheRunEnds) {
    const auto resumeTheRoom = [&] {
        PrefStore::SetString(pref::kPrevLocation, "floor_crypt");
        Scene::Load("test_trader");
        // Focus has to return before it can be lost again, and from the second call on it is still
        // lost from the call before.
        game.Run("wait scene test_trader\nwait 1\nfocus on\nfocus off");
        ASSERT_TRUE(DungeonSaving::HaveStaticSave());
        Resume("test_trader");
        game.Run("wait 1");
        ASSERT_TRUE(DungeonSaving::HaveStaticSave());
    };
    resumeTheRoom();
    const Ref<UO_Move_to_Location> wayBack = Scene::CreateEmpty("Gate")->Add<UO_Move_to_Location>();
    wayBack->_returnToDungeon = true;
    wayBack->OnUse();
    // Checked before the load, because the snapshot must go when the gate is used and not only
    // when the next floor has opened.
    EXPECT_FALSE(DungeonSaving::HaveStaticSave()) << "the way back";
    AwaitLoad(game, "floor_crypt");

    resumeTheRoom();
    game.Run("spawn passages/stairs 3 0");
    Scene::Find<UO_Stairs>()->OnUse();
    EXPECT_FALSE(DungeonSaving::HaveStaticSave()) << "the stairs";
    AwaitLoad(game, "floor_crypt");

    resumeTheRoom();
    GameManager::Instance->ExitPrefs();
    EXPECT_FALSE(DungeonSaving::HaveStaticSave()) << "the run's end";
}

TEST_F(Snapshot, AnyFailedFileOperationLeavesTheOldOrTheNewSetWhole) {
    const FileTexts old = SaveNow();
    game.Run("give potion_healing\nspawn containers/urn 0 40\nwait 0.5");
    const FileTexts fresh = SaveNow();
    for (const auto kind : {FileFailure::Kind::once, FileFailure::Kind::powerCut}) {
        for (int nth = 1, failed = true; failed; ++nth) {
            // Puts the old set back before each round, and before the failure is set up, so this
            // write does not count as one of its operations.
            ASSERT_TRUE(DungeonSaving::FloorSet().Write(old));
            const FileFailure failure(nth, kind);
            const bool reported = Saving().SaveFloor(true);
            failed = failure.Happened();
            // A reported success requires the new set. After a reported failure either set is
            // allowed, but it must be whole. No frame passes between these saves, so each one
            // writes the same texts as fresh.
            EXPECT_TRUE(Stored() == fresh || (!reported && Stored() == old)) << "operation " << nth;
        }
    }
}

TEST_F(Snapshot, SaveAndExitStaysInTheGameWhenNothingCouldBeWritten) {
    const FileFailure failure(1, FileFailure::Kind::powerCut);
    // The run must not be marked for resuming when there is no floor to resume, and quitting now
    // would throw it away.
    game.Run("key Escape\ncall Hub ButtonSaveAndExit\nwait 0.5\nexpect pref NeedLoading == 0");
    EXPECT_FALSE(game.HasQuit());
}

TEST_F(Snapshot, SaveAndExitAtAnyFailedOperationKeepsTheRunOrSaysSoAndGoesOn) {
    // The floor's title, shown a moment after it opens, would take the place of the message read here.
    const auto passTheTitle = [&] { game.Wait(1); };
    passTheTitle();
    for (const auto kind : {FileFailure::Kind::once, FileFailure::Kind::powerCut}) {
        for (int nth = 1, failed = true; failed; ++nth) {
            // The round before may have ended the game by saving successfully, in which case a new
            // one is needed.
            if (game.HasQuit()) {
                Start(CharacterClasses::WARRIOR, InputTypes::PC, "floor_crypt");
                passTheTitle();
            }
            // Clears the traces of the previous round and flushes that to disk, so the checks
            // below cannot pass on an older save.
            DungeonSaving::RemoveSaves();
            PrefStore::SetInt(pref::kNeedLoading, 0);
            ASSERT_TRUE(PrefStore::ManualySave());
            // A different sum each round, so money left on disk by an earlier round would not
            // match.
            hub->AddMoney(100 + nth, false);
            const int money = hub->curMoney + hub->moneyMod;
            {
                const FileFailure failure(nth, kind);
                hub->ButtonSaveAndExit();
                // Quitting flushes once more, and finds the same disk.
                game.Step();
                failed = failure.Happened();
            }
            // There are two permitted outcomes. Either the game goes on and says what failed, or
            // it has quit and the mark, the money and the floor are all on disk.
            if (!game.HasQuit()) {
                EXPECT_THAT(hub->messageText->text,
                            testing::AnyOf(Tr("saving_floorFailed"), Tr("saving_exitFailed")))
                    << "operation " << nth;
                EXPECT_EQ(hub->screenState, GameManager::ScreenStates::GAME);
                continue;
            }
            // Starts the game again, so the values below come from disk and not from the memory of
            // the one that quit.
            game.Game();
            EXPECT_EQ(PrefStore::GetInt(pref::kNeedLoading), 1) << "operation " << nth;
            EXPECT_EQ(PrefStore::GetInt(pref::kMoney), money) << "operation " << nth;
            EXPECT_TRUE(DungeonSaving::HaveSave()) << "operation " << nth;
        }
    }
}

TEST_F(Snapshot, ALostFocusMarksARunToResumeOnlyOnceItsFloorIsWritten) {
    {
        const FileFailure failure(1, FileFailure::Kind::powerCut);
        game.Run("focus off\nexpect pref NeedLoading == 0");
    }
    // The focus is already lost, so it must come back before a second loss can try the save again.
    game.Run("focus on\nfocus off\nexpect pref NeedLoading == 1");
}

TEST_F(Snapshot, SaveAndExitIsIgnoredOnceTheRunIsGivenUp) {
    // The second button is pressed 0.05 seconds into leaving, while the scene is still there to
    // take the call.
    game.Run("key Escape\ncall Hub ButtonLeave\nwait 0.05\ncall Hub ButtonSaveAndExit\nwait scene mainMenu");
    EXPECT_FALSE(DungeonSaving::HaveSave());
    EXPECT_FALSE(game.HasQuit());
}

TEST_F(Snapshot, ADamagedSetIsLoggedAndSetAsideAndANewFloorMade) {
    game.Run("give potion_healing\npref money 500");
    const FileTexts whole = SaveNow();
    const auto changed = [&](auto change) {
        // Parses the good set anew each time, so every entry of the list differs from it in one
        // respect only.
        FloorSnapshot snapshot = Parsed(whole);
        change(snapshot);
        return snapshot.ToTexts();
    };
    // Each entry breaks one rule: sizes, cells, places, amounts or the length of a list. The 501
    // monsters, 1001 objects and 101 items test the limits on how much a file may ask for, and the
    // last floor list holds one cell more than its width times height.
    std::vector<FileTexts> damaged{
        changed([](FloorSnapshot& s) {
            s.dung.floorSize = {-1, 40};
        }),
        changed([](FloorSnapshot& s) {
            // The product is 8,100,000,000 cells, more than a 32-bit int can hold, so a size check
            // that multiplies in int could be fooled.
            s.dung.floorSize = {90000, 90000};
        }),
        changed([](FloorSnapshot& s) { s.dung.floor.push_back(s.dung.floorSize); }),
        changed([](FloorSnapshot& s) { s.dung.location = static_cast<Locations>(99); }),
        changed([](FloorSnapshot& s) { s.dung.staticLocation = true; }),
        changed([](FloorSnapshot& s) { s.inv[0].count = 2'000'000'000; }),
        changed([](FloorSnapshot& s) { s.DO_mob.resize(501, s.DO_mob[0]); }),
        changed([](FloorSnapshot& s) { s.DO.resize(1001, s.DO[0]); }),
        changed([](FloorSnapshot& s) { s.inv.resize(101, s.inv[0]); }),
        changed([](FloorSnapshot& s) { s.dung.floor.resize(s.dung.floorSize.x * s.dung.floorSize.y + 1); }),
        {"{}", "{}", "{}", "{}"},
    };
    // Cuts each file in turn to half its length, as an interrupted write might, and leaves the
    // other three whole.
    for (std::size_t file = 0; file < whole.size(); ++file)
        damaged.emplace_back(whole)[file].resize(whole[file].size() / 2);
    // Refused before it is read.
    damaged.emplace_back(whole)[2].insert(whole[2].size() - 2, std::string(9 << 20, ' '));

    for (const FileTexts& texts : damaged) {
        ASSERT_TRUE(DungeonSaving::FloorSet().Write(texts));
        errors = 0;
        Resume();
        // Refusing the floor must not cost the player the rest of the profile, so the money stays.
        game.Run("wait 0.1\nexpect pref NeedLoading == 0\nexpect pref money == 500");
        // One message per refused set, whichever of its files was at fault.
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(DungeonSaving::HaveSave());
        EXPECT_TRUE(Scene::FindByTag("Stairs"));
        // The damaged text is kept unchanged under another name, where it can still be looked at.
        EXPECT_EQ(Files::Read(DataFolder::Persistent() + "/data/_data0.json.damaged"), texts[0]);
        // Otherwise the next round could find the file set aside by this one.
        std::filesystem::remove_all(DataFolder::Persistent() + "/data");
    }
}

TEST_F(Snapshot, PartOfASetIsNeitherOfferedNorRemoved) {
    SaveNow();
    const std::string first = DataFolder::Persistent() + "/data/_data1.json";
    ASSERT_TRUE(Files::Remove(DataFolder::Persistent() + "/data/_data0.json"));
    const std::string kept = Files::Read(first).value();
    EXPECT_FALSE(DungeonSaving::HaveSave());
    // Without its first file the set does not count as a save, and removing saves must leave the
    // remaining files alone. The next save then completes the set again.
    DungeonSaving::RemoveSaves();
    EXPECT_EQ(Files::Read(first), kept);
    SaveNow();
    EXPECT_TRUE(DungeonSaving::HaveSave());
}

TEST_F(Snapshot, NoMutationOfAFileCrashesTheFloor) {
    game.Run("give potion_healing\ngive sword_knight 1 2");
    const FileTexts whole = SaveNow();
    // A fixed seed gives the same changes in each run, so a crash can be repeated. With 60 rounds
    // over 4 files, each file is changed 15 times.
    std::mt19937 random(1);
    for (int round = 0; round < 60; ++round) {
        FileTexts texts = whole;
        texts[round % 4] = Mutated(texts[round % 4], random);
        ASSERT_TRUE(DungeonSaving::FloorSet().Write(texts));
        // A changed set may load or be refused. Both are accepted, and the test passes by reaching
        // its end.
        Resume();
        game.Wait(0.1f);
    }
}

TEST_F(Snapshot, AnEntryThatNamesNothingKeptIsSkippedAndABareNameIsFound) {
    FloorSnapshot snapshot = Parsed(SaveNow());
    const std::size_t objects = snapshot.DO.size();
    // Three of these paths must be skipped; the last is found by its bare name although its folder
    // does not exist. The inventory below has one entry of each kind.
    for (const char* path : {"no/such_thing", "CAMERA", "heroes/warrior", "old/folder/urn"})
        snapshot.DO.emplace_back(*hero->object, path);
    snapshot.inv = {{"no/such_item", {}, 1}, {"old/folder/potion_mana", {}, 2}};
    ASSERT_TRUE(DungeonSaving::FloorSet().Write(snapshot.ToTexts()));
    Resume();
    // Three objects and one item are dropped, but only three errors are logged, so one of the
    // skips is silent.
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(Parsed(SaveNow()).DO.size(), objects + 1);
    EXPECT_EQ(Parsed(Stored()).inv.at(0).count, 2);
}

}  // namespace
}  // namespace gm
