// The one clock of the Win32 emulation: GetTickCount, the message time and
// the window layer's timers read it. It runs on the monotonic clock in
// milliseconds; a test may put a clock of its own in its place, so that
// timer sequences are exact.
#ifndef QUIB_PLATFORM_TICK_CLOCK_H
#define QUIB_PLATFORM_TICK_CLOCK_H

#include <cstdint>

namespace quib {

typedef uint64_t (*TickSource)();

// Milliseconds of the monotonic clock (or of the source set below).
uint64_t TickNow();
// Replaces the clock; null restores the monotonic one. Answers the source
// that was set before.
TickSource SetTickSource(TickSource source);
// True while the monotonic clock is in use (no source is set).
bool TickClockIsMonotonic();

}  // namespace quib

#endif  // QUIB_PLATFORM_TICK_CLOCK_H
