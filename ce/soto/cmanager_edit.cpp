// Editing procedures of CManager that the engine state calls. Stand-ins
// until the editing subsystem lands: each gives the neutral answer (nothing
// converted, nothing replaced).
#include "ce/soto/cmanager.h"

// Threads can be made until a probe finds otherwise.
int fEnableThread = 1;

short CManager::RomKanEx(const unsigned char* /*src*/, const unsigned char* /*attr*/,
                         const unsigned char* /*flags*/, short /*length*/, unsigned char* /*kana*/,
                         unsigned char* /*kanaAttr*/, unsigned char* /*kanaFlags*/, short* kanaLen,
                         short* consumed, short* offsets) {
  if (kanaLen != nullptr) *kanaLen = 0;
  if (consumed != nullptr) *consumed = 0;
  if (offsets != nullptr) offsets[0] = 0;
  return 0;
}

unsigned char CManager::CharReplace(unsigned char /*previous*/, unsigned char current) {
  return current;
}

short CManager::ChangeKanaReadSource(short, short, short, short, unsigned char*, unsigned char*,
                                     unsigned char*, short*, short*, unsigned char*, unsigned char*,
                                     unsigned char*) {
  return 0;
}

unsigned short CManager::GetExecSubstMode() { return m_execSubstMode; }

// The background analysis thread, the decision-history replica, the sort
// order, romaji shift and the buffer pointers: nothing is made yet, so
// there is nothing to set up or release.
void CManager::CreateSyncObjects() {}
void CManager::DeleteSyncObjects() {}
void CManager::CheckDeleteThread() {}
void CManager::DeInitDecHisReplica() {}
void CManager::ClearKohoSortOrg() {}
void CManager::InitRomanShiftMode() {}
void CManager::BufPtrReset() {}
void CManager::SubstLearn_StopRecordCorrection() {}

// The links to the spell-check and kanji-information libraries are not made
// yet: the session runs without them.
int CManager::InitSpellCheckIF(tag_SPELLCHECKDATA* /*data*/) { return 0; }
int CManager::InitKseIF(const char* /*libraryPath*/, const char* /*dataPath*/) { return 0; }
