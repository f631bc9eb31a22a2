// Variant kanji (itaiji): the print-standard test and the swap between the
// two forms of a kanji.
//
// A built-in table pairs a first form with a second form; the second forms
// are the characters outside the print standard. A surrogate pair counts as
// one character throughout.
#ifndef QUIB_PLATFORM_ITAIJI_H
#define QUIB_PLATFORM_ITAIJI_H

#include "common/win_type.h"

// 1 when one of the characters in the n units is the second form of a row.
int HasNonPrintStandard(const WCHAR* s, short n);
// 1 when the two strings are equal, else 0.
int itaijiIsEqualStr(const WCHAR* a, const WCHAR* b);
int itaijiStrLen(const WCHAR* s);
// Copies n units of s into out, replacing each character found in a row by
// the other form of that row (rows tried in order, both directions). A
// character that does not fit into outMax units is dropped and the walk
// goes on; out is zero-padded to outMax units. Answers the units used; 0 for
// a null text or n <= 0.
int GetItaijiSwapStr(const WCHAR* s, int n, WCHAR* out, int outMax);

#endif  // QUIB_PLATFORM_ITAIJI_H
