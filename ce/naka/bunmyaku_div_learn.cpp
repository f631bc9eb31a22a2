// CBunmyaku: what the user's commits teach the division step and the
// auxiliary-verb and formal-noun replacements. Choosing a kanji row of a
// type (頂く) lets the division step divide by that type from then on;
// choosing its kana row (いただく), or learning the clause boundary of a
// divisible clause, forbids it again. The flags travel in the user
// dictionary as the 66-byte divide section of the analyser's learning
// block.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/rep_tables.h"
#include "platform/mstring.h"

namespace {

constexpr DWORD kJoinable = 0x4000000;  // may be joined to the clause before it
constexpr DWORD kLearnedDivision = 0x9000000;  // its value a division type
constexpr WORD kGakuReplacementFirst = 0x0400;
constexpr WORD kGakuNoAuxFml = 0x0100;
constexpr WORD kAuxHighest = 9;
constexpr WORD kFmlHighest = 11;
constexpr int kLastClauseIndex = 99;
constexpr int kRowUnits = 255;  // a row notation passed through the kana filter, at most

// Coupled auxiliary-verb positions: a flag set on one is set on the other.
constexpr short kAuxPartner[kAuxFlags] = {0,  3, 4,  1,  2, 7, 8, 5, 6, 12, 13,
                                          14, 9, 10, 11, 0, 0, 0, 0, 0, 0,  0};

bool CarriesKind(const HTBL2& w, DWORD kind) {
  for (DWORD id : w.BunRep.Ids) {
    if (BUN_REP::HasKind(id, kind)) return true;
  }
  return false;
}

// The value (rule number) of the word's first id of the kind, 0 none.
WORD FirstValue(const HTBL2& w, DWORD kind) {
  for (DWORD id : w.BunRep.Ids) {
    if (BUN_REP::HasKind(id, kind)) return static_cast<WORD>(id & 0xFFFF);
  }
  return 0;
}

// The word's auxiliary-verb type, else its formal-noun type, 0 none.
WORD AuxFmlType(const HTBL2& w) {
  if (CarriesKind(w, kRepAuxId)) return FirstValue(w, kRepAuxId);
  return FirstValue(w, kRepFmlId);
}

int KindOf(const HTBL2& w) {
  if (CarriesKind(w, kRepAuxId)) return CBunmyaku::kLrnAuxKind;
  if (CarriesKind(w, kRepFmlId)) return CBunmyaku::kLrnFmlKind;
  return 0;
}

// The word's stem notation: its first WordHyoLen / 2 units of `notation`.
std::vector<WCHAR> StemOf(const HTBL2& w, const WCHAR* notation) {
  const int units = w.WordHyoLen / 2;
  std::vector<WCHAR> out(units + 1, 0);
  if (notation != nullptr) std::memcpy(out.data(), notation, units * sizeof(WCHAR));
  return out;
}

}  // namespace

// ---- Types --------------------------------------------------------------------------

WORD CBunmyaku::RepLrnDivType2AuxFmlType(WORD divType) {
  if (divType >= 1 && divType <= 5) return static_cast<WORD>(kDivAuxMark | (divType + 4));
  if (divType >= 6 && divType <= 16) return static_cast<WORD>(kDivFmlMark | (divType - 5));
  return 0;
}

// The inverse of RepLrnDivType2AuxFmlType: auxiliary type 5 gives 1 and formal-noun type 2 gives
// 7. Auxiliary types 1 to 4 have no division type and give 0.
WORD CBunmyaku::RepLrnAuxFmlType2DivType(WORD type, int kind) {
  if (kind == kDivAuxKind && type >= 5 && type <= 9) return static_cast<WORD>(type - 4);
  if (kind == kDivFmlKind && type >= 1 && type <= 11) return static_cast<WORD>(type + 5);
  return 0;
}

// ---- The divide section ----------------------------------------------------------------

void CBunmyaku::BunLrnGetDataToUserDic(BYTE* out) {
  if (out == nullptr) return;
  // Cleared first, so that without learning data the caller still gets a defined section of zeros.
  std::memset(out, 0, kDivideBytes);
  const BUN_LEARN_DATA* d = m_pBunLearn;
  if (d == nullptr) return;
  std::memcpy(out, d->abyAuxCancel, kAuxFlags);
  std::memcpy(out + kAuxFlags, d->abyFmlCancel, kFmlFlags);
  std::memcpy(out + kAuxFlags + kFmlFlags, d->abyDivCancel, kDivFlags);
}

void CBunmyaku::RepLrnSetDataFromUserDic(const BYTE* in) {
  BUN_LEARN_DATA* d = m_pBunLearn;
  if (in == nullptr || d == nullptr) return;
  std::memcpy(d->abyAuxCancel, in, kAuxFlags);
  std::memcpy(d->abyFmlCancel, in + kAuxFlags, kFmlFlags);
  std::memcpy(d->abyDivCancel, in + kAuxFlags + kFmlFlags, kDivFlags);
}

// Returns 0 when the section equals the flags in memory and 1 when it differs. A null section
// counts as different; without learning data the comparison is against zeros.
int CBunmyaku::BunLrnCmpDataToUserDic(const BYTE* in) {
  if (in == nullptr) return 1;
  BYTE now[kDivideBytes];
  BunLrnGetDataToUserDic(now);
  return std::memcmp(now, in, kDivideBytes) == 0 ? 0 : 1;
}

// The copies above place each table right after the one before it, so a change to one flag count
// moves the tables behind it and changes the layout of stored sections.
static_assert(kAuxFlags + kFmlFlags + kDivFlags == CBunmyaku::kDivideBytes,
              "the divide section holds the three flag tables");

// ---- Flags --------------------------------------------------------------------------------

void CBunmyaku::RepLrnSetAuxFmlCancel(BYTE* flags, short pos, BYTE value) {
  if (flags == nullptr || pos < 0) return;
  // The table is recognised by its address, so callers must pass the learning block's own array. A
  // copy of the auxiliary flags would get the formal-noun limit and no partner update.
  const bool aux = m_pBunLearn != nullptr && flags == m_pBunLearn->abyAuxCancel;
  if (pos >= (aux ? kAuxFlags : kFmlFlags)) return;
  flags[pos] = value;
  // Position 5 also writes 7, and 7 also writes 5. A partner of 0 means the position stands alone.
  if (aux && kAuxPartner[pos] != 0) flags[kAuxPartner[pos]] = value;
}

// A nonzero flag allows the division: RepDivCheckMain, when limited to learned types, skips rows
// whose flag is 0. Types 1 and 2 share one setting, as do 3 and 4, so setting type 2 to 1 writes
// both f[1] and f[2].
void CBunmyaku::RepLrnSetDivCancel(WORD divType, BYTE value) {
  if (m_pBunLearn == nullptr || divType >= kDivFlags) return;
  BYTE* f = m_pBunLearn->abyDivCancel;
  if (divType == 1 || divType == 2) {
    f[1] = f[2] = value;
  } else if (divType == 3 || divType == 4) {
    f[3] = f[4] = value;
  } else {
    f[divType] = value;
  }
}

// Finds the first and last row of a type. Row 0 is not searched; its address tells which pack the
// view shows and so how to derive the division type. Callers treat everything from min to max as
// this type, so the rows of a type must be adjacent.
int CBunmyaku::RepLrnGetSameTypeMinMax(WORD type, const REP_PACK* const* view, short* min, short* max,
                                       WORD* divType) const {
  if (view == nullptr || min == nullptr || max == nullptr) return 0;
  *min = *max = -1;
  for (short i = 1; view[i] != nullptr && view[i]->wType != 0; ++i) {
    if (view[i]->wType != type) continue;
    if (*min == -1) *min = i;
    *max = i;
  }
  if (*min == -1 || *max == -1) return 0;
  WORD d = 0;
  if (view[0] == &RepAuxPack[0])
    d = RepLrnAuxFmlType2DivType(type, kDivAuxKind);
  else if (view[0] == &RepFmlPack[0])
    d = RepLrnAuxFmlType2DivType(type, kDivFmlKind);
  if (divType != nullptr) *divType = d;
  return 1;
}

// ---- Learning a committed word --------------------------------------------------------

int CBunmyaku::RepLrnAuxFml(HTBL2* word, const WCHAR* notation, int kind) {
  if (word == nullptr || notation == nullptr || m_pBunLearn == nullptr) return 0;
  RepCommonInitSpdData();
  BYTE* flags = nullptr;
  // Entries that the copy below does not fill stay null, and a null entry ends the scan in
  // RepLrnGetSameTypeMinMax.
  const REP_PACK* view[kFmlFlags + 1] = {};
  WORD highest = 0;
  if (kind == kLrnAuxKind) {
    flags = m_pBunLearn->abyAuxCancel;
    std::memcpy(view, m_apAuxPack, sizeof m_apAuxPack);
    highest = kAuxHighest;
  } else if (kind == kLrnFmlKind) {
    flags = m_pBunLearn->abyFmlCancel;
    std::memcpy(view, m_apFmlPack, sizeof m_apFmlPack);
    highest = kFmlHighest;
  } else {
    return 0;
  }
  const WORD t = AuxFmlType(*word);
  if (t == 0 || t > highest) return 0;
  short min = -1, max = -1;
  WORD d = 0;
  if (!RepLrnGetSameTypeMinMax(t, view, &min, &max, &d)) return 0;
  const std::vector<WCHAR> stem = StemOf(*word, notation);
  const CConvertEngine* ce = m_pEngine;
  // Under these settings a row is compared in its filtered form. The filter works on a local copy,
  // so the shared table text stays unchanged.
  const bool filter = ce != nullptr && ce->HenMode != 1 && ce->ExpressionStyle == 8192 &&
                      (ce->WrittenKanaFilterMode & 7) != 0;
  for (short i = min; i <= max; ++i) {
    const WCHAR* rowText = view[i]->wcSHy;
    WCHAR filtered[kRowUnits + 1] = {};
    if (filter) {
      int n = 0;
      while (n < kRowUnits && rowText[n] != 0) ++n;
      std::memcpy(filtered, rowText, n * sizeof(WCHAR));
      int out = n;
      ce->FilterKanaString(filtered, n, &out, 0);
      // A length outside the buffer is replaced by the unfiltered length n, which keeps the
      // terminator inside the array.
      filtered[out >= 0 && out <= kRowUnits ? out : n] = 0;
      rowText = filtered;
    }
    if (yystrcmp_w(rowText, stem.data()) != 0) continue;
    // The chosen row gets 0 and its siblings 1. With formal-noun rows 4 to 5 and row 5 chosen,
    // flag 4 becomes 1 and flag 5 becomes 0.
    for (short j = min; j <= max; ++j) RepLrnSetAuxFmlCancel(flags, j, j == i ? 0 : 1);
    // The first row of a type forbids the division and any later one allows it. If no row matches
    // the stem, neither this flag nor the row flags change, yet the method still returns 1.
    if (d >= 1 && d <= 16) RepLrnSetDivCancel(d, i != min ? 1 : 0);
    break;
  }
  return 1;
}

// Makes the first row of the type the chosen one, giving the same row pattern that RepLrnAuxFml
// leaves when the first row matches. The division flag itself is left to the caller.
int CBunmyaku::RepLrnAuxFmlByDivType(WORD divType) {
  if (m_pBunLearn == nullptr) return 0;
  RepCommonInitSpdData();
  const WORD m = RepLrnDivType2AuxFmlType(divType);
  BYTE* flags = nullptr;
  const REP_PACK* const* view = nullptr;
  if (m & kDivAuxMark) {
    flags = m_pBunLearn->abyAuxCancel;
    view = m_apAuxPack;
  } else if (m & kDivFmlMark) {
    flags = m_pBunLearn->abyFmlCancel;
    view = m_apFmlPack;
  } else {
    return 0;
  }
  short min = -1, max = -1;
  if (!RepLrnGetSameTypeMinMax(static_cast<WORD>(m & 0x1FF), view, &min, &max, nullptr)) return 0;
  flags[min] = 0;
  for (short i = static_cast<short>(min + 1); i <= max; ++i) flags[i] = 1;
  return 1;
}

int CBunmyaku::RepLrnIsDivisibleHyoki(const HTBL2* word, const WCHAR* notation, int kind) const {
  if (word == nullptr || notation == nullptr) return 0;
  const REP_PACK* const* view = nullptr;
  WORD highest = 0;
  if (kind == kLrnAuxKind) {
    view = m_apAuxPack;
    highest = kAuxHighest;
  } else if (kind == kLrnFmlKind) {
    view = m_apFmlPack;
    highest = kFmlHighest;
  } else {
    return 0;
  }
  const WORD t = AuxFmlType(*word);
  // Type 0 needs no test here: the row scan stops at a row of type 0 before comparing it, so the
  // lookup below fails.
  if (t > highest) return 0;
  short min = -1, max = -1;
  WORD d = 0;
  if (!RepLrnGetSameTypeMinMax(t, view, &min, &max, &d) || d == 0) return 0;
  const std::vector<WCHAR> stem = StemOf(*word, notation);
  for (short i = min; i <= max; ++i) {
    if (yystrcmp_w(view[i]->wcSHy, stem.data()) == 0) return 1;
  }
  return 0;
}

// ---- Boundaries ---------------------------------------------------------------------------

int CBunmyaku::RepLrnIsConnectableHyoki(short clause) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pnParNum == nullptr || clause < 0) return 0;
  const short next = static_cast<short>(clause + 1);
  // With no clause after this one the answer is 1, but no kJoinable mark is set. The return value
  // alone therefore does not prove that a mark exists.
  if (next >= m_nTopPar + *m_pnParNum) return 1;
  const HTBL2& c = ce->WordInfo[clause];
  HTBL2& n = ce->WordInfo[next];
  const bool cFirst = CarriesKind(c, kDivFirst) || CarriesKind(c, kUserSplitFirst);
  const bool nFirst = CarriesKind(n, kDivFirst) || CarriesKind(n, kUserSplitFirst);
  const bool nSecond = CarriesKind(n, kDivSecond) || CarriesKind(n, kUserSplitSecond);
  if (cFirst && nFirst && nSecond) return 1;
  if (next > kLastClauseIndex) return 1;
  RepCommonInitSpdData();
  const WCHAR* notation = reinterpret_cast<const WCHAR*>(BunGetParHyoki(next));
  if (RepLrnIsDivisibleHyoki(&n, notation, KindOf(n)) != 1) return 0;
  std::unique_ptr<BUNSETU_INFO_BACK> back(new (std::nothrow) BUNSETU_INFO_BACK());
  if (back == nullptr) return 0;
  // RepConnectChechkMain keeps its snapshot here and returns 0 without it. The pointer must be
  // cleared again before `back` is freed at the end of this method.
  m_pBunsetuBack = back.get();
  const int r = RepConnectChechkMain(clause);
  m_pBunsetuBack = nullptr;
  // The tables were put back; the entry is the same again.
  HTBL2& again = ce->WordInfo[next];
  // When the joined clause does not parse, the next clause loses its auxiliary-verb and
  // formal-noun ids; otherwise it gains the mark that RepLrnCanGakuKugiOff tests.
  if (r == 0) {
    again.BunRep.BunRepRemove(kRepFmlId);
    again.BunRep.BunRepRemove(kRepAuxId);
    return 0;
  }
  again.BunRep.Ids.push_back(kJoinable);
  return 1;
}

int CBunmyaku::RepLrnCanGakuKugiOff(short clause, WORD learningType) {
  m_nPassKind = kPassDivide;
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pnParNum == nullptr || clause < 0 || clause >= kLastClauseIndex + 1) return 0;
  // Called for its effect on the tables. It marks clause + 1, so the kJoinable test below reads a
  // mark that this clause already had.
  RepLrnIsConnectableHyoki(clause);
  const HTBL2& c = ce->WordInfo[clause];
  if (!(learningType & kGakuReplacementFirst) || !CarriesKind(c, kJoinable)) return 0;
  if (clause == 0) {
    const int kind = CarriesKind(c, kRepFmlId) ? kLrnFmlKind : CarriesKind(c, kRepAuxId) ? kLrnAuxKind : 0;
    const WCHAR* notation = reinterpret_cast<const WCHAR*>(BunGetParHyoki(0));
    if (m_nConfParNum <= 0 || RepLrnIsDivisibleHyoki(&c, notation, kind) != 1) return 0;
  }
  if (clause >= m_nTopPar + *m_pnParNum) return 0;
  if (clause - 1 < 0 && m_nConfParNum <= 0) return 0;
  const bool auxFml = CarriesKind(c, kRepAuxId) || CarriesKind(c, kRepFmlId);
  const bool second = CarriesKind(c, kDivSecond);
  const bool splitSecond = CarriesKind(c, kUserSplitSecond);
  // Clause 0 has no neighbour in WordInfo, so the last confirmed clause stands in for it. The
  // checks above ensure that m_nConfParNum is at least 1 in that case.
  const HTBL2& p = clause > 0 ? ce->WordInfo[clause - 1] : ce->KAI_WordInfo[m_nConfParNum - 1];
  const bool first = CarriesKind(p, kDivFirst);
  const bool splitFirst = CarriesKind(p, kUserSplitFirst);
  const bool kept = CarriesKind(p, kKeptStem);
  // A pair made by the division pass qualifies at once. A pair split by the user also needs the
  // kept stem on its first half and an auxiliary-verb or formal-noun id on its second.
  if (first && second) return 1;
  return splitFirst && kept && splitSecond && auxFml ? 1 : 0;
}

void CBunmyaku::RepLrnWithoutGakuType(WORD type, HTBL2* word, const WCHAR* notation, short clause) {
  m_nPassKind = kPassDivide;
  if (word == nullptr || m_pBunLearn == nullptr) return;
  RepCommonInitSpdData();
  // A word that already carries its division type needs no trial. Otherwise the clause is tested
  // for a possible division to find the type.
  if (CarriesKind(*word, kLearnedDivision)) {
    const WORD d = FirstValue(*word, kLearnedDivision);
    RepLrnSetDivCancel(d, 0);
    RepLrnAuxFmlByDivType(d);
  } else {
    // Allocated on first use and kept for later calls. If the allocation fails, only the trial is
    // skipped and the notation is still learned below.
    if (m_pLearnBack == nullptr) m_pLearnBack = new (std::nothrow) BUNSETU_INFO_BACK();
    if (m_pLearnBack != nullptr) {
      m_pBunsetuBack = m_pLearnBack;
      const short cur = m_nCurPar;
      m_nCurPar = clause;
      WORD d = 0;
      // The arguments ask for a check only, which puts the clause tables back after a success, and
      // for all types, including those whose flag currently forbids division.
      if (RepDivCheckMain(&d, 1, 0) == 1) {
        RepLrnSetDivCancel(d, 0);
        RepLrnAuxFmlByDivType(d);
      }
      m_pBunsetuBack = nullptr;
      m_nCurPar = cur;
    }
  }
  // This runs last because RepLrnAuxFml may set the division flag again: a later row in the
  // committed notation overrides the ban just written.
  if (!(type & kGakuNoAuxFml)) {
    const int kind = KindOf(*word);
    if (kind != 0) RepLrnAuxFml(word, notation, kind);
  }
}
