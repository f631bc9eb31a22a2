// CManager: learning from committed clauses, session side. While a
// composition lives the session records per clause what the dictionaries
// should learn (bunGakuTbl and its companions: a candidate chosen from the
// list, a boundary moved, a length confirmed, a compound, a word of
// another dictionary set); a commit hands the records to the analyser's
// learning (CAnalysis::GakuMain), which writes through the dictionary
// engine. Here too: the word information of a clause that takes a
// candidate or loses its analysis, and the learning flash that forgets
// every record when the dictionary set changed.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/koho_text.h"
#include "ce/naka/recover.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "common/hinsi_view.h"
#include "platform/core/quib_dic.h"

namespace {

// Learning bits of bunGakuTbl.
constexpr short kGakuCatPending = 0x80;
// Set only together with kGakuChosen or kGakuSpecial, when the first candidate in the list has a
// word number below kPlainFirstLimit.
constexpr short kGakuFirstPlain = 0x40;
constexpr short kGakuChosen = 0x100;
constexpr short kGakuSpecial = 0x200;
// Accompanies a nonzero m_gakuKind, whose value is stored in the low bits of the same entry.
constexpr short kGakuLength = 0x400;
constexpr short kGakuCompound = 0x800;
// Marks that Yl1stKohoTbl was filled in for this clause.
constexpr short kGakuFirstRecorded = 0x1000;
constexpr short kGakuOneClause = 0x2000;

// This value contains the bit of kAtoHenWord, so testing that bit alone does not tell the two
// apart.
constexpr DWORD kPlainClause = 0x84000000;
constexpr DWORD kAtoHenWord = 0x4000000;
constexpr DWORD kOtherDicWord = 0x2000000;
constexpr DWORD kGroupMember = 0x1000000;
// Compared as a whole value in SetGakuInfo, not tested as a bit.
constexpr DWORD kSpecialKoho = 0x8000000;
constexpr DWORD kPlainFirstLimit = 0x20000;
constexpr int kStemMax = 60;
constexpr int kTangoExtMax = 12;
constexpr int kCommentUnits = 100;

}  // namespace

// ---- Word information of a clause ----------------------------------------

void CManager::setSotoWordInfoHinsi(short i) {
  CConvertEngine* ce = m_pConvertEngine;
  HTBL2& w = ce->WordInfo[i];
  std::memset(w.HinsiInfo, 0, sizeof w.HinsiInfo);
  // A clause of digits only is a numeral; any other is a plain noun.
  bool digits = true;
  const int from = ce->KanaStopTbl[i], to = ce->KanaStopTbl[i + 1];
  for (int p = from; p < to && p >= 0 && p < CE_MAX_KANA; ++p) {
    const unsigned char b = ce->KanaString[p];
    if (b < '0' || b > '9') digits = false;
  }
  if (digits) {
    HinsiView(w.HinsiInfo).NounClass() = hinbit::kNumeral;
    w.TangoAttr = 13;
  } else {
    HinsiView(w.HinsiInfo).NounClass() = hinbit::kSahenNoun;
    HinsiView(w.HinsiInfo).VerbClass() = hinbit::kSahenVerb;
    w.TangoAttr = 9;
  }
}

bool CManager::WordInfoIndexOk(short i) const {
  const CConvertEngine* ce = m_pConvertEngine;
  return ce != nullptr && ce->WordInfo != nullptr && i >= 0 && i < CE_MAX_BUNSETU;
}

// The lightest reset: it drops the word number, stem lengths and context data but leaves the part
// of speech and BunRep. SetSotoWordInfoAll clears those as well and derives the part of speech
// anew.
void CManager::SetSotoWordInfo(short i) {
  if (!WordInfoIndexOk(i)) return;
  HTBL2& w = m_pConvertEngine->WordInfo[i];
  w.TangoNo = kPlainClause;
  w.MaxJiritsuLen = 0;
  w.JiritsuLen = 0;
  w.BunData.clear();
}

void CManager::SetSotoWordInfoAll(short i) {
  if (!WordInfoIndexOk(i)) return;
  HTBL2& w = m_pConvertEngine->WordInfo[i];
  w.TangoNo = kPlainClause;
  w.MaxJiritsuLen = 0;
  w.JiritsuLen = 0;
  w.BunData.clear();
  w.BunRep.Clear();
  w.TangoFlag = 0;
  w.EnchoLen = 0;
  w.FuzoYomiLen = 0;
  setSotoWordInfoHinsi(i);
}

void CManager::SetAthenWordInfo(short i) {
  if (!WordInfoIndexOk(i)) return;
  HTBL2& w = m_pConvertEngine->WordInfo[i];
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  // The recovery records have to go first, while the entry they are looked up by is still
  // unchanged; the lines below overwrite it.
  if (recover != nullptr && recover->RecSetIsRecovered(&w) == 1) {
    recover->RecSetDeleteRecParInfo(i);
    recover->RecSetDelRecover(&w);
  }
  w.TangoNo = kAtoHenWord;
  w.MaxJiritsuLen = 0;
  w.JiritsuLen = 0;
  w.BunData.clear();
  w.BunRep.Clear();
  w.TangoFlag = 0;
  w.EnchoLen = 0;
  w.FuzoYomiLen = 0;
  w.KanaFilterMark1 = 0;
  w.KanaFilterMark2 = 0;
  w.AssocIdx = 0;
  w.KohoSrc = 0;
  w.KohoInfo = 0;
  w.RecoverMark = 0;
  setSotoWordInfoHinsi(i);
}

// Unlike SetSotoWordInfoAll it keeps both stem lengths and sets the noun class without looking at
// the reading, so digits are not treated apart.
void CManager::SetSotoWordInfoLight(short i) {
  if (!WordInfoIndexOk(i)) return;
  HTBL2& w = m_pConvertEngine->WordInfo[i];
  w.TangoNo = kPlainClause;
  w.BunData.clear();
  w.BunRep.Clear();
  w.TangoFlag = 0;
  w.EnchoLen = 0;
  w.FuzoYomiLen = 0;
  std::memset(w.HinsiInfo, 0, sizeof w.HinsiInfo);
  HinsiView(w.HinsiInfo).NounClass() = hinbit::kSahenNoun;
  w.TangoAttr = 9;
}

// Same reset for a clause already moved to the decision buffers, which have their own word table;
// that table may not exist.
void CManager::SetSotoDECWordInfo(short i) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->DEC_WordInfo == nullptr || i < 0 || i >= CE_MAX_BUNSETU) return;
  HTBL2& w = ce->DEC_WordInfo[i];
  w.TangoNo = kPlainClause;
  w.MaxJiritsuLen = 0;
  w.JiritsuLen = 0;
  w.BunData.clear();
  w.EnchoLen = 0;
  w.FuzoYomiLen = 0;
}

void CManager::SetOtherDicWordInfo(short i) {
  if (!WordInfoIndexOk(i)) return;
  // Adds a bit and keeps the rest of the word number. SetSotoWordInfo assigns the whole number, so
  // calling it afterwards would lose the mark.
  m_pConvertEngine->WordInfo[i].TangoNo |= kOtherDicWord;
}

// Makes candidate k the word of the focused clause. pWordInfo[0] is the focused entry, while the
// comment, analysis and learning calls need its index from the start of the composition.
void CManager::SetKoho2WordInfo(short k) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0 || ce->KohoTable == nullptr || k < 0 ||
      k >= ce->KohoCount)
    return;
  const short clause = ce->PreBunsetuNum;
  HTBL2& w = ce->pWordInfo[0];
  const HTBL& c = ce->KohoTable[k];
  w.WordHyoLen = c.WordHyoLen;
  w.FuzoYomiLen = c.FuzoYomiLen;
  w.TangoNo = c.TangoNo;
  std::memcpy(w.HinsiInfo, c.HinsiInfo, sizeof w.HinsiInfo);
  w.TangoAttr = c.TangoAttr;
  w.Route = c.Route;
  w.EnchoLen = c.EnchoLen;
  w.Kakari = c.Kakari;
  // The extra word bytes behind the notation, within the buffer.
  const int extra = std::min<int>(c.CmntLen, kTangoExtMax);
  const int at = c.HyokiPos + c.WordHyoLen;
  // The extra bytes are taken whole or not at all: TangoFlag holds their number, at most
  // kTangoExtMax, and is 0 when they would run past the buffer, so that the copy below does
  // nothing.
  w.TangoFlag = at + extra <= ce->KohoBufMax ? static_cast<BYTE>(extra) : 0;
  std::memcpy(w.TangoExt, ce->KohoBuf + at, w.TangoFlag);
  w.KanaFilterMark1 = c.ExtByte1;
  w.KanaFilterMark2 = c.ExtByte2;
  w.KohoSrc = c.KohoSrc;
  w.KohoInfo = c.KohoInfo;
  w.BunData = c.BunData;
  // The candidate's comment lines become the clause's comment.
  if (m_pCmntManager != nullptr) {
    const int units = std::min<int>(c.KohoYomiTextLen, kCommentUnits);
    const int from = kohotext::CmntOffset(c);
    // Zero-filled with one unit to spare, so the text is terminated even at full length. If the
    // comment would lie outside the buffer, the empty text is passed on and no stale bytes are
    // read.
    WCHAR text[kCommentUnits + 1] = {};
    if (from + 2 * units <= ce->KohoBufMax) kohotext::ReadUnits(ce->KohoBuf + from, units, text);
    if (!(m_decHisReplicaFlg && m_decHisApplyMode == 1)) {
      m_pCmntManager->initCmnt(0);
      m_pCmntManager->updateAllCmnt(1);
    }
    m_pCmntManager->updateCmnt(clause, text);
  }
  const bool decHis = m_decHisApplyMode == 1 || m_decHisApplyMode == 2;
  if (ce->CurBunsetuNum + ce->PreBunsetuNum == 1 && !decHis && !m_atHenMode && !m_spellChkMode &&
      m_pAnalysis != nullptr)
    m_pAnalysis->JikohoUpdateWideTblLast(clause);
  if (ce->AssociateConvMode && m_assocShown && m_pAssociateDataMgr != nullptr)
    TakeAssociateRecord(c.AssocKohoNo, &w);
  // In this mode the set a word came from is remembered per clause; SetGakuInfo reads it from here
  // instead of looking at the set active at commit time.
  if (ce->HenMode == 2 && ce->ActDicFileNo != ce->SysDicFileNo && clause < CE_MAX_BUNSETU &&
      ce->bunGakuTblDic != nullptr)
    ce->bunGakuTblDic[clause] = static_cast<unsigned char>(ce->ActDicFileNo);
}

// ---- Learning records of a commit --------------------------------------------

void CManager::GakuAllProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->bunGakuTbl == nullptr) return;
  const int all = ce->PreBunsetuNum + ce->CurBunsetuNum;
  if (all <= 0) return;
  if (m_editState == kEditReading) ClearGakuTbl(0);
  // A boundary the user moved.
  const short end = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : 0;
  if (ChkSvfkactr(end, ce->pRomaAdjust[end])) m_gakuKind |= 2;
  // Compares the length remembered when the clause got the focus with its present one; 0 means
  // that none was remembered.
  if (m_svfkactr != 0 && m_svfkactr != ce->KanaStopTbl[1] - ce->KanaStopTbl[0]) m_gakuKind |= 2;
  bool oneClauseBoundary = false;
  // With one clause there is no neighbour for kind 2. The change is remembered apart and becomes
  // kGakuOneClause through m_gakuOneBunFlg below.
  if (all == 1) {
    oneClauseBoundary = (m_gakuKind & 2) != 0;
    m_gakuKind &= 1;
  }
  // A compound the clauses form.
  if (all == 1 || m_fukuKind) {
    if (FukuKakChk(0)) {
      m_gakuKind = 1;
      SetCatLearnK(1);
    }
  } else if (FukuPreChk() || FukuKakChk(1)) {
    m_gakuKind = 2;
    SetCatLearnK(0);
  }
  if (m_gakuKind & 2) {
    // The clause before the boundary and the one after it both learn.
    const short kind = m_gakuKind;
    m_gakuKind = static_cast<short>(kind & 1);
    SetGakuInfo(0);
    m_gakuKind = static_cast<short>(kind - 1);
    SetGakuInfo(1);
  } else {
    if (oneClauseBoundary) m_gakuOneBunFlg = 1;
    SetGakuInfo(0);
  }
  GakuMainKawa(static_cast<short>(all));
}

// Builds the learning bits for the focused clause (next 0) or the one after it (next 1). Only the
// focused clause can get choice, form and one-clause bits, since the candidate list belongs to it.
void CManager::SetGakuInfo(short next) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->bunGakuTbl == nullptr) return;
  const int p = ce->PreBunsetuNum + next;
  if (p > CE_MAX_BUNSETU - 1 || p < 0) {
    m_gakuKind = 0;
    return;
  }
  short bits = 0;
  const short state = m_editState;
  // In the states that hold no conversion the kind is dropped and nothing is written, not even a
  // choice.
  if (m_gakuKind) {
    if (state == kEditEmpty || state == kEditReading || state == kEditClauseReading || state == kEditKugiri) {
      m_gakuKind = 0;
      return;
    }
    // Cleared in the whole table so that at most the entry written now carries the pending bit.
    for (int i = 0; i < CE_MAX_BUNSETU; ++i) ce->bunGakuTbl[i] &= ~kGakuCatPending;
    // A compound is recorded without stem lengths; the two length tables are filled only for a
    // plain length change.
    if (m_fukuFlg) {
      bits = static_cast<short>(m_gakuKind | kGakuLength | kGakuCompound);
    } else {
      bits = static_cast<short>(m_gakuKind | kGakuLength);
      if (m_gakuKind == 1 || m_gakuKind == 2) {
        // Kind 1 on the focused clause refers to the clause focused before it, whose lengths
        // TargetLearningContext moved into the Prev members.
        const bool previous = m_gakuKind == 1 && next == 0;
        ce->PastYlmaxDicKohoTbl[p] =
            static_cast<unsigned char>(previous ? m_svMaxJiritsuLenPrev : m_svMaxJiritsuLen);
        ce->PastYlmaxAllKohoTbl[p] =
            static_cast<unsigned char>(previous ? m_svJiritsuLenPrev : m_svJiritsuLen);
      }
    }
    if (ce->CatLearnKState) bits |= kGakuCatPending;
  }
  if (next == 0) {
    if ((state >= kEditKanaForm && state <= kEditHalfWidthForm) ||
        ((state == kEditConverted || state == kEditCandidateList) && m_atHenMode && !m_spellChkMode))
      bits |= kGakuSpecial;
    // Sort kinds 0 and 4 count as sorted only when m_kohoSorted says so. A sorted list makes even
    // candidate 0 a deliberate choice.
    const bool sorted = (m_kohoSortKind != 0 && m_kohoSortKind != 4) ||
                        ((m_kohoSortKind == 0 || m_kohoSortKind == 4) && m_kohoSorted);
    if ((m_kohoCurrent != 0 || sorted) && ce->KohoTable != nullptr &&
        m_kohoCurrent < ce->KohoCount && ce->KohoCount > 0) {
      // Withdraws older choices of the same reading before this one is recorded.
      BunGakuSameChk();
      const HTBL& chosen = ce->KohoTable[m_kohoCurrent];
      const int kind = HinsiView(chosen.HinsiInfo).AutoKind();
      if (chosen.TangoNo == kSpecialKoho && kind >= hinbit::kAutoAlphabet && kind <= hinbit::kAutoHiragana) {
        bits |= kGakuSpecial;
      } else {
        bits |= kGakuChosen;
      }
      const HTBL& first = ce->KohoTable[0];
      if (first.TangoNo < kPlainFirstLimit) bits |= kGakuFirstPlain;
      const int reading = ce->pKanaStopTbl[1] - ce->pKanaStopTbl[0];
      // Stem length of the first candidate: a reading of 7 with a FuzoYomiLen of 2 gives 5. The
      // floor of 0 keeps a longer ending from wrapping round in the unsigned byte.
      ce->Yl1stKohoTbl[p] = static_cast<unsigned char>(std::max(0, reading - first.FuzoYomiLen));
      bits |= kGakuFirstRecorded;
    }
    if (m_gakuOneBunFlg) {
      // Used up here, so it marks a single record and does not leak into the next clause.
      m_gakuOneBunFlg = 0;
      bits |= kGakuOneClause;
    }
    if (state == kEditClauseReading) {
      SetSotoWordInfo(static_cast<short>(p));
    } else if (ce->HenMode == 2) {
      if (ce->bunGakuTblDic[p] != ce->SysDicFileNo) SetOtherDicWordInfo(static_cast<short>(p));
    } else if (ce->ActDicFileNo != ce->SysDicFileNo) {
      SetOtherDicWordInfo(static_cast<short>(p));
      ce->bunGakuTblDic[p] = static_cast<unsigned char>(ce->ActDicFileNo);
    }
  }
  // With no bits gathered the entry is left alone, so a record written on an earlier visit
  // survives.
  if (bits) ce->bunGakuTbl[p] = bits;
}

// Asks the analyser whether the focused clause starts a compound. An answer of 1 settles it; any
// other nonzero answer is kept in m_fukuKind and needs FukuKakChk on a later clause. The return
// value covers only the first case.
short CManager::FukuPreChk() {
  CConvertEngine* ce = m_pConvertEngine;
  m_fukuFlg = 0;
  m_fukuKind = 0;
  if (m_gakuKind == 0 && m_editState > kEditReading && m_editState != kEditClauseReading && m_editState != kEditKugiri &&
      m_pAnalysis != nullptr && ReadingReady() && ce->CurBunsetuNum > 0) {
    const HTBL* table = m_kohoCurrent != 0 ? ce->KohoTable : nullptr;
    const short r = m_pAnalysis->FukuPreChkCore(&ce->pWordInfo[0], table);
    if (r == 1) {
      m_fukuFlg = 1;
    } else if (r != 0) {
      m_fukuKind = r;
    }
  }
  return m_fukuFlg;
}

// Tests the open kind against the clause at next. m_fukuKind is used up even if the test could not
// run, so a kind is tried once at most.
short CManager::FukuKakChk(short next) {
  CConvertEngine* ce = m_pConvertEngine;
  m_fukuFlg = 0;
  if (m_fukuKind && m_editState > kEditReading && m_editState != kEditClauseReading && m_editState != kEditKugiri &&
      m_pAnalysis != nullptr && ReadingReady() && ce->CurBunsetuNum > next) {
    const HTBL2* entry = &ce->pWordInfo[next];
    // The candidate list describes the focused clause only, and the clause's own entry is enough
    // while its first candidate stands.
    const HTBL* table = next == 0 && m_kohoCurrent != 0 ? ce->KohoTable : nullptr;
    m_fukuFlg = m_pAnalysis->FukuKakuChkCore(entry, table, m_fukuKind) ? 1 : 0;
  }
  m_fukuKind = 0;
  return m_fukuFlg;
}

// Sets len in both cases: to 0 with a null result, otherwise to the byte length of the whole
// reading, from which the caller takes off the ending.
const unsigned char* CManager::ClauseReading(int i, int* len) const {
  const CConvertEngine* ce = m_pConvertEngine;
  const int from = ce->KanaStopTbl[i], to = ce->KanaStopTbl[i + 1];
  *len = to - from;
  if (from < 0 || to > CE_MAX_KANA || to < from) {
    *len = 0;
    return nullptr;
  }
  return ce->KanaString + from;
}

void CManager::BunGakuSameChk() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  const int focus = ce->PreBunsetuNum;
  int len = 0;
  const unsigned char* stem = ClauseReading(focus, &len);
  // Only the stem is compared, so the same word with different endings counts as the same: a
  // reading of 6 with an ending of 2 and one of 5 with an ending of 1 both compare 4 bytes.
  len -= ce->WordInfo[focus].FuzoYomiLen;
  if (stem == nullptr || len <= 0 || len > kStemMax) return;
  const int all = std::min<int>(focus + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  for (int i = 0; i < all; ++i) {
    // Choices made in another dictionary set are left alone.
    if (i == focus || !(ce->bunGakuTbl[i] & kGakuChosen) || ce->bunGakuTblDic[i] != ce->SysDicFileNo)
      continue;
    int other = 0;
    const unsigned char* r = ClauseReading(i, &other);
    other -= ce->WordInfo[i].FuzoYomiLen;
    // Only the latest choice of a word is learned as a choice.
    if (r != nullptr && other == len && std::memcmp(r, stem, len) == 0)
      ce->bunGakuTbl[i] &= ~kGakuChosen;
  }
}

// Hands the records of the first n clauses to the analyser. The hold object lives until the
// function returns, so it spans the learning and the copying after it.
void CManager::GakuMainKawa(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  CUserDicHold hold(m_pQuibDic);
  if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->CloseForwardMatchDic();
  CBunmyaku* context = m_pAnalysis != nullptr ? m_pAnalysis->m_pBunmyaku : nullptr;
  // The context needs the clause order before GakuMain runs.
  if (ce->HenMode != 1 && ce->BunmyakuTransMode == 1 && context != nullptr && context->IsActive())
    context->BunSetGakuNarabi(n);
  if (m_pAnalysis == nullptr || m_pAnalysis->GakuMain(n) == 0) {
    // Without an analyser, or when the learning fails, the message is shown and the shared data is
    // not copied back.
    modmsg();
    return;
  }
  ce->CeData2VarAzCommonData();
  if (m_pMapData != nullptr) ce->SyncVarAzCommonGakuData(&m_pMapData->CommonData);
}

// ---- The learning flash ------------------------------------------------------

int CManager::CheckGakuFlash() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->bunGakuTblDic == nullptr) return 1;
  if (ce->ActDicFileNo != ce->SysDicFileNo) return 0;
  for (int i = 0; i < CE_MAX_BUNSETU; ++i) {
    if (ce->bunGakuTblDic[i] != ce->ActDicFileNo) return 0;
  }
  // The engine answers whether the active set's content changed.
  return CheckActiveDicContent() == 0 ? 1 : 0;
}

void CManager::GakuFlashLiteProc() { GakuFlash(0, true); }

void CManager::GakuFlashProc(short full) { GakuFlash(full, false); }

// Works in three depths. With full 0 and not lite, only the records and remembered lengths go;
// lite also clears category states and word comments and repeats the proofing; full additionally
// resets words and candidates.
void CManager::GakuFlash(short full, bool lite) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  if (ce->bunGakuTbl != nullptr) {
    for (int i = 0; i < CE_MAX_BUNSETU; ++i) {
      ce->bunGakuTbl[i] = 0;
      ce->bunGakuTblDic[i] = static_cast<unsigned char>(ce->SysDicFileNo);
      ce->Yl1stKohoTbl[i] = 0;
      ce->PastYlmaxDicKohoTbl[i] = 0;
      ce->PastYlmaxAllKohoTbl[i] = 0;
    }
  }
  // A flag of 1 becomes 2 instead of 0; other values are kept.
  if (ce->PreKakuFlg == 1) SetPreKakuFlg(2);
  if (ce->PreKariFlg == 1) ce->PreKariFlg = 2;
  m_fukuFlg = m_fukuKind = m_gakuKind = 0;
  m_svfkactr = 0;
  m_svMaxJiritsuLen = m_svJiritsuLen = 0;
  m_svMaxJiritsuLenPrev = m_svJiritsuLenPrev = 0;
  ce->OutCatKind = 0;
  if (full == 0 && !lite) return;
  if (!ReadingReady()) return;
  const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  if (all <= 0) return;
  for (int i = 0; i < all; ++i) {
    if (ce->CatStatetbl != nullptr) ce->CatStatetbl[i] = 0;
    if (m_pCmntManager != nullptr) m_pCmntManager->clearWordCmntStr(static_cast<short>(i));
    // Completion words keep their word number, both here and in the candidate list below.
    if (!lite && !(ce->WordInfo[i].TangoNo & kCompletionWord)) SetSotoWordInfo(static_cast<short>(i));
  }
  if (!lite && ce->KohoTable != nullptr) {
    for (int k = 0; k < std::min<int>(m_kohoCount, ce->KohoCount); ++k) {
      HTBL& e = ce->KohoTable[k];
      // The group bit is carried over, so candidates keep their grouping although their dictionary
      // word is gone.
      if (!(e.TangoNo & kCompletionWord)) e.TangoNo = kPlainClause | (e.TangoNo & kGroupMember);
    }
  }
  SepProofAllCall();
}

// Forgets the candidate list of the clause being left. Callers must have recorded the choice
// before, because m_kohoCurrent at 0 reads as no choice.
void CManager::JikohoInit() {
  m_kohoCurrent = 0;
  m_kohoPageTop = 0;
  m_kohoPageEnd = 0;
  m_kakariReq = 0;
  m_kohoCount = 0;
  m_kohoWndCtl = 3;
  m_assocCheck = 0;
  if (m_pCmntManager != nullptr) m_pCmntManager->initYoureiCmnt();
}

void CManager::AthenKakariReport() {
  if (m_pAnalysis == nullptr) return;
  m_pAnalysis->sepainit(0, 0, 0);
  m_pAnalysis->sepainit(3, 0, 0);
}
