// Pictures of the screen for the display programs: the display's root
// window read from the server, or off screen the window layer's snapshot;
// and the pump that lets the windows settle before a picture is taken.
#ifndef QUIB_TESTS_SUPPORT_SCREEN_PICTURE_H
#define QUIB_TESTS_SUPPORT_SCREEN_PICTURE_H

#include <cairo.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/core/win/window_exports.h"
#include "platform/windows.h"

namespace quibtest {

inline bool Offscreen() { return quibwin::testing::IsOffscreen(); }

// Pumps until nothing more comes for two rounds of 30 ms.
inline void Settle() {
  int quiet = 0;
  for (int i = 0; i < 100 && quiet < 2; ++i) quiet = QuibWindowPump(30) == 0 ? quiet + 1 : 0;
}

struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

inline Picture FromSurface(cairo_surface_t* s) {
  Picture p;
  cairo_surface_flush(s);
  p.width = cairo_image_surface_get_width(s);
  p.height = cairo_image_surface_get_height(s);
  for (int y = 0; y < p.height; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    p.pixels.insert(p.pixels.end(), row, row + p.width);
  }
  return p;
}

// The layer's snapshot, written to `file` in the test's temporary folder
// under the process's number: the runs of one program go on at once and
// would otherwise read each other's pictures.
inline Picture Snapshot(const char* file) {
  const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_" + file;
  EXPECT_EQ(1, QuibWindowSnapshot(path.c_str()));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  Picture p = FromSurface(s);
  cairo_surface_destroy(s);
  unlink(path.c_str());
  return p;
}

inline Picture Screen(const char* snapshotFile) {
  if (Offscreen()) return Snapshot(snapshotFile);
  // Read afresh from the server each time (a cairo source of the root
  // window would keep the first picture it read).
  GdkWindow* root = gdk_get_default_root_window();
  Picture p;
  p.width = gdk_window_get_width(root);
  p.height = gdk_window_get_height(root);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, 0, 0, p.width, p.height);
  const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const guchar* q = data + y * stride + x * channels;
      p.pixels.push_back((static_cast<uint32_t>(q[0]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[2]);
    }
  }
  g_object_unref(pixbuf);
  return p;
}

inline uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_SCREEN_PICTURE_H
