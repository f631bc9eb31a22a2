// The pixmap of the GTK extension module as the palette reaches it: the
// image data it is handed and the types of the gtk_jpixmap_method slots
// that take that data. The module defines those slots with exactly these
// types: a call through a pointer of another function type is undefined.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

// Image data handed to the extension module's pixmap: the full-colour XPM,
// the low-colour XPM (may be null), and two words the palette leaves 0.
struct _GtkJXpmData {
  const char** full;
  const char** low;
  intptr_t reserved[2];
};

namespace jpixmap {

constexpr int kNewSlot = 0;
constexpr int kNewRegionSlot = 4;
constexpr int kSetImageSlot = 6;

// A pixmap showing the image (mode 0 low colour, 1 full colour).
typedef GtkWidget* (*NewFn)(const _GtkJXpmData* data, int mode);
// A pixmap showing the part x, y, width, height of the image.
typedef GtkWidget* (*NewRegionFn)(const _GtkJXpmData* data, int mode, int x, int y, int width,
                                  int height);
typedef void (*SetImageFn)(GtkWidget* pixmap, const _GtkJXpmData* data);

}  // namespace jpixmap
