// CManager: the completion offered while the user types. After every edit
// the completion object searches what the user committed before for a
// completion of the reading typed so far; the host shows it beside the
// composition as a side candidate.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/roma_kana.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"

namespace {

constexpr int kUnits = 100;        // notation units of a completion
constexpr int kRomajiRoom = 300;   // typed keys handed to the search
constexpr DWORD kDateWord = BYWAY_DATE;
// Attribute bits of a reading byte and the width groups they set.
constexpr BYTE kAttrHalf = 0x08, kAttrKata = 0x02, kAttrAlnum = 0x04,
               kAttrLetters = 0x20;
constexpr DWORD kKataGroup = 0x0F, kAlphaGroup = 0x0F00, kAlphaDigitGroups = 0xF0F00;

}  // namespace

void CManager::SetHnznTypeTemp(DWORD* saved, int get, const unsigned char* attr, int count) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || saved == nullptr) return;
  if (!get) {
    ce->ZnhnHykType = *saved;
    return;
  }
  *saved = ce->ZnhnHykType;
  if (count <= 0 || attr == nullptr) return;
  // What the first character was typed as decides the width of its group.
  const BYTE a = attr[0];
  const bool half = (a & kAttrHalf) != 0;
  DWORD type = ce->ZnhnHykType;
  if ((a & kAttrFixed) && (a & kAttrKata)) type = (type & ~kKataGroup) | (half ? 0x1 : 0x2);
  if ((a & kAttrFixed) && (a & kAttrAlnum)) {
    type = (type & ~kAlphaDigitGroups) | (half ? 0x10100 : 0x20200);
  }
  if (a & kAttrLetters) type = (type & ~kAlphaGroup) | (half ? 0x100 : 0x200);
  ce->ZnhnHykType = type;
}

std::vector<unsigned char*> CManager::PendingKanaList(bool* none) {
  std::vector<unsigned char*> list;
  if (none != nullptr) *none = false;
  if (m_pendingRoma <= 0 || m_pRomaKana == nullptr) return list;
  const CRomaKanaAbbrevA::KanaList* possible =
      m_pRomaKana->RomaToPossibleKanaList(m_ibuf, m_ibufAttr, static_cast<DWORD>(m_pendingRoma));
  if (possible == nullptr) {
    if (none != nullptr) *none = true;
    return list;
  }
  for (const std::string& kana : *possible) {
    list.push_back(reinterpret_cast<unsigned char*>(const_cast<char*>(kana.c_str())));
  }
  return list;
}

int CManager::GetAutoAbbrevString(WCHAR* out, WCHAR* comment) {
  CConvertEngine* ce = m_pConvertEngine;
  if (out != nullptr) out[0] = 0;
  if (comment != nullptr) comment[0] = 0;
  if (!ReadingReady() || out == nullptr || ce->AutoAbbrevMode == 0 || m_editState != kEditReading ||
      ce->PreBunsetuNum != 0 || m_yomiCsr != ce->CurKanaLen || m_pDecHisReplica == nullptr) {
    return 0;
  }
  DWORD width = 0;
  SetHnznTypeTemp(&width, 1, ce->pKanaAttribute, ce->CurKanaLen);
  const bool made = m_pAutoAbbrev == nullptr;
  CDicAutoAbbrev* a = AutoAbbrevForHistory();
  if (a == nullptr) {
    SetHnznTypeTemp(&width, 0, nullptr, 0);
    return 0;
  }
  if (made && m_excelFuncMode == 1) SetIncrementalKohoSubMode(0, 0, 1);
  a->m_nIncreMode = static_cast<int>(m_incrementalMode);
  if (m_incrementalMode == 0) a->m_nSubMode = m_excelFuncMode == 1 ? 2 : 1;
  a->SetAutoAbbrevMode(ce->AutoAbbrevFrequency);
  a->SetDicAbbrevMode(static_cast<unsigned short>(ce->DicAbbrevMode));
  SetIncrementalKohoSubMode(m_increNarrowFlg, static_cast<unsigned long>(m_increNarrowDic),
                            static_cast<int>(m_excelFuncMode));
  a->SetPreKaku(ce->PreKakuFlg != 0 ? &ce->m_PreKaku[0] : nullptr,
                static_cast<unsigned char>(ce->PreKakuFlg));
  unsigned char romaji[kRomajiRoom + 1] = {};
  const int typed = CompletionRomaji(romaji);
  bool none = false;
  std::vector<unsigned char*> possible = PendingKanaList(&none);
  // The search must not use the dictionaries while the analysis thread
  // does.
  if (m_useThreadMode != 0 && m_incrementalMode == 0 &&
      a->GetDefaultDicAccessRequest(ce->pKanaString, ce->pKanaAttribute, ce->CurKanaLen, romaji,
                                    typed, m_pendingRoma > 0 && !none ? &possible : nullptr) != 0) {
    WaitSepaThread();
  }
  std::u16string note;
  int found = a->GetAutoAbbrevString(ce->pKanaString, ce->pKanaAttribute, ce->CurKanaLen, romaji,
                                     typed, m_pendingRoma,
                                     m_pendingRoma > 0 && !none ? &possible : nullptr, out, &note);
  if (found && comment != nullptr && !note.empty()) {
    const int n = std::min<int>(static_cast<int>(note.size()), kUnits);
    std::memcpy(comment, note.data(), n * sizeof(WCHAR));
    comment[n] = 0;
  }
  if (found && ce->ZnhnUnityType != 0) {
    WCHAR unified[kUnits + 1] = {};
    short units = 0;
    const int n = quibtext::UnitLength(out, kUnits);
    if (ce->UCSZenOrHanUnityString(out, static_cast<short>(n), unified, &units, kUnits, 0) < 0) {
      out[0] = 0;
      found = 0;
    } else {
      units = static_cast<short>(std::clamp<int>(units, 0, kUnits));
      std::memcpy(out, unified, units * sizeof(WCHAR));
      out[units] = 0;
    }
  }
  SetHnznTypeTemp(&width, 0, nullptr, 0);
  return found;
}

int CManager::GetCandAbbrevDecoration() {
  CConvertEngine* ce = m_pConvertEngine;
  // A completion completes the whole reading: only a composition of one
  // clause with nothing committed in front of it is decorated.
  if (!ReadingReady() || ce->CurBunsetuNum != 1 || ce->PreBunsetuNum != 0) return 0;
  const bool made = m_pAutoAbbrev == nullptr;
  CDicAutoAbbrev* a = AutoAbbrevForHistory();
  if (a == nullptr) return 0;
  if (made) {
    a->AbbrevApplyMode = m_decHisApplyMode;
    if (m_excelFuncMode == 1) SetIncrementalKohoSubMode(0, 0, 1);
  }
  if (m_incrementalMode == 0) SetIncrementalKohoSubMode(0, 0, static_cast<int>(m_excelFuncMode));
  a->SetDicAbbrevMode(static_cast<unsigned short>(ce->DicAbbrevMode));
  a->SetPreKaku(ce->PreKakuFlg != 0 ? &ce->m_PreKaku[0] : nullptr,
                static_cast<unsigned char>(ce->PreKakuFlg));
  // The list as it stands, so that a completion equal to a listed
  // candidate is recognised.
  if (ce->KohoTable != nullptr && ce->KohoBuf != nullptr) {
    a->SetKohoList(ce->KohoCount, ce->KohoTable, ce->KohoTableMax, ce->KohoBuf, ce->KohoBufMax);
  }
  WCHAR text[2 * kUnits + 1] = {};
  HTBL2 info;
  const int romaji = ce->pRomaString != nullptr ? std::max<int>(ce->CurRomaLen, 0) : 0;
  if (!a->GetAbbrevFirst(ce->pKanaString, ce->CurKanaLen, ce->pKanaAttribute, ce->pRomaString,
                         romaji, 0, nullptr, text, &info, 1)) {
    return 0;
  }
  const int n = quibtext::UnitLength(text, kUnits);
  std::memcpy(m_kohoDecoStr, text, n * sizeof(WCHAR));
  m_kohoDecoStr[n] = 0;
  m_abbrevDecoShortLen = static_cast<short>(a->GetAbbrevDecorationShortLen(m_kohoDecoStr, &info));
  return 1;
}

void CManager::GetSnapShotHistory() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || (ce->AutoAbbrevMode == 0 && m_incrementalMode == 0) ||
      m_editState != kEditReading || ce->PreBunsetuNum != 0) {
    return;
  }
  // The histories are the desktop's: a session opened without one has none
  // to ask for, and its host none to give.
  if (!m_desktopHistories) return;
  // Asked once per reading: a host that keeps no histories answers without
  // blocks, and that build of the replica (its deleted-word list) counts
  // as well, so that not every key asks again.
  if (m_pDecHisReplica != nullptr || m_pDecHisReplica2 != nullptr || m_pDecHisDelWord != nullptr) {
    return;
  }
  setDecHisApplyMode(kApplySnapshot);
  m_resultKind = kResultDecisionData;
}

void CManager::ClearAutoAbbrevString() {
  // The host clears the completion it shows.
  if (m_abbrevText[0] != 0) m_changeBits |= QUIBCE_CHG_ABBREV;
  m_autoAbbrevFlg = 0;
  m_abbrevText[0] = 0;
  if (m_pAutoAbbrev == nullptr) return;
  if (m_decHisApplyMode != kApplyCompletion) m_pAutoAbbrev->Init();
  if (m_decHisApplyMode == 0 || m_decHisApplyMode == kApplyRedo ||
      m_decHisApplyMode == kApplySnapshot) {
    m_pAutoAbbrev->clearAutoAbbrevResult();
  }
}

void CManager::CloseAutoAbbrevWindow() {
  ClearAutoAbbrevString();
  if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->SuspendAutoAbbrev();
  if (m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
  delete[] m_pCorrectStrBuf;
  m_pCorrectStrBuf = nullptr;
  SysDisp();
}

void CManager::EmptyBywayList() {
  if (m_pBywayCandidateMgr != nullptr) {
    m_pBywayCandidateMgr->Reset();
    m_pBywayCandidateMgr->m_wNoSelection = static_cast<WORD>(m_bywayNoSelSw);
  }
  m_abbrevBywayCnt = 0;
  std::memset(m_increYomi, 0, sizeof m_increYomi);
  std::memset(m_increIbuf, 0, sizeof m_increIbuf);
  m_increYomiLen = 0;
  m_increIbufLen = 0;
}

void CManager::MakePredictKoho() {
  if (m_pAutoAbbrev != nullptr && m_excelFuncMode == 0) m_pAutoAbbrev->m_nSubMode = 1;
  WCHAR text[kUnits + 1] = {};
  WCHAR comment[kUnits + 1] = {};
  m_autoAbbrevFlg = GetAutoAbbrevString(text, comment);
  if (m_pBywayCandidateMgr != nullptr) {
    m_pBywayCandidateMgr->Reset();
    m_pBywayCandidateMgr->SetCursorPos(0);
  }
  m_abbrevBywayCnt = 0;
  if (m_autoAbbrevFlg) {
    // A date keyword is marked as such for the host.
    const bool date = m_pAutoAbbrev != nullptr &&
                      m_pAutoAbbrev->GetResultSource() == CDicAutoAbbrev::kResultDate;
    const DWORD type = BYWAY_PREDICT | (date ? kDateWord : 0);
    if (m_pBywayCandidateMgr != nullptr &&
        m_pBywayCandidateMgr->Add(text, type, 0, 0, comment[0] != 0 ? comment : nullptr, 0, 0,
                                  0)) {
      m_abbrevBywayCnt = 1;
    }
  } else {
    text[0] = 0;
  }
  const int n = quibtext::UnitLength(text, kUnits);
  // A prediction that goes away is news for the host as much as a new one:
  // an empty text alone tells it nothing, and its tip would stay up.
  if (n == 0 && m_abbrevText[0] != 0) m_changeBits |= QUIBCE_CHG_ABBREV;
  std::memcpy(m_abbrevText, text, n * sizeof(WCHAR));
  m_abbrevText[n] = 0;
  // The next incremental search starts afresh.
  std::memset(m_increYomi, 0, sizeof m_increYomi);
  std::memset(m_increIbuf, 0, sizeof m_increIbuf);
  m_increYomiLen = 0;
  m_increIbufLen = 0;
}
