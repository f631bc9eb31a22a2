// CCmntManager. STAND-IN until the proof-reading and comments subsystem
// lands: a manager that holds no comments.
#include "ce/naka/cmnt_manager.h"

CCmntManager::~CCmntManager() = default;

void CCmntManager::initCmnt(short) {}
void CCmntManager::sortYoureiCmnt(const HTBL*, short) {}
CYoureiComment* CCmntManager::getYoureiCmnt() const { return nullptr; }
void CCmntManager::initYoureiCmnt() {}
void CCmntManager::updateAllCmnt(int) {}
void CCmntManager::clearWordCmntStr(short) {}
int CCmntString::getCmntStrLen(short) { return 0; }
void CCmntString::clearKouseiCmntStr(short) {}
