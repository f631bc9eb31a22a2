// CAnalysis: co-occurrence selection. After the dependency selection has
// chosen among the eight slots of a kernel pass, one step of this
// selection matches neighbouring clauses of the slots by co-occurrence,
// settles a clause that would be given two different words, and chooses
// the selected slot and the runner-up again so that a slot whose clauses
// are related wins over the dependency choice. A state word carries the
// clause pair reached from one kernel pass to the next.
#include <cstring>

#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

// The three states with bit 0x1000 are compared whole. Fresh only moves on to armed, with no match
// in that step. Armed starts with clauses 2-3, and governing matches the clause before the kernel
// with clause 3.
constexpr SHORT kStateFresh = 0x1000;
constexpr SHORT kStateArmed = 0x1001;
constexpr SHORT kStateGoverning = 0x1014;

// The priority mark of clause k: 0x800, 0x200, 0x80.
short Mark(int k) { return static_cast<short>(0x80 << (2 * (3 - k))); }

// True when nothing follows the word inside its clause. Null answers false, so a caller's negated
// test also holds for an absent answer.
bool Bare(const void* k) { return k != nullptr && L(k) == S(k); }

// Stops at the first difference or at a shared terminator. Two notations that fill all kHyokiUnits
// without a terminator still compare equal, and the loop never runs past that size.
bool SameHyoki(const WCHAR* a, const WCHAR* b) {
  for (int i = 0; i < kHyokiUnits; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

// A word that gives way to a competing relation of its route.
bool DownHyoki(const WCHAR* w) {
  // Two units an entry are enough for SameHyoki: at index 1 the entry holds 0, so the comparison
  // ends there, either on a difference or on the shared terminator.
  static const WCHAR kDown[][2] = {{u'会', 0}, {u'住', 0}};
  for (const auto& d : kDown) {
    if (SameHyoki(w, d)) return true;
  }
  return false;
}

}  // namespace

// The word a clause's result holds, null when none.
static const CCatTng* Word(const CAT_KH* c) {
  return c != nullptr && c->nKind != 0 ? c->pTng : nullptr;
}

// Whether a relation code of clause k of slot p counts: clause 3 always;
// otherwise a code with bit 0x80 only while the reference slot's clause k
// holds a word of the same notation.
bool CAnalysis::CatSelCounts(short k, short p, short code) {
  if (code == 0) return false;
  // Clause 2 of slots 3 and 7 never counts, whatever its code; this comes before the test of bit
  // 0x80.
  if (k == 2 && p % kRouteSlots == 3) return false;
  if (k == 3 || !(code & 0x80)) return true;
  // Clause 1 is compared with the slot selected before this step, clause 2 with the saved best
  // slot of its own route. An invalid reference index makes the relation not count.
  const short ref = k == 1 ? m_nCatSavedSel[0] : m_nCatSavedBest[p / kRouteSlots];
  if (!SlotOkIndex(ref)) return false;
  const CCatTng* mine = Word(GetCat(k, p));
  const CCatTng* theirs = Word(GetCat(k, ref));
  return mine != nullptr && theirs != nullptr && SameHyoki(mine->tango.wzHyoki, theirs->tango.wzHyoki);
}

// The lookup fields of the analyser that the co-occurrence lookups share
// with segmentation; a selection step gives them back as it found them, so
// that matching changes the analysis only through the relations it records.
struct CatLookKeep {
  explicit CatLookKeep(CAnalysis& a) : a_(a) {
    std::memcpy(yomi_, a.m_szLookYomi, sizeof yomi_);
    std::memcpy(hin_, a.m_byKkrHin, sizeof hin_);
    std::memcpy(hyoki_, a.m_wzHyoki, sizeof hyoki_);
    std::memcpy(info_, a.m_byWordInfo, sizeof info_);
    word_ = a.m_dwWordInfo;
    mode_ = a.m_nLookMode;
    start_ = a.m_nLookStart;
    end_ = a.m_nLookEnd;
    hyokiLen_ = a.m_nHyokiLen;
  }
  ~CatLookKeep() {
    std::memcpy(a_.m_szLookYomi, yomi_, sizeof yomi_);
    std::memcpy(a_.m_byKkrHin, hin_, sizeof hin_);
    std::memcpy(a_.m_wzHyoki, hyoki_, sizeof hyoki_);
    std::memcpy(a_.m_byWordInfo, info_, sizeof info_);
    a_.m_dwWordInfo = word_;
    a_.m_nLookMode = mode_;
    a_.m_nLookStart = start_;
    a_.m_nLookEnd = end_;
    a_.m_nHyokiLen = hyokiLen_;
  }
  // A copy would write the same fields back a second time when it is destroyed, so the object
  // can't be copied.
  CatLookKeep(const CatLookKeep&) = delete;
  CatLookKeep& operator=(const CatLookKeep&) = delete;

 private:
  CAnalysis& a_;
  // The sizes come from the members themselves, so a resized lookup field is still saved and
  // restored whole.
  unsigned char yomi_[sizeof CAnalysis::m_szLookYomi];
  BYTE hin_[sizeof CAnalysis::m_byKkrHin];
  WCHAR hyoki_[sizeof CAnalysis::m_wzHyoki / sizeof(WCHAR)];
  BYTE info_[sizeof CAnalysis::m_byWordInfo];
  DWORD word_;
  SHORT mode_, start_, end_, hyokiLen_;
};

// One selection step: saves the dependency choice, lets already known relations spread between
// slots, runs the matches the state asks for, then restores the choice and selects again with the
// new relations. The low state bits name the next match: 2 for clauses 1-2, 1 for 2-3, 4 for 1-3.
// From state 2 with no relation found it goes 2, 1, 4 and ends at 2 again.
void CAnalysis::CatSelMain() {
  const CatLookKeep keep(*this);
  m_nCatSavedSel[0] = m_nSelSlot[0];
  m_nCatSavedNext[0] = m_nSelSlot[1];
  for (int r = 0; r < kRouteCount; ++r) {
    m_nCatSavedBest[r] = m_nSelRouteBest[r];
    m_nCatSavedSecond[r] = m_nSelRouteSecond[r];
  }
  // Copying precedes the choice because CatSelSet counts copied relations too. What CatSelSet(1)
  // selects lasts only until the saved values are put back after the loop.
  CatSelCopy();
  CatSelSet(1);
  // Pass 1 is not one that CatGetResult hands to the context re-analyser, and second-word mode 2
  // lets it write the second word, which mode 1 would skip.
  m_nCatPass = 1;
  m_nCatKh2Mode = 2;

  // At most three clause pairs a step: 1-2, 2-3, then 1-3.
  for (int guard = 0; guard < 4; ++guard) {
    const SHORT S = m_nCatSelState;
    // Drops the three step bits and 0x1000 but keeps the history bits: 0x161 gives 0x160, 0x1014
    // gives 0x10.
    const SHORT E = static_cast<SHORT>(S & 0xEFF8);
    const short X = (S & 0x10) ? ANS_SP : ANS_A;
    // The whole-value tests must stay ahead of the bit tests: 0x1001 also has bit 0x01 and 0x1014
    // has bit 0x04, so either would otherwise fall into an ordinary step.
    if (S == kStateFresh) {
      m_nCatSelState = kStateArmed;
      break;
    }
    if (S == kStateGoverning) {
      // CatGetResult reads the state during the match: only at 4116, which is 0x1014, does it
      // store this pair's code in nCode3. The state may therefore change only after the call. Bit
      // 0x10 survives in both outcomes, 0x152 and 0x12, so ANS_SP stays the first clause.
      const short r = CatMatMain(ANS_SP, ANS_ROW);
      m_nCatSelState = static_cast<SHORT>(r == 1 ? E | 0x142 : E | 2);
      break;
    }
    if (S == kStateArmed) {
      const short r = CatMatMain(ANS_B, ANS_ROW);
      m_nCatSelState = r == 1 ? 0x162 : 2;
      break;
    }
    if (S & 0x01) {
      const short r = CatMatMain(ANS_B, (S & 0x02) ? ANS_B : ANS_ROW);
      // 3 is CatGetResult's answer when clause 2 already held a word of another notation and the
      // new word was put in m_apCatTngRow instead. The conflict sets the next state itself, so the
      // step ends.
      if (r == 3) {
        CatSelConflict(S);
        break;
      }
      // Bit 0x400 remembers for the 1-3 step that clauses 2-3 were related: 0x161 becomes 0x564
      // with a relation, 0x164 without.
      m_nCatSelState = static_cast<SHORT>(r == 1 ? E | 0x404 : E | 4);
      continue;
    }
    if (S & 0x02) {
      const short r = CatMatMain(X, ANS_B);
      m_nCatSelState = static_cast<SHORT>(r == 1 ? E | 0x161 : E | 1);
      continue;
    }
    if (S & 0x04) {
      // With ANS_SP as first clause CatGetResult stores this code in nCode4 only when the state is
      // exactly 20, that is 0x14.
      const short r = CatMatMain(X, ANS_ROW);
      if (r == 1) {
        // Bits 0x100 and 0x200 later tell CatSelConflict which codes of clause 2 to clear, nCode3
        // and nCode4. So 0x564 ends as 0x361 and 0x164 as 0x261; bit 1 makes the next step begin
        // with clauses 2-3.
        m_nCatSelState = (E & 0x400) ? 0x361 : 0x261;
      } else {
        // Without a 1-3 relation the next step begins with clauses 1-2: 0x564 gives 0x162, 0x164
        // gives 0x22, and 0x04 gives 2.
        SHORT next = (E & 0x40) ? 0x22 : 2;
        if (E & 0x400) next |= 0x140;
        m_nCatSelState = next;
      }
    }
    break;
  }

  // The closing choice must start from the dependency selection, not from what CatSelSet(1) moved;
  // otherwise its priorities and its reference slot would disagree.
  m_nSelSlot[0] = m_nCatSavedSel[0];
  m_nSelSlot[1] = m_nCatSavedNext[0];
  for (int r = 0; r < kRouteCount; ++r) {
    m_nSelRouteBest[r] = m_nCatSavedBest[r];
    m_nSelRouteSecond[r] = m_nCatSavedSecond[r];
  }
  CatSelSet(0);
}

// The clause 2-3 match proposed another word for clause 2 than its
// relation with clause 1 gave it.
void CAnalysis::CatSelConflict(SHORT state) {
  const short g = m_nCatBun;
  CAT_KH* X = GetCat(ANS_B, g);
  CAT_KH* Y = GetCat(ANS_ROW, g);
  if (X == nullptr || Y == nullptr) return;
  // Both slot arguments are the same, so only the two relations of clause 2 compete. On an equal
  // rank CatSelChkOr answers 1 and the new word is taken.
  if (CatSelChkOr(ANS_B, ANS_ROW, g, g) <= 0) {
    // The earlier word stays: both ends of the 2-3 relation are cleared and clause 3 loses its
    // result, so no half relation is counted later.
    X->nCode1 = 0;
    Y->nCode3 = 0;
    Y->nKind = 0;
    m_nCatSelState = 0x22;
    return;
  }
  // The relations with earlier clauses belonged to the replaced word, so the codes the state
  // reports are cleared before the new word comes in.
  if (state & 0x100) X->nCode3 = 0;
  if (state & 0x200) X->nCode4 = 0;
  m_nCatSelState = 0x162;
  // Copies the contents, not the pointer, so clause 2 keeps its own word slot and the row's slot
  // stays where it was.
  if (X->pTng != nullptr && m_apCatTngRow[g] != nullptr) *X->pTng = *m_apCatTngRow[g];
}

// Gives each slot a priority and takes the highest. The base is 4 for the selected route, plus 2
// for a route's best slot or 1 for its second, at most 6; relation marks from 0x80 upward outweigh
// it. The argument is 1 in the provisional call and 0 in the closing one, where CatSelDenyAB does
// more.
void CAnalysis::CatSelSet(short final) {
  short prio[kSlotCount];
  for (short p = 0; p < kSlotCount; ++p) {
    // -1 takes a slot out of the contest: clause 2 has no reading although clause 3 starts after
    // position 0.
    if (!CatHasYomi(ANS_B, p) && GetYomiPos(ANS_ROW, p) != 0) {
      prio[p] = -1;
      continue;
    }
    prio[p] = p / kRouteSlots == m_nCatSavedSel[0] / kRouteSlots ? 4 : 0;
    if (p == m_nCatSavedBest[0] || p == m_nCatSavedBest[1])
      prio[p] += 2;
    else if (p == m_nCatSavedSecond[0] || p == m_nCatSavedSecond[1])
      prio[p] += 1;
  }
  for (short p = 0; p < kSlotCount; ++p) {
    if (prio[p] == -1) continue;
    for (short k = ANS_A; k <= ANS_ROW; ++k) {
      const CAT_KH* c = GetCat(k, p);
      // Only nCode3, the relation with the clause directly before, earns a mark. An earlier clause
      // outweighs all later ones together: 0x800 is 2048, while 0x200, 0x80 and a base of 6 make
      // 646.
      if (c != nullptr && c->nKind != 0 && CatSelCounts(k, p, c->nCode3)) prio[p] |= Mark(k);
    }
  }

  // A title after a name keeps the name's relation.
  for (short p = 0; p < kSlotCount; ++p) {
    if (p % kRouteSlots != 1 && p % kRouteSlots != 2) continue;
    const CatYomi y3 = ClauseYomi(*this, ANS_ROW, p);
    // Both titles take five half-width units, the voicing mark being a unit of its own, so a
    // shorter clause 3 can't hold either.
    if (GetYomiLen(ANS_ROW, p) <= 4 || !(y3.begins(u"ｶﾞｸｼｬ"_y) || y3.begins(u"ﾌﾞﾁｮｳ"_y))) continue;
    const short b = static_cast<short>(p & ~3);
    CAT_KH* b1 = GetCat(ANS_A, b);
    const CAT_KH* b2 = GetCat(ANS_B, b);
    // CopyCat stands last because it writes: slot p receives clause 1's result only when the
    // route's first slot has clauses 1 and 2 related at both ends.
    if (b1->nKind && b1->nCode1 && b2->nKind && b2->nCode3 && m_aCatTng.CopyCat(GetCat(ANS_A, p), b1))
      prio[p] |= 0x200;
  }

  short order[kSlotCount];
  // Sorts slots by falling priority before CatSelDenyAB removes marks. The runner-up below thus
  // follows the relations as found, while the winner follows the marks that remain.
  for (short n = 0; n < kSlotCount; ++n) order[n] = n;
  for (short n = 0; n < kSlotCount; ++n) {
    for (short i = static_cast<short>(n + 1); i < kSlotCount; ++i) {
      if (prio[order[n]] < prio[order[i]]) {
        const short t = order[n];
        order[n] = order[i];
        order[i] = t;
      }
    }
  }
  CatSelDenyAB(prio, final);

  short w = 0;
  // The strict comparison leaves a tie to the lower slot number.
  for (short p = 1; p < kSlotCount; ++p) {
    if (prio[p] > prio[w]) w = p;
  }
  // A relation between two words read across a reading's opening particle
  // moves no cut where the selection kept the particle apart: the pair is
  // evidence for the words, not that the reading begins with one.
  const short chosen = m_nSelSlot[0];
  const bool acrossOpening = SlotOkIndex(w) && OpeningRunPath(chosen) && !OpeningRunPath(w) &&
                             GetYomiPos(ANS_B, w) == 0;
  // Bases reach 6 at most and the smallest mark is 0x80, so 16 asks for at least one surviving
  // mark. Without one the selected slot stays.
  if (prio[w] >= 16 && w != chosen && !acrossOpening) {
    const short o = m_nSelSlot[0];
    m_nSelSlot[0] = w;
    m_nSelRouteBest[w / kRouteSlots] = w;
    // The runner-up must lie in the winner's route: the old selection if it does, else that
    // route's second slot.
    m_nSelSlot[1] = SlotOkIndex(o) && o / kRouteSlots == w / kRouteSlots
                        ? o
                        : m_nSelRouteSecond[w / kRouteSlots];
  }
  const short sel = m_nSelSlot[0];
  if (!SlotOkIndex(sel)) return;
  for (short n = 0; n < kSlotCount; ++n) {
    const short u = order[n];
    if (u == sel || u / kRouteSlots != sel / kRouteSlots) continue;
    // Only the best-ranked other slot of the route is considered. A runner-up of -1 means none and
    // isn't filled in here.
    if (m_nSelSlot[1] != -1 && m_nSelSlot[1] != u) m_nSelSlot[1] = u;
    break;
  }
  const short run = m_nSelSlot[1];
  // A runner-up whose clause 3 starts before the selected slot ends is kept. Otherwise it is
  // dropped once the selected clause 3 holds a result.
  if (SlotOkIndex(run) && GetYomiPos(ANS_ROW, run) < GetYomiPos(ANS_END, sel)) return;
  const CAT_KH* c3 = GetCat(ANS_ROW, sel);
  if (c3 != nullptr && c3->nKind != 0) m_nSelSlot[1] = -1;
}

// Takes marks away from slots whose relation is too weakly grounded against the selected slot s.
// It clears bits in prio only, so the base survives and the slot can still rank. Rules a to e
// compare each slot with s; the last loops compare slots with one another.
void CAnalysis::CatSelDenyAB(short* prio, short final) {
  const short s = m_nSelSlot[0];
  if (!SlotOkIndex(s)) return;
  // Nonzero when clause k has a counted relation with an earlier clause. A code in nCode4
  // overwrites the 2 with 1, but the tests below ask only for zero or nonzero. The table isn't
  // updated after a denial.
  short F[4][kSlotCount] = {};
  for (short p = 0; p < kSlotCount; ++p) {
    for (short k = ANS_A; k <= ANS_ROW; ++k) {
      const CAT_KH* c = GetCat(k, p);
      if (!CatHasYomi(k, p) || c == nullptr || c->nKind == 0) continue;
      if (CatSelCounts(k, p, c->nCode3)) F[k][p] = 2;
      if (CatSelCounts(k, p, c->nCode4)) F[k][p] = 1;
    }
  }
  const auto deny = [&](short k, short p) { prio[p] = static_cast<short>(prio[p] & ~Mark(k)); };
  const auto end = [&](short k, short p) {
    return static_cast<short>(GetYomiPos(k, p) + GetYomiLen(k, p));
  };
  const auto inBest = [&](short p) { return p == m_nSelRouteBest[0] || p == m_nSelRouteBest[1]; };
  const auto wordHyoki = [&](short k, short p) -> const WCHAR* {
    const CCatTng* t = Word(GetCat(k, p));
    return t != nullptr ? t->tango.wzHyoki : nullptr;
  };
  const short sRoute = s / kRouteSlots;

  for (short p = 0; p < kSlotCount; ++p) {
    if (prio[p] == -1) continue;
    const short pRoute = p / kRouteSlots;
    for (short m = 0; m <= 1; ++m) {
      const SHORT* V = m == 0 ? m_nSlotScoreFront : m_nSlotScore;
      if (!CatHasYomi(m, p) || !CatHasYomi(static_cast<short>(m + 1), p)) continue;
      // Clause 1 is judged only for slots of the second route while the first route is selected.
      if (m == 0 && !(pRoute == 1 && sRoute == 0)) continue;
      const short m1 = static_cast<short>(m + 1), m2 = static_cast<short>(m + 2);

      // a. The same word as slot 0's.
      bool same = false;
      const short ref = m == 0 ? s : static_cast<short>(p & ~3);
      // The reference must be slot 0, so `same` can hold only against that slot, and only if its
      // clause starts before p's clause ends.
      if (ref == 0 && F[m1][p] && F[m1][0]) {
        const WCHAR* w0 = wordHyoki(m1, 0);
        const WCHAR* wp = wordHyoki(m1, p);
        same = w0 != nullptr && wp != nullptr && SameHyoki(w0, wp) &&
               GetYomiPos(m1, 0) < end(m1, p);
      }

      const short totalP = GetYomiLen(ANS_SUM, p), totalS = GetYomiLen(ANS_SUM, s);
      const short end3p = GetYomiPos(ANS_END, p), end3s = GetYomiPos(ANS_END, s);
      const short start3s = GetYomiPos(ANS_ROW, s);

      // b. Coverage.
      if (end(m1, p) != end(m1, s) && !same && F[m1][p] && !F[m2][p] && !F[m1][s]) {
        const short d = static_cast<short>(totalS - totalP);
        const short n = CatSyllablesAt(end3p, d);
        bool relief = false;
        // Relief is open to a slot that covers at least as much as s, or to one of the other route
        // short by one syllable at most. With totals 12 and 10, d is 2, and those two units must
        // make no more than one syllable.
        if (d < 1 || (n <= 1 && sRoute != pRoute)) {
          const BYTE* vm = GetTngVec(m, p);
          const BYTE* vm1 = GetTngVec(m1, p);
          const bool bare = Bare(GetAns(m, p));
          // The allowed score gap depends on the grammar: 10 where the class tests hold, 5 for any
          // bare clause, none otherwise. Against a score of 50, a bare clause passes at 45.
          relief = (bare && vm != nullptr && ((vm[13] & 0xCC) || IsTotalHinSetubi(m, p)) &&
                    !(vm[0] & 0x08) && IsTotalHinSetubi(m1, p) && V[p] >= V[s] - 10) ||
                   (IsTotalHinSettouT(m, p) && vm1 != nullptr && (vm1[13] & 0xC0) &&
                    V[p] >= V[s] - 10) ||
                   (bare && V[p] >= V[s] - 5) || V[p] >= V[s] ||
                   (m == 1 && inBest(p) && V[p] >= V[s] - 10 && SepSelKakari3(1, 2, p) > 0);
        }
        if (!relief) {
          // Last resort for clause 2 in a route's best slot: five points ahead of s and fewer than
          // three syllables short.
          const bool kept = (d < 0 || CatSyllablesAt(end3p, d) < 3) && m == 1 && inBest(p) &&
                            V[p] >= V[s] + 5;
          if (!kept) deny(m1, p);
        }
      }

      // c. Length.
      if ((totalP < totalS || end3p <= start3s) && F[m1][p] && !F[m1][s]) {
        const short n = CatSyllablesAt(end3p, static_cast<short>(end3s - end3p));
        const short base = m == 0 ? 0 : static_cast<short>(p & ~3);
        const CatYomi next = ClauseYomi(*this, m2, p);
        bool grounds = (start3s < end3p && V[p] >= V[s] + 10) || (V[p] >= V[s] + 5 && n < 3) ||
                       (same && (sRoute == 1 || !CatHasYomi(m2, base)) &&
                        (n < 2 || Bare(GetAns(m, p)) || next.at(0) == 0xB0));
        // Ending before clause 3 of s starts voids all grounds. Ending exactly there needs the
        // same word and a lead of ten points.
        if (end3p < start3s) grounds = false;
        if (!grounds || (end3p == start3s && !(same && V[p] >= V[s] + 10))) deny(m1, p);
      }

      // d. Independence of a prefixed clause.
      const bool indep = m == 0 ? pRoute != sRoute : pRoute == sRoute;
      if (indep && (B(GetAns(m, p), 3) || B(GetAns(m1, p), 3)) && F[m1][p] && !F[m2][p] &&
          !F[m1][s] && p != s) {
        // The lower slot is passed first, so the answer names the preferred one by position: 2
        // denies p when p is first, 1 when p is second, and 0 leaves it to the candidate
        // comparison.
        const short r = SepSelIsRokuiin(m1, p < s ? p : s, p < s ? s : p, 1);
        bool test = false;
        if (p < s) {
          if (r == 2) deny(m1, p);
          test = r == 0;
        } else {
          if (r == 1) deny(m1, p);
          test = r == 0;
        }
        if (test) {
          const CCatTng* t = Word(GetCat(m1, p));
          const KHSUB* cand = t != nullptr ? t->pKhsub : nullptr;
          const CKohoCommon* sa = GetAns(m1, s);
          // A missing candidate or answer counts as disagreement, so the mark is removed.
          const bool agree = cand != nullptr && sa != nullptr && B(cand, 4) == B(sa, 4) &&
                             B(cand, 5) == B(sa, 5) &&
                             (!B(cand, 3) || (B(cand, 40) == B(sa, 40) && B(cand, 41) == B(sa, 41)));
          if (!agree) deny(m1, p);
        }
      }

      // e. The same span in the other route.
      if (final == 0 && pRoute != sRoute && end(m1, p) == end(m1, s) && !same && F[m1][p] && F[m1][s])
        deny(m1, p);
    }
    // A slot whose only relation is at clause 1 loses that mark when the selected slot's only
    // relation is at clause 3.
    if (F[1][p] && !F[1][s] && !F[2][p] && !F[2][s] && !F[3][p] && F[3][s])
      prio[p] = static_cast<short>(prio[p] & ~0x800);
  }

  // Competition between slots.
  for (short n = 0; n <= 1; ++n) {
    const short n1 = static_cast<short>(n + 1), n2 = static_cast<short>(n + 2);
    for (short G = 0; G < kSlotCount; ++G) {
      for (short i = 0; i < kSlotCount; ++i) {
        if (G == i || prio[G] == -1 || prio[i] == -1) continue;
        if (!(F[n1][G] && !F[n2][G] && !F[n1][i] && F[n2][i])) continue;
        if (CatSelChkOr(n1, n2, G, i) <= 0) {
          deny(n2, G);
          continue;
        }
        // Slot i's relation with the following clause won, so G loses its mark. In the closing
        // call i also receives G's word for clause n and the code that goes with it, if both share
        // a route and G is its first or best slot.
        deny(n1, G);
        if (final == 0 && G / kRouteSlots == i / kRouteSlots &&
            (G == (G & ~3) || G == m_nSelRouteBest[G / kRouteSlots]) &&
            m_aCatTng.CopyCat(GetCat(n, i), GetCat(n, G)))
          GetCat(n1, i)->nCode3 = GetCat(n1, G)->nCode3;
      }
    }
  }
}

// Weighs the relation of clause N with an earlier clause in slot f against its relation with the
// next clause in slot i. Positive favours i, negative favours f, and callers treat 0 like
// negative. The tests run from strongest to weakest, so their order decides: the slot that reaches
// further wins before any code is read.
short CAnalysis::CatSelChkOr(short N, short, short f, short i) {
  const short N1 = static_cast<short>(N + 1);
  if (f != i) {
    const short ef = GetYomiPos(ANS_END, f), ei = GetYomiPos(ANS_END, i);
    if (ef > ei) return -1;
    if (ei > ef) return 1;
  }
  const CAT_KH* cf = GetCat(N, f);
  const CAT_KH* ci = GetCat(N, i);
  if (cf == nullptr || ci == nullptr) return 0;
  if (f / kRouteSlots == i / kRouteSlots) {
    const CCatTng* t = cf->pTng;
    if (t != nullptr && DownHyoki(t->tango.wzHyoki)) return 1;
  }
  if (cf->nCode3 == 0 && ci->nCode1 != 0) return 1;
  if (cf->nCode3 != 0 && ci->nCode1 == 0) return -1;
  {
    const CCatTng* t = Word(GetCat(N1, i));
    const KHSUB* cand = t != nullptr ? t->pKhsub : nullptr;
    const CKohoCommon* fa = GetAns(N1, f);
    if (cand != nullptr && B(cand, 3) && i != m_nSelSlot[0] && fa != nullptr && fa->realln > 0 &&
        (B(fa, 4) != B(cand, 4) || B(fa, 5) != B(cand, 5)))
      return -1;
  }
  const short o = cf->nCode3 != 0 ? cf->nCode3 : cf->nCode4;
  if (o == 0) return 0;
  const short n = ci->nCode1;
  // A smaller low digit is the stronger relation, then bit 0x10 decides. Old 0x12 against new 0x11
  // gives 1; old 0x12 against new 0x02 gives -1.
  if ((n & 0x0F) < (o & 0x0F)) return 1;
  if ((o & 0x0F) < (n & 0x0F)) return -1;
  if ((n & 0x10) && !(o & 0x10)) return 1;
  if ((o & 0x10) && !(n & 0x10)) return -1;
  // Scores matter only when clause N starts at different places, and only by more than 2 points.
  if (GetYomiPos(N, f) != GetYomiPos(N, i)) {
    if (m_nSlotScore[f] > m_nSlotScore[i] + 2) return -1;
    if (m_nSlotScore[i] > m_nSlotScore[f] + 2) return 1;
  }
  if (f == i) return 1;
  if ((n & 0x0F) == 1 && !Bare(GetAns(static_cast<short>(N - 1), i))) return -1;
  return GetYomiPos(N1, f) == GetYomiPos(N1, i) ? -1 : 1;
}

// Fills empty results from slots that already have a relation: clause 1 of slot 4 from slot 0, and
// clause 2 of a route's later slots from the earlier slots of that route.
void CAnalysis::CatSelCopy() {
  for (short k = ANS_A; k <= ANS_B; ++k) {
    for (short p = 0; p < kSlotCount; ++p) {
      const short first = static_cast<short>(p & ~3);
      if (k == ANS_A ? p != 4 : p % kRouteSlots == 0) continue;
      CAT_KH* mine = GetCat(k, p);
      if (!CatHasYomi(k, p) || !CatHasYomi(static_cast<short>(k + 1), p) || mine->nKind != 0)
        continue;
      const short qFirst = k == ANS_A ? 0 : first;
      const short qEnd = k == ANS_A ? 1 : p;
      for (short q = qFirst; q < qEnd; ++q) {
        CAT_KH* theirs = GetCat(k, q);
        if (theirs->nKind == 0) continue;
        // Finds the clause at the other end of the relation; a result without such a code is not
        // copied.
        short partner = -1;
        if (theirs->nCode3 != 0)
          partner = static_cast<short>(k - 1);
        else if (k == ANS_B && theirs->nCode4 != 0)
          partner = ANS_CUR;
        if (partner < 0) continue;
        // The word is taken over only if slot p has a candidate of its own for it. The copied
        // pointer is then replaced, since it would name the candidate of slot q.
        const KHSUB* cand = SepSftGetCatKoho(k, p, q);
        if (cand == nullptr) continue;
        const bool ok = m_aCatTng.CopyCat(mine, theirs) != 0;
        if (ok && mine->pTng != nullptr) {
          CCatTng& t = *mine->pTng;
          t.pKhsub = const_cast<KHSUB*>(cand);
          const CHinsiView pos(t.abyHin);
          // Moves the word's class to the one the candidate has. The second test sees the result
          // of the first, so a candidate with both classes ends as a verb.
          if ((pos.VerbClass() & hinbit::kSahenVerb) && (V(cand, 13) & hinbit::kSahenNoun)) {
            pos.VerbClass() &= static_cast<BYTE>(~hinbit::kSahenVerb);
            pos.NounClass() |= hinbit::kSahenNoun;
          }
          if ((pos.NounClass() & hinbit::kSahenNoun) && (V(cand, 15) & hinbit::kSahenVerb)) {
            pos.NounClass() &= static_cast<BYTE>(~hinbit::kSahenNoun);
            pos.VerbClass() |= hinbit::kSahenVerb;
          }
        }
        CAT_KH* their = GetCat(partner, q);
        // The other end is copied as well, so the relation stands on both clauses. If copying the
        // word failed, the next slot is tried.
        if (their != nullptr && their->nKind != 0) m_aCatTng.CopyCat(GetCat(partner, p), their);
        if (ok) break;
      }
    }
  }
}

// Answers 1 for two bare clauses with noun classes followed by a clause that passes the class
// limits. A missing third clause gives 0.
short CAnalysis::CatSelChkShortAB(short N, short slot, short) {
  const short N1 = static_cast<short>(N + 1), N2 = static_cast<short>(N + 2);
  const BYTE* v = GetTngVec(N, slot);
  const BYTE* v1 = GetTngVec(N1, slot);
  const BYTE* v2 = GetTngVec(N2, slot);
  if (!Bare(GetAns(N, slot)) || !Bare(GetAns(N1, slot)) || v == nullptr || v1 == nullptr ||
      v[13] == 0 || v1[13] == 0)
    return 0;
  if (!CatHasYomi(N2, slot) || v2 == nullptr) return 0;
  // Taken together, the limits leave byte 15 only the value 0 and byte 16 only 0 or 4.
  return v2[15] < 4 && v2[16] < 8 && !(v2[15] & 3) && !(v2[16] & 3) && !(v2[14] & 0x02) ? 1 : 0;
}
