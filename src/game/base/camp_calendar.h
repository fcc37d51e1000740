#pragma once

#include <optional>

#include "engine/base/calendar.h"

// The camp's rules of time: passive gold and the daily streak.
namespace gm {

/// The experience gained on each day of the streak, in percent.
inline constexpr int DAILY_XP_BONUSES[] = {100, 120, 150, 170, 200};

int XP_Bonus(int streakDay);
/// February always has 28 days.
int maxInMonth(int month);

/// The hours since the gold was collected, always below 12; nothing when more have passed, which fills the
/// pool. A clock that was set back counts no hours.
std::optional<int> CountHours(const DateTime& collected, const DateTime& now);

/// Counts a visit into the stored streak; true when it is the day's first.
bool CountDailyVisit(const DateTime& now);

}  // namespace gm
