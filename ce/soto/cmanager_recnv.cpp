// CManager: a composition set from a known reading and notation without
// analysis, the reconversion of text the host hands back (the notation the
// user had chosen comes first among the new candidates) and the change of
// the focused clause's reading.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"
#include "common/hinsi_view.h"

namespace {

constexpr int kReadingRoom = 200;   // reading bytes of a composition
constexpr int kNotationRoom = 200;  // notation bytes of a composition
constexpr int kWork = 301;          // the romaji-kana step's output room
constexpr DWORD kPlainClause = 0x84000000;
constexpr short kRedo = 0x2000;     // the decision-history redo's reading change
constexpr short kReadChange = 0x1000;
constexpr short kNoWindow = -1;     // no candidate-window request

// Clause stops of a composition: rising from 0 to the whole length, one
// more than the clauses.
bool SoundStops(const short* stops, int n, int whole) {
  if (stops == nullptr || stops[0] != 0 || stops[n] != whole) return false;
  for (int i = 0; i < n; ++i) {
    if (stops[i + 1] <= stops[i]) return false;
  }
  return true;
}

}  // namespace

// ---- A composition without analysis ------------------------------------------------------------

int CManager::SetFakeRead(short len, const unsigned char* reading, short cursor) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || reading == nullptr || len <= 0 || len > kReadingRoom) return 0;
  unsigned char kana[kReadingRoom], attr[kReadingRoom], source[kReadingRoom];
  SetSorenariKanaInfo(len, reading, kana, attr, source);
  // The reading goes through the romaji-kana step as pending input would,
  // in buffers of its own: it can be longer than the pending buffer.
  unsigned char rk[kWork + 1], rkAttr[kWork + 1], rkSource[kWork + 1];
  short offsets[kWork + 2];
  short made = 0, consumed = 0;
  RomKanEx(kana, attr, source, static_cast<short>(len | 0x8000), rk, rkAttr, rkSource, &made,
           &consumed, offsets);
  made = std::min<short>(made, kWork);
  consumed = std::min(consumed, len);
  m_yomiCsr = std::clamp<short>(cursor, 0, ce->CurKanaLen);
  const int put = made > 0 ? KanaStrInsert(made, consumed, rk, rkAttr, rkSource, kana, offsets) : 0;
  m_pendingRoma = 0;
  m_ibufPos = 0;
  YomiPut();
  return put;
}

int CManager::CnvFake(short len, unsigned char* reading, short hyokiLen, WCHAR* notation, short n,
                      short* kanaStops, short* hyokiStops) {
  CConvertEngine* ce = m_pConvertEngine;
  // Nothing is set from a text the composition cannot hold.
  if (!ReadingReady() || reading == nullptr || notation == nullptr || len <= 0 ||
      len > kReadingRoom || hyokiLen <= 0 || hyokiLen > kNotationRoom) {
    return 0;
  }
  hyokiLen = static_cast<short>(hyokiLen & ~1);
  ClearEditVals();
  if (SetFakeRead(len, reading, 0) == 0) {
    ClearEditVals();
    return 0;
  }
  m_editStateOrg = kEditConverted;
  m_editState = kEditReading;
  // The caller's clause stops, when they are sound and the reading came
  // out as long as it went in; otherwise one clause over the whole text.
  const short whole = ce->CurKanaLen;
  const bool stops = n >= 1 && n <= CE_MAX_BUNSETU && whole == len &&
                     SoundStops(kanaStops, n, len) && SoundStops(hyokiStops, n, hyokiLen);
  const short clauses = stops ? n : short{1};
  for (short i = 0; i < clauses; ++i) {
    const short kanaEnd = stops ? kanaStops[i + 1] : whole;
    const short from = stops ? hyokiStops[i] : short{0};
    const short to = stops ? hyokiStops[i + 1] : hyokiLen;
    HTBL2& w = ce->pWordInfo[i];
    w.clear();
    w.WordHyoLen = static_cast<BYTE>((to - from) & 0xFF);
    w.TangoNo = kPlainClause;
    ce->CatStatetbl[i] = ce->CatPostbl[i] = ce->CatOwnptbl[i] = 0;
    ce->CatOthptbl[i] = ce->CatOwnLentbl[i] = ce->CatOthLentbl[i] = 0;
    ce->pKanaStopTbl[i + 1] = kanaEnd;
    ce->pMentionStopTbl[i + 1] = to;
  }
  ce->CurBunsetuNum = clauses;
  ce->CurMentionLen = hyokiLen;
  std::memcpy(ce->pMentionString, notation, hyokiLen);
  // The learning context is the first clause.
  m_svfkactr = static_cast<short>(ce->pKanaStopTbl[1] - ce->pKanaStopTbl[0]);
  m_svfkactrRm = SetSvfkactr_rm(ce->pRomaAdjust[ce->pKanaStopTbl[0]],
                                ce->pRomaAdjust[ce->pKanaStopTbl[1]]);
  m_svMaxJiritsuLen = 0;
  m_svJiritsuLen = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  ce->Knblst = ce->Knyest = ce->pKanaStopTbl[clauses];
  m_yomiCsr = ce->CurKanaLen;
  m_editState = kEditConverted;
  SysDisp();
  return 1;
}

// ---- Reconversion --------------------------------------------------------------------------------

void CManager::ReCnvPreProc() { m_resultKind = QUIBCE_RES_RECONVERT; }

void CManager::ReCnvProc(short len, unsigned char* reading, short hyokiLen, WCHAR* notation,
                         short n, short* kanaStops, short* hyokiStops) {
  m_reCnvBusy = 1;
  SubstLearn_StopRecordCorrection();
  m_noKohoDsp = 1;
  if (CnvFake(len, reading, hyokiLen, notation, n, kanaStops, hyokiStops) != 0) {
    ToJyflg1_2(0, 0);
    CnvProc();
  }
  m_noKohoDsp = 0;
  SysDisp();
  m_reCnvBusy = 0;
}

bool CManager::KohoBeginsNotation(short index, const WCHAR* notation, int units, bool exact,
                                  short* bytes) {
  WCHAR koho[102];
  const short n = GetKohoStringW(0, index, koho);
  if (n <= 0 || n > units || (exact && n != units)) return false;
  if (std::memcmp(koho, notation, n * sizeof(WCHAR)) != 0) return false;
  if (bytes != nullptr) *bytes = static_cast<short>(n * sizeof(WCHAR));
  return true;
}

void CManager::ReCnvCandProc(short len, unsigned char* reading, short hyokiLen, WCHAR* notation,
                             short n, short* kanaStops, short* hyokiStops, int noList) {
  CConvertEngine* ce = m_pConvertEngine;
  m_noKohoDsp = 1;
  ReCnvProc(len, reading, hyokiLen, notation, n, kanaStops, hyokiStops);
  NextHen(1, 0);
  // The host's notation is compared within the length it gave: its buffer
  // need not be terminated.
  const int units = notation != nullptr ? std::clamp<int>(hyokiLen / 2, 0, kNotationRoom / 2) : 0;
  if (m_wndRequest != kNoWindow && ReadingReady() && ce->CurBunsetuNum > 0) {
    const HTBL2& w = ce->pWordInfo[0];
    const bool shift = (IsCatEffectBunsetu(0) == 0 && !ce->bDocFeedAddMode) ||
                       ((HinsiView(w.HinsiInfo).ProperKind() & 0xE0) &&
                        (HinsiView(w.HinsiInfo).NounClass() & hinbit::kNoun));
    if (m_kohoCount > 0 && shift && units > 0) {
      for (short i = 0; i < m_kohoCount; ++i) {
        if (KohoBeginsNotation(i, notation, units, false, nullptr)) {
          KohoListShift(i, 0);
          break;
        }
      }
    }
    m_reCnvHitLen = 0;
    m_reCnvHitTblLen = 0;
    short bytes = 0;
    if (units > 0 && KohoBeginsNotation(0, notation, units, false, &bytes)) {
      m_reCnvMatch = 1;
      m_reCnvHitLen = bytes;
      if (m_reCnvHitLen > m_reconvHyokiLen) {
        m_reCnvHitLen = 0;
      } else if (ce->KohoTable != nullptr && ce->KohoCount > 0) {
        m_reCnvHitTblLen = ce->KohoTable[0].WordHyoLen;
      }
    }
  }
  m_noKohoDsp = 0;
  m_kohoCurrent = 0;
  JikohoDsp();
  if (noList) {
    m_reCnvMatch = 0;
    m_editState = kEditConverted;
    JikohoInit();
    SysDisp();
  }
}

// ---- The focused clause's reading ----------------------------------------------------------------

void CManager::CnvReadAny(short mode, short len, unsigned char* reading) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || reading == nullptr || len <= 0 || len > kReadingRoom) return;
  if (mode != kRedo) mode = kReadChange;
  const short keptWnd = m_wndRequest;
  short old = 0, cursor = 0;
  ChangeReadPreProc(&old, &cursor);
  if (ce->CurKanaLen - old + len + ce->PreKanaLen > kReadingRoom) return;
  unsigned char kana[kReadingRoom], attr[kReadingRoom], source[kReadingRoom];
  SetSorenariKanaInfo(len, reading, kana, attr, source);
  ChangeReadProc(mode, old, cursor, len, len, kana, attr, source);
  if (m_reCnvFlg && mode != kRedo) {
    m_noKohoDsp = 1;
    // The part of the host's notation the first candidate matched; a
    // candidate of the new reading must equal it exactly.
    const int units = std::clamp<int>(m_reCnvHitLen / 2, 0, kReconvNotation);
    WCHAR copy[kReconvNotation + 1] = {};
    std::memcpy(copy, m_reconvHyoki, units * sizeof(WCHAR));
    ce->SetKohoExtendMode(0);
    m_spellChkResult = 0;
    JikohoInit();
    NextHen(1, 0);
    m_reCnvMatch = 2;
    if (m_wndRequest != kNoWindow) {
      if (units > 0) {
        for (short i = 0; i < m_kohoCount; ++i) {
          if (KohoBeginsNotation(i, copy, units, true, nullptr)) {
            KohoListShift(i, 0);
            break;
          }
        }
        if (KohoBeginsNotation(0, copy, units, true, nullptr)) m_reCnvMatch = 1;
      }
      if (keptWnd == kWndDirect) m_wndRequest = kWndDirect;
    }
    m_kohoCurrent = 0;
    JikohoDsp();
    m_noKohoDsp = 0;
  }
  SysDisp();
  // The host redraws the candidate window it shows.
  if (m_wndRequest == keptWnd && keptWnd != kNoWindow && (keptWnd & 0x8000) && mode != kRedo) m_candContentsChanged = 1;
}
