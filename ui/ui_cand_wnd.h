// CUICandWnd: the candidate window ("QUIB20Cand"), a layout window whose
// tree shows the title, one page of candidates in the list panel, the
// decoration line, the sort buttons, the counter and the scroll bar. It
// reads the candidate block of the input context in place (no copy of the
// candidates), makes its fonts from the context's font, measures the whole
// list to size its items, fills the page at paint time, and places itself
// below the composition or at the candidate form, keeping its companions
// (reference window, radical window) beside it.
#ifndef QUIB_UI_UI_CAND_WND_H
#define QUIB_UI_UI_CAND_WND_H

#include <string>
#include <utility>
#include <vector>

#include "common/win_type.h"
#include "platform/imm.h"
#include "ui/ucs_text.h"
#include "ui/ui_layout_wnd.h"

struct _tagUIEXTRA;
struct _tagQUIBINFO;
struct QuibCandListExt;
struct tagQBMENU;
class CCandAccessor;
class CNormalCandAccessor;
class CMyScrollBar;
class CUICandPanel;
class CUIDrmWnd;
class CSpellToolTip;

// List kinds: horizontal, all-candidates, vertical.
enum : int { CANDKIND_HORZ = 0, CANDKIND_ALL = 1, CANDKIND_VERT = 16 };
// The candidate window's window word that holds its list kind, and the
// word of its owner (the user-interface window).
constexpr int kCandWndWordKind = 34;
// The window's private messages: open the candidate menu, the reading (or
// group) menu, press and release a key, open the sort menu (wide argument
// 1 by last character).
constexpr UINT kCandMsgMenu = WM_USER + 221;
constexpr UINT kCandMsgReadingMenu = WM_USER + 222;
constexpr UINT kCandMsgKey = WM_USER + 223;
constexpr UINT kCandMsgSortMenu = WM_USER + 224;
// Room a companion window needs beside the candidate window: more than this.
constexpr int kCompanionRoom = 149;

// Where a companion fits beside `window` inside `work`: 0 none, 1 at a
// side of the first pair, 2 only across (the second pair). The first pair
// is left and right for a horizontal order, top and bottom otherwise.
int CompanionRoom(const RECT& window, const RECT& work, int verticalOrder);

class CUICandWnd : public CUILayoutWnd {
 public:
  CUICandWnd();
  ~CUICandWnd() override;

  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int) override {}
  int OnPaint(UINT wParam, LPARAM lParam) override;
  int OnMove(UINT wParam, LPARAM lParam) override;
  int OnDestroy(UINT wParam, LPARAM lParam) override;
  // Hovering over a candidate offers its reference window; a press ends a
  // pending offer.
  int OnSetCursor(UINT wParam, LPARAM lParam) override;
  int OnTimer(UINT wParam, LPARAM lParam) override;
  int OnMouseMove(UINT wParam, LPARAM lParam) override;
  int OnLButtonUp(UINT wParam, LPARAM lParam) override;
  int OnRButtonUp(UINT wParam, LPARAM lParam) override;
  int OnNotify(UINT wParam, LPARAM lParam) override;
  int OnVScroll(UINT wParam, LPARAM lParam) override;
  int OnHScroll(UINT wParam, LPARAM lParam) override;
  int OnShowWindow(UINT wParam, LPARAM lParam) override;

  // Input. What a screen point is over: 1 + place, 50 the decoration
  // line, 100-111 the caption and buttons, 0 nothing.
  int getCandNoFromPt(POINT screenPoint);
  // The function whose tip a hit shows, -1 none.
  int tipFunctionOf(int hit);
  int buttonCand(UINT message, WPARAM wParam, LPARAM lParam);
  // Pages by the scroll bar's code and position.
  int onCandScroll(int code, int position);
  // Requests: select or commit a place of the page, switch to candidate 0,
  // close the list, sort (0 first, 1 last character, 2 radical, 3 case).
  void SelectCandidate(int place);
  void DetermineCandidate(int place);
  void SelectKoho0();
  void closeList();
  int SortCandidate(int kind);
  static int GetBusyuWndExpandState(HIMC context);
  static int SetBusyuWndExpandState(HIMC context, int state);
  int GetCandFixedMode() const;
  void setCandFixedPos(int kind);
  void chgCandFixedMode();
  int ChangeFixedPosMode(_tagUIEXTRA* block);
  int ChangeFontSize(_tagUIEXTRA* block);
  int ChangeListKind(_tagUIEXTRA* block);
  int SelectOtherRead(_tagUIEXTRA* block);
  int SelectOtherGroup(_tagUIEXTRA* block);
  int SortCandListByChar(_tagUIEXTRA* block, int function);
  int GetCandContainsBusyu();
  int isBusyuEnable();
  // Whether the list may show dictionary reference: usage comments on, and
  // the input method's answer for the context, asked once.
  int isDrtEnabled();
  // The spelling tip of an English list (the window's top-left corner).
  int SetModeSpellTool();
  void HideSpellTool();
  int GetSpellTooltipRect(RECT* rect);
  // Menus: the tables filled for this list, the sort menu's rows (each
  // first or last character once, with its first candidate), the reading
  // menu's rows (group names, or the other readings with "&" doubled).
  void setCandMenuTbl(int vertical);
  void setAllCandMenuTbl();
  // The rows both list menus hold: the list switch pair from `switchRow`
  // with the re-reading row after it, and the expansion row before the
  // three spelling rows from `spellRow`, the radical row after them.
  void setListRows(tagQBMENU* t, int state, int switchRow, int spellRow);
  static std::vector<std::pair<std::u16string, int>> sortMenuRows(CCandAccessor* accessor, int byLast);
  static std::vector<std::u16string> readingMenuRows(const CANDIDATELIST* list, int* groups);
  int openSortMenu(int byLast, const POINT& point);
  int openReYomiMenu(const POINT& point);
  int OpenReYomiMenu();
  const std::vector<int>& GetSortIndex() const { return m_vSortIndex; }
  HWND UIWindow() const;

  // Ignored while the window exists.
  void Init(SIZE charSize, int baseFontHeight, int smallFontHeight);
  // Makes the window below the composition; 0 when it cannot be made.
  int Create(HINSTANCE instance, HWND uiWindow, _tagUIEXTRA* block, HIMC context);
  // Fonts, measuring and size for the context's list.
  int Resize(_tagUIEXTRA* block, HIMC context);
  // Places and shows the window.
  int Move(_tagUIEXTRA* block, HIMC context, int moved, int update);
  int Hide(_tagUIEXTRA* block);
  int Destroy(_tagUIEXTRA* block);

  // Fills the list panel with the page of the list: 0 (and the window
  // hidden) when the list is not to be shown.
  int FillPage();

  // Placement helpers. After a drag: the window moves to the rectangle,
  // its header kept on the work area, and its companions follow.
  int moveCandPosition(const RECT& rect);
  int GetCandPosFromCompWnd(_tagUIEXTRA* block, POINT* point);
  int GetCandPosFromCompForm(_tagUIEXTRA* block, HIMC context, POINT* point);
  int MoveCandPosFromComp(_tagUIEXTRA* block, HIMC context);
  static int CheckCandStyle(const INPUTCONTEXT* input);
  int getCompHeight(_tagUIEXTRA* block, INPUTCONTEXT* input);
  int getCompFontHeight(_tagUIEXTRA* block);
  int getCandFixedPos(POINT* point);
  int IsFixedMode() const;
  int checkResizeStatus(HIMC context);

  // Companions.
  int OpenBusyuWnd(_tagUIEXTRA* block, const CANDIDATELIST* list, int show);
  int CloseBusyuWnd(_tagUIEXTRA* block);
  // point: where an association list's window goes (none: beside the list);
  // textMaximise: the text maximise state to give it (-1: the engine's).
  int OpenHomonymWnd(_tagUIEXTRA* block, const CANDIDATELIST* list, int maximise, const POINT* point = nullptr,
                     int textMaximise = -1);
  int CloseHomonymWnd(_tagUIEXTRA* block);
  int CreateHomonymWnd(const POINT* point);
  // CreateHomonymWnd's decision, the list locked.
  int decideReference(_tagUIEXTRA* block, const POINT* point);
  // Closes the reference window and tells the engine so.
  int closeReference(_tagUIEXTRA* block);
  // The radical pair a list sorted by radical is sorted under.
  DWORD radicalSortKey();
  // A new reference window in the block, its current item the candidate's.
  CUIDrmWnd* makeReference(_tagUIEXTRA* block, int index, const CANDIDATELIST* list);
  // The candidate row (1-based) under a screen point, 0 none.
  int GetListNoFromPt(const POINT& point);

  // Queries on the context's list (0 when the context or its candidate
  // block cannot be locked): the candidate state and the decoration kind,
  // whether the list is sorted that way (0 first character, 1 last
  // character, 2 radical, 3 spelling case expanded), the alternative
  // readings flag, candidate 0's decoration, a page smaller than the list.
  int GetCandStatus(int* decorationKind);
  int GetCandSortStatus(int kind);
  int GetCandReYomiStatus();
  int GetCandKoho0DecorationStatus(int* decorationKind);
  int GetCandDispSortBtnStatus();
  static int getCandidateCount(HIMC context);
  static int isCandScrollBar(const CANDIDATELIST* list);
  static int isCandSortState(const CANDIDATELIST* list, int kind);

  // Small helpers of the list.
  static std::u16string setIndexStr(int n);
  static WCHAR vKeyToCharCode(int key);
  static int getDecimalRawNumber(int n);
  int getCandSortBtnType(const CANDIDATELIST* list);

  // Asked by other windows and the menus. The first candidate of the next
  // group when the next-group key has an assignment and that candidate is
  // not on the page, else -1; whether the page's reference search is due
  // while some candidate of the page already has a hit; whether the
  // reading menu lists the list's groups.
  int GetNextGroupIndex();
  int checkDrmInPage();
  int IsGroupListMenu();
  // The longest text the list's state shows (-1 no limit; never in the
  // all-candidates list), whether a text is longer, and a text's length
  // cut to it (a surrogate pair kept whole).
  int getExistMaxStrLenW(const CANDIDATELIST* list) const;
  int isOverMaxStrLenW(const CANDIDATELIST* list, const WCHAR* text) const;
  int getLenW_CheckMaxStrLenW(const CANDIDATELIST* list, const WCHAR* text) const;
  // The text cut from its end (a surrogate pair as one character) until
  // it fits `width` with the suffix, and the suffix after it.
  static std::u16string addThreePotWstr(HUCSDC dc, const std::u16string& text, const std::u16string& suffix,
                                        int width);
  // The colour of an ancillary part: grey text, or with `blend`, when grey
  // is the selection's colour, halfway to the selection's text colour.
  static COLORREF getFuzoTextColor(int blend);
  // The mincho font of the marks at that height (vertical: turned).
  static HANDLE CreateCandMarkFontIndirect(int height, int vertical);
  // The header's and the shown reading area's rectangles in the window;
  // 0 (and an empty rectangle) when not shown.
  int getRectCaptionAllArea(RECT* rect) const;
  int getRectReYomiAllArea(RECT* rect) const;
  // The list's text calls: plain while the list keeps the default face,
  // else the text layer's width-aware calls; 0 for an empty text.
  static int UICand_GetTextExtentPoint32W(HUCSDC dc, const WCHAR* text, int count, SIZE* size);
  static int UICand_TextOutW(HUCSDC dc, int x, int y, const WCHAR* text, int count);

  int GetListKind() const { return m_nListKind; }
  int GetFontRatio() const { return m_nFontRatio; }
  CNormalCandAccessor* GetAccessor() const { return m_pAccessor; }
  CUICandPanel* GetCandPanel() const;
  CUIPanel* GetPanelByID(DWORD id) const;
  HANDLE GetCandFont() const { return m_hCandFont; }
  int IsPlacedByUser() const { return m_bPlacedByUser; }

 private:
  void createCandFontEtc(_tagUIEXTRA* block, INPUTCONTEXT* input, const CANDIDATELIST* list);
  HANDLE CreateCandFontIndirect(const LOGFONTA& font, LONG height, int kind, int* charHeight);
  void resizeWindowPanelMaxSize(INPUTCONTEXT* input, const CANDIDATELIST* list, int vertical);
  void resizeCandWindowNormal(INPUTCONTEXT* input, const CANDIDATELIST* list, int vertical);
  void resizeCandWindowAll(INPUTCONTEXT* input, CANDIDATELIST* list);
  void sizeWindow();
  std::u16string numberOf(const CANDIDATELIST* list, int place, bool measuring, int index) const;
  std::u16string commentOf(INPUTCONTEXT* input, const CANDIDATELIST* list, int index) const;
  int marksOf(const CANDIDATELIST* list, int index, bool measuring);
  // The reference search's refresh timer: started while the check passes;
  // its tick ends it once the search has finished.
  void startRefTimer();
  void setItem(CUICandPanel* panel, INPUTCONTEXT* input, const CANDIDATELIST* list, int index, int place,
               const std::u16string& number, const std::u16string& stroke, int marks, bool measuring);
  void moveCompanions(int x, int y);
  RECT WorkArea() const;
  _tagUIEXTRA* Block() const;
  void deleteFonts();
  bool hasUsageComments();

  int m_nPressedHit = 0;
  CSpellToolTip* m_pSpellTip = nullptr;
  int m_nTipFunc = -1;
  POINT m_ptPosted{};
  std::vector<int> m_vSortIndex;
  int m_nSortMenuFunction = 0;

  int m_nCharWidth = 0;
  int m_nTextHeight = 0;
  int m_nBaseFontHeight = 0;
  int m_nSmallFontHeight = 0;
  int m_nHeaderHeight = 0;
  int m_nCandFontHeight = 0;
  CMyScrollBar* m_pScrollWnd = nullptr;
  HANDLE m_hCandFont = nullptr;
  int m_nDragState = 0;
  int m_bPlacedByUser = 0;
  int m_nLineCount = 0;
  int m_nListKind = CANDKIND_HORZ;
  int m_bRefComplete = 0;
  UINT_PTR m_nRefTimer = 0;
  UINT_PTR m_nDelayTimer = 0;
  short m_nDrtEnabled = -1;
  int m_nNextGroupState = 0;
  short m_nNextGroupKey = -1;
  HANDLE m_hSortFont = nullptr;
  int m_nSortBtns = -1;
  char m_szMenuFace[32] = {};
  int m_bGroupListShown = 0;
  int m_nLastBusyuTab = -1;
  // The selection the reference window was last brought to.
  int m_nLastDrmSel = -1;
  CNormalCandAccessor* m_pAccessor = nullptr;
  int m_nFontRatio = 100;
  int m_bNeedLayout = 0;
  HIMC m_hContext = nullptr;
};

#endif  // QUIB_UI_UI_CAND_WND_H
