// CAnalysis: the lookups of the selection reading tables and the class
// comparison of two part-of-speech vectors.
//
// A table is a run of entries that ends with the byte 0x63 where the next
// entry's first byte would stand. A word entry is a code byte (left out in
// the length-only tables read in mode 2), a length n and n reading bytes.
// A boundary entry is a code byte, a length n, an extra byte m when the
// code has bit 0x08, the split b and n reading bytes: the first b end the
// clause before the boundary, the rest start the clause after it. The
// tables are the system's own constants and are trusted to be well formed;
// the readings they are compared with are bounded by their lengths.
#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

// A word entry's byte against the reading's byte k of n. A reading code
// (0x80 or above) must be there; a byte below 0x80 stands for any byte but
// its complement, and also matches where the reading has ended.
bool EntryByteFits(unsigned char e, const unsigned char* y, int n, int k) {
  if (e >= 0x80) return k < n && y[k] == e;
  return k >= n || y[k] != static_cast<unsigned char>(~e);
}

}  // namespace

short CAnalysis::SepSelChkTable(const unsigned char* table, const unsigned char* yomi, short len,
                                short mode) {
  if (table == nullptr) return 0;
  const int n = yomi != nullptr && len > 0 ? len : 0;
  for (const unsigned char* e = table; *e != kSepTableEnd;) {
    const unsigned char code = mode == 2 ? 0 : *e++;
    const int m = *e++;
    const unsigned char* pattern = e;
    e += m;
    // Mode 0 matches the reading whole.
    if (mode == 0 && m < n) continue;
    bool fits = true;
    for (int k = 0; k < m && fits; ++k) fits = EntryByteFits(pattern[k], yomi, n, k);
    // A word never matches the front of a voiced kana.
    if (fits && m < n && (yomi[m] == yomi::kDakuten || yomi[m] == yomi::kHandakuten)) fits = false;
    if (fits) return mode == 2 ? static_cast<short>(m) : code;
  }
  return 0;
}

short CAnalysis::SepSelChkTable(const unsigned char* table, short set, short i) {
  const CKohoCommon* ans = GetAns(set, i);
  const unsigned char* y = GetYomiFrom(set, i);
  if (ans == nullptr || y == nullptr || ans->realln == 0) return 0;
  const int start = ans->bySuusiLen + ans->bySettouLen;
  const int n = ans->byStemEnd - start;
  return SepSelChkTable(table, y + start, static_cast<short>(n > 0 ? n : 0), 0);
}

short CAnalysis::SepSelRefTable(const unsigned char* table, short set, short i, short ref,
                                int exactLeft) {
  const CKohoCommon* before = GetAns(static_cast<short>(set - 1), i);
  const CKohoCommon* after = GetAns(set, i);
  if (table == nullptr || m_pYomi == nullptr || after == nullptr || after->realln == 0) return 0;
  const int leftLen = before != nullptr ? before->realln : 0;
  const int rightLen = after->realln;
  const int boundary = GetYomiPos(set, i);
  for (const unsigned char* e = table; *e != kSepTableEnd;) {
    const unsigned char code = *e++;
    const int n = *e++;
    const int m = (code & 0x08) ? *e++ : 0;
    const int b = *e++;
    const unsigned char* reading = e;
    e += n;
    if (code & 0x80) continue;
    if (exactLeft ? leftLen != b : leftLen < b) continue;
    if (rightLen < n - b || boundary < b) continue;
    if (MemCmp(reading, m_pYomi + boundary - b, static_cast<short>(n)) != 0) continue;
    if (code == 0) return 0;
    if (code == 1) return 1;
    bool holds = true;
    if (code & 0x02) holds = before != nullptr && before->realln - before->byStemEnd >= b;
    if (holds && (code & 0x04)) holds = after->byStemEnd == n - b;
    if (holds && (code & 0x08)) holds = boundary == GetYomiPos(set, ref) + b - m;
    if (holds) return 1;
  }
  return 0;
}

int CAnalysis::IsExistSameHinsi(const unsigned char* vec1, const unsigned char* vec2,
                                unsigned char flags) {
  if (vec1 == nullptr || vec2 == nullptr) return 0;
  if ((flags & 0x01) && HinsiView(vec1).NounClass() >= 64 && HinsiView(vec2).NounClass() >= 64) return 1;
  for (int b = 13; b <= 16; ++b) {
    if (vec1[b] & vec2[b]) return 1;
  }
  return 0;
}
