// CAnalysis: the learners of one committed clause that keep small
// preferences: the postal-code kinds in use, whether addresses are written
// with their prefecture, and the width of katakana, letters, digits and
// symbols; and the compound-word classification the session's commit asks
// of a clause.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/gak_par.h"
#include "ce/naka/sep_addr.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"

namespace {

constexpr int kPostalKinds = 8;
constexpr DWORD kNoPrefecture = 0x01000000;  // word flag: an address written without its prefecture
constexpr short kAddrLearn = 2;              // address mode that learns the prefecture

// The word has ancillary words after its stem.
bool HasFuzo(BYTE len) { return len != 0 && len != 255; }

}  // namespace

// Returns 1 on every path, so the caller cannot tell from it whether anything was learned. Only
// the first clause record is read, and the argument is unused.
int CAnalysis::GPostalMain(short) {
  if (m_pGakuWork == nullptr) return 1;
  const tag_GAK_WORK& work = *m_pGakuWork;
  const HTBL2* w = work.pPar[0].pWordInfo;
  if (w == nullptr || GetGakuMode(work.dwDefaultDic) == 0) return 1;
  const BYTE kind = HinsiView(w->HinsiInfo).Address2();
  if (!(HinsiView(w->HinsiInfo).Address1() & 0x10) || kind == 0) return 1;
  GPostalLearn(kind);
  return 1;
}

// GetKohoPos ranks unlearned postal candidates by their index here, so the front place lists
// first. With {4, 9, 2, 0, ...}, learning 2 gives {2, 4, 9, 0, ...}. A kind not yet listed, say 6,
// gives {6, 4, 9, 2, ...} and the eighth entry drops out.
void CAnalysis::GPostalLearn(BYTE kind) {
  // The kind moves to the front; the kinds before it move one place back.
  int at = kPostalKinds - 1;
  for (int i = 0; i < kPostalKinds; ++i) {
    if (m_nPostalFreq[i] == kind) {
      at = i;
      break;
    }
  }
  // Runs from the back so that each entry is copied before it is overwritten.
  for (int i = at; i > 0; --i) m_nPostalFreq[i] = m_nPostalFreq[i - 1];
  m_nPostalFreq[0] = kind;
}

// Returns 0 only when the buffer cannot be allocated; a clause that teaches nothing returns 1. The
// learning mode tested is that of the active dictionary set, where the postal, width and division
// learners test the default set.
int CAnalysis::GAddressMain(short) {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr) return 1;
  const tag_GAK_WORK& work = *m_pGakuWork;
  const tag_GAK_PAR& par = work.pPar[0];
  const HTBL2* w = par.pWordInfo;
  CConvertEngine& ce = *m_pEngine;
  if (w == nullptr || GetGakuMode(work.dwActiveDic) == 0 || !(work.wType & GAKU_TANGO) ||
      ce.AddrOutputMode != kAddrLearn || !(HinsiView(w->HinsiInfo).Attr() & hinbit::kPrefecture))
    return 1;
  if (w->TangoNo & kNoPrefecture) {
    ce.AddrOutputLearned = 0;
    return 1;
  }
  std::unique_ptr<WCHAR[]> notation(new (std::nothrow) WCHAR[kHyokiUnits]());
  if (!notation) return 0;
  // Both lengths are in bytes and are halved to code units. The smallest of the two and kHyokiMax
  // bounds the copy, so it overruns neither the source nor the buffer.
  int units = std::min<int>(w->WordHyoLen / 2, kHyokiMax);
  if (par.pHyoki == nullptr) units = 0;
  units = std::min<int>(units, par.nHyokiLen / 2);
  if (units > 0) std::memcpy(notation.get(), par.pHyoki, units * sizeof(WCHAR));
  // GetKohoPos reads this value when both forms of one address are listed: 1 puts the form without
  // prefecture first, 0 the form with it.
  ce.AddrOutputLearned = GetPrefectureLen(notation.get(), static_cast<short>(units)) == 0 ? 1 : 0;
  return 1;
}

int CAnalysis::GZenHanMain() {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr) return 1;
  const tag_GAK_WORK& work = *m_pGakuWork;
  if (GetGakuMode(work.dwDefaultDic) == 0 || m_pEngine->ZnhnHykMode == 0) return 1;
  const tag_GAK_PAR& par = work.pPar[0];
  GZenHanLearn(par.pHyoki, par.pHyoki != nullptr ? par.nHyokiLen / 2 : 0);
  return 1;
}

// Width learning does not depend on replacement learning being in force. Without a session manager
// the dictionary counts as not closed, so division learning can still run.
int CAnalysis::GHyokiMain(short clause) {
  if (GZenHanMain() == 0) return 0;
  const bool closed = m_pManager != nullptr && SessionDicClosed(m_pManager) == 1;
  if (m_pEngine != nullptr && RepLearnInForce() && !closed) GDivideMain(clause);
  return 1;
}

int CAnalysis::GDivideMain(short clause) {
  if (m_pGakuWork == nullptr || m_pBunmyaku == nullptr) return 1;
  const tag_GAK_WORK& work = *m_pGakuWork;
  const tag_GAK_PAR& par = work.pPar[0];
  if (GetGakuMode(work.dwDefaultDic) != 0 && par.pWordInfo != nullptr)
    m_pBunmyaku->RepLrnWithoutGakuType(work.wType, par.pWordInfo, par.pHyoki, clause);
  return 1;
}

// ---- Compound-word classification ----------------------------------------------------

short CAnalysis::FukuPreChkCore(const HTBL2* word, const HTBL* cand) {
  // The tests are ordered and the first that applies decides. The results 2, 3, 4 and 8 are also
  // the kinds FukuKakuChkCore tells apart.
  if (word == nullptr) return 0;
  const DWORD f = word->TangoNo & ~0x01800000u;
  const BYTE* h = word->HinsiInfo;
  if (f & 0x04000000) return 3;
  if (cand != nullptr && (cand->TangoNo & 0x10000000)) return 1;
  if (f & 0x10000000) return 8;
  if (HasFuzo(word->FuzoYomiLen)) return 0;
  if ((f & 0x20000000) || (h[13] & 0x20)) return 4;
  short result = 0;
  // The 3 is held back because the candidate test below may still turn it into 1. With h[13] 0x40
  // and h[12] 1, no candidate gives 2, a numeral candidate without ancillary words gives 1, and
  // other candidates reaching here give 3.
  if ((h[13] & 0xC0) && h[12] <= 1) {
    if (cand == nullptr) return 2;
    result = 3;
  }
  if (cand != nullptr && !HasFuzo(cand->FuzoYomiLen) &&
      ((cand->TangoNo & 0x20000000) || (HinsiView(cand->HinsiInfo).NounClass() & hinbit::kNumeral)))
    return 1;
  return result;
}

short CAnalysis::FukuKakuChkCore(const HTBL2* word, const HTBL* cand, short kind) {
  // A word with flag 0x04000000 gets 3 from FukuPreChkCore, yet always 0 here.
  if (word == nullptr || (word->TangoNo & 0x04000000)) return 0;
  const BYTE* h = word->HinsiInfo;
  // Kind 2 needs a candidate as well as the 0x08 bit, while kind 3 accepts the bit alone.
  if (kind == 2 || kind == 3) return (cand != nullptr || kind == 3) && (h[13] & 0x08) ? 1 : 0;
  if (cand == nullptr) return 0;
  if (kind == 4) return (HinsiView(cand->HinsiInfo).NounClass() & hinbit::kCounter) &&
                          !(HinsiView(h).NounClass() & hinbit::kCounter) ? 1 : 0;
  if (kind == 8) {
    const bool candProper =
        (cand->TangoNo & 0x20000000) || (HinsiView(cand->HinsiInfo).NounClass() & hinbit::kNumeral);
    const bool wordProper = (word->TangoNo & 0x20000000) || (h[13] & 0x20);
    return candProper && !wordProper ? 1 : 0;
  }
  return 0;
}

int CAnalysis::IsHyokiHira(const WCHAR* notation) {
  if (notation == nullptr) return 1;
  // Null and empty notations count as hiragana. The long vowel mark U+30FC lies outside the range,
  // so らーめん gives 0.
  for (int i = 0; i < kHyokiUnits && notation[i] != 0; ++i) {
    if (notation[i] < 0x3041 || notation[i] > 0x3093) return 0;
  }
  return 1;
}
