#pragma once

#include <cstdint>

namespace gm {

/// A moment on the player's wall clock.
struct DateTime {
    int year = 1970;
    int month = 1;  ///< from 1
    int day = 1;    ///< from 1
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// Seconds are counted on the wall clock too, from the start of 1970.
    static DateTime FromSeconds(std::int64_t seconds);
    std::int64_t Seconds() const;
    /// From 1.
    int DayOfYear() const;
};

namespace Calendar {

DateTime Now();
/// Parts the calendar from the machine's: from here on it moves with the engine's real time alone.
void Set(const DateTime& now);
void Advance(double seconds);
/// Called by the engine once a frame.
void Tick(double realSeconds);

}  // namespace Calendar
}  // namespace gm
