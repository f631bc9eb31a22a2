// CManager: request-code dispatch and the key path.
//
// InputInt handles the on/off, key, reconversion and composition requests
// inside a frame that runs around every request; every other code goes to
// InputInt2 with the argument word convention: the handler receives the
// caller's argument and finds the word 0, and its answer goes back in the
// same word; reserved codes answer 0xFFFF; a code without a handler keeps
// the argument as it came.
//
// The key path: TransProc hands a key to the input-control keys (which
// switch the input machine), then to the machine of the session; while the
// input method is off only a few function keys run and every other key is
// thrown back to the application.
#include <iterator>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr WORD kKeyMouse = 0x7FFA;
constexpr WORD kKeyDirectChar = 0x7FFB;
constexpr WORD kKeyCapsLock = 0x4000;
constexpr WORD kKeyPad = 0x0200;
constexpr WORD kKeyBackspace = 0x0108;
constexpr DWORD kBitOff = 0x100000;
constexpr DWORD kStateInputControl = 0x10000000;
constexpr DWORD kStateSibling = 0x20000000;
constexpr WORD kAnswerRefused = 0xFFFF;
constexpr int kFuncDisableNumbers = CManager::kFuncDisableCount;  // numbers 0 to 239

// Codes that answer 0xFFFF and do nothing else.
constexpr unsigned short kReservedCodes[] = {52, 53, 54, 115, 116, 117, 257, 258, 272, 273, 274};

enum : unsigned short {
  kReqCustomData = 178,
  kReqFunctionKeyInfo = 1159,
};

// One handler of the second switch, by the way it takes its argument.
struct Handler {
  unsigned short code;
  void (CManager::*withArgument)(QUIBCEPACKET*, unsigned short);
  void (CManager::*packetOnly)(QUIBCEPACKET*);
  void (CManager::*signedArgument)(QUIBCEPACKET*, short);
};
constexpr Handler A(unsigned short code, void (CManager::*f)(QUIBCEPACKET*, unsigned short)) {
  return {code, f, nullptr, nullptr};
}
constexpr Handler P(unsigned short code, void (CManager::*f)(QUIBCEPACKET*)) {
  return {code, nullptr, f, nullptr};
}
constexpr Handler S(unsigned short code, void (CManager::*f)(QUIBCEPACKET*, short)) {
  return {code, nullptr, nullptr, f};
}

// The handlers of the second switch. The option setters that store one
// value by a common check are rows of CManager::OptionRequest instead.
const Handler kHandlers[] = {
    // State and data exchange.
    A(4, &CManager::sethenMode),
    A(9, &CManager::setkoteMode),
    A(28, &CManager::setKanMode),
    A(29, &CManager::setKanDsp),
    A(46, &CManager::setGrphMode),
    A(816, &CManager::SetKigoNoExtMlData),
    A(817, &CManager::SetKigoCodeNoExtMlData),
    A(818, &CManager::SetFileNoExtMlData),
    A(819, &CManager::SetZorvetNoExtMlData),
    P(821, &CManager::GetWordInfMlData),
    A(822, &CManager::SetKohoNoExtMlData),
    P(823, &CManager::GetSepClauseInfo),
    A(824, &CManager::SetKohoNoExtMlDataEx),
    // Option requests with a setter of their own.
    A(5, &CManager::setcodeMode),
    A(13, &CManager::setSPCS),
    A(25, &CManager::setHanModeF),
    A(26, &CManager::setHanMode),
    A(99, &CManager::setKougotaiTransMode),
    A(110, &CManager::setConversionType),
    A(214, &CManager::setDrmSearchMode),
    A(215, &CManager::setDrmSearchInfo),
    A(217, &CManager::setSpellCheckKind),
    A(220, &CManager::setDrmSearchInfoEx),
    A(305, &CManager::setVerticalMode),
    // Dictionaries, registration and learning.
    A(6, &CManager::setgakuMode),
    A(12, &CManager::setOkuriMode),
    P(32, &CManager::DICopen),
    P(33, &CManager::DICclose),
    A(34, &CManager::DICmake),
    A(35, &CManager::setDICSharedMode),
    A(39, &CManager::SetOnMemoryDic),
    A(40, &CManager::SetDicTakeInMode),
    P(41, &CManager::CheckDicShared),
    A(42, &CManager::setFilename),
    A(43, &CManager::setSysDFileNo),
    A(44, &CManager::setJappMode),
    A(56, &CManager::setEijiRegType),
    P(57, &CManager::getFileToTitle),
    P(58, &CManager::getFileTitle),
    A(59, &CManager::setLinkDicFile),
    A(60, &CManager::setGakuFile),
    A(61, &CManager::setDicFolder),
    A(62, &CManager::setFileUserTitle),
    P(63, &CManager::CheckDicFileName),
    A(70, &CManager::setCatLearnSw),
    P(74, &CManager::getActDFileNo),
    A(77, &CManager::CheckDicSetValid),
    P(78, &CManager::clearLearnData),
    A(118, &CManager::setZenkakuCodeRule),
    A(149, &CManager::setAbbrevFilename),
    A(151, &CManager::setAssociateDicFilename),
    A(158, &CManager::setAbbrevFilenameEx),
    P(384, &CManager::TanToroku),
    P(385, &CManager::TanDelete),
    P(386, &CManager::getTanHinNum),
    P(387, &CManager::getTanHinSet),
    A(388, &CManager::TanTorokuEx),
    A(389, &CManager::TanDeleteEx),
    P(1024, &CManager::DisableSharedMem),
    P(1026, &CManager::Process16Report),
    // Key validity, string conversion and data exchange.
    A(18, &CManager::setSkeycode),
    A(19, &CManager::setTkeycode),
    A(20, &CManager::imValid),
    A(30, &CManager::fkeyValid),
    A(128, &CManager::SusiConvr),
    A(138, &CManager::setBunmyakuScore),
    A(259, &CManager::StrToZenStrConvert),
    A(260, &CManager::StrToHanStrConvert),
    A(261, &CManager::ReadToZenStrConvert),
    A(262, &CManager::ReadToHanStrConvert),
    A(263, &CManager::StrToZenHanStrConvert),
    A(264, &CManager::StrToReadConvert),
    A(276, &CManager::CheckCodeStr),
    A(277, &CManager::StrToCapsConvert),
    A(309, &CManager::GetAAJFromFkey),
    A(310, &CManager::GetMaybeAAJFromFkey),
    P(314, &CManager::GetKanjiKeyAllTbl),
    A(319, &CManager::IsEnableStateFkey),
    A(801, &CManager::SetApExtMlXchgType1),
    A(802, &CManager::SetApExtMlXchgType2),
    A(803, &CManager::SetApExtMlXchgType3),
    P(826, &CManager::UpdateNaviData),
    P(827, &CManager::UpdateVarazCmnData),
    A(829, &CManager::selectBywayCandidate),
    P(830, &CManager::UpdateCorrectHistoryData),
    A(832, &CManager::NarrowIncrementalKoho),
    A(1158, &CManager::SetCsrData),
    S(1281, &CManager::MVAplOn),
    S(1282, &CManager::MVAplOff),
    A(1399, &CManager::GetAtohenkanString),
    // Input modes.
    P(299, &CManager::GetKanjiInfo),
    A(848, &CManager::SetExcelFuncInputMode),
    A(849, &CManager::SetCorrectionStatus),
    // Session data block.
    A(kReqCustomData, &CManager::setQUIBCstmdata),
    // Candidate sort and dictionary reference.
    P(825, &CManager::KohoBusyuSort),
    S(828, &CManager::consultDrmDic),
    S(831, &CManager::checkDrmMode),
};

// Function numbers whose key does not clear the commit-key byte.
bool KeepsCommitKey(short n) {
  return n == 34 || n == 44 || n == 45 || n == 87 || n == 88 || n == 89 || n == 90;
}

}  // namespace

short CManager::InputInt(unsigned short code, QUIBCEPACKET* packet) {
  const WORD a = packet->wArg[0];
  m_requestArgument = a;
  IctPreProc();
  packet->wArg[0] = 0;
  const short before = m_inputState;
  short answer = 0;
  switch (code) {
    case 1:
      KanjiOn(packet);
      break;
    case 2:
      KanjiOff(packet);
      break;
    case 36:
      setRotModeF(packet, a);
      break;
    case 37:
      setRotMode(packet, a);
      break;
    case 38:
      getRotModeEX(packet, a);
      break;
    case 47:
      setCharAttribute(packet, a);
      break;
    case 132:  // the same conversion as request 261
      ReadToZenStrConvert(packet, a);
      break;
    case 160:
      quibFlash();
      break;
    case 162:
      setUndoClear();
      break;
    case 170:
      reportEngActive(packet, a);
      break;
    case 171:
      changeExtension(packet, a);
      break;
    case 288:
      ReTransCompA(packet, a);
      break;
    case 289:
      ReTransCompW(packet, a);
      break;
    case 290:
      CheckReConvertString(packet, a);
      break;
    case 291:
      SetReConvertString(packet, a);
      break;
    case 292:
      SetChangeRead(packet, a);
      break;
    case 293:
      SetDocumentFeedString(packet, a);
      break;
    case 294:
      SetResultStcClass(packet, a);
      break;
    case 295:
      SetCompositionSet(packet, a);
      break;
    case 296:
      SetStoredComposition(packet, a);
      break;
    case 297:
      AssociateConvCheck(1);
      break;
    case 298:
      GetKohoSyuusikeiStr(packet);
      break;
    case 300:
      GetSyuusikeiStr(packet);
      break;
    case 320:
      TransProcCheck(packet);
      break;
    case 352:
      if (packet->nHanCommitKey != 0) SetHankakuKakuteiCodeForcing(packet->nHanCommitKey, packet);
      TransProc(packet);
      break;
    case 368:
      TransProcAutoHen(packet);
      break;
    case 513:
      statSence(packet);
      break;
    case 518:
      reDispProc();
      break;
    case 519:
      SetErrorMessageString(packet, a);
      break;
    case 544:
      UndoCmdProc();
      break;
    case 1025:
      GetKanalockReq(packet);
      break;
    case 3841:
      answer = KanOnKeyProc(packet);
      break;
    case 3842:
      answer = KanOffKeyProc(packet);
      break;
    default:
      packet->wArg[0] = a;
      InputInt2(code, packet);
      break;
  }
  IctAfterProc();
  const short now = m_inputState;
  if (before == 1 && now != 1 && now != 2) {
    StopRecordBackspace();
    StopRecordCorrection();
  }
  if (now != 1) SubstLearn_Hide();
  if ((now == 0 || now > 2) && SubstLearn_IsCorrecting()) SubstLearn_StopRecordCorrection();
  return answer;
}

void CManager::InputInt2(unsigned short code, QUIBCEPACKET* packet) {
  const WORD a = packet->wArg[0];
  for (unsigned short reserved : kReservedCodes) {
    if (code == reserved) {
      packet->wArg[0] = kAnswerRefused;
      return;
    }
  }
  if (code == kReqFunctionKeyInfo) {
    packet->pArg[0] = m_pMapData != nullptr ? m_pMapData->FKeyInfo : nullptr;
    packet->wArg[0] = 0;
    return;
  }
  for (const Handler& h : kHandlers) {
    if (h.code != code) continue;
    packet->wArg[0] = 0;
    if (h.withArgument != nullptr) {
      (this->*h.withArgument)(packet, a);
    } else if (h.packetOnly != nullptr) {
      (this->*h.packetOnly)(packet);
    } else {
      (this->*h.signedArgument)(packet, static_cast<short>(a));
    }
    return;
  }
  packet->wArg[0] = 0;
  if (!OptionRequest(code, packet, a)) packet->wArg[0] = a;
}

void CManager::TransProc(QUIBCEPACKET* packet) {
  StopRecordBackspace();
  if (m_requestActive == 0) {
    IctOffTrans(packet);
    return;
  }
  if (TransInputCtrl(packet) == 0) return;  // an input-control key was handled
  switch (m_inputMachine) {
    case 1:
    case 2: {
      CConvertEngine* ce = m_pConvertEngine;
      if (m_useThreadMode && m_inputState == 2 && !m_incrementalMode) {
        const WORD k = static_cast<WORD>(packet->wKeyCode & ~kKeyCapsLock);
        bool wait = true;
        if (IsMojiKey(k) == 1) {
          // While automatic conversion runs every punctuation kind converts.
          const short kind = m_kutoutenTransKind;
          if (ce != nullptr && ce->HenMode == 2) m_kutoutenTransKind = 15;
          wait = IsHenChar(static_cast<unsigned char>(k), nullptr) != 0;
          m_kutoutenTransKind = kind;
        }
        if (wait) WaitSepaThread();
      }
      KanmTransProc(packet);
      break;
    }
    case 3:
    case 4:
      CodmInt(packet);
      if (m_codmReturn == 0x8000) {
        m_codmReturn = 0;
        InputM_Start(1);
      }
      break;
    default:
      break;
  }
}

void CManager::TransProcAutoHen(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  const WORD before = m_henOverride;
  if (ce != nullptr && m_inputState == 1 && ce->HenMode != 2) {
    m_savedHenMode = ce->HenMode;
    ce->HenMode = 2;
    m_henOverride = 1;
  }
  TransProc(packet);
  // A composition started here stays in automatic conversion until a later
  // key of this kind finds the session back at an empty composition.
  if (ce != nullptr && m_inputState == 1 && m_henOverride) {
    ce->HenMode = m_savedHenMode;
    m_henOverride = 0;
  }
  if (m_henOverride != before) modmsg();
}

void CManager::TransProcCheck(QUIBCEPACKET* packet) {
  packet->nResultKind = 0;
  const WORD key = packet->wKeyCode;
  if ((key == kKeyMouse || key == kKeyDirectChar) && m_inputState != 0) return;
  const short k = static_cast<short>(key & ~kKeyCapsLock);
  SetHankakuKakuteiCode(k, packet);
  bool stopCorrection = true;
  SHORT& used = packet->nResultKind;  // 1: the key is not used
  switch (m_inputState) {
    case 1: {
      if (k == static_cast<short>(kKeyBackspace)) RecordBackspace();
      const short b = IsFncKey(k, packet);
      if (b == -1) {
        used = MojiUnchangeCheck(static_cast<WORD>(k)) ? 1 : 0;
        stopCorrection = false;
      } else if (b == -2) {
        used = 1;
        const short m = GetFkeyNo(static_cast<WORD>(k), 1);
        if (m >= 144 && m < 160 && m_pMapData != nullptr &&
            (m_pMapData->FKeyState[m] & kStateSibling) && (m_zorvetMask & (1u << (m - 144)))) {
          used = 0;
        }
      } else if (b >= 145 && b <= 154) {
        used = (m_zorvetMask & (1u << (b - 144))) ? 0 : 1;
      } else if (b == 60) {
        used = SubstLearn_IsExistTango() == 0 ? 1 : 0;
      } else {
        used = 0;
      }
      SubstLearn_NotifyKeyEvent(packet, b, k);
      break;
    }
    case 2:
      SubstLearn_Hide();
      stopCorrection = false;
      used = 0;
      break;
    case 3: {
      const short b = IsFncKey(k, packet);
      if (b == -1 || b == -2) {
        used = 1;
        if (m_hanMode != 0 && ChkTKOpe(static_cast<WORD>(k))) used = 0;
      }
      break;
    }
    case 4:
    case 6:
      used = IsFncKey(k, packet) == -2 ? 1 : 0;
      break;
    case 0:
      used = 1;
      break;
    default:
      used = 0;
      break;
  }
  if (used == 1) {
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
    undoclr();
    if (k != static_cast<short>(kKeyBackspace)) StopRecordBackspace();
    if (stopCorrection) StopRecordCorrection();
  }
}

short CManager::IsFncKey(short key, QUIBCEPACKET* packet) {
  const short n = IctCtrlKeyToFno(key, packet);
  if (n >= 0) return n;
  switch (m_inputMachine) {
    case 1:
    case 2:
      return KeyToFno(static_cast<WORD>(key));
    case 3:
    case 4:
      return CodmKeyToFno(key);
    default:
      return n;
  }
}

void CManager::SetHankakuKakuteiCode(short key, QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || m_inputState == 2) return;
  const short b = IsFncKey(key, packet);
  const bool clearing = b != -1 && !KeepsCommitKey(b);
  const unsigned char low = static_cast<unsigned char>(key);
  unsigned char& byte = ce->HankakuKakuteiCode;
  if (m_inputState == 1) {
    if (m_tenKeyInputMode && m_tenKeyResultMode && b == -1 && (key & kKeyPad)) {
      byte = low;  // a keypad digit commits in half width
    } else if (m_fixedMode != 0 && (m_fixedMode & m_koteiResultMode)) {
      if (b == -1) byte = low;
      if (clearing) byte = 0;
    } else if (clearing) {
      byte = 0;
    }
  } else if (m_inputState == 3) {
    if (clearing) byte = 0;
    if (b == -1) byte = low;
  } else if (clearing) {
    byte = 0;
  }
}

short CManager::SetHankakuKakuteiCodeForcing(short key, QUIBCEPACKET* packet) {
  const short b = IsFncKey(key, packet);
  if (b == -1 && m_pConvertEngine != nullptr) {
    m_pConvertEngine->HankakuKakuteiCode = static_cast<unsigned char>(key);
  }
  return static_cast<short>(b + 1);
}

short CManager::TransInputCtrl(QUIBCEPACKET* packet) {
  const WORD key = packet->wKeyCode;
  if (key == kKeyMouse || key == kKeyDirectChar) return -1;
  const short n = IctCtrlKeyToFno(static_cast<short>(key), packet);
  if (n == -1 || n == -2) return -1;
  return IctCtrlProc(n, packet);
}

short CManager::IctCtrlKeyToFno(short key, QUIBCEPACKET* /*packet*/) {
  const WORD k = static_cast<WORD>(key & ~kKeyCapsLock);
  if (IsMojiKey(k) == 1) return -1;
  const unsigned long bit = IctCtrlGetState();
  if (bit == 0) return -2;
  const short n = GetFkeyNo(k, bit);
  if (n >= 0 && n < FKEY_FUNC_COUNT && m_imValid && m_pMapData != nullptr &&
      (m_pMapData->FKeyState[n] & kStateInputControl)) {
    return n;
  }
  return -2;
}

unsigned long CManager::IctCtrlGetState() {
  switch (m_inputState) {
    case 1:
      return 0x1;
    case 3:
      return 0x4000;
    case 4:
      return 0x10000;
    case 6:
      return 0x8000;
    default:
      return 0;
  }
}

short CManager::IctCtrlProc(short n, QUIBCEPACKET* packet) {
  // A disabled machine key is no error: the key goes on to the machine.
  if (n >= 0 && n < kFuncDisableNumbers && m_funcDisable[n] != 0) return -1;
  SetNaviFuncCount(n);
  switch (n) {
    case 87:
      return KtohKeyProc(packet);
    case 88:
      return MenuImKeyProc(packet);
    case 89:
      return KanOffKeyProc(packet);
    case 90:
      return SwtchRotKeyProc(packet);
    case 160:
      return ToKanKeyProc(packet);
    case 161:
      return ToHanKeyProc(packet);
    case 162:
      return ToCodeKeyProc(packet);
    case 163:
      return ToKigoKeyProc(packet);
    default:
      return -1;
  }
}

void CManager::IctOffTrans(QUIBCEPACKET* packet) {
  const WORD key = packet->wKeyCode;
  if (key == kKeyMouse || key == kKeyDirectChar) {
    ThrowWritePackR(packet);
    return;
  }
  if (IctOffTransMain(static_cast<short>(key & ~kKeyCapsLock), packet) != 0) {
    ThrowWritePackR(packet);
  }
}

short CManager::IctOffTransMain(short key, QUIBCEPACKET* packet) {
  switch (GetFkeyNo(static_cast<WORD>(key), kBitOff)) {
    case 73:
    case 74:
      m_resultKind = 26;  // force the input method open
      packet->nResultKind = 26;
      return 0;
    case 159:
      ReCnvPreProc();
      packet->nResultKind = 16;
      return 0;
    case 190:
      if (!m_tpMenuOffMode) return -1;
      m_launchFno = 0;
      m_resultOverride = 0;
      packet->nResultKind = static_cast<SHORT>(0x86CE);
      DelayRequestforOpenStatus();
      return 0;
    default:
      return -1;
  }
}
