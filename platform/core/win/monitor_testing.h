// Monitors for the off-screen layer in tests: with none set, off screen
// there is one monitor whose work area is the whole screen.
#ifndef QUIB_PLATFORM_CORE_WIN_MONITOR_TESTING_H
#define QUIB_PLATFORM_CORE_WIN_MONITOR_TESTING_H

#include <cstddef>

#include "platform/win_define.h"

namespace quibwin {
namespace testing {

// Monitor i covers areas[i] and offers works[i]; the first is the primary.
// A count of 0 puts the single screen back.
void SetMonitors(const RECT* areas, const RECT* works, size_t count);

}  // namespace testing
}  // namespace quibwin

#endif  // QUIB_PLATFORM_CORE_WIN_MONITOR_TESTING_H
