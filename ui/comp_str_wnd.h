// The composition-string windows: the default window, which shows the
// composition when the application gives no form, and up to ten line
// windows that show it in the application's form (class "QUIB20CompStr").
// They show the display composition the input method keeps in the private
// area of the context's composition string: UTF-16, one attribute byte a
// unit, each attribute drawn with its colour record of the per-profile
// block.
#ifndef QUIB_UI_COMP_STR_WND_H
#define QUIB_UI_COMP_STR_WND_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/imm.h"
#include "platform/win_define.h"
#include "ui/ucs_text.h"

struct _tagUIEXTRA;
struct INPUTCONTEXT;

// The window longs of a composition window (pointer-wide slots named by
// these indexes): the user-interface window; the composition font (kept by
// the first line window and by the default window); the first unit and
// the number of units this line window shows; its text context, its
// lasting device context and the font selected before the composition
// font.
constexpr int kCompLongUIWindow = 8;
constexpr int kCompLongFont = 12;
constexpr int kCompLongFirst = 16;
constexpr int kCompLongCount = 20;
constexpr int kCompLongTextContext = 24;
constexpr int kCompLongDC = 28;
constexpr int kCompLongPrevFont = 32;

// The private escapes a mouse action on the composition sends: the data
// holds the 1-based character in bits 0-15, the half flag (past the
// character's middle) in 16-23 and the key flags (1 left button, 4 Shift,
// 8 Ctrl) in 24-31.
constexpr UINT kEscCompLeftDown = 0x821;
constexpr UINT kEscCompLeftUp = 0x824;
constexpr UINT kEscCompDoubleClick = 0x827;
constexpr UINT kEscCompMouseMove = 0x82A;

LRESULT CompStrWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the first line window and the default window when they do not
// exist, records the context's composition form and empties the line
// rectangles; the default window starts one pixel below the application
// window's bottom left.
void CreateCompWindow(HWND uiWindow, _tagUIEXTRA* block, INPUTCONTEXT* context);
// Lays the composition out and shows its windows: below the application
// in the default window, or over the application's text in line windows
// from the form's point. With update every moved window is painted at
// once; mode 1 repaints a line window that only grew from its first
// changed character. 0 when the composition could not be read.
int MoveCompWindow(_tagUIEXTRA* block, HIMC context, int update, int mode);
// Hides the default window and every line window, and clears their shown
// flags.
void HideCompWindow(_tagUIEXTRA* block);
// Destroys the line windows and the default window (their drawing contexts
// and fonts first) and clears their handles.
void DestroyCompWindow(_tagUIEXTRA* block);
// The composition font: for line windows the context's font (the profile's
// composition face, when set, in its place), for the default window the
// text layer's default font.
void CreateCompFont(_tagUIEXTRA* block, HIMC context);
void DeleteCompFont(_tagUIEXTRA* block);
// The font of a locked context (narrowed from its wide form when the common
// block keeps that) with the profile's composition face, when set, in its
// place.
LOGFONTA ContextCompFont(INPUTCONTEXT* input);

// The display composition record in a locked composition-string block of
// `size` bytes: the second record, in the block's private area (`area`,
// `room` bytes long), with its header copied; false when the block is too
// short or its private area lies outside it.
struct DisplayCompRecord {
  const BYTE* area = nullptr;
  size_t room = 0;
  COMPOSITIONSTRING header{};
};
bool FindDisplayComp(const BYTE* block, size_t size, DisplayCompRecord* out);
// Whether `length` bytes from offset `at` lie within `room` bytes.
inline bool WithinRoom(size_t at, size_t length, size_t room) { return at <= room && length <= room - at; }
// The line windows' text contexts.
void PrepareCompLineDC(_tagUIEXTRA* block, int line);
void GetCompDC(_tagUIEXTRA* block);
void ReleaseCompDC(_tagUIEXTRA* block);

// The Unicode output and measuring of the composition.
int UIComp_TextOutW(HUCSDC context, int x, int y, LPCWSTR text, int count);
int UIComp_GetTextExtentPoint32W(HUCSDC context, LPCWSTR text, int count, SIZE* size);

// Paints a composition window's share of the display composition on a
// drawing context in its composition font: a line window from its first
// character to draw on (relative to the line), the default window whole
// on the background of colour record 0. The first line window, or the
// default window, hands the context the candidate point it found beside
// the target clause (candidate form 0).
void PaintCompString(HWND window, HDC dc, HIMC context, int firstToDraw);

// The composition character under a screen point: 1 with its 1-based
// index and whether the point lies past its middle, 0 when the point is
// not on the composition. With allWindows a point beside the text counts:
// before the first line (or character of a line) gives that character's
// start, after the last its end.
int GetCompCharFromPoint(HWND window, POINT screen, int* index, int* half, int allWindows);

namespace comp_str_testing {
// The process-wide mouse memory of the composition windows, as at start.
void ResetMouse();
}  // namespace comp_str_testing

#endif  // QUIB_UI_COMP_STR_WND_H
