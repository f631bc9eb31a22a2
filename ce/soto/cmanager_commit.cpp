// CManager: commit. The only road by which text leaves the composition:
// every commit fills the decision buffers (cmanager_decision.cpp), from
// which the request writer reports the committed text and reading. Around
// that a whole commit learns from its clauses, lets proof-reading, context
// analysis and input recovery confirm their state, and keeps its last
// clause as the pre-commit clause that the next analysis may join to.
#include <algorithm>
#include <cstring>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/recover.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/code_warming.h"
#include "common/text_units.h"

using quibtext::IsHighSurrogate;

namespace {

constexpr DWORD kPredictionWord = 0x80000;
constexpr DWORD kNoAncillaryCheck = 0x300000;
constexpr DWORD kBywayCompletion = 64;  // side-candidate type of a completion
constexpr WORD kKindPrediction = 3;     // KakuteiKind of a committed prediction word
constexpr WORD kKindDecisionData = 4;   // added: decision data of a postal-code notation
constexpr short kBubunReadingMax = 60;  // what a partial commit of the reading reports
constexpr short kBubunRomaMax = 100;    // a longer one cannot be undone
constexpr int kSepLoopCalls = 99;
constexpr LONG kKomagireFragment = 2;

// A kana byte of the kind that may follow a fixed reading, or at the very
// end one of the punctuation marks.
bool KanaTail(unsigned char b, unsigned char attr, bool last) {
  if (attr & 0x10) return false;
  if (b >= 0xA6 && b <= 0xDF) return true;
  return last && (b == ',' || b == '.' || b == 0xA1 || b == 0xA4);
}

}  // namespace

void CManager::ZenkakuteiProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  bool markC = false, markE = false, markH = false, markS = false;
  const bool converted = m_editState == kEditConverted || m_editState == kEditCandidateList;

  // 1. A completion word committed as the only clause.
  if (converted && ce->CurBunsetuNum == 1 && ce->PreBunsetuNum == 0 &&
      (ce->pWordInfo[0].TangoNo & kCompletionWord)) {
    markC = true;
    const HTBL2& w = ce->pWordInfo[0];
    if (w.WordSrc == 0) {
      m_historyBits = kKindPrediction;
      if (m_pAutoAbbrev != nullptr) {
        if (w.TangoNo & kPredictionWord) {
          m_pAutoAbbrev->LearnDicAbbrevWord(w.TangoNo);
        } else {
          m_pAutoAbbrev->NotifyConfirmation(reinterpret_cast<const WCHAR*>(ce->MentionString),
                                            (ce->PreMentionLen + ce->CurMentionLen) / 2);
        }
      }
    } else if (w.WordSrc == 1) {
      markH = true;
      if (m_kohoCurrent == 0) m_historyBits = 0;
      markS = ce->pKanaStopTbl[1] - ce->pKanaStopTbl[0] == 1 && ce->pKanaString[0] == ' ';
    }
    markE = DecHisWordExpand(0) != 0;
  } else if (m_editState == kEditReading && m_pBywayCandidateMgr != nullptr && m_abbrevBywayCnt >= 1 &&
             m_abbrevBywayCnt == m_pBywayCandidateMgr->GetDataNum() &&
             m_pBywayCandidateMgr->IsInType(kBywayCompletion) && m_abbrevBywaySel >= 0 &&
             m_abbrevBywaySel < m_abbrevBywayCnt && ce->KohoTable != nullptr && ce->KohoCount > 0 &&
             (ce->KohoTable[0].TangoNo & kCompletionWord)) {
    // 2. A completion chosen among the side candidates while typing.
    m_historyBits = kKindPrediction;
    markC = true;
    const DWORD f = m_abbrevBywaySel < ce->KohoCount ? ce->KohoTable[m_abbrevBywaySel].TangoNo : 0;
    if (m_pAutoAbbrev != nullptr) {
      if ((f & kCompletionWord) && (f & kPredictionWord)) {
        m_pAutoAbbrev->LearnDicAbbrevWord(f);
      } else {
        CBywayCandidateStr side;
        if (m_pBywayCandidateMgr->GetBywayCandidateStr(m_abbrevBywaySel, &side) &&
            side.m_pText != nullptr) {
          int n = 0;
          while (side.m_pText[n] != 0) ++n;
          m_pAutoAbbrev->NotifyConfirmation(side.m_pText, n);
        }
      }
    }
    markE = DecHisWordExpand(1) != 0;
  }

  // 3-4. A first clause of some completion kinds is committed as it is;
  // an unconverted reading may first become one clause by the ancillary
  // checks, else it is committed as typed.
  if (converted && ce->CurBunsetuNum > 0 && (ce->pWordInfo[0].TangoNo & kNoAncillaryCheck)) {
    m_editState = kEditConverted;
  } else {
    bool joined = false;
    if (m_editState == kEditReading) {
      joined = KomagireFuzokugo() || KoteiFuzokugo(16) || KoteiFuzokugo(4);
      if (joined) m_editState = kEditConverted;
    }
    if (!joined) {
      if (m_editState < kEditConverted) ce->CurBunsetuNum = 0;
      if (m_editState == kEditKugiri) Set_UnDecisionBuf();
    }
  }

  // 5-9. Learning and the confirmations of the other passes.
  SetCorrectedString();
  GakuAllProc();
  const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  const int last = all - 1;
  ce->PreKakuGaku = ce->CurBunsetuNum > 0 && last <= CE_MAX_BUNSETU - 1 && last >= 0 &&
                            ce->bunGakuTbl != nullptr
                        ? ce->bunGakuTbl[last]
                        : 0;
  if (m_pAnalysis != nullptr) {
    for (int i = 0; i < all; ++i) m_pAnalysis->SepProofRead(3, static_cast<short>(i), nullptr);
    CBunmyaku* context = m_pAnalysis->m_pBunmyaku;
    if (ce->HenMode != 1 && ce->BunmyakuTransMode == 1 && context != nullptr && context->IsActive()) {
      context->m_nParNumConfirming = static_cast<short>(all);
      context->SetBunyaDataMain();
    }
    if (m_pAnalysis->m_pRecover != nullptr)
      m_pAnalysis->m_pRecover->RecSetRecConfirmed(static_cast<short>(all));
  }

  // 10. The decision buffers and the pre-commit clause.
  if (m_editState != kEditKugiri) Set_UnDecisionBuf();
  Set_DecisionBuf(m_totalBunsetuCnt);
  Set_KAIDecisionBuf(ce->PreKakuFlg);
  PreKakuSet();

  // 11. A redo of the last commit that was rebuilt as the clauses it was
  // first committed as goes back as those clauses: made one clause, the
  // host's history and the next redo would lose where its clauses end.
  const WCHAR* committed = reinterpret_cast<const WCHAR*>(ce->DEC_MentionString);
  if (!(markC && markE && markH)) {
    TanDelAbbrevUndo(committed, static_cast<short>(ce->DecHyokiLen / 2));
    if (m_pAutoAbbrev != nullptr && ce->ZipAutoDecSw &&
        m_pAutoAbbrev->IsZipHyoki(committed, ce->DecHyokiLen / 2, 1) &&
        m_pAutoAbbrev->GetAutoDecisionData(ce->DEC_KanaString, ce->DecYomiLen, m_AutoDecisionData))
      m_historyBits = static_cast<WORD>(m_historyBits | kKindDecisionData);
  }

  // 13.
  m_resultHyokiLen = static_cast<WORD>(ce->DecHyokiLen);
  m_resultYomiLen = static_cast<WORD>(ce->DecYomiLen);
  ce->CurKanaLen = 0;
  UndoSav();
  TbrSet();
  ce->HankakuKakuteiCode = 0;
  if (markS && markC && markH) m_undoCmd = 0;
}

void CManager::KakuteiAll() {
  WarmCode(WarmPath::kCommit);
  ZenkakuteiProc();
  SysDisp();
}

void CManager::KakuteiBun(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  if (m_editState < kEditConverted) {
    ZenkakuteiProc();
  } else if (m_editState == kEditKugiri) {
    if (ce->PreBunsetuNum != 0 || m_yomiCsr == ce->CurKanaLen) {
      ZenkakuteiProc();
    } else {
      // The reading before the delimiter goes; the rest is converted again.
      Bubun(m_yomiCsr);
      ce->CurBunsetuNum = 0;
      ce->CurMentionLen = 0;
      m_stcBunsetuCnt = 0;
      m_stcHyokiLen = 0;
      m_henYomiLen = 0;
      KanaRemake();
      Sorenari();
      if (ce->CurBunsetuNum > 0) {
        const short end = ce->pKanaStopTbl[1];
        m_svfkactr = end;
        m_svfkactrRm = ce->pRomaAdjust[end];
        m_svMaxJiritsuLen = ce->pWordInfo[0].MaxJiritsuLen;
        m_svJiritsuLen = ce->pWordInfo[0].JiritsuLen;
      }
      TbrSet();
      ce->HankakuKakuteiCode = 0;
    }
  } else if (n == 1 && m_decHisReplicaFlg && (m_decHisApplyMode == 1 || m_decHisApplyMode == 2)) {
    ZenkakuteiProc();
  } else {
    BlsiftKaku(n);
    if (KanaRemake()) {
      KakariReport(static_cast<short>(ce->PreBunsetuNum + 1));
      Sorenari();
    }
    if (ce->CurKanaLen != 0 || m_pendingRoma != 0) m_editState = ce->CurBunsetuNum != 0 ? kEditConverted : kEditReading;
  }
  if (m_editState != kEditCandidateList) AssociateConvRequest();
  SysDisp();
}

void CManager::KakuteiOne() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurKanaLen == 0 || ce->PreBunsetuNum != 0) return;
  if (m_pendingRoma != 0) {
    if (ce->InputAttr & 0x04) {
      YomiPut();
    } else {
      YomiAmri();
    }
  }
  if (ce->CurBunsetuNum > 0) {
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
    m_henYomiLen = ce->CurKanaLen;
  }
  Bubun(OnLong(0));  // a kana and its voiced mark go together
  if (ce->CurKanaLen != 0 || m_pendingRoma != 0) {
    KanaRemake();
    if (m_editState == kEditReading) {
      if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
      ce->Knblst = ce->Knyest = 0;
      ce->CurBunsetuNum = 0;
      ce->CurMentionLen = 0;
    } else {
      m_henYomiLen = ce->CurKanaLen;
      if (m_yomiCsr == 0) m_yomiCsr = OnLong(0);
    }
  }
  TbrSet();
  SysDisp();
  m_undoCmd = 0;  // a one-character commit cannot be undone
  ce->HankakuKakuteiCode = 0;
}

void CManager::Bubun(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || n <= 0) return;
  n = std::min(n, ce->CurKanaLen);
  UndoSplitSav();
  // 1. The reading reported (at most 60 bytes of it, and of its sources).
  // The decision copy holds all of it: its readers go by DecYomiLen.
  const short a = std::min(n, kBubunReadingMax);
  ce->DecYomiLen = n;
  std::memset(ce->DEC_KanaString, 0, sizeof ce->DEC_KanaString);
  std::memcpy(ce->DEC_KanaString, ce->pKanaString, n);
  std::memcpy(ce->DEC_KanaAttribute, ce->pKanaAttribute, n);
  std::memcpy(m_decReadSource, ce->pKanaReadSource, a);
  m_resultYomiLen = static_cast<WORD>(n);
  ce->DEC_KanaStopTbl[0] = 0;
  ce->DEC_KanaStopTbl[1] = a;
  m_resultClauseAttr[0] = ce->pKanaAttribute[0];
  // 2. Its notation is its typed form, within the result buffer.
  WCHAR text[2 * CE_MAX_ROMA + 2] = {};
  int units = 0;
  ce->inhyget_w(0, n, text, &units);
  int bytes = std::min(2 * units, kNotationBytes);
  if (bytes < 2 * units && bytes >= 2 && IsHighSurrogate(text[bytes / 2 - 1])) bytes -= 2;
  std::memset(ce->DEC_MentionString, 0, sizeof ce->DEC_MentionString);
  std::memcpy(ce->DEC_MentionString, text, bytes);
  ce->DecHyokiLen = static_cast<short>(bytes);
  m_resultHyokiLen = static_cast<WORD>(bytes);
  ce->DEC_MentionStopTbl[0] = 0;
  ce->DEC_MentionStopTbl[1] = static_cast<short>(bytes);
  m_resultClauseCount = 1;
  ce->DecBunsetuCnt = 1;
  ce->DEC_WordInfo[0].WordHyoLen = static_cast<BYTE>(bytes);
  ce->DEC_WordInfo[0].FuzoYomiLen = 0;
  SetSotoDECWordInfo(0);
  // 3. The rest of the reading and its romaji move to the front.
  m_yomiCsr = static_cast<short>(std::max(0, m_yomiCsr - n));
  m_henYomiLen = m_henYomiLen <= n ? 0 : static_cast<short>(m_henYomiLen - n);
  const short cut = ce->pRomaAdjust[n] < 0 ? ce->CurRomaLen : ce->pRomaAdjust[n];
  ce->DecRomaLen = std::min<short>(cut, CE_MAX_ROMA);
  std::memcpy(ce->DEC_RomaString, ce->pRomaString, ce->DecRomaLen);
  for (int j = 0; j <= n; ++j) ce->DEC_RomaAdjust[j] = ce->pRomaAdjust[j];
  const short rest = static_cast<short>(ce->CurKanaLen - n);
  KanaMov(0, n, rest);
  RomaMov(0, ce->DecRomaLen, static_cast<short>(ce->CurRomaLen - ce->DecRomaLen));
  for (int j = 0; j <= rest; ++j) {
    const short v = ce->pRomaAdjust[j + n];
    ce->pRomaAdjust[j] = v < 0 ? v : static_cast<short>(v - ce->DecRomaLen);
  }
  ce->CurKanaLen = rest;
  // 4-5.
  m_resultRomaLen = ce->DecRomaLen;
  m_romaCommitLen = ce->DecRomaLen;
  UndoSav();
  ce->CurRomaLen = static_cast<short>(ce->CurRomaLen - ce->DecRomaLen);
  if (m_resultRomaLen > kBubunRomaMax || m_resultYomiLen > kBubunReadingMax) {
    m_undoCmd = 0;
    m_resultYomiLen = std::min<WORD>(m_resultYomiLen, kBubunReadingMax);
  }
  // 6. The sentence ends here.
  ce->KaiBunsetuCnt = 0;
  ce->KaiYomiLen = 0;
  ce->KaiHyokiLen = 0;
  PreKakuSet();
}

int CManager::OneClauseOfReading(bool joinedOnly) {
  CConvertEngine* ce = m_pConvertEngine;
  ce->CurBunsetuNum = 0;
  ce->CurMentionLen = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  ce->Knblst = ce->Knyest = 0;
  ce->SepaYomiEnd = ce->CurKanaLen;
  short r = 0;
  for (int pass = 0;; ++pass) {
    if (pass > kSepLoopCalls) return 0;
    r = SepamainCall(1, 0);
    if (r & CAnalysis::kSepaClause) break;
    if (r & CAnalysis::kSepaFinished) return 0;
  }
  // The one clause covers the whole reading, and its notation is the
  // reading as typed.
  if (!(r & CAnalysis::kSepaFinished)) return 0;
  WCHAR text[2 * CE_MAX_ROMA + 2] = {};
  int units = 0;
  ce->inhyget_w(0, ce->CurKanaLen, text, &units);
  if (2 * units != ce->OutHyokiLen) return 0;
  // A fragment counts only when the analysis joined it to the clause
  // committed before it.
  if (joinedOnly && !(ce->m_nFuzoBunFlag && ce->m_nFuzoNewLen > 0)) return 0;
  Xxstc();
  return 1;
}

int CManager::KoteiFuzokugo(unsigned char mask) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurKanaLen < 1 || m_pendingRoma != 0 ||
      !(ce->pKanaAttribute[0] & mask) || ce->PreBunsetuNum != 0)
    return 0;
  const short n = ce->CurKanaLen;
  short i = 0;
  while (i < n && (ce->pKanaAttribute[i] & mask)) ++i;
  if (i == 0 || i >= n) return 0;
  for (short j = i; j < n; ++j) {
    if (!KanaTail(ce->pKanaString[j], ce->pKanaAttribute[j], j == n - 1)) return 0;
  }
  return OneClauseOfReading(false);
}

int CManager::KomagireFuzokugo() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurKanaLen < 1 || m_pendingRoma != 0 || ce->PreKakuFlg == 0 ||
      ce->PreBunsetuNum != 0)
    return 0;
  for (short j = 0; j < ce->CurKanaLen; ++j) {
    if (!KanaTail(ce->pKanaString[j], ce->pKanaAttribute[j], j == ce->CurKanaLen - 1)) return 0;
  }
  const LONG saved = ce->m_nKomagireKind;
  ce->m_nKomagireKind = kKomagireFragment;
  const int result = OneClauseOfReading(true);
  ce->m_nKomagireKind = saved;
  return result;
}

void CManager::PreKakuSetKAI(short k) {
  CConvertEngine* ce = m_pConvertEngine;
  SetPreKakuFlg(0);
  if (ce == nullptr || ce->KAI_KanaStopTbl == nullptr) return;
  PRE_KAKU& p = ce->m_PreKaku[0];
  if (k >= 0 && k < ce->KaiBunsetuCnt && k < CE_MAX_BUNSETU) {
    const int from = ce->KAI_KanaStopTbl[k], len = ce->KAI_KanaStopTbl[k + 1] - from;
    if (len >= 0 && len <= kPreKakuYomiMax && from >= 0 && from + len <= CE_MAX_KANA) {
      const HTBL2& w = ce->KAI_WordInfo[k];
      p.byYomiLen = static_cast<BYTE>(len);
      std::memcpy(p.abyYomi, ce->KAI_KanaString + from, len);
      std::memcpy(p.abyAtr, ce->KAI_KanaAttribute + from, len);
      p.dwInfo = w.TangoNo;
      p.byHyokiLen = w.WordHyoLen;
      p.byFuzoLen = w.FuzoYomiLen;
      // The word's notation, within the record and the sentence's text.
      const int at = ce->KAI_MentionStopTbl[k];
      int bytes = std::min<int>(w.WordHyoLen, static_cast<int>(sizeof p.wzHyoki) - 2);
      bytes = std::max(0, std::min(bytes, CE_MAX_KANA - at)) & ~1;
      std::memset(p.wzHyoki, 0, sizeof p.wzHyoki);
      std::memcpy(p.wzHyoki, ce->KAI_MentionString + at, bytes);
      std::memcpy(p.abyHinsi, w.HinsiInfo, sizeof p.abyHinsi);
      ce->m_byPreKakuDep[0] = w.Kakari;
      ce->m_byPreKakuDep[1] = w.Route;
      if (ce->KaiYomiLen != 0) SetPreKakuFlg((w.TangoNo & kOtherWordKinds) ? 2 : 1);
    }
  }
  if (ce->PreKakuFlg != 1) {
    std::memset(p.abyHinsi, 0, sizeof p.abyHinsi);
    ce->m_byPreKakuDep[0] = 0;
    ce->m_byPreKakuDep[1] = 0;
  }
  // The restart rules of the selection read the committed clause's
  // dependency code.
  ce->PreKakuKakari = ce->m_byPreKakuDep[0];
}

void CManager::PreKakuSet() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  PreKakuSetKAI(static_cast<short>(ce->KaiBunsetuCnt - 1));
  if (ce->PreKakuFlg != 1) ce->PreKakuGaku = 0;
  if (ce->PreKakuFlg == 0) {
    m_fukuFlg = 0;
    m_fukuKind = 0;
    m_gakuKind = 0;
  }
}
