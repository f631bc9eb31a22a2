// The storage strategy over a whole dictionary file held in a shared
// memory block (CMMFile). No component creates one; it stays part of the
// library's interface. On this platform no shared file is ever found or
// made (mm_file.h), so binding a path fails and every operation that needs
// a bound file fails with last error 1.
#ifndef QUIB_DIC_QUIB_MEMORY_ACCESS_H
#define QUIB_DIC_QUIB_MEMORY_ACCESS_H

#include "dic/mm_file.h"
#include "dic/quib_storage_access.h"

// An owning handle on a CMMFile: binding raises the file's count, clearing
// lowers it.
class CMMFPtr {
 public:
  CMMFPtr() = default;
  ~CMMFPtr() { Reset(nullptr); }
  CMMFPtr(const CMMFPtr&) = delete;
  CMMFPtr& operator=(const CMMFPtr&) = delete;

  void Reset(CMMFile* file) {
    if (file) file->Upcount();
    if (m_pFile) m_pFile->Downcount();
    m_pFile = file;
  }
  CMMFile* operator->() const { return m_pFile; }
  CMMFile* get() const { return m_pFile; }

 private:
  CMMFile* m_pFile = nullptr;
};

class CQuibMemoryAccess : public CQuibStorageAccess {
 public:
  CQuibMemoryAccess(NSIO_MNG* mng, NSIO_FLAG flag, unsigned long version);
  ~CQuibMemoryAccess() override;

  int SetFileName(const unsigned char* path) override;
  int GetFileInfo(const unsigned char* path, tagFILEINFO* info) override;
  int Open(const unsigned char* path, DWORD mode, HANDLE* handle) override;
  int Create(const unsigned char* path, HANDLE* handle) override;
  int Read(HANDLE handle, void* buffer, DWORD size) override;
  int Write(HANDLE handle, const void* buffer, DWORD size) override;
  int Seek(HANDLE handle, DWORD offset) override;
  int SeekToBegin(HANDLE handle) override;
  int SeekToEnd(HANDLE handle) override;
  int SetLength(HANDLE handle, DWORD length) override;
  DWORD GetLength(HANDLE handle) override;
  int Lock(HANDLE handle, DWORD offset, DWORD length) override;
  int Unlock(HANDLE handle, DWORD offset, DWORD length) override;
  int Flush(HANDLE handle) override;
  int Close(HANDLE handle) override;
  int IsKindOf() override;
  int SetEndOfFile(HANDLE handle, DWORD length) override;
  int SwitchToReadOnly(HANDLE* handle) override;

  // Copies one shared file into another (made when missing).
  int Copy(const unsigned char* source, unsigned long sourceVersion, const unsigned char* target,
           unsigned long targetVersion);

 private:
  // Whether a file is bound and the handle is one.
  bool Usable(HANDLE handle) const;
  bool IsBound(const unsigned char* path) const;
  // Binds the shared file of the path in that mode; false when there is
  // none (the earlier binding is released in any case).
  bool Bind(const unsigned char* path, DWORD mode);

  char m_szFileName[MMF_NAME_SIZE];
  DWORD m_dwPosition = 0;
  CMMFPtr m_File;
  DWORD m_dwVersion;
};

#endif  // QUIB_DIC_QUIB_MEMORY_ACCESS_H
