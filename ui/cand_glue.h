// How the user-interface window drives its candidate window without knowing
// which one it is (an extension context's, or its own CUICandWnd kept in
// the block): creating, sizing, moving, hiding and destroying it, the
// companions beside it, the candidate menus and their row handlers, the
// enlarged-display and fixed-position states, and the side candidates of
// the information tip.
#ifndef QUIB_UI_CAND_GLUE_H
#define QUIB_UI_CAND_GLUE_H

#include <string>

#include "common/win_type.h"
#include "platform/imm.h"
#include "shell/qb_menu_row.h"

struct _tagUIEXTRA;
struct _tagQUIBINFO;
class CBywayCandidateMgr;
class CBywayCandidateStr;
class CInfoTipMulti;

void CreateCandWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void DestroyCandWindow(_tagUIEXTRA* block);
void HideCandWindow(_tagUIEXTRA* block);
void ResizeCandWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void MoveCandWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int moved, int update);

int GetCandPosFromCompForm(_tagUIEXTRA* block, HIMC context, POINT* point);
int GetCandPosFromCompWnd(_tagUIEXTRA* block, POINT* point);
int MoveCandPosFromComp(_tagUIEXTRA* block, HIMC context);
// The first candidate form asks for a candidate position and the
// composition form is the default one.
int bCheckCandStyle(_tagUIEXTRA* block, HIMC context);
int OpenHomonymWnd(_tagUIEXTRA* block, const CANDIDATELIST* list, int maximise);
void CloseHomonymWnd(_tagUIEXTRA* block);
int OpenBusyuWnd(_tagUIEXTRA* block, const CANDIDATELIST* list);
void CloseBusyuWnd(_tagUIEXTRA* block);
// From a window whose owner (window long 8) is the user-interface window.
int CreateHomonymWnd(HWND window, const POINT* point = nullptr);
void QuitHomonymWnd(HWND window);
// The candidate row (1-based) under the point, 0 none.
int getListNoFromPt(HWND window, const POINT& point);

// Where the menu of an extension's candidate window opens: mode 1 takes
// x, y, alignment and a rectangle to keep clear from `data` (four words and
// a rectangle); any other mode opens 4 pixels right of the cursor, aligned
// 0, with nothing to keep clear. 1 when a rectangle was given.
int CandMenuPlace(int mode, const void* data, POINT* point, int* alignment, RECT* keepClear);
void OpenCandMenu(HWND candWindow, int mode, const void* data);
// The menu of an extension's candidate window, built by the extension from
// the system's rows it may include.
void openCandMenu(HWND candWindow, const POINT& point, int alignment, const RECT* keepClear);
// The candidate windows' menus (list kinds 0 and 16, the all-candidates
// list) and the system's rows an extension's menu may include.
extern tagQBMENU CandMenuTbl[29];
extern tagQBMENU AllCandMenuTbl[27];
extern tagQBMENU ExtCandHintMenuTbl[3];
// Row handlers.
void SelMenu_CandFixPos(_tagUIEXTRA* block);
void SelMenu_CopyCommentToClipboard(_tagUIEXTRA* block);
// The candidate window's own rows: the list switch, another reading or
// group, sorting by the chosen first or last character (the chosen row is
// the block's nMenuIndex).
void SelMenu_CandListChg(_tagUIEXTRA* block);
void SelMenu_YomiSelect(_tagUIEXTRA* block);
void SelMenu_GroupSelect(_tagUIEXTRA* block);
void SelMenu_SortCandListByHead(_tagUIEXTRA* block);
void SelMenu_SortCandListByTail(_tagUIEXTRA* block);

// The enlarged display, asked of and given to the input method (escapes
// 0x832 and 0x833); 0 when the input method does not answer.
int IsCandExpandState(HIMC context);
int SetCandExpandState(HIMC context, int state);
int ChgCandFontSize(_tagUIEXTRA* block);
// The menu row that switches the enlarged display.
void SelMenu_CandFontSize(_tagUIEXTRA* block);
// The first list has candidates and is the all-candidates list.
int IsAllCandMode(HIMC context);
// The first list's sort state; 0 without candidates.
int GetCandSortState(HIMC context);
int IsCandFixedMode(HWND candWindow);
// The fixed-position flag of list kind 0 or 16 (0 for others).
int CandFixedFlag(int listKind);
void SetCandFixedMode(int listKind, int on);
void SaveCandFixedPos(HWND candWindow, int listKind);
int IsSameWindow(HWND a, HWND b);

// Side candidates in the information tip.
int GetBywayNum(_tagQUIBINFO* info);
int GetDispString(_tagQUIBINFO* info, const CBywayCandidateStr& candidate, std::u16string& line);
int AddBywayData(_tagQUIBINFO* info, CBywayCandidateMgr* list, CInfoTipMulti* tip);
int GetBywayTipSizePre(HWND window, _tagQUIBINFO* info, CBywayCandidateMgr* list, short a, int b,
                       CInfoTipMulti* tip, int c, SIZE* size);
void BywayCandUIEvent(unsigned long, HWND window, HIMC context, _tagUIEXTRA* block, _tagQUIBINFO* info);

// The spreadsheet extension: loaded from the module folder by its full
// path; absent, nothing is shown and the next call looks again.
int init_ExifModule();
int DispExternalView(CBywayCandidateMgr* list);

#endif  // QUIB_UI_CAND_GLUE_H
