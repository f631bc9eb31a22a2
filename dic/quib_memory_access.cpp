/*
 * Serves reads and writes at a running position on top of a shared file that itself takes explicit
 * offsets. A path has to be bound first, through SetFileName, Open or Create; the binding holds a
 * count on the CMMFile and outlives Close. Handle operations pass the Usable test and then go to
 * the bound file, while m_dwPosition carries the place from one Read, Write or Seek to the next.
 * Copy works on two files of its own and leaves the binding alone.
 */
#include "dic/quib_memory_access.h"

#include <cstdio>

#include "dic/dic_error.h"

namespace {

const char* AsPath(const unsigned char* path) { return reinterpret_cast<const char*>(path); }

}  // namespace

CQuibMemoryAccess::CQuibMemoryAccess(NSIO_MNG* mng, NSIO_FLAG flag, unsigned long version)
    : CQuibStorageAccess(mng, flag), m_szFileName(), m_dwVersion(static_cast<DWORD>(version)) {}

CQuibMemoryAccess::~CQuibMemoryAccess() = default;

// The null test has to come before a handle operation touches m_File, since the pointer wrapper
// hands out its raw pointer unchecked. The handle is compared with INVALID_HANDLE_VALUE only.
bool CQuibMemoryAccess::Usable(HANDLE handle) const {
  return m_File.get() != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool CQuibMemoryAccess::IsBound(const unsigned char* path) const {
  return m_File.get() != nullptr &&
         dStriCompare(path, reinterpret_cast<const unsigned char*>(m_szFileName)) == 0;
}

bool CQuibMemoryAccess::Bind(const unsigned char* path, DWORD mode) {
  // The earlier file is let go before the new lookup, so a failed bind leaves no file and an empty
  // name, and IsBound is then false for the old path too.
  m_File.Reset(nullptr);
  m_szFileName[0] = 0;
  CMMFile* file = CMMFile::Instance(AsPath(path), m_dwVersion, mode);
  if (!file) return false;
  file->SetFileManager(m_pMng, m_Flag);
  m_File.Reset(file);
  std::snprintf(m_szFileName, sizeof m_szFileName, "%s", AsPath(path));
  m_dwPosition = 0;
  return true;
}

int CQuibMemoryAccess::SetFileName(const unsigned char* path) {
  if (!path || !*path) return 0;
  if (IsBound(path)) return 1;
  return Bind(path, MMF_OPEN) ? 1 : 0;
}

int CQuibMemoryAccess::GetFileInfo(const unsigned char* path, tagFILEINFO* info) {
  if (!path || !info) return FailWith(DICERR_BAD_ARGUMENT);
  if (IsBound(path)) return m_File->GetFileInfo(info);
  const DWORD version =
      CMMFile::IsSharedFile(AsPath(path), kMMFPlainVersion) ? kMMFPlainVersion : 20;
  // Another path gets a temporary binding, which gives up its count on return; the object's own
  // file, name and position stay as they are.
  CMMFPtr bound;
  CMMFile* file = CMMFile::Instance(AsPath(path), version, MMF_OPEN);
  if (!file) return 0;
  bound.Reset(file);
  return bound->GetFileInfo(info);
}

int CQuibMemoryAccess::Open(const unsigned char* path, DWORD mode, HANDLE* handle) {
  if (!IsBound(path) && !SetFileName(path)) return 0;
  return m_File->Open(mode, handle);
}

int CQuibMemoryAccess::Create(const unsigned char* path, HANDLE* handle) {
  // Binding with MMF_CREATE comes first, so that Open finds the path bound and does not look it up
  // again with MMF_OPEN.
  if (!path || !*path || !Bind(path, MMF_CREATE)) return 0;
  if (!Open(path, DIC_ACCESS_READWRITE, handle)) return FailWith(dConvertErrorCode());
  return 1;
}

int CQuibMemoryAccess::Read(HANDLE handle, void* buffer, DWORD size) {
  if (!Usable(handle) || !m_File->Read(handle, buffer, m_dwPosition, size)) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  // Advances only after success: 24 bytes read at position 100 lead to 124, a failed read stays at
  // 100.
  m_dwPosition += size;
  return 1;
}

int CQuibMemoryAccess::Write(HANDLE handle, const void* buffer, DWORD size) {
  if (!Usable(handle) || !m_File->Write(handle, buffer, m_dwPosition, size)) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  m_dwPosition += size;
  return 1;
}

int CQuibMemoryAccess::Seek(HANDLE handle, DWORD offset) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  // An offset past the end grows the file first: with length 1000, offset 1500 sets the length to
  // 1500, while offset 1000 only moves the position. If growing fails, the position is unchanged.
  if (m_File->GetLength() < offset && !m_File->SetLength(handle, offset)) return 0;
  m_dwPosition = offset;
  return 1;
}

int CQuibMemoryAccess::SeekToBegin(HANDLE handle) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  m_dwPosition = 0;
  return 1;
}

int CQuibMemoryAccess::SeekToEnd(HANDLE handle) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  m_dwPosition = m_File->GetLength();
  return 1;
}

int CQuibMemoryAccess::SetLength(HANDLE handle, DWORD length) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  // The running position is not moved, so after a cut it can lie past the new end until the next
  // seek.
  return m_File->SetLength(handle, length);
}

DWORD CQuibMemoryAccess::GetLength(HANDLE handle) {
  if (!Usable(handle)) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0xFFFFFFFFu;
  }
  return m_File->GetLength();
}

int CQuibMemoryAccess::Lock(HANDLE handle, DWORD offset, DWORD length) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  return m_File->Lock(offset, length);
}

int CQuibMemoryAccess::Unlock(HANDLE handle, DWORD offset, DWORD length) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  return m_File->Unlock(offset, length);
}

int CQuibMemoryAccess::Flush(HANDLE handle) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  return m_File->Flush(0, 0);
}

int CQuibMemoryAccess::Close(HANDLE handle) {
  if (!Usable(handle) || !m_File->Close()) return FailWith(dConvertErrorCode());
  // Only the position is reset; the file stays bound, so opening the same path again needs no new
  // lookup.
  m_dwPosition = 0;
  return 1;
}

int CQuibMemoryAccess::IsKindOf() { return STORAGE_KIND_MEMORY; }

int CQuibMemoryAccess::SetEndOfFile(HANDLE handle, DWORD length) {
  if (!Usable(handle)) return FailWith(DICERR_BAD_ARGUMENT);
  return m_File->SetEndOfFile(length);
}

int CQuibMemoryAccess::SwitchToReadOnly(HANDLE* handle) {
  if (!handle || !Usable(*handle)) return FailWith(DICERR_BAD_ARGUMENT);
  return m_File->SwitchToReadOnly(handle);
}

int CQuibMemoryAccess::Copy(const unsigned char* source, unsigned long sourceVersion,
                            const unsigned char* target, unsigned long targetVersion) {
  if (!source || !*source || !target || !*target) return FailWith(DICERR_BAD_ARGUMENT);
  CMMFPtr from;
  CMMFPtr to;
  // The source is looked up before the target, so a missing source does not lead to an empty
  // target being made.
  CMMFile* file = CMMFile::Instance(AsPath(source), static_cast<DWORD>(sourceVersion), MMF_OPEN);
  if (!file) return 0;
  from.Reset(file);
  file = CMMFile::Instance(AsPath(target), static_cast<DWORD>(targetVersion), MMF_OPEN_OR_CREATE);
  if (!file) return 0;
  to.Reset(file);
  return to->Copy(from.get());
}
