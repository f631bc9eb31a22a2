/*
 * Keeps a dictionary file as a named memory block shared between processes, beside two small
 * shared records: a common one with length, access and open count, and an index for each data
 * generation. Instance finds or builds the object of a path, running SetShareName and then Load;
 * Open then admits a caller and answers a handle that Read and Write check. A change of size or
 * access goes through NewGeneration, which takes the next serial number while others still map the
 * old block. Those others notice the new serial through IsLatestData and follow with
 * UpdateShareData.
 */
#include "dic/mm_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "dic/dic_error.h"
#include "platform/win_define.h"

namespace {

constexpr DWORD kNoSerial = 0xFFFFFFFFu;
constexpr DWORD kGrowStep = 0x8000;
// Must stay a power of two, because Load rounds with the mask ~(kMinimumStep - 1).
constexpr DWORD kMinimumStep = 0x20000;
constexpr size_t kPathLimit = 260;
constexpr size_t kNameReserve = 14;  // "_" and the serial part, and room

// The files this process shares, each once. Guarded by the named list
// mutex across processes, and by this lock within the process (recursive:
// a file that fails to load is deleted under it, and leaves the list).
std::vector<CMMFile*> g_MMFiles;
std::recursive_mutex g_MMFilesLock;

// A handle is the access mask itself, widened with its sign so that a mask of all ones fills a
// 64-bit handle as well. HandleMode gets the mask back by keeping the low 32 bits.
HANDLE ModeHandle(DWORD mode) {
  return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(static_cast<LONG>(mode)));
}
DWORD HandleMode(HANDLE handle) { return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(handle)); }

// Bytes 0xA0 to 0xDF are left out because they stand alone, as the half-width katakana of Shift
// JIS do.
bool IsLead(unsigned char b) {
  return (b >= 0x01 && b <= 0x04) || (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
}

}  // namespace

// The forms are indexed by kind, so their order must follow MMFNameKind. A version without a case
// of its own gets "QUIB20". The index of version 17, for example, starts with "MMF_IDX_QUIB17DE_".
void MMFNamePrefix(MMFNameKind kind, DWORD version, char* out, size_t size) {
  static const char* const kForm[] = {
      "MMF_MTX_%sDE_COMMON_NAME",
      "MMF_MTX_%sDE_",
      "MMF_MTX_DIC_%sDE_",
      "MMF_CMN_%sDE_",
      "MMF_IDX_%sDE_",
      "MMF_DIC_%sDE_",
  };
  const char* product = "QUIB20";
  switch (version) {
    case 16:
      product = "QUIB16";
      break;
    case 17:
      product = "QUIB17";
      break;
    case 18:
      product = "QUIB18";
      break;
    case 19:
      product = "QUIB19";
      break;
    case kMMFPlainVersion:
      product = "QUIBPLAIN";
      break;
    default:
      break;
  }
  std::snprintf(out, size, kForm[kind], product);
}

void MMFSerialPart(DWORD serial, char* out) {
  out[0] = '_';
  // Each character takes four bits and starts two bits below the one before it, so serial 1 gives
  // "_00000001" and serial 5 gives "_00000015". The characters lie between 0x30 and 0x3F and so
  // are never "_", which lets SetSerialNo find the start of this part.
  for (int k = 0; k < 8; ++k) out[1 + k] = static_cast<char>(0x30 + (serial >> (14 - 2 * k) & 0xF));
  out[9] = 0;
}

CShareName::CShareName(const char* prefix) : m_szName(), m_dwSerial(kNoSerial) {
  std::snprintf(m_szName, sizeof m_szName, "%s", prefix ? prefix : "");
}

// Expects the bare prefix in the buffer: a second call would append behind the first path, so
// callers assign a fresh CShareName before it.
int CShareName::Set(const char* path, DWORD serial) {
  if (!path) return 0;
  const size_t prefix = std::strlen(m_szName);
  // With a 17-character prefix such as "MMF_CMN_QUIB20DE_", a path of 229 bytes still fits and one
  // of 230 is refused. The reserve counts even when no serial part is written, so prefixes of
  // equal length accept the same paths.
  if (prefix + std::strlen(path) + kNameReserve > kPathLimit) return 0;
  size_t n = prefix;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
    // The second byte of a pair can have the value of "\" or of a small letter, so both bytes are
    // copied unchanged. A lead byte at the very end is copied alone, which keeps the loop from
    // stepping over the terminator.
    if (IsLead(*p) && p[1]) {
      m_szName[n++] = static_cast<char>(*p++);
      m_szName[n++] = static_cast<char>(*p);
    } else if (*p >= 'a' && *p <= 'z') {
      m_szName[n++] = static_cast<char>(*p - 'a' + 'A');
    } else {
      m_szName[n++] = *p == '\\' ? '_' : static_cast<char>(*p);
    }
  }
  m_szName[n] = 0;
  m_dwSerial = serial;
  if (serial != kNoSerial) MMFSerialPart(serial, m_szName + n);
  return 1;
}

DWORD CShareName::SetSerialNo(DWORD serial) {
  const DWORD old = m_dwSerial;
  char* cut = std::strrchr(m_szName, '_');
  // Nine characters from the last "_" mean a serial part is there to replace. Otherwise the name
  // stays as it is and only the number is recorded.
  if (cut && std::strlen(cut) == 9) MMFSerialPart(serial, cut);
  m_dwSerial = serial;
  return old;
}

// ---------------------------------------------------------------------------

CMMFile::CMMFile(DWORD version) : m_szFileName(), m_dwVersion(version) {}

CMMFile::~CMMFile() {
  if (m_bLoaded) {
    CQuibMutex mutex;
    TakeOpMutex(&mutex);
    if (m_nOpenCount > 0 && Common()) {
      // However many handles are open here, this object counts once in the shared dwOpenCount, so
      // a single Close from 1 takes back its whole share.
      m_nOpenCount = 1;
      Close();
    }
    Unload();
  }
  {
    // The list holds plain pointers, so the object must take itself out before it is gone. For a
    // file that failed in Instance this finds nothing, since it was not listed yet.
    std::lock_guard<std::recursive_mutex> guard(g_MMFilesLock);
    g_MMFiles.erase(std::remove(g_MMFiles.begin(), g_MMFiles.end(), this), g_MMFiles.end());
  }
  delete m_pData;
  delete m_pIndex;
  delete m_pCommon;
}

// The count of a new object is still 0 on return. A Downcount without an earlier Upcount would
// delete it at once.
CMMFile* CMMFile::Instance(const char* path, DWORD version, DWORD mode) {
  char name[MMF_NAME_SIZE];
  MMFNamePrefix(MMF_NAME_LIST_MUTEX, version, name, sizeof name);
  CQuibMutex list;
  if (!list.Create(name)) {
    dSetLastError(DICERR_NONE);
    return nullptr;
  }
  if (!list.IsOwner()) list.WaitForSingle();
  if (!path || !*path) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(g_MMFilesLock);
  for (CMMFile* file : g_MMFiles) {
    if (dStriCompare(reinterpret_cast<const unsigned char*>(file->m_szFileName),
                     reinterpret_cast<const unsigned char*>(path)) == 0) {
      return mode == MMF_CREATE ? nullptr : file;
    }
  }
  CMMFile* file = new (std::nothrow) CMMFile(version);
  if (!file) {
    dSetLastError(DICERR_NO_MEMORY);
    return nullptr;
  }
  // The order is fixed: Load refuses to run until SetShareName has mapped the index and set
  // m_bLoaded.
  if (!file->SetShareName(path) || !file->Load(0, mode)) {
    delete file;
    return nullptr;
  }
  g_MMFiles.push_back(file);
  return file;
}

int CMMFile::IsSharedFile(const char* path, DWORD version) { return ::IsSharedFile(path, version); }

int CMMFile::GetFileInfo(const char* path, tagFILEINFO* info, DWORD version, NSIO_MNG* mng,
                         NSIO_FLAG flag) {
  if (!path || !info) return FailWith(DICERR_BAD_ARGUMENT);
  char prefix[MMF_NAME_SIZE];
  MMFNamePrefix(MMF_NAME_COMMON, version, prefix, sizeof prefix);
  CShareName name(prefix);
  CFileMapping<tagMMFCMNINDEX> common;
  // Map creates the block when it is absent, so success alone does not show that the path is
  // shared; dwRecorded does. A path too long for a name also falls through to the file search.
  if (name.Set(path, kNoSerial) &&
      common.Map(name.Get(), sizeof(tagMMFCMNINDEX), FILE_MAP_READ | FILE_MAP_WRITE) &&
      common.View()->FileInfo.dwRecorded) {
    *info = common.View()->FileInfo;
    return 1;
  }
  HANDLE search = nullptr;
  if (!dFindFirstFile(path, info, &search, "", mng, flag)) return FailWith(DICERR_FILE_NOT_FOUND);
  dFindClose(search);
  return 1;
}

bool CMMFile::TakeOpMutex(CQuibMutex* mutex) {
  if (!mutex->Create(m_OpMutexName.Get())) return false;
  if (!mutex->IsOwner()) mutex->WaitForSingle();
  return true;
}

bool CMMFile::Writable() const {
  const tagMMFCMNINDEX* common = Common();
  return common && !common->bReadOnly && common->bWriteAccess;
}

// Maps by name alone, so the data name must already carry the serial of the wanted generation.
bool CMMFile::MapData(DWORD capacity, bool write) {
  if (!m_pData) m_pData = new (std::nothrow) CFileMapping<char>();
  if (!m_pData || !m_pIndex) return false;
  const DWORD access = write ? FILE_MAP_READ | FILE_MAP_WRITE : FILE_MAP_READ;
  return m_pData->Map(m_pData->Name().Get(), capacity, access);
}

// Reads one byte of each page so that the whole block is brought into memory; a block of 0x8000
// bytes with pages of 4096 takes 8 reads. The volatile sum keeps the loop from being dropped as
// useless, and a page size of 0 would never end it.
void CMMFile::TouchPages() {
  const DWORD page = dGetPageSize();
  if (!m_pData || !m_pData->View() || page == 0) return;
  volatile char sum = 0;
  for (DWORD at = 0; at < m_pData->Size(); at += page) sum = sum + m_pData->View()[at];
}

int CMMFile::Open(DWORD mode, HANDLE* handle) {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common || !m_pData || !m_pData->View() || !handle) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  // Many readers or one writer: while the shared mode is read, only a plain read request passes,
  // and while it includes writing nobody passes, not even this object. With no opener the mode is
  // 0 and the file's own limits decide.
  const DWORD shared = common->dwShareMode;
  bool admitted = false;
  if (shared == 0) {
    admitted = (mode & DIC_ACCESS_READWRITE) != 0;
    if ((common->bReadOnly || common->bRemote) && (mode & DIC_ACCESS_WRITE)) admitted = false;
  } else if (shared == DIC_ACCESS_READ) {
    admitted = mode == DIC_ACCESS_READ;
  }
  if (!admitted) return FailWith(DICERR_BAD_ARGUMENT);
  if (!IsLatestData() && !UpdateShareData()) return 0;
  // Further handles of this object are counted here only; the shared count rises once per object.
  if (m_nOpenCount > 0) {
    ++m_nOpenCount;
    *handle = ModeHandle(m_dwMode);
    return 1;
  }
  // The first opener fixes the mode for all. If write access then cannot be enabled, only the call
  // that set the shared mode resets it to 0.
  const bool first = common->dwOpenCount == 0;
  if (first) common->dwShareMode = mode;
  m_dwMode = common->dwShareMode;
  if ((m_dwMode & DIC_ACCESS_WRITE) && !common->bWriteAccess && !EnableWriteAccess(1)) {
    m_dwMode = 0xFFFFFFFFu;
    *handle = INVALID_HANDLE_VALUE;
    if (first) common->dwShareMode = 0;
    return 0;
  }
  m_nOpenCount = 1;
  ++common->dwOpenCount;
  *handle = ModeHandle(m_dwMode);
  return 1;
}

int CMMFile::Close() {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common || m_nOpenCount <= 0) return FailWith(DICERR_BAD_ARGUMENT);
  // When the last open object closes, the shared mode returns to 0 and a writer can be admitted
  // again.
  if (--m_nOpenCount == 0) {
    m_dwMode = 0xFFFFFFFFu;
    if (common->dwOpenCount > 0 && --common->dwOpenCount == 0) common->dwShareMode = 0;
  }
  return 1;
}

int CMMFile::Read(HANDLE handle, void* buffer, DWORD offset, DWORD size) {
  const DWORD mode = HandleMode(handle);
  // The closed state is tested separately because a mode of all ones would pass the bit test.
  if (!m_bLoaded || !buffer || size == 0 || !(mode & DIC_ACCESS_READ) ||
      !(m_dwMode & DIC_ACCESS_READ) || m_dwMode == 0xFFFFFFFFu) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  if (!IsLatestData() && !UpdateShareData()) return 0;
  const tagMMFCMNINDEX* common = Common();
  // The offset is compared first so that the subtraction cannot wrap. With length 100, offset 90
  // and size 20, the 20 exceeds the remaining 10 and the read is refused.
  if (!common || !m_pData || !m_pData->View() || offset > common->dwLength ||
      size > common->dwLength - offset) {
    return 0;
  }
  std::memcpy(buffer, m_pData->View() + offset, size);
  return 1;
}

int CMMFile::Write(HANDLE handle, const void* buffer, DWORD offset, DWORD size) {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  const DWORD mode = HandleMode(handle);
  if (!m_bLoaded || !buffer || !(mode & DIC_ACCESS_WRITE) || !(m_dwMode & DIC_ACCESS_WRITE) ||
      m_dwMode == 0xFFFFFFFFu) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  if (!IsLatestData() && !UpdateShareData()) return 0;
  // Guards the sum below against passing 32 bits.
  if (size > 0xFFFFFFFFu - offset) return FailWith(DICERR_BAD_ARGUMENT);
  const DWORD end = offset + size;
  // Expanding replaces the index and data views, so the data pointer must be fetched after this
  // line. The common record keeps its mapping.
  if (end > m_pIndex->View()->dwCapacity && !ExpandShareDataSize(end)) return 0;
  tagMMFCMNINDEX* common = Common();
  std::memcpy(m_pData->View() + offset, buffer, size);
  // Overwriting inside the data leaves the length alone; only a write past the end raises it.
  // FileInfo follows because GetFileInfo answers from it and Copy takes its size from there.
  common->dwLength = std::max(common->dwLength, end);
  common->FileInfo.dwSizeLow = common->dwLength;
  return 1;
}

int CMMFile::SetLength(HANDLE handle, DWORD length) {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  const DWORD mode = HandleMode(handle);
  if (!m_bLoaded || !(mode & DIC_ACCESS_WRITE) || !(m_dwMode & DIC_ACCESS_WRITE) ||
      m_dwMode == 0xFFFFFFFFu) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  if (!IsLatestData() && !UpdateShareData()) return 0;
  // Only growth past the block needs a new generation; a shorter length keeps the block as it is.
  if (length > m_pIndex->View()->dwCapacity && !ExpandShareDataSize(length)) return 0;
  tagMMFCMNINDEX* common = Common();
  common->dwLength = length;
  common->FileInfo.dwSizeLow = length;
  return 1;
}

// The length lives in the common record, so it is current even while this object still maps an
// older generation.
DWORD CMMFile::GetLength() {
  const tagMMFCMNINDEX* common = Common();
  return m_bLoaded && common ? common->dwLength : 0xFFFFFFFFu;
}

int CMMFile::GetFileInfo(tagFILEINFO* info) {
  const tagMMFCMNINDEX* common = Common();
  if (!info || !common || !common->FileInfo.dwRecorded) return FailWith(DICERR_FILE_NOT_FOUND);
  *info = common->FileInfo;
  return 1;
}

// The range is not compared with the block, here or in Lock and Unlock; the caller must keep it
// inside.
int CMMFile::Flush(DWORD offset, DWORD length) {
  if (!m_pData || !m_pData->View()) return FailWith(DICERR_BAD_ARGUMENT);
  return dFlushViewOfFile(m_pData->View() + offset, length) ? 1 : FailWith(DICERR_NONE);
}

int CMMFile::Lock(DWORD offset, DWORD length) {
  if (!m_pData || !m_pData->View()) return FailWith(DICERR_BAD_ARGUMENT);
  return dVirtualLock(m_pData->View() + offset, length) ? 1 : FailWith(DICERR_NONE);
}

int CMMFile::Unlock(DWORD offset, DWORD length) {
  if (!m_pData || !m_pData->View()) return FailWith(DICERR_BAD_ARGUMENT);
  return dVirtualUnlock(m_pData->View() + offset, length) ? 1 : FailWith(DICERR_NONE);
}

// Each generation has its own index block, so a mapped index keeps its old serial after another
// object has moved the common one on. A missing mapping counts as not latest.
int CMMFile::IsLatestData() {
  const tagMMFCMNINDEX* common = Common();
  return common && m_pIndex && m_pIndex->View() &&
         m_pIndex->View()->dwSerialNo == common->dwSerialNo;
}

int CMMFile::SetLatestData() {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  return IsLatestData() || UpdateShareData() ? 1 : 0;
}

// Writes straight through this object's view, so the target needs no open handle. The source must
// admit a reader, which fails while it is open for writing.
int CMMFile::Copy(CMMFile* source) {
  if (!source || !m_bLoaded) return FailWith(DICERR_BAD_ARGUMENT);
  if (!SetLatestData() || !source->SetLatestData()) return 0;
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  if (!Writable() && !EnableWriteAccess(1)) return 0;
  tagFILEINFO info{};
  if (!source->GetFileInfo(&info)) return 0;
  const DWORD size = info.dwSizeLow;
  if (size > m_pIndex->View()->dwCapacity && !ExpandShareDataSize(size)) return 0;
  HANDLE handle = nullptr;
  if (!source->Open(DIC_ACCESS_READ, &handle)) return 0;
  // An empty source skips Read, which refuses a size of 0. The length and time are recorded only
  // after the read succeeded, so a failed one leaves the target's record as it was.
  const int read = size == 0 || source->Read(handle, m_pData->View(), 0, size);
  source->Close();
  if (!read) return 0;
  tagMMFCMNINDEX* common = Common();
  common->dwLength = size;
  common->FileInfo.dwTimeHigh = info.dwTimeHigh;
  common->FileInfo.dwTimeLow = info.dwTimeLow;
  common->FileInfo.dwSizeLow = size;
  return 1;
}

int CMMFile::SetEndOfFile(DWORD length) {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common) return FailWith(DICERR_BAD_ARGUMENT);
  // Only the first call for the shared record has an effect, and it can only shorten. With length
  // 500, a call with 300 gives 300, and a later one with 200 still answers 1 but changes nothing.
  if (!common->bEndOfFileSet) {
    if (length < common->dwLength) {
      common->dwLength = length;
      common->FileInfo.dwSizeLow = length;
    }
    common->bEndOfFileSet = 1;
  }
  return 1;
}

int CMMFile::SwitchToReadOnly(HANDLE* handle) {
  CQuibMutex mutex;
  if (!TakeOpMutex(&mutex)) return FailWith(DICERR_NONE);
  if (!m_bLoaded || !handle || !(HandleMode(*handle) & DIC_ACCESS_WRITE) ||
      !(m_dwMode & DIC_ACCESS_WRITE)) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  if (!IsLatestData() && !UpdateShareData()) return 0;
  // Moves the data to a read-only view without closing the file. Setting the shared mode to read
  // afterwards lets other readers in, and copies of the old handle can no longer write because
  // Write also tests m_dwMode.
  if (!EnableWriteAccess(0)) return 0;
  m_dwMode = DIC_ACCESS_READ;
  Common()->dwShareMode = DIC_ACCESS_READ;
  *handle = ModeHandle(DIC_ACCESS_READ);
  return 1;
}

// Refused while handles are open, since a new path discards all three mappings. On failure the
// mappings made so far stay with the object and its destructor frees them.
int CMMFile::SetShareName(const char* path) {
  if (!path || !*path || m_nOpenCount > 0) return FailWith(DICERR_BAD_ARGUMENT);
  if (m_bLoaded) {
    if (dStriCompare(reinterpret_cast<const unsigned char*>(path),
                     reinterpret_cast<const unsigned char*>(m_szFileName)) == 0) {
      return 1;
    }
    Unload();
    delete m_pData;
    delete m_pIndex;
    delete m_pCommon;
    m_pData = nullptr;
    m_pIndex = nullptr;
    m_pCommon = nullptr;
    m_Presence.Close();
    m_bLoaded = 0;
  }
  std::snprintf(m_szFileName, sizeof m_szFileName, "%s", path);
  char prefix[MMF_NAME_SIZE];
  m_pCommon = new (std::nothrow) CFileMapping<tagMMFCMNINDEX>();
  m_pIndex = new (std::nothrow) CFileMapping<tagMMFINDEX>();
  m_pData = new (std::nothrow) CFileMapping<char>();
  if (!m_pCommon || !m_pIndex || !m_pData) return FailWith(DICERR_NO_MEMORY);

  MMFNamePrefix(MMF_NAME_COMMON, m_dwVersion, prefix, sizeof prefix);
  m_pCommon->Name() = CShareName(prefix);
  if (!m_pCommon->Name().Set(path, kNoSerial) ||
      !m_pCommon->Map(m_pCommon->Name().Get(), sizeof(tagMMFCMNINDEX),
                      FILE_MAP_READ | FILE_MAP_WRITE)) {
    return FailWith(DICERR_NONE);
  }
  // The common record has to be mapped first, because its serial is part of the index and data
  // names.
  const DWORD serial = Common()->dwSerialNo;
  MMFNamePrefix(MMF_NAME_INDEX, m_dwVersion, prefix, sizeof prefix);
  m_pIndex->Name() = CShareName(prefix);
  if (!m_pIndex->Name().Set(path, serial) ||
      !m_pIndex->Map(m_pIndex->Name().Get(), sizeof(tagMMFINDEX), FILE_MAP_READ | FILE_MAP_WRITE)) {
    return FailWith(DICERR_NONE);
  }
  // Stamped here so that IsLatestData holds for the generation just joined.
  m_pIndex->View()->dwSerialNo = serial;
  MMFNamePrefix(MMF_NAME_DATA, m_dwVersion, prefix, sizeof prefix);
  m_pData->Name() = CShareName(prefix);
  // The results of this Set and the one for the operation mutex need no test: their prefixes are
  // as long as the index's, which has just passed. The presence prefix is four characters longer
  // and is tested.
  m_pData->Name().Set(path, serial);
  MMFNamePrefix(MMF_NAME_OP_MUTEX, m_dwVersion, prefix, sizeof prefix);
  m_OpMutexName = CShareName(prefix);
  m_OpMutexName.Set(path, kNoSerial);
  if (IsRemoteFile(path)) {
    Common()->bRemote = 1;
    Common()->bWriteAccess = 0;
  }
  MMFNamePrefix(MMF_NAME_PRESENCE_MUTEX, m_dwVersion, prefix, sizeof prefix);
  CShareName presence(prefix);
  if (!presence.Set(path, kNoSerial) || !m_Presence.Create(presence.Get())) {
    return FailWith(DICERR_NONE);
  }
  // Means that names and records are ready; the data itself is not mapped until Load.
  m_bLoaded = 1;
  return 1;
}

// Needs a mapped index and an unmapped data block. It joins a block that is already mapped, or
// else opens or creates the file and sizes a new block.
int CMMFile::Load(DWORD minimum, DWORD mode) {
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common || !m_pIndex || !m_pIndex->View() || (m_pData && m_pData->View())) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  tagMMFINDEX* index = m_pIndex->View();
  // A new file: refused for a read-only or remote one.
  auto create = [&]() -> bool {
    if (common->bReadOnly || common->bRemote) {
      dSetLastError(DICERR_BAD_ARGUMENT);
      return false;
    }
    if (!dCreateFile(m_szFileName, &m_hFile, m_szPrefix, m_pMng, m_Flag, 0)) {
      dSetLastError(DICERR_NONE);
      return false;
    }
    common->bReadOnly = 0;
    common->bWriteAccess = 1;
    return true;
  };
  if (mode == MMF_CREATE) {
    if (!create()) return 0;
  } else if (index->dwMapCount > 0) {
    // Others already map this generation, so its recorded capacity is taken over; the minimum is
    // not looked at and no file is opened.
    if (!MapData(index->dwCapacity, Writable())) return FailWith(DICERR_NONE);
    ++index->dwMapCount;
    return 1;
  } else if (!dOpenFile(m_szFileName, DIC_ACCESS_READWRITE, 0, &m_hFile, m_szPrefix, m_pMng,
                        m_Flag)) {
    // A file that opens for reading only is marked so in the common record, for every process. A
    // successful read-write open does not enable writing by itself; Open asks EnableWriteAccess
    // for that.
    if (dOpenFile(m_szFileName, DIC_ACCESS_READ, 0, &m_hFile, m_szPrefix, m_pMng, m_Flag)) {
      common->bReadOnly = 1;
      common->bWriteAccess = 0;
    } else if (mode != MMF_OPEN_OR_CREATE || !create()) {
      return FailWith(DICERR_FILE_NOT_FOUND);
    }
  }
  // The size on disk is taken once. Later generations start from the shared dwLength, which may
  // have changed since.
  if (!common->FileInfo.dwRecorded) {
    HANDLE search = nullptr;
    if (!dFindFirstFile(m_szFileName, &common->FileInfo, &search, m_szPrefix, m_pMng, m_Flag)) {
      return FailWith(DICERR_FILE_NOT_FOUND);
    }
    dFindClose(search);
    common->FileInfo.dwRecorded = 1;
    common->dwLength = common->FileInfo.dwSizeLow;
  }
  const DWORD length = common->dwLength;
  DWORD capacity;
  if (Writable()) {
    // A minimum beyond the data grows in steps of 0x20000: length 1000 and minimum 200000 differ
    // by 199000, which is cut to 131072, and one more step gives 1000 + 262144 = 263144. Otherwise
    // there is room for 0x8000 more bytes, here 33768.
    capacity = minimum > length ? length + ((minimum - length) & ~(kMinimumStep - 1)) + kMinimumStep
                                : length + kGrowStep;
  } else {
    // An empty file still needs a block of some size to map.
    capacity = length == 0 ? kGrowStep : length;
  }
  DWORD freeHigh = 0;
  DWORD freeLow = 0;
  // Only the part beyond the present data needs new disk space. With length 1000 and 5000 bytes
  // free the capacity drops to 6000, which is enough for a minimum of 0 but ends in DICERR_NO_ROOM
  // for 200000. A non-zero high word means more room than a 32-bit capacity can use.
  if (capacity > length && dGetDiskFreeSpace(m_szFileName, &freeHigh, &freeLow) && freeHigh == 0 &&
      capacity - length > freeLow) {
    capacity = length + freeLow;
  }
  if (capacity < minimum) return FailWith(DICERR_NO_ROOM);
  if (dGetAvailVirtual() / 2 < capacity) return FailWith(DICERR_NO_MEMORY);
  if (!MapData(capacity, Writable())) {
    if (m_pData) m_pData->Unmap();
    AdjustEndOfFile();
    return FailWith(DICERR_NONE);
  }
  // Recorded only after the mapping succeeded, since a non-zero map count makes other objects join
  // the block.
  index->dwCapacity = capacity;
  index->dwMapCount = 1;
  TouchPages();
  return 1;
}

// Gives up the data view and the file but keeps names, index and m_bLoaded, so that Load can
// follow.
int CMMFile::Unload() {
  if (!m_bLoaded) return FailWith(DICERR_BAD_ARGUMENT);
  // Moves to the current generation first, because AdjustEndOfFile does nothing for an older one.
  if (!IsLatestData()) UpdateShareData();
  if (m_pData && m_pData->View()) {
    m_pData->Unmap();
    // Lowered only when this object really had a view, so the count matches the mappings
    // NewGeneration asks about.
    if (m_pIndex && m_pIndex->View() && m_pIndex->View()->dwMapCount > 0) {
      --m_pIndex->View()->dwMapCount;
    }
  }
  if (dIsValidHandle(m_hFile)) dCloseFile(m_hFile, m_pMng);
  m_hFile = nullptr;
  AdjustEndOfFile();
  return 1;
}

// The block is usually larger than the data, so the file is cut to dwLength. Without write access,
// or on an older generation, it answers 1 and leaves the file alone.
int CMMFile::AdjustEndOfFile() {
  const tagMMFCMNINDEX* common = Common();
  if (!common || !Writable() || !IsLatestData()) return 1;
  HANDLE file = nullptr;
  if (!dOpenFile(m_szFileName, DIC_ACCESS_READWRITE, 0, &file, m_szPrefix, m_pMng, m_Flag)) {
    return FailWith(DICERR_NONE);
  }
  // The OS layer cannot set a file's time; the size follows the data.
  if (common->dwLength != m_pIndex->View()->dwCapacity) {
    dSetEndOfFile(file, common->dwLength, m_pMng);
  }
  dCloseFile(file, m_pMng);
  return 1;
}

int CMMFile::NewGeneration(DWORD minimum, int writeAccess) {
  tagMMFCMNINDEX* common = Common();
  Unload();
  // Mappings left after the own Unload belong to others, who keep the old block under its old
  // name. With serial 4 and such a mapping the new blocks get serial 5; with none left, the same
  // names are used again.
  if (m_pIndex->View()->dwMapCount > 0) {
    const DWORD serial = common->dwSerialNo + 1;
    m_pIndex->Name().SetSerialNo(serial);
    m_pData->Name().SetSerialNo(serial);
    if (!m_pIndex->Map(m_pIndex->Name().Get(), sizeof(tagMMFINDEX),
                       FILE_MAP_READ | FILE_MAP_WRITE)) {
      return FailWith(DICERR_NONE);
    }
    m_pIndex->View()->dwSerialNo = serial;
  }
  // Set only after Unload: when writing is being switched off, AdjustEndOfFile still has to see
  // write access to cut the file.
  common->bWriteAccess = static_cast<DWORD>(writeAccess);
  if (!Load(minimum, MMF_OPEN)) return 0;
  // Published last, so others see the new serial only once its index is stamped and its data
  // mapped. If Load fails, the common record keeps the old serial.
  common->dwSerialNo = m_pIndex->View()->dwSerialNo;
  return 1;
}

int CMMFile::EnableWriteAccess(int enable) {
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common) return FailWith(DICERR_BAD_ARGUMENT);
  // Asking for the present state is a success and starts no new generation.
  if ((common->bWriteAccess != 0) == (enable != 0)) return 1;
  if (enable && (common->bRemote || common->bReadOnly)) return FailWith(DICERR_BAD_ARGUMENT);
  return NewGeneration(common->dwLength, enable ? 1 : 0);
}

int CMMFile::ExpandShareDataSize(DWORD minimum) {
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common) return FailWith(DICERR_BAD_ARGUMENT);
  // Keeps the present access and changes only the size.
  return NewGeneration(minimum, static_cast<int>(common->bWriteAccess));
}

int CMMFile::UpdateShareData() {
  tagMMFCMNINDEX* common = Common();
  if (!m_bLoaded || !common) return FailWith(DICERR_BAD_ARGUMENT);
  const DWORD serial = common->dwSerialNo;
  if (m_pData) m_pData->Unmap();
  if (dIsValidHandle(m_hFile)) dCloseFile(m_hFile, m_pMng);
  m_hFile = nullptr;
  // Both names must move to the published serial before Map and Load use them. The index needs no
  // stamp here, as NewGeneration wrote it before publishing.
  m_pIndex->Name().SetSerialNo(serial);
  m_pData->Name().SetSerialNo(serial);
  if (!m_pIndex->Map(m_pIndex->Name().Get(), sizeof(tagMMFINDEX), FILE_MAP_READ | FILE_MAP_WRITE)) {
    return FailWith(DICERR_NONE);
  }
  // Normally joins the block of the object that made the generation; if nobody maps it any more,
  // the file is opened again with room for at least the shared length.
  if (!Load(common->dwLength, MMF_OPEN)) return 0;
  Flush(0, 0);
  return 1;
}
