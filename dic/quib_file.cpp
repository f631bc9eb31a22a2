#include "dic/quib_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dic/dic_error.h"

namespace {

// Offset of the version byte in the common header, and the version of
// plain dictionaries.
constexpr DWORD kVersionByteOffset = 19;
constexpr BYTE kPlainVersionByte = 0xA0;

// What a file object keeps of its reads: the block parts of a lookup, not
// whole tables, and a user dictionary's worth in all.
constexpr DWORD kMaxKeptRead = 16 * 1024;
constexpr size_t kMaxKeptBytes = 512 * 1024;

// Deferred locks that found their file changed since the resume, in all
// the process's file objects.
std::atomic<unsigned long> g_changedSinceResume{0};

const char* AsPath(const unsigned char* path) { return reinterpret_cast<const char*>(path); }

unsigned char* CopyName(const unsigned char* name) {
  if (name == nullptr || name[0] == 0) return nullptr;
  return reinterpret_cast<unsigned char*>(strdup(AsPath(name)));
}

}  // namespace

CQuibFile::CQuibFile(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : m_hFile(INVALID_HANDLE_VALUE),
      m_szFileName(),
      m_FileInfo(),
      m_dwOpenMode(0),
      m_pszSubFolder(nullptr),
      m_pszFolder(nullptr),
      m_dwVersion(version),
      m_dwReserved(0),
      m_szPrefix(),
      m_pMng(mng),
      m_Flag(flag) {}

CQuibFile::~CQuibFile() {
  if (m_hFile != INVALID_HANDLE_VALUE) dCloseFile(m_hFile, m_pMng);
  DropParked();
  free(m_pszSubFolder);
  free(m_pszFolder);
}

int CQuibFile::OsFailure() {
  dSetLastError(dUserPathCheck(AsPath(m_szFileName), m_szPrefix) ? dConvertErrorCode()
                                                                 : DICERR_BAD_ARGUMENT);
  return 0;
}

void CQuibFile::DropParked() {
  if (m_hParked == INVALID_HANDLE_VALUE) return;
  dCloseFile(m_hParked, m_pMng);
  m_hParked = INVALID_HANDLE_VALUE;
}

void CQuibFile::TakeSharedIdentity() {
  m_SharedIdentity = shared_reads::FileIdentity();
  if (m_hFile == INVALID_HANDLE_VALUE || m_bKeepReads || (m_dwOpenMode & DIC_ACCESS_WRITE) != 0) {
    return;
  }
  struct stat st;
  if (dFileStatus(m_hFile, &st)) m_SharedIdentity = shared_reads::StableIdentityOf(st);
}

int CQuibFile::SyncPosition() {
  if (!m_bPositionPending) return 1;
  if (!Locked()) return 0;
  m_bPositionPending = false;
  if (!dSetFilePointer(m_hFile, static_cast<LONG>(m_dwPosition), DIC_SEEK_BEGIN, nullptr, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

int CQuibFile::Park() {
  ++m_dwHoldGeneration;
  if (m_hFile == INVALID_HANDLE_VALUE) return 1;
  // A noted position stays noted: the handle and its own position come
  // back unmoved at the resume.
  if (!dParkFile(m_hFile, &m_ParkedStat, m_pMng)) return Close();
  DropParked();
  m_hParked = m_hFile;
  m_hFile = INVALID_HANDLE_VALUE;
  m_bLockDeferred = false;
  return 1;
}

int CQuibFile::Resume() {
  ++m_dwHoldGeneration;
  if (m_hParked == INVALID_HANDLE_VALUE || m_hFile != INVALID_HANDLE_VALUE) return 0;
  m_bClosedOnChange = false;
  const HANDLE handle = m_hParked;
  m_hParked = INVALID_HANDLE_VALUE;
  // A reader's lock waits until the handle reads the file: most commands
  // find all they need in memory, and a lock and its release cost more than
  // the rest of the check.
  const bool reader = (m_dwOpenMode & DIC_ACCESS_WRITE) == 0;
  const int resumed =
      reader ? dResumeFileUnlocked(handle, AsPath(m_szFileName), &m_ParkedStat, m_pMng, m_Flag)
             : dResumeFile(handle, AsPath(m_szFileName), m_dwOpenMode, &m_ParkedStat, m_pMng,
                           m_Flag);
  if (resumed < 0) {
    OsFailure();
    return -1;
  }
  // The identity taken at the open still holds: the file is unchanged.
  if (resumed > 0) {
    m_hFile = handle;
    m_bLockDeferred = reader;
  }
  return resumed;
}

int CQuibFile::TakeDeferredLock() {
  if (!m_bLockDeferred) return 1;
  ++m_dwHoldGeneration;
  m_bLockDeferred = false;
  const int taken = dTakeDeferredLock(m_hFile, m_ParkedStat, m_pMng);
  if (DeferredLockHolds(taken > 0 ? 1 : 0)) return 1;
  if (taken >= 0) g_changedSinceResume.fetch_add(1, std::memory_order_relaxed);
  // Another process changed the file since the resume (or held it): what
  // this command already took from memory belongs to the file as it was,
  // and the rest must not come from the file as it is now. The command
  // fails as one that met a busy file does; the next open reads it afresh.
  CQuibFile::Close();
  m_bClosedOnChange = taken >= 0;
  errno = EAGAIN;
  OsFailure();
  return taken < 0 ? -1 : 0;
}

unsigned long CQuibFile::ChangedSinceResumeCount() {
  return g_changedSinceResume.load(std::memory_order_relaxed);
}

int CQuibFile::PeekFromFile(DWORD offset, void* buffer, DWORD size) {
  if (!dReadFileAt(m_hFile, offset, buffer, size, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  m_dwPosition = offset + size;
  m_bPositionPending = true;
  return 1;
}

int CQuibFile::SetFileName(const unsigned char* path) {
  size_t length = path != nullptr ? strlen(AsPath(path)) : 0;
  // Another file: nothing read of this one is its.
  if (strcmp(AsPath(m_szFileName), path != nullptr ? AsPath(path) : "") != 0) {
    DropParked();
    ForgetKeptReads();
  }
  if (length >= kDicFileNameSize) {
    m_szFileName[0] = 0;
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (length != 0) memmove(m_szFileName, path, length);
  m_szFileName[length] = 0;
  m_bVersionPending = false;
  if (m_hFile != INVALID_HANDLE_VALUE) {
    UpdateDicVersion();
  } else {
    m_bVersionPending = m_szFileName[0] != 0;
  }
  return 1;
}

const unsigned char* CQuibFile::GetFileName() { return m_szFileName; }

int CQuibFile::SetOpenMode(DWORD mode) {
  if (mode != m_dwOpenMode) {
    if (m_hFile != INVALID_HANDLE_VALUE) Close();
    DropParked();
  }
  m_dwOpenMode = mode;
  return 1;
}

int CQuibFile::SetShareMode(DWORD /*mode*/) { return 1; }

int CQuibFile::GetFileInfo(tagFILEINFO* out) {
  if (m_FileInfo.dwRecorded == 1 && out != nullptr) *out = m_FileInfo;
  m_FileInfo.dwRecorded = 0;
  HANDLE search = nullptr;
  if (!dFindFirstFile(AsPath(m_szFileName), &m_FileInfo, &search, m_szPrefix, m_pMng, m_Flag)) {
    dSetLastError(dUserPathCheck(AsPath(m_szFileName), m_szPrefix) ? DICERR_FILE_NOT_FOUND
                                                                   : DICERR_BAD_ARGUMENT);
    return 0;
  }
  m_FileInfo.dwRecorded = 1;
  dFindClose(search);
  return 1;
}

int CQuibFile::GetPresentFileInfo(tagFILEINFO* out) {
  if (!GetFileInfo(nullptr)) return 0;
  if (out != nullptr) *out = m_FileInfo;
  return 1;
}

int CQuibFile::Open() {
  if (m_hFile != INVALID_HANDLE_VALUE) {
    dSetLastError(DICERR_ALREADY_OPEN);
    return 0;
  }
  m_bClosedOnChange = false;
  DropParked();
  m_ParkedStat.st_ino = 0;
  ++m_dwHoldGeneration;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!dOpenFile(AsPath(m_szFileName), m_dwOpenMode, 0, &handle, m_szPrefix, m_pMng, m_Flag)) {
    return OsFailure();
  }
  m_hFile = handle;
  m_bPositionPending = false;
  SetKeptReadsAside();
  TakeSharedIdentity();
  return 1;
}

int CQuibFile::Open(const unsigned char* path, DWORD mode) {
  SetFileName(path);
  SetOpenMode(mode);
  return Open();
}

int CQuibFile::Create() {
  if (m_hFile != INVALID_HANDLE_VALUE) {
    dSetLastError(DICERR_ALREADY_OPEN);
    return 0;
  }
  m_bClosedOnChange = false;
  DropParked();
  m_ParkedStat.st_ino = 0;
  ++m_dwHoldGeneration;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!dCreateFile(AsPath(m_szFileName), &handle, m_szPrefix, m_pMng, m_Flag, 0)) {
    return OsFailure();
  }
  m_SharedIdentity = shared_reads::FileIdentity();
  m_hFile = handle;
  m_bPositionPending = false;
  ForgetKeptReads();
  return 1;
}

int CQuibFile::Create(const unsigned char* path) {
  SetFileName(path);
  return Create();
}

int CQuibFile::Seek(DWORD offset) {
  // A place the handle can take is only noted; anything else fails at the
  // handle as before.
  if (dIsValidHandle(m_hFile) && offset <= 0x7FFFFFFFu) {
    m_dwPosition = offset;
    m_bPositionPending = true;
    return 1;
  }
  m_bPositionPending = false;
  if (!Locked()) return 0;
  if (!dSetFilePointer(m_hFile, static_cast<LONG>(offset), DIC_SEEK_BEGIN, nullptr, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

int CQuibFile::SeekToBegin() { return Seek(0); }

int CQuibFile::SeekToEnd() {
  m_bPositionPending = false;
  if (!Locked()) return 0;
  if (!dSetFilePointer(m_hFile, 0, DIC_SEEK_END, nullptr, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

int CQuibFile::SetLength(DWORD length) {
  ++m_dwHoldGeneration;
  if (!Locked() || !Seek(length)) return 0;
  m_ParkedStat.st_ino = 0;
  ForgetKeptReads();
  if (!dSetEndOfFile(m_hFile, length, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

DWORD CQuibFile::GetLength() {
  DWORD position = 0;
  m_bPositionPending = false;
  if (!Locked()) return 0xFFFFFFFF;
  if (!dSetFilePointer(m_hFile, 0, DIC_SEEK_END, &position, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0xFFFFFFFF;
  }
  return position;
}

int CQuibFile::Read(void* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  if (m_bPositionPending && dIsValidHandle(m_hFile)) {
    const std::pair<DWORD, DWORD> key(m_dwPosition, size);
    if (m_bKeepReads) {
      auto kept = m_KeptReads.find(key);
      if (kept != m_KeptReads.end()) {
        memcpy(buffer, kept->second.data(), size);
        m_dwPosition += size;
        return 1;
      }
    } else if (shared_reads::Find(m_SharedIdentity, m_dwPosition, size, buffer)) {
      m_dwPosition += size;
      return 1;
    }
    if (!ReadFromFile(m_dwPosition, buffer, size)) return 0;
    if (!m_bKeepReads) {
      shared_reads::Keep(m_SharedIdentity, key.first, size, buffer);
    } else if (size <= kMaxKeptRead) {
      // Full: the reads start afresh; the file did not change.
      if (m_nKeptBytes + size > kMaxKeptBytes) {
        m_KeptReads.clear();
        m_nKeptBytes = 0;
      }
      const BYTE* bytes = static_cast<const BYTE*>(buffer);
      m_KeptReads.emplace(key, std::vector<BYTE>(bytes, bytes + size));
      m_nKeptBytes += size;
    }
    return 1;
  }
  if (!Locked()) return 0;
  if (!dReadFile(m_hFile, buffer, size, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

void CQuibFile::ForgetKeptReads() {
  m_KeptReads.clear();
  m_nKeptBytes = 0;
  m_AsideReads.clear();
  m_nAsideBytes = 0;
  if (m_bKeepReads) ++m_dwReadsGeneration;
}

void CQuibFile::SetKeptReadsAside() {
  if (!m_bKeepReads) return;
  // Reads made since an earlier close or open are as new as any set aside
  // then; the older ones go.
  if (!m_KeptReads.empty()) {
    m_AsideReads.swap(m_KeptReads);
    m_nAsideBytes = m_nKeptBytes;
  }
  m_KeptReads.clear();
  m_nKeptBytes = 0;
  ++m_dwReadsGeneration;
}

void CQuibFile::TakeBackKeptReads() {
  if (!m_bKeepReads || m_AsideReads.empty()) return;
  // What was read since the open is the file's as it is now: it stays,
  // and the reads set aside join it as far as the room allows.
  if (m_KeptReads.empty()) {
    m_KeptReads.swap(m_AsideReads);
    m_nKeptBytes = m_nAsideBytes;
  } else {
    for (auto& read : m_AsideReads) {
      if (m_nKeptBytes + read.second.size() > kMaxKeptBytes) break;
      if (m_KeptReads.emplace(read.first, std::move(read.second)).second) {
        m_nKeptBytes += read.first.second;
      }
    }
  }
  m_AsideReads.clear();
  m_nAsideBytes = 0;
}

void CQuibFile::DropKeptReads(DWORD offset, DWORD size) {
  if (!m_bKeepReads) return;
  const unsigned long long end = static_cast<unsigned long long>(offset) + size;
  for (auto* reads : {&m_KeptReads, &m_AsideReads}) {
    size_t& bytes = reads == &m_KeptReads ? m_nKeptBytes : m_nAsideBytes;
    // Kept reads are at most kMaxKeptRead long: none that starts further
    // back reaches the range.
    const DWORD from = offset > kMaxKeptRead ? offset - kMaxKeptRead : 0;
    for (auto it = reads->lower_bound({from, 0}); it != reads->end() && it->first.first < end;) {
      if (static_cast<unsigned long long>(it->first.first) + it->first.second > offset) {
        bytes -= it->first.second;
        it = reads->erase(it);
      } else {
        ++it;
      }
    }
  }
  ++m_dwReadsGeneration;
}

int CQuibFile::ReadFromFile(DWORD offset, void* buffer, DWORD size) {
  return Locked() ? PeekFromFile(offset, buffer, size) : 0;
}

int CQuibFile::Write(const void* buffer, DWORD size) {
  if (size == 0 || !Locked()) return 0;
  m_ParkedStat.st_ino = 0;
  // At a noted place the write goes there in one call, as a read does, and
  // the place after it stays noted. The reads it overlaps go (also when it
  // fails: the bytes there are not known then); the others stay the file's.
  if (m_bPositionPending && dIsValidHandle(m_hFile)) {
    DropKeptReads(m_dwPosition, size);
    if (!dWriteFileAt(m_hFile, m_dwPosition, buffer, size, m_pMng)) {
      ++m_dwHoldGeneration;
      dSetLastError(dConvertErrorCode());
      return 0;
    }
    WroteAt(m_dwPosition, buffer, size);
    m_dwPosition += size;
    return 1;
  }
  ++m_dwHoldGeneration;
  ForgetKeptReads();
  if (!dWriteFile(m_hFile, buffer, size, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

int CQuibFile::Lock(DWORD offset, DWORD length) {
  ++m_dwHoldGeneration;
  if (!Locked()) return 0;
  if (!dLockFile(m_hFile, offset, length, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

int CQuibFile::Unlock(DWORD offset, DWORD length) {
  ++m_dwHoldGeneration;
  if (!Locked()) return 0;
  if (!dUnlockFile(m_hFile, offset, length, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return 1;
}

int CQuibFile::Flush() { return Locked() ? dFlushFileBuf(m_hFile, m_pMng) : 0; }

int CQuibFile::Close() {
  ++m_dwHoldGeneration;
  m_bClosedOnChange = false;
  m_bLockDeferred = false;
  DropParked();
  SetKeptReadsAside();
  m_SharedIdentity = shared_reads::FileIdentity();
  if (m_hFile == INVALID_HANDLE_VALUE) return 1;
  if (!dCloseFile(m_hFile, m_pMng)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  m_hFile = INVALID_HANDLE_VALUE;
  m_bPositionPending = false;
  return 1;
}

int CQuibFile::SetFolderName(const unsigned char* folder, const unsigned char* subfolder) {
  free(m_pszFolder);
  free(m_pszSubFolder);
  m_pszFolder = CopyName(folder);
  m_pszSubFolder = CopyName(subfolder);
  return 1;
}

int CQuibFile::MakeFullPath() { return 1; }

int CQuibFile::IsPlainDic(const unsigned char* path, int& plain) {
  CQuibFileAccess access(m_pMng, m_Flag);
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!access.Open(path, DIC_ACCESS_READ, &handle)) return 0;
  BYTE version = 0;
  bool read = access.Seek(handle, kVersionByteOffset) && access.Read(handle, &version, 1);
  access.Close(handle);
  if (!read) return 0;
  plain = version == kPlainVersionByte ? 1 : 0;
  return 1;
}

DWORD CQuibFile::GetVersion() {
  if (!m_bVersionPending) return m_dwVersion;
  m_bVersionPending = false;
  if (m_hFile == INVALID_HANDLE_VALUE) {
    UpdateDicVersion();
    return m_dwVersion;
  }
  // Read where it lies: the place the next read takes stays as it is. A
  // manager without a positioned read seeks for it, so the handle's own
  // place is noted first.
  if (!Locked()) return m_dwVersion;
  if (!m_bPositionPending && m_pMng->ops->slot[NSIO_OP_PREAD] == nullptr) {
    DWORD at = 0;
    if (!dSetFilePointer(m_hFile, 0, DIC_SEEK_CURRENT, &at, m_pMng)) return m_dwVersion;
    m_dwPosition = at;
    m_bPositionPending = true;
  }
  BYTE version = 0;
  if (!dReadFileAt(m_hFile, kVersionByteOffset, &version, 1, m_pMng)) return m_dwVersion;
  if (version == kPlainVersionByte) {
    m_dwVersion = kDicVersionPlain;
  } else if (m_dwVersion == kDicVersionPlain) {
    m_dwVersion = kDicVersionStandard;
  }
  return m_dwVersion;
}

void CQuibFile::UpdateDicVersion() {
  if (m_szFileName[0] == 0) return;
  int plain = 0;
  if (m_hFile == INVALID_HANDLE_VALUE) {
    if (!IsPlainDic(m_szFileName, plain)) return;
  } else {
    CQuibFileAccess access(m_pMng, m_Flag);
    BYTE version = 0;
    m_bPositionPending = false;
    if (!Locked()) return;
    if (!access.Seek(m_hFile, kVersionByteOffset) || !access.Read(m_hFile, &version, 1)) return;
    plain = version == kPlainVersionByte ? 1 : 0;
  }
  if (plain) {
    m_dwVersion = kDicVersionPlain;
  } else if (m_dwVersion == kDicVersionPlain) {
    m_dwVersion = kDicVersionStandard;
  }
}
