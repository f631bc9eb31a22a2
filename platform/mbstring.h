// Multibyte (Shift-JIS) string calls of the Win32 emulation.
//
// Copy, search and the two comparisons work; the rest are stubs that
// change nothing and answer 0 (null).
#ifndef QUIB_PLATFORM_MBSTRING_H
#define QUIB_PLATFORM_MBSTRING_H

#include <cstddef>

unsigned char* _mbscpy(unsigned char* dest, const unsigned char* source);
// First byte equal to c, or null (also for a null text); the terminator is
// not searched.
unsigned char* _mbschr(const unsigned char* text, unsigned int c);
// Last byte equal to c, or null; the terminator is not searched.
unsigned char* _mbsrchr(const unsigned char* text, unsigned int c);
// Byte order: negative, 0 or positive.
int _mbscmp(const unsigned char* a, const unsigned char* b);
// Compares at most n characters (a double-byte character counts as one),
// ignoring the case of ASCII letters.
int _mbsnicmp(const unsigned char* a, const unsigned char* b, size_t n);

// Stubs.
unsigned char* _mbsrev(unsigned char* text);
unsigned char* _mbsstr(const unsigned char* text, const unsigned char* search);
unsigned char* _mbslwr(unsigned char* text);
size_t _mbslen(const unsigned char* text);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
unsigned char* _mbstok(unsigned char* text, const unsigned char* delimiters);
unsigned char* _mbsnbcpy(unsigned char* dest, const unsigned char* source, size_t count);
size_t _mbsnbcnt(const unsigned char* text, size_t count);
size_t _mbscspn(const unsigned char* text, const unsigned char* set);
unsigned int _mbsnextc(const unsigned char* text);
int _ismbblead(unsigned int c);
int _ismbclegal(unsigned int c);

#endif  // QUIB_PLATFORM_MBSTRING_H
