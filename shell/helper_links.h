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

#endif  // QUIB_SHELL_HELPER_LINKS_H
