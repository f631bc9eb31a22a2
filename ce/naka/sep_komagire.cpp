// CAnalysis: fine segmentation. When the user commits a clause and goes on
// typing, the new reading may begin with an ancillary word or a piece that
// belongs to the committed clause. The kernel then puts the committed
// clause's reading in front of the reading (into the free room in front of
// the engine's buffers), segments both together, and keeps the result only
// when the first clause reaches beyond the committed part. The committed
// text is the engine's sentence set (KAI_), the clause before it the
// pre-confirmed record that the session manager loads.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_symbols.h"
#include "ce/naka/session_link.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

using namespace yomi;

namespace {

// Committed words after which a reading that begins with ﾆ is a numeral's
// or a date's own continuation, never a particle of the word.
struct ToWord {
  unsigned char yomi[5];
  BYTE yomiLen;
  const char16_t* hyoki;
};
const ToWord kToWords[] = {
    {{kKo, kDakuten, kKo, kDakuten}, 4, u"午後"},
    {{kKo, kDakuten, kSe, kDakuten, kN}, 5, u"午前"},
    {{kSi, kSmallYo, kU, kWa}, 4, u"昭和"},
    {{kTa, kI, kSi, kSmallYo, kU}, 5, u"大正"},
    {{kTa, kDakuten, kI}, 3, u"第"},
    {{kHe, kI, kSe, kI}, 4, u"平成"},
    {{kMa, kN}, 2, u"満"},
    {{kMe, kI, kSi, kDakuten}, 4, u"明治"},
    {{kYa, kKu}, 2, u"約"},
};

constexpr short kPrependMax = 60;   // a committed clause this long is not put in front
constexpr short kYomiLimit = 199;   // the reading with it
constexpr short kCompLimit = 299;   // the composition with it
constexpr DWORD kJoinedWord = 0x400000;

}  // namespace

void CAnalysis::SetKomagireStat(int v) {
  if (m_pEngine != nullptr) m_pEngine->m_nKomagireStat = v;
}

void CAnalysis::SepFuzoInit() {
  if (m_pEngine == nullptr) return;
  CConvertEngine& ce = *m_pEngine;
  TakeEngineReading();
  ce.m_nFuzoPreLen = 0;
  ce.m_nFuzoPreLen2 = 0;
  ce.m_nKomagireStat = 1;
  if (ce.PreKakuKind(0) == 0) {
    ce.m_bFuzoFirstOut = 0;
    ce.m_bFuzoCancel = 0;
  } else if (ce.m_bFuzoFirstOut && ce.PreBunsetuNum == 0 && ce.CurKanaLen == 0) {
    ce.m_nKomagireStat = 0;
    ce.m_bFuzoFirstOut = 0;
    ce.m_bFuzoCancel = 0;
  }
  ce.m_nPreKakuSaveKind = 0;
}

// The last committed clause: its index in the sentence set, or -1.
short CAnalysis::LastKakuClause() const {
  const CConvertEngine& ce = *m_pEngine;
  const short n = ce.KaiBunsetuCnt;
  if (n <= 0 || n > CE_MAX_BUNSETU || ce.KAI_KanaStopTbl == nullptr || ce.KAI_WordInfo == nullptr ||
      ce.KAI_KanaString == nullptr)
    return -1;
  return static_cast<short>(n - 1);
}

short CAnalysis::LastKakuLen() const {
  const short last = LastKakuClause();
  if (last < 0) return 0;
  const short* ofs = m_pEngine->KAI_KanaStopTbl;
  return static_cast<short>(ofs[last + 1] - ofs[last]);
}

short CAnalysis::SepIsKomagireMode(short kind) {
  if (m_pEngine == nullptr) return 0;
  const CConvertEngine& ce = *m_pEngine;
  if (ce.m_nKomagireStat == 0 || kind > 1 || ce.HenMode == 1 || GetYomiPos(ANS_CUR, 0) > 0 ||
      ce.CurBunsetuNum > 0 || ce.PreBunsetuNum > 0 || m_nYomiLen <= 0 || ce.m_nSepShift > 0)
    return 0;
  if (ce.m_nFuzoPreLen != 0) return 1;
  const short last = LastKakuClause();
  if (ce.PreKakuFlg == 0 || last < 0) return 0;
  const HTBL2& e = ce.KAI_WordInfo[last];
  const DWORD info = e.TangoNo;
  const bool joined = (info & kJoinedWord) != 0;
  const short len = LastKakuLen();
  if (len <= 0) return 0;
  const unsigned char lastCode = ce.KAI_KanaString[ce.KAI_KanaStopTbl[last + 1] - 1];
  bool bracket = false;
  if (!joined) {
    const short other = ce.DecBunsetuCnt;
    if (ce.m_nKomagireKind != 2 && other > 0 && other <= CE_MAX_BUNSETU &&
        ce.DEC_KanaStopTbl != nullptr &&
        ce.DEC_KanaStopTbl[other] - ce.DEC_KanaStopTbl[other - 1] < len)
      return 0;
    if (info & 0x88000000u) {
      if (!(len == 1 && e.FuzoYomiLen == 0 && InSepTable(MigiTbl, lastCode))) return 0;
      bracket = true;
    } else if (info & 0x3F000000u) {
      return 0;
    }
  }
  if (IsPunctuation(lastCode) || lastCode == ' ') return 0;
  const unsigned char first = ce.pKanaString != nullptr ? ce.pKanaString[0] : 0;
  if (!(first == kWo || first == kSmallTu || (first >= kA && first <= kN))) return 0;
  if (ce.pKanaAttribute != nullptr && (ce.pKanaAttribute[0] & 0x10)) return 0;
  if (SepIsKomagireException()) return 0;
  if (joined || ce.m_nKomagireKind != 0 || bracket) return 1;
  return SepIsKomagirePromote();
}

short CAnalysis::SepIsKomagireException() {
  const CConvertEngine& ce = *m_pEngine;
  const short last = LastKakuClause();
  if (last < 0) return 0;
  const PRE_KAKU& rec = ce.m_PreKaku[0];
  if (ce.pKanaString != nullptr && ce.pKanaString[0] == kNi && rec.byFuzoLen == 0) {
    for (const ToWord& w : kToWords) {
      const int units = static_cast<int>(std::char_traits<char16_t>::length(w.hyoki));
      if (rec.byYomiLen >= w.yomiLen && std::memcmp(rec.abyYomi, w.yomi, w.yomiLen) == 0 &&
          rec.byHyokiLen == 2 * units &&
          std::memcmp(rec.wzHyoki, w.hyoki, units * sizeof(WCHAR)) == 0)
        return 1;
    }
  }
  const HTBL2& e = ce.KAI_WordInfo[last];
  const int units = ce.KaiHyokiLen / 2;
  if (e.FuzoYomiLen == 0 && HinsiView(e.HinsiInfo).AutoKind() == hinbit::kAutoSegmentation &&
      HinsiView(e.HinsiInfo).NounClass() == hinbit::kSahenNoun && units > 0 &&
      ce.KAI_MentionString != nullptr) {
    WCHAR unit = 0;
    std::memcpy(&unit, ce.KAI_MentionString + 2 * (units - 1), sizeof unit);
    if (unit >= 0x3041 && unit <= 0x3093) return 1;
  }
  return 0;
}

short CAnalysis::SepIsKomagirePromote() {
  const CConvertEngine& ce = *m_pEngine;
  const short last = LastKakuClause();
  if (last >= 0) {
    const HTBL2& e = ce.KAI_WordInfo[last];
    const int cls = HinsiView(e.HinsiInfo).AutoKind();
    const bool afterConversion = cls == hinbit::kAutoAlphabet || cls == hinbit::kAutoKatakana;
    if (e.FuzoYomiLen == 0 && e.TangoNo == 0 && afterConversion) return 1;
  }
  return ce.pKanaString != nullptr && ce.pKanaString[0] == kWo ? 1 : 0;
}

short CAnalysis::SepFuzoFirst(short kind) {
  if (m_pEngine == nullptr) return 0;
  CConvertEngine& ce = *m_pEngine;
  if (m_pYomi != ce.pKanaString) TakeEngineReading();
  if (!SepIsKomagireMode(kind)) {
    ce.m_nFuzoPreLen2 = 0;
    ce.m_nFuzoPreLen = 0;
    SetKomagireStat(0);
    if (ce.PreBunsetuNum == 0 && (kind == 2 || kind == 3)) SepFuzoCancel();
    return 0;
  }
  ce.m_nPreKakuSaveKind = 0;
  const short last = LastKakuClause();
  const short n = LastKakuLen();
  ce.m_bFuzoFirstOut = 0;
  // Not put in front: too long, or no room in front of the buffers. A
  // length left from an earlier call must not stay behind as a restart
  // position that no reading is in front of.
  const bool room =
      m_pYomi != nullptr && m_pYomiAtr != nullptr && m_pYomiMark != nullptr &&
      !(ce.PreKanaString != nullptr && m_pYomi - n < ce.PreKanaString) &&
      !(ce.PreKanaAttribute != nullptr && m_pYomiAtr - n < ce.PreKanaAttribute) &&
      !(ce.PreRomaAdjust != nullptr && reinterpret_cast<short*>(m_pYomiMark) - n < ce.PreRomaAdjust);
  if (last < 0 || n <= 0 || n >= kPrependMax || m_nYomiLen + n > kYomiLimit ||
      ce.CurRomaLen + n > kCompLimit || !room) {
    ce.m_nFuzoPreLen = 0;
    ce.m_nFuzoPreLen2 = 0;
    return 0;
  }
  ce.m_nFuzoPreLen = n;
  ce.m_nFuzoPreLen2 = static_cast<short>(n - ce.KAI_WordInfo[last].FuzoYomiLen);
  const int from = ce.KAI_KanaStopTbl[last];
  std::memcpy(m_pYomi - n, ce.KAI_KanaString + from, n);
  if (ce.KAI_KanaAttribute != nullptr)
    std::memcpy(m_pYomiAtr - n, ce.KAI_KanaAttribute + from, n);
  else
    std::memset(m_pYomiAtr - n, 0, n);
  std::memset(m_pYomiMark - n, 0, n * sizeof(WORD));
  m_pYomi -= n;
  m_pYomiAtr -= n;
  m_pYomiMark -= n;
  m_nYomiLen = static_cast<SHORT>(m_nYomiLen + n);
  SepPreKakuSet();
  return 1;
}

void CAnalysis::SepFuzoFirstRestore() {
  if (m_pEngine == nullptr || m_pEngine->m_nFuzoPreLen == 0) return;
  // Only a reading that was put in front is taken away again.
  if (m_pYomi == m_pEngine->pKanaString) return;
  m_nYomiLen = static_cast<SHORT>(m_nYomiLen - m_pEngine->m_nFuzoPreLen);
  TakeEngineReading();
  SepPreKakuRestore();
}

void CAnalysis::SepFuzoCancel() {
  CConvertEngine& ce = *m_pEngine;
  if (ce.PreBunsetuNum == 0 && ce.m_bFuzoFirstOut) {
    ce.m_bFuzoFirstOut = 0;
    ce.m_bFuzoCancel = 1;
  }
}

void CAnalysis::SepPreKakuSet() {
  CConvertEngine& ce = *m_pEngine;
  ce.m_nPreKakuSaveKind = ce.PreKakuFlg;
  if (ce.m_nPreKakuSaveKind != 0) {
    ce.m_PreKakuSave = ce.m_PreKaku[0];
    ce.m_byPreKakuSaveDep = ce.m_byPreKakuDep[0];
    ce.m_byPreKakuSaveDep2 = ce.m_byPreKakuDep[1];
  }
  if (m_pManager != nullptr)
    SessionPreKakuSetKAI(m_pManager, static_cast<short>(ce.KaiBunsetuCnt - 2));
}

void CAnalysis::SepPreKakuRestore() {
  CConvertEngine& ce = *m_pEngine;
  ce.PreKakuFlg = ce.m_nPreKakuSaveKind;
  if (ce.m_nPreKakuSaveKind != 0) {
    ce.m_PreKaku[0] = ce.m_PreKakuSave;
    ce.m_byPreKakuDep[0] = ce.m_byPreKakuSaveDep;
    ce.m_byPreKakuDep[1] = ce.m_byPreKakuSaveDep2;
  }
  ce.m_nPreKakuSaveKind = 0;
}
