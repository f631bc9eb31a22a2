// The dictionary-switch menu: a menu table made at run time that lists the
// reference dictionaries of the current result (a radio mark on the one
// shown, greyed where the result has no hit) and, in its long form, the
// reference window's own commands. At most one exists in the process,
// shared by the candidate window (which hangs it below its own menu) and the
// reference windows; every builder frees the old one first. Only the
// user-interface thread builds, shows and frees it.
#ifndef QUIB_UI_DIC_SWITCH_MENU_H
#define QUIB_UI_DIC_SWITCH_MENU_H

#include <string>
#include <vector>

#include "common/win_type.h"
#include "shell/qb_menu_row.h"

extern tagQBMENU* g_pDicSwitchMenu;
// The number of dictionaries the menu was built for; -1 without a menu.
extern int g_nDicCount;

// Flags of one dictionary (GetDicInfo's answer).
constexpr int kDicInfoEnglish = 1;
constexpr int kDicInfoJapanese = 2;
constexpr int kDicInfoShown = 4;
constexpr int kDicInfoHasHit = 8;

// What the menu shows.
struct DicSwitchMenuItems {
  struct Dic {
    std::string title;  // 8-bit
    int flags = -1;     // -1: not described, no row
    int kind = 0;       // 0: no row
  };
  std::vector<Dic> dics;  // the count the handlers test against
  bool windowItems = false;
  bool history = false;
  bool clauseSearch = false;
  bool onCandidateWindow = false;
  // The reference window's state for the long form.
  bool maximised = false;
  std::u16string kwic;  // the keyword-in-context entry under the last right click
  bool canPrev = false;
  bool canNext = false;
  std::u16string orgKeyword;
  WORD target = 0xFFFF;    // the search's target count (0xFFFF: unknown)
  std::u16string clause;   // the current clause
  bool selection = false;  // text is selected in the window
};

// The handlers of the rows; each takes the user-interface window's block.
struct DicSwitchHandlers {
  QBMENUHANDLER dicSwitch = nullptr;        // below the candidate menu
  QBMENUHANDLER dicSwitchOnDrmWnd = nullptr;
  QBMENUHANDLER maximize = nullptr;
  QBMENUHANDLER copyComment = nullptr;
  QBMENUHANDLER copyKwic = nullptr;
  QBMENUHANDLER jumpToPrev = nullptr;
  QBMENUHANDLER jumpToNext = nullptr;
  QBMENUHANDLER returnToOrg = nullptr;
  QBMENUHANDLER searchSingleComp = nullptr;
  QBMENUHANDLER searchSelectString = nullptr;
};

// Builds g_pDicSwitchMenu from what it shows (the old menu must be freed): the
// number of rows before the end row, or -1 when there is no dictionary and
// no menu is made.
int BuildDicSwitchMenu(const DicSwitchMenuItems& items, const DicSwitchHandlers& handlers);
// The dictionary (its index in its language's list) of the chosen row:
// the menu code's item index less the rows before the menu, tested
// against the number of dictionaries the menu was built for; -1 without a
// menu or beyond it.
int DicSwitchMenuDictionary(int menuIndex, unsigned rowOffset);
// The rows a menu table shows before a sub-menu hung below it: those up to
// its end that are not removed and have no sub-menu of their own.
unsigned MenuRowsBefore(const tagQBMENU* table);
// Frees the menu and its texts; afterwards there is none.
void DestroyDicSwitchMenu();

#endif  // QUIB_UI_DIC_SWITCH_MENU_H
