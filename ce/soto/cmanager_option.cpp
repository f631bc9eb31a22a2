// CManager: option requests.
//
// Every setter follows one contract on the packet's argument word: the
// query 0xFFFF answers the current value and changes nothing, an accepted
// change answers the previous value, and a refusal (a value out of range,
// or a change while converting for the options that forbid it) answers
// 0xFFFF and changes nothing.
//
// The options that need parts of the session not built yet (code input,
// half-width mode, expression modes, spell check, dictionary reference) are
// not handled here yet and answer as codes without a handler do.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/roma_kana.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr unsigned short kQuery = 0xFFFF;
constexpr unsigned short kRefused = 0xFFFF;
constexpr unsigned short kQueryInForce = 0xFFFE;  // proof kinds: the mode in force
constexpr WORD kChgModeText = 0x0100;

// A limit word: the largest value and whether changes are refused while
// the session converts.
constexpr unsigned short Limit(unsigned max, bool refuseWhileConverting) {
  return static_cast<unsigned short>((refuseWhileConverting ? 0x100 : 0) | max);
}
constexpr bool kRefuse = true;
constexpr bool kTaken = false;

// The symbols that width unification knows, in the order of the list of
// unclaimed symbols.
bool IsUnifiableSymbol(unsigned c) {
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || (c >= 0xA1 && c <= 0xA5);
}

bool HasSymbol(const unsigned char* list, size_t size, unsigned char c) {
  for (size_t i = 0; i < size && list[i] != 0; ++i) {
    if (list[i] == c) return true;
  }
  return false;
}

// Bounded copy of a NUL-terminated symbol text of at most `max` bytes;
// the destination is always terminated.
void CopySymbols(unsigned char* dst, const unsigned char* src, size_t max) {
  size_t n = 0;
  while (n < max && src[n] != 0) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
}

// The value of a width-type field (1, 2 or 4; anything else counts as 0).
DWORD WidthTypeField(DWORD v) { return v == 1 || v == 2 || v == 4 ? v : 0; }

// Proof kind 19 keeps one of the modes 1, 2, 4 and 8; requests speak of
// them as 0 to 3.
unsigned short EnvDepCharValue(int mode) {
  switch (mode) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

unsigned short CManager::setALchkCX(unsigned short value, unsigned short limit,
                                    unsigned char* field, QUIBCEPACKET* packet) {
  WORD& answer = packet->wArg[0];
  if (value == kQuery) {
    answer = *field;
    return value;
  }
  if ((value & 0xFF) <= (limit & 0xFF)) {
    answer = *field;
    if ((limit >> 8) == 0 || !chkstatus()) {
      *field = static_cast<unsigned char>(value);
      return value;
    }
  }
  answer = kRefused;
  return kRefused;
}

unsigned short CManager::setAXchkCX(unsigned short value, unsigned short limit, short* field,
                                    QUIBCEPACKET* packet) {
  WORD& answer = packet->wArg[0];
  if (value == kQuery) {
    answer = static_cast<WORD>(*field);
    return value;
  }
  if (value <= (limit & 0xFF)) {
    answer = static_cast<WORD>(*field);
    if ((limit >> 8) == 0 || !chkstatus()) {
      *field = static_cast<short>(value);
      return value;
    }
  }
  answer = kRefused;
  return kRefused;
}

int CManager::OptionRequest(unsigned short code, QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  // The 16-bit routine on fields of other widths: a 32-bit field keeps its
  // high half 0.
  auto check16 = [&](auto& field, unsigned short limit) {
    short t = static_cast<short>(field);
    setAXchkCX(a, limit, &t, packet);
    field = static_cast<std::remove_reference_t<decltype(field)>>(static_cast<WORD>(t));
  };
  switch (code) {
    // Settings of the session.
    case 45: setALchkCX(a, Limit(31, kTaken), &m_spaceFnc, packet); return 1;
    case 64: setALchkCX(a, Limit(1, kTaken), &m_preReadSw, packet); return 1;
    case 65: setALchkCX(a, Limit(1, kRefuse), &m_kAutoSw, packet); return 1;
    case 66: setAXchkCX(a, Limit(255, kRefuse), &m_kohoSw1, packet); return 1;
    case 67: setALchkCX(a, Limit(1, kRefuse), &m_kohoSw2, packet); return 1;
    case 68: setALchkCX(a, Limit(1, kTaken), &m_errMesSw, packet); return 1;
    case 69: setALchkCX(a, Limit(1, kTaken), &m_errBeepSw, packet); return 1;
    case 76: setAXchkCX(a, Limit(15, kRefuse), &m_autoRecType3, packet); return 1;
    case 89: setAXchkCX(a, Limit(1, kRefuse), &m_proofCmntPos, packet); return 1;
    case 96: setAXchkCX(a, Limit(1, kRefuse), &m_kutoutenTransMode, packet); return 1;
    case 97: setAXchkCX(a, Limit(15, kRefuse), &m_kutoutenTransKind, packet); return 1;
    case 101: setAXchkCX(a, Limit(1, kRefuse), &m_tenKeyInputMode, packet); return 1;
    case 102: setALchkCX(a, Limit(1, kRefuse), &m_autoKanaLock, packet); return 1;
    case 109: setAXchkCX(a, Limit(1, kRefuse), &m_tenKeyResultMode, packet); return 1;
    case 113: setALchkCX(a, Limit(31, kRefuse), &m_spaceResultMode, packet); return 1;
    case 114: setALchkCX(a, Limit(31, kRefuse), &m_koteiResultMode, packet); return 1;
    case 119: setALchkCX(a, Limit(1, kRefuse), &m_autoKanaLockSub, packet); return 1;
    case 120: setALchkCX(a, Limit(1, kRefuse), &m_autoKanaLockHanMode, packet); return 1;
    case 121: setAXchkCX(a, Limit(1, kRefuse), &m_romanShiftAutoEijiMode, packet); return 1;
    case 122: setAXchkCX(a, Limit(1, kRefuse), &m_romanEijiReadMode, packet); return 1;
    case 124: setALchkCX(a, Limit(31, kRefuse), &m_shiftSpaceResultMode, packet); return 1;
    case 125: check16(m_execSubstMode, Limit(3, kRefuse)); return 1;
    case 126: check16(m_useThreadMode, Limit(1, kRefuse)); return 1;
    case 127: setAXchkCX(a, Limit(1, kRefuse), &m_eijiSpaceFnoMode, packet); return 1;
    case 154: check16(m_useExplainView, Limit(1, kTaken)); return 1;
    case 224: setAXchkCX(a, Limit(1, kTaken), &m_offResultStrMode, packet); return 1;
    case 225: setAXchkCX(a, Limit(1, kTaken), &m_toggleMoveClauseMode, packet); return 1;
    case 226: setAXchkCX(a, Limit(1, kTaken), &m_revertCurPosSaveMode, packet); return 1;
    case 227: setAXchkCX(a, Limit(1, kTaken), &m_toggleBreadClauseMode, packet); return 1;
    case 228: setAXchkCX(a, Limit(1, kTaken), &m_kanaAtohenMode, packet); return 1;
    case 229: check16(m_autoAlphaInputMode, Limit(1, kTaken)); return 1;
    case 231: check16(m_kanaLockFuncDisable, Limit(1, kTaken)); return 1;
    case 238: setAXchkCX(a, Limit(1, kTaken), &m_incrementalExKeyMode, packet); return 1;
    case 833: check16(m_tpMenuOffMode, Limit(1, kRefuse)); return 1;
    // Settings with more to do than a store.
    case 8: setkutoData(packet, a); return 1;
    case 14: setkutoMode(packet, a); return 1;
    case 51: setRmRcvMode(packet, a); return 1;
    case 83: setProofCommentMarkStr(packet, a); return 1;
    case 91: setProofCommentIndxMarkStr(packet, a); return 1;
    case 123: setRomaTypeM(packet, a); return 1;
    case 192: setZnhnHykMode(packet, a); return 1;
    case 193: setZnhnHykType(packet, a); return 1;
    case 194: setZnhnHykKgoStr(packet, a); return 1;
    case 55:
    case 195: setZnhnHykExtraflg(packet, a); return 1;
    case 211: setKohoZnhnAddMode(packet, a); return 1;
    case 212: setKohoZnhnAddAutoMode(packet, a); return 1;
    case 230: setAutoAlphaInputList(packet, a); return 1;
    case 236: SetDateFormatList(packet, a); return 1;
    case 239: SetIncrementalMode(packet, a); return 1;
    case 240: setProofEnvDepCharMode(packet, a); return 1;
    case 306: setZORVETExecType(packet, a); return 1;
    // Proof-reading kinds.
    case 81: setProofKind(CKouseiMode::KOUSEI_YOUREI, packet, a, false); return 1;
    case 82: setProofKind(CKouseiMode::KOUSEI_MODE, packet, a, false); return 1;
    case 84: setProofKind(CKouseiMode::KOUSEI_JOSI, packet, a, false); return 1;
    case 85: setProofKind(CKouseiMode::KOUSEI_RANUKI, packet, a, false); return 1;
    case 86: setProofKind(CKouseiMode::KOUSEI_BUNTAI, packet, a, false); return 1;
    case 87: setProofKind(CKouseiMode::KOUSEI_SYUSYOKU, packet, a, false); return 1;
    case 88: setProofKind(CKouseiMode::KOUSEI_UKEMI, packet, a, false); return 1;
    case 90: setProofKind(CKouseiMode::KOUSEI_HITEI, packet, a, false); return 1;
    case 92: setProofKind(CKouseiMode::KOUSEI_GOYOU, packet, a, false); return 1;
    case 93: setProofKind(CKouseiMode::KOUSEI_SYOUHYOU, packet, a, false); return 1;
    case 94: setProofKind(CKouseiMode::KOUSEI_KANA, packet, a, false); return 1;
    case 95: setProofKind(CKouseiMode::KOUSEI_CHARCODE, packet, a, false); return 1;
    case 134: setProofKind(CKouseiMode::KOUSEI_CHARRESTRICT, packet, a, false); return 1;
    case 135: setProofKind(CKouseiMode::KOUSEI_NAMECHANGE, packet, a, false); return 1;
    case 136: setProofKind(CKouseiMode::KOUSEI_HOWTO, packet, a, false); return 1;
    case 147: setProofKind(CKouseiMode::KOUSEI_SAIRE, packet, a, false); return 1;
    case 148: setProofKind(CKouseiMode::KOUSEI_KEIGO, packet, a, false); return 1;
    case 152: setProofKind(CKouseiMode::KOUSEI_BROKEN, packet, a, false); return 1;
    case 156: setProofKind(CKouseiMode::KOUSEI_KENJOUGO_KONDOU, packet, a, false); return 1;
    case 159: setProofKind(CKouseiMode::KOUSEI_DOUONGO_SITEKI, packet, a, false); return 1;
    case 213: setProofKind(CKouseiMode::KOUSEI_DEC_CORRECT, packet, a, true); return 1;
    case 241: setProofKind(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND, packet, a, false); return 1;
    case 242: setProofKind(CKouseiMode::KOUSEI_ENVDEPCHAR_USER, packet, a, false); return 1;
    case 243: setProofKind(CKouseiMode::KOUSEI_PRINTSTANDARD, packet, a, false); return 1;
    case 244: setProofKind(CKouseiMode::KOUSEI_PRINTSTANDARD_USER, packet, a, false); return 1;
    default:
      break;
  }
  // Settings kept in the engine state: without one they answer 0.
  if (ce == nullptr) {
    switch (code) {
      case 71: case 72: case 73: case 98: case 100: case 103: case 104: case 105: case 106:
      case 107: case 108: case 111: case 133: case 144: case 150: case 153: case 155: case 157:
      case 200: case 201: case 202: case 208: case 209: case 210: case 216: case 218: case 219:
      case 221: case 232: case 233: case 234: case 235: case 237:
        return 1;
      default:
        return 0;
    }
  }
  switch (code) {
    case 71: setALchkCX(a, Limit(1, kRefuse), &ce->InputSupportMode, packet); return 1;
    case 72: setALchkCX(a, Limit(7, kRefuse), &ce->AutoRecTypeRoma, packet); return 1;
    case 73: setALchkCX(a, Limit(15, kRefuse), &ce->AutoRecTypeKana, packet); return 1;
    case 98: setALchkCX(a, Limit(1, kRefuse), &ce->WideScopeTransMode, packet); return 1;
    case 100: setAXchkCX(a, Limit(2, kRefuse), &ce->FukugougoTransKind, packet); return 1;
    case 103: setAXchkCX(a, Limit(1, kRefuse), &ce->BunmyakuTransMode, packet); return 1;
    case 104: check16(ce->KomagireTransMode, Limit(1, kRefuse)); return 1;
    case 105: check16(ce->KakkoTransMode, Limit(1, kRefuse)); return 1;
    case 106: setAXchkCX(a, Limit(1, kRefuse), &ce->SijiSyououMode, packet); return 1;
    case 107: setAXchkCX(a, Limit(1, kRefuse), &ce->AutoAbbrevMode, packet); return 1;
    case 108: setAXchkCX(a, Limit(2, kRefuse), &ce->AutoAbbrevFrequency, packet); return 1;
    case 111: setAXchkCX(a, Limit(7, kRefuse), &ce->DicAbbrevMode, packet); return 1;
    case 133: setAXchkCX(a, Limit(2, kRefuse), &ce->AddrOutputMode, packet); return 1;
    case 144: check16(ce->WordCommentMode, Limit(1, kRefuse)); return 1;
    case 150: setAXchkCX(a, Limit(1, kRefuse), &ce->AssociateConvMode, packet); return 1;
    case 153: setAXchkCX(a, Limit(1, kRefuse), &ce->AssociateConvCheckMode, packet); return 1;
    case 155: setALchkCX(a, Limit(1, kTaken), &ce->UseCorrectHistory, packet); return 1;
    case 157: setAXchkCX(a, Limit(1, kTaken), &ce->PostalCodeMode, packet); return 1;
    case 200: check16(ce->AbbrevZnhnAddConv, Limit(1, kRefuse)); return 1;
    case 201: check16(ce->AbbrevZnhnAaConvUser, Limit(1, kRefuse)); return 1;
    case 202: check16(ce->AbbrevAddRireki, Limit(1, kRefuse)); return 1;
    case 208: setAXchkCX(a, Limit(1, kRefuse), &ce->KohoAbbrevAddMode, packet); return 1;
    case 209: setAXchkCX(a, Limit(31, kRefuse), &ce->KohoAthenAddMode, packet); return 1;
    case 210: setAXchkCX(a, Limit(3, kRefuse), &ce->KohoKeyrvsAddMode, packet); return 1;
    case 216: setAXchkCX(a, Limit(1, kRefuse), &ce->SpellCheckMode, packet); return 1;
    case 218: setAXchkCX(a, Limit(1, kRefuse), &ce->FormerKanaMode, packet); return 1;
    case 219: check16(ce->WrittenKanaFilterMode, Limit(7, kRefuse)); return 1;
    case 221: check16(ce->KohoZnhnAddUser, Limit(1, kRefuse)); return 1;
    case 232: setEngineSwitch(&ce->DateKeywordConv, packet, a, false); return 1;
    case 233: setEngineSwitch(&ce->DateFormatConv, packet, a, false); return 1;
    case 234: setEngineSwitch(&ce->NowDateGuess, packet, a, false); return 1;
    case 235: setEngineSwitch(&ce->ZenDateKoho, packet, a, false); return 1;
    case 237:
      setEngineSwitch(&ce->RetypeLearn, packet, a, false);
      if (ce->RetypeLearn == 0) SubstLearn_StopRecordCorrection();
      return 1;
    default:
      return 0;
  }
}

void CManager::setEngineSwitch(short* field, QUIBCEPACKET* packet, unsigned short a, bool exact) {
  unsigned char copy = static_cast<unsigned char>(*field);
  setALchkCX(a, Limit(1, kTaken), &copy, packet);
  *field = exact ? (copy == 1 ? 1 : 0) : copy;
}

void CManager::setProofKind(int kind, QUIBCEPACKET* packet, unsigned short a,
                            bool whileConverting) {
  CKouseiMode* modes = m_pConvertEngine != nullptr ? m_pConvertEngine->KouseiMode : nullptr;
  if (modes == nullptr) return;
  const auto k = static_cast<CKouseiMode::kousei_kind>(kind);
  if (a == kQueryInForce) {
    packet->wArg[0] = static_cast<WORD>(modes->GetCurrentMode(k));
    return;
  }
  short t = static_cast<short>(modes->GetOrgMode(k));
  const unsigned max = static_cast<unsigned>(modes->GetModeMax(k) - 1);
  setAXchkCX(a, Limit(max, !whileConverting), &t, packet);
  modes->SetOrgMode(k, t);
}

void CManager::setkutoData(QUIBCEPACKET* packet, unsigned short a) {
  if (m_pMapData == nullptr) return;
  BYTE& stored = m_pMapData->byKutoKind;
  const WORD inForce = m_kutoMode == 1 ? stored : static_cast<WORD>(~stored & 0x0F);
  WORD& answer = packet->wArg[0];
  if (a == kQuery) {
    answer = inForce;
    return;
  }
  if (a > 15) {
    answer = kRefused;
    return;
  }
  answer = inForce;
  if (a != stored) {
    stored = static_cast<BYTE>(a);
    m_kutoMode = 1;
    if (m_pRomaKana != nullptr) m_pRomaKana->AddOldKutouten(stored);
  }
  m_changeBits |= kChgModeText;
}

void CManager::setkutoMode(QUIBCEPACKET* packet, unsigned short a) {
  const BYTE before = m_kutoMode;
  const unsigned short r = setALchkCX(a, Limit(1, kTaken), &m_kutoMode, packet);
  if (r == kRefused || a == kQuery || m_kutoMode == before || m_pMapData == nullptr) return;
  // Switching over inverts the punctuation in force and keeps the switch
  // on: the inverted kind becomes the stored one.
  m_pMapData->byKutoKind ^= 0x0F;
  m_kutoMode = 1;
  if (m_pRomaKana != nullptr) m_pRomaKana->AddOldKutouten(m_pMapData->byKutoKind);
  m_changeBits |= kChgModeText;
}

void CManager::setRmRcvMode(QUIBCEPACKET* packet, unsigned short a) {
  setALchkCX(a, Limit(2, kRefuse), &m_rmRcvMode, packet);
  if (m_pConvertEngine != nullptr) m_pConvertEngine->RomaRecoverAuto = m_rmRcvMode == 2 ? 1 : 0;
}

namespace {

// A mark text of at most CManager::kMarkLen characters: argument 0 sets it
// from the packet's first pointer (a longer text is ignored), the query
// copies it out, anything else is refused.
void MarkRequest(QUIBCEPACKET* packet, unsigned short a, WCHAR* mark, WORD* length) {
  WCHAR* text = static_cast<WCHAR*>(packet->pArg[0]);
  if (a == 0) {
    if (text == nullptr) return;
    size_t n = 0;
    while (n <= CManager::kMarkLen && text[n] != 0) ++n;
    if (n > CManager::kMarkLen) return;
    std::memcpy(mark, text, n * sizeof(WCHAR));
    mark[n] = 0;
    *length = static_cast<WORD>(n);
  } else if (a == kQuery) {
    if (text == nullptr) return;
    size_t n = 0;
    while (n < CManager::kMarkLen && mark[n] != 0) ++n;
    std::memcpy(text, mark, n * sizeof(WCHAR));
    text[n] = 0;
  } else {
    packet->wArg[0] = kRefused;
  }
}

}  // namespace

void CManager::setProofCommentMarkStr(QUIBCEPACKET* packet, unsigned short a) {
  const WORD selector = packet->wArg[1];
  if (selector > 1) {
    packet->wArg[0] = kRefused;
    return;
  }
  MarkRequest(packet, a, m_cmntMark[selector], &m_cmntMarkLen[selector]);
}

void CManager::setProofCommentIndxMarkStr(QUIBCEPACKET* packet, unsigned short a) {
  MarkRequest(packet, a, m_cmntIndexMark, &m_cmntIndexMarkLen);
}

void CManager::setRomaTypeM(QUIBCEPACKET* packet, unsigned short a) {
  if (m_pMapData == nullptr) return;
  packet->wArg[0] = static_cast<WORD>(m_pMapData->dwRomaTypeM);
  if (a == kQuery) return;
  m_pMapData->dwRomaTypeM = a;
  if (a != 0) {
    FKinval(81);
    FKinval(68);
    if (m_pConvertEngine != nullptr) m_pConvertEngine->KanaInputMode = 0;
  } else {
    FKval(81);
    FKval(68);
  }
}

void CManager::setZnhnHykMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WORD& answer = packet->wArg[0];
  if (a == kQuery) {
    answer = static_cast<WORD>(ce->ZnhnHykMode);
  } else if (chkstatus() || a > 1) {
    answer = kRefused;
  } else {
    answer = static_cast<WORD>(ce->ZnhnHykMode);
    ce->ZnhnHykMode = a;
  }
}

void CManager::setZnhnHykType(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WORD& answer = packet->wArg[0];
  const WORD selector = packet->wArg[1];
  if (selector > 2) {
    answer = kRefused;
    return;
  }
  const int shift = 8 * selector;
  answer = static_cast<WORD>((ce->ZnhnHykType >> shift) & 0xF);
  if (a == kQuery) return;
  if (chkstatus()) {
    answer = kRefused;
    return;
  }
  DWORD fields[3];
  for (int g = 0; g < 3; ++g) fields[g] = (ce->ZnhnHykType >> (8 * g)) & 0xF;
  fields[selector] = a;
  DWORD word = 0;
  for (int g = 0; g < 3; ++g) word |= WidthTypeField(fields[g]) << (8 * g);
  ce->ZnhnHykType = word;
}

void CManager::setZnhnHykKgoStr(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  unsigned char* texts[3] = {ce->ZnhnHanKigo, ce->ZnhnZenKigo, ce->ZnhnLrnKigo};
  const WORD selector = packet->wArg[1];
  unsigned char* selected = texts[selector == 1 || selector == 2 ? selector : 0];
  unsigned char* buffer = static_cast<unsigned char*>(packet->pArg[0]);
  if (a == kQuery) {
    if (buffer != nullptr) CopySymbols(buffer, selected, CConvertEngine::kKigoMax);
  } else if (chkstatus()) {
    packet->wArg[0] = kRefused;
  } else if (buffer != nullptr) {
    CopySymbols(selected, buffer, CConvertEngine::kKigoMax);
  }
  unsigned char* other = ce->ZnhnOtherKigo;
  size_t n = 0;
  for (unsigned c = 0x20; c <= 0xA5; ++c) {
    if (!IsUnifiableSymbol(c)) continue;
    const auto symbol = static_cast<unsigned char>(c);
    bool claimed = false;
    for (const unsigned char* text : texts) {
      claimed = claimed || HasSymbol(text, CConvertEngine::kKigoSize, symbol);
    }
    if (!claimed) other[n++] = symbol;
  }
  other[n] = 0;
}

void CManager::setZnhnHykExtraflg(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WORD& answer = packet->wArg[0];
  const WORD selector = packet->wArg[1];
  if (selector > 2) {
    answer = kRefused;
    return;
  }
  answer = static_cast<WORD>(ce->ZnhnHykExtraflg[selector]);
  if (a == kQuery) return;
  if (chkstatus()) {
    answer = kRefused;
    return;
  }
  ce->ZnhnHykExtraflg[selector] = static_cast<short>(a);
}

void CManager::setKohoZnhnAddMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WORD& answer = packet->wArg[0];
  const WORD selector = packet->wArg[1];
  if (selector > 3) {
    answer = kRefused;
    return;
  }
  const int shift = 8 * selector;
  answer = static_cast<WORD>((ce->KohoZnhnAddMode >> shift) & 0x3);
  if (a == kQuery) return;
  if (chkstatus()) {
    answer = kRefused;
    return;
  }
  ce->KohoZnhnAddMode = (ce->KohoZnhnAddMode & ~(0xFFu << shift)) | (DWORD{a} & 0x3) << shift;
}

void CManager::setKohoZnhnAddAutoMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  short kinds = 0;
  for (int g = 0; g < 4; ++g) {
    if ((ce->KohoZnhnAddAutoMode >> (8 * g)) & 0x3) kinds = static_cast<short>(kinds | 1 << g);
  }
  const unsigned short r = setAXchkCX(a, Limit(15, kRefuse), &kinds, packet);
  if (r == kRefused || a == kQuery) return;
  DWORD word = 0;
  for (int g = 0; g < 4; ++g) {
    if (kinds & (1 << g)) word |= 0x3u << (8 * g);
  }
  ce->KohoZnhnAddAutoMode = word;
}

void CManager::setAutoAlphaInputList(QUIBCEPACKET* packet, unsigned short a) {
  auto** list = static_cast<AUTO_ALPHAINPUT_DATA**>(packet->pArg[0]);
  if (a != kQuery) {
    setAutoAlphaInputList(list);
    return;
  }
  if (list == nullptr) return;
  for (int i = 0; i < kAutoAlphaMax && m_autoAlpha[i] != nullptr && list[i] != nullptr; ++i) {
    *list[i] = *m_autoAlpha[i];
  }
}

void CManager::setAutoAlphaInputList(AUTO_ALPHAINPUT_DATA** list) {
  for (AUTO_ALPHAINPUT_DATA*& entry : m_autoAlpha) {
    delete entry;
    entry = nullptr;
  }
  for (WORD& order : m_autoAlphaOrder) order = 0xFFFF;
  if (list == nullptr) return;
  size_t lengths[kAutoAlphaMax] = {};
  int count = 0;
  for (; count < kAutoAlphaMax; ++count) {
    const AUTO_ALPHAINPUT_DATA* src = list[count];
    if (src == nullptr || src->szText[0] == 0) break;
    auto* copy = new (std::nothrow) AUTO_ALPHAINPUT_DATA();
    if (copy == nullptr) break;
    copy->dwValue1 = src->dwValue1;
    copy->dwValue2 = src->dwValue2;
    size_t n = 0;
    while (n < AUTO_ALPHAINPUT_TEXT_MAX && src->szText[n] != 0) {
      copy->szText[n] = src->szText[n];
      ++n;
    }
    lengths[count] = n;
    m_autoAlpha[count] = copy;
  }
  // Longest texts first, entries of one length in list order.
  int next = 0;
  for (size_t len = AUTO_ALPHAINPUT_TEXT_MAX; len >= 1; --len) {
    for (int i = 0; i < count; ++i) {
      if (lengths[i] == len) m_autoAlphaOrder[next++] = static_cast<WORD>(i);
    }
  }
}

void CManager::SetDateFormatList(QUIBCEPACKET* packet, unsigned short a) {
  auto* list = static_cast<S_VARAZ_DATEFORMATLIST*>(packet->pArg[0]);
  if (m_pConvertEngine == nullptr || list == nullptr) {
    packet->wArg[0] = kRefused;
    return;
  }
  if (a == kQuery) {
    m_pConvertEngine->GetDateFormatList(list);
  } else {
    m_pConvertEngine->SetDateFormatList(list);
  }
}

void CManager::SetIncrementalMode(QUIBCEPACKET* packet, unsigned short a) {
  short low = static_cast<short>(m_incrementalMode & 0xFFFF);
  const short before = low;
  setAXchkCX(a, Limit(1, kTaken), &low, packet);
  m_incrementalMode = static_cast<WORD>(low);
  if (low != before) m_changeBits |= kChgModeText;
}

void CManager::setProofEnvDepCharMode(QUIBCEPACKET* packet, unsigned short a) {
  CKouseiMode* modes = m_pConvertEngine != nullptr ? m_pConvertEngine->KouseiMode : nullptr;
  if (modes == nullptr) return;
  const auto k = CKouseiMode::KOUSEI_ENVDEPCHAR;
  if (a == kQueryInForce) {
    packet->wArg[0] = EnvDepCharValue(modes->GetCurrentMode(k));
    return;
  }
  short value = static_cast<short>(EnvDepCharValue(modes->GetOrgMode(k)));
  const unsigned short r = setAXchkCX(a, Limit(3, kRefuse), &value, packet);
  if (r != kRefused && a != kQuery) modes->SetOrgMode(k, 1 << value);
}

void CManager::setZORVETExecType(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  const WORD item = packet->wArg[1];
  if (item < 1 || item > kZorvetItems) {
    answer = kRefused;
    return;
  }
  const WORD bit = static_cast<WORD>(1u << item);
  answer = (m_zorvetMask & bit) ? 1 : 0;
  if (a == 0) {
    m_zorvetMask = static_cast<WORD>(m_zorvetMask & ~bit);
  } else if (a == 1) {
    m_zorvetMask = static_cast<WORD>(m_zorvetMask | bit);
  } else if (a != kQuery) {
    answer = kRefused;
  }
}
