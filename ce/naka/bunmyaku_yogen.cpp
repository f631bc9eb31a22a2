// CBunmyaku: the predicate pass, which prefers the verb or adjective whose
// predicate ids were used in the sentences committed last, and the
// predicate history it reads (three groups that follow the sentences).
#include <algorithm>
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"

namespace {

constexpr WORD kYogenAllowed = 0x0010;  // the stem is not in the predicate cancel list
constexpr int kYogenHistoryMax = 100;
constexpr int kMatched = 100;  // the element of m_anEnumWork that holds the matched id

// Reading bytes (half-width kana).
constexpr BYTE kMaru = 0xA1, kTen = 0xA4;

bool Comma(BYTE b) { return b == kTen || b == ','; }
bool ToNi(BYTE b) { return b == yomi::kTo || b == yomi::kNi; }
bool HaMo(BYTE b) { return b == yomi::kHa || b == yomi::kMo; }

}  // namespace

// The word's predicate record when it is usable: its count byte and ids.
// A record whose ids do not all lie inside the data is none.
int CBunmyaku::YogenGetRecord(const BUN_DATA& data, BYTE* count, const BYTE** ids) {
  const int n = std::min<int>(data.DataLen, data.BufSize);
  if (data.pData == nullptr || n <= 1 || !(data.pData[1] & 0x01) || !(data.pData[0] & 0x40))
    return 0;
  short p = 0;
  if (!BunDicGetDataStartPos(data, BUND_YOGEN, &p) || p <= 0 || p >= n) return 0;
  const int k = data.pData[p] & 0x1F;
  if (p + k >= n) return 0;
  *count = data.pData[p];
  *ids = data.pData + p + 1;
  return 1;
}

int CBunmyaku::YogenChkRirekiNo(WORD id, const BUN_DATA& data, BYTE* /*out*/) {
  BYTE count = 0;
  const BYTE* ids = nullptr;
  if (!YogenGetRecord(data, &count, &ids)) return 0;
  for (int i = 0; i < (count & 0x1F); ++i) {
    if (ids[i] == id) return 1;
  }
  return 0;
}

int CBunmyaku::YogenChkApplicable() {
  const BUN_PAR_INFO* rec = m_apParInfo[0];
  if (rec == nullptr || rec->pWordInfo == nullptr || m_pBunyaData == nullptr) return 0;
  const BYTE* w = rec->pWordInfo->HinsiInfo;
  if (w[15] <= 3 && w[16] <= 7) return 0;
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  if (!HAS_HOMO1_YOGEN(rec->pWordInfo->BunData) || !(rec->wParFlags & kYogenAllowed) ||
      (m.asYogenRirekiNum[0] <= 0 && m.asYogenRirekiNum[1] <= 0 && m.asYogenRirekiNum[2] <= 0))
    return 0;
  const BUN_PAR_INFO* prev = RepCommonChkPreValid() ? m_apParInfo[1] : nullptr;
  // A predicate after an object (…を) keeps the reading the analysis gave it.
  if (prev != nullptr && prev->nFuzoYomiLen > 0 && prev->pucFuzoYomi != nullptr &&
      prev->pucFuzoYomi[prev->nFuzoYomiLen - 1] == yomi::kWo)
    return 0;
  const unsigned char* y = rec->pucParYomi;
  if (y == nullptr) return 0;
  if (rec->nParYomiLen == 1 && rec->nStemYomiLen == 1) return 0;
  // きた (came, north) is left alone, also before a sentence mark.
  if (rec->nParYomiLen == 2 && y[0] == yomi::kKi && y[1] == yomi::kTa) return 0;
  if (rec->nParYomiLen == 3 && y[0] == yomi::kKi && y[1] == yomi::kTa &&
      (y[2] == kMaru || y[2] == '.' || Comma(y[2])))
    return 0;
  const bool ki = rec->nStemYomiLen == 1 && y[0] == yomi::kKi && (w[15] & 0x80) && (w[17] & 0x40) &&
                  prev != nullptr;
  if (!ki) return 1;
  // き after と or に (…と着, …には来) stays as the analysis has it.
  const unsigned char* r = prev->pucParYomi;
  const int n = prev->nParYomiLen, a = prev->nFuzoYomiLen;
  if (r == nullptr) return 1;
  if (a >= 1 && n >= 1 && ToNi(r[n - 1])) return 0;
  if (a >= 2 && n >= 2 && ToNi(r[n - 2]) && (HaMo(r[n - 1]) || Comma(r[n - 1]))) return 0;
  if (a >= 3 && n >= 3 && ToNi(r[n - 3]) && HaMo(r[n - 2]) && Comma(r[n - 1])) return 0;
  return 1;
}

int CBunmyaku::YogenMatchDefCand() {
  const BUN_PAR_INFO* rec = m_apParInfo[0];
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  for (int g = 0; g < 3; ++g) {
    for (int i = 0; i < std::min<int>(m.asYogenRirekiNum[g], kYogenHistoryMax); ++i) {
      const WORD id = m.ausYogenRireki[g][i];
      if (YogenChkRirekiNo(id, rec->pWordInfo->BunData, nullptr)) {
        m_anEnumWork[kMatched] = id;
        return 1;
      }
    }
  }
  return 0;
}

int CBunmyaku::YogenRirAruziv(BUN_PAR_INFO* cur) { return BunFillFirstTable(cur, 1); }

// The analyser's hit as the next candidate of the clause's first table,
// when it is an independent word and no prefix or suffix: corrected for
// an irregular conjugation of the clause, whose ending length the
// correction may change in `ending`. 1 when pushed.
int CBunmyaku::BunPushCorrectedHit(BUN_PAR_INFO* cur, BYTE* ending) {
  const CAnalysis& a = *m_pAnalysis;
  HTBL2* w = cur->pWordInfo;
  if (cur->pJikoho == nullptr || cur->nJikohoNum < 0 || cur->nJikohoNum >= kJikohoMax ||
      !BunDicChkDokuritu(cur) || (a.m_byWordInfo[3] & 0xC0) || (a.m_byWordInfo[6] & 0xD0))
    return 0;
  JIKOHO_TBL& cand = cur->pJikoho[cur->nJikohoNum];
  BunDicPushJikoho(&cand);
  *ending = w->EnchoLen;
  const BYTE form = BunDicSetHinsiHosei(cand.aucHinsi, cur, 1, ending);
  HinsiView(cand.aucHinsi).Form() = form != 0 ? form : HinsiView(w->HinsiInfo).Form();
  ++cur->nJikohoNum;
  return 1;
}

int CBunmyaku::YogenMatchNextCand() {
  BUN_PAR_INFO* rec = m_apParInfo[0];
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  if (rec->pJikoho == nullptr) return 0;
  for (short c = 0; c < std::min<short>(rec->nJikohoNum, kJikohoMax); ++c) {
    for (int g = 0; g < 3; ++g) {
      for (int i = 0; i < std::min<int>(m.asYogenRirekiNum[g], kYogenHistoryMax); ++i) {
        const WORD id = m.ausYogenRireki[g][i];
        if (!YogenChkRirekiNo(id, rec->pJikoho[c].data, nullptr)) continue;
        rec->nMatchKoho = c;
        if (!BunDicChgJikoho(rec)) return 0;
        m_anEnumWork[kMatched] = id;
        return 1;
      }
    }
  }
  return 0;
}

short CBunmyaku::YogenBunmyakuMain() {
  m_nPassKind = kPassYogen;
  BUN_PAR_INFO* rec = m_apParInfo[0];
  if (rec == nullptr || !YogenChkApplicable()) return kResNotApplicable;
  if (YogenMatchDefCand()) {
    rec->pWordInfo->BunRep.Ids.push_back(kRepYogen + m_anEnumWork[kMatched]);
    rec->nParKind = 2;
    return kResFits;
  }
  if (rec->nParKind == 2) return kResNotApplicable;
  if (!YogenRirAruziv(rec)) return kResNoSearch;
  if (!YogenMatchNextCand()) {
    rec->wStockFlags = 0;
    rec->nJikohoNum = 0;
    return kResNotFound;
  }
  rec->pWordInfo->BunRep.Ids.push_back(kRepYogen + m_anEnumWork[kMatched]);
  rec->nParKind = 2;
  return kResExchanged;
}

// ---- The history -------------------------------------------------------------------

void CBunmyaku::YogenSetRireki(short clause) {
  if (m_pBunyaData == nullptr || m_WordInfo == nullptr) return;
  BYTE count = 0;
  const BYTE* ids = nullptr;
  if (!YogenGetRecord(m_WordInfo[clause].BunData, &count, &ids)) return;
  // A record marked 0x80 is tested against the history but never adds to it.
  if ((count & 0x1F) == 0 || (count & 0x80)) return;
  for (int i = 0; i < (count & 0x1F); ++i) YogenSetRirekiSub(ids[i]);
}

void CBunmyaku::YogenSetRirekiSub(WORD id) {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  if (m.asYogenRirekiNum[0] < 0 || m.asYogenRirekiNum[0] >= kYogenHistoryMax) return;
  m.ausYogenRireki[0][m.asYogenRirekiNum[0]++] = id;
}

void CBunmyaku::YogenSetRirekiShift() {
  if (m_pBunyaData == nullptr) return;
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  std::memcpy(m.ausYogenRireki[2], m.ausYogenRireki[1], sizeof m.ausYogenRireki[2]);
  m.asYogenRirekiNum[2] = m.asYogenRirekiNum[1];
  std::memcpy(m.ausYogenRireki[1], m.ausYogenRireki[0], sizeof m.ausYogenRireki[1]);
  m.asYogenRirekiNum[1] = m.asYogenRirekiNum[0];
  std::memset(m.ausYogenRireki[0], 0, sizeof m.ausYogenRireki[0]);
  m.asYogenRirekiNum[0] = 0;
}
