// Date and time record shared by the platform clock (QbGetTime2) and the
// engine's date services (ce/qbtime_*.h), which do the calendar arithmetic,
// parsing, formatting and readings.
#ifndef QUIB_PLATFORM_QBTIME_H
#define QUIB_PLATFORM_QBTIME_H

#include <cstdint>

namespace qbtime {

// A calendar date and time of day: proleptic Gregorian year, month 1-12,
// day of the month, day of the week (0 Sunday), 24-hour clock.
struct Time_tag {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t weekday;
  int32_t hour;
  int32_t minute;
  int32_t second;
};
static_assert(sizeof(Time_tag) == 28, "seven 32-bit fields");

}  // namespace qbtime

#endif  // QUIB_PLATFORM_QBTIME_H
