// EXCEPT: the segmentation exception rules found in the reading.
//
// The dictionary engine keeps the rules as an automaton that the reading
// is fed to code by code; a state where a rule's reading ends reports the
// rule and its length, and how many codes the state covers (a rule may
// still begin in them). The rules found wait in a ring; the rule at its
// head is the one being applied. Positions in the ring are kept as gaps:
// each rule's start relative to the start of the rule before it, the head's
// relative to nRulePos, so that cutting the front of the reading moves one
// number only. The gaps are 16-bit and may wrap when a later rule starts
// before the base; the sums wrap back.
#include "ce/naka/except.h"

#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/yomi_kana.h"
#include "platform/core/quib_dic.h"

namespace {

WORD Next(WORD i) { return static_cast<WORD>(LoopHosei(static_cast<short>(i + 1), kExceptRing)); }

bool IsKanaCode(unsigned char c) { return c >= 0xA6 && c <= 0xDF; }

}  // namespace

short LoopHosei(short i, short n) {
  if (i < 0) return static_cast<short>(i + n);
  if (i >= n) return static_cast<short>(i - n);
  return i;
}

BYTE hen_mode(const CConvertEngine* engine) {
  if (engine == nullptr) return 0;
  if (engine->ActDicFileNo != engine->SysDicFileNo && engine->ActDicFileNo > 1) return 0;
  if (engine->HenMode == 1) {
    switch (engine->FukugougoTransKind) {
      case 0:
        return 0x1C;
      case 1:
        return 0x04;
      case 2:
        return 0x08;
      default:
        return 0x01;
    }
  }
  return (engine->ExpressionStyle & 0x1000) ? 0x02 : 0x01;
}

// ---- Requests -------------------------------------------------------------

int EXCEPT::Request(DWORD code, tagEXCGET* get) {
  if (pDic == nullptr || get == nullptr) return 0;
  std::memset(&AnlPac, 0, sizeof AnlPac);
  AnlPac.pData1 = get;
  return pDic->CallDicAnl(code, &AnlPac);
}

int EXCEPT::InitExc(tagEXCGET* get) { return Request(DICANL_INIT_EXC, get); }
int EXCEPT::SearchExc(tagEXCGET* get) {
  return bAvail != 0 ? Request(DICANL_SEARCH_EXC, get) : 0;
}
int EXCEPT::GetExc(tagEXCGET* get) { return bAvail != 0 ? Request(DICANL_GET_EXC, get) : 0; }
int EXCEPT::GetExcCancel(tagEXCGET* get) {
  return bAvail != 0 ? Request(DICANL_GET_EXC_CANCEL, get) : 0;
}
int EXCEPT::SetExcCancel(tagEXCGET* get) {
  return bAvail != 0 ? Request(DICANL_SET_EXC_CANCEL, get) : 0;
}

// ---- The ring -------------------------------------------------------------

void EXCEPT::init(short pos, const CConvertEngine* engine, CQuibDic* dic) {
  pEngine = engine;
  pDic = dic;
  nRuleEnd = nSearchPos = nRulePos = nExpect = static_cast<WORD>(pos);
  nHead = nTail = 0;
  nStepCnt = 0;
  nStep = 0;
  nState = 0;
  nStepLen = 0;
  nLastHit = -1;
  std::memset(&ExcGet, 0, sizeof ExcGet);
  bAvail = 0;
  if (InitExc(&ExcGet)) bAvail = 1;
}

WORD EXCEPT::search(const unsigned char* yomi, WORD len, WORD final) {
  const WORD old = nSearchPos;
  // No rule ends between a kana and its voicing mark (または is no rule of
  // ﾏﾀﾊﾟﾝ). While the reading may still grow, its last kana waits when a
  // mark may yet be typed behind it: a rule found on it could not be taken
  // back once the segmentation had cut a clause there.
  WORD fed = len;
  if (final == 0 && len > nSearchPos && yomi != nullptr && yomi::TakesVoicingMark(yomi[len - 1]))
    fed = static_cast<WORD>(len - 1);
  const WORD end = final != 0 ? static_cast<WORD>(len + 1) : fed;
  unsigned char occurrence[kExceptOccurrenceMax];
  for (WORD p = nSearchPos; p < end && yomi != nullptr; ++p) {
    const unsigned char code = p < len && IsKanaCode(yomi[p]) ? yomi[p] : kExceptOtherCode;
    ExcGet.byCode = code;
    if (!SearchExc(&ExcGet) || (hen_mode(pEngine) & ExcGet.byMode) == 0) continue;
    const int start = p - ExcGet.nRuleLen + 1;
    if (ExcGet.nRuleLen == 0 || start < 0) continue;
    if (p + 1 < len && yomi::IsVoicingMark(yomi[p + 1])) continue;
    // Whether the user switched the rule off for this occurrence; one too
    // long for the engine to keep is never off.
    ExcGet.bCancel = 0;
    if (ExcGet.nRuleLen <= kExceptOccurrenceMax) {
      std::memcpy(occurrence, yomi + start, ExcGet.nRuleLen - 1);
      occurrence[ExcGet.nRuleLen - 1] = code;
      ExcGet.pYomi = occurrence;
      const int off = GetExcCancel(&ExcGet);
      ExcGet.pYomi = nullptr;
      if (off != 0 && ExcGet.bCancel != 0) continue;
    }
    // A rule replaces every pending rule that starts at or after it.
    WORD base = nRulePos;  // start of the entry before the insertion point
    WORD at = nRulePos;
    for (WORD i = nHead; i != nTail; i = Next(i)) {
      at = static_cast<WORD>(at + aRuleGap[i]);
      if (static_cast<int>(at) >= start) {
        // When that is the rule being applied, it goes too: the new rule
        // takes its place in the ring and must be loaded, or the next
        // success or cancel would step over it.
        if (i == nHead) nState = 0;
        nTail = i;
        break;
      }
      base = at;
    }
    if (nHead == Next(nTail)) continue;  // full: the rule is dropped
    aRuleId[nTail] = ExcGet.nRuleId;
    aRuleLen[nTail] = ExcGet.nRuleLen;
    aRuleGap[nTail] = static_cast<WORD>(start - base);
    nTail = Next(nTail);
  }
  nRuleEnd = final != 0 ? len : static_cast<WORD>(fed - ExcGet.nPending);
  nSearchPos = final != 0 ? len : fed;
  if (nState == 0) load_rule(0);
  return static_cast<WORD>(nSearchPos - old);
}

void EXCEPT::load_rule(short next) {
  if (next != 0) nHead = Next(nHead);
  for (;; nHead = Next(nHead)) {
    if (nHead == nTail || nRuleEnd <= nRulePos) {
      // The base moves to nRuleEnd; a rule still waiting keeps its start.
      if (nHead != nTail) aRuleGap[nHead] = static_cast<WORD>(aRuleGap[nHead] + nRulePos - nRuleEnd);
      nState = 0;
      nRulePos = nExpect = nRuleEnd;
      nStepLen = 0;
      return;
    }
    nRulePos = static_cast<WORD>(nRulePos + aRuleGap[nHead]);
    aRuleGap[nHead] = 0;
    ExcGet.nRuleId = aRuleId[nHead];
    ExcGet.nStepCnt = 0;
    nStepCnt = GetExc(&ExcGet) ? ExcGet.nStepCnt : 0;
    if (nStepCnt > 2) nStepCnt = 2;
    abyStep[0] = ExcGet.abyStep[0];
    abyStep[1] = ExcGet.abyStep[1];
    if (nStepCnt == 0) continue;
    const WORD e = static_cast<WORD>(nRulePos + abyStep[0]);
    if (e < nExpect) {
      nExpect = e;
      continue;
    }
    if (ExcGet.byFlag & 0x01) {
      if (nRulePos == 0) {
        nExpect = e;
        nStepLen = abyStep[0];
        nStep = 0;
        nState = 2;
      } else {
        nState = 4;
        nStep = -1;
        nExpect = nRulePos;
        nStepLen = 0;
      }
      return;
    }
    if (abyStep[0] == 0 && nRulePos == 0 && nStepCnt == 2) {
      nStep = 1;
      nExpect = nStepLen = abyStep[1];
      nState = 2;
      return;
    }
    nState = 1;
    nExpect = e;
    nStepLen = abyStep[0];
    nStep = 0;
    // At the very start of the reading there is no clause before the
    // boundary the rule wants.
    if (nRulePos != 0) return;
  }
}

void EXCEPT::success() {
  if (nState == 0) return;
  ++nStep;
  nLastHit = static_cast<SHORT>(nExpect);
  if (nStep >= static_cast<SHORT>(nStepCnt)) {
    load_rule(1);
    return;
  }
  nStepLen = abyStep[nStep];
  nState = 2;
  nExpect = static_cast<WORD>(nExpect + nStepLen);
}

void EXCEPT::cancel() { load_rule(1); }

void EXCEPT::skip(const unsigned char*, WORD len) {
  nRuleEnd = nSearchPos = nRulePos = nExpect = len;
  nStepLen = 0;
}

void EXCEPT::hosei(WORD n) {
  nRuleEnd = static_cast<WORD>(nRuleEnd - n);
  nSearchPos = static_cast<WORD>(nSearchPos - n);
  nRulePos = static_cast<WORD>(nRulePos - n);
  if (nExpect >= n) nExpect = static_cast<WORD>(nExpect - n);
  if (nLastHit > static_cast<SHORT>(n)) nLastHit = static_cast<SHORT>(nLastHit - n);
}

void EXCEPT::komagireHosei(WORD n) { hosei(n); }
