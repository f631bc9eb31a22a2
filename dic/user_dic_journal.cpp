#include "dic/user_dic_journal.h"

#include <syslog.h>

#include <algorithm>
#include <cstring>

#include "common/crc32.h"
#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

const char kMagic[] = "QUIBJNL2";
// The first layout, whose head names no state of the file.
const char kMagicUnnamed[] = "QUIBJNL1";
constexpr size_t kMagicSize = 8;
constexpr DWORD kOffDicLength = 8;
constexpr DWORD kOffCount = 12;
constexpr DWORD kOffBytes = 16;
constexpr DWORD kOffCrc = 20;
constexpr DWORD kOffIdentityCrc = 24;
constexpr DWORD kOffIdentityLength = 28;
constexpr DWORD kRangeHead = 8;
// The first bytes that identify the file: a user dictionary's headers,
// with its change count, lie in its first kilobyte.
constexpr DWORD kIdentityBytes = 1024;
// Added to the journal's name when it is set aside.
const char kStaleSuffix[] = ".stale";
const char kSuffix[] = "-journal";

DWORD Crc32(DWORD crc, const BYTE* bytes, size_t n) { return quibcrc::Crc32(bytes, n, crc); }

// Where each range of a loaded journal begins, oldest first.
std::vector<DWORD> RangeStarts(const std::vector<BYTE>& bytes, DWORD count) {
  std::vector<DWORD> starts;
  DWORD at = kJournalHeadSize;
  for (DWORD n = 0; n < count; ++n) {
    starts.push_back(at);
    at += kRangeHead + Byte2Dword_BE(bytes.data() + at + 4);
  }
  return starts;
}

}  // namespace

CUserDicJournal::CUserDicJournal(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_File(mng, flag, kDicVersionStandard),
      m_bActive(0),
      m_bUnsettled(0),
      m_dwDicLength(0),
      m_dwCount(0),
      m_dwBytes(0),
      m_dwCrc(0),
      m_dwIdentityCrc(0),
      m_dwIdentityLength(0) {}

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
  // A failed synchronisation leaves at worst the last finished change's
  // journal on disk, which undoes that change whole.
  Settle();
  m_bUnsettled = 0;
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
  Dword2Byte_BE(m_dwIdentityCrc, head + kOffIdentityCrc);
  Dword2Byte_BE(m_dwIdentityLength, head + kOffIdentityLength);
  if (!m_File.Seek(0) || !m_File.Write(head, kJournalHeadSize)) return 0;
  m_bUnsettled = 1;
  return 1;
}

int CUserDicJournal::Settle() {
  if (!m_bUnsettled || !m_File.IsOpen()) return 1;
  if (!m_File.Flush()) return 0;
  m_bUnsettled = 0;
  return 1;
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
  if (!ReadIdentity(dic, length)) return 0;
  m_dwDicLength = length;
  m_dwCount = 0;
  m_dwBytes = 0;
  m_dwCrc = 0;
  m_Kept.clear();
  if (!WriteHead()) return 0;
  m_bActive = 1;
  return 1;
}

int CUserDicJournal::ReadIdentity(CQuibFile& dic, DWORD length) {
  const DWORD n = length < kIdentityBytes ? length : kIdentityBytes;
  BYTE first[kIdentityBytes];
  // From the file itself: what this handle kept of earlier reads may
  // predate another handle's finished change.
  if (n != 0 && !dic.ReadFromFile(0, first, n)) return 0;
  m_dwIdentityCrc = Crc32(0, first, n);
  m_dwIdentityLength = n;
  return 1;
}

int CUserDicJournal::Keep(CQuibFile& dic, DWORD offset, DWORD size, DWORD saveTo) {
  // Bytes past the old length need no copy: the rollback cuts them off,
  // once the head that names the old length is durable.
  return Save(dic, offset, size, saveTo) && Settle();
}

int CUserDicJournal::Include(CQuibFile& dic, DWORD offset, DWORD size) {
  return Save(dic, offset, size, 0);
}

int CUserDicJournal::Save(CQuibFile& dic, DWORD offset, DWORD size, DWORD saveTo) {
  if (!m_bActive) return 0;
  if (offset >= m_dwDicLength || size == 0) return 1;
  DWORD end = size > m_dwDicLength - offset ? m_dwDicLength : offset + size;
  for (const auto& kept : m_Kept) {
    if (kept.first <= offset && end <= kept.second) return 1;
  }
  if (saveTo > end) end = saveTo < m_dwDicLength ? saveTo : m_dwDicLength;
  DWORD length = end - offset;
  std::vector<BYTE> range(kRangeHead + length);
  Dword2Byte_BE(offset, range.data());
  Dword2Byte_BE(length, range.data() + 4);
  // The bytes the file holds, never a kept copy of an earlier read, which
  // another handle's finished change may have made stale.
  if (!dic.ReadFromFile(offset, range.data() + kRangeHead, length)) return 0;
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
  if (!dic.Flush() || !m_File.SetLength(0)) return 0;
  m_bUnsettled = 1;
  m_bActive = 0;
  m_Kept.clear();
  return 1;
}

int CUserDicJournal::Load(std::vector<BYTE>& bytes, DWORD& length, DWORD& count, bool& named) {
  DWORD size = m_File.GetLength();
  if (size == 0xFFFFFFFF) return -1;
  if (size < kJournalHeadSize) return 0;
  bytes.resize(size);
  if (!m_File.Seek(0) || !m_File.Read(bytes.data(), size)) return -1;
  const BYTE* head = bytes.data();
  named = memcmp(head, kMagic, kMagicSize) == 0;
  if (!named && memcmp(head, kMagicUnnamed, kMagicSize) != 0) return 0;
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
    bool named = false;
    result = Load(bytes, length, count, named);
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

int CUserDicJournal::Matches(CQuibFile& dic, const std::vector<BYTE>& bytes, DWORD count) {
  const BYTE* head = bytes.data();
  const DWORD length = Byte2Dword_BE(head + kOffDicLength);
  const DWORD n = Byte2Dword_BE(head + kOffIdentityLength);
  if (n != (length < kIdentityBytes ? length : kIdentityBytes)) return 0;
  const DWORD current = dic.GetLength();
  if (current == 0xFFFFFFFF) return -1;
  // The first bytes as the rollback would leave them: the file's, then the
  // saved ranges newest first, so that the oldest copy of a byte wins.
  std::vector<BYTE> first(n);
  std::vector<bool> known(n, false);
  const DWORD have = current < n ? current : n;
  if (have != 0 && !dic.ReadFromFile(0, first.data(), have)) return -1;
  std::fill(known.begin(), known.begin() + have, true);
  const std::vector<DWORD> starts = RangeStarts(bytes, count);
  for (size_t k = starts.size(); k-- > 0;) {
    const BYTE* range = head + starts[k];
    const DWORD offset = Byte2Dword_BE(range);
    const DWORD rangeLength = Byte2Dword_BE(range + 4);
    for (DWORD i = 0; i < rangeLength && offset < n && i < n - offset; ++i) {
      first[offset + i] = range[kRangeHead + i];
      known[offset + i] = true;
    }
  }
  if (std::find(known.begin(), known.end(), false) != known.end()) return 0;
  return Crc32(0, first.data(), n) == Byte2Dword_BE(head + kOffIdentityCrc) ? 1 : 0;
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
  bool named = false;
  int loaded = Load(bytes, length, count, named);
  int ok = loaded >= 0 ? 1 : 0;
  if (loaded > 0) {
    const int matches = named ? Matches(dic, bytes, count) : 0;
    if (matches < 0) {
      Close();
      return 0;
    }
    if (matches == 0) {
      // Another state of the file (a backup copied over it, another
      // dictionary under the name): putting these bytes into it would
      // damage it. The journal is kept for the user, out of the way.
      Close();
      const char* journal = reinterpret_cast<const char*>(m_File.GetFileName());
      if (!dSetFileAside(journal, kStaleSuffix, nullptr)) return 0;
      syslog(LOG_WARNING,
             "quibx3de: %s: the journal of an unfinished change belongs to another state of the "
             "file; nothing was undone, and the journal is kept as %s%s",
             reinterpret_cast<const char*>(dic.GetFileName()), journal, kStaleSuffix);
      return 1;
    }
    const std::vector<DWORD> starts = RangeStarts(bytes, count);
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
