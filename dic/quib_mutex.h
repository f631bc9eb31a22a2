// A named, machine-wide mutex of the Win32 emulation: created or opened by
// name, waited for, released and closed when the wrapper goes.
//
// The emulation creates no named mutex on this platform, so Create and
// Open always fail there and the wrapper never holds a lock.
#ifndef QUIB_DIC_QUIB_MUTEX_H
#define QUIB_DIC_QUIB_MUTEX_H

#include "common/win_type.h"

class CQuibMutex {
 public:
  CQuibMutex() = default;
  virtual ~CQuibMutex();
  CQuibMutex(const CQuibMutex&) = delete;
  CQuibMutex& operator=(const CQuibMutex&) = delete;

  // Creates the mutex; 1 when a handle came back. A new mutex is held by
  // this wrapper from the start; one whose name existed is not.
  int Create(const char* name);
  // Opens an existing mutex; 1 when a handle came back.
  int Open(const char* name);
  // Waits without a time limit and becomes owner; nothing without a handle.
  void WaitForSingle();
  int IsOwner() const { return m_hMutex != nullptr && m_bOwner; }
  // Releases the mutex when owner and closes it; nothing without a handle.
  void Close();

 private:
  HANDLE m_hMutex = nullptr;
  int m_bOwner = 0;
};

#endif  // QUIB_DIC_QUIB_MUTEX_H
