// CManager: option requests.
//
// Every setter follows one contract on the packet's argument word: the
// query 0xFFFF answers the current value and changes nothing, an accepted
// change answers the previous value, and a refusal (a value out of range,
// or a change while converting for the options that forbid it) answers
// 0xFFFF and changes nothing.
//
// The options of dictionary reference reach the session's reference
// interface, which answers neutrally until the reference subsystem lands.
#include <cstring>
#include <new>
#include <type_traits>

#include "ce/convert_engine.h"
#include "ce/roma_kana.h"
#include "ce/soto/cmanager.h"
#include "ce/spell_check_if.h"
#include "reference/drm_if.h"

namespace {

// Setters that know this word test it before any range check, because 0xFFFE lies above every
// limit a limit word can hold and would otherwise be refused. It reads GetCurrentMode, while the
// plain query reads GetOrgMode, so the two can answer differently for one kind.
constexpr unsigned short kQueryInForce = 0xFFFE;  // proof kinds: the mode in force

// A limit word: the largest value and whether changes are refused while
// the session converts.
constexpr unsigned short Limit(unsigned max, bool refuseWhileConverting) {
  // The low byte is the maximum and bit 8 the refusal flag, so Limit(31, kRefuse) is 0x11F and
  // Limit(31, kTaken) is 0x1F. A maximum above 255 would spill into the flag bit, so it must fit
  // in one byte.
  return static_cast<unsigned short>((refuseWhileConverting ? 0x100 : 0) | max);
}
constexpr bool kRefuse = true;
constexpr bool kTaken = false;

// The symbols that width unification knows, in the order of the list of
// unclaimed symbols.
bool IsUnifiableSymbol(unsigned c) {
  // Digits and letters fall in the gaps between the ranges. The five ranges hold 16, 7, 6, 4 and 5
  // codes, 38 in all, which bounds the length of the list of unclaimed symbols built in
  // setZnhnHykKgoStr.
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || (c >= 0xA1 && c <= 0xA5);
}

// Stops at the NUL or after `size` bytes, whichever comes first, so a text that fills its whole
// array is still searched within bounds.
bool HasSymbol(const unsigned char* list, size_t size, unsigned char c) {
  for (size_t i = 0; i < size && list[i] != 0; ++i) {
    if (list[i] == c) return true;
  }
  return false;
}

// Bounded copy of a NUL-terminated symbol text of at most `max` bytes;
// the destination is always terminated.
void CopySymbols(unsigned char* dst, const unsigned char* src, size_t max) {
  // The terminator is written after up to `max` bytes, so the destination needs room for max + 1.
  // With max 3, a source of "ABCD" becomes "ABC" plus the NUL.
  size_t n = 0;
  while (n < max && src[n] != 0) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
}

// The value of a width-type field (1, 2 or 4; anything else counts as 0).
DWORD WidthTypeField(DWORD v) { return v == 1 || v == 2 || v == 4 ? v : 0; }

// The checking routine behind setALchkCX and setAXchkCX; `compared` is the
// part of the value held against the limit.
template <typename Field>
unsigned short CheckedSet(const CManager& manager, unsigned short value, unsigned compared,
                          unsigned short limit, Field* field, QUIBCEPACKET* packet) {
  // The answer word is written on every path, and the field only on the accepted one. Callers may
  // therefore pass a local copy of a setting and write it back afterwards: after a query or a
  // refusal the copy still holds the old value.
  WORD& answer = packet->wArg[0];
  // The query is tested before the limit and before chkstatus, so it works while converting. It
  // returns 0xFFFF, the same number as a refusal, so callers that act only on a change have to
  // compare the argument with the query as well as look at the return value.
  if (value == QUIBCE_ARG_QUERY) {
    answer = static_cast<WORD>(*field);
    return value;
  }
  // Only the low byte of the limit word is the maximum; the flag in the high byte must be masked
  // off or 0x101 would admit values up to 257.
  if (compared <= (limit & 0xFFu)) {
    // The old value has to be read here, before the field is overwritten. If the session turns out
    // to be converting, control falls through and the refusal replaces this answer.
    answer = static_cast<WORD>(*field);
    if ((limit >> 8) == 0 || !manager.chkstatus()) {
      *field = static_cast<Field>(value);
      return value;
    }
  }
  answer = QUIBCE_ARG_REFUSED;
  return QUIBCE_ARG_REFUSED;
}

}  // namespace

// Turns a one-bit mode into its index: 2, 4 and 8 give 1, 2 and 3, and everything else, 1
// included, gives 0. setProofEnvDepCharMode makes the reverse step with 1 << value, so the two
// must change together.
unsigned short CManager::EnvDepCharValue(int mode) {
  switch (mode) {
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

// Holds just the low byte of the value against the limit, and the byte field keeps that same low
// byte. With a maximum of 1, the value 0x0101 passes and stores 1, whereas setAXchkCX refuses it.
unsigned short CManager::setALchkCX(unsigned short value, unsigned short limit,
                                    unsigned char* field, QUIBCEPACKET* packet) {
  return CheckedSet(*this, value, value & 0xFFu, limit, field, packet);
}

// Holds the whole 16-bit value against the limit, so a value with bits in its high byte is always
// above the maximum and is refused unless it is the query.
unsigned short CManager::setAXchkCX(unsigned short value, unsigned short limit, short* field,
                                    QUIBCEPACKET* packet) {
  return CheckedSet(*this, value, value, limit, field, packet);
}

namespace {

// Options that run one checking routine on their field and do nothing
// else, by where the field is kept and its width. A 32-bit or unsigned
// field goes through the 16-bit routine and keeps its high half 0.
template <typename Owner, typename Field>
struct SimpleOption {
  unsigned short code;
  // A pointer to member, so the table can be constant and shared by all sessions; OptionRequest
  // joins it to the session's settings or to its engine at the time of the request.
  Field Owner::*field;
  unsigned short limit;
};

// These fields are bytes and go through setALchkCX. To add an option, choose the table by the
// field's owner and exact type, since the member pointer will not convert to another width.
const SimpleOption<cmanager::Settings, BYTE> kSessionBytes[] = {
    {QUIBCE_REQ_SET_SPACE_FNC, &cmanager::Settings::m_spaceFnc, Limit(31, kTaken)},
    {QUIBCE_REQ_SET_PRE_READ_SW, &cmanager::Settings::m_preReadSw, Limit(1, kTaken)},
    {QUIBCE_REQ_SET_KAUTO_SW, &cmanager::Settings::m_kAutoSw, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KOHO_SW2, &cmanager::Settings::m_kohoSw2, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_ERR_MES_SW, &cmanager::Settings::m_errMesSw, Limit(1, kTaken)},
    {QUIBCE_REQ_SET_ERR_BEEP_SW, &cmanager::Settings::m_errBeepSw, Limit(1, kTaken)},
    {QUIBCE_REQ_SET_AUTO_KANA_LOCK, &cmanager::Settings::m_autoKanaLock, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_SPACE_RESULT_MODE, &cmanager::Settings::m_spaceResultMode, Limit(31, kRefuse)},
    {QUIBCE_REQ_SET_KOTEI_RESULT_MODE, &cmanager::Settings::m_koteiResultMode, Limit(31, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_KANA_LOCK_SUB, &cmanager::Settings::m_autoKanaLockSub, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_KANA_LOCK_HAN_MODE, &cmanager::Settings::m_autoKanaLockHanMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_SHIFT_SPACE_RESULT_MODE, &cmanager::Settings::m_shiftSpaceResultMode,
     Limit(31, kRefuse)},
};
// Handed to setAXchkCX in place, without a copy. The limit of 255 on the first row is the largest
// maximum a limit word can express.
const SimpleOption<cmanager::Settings, short> kSessionWords[] = {
    {QUIBCE_REQ_SET_KOHO_SW1, &cmanager::Settings::m_kohoSw1, Limit(255, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_REC_TYPE3, &cmanager::Settings::m_autoRecType3, Limit(15, kRefuse)},
    {QUIBCE_REQ_SET_PROOF_COMMENT_POS_MODE, &cmanager::Settings::m_proofCmntPos, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KUTOUTEN_TRANS_MODE, &cmanager::Settings::m_kutoutenTransMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND, &cmanager::Settings::m_kutoutenTransKind,
     Limit(15, kRefuse)},
    {QUIBCE_REQ_SET_TEN_KEY_INPUT_MODE, &cmanager::Settings::m_tenKeyInputMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_TEN_KEY_RESULT_MODE, &cmanager::Settings::m_tenKeyResultMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_ROMAN_SHIFT_AUTO_EIJI_MODE, &cmanager::Settings::m_romanShiftAutoEijiMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_ROMAN_EIJI_READ_MODE, &cmanager::Settings::m_romanEijiReadMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_EIJI_SPACE_FNO_MODE, &cmanager::Settings::m_eijiSpaceFnoMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_OFF_RESULT_STR_MODE, &cmanager::Settings::m_offResultStrMode, Limit(1, kTaken)},
    {QUIBCE_REQ_SET_TOGGLE_MOVE_CLAUSE_MODE, &cmanager::Settings::m_toggleMoveClauseMode,
     Limit(1, kTaken)},
    {QUIBCE_REQ_SET_REVERT_CUR_POS_SAVE_MODE, &cmanager::Settings::m_revertCurPosSaveMode,
     Limit(1, kTaken)},
    {QUIBCE_REQ_SET_TOGGLE_BREAD_CLAUSE_MODE, &cmanager::Settings::m_toggleBreadClauseMode,
     Limit(1, kTaken)},
    {QUIBCE_REQ_SET_KANA_ATOHEN_MODE, &cmanager::Settings::m_kanaAtohenMode, Limit(1, kTaken)},
    {QUIBCE_REQ_SET_INCREMENTAL_EX_KEY_MODE, &cmanager::Settings::m_incrementalExKeyMode,
     Limit(1, kTaken)},
};
// Unsigned fields cannot be passed as a short pointer, so this table and the DWORD tables go
// through the copy made by check16 in OptionRequest.
const SimpleOption<cmanager::Settings, unsigned short> kSessionUnsignedWords[] = {
    {QUIBCE_REQ_SET_EXEC_SUBST_MODE, &cmanager::Settings::m_execSubstMode, Limit(3, kRefuse)},
};
const SimpleOption<cmanager::Settings, DWORD> kSessionDwords[] = {
    {QUIBCE_REQ_SET_USE_THREAD_MODE, &cmanager::Settings::m_useThreadMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_USE_EXPLAIN_VIEW_MODE, &cmanager::Settings::m_useExplainView, Limit(1, kTaken)},
    {QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_MODE, &cmanager::Settings::m_autoAlphaInputMode,
     Limit(1, kTaken)},
    {QUIBCE_REQ_SET_KANA_LOCK_FUNC_DISABLE, &cmanager::Settings::m_kanaLockFuncDisable,
     Limit(1, kTaken)},
    {QUIBCE_REQ_SET_TP_MENU_OFF_MODE, &cmanager::Settings::m_tpMenuOffMode, Limit(1, kRefuse)},
};
// The engine tables mirror the session tables by field width, but their rows apply only while the
// session has an engine; OptionRequest makes that test before it joins the member pointer.
const SimpleOption<CConvertEngine, BYTE> kEngineBytes[] = {
    {QUIBCE_REQ_SET_AUTO_REC_MODE, &CConvertEngine::InputSupportMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_REC_TYPE1, &CConvertEngine::AutoRecTypeRoma, Limit(7, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_REC_TYPE2, &CConvertEngine::AutoRecTypeKana, Limit(15, kRefuse)},
    {QUIBCE_REQ_SET_WIDE_SCOPE_TRANS_MODE, &CConvertEngine::WideScopeTransMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_USE_CORRECT_HISTORY_MODE, &CConvertEngine::UseCorrectHistory, Limit(1, kTaken)},
};
const SimpleOption<CConvertEngine, short> kEngineWords[] = {
    {QUIBCE_REQ_SET_FUKUGOUGO_TRANS_KIND, &CConvertEngine::FukugougoTransKind, Limit(2, kRefuse)},
    {QUIBCE_REQ_SET_BUNMYAKU_TRANS_MODE, &CConvertEngine::BunmyakuTransMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_SIJI_SYOUOU_MODE, &CConvertEngine::SijiSyououMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_ABBREV_MODE, &CConvertEngine::AutoAbbrevMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_AUTO_ABBREV_FREQUENCY, &CConvertEngine::AutoAbbrevFrequency, Limit(2, kRefuse)},
    {QUIBCE_REQ_SET_DIC_ABBREV_MODE, &CConvertEngine::DicAbbrevMode, Limit(7, kRefuse)},
    {QUIBCE_REQ_SET_ADDR_OUTPUT_MODE, &CConvertEngine::AddrOutputMode, Limit(2, kRefuse)},
    {QUIBCE_REQ_SET_ASSOCIATE_CONV_MODE, &CConvertEngine::AssociateConvMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_ASSOCIATE_CONV_CHECK_MODE, &CConvertEngine::AssociateConvCheckMode,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KOHO_ABBREB_ADD_MODE, &CConvertEngine::KohoAbbrevAddMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KOHO_ATHEN_ADD_MODE, &CConvertEngine::KohoAthenAddMode, Limit(31, kRefuse)},
    {QUIBCE_REQ_SET_KOHO_KEYRVS_ADD_MODE, &CConvertEngine::KohoKeyrvsAddMode, Limit(3, kRefuse)},
    {QUIBCE_REQ_SET_SPELL_CHECK_MODE, &CConvertEngine::SpellCheckMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_FORMER_KANA_MODE, &CConvertEngine::FormerKanaMode, Limit(1, kRefuse)},
};
const SimpleOption<CConvertEngine, WORD> kEngineUnsignedWords[] = {
    // The postal-code presentation switch is the one the correction tips
    // (the dictionary's kind-12 comments) read.
    {QUIBCE_REQ_SET_POSTAL_CODE_PRESENTATION_MODE, &CConvertEngine::CorrectTipMode,
     Limit(1, kTaken)},
    {QUIBCE_REQ_SET_WRITTEN_KANA_FILTER_MODE, &CConvertEngine::WrittenKanaFilterMode,
     Limit(7, kRefuse)},
};
const SimpleOption<CConvertEngine, DWORD> kEngineDwords[] = {
    {QUIBCE_REQ_SET_KOMAGIRE_TRANS_MODE, &CConvertEngine::KomagireTransMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KAKKO_TRANS_MODE, &CConvertEngine::KakkoTransMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_WORD_COMMENT_MODE, &CConvertEngine::WordCommentMode, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_ABBREV_ZNHN_ADD_CONV, &CConvertEngine::AbbrevZnhnAddConv, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_ABBREV_ZNHN_AA_CONV_USER, &CConvertEngine::AbbrevZnhnAaConvUser,
     Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_AVVREV_ADD_RIREKI, &CConvertEngine::AbbrevAddRireki, Limit(1, kRefuse)},
    {QUIBCE_REQ_SET_KOHO_ZNHN_ADD_USER, &CConvertEngine::KohoZnhnAddUser, Limit(1, kRefuse)},
};
// The date and substitution switches of the engine: checked through an
// 8-bit copy, changes taken while converting.
const SimpleOption<CConvertEngine, short> kEngineSwitches[] = {
    {QUIBCE_REQ_SET_DATE_KEYWORD_CONV_MODE, &CConvertEngine::DateKeywordConv, 0},
    {QUIBCE_REQ_SET_DATE_FORMAT_CONV_MODE, &CConvertEngine::DateFormatConv, 0},
    {QUIBCE_REQ_SET_ABBREV_CURRECT_DATE_MODE, &CConvertEngine::NowDateGuess, 0},
    {QUIBCE_REQ_SET_ADD_ZENKAKU_DATE_KOHO_MODE, &CConvertEngine::ZenDateKoho, 0},
    {QUIBCE_REQ_SET_SUBST_LEARN_MODE, &CConvertEngine::RetypeLearn, 0},
};

// The proof-reading kind of each request; only correction of confirmed
// text may change while converting.
struct ProofOption {
  // There is no limit column here: setProofKind asks the mode object for the number of modes of
  // the kind, so the maximum follows that object and not this table.
  unsigned short code;
  CKouseiMode::kousei_kind kind;
};
const ProofOption kProofOptions[] = {
    {QUIBCE_REQ_SET_PROOF_KOUSEI_YOUREI_KIND, CKouseiMode::KOUSEI_YOUREI},
    {QUIBCE_REQ_SET_PROOF_MODE, CKouseiMode::KOUSEI_MODE},
    {QUIBCE_REQ_SET_PROOF_JOSHI_KIND, CKouseiMode::KOUSEI_JOSI},
    {QUIBCE_REQ_SET_PROOF_RANUKI_KIND, CKouseiMode::KOUSEI_RANUKI},
    {QUIBCE_REQ_SET_PROOF_BUNTAI_KIND, CKouseiMode::KOUSEI_BUNTAI},
    {QUIBCE_REQ_SET_PROOF_SYUUSYOKU_KIND, CKouseiMode::KOUSEI_SYUSYOKU},
    {QUIBCE_REQ_SET_PROOF_UKEMI_KIND, CKouseiMode::KOUSEI_UKEMI},
    {QUIBCE_REQ_SET_PROOF_HITEI_KIND, CKouseiMode::KOUSEI_HITEI},
    {QUIBCE_REQ_SET_PROOF_GOYOU_KIND, CKouseiMode::KOUSEI_GOYOU},
    {QUIBCE_REQ_SET_PROOF_SYOUHYOU_KIND, CKouseiMode::KOUSEI_SYOUHYOU},
    {QUIBCE_REQ_SET_PROOF_KOUSEI_KANA_KIND, CKouseiMode::KOUSEI_KANA},
    {QUIBCE_REQ_SET_PROOF_KOUSEI_CHAR_CODE_KIND, CKouseiMode::KOUSEI_CHARCODE},
    {QUIBCE_REQ_SET_PROOF_KOUSEI_CHAR_RESTRICT_KIND, CKouseiMode::KOUSEI_CHARRESTRICT},
    {QUIBCE_REQ_SET_PROOF_KOUSEI_NAME_CHANGE_KIND, CKouseiMode::KOUSEI_NAMECHANGE},
    {QUIBCE_REQ_SET_PROOF_KOUSEI_HOW_TO_KIND, CKouseiMode::KOUSEI_HOWTO},
    {QUIBCE_REQ_SET_PROOF_SAIRE_KIND, CKouseiMode::KOUSEI_SAIRE},
    {QUIBCE_REQ_SET_PROOF_KEIGO_KIND, CKouseiMode::KOUSEI_KEIGO},
    {QUIBCE_REQ_SET_PROOF_BROKEN_KIND, CKouseiMode::KOUSEI_BROKEN},
    {QUIBCE_REQ_SET_PROOF_KENJOUGO_KONDOU_MODE, CKouseiMode::KOUSEI_KENJOUGO_KONDOU},
    {QUIBCE_REQ_SET_PROOF_DOUONGO_SITEKI_MODE, CKouseiMode::KOUSEI_DOUONGO_SITEKI},
    {QUIBCE_REQ_SET_DEC_CORRECT_MODE, CKouseiMode::KOUSEI_DEC_CORRECT},
    {QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_KIND, CKouseiMode::KOUSEI_ENVDEPCHAR_KIND},
    {QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_USER_MODE, CKouseiMode::KOUSEI_ENVDEPCHAR_USER},
    {QUIBCE_REQ_SET_PROOF_PRINT_STANDARD_MODE, CKouseiMode::KOUSEI_PRINTSTANDARD},
    {QUIBCE_REQ_SET_PROOF_PRINT_STANDARD_USER_MODE, CKouseiMode::KOUSEI_PRINTSTANDARD_USER},
};

// Linear search that returns the first row with the code, or null. OptionRequest tries the tables
// one after another, so a code entered twice, in one table or in two, would reach only its first
// row.
template <typename Table>
auto Find(const Table& table, unsigned short code) -> decltype(&table[0]) {
  for (const auto& row : table) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

// Looks the code up table by table and runs the checking routine that fits the field's width. It
// returns 1 when a table knows the code, whether the change was accepted, refused or skipped for
// want of an engine, and 0 when none does. The outcome itself is in the packet's argument word.
int CManager::OptionRequest(unsigned short code, QUIBCEPACKET* packet, unsigned short a) {
  // Runs a field of another type through the 16-bit check by way of a short copy. The field is
  // written back after a query or refusal too, which leaves its low 16 bits as they were.
  auto check16 = [&](auto& field, unsigned short limit) {
    short t = static_cast<short>(field);
    setAXchkCX(a, limit, &t, packet);
    // The detour through WORD stops sign extension: a copy holding -1 goes back into a DWORD as
    // 0x0000FFFF and not as 0xFFFFFFFF.
    field = static_cast<std::remove_reference_t<decltype(field)>>(static_cast<WORD>(t));
  };
  cmanager::Settings& settings = *this;
  if (auto* o = Find(kSessionBytes, code)) {
    setALchkCX(a, o->limit, &(settings.*o->field), packet);
    return 1;
  }
  if (auto* o = Find(kSessionWords, code)) {
    setAXchkCX(a, o->limit, &(settings.*o->field), packet);
    return 1;
  }
  if (auto* o = Find(kSessionUnsignedWords, code)) {
    check16(settings.*o->field, o->limit);
    return 1;
  }
  if (auto* o = Find(kSessionDwords, code)) {
    check16(settings.*o->field, o->limit);
    return 1;
  }
  if (auto* o = Find(kProofOptions, code)) {
    // The last argument is true for one kind, so every other proof option is refused while the
    // session converts.
    setProofKind(o->kind, packet, a, o->kind == CKouseiMode::KOUSEI_DEC_CORRECT);
    return 1;
  }
  // Settings kept in the engine state: without one they answer 0.
  CConvertEngine* ce = m_pConvertEngine;
  if (auto* o = Find(kEngineBytes, code)) {
    // Without an engine the packet is left as it came and the code still counts as known, so the
    // function returns 1 and the search ends here.
    if (ce != nullptr) setALchkCX(a, o->limit, &(ce->*o->field), packet);
    return 1;
  }
  if (auto* o = Find(kEngineWords, code)) {
    if (ce != nullptr) setAXchkCX(a, o->limit, &(ce->*o->field), packet);
    return 1;
  }
  if (auto* o = Find(kEngineUnsignedWords, code)) {
    if (ce != nullptr) check16(ce->*o->field, o->limit);
    return 1;
  }
  if (auto* o = Find(kEngineDwords, code)) {
    if (ce != nullptr) check16(ce->*o->field, o->limit);
    return 1;
  }
  if (auto* o = Find(kEngineSwitches, code)) {
    if (ce == nullptr) return 1;
    // setEngineSwitch brings its own maximum of 1 and takes changes while converting, so the row's
    // limit is not passed on.
    setEngineSwitch(&(ce->*o->field), packet, a, false);
    // The test looks at the field after the request and not at the argument, so recording is also
    // stopped by a request that merely finds the switch at 0, such as a query.
    if (code == QUIBCE_REQ_SET_SUBST_LEARN_MODE && ce->RetypeLearn == 0)
      SubstLearn_StopRecordCorrection();
    return 1;
  }
  return 0;
}

// Lets a short field go through the 8-bit check. The copy is written back in every case, so a
// query or refusal keeps the field's low byte. With `exact`, any result other than 1 is stored as
// 0, so a field that held 2 becomes 0 even on a query.
void CManager::setEngineSwitch(short* field, QUIBCEPACKET* packet, unsigned short a, bool exact) {
  unsigned char copy = static_cast<unsigned char>(*field);
  setALchkCX(a, Limit(1, kTaken), &copy, packet);
  *field = exact ? (copy == 1 ? 1 : 0) : copy;
}

// Handles one proof-reading kind: the mode is copied out of the mode object, checked as a short
// and put back. With no engine or no mode object the packet stays untouched. SetOrgMode also runs
// after a query or refusal, then with the value just read.
void CManager::setProofKind(int kind, QUIBCEPACKET* packet, unsigned short a,
                            bool whileConverting) {
  CKouseiMode* modes = m_pConvertEngine != nullptr ? m_pConvertEngine->KouseiMode : nullptr;
  if (modes == nullptr) return;
  const auto k = static_cast<CKouseiMode::kousei_kind>(kind);
  // This must come before setAXchkCX, which would take 0xFFFE for a new value and refuse it.
  if (a == kQueryInForce) {
    packet->wArg[0] = static_cast<WORD>(modes->GetCurrentMode(k));
    return;
  }
  short t = static_cast<short>(modes->GetOrgMode(k));
  // GetModeMax is used as a count of modes numbered from 0, so a count of 3 allows the values 0 to
  // 2.
  const unsigned max = static_cast<unsigned>(modes->GetModeMax(k) - 1);
  // The flag is inverted here: `whileConverting` says that changes are allowed during conversion,
  // while the limit word's flag says that they are refused.
  setAXchkCX(a, Limit(max, !whileConverting), &t, packet);
  modes->SetOrgMode(k, t);
}

void CManager::setkutoData(QUIBCEPACKET* packet, unsigned short a) {
  if (m_pMapData == nullptr) return;
  BYTE& stored = m_pMapData->byKutoKind;
  // With the switch at 1 the stored kind is in force; otherwise its four bits are inverted. A
  // stored 3 then answers 12, since ~3 & 0x0F is 12.
  const WORD inForce = m_kutoMode == 1 ? stored : static_cast<WORD>(~stored & 0x0F);
  WORD& answer = packet->wArg[0];
  if (a == QUIBCE_ARG_QUERY) {
    answer = inForce;
    return;
  }
  if (a > 15) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  answer = inForce;
  // A new kind is stored as given and the switch is set to 1 with it, so that the stored kind is
  // the one in force from here on. The roma-kana object is told after the store, because it is
  // handed the stored value.
  if (a != stored) {
    stored = static_cast<BYTE>(a);
    m_kutoMode = 1;
    if (m_pRomaKana != nullptr) m_pRomaKana->AddOldKutouten(stored);
  }
  // Raised for every accepted value, also for one equal to the stored kind; a query or a refusal
  // has returned before this point.
  m_changeBits |= QUIBCE_CHG_MODETEXT;
}

void CManager::setkutoMode(QUIBCEPACKET* packet, unsigned short a) {
  // Kept because setALchkCX writes the new value straight into m_kutoMode; without it the test
  // below could not tell a real switch from a repeated value.
  const BYTE before = m_kutoMode;
  const unsigned short r = setALchkCX(a, Limit(1, kTaken), &m_kutoMode, packet);
  if (r == QUIBCE_ARG_REFUSED || a == QUIBCE_ARG_QUERY || m_kutoMode == before ||
      m_pMapData == nullptr)
    return;
  // Switching over inverts the punctuation in force and keeps the switch
  // on: the inverted kind becomes the stored one.
  m_pMapData->byKutoKind ^= 0x0F;
  // Example: kind 3 with the switch at 1, and a request for 0. The stored kind becomes 12 and the
  // switch goes back to 1, so 12 is in force. Leaving the switch at 0 would invert the kind a
  // second time and bring back 3.
  m_kutoMode = 1;
  if (m_pRomaKana != nullptr) m_pRomaKana->AddOldKutouten(m_pMapData->byKutoKind);
  m_changeBits |= QUIBCE_CHG_MODETEXT;
}

void CManager::setRmRcvMode(QUIBCEPACKET* packet, unsigned short a) {
  setALchkCX(a, Limit(2, kRefuse), &m_rmRcvMode, packet);
  // The engine's flag is derived afresh from the session's value on every request, a query or
  // refusal included, so the two agree afterwards. Modes 0 and 1 both clear it.
  if (m_pConvertEngine != nullptr) m_pConvertEngine->RomaRecoverAuto = m_rmRcvMode == 2 ? 1 : 0;
}

namespace {

// A mark text of at most cmanager::kMarkLen characters: argument 0 sets it
// from the packet's first pointer (a longer text is ignored), the query
// copies it out, anything else is refused.
void MarkRequest(QUIBCEPACKET* packet, unsigned short a, WCHAR* mark, WORD* length) {
  // The mark array and the caller's buffer each need room for kMarkLen characters and a
  // terminator. Setting a mark does not touch the answer word, and neither does a query; a null
  // pointer makes both do nothing.
  WCHAR* text = static_cast<WCHAR*>(packet->pArg[0]);
  if (a == 0) {
    if (text == nullptr) return;
    size_t n = 0;
    while (n <= cmanager::kMarkLen && text[n] != 0) ++n;
    // The scan runs one character past the limit to tell a text of exactly kMarkLen from a longer
    // one. It returns before the copy, so a text that is too long leaves the old mark and its
    // length intact.
    if (n > cmanager::kMarkLen) return;
    std::memcpy(mark, text, n * sizeof(WCHAR));
    mark[n] = 0;
    *length = static_cast<WORD>(n);
  } else if (a == QUIBCE_ARG_QUERY) {
    if (text == nullptr) return;
    size_t n = 0;
    while (n < cmanager::kMarkLen && mark[n] != 0) ++n;
    std::memcpy(text, mark, n * sizeof(WCHAR));
    text[n] = 0;
  } else {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  }
}

// A setter of one part of a field, chosen by the packet's selector word (0
// to maxSelector): it answers the part's value (`get`), and `put` stores the
// change unless the session converts.
template <typename Get, typename Put>
void SelectedPartRequest(const CManager& manager, QUIBCEPACKET* packet, unsigned short a,
                         WORD maxSelector, Get get, Put put) {
  WORD& answer = packet->wArg[0];
  const WORD selector = packet->wArg[1];
  // The selector is checked before `get` or `put` runs, because they use it as a shift count or an
  // array index without checking it themselves.
  if (selector > maxSelector) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  answer = static_cast<WORD>(get(selector));
  // The query leaves before the conversion test, so a part can be read while converting. The value
  // `a` is not checked here; limiting it is up to `put`.
  if (a == QUIBCE_ARG_QUERY) return;
  if (manager.chkstatus()) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  put(selector);
}

}  // namespace

void CManager::setProofCommentMarkStr(QUIBCEPACKET* packet, unsigned short a) {
  const WORD selector = packet->wArg[1];
  // The selector picks one of two marks and indexes both arrays below, so it has to be tested
  // first, for queries too.
  if (selector > 1) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  MarkRequest(packet, a, m_cmntMark[selector], &m_cmntMarkLen[selector]);
}

void CManager::setProofCommentIndxMarkStr(QUIBCEPACKET* packet, unsigned short a) {
  MarkRequest(packet, a, m_cmntIndexMark, &m_cmntIndexMarkLen);
}

// Answers the low 16 bits of the previous value and takes any value other than the query, also
// while converting. Without map data the packet is left alone.
void CManager::setRomaTypeM(QUIBCEPACKET* packet, unsigned short a) {
  if (m_pMapData == nullptr) return;
  packet->wArg[0] = static_cast<WORD>(m_pMapData->dwRomaTypeM);
  if (a == QUIBCE_ARG_QUERY) return;
  m_pMapData->dwRomaTypeM = a;
  // A nonzero type disables the two function numbers and clears the engine's KanaInputMode; zero
  // enables them again but does not bring the old KanaInputMode back. The two branches must name
  // the same numbers, or one would stay disabled.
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
  if (a == QUIBCE_ARG_QUERY) {
    answer = static_cast<WORD>(ce->ZnhnHykMode);
  } else if (chkstatus() || a > 1) {
    answer = QUIBCE_ARG_REFUSED;
  } else {
    answer = static_cast<WORD>(ce->ZnhnHykMode);
    ce->ZnhnHykMode = a;
  }
}

// ZnhnHykType packs three width types, one in the low four bits of each of its lower three bytes,
// and the selector picks the byte. With 0x040201, selector 1 answers 2.
void CManager::setZnhnHykType(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  SelectedPartRequest(
      *this, packet, a, 2,
      [ce](WORD selector) { return (ce->ZnhnHykType >> (8 * selector)) & 0xF; },
      [ce, a](WORD selector) {
        DWORD fields[3];
        // The word is unpacked, one field replaced and everything rebuilt, so each field passes
        // through WidthTypeField and stray bits vanish. From 0x040201, selector 1 with value 4
        // gives 0x040401. With value 3 it gives 0x040001: an unknown type is stored as 0 and not
        // refused.
        for (int g = 0; g < 3; ++g) fields[g] = (ce->ZnhnHykType >> (8 * g)) & 0xF;
        fields[selector] = a;
        DWORD word = 0;
        for (int g = 0; g < 3; ++g) word |= WidthTypeField(fields[g]) << (8 * g);
        ce->ZnhnHykType = word;
      });
}

void CManager::setZnhnHykKgoStr(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  unsigned char* texts[3] = {ce->ZnhnHanKigo, ce->ZnhnZenKigo, ce->ZnhnLrnKigo};
  const WORD selector = packet->wArg[1];
  // Any selector other than 1 and 2 falls back to the first text, so this request never refuses on
  // account of its selector.
  unsigned char* selected = texts[selector == 1 || selector == 2 ? selector : 0];
  unsigned char* buffer = static_cast<unsigned char*>(packet->pArg[0]);
  if (a == QUIBCE_ARG_QUERY) {
    if (buffer != nullptr) CopySymbols(buffer, selected, CConvertEngine::kKigoMax);
  } else if (chkstatus()) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  } else if (buffer != nullptr) {
    // The text is copied as given, cut at kKigoMax bytes. Nothing here removes a symbol from the
    // other two texts, so one symbol may stand in several of them.
    CopySymbols(selected, buffer, CConvertEngine::kKigoMax);
  }
  unsigned char* other = ce->ZnhnOtherKigo;
  size_t n = 0;
  // The list of unclaimed symbols is rebuilt from the three texts after every request, also after
  // a query or refusal. It comes out in ascending code order and can reach 38 symbols plus the
  // terminator, when the texts claim none.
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

// The value is stored as given, with no range check; a selector above 2 or a running conversion
// are the grounds for refusal.
void CManager::setZnhnHykExtraflg(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  SelectedPartRequest(
      *this, packet, a, 2, [ce](WORD selector) { return ce->ZnhnHykExtraflg[selector]; },
      [ce, a](WORD selector) { ce->ZnhnHykExtraflg[selector] = static_cast<short>(a); });
}

// KohoZnhnAddMode holds four groups, one per byte, with the value in the low two bits; the
// selector picks the byte.
void CManager::setKohoZnhnAddMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  SelectedPartRequest(
      *this, packet, a, 3,
      [ce](WORD selector) { return (ce->KohoZnhnAddMode >> (8 * selector)) & 0x3; },
      [ce, a](WORD selector) {
        const int shift = 8 * selector;
        // Clears the whole byte and then sets its low two bits, leaving the other groups alone.
        // From 0x01010101, selector 2 with value 3 gives 0x01030101. A value above 3 is cut to its
        // low two bits, so 6 is stored as 2.
        ce->KohoZnhnAddMode = (ce->KohoZnhnAddMode & ~(0xFFu << shift)) | (DWORD{a} & 0x3) << shift;
      });
}

void CManager::setKohoZnhnAddAutoMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // Folds the four groups into one bit each, so the caller sees a number from 0 to 15. A group
  // counts as on when either of its low two bits is set.
  short kinds = 0;
  for (int g = 0; g < 4; ++g) {
    if ((ce->KohoZnhnAddAutoMode >> (8 * g)) & 0x3) kinds = static_cast<short>(kinds | 1 << g);
  }
  const unsigned short r = setAXchkCX(a, Limit(15, kRefuse), &kinds, packet);
  // A query must not reach the rebuild below, which writes 3 into every group that is on and would
  // turn a stored 1 or 2 into 3.
  if (r == QUIBCE_ARG_REFUSED || a == QUIBCE_ARG_QUERY) return;
  DWORD word = 0;
  for (int g = 0; g < 4; ++g) {
    // Spreads the mask out again: 5 has bits 0 and 2 set and becomes 0x00030003.
    if (kinds & (1 << g)) word |= 0x3u << (8 * g);
  }
  ce->KohoZnhnAddAutoMode = word;
}

// Any argument other than the query replaces the list, and a null pointer then empties it. The
// answer word is not used either way.
void CManager::setAutoAlphaInputList(QUIBCEPACKET* packet, unsigned short a) {
  auto** list = static_cast<AUTO_ALPHAINPUT_DATA**>(packet->pArg[0]);
  if (a != QUIBCE_ARG_QUERY) {
    setAutoAlphaInputList(list);
    return;
  }
  if (list == nullptr) return;
  // The query fills entries that the caller has already provided and ends at the first null on
  // either side. It does not mark where the copied entries end.
  for (int i = 0; i < cmanager::kAutoAlphaMax && m_autoAlpha[i] != nullptr && list[i] != nullptr; ++i) {
    *list[i] = *m_autoAlpha[i];
  }
}

// The session owns its entries: it frees the old ones and makes its own copies, so the caller
// keeps ownership of what it passed in. The new list ends at the first null entry, at the first
// empty text or after kAutoAlphaMax entries.
void CManager::setAutoAlphaInputList(AUTO_ALPHAINPUT_DATA** list) {
  for (AUTO_ALPHAINPUT_DATA*& entry : m_autoAlpha) {
    delete entry;
    entry = nullptr;
  }
  // 0xFFFF marks an unused place in the order. It is reset before the null test, so clearing the
  // list leaves no index to a freed entry.
  for (WORD& order : m_autoAlphaOrder) order = 0xFFFF;
  if (list == nullptr) return;
  size_t lengths[cmanager::kAutoAlphaMax] = {};
  int count = 0;
  for (; count < cmanager::kAutoAlphaMax; ++count) {
    const AUTO_ALPHAINPUT_DATA* src = list[count];
    if (src == nullptr || src->szText[0] == 0) break;
    auto* copy = new (std::nothrow) AUTO_ALPHAINPUT_DATA();
    // When memory runs out the entries copied so far stay in use, and `count` covers exactly
    // those.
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
  // Example: texts of length 2, 4 and 2 give the order 1, 0, 2. Empty texts ended the copy above,
  // so stopping at length 1 places every entry. The bound must stay at 1: size_t is unsigned, and
  // a test for >= 0 would never end.
  for (size_t len = AUTO_ALPHAINPUT_TEXT_MAX; len >= 1; --len) {
    for (int i = 0; i < count; ++i) {
      if (lengths[i] == len) m_autoAlphaOrder[next++] = static_cast<WORD>(i);
    }
  }
}

void CManager::SetDateFormatList(QUIBCEPACKET* packet, unsigned short a) {
  auto* list = static_cast<S_VARAZ_DATEFORMATLIST*>(packet->pArg[0]);
  // A missing engine or list is answered with a refusal here, where many of the other setters
  // return and leave the packet untouched.
  if (m_pConvertEngine == nullptr || list == nullptr) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  if (a == QUIBCE_ARG_QUERY) {
    m_pConvertEngine->GetDateFormatList(list);
  } else {
    m_pConvertEngine->SetDateFormatList(list);
  }
}

void CManager::SetIncrementalMode(QUIBCEPACKET* packet, unsigned short a) {
  // Checks a 16-bit copy and stores it back through WORD, so the high half of the mode ends up 0.
  // The change bit is raised on a real difference only, so a query, a refusal or a repeated value
  // does not set it.
  short low = static_cast<short>(m_incrementalMode & 0xFFFF);
  const short before = low;
  setAXchkCX(a, Limit(1, kTaken), &low, packet);
  m_incrementalMode = static_cast<WORD>(low);
  if (low != before) m_changeBits |= QUIBCE_CHG_MODETEXT;
}

// The mode object keeps this kind as a single bit, 1, 2, 4 or 8, while the packet carries 0 to 3;
// EnvDepCharValue translates on the way out for both query words.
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
  // Value 2 is stored as 1 << 2 = 4, which EnvDepCharValue reads back as 2. The write is skipped
  // after a query or refusal, because it would replace a stored mode outside the four bits with 1.
  if (r != QUIBCE_ARG_REFUSED && a != QUIBCE_ARG_QUERY) modes->SetOrgMode(k, 1 << value);
}

void CManager::setZORVETExecType(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  const WORD item = packet->wArg[1];
  // Items count from 1, so bit 0 of the mask stays unused and item 3 is bit 0x0008. The range test
  // also keeps the shift below within bounds.
  if (item < 1 || item > kZorvetItems) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  const WORD bit = static_cast<WORD>(1u << item);
  // Read before the mask changes, so a change answers the previous state. An argument other than
  // 0, 1 or the query replaces this answer with a refusal and leaves the mask alone.
  answer = (m_zorvetMask & bit) ? 1 : 0;
  if (a == 0) {
    m_zorvetMask = static_cast<WORD>(m_zorvetMask & ~bit);
  } else if (a == 1) {
    m_zorvetMask = static_cast<WORD>(m_zorvetMask | bit);
  } else if (a != QUIBCE_ARG_QUERY) {
    answer = QUIBCE_ARG_REFUSED;
  }
}

void CManager::setVerticalMode(QUIBCEPACKET* packet, unsigned short a) {
  if (m_pConvertEngine == nullptr) return;
  // Passes `exact`, so the engine's field ends up as 0 or 1 and nothing else.
  setEngineSwitch(&m_pConvertEngine->VerticalMode, packet, a, true);
}

void CManager::setcodeMode(QUIBCEPACKET* packet, unsigned short a) {
  // The request's 0 and 1 are the session's 1 and 0.
  auto exchanged = [](unsigned v) { return static_cast<BYTE>(v == 0 ? 1 : v == 1 ? 0 : v); };
  WORD& answer = packet->wArg[0];
  // The exchange is its own inverse, so one function translates both ways: a stored 0 is answered
  // as 1, and a request for 1 is stored as 0. Value 2 passes unchanged.
  const BYTE current = exchanged(m_codeMode);
  answer = current;
  if (a == QUIBCE_ARG_QUERY) return;
  if (a > 2 || m_inputState == 5) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  if (a == current) return;
  // The mode is stored before the calls below, so they run with the new mode in place. They are
  // made for input states 4, 6 and 9; in other states the change is just stored.
  m_codeMode = exchanged(a);
  if (m_inputState == 4) {
    syscl2();
    codeInDisp();
  } else if (m_inputState == 6 || m_inputState == 9) {
    syscl2();
    kigouinit();
  }
}

void CManager::setSPCS(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  answer = m_hanInputAllowed;
  if (a == QUIBCE_ARG_QUERY) return;
  if (a > 1) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  // The mode has to be reset here, because setHanMode refuses changes once m_hanInputAllowed is 0.
  if (a == 0) m_hanMode = 0;
  m_hanInputAllowed = static_cast<BYTE>(a);
  // The two function numbers follow the permission. They are set for a repeated value as well, so
  // a request for the current value brings them back in step.
  for (short n : {102, 108}) {
    if (a) {
      FKval(n);
    } else {
      FKinval(n);
    }
  }
}

void CManager::setHanMode(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  answer = m_hanMode;
  if (a == QUIBCE_ARG_QUERY) return;
  // The low byte alone is compared and stored, so 0x0103 is taken as mode 3. Modes run from 0 to 4
  // and can be changed only while setSPCS has allowed the input.
  if ((a & 0xFF) >= 5 || !m_hanInputAllowed) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  m_hanMode = static_cast<BYTE>(a & 0xFF);
  if (m_inputState == 3) modmsg();
}

void CManager::setHanModeF(QUIBCEPACKET* packet, unsigned short a) {
  // These extra conditions apply to changes; a query goes straight on to setHanMode and is
  // answered from there.
  if (a != QUIBCE_ARG_QUERY && (IsRotModeNeutral() != 0 || !m_imValid)) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  setHanMode(packet, a);
  // The answer word tells whether setHanMode took the change. That is reliable because an accepted
  // change answers the previous mode, a byte, which cannot equal the refusal word.
  if (a == QUIBCE_ARG_QUERY || packet->wArg[0] == QUIBCE_ARG_REFUSED) return;
  // In input state 3 setHanMode has already called modmsg. In other states the machine is set
  // first and statusInit runs after it.
  if (m_inputState != 3) {
    m_inputMachine = 2;
    statusInit();
  }
}

void CManager::setKougotaiTransMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WORD& answer = packet->wArg[0];
  setAXchkCX(a, Limit(1, kRefuse), &ce->KougotaiTransMode, packet);
  // The answer is the conversion type, which follows the colloquial flag.
  answer = static_cast<WORD>(ce->ExpressionMode & 0xFF);
  if (a == QUIBCE_ARG_QUERY) return;
  if (a > 1 || chkstatus()) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  if (isEnableExpressionMode(a != 0 ? 1 : 0)) setExpressionMode(a);
}

void CManager::setConversionType(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WORD& answer = packet->wArg[0];
  answer = static_cast<WORD>(ce->ExpressionMode);
  if (a == QUIBCE_ARG_QUERY) return;
  // The accepted types are 0, 1, 3 to 8 and 256; 2 is refused. A known type must also pass
  // isEnableExpressionMode before it is set.
  const bool known = a == 0 || a == 1 || (a >= 3 && a <= 8) || a == 256;
  if (chkstatus() || !known || !isEnableExpressionMode(a)) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  setExpressionMode(a);
  if (m_inputState == 1) modmsg();
}

void CManager::setDrmSearchMode(QUIBCEPACKET* packet, unsigned short a) {
  if (m_pDrmIF == nullptr) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  // The status is read before SetDrmIFEnable runs, so a change answers the earlier state: 0 for
  // status -2 and 1 for anything else.
  packet->wArg[0] = m_pDrmIF->GetSearchStatus() == -2 ? 0 : 1;
  if (a != QUIBCE_ARG_QUERY) SetDrmIFEnable(a != 0 ? 1 : 0);
}

void CManager::setDrmSearchInfo(QUIBCEPACKET* packet, unsigned short a) {
  auto* info = static_cast<QUIBDRMSEARCHINFO*>(packet->pArg[0]);
  if (m_pDrmIF == nullptr || info == nullptr) return;
  if (a == QUIBCE_ARG_QUERY) {
    // The query returns the caller's text buffers as empty strings, skipping null pointers, and
    // fills in just the two status words.
    for (char* text : info->pText) {
      if (text != nullptr) text[0] = 0;
    }
    info->dwSearchTarget = m_pDrmIF->GetSearchTargetAdd();
    info->dwEnglishDicStatus = m_pDrmIF->GetEnglishDicStatus();
    return;
  }
  m_pDrmIF->SetSearchTargetAdd(info->dwSearchTarget);
  m_pDrmIF->SetEnglishDicStatus(info->dwEnglishDicStatus);
}

void CManager::setSpellCheckKind(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  auto* fields = static_cast<DWORD*>(packet->pArg[0]);
  if (ce == nullptr || fields == nullptr) return;
  int o[5] = {};
  if (a == QUIBCE_ARG_QUERY) {
    if (m_pSpellCheckIF != nullptr) {
      // GetOpt needs five outputs, but the fifth is dropped: the kind reported in fields[4] is the
      // engine's own. Without a spell checker the first four fields keep what the caller put
      // there.
      m_pSpellCheckIF->GetOpt(&o[0], &o[1], &o[2], &o[3], &o[4]);
      for (int i = 0; i < 4; ++i) fields[i] = static_cast<DWORD>(o[i]);
    }
    fields[4] = ce->SpellCheckKind;
    return;
  }
  // The kind is settled before SetOpt, which receives the engine's value. A kind above 1 is
  // ignored and the previous one is passed on, while the four other options still take effect.
  if (fields[4] <= 1) ce->SpellCheckKind = static_cast<WORD>(fields[4]);
  if (m_pSpellCheckIF != nullptr) {
    m_pSpellCheckIF->SetOpt(static_cast<int>(fields[0]), static_cast<int>(fields[1]),
                            static_cast<int>(fields[2]), static_cast<int>(fields[3]),
                            ce->SpellCheckKind);
  }
}

void CManager::setDrmSearchInfoEx(QUIBCEPACKET* packet, unsigned short a) {
  auto* info = static_cast<QUIBDRMSEARCHINFOEX*>(packet->pArg[0]);
  CDrmIF* drm = m_pDrmIF;
  if (drm == nullptr || info == nullptr) return;
  if (a == QUIBCE_ARG_QUERY) {
    auto list = [](int count, char* const* names, DWORD* flags, auto get) {
      for (int i = 0; i < QUIBCE_DRM_DICS; ++i) {
        // Places past the dictionary count get an empty name and a zero flag, so the caller can
        // tell where the list ends. Within the count, a null name pointer skips the entry and
        // leaves its flag as it was.
        if (i >= count) {
          if (names[i] != nullptr) names[i][0] = 0;
          flags[i] = 0;
        } else if (names[i] != nullptr) {
          get(i, names[i], &flags[i]);
        }
      }
    };
    list(drm->GetJapaneseDicCount(), info->pJapaneseName, info->dwJapaneseFlag,
         [&](int i, char* name, DWORD* flag) { drm->GetJapaneseDic(i, name, flag); });
    list(drm->GetEnglishDicCount(), info->pEnglishName, info->dwEnglishFlag,
         [&](int i, char* name, DWORD* flag) { drm->GetEnglishDic(i, name, flag); });
    info->dwSearchTarget = drm->GetSearchTargetAdd();
    info->dwEnglishDicStatus = drm->GetEnglishDicStatus();
    return;
  }
  // A change replaces the whole selection, so the old dictionaries and search state are cleared
  // before new ones are added; clearing later would discard what was just added.
  drm->ClearIndexBuf();
  drm->ClearKeywordSearch();
  drm->ClearAllDic();
  drm->SetEnabledType(info->wEnabledType);
  // This object lives until the function returns, so both adding loops and the two status calls
  // after them fall within its lifetime. Moving it into a narrower scope would change that.
  CDrmIF::AddingRun run(*drm);
  for (int i = 0; i < QUIBCE_DRM_DICS; ++i) {
    const char* name = info->pJapaneseName[i];
    // Null and empty names are skipped and not taken as the end, so the caller may leave gaps in
    // the arrays.
    if (name != nullptr && name[0] != 0) drm->AddJapaneseDic(name, nullptr, info->dwJapaneseFlag[i]);
  }
  for (int i = 0; i < QUIBCE_DRM_DICS; ++i) {
    const char* name = info->pEnglishName[i];
    if (name != nullptr && name[0] != 0) drm->AddEnglishDic(name, nullptr, info->dwEnglishFlag[i]);
  }
  drm->SetSearchTargetAdd(info->dwSearchTarget);
  drm->SetEnglishDicStatus(info->dwEnglishDicStatus);
}
