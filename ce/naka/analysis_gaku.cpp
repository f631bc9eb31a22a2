// CAnalysis: learning after a commit. The session's commit hands over the
// number of committed clauses; the analyser opens the dictionary engine's
// learning transaction, describes each committed clause (and the two before
// it) to the learners, runs them in three passes and writes its learning
// block last. A learner whose dictionary request fails stops the learning
// of the whole commit; what was learned before stays, the session's
// learning records are flashed and the session goes on.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/gak_par.h"
#include "ce/naka/session_link.h"
#include "ce/spell_check_if.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"
#include "platform/ucs_width.h"

namespace {

constexpr DWORD kBareFragment = 0x80000000;
constexpr DWORD kNoLearning = 0x100000 | 0x400000;  // spell-check and completion words
constexpr DWORD kSpellCheckWord = 0x100000;
constexpr DWORD kDerivedWord = 0x8000000;
constexpr DWORD kAutoRegistered = 0x10000;
constexpr DWORD kRepJoinFirst = 0x1000000;  // replacement-rule kinds (BUN_REP)
constexpr DWORD kRepJoinSecond = 0x2000000;
constexpr DWORD kRepKeepKugiri = 0xB000000;
constexpr WORD kGakuCatTriggers = 0x9C00;
constexpr int kRomaUnits = 101;
constexpr int kTextUnits = 100;

// A reading-to-romaji map entry: the low 12 bits are a signed offset; all
// of bits 8 to 11 set means negative.
short RomaPos(short v) { return (v & 0x0F00) == 0x0F00 ? static_cast<short>(v | 0xF000) : v; }

}  // namespace

// ---- What the learners read of the engine -----------------------------------

bool CAnalysis::HistoryValid() const {
  const CConvertEngine* ce = m_pEngine;
  return ce != nullptr && ce->PreKakuFlg != 0 && ce->KAI_WordInfo != nullptr;
}

short CAnalysis::HistoryCount() const {
  return HistoryValid() ? std::max<short>(0, std::min<short>(m_pEngine->KaiBunsetuCnt, CE_MAX_BUNSETU))
                        : 0;
}

bool CAnalysis::CarryOver() const {
  const CConvertEngine* ce = m_pEngine;
  return ce->m_bFuzoFirstOut != 0 && ce->m_nFuzoNewLen > 0;
}

bool CAnalysis::RepLearnInForce() const {
  const CConvertEngine* ce = m_pEngine;
  return ce->HenMode != 1 && ce->RepGakuMode == 1 && m_pBunmyaku != nullptr &&
         m_pBunmyaku->m_nRepState == 1;
}

bool CAnalysis::ClauseBounds(short n, int* from, int* to) const {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || !ce->BigBufAllocated || n < 0 || n >= CE_MAX_BUNSETU) return false;
  const int base = static_cast<int>(ce->pKanaString - ce->KanaString);
  *from = ce->KanaStopTbl[n];
  *to = ce->KanaStopTbl[n + 1];
  return *from <= *to && base + *from >= 0 && base + *to <= CE_MAX_KANA;
}

// ---- The driver ----------------------------------------------------------------

int CAnalysis::GakuMain(short count) {
  if (m_pEngine == nullptr) return 0;
  tag_GAK_WORK work;
  m_pGakuWork = &work;
  work.dwActiveDic = GetActiveDic();
  count = std::min<short>(count, tag_GAK_WORK::kClauses);
  work.nCount = count;
  tagDICGET get{};
  int result = LrnStart(&get);
  if (result != 0) {
    GakuExc(count);
    if (count > 0) {
      GakuFuzoOut();
      std::unique_ptr<tagGAKTGT[]> targets(new (std::nothrow) tagGAKTGT[3]());
      std::unique_ptr<tagGAKINF[]> infos(new (std::nothrow) tagGAKINF[2]());
      std::unique_ptr<tag_GAK_PAR[]> pars(new (std::nothrow) tag_GAK_PAR[3]());
      if (targets && infos && pars) {
        work.pTgt = targets.get();
        work.pInf = infos.get();
        work.pPar = pars.get();
        result = GakuMainLoop(count);
      } else {
        result = 0;
      }
      work.pTgt = nullptr;
      work.pInf = nullptr;
      work.pPar = nullptr;
    }
  }
  if (result == 0) GakuFailed();
  if (!LrnEnd(&get) && result != 0) {
    GakuFailed();
    result = 0;
  }
  SetActiveDic(work.dwActiveDic, nullptr);
  m_pGakuWork = nullptr;
  return result;
}

void CAnalysis::GakuFailed() {
  NakaGakMsg();
  if (m_pManager != nullptr) SessionGakuFlashProc(m_pManager, 1);
}

int CAnalysis::GakuMainLoop(short count) {
  tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  work.dwDefaultDic = GetDefaultDic();
  work.dwAiMode = GetAiGakuMode(work.dwDefaultDic);
  work.dwAutoAppend = GetAutoAppendMode(work.dwDefaultDic, 1);
  if (RepLearnInForce()) {
    m_pBunmyaku->BunSetConvEngInfo();
    m_pBunmyaku->m_bEngInfo = 1;
  }
  const tag_GAK_PAR& par = work.pPar[0];
  // Pass 1: the learners of each clause.
  for (short i = 0; i < count; ++i) {
    work.adwRegistered[i] = 0;
    work.wType = GakuGetGakuType(i);
    if (i == count - 1 &&
        ((work.wType & (GAKU_ATOHEN | GAKU_KUGIRI)) || work.dwClauseDic != work.dwDefaultDic)) {
      const HTBL2& first = ce.WordInfo[0];
      int from = 0, to = 0;
      const bool continues = i == 0 && HistoryCount() > 0 && CarryOver() && ClauseBounds(0, &from, &to) &&
                             ce.m_nFuzoNewLen == to - from && first.TangoNo == kBareFragment &&
                             (first.HinsiInfo[4] & 0x80);
      if (!continues) ce.m_nContinuation = 0;
    }
    if (!GakuSetGakuParaInfo(i)) break;
    GakuSpellCheckNarabi(i);
    if (work.wType == 0) GakuSpellCheckAddWord();
    GakuSetCatInfo(i);
    GPostalMain(i);
    if ((work.wType & GAKU_ATOHEN) && !GAtoMain(i)) return 0;
    if ((work.wType & GAKU_TANGO) && !GAddressMain(i)) return 0;
    if (((work.wType & (GAKU_TANGO | GAKU_AUTO_REAL)) || work.dwClauseDic != work.dwDefaultDic) &&
        !GTangMain(i))
      return 0;
    if (ce.AssociateConvMode != 0 && m_pManager != nullptr &&
        SessionAssocBunStore(m_pManager) != nullptr && par.pWordInfo != nullptr &&
        par.pWordInfo->AssocIdx != 0 && !GAssociateTorikomi())
      return 0;
    if ((work.wType & GAKU_CAT) && !GCatMain()) return 0;
    if ((work.wType & GAKU_TANGO2) && par.pWordInfo != nullptr &&
        (HinsiView(par.pWordInfo->HinsiInfo).Attr2() & 0x40) && par.pWordInfo->TangoNo != 0 &&
        !(par.pWordInfo->TangoNo & 0xBC000000)) {
      work.wType |= GAKU_TANGO;
      if (!GTangMain(i)) return 0;
    }
    if (!GHyokiMain(i)) return 0;
  }
  // Pass 2: segmentation and compound-word learning.
  for (short j = 0; j < count; ++j) {
    work.wType = GakuGetGakuType(j);
    if (!GakuSetGakuParaInfo(j)) break;
    if ((work.wType & (GAKU_KUGIRI | GAKU_FUKUGO | GAKU_FUKUGO_EI)) && !GKugiMain(j)) return 0;
  }
  // Pass 3: a word the learners registered is no longer what it was.
  for (short k = 0; k < count; ++k) {
    if (!GakuSetGakuParaInfo(k)) break;
    if (work.adwRegistered[k] && par.pWordInfo != nullptr) par.pWordInfo->TangoNo = 0;
  }
  if (!RestoreDefaultDic()) return 0;
  return static_cast<short>(AnalysisLearnDataWrite()) != 0 ? 1 : 0;
}

WORD CAnalysis::GakuGetGakuType(short i) {
  tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  if (i < 0 || i >= CE_MAX_BUNSETU || ce.bunGakuTbl == nullptr) return 0;
  const HTBL2& w = ce.WordInfo[i];
  if (w.TangoNo & kNoLearning) return 0;
  if (i == 0 && CarryOver()) return 0;
  work.dwClauseDic = ce.bunGakuTblDic[i] & 0x0F;
  WORD t = static_cast<WORD>(ce.bunGakuTbl[i]);
  // A word the co-occurrence selection put in the clause (kinds 1 and 2),
  // committed as it stood, is the user's last word for its reading just as
  // a word chosen from the list is: learned only as a pair, the reading
  // alone would go on offering the word the user committed before.
  // Only a dictionary word can be learned so: a clause without one (a bare
  // fragment) would fail the word learning and with it the whole commit's.
  if (!(t & (GAKU_TANGO | GAKU_ATOHEN)) && ce.CatStatetbl != nullptr && w.TangoNo != 0) {
    const int catKind = ce.CatStatetbl[i] & 0x0F;
    if (catKind == 1 || catKind == 2) t |= GAKU_TANGO;
  }
  const short history = HistoryCount();
  const HTBL2* before = i > 0 ? &ce.WordInfo[i - 1]
                              : history > 0 ? &ce.KAI_WordInfo[history - 1] : nullptr;
  bool replacementFirst = false;
  const bool closed = m_pManager != nullptr && SessionDicClosed(m_pManager) != 0;
  if (!closed && RepLearnInForce()) {
    // A clause whose replacement ids join it to the clause before it
    // learns that segmentation.
    if (!(t & GAKU_KUGIRI) && before != nullptr && before->BunRep.BunRepGet(nullptr, kRepJoinFirst) &&
        w.BunRep.BunRepGet(nullptr, kRepJoinSecond)) {
      t |= GAKU_KUGIRI | 0x0001;
      ce.bunGakuTbl[i] = static_cast<short>(ce.bunGakuTbl[i] | GAKU_KUGIRI | 0x0001);
    }
    if (m_pBunmyaku->RepLrnCanGakuKugiOff(i, t) == 1) {
      replacementFirst = true;
      if (!(before != nullptr && before->BunRep.BunRepGet(nullptr, kRepKeepKugiri)))
        t &= static_cast<WORD>(~(GAKU_KUGIRI | 0x0001));
      t &= static_cast<WORD>(~GAKU_CAT);
    }
  }
  if (t & GAKU_ATOHEN) SetCatLearn(i);
  if (ce.CmntEijiFukugoLearn != 0 && ce.KanaInputMode == 0 &&
      ((i == 0 && history > 0 && ce.m_PreKaku[0].byFuzoLen == 0) || (t & GAKU_KUGIRI)) && !CarryOver())
    t |= GAKU_FUKUGO_EI;
  if (w.TangoNo & kAutoRegistered) t |= GAKU_AUTO_REAL;
  if (work.pInf != nullptr) std::memset(work.pInf, 0, 2 * sizeof(tagGAKINF));
  const bool catCause = (t & GAKU_CAT) ||
                        (i == 0 && history > 0 && (static_cast<WORD>(ce.PreKakuGaku) & kGakuCatTriggers)) ||
                        (i == 0 && ce.m_bFuzoCancel);
  if (ce.CatGakuSw == 1 && work.dwClauseDic == work.dwDefaultDic && catCause) {
    if (work.pTgt != nullptr) std::memset(work.pTgt, 0, 3 * sizeof(tagGAKTGT));
    t |= GAKU_CAT;
  } else {
    t &= static_cast<WORD>(~GAKU_CAT);
  }
  if (replacementFirst) t &= static_cast<WORD>(~GAKU_CAT);
  if (t & (GAKU_CAT | GAKU_TANGO)) SetCatLearn(i);
  if (t & GAKU_ATOHEN) t &= static_cast<WORD>(~GAKU_TANGO);
  return t;
}

int CAnalysis::GakuSetGakuParaInfo(short i) {
  tag_GAK_WORK& work = *m_pGakuWork;
  const short history = HistoryCount();
  for (short k = 0; k < 3; ++k) {
    const short n = static_cast<short>(i - k);
    if (n >= 0) {
      GakuSetGakuParaInfoMikakutei(k, n);
    } else if (history > 0 && history + n >= 0) {
      GakuSetGakuParaInfoKakutei(k, static_cast<short>(history + n));
      if (i == 0 && k == 1 && !GakuSetGakuParaInfoKobetu(static_cast<short>(history + n))) return 0;
    } else {
      work.pPar[k].Clear();
    }
  }
  return 1;
}

void CAnalysis::GakuSetGakuParaInfoMikakutei(short k, short n) {
  CConvertEngine& ce = *m_pEngine;
  tag_GAK_PAR& p = m_pGakuWork->pPar[k];
  p.Clear();
  int from = 0, to = 0;
  if (!ClauseBounds(n, &from, &to)) return;
  p.pWordInfo = &ce.WordInfo[n];
  p.nYomiLen = static_cast<short>(to - from);
  p.pYomi = ce.pKanaString + from;
  const int hFrom = ce.MentionStopTbl[n], hTo = ce.MentionStopTbl[n + 1];
  const int hBase = static_cast<int>(ce.pMentionString - ce.MentionString);
  if (hFrom <= hTo && hBase + hFrom >= 0 && hBase + hTo <= CE_MAX_KANA) {
    p.nHyokiLen = static_cast<short>(hTo - hFrom);
    p.pHyoki = reinterpret_cast<const WCHAR*>(ce.pMentionString + hFrom);
  }
  if (k <= 1) {
    p.pYomiAttr = ce.pKanaAttribute + from;
    p.pYomiAttr2 = ce.pKanaReadSource + from;
    p.pRomaPos = ce.pRomaAdjust + from;
    const short start = RomaPos(ce.pRomaAdjust[from]);
    const int endPos = k == 0 ? std::max(from, to - p.pWordInfo->FuzoYomiLen) : to;
    const short end = RomaPos(ce.pRomaAdjust[endPos]);
    p.pRoma = start >= 0 && start <= CE_MAX_ROMA ? ce.pRomaString + start : ce.pRomaString;
    p.nRomaLen = start >= 0 && end >= start ? static_cast<short>(end - start) : 0;
  }
  // Clause byte 1 is the reading the list's first candidate covered, kept
  // when the user chose another candidate: the context learning puts that
  // reading on its cancel lists, so that a context pass no longer turns the
  // clause back to the word the user chose away from. (The longest-word
  // length kept for boundary learning is 0 for a plain choice: taken here,
  // no choice was ever learned.) Clause byte 2 is the chosen word's
  // reading length before a boundary change, for the short-stem learning.
  if (k == 0 && ce.Yl1stKohoTbl != nullptr && ce.PastYlmaxAllKohoTbl != nullptr) {
    p.byBun1 = ce.Yl1stKohoTbl[n];
    p.byBun2 = ce.PastYlmaxAllKohoTbl[n];
  }
}

int CAnalysis::GakuSetGakuParaInfoKakutei(short k, short h) {
  CConvertEngine& ce = *m_pEngine;
  tag_GAK_PAR& p = m_pGakuWork->pPar[k];
  p.Clear();
  if (h < 0 || h >= CE_MAX_BUNSETU) return 0;
  const int from = ce.KAI_KanaStopTbl[h], to = ce.KAI_KanaStopTbl[h + 1];
  const int hFrom = ce.KAI_MentionStopTbl[h], hTo = ce.KAI_MentionStopTbl[h + 1];
  if (from < 0 || from > to || to > CE_MAX_KANA || hFrom < 0 || hFrom > hTo || hTo > CE_MAX_KANA)
    return 0;
  p.pWordInfo = &ce.KAI_WordInfo[h];
  p.pYomi = ce.KAI_KanaString + from;
  p.nYomiLen = static_cast<short>(to - from);
  p.pHyoki = reinterpret_cast<const WCHAR*>(ce.KAI_MentionString + hFrom);
  p.nHyokiLen = static_cast<short>(hTo - hFrom);
  if (k == 1) p.pYomiAttr = ce.KAI_KanaAttribute + from;
  return 1;
}

int CAnalysis::GakuSetGakuParaInfoKobetu(short h) {
  CConvertEngine& ce = *m_pEngine;
  tag_GAK_WORK& work = *m_pGakuWork;
  tag_GAK_PAR& p = work.pPar[1];
  // The romaji of the previous commit, kept clause by clause.
  const int segments = std::max<short>(0, std::min<short>(ce.DecBunsetuCnt, CE_MAX_BUNSETU));
  int sFrom = 0, sTo = 0;
  if (segments > 0) {
    sFrom = ce.DEC_KanaStopTbl[segments - 1];
    sTo = ce.DEC_KanaStopTbl[segments];
    if (sFrom < 0 || sFrom > sTo || sTo > ce.DecYomiLen || sTo > CE_MAX_KANA) sFrom = sTo = 0;
  }
  if (segments > 0 && sTo > sFrom) {
    const short start = RomaPos(ce.DEC_RomaAdjust[sFrom]);
    const short end = RomaPos(ce.DEC_RomaAdjust[sTo]);
    p.pRoma = start >= 0 && start <= CE_MAX_ROMA ? ce.DEC_RomaString + start : ce.DEC_RomaString;
    p.pRomaPos = ce.DEC_RomaAdjust + sFrom;
    p.nRomaLen = start >= 0 && end >= start ? static_cast<short>(end - start) : 0;
    // Only the first bytes of the reading's sources are kept with it.
    p.pYomiAttr2 = m_pManager != nullptr && sTo <= CE_KANA_FRONT
                       ? SessionPreviousInputSource(m_pManager) + sFrom
                       : nullptr;
  } else {
    p.nRomaLen = 0;
  }
  // The segment must be history clause h as it was typed.
  const int hFrom = h >= 0 && h < CE_MAX_BUNSETU ? ce.KAI_KanaStopTbl[h] : 0;
  const int hLen = h >= 0 && h < CE_MAX_BUNSETU ? ce.KAI_KanaStopTbl[h + 1] - hFrom : -1;
  if (HistoryCount() > 0 && segments > 0 && sTo - sFrom == hLen && hFrom >= 0 &&
      hFrom + hLen <= CE_MAX_KANA) {
    if (std::memcmp(ce.DEC_KanaString + sFrom, ce.KAI_KanaString + hFrom, hLen) == 0) return 1;
    work.wType &= static_cast<WORD>(~GAKU_FUKUGO_EI);
    return 0;
  }
  work.wType &= static_cast<WORD>(~GAKU_FUKUGO_EI);
  return 1;
}

int CAnalysis::GakuExc(short count) {
  CConvertEngine& ce = *m_pEngine;
  if (count <= 0) {
    m_ExcGak.Init();
    return 1;
  }
  if (HistoryCount() == 0) m_ExcGak.Init();
  int first = 0, unused = 0, last = 0;
  if (!ClauseBounds(0, &first, &unused) || !ClauseBounds(static_cast<short>(count - 1), &unused, &last)) {
    m_ExcGak.Init();
    return 1;
  }
  const WORD total = static_cast<WORD>(last - first);
  const unsigned char* reading = ce.pKanaString + first;
  for (short i = 0; i < count; ++i) {
    int from = 0, to = 0;
    ClauseBounds(i, &from, &to);
    const WORD t = static_cast<WORD>(ce.bunGakuTbl[i]);
    if (!m_ExcGak.GakuParagraph(reading, total, static_cast<WORD>(to - from), (t & GAKU_KUGIRI) != 0,
                                (t & GAKU_TANGO2) != 0, i == count - 1, i == 0 && CarryOver())) {
      m_ExcGak.Init();
      return 1;
    }
  }
  m_ExcGak.Hosei(total);
  return 1;
}

void CAnalysis::GakuFuzoOut() {
  CConvertEngine& ce = *m_pEngine;
  if (HistoryCount() == 0 || (!ce.m_bFuzoFirstOut && !ce.m_bFuzoCancel) || ce.m_nFuzoNewLen <= 0)
    return;
  const HTBL2& first = ce.WordInfo[0];
  int from = 0, to = 0;
  bool holds = ClauseBounds(0, &from, &to) && ce.m_nFuzoNewLen == to - from &&
               first.TangoNo == kBareFragment && (first.HinsiInfo[4] & 0x80);
  if (holds) {
    // The carried codes end the joined reading; the clause begins with them.
    const int total = std::min<int>(ce.LastSaveYomiLen, sizeof ce.LastSaveYomi);
    const int at = total - ce.m_nFuzoNewLen;
    unsigned char carried[sizeof ce.LastSaveYomi + 1] = {};
    unsigned char reading[CE_MAX_KANA + 1] = {};
    if (at >= 0) {
      std::memcpy(carried, ce.LastSaveYomi + at, ce.m_nFuzoNewLen);
      std::memcpy(reading, ce.KanaString + std::max<int>(0, ce.KanaStopTbl[0]), to - from);
    }
    holds = at >= 0 && ystrcmp(carried, reading) >= 0;
  }
  if (holds) {
    ce.m_bFuzoCancel = 0;
    return;
  }
  if (ce.m_bFuzoFirstOut) {
    ce.m_bFuzoFirstOut = 0;
    ce.m_bFuzoCancel = 1;
  }
  if (ce.m_bFuzoCancel && GetGakuMode(GetDefaultDic()) != 0) SetFuzoOut();
}

void CAnalysis::SetCatLearn(short i) {
  CConvertEngine& ce = *m_pEngine;
  if (i < 0 || i >= CE_MAX_BUNSETU || ce.CatStatetbl == nullptr) return;
  ce.CatCancelKind = static_cast<BYTE>(ce.CatStatetbl[i] & 0x0F);
  if (ce.CatCancelKind == 0) return;
  ce.CatCancelSub = ce.CatPostbl[i];
  const struct {
    int at, len;
    short* outLen;
    WCHAR* out;
  } texts[] = {{ce.CatOwnptbl[i], ce.CatOwnLentbl[i], &ce.CatCancelLen1, ce.CatCancelHyoki1},
               {ce.CatOthptbl[i], ce.CatOthLentbl[i], &ce.CatCancelLen2, ce.CatCancelHyoki2}};
  for (const auto& t : texts) {
    // The text lies in the 200 bytes of the category buffer.
    const int len = t.at + t.len <= 200 ? std::min(t.len, 2 * kTextUnits) & ~1 : 0;
    *t.outLen = static_cast<short>(len);
    std::memcpy(t.out, ce.CatValbuf + t.at, len);
    t.out[len / 2] = 0;
  }
}

int CAnalysis::GakuSpellCheckNarabi(short i) {
  const tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  const tag_GAK_PAR& p = work.pPar[0];
  if (p.pWordInfo == nullptr || !(p.pWordInfo->TangoNo & kSpellCheckWord) ||
      (p.pWordInfo->TangoNo & kDerivedWord) || !(static_cast<WORD>(ce.bunGakuTbl[i]) & GAKU_TANGO) ||
      GetGakuMode(work.dwDefaultDic) == 0)
    return 1;
  CSpellCheckIF* link = m_pManager != nullptr ? SessionSpellCheckLink(m_pManager) : nullptr;
  if (link == nullptr) return 1;
  WCHAR typed[kRomaUnits + 1] = {};
  const int n = std::max<int>(0, std::min<int>(p.nRomaLen, kRomaUnits - 1));
  if (p.pRoma != nullptr) ce.HanCvts_w(p.pRoma, n, typed);
  WCHAR unified[kRomaUnits + 1] = {};
  short len = 0;
  const short units = static_cast<short>(std::min<int>(p.pWordInfo->WordHyoLen / 2, kTextUnits));
  if (p.pHyoki != nullptr && ce.UCSHanUnityString(p.pHyoki, units, unified, &len, kTextUnits, 0) >= 0) {
    unified[std::min<int>(len, kTextUnits)] = 0;
    link->ReplaceWord(unified, typed);
  }
  return 1;
}

int CAnalysis::GakuSpellCheckAddWord() {
  const tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  const tag_GAK_PAR& p = work.pPar[0];
  if (ce.SpellCheckMode == 0 || ce.SpellCheckKind == 0 || m_pManager == nullptr ||
      SessionSpellCheckModeOn(m_pManager) == 0 || p.pWordInfo == nullptr)
    return 1;
  const HTBL2& w = *p.pWordInfo;
  const WORD t = work.wType;
  CSpellCheckIF* link = SessionSpellCheckLink(m_pManager);
  if ((t != 0 && !(t & GAKU_ATOHEN) && !(w.TangoNo & kDerivedWord)) || (w.TangoNo & kSpellCheckWord) ||
      link == nullptr ||
      (!(t & GAKU_ATOHEN) && HinsiView(w.HinsiInfo).NounClass() == 0 &&
       !(HinsiView(w.HinsiInfo).OtherClass() & 0x81)))
    return 1;
  // Every character of the word a letter, digit or plain sign, the first a
  // letter.
  const int units = std::min<int>(w.WordHyoLen / 2, p.nHyokiLen / 2);
  if (units <= 0 || p.pHyoki == nullptr) return 1;
  for (int k = 0; k < units; ++k) {
    const DWORD code = UCSToAscii(p.pHyoki[k], 1);
    const DWORD cls = code >> 16;
    if ((code & 0xFFFF) >= 0x100 || cls == 0 || (cls & 0x311)) return 1;
    if (k == 0 && !(cls & 0x002)) return 1;
  }
  WCHAR typed[kRomaUnits + 1] = {};
  const int n = std::max<int>(0, std::min<int>(p.nRomaLen, kRomaUnits - 1));
  if (p.pRoma != nullptr) ce.HanCvts_w(p.pRoma, n, typed);
  bool ignore = n == 0;
  if (!ignore && ((typed[0] >= u'A' && typed[0] <= u'Z') || (typed[0] >= u'a' && typed[0] <= u'z'))) {
    ignore = true;
    for (int k = 1; k < n; ++k) {
      if (typed[k] >= 0xFF61 && typed[k] <= 0xFF9F) ignore = false;
    }
  }
  if (ignore) link->IgnoreWord(typed);
  return 1;
}
