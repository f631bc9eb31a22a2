// CAnalysis: re-segmentation of a corrected reading. Input-error recovery
// puts a corrected reading into the composition's reading buffer and asks
// for its clauses from the recovery start to the end; they go into the
// recovery's record, never into the composition, so that the recovery can
// compare the corrections and keep the best. The run uses the normal
// segmentation kernel, so the analyser's segmentation state is left as the
// last pass left it; the next conversion resets it.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/naka/session_link.h"

short CAnalysis::SepRecNewYomi(CRecover& rec) {
  if (m_pEngine == nullptr || rec.pRecChg == nullptr) return 0;
  CConvertEngine& ce = *m_pEngine;
  // Recovery only tries readings: what the composition and the next
  // conversion rely on is put back at the end.
  const short fuzoPreLen = ce.m_nFuzoPreLen, fuzoPreLen2 = ce.m_nFuzoPreLen2;
  const short henMode = ce.HenMode, sepKind = ce.m_nSepKind;
  const short preKakuFlg = ce.PreKakuFlg, preKariFlg = ce.PreKariFlg;
  const PRE_KAKU preKariData = ce.m_PreKaku[1];
  ce.m_nFuzoPreLen = ce.m_nFuzoPreLen2 = 0;
  // The reading is whole: segmentation runs to its end.
  ce.m_nSepKind = 1;
  short answer = 1;

  SepRecNewYomiFirst(rec);
  if (m_pKhTbl != nullptr) {
    TakeEngineReading();
    CheckDic();
    m_nDicChk = 1;
    m_Except.init(m_nKnblst[0], &ce, m_pDic);
    CatDicProNounImi();
    m_nSepFirst = 0;
    // Each pass outputs a clause or moves the look-ahead on; the bound
    // only guards against a kernel that stops moving.
    const int passLimit = 4 * (m_nYomiLen + 2);
    for (int pass = 0; pass < passLimit; ++pass) {
      ce.OutHyokiLen = 0;
      if (m_nCatSelState == kCatReset && (ce.PreKakuFlg != 0 || ce.PreKariFlg == 1)) SepGetMainP();
      if (m_bSaveValid == 1 && m_nKnblst[0] >= m_nSaveYomiPos) {
        m_nKnblst[0] = m_nSaveKnblst[0];
        m_nKnblst[1] = m_nSaveKnblst[1];
        m_nKnbNext = m_nSaveKnbNext;
        m_bSaveValid = 0;
      }
      const short result = SepMainKernel();
      if (result & 0x02) {
        SepSaveLookAhead();
        if (ce.OutHyokiLen > 0 && SepRecStock(rec.pRecChg) == 0) answer = 0;
      }
      if (result & 0x20) break;
    }
  } else {
    answer = 0;
  }

  ce.m_nFuzoPreLen = fuzoPreLen;
  ce.m_nFuzoPreLen2 = fuzoPreLen2;
  ce.HenMode = henMode;
  ce.m_nSepKind = sepKind;
  ce.PreKakuFlg = preKakuFlg;
  ce.PreKariFlg = preKariFlg;
  ce.m_PreKaku[1] = preKariData;
  return answer;
}

void CAnalysis::SepRecNewYomiFirst(CRecover& rec) {
  CConvertEngine& ce = *m_pEngine;
  REC_CHG& chg = *rec.pRecChg;
  const short bun = std::clamp<short>(rec.RecStartBun, 0, REC_CHG::kClauses);
  const short start = std::clamp<short>(rec.RecStartPos, 0, ce.CurKanaLen);
  m_nYomiLen = ce.CurKanaLen;
  m_nKnblst[0] = m_nKnblst[1] = start;
  m_nKnbNext = start;
  chg.RecBunCnt = bun;
  chg.RecHyokiLen =
      ce.pMentionStopTbl != nullptr
          ? std::clamp<short>(ce.pMentionStopTbl[bun], 0, REC_CHG::kHyokiBytes)
          : 0;
  if (bun > 0) {
    SepRecSetPreKari(bun);
    ce.PreKakuFlg = 0;
  }
  if (ce.HenMode == 2) ce.HenMode = 0;
  ce.SepaType = 1;
  sepainit(0, 0, 0);
  // The first clause's context is the clause before the recovery start.
  if (bun > 0 && ce.pWordInfo != nullptr) {
    const HTBL2& before = ce.pWordInfo[bun - 1];
    sepainit(1, before.Kakari, before.Route);
  } else {
    sepainit(1, 0, 0);
  }
}

void CAnalysis::SepRecSetPreKari(short bun) {
  CConvertEngine& ce = *m_pEngine;
  ce.PreKariFlg = 0;
  if (bun < 1 || bun > REC_CHG::kClauses || ce.pKanaStopTbl == nullptr ||
      ce.pMentionStopTbl == nullptr || ce.pWordInfo == nullptr || ce.pKanaString == nullptr ||
      ce.pKanaAttribute == nullptr || ce.pMentionString == nullptr)
    return;
  const int from = ce.pKanaStopTbl[bun - 1];
  const int len = ce.pKanaStopTbl[bun] - from;
  if (from < 0 || len < 0 || len > kPreKakuYomiMax) return;
  const HTBL2& w = ce.pWordInfo[bun - 1];
  PRE_KAKU& p = ce.m_PreKaku[1];
  p.dwInfo = w.TangoNo;
  p.byHyokiLen = w.WordHyoLen;
  p.byFuzoLen = w.FuzoYomiLen;
  p.byYomiLen = static_cast<BYTE>(len);
  std::memcpy(p.abyYomi, ce.pKanaString + from, len);
  std::memcpy(p.abyAtr, ce.pKanaAttribute + from, len);
  // The word's notation, within the record (and its terminator) and the
  // composition's notation.
  const int at = std::max<int>(0, ce.pMentionStopTbl[bun - 1]);
  int bytes = std::min<int>(w.WordHyoLen, static_cast<int>(sizeof p.wzHyoki) - 2);
  bytes = std::max(0, std::min(bytes, CE_MAX_KANA - at)) & ~1;
  std::memset(p.wzHyoki, 0, sizeof p.wzHyoki);
  std::memcpy(p.wzHyoki, ce.pMentionString + at, bytes);
  std::memcpy(p.abyHinsi, w.HinsiInfo, sizeof p.abyHinsi);
  ce.PreKariFlg = (w.TangoNo & kOtherWordKinds) ? 2 : 1;
}

short CAnalysis::SepRecStock(REC_CHG* chg) {
  const CConvertEngine& ce = *m_pEngine;
  if (chg->RecBunCnt < 0 || chg->RecBunCnt > REC_CHG::kClauses - 1) return 0;
  if (chg->RecHyokiLen < 0 || ce.OutHyokiLen < 0 ||
      chg->RecHyokiLen + ce.OutHyokiLen > REC_CHG::kHyokiBytes)
    return 0;
  SepRecStockCatInfo(chg);
  SepRecStockBunsetuInfo(chg);
  return 1;
}

void CAnalysis::SepRecStockCatInfo(REC_CHG* chg) {
  const CConvertEngine& ce = *m_pEngine;
  const int n = chg->RecBunCnt;
  int pairs = 0, free = 0;
  for (int i = 0; i < n; ++i) {
    if (chg->RecCatKind[i] == 0) continue;
    ++pairs;
    free = chg->RecKyokiEnd1[i] + chg->RecKyokiLen2[i];
  }
  BYTE kind = ce.OutCatKind;
  if (kind != 0) {
    const int len1 = ce.OutKyokiLen1, len2 = ce.OutKyokiLen2;
    if (pairs >= REC_CHG::kKyokiPairs || free + len1 + len2 >= REC_CHG::kKyokiBytes) {
      kind = 0;  // no room: the clause keeps no pair, the store goes on
    } else {
      std::memcpy(chg->RecKyokiStr + free, ce.OutKyokiHyoki1, len1);
      std::memcpy(chg->RecKyokiStr + free + len1, ce.OutKyokiHyoki2, len2);
      chg->RecKyokiFlag[n] = ce.OutKyokiFlag;
      chg->RecKyokiOff[n] = static_cast<unsigned char>(free);
      chg->RecKyokiLen1[n] = static_cast<unsigned char>(len1);
      chg->RecKyokiEnd1[n] = static_cast<unsigned char>(free + len1);
      chg->RecKyokiLen2[n] = static_cast<unsigned char>(len2);
    }
  }
  chg->RecCatKind[n] = kind;
}

void CAnalysis::SepRecStockBunsetuInfo(REC_CHG* chg) {
  CConvertEngine& ce = *m_pEngine;
  const int n = chg->RecBunCnt;
  HTBL2& entry = chg->RecHtbl[n];
  if (ce.Manager != nullptr) {
    // The session manager also files the clause's second record in the
    // composition's table; a trial reading must not, so it sees none.
    HTBL2* const wide = ce.WideTbl;
    ce.WideTbl = nullptr;
    SessionSetHentbl2(ce.Manager, &entry);
    ce.WideTbl = wide;
  } else {
    entry = ce.OutWordInfo;
    entry.MaxJiritsuLen = static_cast<BYTE>(ce.OutMaxJiritsuLen);
    entry.JiritsuLen = static_cast<BYTE>(ce.OutJiritsuLen);
  }
  if (ce.wwht_WideLast != nullptr) {
    if (n + ce.PreBunsetuNum == ce.WideTblTopNo)
      std::copy(ce.wwht_WideLast, ce.wwht_WideLast + CE_WIDE_ENTRIES, chg->RecWideTop);
    chg->RecWideSet = 1;
    std::copy(ce.wwht_WideLast, ce.wwht_WideLast + CE_WIDE_ENTRIES, chg->RecWideLast);
  }
  chg->RecKanaStop[n + 1] = m_nKnblst[0];
  std::memcpy(chg->RecHyoki + chg->RecHyokiLen, ce.OutHyoki, ce.OutHyokiLen);
  chg->RecHyokiLen = static_cast<short>(chg->RecHyokiLen + ce.OutHyokiLen);
  chg->RecMentionStop[n + 1] = chg->RecHyokiLen;
  chg->RecBunCnt = static_cast<short>(n + 1);
}
