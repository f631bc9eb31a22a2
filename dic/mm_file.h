// A whole dictionary file held in a named memory block that every process
// of the machine can map, so that several processes share one image of a
// dictionary and see each other's changes. Reached only through the memory
// storage strategy (quib_memory_access.h), which binds it by path through
// CMMFile::Instance; the objects of one process are kept in one list and
// shared by reference count.
//
// Named mutexes and file mappings come from the emulation and the engine's
// OS layer, which make none on this platform: Instance fails at its first
// step (the list mutex) with last error 0 and no CMMFile ever exists. The
// rest is what the file does where those calls succeed.
//
// Names: a prefix chosen by the dictionary version ("QUIB20" in it reads
// "QUIB16" to "QUIB19" for those versions and "QUIBPLAIN" for plain
// dictionaries), then the path (ASCII letters raised, "\" turned into "_",
// double-byte characters kept) and, for the generation index and the data
// block, "_" and eight characters of the serial number.
#ifndef QUIB_DIC_MM_FILE_H
#define QUIB_DIC_MM_FILE_H

#include <vector>

#include "common/nsio.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_mutex.h"

constexpr DWORD kMMFPlainVersion = 40960;

// Modes of Instance.
enum : DWORD { MMF_OPEN = 1, MMF_OPEN_OR_CREATE = 2, MMF_CREATE = 4 };

// The kinds of named object of a shared file.
enum MMFNameKind {
  MMF_NAME_LIST_MUTEX,      // guards the process list of one version
  MMF_NAME_OP_MUTEX,        // taken for each change of shared state
  MMF_NAME_PRESENCE_MUTEX,  // exists while some process shares the path
  MMF_NAME_COMMON,          // the common record
  MMF_NAME_INDEX,           // the index of one data generation
  MMF_NAME_DATA,            // the file's bytes
};

// The prefix of a named object for a dictionary version.
void MMFNamePrefix(MMFNameKind kind, DWORD version, char* out, size_t size);

// The common record of a shared file: fifteen 32-bit words.
struct tagMMFCMNINDEX {
  DWORD dwSerialNo;   // serial number of the current data generation
  DWORD dwShareMode;  // 0, or the access mask of the first opener
  DWORD dwOpenCount;  // open handles over all processes
  DWORD dwLength;     // data length
  tagFILEINFO FileInfo;
  DWORD bReadOnly;      // the file could only be opened for reading
  DWORD bWriteAccess;   // write access enabled for the data block
  DWORD bRemote;        // the file lies on a remote drive
  DWORD bEndOfFileSet;  // the end of file was set once
};
static_assert(sizeof(tagMMFCMNINDEX) == 60, "common record of a shared file");

// The index of one data generation.
struct tagMMFINDEX {
  DWORD dwSerialNo;
  DWORD dwMapCount;  // mappings of the data block
  DWORD dwCapacity;  // bytes of the data block
};
static_assert(sizeof(tagMMFINDEX) == 12, "index of a data generation");

enum { MMF_NAME_SIZE = 264 };

class CShareName {
 public:
  explicit CShareName(const char* prefix = "");
  virtual ~CShareName() = default;
  // Appends the converted path and, unless the serial is all ones, the
  // serial part. 0, with the bare prefix kept, when the prefix, the path
  // and 14 more characters would pass 260: two long paths must not share
  // one name.
  int Set(const char* path, DWORD serial);
  const char* Get() const { return m_szName; }
  char* Get() { return m_szName; }
  DWORD GetSerialNo() const { return m_dwSerial; }
  // Replaces everything from the last "_" by the serial part; the old serial.
  DWORD SetSerialNo(DWORD serial);

 private:
  char m_szName[MMF_NAME_SIZE];
  DWORD m_dwSerial;
};

// "_" and eight characters 0x30 + the four bits of the serial from bit
// 14 - 2k upwards (k = 0 to 7), into out (10 bytes).
void MMFSerialPart(DWORD serial, char* out);

class CRefCount {
 public:
  virtual ~CRefCount() = default;
  CRefCount* Upcount() {
    ++m_nCount;
    return this;
  }
  // At zero the object deletes itself.
  void Downcount() {
    if (--m_nCount <= 0) delete this;
  }

 protected:
  int m_nCount = 0;
};

template <typename T>
class CFileMapping {
 public:
  ~CFileMapping() { Unmap(); }
  // Creates or opens the named block and maps it; false when either fails.
  bool Map(const char* name, DWORD size, DWORD access) {
    Unmap();
    m_hMapping = CreateMMFHandle(name, size);
    if (!m_hMapping) return false;
    m_pView = static_cast<T*>(MapViewOfMMFile(m_hMapping, access));
    if (!m_pView) {
      Unmap();
      return false;
    }
    m_dwAccess = access;
    m_dwSize = size;
    return true;
  }
  void Unmap() {
    if (m_pView) UnmapViewOfMMFile(m_pView);
    if (m_hMapping) CloseMMFHandle(m_hMapping);
    m_pView = nullptr;
    m_hMapping = nullptr;
    m_dwSize = 0;
  }
  T* View() const { return m_pView; }
  DWORD Size() const { return m_dwSize; }
  CShareName& Name() { return m_Name; }

 private:
  HANDLE m_hMapping = nullptr;
  T* m_pView = nullptr;
  CShareName m_Name;
  DWORD m_dwAccess = 0;
  DWORD m_dwSize = 0;
};

class CMMFile : public CRefCount {
 public:
  explicit CMMFile(DWORD version);
  ~CMMFile() override;

  // The listed file of the path, or a new one set up and loaded; null for
  // an empty path, for a listed path in MMF_CREATE mode, and on every
  // failure. The caller raises the count.
  static CMMFile* Instance(const char* path, DWORD version, DWORD mode);
  // Whether some process shares the path (its presence mutex exists).
  static int IsSharedFile(const char* path, DWORD version);
  // The recorded information of a shared path, else the file's own.
  static int GetFileInfo(const char* path, tagFILEINFO* info, DWORD version, NSIO_MNG* mng,
                         NSIO_FLAG flag);

  virtual const char* GetFileName() const { return m_szFileName; }
  virtual int Open(DWORD mode, HANDLE* handle);
  virtual int Close();
  virtual int Read(HANDLE handle, void* buffer, DWORD offset, DWORD size);
  virtual int Write(HANDLE handle, const void* buffer, DWORD offset, DWORD size);
  virtual int SetLength(HANDLE handle, DWORD length);
  // The data length, or 0xFFFFFFFF when not loaded.
  virtual DWORD GetLength();
  virtual int GetFileInfo(tagFILEINFO* info);
  virtual int Flush(DWORD offset, DWORD length);
  virtual int Lock(DWORD offset, DWORD length);
  virtual int Unlock(DWORD offset, DWORD length);
  virtual int Copy(CMMFile* source);
  virtual int SetEndOfFile(DWORD length);
  virtual int SwitchToReadOnly(HANDLE* handle);
  virtual int SetShareName(const char* path);
  virtual int Load(DWORD minimum, DWORD mode);
  virtual int Unload();
  virtual int IsLatestData();
  virtual int EnableWriteAccess(int enable);
  virtual int ExpandShareDataSize(DWORD minimum);
  virtual int UpdateShareData();
  virtual int AdjustEndOfFile();
  virtual int SetLatestData();

  void SetFileManager(NSIO_MNG* mng, NSIO_FLAG flag) {
    m_pMng = mng;
    m_Flag = flag;
  }

 private:
  // The mutex of this path's operations, held for one operation.
  bool TakeOpMutex(CQuibMutex* mutex);
  tagMMFCMNINDEX* Common() const { return m_pCommon ? m_pCommon->View() : nullptr; }
  bool Writable() const;
  // Maps the data block of the current index over the open file.
  bool MapData(DWORD capacity, bool write);
  void TouchPages();
  int NewGeneration(DWORD minimum, int writeAccess);

  char m_szFileName[MMF_NAME_SIZE];
  HANDLE m_hFile = nullptr;
  DWORD m_dwMode = 0xFFFFFFFFu;
  int m_nOpenCount = 0;
  CFileMapping<char>* m_pData = nullptr;
  CFileMapping<tagMMFINDEX>* m_pIndex = nullptr;
  CFileMapping<tagMMFCMNINDEX>* m_pCommon = nullptr;
  CShareName m_OpMutexName;
  int m_bLoaded = 0;
  CQuibMutex m_Presence;
  DWORD m_dwVersion;
  char m_szPrefix[1024] = "";
  NSIO_MNG* m_pMng = nullptr;
  NSIO_FLAG m_Flag = 0;
};

#endif  // QUIB_DIC_MM_FILE_H
