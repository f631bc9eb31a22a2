#include "dic/user_dic_journal.h"

#include <syslog.h>

#include <cstring>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

const char kMagic[] = "QUIBJNL1";
constexpr size_t kMagicSize = 8;
constexpr DWORD kOffDicLength = 8;
constexpr DWORD kOffCount = 12;
constexpr DWORD kOffBytes = 16;
constexpr DWORD kOffCrc = 20;
constexpr DWORD kRangeHead = 8;
const char kSuffix[] = "-journal";

DWORD Crc32(DWORD crc, const BYTE* bytes, size_t n) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

CUserDicJournal::CUserDicJournal(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_File(mng, flag, kDicVersionStandard),
      m_bActive(0),
      m_dwDicLength(0),
      m_dwCount(0),
      m_dwBytes(0),
      m_dwCrc(0) {}

CUserDicJournal::~CUserDicJournal() { Close(); }

int CUserDicJournal::SetDicName(const unsigned char* dicPath) {
  Close();
  unsigned char name[kDicFileNameSize];
  size_t length = dicPath != nullptr ? strlen(reinterpret_cast<const char*>(dicPath)) : 0;
  if (length == 0 || length + sizeof kSuffix > sizeof name) {
    m_File.SetFileName(nullptr);
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  memcpy(name, dicPath, length);
  memcpy(name + length, kSuffix, sizeof kSuffix);
  DWORD error = dGetLastError();
  m_File.SetFileName(name);
  dSetLastError(error);
  return 1;
}

void CUserDicJournal::Close() {
  DWORD error = dGetLastError();
  m_File.Close();
  dSetLastError(error);
  m_bActive = 0;
  m_Kept.clear();
}

int CUserDicJournal::WriteHead() {
  BYTE head[kJournalHeadSize] = {};
  memcpy(head, kMagic, kMagicSize);
  Dword2Byte_BE(m_dwDicLength, head + kOffDicLength);
  Dword2Byte_BE(m_dwCount, head + kOffCount);
  Dword2Byte_BE(m_dwBytes, head + kOffBytes);
  Dword2Byte_BE(m_dwCrc, head + kOffCrc);
  return m_File.Seek(0) && m_File.Write(head, kJournalHeadSize) && m_File.Flush();
}

int CUserDicJournal::Begin(CQuibFile& dic) {
  if (m_bActive) return 1;
  if (m_File.GetFileName()[0] == 0) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  DWORD length = dic.GetLength();
  if (length == 0xFFFFFFFF) return 0;
  // The journal stays open (and locked) from the first change to the
  // dictionary's close. A journal left by a change that did not finish is
  // undone first: emptying it would make the half-changed bytes the ones
  // this change keeps.
  if (!m_File.IsOpen()) {
    if (!Rollback(dic)) return 0;
    length = dic.GetLength();
    if (length == 0xFFFFFFFF) return 0;
    m_File.SetOpenMode(DIC_ACCESS_READWRITE);
    if (!m_File.Create()) return 0;
  } else if (!m_File.SetLength(0)) {
    return 0;
  }
  m_dwDicLength = length;
  m_dwCount = 0;
  m_dwBytes = 0;
  m_dwCrc = 0;
  m_Kept.clear();
  if (!WriteHead()) return 0;
  m_bActive = 1;
  return 1;
}

int CUserDicJournal::Keep(CQuibFile& dic, DWORD offset, DWORD size) {
  if (!m_bActive) return 0;
  // Bytes past the old length need no copy: the rollback cuts them off.
  if (offset >= m_dwDicLength || size == 0) return 1;
  DWORD end = size > m_dwDicLength - offset ? m_dwDicLength : offset + size;
  for (const auto& kept : m_Kept) {
    if (kept.first <= offset && end <= kept.second) return 1;
  }
  DWORD length = end - offset;
  std::vector<BYTE> range(kRangeHead + length);
  Dword2Byte_BE(offset, range.data());
  Dword2Byte_BE(length, range.data() + 4);
  if (!dic.Seek(offset) || !dic.Read(range.data() + kRangeHead, length)) return 0;
  DWORD at = kJournalHeadSize + m_dwBytes;
  if (!m_File.Seek(at) || !m_File.Write(range.data(), static_cast<DWORD>(range.size()))) return 0;
  DWORD count = m_dwCount;
  DWORD bytes = m_dwBytes;
  DWORD crc = m_dwCrc;
  m_dwCount += 1;
  m_dwBytes += static_cast<DWORD>(range.size());
  m_dwCrc = Crc32(m_dwCrc, range.data(), range.size());
  if (!WriteHead()) {
    // The range is not counted on disk: the write it protects must not
    // happen, and a later range goes in its place.
    m_dwCount = count;
    m_dwBytes = bytes;
    m_dwCrc = crc;
    return 0;
  }
  m_Kept.emplace_back(offset, end);
  return 1;
}

int CUserDicJournal::Commit(CQuibFile& dic) {
  if (!m_bActive) return 1;
  if (!dic.Flush() || !m_File.SetLength(0) || !m_File.Flush()) return 0;
  m_bActive = 0;
  m_Kept.clear();
  return 1;
}

int CUserDicJournal::Load(std::vector<BYTE>& bytes, DWORD& length, DWORD& count) {
  DWORD size = m_File.GetLength();
  if (size == 0xFFFFFFFF) return -1;
  if (size < kJournalHeadSize) return 0;
  bytes.resize(size);
  if (!m_File.Seek(0) || !m_File.Read(bytes.data(), size)) return -1;
  const BYTE* head = bytes.data();
  if (memcmp(head, kMagic, kMagicSize) != 0) return 0;
  length = Byte2Dword_BE(head + kOffDicLength);
  count = Byte2Dword_BE(head + kOffCount);
  DWORD used = Byte2Dword_BE(head + kOffBytes);
  if (used > size - kJournalHeadSize ||
      Crc32(0, head + kJournalHeadSize, used) != Byte2Dword_BE(head + kOffCrc)) {
    return 0;
  }
  // The ranges must fill the counted bytes exactly.
  CByteReader reader(head + kJournalHeadSize, used);
  for (DWORD n = 0; n < count; ++n) {
    DWORD offset = 0;
    DWORD rangeLength = 0;
    if (!reader.ReadDwordBE(offset) || !reader.ReadDwordBE(rangeLength) ||
        !reader.Skip(rangeLength)) {
      return 0;
    }
  }
  if (reader.remaining() != 0) return 0;
  bytes.resize(kJournalHeadSize + used);
  return 1;
}

int CUserDicJournal::IsHot() {
  if (m_File.GetFileName()[0] == 0) return 0;
  // Our own journal: its state is known.
  if (m_File.IsOpen()) return m_bActive;
  DWORD error = dGetLastError();
  tagFILEINFO info = {};
  // No journal, or an empty one: nothing to undo.
  if (!m_File.GetFileInfo(nullptr) || !m_File.GetFileInfo(&info) || info.dwSizeLow == 0) {
    dSetLastError(error);
    return 0;
  }
  m_File.SetOpenMode(DIC_ACCESS_READ);
  int result = -1;
  if (m_File.Open()) {
    std::vector<BYTE> bytes;
    DWORD length = 0;
    DWORD count = 0;
    result = Load(bytes, length, count);
    m_File.Close();
  }
  dSetLastError(error);
  return result;
}

int CUserDicJournal::IsSurelyCold() {
  if (m_File.GetFileName()[0] == 0) return 1;
  if (m_File.IsOpen()) return m_bActive ? 0 : 1;
  DWORD error = dGetLastError();
  int cold = m_File.IsAbsentOrEmpty();
  dSetLastError(error);
  return cold;
}

int CUserDicJournal::Rollback(CQuibFile& dic) {
  // The journal is read back through a handle of its own (the one of a
  // change is made for writing only).
  Close();
  int hot = IsHot();
  if (hot == 0) return 1;
  m_File.SetOpenMode(DIC_ACCESS_READWRITE);
  if (hot < 0 || !m_File.Open()) return 0;
  std::vector<BYTE> bytes;
  DWORD length = 0;
  DWORD count = 0;
  int loaded = Load(bytes, length, count);
  int ok = loaded >= 0 ? 1 : 0;
  if (loaded > 0) {
    // Offsets of the ranges, so that they are put back newest first (the
    // oldest copy of a byte is the one from before the change).
    std::vector<DWORD> starts;
    DWORD at = kJournalHeadSize;
    for (DWORD n = 0; n < count; ++n) {
      starts.push_back(at);
      at += kRangeHead + Byte2Dword_BE(bytes.data() + at + 4);
    }
    for (size_t n = starts.size(); ok && n-- > 0;) {
      const BYTE* range = bytes.data() + starts[n];
      DWORD rangeLength = Byte2Dword_BE(range + 4);
      ok = dic.Seek(Byte2Dword_BE(range)) && dic.CQuibFile::Write(range + kRangeHead, rangeLength);
    }
    ok = ok && dic.CQuibFile::SetLength(length) && dic.Flush();
  }
  ok = ok && m_File.SetLength(0) && m_File.Flush();
  if (ok && loaded > 0) {
    syslog(LOG_NOTICE, "quibx3de: %s: a change that did not finish was undone",
           reinterpret_cast<const char*>(dic.GetFileName()));
  }
  Close();
  return ok;
}
