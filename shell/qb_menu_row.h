// One row of the input method's menu tables. A table is an array of rows
// ended by the first row whose function word is -2; the tables are
// process-wide and changed in place before a menu is shown.
#ifndef QUIB_SHELL_QB_MENU_ROW_H
#define QUIB_SHELL_QB_MENU_ROW_H

#include <cstdint>

#include "common/win_type.h"

struct _tagUIEXTRA;

typedef void (*QBMENUHANDLER)(_tagUIEXTRA* block);

// A row's state (nState, nDefState).
enum : int { kMenuRowRemoved = -2, kMenuRowAsEngine = -1, kMenuRowGreyed = 0, kMenuRowEnabled = 1 };

struct tagQBMENU {
  int fChecked;            // 1: checked (a radio mark unless fCheckBox)
  int fMenuFlag;           // style bits of the drawn menu (QBMS_ below)
  int nState;              // 1 enabled, 0 greyed, -1 as the engine allows nFunc, -2 not shown
  int fBitmap;             // 1: show the function button's bitmap of nFunc
  int nFunc;               // function number; -1 none; -2 ends the table
  QBMENUHANDLER pfnHandler;  // null: nothing; all ones: run nFunc through the UI window
  const void* pszText;     // 8-bit, or UTF-16 with QBMS_UNICODE; null: a separator
  const tagQBMENU* pSubMenu;
  int nCommand;
  DWORD dwKindMask;
  int nDefState;
  int fCheckBox;           // 1: a checked item shows a plain check
  DWORD dwStyleMask;
  DWORD reserved;
};

// Style bits of fMenuFlag.
constexpr int QBMS_ELLIPSIS = 1;     // "..." after the text
constexpr int QBMS_BREAK = 2;        // starts a new column
constexpr int QBMS_UNICODE = 4;      // the text is UTF-16
constexpr int QBMS_NOMNEMONIC = 8;   // "&" is an ordinary character
constexpr int QBMS_GOTHIC = 16;      // the fixed gothic item font
constexpr int QBMS_TABSPACE = 32;    // a TAB shows as two ideographic spaces

constexpr int kQBMenuEnd = -2;

// The handler word that runs the row's function through the UI window.
inline QBMENUHANDLER QBMenuRunsFunction() {
  return reinterpret_cast<QBMENUHANDLER>(~static_cast<uintptr_t>(0));
}

#endif  // QUIB_SHELL_QB_MENU_ROW_H
