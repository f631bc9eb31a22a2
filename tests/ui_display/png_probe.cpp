// Reads a picture of the screen for the scripts that check windows in it.
//   png_probe FILE            the box of the pixels that differ from the
//                             desktop (the bottom-right pixel): L T R B, or
//                             "none"
//   png_probe FILE L T R B    within that box: the most common colour, how
//                             many pixels differ from it, and the box of
//                             those pixels (or "none")
//   png_probe FILE L T R B rows
//                             the runs of rows in that box that hold more
//                             pixels other than its most common colour
//                             than its emptiest row does (the rows of a
//                             list beside a column of another colour): one
//                             line "rows T B L R COLOUR" each, L R the run's
//                             extent of such pixels, COLOUR its most common
//   png_probe FILE L T R B columns
//                             the runs of columns in that box none of whose
//                             pixels is its most common colour (the lines
//                             that divide a row of cells): one line
//                             "columns L R" each
//   png_probe FILE L T R B BASE.png
//                             the box of the pixels in that box that differ
//                             from the same pixels of BASE.png: "changed L T
//                             R B", or "changed none"
//   png_probe FILE BASE.png windows
//                             of the pixels of FILE other than its desktop
//                             colour (the bottom-right pixel), how many
//                             differ from BASE.png: "differing N of M"
//   png_probe --grab FILE     writes the X screen (the root window of
//                             DISPLAY) to FILE
#include <cairo.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    if (x < left) left = x;
    if (y < top) top = y;
    if (x + 1 > right) right = x + 1;
    if (y + 1 > bottom) bottom = y + 1;
  }
  void Print() const {
    if (right < 0) {
      std::printf(" none\n");
    } else {
      std::printf(" %d %d %d %d\n", left, top, right, bottom);
    }
  }
};

}  // namespace

// The X screen as a PNG file.
int Grab(const char* file) {
  if (!gdk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "png_probe: no display\n");
    return 1;
  }
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  const bool saved = pixbuf && gdk_pixbuf_save(pixbuf, file, "png", nullptr, nullptr);
  if (pixbuf) g_object_unref(pixbuf);
  if (!saved) std::fprintf(stderr, "png_probe: cannot write %s\n", file);
  return saved ? 0 : 1;
}

cairo_surface_t* Read(const char* file) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(file);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
  std::fprintf(stderr, "png_probe: cannot read %s\n", file);
  cairo_surface_destroy(s);
  return nullptr;
}

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  return *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(s) + 4 * x) &
         0xFFFFFF;
}

// How many pixels of the windows in `file` differ in `base`.
int Windows(const char* file, const char* baseFile) {
  cairo_surface_t* s = Read(file);
  cairo_surface_t* base = Read(baseFile);
  auto done = [&](int status) {
    if (s) cairo_surface_destroy(s);
    if (base) cairo_surface_destroy(base);
    return status;
  };
  if (!s || !base) return done(1);
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  if (cairo_image_surface_get_width(base) != width || cairo_image_surface_get_height(base) != height) {
    std::fprintf(stderr, "png_probe: %s and %s differ in size\n", file, baseFile);
    return done(1);
  }
  const uint32_t desktop = Pixel(s, width - 1, height - 1);
  long windows = 0, differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = Pixel(s, x, y);
      if (p == desktop) continue;
      ++windows;
      if (Pixel(base, x, y) != p) ++differing;
    }
  }
  std::printf("differing %ld of %ld\n", differing, windows);
  return done(0);
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--grab") return Grab(argv[2]);
  if (argc == 4 && std::string(argv[3]) == "windows") return Windows(argv[1], argv[2]);
  const bool rows = argc == 7 && std::string(argv[6]) == "rows";
  const bool columns = argc == 7 && std::string(argv[6]) == "columns";
  const bool against = argc == 7 && !rows && !columns;
  if (argc != 2 && argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: png_probe FILE [LEFT TOP RIGHT BOTTOM [rows | columns | BASE.png]] | FILE BASE.png windows | --grab FILE\n");
    return 2;
  }
  cairo_surface_t* s = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "png_probe: cannot read %s\n", argv[1]);
    return 1;
  }
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  auto at = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x) & 0xFFFFFF;
  };
  if (argc == 2) {
    const uint32_t desktop = at(width - 1, height - 1);
    Box box;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y) != desktop) box.Add(x, y);
      }
    }
    std::printf("window");
    box.Print();
  } else {
    int l = std::atoi(argv[2]), t = std::atoi(argv[3]), r = std::atoi(argv[4]), b = std::atoi(argv[5]);
    if (l < 0) l = 0;
    if (t < 0) t = 0;
    if (r > width) r = width;
    if (b > height) b = height;
    std::map<uint32_t, int> counts;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) ++counts[at(x, y)];
    }
    uint32_t common = 0;
    int most = -1;
    for (const auto& c : counts) {
      if (c.second > most) {
        most = c.second;
        common = c.first;
      }
    }
    if (against) {
      cairo_surface_t* base = cairo_image_surface_create_from_png(argv[6]);
      if (cairo_surface_status(base) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(base) != width ||
          cairo_image_surface_get_height(base) != height) {
        std::fprintf(stderr, "png_probe: cannot compare with %s\n", argv[6]);
        return 1;
      }
      const unsigned char* other = cairo_image_surface_get_data(base);
      const int otherStride = cairo_image_surface_get_stride(base);
      Box changed;
      for (int y = t; y < b; ++y) {
        for (int x = l; x < r; ++x) {
          const uint32_t was =
              *reinterpret_cast<const uint32_t*>(other + static_cast<size_t>(y) * otherStride + 4 * x) & 0xFFFFFF;
          if (at(x, y) != was) changed.Add(x, y);
        }
      }
      std::printf("changed");
      changed.Print();
      cairo_surface_destroy(base);
      cairo_surface_destroy(s);
      return 0;
    }
    if (columns) {
      auto full = [&](int x) {
        for (int y = t; y < b; ++y) {
          if (at(x, y) == common) return false;
        }
        return b > t;
      };
      for (int x = l; x < r;) {
        if (!full(x)) {
          ++x;
          continue;
        }
        const int left = x;
        while (x < r && full(x)) ++x;
        std::printf("columns %d %d\n", left, x);
      }
      cairo_surface_destroy(s);
      return 0;
    }
    if (rows) {
      // Each row's count of pixels other than the common colour; a run of
      // rows above the smallest count is one row of the list.
      std::vector<int> counts(b > t ? b - t : 0, 0);
      for (int y = t; y < b; ++y) {
        for (int x = l; x < r; ++x) counts[y - t] += at(x, y) != common ? 1 : 0;
      }
      const int least = counts.empty() ? 0 : *std::min_element(counts.begin(), counts.end());
      for (int y = t; y < b;) {
        if (counts[y - t] <= least) {
          ++y;
          continue;
        }
        const int top = y;
        Box run;
        std::map<uint32_t, int> colours;
        for (; y < b && counts[y - t] > least; ++y) {
          for (int x = l; x < r; ++x) {
            ++colours[at(x, y)];
            if (at(x, y) != common) run.Add(x, y);
          }
        }
        const auto most = std::max_element(colours.begin(), colours.end(),
                                           [](const auto& a, const auto& c) { return a.second < c.second; });
        std::printf("rows %d %d %d %d %06X\n", top, y, run.left, run.right, most->first);
      }
      cairo_surface_destroy(s);
      return 0;
    }
    Box ink;
    int differing = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) {
        if (at(x, y) != common) {
          ++differing;
          ink.Add(x, y);
        }
      }
    }
    std::printf("common %06X differing %d ink", common, differing);
    ink.Print();
  }
  cairo_surface_destroy(s);
  return 0;
}
