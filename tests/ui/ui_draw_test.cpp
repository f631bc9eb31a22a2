// The drawing helpers on the window layer, off screen: faces, frames and
// gradations measured pixel by pixel on a memory bitmap; the marks from the
// library's bitmaps; triangles; placement and the small services.
#include "ui/ui_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/custom_data.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/resource_table.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ui_color.h"

namespace quibres {
// Resource table defined elsewhere in the tests; the marks test switches to it to make a bitmap
// load fail.
extern const Table kTestFixture;
}

namespace {

// The background colour, which the helpers below read as "not drawn"; a shape painted in pure
// white would not be counted as ink.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Resolved at each call, so the expected value follows the system colours and the contrast mode in
// force at that moment.
COLORREF Named(int n) { return static_cast<COLORREF>(CUIColor::QuibColorToRGB(static_cast<QBCOL>(n))); }

// A white 64 x 64 picture to draw on.
class Canvas : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, 64, 64);
    // A new memory context holds a monochrome bitmap: compatible with the
    // screen, then.
    DeleteObject(bitmap_);
    // The screen DC is needed only to give the bitmap its colour format, and is released at once;
    // the bitmap doesn't depend on it afterwards.
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, 64, 64);
    ReleaseDC(nullptr, screen);
    // The bitmap that came with the context is kept, because it has to go back in before ours can
    // be deleted.
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  void TearDown() override {
    // The order matters: GDI won't delete a bitmap that is still selected into a device context,
    // so the old one goes back first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  void Clear() {
    // FillRect leaves out the right and bottom edges, so 64 covers pixels 0 to 63.
    RECT all{0, 0, 64, 64};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  COLORREF At(int x, int y) { return GetPixel(dc_, x, y); }
  // The box of the pixels that are not white, or an empty one.
  RECT Inked() {
    // Starts inside out, so the first inked pixel sets all four sides. With no ink it stays left
    // 64, right 0, which passes any check that the box lies within some bounds; callers must also
    // check that something was drawn.
    RECT box{64, 64, 0, 0};
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (At(x, y) == kWhite) continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        // One past the pixel, so the box is half open like any RECT and right - left is the width
        // of the ink.
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
    }
    return box;
  }
  // Counts over the half-open range, right and bottom left out; a range one row or column thick
  // measures the width of a shape at that place.
  int InkedIn(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += At(x, y) != kWhite;
    }
    return n;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

using DrawHelpers = Canvas;

TEST_F(DrawHelpers, GradationsRunFromTheFirstColourToTheSecond) {
  // Twenty lines, 4 to 23, so the end colours are expected exactly at 4 and 23 and the background
  // begins at 24.
  RECT r{4, 4, 24, 24};
  ASSERT_TRUE(DrawGradation(dc_, RGB(10, 20, 30), RGB(10, 20, 30), 1, &r));
  for (int y = 4; y < 24; ++y) EXPECT_EQ(RGB(10, 20, 30), At(12, y)) << "equal colours: a solid fill";
  EXPECT_EQ(kWhite, At(24, 12));
  EXPECT_EQ(kWhite, At(12, 24));

  DrawGradation(dc_, RGB(0, 0, 0), RGB(200, 100, 0), 1, &r);
  EXPECT_EQ(RGB(0, 0, 0), At(12, 4)) << "first line";
  EXPECT_EQ(RGB(200, 100, 0), At(12, 23)) << "last line";
  EXPECT_EQ(At(4, 10), At(23, 10)) << "vertical: one colour per line";
  // The fourth argument picks the direction: 0 runs the colours from left to right, 1 from top to
  // bottom.
  DrawGradation(dc_, RGB(0, 0, 0), RGB(200, 100, 0), 0, &r);
  EXPECT_EQ(RGB(0, 0, 0), At(4, 12));
  EXPECT_EQ(RGB(200, 100, 0), At(23, 12));
}

TEST_F(DrawHelpers, ButtonFacesByState) {
  const RECT r{4, 4, 24, 20};
  // The normal face is a vertical gradation from named 9 on row 4 to named 10 on row 19, within
  // the half-open rectangle.
  DrawGradButton(dc_, &r, 0);
  EXPECT_EQ(Named(9), At(10, 4));
  EXPECT_EQ(Named(10), At(10, 19));
  EXPECT_EQ(kWhite, At(24, 10)) << "no ring in the normal state";

  for (int state : {1, 2, 3}) {
    // Needed for each state, because the ring reaches column 24 and row 20, outside the face: a
    // ring left from the state before would satisfy the checks.
    Clear();
    DrawGradButton(dc_, &r, state);
    // The outer ring on the rectangle taken inclusively: columns 4 and 24,
    // rows 4 and 20.
    for (int x = 4; x <= 24; ++x) {
      EXPECT_EQ(Named(17), At(x, 4)) << state;
      EXPECT_EQ(Named(17), At(x, 20)) << state;
    }
    for (int y = 4; y <= 20; ++y) {
      EXPECT_EQ(Named(17), At(4, y)) << state;
      EXPECT_EQ(Named(17), At(24, y)) << state;
    }
    const COLORREF inner = state == 2 ? Named(12) : Named(18);
    // States 1 and 3 have a second ring one pixel inside the first: columns 5 and 23, row 19. The
    // hot state 2 has only the outer one.
    if (state != 2) {
      EXPECT_EQ(Named(18), At(5, 10)) << state;
      EXPECT_EQ(Named(18), At(23, 10)) << state;
      EXPECT_EQ(Named(18), At(10, 19)) << state;
    } else {
      EXPECT_NE(Named(18), At(5, 10)) << "no inner ring when hot";
    }
    (void)inner;
  }
  Clear();
  DrawGradButton(dc_, &r, 5);
  EXPECT_EQ(0, InkedIn(0, 0, 64, 64)) << "another state draws nothing";

  struct Flat {
    int state;
    int named;
  };
  // No clearing between the states: each fill covers the probe at 10, 10, and neighbouring entries
  // expect different colours, so a state that drew nothing would show the one before.
  for (const Flat& f : {Flat{0, 23}, Flat{1, 25}, Flat{2, 24}, Flat{3, 25}}) {
    DrawFlatButton(dc_, &r, f.state);
    EXPECT_EQ(Named(f.named), At(10, 10)) << f.state;
  }
}

TEST_F(DrawHelpers, RectanglesAndFrames) {
  const RECT r{10, 10, 20, 20};
  // The fill comes first and the frame second. With two different colours the picture covers 10 to
  // 18 each way and leaves row and column 19 of the rectangle untouched.
  DrawRect(dc_, RGB(0, 0, 255), RGB(255, 0, 0), &r);
  EXPECT_EQ(RGB(255, 0, 0), At(10, 10)) << "the frame stays visible";
  EXPECT_EQ(RGB(255, 0, 0), At(18, 18)) << "its last pixels lie one short of right - 1";
  EXPECT_EQ(RGB(0, 0, 255), At(11, 11));
  EXPECT_EQ(RGB(0, 0, 255), At(17, 17));
  EXPECT_EQ(kWhite, At(19, 19)) << "the last column and row stay";
  Clear();
  // Equal colours cover the whole rectangle, 10 to 19, one pixel more each way than with a frame
  // of its own colour.
  DrawRect(dc_, RGB(0, 255, 0), RGB(0, 255, 0), &r);
  EXPECT_EQ(RGB(0, 255, 0), At(10, 10));
  EXPECT_EQ(RGB(0, 255, 0), At(19, 19));
  EXPECT_EQ(kWhite, At(20, 20));

  Clear();
  // With neither a fill nor a frame colour nothing may be painted, not even in a default colour.
  DrawRect2(dc_, kNoUIColor, kNoUIColor, &r);
  EXPECT_EQ(0, InkedIn(0, 0, 64, 64));
  DrawRect2(dc_, RGB(0, 0, 255), RGB(255, 0, 0), &r);
  // DrawRect2 is larger than DrawRect on the same rectangle: its frame lies on 20, where the
  // other's last pixels lie on 18.
  EXPECT_EQ(RGB(255, 0, 0), At(20, 20)) << "from left, top to right + 1, bottom + 1";
  EXPECT_EQ(RGB(0, 0, 255), At(15, 15));

  Clear();
  DrawWindowFrame(dc_, &r);
  EXPECT_EQ(Named(1), At(10, 15));
  EXPECT_EQ(kWhite, At(15, 15)) << "hollow";

  // A raised frame: left and top light, right and bottom dark; all four
  // sides left out draws nothing.
  Clear();
  // Red stands for light and blue for dark, so each probe tells which pen drew that side.
  HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), dark = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  // The next to last argument is a mask of sides to leave out; 15 has the bits of all four.
  DrawUIFrame2(dc_, 0, 0, 10, 10, 20, 20, light, dark, nullptr, 0, 15, nullptr);
  EXPECT_EQ(0, InkedIn(0, 0, 64, 64));
  DrawUIFrame2(dc_, 0, 0, 10, 10, 20, 20, light, dark, nullptr, 0, 0, nullptr);
  EXPECT_EQ(RGB(255, 0, 0), At(10, 15));
  EXPECT_EQ(RGB(255, 0, 0), At(15, 10));
  EXPECT_EQ(RGB(0, 0, 255), At(19, 15));
  EXPECT_EQ(RGB(0, 0, 255), At(15, 19));
  Clear();
  DrawUIFrame2(dc_, 0, 1, 10, 10, 20, 20, light, dark, nullptr, 0, 0, nullptr);
  EXPECT_EQ(RGB(0, 0, 255), At(10, 15)) << "pressed: the pens change places";
  Clear();
  // Same arguments as above but through DrawUIFrame, which uses the dark pen for the left side
  // too, even when not pressed. Bit 2 of the mask takes away the top.
  DrawUIFrame(dc_, 0, 0, 10, 10, 20, 20, light, dark, nullptr, 0, 2, nullptr);
  EXPECT_EQ(RGB(0, 0, 255), At(10, 15)) << "every side dark";
  EXPECT_EQ(kWhite, At(15, 10)) << "the top left out";
  // The pens belong to the caller; the frame functions only draw with them, so they're deleted
  // here once the last frame is done.
  DeleteObject(light);
  DeleteObject(dark);

  Clear();
  const RECT half{0, 0, 4, 2};
  Draw3DHalftonBrush(dc_, &half);
  EXPECT_NE(At(0, 0), At(1, 0)) << "a checkerboard";
  EXPECT_EQ(At(0, 0), At(1, 1));
  // Which of the two colours starts the pattern is left open; only the alternation and the pair of
  // colours, face and highlight, are fixed.
  EXPECT_TRUE((At(0, 0) == GetSysColor(COLOR_BTNFACE) && At(1, 0) == GetSysColor(COLOR_BTNHIGHLIGHT)) ||
              (At(1, 0) == GetSysColor(COLOR_BTNFACE) && At(0, 0) == GetSysColor(COLOR_BTNHIGHLIGHT)));
  // Without a device context to paint on it reports 0.
  EXPECT_EQ(0, PaintUIFace(nullptr, 0, 0x10000, &half, nullptr, nullptr, 0, 0));
}

TEST_F(DrawHelpers, MarksAreCentredCellsOfTheSizeTheRectangleAllows) {
  const RECT r{0, 0, 20, 20};
  // In a square of 20 the close mark has to stay in a centred cell of 12 pixels: (20 - 12) / 2 =
  // 4, so columns and rows 4 to 15.
  ASSERT_TRUE(DrawCloseBitmap(dc_, &r, 0));
  const RECT box = Inked();
  EXPECT_GE(box.left, 4);
  EXPECT_GE(box.top, 4);
  EXPECT_LE(box.right, 16);
  EXPECT_LE(box.bottom, 16);
  // Needed beside the box checks, which an empty picture would pass.
  EXPECT_GT(InkedIn(4, 4, 16, 16), 0);

  struct Case {
    int side;
    int cell;
  };
  // The sides sit on both edges of each step: 18 and up takes the 18-pixel cell, 17 down to 10 the
  // 10-pixel one, and 9 the 6-pixel one.
  for (const Case& c : {Case{30, 18}, Case{18, 18}, Case{17, 10}, Case{10, 10}, Case{9, 6}}) {
    Clear();
    const RECT square{0, 0, c.side, c.side};
    ASSERT_TRUE(DrawFixedBitmap(dc_, &square, 0)) << c.side;
    const RECT ink = Inked();
    // Whole-number division: 17 - 10 leaves 7, so the cell starts at 3 and the odd pixel goes to
    // the right and bottom. For 9 with a cell of 6 it starts at 1.
    const int at = (c.side - c.cell) / 2;
    EXPECT_GE(ink.left, at) << c.side;
    EXPECT_LE(ink.right, at + c.cell) << c.side;
    // Also catches a call that drew nothing: the empty box has a width of -64, though it passes
    // the two checks before.
    EXPECT_GT(ink.right - ink.left, c.cell / 2) << "the cell fills its size: " << c.side;
  }
  Clear();
  DrawCloseButton(dc_, &r, 1, 0);
  EXPECT_EQ(Named(17), At(0, 10)) << "a pressed face";
  EXPECT_EQ(FALSE, DrawSwitchBitmap(dc_, &r, 4, 0)) << "no such switch";

  // The fixture table has no such bitmap, so the load fails and the function must say so. Passing
  // null brings the library's own resources back, and the same mark then draws.
  quibwin::testing::SetResources(&quibres::kTestFixture);
  EXPECT_FALSE(DrawSpellAaBitmap(dc_, &r, 0)) << "no bitmap to load";
  quibwin::testing::SetResources(nullptr);
  EXPECT_TRUE(DrawSpellAaBitmap(dc_, &r, 2));
}

TEST_F(DrawHelpers, TrianglesOfLines) {
  DrawTriAngleBitmap(dc_, 0, 0, 16, 1, 1, RGB(0, 0, 0));
  // Two triangles of four lines each, tips up, on column 7.
  EXPECT_EQ(0, InkedIn(0, 0, 16, 3));
  EXPECT_EQ(0, InkedIn(0, 11, 16, 16));
  // The first triangle takes rows 3 to 6 and the second 7 to 10, with lines of 1, 3, 5 and 7
  // pixels; the first and last line of each are measured.
  for (int first : {3, 7}) {
    EXPECT_EQ(1, InkedIn(0, first, 16, first + 1));
    EXPECT_EQ(RGB(0, 0, 0), At(7, first));
    EXPECT_EQ(7, InkedIn(0, first + 3, 16, first + 4));
  }
  Clear();
  // Without a colour the button text colour is used. Turned to the right, the two triangles take
  // columns 3 to 6 and 7 to 10, so column 10 holds a single pixel.
  DrawTriAngleBitmap(dc_, 0, 0, 16, 1, 0, kNoUIColor);
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), At(10, 8)) << "pointing right: the tip of the second at column 10";
  EXPECT_EQ(1, InkedIn(10, 0, 11, 16));

  Clear();
  DrawTriAngleMenuMark(dc_, 0, 0, 16, 1);
  // N = 4: columns 5 to 8, the tip alone at the right on row 8.
  EXPECT_EQ(1, InkedIn(8, 0, 9, 16));
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), At(8, 8));
  // The base column has 2 * 4 - 1 = 7 pixels, and each column towards the tip has two fewer.
  EXPECT_EQ(7, InkedIn(5, 0, 6, 16));
  EXPECT_EQ(0, InkedIn(9, 0, 16, 16));

  Clear();
  DrawSingleTriAngleBitmap(dc_, 0, 0, 24, 24, 1, RGB(0, 0, 255));
  EXPECT_EQ(RGB(0, 0, 255), At(12, 10)) << "pointing down";
  EXPECT_EQ(kWhite, At(12, 17));

  // The caller gets a bitmap of its own and has to delete it. It is read through a second memory
  // context, so the canvas isn't touched.
  HBITMAP arrow = CreateScrollBarBitmap(dc_, 16, 16, 0, RGB(0, 0, 0));
  ASSERT_NE(nullptr, arrow);
  HDC memory = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(memory, arrow);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), GetPixel(memory, 0, 8));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), GetPixel(memory, 8, 1)) << "type 0 starts one row down";
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), GetPixel(memory, 8, 8));
  EXPECT_EQ(GetSysColor(COLOR_SCROLLBAR), GetPixel(memory, 2, 12));
  // Deselected before it is deleted, and the context is used again for the next arrow.
  SelectObject(memory, old);
  DeleteObject(arrow);
  // Here a missing colour means a disabled arrow in the grey text colour, unlike the triangles
  // above, which fall back to the button text colour.
  arrow = CreateScrollBarBitmap(dc_, 16, 16, 1, kNoUIColor);
  old = SelectObject(memory, arrow);
  EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), GetPixel(memory, 8, 7)) << "disabled";
  SelectObject(memory, old);
  DeleteObject(arrow);
  DeleteDC(memory);
}

TEST_F(DrawHelpers, SortAndExpandButtons) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  // 40 x 20: the drop-down quarter starts at x 30; the separator lies just
  // left of it, the triangle's top edge runs along row 9 from column 31.
  const RECT r{0, 0, 40, 20};
  DrawSortButton(dc_, 0, &r, 0, 0);
  EXPECT_EQ(face, At(5, 5));
  EXPECT_EQ(shadow, At(29, 1));
  EXPECT_EQ(shadow, At(29, 18));
  EXPECT_EQ(face, At(28, 10));
  // The flat edge is on top, so the triangle points down: row 9 is inked at column 33, while 13
  // below and 7 above are plain face.
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), At(33, 9)) << "the triangle";
  EXPECT_EQ(face, At(33, 13));
  EXPECT_EQ(face, At(33, 7));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), At(0, 10)) << "the frame's sides in the dark shadow";
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), At(39, 10));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), At(20, 19));

  Clear();
  // The second argument is the pressed state: the face takes the window colour, and the separator
  // and the triangle go.
  DrawSortButton(dc_, 1, &r, 0, 0);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), At(5, 5)) << "pressed";
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), At(29, 5)) << "no separator";
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), At(33, 10)) << "no triangle";
  Clear();
  DrawSortButton(dc_, 0, &r, 2, 0);
  // Inverting flips the 24 colour bits, so a face of 0xC8D0D4 turns into 0x372F2B. The probe at 5,
  // 5 shows that the main part is left alone.
  EXPECT_EQ(face ^ 0xFFFFFF, At(35, 4)) << "the drop-down part inverted";
  EXPECT_EQ(face, At(5, 5));
  Clear();
  DrawSortButton(dc_, 0, &r, 1, 3);
  // Column 20 lies outside the drop-down quarter, so its inversion shows that 1 covers more than 2
  // does.
  EXPECT_EQ(face ^ 0xFFFFFF, At(20, 2)) << "the whole button inverted";

  // 30 x 16: a 10-pixel expand mark at 3, 3; the frame in the shadow colour.
  Clear();
  const RECT e{0, 0, 30, 16};
  DrawExpandButton(dc_, 0, &e, 0);
  int marked = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 1; x < 29; ++x) {
      // Rows 0 and 15 belong to the frame, as do columns 0 and 29, which the loop bounds leave
      // out; whatever else isn't face colour has to be the mark.
      if (y == 0 || y == 15 || At(x, y) == face) continue;
      ++marked;
      // A mark of 10 in a height of 16 starts at (16 - 10) / 2 = 3 and ends before 13.
      EXPECT_TRUE(x >= 3 && x < 13 && y >= 3 && y < 13) << x << "," << y;
    }
  }
  // Without this an unmarked button would pass, since the check inside the loop would never run.
  EXPECT_GT(marked, 0);
  EXPECT_EQ(shadow, At(0, 8));
  EXPECT_EQ(shadow, At(29, 8));
  EXPECT_EQ(shadow, At(15, 0));
  EXPECT_EQ(shadow, At(15, 15));
}

TEST_F(DrawHelpers, ButtonFramesSeparatorsAndCaptions) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // DrawUIFrame draws every side with the dark pen; the first button frame
  // takes the rectangle one pixel larger.
  const RECT r{2, 2, 10, 10};
  DrawButtonFrame1(dc_, &r, 0);
  EXPECT_EQ(shadow, At(2, 5));
  // Taken one pixel larger, the rectangle has its right and bottom sides on 10 and not on 9.
  EXPECT_EQ(shadow, At(10, 5));
  EXPECT_EQ(shadow, At(5, 10));
  EXPECT_EQ(kWhite, At(11, 5)) << "no outer line on the picture";
  // A null context or a null rectangle must simply be put up with; the test is that both calls
  // return.
  DrawButtonFrame1(nullptr, &r, 0);
  DrawButtonFrame1(dc_, nullptr, 0);

  Clear();
  DrawKugiriLine(dc_, POINT{5, 3}, 6, 0, 0);
  // The sum puts one on each side: six inked pixels plus 1 is 7. They are columns 5 to 10.
  EXPECT_EQ(7, InkedIn(0, 0, 64, 64) + 1) << "six pixels, the end left out";
  EXPECT_EQ(shadow, At(5, 3));
  EXPECT_EQ(kWhite, At(11, 3));
  Clear();
  DrawKugiriLine(dc_, POINT{5, 3}, 6, 1, 0);
  EXPECT_EQ(shadow, At(4, 3)) << "vertical: one column to the left";
  // Six pixels downwards from row 3 end at row 8.
  EXPECT_EQ(shadow, At(4, 8));
  EXPECT_EQ(kWhite, At(4, 9));

  Clear();
  const RECT caption{0, 0, 20, 12};
  EXPECT_EQ(1, PaintUICaption(nullptr, dc_, &caption));
  // The caption is a vertical gradation from named 4 on its first row to named 5 on its last, 11;
  // it works without a window.
  EXPECT_EQ(Named(4), At(5, 0));
  EXPECT_EQ(Named(5), At(5, 11));
}

// For helpers that work on windows, points and shared tables and need no picture. The forced mode
// gives them the fixed screen that the numbers below rely on.
class Placement : public quibtest::HostedTest {
 protected:
  void SetUp() override { quibwin::testing::ForceMode(true); }
};

TEST_F(Placement, WindowsStayOnTheScreen) {
  // Off screen the screen is 1024 x 768, one monitor whose work area is
  // all of it.
  POINT p{-50, 700};
  AdjustWindowPos(&p, SIZE{100, 100});
  // Both axes are corrected separately: -50 is brought up to 0, and 700 + 100 passes 768, so y
  // becomes 768 - 100 = 668.
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(668, p.y);
  p = POINT{1000, 10};
  AdjustWindowPos(&p, SIZE{100, 100});
  EXPECT_EQ(924, p.x);

  // Hanging out on the left by at most width - right part.
  p = POINT{-500, 10};
  AdjustWindowPos2(&p, SIZE{200, 100}, 20, 50, 60);
  // The right part is 60, so at most 200 - 60 = 140 pixels may hang out on the left and -500 is
  // brought back to -140.
  EXPECT_EQ(-140, p.x);
  p = POINT{300, 10};
  AdjustWindowPos2(&p, SIZE{200, 100}, 20, 50, 60);
  EXPECT_EQ(300, p.x) << "on the screen: it stays";

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QuibPlacementTest";
  RegisterClassExA(&wc);
  // (1024 - 104) / 2 + 4 = 464 exactly: half-way rounds up.
  for (const int width : {104, 100, 108}) {
    HWND w = CreateWindowExA(0, "QuibPlacementTest", "", WS_POPUP, 7, 9, width, 50, nullptr, nullptr, nullptr, nullptr);
    moveWindowCenter(w);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(0, r.left % 8) << width;
    // The left edge is rounded to a multiple of 8 by adding 4 and clearing the low three bits.
    // Width 100 gives 462 + 4 = 466 and so 464; width 108 gives 458 + 4 = 462 and so 456.
    EXPECT_EQ(((1024 - width) / 2 + 4) & ~7, r.left) << width;
    // The height isn't rounded: (768 - 50) / 2 = 359.
    EXPECT_EQ(359, r.top);
    EXPECT_EQ(width, r.right - r.left);
    DestroyWindow(w);
  }
}

TEST_F(Placement, DoubleClicksByTimeAndPlace) {
  // Read from the system, so the cases on both sides of the limit move with the setting.
  const DWORD t = GetDoubleClickTime();
  struct Case {
    const char* name;
    DWORD time;
    POINT point;
    int expected;
  };
  const POINT before{100, 100};
  const Case cases[] = {
      {"at once, same place", 1000, {100, 100}, 1},
      {"one millisecond inside", 1000 + t - 1, {101, 99}, 1},
      {"exactly the double-click time", 1000 + t, {100, 100}, 0},
      {"too far", 1000, {100 + GetSystemMetrics(SM_CXDOUBLECLK), 100}, 0},
  };
  // The earlier click is at 1000 and 100, 100. The time has to be strictly below the limit, and
  // being too far away fails even with no time between the clicks.
  for (const Case& c : cases) EXPECT_EQ(c.expected, IsDblclkFromTimePt(c.time, 1000, c.point, before)) << c.name;
  EXPECT_EQ(1, IsDblclkFromTimePt(5, 0, POINT{0, 0}, POINT{1, 1})) << "the box is cut at 0";
}

TEST_F(Placement, ActiveWindowAndCursors) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QuibActiveTest";
  RegisterClassExA(&wc);
  // Created without WS_VISIBLE, so the first search finds nothing. The order of creation matters
  // too: the later windows lie above this one.
  HWND titled = CreateWindowExA(0, "QuibActiveTest", "Editor", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  HWND owned = CreateWindowExA(0, "QuibActiveTest", "Owned", WS_POPUP, 0, 0, 50, 50, titled, nullptr, nullptr,
                               nullptr);
  HWND untitled = CreateWindowExA(0, "QuibActiveTest", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(nullptr, GetActiveWindowUILIB()) << "nothing visible";
  // Shown without being activated, so the answer has to come from searching the windows and not
  // from which one was activated last.
  ShowWindow(titled, SW_SHOWNOACTIVATE);
  ShowWindow(owned, SW_SHOWNOACTIVATE);
  ShowWindow(untitled, SW_SHOWNOACTIVATE);
  EXPECT_EQ(titled, GetActiveWindowUILIB()) << "past the owned and the untitled windows above it";
  // The owned window goes before its owner, because destroying the owner would destroy it as well
  // and leave its handle stale.
  DestroyWindow(untitled);
  DestroyWindow(owned);
  DestroyWindow(titled);
  // Comes last, as a class can't be unregistered while a window of it still exists.
  UnregisterClassA("QuibActiveTest", nullptr);

  // The system's sizing cursors: west-east, north-south and the diagonals.
  const LPCSTR kWestEast = MAKEINTRESOURCEA(32644), kNorthSouth = MAKEINTRESOURCEA(32645),
               kNorthWest = MAKEINTRESOURCEA(32642), kNorthEast = MAKEINTRESOURCEA(32643);
  struct Case {
    int code;
    LPCSTR cursor;
  };
  // Opposite sides share a cursor, 1 with 3 and 2 with 4, and so do opposite corners, 5 with 7 and
  // 6 with 8. The codes just outside, 0 and 9, fall back to the arrow.
  for (const Case& c : {Case{1, kWestEast}, Case{3, kWestEast}, Case{2, kNorthSouth}, Case{4, kNorthSouth},
                        Case{5, kNorthWest}, Case{7, kNorthWest}, Case{6, kNorthEast}, Case{8, kNorthEast},
                        Case{0, IDC_ARROW}, Case{9, IDC_ARROW}}) {
    CallSetCursor(c.code);
    // SetCursor hands back the cursor that was set before and takes it away, so each code starts
    // with none and can't pass on the one before.
    EXPECT_EQ(LoadCursorA(nullptr, c.cursor), SetCursor(nullptr)) << c.code << ": the cursor it set";
  }
}

TEST_F(Placement, SystemColoursReachTheProfilesColourTable) {
  std::unique_ptr<tag_SharedData> shared(new tag_SharedData());
  // lpShared is a plain global pointer to memory this test owns; it is set to null further down,
  // before that memory goes.
  lpShared = shared.get();
  // The flags say which of the two indexes counts. The last entry has indexes but no flags, so its
  // colours have to stay as they are.
  const SYSCOLORDATA sources[] = {{SYSCOLOR_FORE, COLOR_HIGHLIGHT, 0}, {SYSCOLOR_BACK, 0, COLOR_WINDOW},
                                  {SYSCOLOR_FORE | SYSCOLOR_BACK, COLOR_BTNTEXT, COLOR_BTNFACE}, {0, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    SetSharedField(lpShared, prof_setting::kSysColours + sizeof(SYSCOLORDATA) * i, sources[i]);
    // Markers of 7 and 1: whatever UpdateSystemColor should leave alone must still hold them
    // afterwards.
    SetSharedField(lpShared, prof_setting::kColours + sizeof(COLORDATA) * i, COLORDATA{7, 7, 1});
  }
  UpdateSystemColor();
  auto colour = [&](int i) { return SharedField<COLORDATA>(lpShared, prof_setting::kColours + sizeof(COLORDATA) * i); };
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), colour(0).crFore);
  EXPECT_EQ(7u, colour(0).crBack);
  EXPECT_EQ(7u, colour(1).crFore);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), colour(1).crBack);
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), colour(2).crFore);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), colour(2).crBack);
  EXPECT_EQ(7u, colour(3).crFore);
  EXPECT_EQ(1u, colour(3).bMarker);
  lpShared = nullptr;

  LOGFONTW wide{};
  wide.lfHeight = -12;
  wide.lfWeight = 700;
  wide.lfCharSet = SHIFTJIS_CHARSET;
  const char16_t face[] = u"ＭＳ ゴシック";
  // Seven characters, two letters, a space and four kana; the rest of the zeroed structure ends
  // the name.
  std::copy(face, face + 7, wide.lfFaceName);
  LOGFONTA narrow;
  // Filled with a pattern, so a field left unwritten or a name without its closing zero shows up
  // below.
  std::memset(&narrow, 0x5A, sizeof narrow);
  ConvLogFontWtoA(&narrow, &wide);
  EXPECT_EQ(-12, narrow.lfHeight);
  EXPECT_EQ(700, narrow.lfWeight);
  EXPECT_EQ(SHIFTJIS_CHARSET, narrow.lfCharSet);
  // The name in Shift-JIS: two bytes for each full-width character and one for the space, 13 in
  // all, well within the 32 of the narrow name field.
  EXPECT_STREQ("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", narrow.lfFaceName);

  POINT tray{};
  EXPECT_EQ(0, FindTrayIconPos(&tray)) << "no notification area in this process";
  char path[64] = "";
  EXPECT_EQ(0, GetZorvetAppPath("Some.Application", path, sizeof path)) << "no registry table";
}

}  // namespace
