// Storage strategies: how a dictionary file's bytes are reached without
// knowing where they live. A strategy holds no file of its own; it hands
// out an opaque handle from Open or Create and takes it back on every later
// call. CQuibFileAccess works on the file itself through the OS layer; the
// memory strategy works on a whole file held in a shared block.
#ifndef QUIB_DIC_QUIB_STORAGE_ACCESS_H
#define QUIB_DIC_QUIB_STORAGE_ACCESS_H

#include "common/nsio.h"
#include "dic/dic_lib_unix.h"

// Values of IsKindOf.
enum : int { STORAGE_KIND_FILE = 0, STORAGE_KIND_MEMORY = 1 };

// Room of a permitted-path prefix.
constexpr size_t kDicPrefixSize = 1024;

class CQuibStorageAccess {
 public:
  CQuibStorageAccess(NSIO_MNG* mng, NSIO_FLAG flag);
  virtual ~CQuibStorageAccess();
  CQuibStorageAccess(const CQuibStorageAccess&) = delete;
  CQuibStorageAccess& operator=(const CQuibStorageAccess&) = delete;

  virtual int SetFileName(const unsigned char* path) = 0;
  virtual int GetFileInfo(const unsigned char* path, tagFILEINFO* info) = 0;
  virtual int Open(const unsigned char* path, DWORD mode, HANDLE* handle) = 0;
  virtual int Create(const unsigned char* path, HANDLE* handle) = 0;
  virtual int Read(HANDLE handle, void* buffer, DWORD size) = 0;
  virtual int Write(HANDLE handle, const void* buffer, DWORD size) = 0;
  virtual int Seek(HANDLE handle, DWORD offset) = 0;
  virtual int SeekToBegin(HANDLE handle) = 0;
  virtual int SeekToEnd(HANDLE handle) = 0;
  virtual int SetLength(HANDLE handle, DWORD length) = 0;
  // The length, or 0xFFFFFFFF on failure.
  virtual DWORD GetLength(HANDLE handle) = 0;
  virtual int Lock(HANDLE handle, DWORD offset, DWORD length) = 0;
  virtual int Unlock(HANDLE handle, DWORD offset, DWORD length) = 0;
  virtual int Flush(HANDLE handle) = 0;
  virtual int Close(HANDLE handle) = 0;
  virtual int IsKindOf() = 0;
  virtual int SetEndOfFile(HANDLE handle, DWORD length) = 0;
  virtual int SwitchToReadOnly(HANDLE* handle) = 0;

 protected:
  // The permitted-path prefix handed to the OS layer (empty: the allowed
  // folders only).
  char m_szPrefix[kDicPrefixSize];
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

class CQuibFileAccess : public CQuibStorageAccess {
 public:
  CQuibFileAccess(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CQuibFileAccess() override;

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

  // Copies a file: 0 unless both paths are non-empty, and 0 then too, since
  // the OS layer cannot copy files.
  int Copy(const unsigned char* source, const unsigned char* target);
};

#endif  // QUIB_DIC_QUIB_STORAGE_ACCESS_H
