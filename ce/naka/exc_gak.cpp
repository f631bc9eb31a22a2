// EXC_GAK: learning the segmentation exception rules from a commit.
//
// The committed clauses are recorded position by position in a ring of
// kExcGakRing (where a clause starts, whether the user changed it, how
// many codes remain of it) while their reading is fed to the rule search.
// Each rule found is compared with the clauses recorded under it: a rule
// the user's segmentation contradicts is switched off for that reading, a
// switched-off rule the user's segmentation follows is switched on again.
#include "ce/naka/exc_gak.h"

#include <cstring>

#include "ce/naka/yomi_kana.h"

namespace {

WORD Wrap(int i) {
  i %= kExcGakRing;
  return static_cast<WORD>(i < 0 ? i + kExcGakRing : i);
}

bool IsKanaCode(unsigned char c) { return c >= 0xA6 && c <= 0xDF; }

}  // namespace

void EXC_GAK::InitExcGak(CConvertEngine* engine, CQuibDic* dic, EXCEPT* except) {
  pEngine = engine;
  pDic = dic;
  pExcept = except;
  Init();
}

void EXC_GAK::Init() {
  nRingStart = nRingEnd = 0;
  nOffset = 0;
  std::memset(&ExcGet, 0, sizeof ExcGet);
}

void EXC_GAK::Hosei(WORD n) { nOffset = static_cast<WORD>(nOffset - n); }

int EXC_GAK::GakuParagraph(const unsigned char* yomi, WORD total, WORD len, int changed,
                           int userCut, WORD last, int joined) {
  if (pExcept == nullptr || pExcept->bAvail == 0 || yomi == nullptr) return 0;
  unsigned char occurrence[kExceptOccurrenceMax];
  const WORD end = last != 0 ? static_cast<WORD>(len + 1) : len;
  for (WORD p = 0; p < end; ++p) {
    const bool tail = p == len;  // the end of the text after the last clause
    const int at = nOffset + p;
    unsigned char code = kExceptOtherCode;
    if (!tail) {
      abyRest[nRingEnd] = static_cast<BYTE>(len - p);
      abyBound[nRingEnd] =
          static_cast<BYTE>((p == 0 && joined == 0 ? 0x01 : 0) | (changed != 0 ? 0x02 : 0));
      nRingEnd = Wrap(nRingEnd + 1);
      if (nRingEnd == nRingStart) nRingStart = Wrap(nRingStart + 1);
      if (at < total && IsKanaCode(yomi[at])) code = yomi[at];
    }
    const WORD node = ExcGet.nNode;
    const int span = Wrap(nRingEnd - nRingStart);
    // A position of the ring that holds a recorded code, else nothing.
    const auto recorded = [&](int w) { return Wrap(w - nRingStart) < span; };
    const auto bound = [&](int w) -> BYTE { return recorded(w) ? abyBound[w] : 0; };
    ExcGet.byCode = code;
    const int hit = pExcept->SearchExc(&ExcGet);
    const int ruleLen = ExcGet.nRuleLen;
    const int first = at - ruleLen + 1;  // the occurrence's start in the text
    // A rule that ends between a kana and its mark was never applied, so
    // the clauses there say nothing about it.
    const bool beforeMark = !tail && at + 1 < total && yomi::IsVoicingMark(yomi[at + 1]);
    if (hit != 0 && !beforeMark && (hen_mode(pEngine) & ExcGet.byMode) != 0 && ruleLen > 0 &&
        ruleLen <= span + (tail ? 1 : 0) && first >= 0) {
      ExcGet.nStepCnt = 0;
      const int steps = pExcept->GetExc(&ExcGet) ? (ExcGet.nStepCnt > 2 ? 2 : ExcGet.nStepCnt) : 0;
      int w = Wrap(nRingEnd - ruleLen + (tail ? 1 : 0));
      bool compare = steps > 0;
      bool mismatch = false, userMade = false;
      int k = 0;
      const bool startsClause = (ExcGet.byFlag & 0x01) != 0;
      if (compare && startsClause) {
        compare = (bound(w) & 0x01) != 0;
      } else if (compare) {
        if (ExcGet.abyStep[0] == 0) {
          k = 1;
          if (!(bound(w) & 0x01) && (changed != 0 || userCut != 0)) mismatch = userMade = true;
        } else if (bound(w) & 0x01) {
          mismatch = true;
        }
        if (bound(w) & 0x02) userMade = true;
      }
      for (; compare && !mismatch && k < steps; ++k) {
        if (!recorded(w) || abyRest[w] != ExcGet.abyStep[k]) {
          mismatch = true;
          break;
        }
        w = Wrap(w + abyRest[w]);
        if (bound(w) & 0x02) userMade = true;
      }
      if (compare && ruleLen <= kExceptOccurrenceMax) {
        for (int i = 0; i < ruleLen - 1; ++i)
          occurrence[i] = first + i < total ? yomi[first + i] : kExceptOtherCode;
        occurrence[ruleLen - 1] = code;
        ExcGet.pYomi = occurrence;
        ExcGet.bCancel = 0;
        const int off = pExcept->GetExcCancel(&ExcGet) != 0 && ExcGet.bCancel != 0;
        int write = -1;
        if (off && !mismatch && (userMade || userCut == 1)) {
          write = 0;
        } else if (!off && mismatch && (userMade || (startsClause && userCut == 1))) {
          write = 1;
        }
        if (write >= 0) {
          ExcGet.bCancel = static_cast<DWORD>(write);
          if (pExcept->SetExcCancel(&ExcGet) == 0) {
            ExcGet.pYomi = nullptr;
            return 0;
          }
        }
        ExcGet.pYomi = nullptr;
      }
    }
    if (tail) {
      ExcGet.nNode = node;
    } else if (ExcGet.nPending < Wrap(nRingEnd - nRingStart)) {
      // Only the positions that a longer rule could still begin in stay.
      nRingStart = Wrap(nRingEnd - ExcGet.nPending);
    }
  }
  nOffset = static_cast<WORD>(nOffset + len);
  return 1;
}
