// The reference window joined to the rest of the user interface: opened,
// shown, hidden and closed with the composition; the reference dictionaries
// of the current result described; the dictionary-switch menu built and
// opened, and the commands of its rows.
#ifndef QUIB_UI_DRM_WND_GLUE_H
#define QUIB_UI_DRM_WND_GLUE_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// The reference window beside the composition (made when there is none and
// the lookup of the current candidate finds something), shown.
void OpenDrmWndWithComposition(HWND uiWindow, _tagUIEXTRA* block, int maximize);
// Closes and deletes the block's reference window unless the candidate
// window holds it.
void CloseDrmWndWithComposition(_tagUIEXTRA* block);
// Shows or hides it; hiding one that hangs on the default composition
// window closes it.
void ShowDrmWndWithComposition(_tagUIEXTRA* block, int show);

// With index -1 the number of reference dictionaries of the current
// result's language; else that dictionary's flags (kDicInfo*), its file name
// and title (260 bytes each, may be null) and registered kind. -1 when there
// is no reference interface or no such dictionary.
int GetDicInfo(HIMC context, _tagUIEXTRA* block, int index, char* fileName, char* title, int* kind);

// Builds the dictionary-switch menu (g_pDicSwitchMenu): the rows before its
// end row, or -1 without a menu.
int CreateDicSwitchMenu(HWND uiWindow, HIMC context, _tagUIEXTRA* block, int withWindowItems, int withHistory,
                        int withClauseSearch, int onCandidateWindow, const WCHAR* selection);
// Builds it anew for the reference window and asks the user-interface
// window to open it (below `point` when given); 1 when asked.
int OpenDicSwitchMenu(HWND uiWindow, HIMC context, int withWindowItems, int withHistory, int withClauseSearch,
                      const WCHAR* selection, const POINT* point);

// The rows' commands.
void selMenu_DicSwitchMain(_tagUIEXTRA* block, unsigned rowOffset);
void SelMenu_DicSwitchOnDrmWnd(_tagUIEXTRA* block);
void SelMenu_DicSwitch(_tagUIEXTRA* block);
void SelMenu_ReturnToOrgResult(_tagUIEXTRA* block);
void SelMenu_JumpToPrevResult(_tagUIEXTRA* block);
void SelMenu_JumpToNextResult(_tagUIEXTRA* block);
void SelMenu_SearchSingleComp(_tagUIEXTRA* block);
void SelMenu_CopyKwictoClipboard(_tagUIEXTRA* block);
void SelMenu_SearchSelectString(_tagUIEXTRA* block);
void SelMenu_Maximize(_tagUIEXTRA* block);

#endif  // QUIB_UI_DRM_WND_GLUE_H
