/*
 * Passes storage calls on to the OS layer with the caller's handle, keeping neither path nor
 * position itself. The position belongs to the open file, so SetLength and GetLength move it as a
 * side effect. Where the layer reports a failure, most methods go through OsFailure, which sets
 * the last error and supplies the 0 that callers test for.
 */
#include "dic/quib_storage_access.h"

#include "dic/dic_error.h"

namespace {

const char* AsPath(const unsigned char* path) { return reinterpret_cast<const char*>(path); }

// A failure reported by the OS layer leaves no specific cause.
int OsFailure() {
  dSetLastError(dConvertErrorCode());
  return 0;
}

}  // namespace

// The prefix is zero-filled, so it starts as an empty string.
CQuibStorageAccess::CQuibStorageAccess(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_szPrefix(), m_pMng(mng), m_Flag(flag) {}

CQuibStorageAccess::~CQuibStorageAccess() = default;

CQuibFileAccess::CQuibFileAccess(NSIO_MNG* mng, NSIO_FLAG flag) : CQuibStorageAccess(mng, flag) {}

CQuibFileAccess::~CQuibFileAccess() = default;

// Nothing needs binding, because Open and Create are given the path themselves.
int CQuibFileAccess::SetFileName(const unsigned char* /*path*/) { return 1; }

int CQuibFileAccess::GetFileInfo(const unsigned char* path, tagFILEINFO* info) {
  HANDLE search = nullptr;
  // A failed search is reported as file not found, whatever its cause. The search handle serves
  // this one lookup and is closed at once.
  if (!dFindFirstFile(AsPath(path), info, &search, m_szPrefix, m_pMng, m_Flag)) {
    dSetLastError(DICERR_FILE_NOT_FOUND);
    return 0;
  }
  dFindClose(search);
  return 1;
}

int CQuibFileAccess::Open(const unsigned char* path, DWORD mode, HANDLE* handle) {
  if (!dOpenFile(AsPath(path), mode, 0, handle, m_szPrefix, m_pMng, m_Flag)) return OsFailure();
  return 1;
}

int CQuibFileAccess::Create(const unsigned char* path, HANDLE* handle) {
  if (!dCreateFile(AsPath(path), handle, m_szPrefix, m_pMng, m_Flag, 0)) return OsFailure();
  return 1;
}

int CQuibFileAccess::Read(HANDLE handle, void* buffer, DWORD size) {
  // An empty request returns 0 like a failure, but leaves the last error untouched.
  if (buffer == nullptr || size == 0) return 0;
  if (!dReadFile(handle, buffer, size, m_pMng)) return OsFailure();
  return 1;
}

int CQuibFileAccess::Write(HANDLE handle, const void* buffer, DWORD size) {
  if (size == 0) return 0;
  if (!dWriteFile(handle, buffer, size, m_pMng)) return OsFailure();
  return 1;
}

int CQuibFileAccess::Seek(HANDLE handle, DWORD offset) {
  if (!dSetFilePointer(handle, static_cast<LONG>(offset), DIC_SEEK_BEGIN, nullptr, m_pMng)) {
    return OsFailure();
  }
  return 1;
}

int CQuibFileAccess::SeekToBegin(HANDLE handle) { return Seek(handle, 0); }

int CQuibFileAccess::SeekToEnd(HANDLE handle) {
  if (!dSetFilePointer(handle, 0, DIC_SEEK_END, nullptr, m_pMng)) return OsFailure();
  return 1;
}

int CQuibFileAccess::SetLength(HANDLE handle, DWORD length) {
  // The position is moved to the new end before the file is cut or grown there, and it stays there
  // afterwards. A failed Seek has already set the last error.
  if (!Seek(handle, length)) return 0;
  if (!dSetEndOfFile(handle, length, m_pMng)) return OsFailure();
  return 1;
}

DWORD CQuibFileAccess::GetLength(HANDLE handle) {
  DWORD position = 0;
  // The length is the offset reached by seeking to the end. The position stays at the end, so seek
  // again before reading on.
  if (!dSetFilePointer(handle, 0, DIC_SEEK_END, &position, m_pMng)) {
    OsFailure();
    return 0xFFFFFFFF;
  }
  return position;
}

int CQuibFileAccess::Lock(HANDLE handle, DWORD offset, DWORD length) {
  if (!dLockFile(handle, offset, length, m_pMng)) return OsFailure();
  return 1;
}

int CQuibFileAccess::Unlock(HANDLE handle, DWORD offset, DWORD length) {
  if (!dUnlockFile(handle, offset, length, m_pMng)) return OsFailure();
  return 1;
}

int CQuibFileAccess::Flush(HANDLE handle) { return dFlushFileBuf(handle, m_pMng); }

int CQuibFileAccess::Close(HANDLE handle) {
  // A handle that was never opened counts as closed, so clean-up code can call this without a
  // test.
  if (handle == INVALID_HANDLE_VALUE) return 1;
  if (!dCloseFile(handle, m_pMng)) return OsFailure();
  return 1;
}

int CQuibFileAccess::IsKindOf() { return STORAGE_KIND_FILE; }

// Accepted without effect; SetLength is the call that changes the file's size.
int CQuibFileAccess::SetEndOfFile(HANDLE /*handle*/, DWORD /*length*/) { return 1; }

int CQuibFileAccess::SwitchToReadOnly(HANDLE* /*handle*/) { return 1; }

int CQuibFileAccess::Copy(const unsigned char* source, const unsigned char* target) {
  if (source == nullptr || source[0] == 0 || target == nullptr || target[0] == 0) return 0;
  return dCopyFile(AsPath(source), AsPath(target));
}
