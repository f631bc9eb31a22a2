// The replacement-rule objects: their validity and how each condition
// decides on the clause under test and its neighbours.
#include "ce/naka/rep_objects.h"

#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/yomi_kana.h"
#include "platform/mstring.h"

namespace {

constexpr BYTE kTouten = 0xA4; // half-width comma
// Limits CopyUcharStr2HyokiArr; CopyWcharStr2HyokiArr does not apply it.
constexpr int kHyokiUnitsMax = 100;

bool IsKuten(BYTE c) { return c == yomi::kMaru || c == '.'; }
bool IsTouten(BYTE c) { return c == kTouten || c == ','; }

// Elements of a terminated value, without its terminator.
template <typename V>
int Len(const V& v) {
  // An empty vector and a lone terminator both count as 0. The test for empty keeps the
  // subtraction from giving -1.
  return v.empty() ? 0 : static_cast<int>(v.size()) - 1;
}

// The length test comes first so that memcmp stays inside the text. An empty value matches every
// text and leaves t unread.
bool Begins(const BYTE* t, int n, const RepYomi& r) {
  const int m = Len(r);
  return n >= m && (m == 0 || std::memcmp(t, r.data(), m) == 0);
}
// Compares the last m bytes: with n = 5 and m = 2 it starts at index 3.
bool Ends(const BYTE* t, int n, const RepYomi& r) {
  const int m = Len(r);
  return n >= m && (m == 0 || std::memcmp(t + n - m, r.data(), m) == 0);
}
// n and m count units while memcmp counts bytes, hence the multiplication.
bool BeginsW(const WCHAR* t, int n, const RepHyoki& r) {
  const int m = Len(r);
  return n >= m && (m == 0 || std::memcmp(t, r.data(), m * sizeof(WCHAR)) == 0);
}
bool EndsW(const WCHAR* t, int n, const RepHyoki& r) {
  const int m = Len(r);
  return n >= m && (m == 0 || std::memcmp(t + n - m, r.data(), m * sizeof(WCHAR)) == 0);
}

// Orders two terminated values by their elements. An empty vector is not equal even to another
// empty one: the first test then returns 1. Walking a alone is enough because its terminator takes
// part: B1 00 against B1 B2 00 differs at the second element and gives -1.
template <typename V>
int CompareTerminated(const V& a, const V& b) {
  if (a.empty()) return 1;
  if (b.empty()) return -1;
  for (size_t i = 0; i < a.size(); ++i) {
    // Past b's end counts as 0, b's terminator.
    const unsigned x = a[i];
    const unsigned y = i < b.size() ? b[i] : 0u;
    if (x > y) return 1;
    if (x < y) return -1;
  }
  return 0;
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------

int GetRepIDKind(DWORD id) {
  // Bits 12 to 14 hold the kind: 0x3000 gives digit 3 and so kind 4. Digits 0 and 7 give 0, which
  // both SetRepID methods refuse.
  switch ((id >> 12) & 0x7) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 16;
    case 5: return 32;
    case 6: return 64;
    default: return 0;
  }
}

// Each copy takes its room, terminator included, at once: the rule reader
// makes some fifteen hundred of them at a session's first conversion, and
// a copy grown by its terminator or unit by unit took two to five
// allocations.
int CopyUcharStr2YomiArr(const BYTE* bytes, int length, RepYomi& out) {
  out.clear();
  // Null or non-positive input still yields a lone terminator, so the result is not an empty
  // vector and can be compared.
  const bool some = length > 0 && bytes != nullptr;
  out.reserve(some ? static_cast<size_t>(length) + 1 : 1);
  if (some) out.assign(bytes, bytes + length);
  out.push_back(0);
  return 1;
}

int CopyWcharStr2HyokiArr(const WCHAR* units, int length, RepHyoki& out) {
  out.clear();
  const bool some = length > 0 && units != nullptr;
  out.reserve(some ? static_cast<size_t>(length) + 1 : 1);
  if (some) out.assign(units, units + length);
  out.push_back(0);
  return 1;
}

int CopyUcharStr2HyokiArr(const BYTE* bytes, int length, RepHyoki& out, int /*mode*/) {
  const int units = length / 2;
  // The refusal comes before the clear, so out keeps its old value. A length of 201 bytes makes
  // 100 units, the odd byte being dropped, and is accepted; 202 makes 101 and is refused.
  if (units > kHyokiUnitsMax) return 0;
  out.clear();
  out.reserve(units > 0 && bytes != nullptr ? static_cast<size_t>(units) + 1 : 1);
  for (int i = 0; i < units && bytes != nullptr; ++i)
    out.push_back(static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  out.push_back(0);
  return 1;
}

int CompareVector(const RepYomi& a, const RepYomi& b) { return CompareTerminated(a, b); }
int CompareVector(const RepHyoki& a, const RepHyoki& b) { return CompareTerminated(a, b); }

// Searches for the item with a tab on each side, so that part of an entry does not match: a list
// of tab, AB, tab contains AB but not A. The list's first and last entries need their outer tabs
// too.
int CompareVectorIncluded(const RepHyoki& list, const RepHyoki& item) {
  if (list.empty() || item.empty()) return 0;
  RepHyoki pattern{u'\t'};
  // end() - 1 leaves out the item's terminator, which would otherwise stand before the closing tab
  // and prevent a match.
  pattern.insert(pattern.end(), item.begin(), item.end() - 1);
  pattern.push_back(u'\t');
  const size_t n = list.size();
  for (size_t at = 0; at + pattern.size() <= n; ++at) {
    if (std::memcmp(list.data() + at, pattern.data(), pattern.size() * sizeof(WCHAR)) == 0)
      return 1;
  }
  return 0;
}

// ---- Premise and substitute --------------------------------------------------------------

CRepPremise::CRepPremise(const BYTE* reading, int length, int target, int matchType, int permit)
    : m_eMatchTarget(static_cast<RepMatchTarget>(target)),
      m_eMatchType(static_cast<RepMatchType>(matchType)),
      m_ePermitKutoten(static_cast<RepPermitKutoten>(permit)) {
  CopyUcharStr2YomiArr(reading, length, m_vecYomi);
  // Just the combinations that RepPremCompYomi can decide are accepted. A stem premise takes no
  // punctuation permit, because that comparison does not look past the stem.
  const bool whole = target == kRepTargetWhole &&
                     (matchType == kRepMatchExact || matchType == kRepMatchPrefix);
  const bool stem = target == kRepTargetStem && matchType == kRepMatchExact && permit == 0;
  m_bAvail = Len(m_vecYomi) > 0 && (whole || stem) ? 1 : 0;
}

// Answers 1 for a match. 3 means that the premise compares greater than the start of the clause's
// reading; 2 covers the remaining failures, including an unusable premise or a clause without a
// reading.
int CRepPremise::RepPremCompYomi(const BUN_PAR_INFO* par) const {
  if (m_bAvail != 1 || par == nullptr || par->pucParYomi == nullptr) return 2;
  const int r = Len(m_vecYomi);
  const int c = mstrncmp(m_vecYomi.data(), par->pucParYomi, r);
  if (c < 0) return 2;
  if (c > 0) return 3;
  const int n = par->nParYomiLen;
  if (m_eMatchTarget == kRepTargetWhole && m_eMatchType == kRepMatchExact) {
    if (n == r) return 1;
    // One extra byte is forgiven when it is a mark the premise permits. A two-byte premise matches
    // a three-byte clause ending in a full stop if kRepPermitKuten is set.
    if (n == r + 1) {
      const BYTE last = par->pucParYomi[r];
      if ((m_ePermitKutoten & kRepPermitKuten) && IsKuten(last)) return 1;
      if ((m_ePermitKutoten & kRepPermitTouten) && IsTouten(last)) return 1;
    }
    return 2;
  }
  if (m_eMatchTarget == kRepTargetWhole && m_eMatchType == kRepMatchPrefix) return r <= n ? 1 : 2;
  // The bytes are already known to agree from the start of the clause, so the length of the stem
  // settles it. The ancillary part may be anything.
  if (m_eMatchTarget == kRepTargetStem && m_eMatchType == kRepMatchExact)
    return par->nStemYomiLen == r ? 1 : 2;
  return 2;
}

CRepSubstitute::CRepSubstitute(const BYTE* reading, int length, const WCHAR* notation, int units,
                               BYTE hinsi, DWORD index)
    : m_byHinsi(hinsi), m_dwIndex(index) {
  CopyUcharStr2YomiArr(reading, length, m_vecYomi);
  CopyWcharStr2HyokiArr(notation, units, m_vecHyoki);
  // The part of speech must be 0 to 70 or 242 to 245; a value between, such as 100, makes the
  // substitute unusable.
  const bool pos = hinsi <= 70 || (hinsi >= 242 && hinsi <= 245);
  m_bAvail = Len(m_vecYomi) > 0 && Len(m_vecHyoki) > 0 && pos ? 1 : 0;
}

// A refused id leaves m_dwRepID as it was and clears m_bAvail. No setter puts m_bAvail back to 1,
// so a good id after an earlier failure still returns 0.
int CRepSubstitute::SetRepID(DWORD id) {
  if (id == 0 || GetRepIDKind(id) == 0)
    m_bAvail = 0;
  else
    m_dwRepID = id;
  return m_bAvail;
}

// ---- Conditions ----------------------------------------------------------------------------

CRepCondition::CRepCondition(int mode, int target)
    : m_nTarget(static_cast<short>(target)), m_bPositive(mode == 1 ? 1 : 0) {
  // Mode 1 asks for the test to hold and mode 2 for the opposite; another mode is refused. The
  // target range is the one SetTargetParInfo can map.
  m_bAvail = (mode == 1 || mode == 2) && target >= 1 && target <= 7 ? 1 : 0;
}

// The plain condition has no children, so it accepts the call and ignores the argument;
// CRepConditionOr overrides it to collect them.
int CRepCondition::SetCondition(CRepCondition*) { return 1; }

// Null clears m_bAvail and keeps the previous premise. The result is the overall state of the
// condition and not just of this call, which is how callers notice an earlier failure.
int CRepCondition::SetPremise(CRepPremise* premise) {
  if (premise == nullptr)
    m_bAvail = 0;
  else
    m_pPremise = premise;
  return m_bAvail;
}

int CRepCondition::SetSubstitute(CRepSubstitute* substitute) {
  if (substitute == nullptr)
    m_bAvail = 0;
  else
    m_pSubstitute = substitute;
  return m_bAvail;
}

int CRepCondition::SetTargetParInfo(CBunmyaku* b) {
  // Indexed by target number: 1 to 6 give records 0 to 5, and 7 gives record 0 again. Entry 0 is a
  // filler that the range check keeps out of use.
  static constexpr int kRecord[8] = {-1, 0, 1, 2, 3, 4, 5, 0};
  // Cleared first, so a failure does not leave the clause of an earlier evaluation behind.
  m_pTargetParInfo = nullptr;
  if (b == nullptr || m_nTarget < 1 || m_nTarget > 7) return 0;
  m_pTargetParInfo = b->m_apParInfo[kRecord[m_nTarget]];
  return m_pTargetParInfo != nullptr ? 1 : 0;
}

int CRepCondition::ChkAvail() { return 1; }

int CRepCondition::IsApplicablePre(CBunmyaku* b) {
  // The order matters: IsRefferable examines the pointer SetTargetParInfo has just stored.
  return SetTargetParInfo(b) && IsRefferable(b) ? 1 : 0;
}

int CRepCondition::IsRefferable(CBunmyaku*) {
  return m_pTargetParInfo != nullptr && m_pTargetParInfo->pWordInfo != nullptr ? 1 : 0;
}

CRepConditionBunsetu::CRepConditionBunsetu(int mode, int target, int test)
    : CRepCondition(mode, target), m_eBunsetu(static_cast<RepCondBunsetu>(test)) {
  if (test < 1 || test > 3) m_bAvail = 0;
}

int CRepConditionBunsetu::IsApplicable(CBunmyaku* b) {
  // With no clause to test, a positive condition fails and a negative one holds. The other
  // condition classes follow the same rule.
  if (!IsApplicablePre(b)) return m_bPositive == 0 ? 1 : 0;
  const CConvertEngine* ce = b->m_pEngine;
  int test = 0;
  switch (m_eBunsetu) {
    case kRepBunExists:
      // The check above has already shown that the clause exists.
      test = 1;
      break;
    case kRepBunFirst:
      test = ce != nullptr && m_pTargetParInfo->nParPos == ce->PreBunsetuNum;
      break;
    case kRepBunLast:
      // nParPos counts from 0 over the earlier and current clauses together. With PreBunsetuNum 2
      // and CurBunsetuNum 3 the positions run from 2 to 4, and the last one satisfies 3 + 2 == 4 +
      // 1.
      test = ce != nullptr && ce->CurBunsetuNum + ce->PreBunsetuNum == m_pTargetParInfo->nParPos + 1;
      break;
    default:
      return 0;
  }
  return Met(test);
}

CRepConditionYomi::CRepConditionYomi(int mode, int target, int matchTarget, int matchType,
                                     int permit, const BYTE* reading, int length)
    : CRepCondition(mode, target),
      m_nLen(static_cast<short>(length)),
      m_eMatchTarget(static_cast<RepMatchTarget>(matchTarget)),
      m_eMatchType(static_cast<RepMatchType>(matchType)),
      m_ePermitKutoten(static_cast<RepPermitKutoten>(permit)) {
  // length has two uses: the size of the reading here and, through m_nLen, the number that
  // kRepMatchLength compares with. A null reading leaves a lone terminator.
  CopyUcharStr2YomiArr(reading, length, m_vecYomi);
  bool ok = false;
  switch (matchTarget) {
    case kRepTargetWhole:
      ok = matchType >= 1 && matchType <= 4;
      break;
    case kRepTargetStem:
      // A stem takes no prefix match and no punctuation permit.
      ok = (matchType == 1 || matchType == 3 || matchType == 4) && permit == 0;
      break;
    case kRepTargetFuzo:
    case kRepTargetAfter:
      ok = true;
      break;
    default:
      break;
  }
  // A length of 0 is refused even for kRepMatchLength, where it would hold for every text.
  if (length == 0 || !ok) m_bAvail = 0;
}

// Picks the part of the clause's reading that the rule names, copies it, and compares the copy by
// match type. An unknown target or match type returns 0 directly, without the turning round that a
// negative mode asks for.
int CRepConditionYomi::IsApplicable(CBunmyaku* b) {
  if (!IsApplicablePre(b)) return m_bPositive == 0 ? 1 : 0;
  const BUN_PAR_INFO* p = m_pTargetParInfo;
  const BYTE* t = nullptr;
  int n = 0;
  switch (m_eMatchTarget) {
    case kRepTargetWhole:
      t = p->pucParYomi;
      n = p->nParYomiLen;
      break;
    case kRepTargetStem:
      t = p->pucParYomi;
      n = p->nStemYomiLen;
      break;
    case kRepTargetFuzo:
      t = p->pucFuzoYomi;
      n = p->nFuzoYomiLen;
      break;
    case kRepTargetAfter: {
      // The text is what follows the premise: a five-byte clause and a three-byte premise leave
      // the last two bytes. The premise must therefore be set beforehand; without one the whole
      // reading is used.
      const int m = m_pPremise != nullptr ? Len(m_pPremise->m_vecYomi) : 0;
      // A clause shorter than the premise has no such rest, and the condition fails in either
      // mode.
      if (p->nParYomiLen < m) return 0;
      t = p->pucParYomi != nullptr ? p->pucParYomi + m : nullptr;
      n = p->nParYomiLen - m;
      break;
    }
    default:
      return 0;
  }
  if (n < 0) n = 0;
  RepYomi text;
  // The copy gives a buffer that is not null even when the clause has no text, and n is then taken
  // from it again.
  CopyUcharStr2YomiArr(t, t != nullptr ? n : 0, text);
  n = Len(text);
  const BYTE* s = text.data();
  const int r = Len(m_vecYomi);
  const BYTE last = n > 0 ? s[n - 1] : 0;
  const bool stop = n > 0 && (m_ePermitKutoten & kRepPermitKuten) && IsKuten(last);
  const bool comma = n > 0 && (m_ePermitKutoten & kRepPermitTouten) && IsTouten(last);
  int test = 0;
  switch (m_eMatchType) {
    case kRepMatchExact:
      test = (n == r && Begins(s, n, m_vecYomi)) ||
             ((stop || comma) && n == r + 1 && Begins(s, n, m_vecYomi));
      break;
    case kRepMatchPrefix:
      test = Begins(s, n, m_vecYomi);
      break;
    case kRepMatchSuffix:
      // The text may end with the value as it stands or before one permitted mark. For ｱｲｳ｡ and
      // the value ｲｳ, the second form compares the first three bytes.
      test = Ends(s, n, m_vecYomi) || (n >= r + 1 && (stop || comma) && Ends(s, n - 1, m_vecYomi));
      break;
    case kRepMatchLength:
      // 128 serves as a marker here and not as a length. m_vecYomi is overwritten at each call, so
      // the substitute last set is the one that counts; the condition sets pass theirs on just
      // before evaluating.
      if (m_nLen == 128) {
        // The rule's own substitute reading stands for the text.
        if (m_pSubstitute != nullptr) m_vecYomi = m_pSubstitute->m_vecYomi;
        test = n == Len(m_vecYomi) && Begins(s, n, m_vecYomi);
      } else {
        // A minimum, not an exact length.
        test = n >= m_nLen;
      }
      break;
    default:
      return 0;
  }
  return Met(test);
}

CRepConditionHyoki::CRepConditionHyoki(int mode, int target, int matchTarget, int matchType,
                                       const WCHAR* notation, int length)
    : CRepCondition(mode, target),
      m_nLen(static_cast<short>(length)),
      m_eMatchTarget(static_cast<RepMatchTarget>(matchTarget)),
      m_eMatchType(static_cast<RepMatchType>(matchType)) {
  CopyWcharStr2HyokiArr(notation, length, m_vecHyoki);
  // The whole notation takes no suffix match, and the stem takes just exact and suffix matches.
  // The ancillary part accepts every type here, and IsApplicable returns 0 for one it does not
  // know.
  bool ok = false;
  switch (matchTarget) {
    case kRepTargetWhole:
      ok = matchType == 1 || matchType == 2 || matchType == 4;
      break;
    case kRepTargetStem:
      ok = matchType == 1 || matchType == 3;
      break;
    case kRepTargetFuzo:
      ok = true;
      break;
    default:
      break;
  }
  if (length == 0 || !ok) m_bAvail = 0;
}

int CRepConditionHyoki::IsApplicable(CBunmyaku* b) {
  if (!IsApplicablePre(b)) return m_bPositive == 0 ? 1 : 0;
  const BUN_PAR_INFO* p = m_pTargetParInfo;
  const unsigned char* t = nullptr;
  int bytes = 0;
  switch (m_eMatchTarget) {
    case kRepTargetWhole:
      t = p->pucParHyoki;
      // The clause's notation lengths are in bytes; the loop below turns them into units, which is
      // what m_nLen and the stored notation count.
      bytes = p->nParHyokiLen;
      break;
    case kRepTargetStem:
      t = p->pucParHyoki;
      bytes = p->nStemHyokiLen;
      break;
    case kRepTargetFuzo:
      t = p->pucFuzoHyoki;
      bytes = p->nFuzoHyokiLen;
      break;
    default:
      return 0;
  }
  RepHyoki text;
  if (t == nullptr || bytes < 0) bytes = 0;
  // The clause's notation need not be aligned: read it unit by unit.
  for (int i = 0; i + 1 < bytes; i += 2) {
    WCHAR u;
    std::memcpy(&u, t + i, sizeof u);
    text.push_back(u);
  }
  // Taken before the terminator is added, so that n counts text alone.
  const int n = static_cast<int>(text.size());
  text.push_back(0);
  const int r = Len(m_vecHyoki);
  int test = 0;
  switch (m_eMatchType) {
    case kRepMatchExact:
      test = n == r && BeginsW(text.data(), n, m_vecHyoki);
      break;
    case kRepMatchPrefix:
      test = BeginsW(text.data(), n, m_vecHyoki);
      break;
    case kRepMatchSuffix:
      test = EndsW(text.data(), n, m_vecHyoki);
      break;
    case kRepMatchLength:
      test = n >= m_nLen;
      break;
    default:
      return 0;
  }
  return Met(test);
}

// Group and item are stored unchecked. IsApplicable refuses a group outside 1 to 8, and the
// numbered tests treat an unknown item as false.
CRepConditionSpecial::CRepConditionSpecial(int mode, int target, DWORD group, DWORD item)
    : CRepCondition(mode, target), m_dwGroup(group), m_dwItem(item) {}

int CRepConditionSpecial::IsApplicable(CBunmyaku* b) {
  if (!IsApplicablePre(b)) return m_bPositive == 0 ? 1 : 0;
  // The position in this table is the group number less one, so the order must stay as it is:
  // group 1 is RepCondSpChkHinsi and group 8 RepCondSpChkCommon.
  int (CRepConditionSpecial::*const groups[])(CBunmyaku*) = {
      &CRepConditionSpecial::RepCondSpChkHinsi,      &CRepConditionSpecial::RepCondSpChkVec,
      &CRepConditionSpecial::RepCondSpChkKatuyo,     &CRepConditionSpecial::RepCondSpChkKakari,
      &CRepConditionSpecial::RepCondSpChkSetuji,     &CRepConditionSpecial::RepCondSpChkReplace,
      &CRepConditionSpecial::RepCondSpChkPremiseYomi, &CRepConditionSpecial::RepCondSpChkCommon};
  // Checked before the index is used; an unknown group fails in either mode.
  if (m_dwGroup < 1 || m_dwGroup > 8) return 0;
  return Met((this->*groups[m_dwGroup - 1])(b));
}

CRepConditionOr::CRepConditionOr(int mode, int target) : CRepCondition(mode, target) {}

int CRepConditionOr::SetCondition(CRepCondition* child) {
  if (child == nullptr)
    m_bAvail = 0;
  else
    m_vecpCondition.push_back(child);
  return m_bAvail;
}

int CRepConditionOr::ChkAvail() {
  // A choice needs at least two alternatives. This can be judged only after the children have been
  // added.
  if (m_vecpCondition.size() < 2) m_bAvail = 0;
  return m_bAvail;
}

int CRepConditionOr::IsApplicable(CBunmyaku* b) {
  if (!IsApplicablePre(b)) return m_bPositive == 0 ? 1 : 0;
  int test = 0;
  for (CRepCondition* c : m_vecpCondition) {
    // The children may need the rule's premise and substitute, so both are handed down before the
    // evaluation. A child that is not usable returns 0 from the setter and fails the whole choice.
    if (!c->SetPremise(m_pPremise) || !c->SetSubstitute(m_pSubstitute)) return 0;
    // The first child that holds decides, and later ones are not evaluated. Each child applies its
    // own mode, and the mode of the choice is applied once to the joint result.
    if (c->IsApplicable(b) == 1) {
      test = 1;
      break;
    }
  }
  return Met(test);
}

// ---- Sets and rules ---------------------------------------------------------------------------

CRepConditionSet::CRepConditionSet(int mode) : m_bApply(mode == 1 ? 1 : 0) {
  // A set is either applied or excluding; any other mode cannot be
  // evaluated, so the set (and with it the block) is refused.
  if (mode != 1 && mode != 2) m_bAvail = 0;
}

int CRepConditionSet::SetPremise(CRepPremise* premise) {
  if (premise == nullptr)
    m_bAvail = 0;
  else
    m_pPremise = premise;
  return m_bAvail;
}

int CRepConditionSet::SetSubstitute(CRepSubstitute* substitute) {
  if (substitute == nullptr)
    m_bAvail = 0;
  else
    m_pSubstitute = substitute;
  return m_bAvail;
}

int CRepConditionSet::SetCondition(CRepCondition* condition) {
  if (condition == nullptr)
    m_bAvail = 0;
  else
    m_vecpCondition.push_back(condition);
  return m_bAvail;
}

int CRepConditionSet::ChkAvail() {
  // An empty set is refused here, and IsApplicable answers 0 for it too instead of treating it as
  // met.
  if (m_vecpCondition.empty()) m_bAvail = 0;
  return m_bAvail;
}

// All conditions must hold, tried in the order they were added, and the first failure ends the
// evaluation. m_bApply plays no part in the answer, so the caller must weigh whether the set
// applies or excludes.
int CRepConditionSet::IsApplicable(CBunmyaku* b) {
  if (m_vecpCondition.empty()) return 0;
  for (CRepCondition* c : m_vecpCondition) {
    // Passed on at every evaluation, so that the conditions work with the premise and substitute
    // this set holds now. A null one makes the setter return 0 and the set fail.
    if (!c->SetPremise(m_pPremise) || !c->SetSubstitute(m_pSubstitute)) return 0;
    if (c->IsApplicable(b) == 0) return 0;
  }
  return 1;
}

// Follows the same rule as the substitute's id: 0x1000 is accepted as kind 1, while 0 and 0x7000
// have no kind and make the rule unusable.
int CRepManage::SetRepID(DWORD id) {
  if (id == 0 || GetRepIDKind(id) == 0)
    m_bAvail = 0;
  else
    m_dwRepID = id;
  return m_bAvail;
}

int CRepManage::SetPremise(CRepPremise* premise) {
  if (premise == nullptr)
    m_bAvail = 0;
  else
    m_pPremise = premise;
  return m_bAvail;
}

int CRepManage::SetSubstitute(CRepSubstitute* substitute) {
  if (substitute == nullptr)
    m_bAvail = 0;
  else
    m_pSubstitute = substitute;
  return m_bAvail;
}

// Sets are appended in the order of the calls. A null set adds nothing but marks the rule unusable
// for good.
int CRepManage::SetConditionSet(CRepConditionSet* set) {
  if (set == nullptr)
    m_bAvail = 0;
  else
    m_vecpCondSet.push_back(set);
  return m_bAvail;
}

int CRepManage::ChkAvail() {
  // Call this after the setters: a rule needs an id, a premise, a substitute and at least one
  // condition set. Checking too early clears m_bAvail, and filling in the missing part later does
  // not restore it.
  if (m_dwRepID == 0 || m_pPremise == nullptr || m_pSubstitute == nullptr || m_vecpCondSet.empty())
    m_bAvail = 0;
  return m_bAvail;
}
