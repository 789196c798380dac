/*
 * Formats a UTC time by splitting it into a calendar day and the time left within that day.
 */
#include "monitor/iso_timestamp.h"

#include <cstdio>

std::string IsoTimestamp(std::chrono::system_clock::time_point at)
{
    // Calendar arithmetic instead of gmtime_r, which Windows does not have.
    using namespace std::chrono;
    // floor rounds toward the past, not toward zero: one millisecond before the epoch gives the
    // previous day at 23:59:59.999, never a negative time.
    const auto sinceEpoch = floor<milliseconds>(at);
    const auto day = floor<days>(sinceEpoch);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{sinceEpoch - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}
