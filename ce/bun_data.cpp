/*
 * Holds a byte string in an owned buffer that grows but does not shrink. Constructors and
 * assignment go through SetData or AllocateBuf, and clear drops the length while keeping the
 * buffer for reuse.
 */
#include "common/bun_data.h"

#include <cstring>
#include <new>

// Rounds up to a multiple of 16: 17 becomes 32, and 0 or less becomes 16. Above kMaxSize the -1
// makes AllocateBuf fail.
int BUN_DATA::RoundSize(int n) {
  if (n <= 0) return 16;
  if (n > kMaxSize) return -1;
  return (n + 15) & ~15;
}

BUN_DATA::BUN_DATA() : BufSize(0), DataLen(0), pData(nullptr) {}

BUN_DATA::BUN_DATA(short n) : BufSize(0), DataLen(0), pData(nullptr) { AllocateBuf(n); }

BUN_DATA::BUN_DATA(short n, const unsigned char* src) : BufSize(0), DataLen(0), pData(nullptr) {
  SetData(n, src);
}

BUN_DATA::BUN_DATA(const BUN_DATA& other) : BufSize(0), DataLen(0), pData(nullptr) {
  SetData(other.DataLen, other.pData);
}

BUN_DATA& BUN_DATA::operator=(const BUN_DATA& other) {
  if (this != &other) SetData(other.DataLen, other.pData);
  return *this;
}

BUN_DATA::~BUN_DATA() { delete[] pData; }

void BUN_DATA::init() {
  BufSize = 0;
  DataLen = 0;
  pData = nullptr;
}

void BUN_DATA::clear() { DataLen = 0; }

int BUN_DATA::AllocateBuf(short n) {
  if (pData != nullptr && BufSize >= n) return 1;
  // The old bytes are not carried over to a new buffer, so growing loses the content.
  delete[] pData;
  pData = nullptr;
  int size = RoundSize(n);
  if (size > 0) pData = new (std::nothrow) unsigned char[size];
  if (pData == nullptr) {
    BufSize = 0;
    DataLen = 0;
    return 0;
  }
  BufSize = static_cast<short>(size);
  return 1;
}

int BUN_DATA::SetData(short n, const unsigned char* src) {
  if (n < 0 || (n > 0 && src == nullptr)) return 0;
  if (BufSize < n) {
    if (!AllocateBuf(n)) return 0;
  }
  if (n > 0) std::memmove(pData, src, static_cast<size_t>(n));
  DataLen = n;
  return 1;
}
