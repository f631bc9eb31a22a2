// CManager: the index of requests, request-code dispatch and the key path.
//
// Where a request goes. The host's call reaches QUIBcmmu (if.cpp), which
// runs one cycle of the session (quib_int, cmanager_cycle.cpp): the pre-step,
// the on/off control, the dispatch here, and the post-step that fills the
// display part of the packet (cmanager_display.cpp). The dispatch finds the
// code in one table, the request index below, sorted by code: each row names
// the code (common/quibce_protocol.h), its handler, its kind and whether
// its cycle fills the display part. To give a code a handler, add its row
// here in code order (the build refuses a row out of order or a code twice)
// and the handler in the family file of its kind.
//
// The kinds, by who runs the handler:
//   Frame     InputInt itself: the on/off, key, reconversion and composition
//             requests, inside the frame that runs around every request;
//   Handler   InputInt2, with the argument word convention: the handler
//             receives the caller's argument and finds the word 0, and its
//             answer goes back in the same word;
//   Option    InputInt2, through the option tables of cmanager_option.cpp
//             (setters that store one checked value and do nothing else),
//             found there by code;
//   Reserved  answers 0xFFFF and does nothing else.
// A code that has no row keeps the argument word as it came.
//
// The key path: TransProc hands a key to the input-control keys (which
// switch the input machine), then to the machine of the session; while the
// input method is off only a few function keys run and every other key is
// thrown back to the application.
#include <cstddef>
#include <iterator>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

// One row of the request index.
struct CManager::Request {
  // Sort key of the index. FindRequest searches by halves on it, so each row must have a larger
  // code than the row before.
  unsigned short code;
  RequestKind kind;
  bool fillsDisplay;  // the post-step of the cycle fills the display part
  // The handler, by the way it takes the argument word; the frame and
  // handler kinds have one. One slot of the five forms, not five, keeps the
  // index small: its handlers are relocated page by page at each load.
  enum class Form : unsigned char { kNone, kWithArgument, kPacketOnly, kSignedArgument, kNoArgument, kAnswering };
  // The union does not know which member it holds; Request::form does. Each constructor makes one
  // member active, picked by the type of the pointer, and reading any other member is undefined
  // behaviour, so form and handler have to be set together, as the Bind overloads do.
  union Handler {
    // Gives rows without a handler an active member as well, which lets them be built as constant
    // expressions.
    constexpr Handler() : none(0) {}
    constexpr Handler(void (CManager::*f)(QUIBCEPACKET*, unsigned short)) : withArgument(f) {}
    constexpr Handler(void (CManager::*f)(QUIBCEPACKET*)) : packetOnly(f) {}
    constexpr Handler(void (CManager::*f)(QUIBCEPACKET*, short)) : signedArgument(f) {}
    constexpr Handler(void (CManager::*f)()) : noArgument(f) {}
    constexpr Handler(short (CManager::*f)(QUIBCEPACKET*)) : answering(f) {}
    char none;
    void (CManager::*withArgument)(QUIBCEPACKET*, unsigned short);
    void (CManager::*packetOnly)(QUIBCEPACKET*);
    void (CManager::*signedArgument)(QUIBCEPACKET*, short);
    void (CManager::*noArgument)();
    short (CManager::*answering)(QUIBCEPACKET*);  // its answer is InputInt's
  };
  // Tells RunHandler which union member to read. It stays kNone in option and reserved rows.
  Form form;
  Handler handler;
};

namespace {

// Bit in FKeyState[n] that marks function n as an input-control key. IctCtrlKeyToFno ignores a
// function without it, and the key then goes to the session's machine.
constexpr DWORD kStateInputControl = 0x10000000;
// Bound that IctCtrlProc tests before it indexes m_funcDisable.
constexpr int kFuncDisableNumbers = CManager::kFuncDisableCount;  // numbers 0 to 239

using Request = CManager::Request;
using RequestKind = CManager::RequestKind;

// Named values in place of a bare true or false in the table rows; they convert to the bool field
// of Request.
enum DisplayFill : bool { kNoDisplay = false, kFillsDisplay = true };

using Form = Request::Form;

// Starts a row with no handler. Option and reserved rows stay like this, while frame and handler
// rows pass through Bind, which copies the first three fields and adds form and pointer.
constexpr Request Row(unsigned short code, RequestKind kind, DisplayFill display) {
  return Request{code, kind, display, Form::kNone, Request::Handler()};
}
// The overloads of Bind choose the form from the type of the member pointer, so a table row never
// names its form and the tag cannot disagree with the pointer. A handler with a new signature
// needs a Form value, a union member with its constructor, a Bind overload and a case in
// RunHandler.
constexpr Request Bind(Request r, void (CManager::*f)(QUIBCEPACKET*, unsigned short)) {
  return Request{r.code, r.kind, r.fillsDisplay, Form::kWithArgument, f};
}
constexpr Request Bind(Request r, void (CManager::*f)(QUIBCEPACKET*)) {
  return Request{r.code, r.kind, r.fillsDisplay, Form::kPacketOnly, f};
}
constexpr Request Bind(Request r, void (CManager::*f)(QUIBCEPACKET*, short)) {
  return Request{r.code, r.kind, r.fillsDisplay, Form::kSignedArgument, f};
}
constexpr Request Bind(Request r, void (CManager::*f)()) {
  return Request{r.code, r.kind, r.fillsDisplay, Form::kNoArgument, f};
}
// The one form whose return value RunHandler passes on. InputInt returns it to its caller for a
// frame request; InputInt2 drops it.
constexpr Request Bind(Request r, short (CManager::*f)(QUIBCEPACKET*)) {
  return Request{r.code, r.kind, r.fillsDisplay, Form::kAnswering, f};
}
// F is deduced from the handler, so any signature that has a Bind overload is accepted. An
// overloaded handler name gives nothing to deduce from and does not compile here.
template <typename F>
constexpr Request Frame(unsigned short code, F handler, DisplayFill display = kNoDisplay) {
  return Bind(Row(code, RequestKind::kFrame, display), handler);
}
// Takes the handlers whose signature differs from the usual packet and argument pair. For the
// usual pair the plain function below is the better match and is chosen instead.
template <typename F>
constexpr Request Handler(unsigned short code, F handler, DisplayFill display = kNoDisplay) {
  return Bind(Row(code, RequestKind::kHandler, display), handler);
}
// The usual form, spelled out so that an overloaded handler name picks its
// request form.
constexpr Request Handler(unsigned short code,
                          void (CManager::*handler)(QUIBCEPACKET*, unsigned short),
                          DisplayFill display = kNoDisplay) {
  return Bind(Row(code, RequestKind::kHandler, display), handler);
}
// Carries no handler, because InputInt2 passes the code to OptionRequest, which looks it up in its
// own tables.
constexpr Request Option(unsigned short code, DisplayFill display = kNoDisplay) {
  return Row(code, RequestKind::kOption, display);
}
constexpr Request Reserved(unsigned short code) {
  return Row(code, RequestKind::kReserved, kNoDisplay);
}

// Compares each row with the one before and fails on equal codes too: for codes 5, 7, 7 the third
// row gives 7 >= 7 and the result is false. It is constexpr so that the check can run in a
// static_assert.
template <size_t N>
constexpr bool SortedByCode(const Request (&rows)[N]) {
  for (size_t i = 1; i < N; ++i) {
    if (rows[i - 1].code >= rows[i].code) return false;
  }
  return true;
}

// Function numbers whose key does not clear the commit-key byte.
bool KeepsCommitKey(short n) {
  // 87 to 90 are also input-control functions that IctCtrlProc runs. The values -1 and -2, which
  // stand for no function number, are not in the list, so a caller has to treat character keys
  // apart, as SetHankakuKakuteiCode does.
  return n == 34 || n == 44 || n == 45 || n == 87 || n == 88 || n == 89 || n == 90;
}

}  // namespace

// Finds the row of a code by binary search, or returns nullptr when the code has none. The table
// is static, so the pointer stays valid for the whole run and callers do not free it.
const CManager::Request* CManager::FindRequest(unsigned short code) {
  // The request index.
  static constexpr Request kRequests[] = {
      Frame(QUIBCE_REQ_KANJI_ON, &CManager::KanjiOn, kFillsDisplay),
      Frame(QUIBCE_REQ_KANJI_OFF, &CManager::KanjiOff, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_HEN_MODE, &CManager::sethenMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_CODE_MODE, &CManager::setcodeMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_GAKU_MODE, &CManager::setgakuMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_KUTO_DATA, &CManager::setkutoData, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_KOTE_MODE, &CManager::setkoteMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_OKURI_MODE, &CManager::setOkuriMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_SPCS, &CManager::setSPCS),
      Handler(QUIBCE_REQ_SET_KUTO_MODE, &CManager::setkutoMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_SKEY_CODE, &CManager::setSkeycode),
      Handler(QUIBCE_REQ_SET_TKEY_CODE, &CManager::setTkeycode),
      Handler(QUIBCE_REQ_IM_VALID, &CManager::imValid, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_HAN_MODE_F, &CManager::setHanModeF, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_HAN_MODE, &CManager::setHanMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_KAN_MODE, &CManager::setKanMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_KAN_DSP, &CManager::setKanDsp, kFillsDisplay),
      Handler(QUIBCE_REQ_FKEY_VALID, &CManager::fkeyValid),
      Handler(QUIBCE_REQ_DIC_OPEN, &CManager::DICopen),
      Handler(QUIBCE_REQ_DIC_CLOSE, &CManager::DICclose),
      Handler(QUIBCE_REQ_DIC_MAKE, &CManager::DICmake),
      Handler(QUIBCE_REQ_SET_DIC_SHARED_MODE, &CManager::setDICSharedMode),
      Frame(QUIBCE_REQ_SET_ROT_MODE_F, &CManager::setRotModeF, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_ROT_MODE, &CManager::setRotMode, kFillsDisplay),
      Frame(QUIBCE_REQ_GET_ROT_MODE_EX, &CManager::getRotModeEX),
      Handler(QUIBCE_REQ_SET_ON_MEMORY_DIC, &CManager::SetOnMemoryDic),
      Handler(QUIBCE_REQ_SET_DIC_TAKE_IN_MODE, &CManager::SetDicTakeInMode),
      Handler(QUIBCE_REQ_CHECK_DIC_SHARED, &CManager::CheckDicShared),
      Handler(QUIBCE_REQ_SET_FILENAME, &CManager::setFilename),
      Handler(QUIBCE_REQ_SET_SYS_DFILE_NO, &CManager::setSysDFileNo),
      Handler(QUIBCE_REQ_SET_JAPP_MODE, &CManager::setJappMode),
      Option(QUIBCE_REQ_SET_SPACE_FNC),
      Handler(QUIBCE_REQ_SET_GRPH_MODE, &CManager::setGrphMode, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, &CManager::setCharAttribute, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_RM_RCV_MODE, &CManager::setRmRcvMode),
      Reserved(QUIBCE_REQ_RESERVED_52),
      Reserved(QUIBCE_REQ_RESERVED_53),
      Reserved(QUIBCE_REQ_RESERVED_54),
      Handler(QUIBCE_REQ_SET_ZNHN_HYK_EXTRAFLG_OLD, &CManager::setZnhnHykExtraflg),
      Handler(QUIBCE_REQ_SET_EIJI_REG_TYPE, &CManager::setEijiRegType),
      Handler(QUIBCE_REQ_GET_FILE_TO_TITLE, &CManager::getFileToTitle),
      Handler(QUIBCE_REQ_GET_FILE_TITLE, &CManager::getFileTitle),
      Handler(QUIBCE_REQ_SET_LINK_DIC_FILE, &CManager::setLinkDicFile),
      Handler(QUIBCE_REQ_SET_GAKU_FILE, &CManager::setGakuFile, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_DIC_FOLDER, &CManager::setDicFolder),
      Handler(QUIBCE_REQ_SET_FILE_USER_TITLE, &CManager::setFileUserTitle),
      Handler(QUIBCE_REQ_CHECK_DIC_FILE_NAME, &CManager::CheckDicFileName),
      Option(QUIBCE_REQ_SET_PRE_READ_SW),
      Option(QUIBCE_REQ_SET_KAUTO_SW),
      Option(QUIBCE_REQ_SET_KOHO_SW1),
      Option(QUIBCE_REQ_SET_KOHO_SW2),
      Option(QUIBCE_REQ_SET_ERR_MES_SW),
      Option(QUIBCE_REQ_SET_ERR_BEEP_SW),
      Handler(QUIBCE_REQ_SET_CAT_LEARN_SW, &CManager::setCatLearnSw),
      Option(QUIBCE_REQ_SET_AUTO_REC_MODE),
      Option(QUIBCE_REQ_SET_AUTO_REC_TYPE1),
      Option(QUIBCE_REQ_SET_AUTO_REC_TYPE2),
      Handler(QUIBCE_REQ_GET_ACT_DFILE_NO, &CManager::getActDFileNo),
      Option(QUIBCE_REQ_SET_AUTO_REC_TYPE3),
      Handler(QUIBCE_REQ_CHECK_DIC_SET_VALID, &CManager::CheckDicSetValid),
      Handler(QUIBCE_REQ_CLEAR_LEARN_DATA, &CManager::clearLearnData),
      Option(QUIBCE_REQ_SET_PROOF_KOUSEI_YOUREI_KIND),
      Option(QUIBCE_REQ_SET_PROOF_MODE, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, &CManager::setProofCommentMarkStr),
      Option(QUIBCE_REQ_SET_PROOF_JOSHI_KIND),
      Option(QUIBCE_REQ_SET_PROOF_RANUKI_KIND),
      Option(QUIBCE_REQ_SET_PROOF_BUNTAI_KIND),
      Option(QUIBCE_REQ_SET_PROOF_SYUUSYOKU_KIND),
      Option(QUIBCE_REQ_SET_PROOF_UKEMI_KIND),
      Option(QUIBCE_REQ_SET_PROOF_COMMENT_POS_MODE),
      Option(QUIBCE_REQ_SET_PROOF_HITEI_KIND),
      Handler(QUIBCE_REQ_SET_PROOF_COMMENT_INDX_MARK_STR, &CManager::setProofCommentIndxMarkStr),
      Option(QUIBCE_REQ_SET_PROOF_GOYOU_KIND),
      Option(QUIBCE_REQ_SET_PROOF_SYOUHYOU_KIND),
      Option(QUIBCE_REQ_SET_PROOF_KOUSEI_KANA_KIND),
      Option(QUIBCE_REQ_SET_PROOF_KOUSEI_CHAR_CODE_KIND),
      Option(QUIBCE_REQ_SET_KUTOUTEN_TRANS_MODE),
      Option(QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND),
      Option(QUIBCE_REQ_SET_WIDE_SCOPE_TRANS_MODE),
      Handler(QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE, &CManager::setKougotaiTransMode, kFillsDisplay),
      Option(QUIBCE_REQ_SET_FUKUGOUGO_TRANS_KIND, kFillsDisplay),
      Option(QUIBCE_REQ_SET_TEN_KEY_INPUT_MODE),
      Option(QUIBCE_REQ_SET_AUTO_KANA_LOCK),
      Option(QUIBCE_REQ_SET_BUNMYAKU_TRANS_MODE),
      Option(QUIBCE_REQ_SET_KOMAGIRE_TRANS_MODE),
      Option(QUIBCE_REQ_SET_KAKKO_TRANS_MODE),
      Option(QUIBCE_REQ_SET_SIJI_SYOUOU_MODE),
      Option(QUIBCE_REQ_SET_AUTO_ABBREV_MODE),
      Option(QUIBCE_REQ_SET_AUTO_ABBREV_FREQUENCY),
      Option(QUIBCE_REQ_SET_TEN_KEY_RESULT_MODE),
      Handler(QUIBCE_REQ_SET_CONVERSION_TYPE, &CManager::setConversionType, kFillsDisplay),
      Option(QUIBCE_REQ_SET_DIC_ABBREV_MODE),
      Option(QUIBCE_REQ_SET_SPACE_RESULT_MODE),
      Option(QUIBCE_REQ_SET_KOTEI_RESULT_MODE),
      Reserved(QUIBCE_REQ_RESERVED_115),
      Reserved(QUIBCE_REQ_RESERVED_116),
      Reserved(QUIBCE_REQ_RESERVED_117),
      Handler(QUIBCE_REQ_SET_ZENKAKU_CODE_RULE, &CManager::setZenkakuCodeRule),
      Option(QUIBCE_REQ_SET_AUTO_KANA_LOCK_SUB),
      Option(QUIBCE_REQ_SET_AUTO_KANA_LOCK_HAN_MODE),
      Option(QUIBCE_REQ_SET_ROMAN_SHIFT_AUTO_EIJI_MODE),
      Option(QUIBCE_REQ_SET_ROMAN_EIJI_READ_MODE),
      Handler(QUIBCE_REQ_SET_ROMA_TYPE_M, &CManager::setRomaTypeM),
      Option(QUIBCE_REQ_SET_SHIFT_SPACE_RESULT_MODE),
      Option(QUIBCE_REQ_SET_EXEC_SUBST_MODE),
      Option(QUIBCE_REQ_SET_USE_THREAD_MODE),
      Option(QUIBCE_REQ_SET_EIJI_SPACE_FNO_MODE),
      Handler(QUIBCE_REQ_SUSI_CONVR, &CManager::SusiConvr),
      Frame(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT_OLD, &CManager::ReadToZenStrConvert),
      Option(QUIBCE_REQ_SET_ADDR_OUTPUT_MODE),
      Option(QUIBCE_REQ_SET_PROOF_KOUSEI_CHAR_RESTRICT_KIND),
      Option(QUIBCE_REQ_SET_PROOF_KOUSEI_NAME_CHANGE_KIND),
      Option(QUIBCE_REQ_SET_PROOF_KOUSEI_HOW_TO_KIND),
      Handler(QUIBCE_REQ_SET_BUNMYAKU_SCORE, &CManager::setBunmyakuScore),
      Option(QUIBCE_REQ_SET_WORD_COMMENT_MODE),
      Option(QUIBCE_REQ_SET_PROOF_SAIRE_KIND),
      Option(QUIBCE_REQ_SET_PROOF_KEIGO_KIND),
      Handler(QUIBCE_REQ_SET_ABBREV_FILENAME, &CManager::setAbbrevFilename),
      Option(QUIBCE_REQ_SET_ASSOCIATE_CONV_MODE),
      Handler(QUIBCE_REQ_SET_ASSOCIATE_DIC_FILENAME, &CManager::setAssociateDicFilename),
      Option(QUIBCE_REQ_SET_PROOF_BROKEN_KIND),
      Option(QUIBCE_REQ_SET_ASSOCIATE_CONV_CHECK_MODE),
      Option(QUIBCE_REQ_SET_USE_EXPLAIN_VIEW_MODE),
      Option(QUIBCE_REQ_SET_USE_CORRECT_HISTORY_MODE),
      Option(QUIBCE_REQ_SET_PROOF_KENJOUGO_KONDOU_MODE),
      Option(QUIBCE_REQ_SET_POSTAL_CODE_PRESENTATION_MODE),
      Handler(QUIBCE_REQ_SET_ABBREV_FILENAME_EX, &CManager::setAbbrevFilenameEx),
      Option(QUIBCE_REQ_SET_PROOF_DOUONGO_SITEKI_MODE),
      Frame(QUIBCE_REQ_FLASH, &CManager::quibFlash, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_UNDO_CLEAR, &CManager::setUndoClear, kFillsDisplay),
      Frame(QUIBCE_REQ_REPORT_ENG_ACTIVE, &CManager::reportEngActive),
      Frame(QUIBCE_REQ_CHANGE_EXTENSION, &CManager::changeExtension),
      Handler(QUIBCE_REQ_SET_QUIB_CSTM_DATA, &CManager::setQUIBCstmdata),
      Handler(QUIBCE_REQ_SET_ZNHN_HYK_MODE, &CManager::setZnhnHykMode),
      Handler(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, &CManager::setZnhnHykType),
      Handler(QUIBCE_REQ_SET_ZNHN_HYK_KGO_STR, &CManager::setZnhnHykKgoStr),
      Handler(QUIBCE_REQ_SET_ZNHN_HYK_EXTRAFLG, &CManager::setZnhnHykExtraflg),
      Option(QUIBCE_REQ_SET_ABBREV_ZNHN_ADD_CONV),
      Option(QUIBCE_REQ_SET_ABBREV_ZNHN_AA_CONV_USER),
      Option(QUIBCE_REQ_SET_AVVREV_ADD_RIREKI),
      Option(QUIBCE_REQ_SET_KOHO_ABBREB_ADD_MODE),
      Option(QUIBCE_REQ_SET_KOHO_ATHEN_ADD_MODE),
      Option(QUIBCE_REQ_SET_KOHO_KEYRVS_ADD_MODE),
      Handler(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_MODE, &CManager::setKohoZnhnAddMode),
      Handler(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_AUTO_MODE, &CManager::setKohoZnhnAddAutoMode),
      Option(QUIBCE_REQ_SET_DEC_CORRECT_MODE),
      Handler(QUIBCE_REQ_SET_DRM_SEARCH_MODE, &CManager::setDrmSearchMode),
      Handler(QUIBCE_REQ_SET_DRM_SEARCH_INFO, &CManager::setDrmSearchInfo),
      Option(QUIBCE_REQ_SET_SPELL_CHECK_MODE),
      Handler(QUIBCE_REQ_SET_SPELL_CHECK_KIND, &CManager::setSpellCheckKind),
      Option(QUIBCE_REQ_SET_FORMER_KANA_MODE),
      Option(QUIBCE_REQ_SET_WRITTEN_KANA_FILTER_MODE),
      Handler(QUIBCE_REQ_SET_DRM_SEARCH_INFO_EX, &CManager::setDrmSearchInfoEx),
      Option(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_USER),
      Option(QUIBCE_REQ_SET_OFF_RESULT_STR_MODE),
      Option(QUIBCE_REQ_SET_TOGGLE_MOVE_CLAUSE_MODE),
      Option(QUIBCE_REQ_SET_REVERT_CUR_POS_SAVE_MODE),
      Option(QUIBCE_REQ_SET_TOGGLE_BREAD_CLAUSE_MODE),
      Option(QUIBCE_REQ_SET_KANA_ATOHEN_MODE),
      Option(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_MODE),
      Handler(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_LIST, &CManager::setAutoAlphaInputList),
      Option(QUIBCE_REQ_SET_KANA_LOCK_FUNC_DISABLE),
      Option(QUIBCE_REQ_SET_DATE_KEYWORD_CONV_MODE),
      Option(QUIBCE_REQ_SET_DATE_FORMAT_CONV_MODE),
      Option(QUIBCE_REQ_SET_ABBREV_CURRECT_DATE_MODE),
      Option(QUIBCE_REQ_SET_ADD_ZENKAKU_DATE_KOHO_MODE),
      Handler(QUIBCE_REQ_SET_DATE_FORMAT_LIST, &CManager::SetDateFormatList),
      Option(QUIBCE_REQ_SET_SUBST_LEARN_MODE),
      Option(QUIBCE_REQ_SET_INCREMENTAL_EX_KEY_MODE),
      Handler(QUIBCE_REQ_SET_INCREMENTAL_MODE, &CManager::SetIncrementalMode, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, &CManager::setProofEnvDepCharMode),
      Option(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_KIND),
      Option(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_USER_MODE),
      Option(QUIBCE_REQ_SET_PROOF_PRINT_STANDARD_MODE),
      Option(QUIBCE_REQ_SET_PROOF_PRINT_STANDARD_USER_MODE),
      Reserved(QUIBCE_REQ_RESERVED_257),
      Reserved(QUIBCE_REQ_RESERVED_258),
      Handler(QUIBCE_REQ_STR_TO_ZEN_STR_CONVERT, &CManager::StrToZenStrConvert),
      Handler(QUIBCE_REQ_STR_TO_HAN_STR_CONVERT, &CManager::StrToHanStrConvert),
      Handler(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT, &CManager::ReadToZenStrConvert),
      Handler(QUIBCE_REQ_READ_TO_HAN_STR_CONVERT, &CManager::ReadToHanStrConvert),
      Handler(QUIBCE_REQ_STR_TO_ZEN_HAN_STR_CONVERT, &CManager::StrToZenHanStrConvert),
      Handler(QUIBCE_REQ_STR_TO_READ_CONVERT, &CManager::StrToReadConvert),
      Reserved(QUIBCE_REQ_RESERVED_272),
      Reserved(QUIBCE_REQ_RESERVED_273),
      Reserved(QUIBCE_REQ_RESERVED_274),
      Handler(QUIBCE_REQ_CHECK_CODE_STR, &CManager::CheckCodeStr),
      Handler(QUIBCE_REQ_STR_TO_CAPS_CONVERT, &CManager::StrToCapsConvert),
      Frame(QUIBCE_REQ_RE_TRANS_COMP_A, &CManager::ReTransCompA, kFillsDisplay),
      Frame(QUIBCE_REQ_RE_TRANS_COMP_W, &CManager::ReTransCompW, kFillsDisplay),
      Frame(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, &CManager::CheckReConvertString, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_RE_CONVERT_STRING, &CManager::SetReConvertString, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_CHANGE_READ, &CManager::SetChangeRead, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_DOCUMENT_FEED_STRING, &CManager::SetDocumentFeedString),
      Frame(QUIBCE_REQ_SET_RESULT_STC_CLASS, &CManager::SetResultStcClass, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_COMPOSITION_SET, &CManager::SetCompositionSet, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_STORED_COMPOSITION, &CManager::SetStoredComposition, kFillsDisplay),
      Frame(QUIBCE_REQ_ASSOCIATE_CONV_CHECK, &CManager::AssociateConvCheckRequest, kFillsDisplay),
      Frame(QUIBCE_REQ_GET_KOHO_SYUUSIKEI_STR, &CManager::GetKohoSyuusikeiStr),
      Handler(QUIBCE_REQ_GET_KANJI_INFO, &CManager::GetKanjiInfo),
      Frame(QUIBCE_REQ_GET_SYUUSIKEI_STR, &CManager::GetSyuusikeiStr),
      Handler(QUIBCE_REQ_SET_VERTICAL_MODE, &CManager::setVerticalMode),
      Handler(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, &CManager::setZORVETExecType),
      Handler(QUIBCE_REQ_GET_AAJ_FROM_FKEY, &CManager::GetAAJFromFkey),
      Handler(QUIBCE_REQ_GET_MAYBE_AAJ_FROM_FKEY, &CManager::GetMaybeAAJFromFkey),
      Handler(QUIBCE_REQ_GET_KANJI_KEY_ALL_TBL, &CManager::GetKanjiKeyAllTbl),
      Handler(QUIBCE_REQ_IS_ENABLE_STATE_FKEY, &CManager::IsEnableStateFkey),
      Frame(QUIBCE_REQ_KEY_TEST, &CManager::TransProcCheck),
      Frame(QUIBCE_REQ_KEY, &CManager::KeyRequest, kFillsDisplay),
      Frame(QUIBCE_REQ_KEY_AUTO_HEN, &CManager::TransProcAutoHen, kFillsDisplay),
      Handler(QUIBCE_REQ_TAN_TOROKU, &CManager::TanToroku),
      Handler(QUIBCE_REQ_TAN_DELETE, &CManager::TanDelete),
      Handler(QUIBCE_REQ_GET_TAN_HIN_NUM, &CManager::getTanHinNum),
      Handler(QUIBCE_REQ_GET_TAN_HIN_SET, &CManager::getTanHinSet),
      Handler(QUIBCE_REQ_TAN_TOROKU_EX, &CManager::TanTorokuEx),
      Handler(QUIBCE_REQ_TAN_DELETE_EX, &CManager::TanDeleteEx),
      Frame(QUIBCE_REQ_STAT_SENCE, &CManager::statSence),
      Frame(QUIBCE_REQ_REDISPLAY, &CManager::reDispProc, kFillsDisplay),
      Frame(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, &CManager::SetErrorMessageString, kFillsDisplay),
      Frame(QUIBCE_REQ_UNDO_CMD_PROC, &CManager::UndoCmdProc, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE1, &CManager::SetApExtMlXchgType1),
      Handler(QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE2, &CManager::SetApExtMlXchgType2),
      Handler(QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE3, &CManager::SetApExtMlXchgType3),
      Handler(QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, &CManager::SetKigoNoExtMlData, kFillsDisplay),
      Handler(QUIBCE_REQ_SET_KIGO_CODE_NO_EXT_ML_DATA, &CManager::SetKigoCodeNoExtMlData),
      Handler(QUIBCE_REQ_SET_FILE_NO_EXT_ML_DATA, &CManager::SetFileNoExtMlData),
      Handler(QUIBCE_REQ_SET_ZORVET_NO_EXT_ML_DATA, &CManager::SetZorvetNoExtMlData),
      Handler(QUIBCE_REQ_GET_WORD_INF_ML_DATA, &CManager::GetWordInfMlData),
      Handler(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, &CManager::SetKohoNoExtMlData, kFillsDisplay),
      Handler(QUIBCE_REQ_GET_SEP_CLAUSE_INFO, &CManager::GetSepClauseInfo),
      Handler(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, &CManager::SetKohoNoExtMlDataEx,
              kFillsDisplay),
      Handler(QUIBCE_REQ_KOHO_BUSYU_SORT, &CManager::KohoBusyuSort, kFillsDisplay),
      Handler(QUIBCE_REQ_UPDATE_NAVI_DATA, &CManager::UpdateNaviData),
      Handler(QUIBCE_REQ_UPDATE_VARAZ_CMN_DATA, &CManager::UpdateVarazCmnData),
      Handler(QUIBCE_REQ_CONSULT_DRM_DIC, &CManager::consultDrmDic),
      Handler(QUIBCE_REQ_SELECT_BYWAY_CANDIDATE, &CManager::selectBywayCandidate),
      Handler(QUIBCE_REQ_UPDATE_CORRECT_HISTORY_DATA, &CManager::UpdateCorrectHistoryData),
      Handler(QUIBCE_REQ_CHECK_DRM_MODE, &CManager::checkDrmMode),
      Handler(QUIBCE_REQ_NARROW_INCREMENTAL_KOHO, &CManager::NarrowIncrementalKoho, kFillsDisplay),
      Option(QUIBCE_REQ_SET_TP_MENU_OFF_MODE),
      Handler(QUIBCE_REQ_SET_EXCEL_FUNC_INPUT_MODE, &CManager::SetExcelFuncInputMode,
              kFillsDisplay),
      Handler(QUIBCE_REQ_SET_CORRECTION_STATUS, &CManager::SetCorrectionStatus),
      Handler(QUIBCE_REQ_DISABLE_SHARED_MEM, &CManager::DisableSharedMem),
      Frame(QUIBCE_REQ_GET_KANALOCK_REQ, &CManager::GetKanalockReq),
      Handler(QUIBCE_REQ_PROCESS16_REPORT, &CManager::Process16Report),
      Handler(QUIBCE_REQ_SET_CSR_DATA, &CManager::SetCsrData),
      Handler(QUIBCE_REQ_FUNCTION_KEY_INFO, &CManager::FunctionKeyInfoRequest),
      Handler(QUIBCE_REQ_MV_APL_ON, &CManager::MVAplOn),
      Handler(QUIBCE_REQ_MV_APL_OFF, &CManager::MVAplOff),
      Handler(QUIBCE_REQ_GET_ATOHENKAN_STRING, &CManager::GetAtohenkanString),
      Frame(QUIBCE_REQ_KAN_ON_KEY, &CManager::KanOnKeyProc),
      Frame(QUIBCE_REQ_KAN_OFF_KEY, &CManager::KanOffKeyProc),
  };
  static_assert(SortedByCode(kRequests), "the index is sorted by code and names each code once");
  // The search keeps a half-open range: rows before low have a smaller code, and rows from high on
  // have a code equal or larger. It ends when both meet at the first row that is not smaller.
  size_t low = 0, high = std::size(kRequests);
  while (low < high) {
    // mid is always below high, so either branch shrinks the range and the loop ends. With codes
    // 10, 20, 30 and a search for 20, mid is 1 and high becomes 1; then mid is 0 and low becomes
    // 1, which is the row wanted.
    const size_t mid = (low + high) / 2;
    if (kRequests[mid].code < code) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // A code larger than the last one leaves low at the table size, so the bound has to be tested
  // before the row is read. A code that falls between two rows stops at the larger one and fails
  // the comparison.
  return low < std::size(kRequests) && kRequests[low].code == code ? &kRequests[low] : nullptr;
}

// Turns a missing row into kNone, so InputInt2 can switch on the kind without a null test of its
// own.
CManager::RequestKind CManager::KindOf(unsigned short code) {
  const Request* r = FindRequest(code);
  return r != nullptr ? r->kind : RequestKind::kNone;
}

// A code without a row counts as one that leaves the display part alone.
bool CManager::FillsDisplay(unsigned short code) {
  const Request* r = FindRequest(code);
  return r != nullptr && r->fillsDisplay;
}

// Calls the handler through the union member that form names and adapts the argument word to its
// signature. A null pointer is skipped. The result is 0 except for an answering handler, so 0 can
// mean either that answer or no answer at all.
short CManager::RunHandler(const Request& r, QUIBCEPACKET* packet, WORD a) {
  const Request::Handler& h = r.handler;
  switch (r.form) {
    case Form::kWithArgument:
      if (h.withArgument != nullptr) (this->*h.withArgument)(packet, a);
      break;
    case Form::kPacketOnly:
      if (h.packetOnly != nullptr) (this->*h.packetOnly)(packet);
      break;
    case Form::kSignedArgument:
      // The same 16 bits read as a signed number: an argument word of 0xFFFF reaches the handler
      // as -1.
      if (h.signedArgument != nullptr) (this->*h.signedArgument)(packet, static_cast<short>(a));
      break;
    case Form::kNoArgument:
      if (h.noArgument != nullptr) (this->*h.noArgument)();
      break;
    case Form::kAnswering:
      if (h.answering != nullptr) return (this->*h.answering)(packet);
      break;
    case Form::kNone:
      break;
  }
  return 0;
}

// Runs one request between IctPreProc and IctAfterProc, then ends the recordings that the new
// input state no longer allows. Frame requests run here; all other codes, unknown ones included,
// go on to InputInt2. The return value is 0 unless the frame handler is of the answering form.
short CManager::InputInt(unsigned short code, QUIBCEPACKET* packet) {
  // Read before anything else runs, because the word is about to be cleared and later carries the
  // answer.
  const WORD a = packet->wArg[0];
  // Keeps the argument within reach of handlers that get only the packet, where they find word 0
  // already cleared.
  m_requestArgument = a;
  IctPreProc();
  // A frame handler that writes no answer thus leaves 0 in the word and not the caller's argument.
  packet->wArg[0] = 0;
  // Taken after IctPreProc, so a state change made by the pre-step does not count as a change made
  // by this request.
  const short before = m_inputState;
  short answer = 0;
  const Request* r = FindRequest(code);
  if (r != nullptr && r->kind == RequestKind::kFrame) {
    answer = RunHandler(*r, packet, a);
  } else {
    // InputInt2 reads the argument from the packet, and a code without a row must hand it back
    // unchanged, so the clearing above is undone first.
    packet->wArg[0] = a;
    InputInt2(code, packet);
  }
  IctAfterProc();
  // Read after IctAfterProc, so the tests below see the state the request finally leaves behind.
  const short now = m_inputState;
  // Only a request that leaves state 1 for something other than state 2 ends both recordings.
  // Going from 1 to 0 stops them; going from 1 to 2 lets them run on.
  if (before == 1 && now != 1 && now != 2) {
    StopRecordBackspace();
    StopRecordCorrection();
  }
  if (now != 1) SubstLearn_Hide();
  // A correction under way survives in states 1 and 2 and is stopped in state 0 or any state above
  // 2. This depends on the new state alone, so it also catches a session that came from state 2.
  if ((now == 0 || now > 2) && SubstLearn_IsCorrecting()) SubstLearn_StopRecordCorrection();
  return answer;
}

// Runs the requests that are not the frame's own. The kind decides what the caller finds in
// argument word 0 afterwards: the refusal value, the handler's answer, or the argument as it came.
void CManager::InputInt2(unsigned short code, QUIBCEPACKET* packet) {
  const WORD a = packet->wArg[0];
  switch (KindOf(code)) {
    case RequestKind::kReserved:
      packet->wArg[0] = QUIBCE_ARG_REFUSED;
      break;
    case RequestKind::kOption:
      // Cleared first so that an accepted option answers 0 unless OptionRequest writes something
      // else. When OptionRequest returns false the argument is put back, and the caller sees the
      // same as for a code without a row.
      packet->wArg[0] = 0;
      if (!OptionRequest(code, packet, a)) packet->wArg[0] = a;
      break;
    case RequestKind::kHandler:
      packet->wArg[0] = 0;
      // The lookup cannot give nullptr here, since KindOf reports kHandler only for a code that
      // has a row. The return value of RunHandler is dropped; the answer travels in the argument
      // word.
      RunHandler(*FindRequest(code), packet, a);
      break;
    case RequestKind::kFrame:  // InputInt's own: no handler here
    case RequestKind::kNone:
      break;  // the argument word stays as it came
  }
}

// Handles a key that may bring its own commit-key code, where 0 means none. The code is stored
// before TransProc runs, so that the byte is already in place while the key is processed.
void CManager::KeyRequest(QUIBCEPACKET* packet) {
  if (packet->nHanCommitKey != 0) SetHankakuKakuteiCodeForcing(packet->nHanCommitKey, packet);
  TransProc(packet);
}

// Supplies the fixed argument 1, which gives the check a signature that the table can hold.
void CManager::AssociateConvCheckRequest() { AssociateConvCheck(1); }

void CManager::FunctionKeyInfoRequest(QUIBCEPACKET* packet) {
  // No handler of its own: the answer is the block's function-key
  // information, and the argument word 0.
  packet->pArg[0] = m_pMapData != nullptr ? m_pMapData->FKeyInfo : nullptr;
}

// Processes a key for real, whereas TransProcCheck only tells whether the key would be used. The
// order matters: the off path comes first, then the input-control keys, and only a key that
// neither of them took reaches the machine named by m_inputMachine.
void CManager::TransProc(QUIBCEPACKET* packet) {
  // Ends a recording that TransProcCheck may have started for a backspace. It runs for every key,
  // also while the input method is off.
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
      // Only a key that arrives in state 2 in thread mode may have to wait, and never in
      // incremental mode. Every other key goes straight to KanmTransProc.
      if (m_useThreadMode && m_inputState == 2 && !m_incrementalMode) {
        // Caps Lock is masked out for these tests only; the packet keeps the full key code for
        // KanmTransProc.
        const WORD k = static_cast<WORD>(packet->wKeyCode & ~QUIBCE_KEY_CAPS_LOCK);
        // Keys that are not characters always wait. A character key waits only if IsHenChar
        // accepts it, so ordinary typing is not held up.
        bool wait = true;
        if (IsMojiKey(k) == 1) {
          // While automatic conversion runs every punctuation kind converts.
          const short kind = m_kutoutenTransKind;
          // The setting is changed for the one IsHenChar call and put back right after it. Nothing
          // may return between the two assignments, or the user's setting would stay at 15.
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
      // The mark is cleared before InputM_Start runs, so one such return from CodmInt starts the
      // machine once and the next key does not start it again.
      if (m_codmReturn == 0x8000) {
        m_codmReturn = 0;
        InputM_Start(1);
      }
      break;
    default:
      break;
  }
}

// Processes a key with HenMode forced to 2. With HenMode 1 in state 1, the 1 is saved and 2 is
// set. If the key leads to state 2, the override stays on; when a later key of this request ends
// in state 1, HenMode becomes 1 again. Without a convert engine this is a plain TransProc.
void CManager::TransProcAutoHen(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  const WORD before = m_henOverride;
  // The test for 2 protects the saved value: while the override is on, HenMode is already 2, and
  // saving it again would lose the mode that has to come back.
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
  // The message goes out only when the override differs from its value at entry. A key that sets
  // and removes it within one call causes none.
  if (m_henOverride != before) modmsg();
}

// Answers in nResultKind whether the input method would use the key, 0 for used and 1 for not
// used, without processing it. The test does have effects: it updates the commit-key byte, may
// start or stop recordings, and for an unused key clears pending state.
void CManager::TransProcCheck(QUIBCEPACKET* packet) {
  packet->nResultKind = 0;
  const WORD key = packet->wKeyCode;
  // While the state is not 0 these two codes are reported as used, since the result was set to 0
  // above, and nothing else is touched. In state 0 they go on and are reported as not used.
  if ((key == QUIBCE_KEY_MOUSE || key == QUIBCE_KEY_DIRECT_CHAR) && m_inputState != 0) return;
  // Key codes are compared as signed 16-bit values from here on, which is why the constants below
  // get the same cast; a code with the top bit set would otherwise not compare equal.
  const short k = static_cast<short>(key & ~QUIBCE_KEY_CAPS_LOCK);
  SetHankakuKakuteiCode(k, packet);
  bool stopCorrection = true;
  SHORT& used = packet->nResultKind;  // 1: the key is not used
  switch (m_inputState) {
    case 1: {
      if (k == static_cast<short>(QUIBCE_KEY_BACKSPACE)) RecordBackspace();
      const short b = IsFncKey(k, packet);
      // A result of -1 means a character key, -2 a key without a function in this state, and 0 or
      // more is the function number.
      if (b == -1) {
        // A character key never stops the correction recording, even when it turns out not to be
        // used.
        used = MojiUnchangeCheck(static_cast<WORD>(k)) ? 1 : 0;
        stopCorrection = false;
      } else if (b == -2) {
        used = 1;
        const short m = GetFkeyNo(static_cast<WORD>(k), 1);
        // Functions 144 to 159 map to bits 0 to 15 of m_zorvetMask, so function 147 needs bit 3,
        // value 8. A key that IsFncKey did not resolve still counts as used if this second lookup
        // finds such a function with both its state bit and its mask bit set.
        if (m >= 144 && m < 160 && m_pMapData != nullptr &&
            (m_pMapData->FKeyState[m] & kStateSibling) && (m_zorvetMask & (1u << (m - 144)))) {
          used = 0;
        }
      } else if (b >= 145 && b <= 154) {
        // The same mapping for numbers found directly: 145 needs bit 1 and 154 needs bit 10. With
        // the bit clear the key is not used.
        used = (m_zorvetMask & (1u << (b - 144))) ? 0 : 1;
      } else if (b == 60) {
        // Function 60 is used only when SubstLearn_IsExistTango finds something; otherwise the key
        // goes back to the application.
        used = SubstLearn_IsExistTango() == 0 ? 1 : 0;
      } else {
        used = 0;
      }
      // Called once the answer is known. Because used refers to the packet's field, the packet
      // passed here already carries it.
      SubstLearn_NotifyKeyEvent(packet, b, k);
      break;
    }
    case 2:
      // In state 2 every key counts as used, so the clean-up at the end does not run and the
      // correction recording goes on.
      SubstLearn_Hide();
      stopCorrection = false;
      used = 0;
      break;
    case 3: {
      const short b = IsFncKey(k, packet);
      // In state 3 character keys and keys without a function are not used, except those that
      // ChkTKOpe accepts while m_hanMode is set. A key with a function number keeps the 0 set at
      // the start.
      if (b == -1 || b == -2) {
        used = 1;
        if (m_hanMode != 0 && ChkTKOpe(static_cast<WORD>(k))) used = 0;
      }
      break;
    }
    case 4:
    case 6:
      // Unlike state 3, character keys (-1) count as used here; only a key without a function is
      // given back.
      used = IsFncKey(k, packet) == -2 ? 1 : 0;
      break;
    case 0:
      used = 1;
      break;
    default:
      used = 0;
      break;
  }
  // An unused key will act in the application, so state that depended on the text staying as it
  // was is dropped. A backspace keeps the recording that state 1 may just have started for it.
  if (used == 1) {
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
    undoclr();
    if (k != static_cast<short>(QUIBCE_KEY_BACKSPACE)) StopRecordBackspace();
    if (stopCorrection) StopRecordCorrection();
  }
}

// Resolves a key to a function number, asking the input-control keys first and then the lookup of
// the current machine. Both negative results of the first step lead on to the second; with any
// other machine that first result is returned, so callers must expect -1 and -2.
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

// Keeps the engine's commit-key byte in step with the key. A function key clears it unless
// KeepsCommitKey lists its number, and -2 clears it as well. A character key stores its low byte
// only in state 3, or in state 1 under the modes tested below. State 2 leaves the byte untouched.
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

// Stores the commit-key byte for a character key whatever the state and modes are, which
// SetHankakuKakuteiCode would not do. The result is the lookup plus one: 0 for a character key, -1
// for a key without a function, 88 for function 87.
short CManager::SetHankakuKakuteiCodeForcing(short key, QUIBCEPACKET* packet) {
  const short b = IsFncKey(key, packet);
  if (b == -1 && m_pConvertEngine != nullptr) {
    m_pConvertEngine->HankakuKakuteiCode = static_cast<unsigned char>(key);
  }
  return static_cast<short>(b + 1);
}

// Gives 0 when an input-control key was handled, which ends TransProc, and -1 when the key should
// go on to the machine. Other values come straight from the key's handler, and TransProc goes on
// for any that is not 0.
short CManager::TransInputCtrl(QUIBCEPACKET* packet) {
  const WORD key = packet->wKeyCode;
  if (key == QUIBCE_KEY_MOUSE || key == QUIBCE_KEY_DIRECT_CHAR) return -1;
  // The key is passed with its Caps Lock bit, which IctCtrlKeyToFno removes itself.
  const short n = IctCtrlKeyToFno(static_cast<short>(key), packet);
  if (n == -1 || n == -2) return -1;
  return IctCtrlProc(n, packet);
}

// Returns the number of an input-control function, -1 for a character key, or -2 when the key is
// none of these in the current state. Character keys are sorted out first, so they can never
// trigger an input-control function.
short CManager::IctCtrlKeyToFno(short key, QUIBCEPACKET* /*packet*/) {
  const WORD k = static_cast<WORD>(key & ~QUIBCE_KEY_CAPS_LOCK);
  if (IsMojiKey(k) == 1) return -1;
  const unsigned long bit = IctCtrlGetState();
  // In a state without a bit, such as 0 or 2, no input-control key exists and the lookup is
  // skipped.
  if (bit == 0) return -2;
  const short n = GetFkeyNo(k, bit);
  // The range test has to come before FKeyState is indexed, as GetFkeyNo can return a negative
  // number. The keys also need m_imValid and the map data; without either the result is -2.
  if (n >= 0 && n < FKEY_FUNC_COUNT && m_imValid && m_pMapData != nullptr &&
      (m_pMapData->FKeyState[n] & kStateInputControl)) {
    return n;
  }
  return -2;
}

// Translates the input state into the bit that GetFkeyNo takes. The bits do not follow the order
// of the states: 4 gives 0x10000 but 6 gives 0x8000. The result must be wider than 16 bits to hold
// the former.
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

// Runs the handler of an input-control function and returns its result, which tells TransInputCtrl
// whether the key is done with. A number without a case gives -1, so the key passes on to the
// machine.
short CManager::IctCtrlProc(short n, QUIBCEPACKET* packet) {
  // A disabled machine key is no error: the key goes on to the machine.
  if (n >= 0 && n < kFuncDisableNumbers && m_funcDisable[n] != 0) return -1;
  // Reached only by enabled functions, but also by numbers that have no case below.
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

// Handles a key while the input method is off. Mouse and direct-character codes are thrown back
// without a lookup, and so is any other key for which IctOffTransMain returns something other than
// 0.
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

// Looks the key up among the functions valid in the off state. It returns 0 after writing the
// result kind to the packet, and -1 for a key the application should get, which includes keys with
// no function at all.
short CManager::IctOffTransMain(short key, QUIBCEPACKET* packet) {
  switch (GetFkeyNo(static_cast<WORD>(key), kBitOff)) {
    case 73:
    case 74:
      // The result is recorded in the session as well as in the packet; the other two cases write
      // it to the packet only.
      m_resultKind = QUIBCE_RES_FORCE_OPEN;
      packet->nResultKind = QUIBCE_RES_FORCE_OPEN;
      return 0;
    case 159:
      ReCnvPreProc();
      packet->nResultKind = QUIBCE_RES_RECONVERT;
      return 0;
    case 190:
      // With the mode off this key is treated like any unknown one and goes back to the
      // application.
      if (!m_tpMenuOffMode) return -1;
      // Both values are reset before DelayRequestforOpenStatus is called, so nothing left from an
      // earlier request is still set when the open status is asked for.
      m_launchFno = 0;
      m_resultOverride = 0;
      packet->nResultKind = static_cast<SHORT>(QUIBCE_RES_TEXT_PALETTE_OPEN);
      DelayRequestforOpenStatus();
      return 0;
    default:
      return -1;
  }
}
