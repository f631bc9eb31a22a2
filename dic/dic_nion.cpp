/*
 * Keeps an order number, a flag and an info byte per reading and finds them through a trie whose
 * leaves hold entry numbers. Search, Append and Delete first turn the reading into a key with an
 * end mark, get the entry number from the trie, then work on two parallel arrays at that number
 * minus one. When a key is added or removed, Updated brings the trie's own count and the stored
 * size into line. Read fills this state from a file area, and Write puts it back only while the
 * changed mark is set.
 */
#include "dic/dic_nion.h"

#include <cstring>
#include <new>

#include "dic/dic_bytes.h"
#include "dic/dic_code.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"

namespace {
constexpr DWORD kDefaultBufferSize = 8192;
constexpr WORD kFreeValue = 0xFFFF;
constexpr BYTE kFreeInfo = 0xFF;
constexpr WORD kFlagBit = 0x8000;
// Two bytes of value and one of info.
constexpr DWORD kEntrySize = 3;
}  // namespace

CDicNion::CDicNion()
    : m_pValues(nullptr), m_pInfos(nullptr), m_wCapacity(0), m_wCount(0), m_wBcSize(0) {}

CDicNion::~CDicNion() {
  delete[] m_pValues;
  delete[] m_pInfos;
}

// Capacity goes up in steps of 256 and never shrinks: a count of 1 gives 256, 300 gives 512. From
// 65280 on it is 65535, since the next step would not fit a WORD.
int CDicNion::Resize(WORD count) {
  if (count <= m_wCapacity) return 1;
  WORD capacity = static_cast<WORD>(count < 0xFFFF - 255 ? (count + 255) / 256 * 256 : 0xFFFF);
  WORD* values = new (std::nothrow) WORD[capacity];
  BYTE* infos = new (std::nothrow) BYTE[capacity];
  // Both new arrays must exist before the old ones are touched, so running out of memory leaves
  // the held entries as they were.
  if (values == nullptr || infos == nullptr) {
    delete[] values;
    delete[] infos;
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  // The entries held so far (the count may already be a new one that the
  // old arrays do not hold).
  WORD kept = m_wCount < m_wCapacity ? m_wCount : m_wCapacity;
  for (WORD i = 0; i < capacity; ++i) {
    values[i] = i < kept ? m_pValues[i] : kFreeValue;
    infos[i] = i < kept ? m_pInfos[i] : kFreeInfo;
  }
  delete[] m_pValues;
  delete[] m_pInfos;
  m_pValues = values;
  m_pInfos = infos;
  m_wCapacity = capacity;
  return 1;
}

int CDicNion::Init() {
  // The arrays stay allocated; a count of 0 puts their old contents out of reach, and Append
  // overwrites a slot before using it.
  m_wCount = 0;
  m_wBcSize = 0;
  m_bChanged = 0;
  if (!m_Bc.Init(kDefaultBufferSize)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  return 1;
}

// Copies up to the first zero or end mark and returns the key length with the end mark, so an
// empty reading gives 1 and 0 can only mean too long. The key buffer needs two bytes beyond the
// longest reading, for the end mark and the zero.
int CDicNion::MakeKey(const BYTE* reading, BYTE* key) {
  int length = 0;
  while (reading[length] != 0 && reading[length] != kDicEndMark) {
    if (length == kDicKeyYomiMax) return 0;
    key[length] = reading[length];
    ++length;
  }
  key[length] = kDicEndMark;
  key[length + 1] = 0;
  return length + 1;
}

// Call this after m_wCount has its new value, because the count is written into the array here.
void CDicNion::Updated() {
  m_Bc.InsertEnd(m_wCount);
  m_wBcSize = m_Bc.GetBcSize();
  m_bChanged = 1;
}

int CDicNion::Read(CQuibFile& file, DWORD offset, DWORD size) {
  DWORD bcSize = 0;
  if (!CDicBcNion::ReadBcSize(file, offset, bcSize)) return 0;
  if (bcSize > size) {
    FailDamaged();
    return 0;
  }
  // About twice the array's size, to leave room for new nodes: 5000 bytes give (19 + 1) * 512 =
  // 10240.
  DWORD bufferSize = (bcSize / 256 + 1) * 512;
  if (bufferSize < kDefaultBufferSize) bufferSize = kDefaultBufferSize;
  if (!m_Bc.ReadNodes(file, offset, bcSize, bufferSize)) return 0;
  m_wBcSize = static_cast<WORD>(bcSize);
  // The check above keeps this subtraction from wrapping. An area of 1000 bytes with a 400-byte
  // array holds 600 / 3 = 200 entries.
  DWORD fits = (size - bcSize) / kEntrySize;
  if (m_wCount > fits) m_wCount = static_cast<WORD>(fits);
  if (m_wCount < m_Bc.GetLinkIndexMax()) {
    // Entries the area cannot hold are lost, and so are their keys.
    m_Bc.ResetLargerLeafNode(m_wCount);
    m_Bc.InsertEnd(m_wCount);
  }
  if (!Resize(m_wCount)) return 0;
  if (m_wCount != 0) {
    DWORD bytes = kEntrySize * m_wCount;
    BYTE* image = new (std::nothrow) BYTE[bytes];
    if (image == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    int read = file.Seek(offset + bcSize) && file.Read(image, bytes);
    if (read) {
      for (WORD i = 0; i < m_wCount; ++i) {
        // All values come first, then all infos: with 200 entries the values fill bytes 0-399 and
        // the infos start at byte 400.
        m_pValues[i] = Byte2Word_BE(image + 2 * i);
        m_pInfos[i] = image[2 * m_wCount + i];
      }
    }
    delete[] image;
    if (!read) return 0;
  }
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  m_bChanged = 0;
  return 1;
}

int CDicNion::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (!m_bChanged) return 1;
  // Writing past the area would overwrite the table behind it.
  if (GetTableSize() > size) return 0;
  if (m_wBcSize != 0 && !m_Bc.Write(file, offset, m_wBcSize)) return 0;
  if (m_wCount != 0) {
    DWORD bytes = kEntrySize * m_wCount;
    BYTE* image = new (std::nothrow) BYTE[bytes];
    if (image == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    for (WORD i = 0; i < m_wCount; ++i) {
      Word2Byte_BE(m_pValues[i], image + 2 * i);
      image[2 * m_wCount + i] = m_pInfos[i];
    }
    int written = file.Seek(offset + m_wBcSize) && file.Write(image, bytes);
    delete[] image;
    if (!written) return 0;
  }
  // Cleared only once both parts are written, so after a failure the next Write tries again.
  m_bChanged = 0;
  return 1;
}

int CDicNion::Search(const BYTE* reading, const CDicCode& codes, WORD& value, BYTE& info,
                     int& flag) const {
  if (m_wCount == 0 || !m_Bc.GetSize() || reading == nullptr) return 0;
  BYTE key[kDicKeyMax + 1];
  if (!MakeKey(reading, key)) return 0;
  int entry = 0;
  if (!m_Bc.Search(key, codes, entry) || entry < 1 || entry > m_wCount) return 0;
  WORD stored = m_pValues[entry - 1];
  // Both fields must match to make an entry free; 0xFFFF alone can be a real value with its flag
  // set.
  if (stored == kFreeValue && m_pInfos[entry - 1] == kFreeInfo) return 0;
  // A stored 0x8123 comes back as value 0x0123 with flag 1. The outputs are set only when an entry
  // is found.
  value = stored & static_cast<WORD>(~kFlagBit);
  flag = (stored & kFlagBit) != 0 ? 1 : 0;
  info = m_pInfos[entry - 1];
  return 1;
}

int CDicNion::Append(const BYTE* reading, const CDicCode& codes, WORD value, BYTE info, int flag) {
  if (reading == nullptr) return 0;
  if (m_Bc.GetSize() == 0 && !Init()) return 0;
  BYTE key[kDicKeyMax + 1];
  if (!MakeKey(reading, key)) {
    dSetLastError(DICERR_YOMI_TOO_LONG);
    return 0;
  }
  WORD stored = static_cast<WORD>((value & ~kFlagBit) | (flag ? kFlagBit : 0));
  int out = 0;
  // Insert answers through out: an error code on failure, a negative entry number for a key
  // already there (-5 is entry 5), otherwise the node of the new leaf.
  if (!m_Bc.Insert(key, codes, out)) {
    dSetLastError(static_cast<DWORD>(out));
    return 0;
  }
  if (out < 0) {
    int entry = -out;
    if (entry > m_wCount) {
      // A leaf beyond the entries: dropped when the table was read, so
      // only a damaged array gets here.
      FailDamaged();
      return 0;
    }
    m_pValues[entry - 1] = stored;
    m_pInfos[entry - 1] = info;
    // Replacing an entry changes neither keys nor count, so the mark is enough and Updated is not
    // needed.
    m_bChanged = 1;
    return 1;
  }
  int leaf = out;
  WORD entry = 0;
  // Takes the first slot freed by Delete before the table grows. Entry numbers start at 1, so 0
  // still means none found.
  for (WORD i = 0; i < m_wCount && entry == 0; ++i) {
    if (m_pValues[i] == kFreeValue && m_pInfos[i] == kFreeInfo) entry = static_cast<WORD>(i + 1);
  }
  if (entry == 0) {
    // Leaf BASEs are signed 16-bit: at most 32767 entries.
    if (m_wCount >= 0x7FFF || !Resize(static_cast<WORD>(m_wCount + 1))) {
      // The key is already in the array at this point; BASE 0 makes its leaf name no entry. Resize
      // has set its own last error, so only the full table needs one here.
      m_Bc.WriteBase(leaf, 0);
      if (m_wCount >= 0x7FFF) dSetLastError(DICERR_BLOCK_FULL);
      return 0;
    }
    entry = ++m_wCount;
  }
  m_pValues[entry - 1] = stored;
  m_pInfos[entry - 1] = info;
  // Ties the new key to its slot: entry 3 is stored as BASE -3.
  m_Bc.WriteBase(leaf, static_cast<short>(-entry));
  Updated();
  return 1;
}

int CDicNion::Delete(const BYTE* reading, const CDicCode& codes) {
  BYTE key[kDicKeyMax + 1];
  if (reading == nullptr || m_Bc.GetSize() == 0 || !MakeKey(reading, key)) return 1;
  int entry = 0;
  if (!m_Bc.Delete(key, codes, entry)) return 1;
  // Other leaves refer to entries by number, so nothing is moved down. Of five entries, deleting
  // number 3 leaves a free slot and a count of 5, while deleting number 5 lowers the count to 4.
  if (entry >= 1 && entry <= m_wCount) {
    m_pValues[entry - 1] = kFreeValue;
    m_pInfos[entry - 1] = kFreeInfo;
    if (entry == m_wCount) --m_wCount;
  }
  Updated();
  return 1;
}
