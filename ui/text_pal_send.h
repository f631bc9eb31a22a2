// Entering a phrase the text palette chose: what the palette's choice does
// (enter it, copy it, change the palette's settings or open a program), and
// the delivery that types the phrase into the application piece by piece on
// timer 202, tabs and line breaks as key strokes.
#ifndef QUIB_UI_TEXT_PAL_SEND_H
#define QUIB_UI_TEXT_PAL_SEND_H

#include <functional>

#include "common/win_type.h"
#include "platform/win_define.h"

class CWinUICtrlr;

// The longest phrase delivered; longer text is cut when copied in.
constexpr int kTpSendUnits = 2048;
// Units entered at most by one timer tick.
constexpr int kTpPieceUnits = 99;
constexpr int kTpReadingBytes = 256;

// The delivery state. Its place in the desktop's common block is not known
// on this platform, so it is kept for the process: text is only ever taken
// from this process.
struct TextPaletteSendState {
  int nTpReadPos = 0;
  WCHAR wzTpPrevSendStr[kTpSendUnits + 1] = {};
  WCHAR wzTpSendBuf[kTpSendUnits + 1] = {};
  char szTpReading[kTpReadingBytes] = {};
  int bTpPending = 0;
  // 1: chosen text goes to the clipboard; 0: it is entered.
  DWORD dwTpSendMode = 0;
  int bTpFrontAfter = 0;
  int bTpSettingChanged = 0;
  // 0 large, 1 medium, 2 small.
  DWORD dwTpDispSize = 0;
  DWORD dwTpSenderKind = 0;
  HWND hWndTpSender = nullptr;
};
TextPaletteSendState& TpSendState();

// The UI window's private message that starts a delivery, and the one that
// opens the programs beside the palette (its wParam: 191 the phrase box,
// 196 the first-use guide, 183 fixed-form input).
constexpr UINT kMsgTpStartDelivery = 3047;
constexpr UINT kMsgUICommand = 1282;

// Acts on the palette's result code (0 to 12): chosen is the unexpanded
// phrase to remember as the previous one (null: keep it), text the phrase
// to enter. Entering posts kMsgTpStartDelivery, unless the send mode or
// copyResult puts the text on the clipboard instead.
void ActOnTextPalResult(HWND uiWindow, int code, const WCHAR* chosen, const WCHAR* text, int copyResult);

// Commits one piece of text as the controller's result; the reading may be
// null.
typedef std::function<void(const WCHAR* piece, const char* reading)> TpCommit;
// Enters the next piece of the waiting text: 1 while more remains, 0 when
// it finished or there was nothing to do. target is the context's window:
// the keys go out only while it is a window. finished is told when the
// delivery ended (the engine is told the delivery is over).
int DeliverTextPalettePiece(HWND uiWindow, HWND target, const TpCommit& commit, const std::function<void()>& finished);
// The same through the controller of the context that receives the text.
int RecieveTextPaletteString(HWND uiWindow, CWinUICtrlr& controller);
// Clears the delivery: nothing waits any more.
void ClearTextPaletteDelivery();

// Opens the palette for the UI window's context (direct 0) or repeats the
// previous phrase without a menu (direct 1): at the caret (where 0), at the
// caret tip (2) or at the mouse, and acts on the choice.
void DispTextPal(HWND uiWindow, int direct, LPARAM where);
// Where the palette opens: the caret below its line when nothing is
// composed, else the composition's caret point, else the context's first
// candidate form; the mouse without a context. The caret's height and
// direction go to the two outputs.
int GetTextPalDispPos(HWND uiWindow, HIMC context, POINT* pt, int noComp, int* caretHeight, int* vertical);
// The paths of the extension collections, read once per process from the
// user's settings (g_bReadFilePath says so), and freed again.
extern char* g_ExtDataPath[10];
extern int g_bReadFilePath;
void GetExtDataFilePath();
void DeinitTPData();

#endif  // QUIB_UI_TEXT_PAL_SEND_H
