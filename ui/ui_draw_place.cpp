// Placement of windows on the screen and the small services of the
// drawing helpers.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/custom_data.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "platform/winreg.h"
#include "ui/ui_draw.h"
#include "ui/ui_placement.h"

namespace {

// A window of the size moved inside the area (its top-left corner winning
// when it is larger), then onto one monitor.
void KeepInArea(POINT* position, SIZE size, const RECT& area) {
  // The axes are handled separately, and a window that fits moves just as far as needed: in an
  // area from 0 to 1000, one 100 wide at 950 goes to 900, and one at 300 stays.
  LONG x = position->x, y = position->y;
  if (y < area.top) {
    y = area.top;
  } else if (y + size.cy > area.bottom) {
    y = area.bottom - size.cy;
  }
  if (x < area.left) {
    x = area.left;
  } else if (x + size.cx > area.right) {
    x = area.right - size.cx;
  }
  RECT r{x, y, x + size.cx, y + size.cy};
  // The clip works on a rectangle, so one is built from the position and size, and its top-left
  // corner alone is read back.
  ClipRectToMonitor(&r);
  *position = POINT{r.left, r.top};
}

}  // namespace

void AdjustWindowPos(POINT* position, SIZE size) {
  if (!position) return;
  RECT v;
  GetWorkArea(&v);
  KeepInArea(position, size, v);
}

// The area is looked up from `reference`, so the window is kept in the work area of that point
// wherever `position` lies.
void AdjustWindowPosAt(POINT* position, SIZE size, POINT reference) {
  if (!position) return;
  RECT work{};
  GetWorkAreaFromPoint(&work, reference);
  KeepInArea(position, size, work);
}

// A window may hang out on the left by up to cx - right part and on the
// right by up to cx - left part; its top rows and that part stay visible.
void AdjustWindowPos2(POINT* position, SIZE size, int visibleHeight, int leftWidth, int rightWidth) {
  if (!position) return;
  RECT v;
  GetWorkArea(&v);
  LONG x = position->x, y = position->y;
  const LONG cx = size.cx;
  if (y < v.top) {
    y = v.top;
  } else if (y + visibleHeight > v.bottom) {
    y = v.bottom - visibleHeight;
  }
  // The last `rightWidth` columns must stay inside on the left. With the area starting at 0, cx
  // 300 and rightWidth 50, an x of -280 becomes -250, which leaves 50 columns showing.
  if (x + cx - rightWidth < v.left) {
    x = v.left + rightWidth - cx;
  } else if (x + leftWidth > v.right) {
    x = v.right - leftWidth;
  }
  if (x < v.left) {
    // `d` is the width hidden on the left. Just the visible strip is fitted to a monitor, and
    // taking `d` off afterwards restores the overhang; clipping the whole window would pull it
    // back in. A window that hangs out on both sides is handled here, not below.
    const LONG d = v.left - x;
    RECT r{v.left, y, v.left + rightWidth, y + visibleHeight};
    ClipRectToMonitor(&r);
    *position = POINT{r.left - d, r.top};
    return;
  }
  if (x + cx > v.right) {
    // The same for the right side, reckoned from the right edge: with v.right 1000, cx 300 and x
    // 900, `d` is 200, and an unmoved strip gives 1000 + 200 - 300 = 900 again.
    const LONG d = x + cx - v.right;
    RECT r{v.right - leftWidth, y, v.right, y + visibleHeight};
    ClipRectToMonitor(&r);
    *position = POINT{r.right + d - cx, r.top};
    return;
  }
  // Both corners of the visible part already on a monitor: the place stays.
  RECT topLeft{x, y, x + 1, y + 1};
  // One-pixel probes at opposite corners of the visible part; a probe that the clip moves was not
  // on a monitor.
  RECT bottomRight{x + leftWidth - 1, y + visibleHeight - 1, x + leftWidth, y + visibleHeight};
  const RECT topLeftBefore = topLeft, bottomRightBefore = bottomRight;
  ClipRectToMonitor(&topLeft);
  ClipRectToMonitor(&bottomRight);
  if (EqualRect(&topLeft, &topLeftBefore) && EqualRect(&bottomRight, &bottomRightBefore)) {
    *position = POINT{x, y};
    return;
  }
  // At least one corner was off every monitor, so the visible part is moved as a block and the
  // window follows its top-left corner.
  RECT r{x, y, x + leftWidth, y + visibleHeight};
  ClipRectToMonitor(&r);
  *position = POINT{r.left, r.top};
}

void moveWindowCenter(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  RECT area;
  // The window's present centre chooses the monitor, so centring does not carry it to another one.
  GetWorkAreaFromPoint(&area, POINT{r.left + w / 2, r.top + h / 2});
  // The left edge on a multiple of 8, rounded half up.
  const int x = ((area.right - area.left - w) / 2 + area.left + 4) & ~7;
  // Only x is rounded; the height is centred exactly. For an area from 0 to 1920 and a width of
  // 805, x is 557 before rounding and 560 after.
  const int y = (area.bottom - area.top - h) / 2 + area.top;
  // The size is passed back unchanged, and the final 0 asks for no repaint.
  MoveWindow(window, x, y, w, h, 0);
}

int IsDblclkFromTimePt(DWORD time, DWORD previousTime, POINT point, POINT previousPoint) {
  // A second click exactly at the end of the interval no longer counts.
  if (time >= previousTime + GetDoubleClickTime()) return 0;
  const int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  const int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  RECT around{std::max(0, static_cast<int>(previousPoint.x) - halfWidth),
              std::max(0, static_cast<int>(previousPoint.y) - halfHeight), previousPoint.x + halfWidth,
              previousPoint.y + halfHeight};
  // PtInRect leaves out the right and bottom edges: with a system width of 4 and a previous x of
  // 100, the accepted columns are 98 to 101.
  return PtInRect(&around, point) ? 1 : 0;
}

// Walks the top-level windows from the top of the Z order and returns the first that is visible,
// has a title and has no owner, or null when there is none. Focus is not consulted.
HWND GetActiveWindowUILIB() {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    char title[128] = {};
    DWORD_PTR answer = 0;
    // The title is asked for with a time limit, so a hung window costs at most about half a second
    // and is then passed over instead of blocking the caller.
    if (!SendMessageTimeoutA(w, WM_GETTEXT, 127, reinterpret_cast<LPARAM>(title), SMTO_ABORTIFHUNG, 500, &answer)) {
      continue;
    }
    // The answer to WM_GETTEXT is the number of characters copied, so 0 means an empty title.
    if (answer != 0 && !GetWindow(w, GW_OWNER)) return w;
  }
  return nullptr;
}

int FindTrayIconPos(POINT* point) {
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  // The search is skipped without a tray, because a null parent would make FindWindowExA search
  // the desktop's children instead.
  HWND notify = tray ? FindWindowExA(tray, nullptr, "TrayNotifyWnd", nullptr) : nullptr;
  RECT r;
  // `point` is written only when everything was found; on a 0 return it keeps its old value.
  if (!notify || !IsWindow(notify) || !GetWindowRect(notify, &r) || !point) return 0;
  *point = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return 1;
}

// The two codes of a pair share one double-headed arrow, so 5 and 7 both load 32642. Any code
// outside 1 to 8, 0 included, gives the plain arrow.
void CallSetCursor(int code) {
  int cursor;
  switch (code) {
    case 1:
    case 3:
      cursor = 32644;  // west-east
      break;
    case 2:
    case 4:
      cursor = 32645;  // north-south
      break;
    case 5:
    case 7:
      cursor = 32642;  // north-west to south-east
      break;
    case 6:
    case 8:
      cursor = 32643;  // north-east to south-west
      break;
    default:
      cursor = 32512;  // the arrow
      break;
  }
  // A null instance loads a shared system cursor, which must not be destroyed.
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursor)));
}

void ConvLogFontWtoA(LOGFONTA* narrow, const LOGFONTW* wide) {
  if (!narrow || !wide) return;
  // Built in a local and copied at the end, so `narrow` changes in one step, and the unused tail
  // of the face name starts as zeros.
  LOGFONTA out{};
  out.lfHeight = wide->lfHeight;
  out.lfWidth = wide->lfWidth;
  out.lfEscapement = wide->lfEscapement;
  out.lfOrientation = wide->lfOrientation;
  out.lfWeight = wide->lfWeight;
  out.lfItalic = wide->lfItalic;
  out.lfUnderline = wide->lfUnderline;
  out.lfStrikeOut = wide->lfStrikeOut;
  out.lfCharSet = wide->lfCharSet;
  out.lfOutPrecision = wide->lfOutPrecision;
  out.lfClipPrecision = wide->lfClipPrecision;
  out.lfQuality = wide->lfQuality;
  out.lfPitchAndFamily = wide->lfPitchAndFamily;
  // The face name in the system code page, at most 32 bytes with the
  // terminator (a name that does not fit converts to nothing).
  WideCharToMultiByte(CP_ACP, 0, wide->lfFaceName, -1, out.lfFaceName, sizeof out.lfFaceName, nullptr, nullptr);
  // A conversion that runs out of room need not write a terminator, so the last byte is forced to
  // 0.
  out.lfFaceName[sizeof out.lfFaceName - 1] = 0;
  *narrow = out;
}

void UpdateSystemColor() {
  if (!lpShared) return;
  for (int i = 0; i < COLOR_ENTRY_COUNT; ++i) {
    const size_t colourAt = prof_setting::kColours + sizeof(COLORDATA) * i;
    const size_t sourceAt = prof_setting::kSysColours + sizeof(SYSCOLORDATA) * i;
    const SYSCOLORDATA source = SharedField<SYSCOLORDATA>(lpShared, sourceAt);
    // A local copy is edited and stored back whole. The two mode bits work independently, so a
    // colour whose bit is clear keeps its stored value.
    COLORDATA colour = SharedField<COLORDATA>(lpShared, colourAt);
    if (source.dwMode & SYSCOLOR_FORE) colour.crFore = GetSysColor(static_cast<int>(source.nFore));
    if (source.dwMode & SYSCOLOR_BACK) colour.crBack = GetSysColor(static_cast<int>(source.nBack));
    SetSharedField(lpShared, colourAt, colour);
  }
}

// The registry calls carry no host registry table, so on this platform
// the first key never opens.
int GetZorvetAppPath(const char* progId, char* path, int size) {
  constexpr DWORD kClassIdSize = 260;
  if (!progId || !*progId) return 0;
  HKEY key = nullptr;
  const std::string idKey = std::string(progId) + "\\CLSID";
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, idKey.c_str(), 0, KEY_READ, &key, nullptr, nullptr, nullptr) != 0) return 0;
  char classId[kClassIdSize + 1] = {};
  DWORD length = kClassIdSize;
  const LONG read =
      RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(classId), &length, nullptr, nullptr);
  RegCloseKey(key, nullptr, nullptr);
  if (read != 0) return 0;
  // The class id just read leads to the second key: progId\CLSID gives the id, and
  // CLSID\id\LocalServer32 holds the path as its default value. The id's buffer is zeroed and one
  // byte longer than the length offered, so it is terminated here.
  const std::string serverKey = std::string("CLSID\\") + classId + "\\LocalServer32";
  if (path && size > 0 &&
      RegOpenKeyExA(HKEY_CLASSES_ROOT, serverKey.c_str(), 0, KEY_READ, &key, nullptr, nullptr, nullptr) == 0) {
    // `size` counts the terminator, so a buffer of 260 offers 259 bytes. The query may set `room`
    // to the length it needs, which can be larger than that, hence the std::min before the
    // terminator is written.
    DWORD room = static_cast<DWORD>(size - 1);
    RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &room, nullptr, nullptr);
    path[std::min<DWORD>(room, static_cast<DWORD>(size - 1))] = 0;
    RegCloseKey(key, nullptr, nullptr);
  }
  // Reached once the class id has been read, even with a null `path` or a server key that does not
  // open; in those cases `path` is not written.
  return 1;
}

void InitSystemForCaretTip() {}
