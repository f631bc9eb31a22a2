// Application-wide services of the window layer: GTK set-up, the image
// registry, string, tips and help tables, tool tips, centring and the
// keyboard-type probe. Their state lives in the application object.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/ck_types.h"

// Stores an owned copy of the help browser's path.
void Aedp_SetHelpBrowser(const char* path);
