// The walkers of a word's co-occurrence data (cat_data.h): they read, and
// vouch for, the byte format of the stored and the user part.
#include "ce/naka/cat_data.h"

namespace catdata {

namespace {

// The blocks of the stored part in the order of the flag bits (byte 1
// before byte 2, high bit first): entry size of a list, 0 for a 2-byte key,
// -1 for the rest of the part.
struct Block {
  WORD CAT_LOC::*field;
  int size;
};
constexpr int kKey = 0;
constexpr int kRest = -1;
const Block kBlocks[16] = {
    {&CAT_LOC::wMeisiKey, kKey},     {&CAT_LOC::wMeisiList, 3},   {&CAT_LOC::wMeisiKey2, kKey},
    {&CAT_LOC::wMeisiList2, 3},      {&CAT_LOC::wStKey, kKey},    {&CAT_LOC::wStList, 8},
    {&CAT_LOC::wSpKey, kKey},        {&CAT_LOC::wSpList, 8},      {&CAT_LOC::wYogenKey, kKey},
    {&CAT_LOC::wYogenList, 5},       {&CAT_LOC::wMeisiZokList, 8}, {&CAT_LOC::wYogenZokList, 5},
    {&CAT_LOC::wSyKey, kKey},        {&CAT_LOC::wSyList, 8},      {&CAT_LOC::wCodeList, 2},
    {&CAT_LOC::wTail, kRest},
};

// A learned notation is big-endian units: an even number of bytes.
bool NotationOk(int n) { return n <= kGakHyokiMax && n % 2 == 0; }

// One entry of a learned list at pos: its end, -1 when damaged. An entry
// is a byte (skipped in the pair list, the class in the class table), the
// reading length L (1 to 32), L codes, the notation's byte count (a
// variable-length count in the pair list, one byte in the class table),
// the notation, the user part-of-speech number and 3 + 3 condition bytes.
int EntryEnd(const BYTE* data, int len, int pos, bool pairList) {
  pos += 1;
  if (pos >= len) return -1;
  const int l = data[pos];
  if (l < 1 || l > kGakYomiMax) return -1;
  pos += 1 + l;
  int n = 0;
  int c = 0;
  if (pairList) {
    c = ReadCount(data + pos, len - pos, &n);
  } else if (pos < len) {
    n = data[pos];
    c = 1;
  }
  if (c == 0 || !NotationOk(n)) return -1;
  pos += c + n + 7;
  return pos <= len ? pos : -1;
}

}  // namespace

int ReadCount(const BYTE* p, int avail, int* value) {
  if (avail < 1) return 0;
  if (!(p[0] & 0x80)) {
    *value = p[0];
    return 1;
  }
  if (avail < 2) return 0;
  *value = p[1] * 128 + (p[0] & 0x7F);
  return 2;
}

bool WalkStored(const BYTE* data, int len, WORD base, CAT_LOC* loc) {
  if (len == 0) return true;
  if (len < 2) return false;
  const unsigned flags = data[0] << 8 | data[1];
  int pos = 2;
  for (int b = 0; b < 16; ++b) {
    if (!(flags & (0x8000u >> b))) continue;
    if (loc != nullptr) loc->*kBlocks[b].field = static_cast<WORD>(base + pos);
    const int size = kBlocks[b].size;
    if (size == kRest) break;
    if (size == kKey) {
      pos += 2;
    } else {
      int n = 0;
      const int c = ReadCount(data + pos, len - pos, &n);
      if (c == 0) return false;
      pos += c + n * size;
    }
    if (pos > len) return false;
  }
  return true;
}

bool WalkUser(const BYTE* data, int len, WORD base, CAT_LOC* loc) {
  if (len == 0) return true;
  const BYTE u = data[0];
  int pos = 1;
  if (u & 0x80) {
    if (loc != nullptr) loc->wGakList = static_cast<WORD>(base + pos);
    if (pos >= len) return false;
    const int count = data[pos++];
    for (int e = 0; e < count; ++e) {
      pos = EntryEnd(data, len, pos, true);
      if (pos < 0) return false;
    }
  }
  if (u & 0x40) {
    if (loc != nullptr) loc->wGakTbl = static_cast<WORD>(base + pos);
    if (pos >= len) return false;
    const int count = data[pos++];
    for (int e = 0; e < count; ++e) {
      pos = EntryEnd(data, len, pos, false);
      if (pos < 0) return false;
    }
  }
  return true;
}

}  // namespace catdata
