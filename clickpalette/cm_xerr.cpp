/*
 * Swaps the CmxerS_IgnoreAll marker for a real function before Xlib gets it.
 */
#include "clickpalette/cm_xerr.h"

namespace {
int IgnoreAll(Display*, XErrorEvent*) { return 0; }
}  // namespace

XErrorHandler Cmxer_XSetErrorHandler(XErrorHandler handler) {
  if (handler == CmxerS_IgnoreAll) handler = IgnoreAll;
  return XSetErrorHandler(handler);
}
