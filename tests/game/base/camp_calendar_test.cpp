/*
 * Checks the camp's two calendar rules, the hours of passive gold and the streak of daily visits,
 * by feeding them fixed dates. CountHours is a plain calculation from two times, while
 * CountDailyVisit keeps its state in the preferences, so the order of the visits matters.
 */
#include "game/base/camp_calendar.h"

#include "game/core/pref_store.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using CampCalendar = EngineTest;

TEST_F(CampCalendar, CountsTheHoursOfPassiveGoldOrFillsThePool) {
    // An empty optional stands for a full pool. A collection time of all zeros gives it, as does a
    // gap of twelve hours; a clock that went back gives 0. From 15:00 to 01:00 the pool is also
    // full, so the result is not simply the hours elapsed.
    constexpr std::optional<int> kFull;
    const struct {
        DateTime collected, now;
        std::optional<int> hours;
    } cases[] = {
        {{0, 0, 0, 0}, {2025, 3, 3, 12}, kFull},     {{2025, 3, 3, 9}, {2025, 3, 3, 12}, 3},
        {{2025, 3, 3, 1}, {2025, 3, 3, 13}, kFull},  {{2025, 3, 3, 20}, {2025, 3, 4, 7}, 11},
        {{2025, 3, 3, 20}, {2025, 3, 4, 8}, kFull},  {{2025, 3, 3, 15}, {2025, 3, 4, 1}, kFull},
        {{2025, 1, 31, 23}, {2025, 2, 1, 5}, 6},     {{2025, 1, 31, 23}, {2025, 2, 1, 11}, kFull},
        {{2025, 1, 30, 23}, {2025, 2, 1, 5}, kFull}, {{2025, 3, 3, 12}, {2025, 3, 3, 9}, 0},
        {{2025, 3, 3, 12}, {2025, 3, 2, 23}, 0},     {{2025, 3, 3, 12}, {2025, 2, 20, 12}, 0},
    };
    for (const auto& [collected, now, hours] : cases) {
        EXPECT_EQ(CountHours(collected, now), hours) << collected.hour << " to " << now.hour;
    }
}

TEST_F(CampCalendar, TheStreakGrowsDayByDayAndBreaksOnAMissedOne) {
    // Each row builds on the one before. The streak stops at 5, a gap restarts it at 1, and 20
    // March after the 26th changes nothing. 4 May after 3 April breaks it although the day number
    // is one higher, while 1 January follows 31 December.
    const struct {
        int month, day;
        bool greeted;
        int streak;
    } visits[] = {{1, 26, true, 0},  {1, 26, false, 0}, {1, 28, true, 1},  {1, 29, true, 2}, {1, 30, true, 3},
                  {1, 31, true, 4},  {2, 1, true, 5},   {2, 1, false, 5},  {2, 2, true, 5},  {3, 1, true, 1},
                  {3, 25, true, 1},  {3, 26, true, 2},  {3, 20, false, 2}, {4, 3, true, 1},  {5, 4, true, 1},
                  {12, 31, true, 1}, {1, 1, true, 2}};
    for (const auto& [month, day, greeted, streak] : visits) {
        SCOPED_TRACE(fmt::format("{}/{}", day, month));
        EXPECT_EQ(CountDailyVisit({2025, month, day}), greeted);
        EXPECT_EQ(PrefStore::GetInt("dailyXP"), streak);
    }
}

TEST_F(CampCalendar, ALeapDayKeepsTheStreakIntoMarch) {
    // February counts 28 days, so a visit on the 29th must not end the row on the 1st of March.
    PrefStore::SetInt("dailyXP", 1);
    PrefStore::SetInt("dailyXP_day", 27);
    PrefStore::SetInt("dailyXP_month", 2);
    for (const auto& [month, day, streak] : {std::tuple{2, 28, 2}, {2, 29, 3}, {3, 1, 4}}) {
        EXPECT_TRUE(CountDailyVisit({2028, month, day}));
        EXPECT_EQ(PrefStore::GetInt("dailyXP"), streak) << day << "/" << month;
    }
}

}  // namespace
}  // namespace gm
