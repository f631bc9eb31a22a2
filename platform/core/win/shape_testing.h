// What the layer keeps of window shapes and of the screen's drag outline,
// for tests.
#ifndef QUIB_PLATFORM_CORE_WIN_SHAPE_TESTING_H
#define QUIB_PLATFORM_CORE_WIN_SHAPE_TESTING_H

#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"

namespace quibwin {
namespace testing {

// The bands the screen context's inverting PatBlt has drawn and not yet
// removed, oldest first (screen coordinates).
std::vector<RECT> DragBands();
// The rectangles of the region a window was shaped with (window
// coordinates); false when it has none.
bool WindowRegion(HWND window, std::vector<RECT>* rects);

}  // namespace testing
}  // namespace quibwin

#endif  // QUIB_PLATFORM_CORE_WIN_SHAPE_TESTING_H
