// The small tables of the correction of the confirmed clause: learned
// pairs met in its first try, variant-notation codes, and the kanji
// comparison of two notations.
#include <cstring>

#include "ce/naka/agn_cat.h"

namespace {

bool IsKanji(WCHAR c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

int Kanji(const WCHAR* p, short n) {
  int k = 0;
  for (short i = 0; i < n; ++i) k += IsKanji(p[i]) ? 1 : 0;
  return k;
}

// Codes that stand for no variant group: never stored, never compared.
bool Ignored(WORD code) { return (code >= 0x1000 && code <= 0x1FFF) || (code >= 0xA000 && code <= 0xAFFF); }

}  // namespace

short CDecCorrectUserCat::Push(const WCHAR* first, short len1, const WCHAR* second, short len2) {
  if (sNum >= kPairs || len1 < 0 || len2 < 0 || sUsed + len1 + len2 > kPoolUnits) return 0;
  asTop[sNum] = sUsed;
  asLen1[sNum] = len1;
  asLen2[sNum] = len2;
  if (len1 > 0) std::memcpy(wzPool + sUsed, first, len1 * sizeof(WCHAR));
  if (len2 > 0) std::memcpy(wzPool + sUsed + len1, second, len2 * sizeof(WCHAR));
  alOpen[sNum] = 1;
  sUsed = static_cast<short>(sUsed + len1 + len2);
  ++sNum;
  return 1;
}

short CDecCorrectUserCat::Pick(const WCHAR* first, short len1, const WCHAR* second, short len2) {
  short found = 0;
  for (short i = 0; i < sNum; ++i) {
    if (asLen1[i] != len1 || asLen2[i] != len2) continue;
    const WCHAR* p = wzPool + asTop[i];
    if ((len1 > 0 && std::memcmp(p, first, len1 * sizeof(WCHAR)) != 0) ||
        (len2 > 0 && std::memcmp(p + len1, second, len2 * sizeof(WCHAR)) != 0))
      continue;
    alOpen[i] = 0;
    found = 1;
  }
  return found;
}

short CDecCorrectUserCat::IsExist() const {
  for (short i = 0; i < sNum; ++i) {
    if (alOpen[i] == 1) return 1;
  }
  return 0;
}

short CDecCorrectIhyokiTable::Push(WORD code) {
  if (Ignored(code) || Find(code)) return 1;
  if (sNum >= kCodes) return 0;
  ausCode[sNum++] = code;
  return 1;
}

short CDecCorrectIhyokiTable::Find(WORD code) const {
  for (short i = 0; i < sNum; ++i) {
    if (ausCode[i] == code) return 1;
  }
  return 0;
}

short CDecCorrectIhyokiTable::Check(const CDecCorrectIhyokiTable* other) const {
  if (other == nullptr) return 0;
  for (short i = 0; i < sNum; ++i) {
    if (other->Find(ausCode[i])) return 1;
  }
  return 0;
}

short CAgnCat::AgnKouseiChkSameHyoki(const WCHAR* p, short np, const WCHAR* q, short nq) {
  if (p == nullptr || q == nullptr || np <= 0 || nq <= 0) return 0;
  const int kp = Kanji(p, np), kq = Kanji(q, nq);
  const short code = kp == kq ? 3 : kp < kq ? 2 : 1;
  // The kanji of the string with fewer must all occur, in order, in the
  // other.
  const WCHAR* outer = kp <= kq ? p : q;
  const short no = kp <= kq ? np : nq;
  const WCHAR* inner = kp <= kq ? q : p;
  const short ni = kp <= kq ? nq : np;
  short j = 0;
  for (short i = 0; i < no; ++i) {
    if (!IsKanji(outer[i])) continue;
    while (j < ni && inner[j] != outer[i]) ++j;
    if (j == ni) return 0;
    ++j;
  }
  return code;
}
