// What the dictionary reference takes from the conversion engine, so that
// it builds without the engine's headers: the letter cases of an English
// keyword, converted as the engine converts a candidate's letters
// (ce/reference_text.cpp), and the registry table the host handed the
// engine's exports (ce/soto/if_eng_unix.cpp).
#ifndef QUIB_REFERENCE_ENGINE_LINK_H
#define QUIB_REFERENCE_ENGINE_LINK_H

#include "common/win_type.h"

struct tagWINREG_FUNCTBL;

// Case conversion of type 0-6 (0 swap, 1 first capital, 2 also after a
// symbol or long-vowel mark, 3 all small, 4 all capital, 5 first letter or
// digit capital, 6 also after a space or non-ASCII character) of n units;
// out may be text. 1 when a letter changed.
int DrmCapitalCvtString(int type, const WCHAR* text, int n, WCHAR* out);

// The registry table the host handed over; null until SetWinRegFuncTbl has
// run. Only the dictionary-reference registry code passes it on; other
// callers pass their own table to the emulated registry calls.
extern tagWINREG_FUNCTBL* g_pWinRegFuncTbl;

#endif  // QUIB_REFERENCE_ENGINE_LINK_H
