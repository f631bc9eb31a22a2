// CManager: key-validity and string-conversion requests. The host asks
// which keys do what and switches function numbers on and off, converts
// texts with the engine's converters (widths, readings, character classes,
// capitals, numerals, forms of the current reading), hands in blocks of
// shared data and moves through the side candidates.
//
// Texts travel through the packet's pointer words; a request without its
// text or output buffer is refused and writes nothing. Output buffers are
// the caller's: where the request carries a capacity the converter keeps
// to it, elsewhere the caller gives room for what the input can make.
#include <cstring>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/soto/cmanager.h"
#include "platform/core/mv_sjis.h"

namespace {

// An unassigned slot is stored as 0xFFFF but crosses the packet as 0xFFFE; setSkeycode01
// translates in both directions.
constexpr WORD kEmptyKey = 0xFFFF;
constexpr WORD kEmptyKeyAnswer = 0xFFFE;
constexpr int kReadingMax = 200;   // bytes of a reading
// Longer Shift-JIS text is cut at this size, not refused.
constexpr int kSjisMax = 200;      // bytes of the Shift-JIS step of request 264
// SusiConvr refuses a longer numeral outright, so a number is never converted with digits missing.
constexpr int kDigitsMax = 13;     // digits of a numeral
constexpr int kDigitBytesMax = 60;  // reading bytes of the numeral text

// The state bits of the kanji key table, in the order of the assignment
// groups.
constexpr unsigned long kKanjiKeyStates[13] = {0x100000, 0x1,     0x2,     0x4,    0x8,
                                               0x10,     0x20,    0x4000,  0x8000, 0x10000,
                                               0x20000,  0x40000, 0x200000};
// Assignment groups searched for a key that may run a function number.
constexpr unsigned short FkeyindexMaybeAAJMenuTbl[] = {0, 1, 2, 3, 5, 4, 14, 15, 0xFFFF};

// Forms of the current reading (request 1399).
enum : unsigned short {
  kFormTypedHalf = 11,
  kFormKatakana = 12,
  kFormHiragana = 13,
  kFormSourceHalf = 14,
  kFormTypedFull = 15,
  kFormMixed = 127,
};

// The width conversions of requests 259, 260 and 263.
enum { kUnityFull, kUnityHalf, kUnityOwn };

// A text length word: a length that cannot be a count is refused.
bool Count(WORD length) { return length <= 0x7FFF; }

}  // namespace

// ---- Keys and function numbers -----------------------------------------------

void CManager::setSkeycode(QUIBCEPACKET* packet, unsigned short a) {
  setSkeycode01(packet, a, m_sKeyCode);
}

void CManager::setTkeycode(QUIBCEPACKET* packet, unsigned short a) {
  setSkeycode01(packet, a, m_tKeyCode);
}

// Serves both key lists. wArg[2] picks one of four slots, wArg[3] brings the new key, and wArg[0]
// returns the key held before the call, so a caller can put it back later.
void CManager::setSkeycode01(QUIBCEPACKET* packet, unsigned short a, WORD* list) {
  const WORD index = packet->wArg[2];
  if (index > 3) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  WORD& entry = list[index];
  packet->wArg[0] = entry == kEmptyKey ? kEmptyKeyAnswer : entry;
  if (a != 0) return;  // reading only
  const WORD key = packet->wArg[3];
  // 0xFFFE and 0xFFFF both leave the slot empty. An empty slot answers 0xFFFE, and sending that
  // value back stores 0xFFFF again, so a saved answer can be restored as it is.
  entry = key == kEmptyKeyAnswer ? kEmptyKey : key;
}

void CManager::imValid(QUIBCEPACKET* packet, unsigned short a) {
  // setALchkCX works on a byte, so the flag goes through a local copy and is written back
  // afterwards.
  BYTE on = static_cast<BYTE>(m_imValid);
  setALchkCX(a, 1, &on, packet);
  m_imValid = on;
  // A query must not touch function number 88. Any other request applies the flag to it again,
  // even when the flag has not changed, which keeps the two in step.
  if (a == QUIBCE_ARG_QUERY) return;
  if (m_imValid) {
    FKval(88);
  } else {
    FKinval(88);
  }
}

void CManager::fkeyValid(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  const WORD n = packet->wArg[1];
  if (n >= FKEY_FUNC_COUNT) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  // The answer is taken before the switch below, so it tells the earlier state. FKVget's zero is
  // reported as 1, any other value as 0.
  answer = FKVget(static_cast<short>(n)) == 0 ? 1 : 0;
  if (a == 0) {
    FKinval(static_cast<short>(n));
  } else if (a == 1) {
    FKval(static_cast<short>(n));
  } else if (a != QUIBCE_ARG_QUERY) {
    // An unknown request overwrites the state already placed in the answer and switches nothing.
    answer = QUIBCE_ARG_REFUSED;
  }
}

// Here 0 in wArg[0] means found and 1 not found. The packet receives a pointer to the key list
// itself, not a copy, and pArg[0] keeps its old content when nothing is found.
void CManager::GetAAJFromFkey(QUIBCEPACKET* packet, unsigned short a) {
  const WORD* keys = nullptr;
  if (GetPAAJsFromFkeyno(a, &keys) == 1 && keys != nullptr) {
    packet->wArg[0] = 0;
    packet->pArg[0] = const_cast<WORD*>(keys);
  } else {
    packet->wArg[0] = 1;
  }
}

void CManager::GetMaybeAAJFromFkey(QUIBCEPACKET* packet, unsigned short a) {
  GetAAJFromFkey(packet, a);
  // A number that may run now but has no key in this state has none.
  if (packet->wArg[0] == 0 || IsEnableStateFkeyno(a)) return;
  // The groups are tried in table order and the first one with keys wins. If none has any, wArg[0]
  // still holds the 1 set by GetAAJFromFkey.
  for (const unsigned short group : FkeyindexMaybeAAJMenuTbl) {
    if (group == 0xFFFF) break;
    const WORD* keys = nullptr;
    if (GetPAAJsFromFkeynoFkeyIndex(a, group, &keys) == 1 && keys != nullptr) {
      packet->wArg[0] = 0;
      packet->pArg[0] = const_cast<WORD*>(keys);
      return;
    }
  }
}

// Either output may be null and is then skipped. One that is given needs room for 13 rows of
// FKEY_ASSIGN_KEYS words, with row s starting at FKEY_ASSIGN_KEYS * s in the order of
// kKanjiKeyStates.
void CManager::GetKanjiKeyAllTbl(QUIBCEPACKET* packet) {
  auto* table = static_cast<WORD*>(packet->pArg[0]);
  auto* extra = static_cast<WORD*>(packet->pArg[1]);
  packet->wArg[0] = 0;
  auto keysOf = [&](unsigned short n, unsigned long bit, WORD* out) {
    const WORD* keys = nullptr;
    const bool found = GetPAAJsFromFkeynoI(n, bit, &keys) == 1 && keys != nullptr;
    // A row is filled in full even when the lookup finds nothing, so the caller reads empty keys
    // there and not old buffer content.
    for (int k = 0; k < FKEY_ASSIGN_KEYS; ++k) out[k] = found ? keys[k] : kEmptyKey;
  };
  for (int s = 0; s < 13; ++s) {
    if (table != nullptr) keysOf(89, kKanjiKeyStates[s], table + FKEY_ASSIGN_KEYS * s);
    if (extra != nullptr) {
      // The first state takes its keys from function number 226, the twelve others from 227.
      keysOf(s == 0 ? 226 : 227, kKanjiKeyStates[s], extra + FKEY_ASSIGN_KEYS * s);
    }
  }
}

void CManager::IsEnableStateFkey(QUIBCEPACKET* packet, unsigned short a) {
  packet->wArg[0] = IsEnableStateFkeyno(a) == 1 ? 1 : 0;
}

// ---- String conversions -------------------------------------------------------

void CManager::StrToZenStrConvert(QUIBCEPACKET* packet, unsigned short /*a*/) {
  UnityConvert(packet, kUnityFull);
}

void CManager::StrToHanStrConvert(QUIBCEPACKET* packet, unsigned short /*a*/) {
  UnityConvert(packet, kUnityHalf);
}

void CManager::StrToZenHanStrConvert(QUIBCEPACKET* packet, unsigned short /*a*/) {
  UnityConvert(packet, kUnityOwn);
}

// Shared body of the three width requests. wArg[1] is the text length and wArg[3] the output
// capacity; wArg[2] returns the units made and wArg[0] the converter's own result, so the two
// answers can differ.
void CManager::UnityConvert(QUIBCEPACKET* packet, int width) {
  const auto* text = static_cast<const WCHAR*>(packet->pArg[0]);
  auto* out = static_cast<WCHAR*>(packet->pArg[1]);
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || text == nullptr || out == nullptr || !Count(packet->wArg[1])) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  const short n = static_cast<short>(packet->wArg[1]);
  const short capacity = static_cast<short>(packet->wArg[3]);
  short made = 0;
  int r = 0;
  switch (width) {
    case kUnityFull:
      r = ce->UCSZenUnityString(text, n, out, &made, capacity, 0);
      break;
    case kUnityHalf:
      r = ce->UCSHanUnityString(text, n, out, &made, capacity, 0);
      break;
    default:
      r = ce->UCSZenOrHanUnityString(text, n, out, &made, capacity, 0);
      break;
  }
  packet->wArg[2] = static_cast<WORD>(made);
  packet->wArg[0] = static_cast<WORD>(r);
}

void CManager::ReadToZenStrConvert(QUIBCEPACKET* packet, unsigned short a) {
  const auto* reading = static_cast<const unsigned char*>(packet->pArg[0]);
  auto* out = static_cast<WCHAR*>(packet->pArg[1]);
  const WORD length = packet->wArg[1];
  if (a > 1 || m_pConvertEngine == nullptr || reading == nullptr || out == nullptr ||
      length > kReadingMax) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  // The request's 0 is hiragana and 1 katakana; the converter's flag says
  // hiragana.
  const int units = m_pConvertEngine->hkcvt_w(a == 0 ? 1 : 0, reading, length, out);
  packet->wArg[2] = static_cast<WORD>(units);
  packet->wArg[0] = static_cast<WORD>(units);
}

void CManager::ReadToHanStrConvert(QUIBCEPACKET* packet, unsigned short /*a*/) {
  const auto* reading = static_cast<const unsigned char*>(packet->pArg[0]);
  auto* out = static_cast<WCHAR*>(packet->pArg[1]);
  const WORD length = packet->wArg[1];
  if (m_pConvertEngine == nullptr || reading == nullptr || out == nullptr ||
      length > kReadingMax) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  m_pConvertEngine->HanCvts_w(reading, length, out);
  // The answer is the reading's length, counting one output unit for each reading byte.
  packet->wArg[2] = length;
  packet->wArg[0] = length;
}

// Works in two steps: the text becomes Shift-JIS in a local buffer, and that becomes reading bytes
// in the caller's buffer, limited by the capacity in wArg[3].
void CManager::StrToReadConvert(QUIBCEPACKET* packet, unsigned short /*a*/) {
  const auto* text = static_cast<const WCHAR*>(packet->pArg[0]);
  auto* out = static_cast<unsigned char*>(packet->pArg[1]);
  if (m_pConvertEngine == nullptr || text == nullptr || out == nullptr || !Count(packet->wArg[1])) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  unsigned char sjis[kSjisMax + 2] = {};
  const DWORD bytes = UCS2toSJIS(text, packet->wArg[1], sjis, kSjisMax);
  // The byte count is capped before it is used as a length, so the second step stays inside the
  // buffer: a returned 240 would be passed on as 200.
  const int n = MbyteKstrToHstr(sjis, static_cast<int>(bytes > kSjisMax ? kSjisMax : bytes), out,
                                packet->wArg[3]);
  packet->wArg[2] = static_cast<WORD>(n);
  packet->wArg[0] = static_cast<WORD>(n);
}

void CManager::CheckCodeStr(QUIBCEPACKET* packet, unsigned short a) {
  const auto* text = static_cast<const WCHAR*>(packet->pArg[0]);
  auto* out = static_cast<WORD*>(packet->pArg[1]);
  if (m_pConvertEngine == nullptr || text == nullptr || out == nullptr || !Count(packet->wArg[1])) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  // The output is an array of WORDs, not text; the request's argument goes to the engine unchanged
  // as the selector.
  m_pConvertEngine->GetUCSStringAttribute(a, text, static_cast<short>(packet->wArg[1]), out);
  packet->wArg[2] = packet->wArg[1];
  packet->wArg[0] = packet->wArg[1];
}

void CManager::StrToCapsConvert(QUIBCEPACKET* packet, unsigned short a) {
  const auto* text = static_cast<const WCHAR*>(packet->pArg[0]);
  auto* out = static_cast<WCHAR*>(packet->pArg[1]);
  // The case conversions are types 0 to 6.
  if (a > 6 || text == nullptr || out == nullptr || !Count(packet->wArg[1])) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  // This converter is called on the class, so unlike its neighbours the request also works without
  // an engine object.
  CConvertEngine::UCSCapitalCvtString(a, text, packet->wArg[1], out);
  packet->wArg[2] = packet->wArg[1];
  packet->wArg[0] = packet->wArg[1];
}

void CManager::SusiConvr(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  // Refused is set first, so each early return below leaves a refusal; only the last line replaces
  // it, with the unit count.
  answer = QUIBCE_ARG_REFUSED;
  const auto* text = static_cast<const unsigned char*>(packet->pArg[0]);
  auto* out = static_cast<WCHAR*>(packet->pArg[1]);
  CConvertEngine* ce = m_pConvertEngine;
  if (a > 3 || text == nullptr || out == nullptr || ce == nullptr || m_pAnalysis == nullptr) return;
  // The digits as reading bytes; the formatter reads each as a digit.
  int len = 0;
  while (len < 2 * kDigitBytesMax && text[len] != 0) ++len;
  unsigned char digits[kDigitBytesMax + 1] = {};
  // The buffer holds more than the 13 digits allowed, so a numeral that is too long shows up as n
  // > 13 and is refused instead of being silently shortened.
  const int n = MbyteKstrToHstr(text, len, digits, kDigitBytesMax);
  if (n <= 0 || n > kDigitsMax) return;
  bool zeros = true;
  for (int i = 0; i < n; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return;
    if (digits[i] != '0') zeros = false;
  }
  // A numeral made only of zeros is written as kind 1 unless kind 0 was asked for: "000" with a =
  // 3 becomes kind 1, while "105" keeps kind 3.
  const short kind = static_cast<short>(a != 0 && zeros ? 1 : a);
  // The formatted text is picked up from the engine's SusiHyoki, not from a parameter, so nothing
  // that could rewrite it may come between this call and the copy.
  const short bytes = m_pAnalysis->SuusiHyokiMake(kind, static_cast<short>(n), digits);
  if (bytes <= 0) return;
  // The formatter counts bytes and the packet counts units: 6 bytes give 3 units and the
  // terminator goes to out[3]. With the cap of 100, the caller's buffer needs at most 101 units.
  int units = bytes / 2;
  if (units > 100) units = 100;
  std::memcpy(out, ce->SusiHyoki, units * sizeof(WCHAR));
  out[units] = 0;
  answer = static_cast<WORD>(units);
}

void CManager::GetAtohenkanString(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  auto* out = static_cast<WCHAR*>(packet->pArg[1]);
  const bool known = (a >= kFormTypedHalf && a <= kFormTypedFull) || a == kFormMixed;
  if (!known || ce == nullptr || ce->KanaString == nullptr || out == nullptr) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  unsigned char work[3][CE_MAX_KANA + 1] = {};
  // This runs before any engine pointer or length is read, so everything below works on the values
  // it leaves behind.
  YomiPut();
  // The engine's arrays also hold what precedes the current part; the Pre lengths skip it, and all
  // positions below count from there.
  const unsigned char* reading = ce->KanaString + ce->PreKanaLen;
  const unsigned char* typed = ce->RomaString + ce->PreRomaLen;
  const short* map = ce->RomaAdjust + ce->PreKanaLen;
  // The reading up to the cursor (clause delimiting) or to the end of the
  // current clause, and the typed keys behind it.
  int r = ce->CurKanaLen;
  if (m_editState == kEditKugiri) {
    r = m_yomiCsr;
  } else if (m_editState != kEditReading && ce->CurBunsetuNum > 0 && ce->PreBunsetuNum >= 0 &&
             ce->PreBunsetuNum < CE_MAX_BUNSETU) {
    // The stop table counts from the start of the whole reading, so the skipped part is
    // subtracted: a stop of 12 with PreKanaLen 5 gives r = 7.
    r = ce->KanaStopTbl[ce->PreBunsetuNum + 1] - ce->PreKanaLen;
  }
  if (r < 0) r = 0;
  if (r > ce->CurKanaLen) r = ce->CurKanaLen;
  int t = ce->CurRomaLen;
  if (m_editState != kEditReading) {
    // An entry of -1 gives no typed position, so the search moves on to the next kana that has
    // one. With r = 2, map[2] = -1 and map[3] = 4, t becomes 4. If no such kana follows and the
    // entry at the end is negative too, all typed keys count.
    int i = r;
    while (i < ce->CurKanaLen && map[i] == -1) ++i;
    t = map[i] < 0 ? ce->CurRomaLen : map[i];
  }
  if (t > CE_MAX_ROMA) t = CE_MAX_ROMA;
  const bool kanaOption = m_kanaAtohenMode == 1 && ce->KanaInputMode;
  // The source of the form: the typed keys or the reading, maybe re-read.
  const unsigned char* source = reading;
  int length = r;
  switch (a) {
    case kFormTypedHalf:
    case kFormTypedFull:
      source = typed;
      length = t;
      if (kanaOption) {
        CnvReadAxK_Buf(1, work[0], work[1], work[2]);
        source = work[0];
      }
      break;
    case kFormKatakana:
    case kFormHiragana:
      if (kanaOption && m_cnvSourceMode) {
        CnvReadAxK_Buf(0, work[0], work[1], work[2]);
        source = work[0];
      }
      break;
    case kFormSourceHalf:
      // The half-width state alone does not tell what it was made from, so the state before it
      // decides between typed keys and reading.
      if (m_editState == kEditTypedForm || (m_editState == kEditHalfWidthForm && m_editStateOrg == kEditTypedForm)) {
        source = typed;
        length = t;
      }
      break;
    default:
      break;
  }
  if (length > kReadingMax) length = kReadingMax;
  int units = 0;
  switch (a) {
    case kFormTypedHalf:
    case kFormSourceHalf:
      ce->HanCvts_w(source, length, out);
      units = length;
      break;
    case kFormKatakana:
      units = ce->hkcvt_w(0, source, length, out);
      break;
    // Both forms use the same converter flag; they differ only in the source chosen above, the
    // reading or the typed keys.
    case kFormHiragana:
    case kFormTypedFull:
      units = ce->hkcvt_w(1, source, length, out);
      break;
    case kFormMixed:
      CnvReadAxK_Buf(2, work[0], work[1], work[2]);
      units = ce->InhyMake_w(0, r, reading, ce->KanaAttribute + ce->PreKanaLen,
                             ce->KanaReadSource + ce->PreKanaLen, typed, map, out);
      break;
    default:
      break;
  }
  packet->wArg[1] = static_cast<WORD>(length);
  packet->pArg[0] = const_cast<unsigned char*>(source);
  packet->wArg[2] = static_cast<WORD>(units);
  packet->wArg[0] = static_cast<WORD>(units);
}

void CManager::setBunmyakuScore(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  answer = QUIBCE_ARG_REFUSED;
  CBunmyaku* context = m_pAnalysis != nullptr ? m_pAnalysis->m_pBunmyaku : nullptr;
  void* block = packet->pArg[0];
  if (context == nullptr || block == nullptr) return;
  // A query fills the caller's block from the context; any other value loads the context from it.
  if (a == QUIBCE_ARG_QUERY) {
    context->BunGetScore(block);
    answer = 0;
    return;
  }
  // The status is tested first, so a nonzero chkstatus leaves the scores untouched and the request
  // refused.
  if (!chkstatus() && context->BunSetScore(block)) answer = 0;
}

// ---- Exchange words and data blocks -------------------------------------------

void CManager::SetExtMlXchgType00(QUIBCEPACKET* packet, unsigned short a, WORD* word, WORD mask) {
  packet->wArg[0] = *word;
  // Bits outside the mask are dropped without a refusal: 0x000F with mask 0x000C stores 0x000C.
  // The query value is compared before masking, so it never reaches the word.
  if (a != QUIBCE_ARG_QUERY) *word = static_cast<WORD>(a & mask);
}

void CManager::SetApExtMlXchgType1(QUIBCEPACKET* packet, unsigned short a) {
  SetExtMlXchgType00(packet, a, &m_apExtMlXchgType1, 0x000C);
}
void CManager::SetApExtMlXchgType2(QUIBCEPACKET* packet, unsigned short a) {
  SetExtMlXchgType00(packet, a, &m_apExtMlXchgType2, 0x0008);
}
void CManager::SetApExtMlXchgType3(QUIBCEPACKET* packet, unsigned short a) {
  SetExtMlXchgType00(packet, a, &m_apExtMlXchgType3, 0x0003);
}

void CManager::UpdateNaviData(QUIBCEPACKET* packet) {
  // The answer is 0 even when nothing is copied. A block that is given must be at least as large
  // as NaviData, since no length comes with it.
  packet->wArg[0] = 0;
  if (packet->pArg[0] != nullptr && m_pMapData != nullptr) {
    std::memcpy(m_pMapData->NaviData, packet->pArg[0], sizeof m_pMapData->NaviData);
  }
}

void CManager::UpdateVarazCmnData(QUIBCEPACKET* packet) {
  packet->wArg[0] = 0;
  const auto* common = static_cast<const S_VARAZ_COMMONDATA*>(packet->pArg[0]);
  if (common == nullptr || m_pConvertEngine == nullptr) return;
  // The engine takes the data first and the shared map is then filled from the engine's copy, so
  // both hold the same. Without an engine the map is not updated either.
  m_pConvertEngine->SetVarAzCommonData(common);
  if (m_pMapData != nullptr) {
    std::memcpy(&m_pMapData->CommonData, m_pConvertEngine->GetVarAzCommonData(),
                sizeof m_pMapData->CommonData);
  }
}

// ---- Side candidates, incremental candidates, flags ----------------------------

void CManager::selectBywayCandidate(QUIBCEPACKET* packet, unsigned short a) {
  packet->wArg[0] = QUIBCE_ARG_REFUSED;
  if (m_pBywayCandidateMgr == nullptr) return;
  if (m_pBywayCandidateMgr->SetCursorPos(static_cast<short>(a))) {
    packet->wArg[0] = 0;
    m_Extra.nBywayEvent = 3;
    m_Extra.pBywayCandidateMgr = m_pBywayCandidateMgr;
    // The packet gets a pointer to this object's own m_Extra, which later calls change; it is
    // attached only when the cursor move succeeded.
    packet->pExtra = &m_Extra;
  }
}

void CManager::selectBywayCandidatePrev() {
  if (m_pBywayCandidateMgr != nullptr) {
    m_pBywayCandidateMgr->CursorPrev();
    m_Extra.nBywayEvent = 3;
  }
  // Runs even when there is no candidate manager and nothing moved.
  SaveDicPtrCnt();
}

void CManager::selectBywayCandidateNext() {
  if (m_pBywayCandidateMgr != nullptr) {
    m_pBywayCandidateMgr->CursorNext();
    m_Extra.nBywayEvent = 3;
  }
  SaveDicPtrCnt();
}

void CManager::NarrowIncrementalKoho(QUIBCEPACKET* packet, unsigned short a) {
  packet->wArg[0] = QUIBCE_ARG_REFUSED;
  if (MakeIncrementalKoho(1, a, m_yomiCsr, 0)) {
    packet->wArg[0] = 0;
    m_Extra.nBywayEvent = 3;
  }
}

void CManager::SetCsrData(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  // Reports the bit as it was before this request changes it.
  answer = (m_optWord & 0x0002) ? 1 : 0;
  if (a == 0) {
    m_optWord = static_cast<WORD>(m_optWord & ~0x0002);
  } else if (a == 1) {
    m_optWord = static_cast<WORD>(m_optWord | 0x0002);
  } else if (a != QUIBCE_ARG_QUERY) {
    answer = QUIBCE_ARG_REFUSED;
  }
}

void CManager::MVAplOn(QUIBCEPACKET* /*packet*/, short a) {
  // Zero is ignored here and in MVAplOff, so passing 0 does not reverse either command.
  if (a != 0) m_mvApl = 1;
}

void CManager::MVAplOff(QUIBCEPACKET* /*packet*/, short a) {
  if (a != 0) m_mvApl = 0;
}
