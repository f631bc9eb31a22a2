#include "platform/core/custom_data.h"

#include <memory>
#include <new>

namespace {

unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 0;
}

bool AtEnd(const char* cursor) { return cursor == nullptr || *cursor == 0; }

}  // namespace

unsigned GetNextIntFromHexStr(const char** cursor, int digits) {
  if (cursor == nullptr || AtEnd(*cursor)) return 0xFFFF;
  unsigned value = 0;
  const char* p = *cursor;
  for (int i = 0; i < digits && *p != 0; ++i, ++p) value = value << 4 | HexDigit(*p);
  *cursor = p;
  return value;
}

int DecodeFucKeyCustomData(const char* text, FKEYINDEX* index, FKEYASSIGNDATA* data) {
  if (text == nullptr || index == nullptr || data == nullptr) return 0;
  const char* p = text;
  for (int i = 0; i < FKEY_INDEX_COUNT; ++i) {
    if (AtEnd(p)) return 0;
    index[i].wFirst = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
    index[i].wEnd = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
  }
  int rows = 0;
  while (!AtEnd(p) && rows < FKEY_ASSIGN_MAX) {
    FKEYASSIGNDATA& row = data[rows++];
    for (WORD& key : row.wKey) key = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
    row.wFno = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
  }
  return rows;
}

int DecodeRomajiCustomData(const char* text, tag_RomaKanaInfo* table) {
  if (text == nullptr || table == nullptr) return 0;
  std::unique_ptr<tag_RomaKanaInfo> decoded(new (std::nothrow) tag_RomaKanaInfo());
  if (!decoded) return 0;
  const char* p = text;
  decoded->dwNumber = GetNextIntFromHexStr(&p, 8);
  decoded->dwFlags = GetNextIntFromHexStr(&p, 8);
  for (DWORD& bucket : decoded->dwIndex) bucket = GetNextIntFromHexStr(&p, 8);
  const DWORD n = decoded->dwNumber;
  if (n > kRKMaxRules) return 0;
  for (DWORD i = 0; i < n; ++i) {
    tag_RomaKanaRule& rule = decoded->Rule[i];
    rule.wOffset = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
    rule.byRomaLen = static_cast<BYTE>(GetNextIntFromHexStr(&p, 2));
    rule.byKanaLen = static_cast<BYTE>(GetNextIntFromHexStr(&p, 2));
  }
  DWORD pool = 0;
  if (n > 0) {
    const tag_RomaKanaRule& last = decoded->Rule[n - 1];
    pool = DWORD{last.wOffset} + last.byRomaLen + last.byKanaLen;
  }
  if (pool > kRKPoolUnits) return 0;
  for (DWORD i = 0; i < pool; ++i)
    decoded->wcText[i] = static_cast<WCHAR>(GetNextIntFromHexStr(&p, 4));
  *table = *decoded;
  return static_cast<int>(n);
}
