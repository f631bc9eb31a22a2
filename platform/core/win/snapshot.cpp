// The layer's own picture of the screen: every visible window composed in
// z-order on a screen-sized image, the same with and without a display;
// and the core's exports of the pump, its descriptor and this snapshot.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/win/layer.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/core/win/window_exports.h"

namespace quibwin {

namespace {

// Draws one window and then, by calling itself, its children. Each level passes down a smaller
// clip, so a child is cut by every ancestor's client area. A window that is hidden, has no image
// or lies wholly outside the clip returns at once, which takes its whole subtree out of the
// picture.
void Compose(cairo_t* cr, HWND h, const RECT& clip) {
  Window* w = W(h);
  if (!w || !(w->style & WS_VISIBLE) || !w->image) return;
  RECT s = ScreenRect(w);
  RECT visible;
  if (!IntersectRect(&visible, &s, &clip)) return;
  cairo_save(cr);
  cairo_rectangle(cr, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top);
  cairo_clip(cr);
  // The region's rectangles are relative to the window, so s.left and s.top move them to the
  // screen. A region with no rectangles leaves an empty path, and clipping to that lets nothing of
  // the window's image through.
  if (w->hasWindowRgn) {
    int n = cairo_region_num_rectangles(w->windowRgn.r);
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(w->windowRgn.r, i, &r);
      cairo_rectangle(cr, s.left + r.x, s.top + r.y, r.width, r.height);
    }
    cairo_clip(cr);
  }
  // Pending drawing has to reach the image's memory before the loop below reads its pixels
  // directly.
  cairo_surface_flush(w->image);
  cairo_surface_t* image = w->image;
  cairo_surface_t* keyed = nullptr;
  if ((w->exStyle & WS_EX_LAYERED) && (w->layeredFlags & LWA_COLORKEY)) {
    // The colour key leaves those pixels out.
    int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    keyed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    // A COLORREF holds red in its low byte while the image's pixels hold it in bits 16 to 23, so
    // the outer bytes change places: 0x00123456 becomes 0x563412.
    const uint32_t key = ((w->colorKey & 0xFF) << 16) | (w->colorKey & 0xFF00) | ((w->colorKey >> 16) & 0xFF);
    for (int y = 0; y < ih; ++y) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) +
                                                             y * cairo_image_surface_get_stride(image));
      uint32_t* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(keyed) +
                                                  y * cairo_image_surface_get_stride(keyed));
      // The top byte is ignored in the comparison. A match becomes 0, fully transparent, and any
      // other pixel gets alpha 255, since the copy is ARGB32.
      for (int x = 0; x < iw; ++x) out[x] = (in[x] & 0xFFFFFF) == key ? 0 : (0xFF000000u | in[x]);
    }
    cairo_surface_mark_dirty(keyed);
    image = keyed;
  }
  cairo_set_source_surface(cr, image, s.left, s.top);
  if ((w->exStyle & WS_EX_LAYERED) && (w->layeredFlags & LWA_ALPHA)) {
    cairo_paint_with_alpha(cr, w->alpha / 255.0);
  } else {
    cairo_paint(cr);
  }
  // The context keeps its own reference to the source until the restore, so only this function's
  // reference ends here.
  if (keyed) cairo_surface_destroy(keyed);
  // A clip can only shrink within a saved state. Without this restore the next sibling would be
  // cut to this window's shape.
  cairo_restore(cr);
  // Children above their parent, inside its client area, bottom first.
  RECT c = ClientRectInWindow(w);
  RECT client{s.left + c.left, s.top + c.top, s.left + c.right, s.top + c.bottom};
  RECT childClip;
  if (!IntersectRect(&childClip, &client, &visible)) return;
  std::vector<HWND> children = w->children;
  // The list holds the topmost window first, so it is walked from its end and later ones paint
  // over earlier ones.
  for (auto it = children.rbegin(); it != children.rend(); ++it) Compose(cr, *it, childClip);
}

}  // namespace

// The caller owns the surface returned and must destroy it, as Snapshot does. EnsureMode runs
// before the screen's size is read.
cairo_surface_t* ComposeScreen() {
  EnsureMode();
  Layer& l = L();
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, l.screenWidth, l.screenHeight);
  cairo_t* cr = cairo_create(screen);
  COLORREF desktop = SysColor(COLOR_BACKGROUND);
  cairo_set_source_rgb(cr, GetRValue(desktop) / 255.0, GetGValue(desktop) / 255.0, GetBValue(desktop) / 255.0);
  cairo_paint(cr);
  RECT all{0, 0, l.screenWidth, l.screenHeight};
  std::vector<HWND> tops = l.topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) Compose(cr, *it, all);
  cairo_destroy(cr);
  // The drag bands of the screen context invert what lies under them.
  cairo_surface_flush(screen);
  // This comes after all windows are painted, since it flips finished pixels: 0x112233 becomes
  // 0xEEDDCC. A pixel under two bands is flipped back. Cutting each band to the screen keeps the
  // writes inside the image.
  for (const RECT& band : l.bands) {
    RECT r;
    if (!IntersectRect(&r, &band, &all)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(screen) +
                                                  y * cairo_image_surface_get_stride(screen));
      for (int x = r.left; x < r.right; ++x) row[x] = ~row[x] & 0xFFFFFF;
    }
  }
  cairo_surface_mark_dirty(screen);
  return screen;
}

int Snapshot(const char* path) {
  if (!path || !OnOwnerThread()) return 0;
  cairo_surface_t* screen = ComposeScreen();
  cairo_status_t status = cairo_surface_write_to_png(screen, path);
  cairo_surface_destroy(screen);
  return status == CAIRO_STATUS_SUCCESS ? 1 : 0;
}

void WritePictureWhole(const std::string& path) {
  // Written beside the file and renamed over it: a reader never sees a
  // picture half written.
  const std::string part = path + ".part";
  // The rename is tried only after a complete write. If either step fails the part file is
  // removed, and a picture already at the path stays as it was.
  if (Snapshot(part.c_str()) != 1 || std::rename(part.c_str(), path.c_str()) != 0) std::remove(part.c_str());
}

}  // namespace quibwin

int QuibWindowDescriptor() { return quibwin::Descriptor(); }
int QuibWindowPump(int timeoutMs) { return quibwin::Pump(timeoutMs); }
int QuibWindowSnapshot(const char* path) { return quibwin::Snapshot(path); }
int QuibWindowSnapshotWhileWaiting(const char* path) {
  if (!quibwin::OnOwnerThread()) return 0;
  // This only stores the path, a null one as empty; no picture is written by this call.
  quibwin::L().waitPicture = path != nullptr ? path : "";
  return 1;
}
int QuibWindowKeysWhileWaiting(int (*next)(void* data, unsigned* virtualKey, unsigned* character), void* data) {
  if (!quibwin::OnOwnerThread()) return 0;
  // The callback is stored, not called, so data must stay valid for as long as it is set. A null
  // callback clears data too, leaving no stale pointer behind.
  quibwin::L().waitKeys = next;
  quibwin::L().waitKeysData = next != nullptr ? data : nullptr;
  return 1;
}
