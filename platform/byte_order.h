// Little-endian byte helpers for the engine's stored data, and plain copies
// between 16-bit units and bytes.
#ifndef QUIB_PLATFORM_BYTE_ORDER_H
#define QUIB_PLATFORM_BYTE_ORDER_H

#include "common/win_type.h"

WORD Byte2Word_LE(const unsigned char* p);
DWORD Byte2Dword_LE(const unsigned char* p);
void Word2Byte_LE(unsigned char* p, WORD value);
void Dword2Byte_LE(unsigned char* p, DWORD value);

// n 16-bit values from and to little-endian bytes (2n bytes); nothing for
// n <= 0.
void CopyUchar2Wchar_LE(int n, const unsigned char* bytes, WCHAR* units);
void CopyWchar2Uchar_LE(int n, const WCHAR* units, unsigned char* bytes);

// n 16-bit units copied as 2n bytes in memory order; the first answers n.
int CopyUchar2Wchar(int n, const unsigned char* bytes, WCHAR* units);
void CopyWchar2Uchar(int n, const WCHAR* units, unsigned char* bytes);

#endif  // QUIB_PLATFORM_BYTE_ORDER_H
