// CBusyuWnd: the radical window beside a candidate list sorted by radical
// ("QUIB20BusyuWnd", layout 35). It lists the radicals the candidates'
// characters carry, one tab per position of the radical in the character,
// in a grid of square cells where each group of radical numbers starts a
// new row. A radical picked with the mouse or the engine's cursor keys is
// posted to the user-interface window, which has the engine sort the list
// by it. Glyphs and names come from the outside radical module when a
// module of that name is already loaded; without it the cells stay empty
// and the name line shows its fixed texts.
#ifndef QUIB_UI_UI_BUSYU_WND_H
#define QUIB_UI_UI_BUSYU_WND_H

#include <string>
#include <vector>

#include "common/win_type.h"
#include "ui/ui_layout_wnd.h"

class CUIScrollBar;
class CFixedPosTip;
struct tag_BusyuWndStatus;

// The radical window's size kept in the common block, or null.
tag_BusyuWndStatus* StoredSize();

// What the radical module tells of a radical.
struct BushuInfo {
  char szName[64];
  int nStroke;
  int nReserved;
};

// The radical flags: the length of the data, the groups of radical numbers.
constexpr int kBusyuDataLength = 1533;
constexpr int kBusyuGroups = 23;
constexpr int kBusyuTabs = 5;
// The message that posts a chosen radical (tab << 16 | radical) to the
// user-interface window.
constexpr UINT kBusyuMsgChosen = WM_USER + 142;

class CBusyuWnd : public CUILayoutWnd {
 public:
  typedef int (*DrawBushuProc)(HDC dc, int x, int y, int radical, int size);
  typedef int (*GetBushuInfoProc)(int radical, BushuInfo* info);
  typedef int (*GetCountProc)();

  CBusyuWnd();
  ~CBusyuWnd() override;

  int Init();
  HWND Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect, int saveBits,
              DWORD exStyle) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int vertical) override { m_bVertical = vertical; }
  int OnPaint(UINT wParam, LPARAM lParam) override;
  int OnMove(UINT wParam, LPARAM lParam) override;
  int OnSetCursor(UINT wParam, LPARAM lParam) override;
  int OnMouseMove(UINT wParam, LPARAM lParam) override;
  int OnLButtonUp(UINT wParam, LPARAM lParam) override;
  int OnTimer(UINT wParam, LPARAM lParam) override;
  int OnShowWindow(UINT wParam, LPARAM lParam) override;
  int OnNotify(UINT wParam, LPARAM lParam) override;
  int OnVScroll(UINT wParam, LPARAM lParam) override;
  int OnHScroll(UINT wParam, LPARAM lParam) override;

  // Binds the radical module when a module of that name is loaded: 1 when
  // bound.
  int setupTELib();
  // The radical flags (not owned) and their length; sizes and places the
  // window.
  void SetBusyuInfo(BYTE* data, SHORT length, int repaint);
  // Chooses a radical of a tab (1-based); with notify it is posted.
  void SetCurrent(SHORT radical, SHORT tab, int notify);
  void SetCurrentTab(int tab);
  // The engine's cursor keys: 1 up, 2 down, 3 left, 4 right, 5 next tab.
  void BusyuCursorKey(UINT type);

  // Layout of the current tab: 0 without data.
  int updateBusyuLayout();
  // The radical under a client point, -1 none; outside lets points beyond
  // the visible rows count.
  int getBusyuNoFromPt(POINT point, int outside);
  int getCountInLine(int row);
  void updateBusyuNameArea();
  // "<strokes>画：<name>", empty (0) without the module's answer.
  int getBusyuNameString(int radical, std::u16string* out);
  int getMousePosFromPt(POINT screenPoint);
  int drawBusyuListArea(HDC dc);
  int drawBusyu(HDC dc, int radical, int x, int y, int size, int margin, int state);
  void showScrollBar(int show);
  void setScrollBarInfo();

  // Placement and sizing.
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint);
  BOOL MoveWindow(const RECT* rect, BOOL repaint);
  BOOL MoveWindow(POINT point, int cx, int cy, BOOL repaint);
  int MaximizeWindow(int on);
  int CompleteDragMove();
  void updateCursor(POINT point);
  int getWindowContentsMargin(int* left, int* top, int* right, int* bottom);

  // State the candidate window and the tests read.
  int GetCurrentTab() const { return m_nCurTab; }
  SHORT GetCurrentRadical() const { return m_sCurBusyu; }
  int GetTopRow() const { return m_nTopRow; }
  int GetRowCount() const { return m_nRowCount; }
  int GetVisibleRows() const { return m_nVisibleRows; }
  int GetColumns() const { return m_nColumns; }
  int GetCellSize() const { return m_nCellSize; }
  int GetPageCount() const { return m_nPageCount; }
  int GetPressArea() const { return m_nPressArea; }
  int GetCursorID() const { return m_nCursorID; }
  const std::vector<SHORT>& GetRowStarts() const { return m_vRowStarts; }
  SHORT GetCount(int tab, int group) const { return m_aCount[tab][group]; }
  const std::u16string& GetNameText() const { return m_strName; }
  DWORD GetLastPosted() const { return m_dwLastPosted; }
  int HasFirstUseTip() const { return m_pFirstTip != nullptr; }
  // The functions the tool tip and the fixed-position tip were last given
  // (-1 without the tip), and the tool tip's text.
  int ToolTipFunction() const;
  const char* ToolTipText() const;
  int FixedTipFunction() const;
  RECT ListRect();

  int m_nContentHeight = -1;
  int m_nContentWidth = -1;
  POINT m_ptSaved;
  int m_bMaySwitchSides = 0;
  int m_bOwnerMoved = 0;
  int m_bScrollToCurrent = 0;

 private:
  int tabFlag(int tab) const { return tab >= 0 && tab < 4 ? 1 << tab : 16; }
  int groupOf(int radical) const;
  int pitch() const { return m_nCellSize + 4; }
  CUIPanel* panel(DWORD id);
  RECT panelRect(DWORD id);
  // The tips of a mouse move: the fixed-position tip over the tabs, the
  // tool tip over the maximise button or over a radical cell (named by the
  // outside module).
  void showMouseTip(int area, int radical);
  void openToolTip(int function, RECT tool, const char* text);
  void dropBitmap();
  void resetLayout();
  void invalidateList();
  HWND uiWindow() const;
  int createBusyuBitmap(HDC dc);

  int m_nPressArea = -1;
  int m_nAreaAtShow = 0;
  int m_nPageCount = 0;
  int m_nTopRow = 0;
  int m_nRowCount = 0;
  int m_nVisibleRows = 0;
  int m_nColumns = 1;
  int m_nFirstGroup = 0;
  int m_nGroupOffset = 0;
  int m_nTabCount = kBusyuTabs;
  int m_nCurTab = 0;
  int m_bScrollRedraw = 1;
  CUIScrollBar* m_pScrollBar = nullptr;
  HBITMAP m_hListBitmap = nullptr;
  int m_nCursorID = 32512;
  int m_bSizing = 0;
  UINT m_nSizeEdges = 0;
  int m_nGrabX = 0;
  int m_nGrabY = 0;
  BYTE* m_pData = nullptr;
  SHORT m_nDataLength = 0;
  SHORT m_aCount[kBusyuTabs][kBusyuGroups] = {};
  std::vector<SHORT> m_vRowStarts;
  SHORT m_sCurBusyu = 0;
  SHORT m_sCurBusyuTab = 0;
  int m_nCurCol = -1;
  int m_nCurRow = -1;
  SHORT m_sHotBusyu = -1;
  UINT_PTR m_nHoverTimer = 0;
  CFixedPosTip* m_pFirstTip = nullptr;
  int m_nCellSize = 16;
  int m_bHasRows = 0;
  int m_bMaximized = 0;
  HMODULE m_hModule = nullptr;
  DWORD m_dwLastPosted = 0;
  DrawBushuProc m_pfnDrawBushu = nullptr;
  GetBushuInfoProc m_pfnGetBushuInfo = nullptr;
  GetCountProc m_pfnGetBushuIDCount = nullptr;
  GetCountProc m_pfnGetBushuYomiCount = nullptr;
  GetBushuInfoProc m_pfnGetBushuYomiInfo = nullptr;
  BushuInfo m_Info{};
  COLORREF m_colBack = 0xC0C0C0;
  std::u16string m_strName;
};

#endif  // QUIB_UI_UI_BUSYU_WND_H
