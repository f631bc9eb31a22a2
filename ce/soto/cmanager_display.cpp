// CManager: the display fill, the post-step of every request whose code
// fills the display part of the packet.
//
// Handlers never write the display part themselves: they leave change bits,
// texts and states in the session, and DspAddrSSub copies them into the
// packet in a fixed order of steps (numbered below as the fill runs them):
// the composition (1-2), the candidates and completion (3-4), the
// extra-output record (5-9), the candidate-window flags (10-13), the clause
// tables, mode text, guide line and error message (14-17), the status
// fields (18-20), the dictionary-reference words and the identity pointers
// (21), and the candidate-window command (22). A step may change a word a
// later step reports (the change bits above all), so the order holds.
// Every pointer the fill writes points into the session and stays valid
// until the next request.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/kousei_mode.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"
#include "reference/drm_if.h"

namespace {

// The window requests as the 16-bit words the packet carries.
constexpr WORD kCmdNone = static_cast<WORD>(kWndNone);
constexpr WORD kCmdOpen = static_cast<WORD>(kWndOpen);
constexpr WORD kCmdDirect = static_cast<WORD>(kWndDirect);
constexpr WORD kCmdShowAgain = static_cast<WORD>(kWndShowAgain);
constexpr WORD kCmdHide = static_cast<WORD>(kWndHide);

WORD Fold(WORD x) { return static_cast<WORD>(((x >> 8) | x) & 0xFF); }

// An input-mode byte as the packet reports it: hiragana and half width
// together read as half-width katakana.
BYTE ReportedMode(BYTE v) { return (v & 0x09) == 0x09 ? static_cast<BYTE>((v & ~0x01) | 0x02) : v; }

// Typing-code shift marks and their widths in cells.
constexpr const WCHAR* ModeTdrjKindStrAddr[] = {u"  ", u"´",  u"｀", u"＾", u"¨",
                                                u"ﾟ ", u"~ ", u"v ", u"Ｎ"};
constexpr WORD ModeTdrjKindStrSize[] = {2, 1, 1, 1, 1, 2, 2, 2, 1};

// A composition attribute for the reading bytes of a clause.
constexpr BYTE kAttrAdjusted = 3;
constexpr BYTE kAttrPlain = 0;

}  // namespace

void CManager::DspAddrSet(unsigned short code, QUIBCEPACKET* packet) {
  if (FillsDisplay(code)) DspAddrSSub(code, packet);
}

void CManager::DspAddrSSub(unsigned short code, QUIBCEPACKET* packet) {
  FillComposition(packet);
  FillCandidates(packet);
  FillExtraRecord(packet);
  const WORD flags = FillCandidateFlags(packet);  // candidate-window flags (packet field 126)
  FillTexts(packet);
  FillStatus(packet);
  FillReference(packet);

  // 22. Candidate-window command; the change bits and flags as they end.
  CandWndCmdSet(code, packet);
  packet->wChangeBits = m_changeBits;
  packet->wCandWndFlags = flags;
}

void CManager::FillComposition(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  // 1. Display valid; the display line when the composition changed.
  packet->wDisplayValid = 1;
  packet->wChangeBits = m_changeBits;
  if (m_changeBits & QUIBCE_CHG_COMP) AplMessage(0, 0, m_dspLine, m_dspAttr);

  // 2. Composition (lengths still in bytes here, halved in step 14).
  if (m_highlightStart > m_compLen) m_highlightStart = 0;
  packet->wCompLen = m_compLen;
  packet->wHighlightStart = m_highlightStart;
  packet->pCompText = m_compText;
  packet->pCompAttr = m_compAttr;
  packet->pCompClause = m_compClause;
  packet->pCompReadingClause = m_compReadClause;
  packet->pCompReadingAttr = m_compReadAttr;
  if (ce != nullptr) {
    packet->wCompReadLen = static_cast<WORD>(ce->CurKanaLen + ce->PreKanaLen);
    packet->wCompClauseCount = static_cast<WORD>(ce->CurBunsetuNum + ce->PreBunsetuNum);
    packet->pCompReading = ce->KanaString;
    packet->pCompWordInfo = ce->WordInfo;
  }
}

void CManager::FillCandidates(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  // 3. Comments and candidates.
  packet->pCmntRecord = FocusCommentRecord();
  packet->pCmntText = packet->pCmntRecord != nullptr ? packet->pCmntRecord->wzText : nullptr;
  if (packet->pCmntRecord != nullptr) m_changeBits |= QUIBCE_CHG_COMMENT;
  packet->pKohoTable = ce != nullptr ? ce->KohoTable : nullptr;
  packet->pKohoBuf = ce != nullptr ? ce->KohoBuf : nullptr;
  packet->pDecWordInfo = ce != nullptr ? ce->DEC_WordInfo : nullptr;
  packet->pCmntMark = m_cmntIndexMark;
  packet->wKohoCount = m_kohoCount;
  packet->wKohoSelect = m_kohoCurrent;
  packet->wCandWndFlags = 0;
  packet->wAbbrevDecoration = m_abbrevDecoration;
  packet->pKohoTitle = m_kohoTitle;

  // 4. Completion: no completion candidate while the reading is typed.
  if (m_editState == kEditReading) m_abbrevKoho = 0;
  packet->dwAbbrevKoho = m_abbrevKoho;
  packet->pAbbrevText = m_abbrevText;
}

void CManager::FillExtraRecord(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  QUIBCEEXTRA& x = m_Extra;

  // 5. Extra-output record: direct commit and automatic history.
  const bool listOpenInFocus = m_editState == kEditCandidateList && m_wndRequest == kWndDirect;
  x.pDecCorrectText = nullptr;
  x.wDirectCommit = 0;
  if (m_directCommit == 1) {
    x.wDirectCommit = 1;
    m_directCommit = 0;
  }
  x.pDirectCommitText = listOpenInFocus ? nullptr : m_pDirectCommitText;
  x.pAutoHistory = (m_historyBits & 0x04) ? m_pAutoHistory : nullptr;

  // 6. Side candidates.
  if (m_pBywayCandidateMgr != nullptr) {
    int n = m_pBywayCandidateMgr->GetDataNum();
    if (listOpenInFocus) n = 0;
    SHORT event;
    if ((m_inputState == 7 && m_wndRequest != 0x4005) || n == 0) {
      event = m_bywayShown == 1 ? 2 : 0;
      m_bywayShown = 0;
    } else {
      event = m_bywayShown == 1 ? 3 : 1;
      m_bywayShown = 1;
    }
    x.nBywayEvent = event;
    x.pBywayCandidateMgr = m_pBywayCandidateMgr;
  }
  x.dwIncrementalMode = m_incrementalMode;
  const bool copy = m_wndRequest == 0x201B;
  x.pCopyText = copy ? m_pCopyText.get() : nullptr;
  x.dwCopyTextLen = copy ? m_copyTextLen : 0;
  x.dwSpreadsheetMode = m_excelFuncMode;
  if (ce != nullptr && ce->KouseiMode != nullptr) {
    x.dwProofMode = static_cast<DWORD>(ce->KouseiMode->GetCurrentMode(CKouseiMode::KOUSEI_MODE));
  }

  // 7. Explanation view.
  if (m_pExplainData != nullptr && m_explainChanged) {
    if (listOpenInFocus) {
      closeExplainData();
      m_explainShow = 0;
    }
    x.dwExplainShow = m_explainShow;
    x.pExplainData = m_pExplainData;
    x.dwExplainEventValid = 1;
    const bool c = m_explainShow != 0, p = m_explainPrev != 0;
    x.dwExplainEvent = c && !p ? 1 : c && p ? 3 : p ? 2 : 0;
    m_explainPrev = m_explainShow;
    m_explainChanged = 0;
  } else {
    x.dwExplainEventValid = 0;
    x.dwExplainShow = 0;
  }

  // 8. Correction history: handed out when the request changed it;
  // CommunicateSession copies it into the desktop.
  x.pCorrectHistory = nullptr;
  if (m_pMapData != nullptr && m_pMapData->dwCorrectValid) {
    CCorrectHistory ring;
    if (ring.SetData(m_pMapData->CorrectHistory, SESSION_CORRECT_SIZE) && ring.IsModified()) {
      x.pCorrectHistory = m_pMapData->CorrectHistory;
      ring.ClearModifiedFlag();
    }
  }

  // 9. Force close, common settings, navigation data, work buffer.
  x.dwForceClose = m_forceClose;
  packet->pCommonData = nullptr;
  if (ce != nullptr && ce->CommonDataUpdated && m_pMapData != nullptr) {
    ce->CommonDataUpdated = 0;
    packet->pCommonData = &m_pMapData->CommonData;
  }
  packet->pExtra = &x;
  x.pNaviData = m_naviChanged && m_pMapData != nullptr ? m_pMapData->NaviData : nullptr;
  packet->pEngineWorkBuf = ce != nullptr ? ce->BigBuf : nullptr;
}

WORD CManager::FillCandidateFlags(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  QUIBCEEXTRA& x = m_Extra;
  WORD flags = 0;

  // 10. Usage examples of the current candidates.
  packet->pYoureiCmnt = nullptr;
  if (m_candListKind == 0 && m_otherCand == 0 && m_pCmntManager != nullptr && ce != nullptr) {
    m_pCmntManager->sortYoureiCmnt(ce->KohoTable, ce->KohoCount);
    packet->pYoureiCmnt = const_cast<std::vector<CYoureiComment*>*>(m_pCmntManager->getYoureiCmnt());
  }

  // 11. Dictionary-reference search events.
  if (m_drmEvent != 0 && m_reconvFlag != 0) {
    delete[] m_pDrmSearchBuf;
    m_pDrmSearchBuf = nullptr;
    std::memset(m_drmSearch, 0, sizeof m_drmSearch);
    ResetDrmSearchInfo();
    m_drmIndex[0] = 0;
    m_drmIndex[1] = -1;
    if (m_drmEvent == 1) {
      m_changeBits |= QUIBCE_CHG_CANDLIST;
      flags |= 0x0004;
      m_drmResults = 1;
    } else if (m_drmEvent == 2) {
      m_drmResults = 0;
    }
    m_drmEvent = 0;
  }
  if (m_drmResults && m_reconvFlag) flags |= 0x0001;

  // 12. Candidate flags.
  if (m_candListKind != 0) {
    flags |= 0x0002;
    if (m_candListKind != m_candListKindOrg) m_changeBits |= QUIBCE_CHG_CANDLIST;
  }
  if (m_decHisCand) {
    const short mode = getDecHisApplyMode();
    if (mode == 2) flags |= 0x2000;
    if (mode == 1) flags |= 0x1000;
  }
  if (m_kohoSortKind >= 1 && m_kohoSortKind <= 4) flags |= 0x0100 << (m_kohoSortKind - 1);
  const bool groups = m_assocShown && !m_kohoRebuilding &&
                      (m_kohoSortKind == 0 || m_kohoSortKind == 4) && !m_kohoSorted;
  x.pKohoGroupList = groups ? m_pKohoGroupList : nullptr;
  if (m_assocShown) flags |= 0x8000;
  x.dwAssocAvailable = m_assocAvailable;
  x.dwAssocCheck = m_assocCheck;
  x.pAssocKey = m_assocAvailable != 0 || m_assocCheck != 0 ? m_pAssocKey : nullptr;
  m_assocCheck = 0;
  if (m_otherCand) {
    flags |= 0x4000;
    if (m_otherCandExpanded) flags |= 0x0008;
  }
  packet->wNormalKoho = m_decHisCand ? 0 : 1;
  packet->wSpellDecoration = m_spellDecoration;
  SubstLearn_SetDispPac(packet);

  // 13. Explanation-view requests of this request, pre-commit state, cursor.
  const WORD view = ViewRequest();
  if (view == 1) flags |= m_explainFromDecHis ? 0x0020 : 0x0010;
  if (view == 2) flags |= 0x0040;
  packet->wPreCommit = ce != nullptr && ce->PreKakuFlg ? 1 : 0;
  packet->wPreCommitOrg = m_preKakuFlgOrg ? 1 : 0;
  packet->wCursorPos = m_cursor;
  return flags;
}

void CManager::FillTexts(QUIBCEPACKET* packet) {
  // 14. Clause tables; bytes to characters.
  if (m_changeBits & QUIBCE_CHG_COMP) {
    if (m_compLen != 0) {
      CompositionInfoSet(packet);
    } else {
      m_compClause[0] = 0;
      m_compReadClause[0] = 0;
    }
  }
  packet->wCompLen = static_cast<WORD>(packet->wCompLen / 2);
  packet->wHighlightStart = static_cast<WORD>(packet->wHighlightStart / 2);
  packet->wCursorPos = static_cast<WORD>(packet->wCursorPos / 2);
  m_compText[packet->wCompLen < cmanager::kCompMax ? packet->wCompLen : cmanager::kCompMax] = 0;

  // 15. Shift watch and mode text.
  packet->wShiftWatch = m_shiftWatch;
  packet->pModeText = m_modeText;
  packet->pModeAttr = m_modeAttr;
  packet->wModeTextLen = 0;
  if (m_changeBits & QUIBCE_CHG_MODETEXT) {
    packet->wModeTextLen = m_modeTextLen;
    if (m_inputState == 3 && m_hanMode != 0) DfCompositionInfoSet(packet);
  }

  // 16. Guide line.
  packet->pGuideText = m_guideText;
  packet->pGuideAttr = m_guideAttr;
  packet->wGuideLen = 0;
  if (m_changeBits & QUIBCE_CHG_GUIDE) {
    packet->wGuideLen =
        static_cast<WORD>(DispClmToCtr(static_cast<short>(m_guideMsgWord & 0x7FFF), m_guideText));
    if (SysLIndxCheck()) m_changeBits |= QUIBCE_CHG_GUIDESEL;
  }
  FillGuideRecord();
  packet->pGuideRecord = &m_guideRecord;

  // 17. Error message.
  packet->wErrorTextLen = m_errLen;
  packet->nErrorKind = static_cast<SHORT>(m_errKind);
  packet->nErrorParam = static_cast<SHORT>(m_errParam);
  packet->pErrorText = m_errText;
  m_errLen = m_errKind = m_errParam = 0;
}

void CManager::FillStatus(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  // 18. Machine and state, mode-state number, delayed request.
  BYTE machine = m_inputMachine;
  if (machine == 3 || machine == 4) machine = static_cast<BYTE>(7 - machine);
  packet->byInputMachine = machine;
  packet->byInputState = static_cast<BYTE>(m_inputState);
  const short modeState = GetQbModeStateNo();
  packet->wModeState = static_cast<WORD>(modeState);
  if (static_cast<WORD>(modeState) != m_lastModeState) {
    m_changeBits |= QUIBCE_CHG_MODESTATE;
    m_lastModeState = static_cast<WORD>(modeState);
  }
  packet->dwDelayedRequest = m_delayedRequest;
  m_delayedRequest = 0;

  // 19. Status bytes.
  if (ce != nullptr) {
    packet->byInputCharType = m_fixedMode != 0 ? static_cast<BYTE>(ReportedMode(m_fixedMode) | 0x10)
                                               : ReportedMode(ce->InputAttr);
    packet->byKanaInputOff = ce->KanaInputMode == 0 ? 1 : 0;
    packet->byLearnMode = m_learnMode;
    packet->byConversionMode = static_cast<BYTE>(ce->HenMode);
    packet->byRawEngineKind = ReportedMode(ce->InputAttr);
    packet->byKougotaiMode = static_cast<BYTE>(ce->KougotaiTransMode);
    packet->byFukugoSubMode = static_cast<BYTE>(ce->FukugougoTransKind);
    packet->wDefaultDic = static_cast<WORD>(ce->SysDicFileNo);
    packet->wActiveDic = static_cast<WORD>(ce->ActDicFileNo);
    packet->wConversionType = static_cast<WORD>(ce->ExpressionMode);
  }
  packet->byHanMode = m_hanMode;
  packet->byTypingShift = static_cast<BYTE>(m_typingShift);
  packet->wCodeInputMode = m_codeMode == 0 ? 1 : m_codeMode == 1 ? 0 : m_codeMode;
  packet->wOkuriganaMode = static_cast<WORD>(m_okuriMode);
  packet->byPunctKind = m_pMapData != nullptr ? m_pMapData->byKutoKind : 0;
  packet->byPunctConv = m_kutoutenTransMode == 1 ? 1 : 0;
  packet->byRawForcedKind = ReportedMode(m_fixedMode);

  // 20. Result class, history bits, display flag, user-interface requests.
  packet->wResultClass = m_resultClass;
  packet->wHistoryBits = m_historyBits;
  packet->wCompDisplayFlag = m_compDisplayFlag;
  packet->wUIRequest = static_cast<WORD>(m_uiRequest[0] | m_uiRequest[1]);
  packet->wDelayedCommitLen = m_delayedCommitLen;
}

// The view request of this request: the explanation view's, else the
// usage-example command (function numbers 94 and 95), with which the comment
// window's delayed show asks to be opened.
WORD CManager::ViewRequest() const {
  if (m_explainRequest == 1 || m_explainRequest == 2) return m_explainRequest;
  return m_youreiReq == 1 || m_youreiReq == 2 ? static_cast<WORD>(m_youreiReq) : 0;
}

void CManager::FillReference(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  // 21. Dictionary-reference search words; identity pointers.
  if (m_inputState != 3 && m_inputState != 7) {
    delete[] m_pDrmSearchBuf;
    m_pDrmSearchBuf = nullptr;
    std::memset(m_drmSearch, 0, sizeof m_drmSearch);
    // With the candidate list open the composition changes as the selection
    // moves: the run over the list and its results stay for the candidates
    // still to be shown (the list's own commands reset them when the list
    // changes, and nothing would set them up again).
    if ((m_changeBits & QUIBCE_CHG_COMP) && ViewRequest() == 0 && m_editState != kEditCandidateList) {
      ResetDrmSearchInfo();
    }
    m_drmIndex[0] = 0;
    m_drmIndex[1] = -1;
  }
  packet->pDrmSearchState = m_drmSearch;
  packet->pDrmIF = m_pDrmIF;
  // The interface notes that the session wrote a packet (request 4).
  if (m_pDrmIF != nullptr) m_pDrmIF->SetUIRequest(4);
  packet->dwKohoGroupRange = GetKohoGroupRange();
  packet->pConvertEngine = ce;
  packet->pManager = this;
}

void CManager::CandWndCmdSet(unsigned short code, QUIBCEPACKET* packet) {
  const WORD p = static_cast<WORD>(m_wndRequestOrg);
  WORD c = static_cast<WORD>(m_wndRequest);
  if (m_inputState == 3 && (p == kCmdOpen || p == kCmdShowAgain)) {
    c = kCmdHide;  // half-width direct input shows no list
  } else if (p == kCmdHide && m_kohoCount == 0) {
    c = kCmdNone;
  } else if (m_kohoCount == 0 && (c == kCmdOpen || c == kCmdDirect || c == kCmdShowAgain)) {
    // The list went with a commit, a choice or a move to another clause:
    // the host's window closes with it instead of showing a list that no
    // longer exists.
    c = kCmdNone;
  }
  packet->wCandWndCmd = static_cast<WORD>(Fold(p) << 8 | Fold(c));
  if (m_candContentsChanged && (c & 0x8000)) {
    m_changeBits |= QUIBCE_CHG_CANDCONTENTS;
    m_candContentsChanged = 0;
  }
  if (c != p) {
    if (c == kCmdNone || c == kCmdHide) {
      if (p & 0x8000) m_changeBits |= QUIBCE_CHG_CANDCLOSE;
      if (c == kCmdNone) m_drmResults = 0;
      m_spellDecoration = 0;
    } else if (c & 0x8000) {
      m_changeBits |= QUIBCE_CHG_CANDLIST;
    } else if (code == QUIBCE_REQ_KEY) {
      // A menu, dialog or tool request reaches the host with a key.
      packet->nResultKind = static_cast<SHORT>(QUIBCE_RES_MENU_BASE + Fold(c));
      if ((c == 0x4003 || c == 0x4004) && p >= 0x8000 && p <= 0xFFFE)
        m_changeBits |= QUIBCE_CHG_CANDCLOSE;
      if (c & 0x2000) {
        c = p;
        packet->wCandWndCmd = static_cast<WORD>(Fold(p) * 257);
      } else if (c == 0x4000) {
        c = p == kCmdOpen ? kCmdOpen : kCmdNone;
      } else {
        c = kCmdNone;
        packet->wCandWndCmd |= 0x00FF;
      }
    }
  }
  m_wndRequest = static_cast<short>(c);
}

void CManager::CompositionInfoSet(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  m_compClause[0] = 0;
  m_compReadClause[0] = 0;
  if (ce == nullptr || ce->KanaStopTbl == nullptr || ce->MentionStopTbl == nullptr) return;
  const short pre = ce->PreBunsetuNum, all = static_cast<short>(pre + ce->CurBunsetuNum);
  short next = 0;  // clauses written so far
  bool tail = false;
  if (m_editState == kEditEmpty || m_editState == kEditReading) {
    next = CompositionInfoSetSub(0, pre, 0, 0, 0);
    tail = true;
  } else if (m_editState >= kEditConverted && m_editState <= kEditCandidateList) {
    next = CompositionInfoSetSub(0, all, 0, 0, 0);
    tail = ce->HenMode == 2;
  } else if (m_editState == kEditKugiri) {
    // The delimited reading in one or two parts (up to the delimiter, and
    // the rest of it), then the clauses still converted behind it, whose
    // reading boundaries count from the end of the delimited reading.
    next = CompositionInfoSetSub(0, pre, 0, 0, 0);
    if (pre >= 0 && pre < CE_MAX_BUNSETU && next + 2 < cmanager::kClauseEntries) {
      const int start = ce->PreKanaLen;
      const int henLen = std::clamp<int>(m_henYomiLen, 0, ce->CurKanaLen);
      const int cut = start + std::clamp<int>(m_yomiCsr, 0, henLen);
      const int end = start + henLen;
      // Character positions as the display wrote the two parts.
      WCHAR text[kReadingDisplayMax];
      int ch = static_cast<int>(m_compClause[next]);
      int parts = 1;
      for (int b = start; b < cut && b < CE_MAX_KANA; ++b) m_compReadAttr[b] = kAttrAdjusted;
      ch += ReadingDisplay(static_cast<short>(start), static_cast<short>(cut - start), text);
      m_compClause[next + 1] = static_cast<DWORD>(ch);
      m_compReadClause[next + 1] = static_cast<DWORD>(cut);
      if (end > cut) {
        for (int b = cut; b < end && b < CE_MAX_KANA; ++b) m_compReadAttr[b] = kAttrPlain;
        ch += ReadingDisplay(static_cast<short>(cut), static_cast<short>(end - cut), text);
        m_compClause[next + 2] = static_cast<DWORD>(ch);
        m_compReadClause[next + 2] = static_cast<DWORD>(end);
        parts = 2;
      }
      packet->wCompClauseCount = static_cast<WORD>(packet->wCompClauseCount + parts);
      const short charBase =
          static_cast<short>(ch - (ce->MentionStopTbl[pre] + ce->PreMentionLen) / 2);
      next = CompositionInfoSetSub(pre, all, static_cast<short>(next + parts), charBase,
                                   static_cast<short>(henLen));
    }
  }
  if (tail) {
    // Typed input not yet shown as clauses forms one more clause.
    const int e = ce->PreKanaLen + ce->CurKanaLen + m_pendingRoma;
    const int reached = static_cast<int>(m_compReadClause[next]);
    if (reached < e && next + 1 < cmanager::kClauseEntries) {
      m_compClause[next + 1] = m_compLen / 2;
      m_compReadClause[next + 1] = static_cast<DWORD>(ce->PreKanaLen + ce->CurKanaLen);
      for (int b = reached; b < ce->PreKanaLen + ce->CurKanaLen && b < CE_MAX_KANA; ++b) {
        if (b >= 0) m_compReadAttr[b] = kAttrPlain;
      }
      packet->wCompClauseCount = static_cast<WORD>(next + 1);
    }
  }
}

short CManager::CompositionInfoSetSub(short first, short end, short slot, short charBase,
                                      short byteBase) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaStopTbl == nullptr || ce->MentionStopTbl == nullptr) return slot;
  // The stop tables hold 101 entries; the clause counts come from the
  // editing code and are clipped to them.
  if (first < 0) first = 0;
  if (end > CE_MAX_BUNSETU) end = CE_MAX_BUNSETU;
  for (short i = first; i < end && slot + 1 < cmanager::kClauseEntries; ++i, ++slot) {
    const int charStart = static_cast<int>(m_compClause[slot]);
    const BYTE attr = static_cast<BYTE>(charStart < cmanager::kCompMax ? m_compAttr[charStart] : 0);
    // The tables count from the focus; the composition from its start.
    const int from = ce->KanaStopTbl[i] + ce->PreKanaLen + byteBase;
    const int to = ce->KanaStopTbl[i + 1] + ce->PreKanaLen + byteBase;
    for (int b = from; b < to && b < CE_MAX_KANA; ++b) {
      if (b >= 0) m_compReadAttr[b] = attr;
    }
    m_compClause[slot + 1] =
        static_cast<DWORD>((ce->MentionStopTbl[i + 1] + ce->PreMentionLen) / 2 + charBase);
    m_compReadClause[slot + 1] = static_cast<DWORD>(to);
    // A comment shown behind a clause moves the ends of the clauses after
    // it.
    if (m_pCmntManager != nullptr)
      charBase = static_cast<short>(charBase + CommentDisplayWidth(m_pCmntManager->getCmntStrLen(i)));
  }
  return slot;
}

void CManager::DfCompositionInfoSet(QUIBCEPACKET* packet) {
  const BYTE s = static_cast<BYTE>(m_typingShift);
  WORD w = 0;
  if (s != 0 && s != 0x80 && s < std::size(ModeTdrjKindStrAddr)) {
    w = ModeTdrjKindStrSize[s];
    std::memcpy(m_compText, ModeTdrjKindStrAddr[s], w * sizeof(WCHAR));
    for (WORD i = 0; i < w; ++i) m_compAttr[i] = 0;
    m_compClause[0] = m_compReadClause[0] = 0;
    m_compClause[1] = m_compReadClause[1] = w;
    packet->wCompClauseCount = 1;
  } else {
    packet->wCompClauseCount = 0;
  }
  packet->wCompLen = w;
  packet->wCursorPos = w;
  packet->wHighlightStart = 0;
  packet->wCompReadLen = 0;
  m_changeBits |= 0x0007;
  m_compText[w] = 0;
}

short CManager::DispClmToCtr(short columns, const WCHAR* text) {
  short n = 0;
  int room = columns;
  for (; n < cmanager::kGuideCells && text[n] != 0; ++n) {
    const WCHAR c = text[n];
    const int width = (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    if (width > room) break;
    room -= width;
  }
  return n;
}

// The host's guide window draws from this record, not from the guide-line
// cells: it needs the kind to pick its layout, and in code input the digits
// and the character apart from the labels around them.
void CManager::FillGuideRecord() {
  QUIBCEGUIDEREC& record = m_guideRecord;
  std::memset(&record, 0, sizeof record);
  record.dwKind = m_guideInfoKind;
  record.dwKindFlags = m_guideInfoFlags;
  record.dwSelection = m_guideSel;
  if (m_guideInfoKind != 1 || m_inputMachine != 4) return;
  record.dwCodeKind = 1;
  const int digits = m_codeStep < QUIBCE_GUIDE_CELLS - 1 ? m_codeStep : QUIBCE_GUIDE_CELLS - 1;
  for (int i = 0; i < digits && i < cmanager::kIbufSize; ++i) record.wzCode[i] = m_ibuf[i];
  if (digits > 0) record.dwFlags |= QUIBCE_GUIDE_SHOWCODE;
  if (m_codePreview != 0) {
    record.wzCells[0] = m_codePreview;
    record.dwCellCount = 1;
  }
}

short CManager::SysLIndxCheck() {
  const bool now = m_guideMsgWord != 0, before = m_guideMsgWordOrg != 0;
  if (!now && !before) return 0;
  if (!now) {
    m_guideDeSel = m_guideSelOrg;
    m_guideSel = 0;
    std::memset(m_guideItemRec, 0, sizeof m_guideItemRec);
    m_guideExtra[0] = m_guideExtra[1] = 0;
    return 0;
  }
  if (m_guideItem[0] == m_guideItem[1]) m_guideItem[1] = m_guideItem[2] = 0;
  m_guideSel = static_cast<WORD>(m_guideItem[0] | m_guideItem[1]);
  if (m_guideSel == m_guideSelOrg) return 0;
  m_guideNewSel = static_cast<WORD>(m_guideSel & ~m_guideSelOrg);
  m_guideDeSel = static_cast<WORD>(m_guideSelOrg & ~m_guideSel);
  return m_guideDeSel != 0 ? 1 : 0;
}

const BYTE* CManager::ReturnedCorrectHistory(const QUIBCEPACKET* packet) const {
  // Only the session's own record and ring count: the packet is the
  // caller's, and so is whatever else it points to.
  if (packet == nullptr || packet->pExtra != &m_Extra || m_pMapData == nullptr) return nullptr;
  const BYTE* ring = m_pMapData->CorrectHistory;
  return m_Extra.pCorrectHistory == ring ? ring : nullptr;
}
