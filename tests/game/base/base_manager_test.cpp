/*
 * Plays the camp screen the way a player would and checks what each action leaves behind. The
 * usual path stores preferences, opens the camp with Open, then sends clicks, keys and waits
 * through game.Run, whose expect lines read panels, texts and preferences; calls through Camp()
 * reach its methods directly. Preferences outlive the scene, so Reopen shows what a second visit
 * makes of the first one's results. Coins, news and panels move over time, which makes the waits
 * between an action and its expectation part of the check. Where panels overlap, screenState tells
 * which one owns the keys.
 */
#include "camp_test.h"
#include "engine/platform/files.h"
#include "game/base/base_changelog.h"
#include "game/base/building.h"
#include "game/base/pets_db.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/loot_rules.h"
#include "game/ui/screen_panel.h"

#include "services/games/games_service.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

using Camps = CampTest;

// The first two levels cost 500 and 800, so 1400 coins go to 900 and then to 100. The pad's X is
// one more attempt to buy; the third level costs 1,100, so it must change neither the level nor
// the money.
TEST_F(Camps, ABuildingCostsItsPriceAndOpensItsNeighbour) {
    Open("pref money 1400");
    EXPECT_TRUE(FindObject("Buildings/critChance").Get<Building>()->IsLocked());
    game.Run(R"(click Buildings/fght
        expect text About " +3% damage"
        click Details/Buy
        expect pref bld_fght == 1
        expect pref money == 900
        expect pref guildLvl == 3
        expect text About "Next level:  +6% damage"
        click Details/Buy
        pad x
        expect pref bld_fght == 2
        expect pref money == 100
        wait 1
        tap Buildings/critChance
        expect text BuildingName Watchtower
        click Buildings/fght)");
    // A no-break space: the level and its word never wrap apart inside the brackets.
    EXPECT_EQ(Camp().nameText->text, Tr("bld_fght") + " (2\u00a0" + Tr("main_lvl_short") + ")");
}

// Levels are clamped when counted, not when stored: a guild at level 3 with one level of fght has
// 2 from elsewhere, so 6 here means that boat counts as 4 and map as 0, while the preference still
// reads 99. At its last level a building hides the buy button, and the pad's X must respect that
// too.
TEST_F(Camps, StoredLevelsOutOfRangeCountAsClampedAndSellNothing) {
    Open("pref bld_boat 99\npref bld_map -3\npref money 99999");
    game.Run("click Buildings/boat\nexpect hidden Details/Buy\npad x\nexpect pref money == 99999");
    game.Run("expect pref guildLvl == 6\nexpect pref bld_boat == 99");
}

TEST_F(Camps, ABuildingWhoseParentDoesNotStandIsNotSoldEvenWhenSelected) {
    Open("pref money 99999");
    const auto& buildings = Camp().buildingsDB;
    const auto locked = std::ranges::find_if(buildings, [](const Ref<Building>& b) { return b->IsLocked(); });
    ASSERT_NE(locked, buildings.end());
    // ButtBuilding takes the position in buildingsDB, hence the iterator difference. Calling it
    // directly selects the locked building without a click on the plan, so ButBuy itself has to
    // refuse; with 99999 coins the price cannot be the reason.
    Camp().ButtBuilding(static_cast<int>(locked - buildings.begin()));
    Camp().ButBuy();
    EXPECT_EQ((*locked)->lvl, 0);
    game.Run("expect pref money == 99999");
}

TEST_F(Camps, ABuildingWithoutATitleTextKeepsTheTitleBeforeAndSaysSo) {
    Open();
    std::vector<std::string> warnings;
    // The listener hears the log for as long as it lives. Created after Open, it leaves out
    // whatever the opening logged.
    const Log::Listener listener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    Camp().ButtBuilding(0);
    const std::string title = Camp().nameText->text;
    // Changing nameID leaves the building without a title text. The title then stays that of
    // building 0, while the description is still looked up under the new name, so the two lines
    // come from different buildings.
    Building& nameless = *Camp().buildingsDB[7];
    nameless.nameID = "nameless";
    Camp().ButtBuilding(7);
    EXPECT_EQ(Camp().nameText->text, title);
    EXPECT_EQ(Camp().descText->text, Tr("bld_dsc_nameless"));
    EXPECT_THAT(warnings, testing::Contains("Name 7 not found"));
}

TEST_F(Camps, EveryLevelOfEveryBuildingHasTextsThatFitInBothLanguages) {
    Open();
    // A fixed count keeps the loops below from passing over a list that is empty or cut short.
    ASSERT_EQ(Count(Camp().buildingsDB), 24);
    for (const Language language : {Language::english, Language::russian}) {
        Texts::SetLanguage(language);
        for (int index = 0; index < Count(Camp().buildingsDB); ++index) {
            Building& building = *Camp().buildingsDB[index];
            // The bound is inclusive because lvl equal to the number of levels is the finished
            // state, whose texts differ from those of a building still for sale. A building with 4
            // levels is shown five times, at 0 to 4.
            for (int level = 0; level <= std::min(Count(building.levels), 10); ++level) {
                building.lvl = level;
                Camp().ButtBuilding(index);
                // The texts have just changed, so the layout must be brought up to date before
                // their fit is measured.
                Interface::UpdateLayout();
                EXPECT_EQ(Interface::FindTextProblems(), std::vector<std::string>())
                    << building.nameID << level;
            }
        }
    }
}

TEST_F(Camps, CountersAndPricesGroupThousandsByTheLanguage) {
    // The same amount is read in both languages: 12345 takes a comma in language 0 and a space in
    // language 1. Storing bld_fght as 2 makes the next price 1100, the first of that building's
    // prices long enough to be grouped.
    for (const auto& [language, money, gems, coinsText, gemsText] :
         {std::tuple{0, 12345, 9, "12,345", "9"}, std::tuple{1, 12345, 10, "12 345", "10"}}) {
        Open(Fill("pref lang {0}\npref money {1}\npref gems {2}\npref bld_fght 2", language, money, gems));
        game.Run(Fill("expect text Coins \"{0}\"\nexpect text Gems \"{1}\"", coinsText, gemsText));
        game.Run(Fill("click Buildings/fght\nexpect text Buy/Price \"{0}\"",
                      Texts::Pick("1,100 COINS", "1 100 МОНЕТ")));
    }
}

// A first visit finds the full pool of 600 waiting. The click and the pad's Y both ask for it, yet
// it is paid once, and a second visit in the same hour adds nothing. Three hours later 3 * 50 =
// 150 are waiting, which brings the money to 750.
TEST_F(Camps, PassiveGoldAccruesAndIsPaidOnce) {
    Open();
    game.Run("click Collect\npad y\nwait 3\nexpect pref money == 600");
    Reopen();
    game.Run("pad y\nwait 1\nexpect pref money == 600\ncalendar forward 3");
    Reopen();
    game.Run("expect text Collect +150\npad y\nwait 2\nexpect pref money == 750\nexpect text Coins 750");
}

// Chosen before the gold is collected, a building offers its purchase once the gold has come in.
TEST_F(Camps, ABuildingChosenBeforeTheGoldComesInCanBeBoughtWithIt) {
    Open();
    game.Run("click Buildings/fght");
    const Ref<Button> buy = FindObject("Details/Buy").Get<Button>();
    // With no money the first level, at 500, is out of reach. The building is not selected again
    // afterwards, so the button must be refreshed by the arrival of the 600 coins.
    ASSERT_FALSE(buy->interactable);
    const Building& yard = *FindObject("Buildings/fght").Get<Building>();
    const Color before = yard.iconImage->color;
    game.Run("click Collect\nwait 3\nexpect pref money == 600");
    EXPECT_TRUE(buy->interactable);
    EXPECT_NE(yard.iconImage->color, before) << "the plan shows it affordable";
    game.Run("click Details/Buy\nexpect pref bld_fght == 1\nexpect pref money == 100");
}

TEST_F(Camps, CollectedGoldShowsOnThePlanOnceTheCoinsHaveSetOff) {
    Open("pref money 450");
    const Ref<Building> fght = FindObject("Buildings/fght").Get<Building>();
    // These are the exact tints of a building that can be bought but has no level yet. 450 coins
    // fall short of the price of 500; after the 600 collected, 1050 cover it.
    const Color tooDear(0.4f, 0.4f, 0.4f, 0.8f), affordable(0.55f, 0.55f, 0.55f, 1);
    EXPECT_EQ(fght->iconImage->color, tooDear);
    game.Run("click Collect\nwait 3\nexpect pref money == 1050");
    EXPECT_EQ(fght->iconImage->color, affordable);
}

TEST_F(Camps, FlyingCoinsDrawNothingFromTheGamesRolls) {
    Open();
    // The condition accepts any seed, since the test cares about the number of draws and not their
    // values. A single draw by the coin animation would shift the results of every later roll in
    // the game.
    const std::uint64_t seed = SeedWhere([](RandomStream&) { return true; });
    game.Run("click Collect\nwait 3\nexpect pref money == 600");
    EXPECT_TRUE(DrewExactly(seed, 0));
}

// The first collection happens at 12:00. With the clock set back to 07:00, Y pays nothing but must
// still store hour 7: counted from there, 10:00 gives 3 hours and 150 coins, whereas counted from
// 12:00 it would give none.
TEST_F(Camps, CollectingWithNothingWaitingSetsTheGoldClock) {
    Open();
    game.Run("click Collect\nwait 3\nexpect pref money == 600\ncalendar 2025-03-03 07:00");
    // The clock went back: nothing waits until Y starts the count again from now.
    Reopen();
    game.Run("expect text Collect \"\"\npad y\nwait 1\nexpect pref hour == 7\ncalendar 2025-03-03 10:00");
    Reopen();
    game.Run("expect text Collect +150");
}

// Going through Reopen without collecting leaves the money at 0, so departure alone pays nothing.
// Once Collect is clicked the coins arrive gradually, with less than 600 after half a second;
// ButtonNext pays the rest at once, and the further two seconds show that coins still in flight
// are not counted again.
TEST_F(Camps, LeavingPaysAStartedCollectionInFullAndNoOther) {
    Open();
    Reopen();
    game.Run("expect pref money == 0\nclick Collect\nwait 0.5\nexpect pref money < 600");
    game.Run("click ButtonNext\nexpect pref money == 600\nwait 2\nexpect pref money == 600");
}

TEST_F(Camps, QuittingPaysAStartedCollection) {
    Open();
    game.Run("click Collect");
    // OnQuit has to settle the whole sum before it returns, because no later frame can be relied
    // on. The wait afterwards checks that the animation does not pay a second time.
    Camp().OnQuit();
    game.Run("expect pref money == 600\nwait 3\nexpect pref money == 600");
}

TEST_F(Camps, AMoneyAchievementIsMarkedOnlyWhenAcceptedAndThenListed) {
    Open("pref money 30000");
    game.Run("click Achievements\nexpect text Records (0/\nkey Escape\nexpect hidden ExitWindow");
    {
        // The first file operation fails while this object lives, so the achievement is not
        // accepted and must stay unset. Marking it anyway would stop the second UpdateMoneyText,
        // after the block, from trying again.
        const FileFailure failure(1);
        Camp().UpdateMoneyText();
        game.Run("wait 0.2\nexpect unset achievement_pocket_money");
    }
    Camp().UpdateMoneyText();
    GamesService::ReportScore("maxDeep", 17);
    game.Run(R"(wait 0.2
        expect pref achievement_pocket_money == 1
        expect unset achievement_banker
        click Achievements
        expect text Records (1/
        click Records/Close
        click Leaderboards
        expect text Records 17
        expect texts fit)");
}

TEST_F(Camps, WithNoServerAndNoAddressesNothingWarnsWaitsOrInvites) {
    // Listening starts before Open, so messages from the opening itself count, and errors are
    // gathered along with warnings. The stored preferences turn the cloud on and set progress far
    // enough that invitations could come up.
    std::vector<std::string> warnings;
    const Log::Listener listener([&](Log::Level level, std::string_view line) {
        if (level != Log::Level::Info) warnings.emplace_back(line);
    });
    Open(
        "pref bld_fght 12\npref maxRaids 20\npref radiantQuest_DAY 62\npref set_CloudSync 1\npref "
        "set_autosaveCloud 1");
    game.Run(
        "expect hidden CommunityButton\nexpect hidden RateButton\nclick Collect\nclick ButtonNext\nwait 0.2");
    EXPECT_EQ(Scene::Name(), "characters");
    EXPECT_EQ(warnings, std::vector<std::string>());
}

TEST_F(Camps, TheCommunityPaysItsGemsOnceEvenAfterARefusal) {
    Open();
    // Without an address the community button stays hidden, so the test supplies one.
    Camp().communityPages = {"https://example.org/"};
    Camp().Comunity();
    game.Run("wait 0.3\nclick Invite/No\nexpect pref invite == 1\nexpect pref gems == 0");
    // The refusal left invite at 1 and paid nothing. In the first round E accepts, which sets
    // invite to -1 and pays 25 gems; the second round repeats the same steps and must still find
    // 25.
    for (int visit = 0; visit < 2; ++visit) {
        Camp().Comunity();
        game.Run(
            "expect hidden Dialogs/Community\nwait 0.3\nexpect shown Dialogs/Community\nkey E\nexpect hidden "
            "Dialogs/Community\nexpect pref invite == -1\nexpect pref gems == 25");
    }
}

TEST_F(Camps, TheNewsComeOnceAndInThreeColumns) {
    // The length is in characters, not bytes: each of these letters takes two bytes in UTF-8, so
    // cutting by bytes would split one. The seventh character does not fill a group of three and
    // is left out.
    EXPECT_EQ(BaseChangelog::Split("лагерь!", 3), (std::vector<std::string>{"лаг", "ерь"}));
    EXPECT_EQ(BaseChangelog::Columns("News*First*Second"),
              (std::array<std::string, 3>{"News", " -First", " -Second"}));
    // Closing the news stores 1 under the key 1.0, and that mark keeps them hidden on the next
    // visit.
    game.Run("pref maxRaids 5\nstart base\nwait 1.5\nexpect shown Changelog\npad b\nexpect pref 1.0 == 1");
    Reopen();
    game.Run("expect hidden Changelog");
}

TEST_F(Camps, UnseenNewsOpenOverADueBoardAndBClosesOneAfterTheOther) {
    game.Run("pref bld_base 1\npref bld_war 1\npref maxRaids 12\nstart base\nwait 1.5");
    // The daily window is closed first, so that only the news and the board compete for the keys.
    Camp().DailyClose();
    game.Run("expect shown Changelog\nexpect shown QuestBoard");
    EXPECT_EQ(Camp().screenState, BaseManager::ScreenStates::changelog);
    game.Run("pad b\nwait 0.6\nexpect hidden Changelog\nexpect shown QuestBoard\nexpect pref 1.0 == 1");
    EXPECT_EQ(Camp().screenState, BaseManager::ScreenStates::quests);
    game.Run("pad b\nwait 0.3\nexpect hidden QuestBoard");
    EXPECT_EQ(Camp().screenState, BaseManager::ScreenStates::_default);

    // Closing the board under the news by touch leaves the news their keys.
    Reopen();
    game.Run("pref radiantQuest_DAY 0\nexpect hidden Changelog");
    Camp().ShowDailyQuests(true);
    Camp().BC->ShowChangelog();
    Camp().ShowDailyQuests(false);
    game.Run("wait 0.3\nexpect shown Changelog");
    EXPECT_EQ(Camp().screenState, BaseManager::ScreenStates::changelog);
    game.Run("pad b\nwait 0.6\nexpect hidden Changelog");
}

TEST_F(Camps, InvitationsOverADueBoardKeepTheKeysAndCloseOneAtATime) {
    using enum BaseManager::ScreenStates;
    Open("pref maxRaids 20\npref radiantQuest_DAY 62");
    Camp().communityPages = {"https://example.org/"};
    Camp().storePage = "https://example.org/";
    // The opening's order: the invitations, then the board, drawn under them.
    Camp().ShowInvite(true);
    Camp().ShowRateInvite(true);
    Camp().ShowDailyQuests(true);
    game.Run("wait 0.3\nexpect shown InviteRate\nexpect shown Invite\nexpect shown QuestBoard");
    // The board was shown last, yet the state stays with the panel drawn on top. Each closing then
    // hands the keys to the next one down: invRate, invCommunity, quests and finally _default.
    EXPECT_EQ(Camp().screenState, invRate);
    game.Run("pad b\nwait 0.3\nexpect hidden InviteRate\nexpect shown Invite\nexpect shown QuestBoard");
    EXPECT_EQ(Camp().screenState, invCommunity);
    game.Run(
        "click Invite/No\nwait 0.3\nexpect hidden Invite\nexpect shown QuestBoard\nexpect pref invite == 1");
    EXPECT_EQ(Camp().screenState, quests);
    // Closing the rating panel with B is no answer, so rate stays unset, whereas the click on No
    // did store invite.
    game.Run("pad b\nwait 0.3\nexpect hidden QuestBoard\nexpect unset rate");
    EXPECT_EQ(Camp().screenState, _default);
}

TEST_F(Camps, ThePadsBCancelsTheExitQuestionWithAClick) {
    Open();
    game.Run("key Escape\nwait 0.2\nexpect shown ExitWindow\npad b\nwait 0.2\nexpect hidden ExitWindow");
    game.Run("expect sound ui/click");
    EXPECT_EQ(Camp().screenState, BaseManager::ScreenStates::_default);
}

TEST_F(Camps, ErasingAllLeavesAnEmptyProfileWithTheAutosavesOff) {
    Open();
    // Collect is clicked just before the erasure, so money at 0 also shows that coins on their way
    // were not paid into the emptied profile.
    game.Run(R"(click Collect
        click SettingsButton
        click AccountTab
        click ResetAll
        wait 0.2
        click ResetWarning/Yes
        wait scene mainMenu
        expect unset bld_base
        expect pref money == 0)");
    // The fallback of 1 makes a missing key fail; a stored 0 is what passes.
    EXPECT_EQ(PrefStore::GetInt("set_autosaveLocal", 1), 0);
}

// Compares the number after the last plus sign in each upgrade text with what the hero really
// gains. Relative gains are percentages of the bare hero's value, so 112 against 100 is +12; the
// others are plain differences.
TEST_F(Camps, AnUpgradeGivesTheHeroTheNumberItsTextPromises) {
    struct Gain {
        const char* building;
        float (*stat)(const Character&);
        bool relative;
    };
    const Gain gains[] = {{"fght", [](const Character& hero) { return hero.attackDamage; }, true},
                          {"hsptl", [](const Character& hero) { return hero.hpMax; }, true},
                          {"crit", [](const Character& hero) { return hero.stMax; }, true},
                          {"defence", [](const Character& hero) { return hero.armorMod; }, false},
                          {"critChance", [](const Character& hero) { return hero.criticalChance; }, false}};
    Open();
    // The text is read at level 3, where it announces the next level, and level 4 is then saved.
    // The hero created later must therefore have exactly the bonus announced.
    const auto promise = [](const std::string& name) {
        Building& building = *FindObject("Buildings/" + name).Get<Building>();
        building.lvl = 3;
        std::string text = building.UpgradeText();
        building.lvl = 4;
        building.SaveBuildingPrefs();
        return text;
    };
    std::vector<std::string> texts;
    for (const Gain& gain : gains) texts.push_back(promise(gain.building));
    const std::string market = promise("shop");
    // One percent of 1000 is 10, so a text ending in +15% would mean a result of 1150.
    EXPECT_EQ(WithShopPremium(1000), 1000 + 10 * std::stoi(market.substr(market.rfind('+') + 1))) << market;

    game.Run("start test_floor\nwait 0.2");
    const Character& hero = *GameManager::LocalHero();
    // The template carries no building bonuses and serves as the baseline.
    const Character& bare = *Scene::Template("heroes/warrior")->Get<Character>();
    for (int i = 0; i < Count(texts); ++i) {
        const auto& [name, stat, relative] = gains[i];
        const float promised = std::stof(texts[i].substr(texts[i].rfind('+') + 1));
        const float gained = relative ? 100 * (stat(hero) / stat(bare) - 1) : stat(hero) - stat(bare);
        EXPECT_NEAR(gained, promised, 0.01f) << name << ": " << texts[i];
    }
}

// The preferences must be stored before the floor starts, since the hero gets his bonuses on the
// way in. A streak of 3 gives 50 to xpMod, and four levels of critChance add 2 to the template's
// chance.
TEST_F(Camps, TheStreakAndTheWatchtowerReachTheHero) {
    game.Run("pref dailyXP 3\npref bld_critChance 4\nstart test_floor\nwait 0.2");
    EXPECT_EQ(GameManager::LocalHero()->xpMod, 50);
    EXPECT_EQ(GameManager::LocalHero()->criticalChance,
              Scene::Template("heroes/warrior")->Get<Character>()->criticalChance + 2);
}

TEST_F(Camps, EveryBuildingCanBeReachedWhicheverHallTheGuildBeganWith) {
    Open();
    for (const std::string first : {"war", "arch", "wzrd"}) {
        for (const Ref<Building>& building : Camp().buildingsDB)
            building->lvl = building->nameID == "base" || building->nameID == first;
        // Every pass builds whatever is unlocked at that moment. A pass that opens nothing new
        // would change nothing afterwards either, so as many passes as there are buildings are
        // enough. With each at level 1, the guild level equals their count.
        for (int round = 0; round < Count(Camp().buildingsDB); ++round) {
            for (const Ref<Building>& building : Camp().buildingsDB) building->lvl = !building->IsLocked();
        }
        EXPECT_EQ(Camp().GuildLevel(), Count(Camp().buildingsDB)) << first;
    }
}

// 99 is clamped to the last level on loading, so the test follows the level tables. Each level of
// animals is worth ten pet levels, and a longer or shorter table would miss kMaxLevel.
TEST_F(Camps, TheLastLevelsOfKennelsAndAcademyLeadExactlyToTheLimits) {
    Open("pref bld_animals 99\npref bld_attributes 99");
    EXPECT_EQ(10 * FindObject("Buildings/animals").Get<Building>()->lvl, PetsDB::kMaxLevel);
    // The cap is worked out from stored progress, so the clamped level is saved over the 99 first.
    FindObject("Buildings/attributes").Get<Building>()->SaveBuildingPrefs();
    EXPECT_EQ(HeroProgress::AttributeCap(), HeroProgress::kMaxAttributeLevel);
}

// Escape puts the question off without storing anything, which is why a second SupportMessage can
// ask again. Yes stores -1.
TEST_F(Camps, TheRatingIsAskedForUntilItIsAnswered) {
    Open();
    Camp().storePage = "https://example.org/";
    Camp().SupportMessage();
    game.Run("wait 0.3\nexpect texts fit\nkey Escape\nexpect hidden InviteRate\nexpect unset rate");
    Camp().SupportMessage();
    game.Run("wait 0.3\nclick InviteRate/Yes\nexpect hidden InviteRate\nexpect pref rate == -1");
}

TEST_F(Camps, APanelThatTheCampDoesNotKnowTakesTheFocusAndClosesByBackEscapeOrWithAllOthers) {
    Open();
    // This panel has no entry in ScreenStates, so screenState stays at _default while it is open,
    // and closing it cannot depend on the camp's own states.
    const Ref<SceneObject> errand =
        Scene::CreateUnder(Scene::Template("camp_errand"), Scene::FindByName("Dialogs"));
    const auto open = [&] {
        errand->SetActive(true);
        game.Run("wait 0.3\nexpect shown camp_errand\nexpect focus camp_errand/Done");
    };
    // Either key must be used up by the panel. If it also reached the camp, Escape would open the
    // exit question behind it.
    for (const char* back : {"pad b", "key Escape"}) {
        open();
        game.Run(std::string(back) + "\nwait 0.3\nexpect hidden camp_errand\nexpect hidden ExitWindow");
        EXPECT_EQ(Camp().screenState, BaseManager::ScreenStates::_default) << back;
    }
    open();
    game.Run("pad a\nwait 0.3\nexpect hidden camp_errand");
    open();
    // Asking for the default state closes the unknown panel as well and returns the focus to the
    // plan.
    Camp().UpdateDefGamepad(BaseManager::ScreenStates::_default);
    game.Run("wait 0.3\nexpect hidden camp_errand\nexpect focus Buildings/base");
}

// ScreenStack names its top panel with a string, which must equal the enumerator's name; renaming
// one without the other breaks the match. Each panel is closed before the next opens, and an empty
// string means that none is left.
TEST_F(Camps, TheScreenStackReportsTheStateOfEachPanelThatTheCampNames) {
    using enum BaseManager::ScreenStates;
    Open("pref maxRaids 20");
    const std::pair<BaseManager::ScreenStates, std::function<void()>> panels[] = {
        {exit, [] { Camp().ButtonShowExitWarning(); }}, {settings, [] { Camp().ShowSettings(true); }},
        {quests, [] { Camp().ShowDailyQuests(true); }}, {changelog, [] { Camp().BC->ShowChangelog(); }},
        {invRate, [] { Camp().ShowRateInvite(true); }}, {invCommunity, [] { Camp().ShowInvite(true); }},
    };
    for (const auto& [state, show] : panels) {
        show();
        game.Run("wait 0.3");
        EXPECT_EQ(Camp().screenState, state);
        EXPECT_EQ(ScreenStack::TopState(), EnumName(state));
        Camp().UpdateDefGamepad(_default, true);
        game.Run("wait 0.6");
        EXPECT_EQ(ScreenStack::TopState(), "") << EnumName(state);
    }
}

}  // namespace
}  // namespace gm
