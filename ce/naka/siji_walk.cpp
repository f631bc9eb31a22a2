// The resolver's walk over the ring of decided clauses: sentences, the
// antecedent class of a clause by how it ends, the order in which a
// window's clauses are tried, and the refreshing of stored words from the
// dictionary.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/siji.h"
#include "common/hinsi_view.h"

namespace {

// A word with any one of these bits is shut out, since the mask is tested for a nonzero result and
// not for equality.
constexpr DWORD kNeverAntecedent = 0x2D000000;
constexpr DWORD kFineWord = 0x00400000;
constexpr int kNormalizeStemMax = 59;

// Positions counted from the end may be negative for short strings. The range test turns those
// into a plain mismatch, and callers rely on that.
bool At(const unsigned char* s, int n, int pos, std::initializer_list<unsigned char> bytes) {
  if (pos < 0 || pos + static_cast<int>(bytes.size()) > n) return false;
  int i = pos;
  for (unsigned char b : bytes) {
    if (s[i++] != b) return false;
  }
  return true;
}

}  // namespace

// The sentence still open gives 0. Once AddDEC has advanced the number, the clauses it stored give
// 1.
short CRingBunsetuBuf::GetBunCount(const CRingShort& p) const {
  return CRingShort::Distance(m_aBunsetu[p.m_s].sBunNo, m_sBunNo);
}

// Takes p as the end of a window, not part of it, and returns the first clause of the sentence
// that ends just before it. Getting p itself back means nothing older is stored, which callers use
// to stop.
CRingShort CRingBunsetuBuf::GetBunTou(const CRingShort& p) const {
  const CRingShort q{CRingShort::Prev(p.m_s)};
  if (!CheckCategory(q)) return p;
  const short n = m_aBunsetu[q.m_s].sBunNo;
  CRingShort r = p;
  while (r.m_s != m_sHead && m_aBunsetu[CRingShort::Prev(r.m_s)].sBunNo == n) r.m_s = CRingShort::Prev(r.m_s);
  return r;
}

int CRingBunsetuBuf::IsTaigenDome(const CRingShort& p) const {
  const short next = CRingShort::Next(p.m_s);
  if (next == m_sTail) return 1;
  const CBunsetuData& n = m_aBunsetu[next];
  if (n.sBunNo != m_aBunsetu[p.m_s].sBunNo) return 1;
  if (n.byYomiLen > 0 && n.pucYomi != nullptr) {
    const unsigned char c = n.pucYomi[0];
    if (c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == 0xA2 || c == 0xA3) return 1;
  }
  return 0;
}

// Grades a clause from 3 down to 0 by its ending, or -1 if it can't be an antecedent. The first
// rule that fits decides, so longer endings must be tested before the shorter ones they contain:
// ﾃﾞｽ gives 3, but the later ﾃﾞ test would give 1.
int CRingBunsetuBuf::GetSenkousiPoint(const CRingShort& p) const {
  const CBunsetuData& c = m_aBunsetu[p.m_s];
  if (c.dwWordId & kNeverAntecedent) return -1;
  if (HinsiView(c.aucHinsi).VerbClass() & hinbit::kSahenVerb) return 1;
  if (c.byKakariKind == 7) return 3;
  int n = c.byYomiLen - c.byJiYomiLen;
  const unsigned char* s = c.pucYomi != nullptr ? c.pucYomi + c.byJiYomiLen : nullptr;
  if (n <= 0 || s == nullptr) return IsTaigenDome(p) ? 2 : 0;
  const unsigned char last = s[n - 1];
  // One closing punctuation mark is taken off before the particles are compared. If nothing else
  // follows the stem, the clause counts as class 2.
  if (last == 0xA1 || last == 0xA4 || last == '.' || last == ',') {
    if (--n == 0) return 2;
  }
  if (At(s, n, n - 3, {0xC3, 0xDE, 0xBD})) return 3;        // ﾃﾞｽ
  if (At(s, n, n - 4, {0xC3, 0xDE, 0xB1, 0xD9})) return 3;  // ﾃﾞｱﾙ
  for (int pos : {0, n - 3}) {
    if (At(s, n, pos, {0xC3, 0xDE, 0xCA})) return 1;  // ﾃﾞﾊ
  }
  // The start is tried whole before the end: a particle at the start wins.
  for (int pos : {0, n - 2}) {
    if (At(s, n, pos, {0xB6, 0xD7})) return 1;  // ｶﾗ
    if (At(s, n, pos, {0xC6, 0xCA})) return 3;  // ﾆﾊ
    if (At(s, n, pos, {0xB6, 0xDE})) return 3;  // ｶﾞ
  }
  // At least one byte is left here, so both positions are valid. For ﾄﾊ the ﾄ at the start gives 2
  // before the final ﾊ could give 3.
  for (int pos : {0, n - 1}) {
    switch (s[pos]) {
      case 0xCA:  // ﾊ
      case 0xA6:  // ｦ
        return 3;
      case 0xC4:  // ﾄ
      case 0xB6:  // ｶ
      case 0xD4:  // ﾔ
      case 0xD3:  // ﾓ
        return 2;
      case 0xC6:  // ﾆ
      case 0xCD:  // ﾍ
        return 1;
      default:
        break;
    }
  }
  for (int pos : {0, n - 2}) {
    if (At(s, n, pos, {0xC0, 0xDE}) || At(s, n, pos, {0xC3, 0xDE})) return 1;  // ﾀﾞ, ﾃﾞ
  }
  return 0;
}

// Fills m_asOrder with offsets from the window's start, not slot numbers, and ends it with -1. The
// array belongs to the ring and the next call overwrites it. Classes 3 and 2 run oldest first, 1
// and 0 newest first: classes 1, 3, 0, 1, 3 with a minimum of 1 give 1, 4, 3, 0, -1.
short* CRingBunsetuBuf::SetSenkousiOrder(const CRingShort& from, const CRingShort& to, int minClass) {
  int classes[kSlots];
  const int n = CRingShort::Distance(from.m_s, to.m_s);
  for (int k = 0; k < n; ++k) classes[k] = GetSenkousiPoint(CRingShort{static_cast<short>((from.m_s + k) % kSlots)});
  int out = 0;
  const auto take = [&](int cls, bool oldestFirst) {
    for (int i = 0; i < n; ++i) {
      const int k = oldestFirst ? i : n - 1 - i;
      // The last slot of the array is kept free for the closing -1.
      if (classes[k] == cls && out < kSlots - 1) m_asOrder[out++] = static_cast<short>(k);
    }
  };
  take(3, true);
  if (minClass <= 2) take(2, true);
  if (minClass <= 1) take(1, false);
  if (minClass <= 0) take(0, false);
  m_asOrder[out] = -1;
  return m_asOrder;
}

void CRingBunsetuBuf::Normalize() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr) return;
  for (short p = m_sHead; p != m_sTail; p = CRingShort::Next(p)) {
    CBunsetuData& c = m_aBunsetu[p];
    if ((c.dwWordId & kNeverAntecedent) || !(c.dwWordId & kFineWord)) continue;
    const short next = CRingShort::Next(p);
    // In a run of such words only the last one is looked up.
    if (next != m_sTail && (m_aBunsetu[next].dwWordId & kFineWord)) continue;
    if (c.byJiYomiLen > kNormalizeStemMax || c.pucYomi == nullptr || c.pucHyoki == nullptr) continue;
    // The lookup state is the analyser's: what a pass left there stays.
    unsigned char look[kLookYomiRoom];
    std::memcpy(look, a->m_szLookYomi, sizeof look);
    const SHORT mode = a->m_nLookMode;
    BYTE filter[kKkrHinLen];
    std::memcpy(filter, a->m_byKkrHin, sizeof filter);
    std::memcpy(a->m_szLookYomi, c.pucYomi, c.byJiYomiLen);
    a->m_szLookYomi[c.byJiYomiLen] = 0;
    std::memset(a->m_byKkrHin, 0, sizeof a->m_byKkrHin);
    // Only bytes 12 to 16 of the filter are opened for this lookup.
    std::memset(a->m_byKkrHin + 12, 0xFF, 5);
    // Mode 7 starts the lookup and mode 8 asks for further entries. A continue in the body still
    // passes through the step that sets 8. If no entry matches, the stored clause stays as it was.
    for (a->m_nLookMode = 7; a->DicGet() == 1; a->m_nLookMode = 8) {
      // The dictionary counts characters and the clause counts bytes, so a notation of 2 matches a
      // stored length of 4. The lengths are checked first to keep the comparison within both
      // strings.
      if (a->m_nHyokiLen < 1 || a->m_nHyokiLen > kHyokiMax || 2 * a->m_nHyokiLen != c.byJiHyokiLen ||
          std::memcmp(a->m_wzHyoki, c.pucHyoki, c.byJiHyokiLen) != 0)
        continue;
      c.dwWordId = a->m_dwWordInfo;
      c.Imi = IMI_INF{};
      const int codes = a->m_nImiCount < 0 ? 0 : a->m_nImiCount;
      c.Imi.dwLen = static_cast<DWORD>(codes < static_cast<int>(sizeof c.Imi.abyImi) ? codes : sizeof c.Imi.abyImi);
      std::memcpy(c.Imi.abyImi, a->m_abyImi, c.Imi.dwLen);
      c.data = a->m_WordData;
      a->WordInfo20(c.aucHinsi);
      c.byKakariKind = 0;
      break;
    }
    std::memcpy(a->m_szLookYomi, look, sizeof look);
    a->m_nLookMode = mode;
    std::memcpy(a->m_byKkrHin, filter, sizeof filter);
  }
}
