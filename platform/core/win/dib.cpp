// Device-independent bitmaps: DIB sections, compatible bitmaps, and the
// copies between bitmaps and DIB bits: 1, 4, 8 (through a colour table),
// 16 (5-5-5), 24 and 32 bits per pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/win/layer.h"

namespace quibwin {

namespace {

// Converts between a Bitmap's rows of 32-bit 0x00RRGGBB values and packed DIB rows, and builds the
// bitmap creation and copy calls on that. ReadBits decodes through DibPixel, WriteBits encodes
// with NearestIndex for colour tables, and both trust a header that passed Supported or came from
// SectionInfo. A DIB section holds its picture twice, as image rows and as dibBits, and PullDib
// and PushDib copy the whole of it across. Row sizes come from RowBytes, which rounds up to 4
// bytes: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 * 4 = 12 bytes.
int RowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool Indexed(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

// The gate before any caller's DIB is decoded or encoded. The limit of 16384 keeps size arithmetic
// within int: a 32-bit row is at most 65536 bytes, and 16384 such rows make 2^30. The limit on
// biClrUsed keeps a table within 256 entries, which PullDib's fixed array relies on.
bool Supported(const BITMAPINFOHEADER& h) {
  const int b = h.biBitCount;
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 && h.biPlanes == 1 &&
         (Indexed(b) || b == 16 || b == 24 || b == 32) && h.biCompression == BI_RGB && h.biWidth <= 16384 &&
         std::abs(h.biHeight) <= 16384 && (!Indexed(b) || h.biClrUsed <= (1u << b));
}

// The entries of an indexed picture's colour table.
int TableSize(const BITMAPINFOHEADER& h) {
  if (!Indexed(h.biBitCount)) return 0;
  // A biClrUsed of 0 stands for a full table, so 4 bits per pixel then gives 16 entries.
  return h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
}

uint32_t PaletteColor(const BITMAPINFO* info, int index) {
  // Pixels may hold an index past a shortened table. With biClrUsed 10 at 4 bits, index 12 gives
  // black instead of reading beyond bmiColors.
  if (index >= TableSize(info->bmiHeader)) return 0;
  const RGBQUAD& q = info->bmiColors[index];
  return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

// The pixel at column x of a DIB row, as 0x00RRGGBB.
uint32_t DibPixel(const unsigned char* row, int x, const BITMAPINFO* info) {
  switch (info->bmiHeader.biBitCount) {
    case 1:
      // The leftmost pixel sits in the top bit: x = 10 reads byte 1 shifted right by 5.
      return PaletteColor(info, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
      // Even columns take the high half of the byte, odd ones the low half, so x = 3 is the low
      // half of byte 1.
      return PaletteColor(info, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8:
      return PaletteColor(info, row[x]);
    case 16: {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      // Repeating the top bits at the bottom stretches 0..31 over the full 0..255: 31 gives 248 |
      // 7 = 255, and 16 gives 128 | 4 = 132. A plain shift would leave white at 248.
      auto widen = [](unsigned c5) { return (c5 << 3) | (c5 >> 2); };
      return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
    }
    default: {
      // 24 and 32 bits share this path: bytes lie blue, green, red, and the fourth byte of a
      // 32-bit pixel is ignored.
      const unsigned char* q = row + x * (info->bmiHeader.biBitCount / 8);
      return (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
  }
}

// The index of the table entry nearest a colour (an equal one first).
int NearestIndex(const std::vector<uint32_t>& table, uint32_t v) {
  // An empty table gives index 0. The strict comparison below keeps the first of equally near
  // entries, so duplicate colours resolve to the lowest index.
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    const uint32_t t = table[i];
    long d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      // Squared differences are summed over the three channels. For 0x808080 against a table of
      // black and white, the sums are 3 * 128² = 49152 and 3 * 127² = 48387, so white wins.
      const long c = static_cast<long>((v >> shift) & 0xFF) - static_cast<long>((t >> shift) & 0xFF);
      d += c * c;
    }
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// DIB bits (bottom-up unless the height is negative) into a bitmap's rows.
void ReadBits(Bitmap* b, const void* bits, const BITMAPINFO* info, int firstLine, int lines) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const bool topDown = h.biHeight < 0;
  const int height = std::abs(h.biHeight);
  const int stride = RowBytes(h.biWidth, h.biBitCount);
  const unsigned char* p = static_cast<const unsigned char*>(bits);
  for (int line = 0; line < lines; ++line) {
    // `bits` begins at firstLine, not at the DIB's first row, so the source advances by `line`
    // while the target follows dibRow. In a bottom-up DIB of height 10 with firstLine 2, the first
    // row supplied lands at y = 7.
    int dibRow = firstLine + line;
    int y = topDown ? dibRow : height - 1 - dibRow;
    if (y < 0 || y >= b->height) continue;
    const unsigned char* row = p + static_cast<size_t>(line) * stride;
    uint32_t* out = b->Row(y);
    for (int x = 0; x < std::min(b->width, static_cast<int>(h.biWidth)); ++x) {
      uint32_t v = DibPixel(row, x, info);
      if (b->bitsPixel == 1) {
        int sum = static_cast<int>((v >> 16) & 0xFF) + static_cast<int>((v >> 8) & 0xFF) + static_cast<int>(v & 0xFF);
        // A monochrome bitmap holds just black and white, split at the middle of the channel sum:
        // grey 128 sums to 384 and turns white, grey 127 sums to 381 and turns black.
        v = sum >= 384 ? 0xFFFFFF : 0;
      }
      out[x] = v;
    }
  }
  b->MarkDirty();
}

// A bitmap's rows into DIB bits; indexed formats through `table`.
void WriteBits(const Bitmap* b, void* bits, const BITMAPINFOHEADER& h, int firstLine, int lines,
               const std::vector<uint32_t>& table) {
  const bool topDown = h.biHeight < 0;
  const int height = std::abs(h.biHeight);
  const int stride = RowBytes(h.biWidth, h.biBitCount);
  unsigned char* p = static_cast<unsigned char*>(bits);
  b->Flush();
  for (int line = 0; line < lines; ++line) {
    int dibRow = firstLine + line;
    int y = topDown ? dibRow : height - 1 - dibRow;
    unsigned char* row = p + static_cast<size_t>(line) * stride;
    // Clearing comes first because 1-bit and 4-bit pixels are ORed into their bytes. It also gives
    // defined zeros to the padding, to columns past the bitmap's width and to rows outside its
    // height.
    std::memset(row, 0, static_cast<size_t>(stride));
    if (y < 0 || y >= b->height) continue;
    const uint32_t* in = b->Row(y);
    for (int x = 0; x < std::min(b->width, static_cast<int>(h.biWidth)); ++x) {
      uint32_t v = in[x] & 0xFFFFFF;
      switch (h.biBitCount) {
        case 1:
          // Without a table, a set bit means any colour but black. With one, the bit is set when
          // the nearest entry is not entry 0.
          if (table.empty() ? v != 0 : NearestIndex(table, v) != 0) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<unsigned char>(NearestIndex(table, v) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = static_cast<unsigned char>(NearestIndex(table, v));
          break;
        case 16: {
          // Each channel keeps its top five bits, the inverse of `widen` in DibPixel: 132 >> 3
          // gives 16 again.
          const unsigned packed = (((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31);
          row[2 * x] = static_cast<unsigned char>(packed);
          row[2 * x + 1] = static_cast<unsigned char>(packed >> 8);
          break;
        }
        default: {
          unsigned char* q = row + x * (h.biBitCount / 8);
          q[0] = static_cast<unsigned char>(v);
          q[1] = static_cast<unsigned char>(v >> 8);
          q[2] = static_cast<unsigned char>(v >> 16);
          if (h.biBitCount == 32) q[3] = 0;
        }
      }
    }
  }
}

// A DIB section's own header and colour table.
void SectionInfo(const Bitmap& b, BITMAPINFOHEADER* h, RGBQUAD* colors) {
  *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), b.width, b.dibTopDown ? -b.height : b.height, 1,
                        static_cast<WORD>(b.dibBitCount), BI_RGB, 0, 0, 0,
                        static_cast<DWORD>(b.dibPalette.size()), 0};
  // PushDib passes null colours because WriteBits takes the palette as a separate table. The
  // negative biHeight set above for a top-down section is what makes both copies pick the right
  // row order.
  for (size_t i = 0; colors && i < b.dibPalette.size(); ++i) {
    const uint32_t v = b.dibPalette[i];
    colors[i] = RGBQUAD{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), 0};
  }
}

}  // namespace

// A DIB section keeps its bits as the caller sees them; drawing goes to the
// image, so the two are copied across when a context takes or leaves the
// bitmap and after each drawing call.
void Bitmap::PullDib() {
  // Plain bitmaps have no DIB bits, so callers may use this pair without checking the kind of
  // bitmap.
  if (!dibBits) return;
  // BITMAPINFO declares a single colour entry. This struct puts room for 256 right behind the
  // header, so the cast below can serve a full 8-bit table.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  SectionInfo(*this, &info.header, info.colors);
  ReadBits(this, dibBits, reinterpret_cast<const BITMAPINFO*>(&info), 0, height);
}

void Bitmap::PushDib() {
  if (!dibBits) return;
  BITMAPINFOHEADER h;
  SectionInfo(*this, &h, nullptr);
  // For 4 and 8 bits, a drawn colour that is not in the palette is stored as its nearest entry, so
  // the image can hold colours that the next PullDib replaces.
  WriteBits(this, dibBits, h, 0, height, dibPalette);
}

}  // namespace quibwin

using namespace quibwin;

HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy) {
  if (!OnOwnerThread() || cx < 0 || cy < 0 || cx > 16384 || cy > 16384) return nullptr;
  DC* d = D(dc);
  if (!d) return nullptr;
  // Compatible with a memory context is compatible with its bitmap (a new
  // memory context holds a monochrome one). A size of 0 gives a monochrome
  // bitmap of one pixel, as on Windows.
  int bpp = 32;
  // One zero dimension is enough: 0 by 40 becomes 1 by 1, not 1 by 40.
  if (cx == 0 || cy == 0) {
    cx = cy = 1;
    bpp = 1;
  } else if (d->type == DCType::kMemory) {
    GdiObject* b = O(d->state.bitmap, Kind::kBitmap);
    if (b && b->bitmap && b->bitmap->bitsPixel == 1) bpp = 1;
  }
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBitmap;
  o->bitmap = std::make_shared<Bitmap>(cx, cy, bpp);
  // The object table takes over ownership, and the caller is left with the handle.
  return L().objects.Add(Kind::kBitmap, std::move(o));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before the checks, so a failed call leaves the caller with a null pointer. A file
  // mapping passed as `section` is refused, since the memory is allocated here.
  if (bits) *bits = nullptr;
  if (!OnOwnerThread() || !info || section || usage != DIB_RGB_COLORS || !Supported(info->bmiHeader)) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int height = std::abs(h.biHeight);
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBitmap;
  // Formats other than 1 bit are drawn on a 32-bit image and converted when pushed. The height is
  // made positive here, and the direction is kept in dibTopDown.
  o->bitmap = std::make_shared<Bitmap>(h.biWidth, height, h.biBitCount == 1 ? 1 : 32);
  Bitmap& b = *o->bitmap;
  b.dibBitCount = h.biBitCount;
  b.dibTopDown = h.biHeight < 0;
  // The table is copied at its effective length, so the section does not depend on the caller's
  // `info` afterwards. Formats without a table leave dibPalette empty.
  for (int i = 0; i < TableSize(h); ++i) b.dibPalette.push_back(PaletteColor(info, i));
  b.dibBits = calloc(static_cast<size_t>(RowBytes(h.biWidth, h.biBitCount)) * height, 1);
  if (!b.dibBits) return nullptr;
  // This must follow the setting of dibBits, dibBitCount and the palette, which it reads. Zeroed
  // bits in an indexed format mean entry 0, so if that entry is white the image starts out white.
  b.PullDib();
  if (bits) *bits = b.dibBits;
  return L().objects.Add(Kind::kBitmap, std::move(o));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!OnOwnerThread() || !header || usage != DIB_RGB_COLORS) return nullptr;
  if (header->biWidth <= 0 || header->biHeight == 0) return nullptr;
  // `header` sets the size while `info` describes the bits. With a memory context holding a
  // monochrome bitmap the result is monochrome too, and ReadBits reduces the picture to black and
  // white.
  HBITMAP h = CreateCompatibleBitmap(dc, header->biWidth, std::abs(header->biHeight));
  if (!h) return nullptr;
  if ((init & CBM_INIT) && bits && info && Supported(info->bmiHeader)) {
    GdiObject* o = O(h, Kind::kBitmap);
    ReadBits(o->bitmap.get(), bits, info, 0, std::abs(info->bmiHeader.biHeight));
  }
  return h;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  if (!OnOwnerThread() || !D(dc) || !info || usage != DIB_RGB_COLORS) return 0;
  GdiObject* o = O(bitmap, Kind::kBitmap);
  if (!o) return 0;
  const Bitmap& b = *o->bitmap;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // Null bits make this a query. The header is filled in when its biBitCount is 0, and the
  // bitmap's height is returned in either case.
  if (!bits) {
    // Fill in the header only: a DIB section's own format, else the
    // device's.
    if (h.biBitCount == 0) {
      h.biWidth = b.width;
      h.biHeight = b.height;
      h.biPlanes = 1;
      h.biBitCount = static_cast<WORD>(b.dibBits ? b.dibBitCount : b.bitsPixel == 1 ? 1 : 32);
      h.biCompression = BI_RGB;
      h.biClrUsed = b.dibBits ? static_cast<DWORD>(b.dibPalette.size()) : 0;
      h.biSizeImage = static_cast<DWORD>(RowBytes(b.width, h.biBitCount) * b.height);
    }
    return static_cast<int>(b.height);
  }
  if (!Supported(h)) return 0;
  int height = std::abs(h.biHeight);
  if (static_cast<int>(start) >= height) return 0;
  // The count is cut to what remains of the DIB: height 10, start 8 and 5 lines asked gives 2.
  int n = std::min(static_cast<int>(lines), height - static_cast<int>(start));
  std::vector<uint32_t> table;
  if (h.biBitCount == 4 || h.biBitCount == 8) {
    // Indexed bits come only from a DIB section of that format: its own
    // indexes and colour table.
    if (!b.dibBits || b.dibBitCount != h.biBitCount) return 0;
    table = b.dibPalette;
  } else if (h.biBitCount == 1 && b.dibBits && b.dibBitCount == 1 && b.dibPalette.size() == 2) {
    table = b.dibPalette;
  }
  // One bit without a section's table: black for black, white for any
  // other colour.
  const std::vector<uint32_t> colours =
      h.biBitCount == 1 && table.empty() ? std::vector<uint32_t>{0, 0xFFFFFF} : table;
  // Writes the table back to the caller, who must have room behind the header for its entries, up
  // to 256 at 8 bits. For 16, 24 and 32 bits the list is empty and bmiColors is left alone.
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t v = colours[i];
    info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), 0};
  }
  // Rows beyond the bitmap read as the rows of a bitmap of the asked height.
  Bitmap view(h.biWidth, height, b.bitsPixel);
  b.Flush();
  for (int y = 0; y < std::min(height, b.height); ++y) {
    std::memcpy(view.Row(y), b.Row(y), static_cast<size_t>(std::min(b.width, static_cast<int>(h.biWidth))) * 4);
  }
  // `table`, not `colours`, is passed on: when it is empty, WriteBits sets a bit for any colour
  // but black, where a nearest match against black and white would turn dark colours black.
  WriteBits(&view, bits, h, static_cast<int>(start), n, table);
  return n;
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!OnOwnerThread() || !info || !bits || usage != DIB_RGB_COLORS || !Supported(info->bmiHeader)) return 0;
  (void)dc;
  GdiObject* o = O(bitmap, Kind::kBitmap);
  if (!o) return 0;
  int height = std::abs(info->bmiHeader.biHeight);
  if (static_cast<int>(start) >= height) return 0;
  int n = std::min(static_cast<int>(lines), height - static_cast<int>(start));
  ReadBits(o->bitmap.get(), bits, info, static_cast<int>(start), n);
  // ReadBits changed the image alone. A DIB section's own bits must follow, or the caller would
  // still see the old picture through its pointer.
  o->bitmap->PushDib();
  return n;
}
