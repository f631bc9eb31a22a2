// The block of the input method's user-interface window: every child
// window of the user interface and what the window remembers for them. It
// is a plain object owned by the window from WM_CREATE to WM_DESTROY;
// window long 4 holds it (the input context is in window long 0), and
// using it is fetching it from there. The windows' handles in it are
// copies; the objects it names are its own.
#ifndef QUIB_UI_UI_EXTRA_H
#define QUIB_UI_UI_EXTRA_H

#include "common/win_type.h"

class CUIState;
class CFuncKeyGuide;
class CUICandWnd;
class CUIDrmWnd;
class CBusyuWnd;
class CUIExplnWnd;

// One line window of the composition shown in the application's form.
struct tagUICOMPLINE {
  HWND hWnd;
  int bShow;
  RECT rc;
};

constexpr int kUICompLines = 10;
// The "no place yet" of the remembered positions.
constexpr LONG kUIUnplaced = static_cast<LONG>(0x80000000);

struct _tagUIEXTRA {
  HIMC hIMC;
  // Candidate window.
  HWND hWndCand;
  int bCandShow;
  POINT ptCand;
  int nCandFontHeight;
  CUICandWnd* pCandWnd;
  // The composition form and writing direction of the context.
  DWORD dwCompStyle;
  int bVertical;
  // Default composition window, and the line windows of a composition form.
  HWND hWndDefComp;
  int bDefCompShow;
  POINT ptDefComp;
  tagUICOMPLINE aCompLine[kUICompLines];
  HWND hWndGuide;
  HWND hWndComment;
  // Soft keyboard.
  HWND hWndSoftKbd;
  int bSoftKbdOpen;
  POINT ptSoftKbd;
  int bSoftKbdBusy;
  // Status window.
  HWND hWndStatus;
  int bStatusShow;
  POINT ptStatus;
  CUIState* pStatusWnd;
  // Function-key guide.
  HWND hWndFKG;
  int bFKGOpen;
  POINT ptFKG;
  CFuncKeyGuide* pFKG;
  int bFKGFollow;
  // Reference or homonym window.
  HWND hWndDrm;
  int bDrmShow;
  POINT ptDrm;
  CUIDrmWnd* pDrmWnd;
  // Handwriting window.
  HWND hWndTegaki;
  int bTegakiOpen;
  POINT ptTegaki;
  int bTegakiBusy;
  // Radical window.
  HWND hWndBusyu;
  int bCandHasBusyu;
  POINT ptBusyu;
  CBusyuWnd* pBusyuWnd;
  // Navigation window.
  HWND hWndNavi;
  int bNaviOpen;
  POINT ptNavi;
  int bNaviBusy;
  // Explanation window.
  HWND hWndExplain;
  int bExplainShow;
  POINT ptExplain;
  CUIExplnWnd* pExplainWnd;
  // The menu row chosen last; the menu stores it before it runs the row.
  int nMenuIndex;
  // Navigation tip.
  HWND hWndNaviTip;
  POINT ptNaviTip;
  // Caret tip.
  HWND hWndCaretTip;
  POINT ptCaretTipWnd;
  DWORD dwCaretTipFlags;
  POINT ptCaretTip;
  // Date palette.
  HWND hWndDatePalette;
  int bDatePaletteOpen;
  POINT ptDatePalette;
  int bDatePaletteBusy;
};

// The window longs of the user-interface window.
constexpr int kUIWndLongContext = 0;
constexpr int kUIWndLongExtra = 4;
constexpr int kUIWndLongWordDel = 28;  // the word-delete dialog

// The block of a user-interface window, or null.
_tagUIEXTRA* UIExtraOf(HWND uiWindow);

#endif  // QUIB_UI_UI_EXTRA_H
