// The block of the input method's user-interface window: movable memory
// held in its window long 4 (the input context is in window long 0) and
// locked with GlobalLock. Only the fields the built windows use are here.
#ifndef QUIB_UI_UI_EXTRA_H
#define QUIB_UI_UI_EXTRA_H

#include "platform/win_type.h"

class CUIState;
class CFuncKeyGuide;

struct _tagUIEXTRA {
  HIMC hIMC;
  HWND hStatusWnd;
  CUIState* pUIState;
  HWND hFKGuideWnd;
  CFuncKeyGuide* pFKGuide;
  int nSelMenuIndex;  // the item chosen last in a drawn menu
};

// The window longs of the user-interface window.
constexpr int kUIWndLongContext = 0;
constexpr int kUIWndLongExtra = 4;

#endif  // QUIB_UI_UI_EXTRA_H
