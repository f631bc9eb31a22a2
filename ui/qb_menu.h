// The drawn popup menus: a menu table of tagQBMENU rows becomes a popup
// menu of the window layer (CQBMenu), one CQBMenuSet per level, opened at
// a point, beside the palette or beside a rectangle, and the chosen row is
// carried out. Owner-drawn items are measured and drawn here too
// (qb_menu_draw.cpp), as the owner window hands the requests on.
#ifndef QUIB_UI_QB_MENU_H
#define QUIB_UI_QB_MENU_H

#include "platform/core/dual_string.h"
#include "platform/win_menu.h"
#include "shell/ime_entry.h"
#include "shell/qb_menu_row.h"
#include "ui/ucs_text.h"

// The messages the menu posts to its owner, the user-interface window.
constexpr UINT kMsgMenuOpened = 1280;
constexpr UINT kMsgMenuClosed = 1281;
constexpr UINT kMsgRunMenuFunc = 1282;

// The escape that runs a menu command in the input method.
constexpr UINT kEscapeMenuCommand = kEscapeRunFunction;
// The command that starts the proof-reading add-in instead.
constexpr int kMenuProofAddIn = 256;

class CQBMenuSet {
 public:
  CQBMenuSet();
  ~CQBMenuSet();
  CQBMenuSet(const CQBMenuSet&) = delete;
  CQBMenuSet& operator=(const CQBMenuSet&) = delete;

  // Measures one item's text into the level's columns; the item height.
  UINT StringExtent(HDC dc, const WCHAR* text, UINT* height, int fontSizeKind, int gothic, int noMnemonic,
                    int keyGap, const char* face, int tabSpace);
  // 0 for an empty text, else 1 plus the line breaks (CR, LF, CR LF and
  // LF CR each one).
  static int GetStringLineNum(const WCHAR* text);

  HMENU m_hMenu;
  UINT m_nWidth;       // text column + key column + 2
  int m_nTextWidth;    // the widest text column
  UINT m_nKeyWidth;    // the key column, with its gap
  UINT m_nTotalHeight;
  UINT m_nMaxHeight;
};

struct tag_qbmenudata {
  CQBMenuSet* pMenuSet = nullptr;
  UINT_PTR uID = 0;  // index + 16, or the sub-menu's handle
  HBITMAP hBitmap = nullptr;
  CDualString str;
  int nPos = 0;
  UINT uFlags = 0;
  int fZorvet = 0;
  UINT nTextHeight = 0;
  int nLineNum = 0;
  int fNoMnemonic = 0;
  int fUnicode = 0;
  int fGothic = 0;
  int nFontSizeKind = 0;
  int nCheckKind = 0;
  int fTabSpace = 0;
  int nDepth = 0;
};

class CQBMenu {
 public:
  static constexpr int kMaxItems = 1024;
  static constexpr int kMaxSubMenus = 32;
  static constexpr int kMaxBitmaps = 32;
  static constexpr int kZorvetApps = 10;

  CQBMenu();
  ~CQBMenu();
  CQBMenu(const CQBMenu&) = delete;
  CQBMenu& operator=(const CQBMenu&) = delete;

  void SetMenu(HWND owner, const tagQBMENU* table, int paletteSelector, int fontSizeKind, int checkSize,
               const char* face);
  void SetMenuItems(CQBMenuSet* set, const tagQBMENU* table, int fontSizeKind, int checkSize, int depth);
  UINT_PTR OpenMenu(const RECT* position, int mode, const RECT* anchor, int side, int sized);
  int MenuEvent(int index);
  static void MenuFunc(HWND window, int command);
  LRESULT OnMenuChar(HWND owner, UINT character, UINT flags, HMENU menu);
  int getKeyAsign(char* buffer, int command);
  int GetQBMenuDataIndex(UINT_PTR identifier) const;
  int SearchHMenuFromQBMenuData(int start, HMENU menu) const;
  HFONT getMenuFont();
  void SetMenuSize(HDC dc);
  HBITMAP SetMenuOwnerDrawBitmap(const tagQBMENU* table, HMENU menu, int row);
  HBITMAP SetMenuBitmap(const tagQBMENU* table, HMENU menu, int row);
  int AdjustPltPos(RECT* proposal, int* horizontal);
  int AdjustRectPos(RECT* proposal, const RECT* anchor, int* horizontal);
  void AdjustMenuPos(RECT* rect);
  int GetLongestMenuString(HDC dc, const tagQBMENU* table);

  // Owner-drawn items.
  void OnMeasureItem(HWND owner, UINT controlId, MEASUREITEMSTRUCT* record);
  void OnDrawItem(HWND owner, UINT controlId, const DRAWITEMSTRUCT* record);
  void DrawMenuString(HDC dc, const tag_qbmenudata* item, RECT* rect, COLORREF color);
  void DrawMenuStringW(HDC dc, const tag_qbmenudata* item, RECT* rect, COLORREF color);
  void DrawSingleMenuStringW(HDC dc, const tag_qbmenudata* item, RECT* rect, COLORREF color);
  void DrawCheckBitmap(HDC dc, int x, int y, int selected, int checkKind);
  void DrawMenuBitmap(HDC dc, int x, int y, HBITMAP bitmap);

  const tagQBMENU* m_pTable = nullptr;
  HWND m_hOwner = nullptr;
  CQBMenuSet m_TopSet;
  CQBMenuSet m_SubSets[kMaxSubMenus];
  int m_nSubSets = 0;
  HBITMAP m_hBitmaps[kMaxBitmaps] = {};
  int m_nBitmaps = 0;
  int m_nCheckSize = 0;
  const tagQBMENU* m_pRows[kMaxItems] = {};
  int m_nItems = 0;
  int m_nTextHeight = 0;
  int m_nMaxCharWidth = 0;
  int m_nMenuHeight = 0;
  int m_nPaletteSelector = 0;
  tag_qbmenudata m_Items[kMaxItems];
  HICON m_hZorvetIcons[kZorvetApps] = {};
  const tagQBMENU* m_pChosenRow = nullptr;
  int m_bSide = 0;
  char m_szFace[32] = {};
};

// The font of one item in a text context of the text layer; the caller
// deletes it.
HANDLE getItemFont(HUCSDC context, int gothic, int fontSizeKind, const char* face);

// The menu that is open, and whether one is being tracked.
extern CQBMenu* pQBMenuClass;
extern int bOpenfl;
int IsOpenMenu();

// JIS X 0201 kana typed on the kana keyboard, by the key's Latin
// character: pairs of (Latin, kana code) ended by (255, 255).
extern const BYTE AlphaKanaCharTbl[39][2];

#endif  // QUIB_UI_QB_MENU_H
