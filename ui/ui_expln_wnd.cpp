/*
 * Shows an explanation as wrapped, styled sections in a popup with a scroll bar and a copy menu.
 * SetDataFromExplainView turns the view's lines into sections of m_Block, which does the wrapping
 * and drawing. OnSize leads to UpdateScrollInfo, which rewraps the text and decides whether the
 * bar is needed, and then stores the window size in shared data for the next opening. Wrapping
 * depends on the block size, so SetBlockSize and RecalcLayout must run before lines are counted or
 * measured. Menu and close requests are posted to the UI window.
 */
#include "ui/ui_expln_wnd.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "ce/explain_view.h"
#include "platform/core/clipboard.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "shell/menu_keys.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_cmnt_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_extra.h"
#include "ui/ui_layout_manager.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"

const char cszUIExplainClassName[] = "UIExplain";

// The second row marks the end of the table through kQBMenuEnd, so new commands go before it.
tagQBMENU ExplainMenuTbl[2] = {
    {0, QBMS_UNICODE, 1, 0, -1, SelMenu_ExplainCopy, u"コピー(&C)", nullptr, 0, 0, 1, 0, 0, 0},
    {0, 0, 0, 0, kQBMenuEnd, nullptr, nullptr, nullptr, 255, 255, -2, 0, 0, 0},
};

// The command arrives through a posted menu request, by which time the window may be gone or
// hidden; then nothing is copied.
void SelMenu_ExplainCopy(_tagUIEXTRA* block) {
  CUIExplnWnd* window = block ? block->pExplainWnd : nullptr;
  if (window && window->IsWindow() && ::IsWindowVisible(window->m_hWnd)) window->CopyDataToClipboard();
}

namespace {

const char kWindowProperty[] = "CUIExplnWnd";
constexpr int kDefaultLong = 350;
constexpr int kDefaultShort = 250;
constexpr LONG kFontHeight = -14;

LONG Palette(int named) { return static_cast<LONG>(CUIColor::QuibColorToRGB(static_cast<QBCOL>(named))); }

// The window's device context for one pass over the block.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace

CUIExplnWnd::CUIExplnWnd() { m_bFixed = 0; }

CUIExplnWnd::~CUIExplnWnd() {
  // Emptied first, so a handler that runs during DestroyWindow finds no sections to lay out or
  // draw.
  m_Block.Clear();
  DestroyWindow();
}

int CUIExplnWnd::Create(HINSTANCE instance, HWND uiWindow, HWND parent, DWORD style, int vertical) {
  if (!CUIWnd::Create(instance, parent, cszUIExplainClassName, style, nullptr, 1, WS_EX_TOPMOST)) return 0;
  // GetWindowSize below picks the saved pair by orientation, so this has to come first.
  SetVertical(vertical);
  // Set only once the base creation is over: OnSize ignores sizes while this is null, which keeps
  // the creation size from replacing the saved one.
  m_hWndUI = uiWindow;
  LoadLayout(vertical ? UILAYOUT_VERTEXPLAIN : UILAYOUT_HORZEXPLAIN);
  const INT* saved = GetWindowSize();
  // Without shared data both sides become -1, which falls below the smallest size and selects the
  // defaults.
  const int savedCx = saved ? saved[0] : -1, savedCy = saved ? saved[1] : -1;
  SIZE least{};
  GetMinWindowSize(&least);
  RECT r{};
  GetWindowRect(&r);
  // A vertical window is the horizontal one turned: each saved side is
  // held against the other side of the smallest size.
  int cx, cy;
  if (!vertical) {
    cx = savedCx < least.cx ? kDefaultLong : savedCx;
    cy = savedCy < least.cy ? kDefaultShort : savedCy;
  } else {
    // With a smallest size of 120 by 80, a saved 100 by 200 is kept here, as 100 is held against
    // 80 and 200 against 120. A horizontal window would reject that width and take 350.
    cx = savedCx < least.cy ? kDefaultShort : savedCx;
    cy = savedCy < least.cx ? kDefaultLong : savedCy;
  }
  moveWindow(r.left, r.top, cx, cy, 1);
  adjustZOrder();
  return 1;
}

// Gives a pointer straight into the shared settings, width first and height second, or null when
// they are not available. Each orientation has its own pair.
const INT* CUIExplnWnd::GetWindowSize() const {
  if (!lpShared_Common) return nullptr;
  const auto* state =
      reinterpret_cast<const tag_WindowSizeState*>(prof_setting::CommonBytes() + prof_setting::kExplainStatus);
  return m_bVertical ? state->VertSize : state->HorzSize;
}

void CUIExplnWnd::SetWindowSize(SIZE size) {
  if (!lpShared_Common) return;
  auto* state = reinterpret_cast<tag_WindowSizeState*>(prof_setting::CommonBytes() + prof_setting::kExplainStatus);
  INT* kept = m_bVertical ? state->VertSize : state->HorzSize;
  // The comparison must come before the two writes below; after them the old and new sizes would
  // be equal and no change would be reported.
  CheckExplainWndStatusChanged(kept[0] != size.cx || kept[1] != size.cy ? 1 : 0);
  kept[0] = size.cx;
  kept[1] = size.cy;
}

// Runs again whenever the block has been cleared, which drops the styles, and when system colours
// change, because the styles hold colour values and not palette indexes. Without system metrics
// the block's font is left as it was.
void CUIExplnWnd::initAttribute() {
  if (const NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    LOGFONTA font = metrics->lfStatusFont;
    // A negative height asks for the character height without internal leading, and width 0 lets
    // the system choose a width that matches it.
    font.lfHeight = kFontHeight;
    font.lfWidth = 0;
    m_Block.SetDefaultLogFont(&font);
  }
  const tagUIEXPLN_LINEATTR styles[] = {
      {static_cast<LONG>(kStyleHeading), 7, 2, 7, 2, Palette(37), Palette(38), Palette(41), Palette(42), Palette(44), 1},
      {static_cast<LONG>(kStyleIndent1), 28, 1, 7, 1, -1, -1, -1, -1, -1, 0},
      {static_cast<LONG>(kStyleIndent2), 42, 1, 7, 1, -1, -1, -1, -1, -1, 0},
      {static_cast<LONG>(kStyleBody), 14, 1, 7, 1, -1, -1, -1, -1, -1, 0},
      {static_cast<LONG>(kStyleFirstHeading), 7, 2, 7, 2, Palette(37), Palette(38), -1, -1, Palette(44), 1},
  };
  for (const tagUIEXPLN_LINEATTR& style : styles) m_Block.SetLineAttribute(&style);
  // COLORREF keeps red in the lowest byte, so this is pure red.
  const tagUIEXPLN_TEXTATTR emphasis{kTextEmphasis, 0x0000FF};
  m_Block.SetTextAttribute(&emphasis);
}

// A null view leaves the old contents in place. A failure later on ends the loop with result 0,
// but the sections added before it stay and are shown.
int CUIExplnWnd::SetDataFromExplainView(const CExplainView* view) {
  if (!view) return 0;
  m_Block.Clear();
  // Clear has put the direction back to horizontal and removed the styles, so both are set again
  // before any section is added.
  m_Block.SetDrawDirection(m_bVertical ? 0 : 1);
  initAttribute();
  int result = 1;
  for (int i = 0; i < view->GetDataNum(); ++i) {
    CExplainViewLn line;
    if (!view->GetDataLn(i, &line)) {
      result = 0;
      break;
    }
    std::unique_ptr<CUIExplnSectionBase> section;
    if (line.m_dwKind == kLineSeparator) {
      section.reset(new (std::nothrow) CUIExplnSeparator);
      if (!section) {
        result = 0;
        break;
      }
      section->SetLineAttr(kStyleBody);
    } else {
      auto* text = new (std::nothrow) CUIExplnSection;
      section.reset(text);
      if (!text) {
        result = 0;
        break;
      }
      DWORD key = kStyleBody;
      // A heading on the very first line gets its own style, without a rule; CopyDataToClipboard
      // also relies on the two keys being different.
      if (line.m_dwKind == kLineHeading) key = i == 0 ? kStyleFirstHeading : kStyleHeading;
      if (line.m_dwKind == kLineIndent1) key = kStyleIndent1;
      if (line.m_dwKind == kLineIndent2) key = kStyleIndent2;
      text->SetLineAttr(key);
      const int length = line.m_pText ? line.m_nLength : 0;
      // The extra element keeps the pointer non-null for an empty line, since SetText refuses null
      // keys. For a length of 3 and marks 0, 1, 1 the keys are 0, emphasis, emphasis and a final
      // 0.
      std::vector<DWORD> keys(static_cast<size_t>(length) + 1, 0);
      for (int u = 0; u < length && line.m_pAttr; ++u) keys[static_cast<size_t>(u)] = line.m_pAttr[u] == 1 ? kTextEmphasis : 0;
      static const WCHAR kEmpty[1] = {0};
      text->SetText(line.m_pText ? line.m_pText : kEmpty, keys.data(), length);
    }
    m_Block.AddSection(std::move(section));
  }
  if (IsWindow()) {
    UpdateScrollInfo();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  return result;
}

// Measuring has a side effect: the bar stays shown or hidden as requested, so a caller must set
// the final state itself.
SIZE CUIExplnWnd::ContentsSize(int withScrollBar) {
  ShowScrollBar(withScrollBar, 0);
  RECT r{};
  GetContentsRect(&r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void CUIExplnWnd::SetScroll(int start, int page, int redraw) {
  IsScrollBarVisible();
  if (!m_pScrollBarPanel) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = m_Block.GetLineCount();
  info.nPage = static_cast<UINT>(page);
  info.nPos = start;
  m_pScrollBarPanel->SetScrollInfo(&info, redraw);
}

// Tries the layout without the bar first, and only when some line does not fit wraps again in the
// smaller area beside it. The bar is unhooked before it is hidden and hooked after it is shown.
void CUIExplnWnd::UpdateScrollInfo() {
  if (!IsWindow()) return;
  const SIZE hidden = ContentsSize(0);
  const SIZE shown = ContentsSize(1);
  WindowDC dc(m_hWnd);
  m_Block.SetBlockSize(&hidden);
  m_Block.RecalcLayout(dc.get());
  if (m_Block.GetDispLineCount(dc.get(), 0) == m_Block.GetLineCount()) {
    m_Block.SetDispStartLine(0);
    hookScrollBar(0);
    ShowScrollBar(0, 0);
    return;
  }
  m_Block.SetBlockSize(&shown);
  m_Block.RecalcLayout(dc.get());
  int start = m_Block.GetDispStartLine();
  const int total = m_Block.GetLineCount();
  int page = m_Block.GetDispLineCount(dc.get(), start);
  // The last page is full: step back while the lines from one earlier
  // still fit.
  while (start > 0 && total - start <= page) {
    page = m_Block.GetDispLineCount(dc.get(), start - 1);
    if (total - (start - 1) > page) break;
    --start;
  }
  ShowScrollBar(1, 0);
  hookScrollBar(1);
  SetScroll(start, page, 1);
  m_Block.SetDispStartLine(start);
}

int CUIExplnWnd::OnScroll(UINT code, UINT position) {
  if (!IsScrollBarVisible()) return 0;
  WindowDC dc(m_hWnd);
  const int start = m_Block.GetDispStartLine();
  const int last = m_Block.GetLastDispStartLine(dc.get());
  const int page = m_Block.GetDispLineCount(dc.get(), start);
  int next = start;
  switch (code) {
    case SB_LINEUP:
      next = std::max(start - 1, 0);
      break;
    case SB_LINEDOWN:
      next = std::min(start + 1, last);
      break;
    case SB_PAGEUP:
      next = std::max(start - page, 0);
      break;
    case SB_PAGEDOWN:
      next = std::min(start + page, last);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = static_cast<int>(position);
      break;
    default:
      break;
  }
  // Tracking has usually moved the start already when the thumb is released, so SB_THUMBPOSITION
  // goes through even without a change. It gives the bar the redraw that was held back during
  // tracking.
  if (next != start || code == SB_THUMBPOSITION) {
    SetScroll(next, m_Block.GetDispLineCount(dc.get(), next), code != SB_THUMBTRACK);
    m_Block.SetDispStartLine(next);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
  }
  return 1;
}

int CUIExplnWnd::drawContents(HDC dc, const RECT* rect) {
  if (!dc || !rect) return 1;
  // The old font is selected back before this one is deleted, because GDI objects must not be
  // deleted while selected into a context.
  HFONT font = CreateDefFontIndirect();
  HGDIOBJ kept = font ? ::SelectObject(dc, font) : nullptr;
  m_Block.Draw(dc, *rect);
  if (font) {
    ::SelectObject(dc, kept);
    ::DeleteObject(font);
  }
  return 1;
}

// Only the direction in which lines stack is changed: a horizontal window keeps its width and
// takes the height of all its lines, a vertical one keeps its height. Margins are added back
// because the block measures contents alone.
int CUIExplnWnd::ReSizeWindowMax() {
  if (IsWindowFixed()) return IsWindowFixed();
  if (!IsWindow()) return 0;
  const SIZE contents = ContentsSize(0);
  int l = 0, t = 0, r = 0, b = 0;
  getWindowContentsMargin(l, t, r, b);
  WindowDC dc(m_hWnd);
  m_Block.SetBlockSize(&contents);
  m_Block.RecalcLayout(dc.get());
  SIZE full{};
  m_Block.GetMaxBlockSize(dc.get(), &full);
  RECT w{};
  GetWindowRect(&w);
  return moveWindow(w.left, w.top, full.cx + l + r, full.cy + t + b, 1);
}

// Can only shrink the proposed size, and returns 1 when it did. For a horizontal height of 300
// with margins of 5 and 5, the inner height is 290; text 200 high gives 210. The block is left
// laid out for the proposal until UpdateScrollInfo runs again.
int CUIExplnWnd::adjustWindowSize(SIZE* size) {
  if (!size || !IsWindow()) return 0;
  ShowScrollBar(0, 0);
  int l = 0, t = 0, r = 0, b = 0;
  getWindowContentsMargin(l, t, r, b);
  SIZE inner{size->cx - l - r, size->cy - t - b};
  WindowDC dc(m_hWnd);
  m_Block.SetBlockSize(&inner);
  m_Block.RecalcLayout(dc.get());
  SIZE full{};
  m_Block.GetMaxBlockSize(dc.get(), &full);
  if (!m_bVertical && full.cy < inner.cy) {
    size->cy = full.cy + t + b;
    return 1;
  }
  if (m_bVertical && full.cx < inner.cx) {
    size->cx = full.cx + l + r;
    return 1;
  }
  return 0;
}

int CUIExplnWnd::OnSize(UINT wParam, LPARAM lParam) {
  CUIBasicWnd::OnSize(wParam, lParam);
  // Sizes before the window is ours (while it is being made) are not the
  // user's: keep the saved size for the opening.
  if (!m_hWndUI) return 1;
  UpdateScrollInfo();
  RECT r{};
  GetWindowRect(&r);
  SetWindowSize(SIZE{r.right - r.left, r.bottom - r.top});
  return 1;
}

int CUIExplnWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  // The high word of lParam is the mouse message that caused WM_SETCURSOR, so clicks are noticed
  // here before the base class sets the cursor.
  if (HIWORD(lParam) == WM_RBUTTONDOWN) openRClickMenu();
  if (HIWORD(lParam) == WM_LBUTTONDOWN) adjustZOrder();
  return CUIBasicWnd::OnSetCursor(wParam, lParam);
}

int CUIExplnWnd::OnDestroy(UINT wParam, LPARAM lParam) {
  // The bar is unhooked before the base class handles destruction, so its window procedure no
  // longer leads to this object.
  hookScrollBar(0);
  ShowScrollBar(0, 0);
  return CUIBasicWnd::OnDestroy(wParam, lParam);
}

int CUIExplnWnd::OnSysColorChanged(UINT wParam, LPARAM lParam) {
  initAttribute();
  return CUIBasicWnd::OnSysColorChanged(wParam, lParam);
}

// Nothing is destroyed here: the request is queued for the UI window, and the result only tells
// whether queuing worked.
int CUIExplnWnd::Close(int flag) {
  if (!flag) return 0;
  return ::PostMessage(m_hWndUI, kExplnMsgEscape, kEscapeRunFunction, kExplnCloseFunction);
}

// The table has static storage, so the posted pointer is still valid when the message is handled
// later.
void CUIExplnWnd::openRClickMenu() {
  ::PostMessage(m_hWndUI, kExplnMsgMenu, 0, reinterpret_cast<LPARAM>(ExplainMenuTbl));
}

int CUIExplnWnd::adjustZOrder() {
  _tagUIEXTRA* block = m_hWndUI ? UIExtraOf(m_hWndUI) : nullptr;
  if (!block) return 0;
  return SetWindowPosUnderBusyuWnd(block, m_hWnd);
}

// Two passes, one to count and one to write. The second does not check bounds, so both must add
// line breaks by the same rule. A first heading "AB", a body "C" and a heading "D" count 4, 3 and
// 5 units, 12 in all, plus the terminator.
int CUIExplnWnd::CopyDataToClipboard() {
  const int sections = m_Block.GetSectionCount();
  size_t units = 0;
  for (int i = 0; i < sections; ++i) {
    const CUIExplnSectionBase* s = m_Block.GetSection(i);
    units += static_cast<size_t>(s->GetTextLength()) + 2;
    if (i > 0 && s->GetLineAttr() == kStyleHeading) units += 2;
  }
  std::vector<WCHAR> text;
  try {
    text.assign(units + 1, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  size_t at = 0;
  auto lineBreak = [&] {
    text[at++] = u'\r';
    text[at++] = u'\n';
  };
  for (int i = 0; i < sections; ++i) {
    const CUIExplnSectionBase* s = m_Block.GetSection(i);
    if (i > 0 && s->GetLineAttr() == kStyleHeading) lineBreak();
    at += static_cast<size_t>(s->GetText(text.data() + at));
    lineBreak();
  }
  text[at] = 0;
  return SetDataToClipboard(m_hWnd, text.data());
}

int CUIExplnWnd::hookScrollBar(int on) {
  IsScrollBarVisible();
  HWND bar = m_pScrollBarPanel ? m_pScrollBarPanel->GetWindowHandle() : nullptr;
  return SubclassScrollBar(bar, on, &CUIExplnWnd::ScrollBarProc, kWindowProperty, this, &m_pfnOrgScrollProc);
}

// A window procedure has no object of its own, so the instance is looked up in the property named
// when the bar was hooked.
LRESULT CUIExplnWnd::ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CUIExplnWnd*>(::GetPropA(window, kWindowProperty));
  return self ? self->HookScrollBarProc(window, message, wParam, lParam) : 0;
}

LRESULT CUIExplnWnd::HookScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A click on the bar also adjusts the stacking order; the message still goes on to the original
  // procedure.
  if (message == WM_SETCURSOR && HIWORD(lParam) == WM_LBUTTONDOWN) adjustZOrder();
  return m_pfnOrgScrollProc ? ::CallWindowProcA(m_pfnOrgScrollProc, window, message, wParam, lParam) : 0;
}
