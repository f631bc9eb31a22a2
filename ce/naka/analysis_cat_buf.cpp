// CAnalysis: the co-occurrence buffers. Up to twelve tables read from the
// dictionaries are kept, each filed under the lookup that produced it, in
// one shared row store (m_pKyoBuf) and one shared data area (m_pCatBufL):
// every buffer owns one contiguous run of rows and one of bytes, and the
// runs of the buffers that hold tables lie back to back from row 0 and
// byte 0. A new table that does not fit erases the least recently used
// unlocked buffers and compacts the stores; the rows keep absolute offsets
// into the data area, so every move of bytes corrects them.
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/yomi_kana.h"

namespace {

constexpr int kBytesMax = kCatBufLSize - 1;  // at most 8,191 bytes in use
constexpr int kRowsMax = kKyoBufRows - 1;    // at most 191 rows in use
constexpr int kSideCount = 3;
constexpr int kYomiFiled = 31;  // longest reading a buffer is filed under

bool SideOk(short side) { return side >= 0 && side < kSideCount; }
bool BufOk(short buf) { return buf >= 0 && buf < kKyoBufCount; }

// The buffer whose run (of bytes or rows, by `field`) begins next above
// buffer `buf`'s, -1 when buf's is the highest.
short NextRun(const KYO_BUF* bufs, short buf, SHORT KYO_BUF::*field) {
  short next = -1;
  for (short i = 0; i < kKyoBufCount; ++i) {
    const SHORT at = bufs[i].*field;
    if (i == buf || at == -1 || at <= bufs[buf].*field) continue;
    if (next == -1 || at < bufs[next].*field) next = i;
  }
  return next;
}

void ShiftOffsets(KYO_TBL& row, int delta) {
  WORD* offsets[] = {&row.wSysStart,  &row.wUsrStart,  &row.wImiStart,     &row.wDataStart,
                     &row.wHyokiStart, &row.wYomiStart, &row.wExtHyokiStart};
  for (WORD* o : offsets) *o = static_cast<WORD>(*o + delta);
}

}  // namespace

short CAnalysis::CatBufSideRow(short side) {
  if (m_pCatWork == nullptr || !SideOk(side)) return -1;
  const short buf = m_anKyoBufSide[side];
  if (!BufOk(buf)) return -1;
  const short row = m_pKyoTbl[buf].nRow;
  return row >= 0 && row < kKyoBufRows ? row : -1;
}

void CAnalysis::CatBufInit() {
  m_wCatBufLUsed = 0;
  m_nKyoBufUsed = 0;
  for (short s = 0; s < kSideCount; ++s) m_anKyoBufSide[s] = s;
  for (short i = 0; i < kKyoBufCount; ++i) m_anKyoBufOrder[i] = i;
  if (m_pCatWork == nullptr) return;
  for (short i = 0; i < kKyoBufCount; ++i) {
    m_pKyoTbl[i].nLock = 0;
    CatBufClearTable(i);
  }
}

void CAnalysis::CatBufClearTable(short buf) {
  if (m_pCatWork == nullptr || !BufOk(buf)) return;
  KYO_BUF& b = m_pKyoTbl[buf];
  std::memset(b.szYomi, 0, sizeof b.szYomi);
  b.szYomi[0] = yomi::kN;
  b.nLookKind = 0;
  std::memset(b.abyHin, 0, sizeof b.abyHin);
  b.nSub = 0;
  b.dwWord = 0;
  b.nLock = 0;
  b.nDataOff = -1;
  b.nRow = -1;
}

short CAnalysis::CatBufGetRank(short buf) {
  for (short i = 0; i < kKyoBufCount; ++i) {
    if (m_anKyoBufOrder[i] == buf) return i;
  }
  return kKyoBufCount;
}

void CAnalysis::CatBufShiftOrder(short buf) {
  short at = CatBufGetRank(buf);
  if (at >= kKyoBufCount) return;
  for (; at > 0; --at) m_anKyoBufOrder[at] = m_anKyoBufOrder[at - 1];
  m_anKyoBufOrder[0] = buf;
}

short CAnalysis::CatBufIsExistBuffer(short buf, const unsigned char* yomi, const BYTE* hin,
                                     short kind, short sub, DWORD word) {
  if (m_pCatWork == nullptr || !BufOk(buf) || yomi == nullptr || hin == nullptr) return 0;
  const KYO_BUF& b = m_pKyoTbl[buf];
  for (int k = 0; k < 6; ++k) {
    BYTE mine = b.abyHin[k], theirs = hin[13 + k];
    // Bit 0x08 of filter byte 14 does not change the table.
    if (k == 1) {
      mine &= static_cast<BYTE>(~0x08);
      theirs &= static_cast<BYTE>(~0x08);
    }
    if (mine != theirs) return 0;
  }
  if (std::strncmp(reinterpret_cast<const char*>(yomi), reinterpret_cast<const char*>(b.szYomi),
                   sizeof b.szYomi) != 0)
    return 0;
  if (kind != b.nLookKind || sub != b.nSub) return 0;
  if (kind == 3 && word != b.dwWord) return 0;
  return 1;
}

short CAnalysis::CatBufCheckReadDic(short side, const unsigned char* yomi, const BYTE* hin,
                                    short kind, short sub, DWORD word) {
  if (m_pCatWork == nullptr || !SideOk(side) || yomi == nullptr || hin == nullptr) return 1;
  for (short i = 0; i < kKyoBufCount; ++i) {
    const short buf = m_anKyoBufOrder[i];
    if (CatBufIsExistBuffer(buf, yomi, hin, kind, sub, word)) {
      CatBufShiftOrder(buf);
      m_anKyoBufSide[side] = buf;
      return 0;
    }
  }
  short buf = CatBufGetEmptyKyoBuf();
  if (buf < 0) buf = CatBufGetErasableBuffer();
  if (buf < 0) {
    // Every buffer is locked: the side has no buffer for this table, and
    // the table built for it is not kept.
    m_anKyoBufSide[side] = -1;
    return 1;
  }
  CatBufArrangeKyoBuf(buf);
  CatBufArrangeKyoTbl(buf);
  CatBufClearTable(buf);
  CatBufShiftOrder(buf);
  m_anKyoBufSide[side] = buf;

  KYO_BUF& b = m_pKyoTbl[buf];
  const size_t n = std::strlen(reinterpret_cast<const char*>(yomi));
  std::memset(b.szYomi, 0, sizeof b.szYomi);
  if (n <= kYomiFiled)
    std::memcpy(b.szYomi, yomi, n);
  else
    b.szYomi[0] = yomi::kWo;
  std::memcpy(b.abyHin, hin + 13, sizeof b.abyHin);
  b.nLookKind = kind;
  b.nSub = sub;
  b.dwWord = word;
  b.nDataOff = static_cast<SHORT>(m_wCatBufLUsed);
  b.nRow = m_nKyoBufUsed;
  return 1;
}

short CAnalysis::CatBufSetKyoBufFromWork(short side, short rows, short bytes) {
  if (m_pCatWork == nullptr || !SideOk(side)) return 0;
  const short buf = m_anKyoBufSide[side];
  if (!BufOk(buf)) return 0;
  KYO_BUF& b = m_pKyoTbl[buf];
  b.nRow = -1;
  b.nDataOff = -1;
  if (rows < 1 || rows > kKyoWorkRows || bytes < 0 || bytes > kCatBufSSize) {
    CatBufClearTable(buf);
    return 0;
  }
  short answer = 1;
  while (m_wCatBufLUsed + bytes > kBytesMax || m_nKyoBufUsed + rows > kRowsMax) {
    const short e = CatBufGetErasableKyoBuf();
    // Nothing left that could make room: the table is not kept and the
    // buffer is filed under nothing, so the side reads an empty table.
    if (e < 0 || m_pKyoTbl[e].nRow < 0) {
      CatBufClearTable(buf);
      return 0;
    }
    CatBufArrangeKyoBuf(e);
    CatBufArrangeKyoTbl(e);
    CatBufClearTable(e);
    answer = 0;
  }
  b.nDataOff = static_cast<SHORT>(m_wCatBufLUsed);
  b.nRow = m_nKyoBufUsed;
  std::memcpy(m_pCatBufL + b.nDataOff, m_pCatBufS, bytes);
  int r = 0;
  for (; r < rows - 1 && m_pKyoWork[r].byRowState != kKyoRowEnd; ++r) {
    KYO_TBL& row = m_pKyoBuf[b.nRow + r];
    row = m_pKyoWork[r];
    ShiftOffsets(row, b.nDataOff);
  }
  m_pKyoBuf[b.nRow + r] = KYO_TBL{};
  m_pKyoBuf[b.nRow + r].byRowState = kKyoRowEnd;
  m_wCatBufLUsed = static_cast<WORD>(m_wCatBufLUsed + bytes);
  m_nKyoBufUsed = static_cast<SHORT>(m_nKyoBufUsed + rows);
  return answer;
}

void CAnalysis::CatBufFix(short side) {
  if (m_pCatWork == nullptr || !SideOk(side) || !BufOk(m_anKyoBufSide[side])) return;
  ++m_pKyoTbl[m_anKyoBufSide[side]].nLock;
}

void CAnalysis::CatBufRemovable(short side) {
  if (m_pCatWork == nullptr || !SideOk(side) || !BufOk(m_anKyoBufSide[side])) return;
  --m_pKyoTbl[m_anKyoBufSide[side]].nLock;
}

void CAnalysis::CatBufCheckUsing() {
  if (m_pCatWork == nullptr) return;
  for (short i = 0; i < kKyoBufCount; ++i) m_pKyoTbl[i].nLock = 0;
}

short CAnalysis::CatBufEraseGak(const unsigned char* yomi) {
  if (m_pCatWork == nullptr || yomi == nullptr) return 0;
  short erased = 0;
  for (short i = 0; i < kKyoBufCount; ++i) {
    if (std::strncmp(reinterpret_cast<const char*>(m_pKyoTbl[i].szYomi),
                     reinterpret_cast<const char*>(yomi), sizeof m_pKyoTbl[i].szYomi) != 0)
      continue;
    // Its rows stay in use until the next CatBufInit; nothing then names
    // them.
    CatBufArrangeKyoBuf(i);
    CatBufClearTable(i);
    erased = 1;
  }
  return erased;
}

short CAnalysis::CatBufGetEmptyKyoBuf() {
  for (short i = kKyoBufCount - 1; i >= 0; --i) {
    const KYO_BUF& b = m_pKyoTbl[m_anKyoBufOrder[i]];
    if (b.nLock == 0 && b.nRow == -1) return m_anKyoBufOrder[i];
  }
  return -1;
}

short CAnalysis::CatBufGetErasableBuffer() {
  for (short i = kKyoBufCount - 1; i >= 0; --i) {
    if (m_pKyoTbl[m_anKyoBufOrder[i]].nLock == 0) return m_anKyoBufOrder[i];
  }
  return -1;
}

short CAnalysis::CatBufGetErasableKyoBuf() {
  for (short i = kKyoBufCount - 1; i >= 0; --i) {
    const KYO_BUF& b = m_pKyoTbl[m_anKyoBufOrder[i]];
    if (b.nLock == 0 && b.nDataOff != -1 && b.nRow != -1) return m_anKyoBufOrder[i];
  }
  return CatBufGetErasableBuffer();
}

short CAnalysis::CatBufArrangeKyoBuf(short buf) {
  if (m_pCatWork == nullptr || !BufOk(buf)) return 0;
  KYO_BUF& b = m_pKyoTbl[buf];
  if (b.nDataOff == -1) return 0;
  const short next = NextRun(m_pKyoTbl, buf, &KYO_BUF::nDataOff);
  if (next == -1) {
    m_wCatBufLUsed = static_cast<WORD>(b.nDataOff);
    b.nDataOff = -1;
    return 1;
  }
  const int gap = m_pKyoTbl[next].nDataOff - b.nDataOff;
  const int from = m_pKyoTbl[next].nDataOff;
  std::memmove(m_pCatBufL + b.nDataOff, m_pCatBufL + from, m_wCatBufLUsed - from);
  for (short i = 0; i < kKyoBufCount; ++i) {
    KYO_BUF& o = m_pKyoTbl[i];
    if (i == buf || o.nDataOff == -1 || o.nDataOff <= b.nDataOff) continue;
    if (o.nRow >= 0) {
      for (int r = o.nRow; r < o.nRow + kKyoWorkRows && r < kKyoBufRows; ++r) {
        if (m_pKyoBuf[r].byRowState == kKyoRowEnd) break;
        ShiftOffsets(m_pKyoBuf[r], -gap);
      }
    }
    o.nDataOff = static_cast<SHORT>(o.nDataOff - gap);
  }
  m_wCatBufLUsed = static_cast<WORD>(m_wCatBufLUsed - gap);
  b.nDataOff = -1;
  return 1;
}

short CAnalysis::CatBufArrangeKyoTbl(short buf) {
  if (m_pCatWork == nullptr || !BufOk(buf)) return 0;
  KYO_BUF& b = m_pKyoTbl[buf];
  if (b.nRow == -1) return 0;
  const short next = NextRun(m_pKyoTbl, buf, &KYO_BUF::nRow);
  if (next == -1) {
    CatBufFollowSideRows(b.nRow, m_nKyoBufUsed, 0);
    m_nKyoBufUsed = b.nRow;
    b.nRow = -1;
    return 1;
  }
  const int gap = m_pKyoTbl[next].nRow - b.nRow;
  const int from = m_pKyoTbl[next].nRow;
  // Links between rows count within their table, so the rows move as they
  // are.
  std::memmove(m_pKyoBuf + b.nRow, m_pKyoBuf + from, (m_nKyoBufUsed - from) * sizeof(KYO_TBL));
  for (short i = 0; i < kKyoBufCount; ++i) {
    KYO_BUF& o = m_pKyoTbl[i];
    if (i != buf && o.nRow != -1 && o.nRow > b.nRow) o.nRow = static_cast<SHORT>(o.nRow - gap);
  }
  CatBufFollowSideRows(b.nRow, from, gap);
  m_nKyoBufUsed = static_cast<SHORT>(m_nKyoBufUsed - gap);
  b.nRow = -1;
  return 1;
}

// The matcher holds each side's first row (CCatMng::nKyoRowFirst) while
// the other side looks its table up, and that lookup may erase a buffer:
// rows [from, end) were erased and the rows above them moved down by
// `gap`. A side's row that moved is followed; a row of the erased run names
// no table any more. (Left as they were, a side read another table's rows,
// and a pair was recorded with a word that its candidate's reading is not.)
void CAnalysis::CatBufFollowSideRows(short from, short end, int gap) {
  for (CCatMng* side : {m_pCatMng1, m_pCatMng2}) {
    if (side == nullptr || side->nKyoRowFirst < from) continue;
    if (side->nKyoRowFirst < end)
      side->nKyoRowFirst = -1;
    else if (side->nKyoRowFirst < m_nKyoBufUsed)
      side->nKyoRowFirst = static_cast<SHORT>(side->nKyoRowFirst - gap);
  }
}
