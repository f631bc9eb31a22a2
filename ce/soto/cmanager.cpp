// CManager construction. A stand-in until the session construction lands:
// a manager with no session behind it.
#include "ce/soto/cmanager.h"

CManager::CManager() : m_execSubstMode(0) {}

CManager::~CManager() = default;
