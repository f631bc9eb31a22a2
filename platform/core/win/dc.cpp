// Device contexts: window, memory, screen and information contexts, their
// state and clipping, painting (BeginPaint .. EndPaint), and the default
// window procedure, which paints the frame and the background.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"

namespace quibwin {

HGDIOBJ DefaultBitmap();

namespace {

// Changes the selection count of the four objects a state refers to. Current and saved states each
// count once, so every hold taken must be given back exactly once. A null handle, as for the
// bitmap of a screen context, is skipped.
void Hold(const DCState& state, int delta) {
  for (HGDIOBJ h : {state.pen, state.brush, state.font, state.bitmap}) {
    if (GdiObject* o = AnyObject(h)) o->selectedCount += delta;
  }
}

// Makes a context with the default objects selected and enters it in the handle table. Null means
// the table is full. A window context still has no drawing area afterwards; the caller sets it
// with SetWindowArea.
HDC NewDC(DCType type, HWND window, bool whole, bool paint) {
  // Checked first: the defaults selected below count their selections.
  if (L().dcs.Full()) return nullptr;
  auto dc = std::make_unique<DC>();
  dc->type = type;
  dc->window = window;
  dc->wholeWindow = whole;
  dc->paint = paint;
  SelectDefaults(&dc->state);
  if (type == DCType::kScreen || type == DCType::kInfo) dc->state.bitmap = nullptr;
  // The pointer is kept because the owner is moved into the table on the next line.
  DC* raw = dc.get();
  HDC h = L().dcs.Add(Kind::kDC, std::move(dc));
  // Screen and information contexts hold no bitmap.
  if (raw->type != DCType::kMemory && raw->type != DCType::kWindow) {
    if (GdiObject* b = AnyObject(DefaultBitmap())) --b->selectedCount;
  }
  return h;
}

// Gives back the holds of the current state and of each saved one before the context leaves the
// table; otherwise their objects would stay counted as selected.
void FreeDC(HDC h) {
  DC* dc = D(h);
  if (!dc) return;
  DCState state = dc->state;
  if (dc->type != DCType::kMemory && dc->type != DCType::kWindow) state.bitmap = nullptr;
  Hold(state, -1);
  for (const DCState& s : dc->saved) Hold(s, -1);
  L().dcs.Remove(Kind::kDC, h);
}

// Where a window DC may draw, in the coordinates of the window's image.
void SetWindowArea(DC* dc, Window* w) {
  // Origin and visible region are both in image coordinates. With a client area starting at (3,
  // 3), the origin becomes (3, 3) and a client drawing at (0, 0) lands on image pixel (3, 3); a
  // whole-window context starts at (0, 0).
  RECT c = ClientRectInWindow(w);
  if (dc->wholeWindow) {
    dc->origin = POINT{0, 0};
    dc->visible = RegionPtr(RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
  } else {
    dc->origin = POINT{c.left, c.top};
    dc->visible = RegionPtr(c);
  }
}

}  // namespace

DC* D(HDC h) { return L().dcs.Get(Kind::kDC, h); }

cairo_surface_t* SurfaceOf(DC* dc) {
  switch (dc->type) {
    case DCType::kWindow: {
      Window* w = W(dc->window);
      if (!w) return nullptr;
      // The image is made sure of here, at the moment something wants to draw, so creating a
      // context alone does not need one.
      EnsureImage(w);
      return w->image;
    }
    case DCType::kMemory: {
      GdiObject* b = O(dc->state.bitmap, Kind::kBitmap);
      return b && b->bitmap ? b->bitmap->surface : nullptr;
    }
    // Screen and information contexts have no surface, so callers must expect null.
    default:
      return nullptr;
  }
}

// Called once drawing is done. Only a memory context whose bitmap has dibBits needs work: the
// drawing went to the cairo surface, and PushDib follows it up. SelectObject makes the matching
// PullDib call when such a bitmap is selected.
void AfterDraw(DC* dc) {
  if (dc->type == DCType::kMemory) {
    GdiObject* b = O(dc->state.bitmap, Kind::kBitmap);
    if (b && b->bitmap && b->bitmap->dibBits) b->bitmap->PushDib();
  }
}

// Frees the window contexts of one window, those of BeginPaint included. Memory contexts stay,
// since they are not tied to a window.
void DropDCsOf(HWND h) {
  for (void* d : L().dcs.Handles(Kind::kDC)) {
    DC* dc = D(d);
    if (dc && dc->type == DCType::kWindow && dc->window == h) FreeDC(d);
  }
}

// Hands the window's image to the display. Without a display, a native window or an image there is
// nothing to show, and the call does nothing.
void Present(HWND h) {
  Layer& l = L();
  Window* w = W(h);
  if (!w || !l.display || !w->native || !w->image) return;
  l.display->Present(w->native, w->image);
}

}  // namespace quibwin

using namespace quibwin;

HDC GetDC(HWND hWnd) {
  if (!OnOwnerThread()) return nullptr;
  EnsureMode();
  // A null window gives a screen context. It can be queried and hold state, but SurfaceOf finds no
  // surface for it.
  if (!hWnd) return NewDC(DCType::kScreen, nullptr, false, false);
  Window* w = W(hWnd);
  if (!w) return nullptr;
  HDC h = NewDC(DCType::kWindow, hWnd, false, false);
  if (!h) return nullptr;
  // The area is computed from the window's rectangles as they are at this moment.
  SetWindowArea(D(h), w);
  return h;
}

HDC GetWindowDC(HWND hWnd) {
  if (!OnOwnerThread()) return nullptr;
  EnsureMode();
  if (!hWnd) return NewDC(DCType::kScreen, nullptr, true, false);
  Window* w = W(hWnd);
  if (!w) return nullptr;
  HDC h = NewDC(DCType::kWindow, hWnd, true, false);
  if (!h) return nullptr;
  SetWindowArea(D(h), w);
  return h;
}

int ReleaseDC(HWND hWnd, HDC dc) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  // A context from BeginPaint is refused, because EndPaint must also put the caret back. A screen
  // context has no window, so it is accepted whatever window is passed.
  if (!d || (d->type != DCType::kWindow && d->type != DCType::kScreen) || d->paint) return 0;
  // Read before FreeDC, after which the context must not be touched. Presenting comes last and
  // brings what was drawn to the display.
  HWND window = d->window;
  if (window && window != hWnd) return 0;
  FreeDC(dc);
  if (window) Present(window);
  return 1;
}

// Starts a paint cycle: the frame first, then the caret is taken away, the pending region is moved
// from the window into a new context, and the background is erased. Each message sent may run code
// that destroys the window, so the window is looked up again after it.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint) {
  if (!OnOwnerThread() || !paint) return nullptr;
  Window* w = W(hWnd);
  if (!w) return nullptr;
  if (w->ncDirty) {
    // Cleared before the message is sent, so that a frame invalidated by the handler itself is not
    // forgotten.
    w->ncDirty = false;
    SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    if ((w = W(hWnd)) == nullptr) return nullptr;
  }
  // The caret goes while the window paints (EndPaint puts it back).
  CaretPaint(hWnd, true);
  if ((w = W(hWnd)) == nullptr) return nullptr;
  RegionPtr update = w->update;
  const bool erase = w->erase;
  // The window's pending state is emptied before anything is drawn. Whatever is invalidated while
  // the program paints then collects for the next cycle instead of being lost in this one.
  w->update = RegionPtr();
  w->erase = false;
  w->internalPaint = false;
  HDC h = NewDC(DCType::kWindow, hWnd, false, true);
  if (!h) {
    w->update = update;  // still to paint
    w->erase = erase;
    CaretPaint(hWnd, false);
    return nullptr;
  }
  DC* dc = D(h);
  SetWindowArea(dc, w);
  RegionPtr area = update;
  // The update region is in client coordinates, the visible region in image coordinates. With an
  // origin of (3, 3), an update of (0, 0)-(10, 10) becomes (3, 3)-(13, 13) before the two are
  // intersected. The original region is kept for rcPaint.
  cairo_region_translate(area.r, dc->origin.x, dc->origin.y);
  cairo_region_intersect(dc->visible.r, area.r);
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = h;
  paint->rcPaint = update.Empty() ? RECT{} : update.Box();
  paint->fErase = 1;
  if (erase) {
    paint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(h), 0) ? 0 : 1;
  }
  // The erase handler may have destroyed the window and its contexts with it, so the handle is
  // checked once more before it is given out.
  return D(h) ? h : nullptr;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint) {
  if (!OnOwnerThread() || !paint) return 0;
  DC* d = D(paint->hdc);
  // Only the paint context of this very window is accepted. Since it is freed below, a second call
  // with the same structure fails and the caret is not put back twice.
  if (!d || !d->paint || d->window != hWnd) return 0;
  FreeDC(paint->hdc);
  CaretPaint(hWnd, false);
  // Presented after the caret is back, so that the image shown includes it.
  Present(hWnd);
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (!OnOwnerThread()) return nullptr;
  // The handle is only checked, not used further: the new context does not depend on the kind of
  // the given one. Null is allowed.
  if (dc && !D(dc)) return nullptr;
  EnsureMode();
  return NewDC(DCType::kMemory, nullptr, false, false);
}

HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const DEVMODEA*) {
  // Only the name "DISPLAY" is known, in any letter case; other drivers give null.
  if (!OnOwnerThread() || !driver || strcasecmp(driver, "DISPLAY") != 0) return nullptr;
  EnsureMode();
  return NewDC(DCType::kScreen, nullptr, false, false);
}

HDC CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const DEVMODEA*) {
  if (!OnOwnerThread() || !driver || strcasecmp(driver, "DISPLAY") != 0) return nullptr;
  EnsureMode();
  return NewDC(DCType::kInfo, nullptr, false, false);
}

BOOL DeleteDC(HDC dc) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  // Window contexts are refused here: they end through ReleaseDC or EndPaint, which also present
  // the window.
  if (!d || d->type == DCType::kWindow) return 0;
  FreeDC(dc);
  return 1;
}

int SaveDC(HDC dc) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  d->saved.push_back(d->state);
  // A saved state holds its objects too: none can be deleted under it.
  DCState held = d->state;
  if (d->type != DCType::kMemory && d->type != DCType::kWindow) held.bitmap = nullptr;
  for (HGDIOBJ h : {held.pen, held.brush, held.font, held.bitmap}) {
    if (GdiObject* o = AnyObject(h)) ++o->selectedCount;
  }
  // The answer is the new depth, counted from 1, which RestoreDC accepts as an absolute level.
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  int count = static_cast<int>(d->saved.size());
  // A negative number counts back from the newest: with three saved states, -1 is level 3 and -3
  // is level 1. Zero and -4 both fall below 1 and are refused.
  int level = saved < 0 ? count + saved + 1 : saved;
  if (level < 1 || level > count) return 0;
  // Undoes the holds of one state, with the same exception for the bitmap as in SaveDC.
  auto release = [d](const DCState& s) {
    DCState held = s;
    if (d->type != DCType::kMemory && d->type != DCType::kWindow) held.bitmap = nullptr;
    for (HGDIOBJ h : {held.pen, held.brush, held.font, held.bitmap}) {
      if (GdiObject* o = AnyObject(h)) --o->selectedCount;
    }
  };
  release(d->state);
  // The restored state keeps the hold its save took.
  d->state = d->saved[static_cast<size_t>(level - 1)];
  // States above the restored level are dropped along with their holds. With three saved and level
  // 1, indexes 2 and 1 are released, and the list shrinks to nothing because level 1 is now the
  // current state.
  for (int i = count - 1; i >= level; --i) release(d->saved[static_cast<size_t>(i)]);
  d->saved.resize(static_cast<size_t>(level - 1));
  return 1;
}

// Puts an object into the slot of its kind and answers the one it replaces, which the caller
// usually selects back later. The selection counts move with it.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!OnOwnerThread()) return nullptr;
  DC* d = D(dc);
  GdiObject* o = AnyObject(object);
  if (!d || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case Kind::kPen:
      slot = &d->state.pen;
      break;
    case Kind::kBrush:
      slot = &d->state.brush;
      break;
    case Kind::kFont:
      slot = &d->state.font;
      break;
    case Kind::kBitmap:
      // Only a memory context takes a bitmap, and a bitmap sits in one
      // context at a time.
      if (d->type != DCType::kMemory) return nullptr;
      // Stock bitmaps are exempt because the default bitmap sits in many memory contexts at once.
      if (object != d->state.bitmap && o->selectedCount > 0 && !o->stock) return nullptr;
      slot = &d->state.bitmap;
      break;
    case Kind::kRegion: {
      // A region has no slot: it is copied into the clip, and the answer is the region's
      // complexity instead of a previous object.
      int r = SelectClipRgn(dc, object);
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    default:
      return nullptr;
  }
  HGDIOBJ previous = *slot;
  // Selecting the current object again leaves the counts alone; it also returns before PullDib.
  if (previous == object) return previous;
  if (GdiObject* p = AnyObject(previous)) --p->selectedCount;
  ++o->selectedCount;
  *slot = object;
  if (o->kind == Kind::kBitmap && o->bitmap && o->bitmap->dibBits) o->bitmap->PullDib();
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (!OnOwnerThread()) return nullptr;
  DC* d = D(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return d->state.pen;
    case OBJ_BRUSH:
      return d->state.brush;
    case OBJ_FONT:
      return d->state.font;
    case OBJ_BITMAP:
      // Null for screen and information contexts, whose bitmap NewDC clears.
      return d->state.bitmap;
    default:
      return nullptr;
  }
}

int GetDeviceCaps(HDC dc, int index) {
  if (!OnOwnerThread()) return 0;
  if (!D(dc)) return 0;
  EnsureMode();
  Layer& l = L();
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return DpiOfScreen();
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case HORZRES:
      return l.screenWidth;
    case VERTRES:
      return l.screenHeight;
    case NUMCOLORS:
      // With 32 bits per pixel there is no colour table to count.
      return -1;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// State.

#define QUIB_DC_SETTER(Name, Type, field)       \
  Type Name(HDC dc, Type value) {               \
    if (!OnOwnerThread()) return 0;             \
    DC* d = D(dc);                              \
    if (!d) return 0;                           \
    Type previous = static_cast<Type>(d->state.field); \
    d->state.field = value;                     \
    return previous;                            \
  }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!OnOwnerThread()) return CLR_INVALID;
  DC* d = D(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->state.textColor;
  // The top byte is dropped: 0xFF102030 is stored as 0x102030. A stored colour can therefore not
  // equal CLR_INVALID, which stays free to report failure.
  d->state.textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!OnOwnerThread()) return CLR_INVALID;
  DC* d = D(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->state.bkColor;
  d->state.bkColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  if (!OnOwnerThread()) return CLR_INVALID;
  DC* d = D(dc);
  return d ? d->state.textColor : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
  if (!OnOwnerThread()) return CLR_INVALID;
  DC* d = D(dc);
  return d ? d->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  // Zero is not a valid mode, so it can serve as the failure answer.
  if (!OnOwnerThread() || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  int previous = d->state.bkMode;
  d->state.bkMode = mode;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  // Zero is a valid alignment, left and top, so failure needs GDI_ERROR.
  if (!OnOwnerThread()) return GDI_ERROR;
  DC* d = D(dc);
  if (!d) return GDI_ERROR;
  UINT previous = d->state.textAlign;
  d->state.textAlign = align;
  return previous;
}

int SetROP2(HDC dc, int mode) {
  if (!OnOwnerThread() || mode < 1 || mode > 16) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  int previous = d->state.rop2;
  d->state.rop2 = mode;
  return previous;
}

int SetPolyFillMode(HDC dc, int mode) {
  if (!OnOwnerThread() || (mode != ALTERNATE && mode != WINDING)) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  int previous = d->state.polyFillMode;
  d->state.polyFillMode = mode;
  return previous;
}

int SetStretchBltMode(HDC dc, int mode) {
  if (!OnOwnerThread() || mode < 1 || mode > 4) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  int previous = d->state.stretchMode;
  d->state.stretchMode = mode;
  return previous;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  if (!OnOwnerThread()) return 0;
  DC* d = D(dc);
  if (!d) return 0;
  if (previous) *previous = d->state.position;
  d->state.position = POINT{x, y};
  // While a path is being recorded, a move starts a new figure with this point as its first.
  if (d->inPath) d->path.push_back({POINT{x, y}});
  return 1;
}

// ---------------------------------------------------------------------------
// Clipping: the user's clip region, in the context's coordinates.

int SelectClipRgn(HDC dc, HRGN region) {
  if (!OnOwnerThread()) return ERROR;
  DC* d = D(dc);
  if (!d) return ERROR;
  if (!region) {
    // No clip and an empty clip differ: without one the drawable area is the limit, while an empty
    // region shuts out all drawing.
    d->state.hasClip = false;
    d->state.clip = RegionPtr();
    return SIMPLEREGION;
  }
  GdiObject* r = O(region, Kind::kRegion);
  if (!r) return ERROR;
  d->state.hasClip = true;
  d->state.clip = r->region;  // a copy: the region stays the caller's
  int n = cairo_region_num_rectangles(d->state.clip.r);
  // No rectangle, one, or several decide the answer; the clip functions below classify their
  // results in the same way.
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

// The whole drawable area in the context's coordinates.
RegionPtr Drawable(DC* d) {
  RegionPtr r = d->visible;
  if (d->type == DCType::kMemory) {
    GdiObject* b = O(d->state.bitmap, Kind::kBitmap);
    // A memory context may draw on the whole of its bitmap, and nowhere when it has none.
    r = b && b->bitmap ? RegionPtr(RECT{0, 0, b->bitmap->width, b->bitmap->height}) : RegionPtr();
  }
  // Moves from image to context coordinates: a visible area of (3, 3)-(103, 53) with origin (3, 3)
  // becomes (0, 0)-(100, 50).
  cairo_region_translate(r.r, -d->origin.x, -d->origin.y);
  return r;
}

// Classifies what can really be drawn on, the clip cut to the drawable area. It works on a copy,
// so the stored clip is not changed.
int ClipResult(DC* d) {
  RegionPtr r = Drawable(d);
  if (d->state.hasClip) cairo_region_intersect(r.r, d->state.clip.r);
  int n = cairo_region_num_rectangles(r.r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!OnOwnerThread()) return ERROR;
  DC* d = D(dc);
  if (!d) return ERROR;
  RegionPtr rect(RECT{left, top, right, bottom});
  if (!d->state.hasClip) {
    d->state.clip = Drawable(d);
    d->state.hasClip = true;
  }
  cairo_region_intersect(d->state.clip.r, rect.r);
  return ClipResult(d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!OnOwnerThread()) return ERROR;
  DC* d = D(dc);
  if (!d) return ERROR;
  RegionPtr rect(RECT{left, top, right, bottom});
  if (!d->state.hasClip) {
    // The first exclusion needs something to cut from. Starting from the drawable area leaves the
    // rest of it open; starting from the empty region would leave nothing.
    d->state.clip = Drawable(d);
    d->state.hasClip = true;
  }
  cairo_region_subtract(d->state.clip.r, rect.r);
  return ClipResult(d);
}

int GetClipBox(HDC dc, LPRECT rect) {
  if (!OnOwnerThread() || !rect) return ERROR;
  DC* d = D(dc);
  if (!d) return ERROR;
  // The box covers the drawable area within the clip, so it can be smaller than the clip that was
  // set.
  RegionPtr r = Drawable(d);
  if (d->state.hasClip) cairo_region_intersect(r.r, d->state.clip.r);
  *rect = r.Empty() ? RECT{} : r.Box();
  int n = cairo_region_num_rectangles(r.r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---------------------------------------------------------------------------
// Invalidation and painting of windows.

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
  if (!OnOwnerThread()) return 0;
  if (!hWnd) {
    for (HWND h : WindowsFrontToBack()) {
      if (Window* w = W(h)) InvalidateWindow(w, nullptr, erase != 0, true);
    }
    return 1;
  }
  Window* w = W(hWnd);
  if (!w) return 0;
  InvalidateWindow(w, rect, erase != 0, false);
  return 1;
}

BOOL ValidateRect(HWND hWnd, const RECT* rect) {
  if (!OnOwnerThread()) return 0;
  Window* w = W(hWnd);
  if (!w) return 0;
  // Without a rectangle everything pending is dropped, the erase and frame marks too. With one,
  // only the region shrinks and both marks stay, even if the region becomes empty.
  if (!rect) {
    w->update = RegionPtr();
    w->erase = false;
    w->ncDirty = false;
  } else {
    RegionPtr r(*rect);
    cairo_region_subtract(w->update.r, r.r);
  }
  return 1;
}

// Reports the box around the pending region without emptying it, so the window still gets its
// paint. Only a pending erase is used up, when the caller asks for it.
BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase) {
  if (!OnOwnerThread()) return 0;
  Window* w = W(hWnd);
  if (!w) return 0;
  const bool any = !w->update.Empty();
  if (rect) *rect = any ? w->update.Box() : RECT{};
  if (any && erase && w->erase) {
    HDC dc = GetDC(hWnd);
    // Cleared before the message, so that the BeginPaint that follows does not erase again unless
    // something new asks for it.
    w->erase = false;
    SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hWnd, dc);
  }
  return any ? 1 : 0;
}

BOOL UpdateWindow(HWND hWnd) {
  if (!OnOwnerThread()) return 0;
  Window* w = W(hWnd);
  if (!w) return 0;
  // A dirty frame alone is reason enough, since BeginPaint is what sends WM_NCPAINT. A window
  // hidden itself or through a parent keeps its pending region.
  if (IsVisibleChain(w) && (!w->update.Empty() || w->ncDirty)) {
    // Dispatched directly instead of queued, so the painting has been done when the call returns.
    MSG msg{hWnd, WM_PAINT, 0, 0, 0, {}};
    DispatchMessageA(&msg);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The default window procedure.

namespace {

// Paints the frame of a window's styles.
void PaintFrame(HWND h) {
  Window* w = W(h);
  if (!w) return;
  const DWORD style = w->style;
  const DWORD ex = w->exStyle;
  HDC dc = GetWindowDC(h);
  if (!dc) return;
  // The frame is drawn from the outside inwards. Each step leaves the rectangle smaller for the
  // next, so the order decides which edge lies outermost.
  RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (style & WS_THICKFRAME) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (int i = 0; i < 2; ++i) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_ACTIVEBORDER));
      InflateRect(&r, -1, -1);
    }
  } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    InflateRect(&r, -1, -1);
  } else if (style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  // Both inner edges are drawn inside whatever frame came before, and a window with both styles
  // gets both.
  if (ex & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (ex & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  ReleaseDC(h, dc);
}

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!OnOwnerThread()) return 0;
  Window* w = W(hWnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A small integer in the name field is a resource number, not a pointer, and must not be
      // read as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return 1;
    }
    case WM_NCHITTEST: {
      // The coordinates are signed 16-bit halves: 0xFFF6 means -10, as on a monitor left of the
      // main one.
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      RECT s = ScreenRect(w);
      if (!PtInRect(&s, pt)) return HTNOWHERE;
      RECT c = ClientRectInWindow(w);
      // Moved to screen coordinates to compare with the point. What lies in the window but outside
      // the client area is reported as border.
      OffsetRect(&c, s.left, s.top);
      return PtInRect(&c, pt) ? HTCLIENT : HTBORDER;
    }
    case WM_SETCURSOR: {
      // A child lets its parent decide first.
      if ((w->style & WS_CHILD) && W(w->parent)) {
        if (SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return 1;
        // The parent's handler may have destroyed this window.
        if ((w = W(hWnd)) == nullptr) return 0;
      }
      // Signed, because HTERROR is negative. A client hit without a class cursor falls through to
      // 0, and the cursor stays as it is.
      const int hit = static_cast<SHORT>(LOWORD(lParam));
      if (hit == HTCLIENT && w->cls && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return 1;
      }
      if (hit != HTCLIENT && hit != HTERROR) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return 1;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // A child that does not scroll hands the turn to its parent.
      if ((w->style & WS_CHILD) && W(w->parent)) return SendMessageA(w->parent, message, wParam, lParam);
      return 0;
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && W(w->parent)) {
        LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A parent that answers 0 has not decided, and the default below applies.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_NCPAINT:
      PaintFrame(hWnd);
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls ? w->cls->background : nullptr;
      // Zero tells the sender that the background was not erased; BeginPaint turns that into
      // fErase.
      if (!brush) return 0;
      // A class brush may be a colour index plus one.
      uintptr_t v = reinterpret_cast<uintptr_t>(brush);
      // A value of 6 stands for colour index 5. Values up to 31 are taken as such numbers, larger
      // ones as real brush handles.
      if (v > 0 && v <= 31) brush = GetSysColorBrush(static_cast<int>(v - 1));
      RECT c;
      GetClientRect(hWnd, &c);
      FillRect(reinterpret_cast<HDC>(wParam), &c, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even without drawing, the pair is needed: BeginPaint takes the pending region, and without
      // that the window would stay due for painting.
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      // Computed before the messages are sent, since the window may be gone after WM_MOVE. That is
      // also why it is looked up again before WM_SIZE.
      RECT c = ClientRectInWindow(w);
      if (!(pos->flags & SWP_NOMOVE)) {
        SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
      }
      if (!(pos->flags & SWP_NOSIZE) && W(hWnd)) {
        SendMessageA(hWnd, WM_SIZE, 0, MAKELPARAM(c.right - c.left, c.bottom - c.top));
      }
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      // The size given includes the terminator: with 5, the text "window" is copied as "wind" and
      // the answer is 4.
      size_t n = std::min(static_cast<size_t>(wParam) - 1, w->text.size());
      std::memcpy(out, w->text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    default:
      return 0;
  }
}
