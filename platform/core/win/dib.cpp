// Device-independent bitmaps: DIB sections, compatible bitmaps, and the
// copies between bitmaps and DIB bits (1, 24 and 32 bits per pixel).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/win/layer.h"

namespace quibwin {

namespace {

int RowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool Supported(const BITMAPINFOHEADER& h) {
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 && h.biPlanes == 1 &&
         (h.biBitCount == 1 || h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB &&
         h.biWidth <= 16384 && std::abs(h.biHeight) <= 16384;
}

uint32_t PaletteColor(const BITMAPINFO* info, int index) {
  const RGBQUAD& q = info->bmiColors[index];
  return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

// DIB bits (bottom-up unless the height is negative) into a bitmap's rows.
void ReadBits(Bitmap* b, const void* bits, const BITMAPINFO* info, int firstLine, int lines) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const bool topDown = h.biHeight < 0;
  const int height = std::abs(h.biHeight);
  const int stride = RowBytes(h.biWidth, h.biBitCount);
  const unsigned char* p = static_cast<const unsigned char*>(bits);
  for (int line = 0; line < lines; ++line) {
    int dibRow = firstLine + line;
    int y = topDown ? dibRow : height - 1 - dibRow;
    if (y < 0 || y >= b->height) continue;
    const unsigned char* row = p + static_cast<size_t>(line) * stride;
    uint32_t* out = b->Row(y);
    for (int x = 0; x < std::min(b->width, static_cast<int>(h.biWidth)); ++x) {
      uint32_t v;
      if (h.biBitCount == 1) {
        int bit = (row[x / 8] >> (7 - x % 8)) & 1;
        v = PaletteColor(info, bit);
      } else {
        const unsigned char* q = row + x * (h.biBitCount / 8);
        v = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
      }
      if (b->bitsPixel == 1) {
        int sum = static_cast<int>((v >> 16) & 0xFF) + static_cast<int>((v >> 8) & 0xFF) + static_cast<int>(v & 0xFF);
        v = sum >= 384 ? 0xFFFFFF : 0;
      }
      out[x] = v;
    }
  }
  b->MarkDirty();
}

void WriteBits(const Bitmap* b, void* bits, const BITMAPINFOHEADER& h, int firstLine, int lines) {
  const bool topDown = h.biHeight < 0;
  const int height = std::abs(h.biHeight);
  const int stride = RowBytes(h.biWidth, h.biBitCount);
  unsigned char* p = static_cast<unsigned char*>(bits);
  b->Flush();
  for (int line = 0; line < lines; ++line) {
    int dibRow = firstLine + line;
    int y = topDown ? dibRow : height - 1 - dibRow;
    unsigned char* row = p + static_cast<size_t>(line) * stride;
    std::memset(row, 0, static_cast<size_t>(stride));
    if (y < 0 || y >= b->height) continue;
    const uint32_t* in = b->Row(y);
    for (int x = 0; x < std::min(b->width, static_cast<int>(h.biWidth)); ++x) {
      uint32_t v = in[x] & 0xFFFFFF;
      if (h.biBitCount == 1) {
        if (v) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      } else {
        unsigned char* q = row + x * (h.biBitCount / 8);
        q[0] = static_cast<unsigned char>(v);
        q[1] = static_cast<unsigned char>(v >> 8);
        q[2] = static_cast<unsigned char>(v >> 16);
        if (h.biBitCount == 32) q[3] = 0;
      }
    }
  }
}

}  // namespace

// A DIB section keeps its bits as the caller sees them; drawing goes to the
// image, so the two are copied across when a context takes or leaves the
// bitmap and after each drawing call.
void Bitmap::PullDib() {
  if (!dibBits) return;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, dibTopDown ? -height : height, 1,
                                    static_cast<WORD>(dibBitCount), BI_RGB, 0, 0, 0, 0, 0};
  ReadBits(this, dibBits, &info, 0, height);
}

void Bitmap::PushDib() {
  if (!dibBits) return;
  BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, dibTopDown ? -height : height, 1,
                     static_cast<WORD>(dibBitCount), BI_RGB, 0, 0, 0, 0, 0};
  WriteBits(this, dibBits, h, 0, height);
}

}  // namespace quibwin

using namespace quibwin;

HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy) {
  if (!OnOwnerThread() || cx <= 0 || cy <= 0 || cx > 16384 || cy > 16384) return nullptr;
  DC* d = D(dc);
  if (!d) return nullptr;
  // Compatible with a memory context is compatible with its bitmap (a new
  // memory context holds a monochrome one).
  int bpp = 32;
  if (d->type == DCType::kMemory) {
    GdiObject* b = O(d->state.bitmap, Kind::kBitmap);
    if (b && b->bitmap && b->bitmap->bitsPixel == 1) bpp = 1;
  }
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBitmap;
  o->bitmap = std::make_shared<Bitmap>(cx, cy, bpp);
  return L().objects.Add(Kind::kBitmap, std::move(o));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  if (!OnOwnerThread() || !info || section || usage != DIB_RGB_COLORS || !Supported(info->bmiHeader)) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int height = std::abs(h.biHeight);
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBitmap;
  o->bitmap = std::make_shared<Bitmap>(h.biWidth, height, h.biBitCount == 1 ? 1 : 32);
  Bitmap& b = *o->bitmap;
  b.dibBitCount = h.biBitCount;
  b.dibTopDown = h.biHeight < 0;
  b.dibBits = calloc(static_cast<size_t>(RowBytes(h.biWidth, h.biBitCount)) * height, 1);
  if (!b.dibBits) return nullptr;
  b.PullDib();
  if (bits) *bits = b.dibBits;
  return L().objects.Add(Kind::kBitmap, std::move(o));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!OnOwnerThread() || !header || usage != DIB_RGB_COLORS) return nullptr;
  if (header->biWidth <= 0 || header->biHeight == 0) return nullptr;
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
  if (!bits) {
    // Fill in the header only.
    if (h.biBitCount == 0) {
      h.biWidth = b.width;
      h.biHeight = b.height;
      h.biPlanes = 1;
      h.biBitCount = static_cast<WORD>(b.bitsPixel == 1 ? 1 : 32);
      h.biCompression = BI_RGB;
      h.biSizeImage = static_cast<DWORD>(RowBytes(b.width, h.biBitCount) * b.height);
    }
    return static_cast<int>(b.height);
  }
  if (!Supported(h)) return 0;
  int height = std::abs(h.biHeight);
  if (static_cast<int>(start) >= height) return 0;
  int n = std::min(static_cast<int>(lines), height - static_cast<int>(start));
  if (h.biBitCount == 1) {
    RGBQUAD* colors = info->bmiColors;
    colors[0] = RGBQUAD{0, 0, 0, 0};
    colors[1] = RGBQUAD{255, 255, 255, 0};
  }
  // Rows beyond the bitmap read as the rows of a bitmap of the asked height.
  Bitmap view(h.biWidth, height, b.bitsPixel);
  b.Flush();
  for (int y = 0; y < std::min(height, b.height); ++y) {
    std::memcpy(view.Row(y), b.Row(y), static_cast<size_t>(std::min(b.width, static_cast<int>(h.biWidth))) * 4);
  }
  WriteBits(&view, bits, h, static_cast<int>(start), n);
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
  o->bitmap->PushDib();
  return n;
}
