// What the shell asks of its windows: the services of the IME
// user-interface window and its window layer that the process start-up,
// the system queries and the window controller use. The shell reaches the
// windows (ui/) through this header alone; the windows define every call
// here and may include the shell's headers, never the other way round.
//
// The tray and the keyboard layout are built with the tray icon
// (ui/tray_icon.cpp); the engine-context lookup reads the private block.
#ifndef QUIB_SHELL_UI_SERVICES_H
#define QUIB_SHELL_UI_SERVICES_H

#include <memory>
#include <string>

#include "common/win_type.h"
#include "platform/quib_export.h"
#include "platform/win_define.h"

class CDualCompStr;
class CDualString;

// The user interface's window classes: 1 when registered (with the
// user-interface window, ui/ime_ui_wnd.cpp).
int UIInit();
void UIDeInit();
// Releases one tray user; 1.
int UITrayTerm();
// This input method's keyboard layout: which 0 by this library's file name,
// 1 by the process's working input-method file name (0 when that is empty).
HKL GetMyHKL(int which);
// The engine context (its extension when one is selected) behind an input
// context's private block, or null when the block is not this input
// method's live one.
void* GetAbsEngContext(HIMC inputContext);
// The language bar is never used here: nothing to set.
void SetLangBarUIMode(int mode);
// Nonzero when the caret, focus and active windows of the thread were read
// (the system's query, bound by name once per process; built with the
// function tips).
int QbGetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);

// The window created or activated last, which the process links post to,
// and the window that owns the notifications (ui/ime_ui_wnd.cpp).
extern HWND g_hWndLastContext;
extern HWND hWndNotifyParent;

// The text layer's switches, set at library attach before the first text
// call: use the module (stored negated as do-not-load; answers that), use
// it only when already loaded in the process, test whether a vertical face
// exists when a font is made. Each answers what it stored (ui/ucs_text.cpp).
int UcsSetUseTxiLib(int use);
int UcsSetUserTxiPreload(int preloadOnly);
int UcsSetCheckTTFont(int check);
// Whether the module is in use, binding it first when no attempt was made.
int UcsIsTxiLoaded();
// The faces of the unit marks, Japanese and Western punctuation and Latin
// text: four buffers of 32 units.
void UCSGetMvSpecialFont(WCHAR* unitMark, WCHAR* japanesePunctuation, WCHAR* westernPunctuation,
                         WCHAR* latin);

// A composition string of text as one clause whose converters follow the
// character set of the named font (ui/dual_comp_str_with_font.h).
std::unique_ptr<CDualCompStr> NewCompStrWithFont(const CDualString& fontName,
                                                 const CDualString& text);

// Keeps a result for the text palette's delivery (at most 2,047 units) and
// starts it from the UI window's timer (ui/info_tips.cpp).
void DecLongResultString(HWND uiWindow, HWND contextWindow, const std::u16string& text);

// 1 with the instance in out for the extension interfaces 3 and 4
// (ui/ext_interfaces.h); else 0, out left alone.
QUIB_EXPORT int UI_QueryStaticInterface(int number, void** out);

// The bitmap of a function's button (the row's second picture with a
// non-zero flag); null above function 259.
QUIB_EXPORT HBITMAP GetFuncButtonBitmap(UINT function, int second);
// Starts watching the mouse for the input context (ui/ui_exports.h).
HHOOK StartMouseHook(HIMC inputContext);

// Moves the status window of the last active user-interface window to the
// point; 0 when there is no such window.
int ChangeStatusWindowPosForce(const POINT* point);

// Removes the tray icon of the UI window's mode; 1 on success.
int DeleteTrayIcon(HWND uiWindow);
// The language bar is never used here.
int IsLangBarUIMode();

// The extra translation engine's shared block and the message its result
// arrives with (0: none); ui/subst_learn_tip.h gives the block's layout.
extern BYTE* g_lpEngShared;
extern UINT g_uTransEngResultMessage;

#endif  // QUIB_SHELL_UI_SERVICES_H
