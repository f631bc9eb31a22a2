/*
 * Shows a tabbed grid of radicals in a popup beside the candidate window and reports the one
 * chosen by mouse or cursor key to the interface window. SetBusyuInfo takes a byte per radical
 * whose bits say on which tabs it appears; updateBusyuLayout turns these into rows, and
 * createBusyuBitmap draws the visible rows into a cached bitmap. Painting runs the layout, the
 * name line and the scroll bar in that order, then copies the bitmap. Whatever changes the tab,
 * scroll position, chosen or hovered radical must therefore drop the bitmap, or the old picture
 * stays. Glyphs and names come from a separately loaded module, without which the cells stay
 * blank.
 */
#include "ui/ui_busyu_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cm_dlopen.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/winnls.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/func_tool_tip.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_layout_manager.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"
#include "ui/ui_tab.h"
#include "ui/ui_text.h"

namespace {

enum : DWORD {
  kExpandButton = 4,
  kCloseButton = 5,
  kCandTitleText = 15,
  kContentsArea = 34,
  kBusyuNameText = 36,
  kBusyuTab = 37,
};
// These values also appear as plain numbers in ui_busyu_place.cpp (101 to 103), so the two files
// must agree.
enum : int { kAreaNone = 0, kAreaCaption = 101, kAreaMaximize = 102, kAreaClose = 103, kAreaTab = 104, kAreaList = 105 };

// Inclusive ranges of radical numbers; each group starts a new row.
const SHORT kGroups[kBusyuGroups][2] = {
    {1, 7},       {8, 40},      {41, 105},    {106, 208},   {209, 326},   {327, 445},
    {446, 575},   {576, 738},   {739, 889},   {890, 1025},  {1026, 1146}, {1147, 1259},
    {1260, 1329}, {1330, 1383}, {1384, 1435}, {1436, 1467}, {1468, 1490}, {1491, 1503},
    {1504, 1516}, {1517, 1522}, {1523, 1529}, {1530, 1532}, {1533, 1533}};

const char16_t* const kTabNames[kBusyuTabs] = {u"上", u"下", u"左", u"右", u"その他"};
const char16_t kCaption[] = u"候補の部首並べ替え";
const char16_t kMsgSelect[] = u"部首を選んでください。";
const char16_t kMsgNone[] = u"該当する部首がありません。";
const char16_t kStrokes[] = u"画：";

constexpr UINT_PTR kRadicalHoverTimer = 10;
constexpr int kFnTabTip = 266;
// The tips of the maximise button (258 to maximise, 267 to go back) and of
// a radical cell (the first cell's number plus the radical's).
constexpr int kFnMaximizeTip = 258;
constexpr int kFnRestoreTip = 267;
constexpr int kFnRadicalTip = 1000;

}  // namespace

// Points into the shared block and is not to be freed; null while that block is not there. A size
// of -1 means none is stored, and SetBusyuInfo then uses its defaults.
tag_BusyuWndStatus* StoredSize() {
  if (!lpShared_Common) return nullptr;
  return reinterpret_cast<tag_BusyuWndStatus*>(reinterpret_cast<BYTE*>(lpShared_Common) + prof_setting::kBusyuStatus);
}

// The lowest LONG, -2147483648, lies far outside any real screen position and so can mark the
// place as not yet set.
CBusyuWnd::CBusyuWnd() { m_ptSaved = POINT{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)}; }

CBusyuWnd::~CBusyuWnd() {
  dropBitmap();
  delete m_pToolTip;
  m_pToolTip = nullptr;
  delete m_pFirstTip;
  m_pFirstTip = nullptr;
  m_ptSaved = POINT{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
  DestroyWindow();
  // Windows refuses to unregister a class while a window of it exists, so this has to follow
  // DestroyWindow.
  UnregisterClassA("QUIB20BusyuWnd", m_hInst);
}

// Succeeds even when the glyph module cannot be bound, as the window also works without it.
int CBusyuWnd::Init() {
  m_hWnd = nullptr;
  m_rcWindow = RECT{};
  m_bPainted = 0;
  setupTELib();
  return 1;
}

// Binds all five entry points or none: if one is missing, all are set back to null, so a caller
// needs to test only the pointer it uses. After a failure m_hModule stays null and a later call
// tries again.
int CBusyuWnd::setupTELib() {
  if (m_hModule) return 1;
  // The module is used only when another part of the system has loaded it.
  HMODULE module = GetModuleHandle("QUIB20TE.DLL");
  if (module) {
    m_pfnDrawBushu = reinterpret_cast<DrawBushuProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DrawBushu")));
    m_pfnGetBushuInfo = reinterpret_cast<GetBushuInfoProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetBushuInfo")));
    m_pfnGetBushuIDCount = reinterpret_cast<GetCountProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetBushuIDCount")));
    m_pfnGetBushuYomiCount = reinterpret_cast<GetCountProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetBushuYomiCount")));
    m_pfnGetBushuYomiInfo = reinterpret_cast<GetBushuInfoProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetBushuYomiInfo")));
  }
  if (!module || !m_pfnDrawBushu || !m_pfnGetBushuInfo || !m_pfnGetBushuIDCount || !m_pfnGetBushuYomiCount ||
      !m_pfnGetBushuYomiInfo) {
    m_hModule = nullptr;
    m_pfnDrawBushu = nullptr;
    m_pfnGetBushuInfo = nullptr;
    m_pfnGetBushuIDCount = m_pfnGetBushuYomiCount = nullptr;
    m_pfnGetBushuYomiInfo = nullptr;
    return 0;
  }
  m_hModule = module;
  return 1;
}

HWND CBusyuWnd::Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect,
                       int saveBits, DWORD exStyle) {
  HWND made = CUIWnd::Create(instance, owner, className, style, rect, saveBits, exStyle);
  if (!made) return nullptr;
  // The panels come from this layout, so the scroll bar, title and tab can be set only after it.
  LoadLayout(UILAYOUT_BUSYU);
  showScrollBar(0);
  if (CUIPanel* title = panel(kCandTitleText)) title->SetCaption(kCaption, 0);
  if (auto* tabs = dynamic_cast<CUITabPanel*>(panel(kBusyuTab))) tabs->SetCurTab(m_nCurTab, 0);
  return made;
}

BOOL CBusyuWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class sees the message first and its result is returned, also for WM_DESTROY, where
  // the capture and the hover timer are given up as well.
  const BOOL result = CUILayoutWnd::WinProc(message, wParam, lParam);
  if (message == WM_DESTROY) {
    ReleaseCapture();
    m_nPressArea = -1;
    if (m_nHoverTimer) ::KillTimer(m_hWnd, m_nHoverTimer);
    m_nHoverTimer = 0;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Panels.

CUIPanel* CBusyuWnd::panel(DWORD id) { return m_pRootPanel ? GetPanel(kUIAny, kUIAny, id) : nullptr; }

// A missing or hidden panel gives an empty rectangle, which no point can hit.
RECT CBusyuWnd::panelRect(DWORD id) {
  RECT r{};
  CUIPanel* p = panel(id);
  if (p && p->IsVisible(0)) p->GetRect(&r);
  return r;
}

int CBusyuWnd::ToolTipFunction() const { return m_pToolTip ? m_pToolTip->m_nFuncNo : -1; }

int CBusyuWnd::FixedTipFunction() const { return m_pFirstTip ? m_pFirstTip->m_nFuncNo : -1; }

const char* CBusyuWnd::ToolTipText() const {
  // The downcast holds because openToolTip, which fills m_pToolTip, makes a CFuncToolTip.
  return m_pToolTip ? static_cast<const CFuncToolTip*>(m_pToolTip)->m_szLine : "";
}

// The contents panel without the two-pixel frame that drawBusyuListArea paints. An empty rectangle
// is not shrunk, so it does not turn inside out.
RECT CBusyuWnd::ListRect() {
  RECT r = panelRect(kContentsArea);
  if (r.right > r.left) InflateRect(&r, -2, -2);
  return r;
}

// The owner window keeps the handle of the interface window in its extra bytes; they are read only
// while the owner still exists.
HWND CBusyuWnd::uiWindow() const {
  return m_hUIWnd && ::IsWindow(m_hUIWnd) ? reinterpret_cast<HWND>(::GetWindowLongA(m_hUIWnd, UIWND_WORD_OWNER))
                                          : nullptr;
}

// Marks the cached picture as stale; drawBusyuListArea makes a new one at the next paint.
void CBusyuWnd::dropBitmap() {
  if (m_hListBitmap) DeleteObject(m_hListBitmap);
  m_hListBitmap = nullptr;
}

// Also returns to the top row and forgets the row counts until updateBusyuLayout runs again.
// m_vRowStarts keeps its old entries, but with m_nRowCount at 0 the lookups by row find nothing.
void CBusyuWnd::resetLayout() {
  dropBitmap();
  m_nPageCount = m_nTopRow = m_nRowCount = m_nVisibleRows = 0;
}

void CBusyuWnd::invalidateList() {
  const RECT r = ListRect();
  if (IsWindow()) ::InvalidateRect(m_hWnd, &r, FALSE);
}

// Both ends of a range belong to the group: 40 gives group 1 and 41 gives group 2. Numbers outside
// 1 to 1533 give -1.
int CBusyuWnd::groupOf(int radical) const {
  for (int g = 0; g < kBusyuGroups; ++g) {
    if (radical >= kGroups[g][0] && radical <= kGroups[g][1]) return g;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Data, counting and the layout of a tab.

void CBusyuWnd::SetBusyuInfo(BYTE* data, SHORT length, int repaint) {
  // The pointer is kept without a copy, so the array must outlive its use here and be writable:
  // OnShowWindow marks entry 0, which is no radical, once the first tip has been shown.
  m_pData = data;
  m_nDataLength = length;
  if (data) {
    std::fill(&m_aCount[0][0], &m_aCount[0][0] + kBusyuTabs * kBusyuGroups, SHORT{0});
    int group = 0;
    // Radicals come in ascending order, so group only ever moves forward. Numbers beyond the last
    // group are not counted, and a radical with several tab bits counts on each of those tabs.
    for (int n = 1; n < length; ++n) {
      if (!data[n]) continue;
      while (group < kBusyuGroups && n > kGroups[group][1]) ++group;
      if (group >= kBusyuGroups) break;
      for (int tab = 0; tab < kBusyuTabs; ++tab) {
        if (data[n] & tabFlag(tab)) ++m_aCount[tab][group];
      }
    }
  }
  dropBitmap();
  // The first rectangle: beside the owner (below it for a vertical list).
  RECT owner{};
  if (m_hUIWnd) ::GetWindowRect(m_hUIWnd, &owner);
  RECT work{};
  GetWorkAreaFromPoint(&work, POINT{owner.left, owner.top});
  ClipRectToMonitor(&work);
  const tag_BusyuWndStatus* stored = StoredSize();
  int width = stored && stored->Size[0] != -1 ? stored->Size[0] : 220;
  int height = stored && stored->Size[1] != -1 ? stored->Size[1] : 250;
  width = std::max(width, 200);
  height = std::max(height, 150);
  if (!m_bVertical) {
    // The window may be as wide as the roomier side of the owner: with work 0 to 1000 and owner
    // 300 to 800 the sides are 200 and 300, so the limit is 300.
    width = std::min<int>(width, std::max(work.right - owner.right, owner.left - work.left));
    height = std::min<int>(height, work.bottom - work.top);
  } else {
    width = std::min<int>(width, work.right - work.left);
    height = std::min<int>(height, std::max(work.bottom - owner.bottom, owner.top - work.top));
  }
  int l = 0, t = 0, r = 0, b = 0;
  getWindowContentsMargin(&l, &t, &r, &b);
  // The smallest usable contents are enforced after the limit of the work area, so they win when
  // there is too little room; MoveWindow then sorts out the place.
  width = std::max(width, l + r + 200);
  height = std::max(height, t + b + 150);
  RECT rect{};
  if (!m_bVertical) {
    rect = RECT{owner.right, owner.top, owner.right + width, owner.top + height};
  } else {
    // For a vertical list the right edges line up, which is why the left edge depends on the
    // width.
    rect = RECT{owner.right - width, owner.bottom, owner.right, owner.bottom + height};
  }
  MoveWindow(&rect, repaint);
}

// Works out rows and columns from the list's present size and returns 0 without data. A pass is
// repeated when showing the scroll bar makes the list narrower, and again when scrolling to the
// current radical changes the top row.
int CBusyuWnd::updateBusyuLayout() {
  if (!m_pData) return 0;
  // The bar starts hidden, so the first pass measures the full width and shows it only if the rows
  // do not fit.
  showScrollBar(0);
  bool scrollShown = false;
  for (int pass = 0; pass < 4; ++pass) {
    const RECT list = ListRect();
    const int height = list.bottom - list.top, width = list.right - list.left;
    m_nVisibleRows = std::max(0, height / pitch());
    m_nColumns = std::max(1, width / pitch());
    m_nFirstGroup = -1;
    m_nRowCount = 0;
    int rowsBefore = 0;
    for (int g = 0; g < kBusyuGroups; ++g) {
      // Rounded up, as each group starts on a new row: 33 radicals in 10 columns take 4 rows.
      const int rows = (m_aCount[m_nCurTab][g] + m_nColumns - 1) / m_nColumns;
      if (m_nFirstGroup < 0 && rowsBefore + rows > m_nTopRow) {
        m_nFirstGroup = g;
        // Radicals of the group that lie above the visible part. If the groups before take 1 row,
        // the top row is 3 and there are 10 columns, 20 are skipped.
        m_nGroupOffset = (m_nTopRow - rowsBefore) * m_nColumns;
      }
      rowsBefore += rows;
      m_nRowCount += rows;
    }
    m_bHasRows = m_nRowCount > 0;
    if (m_nFirstGroup < 0) {
      m_nFirstGroup = 0;
      m_nGroupOffset = 0;
    }
    // scrollShown limits this to one repeat, since the rows still exceed the height after the bar
    // appears.
    if (!scrollShown && m_nRowCount * pitch() > height) {
      showScrollBar(1);
      scrollShown = true;
      continue;
    }
    m_nPageCount = m_nVisibleRows ? (m_nRowCount + m_nVisibleRows - 1) / m_nVisibleRows : 0;
    // The first radical of each row, from which getBusyuNoFromPt and getCountInLine find their
    // way.
    m_vRowStarts.assign(static_cast<size_t>(m_nRowCount), 0);
    // radical runs on through all groups and is not reset for each one. This works because the
    // counts in m_aCount were taken from the same data.
    int radical = 1, row = -1, currentRow = -1;
    const int flag = tabFlag(m_nCurTab);
    for (int g = 0; g < kBusyuGroups && row < m_nRowCount; ++g) {
      if (!m_aCount[m_nCurTab][g]) continue;
      if (++row >= m_nRowCount) break;
      int column = 0;
      for (int k = 0; k < m_aCount[m_nCurTab][g]; ++k) {
        if (column >= m_nColumns) {
          if (++row >= m_nRowCount) break;
          column = 0;
        }
        while (radical < m_nDataLength && !(m_pData[radical] & flag)) ++radical;
        if (column == 0) {
          m_vRowStarts[static_cast<size_t>(row)] = static_cast<SHORT>(radical);
          if (m_bScrollToCurrent && m_sCurBusyu > 0 && currentRow < 0) {
            // A row that starts beyond the current radical means it lies in the row before: with
            // starts 1, 8 and 20, radical 12 is settled at the start 20 and gives row 1.
            if (radical > m_sCurBusyu) currentRow = row - 1;
            if (radical == m_sCurBusyu) currentRow = row;
          }
        }
        ++column;
        ++radical;
      }
    }
    if (m_bScrollToCurrent && m_sCurBusyu > 0 && currentRow < 0 && m_nRowCount > 0) {
      // The current radical lies in the last row.
      if (m_vRowStarts.back() <= m_sCurBusyu) currentRow = m_nRowCount - 1;
    }
    // The request holds for one layout only; otherwise each repaint would undo the user's
    // scrolling.
    m_bScrollToCurrent = 0;
    if (currentRow >= 0) {
      if (currentRow < m_nTopRow) {
        m_nTopRow = currentRow;
        continue;
      }
      if (m_nVisibleRows > 0 && currentRow >= m_nTopRow + m_nVisibleRows) {
        // Scrolls just far enough to make the row the last visible one: row 9 with 5 visible rows
        // gives a top row of 5.
        m_nTopRow = currentRow - m_nVisibleRows + 1;
        continue;
      }
    }
    break;
  }
  return 1;
}

// Takes client coordinates and returns -1 where there is no radical. With `outside` set, a point
// beyond the visible rows is accepted, which BusyuCursorKey uses to look up the row it is about to
// scroll to.
int CBusyuWnd::getBusyuNoFromPt(POINT point, int outside) {
  if (m_vRowStarts.empty()) return -1;
  const RECT list = ListRect();
  if (!outside && !::PtInRect(&list, point)) return -1;
  const int column = (point.x - list.left) / pitch();
  // Division rounds toward zero, so only a point at least a whole pitch above the list gives a
  // negative row; BusyuCursorKey passes whole multiples of the pitch.
  const int visibleRow = (point.y - list.top) / pitch();
  const int row = m_nTopRow + visibleRow;
  if (point.x < list.left || (!outside && point.y < list.top)) return -1;
  const int lastColumn = (list.right - list.left) / pitch() - 1;
  if (column < 0 || row < 0 || row >= m_nRowCount || column > lastColumn) return -1;
  if (!outside && visibleRow >= m_nVisibleRows) return -1;
  const int start = m_vRowStarts[static_cast<size_t>(row)];
  const int flag = tabFlag(m_nCurTab);
  int radical = start, counted = 0;
  // Radicals of other tabs take no cell, so the column is found by counting only those with the
  // tab's bit.
  for (; radical < m_nDataLength; ++radical) {
    if (!(m_pData[radical] & flag)) continue;
    if (counted == column) break;
    ++counted;
  }
  // The last row of a group may be short, and counting on from it would reach the next group:
  // column 5 of a row with 3 radicals is an empty cell.
  if (radical >= m_nDataLength || groupOf(radical) != groupOf(start)) return -1;
  return radical;
}

// `row` counts from the top of the whole list, not of the visible part. The count runs from the
// row's start to the end of the group and is cut to the columns: 33 left in 10 columns gives 10, 3
// left gives 3. A row that does not exist gives 0.
int CBusyuWnd::getCountInLine(int row) {
  if (row < 0 || row >= m_nRowCount || static_cast<size_t>(row) >= m_vRowStarts.size()) return 0;
  const int start = m_vRowStarts[static_cast<size_t>(row)];
  const int group = start < m_nDataLength ? groupOf(start) : -1;
  if (group < 0) return 0;
  const RECT list = ListRect();
  const int columns = std::max(1, static_cast<int>((list.right - list.left) / pitch()));
  int count = 0;
  for (int n = start; n <= kGroups[group][1] && n < m_nDataLength; ++n) {
    if (m_pData[n] & tabFlag(m_nCurTab)) ++count;
  }
  return std::min(count, columns);
}

int CBusyuWnd::getBusyuNameString(int radical, std::u16string* out) {
  out->clear();
  if (!m_pfnGetBushuInfo || !m_pfnGetBushuInfo(radical, &m_Info)) return 0;
  WCHAR name[64] = {};
  // The conversion below reads up to a terminator, so one is forced at the end of the field.
  m_Info.szName[63] = 0;
  MultiByteToWideChar(932, 0, m_Info.szName, -1, name, 63);
  std::u16string strokes;
  // The digits are plain ASCII and can be widened one by one; a stroke count of 4 makes the text
  // start with 4画：.
  for (char c : std::to_string(m_Info.nStroke)) strokes += static_cast<char16_t>(c);
  *out = strokes + kStrokes + reinterpret_cast<const char16_t*>(name);
  return 1;
}

// Depends on m_bHasRows, so updateBusyuLayout has to run first, as it does in OnPaint. The name is
// shown only while the tab of the current radical is.
void CBusyuWnd::updateBusyuNameArea() {
  std::u16string text;
  // Without the module's name the line keeps its fixed texts.
  if (m_sCurBusyuTab - 1 != m_nCurTab || m_sCurBusyu <= 0 || !getBusyuNameString(m_sCurBusyu, &text)) {
    text = m_bHasRows ? kMsgSelect : kMsgNone;
  }
  m_strName = text;
  if (CUIPanel* name = panel(kBusyuNameText)) name->SetCaption(m_strName.c_str(), 0);
}

// ---------------------------------------------------------------------------
// Choosing a radical, tabs, the engine's cursor keys.

void CBusyuWnd::SetCurrent(SHORT radical, SHORT tab, int notify) {
  // Choosing the same radical on the same tab again does nothing and sends no message either.
  if (radical == m_sCurBusyu && tab == m_sCurBusyuTab) return;
  m_sCurBusyu = radical;
  m_sCurBusyuTab = tab;
  // Tabs count from 1 here and from 0 in m_nCurTab; a tab of 0 is raised to the first one.
  m_nCurTab = std::clamp<int>(tab - 1, 0, kBusyuTabs - 1);
  if (auto* tabs = dynamic_cast<CUITabPanel*>(panel(kBusyuTab))) tabs->SetCurTab(m_nCurTab, 0);
  dropBitmap();
  if (IsWindow()) {
    RECT r = ListRect();
    const RECT name = panelRect(kBusyuNameText);
    UnionRect(&r, &r, &name);
    OffsetRect(&r, 2, 2);
    ::InvalidateRect(m_hWnd, &r, FALSE);
    ::UpdateWindow(m_hWnd);
  }
  if (notify) {
    // The tab goes in the high word and the radical in the low one: radical 41 on tab 3 gives
    // 0x00030029. The cast to WORD keeps a negative radical from spilling into the tab.
    m_dwLastPosted = static_cast<DWORD>(tab) << 16 | static_cast<WORD>(radical);
    if (HWND ui = uiWindow()) ::PostMessage(ui, kBusyuMsgChosen, m_dwLastPosted, 0);
  }
}

// Takes a tab counted from 0 and does not check its range, so the caller must. The chosen radical
// stays as it is, and the list scrolls to it only if it belongs to this tab.
void CBusyuWnd::SetCurrentTab(int tab) {
  if (auto* tabs = dynamic_cast<CUITabPanel*>(panel(kBusyuTab))) tabs->SetCurTab(tab, 0);
  m_nCurTab = tab;
  resetLayout();
  m_bScrollToCurrent = m_sCurBusyuTab - 1 == tab;
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// 1 to 4 move up, down, left and right, 5 goes to the next tab and from the last back to the
// first; other values are ignored.
void CBusyuWnd::BusyuCursorKey(UINT type) {
  if (type < 1 || type > 5) return;
  if (type == 5) {
    CUIPanel* tabs = panel(kBusyuTab);
    if (tabs && tabs->IsVisible(0)) SetCurrentTab((m_nCurTab + 1) % m_nTabCount);
    return;
  }
  // The top row and the row starts must be up to date before cells are looked up.
  updateBusyuLayout();
  int column = 0, row = 0;
  // The cell was noted when the list was last drawn. If the chosen radical was not visible then,
  // the key takes the top left cell instead of moving.
  const bool fromCurrent = m_nCurCol >= 0 && m_nCurRow >= 0 && m_sCurBusyuTab - 1 == m_nCurTab;
  if (fromCurrent) {
    column = m_nCurCol;
    row = m_nCurRow;
    switch (type) {
      case 1:
      case 2:
        row += type == 1 ? -1 : 1;
        // A shorter row pulls the column back to its last cell. Beyond the first or last row the
        // count is 0, the column becomes -1 and the key has no effect.
        column = std::min(column, getCountInLine(m_nTopRow + row) - 1);
        break;
      case 3:
        // Left from the first cell goes to the last cell of the row above; right from the last
        // cell goes to the start of the row below.
        if (--column < 0) {
          --row;
          column = getCountInLine(m_nTopRow + row) - 1;
        }
        break;
      case 4:
        if (++column >= getCountInLine(m_nTopRow + row)) {
          column = 0;
          ++row;
        }
        break;
      default:
        break;
    }
  }
  const bool edge = row < 0 || row >= m_nVisibleRows;
  const RECT list = ListRect();
  const POINT at{list.left + column * pitch(), list.top + row * pitch()};
  const int radical = column >= 0 ? getBusyuNoFromPt(at, edge ? 1 : 0) : -1;
  if (radical < 0) return;
  if (edge) {
    // Scrolled before SetCurrent, which repaints at once and must already find the new top row.
    m_nTopRow += (type == 1 || type == 3) ? -1 : 1;
    m_nTopRow = std::max(0, m_nTopRow);
    dropBitmap();
  }
  SetCurrent(static_cast<SHORT>(radical), static_cast<SHORT>(m_nCurTab + 1), 1);
  // Where the radical now is in the visible grid.
  m_nCurCol = column;
  // After scrolling, the radical stands in the first or the last visible row: row -1 becomes 0,
  // and row 5 of 5 visible ones becomes 4.
  m_nCurRow = edge ? (row < 0 ? 0 : m_nVisibleRows - 1) : row;
}

// ---------------------------------------------------------------------------
// Drawing.

int CBusyuWnd::drawBusyu(HDC dc, int radical, int x, int y, int size, int margin, int state) {
  if (!m_pfnDrawBushu || !dc) return 0;
  const int back = state == 1 ? 25 : state == 2 ? 24 : 96;
  const int glyph = state == 1 ? 28 : state == 2 ? 27 : 26;
  const RECT r{x, y, x + size + 2 * margin, y + size + 2 * margin};
  HBRUSH brush = CreateSolidBrush(CUIColor::QuibColorToRGB(static_cast<QBCOL>(back)));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  SetTextColor(dc, CUIColor::QuibColorToRGB(static_cast<QBCOL>(glyph)));
  return m_pfnDrawBushu(dc, x + margin, y + margin, radical, size);
}

int CBusyuWnd::createBusyuBitmap(HDC dc) {
  const int w = m_nColumns * pitch(), h = std::max(1, m_nVisibleRows) * pitch();
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  // Made to match the target dc and not the memory one, which starts with a monochrome bitmap and
  // would lose the colours.
  m_hListBitmap = CreateCompatibleBitmap(dc, std::max(1, w), h);
  if (!m_hListBitmap) {
    DeleteDC(memory);
    return 0;
  }
  HGDIOBJ old = SelectObject(memory, m_hListBitmap);
  const RECT all{0, 0, w, h};
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  // Stays -1 if the current radical is not among the cells drawn, which tells BusyuCursorKey that
  // there is no cell to move from.
  m_nCurCol = m_nCurRow = -1;
  if (m_bHasRows) {
    const int flag = tabFlag(m_nCurTab);
    int row = 0;
    for (int g = m_nFirstGroup; g < kBusyuGroups && row < m_nVisibleRows; ++g) {
      if (!m_aCount[m_nCurTab][g]) continue;
      int skip = g == m_nFirstGroup ? m_nGroupOffset : 0, column = 0;
      for (int n = kGroups[g][0]; n <= kGroups[g][1] && n < m_nDataLength && row < m_nVisibleRows; ++n) {
        if (!(m_pData[n] & flag)) continue;
        if (skip > 0) {
          --skip;
          continue;
        }
        // The row changes only when a further radical needs a cell, so a group of exactly 10 in 10
        // columns does not leave an empty row.
        if (column >= m_nColumns) {
          column = 0;
          ++row;
          if (row >= m_nVisibleRows) break;
        }
        const bool current = n == m_sCurBusyu && m_sCurBusyuTab - 1 == m_nCurTab;
        // The chosen radical keeps its own colours even under the mouse.
        const int state = current ? 1 : n == m_sHotBusyu ? 2 : 0;
        drawBusyu(memory, n, column * pitch(), row * pitch(), m_nCellSize, 2, state);
        if (current) {
          m_nCurCol = column;
          m_nCurRow = row;
        }
        ++column;
      }
      ++row;
    }
  }
  // The bitmap must be out of the memory DC before it can be selected into another one or deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  return 1;
}

int CBusyuWnd::drawBusyuListArea(HDC dc) {
  RECT frame = panelRect(kContentsArea);
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  // Two one-pixel frames fill the border that ListRect leaves out.
  for (int k = 0; k < 2; ++k) {
    FrameRect(dc, &frame, brush);
    InflateRect(&frame, -1, -1);
  }
  DeleteObject(brush);
  // The cells are drawn again only after dropBitmap; any other paint just copies the cached
  // picture.
  if (!m_hListBitmap && !createBusyuBitmap(dc)) return 0;
  const RECT list = ListRect();
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, m_hListBitmap);
  BitBlt(dc, list.left, list.top, list.right - list.left, list.bottom - list.top, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  return 1;
}

int CBusyuWnd::OnPaint(UINT wParam, LPARAM lParam) {
  if (m_pToolTip) {
    m_pToolTip->Close();
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  m_bPainted = 1;
  // The layout sets the rows that the name line and the scroll bar read, and may show the bar, so
  // it comes first. The base class then paints the panels and asks for the list through OnNotify.
  updateBusyuLayout();
  updateBusyuNameArea();
  setScrollBarInfo();
  return CUILayoutWnd::OnPaint(wParam, lParam);
}

int CBusyuWnd::OnMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMove(wParam, lParam);
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

// ---------------------------------------------------------------------------
// The scroll bar.

void CBusyuWnd::showScrollBar(int show) {
  if (!m_pScrollBar) m_pScrollBar = dynamic_cast<CUIScrollBar*>(GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
  // Nothing is laid out again when the bar is already in the wanted state.
  if (!m_pScrollBar || !m_pScrollBar->IsVisible(0) == !show) return;
  m_pScrollBar->SetParentWnd(m_hWnd);
  m_pScrollBar->Show(show);
  // The bar takes width from the list, so ListRect gives a new size after this, which
  // updateBusyuLayout reads in its next pass.
  if (m_pRootPanel) m_pRootPanel->RecalcLayout();
}

void CBusyuWnd::setScrollBarInfo() {
  if (!m_pScrollBar || !m_pScrollBar->IsVisible(0)) return;
  SCROLLINFO info{};
  // The size of SCROLLINFO: seven fields of 4 bytes.
  info.cbSize = 28;
  info.fMask = 7;  // range, page and position
  info.nMax = m_nRowCount;
  info.nPage = static_cast<UINT>(m_nVisibleRows);
  info.nPos = m_nTopRow;
  info.nTrackPos = m_pScrollBar->GetScrollTrackPos();
  SCROLLINFO* present = nullptr;
  int redraw = m_bScrollRedraw;
  if (m_pScrollBar->GetScrollInfo(&present) && present) {
    // Spares the bar a redraw when range, page and position are all as before.
    redraw = redraw && (present->nMax != info.nMax || present->nPage != info.nPage || present->nPos != info.nPos);
  }
  m_pScrollBar->SetScrollInfo(&info, redraw);
}

int CBusyuWnd::OnVScroll(UINT wParam, LPARAM) {
  if (!m_pScrollBar || !m_pScrollBar->GetScrollWnd()) return 0;
  const int code = LOWORD(wParam), position = HIWORD(wParam);
  // Set before the codes above SB_THUMBTRACK are turned away, so the SB_ENDSCROLL after a thumb
  // drag switches redrawing on again.
  m_bScrollRedraw = code != SB_THUMBTRACK;
  if (code > SB_THUMBTRACK || m_nVisibleRows <= 0) return 0;
  int n = 1;
  bool down = code == SB_LINEDOWN || code == SB_PAGEDOWN;
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
    // A thumb message carries a position, which becomes a distance and a direction here. A
    // distance of 0 ends a tracking message but not SB_THUMBPOSITION, which still brings the bar
    // up to date.
    n = position - m_pScrollBar->GetScrollPos();
    if (n == 0 && code == SB_THUMBTRACK) return 1;
    down = n > 0;
    n = std::abs(n);
  }
  if (down) {
    // Stops on the last page; before it the step is cut to the last full view. With 12 rows and 5
    // visible, the top row goes no further than 7.
    if (m_nTopRow / m_nVisibleRows + 1 >= m_nPageCount || m_nTopRow >= m_nRowCount) return 1;
    m_nTopRow += code == SB_PAGEDOWN ? n * m_nVisibleRows : n;
    m_nTopRow = std::min(m_nTopRow, std::max(0, m_nRowCount - m_nVisibleRows));
  } else if (code == SB_PAGEUP) {
    m_nTopRow = m_nTopRow < m_nVisibleRows ? 0 : m_nTopRow - m_nVisibleRows;
  } else {
    m_nTopRow = std::max(0, m_nTopRow - n);
  }
  dropBitmap();
  invalidateList();
  m_pScrollBar->SetScrollPos(m_nTopRow, m_bScrollRedraw);
  return 1;
}

int CBusyuWnd::OnHScroll(UINT wParam, LPARAM lParam) { return OnVScroll(wParam, lParam); }

// ---------------------------------------------------------------------------
// The mouse.

int CBusyuWnd::getMousePosFromPt(POINT screenPoint) {
  POINT p = screenPoint;
  ScreenToClient(&p);
  const struct {
    DWORD id;
    int area;
  } areas[] = {{kCloseButton, kAreaClose},
               {kExpandButton, kAreaMaximize},
               {kCandTitleText, kAreaCaption},
               {kBusyuTab, kAreaTab},
               {kContentsArea, kAreaList}};
  // The first hit wins, so a point in both a button and the caption counts as the button.
  for (const auto& a : areas) {
    const RECT r = panelRect(a.id);
    if (::PtInRect(&r, p)) return a.area;
  }
  return kAreaNone;
}

int CBusyuWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnSetCursor(wParam, lParam);
  // WM_SETCURSOR carries the mouse message that caused it in the high word of lParam, and presses
  // and hovering are handled from there.
  const UINT mouse = HIWORD(lParam);
  if (mouse != WM_MOUSEMOVE) {
    if (m_pToolTip) m_pToolTip->Close();
    if (m_pFirstTip) m_pFirstTip->Close();
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  switch (mouse) {
    case WM_LBUTTONDOWN: {
      GetWindowRect(&m_rcDragStartWindow);
      m_ptDragStart = cursor;
      updateCursor(cursor);
      const int area = getMousePosFromPt(cursor);
      m_nPressArea = area;
      if (area == kAreaCaption) {
        m_rcDrag = m_rcDragStartWindow;
        DrawUIBorder(&m_rcDrag);
      } else if (area != kAreaClose && area != kAreaMaximize && area != kAreaTab) {
        // updateCursor has just set the cursor; the normal arrow means the press is not on a
        // sizing edge and picks a radical, any other cursor starts a resize.
        if (m_nCursorID == 32512) {
          POINT client = cursor;
          ScreenToClient(&client);
          const int radical = getBusyuNoFromPt(client, 0);
          if (radical > 0) SetCurrent(static_cast<SHORT>(radical), static_cast<SHORT>(m_nCurTab + 1), 1);
          m_nPressArea = 0;
        } else {
          m_rcDrag = m_rcDragStartWindow;
          m_bSizing = 1;
          DrawUIBorder(&m_rcDrag);
          m_nPressArea = -1;
        }
      }
      // With the capture, the moves and the release arrive even when the cursor leaves the window.
      SetCapture();
      m_bTracking = 1;
      return 1;
    }
    case WM_RBUTTONDOWN:
      if (m_hUIWnd) ::PostMessage(m_hUIWnd, kCandMsgMenu, 0, 0);
      return 1;
    case WM_MOUSEMOVE: {
      const int area = getMousePosFromPt(cursor);
      // Entering the list from elsewhere closes the fixed tip; a cursor that was on the list when
      // the tip appeared leaves it open.
      if (m_pFirstTip && area == kAreaList && m_nAreaAtShow != kAreaList) m_pFirstTip->Close();
      m_nAreaAtShow = area;
      POINT client = cursor;
      ScreenToClient(&client);
      const int radical = area == kAreaList ? getBusyuNoFromPt(client, 0) : -1;
      showMouseTip(area, radical);
      if (radical != m_sHotBusyu) {
        m_sHotBusyu = static_cast<SHORT>(radical);
        dropBitmap();
        invalidateList();
        if (m_nHoverTimer) ::KillTimer(m_hWnd, m_nHoverTimer);
        // No mouse message arrives once the cursor has left the window, so a timer checks every
        // 100 ms whether the highlight must go.
        m_nHoverTimer = radical > 0 ? ::SetTimer(m_hWnd, kRadicalHoverTimer, 100, nullptr) : 0;
      }
      updateCursor(cursor);
      return 1;
    }
    default:
      return 1;
  }
}

void CBusyuWnd::openToolTip(int function, RECT tool, const char* text) {
  if (!m_pToolTip) m_pToolTip = new CFuncToolTip;
  auto* tip = static_cast<CFuncToolTip*>(m_pToolTip);
  tip->SetFuncNo(function);
  tip->Open(m_hInst, m_hWnd, nullptr, &tool, 0, text);
}

// Tab, maximise button and list each have their own tip; over the other areas an open tip is left
// alone. While the fixed tip is visible, radicals get none.
void CBusyuWnd::showMouseTip(int area, int radical) {
  if (area == kAreaTab) {
    // The tabs explain themselves in the fixed-position tip.
    if (m_pToolTip) m_pToolTip->Close();
    RECT tabs = panelRect(kBusyuTab);
    POINT corner{tabs.left, tabs.top};
    ClientToScreen(&corner);
    if (!m_pFirstTip) m_pFirstTip = new CFixedPosTip;
    m_pFirstTip->SetFuncNo(kFnTabTip);
    m_pFirstTip->Open(m_hInst, m_hWnd, &corner, &tabs, 0, nullptr);
  } else if (area == kAreaMaximize) {
    if (m_pFirstTip) m_pFirstTip->Close();
    openToolTip(m_bMaximized ? kFnRestoreTip : kFnMaximizeTip, panelRect(kExpandButton), nullptr);
  } else if (area == kAreaList && !(m_pFirstTip && m_pFirstTip->IsWindow() && ::IsWindowVisible(m_pFirstTip->m_hWnd))) {
    std::u16string name;
    if (radical <= 0 || !getBusyuNameString(radical, &name)) {
      // No radical, or none the outside module can name: no tip.
      if (m_pToolTip) m_pToolTip->Close();
      return;
    }
    // Each radical has its own function number, 1041 for radical 41. The converted string lives
    // only until this call returns.
    openToolTip(kFnRadicalTip + radical, panelRect(kContentsArea), CDualString(name).GetStringA().c_str());
  }
}

int CBusyuWnd::OnTimer(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnTimer(wParam, lParam);
  if (!m_nHoverTimer || wParam != m_nHoverTimer) return 1;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  // The test is made on the real cursor position, so it also notices a cursor that is now outside
  // the window; the timer then ends itself.
  if (getBusyuNoFromPt(cursor, 0) <= 0) {
    m_sHotBusyu = -1;
    dropBitmap();
    invalidateList();
    ::KillTimer(m_hWnd, m_nHoverTimer);
    m_nHoverTimer = 0;
  }
  return 1;
}

int CBusyuWnd::OnShowWindow(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnShowWindow(wParam, lParam);
  // Entry 0 of the data is 0 until the tip has been shown for it, so new data with a 0 there
  // brings the tip back if none exists.
  if (!m_pFirstTip && m_pData && m_pData[0] == 0) {
    if (m_pToolTip) m_pToolTip->Close();
    m_pFirstTip = new CFixedPosTip;
    RECT caption = panelRect(kCandTitleText);
    POINT corner{caption.left, caption.top};
    ClientToScreen(&corner);
    m_pFirstTip->SetFuncNo(kFnTabTip);
    m_pFirstTip->Open(m_hInst, m_hWnd, &corner, &caption, 0, nullptr);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Noted so that the first small movement of a cursor already on the list does not close the
    // tip at once.
    m_nAreaAtShow = getMousePosFromPt(cursor);
  }
  // The tip is shown once for a list's data.
  if (m_pData) m_pData[0] = 255;
  return 1;
}

int CBusyuWnd::OnNotify(UINT wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const UIPANELNOTIFY*>(lParam);
  if (!record) return 0;
  if (record->hdr.code == UIPN_CLICK && wParam == kCloseButton) {
    if (HWND ui = uiWindow()) ::PostMessage(ui, WM_USER + 144, 0x820, 96);
    return 1;
  }
  if (record->hdr.code == UIPN_CLICK && wParam == kExpandButton) {
    HWND ui = uiWindow();
    HIMC context = ui ? reinterpret_cast<HIMC>(::GetWindowLongA(ui, 0)) : nullptr;
    // The new state is stored for the input context before MaximizeWindow changes m_bMaximized,
    // from which both calls derive it.
    if (context) CUICandWnd::SetBusyuWndExpandState(context, m_bMaximized ? 0 : 1);
    MaximizeWindow(m_bMaximized ? 0 : 1);
  } else if (record->hdr.code == UIPN_OWNERDRAW && wParam == kContentsArea) {
    drawBusyuListArea(reinterpret_cast<HDC>(record->lParam1));
    return 1;
  } else if (record->hdr.code == UIPN_TABCHANGE && wParam == kBusyuTab) {
    const int tab = static_cast<int>(record->lParam1);
    // A report of the tab already shown is passed over, so the scroll position is kept.
    if (tab >= 0 && tab < m_nTabCount && tab != m_nCurTab) {
      m_nCurTab = tab;
      resetLayout();
      m_bScrollToCurrent = m_sCurBusyuTab - 1 == tab;
      if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
  }
  return CUILayoutWnd::OnNotify(wParam, lParam);
}
