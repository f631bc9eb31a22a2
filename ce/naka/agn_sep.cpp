// CAgnCat: the re-analysis of a converted sentence. The row of clauses is
// cut into scopes at sentence boundaries and each scope into comma
// segments; pairs of a dependent and a governing clause inside a segment,
// and the last comma's dependent with the scope's predicate, go to the
// dependency matcher; then the case pass looks at the scope's predicate.
// Also the pair checks that the demonstrative resolver asks.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

constexpr BYTE kScopeBoundary = 0xCF;  // every boundary bit but the two commas
constexpr DWORD kJosiCaseMo = 0xFF600000;  // the case particles, は and も
constexpr DWORD kJosiWo = 0x40000000;
constexpr DWORD kJosiTo = 0x08000000;
constexpr DWORD kJosiHa = 0x00400000;
constexpr short kTotenEntries = 10;  // entries before the closing -1
constexpr BYTE kModifiesNext = 8;  // dependency kind of a word that modifies the next word

// The space counts as a symbol; digits and letters do not.
bool AsciiSymbol(unsigned char c) {
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

}  // namespace

// An index outside the table is no boundary, so scans may test a neighbour without checking the
// range first.
bool CAgnCat::IsBoundary(short index) const {
  return index >= 0 && index < kBunInfo && (m_aBunInfo[index].byKugiri & kScopeBoundary) != 0;
}

bool CAgnCat::IsVerb(short index) {
  const HTBL2* w = AgnGetWordInfo(index);
  return w != nullptr &&
         (HinsiView(w->HinsiInfo).VerbClass() >= 4 || HinsiView(w->HinsiInfo).VerbClass2() >= 8);
}

// The value 0xFF counts as no ancillary words. The cap at the reading's length lets callers step
// back from the end by this many bytes without leaving the reading.
int CAgnCat::AncillaryLen(short index) {
  const HTBL2* w = AgnGetWordInfo(index);
  unsigned char* r = nullptr;
  const short n = AgnGetKanaString(index, &r);
  if (w == nullptr || w->FuzoYomiLen == 0xFF) return 0;
  return w->FuzoYomiLen > n ? n : w->FuzoYomiLen;
}

short CAgnCat::SepAgain() {
  CAnalysis* a = m_pAnalysis;
  // Without the analyser's co-occurrence work memory nothing is read again.
  if (a == nullptr || m_pEngine == nullptr || a->m_pCatWork == nullptr) return 0;
  a->CatBufInit();
  AgnSetBunsetuPos();
  AgnSetBunsetuInfo();
  if (m_sBunNum < 2) return 0;
  // An end of 0 also tells AgnScopeMain and AgnScopeActive that no scope was taken yet.
  m_sScopeTop = m_sScopeEnd = 0;
  bool changed = false;
  short last = -1;
  while (AgnScopeMain()) {
    // Each scope ends further on; a scope that does not is not taken twice.
    if (m_sScopeEnd <= last) break;
    last = m_sScopeEnd;
    // A scope with too many commas is skipped whole; the loop goes on with the next one.
    if (!AgnSetTotenPos(m_sScopeTop, m_sScopeEnd)) continue;
    if (AgnKkrMain() == 1) changed = true;
    if (AgnKakuMain() == 1) changed = true;
  }
  return changed ? 1 : 0;
}

// ---- Scopes and comma segments --------------------------------------------------------

short CAgnCat::AgnScopeMain() {
  // The scope that reaches back into the committed clauses is tried once, at the start. If it is
  // too short it has still moved m_sScopeEnd, so the search below continues after it.
  if (m_sScopeEnd == 0 && m_sCnvTop > 0 && AgnScopeNonActive()) return 1;
  const short rowEnd = m_sBunNum < kBunInfo ? m_sBunNum : static_cast<short>(kBunInfo);
  // AgnScopeActive moves m_sScopeEnd forward even when it returns 0, which is what ends this loop.
  while (m_sScopeEnd < rowEnd - 1) {
    if (AgnScopeActive()) return 1;
  }
  return 0;
}

short CAgnCat::AgnScopeNonActive() {
  const short rowEnd = m_sBunNum < kBunInfo ? m_sBunNum : static_cast<short>(kBunInfo);
  // Example: with m_sCnvTop 3 and boundaries at clauses 0 and 5, the scan back stops at 0 and the
  // scan forward at 5, so the scope runs from 1 to 5.
  short i = static_cast<short>(m_sCnvTop - 1);
  while (i >= 0 && !IsBoundary(i)) --i;
  m_sScopeTop = static_cast<short>(i + 1);
  short e = m_sCnvTop;
  if (m_sCnvTop >= rowEnd) {
    e = static_cast<short>(rowEnd - 1);
  } else {
    while (e < rowEnd - 1 && !IsBoundary(e)) ++e;
  }
  m_sScopeEnd = e;
  return m_sScopeEnd >= m_sCnvTop && m_sScopeEnd - m_sScopeTop >= 2 ? 1 : 0;
}

short CAgnCat::AgnScopeActive() {
  const short rowEnd = m_sBunNum < kBunInfo ? m_sBunNum : static_cast<short>(kBunInfo);
  short s = m_sScopeEnd == 0 ? 0 : static_cast<short>(m_sScopeEnd + 1);
  while (s < rowEnd && IsBoundary(s)) ++s;
  // Fewer than two clauses are left, so the end is put on the last one and the caller's loop
  // stops.
  if (rowEnd - s < 2) {
    m_sScopeEnd = static_cast<short>(rowEnd - 1);
    return 0;
  }
  m_sScopeTop = s;
  short e = static_cast<short>(s + 1);
  while (e < rowEnd - 1 && !IsBoundary(e)) ++e;
  m_sScopeEnd = e;
  // A scope needs three clauses, because a dependent is paired with a clause at least two further
  // on.
  return m_sScopeEnd - m_sScopeTop >= 2 ? 1 : 0;
}

short CAgnCat::AgnSetTotenPos(short top, short end) {
  const auto nounish = [&](short i) {
    const HTBL2* w = AgnGetWordInfo(i);
    return w != nullptr && (HinsiView(w->HinsiInfo).NounClass() &
                                 (hinbit::kNoun | hinbit::kSahenNoun | hinbit::kSuffix)) != 0;
  };
  short n = 0;
  for (short i = top; i <= end; ++i) {
    const BYTE k = m_aBunInfo[i].byKugiri;
    bool add = false;
    if (k & kKugiriComma) {
      // Nouns listed with commas stay one segment.
      add = !(nounish(i) && AncillaryLen(i) == 1 && i != end && nounish(static_cast<short>(i + 1)));
    } else if (k & kKugiriLoneComma) {
      // The lone comma is a clause of its own, so the nouns of a list are looked for on both sides
      // of it and not in the clause itself.
      add = !(i > 0 && nounish(static_cast<short>(i - 1)) && AncillaryLen(static_cast<short>(i - 1)) == 0 &&
              i != end && nounish(static_cast<short>(i + 1)));
    }
    if (!add) continue;
    if (n >= kTotenEntries - 1) return 0;
    m_asToten[n++] = i;
  }
  // At most nine positions are kept, the scope's end included, so the closing -1 lands at index 9
  // at the latest. Nine commas before the end leave no room for it, and the scope is given up.
  if (n == kTotenEntries - 1 && m_asToten[n - 1] != end) return 0;
  if (n == 0 || m_asToten[n - 1] != end) m_asToten[n++] = end;
  m_asToten[n] = -1;
  return 1;
}

short CAgnCat::AgnSetYogenPos(short* first, short* second, short top, short end) {
  *first = *second = -1;
  if (end <= top) return 0;
  for (short i = end; i >= top + 1; --i) {
    // The walk back from the end stops at a committed clause or at a mark of any kind before
    // clause i, so the predicate found belongs to the current input and to the last stretch
    // without marks.
    if (i < m_sCnvTop || m_aBunInfo[i - 1].byKugiri != 0) return 0;
    const BYTE u = m_aBunInfo[i].byUke;
    if (i >= top + 2 && (u & 0x80) && (m_aBunInfo[i - 1].byUke & 0x80)) {
      if (m_aBunInfo[i - 2].byKugiri != 0) return 0;
      // A compound predicate: a te-form or to-form before the verb, or a
      // stem that joins the verb after it.
      unsigned char* r = nullptr;
      const short n = AgnGetKanaString(static_cast<short>(i - 1), &r);
      const int anc = AncillaryLen(static_cast<short>(i - 1));
      // In this form both clauses are reported, and AgnKkrLocal takes the second as the last
      // governing clause. In the stem form below, second stays -1.
      if (r != nullptr && n > 0 && (r[n - 1] == yomi::kTe || r[n - 1] == yomi::kTo) && anc > 0) {
        *first = static_cast<short>(i - 1);
        *second = i;
        return 1;
      }
      const HTBL2* w = AgnGetWordInfo(static_cast<short>(i - 1));
      const BYTE p15 = w != nullptr ? HinsiView(w->HinsiInfo).VerbClass() : 0;
      if (((p15 & 0x40) && anc == 0) ||
          ((p15 & 0x80) && (anc == 1 || (anc == 2 && r != nullptr && r[n - 1] == yomi::kDakuten)))) {
        *first = static_cast<short>(i - 1);
        return 1;
      }
    }
    // The bits 0x0C are accepted for the last clause alone; further left one of the bits 0xC0 is
    // needed.
    if ((u & 0xC0) || (i == end && (u & 0x0C))) {
      *first = i;
      return 1;
    }
  }
  return 0;
}

// ---- Dependency pairs ----------------------------------------------------------------

short CAgnCat::AgnKkrMain() {
  short result = 0;
  for (short t = 0; t < kTotenEntries && m_asToten[t] != -1; ++t) {
    // With a scope from 0 to 7 and the positions 3 and 7, the segments are 0 to 3 and 4 to 7.
    m_sLocalTop = t == 0 ? m_sScopeTop : static_cast<short>(m_asToten[t - 1] + 1);
    m_sLocalEnd = m_asToten[t];
    if (m_sLocalEnd < m_sCnvTop || m_sLocalEnd - m_sLocalTop + 1 < 3) continue;
    if (AgnKkrLocal() == 1) result = 1;
  }
  // A second position means that a comma stands before the scope's end; without one the local pass
  // has covered the scope.
  if (m_sScopeEnd - m_sScopeTop + 1 >= 3 && m_asToten[0] != -1 && m_asToten[1] != -1 && AgnKkrGlobal() == 1)
    result = 1;
  return result;
}

short CAgnCat::AgnKkrLocal() {
  if (!AgnSetYogenPos(&m_sYogen1, &m_sYogen2, m_sLocalTop, m_sLocalEnd)) return 0;
  const short e = m_sYogen2 != -1 ? m_sYogen2 : m_sYogen1;
  short c = m_sLocalTop;
  short result = 0;
  // Governing clauses are taken from the current input only, while a dependent may lie among the
  // committed ones.
  for (short u = m_sCnvTop; u <= e; ++u) {
    if (!(m_aBunInfo[u].byUke & 0xCC) || u - m_sLocalTop < 2) continue;
    // The nearest dependent is tried first. The clause directly before u is left out, so k starts
    // at u - 2.
    for (short k = static_cast<short>(u - 2); k >= c; --k) {
      if ((m_aBunInfo[k].byKugiri & kKugiriComma) || (m_aBunInfo[k + 1].byKugiri & kKugiriLoneComma) ||
          !(m_aBunInfo[k].byKakari & 0x44))
        continue;
      if (AgnKkrChkLocal(k, u) == 1 && AgnKkrMatMain(k, u) == 1) {
        result = 1;
        // No later pair of the segment takes a dependent at or before u.
        c = static_cast<short>(u + 1);
        break;
      }
    }
  }
  return result;
}

short CAgnCat::AgnKkrGlobal() {
  if (!AgnSetYogenPos(&m_sYogen1, &m_sYogen2, m_sScopeTop, m_sScopeEnd)) return 0;
  short k = -1;
  for (short t = 0; t < kTotenEntries && m_asToten[t] != -1; ++t) {
    if (m_asToten[t] < m_sScopeEnd) k = m_asToten[t];
  }
  if (k < 0) return 0;
  // A lone comma carries no word, so the dependent is the clause before it.
  if (k > 0 && (m_aBunInfo[k].byKugiri & kKugiriLoneComma) && m_aBunInfo[k - 1].byKugiri == 0) --k;
  if (m_sYogen1 - k < 2 ||
      !AgnChkKkrJosi(static_cast<short>(k + 1), static_cast<short>(m_sYogen1 - 1),
                     m_aBunInfo[k].ulJosi & kJosiCaseMo) ||
      !(m_aBunInfo[k].byKakari & 0x44))
    return 0;
  const AGN_BUN_INFO& p = m_aBunInfo[m_sYogen1];
  // The pair goes to the matcher only while byCatPos of the predicate is still 0.
  return (p.byUke & 0xCC) && p.byCatPos == 0 && AgnKkrMatMain(k, m_sYogen1) == 1 ? 1 : 0;
}

short CAgnCat::AgnKkrChkLocal(short k, short u) {
  if (u - k < 2) return 0;
  const DWORD josi = m_aBunInfo[k].ulJosi;
  if (!AgnChkKkrJosi(static_cast<short>(k + 1), static_cast<short>(u - 1), josi & kJosiCaseMo) ||
      !AgnChkDosiNotRentai(k, u) || !AgnChkNextWord(k, u))
    return 0;
  // No は after the first verb between them.
  short verb = -1;
  for (short i = static_cast<short>(k + 1); i < u && verb < 0; ++i) {
    if (IsVerb(i)) verb = i;
  }
  if (verb >= 0) {
    for (short i = static_cast<short>(verb + 1); i < u; ++i) {
      if (m_aBunInfo[i].ulJosi & kJosiHa) return 0;
    }
  }
  // と is not taken across a verb.
  if (josi & kJosiTo) {
    for (short i = static_cast<short>(k + 1); i < u; ++i) {
      if (IsVerb(i)) return 0;
    }
  }
  // は goes to the segment's predicate.
  if ((josi & kJosiHa) && u != m_sYogen1 && u != m_sYogen2) return 0;
  // At a distance of exactly 2 within the current input the test is stricter: the clause between
  // must not be a verb and u needs the bit 0x20.
  if (u - k > 2 || u == m_sCnvTop) return 1;
  return (m_aBunInfo[u].byUke & 0x20) && !IsVerb(static_cast<short>(k + 1)) ? 1 : 0;
}

// ---- Pair checks ------------------------------------------------------------------

short CAgnCat::AgnChkKkrJosi(short first, short last, DWORD bits) {
  // Here bits holds the dependent's own case particles. A clause between that has one of them
  // would compete for the same verb, so it refuses the pair. With no bits, or an empty range, the
  // result is 1.
  for (short i = first; i <= last; ++i) {
    const DWORD j = m_aBunInfo[i].ulJosi;
    if (!(j & kJosiCaseMo & bits)) continue;
    // A を phrase with its own verb right after it is no conflict.
    if (!((j & kJosiWo) && i < last && IsVerb(static_cast<short>(i + 1)))) return 0;
  }
  return 1;
}

short CAgnCat::AgnChkDosiNotRentai(short k, short u) {
  // Pairs up to 4 apart pass untested. For k 0 and u 6 clauses 4 and 3 are tested, and a verb
  // there must modify the word after it.
  if (u - k <= 4) return 1;
  for (short i = static_cast<short>(u - 2); i >= k + 3; --i) {
    const HTBL2* w = AgnGetWordInfo(i);
    if (IsVerb(i) && w != nullptr && w->Kakari != kModifiesNext) return 0;
  }
  return 1;
}

short CAgnCat::AgnChkNextWord(short k, short u) {
  short i = static_cast<short>(k + 1);
  while (i < u) {
    const HTBL2* w = AgnGetWordInfo(i);
    if (w == nullptr || !(HinsiView(w->HinsiInfo).OtherClass() & hinbit::kAdverb)) break;
    ++i;
  }
  // If only adverbs stand between, the last of them is taken; it is next to u, so the pair passes
  // at the following test.
  if (i >= u) i = static_cast<short>(u - 1);
  if (i + 2 > u) return 1;
  if (IsVerb(i)) return 0;
  const HTBL2* w = AgnGetWordInfo(i);
  unsigned char* r = nullptr;
  const short n = AgnGetKanaString(i, &r);
  if (w == nullptr || r == nullptr || n <= 0) return 1;
  const int anc = AncillaryLen(i);
  // Points to the first ancillary byte: with n 6 and anc 2 it is offset 4. The second byte is read
  // only when anc is above 1.
  const unsigned char* tail = r + n - anc;
  if (anc > 1 && tail[0] == yomi::kWo && tail[1] >= 0xBC && tail[1] <= 0xBE) return 0;
  if (AsciiSymbol(r[0]) || (r[0] >= 0xA1 && r[0] <= 0xA4)) return 0;
  const BYTE* p = w->HinsiInfo;
  const HTBL2* next = AgnGetWordInfo(static_cast<short>(i + 1));
  const bool modifiesNoun = w->Kakari == kModifiesNext && next != nullptr &&
      (HinsiView(next->HinsiInfo).NounClass() & (hinbit::kNoun | hinbit::kSahenNoun));
  if ((p[15] & 3) || (p[16] & 3)) {
    if (!modifiesNoun) return 0;
    return AgnChkNonExistDosi(static_cast<short>(i + 1), static_cast<short>(u - 1));
  }
  if (!(p[14] & 2)) return 1;
  // The word between may stay if it belongs to a noun after it or ends in に, provided that no verb
  // follows before u that could take the dependent first.
  if (modifiesNoun || (anc == 1 && r[n - 1] == yomi::kNi))
    return AgnChkNonExistDosi(static_cast<short>(i + 1), static_cast<short>(u - 1));
  return 0;
}

short CAgnCat::AgnChkNonExistDosi(short first, short last) {
  // An empty range gives 1, as when the tested word is directly before u.
  for (short i = first; i <= last; ++i) {
    if (IsVerb(i)) return 0;
  }
  return 1;
}

short CAgnCat::AgnChkImiHumanAll(short index) {
  const HTBL2* w = AgnGetWordInfo(index);
  if (w == nullptr) return 0;
  // A proper-noun kind of 32 or more decides at once; the semantic classes are asked only for the
  // other words.
  if (HinsiView(w->HinsiInfo).ProperKind() >= 32) return 1;
  return w->HasSemanticClass(HTBL2::kHumanClass) ? 1 : 0;
}
