// The input method's menus: the process-wide tables of menu rows (changed
// in place before a menu is shown), the functions that set their states,
// marks and titles from the input context and the settings, and the item
// lists handed to the host through the manager.
#ifndef QUIB_SHELL_IME_MENU_H
#define QUIB_SHELL_IME_MENU_H

#include "common/win_type.h"
#include "platform/imm.h"
#include "shell/qb_menu_row.h"

struct _tagQUIBINFO;

// --- the tables (each ended by its row of function -2) ---
extern tagQBMENU MainMenu[];
extern tagQBMENU PurposeMenu[];
extern tagQBMENU SubMenu1[];
extern tagQBMENU SubMenu1L[];
extern tagQBMENU SubMenu2[];
extern tagQBMENU SubMenu3[];
extern tagQBMENU SubMenu3K[];
extern tagQBMENU SubMenu4[];
extern tagQBMENU SubMenu5[];
extern tagQBMENU SubMenu6[];
extern tagQBMENU SubMenu7[];
extern tagQBMENU SubMenu10[];
extern tagQBMENU SubMenu11[];
extern tagQBMENU SubMenu12[];
extern tagQBMENU SubMenu20[];
extern tagQBMENU SubMenu21[];
extern tagQBMENU HelpMenuTbl[];
extern tagQBMENU DicToolsMenu[];
extern tagQBMENU SubMenuQuibPalette[];
extern tagQBMENU qbFKGMenu[];
extern tagQBMENU InputCharMenu[];
extern tagQBMENU InputSymbolMenu[];
extern tagQBMENU ReferenceMenu[];
extern tagQBMENU InputMiscMenu[];
extern tagQBMENU CorrectMenu[];
extern tagQBMENU ConvertMenu[];
extern tagQBMENU EditCompMenu[];
extern tagQBMENU SelectCandMenu[];
extern tagQBMENU SearchCandMenu[];
extern tagQBMENU DecisionMenu[];

// Run-time titles: 1 while entry n has a name of its own.
extern int bEnableDicSetTitle[10];
extern int bEnableZORVETTitle[10];

// The menu style of the profile: 1 basic, 2 by purpose, 3 input settings;
// 0 or less: the style rows do nothing.
int GetMenuStyle();
// The top menu of the style (the purpose menu in style 2).
tagQBMENU* TopMenu();

// --- table functions ---
// Hides (-2) every row whose function is disabled in the common block, and
// the sub-menus below shown rows the same way; 0 for no table or while the
// whole menu is disabled, else whether a row stays shown.
int ReflectDisabledFuncToMenu(tagQBMENU* table);
// The row of a command, each row's sub-menu searched before the row
// itself; null: the top menu.
tagQBMENU* GetMenuItemforIndex(tagQBMENU* table, int command);
void MarkMenuItem(tagQBMENU* table, int index);
void ClearMenuCheck(tagQBMENU* table);
void SetEnableMenuAllItem(tagQBMENU* table, int state);
// Rows shown whose kind shares a bit with `mask`.
int GetMenuItemNum(const tagQBMENU* table, DWORD mask);
int GetSubMenuItemNum(int command, DWORD mask);
int GetMainMenuItemNum(DWORD mask);
int GetTakeoutTrayMenuNum();
// Sets the state of the first row with the command, the row before its
// sub-menu; 1 when found. 0xFFFE and 0xFFFF stand for -2 and -1 here and
// in the two below.
int SetMainMenuItem(tagQBMENU* table, int command, int state);
void SetQuibPaletteMenuItem(int index, int command, int value);
void SetFKGuideMenuItem(int index, int command, int value);

// --- states, marks and texts ---
void SetSubMenuMark(const _tagQUIBINFO* info);
void CheckSubMenu1L();
// Enables the mode sub-menus (all of them for null or the main menu) as the
// engine context of `info` allows their functions; `flag` clears their marks
// and enables every row.
void SetSubMenuStatusMode(const _tagQUIBINFO* info, tagQBMENU* table, int flag);
// -1 and 0 reset the main menu (0 also hides the style rows), 1 and 3 the
// basic and input-settings menus, 2 the purpose menu; 0 for other types.
int SetMainMenuDispStatus(HIMC inputContext, int type);
void SetResetMenuEnable(int enable);
void SetExtensionMenuEnable();
void SetExtraTransMenuEnable();
// With a name: the row's text, and the function button of the extra
// translation shows `on`.
void SetExtraTransMenuName(const WCHAR* name, int on);
// The function buttons of the proof-reading mode (function 230: off, on,
// strong; on without an input context) and of the incremental candidates
// (function 156: on or off, the 16-colour pictures on a device of 256
// colours or fewer) show the context's state.
void SetProofModeMenu(HWND window, HIMC inputContext);
void SetIncrementalMenu(HWND window, HIMC inputContext);
void SetMVProofExecMenuEnable(HIMC inputContext);
void SetQuibSyncMenuEnable();
void SetDicToolsMenuEnable(HIMC inputContext);
void SetHelpMenuEnable();
void SetPaletteMenu(const _tagQUIBINFO* info);
void SetPaletteMenuEnable(int ignored, HIMC inputContext);
void SetTrayMenu(int inTray);
void SetQuibPltTBMenu(int docked);
void SetQuibPltVertMenu(int vertical);
void SetFKGTBMenu(int docked);
void SetFKGVertMenu(int vertical);
void SetFKGAutoMaxMinMenu(int on);
void SetDicSetTitle(const _tagQUIBINFO* info);
// 1 when any entry has a name.
int SetZORVETTitle();
// The punctuation pair of the style bits and the other pair (each room for
// kPunctuationUnits units).
constexpr int kPunctuationUnits = 60;
void getKutoutenModeSub(DWORD bits, WCHAR* chosen, WCHAR* other);

// The same marks and sub-menu states for an input context's private block
// (nothing without one).
void MarkMenu(HIMC inputContext);
void SetSubMenuStatus(HIMC inputContext, tagQBMENU* table, int flag);
// The menus made ready for the UI window's input context before a drawn
// menu opens: the marks, titles and sub-menu states, then the rows' states.
void getSubMenuMode(HWND uiWindow, tagQBMENU* table, int flag);
void SetMenuStatus(HWND uiWindow);

// --- drawn menus ---
// Opens a drawn menu of the table unless one is open already (1) or no row
// of it is left shown (0); else the drawn menu's answer, with the chosen row.
UINT_PTR PopupMenu(HWND window, const RECT* position, tagQBMENU* table, int flags, const RECT* exclusion,
                   int paletteSelector, const tagQBMENU** chosen, int fontSizeKind, int side, int sized,
                   const char* title);
// The same for the top menu (null) or a sub-menu, made ready first.
UINT_PTR OpenMenuPallete(HWND window, const RECT* position, tagQBMENU* table, int flags, const RECT* exclusion,
                         int fontSizeKind);
UINT_PTR OpenSubMenuPallete(HWND window, const RECT* position, tagQBMENU* table, int, int, int flags,
                            int fontSizeKind);

// --- item lists for the host ---
// Bit 0 of `flags` (IGIMIF_RIGHTMENU) asks for the full menu, else the tray
// menu. With `items` the items written, else their count; `wide` chooses
// IMEMENUITEMINFOW items over IMEMENUITEMINFOA.
DWORD GetImeMenuItems(HIMC inputContext, const _tagQUIBINFO* info, DWORD flags, DWORD mask, void* items,
                      const void* parent, DWORD size, bool wide);
int GetTrayMenu(IMEMENUITEMINFOA* item);
int GetTrayMenuW(IMEMENUITEMINFOW* item);

// --- the rows' handlers of the menus themselves ---
void SetMainMenu(_tagUIEXTRA* block);
void SetPurposeMenu(_tagUIEXTRA* block);
void SetInputModeMenu(_tagUIEXTRA* block);
void MenuFunc_CharPal_List(_tagUIEXTRA* block);
void MenuFunc_CharPal_Search(_tagUIEXTRA* block);
void MenuFunc_ClickPal_Face(_tagUIEXTRA* block);
void MenuFunc_SetHiragana(_tagUIEXTRA* block);
void MenuFunc_SetZKatakana(_tagUIEXTRA* block);
void MenuFunc_SetHKatakana(_tagUIEXTRA* block);
void MenuFunc_SetZAlphabet(_tagUIEXTRA* block);
void MenuFunc_SetHAlphabet(_tagUIEXTRA* block);
void ShowDicImportTool(_tagUIEXTRA* block);
void ShowAbbrevEditTool(_tagUIEXTRA* block);
void ShowSupportFAQ(_tagUIEXTRA* block);
void ShowDialectPage(_tagUIEXTRA* block);
void ShowMorvMyShopPage(_tagUIEXTRA* block);
void ShowQuibCom(_tagUIEXTRA* block);
void ShowMorvaneWebPage(_tagUIEXTRA* block);
void SetTaskBar(_tagUIEXTRA* block);
void RemoveTaskBar(_tagUIEXTRA* block);
void SetV(_tagUIEXTRA* block);
void ResetV(_tagUIEXTRA* block);
void SetInTray(_tagUIEXTRA* block);
void SetOutTray(_tagUIEXTRA* block);
void FKGClose(_tagUIEXTRA* block);
void FKGSetTaskBar(_tagUIEXTRA* block);
void FKGRemoveTaskBar(_tagUIEXTRA* block);
void FKGSetV(_tagUIEXTRA* block);
void FKGResetV(_tagUIEXTRA* block);
void FKGAutoMaximize(_tagUIEXTRA* block);

#endif  // QUIB_SHELL_IME_MENU_H
