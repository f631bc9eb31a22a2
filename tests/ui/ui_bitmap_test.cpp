// Bitmaps of the user interface on the window layer, off screen: BMP files
// read through the host's file manager (well-formed ones of every depth and
// malformed ones), turned pictures, gradation bitmaps measured line by line,
// background tiles, and regions from mask bitmaps.
#include "ui/ui_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/test_files.h"

namespace {

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

int Stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// A BMP file of `width` x `height`: `pixel(x, y)` (y from the top) is a
// palette index for 1, 4 and 8 bits, else 0x00RRGGBB; `palette` holds
// 0x00RRGGBB entries, written as the used-colour count when non-empty.
std::string Bmp(int width, int height, int bits, const std::vector<uint32_t>& palette,
                const std::function<uint32_t(int, int)>& pixel) {
  const int stride = Stride(width, bits);
  const size_t offset = 54 + 4 * palette.size();
  std::string s(offset + static_cast<size_t>(stride) * height, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, static_cast<uint32_t>(offset));
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(width));
  Put32(s, 22, static_cast<uint32_t>(height));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<unsigned>(bits));
  Put32(s, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(s, 54 + 4 * i, palette[i]);
  for (int y = 0; y < height; ++y) {
    // Rows bottom-up.
    const size_t row = offset + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      if (bits < 8) {
        const int perByte = 8 / bits;
        s[row + x / perByte] = static_cast<char>(s[row + x / perByte] | (v << ((perByte - 1 - x % perByte) * bits)));
      } else {
        for (int i = 0; i < bits / 8; ++i) s[row + x * (bits / 8) + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
      }
    }
  }
  return s;
}

COLORREF Ref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

class Bitmaps : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    SetUIFileManager(mng(), 0);
    screen_ = GetDC(nullptr);
    memory_ = CreateCompatibleDC(screen_);
  }
  void TearDown() override {
    DeleteDC(memory_);
    ReleaseDC(nullptr, screen_);
    SetUIFileManager(nullptr, 0);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    quibtest::WriteText(path, bytes);
    return path;
  }
  // The pixels of a bitmap, rows from the top, as 0x00BBGGRR.
  std::vector<std::vector<COLORREF>> Pixels(HBITMAP bitmap) {
    BITMAP size{};
    GetObject(bitmap, sizeof size, &size);
    HGDIOBJ old = SelectObject(memory_, bitmap);
    std::vector<std::vector<COLORREF>> rows(size.bmHeight, std::vector<COLORREF>(size.bmWidth));
    for (int y = 0; y < size.bmHeight; ++y) {
      for (int x = 0; x < size.bmWidth; ++x) rows[y][x] = GetPixel(memory_, x, y);
    }
    SelectObject(memory_, old);
    return rows;
  }

  quibtest::TempDir dir_;
  HDC screen_ = nullptr;
  HDC memory_ = nullptr;
};

// A 5 x 3 picture (an odd width, so rows are padded) whose pixel (x, y)
// takes palette entry (x + y) mod n, or its colour for direct formats.
const uint32_t kColours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080};

TEST_F(Bitmaps, FilesOfEveryDepthLoad) {
  struct Case {
    int bits;
    int colours;  // palette entries written (0: none)
  };
  for (const Case& c : {Case{1, 2}, Case{4, 6}, Case{8, 6}, Case{24, 0}}) {
    const int n = c.colours ? c.colours : 6;
    std::vector<uint32_t> palette(kColours, kColours + c.colours);
    const std::string path = Write("p" + std::to_string(c.bits) + ".bmp",
                                   Bmp(5, 3, c.bits, palette, [&](int x, int y) {
                                     const int i = (x + y) % n;
                                     return c.colours ? static_cast<uint32_t>(i) : kColours[i];
                                   }));
    HBITMAP bitmap = load_bitmap(screen_, path.c_str(), 0);
    ASSERT_NE(nullptr, bitmap) << c.bits;
    const auto rows = Pixels(bitmap);
    ASSERT_EQ(3u, rows.size());
    ASSERT_EQ(5u, rows[0].size());
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(Ref(kColours[(x + y) % n]), rows[y][x]) << c.bits << " at " << x << "," << y;
    }
    DeleteObject(bitmap);
  }
}

TEST_F(Bitmaps, MalformedFilesGiveNull) {
  const std::string good = Bmp(4, 2, 8, {0x000000, 0xFFFFFF}, [](int x, int) { return x % 2u; });
  ASSERT_NE(nullptr, load_bitmap(screen_, Write("good.bmp", good).c_str(), 0));
  struct Case {
    const char* name;
    std::function<void(std::string&)> spoil;
  };
  const Case cases[] = {
      {"wrong signature", [](std::string& s) { s[1] = 'A'; }},
      {"short file header", [](std::string& s) { s.resize(10); }},
      {"short information header", [](std::string& s) { s.resize(30); }},
      {"pixel data cut short", [](std::string& s) { s.resize(s.size() - 1); }},
      {"file size says less than the pixels", [](std::string& s) { Put32(s, 2, static_cast<uint32_t>(s.size() - 4)); }},
      {"pixels inside the colour table", [](std::string& s) { Put32(s, 10, 54); }},
      {"more colours than 8 bits hold", [](std::string& s) { Put32(s, 46, 257); }},
      {"zero width", [](std::string& s) { Put32(s, 18, 0); }},
      {"negative height", [](std::string& s) { Put32(s, 22, static_cast<uint32_t>(-2)); }},
      {"compressed", [](std::string& s) { Put32(s, 30, 1); }},
      {"unknown bit count", [](std::string& s) { Put16(s, 28, 2); }},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.spoil(bytes);
    EXPECT_EQ(nullptr, load_bitmap(screen_, Write("bad.bmp", bytes).c_str(), 0)) << c.name;
  }
  EXPECT_EQ(nullptr, load_bitmap(screen_, dir_.File("missing.bmp").c_str(), 0));
  EXPECT_EQ(nullptr, load_bitmap(screen_, "", 0));
  EXPECT_EQ(nullptr, load_bitmap(screen_, nullptr, 0));
  SetUIFileManager(nullptr, 0);
  EXPECT_EQ(nullptr, load_bitmap(screen_, Write("good.bmp", good).c_str(), 0)) << "no file manager, no file";
}

// A 3 x 2 picture of 24 bits in memory order (bottom-up rows), its pixel at
// column x of memory row r being 10 r + x in every byte.
struct Picture24 {
  BITMAPINFO info{};
  BYTE* pixels = nullptr;
  Picture24() {
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    pixels = new BYTE[2 * 12]();
    for (int r = 0; r < 2; ++r) {
      for (int x = 0; x < 3; ++x) {
        for (int i = 0; i < 3; ++i) pixels[r * 12 + 3 * x + i] = static_cast<BYTE>(10 * r + x);
      }
    }
  }
  ~Picture24() { delete[] pixels; }
  int At(int x, int r) const {
    const int stride = Stride(info.bmiHeader.biWidth, 24);
    return pixels[r * stride + 3 * x];
  }
};

TEST_F(Bitmaps, PicturesTurnByRightAngles) {
  struct Case {
    int angle;
    int width, height;
    // The source pixel (x, r) that lands at column tx of row ty.
    std::function<std::pair<int, int>(int, int)> from;
  };
  const Case cases[] = {
      {90, 2, 3, [](int tx, int ty) { return std::make_pair(2 - ty, tx); }},
      {180, 3, 2, [](int tx, int ty) { return std::make_pair(2 - tx, 1 - ty); }},
      {270, 2, 3, [](int tx, int ty) { return std::make_pair(ty, 1 - tx); }},
  };
  for (const Case& c : cases) {
    Picture24 p;
    ASSERT_EQ(1, rotate_bitmapinfo(&p.info, &p.pixels, c.angle, 24)) << c.angle;
    EXPECT_EQ(c.width, p.info.bmiHeader.biWidth) << c.angle;
    EXPECT_EQ(c.height, p.info.bmiHeader.biHeight) << c.angle;
    // 2 pixels of 3 bytes: rows of 8 bytes.
    EXPECT_EQ(static_cast<DWORD>(Stride(c.width, 24) * c.height), p.info.bmiHeader.biSizeImage) << c.angle;
    for (int ty = 0; ty < c.height; ++ty) {
      for (int tx = 0; tx < c.width; ++tx) {
        const auto [x, r] = c.from(tx, ty);
        EXPECT_EQ(10 * r + x, p.At(tx, ty)) << c.angle << " at " << tx << "," << ty;
      }
    }
  }
  EXPECT_EQ(8, Stride(2, 24));

  // Refusals leave both arguments as they were.
  for (int angle : {45, -90, 360}) {
    Picture24 p;
    BYTE* before = p.pixels;
    EXPECT_EQ(0, rotate_bitmapinfo(&p.info, &p.pixels, angle, 24)) << angle;
    EXPECT_EQ(before, p.pixels);
    EXPECT_EQ(3, p.info.bmiHeader.biWidth);
  }
  Picture24 short_;
  EXPECT_EQ(0, rotate_bitmapinfo(&short_.info, &short_.pixels, 90, 23)) << "fewer pixels than the header says";
  EXPECT_EQ(3, short_.info.bmiHeader.biWidth);
  Picture24 still;
  EXPECT_EQ(1, rotate_bitmapinfo(&still.info, &still.pixels, 0, 24));
  EXPECT_EQ(3, still.info.bmiHeader.biWidth);

  // One bit per pixel: a 9 x 1 row with only its first and last pixel set
  // becomes a 1 x 9 column, set at its top and bottom (rows bottom-up: the
  // first memory row holds the old last column).
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 9, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  BYTE* bits = new BYTE[4]{0x80, 0x80, 0, 0};
  ASSERT_EQ(1, rotate_bitmapinfo(&info, &bits, 90, 4));
  EXPECT_EQ(1, info.bmiHeader.biWidth);
  EXPECT_EQ(9, info.bmiHeader.biHeight);
  for (int row = 0; row < 9; ++row) EXPECT_EQ(row == 0 || row == 8 ? 0x80 : 0, bits[row * 4]) << row;
  delete[] bits;

  // load_bitmap turns a file, and leaves it unturned for an angle it
  // cannot take.
  const std::string path = Write("wide.bmp", Bmp(3, 2, 24, {}, [](int x, int) { return x == 0 ? 0xFF0000u : 0u; }));
  for (const auto& [angle, width] : {std::make_pair(90, 2), std::make_pair(45, 3)}) {
    HBITMAP b = load_bitmap(screen_, path.c_str(), angle);
    ASSERT_NE(nullptr, b) << angle;
    BITMAP size{};
    GetObject(b, sizeof size, &size);
    EXPECT_EQ(width, size.bmWidth) << angle;
    DeleteObject(b);
  }
  // Turned by 90, the red left column becomes the top row (rows are stored
  // bottom-up: column x goes to memory row W - 1 - x).
  HBITMAP turned = load_bitmap(screen_, path.c_str(), 90);
  const auto rows = Pixels(turned);
  EXPECT_EQ(RGB(255, 0, 0), rows[0][0]);
  EXPECT_EQ(RGB(255, 0, 0), rows[0][1]);
  EXPECT_EQ(RGB(0, 0, 0), rows[2][0]);
  DeleteObject(turned);
}

TEST_F(Bitmaps, GradationBitmapsLineByLine) {
  auto column = [&](HBITMAP b) {
    std::vector<COLORREF> out;
    for (const auto& row : Pixels(b)) out.push_back(row[0]);
    DeleteObject(b);
    return out;
  };
  // Type 0 first darkens colour1: 22 becomes 0 and 23 becomes 1, so on two
  // lines the second moves half of 100 and 99 from colour2.
  EXPECT_EQ((std::vector<COLORREF>{RGB(100, 100, 100), RGB(50, 51, 139)}),
            column(CreateGradationBitmap(screen_, 3, 2, RGB(22, 23, 200), RGB(100, 100, 100), 1, 0)));
  // Type 2 on nine lines: toward colour1, colour1, and back.
  std::vector<COLORREF> expected;
  for (int red : {0, 30, 60, 90, 90, 90, 90, 60, 30}) expected.push_back(RGB(red, 0, 0));
  EXPECT_EQ(expected, column(CreateGradationBitmap(screen_, 2, 9, RGB(90, 0, 0), RGB(0, 0, 0), 1, 2)));
  // Type 4 on sixteen lines: two lines of white, the gradation on lines 2
  // to 14, grey on the last (colour2's red below colour1's).
  const std::vector<COLORREF> type4 =
      column(CreateGradationBitmap(screen_, 2, 16, RGB(200, 0, 0), RGB(100, 0, 0), 1, 4));
  EXPECT_EQ(RGB(255, 255, 255), type4[0]);
  EXPECT_EQ(RGB(255, 255, 255), type4[1]);
  EXPECT_EQ(RGB(100, 0, 0), type4[2]);
  EXPECT_EQ(RGB(150, 0, 0), type4[8]);
  EXPECT_EQ(RGB(200, 0, 0), type4[14]);
  EXPECT_EQ(RGB(128, 128, 128), type4[15]);
  // Not vertical: the gradation runs along the columns.
  HBITMAP across = CreateGradationBitmap(screen_, 9, 2, RGB(90, 0, 0), RGB(0, 0, 0), 0, 2);
  const auto rows = Pixels(across);
  EXPECT_EQ(RGB(0, 0, 0), rows[1][0]);
  EXPECT_EQ(RGB(90, 0, 0), rows[1][4]);
  EXPECT_EQ(RGB(30, 0, 0), rows[1][8]);
  DeleteObject(across);
  // No lines at all is still a bitmap.
  HBITMAP empty = CreateGradationBitmap(screen_, 4, 0, RGB(1, 2, 3), RGB(4, 5, 6), 1, 1);
  EXPECT_NE(nullptr, empty);
  DeleteObject(empty);
}

TEST_F(Bitmaps, BackgroundsAreTiledFromTheCornerOfTheAngle) {
  // A 2 x 2 tile: red, green over blue, white.
  const uint32_t tile[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  const std::string path = Write("tile.bmp", Bmp(2, 2, 24, {}, [&](int x, int y) { return tile[y][x]; }));
  HBITMAP plain = CreateBackGroundBitmap(screen_, 5, 3, path.c_str(), 0);
  ASSERT_NE(nullptr, plain);
  auto rows = Pixels(plain);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Ref(tile[y % 2][x % 2]), rows[y][x]) << x << "," << y;
  }
  DeleteObject(plain);
  // Turned by 180 the tile's old top-left (red) is its bottom-right, and the
  // grid starts at the bitmap's bottom-right corner.
  HBITMAP turned = CreateBackGroundBitmap(screen_, 5, 3, path.c_str(), 180);
  ASSERT_NE(nullptr, turned);
  rows = Pixels(turned);
  EXPECT_EQ(RGB(255, 0, 0), rows[2][4]);
  EXPECT_EQ(RGB(255, 0, 0), rows[0][0]);
  EXPECT_EQ(RGB(255, 255, 255), rows[1][3]);
  DeleteObject(turned);
  EXPECT_EQ(nullptr, CreateBackGroundBitmap(screen_, 5, 3, dir_.File("none.bmp").c_str(), 0));
}

// Rows of a picture as strings, '#' set and '.' clear, and the records the
// scan makes of them.
using Box = std::array<LONG, 4>;  // left, top, right, bottom
Box BoxOf(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

std::vector<Box> Records(const std::vector<std::string>& picture, int bits, bool frame) {
  const int h = static_cast<int>(picture.size()), w = static_cast<int>(picture[0].size());
  const int stride = Stride(w, bits);
  std::vector<BYTE> data(static_cast<size_t>(stride) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (picture[y][x] != '#') continue;
      BYTE* row = data.data() + static_cast<size_t>(y) * stride;
      if (bits == 1) {
        row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        row[x * (bits / 8)] = 1;
      }
    }
  }
  std::vector<Box> boxes;
  for (const RECT& r : RegionRecordsFromBits(data.data(), w, h, stride, bits, false, frame)) boxes.push_back(BoxOf(r));
  return boxes;
}


TEST(RegionRecords, ClearPixelsBecomeRectanglesOnePixelIn) {
  const std::vector<std::string> block = {"######", "#...##", "#...##", "######"};
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    int bits;
    bool frame;
    std::vector<Box> expected;
  };
  const Case cases[] = {
      {"8 bits: a solid block merges downward", block, 8, false, {{2, 2, 5, 4}}},
      {"24 bits: the same", block, 24, false, {{2, 2, 5, 4}}},
      {"1 bit: one record per row", block, 1, false, {{2, 2, 5, 3}, {2, 3, 5, 4}}},
      {"higher than wide: by columns", {"##", "#.", "#.", "#.", "##"}, 8, false, {{2, 2, 3, 5}}},
      {"a row below that is only partly clear stays apart", {"...", "#..", "###"}, 8, false,
       {{1, 1, 4, 2}, {2, 2, 4, 3}}},
      {"a set last column ends the run before it", {"...#"}, 8, false, {{1, 1, 4, 2}}},
      {"a clear last column ends the run at the row's end", {"#..."}, 8, false, {{2, 1, 5, 2}}},
      {"nothing clear: one empty record", {"###", "###"}, 8, false, {{0, 0, 0, 0}}},
      {"nothing clear with the frame: the border", {"###", "###"}, 8, true,
       {{0, 0, 4, 1}, {4, 0, 5, 3}, {0, 3, 5, 4}, {0, 1, 1, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Records(c.picture, c.bits, c.frame)) << c.name;

  // The span test marks what it merged.
  BYTE row[4] = {0, 0, 0, 1};
  EXPECT_EQ(0, scan_v(row, 0, 4, 8));
  EXPECT_EQ(1, scan_v(row, 0, 3, 8));
  EXPECT_EQ(0xFF, row[0]);
  EXPECT_EQ(0, scan_v(row, 0, 1, 8)) << "used once";
  EXPECT_EQ(1, scan_v(row, 2, 2, 8)) << "an empty span";
  EXPECT_EQ(0, scan_v(row, 0, 1, 1)) << "one-bit pictures never merge";
}

TEST_F(Bitmaps, RegionsFromMaskBitmaps) {
  // A 6 x 4 mask whose clear pixels (index 0) are the block x 1 to 3, y 1
  // to 2, as a DIB section of 8, 4 and 1 bits (4-bit rows arrive
  // bottom-up and must still come out the right way up).
  for (int bits : {8, 4, 1}) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[2];
    } info{};
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 6, 4, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 2, 0};
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* data = nullptr;
    HBITMAP mask = CreateDIBSection(screen_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &data, nullptr, 0);
    ASSERT_NE(nullptr, mask) << bits;
    const int stride = Stride(6, bits);
    BYTE* p = static_cast<BYTE*>(data);
    for (int y = 0; y < 4; ++y) {
      BYTE* row = p + (3 - y) * stride;  // bottom-up
      for (int x = 0; x < 6; ++x) {
        // A notch at (3, 2) makes the picture lopsided, so a flip shows.
        const bool clear = x >= 1 && x <= 3 && y >= 1 && y <= 2 && !(x == 3 && y == 2);
        if (clear) continue;
        if (bits == 1) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        if (bits == 4) row[x / 2] |= static_cast<BYTE>(x % 2 ? 0x01 : 0x10);
        if (bits == 8) row[x] = 1;
      }
    }
    for (int frame : {0, 1}) {
      HRGN region = createRgnFromBMP(screen_, mask, frame);
      ASSERT_NE(nullptr, region) << bits;
      RECT box{};
      GetRgnBox(region, &box);
      if (frame) {
        EXPECT_EQ((Box{0, 0, 8, 6}), BoxOf(box)) << bits;
        EXPECT_TRUE(PtInRegion(region, 0, 0)) << bits;
        EXPECT_TRUE(PtInRegion(region, 7, 5)) << bits;
        EXPECT_FALSE(PtInRegion(region, 1, 1)) << bits;
      } else {
        EXPECT_EQ((Box{2, 2, 5, 4}), BoxOf(box)) << bits;
      }
      // Bitmap pixel (x, y) is region pixel (x + 1, y + 1).
      EXPECT_TRUE(PtInRegion(region, 2, 2)) << bits;
      EXPECT_TRUE(PtInRegion(region, 4, 2)) << bits;
      EXPECT_TRUE(PtInRegion(region, 3, 3)) << bits;
      EXPECT_FALSE(PtInRegion(region, 4, 3)) << bits << ": the notch";
      EXPECT_FALSE(PtInRegion(region, 5, 2)) << bits;
      DeleteObject(region);
    }
    DeleteObject(mask);
  }
  EXPECT_EQ(nullptr, createRgnFromBMP(screen_, nullptr, 0));
}

}  // namespace
