// Fonts and text over Pango: LOGFONT to a Pango font, metrics, extents,
// text output with opaque and clipped rectangles and character spacing,
// formatted text, and the font enumeration over fontconfig.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/core/win/layer.h"
#include "platform/winnls.h"

namespace quibwin {

namespace {

// The Windows faces the windows name as constants, and the installed
// fonts that stand for them. Any other name goes to fontconfig's match.
struct FaceMap {
  // Compared with the requested face by exact equality in MakeFont, so case and full-width letters
  // matter. Enumerate also reports this name, converted to code page 932.
  const char16_t* windows;
  const char* family;
};
// Each mapped Japanese font is listed under both its native and its English name, because programs
// ask for either. MakeFont scans the whole table without stopping, so a name entered twice would
// take its last entry.
const FaceMap kFaces[] = {
    {u"ＭＳ ゴシック", "IPAGothic"},   {u"MS Gothic", "IPAGothic"},
    {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS PGothic", "IPAPGothic"},
    {u"MS UI Gothic", "IPAPGothic"},   {u"ＭＳ 明朝", "IPAMincho"},
    {u"MS Mincho", "IPAMincho"},       {u"ＭＳ Ｐ明朝", "IPAPMincho"},
    {u"MS PMincho", "IPAPMincho"},     {u"Times New Roman", "serif"},
};

// Two passes: the first call only measures, the second writes into a buffer of exactly that size.
// The length is passed explicitly, so no terminator is counted, and a conversion that yields
// nothing gives an empty string.
std::string Utf8(const std::u16string& s) {
  std::string out;
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Stops at the terminator or at LF_FACESIZE, whichever comes first, so a name that fills the whole
// array is still read within bounds.
std::u16string FaceOf(const LOGFONTW& lf) {
  std::u16string face;
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) face.push_back(lf.lfFaceName[i]);
  return face;
}

// The text contexts: one for horizontal text and one for vertical text
// (east gravity), so that laying out vertical text never leaves its
// gravity behind for the measures of a horizontal font.
PangoContext* Context(bool vertical = false) {
  // The map and both contexts are built on first use and kept for the life of the process. Callers
  // borrow the pointer and must not unref it.
  static PangoFontMap* map = nullptr;
  static PangoContext* contexts[2] = {nullptr, nullptr};
  // A reference to the slot, so that the assignment below stores the new context for later calls.
  PangoContext*& context = contexts[vertical ? 1 : 0];
  if (!context) {
    if (!map) map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(map);
    // Greyscale antialiasing and whole-pixel metrics: the same picture on
    // any display and off screen.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Both places that size a font here use absolute sizes in device units, which Pango does not
    // scale by this resolution.
    pango_cairo_context_set_resolution(context, 96);
    pango_context_set_language(context, pango_language_from_string("ja"));
    // Glyphs land on whole pixels, which suits the integer advances that Advances hands to
    // callers.
    pango_context_set_round_glyph_positions(context, TRUE);
    pango_context_set_base_gravity(context, vertical ? PANGO_GRAVITY_EAST : PANGO_GRAVITY_SOUTH);
  }
  return context;
}

// A LOGFONT resolved for Pango, built afresh for each operation. It owns desc and frees it, so
// pass it by reference: a plain copy would share the pointer and free it twice.
struct Font {
  PangoFontDescription* desc = nullptr;
  bool vertical = false;
  bool underline = false;
  bool strike = false;
  // The em height in pixels, not the cell height. Paint also uses it as the margin around its
  // mask.
  int em = 16;
  BYTE charset = SHIFTJIS_CHARSET;
  LONG weight = FW_NORMAL;
  bool italic = false;
  bool fixed = false;
  ~Font() {
    if (desc) pango_font_description_free(desc);
  }
};

// The cell height (ascent + descent) of a family at an em height of 100
// pixels, to turn a positive LOGFONT height (a cell height) into an em.
int CellPer100(const char* family) {
  // Keyed by family name, since loading metrics is costly and MakeFont may ask twice for one font.
  static std::map<std::string, int> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  PangoFontDescription* d = pango_font_description_from_string(family);
  pango_font_description_set_absolute_size(d, 100 * PANGO_SCALE);
  PangoFontMetrics* m = pango_context_get_metrics(Context(), d, nullptr);
  // Pango units become pixels, with half a unit's scale added to round to nearest. Ascent and
  // descent are summed before rounding, unlike in MetricsOf, which rounds each on its own.
  int cell = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
  pango_font_metrics_unref(m);
  pango_font_description_free(d);
  // MakeFont divides by this value, so it must not be zero. With 100 the em simply equals the
  // requested cell height.
  if (cell <= 0) cell = 100;
  cache[family] = cell;
  return cell;
}

// Fills a fresh Font: the face picks the family, then height, weight and style go into the
// description. An existing desc in f would be overwritten without being freed, so f must be newly
// constructed.
void MakeFont(const LOGFONTW& lf, Font* f) {
  std::u16string face = FaceOf(lf);
  // Vertical text needs both the '@' prefix and a quarter turn clockwise, written as 2700 or -900
  // tenths of a degree. An '@' face without that escapement is laid out as horizontal text, and
  // other escapements have no effect.
  f->vertical = !face.empty() && face[0] == u'@' && (lf.lfEscapement == 2700 || lf.lfEscapement == -900);
  if (!face.empty() && face[0] == u'@') face.erase(0, 1);
  std::string family;
  for (const FaceMap& m : kFaces) {
    if (face == m.windows) family = m.family;
  }
  // With no face name the pitch decides: the low two bits of lfPitchAndFamily hold it. An unmapped
  // name is passed on as it stands and left to font matching.
  if (family.empty()) family = face.empty() ? ((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? "IPAGothic" : "IPAPGothic")
                                            : Utf8(face);
  f->fixed = family == "IPAGothic" || family == "IPAMincho";
  int em;
  // The sign of lfHeight chooses its meaning: negative is the em itself, positive is the cell
  // height, and zero takes a default.
  if (lf.lfHeight < 0) {
    em = -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    // Scales the cell height to an em, rounded to nearest. For a height of 20 and a family with a
    // cell of 125 per 100, (2000 + 62) / 125 gives an em of 16. The lower bound of 1 keeps tiny
    // heights from becoming a zero size.
    em = std::max(1, (lf.lfHeight * 100 + CellPer100(family.c_str()) / 2) / CellPer100(family.c_str()));
  } else {
    em = 16;  // the system font's
  }
  f->em = em;
  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, family.c_str());
  pango_font_description_set_absolute_size(f->desc, em * PANGO_SCALE);
  // Zero means no preference and becomes normal. The stored weight stays unclamped, so
  // GetTextMetricsW reports what was asked for, while Pango gets a value between 100 and 1000.
  f->weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  pango_font_description_set_weight(f->desc, static_cast<PangoWeight>(std::min<LONG>(1000, std::max<LONG>(100, f->weight))));
  f->italic = lf.lfItalic != 0;
  if (f->italic) pango_font_description_set_style(f->desc, PANGO_STYLE_ITALIC);
  f->underline = lf.lfUnderline != 0;
  f->strike = lf.lfStrikeOut != 0;
  f->charset = lf.lfCharSet;
}

void FontOf(DC* dc, Font* f) {
  GdiObject* o = O(dc->state.font, Kind::kFont);
  LOGFONTW lf{};
  // If no font object is found the LOGFONT stays zeroed, which MakeFont turns into IPAPGothic at
  // an em of 16 and normal weight.
  if (o) lf = o->font;
  MakeFont(lf, f);
}

// The code page of a font's character set, for the A-forms.
UINT CodePageOf(BYTE charset) {
  // Every character set other than these two is read as code page 932, DEFAULT_CHARSET included.
  switch (charset) {
    case ANSI_CHARSET:
    case SYMBOL_CHARSET:
      return 1252;
    default:
      return 932;
  }
}

// Converts count bytes using the code page of the DC's current font. If unitOfByte is given it
// receives one entry per input byte, the index of the UTF-16 unit that byte became. The bytes 41
// 82 A0 in code page 932 give two units and the entries 0, 1, 1.
std::u16string Widen(DC* dc, LPCSTR text, int count, std::vector<int>* unitOfByte = nullptr) {
  std::u16string out;
  if (!text || count <= 0) return out;
  Font f;
  FontOf(dc, &f);
  const UINT cp = CodePageOf(f.charset);
  // Character by character, so that a byte's spacing entry finds its unit.
  int i = 0;
  while (i < count) {
    int len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    // These ranges are the lead bytes of two-byte characters in code page 932. A lead byte at the
    // very end has no partner and is converted alone, so the read stays inside count.
    if (cp == 932 && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < count) len = 2;
    WCHAR units[4];
    int n = MultiByteToWideChar(cp, 0, text + i, len, units, 4);
    // A character that cannot be converted becomes one '?', so the unit indexes still line up with
    // the bytes.
    if (n <= 0) {
      units[0] = u'?';
      n = 1;
    }
    for (int k = 0; k < len && unitOfByte; ++k) unitOfByte->push_back(static_cast<int>(out.size()));
    out.append(units, static_cast<size_t>(n));
    i += len;
  }
  return out;
}

// Returns a new reference that the caller must release with g_object_unref. Measuring and drawing
// both go through here, so they share the same font and attributes.
PangoLayout* Layout(const Font& f, const std::u16string& text) {
  PangoLayout* layout = pango_layout_new(Context(f.vertical));
  pango_layout_set_font_description(layout, f.desc);
  std::string utf8 = Utf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  // The lines are Pango attributes, so they are drawn with the glyphs and follow the rotation of
  // vertical text.
  if (f.underline || f.strike) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (f.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (f.strike) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  return layout;
}

struct Metrics {
  int ascent = 0;
  int descent = 0;
};

// Measures in the horizontal context even for a vertical font, so ascent and descent keep their
// meaning across the line of text. Paint and OutputText swap the axes themselves.
Metrics MetricsOf(const Font& f) {
  PangoFontMetrics* m = pango_context_get_metrics(Context(), f.desc, pango_language_from_string("ja"));
  Metrics r;
  r.ascent = (pango_font_metrics_get_ascent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
  r.descent = (pango_font_metrics_get_descent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
  pango_font_metrics_unref(m);
  return r;
}

// The logical width in pixels, which counts trailing spaces, unlike the ink width.
int Advance(const Font& f, const std::u16string& text) {
  if (text.empty()) return 0;
  PangoLayout* layout = Layout(f, text);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

// Every unit's advance (a surrogate pair's second unit advances 0).
std::vector<int> Advances(const Font& f, const std::u16string& text) {
  // Starts at 0 for each unit. Lays the text out once as a whole and takes differences between
  // character positions, so shaping across characters is included.
  std::vector<int> out(text.size(), 0);
  if (text.empty()) return out;
  PangoLayout* layout = Layout(f, text);
  std::string utf8 = pango_layout_get_text(layout);
  // Byte offset of each unit in the UTF-8 text.
  std::vector<int> byteOf;
  int b = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    byteOf.push_back(b);
    WCHAR u = text[i];
    // Both units of a surrogate pair get the same byte offset, as together they form one four-byte
    // UTF-8 sequence. The loop below recognises a pair by that equality.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
      byteOf.push_back(b);
      b += 4;
      ++i;
    } else {
      // The UTF-8 length of a single unit: one byte below 0x80, two below 0x800, otherwise three.
      b += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
  }
  // Each position is rounded before subtracting, so rounding errors do not add up and the advances
  // sum to the rounded total. Positions of 7.4 and 14.8 pixels would round to 7 and 15, giving
  // advances of 7 and 8.
  int previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int index = i + 1 < text.size() ? byteOf[i + 1] : static_cast<int>(utf8.size());
    // The first unit of a pair keeps 0, and the pair's whole advance goes to its second unit. Sums
    // over both units are unaffected.
    if (i + 1 < text.size() && byteOf[i + 1] == byteOf[i]) continue;
    int x;
    pango_layout_index_to_line_x(layout, index, 0, nullptr, &x);
    // The end of the text has no following character to take a position from, so the full logical
    // width stands in as the last edge.
    if (index == static_cast<int>(utf8.size())) {
      PangoRectangle logical;
      pango_layout_get_extents(layout, nullptr, &logical);
      x = logical.width;
    }
    int px = (x + PANGO_SCALE / 2) / PANGO_SCALE;
    out[i] = px - previous;
    previous = px;
  }
  g_object_unref(layout);
  return out;
}

constexpr double kHalfTurn = 3.14159265358979323846;

// COLORREF keeps red in the low byte, while the surface's pixels keep blue there, so the two swap.
// Pure red 0x0000FF becomes 0xFF0000, and the top byte is left zero.
inline uint32_t Pixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Draws text at a reference point (device coordinates of the DC, after
// alignment) onto the DC's image, inside `clip` (surface coordinates).
void Paint(DC* dc, const Font& f, const std::u16string& text, const std::vector<int>* dx, int left, int top,
           int width, int height, const RegionPtr& clip) {
  // The width runs along the line of text and the height across it, whichever way the line points.
  // If dx is given it must hold one entry per UTF-16 unit of the text.
  cairo_surface_t* target = SurfaceOf(dc);
  if (!target || text.empty()) return;
  // The text is drawn as an alpha mask, then blended in the text colour.
  const int pad = f.em;  // room for overhangs and italics
  int mw = (f.vertical ? height : width) + 2 * pad, mh = (f.vertical ? width : height) + 2 * pad;
  // Caller-supplied spacing may be negative and make the width negative, so the mask is kept at
  // least one pixel in each direction.
  mw = std::max(1, mw);
  mh = std::max(1, mh);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
  cairo_t* cr = cairo_create(mask);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (f.vertical) {
    // Lines run downward; the tops of the glyphs face right.
    cairo_translate(cr, pad + height, pad);
    // A quarter turn clockwise sends the layout's downward axis to the left. The shift by height
    // above therefore puts the top of the line at the mask's right edge and its bottom at the left
    // margin.
    cairo_rotate(cr, kHalfTurn / 2);
  } else {
    cairo_translate(cr, pad, pad);
  }
  PangoLayout* layout;
  // Without spacing the text is laid out in one piece, which keeps kerning and shaping between
  // characters. The other branch loses these, as every character gets a layout of its own.
  if (!dx) {
    layout = Layout(f, text);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  } else {
    // Given spacing: each character at its own place.
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // A surrogate pair must stay together, since half a pair is not a character. The entries of
      // both units are added to x below.
      size_t len = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
      layout = Layout(f, text.substr(i, len));
      cairo_move_to(cr, x, 0);
      pango_cairo_update_layout(cr, layout);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
      for (size_t k = 0; k < len; ++k) x += (*dx)[i + k];
      i += len - 1;
    }
  }
  cairo_destroy(cr);
  // Cairo must finish pending drawing on both surfaces before their bytes are accessed directly.
  cairo_surface_flush(mask);
  cairo_surface_flush(target);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  const int ms = cairo_image_surface_get_stride(mask);
  uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
  // Counted in 32-bit pixels, to match the type of data. The mask's stride stays in bytes, as it
  // has one byte per pixel.
  const int stride = cairo_image_surface_get_stride(target) / 4;
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  bool mono = false;
  if (dc->type == DCType::kMemory) {
    GdiObject* b = O(dc->state.bitmap, Kind::kBitmap);
    mono = b && b->bitmap && b->bitmap->bitsPixel == 1;
  }
  const uint32_t color = Pixel(dc->state.textColor);
  // The mask's top left corner on the surface: DC origin added, margin taken off. It can be
  // negative: left 10, origin 5 and a margin of 16 give -1, and the bounds below then skip that
  // column.
  const int ox = left + dc->origin.x - pad, oy = top + dc->origin.y - pad;
  int n = cairo_region_num_rectangles(clip.r);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip.r, i, &r);
    // The overlap of the surface, this clip rectangle and the mask. Both pixel indexes below rely
    // on these bounds.
    int x0 = std::max({0, r.x, ox}), y0 = std::max({0, r.y, oy});
    int x1 = std::min({tw, r.x + r.width, ox + mw}), y1 = std::min({th, r.y + r.height, oy + mh});
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        unsigned a = m[(y - oy) * ms + (x - ox)];
        if (!a) continue;
        uint32_t& d = data[y * stride + x];
        if (mono) {
          // A one-bit bitmap takes no shades: coverage of at least half sets the pixel, and the
          // text colour becomes white or black by its channel sum. Grey 0x808080 sums to 384 and
          // so counts as white.
          if (a >= 128) d = (((color >> 16) & 0xFF) + ((color >> 8) & 0xFF) + (color & 0xFF)) >= 384 ? 0xFFFFFF : 0;
          continue;
        }
        uint32_t out = 0;
        // Blends each 8-bit channel by coverage, with 127 added to round. White over black at a
        // coverage of 128 gives (255 * 128 + 127) / 255 = 128.
        for (int shift = 0; shift <= 16; shift += 8) {
          unsigned c = (color >> shift) & 0xFF, o = (d >> shift) & 0xFF;
          out |= ((c * a + o * (255 - a) + 127) / 255) << shift;
        }
        d = out;
      }
    }
  }
  cairo_surface_destroy(mask);
  // Cairo has to be told that the pixels were changed behind its back, or later drawing could use
  // stale contents.
  cairo_surface_mark_dirty(target);
  AfterDraw(dc);
}

// The region that drawing may touch, in surface coordinates: the whole bitmap for a memory DC, the
// visible region for others, each narrowed by the clip the program selected.
RegionPtr ClipOf(DC* dc) {
  RegionPtr r;
  if (dc->type == DCType::kMemory) {
    GdiObject* b = O(dc->state.bitmap, Kind::kBitmap);
    if (b && b->bitmap) r = RegionPtr(RECT{0, 0, b->bitmap->width, b->bitmap->height});
  } else {
    r = dc->visible;
  }
  if (dc->state.hasClip) {
    RegionPtr user = dc->state.clip;
    // The selected clip is held relative to the DC origin, so it is moved to surface coordinates
    // before the two are intersected.
    cairo_region_translate(user.r, dc->origin.x, dc->origin.y);
    cairo_region_intersect(r.r, user.r);
  }
  return r;
}

// The rectangle is in DC coordinates, but the clip is already in surface coordinates, so only the
// rectangle gets the origin added.
void FillOpaque(DC* dc, const RECT& rect, const RegionPtr& clip) {
  cairo_surface_t* target = SurfaceOf(dc);
  if (!target) return;
  RegionPtr area(RECT{rect.left + dc->origin.x, rect.top + dc->origin.y, rect.right + dc->origin.x,
                      rect.bottom + dc->origin.y});
  cairo_region_intersect(area.r, clip.r);
  cairo_surface_flush(target);
  uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
  const int stride = cairo_image_surface_get_stride(target) / 4;
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const uint32_t color = Pixel(dc->state.bkColor);
  int n = cairo_region_num_rectangles(area.r);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(area.r, i, &r);
    for (int y = std::max(0, r.y); y < std::min(th, r.y + r.height); ++y) {
      for (int x = std::max(0, r.x); x < std::min(tw, r.x + r.width); ++x) data[y * stride + x] = color;
    }
  }
  cairo_surface_mark_dirty(target);
}

// Text output: the reference point and alignment of the DC, an opaque or
// clipping rectangle, and optional spacing.
BOOL OutputText(HDC h, int x, int y, UINT options, const RECT* rect, const std::u16string& text,
               const std::vector<int>* dx) {
  DC* dc = D(h);
  if (!dc) return 0;
  Font f;
  FontOf(dc, &f);
  Metrics m = MetricsOf(f);
  // With given spacing the box and the alignment use the sum of that spacing, not the font's
  // natural width.
  std::vector<int> advances = dx ? *dx : Advances(f, text);
  int width = 0;
  for (int a : advances) width += a;
  const int height = m.ascent + m.descent;
  const UINT align = dc->state.textAlign;
  // In this mode the DC's current position replaces the x and y passed in.
  if (align & TA_UPDATECP) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  int left = x, top = y;
  if (!f.vertical) {
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The wider value
    // must be compared in full and tested first, or centred text would be taken as right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) {
      left = x - width / 2;
    } else if (align & TA_RIGHT) {
      left = x - width;
    }
    if ((align & TA_BASELINE) == TA_BASELINE) {
      top = y - m.ascent;
    } else if (align & TA_BOTTOM) {
      top = y - height;
    }
  } else {
    // Vertical text: the reference point is the top of the cell, at the
    // right; the cell lies to its left.
    left = x - height;
  }
  // The starting point was already taken from the position above, so this move affects the next
  // output and not the present one.
  if (align & TA_UPDATECP) dc->state.position.x += (align & TA_RIGHT) ? -width : width;
  RegionPtr clip = ClipOf(dc);
  if (rect && (options & ETO_CLIPPED)) {
    RegionPtr r(RECT{rect->left + dc->origin.x, rect->top + dc->origin.y, rect->right + dc->origin.x,
                     rect->bottom + dc->origin.y});
    cairo_region_intersect(clip.r, r.r);
  }
  // Both backgrounds must be filled before Paint, which blends the glyphs with whatever is on the
  // surface. This fill is bounded by the rectangle itself, so the clip narrowed for ETO_CLIPPED is
  // not needed.
  if (rect && (options & ETO_OPAQUE)) FillOpaque(dc, *rect, ClipOf(dc));
  // A vertical line occupies a box that is one cell wide and as tall as the text is long.
  RECT box = f.vertical ? RECT{left, top, left + height, top + width} : RECT{left, top, left + width, top + height};
  if (dc->state.bkMode == OPAQUE) FillOpaque(dc, box, clip);
  Paint(dc, f, text, dx ? &advances : nullptr, left, top, width, height, clip);
  return 1;
}

// Folds spacing given per byte into spacing per UTF-16 unit by adding up the bytes of each
// character. Bytes mapped to units 0, 1, 1 with spacing 8, 8, 8 give 8 and 16.
std::vector<int> SpacingOfA(const int* dx, const std::vector<int>& unitOfByte, size_t units) {
  std::vector<int> out(units, 0);
  for (size_t b = 0; b < unitOfByte.size(); ++b) {
    if (unitOfByte[b] < static_cast<int>(units)) out[static_cast<size_t>(unitOfByte[b])] += dx[b];
  }
  return out;
}

}  // namespace

}  // namespace quibwin

using namespace quibwin;

// Stores a copy of the LOGFONT and nothing else. The Pango font is worked out by FontOf when text
// is measured or drawn.
HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (!OnOwnerThread() || !logFont) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kFont;
  o->font = *logFont;
  // Forces a terminator, as the caller's array may be filled to the last element.
  o->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return L().objects.Add(Kind::kFont, std::move(o));
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  LOGFONTW w{};
  // The two LOGFONT forms have the same layout up to the face name, so that part is copied in one
  // go. The name itself needs conversion.
  std::memcpy(&w, logFont, offsetof(LOGFONTA, lfFaceName));
  // One byte longer than the source array and zeroed, so the name is terminated for the conversion
  // even if it fills the array.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, logFont->lfFaceName, LF_FACESIZE);
  MultiByteToWideChar(CodePageOf(logFont->lfCharSet), 0, face, -1, w.lfFaceName, LF_FACESIZE);
  w.lfFaceName[LF_FACESIZE - 1] = 0;
  return CreateFontIndirectW(&w);
}

BOOL GetTextMetricsW(HDC h, LPTEXTMETRICW tm) {
  if (!OnOwnerThread() || !tm) return 0;
  DC* dc = D(h);
  if (!dc) return 0;
  Font f;
  FontOf(dc, &f);
  Metrics m = MetricsOf(f);
  std::memset(tm, 0, sizeof *tm);
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmHeight = m.ascent + m.descent;
  // The part of the cell beyond the em, kept from going negative for fonts whose cell is smaller
  // than their em.
  tm->tmInternalLeading = std::max(0, tm->tmHeight - f.em);
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = Advance(f, u"x");
  // The wider of a hiragana letter and 'W' stands in for the maximum; the font's glyphs are not
  // scanned.
  tm->tmMaxCharWidth = std::max(Advance(f, u"\u3042"), Advance(f, u"W"));
  tm->tmWeight = f.weight;
  tm->tmDigitizedAspectX = DpiOfScreen();
  tm->tmDigitizedAspectY = DpiOfScreen();
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x30FB;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f.italic ? 1 : 0;
  tm->tmUnderlined = f.underline ? 1 : 0;
  tm->tmStruckOut = f.strike ? 1 : 0;
  // TMPF_FIXED_PITCH set means a variable pitch, as on Windows.
  tm->tmPitchAndFamily = static_cast<BYTE>((f.fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
  tm->tmCharSet = f.charset;
  return 1;
}

BOOL GetTextMetricsA(HDC h, LPTEXTMETRICA tm) {
  if (!tm) return 0;
  TEXTMETRICW w;
  if (!GetTextMetricsW(h, &w)) return 0;
  // The fields before tmFirstChar are the same in both forms. From there on the character fields
  // differ in size, so they are set one by one.
  std::memcpy(tm, &w, offsetof(TEXTMETRICA, tmFirstChar));
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = w.tmItalic;
  tm->tmUnderlined = w.tmUnderlined;
  tm->tmStruckOut = w.tmStruckOut;
  tm->tmPitchAndFamily = w.tmPitchAndFamily;
  tm->tmCharSet = w.tmCharSet;
  return 1;
}

// A count of zero is valid, even with a null text, and gives a width of 0 with the full line
// height.
BOOL GetTextExtentPoint32W(HDC h, LPCWSTR text, int count, LPSIZE size) {
  if (!OnOwnerThread() || !size || count < 0 || (!text && count > 0)) return 0;
  DC* dc = D(h);
  if (!dc) return 0;
  Font f;
  FontOf(dc, &f);
  Metrics m = MetricsOf(f);
  std::u16string s(text ? text : u"", static_cast<size_t>(count));
  std::vector<int> a = Advances(f, s);
  int width = 0;
  for (int v : a) width += v;
  size->cx = width;
  size->cy = m.ascent + m.descent;
  return 1;
}

BOOL GetTextExtentPointW(HDC h, LPCWSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32W(h, text, count, size);
}

BOOL GetTextExtentPoint32A(HDC h, LPCSTR text, int count, LPSIZE size) {
  if (!OnOwnerThread() || count < 0) return 0;
  DC* dc = D(h);
  if (!dc) return 0;
  // The count is in bytes, so the text is widened first and measured by its unit count. Checking
  // size is left to the W-form.
  std::u16string w = Widen(dc, text, count);
  return GetTextExtentPoint32W(h, w.c_str(), static_cast<int>(w.size()), size);
}

BOOL GetTextExtentPointA(HDC h, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(h, text, count, size);
}

// Stores running totals in dx and, in fit, how many units stay within maxExtent. Advances of 8, 8
// and 16 with a limit of 20 give dx 8, 16, 32, a fit of 2 and a width of 32: the size covers the
// whole text regardless of the limit.
BOOL GetTextExtentExPointW(HDC h, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  if (!OnOwnerThread() || !size || count < 0 || (!text && count > 0)) return 0;
  DC* dc = D(h);
  if (!dc) return 0;
  Font f;
  FontOf(dc, &f);
  Metrics m = MetricsOf(f);
  std::u16string s(text ? text : u"", static_cast<size_t>(count));
  std::vector<int> a = Advances(f, s);
  int total = 0, fitted = 0;
  bool stop = false;
  for (size_t i = 0; i < a.size(); ++i) {
    total += a[i];
    if (dx) dx[i] = total;
    if (!stop && fit) {
      if (total <= maxExtent) {
        fitted = static_cast<int>(i) + 1;
      } else {
        // Counting ends at the first unit that goes over, but the loop runs on to complete dx and
        // the total.
        stop = true;
      }
    }
  }
  if (fit) *fit = fitted;
  size->cx = total;
  size->cy = m.ascent + m.descent;
  return 1;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  if (!OnOwnerThread() || !D(dc)) return 0;
  if (!text && count > 0) return 0;
  std::u16string s(text ? text : u"", count);
  // Programs use empty text with ETO_OPAQUE as a quick rectangle fill, so the fill must happen
  // even though there is nothing to write.
  if (count == 0) {
    if (rect && (options & ETO_OPAQUE)) {
      DC* d = D(dc);
      FillOpaque(d, *rect, ClipOf(d));
    }
    return 1;
  }
  std::vector<int> spacing;
  // Reads count entries, so the caller's array needs one for each UTF-16 unit.
  if (dx) spacing.assign(dx, dx + count);
  return OutputText(dc, x, y, options, rect, s, dx ? &spacing : nullptr);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  std::vector<int> unitOfByte;
  std::u16string s = Widen(d, text, static_cast<int>(count), &unitOfByte);
  if (s.empty()) return ExtTextOutW(dc, x, y, options, rect, u"", 0, nullptr);
  if (!dx) return OutputText(dc, x, y, options, rect, s, nullptr);
  // Here the caller's spacing has one entry per byte. It is regrouped by unit, which is why this
  // goes to OutputText directly instead of through ExtTextOutW.
  std::vector<int> spacing = SpacingOfA(dx, unitOfByte, s.size());
  return OutputText(dc, x, y, options, rect, s, &spacing);
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  // Must come before the cast, which would turn a negative count into a huge one.
  if (count < 0) return 0;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  if (count < 0) return 0;
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// ---------------------------------------------------------------------------
// Formatted text.

namespace {

struct Line {
  std::u16string text;
  int underline = -1;  // the unit a '&' prefix marks
};

// Works in stages: split the text into lines and strip prefixes, wrap, shorten the last line,
// measure, then either return the size or draw line by line through OutputText. Returns the height
// in pixels, or 0 without a DC or rectangle.
int DrawTextImpl(HDC h, std::u16string text, LPRECT rect, UINT format, DRAWTEXTPARAMS* params) {
  DC* dc = D(h);
  if (!dc || !rect) return 0;
  Font f;
  FontOf(dc, &f);
  Metrics m = MetricsOf(f);
  const int lineHeight = m.ascent + m.descent;
  RECT r = *rect;
  int tabWidth = 8 * std::max(1, Advance(f, u"x"));
  if (params) {
    r.left += params->iLeftMargin;
    r.right -= params->iRightMargin;
    if (format & DT_TABSTOP) tabWidth = params->iTabLength * std::max(1, Advance(f, u"x"));
  }
  const int width = r.right - r.left;
  // Lines: split at line ends unless single-line, then wrapped at spaces
  // (or anywhere in text without spaces) when DT_WORDBREAK asks for it.
  std::vector<Line> lines;
  std::u16string current;
  int underline = -1;
  auto flush = [&]() {
    lines.push_back(Line{current, underline});
    current.clear();
    underline = -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    WCHAR c = text[i];
    // A single '&' is dropped and marks the next unit, while a doubled one yields a literal '&'.
    // "&File" becomes "File" with mark 0. The mark indexes the stripped line, and a later '&' on
    // the same line replaces an earlier mark.
    if (!(format & DT_NOPREFIX) && c == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        current.push_back(u'&');
        ++i;
      } else if (i + 1 < text.size()) {
        underline = static_cast<int>(current.size());
      }
      continue;
    }
    if (c == u'\r' || c == u'\n') {
      // In single-line mode line ends vanish without leaving a space; otherwise a CR LF pair
      // counts as one break.
      if (format & DT_SINGLELINE) continue;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      flush();
      continue;
    }
    if (c == u'\t' && (format & DT_EXPANDTABS)) {
      int w = Advance(f, current);
      // The next tab stop strictly beyond the current width. With stops every 64 pixels and a
      // width of 70, the target is 128.
      int target = (w / tabWidth + 1) * tabWidth;
      // At least 1, so the padding loop always advances. The padding is whole spaces, so it may
      // end slightly past the stop.
      int space = std::max(1, Advance(f, u" "));
      while (w < target) {
        current.push_back(u' ');
        w += space;
      }
      continue;
    }
    current.push_back(c);
  }
  // Closes the last line even when it is empty, so lines has at least one entry and empty text
  // still measures one line high.
  flush();
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && width > 0) {
    std::vector<Line> wrapped;
    for (const Line& line : lines) {
      std::u16string rest = line.text;
      int mark = line.underline;
      while (!rest.empty()) {
        std::vector<int> a = Advances(f, rest);
        int w = 0;
        size_t fit = 0;
        while (fit < rest.size() && w + a[fit] <= width) w += a[fit++];
        if (fit >= rest.size()) {
          wrapped.push_back(Line{rest, mark});
          break;
        }
        size_t cut = fit;
        // The search includes the unit at fit, since a space there is dropped and need not fit.
        // With 8-pixel characters and a width of 32, "ab cd" has fit 4, is cut at the space at 2,
        // and goes on with "cd".
        size_t space = rest.rfind(u' ', fit);
        // A space at index 0 is ignored, as cutting there would produce an empty line.
        if (space != std::u16string::npos && space > 0) cut = space;
        // Takes one unit even if it is too wide, or the loop would never finish.
        if (cut == 0) cut = 1;
        wrapped.push_back(Line{rest.substr(0, cut), mark >= 0 && mark < static_cast<int>(cut) ? mark : -1});
        size_t next = cut;
        while (next < rest.size() && rest[next] == u' ') ++next;
        // Re-bases the mark onto the remaining text. A mark that fell in the part already taken,
        // or in the skipped spaces, becomes -1.
        mark = mark >= static_cast<int>(next) ? mark - static_cast<int>(next) : -1;
        rest = rest.substr(next);
      }
      // The loop above does nothing for an empty line, so blank lines are carried over here.
      if (line.text.empty()) wrapped.push_back(line);
    }
    lines = wrapped;
  }
  if ((format & DT_END_ELLIPSIS) && !lines.empty()) {
    Line& last = lines.back();
    if (Advance(f, last.text) > width) {
      // Drops units from the end until the text and its dots fit. If even the dots are too wide
      // they are kept alone.
      std::u16string t = last.text;
      while (!t.empty() && Advance(f, t + u"...") > width) t.pop_back();
      last.text = t + u"...";
    }
  }
  int textWidth = 0;
  for (const Line& line : lines) textWidth = std::max(textWidth, Advance(f, line.text));
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  // Measuring only: right and bottom are rewritten from left and top, the margins are added back
  // to the width, and nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + textWidth + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }
  int top = r.top;
  // Vertical placement applies to single-line text alone. A 16-pixel line centred in a height of
  // 30 starts 7 pixels down.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = r.top + (r.bottom - r.top - lineHeight) / 2;
    if (format & DT_BOTTOM) top = r.bottom - lineHeight;
  }
  const UINT savedAlign = dc->state.textAlign;
  // OutputText takes its alignment from the DC, so it is set to top left for the positions
  // computed here. Otherwise the program's own setting would shift the lines, or TA_UPDATECP would
  // replace the coordinates.
  dc->state.textAlign = TA_TOP | TA_LEFT;
  const RECT clipRect = r;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int w = Advance(f, line.text);
    int left = r.left;
    if (format & DT_CENTER) left = r.left + (width - w) / 2;
    if (format & DT_RIGHT) left = r.right - w;
    int y = top + static_cast<int>(i) * lineHeight;
    OutputText(h, left, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, &clipRect, line.text, nullptr);
    // Shortening with an ellipsis can leave the mark beyond the end of the line, in which case no
    // underline is drawn.
    if (line.underline >= 0 && line.underline < static_cast<int>(line.text.size())) {
      std::vector<int> a = Advances(f, line.text);
      int ux = left;
      // The underline starts after the advances of all units before the mark, and lies one pixel
      // below the baseline.
      for (int k = 0; k < line.underline; ++k) ux += a[static_cast<size_t>(k)];
      HPEN pen = CreatePen(PS_SOLID, 1, dc->state.textColor);
      HGDIOBJ old = SelectObject(h, pen);
      int savedRop = dc->state.rop2;
      dc->state.rop2 = 13;
      MoveToEx(h, ux, y + m.ascent + 1, nullptr);
      LineTo(h, ux + a[static_cast<size_t>(line.underline)], y + m.ascent + 1);
      dc->state.rop2 = savedRop;
      // The old pen goes back before the new one is deleted, because a GDI object should not be
      // deleted while selected.
      SelectObject(h, old);
      DeleteObject(pen);
    }
  }
  dc->state.textAlign = savedAlign;
  if (params) params->uiLengthDrawn = static_cast<UINT>(text.size());
  // When the line was moved down, the result runs from the top of the rectangle to the bottom of
  // the text, so the offset is included.
  if (format & (DT_VCENTER | DT_BOTTOM)) return top - r.top + textHeight;
  return textHeight;
}

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  if (!OnOwnerThread() || !text) return 0;
  if (count < 0) count = lstrlenW(text);
  return DrawTextImpl(dc, std::u16string(text, static_cast<size_t>(count)), rect, format, nullptr);
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (!OnOwnerThread() || !text) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (count < 0) count = static_cast<int>(strlen(text));
  return DrawTextImpl(dc, Widen(d, text, count), rect, format, nullptr);
}

int DrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
  if (!OnOwnerThread() || !text) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (count < 0) count = static_cast<int>(strlen(text));
  // The size field must match exactly, as the margins and tab length are read from this structure.
  if (params && params->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  return DrawTextImpl(dc, Widen(d, text, count), rect, format, params);
}

// ---------------------------------------------------------------------------
// Enumeration and character sets.

namespace {

// The language tag used to select fonts that cover a character set. Null places no restriction,
// which is also what DEFAULT_CHARSET gets.
const char* LangOf(BYTE charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET:
      return "ja";
    case ANSI_CHARSET:
      return "en";
    default:
      return nullptr;
  }
}

// The families fontconfig has for a character set (all for null).
std::vector<std::string> Families(const char* lang) {
  // A set, because many fonts of one family (its weights and styles) would otherwise repeat the
  // name. It also returns the names sorted.
  std::set<std::string> names;
  FcPattern* pattern = FcPatternCreate();
  if (lang) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // Takes the first name of each font, so a family with names in several languages is listed
      // once. The string belongs to the font set, hence the copy before the set is destroyed.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family) {
        names.insert(reinterpret_cast<const char*>(family));
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return std::vector<std::string>(names.begin(), names.end());
}

// Calls proc for each distinct family, mapped Windows faces first and then those from fontconfig.
// An empty only lists all names; otherwise names are compared without regard to case. Returns the
// last result of proc, or 1 if no name matched.
int Enumerate(HDC dc, const std::string& only, BYTE charset, FONTENUMPROCA proc, LPARAM lParam) {
  if (!proc) return 0;
  std::vector<std::string> names;
  // The Windows faces the layer maps are present too, under their names
  // (in the code page of the enumeration).
  for (const FaceMap& m : kFaces) {
    std::string name;
    int n = WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(m.windows), -1, nullptr, 0, nullptr, nullptr);
    if (n > 0) {
      name.resize(static_cast<size_t>(n));
      WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(m.windows), -1, name.data(), n, nullptr, nullptr);
      // The length of -1 made the conversion include the terminator, so it is trimmed off here.
      // Otherwise the duplicate check would treat the name as different from the same name without
      // it.
      name.resize(strlen(name.c_str()));
    }
    if (!name.empty()) names.push_back(name);
  }
  for (const std::string& family : Families(LangOf(charset))) names.push_back(family);
  int result = 1;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (!seen.insert(name).second) continue;
    if (!only.empty() && strcasecmp(only.c_str(), name.c_str()) != 0) continue;
    ENUMLOGFONTEXA lf{};
    lf.elfLogFont.lfHeight = 16;
    lf.elfLogFont.lfWeight = FW_NORMAL;
    lf.elfLogFont.lfCharSet = charset == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : charset;
    lf.elfLogFont.lfPitchAndFamily = DEFAULT_PITCH;
    // The structure starts zeroed and the copy stops one short of the array, so a long name is cut
    // but stays terminated.
    std::strncpy(lf.elfLogFont.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(lf.elfFullName), name.c_str(), LF_FULLFACESIZE - 1);
    NEWTEXTMETRICEXA tm{};
    HFONT font = CreateFontIndirectA(&lf.elfLogFont);
    // The font is selected into the caller's DC just long enough to read its metrics. The old one
    // is put back before proc runs, so the callback finds the DC as the program left it.
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsA(dc, &tm.ntmTm);
    SelectObject(dc, old);
    DeleteObject(font);
    tm.ntmTm.ntmSizeEM = 16;
    result = proc(&lf.elfLogFont, &tm.ntmTm, TRUETYPE_FONTTYPE, lParam);
    // A zero from the callback ends the enumeration, and that zero is passed back to the caller.
    if (!result) break;
  }
  return result;
}

}  // namespace

int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
  if (!OnOwnerThread() || !D(dc)) return 0;
  return Enumerate(dc, family ? family : "", DEFAULT_CHARSET, proc, lParam);
}

extern "C" int EnumFontFamiliesExA(HDC dc, LPLOGFONTA logFont, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  if (!OnOwnerThread() || !D(dc) || !logFont) return 0;
  // An empty face name lists all families of the character set, a given name just that one.
  return Enumerate(dc, logFont->lfFaceName, logFont->lfCharSet, proc, lParam);
}

BOOL TranslateCharsetInfo(DWORD* source, LPCHARSETINFO info, DWORD flags) {
  if (!info) return 0;
  struct Entry {
    UINT charset, codePage;
    // The position of this code page's flag in the first word of fsCsb.
    int bit;
  };
  const Entry table[] = {{0, 1252, 0},    {238, 1250, 1},  {204, 1251, 2},  {161, 1253, 3},
                         {162, 1254, 4},  {177, 1255, 5},  {178, 1256, 6},  {186, 1257, 7},
                         {222, 874, 16},  {128, 932, 17},  {134, 936, 18},  {129, 949, 19},
                         {136, 950, 20}};
  // For the two supported flags the pointer argument carries the number itself, so it is converted
  // and never dereferenced. Other flags match no entry and the function returns 0.
  const UINT value = static_cast<UINT>(reinterpret_cast<uintptr_t>(source));
  for (const Entry& e : table) {
    bool match = (flags == TCI_SRCCHARSET && e.charset == value) || (flags == TCI_SRCCODEPAGE && e.codePage == value);
    if (!match) continue;
    std::memset(info, 0, sizeof *info);
    info->ciCharset = e.charset;
    info->ciACP = e.codePage;
    // Character set 128, for example, gives code page 932 and bit 17, so the word is 0x20000.
    info->fs.fsCsb[0] = 1u << e.bit;
    return 1;
  }
  return 0;
}
