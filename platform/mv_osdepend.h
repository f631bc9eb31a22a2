// Operating-system wrappers of the engine: threads, events, mutexes, time,
// named memory maps and modules, over POSIX threads and the host table.
//
// Events are Win32 auto-reset events: a signal stays set until one wait
// takes it, so a signal given before anyone waits is not lost. Mutexes are
// Win32 mutexes: the owner may take one again (and releases it as often),
// and a release by a thread that does not own it fails without harm. Waits
// take a time-out in milliseconds (INFINITE: none) and answer WAIT_OBJECT_0,
// WAIT_TIMEOUT (258) when it runs out, or WAIT_FAILED.
//
// No thread is ever terminated from outside. Closing or terminating a
// thread asks it to stop: from then on every wait of that thread answers
// WAIT_FAILED at once (a wait it is blocked in is woken), which ends the
// workers' loops, and the caller waits until the thread has returned. A
// thread that closes itself is detached instead.
#ifndef QUIB_PLATFORM_MV_OSDEPEND_H
#define QUIB_PLATFORM_MV_OSDEPEND_H

#include "common/win_type.h"
#include "platform/mv_resource.h"
#include "platform/win_define.h"

namespace qbtime {
struct Time_tag;
}

// Entry function of a thread; its result is not used.
typedef DWORD (*QbThreadProc)(void* argument);

// Starts a thread running start(argument); its handle, or null.
void* QbCreateThread(QbThreadProc start, void* argument);
// Ask the thread to stop and wait until it has returned, then release the
// handle (which must not be used again). 0, or an error number of the join.
int QbCloseThread(void* thread);
int QbTerminateThread(void* thread);
// Low: the thread keeps its share of the processor but never preempts the
// thread that wakes it. High: back to the ordinary policy. Null: nothing.
void QbSetThreadPriorityHIGH(void* thread);
void QbSetThreadPriorityLOW(void* thread);

// A new auto-reset event, not set; null when it cannot be made.
void* QbCreateEvent();
void QbDestroyEvent(void* event);
// Sets the event; the signal stays until one wait takes it. Null: nothing.
void QbSetEvent(void* event);
// Clears a signal no wait has taken. Null: nothing.
void QbResetEvent(void* event);
// Waits until the event is set and takes the signal. WAIT_FAILED for null.
DWORD QbWaitForEvent(void* event, DWORD timeout);

// A new mutex; the name is not used (named mutexes do not exist here).
void* QbCreateMutex(const char* name);
void QbDestroyMutex(void* mutex);
// 0 when released, an error number when the caller does not own it; 0 for
// null.
int QbReleaseMutex(void* mutex);
// WAIT_FAILED for null.
DWORD QbWaitForMutex(void* mutex, DWORD timeout);
// Waits until the event is set, takes the signal, then takes the mutex
// within what is left of the time-out. WAIT_OBJECT_0 with the mutex held
// (the caller releases it); when the mutex cannot be had in time the signal
// is given back. WAIT_FAILED when either is null.
DWORD QbWaitForEventMutex(void* event, void* mutex, DWORD timeout);

// Does nothing.
void QbSleep(DWORD milliseconds);

// Named memory maps do not exist on this platform: null, and nothing.
void* QbOpenMapMem(const char* name, DWORD size);
void* QbGetMapPtr(void* map, DWORD size);
void QbUnmapViewOfFile(void* view);
void QbDestroyMapMem(void* map);

// The emulated LoadLibrary, GetProcAddress and FreeLibrary. A name below
// 0x10000 is an ordinal (MAKEINTRESOURCE): shared objects have none, so
// entry N of a module built for this platform is its export "QbOrdinalN".
constexpr char kOrdinalPrefix[] = "QbOrdinal";
void* QbLoadLibrary(const char* path);
void* QbGetProcAddress(void* module, const char* name);
int QbFreeLibrary(void* module);

// The local date packed as year << 16 | month << 8 | day and the time as
// hour << 8 | minute, read from the clock on every call.
void QbGetTime(DWORD* date, WORD* time);
// Fills year, month, day, day of week, hour, minute and second; 1.
int QbGetTime2(qbtime::Time_tag& time);

// There is no kana-lock state on this platform: 0.
int GetCurrentKanaLock();

#endif  // QUIB_PLATFORM_MV_OSDEPEND_H
