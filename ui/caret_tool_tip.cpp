/*
 * Shows a small framed bitmap at the caret for the input state in m_nFuncNo. That number and
 * m_bVertical have to be set before Open, which prepares the tip's timing and passes on to
 * CaretOpen to create, measure, place and show the window. Draw copies the bitmap, and WndProc
 * adds the frame after the base class has painted. Bitmap name and size are both chosen from the
 * same form and state, so their tables must stay in step.
 */
#include "ui/caret_tool_tip.h"

#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_placement.h"
#include "ui/ui_settings.h"

int bCaretToolTipShow = 0;
int CCaretToolTip::m_bLargeTip = 0;
int CCaretToolTip::m_nHideTime = 0;

namespace {

// Rows are small, large and large vertical; columns follow the state number. The small form has no
// vertical pictures.
const char* const kBitmapNames[3][CCaretToolTip::kStates] = {
    {"ONEISHO", "ONEIDAI", "ONKANA", "OFFEISHO", "OFFEIDAI", "OFFKANA"},
    {"ONEISHOD", "ONEIDAID", "ONKANAD", "OFFEISHOD", "OFFEIDAID", "OFFKANAD"},
    {"ONEISHOV", "ONEIDAIV", "ONKANAV", "OFFEISHOV", "OFFEIDAIV", "OFFKANAV"},
};

// Width and height by form (small, large, large vertical) and on or off.
const SIZE kBitmapSizes[3][2] = {
    {{4, 4}, {2, 4}},
    {{35, 12}, {28, 12}},
    {{14, 33}, {14, 30}},
};

constexpr COLORREF kLargeFrame = 0x0A0000;

}  // namespace

CCaretToolTip::CCaretToolTip() { m_bCloseOnCursor = 0; }

CCaretToolTip::~CCaretToolTip() {
  if (IsWindow()) bCaretToolTipShow = 0;
}

// Keeps the table index in range: -1 or 6 gives 0.
int CCaretToolTip::State() const { return m_nFuncNo >= 0 && m_nFuncNo < kStates ? m_nFuncNo : 0; }

int CCaretToolTip::LargeTip() {
  return lpShared ? (UISetting(kSettingCaretModeDetail) != 0 ? 1 : 0) : m_bLargeTip;
}

const char* CCaretToolTip::BitmapName() const {
  const int form = !LargeTip() ? 0 : m_bVertical ? 2 : 1;
  return kBitmapNames[form][State()];
}

void CCaretToolTip::SetBitmapSize() {
  const int form = !LargeTip() ? 0 : m_bVertical ? 2 : 1;
  // States 3 to 5 are the off states and use the second column: the large horizontal tip in state
  // 4 is 28 by 12.
  const SIZE size = kBitmapSizes[form][State() >= 3 ? 1 : 0];
  m_nBmpWidth = size.cx;
  m_nBmpHeight = size.cy;
}

int CCaretToolTip::HideTime() {
  return lpShared ? static_cast<int>(UISetting(kSettingCaretModeTime)) : m_nHideTime;
}

int CCaretToolTip::Open(HINSTANCE instance, HWND parent, POINT* caret) {
  if (const int hide = HideTime()) {
    m_bAutoDelay = 1;
    m_nAutoDelayTime = hide;
  }
  // Shown at once, whatever the pointer does, and left open by other tips.
  m_bAutoPopup = 0;
  m_bCheckParent = 0;
  m_bPrevDestroy = 0;
  CaretOpen(instance, parent, caret);
  if (IsWindow()) bCaretToolTipShow = 1;
  return IsWindow();
}

int CCaretToolTip::CaretOpen(HINSTANCE instance, HWND parent, POINT* caret) {
  if (!CheckParentWnd(parent)) return 0;
  m_hInst = instance;
  m_hParent = parent;
  // The state already shown needs no work, even if the caret point differs. The value -1 never
  // counts as shown.
  if (m_nFuncNo != -1 && m_nFuncNo == m_nShownFuncNo) return 1;
  m_rcTool = RECT{};
  if (!IsWindow()) Create(instance, parent);
  if (m_hWnd != m_hPrevWnd) ClosePrevWindowHelp();
  m_hPrevWnd = m_hWnd;
  if (IsWindow()) SetWindowLongA(m_hWnd, 28, reinterpret_cast<LONG_PTR>(this));
  SetBitmapSize();
  const POINT at = caret ? *caret : POINT{};
  RECT r{};
  // A large vertical "on" picture of 14 by 33 at caret (100, 50) gives the rectangle 84, 50, 100,
  // 85.
  if (m_bVertical) {
    // Left of a vertical caret.
    r = RECT{at.x - m_nBmpWidth - 2, at.y, at.x, at.y + m_nBmpHeight + 2};
  } else {
    r = RECT{at.x, at.y, at.x + m_nBmpWidth + 2, at.y + m_nBmpHeight + 2};
  }
  if (!m_bNoClip) ClipWorkArea(&r);
  m_rcTip = r;
  Show();
  // Showing hides a tip that showed before; the state shown is this one.
  m_nShownFuncNo = m_nFuncNo;
  return 1;
}

void CCaretToolTip::Close() {
  bCaretToolTipShow = 0;
  CToolTip::Close();
}

void CCaretToolTip::Draw(HDC dc, RECT&, COLORREF*, COLORREF*, int) {
  HBITMAP bitmap = LoadBitmapA(m_hInst, BitmapName());
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, 0, 0, m_nBmpWidth, m_nBmpHeight, memory, 1, 1, SRCCOPY);
  // The bitmap must leave the memory DC before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void CCaretToolTip::DrawCaretFrame(HWND window, RECT* rect) {
  HDC dc = GetWindowDC(window);
  HPEN created = LargeTip() ? CreatePen(PS_SOLID, 1, kLargeFrame) : nullptr;
  HGDIOBJ old = SelectObject(dc, created ? static_cast<HGDIOBJ>(created) : GetStockObject(WHITE_PEN));
  MoveToEx(dc, rect->left + 1, rect->top + 1, nullptr);
  LineTo(dc, rect->left + 1, rect->bottom);
  LineTo(dc, rect->right, rect->bottom);
  LineTo(dc, rect->right, rect->top + 1);
  LineTo(dc, rect->left, rect->top + 1);
  SelectObject(dc, old);
  // The white stock pen of the small form is not ours to delete.
  if (created) DeleteObject(created);
  ReleaseDC(window, dc);
}

BOOL CCaretToolTip::WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_PAINT) {
    // The base class paints first; otherwise its painting would cover the frame.
    CToolTip::WndProc(message, wParam, lParam, result);
    RECT r{};
    GetWindowRect(m_hWnd, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(m_hWnd, &corners[0]);
    ScreenToClient(m_hWnd, &corners[1]);
    r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    DrawCaretFrame(m_hWnd, &r);
    *result = 0;
    return 1;
  }
  if (message == WM_NCPAINT) {
    // No standard border.
    *result = 0;
    return 1;
  }
  return CToolTip::WndProc(message, wParam, lParam, result);
}
