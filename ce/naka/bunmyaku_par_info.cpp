// CBunmyaku: the paragraph records of the current clause and its
// neighbours, the reading checks that decide whether a clause may change,
// and the accessors over the engine's clause tables.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/session_link.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

using namespace yomi::literals;

namespace {

// A bit here means that a check has been made, while the same bit in wParFlags means that it was
// passed. The value joins the flags 0x0001, 0x0002, 0x0008, 0x0010, 0x0100 and 0x0200 with 0x1000.
constexpr WORD kChkDone = 0x131B;
constexpr BYTE kProtected = 0x10;  // a reading character typed in a fixed mode

// What the stem of a word's dictionary data differs by, by stem code.
const yomi::Literal kStemDif[13] = {
    ""_yomi,  "ｶﾞ"_yomi, "ﾄ"_yomi, "ﾆ"_yomi,  "ﾓ"_yomi, "ｶ"_yomi, "ﾀﾞ"_yomi,
    "ﾉ"_yomi, "ﾊ"_yomi,  "ｶﾗ"_yomi, "ﾅ"_yomi, "ﾈ"_yomi, ""_yomi,
};

// Replacement-id kinds that make a clause no target, in their order.
constexpr DWORD kExcludingKinds[] = {0x10000, 0x20000, 0x30000, 0x40000, 0x100000, 0x200000};
constexpr DWORD kExcludingKindsAfter[] = {0x400000, 0x500000, 0x5000000, 0x6000000};
constexpr DWORD kKindRule2 = 0x300000;
constexpr DWORD kMarkKept = 0x20000000;  // a kind-2 rule id that leaves the clause a target

// One id of a listed kind is enough to exclude the clause. For kind 0x300000 only the first id
// found is asked for the kept mark, which relies on BunRepGet filling the list whenever it returns
// true.
bool ExcludedByIds(const BUN_REP& rep) {
  for (DWORD kind : kExcludingKinds) {
    if (rep.BunRepGet(nullptr, kind)) return true;
  }
  std::vector<DWORD> found;
  if (rep.BunRepGet(&found, kKindRule2) && !(found.front() & kMarkKept)) return true;
  for (DWORD kind : kExcludingKindsAfter) {
    if (rep.BunRepGet(nullptr, kind)) return true;
  }
  return false;
}

}  // namespace

// Frees both candidate tables and clears pointers and counts, so a second call does no harm and
// the next search allocates afresh.
void CBunmyaku::BunFreeJikoho(BUN_PAR_INFO* rec) {
  delete[] rec->pJikoho;
  delete[] rec->pJikoho2;
  rec->pJikoho = rec->pJikoho2 = nullptr;
  rec->nJikohoNum = rec->nJikohoNum2 = 0;
}

// A position from 0 up is a clause of this conversion; a negative one counts back through the
// committed text, so with 7 committed clauses -2 is index 5. The result is 0 only on failure. A
// position beyond either end gives 1 and an empty record without the valid mark.
int CBunmyaku::BunSetParInfo(BUN_PAR_INFO* rec, short pos) {
  if (rec == nullptr || !BunInitPointer()) return 0;
  // An open neighbour already built for this position is kept with its stocked candidates. The
  // current clause is always rebuilt, and so are settled and committed ones, whose kind is not 1.
  if (pos != m_nCurPar && rec->nParPos == pos && rec->nParKind == 1 && (rec->wChkDone & kParValid))
    return 1;
  // Must come before the assignment below, which overwrites the table pointers and would lose the
  // memory.
  BunFreeJikoho(rec);
  *rec = BUN_PAR_INFO();
  rec->nNmlSearch = 0x100;
  if (pos < 0) {
    if (m_nConfParNum + pos < 0) return 1;
    if (!BunIsConfParPosValid(static_cast<short>(-pos))) return 0;
    const short index = static_cast<short>(m_nConfParNum + pos);
    rec->nParPos = index;
    rec->pWordInfo = m_ConfWordInfo + index;
    rec->nParKind = 3;
    BunSetParInfoYmHyo(rec, index, 3);
  } else {
    if (pos >= m_nTopPar + *m_pnParNum) return 1;
    rec->nParPos = pos;
    rec->pWordInfo = m_WordInfo + pos;
    BunSetParInfoYmHyo(rec, pos, 1);
    const CConvertEngine* ce = m_pEngine;
    const bool hostFirst = pos == ce->PreBunsetuNum && ce->Manager != nullptr &&
                           SessionHostCompositionCandidate(ce->Manager) > 0;
    const bool learned = ce->bunGakuTbl != nullptr && ce->bunGakuTbl[pos] != 0;
    const bool style =
        (ce->ExpressionStyle & 0x3000) != 0 && (HinsiView(rec->pWordInfo->HinsiInfo).Origin() & 0x80);
    const bool cat = m_pucCatState != nullptr && m_pucCatState[pos] != 0;
    // One ground is enough. A settled clause is still a full record: the passes do not change it,
    // but its neighbours can be made to agree with it.
    const bool fixed =
        ExcludedByIds(rec->pWordInfo->BunRep) || cat || pos < m_nTopPar || hostFirst || learned || style;
    rec->nParKind = fixed ? 2 : 1;
    if (rec->nParKind == 1) {
      // The difference has to be stored before the 0x200 check, because BunChkYomiCancel adds it
      // to the stem's length. The check and the wider search, 0x300 in place of 0x100, apply only
      // where there is a difference.
      rec->nStemDifLen = BunGetStemDifLen(rec);
      if (rec->nStemDifLen != 0) {
        rec->nNmlSearch = 0x300;
        if (m_pBunLearn != nullptr && BunChkYomiCancel(m_pBunLearn->pack[0], rec, 0x200))
          rec->wParFlags |= 0x0200;
      }
    }
  }
  if (BunChkYomiFixed(rec)) rec->wParFlags |= 0x0001;
  if (BunChkYomiNumeral(rec)) rec->wParFlags |= 0x0002;
  // Each flag is set when the reading is not in the matching list. Without m_pBunLearn the flags
  // stay clear, which reads the same as a reading that was found there.
  if (m_pBunLearn != nullptr) {
    if (BunChkYomiCancel(m_pBunLearn->pack[0], rec, 0x100)) rec->wParFlags |= 0x0100;
    if (BunChkYomiCancel(m_pBunLearn->pack[1], rec, 0x0008)) rec->wParFlags |= 0x0008;
    if (BunChkYomiCancel(m_pBunLearn->pack[2], rec, 0x0010)) rec->wParFlags |= 0x0010;
  }
  // Has to come last: BunChkYomiCancel takes a bit set here as proof that the answer is already in
  // wParFlags, and would return 0 for a flag not yet worked out.
  rec->wChkDone = kChkDone;
  return 1;
}

// Brings the six records in line with m_nCurPar, which must already stand on the new clause.
// Record 0 is the current clause, 1 to 4 those before it, nearest first, and 5 the one after.
int CBunmyaku::BunShiftParInfo() {
  m_nPassKind = kPassNone;
  m_nGroupParNum = 0;
  m_nNumBunya = 0;
  m_nNumDecided = 0;
  m_nNumKind = 0;
  m_nNumKindForced = 0;
  m_nPrlPartner = 0;
  // At the first clause there is no earlier window to move along, so everything is emptied and
  // built anew.
  if (m_nCurPar == m_nTopPar) {
    for (BUN_PAR_INFO* rec : m_apParInfo) {
      if (rec == nullptr) return 0;
      BunFreeJikoho(rec);
      *rec = BUN_PAR_INFO();
    }
  } else {
    // The clause after the previous one is the new current clause.
    BUN_PAR_INFO* aside = m_apParInfo[4];
    // Only pointers move, so stocked candidates go with their record and each record stays in
    // exactly one slot. Going from clause 3 to 4, record 5 (clause 4) becomes record 0, old record
    // 0 (clause 3) becomes 1, and the oldest is reused for clause 5.
    for (int i = 4; i > 0; --i) m_apParInfo[i] = m_apParInfo[i - 1];
    m_apParInfo[0] = m_apParInfo[5];
    m_apParInfo[5] = aside;
  }
  // Positions run on below zero into the committed text: at clause 1, record 1 is clause 0 and
  // record 2 is -1, the last committed clause.
  for (int i = 0; i < 5; ++i) {
    if (!BunSetParInfo(m_apParInfo[i], static_cast<short>(m_nCurPar - i))) return 0;
  }
  return BunSetParInfo(m_apParInfo[5], static_cast<short>(m_nCurPar + 1)) != 0 ? 1 : 0;
}

// kind names the source, 1 for this conversion and 3 for the committed text; BunSetParInfo passes
// 1 before it knows whether the clause is settled. The pointers lead into the engine's buffers, so
// the record does not own them.
void CBunmyaku::BunSetParInfoYmHyo(BUN_PAR_INFO* rec, short pos, short kind) {
  if (kind == 1) {
    rec->nParYomiLen = BunGetParYomiLen(pos);
    rec->nStemYomiLen = BunGetStemYomiLen(pos);
    rec->nFuzoYomiLen = BunGetFuzoYomiLen(pos);
    rec->pucParYomi = BunGetParYomi(pos);
    rec->pucFuzoYomi = BunGetFuzoYomi(pos);
    rec->nParHyokiLen = BunGetParHyokiLen(pos);
    rec->nStemHyokiLen = BunGetStemHyokiLen(pos);
    rec->nFuzoHyokiLen = BunGetFuzoHyokiLen(pos);
    rec->pucParHyoki = BunGetParHyoki(pos);
    rec->pucFuzoHyoki = BunGetFuzoHyoki(pos);
  } else if (kind == 3) {
    rec->nParYomiLen = BunGetConfParYomiLen(pos);
    rec->nStemYomiLen = BunGetConfStemYomiLen(pos);
    rec->nFuzoYomiLen = BunGetConfFuzoYomiLen(pos);
    rec->pucParYomi = BunGetConfParYomi(pos);
    rec->pucFuzoYomi = BunGetConfFuzoYomi(pos);
    rec->nParHyokiLen = BunGetConfParHyokiLen(pos);
    rec->nStemHyokiLen = BunGetConfStemHyokiLen(pos);
    rec->nFuzoHyokiLen = BunGetConfFuzoHyokiLen(pos);
    rec->pucParHyoki = BunGetConfParHyoki(pos);
    rec->pucFuzoHyoki = BunGetConfFuzoHyoki(pos);
  }
}

BUN_PAR_INFO* CBunmyaku::BunGetNextParInfo(const BUN_PAR_INFO* rec) {
  BUN_PAR_INFO* next = nullptr;
  if (rec != nullptr && rec == m_apParInfo[0]) {
    next = m_apParInfo[5];
  } else {
    // Earlier clauses have higher indexes, so the next one of record 2 is record 1. Only record 0
    // breaks the row, its successor being record 5.
    for (int i = 1; i <= 4; ++i) {
      if (rec != nullptr && rec == m_apParInfo[i]) next = m_apParInfo[i - 1];
    }
  }
  return next != nullptr && (next->wChkDone & kParValid) ? next : nullptr;
}

// Goes one index up, so it answers for records 0 to 3; records 4 and 5 give null, as does a
// neighbour that was never filled.
BUN_PAR_INFO* CBunmyaku::BunGetPrevParInfo(const BUN_PAR_INFO* rec) {
  BUN_PAR_INFO* prev = nullptr;
  for (int i = 0; i <= 3; ++i) {
    if (rec != nullptr && rec == m_apParInfo[i]) prev = m_apParInfo[i + 1];
  }
  return prev != nullptr && (prev->wChkDone & kParValid) ? prev : nullptr;
}

// ---- Reading checks ------------------------------------------------------------

int CBunmyaku::BunChkYomiFixed(BUN_PAR_INFO* rec) {
  // Returns 1 when no character of the whole clause, particle included, was typed in a fixed mode,
  // and also when there are no attributes. The attribute table is indexed by reading position, and
  // committed clauses have a table of their own.
  const CConvertEngine* ce = m_pEngine;
  const unsigned char* attr = nullptr;
  if (rec->nParKind == 3) {
    if (ce->KAI_KanaAttribute != nullptr)
      attr = ce->KAI_KanaAttribute + BunGetConfParYomiFrom(rec->nParPos);
  } else if (ce->KanaAttribute != nullptr) {
    attr = ce->KanaAttribute + BunGetParYomiFrom(rec->nParPos);
  }
  for (int k = 0; attr != nullptr && k < rec->nParYomiLen; ++k) {
    if (attr[k] & kProtected) return 0;
  }
  return 1;
}

// Looks at the stem only, so a digit in the particle does not count. The result is 1 when there is
// no digit.
int CBunmyaku::BunChkYomiNumeral(BUN_PAR_INFO* rec) {
  for (int k = 0; rec->pucParYomi != nullptr && k < rec->nStemYomiLen; ++k) {
    if (rec->pucParYomi[k] >= '0' && rec->pucParYomi[k] <= '9') return 0;
  }
  return 1;
}

// Returns 0 if the clause's stem reading is in the list and 1 if it is not, or if there is nothing
// to compare. A check already recorded in wChkDone is answered from wParFlags, except for kind
// 0x0010, which is compared each time.
int CBunmyaku::BunChkYomiCancel(const BUN_CANCEL_PACK& pack, BUN_PAR_INFO* rec, short kind) {
  if ((kind == 0x100 || kind == 0x200 || kind == 0x0008) && (rec->wChkDone & kind))
    return rec->wParFlags & kind ? 1 : 0;
  // For 0x200 the reading is that of the dictionary's stem: a stem of 4 bytes with a difference of
  // 2 compares 6 bytes, with -1 only 3.
  const int n = rec->nStemYomiLen + (kind == 0x200 ? rec->nStemDifLen : 0);
  if (rec->pucParYomi == nullptr || n <= 0) return 1;
  const int entries = std::min<int>(pack.nCancelNum, BUN_CANCEL_PACK::kMaxEntries);
  // Entry i runs from anCancelPos[i] to anCancelPos[i + 1], so one position more than the number
  // of entries is read; the count is capped above for that reason.
  for (int i = 0; i < entries; ++i) {
    const int from = pack.anCancelPos[i], to = pack.anCancelPos[i + 1];
    // An entry outside the list's bytes is no entry.
    if (from < 0 || to > static_cast<int>(sizeof pack.aucCancelYomi) || to - from != n) continue;
    if (yystrincmp(pack.aucCancelYomi + from, rec->pucParYomi, n) == 0) return 0;
  }
  return 1;
}

// The number of reading bytes by which the dictionary's stem is longer (positive) or shorter
// (negative) than the clause's, or 0 if it is the same or cannot be used. It reads the tables of
// this conversion, so it is not for committed clauses.
short CBunmyaku::BunGetStemDifLen(const BUN_PAR_INFO* rec) {
  if (rec->pWordInfo == nullptr) return 0;
  BYTE code = 0, flags = 0;
  short cursor = 0;
  if (!BunDicGetStem(rec->pWordInfo->BunData, &code, &flags, &cursor) || code == 0 || code > 12)
    return 0;
  const yomi::Literal& dif = kStemDif[code];
  // Code 12 lies within the table but has an empty piece, so it ends here.
  if (dif.n == 0) return 0;
  const short fuzo = rec->nFuzoYomiLen;
  const unsigned char* a = rec->pucFuzoYomi;
  if (flags & 0x20) {
    // The dictionary's stem is shorter than the clause's.
    if (dif.n >= rec->nStemYomiLen) return 0;
    const short s = static_cast<short>(-dif.n);
    if (fuzo == 0) return s;
    return fuzo == 1 && yomi::IsPunctuation(a[0]) ? s : 0;
  }
  const short s = static_cast<short>(dif.n);
  // The missing piece must be what the particle begins with. With code 7, ﾉ alone or ﾉ and a
  // punctuation mark are accepted, while ﾉﾊ is refused at the end because something other than
  // punctuation remains.
  if (s > fuzo || !yomi::StartsY(a, fuzo, dif)) return 0;
  if (s < fuzo) {
    // The reading position just behind the piece that would join the stem. If it is marked as
    // inside a unit, the new boundary would split that unit, so the stem is not lengthened.
    const short at = static_cast<short>(BunGetParYomiFrom(rec->nParPos) + rec->nStemYomiLen + s);
    const CConvertEngine* ce = m_pEngine;
    if (ce->RomaAdjust != nullptr && ce->RomaAdjust[at] == kRomaInUnit) return 0;
  }
  if (fuzo == s) return s;
  return fuzo == s + 1 && yomi::IsPunctuation(a[s]) ? s : 0;
}

// ---- Accessors ---------------------------------------------------------------------

int CBunmyaku::BunIsParPosValid(short i) const {
  // The count is read through a pointer and does not include the clauses before m_nTopPar, hence
  // the sum.
  return i >= 0 && m_pnParNum != nullptr && i < m_nTopPar + *m_pnParNum ? 1 : 0;
}

int CBunmyaku::BunIsConfParPosValid(short i) const {
  const CConvertEngine* ce = m_pEngine;
  const bool tables = ce != nullptr && ce->PreKakuFlg != 0 && ce->KAI_WordInfo != nullptr;
  // The upper bounds are inclusive because BunSetParInfo passes a distance from the end, not an
  // index: with 7 committed clauses, 7 means the first one, index 0.
  return i >= 0 && i <= m_nConfParNum && tables && i <= ce->KaiBunsetuCnt ? 1 : 0;
}

// Clause i runs from stop i to stop i + 1, so the table needs one entry more than there are
// clauses. With stops 0, 4, 9 and a base of 10, clause 1 runs from 14 to 19 and is 5 long; the
// base drops out of lengths.
short CBunmyaku::BunGetParYomiFrom(short i) const {
  return static_cast<short>(m_pnYomiStop[i] + m_nYomiBase);
}
short CBunmyaku::BunGetParYomiEnd(short i) const {
  return static_cast<short>(m_pnYomiStop[i + 1] + m_nYomiBase);
}
short CBunmyaku::BunGetParYomiLen(short i) const {
  return static_cast<short>(m_pnYomiStop[i + 1] - m_pnYomiStop[i]);
}
// An entry without a candidate (255) or longer than its clause is read as
// the whole clause, so that no stem length comes out negative.
short CBunmyaku::BunGetFuzoYomiLen(short i) const {
  // A clause of 6 bytes with an entry of 255 gets a particle of 6 and a stem of 0.
  return std::min<short>(m_WordInfo[i].FuzoYomiLen, std::max<short>(0, BunGetParYomiLen(i)));
}
short CBunmyaku::BunGetStemYomiLen(short i) const {
  return static_cast<short>(BunGetParYomiLen(i) - BunGetFuzoYomiLen(i));
}
// Like the accessors around it, this does not check i; callers settle that first.
unsigned char* CBunmyaku::BunGetParYomi(short i) const { return m_pucYomi + BunGetParYomiFrom(i); }
unsigned char* CBunmyaku::BunGetFuzoYomi(short i) const {
  return BunGetParYomi(i) + BunGetStemYomiLen(i);
}
// The notation has stops and a base of its own, since its length in bytes differs from that of the
// reading.
short CBunmyaku::BunGetParHyokiFrom(short i) const {
  return static_cast<short>(m_pnHyokiStop[i] + m_nHyokiBase);
}
short CBunmyaku::BunGetParHyokiEnd(short i) const {
  return static_cast<short>(m_pnHyokiStop[i + 1] + m_nHyokiBase);
}
short CBunmyaku::BunGetParHyokiLen(short i) const {
  return static_cast<short>(m_pnHyokiStop[i + 1] - m_pnHyokiStop[i]);
}
// Here the table holds the stem's length and the particle is the rest, the reverse of the reading.
// The cap keeps that rest from going negative: an entry of 8 in a clause of 6 gives a stem of 6
// and a particle of 0.
short CBunmyaku::BunGetStemHyokiLen(short i) const {
  return std::min<short>(m_WordInfo[i].WordHyoLen, std::max<short>(0, BunGetParHyokiLen(i)));
}
short CBunmyaku::BunGetFuzoHyokiLen(short i) const {
  return static_cast<short>(BunGetParHyokiLen(i) - BunGetStemHyokiLen(i));
}
unsigned char* CBunmyaku::BunGetParHyoki(short i) const {
  return m_pucHyoki + BunGetParHyokiFrom(i);
}
unsigned char* CBunmyaku::BunGetFuzoHyoki(short i) const {
  return BunGetParHyoki(i) + BunGetStemHyokiLen(i);
}
BYTE* CBunmyaku::BunGetHinsi(short i) const { return m_WordInfo[i].HinsiInfo; }
// Points straight into the engine's table, so a change made through it changes the clause itself.
HTBL2* CBunmyaku::BunGetWordInfo(short i) const { return m_WordInfo + i; }

// The committed tables have no base to add: their stops are already positions in the committed
// buffers.
short CBunmyaku::BunGetConfParYomiFrom(short i) const { return m_pnConfYomiStop[i]; }
short CBunmyaku::BunGetConfParYomiEnd(short i) const { return m_pnConfYomiStop[i + 1]; }
short CBunmyaku::BunGetConfParHyokiFrom(short i) const { return m_pnConfHyokiStop[i]; }
short CBunmyaku::BunGetConfParHyokiEnd(short i) const { return m_pnConfHyokiStop[i + 1]; }
short CBunmyaku::BunGetConfParYomiLen(short i) const {
  return static_cast<short>(m_pnConfYomiStop[i + 1] - m_pnConfYomiStop[i]);
}
// Capped like its counterpart for this conversion, so an entry of 255 makes the whole clause
// particle and leaves an empty stem.
short CBunmyaku::BunGetConfFuzoYomiLen(short i) const {
  return std::min<short>(m_ConfWordInfo[i].FuzoYomiLen,
                         std::max<short>(0, BunGetConfParYomiLen(i)));
}
short CBunmyaku::BunGetConfStemYomiLen(short i) const {
  return static_cast<short>(BunGetConfParYomiLen(i) - BunGetConfFuzoYomiLen(i));
}
unsigned char* CBunmyaku::BunGetConfParYomi(short i) const {
  return m_pucConfYomi + BunGetConfParYomiFrom(i);
}
unsigned char* CBunmyaku::BunGetConfFuzoYomi(short i) const {
  return BunGetConfParYomi(i) + BunGetConfStemYomiLen(i);
}
short CBunmyaku::BunGetConfParHyokiLen(short i) const {
  return static_cast<short>(m_pnConfHyokiStop[i + 1] - m_pnConfHyokiStop[i]);
}
// The stem is capped at the clause's length, so the particle worked out below from the difference
// is never negative for a clause of normal length.
short CBunmyaku::BunGetConfStemHyokiLen(short i) const {
  return std::min<short>(m_ConfWordInfo[i].WordHyoLen,
                         std::max<short>(0, BunGetConfParHyokiLen(i)));
}
short CBunmyaku::BunGetConfFuzoHyokiLen(short i) const {
  return static_cast<short>(BunGetConfParHyokiLen(i) - BunGetConfStemHyokiLen(i));
}
unsigned char* CBunmyaku::BunGetConfParHyoki(short i) const {
  return m_pucConfHyoki + BunGetConfParHyokiFrom(i);
}
// With an empty particle this points just past the clause's notation, so it may be read only as
// far as nFuzoHyokiLen allows.
unsigned char* CBunmyaku::BunGetConfFuzoHyoki(short i) const {
  return BunGetConfParHyoki(i) + BunGetConfStemHyokiLen(i);
}
