/*
 * Ends dungeon runs by death, by leaving or by restart, then checks the death screen's texts and
 * the stored preferences. A test writes its preferences before Start(), since the new run begins
 * from them, and then sets gains directly on the hero, the player and the hub. Die() brings the
 * hero down, and the script lines given to game.Run wait, press and check against the same live
 * scene. Closing a run is what banks its gains, so several tests close it twice or near the
 * integer limit.
 */
#include <limits>

#include "engine/gui/gui.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "playtest/virtual_devices.h"
#include "services/games/games_service.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using testing::ElementsAre;

// The items share one name, but tests put them straight into the inventory list, where two of them
// stay two entries.
template <class Item>
Asset<Item> ItemWorth(int price) {
    auto item = Asset<Item>::Make();
    item->Name = "test_item";
    item->PriceNormal = price;
    return item;
}

class RunEnd : public FloorTest {
protected:
    /// No single blow kills a healthy hero.
    void Die() {
        // Immortal is cleared before each blow, so protection left by one blow cannot absorb the
        // next. The limit of ten ends the loop even if the hero still stands.
        for (int blow = 0; blow < 10 && hero->alive; ++blow) {
            hero->Immortal = false;
            hero->SetDamage({.dmg = 9999, .ignoreDefence = true});
        }
    }
    // The result lines count up over time, so reading them before ToCamp is ready could catch a
    // number halfway.
    void DieAndWaitForButtons() {
        Die();
        game.Run("wait ready ToCamp 20");
    }
    std::vector<std::string> Results() const {
        std::vector<std::string> lines;
        // Empty texts are skipped, so a gain of zero has no entry and the tests can compare the
        // exact list of visible lines.
        for (const Ref<Text>& line : hub->deathResults) {
            if (!line->text.empty()) lines.push_back(line->text);
        }
        return lines;
    }
};

TEST_F(RunEnd, TheResultsCountTheGainsAndLeavingSellsTheBagOnce) {
    game.Run("pref bld_base 1\npref money 100\npref realDeep 3\npref Endless 1");
    Start();
    GamesService::SignIn();
    const auto potions = ItemWorth<SO_ItemUsable>(20);
    potions->count = 3;
    const auto charm = ItemWorth<SO_ItemUsable>(999);
    // A passive item: its 999 alone would exceed the 300 coins expected for the whole bag.
    charm->passive = true;
    hero->inventory = {ItemWorth<SO_ItemTrash>(200), ItemWorth<SO_ItemBody>(204), potions, charm};
    hero->lvl += 2;
    hero->killedMobs = 7;
    player->clearedFloors = 9;
    player->score = 5000;
    hub->mobsCount = 1;
    hub->AddMoney(1234, false);
    hub->AddCrystall(3);

    DieAndWaitForButtons();
    EXPECT_THAT(Results(), ElementsAre("+2 skill points", "+1,234 coins", "+300 coins for the bag", "+3 gems",
                                       "Floors cleared: 3/4", "Creatures slain: 7"));
    EXPECT_EQ(hub->deathResultsScore->text, "Score: 500  - Your new record!");
    game.Run("expect text DeathScreen/Title WARRIOR HAS FALLEN\nexpect texts fit");
    game.Run("click ToCamp");

    // During the fade.
    hub->ButtonLeave();
    // The click, the direct call and the quit all try to close the same run; the sums below hold
    // only if the gains are banked once.
    hub->OnQuit();
    EXPECT_EQ(PrefStore::GetInt(pref::kMoney), 100 + 1234 + 300);
    EXPECT_EQ(PrefStore::GetInt(pref::kMaxRaids), 1);
    EXPECT_EQ(PrefStore::GetInt(pref::kMaxDeep), 4);
    // Counts earnings only: 1234 + 300 = 1534, without the 100 coins held at the start, while the
    // purse above reaches 1634.
    EXPECT_EQ(PrefStore::GetInt("MoneyFullTime"), 1534);
    EXPECT_EQ(PrefStore::GetInt("cryptEndless"), 9);
    game.Run("wait scene mainMenu\nwait scene base");
    EXPECT_THAT(GamesService::Scores("endless_crypt"), ElementsAre(500));
    EXPECT_FALSE(Scene::FindByTag("Player"));
}

TEST_F(RunEnd, TheRussianDeathScreenNamesAnUnknownKillerATrap) {
    game.Run("pref lang 1\npref Endless 1");
    Start();
    hero->killedMobs = 3;
    player->score = 5000;
    Die();
    // Set after the blows, so that they cannot overwrite it, and before the wait, so that the
    // screen looks up a key with no name.
    hero->DamageSource = "no_such_key";
    game.Run("wait ready ToCamp 20\nexpect text DeathScreen/Title ВОИН ПОГИБ");
    EXPECT_EQ(hub->killerName->text, "Убийца: Ловушка");
    EXPECT_THAT(Results(), ElementsAre("Убито существ: 3"));
    EXPECT_EQ(hub->deathResultsScore->text, "Счет: 500  - Ваш новый рекорд!");
}

TEST_F(RunEnd, SellingTheBagStopsAtTheLargestSumInsteadOfLosingTheMoney) {
    constexpr int kMost = std::numeric_limits<int>::max();
    game.Run(Fill("pref money {0}", kMost - 100));
    Start();
    // The purse has room for 100 more coins and the bag brings 300: the sum must stop at
    // 2,147,483,647, not wrap to a negative number.
    hero->inventory = {ItemWorth<SO_ItemTrash>(300)};
    hub->ButtonLeave();
    EXPECT_EQ(PrefStore::GetInt(pref::kMoney), kMost);
}

TEST_F(RunEnd, ARunEndingNearTheLargestSumShowsAndKeepsTheLargestSum) {
    constexpr int kMost = std::numeric_limits<int>::max();
    game.Run(Fill("pref money {0}\npref MoneyFullTime {0}\npref gems {0}", kMost - 100));
    Start();
    // The two prices overflow when added, so the bag's total is capped by itself. The coins line
    // shows the 100 that still fitted the purse, yet the bag line shows its full capped total.
    hero->inventory = {ItemWorth<SO_ItemTrash>(kMost), ItemWorth<SO_ItemTrash>(kMost)};
    hub->AddMoney(kMost, false);
    hub->AddMoney(kMost, false);
    hub->AddCrystall(kMost);
    hub->AddCrystall(kMost);

    DieAndWaitForButtons();
    EXPECT_THAT(Results(), ElementsAre("+100 coins", "+2,147,483,647 coins for the bag", "+100 gems"));
    hub->ButtonLeave();
    EXPECT_EQ(PrefStore::GetInt(pref::kMoney), kMost);
    EXPECT_EQ(PrefStore::GetInt("MoneyFullTime"), kMost);
    EXPECT_EQ(PrefStore::GetInt(pref::kGems), kMost);
}

TEST_F(RunEnd, APressSkipsOneCountOnly) {
    Start();
    hero->lvl += 5000;
    hero->killedMobs = 5000;
    Die();
    // The first press lands while the 5000 points are counting and finishes that line. One second
    // later the second line has begun but is short of 5000, so the press did not carry over.
    game.Run("wait 5\npad a\nwait 1");
    ASSERT_THAT(Results(), ElementsAre("+5000 skill points", testing::StartsWith("Creatures")));
    EXPECT_NE(Results()[1], "Creatures slain: 5000");
}

TEST_F(RunEnd, ARestartKeepsTheRecordDepthAndLeadsToTheWorldMap) {
    game.Run("pref realDeep 6\npref curDeep 2\npref maxDeep 3");
    Start();
    DieAndWaitForButtons();
    // With no gains and no kills there are no lines at all. The record then becomes 6 + 1 = 7,
    // taken from realDeep and not from curDeep.
    EXPECT_THAT(Results(), testing::IsEmpty());
    game.Run("pad y\nexpect pref maxDeep == 7\nexpect pref curDeep == 1\nexpect pref reloadDung == 1");
    game.Run("wait scene world");
}

TEST_F(RunEnd, TheDeathShakesThePadOnlyWithVibrationOn) {
    game.Run("pref vibration 0");
    Start();
    game.Run("stick right 1 0 0.1");
    const int before = VirtualDevices::RumbleCount();
    Die();
    game.Run("wait 0.5");
    EXPECT_EQ(VirtualDevices::RumbleCount(), before);

    hub->Ressurect();
    hub->settings->main_vibration->SetOn(true);
    // The stick moves before each end of the run, so the vibration setting is what differs between
    // the halves.
    game.Run("wait 3\nstick right 1 0 0.1");
    hub->ReloadDungeon();
    EXPECT_EQ(VirtualDevices::RumbleCount(), before + 1);
}

TEST_F(RunEnd, TheDeathScreenRevivesTheHeroOnceAFloorAndItsOtherButtonsStayInPlace) {
    Start();
    DieAndWaitForButtons();
    // Kept to compare with the second death, when Resurrect is hidden and the remaining buttons
    // must not shift into its place.
    const Vec2 toCamp = PointOf("ToCamp");
    game.Run("pad dpleft\npad dpleft\nexpect focus Resurrect\npad a\nwait 0.1\nexpect hidden DeathScreen");
    EXPECT_TRUE(hero->alive);
    EXPECT_EQ(hero->HP, hero->HP_max());
    const Vec2 grave = hero->Position();
    game.Run("wait 1\nstick left 1 0 0.5");
    EXPECT_GT(hero->Position().x, grave.x + 0.5f);

    Die();
    // The title comes before the buttons, so at this moment it is shown while ToCamp is still
    // hidden.
    game.Run("wait 3.5\nexpect shown DeathScreen/Title\nexpect hidden ToCamp");
    game.Run("wait ready ToCamp\nexpect hidden Resurrect");
    EXPECT_EQ(PointOf("ToCamp"), toCamp);
}

TEST_F(RunEnd, OneResurrectionItemIsSpentAndItsBurstHurtsWhatIsNear) {
    Start();
    for (int i = 0; i < 2; ++i) {
        const auto feather = ItemWorth<SO_ItemUsable>(1);
        feather->effect = Buff::Of(BuffTypes::Ressurection, 0, 0);
        hero->inventory.push_back(feather);
    }
    // The dummies stand on opposite sides at 1 and 2.2 units; the burst must take more than 40 of
    // the near one's 500 and nothing from the far one.
    const Ref<Mob> near = PlaceDummy({1, 0}, 500);
    const Ref<Mob> far = PlaceDummy({-2.2f, 0}, 500);
    Die();
    // The frames at which the game's speed changes: a fifth for 1.5 s of real time, then half for 0.3 s.
    std::vector<std::pair<int, float>> speeds{{0, Time::Scale()}};
    // At 60 steps a second, 1.5 s is 90 frames and another 0.3 s is 18, so the changes fall at 90
    // and 108, give or take one. The starting speed was read after Die(), when the slowdown
    // already applied.
    for (int frame = 1; frame <= 120; ++frame) {
        game.Step();
        if (Time::Scale() != speeds.back().second) speeds.emplace_back(frame, Time::Scale());
    }
    EXPECT_THAT(speeds, ElementsAre(testing::Pair(0, 0.2f),
                                    testing::Pair(testing::AllOf(testing::Ge(89), testing::Le(91)), 0.5f),
                                    testing::Pair(testing::AllOf(testing::Ge(107), testing::Le(109)), 1)));
    EXPECT_EQ(Count(hero->inventory), 1);
    EXPECT_TRUE(hero->alive);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_LT(near->HP, 460);
    EXPECT_EQ(far->HP, 500);
    game.Run("expect hidden DeathScreen");
}

TEST_F(RunEnd, TwoPressesOfLeaveInOneFrameCloseTheRunOnce) {
    game.Run("pref bld_base 1");
    Start();
    hub->ButtonLeave();
    // No frame passes between the calls, so the second cannot rely on a scene change to stop it.
    hub->ButtonLeave();
    EXPECT_EQ(PrefStore::GetInt(pref::kMaxRaids), 1);
    game.Run("wait scene base");
}

// Pressed as the hero falls, the pause and bag keys open nothing that could close the run unseen.
TEST_F(RunEnd, TheDeathScreenAndItsResultsStayThroughThePauseAndBagKeys) {
    game.Run("pref bld_base 1");
    Start(CharacterClasses::WARRIOR, InputTypes::PC);
    hero->killedMobs = 3;
    Die();
    game.Run("key Escape\nwait 0.1\nexpect hidden Pause\nclick PauseButton\nwait 0.1\nexpect hidden Pause");
    // Tab is tried at three moments, since the screen builds up gradually and each stage must
    // refuse the bag.
    game.Run("key Tab\nwait 2\nkey Tab\nexpect hidden Inventory\nwait 1\nkey Tab");
    game.Run("wait ready ToCamp 20\nwait 5\nexpect scene test_floor\nexpect shown DeathScreen");
    EXPECT_THAT(Results(), ElementsAre(testing::HasSubstr("3")));
    EXPECT_EQ(hub->screenState, GameManager::ScreenStates::DEATHSCREEN);
    EXPECT_EQ(PrefStore::GetInt("maxRaids"), 0);
}

// The pad's A presses the button on its way down; its way up must not answer the question that press asked.
TEST_F(RunEnd, APadPressThatAsksToLeaveDoesNotAlsoAnswer) {
    game.Run("pref bld_base 1");
    Start();
    // A is held for 0.4 and the wait of 0.5 outlasts it, so the release has happened by the
    // checks. The warning still being shown rules out a "no", and maxRaids at 0 rules out a "yes".
    game.Run(R"(pad start
        wait 0.3
        pad dpdown
        pad dpdown
        pad dpdown
        expect focus Pause/Menu/Leave
        pad a 0.4
        wait 0.5
        expect shown PauseQuestions/LeaveWarning
        expect pref maxRaids == 0)");
}

// Leaving has destroyed the hero and the camera, so no detour floor could be played.
TEST_F(RunEnd, ACustomMapIsLeftWithoutADetour) {
    Start();
    hub->location = Locations::CUSTOM_MAP;
    // Fixes the trader roll, so the outcome does not depend on chance.
    game.Run("roll trader 0");
    hub->ButtonLeave();
    game.Run("expect pref loc == EDITOR_Scene\nexpect unset prevLocation\nwait scene EDITOR_Scene");
}

}  // namespace
}  // namespace gm
