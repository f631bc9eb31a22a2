// STAND-INS of CAnalysis methods that later parts of the analyser, the
// clause selection and the proof-reading define: each gives the neutral
// answer of "no rule applies".
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_tables.h"

// Numeral conversion: the span is no numeral.
short CAnalysis::SuusiHenkan() { return -1; }

// Proof-reading: no environment-dependent character is found.
int CAnalysis::ChkCharCode(const tagDICGET*) { return 0; }

// Comments: the current word shows none.
int CAnalysis::ReadCmntData(tagCMNTGET*, int) { return 0; }

// Width unification of candidate notations: never asked for, nothing
// remade, no unit of a class found.
int CAnalysis::SepUniChkRemakeZenHanHyoki(const WCHAR*, short, DWORD, const BYTE*, int,
                                          const unsigned char*, short) {
  return 0;
}
int CAnalysis::SepUniRemakeZnhnHyoki(WCHAR*, short*, DWORD*) { return 0; }
WCHAR CAnalysis::SepUniIsIncluded(const WCHAR*, short, short, const WCHAR*, const WCHAR*) {
  return 0;
}

// Clause selection: no table entry matches the word part of an answer.
short CAnalysis::SepSelChkTable(const unsigned char*, short, short) { return 0; }

// Co-occurrence style rules: no rule of a style applies.
short CAnalysis::CatExRuleHyogenMode(const unsigned char*, short, DWORD* bits) {
  if (bits != nullptr) *bits = 0;
  return 0;
}
short CAnalysis::CatRejectHyogenMode() { return 0; }

// The style rules of the dependency test reject no row.
short CAnalysis::PassKakariHanasi(short, short, short, short) { return 0; }
short CAnalysis::PassKakariBungo(short, short, short, short) { return 0; }
short CAnalysis::PassKakariHanasiFz(short, short, short, short) { return 0; }
short CAnalysis::PassKakariBungoFz(short, short, short, short) { return 0; }

// The clause selection's reading tables, empty until it lands.
const unsigned char pucSepSelSettouData[] = {kSepTableEnd};
const unsigned char pucSepSelHukusiData[] = {kSepTableEnd};
const unsigned char pucMakeShortWord[] = {kSepTableEnd};

// Learning: no learning data to read again until it lands.
void CAnalysis::AnalysisLearnDataRead() {}

// Proof-reading and width unification: nothing to check or change.
void CAnalysis::SepProofRead(short, short, void*) {}
int CAnalysis::ProofCorrectMain() { return 0; }
void CAnalysis::EndYokunitaDouongoKohoMode() {}
void CAnalysis::SepUnifyZnhnMain() {}
const unsigned char pucSepGetChkSpdData[] = {kSepTableEnd};

// Clause selection: the first trial of route 0 is chosen (the longest
// phrase after the clause), with no competing slot of route 1; every trial
// is worth analysing; no clause is extended into the next; the reading
// tables match nothing and no alternative boundary is tried.
short CAnalysis::SepSelMain() {
  m_nSelSlot[0] = 0;
  m_nSelSlot[1] = -1;
  return 0;
}
short CAnalysis::SepSpdMain(short) { return 1; }
short CAnalysis::SepSelChkBunsetuPlus(short, short) { return 0; }
short CAnalysis::SepSpdChkTable(const unsigned char*, short) { return 0; }
short CAnalysis::SepSpdRefTable(const unsigned char*, short, short) { return 0; }
short CAnalysis::SepSpdUra2Chk(short) { return 0; }
short CAnalysis::SepSpdUra2Make(short) { return 0; }

// Candidate output: the least of the output step that the kernel needs.
// The answer's word becomes the engine's output clause; the answer's
// position moves to its end. No prefix pieces and no address derivation.
short CAnalysis::SepOutMain(short set, short idx) {
  if (m_pEngine == nullptr) return 0;
  CConvertEngine& ce = *m_pEngine;
  const CKohoCommon* ans = GetAns(set, idx);
  const TANGO_INF* word = GetTango(set, idx);
  if (ans == nullptr || word == nullptr) return 0;
  int units = 0;
  while (units < kHyokiMax && word->wzHyoki[units] != 0) ++units;
  std::memcpy(ce.OutHyoki, word->wzHyoki, units * sizeof(WCHAR));
  ce.OutHyoki[units] = 0;
  ce.OutHyokiLen = static_cast<short>(units * 2);
  HTBL2& out = ce.OutWordInfo;
  out.clear();
  out.WordHyoLen = static_cast<BYTE>(ce.OutHyokiLen);
  out.FuzoYomiLen = static_cast<BYTE>(ans->realln - ans->byStemEnd);
  out.TangoNo = word->dwInfo;
  std::memcpy(out.HinsiInfo, ans->abyHinsi, sizeof out.HinsiInfo);
  out.BunData = word->data;
  m_nSettogoOut = 0;
  const short end = static_cast<short>(GetYomiPos(set, idx) + ans->realln);
  SetYomiPos(set, idx, end);
  short result = 0;
  if (units > 0) result |= 0x02;
  if (end >= m_nYomiLen) result |= 0x20;
  if (units > 0) SepOutFuzoA(set, idx);
  return result;
}

// Candidate shift: the least the kernel needs to go on. The A answer of
// the chosen route becomes the current answer; the chosen B answers become
// the A answers and the routes start after them; the chosen slots' row
// answers become the B answers of the routes.
void CAnalysis::SepSftMain() {
  const short sel = SlotOkIndex(m_nSelSlot[0]) ? m_nSelSlot[0] : 0;
  const short sel2 = SlotOkIndex(m_nSelSlot[1]) ? m_nSelSlot[1] : -1;
  const int group = sel / kRouteSlots;
  m_AnsCur = m_aAnsA[group];
  m_TangoCur = m_aTangoA[group];
  for (int k = 0; k < kKohoCurCount; ++k) m_aKohoCur[k] = m_aKohoA[group][k];
  SetYomiPos(ANS_A, 0, GetYomiPos(ANS_B, sel));
  if (m_nKnbNext > 0) {
    SepInit(ANS_A, -1);
    const short paths[kRouteCount] = {sel, sel2};
    for (int r = 0; r < kRouteCount; ++r) {
      if (paths[r] < 0) continue;
      m_aAnsA[r] = m_aAnsB[paths[r]];
      m_aTangoA[r] = m_aTangoB[paths[r]];
      for (int k = 0; k < kKohoCurCount; ++k) m_aKohoA[r][k] = m_aKohoB[paths[r]][k];
    }
    for (int r = 0; r < kRouteCount; ++r)
      m_nKnblst[r] = static_cast<SHORT>(GetYomiPos(ANS_A, 0) + m_aAnsA[r].realln);
  }
  if (GetKnblst(0) + GetYomiLen(ANS_ROW, sel) > m_nYomiLen) return;
  const short paths[kRouteCount] = {sel, sel2};
  short levels[kRouteCount] = {};
  for (int r = 0; r < kRouteCount; ++r) {
    if (paths[r] >= 0) levels[r] = ParaKinshiSet(paths[r]);
  }
  SepInit(ANS_B, 0);
  SepInit(ANS_B, 1);
  for (int r = 0; r < kRouteCount; ++r) {
    if (paths[r] < 0) continue;
    for (int k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(kRouteSlots * r + k);
    m_nParaStep = static_cast<SHORT>(paths[r] + 1);
    if (GetAns(ANS_ROW, paths[r]) != nullptr) {
      SepGetMainB(paths[r], levels[r]);
    } else if (r == 0 && m_nMitorokuLen > 0) {
      SepGetMitHyoki();
    }
  }
  for (int k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(k);
  m_nUraLenSel[0] = m_nUraLen[sel];
  m_nUraLenSel[1] = sel2 >= 0 ? m_nUraLen[sel2] : SHORT{0};
  for (int s = 0; s < kSlotCount; ++s) m_nUraLen[s] = m_nUraFlag[s] = 0;
  m_nUraSrc[0] = m_nUraSrc[1] = -1;
  m_nKnbNext = static_cast<SHORT>(GetKnblst(0) + GetYomiLen(ANS_B, 0));
  m_nParaStep = 0;
  m_nSettogoOut = 0;
}

// Co-occurrence selection: nothing is chosen by co-occurrence.
void CAnalysis::CatSelMain() {}

// Numerals: nothing rendered until the numeral formatter lands.
short CAnalysis::SuusiHyokiMake(short, short, const unsigned char*) { return 0; }
