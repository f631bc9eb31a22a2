/*
 * Appends committed strings to a shared ring of records and makes linear copies of it. Both store
 * functions reduce their input to one AddRecord call, which checks the fields and builds the whole
 * record in a local buffer before it takes the lock and writes to the ring. The write position,
 * wrap flag and context tag live in the attached block, so a caller must attach one through Init
 * first. Copying walks the inherited cursor back to the oldest record and rotates the ring so that
 * this record comes first.
 */
#include "platform/core/decision_stock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/shared_name.h"
#include "platform/windows.h"
#include "platform/ucs_width.h"

namespace {

// The lock that guards the history blocks of all processes in the mapped
// form. Each locking operation creates or opens the mutex anew; where it
// cannot be created the operation runs without it.
class CDecisionLock {
 public:
  CDecisionLock() : m_hMutex(QB_CreateMutex(nullptr, FALSE, "MvMtxQuib20wCDecision")) {
    // Creation asks for no initial ownership, since that request is ignored when the mutex already
    // exists; the wait takes it in both cases.
    if (m_hMutex) WaitForSingleObject(m_hMutex, INFINITE);
  }
  ~CDecisionLock() {
    if (m_hMutex) {
      ReleaseMutex(m_hMutex);
      CloseHandle(m_hMutex);
    }
  }
  CDecisionLock(const CDecisionLock&) = delete;
  CDecisionLock& operator=(const CDecisionLock&) = delete;

 private:
  HANDLE m_hMutex;
};

constexpr unsigned long kMaxNoYomiUnits = 100;
constexpr BYTE kZeroPartOfSpeech[8] = {};

bool IsLoneSpace(const WCHAR* notation, unsigned long length) {
  return length == 1 && (notation[0] == kIdeographicSpace || notation[0] == u' ');
}

}  // namespace

CDecisionStock::CDecisionStock() = default;

CDecisionStock::~CDecisionStock() = default;

// For example, 0x0000000112345678 folds to 0x12345678 ^ 1 = 0x12345679. A null context gives 0,
// the same value a cleared tag has.
DWORD CDecisionStock::ContextTag(const void* context) {
  uint64_t v = reinterpret_cast<uintptr_t>(context);
  // The block keeps 32 bits of the handle value; the high half is folded
  // into the low one rather than dropped, so that contexts whose addresses
  // differ only above bit 31 are not taken for one. Two contexts that fold
  // alike only mark a record as continuing the previous context.
  return static_cast<DWORD>(v ^ (v >> 32));
}

int CDecisionStock::AddRecord(unsigned char R, unsigned char N, unsigned char E, unsigned char S,
                              unsigned char T, unsigned char kind, const unsigned char* reading,
                              const WCHAR* notation, const unsigned char* pos) {
  const unsigned long size = RingSize();
  if (!size || !notation || !pos || (R > 0 && !reading)) return 0;
  // The reading is edited in a copy: the caller's clause buffers stay as
  // they are.
  unsigned char text[256];
  if (R > 0) std::memcpy(text, reading, R);
  for (unsigned i = 0; i < R; ++i) {
    if (text[i] < 0x20) return 0;
  }
  if (R > 0) {
    // With a reading, stem and ending must fit inside it, and the ending may not fill it.
    if (!(E < R && S <= R && E + S <= R)) return 0;
  } else if (kind != 4) {
    // Without a reading the whole notation is the stem. Kind 5 is kept and other kinds become 4,
    // which skips this branch as it stands.
    E = 0;
    S = 0;
    T = N;
    kind = kind == 5 ? 5 : 4;
  }
  // Empty notations from the store functions are refused here.
  if (N < 1 || T > N) return 0;

  const bool whole = S == R && T == N;
  // Both sides have a tail after the stem, and the notation tail is no longer than the reading
  // tail. R=5, S=3, N=4, T=2 passes with tails of 2 and 2.
  const bool split = S < R && T < N && N - T <= R - S;
  if (whole || split) {
    // Drops the byte 0xBB before 0xBE when the reading tail, not counting 0xDE and 0xDF, is one
    // longer than the notation tail. With S=2, E=1, R=5 and N-T=2, three plain bytes equal 2+1, so
    // the byte at index 3 goes and R becomes 4.
    if (((pos[3] & 0x80) || (pos[3] & 0x38)) && (pos[7] & 0x80) && S + E + 1 < R &&
        text[S + E] == 0xBB && text[S + E + 1] == 0xBE) {
      int plain = 0;
      for (unsigned i = S; i < R; ++i) {
        if (text[i] != 0xDE && text[i] != 0xDF) ++plain;
      }
      if (plain == N - T + 1) {
        std::memmove(text + S + E, text + S + E + 1, R - (S + E) - 1);
        --R;
      }
    }
  } else {
    // Here the notation tail may exceed the reading tail by exactly one unit, which then moves
    // into the stem. R=5, S=4, N=4, T=2 has tails of 1 and 2; T becomes 3 and both are 1.
    if (!(pos[3] & 0xFC) || !(S < R) || !(T < N) || !(N - T - 1 <= R - S)) return 0;
    ++T;
  }
  if (E == 0 && ((pos[3] & 0x80) || (pos[3] & 0x03) || (pos[4] & 0x03))) {
    if (!(S < R) || !((pos[3] & 0x03) || (pos[4] & 0x03))) return 0;
  }
  // L is computed after the edit above, which may have shortened R. At most it is 255 + 510 + 10 =
  // 775, within the record buffer.
  const unsigned long L = R + 2ul * N + DECISION_OVERHEAD;
  if (L >= size) return 0;

  BYTE record[DECISION_MAX_RECORD];
  record[0] = R;
  record[1] = N;
  record[2] = E;
  record[3] = S;
  record[4] = T;
  record[5] = kind;
  record[6] = 0;
  std::memcpy(record + 7, text, R);
  BYTE* p = record + 7 + R;
  for (unsigned i = 0; i < N; ++i) {
    *p++ = static_cast<BYTE>(notation[i] >> 8);
    *p++ = static_cast<BYTE>(notation[i]);
  }
  *p++ = DecisionHinsiNo(pos);
  *p++ = static_cast<BYTE>(L >> 8);
  *p++ = static_cast<BYTE>(L);

  CDecisionLock lock;
  // The write position is read under the lock, because another process may have appended since the
  // checks.
  unsigned long w = m_pData->dwWritePos;
  // With size 12288, w=12280 and L=20, 8 bytes go to the end, 12 to the start, and the position
  // becomes 12. A record that ends exactly at the ring's end takes the other branch and leaves the
  // position at size; the next one then starts at byte 0.
  if (w + L > size) {
    unsigned long first = size - w;
    std::memcpy(m_pData->Ring + w, record, first);
    std::memcpy(m_pData->Ring, record + first, L - first);
    m_pData->dwWritePos = static_cast<DWORD>(L - first);
    m_pData->dwFlags |= DECDATA_FLAG_WRAPPED;
  } else {
    std::memcpy(m_pData->Ring + w, record, L);
    m_pData->dwWritePos = static_cast<DWORD>(w + L);
  }
  return 1;
}

int CDecisionStock::StoreHistoryStr(void* context, const WCHAR* notation,
                                    unsigned long notationLength, const char* reading,
                                    unsigned long readingLength) {
  if (!m_pData || !notation || IsLoneSpace(notation, notationLength)) return 0;
  // Lengths are kept in one byte each; a longer text has no record form.
  if (notationLength > 255 || readingLength > 255 || (readingLength > 0 && !reading)) return 0;
  m_pData->dwContext = ContextTag(context);
  unsigned char R = static_cast<unsigned char>(readingLength);
  unsigned char N = static_cast<unsigned char>(notationLength);
  // The string is stored as one stem without ending, and the zero part-of-speech bytes keep
  // AddRecord's bit tests from applying.
  return AddRecord(R, N, 0, R, N, 5, reinterpret_cast<const unsigned char*>(reading), notation,
                   kZeroPartOfSpeech);
}

int CDecisionStock::StoreHistoryNoYomi(void* context, const WCHAR* notation,
                                       unsigned long notationLength) {
  if (notationLength > kMaxNoYomiUnits || !m_pData || !notation ||
      IsLoneSpace(notation, notationLength)) {
    return 0;
  }
  DWORD tag = ContextTag(context);
  unsigned char kind = 4;
  // Kind 4 continues the context of the last stored string; a new tag starts a fresh one with kind
  // 5.
  if (tag != m_pData->dwContext) {
    kind = 5;
    m_pData->dwContext = tag;
  }
  unsigned char N = static_cast<unsigned char>(notationLength);
  return AddRecord(0, N, 0, 0, N, kind, nullptr, notation, kZeroPartOfSpeech);
}

int CDecisionStock::FlushData() {
  if (!m_pData) return 1;
  CDecisionLock lock;
  m_pData->dwFlags &= ~static_cast<DWORD>(DECDATA_FLAG_WRAPPED);
  m_pData->dwContext = 0;
  m_pData->dwWritePos = 0;
  m_dwCurrent = 0;
  return 1;
}

int CDecisionStock::UpdateData(int version) {
  CDecisionLock lock;
  return Update(version);
}

void CDecisionStock::ContextChanged() {
  if (m_pData) m_pData->dwContext = 0;
}

// Takes no lock itself, so the caller must hold it, as BearReplica does. It also moves the cursor,
// which ends on the oldest record.
int CDecisionStock::CopySuitableData(tag_DecData* destination) {
  const unsigned long size = RingSize();
  if (!destination || !size) return 0;
  const unsigned long w = m_pData->dwWritePos;
  DWORD count = 0;
  unsigned long s = 0;
  if (w != 0) {
    if (!SetCurrentPosition(0)) return 0;
    count = 1;
    while (SetCurrentPosition(1)) ++count;
    unsigned long length;
    if (m_dwCurrent > size || !GetCurrentData(s, length) || s > size) return 0;
  }
  if (s == size) s = 0;
  std::memcpy(destination->Ring, m_pData->Ring + s, size - s);
  std::memcpy(destination->Ring + (size - s), m_pData->Ring, s);
  destination->dwValid = m_pData->dwValid;
  destination->dwContext = m_pData->dwContext;
  destination->dwCount = count;
  destination->dwRingSize = static_cast<DWORD>(size);
  unsigned long moved = w;
  // The write position turns with the ring: s=100 and w=50 in 12288 bytes give 50 + 12288 - 100 =
  // 12238. When s equals w the ring is full and the result is size, not 0.
  if (s != 0) moved = s < w ? w - s : w + size - s;
  destination->dwWritePos = static_cast<DWORD>(moved);
  destination->dwFlags = m_pData->dwFlags & ~static_cast<DWORD>(DECDATA_FLAG_WRAPPED);
  return 1;
}

tag_DecData* CDecisionStock::BearReplica() {
  if (!m_pData) return nullptr;
  CDecisionLock lock;
  tag_DecData* copy = static_cast<tag_DecData*>(std::calloc(1, sizeof(tag_DecData)));
  if (!copy) return nullptr;
  if (!CopySuitableData(copy)) {
    std::free(copy);
    return nullptr;
  }
  return copy;
}
