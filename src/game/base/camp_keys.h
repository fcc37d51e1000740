#pragma once

/// The camp's preference keys. They are stored in players' profiles: never respell one.
namespace gm::pref {

inline constexpr char kGuildLvl[] = "guildLvl";  ///< The sum of all buildings' levels.

// The moment when the passive gold was last collected
inline constexpr char kGoldYear[] = "year";
inline constexpr char kGoldMonth[] = "month";
inline constexpr char kGoldDay[] = "day";
inline constexpr char kGoldHour[] = "hour";

inline constexpr char kDailyXP[] = "dailyXP";  ///< Days in a row on which the camp was visited, up to 5.

// Invitations: 0 never answered, 1 declined, -1 accepted
inline constexpr char kInvite[] = "invite";
inline constexpr char kRate[] = "rate";

// Daily quests
inline constexpr char kRadiantToday[] = "radiantToday";  ///< The listed ids, joined by "*".
inline constexpr char kQuestDay[] = "radiantQuest_DAY";  ///< The day of the year on which they were made.
inline constexpr char kTodayCompleted[] = "todayCompleted";
inline constexpr char kQuestDayCompleted[] = "radiantQuest_DAY_COMPLETED";
inline constexpr char kConsecutive[] = "consecutive";  ///< Completed days in a row.
inline constexpr const char* kQuestInList[] = {"questInList0", "questInList1", "questInList2"};

}  // namespace gm::pref
