#include "dic/user_dic_journal.h"

#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/crc32.h"
#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

const char kMagic[] = "QUIBJNL3";
// The previous layout, whose head counted the ranges under one checksum.
const char kMagicCounted[] = "QUIBJNL2";
// The first layout, whose head names no state of the file.
const char kMagicUnnamed[] = "QUIBJNL1";
constexpr size_t kMagicSize = 8;
constexpr DWORD kOffDicLength = 8;  // in every layout
constexpr DWORD kOffStart = 12;
constexpr DWORD kOffMark = 16;
constexpr DWORD kOffIdentityCrc = 20;
constexpr DWORD kOffIdentityLength = 24;
constexpr DWORD kOffHeadCrc = 28;
constexpr DWORD kRangeHead = 12;  // offset, length, checksum
// The head and ranges of the earlier layouts.
constexpr DWORD kCountedOffCount = 12;
constexpr DWORD kCountedOffBytes = 16;
constexpr DWORD kCountedOffCrc = 20;
constexpr DWORD kCountedOffIdentityCrc = 24;
constexpr DWORD kCountedOffIdentityLength = 28;
// The first bytes that identify the file: a user dictionary's headers,
// with its change count, lie in its first kilobyte.
constexpr DWORD kIdentityBytes = 1024;
// Added to the journal's name when it is set aside.
const char kStaleSuffix[] = ".stale";
const char kSuffix[] = "-journal";

DWORD Crc32(DWORD crc, const BYTE* bytes, size_t n) { return quibcrc::Crc32(bytes, n, crc); }

// The checksum of a range of the current layout: its offset and length
// (`range`) and its bytes, under the change's mark.
DWORD RangeCrc(DWORD mark, const BYTE* range, const BYTE* bytes, DWORD length) {
  BYTE markBytes[4];
  Dword2Byte_BE(mark, markBytes);
  return Crc32(Crc32(Crc32(0, markBytes, sizeof markBytes), range, 8), bytes, length);
}

}  // namespace

CUserDicJournal::CUserDicJournal(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_File(mng, flag, kDicVersionStandard),
      m_bActive(0),
      m_bUnsettled(0),
      m_bHeadWritten(0),
      m_dwDicLength(0),
      m_dwMark(0),
      m_dwMarks(0),
      m_dwIdentityCrc(0),
      m_dwIdentityLength(0),
      m_dwStart(0),
      m_dwEnd(0),
      m_dwFinishedFrom(0),
      m_dwFinishedTo(0) {}

CUserDicJournal::~CUserDicJournal() { Close(); }

int CUserDicJournal::SetDicName(const unsigned char* dicPath) {
  Close();
  // What was known of the disk belongs to the journal of another file.
  ForgetFinishedRanges();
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
  // journal on disk, which undoes that change whole. Ranges saved and not
  // written protect no write yet.
  Settle();
  m_bUnsettled = 0;
  m_File.Close();
  dSetLastError(error);
  m_bActive = 0;
  m_bHeadWritten = 0;
  m_Pending.clear();
  m_Kept.clear();
}

int CUserDicJournal::Settle() {
  if (!m_bUnsettled || !m_File.IsOpen()) return 1;
  // Between changes only a cleared journal waits, emptied here so that the
  // dictionary's next opener need not read it.
  if (!m_bActive && !m_File.SetLength(0)) return 0;
  if (!m_File.Flush()) return 0;
  m_bUnsettled = 0;
  if (!m_bActive) ForgetFinishedRanges();
  return 1;
}

DWORD CUserDicJournal::DrawMark() {
  // The mark must differ from those of the journals whose bytes the file
  // may still hold: the time, the process, this object and its count of
  // changes make it so.
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  const uint64_t seed[] = {static_cast<uint64_t>(now.tv_sec), static_cast<uint64_t>(now.tv_nsec),
                           static_cast<uint64_t>(getpid()), reinterpret_cast<uintptr_t>(this),
                           ++m_dwMarks};
  DWORD mark = Crc32(0, reinterpret_cast<const BYTE*>(seed), sizeof seed);
  return mark == m_dwMark ? mark + 1 : mark;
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
    // What is left protects nothing now, but the disk may still hold it as
    // it was before (a finished change's journal whose process ended
    // before it was emptied): this change's first ranges go past it.
    DWORD error = dGetLastError();
    tagFILEINFO info = {};
    if (m_File.GetPresentFileInfo(&info) && info.dwSizeLow > kJournalHeadSize) {
      m_dwFinishedFrom = kJournalHeadSize;
      if (m_dwFinishedTo < info.dwSizeLow) m_dwFinishedTo = info.dwSizeLow;
    }
    dSetLastError(error);
    m_File.SetOpenMode(DIC_ACCESS_READWRITE);
    if (!m_File.Create()) return 0;
  }
  if (!ReadIdentity(dic, length)) return 0;
  m_dwDicLength = length;
  m_dwMark = DrawMark();
  m_dwStart = 0;
  m_dwEnd = 0;
  m_bHeadWritten = 0;
  m_Pending.clear();
  m_Kept.clear();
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
  return Save(dic, offset, size, saveTo) && WritePending() && Settle();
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
  const DWORD length = end - offset;
  const size_t at = m_Pending.size();
  m_Pending.resize(at + kRangeHead + length);
  BYTE* range = m_Pending.data() + at;
  Dword2Byte_BE(offset, range);
  Dword2Byte_BE(length, range + 4);
  // The bytes the file holds, never a kept copy of an earlier read, which
  // another handle's finished change may have made stale.
  if (!dic.ReadFromFile(offset, range + kRangeHead, length)) {
    m_Pending.resize(at);
    return 0;
  }
  Dword2Byte_BE(RangeCrc(m_dwMark, range, range + kRangeHead, length), range + 8);
  // Counted as saved already: no write it covers begins before the next
  // synchronisation, which writes it first (or fails).
  m_Kept.emplace_back(offset, end);
  return 1;
}

int CUserDicJournal::WritePending() {
  if (m_bHeadWritten && m_Pending.empty()) return 1;
  const DWORD at = m_bHeadWritten ? m_dwEnd : kJournalHeadSize;
  if (m_Pending.size() > 0xFFFFFFFFu - at) {
    dSetLastError(DICERR_NO_ROOM);
    return 0;
  }
  DWORD size = static_cast<DWORD>(m_Pending.size());
  // A failed write leaves the ranges to the next try, at the same place.
  m_bUnsettled = 1;
  if (m_bHeadWritten) {
    if (!m_File.Seek(at) || !m_File.Write(m_Pending.data(), size)) return 0;
    m_dwEnd = at + size;
    m_Pending.clear();
    return 1;
  }
  // The first ranges keep off those of the last finished change, which the
  // disk may hold under its head until this synchronisation is done.
  DWORD start = kJournalHeadSize;
  if (m_dwFinishedFrom < m_dwFinishedTo && size > m_dwFinishedFrom - kJournalHeadSize) {
    start = m_dwFinishedTo;
    if (size > 0xFFFFFFFFu - start) {
      dSetLastError(DICERR_NO_ROOM);
      return 0;
    }
  }
  std::vector<BYTE> head(kJournalHeadSize);
  memcpy(head.data(), kMagic, kMagicSize);
  Dword2Byte_BE(m_dwDicLength, head.data() + kOffDicLength);
  Dword2Byte_BE(start, head.data() + kOffStart);
  Dword2Byte_BE(m_dwMark, head.data() + kOffMark);
  Dword2Byte_BE(m_dwIdentityCrc, head.data() + kOffIdentityCrc);
  Dword2Byte_BE(m_dwIdentityLength, head.data() + kOffIdentityLength);
  Dword2Byte_BE(Crc32(0, head.data(), kOffHeadCrc), head.data() + kOffHeadCrc);
  if (start == kJournalHeadSize) {
    head.insert(head.end(), m_Pending.begin(), m_Pending.end());
    if (!m_File.Seek(0) || !m_File.Write(head.data(), static_cast<DWORD>(head.size()))) return 0;
  } else if (!m_File.Seek(0) || !m_File.Write(head.data(), kJournalHeadSize) ||
             !m_File.Seek(start) || !m_File.Write(m_Pending.data(), size)) {
    return 0;
  }
  m_bHeadWritten = 1;
  m_dwStart = start;
  m_dwEnd = start + size;
  m_Pending.clear();
  return 1;
}

int CUserDicJournal::Commit(CQuibFile& dic) {
  if (!m_bActive) return 1;
  if (!dic.Flush()) return 0;
  if (m_bHeadWritten) {
    // Cleared, not cut: the length it keeps tells an opener after a
    // process that ended before the emptying where this change's ranges
    // may still be on disk.
    const BYTE cleared[kJournalHeadSize] = {};
    if (!m_File.Seek(0) || !m_File.Write(cleared, kJournalHeadSize)) return 0;
    m_bUnsettled = 1;
    m_dwFinishedFrom = m_dwStart;
    m_dwFinishedTo = m_dwEnd;
  }
  m_bActive = 0;
  m_bHeadWritten = 0;
  m_Pending.clear();
  m_Kept.clear();
  return 1;
}

int CUserDicJournal::Load(Image& image) {
  const DWORD size = m_File.GetLength();
  if (size == 0xFFFFFFFF) return -1;
  if (size < kJournalHeadSize) return 0;
  BYTE head[kJournalHeadSize];
  if (!m_File.Seek(0) || !m_File.Read(head, kJournalHeadSize)) return -1;
  const bool current = memcmp(head, kMagic, kMagicSize) == 0;
  const bool unnamed = memcmp(head, kMagicUnnamed, kMagicSize) == 0;
  // A cleared journal, or no journal, protects nothing.
  if (!current && !unnamed && memcmp(head, kMagicCounted, kMagicSize) != 0) return 0;
  if (current && Crc32(0, head, kOffHeadCrc) != Byte2Dword_BE(head + kOffHeadCrc)) return 0;
  image.bytes.assign(head, head + kJournalHeadSize);
  image.bytes.resize(size);
  if (size > kJournalHeadSize &&
      (!m_File.Seek(kJournalHeadSize) ||
       !m_File.Read(image.bytes.data() + kJournalHeadSize, size - kJournalHeadSize))) {
    return -1;
  }
  image.named = !unnamed;
  image.dicLength = Byte2Dword_BE(head + kOffDicLength);
  image.ranges.clear();
  if (current) {
    image.identityCrc = Byte2Dword_BE(head + kOffIdentityCrc);
    image.identityLength = Byte2Dword_BE(head + kOffIdentityLength);
    if (Byte2Dword_BE(head + kOffStart) < kJournalHeadSize) return 0;
    TakeCheckedRanges(image);
    return 1;
  }
  image.identityCrc = Byte2Dword_BE(head + kCountedOffIdentityCrc);
  image.identityLength = Byte2Dword_BE(head + kCountedOffIdentityLength);
  return TakeCountedRanges(image) ? 1 : 0;
}

void CUserDicJournal::TakeCheckedRanges(Image& image) {
  const BYTE* bytes = image.bytes.data();
  const DWORD size = static_cast<DWORD>(image.bytes.size());
  const DWORD mark = Byte2Dword_BE(bytes + kOffMark);
  DWORD at = Byte2Dword_BE(bytes + kOffStart);
  while (at <= size && size - at >= kRangeHead) {
    const BYTE* range = bytes + at;
    const DWORD offset = Byte2Dword_BE(range);
    const DWORD length = Byte2Dword_BE(range + 4);
    // Every range the change saved lies inside the file's old length.
    if (length > size - at - kRangeHead || offset > image.dicLength ||
        length > image.dicLength - offset ||
        RangeCrc(mark, range, range + kRangeHead, length) != Byte2Dword_BE(range + 8)) {
      break;
    }
    image.ranges.push_back({offset, length, range + kRangeHead});
    at += kRangeHead + length;
  }
}

bool CUserDicJournal::TakeCountedRanges(Image& image) {
  const BYTE* head = image.bytes.data();
  const DWORD size = static_cast<DWORD>(image.bytes.size());
  const DWORD count = Byte2Dword_BE(head + kCountedOffCount);
  const DWORD used = Byte2Dword_BE(head + kCountedOffBytes);
  if (used > size - kJournalHeadSize ||
      Crc32(0, head + kJournalHeadSize, used) != Byte2Dword_BE(head + kCountedOffCrc)) {
    return false;
  }
  // The ranges must fill the counted bytes exactly.
  CByteReader reader(head + kJournalHeadSize, used);
  for (DWORD n = 0; n < count; ++n) {
    DWORD offset = 0;
    DWORD length = 0;
    if (!reader.ReadDwordBE(offset) || !reader.ReadDwordBE(length)) return false;
    const BYTE* bytes = head + kJournalHeadSize + reader.pos();
    if (!reader.Skip(length)) return false;
    image.ranges.push_back({offset, length, bytes});
  }
  return reader.remaining() == 0;
}

int CUserDicJournal::IsHot() {
  if (m_File.GetFileName()[0] == 0) return 0;
  // Our own journal: its state is known.
  if (m_File.IsOpen()) return m_bActive;
  DWORD error = dGetLastError();
  tagFILEINFO info = {};
  // No journal, or an empty one: nothing to undo.
  if (!m_File.GetPresentFileInfo(&info) || info.dwSizeLow == 0) {
    dSetLastError(error);
    return 0;
  }
  m_File.SetOpenMode(DIC_ACCESS_READ);
  int result = -1;
  if (m_File.Open()) {
    Image image;
    result = Load(image);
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

int CUserDicJournal::Matches(CQuibFile& dic, const Image& image) {
  const DWORD length = image.dicLength;
  const DWORD n = image.identityLength;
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
  for (size_t k = image.ranges.size(); k-- > 0;) {
    const Range& range = image.ranges[k];
    for (DWORD i = 0; i < range.length && range.offset < n && i < n - range.offset; ++i) {
      first[range.offset + i] = range.bytes[i];
      known[range.offset + i] = true;
    }
  }
  if (std::find(known.begin(), known.end(), false) != known.end()) return 0;
  return Crc32(0, first.data(), n) == image.identityCrc ? 1 : 0;
}

int CUserDicJournal::Rollback(CQuibFile& dic) {
  // The journal is read back through a handle of its own (the one of a
  // change is made for writing only).
  Close();
  int hot = IsHot();
  if (hot == 0) return 1;
  m_File.SetOpenMode(DIC_ACCESS_READWRITE);
  if (hot < 0 || !m_File.Open()) return 0;
  Image image;
  int loaded = Load(image);
  int ok = loaded >= 0 ? 1 : 0;
  if (loaded > 0) {
    const int matches = image.named ? Matches(dic, image) : 0;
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
      ForgetFinishedRanges();
      syslog(LOG_WARNING,
             "quibx3de: %s: the journal of an unfinished change belongs to another state of the "
             "file; nothing was undone, and the journal is kept as %s%s",
             reinterpret_cast<const char*>(dic.GetFileName()), journal, kStaleSuffix);
      return 1;
    }
    for (size_t n = image.ranges.size(); ok && n-- > 0;) {
      const Range& range = image.ranges[n];
      ok = range.length == 0 ||
           (dic.Seek(range.offset) && dic.CQuibFile::Write(range.bytes, range.length));
    }
    ok = ok && dic.CQuibFile::SetLength(image.dicLength) && dic.Flush();
  }
  ok = ok && m_File.SetLength(0) && m_File.Flush();
  if (ok) ForgetFinishedRanges();
  if (ok && loaded > 0) {
    syslog(LOG_NOTICE, "quibx3de: %s: a change that did not finish was undone",
           reinterpret_cast<const char*>(dic.GetFileName()));
  }
  Close();
  return ok;
}
