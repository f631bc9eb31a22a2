/*
 * Shows one short UTF-16 text in a tip window and switches the layered transparency of windows.
 * SetStrW stores a text in m_wszStr, Open creates the window, and SetPos copies the text to
 * m_wszDispStr, measures it and works out the rectangle. Painting reads m_wszDispStr, so a new
 * text reaches the screen after SetPos has run, not straight from SetStrW. Timers other than the
 * popup one are left to CToolTip.
 */
#include "ui/spell_tool_tip.h"

#include <algorithm>
#include <cstring>

#include "common/text_units.h"
#include "platform/cm_dlopen.h"
#include "platform/windows.h"
#include "ui/ucs_text.h"
#include "ui/ui_draw.h"
#include "ui/ui_placement.h"

namespace {

typedef BOOL (*LayeredProc)(HWND, COLORREF, BYTE, DWORD);

LayeredProc BindLayered() {
  static bool tried = false;
  static LayeredProc proc = nullptr;
  if (!tried) {
    // Set before the load, so a missing library or entry is remembered and not looked for again.
    // The library is kept loaded because the pointer refers into it.
    tried = true;
    HMODULE user32 = LoadLibrary("user32.dll");
    if (user32) {
      proc = reinterpret_cast<LayeredProc>(
          reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")));
    }
  }
  return proc;
}

BOOL Layered(HWND window, bool on, BYTE alpha) {
  LayeredProc proc = BindLayered();
  if (!proc) return 0;
  const LONG_PTR style = GetWindowLongA(window, GWL_EXSTYLE);
  // The style bit goes in before the attribute call, since Windows accepts layered attributes only
  // for a window that already has it.
  SetWindowLongA(window, GWL_EXSTYLE, on ? (style | WS_EX_LAYERED) : (style & ~static_cast<LONG_PTR>(WS_EX_LAYERED)));
  // With LWA_ALPHA the colour argument is ignored, so the 0 does not make black see-through.
  return proc(window, 0, alpha, LWA_ALPHA);
}

}  // namespace

// The argument's type picks the overload: a plain 200 lands here and gives alpha 128, and only a
// BYTE of 200 gives alpha 200.
BOOL SetLayeredWindow(HWND window, int on) { return Layered(window, on != 0, 128); }
// Alpha 0 takes the layered style off; it does not make the window invisible.
BOOL SetLayeredWindow(HWND window, BYTE alpha) { return Layered(window, alpha != 0, alpha); }

CSpellToolTip::CSpellToolTip() {
  m_bAutoDelay = 1;
  m_bAutoPopup = 0;
  m_bCheckParent = 0;
  m_bVertical = 0;
  m_bCloseOnCursor = 1;
  m_bHideWhenStill = 0;
  m_nAutoDelayTime = 3000;
}

CSpellToolTip::~CSpellToolTip() = default;

// The result is the full length even when the text is cut: 100 units store 80 and return 100.
// Clearing the 81-unit buffer first keeps it terminated and removes the tail of a longer earlier
// text, which SetPos would otherwise see as a difference.
int CSpellToolTip::SetStrW(const WCHAR* text) {
  const size_t length = quibtext::UnitLength(text);
  std::memset(m_wszStr, 0, sizeof m_wszStr);
  std::memcpy(m_wszStr, text, std::min<size_t>(length, kUnits) * sizeof(WCHAR));
  return static_cast<int>(length);
}

bool CSpellToolTip::IsSamePoint(const POINT& point) const { return point.x == m_ptPrev.x && point.y == m_ptPrev.y; }

void CSpellToolTip::Close() {
  if (m_nExtraTimer && IsWindow()) KillTimer(m_hWnd, m_nExtraTimer);
  if (IsWindow()) {
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  m_bShown = 0;
  m_nDelayTimer = 0;
  m_nPopupTimer = 0;
}

// A null point means (0, 0). Without show the result is that of SetPos with move 0, which is 0,
// the same as for a refused parent.
int CSpellToolTip::Open(HINSTANCE instance, HWND parent, POINT* point, RECT*, int show) {
  if (!CheckParentWnd(parent)) return 0;
  m_hInst = instance;
  m_hParent = parent;
  m_ptPrev = point ? *point : POINT{};
  m_bNoMeiryo = 1;
  if (!IsWindow()) Create(instance, parent);
  if (IsWindow()) SetWindowLongA(m_hWnd, 28, reinterpret_cast<LONG_PTR>(this));
  POINT at = m_ptPrev;
  if (show) {
    Show(at);
    return 1;
  }
  return SetPos(at, 0);
}

BOOL CSpellToolTip::GetStrSizeW(const WCHAR* text, SIZE* size) {
  LOGFONTA described{};
  GetToolTipLogFont(described);
  HDC dc = GetDC(m_hWnd);
  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = UCSCreateFontIndirect(context, &described);
  HANDLE old = UCSSelectFont(context, font);
  const BOOL ok = UCSGetTextExtentPoint32W(context, text, static_cast<int>(quibtext::UnitLength(text)), size);
  // The old font goes back before the new one is deleted, because a font must not be deleted while
  // a context still has it selected.
  UCSSelectFont(context, old);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);
  ReleaseDC(m_hWnd, dc);
  return ok;
}

void CSpellToolTip::SetPos(POINT& point) { SetPos(point, 0); }

BOOL CSpellToolTip::SetPos(POINT& point, int move) {
  LOGFONTA font{};
  GetToolTipLogFont(font);
  if (std::memcmp(&font, &m_lfCur, sizeof font) != 0 ||
      std::memcmp(m_wszStr, m_wszDispStr, kUnits * sizeof(WCHAR)) != 0) {
    // Copied before measuring, as the display copy is what gets measured and painted. A failed
    // measurement keeps the previous width and height.
    std::memcpy(m_wszDispStr, m_wszStr, sizeof m_wszDispStr);
    if (IsWindow()) InvalidateRect(m_hWnd, nullptr, 1);
    SIZE size{};
    if (GetStrSizeW(m_wszDispStr, &size)) {
      m_nTextWidth = size.cx;
      m_nTextHeight = size.cy;
    }
  }
  RECT r{point.x, point.y, 0, 0};
  // A fixed size of -1 means the text decides: a text 100 wide with a margin of 4 gives 110.
  r.right = r.left + (m_nFixedWidth != -1 ? m_nFixedWidth : m_nTextWidth + m_nMarginX + 6);
  r.bottom = r.top + (m_nFixedHeight != -1 ? m_nFixedHeight : m_nTextHeight + m_nMarginY + 6);
  ClipWorkArea(&r);
  m_rcTip = r;
  if (move && IsWindow()) return MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
  return 0;
}

void CSpellToolTip::DrawHelp(HDC dc) {
  // The global function is meant here, as the member of that name asks about the tip's own window.
  // Without a live parent nothing is drawn, yet OnPaint still ends the paint, which keeps it from
  // being asked for again.
  if (!::IsWindow(m_hParent)) return;
  RECT client{};
  GetClientRect(m_hWnd, &client);
  const COLORREF back = GetSysColor(COLOR_INFOBK);
  DrawRect(dc, back, back, &client);
  RECT work = client;
  ++work.top;
  --work.bottom;
  HUCSDC context = UCSCreateDCU(dc);
  LOGFONTA described{};
  GetToolTipLogFont(described);
  HANDLE font = UCSCreateFontIndirect(context, &described);
  HANDLE old = UCSSelectFont(context, font);
  UCSSetTextColor(context, GetSysColor(COLOR_INFOTEXT));
  UCSSetBkMode(context, TRANSPARENT);
  SIZE size{};
  const int units = static_cast<int>(quibtext::UnitLength(m_wszDispStr));
  UCSGetTextExtentPoint32W(context, m_wszDispStr, units, &size);
  // Centred: a text of 100 in a width of 110 starts at 5. A text wider than the tip starts at 0
  // and so loses its end, not its beginning.
  const int x = std::max(0, static_cast<int>((work.right - work.left - size.cx) / 2));
  UCSTextOutW(context, work.left + x, work.top, m_wszDispStr, units);
  UCSSelectFont(context, old);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);
}

void CSpellToolTip::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  DrawHelp(dc);
  EndPaint(m_hWnd, &ps);
}

void CSpellToolTip::OnTimer(UINT id, LPARAM lParam) {
  if (m_nPopupTimer && id == kPopupTimer) {
    // Window timers repeat, so this one is killed to make the tip pop up once.
    KillTimer(m_hWnd, kPopupTimer);
    m_nPopupTimer = 0;
    ControlCaretPosWindow(m_hParent, nullptr, 0);
    ShowNow();
    return;
  }
  CToolTip::OnTimer(id, lParam);
}
