// What the user-interface window and its handlers share for the palettes
// that follow the input context: the function-key guide opened, closed and
// hidden with the status window, the palette states copied into the
// context, the date palette's events and the place of a tip beside the
// caret.
#ifndef QUIB_UI_UI_WINDOW_SERVICES_H
#define QUIB_UI_UI_WINDOW_SERVICES_H

#include "common/win_type.h"
#include "platform/imm.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// The status window of the UI window: made when the block has none, or its
// window made again when only that is gone. 1 when the block has one.
int CreateStatusWindow(HWND uiWindow, _tagUIEXTRA* block);
// Opens the guide beside a shown status window (or refreshes a live one)
// and remembers it as open, for the window and for every application.
void OpenFKG(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// Closes the guide (undocked first with appBar) and remembers it as
// closed, also when no guide object is there.
void CloseFKG(_tagUIEXTRA* block, int appBar);
// Hides a live guide (undocked first with appBar) without forgetting it.
void HideFKG(_tagUIEXTRA* block, int appBar, int force);
// Hands the guide and the status window the function-key rows of the
// context's input status and the shift keys held.
void UpdateFkgTable(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The shift keys held now, kept in the context, and the guide's table
// refreshed with them.
void UpdateContextKeyState(HWND uiWindow, HIMC context);
// Shows or hides the status window and the guide for the moment (hide, or
// the palette's own rules), without changing what is remembered for them.
void HideUITemporary(HWND uiWindow, _tagUIEXTRA* block, int hide, int force);
// The status window and the guide read the system colours again.
void UpdateSystemColorUI(_tagUIEXTRA* block);
// The completion tip goes unless the context completes; the word-delete
// dialog goes below the conversion's input statuses.
void UpdateAutoAbbrevTip(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void UpdateWordDelDlgMode(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// Runs the menu row the engine chose for the context (128: the palette
// into or out of the tray).
void SelectImeMenu(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The soft keyboard's open state and the common tray mode kept in the
// context, so that it brings them back.
void SetSKPModeToContext(HIMC context, int open);
void SetTrayModeToContext(HWND uiWindow, HIMC context);
// The date palette's events: 1 opened by the user, 2 closed by the user,
// 3 hidden (the open state kept), 4 restored from the context, 5 the
// palette closed itself; 0 and others nothing.
void UpdateDatePalette(HWND uiWindow, int event);
// Where a tip beside the caret goes (above it with `above`): from the
// composition's line windows, the default composition window or the first
// candidate form. 1, or the candidate window's answer for other forms.
int GetCaretTipPos(_tagUIEXTRA* block, INPUTCONTEXT* context, POINT* point, int above);

// The fonts of the composition. A font that is not turned for vertical
// text loses any escapement; a turned one, for a vertical window, loses its
// turn and the "@" of its face.
void ChglfFont(LOGFONTA* font, int vertUI);
// Whether the windows lay out vertically for the context: its font is
// turned and the candidate form does not ask for the caret's position.
int IsUIVertFont(_tagUIEXTRA* block, HIMC context);
// Keeps that in the block and tells the input method when it changed; 1
// then.
int SetUIVerticalFlg(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The character height of the composition font (16 without a context),
// and of a font on a live window (else 0).
int GetCompFontHeight(_tagUIEXTRA* block);
int GetTextHeight(HWND window, HFONT font);
// The character height of the context's font on the window (the scroll
// bar's height when the font cannot be made) and whether the text runs
// vertically at the caret.
void GetCaretFontInfo(HWND window, HIMC context, int* height, int* vertical);

// Hands the engine the context's shared-settings mode when a shared
// setting changed and a settings value is pending (for every process or
// for the context), and keeps the context's pending value as the one last
// handed on. Clears the UI window's reminder to look again. 1 when the
// engine was told.
int UpdateSharedSettings(HIMC context);

#endif  // QUIB_UI_UI_WINDOW_SERVICES_H
