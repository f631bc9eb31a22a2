// CUICmntWnd: the comment window beside the candidate window
// ("QUIB20UIComment"). It lays a list of items (a title strip and comment
// lines each) out in pages along the candidate window's reading direction,
// paints them through a cached image, scrolls by pages, follows the mouse
// on its caption (move) and frame (resize), and places itself beside the
// candidate window. The items come from the derived window through the
// pure accessors (the usage-example window fills them from the engine's
// comments; the dictionary-reference window from its entries).
#ifndef QUIB_UI_UI_CMNT_WND_H
#define QUIB_UI_UI_CMNT_WND_H

#include <vector>

#include "common/win_type.h"
#include "ui/ucs_text.h"
#include "ui/ui_layout_wnd.h"
#include "shell/ime_entry.h"

class CCandAccessor;
class CUIPanel;
struct _tagUIEXTRA;
class CUIScrollBar;
struct INPUTCONTEXT;

// The window class of the comment windows.
extern const char cszUICommentClassName[];

// Hit codes of the comment window besides item indexes.
enum : int {
  CMNTHIT_NONE = -1,
  CMNTHIT_CAPTION = 101,
  CMNTHIT_CLOSE = 102,
  CMNTHIT_MAXIMIZE = 103,
  CMNTHIT_DROPDOWN = 104,
  CMNTHIT_EXPAND = 105,
};

// Messages the comment window posts: close (to the serving window), the
// right-click menu (to the candidate window), the drop-down (to itself).
constexpr UINT kCmntMsgClose = WM_USER + 141;
constexpr UINT kCmntMsgRClickMenu = WM_USER + 221;
constexpr UINT kCmntMsgDropDown = WM_USER + 223;
// The function asked when a delayed show finds the window hidden (its
// owner lays it out and shows it).
constexpr int kCmntShowFunction = 94;

// A colour moved from `text` toward `target` by the distance of text and
// background, channel by channel (a tint that stays readable on the
// background).
COLORREF compute_color(COLORREF target, COLORREF text, COLORREF background);

// Puts a window just under the radical window when that is up (else on
// top), without moving or activating it.
int SetWindowPosUnderBusyuWnd(_tagUIEXTRA* block, HWND window);

class CUICmntWnd : public CUILayoutWnd {
 public:
  // Timers: the long and short show delays and the hover watch.
  static constexpr UINT_PTR kLongDelayTimer = 1;
  static constexpr UINT_PTR kShortDelayTimer = 2;
  static constexpr UINT_PTR kHoverTimer = 10;

  CUICmntWnd();
  ~CUICmntWnd() override;

  // Makes the window and loads the tree of its form.
  HWND Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect, int saveBits,
              DWORD exStyle) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int vertical) override;
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
  BOOL SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) override;
  int OnCreate(UINT wParam, LPARAM lParam) override;
  int OnPaint(UINT wParam, LPARAM lParam) override;
  int OnSetCursor(UINT wParam, LPARAM lParam) override;
  int OnMouseMove(UINT wParam, LPARAM lParam) override;
  int OnLButtonUp(UINT wParam, LPARAM lParam) override;
  int OnMove(UINT wParam, LPARAM lParam) override;
  int OnTimer(UINT wParam, LPARAM lParam) override;
  int OnNotify(UINT wParam, LPARAM lParam) override;
  int OnVScroll(UINT wParam, LPARAM lParam) override;
  int OnHScroll(UINT wParam, LPARAM lParam) override;
  int OnDestroy(UINT wParam, LPARAM lParam) override;
  virtual int OnDrawItem(UINT wParam, LPARAM lParam);
  virtual int OnMeasureItem(UINT wParam, LPARAM lParam);
  // Paints the contents through the cached image.
  virtual int Paint(HDC dc);
  virtual int OnLButtonDown(UINT wParam, LPARAM lParam);

  // Text measuring and output (attributes: one word per character, or null).
  virtual int UICmnt_GetTextExtentPoint32W(HUCSDC dc, const WCHAR* text, int length, SIZE* size,
                                           const WORD* attributes);
  virtual int UICmnt_TextOutW(HUCSDC dc, int x, int y, const WCHAR* text, int length, const WORD* attributes);

  // The items, from the derived window.
  virtual int UICmnt_CheckData() = 0;
  virtual SHORT UICmnt_GetDataID(int item) = 0;
  virtual SHORT UICmnt_GetDataSubID(int item) = 0;
  virtual int UICmnt_GetDataCount() = 0;
  virtual int UICmnt_CompareData(int item, SHORT id, SHORT subId, int kind) = 0;
  virtual int UICmnt_GetTitleLen(int item) = 0;
  virtual const WCHAR* UICmnt_GetTitleString(int item) = 0;
  virtual int UICmnt_GetCommentLineCount(int item) = 0;
  // Number of words of a line.
  virtual int UICmnt_GetCommentRowCount(int item, int line) = 0;
  // End offset of a word (0: the whole line); with firstWord, of the first.
  virtual int UICmnt_GetCommentLen(int item, int line, int word, int firstWord) = 0;
  virtual const WCHAR* UICmnt_GetCommentString(int item, int line) = 0;
  virtual const WORD* UICmnt_GetTitleAttribute(int item) = 0;
  virtual const WORD* UICmnt_GetCommentAttribute(int item, int line) = 0;
  virtual int UICmnt_GetTitleIndentWidth(int item) = 0;
  virtual int UICmnt_GetCommentIndentWidth(int item, int line) = 0;
  // Colour in bits 0-3, indent level in bits 8-11.
  virtual int UICmnt_GetCommentStringAttrib(int item, int line) = 0;
  // Page bounds (page -1: the current one); the low 16 bits are the item,
  // 0xFFFF in the low half of the end means none.
  virtual DWORD UICmnt_GetPageStart(int page) = 0;
  virtual DWORD UICmnt_GetPageEnd(int page) = 0;
  // Called by the short show delay; non-zero when it took the show over.
  virtual int UICmnt_CheckMousePoint() = 0;
  // New texts (array new) of the current item and of all items, or null.
  virtual WCHAR* UICmnt_GetCurrentCommentData() = 0;
  virtual WCHAR* UICmnt_GetAllCommentData() = 0;
  // The remembered size (cx, cy) of the present form.
  virtual const INT* GetWindowSize() = 0;
  virtual void SetWindowSize(int cx, int cy) = 0;

  virtual COLORREF UICmnt_GetBkColor(int item);
  virtual COLORREF UICmnt_GetTextColor(int item);
  virtual void OpenDropDownMenu() {}
  virtual int IsDropDownMenuVisible() { return 0; }
  virtual LRESULT HookScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void SetTextMaximize(int on, int redo);
  virtual int IsTextMaximize() { return m_bTextMaximize; }
  virtual int drawCommentStrings(HWND window, HDC dc);
  virtual int getMousePosFromPt(POINT screenPoint);
  virtual int getRectMaximizeBtn(HWND window, RECT* rect);
  virtual void drawCaptionTitle() {}
  virtual int paintCommentWindow(HWND window, HDC dc);
  virtual void setScrollBarInfo(HWND window);
  // The item under a client point (0-based), -1 none.
  virtual int getListNoFromPt(HWND window, POINT clientPoint);
  virtual int getRectExpandButton(HWND window, RECT* rect);
  // 1 when a row must not end after text[index].
  virtual int needsCR(const WCHAR* text, int index, int length, int openingOnly);
  virtual void updateUICmnt(int keepSize);
  virtual void openMaxMinButtonTooltip() = 0;
  virtual BOOL openRClickMenu();
  virtual int getRectDropDownArea(RECT* rect);
  virtual int getDropDownState() { return 1; }
  virtual int getDropDownTitleLength() { return 0; }
  virtual int getDropDownTitle(WCHAR*) { return 0; }
  virtual void setCaptionTitle() {}
  virtual void updateButton() {}

  int Init();
  HWND GetCandWnd() const;
  HWND GetSvrWnd() const;
  HIMC GetContext() const;
  // Schedules a show after the long (0) or short delay.
  UINT_PTR Show(int kind);
  BOOL QuitUICmnt();
  BOOL Close(WPARAM parameter);
  int CopyDataToClipboard();
  void SpecifyWindowPos(HWND server, POINT point);
  int MaximizeWindow(int fullView);
  void SetCurrentID(SHORT id, SHORT subId, int kind);
  void selectCandidate(SHORT id, SHORT subId, int kind);
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint);
  BOOL MoveWindow(const RECT* rect, BOOL repaint);
  BOOL MoveWindow(POINT point, int cx, int cy, BOOL repaint);
  int adjustZOrder();
  int hookScrollBar(int on);
  int ShowScrollBar(int show);
  static LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  int getTextMagnification();
  HANDLE createMagnifiedFont(HUCSDC dc, const LOGFONTA& font);
  CUIPanel* getContentsPanel();
  int getContentsRect(RECT* rect);
  void getRectCaptionArea(HWND window, RECT* rect);
  void getRectCloseBtn(HWND window, RECT* rect);
  int getWindowMainMargin(int* left, int* top, int* right, int* bottom);
  int getMainContentsMargin(int* left, int* top, int* right, int* bottom);
  int isScrollBarVisible();
  void convWindowToClient(int* left, int* top, int* right, int* bottom);
  void updateCursor(POINT screenPoint);

  void SetCandAccessor(CCandAccessor* accessor) { m_pCandAccessor = accessor; }
  void SetCandWnd(HWND window) { m_hCandWnd = window; }
  int GetPageCount() const { return m_nPageCount; }
  int GetCurPage() const { return m_nCurPage; }
  int GetPageRows() const { return m_nPageRows; }
  int GetRowHeight() const { return m_nRowHeight; }
  SHORT GetCurID() const { return m_sCurID; }
  SHORT GetCurSubID() const { return m_sCurSubID; }
  int GetCurKind() const { return m_nCurKind; }
  int GetPressedPart() const { return m_nPressedPart; }
  int GetCursorID() const { return m_nCursorID; }
  const std::vector<DWORD>& GetPageStarts() const { return m_vPageStarts; }

 protected:
  // The four fonts of a pass: normal and bold text, normal and bold for
  // lines with surrogate pairs (null without a usable context font).
  struct Fonts {
    HANDLE text = nullptr, bold = nullptr, surrogate = nullptr, surrogateBold = nullptr;
  };
  void makeFonts(HUCSDC dc, Fonts* fonts);
  void deleteFonts(HUCSDC dc, Fonts* fonts);
  HANDLE fontFor(const Fonts& fonts, bool bold, const WCHAR* text, int length) const;
  CUIPanel* visiblePanel(DWORD id);
  CUIScrollBar* scrollBar();
  void dropPageImage();
  // Cuts a line into rows for a contents extent; the offsets where rows
  // start. drawing: the break moves back up to five times, else once.
  std::vector<int> cutRows(HUCSDC dc, const WCHAR* text, int length, int room, int lead, bool drawing);
  int textHeight(HUCSDC dc);
  int measure(HUCSDC dc, const WCHAR* text, int length, const WORD* attributes, SIZE* size);

 public:
  int m_nRowHeight = 0;
  int m_nCrossExtent = 0;
  int m_nMainExtent = 0;
  UINT_PTR m_nLongDelayTimer = 0;
  UINT_PTR m_nShortDelayTimer = 0;
  int m_nPressedPart = -1;
  int m_nShowKind = 0;
  int m_nPageCount = 0;
  int m_nCurPage = 0;
  int m_nPageRows = 0;
  SHORT m_sCurID = 0;
  SHORT m_sCurSubID = 0;
  std::vector<int> m_vItemPos;
  int m_bScrollRedraw = 1;
  CUIScrollBar* m_pScrollBar = nullptr;
  HBITMAP m_hPageBitmap = nullptr;
  int m_nCursorID = 32512;
  int m_bSizing = 0;
  UINT m_nSizeEdges = 0;
  int m_nGrabX = 0;
  int m_nGrabY = 0;
  int m_nSortState = 0;
  // The position the user gave the window (unset: none), and whether it
  // has one.
  POINT m_ptFixed;
  bool HasFixedPos() const;
  int m_bFlipOrientation = 0;
  DWORD m_nRadicalSortKey = 0;
  UINT m_nLongDelay = 1500;
  UINT m_nShortDelay = 350;
  int m_bLimitCross = 1;
  std::vector<DWORD> m_vPageStarts;
  HWND m_hSvrWnd = nullptr;
  int m_nCurKind = 0;
  int m_bUserMoved = 0;
  WNDPROC m_pfnScrollBarProc = nullptr;
  HWND m_hCandWnd = nullptr;
  int m_nHoverPart = -1;
  UINT_PTR m_nHoverTimer = 0;
  CCandAccessor* m_pCandAccessor = nullptr;
  int m_bTextMaximize = 0;
};

#endif  // QUIB_UI_UI_CMNT_WND_H
