// Whether the display the input method's windows are meant for can be
// reached. Apart from the other host files: the X headers' macros (Status,
// Bool, None) would clash with their names.
#ifndef QUIB_HOST_DISPLAY_CHECK_H
#define QUIB_HOST_DISPLAY_CHECK_H

#include <string>

#include "host/quibhost.h"

namespace quibhost {

// Whether the input method's windows go to a display (DISPLAY is set and
// the configuration's Window/Display is not "offscreen") that cannot be
// opened, so that the window layer draws them off-screen; `display`
// receives its name.
bool DisplayUnreachable(Host& host, std::string* display);

}  // namespace quibhost

#endif  // QUIB_HOST_DISPLAY_CHECK_H
