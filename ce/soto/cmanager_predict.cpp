// CManager: the association engine of prediction. STAND-IN until the
// prediction subsystem lands: the engine's module is never bound, so the
// session's calls into it are never made, there is nothing to end, and an
// association lookup finds nothing.
#include <string>

#include "ce/soto/cmanager.h"

void CManager::initDsyEngine() {}
void CManager::deinitDsyEngine() {}
void CManager::DsySetOnMemory(bool /*on*/) {}
int CManager::DsySetDic(int /*index*/, const char* /*name*/, DWORD /*flag*/) { return 0; }
int CManager::DsyGetDic(int /*index*/, char* /*name*/, DWORD* /*flag*/) { return 0; }
void CManager::DsyCloseSearch() {}
void CManager::DsyKanjiOn() {}
int CManager::DicGetAssociate(int /*mode*/, const WCHAR* key, const unsigned char* /*clauseInfo*/,
                              const CConvertKatuFuzoData* /*ending*/, int /*ancillary*/,
                              const CBunsetu* /*clause*/) {
  // Noted with the key's length, so that the keys tried can be followed.
  m_standIns.Note("DicGetAssociate",
                  key != nullptr ? static_cast<int>(std::char_traits<char16_t>::length(key)) : 0);
  return 0;
}
