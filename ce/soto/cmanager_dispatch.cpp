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

constexpr DWORD kBitOff = 0x100000;
constexpr DWORD kStateInputControl = 0x10000000;
constexpr DWORD kStateSibling = 0x20000000;
constexpr int kFuncDisableNumbers = CManager::kFuncDisableCount;  // numbers 0 to 239

// Codes that answer 0xFFFF and do nothing else.
constexpr unsigned short kReservedCodes[] = {
    QUIBCE_REQ_RESERVED_52,  QUIBCE_REQ_RESERVED_53,  QUIBCE_REQ_RESERVED_54,
    QUIBCE_REQ_RESERVED_115, QUIBCE_REQ_RESERVED_116, QUIBCE_REQ_RESERVED_117,
    QUIBCE_REQ_RESERVED_257, QUIBCE_REQ_RESERVED_258, QUIBCE_REQ_RESERVED_272,
    QUIBCE_REQ_RESERVED_273, QUIBCE_REQ_RESERVED_274,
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
    A(QUIBCE_REQ_SET_HEN_MODE, &CManager::sethenMode),
    A(QUIBCE_REQ_SET_KOTE_MODE, &CManager::setkoteMode),
    A(QUIBCE_REQ_SET_KAN_MODE, &CManager::setKanMode),
    A(QUIBCE_REQ_SET_KAN_DSP, &CManager::setKanDsp),
    A(QUIBCE_REQ_SET_GRPH_MODE, &CManager::setGrphMode),
    A(QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, &CManager::SetKigoNoExtMlData),
    A(QUIBCE_REQ_SET_KIGO_CODE_NO_EXT_ML_DATA, &CManager::SetKigoCodeNoExtMlData),
    A(QUIBCE_REQ_SET_FILE_NO_EXT_ML_DATA, &CManager::SetFileNoExtMlData),
    A(QUIBCE_REQ_SET_ZORVET_NO_EXT_ML_DATA, &CManager::SetZorvetNoExtMlData),
    P(QUIBCE_REQ_GET_WORD_INF_ML_DATA, &CManager::GetWordInfMlData),
    A(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, &CManager::SetKohoNoExtMlData),
    P(QUIBCE_REQ_GET_SEP_CLAUSE_INFO, &CManager::GetSepClauseInfo),
    A(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, &CManager::SetKohoNoExtMlDataEx),
    // Option requests with a setter of their own.
    A(QUIBCE_REQ_SET_CODE_MODE, &CManager::setcodeMode),
    A(QUIBCE_REQ_SET_SPCS, &CManager::setSPCS),
    A(QUIBCE_REQ_SET_HAN_MODE_F, &CManager::setHanModeF),
    A(QUIBCE_REQ_SET_HAN_MODE, &CManager::setHanMode),
    A(QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE, &CManager::setKougotaiTransMode),
    A(QUIBCE_REQ_SET_CONVERSION_TYPE, &CManager::setConversionType),
    A(QUIBCE_REQ_SET_DRM_SEARCH_MODE, &CManager::setDrmSearchMode),
    A(QUIBCE_REQ_SET_DRM_SEARCH_INFO, &CManager::setDrmSearchInfo),
    A(QUIBCE_REQ_SET_SPELL_CHECK_KIND, &CManager::setSpellCheckKind),
    A(QUIBCE_REQ_SET_DRM_SEARCH_INFO_EX, &CManager::setDrmSearchInfoEx),
    A(QUIBCE_REQ_SET_VERTICAL_MODE, &CManager::setVerticalMode),
    // Dictionaries, registration and learning.
    A(QUIBCE_REQ_SET_GAKU_MODE, &CManager::setgakuMode),
    A(QUIBCE_REQ_SET_OKURI_MODE, &CManager::setOkuriMode),
    P(QUIBCE_REQ_DIC_OPEN, &CManager::DICopen),
    P(QUIBCE_REQ_DIC_CLOSE, &CManager::DICclose),
    A(QUIBCE_REQ_DIC_MAKE, &CManager::DICmake),
    A(QUIBCE_REQ_SET_DIC_SHARED_MODE, &CManager::setDICSharedMode),
    A(QUIBCE_REQ_SET_ON_MEMORY_DIC, &CManager::SetOnMemoryDic),
    A(QUIBCE_REQ_SET_DIC_TAKE_IN_MODE, &CManager::SetDicTakeInMode),
    P(QUIBCE_REQ_CHECK_DIC_SHARED, &CManager::CheckDicShared),
    A(QUIBCE_REQ_SET_FILENAME, &CManager::setFilename),
    A(QUIBCE_REQ_SET_SYS_DFILE_NO, &CManager::setSysDFileNo),
    A(QUIBCE_REQ_SET_JAPP_MODE, &CManager::setJappMode),
    A(QUIBCE_REQ_SET_EIJI_REG_TYPE, &CManager::setEijiRegType),
    P(QUIBCE_REQ_GET_FILE_TO_TITLE, &CManager::getFileToTitle),
    P(QUIBCE_REQ_GET_FILE_TITLE, &CManager::getFileTitle),
    A(QUIBCE_REQ_SET_LINK_DIC_FILE, &CManager::setLinkDicFile),
    A(QUIBCE_REQ_SET_GAKU_FILE, &CManager::setGakuFile),
    A(QUIBCE_REQ_SET_DIC_FOLDER, &CManager::setDicFolder),
    A(QUIBCE_REQ_SET_FILE_USER_TITLE, &CManager::setFileUserTitle),
    P(QUIBCE_REQ_CHECK_DIC_FILE_NAME, &CManager::CheckDicFileName),
    A(QUIBCE_REQ_SET_CAT_LEARN_SW, &CManager::setCatLearnSw),
    P(QUIBCE_REQ_GET_ACT_DFILE_NO, &CManager::getActDFileNo),
    A(QUIBCE_REQ_CHECK_DIC_SET_VALID, &CManager::CheckDicSetValid),
    P(QUIBCE_REQ_CLEAR_LEARN_DATA, &CManager::clearLearnData),
    A(QUIBCE_REQ_SET_ZENKAKU_CODE_RULE, &CManager::setZenkakuCodeRule),
    A(QUIBCE_REQ_SET_ABBREV_FILENAME, &CManager::setAbbrevFilename),
    A(QUIBCE_REQ_SET_ASSOCIATE_DIC_FILENAME, &CManager::setAssociateDicFilename),
    A(QUIBCE_REQ_SET_ABBREV_FILENAME_EX, &CManager::setAbbrevFilenameEx),
    P(QUIBCE_REQ_TAN_TOROKU, &CManager::TanToroku),
    P(QUIBCE_REQ_TAN_DELETE, &CManager::TanDelete),
    P(QUIBCE_REQ_GET_TAN_HIN_NUM, &CManager::getTanHinNum),
    P(QUIBCE_REQ_GET_TAN_HIN_SET, &CManager::getTanHinSet),
    A(QUIBCE_REQ_TAN_TOROKU_EX, &CManager::TanTorokuEx),
    A(QUIBCE_REQ_TAN_DELETE_EX, &CManager::TanDeleteEx),
    P(QUIBCE_REQ_DISABLE_SHARED_MEM, &CManager::DisableSharedMem),
    P(QUIBCE_REQ_PROCESS16_REPORT, &CManager::Process16Report),
    // Key validity, string conversion and data exchange.
    A(QUIBCE_REQ_SET_SKEY_CODE, &CManager::setSkeycode),
    A(QUIBCE_REQ_SET_TKEY_CODE, &CManager::setTkeycode),
    A(QUIBCE_REQ_IM_VALID, &CManager::imValid),
    A(QUIBCE_REQ_FKEY_VALID, &CManager::fkeyValid),
    A(QUIBCE_REQ_SUSI_CONVR, &CManager::SusiConvr),
    A(QUIBCE_REQ_SET_BUNMYAKU_SCORE, &CManager::setBunmyakuScore),
    A(QUIBCE_REQ_STR_TO_ZEN_STR_CONVERT, &CManager::StrToZenStrConvert),
    A(QUIBCE_REQ_STR_TO_HAN_STR_CONVERT, &CManager::StrToHanStrConvert),
    A(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT, &CManager::ReadToZenStrConvert),
    A(QUIBCE_REQ_READ_TO_HAN_STR_CONVERT, &CManager::ReadToHanStrConvert),
    A(QUIBCE_REQ_STR_TO_ZEN_HAN_STR_CONVERT, &CManager::StrToZenHanStrConvert),
    A(QUIBCE_REQ_STR_TO_READ_CONVERT, &CManager::StrToReadConvert),
    A(QUIBCE_REQ_CHECK_CODE_STR, &CManager::CheckCodeStr),
    A(QUIBCE_REQ_STR_TO_CAPS_CONVERT, &CManager::StrToCapsConvert),
    A(QUIBCE_REQ_GET_AAJ_FROM_FKEY, &CManager::GetAAJFromFkey),
    A(QUIBCE_REQ_GET_MAYBE_AAJ_FROM_FKEY, &CManager::GetMaybeAAJFromFkey),
    P(QUIBCE_REQ_GET_KANJI_KEY_ALL_TBL, &CManager::GetKanjiKeyAllTbl),
    A(QUIBCE_REQ_IS_ENABLE_STATE_FKEY, &CManager::IsEnableStateFkey),
    A(QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE1, &CManager::SetApExtMlXchgType1),
    A(QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE2, &CManager::SetApExtMlXchgType2),
    A(QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE3, &CManager::SetApExtMlXchgType3),
    P(QUIBCE_REQ_UPDATE_NAVI_DATA, &CManager::UpdateNaviData),
    P(QUIBCE_REQ_UPDATE_VARAZ_CMN_DATA, &CManager::UpdateVarazCmnData),
    A(QUIBCE_REQ_SELECT_BYWAY_CANDIDATE, &CManager::selectBywayCandidate),
    P(QUIBCE_REQ_UPDATE_CORRECT_HISTORY_DATA, &CManager::UpdateCorrectHistoryData),
    A(QUIBCE_REQ_NARROW_INCREMENTAL_KOHO, &CManager::NarrowIncrementalKoho),
    A(QUIBCE_REQ_SET_CSR_DATA, &CManager::SetCsrData),
    S(QUIBCE_REQ_MV_APL_ON, &CManager::MVAplOn),
    S(QUIBCE_REQ_MV_APL_OFF, &CManager::MVAplOff),
    A(QUIBCE_REQ_GET_ATOHENKAN_STRING, &CManager::GetAtohenkanString),
    // Input modes.
    P(QUIBCE_REQ_GET_KANJI_INFO, &CManager::GetKanjiInfo),
    A(QUIBCE_REQ_SET_EXCEL_FUNC_INPUT_MODE, &CManager::SetExcelFuncInputMode),
    A(QUIBCE_REQ_SET_CORRECTION_STATUS, &CManager::SetCorrectionStatus),
    // Session data block.
    A(QUIBCE_REQ_SET_QUIB_CSTM_DATA, &CManager::setQUIBCstmdata),
    // Candidate sort and dictionary reference.
    P(QUIBCE_REQ_KOHO_BUSYU_SORT, &CManager::KohoBusyuSort),
    S(QUIBCE_REQ_CONSULT_DRM_DIC, &CManager::consultDrmDic),
    S(QUIBCE_REQ_CHECK_DRM_MODE, &CManager::checkDrmMode),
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
    case QUIBCE_REQ_KANJI_ON:
      KanjiOn(packet);
      break;
    case QUIBCE_REQ_KANJI_OFF:
      KanjiOff(packet);
      break;
    case QUIBCE_REQ_SET_ROT_MODE_F:
      setRotModeF(packet, a);
      break;
    case QUIBCE_REQ_SET_ROT_MODE:
      setRotMode(packet, a);
      break;
    case QUIBCE_REQ_GET_ROT_MODE_EX:
      getRotModeEX(packet, a);
      break;
    case QUIBCE_REQ_SET_CHAR_ATTRIBUTE:
      setCharAttribute(packet, a);
      break;
    case QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT_OLD:
      ReadToZenStrConvert(packet, a);
      break;
    case QUIBCE_REQ_FLASH:
      quibFlash();
      break;
    case QUIBCE_REQ_SET_UNDO_CLEAR:
      setUndoClear();
      break;
    case QUIBCE_REQ_REPORT_ENG_ACTIVE:
      reportEngActive(packet, a);
      break;
    case QUIBCE_REQ_CHANGE_EXTENSION:
      changeExtension(packet, a);
      break;
    case QUIBCE_REQ_RE_TRANS_COMP_A:
      ReTransCompA(packet, a);
      break;
    case QUIBCE_REQ_RE_TRANS_COMP_W:
      ReTransCompW(packet, a);
      break;
    case QUIBCE_REQ_CHECK_RE_CONVERT_STRING:
      CheckReConvertString(packet, a);
      break;
    case QUIBCE_REQ_SET_RE_CONVERT_STRING:
      SetReConvertString(packet, a);
      break;
    case QUIBCE_REQ_SET_CHANGE_READ:
      SetChangeRead(packet, a);
      break;
    case QUIBCE_REQ_SET_DOCUMENT_FEED_STRING:
      SetDocumentFeedString(packet, a);
      break;
    case QUIBCE_REQ_SET_RESULT_STC_CLASS:
      SetResultStcClass(packet, a);
      break;
    case QUIBCE_REQ_SET_COMPOSITION_SET:
      SetCompositionSet(packet, a);
      break;
    case QUIBCE_REQ_SET_STORED_COMPOSITION:
      SetStoredComposition(packet, a);
      break;
    case QUIBCE_REQ_ASSOCIATE_CONV_CHECK:
      AssociateConvCheck(1);
      break;
    case QUIBCE_REQ_GET_KOHO_SYUUSIKEI_STR:
      GetKohoSyuusikeiStr(packet);
      break;
    case QUIBCE_REQ_GET_SYUUSIKEI_STR:
      GetSyuusikeiStr(packet);
      break;
    case QUIBCE_REQ_KEY_TEST:
      TransProcCheck(packet);
      break;
    case QUIBCE_REQ_KEY:
      if (packet->nHanCommitKey != 0) SetHankakuKakuteiCodeForcing(packet->nHanCommitKey, packet);
      TransProc(packet);
      break;
    case QUIBCE_REQ_KEY_AUTO_HEN:
      TransProcAutoHen(packet);
      break;
    case QUIBCE_REQ_STAT_SENCE:
      statSence(packet);
      break;
    case QUIBCE_REQ_REDISPLAY:
      reDispProc();
      break;
    case QUIBCE_REQ_SET_ERROR_MESSAGE_STRING:
      SetErrorMessageString(packet, a);
      break;
    case QUIBCE_REQ_UNDO_CMD_PROC:
      UndoCmdProc();
      break;
    case QUIBCE_REQ_GET_KANALOCK_REQ:
      GetKanalockReq(packet);
      break;
    case QUIBCE_REQ_KAN_ON_KEY:
      answer = KanOnKeyProc(packet);
      break;
    case QUIBCE_REQ_KAN_OFF_KEY:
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
      packet->wArg[0] = QUIBCE_ARG_REFUSED;
      return;
    }
  }
  if (code == QUIBCE_REQ_FUNCTION_KEY_INFO) {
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
        const WORD k = static_cast<WORD>(packet->wKeyCode & ~QUIBCE_KEY_CAPS_LOCK);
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
  if ((key == QUIBCE_KEY_MOUSE || key == QUIBCE_KEY_DIRECT_CHAR) && m_inputState != 0) return;
  const short k = static_cast<short>(key & ~QUIBCE_KEY_CAPS_LOCK);
  SetHankakuKakuteiCode(k, packet);
  bool stopCorrection = true;
  SHORT& used = packet->nResultKind;  // 1: the key is not used
  switch (m_inputState) {
    case 1: {
      if (k == static_cast<short>(QUIBCE_KEY_BACKSPACE)) RecordBackspace();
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
    if (k != static_cast<short>(QUIBCE_KEY_BACKSPACE)) StopRecordBackspace();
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
    if (m_tenKeyInputMode && m_tenKeyResultMode && b == -1 && (key & QUIBCE_KEY_PAD)) {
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
  if (key == QUIBCE_KEY_MOUSE || key == QUIBCE_KEY_DIRECT_CHAR) return -1;
  const short n = IctCtrlKeyToFno(static_cast<short>(key), packet);
  if (n == -1 || n == -2) return -1;
  return IctCtrlProc(n, packet);
}

short CManager::IctCtrlKeyToFno(short key, QUIBCEPACKET* /*packet*/) {
  const WORD k = static_cast<WORD>(key & ~QUIBCE_KEY_CAPS_LOCK);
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
  if (key == QUIBCE_KEY_MOUSE || key == QUIBCE_KEY_DIRECT_CHAR) {
    ThrowWritePackR(packet);
    return;
  }
  if (IctOffTransMain(static_cast<short>(key & ~QUIBCE_KEY_CAPS_LOCK), packet) != 0) {
    ThrowWritePackR(packet);
  }
}

short CManager::IctOffTransMain(short key, QUIBCEPACKET* packet) {
  switch (GetFkeyNo(static_cast<WORD>(key), kBitOff)) {
    case 73:
    case 74:
      m_resultKind = QUIBCE_RES_FORCE_OPEN;
      packet->nResultKind = QUIBCE_RES_FORCE_OPEN;
      return 0;
    case 159:
      ReCnvPreProc();
      packet->nResultKind = QUIBCE_RES_RECONVERT;
      return 0;
    case 190:
      if (!m_tpMenuOffMode) return -1;
      m_launchFno = 0;
      m_resultOverride = 0;
      packet->nResultKind = static_cast<SHORT>(QUIBCE_RES_TEXT_PALETTE_OPEN);
      DelayRequestforOpenStatus();
      return 0;
    default:
      return -1;
  }
}
