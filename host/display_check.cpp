/*
 * Opens a connection to the X display and closes it at once, so the answer holds only for that
 * moment.
 */
#include "host/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace quibhost {

bool DisplayUnreachable(Host& host, std::string* display) {
  const char* name = getenv("DISPLAY");
  const char* setting = host.config().Get("Window", "Display");
  if (name == nullptr || *name == 0 || (setting != nullptr && strcmp(setting, "offscreen") == 0)) return false;
  *display = name;
  ::Display* opened = XOpenDisplay(nullptr);
  // `display` already holds the name here, whether or not the opening worked.
  if (opened == nullptr) return true;
  XCloseDisplay(opened);
  return false;
}

}  // namespace quibhost
