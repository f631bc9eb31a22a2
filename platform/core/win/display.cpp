// The X11 side of the window layer, over GDK 3 with its X11 backend; Xlib
// directly only for what GDK has no call for (surviving a lost connection,
// the keys a tracked menu reads, drawing a child window).
#include "platform/core/win/display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/win/layer.h"

namespace quibwin {

// Puts the layer's windows on an X display through GDK and carries input, repaint requests and the
// clipboard back to it. CreateWindow ties a GdkWindow to its HWND in State::windows, which later
// leads from an event to the window to present. X events meet PointerFilter first, which passes
// pointer input and menu keys on at once and notes exposes in g_exposed. Dispatch then empties
// GDK's queue and presents the noted windows. Once g_lost is set, the placing, drawing and
// dispatching calls return before reaching Xlib.
struct NativeWindow {
  GdkWindow* window = nullptr;
  // Kept as a handle, so Move looks the window up again and stops if it is gone. The temporary
  // record in Band has none.
  HWND owner = nullptr;
  // Follows Show. Present skips the window while it is false.
  bool shown = false;
};

namespace {

// Set when the display connection breaks: from then on no call reaches
// Xlib again, and the pump answers -1.
bool g_lost = false;

int OnIoError(::Display*) {
  g_lost = true;
  return 0;
}

// Xlib calls this after OnIoError has returned, in the place where it would otherwise end the
// process. Returning normally lets the program carry on without a display.
void OnIoErrorExit(::Display*, void*) { g_lost = true; }

// The pointer's events, taken as the X server sends them: GDK holds the
// last motion event back until its frame clock runs, which a host-driven
// pump never does, so they go to the layer before GDK queues them.
// The X windows the server asked to draw again since the last dispatch.
// GDK turns an expose into an update that only its frame clock would
// paint, and the layer runs no frame clock, so the layer takes the
// server's request itself.
std::vector<::Window> g_exposed;

// Installed without a window, so it sees X events for the whole connection. GDK_FILTER_REMOVE
// hides an event from GDK, and GDK_FILTER_CONTINUE lets GDK translate it as usual. Pointer
// positions are passed on in root coordinates, so it does not matter which window got the event.
GdkFilterReturn PointerFilter(GdkXEvent* raw, GdkEvent*, gpointer) {
  const XEvent* e = static_cast<const XEvent*>(raw);
  switch (e->type) {
    case Expose:
      // `count` tells how many exposes of the same run still follow. Noting the last one is
      // enough, because Present repaints the whole window.
      if (e->xexpose.count == 0) g_exposed.push_back(e->xexpose.window);
      return GDK_FILTER_CONTINUE;
    case MotionNotify:
      PointerEvent(0, 0, e->xmotion.x_root, e->xmotion.y_root);
      return GDK_FILTER_REMOVE;
    case ButtonPress:
    case ButtonRelease:
      // X reports wheel steps as buttons 4 to 7, so they pass through here too. Higher buttons are
      // swallowed without reaching the layer.
      if (e->xbutton.button >= 1 && e->xbutton.button <= 7) {
        PointerEvent(e->type == ButtonPress ? 1 : 2, static_cast<int>(e->xbutton.button), e->xbutton.x_root,
                     e->xbutton.y_root);
      }
      return GDK_FILTER_REMOVE;
    case KeyPress: {
      // Keys come only while a popup menu holds the keyboard.
      if (!L().menuTracking) return GDK_FILTER_CONTINUE;
      // XLookupString takes a pointer to a non-const event, so it works on a copy.
      XKeyEvent key = e->xkey;
      char text[8] = {};
      KeySym sym = 0;
      // One byte of `text` is held back, which keeps the zeroed array terminated. `n` is the
      // number of bytes written.
      const int n = XLookupString(&key, text, sizeof text - 1, &sym, nullptr);
      UINT vk = 0, ch = 0;
      switch (sym) {
        case XK_Up: vk = VK_UP; break;
        case XK_Down: vk = VK_DOWN; break;
        case XK_Left: vk = VK_LEFT; break;
        case XK_Right: vk = VK_RIGHT; break;
        case XK_Return:
        case XK_KP_Enter: vk = VK_RETURN; break;
        case XK_Escape: vk = VK_ESCAPE; break;
        default:
          // The kana keysyms of JIS X 0201 are its codes plus 0x400.
          if (sym >= 0x4A1 && sym <= 0x4DF) {
            // For example, keysym 0x4B1 becomes 0xB1.
            ch = static_cast<UINT>(sym - 0x400);
          } else if (n == 1 && static_cast<unsigned char>(text[0]) >= 0x20 &&
                     static_cast<unsigned char>(text[0]) < 0x7F) {
            // Only a single printable ASCII byte counts as a character. Control codes, such as
            // those from Ctrl with a letter, fall below 0x20 and give none.
            ch = static_cast<unsigned char>(text[0]);
          }
          break;
      }
      // A key with neither meaning, such as a bare Shift, produces no KeyEvent but is still kept
      // from GDK while the menu is open.
      if (vk || ch) KeyEvent(vk, ch);
      return GDK_FILTER_REMOVE;
    }
    case KeyRelease:
      return L().menuTracking ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
    default:
      return GDK_FILTER_CONTINUE;
  }
}

}  // namespace

struct Display::State {
  GdkDisplay* display = nullptr;
  // Holds the windows made by CreateWindow. Bands and the clipboard window are left out, so
  // exposes and cursor changes pass them by.
  std::map<GdkWindow*, HWND> windows;
  // Keyed by (left, top) and (right, bottom), so a band is found again by exactly the rectangle it
  // was shown with.
  std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, GdkWindow*> bands;
  GdkWindow* clipboardOwner = nullptr;
  // Set when a claim in OwnClipboard succeeds, and cleared when another client takes the
  // selection.
  bool ownsClipboard = false;
  // Kept after the claim because an X selection is not stored by the server: its owner hands out
  // the data at each request.
  std::string clipboardText;
  std::string clipboardRtf;
  // Tells Ungrab whether there is a seat grab to release.
  bool grabbed = false;
  GdkCursor* blank = nullptr;
};

std::unique_ptr<Display> Display::Open() {
  // The X server of the session, also under Wayland: absolute placement of
  // pop-ups is an X11 notion.
  gdk_set_allowed_backends("x11");
  // Core pointer events, one pointer: grabs and events as Win32 knows them.
  gdk_disable_multidevice();
  // The two settings above take effect only when made before GDK is initialised. This form returns
  // false when no display can be opened, where gdk_init would end the process.
  if (!gdk_init_check(nullptr, nullptr)) return nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  // Xlib's and GDK's own handlers end the process on a lost connection;
  // the layer reports it instead.
  XSetIOErrorHandler(OnIoError);
  // The exit handler belongs to one connection, so it can be set only after the display is open.
  // Both handlers are needed, because Xlib exits once the first returns unless the second is
  // replaced too.
  XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), OnIoErrorExit, nullptr);
  gdk_window_add_filter(nullptr, PointerFilter, nullptr);
  std::unique_ptr<Display> d(new Display);
  d->s_ = std::make_unique<State>();
  d->s_->display = display;
  return d;
}

// Defined here, where State is a complete type, as the unique_ptr needs in order to delete it.
Display::~Display() = default;

int Display::Fd() const {
  // A lost connection has no descriptor worth waiting on. ReadClipboardText also uses this one to
  // sleep until data arrives.
  if (g_lost) return -1;
  return ConnectionNumber(gdk_x11_display_get_xdisplay(s_->display));
}

int Display::ScreenWidth() const {
  GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(s_->display));
  return gdk_window_get_width(root);
}

int Display::ScreenHeight() const {
  GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(s_->display));
  return gdk_window_get_height(root);
}

int Display::Dpi() const {
  double r = gdk_screen_get_resolution(gdk_display_get_default_screen(s_->display));
  // GDK gives a negative resolution when none is set, which becomes 0 here. Otherwise the value is
  // rounded: 95.7 gives 96.
  return r > 0 ? static_cast<int>(r + 0.5) : 0;
}

std::vector<Monitor> Display::Monitors() const {
  std::vector<Monitor> out;
  if (g_lost) return out;
  int n = gdk_display_get_n_monitors(s_->display);
  for (int i = 0; i < n; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(s_->display, i);
    GdkRectangle g, w;
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &w);
    // GDK gives a corner and a size, while RECT wants exclusive right and bottom edges: x = 1920
    // with width 1280 gives right = 3200.
    out.push_back(Monitor{RECT{g.x, g.y, g.x + g.width, g.y + g.height}, RECT{w.x, w.y, w.x + w.width, w.y + w.height},
                          gdk_monitor_is_primary(m) != 0});
  }
  return out;
}

namespace {

// A window's place in its X parent: the screen for a top-level window; the
// parent's window (frame included) for a child.
RECT NativePlace(Window* w) {
  if (!w->parent || !(w->style & WS_CHILD)) return ScreenRect(w);
  Window* p = W(w->parent);
  // A child's rect counts from its parent's client area, but its X parent covers the frame as
  // well. With the client area at (3, 20), a child at (5, 5) is placed at (8, 25).
  RECT r = w->rect;
  if (p) {
    RECT c = ClientRectInWindow(p);
    OffsetRect(&r, c.left, c.top);
  }
  return r;
}

}  // namespace

NativeWindow* Display::CreateWindow(HWND h) {
  if (g_lost) return nullptr;
  Window* w = W(h);
  if (!w) return nullptr;
  GdkWindow* parent = nullptr;
  const bool child = w->parent && (w->style & WS_CHILD);
  if (child) {
    Window* p = W(w->parent);
    // A child is created inside its parent's X window, so parents must get their native windows
    // first.
    if (!p || !p->native) return nullptr;
    parent = p->native->window;
  } else {
    parent = gdk_screen_get_root_window(gdk_display_get_default_screen(s_->display));
  }
  RECT r = NativePlace(w);
  GdkWindowAttr attr{};
  attr.x = r.left;
  attr.y = r.top;
  // X refuses windows without width or height, so an empty rect still gets one pixel each way.
  // Move applies the same minimum.
  attr.width = std::max(1, static_cast<int>(r.right - r.left));
  attr.height = std::max(1, static_cast<int>(r.bottom - r.top));
  attr.wclass = GDK_INPUT_OUTPUT;
  // Top-level windows are override-redirect: the window manager never
  // decorates, moves or focuses them.
  attr.window_type = child ? GDK_WINDOW_CHILD : GDK_WINDOW_TEMP;
  attr.event_mask = GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK;
  // The two flags tell GDK that x and y in `attr` are filled in.
  GdkWindow* gw = gdk_window_new(parent, &attr, GDK_WA_X | GDK_WA_Y);
  if (!gw) return nullptr;
  // GDK may otherwise keep a child as a mere area of its parent. Present draws a child through its
  // own X window, so it must have one.
  if (child) gdk_window_ensure_native(gw);
  gdk_window_set_accept_focus(gw, FALSE);
  gdk_window_set_focus_on_map(gw, FALSE);
  // The caller holds this record and gives it back through DestroyWindow. It starts hidden, and
  // nothing is drawn until Show.
  auto* native = new NativeWindow{gw, h, false};
  s_->windows[gw] = h;
  return native;
}

void Display::DestroyWindow(NativeWindow* w) {
  if (!w) return;
  // Unregistered first, so that events still queued for the window find no entry. After a lost
  // connection just the record is freed, since destroying the GDK window would call Xlib.
  s_->windows.erase(w->window);
  if (!g_lost) gdk_window_destroy(w->window);
  delete w;
}

// The rectangle passed in is not used. The place is worked out from the window's current rect,
// which adds the parent's frame for a child, so that rect must be updated before the call.
void Display::Move(NativeWindow* nw, const RECT&) {
  if (!nw || g_lost) return;
  Window* w = W(nw->owner);
  if (!w) return;
  RECT r = NativePlace(w);
  gdk_window_move_resize(nw->window, r.left, r.top, std::max(1, static_cast<int>(r.right - r.left)),
                         std::max(1, static_cast<int>(r.bottom - r.top)));
}

void Display::Show(NativeWindow* w, bool show) {
  if (!w || g_lost) return;
  w->shown = show;
  if (show) {
    // Mapping without raising keeps the stacking order that Restack has set up.
    gdk_window_show_unraised(w->window);
  } else {
    gdk_window_hide(w->window);
  }
}

void Display::Restack(const std::vector<HWND>& topFirst) {
  if (g_lost) return;
  // From the bottom up, each raised above the one before.
  for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
    // Given {A, B, C}, C is raised first and A last, which leaves A on top. Windows without a
    // native side are skipped.
    Window* w = W(*it);
    if (w && w->native) gdk_window_raise(w->native->window);
  }
}

void Display::Present(NativeWindow* w, cairo_surface_t* image) {
  // Viewable means that the window and its ancestors are mapped. Without that, there is nothing on
  // screen to paint.
  if (!w || !w->shown || g_lost || !gdk_window_is_viewable(w->window)) return;
  // GDK gives a child window's drawing context no backing store and its
  // pixels never reach the server: a child is drawn on its X window
  // directly (its parent's drawing leaves a mapped child's area alone).
  if (gdk_window_get_window_type(w->window) == GDK_WINDOW_CHILD) {
    cairo_surface_t* target = cairo_xlib_surface_create(
        gdk_x11_display_get_xdisplay(s_->display), GDK_WINDOW_XID(w->window),
        GDK_VISUAL_XVISUAL(gdk_window_get_visual(w->window)), gdk_window_get_width(w->window),
        gdk_window_get_height(w->window));
    cairo_t* cr = cairo_create(target);
    // The source operator replaces what is there, where the default one would blend the image over
    // old pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Finishes pending drawing on the image before its pixels are read.
    cairo_surface_flush(image);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return;
  }
  // The region covers the whole window, so GDK does not clip the painting to a part of it.
  cairo_rectangle_int_t all{0, 0, gdk_window_get_width(w->window), gdk_window_get_height(w->window)};
  cairo_region_t* region = cairo_region_create_rectangle(&all);
  GdkDrawingContext* context = gdk_window_begin_draw_frame(w->window, region);
  // This context belongs to the GdkDrawingContext and ends with the frame, so unlike the one in
  // the child branch it is not destroyed here.
  cairo_t* cr = gdk_drawing_context_get_cairo_context(context);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_surface_flush(image);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  gdk_window_end_draw_frame(w->window, context);
  cairo_region_destroy(region);
}

void Display::Opacity(NativeWindow* w, double opacity) {
  if (w && !g_lost) gdk_window_set_opacity(w->window, opacity);
}

void Display::Shape(NativeWindow* w, cairo_region_t* region) {
  // The region is in the window's own coordinates. A null one removes the shape and gives back the
  // full rectangle.
  if (w && !g_lost) gdk_window_shape_combine_region(w->window, region, 0, 0);
}

// Shows or hides a black rectangle made of its own small window. Showing the same rectangle twice
// keeps a single window, and hiding one that is not shown does nothing.
void Display::Band(const RECT& rect, bool show) {
  if (g_lost) return;
  auto key = std::make_pair(std::make_pair(static_cast<int>(rect.left), static_cast<int>(rect.top)),
                            std::make_pair(static_cast<int>(rect.right), static_cast<int>(rect.bottom)));
  auto it = s_->bands.find(key);
  if (!show) {
    if (it != s_->bands.end()) {
      gdk_window_destroy(it->second);
      s_->bands.erase(it);
    }
    return;
  }
  if (it != s_->bands.end()) return;
  GdkWindowAttr attr{};
  attr.x = rect.left;
  attr.y = rect.top;
  attr.width = std::max(1, static_cast<int>(rect.right - rect.left));
  attr.height = std::max(1, static_cast<int>(rect.bottom - rect.top));
  attr.wclass = GDK_INPUT_OUTPUT;
  attr.window_type = GDK_WINDOW_TEMP;
  attr.event_mask = GDK_EXPOSURE_MASK;
  GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(s_->display));
  GdkWindow* band = gdk_window_new(root, &attr, GDK_WA_X | GDK_WA_Y);
  // Must come before Present, which refuses a window that is not viewable.
  gdk_window_show(band);
  s_->bands[key] = band;
  // A new image surface starts zeroed, which in RGB24 is black, so it needs no drawing.
  cairo_surface_t* black = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attr.width, attr.height);
  // Present wants a NativeWindow marked as shown. This one lives on the stack for the one call,
  // and the GdkWindow itself stays in `bands`.
  NativeWindow nw{band, nullptr, true};
  Present(&nw, black);
  cairo_surface_destroy(black);
}

void Display::Grab(NativeWindow* w, HWND topLevel) {
  if (g_lost) return;
  // Without a window of its own to grab on, the top-level window's native one is used.
  GdkWindow* target = w ? w->window : nullptr;
  if (!target) {
    Window* t = W(topLevel);
    if (t && t->native) target = t->native->window;
  }
  // X rejects a grab on a window that is not viewable, so it is not tried.
  if (!target || !gdk_window_is_viewable(target)) return;
  GdkSeat* seat = gdk_display_get_default_seat(s_->display);
  GdkGrabStatus status = gdk_seat_grab(seat, target, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr,
                                       nullptr, nullptr);
  s_->grabbed = status == GDK_GRAB_SUCCESS;
}

void Display::GrabKeyboard(NativeWindow* w) {
  if (g_lost || !w || !w->window || !gdk_window_is_viewable(w->window)) return;
  GdkSeat* seat = gdk_display_get_default_seat(s_->display);
  // Takes the pointer along with the keyboard. While a menu is tracked, this brings key presses to
  // PointerFilter even though the windows accept no focus.
  GdkGrabStatus status = gdk_seat_grab(seat, w->window, GDK_SEAT_CAPABILITY_ALL, FALSE, nullptr, nullptr,
                                       nullptr, nullptr);
  // A failure here must not forget a pointer grab made earlier, or Ungrab would leave it in place.
  s_->grabbed = s_->grabbed || status == GDK_GRAB_SUCCESS;
}

void Display::Ungrab() {
  if (g_lost || !s_->grabbed) return;
  // Releases the whole seat, so one call ends what both Grab and GrabKeyboard took.
  gdk_seat_ungrab(gdk_display_get_default_seat(s_->display));
  s_->grabbed = false;
}

void Display::Warp(int x, int y) {
  if (g_lost) return;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(s_->display));
  gdk_device_warp(pointer, gdk_display_get_default_screen(s_->display), x, y);
}

void Display::QueryPointer(POINT* pt) {
  // After a lost connection `pt` keeps its old value, so callers should set it beforehand.
  if (g_lost) return;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(s_->display));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  pt->x = x;
  pt->y = y;
}

void Display::SetCursor(HCURSOR cursor, bool visible) {
  if (g_lost) return;
  const char* name = "default";
  GdiObject* o = O(cursor, Kind::kIcon);
  if (o) {
    // For a stock cursor, sysColor holds its number. Numbers not listed keep the name "default",
    // and a negative value marks a cursor with a picture of its own, handled below.
    switch (o->sysColor) {
      case 32513: name = "text"; break;
      case 32514: name = "wait"; break;
      case 32515: name = "crosshair"; break;
      case 32645: name = "ns-resize"; break;
      case 32644: name = "ew-resize"; break;
      case 32642: name = "nwse-resize"; break;
      case 32643: name = "nesw-resize"; break;
      case 32646: name = "move"; break;
      case 32648: name = "not-allowed"; break;
      case 32649: name = "pointer"; break;
      case 32650: name = "progress"; break;
      case 32651: name = "help"; break;
      default: break;
    }
  }
  GdkCursor* c = nullptr;
  if (visible && o && o->sysColor < 0 && o->bitmap && o->mask) {
    // A cursor of the library's resources: its picture where the mask is
    // clear, nothing where it is set (a pixel that would invert the screen
    // shows black).
    const Bitmap& image = *o->bitmap;
    const Bitmap& mask = *o->mask;
    image.Flush();
    mask.Flush();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes. Dividing by 4 makes it count 32-bit pixels, as the index
    // into `data` does.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Pixels beyond the mask's size count as clear, so the picture shows there.
        const bool shows = y < mask.height && x < mask.width && (mask.Row(y)[x] & 0xFFFFFF) != 0;
        const uint32_t v = image.Row(y)[x] & 0xFFFFFF;
        // Pixels are either fully opaque or entirely zero, which satisfies ARGB32's premultiplied
        // alpha without any scaling.
        data[y * stride + x] = shows ? (v ? 0xFF000000u : 0u) : (0xFF000000u | v);
      }
    }
    // The pixels were written behind cairo's back, so it must be told before the surface is used.
    cairo_surface_mark_dirty(s);
    c = gdk_cursor_new_from_surface(s_->display, s, o->hotspot.x, o->hotspot.y);
    cairo_surface_destroy(s);
  }
  // Reached for stock cursors, for hidden ones and when no cursor could be made from the picture.
  // Hiding uses a blank cursor, since a null one would let the parent window's cursor show.
  if (!c) {
    c = visible ? gdk_cursor_new_from_name(s_->display, name)
                : gdk_cursor_new_for_display(s_->display, GDK_BLANK_CURSOR);
  }
  // Applies to the windows registered now. One created later has no cursor of its own until the
  // next call.
  for (auto& entry : s_->windows) gdk_window_set_cursor(entry.first, c);
  // The windows hold their own references, so the one from creation is dropped.
  if (c) g_object_unref(c);
}

namespace {

void AnswerSelection(Display::State* s, GdkEventSelection* e);

}  // namespace

namespace {

// Shared by Dispatch and by the wait in ReadClipboardText, so repaints and other clients' requests
// are still served during that wait.
void HandleEvent(Display::State* s, GdkEvent* event) {
  switch (event->type) {
    case GDK_EXPOSE: {
      auto it = s->windows.find(event->expose.window);
      if (it != s->windows.end()) quibwin::Present(it->second);
      break;
    }
    case GDK_SELECTION_REQUEST:
      AnswerSelection(s, &event->selection);
      break;
    case GDK_SELECTION_CLEAR:
      // Another client has taken the selection. The stored texts stay, but AnswerSelection refuses
      // requests from here on.
      s->ownsClipboard = false;
      break;
    default:
      break;  // the pointer's events never reach here (PointerFilter)
  }
}

}  // namespace

bool Display::Dispatch() {
  if (g_lost) return false;
  GdkEvent* event;
  // Returns null as soon as the queue is empty, so this does not block. The flag is tested again
  // on each round because reading events may be what reveals a broken connection.
  while (!g_lost && (event = gdk_display_get_event(s_->display)) != nullptr) {
    HandleEvent(s_.get(), event);
    gdk_event_free(event);
  }
  std::vector<::Window> exposed;
  // Working on a swapped-out list keeps the loop valid if presenting leads to new exposes. Those
  // are left for the next dispatch.
  exposed.swap(g_exposed);
  for (::Window xid : exposed) {
    if (g_lost) break;
    // Gives null for a window that has been destroyed since its expose was noted.
    GdkWindow* gw = gdk_x11_window_lookup_for_display(s_->display, xid);
    auto it = gw ? s_->windows.find(gw) : s_->windows.end();
    if (it != s_->windows.end()) quibwin::Present(it->second);
  }
  return !g_lost;
}

void Display::Flush() {
  // Xlib buffers its requests, and this sends them without waiting for further events.
  if (!g_lost) gdk_display_flush(s_->display);
}

// ---------------------------------------------------------------------------
// The CLIPBOARD selection.

namespace {

// GDK keeps the pointer instead of a copy, so callers must pass string literals.
GdkAtom Atom(const char* name) { return gdk_atom_intern_static_string(name); }

// Answers another client's request by writing the data into a property on its window and then
// notifying it. A refusal also gets a notification, with GDK_NONE as the property, so the
// requestor does not wait in vain.
void AnswerSelection(Display::State* s, GdkEventSelection* e) {
  GdkAtom property = e->property;
  GdkDisplay* display = s->display;
  if (!e->requestor) return;
  if (!s->ownsClipboard || e->selection != Atom("CLIPBOARD")) {
    gdk_selection_send_notify_for_display(display, e->requestor, e->selection, e->target, GDK_NONE, e->time);
    return;
  }
  const GdkAtom utf8 = Atom("UTF8_STRING"), plain = Atom("text/plain;charset=utf-8"), rtf = Atom("text/rtf"),
                targets = Atom("TARGETS"), text = Atom("TEXT"), string = Atom("STRING");
  if (e->target == targets) {
    // TARGETS asks which formats can be had. RTF is listed only when there is some, matching the
    // test further down.
    std::vector<GdkAtom> list{targets, utf8, plain, text, string};
    if (!s->clipboardRtf.empty()) list.push_back(rtf);
    // GDK turns a list of its atoms into the X server's own.
    gdk_property_change(e->requestor, property, Atom("ATOM"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(list.data()), static_cast<int>(list.size()));
  } else if (e->target == utf8 || e->target == plain || e->target == text || e->target == string) {
    // TEXT leaves the encoding to the owner, so the reply names UTF8_STRING as the actual type.
    GdkAtom type = e->target == text ? utf8 : e->target;
    gdk_property_change(e->requestor, property, type, 8, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(s->clipboardText.data()),
                        static_cast<int>(s->clipboardText.size()));
  } else if (e->target == rtf && !s->clipboardRtf.empty()) {
    gdk_property_change(e->requestor, property, rtf, 8, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(s->clipboardRtf.data()),
                        static_cast<int>(s->clipboardRtf.size()));
  } else {
    property = GDK_NONE;
  }
  // Sent after the property is written, because the requestor reads it as soon as this arrives.
  gdk_selection_send_notify_for_display(display, e->requestor, e->selection, e->target, property, e->time);
}

}  // namespace

void Display::EnsureClipboardWindow() {
  // Created on first use and kept. Selections need a window to own them and to receive replies,
  // but this one takes no drawing and is not shown.
  if (!s_->clipboardOwner) {
    GdkWindowAttr attr{};
    attr.width = attr.height = 1;
    attr.wclass = GDK_INPUT_ONLY;
    attr.window_type = GDK_WINDOW_TEMP;
    attr.x = attr.y = -10;
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(s_->display));
    s_->clipboardOwner = gdk_window_new(root, &attr, GDK_WA_X | GDK_WA_Y);
  }
}

void Display::OwnClipboard(const std::string& utf8, const std::string& rtf) {
  if (g_lost) return;
  EnsureClipboardWindow();
  // Both texts are stored before the claim, so they are in place for the first request that
  // follows it.
  s_->clipboardText = utf8;
  s_->clipboardRtf = rtf;
  s_->ownsClipboard = gdk_selection_owner_set_for_display(s_->display, s_->clipboardOwner, Atom("CLIPBOARD"),
                                                          GDK_CURRENT_TIME, TRUE) != 0;
}

bool Display::OwnsClipboard() const { return s_->ownsClipboard; }

bool Display::ReadClipboardText(std::string* utf8) {
  if (g_lost) return false;
  // The layer's own text is returned directly, without a round trip through the server that this
  // same thread would have to answer.
  if (s_->ownsClipboard) {
    *utf8 = s_->clipboardText;
    return true;
  }
  EnsureClipboardWindow();
  gdk_selection_convert(s_->clipboardOwner, Atom("CLIPBOARD"), Atom("UTF8_STRING"), GDK_CURRENT_TIME);
  // The request must leave Xlib's buffer before the wait, or the owner would not hear of it in
  // time.
  gdk_display_flush(s_->display);
  // The owner answers at once or not at all: wait a short, bounded time.
  const uint64_t until = Now() + 300;
  int fd = Fd();
  while (!g_lost && Now() < until) {
    GdkEvent* event = gdk_display_get_event(s_->display);
    if (!event) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      // Sleeps for at most 20 milliseconds at a time, so the deadline is checked even when nothing
      // arrives.
      timeval tv{0, 20000};
      select(fd + 1, &set, nullptr, nullptr, &tv);
      continue;
    }
    bool done = false;
    // Replies are matched by window, since the request was made on behalf of clipboardOwner.
    if (event->type == GDK_SELECTION_NOTIFY && event->selection.window == s_->clipboardOwner) {
      guchar* data = nullptr;
      GdkAtom type;
      gint format;
      int n = gdk_selection_property_get(s_->clipboardOwner, &data, &type, &format);
      // GDK_NONE as the property means the owner refused. An empty text, with n = 0, still counts
      // as success.
      if (data && n >= 0 && event->selection.property != GDK_NONE) {
        utf8->assign(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
        g_free(data);
        gdk_event_free(event);
        return true;
      }
      g_free(data);
      // A refusal is final, so the loop ends without using up the remaining time.
      done = true;
    } else {
      // Anything else is handled as the pump would.
      HandleEvent(s_.get(), event);
    }
    gdk_event_free(event);
    if (done) break;
  }
  // Reached on refusal, timeout or a lost connection. `*utf8` has not been changed.
  return false;
}

}  // namespace quibwin
