/*
 * Measures a tip's main text and its two key lines, paints them narrow or widened, and turns a
 * click into a function posted to the parent window. Open measures the text m_wszStr already
 * holds, then places the window and restarts the wait. DrawHelp paints later from the key lines
 * and line height that SetStringData left in the members, so the two must agree on the spacing. A
 * button press takes the mouse capture and the release gives it back. Close ends the timers, the
 * capture and the window.
 */
#include "ui/conjecture_tip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/text_units.h"
#include "platform/core/dual_string.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/quib_dialog.h"
#include "shell/menu_keys.h"
#include "ui/tip_text.h"
#include "ui/ucs_text.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "ui/qb_button.h"

char CConjectureTip::m_szFontName[33] = {};
int CConjectureTip::m_bUserFontName = 0;

namespace {

// Function numbers: each is looked up for its assigned key, and kCommit is also what a click posts
// to the parent.
constexpr int kCommit = 60;
constexpr int kCorrectAndRegister = 65;
constexpr int kInputSaving = 158;

// A text of the tip in the system code page.
std::string Narrow(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// The key line: the format with the key's name, or the text for a function
// without a key; bounded by the line's bytes.
void KeyLine(char* out, const char16_t* format, WORD key) {
  // The name starts empty, so a key of 0xFFFF, or one for which no name is written, falls through
  // to the "no key" text.
  char name[64] = {};
  if (key != 0xFFFF) keycodeToString(key, name);
  std::string shown = name[0] ? std::string(name) : Narrow(u"(キー割付なし)");
  // The size includes the terminator, so `out` must have kKeyBytes + 1 bytes; a longer line is
  // cut. The format must hold exactly one %s.
  std::snprintf(out, CConjectureTip::kKeyBytes + 1, Narrow(format).c_str(), shown.c_str());
}

}  // namespace

CConjectureTip::CConjectureTip() : CWaitTip(m_szFontName, m_bUserFontName) {}

CConjectureTip::~CConjectureTip() = default;

void CConjectureTip::SetStringData() {
  m_szKeyStr[0] = 0;
  m_szKeyStr2[0] = 0;
  HDC dc = GetDC(m_hWnd);
  HUCSDC context = UCSCreateDCU(dc);
  const SIZE str = MeasureTipTextW(context, TipUpright(TextFont()), m_wszStr,
                                   static_cast<int>(quibtext::UnitLength(m_wszStr)));
  m_nStrWidth = str.cx;
  m_nStrHeight = str.cy;
  LOGFONTA plain{};
  GetToolTipLogFont(plain);
  // Window long 0 of the parent holds the input context. Without a parent or an engine context,
  // keyOf answers 0xFFFF and the lines say that no key is assigned.
  CContext* engine = static_cast<CContext*>(
      GetAbsEngContext(reinterpret_cast<HIMC>(m_hParent ? GetWindowLongA(m_hParent, 0) : 0)));
  auto keyOf = [engine](int function) -> WORD { return engine ? engine->GetAAJFromFKey(function) : 0xFFFF; };
  const bool learn = m_nKind == kLearnKind;
  KeyLine(m_szKeyStr, learn ? u"学習する : %s" : u"確定 : %s", keyOf(kCommit));
  const SIZE first = MeasureTipTextA(context, plain, m_szKeyStr);
  m_nExpWidth = std::max(static_cast<int>(first.cx), m_nStrWidth);
  m_nExpHeight = first.cy + m_nStrHeight;
  // While the word registration dialog is open the second line stays empty, and DrawHelp then
  // leaves it out.
  if (!fRegWordDlgOpened) {
    if (learn) {
      KeyLine(m_szKeyStr2, u"修正して単語登録 : %s", keyOf(kCorrectAndRegister));
    } else {
      KeyLine(m_szKeyStr2, u"省入力候補 : %s", keyOf(kInputSaving));
    }
  }
  SIZE second = MeasureTipTextA(context, plain, m_szKeyStr2);
  // An empty line must not widen the tip; only its width is dropped here, its measured height
  // still counts below.
  if (!m_szKeyStr2[0]) second.cx = 0;
  m_nExpWidth = std::max(static_cast<int>(second.cx), m_nExpWidth);
  m_nExpHeight += second.cy + 5;
  m_nLineHeight = m_nStrHeight;
  // The text context was made on this device context, so it goes first.
  UCSDeleteDCU(context);
  ReleaseDC(m_hWnd, dc);
}

// Shows the tip for `parent`, reusing a window that already exists. A refused parent returns 0
// before any member changes; a null point means 0,0.
int CConjectureTip::Open(HINSTANCE instance, HWND parent, ULONG kind, POINT* point, RECT*) {
  if (!CheckParentWnd(parent)) return 0;
  m_hParent = parent;
  m_hInst = instance;
  m_nKind = static_cast<int>(kind);
  // A learning proposal is widened from the start instead of after the wait.
  if (m_nKind == kLearnKind) m_bExpand = 1;
  if (!IsWindow()) Create(instance, parent);
  if (IsWindow()) SetWindowLongA(m_hWnd, 28, reinterpret_cast<LONG_PTR>(this));
  m_ptPrev = point ? *point : POINT{};
  m_rcTip = RECT{m_ptPrev.x, m_ptPrev.y, m_ptPrev.x, m_ptPrev.y};
  SetStringData();
  SetHelpWndPos();
  ResetWaitTimer();
  ControlCaretPosWindow(parent, nullptr, 0);
  return 1;
}

void CConjectureTip::DrawHelp(HDC dc) {
  if (!::IsWindow(m_hParent)) return;
  LOGFONTA plainFont{};
  GetToolTipLogFont(plainFont);
  TipCanvas c(m_hWnd, dc, TextFont(), plainFont);
  const RECT& work = c.work;
  const int units = static_cast<int>(quibtext::UnitLength(m_wszStr));
  const SIZE size = c.ExtentW(m_wszStr, units);
  if (!m_bExpand) {
    c.OnlyLineW(m_wszStr, units, size.cx, m_bVertical != 0);
  } else if (!m_bVertical) {
    const bool oneLine = m_nKind == kLearnKind && fRegWordDlgOpened;
    RECT area = work;
    // Keeps room at the bottom for the key lines and the gap of 5. With a work bottom of 60 and a
    // line height of 16, two lines put area.bottom at 23, the rule at 25 and the key lines at 28
    // and 44; a single line puts area.bottom at 39 and the key line at 44.
    area.bottom -= oneLine ? m_nLineHeight + 5 : 2 * m_nLineHeight + 5;
    c.TextW(TipCanvas::Centred(area, size.cx), area.top + 1, m_wszStr, units);
    c.UsePlain();
    const int firstBottom = area.bottom + m_nLineHeight + 5;
    c.TextA(TipCanvas::Centred(work, c.WidthA(m_szKeyStr)), firstBottom - m_nLineHeight, m_szKeyStr);
    if (m_szKeyStr2[0]) c.TextA(TipCanvas::Centred(work, c.WidthA(m_szKeyStr2)), firstBottom, m_szKeyStr2);
    c.Rule(work.left, area.bottom + 2, work.right, area.bottom + 2);
  } else {
    // Vertical columns step leftwards: with a work right of 100 and a line height of 16, the text
    // is at 98, the rule at 79 and the key lines at 77 and 61.
    const int x0 = work.right - 2, y = work.top + 2;
    c.TextW(x0, y, m_wszStr, units);
    c.UsePlain();
    const int x1 = x0 - m_nLineHeight - 5;
    c.TextA(x1, y, m_szKeyStr);
    if (m_szKeyStr2[0]) c.TextA(x1 - m_nLineHeight, y, m_szKeyStr2);
    c.Rule(x1 + 2, y - 3, x1 + 2, work.bottom);
  }
}

void CConjectureTip::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  DrawHelp(dc);
  EndPaint(m_hWnd, &ps);
}

// Asks for the cursor's current position rather than the one in a message; the right and bottom
// edges are outside.
bool CConjectureTip::isInCursor() const {
  if (!m_hWnd) return false;
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(m_hWnd, &pt);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  return pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom;
}

// Releases only a capture this tip took, so that another window's capture is left alone.
void CConjectureTip::releaseCaptured() {
  if (m_bCaptured) ReleaseCapture();
  m_bCaptured = 0;
}

// Recognises the press from the mouse message carried by WM_SETCURSOR. The capture makes the
// release arrive here even when the cursor has left the tip by then.
int CConjectureTip::OnSetCursor(HWND window, UINT, UINT mouseMessage) {
  if (!window || !IsWindow() || !isInCursor() || mouseMessage != WM_LBUTTONDOWN) return 0;
  SetCapture(m_hWnd);
  m_bCaptured = 1;
  InvalidateRect(m_hWnd, nullptr, 0);
  return 1;
}

int CConjectureTip::OnMouseMove(WPARAM keys) {
  if (!isInCursor() || !(keys & MK_LBUTTON)) return 0;
  InvalidateRect(m_hWnd, nullptr, 0);
  return 1;
}

int CConjectureTip::OnLButtonUp() {
  // A release outside the tip commits nothing, so dragging off cancels the click. The cursor is
  // tested while the capture is still held.
  if (isInCursor()) PostMessage(m_hParent, kMsgPaletteRunFunc, kCommit, 0);
  releaseCaptured();
  return 1;
}

// The three mouse messages never reach the base class, even when their handler declines them.
BOOL CConjectureTip::WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam))) {
        *result = 1;
        return 1;
      }
      return 0;
    case WM_MOUSEMOVE:
      if (OnMouseMove(wParam)) {
        *result = 0;
        return 1;
      }
      return 0;
    case WM_LBUTTONUP:
      if (OnLButtonUp()) {
        *result = 0;
        return 1;
      }
      return 0;
    default:
      return CToolTip::WndProc(message, wParam, lParam, result);
  }
}

void CConjectureTip::Close() {
  if (m_nExtraTimer && IsWindow()) KillTimer(m_hWnd, m_nExtraTimer);
  KillWaitTimer();
  if (IsWindow()) {
    releaseCaptured();
    // If the window cannot be destroyed, the handle and the remaining state are kept.
    if (!DestroyWindow(m_hWnd)) return;
    m_hWnd = nullptr;
  }
  m_bShown = 0;
  m_nDelayTimer = 0;
  m_nPopupTimer = 0;
  init_data();
  m_bExpand = 0;
  // The lowest LONG in both coordinates stands for no position; the next Open overwrites it.
  m_ptPrev = POINT{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
}
