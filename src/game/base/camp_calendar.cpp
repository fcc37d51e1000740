/*
 * The date rules here compare plain year, month, day and hour fields. CountHours sets the
 * collection moment against now and answers with hours, or with nothing when the pool counts as
 * full. CountDailyVisit reads the stored date and streak, lets NextStreak decide what today makes
 * of them, then writes date, flag and streak back together. XP_Bonus turns such a streak into its
 * percentage.
 */
#include "game/base/camp_calendar.h"

#include "engine/core.h"
#include "game/base/camp_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kHalfDay = 12;
constexpr int kEvening = 19;

constexpr char kStreakDay[] = "dailyXP_day";
constexpr char kStreakMonth[] = "dailyXP_month";
constexpr char kShownToday[] = "dailyXP_today";

// Expects now to lie on the day after collected. With gold collected at 22, a visit at 9 gives 9 +
// 24 - 22 = 11 hours, while one at 10 would make 12 and gives nothing.
std::optional<int> HoursOvernight(const DateTime& collected, const DateTime& now) {
    if (now.hour >= collected.hour - kHalfDay) return std::nullopt;
    return now.hour + 2 * kHalfDay - collected.hour;
}

int GoOn(int streak) {
    return Clamp(streak + 1, 1, Count(DAILY_XP_BONUSES));
}

/// What a visit makes of the streak; nothing when the day does not count. A first visit shows the panel and
/// leaves the streak as it is.
std::optional<int> NextStreak(int streak, int lastDay, int lastMonth, const DateTime& now) {
    if (now.month != lastMonth) {
        // December leads to January, as 12 % 12 + 1 is 1. The >= lets a visit on 29 February go on
        // to 1 March, although the table ends that month at 28.
        const bool follows = now.day == 1 && now.month == lastMonth % Count(kDaysInMonth) + 1 &&
                             lastDay >= maxInMonth(lastMonth);
        return follows ? GoOn(streak) : 1;
    }
    if (now.day == lastDay + 1) return GoOn(streak);
    if (now.day == lastDay && !PrefStore::GetBool(kShownToday)) return streak;
    // The same day again, or a clock that was set back.
    if (now.day <= lastDay) return std::nullopt;
    return 1;
}

}  // namespace

int XP_Bonus(int streakDay) {
    // Days outside 1 to 5 fall back to the first bonus: day 3 gives 150, day 0 gives 100.
    return DAILY_XP_BONUSES[HasIndex(DAILY_XP_BONUSES, streakDay - 1) ? streakDay - 1 : 0];
}

int maxInMonth(int month) {
    return HasIndex(kDaysInMonth, month - 1) ? kDaysInMonth[month - 1] : 30;
}

std::optional<int> CountHours(const DateTime& collected, const DateTime& now) {
    if (now.year != collected.year) return std::nullopt;
    if (now.month < collected.month || (now.month == collected.month && now.day < collected.day)) return 0;
    if (now.month == collected.month) {
        const int hours = now.hour - collected.hour;
        if (now.day == collected.day && hours < kHalfDay) return std::max(hours, 0);
        if (now.day == collected.day + 1 && collected.hour >= kEvening) return HoursOvernight(collected, now);
    } else if (now.month == collected.month + 1 && now.day == 1 &&
               collected.day == maxInMonth(collected.month)) {
        return HoursOvernight(collected, now);
    }
    return std::nullopt;
}

bool CountDailyVisit(const DateTime& now) {
    const int lastDay = PrefStore::GetInt(kStreakDay, now.day);
    const int lastMonth = PrefStore::GetInt(kStreakMonth, now.month);
    // NextStreak reads the flag only when the stored day and month are today's, so this matters to
    // a later call: after a refused visit on a set-back clock, the stored day counts once more
    // when it returns, with the streak unchanged.
    if (lastDay != now.day || lastMonth != now.month) PrefStore::SetBool(kShownToday, false);

    const std::optional<int> streak = NextStreak(PrefStore::GetInt(pref::kDailyXP), lastDay, lastMonth, now);
    if (!streak) return false;
    PrefStore::SetInt(kStreakDay, now.day);
    PrefStore::SetInt(kStreakMonth, now.month);
    PrefStore::SetBool(kShownToday, true);
    PrefStore::SetInt(pref::kDailyXP, *streak);
    return true;
}

}  // namespace gm
