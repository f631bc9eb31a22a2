// Drawing: lines, shapes, fills and blits on the image a device context
// draws on. Shapes are rasterised without antialiasing (as GDI draws
// them) into a mask, and every pixel is then combined with the raster
// operation of the call, so that inversion, XOR pens and pattern blits
// give Windows' pixels exactly.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"

namespace quibwin {

RegionPtr PolygonPixels(const POINT* points, const int* counts, int polygons, int mode);
// The pixels of a polygon between the pixels of its drawn outline, on each
// row: the fill the outline closes, no pixel outside it and none left
// between the two.
RegionPtr PolygonInsideOutline(const POINT* points, int count, int mode, const RegionPtr& outline);

namespace {

inline uint32_t Pixel(COLORREF c) {
  // COLORREF is 0x00BBGGRR; the images hold 0x00RRGGBB.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline COLORREF Color(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// Any of the 256 ternary raster operations, bit by bit over the pattern,
// source and destination.
inline uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return r & 0xFFFFFF;
}

// A binary raster operation (R2_...) of a pen or brush colour over the
// destination.
inline uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  uint8_t table = static_cast<uint8_t>(mode - 1);
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i) {
    if (!((table >> i) & 1)) continue;
    r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFF;
}

struct Target {
  cairo_surface_t* surface = nullptr;
  uint32_t* data = nullptr;
  int stride = 0;  // in pixels
  int width = 0;
  int height = 0;
  bool mono = false;
};

bool Open(DC* dc, Target* t) {
  cairo_surface_t* s = SurfaceOf(dc);
  if (!s) return false;
  cairo_surface_flush(s);
  t->surface = s;
  t->data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  t->stride = cairo_image_surface_get_stride(s) / 4;
  t->width = cairo_image_surface_get_width(s);
  t->height = cairo_image_surface_get_height(s);
  if (dc->type == DCType::kMemory) {
    GdiObject* b = O(dc->state.bitmap, Kind::kBitmap);
    t->mono = b && b->bitmap && b->bitmap->bitsPixel == 1;
  }
  return true;
}

void Close(DC* dc, const Target& t) {
  cairo_surface_mark_dirty(t.surface);
  AfterDraw(dc);
}

// Where a call may draw, in surface coordinates: the visible area and the
// user's clip.
RegionPtr Clip(DC* dc, const Target& t) {
  RegionPtr r;
  if (dc->type == DCType::kMemory) {
    r = RegionPtr(RECT{0, 0, t.width, t.height});
  } else {
    r = dc->visible;
  }
  if (dc->state.hasClip) {
    RegionPtr user = dc->state.clip;
    cairo_region_translate(user.r, dc->origin.x, dc->origin.y);
    cairo_region_intersect(r.r, user.r);
  }
  return r;
}

// A monochrome target keeps black and white only: a colour becomes white
// when it is the brightest half, as Windows maps colours to a mono bitmap.
inline uint32_t ForTarget(const Target& t, uint32_t p) {
  if (!t.mono) return p;
  int sum = static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) + static_cast<int>(p & 0xFF);
  return sum >= 384 ? 0xFFFFFF : 0;
}

// Runs f(x, y) for every pixel of the region.
template <typename F>
void ForEachPixel(const RegionPtr& region, const Target& t, F f) {
  int n = cairo_region_num_rectangles(region.r);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region.r, i, &r);
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(t.width, r.x + r.width), y1 = std::min(t.height, r.y + r.height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) f(x, y);
    }
  }
}

// The brush's colour at a pixel: solid, system colour, or pattern (a mono
// pattern takes the text and background colours).
struct BrushSampler {
  bool null = false;
  uint32_t solid = 0;
  std::shared_ptr<Bitmap> pattern;
  uint32_t fore = 0, back = 0xFFFFFF;
  POINT origin{};
  uint32_t At(int x, int y) const {
    if (!pattern) return solid;
    int px = ((x - origin.x) % pattern->width + pattern->width) % pattern->width;
    int py = ((y - origin.y) % pattern->height + pattern->height) % pattern->height;
    uint32_t v = pattern->Row(py)[px] & 0xFFFFFF;
    if (pattern->bitsPixel == 1) return v ? back : fore;
    return v;
  }
};

BrushSampler Brush(DC* dc, HBRUSH h) {
  BrushSampler b;
  GdiObject* o = O(h, Kind::kBrush);
  // A system-colour index plus one stands for that colour's brush.
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (!o && v > 0 && v <= 31) o = O(GetSysColorBrush(static_cast<int>(v - 1)), Kind::kBrush);
  if (!o || o->brushStyle == BS_NULL) {
    b.null = true;
    return b;
  }
  if (o->brushStyle == BS_PATTERN && o->pattern) {
    b.pattern = o->pattern;
    b.pattern->Flush();
    b.fore = Pixel(dc->state.textColor);
    b.back = Pixel(dc->state.bkColor);
    b.origin = POINT{dc->origin.x + dc->state.brushOrigin.x, dc->origin.y + dc->state.brushOrigin.y};
  } else {
    b.solid = Pixel(o->sysColor >= 0 ? SysColor(o->sysColor) : o->color);
  }
  return b;
}

// Fills a region (surface coordinates) with a brush through a raster
// operation of pattern and destination.
void FillWithBrush(DC* dc, const Target& t, const RegionPtr& area, const BrushSampler& b, uint8_t rop3) {
  RegionPtr r = area;
  cairo_region_intersect(r.r, Clip(dc, t).r);
  ForEachPixel(r, t, [&](int x, int y) {
    uint32_t& d = t.data[y * t.stride + x];
    d = ForTarget(t, Rop3(rop3, b.At(x, y), 0, d & 0xFFFFFF));
  });
}

// The brush fill of a shape mixes as the context's ROP2 does.
void FillShape(DC* dc, const Target& t, const RegionPtr& area) {
  BrushSampler b = Brush(dc, dc->state.brush);
  if (b.null) return;
  RegionPtr r = area;
  cairo_region_intersect(r.r, Clip(dc, t).r);
  int mode = dc->state.rop2;
  ForEachPixel(r, t, [&](int x, int y) {
    uint32_t& d = t.data[y * t.stride + x];
    d = ForTarget(t, Rop2(mode, b.At(x, y), d & 0xFFFFFF));
  });
}

// Pixels of a pen stroke along the points, in surface coordinates: each
// segment covers its start pixel and every pixel up to, not including, its
// end (Bresenham, as GDI); a wider pen covers a square around each.
RegionPtr StrokePixels(const std::vector<POINT>& pts, int width, bool closed) {
  RegionPtr out;
  auto plot = [&](int x, int y) {
    int h0 = (width - 1) / 2;
    RegionPtr dot(RECT{x - h0, y - h0, x - h0 + width, y - h0 + width});
    cairo_region_union(out.r, dot.r);
  };
  size_t n = pts.size();
  size_t segments = closed ? n : (n ? n - 1 : 0);
  for (size_t i = 0; i < segments; ++i) {
    POINT a = pts[i], b = pts[(i + 1) % n];
    int dx = std::abs(static_cast<int>(b.x - a.x)), sx = a.x < b.x ? 1 : -1;
    int dy = -std::abs(static_cast<int>(b.y - a.y)), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    while (!(x == b.x && y == b.y)) {
      plot(x, y);
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
  return out;
}

void Stroke(DC* dc, const Target& t, std::vector<POINT> pts, bool closed) {
  GdiObject* pen = O(dc->state.pen, Kind::kPen);
  if (!pen || pen->penStyle == PS_NULL || pts.empty()) return;
  for (POINT& p : pts) {
    p.x += dc->origin.x;
    p.y += dc->origin.y;
  }
  RegionPtr area = StrokePixels(pts, pen->penWidth, closed);
  cairo_region_intersect(area.r, Clip(dc, t).r);
  const uint32_t color = Pixel(pen->color);
  const int mode = dc->state.rop2;
  // Dashed and dotted pens of width 1 leave every other run of pixels.
  const int style = pen->penWidth == 1 ? pen->penStyle : PS_SOLID;
  ForEachPixel(area, t, [&](int x, int y) {
    if (style == PS_DOT && ((x + y) & 1)) return;
    if (style == PS_DASH && (((x + y) / 6) & 1)) return;
    uint32_t& d = t.data[y * t.stride + x];
    d = ForTarget(t, Rop2(mode, color, d & 0xFFFFFF));
  });
}

RegionPtr Rect(DC* dc, int l, int tp, int r, int b) {
  if (l > r) std::swap(l, r);
  if (tp > b) std::swap(tp, b);
  return RegionPtr(RECT{l + dc->origin.x, tp + dc->origin.y, r + dc->origin.x, b + dc->origin.y});
}

// The source of a blit: a context's image, sampled with Windows' colour
// conversions between monochrome and colour.
struct Source {
  Target t;
  bool valid = false;
  POINT origin{};
};

}  // namespace

}  // namespace quibwin

using namespace quibwin;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!OnOwnerThread() || !rect) return 0;
  DC* d = D(dc);
  Target t;
  if (!d) return 0;
  if (!Open(d, &t)) return 1;
  BrushSampler b = Brush(d, brush);
  if (!b.null) FillWithBrush(d, t, Rect(d, rect->left, rect->top, rect->right, rect->bottom), b, 0xF0);
  Close(d, t);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!OnOwnerThread() || !rect) return 0;
  DC* d = D(dc);
  Target t;
  if (!d) return 0;
  if (IsRectEmpty(rect)) return 1;
  if (!Open(d, &t)) return 1;
  BrushSampler b = Brush(d, brush);
  if (!b.null) {
    RegionPtr outer = Rect(d, rect->left, rect->top, rect->right, rect->bottom);
    RegionPtr inner = Rect(d, rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1);
    cairo_region_subtract(outer.r, inner.r);
    FillWithBrush(d, t, outer, b, 0xF0);
  }
  Close(d, t);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return 0;
  return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  if (!OnOwnerThread() || !rect) return 0;
  DC* d = D(dc);
  Target t;
  if (!d) return 0;
  if (!Open(d, &t)) return 1;
  // A dotted frame drawn by XOR: drawing it twice removes it.
  RegionPtr outer = Rect(d, rect->left, rect->top, rect->right, rect->bottom);
  RegionPtr inner = Rect(d, rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1);
  cairo_region_subtract(outer.r, inner.r);
  cairo_region_intersect(outer.r, Clip(d, t).r);
  ForEachPixel(outer, t, [&](int x, int y) {
    if ((x + y) & 1) return;
    uint32_t& p = t.data[y * t.stride + x];
    p = ForTarget(t, ~p & 0xFFFFFF);
  });
  Close(d, t);
  return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (d->type == DCType::kScreen) {
    // The screen context serves the drag outline alone: inverting a band
    // toggles a thin window over it, so that drawing it again removes it.
    if (rop != PATINVERT && rop != DSTINVERT) return 1;
    RECT band{x, y, x + width, y + height};
    if (band.left > band.right) std::swap(band.left, band.right);
    if (band.top > band.bottom) std::swap(band.top, band.bottom);
    Layer& l = L();
    auto it = std::find_if(l.bands.begin(), l.bands.end(), [&](const RECT& r) { return EqualRect(&r, &band); });
    if (it != l.bands.end()) {
      l.bands.erase(it);
      if (l.display) l.display->Band(band, false);
    } else {
      l.bands.push_back(band);
      if (l.display) l.display->Band(band, true);
    }
    return 1;
  }
  Target t;
  if (!Open(d, &t)) return 1;
  BrushSampler b = Brush(d, d->state.brush);
  if (b.null) b.solid = 0;
  FillWithBrush(d, t, Rect(d, x, y, x + width, y + height), b, static_cast<uint8_t>(rop >> 16));
  Close(d, t);
  return 1;
}

namespace {

// A blit from one context to another, stretched when the sizes differ.
BOOL Blit(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dest);
  if (!d) return 0;
  const uint8_t code = static_cast<uint8_t>(rop >> 16);
  // Operations whose result does not depend on the source take none.
  const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
  DC* s = usesSource ? D(source) : nullptr;
  if (usesSource && !s) return 0;
  Target t;
  if (!Open(d, &t)) return 1;
  Target st;
  bool haveSource = false;
  if (s) {
    if (s == d) {
      st = t;
      haveSource = true;
    } else {
      haveSource = Open(s, &st);
    }
  }
  if (usesSource && !haveSource) {
    Close(d, t);
    return 1;
  }
  // A copy of the source, so that a blit within one image reads the old pixels.
  std::vector<uint32_t> copy;
  if (haveSource) {
    copy.assign(st.data, st.data + static_cast<size_t>(st.stride) * st.height);
  }
  BrushSampler b = Brush(d, d->state.brush);
  if (b.null) b.solid = 0;
  const bool sourceMono = haveSource && st.mono;
  const bool destMono = t.mono;
  const uint32_t text = Pixel(d->state.textColor), back = Pixel(d->state.bkColor);
  const uint32_t sourceBack = s ? Pixel(s->state.bkColor) : 0;
  int ox = s ? s->origin.x : 0, oy = s ? s->origin.y : 0;
  RegionPtr area = Rect(d, x, y, x + width, y + height);
  cairo_region_intersect(area.r, Clip(d, t).r);
  const int dx0 = x + d->origin.x, dy0 = y + d->origin.y;
  const bool flipX = (width < 0) != (sw < 0), flipY = (height < 0) != (sh < 0);
  const int aw = std::abs(width), ah = std::abs(height), asw = std::abs(sw), ash = std::abs(sh);
  ForEachPixel(area, t, [&](int px, int py) {
    uint32_t src = 0;
    if (haveSource) {
      int rx = px - std::min(dx0, dx0 + width), ry = py - std::min(dy0, dy0 + height);
      if (flipX) rx = aw - 1 - rx;
      if (flipY) ry = ah - 1 - ry;
      int qx = std::min(sx, sx + sw) + ox + (aw ? rx * asw / aw : 0);
      int qy = std::min(sy, sy + sh) + oy + (ah ? ry * ash / ah : 0);
      if (qx < 0 || qy < 0 || qx >= st.width || qy >= st.height) return;
      src = copy[static_cast<size_t>(qy) * st.stride + qx] & 0xFFFFFF;
      if (sourceMono && !destMono) {
        src = src ? back : text;  // 0 takes the text colour, 1 the background
      } else if (!sourceMono && destMono) {
        src = src == sourceBack ? 0xFFFFFF : 0;
      }
    }
    uint32_t& dp = t.data[py * t.stride + px];
    dp = ForTarget(t, Rop3(code, b.At(px, py), src, dp & 0xFFFFFF));
  });
  Close(d, t);
  return 1;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return Blit(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

BOOL LineTo(HDC dc, int x, int y) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  POINT from = d->state.position;
  d->state.position = POINT{x, y};
  if (d->inPath) {
    if (d->path.empty()) d->path.push_back({from});
    d->path.back().push_back(POINT{x, y});
    return 1;
  }
  Target t;
  if (!Open(d, &t)) return 1;
  Stroke(d, t, {from, POINT{x, y}}, false);
  Close(d, t);
  return 1;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!OnOwnerThread() || !points || count < 2) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  Target t;
  if (!Open(d, &t)) return 1;
  Stroke(d, t, std::vector<POINT>(points, points + count), false);
  Close(d, t);
  return 1;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!OnOwnerThread() || !points || !counts) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (d->inPath) {
    // Each polyline is a figure of the path (closed when made a region).
    size_t base = 0;
    for (DWORD i = 0; i < polylines; ++i) {
      d->path.push_back(std::vector<POINT>(points + base, points + base + counts[i]));
      base += counts[i];
    }
    return 1;
  }
  Target t;
  if (!Open(d, &t)) return 1;
  size_t base = 0;
  for (DWORD i = 0; i < polylines; ++i) {
    if (counts[i] >= 2) Stroke(d, t, std::vector<POINT>(points + base, points + base + counts[i]), false);
    base += counts[i];
  }
  Close(d, t);
  return 1;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!OnOwnerThread() || !points || count < 2) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (d->inPath) {
    d->path.push_back(std::vector<POINT>(points, points + count));
    d->path.back().push_back(points[0]);
    return 1;
  }
  Target t;
  if (!Open(d, &t)) return 1;
  std::vector<POINT> moved(points, points + count);
  for (POINT& p : moved) {
    p.x += d->origin.x;
    p.y += d->origin.y;
  }
  GdiObject* pen = O(d->state.pen, Kind::kPen);
  if (pen && pen->penStyle != PS_NULL) {
    // The fill follows the outline's pixels, which a line steps to, rather
    // than the edges' exact course.
    const RegionPtr outline = StrokePixels(moved, pen->penWidth, true);
    FillShape(d, t, PolygonInsideOutline(moved.data(), count, d->state.polyFillMode, outline));
  } else {
    FillShape(d, t, PolygonPixels(moved.data(), &count, 1, d->state.polyFillMode));
  }
  Stroke(d, t, std::vector<POINT>(points, points + count), true);
  Close(d, t);
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Target t;
  if (!Open(d, &t)) return 1;
  // The interior is filled; the pen draws inside the right and bottom edges.
  GdiObject* pen = O(d->state.pen, Kind::kPen);
  bool hasPen = pen && pen->penStyle != PS_NULL;
  int inset = hasPen ? 1 : 0;
  FillShape(d, t, Rect(d, left + inset, top + inset, right - inset, bottom - inset));
  if (hasPen) {
    Stroke(d, t, {POINT{left, top}, POINT{right - 1, top}, POINT{right - 1, bottom - 1}, POINT{left, bottom - 1}},
           true);
  }
  Close(d, t);
  return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (!OnOwnerThread()) return CLR_INVALID;
  DC* d = D(dc);
  if (!d) return CLR_INVALID;
  Target t;
  if (!Open(d, &t)) return CLR_INVALID;
  int px = x + d->origin.x, py = y + d->origin.y;
  if (!cairo_region_contains_point(Clip(d, t).r, px, py) || px < 0 || py < 0 || px >= t.width ||
      py >= t.height) {
    return CLR_INVALID;
  }
  uint32_t v = ForTarget(t, Pixel(color));
  t.data[py * t.stride + px] = v;
  Close(d, t);
  return Color(v);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!OnOwnerThread()) return CLR_INVALID;
  DC* d = D(dc);
  if (!d) return CLR_INVALID;
  Target t;
  if (!Open(d, &t)) return CLR_INVALID;
  int px = x + d->origin.x, py = y + d->origin.y;
  if (!cairo_region_contains_point(Clip(d, t).r, px, py) || px < 0 || py < 0 || px >= t.width ||
      py >= t.height) {
    return CLR_INVALID;
  }
  return Color(t.data[py * t.stride + px] & 0xFFFFFF);
}

BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount, ULONG mode) {
  if (!OnOwnerThread() || !vertices || !mesh) return 0;
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  Target t;
  if (!Open(d, &t)) return 1;
  const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(mesh);
  RegionPtr clip = Clip(d, t);
  for (ULONG i = 0; i < meshCount; ++i) {
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return 0;
    const TRIVERTEX& a = vertices[rects[i].UpperLeft];
    const TRIVERTEX& b = vertices[rects[i].LowerRight];
    RegionPtr area = Rect(d, a.x, a.y, b.x, b.y);
    cairo_region_intersect(area.r, clip.r);
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    const int x0 = std::min(a.x, b.x) + d->origin.x, y0 = std::min(a.y, b.y) + d->origin.y;
    // The first and the last line take the two vertex colours exactly.
    const int span = (horizontal ? std::abs(b.x - a.x) : std::abs(b.y - a.y)) - 1;
    const TRIVERTEX& first = horizontal ? (a.x <= b.x ? a : b) : (a.y <= b.y ? a : b);
    const TRIVERTEX& last = &first == &a ? b : a;
    ForEachPixel(area, t, [&](int x, int y) {
      int pos = horizontal ? x - x0 : y - y0;
      auto mix = [&](USHORT c0, USHORT c1) {
        if (span <= 0) return static_cast<uint32_t>(c0 >> 8);
        return static_cast<uint32_t>(((c0 >> 8) * (span - pos) + (c1 >> 8) * pos) / span);
      };
      uint32_t p = (mix(first.Red, last.Red) << 16) | (mix(first.Green, last.Green) << 8) | mix(first.Blue, last.Blue);
      t.data[y * t.stride + x] = ForTarget(t, p);
    });
  }
  Close(d, t);
  return 1;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  GdiObject* r = O(region, Kind::kRegion);
  if (!d || !r) return 0;
  Target t;
  if (!Open(d, &t)) return 1;
  BrushSampler b = Brush(d, brush);
  if (!b.null) {
    RegionPtr area = r->region;
    cairo_region_translate(area.r, d->origin.x, d->origin.y);
    FillWithBrush(d, t, area, b, 0xF0);
  }
  Close(d, t);
  return 1;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  GdiObject* r = O(region, Kind::kRegion);
  if (!d || !r) return 0;
  Target t;
  if (!Open(d, &t)) return 1;
  BrushSampler b = Brush(d, brush);
  if (!b.null) {
    // The frame is the region less the region shrunk by the width and height.
    RegionPtr inner = r->region;
    for (int dx = -width; dx <= width; dx += std::max(1, width)) {
      for (int dy = -height; dy <= height; dy += std::max(1, height)) {
        RegionPtr moved = r->region;
        cairo_region_translate(moved.r, dx, dy);
        cairo_region_intersect(inner.r, moved.r);
      }
    }
    RegionPtr frame = r->region;
    cairo_region_subtract(frame.r, inner.r);
    cairo_region_translate(frame.r, d->origin.x, d->origin.y);
    FillWithBrush(d, t, frame, b, 0xF0);
  }
  Close(d, t);
  return 1;
}

// ---------------------------------------------------------------------------
// Paths: the points of lines and polygons between BeginPath and EndPath,
// made into a region by PathToRegion.

BOOL BeginPath(HDC dc) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  d->inPath = true;
  d->pathDone = false;
  d->path.clear();
  return 1;
}

BOOL EndPath(HDC dc) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d || !d->inPath) return 0;
  d->inPath = false;
  d->pathDone = true;
  return 1;
}

HRGN PathToRegion(HDC dc) {
  if (!OnOwnerThread()) return nullptr;
  DC* d = D(dc);
  if (!d || !d->pathDone) return nullptr;
  std::vector<POINT> points;
  std::vector<int> counts;
  for (const auto& figure : d->path) {
    if (figure.size() < 3) continue;
    points.insert(points.end(), figure.begin(), figure.end());
    counts.push_back(static_cast<int>(figure.size()));
  }
  d->path.clear();
  d->pathDone = false;
  RegionPtr r = PolygonPixels(points.data(), counts.data(), static_cast<int>(counts.size()), d->state.polyFillMode);
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  if (GdiObject* o = O(h, Kind::kRegion)) o->region = r;
  return h;
}

// ---------------------------------------------------------------------------
// Edges, frame controls, icons and states.

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!OnOwnerThread() || !rect) return 0;
  if (!D(dc)) return 0;
  RECT r = *rect;
  // Two borders, outer then inner; each side's colour follows raised or
  // sunken as the 3-D colours do.
  struct Border {
    UINT raised, sunken;
    int lightRaised, darkRaised, lightSunken, darkSunken;
  };
  const Border borders[2] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
  for (const Border& b : borders) {
    int topLeft = -1, bottomRight = -1;
    if (edge & b.raised) {
      topLeft = b.lightRaised;
      bottomRight = b.darkRaised;
    } else if (edge & b.sunken) {
      topLeft = b.lightSunken;
      bottomRight = b.darkSunken;
    }
    if (topLeft < 0) continue;
    HBRUSH tl = GetSysColorBrush(topLeft), br = GetSysColorBrush(bottomRight);
    if (flags & BF_TOP) {
      RECT s{r.left, r.top, r.right, r.top + 1};
      FillRect(dc, &s, tl);
    }
    if (flags & BF_LEFT) {
      RECT s{r.left, r.top, r.left + 1, r.bottom};
      FillRect(dc, &s, tl);
    }
    if (flags & BF_BOTTOM) {
      RECT s{r.left, r.bottom - 1, r.right, r.bottom};
      FillRect(dc, &s, br);
    }
    if (flags & BF_RIGHT) {
      RECT s{r.right - 1, r.top, r.right, r.bottom};
      FillRect(dc, &s, br);
    }
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if (flags & BF_MIDDLE) FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
  if (flags & BF_ADJUST) *rect = r;
  return 1;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!OnOwnerThread() || !rect || !D(dc)) return 0;
  if (type != DFC_BUTTON) return 0;
  RECT r = *rect;
  if ((state & 0xFF) == DFCS_BUTTONCHECK) {
    // A sunken square, white inside, with a tick when checked.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &r, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_3DFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
      HPEN pen = CreatePen(PS_SOLID, 1, SysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
      HGDIOBJ old = SelectObject(dc, pen);
      int w = r.right - r.left, h = r.bottom - r.top;
      for (int k = 0; k < 3; ++k) {
        MoveToEx(dc, r.left + w / 5, r.top + h / 2 - 1 + k, nullptr);
        LineTo(dc, r.left + w * 2 / 5, r.top + h * 7 / 10 - 1 + k);
        LineTo(dc, r.left + w * 4 / 5, r.top + h * 3 / 10 - 1 + k);
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    return 1;
  }
  // Push buttons: raised, or sunken while pushed.
  DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
  return 1;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  GdiObject* o = O(icon, Kind::kIcon);
  if (!d || !o || !o->bitmap || !o->mask) return 0;
  Target t;
  if (!Open(d, &t)) return 1;
  const Bitmap& image = *o->bitmap;
  const Bitmap& mask = *o->mask;
  image.Flush();
  mask.Flush();
  int w = width > 0 ? width : image.width, h = height > 0 ? height : image.height;
  RegionPtr area = Rect(d, x, y, x + w, y + h);
  cairo_region_intersect(area.r, Clip(d, t).r);
  const int x0 = x + d->origin.x, y0 = y + d->origin.y;
  const bool useMask = (flags & DI_MASK) || !(flags & 3), useImage = (flags & DI_IMAGE) || !(flags & 3);
  ForEachPixel(area, t, [&](int px, int py) {
    int ix = (px - x0) * image.width / w, iy = (py - y0) * image.height / h;
    int mx = (px - x0) * mask.width / w, my = (py - y0) * mask.height / h;
    uint32_t& dp = t.data[py * t.stride + px];
    uint32_t v = dp & 0xFFFFFF;
    if (useMask) v &= mask.Row(my)[mx] & 0xFFFFFF;
    if (useImage) v ^= image.Row(iy)[ix] & 0xFFFFFF;
    dp = ForTarget(t, v);
  });
  Close(d, t);
  return 1;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx,
                int cy, UINT flags) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  const UINT type = flags & 0xF;
  if (type == DST_ICON) {
    if (cx == 0 || cy == 0) {
      GdiObject* o = O(reinterpret_cast<HICON>(lData), Kind::kIcon);
      if (!o) return 0;
      cx = o->bitmap->width;
      cy = o->bitmap->height;
    }
  } else if (type == DST_BITMAP) {
    GdiObject* o = O(reinterpret_cast<HBITMAP>(lData), Kind::kBitmap);
    if (!o) return 0;
    if (cx == 0 || cy == 0) {
      cx = o->bitmap->width;
      cy = o->bitmap->height;
    }
  } else if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    const char* text = reinterpret_cast<const char*>(lData);
    int n = wData ? static_cast<int>(wData) : (text ? static_cast<int>(strlen(text)) : 0);
    if (cx == 0 || cy == 0) {
      SIZE size{};
      GetTextExtentPoint32A(dc, text, n, &size);
      cx = size.cx;
      cy = size.cy;
    }
  }
  if (cx <= 0 || cy <= 0) return 0;
  // Draw the image into a monochrome-free memory image first, then either
  // copy it, or (disabled) emboss it as Windows does: a highlight copy one
  // pixel down and right, and a shadow copy in place.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT all{0, 0, cx, cy};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(mem, GetCurrentObject(dc, OBJ_FONT));
  SetTextColor(mem, RGB(0, 0, 0));
  SetBkMode(mem, TRANSPARENT);
  bool drawn = true;
  if (type == DST_ICON) {
    drawn = DrawIconEx(mem, 0, 0, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr, DI_NORMAL);
  } else if (type == DST_BITMAP) {
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, reinterpret_cast<HBITMAP>(lData));
    BitBlt(mem, 0, 0, cx, cy, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
  } else if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    const char* text = reinterpret_cast<const char*>(lData);
    int n = wData ? static_cast<int>(wData) : (text ? static_cast<int>(strlen(text)) : 0);
    TextOutA(mem, 0, 0, text, n);
  } else if (type == DST_COMPLEX && proc) {
    drawn = proc(mem, lData, wData, cx, cy);
  }
  const bool disabled = (flags & DSS_DISABLED) != 0;
  if (!disabled) {
    if (type == DST_TEXT || type == DST_PREFIXTEXT) {
      // Text keeps the context's colours: draw it directly.
      const char* text = reinterpret_cast<const char*>(lData);
      int n = wData ? static_cast<int>(wData) : (text ? static_cast<int>(strlen(text)) : 0);
      TextOutA(dc, x, y, text, n);
    } else {
      BitBlt(dc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
    }
  } else {
    // Where the image is not white, paint the highlight, then the shadow.
    DC* md = D(mem);
    Target mt;
    Open(md, &mt);
    DC* dd = D(dc);
    Target t;
    if (Open(dd, &t)) {
      RegionPtr clip = Clip(dd, t);
      const uint32_t light = Pixel(SysColor(COLOR_3DHIGHLIGHT)), shadow = Pixel(SysColor(COLOR_3DSHADOW));
      for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? 1 : 0;
        for (int yy = 0; yy < cy; ++yy) {
          for (int xx = 0; xx < cx; ++xx) {
            if ((mt.data[yy * mt.stride + xx] & 0xFFFFFF) == 0xFFFFFF) continue;
            int px = x + xx + off + dd->origin.x, py = y + yy + off + dd->origin.y;
            if (px < 0 || py < 0 || px >= t.width || py >= t.height) continue;
            if (!cairo_region_contains_point(clip.r, px, py)) continue;
            t.data[py * t.stride + px] = ForTarget(t, pass == 0 ? light : shadow);
          }
        }
      }
      Close(dd, t);
    }
  }
  (void)brush;
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
  return drawn ? 1 : 0;
}

// No window of this system has a caption bar; a caption asked for directly
// is the active caption colour with the window's text.
BOOL DrawCaption(HWND hWnd, HDC dc, const RECT* rect, UINT flags) {
  if (!OnOwnerThread() || !rect || !D(dc)) return 0;
  Window* w = W(hWnd);
  if (!w) return 0;
  FillRect(dc, rect, GetSysColorBrush((flags & DC_ACTIVE) ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  if (flags & DC_TEXT) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, SysColor(COLOR_CAPTIONTEXT));
    RECT r = *rect;
    r.left += 2;
    std::string text = w->text;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
  }
  return 1;
}

BOOL DrawAnimatedRects(HWND, int, const RECT*, const RECT*) { return 1; }
