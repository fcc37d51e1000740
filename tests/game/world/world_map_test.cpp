/*
 * Opens the world map with a chosen state of progress and works it by pointer, wheel, pad and
 * keys, through lines of play script. Progress lives in prefs, so they are written before the
 * scene starts, by kAllOpen or by the test's own lines; Open() then starts the map and finds its
 * manager. What the player sees is checked by the script's expect lines, and what a choice leaves
 * behind is read from prefs such as CurLocation and curDeep, or from the scene that follows.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/gui/gui.h"
#include "game/base/quest_manager.h"
#include "game/world/world_manager.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

// It begins and ends with a line break, so it can be joined to other script lines. The 24 is the
// record of endless floors: floor 10 can be chosen with it, while floor 25 stays greyed.
constexpr char kAllOpen[] = R"(
    pref catacombs 1
    pref catacombsEndless 24
    pref cryptEndless 1
    pref catacombsBoss 1
    pref prison 1
    pref prisonEndless 1
    pref prisonBoss 1
    pref tombEndless 1
    pref waterDung 1
    pref waterDungEndless 1
    pref waterDungBoss 1
    pref ruins 1
    pref ruinsEndless 1
    pref altarOfLight 1
)";

class WorldMap : public testing::Test {
protected:
    // The prefs must be in place before this call, and map is empty until it returns. The second
    // of waiting lets the scene settle before anything is read.
    void Open() {
        game.Run("start world\nwait 1");
        map = Scene::Find<WorldManager>();
    }

    Playtest game;
    Ref<WorldManager> map;
};

TEST_F(WorldMap, ANameThatTheEdgeWouldCutFadesAndReturnsInView) {
    // At 4:3 the map opens on the catacombs with the sunken chapel's name across the top edge.
    game.Run(std::string("size 1024 768\npref input 3\npref helloWorld 1\n") + kAllOpen);
    Open();
    // Looked up anew at each call, so the same helper serves before and after the scrolling.
    const auto alpha = [](const char* place) {
        return FindObject(std::string("Places/") + place + "/Name").Get<Opacity>()->alpha;
    };
    EXPECT_EQ(alpha("WaterDungBoss"), 0);
    EXPECT_EQ(alpha("Catacombs"), 1);
    // The wheel moves the map until the two names change parts: the one that was cut comes into
    // view, and the catacombs' own meets the edge.
    game.Run("wait 1\nmove 100,420\nwheel 30\nwait 0.5");
    EXPECT_EQ(alpha("WaterDungBoss"), 1);
    EXPECT_EQ(alpha("Catacombs"), 0);
}

TEST_F(WorldMap, ShowsOnlyOpenPlacesWithTheirNumbers) {
    game.Run(
        "pref catacombs 1\npref catacombsEndless 7\npref catacombsBoss 1\npref SlimeBoss 3\npref money "
        "12345");
    Open();
    // Three prefs open three places, hence "3 of 13". The endless badge shows its stored 7 as it
    // is, but the boss's stored 3 appears as 2 on the badge and as II in the title, one less.
    // Escape leaves for the characters and keeps the place that was selected.
    game.Run(R"(
        expect hidden Land/Places/Prison
        expect text Header/Counter "3 of 13"
        expect text Header/Coins "12,345"
        expect text EndlessCatacombs/Badge 7
        expect text CatacombsBoss/Badge 2
        expect hidden Places/Catacombs/Badge
        click Places/CatacombsBoss
        expect text LocationPage/Title " II"
        expect hidden ButtonRating
        key Escape
        wait scene characters
        expect pref CurLocation == 3
    )");
}

TEST_F(WorldMap, ThePadReachesEveryPlaceAndItsTextsFit) {
    game.Run(kAllOpen);
    for (const char* language : {"pref lang 0", "pref lang 1"}) {
        game.Run(language);
        // Back to the first place for each language, so that the second walk starts where the
        // first did.
        game.Run("pref input 2\npref CurLocation 0");
        Open();
        std::set<int> seen;
        // One step up for each place in the list. The set drops repeats, so it reaches the full
        // size only if no step lands on a place already seen.
        for (int step = 0; step < Count(map->locationsList); ++step) {
            seen.insert(map->locationIndex);
            EXPECT_TRUE(Scene::Exists(map->Selected().SceneName())) << map->Selected().SceneName();
            game.Run("expect texts fit\npad dpup\nwait 0.2");
        }
        EXPECT_EQ(seen.size(), map->locationsList.size());
    }
}

TEST_F(WorldMap, ThePadGoesFromAPlaceToTheStartButton) {
    game.Run("pref input 2\npref catacombs 1\npref prison 1\npref curDeep 1");
    Open();
    // B follows A at once and must not undo it: the choice of prison is stored as 4, and the scene
    // must not fall back to the characters.
    game.Run(
        "pad dpup\npad dpright\nexpect focus ButtonNext\npad a\npad b\nwait 1\nexpect pref CurLocation == 4");
    EXPECT_NE(Scene::Name(), "characters");
}

TEST_F(WorldMap, AnEndlessRunBeginsAtAReachedFloorAndRestartsThere) {
    game.Run(kAllOpen);
    Open();
    // The tip has two pages and comes only on the first visit, which is why the second opening of
    // the tab expects none. The last part restarts a run that began at floor 10 and got to 14: it
    // must resume at 10, where it began, and still be endless.
    game.Run(R"(
        click Places/EndlessCatacombs
        click EndlessTab
        wait 0.4
        expect text Tip "no master"
        click Tip/Yes
        wait 0.4
        expect text Tip "your record"
        click Tip/Yes
        wait 0.4
        expect pref tipEndless == 1
        click Places/Catacombs
        expect shown LocationPage
        click Places/EndlessCatacombs
        click EndlessTab
        expect hidden Tip
        # Floor 25 is not reached and so greyed: the pointer presses it, as a click line would refuse.
        move Floor25
        mouse left
        expect pref oldCurDeep == 0
        click Floor10
        expect pref curDeep == 10
        expect pref Endless == 1

        pref curDeep 14
        pref reloadDung 1
        start world
        wait scene _loadingScreen
        expect pref curDeep == 10
        expect pref Endless == 1
    )");
}

TEST_F(WorldMap, APlainRestartSkipsTheMap) {
    // Does not use Open(), which would look for the map after a second. With reloadDung set, the
    // prison is already the scene after 0.1 s, and the depth goes from 3 back to 1.
    game.Run(R"(
        pref CurLocation 4
        pref curDeep 3
        pref reloadDung 1
        start world
        wait 0.1
        expect scene floor_prison
        expect pref curDeep == 1
    )");
}

TEST_F(WorldMap, BackClosesOnlyThePanelOverTheMap) {
    game.Run(kAllOpen);
    Open();
    // Escape is pressed once over each panel and must be used up by it. The same key with only a
    // place's page open leads to the characters, so the final check of the scene matters.
    game.Run(R"(
        click HelpButton
        wait 0.4
        expect texts fit
        key Escape
        wait 1
        expect hidden HelpBox
        click Places/EndlessCatacombs
        click ButtonRating
        wait shown Records
        key Escape
        wait 2
        expect hidden Records
        expect scene world
    )");
}

TEST_F(WorldMap, ListsTheUnfinishedQuestsOfTheDay) {
    // The base is visited first so that the day's quests exist before the list is read.
    game.Run("pref bld_base 1\npref bld_war 1\npref catacombs 1\npref maxRaids 8\nstart base\nwait 2");
    const Quests quests = QuestManager::GetRadiantQuestsList();
    ASSERT_EQ(quests.size(), 3u);
    // Reaching the condition value finishes the first quest, so two of the three remain and the
    // top row must be quests[1].
    quests[0]->SetValue(quests[0]->conditionValue);
    Open();
    game.Run("click QuestsTab\nwait 0.1\nexpect texts fit");
    const SceneObject& rows = FindObject("QuestsPage/Rows");
    ASSERT_EQ(rows.ChildCount(), 2);
    EXPECT_EQ(rows.Child(0)->Child("Description")->Get<Text>()->text, quests[1]->DescriptionID());
}

TEST_F(WorldMap, AClosedPlaceThatAnotherChoseIsNotOffered) {
    // Only the catacombs are open, so the stored 11 points at a closed place and the start button
    // must lead to the catacombs instead.
    game.Run("pref catacombs 1\npref CurLocation 11");
    Open();
    game.Run("click ButtonNext\nexpect pref locationStringBckp == floor_catacombs");
}

}  // namespace
}  // namespace gm
