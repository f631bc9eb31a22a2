#include "dic/quib_mutex.h"

#include "platform/windows.h"

CQuibMutex::~CQuibMutex() { Close(); }

int CQuibMutex::Create(const char* name) {
  Close();
  // Initial ownership is asked for, so that a wrapper that made the mutex
  // new really holds it when it counts itself owner; for a name that
  // existed the request is ignored and the wrapper must wait.
  m_hMutex = CreateMutex(nullptr, TRUE, name);
  if (!m_hMutex) return 0;
  m_bOwner = GetLastError() != static_cast<DWORD>(ERROR_ALREADY_EXISTS) ? 1 : 0;
  return 1;
}

int CQuibMutex::Open(const char* name) {
  Close();
  m_hMutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, name);
  return m_hMutex != nullptr ? 1 : 0;
}

void CQuibMutex::WaitForSingle() {
  if (!m_hMutex) return;
  m_bOwner = 0;
  WaitForSingleObject(m_hMutex, INFINITE);
  m_bOwner = 1;
}

void CQuibMutex::Close() {
  if (!m_hMutex) return;
  if (m_bOwner) {
    ReleaseMutex(m_hMutex);
    m_bOwner = 0;
  }
  CloseHandle(m_hMutex);
  m_hMutex = nullptr;
}
