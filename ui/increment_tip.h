// CIncrementTip: the information tip of the incremental (predictive)
// candidates the engine offers while the user types. One row per candidate
// (its text, its comment, a mark for candidates with usage examples), ten
// to a page with a scroll bar when there are more, and a footer with the
// menu button, the page counter and the keys that confirm and select. The
// mouse chooses and confirms a row, drags the tip by its footer and pages;
// its menu fixes the tip's place, enlarges it and narrows the candidates
// to one dictionary. Beside it the reference window shows what dictionary
// reference finds for the selected candidate.
#ifndef QUIB_UI_INCREMENT_TIP_H
#define QUIB_UI_INCREMENT_TIP_H

#include <string>

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/qb_menu_row.h"
#include "ui/increment_accessor.h"
#include "ui/info_tip.h"
#include "ui/ucs_text.h"

class CDrmIF;
class CFuncToolTip;
class CMyScrollBar;
class CUIDrmWnd;
struct _tagUIEXTRA;

// The tip's menu and its handlers (each acts on the incremental tip in
// g_pInfoTip), and the narrowing menu built at each opening.
constexpr int kIncrMenuRows = 12;
extern tagQBMENU IncrMenuTbl[kIncrMenuRows];
extern tagQBMENU* g_pNarrowKohoMenu;
void SelMenu_IncreFixPos(_tagUIEXTRA* block);
void SelMenu_IncreExpand(_tagUIEXTRA* block);
void SelMenu_IncreNarrow(_tagUIEXTRA* block);

// What the tip posts to itself to open its menu (wParam 1: at the menu
// button), and to the UI window to run its confirm function.
constexpr UINT kIncrMsgMenu = WM_USER + 221;
constexpr UINT kIncrMsgCommand = WM_USER + 258;
// The escape that narrows the candidates to one dictionary.
constexpr UINT kIncrNarrowEscape = 0xC40;

// Draws text cut to fit `room` along the line: a prefix and "…", one unit
// shorter at a time and never inside a surrogate pair; one character left
// is drawn alone, and nothing when even that does not fit. The units drawn
// (the ellipsis included) go to `shown` when given. The text layer's
// answer, 0 when nothing is drawn.
int clipTextOutW(HUCSDC context, int x, int y, int room, const WCHAR* text, int count,
                 std::u16string* shown = nullptr);

class CIncrementTip : public CInfoTipMulti {
 public:
  // Areas of the tip under a point.
  enum : int { kAreaNone = 0, kAreaRows = 1, kAreaFooter = 2, kAreaMenuButton = 3 };

  explicit CIncrementTip(int restrictedMenu);
  ~CIncrementTip() override;

  void Close() override;
  using CInfoTip::SetPos;
  void SetPos(POINT& point) override;
  BOOL WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT id, LPARAM lParam) override;
  void SetStringData() override;
  void SetHelpWndPos() override;
  void OpenPopupMenu(UINT atAnchor, LPARAM anchor) override;
  void SelectPopupMenu(ULONG item, _tagUIEXTRA* block) override;
  void Update() override;
  // The reference window for the selected candidate beside the tip (the
  // context is the UI window's); 1 when it stands shown.
  int OpenDrmWindow(ULONG unused, INPUTCONTEXT* input, _tagUIEXTRA* block, _tagQUIBINFO* info) override;
  int GetDefaultPos(POINT* point) override;
  int OnSetCursor(HWND window, UINT hit, UINT mouseMessage) override;
  int OnMouseMove(UINT keys) override;
  int OnLButtonUp(UINT keys) override;
  int getCursorDataIndex() override;
  void selectCursor(ULONG index) override;

  virtual void Draw(HDC dc, RECT& rect);
  virtual void OnNcPaint();
  virtual void SetKeyAssignData();
  virtual int OnCreate();
  virtual int OnScroll(UINT code, UINT position);
  virtual void SetDefaultPos(int fixed, POINT& point);

  HANDLE createFont(HUCSDC context, int vertical, int unused);
  int getContentsRect(RECT& rect);
  int getFooterRect(RECT& rect);
  int getMenuBtnSize(SIZE& size);
  int getMenuBtnRect(RECT& rect);
  // Row k of the shown page, in client coordinates.
  RECT getRowRect(int k);
  int getIncreUIFromPoint(POINT client);
  int GetPageSize();
  // The comment as the row shows it: in the settings' brackets, line
  // feeds as "・".
  std::u16string createDispCommentStrW(INPUTCONTEXT* context, const WCHAR* comment);
  void showScrollBar(int show, int repaint);
  int hookScrollBar(int on);
  LRESULT HookScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  // The menu's rows for this tip: marks, the rows the restricted menu
  // leaves out, and the narrowing menu rebuilt.
  void PrepareMenu();
  // Its rows of the comment and reference windows: hide the one shown, else
  // show the usage examples or the reference.
  void PrepareDrmRows();
  int createNarrowKohoMenu(HIMC context);
  void destroyNarrowKohoMenu();
  void NarrowKoho(ULONG choice);
  void SetExpand(int expand);
  // A new selection: a visible reference window of the tip takes its ids,
  // and its lookup follows on the reference timer.
  void updateDrmWindow();
  // Looks the candidate's text up as a keyword; 1 when the interface has a
  // keyword result (the interface goes to `out` whenever one answers).
  int consultDrm(HIMC context, CBywayCandidateStr& candidate, CDrmIF** out);
  int isDrtEnabled(HIMC context);
  int IsExpand() const { return m_nFontScale > 100; }
  int IsWindowFixed() const { return m_bFixed || m_bMovedByUser; }

  // The help texts as drawn (the first is also kept in m_szKeyStr).
  const std::u16string& ConfirmHelp() const { return m_wsConfirmHelp; }
  const std::u16string& SelectHelp() const { return m_wsSelectHelp; }
  // The counter as drawn, "selected/count".
  std::u16string CounterText();
  int GetFontScale() const { return m_nFontScale; }
  int GetRowThick() const { return m_nRowThick; }
  CFuncToolTip* GetHoverTip() const { return m_pHoverTip; }
  int GetHoverArea() const { return m_nHoverArea; }
  int GetFooterThick() const { return m_nFooterThick; }
  CMyScrollBar* GetScrollBar() const { return m_pScrollBar; }
  CIncrementAccessor& Accessor() { return m_Accessor; }
  int GetPageStart() const { return m_nPageStart; }
  int IsFixed() const { return m_bFixed; }
  int IsMovedByUser() const { return m_bMovedByUser; }
  int IsMoving() const { return m_bMoving; }
  int IsRestrictedMenu() const { return m_bRestrictedMenu; }
  UINT_PTR DrmTimer() const { return m_nDrmTimer; }

 private:
  HIMC Context() const;
  // The accessor locked on the UI window's context for one use.
  bool LockAccessor();
  void UnlockAccessor();
  void drawFooter(HUCSDC context, HDC dc);
  void drawMenuBtn(HDC dc, int pressed);
  void drawContents(HUCSDC context, HDC dc);
  void drawItem(HUCSDC context, HDC dc, const RECT& row, const CBywayCandidateStr& candidate, bool selected,
                bool usage, INPUTCONTEXT* input);
  void drawLine(HDC dc, int x1, int y1, int x2, int y2, int width, COLORREF colour);
  void placeScrollBar();
  // The size pair in force, turned for vertical text.
  SIZE ShownSize() const;
  // The UI window's reference window when it hangs on this tip.
  CUIDrmWnd* OwnDrmWnd();
  // The selected candidate (false without a list or a selection).
  bool SelectedCandidate(CBywayCandidateStr* candidate, int* index, int* count);

  WNDPROC m_pfnOrgScrollProc = nullptr;
  int m_nFooterThick = 0;
  int m_nRowThick = 0;
  int m_nScrollBarWidth = 17;
  int m_nFontScale = 100;
  int m_nMaxCandLen = 0;
  int m_nMaxCommentLen = 0;
  UINT_PTR m_nDrmTimer = 0;
  CMyScrollBar* m_pScrollBar = nullptr;
  CIncrementAccessor m_Accessor;
  int m_bMoving = 0;
  int m_nPressArea = kAreaNone;
  POINT m_ptPress{-1, -1};
  RECT m_rcDrag{};
  int m_bFixed = 0;
  int m_bMovedByUser = 0;
  int m_nPageSize = 10;
  int m_nPageStart = 0;
  int m_bRestrictedMenu = 0;
  int m_bHideForUpdate = 0;
  struct {
    POINT point;
    int flag;
    RECT button;
  } m_MenuAnchor{};
  int m_bHasUsage = 0;
  // The tip over the menu button while the mouse rests there.
  CFuncToolTip* m_pHoverTip = nullptr;
  UINT_PTR m_nHoverTimer = 0;
  int m_nHoverArea = kAreaNone;
  int m_nCount = 0;
  int m_nSelect = -1;
  std::u16string m_wsConfirmHelp;
  std::u16string m_wsSelectHelp;
  std::u16string m_wsCounterWidest;
};

#endif  // QUIB_UI_INCREMENT_TIP_H
