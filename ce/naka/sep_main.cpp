// CAnalysis: the segmentation entry and kernel. The session manager resets
// segmentation with sepainit and calls sepamain again and again; each call
// decides the next clause of the reading and writes it into the engine's
// output clause.
//
// To decide one clause the kernel looks ahead over two routes: route 0
// starts at the clause being decided, route 1 at the clause after it; each
// has up to four slots, the boundary trials of the clause (alternatives 0
// to 2) and a third trial made by copying (alternative 3). A slot holds its
// B answer (the clause at the route start; its length is the trial
// boundary) and its row answer (the phrase that phrase assembly builds
// after it). The exception rules steer where a phrase may end, the
// selection compares the slots, and the output step writes the clause; the
// answers then move one clause forward (the A answers hold the clause
// chosen for each route, the current answer the clause being output), so a
// clause is written out one call after it was decided.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_tng.h"
#include "ce/naka/except_manager.h"
#include "ce/naka/recover.h"
#include "common/hinsi_view.h"

namespace {

constexpr short kStepMax = 100;     // phrase and rule steps of one kernel call

int Route(short slot) { return slot / kRouteSlots; }

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- Entry ------------------------------------------------------------------------

void CAnalysis::TakeEngineReading() {
  if (m_pEngine == nullptr) return;
  m_pYomi = m_pEngine->pKanaString;
  m_pYomiAtr = m_pEngine->pKanaAttribute;
  // Positions inside a typed unit carry -1 and end no clause.
  m_pYomiMark = reinterpret_cast<WORD*>(m_pEngine->pRomaAdjust);
}

short CAnalysis::sepamain() {
  if (m_pEngine == nullptr) return 0x20;
  CConvertEngine& ce = *m_pEngine;
  TakeEngineReading();
  m_nYomiLen = ce.SepaYomiEnd;
  if (GetYomiLen(ANS_A, 4) == 0) {
    m_nKnblst[1] = ce.Knblst;
  } else {
    const short start =
        static_cast<short>(ce.Knblst - GetYomiLen(ANS_A, 0) + GetYomiLen(ANS_A, 4));
    if (start != m_nKnblst[1]) m_nKnblst[1] = start;
  }
  m_nKnblst[0] = ce.Knblst;
  m_nKnbNext = ce.Knyest;
  SepFuzoFirst(ce.m_nSepKind);
  short result = 0;
  for (;;) {
    SepMainFirst();
    if (ce.SepaYomiEnd == 0 || m_pKhTbl == nullptr) {
      result = 0x20;
      break;
    }
    result = SepMainKernel();
    const short kind = ce.m_nSepKind;
    // The first clause ended inside the committed clause put in front of
    // the reading, or the output joined nothing to it: segment again
    // without it. sepainit clears the prepended length, so this repeats
    // once at most.
    const bool again = (result & 0x02) && (kind == 0 || kind == 1) &&
                       ce.CurBunsetuNum + ce.PreBunsetuNum == 0 && ce.m_nFuzoPreLen >= 1 &&
                       !(m_nKnblst[0] >= ce.m_nFuzoPreLen && ce.m_bFuzoFirstOut);
    if (!again) break;
    SepFuzoFirstRestore();
    m_nKnblst[0] = m_nKnblst[1] = 0;
    m_nKnbNext = 0;
    sepainit(0, 0, 0);
    SetKomagireStat(0);
  }
  SepFuzoFirstRestore();
  SepMainLast(result);
  if ((result & 0x20) && ce.m_nSepKind == 1) {
    // The recovery pass runs for either of its settings: automatic
    // recovery, or English words typed in romaji.
    if (ce.InputSupportMode == 1 || ce.RomaRecoverAuto != 0) result |= 0x40;
    if (ce.m_byRepAgain == 1 && ce.m_byCatMode == 1 && ce.HenMode != 1) result |= 0x80;
    if (ce.BunmyakuTransMode == 1 && ce.HenMode != 1) result |= 0x08;
  }
  ce.Knblst = m_nKnblst[0];
  ce.Knyest = m_nKnbNext;
  return result;
}

void CAnalysis::SepMainFirst() {
  CConvertEngine& ce = *m_pEngine;
  if (m_nSepFirst == 1) {
    CheckDic();
    m_nDicChk = 1;
    m_Except.init(m_nKnblst[0], &ce, m_pDic);
    CatDicProNounImi();
    m_nSepFirst = 0;
    ce.m_nSepShift = 0;
  }
  ce.OutHyokiLen = 0;
  if (m_pRecover != nullptr) {
    m_pRecover->m_nRecSel[0] = m_pRecover->m_nRecSel[1] = m_pRecover->m_nRecSel[2] = 0;
    m_pRecover->m_nRecSel[3] = -1;
  }
  const short kind = ce.m_nSepKind;
  if (kind != 2) {
    const short first = ce.PreKakuKind(0), second = ce.PreKakuKind(1);
    const bool atStart = ce.HenMode == 2 || (m_nKnblst[0] == 0 && m_nKnbNext == 0);
    if (m_nCatSelState == kCatReset && (first != 0 || second == 1) && atStart) SepGetMainP();
    if (m_nCatSelState == kCatReset && first == 0 && second == 0 && ce.m_chLastKaku != 0 &&
        atStart && IsAsciiDigit(ce.m_chLastKaku)) {
      // After a digit the first clause continues a numeral.
      m_aAnsB[0].byKakari = 0x10;
      m_aAnsB[0].byKind = 0x80;
    }
  } else {
    m_nKeepKnblst[0] = m_nKnblst[0];
    m_nKeepKnblst[1] = m_nKnblst[1];
    m_nKeepKnbNext = m_nKnbNext;
    m_nKnblst[0] = m_nKnblst[1] = 0;
    m_nKnbNext = 0;
  }
  const short shift = ce.m_nSepShift;
  const auto shiftPositions = [&]() {
    SetYomiPos(ANS_CUR, 0, static_cast<short>(GetYomiPos(ANS_CUR, 0) - shift));
    SetYomiPos(ANS_A, 0, static_cast<short>(GetYomiPos(ANS_A, 0) - shift));
  };
  if (m_bSaveValid == 1) {
    if (m_nKnblst[0] < m_nSaveYomiPos) {
      if (ce.HenMode == 2 && shift > 0) {
        shiftPositions();
        m_nKnblst[0] = static_cast<SHORT>(m_nSaveKnblst[0] - shift);
        m_nKnblst[1] = static_cast<SHORT>(m_nSaveKnblst[1] - shift);
        m_nKnbNext = static_cast<SHORT>(m_nSaveKnbNext - shift);
        m_Except.hosei(static_cast<WORD>(shift));
      }
    } else {
      m_nKnblst[0] = m_nSaveKnblst[0];
      m_nKnblst[1] = m_nSaveKnblst[1];
      m_nKnbNext = m_nSaveKnbNext;
    }
    m_bSaveValid = 0;
    return;
  }
  if (ce.HenMode == 2 && shift > 0) {
    shiftPositions();
    m_nKnblst[1] = static_cast<SHORT>(m_nKnblst[1] - shift);
    m_Except.hosei(static_cast<WORD>(shift));
  }
}

// ---- Kernel -----------------------------------------------------------------------

short CAnalysis::SepMainKernel() {
  CConvertEngine& ce = *m_pEngine;
  short jinmei[kSlotCount] = {};
  short result = 0;
  if (GetYomiPos(ANS_A, 0) < m_nYomiLen) {
    if (m_nKnblst[0] >= m_nYomiLen ||
        (GetYomiPos(ANS_ROW, 0) >= m_nYomiLen && SepSelChkBunsetuPlus(ANS_B, -1) == 0)) {
      m_nSelSlot[0] = 0;
      m_nSelSlot[1] = -1;
    } else if (m_nSettogoOut == 0) {
      if (m_nParaStep == 0) {
        m_nParaOfs = GetYomiLen(ANS_B, 0);
        ParaInit(0);
        m_bLooseSeed = 0;
        if (m_nCatSelState == kCatPreKaku) {
          ParaInitFuzo();
          if (ParaSeedAfterCommitWanted()) {
            m_bLooseSeed = 1;
            ParaInitFuzo();
          }
        } else if (ParaLooseSeedWanted()) {
          m_bLooseSeed = 1;
          ParaInitFuzo();
        }
        m_nParaStep = 1;
      }
      m_nSelSlot[0] = 0;
      m_nSelSlot[1] = -1;
      if (SepMainKernelSub(jinmei, &result) == 0) return result;
    }
  }
  const short sel = SlotOkIndex(m_nSelSlot[0]) ? m_nSelSlot[0] : 0;
  const short sel2 = SlotOkIndex(m_nSelSlot[1]) ? m_nSelSlot[1] : -1;
  if (ce.HenMode == 1 && ce.FukugougoTransKind < 2) m_nJinmeiSel = jinmei[sel];

  // Route results.
  m_nRouteValid[0] = m_nSlotValid[sel];
  m_nRouteValid[1] = 0;
  if (sel2 != -1) {
    m_nRouteValid[1] = GetYomiLen(ANS_SUM, sel2) < GetYomiLen(ANS_SUM, sel) ? 1 : m_nSlotValid[sel2];
  }
  m_nRouteBest[0] = m_nSelSlot[0];
  m_nRouteBest[1] = m_nSelSlot[1];
  if (m_nSettogoOut == 0) {
    for (SHORT& valid : m_nSlotValid) valid = 1;
  }

  // An unregistered word when the chosen first trial found nothing.
  m_nMitorokuLen = 0;
  if (sel == 0 && GetAns(ANS_ROW, 0) == nullptr) {
    m_nMitorokuPos = GetYomiPos(ANS_ROW, 0);
    m_nMitorokuLen = ParaMitoroku();
    if (m_nMitorokuLen == -1) {
      ce.OutHyokiLen = 0;
      return 0;
    }
  }

  // Output: nothing is decided before the route has moved once.
  if (m_nKnblst[0] == 0) {
    SetYomiPos(ANS_CUR, 0, 0);
    SetYomiPos(ANS_A, 0, 0);
    result = 0;
  } else if (GetYomiPos(ANS_A, 0) == 0) {
    SetYomiPos(ANS_CUR, 0, 0);
    result = 0;
  } else {
    result = SepOutMain(ANS_CUR, sel);
  }
  if (!(result & 0x20) && m_nSettogoOut == 0) SepSftMain();
  return result;
}

// Starts the analysis of slot m: its phrase begins after its B answer.
void CAnalysis::SepMainStartSlot(short m) {
  m_nParaOfs = GetYomiLen(ANS_B, m);
  ParaInit(m);
}

short CAnalysis::SepMainKernelSub(short* jinmei, short* result) {
  CConvertEngine& ce = *m_pEngine;
  m_bPickFallback = 0;
  CExceptManager ex(m_Except, &ce, this);
  short steps = 0;
  const auto slotHasB = [this](short s) { return GetYomiLen(ANS_B, s) != 0; };
  // A committed clause in front: the trial of slot s whose phrase starts
  // inside it only analyses what follows the committed clause.
  const auto preKakuTrial = [&](short s, short routeStart) {
    return m_nCatSelState == kCatPreKaku && m_aAnsB[s].byKind == 0x80 &&
           routeStart + m_nParaOfs >= ce.m_nFuzoPreLen;
  };
  *result = 0;
  for (;;) {
    // A. The rules.
    if (steps > kStepMax) return 0;
    short rule;
    while ((rule = ex.ApplyRule()) == CExceptManager::kAgain) ParaInit(0);
    ++steps;
    if (rule == CExceptManager::kGiveUp) return 0;

    // B. Phrases, slot by slot, until the selection.
    bool select = false;
    while (!select) {
      if (steps > kStepMax) return 0;
      const short base = m_nParaStep < 5 ? 0 : 4;
      for (int k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(base + k);
      short value = 1;
      if (!SepMainChkOverlap(static_cast<short>(m_nParaStep - 1))) value = ex.exceptParaMake();
      if (value == 0) return 0;
      if (ce.m_nSepKind == 2) {
        *result = value;
        return 0;
      }
      ++steps;
      // Each case that prepares a slot breaks out to analyse its phrase.
      switch (m_nParaStep) {
        case 1:
          m_nParaStep = 2;
          for (LONG& t : m_bSlotTry) t = 1;
          if (ex.uraMakeOK() == 0) {
            for (int s = m_nRouteSlot[1]; s <= 6; ++s) m_bSlotTry[s] = 0;
          } else {
            m_bSlotTry[1] = SepSpdMain(1);
          }
          if (m_bSlotTry[1] && slotHasB(1)) {
            SepMainStartSlot(1);
            break;
          }
          [[fallthrough]];
        case 2:
          m_nParaStep = 3;
          m_bSlotTry[2] &= SepSpdMain(2);
          if (m_bSlotTry[2] && slotHasB(2)) {
            SepMainStartSlot(2);
            break;
          }
          if (preKakuTrial(2, m_nKnblst[0])) {
            ParaInit(2);
            m_nParaStop = 1;
            break;
          }
          [[fallthrough]];
        case 3:
          if (SepMainMakeUra3()) {
            break;
          }
          [[fallthrough]];
        case 4:
          m_nParaStep = 5;
          m_bSlotTry[4] &= SepSpdMain(4);
          if (m_bSlotTry[4]) {
            SepMainStartSlot(4);
            break;
          }
          [[fallthrough]];
        case 5:
          m_nParaStep = 6;
          if (!slotHasB(4) && ex.uraMakeOK() == 1) m_bSlotTry[5] = m_bSlotTry[6] = 0;
          m_bSlotTry[5] &= SepSpdMain(5);
          if (m_bSlotTry[5] && slotHasB(5)) {
            SepMainStartSlot(5);
            break;
          }
          [[fallthrough]];
        case 6:
          m_nParaStep = 7;
          m_bSlotTry[6] &= SepSpdMain(6);
          if (m_bSlotTry[6] && slotHasB(6)) {
            SepMainStartSlot(6);
            break;
          }
          if (preKakuTrial(6, m_nKnblst[1])) {
            ParaInit(6);
            m_nParaStop = 1;
            break;
          }
          [[fallthrough]];
        case 7:
          if (SepMainMakeUra3()) {
            break;
          }
          [[fallthrough]];
        case 8:
          if (SepMainMakeUra3()) {
            break;
          }
          select = true;
          break;
        default:
          return 1;  // the selection already made stands
      }
    }

    // C. The selection.
    m_nRouteSlot[0] = 0;
    m_nRouteSlot[1] = 1;
    m_nRouteSlot[2] = 2;
    if (ce.HenMode == 1 && ce.FukugougoTransKind < 2) {
      for (short s = 0; s < kSlotCount; ++s) jinmei[s] = ParaChgJinmei(s);
    }
    ParaChgPostal();
    SepSelMain();
    if (ce.m_byCatMode == 1 && m_pCatWork != nullptr) CatSelMain();
    const short check = ex.checkResult();
    if (check != CExceptManager::kFailed && check != CExceptManager::kFulfilled) return 1;
    ParaInit(m_nRouteSlot[0]);
    SepInitCat(ANS_ROW);
    const short chosen = SlotOkIndex(m_nSelSlot[0]) ? m_nSelSlot[0] : 0;
    const CAT_KH* cat = GetCat(ANS_B, chosen);
    if (cat != nullptr && cat->nKind != 0 && cat->nCode3 == 0 && cat->nCode4 == 0)
      SepInitCat(ANS_B);
    const short m = check == CExceptManager::kFailed ? m_nRouteSlot[0] : chosen;
    m_nParaStep = static_cast<SHORT>(m + 1);
    m_nParaOfs = GetYomiLen(ANS_B, m);
  }
}

short CAnalysis::SepMainMakeUra3() {
  const short s = static_cast<short>(m_nParaStep - 1);
  if (!SlotOkIndex(s)) return 0;
  const short b = static_cast<short>(s - s % kRouteSlots);
  const short u = static_cast<short>(b + 3);
  if (s == b + 2) {
    ++m_nParaStep;
    if (GetYomiLen(ANS_B, u) == 0) {
      short from = -1;
      for (short i = b; i <= b + 2 && from < 0; ++i) {
        const CKohoCommon* row = GetAns(ANS_ROW, i);
        if (m_nUraLen[i] > 0 && row != nullptr && row->realln <= m_nUraLen[i]) from = i;
      }
      if (from < 0) return 0;
      m_aAnsB[u] = m_aAnsB[from];
      m_aTangoB[u] = m_aTangoB[from];
      for (int k = 0; k < kKohoBCount; ++k) m_aKohoB[u][k] = m_aKohoB[from][k];
      m_nUraLen[u] = m_nUraLen[from];
      m_nUraFlag[u] = m_nUraFlag[from];
      m_nUraLen[from] = 0;
      m_nUraFlag[from] = 0;
      m_nUraSrc[Route(u)] = from;
    } else {
      m_nUraFlag[u] = 0;
    }
    SepMainStartSlot(u);
    return 1;
  }
  if (s == b + 3 && GetYomiLen(ANS_B, u) == 0 && GetAns(ANS_ROW, u) != nullptr) {
    // The longer clause found becomes the B answer; the trial then looks
    // at the phrase after it.
    SepGetAnsB(u, u);
    SepGetKohoB(u, u);
    SepMainStartSlot(u);
    m_nAnsRow[u] = -1;
    std::memset(m_aHinVecRow[u], 0, kHinVecLen);
    m_byKoyuNot[u] = 0;
    m_aTangoKh[u].clear();
    if (m_pKhTbl != nullptr) std::memset(m_pKhTbl + kKhTblSlotRows * u, 0, sizeof(KHTBL) * kKhTblSlotRows);
    m_nDicChkRow = -1;
    m_nDicChkCls = -1;
    return 1;
  }
  return 0;
}

short CAnalysis::SepMainChkOverlap(short t) {
  if (t <= 3 || !SlotOkIndex(t)) return 0;
  const short pos = GetYomiPos(ANS_ROW, t);
  for (short i = 0; i < kRouteSlots; ++i) {
    if (GetAns(ANS_ROW, i) != nullptr && GetYomiPos(ANS_ROW, i) == pos) {
      SepMainMoveC(t, i);
      return 1;
    }
  }
  return 0;
}

void CAnalysis::SepMainMoveC(short t, short i) {
  if (!SlotOkIndex(t) || !SlotOkIndex(i) || m_pKhTbl == nullptr) return;
  const int shift = kKhTblSlotRows * (t - i);
  m_nAnsRow[t] = m_nAnsRow[i] == -1 ? SHORT{-1} : static_cast<SHORT>(m_nAnsRow[i] + shift);
  for (int k = 0; k < kKohoRowCount; ++k) {
    const BYTE row = m_byKohoRow[i][k];
    m_byKohoRow[t][k] = row == kNoRow ? kNoRow : static_cast<BYTE>(row + shift);
  }
  std::memcpy(m_pKhTbl + kKhTblSlotRows * t, m_pKhTbl + kKhTblSlotRows * i,
              sizeof(KHTBL) * kKhTblSlotRows);
  m_aTangoKh[t] = m_aTangoKh[i];
  m_byKoyuNot[t] = m_byKoyuNot[i];
  std::memcpy(m_aHinVecRow[t], m_aHinVecRow[i], kHinVecLen);
}

void CAnalysis::SepMainLast(short result) {
  CConvertEngine& ce = *m_pEngine;
  const short kind = ce.m_nSepKind;
  if ((result & 0x02) || (ce.CurBunsetuNum == 0 && ce.m_bFuzoFirstOut)) {
    // The committed clause in front leaves every position.
    if ((kind == 0 || kind == 1) && ce.CurBunsetuNum == 0 && ce.PreBunsetuNum == 0 &&
        ce.m_bFuzoFirstOut && ce.m_nFuzoPreLen > 0) {
      const short n = ce.m_nFuzoPreLen;
      SetYomiPos(ANS_CUR, 0, static_cast<short>(GetYomiPos(ANS_CUR, 0) - n));
      SetYomiPos(ANS_A, 0, static_cast<short>(GetYomiPos(ANS_A, 0) - n));
      m_nKnblst[0] = static_cast<SHORT>(m_nKnblst[0] - n);
      m_nKnblst[1] = static_cast<SHORT>(m_nKnblst[1] - n);
      m_nKnbNext = static_cast<SHORT>(m_nKnbNext - n);
      m_Except.komagireHosei(static_cast<WORD>(n));
      ce.m_nFuzoPreLen2 = 0;
      ce.m_nFuzoPreLen = 0;
    }
    SepSaveLookAhead();
  }
  if (kind == 2) {
    m_nKnblst[0] = m_nKeepKnblst[0];
    m_nKnblst[1] = m_nKeepKnblst[1];
    m_nKnbNext = m_nKeepKnbNext;
  }
  ce.m_nSepShift = 0;
  m_nLastSepKind = kind;
}

// After a clause was written: the look-ahead positions are kept until the
// next run reaches the clause's end, where segmentation goes on.
void CAnalysis::SepSaveLookAhead() {
  m_bSaveValid = 1;
  m_nSaveKnbNext = m_nKnbNext;
  m_nSaveKnblst[0] = m_nKnblst[0];
  m_nSaveKnblst[1] = m_nKnblst[1];
  m_nKnblst[0] = GetYomiPos(ANS_CUR, 0);
  m_nSaveYomiPos = m_nKnblst[0];
}

// ---- Reset ------------------------------------------------------------------------

void CAnalysis::sepainit(short kind, unsigned char dep, unsigned char cls) {
  NakaNewMemory();
  if (m_pKhTbl == nullptr) return;
  if (m_pCatWork != nullptr) CatBufInit();
  const short r0 = SlotOkIndex(m_nRouteSlot[0]) ? m_nRouteSlot[0] : 0;
  switch (kind) {
    case 0:
      SepInit(ANS_CUR, -1);
      SepInit(ANS_A, -1);
      SepInit(ANS_B, -1);
      SepInitCat(-1);
      m_nCatSelState = kCatReset;
      for (SHORT& valid : m_nSlotValid) valid = 1;
      m_nParaStep = 0;
      m_nParaOfs = 0;
      m_nSettogoOut = 0;
      SepFuzoInit();
      m_bSaveValid = 0;
      m_nSaveKnblst[0] = m_nSaveKnblst[1] = 0;
      m_nSaveKnbNext = 0;
      m_nSaveYomiPos = 0;
      if (m_pEngine != nullptr) m_pEngine->m_nSepShift = 0;
      SetYomiPos(ANS_CUR, 0, 0);
      SetYomiPos(ANS_A, 0, 0);
      m_nSepFirst = 1;
      m_nDicChk = 0;
      m_nLastSepKind = -1;
      // A run that gave way in the reading before says nothing of this one.
      for (KHTBL& run : m_aLooseRun) run = KHTBL{};
      break;
    case 1:
      m_aAnsB[r0].byKakari = dep;
      m_aAnsB[r0].byKind = cls;
      break;
    case 3:
      m_aAnsB[r0].byKakari = 0;
      m_aAnsB[r0].byKind = 0x80;
      ParaInit(0);
      m_pKhTbl[0].byState = KHSTATE_COMPLETE;
      m_pKhTbl[0].byKind = 0x80;
      HinsiView(m_pKhTbl[0].abyHinsi).NounClass() = 0x80;
      m_pKhTbl[1].byState = KHSTATE_COMPLETE;
      m_pKhTbl[1].byKind = 0x80;
      HinsiView(m_pKhTbl[1].abyHinsi).NounClass() = 0x40;
      m_nParaStep = 1;
      break;
    default:
      break;
  }
}

// Empties a word record as segmentation resets it (its information word
// stays).
static void ClearSepWord(TANGO_INF& word) {
  word.wzHyoki[0] = 0;
  word.byHyokiKind = 0;
  word.nImiCount = 0;
  word.data.clear();
  word.byTotalHin = 0;
}

void CAnalysis::SepInit(short set, short route) {
  if (route == -1) {
    SepInit(set, 0);
    SepInit(set, 1);
    return;
  }
  if (route < 0 || route >= kRouteCount) return;
  switch (set) {
    case ANS_CUR:
      ClearSepWord(m_TangoCur);
      m_AnsCur = KHSUB{};
      for (KHSUB& koho : m_aKohoCur) koho = KHSUB{};
      break;
    case ANS_A:
      ClearSepWord(m_aTangoA[route]);
      m_aAnsA[route] = KHSUB{};
      for (KHSUB& koho : m_aKohoA[route]) koho = KHSUB{};
      for (KHSUB& agn : m_aGroupAgnAns) agn = KHSUB{};
      for (SHORT& end : m_nGroupMaxJiritsu) end = 0;
      break;
    case ANS_B:
      for (int s = kRouteSlots * route; s < kRouteSlots * (route + 1); ++s) {
        ClearSepWord(m_aTangoB[s]);
        m_aAnsB[s] = KHSUB{};
        for (KHSUB& koho : m_aKohoB[s]) koho = KHSUB{};
        m_nNextShorter[s] = 0;
      }
      m_nUraLenSel[0] = m_nUraLenSel[1] = 0;
      break;
    default:
      break;
  }
}

void CAnalysis::SepInitP() { m_AnsSp = KHSUB{}; }

void CAnalysis::SepInitCat(short set) {
  const auto clear = [this](CAT_KH& cat) {
    if (cat.pTng != nullptr) m_aCatTng.Release(&cat.pTng);
    cat.nKind = cat.nCode1 = cat.nCode2 = cat.nCode3 = cat.nCode4 = 0;
    cat.pTng = nullptr;
  };
  switch (set) {
    case -1:
      for (short s = ANS_CUR; s <= ANS_ROW; ++s) SepInitCat(s);
      m_aCatTng.Init();
      m_nCatSelState = kCatReset;
      return;
    case ANS_CUR:
      for (CAT_KH& cat : m_aCatCur) clear(cat);
      return;
    case ANS_A:
      for (CAT_KH& cat : m_aCatA) clear(cat);
      return;
    case ANS_B:
      for (CAT_KH& cat : m_aCatB) clear(cat);
      return;
    case ANS_ROW:
      for (CAT_KH& cat : m_aCatKh) clear(cat);
      for (CCatTng*& tng : m_apCatTngRow) {
        if (tng != nullptr) m_aCatTng.Release(&tng);
      }
      return;
    default:
      return;
  }
}
