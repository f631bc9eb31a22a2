// CManager: associate conversion.
//
// After a conversion or commit the editing code marks that an association
// check is due; the host answers the delayed-request code 1 with request
// 297, which looks the current clause (or the typed reading) up and
// reports whether associated words exist. Function number 107 saves the
// composition, merges the clauses the association key spans and shows the
// associated words as a candidate list grouped under their broader terms;
// pressing it again while they are shown gives the saved composition back.
// The lookup itself belongs to the association engine (DicGetAssociate).
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/associate_data_mgr.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr DWORD kAssocWord = 0x84000000;  // the candidate word of an association candidate
constexpr BYTE kAssocMark = 0x08;         // byte 17 of a row or entry
constexpr int kKeyUnits = 100;
constexpr short kWndListOpen = static_cast<short>(0x8001);
constexpr short kWndShowAgain = static_cast<short>(0x8010);
// Check states reported to the host.
constexpr DWORD kCheckNotApplicable = 0, kCheckFound = 1, kCheckNone = 3;
// Reading attribute of a byte typed in a fixed input mode.
constexpr BYTE kFixedInputAttr = 0x10;

}  // namespace

bool CManager::AssociateSwitch() const {
  return m_pConvertEngine != nullptr && m_pConvertEngine->AssociateConvMode != 0;
}

void CManager::ClearAssociateCheck() {
  m_assocCheck = kCheckNone;
  m_assocAvailable = 0;
}

bool CManager::AssociatePartialAuto() {
  CConvertEngine* ce = m_pConvertEngine;
  return m_editState == 2 && ce->HenMode == 2 && GetKnblst() < ce->CurKanaLen;
}

void CManager::AssociateConvRequest() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || !ce->AssociateConvMode || !ce->AssociateConvCheckMode) return;
  if (AssociatePartialAuto()) return;
  ClearAssociateCheck();
  if (m_editState == 2 || m_editState == 4 || m_editState == 5 || m_editState == 6) {
    m_delayedRequest = 1;
    m_assocCheckDue = 1;
  }
}

void CManager::AssociateConvCheck(int fromRequest) {
  CConvertEngine* ce = m_pConvertEngine;
  if (fromRequest == 1) m_changeBits = 0;
  const short apply = getDecHisApplyMode();
  if (ce == nullptr || apply == 1 || apply == 2 || m_otherCand || !ce->AssociateConvCheckMode) {
    m_assocAvailable = 0;
    return;
  }
  if (fromRequest == 1 && !m_assocCheckDue) {
    m_assocAvailable = 0;
    return;
  }
  m_assocCheckDue = 0;
  if (m_assocShown) {
    m_assocAvailable = 0;
    return;
  }
  int span = 0;
  const int found = GetAssociate(0, &span);
  m_assocCheck = found == 2 ? kCheckNone : static_cast<DWORD>(found);
  m_assocAvailable = found == 1 ? 1 : 0;
}

// ---- The lookup ---------------------------------------------------------------------------

int CManager::GetAssociateCandidate(int mode, const WCHAR* key, const unsigned char* clauseInfo,
                                    const CConvertKatuFuzoData* ending, int ancillary,
                                    const CBunsetu* clause) {
  return DicGetAssociate(mode, key, clauseInfo, ending, ancillary, clause) == 1 ? 1 : 0;
}

void CManager::SetAssociateKey(const WCHAR* text, int units) {
  if (units > kKeyUnits) units = kKeyUnits;
  if (units < 0) units = 0;
  std::memcpy(m_assocKeyText, text, units * sizeof(WCHAR));
  m_assocKeyText[units] = 0;
  m_pAssocKey = m_assocKeyText;
}

int CManager::GetAssociate(int fetch, int* span) {
  CConvertEngine* ce = m_pConvertEngine;
  *span = 1;
  if (!AssociateSwitch() || m_editState == 0 || m_editState == 8 ||
      (m_editState == 7 && m_wndRequest == kWndListOpen) || m_assocShown ||
      !ce->BigBufAllocated) {
    return 0;
  }
  if (m_pAssociateDataMgr == nullptr) {
    m_pAssociateDataMgr = new (std::nothrow) CAssociateDataMgr();
    if (m_pAssociateDataMgr == nullptr) return 0;
  }
  std::unique_ptr<WCHAR[]> key(new (std::nothrow) WCHAR[kKeyUnits + 1]);
  if (key == nullptr) return 0;
  CConvertKatuFuzoData none;

  if (m_editState == 1) {
    // The typed reading as the display shows it; a reading typed in a
    // fixed input mode is never looked up.
    const int bytes = ce->PreKanaLen + ce->CurKanaLen;
    for (int i = 0; i < bytes && i < CE_MAX_KANA; ++i) {
      if (ce->KanaAttribute[i] & kFixedInputAttr) return 0;
    }
    int units = m_compLen < kKeyUnits ? m_compLen : kKeyUnits;
    std::memcpy(key.get(), m_compText, units * sizeof(WCHAR));
    key[units] = 0;
    const int found = GetAssociateCandidate(fetch, key.get(), nullptr, &none, 0, nullptr);
    SetAssociateKey(key.get(), units);
    return found ? 1 : 2;
  }

  // Converted: keys of three, two and one clauses from the current one.
  const short first = ce->PreBunsetuNum;
  const short clauses = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  int found = 0;
  int keyUnits = 0;
  int k = 2;
  unsigned char noInfo[HINSI_TBL_SIZE] = {};
  CConvertKatuFuzoData ending;
  for (; k >= 0; --k) {
    const int last = first + k;
    if (last >= clauses || last >= CE_MAX_BUNSETU) continue;
    for (int i = ce->KanaStopTbl[first]; i < ce->KanaStopTbl[last + 1] && i < CE_MAX_KANA; ++i) {
      if (ce->KanaAttribute[i] & kFixedInputAttr) return 0;
    }
    const HTBL2& word = ce->WordInfo[last];
    const BYTE b7 = static_cast<BYTE>(word.TangoNo >> 24);
    const BYTE b14 = word.HinsiInfo[6], b15 = word.HinsiInfo[7], b17 = word.HinsiInfo[9];
    if (word.AssocIdx != 0 || ((b17 & 0x08) && !(b14 & 0x08) && (b15 & 0x0F) != 4) ||
        (b7 & 0x01)) {
      return 2;
    }
    const int noteStart = ce->MentionStopTbl[first];
    int units = (ce->MentionStopTbl[last + 1] - noteStart) / 2;
    if (units > kKeyUnits) units = kKeyUnits;
    if (units < 0 || noteStart < 0 || noteStart + units * 2 > CE_MAX_KANA) return 2;
    std::memcpy(key.get(), ce->MentionString + noteStart, units * sizeof(WCHAR));
    // A comma or full stop that ends the clause's reading is not part of
    // the key but its ending.
    ending.SetKatuFuzo(0, 0, nullptr);
    const int lastRead = ce->KanaStopTbl[last + 1] - 1;
    const int clauseNote = ce->MentionStopTbl[last + 1] - ce->MentionStopTbl[last];
    if (word.FuzoYomiLen > 0 && word.FuzoYomiLen != 255 && clauseNote >= 2 && lastRead >= 0 &&
        lastRead < CE_MAX_KANA) {
      const unsigned char b = ce->KanaString[lastRead];
      if (b == ',' || b == '.' || b == 0xA1 || b == 0xA4) {
        ending.SetKatuFuzo(0, 1, &b);
        --units;
      }
    }
    key[units] = 0;
    keyUnits = units;
    found = GetAssociateCandidate(0, key.get(), noInfo, &ending, 0, nullptr);
    if (found) break;
    // Second try: the key up to the end of the clause's independent part,
    // with the clause's information bytes and its ending.
    const int stemUnits = (noteStart >= 0 ? (ce->MentionStopTbl[last] - noteStart) / 2 : 0) +
                          word.WordHyoLen / 2;
    if (stemUnits > 0 && stemUnits <= kKeyUnits && word.FuzoYomiLen != 255) {
      std::memcpy(key.get(), ce->MentionString + noteStart, stemUnits * sizeof(WCHAR));
      key[stemUnits] = 0;
      const int fuzo = word.FuzoYomiLen;
      const int start = ce->KanaStopTbl[last + 1] - fuzo;
      ending.SetKatuFuzo(0, 0, nullptr);
      if (start >= 0 && start + fuzo <= CE_MAX_KANA) {
        ending.SetKatuFuzo(word.EnchoLen <= fuzo ? word.EnchoLen : fuzo,
                           word.EnchoLen <= fuzo ? fuzo - word.EnchoLen : 0,
                           ce->KanaString + start);
      }
      keyUnits = stemUnits;
      found = GetAssociateCandidate(0, key.get(), word.HinsiInfo, &ending, 0, nullptr);
      if (found) break;
    }
  }
  if (k < 0) k = 0;
  *span = k + 1;
  if (fetch == 1 && found) {
    found = GetAssociateCandidate(1, key.get(), noInfo, &ending, 0, nullptr);
  }
  if (found) {
    SetAssociateKey(key.get(), keyUnits);
  } else if (first < CE_MAX_BUNSETU) {
    SetAssociateKey(reinterpret_cast<const WCHAR*>(ce->MentionString + ce->MentionStopTbl[first]),
                    (ce->MentionStopTbl[first + 1] - ce->MentionStopTbl[first]) / 2);
  }
  return found ? 1 : 2;
}

// ---- Function number 107 ----------------------------------------------------------------

void CManager::AssociateConvProc() {
  CConvertEngine* ce = m_pConvertEngine;
  SaveDicPtrCnt();
  m_assocCheck = kCheckNotApplicable;
  m_assocAvailable = 0;
  const short apply = getDecHisApplyMode();
  if (!AssociateSwitch() || apply == 1 || apply == 2 || AssociatePartialAuto() || m_otherCand) {
    return;
  }
  if (m_assocShown) {
    // Pressed again: the composition as it was before.
    m_assocShown = 0;
    m_assocAvailable = 0;
    JikohoInit();
    SysDisp();
    RestoreComposition();
    if (m_editState > 2) m_editState = 2;
    SepProofAllCall();
    SysDisp();
    return;
  }
  int span = 1;
  const int found = GetAssociate(1, &span);
  if (found != 1) {
    m_assocCheck = found == 2 ? kCheckNone : static_cast<DWORD>(found);
    return;
  }
  m_assocCheck = kCheckFound;
  YomiPut();
  SaveComposition();
  if (m_editState == 1) ClearAutoAbbrevString();
  m_dspSuppress = 1;
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  if (m_editState == 1) m_editState = 2;
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
  ResetDrmSearchInfo();
  if (span > 1) ConnectComposition(ce->PreBunsetuNum, span);
  m_assocShown = 1;
  m_assocAvailable = 0;
  m_editState = 2;
  m_kohoTitle[0] = 0;
  if (m_reconvFlag) m_reconvFlag = 2;
  JikohoInit();
  NextHen(1, 0);
  // The broader terms group the candidates that carry their number.
  clearKohoGroupList();
  if (m_pAssociateDataMgr != nullptr) {
    CSupConceptData group = {};
    for (unsigned long g = 0; m_pAssociateDataMgr->GetScptData(g, group); ++g) {
      for (short i = 0; i < ce->KohoCount; ++i) {
        const HTBL& row = ce->KohoTable[i];
        if ((row.HinsiInfo[9] & kAssocMark) && static_cast<DWORD>(row.AssocKohoNo) == group.dwPos) {
          addKohoGropuList(group.pHyoki, static_cast<unsigned long>(i));
          break;
        }
      }
    }
  }
  m_dspSuppress = 0;
  m_kohoCurrent = 0;
  JikohoDsp();
  if (m_wndRequest != -1) m_wndRequest = kWndShowAgain;
  if (m_wndRequest < 0) m_candContentsChanged = 1;
}

// ---- The candidate list --------------------------------------------------------------------

void CManager::NextHenAssoHen1st() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!AssociateSwitch() || m_pAssociateDataMgr == nullptr ||
      m_pAssociateDataMgr->GetDataNum() == 0) {
    return;
  }
  WCHAR text[kKeyUnits + 2];
  SetSepKohoData(0);
  m_kohoCount = 0;
  ce->KohoCount = 0;
  CAssociateData data = {};
  for (unsigned long i = 0; m_pAssociateDataMgr->GetData(i, data); ++i) {
    int n = 0;
    while (data.pHyoki != nullptr && data.pHyoki[n] != 0 && n < kKeyUnits + 1) {
      text[n] = data.pHyoki[n];
      ++n;
    }
    text[n] = 0;
    int filtered = n;
    ce->FilterKanaString(text, n, &filtered, 0);
    n = filtered;
    const short before = ce->KohoCount;
    if (!KohoListAdd(static_cast<short>(n), text, kAssocWord, before) || ce->KohoCount <= before) {
      break;
    }
    HTBL& row = ce->KohoTable[ce->KohoCount - 1];
    row.HinsiInfo[9] |= kAssocMark;
    row.AssocKohoNo = static_cast<SHORT>(i);
    row.GroupTop = 0x7FFF;
    row.GroupSub = 1;
  }
  SelectAssociateCandlidate(0);
}

void CManager::SelectAssociateCandlidate(int /*index*/) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!AssociateSwitch() || m_pAssociateDataMgr == nullptr) return;
  if (m_kohoCurrent >= ce->KohoCount) return;
  CAssociateData data = {};
  const HTBL& row = ce->KohoTable[m_kohoCurrent];
  if (!m_pAssociateDataMgr->GetData(static_cast<unsigned long>(row.AssocKohoNo), data)) return;
  if (m_pCmntManager != nullptr) {
    m_pCmntManager->initCmnt(0);
    m_pCmntManager->initYoureiCmnt();
  }
  m_assocCmntShown = m_kohoCurrent;
  if (m_pCmntManager != nullptr) m_pCmntManager->updateAllCmnt(1);
  SepProofAllCall();
}

void CManager::ReportAssociateChangeCandidate() {
  if (m_editState == 7) AssociateConvCheck(0);
  if (m_assocShown && m_youreiCmntShow) SelectAssociateCandlidate(0);
}

// ---- The composition ------------------------------------------------------------------------

void CManager::ConnectComposition(int p, int c) {
  CConvertEngine* ce = m_pConvertEngine;
  const int all = ce->PreBunsetuNum + ce->CurBunsetuNum;
  if (c <= 1 || p < ce->PreBunsetuNum || p + c > all || p + c > CE_MAX_BUNSETU) return;
  BYTE merged = 0;
  for (int i = p; i <= p + c - 2; ++i) {
    merged = static_cast<BYTE>(merged + (ce->MentionStopTbl[i + 1] - ce->MentionStopTbl[i]));
  }
  const HTBL2 last = ce->WordInfo[p + c - 1];
  HTBL2& into = ce->WordInfo[p];
  into.clear();
  into.WordHyoLen = static_cast<BYTE>(merged + last.WordHyoLen);
  into.FuzoYomiLen = last.FuzoYomiLen;
  into.TangoNo = kAssocWord;
  std::memcpy(into.HinsiInfo, last.HinsiInfo, sizeof into.HinsiInfo);
  into.HinsiInfo[9] |= kAssocMark;
  into.Route = last.Route;
  into.EnchoLen = last.EnchoLen;
  // The per-clause tables start again at p; the clauses after the merged
  // ones move up.
  unsigned char* bytes[] = {ce->CatStatetbl,   ce->CatPostbl,           ce->CatOwnptbl,
                            ce->CatOthptbl,    ce->CatOwnLentbl,        ce->CatOthLentbl,
                            ce->bunGakuTblDic, ce->Yl1stKohoTbl,        ce->PastYlmaxDicKohoTbl,
                            ce->PastYlmaxAllKohoTbl};
  const int gap = c - 1;
  for (unsigned char* t : bytes) {
    if (t == nullptr) continue;
    t[p] = 0;
    for (int i = p + 1; i + gap < CE_MAX_BUNSETU; ++i) t[i] = t[i + gap];
    for (int i = CE_MAX_BUNSETU - gap; i < CE_MAX_BUNSETU; ++i) t[i] = 0;
  }
  if (ce->bunGakuTbl != nullptr) {
    short* t = ce->bunGakuTbl;
    t[p] = 0;
    for (int i = p + 1; i + gap < CE_MAX_BUNSETU; ++i) t[i] = t[i + gap];
    for (int i = CE_MAX_BUNSETU - gap; i < CE_MAX_BUNSETU; ++i) t[i] = 0;
  }
  for (int i = p + 1; i + gap <= CE_MAX_BUNSETU; ++i) {
    ce->KanaStopTbl[i] = ce->KanaStopTbl[i + gap];
    ce->MentionStopTbl[i] = ce->MentionStopTbl[i + gap];
  }
  for (int i = p + 1; i + gap < CE_MAX_BUNSETU; ++i) {
    ce->WordInfo[i] = ce->WordInfo[i + gap];
    ce->WideTbl[i] = ce->WideTbl[i + gap];
  }
  for (int i = CE_MAX_BUNSETU - gap; i < CE_MAX_BUNSETU; ++i) {
    ce->WordInfo[i].clear();
    ce->WideTbl[i].clear();
  }
  for (int i = CE_MAX_BUNSETU - gap + 1; i <= CE_MAX_BUNSETU; ++i) {
    ce->KanaStopTbl[i] = 0;
    ce->MentionStopTbl[i] = 0;
  }
  ce->CurBunsetuNum = static_cast<short>(ce->CurBunsetuNum - gap);
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  m_kohoPageTop = 0;
  m_kohoPageEnd = 0;
}

void CManager::SaveComposition() {
  if (m_pAssocSnapshot == nullptr) {
    m_pAssocSnapshot.reset(new (std::nothrow) CompositionSnapshot);
    if (m_pAssocSnapshot == nullptr) return;
  }
  m_assocSnapshotValid = CaptureComposition(m_pAssocSnapshot.get()) ? 1 : 0;
}

void CManager::RestoreComposition() {
  if (m_pAssocSnapshot == nullptr || !m_assocSnapshotValid) return;
  ApplyComposition(*m_pAssocSnapshot, false);
  m_assocSnapshotValid = 0;
  *m_pAssocSnapshot = CompositionSnapshot();
}
