#include "dic/dic_file_user.h"

#include <syslog.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_resource.h"

int CDicFileUser::g_bLIProcessMode = 0;

// "User dictionary: the words you registered and what was learned from
// your conversions."
const WCHAR g_USERDIC_GUIDANCE[] =
    u"\u30e6\u30fc\u30b6\u30fc\u8f9e\u66f8\uff1a\u767b\u9332\u3057\u305f\u5358\u8a9e\u3068"
    u"\u5909\u63db\u304b\u3089\u5b66\u7fd2\u3057\u305f\u5185\u5bb9\u3092\u4fdd\u5b58\u3057"
    u"\u307e\u3059\u3002";

namespace {

constexpr BYTE kVersionUser = 15;
// Byte 46 of the dictionary header of a new user dictionary.
constexpr WORD kUserSysDicType = 255;
// The learning areas are tables 3 to 6.
constexpr int kFirstArea = DICTBL_KYOKI;
constexpr int kLastArea = DICTBL_ANL_LEARN;
// The journal makes each range it saves durable before the write it
// protects, one synchronisation a range. A record store writes the new
// block, then a table or two and the block index that follows them, and
// last the dictionary header, whose change count every change moves: the
// header is saved with the change's first range, a block written in
// pieces shares the range of their kilobyte, and a write into the tables
// (up to this offset) saves them up to the block area.
constexpr DWORD kKeepUnit = 1024;
constexpr DWORD kKeepTablesMax = 64 * 1024;
// Equal bytes that a run of changed bytes in front of the block area spans
// rather than ending: a page. Writing equal bytes again costs less than
// another system call, and a page holding a changed byte is written out
// whole anyway.
constexpr DWORD kRunGap = 4096;

// The first place from `from` on, before `size`, where `a` and `b` differ,
// else `size`. The tables are compared many kilobytes at a time, mostly
// equal: whole stretches go through memcmp, a kilobyte at a time while
// they are equal (a call per 64 bytes cost more than the compare), then
// 64 bytes, then byte by byte within the stretch that differs.
DWORD FirstDifference(const BYTE* a, const BYTE* b, DWORD from, DWORD size) {
  constexpr DWORD kLongStretch = 1024;
  constexpr DWORD kStretch = 64;
  while (size - from >= kLongStretch && memcmp(a + from, b + from, kLongStretch) == 0) {
    from += kLongStretch;
  }
  while (size - from >= kStretch && memcmp(a + from, b + from, kStretch) == 0) from += kStretch;
  while (from < size && a[from] == b[from]) ++from;
  return from;
}

}  // namespace

CDicFileUser::CDicFileUser(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : CDicFile(mng, flag, version),
      m_abyExcCancel(),
      m_bExcChanged(0),
      m_abyAnlLearn(),
      m_bAnlLearnChanged(0),
      m_bHeaderChanged(0),
      m_Journal(mng, flag),
      m_bNoJournal(0),
      m_bUndoPending(0) {
  m_KyokiBuf.Init();
  m_RecoverBuf.Init();
  // Every command takes the file back under the checks of its status and
  // change count, which reload the tables after another writer's change;
  // what it read, and the blocks made of it, last until then.
  KeepReads();
}

CDicFileUser::~CDicFileUser() {
  // A set rebuilt or ended while its user dictionary is open must not lose
  // what was learned since the open: the areas kept in memory are saved as
  // a close saves them. The base destructor closes without the journal: a
  // change still running ends here (or stays in the journal for the next
  // open).
  if (IsOpen() && !DicClose() && IsOpen()) Close();
  m_Journal.Close();
}

// --- The file object under the journal --------------------------------------------

int CDicFileUser::SetFileName(const unsigned char* path) {
  int ok = CDicFile::SetFileName(path);
  if (ok && path != nullptr && path[0] != 0) {
    const DicError error = DicLastError();
    m_Journal.SetDicName(path);
    dSetLastError(error);
  } else {
    m_Journal.SetDicName(nullptr);
  }
  return ok;
}

int CDicFileUser::Open() {
  if (!CDicFile::Open()) return 0;
  int hot = m_Journal.IsHot();
  if (hot == 0) return 1;
  if (hot > 0) {
    // Undone through a handle that may write, which this one may not be.
    DWORD mode = m_dwOpenMode;
    bool writable = (mode & DIC_ACCESS_WRITE) != 0;
    bool undone = false;
    if (writable) {
      undone = m_Journal.Rollback(*this) != 0;
    } else if (CQuibFile::Close()) {
      m_dwOpenMode = DIC_ACCESS_READWRITE;
      if (CDicFile::Open()) {
        undone = m_Journal.Rollback(*this) != 0;
        undone = CQuibFile::Close() && undone;
      }
      m_dwOpenMode = mode;
      undone = undone && CDicFile::Open();
    }
    if (undone) {
      m_bUndoPending = 0;
      m_bLoaded = 0;
      return 1;
    }
  }
  syslog(LOG_WARNING, "quibx3de: %s: an unfinished change could not be undone",
         reinterpret_cast<const char*>(GetFileName()));
  const DicError error = DicLastError();
  CQuibFile::Close();
  dSetLastError(error);
  return 0;
}

int CDicFileUser::Write(const void* buffer, DWORD size) {
  if (m_bNoJournal || (m_dwOpenMode & DIC_ACCESS_WRITE) == 0 || size == 0) {
    return CDicFile::Write(buffer, size);
  }
  // After a change that failed and could not be undone, memory and file
  // disagree: nothing more is written until the file is opened again.
  if (m_bUndoPending) {
    UndoChange();
    m_bLoaded = 0;
    return FailWith(DICERR_NONE);
  }
  // The place of the write: the one a Seek noted (every write of a store
  // follows one), else the handle's own.
  DWORD at = m_dwPosition;
  if (!m_bPositionPending && !dSetFilePointer(m_hFile, 0, DIC_SEEK_CURRENT, &at, m_pMng))
    return FailWith(dConvertErrorCode());
  // In front of the block area lie the headers, the tables and the learning
  // areas, which a store and a save write whole although a learning step
  // changes a few bytes of them (the entries of the blocks it moved, a
  // count, an entry of a learning area): only the runs of bytes that differ
  // from the file's are saved in the journal and written, and a write that
  // changes nothing begins no change. Skipped bytes are the file's already,
  // so what it holds after the write is the same either way.
  const DWORD tables = m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA);
  const BYTE* bytes = static_cast<const BYTE*>(buffer);
  const DWORD end = at + size;
  m_Runs.assign(1, {0, size});
  if (at < tables && size <= tables - at && !ChangedRuns(at, bytes, size)) {
    // The place moves on as after the write.
    return Seek(end);
  }
  const bool first = !m_Journal.IsActive();
  int ok = m_Journal.Begin(*this);
  if (ok) m_bStepOpen = 1;
  // Every change writes in front of the block area (the header's count,
  // the block index, the learning areas), often at several places and at
  // several steps: when all of it lies within kKeepTablesMax it is saved
  // whole with the change's first range, and no later write there waits
  // for a synchronisation of its own.
  const DWORD front = tables > kDicHeaderOffset + kDicHeaderSize && tables <= kKeepTablesMax
                          ? tables - kDicHeaderOffset
                          : kDicHeaderSize;
  ok = ok && (!first || m_Journal.Include(*this, kDicHeaderOffset, front));
  // Every run is saved before any is written, with one synchronisation.
  for (size_t n = 0; ok && n + 1 < m_Runs.size(); ++n) {
    ok = m_Journal.Include(*this, at + m_Runs[n].first, m_Runs[n].second - m_Runs[n].first);
  }
  if (ok) {
    const DWORD from = at + m_Runs.back().first;
    DWORD saveTo = at + m_Runs.back().second;
    if (saveTo < at) {
      saveTo = 0xFFFFFFFFu;
    } else if (saveTo <= tables && from >= m_DicHeader.GetTableOffset(DICTBL_BLOCK_INFO)) {
      // The block index is the last table, and a store writes it last but
      // for the header, which the change saved first: its runs are saved
      // as they are.
    } else if (saveTo <= tables && tables <= kKeepTablesMax) {
      saveTo = tables;
    } else if (saveTo <= 0xFFFFFFFFu - kKeepUnit) {
      saveTo = (saveTo + kKeepUnit - 1) / kKeepUnit * kKeepUnit;
    }
    // A block written in pieces would wait for a synchronisation at each:
    // its first saves it whole.
    if (from >= m_dwWillFrom && from < m_dwWillTo && saveTo < m_dwWillTo) saveTo = m_dwWillTo;
    ok = m_Journal.Keep(*this, from, m_Runs.back().second - m_Runs.back().first, saveTo);
  }
  for (size_t n = 0; ok && n < m_Runs.size(); ++n) {
    ok = Seek(at + m_Runs[n].first) &&
         CDicFile::Write(bytes + m_Runs[n].first, m_Runs[n].second - m_Runs[n].first);
  }
  if (ok && m_Runs.back().second != size) ok = Seek(end);
  if (!ok) {
    const DicError error = DicLastError();
    UndoChange();
    dSetLastError(error);
  }
  return ok;
}

void CDicFileUser::BatchChanges(int on) {
  if (!on && m_bBatched && IsOpen() && (m_Journal.IsActive() || m_bUndoPending)) {
    m_bBatched = 0;
    EndChange(1);
  }
  m_bBatched = on;
}

void CDicFileUser::WillWrite(DWORD offset, DWORD size) {
  m_dwWillFrom = offset;
  m_dwWillTo = size > 0xFFFFFFFFu - offset ? 0xFFFFFFFFu : offset + size;
}

int CDicFileUser::ChangedRuns(DWORD at, const BYTE* bytes, DWORD size) {
  // The file's own bytes, under this command's lock: a kept read may
  // predate another handle's change. When they cannot be read, the whole
  // write goes ahead as asked.
  const BYTE* stored = FrontAsStored(at, size);
  if (stored == nullptr) {
    // Grown only: a resize that grows zeroes what it adds, and the block
    // index (tens of kilobytes) alternates with writes of a few bytes.
    if (m_Stored.size() < size) m_Stored.resize(size);
    const DicError error = DicLastError();
    if (!ReadFromFile(at, m_Stored.data(), size)) {
      dSetLastError(error);
      m_Runs.assign(1, {0, size});
      return 1;
    }
    stored = m_Stored.data();
  }
  m_Runs.clear();
  for (DWORD from = FirstDifference(stored, bytes, 0, size); from < size;) {
    // A run goes on over fewer equal bytes than kRunGap: one write of
    // them costs less than another call.
    DWORD to = from + 1;
    for (;;) {
      const DWORD limit = size - to > kRunGap ? to + kRunGap : size;
      const DWORD next = FirstDifference(stored, bytes, to, limit);
      if (next == limit) break;
      to = next + 1;
    }
    m_Runs.emplace_back(from, to);
    from = FirstDifference(stored, bytes, to, size);
  }
  return m_Runs.empty() ? 0 : 1;
}

const BYTE* CDicFileUser::FrontAsStored(DWORD at, DWORD size) {
  // A store compares the tables, the block index and the header with the
  // file's, one after another, and a learning run stores several times
  // under one hold of the lock: the area is read from the file once for
  // the hold, not at every write (a read of tens of kilobytes a store).
  // Nothing but this object's own writes changes the file while it holds
  // the exclusive lock; a write that failed, a new length, or the lock
  // given up or taken again moves the hold generation, and the area is
  // read again.
  const DWORD front = m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA);
  if (front > kKeepTablesMax || at > front || size > front - at) return nullptr;
  if (!m_bFrontHeld || m_dwFrontHold != GetHoldGeneration() || m_Front.size() != front) {
    m_bFrontHeld = false;
    m_Front.resize(front);
    const DicError error = DicLastError();
    if (!ReadFromFile(0, m_Front.data(), front)) {
      dSetLastError(error);
      return nullptr;
    }
    m_bFrontHeld = true;
    m_dwFrontHold = GetHoldGeneration();
  }
  return m_Front.data() + at;
}

void CDicFileUser::WroteAt(DWORD offset, const void* bytes, DWORD size) {
  if (!m_bFrontHeld || m_dwFrontHold != GetHoldGeneration() || offset >= m_Front.size()) return;
  const DWORD n = std::min<DWORD>(size, static_cast<DWORD>(m_Front.size()) - offset);
  memcpy(m_Front.data() + offset, bytes, n);
}

int CDicFileUser::SetLength(DWORD length) {
  if (m_bNoJournal || (m_dwOpenMode & DIC_ACCESS_WRITE) == 0) return CDicFile::SetLength(length);
  if (m_bUndoPending) {
    UndoChange();
    m_bLoaded = 0;
    return FailWith(DICERR_NONE);
  }
  DWORD current = GetLength();
  if (current == 0xFFFFFFFF) return 0;
  int ok = m_Journal.Begin(*this);
  if (ok) m_bStepOpen = 1;
  ok = ok && m_Journal.Keep(*this, length, length >= current ? 0 : current - length) &&
       CDicFile::SetLength(length);
  if (!ok) {
    const DicError error = DicLastError();
    UndoChange();
    dSetLastError(error);
  }
  return ok;
}

int CDicFileUser::StepChange() {
  if (!m_bStepOpen) return 1;
  // Every change counts, so that another writer that loaded the file before
  // it sees the count move under its lock and reads the file again. The
  // count is the change's last write: a header written earlier in the
  // change carries the count it had. The header was saved in the journal
  // with the change's first write, so this write needs no synchronisation.
  const DWORD at = kDicHeaderOffset + kDicChangeCountOffset;
  const DWORD count = m_DicHeader.GetChangeCount() + 1;
  BYTE bytes[4];
  Dword2Byte_BE(count, bytes);
  if (!m_Journal.Keep(*this, at, sizeof bytes) || !Seek(at) ||
      !CDicFile::Write(bytes, sizeof bytes)) {
    return 0;
  }
  m_DicHeader.SetChangeCount(count);
  m_bOwnChanges = 1;
  m_bStepOpen = 0;
  ++m_nSteps;
  return 1;
}

int CDicFileUser::CommitChange() {
  if (!StepChange()) return 0;
  if (m_Journal.IsActive() && !m_Journal.Commit(*this)) return 0;
  m_nSteps = 0;
  m_dwSavedAreas = 0;
  return 1;
}

int CDicFileUser::UndoChange() {
  if (m_Journal.Rollback(*this)) {
    m_bUndoPending = 0;
    m_bStepOpen = 0;
    if (m_nSteps != 0) {
      // Steps finished in this change went back with it. The learning
      // areas they saved are still in memory, newer than the file's: they
      // are saved again. The tables they changed must be read again.
      if (m_dwSavedAreas & (1u << DICTBL_KYOKI)) m_KyokiBuf.MarkChanged();
      if (m_dwSavedAreas & (1u << DICTBL_RECOVER)) m_RecoverBuf.MarkChanged();
      if (m_dwSavedAreas & (1u << DICTBL_EXC_CANCEL)) m_bExcChanged = 1;
      if (m_dwSavedAreas & (1u << DICTBL_ANL_LEARN)) m_bAnlLearnChanged = 1;
      m_bStepsUndone = 1;
    }
    m_nSteps = 0;
    m_dwSavedAreas = 0;
    return 1;
  }
  m_bUndoPending = 1;
  return 0;
}

void CDicFileUser::ReloadAfterUndoneSteps() {
  if (!m_bStepsUndone) return;
  m_bStepsUndone = 0;
  RecoverAfterFailedStore();
}

int CDicFileUser::EndChange(int ok) {
  if (!m_Journal.IsActive() && !m_bUndoPending) {
    // A write that failed undid the change already.
    ReloadAfterUndoneSteps();
    return ok;
  }
  DWORD error = dGetLastError();
  if (ok && !m_bUndoPending && (m_bBatched ? StepChange() : CommitChange())) return 1;
  // The file goes back to the last finished change, and the memory with
  // it (when the file cannot be written now, at the next open).
  if (ok) error = dGetLastError();
  if (UndoChange()) {
    m_bStepsUndone = 0;
    RecoverAfterFailedStore();
  } else {
    m_bLoaded = 0;
    ResetRecord();
  }
  dSetLastError(error);
  return 0;
}

int CDicFileUser::Close() {
  if (!IsOpen()) return 1;
  if (m_Journal.IsActive() || m_bUndoPending) {
    // The journal's change ends here, batched steps and all.
    const int batched = m_bBatched;
    m_bBatched = 0;
    const int ended = EndChange(1);
    m_bBatched = batched;
    if (!ended) return 0;
  }
  m_Journal.Close();
  return CDicFile::Close();
}

int CDicFileUser::WriteRecord(const BYTE* reading) {
  return EndChange(CDicFile::WriteRecord(reading));
}

int CDicFileUser::AppendRecord(CDicRecord& record) {
  return EndChange(CDicFile::AppendRecord(record));
}

int CDicFileUser::DivideBlock(DWORD n, int fill) {
  return EndChange(CDicFile::DivideBlock(n, fill));
}

int CDicFileUser::GabCollect(DWORD n, DWORD* next, int& more) {
  return EndChange(CDicFile::GabCollect(n, next, more));
}

int CDicFileUser::ExtendBlock(DWORD first, DWORD* next, DWORD* percent, int& more) {
  return EndChange(CDicFile::ExtendBlock(first, next, percent, more));
}

// --- Open and close ---------------------------------------------------------------------

int CDicFileUser::LoadUserAreas() {
  // Tables 3 and 4 come into their buffers, or the buffers are emptied;
  // learning not saved yet stays (a reload after a failed change, or after
  // another process saved the file, would drop it).
  if (!m_KyokiBuf.IsChanged()) {
    if (m_DicHeader.GetTableSize(DICTBL_KYOKI) != 0) {
      if (!m_DicHeader.GetDicTable(*this, m_KyokiBuf, DICTBL_KYOKI)) return 0;
    } else if (!m_KyokiBuf.Empty()) {
      return FailWith(DICERR_NO_MEMORY);
    }
  }
  if (!m_RecoverBuf.IsChanged()) {
    if (m_DicHeader.GetTableSize(DICTBL_RECOVER) != 0) {
      if (!m_DicHeader.GetDicTable(*this, m_RecoverBuf, DICTBL_RECOVER)) return 0;
    } else if (!m_RecoverBuf.Empty()) {
      return FailWith(DICERR_NO_MEMORY);
    }
  }
  DWORD size = m_DicHeader.GetTableSize(DICTBL_ANL_LEARN);
  if (size != 0 && !m_bAnlLearnChanged) {
    if (size > kUserAreaSize) size = kUserAreaSize;
    memset(m_abyAnlLearn, 0, sizeof m_abyAnlLearn);
    if (!Seek(m_DicHeader.GetTableOffset(DICTBL_ANL_LEARN)) || !Read(m_abyAnlLearn, size)) {
      return 0;
    }
  }
  // The header in memory is the file's now; areas still to save grow their
  // tables again at the close.
  m_bHeaderChanged = 0;
  return 1;
}

int CDicFileUser::DicOpen(int unused) {
  // A change that failed and could not be undone then is undone now, and
  // everything is read again.
  if (m_bUndoPending && IsOpen()) {
    if (!UndoChange()) return 0;
    m_bLoaded = 0;
    m_bStepsUndone = 0;
  }
  return CDicFile::DicOpen(unused);
}

int CDicFileUser::Resync() {
  if (!m_bUndoPending) return 1;
  if (!UndoChange()) return 0;
  m_bStepsUndone = 0;
  // The tables in memory may have been read from the half-changed file;
  // the learning areas not saved yet are kept.
  if (IsOpen() && m_bLoaded && !LoadTables()) {
    m_bLoaded = 0;
    return 0;
  }
  return 1;
}

int CDicFileUser::AreaFits(int n) const {
  DWORD offset = m_DicHeader.GetTableOffset(n);
  DWORD size = m_DicHeader.GetTableSize(n);
  DWORD end = offset + (size != 0 ? size : kUserAreaSize);
  if (offset < kDicHeaderOffset + kDicHeaderSize || end < offset ||
      end > m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA)) {
    return 0;
  }
  for (int m = DICTBL_ICHION; m < DICTBL_BLOCK_AREA; ++m) {
    if (m == n) continue;
    DWORD from = m_DicHeader.GetTableOffset(m);
    DWORD mSize = m_DicHeader.GetTableSize(m);
    // The other learning areas hold their room even while they are empty.
    if (mSize == 0 && m >= kFirstArea && m <= kLastArea && from != 0) mSize = kUserAreaSize;
    if (mSize != 0 && from < end && offset < from + mSize) return 0;
  }
  return 1;
}

int CDicFileUser::SaveArea(int n, CDicData* table, const BYTE* image) {
  if (!AreaFits(n)) {
    syslog(LOG_WARNING, "quibx3de: %s: no room for learning table %d; it is not saved",
           reinterpret_cast<const char*>(GetFileName()), n);
    return 1;
  }
  if (m_DicHeader.GetTableSize(n) == 0) {
    m_DicHeader.SetTableEntry(n, m_DicHeader.GetTableOffset(n), kUserAreaSize);
    m_bHeaderChanged = 1;
  }
  DWORD size = m_DicHeader.GetTableSize(n);
  if (size > kUserAreaSize) size = kUserAreaSize;
  m_dwSavedAreas |= 1u << n;
  if (table != nullptr) return m_DicHeader.SetDicTable(*this, *table, n);
  return Seek(m_DicHeader.GetTableOffset(n)) && Write(image, size);
}

int CDicFileUser::DicClose() { return SaveAndEnd(EndMode::kClose); }

int CDicFileUser::DicSuspend() { return SaveAndEnd(EndMode::kPark); }

int CDicFileUser::DicSuspendForReading() { return SaveAndEnd(EndMode::kParkForReading); }

int CDicFileUser::DicSave() { return SaveAndEnd(EndMode::kKeep); }

int CDicFileUser::ParkForReading() {
  if (!Park()) return 0;
  // The handle may write (its descriptor was opened for reading and
  // writing), but it comes back as a reader's, without its lock: the park
  // took the file's status under the exclusive lock, after the change
  // ended, so that any other writer's change after it shows at the resume.
  if (IsParked()) m_dwOpenMode = DIC_ACCESS_READ;
  return 1;
}

int CDicFileUser::ResumedCleanly() {
  // A change cut off part-way moves the file's times, so that the resume
  // does not take the handle back, unless the change fell within the clock
  // tick of the write before it. Only a handle that may write looks at the
  // journal for that case: it must not build on a half-made change. A
  // reader cannot undo it either way, and the next full open does.
  return (m_dwOpenMode & DIC_ACCESS_WRITE) == 0 || m_Journal.IsSurelyCold();
}

void CDicFileUser::RecordOwnChanges() {
  if (!m_bOwnChanges) return;
  m_bOwnChanges = 0;
  // Under this handle's lock the file's status is what these changes left:
  // a later CheckDic that finds it again has nothing to read afresh, while
  // any other writer's change after the lock is given up still moves it.
  struct stat st;
  if (m_FileInfo.dwRecorded != 1 || !dFileStatus(m_hFile, &st)) return;
  m_FileInfo.dwTimeLow = static_cast<DWORD>(st.st_mtime);
  m_FileInfo.dwSizeLow = static_cast<DWORD>(st.st_size);
}

int CDicFileUser::SaveAndEnd(EndMode how) {
  if (!IsOpen()) {
    if (how == EndMode::kClose) DropParked();
    return 1;
  }
  if (m_dwOpenMode != DIC_ACCESS_READWRITE) {
    if (how == EndMode::kKeep) return 1;
    return how == EndMode::kPark || (how == EndMode::kParkForReading && m_dwOpenMode == DIC_ACCESS_READ)
               ? Park()
               : CDicFile::DicClose();
  }
  if (!Resync()) return 0;
  // What a failure must give back: the flags of the areas written so far
  // (the journal puts their bytes back) and the table sizes in memory.
  int kyoki = m_KyokiBuf.IsChanged();
  int recover = m_RecoverBuf.IsChanged();
  int exc = m_bExcChanged;
  int learn = m_bAnlLearnChanged;
  int header = m_bHeaderChanged;
  DWORD sizes[kLastArea + 1] = {};
  for (int n = kFirstArea; n <= kLastArea; ++n) sizes[n] = m_DicHeader.GetTableSize(n);

  int ok = 1;
  if (ok && kyoki) ok = SaveArea(DICTBL_KYOKI, &m_KyokiBuf, nullptr);
  if (ok && recover) ok = SaveArea(DICTBL_RECOVER, &m_RecoverBuf, nullptr);
  if (ok && exc) {
    ok = SaveArea(DICTBL_EXC_CANCEL, nullptr, m_abyExcCancel);
    if (ok) m_bExcChanged = 0;
  }
  if (ok && learn) {
    ok = SaveArea(DICTBL_ANL_LEARN, nullptr, m_abyAnlLearn);
    if (ok) m_bAnlLearnChanged = 0;
  }
  if (ok && m_bHeaderChanged) {
    ok = m_DicHeader.SetDicTable(*this, m_DicHeader, DICTBL_HEADER);
    if (ok) m_bHeaderChanged = 0;
  }
  // The change ends here, not in Close: undoing it must not read the
  // tables again, which would drop the areas just written from memory. A
  // writer kept for the rest of a run, while batched, only steps it: the
  // run's changes end together when it gives the file up.
  if (ok && m_Journal.IsActive()) {
    ok = how == EndMode::kKeep && m_bBatched ? StepChange() : CommitChange();
  }
  // Else it leaves the emptied journal to be made durable then: the run's
  // changes share that synchronisation, and a crash before it loses at
  // most the last of them.
  if (ok && how != EndMode::kKeep) ok = m_Journal.Settle();
  if (ok) {
    RecordOwnChanges();
    if (how == EndMode::kKeep) return 1;
    m_Journal.Close();
    if (how == EndMode::kParkForReading) return ParkForReading();
    return how == EndMode::kPark ? Park() : CDicFile::Close();
  }

  const DicError error = DicLastError();
  if (m_Journal.IsActive() || m_bUndoPending) UndoChange();
  if (kyoki) m_KyokiBuf.MarkChanged();
  if (recover) m_RecoverBuf.MarkChanged();
  if (exc) m_bExcChanged = 1;
  if (learn) m_bAnlLearnChanged = 1;
  if (m_bStepsUndone) {
    // Earlier steps of the run went back too: the header and the tables
    // are read again as the file has them, the areas to save kept.
    ReloadAfterUndoneSteps();
  } else {
    m_bHeaderChanged = header;
    for (int n = kFirstArea; n <= kLastArea; ++n) {
      m_DicHeader.SetTableEntry(n, m_DicHeader.GetTableOffset(n), sizes[n]);
    }
  }
  dSetLastError(error);
  return 0;
}

int CDicFileUser::GetDicTitle(char* out) {
  if (out == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CDicResource resource;
  const BYTE* title = resource.GetUserDicTopic();
  if (title == nullptr) return 0;
  size_t length = strnlen(reinterpret_cast<const char*>(title), kDicTitleBufferSize - 1);
  memcpy(out, title, length);
  out[length] = 0;
  return 1;
}

// --- The learning areas --------------------------------------------------------------

int CDicFileUser::GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) {
  return m_KyokiBuf.SearchCatLrn(hyoki1, hyoki2, kind);
}

int CDicFileUser::ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) {
  return m_KyokiBuf.ReviveCatLrn(hyoki1, hyoki2, kind);
}

int CDicFileUser::SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) {
  return m_KyokiBuf.SetCatLrn(hyoki1, hyoki2, kind);
}

int CDicFileUser::SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2) {
  return m_KyokiBuf.SetCatLrnAll(hyoki1, hyoki2);
}

int CDicFileUser::GetRecCancel(tagRECOUT* entry) { return m_RecoverBuf.SearchRecOut(entry); }

int CDicFileUser::ReviveRecCancel(tagRECOUT* entry) {
  return m_RecoverBuf.SearchRecOutRevive(entry);
}

int CDicFileUser::SetRecCancel(const tagRECOUT* entry, DWORD keep) {
  // An entry not to keep leaves the buffer as changed as it was: clearing
  // the flag would drop the entries kept before it from the next save.
  int pending = m_RecoverBuf.IsChanged();
  m_RecoverBuf.SetRecOut(entry);
  if (keep == 0 && !pending) m_RecoverBuf.ClearChgFlag();
  return 1;
}

BYTE* CDicFileUser::GetExcCancel(int reread) {
  bool opened = false;
  if (!IsOpen()) {
    if (!CheckDic()) return nullptr;
    SetOpenMode(DIC_ACCESS_READ);
    if (!Open()) return nullptr;
    opened = true;
  } else if (!reread) {
    return nullptr;
  }
  memset(m_abyExcCancel, 0, sizeof m_abyExcCancel);
  CCmnHeader cmn;
  CDicHeader header;
  if (cmn.Read(*this, 0, kCmnHeaderSize) && cmn.IsMvDic() && cmn.GetDicID() == 0 &&
      cmn.GetVersion() == kVersionUser && header.Read(*this, kDicHeaderOffset, kDicHeaderSize)) {
    DWORD size = header.GetTableSize(DICTBL_EXC_CANCEL);
    if (size > kUserAreaSize) size = kUserAreaSize;
    DWORD length = GetLength();
    DWORD offset = header.GetTableOffset(DICTBL_EXC_CANCEL);
    // A list that does not lie inside the file reads as none.
    if (size != 0 && length != 0xFFFFFFFF && offset <= length && size <= length - offset &&
        (!Seek(offset) || !Read(m_abyExcCancel, size))) {
      memset(m_abyExcCancel, 0, sizeof m_abyExcCancel);
    }
  }
  if (opened) Close();
  return m_abyExcCancel;
}

int CDicFileUser::GetAnlLearnData(BYTE* out, DWORD length) {
  if (out == nullptr || length > kUserAreaSize) return FailWith(DICERR_BAD_ARGUMENT);
  if (m_DicHeader.GetTableSize(DICTBL_ANL_LEARN) == 0 && !m_bAnlLearnChanged) {
    memset(out, 0, length);
  } else {
    memcpy(out, m_abyAnlLearn, length);
  }
  return 1;
}

int CDicFileUser::SetAnlLearnData(const BYTE* data, DWORD length) {
  if (data == nullptr || length > kUserAreaSize) return FailWith(DICERR_BAD_ARGUMENT);
  memcpy(m_abyAnlLearn, data, length);
  m_bAnlLearnChanged = 1;
  return 1;
}

int CDicFileUser::IncTimeInfo(DWORD& out) {
  out = m_DicHeader.GetTimeInfo() + 1;
  m_DicHeader.SetTimeInfo(out);
  m_bHeaderChanged = 1;
  return 1;
}

void CDicFileUser::Stamp(WORD index) {
  DWORD time = 0;
  IncTimeInfo(time);
  m_Record.GetCont().SetTimeInfo(index, time);
}

int CDicFileUser::ChgTimeInfo(WORD index) {
  if (index >= m_Record.GetCont().GetTangoCount()) return FailWith(DICERR_BAD_ARGUMENT);
  Stamp(index);
  return 1;
}

int CDicFileUser::SetBuffer(const BYTE* data, DWORD size3, DWORD size4, DWORD size5) {
  if (data == nullptr || size3 > kUserAreaSize || size4 > kUserAreaSize || size5 > kUserAreaSize) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  for (int n = DICTBL_KYOKI; n <= DICTBL_EXC_CANCEL; ++n) {
    if (!AreaFits(n)) return FailDamaged();
  }
  static const BYTE kZeros[kUserAreaSize] = {};
  if (!Seek(m_DicHeader.GetTableOffset(DICTBL_KYOKI)) || !Write(data, kUserAreaSize) ||
      !Seek(m_DicHeader.GetTableOffset(DICTBL_RECOVER)) ||
      !Write(data + kUserAreaSize, kUserAreaSize) ||
      !Seek(m_DicHeader.GetTableOffset(DICTBL_EXC_CANCEL)) || !Write(kZeros, kUserAreaSize)) {
    return EndChange(0);
  }
  m_DicHeader.SetTableEntry(DICTBL_KYOKI, m_DicHeader.GetTableOffset(DICTBL_KYOKI), size3);
  m_DicHeader.SetTableEntry(DICTBL_RECOVER, m_DicHeader.GetTableOffset(DICTBL_RECOVER), size4);
  m_DicHeader.SetTableEntry(DICTBL_EXC_CANCEL, m_DicHeader.GetTableOffset(DICTBL_EXC_CANCEL),
                            size5);
  m_bHeaderChanged = 1;
  return 1;
}

// --- New files --------------------------------------------------------------------------

int CDicFileUser::WriteNewUserDic(const BYTE* title, const WCHAR* copyright, const WCHAR* guidance,
                                  BYTE version, WORD sysDicType, WORD kind) {
  CDicResource resource;
  tagNEWDIC newDic = {};
  newDic.pCmnTemplate = resource.GetCmnHeader();
  newDic.byVersion = version;
  newDic.pComment = title;
  newDic.pwzCopyright = copyright;
  newDic.pwzGuidance = guidance;
  newDic.wUserFlag = 1;
  newDic.wSysDicType = sysDicType;
  newDic.wKind = kind;
  newDic.bUserLayout = true;
  newDic.pFirstKeys = resource.GetIndexData();
  if (newDic.pFirstKeys == nullptr) {
    // Without the index template nothing is written; the file goes as any
    // file this call could not finish.
    newDic.pCmnTemplate = nullptr;
  }
  // A new file has no earlier state to keep.
  m_bNoJournal = 1;
  int ok = WriteNewDic(newDic);
  m_bNoJournal = 0;
  return ok;
}

int CDicFileUser::WriteNewFile(const BYTE* comment, const WCHAR* copyright, const WCHAR* guidance) {
  CDicResource resource;
  const BYTE* title = comment != nullptr && comment[0] != 0 ? comment : resource.GetUserDicTopic();
  return WriteNewUserDic(title, copyright, guidance != nullptr ? guidance : g_USERDIC_GUIDANCE,
                         kVersionUser, kUserSysDicType, static_cast<WORD>(DICKIND_V15));
}
