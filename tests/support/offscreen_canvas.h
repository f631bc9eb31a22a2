// An off-screen bitmap of the window layer to paint on and read back, white
// at the start.
#ifndef QUIB_TESTS_SUPPORT_OFFSCREEN_CANVAS_H
#define QUIB_TESTS_SUPPORT_OFFSCREEN_CANVAS_H

#include <vector>

#include "platform/windows.h"

namespace quibtest {

// Keeps a bitmap of the given size selected into a memory device context for the object's whole
// life. Tests paint through the public dc and read back through At, on which the whole-picture
// reads are built. Nothing is cached, so a read shows the pixels as they are then.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give another.
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc, bitmap_);
    Clear();
  }
  ~Canvas() {
    // Selected back first, as a bitmap still in a context cannot be deleted.
    SelectObject(dc, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Clear() {
    const RECT all{0, 0, width_, height_};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  // Every pixel, row by row.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> p;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) p.push_back(At(x, y));
    }
    return p;
  }
  bool Blank() const {
    for (COLORREF c : Pixels()) {
      if (c != RGB(255, 255, 255)) return false;
    }
    return true;
  }

  HDC dc = nullptr;

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_OFFSCREEN_CANVAS_H
