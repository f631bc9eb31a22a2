// A clock for the date tests: while a FixedClock lives, the date module's
// "now" is the time it was given, so no test depends on today's date.
#ifndef QUIB_TESTS_CE_FIXED_CLOCK_H
#define QUIB_TESTS_CE_FIXED_CLOCK_H

#include "ce/qbtime_calendar.h"

namespace quibtest {

class FixedClock {
 public:
  FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    now_ = {year, month, day, qbtime::GetDayOfWeek(year, month, day), hour, minute, second};
    previous_ = qbtime::SetClock(&Read);
  }
  ~FixedClock() { qbtime::SetClock(previous_); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

 private:
  static void Read(qbtime::Time_tag& now) { now = now_; }

  static inline qbtime::Time_tag now_{};
  qbtime::ClockFn previous_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_FIXED_CLOCK_H
