/*
 * Walks a ring of variable-length records and converts blocks of older record versions. A position
 * is the end of a record, from 1 to the ring size, with 0 for none; going back uses the length
 * stored in a record's last two bytes, going forward the two counts in its first two. A block must
 * be accepted by Init, then the current position is set to the newest record before any step or
 * read. The conversion uses these same steps to reach the oldest record and rewrite the ring from
 * there.
 */
#include "platform/core/decision.h"

#include <cstring>
#include <memory>
#include <new>

#include "common/minor_hinsi.h"

namespace {

// The shortest record: no reading, one notation unit, version 8.
constexpr unsigned long kMinDecisionRecord = DECISION_OVERHEAD + 2;

unsigned long OverheadOf(int version) {
  if (version == DECISION_VERSION) return DECISION_OVERHEAD;
  return version > 3 ? DECISION_OVERHEAD_V4 : DECISION_OVERHEAD_V3;
}

}  // namespace

CDecision::CDecision() : m_nVersion(DECISION_VERSION), m_pData(nullptr), m_dwCurrent(0) {}

CDecision::~CDecision() = default;

int CDecision::Init(tag_DecData* block) {
  // A refused block leaves an earlier one in use. The pointer is kept, not the contents, so the
  // block must outlive its use here.
  if (!block || block->dwValid != DECDATA_VALID) return 0;
  m_pData = block;
  return 1;
}

unsigned long CDecision::RingSize() const {
  if (!m_pData) return 0;
  unsigned long size = m_pData->dwRingSize;
  // Answering 0 for bad header values gives the callers one test before they index the ring. A
  // write position equal to the size is valid, since it is an end.
  if (size == 0 || size > DECDATA_RING_SIZE || m_pData->dwWritePos > size) return 0;
  return size;
}

BYTE CDecision::RingByte(unsigned long index) const { return m_pData->Ring[index]; }

unsigned long CDecision::Overhead() const { return OverheadOf(m_nVersion); }

unsigned long CDecision::LengthBefore(unsigned long p) const {
  unsigned long size = RingSize();
  if (size < 2 || p == 0 || p > size) return 0;
  // The length bytes may straddle the ring's end: for p = 1 and size 12288 the high byte is at
  // 12287 and the low byte at 0.
  unsigned long high = p >= 2 ? p - 2 : size - 1;
  unsigned long length = RingByte(high) * 256ul + RingByte(p - 1);
  // The lower limit keeps a walk from standing still on a zero length; the upper one keeps a
  // record within the buffer that Update reads into.
  if (length < kMinDecisionRecord || length > DECISION_MAX_RECORD || length > size) return 0;
  return length;
}

// Answers whether the write position lies in the circular span from a up to but not including b.
// With a = 12000 and b = 100, a write position of 50 gives 1 and 5000 gives 0. Equal ends count as
// the whole ring.
int CDecision::PositionCheck(unsigned long a, unsigned long b) const {
  unsigned long w = m_pData ? m_pData->dwWritePos : 0;
  if (a < b) return a <= w && w < b;
  if (a > b) return w >= a || w < b;
  return 1;
}

int CDecision::SetCurrentPosition(unsigned long how) {
  if (!RingSize() || m_pData->dwWritePos == 0 || how > 2) return 0;
  unsigned long target;
  // 0 goes to the newest record, 1 one record older, 2 one record newer.
  switch (how) {
    case 0:
      target = m_pData->dwWritePos;
      break;
    case 1:
      target = PreviousPos();
      break;
    default:
      target = NextPos();
      break;
  }
  // A failed step leaves the current position alone, so a loop of steps ends standing on the last
  // record it reached.
  if (target == 0) return 0;
  m_dwCurrent = target;
  return 1;
}

int CDecision::GetCurrentData(unsigned long& start, unsigned long& length) const {
  unsigned long p = m_dwCurrent;
  // No current record is reported as success with an empty span, which is why the copying overload
  // tests for it separately.
  if (p == 0) {
    start = 0;
    length = 0;
    return 1;
  }
  unsigned long size = RingSize();
  if (!size || p > size) return 0;
  unsigned long l = LengthBefore(p);
  if (l == 0) return 0;
  // With p = 100, length 300 and size 12288, the record starts at 12088 and runs over the ring's
  // end.
  start = l <= p ? p - l : p + size - l;
  length = l;
  return 1;
}

unsigned long CDecision::GetCurrentData(unsigned char* buffer) const {
  unsigned long start, length;
  if (m_dwCurrent == 0 || !GetCurrentData(start, length)) return 0;
  if (buffer) {
    unsigned long size = RingSize();
    // A record starting at 12088 with length 300 is copied as 200 bytes from the tail and 100 from
    // the front; without a wrap the second copy has length 0. A null buffer just asks for the
    // length.
    unsigned long first = start + length <= size ? length : size - start;
    std::memcpy(buffer, m_pData->Ring + start, first);
    std::memcpy(buffer + first, m_pData->Ring, length - first);
  }
  return length;
}

unsigned long CDecision::PreviousPos() const {
  unsigned long p = m_dwCurrent;
  unsigned long size = RingSize();
  if (p == 0 || !size || p > size) return 0;
  if (!(m_pData->dwFlags & DECDATA_FLAG_WRAPPED)) {
    if (p < 2) return 0;
    unsigned long l = LengthBefore(p);
    if (l == 0 || l > p) return 0;
    // Gives 0 for the first record in the ring, which the caller takes as no older record.
    return p - l;
  }
  unsigned long l = LengthBefore(p);
  if (l == 0) return 0;
  unsigned long a = l < p ? p - l : p + size - l;
  // If the write position falls inside this record's span, going further back would enter newer
  // data, so the walk ends.
  if (PositionCheck(a, p)) return 0;
  if (a == 0) a = size;
  // The older record must be whole as well: one whose beginning was overwritten by the newest
  // records is not offered.
  unsigned long l2 = LengthBefore(a);
  if (l2 == 0) return 0;
  unsigned long s2 = l2 < a ? a - l2 : a + size - l2;
  if (PositionCheck(s2, a)) return 0;
  return a;
}

unsigned long CDecision::NextPos() const {
  unsigned long p = m_dwCurrent;
  unsigned long size = RingSize();
  if (p == 0 || !size || p > size || p == m_pData->dwWritePos) return 0;
  // The next record begins where this one ends, at index 0 when p equals the size. The overhead
  // depends on the version set, which must match the stored records.
  unsigned long length = Overhead() + RingByte(p % size) + 2ul * RingByte((p + 1) % size);
  if (!(m_pData->dwFlags & DECDATA_FLAG_WRAPPED)) {
    return p + length > size ? 0 : p + length;
  }
  unsigned long q = p + length;
  if (q > size) q -= size;
  if (q > size) return 0;
  return PositionCheck(p, q) ? 0 : q;
}

int CDecision::Update(int version) {
  if (version == DECISION_VERSION || !RingSize() || m_pData->dwWritePos == 0) return 1;
  const unsigned long size = RingSize();
  // The old version must be in force while walking, because NextPos and the length test below use
  // its overhead. It is restored on success and failure alike.
  SetVersion(version);
  int result = 0;
  // The converted records are built aside and copied in at the end, so a
  // failure leaves the block as it was. Every record becomes shorter, so all
  // of them fit and none of the oldest has to be dropped first. The work
  // record holds the longest record of any version.
  std::unique_ptr<BYTE[]> work(new (std::nothrow) BYTE[DECDATA_SIZE]);
  BYTE record[DECISION_MAX_RECORD];
  if (work && SetCurrentPosition(0)) {
    // Steps back to the oldest record, so that the conversion runs forward and keeps the order.
    while (SetCurrentPosition(1)) {
    }
    unsigned long start, length;
    if (GetCurrentData(start, length)) {
      // The 7 stored part-of-speech bytes, or 6 up to version 3, become a single byte, which makes
      // each record 6 or 5 bytes shorter.
      const unsigned long shrink = version > 3 ? 6 : 5;
      const unsigned long posBytes = version > 3 ? 7 : 6;
      unsigned long converted = 0;
      DWORD count = 0;
      for (;;) {
        unsigned long old = GetCurrentData(record);
        if (old == 0 || converted + old > size) break;
        unsigned long r = record[0], n = record[1];
        // A record whose own length disagrees with its reading and
        // notation lengths is damaged; the conversion ends before it.
        if (old != r + 2 * n + Overhead()) break;
        unsigned long text = 7 + r + 2 * n;
        std::memcpy(work.get() + converted, record, text);
        BYTE pos[8] = {};
        const BYTE* stored = record + text;
        if (posBytes == 7) {
          std::memcpy(pos, stored, 7);
        } else {
          // The shorter form lacks bytes 4 and 7 of the eight; they stay 0, and its last two bytes
          // move to places 5 and 6.
          std::memcpy(pos, stored, 4);
          pos[5] = stored[4];
          pos[6] = stored[5];
        }
        unsigned long fresh = old - shrink;
        work[converted + text] = DecisionHinsiNo(pos);
        // High byte first, as LengthBefore reads it.
        work[converted + text + 1] = static_cast<BYTE>(fresh >> 8);
        work[converted + text + 2] = static_cast<BYTE>(fresh);
        converted += fresh;
        ++count;
        unsigned long next = NextPos();
        if (next == 0) break;
        m_dwCurrent = next;
      }
      // The converted records lie from index 0 without a gap, so their total is the new write
      // position and the wrapped flag has to go.
      std::memcpy(m_pData->Ring, work.get(), converted);
      m_pData->dwCount = count;
      m_pData->dwWritePos = static_cast<DWORD>(converted);
      m_pData->dwFlags &= ~static_cast<DWORD>(DECDATA_FLAG_WRAPPED);
      // The old position refers to the former layout; it must be set again before the next read.
      m_dwCurrent = 0;
      result = 1;
    }
  }
  RestoreVersion();
  return result;
}

BYTE DecisionHinsiNo(const BYTE partOfSpeech[8]) {
  // The 8 information bytes sit at bytes 12 to 19 of a minor
  // part-of-speech table; the record keeps the low byte of the first
  // number the table stands for.
  BYTE table[20] = {};
  // Bytes 0 to 11 stay zero, so the number is derived from the information bytes alone.
  std::memcpy(table + 12, partOfSpeech, 8);
  CMinorHinsi minor;
  minor.SetHinsitbl(table, sizeof table);
  return static_cast<BYTE>(minor.GetHinsiNoTbl()[0]);
}
