/*
 * Keeps the set of open sessions and runs the host's calls against it. QUIBopen constructs a
 * session, registers it and only then initialises it. Requests, closing and the state exchange
 * first pass their handle through Resolve, which answers from the set. Closing takes the session
 * out of the set before destroying it, so later lookups no longer find it. The set and the
 * fallback for a null handle change together under one mutex.
 */
#include "ce/soto/if.h"

#include <mutex>
#include <new>
#include <set>

#include "ce/soto/cmanager.h"
#include "ce/soto/code_warming.h"

namespace {

// The open sessions of the process and the session opened last, which
// stands in for a null handle. Process-wide because session handles are
// process-wide; guarded by the mutex below, which is held only while the
// set or the fallback is read or changed (the host drives each session
// from one thread at a time).
std::mutex g_sessionsLock;
std::set<CManager*>* g_sessions = nullptr;
CManager* pMngDef = nullptr;

void* g_hModule = nullptr;

std::set<CManager*>& Sessions() {
  // Built on first use without locking here, so the caller must already hold g_sessionsLock.
  if (g_sessions == nullptr) g_sessions = new std::set<CManager*>();
  return *g_sessions;
}

void Register(CManager* session) {
  std::lock_guard<std::mutex> lock(g_sessionsLock);
  Sessions().insert(session);
  pMngDef = session;
}

void Unregister(CManager* session) {
  std::lock_guard<std::mutex> lock(g_sessionsLock);
  Sessions().erase(session);
  // The fallback is not handed to an older session: after opening A, then B, and closing B, a null
  // handle finds nothing although A is still open.
  if (pMngDef == session) pMngDef = nullptr;
  if (Sessions().empty()) {
    // The set goes with its last session and the next Register builds a new one, which is why
    // lookups test g_sessions for null.
    delete g_sessions;
    g_sessions = nullptr;
  }
}

// The session a handle stands for: the session opened last for null.
CManager* Resolve(void* session) {
  std::lock_guard<std::mutex> lock(g_sessionsLock);
  if (session == nullptr) return pMngDef;
  if (g_sessions == nullptr) return nullptr;
  // The cast pointer is only compared with the set's keys, never dereferenced.
  auto* manager = static_cast<CManager*>(session);
  return g_sessions->count(manager) != 0 ? manager : nullptr;
}

}  // namespace

int QUIBprocessattach(void* module) {
  g_hModule = module;
  return 1;
}

int QUIBprocessdetach() { return 1; }

int QUIBcmmuInit(unsigned short, QUIBCEPACKET*) { return 0; }

CManager* QUIBCtxtCreate(char* path, NSIO_MNG* io, NSIO_FLAG flag) {
  try {
    // nothrow turns only a failed allocation into null; an exception from the constructor still
    // needs the catch.
    return new (std::nothrow) CManager(path, io, flag);
  } catch (...) {
    return nullptr;
  }
}

int QUIBCtxtDestroy(void* session) {
  try {
    delete static_cast<CManager*>(session);
    return 1;
  } catch (...) {
    return 0;
  }
}

void* QUIBopen(QUIBOPENPARM* parm, char* path, NSIO_MNG* io, NSIO_FLAG flag) {
  CManager* session = QUIBCtxtCreate(path, io, flag);
  if (session == nullptr) return nullptr;
  // Registered before Init, so lookups made while Init runs already find this session.
  Register(session);
  int ok = 0;
  try {
    ok = session->Init(parm);
  } catch (...) {
    ok = 0;
  }
  if (ok) return session;
  Unregister(session);
  QUIBCtxtDestroy(session);
  return nullptr;
}

int QUIBcmmu(unsigned short code, void* session, QUIBCEPACKET* packet) {
  CManager* manager = Resolve(session);
  if (manager == nullptr || !manager->IsUsable() || packet == nullptr) return 0;
  // Ends the warming of this request on every path out.
  struct Warming {
    Warming() { BeginRequestWarming(); }
    ~Warming() { EndRequestWarming(); }
  } warming;
  try {
    manager->quib_int(code, packet);
    return 1;
  } catch (...) {
    return 0;
  }
}

int QUIBclose(void* session) {
  CManager* manager = Resolve(session);
  if (manager == nullptr || !manager->IsClosable()) return 0;
  try {
    // An exception here is dropped so that the session is still unregistered and destroyed.
    manager->DicFileClose();
  } catch (...) {
  }
  Unregister(manager);
  return QUIBCtxtDestroy(manager);
}

QUIB_EXPORT int QUIBgetAllState(void* session, QUIBOPENPARM* parm) {
  // Null is sorted out first because Resolve would turn it into the session opened last.
  CManager* manager = session != nullptr ? Resolve(session) : nullptr;
  if (manager == nullptr || !manager->IsUsable() || parm == nullptr) return 0;
  try {
    manager->GetAllState(parm);
  } catch (...) {
  }
  return 1;
}

QUIB_EXPORT int QUIBchangeAllState(void* session, QUIBOPENPARM* parm) {
  CManager* manager = session != nullptr ? Resolve(session) : nullptr;
  if (manager == nullptr || !manager->IsUsable() || parm == nullptr) return 0;
  try {
    manager->ChangeAllState(parm);
  } catch (...) {
  }
  return 1;
}

CManager* QuibLiveSession(void* session) { return session != nullptr ? Resolve(session) : nullptr; }

CManager* QuibSessionOwning(const void* handle, bool (CManager::*owns)(const void*) const) {
  if (handle == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(g_sessionsLock);
  if (g_sessions == nullptr) return nullptr;
  for (CManager* session : *g_sessions) {
    // The predicate runs with the mutex held, and std::mutex is not recursive, so it must not call
    // back into these lookups.
    if ((session->*owns)(handle)) return session;
  }
  return nullptr;
}

int QuibIsLiveBywayList(const CBywayCandidateMgr* list) {
  if (list == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_sessionsLock);
  if (g_sessions == nullptr) return 0;
  for (const CManager* session : *g_sessions) {
    if (session->OwnsBywayList(list)) return 1;
  }
  return 0;
}
