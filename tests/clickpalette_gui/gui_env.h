// The display tests' set-up: the application object, its configuration
// (the built GTK extension module), GTK and the widget kinds, once per
// process; and helpers to run code inside nested main loops.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "clickpalette/mf_mfc.h"

namespace guitest {

CWinApp& App();
// Runs fn from the main loop after the current handlers (inside whatever
// modal loop is running then).
void Later(std::function<void()> fn, guint ms = 0);
// Handles every pending event.
void Pump();
// Sends the window manager's close request to a top-level window.
void CloseFromWindowManager(GtkWidget* window);

}  // namespace guitest
