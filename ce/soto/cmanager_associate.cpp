// CManager: associate conversion.
//
// After a conversion or commit the editing code marks that an association
// check is due; the host answers the delayed-request code 1 with request
// 297, which looks the current clause (or the typed reading) up and
// reports whether associated words exist. Function number 107 saves the
// composition, merges the clauses the association key spans and shows the
// associated words as a candidate list grouped under their broader terms;
// pressing it again while they are shown gives the saved composition back.
// The lookup itself asks the association engine, an outside module
// (DicGetAssociate, below).
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/associate_search.h"
#include "ce/soto/cmanager.h"
#include "common/dic_request.h"
#include "common/hinsi_view.h"
#include "common/minor_hinsi.h"
#include "common/text_units.h"
#include "modules/api/association_engine.h"
#include "platform/cm_conf.h"
#include "platform/itaiji.h"
#include "platform/mstring.h"
#include "platform/mv_osdepend.h"
#include "platform/ucs_width.h"

namespace {

constexpr DWORD kAssocWord = 0x84000000;  // the candidate word of an association candidate
constexpr BYTE kAssocMark = 0x08;         // byte 17 of a row or entry
// Longest lookup key in UTF-16 units. Buffers that hold a key are one unit larger for the
// terminator.
constexpr int kKeyUnits = 100;
// Check states reported to the host.
constexpr DWORD kCheckNotApplicable = 0, kCheckFound = 1, kCheckNone = 3;
// Reading attribute of a byte typed in a fixed input mode.
constexpr BYTE kFixedInputAttr = 0x10;

}  // namespace

// Also stands in for a null test of the engine: callers that evaluate this first may use
// m_pConvertEngine afterwards.
bool CManager::AssociateSwitch() const {
  return m_pConvertEngine != nullptr && m_pConvertEngine->AssociateConvMode != 0;
}

// The cleared state is "none found" (3), not "not applicable" (0), which AssociateConvProc sets
// when it starts.
void CManager::ClearAssociateCheck() {
  m_assocCheck = kCheckNone;
  m_assocAvailable = 0;
}

// Uses the engine without a null test, so the caller must have made one. AssociateConvProc relies
// on the order of its || chain for this: AssociateSwitch fails first when there is no engine.
bool CManager::AssociatePartialAuto() {
  CConvertEngine* ce = m_pConvertEngine;
  return m_editState == kEditConverted && ce->HenMode == 2 && GetKnblst() < ce->CurKanaLen;
}

// Marks a check as due without looking anything up; the lookup waits for AssociateConvCheck. When
// the feature is off, or AssociatePartialAuto holds, the earlier check result stays as it was. In
// an edit state outside the four listed, the result is cleared but no check is asked for.
void CManager::AssociateConvRequest() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || !ce->AssociateConvMode || !ce->AssociateConvCheckMode) return;
  if (AssociatePartialAuto()) return;
  ClearAssociateCheck();
  if (m_editState == kEditConverted || m_editState == kEditKanaForm || m_editState == kEditTypedForm || m_editState == kEditHalfWidthForm) {
    m_delayedRequest = 1;
    m_assocCheckDue = 1;
  }
}

// With fromRequest 1 this answers the delayed request and insists on the due mark;
// ReportAssociateChangeCandidate passes 0 and is served without it. The early returns withdraw
// m_assocAvailable but leave m_assocCheck at its last value.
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
  // The mark is used up here, so a second request with no new AssociateConvRequest in between
  // reports nothing available.
  m_assocCheckDue = 0;
  if (m_assocShown) {
    m_assocAvailable = 0;
    return;
  }
  int span = 0;
  const int found = GetAssociate(0, &span);
  // Maps the lookup result to the host's states: 0 stays 0 (not applicable), 1 stays 1 (found),
  // and 2 becomes 3 (none).
  m_assocCheck = found == 2 ? kCheckNone : static_cast<DWORD>(found);
  m_assocAvailable = found == 1 ? 1 : 0;
}

// ---- The lookup ---------------------------------------------------------------------------

int CManager::GetAssociateCandidate(int mode, const WCHAR* key, const unsigned char* clauseInfo,
                                    const CConvertKatuFuzoData* ending, int ancillary,
                                    const CBunsetu* clause) {
  return DicGetAssociate(mode, key, clauseInfo, ending, ancillary, clause) == 1 ? 1 : 0;
}

// Keeps a private copy of the key, since the callers pass a temporary buffer or the engine's live
// notation. The length is forced into 0 to 100: 130 units are cut to 100, and a negative length
// gives an empty key.
void CManager::SetAssociateKey(const WCHAR* text, int units) {
  if (units > kKeyUnits) units = kKeyUnits;
  if (units < 0) units = 0;
  std::memcpy(m_assocKeyText, text, units * sizeof(WCHAR));
  m_assocKeyText[units] = 0;
  m_pAssocKey = m_assocKeyText;
}

// Returns 0 when a lookup does not apply, 1 when words exist and 2 when none do. span receives the
// number of clauses the key covers. With fetch 0 the engine is only asked; with fetch 1 the
// candidate store is filled as well. Must run before m_assocShown is set, because a shown list
// makes it return 0.
int CManager::GetAssociate(int fetch, int* span) {
  CConvertEngine* ce = m_pConvertEngine;
  *span = 1;
  if (!AssociateSwitch() || m_editState == kEditEmpty || m_editState == kEditKugiri ||
      (m_editState == kEditCandidateList && m_wndRequest == kWndDirect) || m_assocShown ||
      !ce->BigBufAllocated) {
    return 0;
  }
  // Created at the first lookup and kept for later ones. DicGetAssociate gives up without it.
  if (m_pAssociateDataMgr == nullptr) {
    m_pAssociateDataMgr = new (std::nothrow) CAssociateDataMgr();
    if (m_pAssociateDataMgr == nullptr) return 0;
  }
  std::unique_ptr<WCHAR[]> key(new (std::nothrow) WCHAR[kKeyUnits + 1]);
  if (key == nullptr) return 0;
  CConvertKatuFuzoData none;

  if (m_editState == kEditReading) {
    // The typed reading as the display shows it; a reading typed in a
    // fixed input mode is never looked up.
    const int bytes = ce->PreKanaLen + ce->CurKanaLen;
    // One fixed-input byte is enough to make the whole reading "not applicable" (0), which differs
    // from "none found" (2).
    for (int i = 0; i < bytes && i < CE_MAX_KANA; ++i) {
      if (ce->KanaAttribute[i] & kFixedInputAttr) return 0;
    }
    int units = m_compLen < kKeyUnits ? m_compLen : kKeyUnits;
    std::memcpy(key.get(), m_compText, units * sizeof(WCHAR));
    key[units] = 0;
    // There is a single key here, so fetch is handed on directly and no trial lookup comes first.
    // span keeps the 1 set at the top.
    const int found = GetAssociateCandidate(fetch, key.get(), nullptr, &none, 0, nullptr);
    SetAssociateKey(key.get(), units);
    return found ? 1 : 2;
  }

  // Converted: keys of three, two and one clauses from the current one.
  const short first = ce->PreBunsetuNum;
  // Index one past the last clause. With PreBunsetuNum 1 and CurBunsetuNum 2 it is 3: k = 2 would
  // need clause 3 and is skipped, k = 1 covers clauses 1 and 2, and k = 0 covers clause 1 alone.
  const short clauses = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  int found = 0;
  int keyUnits = 0;
  int k = 2;
  unsigned char noInfo[HINSI_TBL_SIZE] = {};
  CConvertKatuFuzoData ending;
  // Longest key first, so the widest match wins and k + 1 becomes the span.
  for (; k >= 0; --k) {
    const int last = first + k;
    if (last >= clauses || last >= CE_MAX_BUNSETU) continue;
    // This test covers the reading of the whole key. A fixed-input byte in a later clause
    // therefore ends the lookup even if a shorter key would have left that clause out.
    for (int i = ce->KanaStopTbl[first]; i < ce->KanaStopTbl[last + 1] && i < CE_MAX_KANA; ++i) {
      if (ce->KanaAttribute[i] & kFixedInputAttr) return 0;
    }
    const HTBL2& word = ce->WordInfo[last];
    // The top byte of the word number. For kAssocWord it is 0x84, whose lowest bit is clear, so a
    // merged association clause is recognised by the mark in HinsiInfo[9] and not by the b7 test.
    const BYTE b7 = static_cast<BYTE>(word.TangoNo >> 24);
    const BYTE b14 = HinsiView(word.HinsiInfo).Attr2(), b15 = HinsiView(word.HinsiInfo).Origin(),
               b17 = word.HinsiInfo[9];
    if (word.AssocIdx != 0 || ((b17 & 0x08) && !(b14 & 0x08) && (b15 & 0x0F) != 4) ||
        (b7 & 0x01)) {
      // Ends the lookup instead of trying a shorter key. As the longest key is tried first, a last
      // clause ruled out here also rules out the keys before it.
      return 2;
    }
    // The stop tables of the notation count bytes, hence the division by two: stops 4 and 12 give
    // a key of 4 units.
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
    // 255 in FuzoYomiLen is kept apart from real lengths here and in the second try. The clause
    // must have at least one unit of notation, because one is taken off the key below.
    if (word.FuzoYomiLen > 0 && word.FuzoYomiLen != 255 && clauseNote >= 2 && lastRead >= 0 &&
        lastRead < CE_MAX_KANA) {
      const unsigned char b = ce->KanaString[lastRead];
      // ASCII comma and full stop, then the single-byte JIS katakana codes for the ideographic
      // full stop (0xA1) and comma (0xA4).
      if (b == ',' || b == '.' || b == 0xA1 || b == 0xA4) {
        ending.SetKatuFuzo(0, 1, &b);
        --units;
      }
    }
    key[units] = 0;
    keyUnits = units;
    // Asked with mode 0 whatever fetch is, so the store is not filled while the span is still
    // being sought. The zeroed information bytes stand for no particular clause.
    found = GetAssociateCandidate(0, key.get(), noInfo, &ending, 0, nullptr);
    if (found) break;
    // Second try: the key up to the end of the clause's independent part,
    // with the clause's information bytes and its ending.
    const int stemUnits = (noteStart >= 0 ? (ce->MentionStopTbl[last] - noteStart) / 2 : 0) +
                          word.WordHyoLen / 2;
    // The stem is the notation of the clauses before the last one plus the last one's WordHyoLen.
    // With 6 bytes before it and a WordHyoLen of 4, the key is 3 + 2 = 5 units.
    if (stemUnits > 0 && stemUnits <= kKeyUnits && word.FuzoYomiLen != 255) {
      std::memcpy(key.get(), ce->MentionString + noteStart, stemUnits * sizeof(WCHAR));
      key[stemUnits] = 0;
      const int fuzo = word.FuzoYomiLen;
      const int start = ce->KanaStopTbl[last + 1] - fuzo;
      // Cleared before the range test, so a mark taken as the ending in the first try cannot
      // remain when the reading lies out of range.
      ending.SetKatuFuzo(0, 0, nullptr);
      if (start >= 0 && start + fuzo <= CE_MAX_KANA) {
        // Splits the attached reading in two: the first EnchoLen bytes, then the rest. An EnchoLen
        // of 1 in a reading of 3 gives 1 and 2; an EnchoLen above the total puts everything in the
        // first part.
        ending.SetKatuFuzo(word.EnchoLen <= fuzo ? word.EnchoLen : fuzo,
                           word.EnchoLen <= fuzo ? fuzo - word.EnchoLen : 0,
                           ce->KanaString + start);
      }
      keyUnits = stemUnits;
      found = GetAssociateCandidate(0, key.get(), word.HinsiInfo, &ending, 0, nullptr);
      if (found) break;
    }
  }
  // The loop leaves k at -1 when no key matched; this brings the reported span back to one clause.
  if (k < 0) k = 0;
  *span = k + 1;
  // The store is filled now that key and span are settled. The key and ending are those of the try
  // that succeeded. If this call brings nothing, found drops to 0 and the result is 2.
  if (fetch == 1 && found) {
    found = GetAssociateCandidate(1, key.get(), noInfo, &ending, 0, nullptr);
  }
  if (found) {
    SetAssociateKey(key.get(), keyUnits);
  } else if (first < CE_MAX_BUNSETU) {
    // Without a match the remembered key is the notation of the current clause alone, cut or
    // emptied by SetAssociateKey if its length is out of range.
    SetAssociateKey(reinterpret_cast<const WCHAR*>(ce->MentionString + ce->MentionStopTbl[first]),
                    (ce->MentionStopTbl[first + 1] - ce->MentionStopTbl[first]) / 2);
  }
  return found ? 1 : 2;
}

// ---- Function number 107 ----------------------------------------------------------------

void CManager::AssociateConvProc() {
  // Toggles the association list: a press while it is shown restores the saved composition,
  // otherwise it looks up, saves, merges and builds the list. Returning at the first tests leaves
  // the check state at "not applicable".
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
    // The list is gone after the restore, so a state numbered above kEditConverted is brought down
    // to it.
    if (m_editState > kEditConverted) m_editState = kEditConverted;
    SepProofAllCall();
    SysDisp();
    return;
  }
  int span = 1;
  // Looked up before anything is altered: if no words exist, the method can return with the
  // composition untouched.
  const int found = GetAssociate(1, &span);
  if (found != 1) {
    m_assocCheck = found == 2 ? kCheckNone : static_cast<DWORD>(found);
    return;
  }
  m_assocCheck = kCheckFound;
  YomiPut();
  // Must come before the state change and ConnectComposition below, which overwrite what the next
  // press has to give back.
  SaveComposition();
  if (m_editState == kEditReading) ClearAutoAbbrevString();
  // Stays raised while clauses and candidates are rebuilt and is lowered just before JikohoDsp,
  // the first display call after the list is complete.
  m_dspSuppress = 1;
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  if (m_editState == kEditReading) m_editState = kEditConverted;
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
  ResetDrmSearchInfo();
  // A span of 1 has nothing to merge. For a wider one the clauses become a single clause at
  // PreBunsetuNum, which the candidates then replace as a whole.
  if (span > 1) ConnectComposition(ce->PreBunsetuNum, span);
  m_assocShown = 1;
  m_assocAvailable = 0;
  m_editState = kEditConverted;
  m_kohoTitle[0] = 0;
  if (m_reconvFlag) m_reconvFlag = 2;
  JikohoInit();
  // The grouping below searches ce->KohoTable, so the candidates must be in place by the time this
  // returns.
  NextHen(1, 0);
  // The broader terms group the candidates that carry their number.
  clearKohoGroupList();
  if (m_pAssociateDataMgr != nullptr) {
    CSupConceptData group = {};
    for (unsigned long g = 0; m_pAssociateDataMgr->GetScptData(g, group); ++g) {
      // Finds the row whose store number equals the group's position and puts the heading there.
      // The break gives a group one heading at most, and a group without such a row gets none.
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
  if (m_wndRequest != kWndNone) m_wndRequest = kWndShowAgain;
  if (m_wndRequest < 0) m_candContentsChanged = 1;
}

// ---- The candidate list --------------------------------------------------------------------

void CManager::NextHenAssoHen1st() {
  // Rebuilds the candidate table from the association store. If the store is missing or empty, the
  // existing candidates are left alone.
  CConvertEngine* ce = m_pConvertEngine;
  if (!AssociateSwitch() || m_pAssociateDataMgr == nullptr ||
      m_pAssociateDataMgr->GetDataNum() == 0) {
    return;
  }
  // Holds up to 101 units and a terminator, matching the limit in the copying loop below.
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
    // Filters the text in place and returns the new length, which is the one to pass on.
    ce->FilterKanaString(text, n, &filtered, 0);
    n = filtered;
    const short before = ce->KohoCount;
    // Success is judged by the table having grown as well as by the return value, because the code
    // below writes to the last row. The first refusal ends the list.
    if (!KohoListAdd(static_cast<short>(n), text, kAssocWord, before) || ce->KohoCount <= before) {
      break;
    }
    HTBL& row = ce->KohoTable[ce->KohoCount - 1];
    row.HinsiInfo[9] |= kAssocMark;
    // The entry's index in the store. SelectAssociateCandlidate uses it to get from a row back to
    // its entry, and AssociateConvProc matches it against the group positions.
    row.AssocKohoNo = static_cast<SHORT>(i);
    row.GroupTop = 0x7FFF;
    row.GroupSub = 1;
  }
  SelectAssociateCandlidate(0);
}

// Works on m_kohoCurrent; the argument is ignored. Comments are refreshed only if the current row
// exists and its number is still in the store.
void CManager::SelectAssociateCandlidate(int /*index*/) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!AssociateSwitch() || m_pAssociateDataMgr == nullptr) return;
  if (m_kohoCurrent >= ce->KohoCount) return;
  CAssociateData data = {};
  const HTBL& row = ce->KohoTable[m_kohoCurrent];
  // The fetched entry serves as a check that it exists; its contents are not read here.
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
  // Passes 0 because moving through candidates leaves no due mark behind. While the association
  // list is shown, the call merely withdraws the availability.
  if (m_editState == kEditCandidateList) AssociateConvCheck(0);
  if (m_assocShown && m_youreiCmntShow) SelectAssociateCandlidate(0);
}

// ---- The composition ------------------------------------------------------------------------

void CManager::ConnectComposition(int p, int c) {
  // Turns the c clauses from p on into one clause at p. The range must lie inside the current
  // clauses; a count of one or less, or a range outside them, changes nothing.
  CConvertEngine* ce = m_pConvertEngine;
  const int all = ce->PreBunsetuNum + ce->CurBunsetuNum;
  if (c <= 1 || p < ce->PreBunsetuNum || p + c > all || p + c > CE_MAX_BUNSETU) return;
  // Notation bytes of all merged clauses but the last. Clauses of 4 and 6 bytes before a last one
  // with a WordHyoLen of 4 give 10 here and 14 for the merged clause.
  BYTE merged = 0;
  for (int i = p; i <= p + c - 2; ++i) {
    merged = static_cast<BYTE>(merged + (ce->MentionStopTbl[i + 1] - ce->MentionStopTbl[i]));
  }
  const HTBL2 last = ce->WordInfo[p + c - 1];
  HTBL2& into = ce->WordInfo[p];
  // Cleared first, so fields not copied below do not keep values of the old first clause. Ending
  // lengths, information bytes and route come from the last clause, where the merged reading ends.
  into.clear();
  into.WordHyoLen = static_cast<BYTE>(merged + last.WordHyoLen);
  into.FuzoYomiLen = last.FuzoYomiLen;
  into.TangoNo = kAssocWord;
  std::memcpy(into.HinsiInfo, last.HinsiInfo, sizeof into.HinsiInfo);
  // The mark that makes GetAssociate treat this clause as already associated.
  into.HinsiInfo[9] |= kAssocMark;
  into.Route = last.Route;
  into.EnchoLen = last.EnchoLen;
  // The per-clause tables start again at p; the clauses after the merged
  // ones move up.
  unsigned char* bytes[] = {ce->CatStatetbl,   ce->CatPostbl,           ce->CatOwnptbl,
                            ce->CatOthptbl,    ce->CatOwnLentbl,        ce->CatOthLentbl,
                            ce->bunGakuTblDic, ce->Yl1stKohoTbl,        ce->PastYlmaxDicKohoTbl,
                            ce->PastYlmaxAllKohoTbl};
  // Number of entries that vanish. With p = 1 and c = 3 it is 2: entry 1 is reset, entry 4 moves
  // to 2, entry 5 to 3, and the last two entries are cleared.
  const int gap = c - 1;
  for (unsigned char* t : bytes) {
    // A table that is not allocated is passed over.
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
  // The stop tables have one entry more than there are clauses, hence <= here. Entry p stays, and
  // p + 1 takes the end of the last merged clause: stops 0, 3, 5, 9 with p = 0 and c = 2 become 0,
  // 5, 9.
  for (int i = p + 1; i + gap <= CE_MAX_BUNSETU; ++i) {
    ce->KanaStopTbl[i] = ce->KanaStopTbl[i + gap];
    ce->MentionStopTbl[i] = ce->MentionStopTbl[i + gap];
  }
  // Starts after p, so the merged word written above is preserved, as is the old WideTbl entry of
  // the first clause.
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
  // The candidate position and page belonged to a clause that no longer exists in that form.
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  m_kohoPageTop = 0;
  m_kohoPageEnd = 0;
}

void CManager::SaveComposition() {
  // The snapshot object is allocated once and reused. If that fails, nothing is saved and
  // RestoreComposition later does nothing.
  if (m_pAssocSnapshot == nullptr) {
    m_pAssocSnapshot.reset(new (std::nothrow) CompositionSnapshot);
    if (m_pAssocSnapshot == nullptr) return;
  }
  // Valid only if the capture succeeded; RestoreComposition goes by this flag and not by the
  // pointer alone.
  m_assocSnapshotValid = CaptureComposition(m_pAssocSnapshot.get()) ? 1 : 0;
}

void CManager::RestoreComposition() {
  // A snapshot can be applied once. Afterwards the flag is cleared and the contents are replaced
  // by an empty snapshot, so a second call has no effect.
  if (m_pAssocSnapshot == nullptr || !m_assocSnapshotValid) return;
  ApplyComposition(*m_pAssocSnapshot, false);
  m_assocSnapshotValid = 0;
  *m_pAssocSnapshot = CompositionSnapshot();
}

// ---- The association engine ---------------------------------------------------------------
//
// An outside module, bound once per session when association dictionaries
// are named or kanji input starts; without it association stays off.

namespace {

CQuibAssocEngine* Engine(void* object) { return static_cast<CQuibAssocEngine*>(object); }

constexpr char kAssocModule[] = "quib20se.so";
// Shared limit for one search: own notation, headwords and related words all count towards it.
constexpr int kMaxAdded = 400;
constexpr int kExplanationUnits = 691;
constexpr int kEndFormUnits = 100;
constexpr int kHeadwordHinsi = 241;  // inflects a headword as the clause's own word
// The top byte of a word id is the index of its dictionary, so ids below this limit have an index
// from 0 to 9.
constexpr DWORD kNamedDicLimit = 0x0A000000;

// Bits of the width flag word (ZnhnHykType): the letters' two modes, the
// letters' and digits' "as learned" bits, and the digits' two modes. The
// first letter mode goes with the first digit mode and the symbol list
// ZnhnZenKigo, the second with the second and ZnhnHanKigo.
constexpr DWORD kLetterBits = 0x300, kLetterMode1 = 0x100;
// kAnyLetterBits is the two mode bits and the "as learned" bit together (0x300 | 0x400).
constexpr DWORD kLetterLearn = 0x400, kAnyLetterBits = 0x700;
constexpr DWORD kDigitLearn = 0x40000, kDigitMode1 = 0x10000, kDigitMode2 = 0x20000;

// Appends `add` to a symbol list of the width settings when both fit under
// the list's limit together.
void MoveSymbols(unsigned char* list, unsigned char* add) {
  // Sizes are taken before copying. 30 and 9 symbols make 39 and are joined; 30 and 12 make 42,
  // and both lists stay unchanged.
  const size_t a = std::strlen(reinterpret_cast<char*>(list));
  const size_t b = std::strlen(reinterpret_cast<char*>(add));
  if (a + b >= 40) return;
  // The extra byte carries the terminator along. Emptying the source afterwards keeps a moved
  // symbol from standing in two lists.
  std::memcpy(list + a, add, b + 1);
  add[0] = 0;
}

bool HasSymbol(const unsigned char* list, unsigned char c) {
  return std::strchr(reinterpret_cast<const char*>(list), c) != nullptr;
}

}  // namespace

// Writes the word kinds to search for as a zero-terminated list in order of preference, without
// duplicates, and returns their count. The buffer needs kAssocFilterBytes + 1 bytes.
int MakeAssociateFilter(const int* numbers, BYTE* filter) {
  static constexpr BYTE kGeneral[] = {0x01, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
                                      0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x27, 0x28};
  std::vector<BYTE> list;
  auto push = [&list](std::initializer_list<BYTE> bytes) {
    for (BYTE b : bytes) {
      if (list.size() < 256) list.push_back(b);
    }
  };
  auto pushGeneral = [&list]() {
    for (BYTE b : kGeneral) {
      if (list.size() < 256) list.push_back(b);
    }
  };
  // Without kinds from a clause, 0xF0 leads and the general set follows; with them, the clause's
  // own kinds lead and 0xF0 closes the list.
  if (numbers == nullptr || numbers[0] == 0) {
    push({0xF0});
    pushGeneral();
  } else {
    bool general = false;
    for (int i = 0; i < CMinorHinsi::kMaxHinsiNo && numbers[i] != 0; ++i) {
      const int n = numbers[i];
      push({static_cast<BYTE>(n)});
      // The general set goes in once, right behind the first number that calls for it. For the
      // single number 9 the distinct order is 9, the other sixteen general kinds, 0x23, then 0xF0.
      if (!general && ((n >= 1 && n <= 22) || n == 35 || (n >= 40 && n <= 42))) {
        general = true;
        pushGeneral();
      }
      // Kinds that are searched together: 9, 12 and 35 bring in one another, as do 11, 12 and 39,
      // while 25 brings in the first trio. 12 belongs to both groups and adds both.
      if (n == 9 || n == 12 || n == 35) push({0x09, 0x0C, 0x23});
      if (n == 25) push({0x19, 0x09, 0x0C, 0x23});
      if (n == 11 || n == 12 || n == 39) push({0x0B, 0x0C, 0x27});
    }
    push({0xF0});
  }
  int out = 0;
  for (BYTE b : list) {
    if (out == kAssocFilterBytes) break;
    // Looks only at the bytes already written, since the caller's buffer is not initialised. The
    // first occurrence keeps its place.
    if (std::memchr(filter, b, out) != nullptr) continue;
    filter[out++] = b;
  }
  filter[out] = 0;
  return out;
}

namespace {

// What one candidate search hands each candidate it adds.
struct AssociateSession {
  CAssociateDataMgr* store;
  CConvertEngine* engine;
  // May be null; candidates are then stored without inflection.
  CAnalysis* analysis;
  // Null when the key is a typed reading, which has no clause.
  const unsigned char* clauseInfo;
  const CConvertKatuFuzoData* ending;
  int ancillary;
  const CBunsetu* clause;
};

// One association candidate into the store, inflected to the clause, with
// its end form and its explanation (headed by the dictionary's name and the
// broader term; names may be null). 1 when stored.
int AddAssociateCandidate(const AssociateSession& s, long position, const WCHAR* notation,
                          int hinsiNo, const unsigned char* reading, DWORD id, DWORD flags,
                          const WCHAR* explanation, const WCHAR* broader,
                          const WCHAR (*names)[kAssocNameUnits]) {
  CConvertEngine* ce = s.engine;
  if (s.store == nullptr || ce == nullptr || notation == nullptr) return 0;
  std::unique_ptr<WCHAR[]> unified(new (std::nothrow) WCHAR[kAssocNotation]);
  std::unique_ptr<WCHAR[]> inflected(new (std::nothrow) WCHAR[kAssocNotation]);
  std::unique_ptr<WCHAR[]> endForm(new (std::nothrow) WCHAR[kAssocNotation]);
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[kExplanationUnits + 1]);
  // All four buffers are needed; a failed allocation skips this candidate and reports 0.
  if (!unified || !inflected || !endForm || !text) return 0;

  bool explained = false;
  if (explanation != nullptr && explanation[0] != 0) {
    std::u16string made;
    // An id of 0x03000012 gives dictionary 3. The limit is tested before names is indexed with it.
    const DWORD dic = id / 0x1000000;
    if (names != nullptr && id < kNamedDicLimit && names[dic][0] != 0) {
      made += u"《";
      made.append(reinterpret_cast<const char16_t*>(names[dic]),
                  quibtext::UnitLength(names[dic], kAssocNameUnits - 1));
      // The line break is a backslash followed by the letter n, two characters of text and not a
      // control character.
      made += u"》\\n";
    }
    if (broader != nullptr && broader[0] != 0) {
      made += u"■";
      made.append(reinterpret_cast<const char16_t*>(broader),
                  quibtext::UnitLength(broader, kAssocNameUnits - 1));
      made += u"\\n";
    }
    made.append(reinterpret_cast<const char16_t*>(explanation),
                quibtext::UnitLength(explanation, kAssocExplanation - 1));
    // The headings count towards the limit too, so a long explanation loses its end and the
    // headings stay.
    if (made.size() > static_cast<size_t>(kExplanationUnits)) made.resize(kExplanationUnits);
    std::memcpy(text.get(), made.data(), made.size() * sizeof(WCHAR));
    text[made.size()] = 0;
    explained = true;
  }

  // The width is settled before inflecting, because both the inflected form and the end form are
  // built from this text.
  UnifyAssociateWidth(ce, notation, unified.get());
  const int stemUnits = static_cast<int>(quibtext::UnitLength(unified.get(), kAssocKeyUnits));
  inflected[0] = 0;
  if (s.analysis != nullptr) {
    // A null broader term marks the clause's own notation or a headword. Related words pass a
    // buffer that may be empty but is not null, so they keep their own hinsiNo.
    s.analysis->CvtKatuFuzo(nullptr, unified.get(), broader == nullptr ? kHeadwordHinsi : hinsiNo,
                            s.ending, s.clauseInfo, s.ancillary, 0, s.clause, inflected.get(), 0);
  }
  // No inflected form came back, or there is no analysis: the stem is offered as it is, terminator
  // included.
  if (inflected[0] == 0) std::memcpy(inflected.get(), unified.get(), sizeof(WCHAR) * (stemUnits + 1));
  inflected[kAssocNotation - 1] = 0;
  ce->GetSyuusikeiHyoki(endForm.get(), unified.get(), stemUnits, static_cast<unsigned char>(hinsiNo));
  endForm[kEndFormUnits] = 0;
  return s.store->Add(position, inflected.get(), reading, hinsiNo, stemUnits, endForm.get(), id,
                      explained ? text.get() : nullptr, flags);
}

}  // namespace

// Does nothing if an engine is already bound. A failure at any step leaves the members unset, so a
// later call tries again.
void CManager::initDsyEngine() {
  if (m_pDsyEngine != nullptr) return;
  // By its absolute path in the server-modules folder, never along the
  // loader's search path.
  char* path = AllocAndMakePath(GetQuibServerModulesDir(), kAssocModule);
  if (path == nullptr) return;
  void* module = path[0] == '/' ? QbLoadLibrary(path) : nullptr;
  std::free(path);
  if (module == nullptr) return;
  auto construct =
      reinterpret_cast<QBSE_ConstructFn>(QbGetProcAddress(module, "QBSE_Construct"));
  // A module without the entry point, or one that constructs nothing, is unloaded again.
  CQuibAssocEngine* engine = construct != nullptr ? construct() : nullptr;
  if (engine == nullptr) {
    QbFreeLibrary(module);
    return;
  }
  // Stored before the dictionary names are replayed, because the Dsy methods do nothing while
  // m_pDsyEngine is null.
  m_hDsyModule = module;
  m_pDsyEngine = engine;
  engine->Initialize();
  // The settings from the open are pending once; the flag is dropped first so that they are not
  // replayed a second time.
  if (!m_bSynDataSet) return;
  m_bSynDataSet = 0;
  if (m_dsyOnMemoryPending != 0) {
    engine->SetOnMemoryOn();
  } else {
    engine->SetOnMemoryOff();
  }
  // The dictionaries the open parameters named, as request 151 names them.
  // Its handler runs directly: a request cycle inside the one that bound
  // the engine (kanji-on) would take that request's before-state as its
  // own, and the host would then never see the mode that kanji-on set.
  QUIBCEPACKET* packet = NewOwnPacket(0, 0);
  packet->pArg[0] = nullptr;
  for (int i = 0; i < QUIBOP_LIST_COUNT && i < kAssocDicCount; ++i) {
    // These are pointers into m_synPath, not copies, so the strings have to live until the handler
    // has run. An empty name goes in as null.
    packet->pArg[1 + i] = m_synPath[i].empty() ? nullptr : const_cast<char*>(m_synPath[i].c_str());
  }
  packet->pArg[11] = m_synValue;
  const WORD changes = m_changeBits;
  setAssociateDicFilename(packet, 0);
  // Puts back the change bits of the request being served, which the handler may have altered.
  m_changeBits = changes;
  // The packet still points into the strings that the next line frees. Swapping with an empty
  // string gives their memory back, which clear() need not do.
  std::memset(packet, 0, sizeof *packet);
  for (std::string& name : m_synPath) std::string().swap(name);
}

// The names are dropped even when no engine was bound, since they may still be waiting for one.
void CManager::deinitDsyEngine() {
  for (std::string& name : m_synPath) std::string().swap(name);
  if (m_pDsyEngine == nullptr) return;
  // An exception while unloading is swallowed, so the pointers below are reset in every case and
  // initDsyEngine can bind anew.
  try {
    QbFreeLibrary(m_hDsyModule);
  } catch (...) {
  }
  m_hDsyModule = nullptr;
  m_pDsyEngine = nullptr;
  m_pDsyContext = nullptr;
}

// Has no effect before the engine is bound; initDsyEngine applies m_dsyOnMemoryPending at that
// point if open settings are pending.
void CManager::DsySetOnMemory(bool on) {
  if (m_pDsyEngine == nullptr) return;
  if (on) {
    Engine(m_pDsyEngine)->SetOnMemoryOn();
  } else {
    Engine(m_pDsyEngine)->SetOnMemoryOff();
  }
}

int CManager::DsySetDic(int index, const char* name, DWORD flag) {
  if (m_pDsyEngine == nullptr) return 0;
  return Engine(m_pDsyEngine)->SetDic(name, flag, index) != 0 ? 1 : 0;
}

// The name buffer must hold kDicPathBufferSize bytes; a longer path is cut and a missing one reads
// as empty. Either output may be null, and on failure neither is written.
int CManager::DsyGetDic(int index, char* name, DWORD* flag) {
  if (m_pDsyEngine == nullptr) return 0;
  const char* held = nullptr;
  DWORD value = 0;
  if (!Engine(m_pDsyEngine)->GetDic(index, &held, &value)) return 0;
  if (name != nullptr) {
    const size_t n = held != nullptr ? strnlen(held, kDicPathBufferSize - 1) : 0;
    std::memcpy(name, held, n);
    name[n] = 0;
  }
  if (flag != nullptr) *flag = value;
  return 1;
}

void CManager::DsyCloseSearch() {
  if (m_pDsyEngine != nullptr) Engine(m_pDsyEngine)->CloseContext(m_pDsyContext);
}

void CManager::DsyKanjiOn() {
  if (m_pDsyEngine != nullptr) Engine(m_pDsyEngine)->KanjiOn();
}

// Mode 0 only tells whether the key has headwords and records the end form of the first readable
// one. Other modes replace the store with the candidates. Returns 1 when there is a headword or a
// stored candidate, otherwise 0.
int CManager::DicGetAssociate(int mode, const WCHAR* notation, const unsigned char* clauseInfo,
                              const CConvertKatuFuzoData* ending, int ancillary,
                              const CBunsetu* clause) {
  CConvertEngine* ce = m_pConvertEngine;
  // Forgets the end form of the previous test before anything can fail.
  if (mode == 0 && m_pAssociateDataMgr != nullptr) m_pAssociateDataMgr->SetEndForm(nullptr, 0);
  if (m_pAssociateDataMgr == nullptr || m_pDsyEngine == nullptr || ce == nullptr ||
      notation == nullptr) {
    return 0;
  }
  CQuibAssocEngine* engine = Engine(m_pDsyEngine);
  // Created at the first search and reused by later ones.
  if (m_pDsyContext == nullptr) {
    m_pDsyContext = engine->CreateContext();
    if (m_pDsyContext == nullptr) return 0;
  }
  const short okuri = getOkriMode();
  // Measured with one unit to spare, so a key that is too long is noticed and refused instead of
  // being cut and matched as a different word.
  const size_t given = quibtext::UnitLength(notation, kAssocKeyUnits + 1);
  if (given > static_cast<size_t>(kAssocKeyUnits)) return 0;
  WCHAR key[kAssocKeyUnits + 1] = {};
  short keyUnits = 0;
  ce->UCSZenUnityString(notation, static_cast<short>(given), key, &keyUnits, kAssocKeyUnits, 0);
  if (keyUnits < 0 || keyUnits > kAssocKeyUnits) return 0;
  key[keyUnits] = 0;

  CMinorHinsi minor;
  const int* numbers = nullptr;
  if (clauseInfo != nullptr) {
    minor.SetHinsitbl(clauseInfo, HINSI_TBL_SIZE);
    numbers = minor.GetHinsiNoTbl();
  }
  BYTE filter[kAssocFilterBytes + 1];
  MakeAssociateFilter(numbers, filter);
  DWORD headwords = 0;
  bool found = false;
  // The second pass runs only if the key as written found nothing.
  for (int pass = 0; pass < 2 && !found; ++pass) {
    if (pass == 1) {
      // Variant kanji in their standard forms.
      WCHAR swapped[kAssocKeyUnits + 1] = {};
      const int n = GetItaijiSwapStr(key, keyUnits, swapped, kAssocKeyUnits);
      std::memcpy(key, swapped, sizeof swapped);
      keyUnits = static_cast<short>(n);
      key[keyUnits] = 0;
    }
    headwords = 0;
    // A successful call with zero headwords still counts as not found.
    found = engine->Search(m_pDsyContext, key, filter, &headwords) != 0 && headwords > 0;
  }

  if (mode == 0) {
    if (!found) return 0;
    for (DWORD i = 0; i < headwords; ++i) {
      QBSE_WORD word = {};
      if (!engine->GetKey(i, &word)) continue;
      WCHAR endForm[kEndFormUnits + 1];
      ce->GetSyuusikeiHyoki(endForm, key, keyUnits, static_cast<unsigned char>(word.dwHinsi));
      m_pAssociateDataMgr->SetEndForm(endForm,
                                      static_cast<int>(quibtext::UnitLength(endForm, kEndFormUnits)));
      return 1;
    }
    return 0;
  }

  // Returning before Clear means that an unsuccessful search leaves the earlier candidates in the
  // store.
  if (!found) return 0;
  m_pAssociateDataMgr->Clear();
  std::unique_ptr<DWORD[]> ids(new (std::nothrow) DWORD[headwords]);
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[kAssocNotation]);
  std::unique_ptr<WCHAR[]> sense(new (std::nothrow) WCHAR[kAssocShortNotation]);
  std::unique_ptr<WCHAR[]> broader(new (std::nothrow) WCHAR[kAssocNameUnits]);
  std::unique_ptr<WCHAR[]> explanation(new (std::nothrow) WCHAR[kAssocExplanation]);
  std::unique_ptr<unsigned char[]> reading(new (std::nothrow) unsigned char[kAssocReadingBytes]);
  std::unique_ptr<WCHAR[][kAssocNameUnits]> names(
      new (std::nothrow) WCHAR[kAssocDicCount][kAssocNameUnits]);
  if (!ids || !text || !sense || !broader || !explanation || !reading || !names) return 0;
  // A dictionary whose name is not filled in then reads as empty, and its heading is left out.
  std::memset(names.get(), 0, sizeof(WCHAR) * kAssocDicCount * kAssocNameUnits);
  engine->GetDicNames(names.get(), kAssocDicCount);

  const AssociateSession session = {m_pAssociateDataMgr, ce,     m_pAnalysis, clauseInfo,
                                    ending,              ancillary, clause};
  int added = 0;
  int keyCandidates = 0;
  auto add = [&](long position, const WCHAR* candidate, const QBSE_WORD& word,
                 const unsigned char* yomi, const WCHAR* explain, const WCHAR* term,
                 const WCHAR(*dicNames)[kAssocNameUnits]) {
    const int stored = AddAssociateCandidate(session, position, candidate,
                                             static_cast<int>(word.dwHinsi), yomi, word.dwKeyId,
                                             word.dwFlags, explain, term, dicNames);
    // Counts what the store accepted, so a refused candidate does not use up the limit.
    added += stored;
    return stored;
  };

  // The clause's own notation under each headword, then the headwords.
  for (DWORD i = 0; i < headwords && added < kMaxAdded; ++i) {
    QBSE_WORD word = {};
    word.pHyoki = text.get();
    text[0] = 0;
    if (!engine->GetKey(i, &word)) continue;
    // Offers the caller's notation, not the unified key, once per headword, because the word kind,
    // id and flags differ between them.
    keyCandidates += add(-1, notation, word, nullptr, nullptr, nullptr, nullptr);
  }
  DWORD noted = 0;
  DWORD firstSense = 0;
  for (DWORD m = 0; m < headwords && added < kMaxAdded; ++m) {
    QBSE_WORD head = {};
    head.pHyoki = text.get();
    text[0] = 0;
    if (!engine->GetKey(m, &head)) continue;
    text[kAssocNotation - 1] = 0;
    keyCandidates += add(-1, text.get(), head, nullptr, nullptr, nullptr, nullptr);
    if (m == 0) {
      // The sense of the first headword: its own entry among its words.
      DWORD words = 0;
      // If the first headword cannot be selected, the continue also keeps its id off the list, and
      // firstSense stays 0.
      if (!engine->SelectKey(m_pDsyContext, head.dwKeyId, &words)) continue;
      for (DWORD u = 0; u < words && added < kMaxAdded; ++u) {
        QBSE_WORD word = {};
        word.pHyoki = sense.get();
        sense[0] = 0;
        if (!engine->GetWord(u, &word)) continue;
        sense[kAssocShortNotation - 1] = 0;
        // Notation and word kind must both agree, as one spelling can stand under several kinds.
        if (yystrcmp_w(sense.get(), text.get()) == 0 && word.dwHinsi == head.dwHinsi) {
          firstSense = word.dwSenseId;
          break;
        }
      }
    }
    // noted counts the headwords actually read and may end below headwords.
    ids[noted++] = head.dwKeyId;
  }

  // The related words of each headword noted, under its broader term.
  const bool dropEnvDep = ce->GetKouseiEnvDepCharMode() == 4 && ce->GetKouseiEnvDepCharKind() != 0;
  for (DWORD k = 0; k < noted && added < kMaxAdded; ++k) {
    DWORD words = 0;
    if (!engine->SelectKey(m_pDsyContext, ids[k], &words)) continue;
    broader[0] = 0;
    engine->GetSupConcept(broader.get());
    broader[kAssocNameUnits - 1] = 0;
    if (broader[0] != 0) {
      // The first headword's group starts at 0, so it also takes in the key candidates stored
      // before it. A later one starts at the count so far: 12 if twelve are stored.
      m_pAssociateDataMgr->AddSupConcept(broader.get(), k == 0 ? 0 : static_cast<DWORD>(added));
    }
    for (DWORD u = 0; u < words && added < kMaxAdded; ++u) {
      QBSE_WORD word = {};
      // The buffers are shared by all words, so text from the previous word must not show through
      // where the engine writes nothing.
      text[0] = 0;
      reading[0] = 0;
      explanation[0] = 0;
      word.pHyoki = text.get();
      word.pYomi = reinterpret_cast<char*>(reading.get());
      word.pExplain = explanation.get();
      if (!engine->GetWord(u, &word)) continue;
      text[kAssocNotation - 1] = 0;
      reading[kAssocReadingBytes - 1] = 0;
      explanation[kAssocExplanation - 1] = 0;
      if (!(word.dwFlags & kAssocWordOffered)) continue;
      // Words that depend on the okurigana style must carry the bit of the current setting;
      // setting 3 lets them all through. With setting 1, a word having just kAssocWordOkuri0 is
      // dropped.
      if ((word.dwFlags & kAssocWordOkuri) && okuri != 3) {
        const bool style = (okuri == 0 && (word.dwFlags & kAssocWordOkuri0)) ||
                           (okuri == 1 && (word.dwFlags & kAssocWordOkuri1)) ||
                           (okuri == 2 && (word.dwFlags & kAssocWordOkuri2));
        if (!style) continue;
      }
      if (dropEnvDep && ce->ChkCharCode(text.get(), 0x4000000, nullptr, 0)) continue;
      long position = -1;
      // Words sharing the first headword's sense are placed directly behind the key candidates.
      // With four of those, the first such word asks for position 4 and the next for 5; the others
      // pass -1. The test for 0 keeps an unknown sense from matching.
      const bool sameSense = k == 0 && word.dwSenseId != 0 && word.dwSenseId == firstSense;
      if (sameSense) position = keyCandidates;
      const int stored = add(position, text.get(), word, reading.get(), explanation.get(),
                             broader.get(), names.get());
      if (sameSense) keyCandidates += stored;
    }
  }
  return added > 0 ? 1 : 0;
}

// Gives a candidate's letters, digits and symbols the session's widths. It changes the engine's
// settings, converts and puts them back, so no return may be added between the first change and
// the restoring lines. target needs room for kAssocKeyUnits + 1 units.
void UnifyAssociateWidth(CConvertEngine* ce, const WCHAR* source, WCHAR* target) {
  short n = static_cast<short>(quibtext::UnitLength(source, kAssocKeyUnits));
  std::memcpy(target, source, sizeof(WCHAR) * n);
  target[n] = 0;
  if (ce == nullptr) return;
  // The session's width settings, changed for this notation only.
  const DWORD type = ce->ZnhnHykType;
  const DWORD learned = ce->ZnhnLrnData;
  unsigned char zen[CConvertEngine::kKigoSize], han[CConvertEngine::kKigoSize];
  unsigned char lrnZen[CConvertEngine::kKigoSize], lrnHan[CConvertEngine::kKigoSize];
  std::memcpy(zen, ce->ZnhnZenKigo, sizeof zen);
  std::memcpy(han, ce->ZnhnHanKigo, sizeof han);
  std::memcpy(lrnZen, ce->ZnhnLrnKigoOther, sizeof lrnZen);
  std::memcpy(lrnHan, ce->ZnhnLrnKigoLearned, sizeof lrnHan);

  bool letter = false, other = false;
  for (short i = 0; i < n; ++i) {
    const WCHAR c = target[i];
    // A surrogate pair is skipped whole and counts neither as a letter nor as other text.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
      ++i;
      continue;
    }
    const DWORD code = UCSToAscii(c, 0);
    const DWORD cls = code == kNoClass ? 0 : code >> 16;
    if (cls & kClassLetter) {
      letter = true;
    } else if (!(cls & (kClassSymbol | kClassDigit))) {
      // Kana, kanji and characters without a class land here; digits and symbols set neither flag.
      // "AB-1" is therefore letters only, while one kanji among them makes it mixed.
      other = true;
    }
  }
  DWORD& flags = ce->ZnhnHykType;
  if (letter && !other) {
    const DWORD mode = (flags & kLetterLearn) ? learned : flags;
    // The first mode also applies when neither mode bit is set: 0, 0x100 and 0x300 choose it, and
    // 0x200 alone chooses the second.
    const bool first = (mode & kLetterMode1) || !(mode & kLetterBits);
    unsigned char* list = first ? ce->ZnhnZenKigo : ce->ZnhnHanKigo;
    // Digits set to "as learned" follow the letters, so a notation such as "A4" does not come out
    // in two widths.
    if (flags & kDigitLearn) flags = (flags & ~kDigitLearn) | (first ? kDigitMode1 : kDigitMode2);
    // The learned symbols join the list of the letters' mode for the same reason. The second move
    // has a further condition on the length of ZnhnZenKigo, whichever list is the target.
    MoveSymbols(list, ce->ZnhnLrnKigoOther);
    if (std::strlen(reinterpret_cast<char*>(ce->ZnhnZenKigo)) +
            std::strlen(reinterpret_cast<char*>(ce->ZnhnLrnKigoLearned)) <
        40) {
      MoveSymbols(list, ce->ZnhnLrnKigoLearned);
    }
  }
  // With no letter setting at all, the first mode is the default.
  if (!(flags & kAnyLetterBits)) flags |= kLetterMode1;
  // A blank named in neither list is added to ZnhnZenKigo, provided there is room for it and the
  // terminator.
  if (!HasSymbol(ce->ZnhnZenKigo, ' ') && !HasSymbol(ce->ZnhnHanKigo, ' ')) {
    const size_t z = std::strlen(reinterpret_cast<char*>(ce->ZnhnZenKigo));
    if (z + 1 < sizeof zen) {
      ce->ZnhnZenKigo[z] = ' ';
      ce->ZnhnZenKigo[z + 1] = 0;
    }
  }
  WCHAR out[kAssocKeyUnits + 1];
  short outLen = 0;
  // On a negative result target keeps the plain copy made at the start.
  if (ce->UCSZenOrHanUnityString(target, n, out, &outLen, kAssocKeyUnits, 1) >= 0) {
    if (outLen > kAssocKeyUnits) outLen = kAssocKeyUnits;
    if (outLen < 0) outLen = 0;
    std::memcpy(target, out, sizeof(WCHAR) * outLen);
    target[outLen] = 0;
  }
  // Restores the flag word, the learned data and all four symbol lists, since MoveSymbols may have
  // emptied one list into another.
  ce->ZnhnHykType = type;
  ce->ZnhnLrnData = learned;
  std::memcpy(ce->ZnhnZenKigo, zen, sizeof zen);
  std::memcpy(ce->ZnhnHanKigo, han, sizeof han);
  std::memcpy(ce->ZnhnLrnKigoOther, lrnZen, sizeof lrnZen);
  std::memcpy(ce->ZnhnLrnKigoLearned, lrnHan, sizeof lrnHan);
}
