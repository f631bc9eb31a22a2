// CWickettEngine. STAND-IN (see wickett_engine.h): the answers of an
// engine whose module is not loaded.
#include "reference/wickett_engine.h"

#include <cstdio>

#include "platform/windows.h"

int CWickettEngine::Init(const char* module, WORD option, int) {
  if (module) std::snprintf(m_szModulePath, sizeof m_szModulePath, "%s", module);
  m_wOption = option;
  return 1;
}

int CWickettEngine::Dic_Unlock() {
  if (m_nLockCount >= 2) return --m_nLockCount;
  m_nLockCount = 0;
  return 0;
}

DWORD CWickettEngine::GetBkColor(DWORD) { return GetSysColor(24); }
DWORD CWickettEngine::GetTextColor(DWORD) { return GetSysColor(23); }

int CWickettEngine::LoadDRMLib() {
  if (m_bLoadTried) return 0;
  m_bLoadTried = 1;
  // With the module allowed, its load is what fails here.
  if (m_wOption & DRM_ENABLE_RECORD) m_nStatus = -2;
  return 0;
}
