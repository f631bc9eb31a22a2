// CManager: deleting from the reading being typed, re-opening romaji and
// re-aligning the clause division after an edit.
//
// Kana typed in romaji can be taken back out of the reading into the
// waiting input as the letters that made them (IbufBack), so that the
// cursor and Backspace work on letters: Backspace after the kana typed as
// k-a-n-a leaves k-a-n waiting. After an edit at a reading position the
// clause division is cut back (BstSift) so that the next analysis pass
// redoes the clauses from a safe point before the edit.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"
#include "platform/char_kind.h"

namespace {

constexpr BYTE kAttrRomaji = 0x04;  // typed through romaji
constexpr BYTE kAttrShift = 0x20;   // typed under roman shift
constexpr BYTE kAttrMode = 0x3F;    // the bits that tell how a byte was typed
// A cursor this far into the reading, or less, has the whole reading
// analysed again: short readings are always redone from the start.
constexpr short kReanalyseAll = 36;
constexpr int kHinsiByte = 13;  // the part-of-speech byte the re-alignment tests

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

// ---- Romaji runs ------------------------------------------------------------

bool CManager::RomajiTyped(BYTE a) const {
  // Letters typed as letters carry 0x04; kana made from letters carry the
  // kana bits of their mode, and were typed in romaji unless kana keys or
  // a fixed mode were used.
  if (a & kAttrRomaji) return true;
  const CConvertEngine* ce = m_pConvertEngine;
  return ce != nullptr && ce->KanaInputMode == 0 && (a & 0x03) != 0 && !(a & kAttrFixed);
}

short CManager::KanaPosBack(short dir, short pos) {
  if (!ReadingReady()) return pos;
  const CConvertEngine* ce = m_pConvertEngine;
  const short len = ce->CurKanaLen;
  if (dir != 0 && pos >= len) return pos;
  const BYTE ref = static_cast<BYTE>((m_fixedMode != 0 ? (m_fixedMode | kAttrFixed) : ce->InputAttr) & kAttrMode);
  const unsigned char* attr = ce->pKanaAttribute;
  const unsigned char* kana = ce->pKanaString;
  bool found = false;
  short last = pos;
  // One position of the scan: true when it belongs to the run or is passed
  // over, false when the scan stops there.
  auto takes = [&](short p) {
    const BYTE a = attr[p];
    if (((a & kAttrRomaji) && (a & kAttrFixed)) || (a & kAttrShift) || (a & kAttrMode) != ref) return false;
    if (RomajiTyped(a)) {
      found = true;
      return true;
    }
    const unsigned char c = kana[p];
    if (m_rmRcvMode != 0) {
      // Letters just before a run join it.
      if (IsAsciiLetter(c) && pos - p < 4) {
        found = true;
        return true;
      }
      return false;
    }
    if (!IsPrintableAscii(c)) return false;
    if (!found && IsAsciiLetter(c)) found = true;
    return true;
  };
  if (dir == 0) {
    for (short p = static_cast<short>(std::min(pos, len) - 1); p >= 0 && takes(p); --p) last = p;
    return found ? last : pos;
  }
  short p = pos;
  while (p < len && takes(p)) ++p;
  return found ? p : pos;
}

short CManager::IbufBack() {
  if (!ReadingReady()) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  const short len = ce->CurKanaLen;
  if (ce->KanaInputMode == 1 || len == 0 || m_ibufPos != 0) return 0;
  const unsigned char* attr = ce->pKanaAttribute;
  const unsigned char* kana = ce->pKanaString;
  const short* adjust = ce->pRomaAdjust;
  const short csr = std::min(m_yomiCsr, len);
  short start = KanaPosBack(0, csr);
  if (start >= len) return 0;
  if ((attr[start] & kAttrRomaji) && (attr[start] & kAttrFixed) && adjust[start] == start &&
      adjust[csr] == csr) {
    // One romaji byte per unit: letters that stayed letters are not part
    // of what is re-opened.
    while (start < len && kana[start] == ce->pRomaString[adjust[start]]) ++start;
    if (start > csr) return 0;
  } else if (!RomajiTyped(attr[start])) {
    if (start > csr) return 0;
    while (start < len && !IsAsciiLetter(kana[start])) {
      if (++start > csr) return 0;
    }
  }
  if (start >= len) return 0;
  const BYTE a = attr[start];
  if ((a & kAttrShift) && !m_romanShiftLock) return 0;
  if ((a & kAttrFixed) && (a & 0x0F) != m_fixedMode) return 0;

  const short oldCsr = m_yomiCsr, oldPos = m_ibufPos;
  if (adjust[start] < 0 || adjust[csr] < 0) return 0;  // never inside a unit
  m_ibufPos = static_cast<short>(adjust[csr] - adjust[start]);
  m_yomiCsr = start;
  const short end = (m_rmRcvMode == 0 || RomajiTyped(a)) ? KanaPosBack(1, start) : csr;
  const short romaFrom = adjust[start];
  const short romaTo = end < len ? adjust[end] : ce->CurRomaLen;
  const short runRoma = static_cast<short>(romaTo - romaFrom);
  const int limit = std::min<int>(m_inpMaxIbuf, cmanager::kIbufSize - 1);
  if (end <= start || runRoma <= 0 || m_pendingRoma + runRoma > limit) {
    // The run stays in the reading; the deletion then works on kana.
    m_yomiCsr = oldCsr;
    m_ibufPos = oldPos;
    return 0;
  }
  IbufMov(runRoma, 0, m_pendingRoma);
  std::memcpy(m_ibuf, ce->pRomaString + romaFrom, runRoma);
  // Each letter takes the attribute and source of the kana it made.
  for (short u = start; u < end; u = OnLong(u)) {
    const short next = OnLong(u);
    const short r0 = adjust[u], r1 = next < len ? adjust[next] : ce->CurRomaLen;
    for (short r = r0; r < r1; ++r) {
      m_ibufAttr[r - romaFrom] = attr[u];
      m_ibufSrc[r - romaFrom] = ce->pKanaReadSource[u];
    }
  }
  KanaStrDelete(start, end);
  m_yomiCsr = start;
  m_pendingRoma = static_cast<short>(m_pendingRoma + runRoma);
  return 1;
}

int CManager::IsNoConvert(unsigned short pos) {
  if (!ReadingReady()) return 0;
  const CConvertEngine* ce = m_pConvertEngine;
  if (pos >= static_cast<unsigned short>(ce->CurKanaLen)) return 0;
  const short next = OnLong(static_cast<short>(pos));
  const short r0 = ce->pRomaAdjust[pos];
  const short r1 = next < ce->CurKanaLen ? ce->pRomaAdjust[next] : ce->CurRomaLen;
  return r0 >= 0 && r1 - r0 == 1 && ce->pKanaString[pos] == ce->pRomaString[r0] ? 1 : 0;
}

int CManager::KanaRemake() {
  if (!ReadingReady()) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->CurKanaLen == 0 || m_pendingRoma != 0 || ce->KanaInputMode == 1) return 0;
  const unsigned char first = ce->pKanaString[0];
  if ((ce->pKanaAttribute[0] & (0x80 | 0x40 | kAttrFixed | kAttrRomaji)) || !IsAsciiLetter(first))
    return 0;
  const short csr = m_yomiCsr;
  m_yomiCsr = 1;
  IbufBack();
  YomiPut();
  if (ce->CurKanaLen > 0 && ce->pKanaString[0] == first) {
    m_yomiCsr = csr;
    ClampCursor();
    return 0;
  }
  ce->CurBunsetuNum = 0;
  ce->CurMentionLen = 0;
  ClampCursor();
  return 1;
}

// ---- Deleting -----------------------------------------------------------------

void CManager::RkbufDel() {
  if (m_pendingRoma > 0 && m_ibufPos >= 0 && m_ibufPos < m_pendingRoma) {
    IbufMov(m_ibufPos, static_cast<short>(m_ibufPos + 1),
            static_cast<short>(m_pendingRoma - m_ibufPos - 1));
    --m_pendingRoma;
    return;
  }
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  const short len = ce->CurKanaLen, csr = m_yomiCsr;
  if (csr < 0 || csr >= len) return;
  short* adjust = ce->pRomaAdjust;
  const short unitEnd = OnLong(csr);
  const short n = static_cast<short>(unitEnd - csr);
  const short r0 = adjust[csr];
  const short r1 = unitEnd < len ? adjust[unitEnd] : ce->CurRomaLen;
  const short rn = static_cast<short>(std::max<short>(0, r1 - r0));
  KanaMov(csr, unitEnd, static_cast<short>(len - unitEnd));
  if (r0 >= 0) RomaMov(r0, r1, static_cast<short>(ce->CurRomaLen - r1));
  const short newLen = static_cast<short>(len - n);
  for (short i = csr; i <= newLen; ++i) {
    const short v = adjust[i + n];
    adjust[i] = v == kRomaInUnit ? kRomaInUnit : static_cast<short>(v - rn);
  }
  ce->CurKanaLen = newLen;
  ce->CurRomaLen = static_cast<short>(ce->CurRomaLen - rn);
  // A voiced mark left behind its kana joins it.
  if (csr > 0 && csr < newLen && dakchk(ce->pKanaString[csr]) &&
      dakschk(ce->pKanaString[csr - 1], ce->pKanaString[csr])) {
    adjust[csr] = kRomaInUnit;
    m_yomiCsr = static_cast<short>(csr - 1);
  }
}

void CManager::FlushPendingAtCursor() {
  const CConvertEngine* ce = m_pConvertEngine;
  AmriPut();
  if (m_yomiCsr > 0 && m_yomiCsr < ce->CurKanaLen && ce->pRomaAdjust[m_yomiCsr] == kRomaInUnit)
    m_yomiCsr = OnShort(m_yomiCsr);
}

void CManager::EndRomanShiftAtTail() {
  const CConvertEngine* ce = m_pConvertEngine;
  const short len = ce->CurKanaLen;
  if (!(len > 0 && IsRomanShiftAttribute(ce->pKanaAttribute[len - 1]))) ClearRomanShiftMode();
  IbufBack();
}

void CManager::BsProc() {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  const short before = m_yomiCsr;
  if (m_bstSiftReq) BstSift(m_yomiCsr);
  if (m_yomiCsr != 0) m_bstSiftReq = 1;
  // 2. Letters come back for the unit before the cursor.
  const bool romajiBefore = m_yomiCsr > 0 && m_yomiCsr <= ce->CurKanaLen &&
                            RomajiTyped(ce->pKanaAttribute[OnShort(m_yomiCsr)]);
  if (romajiBefore || m_yomiCsr != ce->CurKanaLen) IbufBack();
  // 3. The unit or letter before the insertion point goes.
  bool atHead = false;
  if (m_pendingRoma == 0 || m_ibufPos == 0) {
    if (m_yomiCsr == 0) {
      atHead = true;
    } else {
      m_yomiCsr = OnShort(m_yomiCsr);
      const short pos = m_ibufPos;
      m_ibufPos = m_pendingRoma;  // RkbufDel works on the reading
      RkbufDel();
      m_ibufPos = pos;
    }
  } else {
    --m_ibufPos;
    RkbufDel();
    if (m_pendingRoma > 0 && m_ibufPos < m_pendingRoma && !RomajiTyped(m_ibufAttr[m_ibufPos]))
      FlushPendingAtCursor();
  }
  if (!atHead) {
    // 4.
    if (m_yomiCsr != 0) {
      m_bstSiftReq = 1;
      if (ce->HenMode == 2) BstSift(m_yomiCsr < ce->Knblst ? 0 : m_yomiCsr);
    }
  }
  // 5. At the end of the reading the letters of the last run come back,
  // so that the next Backspace again works on a letter.
  if (m_pendingRoma == 0 && m_yomiCsr == ce->CurKanaLen) EndRomanShiftAtTail();
  // 6.
  if (m_yomiCsr != before || ce->HenMode == 2) {
    BstSift(m_yomiCsr);
    if (ce->HenMode == 2 && ce->CurBunsetuNum == 0) {
      m_editState = kEditReading;
      m_kohoCurrent = 0;
      m_kohoCount = 0;
    }
  }
  // 7.
  if (ce->CurKanaLen == 0 && m_pendingRoma == 0) {
    if (ce->PreBunsetuNum == 0) {
      m_editState = kEditEmpty;
      VlInit();
    } else {
      ToJyflg1_2(1, 0);
    }
  }
  SysDisp();
}

void CManager::DelProc() {
  if (m_editState == kEditReading) {
    CharDelProc();
  } else if (m_editState != kEditKugiri) {
    DestructionOneProc();
  }
  if (m_editState == kEditEmpty) ClearRomanShiftMode();
}

void CManager::CharDelProc() {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  if (m_yomiCsr >= ce->CurKanaLen && m_ibufPos >= m_pendingRoma) return;
  if (m_bstSiftReq) BstSift(m_yomiCsr);
  IbufBack();
  RkbufDel();
  if (m_pendingRoma > 0 && m_ibufPos < m_pendingRoma &&
      !(m_yomiCsr < ce->CurKanaLen && RomajiTyped(ce->pKanaAttribute[m_yomiCsr])))
    FlushPendingAtCursor();
  if (m_pendingRoma == 0 && m_yomiCsr == ce->CurKanaLen) EndRomanShiftAtTail();
  if (ce->CurKanaLen == 0 && m_pendingRoma == 0) {
    // Unlike Backspace, the edit state is not reset here.
    if (ce->PreBunsetuNum == 0) {
      m_editState = kEditEmpty;
    } else {
      ToJyflg1_2(1, 0);
    }
  }
  SysDisp();
}

// ---- Clause re-alignment --------------------------------------------------------

void CManager::BstSift(short pos) {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  const bool automatic = ce->HenMode == 2;
  if (!automatic && m_yomiCsr <= kReanalyseAll) pos = 0;
  const CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  if (recover != nullptr && recover->m_byOrgRestored == 1) pos = 0;
  short& count = ce->CurBunsetuNum;
  if (pos <= 0) {
    count = 0;
  } else {
    while (count > 0 && ce->pKanaStopTbl[count] > pos) --count;
  }
  if (!automatic) {
    // The cut moves further back, to where no co-occurrence choice spans it.
    const unsigned char* cat = ce->CatStatetbl;
    const int base = ce->PreBunsetuNum;
    auto catAt = [&](int i) { return cat != nullptr && cat[base + i] != 0; };
    short k = static_cast<short>(std::max(0, count - 2));
    if (k == 1) {
      if (catAt(0) || catAt(1)) k = 0;
    } else if (k > 1) {
      while (k >= 2 && (catAt(k - 1) || catAt(k - 2))) --k;
      if (k < 2) k = 0;
    }
    const HTBL2* w = ce->pWordInfo;
    if (k > 0 && (w[k - 1].HinsiInfo[kHinsiByte] & 0x20) && (w[k].HinsiInfo[kHinsiByte] & 0x04)) --k;
    if (k > 0 && (w[k].HinsiInfo[kHinsiByte] & 0x20) &&
        ((w[k - 1].TangoNo & 0x10000000) || (w[k - 1].HinsiInfo[kHinsiByte] & 0x01)))
      --k;
    count = k;
  } else {
    PreKariSet();
  }
  if (!m_gakuTblKeep) ClearGakuTbl(count);
  const short at = count > 0 ? ce->pKanaStopTbl[count] : 0;
  ce->Knblst = ce->Knyest = at;
  ce->CurMentionLen = count > 0 ? ce->pMentionStopTbl[count] : 0;
  KakariReport(static_cast<short>(ce->PreBunsetuNum + count));
  m_bstSiftReq = 0;
}

// ---- One-character commit --------------------------------------------------------

void CManager::PickOne() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  m_totalBunsetuCnt = static_cast<short>(ce->CurBunsetuNum + ce->PreBunsetuNum);
  if (m_totalBunsetuCnt == 0) return;
  // No reading goes with the character.
  ce->DecYomiLen = 0;
  ce->DecRomaLen = 0;
  ce->DEC_KanaAttribute[0] = 0;
  ce->DEC_RomaString[0] = 0;
  ce->DEC_KanaString[0] = 0;
  ce->DEC_KanaStopTbl[0] = ce->DEC_KanaStopTbl[1] = 0;
  ce->DEC_RomaAdjust[1] = 0;
  m_decReadSource[0] = 0;
  ce->DecBunsetuCnt = 1;
  ce->DEC_WordInfo[0].WordHyoLen = 2;
  ce->DEC_WordInfo[0].FuzoYomiLen = 0;
  SetSotoDECWordInfo(0);
  // The first character of the notation, both halves of a surrogate pair.
  const WCHAR* text = reinterpret_cast<const WCHAR*>(ce->MentionString);
  const int units = IsSurrogatePair(text[0], text[1]) ? 2 : 1;
  WCHAR* out = reinterpret_cast<WCHAR*>(ce->DEC_MentionString);
  for (int i = 0; i < units; ++i) out[i] = text[i];
  out[units] = 0;
  const short bytes = static_cast<short>(units * sizeof(WCHAR));
  ce->DEC_WordInfo[0].WordHyoLen = static_cast<BYTE>(bytes);
  ce->DecHyokiLen = bytes;
  ce->DEC_MentionStopTbl[0] = 0;
  ce->DEC_MentionStopTbl[1] = bytes;
  m_resultHyokiLen = static_cast<WORD>(bytes);
  m_resultYomiLen = static_cast<WORD>(ce->DecYomiLen);
  m_resultClauseCount = ce->DecBunsetuCnt;
}
