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
// The array is one character and a terminator. SotoAllDataInit copies it with sizeof, so the
// terminator goes along, and stores the length 1 separately.
constexpr WCHAR kCmntMarkOpen[] = u"≪";
constexpr WCHAR kCmntMarkClose[] = u"≫";
constexpr WCHAR kCmntIndexMark[] = u"※";
constexpr WORD kGuideLayout[12] = {0, 80, 72, 56, 9, 16, 0, 12, 1, 2, 20, 4};

// The overload picks the unset mark by the argument's type. A BYTE field must reach this as a
// BYTE, because once widened to WORD it would be compared with the word mark instead.
bool Given(BYTE v) { return v != QUIBOP_BYTE_NONE; }
bool Given(WORD v) { return v != QUIBOP_WORD_NONE; }
// Guards switches that are stored directly, where no setter stands behind to refuse a bad value.
// Anything but 0 or 1 leaves the default in force.
bool ZeroOrOne(WORD v) { return v == 0 || v == 1; }

}  // namespace

// Clears the whole packet first, so no pointer or word of the previous request leaks into the
// next. There is one packet per session: fill the returned packet and run it before calling this
// again.
QUIBCEPACKET* CManager::NewOwnPacket(WORD argument, WORD selector) {
  std::memset(&m_OwnPacket, 0, sizeof m_OwnPacket);
  m_OwnPacket.wArg[0] = argument;
  m_OwnPacket.wArg[1] = selector;
  return &m_OwnPacket;
}

// The result comes back in wArg[0], the same word that carried the argument in. A request that
// leaves that word alone therefore returns its own argument.
WORD CManager::RunOwnPacket(unsigned short code) {
  quib_int(code, &m_OwnPacket);
  return m_OwnPacket.wArg[0];
}

// Shorthand for requests that need no more than two words. A request with pointers or a third word
// calls NewOwnPacket, fills the rest and then calls RunOwnPacket.
WORD CManager::OwnRequest(unsigned short code, WORD argument, WORD selector) {
  NewOwnPacket(argument, selector);
  return RunOwnPacket(code);
}

// Stores the defaults directly, without requests. Open settings must be applied after this, or
// they would be overwritten. Engine, map data, kana converter and comment manager may each be
// null; their part is then skipped while the session's own fields are still set.
void CManager::SotoAllDataInit() {
  CConvertEngine* ce = m_pConvertEngine;
  // The mouse mask belongs to the process, not to this session, so this sets the enable bits again
  // for the other sessions as well.
  MouseMaskInit();
  if (ce != nullptr) {
    ce->InputSupportMode = 1;
    ce->UseCorrectHistory = 1;
    ce->AutoRecTypeRoma = 7;
    ce->AutoRecTypeKana = 15;
    ce->InputAttr = 1;
    ce->RomaRecoverAuto = 1;
    ce->ZenkakuCodeRule = 1;
    // Both symbol tables are cleared before the copy, so the entries behind the list stay zero.
    // That is why the terminator of kLearnSymbols can be left out (sizeof minus 1), while
    // kOtherSymbols brings its own closing 0.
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
    ce->CorrectTipMode = 1;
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
  // Starts at the top of the range that OpenFlagSet accepts, so an open parameter can lower the
  // limit but not raise it.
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
  // The same kind, 15, goes to the map data and to the kana converter. Change both together, or
  // the two start out with different values.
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
  // The size is that of the destination, so m_guideLayout must not grow beyond the 12 words of
  // kGuideLayout, or the copy reads past the table.
  std::memcpy(m_guideLayout, kGuideLayout, sizeof m_guideLayout);
  m_wndRequest = kWndNone;
  m_wndRequestOrg = kWndNone;
  m_lastModeState = 0xFFFF;
  std::memset(m_funcDisable, 0, sizeof m_funcDisable);

  InitRomanShiftMode();
  // These calls come after the symbol tables and the code rule have been stored, so whatever they
  // read from the engine is already the new default.
  if (ce != nullptr) {
    ce->SetZnhnLrnUnityType();
    ce->SetZnhnLrnKigoTypeData();
  }
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
}

void CManager::SotoPtrDataInit() { BufPtrReset(); }

// The link dictionaries go last, after the dictionary sets and their modes. Without a link list no
// request is sent, which differs from sending one with empty paths.
void CManager::OpenDicFileSet(QUIBOPENPARM* parm) {
  OpenDicFileSetWithOutLinkDic(parm);
  const QUIBOPENDICLIST* links = PointerOrNull(parm->pLinkDic);
  if (links != nullptr) {
    QUIBCEPACKET* p = NewOwnPacket(0, 0);
    for (int k = 0; k < QUIBOP_LIST_COUNT; ++k) {
      // Paths start at pArg[1], pArg[0] stays null from the clearing, and pArg[11] takes the value
      // array. QUIBOP_LIST_COUNT must therefore not exceed 10, or a path would land in the slot of
      // the values.
      p->pArg[1 + k] = PointerOrNull(links->pPath[k]);
    }
    p->pArg[11] = const_cast<DWORD*>(links->dwValue);
    RunOwnPacket(QUIBCE_REQ_SET_LINK_DIC_FILE);
  }
}

// Works in a fixed order: the loading modes, the folder, each dictionary set with its own options,
// the settings common to the sets, the symbol lists, the code rule and finally the postal
// dictionary. The number given to QuibOpWord is a byte offset into the parameters, so neighbouring
// words lie 2 apart.
void CManager::OpenDicFileSetWithOutLinkDic(QUIBOPENPARM* parm) {
  const WORD onMemoryDelay = QuibOpWord(parm, 568);
  if (Given(onMemoryDelay)) setOnMemoryDelay(onMemoryDelay);
  if (Given(QuibOpWord(parm, 564)))
    OwnRequest(QUIBCE_REQ_SET_DIC_SHARED_MODE, QuibOpWord(parm, 564));
  if (Given(QuibOpWord(parm, 566))) OwnRequest(QUIBCE_REQ_SET_ON_MEMORY_DIC, QuibOpWord(parm, 566));

  // The folder is taken from set 0 alone and is sent before any file is named. The second folder
  // travels with the first: if pDicFolder is not given, no folder request runs at all.
  const QUIBOPENDICSET* set0 = PointerOrNull(parm->pDicSet[0]);
  const WCHAR* folder2 = set0 != nullptr ? PointerOrNull(set0->pDicFolder2) : nullptr;
  if (set0 != nullptr && QuibOpGiven(set0->pDicFolder)) {
    QUIBCEPACKET* p = NewOwnPacket(0, 0);
    p->pArg[0] = set0->pDicFolder;
    p->pArg[1] = const_cast<WCHAR*>(folder2);
    RunOwnPacket(QUIBCE_REQ_SET_DIC_FOLDER);
  }

  // Holds a copy of the first postal dictionary path found, in order of set and then file. A match
  // in the last file of set 0 thus wins over one in the first file of set 1.
  std::string postalPath;
  for (int i = 0; i < getDicNoMax() && i < QUIBOP_DICSET_COUNT; ++i) {
    QUIBOPENDICSET* set = PointerOrNull(parm->pDicSet[i]);
    // A set that is absent is skipped with all its options, so nothing is sent for its number.
    if (set == nullptr) continue;
    const WORD sel = static_cast<WORD>(i);
    // Packet layout: wArg[1] is the set number, pArg[0] the set file, pArg[1] onward the single
    // files and pArg[11] their flags. Absent files are passed as null, which keeps the others at
    // their own index.
    QUIBCEPACKET* p = NewOwnPacket(0, sel);
    p->pArg[0] = PointerOrNull(set->pSetFile);
    for (int k = 0; k < QUIBOP_DICSET_FILES; ++k) {
      char* path = PointerOrNull(set->pFile[k]);
      p->pArg[1 + k] = path;
      if (path != nullptr && postalPath.empty() && IsPostalDicName(path)) {
        postalPath = path;
      }
    }
    p->pArg[11] = set->dwFileFlag;
    RunOwnPacket(QUIBCE_REQ_SET_FILENAME);
    // The title and the options below need a packet each, and NewOwnPacket wipes the file names.
    // They can be built only once the file request has run.
    if (QuibOpGiven(set->pUserTitle)) {
      NewOwnPacket(0, sel)->pArg[0] = set->pUserTitle;
      RunOwnPacket(QUIBCE_REQ_SET_FILE_USER_TITLE);
    }
    if (Given(set->byGakuFile)) OwnRequest(QUIBCE_REQ_SET_GAKU_FILE, set->byGakuFile, sel);
    if (Given(set->byEijiRegType))
      OwnRequest(QUIBCE_REQ_SET_EIJI_REG_TYPE, set->byEijiRegType, sel);
    if (Given(set->byCatLearn)) OwnRequest(QUIBCE_REQ_SET_CAT_LEARN_SW, set->byCatLearn, sel);
    for (int k = 0; k < 7; ++k) {
      if (!Given(set->byJapp[k])) continue;
      // The value and the set number fill the first two words, so the item index 0 to 6 goes into
      // wArg[2]. It has to be written after NewOwnPacket, which zeroes it.
      NewOwnPacket(set->byJapp[k], sel)->wArg[2] = static_cast<WORD>(k);
      RunOwnPacket(QUIBCE_REQ_SET_JAPP_MODE);
    }
    if (set->dwTakeIn != QUIBOP_BYTE_NONE)
      OwnRequest(QUIBCE_REQ_SET_DIC_TAKE_IN_MODE, static_cast<WORD>(set->dwTakeIn), sel);
  }

  if (Given(QuibOpWord(parm, 560))) OwnRequest(QUIBCE_REQ_SET_OKURI_MODE, QuibOpWord(parm, 560));
  // Tested against the number of sets, not against the unset mark: a number of kDicNoMax or more
  // is dropped here and no request is sent.
  if (QuibOpWord(parm, 562) < kDicNoMax)
    OwnRequest(QUIBCE_REQ_SET_SYS_DFILE_NO, QuibOpWord(parm, 562));
  if (Given(QuibOpWord(parm, 160))) OwnRequest(QUIBCE_REQ_SET_ZNHN_HYK_MODE, QuibOpWord(parm, 160));
  for (int k = 0; k < 3; ++k) {
    const WORD v = QuibOpWord(parm, 162 + 2 * k);
    if (Given(v)) OwnRequest(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, v, static_cast<WORD>(k));
  }

  // The symbol sets arrive as UTF-16 and are kept as the 8-bit symbols
  // they stand for under the session's full-width code rule.
  const struct {
    const WCHAR* text;
    WORD kind;
  } sets[] = {{parm->pKigo1, 1}, {parm->pKigo0, 0}, {parm->pKigo2, 2}};
  // Read once, before the code rule request at the end of this method. The symbols are therefore
  // translated under the rule in force now, not under one that these same parameters bring.
  // Without an engine the rule is 0.
  const WORD rule = m_pConvertEngine != nullptr ? m_pConvertEngine->ZenkakuCodeRule : 0;
  for (const auto& s : sets) {
    if (!QuibOpGiven(s.text)) continue;
    unsigned char symbols[CConvertEngine::kKigoMax + 1] = {};
    int n = 0;
    // Reads at most kKigoMax characters into a zeroed buffer that is one longer, so the result is
    // terminated even when the text fills it.
    for (int k = 0; k < CConvertEngine::kKigoMax && s.text[k] != 0; ++k) {
      // The high word of the result carries class bits and the low byte the 8-bit code. Characters
      // without the symbol bit are dropped and the rest close up: if the first of two is no
      // symbol, the second lands in symbols[0].
      const DWORD code = UCSToAscii(s.text[k], rule);
      if (code & (kClassSymbol << 16)) symbols[n++] = static_cast<unsigned char>(code);
    }
    // The packet points into an array local to this iteration, so the request has to run before
    // the iteration ends. A text that held no symbols is still sent, as an empty list.
    NewOwnPacket(0, s.kind)->pArg[0] = symbols;
    RunOwnPacket(QUIBCE_REQ_SET_ZNHN_HYK_KGO_STR);
  }

  for (int k = 0; k < 3; ++k) {
    const WORD v = QuibOpWord(parm, 176 + 2 * k);
    if (Given(v)) OwnRequest(QUIBCE_REQ_SET_ZNHN_HYK_EXTRAFLG, v, static_cast<WORD>(k));
  }
  // The double word at 152 covers the words at 152 and 154, so the request runs if any of the
  // three words is given.
  if (QuibOpDword(parm, 152) != QUIBOP_DWORD_NONE || Given(QuibOpWord(parm, 156))) {
    // Packs three words into one value: bit 0 from 152, bit 1 from 154, bit 2 from 156. The words
    // 1, 0, 1 give 1 | 4 = 5. Bit 0 is set by anything but zero, whereas the other two need
    // exactly 1.
    WORD rule118 = QuibOpWord(parm, 152) == 0 ? 0 : 1;
    if (QuibOpWord(parm, 154) == 1) rule118 |= 2;
    if (QuibOpWord(parm, 156) == 1) rule118 |= 4;
    OwnRequest(QUIBCE_REQ_SET_ZENKAKU_CODE_RULE, rule118);
  }
  // Runs last because the search spans the sets; by now each set has been named and the path kept
  // is final.
  if (!postalPath.empty()) OpenAbbrevZipSet(postalPath.c_str(), folder2);
}

void CManager::OpenAbbrevZipSet(const char* path, const WCHAR* /*folder*/) {
  if (path == nullptr) return;
  // The completion request runs on a packet of its own, not through a
  // request cycle: naming a dictionary set may ask for it in the middle of
  // a request, whose words it must leave alone.
  DWORD flags[16] = {1};
  // Uses the layout of the dictionary file request: the path in pArg[1] and its flags in pArg[11],
  // where flags[0] = 1 belongs to that path. Packet and flags live on the stack and end with this
  // call.
  QUIBCEPACKET p = {};
  p.pArg[1] = const_cast<char*>(path);
  p.pArg[11] = flags;
  setAbbrevFilename(&p, 0);
}

// Sends two requests with the same record: selector 1 with the host's contents, then selector 2
// after the record has been rewritten for the spreadsheet-function dictionary. The host's record
// is changed by this, so its paths and values are gone on return.
void CManager::OpenAbbrevDataSet(QUIBOPENPARM* parm) {
  QUIBOPENABBREV* record = PointerOrNull(parm->pAbbrevData);
  if (record == nullptr) return;
  NewOwnPacket(0, 1)->pArg[0] = record;
  RunOwnPacket(QUIBCE_REQ_SET_ABBREV_FILENAME_EX);

  const QUIBOPENDICSET* set0 = PointerOrNull(parm->pDicSet[0]);
  m_excelFnPath.clear();
  if (set0 != nullptr && QuibOpGiven(set0->pDicFolder)) {
    m_excelFnPath = set0->pDicFolder;
    // The separator follows the folder's own style, and the backslash wins if both occur. C:\dic
    // becomes C:\dic\excelfnw.dar and /usr/dic becomes /usr/dic/excelfnw.dar.
    const bool backslash = m_excelFnPath.find('\\') != std::string::npos;
    const bool slash = m_excelFnPath.find('/') != std::string::npos;
    if (backslash) {
      m_excelFnPath += '\\';
    } else if (slash) {
      m_excelFnPath += '/';
    }
    m_excelFnPath += kExcelFnDicName;
  }
  // Must stay behind the first request, which still needs the host's paths. Clearing each entry
  // keeps them from being sent again under selector 2.
  record->pHead = nullptr;
  for (char*& path : record->pPath) path = nullptr;
  for (DWORD& value : record->dwValue) value = 0;
  // The record borrows the buffer of a member string, not of a local one, so the pointer stays
  // valid after the return, until m_excelFnPath is changed or the session is destroyed.
  record->pPath[0] = m_excelFnPath.data();
  record->dwValue[0] = 1;
  NewOwnPacket(0, 2)->pArg[0] = record;
  RunOwnPacket(QUIBCE_REQ_SET_ABBREV_FILENAME_EX);
}

// Replays the flags in the order written here, which is not the order of the offsets. Fields that
// are unset send nothing and so keep the default from SotoAllDataInit. Keep the sequence when
// adding a setting, since a later request sees the state left by the earlier ones.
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

  byteReq(32, QUIBCE_REQ_SET_KAN_MODE);
  const BYTE inputKind = QuibOpByte(parm, 33);
  // Values 0 to 15 are stored as the input attribute, but just 1 and 2 also change the kana kind:
  // 15 sets InputAttr and leaves m_kanaKind as it was. Without an engine neither is touched.
  if (inputKind <= 15 && ce != nullptr) {
    ce->InputAttr = inputKind;
    if (inputKind == 1 || inputKind == 2) m_kanaKind = inputKind;
  }
  byteReq(34, QUIBCE_REQ_SET_CODE_MODE);
  byteReq(35, QUIBCE_REQ_SET_KUTO_DATA);
  byteReq(36, QUIBCE_REQ_SET_HEN_MODE);
  byteReq(37, QUIBCE_REQ_SET_RM_RCV_MODE);
  const unsigned short bytes44[] = {QUIBCE_REQ_SET_ERR_MES_SW,     QUIBCE_REQ_SET_ERR_BEEP_SW,
                                    QUIBCE_REQ_SET_AUTO_REC_MODE,  QUIBCE_REQ_SET_AUTO_REC_TYPE1,
                                    QUIBCE_REQ_SET_AUTO_REC_TYPE2, QUIBCE_REQ_SET_AUTO_KANA_LOCK,
                                    QUIBCE_REQ_SET_SPACE_FNC,      QUIBCE_REQ_SET_PRE_READ_SW};
  // The position in the table is the distance from offset 44, so entry 2, the auto-rec mode, is
  // read from byte 46. Inserting or reordering entries shifts the settings behind them; the word
  // tables below work alike with steps of 2.
  for (int k = 0; k < 8; ++k) byteReq(44 + k, bytes44[k]);
  const WORD inputMax = QuibOpWord(parm, 52);
  // A limit outside the range is ignored, not clamped, so the default stays.
  if (inputMax >= kInputMaxLow && inputMax <= kInputMaxHigh)
    m_inputMax = static_cast<short>(inputMax);
  wordReq(54, QUIBCE_REQ_SET_KOHO_SW1);
  byteReq(56, QUIBCE_REQ_SET_KOHO_SW2);
  byteReq(57, QUIBCE_REQ_SET_KAUTO_SW);
  const unsigned short words64[] = {
      QUIBCE_REQ_SET_AUTO_REC_TYPE3,       QUIBCE_REQ_SET_SIJI_SYOUOU_MODE,
      QUIBCE_REQ_SET_FUKUGOUGO_TRANS_KIND, QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE,
      QUIBCE_REQ_SET_KUTOUTEN_TRANS_MODE,  QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND,
      QUIBCE_REQ_SET_PROOF_MODE,           QUIBCE_REQ_SET_PROOF_JOSHI_KIND,
      QUIBCE_REQ_SET_PROOF_RANUKI_KIND,    QUIBCE_REQ_SET_PROOF_BUNTAI_KIND,
      QUIBCE_REQ_SET_PROOF_SYUUSYOKU_KIND, QUIBCE_REQ_SET_PROOF_UKEMI_KIND};
  for (int k = 0; k < 12; ++k) wordReq(64 + 2 * k, words64[k]);
  textReq(parm->pCmntMark[0], QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0);
  textReq(parm->pCmntMark[1], QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 1);
  wordReq(96, QUIBCE_REQ_SET_WIDE_SCOPE_TRANS_MODE);
  wordReq(98, QUIBCE_REQ_SET_PROOF_COMMENT_POS_MODE);
  wordReq(100, QUIBCE_REQ_SET_TEN_KEY_INPUT_MODE);
  const WORD thread = QuibOpWord(parm, 104);
  // Any nonzero word counts as on and is sent as 1.
  if (Given(thread)) OwnRequest(QUIBCE_REQ_SET_USE_THREAD_MODE, thread != 0 ? 1 : 0);
  byteReq(58, QUIBCE_REQ_SET_KOTEI_RESULT_MODE);
  byteReq(59, QUIBCE_REQ_SET_SPACE_RESULT_MODE);
  wordReq(132, QUIBCE_REQ_SET_PROOF_HITEI_KIND);
  wordReq(106, QUIBCE_REQ_SET_KOMAGIRE_TRANS_MODE);
  wordReq(110, QUIBCE_REQ_SET_KAKKO_TRANS_MODE);
  wordReq(108, QUIBCE_REQ_SET_BUNMYAKU_TRANS_MODE);
  byteReq(62, QUIBCE_REQ_SET_AUTO_KANA_LOCK_SUB);
  wordReq(144, QUIBCE_REQ_SET_WORD_COMMENT_MODE);
  if (ce != nullptr) {
    // No request carries these three, so they are stored straight into the engine from the words
    // at 146, 148 and 150. The order of the pointers must match those offsets.
    DWORD* learn[] = {&ce->CmntKugiriLearn, &ce->CmntFukugoLearn, &ce->CmntEijiFukugoLearn};
    for (int k = 0; k < 3; ++k) {
      const WORD v = QuibOpWord(parm, 146 + 2 * k);
      if (ZeroOrOne(v)) *learn[k] = v;
    }
  }
  textReq(parm->pCmntIndexMark, QUIBCE_REQ_SET_PROOF_COMMENT_INDX_MARK_STR, 0);
  byteReq(63, QUIBCE_REQ_SET_AUTO_KANA_LOCK_HAN_MODE);
  wordReq(140, QUIBCE_REQ_SET_ROMAN_SHIFT_AUTO_EIJI_MODE);
  wordReq(142, QUIBCE_REQ_SET_ROMAN_EIJI_READ_MODE);
  const unsigned short words182[] = {
      QUIBCE_REQ_SET_KOHO_ABBREB_ADD_MODE,       QUIBCE_REQ_SET_KOHO_ATHEN_ADD_MODE,
      QUIBCE_REQ_SET_KOHO_KEYRVS_ADD_MODE,       QUIBCE_REQ_SET_TEN_KEY_RESULT_MODE,
      QUIBCE_REQ_SET_KOHO_ZNHN_ADD_AUTO_MODE,    QUIBCE_REQ_SET_PROOF_GOYOU_KIND,
      QUIBCE_REQ_SET_PROOF_SYOUHYOU_KIND,        QUIBCE_REQ_SET_PROOF_KOUSEI_KANA_KIND,
      QUIBCE_REQ_SET_PROOF_KOUSEI_CHAR_CODE_KIND};
  for (int k = 0; k < 9; ++k) wordReq(182 + 2 * k, words182[k]);
  wordReq(214, QUIBCE_REQ_SET_PROOF_KOUSEI_YOUREI_KIND);
  wordReq(200, QUIBCE_REQ_SET_EIJI_SPACE_FNO_MODE);
  wordReq(216, QUIBCE_REQ_SET_AUTO_ABBREV_MODE);
  wordReq(218, QUIBCE_REQ_SET_AUTO_ABBREV_FREQUENCY);
  // Offset 66 was already sent as the second entry of words64. Sending it again here lets it
  // prevail over whatever the requests in between have set.
  wordReq(66, QUIBCE_REQ_SET_SIJI_SYOUOU_MODE);
  const WORD vertical = QuibOpWord(parm, 158);
  if (ZeroOrOne(vertical)) m_verticalKeyCorrect = static_cast<short>(vertical);
  for (int k = 0; k < 4; ++k) {
    const WORD v = QuibOpWord(parm, 204 + 2 * k);
    if (Given(v)) OwnRequest(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_MODE, v, static_cast<WORD>(k));
  }
  // Items count from 1, so item 1 is read from byte 112 and item 10 from byte 121. The item number
  // travels as the selector.
  for (int item = 1; item <= 10; ++item) {
    const BYTE v = QuibOpByte(parm, 111 + item);
    if (Given(v)) OwnRequest(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, v, static_cast<WORD>(item));
  }
  // Does not depend on the parameters: it is sent at each open, after the single items.
  OwnRequest(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, kZorvetItems);
  // Zero is a valid type and is stored too, but the key functions and the kana input mode are
  // touched only for a nonzero one.
  if (parm->dwRomaTypeM != QUIBOP_DWORD_NONE && m_pMapData != nullptr) {
    m_pMapData->dwRomaTypeM = parm->dwRomaTypeM;
    if (parm->dwRomaTypeM != 0) {
      FKinval(81);
      FKinval(68);
      if (ce != nullptr) ce->KanaInputMode = 0;
    }
  }
  const WORD shiftSpace = QuibOpWord(parm, 212);
  // This word field counts as unset with either mark, the byte one or the word one, so both are
  // tested. The byte mark can thus not be passed on as a setting here.
  if (shiftSpace != QUIBOP_BYTE_NONE && Given(shiftSpace))
    OwnRequest(QUIBCE_REQ_SET_SHIFT_SPACE_RESULT_MODE, shiftSpace);
  if (QuibOpDword(parm, 224) != QUIBOP_DWORD_NONE) {
    // Two words become two bits: 224 gives bit 0 and 226 gives bit 1, so 0 and 1 send 2, and 1 and
    // 1 send 3.
    WORD launch = QuibOpWord(parm, 224) != 0 ? 1 : 0;
    if (QuibOpWord(parm, 226) != 0) launch |= 2;
    OwnRequest(QUIBCE_REQ_SET_EXEC_SUBST_MODE, launch);
  }
  wordReq(228, QUIBCE_REQ_SET_PROOF_SAIRE_KIND);
  wordReq(230, QUIBCE_REQ_SET_PROOF_KEIGO_KIND);
  wordReq(232, QUIBCE_REQ_SET_SPELL_CHECK_MODE);
  const SPELLCHECKDATA* spell = PointerOrNull(parm->pSpellCheck);
  if (spell != nullptr && spell->dwKind <= 1 && ce != nullptr) {
    ce->SpellCheckKind = static_cast<WORD>(spell->dwKind);
  }
  const WORD abbrevDetail = QuibOpWord(parm, 234);
  if (Given(abbrevDetail) && ce != nullptr) ce->DicAbbrevMode = static_cast<short>(abbrevDetail);
  const WORD conversionType = QuibOpWord(parm, 236);
  if (Given(conversionType)) {
    // Kept in the session as well as sent, so the member holds the value from the parameters even
    // if the request refuses it, unless the request itself writes the member.
    m_conversionType = conversionType;
    OwnRequest(QUIBCE_REQ_SET_CONVERSION_TYPE, conversionType);
  }
  wordReq(238, QUIBCE_REQ_SET_ADDR_OUTPUT_MODE);
  wordReq(240, QUIBCE_REQ_SET_PROOF_KOUSEI_CHAR_RESTRICT_KIND);
  wordReq(242, QUIBCE_REQ_SET_PROOF_KOUSEI_NAME_CHANGE_KIND);
  wordReq(244, QUIBCE_REQ_SET_DEC_CORRECT_MODE);
  // Stores a 0 or 1 directly into the engine field named by the member pointer; other values, or a
  // missing engine, change nothing.
  auto engineSwitch = [&](int offset, short CConvertEngine::*field) {
    const WORD v = QuibOpWord(parm, offset);
    if (ZeroOrOne(v) && ce != nullptr) ce->*field = static_cast<short>(v);
  };
  engineSwitch(246, &CConvertEngine::EijiMitorokuConv);
  engineSwitch(248, &CConvertEngine::ExtHistorySave);
  wordReq(250, QUIBCE_REQ_SET_PROOF_BROKEN_KIND);
  engineSwitch(252, &CConvertEngine::EijiCaseExpand);
  wordReq(254, QUIBCE_REQ_SET_PROOF_KENJOUGO_KONDOU_MODE);
  const WORD* disabled = PointerOrNull(parm->pExpressionDisabled);
  if (disabled != nullptr && ce != nullptr) {
    // Nine words are copied as they come, without a range check, so the host's array must have at
    // least nine.
    for (int k = 0; k < 9; ++k) ce->ExpressionDisabled[k] = static_cast<short>(disabled[k]);
  }
  wordReq(600, QUIBCE_REQ_SET_FORMER_KANA_MODE);
  const WORD* former = PointerOrNull(parm->pFormerKanaKeys);
  if (former != nullptr && ce != nullptr) {
    bool any = false;
    for (int k = 0; k < 5; ++k) any = any || former[k] != 0;
    // Five zeros mean that no keys were chosen, and the engine keeps the ones it has. One nonzero
    // entry is enough to replace all five, zeros included; each is cut to its low 8 bits.
    if (any) {
      for (int k = 0; k < 5; ++k) ce->FormerKanaKeys[k] = static_cast<unsigned char>(former[k]);
    }
  }
  const unsigned short words602[] = {QUIBCE_REQ_SET_ASSOCIATE_CONV_MODE,
                                     QUIBCE_REQ_SET_WRITTEN_KANA_FILTER_MODE,
                                     QUIBCE_REQ_SET_ASSOCIATE_CONV_CHECK_MODE};
  for (int k = 0; k < 3; ++k) wordReq(602 + 2 * k, words602[k]);
  const unsigned short words612[] = {
      QUIBCE_REQ_SET_OFF_RESULT_STR_MODE,      QUIBCE_REQ_SET_TOGGLE_MOVE_CLAUSE_MODE,
      QUIBCE_REQ_SET_REVERT_CUR_POS_SAVE_MODE, QUIBCE_REQ_SET_TOGGLE_BREAD_CLAUSE_MODE,
      QUIBCE_REQ_SET_KANA_ATOHEN_MODE,         QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_MODE};
  for (int k = 0; k < 6; ++k) wordReq(612 + 2 * k, words612[k]);
  // The list follows the mode, which was sent from offset 622 as the last entry of words612.
  if (QuibOpGiven(parm->pAutoAlpha)) {
    NewOwnPacket(0, 0)->pArg[0] = parm->pAutoAlpha;
    RunOwnPacket(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_LIST);
  }
  const unsigned short words624[] = {
      QUIBCE_REQ_SET_USE_EXPLAIN_VIEW_MODE, QUIBCE_REQ_SET_USE_CORRECT_HISTORY_MODE,
      QUIBCE_REQ_SET_KANA_LOCK_FUNC_DISABLE, QUIBCE_REQ_SET_POSTAL_CODE_PRESENTATION_MODE};
  for (int k = 0; k < 4; ++k) wordReq(624 + 2 * k, words624[k]);
  const WORD homonym = QuibOpWord(parm, 632);
  if (ZeroOrOne(homonym) && ce != nullptr) ce->HomonymSubstituteMode = homonym;
  wordReq(634, QUIBCE_REQ_SET_TP_MENU_OFF_MODE);
  wordReq(636, QUIBCE_REQ_SET_INCREMENTAL_MODE);
  wordReq(638, QUIBCE_REQ_SET_INCREMENTAL_EX_KEY_MODE);
  wordReq(170, QUIBCE_REQ_SET_ABBREV_ZNHN_ADD_CONV);
  wordReq(172, QUIBCE_REQ_SET_ABBREV_ZNHN_AA_CONV_USER);
  wordReq(174, QUIBCE_REQ_SET_AVVREV_ADD_RIREKI);
  const unsigned short words640[] = {
      QUIBCE_REQ_SET_SUBST_LEARN_MODE, QUIBCE_REQ_SET_DATE_KEYWORD_CONV_MODE,
      QUIBCE_REQ_SET_DATE_FORMAT_CONV_MODE, QUIBCE_REQ_SET_ABBREV_CURRECT_DATE_MODE,
      QUIBCE_REQ_SET_ADD_ZENKAKU_DATE_KOHO_MODE};
  for (int k = 0; k < 5; ++k) wordReq(640 + 2 * k, words640[k]);
  if (QuibOpGiven(parm->pDateFormat)) {
    NewOwnPacket(0, 0)->pArg[0] = parm->pDateFormat;
    RunOwnPacket(QUIBCE_REQ_SET_DATE_FORMAT_LIST);
  }
  wordReq(650, QUIBCE_REQ_SET_PROOF_KOUSEI_HOW_TO_KIND);
  wordReq(168, QUIBCE_REQ_SET_KOHO_ZNHN_ADD_USER);
  const unsigned short words652[] = {
      QUIBCE_REQ_SET_PROOF_DOUONGO_SITEKI_MODE, QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE,
      QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_KIND, QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_USER_MODE};
  for (int k = 0; k < 4; ++k) wordReq(652 + 2 * k, words652[k]);
  wordReq(662, QUIBCE_REQ_SET_PROOF_PRINT_STANDARD_MODE);
  wordReq(664, QUIBCE_REQ_SET_PROOF_PRINT_STANDARD_USER_MODE);
  const WORD fuzoku = QuibOpWord(parm, 666);
  if (ZeroOrOne(fuzoku)) m_alwaysShowFuzoku = static_cast<short>(fuzoku);
}

void CManager::OpenAdjust() {}

// Copies the paths and values into the session, so the host's list need not outlive the call. Each
// slot is cleared first; without a list, or with a path missing, nothing remains from an earlier
// open.
void CManager::OpenSynDataSet(QUIBOPENPARM* parm) {
  const QUIBOPENDICLIST* list = PointerOrNull(parm->pSynDic);
  for (int i = 0; i < QUIBOP_LIST_COUNT; ++i) {
    m_synPath[i].clear();
    m_synValue[i] = 0;
    if (list == nullptr) continue;
    const char* path = static_cast<const char*>(list->pPath[i]);
    if (QuibOpGiven(path) && path[0] != 0) m_synPath[i] = path;
    // The value is taken over even when its path is missing or empty, so check the path before
    // relying on it.
    m_synValue[i] = list->dwValue[i];
  }
  // Set even when no list was given: it tells that the slots have been filled in, not that they
  // hold a dictionary.
  m_bSynDataSet = 1;
}

// The vector owns its records, and each record owns five arrays allocated with new[]. The arrays
// go before the record that points to them. Null records are skipped and null arrays are harmless
// to delete[]. The vector ends up empty, so a second call does nothing, but pointers to a record
// kept elsewhere are dead afterwards.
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
