// String primitives of the engine, in 8-bit and UTF-16 twins.
//
// Readings are NUL-terminated 8-bit strings in the reading code, notations
// NUL-terminated UTF-16 strings; each primitive exists for both and behaves
// alike unit for unit. Counts are in units of the string's own width. The
// return conventions are the engine's own (1/0/-1 comparisons, lengths
// copied), not the C library's.
#ifndef QUIB_PLATFORM_MSTRING_H
#define QUIB_PLATFORM_MSTRING_H

#include "common/win_type.h"

// The reading wildcard: a pattern unit that matches any unit (and the end)
// in ystrcmp.
constexpr unsigned char kYomiWildcard = 0xFD;

// Units before the terminator.
int mstrlen(const unsigned char* s);
int mstrlen_w(const WCHAR* s);

// Copies up to and including the terminator; answers the length copied.
int mstrcpy(unsigned char* dst, const unsigned char* src);
int mstrcpy_w(WCHAR* dst, const WCHAR* src);

// Copy up to and including the first unit equal to `end` (which the source
// must hold); answer the number of units before it.
int dstrcpy(unsigned char* dst, const unsigned char* src, unsigned char end);
int mstrcpy_(unsigned char end, const unsigned char* src, unsigned char* dst);
int dstrcpy_w(WCHAR* dst, const WCHAR* src, WCHAR end);
int mstrcpy2_w(WCHAR* dst, const WCHAR* src, WCHAR end);

// Fill n units with a value, or with 0.
void mstring(unsigned char* buf, int n, unsigned char value);
void mstring_(unsigned char value, int n, unsigned char* buf);
void mstring_w(WCHAR* buf, unsigned n, WCHAR value);
void mstring2_w(WCHAR value, unsigned n, WCHAR* buf);
void m0string(void* buf, int n);
void m0string_w(WCHAR* buf, unsigned n);

// Copy n units; the areas may overlap. Nothing for n <= 0. Note the order
// (count, source, target) of copynum and copynum_w.
void copynum(int n, const void* src, void* dst);
void copynum_(int n, void* dst, const void* src);
void copynum_w(int n, const WCHAR* src, WCHAR* dst);
void copynum4(const void* src, void* dst);

// Appends; answers a pointer to the new terminator.
unsigned char* mstrcat(unsigned char* dst, const unsigned char* src);
WCHAR* mstrcat_w(WCHAR* dst, const WCHAR* src);

// First unit equal to c, or null; the terminator is not found.
unsigned char* mstrchr(const unsigned char* s, unsigned char c);
WCHAR* mstrchr_w(const WCHAR* s, WCHAR c);

// Unsigned unit order: 1 when a sorts after b, -1 before, 0 equal; a
// string sorts before every longer string that begins with it.
int yystrcmp(const unsigned char* a, const unsigned char* b);
int yystrcmp_w(const WCHAR* a, const WCHAR* b);

// The same ignoring the case of A-Z (the UTF-16 form also of Ａ-Ｚ), over the
// length of a only: when a is a prefix of b, the empty string included, the
// answer is 0.
int yystricmp(const unsigned char* a, const unsigned char* b);
int yystricmp_w(const WCHAR* a, const WCHAR* b);

// Exactly n units with the same folding, terminators included (the caller
// guarantees n units in both); 0 for n <= 0.
int yystrincmp(const unsigned char* a, const unsigned char* b, int n);
int yystrincmp_w(const WCHAR* a, const WCHAR* b, int n);

// Exactly n units without folding: 1, -1 or 0.
int mstrncmp(const unsigned char* a, const unsigned char* b, int n);
int mstrncmp_w(const WCHAR* a, const WCHAR* b, int n);

// Reading match of a pattern against s: 1 when equal; 0 when the pattern
// ends first (a proper prefix of s) or holds the wildcard 0xFD where they
// first differ; -1 on any other difference.
int ystrcmp(const unsigned char* pattern, const unsigned char* s);
int ystrcmp_w(const WCHAR* pattern, const WCHAR* s);

// 0 when equal, -1 at a difference within a, 1 when b is longer than a.
int Compare2StringW(const WCHAR* a, const WCHAR* b);

#endif  // QUIB_PLATFORM_MSTRING_H
