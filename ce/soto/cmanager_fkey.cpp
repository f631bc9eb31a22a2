// CManager: function numbers of keys and their enable bits.
#include "ce/soto/cmanager.h"

// STAND-IN until the key assignment lookups land: no key has a function
// number yet, so the function-key information of the data block holds -1
// (0xFFFF) everywhere.
short CManager::GetFkeynoFromAAJ(unsigned short /*key*/, unsigned long /*bit*/) { return -1; }

void CManager::FKval(short n) {
  if (n < 0 || n >= FKEY_FUNC_COUNT) return;
  m_fkValid[n / 8] = static_cast<BYTE>(m_fkValid[n / 8] | (1u << (n % 8)));
}

void CManager::FKinval(short n) {
  if (n < 0 || n >= FKEY_FUNC_COUNT) return;
  m_fkValid[n / 8] = static_cast<BYTE>(m_fkValid[n / 8] & ~(1u << (n % 8)));
}

int CManager::FKVget(short n) const {
  if (n < 0 || n >= FKEY_FUNC_COUNT) return 1;
  return (m_fkValid[n / 8] >> (n % 8)) & 1 ? 0 : 1;
}
