// The engine entries of the session layer: process attach, creating,
// addressing and destroying sessions, and the whole-state exchange.
//
// A session handle comes from the host, so it is outside input: every
// entry first looks the handle up among the sessions this process opened
// and has not closed, and treats any other value as no session. A null
// handle stands for the session opened last.
#ifndef QUIB_CE_SOTO_IF_H
#define QUIB_CE_SOTO_IF_H

#include "common/nsio.h"
#include "common/quib_openparm.h"
#include "common/quibce_packet.h"
#include "platform/quib_export.h"

class CManager;
class CBywayCandidateMgr;

// Keeps the module handle (it names the built-in blocks); 1.
int QUIBprocessattach(void* module);
int QUIBprocessdetach();
// Does nothing; 0.
int QUIBcmmuInit(unsigned short code, QUIBCEPACKET* packet);

// A constructed session (not yet initialised), or null.
CManager* QUIBCtxtCreate(char* path, NSIO_MNG* io, NSIO_FLAG flag);
// Destroys a session; 1 (also for null), 0 when its destruction failed.
int QUIBCtxtDestroy(void* session);

// Opens a session from the open parameters: the handle, or null.
void* QUIBopen(QUIBOPENPARM* parm, char* path, NSIO_MNG* io, NSIO_FLAG flag);
// Runs one request: 1 when it ran, 0 when there is no such usable session,
// no packet, or the request failed.
int QUIBcmmu(unsigned short code, void* session, QUIBCEPACKET* packet);
// Closes a session: 1 done, 0 refused or failed. A session disabled by a
// failed analyser is closed too.
int QUIBclose(void* session);

// GetAllState / ChangeAllState of a usable session; 0 and nothing done for
// a null or unknown handle.
// Exported under these names.
QUIB_EXPORT int QUIBgetAllState(void* session, QUIBOPENPARM* parm);
QUIB_EXPORT int QUIBchangeAllState(void* session, QUIBOPENPARM* parm);

// The session of a handle when it is one of this process's open sessions,
// else null (a null handle is not resolved here).
CManager* QuibLiveSession(void* session);
// 1 when `list` is the side-candidate list of an open session.
int QuibIsLiveBywayList(const CBywayCandidateMgr* list);
// The open session that owns `handle` by `owns`, else null (also for null).
CManager* QuibSessionOwning(const void* handle, bool (CManager::*owns)(const void*) const);

#endif  // QUIB_CE_SOTO_IF_H
