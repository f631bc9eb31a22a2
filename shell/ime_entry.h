// The entry points of the library as a Windows input method, which the
// system side of a host calls for an application's input context, and the
// timer procedures that finish what they defer. Every entry point is
// exported under its C name, so that a host finds it by its plain name.
//
// Buffers: ImeInquire's class-name buffer holds at least 16 characters;
// ImeToAsciiEx's message list holds its capacity in its count;
// ImeGetRegisterWordStyle's buffer holds `count` entries (68 bytes each in
// UTF-16 mode, 36 otherwise).
#ifndef QUIB_SHELL_IME_ENTRY_H
#define QUIB_SHELL_IME_ENTRY_H

#include <vector>

#include "common/win_type.h"
#include "platform/core/comp_str.h"
#include "platform/core/dual_string.h"
#include "platform/imm.h"
#include "platform/quib_export.h"
#include "shell/ui_info.h"

struct tagIMEMENUITEMINFOW;

QUIB_EXPORT BOOL ImeInquire(IMEINFO* info, WCHAR* className, DWORD systemInfoFlags);
QUIB_EXPORT BOOL ImeSetCompositionString(HIMC inputContext, DWORD index, void* composition,
                                     DWORD compositionLength, void* reading, DWORD readingLength);
QUIB_EXPORT DWORD ImeGetImeMenuItems(HIMC inputContext, DWORD flags, DWORD type,
                                 tagIMEMENUITEMINFOW* parent, tagIMEMENUITEMINFOW* items, DWORD size);

QUIB_EXPORT BOOL ImeDestroy(UINT reserved);
QUIB_EXPORT BOOL ImeSelect(HIMC inputContext, BOOL select);
QUIB_EXPORT BOOL ImeSetActiveContext(HIMC inputContext, BOOL active);
QUIB_EXPORT BOOL ImeProcessKey(HIMC inputContext, UINT virtualKey, LPARAM keyData, const BYTE* keyState);
QUIB_EXPORT UINT ImeToAsciiEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, TRANSMSGLIST* messages,
                              UINT state, HIMC inputContext);
QUIB_EXPORT BOOL NotifyIME(HIMC inputContext, DWORD action, DWORD index, DWORD value);
QUIB_EXPORT BOOL ImeConfigure(HKL layout, HWND window, DWORD mode, void* data);
QUIB_EXPORT DWORD ImeConversionList(HIMC inputContext, const WCHAR* source, CANDIDATELIST* list,
                                    DWORD bufferLength, UINT flag);
QUIB_EXPORT BOOL ImeRegisterWord(const WCHAR* reading, DWORD style, const WCHAR* word);
QUIB_EXPORT BOOL ImeUnregisterWord(const WCHAR* reading, DWORD style, const WCHAR* word);
QUIB_EXPORT UINT ImeGetRegisterWordStyle(UINT count, void* styles);
// The private escapes (see ime_escape.cpp): `data` is a value or a record
// as the code says. Code 2113 takes three pointer-sized words (help topic,
// command, data); code 2057 four (mode, flag, value, the text palette's
// area); code 2058 a tagTPRESULTSTRING; code 2120 a tagQBCONVERSIONLISTREQUEST.
QUIB_EXPORT LRESULT ImeEscape(HIMC inputContext, UINT code, void* data);
// The private escape that runs a function by its number (the data), and
// the range of escapes whose data is a plain value rather than a record.
constexpr UINT kEscapeRunFunction = 0x820;
constexpr UINT kFirstValueEscape = 0x810, kLastValueEscape = 0x849;
QUIB_EXPORT UINT ImeEnumRegisterWord(void* callback, const WCHAR* reading, DWORD style, const WCHAR* word,
                                     void* data);

// A conversion list asked through escape 2120: the source reading, the
// caller's list and its size in bytes, and the kind (1 conversion, 2
// reverse conversion, 0x10000 completions, 0x20000 committed strings).
struct tagQBCONVERSIONLISTREQUEST {
  const void* pSource;
  void* pList;
  DWORD dwSize;
  DWORD dwKind;
};

// The timer procedures of the deferred menu selection and the timed
// commit.
void MyW2KTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD time);
void TimerCommitStringProc(HWND window, UINT message, UINT_PTR timer, DWORD time);

// Commits a result by timer after erasing `eraseCount` characters that
// the application holds with synthetic Backspaces; a second call while one
// is pending keeps the pending text and adds to its clause kinds.
void SetTimerCommitStringInfo(HIMC inputContext, const CDualCompStr& composition, const CDualCompStr& reading,
                              int eraseCount, int attributeCount, const std::vector<BYTE>& attributes,
                              SpecialFontType font, const CDualString& text);

// Whether contexts without input take the kana lock off when they become
// active (asked by the controller when a context goes inactive too).
bool IsNullCtxKanaLockMode();

#endif  // QUIB_SHELL_IME_ENTRY_H
