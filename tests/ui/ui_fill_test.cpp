// Panel fills painted on the window layer, off screen, and measured pixel
// by pixel: solid colours, gradations, halftones, pictures tiled from the
// rectangle's corner, and what a transparent or unset colour does.
#include "ui/ui_fill.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/test_files.h"
#include "ui/ui_bitmap.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

CUIColor Fixed(COLORREF c) { return CUIColor(static_cast<unsigned long>(c), 0); }
CUIColor Transparent() {
  CUIColor c;
  c.SetTransparent();
  return c;
}

// A 2 x 2 BMP of 24 bits: red, green over blue, black.
std::string Tile() {
  std::string s(54 + 2 * 8, '\0');
  const unsigned char header[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
                                    2,   0,   0,  0, 1, 0, 24, 0};
  for (int i = 0; i < 54; ++i) s[i] = static_cast<char>(header[i]);
  // Bottom row first, each pixel blue, green, red; rows of 8 bytes.
  const unsigned char rows[16] = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  for (int i = 0; i < 16; ++i) s[54 + i] = static_cast<char>(rows[i]);
  return s;
}

class Fills : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    SetUIFileManager(mng(), 0);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    SetUIFileManager(nullptr, 0);
  }
  void Clear() {
    RECT all{0, 0, 16, 16};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  bool Blank() {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (GetPixel(dc_, x, y) != kWhite) return false;
      }
    }
    return true;
  }
  COLORREF At(int x, int y) { return GetPixel(dc_, x, y); }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  quibtest::TempDir dir_;
};

TEST_F(Fills, ColoursGradationsAndHalftones) {
  const RECT r{2, 2, 10, 10};
  CUIFill fill;
  EXPECT_EQ(1, fill.Fill(dc_, &r));
  EXPECT_TRUE(Blank()) << "a new fill is none";

  ASSERT_TRUE(fill.SetFillColor(Fixed(RGB(0, 0, 255))));
  fill.Fill(dc_, &r);
  EXPECT_EQ(RGB(0, 0, 255), At(2, 2));
  EXPECT_EQ(RGB(0, 0, 255), At(9, 9));
  EXPECT_EQ(kWhite, At(10, 10));

  Clear();
  ASSERT_TRUE(fill.SetFillGradation(Fixed(RGB(0, 0, 0)), Fixed(RGB(0, 140, 0)), 1));
  fill.Fill(dc_, &r);
  EXPECT_EQ(RGB(0, 0, 0), At(5, 2));
  EXPECT_EQ(RGB(0, 140, 0), At(5, 9));
  EXPECT_EQ(At(2, 5), At(9, 5)) << "vertical: one colour per row";

  Clear();
  ASSERT_TRUE(fill.SetFillHalftone(Fixed(RGB(255, 0, 0)), Fixed(RGB(0, 0, 255))));
  SetTextColor(dc_, RGB(1, 2, 3));
  SetBkColor(dc_, RGB(4, 5, 6));
  fill.Fill(dc_, &r);
  EXPECT_NE(At(2, 2), At(3, 2));
  EXPECT_EQ(At(2, 2), At(3, 3));
  EXPECT_TRUE((At(2, 2) == RGB(255, 0, 0) && At(3, 2) == RGB(0, 0, 255)) ||
              (At(2, 2) == RGB(0, 0, 255) && At(3, 2) == RGB(255, 0, 0)));
  EXPECT_EQ(RGB(1, 2, 3), GetTextColor(dc_)) << "colours put back";
  EXPECT_EQ(RGB(4, 5, 6), GetBkColor(dc_));

  // Transparent colours draw nothing; unset ones are refused and leave the
  // fill as it was.
  Clear();
  ASSERT_TRUE(fill.SetFillColor(Transparent()));
  fill.Fill(dc_, &r);
  EXPECT_TRUE(Blank());
  ASSERT_TRUE(fill.SetFillGradation(Transparent(), Fixed(RGB(0, 0, 0)), 0));
  fill.Fill(dc_, &r);
  EXPECT_TRUE(Blank());
  EXPECT_FALSE(fill.SetFillColor(CUIColor()));
  EXPECT_FALSE(fill.SetFillGradation(Fixed(0), CUIColor(), 0));
  EXPECT_FALSE(fill.SetFillHalftone(CUIColor(), Fixed(0)));
  EXPECT_EQ(CUIFill::UIFILL_GRADATION, fill.GetFillType());
  CUIColor first;
  EXPECT_TRUE(fill.GetFillColor(first));
  EXPECT_TRUE(first.IsTransparent());
  EXPECT_FALSE(CUIFill().GetFillColor(first));
}

TEST_F(Fills, PicturesAreTiledFromTheRectanglesCorner) {
  const std::string path = dir_.File("tile.bmp");
  quibtest::WriteText(path, Tile());
  CUIFill fill;
  EXPECT_FALSE(fill.SetFillImage("", 0));
  EXPECT_FALSE(fill.SetFillImage(nullptr, 0));
  ASSERT_TRUE(fill.SetFillImage(path.c_str(), 0));
  const RECT r{3, 5, 8, 8};
  fill.Fill(dc_, &r);
  const COLORREF tile[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(0, 0, 0)}};
  for (int y = 5; y < 8; ++y) {
    for (int x = 3; x < 8; ++x) EXPECT_EQ(tile[(y - 5) % 2][(x - 3) % 2], At(x, y)) << x << "," << y;
  }
  EXPECT_EQ(kWhite, At(8, 5));
  EXPECT_EQ(kWhite, At(3, 8));

  // Without a mask the region is the rectangle; with one, the picture's
  // pixels whose first byte (blue) is 0, one pixel in: all but the blue
  // one.
  HRGN region = fill.GetImageRgn(&r);
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(3, box.left);
  EXPECT_EQ(8, box.bottom);
  DeleteObject(region);
  CUIFill masked;
  ASSERT_TRUE(masked.SetFillImage(path.c_str(), 1));
  region = masked.GetImageRgn(&r);
  ASSERT_NE(nullptr, region);
  EXPECT_TRUE(PtInRegion(region, 1, 1));
  EXPECT_TRUE(PtInRegion(region, 2, 2));
  EXPECT_FALSE(PtInRegion(region, 1, 2));
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  DeleteObject(region);

  // A copy takes the description and loads its own picture.
  CUIFill copy;
  copy.SetData(fill);
  EXPECT_EQ(CUIFill::UIFILL_IMAGE, copy.GetFillType());
  Clear();
  copy.Fill(dc_, &r);
  EXPECT_EQ(RGB(255, 0, 0), At(3, 5));

  // A picture that cannot be read leaves the fill blank.
  Clear();
  CUIFill missing;
  ASSERT_TRUE(missing.SetFillImage(dir_.File("none.bmp").c_str(), 0));
  EXPECT_EQ(1, missing.Fill(dc_, &r));
  EXPECT_TRUE(Blank());
}

}  // namespace
