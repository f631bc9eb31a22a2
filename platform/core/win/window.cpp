// Window classes and windows: creation and destruction, placement and
// z-order, the non-client frame, longs, properties, relations and the
// default window procedure.
#include <strings.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"
#include "platform/core/win/shape_testing.h"

namespace quibwin {

namespace {

// The desktop window: the screen, parent of every top-level window; made
// when first asked for.
HWND g_desktop = nullptr;

// The thread check of every window call: other threads fail, as a window
// belongs to the thread that made it.
#define QUIB_OWNER_OR(value) \
  if (!OnOwnerThread()) return value

// Brings class names to one comparable form: an integer 5 becomes "#5" and "Button" becomes
// "button", since class names compare without case. The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string ClassKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key(name ? name : "");
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return key;
}

// Integer names turn into "#" and the number so that they can share one string-keyed map with
// ordinary names.
std::string PropKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name ? std::string(name) : std::string();
}

// The frame a style gives, on each side; no window of this system has a
// caption bar, so none is counted.
int FrameWidth(DWORD style, DWORD exStyle) {
  // The first three frames exclude each other, widest first, while the edges add to them.
  // WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3; WS_CAPTION contains WS_DLGFRAME and so gives
  // 3.
  int n = 0;
  if (style & WS_THICKFRAME) {
    n = 4;  // SM_CXFRAME
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    n = 3;  // SM_CXDLGFRAME
  } else if (style & WS_BORDER) {
    n = 1;  // SM_CXBORDER
  }
  if (exStyle & WS_EX_CLIENTEDGE) n += 2;  // SM_CXEDGE
  if (exStyle & WS_EX_STATICEDGE) n += 1;
  return n;
}

// Finds the z-order list that holds the window, front first. An owned popup has no parent, so it
// lives among the top-level windows. The answer is null when the parent handle is dead, and the
// pointer is good only as long as the parent lives.
std::vector<HWND>* SiblingList(Window* w) {
  if (w->parent) {
    Window* p = W(w->parent);
    return p ? &p->children : nullptr;
  }
  return &L().topLevels;
}

void Unlink(Window* w) {
  std::vector<HWND>* list = SiblingList(w);
  if (list) list->erase(std::remove(list->begin(), list->end(), w->self), list->end());
}

// Places a window in its sibling list: after `after`, or at the top or the
// bottom; top-level windows keep the topmost ones above the others.
void Place(Window* w, HWND after) {
  // Taking the window out first keeps it in the list once, and the iterators below are made after
  // that change.
  Unlink(w);
  std::vector<HWND>* list = SiblingList(w);
  if (!list) return;
  const bool topmost = !w->parent && (w->exStyle & WS_EX_TOPMOST);
  // The front of the list is the top. A normal top-level window may go no higher than the first
  // window that is not topmost.
  auto firstOfLevel = [&]() {
    if (w->parent || topmost) return list->begin();
    return std::find_if(list->begin(), list->end(), [](HWND h) {
      Window* o = W(h);
      return o && !(o->exStyle & WS_EX_TOPMOST);
    });
  };
  // A topmost window may go no lower than the place just before the first normal one; children
  // have a single level.
  auto endOfLevel = [&]() {
    if (w->parent || !topmost) return list->end();
    return std::find_if(list->begin(), list->end(), [](HWND h) {
      Window* o = W(h);
      return o && !(o->exStyle & WS_EX_TOPMOST);
    });
  };
  if (after == HWND_BOTTOM) {
    list->insert(endOfLevel(), w->self);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || !W(after)) {
    // HWND_TOPMOST and HWND_NOTOPMOST only choose a position here. The level comes from
    // WS_EX_TOPMOST, which SetWindowPos must have updated before. A dead handle counts as the top.
    list->insert(firstOfLevel(), w->self);
  } else {
    auto it = std::find(list->begin(), list->end(), after);
    if (it == list->end()) {
      list->insert(firstOfLevel(), w->self);
    } else {
      // Never above the first of its level, never below the last of it.
      auto pos = it + 1;
      // With T1, T2 topmost and A, B normal, a normal window placed after T1 has pos 1 and is
      // moved to 2, just before A. A topmost window placed after B has pos 4 and is moved back to
      // 2, just after T2.
      auto lo = firstOfLevel();
      if (pos < lo) pos = lo;
      auto hi = endOfLevel();
      if (pos > hi) pos = hi;
      list->insert(pos, w->self);
    }
  }
}

// Hands the complete top-level order to the display. Callers run it after Place or Unlink, which
// change only the layer's own list.
void RestackNative() {
  Layer& l = L();
  if (l.display) l.display->Restack(l.topLevels);
}

}  // namespace

// Turns a handle into its window, or null once the window is gone. A pointer from here must be
// fetched again after any call that can run a window procedure, because the procedure may destroy
// the window; the repeated lookups throughout this code exist for that.
Window* W(HWND h) { return L().windows.Get(Kind::kWindow, h); }

// The instance plays no part in the lookup, so all classes share one set of names. The pointer
// belongs to the class list and callers must not free it.
WindowClass* FindClass(LPCSTR name, HINSTANCE) {
  if (!name) return nullptr;
  Layer& l = L();
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& c : l.classes) {
      if (c->atom == atom) return c.get();
    }
    return nullptr;
  }
  std::string key = ClassKey(name);
  for (auto& c : l.classes) {
    // Both sides are folded for the comparison only; the stored name keeps the spelling it was
    // registered with.
    if (ClassKey(c->name.c_str()) == key) return c.get();
  }
  return nullptr;
}

// A child's rect is relative to its parent's client area, a top-level window's to the screen.
// ScreenRect and ClientOrigin call each other up the parent chain: a child at left 10 in a
// top-level window at left 100 with a frame of 4 is at 114 on the screen.
RECT ScreenRect(const Window* w) {
  RECT r = w->rect;
  if (w->parent) {
    Window* p = W(w->parent);
    if (p) {
      POINT o = ClientOrigin(p);
      OffsetRect(&r, o.x, o.y);
    }
  }
  return r;
}

RECT ClientRectInWindow(const Window* w) {
  int f = FrameWidth(w->style, w->exStyle);
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  RECT r{f, f, width - f, height - f};
  // A window narrower than its two frames gets an empty client area, not a negative one: width 4
  // with frame 3 gives left 3 and right 1, which is raised to 3.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

POINT ClientOrigin(const Window* w) {
  RECT s = ScreenRect(w);
  RECT c = ClientRectInWindow(w);
  return POINT{s.left + c.left, s.top + c.top};
}

// A window shows only if it and all its parents carry WS_VISIBLE; a parent that no longer exists
// counts as hidden.
bool IsVisibleChain(const Window* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return true;
    w = W(w->parent);
  }
  return false;
}

// Climbs only through windows with WS_CHILD, so an owned popup is its own top level.
HWND TopLevelOf(HWND h) {
  Window* w = W(h);
  while (w && w->parent && (w->style & WS_CHILD)) {
    Window* p = W(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->self : nullptr;
}

// Keeps the backing image as large as the whole window, frame included. The minimum of 1 by 1
// gives an empty window a surface to draw on too, and an image of the right size is kept as it is.
void EnsureImage(Window* w) {
  int width = std::max(1, static_cast<int>(w->rect.right - w->rect.left));
  int height = std::max(1, static_cast<int>(w->rect.bottom - w->rect.top));
  if (w->image && cairo_image_surface_get_width(w->image) == width &&
      cairo_image_surface_get_height(w->image) == height) {
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // What was drawn stays where it was; new parts start white until painted.
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The old image is the source of the copy, so it is released only after painting. When the
  // window shrinks, what lies outside the new size is lost.
  if (w->image) {
    cairo_set_source_surface(cr, w->image, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(w->image);
  }
  cairo_destroy(cr);
  w->image = image;
}

// Adds to what the window still has to paint. The rectangle is in client coordinates and is
// clipped to the client area; null means all of it. The erase and frame requests are only ever
// switched on here, so a later call without them does not cancel an earlier one.
void InvalidateWindow(Window* w, const RECT* client, bool erase, bool frame) {
  RECT c = ClientRectInWindow(w);
  RECT all{0, 0, c.right - c.left, c.bottom - c.top};
  RECT r = all;
  if (client) IntersectRect(&r, client, &all);
  if (!IsRectEmpty(&r)) {
    RegionPtr add(r);
    cairo_region_union(w->update.r, add.r);
  }
  if (erase) w->erase = true;
  if (frame) w->ncDirty = true;
  // Reached even when the clipped rectangle is empty, since a frame request alone is work too.
  Wake();
}

LRESULT CallProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = W(h);
  if (!w || !w->proc) return 0;
  // The procedure is copied out first because the window may be gone, or have another procedure,
  // before the call returns.
  WNDPROC proc = w->proc;
  return proc(h, message, wParam, lParam);
}

// Children come before their parent because they lie above it: a window A with children B and C in
// front-first order gives B, C, A. A hidden window leaves out its whole subtree.
std::vector<HWND> WindowsFrontToBack() {
  std::vector<HWND> out;
  std::function<void(HWND)> visit = [&](HWND h) {
    Window* w = W(h);
    if (!w || !(w->style & WS_VISIBLE)) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) visit(c);
    out.push_back(h);
  };
  std::vector<HWND> tops = L().topLevels;
  for (HWND h : tops) visit(h);
  return out;
}

}  // namespace quibwin

using namespace quibwin;

// ---------------------------------------------------------------------------
// Classes.

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  QUIB_OWNER_OR(0);
  if (!wc || !wc->lpszClassName || wc->cbWndExtra < 0 || wc->cbClsExtra < 0) return 0;
  if (!IS_INTRESOURCE(wc->lpszClassName) && !*wc->lpszClassName) return 0;
  // A name already taken fails whatever its case or instance.
  if (FindClass(wc->lpszClassName, wc->hInstance)) return 0;  // registered already
  Layer& l = L();
  // The record is shared with the windows of the class, each of which holds its own reference.
  auto c = std::make_shared<WindowClass>();
  // An integer name is no readable string, so its "#" form is stored in its place.
  c->name = IS_INTRESOURCE(wc->lpszClassName) ? ClassKey(wc->lpszClassName) : wc->lpszClassName;
  c->atom = l.nextAtom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->clsExtra = wc->cbClsExtra;
  c->wndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->iconSmall = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  // Extra bytes are kept in slots, one for each started group of four: 5 bytes give (5 + 3) / 4 =
  // 2 slots.
  c->extra.assign(static_cast<size_t>((wc->cbClsExtra + 3) / 4), 0);
  l.classes.push_back(c);
  return c->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  QUIB_OWNER_OR(0);
  WindowClass* c = FindClass(className, instance);
  if (!c) return 0;
  Layer& l = L();
  // A class with windows left stays registered, as on Windows.
  for (void* h : l.windows.Handles(Kind::kWindow)) {
    Window* w = W(h);
    if (w && w->cls.get() == c) return 0;
  }
  l.classes.erase(std::remove_if(l.classes.begin(), l.classes.end(),
                                 [c](const std::shared_ptr<WindowClass>& p) { return p.get() == c; }),
                  l.classes.end());
  return 1;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA out) {
  QUIB_OWNER_OR(0);
  WindowClass* c = FindClass(className, instance);
  if (!c || !out) return 0;
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->clsExtra;
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  // The name pointers lead into the class record, so they hold only while the class stays
  // registered.
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  out->lpszClassName = c->name.c_str();
  return 1;
}

DWORD SetClassLongA(HWND hWnd, int index, LONG_PTR value) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w) return 0;
  // The record is shared, so a new style, cursor, icon or background is seen through existing
  // windows of the class as well.
  WindowClass* c = w->cls.get();
  LONG_PTR old = 0;
  switch (index) {
    case GCL_STYLE:
      old = c->style;
      c->style = static_cast<UINT>(value);
      break;
    case GCLP_HCURSOR:
      old = reinterpret_cast<LONG_PTR>(c->cursor);
      c->cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HBRBACKGROUND:
      old = reinterpret_cast<LONG_PTR>(c->background);
      c->background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCLP_HICON:
      old = reinterpret_cast<LONG_PTR>(c->icon);
      c->icon = reinterpret_cast<HICON>(value);
      break;
    case GCLP_HICONSM:
      old = reinterpret_cast<LONG_PTR>(c->iconSmall);
      c->iconSmall = reinterpret_cast<HICON>(value);
      break;
    // Reaches only windows created later, because CreateWindowExA copies the procedure into each
    // window.
    case GCLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(c->proc);
      c->proc = reinterpret_cast<WNDPROC>(value);
      break;
    default:
      if (index < 0 || static_cast<size_t>(index / 4) >= c->extra.size()) return 0;
      old = c->extra[static_cast<size_t>(index / 4)];
      c->extra[static_cast<size_t>(index / 4)] = value;
      break;
  }
  return static_cast<DWORD>(old);
}

// ---------------------------------------------------------------------------
// Creation and destruction.

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  QUIB_OWNER_OR(nullptr);
  // The choice between display and off screen has to be made before l.display is looked at below.
  EnsureMode();
  WindowClass* cls = FindClass(className, instance);
  if (!cls) return nullptr;
  Layer& l = L();
  // Top-level windows carry a null parent, so naming the desktop means the same as naming none.
  if (parent && parent == g_desktop) parent = nullptr;
  if ((style & WS_CHILD) && !W(parent)) return nullptr;
  if (parent && !W(parent)) return nullptr;
  auto w = std::make_unique<Window>();
  for (auto& c : l.classes) {
    if (c.get() == cls) w->cls = c;
  }
  // The window starts hidden even when WS_VISIBLE was asked for. ShowWindow at the end sets the
  // bit, so that the first showing sends its messages and activates like a later one.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->proc = cls->proc;
  w->instance = instance;
  if (windowName) w->text = windowName;
  // A default x also replaces y, and a default width also replaces height, whatever the caller
  // passed for them.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  // For a child the menu argument carries its id. For other windows the parent argument names an
  // owner, and a child given there stands for its top-level window.
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else if (parent) {
    w->owner = TopLevelOf(parent);
  }
  w->extra.assign(static_cast<size_t>((cls->wndExtra + 3) / 4), 0);
  // The table takes ownership in the next line and leaves w empty, so the plain pointer is kept
  // for the rest of the setup.
  Window* raw = w.get();
  HWND h = l.windows.Add(Kind::kWindow, std::move(w));
  if (!h) return nullptr;
  // The handle must be stored before Place, which links the window by its self field.
  raw->self = h;
  Place(raw, HWND_TOP);
  EnsureImage(raw);
  if (l.display) {
    raw->native = l.display->CreateWindow(h);
    RestackNative();
  }

  // The fields follow the Win32 structure, with height before width and y before x. The style is
  // the one asked for, so the procedure can see WS_VISIBLE here while the window itself does not
  // have it yet.
  CREATESTRUCTA cs{param,  instance,    menu,      parent,     height,    width,
                   y,      x,           static_cast<LONG>(style), windowName, className, exStyle};
  // The procedure can refuse the window with 0 from WM_NCCREATE or -1 from WM_CREATE; either way
  // it is destroyed and the caller gets null.
  if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return nullptr;
  }
  // The procedure may have destroyed the window itself and still have answered with success.
  if (!W(h)) return nullptr;
  if (SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  raw = W(h);
  if (!raw) return nullptr;
  raw->created = true;
  InvalidateWindow(raw, nullptr, true, true);
  RECT c = ClientRectInWindow(raw);
  // Size and position were set directly and not through SetWindowPos, so the procedure learns them
  // from these two messages. Both describe the client area, without the frame.
  SendMessageA(h, WM_SIZE, 0, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  if ((raw = W(h)) == nullptr) return nullptr;
  POINT origin{raw->rect.left + c.left, raw->rect.top + c.top};
  SendMessageA(h, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (!W(h)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return W(h) ? h : nullptr;
}

namespace {

// First pass of a destruction: it sends the messages while the windows still exist, and Forget
// removes them afterwards. WM_DESTROY goes to a parent before its children, WM_NCDESTROY after
// them. The destroying flag stops a second round when a procedure calls DestroyWindow from inside.
void DestroyTree(HWND h) {
  Layer& l = L();
  Window* w = W(h);
  if (!w || w->destroying) return;
  w->destroying = true;
  // Owned windows go first, whole.
  for (void* o : l.windows.Handles(Kind::kWindow)) {
    // Looked up again for each handle, since destroying one owned window can take others with it.
    Window* ow = W(o);
    if (ow && ow->owner == h && !ow->destroying) DestroyWindow(o);
  }
  if (l.capture == h) ReleaseCapture();
  if ((w = W(h)) == nullptr) return;
  if (w->style & WS_VISIBLE) {
    w->style &= ~WS_VISIBLE;
    if (w->native && l.display) l.display->Show(w->native, false);
  }
  SendMessageA(h, WM_DESTROY, 0, 0);
  if ((w = W(h)) == nullptr) return;
  // A copy, because the procedures called on the way may change the child list.
  std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyTree(c);
  SendMessageA(h, WM_NCDESTROY, 0, 0);
}

// Second pass: clears what the layer still holds about the window, so that no timer, posted
// message or input event reaches a dead handle. It sends no messages of its own. Children go
// first, as they need their parent's list to unlink from.
void Forget(HWND h) {
  Layer& l = L();
  Window* w = W(h);
  if (!w) return;
  // Each child takes itself out of w->children during the loop, so the walk needs a copy.
  std::vector<HWND> children = w->children;
  for (HWND c : children) Forget(c);
  if (l.focus == h) l.focus = nullptr;
  if (l.active == h) l.active = nullptr;
  if (l.foreground == h) l.foreground = nullptr;
  if (l.capture == h) l.capture = nullptr;
  if (l.lastClickWindow == h) l.lastClickWindow = nullptr;
  if (l.caret.window == h) l.caret = Caret{};
  l.timers.erase(std::remove_if(l.timers.begin(), l.timers.end(),
                                [h](const Timer& t) { return t.window == h; }),
                 l.timers.end());
  {
    // The posted queue is the one list here that needs a lock, and it is held only for this erase.
    std::lock_guard<std::mutex> lock(l.postMutex);
    l.posted.erase(std::remove_if(l.posted.begin(), l.posted.end(),
                                  [h](const MSG& m) { return m.hwnd == h; }),
                   l.posted.end());
  }
  l.input.erase(std::remove_if(l.input.begin(), l.input.end(),
                               [h](const InputEvent& e) { return e.msg.hwnd == h; }),
                l.input.end());
  DropDCsOf(h);
  DropSystemMenu(w);
  Unlink(w);
  if (w->native && l.display) l.display->DestroyWindow(w->native);
  w->native = nullptr;
  // Must come last: the steps above still use the window, and w is invalid after this.
  l.windows.Remove(Kind::kWindow, h);
}

}  // namespace

BOOL DestroyWindow(HWND hWnd) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w || hWnd == g_desktop) return 0;
  // A call from within the window's own destruction succeeds without starting it again.
  if (w->destroying) return 1;
  DestroyTree(hWnd);
  Forget(hWnd);
  RestackNative();
  return 1;
}

BOOL IsWindow(HWND hWnd) { return OnOwnerThread() && W(hWnd) ? 1 : 0; }

BOOL IsWindowVisible(HWND hWnd) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  // Its own WS_VISIBLE bit is not enough; a hidden parent makes the answer 0.
  return w && IsVisibleChain(w) ? 1 : 0;
}

BOOL IsWindowEnabled(HWND hWnd) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  return w && !(w->style & WS_DISABLED) ? 1 : 0;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w) return 0;
  const BOOL wasDisabled = (w->style & WS_DISABLED) ? 1 : 0;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    Layer& l = L();
    // A disabled window may not go on holding the mouse.
    if (l.capture == hWnd) ReleaseCapture();
  }
  // True only when the state really changed: enabling a disabled window compares 1 with 1,
  // disabling an enabled one 0 with 0. The return value is the earlier disabled state.
  if (wasDisabled == (enable ? 1 : 0)) SendMessageA(hWnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

// ---------------------------------------------------------------------------
// Placement.

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // MoveWindow, ShowWindow and BringWindowToTop all end here. The procedure may first adjust the
  // request, then the window's own state changes, then the display follows, then activation, and
  // WM_WINDOWPOSCHANGED reports the result last.
  QUIB_OWNER_OR(0);
  Layer& l = L();
  Window* w = W(hWnd);
  if (!w || hWnd == g_desktop) return 0;
  WINDOWPOS pos{hWnd, insertAfter, x, y, cx, cy, flags};
  // The current values replace the ignored arguments, so the procedure sees real coordinates and
  // the code below can use pos without asking the flags.
  if (flags & SWP_NOMOVE) {
    pos.x = w->rect.left;
    pos.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = w->rect.right - w->rect.left;
    pos.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if ((w = W(hWnd)) == nullptr) return 0;
  }
  // Read again because the procedure may have edited pos, flags included.
  flags = pos.flags;
  const RECT old = w->rect;
  // Negative sizes become 0, so a rect never ends before it starts.
  RECT rect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
  const bool moved = rect.left != old.left || rect.top != old.top;
  const bool sized = (rect.right - rect.left) != (old.right - old.left) ||
                     (rect.bottom - rect.top) != (old.bottom - old.top);
  w->rect = rect;
  // The flags in pos are corrected to what really happened, for WM_WINDOWPOSCHANGED: a move to the
  // same place reports SWP_NOMOVE. The local flags keep the request.
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  if (!(flags & SWP_NOZORDER)) {
    if (!w->parent) {
      // The level bit has to change before Place, which reads it to find the window's part of the
      // list. Children have no topmost level.
      if (pos.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (pos.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    }
    Place(w, pos.hwndInsertAfter);
  }
  bool shown = false;
  // Only a real change from hidden to visible counts as shown; repeating the request neither
  // repaints nor activates.
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    shown = true;
  }
  bool hidden = false;
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    w->style &= ~WS_VISIBLE;
    hidden = true;
    if (l.capture == hWnd) ReleaseCapture();
    if ((w = W(hWnd)) == nullptr) return 0;
  }
  if (sized) EnsureImage(w);
  // A changed frame moves the client area even at the same size, so it repaints too. SWP_NOREDRAW
  // holds back this repaint but not the one for a window just shown.
  if (sized || (flags & SWP_FRAMECHANGED)) {
    if (!(flags & SWP_NOREDRAW)) InvalidateWindow(w, nullptr, true, true);
  }
  if (shown) InvalidateWindow(w, nullptr, true, true);
  if (w->native && l.display) {
    RECT place = w->rect;
    // Moved before it is shown, so the native window appears at its new place.
    l.display->Move(w->native, place);
    if (shown) l.display->Show(w->native, true);
    if (hidden) l.display->Show(w->native, false);
  }
  if (!(flags & SWP_NOZORDER) || shown) RestackNative();
  // Only a top-level window that has just become visible is activated, and not if it is disabled
  // or asks for no activation.
  if (shown && !w->parent && !(flags & SWP_NOACTIVATE) && !(w->exStyle & WS_EX_NOACTIVATE) &&
      !(w->style & WS_DISABLED)) {
    HWND previous = l.active;
    if (previous != hWnd) {
      // Recorded before the messages, so a procedure that asks for the active window already gets
      // the new one. The old window is told first.
      l.active = hWnd;
      l.foreground = hWnd;
      if (W(previous)) SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
      SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    }
  }
  // A procedure destroyed the window during activation; the change itself was made, so the call
  // still succeeds.
  if (!W(hWnd)) return 1;
  SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (W(hWnd)) Present(hWnd);
  return 1;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
  // Never changes z-order or activation; a zero repaint only adds SWP_NOREDRAW.
  return SetWindowPos(hWnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hWnd, int cmdShow) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w) return 0;
  const BOOL wasVisible = (w->style & WS_VISIBLE) ? 1 : 0;
  // Minimizing is treated as hiding, and the remaining commands, maximizing included, as plain
  // showing.
  const bool show = cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE;
  // Nothing changes, so no message is sent. The answer is the earlier visibility, not success.
  if (show == (wasVisible != 0)) return wasVisible;
  SendMessageA(hWnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  if (!W(hWnd)) return wasVisible;
  // Size, position and z-order are masked out, which is why the zeros passed below have no effect.
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  if (!show) {
    flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE;
  } else {
    flags |= SWP_SHOWWINDOW;
    if (cmdShow == SW_SHOWNA || cmdShow == SW_SHOWNOACTIVATE || cmdShow == SW_SHOWMINNOACTIVE) {
      flags |= SWP_NOACTIVATE;
    }
  }
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, flags);
  return wasVisible;
}

BOOL ShowWindowAsync(HWND hWnd, int cmdShow) {
  // The layer has one thread of windows: asynchronous is immediate.
  if (!OnOwnerThread()) return 0;
  if (!W(hWnd)) return 0;
  // The earlier visibility is dropped: this call answers 1 for a live window.
  ShowWindow(hWnd, cmdShow);
  return 1;
}

BOOL BringWindowToTop(HWND hWnd) {
  // Raises without activating, since SetWindowPos activates only a window it has just shown.
  return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w || !rect) return 0;
  *rect = ScreenRect(w);
  return 1;
}

BOOL GetClientRect(HWND hWnd, LPRECT rect) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w || !rect) return 0;
  RECT c = ClientRectInWindow(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return 1;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return 0;
  int f = FrameWidth(style, exStyle);
  // Reverses ClientRectInWindow: a client area of 100 by 50 with WS_THICKFRAME needs a window of
  // 108 by 58. There is no bar for a menu, so that argument is ignored.
  InflateRect(rect, f, f);
  return 1;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT point) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w || !point) return 0;
  POINT o = ClientOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return 1;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT point) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w || !point) return 0;
  // Subtracts the same origin that ClientToScreen adds, so the two undo each other.
  POINT o = ClientOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
  return 1;
}

// ---------------------------------------------------------------------------
// Longs, words, text and properties.

LONG_PTR GetWindowLongA(HWND hWnd, int index) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
      return w->userData;
    case GWLP_ID:
      return w->id;
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // A child answers its parent, other windows their owner, or null without one.
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default:
      // A byte offset into the extra bytes names slot offset / 4, so each
      // slot holds a whole pointer and no two longs overlap.
      if (index < 0 || static_cast<size_t>(index / 4) >= w->extra.size()) return 0;
      // With 8 extra bytes there are 2 slots: offset 4 reads slot 1, and offset 8 is past the end
      // and gives 0.
      return w->extra[static_cast<size_t>(index / 4)];
  }
}

LONG_PTR SetWindowLongA(HWND hWnd, int index, LONG_PTR value) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w) return 0;
  // Read before the switch overwrites it. 0 can be a true old value as well as a failure.
  LONG_PTR old = GetWindowLongA(hWnd, index);
  switch (index) {
    case GWL_STYLE: {
      // Visibility changes only through ShowWindow and SetWindowPos.
      DWORD visible = w->style & WS_VISIBLE;
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | visible;
      break;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_WNDPROC:
      // Callers that put their own procedure in front keep the returned old one and pass messages
      // on to it through CallWindowProcA.
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    case GWLP_ID:
      w->id = value;
      break;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      // Only the owner can change this way; a window with a parent keeps it. A handle that is no
      // live window clears the owner.
      if (!w->parent) w->owner = W(reinterpret_cast<HWND>(value)) ? reinterpret_cast<HWND>(value) : nullptr;
      break;
    default:
      if (index < 0 || static_cast<size_t>(index / 4) >= w->extra.size()) return 0;
      w->extra[static_cast<size_t>(index / 4)] = value;
      break;
  }
  return old;
}

WORD GetWindowWord(HWND hWnd, int index) {
  // Negative indexes name the standard fields, which this call does not offer; it reads the low 16
  // bits of an extra slot.
  if (index < 0) return 0;
  return static_cast<WORD>(GetWindowLongA(hWnd, index) & 0xFFFF);
}

BOOL SetPropA(HWND hWnd, LPCSTR name, HANDLE data) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w || !name) return 0;
  // A name set twice keeps only the newer handle, and the replaced one is not freed here.
  w->props[PropKey(name)] = data;
  return 1;
}

HANDLE GetPropA(HWND hWnd, LPCSTR name) {
  QUIB_OWNER_OR(nullptr);
  Window* w = W(hWnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(PropKey(name));
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND hWnd, LPCSTR name) {
  QUIB_OWNER_OR(nullptr);
  Window* w = W(hWnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(PropKey(name));
  if (it == w->props.end()) return nullptr;
  // Returned to the caller, who can then release what the property stood for.
  HANDLE data = it->second;
  w->props.erase(it);
  return data;
}

// ---------------------------------------------------------------------------
// Relations.

HWND GetDesktopWindow() {
  QUIB_OWNER_OR(nullptr);
  EnsureMode();
  Layer& l = L();
  // Made on first use and kept out of the top-level list, so searches and hit tests do not meet
  // it. It has no class and no procedure.
  if (!W(g_desktop)) {
    auto w = std::make_unique<Window>();
    w->style = WS_VISIBLE | WS_POPUP;
    w->text = "";
    Window* raw = w.get();
    g_desktop = l.windows.Add(Kind::kWindow, std::move(w));
    raw->self = g_desktop;
  }
  Window* d = W(g_desktop);
  // Refreshed on each call, so the rect follows the layer's current screen size.
  d->rect = RECT{0, 0, l.screenWidth, l.screenHeight};
  return g_desktop;
}

HWND GetParent(HWND hWnd) {
  QUIB_OWNER_OR(nullptr);
  Window* w = W(hWnd);
  if (!w) return nullptr;
  // The style decides which relation counts: parent for a child, owner for a popup. A window with
  // neither style answers null even if it has an owner.
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetTopWindow(HWND hWnd) {
  QUIB_OWNER_OR(nullptr);
  Layer& l = L();
  if (!hWnd || hWnd == g_desktop) return l.topLevels.empty() ? nullptr : l.topLevels.front();
  Window* w = W(hWnd);
  if (!w || w->children.empty()) return nullptr;
  return w->children.front();
}

HWND GetWindow(HWND hWnd, UINT cmd) {
  QUIB_OWNER_OR(nullptr);
  Window* w = W(hWnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_ENABLEDPOPUP) {
    // Walks from the front, so the topmost fitting popup is found.
    for (HWND h : L().topLevels) {
      Window* o = W(h);
      if (o && o->owner == hWnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
    }
    return nullptr;
  }
  std::vector<HWND>* list = SiblingList(w);
  if (!list || list->empty()) return nullptr;
  auto it = std::find(list->begin(), list->end(), hWnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return list->front();
    case GW_HWNDLAST:
      return list->back();
    case GW_HWNDNEXT:
      // Next means further back in z-order, previous means nearer the front; both ends answer
      // null.
      return it == list->end() || it + 1 == list->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == list->end() || it == list->begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND GetLastActivePopup(HWND hWnd) {
  QUIB_OWNER_OR(nullptr);
  Layer& l = L();
  Window* a = W(l.active);
  // Only a popup owned directly by the window counts, and only while it is the active window.
  if (a && a->owner == hWnd) return l.active;
  return W(hWnd) ? hWnd : nullptr;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId) {
  QUIB_OWNER_OR(0);
  if (!W(hWnd)) return 0;
  if (processId) *processId = static_cast<DWORD>(getpid());
  // All windows belong to the layer's one thread, so each live handle gives the same number.
  return static_cast<DWORD>(L().ownerThread);
}

namespace {

// A null argument matches anything. Class names compare without case or by atom, window text
// exactly.
bool Matches(Window* w, LPCSTR className, LPCSTR windowName) {
  if (className) {
    if (!w->cls) return false;
    if (IS_INTRESOURCE(className)) {
      if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) return false;
    } else if (strcasecmp(w->cls->name.c_str(), className) != 0) {
      return false;
    }
  }
  return !windowName || w->text == windowName;
}

}  // namespace

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  QUIB_OWNER_OR(nullptr);
  Layer& l = L();
  std::vector<HWND> list;
  if (!parent || parent == g_desktop) {
    list = l.topLevels;
  } else {
    Window* p = W(parent);
    if (!p) return nullptr;
    list = p->children;
  }
  auto it = list.begin();
  if (childAfter) {
    // The search goes on behind childAfter, so passing each result back in walks through all
    // matches. A handle that is not in this list ends the search.
    it = std::find(list.begin(), list.end(), childAfter);
    if (it == list.end()) return nullptr;
    ++it;
  }
  for (; it != list.end(); ++it) {
    Window* w = W(*it);
    if (w && Matches(w, className, windowName)) return *it;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

namespace {

bool Contains(Window* w, POINT pt) {
  RECT r = ScreenRect(w);
  if (!PtInRect(&r, pt)) return false;
  // The window region is measured from the window's own top left corner, frame included, so the
  // screen point is shifted to it.
  if (w->hasWindowRgn) return cairo_region_contains_point(w->windowRgn.r, pt.x - r.left, pt.y - r.top);
  return true;
}

HWND ChildFromPoint(Window* w, POINT pt) {
  POINT o = ClientOrigin(w);
  RECT c = ClientRectInWindow(w);
  RECT s = ScreenRect(w);
  RECT client{s.left + c.left, s.top + c.top, s.left + c.right, s.top + c.bottom};
  // A point on the frame belongs to the window itself, because children live in the client area
  // only.
  if (!PtInRect(&client, pt)) return w->self;
  (void)o;
  for (HWND h : w->children) {
    Window* cw = W(h);
    // Hidden, disabled and transparent children are passed over, so the point falls to a sibling
    // behind them or to this window.
    if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
    if (cw->exStyle & WS_EX_TRANSPARENT) continue;
    // The first child hit is the frontmost one; the search goes down into it and does not come
    // back to its siblings.
    if (Contains(cw, pt)) return ChildFromPoint(cw, pt);
  }
  return w->self;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  QUIB_OWNER_OR(nullptr);
  for (HWND h : L().topLevels) {
    Window* w = W(h);
    if (!w || !(w->style & WS_VISIBLE) || (w->exStyle & WS_EX_TRANSPARENT)) continue;
    // A window whose region leaves the point out is skipped, and the search goes on to the windows
    // behind it. Disabled top-level windows are still found, unlike disabled children.
    if (Contains(w, point)) return ChildFromPoint(w, point);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Focus, activation and the foreground: the layer's bookkeeping only; no
// window of the layer takes the display's keyboard focus.

HWND SetFocus(HWND hWnd) {
  QUIB_OWNER_OR(nullptr);
  Layer& l = L();
  if (hWnd && !W(hWnd)) return nullptr;
  HWND previous = l.focus;
  if (previous == hWnd) return previous;
  // Stored before the messages, so a procedure that asks for the focus sees the new state. A null
  // handle just takes the focus away.
  l.focus = hWnd;
  if (W(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // Checked again because the WM_KILLFOCUS handler may have destroyed the new window.
  if (W(hWnd)) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() {
  QUIB_OWNER_OR(nullptr);
  return W(L().focus) ? L().focus : nullptr;
}

HWND GetActiveWindow() {
  QUIB_OWNER_OR(nullptr);
  return W(L().active) ? L().active : nullptr;
}

HWND GetForegroundWindow() {
  QUIB_OWNER_OR(nullptr);
  return W(L().foreground) ? L().foreground : nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
  QUIB_OWNER_OR(0);
  if (!W(hWnd)) return 0;
  // Records the top-level window only; the active window and the z-order stay as they are, and no
  // message is sent.
  L().foreground = TopLevelOf(hWnd);
  return 1;
}

// ---------------------------------------------------------------------------
// Regions of windows and layered windows.

int SetWindowRgn(HWND hWnd, HRGN region, BOOL redraw) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  if (!w) return 0;
  GdiObject* r = region ? O(region, Kind::kRegion) : nullptr;
  // A handle that is not a region fails before anything changes, so the old shape stays. A null
  // region is valid and removes the shape.
  if (region && !r) return 0;
  w->hasWindowRgn = r != nullptr;
  // Taken over before DeleteObject below ends the region object. After success the caller must not
  // use the handle again.
  w->windowRgn = r ? r->region : RegionPtr();
  // The system owns the region from now on.
  if (region) DeleteObject(region);
  if (w->native && L().display) L().display->Shape(w->native, w->hasWindowRgn ? w->windowRgn.r : nullptr);
  if (redraw) InvalidateWindow(w, nullptr, true, true);
  return 1;
}

namespace quibwin {
namespace testing {

bool WindowRegion(HWND window, std::vector<RECT>* rects) {
  Window* w = W(window);
  if (!w || !w->hasWindowRgn) return false;
  if (rects) {
    rects->clear();
    const int n = cairo_region_num_rectangles(w->windowRgn.r);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(w->windowRgn.r, i, &r);
      // Cairo gives position and size while RECT wants edges: x 5 with width 10 becomes left 5,
      // right 15.
      rects->push_back(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    }
  }
  return true;
}

}  // namespace testing
}  // namespace quibwin

BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags) {
  QUIB_OWNER_OR(0);
  Window* w = W(hWnd);
  // The window must have WS_EX_LAYERED before this call, or nothing is stored.
  if (!w || !(w->exStyle & WS_EX_LAYERED)) return 0;
  w->colorKey = key;
  w->alpha = alpha;
  w->layeredFlags = flags;
  if (w->native && L().display) {
    // The display takes opacity from 0 to 1, so alpha 51 becomes 0.2. Without LWA_ALPHA the window
    // is fully opaque, whatever alpha says.
    L().display->Opacity(w->native, (flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Window procedures.

LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Calls the given procedure and not the window's current one, which lets a replacement procedure
  // pass messages to the one it replaced without calling itself.
  if (!proc) return 0;
  return proc(hWnd, message, wParam, lParam);
}
