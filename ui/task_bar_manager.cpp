/*
 * Places the two palettes on their edge bars and keeps three records in step: the application-bar
 * fields, the stored settings in PltState and the bar each palette remembers. A request goes out
 * by filling the fields first and then sending the tray manager a message; its answer is read back
 * from the same fields and handed on through KeepBar. A drag enters at MoveAppBar, which tests the
 * point against the other palette's bar and goes on to MoveEineLine for a shared bar or
 * MoveAppWindow for a separate one. When a move gets no usable answer, MoveAppWindow computes a
 * bar from the stored edge instead.
 */
#include "ui/task_bar_manager.h"

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/win_api.h"
#include "ui/func_key_guide.h"
#include "ui/palette_wnd.h"
#include "ui/status_wnd.h"
#include "ui/tray_icon.h"
#include "ui/ui_placement.h"
#include "ui/qb_button.h"

namespace {

constexpr WPARAM kStartTrayManager = 5;
// Milliseconds. A manager that stays silent this long counts as not having answered.
constexpr UINT kAnswerWait = 5000;

// Palette commands.
constexpr UINT kCmdVertical = 1;
constexpr UINT kCmdIsDocked = 6;
constexpr UINT kCmdEdgeToward = 7;
constexpr UINT kCmdKeepBar = 8;
constexpr UINT kCmdReadBar = 9;
constexpr UINT kCmdThickness = 10;
constexpr UINT kCmdOneLineLength = 11;
constexpr UINT kCmdOneLineRoom = 12;
constexpr UINT kCmdShow = 14;
constexpr UINT kCmdRebuild = 15;
constexpr UINT kCmdLayOut = 16;
constexpr UINT kCmdLayers = 18;

tag_AppBarShared g_ownFields{};

// What MoveEineLine saw last.
RECT g_lastWorkArea{};
int g_lastEdge = -1;

CUIPalWnd* Pal(CFuncKeyGuide* guide) { return guide; }

// A palette object can exist without a window, so both are tested before anything is sent to it.
bool Live(CUIPalWnd* palette) { return palette && palette->IsWindow(); }

// The palette is dereferenced without a test; callers make sure it is not null.
LRESULT Command(CUIPalWnd* palette, UINT command, UINT parameter = 0, LPARAM data1 = 0, LPARAM data2 = 0) {
  return palette->CallUIWndProc(command, parameter, data1, data2);
}

// Whether a palette is docked, and at which edge.
bool DockedAt(CUIPalWnd* palette, int* edge) {
  UINT docked = 0;
  // A result of 0 or less means not docked and leaves *edge untouched, so callers preset it, for
  // instance to -1, which equals no edge.
  if (Command(palette, kCmdIsDocked, 0, reinterpret_cast<LPARAM>(&docked)) <= 0) return false;
  if (edge) *edge = static_cast<int>(docked);
  return true;
}

void KeepBar(CUIPalWnd* palette, int edge, const RECT& bar) {
  Command(palette, kCmdKeepBar, static_cast<UINT>(edge), reinterpret_cast<LPARAM>(&bar));
}

// The stored handle may outlive the manager's window, so it is checked with IsWindow each time.
bool ManagerLive() {
  HWND manager = Tray().hWndTrayManager;
  return manager && IsWindow(manager);
}

// Sends a message to the tray manager; true when it answered.
bool Ask(UINT message, WPARAM wParam, DWORD_PTR* answer) {
  *answer = 0;
  if (!ManagerLive()) return false;
  // True means only that the message was processed; the manager's verdict is in answer. While
  // waiting, this thread can still handle messages sent to it, so palettes may change during the
  // call and are tested with Live again afterwards.
  return SendMessageTimeoutA(Tray().hWndTrayManager, message, wParam, 0, 0, kAnswerWait, answer) != 0;
}

// Only an answer of exactly 1 counts as done; a timeout, an absent manager or another value gives
// false.
bool AskDone(UINT message, WPARAM wParam) {
  DWORD_PTR answer = 0;
  return Ask(message, wParam, &answer) && answer == 1;
}

// An equal value returns early, so a change is reported only when the setting really differs.
void SetSetting(INT& setting, int value) {
  if (setting == value) return;
  setting = value;
  CheckPaletteStateChanged(1);
}

int StoredEdge(int target) {
  const int edge = target == 1 ? PltState.nGuideTaskbarPos : PltState.nTaskbarPos;
  return CUIPalWnd::convAppBarMode(edge);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WorkArea() {
  RECT area{};
  GetWorkArea2(&area);
  return area;
}

}  // namespace

tag_AppBarShared& AppBarShared() {
  if (lpShared_Common) {
    // The offset counts bytes, hence the step through BYTE*.
    return *reinterpret_cast<tag_AppBarShared*>(reinterpret_cast<BYTE*>(lpShared_Common) + kAppBarFieldsOffset);
  }
  return g_ownFields;
}

RECT CTaskBarManager::EdgeBar(int edge, int thickness) {
  RECT r = WorkArea();
  ClipRectToMonitor(&r);
  // The side at the screen edge stays and the opposite one moves. With a work area of 0,0 to
  // 1920,1040 that clipping leaves alone and a thickness of 23, edge 0 gives right = 23 and edge 3
  // gives top = 1017. Any edge other than 0 to 2 is taken as the bottom.
  switch (edge) {
    case 0: r.right = r.left + thickness; break;
    case 1: r.bottom = r.top + thickness; break;
    case 2: r.left = r.right - thickness; break;
    default: r.top = r.bottom - thickness; break;
  }
  return r;
}

void CTaskBarManager::Forget(const CUIPalWnd* palette) {
  if (m_pStatus && static_cast<const CUIPalWnd*>(m_pStatus) == palette) m_pStatus = nullptr;
  if (m_pFKGuide && Pal(m_pFKGuide) == palette) m_pFKGuide = nullptr;
}

int CTaskBarManager::InitTrayIcon() {
  TrayState& tray = Tray();
  // A start is requested only while no handle is recorded. SendMessageA returns after the owner
  // has handled the request, so ManagerLive can look at the result at once.
  if (!tray.hWndTrayManager && !tray.bShutdown && tray.hWndTrayOwner && IsWindow(tray.hWndTrayOwner)) {
    SendMessageA(tray.hWndTrayOwner, kMsgPaletteRequest, kStartTrayManager, 0);
  }
  return ManagerLive() ? 1 : 0;
}

int CTaskBarManager::SetEineLineMode(int mode) {
  const int previous = m_bEineLine;
  m_bEineLine = mode;
  SetSetting(PltState.bOneLine, mode);
  if (!mode && m_pFKGuide) Command(Pal(m_pFKGuide), kCmdOneLineLength, 0);
  return previous;
}

int CTaskBarManager::SetAppBar(int target, int edge, int thickness, _AppBarData* abd) {
  if (!abd) return 0;
  tag_AppBarShared& f = AppBarShared();
  CUIPalWnd* status = m_pStatus;
  CUIPalWnd* guide = m_pFKGuide;
  int statusEdge = -1;
  // Only the guide can join, and only when the status window is already docked at the same edge;
  // any other case goes on to ask for a bar of its own.
  if (target == 1 && m_bEineLine && status && guide && DockedAt(status, &statusEdge) && statusEdge == edge) {
    // The guide joins the status window's bar.
    MoveEineLine(edge);
    guide->GetWindowRect(&abd->rc);
    if (PltState.bOneLine && Live(guide)) Command(status, kCmdShow, SW_SHOWNOACTIVATE);
    return 1;
  }
  abd->uEdge = static_cast<UINT>(edge);
  if (!InitTrayIcon()) {
    // No tray manager: the bar lies along the work area's edge, over other
    // windows, reserving nothing.
    const int at = CUIPalWnd::convAppBarMode(edge);
    const RECT bar = EdgeBar(at, thickness);
    f.nAppBarThickness = thickness;
    (target == 1 ? f.nGuideAppBarEdge : f.nStatusAppBarEdge) = at;
    (target == 1 ? f.rcGuideAppBar : f.rcStatusAppBar) = bar;
    abd->rc = bar;
    CUIPalWnd* palette = target == 1 ? guide : status;
    if (Live(palette)) KeepBar(palette, at, bar);
    return 1;
  }
  f.nAppBarTarget = target;
  (target == 1 ? f.nGuideAppBarEdge : f.nStatusAppBarEdge) = edge;
  f.nAppBarThickness = thickness;
  // The message carries just the target, so the edge and thickness must be in the fields before
  // this point. On refusal the palettes are told nothing and abd has only its edge changed.
  if (!AskDone(kMsgAppBarSet, static_cast<WPARAM>(target))) return 0;
  if (target == 1) {
    abd->rc = f.rcGuideAppBar;
    if (Live(guide)) KeepBar(guide, edge, f.rcGuideAppBar);
    return 1;
  }
  if (PltState.bOneLine && PltState.bGuideTaskbar && Live(guide)) {
    abd->rc = f.rcGuideAppBar;
    MoveEineLine(edge);
  } else {
    abd->rc = f.rcStatusAppBar;
  }
  // The rectangle is read from the fields again because MoveEineLine may have replaced it through
  // SetEineRect.
  if (Live(status)) KeepBar(status, edge, f.rcStatusAppBar);
  return 1;
}

int CTaskBarManager::RemoveAppBar(int target) {
  DWORD_PTR answer = 0;
  if (!Ask(kMsgAppBarRemove, static_cast<WPARAM>(target), &answer)) return 0;
  // An answer of 0 normally ends the work. The guide in the one-line form goes on regardless:
  // SetEineTBMessage already asked for its own bar to be removed, yet the shared form still has to
  // be dissolved.
  if (answer == 0 && !(target == 1 && m_bEineLine)) return 1;
  if (target == 1) {
    CUIPalWnd* status = m_pStatus;
    if (!Live(status)) return 1;
    // Cleared before MoveAppWindow, which would otherwise take its splitting branch and request a
    // bar for the guide being removed. PltState.bOneLine is not touched, so the stored choice
    // stays.
    m_bEineLine = 0;
    const int thickness = static_cast<int>(Command(status, kCmdThickness));
    int edge = 0;
    if (DockedAt(status, &edge)) {
      MoveAppWindow(m_pStatus, edge, thickness);
      Command(status, kCmdShow, SW_SHOWNOACTIVATE);
    }
    return 1;
  }
  CUIPalWnd* guide = m_pFKGuide;
  if (Live(guide)) {
    Command(guide, kCmdOneLineLength, 0);
    const int thickness = static_cast<int>(Command(guide, kCmdThickness));
    int edge = 0;
    if (DockedAt(guide, &edge)) MoveAppWindow(m_pFKGuide, edge, thickness);
    // Cleared only after the move: while the mode is on, MoveAppWindow requests a new bar for the
    // guide with kMsgAppBarSet instead of moving an existing one.
    m_bEineLine = 0;
  }
  return 1;
}

void CTaskBarManager::MoveAppWindow(CUIState* given, int edge, int thickness) {
  tag_AppBarShared& f = AppBarShared();
  CUIPalWnd* guide = m_pFKGuide;
  RECT r{};
  bool placed = false;
  int guideEdge = 0;
  if (m_bEineLine && Live(guide) && DockedAt(guide, &guideEdge)) {
    // The shared bar splits: the guide takes a bar of its own again.
    guide->ShowWindow(SW_SHOWNOACTIVATE);
    Command(guide, kCmdOneLineLength, 0);
    if (ManagerLive()) {
      f.nAppBarTarget = 0;
      DWORD_PTR ignored = 0;
      // The shared bar is registered as the status window's, so it is given up first; then the
      // guide's bar is set, and the status window's last.
      Ask(kMsgAppBarRemove, 0, &ignored);
      f.nGuideAppBarEdge = guideEdge;
      f.nAppBarTarget = 1;
      Ask(kMsgAppBarSet, 1, &ignored);
      if (Live(guide)) KeepBar(guide, edge, f.rcGuideAppBar);
      f.nAppBarTarget = 0;
      f.nStatusAppBarEdge = edge;
      if (AskDone(kMsgAppBarSet, 0)) {
        r = f.rcStatusAppBar;
        placed = true;
      }
    }
  }
  f.nAppBarTarget = 0;
  f.nStatusAppBarEdge = edge;
  f.nAppBarThickness = thickness;
  // Sent after a split as well. If it is not answered with 1, the rectangle from the split still
  // stands, because placed is already true.
  if (AskDone(kMsgAppBarMove, 0)) {
    r = f.rcStatusAppBar;
    placed = true;
  }
  if (!placed) {
    // Nothing answered: the status window lies along its stored edge, as
    // the guide does.
    const int stored = StoredEdge(0);
    r = EdgeBar(stored, thickness);
    f.nStatusAppBarEdge = stored;
    f.rcStatusAppBar = r;
    // The orientation and the remembered bar below must follow the edge really used, not the one
    // asked for.
    edge = stored;
  }
  SetSetting(PltState.nTaskbarPos, f.nStatusAppBarEdge);
  if (Live(given)) {
    Command(given, kCmdVertical, (edge == 0 || edge == 2) ? 1 : 0);
    given->MoveWindow(&r, 1);
  }
  if (Live(m_pStatus)) KeepBar(m_pStatus, edge, f.rcStatusAppBar);
}

void CTaskBarManager::MoveAppWindow(CFuncKeyGuide* given, int edge, int thickness) {
  tag_AppBarShared& f = AppBarShared();
  // Asked to start the tray manager; without one the guide takes the
  // fallback bar below.
  InitTrayIcon();
  RECT r{};
  bool placed = false;
  f.nAppBarTarget = 1;
  f.nGuideAppBarEdge = edge;
  f.nAppBarThickness = thickness;
  CUIPalWnd* guide = m_pFKGuide;
  if (m_bEineLine && guide) {
    Command(guide, kCmdOneLineLength, 0);
    if (DockedAt(guide, nullptr) && ManagerLive()) {
      f.nAppBarTarget = 1;
      f.nGuideAppBarEdge = edge;
      DWORD_PTR answer = 0;
      // Any answer but 0 is accepted here, unlike AskDone, which wants exactly 1.
      if (Ask(kMsgAppBarSet, 1, &answer) && answer != 0) {
        guide->ShowWindow(SW_SHOWNOACTIVATE);
        r = f.rcGuideAppBar;
        placed = true;
      }
    }
  } else if (AskDone(kMsgAppBarMove, 1)) {
    r = f.rcGuideAppBar;
    placed = true;
  }
  if (!placed) {
    // The guide lies along the edge it has stored, whatever edge was asked.
    edge = StoredEdge(1);
    r = EdgeBar(edge, thickness);
    // Compared before the assignments below, which would make the old and new values equal.
    if (f.nGuideAppBarEdge != edge || f.nAppBarThickness != thickness || !SameRect(f.rcGuideAppBar, r)) {
      CheckPaletteStateChanged(1);
    }
    f.rcGuideAppBar = r;
    f.nAppBarThickness = thickness;
    f.nGuideAppBarEdge = edge;
  }
  SetSetting(PltState.nGuideTaskbarPos, f.nGuideAppBarEdge);
  CUIPalWnd* palette = Pal(given);
  if (Live(palette)) {
    Command(palette, kCmdVertical, (edge == 0 || edge == 2) ? 1 : 0);
    palette->MoveWindow(&r, 1);
    Command(palette, kCmdLayOut, 0);
  }
  if (Live(guide)) KeepBar(guide, edge, f.rcGuideAppBar);
  if (m_bEineLine && Live(m_pStatus)) {
    Command(m_pStatus, kCmdLayOut, 1);
    m_pStatus->InvalidateRect(nullptr, 0);
  }
}

void CTaskBarManager::MoveAppBar(CUIState* status, POINT& point, int thickness) {
  if (!Live(status)) return;
  const int edge = static_cast<int>(Command(status, kCmdEdgeToward, 0, reinterpret_cast<LPARAM>(&point)));
  m_pStatus = status;
  int inside = 0;
  int guideEdge = -1;
  if (m_pFKGuide && DockedAt(m_pFKGuide, &guideEdge) && guideEdge == edge) {
    RECT bar{};
    // In the one-line form the status window keeps the shared bar; otherwise the guide keeps its
    // own.
    CUIPalWnd* holder = m_bEineLine ? static_cast<CUIPalWnd*>(status) : m_pFKGuide;
    Command(holder, kCmdReadBar, static_cast<UINT>(edge), reinterpret_cast<LPARAM>(&bar));
    // The right and bottom sides do not count as inside: for a bar from y 1017 to 1040, 1039 hits
    // and 1040 misses. If the command fills nothing in, the empty rectangle contains no point.
    inside = PtInRect(&bar, point) ? 1 : 0;
  }
  PltState.bOneLine = inside;
  if (inside) {
    SetEineLineMode(1);
    MoveEineLine(edge);
    return;
  }
  // Read now, because SetEineLineMode(0) below clears the mode.
  const bool wasOneLine = m_pStatus && m_bEineLine == 1;
  // Must run while the one-line mode is still on, since that is how it knows to split the shared
  // bar.
  MoveAppWindow(status, edge, thickness);
  SetEineLineMode(0);
  if (wasOneLine) {
    Command(status, kCmdRebuild, 1);
    status->InvalidateRect(nullptr, 0);
  }
  if (m_pFKGuide) {
    Command(m_pFKGuide, kCmdLayers);
    m_pFKGuide->ShowWindow(SW_SHOWNOACTIVATE);
  }
}

void CTaskBarManager::MoveAppBar(CFuncKeyGuide* guide, POINT& point, int thickness) {
  CUIPalWnd* palette = Pal(guide);
  if (!Live(palette)) return;
  const int edge = static_cast<int>(Command(palette, kCmdEdgeToward, 0, reinterpret_cast<LPARAM>(&point)));
  m_pFKGuide = guide;
  int statusEdge = -1;
  if (m_pStatus && DockedAt(m_pStatus, &statusEdge) && statusEdge == edge) {
    RECT bar{};
    if (Live(m_pStatus)) Command(m_pStatus, kCmdReadBar, static_cast<UINT>(edge), reinterpret_cast<LPARAM>(&bar));
    if (PtInRect(&bar, point)) {
      SetEineLineMode(1);
      MoveEineLine(edge);
      return;
    }
  }
  const bool wasOneLine = m_pStatus && m_bEineLine == 1;
  MoveAppWindow(guide, edge, thickness);
  // wasOneLine implies that m_pStatus is set, so it is used here without another test.
  if (wasOneLine) {
    SetEineLineMode(0);
    Command(m_pStatus, kCmdRebuild, 1);
    m_pStatus->InvalidateRect(nullptr, 0);
  }
  if (m_pFKGuide) {
    Command(m_pFKGuide, kCmdLayers);
    m_pFKGuide->ShowWindow(SW_SHOWNOACTIVATE);
  }
}

void CTaskBarManager::MoveEineLine(int edge) {
  RECT area = WorkArea();
  // The same work area and edge as last time skip the wait. The zeroed rectangle at the start has
  // no width, so the first call always waits.
  const bool settled = g_lastWorkArea.right > g_lastWorkArea.left && g_lastWorkArea.bottom > g_lastWorkArea.top &&
                       SameRect(g_lastWorkArea, area) && g_lastEdge == edge;
  if (!settled) {
    // A bar that just went changes the work area a moment later: wait
    // until it holds still.
    Sleep(200);
    RECT before = area;
    area = WorkArea();
    bool moving = !SameRect(before, area);
    // With the first pause this blocks the calling thread for about 1.2 seconds at most: 200 ms
    // and then up to ten readings of 100 ms.
    for (int reading = 0; moving && reading < 10; ++reading) {
      Sleep(100);
      before = area;
      area = WorkArea();
      moving = !SameRect(before, area);
    }
    // Still changing: nothing is laid out. The last reading is remembered, so a later call that
    // finds the same area and edge proceeds without waiting.
    if (moving) {
      g_lastWorkArea = area;
      g_lastEdge = edge;
      return;
    }
  }
  g_lastWorkArea = area;
  g_lastEdge = edge;
  CUIPalWnd* guide = m_pFKGuide;
  if (Live(guide) && guide->IsWindowVisible()) Command(guide, kCmdShow, 0);
  // Without a tray manager the shared bar is laid over the status window's
  // own bar; no message goes.
  if (!Live(m_pStatus) || !Live(guide)) return;
  // The order matters: SetEineRect starts from the status rectangle that the move request may have
  // updated, and needs the length that SetEineSize works out.
  SetEineTBMessage(edge);
  SetEineVertical(edge);
  int length = 0;
  SetEineSize(edge, &length);
  SetEineRect(edge, length);
  Command(m_pStatus, kCmdRebuild, 3);
  m_pStatus->InvalidateRect(nullptr, 0);
}

void CTaskBarManager::SetEineTBMessage(int edge) {
  tag_AppBarShared& f = AppBarShared();
  DWORD_PTR ignored = 0;
  f.nAppBarTarget = 0;
  f.nStatusAppBarEdge = edge;
  // The answer is ignored; without one, SetEineRect reshapes whatever rectangle the fields already
  // hold.
  Ask(kMsgAppBarMove, 0, &ignored);
  if (Live(m_pFKGuide)) {
    f.nAppBarTarget = 1;
    f.nGuideAppBarEdge = edge;
    Ask(kMsgAppBarRemove, 1, &ignored);
  }
}

void CTaskBarManager::SetEineVertical(int edge) {
  const UINT vertical = (edge == 0 || edge == 2) ? 1 : 0;
  if (m_pStatus) Command(m_pStatus, kCmdVertical, vertical);
  if (m_pFKGuide) Command(m_pFKGuide, kCmdVertical, vertical);
}

void CTaskBarManager::SetEineSize(int edge, int* length) {
  // Returns without writing *length, so the caller sets it beforehand.
  if (!length || !m_pStatus || !m_pFKGuide) return;
  const int guideMinimum = static_cast<int>(Command(m_pFKGuide, kCmdOneLineRoom, static_cast<UINT>(-2)));
  const int room = static_cast<int>(Command(m_pStatus, kCmdOneLineRoom, static_cast<UINT>(edge)));
  // With a guide minimum of 300, a room of 0 gives 300 and a room of 420 gives 420. A room of 200
  // makes the status window answer with a correction: -40 sets the guide to 260 with the flag 1,
  // and the length becomes 260.
  if (room <= 0) {
    *length = guideMinimum;
  } else if (room >= guideMinimum) {
    *length = room;
  } else {
    const int more = static_cast<int>(Command(m_pStatus, kCmdOneLineLength, static_cast<UINT>(guideMinimum)));
    Command(m_pFKGuide, kCmdOneLineLength, static_cast<UINT>(guideMinimum + more), more < 0 ? 1 : 0);
    *length = guideMinimum + more;
  }
}

void CTaskBarManager::SetEineRect(int edge, int length) {
  tag_AppBarShared& f = AppBarShared();
  RECT s = f.rcStatusAppBar;
  const int t = f.nAppBarThickness;
  const RECT w = WorkArea();
  if (edge == 0 || edge == 2) {
    // The thickness only trims. At edge 2, a bar from 1860 to 1920 with thickness 23 becomes 1897
    // to 1920, while one 20 wide stays as it is.
    if (s.left + t < s.right) {
      if (edge == 0) {
        s.right = s.left + t;
      } else {
        s.left = s.right - t;
      }
    }
    s.top = w.top;
    s.bottom = w.bottom;
  } else {
    if (s.top + t < s.bottom) {
      if (edge == 1) {
        s.bottom = s.top + t;
      } else {
        s.top = s.bottom - t;
      }
    }
    s.left = w.left;
    s.right = w.right;
  }
  f.rcStatusAppBar = s;
  RECT g = s;
  if (edge == 1 || edge == 3) {
    // The guide covers the start of the bar: with the work area at 0 and a length of 300 it ends
    // at 302.
    g.right = w.left + length + 2;
  } else {
    g.bottom = w.top + length + 2;
  }
  SetSetting(PltState.nTaskbarPos, edge);
  SetSetting(PltState.nGuideTaskbarPos, edge);
  if (Live(m_pStatus)) {
    m_pStatus->MoveWindow(&s, 1);
    KeepBar(m_pStatus, edge, f.rcStatusAppBar);
  }
  if (Live(m_pFKGuide)) {
    Pal(m_pFKGuide)->MoveWindow(&g, 0);
    // The guide remembers the whole shared bar, not just the part it covers.
    KeepBar(m_pFKGuide, edge, f.rcStatusAppBar);
  }
}

int CTaskBarManager::SetDefaultAppBar(int target) {
  tag_AppBarShared& f = AppBarShared();
  INT& fetched = target == 1 ? f.bGuideDefAppBar : f.bStatusDefAppBar;
  // The flag lives in the shared fields, so with a common block one fetch serves every process
  // using it. A failed fetch leaves it 0 and the next call tries again.
  if (fetched) return 1;
  if (!InitTrayIcon()) return 0;
  if (!AskDone(kMsgAppBarDefaults, static_cast<WPARAM>(target))) return 0;
  fetched = 1;
  return 1;
}

namespace {

// The side at the screen edge stays fixed, so repeated cuts do not add up and a thinner bar can
// grow again: with bottom at 1040, 23 gives top 1017 and a later 31 gives 1009.
void CutDefaultBars(int thickness) {
  RECT* bars = AppBarShared().rcDefAppBar;
  bars[0].right = bars[0].left + thickness;
  bars[1].bottom = bars[1].top + thickness;
  bars[2].left = bars[2].right - thickness;
  bars[3].top = bars[3].bottom - thickness;
}

}  // namespace

int CTaskBarManager::SetDefaultAppBar(CUIState* status, int detailed) {
  const int answer = SetDefaultAppBar(0);
  CutDefaultBars(detailed ? 31 : 23);
  // The bars are cut whatever the answer was, but they reach the palette only when the defaults
  // are known.
  if (answer == 1 && status) {
    for (int edge = 0; edge < 4; ++edge) KeepBar(status, edge, AppBarShared().rcDefAppBar[edge]);
  }
  return answer;
}

int CTaskBarManager::SetDefaultAppBar(CFuncKeyGuide* guide, int detailed) {
  const int answer = SetDefaultAppBar(1);
  // Both targets share one set of default bars, so without detailed the guide gets them at the
  // thickness they have now.
  if (detailed) CutDefaultBars(31);
  if (answer == 1 && guide) {
    for (int edge = 0; edge < 4; ++edge) KeepBar(guide, edge, AppBarShared().rcDefAppBar[edge]);
  }
  return answer;
}

int CTaskBarManager::SetActivate(int activate) {
  if (!InitTrayIcon() || !ManagerLive()) return 0;
  DWORD_PTR answer = 0;
  // The answer's value is not looked at; 1 says only that the manager replied.
  return Ask(kMsgAppBarActivate, static_cast<WPARAM>(activate), &answer) ? 1 : 0;
}

namespace task_bar_testing {
// Clears the process's own fields only, not those in a common block; the next MoveEineLine waits
// for the work area again.
void Reset() {
  g_lastWorkArea = RECT{};
  g_lastEdge = -1;
  g_ownFields = tag_AppBarShared{};
}
}  // namespace task_bar_testing
