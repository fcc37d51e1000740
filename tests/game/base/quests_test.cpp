/*
 * Plays the daily and main quests through scripted input and direct calls, then checks the saved
 * prefs, the quest board and the journal. Prefs are the state that camp, run and journal share: a
 * test writes them before the camp or floor starts, kills or SendCondition raise a quest's _value,
 * and a claim in the camp turns a finished quest into gems. Several tests load the camp again with
 * Reopen, so that what they see next comes from what was saved. The tests of the random draws fix
 * the seed and count how many draws a quest used up.
 */
#include <set>

#include "camp_test.h"
#include "game/base/base_coins_upper.h"
#include "game/base/quest_base_menu_button.h"
#include "game/base/quest_manager_ui.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

// Adds a known board to the camp fixture, so that tests can name quest ids, targets and gem sums
// instead of reading back a random draw.
class DailyQuests : public CampTest {
protected:
    /// Three known quests on today's board, worth 6, 10 and 12 gems.
    static std::string Listed() {
        // A quest's id is itself the key of its target, with _reward and _value added for its gems
        // and progress; radiantToday joins the ids with '*'. The text ends after a line break, so
        // a test can append further commands directly. It has to run before the scene starts,
        // since the camp sets up its board from these prefs.
        return R"(pref maxRaids 7
            pref radiantQuest_DAY 62
            pref radiantToday 0~rat*1~animal*3~crypt
            pref questInList0 0~rat
            pref 0~rat 3
            pref 0~rat_reward 6
            pref 1~animal 3
            pref 1~animal_reward 10
            pref 3~crypt 4
            pref 3~crypt_reward 12
        )";
    }
};

// Columns are target, factor and expected gems. A target of 0 still pays 6, and gems do not grow
// in step with the target: 15 with factor 3 pays 55, while 60 with factor 4 pays 61.
TEST(QuestRewards, FollowTheRawTarget) {
    const int cases[][3] = {{0, 2, 6}, {4, 2, 10}, {5, 5, 31}, {15, 3, 55}, {60, 4, 61}};
    for (const auto& [target, factor, gems] : cases) EXPECT_EQ(QuestManager::RewardFor(target, factor), gems);
}

TEST_F(DailyQuests, AreHiddenFromNewcomers) {
    Open("pref maxRaids 6");
    game.Run("expect hidden QuestsButton\nexpect hidden QuestBoard\nexpect unset radiantToday");
}

TEST_F(DailyQuests, NameOnlyMonstersAlreadyMetAndHaveTextsInBothLanguages) {
    Open("pref rat 1");
    for (int i = 0; i < 200; ++i) {
        Texts::SetLanguage(i % 2 ? Language::english : Language::russian);
        const Asset<Quest> quest = Scene::Find<QuestManager>()->GenerateQuest(i % 12);
        // An implication written as an "or": a quest to kill monsters must name the rat, the one
        // creature marked as met, and other quest types pass as they are.
        EXPECT_TRUE(quest->QType != QuestTypes::KILLING_MONSTERS || quest->conditionString == "rat");
        EXPECT_TRUE(quest->conditionValue >= 3 && quest->conditionValue <= 26);
        EXPECT_EQ(Quest::LoadDaily(quest->questID)->rewardValue, quest->rewardValue);
        // The saved key marks the quest as taken. Deleting it frees the id, so 200 rounds do not
        // run out of unused quests.
        PrefStore::DeleteKey(quest->questID);
    }
    EXPECT_EQ(Texts::TakeMissingKeys(), std::vector<std::string>());
}

// The first press pays 6 gems and the second 10, which makes 16. The unfinished crypt quest moves
// up into Entry0, so Entry1 is hidden, and the two emptied places leave their separators behind in
// "3~crypt**".
TEST_F(DailyQuests, ThePadClaimsEachFinishedQuestOnceAndNoOther) {
    Open(Listed() + "pref 0~rat_value 3\npref 1~animal_value 3");
    game.Run("expect shown QuestBoard\npad y\npad y\nwait 3\nexpect pref gems == 16\nexpect hidden Entry1");
    EXPECT_EQ(PrefStore::GetString("radiantToday"), "3~crypt**");

    // The next day fills the board with three quests again. The gems must stay at 16, because
    // neither quest may be paid a second time when the list is replaced.
    game.Run(
        "calendar forward 24\npad b\nclick QuestsButton\nwait 1\nexpect shown Entry2\nexpect pref gems == "
        "16");
    EXPECT_EQ(Count(QuestManager::GetRadiantQuestsList()), 3);
}

// The clock moves on before the camp opens, so the finished crypt quest belongs to yesterday and
// its 12 gems are paid on opening. The last completed day equals the saved day 62, which lets the
// streak go on to DAY 2.
TEST_F(DailyQuests, ANewDayPaysWhatWasFinishedAndCarriesTheStreak) {
    Open(Listed() +
         "pref 3~crypt_value 4\npref radiantQuest_DAY_COMPLETED 62\npref consecutive 1\ncalendar forward 24");
    // Nothing is finished on this second day, so the next opening sets the streak back to 0, shows
    // DAY 1 and adds no gems to the 12.
    game.Run("wait 2\nexpect pref gems == 12\nexpect text QuestBoard \"DAY 2\"\ncalendar forward 24");
    Reopen();
    game.Run("expect text QuestBoard \"DAY 1\"\nexpect pref consecutive == 0\nexpect pref gems == 12");
}

TEST_F(DailyQuests, AHugeRewardIsPaidWholeByAFewFlyingGems) {
    Open(Listed() + "pref 0~rat_value 3\npref 0~rat_reward 5003\npref 1~animal_value 3");
    const auto flyingGems = [] {
        auto pieces = Camp().canvasGO->GetAllInChildren<BaseCoinsUpper>(Search::All);
        return std::ranges::count(pieces, BaseCoinsUpper::MoneyType::gems, &BaseCoinsUpper::type);
    };
    // The board moves the next quest up into the first entry.
    const struct { int pieces, gemsAfter; } claims[] = {{60, 5003}, {10, 5013}};
    // The pieces are counted right after the click, while they still fly. A reward of 5003 is
    // shown by 60 pieces and one of 10 by 10, yet the pref must grow by the full reward: 5003,
    // then 5013.
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.gemsAfter);
        game.Run("expect shown QuestBoard\nclick Entry0/Claim");
        EXPECT_EQ(flyingGems(), claim.pieces);
        game.Run("wait 5");
        EXPECT_EQ(flyingGems(), 0);
        EXPECT_EQ(PrefStore::GetInt("gems"), claim.gemsAfter);
    }
}

TEST_F(DailyQuests, AGemPayoutRedrawsTheBoardAtOnce) {
    Open(Listed() + "pref 0~rat_value 3");
    game.Run("expect shown QuestBoard\nexpect shown Entry2");
    // Calls the payout directly and checks with no wait in between. Three quests become two, so
    // Entry2 goes, and the unfinished quest that moves into Entry0 has no claim button.
    FindObject("Entry0").Get<QuestBaseMenuButton>()->GetReward(false);
    game.Run("expect hidden Entry2\nexpect hidden Entry0/Claim");
}

TEST_F(DailyQuests, AdvanceInARunAndAreClaimedInTheCamp) {
    game.Run(Listed() + "pref 1.0 1\npref input 3\nstart test_floor\nwait 1\nsturdy");
    // Four rats for a target of 3 show that progress stops at the target. The same kills also
    // count for the animal quest, since a rat is an animal too.
    for (int i = 0; i < 4; ++i)
        Scene::Create(Scene::Template("monsters/rat"), GameManager::LocalHero()->Position() + Vec2(1.5f, 0));
    game.Run(
        "bot 10 stay\nexpect pref 0~rat_value == 3\nexpect pref 1~animal_value == 3\nexpect pref consecutive "
        "== 1");
    // Read before the claims, so that gems gained during the run do not disturb the sum of 6 + 10.
    const int gems = PrefStore::GetInt("gems");
    Reopen();
    // The lower entry is claimed first. Claiming Entry0 first would move the other quest up and
    // leave Entry1 with a different one.
    game.Run("tap Entry1/Claim\nclick Entry0/Claim\nwait 3\nexpect hidden Entry0/Claim");
    EXPECT_EQ(PrefStore::GetInt("gems"), gems + 16);
}

TEST_F(DailyQuests, ANewDayPaysTheGoldOnceAndBringsThreeQuestsThatARunCanFinish) {
    Open("pref maxRaids 7");
    const std::string yesterday = PrefStore::GetString("radiantToday");
    game.Run("pad b\nclick Collect\nwait 3\nexpect pref money == 600\ncalendar forward 24");
    Reopen();
    const Quests today = QuestManager::GetRadiantQuestsList();
    ASSERT_EQ(Count(today), 3);
    EXPECT_NE(PrefStore::GetString("radiantToday"), yesterday);
    // The second day's 600 brings the gold to 1200. The same button after another Reopen must add
    // nothing, which shows that the payment is remembered in the prefs and not just in the scene.
    game.Run("pad b\nexpect text Collect +600\npad y\nwait 3\nexpect pref money == 1200");
    Reopen();
    game.Run("expect pref money == 1200\npad y\nwait 1\nexpect pref money == 1200");

    game.Run("start test_floor\nwait 1");
    const Asset<Quest> first = today[0];
    // Reports the whole target in one call, whatever type was drawn. LoadDaily then reads the
    // quest back from the prefs, so the check covers the saved progress as well.
    Scene::Find<QuestManager>()->SendCondition(first->QType, first->conditionString, first->conditionValue);
    ASSERT_TRUE(Quest::LoadDaily(first->questID)->IsReady());
    Reopen();
    game.Run("click Entry0/Claim\nwait 3\nexpect hidden Entry0/Claim");
    EXPECT_EQ(PrefStore::GetInt("gems"), first->rewardValue);
    EXPECT_EQ(Count(QuestManager::GetRadiantQuestsList()), 2);
}

TEST_F(DailyQuests, TheJournalFollowsAndCompletesThem) {
    game.Run(Listed() + "start test_floor\nwait 1.5\nkey Tab\nwait 0.4\nclick Inventory/QuestsTab\nwait 0.1");
    // Until a quest is chosen the list has the whole page.
    game.Run("expect hidden QuestDetails\nclick Daily/journal_row\nexpect shown QuestDetails");
    // The rat quest starts out followed because Listed puts it in questInList0, hence "Stop". Pad
    // x releases it and frees that slot, which the crypt quest takes next.
    game.Run("expect text Follow Stop\npad x\nexpect text Follow Follow");
    QuestManager::QUI->SelectQuest(QuestManager::QUI->QL->questsRadiant[2]);
    game.Run("click Follow");
    EXPECT_EQ(PrefStore::GetString("questInList0"), "3~crypt");

    QuestManager& quests = *Scene::Find<QuestManager>();
    quests.SendCondition(QuestTypes::MOVE_TO_FLOOR, "crypt", 4);
    // Reaching floor 1 after floor 4 must neither lower the value of 4 nor count the quest as
    // completed twice.
    quests.SendCondition(QuestTypes::MOVE_TO_FLOOR, "crypt", 1);
    game.Run("expect pref 3~crypt_value == 4\nexpect pref todayCompleted == 1\nexpect pref consecutive == 0");
    EXPECT_TRUE(FindObject("Followed0/Done").ActiveSelf());
}

TEST_F(DailyQuests, ABoardNeverListsOneQuestTwiceEvenWhenAllWereUsed) {
    Open("pref maxRaids 7");
    // Used quests are not cleared between days, so 150 boards of three exhaust the free ids. The
    // set drops repeats, so a size of 3 means three different entries.
    for (int day = 0; day < 150; ++day) {
        Camp().GenerateNewQuests(0);
        Camp().CheckTodayQuestsToList();
        const std::vector<std::string> ids = Split(PrefStore::GetString("radiantToday"), '*');
        ASSERT_EQ(std::set(ids.begin(), ids.end()).size(), 3u) << Join(ids, "*");
    }
}

// With one location and one count, the crypt quest for floor 7 is the sole candidate of its
// family, so the result can be told in advance from the seed.
TEST_F(DailyQuests, AFloorQuestDrawsInItsOrderAndTakesTheLastCandidateWhenNoneIsFree) {
    Open("pref maxRaids 7\npref cryptEndless 1");
    QuestManager& quests = *Scene::Find<QuestManager>();
    quests.locationsArray = {Locations::crypt};
    quests.countsEnumFloor1 = {7};
    // The board that opened with the camp may have taken it.
    PrefStore::DeleteKey("3~crypt");
    const auto floorFamily = [](RandomStream& draws) {
        const float family = draws.Value();
        return family >= 0.55f && family < 0.75f;
    };
    // The family, the location, the reward factor, the count.
    const std::uint64_t seed = SeedWhere(floorFamily);
    // A separate stream with the same seed repeats the first three draws to learn the factor,
    // without using up any of the game's own.
    RandomStream replay(seed);
    replay.Value();
    replay.Int(0, 1);
    const int rewardFactor = replay.Int(2, 5);
    const Asset<Quest> quest = quests.GenerateQuest(2);
    EXPECT_EQ(quest->questID, "3~crypt");
    EXPECT_EQ(quest->conditionValue, 7);
    EXPECT_EQ(quest->rewardValue, QuestManager::RewardFor(7, rewardFactor));
    EXPECT_TRUE(DrewExactly(seed, 4));

    PrefStore::SetInt("3~crypt_value", 5);
    PrefStore::SetInt("cryptEndless", 0);
    const std::uint64_t usedUp = SeedWhere(floorFamily);
    const Asset<Quest> again = quests.GenerateQuest(9);
    EXPECT_EQ(again->questID, "3~crypt");
    EXPECT_EQ(again->conditionValue, 21);
    // One draw picks the family, then 125 tries take three draws each for location, factor and
    // count: 1 + 375 = 376. The last try is accepted although its id is in use, and its old
    // progress of 5 starts again from 0.
    EXPECT_TRUE(DrewExactly(usedUp, 1 + 125 * 3));
    EXPECT_EQ(PrefStore::GetInt("3~crypt_value"), 0);
}

TEST_F(DailyQuests, AMainQuestIsTakenOnceAndAdvances) {
    game.Run("start test_floor\nwait 1.5");
    const auto quest = Asset<Quest>::Make();
    quest->questID = "quest";
    quest->conditionString = "rat";
    quest->conditionValue = 2;
    QuestManager& quests = *Scene::Find<QuestManager>();
    quests.QL->questsMainList = {nullptr, quest};
    // Taking the quest again must not restart it: with a reset in each round the value would end
    // at 1. Three kills for a target of 2 also show that it stops there.
    for (int i = 0; i < 3; ++i) {
        quests.SendMainQuest(1);
        quests.SendCondition(QuestTypes::KILLING_MONSTERS, "rat");
    }
    EXPECT_EQ(quest->CurrentValue(), 2);

    Quests taken;
    quests.QL->CheckQuests(taken);
    EXPECT_EQ(taken, Quests{quest});
    // The saved place counts from one, so 3 puts the quest at index 2.
    PrefStore::SetInt("quest_inList", 3);
    EXPECT_EQ(QuestList::CheckQuestsList(taken, {})[2], quest);
}

}  // namespace
}  // namespace gm
