/*
 * Locates an X window on the screen and parses a typed point, both through one strict integer
 * parser; a failure leaves the caller's outputs untouched.
 */
#include "host/terminal_window.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>

namespace quibhost {

namespace {

// A window that went away (or never was) is an answer, not a fatal error.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

bool Number(const std::string& text, int base, long min, long max, long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol signals overflow only through errno and never clears it, so a stale value would refuse
  // a good number.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, base);
  if (errno != 0 || end == text.c_str() || *end != 0 || value < min || value > max) return false;
  *out = value;
  return true;
}

}  // namespace

bool TerminalWindowRect(const std::string& windowId, ScreenRect* rect) {
  long id = 0;
  if (windowId.empty() || windowId[0] == '-' || !Number(windowId, 0, 1, 0x7FFFFFFF, &id)) return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // Xlib's default handler would end the process on a bad window id.
  const auto previous = XSetErrorHandler(IgnoreError);
  XWindowAttributes attributes{};
  Window child = 0;
  int x = 0, y = 0;
  bool found = XGetWindowAttributes(display, static_cast<Window>(id), &attributes) != 0;
  if (found) {
    // The attributes place a window relative to its parent, so its own origin is translated to the
    // root's coordinates.
    found = XTranslateCoordinates(display, static_cast<Window>(id), attributes.root, 0, 0, &x, &y, &child) != 0;
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  if (found) *rect = ScreenRect{x, y, x + attributes.width, y + attributes.height};
  return found;
}

bool ParseScreenPoint(const std::string& text, int* x, int* y) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  long a = 0, b = 0;
  // strtol skips leading blanks: "10, 20" gives 10 and 20, while "10,20,5" fails at the second
  // comma.
  if (!Number(text.substr(0, comma), 10, -32768, 32767, &a) ||
      !Number(text.substr(comma + 1), 10, -32768, 32767, &b)) {
    return false;
  }
  *x = static_cast<int>(a);
  *y = static_cast<int>(b);
  return true;
}

}  // namespace quibhost
