// The X error-handler switch.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// Installs an X error handler; CmxerS_IgnoreAll installs one that ignores
// every error. Returns the previous handler.
#define CmxerS_IgnoreAll (reinterpret_cast<XErrorHandler>(static_cast<intptr_t>(-1)))
XErrorHandler Cmxer_XSetErrorHandler(XErrorHandler handler);
