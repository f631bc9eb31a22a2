// CBunmyaku: the notation of an auxiliary verb after a te-form (いただく,
// ください, できる) and of a formal noun split off the clause before it
// (こと, ため, よう). The first row of the sorted table, in the order of
// preference, whose reading matches the clause, whose context check passes,
// which the user has not turned down and whose substitute is a word of
// the dictionaries replaces the clause's stem.
#include <initializer_list>

#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;

// Row types index the checker arrays. Slot 0 and the last slot stay empty, so auxiliary types 1 to
// 9 and formal noun types 1 to 11 have a check.
constexpr int kAuxChecks = 11;
constexpr int kFmlChecks = 13;

bool Has(BYTE b, BYTE bits) { return (b & bits) != 0; }
bool Valid(const BUN_PAR_INFO* r) {
  return r != nullptr && (r->wChkDone & kParValid) != 0 && r->pWordInfo != nullptr;
}
// The mask on byte 15 covers the Godan and Ichidan bits and the 0x20 bit of Sahen, but not the
// byte 13 bit, so a clause can pass Sahen and still fail here.
bool Verb(const BYTE* p) { return Has(p[15], 0xFC) || Has(p[16], 0xF8); }
bool Sahen(const BYTE* p) { return Has(p[13], 0x40) || Has(p[15], 0x20); }
bool Godan(const BYTE* p) { return Has(p[15], 0x80); }
bool Ichidan(const BYTE* p) { return Has(p[15], 0x40); }

bool CarriesKind(const BUN_PAR_INFO* r, DWORD kind) {
  for (DWORD id : r->pWordInfo->BunRep.Ids) {
    if (BUN_REP::HasKind(id, kind)) return true;
  }
  return false;
}

// The ancillary reading's last bytes are `tail`.
bool Ends(short len, const unsigned char* fuzo, std::initializer_list<unsigned char> tail) {
  const short n = static_cast<short>(tail.size());
  // The length test comes before the pointer arithmetic, so the comparison never starts ahead of
  // the buffer. With len 3 and a tail of two bytes it starts at fuzo + 1.
  if (fuzo == nullptr || len < n) return false;
  const unsigned char* at = fuzo + len - n;
  for (unsigned char b : tail) {
    if (*at++ != b) return false;
  }
  return true;
}

// A te-form: て, or で after い or ん (読んで, 泳いで).
bool TeForm(short len, const unsigned char* fuzo) {
  // The voiced mark is a byte of its own, so で ends in kDakuten and fails this test. It needs the
  // three-byte tails below, and で after any other kana is refused.
  if (Ends(len, fuzo, {kTe})) return true;
  return len > 2 && (Ends(len, fuzo, {kI, kTe, kDakuten}) || Ends(len, fuzo, {kN, kTe, kDakuten}));
}

}  // namespace

// ---- The two steps --------------------------------------------------------------

namespace {

// What differs between the auxiliary and the formal noun step, so that RunRepStep can walk either
// table.
struct StepTable {
  WORD pass;
  int index;                   // speed index
  const REP_PACK* const* view;
  const BYTE* cancel;          // learned flags per sorted position
  // Bounds the walk and the reads of cancel; view may end earlier with a null row or a row of type
  // 0.
  int rows;
  DWORD id;
};

}  // namespace

// Tries the rows in sorted order and stops at the first that fits. Returns kResFits when the
// notation is already there, kResExchanged after a substitution, and 0 when no row applies.
static short RunRepStep(CBunmyaku& b, const StepTable& s, int (CBunmyaku::*check)()) {
  b.m_nPassKind = s.pass;
  BUN_PAR_INFO* t = b.m_apParInfo[0];
  if (t == nullptr || t->pucParYomi == nullptr || t->pWordInfo == nullptr ||
      b.m_apnSpdIndex[s.index] == nullptr)
    return 0;
  // The walk starts at the index found for the reading's first byte. Position 0 is never tried, so
  // an index of 0 means no candidates.
  for (short i = CBunmyaku::RepCommonGetIndex(b.m_apnSpdIndex[s.index], t->pucParYomi[0]);
       i > 0 && i < s.rows && s.view[i] != nullptr && s.view[i]->wType != 0; ++i) {
    // Set before the calls below, because the checks and RowDecision read the row through this
    // member. It stays on the chosen row after a success and is null after a walk without result.
    b.m_pCurRepPack = s.view[i];
    // A row turned down is skipped, except for a clause already marked 2. That one can no longer
    // be exchanged, only recognised as showing the row's notation.
    if (s.cancel != nullptr && s.cancel[i] == 1 && t->nParKind != 2) continue;
    short stop = 0;
    const int match = b.RepCommonChkYomi(&stop);
    if (stop == 1) break;
    if (!match) continue;
    const int r = (b.*check)();
    if (r == 2) continue;
    // The step's base id combined with the row type, so the stored id tells both which step and
    // which type of row applied.
    const DWORD id = s.id | s.view[i]->wType;
    if (r == 16) {
      t->pWordInfo->BunRep.Ids.push_back(id);
      t->nParKind = 2;
      return CBunmyaku::kResFits;
    }
    // A failed replacement is not final: the loop goes on with the next row, and neither the id
    // nor the mark is written.
    if (b.RepCommonReplace(nullptr, t->nParPos)) {
      t->pWordInfo->BunRep.Ids.push_back(id);
      t->nParKind = 2;
      return CBunmyaku::kResExchanged;
    }
  }
  b.m_pCurRepPack = nullptr;
  return 0;
}

short CBunmyaku::RepAuxVerbMain() {
  const StepTable s = {kPassAux, 0, m_apAuxPack,
                       m_pBunLearn != nullptr ? m_pBunLearn->abyAuxCancel : nullptr, kAuxFlags, kRepAuxId};
  return RunRepStep(*this, s, &CBunmyaku::RepAuxChk);
}

short CBunmyaku::RepFormalNounMain() {
  m_nPassKind = kPassFormal;
  // Tested once before the walk because the split does not depend on the row. The auxiliary step
  // has no such gate; its できる check looks at the split itself.
  if (!RepFmlPreChk()) return 0;
  const StepTable s = {kPassFormal, 1, m_apFmlPack,
                       m_pBunLearn != nullptr ? m_pBunLearn->abyFmlCancel : nullptr, kFmlFlags, kRepFmlId};
  return RunRepStep(*this, s, &CBunmyaku::RepFmlChk);
}

// ---- The row decision ------------------------------------------------------------

namespace {

// 16 when the clause already shows the row's notation, 2 when it is no
// target any more, else 1.
int RowDecision(const CBunmyaku& b) {
  const BUN_PAR_INFO* t = b.m_apParInfo[0];
  const REP_PACK* row = b.m_pCurRepPack;
  // Compared before the mark is looked at. If a marked clause shows the notation of the third
  // matching row, the first two rows give 2 and the third gives 16.
  if (CBunmyaku::RepCommonChkHyokiSame(b.m_wzStemHyoki, t->nStemHyokiLen, row->wcSHy, row->nSHyL))
    return 16;
  return t->nParKind == 2 ? 2 : 1;
}

}  // namespace

int CBunmyaku::RepAuxChk() {
  if (m_pCurRepPack == nullptr || !Valid(m_apParInfo[0])) return 2;
  if (!Valid(m_apParInfo[1]) || !RepAuxChkTypeMain()) return 2;
  return RowDecision(*this);
}

int CBunmyaku::RepFmlChk() {
  // The clause before is not tested here, since RepFmlPreChk has already required it to be valid.
  if (m_pCurRepPack == nullptr || !Valid(m_apParInfo[0])) return 2;
  if (!RepFmlChkTypeMain()) return 2;
  return RowDecision(*this);
}

int CBunmyaku::RepAuxChkTypeMain() {
  const WORD t = m_pCurRepPack != nullptr ? m_pCurRepPack->wType : 0;
  // The range is tested before the array is indexed. A type without a check yields 0, which the
  // caller turns into 2, so the row is passed over.
  if (m_pfnAuxChk == nullptr || t == 0 || t >= kAuxChecks || m_pfnAuxChk[t] == nullptr) return 0;
  return (this->*m_pfnAuxChk[t])() == 1 ? 1 : 0;
}

int CBunmyaku::RepFmlChkTypeMain() {
  const WORD t = m_pCurRepPack != nullptr ? m_pCurRepPack->wType : 0;
  if (m_pFmlChk == nullptr || t == 0 || t >= kFmlChecks || m_pFmlChk[t] == nullptr) return 0;
  return (this->*m_pFmlChk[t])() == 1 ? 1 : 0;
}

int CBunmyaku::RepFmlPreChk() {
  const BUN_PAR_INFO* p = m_apParInfo[1];
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(p) || !Valid(t)) return 0;
  if (CarriesKind(p, kDivFirst) && CarriesKind(t, kDivSecond)) return 1;
  // Without the pair of split marks, only a cut made in the kEditKugiri state counts, and only
  // when the clause before is the one at m_nTopPar.
  if (m_nMgrState != kEditKugiri || p->nParPos != m_nTopPar) return 0;
  if (CarriesKind(p, kUserSplitFirst) && CarriesKind(t, kUserSplitSecond)) return 1;
  // Both readings together must have exactly the stored length. A stored length of 5 accepts
  // clauses of 3 and 2 but refuses 3 and 3.
  return m_pKugirimaeInfo != nullptr &&
                 m_pKugirimaeInfo->nYomiLen == p->nParYomiLen + t->nParYomiLen
             ? 1
             : 0;
}

void CBunmyaku::RepAuxSetFunc() {
  if (m_pfnAuxChk == nullptr) return;
  // The position is the row's wType, so the order must follow the table's types. Types 5 and 6,
  // and 7 and 8, share a function that tells them apart by wType again.
  const RepChkFunc checks[kAuxChecks] = {
      nullptr,
      &CBunmyaku::RepAuxChkTypeAge,
      &CBunmyaku::RepAuxChkTypeAge,
      &CBunmyaku::RepAuxChkTypeKudasa,
      &CBunmyaku::RepAuxChkTypeYu,
      &CBunmyaku::RepAuxChkTypeItada,
      &CBunmyaku::RepAuxChkTypeItada,
      &CBunmyaku::RepAuxChkTypeItas,
      &CBunmyaku::RepAuxChkTypeItas,
      &CBunmyaku::RepAuxChkTypeDeki,
      nullptr};
  for (int i = 0; i < kAuxChecks; ++i) m_pfnAuxChk[i] = checks[i];
}

void CBunmyaku::RepFmlSetFunc() {
  if (m_pFmlChk == nullptr) return;
  const RepChkFunc checks[kFmlChecks] = {
      nullptr,
      &CBunmyaku::RepFmlChkTypeToki,
      &CBunmyaku::RepFmlChkTypeKoto,
      &CBunmyaku::RepFmlChkTypeTame,
      &CBunmyaku::RepFmlChkTypeWake,
      &CBunmyaku::RepFmlChkTypeMono,
      &CBunmyaku::RepFmlChkTypeHoka,
      &CBunmyaku::RepFmlChkTypeHodo,
      &CBunmyaku::RepFmlChkTypeYou,
      &CBunmyaku::RepFmlChkTypeKurai,
      &CBunmyaku::RepFmlChkTypeTokoro,
      &CBunmyaku::RepFmlChkTypeToori,
      nullptr};
  for (int i = 0; i < kFmlChecks; ++i) m_pFmlChk[i] = checks[i];
}

// ---- The type checks ---------------------------------------------------------------
// P is the clause before the target (its ancillary reading and part of
// speech), T the target's part of speech.

namespace {

struct Around {
  const BUN_PAR_INFO* P = nullptr;  // the clause before
  const BYTE* PP = nullptr;         // its part of speech
  short PL = 0;                     // its ancillary reading
  const unsigned char* PF = nullptr;
  const BYTE* T = nullptr;          // the target's part of speech
};

// Fills the view only when both clauses are valid; the pointers are borrowed from them. PF may
// still be null, which Ends tolerates.
bool Look(const CBunmyaku& b, Around* a) {
  const BUN_PAR_INFO* p = b.m_apParInfo[1];
  const BUN_PAR_INFO* t = b.m_apParInfo[0];
  if (!Valid(p) || !Valid(t)) return false;
  *a = {p, p->pWordInfo->HinsiInfo, p->nFuzoYomiLen, p->pucFuzoYomi, t->pWordInfo->HinsiInfo};
  return true;
}

}  // namespace

int CBunmyaku::RepAuxChkTypeAge() {
  Around a;
  if (!Look(*this, &a)) return 0;
  return RepAuxChkPreElse(a.PL, a.PF, a.PP) && Ichidan(a.T) ? 1 : 0;
}

int CBunmyaku::RepAuxChkTypeKudasa() {
  Around a;
  if (!Look(*this, &a)) return 0;
  return RepAuxChkPreElse(a.PL, a.PF, a.PP) && Godan(a.T) && Has(a.T[18], 0x08) ? 1 : 0;
}

int CBunmyaku::RepAuxChkTypeYu() {
  Around a;
  if (!Look(*this, &a)) return 0;
  return RepAuxChkPreElse(a.PL, a.PF, a.PP) && Godan(a.T) && Has(a.T[18], 0x10) ? 1 : 0;
}

int CBunmyaku::RepAuxChkTypeItada() {
  Around a;
  if (!Look(*this, &a)) return 0;
  if (!RepAuxChkPreItada(a.PL, a.PF, a.PP)) return 0;
  // Type 5 wants a godan target with bit 0x40 of byte 17, type 6 an ichidan one.
  return (m_pCurRepPack->wType == 5 ? Godan(a.T) && Has(a.T[17], 0x40) : Ichidan(a.T)) ? 1 : 0;
}

int CBunmyaku::RepAuxChkTypeItas() {
  Around a;
  if (!Look(*this, &a)) return 0;
  if (!RepAuxChkPreItas(a.PL, a.PP)) return 0;
  return (m_pCurRepPack->wType == 7 ? Godan(a.T) && Has(a.T[17], 0x10) : Ichidan(a.T)) ? 1 : 0;
}

int CBunmyaku::RepAuxChkTypeDeki() {
  Around a;
  if (!Look(*this, &a)) return 0;
  if (!RepAuxChkPreDeki(a.PL, a.PP)) return 0;
  // The target must come from a split: either the clause before carries kDivFirst, or it is the
  // top clause of a cut in progress.
  const bool split = CarriesKind(a.P, kDivFirst) ||
                     (a.P->nParPos == m_nTopPar && m_nMgrState == kEditKugiri);
  return split && Ichidan(a.T) ? 1 : 0;
}

int CBunmyaku::RepFmlChkTypeMono() {
  Around a;
  if (!Look(*this, &a)) return 0;
  return RepFmlChkPreMono(a.PL, a.PF, a.PP);
}

int CBunmyaku::RepFmlChkTypeYou() {
  Around a;
  if (!Look(*this, &a)) return 0;
  return RepFmlChkPreYou(a.PL, a.PF, a.PP);
}

// These types add no condition of their own. RepFmlPreChk and the reading match have already
// decided.
int CBunmyaku::RepFmlChkTypeToki() { return 1; }
int CBunmyaku::RepFmlChkTypeKoto() { return 1; }
int CBunmyaku::RepFmlChkTypeTame() { return 1; }
int CBunmyaku::RepFmlChkTypeWake() { return 1; }
int CBunmyaku::RepFmlChkTypeHoka() { return 1; }
int CBunmyaku::RepFmlChkTypeHodo() { return 1; }
int CBunmyaku::RepFmlChkTypeKurai() { return 1; }
int CBunmyaku::RepFmlChkTypeTokoro() { return 1; }
int CBunmyaku::RepFmlChkTypeToori() { return 1; }

// ---- The context of the clause before ------------------------------------------------

int CBunmyaku::RepAuxChkPreElse(short len, const unsigned char* fuzo, const BYTE* pos) {
  if (pos == nullptr) return 0;
  if (Verb(pos) && TeForm(len, fuzo)) return 1;
  const bool nominal = Has(pos[13], 0xCC) || Has(pos[14], 0x80) || Has(pos[15], 0x03) ||
                       Has(pos[16], 0x03) || Has(pos[14], 0x03);
  // A nominal clause needs して before the auxiliary; a plain て is enough only for a verb.
  return nominal && Ends(len, fuzo, {kSi, kTe}) ? 1 : 0;
}

int CBunmyaku::RepAuxChkPreItada(short len, const unsigned char* fuzo, const BYTE* pos) {
  if (pos == nullptr) return 0;
  // With nothing after the stem, a sahen clause takes the auxiliary directly, without any te-form.
  if (Sahen(pos) && len == 0) return 1;
  if (Verb(pos) && TeForm(len, fuzo)) return 1;
  // From here on the part of speech no longer matters: して, させて and なって are accepted after any
  // clause.
  if (len > 1 && Ends(len, fuzo, {kSi, kTe})) return 1;
  if (len > 2 && (Ends(len, fuzo, {kSa, kSe, kTe}) || Ends(len, fuzo, {kNa, kSmallTu, kTe})))
    return 1;
  return 0;
}

int CBunmyaku::RepAuxChkPreItas(short len, const BYTE* pos) {
  return pos != nullptr && Sahen(pos) && len == 0 ? 1 : 0;
}

int CBunmyaku::RepAuxChkPreDeki(short len, const BYTE* pos) {
  if (pos == nullptr) return 0;
  // Only a godan clause is held to a length: one ancillary byte is refused, two pass. Other
  // clauses pass with any length, even 0.
  return !Godan(pos) || len >= 2 ? 1 : 0;
}

int CBunmyaku::RepFmlChkPreMono(short len, const unsigned char* fuzo, const BYTE* pos) {
  // んだ is three bytes, so the exact length means nothing may stand between the verb stem and it.
  return pos != nullptr && Verb(pos) && len == 3 && Ends(len, fuzo, {kN, kTa, kDakuten}) ? 1 : 0;
}

int CBunmyaku::RepFmlChkPreYou(short len, const unsigned char* fuzo, const BYTE* pos) {
  if (pos == nullptr) return 0;
  // Refuses only two bare forms, a lone し after a clause with the 0x20 bit and an ichidan stem
  // with nothing after it. Everything else passes.
  if (Has(pos[15], 0x20) && len == 1 && fuzo != nullptr && fuzo[0] == kSi) return 0;
  if (Ichidan(pos) && len == 0) return 0;
  return 1;
}
