#include "dic/recover_buf.h"

#include <cstring>

#include "common/dic_request.h"
#include "dic/quib_file.h"

namespace {

constexpr DWORD kRecoverOffMark = 0;
constexpr DWORD kRecoverOffNext = 1;
constexpr DWORD kRecoverOffEntries = 2;
// The kind whose entries keep all four byte pairs of the record.
constexpr BYTE kKindFourPairs = 5;

// Byte `at` of the record as it lies in memory: kind (0-3), second value
// (4-7), then the entry data.
BYTE RecordByte(const tagRECOUT* record, size_t at) {
  return record->abyData[at - offsetof(tagRECOUT, abyData)];
}

}  // namespace

CRecoverBuf::CRecoverBuf()
    : m_pEntry(nullptr),
      m_nCapacity(kRecoverRingCount),
      m_nNext(0) {}

CRecoverBuf::~CRecoverBuf() = default;

int CRecoverBuf::Init() {
  if (m_pData != nullptr) return 1;
  return Empty();
}

int CRecoverBuf::Empty() {
  m_nNext = 0;
  if (!AllocData(kRecoverBufSize)) {
    m_pEntry = nullptr;
    return 0;
  }
  m_pData[kRecoverOffMark] = kRecoverBufMark;
  m_pEntry = m_pData + kRecoverOffEntries;
  m_bChanged = 0;
  return 1;
}

int CRecoverBuf::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (!Empty()) return 0;
  if (size > kRecoverBufSize) size = kRecoverBufSize;
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  if (size != 0 && (!file.Seek(offset) || !file.Read(m_pData, size))) {
    Empty();
    return 0;
  }
  if (m_pData[kRecoverOffMark] != kRecoverBufMark) {
    Empty();
    m_bChanged = 1;
    return 1;
  }
  m_nNext = m_pData[kRecoverOffNext];
  // The position comes from the file; one past the ring would write past
  // the buffer.
  if (m_nNext >= m_nCapacity) m_nNext = 0;
  return 1;
}

int CRecoverBuf::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (m_pData == nullptr) return 0;
  m_pData[kRecoverOffNext] = static_cast<BYTE>(m_nNext >= 0 && m_nNext < m_nCapacity ? m_nNext : 0);
  if (size > kRecoverBufSize) size = kRecoverBufSize;
  if (!file.Seek(offset) || !file.Write(m_pData, size)) return 0;
  m_bChanged = 0;
  return 1;
}

void CRecoverBuf::MakeEntry(const tagRECOUT* record, BYTE* entry) {
  memset(entry, 0, kRecoverEntrySize);
  entry[0] = static_cast<BYTE>(record->dwKind);
  entry[1] = static_cast<BYTE>(record->dwValue);
  static const size_t kPairs[] = {8, 11, 14, 17};
  int pairs = entry[0] == kKindFourPairs ? 4 : 2;
  for (int i = 0; i < pairs; ++i) {
    entry[2 + 2 * i] = RecordByte(record, kPairs[i]);
    entry[3 + 2 * i] = RecordByte(record, kPairs[i] + 1);
  }
}

void CRecoverBuf::SetRecOut(const tagRECOUT* record) {
  if (m_pEntry == nullptr || record == nullptr) return;
  if (m_nNext < 0 || m_nNext >= m_nCapacity) m_nNext = 0;
  MakeEntry(record, m_pEntry + kRecoverEntrySize * m_nNext);
  m_nNext = (m_nNext + 1) % m_nCapacity;
  m_bChanged = 1;
}

int CRecoverBuf::FindSlot(const tagRECOUT* record) {
  if (m_pEntry == nullptr || record == nullptr) return -1;
  BYTE wanted[kRecoverEntrySize];
  MakeEntry(record, wanted);
  // An unused slot holds no entry, even when a record's bytes are all 0.
  if (wanted[0] == kRecoverUnused) return -1;
  auto at = [this](int slot) { return m_pEntry + kRecoverEntrySize * slot; };
  // Newest first: down from the slot before the next position, then, once
  // the ring has wrapped, down from its last slot.
  for (int slot = m_nNext - 1; slot >= 0; --slot) {
    if (memcmp(at(slot), wanted, kRecoverEntrySize) == 0) return slot;
  }
  if (at(m_nCapacity - 1)[0] != kRecoverUnused) {
    for (int slot = m_nCapacity - 1; slot >= m_nNext; --slot) {
      if (memcmp(at(slot), wanted, kRecoverEntrySize) == 0) return slot;
    }
  }
  return -1;
}

int CRecoverBuf::SearchRecOut(const tagRECOUT* record) { return FindSlot(record) >= 0 ? 1 : 0; }

int CRecoverBuf::SearchRecOutRevive(const tagRECOUT* record) {
  int slot = FindSlot(record);
  if (slot < 0) return 0;
  m_pEntry[kRecoverEntrySize * slot] = kRecoverRevived;
  m_bChanged = 1;
  return 1;
}
