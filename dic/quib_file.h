// CQuibFile: the dictionary engine's file object.
//
// It names one dictionary file by its full path, keeps the open handle, the
// open mode and the dictionary version, and gives the dictionary classes
// positioned whole-buffer reads and writes: every on-disk structure pairs a
// Seek with one Read or Write of the whole structure. The Seek is only
// noted and the Read or Write after it works at that place in one call
// (such pairs run for every block a lookup loads, and for every piece a
// store writes); the handle's position follows only when something else
// needs it. Every operation goes
// to the engine's OS layer, which keeps one writer or many readers per path
// in the process and a lock per handle between processes.
//
// Failures set the engine's last error: 3 a file that is not there
// (GetFileInfo), 5 a handle that is already open (Open, Create), 1 a path
// outside the allowed folders, and 0 for a failure of the OS layer.
#ifndef QUIB_DIC_QUIB_FILE_H
#define QUIB_DIC_QUIB_FILE_H

#include <map>
#include <vector>

#include "common/nsio.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_storage_access.h"
#include "dic/shared_reads.h"

// Versions of a file object: plain dictionaries of format version 160, and
// every other kind.
constexpr DWORD kDicVersionPlain = 40960;
constexpr DWORD kDicVersionStandard = 20;

// Room of the file name; callers keep paths to at most 260 bytes.
constexpr size_t kDicFileNameSize = 264;

class CQuibFile {
 public:
  // The open mode stays unset (0, which opens for reading) until the caller
  // sets it; every caller does before the first Open().
  CQuibFile(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  // Closes an open or parked handle (failure ignored) and frees the folder
  // names.
  virtual ~CQuibFile();
  CQuibFile(const CQuibFile&) = delete;
  CQuibFile& operator=(const CQuibFile&) = delete;

  // Stores the path; the version is refreshed from the file at once through
  // an open handle, else when it is first asked for. An open handle
  // is kept; a parked one is closed, and the reads kept of the file are
  // forgotten, when the name changes. A path that does
  // not fit the name (263 bytes) leaves the name empty and answers 0 with
  // last error 1, so no other file is ever named.
  virtual int SetFileName(const unsigned char* path);
  virtual const unsigned char* GetFileName();
  // Closes an open or parked handle first when the mode differs; 1.
  virtual int SetOpenMode(DWORD mode);
  virtual int SetShareMode(DWORD mode);
  // Hands back in `out` (when not null) what the previous call recorded,
  // then records the present information of the file: 1 when it exists,
  // else last error 3 and 0.
  virtual int GetFileInfo(tagFILEINFO* out);
  // The present information of the file in `out`, from one lookup (as
  // GetFileInfo twice would give it): 1 when it exists, else as GetFileInfo.
  int GetPresentFileInfo(tagFILEINFO* out);
  virtual int Open();
  virtual int Open(const unsigned char* path, DWORD mode);
  // Creates the file for writing (or empties it), as its one writer.
  virtual int Create();
  virtual int Create(const unsigned char* path);
  virtual int Seek(DWORD offset);
  virtual int SeekToBegin();
  virtual int SeekToEnd();
  virtual int SetLength(DWORD length);
  // The length (the position is left at the end), or 0xFFFFFFFF.
  virtual DWORD GetLength();
  // Reads exactly `size` bytes at the current position; 0 without an error
  // for a null buffer or size 0; a short read fails.
  virtual int Read(void* buffer, DWORD size);
  // 0 without an error for size 0.
  virtual int Write(const void* buffer, DWORD size);
  virtual int Lock(DWORD offset, DWORD length);
  virtual int Unlock(DWORD offset, DWORD length);
  virtual int Flush();
  // 1 when nothing is open; a failed close keeps the handle. A parked
  // handle is closed as well.
  virtual int Close();
  // Between two commands the open handle may be parked (dParkFile): it
  // stays open, but holds no lock and no place in the OS layer's list, so
  // that another engine object or process may write the file meanwhile.
  // 1; a handle the layer cannot park is closed instead (Close's answer).
  int Park();
  // Takes the parked handle back in the open mode: 1 when it is open again
  // and nothing changed the file on disk since it was parked; 0 when there
  // was none, or the file changed or cannot be had that way (the handle is
  // gone: the caller opens afresh); -1, with the last error of a failed
  // open, when another process held the lock for the whole wait.
  // A handle open for reading only comes back without its lock: the
  // tables and reads kept in memory serve the command as long as nothing
  // changed the file (the caller checks the change count with PeekFromFile),
  // and the lock is taken only when the handle would touch the file itself.
  int Resume();
  bool IsParked() const { return m_hParked != INVALID_HANDLE_VALUE; }
  bool IsLockDeferred() const { return m_bLockDeferred; }
  // Takes the lock of a handle resumed without it (nothing to do
  // otherwise): 1 when the file is still as the resume found it
  // (DeferredLockHolds agrees); 0 when another process changed it since,
  // and -1 when another process held it for the whole wait, both with the
  // handle closed and the last error of a busy file, so that nothing of the
  // file is read under a picture of it that no longer holds, and the next
  // open reads it afresh.
  int TakeDeferredLock();
  // How many times, in this process, a deferred lock found the file
  // changed since its resume (the 0 answer of TakeDeferredLock, not the -1
  // of a lock held elsewhere throughout): a command that failed on such a
  // change, and only reads, may run again from its start and open the file
  // afresh under its lock.
  static unsigned long ChangedSinceResumeCount();
  // Whether the handle was last closed by a deferred lock that found the
  // file changed (any open, resume or other close clears it); asking
  // clears it too.
  bool TakeClosedOnChange() {
    const bool closed = m_bClosedOnChange;
    m_bClosedOnChange = false;
    return closed;
  }
  // Reads `size` bytes at `offset` from the file without taking a deferred
  // lock: for one field that a writer changes with a single write.
  int PeekFromFile(DWORD offset, void* buffer, DWORD size);
  // 1 when no file has the name, or an empty one does (dIsAbsentOrEmpty).
  int IsAbsentOrEmpty() {
    return dIsAbsentOrEmpty(reinterpret_cast<const char*>(m_szFileName), m_pMng, m_Flag);
  }
  virtual int SetFolderName(const unsigned char* folder, const unsigned char* subfolder);
  // The file name is already the full path: nothing to do.
  virtual int MakeFullPath();

  // Reads the low byte of the format version word (offset 19 of the common
  // header) of `path`: 1 when read, with `plain` 1 for a plain dictionary
  // (160), else 0.
  int IsPlainDic(const unsigned char* path, int& plain);
  // Refreshes the version from the file (by its name, or through the open
  // handle, leaving the position at 20); unchanged when the byte cannot be
  // read.
  void UpdateDicVersion();

  // Keeps what positioned reads of this file found, so that a later read of
  // the same bytes, in this command or after a park and resume, does not
  // go to the file again. Only for a file whose every change this object
  // learns of: its own writes (which drop the reads they overlap), a new
  // length, or a reload after the check of its change count
  // (ForgetKeptReads). Off by default.
  void KeepReads() { m_bKeepReads = true; }
  void ForgetKeptReads();
  // A close or an open afresh sets the kept reads aside: the file may change
  // while no handle holds it, and only the caller's check after the open
  // (the change count under the open's lock) tells that it did not. Then
  // TakeBackKeptReads makes them the file's again; anything that forgets
  // the reads, or a write over them, drops them aside too.
  void TakeBackKeptReads();
  // For a file that keeps its reads: goes up whenever its reads are
  // forgotten or set aside, and at every write of its own, so that what was
  // made of those bytes (parsed blocks) is known stale once it moved. It
  // stays put for other files.
  DWORD GetReadsGeneration() const { return m_dwReadsGeneration; }
  // Reads `size` bytes at `offset` from the file itself, never from what
  // is kept; the position is left after them.
  int ReadFromFile(DWORD offset, void* buffer, DWORD size);
  // Goes up at every open, creation, close, park and resume, lock change,
  // new length, and write that failed or went to a place not noted. While
  // it stays put, a handle that may write has held the file's exclusive
  // lock throughout, and every change of the file was a write of its own
  // that WroteAt was told of.
  DWORD GetHoldGeneration() const { return m_dwHoldGeneration; }

  // The version, read from the file the first time it is asked for after
  // SetFileName named the file with no handle open: through the handle (a
  // positioned read of the byte, the position kept) once the file is open,
  // else by its name. Naming a file thus opens it only when it is used,
  // and then once: a session names each dictionary several times before
  // it reads one.
  DWORD GetVersion();
  DWORD GetOpenMode() const { return m_dwOpenMode; }
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

 protected:
  // Turns a failure of the OS layer on the file name into the last error:
  // 1 when the name lies outside the allowed folders, else 0.
  int OsFailure();
  // Closes a parked handle, if any.
  void DropParked();
  // Whether what the object loaded of the file still holds once the
  // deferred lock is taken (`unchanged`: the file's status is as the resume
  // found it, under the lock); the dictionary compares the change count.
  virtual int DeferredLockHolds(int unchanged) { return unchanged; }
  // Told of every write of this object that landed whole at its noted
  // place, as soon as it did.
  virtual void WroteAt(DWORD /*offset*/, const void* /*bytes*/, DWORD /*size*/) {}
  // The deferred lock, when the handle still waits for it, before the
  // handle touches the file: false when it could not be had.
  bool Locked() { return !m_bLockDeferred || TakeDeferredLock() > 0; }
  // Takes the identity for the shared reads from the file now open; none
  // for a file that may be written.
  void TakeSharedIdentity();
  // Moves the handle's position to where the last Seek and Reads left it
  // (they only note it, and read at it in one call); 0 when the move fails.
  // Whatever works on m_hFile itself and depends on its position calls this
  // first.
  int SyncPosition();

  HANDLE m_hFile;  // INVALID_HANDLE_VALUE while closed
  HANDLE m_hParked = INVALID_HANDLE_VALUE;  // a parked handle (m_hFile closed)
  bool m_bLockDeferred = false;  // m_hFile resumed without its lock, not taken yet
  bool m_bClosedOnChange = false;  // see TakeClosedOnChange
  // The position a Seek set and the Reads after it advanced, not yet the
  // handle's own; valid while m_bPositionPending.
  DWORD m_dwPosition = 0;
  bool m_bPositionPending = false;
  // The identity under which positioned reads go through the process's
  // shared reads: set while the file is open for reading only and keeps no
  // reads of its own.
  shared_reads::FileIdentity m_SharedIdentity;
  // Kept reads by offset and size, and their bytes in all; those set aside
  // at the last close or open, until they are taken back or dropped.
  using KeptReads = std::map<std::pair<DWORD, DWORD>, std::vector<BYTE>>;
  bool m_bKeepReads = false;
  KeptReads m_KeptReads;
  size_t m_nKeptBytes = 0;
  KeptReads m_AsideReads;
  size_t m_nAsideBytes = 0;
  DWORD m_dwReadsGeneration = 0;
  DWORD m_dwHoldGeneration = 0;
  // Sets the kept reads aside (a close, an open afresh).
  void SetKeptReadsAside();
  // Drops the kept reads, and those set aside, that hold a byte of
  // [offset, offset + size).
  void DropKeptReads(DWORD offset, DWORD size);
  // The file's status at the last resume, or st_ino 0 once the handle
  // wrote (the park then takes it afresh).
  struct stat m_ParkedStat = {};
  unsigned char m_szFileName[kDicFileNameSize];
  tagFILEINFO m_FileInfo;         // what the last GetFileInfo found
  DWORD m_dwOpenMode;             // DIC_ACCESS_*
  unsigned char* m_pszSubFolder;  // owned copies, or null
  unsigned char* m_pszFolder;
  DWORD m_dwVersion;  // kDicVersionStandard or kDicVersionPlain
  bool m_bVersionPending = false;  // the named file's version not read yet
  DWORD m_dwReserved;
  char m_szPrefix[kDicPrefixSize];  // permitted-path prefix; empty
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_DIC_QUIB_FILE_H
