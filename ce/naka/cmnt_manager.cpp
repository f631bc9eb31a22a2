// CCmntManager. STAND-IN until the proof-reading and comments subsystem
// lands: a manager that holds no comments.
#include "ce/naka/cmnt_manager.h"

CCmntManager::~CCmntManager() = default;

void CCmntManager::initCmnt(short) {}
void CCmntManager::sortYoureiCmnt(const HTBL*, short) {}
CYoureiComment* CCmntManager::getYoureiCmnt() const { return nullptr; }
