// Where the terminal that runs `quib type --windows` is on the screen, so
// that the input method's windows open beside what is typed.
#ifndef QUIB_HOST_TERMINAL_WINDOW_H
#define QUIB_HOST_TERMINAL_WINDOW_H

#include <string>

namespace quibhost {

// A rectangle on the screen, right and bottom outside it.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The screen rectangle of the X window whose id is `windowId` (decimal or
// 0x hex, as terminals set WINDOWID); false when it is no number, there is
// no display or no such window.
bool TerminalWindowRect(const std::string& windowId, ScreenRect* rect);

// "X,Y" as a point on the screen; false for anything else.
bool ParseScreenPoint(const std::string& text, int* x, int* y);

}  // namespace quibhost

#endif  // QUIB_HOST_TERMINAL_WINDOW_H
