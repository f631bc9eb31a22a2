// CManager: the defaults of a new session and the open-time settings.
//
// The settings of the open parameters cross into the session as the
// requests that set them at run time, replayed on the session's own packet
// in a fixed order: each runs a full request cycle and finds the state it
// would find when the host sent it, so a value a setter refuses is ignored
// exactly as a refused request is. Settings that no request carries are
// stored directly, with the range the open parameters allow.
#include <cstring>
#include <new>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/roma_kana.h"
#include "ce/soto/cmanager.h"
#include "platform/ucs_width.h"

namespace {

// Request codes of the replay, named where several places issue them.
enum : unsigned short {
  kReqSetFilename = 42,
  kReqSetJappMode = 44,
  kReqSetFileUserTitle = 62,
  kReqSetZnhnHykKgoStr = 194,
  kReqSetAbbrevFilename = 149,
  kReqSetAbbrevFilenameEx = 158,
  kReqSetZorvetExecType = 306,
};

// The file name of the postal-code completion dictionary.
constexpr char kPostalDicName[] = "QUIBY7.DIC";
constexpr size_t kPathBuffer = 261;
// The spreadsheet-function dictionary that the abbreviation record names.
constexpr char kExcelFnDicName[] = "excelfnw.dar";

// The automatic width candidates in force at start: all four kinds.
constexpr DWORD kZnhnAddAutoAll = 0x03030303;
// Symbols that take part in width learning at start: the ASCII symbols.
constexpr char kLearnSymbols[] =
    "!\"#$%&'()*+,-./"
    ":;<=>?@"
    "[\\]^_`"
    "{|}";
// The symbols in none of the three lists at start.
constexpr unsigned char kOtherSymbols[] = {0x20, 0x7E, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0};
constexpr WCHAR kCmntMarkOpen[] = u"≪";
constexpr WCHAR kCmntMarkClose[] = u"≫";
constexpr WCHAR kCmntIndexMark[] = u"※";
constexpr WORD kGuideLayout[12] = {0, 80, 72, 56, 9, 16, 0, 12, 1, 2, 20, 4};

bool Given(BYTE v) { return v != QUIBOP_BYTE_NONE; }
bool Given(WORD v) { return v != QUIBOP_WORD_NONE; }
bool ZeroOrOne(WORD v) { return v == 0 || v == 1; }

// A path is the postal-code dictionary when its file name, after the last
// "\" or "/", is that name in any letter case.
bool IsPostalDic(const char* path) {
  size_t n = std::strlen(path);
  const size_t m = sizeof kPostalDicName - 1;
  if (n < m) return false;
  for (size_t i = 0; i < m; ++i) {
    char c = path[n - m + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kPostalDicName[i]) return false;
  }
  return n == m || path[n - m - 1] == '\\' || path[n - m - 1] == '/';
}

}  // namespace

QUIBCEPACKET* CManager::NewOwnPacket(WORD argument, WORD selector) {
  std::memset(&m_OwnPacket, 0, sizeof m_OwnPacket);
  m_OwnPacket.wArg[0] = argument;
  m_OwnPacket.wArg[1] = selector;
  return &m_OwnPacket;
}

WORD CManager::RunOwnPacket(unsigned short code) {
  quib_int(code, &m_OwnPacket);
  return m_OwnPacket.wArg[0];
}

WORD CManager::OwnRequest(unsigned short code, WORD argument, WORD selector) {
  NewOwnPacket(argument, selector);
  return RunOwnPacket(code);
}

void CManager::SotoAllDataInit() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce != nullptr) {
    ce->InputSupportMode = 1;
    ce->UseCorrectHistory = 1;
    ce->AutoRecTypeRoma = 7;
    ce->AutoRecTypeKana = 15;
    ce->InputAttr = 1;
    ce->RomaRecoverAuto = 1;
    ce->ZenkakuCodeRule = 1;
    std::memset(ce->ZnhnLrnKigo, 0, sizeof ce->ZnhnLrnKigo);
    std::memcpy(ce->ZnhnLrnKigo, kLearnSymbols, sizeof kLearnSymbols - 1);
    std::memset(ce->ZnhnOtherKigo, 0, sizeof ce->ZnhnOtherKigo);
    std::memcpy(ce->ZnhnOtherKigo, kOtherSymbols, sizeof kOtherSymbols);
    ce->KohoAbbrevAddMode = 1;
    ce->AutoAbbrevMode = 1;
    ce->AutoAbbrevFrequency = 0;
    ce->DicAbbrevMode = 6;
    ce->SpellCheckMode = 1;
    ce->SpellCheckKind = 1;
    ce->KohoZnhnAddAutoMode = kZnhnAddAutoAll;
    ce->EijiMitorokuConv = 1;
    ce->ExtHistorySave = 1;
    ce->EijiCaseExpand = 0;
    ce->FormerKanaMode = 1;
    ce->AssociateConvMode = 1;
    ce->AssociateConvCheckMode = 1;
    ce->WrittenKanaFilterMode = 0;
    ce->PostalCodeMode = 1;
    ce->HomonymSubstituteMode = 1;
  }
  m_kanaKind = 1;
  m_imValid = 1;
  m_spaceFnc = 15;
  m_spaceResultMode = 7;
  m_shiftSpaceResultMode = 24;
  m_rmRcvMode = 2;
  m_preReadSw = 1;
  m_kAutoSw = 1;
  m_kohoSw2 = 1;
  m_errMesSw = 1;
  m_errBeepSw = 1;
  m_kohoSw1 = 2;
  m_inputMax = kInputMaxHigh;
  m_codeMode = 1;  // Shift-JIS, stored with 0 and 1 exchanged
  m_codeInputSymbol = 0x8140;
  m_kutoutenTransMode = 0;
  m_kutoutenTransKind = 13;
  m_autoRecType3 = 15;
  m_autoKanaLock = 1;
  m_autoKanaLockHanMode = 1;
  m_useThreadMode = fEnableThread ? 1 : 0;
  m_kutoMode = 1;
  if (m_pMapData != nullptr) m_pMapData->byKutoKind = 15;
  if (m_pRomaKana != nullptr) m_pRomaKana->AddOldKutouten(15);
  m_verticalKeyCorrect = 1;
  std::memcpy(m_cmntMark[0], kCmntMarkOpen, sizeof kCmntMarkOpen);
  m_cmntMarkLen[0] = 1;
  std::memcpy(m_cmntMark[1], kCmntMarkClose, sizeof kCmntMarkClose);
  m_cmntMarkLen[1] = 1;
  std::memcpy(m_cmntIndexMark, kCmntIndexMark, sizeof kCmntIndexMark);
  m_cmntIndexMarkLen = 1;
  m_tenKeyResultMode = 1;
  m_useExplainView = 1;
  m_offResultStrMode = 0;
  m_toggleMoveClauseMode = 0;
  m_revertCurPosSaveMode = 0;
  m_toggleBreadClauseMode = 1;
  m_kanaAtohenMode = 0;
  m_autoAlphaInputMode = 0;
  setAutoAlphaInputList(nullptr);
  m_incrementalMode = 0;
  m_incrementalExKeyMode = 1;
  m_alwaysShowFuzoku = 0;
  for (WORD& k : m_sKeyCode) k = 0xFFFF;
  for (WORD& k : m_tKeyCode) k = 0xFFFF;
  std::memset(m_keyValid, 0xFF, sizeof m_keyValid);
  m_apExtMlXchgType2 = 8;
  m_apExtMlXchgType3 = 3;
  m_retKeyCode = 264;
  std::memcpy(m_guideLayout, kGuideLayout, sizeof m_guideLayout);
  m_wndRequest = -1;
  m_wndRequestOrg = -1;
  m_lastModeState = 0xFFFF;
  std::memset(m_funcDisable, 0, sizeof m_funcDisable);

  InitRomanShiftMode();
  if (ce != nullptr) {
    ce->SetZnhnLrnUnityType();
    ce->SetZnhnLrnKigoTypeData();
  }
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
}

void CManager::SotoPtrDataInit() { BufPtrReset(); }

void CManager::OpenDicFileSet(QUIBOPENPARM* parm) {
  OpenDicFileSetWithOutLinkDic(parm);
  const QUIBOPENDICLIST* links = PointerOrNull(parm->pLinkDic);
  if (links != nullptr) {
    QUIBCEPACKET* p = NewOwnPacket(0, 0);
    for (int k = 0; k < QUIBOP_LIST_COUNT; ++k) {
      p->pArg[1 + k] = PointerOrNull(links->pPath[k]);
    }
    p->pArg[11] = const_cast<DWORD*>(links->dwValue);
    RunOwnPacket(59);
  }
}

void CManager::OpenDicFileSetWithOutLinkDic(QUIBOPENPARM* parm) {
  const WORD onMemoryDelay = QuibOpWord(parm, 568);
  if (Given(onMemoryDelay)) setOnMemoryDelay(onMemoryDelay);
  if (Given(QuibOpWord(parm, 564))) OwnRequest(35, QuibOpWord(parm, 564));
  if (Given(QuibOpWord(parm, 566))) OwnRequest(39, QuibOpWord(parm, 566));

  const QUIBOPENDICSET* set0 = PointerOrNull(parm->pDicSet[0]);
  const WCHAR* folder2 = set0 != nullptr ? PointerOrNull(set0->pDicFolder2) : nullptr;
  if (set0 != nullptr && QuibOpGiven(set0->pDicFolder)) {
    QUIBCEPACKET* p = NewOwnPacket(0, 0);
    p->pArg[0] = set0->pDicFolder;
    p->pArg[1] = const_cast<WCHAR*>(folder2);
    RunOwnPacket(61);
  }

  std::string postalPath;
  for (int i = 0; i < getDicNoMax() && i < QUIBOP_DICSET_COUNT; ++i) {
    QUIBOPENDICSET* set = PointerOrNull(parm->pDicSet[i]);
    if (set == nullptr) continue;
    const WORD sel = static_cast<WORD>(i);
    QUIBCEPACKET* p = NewOwnPacket(0, sel);
    p->pArg[0] = PointerOrNull(set->pSetFile);
    for (int k = 0; k < QUIBOP_DICSET_FILES; ++k) {
      char* path = PointerOrNull(set->pFile[k]);
      p->pArg[1 + k] = path;
      if (path != nullptr && postalPath.empty() && IsPostalDic(path) &&
          std::strlen(path) < kPathBuffer) {
        postalPath = path;
      }
    }
    p->pArg[11] = set->dwFileFlag;
    RunOwnPacket(kReqSetFilename);
    if (QuibOpGiven(set->pUserTitle)) {
      NewOwnPacket(0, sel)->pArg[0] = set->pUserTitle;
      RunOwnPacket(kReqSetFileUserTitle);
    }
    if (Given(set->byGakuFile)) OwnRequest(60, set->byGakuFile, sel);
    if (Given(set->byEijiRegType)) OwnRequest(56, set->byEijiRegType, sel);
    if (Given(set->byCatLearn)) OwnRequest(70, set->byCatLearn, sel);
    for (int k = 0; k < 7; ++k) {
      if (!Given(set->byJapp[k])) continue;
      NewOwnPacket(set->byJapp[k], sel)->wArg[2] = static_cast<WORD>(k);
      RunOwnPacket(kReqSetJappMode);
    }
    if (set->dwTakeIn != QUIBOP_BYTE_NONE) OwnRequest(40, static_cast<WORD>(set->dwTakeIn), sel);
  }

  if (Given(QuibOpWord(parm, 560))) OwnRequest(12, QuibOpWord(parm, 560));
  if (QuibOpWord(parm, 562) < kDicNoMax) OwnRequest(43, QuibOpWord(parm, 562));
  if (Given(QuibOpWord(parm, 160))) OwnRequest(192, QuibOpWord(parm, 160));
  for (int k = 0; k < 3; ++k) {
    const WORD v = QuibOpWord(parm, 162 + 2 * k);
    if (Given(v)) OwnRequest(193, v, static_cast<WORD>(k));
  }

  // The symbol sets arrive as UTF-16 and are kept as the 8-bit symbols
  // they stand for under the session's full-width code rule.
  const struct {
    const WCHAR* text;
    WORD kind;
  } sets[] = {{parm->pKigo1, 1}, {parm->pKigo0, 0}, {parm->pKigo2, 2}};
  const WORD rule = m_pConvertEngine != nullptr ? m_pConvertEngine->ZenkakuCodeRule : 0;
  for (const auto& s : sets) {
    if (!QuibOpGiven(s.text)) continue;
    unsigned char symbols[CConvertEngine::kKigoMax + 1] = {};
    int n = 0;
    for (int k = 0; k < CConvertEngine::kKigoMax && s.text[k] != 0; ++k) {
      const DWORD code = UCSToAscii(s.text[k], rule);
      if (code & (kClassSymbol << 16)) symbols[n++] = static_cast<unsigned char>(code);
    }
    NewOwnPacket(0, s.kind)->pArg[0] = symbols;
    RunOwnPacket(kReqSetZnhnHykKgoStr);
  }

  for (int k = 0; k < 3; ++k) {
    const WORD v = QuibOpWord(parm, 176 + 2 * k);
    if (Given(v)) OwnRequest(195, v, static_cast<WORD>(k));
  }
  if (QuibOpDword(parm, 152) != QUIBOP_DWORD_NONE || Given(QuibOpWord(parm, 156))) {
    WORD rule118 = QuibOpWord(parm, 152) == 0 ? 0 : 1;
    if (QuibOpWord(parm, 154) == 1) rule118 |= 2;
    if (QuibOpWord(parm, 156) == 1) rule118 |= 4;
    OwnRequest(118, rule118);
  }
  if (!postalPath.empty()) OpenAbbrevZipSet(postalPath.c_str(), folder2);
}

void CManager::OpenAbbrevZipSet(const char* path, const WCHAR* /*folder*/) {
  if (path == nullptr) return;
  DWORD record[16] = {1};
  QUIBCEPACKET* p = NewOwnPacket(0, 0);
  p->pArg[1] = const_cast<char*>(path);
  p->pArg[11] = record;
  RunOwnPacket(kReqSetAbbrevFilename);
}

void CManager::OpenAbbrevDataSet(QUIBOPENPARM* parm) {
  QUIBOPENABBREV* record = PointerOrNull(parm->pAbbrevData);
  if (record == nullptr) return;
  NewOwnPacket(0, 1)->pArg[0] = record;
  RunOwnPacket(kReqSetAbbrevFilenameEx);

  const QUIBOPENDICSET* set0 = PointerOrNull(parm->pDicSet[0]);
  m_excelFnPath.clear();
  if (set0 != nullptr && QuibOpGiven(set0->pDicFolder)) {
    m_excelFnPath = set0->pDicFolder;
    const bool backslash = m_excelFnPath.find('\\') != std::string::npos;
    const bool slash = m_excelFnPath.find('/') != std::string::npos;
    if (backslash) {
      m_excelFnPath += '\\';
    } else if (slash) {
      m_excelFnPath += '/';
    }
    m_excelFnPath += kExcelFnDicName;
  }
  record->pHead = nullptr;
  for (char*& path : record->pPath) path = nullptr;
  for (DWORD& value : record->dwValue) value = 0;
  record->pPath[0] = m_excelFnPath.data();
  record->dwValue[0] = 1;
  NewOwnPacket(0, 2)->pArg[0] = record;
  RunOwnPacket(kReqSetAbbrevFilenameEx);
}

void CManager::OpenFlagSet(QUIBOPENPARM* parm) {
  auto byteReq = [&](int offset, unsigned short code) {
    const BYTE v = QuibOpByte(parm, offset);
    if (Given(v)) OwnRequest(code, v);
  };
  auto wordReq = [&](int offset, unsigned short code) {
    const WORD v = QuibOpWord(parm, offset);
    if (Given(v)) OwnRequest(code, v);
  };
  auto textReq = [&](const WCHAR* text, unsigned short code, WORD selector) {
    if (!QuibOpGiven(text)) return;
    NewOwnPacket(0, selector)->pArg[0] = const_cast<WCHAR*>(text);
    RunOwnPacket(code);
  };
  CConvertEngine* ce = m_pConvertEngine;

  byteReq(32, 28);
  const BYTE inputKind = QuibOpByte(parm, 33);
  if (inputKind <= 15 && ce != nullptr) {
    ce->InputAttr = inputKind;
    if (inputKind == 1 || inputKind == 2) m_kanaKind = inputKind;
  }
  byteReq(34, 5);
  byteReq(35, 8);
  byteReq(36, 4);
  byteReq(37, 51);
  const unsigned short bytes44[] = {68, 69, 71, 72, 73, 102, 45, 64};
  for (int k = 0; k < 8; ++k) byteReq(44 + k, bytes44[k]);
  const WORD inputMax = QuibOpWord(parm, 52);
  if (inputMax >= kInputMaxLow && inputMax <= kInputMaxHigh)
    m_inputMax = static_cast<short>(inputMax);
  wordReq(54, 66);
  byteReq(56, 67);
  byteReq(57, 65);
  const unsigned short words64[] = {76, 106, 100, 99, 96, 97, 82, 84, 85, 86, 87, 88};
  for (int k = 0; k < 12; ++k) wordReq(64 + 2 * k, words64[k]);
  textReq(parm->pCmntMark[0], 83, 0);
  textReq(parm->pCmntMark[1], 83, 1);
  wordReq(96, 98);
  wordReq(98, 89);
  wordReq(100, 101);
  const WORD thread = QuibOpWord(parm, 104);
  if (Given(thread)) OwnRequest(126, thread != 0 ? 1 : 0);
  byteReq(58, 114);
  byteReq(59, 113);
  wordReq(132, 90);
  wordReq(106, 104);
  wordReq(110, 105);
  wordReq(108, 103);
  byteReq(62, 119);
  wordReq(144, 144);
  if (ce != nullptr) {
    DWORD* learn[] = {&ce->CmntKugiriLearn, &ce->CmntFukugoLearn, &ce->CmntEijiFukugoLearn};
    for (int k = 0; k < 3; ++k) {
      const WORD v = QuibOpWord(parm, 146 + 2 * k);
      if (ZeroOrOne(v)) *learn[k] = v;
    }
  }
  textReq(parm->pCmntIndexMark, 91, 0);
  byteReq(63, 120);
  wordReq(140, 121);
  wordReq(142, 122);
  const unsigned short words182[] = {208, 209, 210, 109, 212, 92, 93, 94, 95};
  for (int k = 0; k < 9; ++k) wordReq(182 + 2 * k, words182[k]);
  wordReq(214, 81);
  wordReq(200, 127);
  wordReq(216, 107);
  wordReq(218, 108);
  wordReq(66, 106);
  const WORD vertical = QuibOpWord(parm, 158);
  if (ZeroOrOne(vertical)) m_verticalKeyCorrect = static_cast<short>(vertical);
  for (int k = 0; k < 4; ++k) {
    const WORD v = QuibOpWord(parm, 204 + 2 * k);
    if (Given(v)) OwnRequest(211, v, static_cast<WORD>(k));
  }
  for (int item = 1; item <= 10; ++item) {
    const BYTE v = QuibOpByte(parm, 111 + item);
    if (Given(v)) OwnRequest(kReqSetZorvetExecType, v, static_cast<WORD>(item));
  }
  OwnRequest(kReqSetZorvetExecType, 1, kZorvetItems);
  if (parm->dwRomaTypeM != QUIBOP_DWORD_NONE && m_pMapData != nullptr) {
    m_pMapData->dwRomaTypeM = parm->dwRomaTypeM;
    if (parm->dwRomaTypeM != 0) {
      FKinval(81);
      FKinval(68);
      if (ce != nullptr) ce->KanaInputMode = 0;
    }
  }
  const WORD shiftSpace = QuibOpWord(parm, 212);
  if (shiftSpace != QUIBOP_BYTE_NONE && Given(shiftSpace)) OwnRequest(124, shiftSpace);
  if (QuibOpDword(parm, 224) != QUIBOP_DWORD_NONE) {
    WORD launch = QuibOpWord(parm, 224) != 0 ? 1 : 0;
    if (QuibOpWord(parm, 226) != 0) launch |= 2;
    OwnRequest(125, launch);
  }
  wordReq(228, 147);
  wordReq(230, 148);
  wordReq(232, 216);
  const SPELLCHECKDATA* spell = PointerOrNull(parm->pSpellCheck);
  if (spell != nullptr && spell->dwKind <= 1 && ce != nullptr) {
    ce->SpellCheckKind = static_cast<WORD>(spell->dwKind);
  }
  const WORD abbrevDetail = QuibOpWord(parm, 234);
  if (Given(abbrevDetail) && ce != nullptr) ce->DicAbbrevMode = static_cast<short>(abbrevDetail);
  const WORD conversionType = QuibOpWord(parm, 236);
  if (Given(conversionType)) {
    m_conversionType = conversionType;
    OwnRequest(110, conversionType);
  }
  wordReq(238, 133);
  wordReq(240, 134);
  wordReq(242, 135);
  wordReq(244, 213);
  auto engineSwitch = [&](int offset, short CConvertEngine::*field) {
    const WORD v = QuibOpWord(parm, offset);
    if (ZeroOrOne(v) && ce != nullptr) ce->*field = static_cast<short>(v);
  };
  engineSwitch(246, &CConvertEngine::EijiMitorokuConv);
  engineSwitch(248, &CConvertEngine::ExtHistorySave);
  wordReq(250, 152);
  engineSwitch(252, &CConvertEngine::EijiCaseExpand);
  wordReq(254, 156);
  const WORD* disabled = PointerOrNull(parm->pExpressionDisabled);
  if (disabled != nullptr && ce != nullptr) {
    for (int k = 0; k < 9; ++k) ce->ExpressionDisabled[k] = static_cast<short>(disabled[k]);
  }
  wordReq(600, 218);
  const WORD* former = PointerOrNull(parm->pFormerKanaKeys);
  if (former != nullptr && ce != nullptr) {
    bool any = false;
    for (int k = 0; k < 5; ++k) any = any || former[k] != 0;
    if (any) {
      for (int k = 0; k < 5; ++k) ce->FormerKanaKeys[k] = static_cast<unsigned char>(former[k]);
    }
  }
  const unsigned short words602[] = {150, 219, 153};
  for (int k = 0; k < 3; ++k) wordReq(602 + 2 * k, words602[k]);
  const unsigned short words612[] = {224, 225, 226, 227, 228, 229};
  for (int k = 0; k < 6; ++k) wordReq(612 + 2 * k, words612[k]);
  if (QuibOpGiven(parm->pAutoAlpha)) {
    NewOwnPacket(0, 0)->pArg[0] = parm->pAutoAlpha;
    RunOwnPacket(230);
  }
  const unsigned short words624[] = {154, 155, 231, 157};
  for (int k = 0; k < 4; ++k) wordReq(624 + 2 * k, words624[k]);
  const WORD homonym = QuibOpWord(parm, 632);
  if (ZeroOrOne(homonym) && ce != nullptr) ce->HomonymSubstituteMode = homonym;
  wordReq(634, 833);
  wordReq(636, 239);
  wordReq(638, 238);
  wordReq(170, 200);
  wordReq(172, 201);
  wordReq(174, 202);
  const unsigned short words640[] = {237, 232, 233, 234, 235};
  for (int k = 0; k < 5; ++k) wordReq(640 + 2 * k, words640[k]);
  if (QuibOpGiven(parm->pDateFormat)) {
    NewOwnPacket(0, 0)->pArg[0] = parm->pDateFormat;
    RunOwnPacket(236);
  }
  wordReq(650, 136);
  wordReq(168, 221);
  const unsigned short words652[] = {159, 240, 241, 242};
  for (int k = 0; k < 4; ++k) wordReq(652 + 2 * k, words652[k]);
  wordReq(662, 243);
  wordReq(664, 244);
  const WORD fuzoku = QuibOpWord(parm, 666);
  if (ZeroOrOne(fuzoku)) m_alwaysShowFuzoku = static_cast<short>(fuzoku);
}

void CManager::OpenAdjust() {}

void CManager::OpenSynDataSet(QUIBOPENPARM* parm) {
  const QUIBOPENDICLIST* list = PointerOrNull(parm->pSynDic);
  for (int i = 0; i < QUIBOP_LIST_COUNT; ++i) {
    m_synPath[i].clear();
    m_synValue[i] = 0;
    if (list == nullptr) continue;
    const char* path = static_cast<const char*>(list->pPath[i]);
    if (QuibOpGiven(path) && path[0] != 0) m_synPath[i] = path;
    m_synValue[i] = list->dwValue[i];
  }
  m_bSynDataSet = 1;
}

void initializeCeDecisionData(std::vector<tag_CE_DECDATA*>& data) {
  for (tag_CE_DECDATA*& record : data) {
    if (record == nullptr) continue;
    delete[] record->CEKanaString;
    delete[] record->CEMentionString;
    delete[] record->CEKanaStopTbl;
    delete[] record->CEMentionStopTbl;
    delete[] record->CEWordInfoTbl;
    delete record;
    record = nullptr;
  }
  data.clear();
}

void CManager::initializeAutoDecisionData() { initializeCeDecisionData(m_AutoDecisionData); }
