// Display and system facts: monitors and work areas, system metrics,
// system parameters, the screen's resolution, and the built-in system
// module that later-bound calls find by name.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/builtin_module.h"
#include "platform/cm_dlopen.h"
#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"
#include "platform/core/win/monitor_testing.h"

namespace quibwin {

namespace {

// Monitors a test gave the off-screen layer.
std::vector<Monitor>& TestMonitors() {
  // Monitors reads this list and testing::SetMonitors refills it, both through the reference
  // returned.
  static std::vector<Monitor> monitors;
  return monitors;
}

// Asks the display first, and a test's list only when there is no display. The result is never
// empty, because one monitor of the screen's size stands in, even for a display that reports none.
// FromRect and SPI_GETWORKAREA rely on that when they take an element unchecked.
std::vector<Monitor> Monitors() {
  EnsureMode();
  Layer& l = L();
  std::vector<Monitor> out;
  if (l.display) out = l.display->Monitors();
  if (out.empty() && !l.display) out = TestMonitors();
  if (out.empty()) {
    // Off screen: one monitor, whose work area is the whole screen.
    RECT all{0, 0, l.screenWidth, l.screenHeight};
    out.push_back(Monitor{all, all, true});
  }
  return out;
}

// The handle is just a position in the list, with a fixed generation of 1. Monitors builds the
// list anew on each call, so a handle kept across a change of monitors names whatever is then at
// that position.
HMONITOR MonitorHandle(size_t index) { return MakeHandle(Kind::kMonitor, static_cast<uint32_t>(index), 1); }

// Gives -1 for a handle that SplitHandle refuses. The index is not checked against the list here,
// so the caller has to do it, as GetMonitorInfoA does.
int MonitorIndex(HMONITOR h) {
  uint32_t index, generation;
  if (!SplitHandle(Kind::kMonitor, h, &index, &generation)) return -1;
  return static_cast<int>(index);
}

long long Overlap(const RECT& a, const RECT& b) {
  RECT r;
  if (!IntersectRect(&r, &a, &b)) return 0;
  // The width is widened before the multiplication, so the product is formed in 64 bits.
  return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// The squared distance in pixels, 0 for a point inside; squares order the same as distances, so no
// root is needed. Right and bottom lie outside the rectangle, hence the + 1: from 0, 0, 1920, 1080
// the point 1930, 1085 is 11 and 6 away, giving 121 + 36 = 157.
long long Distance(const RECT& r, POINT p) {
  long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

// The monitor with the largest overlap wins, and on a tie the earlier one, since the comparison is
// strict. The flags matter only when nothing overlaps.
HMONITOR FromRect(const RECT& rect, DWORD flags) {
  std::vector<Monitor> all = Monitors();
  long long best = 0;
  int found = -1;
  for (size_t i = 0; i < all.size(); ++i) {
    long long o = Overlap(all[i].area, rect);
    if (o > best) {
      best = o;
      found = static_cast<int>(i);
    }
  }
  if (found >= 0) return MonitorHandle(static_cast<size_t>(found));
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].primary) return MonitorHandle(i);
    }
    // No monitor is marked primary, so the first takes its place.
    return MonitorHandle(0);
  }
  // Any other flag value ends here, with the monitor nearest to the rectangle's centre. Equal
  // distances again keep the earlier one.
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  size_t nearest = 0;
  for (size_t i = 1; i < all.size(); ++i) {
    if (Distance(all[i].area, centre) < Distance(all[nearest].area, centre)) nearest = i;
  }
  return MonitorHandle(nearest);
}

// Bound by name at run time by the windows that use them.
FARPROC User32Lookup(const char* name) {
  // Names are compared exactly, case included, and an unknown one gives null.
  if (!strcmp(name, "GetGUIThreadInfo")) return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetGUIThreadInfo));
  if (!strcmp(name, "SetLayeredWindowAttributes")) return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&SetLayeredWindowAttributes));
  return nullptr;
}

}  // namespace

// The manager's request to the application (platform/core/imm_store.cpp),
// offered only by name, as the system module offers it.
extern "C" LRESULT ImmRequestMessageW(HIMC imc, WPARAM command, LPARAM data);

namespace {

FARPROC Imm32Lookup(const char* name) {
  if (!strcmp(name, "ImmRequestMessageW")) return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&ImmRequestMessageW));
  return nullptr;
}

const BuiltinModule kModules[] = {{"user32.dll", User32Lookup}, {"imm32.dll", Imm32Lookup}};

// The constructor of this global object registers the modules during static initialisation, with
// no call needed from elsewhere. The 2 is the number of rows in kModules and must change with it.
struct RegisterModules {
  RegisterModules() { SetBuiltinModules(kModules, 2); }
} g_registerModules;

}  // namespace

namespace testing {

// Replaces the whole list; both arrays must hold count entries, and the first becomes the primary
// monitor. A count of 0 brings back the single monitor of the screen's size. With a display
// present the list is not consulted.
void SetMonitors(const RECT* areas, const RECT* works, size_t count) {
  std::vector<Monitor>& monitors = TestMonitors();
  monitors.clear();
  for (size_t i = 0; i < count; ++i) monitors.push_back(Monitor{areas[i], works[i], i == 0});
}

}  // namespace testing

int DpiOfScreen() {
  EnsureMode();
  Layer& l = L();
  int dpi = l.display ? l.display->Dpi() : 0;
  // 96 is used both without a display and when the display reports 0 or less.
  return dpi > 0 ? dpi : 96;
}

}  // namespace quibwin

using namespace quibwin;

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect || !OnOwnerThread()) return nullptr;
  return FromRect(*rect, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  if (!OnOwnerThread()) return nullptr;
  // An empty rectangle overlaps nothing, so the point is widened to one pixel. Its centre is still
  // the point: for x = 100, (100 + 101) / 2 = 100.
  return FromRect(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
  if (!OnOwnerThread()) return nullptr;
  RECT r{};
  // A window without a rectangle gives null if the flags ask for that. Otherwise the pixel at the
  // screen's origin is looked up in its place.
  if (!GetWindowRect(hWnd, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : FromRect(RECT{0, 0, 1, 1}, flags);
  // A window of no size would overlap no monitor, so it counts as one pixel at its top left
  // corner.
  if (IsRectEmpty(&r)) r = RECT{r.left, r.top, r.left + 1, r.top + 1};
  return FromRect(r, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  // The caller must set cbSize beforehand. A larger structure is accepted, but only the
  // MONITORINFO fields are filled.
  if (!OnOwnerThread() || !info || info->cbSize < sizeof(MONITORINFO)) return 0;
  int index = MonitorIndex(monitor);
  std::vector<Monitor> all = Monitors();
  // The handle's position is checked against the current list, so one beyond its end fails.
  if (index < 0 || index >= static_cast<int>(all.size())) return 0;
  info->rcMonitor = all[static_cast<size_t>(index)].area;
  info->rcWork = all[static_cast<size_t>(index)].work;
  info->dwFlags = all[static_cast<size_t>(index)].primary ? MONITORINFOF_PRIMARY : 0;
  return 1;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (!OnOwnerThread() || !proc) return 0;
  // The list is taken once, so monitors changed by the callback do not affect this walk.
  std::vector<Monitor> all = Monitors();
  for (size_t i = 0; i < all.size(); ++i) {
    RECT r = all[i].area;
    // With a clip, the callback gets only the part of the monitor inside it, and monitors outside
    // are skipped. Without one it gets the whole area.
    if (clip && !IntersectRect(&r, &all[i].area, clip)) continue;
    // A callback that returns 0 ends the walk, and the whole call then returns 0.
    if (!proc(MonitorHandle(i), nullptr, &r, data)) return 0;
  }
  return 1;
}

int GetSystemMetrics(int index) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  Layer& l = L();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return l.screenWidth;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
      return l.screenHeight;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: {
      RECT all{};
      // UnionRect ignores an empty rectangle, so starting from zeros does not pull the origin in.
      // Monitors spanning x from -1280 to 0 and from 0 to 1920 give a left edge of -1280, and
      // below a width of 3200.
      for (const Monitor& m : Monitors()) UnionRect(&all, &all, &m.area);
      return index == SM_XVIRTUALSCREEN ? all.left : all.top;
    }
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN: {
      RECT all{};
      for (const Monitor& m : Monitors()) UnionRect(&all, &all, &m.area);
      return index == SM_CXVIRTUALSCREEN ? all.right - all.left : all.bottom - all.top;
    }
    case SM_CMONITORS:
      return static_cast<int>(Monitors().size());
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB:
    case SM_CYVTHUMB:
      return 17;
    case SM_CYCAPTION:
      return 18;
    case SM_CYMENU:
      return 19;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_DBCSENABLED:
      return 1;
    case SM_IMMENABLED:
      return 1;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    default:
      return 0;
  }
}

// An action not listed returns 0 and leaves the caller's buffer untouched. The last parameter is
// ignored.
BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID pvParam, UINT) {
  if (!OnOwnerThread()) return 0;
  switch (action) {
    case SPI_GETWORKAREA: {
      if (!pvParam) return 0;
      std::vector<Monitor> all = Monitors();
      // The first monitor's work area is the answer when none is marked primary.
      RECT work = all.front().work;
      for (const Monitor& m : all) {
        if (m.primary) work = m.work;
      }
      *static_cast<RECT*>(pvParam) = work;
      return 1;
    }
    case SPI_GETNONCLIENTMETRICS: {
      NONCLIENTMETRICSA* m = static_cast<NONCLIENTMETRICSA*>(pvParam);
      // uiParam may be 0, but cbSize must be set before the call and cover the whole structure.
      if (!m || (uiParam && uiParam < sizeof *m) || m->cbSize < sizeof *m) return 0;
      // Kept aside because the memset wipes it; the caller gets back the size it passed in.
      UINT size = m->cbSize;
      std::memset(m, 0, sizeof *m);
      m->cbSize = size;
      m->iBorderWidth = 1;
      m->iScrollWidth = 17;
      m->iScrollHeight = 17;
      m->iCaptionWidth = 18;
      m->iCaptionHeight = 18;
      m->iSmCaptionWidth = 12;
      m->iSmCaptionHeight = 15;
      m->iMenuWidth = 18;
      m->iMenuHeight = 19;
      // The UI gothic face at 12 pixels (9 points), as a Japanese system.
      LOGFONTA ui{};
      // A negative height asks for the height of the characters rather than of the line cell. At
      // 96 dots per inch, 9 points are 9 * 96 / 72 = 12 pixels.
      ui.lfHeight = -12;
      ui.lfWeight = FW_NORMAL;
      ui.lfCharSet = SHIFTJIS_CHARSET;
      std::strcpy(ui.lfFaceName, "MS UI Gothic");
      m->lfCaptionFont = ui;
      // Only this copy turns bold; the fonts below are copied from ui, which keeps its normal
      // weight.
      m->lfCaptionFont.lfWeight = FW_BOLD;
      m->lfSmCaptionFont = ui;
      m->lfMenuFont = ui;
      m->lfStatusFont = ui;
      m->lfMessageFont = ui;
      return 1;
    }
    case SPI_GETHIGHCONTRAST: {
      HIGHCONTRASTA* h = static_cast<HIGHCONTRASTA*>(pvParam);
      if (!h || h->cbSize < sizeof *h) return 0;
      h->dwFlags = HCF_AVAILABLE;  // available, and off
      // No scheme name is supplied, so a caller must expect null here even though the call
      // succeeds.
      h->lpszDefaultScheme = nullptr;
      return 1;
    }
    default:
      return 0;
  }
}
