/*
 * Builds the bitmaps and regions the interface draws with: colour gradients, backgrounds tiled
 * from BMP files, and regions cut from a picture's clear pixels. CreateBackGroundBitmap takes its
 * tile from load_bitmap, which reads the file through File and the stored file manager and turns
 * the pixels with rotate_bitmapinfo before GDI gets them. SetUIFileManager has to run first, since
 * without a manager no file opens. createRgnFromBMP fetches a bitmap's rows, RegionRecordsFromBits
 * turns them into rectangles, and these become a path and then a region. The caller owns the
 * bitmaps and regions returned.
 */
#include "ui/ui_bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/byte_order.h"
#include "platform/windows.h"

namespace {

// Set by the interface's driver, read on its thread.
NSIO_MNG* g_fileManager = nullptr;
NSIO_FLAG g_fileFlag = 0;

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
// Keeps the size sums in range: a row of 16384 pixels at 32 bits is 65,536 bytes, and 16384 such
// rows make 2^30, which still fits an int and a DWORD.
constexpr int kMaxSide = 16384;

// Rows are padded to whole 32-bit words, as GDI expects: 10 pixels of 24 bits are 240 bits,
// rounded up to 256, so 32 bytes.
int RowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool KnownBitCount(int b) { return b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

// The entries of the colour table: the used colours, or for an indexed
// picture all of its 2^bits.
int ColourCount(const BITMAPINFOHEADER& h) {
  if (h.biClrUsed) return static_cast<int>(h.biClrUsed);
  return h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
}

// The header describes a picture this reader can take whole: a known bit
// count without compression, positive sizes within reach, at most 2^bits
// colours for an indexed picture.
bool SaneHeader(const BITMAPINFOHEADER& h) {
  // A negative height marks a picture stored top row first; refusing it means the rows accepted
  // here start at the bottom.
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxSide || h.biHeight > kMaxSide) return false;
  if (h.biPlanes != 1 || h.biCompression != BI_RGB || !KnownBitCount(h.biBitCount)) return false;
  if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) return false;
  // Wider pixels may bring a colour table too, and load_bitmap's table buffer holds 256 entries.
  return h.biClrUsed <= 256;
}

BITMAPINFOHEADER ParseHeader(const BYTE* p) {
  BITMAPINFOHEADER h;
  h.biSize = Byte2Dword_LE(p);
  h.biWidth = static_cast<LONG>(Byte2Dword_LE(p + 4));
  h.biHeight = static_cast<LONG>(Byte2Dword_LE(p + 8));
  h.biPlanes = Byte2Word_LE(p + 12);
  h.biBitCount = Byte2Word_LE(p + 14);
  h.biCompression = Byte2Dword_LE(p + 16);
  h.biSizeImage = Byte2Dword_LE(p + 20);
  h.biXPelsPerMeter = static_cast<LONG>(Byte2Dword_LE(p + 24));
  h.biYPelsPerMeter = static_cast<LONG>(Byte2Dword_LE(p + 28));
  h.biClrUsed = Byte2Dword_LE(p + 32);
  h.biClrImportant = Byte2Dword_LE(p + 36);
  return h;
}

// A file opened for reading through the host's file manager.
class File {
 public:
  // Without a manager the handle stays invalid, so Open() answers false and the destructor closes
  // nothing.
  explicit File(const char* path)
      : handle_(g_fileManager ? CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr,
                                           g_fileManager, g_fileFlag)
                              : INVALID_HANDLE_VALUE) {}
  ~File() {
    if (Open()) CloseFileHandle(handle_, g_fileManager);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Exactly `count` bytes from `offset`.
  bool Read(DWORD offset, void* buffer, DWORD count) {
    // A seek that lands anywhere but `offset` fails, so bytes from another position are not taken
    // for the wanted ones.
    if (SetFilePointer(handle_, static_cast<LONG>(offset), nullptr, FILE_BEGIN, g_fileManager) != offset) {
      return false;
    }
    BYTE* p = static_cast<BYTE*>(buffer);
    while (count > 0) {
      DWORD got = 0;
      // A read may bring fewer bytes than asked, so the loop continues behind them. Zero bytes
      // means the end of the file and fails, with the buffer perhaps partly filled.
      if (!ReadFile(handle_, p, count, &got, nullptr, g_fileManager) || got == 0 || got > count) return false;
      p += got;
      count -= got;
    }
    return true;
  }

 private:
  HANDLE handle_;
};

// The channel of colour1 moved toward colour2 or back, kept to 8 bits.
struct Channel {
  int a, b;  // colour1, colour2
  int Delta() const { return std::abs(a - b); }
  // The sign follows from which end is larger: with a = 50 and b = 200, 30 steps from 200 toward a
  // give 170; with the two swapped, 30 steps from 50 give 80.
  int TowardA(int from, int step) const { return (a < b ? from - step : from + step) & 0xFF; }
  int TowardB(int from, int step) const { return (a < b ? from + step : from - step) & 0xFF; }
};

// Line i runs from 0 to L - 1. Each case scales the distance d by the position within its band,
// multiplying before dividing because the integer quotient i / L would be 0 throughout.
int LineChannel(const Channel& c, int type, int i, int L) {
  const int d = c.Delta();
  switch (type) {
    case 1:
      if (i < L / 4) return c.TowardA(c.b, 2 * i * d / L);
      if (i <= 3 * L / 4) return (c.a + c.b) >> 1;
      return c.TowardA((c.a + c.b) >> 1, 2 * (i - 3 * L / 4) * d / L);
    case 2:
      if (i < L / 3) return c.TowardA(c.b, 3 * i * d / L);
      if (i <= 2 * L / 3) return c.a;
      return c.TowardB(c.a, 3 * (i - 2 * L / 3) * d / L);
    case 3:
      if (i < L / 4) return c.TowardA(c.b, 4 * i * d / L);
      if (i <= 3 * L / 4) return c.TowardB(c.a, 2 * (i - L / 4) * d / L);
      return c.TowardA(c.b, 4 * (i - 3 * L / 4) * d / L);
    case 4:
      return c.TowardA(c.b, (4 * (i - L / 8) * d / 3) / L);
    default:
      return c.TowardA(c.b, i * d / L);
  }
}

COLORREF LineColour(COLORREF colour1, COLORREF colour2, int type, int i, int L) {
  // The outer eighths are a white and a grey band, like a raised edge. White comes first when
  // colour2 has less red than colour1, else grey does; green and blue are not compared.
  if (type == 4 && (i < L / 8 || i > 7 * L / 8)) {
    const bool darker = GetRValue(colour2) < GetRValue(colour1);
    const bool firstBand = i < L / 8;
    return firstBand == darker ? RGB(255, 255, 255) : RGB(128, 128, 128);
  }
  const Channel r{GetRValue(colour1), GetRValue(colour2)};
  const Channel g{GetGValue(colour1), GetGValue(colour2)};
  const Channel b{GetBValue(colour1), GetBValue(colour2)};
  return RGB(LineChannel(r, type, i, L), LineChannel(g, type, i, L), LineChannel(b, type, i, L));
}

// Whether the pixel at x of a row is set (outside the region): the tested
// bits of 1 and 4 bits per pixel, the first byte of a wider pixel.
bool PixelSet(const BYTE* row, int x, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (row[x / 2] >> (x % 2 ? 0 : 4)) & 1;
    case 8:
      return row[x] != 0;
    default:
      return row[x * (bitsPerPixel / 8)] != 0;
  }
}

}  // namespace

// Only the pointer is kept, so the manager must stay alive while pictures are loaded.
void SetUIFileManager(NSIO_MNG* mng, NSIO_FLAG flag) {
  g_fileManager = mng;
  g_fileFlag = flag;
}

NSIO_MNG* GetUIFileManager(NSIO_FLAG* flag) {
  if (flag) *flag = g_fileFlag;
  return g_fileManager;
}

// Palette displays of 8 bits or fewer answer 0, and the gradient and background makers then return
// null.
int IsHicolorEnv(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) >= 9 ? 1 : 0; }

HBITMAP CreateGradationBitmap(HDC dc, int width, int height, COLORREF colour1, COLORREF colour2, int vertical,
                              int type) {
  if (!IsHicolorEnv(dc)) return nullptr;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (!memory || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (type == 0) {
    // The first colour darkened first: every channel above 22 loses 22.
    auto darker = [](int c) { return c > 22 ? c - 22 : 0; };
    // Channels of 22 or less drop to 0: RGB(200, 22, 10) becomes RGB(178, 0, 0).
    colour1 = RGB(darker(GetRValue(colour1)), darker(GetGValue(colour1)), darker(GetBValue(colour1)));
  }
  // `vertical` means the colour changes from top to bottom, so each line is then drawn across the
  // full width.
  const int L = vertical ? height : width;
  for (int i = 0; i < L; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 1, LineColour(colour1, colour2, type, i, L));
    HGDIOBJ oldPen = SelectObject(memory, pen);
    if (vertical) {
      MoveToEx(memory, 0, i, nullptr);
      // LineTo leaves its end point unpainted, so the end lies beyond the edge and the last column
      // is still covered.
      LineTo(memory, width + 1, i);
    } else {
      MoveToEx(memory, i, 0, nullptr);
      LineTo(memory, i, height + 1);
    }
    // GDI does not delete an object still selected into a context, so the old pen goes back first;
    // otherwise a pen would leak for each line.
    SelectObject(memory, oldPen);
    DeleteObject(pen);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  return bitmap;
}

// Turns the stored picture and answers 1, or answers 0 with header and pixels untouched. On
// success the old buffer is released with delete[] and replaced, so *pixels must come from new
// BYTE[] and the caller frees the new one.
int rotate_bitmapinfo(BITMAPINFO* info, BYTE** pixels, int angle, DWORD length) {
  if (angle == 0) return 1;
  if (angle != 90 && angle != 180 && angle != 270) return 0;
  if (!info || !pixels || !*pixels) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!SaneHeader(h)) return 0;
  const int W = h.biWidth, H = h.biHeight, b = h.biBitCount;
  const int S = RowBytes(W, b);
  // Dividing rather than multiplying checks that `length` holds all H rows without a product that
  // could overflow.
  if (length / static_cast<DWORD>(S) < static_cast<DWORD>(H)) return 0;
  const bool quarter = angle != 180;
  const int newWidth = quarter ? H : W, newHeight = quarter ? W : H;
  const int newStride = RowBytes(newWidth, b);
  const size_t size = static_cast<size_t>(newStride) * newHeight;
  // The zeroed buffer matters below 8 bits per pixel, where the pixels are ORed into their bytes.
  BYTE* target = new (std::nothrow) BYTE[size]();
  if (!target) return 0;
  const BYTE* source = *pixels;
  for (int r = 0; r < H; ++r) {
    for (int x = 0; x < W; ++x) {
      int tx, ty;
      if (angle == 90) {
        // Rows count from the bottom, so this is a clockwise turn: in a 3 x 2 picture the bottom
        // left pixel (0, 0) goes to (0, 2), the top left of the 2 x 3 result.
        tx = r;
        ty = W - 1 - x;
      } else if (angle == 180) {
        tx = W - 1 - x;
        ty = H - 1 - r;
      } else {
        tx = H - 1 - r;
        ty = x;
      }
      const BYTE* from = source + static_cast<size_t>(r) * S;
      BYTE* to = target + static_cast<size_t>(ty) * newStride;
      if (b >= 8) {
        std::memcpy(to + tx * (b / 8), from + x * (b / 8), static_cast<size_t>(b / 8));
      } else {
        // The leftmost pixel in the most significant bits.
        const int perByte = 8 / b, mask = (1 << b) - 1;
        // With 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0; with 1 bit, pixel 0 is shifted by
        // 7.
        const int value = (from[x / perByte] >> ((perByte - 1 - x % perByte) * b)) & mask;
        to[tx / perByte] |= static_cast<BYTE>(value << ((perByte - 1 - tx % perByte) * b));
      }
    }
  }
  h.biWidth = newWidth;
  h.biHeight = newHeight;
  h.biSizeImage = static_cast<DWORD>(size);
  delete[] *pixels;
  *pixels = target;
  return 1;
}

HBITMAP load_bitmap(HDC dc, const char* path, int angle) {
  if (!path || !*path) return nullptr;
  File file(path);
  if (!file.Open()) return nullptr;
  BYTE fileHeader[kFileHeaderSize];
  if (!file.Read(0, fileHeader, sizeof fileHeader) || Byte2Word_LE(fileHeader) != kBmpSignature) return nullptr;
  const DWORD fileSize = Byte2Dword_LE(fileHeader + 2);
  const DWORD offset = Byte2Dword_LE(fileHeader + 10);
  BYTE infoBytes[kInfoHeaderSize];
  if (!file.Read(kFileHeaderSize, infoBytes, sizeof infoBytes)) return nullptr;
  const BITMAPINFOHEADER header = ParseHeader(infoBytes);
  if (header.biSize != kInfoHeaderSize || !SaneHeader(header)) return nullptr;
  const int colours = ColourCount(header);
  // The pixels lie after the headers and the colour table, and every row is
  // there.
  const DWORD tableEnd = kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<DWORD>(colours);
  const DWORD pixelBytes = static_cast<DWORD>(RowBytes(header.biWidth, header.biBitCount)) *
                           static_cast<DWORD>(header.biHeight);
  // The order of the tests keeps the subtraction from wrapping below zero. A 10 x 10 picture of 1
  // bit has its table end at 14 + 40 + 8 = 62 and needs 40 pixel bytes, so the stated file size
  // must be at least 102.
  if (offset < tableEnd || fileSize < offset || fileSize - offset < pixelBytes) return nullptr;

  // At least one colour entry is allocated, so the block covers a whole BITMAPINFO even without a
  // table.
  const size_t infoSize = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::max(colours, 1);
  std::unique_ptr<BYTE[]> infoBlock(new (std::nothrow) BYTE[infoSize]());
  if (!infoBlock) return nullptr;
  BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(infoBlock.get());
  info->bmiHeader = header;
  if (colours > 0) {
    BYTE table[4 * 256];
    if (!file.Read(kFileHeaderSize + kInfoHeaderSize, table, 4 * static_cast<DWORD>(colours))) return nullptr;
    for (int i = 0; i < colours; ++i) info->bmiColors[i] = RGBQUAD{table[4 * i], table[4 * i + 1], table[4 * i + 2], 0};
  }
  BYTE* pixels = new (std::nothrow) BYTE[pixelBytes];
  if (!pixels) return nullptr;
  if (!file.Read(offset, pixels, pixelBytes)) {
    delete[] pixels;
    return nullptr;
  }
  // The result is not checked: an angle that is not a quarter turn leaves the data as it was, and
  // the picture is made unturned.
  rotate_bitmapinfo(info, &pixels, angle, pixelBytes);
  // CBM_INIT copies the pixels into the new bitmap, so the buffer can be freed right after.
  HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, pixels, info, DIB_RGB_COLORS);
  delete[] pixels;
  return bitmap;
}

HBITMAP CreateBackGroundBitmap(HDC dc, int width, int height, const char* path, int angle) {
  if (!IsHicolorEnv(dc)) return nullptr;
  HBITMAP tile = load_bitmap(dc, path, angle);
  if (!tile) return nullptr;
  BITMAP size{};
  if (!GetObject(tile, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) {
    // A tile without a size cannot be laid.
    DeleteObject(tile);
    return nullptr;
  }
  const int tw = size.bmWidth, th = size.bmHeight;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HDC target = CreateCompatibleDC(dc);
  HDC source = CreateCompatibleDC(dc);
  if (bitmap && target && source) {
    HGDIOBJ oldTarget = SelectObject(target, bitmap);
    HGDIOBJ oldSource = SelectObject(source, tile);
    // The grid starts at the corner the picture was turned toward.
    const bool fromRight = angle == 90 || angle == 180;
    const bool fromBottom = angle == 180 || angle == 270;
    // The `<=` gives one extra tile when the size divides evenly, which the shifted grid below
    // needs to reach the far edge.
    for (int k = 0; k * th <= height; ++k) {
      for (int j = 0; j * tw <= width; ++j) {
        // The shift makes the last tile end at the right edge: for width 100 and tiles of 30 the
        // columns start at -20, 10, 40 and 70. For width 90 they start at -30, 0, 30 and 60.
        const int x = fromRight ? j * tw - (tw - width % tw) : j * tw;
        const int y = fromBottom ? k * th - (th - height % th) : k * th;
        BitBlt(target, x, y, tw, th, source, 0, 0, SRCCOPY);
      }
    }
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
  } else if (bitmap) {
    DeleteObject(bitmap);
    bitmap = nullptr;
  }
  if (source) DeleteDC(source);
  if (target) DeleteDC(target);
  DeleteObject(tile);
  return bitmap;
}

// Answers 1 when the pixels from `start` up to but not including `end` are clear, and then marks
// them set so the caller's later rows do not record them again. Rows of 1 and 4 bits answer 0, so
// their runs do not grow downward.
int scan_v(BYTE* row, int start, int end, int bitsPerPixel) {
  if (bitsPerPixel == 1 || bitsPerPixel == 4) return 0;
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
  const int bytes = bitsPerPixel / 8;
  for (int x = start; x < end; ++x) {
    if (row[x * bytes] != 0) return 0;
  }
  std::memset(row + start * bytes, 0xFF, static_cast<size_t>(std::max(0, end - start) * bytes));
  return 1;
}

// Lists the clear pixels as rectangles, moved one right and down to leave room for the frame. Tall
// pictures are cut into column runs, others into row runs that may extend downward. The row pass
// can overwrite `bits` through scan_v, so the buffer is not reusable as a picture.
std::vector<RECT> RegionRecordsFromBits(BYTE* bits, int w, int h, int rowBytes, int bitsPerPixel, bool bottomUp,
                                        bool withFrame) {
  std::vector<RECT> records;
  auto row = [&](int y) { return bits + static_cast<size_t>(bottomUp ? h - 1 - y : y) * rowBytes; };
  if (w < h) {
    for (int x = 0; x < w; ++x) {
      int y = 0;
      while (y < h) {
        if (PixelSet(row(y), x, bitsPerPixel)) {
          ++y;
          continue;
        }
        const int y0 = y;
        while (y + 1 < h && !PixelSet(row(y + 1), x, bitsPerPixel)) ++y;
        // Right and bottom are exclusive: clear rows 3 to 5 in column 2 give {3, 4, 4, 7}.
        records.push_back(RECT{x + 1, y0 + 1, x + 2, y + 2});
        ++y;
      }
    }
  } else {
    for (int y = 0; y < h; ++y) {
      int x = 0;
      while (x < w) {
        if (PixelSet(row(y), x, bitsPerPixel)) {
          ++x;
          continue;
        }
        const int x0 = x;
        while (x + 1 < w && !PixelSet(row(y), x + 1, bitsPerPixel)) ++x;
        // The rows below whose span is wholly clear join the run.
        int below = y + 1;
        while (below < h && scan_v(row(below), x0, x + 1, bitsPerPixel)) ++below;
        // `below` is the first row that did not join: pixels 2 to 4 clear in rows 3 to 5 give {3,
        // 4, 6, 7}. Where a lower row is clear beyond the span, the parts left and right of it
        // become runs of their own later.
        records.push_back(RECT{x0 + 1, y + 1, x + 2, below + 1});
        ++x;
      }
    }
  }
  if (withFrame) {
    // Four strips one pixel wide that meet without overlapping; for w = 4 and h = 3 they ring a 6
    // x 5 area, the right strip taking the top right corner and the bottom strip both lower ones.
    records.push_back(RECT{0, 0, w + 1, 1});
    records.push_back(RECT{w + 1, 0, w + 2, h + 1});
    records.push_back(RECT{0, h + 1, w + 2, h + 2});
    records.push_back(RECT{0, 1, 1, h + 1});
  }
  // An entirely set picture without a frame still yields one record, of no size, so the list is
  // never empty.
  if (records.empty()) records.push_back(RECT{0, 0, 0, 0});
  return records;
}

HRGN createRgnFromBMP(HDC dc, HBITMAP bitmap, int withFrame) {
  BITMAP size{};
  if (!GetObject(bitmap, sizeof size, &size)) return nullptr;
  HDC pathDC = CreateCompatibleDC(dc);
  if (!pathDC) return nullptr;
  BeginPath(pathDC);
  // From here on the path is open, so each early exit has to end it and delete its context.
  auto fail = [&]() -> HRGN {
    EndPath(pathDC);
    DeleteDC(pathDC);
    return nullptr;
  };
  HDC bitsDC = CreateCompatibleDC(dc);
  HGDIOBJ old = bitsDC ? SelectObject(bitsDC, bitmap) : nullptr;
  if (!old) {
    if (bitsDC) DeleteDC(bitsDC);
    return fail();
  }
  // The bitmap's own format, then its rows from the top (4-bit pictures
  // from the bottom).
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  // With no buffer and a bit count of 0, GetDIBits only fills in the header with the bitmap's
  // format.
  GetDIBits(bitsDC, bitmap, 0, static_cast<UINT>(std::abs(size.bmHeight)), nullptr,
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  const int colours = ColourCount(header);
  std::unique_ptr<BYTE[]> infoBlock(
      new (std::nothrow) BYTE[sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::max(colours, 1)]());
  const int height = std::abs(header.biHeight);
  const DWORD image = header.biSizeImage ? header.biSizeImage
                                         : static_cast<DWORD>(RowBytes(header.biWidth, header.biBitCount) * height);
  std::unique_ptr<BYTE[]> bits(height > 0 ? new (std::nothrow) BYTE[image] : nullptr);
  int fetched = 0;
  const bool bottomUp = header.biBitCount == 4;
  if (infoBlock && bits) {
    // Rows that GetDIBits does not deliver stay set and so count as outside the region.
    std::memset(bits.get(), 0xFF, image);
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(infoBlock.get());
    info->bmiHeader = header;
    // A negative height asks for the top row first; `bottomUp` tells RegionRecordsFromBits which
    // order was used.
    info->bmiHeader.biHeight = bottomUp ? height : -height;
    fetched = GetDIBits(bitsDC, bitmap, 0, static_cast<UINT>(height), bits.get(), info, DIB_RGB_COLORS);
  }
  SelectObject(bitsDC, old);
  DeleteDC(bitsDC);
  // Also taken when a buffer could not be allocated or the height is 0, so the division by
  // `height` below has a divisor above 0.
  if (!fetched) return fail();

  const int w = header.biWidth;
  const std::vector<RECT> records = RegionRecordsFromBits(bits.get(), w, height, static_cast<int>(image) / height,
                                                          header.biBitCount, bottomUp, withFrame != 0);
  // Each record a closed outline of four points, in batches of at most
  // 4,095 poly-polylines.
  constexpr size_t kBatch = 4095;
  for (size_t first = 0; first < records.size(); first += kBatch) {
    // The last batch takes what is left: 10,000 records go out as 4,095, 4,095 and 1,810.
    const size_t n = std::min(kBatch, records.size() - first);
    std::vector<POINT> points;
    std::vector<DWORD> counts(n, 4);
    for (size_t i = first; i < first + n; ++i) {
      const RECT& r = records[i];
      points.insert(points.end(), {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    }
    PolyPolyline(pathDC, points.data(), counts.data(), static_cast<DWORD>(n));
  }
  // PathToRegion needs a finished path, so the bracket is closed first.
  EndPath(pathDC);
  HRGN region = PathToRegion(pathDC);
  DeleteDC(pathDC);
  return region;
}
