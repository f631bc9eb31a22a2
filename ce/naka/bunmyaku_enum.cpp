// CBunmyaku: the enumeration pass. Words of one series (the items of a
// list, the members of a set of names) carry enumeration ids; a clause
// whose word shares an id with the words used nearby, in this conversion
// or in the sentences committed last, takes the candidate of that series.
// The ids of committed clauses are kept in three history groups that
// follow the sentences.
#include <algorithm>
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"

namespace {

constexpr WORD kEnumAllowed = 0x0008;  // the stem is not in the enumeration cancel list
constexpr int kUndecided = 50;  // ids in elements 0-49, their positions in 50-99
constexpr int kEnumHistoryMax = 50;
constexpr int kConfirmedMax = 50;
// A confirmed entry is kept while its stamp is at most this far behind.
constexpr int kConfirmedAge = 32;
// Stamps renumbered to this or more start the list afresh.
constexpr WORD kStampLimit = 65435;
// Entry flags.
constexpr BYTE kCheck = 0x01;    // the neighbour condition applies when matching
constexpr BYTE kStock = 0x02;    // stocked at commit and collected
constexpr BYTE kCounted = 0x04;  // the numeral-and-counter condition applies

// Reading bytes (half-width kana): けい and だい before a numeral are
// prefixes of it (京 and 第), no words of a series.
constexpr BYTE kKeiYomi[] = {0xB9, 0xB2};
constexpr BYTE kDaiYomi[] = {0xC0, 0xDE, 0xB2};

// Ancillary kana after the number rule it out: the counter has to follow the numeral directly.
bool Numeral(const HTBL2* w) {
  return w != nullptr && (HinsiView(w->HinsiInfo).NounClass() & hinbit::kNumeral) &&
         w->FuzoYomiLen == 0;
}
bool Counter(const HTBL2* w) {
  return w != nullptr &&
         ((HinsiView(w->HinsiInfo).NounClass() & hinbit::kCounter) || w->Settogo >= 16);
}
// The end condition: a plain word followed by another word does not end
// the series.
bool EndHolds(const HTBL2* cur, const HTBL2* next) {
  // False in one case alone: a next word with a noun class exists and the current word has no
  // ancillary reading. The last clause, or a word with a particle attached, passes.
  return !(next != nullptr && HinsiView(next->HinsiInfo).NounClass() != 0 && cur->FuzoYomiLen == 0);
}
bool Reading(const BUN_PAR_INFO* rec, const BYTE* bytes, int n) {
  return rec->nParYomiLen == n && rec->pucParYomi != nullptr &&
         std::memcmp(rec->pucParYomi, bytes, n) == 0;
}

}  // namespace

// The range the id falls in selects the condition its neighbours must meet. Ids 1-767 match
// unconditionally, even with a null `cur`; the ranges below may read `cur`, so the null test has
// to stay ahead of them. Id 800 on a bare word fails before another noun and matches when nothing
// follows.
int CBunmyaku::EnumMatchBunnoKobetu(WORD id, const HTBL2* prev, const HTBL2* cur,
                                    const HTBL2* next, BYTE flags) {
  if (id >= 1 && id <= 767) return 1;
  if (cur == nullptr) return 0;
  if (id >= 768 && id <= 1023) return EndHolds(cur, next) ? 1 : 0;
  // Without kCounted the entry matches like a low id. With it, id 1100 needs a bare numeral before
  // and a counter here, so a null `prev` fails.
  if (id >= 1024 && id <= 1279) {
    if (!(flags & kCounted)) return 1;
    return Numeral(prev) && Counter(cur) ? 1 : 0;
  }
  // Two ways to match under kCounted: numeral plus counter, or a preceding clause with Kakari 8, a
  // noun class on this word and the end condition.
  if (id >= 1280 && id <= 1535) {
    if (!(flags & kCounted)) return 1;
    if (Numeral(prev) && Counter(cur)) return 1;
    if (prev == nullptr || prev->Kakari != 8 || HinsiView(cur->HinsiInfo).NounClass() == 0)
      return 0;
    return EndHolds(cur, next) ? 1 : 0;
  }
  // The clause must stand entirely alone, so here null neighbours are what makes the match, unlike
  // in the numeral condition.
  if (id >= 1536 && id <= 1791) return prev == nullptr && next == nullptr && cur->FuzoYomiLen == 0 ? 1 : 0;
  return 0;
}

// The neighbours of clause position p within `bound` positions. Before
// position 0 stands the confirmed clause just before the conversion.
void CBunmyaku::EnumNeighbours(short p, short bound, const HTBL2** prev, const HTBL2** next) const {
  *prev = nullptr;
  *next = nullptr;
  // Position 0 with no confirmed clause leaves `prev` null, which the conditions read as "nothing
  // before".
  if (p > 0) {
    *prev = &m_WordInfo[p - 1];
  } else if (m_nConfParNum > 0 && m_ConfWordInfo != nullptr) {
    *prev = &m_ConfWordInfo[m_nConfParNum - 1];
  }
  // `bound` is exclusive and comes from the caller: the whole conversion when collecting, but just
  // the clauses being confirmed when writing the history.
  if (p + 1 < bound) *next = &m_WordInfo[p + 1];
}

// Appends the stockable ids of one clause to the work table, each with its position, so that ids
// of one clause form an unbroken run. Returns 0 when the table has filled, which tells the caller
// to stop scanning.
int CBunmyaku::EnumCollectMikakuteiInfoSub(short pos, short* count) {
  const short bound = static_cast<short>(m_nTopPar + (m_pnParNum != nullptr ? *m_pnParNum : 0));
  const HTBL2* cur = &m_WordInfo[pos];
  const HTBL2 *prev = nullptr, *next = nullptr;
  EnumNeighbours(pos, bound, &prev, &next);
  short at = 0;
  for (;;) {
    WORD id = 0;
    BYTE flags = 0;
    if (!BunDicGetEnum(cur->BunData, &id, &flags, &at) || id == 0) break;
    if ((flags & kStock) && EnumMatchBunnoKobetu(id, prev, cur, next, flags)) {
      m_anEnumWork[*count] = id;
      m_anEnumWork[kUndecided + *count] = static_cast<WORD>(pos);
      ++*count;
      // With 48 ids held, a clause that adds two reaches 50; both are zeroed and 48 remain. At
      // most 49 ids therefore survive, and a zero id still ends the list.
      if (*count >= kUndecided) {
        // The clause that reaches the limit is dropped whole.
        for (int k = *count - 1; k >= 0 && m_anEnumWork[kUndecided + k] == static_cast<WORD>(pos); --k) {
          m_anEnumWork[k] = 0;
          m_anEnumWork[kUndecided + k] = 0;
        }
        return 0;
      }
    }
    // Bit 0x80 on an entry says that another follows; `at` carries the place in the entry list
    // between calls.
    if (!(flags & 0x80)) break;
  }
  return 1;
}

// Fills the table with the clauses before the target, nearest first, then those after it. The
// matchers walk it from the front, so this order is the priority. If the preceding clauses fill
// the table, the following ones are not looked at.
void CBunmyaku::EnumCollectMikakuteiInfo() {
  // Clearing comes before the early return so that ids from an earlier target cannot be matched,
  // and the first zero id marks the end.
  std::memset(m_anEnumWork, 0, 2 * kUndecided * sizeof m_anEnumWork[0]);
  if (m_WordInfo == nullptr) return;
  short count = 0;
  for (short p = static_cast<short>(m_nCurPar - 1); p >= 0; --p) {
    if (!EnumCollectMikakuteiInfoSub(p, &count)) return;
  }
  const short bound = static_cast<short>(m_nTopPar + (m_pnParNum != nullptr ? *m_pnParNum : 0));
  for (short p = static_cast<short>(m_nCurPar + 1); p < bound; ++p) {
    if (!EnumCollectMikakuteiInfoSub(p, &count)) return;
  }
}

// Decides whether the pass has anything to work with. EnumCollectMikakuteiInfo must have run for
// this target, since the last test reads its table.
int CBunmyaku::EnumChkApplicable() {
  const BUN_PAR_INFO* rec = m_apParInfo[0];
  if (rec == nullptr || rec->pWordInfo == nullptr || m_pBunyaData == nullptr) return 0;
  if (!(rec->wParFlags & kEnumAllowed)) return 0;
  const BYTE* w = rec->pWordInfo->HinsiInfo;
  // A word qualifies by any noun-class bit, by bit 0x20 of byte 15 (the bit the part-of-speech
  // pass accepts for a sahen noun), or by having none of the 0x23 bits in byte 14, nothing in byte
  // 15, and 0 or 4 in byte 16.
  const bool pos = w[13] != 0 || (w[15] & 0x20) ||
                   (!(w[14] & 0x23) && w[15] == 0 && (w[16] == 0 || w[16] == 4));
  if (!pos) return 0;
  // RepCommonChkNextValid has to be asked before slot 5 is dereferenced.
  if ((Reading(rec, kKeiYomi, 2) || Reading(rec, kDaiYomi, 3)) && RepCommonChkNextValid() &&
      (HinsiView(m_apParInfo[5]->pWordInfo->HinsiInfo).NounClass() & hinbit::kNumeral))
    return 0;
  if (!HAS_HOMO1_ENUM(rec->pWordInfo->BunData)) return 0;
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  for (int g = 0; g < 3; ++g) {
    if (m.asEnumRirekiNum[g] > 0) return 1;
  }
  // The table fills from element 0, so that element alone tells whether it is empty.
  return m_anEnumWork[0] != 0 ? 1 : 0;
}

// Looks for `id` among the entries of `data`. `data` may belong to a homophone candidate, yet the
// neighbour condition is tested on the target's present word and its neighbours. With `check` 0
// the bare id is enough and m_nEnumId is left alone.
int CBunmyaku::EnumMatchBunnoCore(const BUN_DATA& data, WORD id, int check) {
  short at = 0;
  for (;;) {
    WORD e = 0;
    BYTE flags = 0;
    if (!BunDicGetEnum(data, &e, &flags, &at) || e == 0) return 0;
    if (e == id) {
      if (check == 0) return 1;
      if (flags & kCheck) {
        const BUN_PAR_INFO* rec = m_apParInfo[0];
        const HTBL2* prev = RepCommonChkPreValid() ? m_apParInfo[1]->pWordInfo : nullptr;
        const HTBL2* next = RepCommonChkNextValid() ? m_apParInfo[5]->pWordInfo : nullptr;
        if (rec == nullptr || !EnumMatchBunnoKobetu(id, prev, rec->pWordInfo, next, flags)) return 0;
        // EnumMain adds this to kRepEnum for the id it records on the word, so it is set only once
        // the match is certain.
        m_nEnumId = id;
        return 1;
      }
    }
    if (!(flags & 0x80)) return 0;
  }
}

// Tries, from element k on, the ids that share k's position. With positions 3, 3, 2 and k = 0, the
// first two ids are tried and the third is left for a later k.
int CBunmyaku::EnumMatchBunnoMikakutei(const BUN_DATA& data, short k) {
  if (k < 0 || k >= kUndecided || m_anEnumWork[k] == 0) return 0;
  const WORD pos = m_anEnumWork[kUndecided + k];
  for (int j = k; j < kUndecided && m_anEnumWork[j] != 0 && m_anEnumWork[kUndecided + j] == pos; ++j) {
    if (EnumMatchBunnoCore(data, m_anEnumWork[j], 1)) return 1;
  }
  return 0;
}

// The strict test of the present word. If the newest non-empty group has no match, older groups
// and the undecided clauses are not consulted; the latter count only when all three groups are
// empty.
int CBunmyaku::EnumMatchBunnoDef2() {
  const BUN_DATA& data = m_apParInfo[0]->pWordInfo->BunData;
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  // The newest group that holds ids decides alone.
  for (int g = 0; g < 3; ++g) {
    const int n = std::min<int>(m.asEnumRirekiNum[g], kEnumHistoryMax);
    if (n <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (EnumMatchBunnoCore(data, m.ausEnumRireki[g][i], 1)) return 1;
    }
    return 0;
  }
  for (short k = 0; k < kUndecided; ++k) {
    if (EnumMatchBunnoMikakutei(data, k)) return 1;
  }
  return 0;
}

// The wide test: a match in any group or in any undecided clause will do. EnumMain uses it for a
// clause whose nParKind is already 2.
int CBunmyaku::EnumMatchBunnoDef() {
  const BUN_DATA& data = m_apParInfo[0]->pWordInfo->BunData;
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  for (int g = 0; g < 3; ++g) {
    for (int i = 0; i < std::min<int>(m.asEnumRirekiNum[g], kEnumHistoryMax); ++i) {
      if (EnumMatchBunnoCore(data, m.ausEnumRireki[g][i], 1)) return 1;
    }
  }
  for (short k = 0; k < kUndecided; ++k) {
    if (EnumMatchBunnoMikakutei(data, k)) return 1;
  }
  return 0;
}

// Searches the homophone candidates for one of a nearby series. Groups form the outer loop, so a
// recent sentence outweighs candidate order: candidate 5 matching group 0 beats candidate 0
// matching only group 1.
int CBunmyaku::EnumRirAruziv(BUN_PAR_INFO* cur) {
  if (!BunFillFirstTable(cur, 0)) return 0;
  const short count = std::min<short>(cur->nJikohoNum, kJikohoMax);
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  for (int g = 0; g < 3; ++g) {
    for (short c = 0; c < count; ++c) {
      for (int i = 0; i < std::min<int>(m.asEnumRirekiNum[g], kEnumHistoryMax); ++i) {
        if (EnumMatchBunnoCore(cur->pJikoho[c].data, m.ausEnumRireki[g][i], 1)) {
          cur->nMatchKoho = c;
          // The first match settles the search; if the change itself returns 0, no further
          // candidate is tried.
          return BunDicChgJikoho(cur);
        }
      }
    }
  }
  // The undecided ids are the outer loop here, so the nearest preceding clause wins over candidate
  // order.
  for (short k = 0; k < kUndecided; ++k) {
    for (short c = 0; c < count; ++c) {
      if (EnumMatchBunnoMikakutei(cur->pJikoho[c].data, k)) {
        cur->nMatchKoho = c;
        return BunDicChgJikoho(cur);
      }
    }
  }
  return 0;
}

// Runs from the least to the most intrusive outcome: keep a word that fits the newest series,
// leave a clause of kind 2 unexchanged, and only then look for another candidate. Collection comes
// first because the applicability check and the matchers read its table.
short CBunmyaku::EnumMain() {
  m_nPassKind = kPassEnum;
  BUN_PAR_INFO* rec = m_apParInfo[0];
  EnumCollectMikakuteiInfo();
  if (rec == nullptr || !EnumChkApplicable()) return kResNotApplicable;
  if (EnumMatchBunnoDef2()) {
    rec->pWordInfo->BunRep.Ids.push_back(kRepEnum + m_nEnumId);
    // Kind 2 also bars a later exchange by the part-of-speech pass, which declines such clauses.
    rec->nParKind = 2;
    return kResFits;
  }
  if (rec->nParKind == 2) {
    if (!EnumMatchBunnoDef()) return kResNotApplicable;
    rec->pWordInfo->BunRep.Ids.push_back(kRepEnum + m_nEnumId);
    return kResFits;
  }
  if (!EnumRirAruziv(rec)) {
    // The candidates filled in for the search are discarded, so the record does not keep a list
    // that gave no match.
    rec->wStockFlags = 0;
    rec->nJikohoNum = 0;
    return kResNotFound;
  }
  rec->pWordInfo->BunRep.Ids.push_back(kRepEnum + m_nEnumId);
  rec->nParKind = 2;
  return kResExchanged;
}

// ---- The history -------------------------------------------------------------------

void CBunmyaku::EnumEachMatched(short pos, void (CBunmyaku::*take)(WORD)) {
  const HTBL2* cur = &m_WordInfo[pos];
  const HTBL2 *prev = nullptr, *next = nullptr;
  // Clauses beyond those being confirmed do not count as neighbours.
  EnumNeighbours(pos, m_nParNumConfirming, &prev, &next);
  short at = 0;
  for (;;) {
    WORD id = 0;
    BYTE flags = 0;
    if (!BunDicGetEnum(cur->BunData, &id, &flags, &at) || id == 0) break;
    if ((flags & kStock) && EnumMatchBunnoKobetu(id, prev, cur, next, flags)) (this->*take)(id);
    if (!(flags & 0x80)) break;
  }
}

// Adds the clause's ids to group 0, the current sentence. The null tests belong here because the
// helpers below dereference both pointers unchecked.
void CBunmyaku::EnumSetRireki2(short pos) {
  if (m_pBunyaData == nullptr || m_WordInfo == nullptr) return;
  EnumEachMatched(pos, &CBunmyaku::EnumSetRirekiSub);
}

void CBunmyaku::EnumSetRirekiSub(WORD id) {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  // Once 50 ids are held, further ones are dropped and the earlier ones stay. A negative count is
  // refused before it can serve as an index.
  if (m.asEnumRirekiNum[0] < 0 || m.asEnumRirekiNum[0] >= kEnumHistoryMax) return;
  m.ausEnumRireki[0][m.asEnumRirekiNum[0]++] = id;
}

// Ages the groups by one sentence: counts 4, 2, 7 become 0, 4, 2. Group 1 must move to 2 before
// group 0 overwrites it.
void CBunmyaku::EnumSetRirekiShift() {
  if (m_pBunyaData == nullptr) return;
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  std::memcpy(m.ausEnumRireki[2], m.ausEnumRireki[1], sizeof m.ausEnumRireki[2]);
  m.asEnumRirekiNum[2] = m.asEnumRirekiNum[1];
  std::memcpy(m.ausEnumRireki[1], m.ausEnumRireki[0], sizeof m.ausEnumRireki[1]);
  m.asEnumRirekiNum[1] = m.asEnumRirekiNum[0];
  std::memset(m.ausEnumRireki[0], 0, sizeof m.ausEnumRireki[0]);
  m.asEnumRirekiNum[0] = 0;
}

// ---- The confirmed-enumeration list ------------------------------------------------

void CBunmyaku::EnumSetRireki(short pos) {
  if (m_pBunyaData == nullptr || m_WordInfo == nullptr) return;
  EnumEachMatched(pos, &CBunmyaku::EnumStockRirekiDataBnst);
  // Advancing after the whole clause gives all its ids one stamp. A clause without ids advances it
  // too, so stamp differences measure distance in clauses.
  ++m_nEnumStamp;
}

// Inserts at the front, keeping the list newest first; the pruning and renumbering rely on that
// order.
void CBunmyaku::EnumStockRirekiDataBnst(WORD id) {
  if (m_pBunyaData == nullptr) return;
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  const int count = std::clamp<int>(m.sEnumKakuteiNum, 0, kConfirmedMax);
  // Read before the shift, which pushes this entry off the end when the list is full.
  const WORD oldest = count > 0 ? m.ausEnumStamp[count - 1] : 0;
  std::memmove(m.ausEnumKakutei + 1, m.ausEnumKakutei, (kConfirmedMax - 1) * sizeof m.ausEnumKakutei[0]);
  std::memmove(m.ausEnumStamp + 1, m.ausEnumStamp, (kConfirmedMax - 1) * sizeof m.ausEnumStamp[0]);
  m.ausEnumKakutei[0] = id;
  m.ausEnumStamp[0] = m_nEnumStamp;
  if (count < kConfirmedMax) {
    m.sEnumKakuteiNum = static_cast<short>(count + 1);
    return;
  }
  // Full: the oldest clause lost an entry over the end and goes whole. The
  // entry just put in front stays, even when it carries the same stamp.
  int n = kConfirmedMax;
  // If three entries of a full list carried the oldest stamp, one fell off and the other two are
  // cleared here, leaving 48.
  while (n > 1 && m.ausEnumStamp[n - 1] == oldest) {
    --n;
    m.ausEnumKakutei[n] = 0;
    m.ausEnumStamp[n] = 0;
  }
  m.sEnumKakuteiNum = static_cast<short>(n);
}

// Drops aged entries, closes the gaps and renumbers the stamps from the oldest one kept, so the
// 16-bit counter stays small.
void CBunmyaku::EnumChkConfirmedNum() {
  if (m_pBunyaData == nullptr) return;
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  const int count = std::clamp<int>(m.sEnumKakuteiNum, 0, kConfirmedMax);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // At stamp 40 an entry stamped 8 is 32 behind and stays; one stamped 7 goes.
    if (static_cast<int>(m_nEnumStamp) - static_cast<int>(m.ausEnumStamp[i]) > kConfirmedAge) continue;
    m.ausEnumKakutei[kept] = m.ausEnumKakutei[i];
    m.ausEnumStamp[kept] = m.ausEnumStamp[i];
    ++kept;
  }
  for (int i = kept; i < kConfirmedMax; ++i) {
    m.ausEnumKakutei[i] = 0;
    m.ausEnumStamp[i] = 0;
  }
  m.sEnumKakuteiNum = static_cast<short>(kept);
  if (kept == 0) {
    EnumClearHistry();
    return;
  }
  // The last kept entry is the oldest. Stamps 40, 38, 38 with the counter at 41 become 2, 0, 0
  // with the counter at 3, so the distances are unchanged.
  const WORD base = m.ausEnumStamp[kept - 1];
  for (int i = 0; i < kept; ++i) {
    if (m.ausEnumStamp[i] != 0) m.ausEnumStamp[i] = static_cast<WORD>(m.ausEnumStamp[i] - base);
  }
  m_nEnumStamp = static_cast<WORD>(m_nEnumStamp - base);
  // A base ahead of the counter wraps around: 5 - 9 gives 65532, which clears the list.
  if (m_nEnumStamp >= kStampLimit) EnumClearHistry();
}

// Empties the confirmed list and restarts its stamps, the counter even without a data block. The
// three sentence groups are left as they are.
void CBunmyaku::EnumClearHistry() {
  m_nEnumStamp = 0;
  if (m_pBunyaData == nullptr) return;
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  std::memset(m.ausEnumKakutei, 0, sizeof m.ausEnumKakutei);
  std::memset(m.ausEnumStamp, 0, sizeof m.ausEnumStamp);
  m.sEnumKakuteiNum = 0;
}

int CBunmyaku::EnumMatchBunnoKakutei(const BUN_DATA& data, short k) {
  if (m_pBunyaData == nullptr) return 0;
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  const int count = std::clamp<int>(m.sEnumKakuteiNum, 0, kConfirmedMax);
  if (k < 0 || k >= count) return 0;
  const WORD stamp = m.ausEnumStamp[k];
  // The target's position in the conversion adds to the distance. At position 3 with the counter
  // at 40, stamp 12 gives 31 and is accepted; stamp 11 gives 32 and is too old.
  if (m_nCurPar + static_cast<int>(m_nEnumStamp) - static_cast<int>(stamp) > kConfirmedAge - 1) return 0;
  // Entries of one clause share a stamp and lie together, so the run from k covers the rest of
  // that clause.
  for (int j = k; j < count && m.ausEnumStamp[j] == stamp; ++j) {
    if (m.ausEnumKakutei[j] != 0 && EnumMatchBunnoCore(data, m.ausEnumKakutei[j], 1)) return 1;
  }
  return 0;
}
