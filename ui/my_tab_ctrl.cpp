/*
 * Shows a row of named tabs in a child window of its own and tells the parent when another one
 * becomes current. Create stores the object's pointer in the window's extra bytes, and
 * TabCtrlWndProc fetches it there to pass messages on. A new size or name runs updateTextInfo,
 * which lays out the rectangles that both DrawTabs and TagFromPoint use. A click arrives through
 * WM_SETCURSOR and ends in SetCurrent, which redraws the tabs and sends kMsgTabChanged.
 */
#include "ui/my_tab_ctrl.h"

#include <cstring>

#include "platform/windows.h"
#include "ui/ui_draw.h"
#include "ui/ui_wnd.h"

namespace {

const char kClassName[] = "QUIB20TabCtrl";

// The proportional gothic face, in the system code page.
const char kFace[] = "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

void LineTo2(HDC dc, int x1, int y1, int x2, int y2) {
  // LineTo leaves out its end point, so the pixel at x2, y2 is not drawn.
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// The bytes of at most `limit` that end on a character boundary of the
// Shift-JIS text.
size_t CutOnCharacter(const char* text, size_t limit) {
  size_t at = 0;
  const size_t length = std::strlen(text);
  while (at < length) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    // A lead byte at the very end has no partner and counts as one byte, so the scan does not run
    // past the terminator.
    const size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && at + 1 < length ? 2 : 1;
    if (at + n > limit) break;
    at += n;
  }
  return at;
}

}  // namespace

COLORREF GetActiveFaceColor() { return GetSysColor(COLOR_BTNFACE); }
COLORREF GetActiveFrameColor() { return GetSysColor(COLOR_WINDOWFRAME); }
COLORREF GetInactiveFaceColor() { return GetSysColor(COLOR_WINDOW); }
COLORREF GetInactiveFrameColor() { return GetSysColor(COLOR_BTNSHADOW); }

CMyTabCtrl::CMyTabCtrl(HINSTANCE instance) : m_hInst(instance) {}

CMyTabCtrl::~CMyTabCtrl() {
  if (m_hWnd && IsWindow(m_hWnd)) {
    // Clearing the pointer first sends the messages of the destruction to the default handling
    // instead of to an object that is going away.
    SetWindowLongA(m_hWnd, 0, 0);
    DestroyWindow(m_hWnd);
  }
  m_hWnd = nullptr;
  for (Tab& tab : m_Tabs) {
    delete[] tab.name;
    tab.name = nullptr;
  }
  UnregisterClassA(kClassName, m_hInst);
}

HWND CMyTabCtrl::Create(HWND parent, const RECT* rect, int tabCount) {
  // A second call returns the existing window and ignores the new rectangle and tab count.
  if (m_hWnd && IsWindow(m_hWnd)) return m_hWnd;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = 0x80B;
  wc.lpfnWndProc = TabCtrlWndProc;
  wc.cbWndExtra = 40;
  wc.hInstance = m_hInst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);  // it may be there already
  m_nCount = tabCount < 0 ? 0 : tabCount > kMaxTabs ? kMaxTabs : tabCount;
  const RECT r = rect ? *rect : RECT{};
  m_hWnd = CreateWindowExA(0, kClassName, "", WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           nullptr, m_hInst, nullptr);
  if (m_hWnd) {
    SetWindowLongA(m_hWnd, 0, reinterpret_cast<LONG_PTR>(this));
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // The pointer is stored only after creation, so a WM_SIZE sent during it did not reach the
    // object; the first layout is done by hand.
    OnSize(client.right, client.bottom);
  }
  return m_hWnd;
}

int CMyTabCtrl::SetItemName(int index, const char* name) {
  if (index < 0 || index >= m_nCount) return 0;
  delete[] m_Tabs[index].name;
  m_Tabs[index].name = nullptr;
  if (name) {
    // At most kNameBytes - 1 bytes are copied into the zeroed buffer, which leaves the name
    // terminated.
    const size_t n = CutOnCharacter(name, kNameBytes - 1);
    m_Tabs[index].name = new char[kNameBytes]();
    std::memcpy(m_Tabs[index].name, name, n);
  }
  updateTextInfo();
  return 1;
}

// Three fifths of the strip's height, rounded down: 26 gives 312 / 20 = 15.
int CMyTabCtrl::GetCharSize() const { return (m_rcClient.bottom - m_rcClient.top) * 12 / 20; }

HFONT CMyTabCtrl::CreateFontA(int size) const {
  LOGFONTA font{};
  // A negative height asks for the character height rather than the height of the whole cell.
  font.lfHeight = -size;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH;
  std::strcpy(font.lfFaceName, kFace);
  return CreateFontIndirectA(&font);
}

// Measures the names, then shares the remaining width equally among the tabs. With a width of 540
// and names of 100, 60 and 98 pixels, extra is (540 - 258 - 6 - 10) / 3 = 88, and the tabs span 5
// to 194, 195 to 344 and 345 to 535. The last one ends at width - 5 and so takes up what the
// division left over.
void CMyTabCtrl::updateTextInfo() {
  HDC dc = GetDC(m_hWnd);
  HFONT font = CreateFontA(GetCharSize());
  HGDIOBJ old = SelectObject(dc, font);
  int total = 0;
  for (int i = 0; i < m_nCount; ++i) {
    Tab& tab = m_Tabs[i];
    tab.width = 0;
    if (tab.name) {
      SIZE size{};
      GetTextExtentPoint32A(dc, tab.name, static_cast<int>(std::strlen(tab.name)), &size);
      tab.width = size.cx;
    }
    total += tab.width;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(m_hWnd, dc);
  // Returns only after the font and the device context are released, and before the division by
  // the count.
  if (m_nCount == 0) return;
  const int width = m_rcClient.right - m_rcClient.left;
  const int extra = (width - total - 2 * m_nCount - 10) / m_nCount;
  int x = 5;
  for (int i = 0; i < m_nCount; ++i) {
    Tab& tab = m_Tabs[i];
    const int right = i == m_nCount - 1 ? width - 5 : x + extra + tab.width + 1;
    tab.rect = RECT{x, 5, right, m_rcClient.bottom - 1};
    x += extra + tab.width + 2;
  }
}

void CMyTabCtrl::OnSize(int width, int height) {
  m_rcClient = RECT{0, 0, width, height};
  updateTextInfo();
}

void CMyTabCtrl::DrawTabs(HDC dc) {
  HFONT font = CreateFontA(GetCharSize());
  HGDIOBJ oldFont = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  HPEN activeFace = CreatePen(PS_SOLID, 1, GetActiveFaceColor());
  HPEN activeFrame = CreatePen(PS_SOLID, 1, GetActiveFrameColor());
  HPEN inactiveFrame = CreatePen(PS_SOLID, 1, GetInactiveFrameColor());
  HGDIOBJ oldPen = SelectObject(dc, activeFrame);
  for (int i = 0; i < m_nCount; ++i) {
    const bool current = i == m_nCurrent;
    RECT r = m_Tabs[i].rect;
    // Only the drawing is raised; the stored rectangle stays as it is, so the extra 3 pixels do
    // not react to clicks.
    if (current) r.top -= 3;
    HBRUSH face = CreateSolidBrush(current ? GetActiveFaceColor() : GetInactiveFaceColor());
    FillRect(dc, &r, face);
    DeleteObject(face);
    if (m_Tabs[i].name) {
      RECT text{r.left + 4, r.top + 3, r.right - 4, r.bottom - 2};
      DrawTextA(dc, m_Tabs[i].name, static_cast<int>(std::strlen(m_Tabs[i].name)), &text,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (current) {
      SelectObject(dc, activeFace);
      // Paints over the base line of OnPaint, which lies at this same y, so the current tab looks
      // open to the page below.
      LineTo2(dc, r.left + 1, r.bottom, r.right - 1, r.bottom);
    }
    SelectObject(dc, current ? activeFrame : inactiveFrame);
    // Draws the right, top and left sides and leaves the bottom open.
    MoveToEx(dc, r.right - 1, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.top);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.left, r.bottom);
  }
  // The pens must be out of the device context before they are deleted.
  SelectObject(dc, oldPen);
  DeleteObject(activeFace);
  DeleteObject(activeFrame);
  DeleteObject(inactiveFrame);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

void CMyTabCtrl::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (m_nCount > 0) {
    const int w = m_rcClient.right, h = m_rcClient.bottom;
    // The tabs are drawn on a bitmap and copied in one step, which avoids flicker.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP page = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(memory, page);
    DrawRect(memory, GetInactiveFaceColor(), GetInactiveFaceColor(), &m_rcClient);
    HPEN base = CreatePen(PS_SOLID, 1, GetActiveFrameColor());
    HGDIOBJ oldPen = SelectObject(memory, base);
    LineTo2(memory, m_rcClient.left, m_rcClient.bottom - 1, m_rcClient.right, m_rcClient.bottom - 1);
    SelectObject(memory, oldPen);
    DeleteObject(base);
    DrawTabs(memory);
    BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(page);
    DeleteDC(memory);
  }
  EndPaint(m_hWnd, &ps);
}

int CMyTabCtrl::SetCurrent(int index) {
  const int previous = m_nCurrent;
  // Choosing the current tab again neither redraws nor notifies the parent.
  if (index == m_nCurrent) return previous;
  m_nCurrent = index;
  HDC dc = GetDC(m_hWnd);
  if (dc) {
    RECT area{m_rcClient.left - 5, m_rcClient.top - 5, m_rcClient.right, m_rcClient.bottom};
    HBRUSH face = CreateSolidBrush(GetActiveFaceColor());
    FillRect(dc, &area, face);
    DeleteObject(face);
    DrawTabs(dc);
    ReleaseDC(m_hWnd, dc);
  }
  // SendMessageA returns only when the parent has handled the change, so the caller finds the new
  // page already built.
  SendMessageA(GetParent(m_hWnd), kMsgTabChanged, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(m_hWnd));
  return previous;
}

int CMyTabCtrl::TagFromPoint(POINT screenPoint) const {
  POINT pt = screenPoint;
  ScreenToClient(m_hWnd, &pt);
  for (int i = 0; i < m_nCount; ++i) {
    const RECT& r = m_Tabs[i].rect;
    // The right and bottom edges are outside, so the one-pixel gap between two tabs belongs to
    // neither and gives -1.
    if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) return i;
  }
  return -1;
}

void CMyTabCtrl::ReDrawTabCtrl(int redraw) {
  if (redraw) InvalidateRect(m_hWnd, nullptr, 0);
}

void CMyTabCtrl::OnSetCursor(UINT mouseMessage) {
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // WM_SETCURSOR names the mouse message that caused it, which lets a click be handled here. It
  // carries no position, so the cursor is asked for it.
  if (mouseMessage != WM_LBUTTONDOWN) return;
  POINT pt{};
  GetCursorPos(&pt);
  const int tab = TagFromPoint(pt);
  if (tab >= 0) SetCurrent(tab);
}

LRESULT TabCtrlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    CMyTabCtrl* control = reinterpret_cast<CMyTabCtrl*>(GetWindowLongA(window, 0));
    RECT parent{};
    GetClientRect(GetParent(window), &parent);
    // There is no object before Create has stored it or after the destructor has cleared it; those
    // messages, and all while the parent has no client area, get the default handling.
    if (!control || parent.right <= parent.left || parent.bottom <= parent.top) {
      return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
      case WM_PAINT:
      case WM_NCPAINT:
        control->OnPaint();
        return 0;
      case WM_SETCURSOR:
        control->OnSetCursor(HIWORD(lParam));
        return 0;
      case WM_SIZE:
        control->OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
      default:
        if (CUIWnd::MyIsIMEMessage(message)) return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
  } catch (...) {
    // An exception must not pass through the system code that called this procedure, so it ends
    // here.
    return 0;
  }
}
