/*
 * Turns dates into seconds since 1970 and back, and tells the current time. `Now` reads the
 * machine's local clock until `Set` or `Advance` starts a scripted one, which `Advance` and `Tick`
 * then move.
 */
#include "engine/base/calendar.h"

#include <ctime>
#include <optional>

namespace gm {
namespace {

// Empty while the machine's clock rules. The fraction is kept, so frames shorter than a second
// still add up.
std::optional<double> scriptedSeconds;

DateTime FromParts(const std::tm& parts) {
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    const std::time_t time = seconds;
    std::tm parts{};
    return gmtime_r(&time, &parts) ? FromParts(parts) : DateTime();
}

std::int64_t DateTime::Seconds() const {
    std::tm parts{.tm_sec = second,
                  .tm_min = minute,
                  .tm_hour = hour,
                  .tm_mday = day,
                  .tm_mon = month - 1,
                  .tm_year = year - 1900};
    // `timegm` applies no time zone or daylight saving, so it mirrors the `gmtime_r` in
    // `FromSeconds`.
    return timegm(&parts);
}

int DateTime::DayOfYear() const {
    constexpr int kSecondsPerDay = 24 * 60 * 60;
    // 1 February lies 31 days after 1 January, which gives 32.
    return static_cast<int>((Seconds() - DateTime{.year = year}.Seconds()) / kSecondsPerDay) + 1;
}

DateTime Calendar::Now() {
    if (scriptedSeconds) return DateTime::FromSeconds(static_cast<std::int64_t>(*scriptedSeconds));
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return FromParts(parts);
}

void Calendar::Set(const DateTime& now) {
    scriptedSeconds = static_cast<double>(now.Seconds());
}

void Calendar::Advance(double seconds) {
    // A jump needs a start, so the machine's present time becomes the script's.
    if (!scriptedSeconds) Set(Now());
    *scriptedSeconds += seconds;
}

void Calendar::Tick(double realSeconds) {
    if (scriptedSeconds) *scriptedSeconds += realSeconds;
}

}  // namespace gm
