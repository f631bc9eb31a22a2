// CAnalysis: the output of a clause joined to the committed clause before
// it, and the learned table of such joins. When the user commits a clause
// and goes on typing, segmentation may put the committed reading in front
// of the new one (fine segmentation, sep_main.cpp); a clause that then
// reaches past the committed part records the join in the engine, and
// after the user commits, the learner keeps it in the analyser's table of
// the 32 newest joins, which later segmentations consult so that the same
// join is not broken up again.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_symbols.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"

namespace {

constexpr int kHeadMax = 8;   // codes of the joined reading a record keeps
constexpr int kTailMax = 16;  // codes of the committed reading or the next word
constexpr int kJoinYomiMax = 93;
constexpr int kOutHyokiMax = 99;  // units of a rewritten output notation
constexpr DWORD kPlainWord = 0x80000000u;

}  // namespace

// ---- Small reading functions ----------------------------------------------------

int CAnalysis::IsKigou_sep(unsigned char c) {
  return InSepTable(MitTabl1, c) || InSepTable(MitTabl2_Kuten, c) || InSepTable(MitTabl3, c) ? 1
                                                                                            : 0;
}

int CAnalysis::IsKutouten(unsigned char c) { return InSepTable(MitTabl2_Kuten, c) ? 1 : 0; }

void CAnalysis::copynum_max(short n, const void* src, void* dst, short max) {
  const short count = n < max ? n : max;
  if (count > 0) std::memcpy(dst, src, count);
}

int CAnalysis::memcmp_max(const unsigned char* a, const unsigned char* b, short n, short max) {
  const short count = n < max ? n : max;
  return count <= 0 || std::memcmp(a, b, count) == 0 ? 1 : 0;
}

// ---- The learned joins ---------------------------------------------------------------

void CAnalysis::InitFuzoOut() { std::memset(m_aFuzoOut, 0, sizeof m_aFuzoOut); }

void CAnalysis::SetFuzoOut() {
  std::memmove(m_aFuzoOut + 1, m_aFuzoOut, sizeof(FUZO_OUT) * (kFuzoOutCount - 1));
  SetFuzoOutSub(&m_aFuzoOut[0]);
}

void CAnalysis::SetFuzoOutSub(FUZO_OUT* rec) {
  std::memset(rec, 0, sizeof *rec);
  if (m_pEngine == nullptr) return;
  const CConvertEngine& ce = *m_pEngine;
  const unsigned char* y = ce.LastSaveYomi;
  int all = ce.LastSaveYomiLen, fresh = ce.m_nFuzoNewLen, next = ce.m_nFuzoNextLen;
  if (all > kJoinYomiMax) all = kJoinYomiMax;
  if (fresh < 0 || fresh > all) return;
  const int pre = all - fresh;
  int head = fresh;
  if (head > 0 && all > 0 && IsKutouten(y[all - 1])) --head;
  rec->nHeadLen = static_cast<SHORT>(head);
  copynum_max(static_cast<short>(head), y + pre, rec->byHead, kHeadMax);
  if (next == 0) {
    rec->nPreLen = static_cast<SHORT>(pre);
    copynum_max(static_cast<short>(pre), y, rec->byTail, kTailMax);
  } else {
    if (next > kJoinYomiMax - all) next = kJoinYomiMax - all;
    rec->nNextLen = static_cast<SHORT>(next);
    copynum_max(static_cast<short>(next), y + all, rec->byTail, kTailMax);
  }
}

short CAnalysis::SearchFuzoOut(const unsigned char* yomi, short n, const KHSUB* ans,
                               const KHTBL* row) {
  for (const FUZO_OUT& rec : m_aFuzoOut) {
    if (SearchFuzoOutSub(&rec, yomi, n, ans, row)) return 1;
  }
  return 0;
}

short CAnalysis::SearchFuzoOutSub(const FUZO_OUT* rec, const unsigned char* Y, short n,
                                  const KHSUB* ans, const KHTBL* row) {
  if (rec == nullptr || Y == nullptr || row == nullptr) return 0;
  // How far Y may be read: to the end of the reading when Y lies in it.
  int avail = 0x7FFF;
  if (m_pYomi != nullptr && Y >= m_pYomi && Y <= m_pYomi + m_nYomiLen)
    avail = static_cast<int>(m_pYomi + m_nYomiLen - Y);
  const auto fits = [&](int from, int count) { return from >= 0 && from + count <= avail; };
  if (ans == nullptr || ans->realln == 0) {
    // A row from the start of the committed clause: its reading is the
    // committed clause and then the joined codes.
    const int len = row->realln;
    if (len <= 0 || !fits(0, len)) return 0;
    const int k = IsKutouten(Y[len - 1]) ? n - 1 : n;
    if (rec->nHeadLen < k || k < 0 || len - n < 0) return 0;
    return memcmp_max(Y + len - n, rec->byHead, static_cast<short>(k), kHeadMax) &&
                   rec->nPreLen + k == len &&
                   memcmp_max(Y, rec->byTail, rec->nPreLen, kTailMax)
               ? 1
               : 0;
  }
  // An answer that ends with the joined codes and the row that follows it.
  const int alen = ans->realln;
  if (row->realln == 0 || !fits(0, alen + 1) || IsKigou_sep(Y[alen])) return 0;
  const int k = IsKutouten(Y[alen - 1]) ? n - 1 : n;
  if (rec->nHeadLen < k || k < 0 || alen - n < 0) return 0;
  if (!memcmp_max(Y + alen - n, rec->byHead, static_cast<short>(k), kHeadMax)) return 0;
  const int d = rec->nHeadLen - k;
  if (d >= alen || rec->nNextLen + d != row->byStemEnd) return 0;
  // The word that followed the join, right after the rest of the joined
  // codes.
  const int nextLen = rec->nNextLen < kTailMax ? rec->nNextLen : kTailMax;
  if (!fits(alen + d, nextLen)) return 0;
  return memcmp_max(Y + alen + d, rec->byTail, rec->nNextLen, kTailMax);
}

// ---- The output of a joined clause ---------------------------------------------------

void CAnalysis::SepOutFuzoA(short set, short i) {
  if (m_pEngine == nullptr || m_pYomi == nullptr) return;
  CConvertEngine& ce = *m_pEngine;
  const short pre = ce.m_nFuzoPreLen;
  if (pre == 0 || ce.CurBunsetuNum != 0) return;
  const CKohoCommon* ans = GetAns(set, i);
  if (ans == nullptr) return;
  const int len = ans->realln;
  const int start = GetYomiPos(set, i);
  const int end = start + len;

  // 2. The join as the learner will read it.
  ce.m_bFuzoFirstOut = 1;
  ce.m_bFuzoCancel = 0;
  ce.m_nFuzoNewLen = static_cast<short>(len - pre);
  ce.LastSaveYomiLen = static_cast<short>(len);
  ce.LastSaveHyokiLen = ce.OutHyokiLen;
  const CKohoCommon* next = GetAns(static_cast<short>(set + 1), i);
  int nextLen = next != nullptr ? next->byStemEnd : 0;
  if (end >= m_nYomiLen || IsKigou_sep(m_pYomi[end])) nextLen = 0;
  ce.m_nFuzoNextLen = static_cast<short>(nextLen);
  std::memset(ce.LastSaveYomi, 0, sizeof ce.LastSaveYomi);
  std::memset(ce.LastSaveAttr, 0, sizeof ce.LastSaveAttr);
  int copy = len + nextLen;
  if (copy > kJoinYomiMax) copy = kJoinYomiMax;
  if (start + copy > m_nYomiLen) copy = m_nYomiLen - start;
  if (copy > 0) {
    std::memcpy(ce.LastSaveYomi, m_pYomi + start, copy);
    if (m_pYomiAtr != nullptr) std::memcpy(ce.LastSaveAttr, m_pYomiAtr + start, copy);
  }
  int bytes = ce.OutHyokiLen;
  if (bytes < 0) bytes = 0;
  if (bytes > static_cast<int>(sizeof ce.LastSaveHyoki) - 2) bytes = sizeof ce.LastSaveHyoki - 2;
  std::memset(ce.LastSaveHyoki, 0, sizeof ce.LastSaveHyoki);
  std::memcpy(ce.LastSaveHyoki, ce.OutHyoki, bytes);
  if (m_pManager != nullptr) SessionSetHentbl2(m_pManager, &ce.LastSaveWordInfo);
  ce.m_nFuzoBunFlag = 1;
  if (ce.wwht_WideLast != nullptr) {
    for (int k = 0; k < CE_WIDE_ENTRIES; ++k) ce.LastSaveWide[k] = ce.wwht_WideLast[k];
    ce.LastSaveWideCnt = CE_WIDE_ENTRIES;
  }

  // 3. The clause is the committed clause itself: nothing new is output.
  if (len == pre) {
    ce.OutHyokiLen = 0;
    if (end < m_nYomiLen) SetKomagireStat(0);
    return;
  }

  // 4. An unconverted clause keeps the join only after a closing bracket
  // or a committed clause of the right kind.
  HTBL2& out = ce.OutWordInfo;
  if (out.TangoNo & kPlainWord) {
    const bool bracket = len - out.FuzoYomiLen == 1 && InSepTable(MigiTbl, m_pYomi[start]);
    const PRE_KAKU& saved = ce.m_PreKakuSave;
    const int cls = HinsiView(saved.abyHinsi).AutoKind();
    const bool kind = ce.m_nPreKakuSaveKind != 0 &&
                      ((saved.abyHinsi[9] & 0x04) || (saved.byFuzoLen == 0 && cls >= hinbit::kAutoAlphabet &&
                                                      cls <= hinbit::kAutoHiragana));
    if (!bracket && !kind) {
      ce.m_bFuzoFirstOut = 0;
      return;
    }
  }

  // 5. Only the part after the committed clause is output, as kana.
  if (end >= pre && len - out.FuzoYomiLen <= pre) {
    const int from = pre > start ? pre : start;
    const short units =
        end > from ? Yomi2Hyoki(m_pYomi + from, static_cast<unsigned short>(end - from),
                                ce.OutHyoki, kOutHyokiMax, 0, 1, nullptr)
                   : 0;
    ce.OutHyoki[units] = 0;
    ce.OutHyokiLen = static_cast<short>(units * 2);
    out.WordHyoLen = static_cast<BYTE>(ce.OutHyokiLen);
    out.TangoNo = kPlainWord;
    out.FuzoYomiLen = 0;
    std::memset(out.HinsiInfo, 0, sizeof out.HinsiInfo);
    out.HinsiInfo[4] |= 0x80;
    out.BunRep.Clear();
    out.BunData.clear();
    out.Settogo = 0;
    out.TangoFlag = 0;
    out.KanaFilterMark1 = out.KanaFilterMark2 = 0;
    out.AnsAttr = 0;
    out.ExtByte1 = out.ExtByte2 = 0;
    ce.OutMaxJiritsuLen = 0;
    ce.OutJiritsuLen = 0;
  } else {
    ce.m_bFuzoFirstOut = 0;
  }
}
