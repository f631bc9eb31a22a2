// CUIExplnWnd: the explanation window ("UIExplain") beside the candidates.
// It shows the explanation the engine attached to the current candidate
// (a heading, body paragraphs with highlighted passages, separators) in a
// framed, resizable window laid out across or down after the context's
// text direction, scrolls it by lines, remembers its size per direction,
// and copies the whole text from its one-row menu. The user-interface
// window makes, fills, places and removes it.
#ifndef QUIB_UI_UI_EXPLN_WND_H
#define QUIB_UI_UI_EXPLN_WND_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/qb_menu_row.h"
#include "ui/ui_basic_wnd.h"
#include "ui/ui_expln.h"
#include "shell/ime_entry.h"

class CExplainView;
struct _tagUIEXTRA;

extern const char cszUIExplainClassName[];
// The window's menu: copy the explanation.
extern tagQBMENU ExplainMenuTbl[2];
// The menu's handler: copies the text of the block's window while shown.
void SelMenu_ExplainCopy(_tagUIEXTRA* block);

// What the window posts to the user-interface window: its menu, and the
// private escape that tells the engine the explanation is closed.
constexpr UINT kExplnMsgMenu = WM_USER + 104;
constexpr UINT kExplnMsgEscape = WM_USER + 144;
constexpr LPARAM kExplnCloseFunction = 225;

class CUIExplnWnd : public CUIBasicWnd {
 public:
  // Section kinds of the explanation view's lines.
  enum : DWORD { kLineSeparator = 1, kLineHeading = 2, kLineIndent1 = 3, kLineIndent2 = 4 };
  // Line style keys and the one text colour key.
  enum : DWORD { kStyleHeading = 1, kStyleIndent1 = 2, kStyleIndent2 = 3, kStyleBody = 4, kStyleFirstHeading = 5 };
  static constexpr DWORD kTextEmphasis = 1;

  CUIExplnWnd();
  ~CUIExplnWnd() override;

  // 1, or 0 when the window cannot be made. The window starts at the
  // origin with the saved size of its direction (350 x 250 across, 250 x
  // 350 down when none was saved or it is below the smallest size).
  int Create(HINSTANCE instance, HWND uiWindow, HWND parent, DWORD style, int vertical);
  // Rebuilds the contents; 0 for no view or a line that cannot be built
  // (what was built stays).
  int SetDataFromExplainView(const CExplainView* view);
  // Sizes the window to its whole contents unless the user placed it.
  int ReSizeWindowMax();
  // The sections as text, each followed by a line break and an empty line
  // before every later heading, to the clipboard.
  int CopyDataToClipboard();
  // With a non-zero flag asks the engine to close the explanation (the
  // posting's result); 0 does nothing.
  int Close(int flag) override;
  // The saved size of the present direction (cx, cy), or null without the
  // common block.
  const INT* GetWindowSize() const;
  void SetWindowSize(SIZE size);
  // Shows the scroll bar only while the lines do not all fit.
  void UpdateScrollInfo();
  int OnScroll(UINT code, UINT position) override;
  int adjustWindowSize(SIZE* size) override;
  int drawContents(HDC dc, const RECT* rect) override;
  int OnSize(UINT wParam, LPARAM lParam) override;
  int OnSetCursor(UINT wParam, LPARAM lParam) override;
  int OnDestroy(UINT wParam, LPARAM lParam) override;
  int OnSysColorChanged(UINT wParam, LPARAM lParam) override;
  void initAttribute();
  int hookScrollBar(int on);
  LRESULT HookScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void openRClickMenu();
  int adjustZOrder();

  CUIExplnBlock& Block() { return m_Block; }
  HWND GetUIWindow() const { return m_hWndUI; }

 private:
  // The contents panel's size with the scroll bar shown or hidden.
  SIZE ContentsSize(int withScrollBar);
  void SetScroll(int start, int page, int redraw);

  CUIExplnBlock m_Block;
  HWND m_hWndUI = nullptr;
  WNDPROC m_pfnOrgScrollProc = nullptr;
};

#endif  // QUIB_UI_UI_EXPLN_WND_H
