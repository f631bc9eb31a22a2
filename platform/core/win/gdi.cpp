// Drawing objects: stock objects, pens, brushes, bitmaps, icons and
// regions, the system colours, and the rectangle helpers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>

#include "platform/core/win/layer.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/winnls.h"

namespace quibwin {

namespace {

// The standard colours of the classic Windows scheme, index by index
// (COLOR_SCROLLBAR .. COLOR_MENUBAR); high contrast is off.
const COLORREF kStandardColors[31] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
    RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240),
    RGB(192, 192, 192), RGB(49, 106, 197),  RGB(236, 233, 216)};
// Override table, read while g_colorsSet is true. SetSysColors(nullptr) clears only the flag and
// leaves the old values here, so the flag has to be tested before this table is used.
COLORREF g_colors[31];
bool g_colorsSet = false;

constexpr int kStockCount = 20;
// Indexed by the Windows stock number and filled by MakeStockObjects. A number that it gives no
// object stays null, and GetStockObject then returns null for it.
HGDIOBJ g_stock[kStockCount] = {};
HGDIOBJ g_sysBrush[31] = {};
HGDIOBJ g_defaultBitmap = nullptr;

HGDIOBJ AddObject(std::unique_ptr<GdiObject> o) {
  // The kind is read before the call because the order in which arguments are evaluated is not
  // fixed: the move could empty o before o->kind was read.
  Kind kind = o->kind;
  return L().objects.Add(kind, std::move(o));
}

// Makes a bare object with the stock flag that DeleteObject and DestroyIcon test. The caller fills
// in the rest through the handle, since ownership has already passed to the object table.
HGDIOBJ MakeStock(Kind kind) {
  auto o = std::make_unique<GdiObject>();
  o->kind = kind;
  o->stock = true;
  GdiObject* raw = o.get();
  HGDIOBJ h = AddObject(std::move(o));
  (void)raw;
  return h;
}

void StockFont(int index, const char16_t* face, LONG height, BYTE pitch) {
  HGDIOBJ h = MakeStock(Kind::kFont);
  GdiObject* o = AnyObject(h);
  o->font.lfHeight = height;
  o->font.lfWeight = FW_NORMAL;
  o->font.lfCharSet = SHIFTJIS_CHARSET;
  o->font.lfPitchAndFamily = pitch;
  // Stops at LF_FACESIZE - 1 characters, so a long name is cut and the last place in the array is
  // left for the terminator.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) o->font.lfFaceName[i] = face[i];
  g_stock[index] = h;
}

void MakeStockObjects() {
  // The white brush is the first object made, so its handle marks the whole set as made and later
  // calls return here.
  if (g_stock[WHITE_BRUSH]) return;
  const COLORREF brushes[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                              RGB(64, 64, 64), RGB(0, 0, 0)};
  for (int i = 0; i < 5; ++i) {
    // WHITE_BRUSH to BLACK_BRUSH are the stock numbers 0 to 4, so the loop index is also the slot.
    // The colours in brushes must keep that order.
    g_stock[i] = MakeStock(Kind::kBrush);
    GdiObject* o = AnyObject(g_stock[i]);
    o->brushStyle = BS_SOLID;
    o->color = brushes[i];
  }
  g_stock[NULL_BRUSH] = MakeStock(Kind::kBrush);
  AnyObject(g_stock[NULL_BRUSH])->brushStyle = BS_NULL;
  const COLORREF pens[] = {RGB(255, 255, 255), RGB(0, 0, 0)};
  for (int i = 0; i < 2; ++i) {
    // BLACK_PEN directly follows WHITE_PEN, so i = 1 fills the black pen's slot.
    g_stock[WHITE_PEN + i] = MakeStock(Kind::kPen);
    AnyObject(g_stock[WHITE_PEN + i])->color = pens[i];
  }
  g_stock[NULL_PEN] = MakeStock(Kind::kPen);
  AnyObject(g_stock[NULL_PEN])->penStyle = PS_NULL;
  // The fonts of a Japanese system: the fixed gothic face at 16 pixels for
  // the system fonts, the UI gothic face at 12 pixels (9 points) for the GUI.
  const char16_t kFixedGothic[] = u"ＭＳ ゴシック";
  const char16_t kUiGothic[] = u"MS UI Gothic";
  StockFont(OEM_FIXED_FONT, kFixedGothic, -16, FIXED_PITCH);
  StockFont(ANSI_FIXED_FONT, kFixedGothic, -16, FIXED_PITCH);
  StockFont(ANSI_VAR_FONT, kUiGothic, -12, VARIABLE_PITCH);
  StockFont(SYSTEM_FONT, kFixedGothic, -16, FIXED_PITCH);
  StockFont(DEVICE_DEFAULT_FONT, kFixedGothic, -16, FIXED_PITCH);
  StockFont(SYSTEM_FIXED_FONT, kFixedGothic, -16, FIXED_PITCH);
  StockFont(DEFAULT_GUI_FONT, kUiGothic, -12, VARIABLE_PITCH);
  g_stock[DC_BRUSH] = MakeStock(Kind::kBrush);
  AnyObject(g_stock[DC_BRUSH])->brushStyle = BS_SOLID;
  AnyObject(g_stock[DC_BRUSH])->color = RGB(255, 255, 255);
  g_stock[DC_PEN] = MakeStock(Kind::kPen);
  g_defaultBitmap = MakeStock(Kind::kBitmap);
  AnyObject(g_defaultBitmap)->bitmap = std::make_shared<Bitmap>(1, 1, 1);
  // The system-colour brushes are stock objects too, made once.
  for (int i = 0; i < 31; ++i) {
    // These brushes store the colour's index and not its value. GetObject resolves it through
    // SysColor when asked, so a change made by SetSysColors shows without making the brushes
    // again.
    g_sysBrush[i] = MakeStock(Kind::kBrush);
    GdiObject* o = AnyObject(g_sysBrush[i]);
    o->brushStyle = BS_SOLID;
    o->sysColor = i;
  }
}

}  // namespace

// Gives 0, which is black, for an index outside 0 to 30, so a caller cannot tell a bad index from
// a black entry.
COLORREF SysColor(int index) {
  if (index < 0 || index >= 31) return 0;
  return g_colorsSet ? g_colors[index] : kStandardColors[index];
}

// Finds an object of whatever drawing kind by its handle. The range test relies on the order of
// the Kind enumerators: a drawing kind placed outside kPen to kIcon would not be found here.
GdiObject* AnyObject(HGDIOBJ h) {
  Kind k = KindOf(h);
  if (k < Kind::kPen || k > Kind::kIcon) return nullptr;
  return L().objects.Get(k, h);
}

// Looks a handle up as one given kind. A handle of another kind gives null, so the entry points
// can reject, say, a pen passed as a bitmap with a single null test.
GdiObject* O(HGDIOBJ h, Kind kind) { return KindOf(h) == kind ? L().objects.Get(kind, h) : nullptr; }

void SelectDefaults(DCState* state) {
  // Has to come first: until the stock objects exist the handles below are null, and the loop that
  // raises the counts would dereference a null object.
  MakeStockObjects();
  state->pen = g_stock[BLACK_PEN];
  state->brush = g_stock[WHITE_BRUSH];
  state->font = g_stock[SYSTEM_FONT];
  state->bitmap = g_defaultBitmap;
  // Raises the count that DeleteObject checks before it removes an object. The four are shared
  // stock objects, so their counts add up over all states set up here.
  for (HGDIOBJ h : {state->pen, state->brush, state->font, state->bitmap}) ++AnyObject(h)->selectedCount;
}

HGDIOBJ DefaultBitmap() {
  MakeStockObjects();
  return g_defaultBitmap;
}

// The surface has four bytes per pixel whatever bpp says; bitsPixel only records the depth to
// report and to pass on to copies. That is why rows of monochrome bitmaps too are copied as width
// * 4 bytes. A width or height below 1 becomes 1.
Bitmap::Bitmap(int w, int h, int bpp) : width(std::max(1, w)), height(std::max(1, h)), bitsPixel(bpp) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // A new monochrome bitmap is black, a colour one too, as on Windows.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// The bitmap owns both its surface and dibBits. Because dibBits goes to free, it must be null or
// come from the malloc family.
Bitmap::~Bitmap() {
  cairo_surface_destroy(surface);
  free(dibBits);
}

// Gives direct access to one row of pixels. y is not checked, so it must lie in 0 to height - 1.
// Code that reads after cairo has drawn calls Flush first, and code that writes calls MarkDirty
// afterwards.
uint32_t* Bitmap::Row(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                     static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}

// Completes cairo's pending drawing, so that the memory behind Row holds the current pixels.
void Bitmap::Flush() const { cairo_surface_flush(surface); }
// Tells cairo that the pixels were changed behind its back; without it, cairo may go on using what
// it had cached of the surface.
void Bitmap::MarkDirty() const { cairo_surface_mark_dirty(surface); }

namespace testing {
// Copies 31 entries, so the caller's array must hold at least that many and may go away
// afterwards. Null brings back the standard colours.
void SetSysColors(const COLORREF* colors) {
  g_colorsSet = colors != nullptr;
  if (colors) std::memcpy(g_colors, colors, sizeof g_colors);
}
}  // namespace testing

}  // namespace quibwin

using namespace quibwin;

// ---------------------------------------------------------------------------
// System colours.

DWORD GetSysColor(int index) { return SysColor(index); }

HBRUSH GetSysColorBrush(int index) {
  // The tests come before MakeStockObjects, so a refused call creates nothing. The brush returned
  // is shared and stock: DeleteObject reports success for it and leaves it in place.
  if (index < 0 || index >= 31 || !OnOwnerThread()) return nullptr;
  MakeStockObjects();
  return g_sysBrush[index];
}

// ---------------------------------------------------------------------------
// Objects.

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= kStockCount || !OnOwnerThread()) return nullptr;
  MakeStockObjects();
  return g_stock[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (!OnOwnerThread()) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kPen;
  // The low four bits hold the pen's line style; the flags above them, such as end caps and joins,
  // are dropped.
  o->penStyle = style & 0xF;
  // A width of 0 or less becomes one pixel.
  o->penWidth = std::max(1, width);
  // Keeps the three colour bytes and clears the top one: 0x02FF8040 is stored as 0xFF8040.
  o->color = color & 0xFFFFFF;
  return AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  if (!OnOwnerThread()) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBrush;
  o->brushStyle = BS_SOLID;
  o->color = color & 0xFFFFFF;
  return AddObject(std::move(o));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  if (!OnOwnerThread()) return nullptr;
  GdiObject* b = O(bitmap, Kind::kBitmap);
  if (!b || !b->bitmap) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBrush;
  o->brushStyle = BS_PATTERN;
  // The brush keeps a copy: the bitmap may be deleted while the brush lives.
  const Bitmap& src = *b->bitmap;
  // The rows are copied straight from memory, so earlier cairo drawing on the source has to be
  // completed first.
  src.Flush();
  auto copy = std::make_shared<Bitmap>(src.width, src.height, src.bitsPixel);
  for (int y = 0; y < src.height; ++y) std::memcpy(copy->Row(y), src.Row(y), static_cast<size_t>(src.width) * 4);
  copy->MarkDirty();
  o->pattern = copy;
  return AddObject(std::move(o));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // The size limit also keeps the offsets below within an int: at 16384 by 16384 pixels of 4 bytes
  // the data is 2^30 bytes.
  if (!OnOwnerThread() || width <= 0 || height <= 0 || planes != 1 || width > 16384 || height > 16384) {
    return nullptr;
  }
  // 24-bit input is accepted but stored and later reported as 32 bits, so GetObject does not give
  // back the depth that was passed in.
  if (bitsPerPixel != 1 && bitsPerPixel != 32 && bitsPerPixel != 24) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBitmap;
  o->bitmap = std::make_shared<Bitmap>(width, height, bitsPerPixel == 1 ? 1 : 32);
  if (bits) {
    Bitmap& bm = *o->bitmap;
    const unsigned char* p = static_cast<const unsigned char*>(bits);
    if (bitsPerPixel == 1) {
      // Rows of whole 16-bit words, most significant bit first; 1 is white.
      int stride = ((width + 15) / 16) * 2;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // For a width of 20 a row takes 4 bytes, and pixel 10 is in byte 1 under the mask 0x80
          // >> 2 = 0x20.
          bool white = p[y * stride + x / 8] & (0x80 >> (x % 8));
          bm.Row(y)[x] = white ? 0xFFFFFF : 0;
        }
      }
    } else {
      int bpp = static_cast<int>(bitsPerPixel) / 8;
      // Rows are padded to an even number of bytes: 3 pixels of 24 bits are 9 bytes, so the next
      // row starts at byte 10. At 32 bits the count is already even.
      int stride = ((width * bpp + 1) / 2) * 2;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const unsigned char* q = p + y * stride + x * bpp;
          // The input bytes are blue, green, red, which puts red in bits 16 to 23 as cairo's RGB24
          // expects. The fourth byte of a 32-bit pixel is ignored.
          bm.Row(y)[x] = static_cast<uint32_t>(q[0]) | (static_cast<uint32_t>(q[1]) << 8) |
                         (static_cast<uint32_t>(q[2]) << 16);
        }
      }
    }
    bm.MarkDirty();
  }
  return AddObject(std::move(o));
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!OnOwnerThread()) return 0;
  GdiObject* o = AnyObject(object);
  if (!o) return 0;
  // Stock objects are never deleted (and deleting one is not an error);
  // an object a device context holds is not deleted.
  if (o->stock) return 1;
  // The caller has to select the object out of its device contexts first and then delete it again;
  // nothing here remembers the refused request.
  if (o->selectedCount > 0) return 0;
  L().objects.Remove(KindOf(object), object);
  return 1;
}

// With a null buffer the result is the size needed. Pens, brushes and bitmaps need room for the
// whole structure and otherwise give 0, while a font is cut to the size given.
int GetObject(HANDLE object, int size, LPVOID buffer) {
  if (!OnOwnerThread()) return 0;
  GdiObject* o = AnyObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::kPen: {
      LOGPEN pen{static_cast<UINT>(o->penStyle), POINT{o->penWidth, 0}, o->color};
      if (!buffer) return sizeof pen;
      if (size < static_cast<int>(sizeof pen)) return 0;
      std::memcpy(buffer, &pen, sizeof pen);
      return sizeof pen;
    }
    case Kind::kBrush: {
      // A system-colour brush has its index resolved now, so the answer follows the colours
      // currently set. A negative sysColor means the brush has a colour of its own.
      LOGBRUSH brush{o->brushStyle, o->sysColor >= 0 ? SysColor(o->sysColor) : o->color, 0};
      if (!buffer) return sizeof brush;
      if (size < static_cast<int>(sizeof brush)) return 0;
      std::memcpy(buffer, &brush, sizeof brush);
      return sizeof brush;
    }
    case Kind::kFont: {
      // The A-form: the face name in the font's code page.
      LOGFONTA font{};
      // The fields ahead of the face name are taken over as raw bytes, which depends on both forms
      // of the structure having the same layout up to lfFaceName. Only the name needs converting.
      std::memcpy(&font, &o->font, offsetof(LOGFONTA, lfFaceName));
      WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(o->font.lfFaceName), -1, font.lfFaceName,
                          LF_FACESIZE, nullptr, nullptr);
      // A converted name that fills the whole array would have no terminator, since one character
      // can take more than one byte in the code page.
      font.lfFaceName[LF_FACESIZE - 1] = 0;
      if (!buffer) return sizeof font;
      int n = std::min(size, static_cast<int>(sizeof font));
      std::memcpy(buffer, &font, static_cast<size_t>(n));
      return n;
    }
    case Kind::kBitmap: {
      const Bitmap& b = *o->bitmap;
      // The row size reported for a monochrome bitmap is that of packed 16-bit rows, not of the
      // surface: width 20 gives 4 bytes, though the surface uses 80.
      BITMAP bm{0, b.width, b.height, b.bitsPixel == 1 ? ((b.width + 15) / 16) * 2 : b.width * 4, 1,
                static_cast<WORD>(b.bitsPixel), b.dibBits};
      if (!buffer) return sizeof bm;
      if (size < static_cast<int>(sizeof bm)) return 0;
      std::memcpy(buffer, &bm, sizeof bm);
      return sizeof bm;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Icons: a colour image and an AND mask (black where the icon is opaque).

HICON CreateIconIndirect(PICONINFO info) {
  if (!OnOwnerThread() || !info) return nullptr;
  GdiObject* mask = O(info->hbmMask, Kind::kBitmap);
  if (!mask) return nullptr;
  GdiObject* color = info->hbmColor ? O(info->hbmColor, Kind::kBitmap) : nullptr;
  // Copies the first rows of a bitmap into a new one, so the caller may delete or draw on its own
  // bitmaps afterwards. The row count is a parameter because the monochrome case takes only the
  // upper half as its mask.
  auto copyOf = [](const Bitmap& src, int rows) {
    src.Flush();
    auto copy = std::make_shared<Bitmap>(src.width, rows, src.bitsPixel);
    for (int y = 0; y < rows; ++y) std::memcpy(copy->Row(y), src.Row(y), static_cast<size_t>(src.width) * 4);
    copy->MarkDirty();
    return copy;
  };
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kIcon;
  o->isIcon = info->fIcon;
  o->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  if (color) {
    o->mask = copyOf(*mask->bitmap, mask->bitmap->height);
    o->bitmap = copyOf(*color->bitmap, color->bitmap->height);
  } else {
    // A monochrome icon: the mask bitmap holds the AND mask over the XOR
    // image, each half its height.
    int half = mask->bitmap->height / 2;
    // A mask of 32 by 64 makes a 32 by 32 icon. A height of 1 leaves no rows for either half and
    // is refused; with another odd height the last row is not used.
    if (half <= 0) return nullptr;
    o->mask = copyOf(*mask->bitmap, half);
    auto image = std::make_shared<Bitmap>(mask->bitmap->width, half, 1);
    for (int y = 0; y < half; ++y) {
      // Reads the lower half, the XOR image. copyOf has just flushed this same bitmap, so its rows
      // can be read directly.
      std::memcpy(image->Row(y), mask->bitmap->Row(y + half), static_cast<size_t>(image->width) * 4);
    }
    image->MarkDirty();
    o->bitmap = image;
  }
  return AddObject(std::move(o));
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  if (!OnOwnerThread() || !info) return 0;
  GdiObject* o = O(icon, Kind::kIcon);
  if (!o) return 0;
  // Makes a separate bitmap under a new handle. The icon's own images may be shared with copies
  // made by CopyImage, so handing them out would let drawing on one change the others.
  auto make = [](const Bitmap& src) -> HBITMAP {
    auto b = std::make_unique<GdiObject>();
    b->kind = Kind::kBitmap;
    src.Flush();
    b->bitmap = std::make_shared<Bitmap>(src.width, src.height, src.bitsPixel);
    for (int y = 0; y < src.height; ++y) {
      std::memcpy(b->bitmap->Row(y), src.Row(y), static_cast<size_t>(src.width) * 4);
    }
    b->bitmap->MarkDirty();
    return AddObject(std::move(b));
  };
  // The caller owns (and deletes) both bitmaps, as on Windows.
  info->fIcon = o->isIcon;
  info->xHotspot = static_cast<DWORD>(o->hotspot.x);
  info->yHotspot = static_cast<DWORD>(o->hotspot.y);
  info->hbmMask = make(*o->mask);
  info->hbmColor = make(*o->bitmap);
  return 1;
}

BOOL DestroyIcon(HICON icon) {
  if (!OnOwnerThread()) return 0;
  GdiObject* o = O(icon, Kind::kIcon);
  // A stock cursor stays and counts as success; a handle that is not an icon gives 0.
  if (!o || o->stock) return o ? 1 : 0;
  L().objects.Remove(Kind::kIcon, icon);
  return 1;
}

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT) {
  if (!OnOwnerThread()) return nullptr;
  if (type == IMAGE_BITMAP) {
    GdiObject* o = O(image, Kind::kBitmap);
    if (!o) return nullptr;
    const Bitmap& src = *o->bitmap;
    // A width or height of 0 or less means that of the source, each taken by itself, so one side
    // can be stretched alone.
    int w = cx > 0 ? cx : src.width;
    int h = cy > 0 ? cy : src.height;
    auto b = std::make_unique<GdiObject>();
    b->kind = Kind::kBitmap;
    b->bitmap = std::make_shared<Bitmap>(w, h, src.bitsPixel);
    src.Flush();
    cairo_t* cr = cairo_create(b->bitmap->surface);
    // The scale is set before the source, so the source is stretched with it: going from 16 to 32
    // pixels gives a factor of 2 and fills the new bitmap exactly.
    cairo_scale(cr, static_cast<double>(w) / src.width, static_cast<double>(h) / src.height);
    cairo_set_source_surface(cr, src.surface, 0, 0);
    // Nearest takes whole source pixels and blends none, so a monochrome bitmap stays black and
    // white. The filter belongs to the source pattern and so can only be set once the source is.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    return AddObject(std::move(b));
  }
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    GdiObject* o = O(image, Kind::kIcon);
    if (!o) return nullptr;
    // The copy gets its own handle but shares the images by reference count, so either icon can be
    // destroyed first.
    auto c = std::make_unique<GdiObject>();
    c->kind = Kind::kIcon;
    c->isIcon = o->isIcon;
    c->hotspot = o->hotspot;
    c->bitmap = o->bitmap;  // images are never written after creation
    c->mask = o->mask;
    return AddObject(std::move(c));
  }
  return nullptr;
}

// The system cursors of LoadCursorA(null, IDC_...): stock icons whose
// number the display turns into its own cursor. With an instance, the
// library's own cursors (resource.cpp).
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance) return LibraryCursor(name);
  // Without an instance only numeric names are accepted; a string gives null and is never read.
  if (!IS_INTRESOURCE(name) || !OnOwnerThread()) return nullptr;
  // One handle per cursor number, so loading the same cursor again returns the same handle and
  // adds no object.
  static std::map<uintptr_t, HGDIOBJ> cursors;
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  const uintptr_t known[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643,
                             32644, 32645, 32646, 32648, 32649, 32650, 32651};
  if (std::find(std::begin(known), std::end(known), id) == std::end(known)) return nullptr;
  auto it = cursors.find(id);
  // The kept handle is used only while it still leads to an object; otherwise a new cursor is made
  // and takes over the entry.
  if (it != cursors.end() && AnyObject(it->second)) return it->second;
  HGDIOBJ h = MakeStock(Kind::kIcon);
  GdiObject* o = AnyObject(h);
  o->isIcon = 0;
  o->sysColor = static_cast<int>(id);  // the system cursor's number
  o->bitmap = std::make_shared<Bitmap>(32, 32, 1);
  o->mask = std::make_shared<Bitmap>(32, 32, 1);
  cursors[id] = h;
  return h;
}

// ---------------------------------------------------------------------------
// Regions.

namespace {

// Wraps a region in a new object. The thread check sits here, so the functions that create regions
// can return this result without a check of their own.
HRGN NewRegion(const RegionPtr& r) {
  if (!OnOwnerThread()) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kRegion;
  o->region = r;
  return AddObject(std::move(o));
}

// Turns the number of rectangles cairo needs for the region into the result code that the region
// functions return: none, one, or more.
int Complexity(const RegionPtr& r) {
  int n = cairo_region_num_rectangles(r.r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Where a polygon is inside along the horizontal line y = cy (alternate or
// winding fill): the intervals between its edge crossings, left to right.
std::vector<std::pair<double, double>> InsideIntervals(const POINT* points, const int* counts, int polygons,
                                                        int mode, double cy) {
  std::vector<std::pair<double, int>> xs;
  int base = 0;
  for (int p = 0; p < polygons; ++p) {
    for (int i = 0; i < counts[p]; ++i) {
      POINT a = points[base + i];
      // The index wraps, so the last point of each polygon is joined to its first and callers need
      // not repeat it.
      POINT b = points[base + (i + 1) % counts[p]];
      // A level edge bounds no interval on a scan line, and leaving it out also keeps the division
      // below away from zero.
      if (a.y == b.y) continue;
      bool up = a.y < b.y;
      double y0 = up ? a.y : b.y, y1 = up ? b.y : a.y;
      // An edge includes its upper end but not its lower one, so a corner where one edge ends and
      // the next goes on downwards is counted once.
      if (cy < y0 || cy >= y1) continue;
      // Follows the edge to the scan line: from (0, 0) to (4, 8) at cy = 2.5 gives x = 2.5 * 4 / 8
      // = 1.25.
      double x = a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      xs.push_back({x, up ? 1 : -1});
    }
    base += counts[p];
  }
  std::sort(xs.begin(), xs.end());
  std::vector<std::pair<double, double>> inside;
  int winding = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    winding += xs[i].second;
    // Take two nested squares drawn in the same direction and crossed at 0, 2, 6 and 8. Winding
    // counts 1, 2, 1 and fills from 0 to 8; alternate fills only the gaps 0 to 2 and 6 to 8.
    bool in = mode == WINDING ? winding != 0 : (i % 2) == 0;
    if (in) inside.push_back({xs[i].first, xs[i + 1].first});
  }
  return inside;
}

// A polygon's pixels by scan lines: each pixel whose centre lies inside
// (alternate or winding fill) belongs to the region, as on Windows.
RegionPtr PolygonRegion(const POINT* points, const int* counts, int polygons, int mode) {
  RegionPtr out;
  // With no points these start values leave minY above maxY, so the row loop does not run and the
  // region stays empty.
  int minY = INT32_MAX, maxY = INT32_MIN;
  int total = 0;
  for (int p = 0; p < polygons; ++p) total += counts[p];
  for (int i = 0; i < total; ++i) {
    minY = std::min(minY, static_cast<int>(points[i].y));
    maxY = std::max(maxY, static_cast<int>(points[i].y));
  }
  for (int y = minY; y < maxY; ++y) {
    for (const auto& span : InsideIntervals(points, counts, polygons, mode, y + 0.5)) {
      // Rounds so that a pixel belongs when its centre is at or after the left end and before the
      // right one. A span from 1.25 to 4.5 gives x0 = 1 and x1 = 4, so pixels 1 to 3. Shapes
      // sharing an edge thus never both claim a pixel.
      int x0 = static_cast<int>(std::ceil(span.first - 0.5));
      int x1 = static_cast<int>(std::ceil(span.second - 0.5));
      // A span that is too narrow to hold a pixel centre adds nothing.
      if (x1 > x0) {
        RegionPtr row(RECT{x0, y, x1, y + 1});
        cairo_region_union(out.r, row.r);
      }
    }
  }
  return out;
}

}  // namespace

namespace quibwin {
RegionPtr PolygonPixels(const POINT* points, const int* counts, int polygons, int mode) {
  return PolygonRegion(points, counts, polygons, mode);
}

// Finds the pixels to fill within an outline already drawn as pixels, by walking each row of the
// outline's box and judging the gaps between its pixels. The result leaves out the outline's own
// pixels and whatever lies outside its first and last pixel on a row.
RegionPtr PolygonInsideOutline(const POINT* points, int count, int mode, const RegionPtr& outline) {
  RegionPtr out;
  cairo_rectangle_int_t box;
  cairo_region_get_extents(outline.r, &box);
  for (int y = box.y; y < box.y + box.height; ++y) {
    const auto inside = InsideIntervals(points, &count, 1, mode, y + 0.5);
    int previous = INT32_MIN;  // the outline pixel before, on this row
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (!cairo_region_contains_point(outline.r, x, y)) continue;
      // The first test keeps the start value from being taken for a pixel; the second skips
      // neighbouring outline pixels, which have no gap between them.
      if (previous != INT32_MIN && x > previous + 1) {
        // The pixels between two outline pixels: inside when the shape
        // reaches into them.
        const double from = previous + 1, to = x;
        for (const auto& span : inside) {
          // With outline pixels at 2 and 6 the gap is 3 to 5, so from = 3 and to = 6. A span from
          // 5.5 to 9 overlaps it, and the whole gap is added, not just the part covered.
          if (span.first < to && span.second > from) {
            RegionPtr run(RECT{previous + 1, y, x, y + 1});
            cairo_region_union(out.r, run.r);
            // One span is enough, as the whole gap has been added.
            break;
          }
        }
      }
      previous = x;
    }
  }
  return out;
}
}  // namespace quibwin

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Corners may come in either order; they are sorted here so that the region gets a rectangle
  // with left and top first.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return NewRegion(RegionPtr(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int mode) {
  // Too few points give a valid handle to an empty region, not a failure.
  if (!points || count < 3) return NewRegion(RegionPtr());
  return NewRegion(PolygonRegion(points, &count, 1, mode));
}

HRGN ExtCreateRegion(const XFORM*, DWORD size, const RGNDATA* data) {
  // The size is tested before the header's fields are read, and only then is nCount used to check
  // that all the rectangles fit in the data.
  if (!data || size < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES) return nullptr;
  DWORD count = data->rdh.nCount;
  if (size < sizeof(RGNDATAHEADER) + count * sizeof(RECT)) return nullptr;
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  RegionPtr r;
  for (DWORD i = 0; i < count; ++i) {
    // The rectangles may overlap or come in whatever order, since the union merges them; a count
    // of 0 gives an empty region.
    RegionPtr one(rects[i]);
    cairo_region_union(r.r, one.r);
  }
  return NewRegion(r);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  if (!OnOwnerThread()) return ERROR;
  GdiObject* d = O(dest, Kind::kRegion);
  GdiObject* ra = O(a, Kind::kRegion);
  // Copying needs no second region, so a stands in for b and the null test below passes whatever b
  // is.
  GdiObject* rb = mode == RGN_COPY ? ra : O(b, Kind::kRegion);
  if (!d || !ra || !rb) return ERROR;
  RegionPtr result = ra->region;
  switch (mode) {
    case RGN_AND:
      cairo_region_intersect(result.r, rb->region.r);
      break;
    case RGN_OR:
      cairo_region_union(result.r, rb->region.r);
      break;
    case RGN_XOR:
      cairo_region_xor(result.r, rb->region.r);
      break;
    case RGN_DIFF:
      cairo_region_subtract(result.r, rb->region.r);
      break;
    case RGN_COPY:
      break;
    default:
      return ERROR;
  }
  // Stored only after the mode has been recognised, so an error leaves dest as it was. dest must
  // already be a region; none is created here.
  d->region = result;
  return Complexity(d->region);
}

int OffsetRgn(HRGN region, int x, int y) {
  if (!OnOwnerThread()) return ERROR;
  GdiObject* r = O(region, Kind::kRegion);
  if (!r) return ERROR;
  // Moves the region in place, so everything that uses this handle sees the new position.
  cairo_region_translate(r->region.r, x, y);
  return Complexity(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  if (!OnOwnerThread()) return 0;
  GdiObject* r = O(region, Kind::kRegion);
  return r && cairo_region_contains_point(r->region.r, x, y) ? 1 : 0;
}

int GetRgnBox(HRGN region, LPRECT rect) {
  if (!OnOwnerThread()) return ERROR;
  GdiObject* r = O(region, Kind::kRegion);
  // A bad handle gives ERROR, while an empty region gives an all-zero box and NULLREGION, so the
  // caller can tell the two apart.
  if (!r || !rect) return ERROR;
  *rect = r->region.Empty() ? RECT{} : r->region.Box();
  return Complexity(r->region);
}

// ---------------------------------------------------------------------------
// Rectangles.

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return 0;
  *rect = RECT{left, top, right, bottom};
  return 1;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source) {
  if (!dest || !source) return 0;
  *dest = *source;
  return 1;
}

// A null pointer counts as empty, as does a rectangle with no width or height or with its sides
// reversed.
BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? 1 : 0;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return 0;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The right and bottom edges are outside: a rectangle from (0, 0) to (10, 10) holds (9, 9) but not
// (10, 9). Rectangles side by side thus never share a point.
BOOL PtInRect(const RECT* rect, POINT point) {
  if (!rect) return 0;
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? 1
             : 0;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return 0;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return 1;
}

// Each side moves by the full amount, so the width grows by 2 * dx. Negative values shrink it and
// may cross the sides: 10 to 20 with dx = -6 becomes 16 to 14, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return 0;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return 1;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return 0;
  // Worked out in a local first, so dest may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // Rectangles that only touch do not intersect: 0 to 10 and 10 to 20 give left = right = 10, so
  // dest is zeroed and the result is 0.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return 0;
  }
  *dest = r;
  return 1;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return 0;
  // An empty rectangle is left out, since its corners would still stretch the result: an all-zero
  // one joined with 50 to 60 would otherwise give 0 to 60.
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(dest);
      return 0;
    }
    *dest = *b;
    return 1;
  }
  if (IsRectEmpty(b)) {
    *dest = *a;
    return 1;
  }
  *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
  return 1;
}
