// CAnalysis: the shift of the answers after a clause was written out. The
// chosen slot's route A answer becomes the current clause, the B answers
// of the chosen slot and of the alternative become the two routes' A
// answers, and the row answers of those slots are expanded into the next
// B answers. On the way each route sets aside an alternative candidate for
// the clause after its A answer.
//
// Candidate records of a clause never hold two candidates of one row
// number (KohoNo, the record's wRowNo); the current clause and an A answer
// keep at most four.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_tng.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;

// Adds a candidate to a list of four records unless its row number stands
// there already; the record it is in, or null when the list is full.
KHSUB* AddCandidate(KHSUB (&rows)[kKohoCurCount], const KHSUB* c) {
  // The whole list is searched for the row number before a free place is taken, so a gap left in
  // front cannot let a second record of one row in. A match is returned as it stands and not
  // overwritten: whoever adds a row first decides its contents, and callers add the records that
  // matter most first.
  for (KHSUB& r : rows) {
    if (r.byState != 0 && r.wRowNo == c->wRowNo) return &r;
  }
  for (KHSUB& r : rows) {
    if (r.byState == 0) {
      r = *c;
      return &r;
    }
  }
  return nullptr;
}

bool HasRow(const KHSUB (&rows)[kKohoCurCount], WORD no) {
  for (const KHSUB& r : rows) {
    if (r.byState != 0 && r.wRowNo == no) return true;
  }
  return false;
}

}  // namespace

// The order matters: SepSftA saves route answers that SepSftB overwrites, and SepSftB replaces
// invalid slot numbers in m_nSelSlot before they are used below.
void CAnalysis::SepSftMain() {
  SepSftA();
  if (m_nKnbNext > 0) SepSftB();
  // Slot 0 now holds the end of the new A answer. If the row answer after it would run past the
  // reading, the shift stops with the B answers and the counters below untouched: an end of 10 and
  // a row length of 5 stop a reading of 14 codes, while a length of 4 goes on.
  if (GetKnblst(0) + GetYomiLen(ANS_ROW, m_nSelSlot[0]) > m_nYomiLen) return;
  SepSftC();
  const short sel = m_nSelSlot[0], sel2 = m_nSelSlot[1];
  // The chosen slots' lengths are kept before the loop below zeroes them; an invalid slot leaves
  // the earlier value standing.
  if (SlotOkIndex(sel)) m_nUraLenSel[0] = m_nUraLen[sel];
  if (SlotOkIndex(sel2)) m_nUraLenSel[1] = m_nUraLen[sel2];
  for (short s = 0; s < kSlotCount; ++s) m_nUraLen[s] = m_nUraFlag[s] = 0;
  m_nUraSrc[0] = m_nUraSrc[1] = -1;
  // This reads the length of the B answer that SepSftC has just built, so it cannot move above
  // that call. The result is the end of route 0's B answer, and a positive value lets the next
  // shift run SepSftB.
  m_nKnbNext = static_cast<SHORT>(GetKnblst(0) + GetYomiLen(ANS_B, 0));
  m_nParaStep = 0;
  m_nSettogoOut = 0;
}

void CAnalysis::SepSftA() {
  const short sel = SlotOkIndex(m_nSelSlot[0]) ? m_nSelSlot[0] : 0;
  const short sel2 = SlotOkIndex(m_nSelSlot[1]) ? m_nSelSlot[1] : -1;
  // Slots are grouped by route, so the division gives the route whose A answer was chosen: with
  // four slots to a route, slot 5 belongs to route 1.
  const int a = sel / kRouteSlots;
  m_AnsCur = m_aAnsA[a];
  m_TangoCur = m_aTangoA[a];
  m_nNowMaxJiritsu = m_nGroupMaxJiritsu[a];
  m_nNowMaxJiritsu2 = m_nGroupMaxJiritsu[a + kRouteCount];
  m_AgnAns = m_aGroupAgnAns[a];
  for (KHSUB& koho : m_aKohoCur) koho = KHSUB{};

  // The co-occurrence results of the chosen slots come along, each pointing
  // at its candidate among the current clause's.
  const short paths[kRouteCount] = {sel, sel2};
  for (int r = 0; r < kRouteCount; ++r) {
    CAT_KH& cur = m_aCatCur[r];
    // The old result is released before the record is reset, since the reset drops the only
    // pointer used here to reach it.
    if (cur.pTng != nullptr) m_aCatTng.Release(&cur.pTng);
    cur = CAT_KH{};
    if (paths[r] < 0) continue;
    m_aCatTng.MoveCat(&cur, &m_aCatA[paths[r]]);
    if (cur.nKind == 0 || cur.pTng == nullptr || cur.pTng->pKhsub == nullptr) continue;
    // The result still points at a record outside the current clause, and SepSftB clears the A
    // candidates. The record of the same row is therefore copied into m_aKohoCur and the pointer
    // moved to that copy.
    const KHSUB* held = cur.pTng->pKhsub;
    const KHSUB* same = held;
    for (short k = 0; k < kKohoCurCount; ++k) {
      const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_A, paths[r], k));
      if (c != nullptr && c->wRowNo == held->wRowNo) {
        same = c;
        break;
      }
    }
    KHSUB* at = AddCandidate(m_aKohoCur, same);
    if (at != nullptr) cur.pTng->pKhsub = at;
  }
  // The chosen slot's other candidates come after those of the co-occurrence results. At most two
  // places are taken by then, so the results' records cannot be crowded out of the four.
  for (short k = 0; k < kKohoCurCount; ++k) {
    const KHSUB* c = static_cast<const KHSUB*>(GetKohoEx(ANS_A, sel, k));
    if (c != nullptr && !HasRow(m_aKohoCur, c->wRowNo)) AddCandidate(m_aKohoCur, c);
  }

  // Route 1's B answers start where its A answer ends.
  if (GetYomiLen(ANS_A, kRouteSlots) != 0) {
    // Both starts are worked back from the B position less the A length. With route 0's B at 7 and
    // A length 3 its clause starts at 4; if route 1's start differs and its A length is 5, its
    // boundary is set to 4 + 5 = 9.
    const short start0 = static_cast<short>(GetYomiPos(ANS_B, 0) - GetYomiLen(ANS_A, 0));
    const short start1 =
        static_cast<short>(GetYomiPos(ANS_B, kRouteSlots) - GetYomiLen(ANS_A, kRouteSlots));
    if (start0 != start1)
      SetKnblst(kRouteSlots,
                static_cast<short>(GetYomiPos(ANS_B, 0) + GetYomiLen(ANS_A, kRouteSlots) -
                                   GetYomiLen(ANS_A, 0)));
  }
  // SepSftB adds the new A answer's length to this start to get the end of route 0.
  SetYomiPos(ANS_A, 0, GetYomiPos(ANS_B, sel));
}

void CAnalysis::SepSftB() {
  // These are references, so the corrections below stay in m_nSelSlot for SepSftC and SepSftMain.
  short& sel = m_nSelSlot[0];
  short& sel2 = m_nSelSlot[1];
  if (!SlotOkIndex(sel)) sel = 0;
  if (!SlotOkIndex(sel2)) sel2 = -1;
  // A second path with the same start and length would give the same cut again, so route 1 is left
  // empty.
  if (sel2 != -1 && GetYomiPos(ANS_B, sel2) == GetYomiPos(ANS_B, sel) &&
      GetYomiLen(ANS_B, sel2) == GetYomiLen(ANS_B, sel))
    sel2 = -1;
  SepInit(ANS_A, -1);
  SepInitCat(ANS_A);
  if (sel2 != -1 && m_aAnsB[sel].byState == 0 && (m_aTangoB[sel].dwInfo & 0x80000000u)) sel2 = -1;
  for (KHSUB(&rows)[kKohoCurCount] : m_aKohoA) {
    for (KHSUB& koho : rows) koho = KHSUB{};
  }

  const short paths[kRouteCount] = {sel, sel2};
  for (short i = 0; i < kRouteCount; ++i) {
    const short b = static_cast<short>(kRouteSlots * i);
    const short path = paths[i];
    KHSUB(&rows)[kKohoCurCount] = m_aKohoA[i];
    if (path == -1) {
      m_aAnsA[i] = KHSUB{};
      SetKnblst(b, GetKnblst(0));
      continue;
    }
    const KHSUB& answer = m_aAnsB[path];
    m_aAnsA[i] = answer;
    // A co-occurrence result comes along, to all four slots of the route
    // when it concerns the clauses before.
    CAT_KH& from = m_aCatB[path];
    if (from.nKind != 0) {
      // The result is copied, not moved, because one source may fill several slots.
      const short slots = (from.nCode3 != 0 || from.nCode4 != 0) ? kRouteSlots : 1;
      for (short k = 0; k < slots; ++k) {
        CAT_KH& to = m_aCatA[b + k];
        if (!m_aCatTng.CopyCat(&to, &from) || to.pTng == nullptr || to.pTng->pKhsub == nullptr)
          continue;
        // The record is copied out before rows[0] is written, because on a later turn the source
        // may be any record. The result's part-of-speech bytes replace the record's own, and
        // byKakari is worked out after that because it is derived from the record. All filled
        // slots then share rows[0].
        KHSUB row = *to.pTng->pKhsub;
        std::memcpy(row.abyHinsi, to.pTng->abyHin, sizeof row.abyHinsi);
        row.byKakari = SepGetAnsKakari(&row);
        rows[0] = row;
        to.pTng->pKhsub = &rows[0];
      }
    }
    // The record in the slot's candidate list is preferred to the answer itself; the answer serves
    // when no candidate has its row number. If rows[0] already holds that row, AddCandidate leaves
    // it unchanged.
    const KHSUB* own = &answer;
    for (short k = 0; k < kKohoBCount; ++k) {
      const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_B, path, k));
      if (c != nullptr && c->wRowNo == answer.wRowNo) {
        own = c;
        break;
      }
    }
    AddCandidate(rows, own);
    // The candidate with the longest word among those of the answer's
    // prefixes, or a particle reading of the answer's stem.
    const KHSUB* longWord = nullptr;
    for (short k = 0; k < kKohoBCount; ++k) {
      const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_B, path, k));
      if (c == nullptr || c->bySettouLen != answer.bySettouLen ||
          c->bySuusiLen != answer.bySuusiLen)
        continue;
      // Only a strictly longer stem replaces the maximum, so the first of equal length wins: from
      // a maximum of 2, stems 3, 4, 4 pick the first 4. When none exceeds the value already held,
      // longWord stays null.
      if (c->byStemEnd > m_nGroupMaxJiritsu[i]) {
        m_nGroupMaxJiritsu[i] = c->byStemEnd;
        longWord = c;
      }
    }
    if (m_aCatA[b].nKind == 0 && answer.bySettouCode == 0) {
      const KHSUB* pick = longWord;
      // A longest word no longer than the answer's own offers no real alternative, so the particle
      // reading is looked for instead. That search may find nothing, and then no candidate is
      // added here.
      if (longWord == nullptr || answer.byStemEnd >= m_nGroupMaxJiritsu[i])
        pick = SepSftSelectKohoB(path, &answer);
      if (pick != nullptr) AddCandidate(rows, pick);
    }
    SepSftAgn(ANS_A, i);
    m_aTangoA[i] = m_aTangoB[path];
    // The remaining places are filled in list order. The answer and the alternative are already
    // in, so stopping at a full list loses only later candidates.
    for (short k = 0; k < kKohoBCount; ++k) {
      const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_B, path, k));
      if (c != nullptr && AddCandidate(rows, c) == nullptr) break;
    }
  }
  for (short i = 0; i < kRouteCount; ++i) {
    const short b = static_cast<short>(kRouteSlots * i);
    SetKnblst(b, static_cast<short>(GetYomiPos(ANS_A, b) + GetYomiLen(ANS_A, b)));
  }
}

void CAnalysis::SepSftC() {
  const short sel = m_nSelSlot[0], sel2 = m_nSelSlot[1];
  const short paths[kRouteCount] = {sel, sel2};
  for (CAT_KH& cat : m_aCatB) {
    if (cat.pTng != nullptr) m_aCatTng.Release(&cat.pTng);
    cat = CAT_KH{};
  }
  // The chosen row results move to the first B slot of their route before SepInitCat clears the
  // row set.
  for (short i = 0; i < kRouteCount; ++i) {
    if (SlotOkIndex(paths[i])) m_aCatTng.MoveCat(&m_aCatB[kRouteSlots * i], &m_aCatKh[paths[i]]);
  }
  SepInitCat(ANS_ROW);

  // The prohibition of each chosen slot, from its B answer before the B
  // answers are cleared, with the boundary state it leaves.
  short levels[kRouteCount] = {};
  // ParaKinshiSet leaves its state in members that the call for the second route overwrites, so
  // each route's state is kept here and put back just before its SepGetMainB.
  BYTE masks[kRouteCount] = {}, hins[kRouteCount] = {};
  SHORT flags[kRouteCount] = {};
  for (short i = 0; i < kRouteCount; ++i) {
    if (!SlotOkIndex(paths[i])) continue;
    levels[i] = ParaKinshiSet(paths[i]);
    masks[i] = m_byKinshiMask;
    hins[i] = m_byKinshiHin;
    flags[i] = m_nKinshiFlag;
  }
  SepInit(ANS_B, 0);
  SepInit(ANS_B, 1);
  for (short i = 0; i < kRouteCount; ++i) {
    if (!SlotOkIndex(paths[i])) continue;
    // The expansion is pointed at the slots of the route being built, 4, 5 and 6 for route 1, and
    // at its path as the chosen slot.
    for (short k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(kRouteSlots * i + k);
    m_nSelSlot[0] = paths[i];
    m_nParaStep = static_cast<SHORT>(paths[i] + 1);
    if (GetAns(ANS_ROW, paths[i]) != nullptr) {
      m_byKinshiMask = masks[i];
      m_byKinshiHin = hins[i];
      m_nKinshiFlag = flags[i];
      SepGetMainB(paths[i], levels[i]);
    } else if (i == 0 && m_nMitorokuLen > 0) {
      SepGetMitHyoki();
    }
  }
  // The slot numbers are put back because SepSftMain reads m_nSelSlot after this call to save the
  // chosen lengths.
  for (short k = 0; k < 3; ++k) m_nRouteSlot[k] = k;
  m_nSelSlot[0] = sel;
  m_nSelSlot[1] = sel2;
}

// Sets aside the route's alternative for the clause, to be handed on as m_AgnAns by SepSftA at the
// next shift. The clause is compared through its co-occurrence candidate, or else through its
// answer if that has no prefix. When nothing fits, the route's earlier alternative stays.
void CAnalysis::SepSftAgn(short set, short route) {
  const short path = route == 0 ? m_nSelSlot[0] : m_nSelSlot[1];
  if (!SlotOkIndex(path)) return;
  const short at = static_cast<short>(kRouteSlots * route);
  const KHSUB* row = nullptr;
  const CAT_KH* cat = GetCat(set, path);
  if (cat != nullptr && (cat->nKind == 1 || cat->nKind == 2) && cat->pTng != nullptr &&
      cat->pTng->pKhsub != nullptr) {
    row = cat->pTng->pKhsub;
  } else {
    const CKohoCommon* ans = GetAns(set, at);
    if (ans != nullptr && ans->bySettouCode == 0) row = static_cast<const KHSUB*>(ans);
  }
  if (row == nullptr) return;
  // A demonstrative (ｺﾉ, ｿﾉ, ｱﾉ) as this clause or the one before.
  bool demonstrative = false;
  for (short s = static_cast<short>(set - 1); s <= set && !demonstrative; ++s) {
    const CKohoCommon* c = GetAns(s, at);
    const BYTE* v = GetTngVec(s, at);
    const unsigned char* y = GetYomiFrom(s, at);
    // The clause must be exactly two codes with nothing after the stem: ｿﾉ passes, a three-code
    // clause that begins with it does not.
    demonstrative = c != nullptr && v != nullptr && y != nullptr && (v[14] & 0x40) &&
                    c->realln == c->byStemEnd && c->realln == 2 && OneOf(y[0], {kKo, kSo, kA}) &&
                    y[1] == kNo;
  }
  // The noun search for demonstratives goes first; the general search runs when it does not apply
  // or finds nothing.
  const KHSUB* found = demonstrative ? SepSftAgn2SelectKohoB(path, row) : nullptr;
  if (found == nullptr) found = SepSftAgnSelectKohoB(path, row);
  if (found != nullptr) m_aGroupAgnAns[route] = *found;
}

const KHSUB* CAnalysis::SepSftAgn2SelectKohoB(short slot, const KHSUB* row) {
  const BYTE* h = row->abyHinsi;
  if (row->bySettouCode != 0 ||
      !((h[13] & 0xCC) || (h[13] & 0x20) || (h[14] & (0x02 | 0x40 | 0x80))))
    return nullptr;
  const short start = GetYomiPos(ANS_B, slot);
  for (short k = 0; k < kKohoBCount; ++k) {
    const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_B, slot, k));
    if (c == nullptr || c->bySettouCode != 0) continue;
    const BYTE* v = c->abyHinsi;
    if ((v[16] & 0x18) || !(v[13] & 0xCC)) continue;
    // A candidate with the row's own stem length is no different cut, so it counts only when the
    // row has bit 0x20 of byte 13.
    if (c->byStemEnd == row->byStemEnd && !(h[13] & 0x20)) continue;
    // The code right after the candidate's stem is tested, and ﾄ, ｶ or ﾏ there rejects it. A start
    // of 4 and a stem of 2 look at code 6; at or past the end of the reading the code is 0, which
    // passes.
    const int next = start + c->byStemEnd;
    const unsigned char code = m_pYomi != nullptr && next < m_nYomiLen ? m_pYomi[next] : 0;
    if (code == kTo || code == kKa || code == kMa) continue;
    return c;
  }
  return nullptr;
}

const KHSUB* CAnalysis::SepSftSelectKohoB(short slot, const KHSUB* row) {
  const BYTE* h = row->abyHinsi;
  if (row->bySettouCode != 0 ||
      !((h[13] & 0x20) || (h[14] & 0x02) || ((h[13] & 0xCC) && row->realln == row->byStemEnd)))
    return nullptr;
  const unsigned char* y = GetYomiFrom(ANS_B, slot);
  if (y == nullptr) return nullptr;
  for (short k = 0; k < kKohoBCount; ++k) {
    const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_B, slot, k));
    // Candidates without anything after the stem are dropped here, so the particle check below
    // always gets at least one code.
    if (c == nullptr || c->bySettouCode != 0 || !(HinsiView(c->abyHinsi).NounClass() & 0xCC) ||
        c->realln == c->byStemEnd)
      continue;
    if (CatChkYomiAgnJosi(y + c->byStemEnd, static_cast<short>(c->realln - c->byStemEnd)) != 0)
      return c;
  }
  return nullptr;
}

const KHSUB* CAnalysis::SepSftAgnSelectKohoB(short slot, const KHSUB* row) {
  if (row->bySettouCode != 0) return nullptr;
  const BYTE* h = row->abyHinsi;
  const unsigned char* y = GetYomiFrom(ANS_B, slot);
  if (y == nullptr) return nullptr;
  const bool t1 = (h[13] & 0xCC) || (h[13] & 0x20) || (h[14] & (0x80 | 0x02));
  const bool t2 = (h[15] & (0x40 | 0x80)) != 0;
  const int n = row->realln;
  const bool atEnd = GetYomiPos(ANS_B, slot) + n >= m_nYomiLen;
  // The clause must reach the end of the reading and have either no tail or a single punctuation
  // mark. A start of 6 and length of 4 reach the end of 10 codes; with a stem of 3, the fourth
  // code must be punctuation.
  const bool t3 = atEnd && (n == row->byStemEnd ||
                            (n - row->byStemEnd == 1 && n > 0 && IsPunctuation(y[n - 1])));
  if (!t1 && !t2 && !t3) return nullptr;
  // The first candidate that meets any one of the three tests is returned, so list order outweighs
  // the order of the tests.
  for (short k = 0; k < kKohoBCount; ++k) {
    const KHSUB* c = static_cast<const KHSUB*>(GetKoho(ANS_B, slot, k));
    if (c == nullptr || c->bySettouCode != 0) continue;
    const BYTE* v = c->abyHinsi;
    if (v[16] & 0x18) continue;
    // A shorter stem is passed over when byte 19 has bits of 0x0C and no others.
    if (c->byStemEnd < row->byStemEnd && (v[19] & 0x0C) && !(v[19] & 0xF3)) continue;
    // A noun needs a recognised particle tail and a longer stem than the row's; an equal stem is
    // enough only for rows with the listed bits of bytes 13 and 14.
    if (t1 && (v[13] & 0xCC) && c->byStemEnd < c->realln &&
        (c->byStemEnd > row->byStemEnd ||
         (c->byStemEnd == row->byStemEnd && ((h[14] & (0x80 | 0x02)) || (h[13] & 0x20)))) &&
        CatChkYomiAgnJosi(y + c->byStemEnd, static_cast<short>(c->realln - c->byStemEnd)) != 0)
      return c;
    // The candidate must differ from the row in byte 15, 17 or 18, or it would be the same kind of
    // word again.
    if (t2 && (v[15] & (0x40 | 0x80)) && !(v[15] == h[15] && v[17] == h[17] && v[18] == h[18]) &&
        !((v[15] & 0x80) && v[17] == 0 && v[18] == 8))
      return c;
    if (t3 && (v[15] & (0x40 | 0x80 | 0x20 | 0x02)) && c->byStemEnd != row->byStemEnd) return c;
  }
  return nullptr;
}

// Finds, among the candidates of slot i, the one that stands for the co-occurrence result held at
// slot from. Sets other than the current clause, A and B give null.
const KHSUB* CAnalysis::SepSftGetCatKoho(short set, short i, short from) {
  // Candidate records of the current clause, the A and the B answers.
  const int count = set == ANS_B ? kKohoBCount : set == ANS_CUR || set == ANS_A ? kKohoCurCount : 0;
  const CAT_KH* cat = GetCat(set, from);
  if (count == 0 || cat == nullptr || cat->pTng == nullptr || cat->pTng->pKhsub == nullptr)
    return nullptr;
  const KHSUB& held = *cat->pTng->pKhsub;
  const auto find = [&](auto&& fits) -> const KHSUB* {
    for (short k = 0; k < count; ++k) {
      const KHSUB* c = static_cast<const KHSUB*>(GetKoho(set, i, k));
      if (c != nullptr && fits(*c)) return c;
    }
    return nullptr;
  };
  const auto sameWord = [&](const KHSUB& c) {
    return c.byStemEnd == held.byStemEnd && c.bySettouCode == held.bySettouCode;
  };
  // Each rule gets a full pass of its own, so an equal row number late in the list beats a noun
  // and verb pairing found earlier.
  if (const KHSUB* c = find([&](const KHSUB& k) { return k.wRowNo == held.wRowNo; })) return c;
  if (const KHSUB* c = find([&](const KHSUB& k) {
        return (HinsiView(k.abyHinsi).NounClass() & hinbit::kSahenNoun) &&
               (HinsiView(held.abyHinsi).VerbClass() & hinbit::kSahenVerb) && sameWord(k);
      }))
    return c;
  // The reverse pairing tests the result's own bytes, abyHin, and not those of the held record.
  return find([&](const KHSUB& k) {
    return (HinsiView(k.abyHinsi).VerbClass() & hinbit::kSahenVerb) &&
           (HinsiView(cat->pTng->abyHin).NounClass() & hinbit::kSahenNoun) && sameWord(k);
  });
}
