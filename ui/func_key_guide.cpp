/*
 * Runs a bar of function key buttons that floats, docks to a screen edge, or is drawn by the
 * status window when the two share one line. Other windows drive it through CallUIWndProc, and
 * window messages enter through WinProc. PltState holds the stored orientation, docking, size and
 * position: setFKGSizeFromProfile loads them, setFKGPos places the window, setButtonRect lays out
 * the buttons, and the outcome is written back. Code that changes one of these settings therefore
 * has to store it before the layout runs again, or the old value returns.
 */
#include "ui/func_key_guide.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/win_api.h"
#include "shell/context.h"
#include "ui/func_tool_tip.h"
#include "ui/palette_context.h"
#include "ui/palette_tray.h"
#include "ui/status_wnd.h"
#include "ui/task_bar_manager.h"
#include "ui/tray_icon.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "ui/ui_notify.h"
#include "ui/ui_settings.h"
#include "ui/qb_button.h"

namespace {

// The wParam values of the kMsgPaletteRequest messages posted to the UI window; kMenuItemState
// takes the item and its state from the lParam.
constexpr WPARAM kMenuOpen = 2;
constexpr WPARAM kMenuItemState = 3;
// Item 12289 ("always maximised") shown unchecked.
constexpr LPARAM kAlwaysMaxUnchecked = 0x30010000;
constexpr UINT kRebuildLayers = 1149;
// The hit codes stay in m_dwHitArea from press to release. OnLButtonUp tells a resize from a move
// by bit 0x20000000, which both resize codes have and kHitMove lacks.
constexpr DWORD kHitMove = 0x10000000;
constexpr DWORD kHitResizeStart = 0x20000001;
constexpr DWORD kHitResizeEnd = 0x20000002;
constexpr DWORD kHitCopy = 0x50000000;
constexpr int kCursorGrip = 202;
constexpr int kCursorGripDrag = 203;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
// An inverted rectangle counts as empty too, for example one with left 10 and right 5.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SeeThrough(int background) { return background == kPltSkeleton || background == kPltTransparent; }

bool DockingEnabled() { return lpShared_Common && lpShared_Common->bToolBar; }

// An index outside 0 to 255 counts as not switched off, which bounds the read to 256 four-byte
// flags: function 3 is read 12 bytes past kDisabledFunctions.
bool FunctionSwitchedOff(int function) {
  if (!lpShared_Common || function < 0 || function >= 256) return false;
  return SharedField<DWORD>(lpShared_Common, kDisabledFunctions + 4 * static_cast<size_t>(function)) != 0;
}

// The change is announced just when the value differs, so layout code can call this on every pass
// without raising false changes.
void Report(INT& setting, int value) {
  if (setting == value) return;
  setting = value;
  CheckPaletteStateChanged(1);
}

// The keyboards with fifteen function keys.
int KeyCount() {
  if (!lpShared) return 12;
  switch (lpShared->nKeyboardType) {
    case 0x0D01:
    case 0x0D04:
    case 0x0D06:
    case 0x0D07:
    case -2:
      return 15;
    default:
      return 12;
  }
}

}  // namespace

// Clears the drag, timer and region state; the buttons, the palette and the sizes wait for init,
// which comes as command 0 of CallUIWndProc.
CFuncKeyGuide::CFuncKeyGuide() {
  m_dwHitArea = 0;
  m_pPushBtn = m_pPrevFocusBtn = nullptr;
  m_bDragging = m_bButtonDown = 0;
  m_nHoverTimer = m_nRedrawTimer = 0;
  m_bRgnSet = m_bRgnDirty = m_bBackRgnDirty = m_bRedrawPending = 0;
}

CFuncKeyGuide::~CFuncKeyGuide() = default;

// The extent of a button along the guide. Length sums go through here so that one formula serves
// both orientations.
int CFuncKeyGuide::Length(const CQBButton& b) const { return m_bVertical ? b.GetHeight() : b.GetWidth(); }

bool CFuncKeyGuide::StatusLive() const { return m_pStatusWnd && m_pStatusWnd->IsWindow(); }

int CFuncKeyGuide::init() {
  // The handle is reset here, so init has to run before the window is created; a later call would
  // lose the handle.
  m_hWnd = nullptr;
  m_bMaximize = 0;
  m_rcWindow = RECT{};
  CQBButton::m_hInstance = hInst;
  m_nKeyCount = KeyCount();
  // The whole array is prepared although the palette gets just the first m_nKeyCount keys, because
  // setFKTable and the size and colour loops touch every key.
  for (int i = 0; i < kFKGKeys; ++i) {
    CQBButtonFkg& key = m_aKeyBtn[i];
    key.Init();
    key.SetQBButton(&m_satbFkg[i]);
    key.m_dwStyle = 0x2000000;
    key.m_Button.colSingle = GetSysColor(COLOR_BTNTEXT);
  }
  m_bPainted = m_bAppBar = m_bVerticalBeforeDock = m_bVertical = 0;
  m_nDockSize = 23;
  m_bLargeFont = 0;
  m_bGripDrag = 0;
  m_palette.Init(0, 0);
  m_palette.SetResizeEqual(1);
  m_palette.SetItem(m_aKeyBtn, m_nKeyCount);
  m_palette.SetButtonsRect(0);
  for (CQBButtonGrip* grip : {&m_btnGrip, &m_btnGripEnd}) {
    grip->Init();
    grip->SetFkgDraw(1);
    grip->SetQBButton(m_satbGrip);
    grip->SetDotIndex(3);
    grip->m_dwStyle |= 0x2000000;
  }
  // The far grip belongs to the docked form; setButtonRect shows it when the guide docks.
  m_btnGripEnd.ShowButton(0);
  m_btnGripEnd.m_dwStyle |= 0x2000002;
  m_btnMaxMin.Init(1);
  // Works on a copy of the entry, so that setting the picture leaves the table itself unchanged.
  tag_QBBUTTON maxMin = m_satbMaxMin[0];
  maxMin.pszBitmap = CPalette::ResizeBitmap2[2];
  m_btnMaxMin.SetQBButton(&maxMin);
  m_btnMaxMin.m_Button.colSingle = GetSysColor(COLOR_BTNTEXT);
  m_btnMaxMin.m_dwStyle |= 0x2000000;
  m_btnResizeStart.Init(1);
  m_btnResizeStart.SetQBButton(m_satbResize);
  m_btnResizeEnd.Init(0);
  m_btnResizeEnd.SetQBButton(m_satbResize);
  return 1;
}

// Gives the keys the functions of one row: key i takes table[state * kFKGKeys + i], so row 2
// starts at entry 2 * kFKGKeys and the table must reach to the end of the chosen row. A null table
// or a row out of range clears the keys to -1. The guide is redrawn even when nothing changed,
// unless a redraw is already waiting on the timer.
int CFuncKeyGuide::setFKTable(const WORD* table, int state) {
  if (m_pToolTip) m_pToolTip->Close();
  if (isEineLine() && m_pStatusWnd) m_pStatusWnd->CloseToolTip();
  bool changed = false;
  if (table && state >= 0 && state < kFKGRows) {
    auto* engine = static_cast<CContext*>(GetAbsEngContext(GetContext()));
    for (int i = 0; i < kFKGKeys; ++i) {
      int function = table[state * kFKGKeys + i];
      bool none = function == 0xFFFF || FunctionSwitchedOff(function);
      if (!none && engine) {
        if (engine->GetContextType() != 0) {
          // Just the low byte of the answer counts; an answer of 0x100 would leave the key without
          // a function.
          none = !(engine->IsEnableStateFKey(function) & 0xFF);
        } else {
          // Without an extension module's context the extension functions
          // have nothing to run.
          none = function >= 200 && function <= 215;
        }
      }
      if (none) function = 0xFFFF;
      if (m_aKeyBtn[i].m_Button.nFuncNo != function) changed = true;
      m_aKeyBtn[i].SetButtonFuncNo(function);
    }
  } else {
    for (CQBButtonFkg& key : m_aKeyBtn) {
      if (key.m_Button.nFuncNo != -1) changed = true;
      key.SetButtonFuncNo(-1);
    }
  }
  if (changed && SeeThrough(Background())) {
    // The see-through forms redraw a moment later, once for a burst of
    // changes.
    m_bBackRgnDirty = 1;
    // A change at 0 ms draws at once and starts the 350 ms timer. Another at 100 ms finds the
    // timer running, sets the pending flag and returns, and OnTimer then draws the latest state
    // once.
    if (m_nRedrawTimer) {
      m_bRedrawPending = 1;
      return 0;
    }
    if (m_hWnd) m_nRedrawTimer = SetTimer(m_hWnd, kRedrawTimer, 350, nullptr);
    m_bRedrawPending = 0;
  }
  updateFKG();
  return 0;
}

void CFuncKeyGuide::updateKeyTable() {
  if (m_pToolTip) m_pToolTip->Close();
  updateFKG();
}

// When the status window draws the bar, it is the one told to refresh and repaint. Otherwise the
// guide brings its own layer windows up to date before it invalidates itself.
void CFuncKeyGuide::updateFKG() {
  const int background = Background();
  if (isEineLine() && m_pStatusWnd) {
    // The status window draws the shared bar.
    if (m_bBackRgnDirty && SeeThrough(background)) m_pStatusWnd->CallUIWndProc(15, 3, 0, 0);
    m_pStatusWnd->CallUIWndProc(18, 0, 0, 0);
    m_pStatusWnd->InvalidateRect(nullptr, 0);
    return;
  }
  createSubWnd();
  InvalidateRect(nullptr, 0);
}

// Sets the thickness, 23 or 31, and passes the size on to the buttons. It doesn't lay anything
// out, so the caller has to do that afterwards.
void CFuncKeyGuide::setDetailSize(int detail) {
  m_bLargeFont = detail ? 1 : 0;
  m_nDockSize = detail ? 31 : 23;
  for (CQBButton* b : std::initializer_list<CQBButton*>{&m_btnResizeStart, &m_btnResizeEnd, &m_btnGrip, &m_btnGripEnd,
                                                        &m_btnMaxMin}) {
    b->SetDetailSize(m_bLargeFont);
  }
  for (CQBButtonFkg& key : m_aKeyBtn) key.SetDetailSize(m_bLargeFont);
}

// The length the keys can't use. Docked, that is the two grips; floating, it is both handles, one
// grip and the maximise button. The extra 2 matches the one-pixel inset that setButtonRect leaves
// at either end of a docked guide.
int CFuncKeyGuide::getSideButtonWidth() const {
  if (m_bAppBar) return Length(m_btnGrip) + Length(m_btnGripEnd) + 2;
  return Length(m_btnResizeStart) + Length(m_btnGrip) + Length(m_btnResizeEnd) + Length(m_btnMaxMin) + 2;
}

// The length of one key along the guide: 37 horizontally or 31 vertically, plus 8 for the large
// size, so a large horizontal key takes 45. With imposedToo, a length set for the shared line
// replaces these.
int CFuncKeyGuide::KeyLength(bool imposedToo) const {
  if (imposedToo && m_bOneLineSized) return m_nOneLineKeyLength;
  return (m_bVertical ? 31 : 37) + (m_bLargeFont ? 8 : 0);
}

// Also refreshes m_nKeyLength. Twelve small horizontal keys need 37 * 12 = 444, to which the side
// buttons and the palette's margins are added.
int CFuncKeyGuide::getMinimumPaletteSize() {
  m_nKeyLength = KeyLength(true);
  return m_nKeyLength * m_nKeyCount + getSideButtonWidth() + m_palette.GetPaletteMgnSize();
}

int CFuncKeyGuide::getDefMinimumPaletteSize() {
  // The settings are loaded first, so this query can change the orientation, the docked state and
  // m_rcWindow. KeyLength(false) then leaves out a length imposed by the shared line.
  setFKGSizeFromProfile();
  return KeyLength(false) * m_nKeyCount + getSideButtonWidth() + m_palette.GetPaletteMgnSize();
}

void CFuncKeyGuide::setSpTBResize(int length, int imposed) {
  if (!imposed) {
    initBackGround();
    if (SeeThrough(Background())) m_bRgnDirty = 1;
  }
  m_bOneLineSized = imposed ? 1 : 0;
  const int room = length - Length(m_btnGrip) - Length(m_btnGripEnd) - 2 - m_palette.GetPaletteMgnSize();
  // The division rounds down: a room of 500 for 12 keys gives 41 each and leaves 8 over. Both
  // lower bounds of 1 guard against a zero count and a zero or negative key length.
  m_nOneLineKeyLength = std::max(1, room / std::max(1, m_nKeyCount));
}

// The length of the guide's part of a shared line on the given edge. With a minimum of 500, a room
// of 700 gives 700; a room of 400 gives 500 and sends the status window that minimum through
// command 11; a room of 0 gives 500 without the request.
int CFuncKeyGuide::getEineLineSize(int edge) {
  const int minimum = getMinimumPaletteSize();
  if (!m_pStatusWnd) return minimum;
  const int room = static_cast<int>(m_pStatusWnd->CallUIWndProc(12, static_cast<UINT>(edge), 0, 0));
  if (room > 0 && room < minimum) {
    m_pStatusWnd->CallUIWndProc(11, static_cast<UINT>(minimum), 0, 0);
    return minimum;
  }
  return room > minimum ? room : minimum;
}

// Nonzero when guide and status window share one line. Both must be set to dock, at the same
// position and in the same orientation, with the one-line setting on, and the status window must
// answer command 6 with a positive value.
int CFuncKeyGuide::isEineLine() {
  if (!lpShared_Common) return 0;
  const tag_PltState& s = PltState;
  if (!s.bTaskbar || !s.bGuideTaskbar || s.nDispMode != s.nGuideDispMode || s.nTaskbarPos != s.nGuideTaskbarPos ||
      !s.bOneLine || !m_pStatusWnd) {
    return 0;
  }
  UINT edge = 0;
  if (m_pStatusWnd->CallUIWndProc(6, 0, reinterpret_cast<LPARAM>(&edge), 0) <= 0) return 0;
  // In Explorer on these systems the stored settings aren't enough: the guide must really be
  // docked.
  if (IsRunOnXPorLater() && fIsExplorer) return m_bAppBar;
  return 1;
}

// Stores the far corner, right and bottom, since that is the corner setFKGPos holds fixed when it
// lengthens the guide.
void CFuncKeyGuide::StorePosition() {
  if (!lpShared_Common) return;
  POINT stored{PltState.GuidePos[0], PltState.GuidePos[1]};
  // Tested before the conversion, which works on the point in place and could hide the unset
  // marker.
  const bool unset = stored.x == kPalettePosUnset || stored.y == kPalettePosUnset;
  CUIPalWnd::convPalettePosAbsolute(stored, PltState.nGuideAnchor);
  POINT point = stored;
  const POINT corner{m_rcWindow.right, m_rcWindow.bottom};
  if (m_bMaximize && !m_bVertical) {
    // Maximised across, only the height on the screen is the user's.
    if (!unset && stored.y == corner.y) return;
    // The stored x stays as it was. With (900, 700) stored and the corner now at (1280, 650), the
    // point becomes (900, 650), so the guide finds its old x again when it is no longer maximised.
    point.y = corner.y;
    if (unset) point.x = corner.x;
  } else if (m_bMaximize) {
    if (!unset && stored.x == corner.x) return;
    point.x = corner.x;
    if (unset) point.y = corner.y;
  } else {
    if (!unset && stored.x == corner.x && stored.y == corner.y) return;
    point = corner;
  }
  int anchor = PltState.nGuideAnchor;
  // The anchor goes in by address and can come back changed, so point and anchor have to be stored
  // together.
  CUIPalWnd::convPalettePosRelative(point, &anchor);
  PltState.GuidePos[0] = point.x;
  PltState.GuidePos[1] = point.y;
  PltState.nGuideAnchor = anchor;
  CheckPaletteStateChanged(1);
}

// Lays out the buttons and the key row. A floating guide is first placed by setFKGPos, because the
// rectangles below are cut from the resulting client area; a docked one keeps the place it was
// given.
void CFuncKeyGuide::setButtonRect() {
  if (lpShared_Common) m_bMaximize = PltState.bAlwaysMaxWork ? 1 : 0;
  if (!m_bAppBar) setFKGPos();
  if (lpShared_Common) Report(PltState.bAlwaysMaxWork, m_bMaximize);

  RECT client{};
  if (!GetClientRect(&client) || Empty(client)) {
    // Without a usable client area, the size comes from m_rcWindow less one pixel of frame on each
    // side.
    client = RECT{0, 0, Width(m_rcWindow) - 2, Height(m_rcWindow) - 2};
  }
  const RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  const bool floating = !m_bAppBar;
  m_btnResizeStart.ShowButton(floating);
  m_btnResizeEnd.ShowButton(floating);
  m_btnMaxMin.ShowButton(floating);
  m_btnGripEnd.ShowButton(!floating);
  const int v = m_bVertical;
  // A rectangle from extents along and across the guide.
  auto rect = [v](LONG a0, LONG a1, LONG c0, LONG c1) { return v ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1}; };
  const LONG start = v ? client.top : client.left;
  const LONG end = v ? client.bottom : client.right;
  const LONG crossStart = v ? client.left : client.top;
  const LONG crossEnd = v ? client.right : client.bottom;
  const LONG innerStart = v ? inner.top : inner.left;
  const LONG innerEnd = v ? inner.bottom : inner.right;
  const LONG innerCross = v ? inner.left : inner.top;
  const LONG innerCrossEnd = v ? inner.right : inner.bottom;
  auto cross = [v](const CQBButton& b) { return v ? b.GetWidth() : b.GetHeight(); };
  LONG rowStart = 0;
  LONG rowEnd = 0;
  if (floating) {
    // The floating order is start handle, grip, keys, maximise button, end handle. With a client
    // length of 500, an end handle of 10 and a maximise button of 20, the button spans 470 to 490
    // and the key row ends at 470.
    const LONG endHandle = end - Length(m_btnResizeEnd);
    RECT r = rect(endHandle, end, crossStart, crossEnd);
    m_btnResizeEnd.SetRect(&r, 1);
    const LONG maxStart = endHandle - Length(m_btnMaxMin);
    r = rect(maxStart, endHandle, crossStart, crossEnd);
    m_btnMaxMin.SetRect(&r, 1);
    const LONG startHandle = start + Length(m_btnResizeStart);
    r = rect(start, startHandle, crossStart, crossEnd);
    m_btnResizeStart.SetRect(&r, 1);
    const LONG gripEnd = startHandle + Length(m_btnGrip);
    r = rect(startHandle, gripEnd, innerCross, innerCross + cross(m_btnGrip));
    m_btnGrip.SetRect(&r, 1);
    rowStart = gripEnd;
    rowEnd = maxStart;
  } else {
    // A docked guide has a grip at either end, set in by one pixel, and the keys take what lies
    // between them.
    const LONG farGrip = innerEnd - Length(m_btnGripEnd);
    RECT r = rect(farGrip, innerEnd, innerCross, innerCrossEnd);
    m_btnGripEnd.SetRect(&r, 1);
    const LONG gripEnd = innerStart + Length(m_btnGrip);
    r = rect(innerStart, gripEnd, innerCross, innerCross + cross(m_btnGrip));
    m_btnGrip.SetRect(&r, 1);
    rowStart = gripEnd;
    rowEnd = farGrip;
  }
  const char* const* pictures = v ? CPalette::ResizeBitmap2H : CPalette::ResizeBitmap2;
  m_btnMaxMin.m_Button.pszBitmap = pictures[m_bMaximize ? 1 : 2];
  // On a guide too short for its side buttons the row would end before it starts; the maximum
  // makes it empty instead of inverted.
  RECT row = rect(rowStart, std::max(rowStart, rowEnd), crossStart, crossEnd);
  m_palette.SetRect(&row);

  if (floating) StorePosition();
  // A maximised length isn't stored, so nGuideSize keeps the length to return to.
  if (!m_bMaximize && floating && lpShared_Common) {
    Report(PltState.nGuideSize, v ? Height(m_rcWindow) : Width(m_rcWindow));
  }
  if (SeeThrough(Background())) m_bRgnDirty = 1;
}

// Works out the window rectangle from m_rcWindow and moves the window there. The steps build on
// each other: maximise, enforce the minimum, clip to the work area, then make room for the status
// window.
void CFuncKeyGuide::setFKGPos() {
  if (lpShared_Common) m_bMaximize = PltState.bAlwaysMaxWork ? 1 : 0;
  const RECT before = m_rcWindow;
  const int minimum = getMinimumPaletteSize();
  RECT& w = m_rcWindow;
  if (m_bMaximize) {
    // The work area is the one found from the guide's own top-left point, so with several monitors
    // the guide fills the length of the one it is on.
    RECT area{};
    GetWorkAreaFromPoint(&area, POINT{w.left, w.top});
    if (m_bVertical) {
      w.top = w.bottom - Height(area);
    } else {
      w.left = w.right - Width(area);
    }
  }
  // The guide keeps its far corner.
  if (m_bVertical && Height(w) < minimum) w.top = w.bottom - minimum;
  if (!m_bVertical && Width(w) < minimum) w.left = w.right - minimum;
  int length = m_bVertical ? Height(w) : Width(w);
  if (!m_bAppBar) {
    ClipWorkArea(&w);
    // Clipping can shorten the guide but not lengthen it.
    length = std::min(length, m_bVertical ? Height(w) : Width(w));
  }
  RECT target = m_bVertical ? RECT{w.left, w.top, w.left + m_nDockSize, w.top + length}
                            : RECT{w.left, w.top, w.left + length, w.top + m_nDockSize};
  if (lpShared_Common && PltState.bAlwaysMax && m_pStatusWnd) {
    const bool hidden = IsIconicQuibPlt() || bPltHidden;
    RECT status{};
    // While the palettes are minimised or hidden, the status window takes up room just if it is
    // still visible.
    const bool counts = hidden ? (m_pStatusWnd->IsWindowVisible() != 0) : true;
    if (counts && m_pStatusWnd->GetWindowRect(&status)) {
      RECT overlap{};
      if (IntersectRect(&overlap, &target, &status)) {
        // The guide yields to the status window, keeping the larger side.
        LONG& s = m_bVertical ? target.top : target.left;
        LONG& e = m_bVertical ? target.bottom : target.right;
        const LONG os = m_bVertical ? overlap.top : overlap.left;
        const LONG oe = m_bVertical ? overlap.bottom : overlap.right;
        // With the guide at 0 to 1000 and the status window over 700 to 900, 700 is free before it
        // and 100 after, so the guide ends at 700. On a tie the part before it is kept.
        if (os - s < e - oe) {
          s = oe;
        } else {
          e = os;
        }
        // If the remaining piece can't even hold the side buttons and margins, the guide shrinks
        // to zero length.
        if (e - s < getSideButtonWidth() + m_palette.GetPaletteMgnSize()) e = s;
      }
    }
    // The comparison is with the rectangle on entry, so repeated calls that change nothing don't
    // rebuild the background and the region.
    if (Same(target, before)) {
      m_bRgnDirty = 0;
    } else {
      initBackGround();
      m_bRgnDirty = 1;
    }
  }
  m_rcWindow = target;
  // MoveWindow sends WM_MOVE before it returns. The flag makes WinProc ignore that message, which
  // would otherwise run setButtonRect and come back here.
  m_bPlacing = 1;
  MoveWindow(target.left, target.top, Width(target), Height(target), 1);
  m_bPlacing = 0;
  if (SeeThrough(Background()) && lpShared_Common && PltState.bAlwaysMax && m_bRgnDirty) InvalidateRect(nullptr, 0);
  if (!m_bAppBar) StorePosition();
}

void CFuncKeyGuide::SetGripForm() {
  const int floating = m_bAppBar ? 0 : 1;
  for (CQBButtonGrip* grip : {&m_btnGrip, &m_btnGripEnd}) {
    // The shown state is saved and put back, so that changing the grip's form doesn't change
    // whether it is visible.
    const int shown = grip->m_bShow;
    grip->SetFkgDraw(floating);
    grip->SetQBButton(floating ? m_satbGrip : m_satbGripAppBar);
    grip->ShowButton(shown);
  }
}

// Loads the stored state into the guide. Button size, orientation and docked state come first,
// because the minimum length worked out further down depends on them.
void CFuncKeyGuide::setFKGSizeFromProfile() {
  setDetailSize(Setting(kSettingButtonSize));
  if (lpShared_Common) {
    // The zero asks for no new layout; with a nonzero value setVertical would call this method
    // again without end.
    setVertical(PltState.nGuideDispMode ? 1 : 0, 0);
    setTaskBar(PltState.bGuideTaskbar);
    m_bMaximize = m_bMaximizeBeforeDock = PltState.bAlwaysMaxWork ? 1 : 0;
  }
  if (DockingEnabled()) TBManager().SetEineLineMode(PltState.bOneLine);

  POINT end{kPalettePosUnset, kPalettePosUnset};
  if (lpShared_Common) end = POINT{PltState.GuidePos[0], PltState.GuidePos[1]};
  convPalettePosAbsolute(end, lpShared_Common ? PltState.nGuideAnchor : 3);
  RECT screen{};
  GetWorkArea(&screen);
  if (end.x < screen.left || end.x > screen.right || end.y < screen.top || end.y > screen.bottom) {
    // A position off every screen (or none stored): the bottom-right
    // corner of the primary work area.
    RECT work{};
    GetWorkAreaFromPoint(&work, POINT{0, 0});
    end = POINT{work.right - 1, work.bottom - 1};
    if (lpShared_Common) {
      POINT stored = end;
      int anchor = PltState.nGuideAnchor;
      convPalettePosRelative(stored, &anchor);
      PltState.GuidePos[0] = stored.x;
      PltState.GuidePos[1] = stored.y;
      PltState.nGuideAnchor = anchor;
      CheckPaletteStateChanged(1);
    }
  }
  if (!m_bAppBar) {
    // The stored size is raised to the minimum and the rectangle is measured back from the stored
    // corner: corner (1000, 700), size 500 and thickness 23 give 500, 677, 1000, 700. A docked
    // guide keeps its rectangle.
    const int length = std::max(getMinimumPaletteSize(), lpShared_Common ? static_cast<int>(PltState.nGuideSize) : 0);
    m_rcWindow = m_bVertical ? RECT{end.x - m_nDockSize, end.y - length, end.x, end.y}
                             : RECT{end.x - length, end.y - m_nDockSize, end.x, end.y};
  }
  SetGripForm();
}

// Turns the guide's own flag and its buttons, and nothing else. setVerticalStatus also stores the
// orientation, and setVertical can lay the guide out again as well.
void CFuncKeyGuide::SetVertical(int vertical) {
  vertical = vertical ? 1 : 0;
  m_bVertical = vertical;
  for (CQBButton* b : std::initializer_list<CQBButton*>{&m_btnResizeStart, &m_btnResizeEnd, &m_btnGrip, &m_btnGripEnd,
                                                        &m_btnMaxMin}) {
    b->SetVertical(vertical);
  }
  for (CQBButtonFkg& key : m_aKeyBtn) key.SetVertical(vertical);
  if (m_palette.GetVertical() != vertical) m_palette.SetVertical(vertical, m_bLargeFont);
}

void CFuncKeyGuide::setVerticalStatus(int vertical) {
  SetVertical(vertical);
  if (lpShared_Common) Report(PltState.nGuideDispMode, m_bVertical);
}

int CFuncKeyGuide::setVertical(int vertical, int relayout) {
  const int previous = m_bVertical;
  // The orientation is stored before setFKGSizeFromProfile runs, since that reads it back from
  // PltState and would otherwise undo the turn. Without relayout the previous orientation is
  // returned, with it zero.
  setVerticalStatus(vertical);
  if (!relayout) return previous;
  setFKGSizeFromProfile();
  m_palette.ResetButtonPlace();
  if (m_bAppBar && lpShared_Common) {
    // A docked guide turns to an edge that fits its orientation.
    const int edge = TurnedEdge(convAppBarMode(PltState.nGuideTaskbarPos), m_bVertical);
    Report(PltState.nGuideTaskbarPos, edge);
    m_abd.uEdge = static_cast<UINT>(edge);
    // The turned guide leaves the shared line, so the one-line setting is switched off before the
    // window moves.
    if (PltState.bOneLine) Report(PltState.bOneLine, 0);
    TBManager().MoveAppWindow(this, edge, m_nDockSize);
  }
  setFKGPos();
  setButtonRect();
  initBackGround();
  InvalidateRect(nullptr, 0);
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return 0;
}

// Shows the guide with the given ShowWindow command, or hides it when that is zero. Showing
// reloads the stored state first, so changed settings take effect here.
int CFuncKeyGuide::showFKG(int show, int async) {
  delete m_pToolTip;
  m_pToolTip = nullptr;
  const int background = Background();
  if (show) {
    // Noted before the settings are loaded, because setTaskBar changes m_bAppBar on the way.
    // Comparing the two tells a guide that was already docked and just moves from one that still
    // has to be attached to an edge.
    const int wasDocked = m_bAppBar;
    setFKGSizeFromProfile();
    m_palette.ResetButtonPlace();
    const int edge = lpShared_Common ? convAppBarMode(PltState.nGuideTaskbarPos) : 3;
    if (wasDocked && m_bAppBar) {
      UINT statusEdge = 0;
      if (PltState.bOneLine && PltState.nTaskbarPos == edge && PltState.bTaskbar && m_pStatusWnd &&
          m_pStatusWnd->CallUIWndProc(6, 0, reinterpret_cast<LPARAM>(&statusEdge), 0) > 0) {
        TBManager().MoveEineLine(edge);
        // The shared line was placed as a whole, so the guide reads back the rectangle it ended up
        // with.
        GetWindowRect(&m_rcWindow);
      } else {
        TBManager().MoveAppWindow(this, edge, m_nDockSize);
      }
    } else if (m_bAppBar) {
      setAppBarEdge(1, edge, m_nDockSize);
      if (m_pStatusWnd && m_pStatusWnd->CallUIWndProc(6, 0, 0, 0) <= 0) m_pStatusWnd->CallUIWndProc(4, 0, 0, 0);
    } else if (lpShared_Common && PltState.bAlwaysMax) {
      // Always maximised overrides the working state just loaded, and setFKGPos then applies it.
      PltState.bAlwaysMaxWork = 1;
      setFKGPos();
    }
    setButtonRect();
    if (fIsMorv4xxApp && background == kPltSkeleton) {
      if (m_hUIWnd) ::SendMessageA(m_hUIWnd, kRebuildLayers, 1, 0);
    } else if (SeeThrough(background)) {
      createSubWnd();
    }
    SetLayered();
  } else {
    m_pPrevFocusBtn = nullptr;
  }
  // On a shared line the status window does the drawing, so the guide's own window isn't shown.
  if (show && isEineLine()) return 0;
  if (!show) {
    // The layer windows have to be hidden separately, or they would stay on the screen without the
    // guide.
    for (CUIBkWnd* layer : {m_pBackWnd, m_pFrontWnd}) {
      if (layer) layer->ShowWindow(SW_HIDE);
    }
  }
  // The asynchronous form returns without waiting for the window to process the request.
  const BOOL result = async ? ::ShowWindowAsync(m_hWnd, show) : ShowWindow(show);
  if (show) {
    initBackGround();
    InvalidateRect(nullptr, 0);
  }
  return result;
}

// Switches between the maximised and the free length. Leaving the maximised state also turns the
// always-maximised setting off, since showFKG would otherwise maximise the guide again at once.
int CFuncKeyGuide::cursorPaletteMaxMin(CQBButton* button) {
  const char* const* pictures = m_bVertical ? CPalette::ResizeBitmap2H : CPalette::ResizeBitmap2;
  if (m_bMaximize) {
    if (lpShared_Common) {
      PltState.bAlwaysMaxWork = 0;
      Report(PltState.bAlwaysMax, 0);
    }
    m_bMaximize = 0;
    if (m_hUIWnd) ::PostMessage(m_hUIWnd, kMsgPaletteRequest, kMenuItemState, kAlwaysMaxUnchecked);
    if (button) button->m_Button.pszBitmap = pictures[2];
  } else {
    if (lpShared_Common) PltState.bAlwaysMaxWork = 1;
    m_bMaximize = 1;
    if (button) button->m_Button.pszBitmap = pictures[1];
  }
  // 4 is SW_SHOWNOACTIVATE, so the guide is shown again without taking the focus. showFKG reads
  // the new state from bAlwaysMaxWork, which is why that was written first.
  showFKG(4, 0);
  return 1;
}

// Docks, undocks or, for a docked guide with a point, moves it to the edge nearest that drop.
// Nothing happens while docking is disabled.
int CFuncKeyGuide::setAppBar(int dock, const POINT* point) {
  if (!DockingEnabled()) return 0;
  if (point && m_bAppBar) {
    // A docked guide dragged to another place.
    POINT at = *point;
    if (convAppBarMode(getAppBarEdge(&at, nullptr)) != m_nAppBarEdge) initBackGround();
    TBManager().MoveAppBar(this, at, m_nDockSize);
    m_nAppBarEdge = convAppBarMode(PltState.nGuideTaskbarPos);
    m_abd.uEdge = static_cast<UINT>(m_nAppBarEdge);
    setTaskBarModeToContext(GetContext());
    return 1;
  }
  if (Tray().bShutdown) return 0;
  // The state is recorded on the way in, so that undocking can bring the maximised state back.
  if (dock && !m_bAppBar) {
    m_bVerticalBeforeDock = m_bVertical;
    m_bMaximizeBeforeDock = m_bMaximize;
  }
  PltState.bGuideTaskbar = dock;
  const int result = CUIPalWnd::setAppBar(dock, 1, m_nDockSize, point ? getAppBarEdge(point, nullptr) : -1);
  Report(PltState.bGuideTaskbar, m_bAppBar);
  if (m_bAppBar) Report(PltState.nGuideTaskbarPos, static_cast<int>(m_abd.uEdge));
  setTaskBar(dock);
  if (m_bAppBar) {
    if (m_pStatusWnd && m_pStatusWnd->CallUIWndProc(6, 0, 0, 0) <= 0) m_pStatusWnd->CallUIWndProc(4, 0, 0, 0);
  } else {
    m_bMaximize = m_bMaximizeBeforeDock;
    // This has to be stored before setFKGSizeFromProfile, which loads m_bMaximize from it again.
    PltState.bAlwaysMaxWork = m_bMaximize;
    setFKGSizeFromProfile();
    if (!m_bAppBar && PltState.bAlwaysMax) {
      PltState.bAlwaysMaxWork = 1;
      setFKGPos();
    }
  }
  initBackGround();
  SetGripForm();
  setButtonRect();
  InvalidateRect(nullptr, 0);
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return result;
}

// Brings the docked flag, the edge and the input context in line with a request and returns the
// previous flag. Moving the window is left to the callers.
int CFuncKeyGuide::setTaskBar(int dock) {
  if (!DockingEnabled()) return 0;
  int request = dock ? 1 : 0;
  const int aside = PltState.bGuideTaskbar;
  if (request) TBManager().InitTrayIcon();
  // Without a tray manager the guide docks along the edge all the same.
  if (IsRunOnNT351()) {
    request = 0;
    PltState.bGuideTaskbar = 0;
  } else if (Tray().bShutdown) {
    request = 0;
  }
  TBManager().SetFKGuide(this);
  // WM_CREATE empties these rectangles, so the defaults are worked out at the first docking and
  // kept afterwards.
  if (request && Empty(m_rcAppBar[0])) TBManager().SetDefaultAppBar(this, 0);
  const int previous = m_bAppBar;
  m_bAppBar = request;
  m_abd.uEdge = static_cast<UINT>(convAppBarMode(PltState.nGuideTaskbarPos));
  if (!Tray().bShutdown && !IsRunOnNT351()) {
    Report(PltState.bGuideTaskbar, request);
  } else if (!IsRunOnNT351()) {
    // A shutdown drops the request but not the stored choice, which gets its earlier value back.
    PltState.bGuideTaskbar = aside;
  }
  setTaskBarModeToContext(GetContext());
  return previous;
}

// Takes the guide off its edge without writing PltState here, unlike setAppBar(0).
void CFuncKeyGuide::removeTaskBar() {
  if (!m_bAppBar) return;
  TBManager().RemoveAppBar(1);
  m_bAppBar = 0;
}

void CFuncKeyGuide::setTaskBarModeToContext(HIMC context) {
  if (!context) return;
  // A successful lock has to be matched by ImmUnlockIMC, so both failure returns come before any
  // work on the context.
  INPUTCONTEXT* input = ImmLockIMC(context);
  if (!input) return;
  SetFKGTaskBarModeToContext(input);
  ImmUnlockIMC(context);
}

void CFuncKeyGuide::OpenFKGMenu() {
  if (m_pToolTip) m_pToolTip->Close();
  if (m_hUIWnd) ::PostMessage(m_hUIWnd, kMsgPaletteRequest, kMenuOpen, 0);
}

// Finds the button under a point in client coordinates, trying the fixed buttons before the keys.
// On a miss it returns zero and leaves *button as it was, so callers start it at null.
int CFuncKeyGuide::getCursorButton(const POINT* point, CQBButton** button) {
  if (!point || !button) return 0;
  for (CQBButton* b : std::initializer_list<CQBButton*>{&m_btnResizeStart, &m_btnResizeEnd, &m_btnGrip, &m_btnGripEnd,
                                                        &m_btnMaxMin}) {
    if (b->PtInRect(point)) {
      *button = b;
      return 1;
    }
  }
  CQBButton* key = m_palette.PtInButton(point);
  if (!key) return 0;
  *button = key;
  return 1;
}

void CFuncKeyGuide::createSubWnd() {
  const int background = Background();
  // Layer windows serve just the see-through backgrounds, and not on a shared line, which the
  // status window draws.
  if (isEineLine() || !SeeThrough(background)) return;
  CreateLayerWindows(background, true);
}

void CFuncKeyGuide::updateBackColor() {
  if (lpShared) {
    CUIWnd::m_colBk = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingBackColour2)));
    m_colBk1 = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingBackColour1)));
    m_colText = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingTextColour)));
  }
  for (CQBButtonFkg& key : m_aKeyBtn) key.m_Button.colSingle = m_colText;
  m_btnMaxMin.m_Button.colSingle = m_colText;
  initBackGround();
  updateFKG();
}

// The command entry for other windows. Some commands carry pointers in data1 and data2: 5 a point,
// 17 the key table, 20 the status window and 21 a point with its result. Numbers not handled here
// go on to the base class.
LRESULT CFuncKeyGuide::CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) {
  switch (command) {
    case 0:
      return init();
    case 1:
      if (isEineLine() && m_pStatusWnd && static_cast<int>(parameter) != m_bVertical) {
        m_pStatusWnd->ResetPrevFocusBtn();
      }
      return setVertical(static_cast<int>(parameter), data1 != 0);
    case 2:
      return m_bVertical;
    case 4:
      setFKGPos();
      return 0;
    case 5:
      if (isEineLine() && m_pStatusWnd) m_pStatusWnd->ResetPrevFocusBtn();
      // With data2 at 1 or more the guide is just taken off its edge; parameter and point are
      // ignored.
      if (data2 >= 1) {
        removeTaskBar();
        return 0;
      }
      return setAppBar(static_cast<int>(parameter), reinterpret_cast<const POINT*>(data1));
    case 10:
      return m_nDockSize;
    case 11:
      setSpTBResize(static_cast<int>(parameter), data1 > 0);
      return 0;
    case 12:
      // -1 asks for the current minimum and -2 for the one without an imposed key length; other
      // values are an edge for the shared line.
      if (static_cast<int>(parameter) == -1) return getMinimumPaletteSize();
      if (static_cast<int>(parameter) == -2) return getDefMinimumPaletteSize();
      return getEineLineSize(static_cast<int>(parameter));
    case 13:
      return isEineLine();
    case 14:
      return showFKG(static_cast<int>(parameter), data2 != 0);
    case 15:
      if (parameter == 0) {
        updateBackColor();
        return 0;
      }
      return CUIPalWnd::CallUIWndProc(command, parameter, data1, data2);
    case 16:
      if (parameter) {
        // A nonzero parameter means the window was moved from outside, so its real rectangle is
        // taken over first. An empty one is refused, which keeps the last good rectangle.
        RECT r{};
        if (!GetWindowRect(&r) || Width(r) < 1 || Height(r) < 1) return 0;
        m_rcWindow = r;
      }
      setButtonRect();
      return 0;
    case 17:
      // -1 has to be tested before the mask below, which would turn it into row 65535.
      if (static_cast<int>(parameter) == -1) {
        updateKeyTable();
        return 0;
      }
      return setFKTable(reinterpret_cast<const WORD*>(data1), static_cast<int>(parameter & 0xFFFF));
    case 18:
      createSubWnd();
      return 0;
    case 20:
      m_pStatusWnd = reinterpret_cast<CUIState*>(data1);
      return 0;
    case 21:
      if (parameter) {
        return getCursorButtonRect(reinterpret_cast<const POINT*>(data1), reinterpret_cast<RECT*>(data2));
      }
      return getCursorButton(reinterpret_cast<const POINT*>(data1), reinterpret_cast<CQBButton**>(data2));
    default:
      return CUIPalWnd::CallUIWndProc(command, parameter, data1, data2);
  }
}

// The button under the pointer chooses the cursor; the arrow is used when it names none and the
// caller asks for it. With neither, the cursor stays as it is.
void CFuncKeyGuide::setCursor(int arrow) {
  LPCSTR id = nullptr;
  if (m_pPrevFocusBtn) m_pPrevFocusBtn->GetCursorID(&id);
  if (!id && arrow) id = IDC_ARROW;
  if (id == IDC_ARROW && Background() == kPltTransparent) id = MAKEINTRESOURCEA(kCursorSeeThrough);
  if (!id) return;
  HCURSOR cursor = LoadCursorA(nullptr, id);
  // An identifier the system doesn't know is looked up in the module's own resources.
  if (!cursor) cursor = LoadCursorA(m_hInst, id);
  if (cursor) SetCursor(cursor);
}

void CFuncKeyGuide::openToolTipButton(CQBButton* button) {
  if (!button || button->m_Button.nFuncNo < 0 || isMenuOpen(0) || !GetContext()) return;
  // A tip appears just for a label that was cut off; a label shown in full needs none.
  if (!button->m_bLabelCut) return;
  OpenFuncTip(button);
}

// The high word of WM_SETCURSOR's lParam names the mouse message, so presses and hovering are
// handled here. Once a press has captured the mouse, Windows stops sending WM_SETCURSOR, and
// OnMouseMove and OnLButtonUp carry the drag on.
void CFuncKeyGuide::OnSetCursor(LPARAM lParam) {
  const UINT mouse = HIWORD(lParam);
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT client = cursor;
  ScreenToClient(&client);
  CQBButton* item = nullptr;
  const int found = getCursorButton(&client, &item);
  int arrow = 0;
  if (mouse == WM_LBUTTONDOWN) {
    m_ptDownScreen = cursor;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    m_ptDown = client;
    m_bGripDrag = 0;
    if (found) {
      if (item == &m_btnResizeStart || item == &m_btnResizeEnd) {
        // The handle's style serves as the hit code, so it has to equal kHitResizeStart or
        // kHitResizeEnd, which the drag code compares it with.
        m_dwHitArea = item->m_dwStyle;
      } else if (item == &m_btnGrip || item == &m_btnGripEnd) {
        m_dwHitArea = kHitMove;
        item->SetCursorID(kCursorGripDrag);
        m_bGripDrag = 1;
      } else {
        if (m_pToolTip) m_pToolTip->Close();
        drawButton(item, 1, m_rcWindow);
        // Forgetting the hovered button makes the next move over it draw the hover state again.
        m_pPrevFocusBtn = nullptr;
        m_dwHitArea = kHitMove;
      }
      m_pPushBtn = item;
    } else {
      m_dwHitArea = control ? kHitCopy : kHitMove;
    }
    GetWindowRect(&m_rcDown);
    // m_rcDown stays as the starting rectangle of the drag while m_rcTrack follows the pointer.
    m_rcTrack = m_rcDown;
    SetCapture();
    m_bButtonDown = 1;
    StopTimer(m_nHoverTimer);
  } else if (mouse == WM_MOUSEMOVE) {
    GetWindowRect(&m_rcDown);
    if (found) {
      // Redrawing and opening a tip happen just when the pointer reaches another button, not on
      // each move within the same one.
      if (item != m_pPrevFocusBtn) {
        if (m_pPrevFocusBtn) drawButton(m_pPrevFocusBtn, 0, m_rcWindow);
        drawButton(item, 2, m_rcWindow);
        m_pPrevFocusBtn = item;
        openToolTipButton(item);
      }
    } else {
      if (m_pPrevFocusBtn) drawButton(m_pPrevFocusBtn, 0, m_rcWindow);
      m_pPrevFocusBtn = nullptr;
      arrow = 1;
    }
  } else if (mouse == WM_RBUTTONDOWN) {
    OpenFKGMenu();
  }
  setCursor(arrow);
}

void CFuncKeyGuide::OnMouseMove() {
  if (!m_bButtonDown) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Offsets are taken in screen coordinates from the point of the press, so they hold however far
  // the pointer leaves the guide.
  const int dx = cursor.x - m_ptDownScreen.x;
  const int dy = cursor.y - m_ptDownScreen.y;
  bool first = false;
  if (!m_bDragging) {
    // A slip of two pixels is still a click.
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return;
    m_bDragging = 1;
    first = true;
    if (m_pPushBtn && m_pPushBtn != &m_btnGrip && m_pPushBtn != &m_btnGripEnd) drawButton(m_pPushBtn, 0, m_rcWindow);
    // With no pushed button left, the release can't count as a click.
    m_pPushBtn = nullptr;
    TBManager().SetFKGuide(this);
    if (StatusLive()) TBManager().SetStatus(m_pStatusWnd);
  }
  if (first) {
    if (m_bAppBar) TBManager().SetDefaultAppBar(this, m_bLargeFont);
  } else {
    // The previous outline is drawn over again before m_rcTrack changes. The first move has no
    // outline yet and uses the time to set up the docking rectangles.
    DrawUIBorder(&m_rcTrack);
  }
  if (m_bAppBar) {
    getAppBarRect(&m_rcTrack, convAppBarMode(getAppBarEdge(&cursor, nullptr)));
  } else {
    // Each move starts again from the rectangle at the press, because dx and dy are totals: 20 and
    // then 30 shift the outline by 30, not by 50.
    m_rcTrack = m_rcDown;
    if (m_dwHitArea == kHitResizeStart) {
      (m_bVertical ? m_rcTrack.top : m_rcTrack.left) += m_bVertical ? dy : dx;
    } else if (m_dwHitArea == kHitResizeEnd) {
      (m_bVertical ? m_rcTrack.bottom : m_rcTrack.right) += m_bVertical ? dy : dx;
    } else {
      OffsetRect(&m_rcTrack, dx, dy);
    }
  }
  DrawUIBorder(&m_rcTrack);
}

// Works out the rectangle after a resize. With the guide at 100 to 600, the start handle released
// at 150 gives 150 to 600, and released at 700 it gives an empty rectangle at 600. The minimum
// length isn't applied here.
void CFuncKeyGuide::setResizePalette(DWORD hit, POINT release, RECT* out) const {
  const RECT& d = m_rcDown;
  const LONG at = m_bVertical ? release.y : release.x;
  const LONG downStart = m_bVertical ? d.top : d.left;
  const LONG downEnd = m_bVertical ? d.bottom : d.right;
  LONG origin = 0;
  LONG length = 0;
  if (hit == kHitResizeEnd) {
    // The far edge stops at the start edge.
    origin = downStart;
    // Releasing at 80 a guide that starts at 100 would give -20, so the length stops at zero.
    length = std::max<LONG>(0, at - origin);
  } else {
    origin = std::min(at, downEnd);
    length = downEnd - origin;
  }
  *out = m_bVertical ? RECT{d.left, origin, d.right, origin + length} : RECT{origin, d.top, origin + length, d.bottom};
}

// Ends a press as a drag or as a click, depending on whether OnMouseMove ever passed its two-pixel
// limit.
void CFuncKeyGuide::OnLButtonUp(LPARAM lParam) {
  if (!m_bButtonDown) return;
  ReleaseCapture();
  if (m_bGripDrag) {
    m_btnGrip.SetCursorID(kCursorGrip);
    m_btnGripEnd.SetCursorID(kCursorGrip);
    HCURSOR grip = LoadCursorA(m_hInst, MAKEINTRESOURCEA(kCursorGrip));
    if (grip) SetCursor(grip);
  }
  // The casts keep the sign, since a captured mouse can be left of or above the guide: 0xFFF6 has
  // to read as -10, not 65526.
  POINT client{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  POINT screen = client;
  ClientToScreen(&screen);
  if (m_bDragging) {
    if (m_pToolTip) m_pToolTip->Close();
    // Goes over the last outline once more, before the window itself moves.
    DrawUIBorder(&m_rcTrack);
    if (m_bAppBar) {
      setAppBar(1, &screen);
    } else {
      RECT to{};
      if (m_dwHitArea & 0x20000000) {
        setResizePalette(m_dwHitArea, screen, &to);
        // A guide the user sized is no longer maximised.
        m_bMaximize = 0;
        if (lpShared_Common) {
          PltState.bAlwaysMaxWork = 0;
          Report(PltState.bAlwaysMax, 0);
        }
        if (m_hUIWnd) ::PostMessage(m_hUIWnd, kMsgPaletteRequest, kMenuItemState, kAlwaysMaxUnchecked);
      } else {
        // The press was in client coordinates, and the extra 1 is the frame. Pressed at 40 and
        // released at screen 300, the window goes to 259, so the same spot lies at 259 + 1 + 40 =
        // 300.
        const LONG x = screen.x - m_ptDown.x - 1;
        const LONG y = screen.y - m_ptDown.y - 1;
        to = RECT{x, y, x + Width(m_rcDown), y + Height(m_rcDown)};
      }
      MoveWindow(&to, 1);
    }
    // Command 16 takes over the rectangle the window really got and lays the buttons out in it.
    CallUIWndProc(16, 1, 0, 0);
  } else {
    CQBButton* pushed = m_pPushBtn;
    if (pushed && pushed != &m_btnGrip && pushed != &m_btnGripEnd) drawButton(pushed, 0, m_rcWindow);
    CQBButton* item = nullptr;
    // A click counts when the release is on the button that was pressed; sliding off it cancels
    // the click.
    if (pushed && getCursorButton(&client, &item) && item == pushed) {
      if (pushed->m_dwStyle & 0x1000000) {
        cursorPaletteMaxMin(pushed);
      } else {
        // The function runs in the UI window.
        pushed->Event(m_hWnd, 1);
      }
    }
  }
  m_bDragging = 0;
  m_bButtonDown = 0;
  m_pPushBtn = nullptr;
  m_dwHitArea = 0;
}

void CFuncKeyGuide::OnTimer(UINT_PTR id) {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (id == kHoverTimer) {
    POINT client = cursor;
    ScreenToClient(&client);
    EndHoverOffButton(client);
  } else if (id == kRedrawTimer) {
    // The timer repeats by nature, so it is stopped at its first tick. If no change arrived
    // meanwhile, nothing more is drawn.
    StopTimer(m_nRedrawTimer);
    if (m_bRedrawPending) {
      // Raised again because a paint since the last change may have cleared it.
      m_bBackRgnDirty = 1;
      updateFKG();
      m_bRedrawPending = 0;
    }
  } else if (id == kLayerTimer) {
    RECT window{};
    GetWindowRect(&window);
    if (IsRunOnVer2KorLater() && Setting(kSettingAlpha) && m_nAlpha == 0 && !::PtInRect(&window, cursor)) {
      SetLayered();
    }
  }
}

void CFuncKeyGuide::OnPaint() {
  HDC dc = BeginPaint(m_hWnd, &m_ps);
  // The first paint lays the guide out from the window's real rectangle, since nothing before it
  // is sure to have done so.
  if (!m_bPainted) {
    GetWindowRect(&m_rcWindow);
    setButtonRect();
    m_bPainted = 1;
  }
  const int background = Background();
  RECT window{};
  GetWindowRect(&window);
  if (m_bAppBar) {
    // A docked guide whose shape no longer fits its orientation turns.
    if ((m_bVertical && Width(window) > Height(window)) || (!m_bVertical && Height(window) > Width(window))) {
      // The orientation changes without the full relayout, which would move the window in the
      // middle of a paint; the buttons are just laid out again.
      setVertical(!m_bVertical, 0);
      setButtonRect();
      initBackGround();
      if (SeeThrough(background)) m_bRgnDirty = 1;
    }
    // A docked guide found away from its recorded rectangle is put back there. On a shared line
    // the comparison is skipped.
    const RECT& kept = AppBarShared().rcGuideAppBar;
    if (!isEineLine() && !Empty(kept) && !Same(window, kept)) {
      initBackGround();
      if (SeeThrough(background)) m_bRgnDirty = 1;
      MoveWindow(&kept, 0);
      m_rcWindow = kept;
      setButtonRect();
    }
  }
  PaintCanvas canvas(*this, dc, background, m_bRgnDirty, m_bBackRgnDirty);
  // Cleared before the drawing starts, so a flag raised while drawing lasts until the next paint.
  m_bRgnDirty = m_bBackRgnDirty = 0;
  HDC memory = canvas.memory;
  HDC work = canvas.work;
  // The bitmap is made once and used again for as long as m_hBkBitmap is set. The handles take
  // their matching background at the same moment.
  if ((background == kPltGradation || background == kPltImage) && !m_hBkBitmap) {
    // No image path is kept here: the image background is the gradation.
    m_hBkBitmap = CreateGradationBitmap(dc, canvas.width, canvas.height, CUIWnd::m_colBk, m_colBk1, !m_bVertical,
                                        Setting(kSettingGradation));
    for (CQBButtonResize* handle : {&m_btnResizeStart, &m_btnResizeEnd}) {
      if (background == kPltGradation) {
        handle->SetInGrad(CUIWnd::m_colBk, m_colBk1);
      } else {
        handle->SetInTransparent();
      }
    }
  }
  bool ownBrush = false;
  // ownBrush comes back true when the brush is this method's to delete.
  HBRUSH backBrush = PaintBackground(memory, work, canvas.client, background, &ownBrush);
  if (ownBrush) {
    // The handles follow a solid background on every paint; a bitmap
    // background set them when it was made.
    for (CQBButtonResize* handle : {&m_btnResizeStart, &m_btnResizeEnd}) {
      if (background == kPltPlain) {
        handle->SetInPlain(CUIWnd::m_colBk);
      } else {
        handle->SetInTransparent();
      }
    }
  }
  // The keys, the maximise button, the grips and the handles.
  for (CQBButtonFkg& key : m_aKeyBtn) key.m_Button.colSingle = m_colText;
  m_btnMaxMin.m_Button.colSingle = m_colText;
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(20));
  for (CQBButton* b : std::initializer_list<CQBButton*>{&m_btnMaxMin, &m_btnGrip, &m_btnGripEnd, &m_btnResizeStart,
                                                        &m_btnResizeEnd}) {
    // Floating, this leaves out the far grip; docked, the handles and the maximise button.
    if (b->m_bShow) b->Draw(0, memory, work, 0, light, backBrush, 0, 1, canvas.FrontMask(), canvas.BackMask());
  }
  HFONT font = CreateFKGuideFont();
  HGDIOBJ oldFont = SelectObject(memory, font);
  SetTextColor(memory, m_colText);
  CPalette::m_colText = m_colText;
  m_palette.Draw(m_hWnd, memory, work, 0, light, backBrush, canvas.FrontMask(), canvas.BackMask());
  // The old font goes back first, because GDI objects shouldn't be deleted while selected into a
  // device context.
  SelectObject(memory, oldFont);
  DeleteObject(font);

  // The guide's shapes, both bordered, repaint it when they change.
  canvas.Shape(ShapeForm{1, 1, false});
  canvas.Finish();
  DeleteObject(light);
  if (ownBrush) DeleteObject(backBrush);
  EndPaint(m_hWnd, &m_ps);
}

void CFuncKeyGuide::OnNcPaint() { PaintWindowFrame(); }

// Draws a one-pixel frame in two tones, the light one along the top or left edge and the dark one
// opposite.
void CFuncKeyGuide::GradationFrame(HDC dc, int width, int height, COLORREF lightTone, COLORREF darkTone) {
  HPEN lightPen = CreatePen(PS_SOLID, 1, lightTone);
  HPEN darkPen = CreatePen(PS_SOLID, 1, darkTone);
  HGDIOBJ old = SelectObject(dc, lightPen);
  // The long edges solid, the short ends shading from light to dark
  // across the thickness.
  if (m_bVertical) {
    MoveToEx(dc, 0, 0, nullptr);
    // LineTo leaves out its end point, so a line to height ends on the last row, height - 1.
    LineTo(dc, 0, height);
    SelectObject(dc, darkPen);
    MoveToEx(dc, width - 1, 0, nullptr);
    LineTo(dc, width - 1, height);
    const RECT top{0, 0, width, 1};
    const RECT bottom{0, height - 1, width, height};
    DrawGradation(dc, lightTone, darkTone, 0, &top);
    DrawGradation(dc, lightTone, darkTone, 0, &bottom);
  } else {
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, width, 0);
    SelectObject(dc, darkPen);
    MoveToEx(dc, 0, height - 1, nullptr);
    LineTo(dc, width, height - 1);
    const RECT left{0, 0, 1, height};
    const RECT right{width - 1, 0, width, height};
    DrawGradation(dc, lightTone, darkTone, 1, &left);
    DrawGradation(dc, lightTone, darkTone, 1, &right);
  }
  // Deselects the dark pen, so that both pens can be deleted.
  SelectObject(dc, old);
  DeleteObject(lightPen);
  DeleteObject(darkPen);
}

BOOL CFuncKeyGuide::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      for (RECT& r : m_rcAppBar) r = RECT{};
      m_rcRestore = RECT{};
      TBManager().SetFKGuide(this);
      m_bAppBar = 0;
      return 0;
    case WM_DESTROY:
      // The manager must not keep a pointer to a guide whose window is gone.
      TBManager().SetFKGuide(nullptr);
      delete m_pToolTip;
      m_pToolTip = nullptr;
      DestroyLayerWindows();
      StopTimer(m_nRedrawTimer);
      StopTimer(m_nLayerTimer);
      ReleaseCapture();
      return 1;
    case WM_MOVE: {
      // setFKGPos is moving the window itself and has already stored the rectangle.
      if (m_bPlacing) return 0;
      RECT r{};
      if (GetWindowRect(&r) && !Empty(r)) m_rcWindow = r;
      setButtonRect();
      return 0;
    }
    case WM_SIZE:
      // A size change just records the rectangle; the buttons are laid out by WM_MOVE, command 16
      // or the other callers of setButtonRect.
      GetWindowRect(&m_rcWindow);
      return 1;
    case WM_PAINT:
      OnPaint();
      return 1;
    case WM_SHOWWINDOW:
      return 0;
    case WM_SETCURSOR:
      OnSetCursor(lParam);
      // Hovering calls SetLayered while the alpha is nonzero; the layer timer calls it again once
      // the alpha is zero and the pointer has left.
      if (IsRunOnVer2KorLater() && Setting(kSettingTranslucent) && m_nAlpha != 0) SetLayered();
      return 1;
    default:
      return PaletteMessage(message, wParam, lParam);
  }
}
