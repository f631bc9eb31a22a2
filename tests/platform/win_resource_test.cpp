// The library's resources through the Win32 calls that find them: the
// library's own table for the marks, and a small table of the tests
// (ui/resource_fixture.txt) for every kind, numbers, strings and the
// resource data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/win/resource_table.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace quibres {
// Without extern a const at namespace scope would be local to this file; with it, the name refers
// to the table defined elsewhere.
extern const Table kTestFixture;
}

namespace {

// Any non-null instance names the library.
HINSTANCE Library() { return reinterpret_cast<HINSTANCE>(0x1000); }

// Reads the size back through GetObject, whose answer is the number of bytes it stored. The
// structure starts zeroed, so a handle that is not a bitmap shows up as a failed expectation and a
// size of 0 by 0, not as stray numbers.
SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info{};
  EXPECT_EQ(static_cast<int>(sizeof info), GetObject(bitmap, sizeof info, &info));
  return SIZE{info.bmWidth, info.bmHeight};
}

// The colour of a pixel of a bitmap, as 0x00BBGGRR.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  // The bitmap has to leave the DC before the DC is deleted. A bitmap can be selected into only
  // one DC at a time, and the tests call this again and again on the same one.
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

class LibraryResources : public quibtest::HostedTest {
 protected:
  void SetUp() override { quibwin::testing::ForceMode(true); }
};

// Each mark is a strip of two square cells, the mask on the left and the image on the right, so a
// cell of 12 means a bitmap of 24 by 12. The test checks the size, then compares the two cells
// pixel by pixel.
TEST_F(LibraryResources, MarksAreTwoCellStripsOfTheirSizes) {
  struct Mark {
    const char* name;
    int cell;
    // True by default, so just the two sound marks spell it out as false. The 18 rows thus stand
    // for 16 * 2 + 2 = 34 bitmaps.
    bool pressedForm = true;  // a "_f" form beside it
  };
  const Mark marks[] = {
      {"CloseBMP", 12},         {"PosPin18", 18},         {"PosPin10", 10},
      {"PosPin6", 6},           {"CharExpand18", 18},     {"CharExpand10", 10},
      {"CharExpand6", 6},       {"SpellAa20", 20},        {"SpellAa12", 12},
      {"SpellAa8", 8},          {"Menu20", 20},           {"Menu12", 12},
      {"Menu8", 8},             {"SwitchHomonymBMP", 12}, {"SwitchWickettBMP", 12},
      {"ScrollCmntWndBMP", 12}, {"SoundBMP", 12, false},    {"SoundBMP_L", 20, false},
  };
  for (const Mark& m : marks) {
    std::vector<std::string> names{m.name};
    if (m.pressedForm) names.push_back(std::string(m.name) + "_f");
    for (const std::string& name : names) {
      HBITMAP b = LoadBitmapA(Library(), name.c_str());
      // An assertion and not an expectation, since the size and pixel checks below mean nothing
      // for a null handle.
      ASSERT_NE(nullptr, b) << name;
      const SIZE s = SizeOf(b);
      EXPECT_EQ(2 * m.cell, s.cx) << name;
      EXPECT_EQ(m.cell, s.cy) << name;
      // The mask shows the mark black on white, the image the mark on black.
      int masked = 0, painted = 0;
      for (int y = 0; y < m.cell; ++y) {
        for (int x = 0; x < m.cell; ++x) {
          // The same point in both cells: with a cell of 12, column 3 of the mask goes with column
          // 15 of the image.
          const COLORREF mask = PixelOf(b, x, y), image = PixelOf(b, m.cell + x, y);
          EXPECT_TRUE(mask == 0 || mask == 0xFFFFFF) << name;
          if (mask == 0) {
            ++masked;
            EXPECT_NE(0u, image) << name << " at " << x << "," << y;
          } else {
            EXPECT_EQ(0u, image) << name << " at " << x << "," << y;
          }
          // Counted outside the branches above, so it depends on the image alone and can be held
          // against the count taken from the mask.
          painted += image != 0;
        }
      }
      // An all white mask beside an all black image would pass each pixel check above; this is
      // what rejects an empty drawing.
      EXPECT_GT(masked, 0) << name;
      EXPECT_EQ(masked, painted) << name;
      DeleteObject(b);
    }
  }
  EXPECT_EQ(nullptr, LoadBitmapA(Library(), "NoSuchBitmap"));
  EXPECT_EQ(nullptr, LoadBitmapA(nullptr, "CloseBMP")) << "a null instance names the system";
}

class FixtureResources : public LibraryResources {
 protected:
  void SetUp() override {
    LibraryResources::SetUp();
    // The table is set for the library and not for this object, so TearDown has to drop it again;
    // the tests of the base fixture look for marks that are in the library's own table.
    quibwin::testing::SetResources(&quibres::kTestFixture);
  }
  void TearDown() override { quibwin::testing::SetResources(nullptr); }
};

TEST_F(FixtureResources, BitmapsByNameOrNumber) {
  HBITMAP strip = LoadBitmapA(Library(), "strip");
  ASSERT_NE(nullptr, strip) << "names are compared without case";
  EXPECT_EQ(4, SizeOf(strip).cx);
  EXPECT_EQ(2, SizeOf(strip).cy);
  // Row 0 is the top one: red, white, green, black. The last pixel of row 1 is green, which tells
  // the two rows apart and would catch a strip turned upside down.
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(strip, 0, 0));
  EXPECT_EQ(RGB(255, 255, 255), PixelOf(strip, 1, 0));
  EXPECT_EQ(RGB(0, 255, 0), PixelOf(strip, 2, 0));
  EXPECT_EQ(RGB(0, 0, 0), PixelOf(strip, 3, 0));
  EXPECT_EQ(RGB(0, 255, 0), PixelOf(strip, 3, 1));
  DeleteObject(strip);

  // The two ways to write a number: in the pointer itself, and as decimal text after a #. Both
  // must reach the same bitmap.
  const LPCSTR names[] = {MAKEINTRESOURCEA(301), "#301"};
  for (LPCSTR name : names) {
    HBITMAP b = LoadBitmapA(Library(), name);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(RGB(0, 255, 0), PixelOf(b, 0, 0));
    DeleteObject(b);
  }
  EXPECT_EQ(nullptr, LoadBitmapA(Library(), "301")) << "a name of digits without # is a name";
  EXPECT_EQ(nullptr, LoadBitmapA(Library(), MAKEINTRESOURCEA(302)));
  EXPECT_EQ(nullptr, LoadBitmapA(Library(), "#")) << "no number";
  EXPECT_EQ(nullptr, LoadBitmapA(Library(), "Dot")) << "an icon is no bitmap";

  // One drawing gives the mask and the image; a copy changes colours.
  HBITMAP mark = LoadBitmapA(Library(), "Mark");
  HBITMAP markF = LoadBitmapA(Library(), "MARK_F");
  ASSERT_NE(nullptr, mark);
  ASSERT_NE(nullptr, markF);
  // Two cells of 3 pixels, so mask column 1 goes with image column 4 and mask column 0 with image
  // column 3.
  EXPECT_EQ(6, SizeOf(mark).cx);
  EXPECT_EQ(RGB(255, 255, 255), PixelOf(mark, 0, 0));
  EXPECT_EQ(RGB(0, 0, 0), PixelOf(mark, 1, 0));
  EXPECT_EQ(RGB(0, 0, 0), PixelOf(mark, 3, 0));
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(mark, 4, 0));
  // The same pixel is red in "Mark" and green here, while the mask pixel checked next is black in
  // both: the copy differs in colour and not in shape.
  EXPECT_EQ(RGB(0, 255, 0), PixelOf(markF, 4, 0));
  EXPECT_EQ(RGB(0, 0, 0), PixelOf(markF, 1, 0));
  DeleteObject(mark);
  DeleteObject(markF);

  // Twice the size of the 4 by 2 strip, so pixel (1, 1) falls in the block drawn from source pixel
  // (0, 0), which is red.
  HANDLE scaled = LoadImageA(Library(), "Strip", IMAGE_BITMAP, 8, 4, 0);
  ASSERT_NE(nullptr, scaled);
  EXPECT_EQ(8, SizeOf(static_cast<HBITMAP>(scaled)).cx);
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(static_cast<HBITMAP>(scaled), 1, 1));
  DeleteObject(scaled);
  EXPECT_EQ(nullptr, LoadImageA(Library(), "Strip", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))
      << "never a file";
}

TEST_F(FixtureResources, IconsAndCursorsCarryTheirMasks) {
  HICON dot = LoadIconA(Library(), "Dot");
  ASSERT_NE(nullptr, dot);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(dot, &info));
  EXPECT_EQ(1, info.fIcon);
  // A white mask pixel keeps the background, a black one gives way to the colour bitmap. Pixel (1,
  // 0) is therefore drawn, in red.
  EXPECT_EQ(RGB(255, 255, 255), PixelOf(info.hbmMask, 0, 0)) << "transparent";
  EXPECT_EQ(RGB(0, 0, 0), PixelOf(info.hbmMask, 1, 0));
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(info.hbmColor, 1, 0));
  // GetIconInfo makes new bitmaps that belong to the caller; destroying the icon does not free
  // them.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  DestroyIcon(dot);

  HCURSOR cursor = LoadCursorA(Library(), MAKEINTRESOURCEA(201));
  ASSERT_NE(nullptr, cursor);
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  // fIcon is 0 for a cursor, and the hotspot is then the cursor's own: column 1, row 2.
  EXPECT_EQ(0, info.fIcon);
  EXPECT_EQ(1u, info.xHotspot);
  EXPECT_EQ(2u, info.yHotspot);
  // Mask and image: transparent (1, 0), black (0, 0), white (0, 1), inverted (1, 1).
  const struct {
    // The screen is ANDed with the mask, then XORed with the image. White in both therefore
    // inverts: a background of 0x123456 becomes 0xEDCBA9.
    int x, y;
    COLORREF mask, image;
  } pixels[] = {{0, 0, 0xFFFFFF, 0}, {1, 0, 0, 0}, {1, 1, 0, 0xFFFFFF}, {0, 2, 0xFFFFFF, 0xFFFFFF}};
  for (const auto& p : pixels) {
    EXPECT_EQ(p.mask, PixelOf(info.hbmMask, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(p.image, PixelOf(info.hbmColor, p.x, p.y)) << p.x << "," << p.y;
  }
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  EXPECT_EQ(nullptr, LoadCursorA(Library(), MAKEINTRESOURCEA(202)));
  EXPECT_NE(nullptr, LoadCursorA(nullptr, IDC_ARROW)) << "the system's cursors stay";
}

TEST_F(FixtureResources, StringsInTheSystemCodePageCutOnACharacter) {
  char buffer[32];
  // The length counts bytes without the terminator: two characters of two bytes each.
  EXPECT_EQ(4, LoadString(Library(), 1500, buffer, sizeof buffer));
  EXPECT_EQ(std::string("\x95\xCF\x8A\xB7"), buffer) << "変換 in Shift-JIS";
  // A null instance still finds the library's string, unlike LoadBitmapA, where null names the
  // system.
  EXPECT_EQ(5, LoadString(nullptr, 1501, buffer, sizeof buffer));
  EXPECT_STREQ("Close", buffer);

  // The size includes the terminator, and a two-byte character is never split. Size 4 leaves 3
  // bytes, room for one character, so the length is 2; size 2 leaves a single byte, so nothing is
  // copied.
  struct Cut {
    int size;
    int length;
  };
  for (const Cut& c : {Cut{5, 4}, Cut{4, 2}, Cut{3, 2}, Cut{2, 0}, Cut{1, 0}}) {
    // Refilled for each size, so that a zero found at the end of the text was written by this call
    // and is not left from the one before.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(c.length, LoadString(Library(), 1502, buffer, c.size)) << "size " << c.size;
    EXPECT_EQ(0, buffer[c.length]) << "size " << c.size;
  }
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(0, LoadString(Library(), 1503, buffer, sizeof buffer));
  EXPECT_EQ(0, buffer[0]) << "a missing string leaves an empty buffer";
  EXPECT_EQ(0, LoadString(Library(), 1500, nullptr, 10));
}

// Checks the raw bytes against the layouts Windows uses in its resource files. The calls pass a
// null module and still reach the fixture's table.
TEST_F(FixtureResources, FindResourceGivesWindowsData) {
  // Strings 1488 to 1503 are block 94: counted UTF-16 strings.
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1500 / 16 + 1), RT_STRING);
  ASSERT_NE(nullptr, found);
  const WORD* block = static_cast<const WORD*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(nullptr, block);
  // A string is a length word followed by that many UTF-16 units, with no terminator, and a
  // missing one is a single zero word. Twelve zero words thus lead to string 1500, the thirteenth
  // of the block, since 1500 - 1488 = 12.
  const WORD* p = block;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(0, *p++) << "string " << 1488 + i;
  EXPECT_EQ(2, p[0]);
  EXPECT_EQ(u'変', p[1]);
  EXPECT_EQ(u'換', p[2]);
  // The length of string 1501, right after the length word and two units of string 1500.
  EXPECT_EQ(5, p[3]) << "Close";
  EXPECT_EQ(nullptr, FindResourceA(nullptr, MAKEINTRESOURCEA(2), RT_STRING)) << "an empty block";

  found = FindResourceA(nullptr, "Strip", RT_BITMAP);
  ASSERT_NE(nullptr, found);
  const BYTE* dib = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  BITMAPINFOHEADER header;
  // Copied out instead of read through a cast pointer, so the resource bytes need no particular
  // alignment.
  std::memcpy(&header, dib, sizeof header);
  EXPECT_EQ(40u, header.biSize);
  EXPECT_EQ(4, header.biWidth);
  EXPECT_EQ(2, header.biHeight);
  EXPECT_EQ(24, header.biBitCount);
  // The bottom row first: white, red, black, green as blue, green, red bytes.
  const BYTE bottom[] = {255, 255, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0};
  // The pixels start right after the 40 bytes of the header, as 24-bit colour has no palette. Four
  // pixels of 3 bytes make 12, already a multiple of four, so the rows have no padding.
  EXPECT_EQ(0, std::memcmp(bottom, dib + 40, sizeof bottom));
  EXPECT_EQ(dib, LockResource(LoadResource(nullptr, FindResourceA(nullptr, "STRIP", RT_BITMAP))))
      << "the data stays in one place";

  found = FindResourceA(nullptr, MAKEINTRESOURCEA(201), RT_CURSOR);
  ASSERT_NE(nullptr, found);
  const BYTE* cursor = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  // Cursor data starts with the hotspot as two words, so the bitmap header follows at byte 4.
  WORD hot[2];
  std::memcpy(hot, cursor, sizeof hot);
  std::memcpy(&header, cursor + 4, sizeof header);
  EXPECT_EQ(1, hot[0]);
  EXPECT_EQ(2, hot[1]);
  // The header counts the rows of both bitmaps, so 6 stands for a cursor 3 rows high.
  EXPECT_EQ(6, header.biHeight) << "image and mask";
  EXPECT_EQ(nullptr, FindResourceA(nullptr, "Nothing", RT_BITMAP));
  // The type is part of the search: "Strip" exists, but as a bitmap.
  EXPECT_EQ(nullptr, FindResourceA(nullptr, "Strip", RT_ICON));
}

}  // namespace
