// The core's side of the helper programs' exchanges that do not need the
// helpers: what the sibling component's controller and the extra
// translation engine are handed of a composition.
#ifndef QUIB_SHELL_HELPER_LINKS_H
#define QUIB_SHELL_HELPER_LINKS_H

#include <cstddef>
#include <vector>

#include "platform/win_type.h"
#include "shell/ime_blocks.h"

// The clause ends of a composition in kept characters (the characters of
// attribute 9 and 10 are left out), for each boundary of the clause array
// after the first. The controller counts up to and including the
// character at the boundary; the extra engine counts the characters before
// it. A boundary at or past the text's end holds all kept characters.
std::vector<DWORD> ZorvetClauseEnds(const WCHAR* text, const BYTE* attributes, size_t length,
                                    const DWORD* clauses, size_t entries);
std::vector<DWORD> ExtraEngineClauseEnds(const WCHAR* text, const BYTE* attributes, size_t length,
                                         const DWORD* clauses, size_t entries);

// The size of the controller's mapping, and the layout written into it
// from the composition block's UTF-16 record: the reading parts only with
// a reading, the composition parts only with a composition, and the
// profile's value at 1220. 0 when the view is smaller than the mapping.
constexpr size_t kZorvetMapBytes = 1228;
int WriteZorvetData(BYTE* view, size_t size, const QuibWideCompStr& composition, DWORD profileValue);

// Hands the composition to the sibling component's controller through its
// mapping (started once when the mapping is missing); 0 when there is no
// mapping.
int ModifySendZorvetData(const QuibCompStrBlock* block);

// The controller's window as its mapping records it, when it is a window
// of this system; null otherwise.
HWND GetZorvetWindow();

// The extra translation engine: its program (a full path, started only
// from the product folder), started at most once per process (the first
// attempt's result answers every later call; 0 without a program or on the
// log-on desktop); its shared area; and the start when the mode is
// switched on (the engine is ready only with the area and the program).
void SetExtraEngFilename(const char* path);
int CreateTransEngProcess();
int MapTransSharedMem();
int UnmapTransSharedMem();
void InitExtraTransEng();
bool IsExtraTransEngReady();
// How many times a start was tried, and a fresh process state, for tests.
int TransEngStartAttemptsForTest();
void ResetTransEngForTest();

// A text the text palette or the example-sentence helper hands to the
// context it aims at: its title, the text, its 8-bit form, whether it goes
// through the clipboard, and the helper's fifth word.
struct tagTPRESULTSTRING {
  const WCHAR* pTitle;
  const WCHAR* pText;
  const char* pAnsiText;
  BOOL bCopy;
  DWORD dwExtra;
};

// Whether a text-palette result must go through the clipboard for this
// host (1 or 2 by the word processor's version; 0 here: neither the
// settings nor the version word it reads have a place).
int IsTpResultCopyWordVer();
int IsTpResultCopy();
// Puts a text-palette result in the common block for its target window
// (or the previous target when the target is gone): 1 when it waits there
// or went to the clipboard, 0 when there is no target or no text, or a
// result still waits (the second result is dropped, the first kept).
int SendTpResultString(const tagTPRESULTSTRING* record, BOOL noTitle, DWORD value);

// The text palette says it runs: its process id in the common block.
void DeclareTpProcess();
// The text palette's value in the common block; setting it marks it
// changed. The palette's area of the common block.
DWORD GetTpValue();
void SetTpValue(DWORD value);
void* TpArea();

// The example-sentence helper says it runs: its process id in the common
// block. The window and the value it keeps there (the window as the
// block's 32-bit word).
void DeclareEsProcess();
DWORD GetEsWindowWord();
DWORD GetEsValue();
// A text the example-sentence helper hands on: it goes as a text-palette
// result without a title to the helper's own windows, with the helper's
// value; SendTpResultString's answer.
struct tagESRESULTSTRING {
  const WCHAR* pText;
  const char* pAnsiText;
  BOOL bCopy;
  DWORD dwValue;
  DWORD dwExtra;
};
int SendEsResultString(const tagESRESULTSTRING* record);

// A helper's request for one item of the shared blocks (escapes 2060 and
// 2061): the item's identifier, the helper's buffer and its size in bytes,
// and the entry for the items that have ten (dictionary sets, sibling
// components).
struct tagQBSHAREDDATAREQUEST {
  DWORD dwId;
  void* pBuffer;
  DWORD dwSize;
  DWORD dwIndex;
};
// Copies the item out (store false) or in (store true). At most the
// item's size and the buffer's size are copied; a short buffer stores
// only its part, the rest of the item stays. 1 when copied.
int ExchangeSharedItem(const tagQBSHAREDDATAREQUEST* request, bool store);

// Whether a palette character may be committed: 0 to accept, 2 to refuse.
// `kinds` are the kinds to refuse (bit 1: no 8-bit form; bit 2:
// machine-dependent; bit 4: user-defined), `mode` the check mode (only 2
// checks); the 8-bit text is walked, or the UTF-16 text's 8-bit form
// when the 8-bit text is empty.
int CharKindVerdict(int mode, DWORD kinds, const char* ansi, const WCHAR* wide);

#endif  // QUIB_SHELL_HELPER_LINKS_H
