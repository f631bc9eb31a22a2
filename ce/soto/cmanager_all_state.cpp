// CManager: the whole-state exchange with the open parameters.
//
// ChangeAllState applies a record the way the open does (the settings are
// replayed as requests); GetAllState fills every field it can read back
// and leaves the others as the caller left them. The settings that requests
// keep are read with the query form of those requests on the session's own
// packet, the others straight from where they are kept.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

// Where the proof-reading kinds lie in the open parameters.
struct ProofField {
  // Byte offset inside QUIBOPENPARM. GetAllState writes a WORD there, so two entries must lie at
  // least 2 bytes apart, as 76 and 78 do.
  int offset;
  CKouseiMode::kousei_kind kind;
};
// KOUSEI_ENVDEPCHAR is absent because its value has to pass through EnvDepCharValue before it goes
// out at offset 654; the kinds listed here are copied exactly as GetOrgMode returns them.
constexpr ProofField kProofFields[] = {
    {76, CKouseiMode::KOUSEI_MODE},
    {78, CKouseiMode::KOUSEI_JOSI},
    {80, CKouseiMode::KOUSEI_RANUKI},
    {82, CKouseiMode::KOUSEI_BUNTAI},
    {84, CKouseiMode::KOUSEI_SYUSYOKU},
    {86, CKouseiMode::KOUSEI_UKEMI},
    {132, CKouseiMode::KOUSEI_HITEI},
    {192, CKouseiMode::KOUSEI_GOYOU},
    {194, CKouseiMode::KOUSEI_SYOUHYOU},
    {196, CKouseiMode::KOUSEI_KANA},
    {198, CKouseiMode::KOUSEI_CHARCODE},
    {214, CKouseiMode::KOUSEI_YOUREI},
    {228, CKouseiMode::KOUSEI_SAIRE},
    {230, CKouseiMode::KOUSEI_KEIGO},
    {240, CKouseiMode::KOUSEI_CHARRESTRICT},
    {242, CKouseiMode::KOUSEI_NAMECHANGE},
    {244, CKouseiMode::KOUSEI_DEC_CORRECT},
    {250, CKouseiMode::KOUSEI_BROKEN},
    {254, CKouseiMode::KOUSEI_KENJOUGO_KONDOU},
    {650, CKouseiMode::KOUSEI_HOWTO},
    {652, CKouseiMode::KOUSEI_DOUONGO_SITEKI},
    {656, CKouseiMode::KOUSEI_ENVDEPCHAR_KIND},
    {658, CKouseiMode::KOUSEI_ENVDEPCHAR_USER},
    {662, CKouseiMode::KOUSEI_PRINTSTANDARD},
    {664, CKouseiMode::KOUSEI_PRINTSTANDARD_USER},
};

}  // namespace

// A null record changes nothing. The dictionaries, abbreviation data and flags are taken from the
// record first, and the two adjusting calls run after them, the second with the record's keyboard
// type.
void CManager::ChangeAllState(QUIBOPENPARM* parm) {
  if (parm == nullptr) return;
  OpenDicFileSetWithOutLinkDic(parm);
  OpenAbbrevDataSet(parm);
  OpenFlagSet(parm);
  OpenAdjust();
  OpenHardAdjust(parm->wKeyboardType);
  // The date formats go straight to the engine, not through a request, so they need both an engine
  // and a list that the caller really gave.
  if (m_pConvertEngine != nullptr && QuibOpGiven(parm->pDateFormat)) {
    m_pConvertEngine->SetDateFormatList(parm->pDateFormat);
  }
}

// Fills the caller's record in place and returns nothing, so a field whose source is absent simply
// keeps its old value. The code mode at offset 34 is the one session setting that is translated: 0
// goes out as 1, 1 as 0, and other values unchanged.
void CManager::GetAllState(QUIBOPENPARM* parm) {
  if (parm == nullptr) return;
  WaitSepaThread();  // the settings as no analysis step is changing them
  CConvertEngine* ce = m_pConvertEngine;
  // The two setters cut the value to the width of the field, so a setting above 255 written with
  // setByte would lose its upper bits.
  auto setByte = [&](int offset, unsigned v) { QuibOpSetByte(parm, offset, static_cast<BYTE>(v)); };
  auto setWord = [&](int offset, unsigned v) { QuibOpSetWord(parm, offset, static_cast<WORD>(v)); };

  // Settings kept by the session.
  setByte(34, m_codeMode == 0 ? 1 : m_codeMode == 1 ? 0 : m_codeMode);
  setByte(37, m_rmRcvMode);
  setByte(44, m_errMesSw);
  setByte(45, m_errBeepSw);
  setByte(49, m_autoKanaLock);
  setByte(50, m_spaceFnc);
  setByte(51, m_preReadSw);
  setByte(56, m_kohoSw2);
  setByte(57, m_kAutoSw);
  setByte(58, m_koteiResultMode);
  setByte(59, m_spaceResultMode);
  setByte(62, m_autoKanaLockSub);
  setByte(63, m_autoKanaLockHanMode);
  setWord(52, m_inputMax);
  setWord(54, m_kohoSw1);
  setWord(64, m_autoRecType3);
  setWord(72, m_kutoutenTransMode);
  setWord(74, m_kutoutenTransKind);
  setWord(100, m_tenKeyInputMode);
  setWord(140, m_romanShiftAutoEijiMode);
  setWord(142, m_romanEijiReadMode);
  setWord(158, m_verticalKeyCorrect);
  setWord(188, m_tenKeyResultMode);
  setWord(200, m_eijiSpaceFnoMode);
  setWord(212, m_shiftSpaceResultMode);
  setWord(236, m_conversionType);

  // Without an engine the fields in this block, the proof-reading kinds included, are left as the
  // caller had them; the request queries further down still run.
  if (ce != nullptr) {
    setByte(32, ce->KanaInputMode);
    setByte(33, ce->InputAttr);
    setByte(36, ce->HenMode);
    setByte(46, ce->InputSupportMode);
    setByte(47, ce->AutoRecTypeRoma);
    setByte(48, ce->AutoRecTypeKana);
    setWord(66, ce->SijiSyououMode);
    setWord(68, ce->FukugougoTransKind);
    setWord(70, ce->KougotaiTransMode);
    setWord(96, ce->WideScopeTransMode);
    setWord(106, ce->KomagireTransMode);
    setWord(108, ce->BunmyakuTransMode);
    setWord(110, ce->KakkoTransMode);
    setWord(144, ce->WordCommentMode);
    setWord(146, ce->CmntKugiriLearn);
    setWord(148, ce->CmntFukugoLearn);
    setWord(150, ce->CmntEijiFukugoLearn);
    setWord(182, ce->KohoAbbrevAddMode);
    setWord(184, ce->KohoAthenAddMode);
    setWord(186, ce->KohoKeyrvsAddMode);
    // Folds four groups, one per byte of KohoZnhnAddAutoMode, into four bits. A group counts when
    // both of its low bits are set: 0x00030003 has them in bytes 0 and 2, so kinds becomes 1 + 4 =
    // 5, while a byte holding just 1 or 2 adds nothing.
    unsigned kinds = 0;
    for (int g = 0; g < 4; ++g) {
      if (((ce->KohoZnhnAddAutoMode >> (8 * g)) & 0x3) == 0x3) kinds |= 1u << g;
    }
    setWord(190, kinds);
    setWord(216, ce->AutoAbbrevMode);
    setWord(218, ce->AutoAbbrevFrequency);
    setWord(232, ce->SpellCheckMode);
    setWord(234, ce->DicAbbrevMode);
    setWord(238, ce->AddrOutputMode);
    setWord(246, ce->EijiMitorokuConv);
    setWord(248, ce->ExtHistorySave);
    setWord(252, ce->EijiCaseExpand);
    setWord(600, ce->FormerKanaMode);
    setWord(602, ce->AssociateConvMode);
    setWord(604, ce->WrittenKanaFilterMode);
    setWord(606, ce->AssociateConvCheckMode);

    if (const CKouseiMode* modes = ce->KouseiMode) {
      for (const ProofField& f : kProofFields) setWord(f.offset, modes->GetOrgMode(f.kind));
      setWord(654, EnvDepCharValue(modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR)));
    }
  }

  // Settings that requests keep, read with their query form.
  setByte(35, OwnRequest(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY));
  setWord(160, OwnRequest(QUIBCE_REQ_SET_ZNHN_HYK_MODE, QUIBCE_ARG_QUERY));
  // Two interleaved runs of three words: the types land at 162, 164 and 166, the extra flags at
  // 176, 178 and 180, with k as the selector of the query.
  for (int k = 0; k < 3; ++k) {
    setWord(162 + 2 * k,
            OwnRequest(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, QUIBCE_ARG_QUERY, static_cast<WORD>(k)));
    setWord(176 + 2 * k,
            OwnRequest(QUIBCE_REQ_SET_ZNHN_HYK_EXTRAFLG, QUIBCE_ARG_QUERY, static_cast<WORD>(k)));
  }
  for (int k = 0; k < 4; ++k)
    setWord(204 + 2 * k,
            OwnRequest(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_MODE, QUIBCE_ARG_QUERY, static_cast<WORD>(k)));
  setWord(560, OwnRequest(QUIBCE_REQ_SET_OKURI_MODE, QUIBCE_ARG_QUERY));
  setWord(562, OwnRequest(QUIBCE_REQ_SET_SYS_DFILE_NO, QUIBCE_ARG_QUERY));
  // The request writes the mark into the caller's own buffer through pArg[0], so a mark without a
  // buffer is skipped.
  for (int k = 0; k < 2; ++k) {
    if (WCHAR* mark = PointerOrNull(parm->pCmntMark[k])) {
      NewOwnPacket(QUIBCE_ARG_QUERY, static_cast<WORD>(k))->pArg[0] = mark;
      RunOwnPacket(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR);
    }
  }
  // The symbol sets go out as UTF-16, one unit per symbol byte.
  const struct {
    // Caller's buffer, filled one unit per symbol; it is tested with QuibOpGiven before use.
    WCHAR* text;
    WORD kind;
  } sets[] = {{parm->pKigo1, 1}, {parm->pKigo0, 0}, {parm->pKigo2, 2}};
  for (const auto& s : sets) {
    if (!QuibOpGiven(s.text)) continue;
    // Zeroed first, so a query that writes nothing yields an empty set instead of stray bytes.
    unsigned char symbols[CConvertEngine::kKigoSize] = {};
    NewOwnPacket(QUIBCE_ARG_QUERY, s.kind)->pArg[0] = symbols;
    RunOwnPacket(QUIBCE_REQ_SET_ZNHN_HYK_KGO_STR);
    // The terminator is written only when the set is shorter than kKigoMax. A set that fills the
    // limit ends without one, and a reader has to stop at kKigoMax units.
    int n = 0;
    for (; n < CConvertEngine::kKigoMax && symbols[n] != 0; ++n) s.text[n] = symbols[n];
    if (n < CConvertEngine::kKigoMax) s.text[n] = 0;
  }

  // Bounded by the session's dictionary count as well as by the record's array; sets the caller
  // gave no record for are passed over.
  for (int i = 0; i < getDicNoMax() && i < QUIBOP_DICSET_COUNT; ++i) {
    QUIBOPENDICSET* set = PointerOrNull(parm->pDicSet[i]);
    if (set == nullptr) continue;
    const WORD sel = static_cast<WORD>(i);
    if (WCHAR* title = PointerOrNull(set->pUserTitle)) {
      NewOwnPacket(QUIBCE_ARG_QUERY, sel)->pArg[0] = title;
      RunOwnPacket(QUIBCE_REQ_SET_FILE_USER_TITLE);
    }
    // One query returns all the names of the set: pArg[0] takes the set file, pArg[1] onwards the
    // single files, pArg[11] the flag word. A name the caller has no buffer for goes in as null.
    QUIBCEPACKET* p = NewOwnPacket(QUIBCE_ARG_QUERY, sel);
    p->pArg[0] = PointerOrNull(set->pSetFile);
    for (int k = 0; k < QUIBOP_DICSET_FILES; ++k) p->pArg[1 + k] = PointerOrNull(set->pFile[k]);
    p->pArg[11] = set->dwFileFlag;
    RunOwnPacket(QUIBCE_REQ_SET_FILENAME);
    set->byGakuFile =
        static_cast<BYTE>(OwnRequest(QUIBCE_REQ_SET_GAKU_FILE, QUIBCE_ARG_QUERY, sel));
    set->byEijiRegType =
        static_cast<BYTE>(OwnRequest(QUIBCE_REQ_SET_EIJI_REG_TYPE, QUIBCE_ARG_QUERY, sel));
    set->byCatLearn =
        static_cast<BYTE>(OwnRequest(QUIBCE_REQ_SET_CAT_LEARN_SW, QUIBCE_ARG_QUERY, sel));
    // The index of the mode travels in wArg[2], which OwnRequest has no parameter for here, so the
    // packet is filled by hand.
    for (int k = 0; k < 7; ++k) {
      NewOwnPacket(QUIBCE_ARG_QUERY, sel)->wArg[2] = static_cast<WORD>(k);
      set->byJapp[k] = static_cast<BYTE>(RunOwnPacket(QUIBCE_REQ_SET_JAPP_MODE));
    }
    // A refused query reads as "not given".
    const WORD takeIn = OwnRequest(QUIBCE_REQ_SET_DIC_TAKE_IN_MODE, QUIBCE_ARG_QUERY, sel);
    set->dwTakeIn = takeIn == 0xFFFF ? DWORD{QUIBOP_BYTE_NONE} : DWORD{takeIn};
  }

  // Counterpart of the SetDateFormatList call in ChangeAllState: here the list is the target, not
  // the source.
  if (ce != nullptr && QuibOpGiven(parm->pDateFormat)) ce->GetDateFormatList(parm->pDateFormat);
  if (QUIBOPENABBREV* record = PointerOrNull(parm->pAbbrevData)) {
    NewOwnPacket(QUIBCE_ARG_QUERY, 1)->pArg[0] = record;
    RunOwnPacket(QUIBCE_REQ_SET_ABBREV_FILENAME_EX);
  }
}
