/*
 * Performs Windows-style drawing with GDK and Pango. A context (XHDC) holds colours, font, origin
 * and current position, and SelectObject loads them from pens, brushes, fonts and bitmaps. Drawing
 * calls ask Target for the selected pixmap or else the widget's window, make a short-lived GC, and
 * subtract the origin from the coordinates. Text goes through LayoutOf, for drawing and measuring
 * alike. Fonts start from the widget's style and may be overridden by one process-wide family or
 * by the configuration.
 */
#include "clickpalette/mf_gdi.h"

#include <cstdlib>
#include <new>
#include <string>

#include "clickpalette/cm_conf.h"
#include "clickpalette/cv_conv.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/mf_win32.h"

namespace {

// Colours hold red in the lowest byte, then green, then blue: 0xE1FFFF is a pale yellow and
// 0x800000 a dark blue.
const struct {
  int index;
  const char* key;
  COLORREF fallback;
} kSysColours[] = {
    {5, "Window", 0xFFFFFF}, {8, "WindowText", 0},      {23, "InfoText", 0},
    {24, "InfoBk", 0xE1FFFF}, {26, "HotLight", 0x800000},
};

}  // namespace

// The configuration may override a listed colour. An index outside the table gives 0, black,
// without a lookup.
COLORREF GetSysColor(int index) {
  for (const auto& c : kSysColours) {
    if (c.index != index) continue;
    CWinApp* app = AfxGetApp();
    unsigned long value = c.fallback;
    Cmcnf_GetULong(app ? &app->m_Config : nullptr, "DuvOde/SysColor", c.key, c.fallback, &value);
    return static_cast<COLORREF>(value);
  }
  return 0;
}

XHDC::XHDC()
    : m_pWidget(nullptr),
      m_pBitmap(nullptr),
      m_pFont(nullptr),
      m_bUnderline(0),
      m_nBrushColour(GetSysColor(24)),
      m_nTextColour(GetSysColor(23)),
      m_nBkColour(GetSysColor(24)),
      m_nBkMode(2),
      m_nOriginX(0),
      m_nOriginY(0),
      m_nTextAlign(0),
      m_nPenStyle(0),
      m_nPenWidth(1),
      m_nPenColour(GetSysColor(23)),
      m_nCurX(0),
      m_nCurY(0) {}

// The context owns nothing that DeleteDC does not release.
XHDC::~XHDC() {}

namespace {

char* g_standardFamily = nullptr;  // process-wide, one thread

// A selected bitmap takes precedence over the window. The result is null while the widget has no
// window, that is before it is realized, and drawing calls then paint nothing.
GdkDrawable* Target(HDC dc) {
  if (!dc) return nullptr;
  if (dc->m_pBitmap) return GDK_DRAWABLE(dc->m_pBitmap);
  return dc->m_pWidget ? dc->m_pWidget->window : nullptr;
}

// The caller must unref the result.
GdkGC* NewGc(GdkDrawable* drawable, COLORREF colour) {
  GdkGC* gc = gdk_gc_new(drawable);
  GdkColor c;
  c.pixel = 0;
  // Multiplying by 257 spreads 8 bits over 16 exactly: 0xFF becomes 0xFFFF and 0x80 becomes
  // 0x8080.
  c.red = static_cast<guint16>((colour & 0xFF) * 257);
  c.green = static_cast<guint16>(((colour >> 8) & 0xFF) * 257);
  c.blue = static_cast<guint16>(((colour >> 16) & 0xFF) * 257);
  GdkColormap* map = gdk_drawable_get_colormap(drawable);
  // A pixmap may have no colormap of its own, and the colour cannot be allocated without one.
  if (!map) map = gdk_colormap_get_system();
  gdk_colormap_alloc_color(map, &c, FALSE, TRUE);
  gdk_gc_set_foreground(gc, &c);
  return gc;
}

// Returns a copy that the caller may change and must free or hand to an object.
PangoFontDescription* StyleFont(HDC dc) {
  if (!dc || !dc->m_pWidget) return nullptr;
  GtkStyle* style = gtk_widget_get_style(dc->m_pWidget);
  return style && style->font_desc ? pango_font_description_copy(style->font_desc) : nullptr;
}

HGDIOBJ NewObject(int kind) {
  XGDIOBJ* o = new (std::nothrow) XGDIOBJ{kind, nullptr, 0, 0, 0, 0};
  return o;
}

PangoLayout* LayoutOf(HDC dc, const WCHAR* text, int count) {
  if (!dc || !dc->m_pWidget || !text || count < 0) return nullptr;
  // The text need not end in NUL; this copy holds just count units and adds the terminator the
  // converter reads up to.
  std::u16string units(text, static_cast<size_t>(count));
  char* utf8 = nullptr;
  if (!Cvcnv_Utf16ToUtf8(units.c_str(), &utf8, nullptr, nullptr)) return nullptr;
  PangoLayout* layout = gtk_widget_create_pango_layout(dc->m_pWidget, utf8);
  free(utf8);
  // Without a selected font the layout keeps the font of the widget's style.
  if (layout && dc->m_pFont) pango_layout_set_font_description(layout, dc->m_pFont);
  return layout;
}

}  // namespace

// The context comes from the window object, and ReleaseDC frees nothing. A widget without a CWnd
// gives null.
HDC GetDC(GtkWidget* widget) {
  CWnd* w = CWnd::FromHandle(widget);
  return w ? w->XGetDC() : nullptr;
}

int ReleaseDC(GtkWidget*, HDC) { return 0; }

// Borrows the widget for its style and visual. Until a bitmap is selected, drawing on the new
// context goes to that widget's window.
HDC CreateCompatibleDC(HDC dc) {
  HDC c = new XHDC();
  if (dc) c->m_pWidget = dc->m_pWidget;
  return c;
}

// Frees the context's own font copy. A selected bitmap belongs to its object and is left alone.
BOOL DeleteDC(HDC dc) {
  if (!dc) return 0;
  dc->m_pWidget = nullptr;
  if (dc->m_pFont) pango_font_description_free(dc->m_pFont);
  dc->m_pFont = nullptr;
  delete dc;
  return 1;
}

// Returns null in every case, not the previous object, so a caller cannot restore the old
// selection from the result.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  switch (object->kind) {
    case kGdiBitmap:
      // Borrowed without a reference: the bitmap object must outlive its use by this context.
      dc->m_pBitmap = static_cast<GdkPixmap*>(object->handle);
      break;
    case kGdiFont:
      if (dc->m_pFont) pango_font_description_free(dc->m_pFont);
      // Fonts are copied, so the font object may be deleted right after selection.
      dc->m_pFont = object->handle
                        ? pango_font_description_copy(static_cast<PangoFontDescription*>(object->handle))
                        : nullptr;
      dc->m_bUnderline = object->underline;
      break;
    case kGdiBrush:
      dc->m_nBrushColour = object->colour;
      break;
    case kGdiPen:
      dc->m_nPenStyle = object->penStyle;
      dc->m_nPenWidth = object->penWidth;
      dc->m_nPenColour = object->colour;
      break;
    default:
      break;
  }
  return nullptr;
}

// Like the setters below, returns the old value so that the caller can put it back.
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (!dc) return 0;
  COLORREF old = dc->m_nBkColour;
  dc->m_nBkColour = colour;
  return old;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (!dc) return 0;
  COLORREF old = dc->m_nTextColour;
  dc->m_nTextColour = colour;
  return old;
}

int SetBkMode(HDC dc, int mode) {
  if (!dc) return 0;
  int old = dc->m_nBkMode;
  dc->m_nBkMode = mode;
  return old;
}

UINT SetTextAlign(HDC dc, UINT align) {
  if (!dc) return 0;
  UINT old = dc->m_nTextAlign;
  dc->m_nTextAlign = align;
  return old;
}

COLORREF GetTextColor(HDC dc) { return dc ? dc->m_nTextColour : 0; }

// The origin is subtracted when drawing: with origin (10, 20), the point (15, 25) lands on pixel
// (5, 5).
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
  if (!dc) return 0;
  if (old) *old = POINT{dc->m_nOriginX, dc->m_nOriginY};
  dc->m_nOriginX = x;
  dc->m_nOriginY = y;
  return 1;
}

// Stored as given; LineTo applies the origin in force when it draws.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  if (!dc) return 0;
  if (old) *old = POINT{dc->m_nCurX, dc->m_nCurY};
  dc->m_nCurX = x;
  dc->m_nCurY = y;
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  switch (index) {
    case 12: {
      GdkVisual* v = dc && dc->m_pWidget ? gtk_widget_get_visual(dc->m_pWidget) : nullptr;
      return v ? v->depth : 0;
    }
    case 14: return 1;
    case 88:
    // A fixed answer, whatever the real screen resolution; sizes computed from it do not follow
    // the display.
    case 90: return 96;
    default: return -1;
  }
}

HGDIOBJ CreatePen(int style, int width, COLORREF colour) {
  HGDIOBJ o = NewObject(kGdiPen);
  if (o) {
    o->penStyle = style;
    o->penWidth = width;
    o->colour = colour;
  }
  return o;
}

HGDIOBJ CreateSolidBrush(COLORREF colour) {
  HGDIOBJ o = NewObject(kGdiBrush);
  if (o) o->colour = colour;
  return o;
}

// The new pixmap's content is undefined until it is painted.
HGDIOBJ CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!dc || !dc->m_pWidget || width <= 0 || height <= 0) return nullptr;
  GdkVisual* visual = gtk_widget_get_visual(dc->m_pWidget);
  // With a window the depth is taken from it (-1). Without one, GDK needs an explicit depth, and
  // the colormap must be set by hand below.
  GdkPixmap* pixmap = gdk_pixmap_new(dc->m_pWidget->window, width, height,
                                     dc->m_pWidget->window ? -1 : visual->depth);
  if (!pixmap) return nullptr;
  if (!dc->m_pWidget->window) gdk_drawable_set_colormap(pixmap, gtk_widget_get_colormap(dc->m_pWidget));
  HGDIOBJ o = NewObject(kGdiBitmap);
  if (!o) {
    g_object_unref(pixmap);
    return nullptr;
  }
  o->handle = pixmap;
  return o;
}

// Only bitmaps and fonts carry a handle to release; pens and brushes are plain values.
BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return 0;
  if (object->kind == kGdiBitmap && object->handle) g_object_unref(object->handle);
  if (object->kind == kGdiFont && object->handle) {
    pango_font_description_free(static_cast<PangoFontDescription*>(object->handle));
  }
  delete object;
  return 1;
}

// SelectObject ignores this null, and FillRect given it uses the context's brush colour.
HGDIOBJ GetStockObject(int) { return nullptr; }
int GetObject(HGDIOBJ, int, void*) { return 0; }
BOOL GetTextMetrics(HDC, void*) { return 0; }

HGDIOBJ GetSysColorBrush(int index) {
  // One brush per system colour, made on first request and kept.
  static HGDIOBJ brushes[32] = {};
  if (index < 0 || index >= 32) return nullptr;
  // The colour is fixed at the first request, so later configuration changes do not show. The
  // cache owns the brush: callers must not pass it to DeleteObject, or later requests would return
  // a dead pointer.
  if (!brushes[index]) brushes[index] = CreateSolidBrush(GetSysColor(index));
  return brushes[index];
}

// Keeps a copy and affects fonts created afterwards. Null removes the override.
void XSetStandardFont(const char* family) {
  g_free(g_standardFamily);
  g_standardFamily = family ? g_strdup(family) : nullptr;
}

HGDIOBJ XCreateStandardFont(HDC dc, int percent) {
  PangoFontDescription* font = StyleFont(dc);
  if (!font) return nullptr;
  if (g_standardFamily) pango_font_description_set_family(font, g_standardFamily);
  // Pango sizes are in 1/1024 units: a 10 point style font, 10240, at 150 per cent becomes 15360,
  // or 15 points.
  pango_font_description_set_size(font, MulDiv(pango_font_description_get_size(font), percent, 100));
  HGDIOBJ o = NewObject(kGdiFont);
  o->handle = font;
  return o;
}

HGDIOBJ XCreateFontIndirect(HDC dc, const LOGFONTW* lf) {
  PangoFontDescription* font = StyleFont(dc);
  if (!font || !lf) {
    if (font) pango_font_description_free(font);
    return nullptr;
  }
  // An empty face name keeps the style's family. Otherwise the process-wide family wins, then the
  // configuration entry for that face, then "sans".
  if (lf->lfFaceName[0]) {
    const char* family = g_standardFamily;
    if (!family) {
      CWinApp* app = AfxGetApp();
      Cmcnf_GetString(app ? &app->m_Config : nullptr, "DuvOde/FontName", lf->lfFaceName, nullptr, &family);
      if (!family || !family[0]) family = "sans";
    }
    pango_font_description_set_family(font, family);
  }
  pango_font_description_set_style(font, lf->lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  int weight;
  switch (lf->lfWeight) {
    case 200: case 300: case 800: case 900: weight = lf->lfWeight; break;
    // Medium and semi-bold are drawn as bold. Weights not listed, 0 and 100 among them, become
    // 400.
    case 500: case 600: case 700: weight = 700; break;
    default: weight = 400; break;
  }
  pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
  // The sign of the height is dropped. A height of -12 gives 12 * 0.7 = 8.4, cut to 8 points;
  // heights 0 and 1 give 0 and keep the style's size.
  int h = lf->lfHeight < 0 ? -lf->lfHeight : lf->lfHeight;
  int points = static_cast<int>(h * 0.7);
  if (points > 0) pango_font_description_set_size(font, points * PANGO_SCALE);
  HGDIOBJ o = NewObject(kGdiFont);
  o->handle = font;
  o->underline = lf->lfUnderline != 0;
  return o;
}

HGDIOBJ CreateFontIndirect(const LOGFONTW* lf) {
  // The cast matters where char is signed, as the byte 0xFF would otherwise compare as -1.
  if (!lf || !lf->lfFaceName[0] || static_cast<unsigned char>(lf->lfFaceName[0]) == 0xFF) return nullptr;
  // The face name is read as a whole Pango description, such as "Sans Bold 12"; the other fields
  // are not used.
  PangoFontDescription* font = pango_font_description_from_string(lf->lfFaceName);
  if (!font) return nullptr;
  HGDIOBJ o = NewObject(kGdiFont);
  o->handle = font;
  return o;
}

BOOL LineTo(HDC dc, int x, int y) {
  GdkDrawable* d = Target(dc);
  if (d) {
    GdkGC* gc = NewGc(d, dc->m_nPenColour);
    gdk_gc_set_line_attributes(gc, dc->m_nPenWidth, GDK_LINE_SOLID, GDK_CAP_BUTT, GDK_JOIN_MITER);
    gdk_draw_line(d, gc, dc->m_nCurX - dc->m_nOriginX, dc->m_nCurY - dc->m_nOriginY,
                  x - dc->m_nOriginX, y - dc->m_nOriginY);
    g_object_unref(gc);
  }
  // The position moves even when nothing could be drawn, so a chain of lines stays consistent.
  if (dc) {
    dc->m_nCurX = x;
    dc->m_nCurY = y;
  }
  return 1;
}

// The right and bottom edges are excluded: left 0 and right 10 fill ten columns. A null brush
// means the context's brush colour.
int FillRect(HDC dc, const RECT* rect, HGDIOBJ brush) {
  GdkDrawable* d = Target(dc);
  if (!d || !rect) return 1;
  GdkGC* gc = NewGc(d, brush ? brush->colour : dc->m_nBrushColour);
  gdk_draw_rectangle(d, gc, TRUE, rect->left - dc->m_nOriginX, rect->top - dc->m_nOriginY,
                     rect->right - rect->left, rect->bottom - rect->top);
  g_object_unref(gc);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  GdkDrawable* d = Target(dc);
  if (!d || !rect) return 1;
  GdkGC* gc = gdk_gc_new(d);
  // Inversion ignores the GC's colour, and a second call on the same rectangle restores the
  // picture.
  gdk_gc_set_function(gc, GDK_INVERT);
  gdk_draw_rectangle(d, gc, TRUE, rect->left - dc->m_nOriginX, rect->top - dc->m_nOriginY,
                     rect->right - rect->left, rect->bottom - rect->top);
  g_object_unref(gc);
  return 1;
}

// Fills with the context's brush colour whatever operation is asked for.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, unsigned) {
  RECT r{x, y, x + width, y + height};
  FillRect(dc, &r, nullptr);
  return 1;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            unsigned operation) {
  GdkDrawable* to = Target(dest);
  GdkDrawable* from = Target(source);
  if (!to || !from) return 1;
  GdkGC* gc = gdk_gc_new(to);
  // Two operations combine with the target; other codes copy. ANDing a mask and then ORing a
  // picture draws it with transparent surroundings.
  if (operation == 0x8800C6) gdk_gc_set_function(gc, GDK_AND);
  if (operation == 0xEE0086) gdk_gc_set_function(gc, GDK_OR);
  // Each side is shifted by its own context's origin.
  gdk_draw_drawable(to, gc, from, sx - source->m_nOriginX, sy - source->m_nOriginY,
                    x - dest->m_nOriginX, y - dest->m_nOriginY, width, height);
  g_object_unref(gc);
  return 1;
}

BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count) {
  GdkDrawable* d = Target(dc);
  PangoLayout* layout = LayoutOf(dc, text, count);
  if (!layout) return 0;
  int width, height;
  pango_layout_get_size(layout, &width, &height);
  // Rounds Pango units to the nearest pixel: 15900 + 512 = 16412, which shifts down to 16.
  int pixelHeight = (height + 512) >> 10;
  int px = x - dc->m_nOriginX;
  int py = y - dc->m_nOriginY;
  // With bit 8 set, y names the bottom of the text: y 40 and height 16 start it at 24.
  if (dc->m_nTextAlign & 8) py -= pixelHeight;
  if (d) {
    GdkGC* gc = NewGc(d, dc->m_nTextColour);
    gdk_draw_layout(d, gc, px, py, layout);
    // A Pango font description cannot carry underlining, so the line is drawn by hand just below
    // the text.
    if (dc->m_bUnderline) {
      gdk_gc_set_line_attributes(gc, 1, GDK_LINE_SOLID, GDK_CAP_BUTT, GDK_JOIN_MITER);
      gdk_draw_line(d, gc, px, py + pixelHeight, px + ((width + 512) >> 10), py + pixelHeight);
    }
    g_object_unref(gc);
  }
  g_object_unref(layout);
  return 1;
}

// Needs the context's widget but no drawable, and uses the same layout as TextOutW, so measured
// and drawn text agree. On failure the size is set to zero.
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size) {
  PangoLayout* layout = LayoutOf(dc, text, count);
  if (!layout) {
    if (size) *size = SIZE{0, 0};
    return 0;
  }
  int w, h;
  pango_layout_get_pixel_size(layout, &w, &h);
  if (size) *size = SIZE{w, h};
  g_object_unref(layout);
  return 1;
}
