// Popup menus: menus as lists of items, and tracking them. A tracked menu
// is one window of the layer per open level (the top level and each open
// sub-menu, beside the item that opens it); a modal loop on the pump runs
// until an item is chosen or the menu is cancelled. While it runs, the
// first level's window holds the capture, and on the display the pointer
// and the keyboard are grabbed, so every pointer event and key reaches the
// menu wherever it happens.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/win_menu.h"

namespace quibwin {

namespace {

constexpr int kBorder = 3;         // the frame: one dark pixel, two of menu colour
constexpr int kCheckMark = 13;     // the side of the system check mark
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 20;      // check column and gap, for items the layer draws
constexpr int kKeyGap = 16;        // between a label and its key text
constexpr int kRightMargin = 16;   // room for a sub-menu's arrow
const char kMenuClass[] = "#32768";

Menu* M(HMENU h) { return L().menus.Get(Kind::kMenu, h); }

// Whether `sub` is `menu` or a sub-menu under it: a menu never holds
// itself.
bool Holds(HMENU menu, HMENU sub) {
  if (menu == sub) return true;
  Menu* m = M(menu);
  if (!m) return false;
  for (const MenuItem& item : m->items) {
    if ((item.flags & MF_POPUP) && Holds(item.sub, sub)) return true;
  }
  return false;
}

void Destroy(HMENU h) {
  std::unique_ptr<Menu> m = L().menus.Remove(Kind::kMenu, h);
  if (!m) return;
  for (const MenuItem& item : m->items) {
    if (item.flags & MF_POPUP) Destroy(item.sub);
  }
}

// The item an identifier or a position names, or -1.
int Find(const Menu& m, UINT which, UINT flags) {
  if (flags & MF_BYPOSITION) return which < m.items.size() ? static_cast<int>(which) : -1;
  for (size_t i = 0; i < m.items.size(); ++i) {
    if (!(m.items[i].flags & MF_POPUP) && m.items[i].id == which) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Tracking.

struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  std::vector<RECT> rects;  // the items in the window's client coordinates
  int selected = -1;
};

struct Tracker {
  HWND owner = nullptr;
  UINT flags = 0;
  std::vector<Level> levels;
  bool done = false;
  UINT_PTR chosen = 0;
  bool pressedInside = false;
};

Tracker* Current() { return static_cast<Tracker*>(L().menuTracking); }

bool Separator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool Selectable(const MenuItem& item) { return !Separator(item); }
bool Enabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }

std::string Label(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string KeyText(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The character an item's "&" marks, lower case, or 0.
int Mnemonic(const std::string& text) {
  const std::string label = Label(text);
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(label[i + 1]);
    return c < 0x80 ? tolower(c) : c;
  }
  return 0;
}

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Sizes the items of a level: owner-drawn ones by the owner, the others by
// their texts. Items stand in columns; a menu-bar break starts a new one.
SIZE Layout(const Tracker& t, Level* level) {
  Menu* m = M(level->menu);
  level->rects.assign(m ? m->items.size() : 0, RECT{});
  if (!m) return SIZE{2 * kBorder, 2 * kBorder};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int textHeight = tm.tmHeight + tm.tmExternalLeading;
  std::vector<SIZE> sizes(m->items.size());
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& item = m->items[i];
    SIZE s{0, 0};
    if (item.flags & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, static_cast<UINT>(item.id), 0, 0, item.data};
      SendMessageA(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      s = SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
    } else if (Separator(item)) {
      s = SIZE{0, kSeparatorHeight};
    } else {
      RECT r{0, 0, 0, 0};
      const std::string label = Label(item.text);
      DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
      LONG width = kTextLeft + (r.right - r.left) + kRightMargin;
      const std::string key = KeyText(item.text);
      if (!key.empty()) {
        SIZE k{};
        GetTextExtentPoint32A(dc, key.c_str(), static_cast<int>(key.size()), &k);
        width += kKeyGap + k.cx;
      }
      s = SIZE{width, std::max(textHeight + 4, kCheckMark + 4)};
    }
    sizes[i] = s;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);

  // Columns: every item of a column as wide as its widest.
  LONG x = kBorder, y = kBorder, bottom = kBorder, columnStart = 0, columnWidth = 0;
  auto closeColumn = [&](size_t end) {
    for (size_t k = columnStart; k < end; ++k) level->rects[k].right = level->rects[k].left + columnWidth;
    x += columnWidth;
  };
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (i > 0 && (m->items[i].flags & MF_MENUBARBREAK)) {
      closeColumn(i);
      columnStart = static_cast<LONG>(i);
      columnWidth = 0;
      y = kBorder;
    }
    level->rects[i] = RECT{x, y, x, y + sizes[i].cy};
    columnWidth = std::max(columnWidth, sizes[i].cx);
    y += sizes[i].cy;
    bottom = std::max(bottom, y);
  }
  closeColumn(m->items.size());
  return SIZE{x + kBorder, bottom + kBorder};
}

RECT WorkAreaAt(POINT pt) {
  HMONITOR monitor = MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcWork;
  return RECT{0, 0, L().screenWidth, L().screenHeight};
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The place of the first level: the alignment flags, the rectangle to keep
// clear, then inside the work area (flipped to the other side of the point
// where it would leave it).
RECT PlaceTop(SIZE size, UINT flags, int x, int y, const RECT* exclude) {
  LONG left = x, top = y;
  if (flags & TPM_RIGHTALIGN) {
    left = x - size.cx;
  } else if (flags & TPM_CENTERALIGN) {
    left = x - size.cx / 2;
  }
  if (flags & TPM_BOTTOMALIGN) {
    top = y - size.cy;
  } else if (flags & TPM_VCENTERALIGN) {
    top = y - size.cy / 2;
  }
  const RECT work = WorkAreaAt(POINT{x, y});
  if (left + size.cx > work.right) left = left - size.cx >= work.left ? std::min<LONG>(left, x) - size.cx : work.right - size.cx;
  if (top + size.cy > work.bottom) top = top - size.cy >= work.top ? std::min<LONG>(top, y) - size.cy : work.bottom - size.cy;
  left = std::max(left, work.left);
  top = std::max(top, work.top);
  RECT r{left, top, left + size.cx, top + size.cy};
  if (exclude && Overlap(r, *exclude)) {
    if (flags & TPM_VERTICAL) {
      const LONG below = exclude->bottom, above = exclude->top - size.cy;
      top = below + size.cy <= work.bottom || above < work.top ? below : above;
    } else {
      const LONG right = exclude->right, leftSide = exclude->left - size.cx;
      left = right + size.cx <= work.right || leftSide < work.left ? right : leftSide;
    }
    r = RECT{left, top, left + size.cx, top + size.cy};
  }
  return r;
}

LRESULT MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

bool EnsureClass() {
  WNDCLASSA known{};
  if (GetClassInfoA(nullptr, kMenuClass, &known)) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MenuWndProc;
  wc.lpszClassName = kMenuClass;
  return RegisterClassExA(&wc) != 0;
}

// Opens a level at a screen rectangle: its window, shown without taking
// the focus, above every other window.
bool OpenLevel(Tracker* t, HMENU menu, const RECT& at, const Level& sized) {
  Level level = sized;
  level.menu = menu;
  level.wnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP, at.left, at.top,
                              at.right - at.left, at.bottom - at.top, t->owner, nullptr, nullptr, nullptr);
  if (!level.wnd) return false;
  t->levels.push_back(level);
  ShowWindow(level.wnd, SW_SHOWNOACTIVATE);
  return true;
}

void CloseLevelsAfter(Tracker* t, size_t keep) {
  while (t->levels.size() > keep) {
    HWND wnd = t->levels.back().wnd;
    t->levels.pop_back();
    DestroyWindow(wnd);
  }
}

void Redraw(const Level& level) {
  InvalidateRect(level.wnd, nullptr, 0);
  UpdateWindow(level.wnd);
}

void Select(Tracker* t, size_t depth, int index) {
  Level& level = t->levels[depth];
  if (level.selected == index) return;
  level.selected = index;
  Redraw(level);
}

// Opens the sub-menu of the selected item of a level beside it; the deeper
// levels close first.
void OpenSub(Tracker* t, size_t depth, bool selectFirst) {
  CloseLevelsAfter(t, depth + 1);
  Level& parent = t->levels[depth];
  Menu* m = M(parent.menu);
  if (!m || parent.selected < 0) return;
  const MenuItem& item = m->items[parent.selected];
  if (!(item.flags & MF_POPUP) || !Enabled(item) || !M(item.sub)) return;
  Level sized;
  sized.menu = item.sub;
  const SIZE size = Layout(*t, &sized);
  RECT frame{};
  GetWindowRect(parent.wnd, &frame);
  const RECT& r = parent.rects[parent.selected];
  const RECT work = WorkAreaAt(POINT{frame.right, frame.top + r.top});
  LONG left = frame.left + r.right + kBorder - 2;
  if (left + size.cx > work.right) left = frame.left - size.cx + 2;
  LONG top = frame.top + r.top - kBorder;
  if (top + size.cy > work.bottom) top = work.bottom - size.cy;
  left = std::max(left, work.left);
  top = std::max(top, work.top);
  if (selectFirst) {
    Menu* sub = M(item.sub);
    for (size_t i = 0; sub && i < sub->items.size(); ++i) {
      if (Selectable(sub->items[i])) {
        sized.selected = static_cast<int>(i);
        break;
      }
    }
  }
  OpenLevel(t, item.sub, RECT{left, top, left + size.cx, top + size.cy}, sized);
}

void Finish(Tracker* t, UINT_PTR chosen) {
  t->chosen = chosen;
  t->done = true;
}

// Carries out the item at a place of a level: a sub-menu opens, an enabled
// item is chosen, anything else does nothing.
void Execute(Tracker* t, size_t depth, int index) {
  Menu* m = M(t->levels[depth].menu);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  // A copy: the owner may change the menu while the item is drawn.
  const MenuItem item = m->items[index];
  if (!Selectable(item)) return;
  Select(t, depth, index);
  if (item.flags & MF_POPUP) {
    OpenSub(t, depth, true);
    return;
  }
  if (Enabled(item)) Finish(t, item.id);
}

// The deepest level and item under a screen point; false when the point is
// outside every level.
bool HitTest(const Tracker& t, POINT pt, size_t* depth, int* index) {
  for (size_t d = t.levels.size(); d-- > 0;) {
    RECT frame{};
    GetWindowRect(t.levels[d].wnd, &frame);
    if (pt.x < frame.left || pt.x >= frame.right || pt.y < frame.top || pt.y >= frame.bottom) continue;
    *depth = d;
    *index = -1;
    const POINT local{pt.x - frame.left, pt.y - frame.top};
    for (size_t i = 0; i < t.levels[d].rects.size(); ++i) {
      const RECT& r = t.levels[d].rects[i];
      if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom) {
        *index = static_cast<int>(i);
      }
    }
    return true;
  }
  return false;
}

void OnPointer(Tracker* t, UINT message, POINT pt) {
  size_t depth = 0;
  int index = -1;
  const bool inside = HitTest(*t, pt, &depth, &index);
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK;
  const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
  const bool rightButton = message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
  if (rightButton && !(t->flags & TPM_RIGHTBUTTON) && inside) return;
  if (!inside) {
    if (press) Finish(t, 0);
    return;
  }
  Menu* m = M(t->levels[depth].menu);
  const bool onItem = m && index >= 0 && Selectable(m->items[index]);
  if (message == WM_MOUSEMOVE || press) {
    if (press) t->pressedInside = true;
    if (!onItem) return;
    Select(t, depth, index);
    if (m->items[index].flags & MF_POPUP) {
      if (t->levels.size() <= depth + 1 || t->levels[depth + 1].menu != m->items[index].sub) OpenSub(t, depth, false);
    } else {
      CloseLevelsAfter(t, depth + 1);
    }
    return;
  }
  if (release && onItem && !(m->items[index].flags & MF_POPUP)) Execute(t, depth, index);
}

// The next selectable item from `from` in a direction, wrapping; -1 when
// the level has none.
int Step(const Menu& m, int from, int direction) {
  const int n = static_cast<int>(m.items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((from < 0 ? (direction > 0 ? -1 : 0) : from) + direction * k) % n;
    if (i < 0) i += n;
    if (Selectable(m.items[i])) return i;
  }
  return -1;
}

void OnKey(Tracker* t, UINT vk) {
  const size_t depth = t->levels.size() - 1;
  Level& level = t->levels[depth];
  Menu* m = M(level.menu);
  if (!m) return;
  switch (vk) {
    case VK_UP:
    case VK_DOWN: {
      const int next = Step(*m, level.selected, vk == VK_DOWN ? 1 : -1);
      if (next >= 0) Select(t, depth, next);
      break;
    }
    case VK_RIGHT:
      if (level.selected >= 0 && (m->items[level.selected].flags & MF_POPUP)) OpenSub(t, depth, true);
      break;
    case VK_LEFT:
      if (depth > 0) CloseLevelsAfter(t, depth);
      break;
    case VK_ESCAPE:
      if (depth > 0) {
        CloseLevelsAfter(t, depth);
      } else {
        Finish(t, 0);
      }
      break;
    case VK_RETURN:
      if (level.selected >= 0) Execute(t, depth, level.selected);
      break;
    default:
      break;
  }
}

// A typed character: the first item of the deepest level that the layer
// draws and whose mnemonic it is; else the owner answers WM_MENUCHAR.
void OnChar(Tracker* t, UINT ch) {
  const size_t depth = t->levels.size() - 1;
  const HMENU menu = t->levels[depth].menu;
  Menu* m = M(menu);
  if (!m) return;
  const int typed = ch < 0x80 ? tolower(static_cast<int>(ch)) : static_cast<int>(ch);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& item = m->items[i];
    if (!(item.flags & MF_OWNERDRAW) && Selectable(item) && Mnemonic(item.text) == typed) {
      Execute(t, depth, static_cast<int>(i));
      return;
    }
  }
  const LRESULT answer = SendMessageA(t->owner, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(ch), MF_POPUP),
                                      reinterpret_cast<LPARAM>(menu));
  if (Current() != t || t->done || t->levels.size() != depth + 1) return;
  const UINT action = HIWORD(static_cast<DWORD>(answer));
  const int position = LOWORD(static_cast<DWORD>(answer));
  if (action == MNC_CLOSE) {
    Finish(t, 0);
  } else if (action == MNC_EXECUTE) {
    Execute(t, depth, position);
  } else if (action == MNC_SELECT && position < static_cast<int>(m->items.size()) &&
             Selectable(m->items[position])) {
    Select(t, depth, position);
  }
}

// Draws an item that is not owner-drawn.
void PaintItem(HDC dc, const MenuItem& item, const RECT& r, bool selected) {
  if (Separator(item)) {
    const int y = (r.top + r.bottom) / 2 - 1;
    RECT line{r.left + 1, y, r.right - 1, y + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    line = RECT{r.left + 1, y + 1, r.right - 1, y + 2};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    return;
  }
  const bool enabled = Enabled(item);
  const int textIndex = !enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  const COLORREF text = GetSysColor(textIndex);
  const HBITMAP mark = (item.flags & MF_CHECKED) ? item.checked : item.unchecked;
  const int markTop = r.top + (r.bottom - r.top - kCheckMark) / 2;
  if (mark) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, mark);
    BitBlt(dc, r.left + 3, markTop, kCheckMark, kCheckMark, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else if (item.flags & MF_CHECKED) {
    HBRUSH brush = CreateSolidBrush(text);
    if (item.flags & MFT_RADIOCHECK) {
      // A bullet: a disc of six rows.
      static const int kHalf[6] = {1, 2, 3, 3, 2, 1};
      for (int k = 0; k < 6; ++k) {
        RECT row{r.left + 10 - kHalf[k], markTop + 4 + k, r.left + 10 + kHalf[k], markTop + 5 + k};
        FillRect(dc, &row, brush);
      }
    } else {
      // A tick of three rows, down to the right and up.
      for (int k = 0; k < 7; ++k) {
        const int x = r.left + 5 + k;
        const int y = markTop + (k < 3 ? 5 + k : 9 - (k - 2));
        RECT stroke{x, y, x + 1, y + 3};
        FillRect(dc, &stroke, brush);
      }
    }
    DeleteObject(brush);
  }
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  RECT labelBox{r.left + kTextLeft, r.top, r.right - kRightMargin, r.bottom};
  const std::string label = Label(item.text);
  DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &labelBox, DT_SINGLELINE | DT_VCENTER);
  const std::string key = KeyText(item.text);
  if (!key.empty()) {
    DrawTextA(dc, key.c_str(), static_cast<int>(key.size()), &labelBox, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  if (item.flags & MF_POPUP) {
    // The sub-menu's arrow: a small triangle pointing right.
    HBRUSH brush = CreateSolidBrush(text);
    const int cy = (r.top + r.bottom) / 2;
    for (int k = 0; k < 4; ++k) {
      RECT column{r.right - 10 + k, cy - 3 + k, r.right - 9 + k, cy + 4 - k};
      FillRect(dc, &column, brush);
    }
    DeleteObject(brush);
  }
  SelectObject(dc, oldFont);
}

void Paint(Tracker* t, const Level& level) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(level.wnd, &ps);
  RECT client{};
  GetClientRect(level.wnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  HBRUSH frame = GetSysColorBrush(COLOR_BTNSHADOW);
  FrameRect(dc, &client, frame);
  Menu* m = M(level.menu);
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    const MenuItem item = m->items[i];
    const RECT r = level.rects[i];
    const bool selected = level.selected == static_cast<int>(i) && Selectable(item);
    if (item.flags & MF_OWNERDRAW) {
      UINT state = 0;
      if (selected) state |= ODS_SELECTED;
      if (item.flags & MF_GRAYED) state |= ODS_GRAYED;
      if (item.flags & MF_DISABLED) state |= ODS_DISABLED;
      if (item.flags & MF_CHECKED) state |= ODS_CHECKED;
      DRAWITEMSTRUCT dis{ODT_MENU, 0, static_cast<UINT>(item.id), ODA_DRAWENTIRE, state,
                         reinterpret_cast<HWND>(level.menu), dc, r, item.data};
      const int saved = SaveDC(dc);
      HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      SelectClipRgn(dc, clip);
      DeleteObject(clip);
      SendMessageA(t->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
      if (!M(level.menu)) break;
    } else {
      if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      PaintItem(dc, item, r, selected);
    }
  }
  EndPaint(level.wnd, &ps);
}

LRESULT MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Tracker* t = Current();
  size_t depth = 0;
  bool ours = false;
  for (size_t d = 0; t && d < t->levels.size(); ++d) {
    if (t->levels[d].wnd == hWnd) {
      depth = d;
      ours = true;
    }
  }
  if (!ours) return DefWindowProcA(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(t, t->levels[depth]);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(hWnd, &pt);
      OnPointer(t, message, pt);
      return 0;
    }
    case WM_KEYDOWN:
      OnKey(t, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(t, static_cast<UINT>(wParam));
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the pointer: the menu gives up.
      if (lParam != reinterpret_cast<LPARAM>(hWnd) && !t->done) Finish(t, 0);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// Whether anything waits for the loop: posted messages, input, a window to
// paint or a due timer.
bool Queued() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

BOOL Track(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude) {
  Layer& l = L();
  if (!M(menu) || !W(owner) || l.menuTracking || !EnsureClass()) return 0;
  Tracker t;
  t.owner = owner;
  t.flags = flags;
  l.menuTracking = &t;
  Level sized;
  sized.menu = menu;
  const SIZE size = Layout(t, &sized);
  if (!M(menu) || !W(owner) || !OpenLevel(&t, menu, PlaceTop(size, flags, x, y, exclude), sized)) {
    CloseLevelsAfter(&t, 0);
    l.menuTracking = nullptr;
    return 0;
  }
  SetCapture(t.levels[0].wnd);
  if (l.display) l.display->GrabKeyboard(W(t.levels[0].wnd)->native);
  UpdateWindow(t.levels[0].wnd);
  bool idleSent = false;
  while (!t.done) {
    if (!W(owner) || !M(menu) || !W(t.levels[0].wnd) || l.displayLost) {
      Finish(&t, 0);
      break;
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The loop of the thread gets its quit message after the menu.
        PostQuitMessage(static_cast<int>(msg.wParam));
        Finish(&t, 0);
        break;
      }
      DispatchMessageA(&msg);
      idleSent = false;
      continue;
    }
    if (!idleSent && !(flags & TPM_NONOTIFY)) {
      idleSent = true;
      SendMessageA(owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(t.levels[0].wnd));
      continue;
    }
    if (l.waitKeys && !Queued()) {
      // A caller that types from a script gives the menu the script's next
      // key, as a keyboard would; at the end of the script the menu closes.
      if (!l.waitPicture.empty()) WritePictureWhole(l.waitPicture);
      unsigned vk = 0, ch = 0;
      const int next = l.waitKeys(l.waitKeysData, &vk, &ch);
      if (next > 0 && (vk != 0 || ch != 0)) {
        KeyEvent(vk, ch);
        continue;
      }
      if (next < 0) {  // the windows have work first
        idleSent = false;
        if (Queued()) continue;
      } else {
        Finish(&t, 0);
        break;
      }
    }
    if (!l.display && !Queued()) {
      // Off screen nothing but the owner can bring input, and it brought
      // none: the menu can never be chosen from.
      Finish(&t, 0);
      break;
    }
    WaitMessage();
  }
  if (W(t.levels[0].wnd) && GetCapture() == t.levels[0].wnd) ReleaseCapture();
  if (l.display) l.display->Ungrab();
  l.menuTracking = nullptr;
  CloseLevelsAfter(&t, 0);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
  if (t.chosen && W(owner)) PostMessage(owner, WM_COMMAND, t.chosen, 0);
  return 1;
}

}  // namespace

void KeyEvent(UINT virtualKey, UINT character) {
  Tracker* t = Current();
  if (!t || t->levels.empty()) return;
  HWND target = t->levels[0].wnd;
  MSG msg{target, 0, 0, 0, static_cast<DWORD>(Now()), L().cursorPos};
  if (virtualKey) {
    msg.message = WM_KEYDOWN;
    msg.wParam = virtualKey;
    msg.lParam = 1;
    PostInput(msg, Routing::kDirect);
  }
  if (character) {
    msg.message = WM_CHAR;
    msg.wParam = character;
    msg.lParam = 1;
    PostInput(msg, Routing::kDirect);
  }
}

void DropSystemMenu(Window* w) {
  if (w->systemMenu) Destroy(w->systemMenu);
  w->systemMenu = nullptr;
}

namespace testing {

void Key(UINT virtualKey, UINT character) {
  if (!OnOwnerThread()) return;
  KeyEvent(virtualKey, character);
}

std::vector<MenuItemView> MenuItems(HMENU menu) {
  std::vector<MenuItemView> out;
  Menu* m = OnOwnerThread() ? M(menu) : nullptr;
  if (!m) return out;
  for (const MenuItem& item : m->items) {
    out.push_back(MenuItemView{item.flags, item.id, item.text, item.data, item.unchecked, item.checked, item.sub});
  }
  return out;
}

bool MenuExists(HMENU menu) { return OnOwnerThread() && M(menu) != nullptr; }

}  // namespace testing

}  // namespace quibwin

using namespace quibwin;

HMENU CreatePopupMenu() {
  if (!OnOwnerThread()) return nullptr;
  return L().menus.Add(Kind::kMenu, std::make_unique<Menu>());
}

BOOL DestroyMenu(HMENU menu) {
  if (!OnOwnerThread() || !M(menu)) return 0;
  // A menu being tracked stays until its loop ends.
  Tracker* t = Current();
  for (size_t d = 0; t && d < t->levels.size(); ++d) {
    if (Holds(menu, t->levels[d].menu) || Holds(t->levels[d].menu, menu)) return 0;
  }
  for (HWND h : L().windows.Handles(Kind::kWindow)) {
    Window* w = W(h);
    if (w && w->systemMenu == menu) w->systemMenu = nullptr;
  }
  Destroy(menu);
  return 1;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item) {
  if (!OnOwnerThread()) return 0;
  Menu* m = M(menu);
  if (!m) return 0;
  MenuItem entry;
  entry.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_OWNERDRAW |
                         MF_SEPARATOR);
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(id);
    // A sub-menu must be a menu, and not one that holds this menu.
    if (!M(sub) || Holds(sub, menu)) return 0;
    entry.sub = sub;
  }
  entry.id = id;
  // An owner-drawn item's last argument is the owner's data, not a text.
  if (flags & MF_OWNERDRAW) {
    entry.data = reinterpret_cast<ULONG_PTR>(item);
  } else if (item) {
    entry.text = item;
  }
  m->items.push_back(std::move(entry));
  return 1;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  if (!OnOwnerThread()) return 0;
  Menu* m = M(menu);
  if (!m) return 0;
  int index = -1;
  if (flags & MF_BYPOSITION) {
    index = position < m->items.size() ? static_cast<int>(position) : -1;
  } else {
    for (size_t i = 0; i < m->items.size() && index < 0; ++i) {
      const MenuItem& item = m->items[i];
      if ((item.flags & MF_POPUP) ? reinterpret_cast<UINT_PTR>(item.sub) == position : item.id == position) {
        index = static_cast<int>(i);
      }
    }
  }
  if (index < 0) return 0;
  // The sub-menu of a removed item is only detached: its handle stays valid.
  m->items.erase(m->items.begin() + index);
  return 1;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  if (!OnOwnerThread()) return 0;
  Menu* m = M(menu);
  if (!m) return 0;
  int from, to, target;
  if (flags & MF_BYPOSITION) {
    if (first > last || last >= m->items.size() || check < first || check > last) return 0;
    from = static_cast<int>(first);
    to = static_cast<int>(last);
    target = static_cast<int>(check);
  } else {
    from = Find(*m, first, 0);
    to = Find(*m, last, 0);
    target = Find(*m, check, 0);
    if (from < 0 || to < 0 || target < 0 || from > to || target < from || target > to) return 0;
  }
  for (int i = from; i <= to; ++i) {
    MenuItem& item = m->items[i];
    if (item.flags & (MF_POPUP | MF_SEPARATOR)) continue;
    item.flags &= ~MF_CHECKED;
    if (i == target) item.flags |= MF_CHECKED | MFT_RADIOCHECK;
  }
  return 1;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  if (!OnOwnerThread()) return 0;
  Menu* m = M(menu);
  if (!m) return 0;
  const int index = Find(*m, position, flags);
  if (index < 0) return 0;
  m->items[index].unchecked = unchecked;
  m->items[index].checked = checked;
  return 1;
}

LONG GetMenuCheckMarkDimensions() { return MAKELONG(kCheckMark, kCheckMark); }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hWnd, const RECT*) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  return Track(menu, flags, x, y, hWnd, nullptr);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hWnd, LPTPMPARAMS params) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  const RECT* exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
  return Track(menu, flags, x, y, hWnd, exclude);
}

HMENU GetSystemMenu(HWND hWnd, BOOL revert) {
  if (!OnOwnerThread()) return nullptr;
  Window* w = W(hWnd);
  if (!w) return nullptr;
  if (revert) {
    DropSystemMenu(w);
    return nullptr;
  }
  if (!(w->style & WS_SYSMENU)) return nullptr;
  if (!M(w->systemMenu)) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    if ((w = W(hWnd)) == nullptr) return nullptr;
    w->systemMenu = menu;
  }
  return w->systemMenu;
}
