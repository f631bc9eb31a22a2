// Where the terminal that runs `quib type --windows` is on the screen, so
// that the input method's windows open beside what is typed.
#ifndef QUIB_HOST_TERMINAL_WINDOW_H
#define QUIB_HOST_TERMINAL_WINDOW_H

#include <string>

namespace quibhost {

// The screen point of the lower-left corner of the X window whose id is
// `windowId` (decimal or 0x hex, as terminals set WINDOWID); false when it
// is no number, there is no display or no such window.
bool TerminalWindowLowerLeft(const std::string& windowId, int* x, int* y);

// "X,Y" as a point on the screen; false for anything else.
bool ParseScreenPoint(const std::string& text, int* x, int* y);

}  // namespace quibhost

#endif  // QUIB_HOST_TERMINAL_WINDOW_H
