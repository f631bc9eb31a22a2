/*
 * Builds and splits integers by shifts, so the _LE functions give one byte layout on every
 * machine, while the last two copy memory as it lies.
 */
#include "platform/byte_order.h"

#include <cstring>

WORD Byte2Word_LE(const unsigned char* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

DWORD Byte2Dword_LE(const unsigned char* p) {
  // Widening before the shift matters: p[3] << 24 as an int would overflow from 0x80 up.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

void Word2Byte_LE(unsigned char* p, WORD value) {
  p[0] = static_cast<unsigned char>(value);
  p[1] = static_cast<unsigned char>(value >> 8);
}

void Dword2Byte_LE(unsigned char* p, DWORD value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

void CopyUchar2Wchar_LE(int n, const unsigned char* bytes, WCHAR* units) {
  for (int i = 0; i < n; ++i) units[i] = static_cast<WCHAR>(Byte2Word_LE(bytes + 2 * i));
}

void CopyWchar2Uchar_LE(int n, const WCHAR* units, unsigned char* bytes) {
  for (int i = 0; i < n; ++i) Word2Byte_LE(bytes + 2 * i, units[i]);
}

int CopyUchar2Wchar(int n, const unsigned char* bytes, WCHAR* units) {
  // A negative n would become a huge size_t, so it copies nothing, though it is still returned.
  if (n > 0) memcpy(units, bytes, 2 * static_cast<size_t>(n));
  return n;
}

void CopyWchar2Uchar(int n, const WCHAR* units, unsigned char* bytes) {
  if (n > 0) memcpy(bytes, units, 2 * static_cast<size_t>(n));
}
