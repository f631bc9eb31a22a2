// CManager: the edit cycle. Every key the kanji-mode key machine hands to
// editing runs EditPreProc, then the procedure of its function number or,
// for a character, EditMojiProc, then EditAfterProc, which ends every side
// mode that the new edit state leaves no room for.
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "ce/spell_check_if.h"
#include "platform/ucs_width.h"

namespace {

constexpr short kFnoUndo = 32;

// Function numbers that keep the alphabet shift: character keys, deletion,
// cursor moves, conversion with the list, the error-reading cursor, cancel,
// completion expansion, usage-example comments, incremental rotation,
// completion conversion, side candidates and the reference menu.
constexpr short kKeepRomanShift[] = {-1, 0,  1,   2,   3,   4,   5,   28,  47,
                                     50, 66, 94,  95,  156, 158, 198, 199, 228};

bool KeepsRomanShift(short fno) {
  for (short n : kKeepRomanShift) {
    if (n == fno) return true;
  }
  return false;
}

bool In(short v, std::initializer_list<short> set) {
  for (short s : set) {
    if (s == v) return true;
  }
  return false;
}

}  // namespace

void CManager::EditPreProc() {
  m_resultKind = 0;
  m_codeInputFlg = 0;
  if (m_fno != kFnoUndo) {
    m_csrMoveMark = 0;
    // The undo record lives through the undo key itself and, after a
    // partial commit while typing, through any number of characters.
    if (!(m_fno == -1 && m_undoBubun)) {
      m_undoBubun = 0;
      m_undoCmd = 0;
    }
  }
  m_keyCodeSave = m_keyCode;
  KeyConve();
  m_dicPtrCntSave = m_dicPtrCnt;
  m_dicPtrCnt = 0;
}

void CManager::EditMojiProc() {
  if (m_editState == kEditEmpty) {
    Main1MojiProc();
  } else if (m_editState != kEditKugiri) {
    Main2MojiProc();
  }
}

int CManager::MojiUnchangeCheck(unsigned short key) {
  const CConvertEngine* ce = m_pConvertEngine;
  if ((key & 0xFF) == ' ') {
    if (key & 0x3000) return 1;
    const BYTE attr = m_fixedMode != 0 ? m_fixedMode : (ce != nullptr ? ce->InputAttr : 0);
    const BYTE kind = (key & 0x400) ? m_shiftSpaceResultMode : m_spaceFnc;
    return CheckAttrKind(attr, kind) ? 0 : 1;
  }
  if (m_shiftEisuMode && m_shiftEisuDirect && (key & 0x200) && (key & 0xFF) != '\\') return 1;
  return 0;
}

void CManager::Main1MojiProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (MojiUnchangeCheck(m_keyCodeSave) == 0) {
    if ((m_keyCode & 0xFF) == ' ') {
      DBCrtn(kIdeographicSpace);
      return;
    }
    m_editState = kEditReading;
    m_undoAllSav = 0;
    if (ce != nullptr && m_pMapData != nullptr) {
      ce->SetVarAzCommonData(&m_pMapData->CommonData);
      ce->VarAzCommonData2CeData();
    }
    MojiProc();
    return;
  }
  if (m_trInputOne == 0) {
    m_resultKind = 1;  // the key goes back to the application
    return;
  }
  WCHAR c[2] = {static_cast<WCHAR>(m_keyCode & 0xFF), 0};
  const unsigned char b = static_cast<unsigned char>(m_keyCode);
  if (ce != nullptr) ce->HanCvts_w(&b, 1, c);
  DBCrtn(c[0]);
}

void CManager::Main2MojiProc() {
  CConvertEngine* ce = m_pConvertEngine;
  const int d = m_keyCode & 0xFF;
  if (m_editState == kEditCandidateList && m_wndRequest >= -1 && d > '0' && d <= '0' + (m_kohoPageEnd - m_kohoPageTop)) {
    // A digit chooses a candidate of the page shown.
    m_kohoCurrent = static_cast<WORD>(m_kohoPageTop + d - '1');
    JikohoDsp();
    m_keyCode = 0;
    if (ce == nullptr || ce->PreBunsetuNum == 0) {
      KakuteiBun(1);
      return;
    }
    if (ce->CurBunsetuNum > 1) {
      BlsiftMove(static_cast<short>(ce->PreBunsetuNum + 1));
      ++ce->PreBunsetuNum;
    }
    m_editState = kEditConverted;
    SysDisp();
    return;
  }
  MojiProc();
}

short CManager::getDecHisApplyMode() { return m_decHisApplyMode; }

void CManager::setDecHisApplyMode(short mode) {
  m_decHisApplyMode = mode;
  if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->AbbrevApplyMode = mode;
}

void CManager::SaveDicPtrCnt() { m_dicPtrCnt = m_dicPtrCntSave; }

void CManager::EditAfterProc() {
  CConvertEngine* ce = m_pConvertEngine;
  const short j = m_editState;
  // 1. The state the next call reports as the previous one.
  if (m_inputState == 1 || m_inputState == 2) m_inputState = j != kEditEmpty ? 2 : 1;
  // 2-3. After-conversion marks.
  if (!In(j, {kEditKanaForm, kEditTypedForm, kEditHalfWidthForm}) &&
      !(j > kEditReading && (m_atHenMode || (m_decHisReplicaFlg && m_decHisApplyMode == 1)))) {
    m_atHenRepeat = 0;
    m_atHenLastKind = 0;
    m_atHenCutFlg = 0;
  }
  if (j != kEditHalfWidthForm && !m_atHenMode) m_atHenKind = 0;
  // 4-5.
  if (m_codeInputFlg) m_inputState = 9;
  if (m_reDispReq) {
    SysDisp();
    m_reDispReq = 0;
  }
  m_keyCode = m_keyCodeSave;
  // 6. A chosen-dictionary conversion that this call did not carry over.
  if (m_dicPtrCnt == 0 && m_dicPtrCntSave == 1) {
    DicFileClose();
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
    if (ce != nullptr) {
      if (j == kEditReading) {
        ce->Knblst = 0;
        ce->CurBunsetuNum = 0;
        ce->CurMentionLen = 0;
      }
      if (ce->ActDicFileNo != ce->SysDicFileNo) ce->ActDicFileNo = setActiveDicNo(ce->SysDicFileNo);
    }
  }
  // 7-11. Side modes the new state leaves no room for.
  if (m_decHisReplicaFlg && !In(j, {kEditConverted, kEditClauseReading, kEditCandidateList})) DeInitDecHisReplicaCall(j == kEditReading ? 0 : 1);
  if (m_atHenMode && !In(j, {kEditCandidateList, kEditClauseReading, kEditTypedForm, kEditHalfWidthForm})) {
    m_atHenMode = 0;
    if (ce != nullptr) ce->AtHenListKind = 0;
    if (m_pSpellCheckIF != nullptr) m_pSpellCheckIF->Term();
  }
  if (m_spellChkMode && !In(j, {kEditCandidateList, kEditClauseReading})) {
    m_spellChkMode = 0;
    m_aaExpandMode = 0;
    if (m_pSpellCheckIF != nullptr) m_pSpellCheckIF->Term();
  }
  const int byways = m_pBywayCandidateMgr != nullptr ? m_pBywayCandidateMgr->GetDataNum() : 0;
  if (!In(j, {kEditCandidateList, kEditClauseReading}) && !(j == kEditReading && m_incrementalMode == 1 && byways > 0)) m_aaExpandMode = 0;
  if (m_assocShown && j != kEditCandidateList) {
    m_assocShown = 0;
    m_assocAvailable = 0;
    clearKohoGroupList();
  }
  // 12. The association offer.
  const bool analysisBehind =
      ce != nullptr && ce->HenMode == 2 && j == kEditConverted && ce->Knblst < ce->CurKanaLen;
  if (!In(j, {kEditCandidateList, kEditConverted}) || m_wndRequest == kWndDirect || analysisBehind) {
    ClearAssociateCheck();
    if (analysisBehind) m_assocCheck = 3;
  }
  // 13. The alphabet shift ends with any key that is not typing or moving.
  if (m_romanShiftOn && !KeepsRomanShift(m_fno)) ClearRomanShiftMode();
  // 14-15. Prediction while the reading is typed; completion otherwise.
  if (j == kEditReading && m_decHisApplyMode == 0) {
    if ((ce != nullptr && ce->HenMode == 2) || m_incrementalMode == 0) {
      MakePredictKoho();
    } else {
      MakeIncrementalKoho(0, 0, static_cast<int>(m_excelFuncMode), 0);
    }
  } else if (j != kEditCandidateList) {
    if (j != kEditClauseReading) m_singleBywayMark = m_autoAbbrevFlg && m_incrementalMode == 0 && byways == 1;
    ClearAutoAbbrevString();
  }
  // 16. Correction text and side candidates.
  if (!In(j, {kEditConverted, kEditKanaForm, kEditTypedForm, kEditHalfWidthForm, kEditCandidateList})) {
    FreeCorrectStrBuf();
    if (j != kEditReading && m_pBywayCandidateMgr != nullptr) {
      m_pBywayCandidateMgr->Reset();
      m_bywayDspStat = (m_bywayDspStat == 0 || m_bywayDspStat == 2) ? 0 : 2;
    }
  }
  // 17. Explanation data.
  if (In(j, {kEditEmpty, kEditReading, kEditClauseReading, kEditKugiri}) || (j == kEditCandidateList && m_wndRequest == kWndDirect) ||
      (In(j, {kEditConverted, kEditKanaForm, kEditTypedForm, kEditHalfWidthForm, kEditCandidateList}) && m_inputState == 7)) {
    clearExplainData();
  }
}
