/*
 * Runs a tip from opening to closing. Open checks the parent, picks the text, creates the window
 * when there is none and passes the point to Show; SetPos measures and places the tip before a
 * timer or ShowNow brings it up. ToolTipWndProc finds the object through a window long and hands
 * it painting, cursor and timer messages. The tips share m_hPrevWnd, so that opening one can close
 * the one before. Close destroys the window but keeps the text.
 */
#include "ui/tool_tip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/windows.h"
#include "ui/ui_placement.h"
#include "ui/ui_wnd.h"

const char* cszToolTipClassName = "QUIB20ToolTip";

HWND CToolTip::m_hPrevWnd = nullptr;

namespace {

// The tip whose window is being created: its WM_CREATE comes before
// window long 0 is set.
CToolTip* g_creating = nullptr;

// Byte offsets of the window longs that lead back to the object: the first serves messages, the
// second lets a later tip close this one. A 4-byte long at 28 ends at 32, the cbWndExtra of
// RegisterClassA.
constexpr int kWordTip = 0;
constexpr int kWordOpener = 28;

// The fixed gothic face and the face replaced by it, in the system code
// page.
const char kGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
const char kMeiryo[] = "\x83\x81\x83\x43\x83\x8A\x83\x49";

bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || c >= 0xE0; }

// The bytes of the character at `at` (a lead byte at the very end is one).
int CharBytes(const char* text, size_t at, size_t length) {
  return LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length ? 2 : 1;
}

// Clearing the whole array ends the name in zero even when it is cut to 31 bytes, and leaves no
// stray bytes for the memcmp of fonts in SetPos.
void SetFace(LOGFONTA& font, const char* face) {
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
}

}  // namespace

CToolTip::CToolTip() { init_data(); }

// Also runs from Close, so the function number and fixed sizes must be set again after closing,
// while the text, margins and mode flags stay. The zeroed m_lfCur makes the next SetPos measure
// again.
void CToolTip::init_data() {
  m_hWnd = nullptr;
  m_hParent = nullptr;
  m_hInst = nullptr;
  m_nFuncNo = -1;
  m_nShownFuncNo = -1;
  m_rcTool = RECT{};
  m_nLineHeight = 0;
  m_nExtraTimer = 0;
  m_nFixedWidth = -1;
  m_nFixedHeight = -1;
  std::memset(&m_lfCur, 0, sizeof m_lfCur);
}

CToolTip::~CToolTip() {
  if (IsWindow()) {
    // Both back pointers go first, so that messages sent during destruction no longer reach this
    // object.
    SetWindowLongA(m_hWnd, kWordTip, 0);
    SetWindowLongA(m_hWnd, kWordOpener, 0);
    DestroyWindow(m_hWnd);
  }
  m_hWnd = nullptr;
  // Windows refuses to unregister a class that still has windows, so this must follow
  // DestroyWindow.
  if (m_hInst) UnregisterClassA(cszToolTipClassName, m_hInst);
}

ATOM CToolTip::RegisterClassA() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = 0x10803;
  wc.lpfnWndProc = ToolTipWndProc;
  wc.cbWndExtra = 32;
  wc.hInstance = m_hInst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = cszToolTipClassName;
  return RegisterClassExA(&wc);
}

int CToolTip::Create(HINSTANCE instance, HWND parent) {
  m_hInst = instance;
  RegisterClassA();
  g_creating = this;
  m_hWnd = CreateWindowExA(0, cszToolTipClassName, "", 0x88800000, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
  g_creating = nullptr;
  if (m_hWnd) SetWindowLongA(m_hWnd, kWordTip, reinterpret_cast<LONG_PTR>(this));
  m_bShown = 0;
  return m_hWnd != nullptr;
}

BOOL CToolTip::IsWindow() const { return m_hWnd ? ::IsWindow(m_hWnd) : 0; }

// Walks from the start, because a trail byte seen alone can look like a character of its own. With
// limit 80, 79 single bytes followed by a two-byte character give 79, as the pair would end at 81.
size_t CToolTip::FitBytes(const char* text, size_t limit) {
  const size_t length = std::strlen(text);
  size_t at = 0;
  while (at < length) {
    const int n = CharBytes(text, at, length);
    if (at + static_cast<size_t>(n) > limit) break;
    at += static_cast<size_t>(n);
  }
  return at;
}

// Null counts as empty text. Resetting the function numbers makes the next Open show this text
// instead of loading one from the resources.
int CToolTip::SetStr(const char* text) {
  char next[kTextBytes + 1] = {};
  if (text) std::memcpy(next, text, FitBytes(text, kTextBytes));
  const int changed = std::strcmp(m_szStr, next);
  std::memcpy(m_szStr, next, sizeof m_szStr);
  m_nFuncNo = -1;
  m_nShownFuncNo = -1;
  return changed;
}

// Returns the old value so that a caller can put it back, as the other setters do. A timer already
// running is not changed.
int CToolTip::SetAutoPopup(int on) {
  const int previous = m_bAutoPopup;
  m_bAutoPopup = on;
  return previous;
}

int CToolTip::SetAutoDelay(int on) {
  const int previous = m_bAutoDelay;
  m_bAutoDelay = on;
  return previous;
}

int CToolTip::SetAutoPopupTime(int ms) {
  const int previous = m_nAutoPopupTime;
  m_nAutoPopupTime = ms;
  return previous;
}

int CToolTip::SetAutoDelayTime(int ms) {
  const int previous = m_nAutoDelayTime;
  m_nAutoDelayTime = ms;
  return previous;
}

int CToolTip::SetFuncNo(int function) {
  const int previous = m_nFuncNo;
  m_nFuncNo = function;
  return previous;
}

// Reads the opener from the window itself: a tip closed meanwhile has no window left, so it is not
// called. A tip with m_bPrevDestroy off stays open.
void CToolTip::ClosePrevWindowHelp() {
  if (!m_hPrevWnd || !::IsWindow(m_hPrevWnd)) return;
  CToolTip* opener = reinterpret_cast<CToolTip*>(GetWindowLongA(m_hPrevWnd, kWordOpener));
  if (opener && opener->IsPrevDestroy()) opener->Close();
}

// With m_bCheckParent off, a live window is enough. Otherwise the cursor must be in the client
// area, whose right and bottom edges are outside: in a client 100 wide, x 99 passes and x 100 does
// not.
int CToolTip::CheckParentWnd(HWND parent) {
  if (!::IsWindow(parent)) return 0;
  if (!m_bCheckParent) return 1;
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT local = cursor;
  int result = ScreenToClient(parent, &local) ? 1 : 0;
  RECT client{};
  GetClientRect(parent, &client);
  if (local.x < client.left || local.x >= client.right || local.y < client.top || local.y >= client.bottom) return 0;
  if (WindowFromPoint(cursor) == parent) return result;
  // Another window, perhaps a child of the parent, lies under the cursor, so the earlier tip goes
  // too.
  ClosePrevWindowHelp();
  return 0;
}

void CToolTip::Open(HINSTANCE instance, HWND parent, POINT* point, RECT* tool) {
  if (!CheckParentWnd(parent)) return;
  m_hParent = parent;
  m_hInst = instance;
  if (m_nFuncNo != -1) {
    // This function's tip is already up or waiting for its timer; going on would restart the
    // delay.
    if (m_nFuncNo == m_nShownFuncNo) return;
    char text[kTextBytes] = {};
    // Function 5 with resource index 1000 loads string 1005. When nothing loads, the earlier text
    // stays.
    if (LoadString(instance, static_cast<UINT>(m_nFuncNo + m_nResourceIndex), text, sizeof text) > 0) {
      std::memset(m_szStr, 0, sizeof m_szStr);
      std::memcpy(m_szStr, text, sizeof text);
    }
  }
  m_rcTool = tool ? *tool : RECT{};
  if (!IsWindow()) Create(instance, parent);
  // Must come before m_hPrevWnd is overwritten, or the earlier tip could not be found. A tip
  // reusing its own window must not close itself.
  if (m_hWnd != m_hPrevWnd) ClosePrevWindowHelp();
  m_hPrevWnd = m_hWnd;
  if (IsWindow()) SetWindowLongA(m_hWnd, kWordOpener, reinterpret_cast<LONG_PTR>(this));
  m_nShownFuncNo = m_nFuncNo;
  POINT at = point ? *point : POINT{};
  Show(at);
}

// The timers belong to the window, so this has to run before DestroyWindow. The zeroed identifiers
// make OnTimer ignore a WM_TIMER already in the queue.
void CToolTip::StopTimers() {
  if (m_nDelayTimer) KillTimer(m_hWnd, kDelayTimer);
  if (m_nPopupTimer) KillTimer(m_hWnd, kPopupTimer);
  m_nDelayTimer = 0;
  m_nPopupTimer = 0;
}

void CToolTip::ShowNow() {
  SetWindowPos(m_hWnd, HWND_TOPMOST, m_rcTip.left, m_rcTip.top, m_rcTip.right - m_rcTip.left,
               m_rcTip.bottom - m_rcTip.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m_bShown = 1;
  if (m_bAutoDelay) {
    GetCursorPos(&m_ptCursor);
    m_nDelayTimer = SetTimer(m_hWnd, static_cast<UINT>(kDelayTimer), static_cast<UINT>(m_nAutoDelayTime), nullptr);
  }
}

// Hide returns early for a tip not shown, so a popup timer still pending from an earlier call is
// stopped here first.
void CToolTip::Show() {
  StopTimers();
  Hide();
  if (m_bAutoPopup) {
    m_nPopupTimer = SetTimer(m_hWnd, static_cast<UINT>(kPopupTimer), static_cast<UINT>(m_nAutoPopupTime), nullptr);
    return;
  }
  ShowNow();
}

void CToolTip::Show(POINT& point) {
  // Placing comes first because ShowNow takes its rectangle from m_rcTip, possibly not until the
  // timer fires.
  SetPos(point);
  Show();
}

int CToolTip::Hide() {
  if (!m_bShown) return 0;
  StopTimers();
  if (IsWindow()) ShowWindow(m_hWnd, SW_HIDE);
  m_nShownFuncNo = -1;
  m_bShown = 0;
  return 1;
}

void CToolTip::Close() {
  StopTimers();
  if (IsWindow()) {
    SetWindowLongA(m_hWnd, kWordTip, 0);
    SetWindowLongA(m_hWnd, kWordOpener, 0);
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  m_bShown = 0;
  init_data();
}

// The delay timer repeats until Hide stops it. With m_bHideWhenStill on, a tick that finds the
// cursor moved only stores its position. At 500 ms, a cursor that moved before the first tick and
// then rests lets the tip go at the second, after about 1000 ms. With the flag off, the first tick
// hides it.
void CToolTip::OnTimer(UINT id, LPARAM) {
  POINT cursor{};
  GetCursorPos(&cursor);
  // The stored identifiers say which timer runs; the message names it.
  if (m_nDelayTimer && id == kDelayTimer) {
    if (m_bHideWhenStill && (cursor.x != m_ptCursor.x || cursor.y != m_ptCursor.y)) {
      m_ptCursor = cursor;
    } else {
      Hide();
    }
  } else if (m_nPopupTimer && id == kPopupTimer) {
    KillTimer(m_hWnd, kPopupTimer);
    m_nPopupTimer = 0;
    ShowNow();
  }
}

// Takes the system status font, or builds a fixed one when that cannot be read; the result is
// non-zero either way. Escapement counts tenths of a degree, so 2700 turns the line by 270 degrees
// to run downwards.
BOOL CToolTip::GetToolTipLogFont(LOGFONTA& font) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  const BOOL ok = SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  if (ok) {
    font = metrics.lfStatusFont;
    if (m_bVertical) {
      font.lfEscapement = 2700;
      char face[LF_FACESIZE + 2] = {};
      std::snprintf(face, sizeof face, "@%s", font.lfFaceName);
      SetFace(font, face);
    }
    if (m_bNoMeiryo) {
      const std::string vertical = std::string("@") + kMeiryo;
      if (m_bVertical && vertical == font.lfFaceName) {
        SetFace(font, (std::string("@") + kGothic).c_str());
      } else if (!m_bVertical && std::strcmp(font.lfFaceName, kMeiryo) == 0) {
        SetFace(font, kGothic);
      }
    }
    return ok;
  }
  std::memset(&font, 0, sizeof font);
  font.lfHeight = -12;
  font.lfCharSet = SHIFTJIS_CHARSET;
  if (m_bVertical) {
    SetFace(font, (std::string("@") + kGothic).c_str());
    font.lfEscapement = 2700;
    font.lfOrientation = 2700;
  } else {
    SetFace(font, kGothic);
  }
  return 1;
}

BOOL CToolTip::GetStrSize(const char* text, SIZE* size) {
  LOGFONTA described{};
  GetToolTipLogFont(described);
  HFONT font = CreateFontIndirectA(&described);
  HDC dc = GetDC(m_hWnd);
  HGDIOBJ old = SelectObject(dc, font);
  const BOOL ok = GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), size);
  // A font must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  DeleteObject(font);
  return ok;
}

// The callback captures nothing, so that it converts to a plain function pointer; the address of
// found travels as the LPARAM. Returning 0 ends the search at the first match.
int CToolTip::IsTTOTFont(const LOGFONTA& font) {
  LOGFONTA copy = font;
  int found = 0;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(
      dc, &copy,
      [](const LOGFONTA*, const TEXTMETRICA* metrics, DWORD type, LPARAM data) -> int {
        const auto* extended = reinterpret_cast<const NEWTEXTMETRICA*>(metrics);
        if ((type & TRUETYPE_FONTTYPE) || (extended && (extended->ntmFlags & 0x60000))) {
          *reinterpret_cast<int*>(data) = 1;
          return 0;
        }
        return 1;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

void CToolTip::SetPos(POINT& point) {
  LOGFONTA font{};
  GetToolTipLogFont(font);
  // Draw records the font in m_lfCur, so a tip not yet painted is measured at each call; later
  // only a new font or text costs a measurement.
  if (std::memcmp(&font, &m_lfCur, sizeof font) != 0 || std::memcmp(m_szDispStr, m_szStr, kTextBytes) != 0) {
    std::memcpy(m_szDispStr, m_szStr, sizeof m_szDispStr);
    if (IsWindow()) InvalidateRect(m_hWnd, nullptr, 1);
    if (m_bVertical) {
      // Characters are stacked, so the width is the widest and the height the sum: sizes 12 by 12
      // and 6 by 12 give 12 by 24.
      int widest = 0, total = 0;
      const size_t length = std::strlen(m_szDispStr);
      for (size_t at = 0; at < length;) {
        const int n = CharBytes(m_szDispStr, at, length);
        char one[3] = {};
        std::memcpy(one, m_szDispStr + at, static_cast<size_t>(n));
        SIZE size{};
        if (GetStrSize(one, &size)) {
          widest = std::max(widest, static_cast<int>(size.cx));
          total += size.cy;
        }
        at += static_cast<size_t>(n);
      }
      m_nTextWidth = widest;
      m_nTextHeight = total;
    } else {
      SIZE size{};
      if (GetStrSize(m_szDispStr, &size)) {
        m_nTextWidth = size.cx;
        m_nTextHeight = size.cy;
      }
    }
  }
  RECT r{point.x, point.y, 0, 0};
  // The 4 leaves 2 pixels on each side, matching Draw, which starts horizontal text 2 in from the
  // left and top. A text 100 wide with no margin gives 104; a fixed size replaces the whole sum.
  r.right = r.left + (m_nFixedWidth != -1 ? m_nFixedWidth : m_nTextWidth + m_nMarginX + 4);
  r.bottom = r.top + (m_nFixedHeight != -1 ? m_nFixedHeight : m_nTextHeight + m_nMarginY + 4);
  if (!m_bNoClip) ClipWorkArea(&r);
  m_rcTip = r;
  if (m_bShown && IsWindow()) {
    SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Paints m_szDispStr, the copy made by SetPos. Null colours mean the system tip colours. The
// caller's rect is altered: it moves in by a pixel, and for vertical text its top advances past
// each character drawn.
void CToolTip::Draw(HDC dc, RECT& rect, COLORREF* text, COLORREF* background, int left) {
  LOGFONTA described{};
  GetToolTipLogFont(described);
  HFONT font = CreateFontIndirectA(&described);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const COLORREF textColour = text ? *text : GetSysColor(COLOR_INFOTEXT);
  const COLORREF backColour = background ? *background : GetSysColor(COLOR_INFOBK);
  HBRUSH brush = CreateSolidBrush(backColour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, textColour);
  ++rect.left;
  ++rect.top;
  const size_t length = std::strlen(m_szDispStr);
  if (!m_bVertical) {
    TextOutA(dc, rect.left + 1, rect.top + 1, m_szDispStr, static_cast<int>(length));
  } else {
    for (size_t at = 0; at < length && rect.top < rect.bottom;) {
      const int n = CharBytes(m_szDispStr, at, length);
      SIZE size{};
      GetTextExtentPoint32A(dc, m_szDispStr + at, n, &size);
      TextOutA(dc, left ? rect.left : rect.right, rect.top, m_szDispStr + at, n);
      rect.top += size.cy;
      at += static_cast<size_t>(n);
    }
  }
  if (oldColour != CLR_INVALID) SetTextColor(dc, oldColour);
  SelectObject(dc, oldFont);
  m_lfCur = described;
  DeleteObject(font);
}

void CToolTip::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  // Draw leaves the background mode changed; restoring the saved state undoes that.
  const int saved = SaveDC(dc);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  Draw(dc, client, nullptr, nullptr, 0);
  RestoreDC(dc, saved);
  EndPaint(m_hWnd, &ps);
}

BOOL CToolTip::WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_PAINT:
      OnPaint(wParam, lParam);
      *result = 0;
      return 1;
    case WM_SETCURSOR:
      if (m_bCloseOnCursor) Close();
      return 0;
    case WM_TIMER:
      OnTimer(static_cast<UINT>(wParam), lParam);
      *result = 0;
      return 1;
    default:
      return 0;
  }
}

BOOL CToolTip::GetTipRect(RECT* rect) {
  if (!IsWindow()) return 0;
  return GetWindowRect(m_hWnd, rect);
}

// Gives the place worked out for the tip, which is known even while it still waits for its timer;
// GetTipRect asks the window instead.
BOOL CToolTip::GetTipDisplayRect(RECT* rect, int visibleOnly) {
  if (!IsWindow()) return 0;
  if (visibleOnly && !IsWindowVisible(m_hWnd)) return 0;
  *rect = m_rcTip;
  return 1;
}

// Messages that find no object get default handling. Exceptions stop here because they must not
// pass into the system code that called.
LRESULT ToolTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (fDllDetached) return DefWindowProcA(window, message, wParam, lParam);
    CToolTip* tip = reinterpret_cast<CToolTip*>(GetWindowLongA(window, 0));
    if (!tip && message == WM_CREATE) tip = g_creating;
    if (!tip) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
      SetWindowLongA(window, 0, 0);
      SetWindowLongA(window, 28, 0);
      return DefWindowProcA(window, message, wParam, lParam);
    }
    // During WM_CREATE m_hWnd is not stored yet, so IsWindow would still fail.
    if (message == WM_CREATE || tip->IsWindow()) {
      LRESULT result = 0;
      if (tip->WndProc(message, wParam, lParam, &result)) return result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

// The caller gets the framed size back. A text of 100 by 16 becomes 108 by 21; for vertical text
// the box is then 21 wide and 108 high, with its top right corner kept.
void CToolTip::PlaceFramed(int& width, int& height) {
  if (width != 0) {
    width += 8;
    height += 5;
  }
  RECT r = m_rcTip;
  if (m_bVertical) {
    r.left = r.right - height;
    r.bottom = r.top + width;
  } else {
    r.right = r.left + width;
    r.bottom = r.top + height;
  }
  ClipWorkArea(&r);
  m_rcTip = r;
  Hide();
  if (IsWindow()) MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
  Show();
}
