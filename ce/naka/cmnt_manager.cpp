// CCmntManager. STAND-IN until the proof-reading and comments subsystem
// lands: a manager that holds no comments.
#include "ce/naka/cmnt_manager.h"

#include "ce/naka/cmnt_kind.h"

CCmntManager::~CCmntManager() = default;

void CCmntManager::initCmnt(short) {}
void CCmntManager::moveCmntLeft(short) {}
void CCmntManager::sortYoureiCmnt(const HTBL*, short) {}
CYoureiComment* CCmntManager::getYoureiCmnt() const { return nullptr; }
void CCmntManager::initYoureiCmnt() {}
void CCmntManager::updateAllCmnt(int) {}
void CCmntManager::updateCmnt(short, const WCHAR*) {}
void CCmntManager::clearWordCmntStr(short) {}
int CCmntManager::getYoureiID(const tagCMNTGET&) { return 0; }
int CCmntManager::getYoureiSubID(const tagCMNTGET&) { return 0; }

// CCmntString. STAND-IN: no clause has a comment text, and no record gives
// a display text.
int CCmntString::getCmntStrLen(short) { return 0; }
void CCmntString::clearKouseiCmntStr(short) {}
int CCmntString::getWordCmntStrLen(short) { return 0; }
const WCHAR* CCmntString::getWordCmntStr(short) { return nullptr; }
int CCmntString::MakeCmntStr(const tagCMNTGET&, WCHAR* out, int, int) {
  if (out != nullptr) out[0] = 0;
  return 0;
}

// Whether the proof-reading settings switch a comment kind on. STAND-IN:
// every kind is.
int bIsValidCmnt(const tagCMNTGET&, const CConvertEngine*, int) { return 1; }
