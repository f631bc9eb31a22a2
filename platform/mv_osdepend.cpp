#include "platform/mv_osdepend.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <string>

#include "platform/cm_dlopen.h"
#include "platform/qbtime.h"
#include "platform/win_api.h"

namespace {

// A lock and a condition on the monotonic clock: the base of events and
// mutexes, and what a stopping thread is woken through.
struct Waitable {
  pthread_mutex_t lock;
  pthread_cond_t changed;

  Waitable() {
    pthread_mutex_init(&lock, nullptr);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&changed, &attr);
    pthread_condattr_destroy(&attr);
  }
  ~Waitable() {
    pthread_cond_destroy(&changed);
    pthread_mutex_destroy(&lock);
  }
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

  // Called with lock held.
  void Broadcast() { pthread_cond_broadcast(&changed); }
  void WakeAll() {
    pthread_mutex_lock(&lock);
    Broadcast();
    pthread_mutex_unlock(&lock);
  }
};

struct Event : Waitable {
  bool signaled = false;  // guarded by lock
};

struct Mutex : Waitable {
  bool owned = false;  // these three guarded by lock
  pthread_t owner{};
  unsigned depth = 0;
};

// A thread made by QbCreateThread. The record is the thread's handle.
struct Thread {
  pthread_t id{};
  QbThreadProc start = nullptr;
  void* argument = nullptr;
  std::atomic<bool> stop{false};
  std::atomic<bool> detached{false};
  pthread_mutex_t lock;         // guards waiting
  Waitable* waiting = nullptr;  // what the thread is blocked on, if anything

  Thread() { pthread_mutex_init(&lock, nullptr); }
  ~Thread() { pthread_mutex_destroy(&lock); }

  void SetWaiting(Waitable* w) {
    pthread_mutex_lock(&lock);
    waiting = w;
    pthread_mutex_unlock(&lock);
  }

  // Raises the stop flag and wakes the wait the thread is blocked in.
  void RequestStop() {
    stop = true;
    pthread_mutex_lock(&lock);
    if (waiting) waiting->WakeAll();
    pthread_mutex_unlock(&lock);
  }
};

// The record of the calling thread when QbCreateThread made it, else null.
thread_local Thread* tSelf = nullptr;

void* RunThread(void* p) {
  Thread* self = static_cast<Thread*>(p);
  tSelf = self;
  self->start(self->argument);
  tSelf = nullptr;
  if (self->detached) delete self;
  return nullptr;
}

int StopThread(void* handle) {
  if (!handle) return ESRCH;
  Thread* t = static_cast<Thread*>(handle);
  t->RequestStop();
  if (pthread_equal(t->id, pthread_self())) {
    // A thread cannot wait for itself; it frees its record when it returns.
    t->detached = true;
    return pthread_detach(t->id);
  }
  int rc = pthread_join(t->id, nullptr);
  delete t;
  return rc;
}

constexpr long kNanosPerSecond = 1000000000L;

// The absolute time `timeout` ms from now on the monotonic clock.
timespec DeadlineAfter(DWORD timeout) {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  t.tv_sec += timeout / 1000;
  t.tv_nsec += static_cast<long>(timeout % 1000) * 1000000L;
  if (t.tv_nsec >= kNanosPerSecond) {
    t.tv_sec += 1;
    t.tv_nsec -= kNanosPerSecond;
  }
  return t;
}

// Waits on w until ready() (called with w.lock held; it takes what it waits
// for) answers true, the deadline passes (null: no deadline), or the calling
// thread is asked to stop.
// The waiter sleeps on the condition from the first miss: it never polls.
// A session and its analysis thread hand each typed character back and
// forth, and a waiter that spun for the other side burnt the processor the
// other side needed (on one core every hand-off spun its whole time) and,
// after a pause, spun once more on each side for every character.
template <typename Ready>
DWORD WaitFor(Waitable* w, const timespec* deadline, Ready ready) {
  Thread* self = tSelf;
  if (self) self->SetWaiting(w);
  pthread_mutex_lock(&w->lock);
  DWORD rc;
  for (;;) {
    if (self && self->stop) {
      rc = WAIT_FAILED;
      break;
    }
    if (ready()) {
      rc = WAIT_OBJECT_0;
      break;
    }
    if (!deadline) {
      pthread_cond_wait(&w->changed, &w->lock);
    } else if (pthread_cond_timedwait(&w->changed, &w->lock, deadline) == ETIMEDOUT) {
      if (self && self->stop) {
        rc = WAIT_FAILED;
      } else {
        rc = ready() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
      }
      break;
    }
  }
  pthread_mutex_unlock(&w->lock);
  if (self) self->SetWaiting(nullptr);
  return rc;
}

DWORD WaitEvent(Event* e, const timespec* deadline) {
  return WaitFor(e, deadline, [e] {
    if (!e->signaled) return false;
    e->signaled = false;
    return true;
  });
}

DWORD WaitMutex(Mutex* m, const timespec* deadline) {
  pthread_t me = pthread_self();
  return WaitFor(m, deadline, [m, me] {
    if (m->owned && !pthread_equal(m->owner, me)) return false;
    m->owned = true;
    m->owner = me;
    ++m->depth;
    return true;
  });
}

}  // namespace

void* QbCreateThread(QbThreadProc start, void* argument) {
  if (!start) return nullptr;
  Thread* t = new (std::nothrow) Thread;
  if (!t) return nullptr;
  t->start = start;
  t->argument = argument;
  if (pthread_create(&t->id, nullptr, RunThread, t) != 0) {
    delete t;
    return nullptr;
  }
  return t;
}

int QbCloseThread(void* thread) { return StopThread(thread); }
int QbTerminateThread(void* thread) { return StopThread(thread); }
namespace {

void SetPolicy(void* thread, int policy) {
  if (!thread) return;
  const sched_param param{};
  pthread_setschedparam(static_cast<Thread*>(thread)->id, policy, &param);
}

}  // namespace

// A session's analysis thread is woken on the core of the key request that
// asks for its step. At the ordinary policy it took that core at once, and
// after a typing pause each key request waited behind its own background
// step, three times as long; the batch policy waits its turn.
void QbSetThreadPriorityLOW(void* thread) { SetPolicy(thread, SCHED_BATCH); }
void QbSetThreadPriorityHIGH(void* thread) { SetPolicy(thread, SCHED_OTHER); }

void* QbCreateEvent() { return new (std::nothrow) Event; }

void QbDestroyEvent(void* event) { delete static_cast<Event*>(event); }

void QbSetEvent(void* event) {
  if (!event) return;
  Event* e = static_cast<Event*>(event);
  pthread_mutex_lock(&e->lock);
  e->signaled = true;
  // Every waiter re-checks; one takes the signal. Waking all keeps a waiter
  // that is stopping from swallowing the wake-up of another.
  e->Broadcast();
  pthread_mutex_unlock(&e->lock);
}

void QbResetEvent(void* event) {
  if (!event) return;
  Event* e = static_cast<Event*>(event);
  pthread_mutex_lock(&e->lock);
  e->signaled = false;
  pthread_mutex_unlock(&e->lock);
}

DWORD QbWaitForEvent(void* event, DWORD timeout) {
  if (!event) return WAIT_FAILED;
  timespec deadline = DeadlineAfter(timeout == INFINITE ? 0 : timeout);
  return WaitEvent(static_cast<Event*>(event), timeout == INFINITE ? nullptr : &deadline);
}

void* QbCreateMutex(const char*) { return new (std::nothrow) Mutex; }

void QbDestroyMutex(void* mutex) { delete static_cast<Mutex*>(mutex); }

int QbReleaseMutex(void* mutex) {
  if (!mutex) return 0;
  Mutex* m = static_cast<Mutex*>(mutex);
  pthread_mutex_lock(&m->lock);
  int rc = 0;
  if (!m->owned || !pthread_equal(m->owner, pthread_self())) {
    rc = EPERM;
  } else if (--m->depth == 0) {
    m->owned = false;
    m->Broadcast();
  }
  pthread_mutex_unlock(&m->lock);
  return rc;
}

DWORD QbWaitForMutex(void* mutex, DWORD timeout) {
  if (!mutex) return WAIT_FAILED;
  timespec deadline = DeadlineAfter(timeout == INFINITE ? 0 : timeout);
  return WaitMutex(static_cast<Mutex*>(mutex), timeout == INFINITE ? nullptr : &deadline);
}

DWORD QbWaitForEventMutex(void* event, void* mutex, DWORD timeout) {
  if (!event || !mutex) return WAIT_FAILED;
  timespec deadline = DeadlineAfter(timeout == INFINITE ? 0 : timeout);
  const timespec* limit = timeout == INFINITE ? nullptr : &deadline;
  DWORD rc = WaitEvent(static_cast<Event*>(event), limit);
  if (rc != WAIT_OBJECT_0) return rc;
  rc = WaitMutex(static_cast<Mutex*>(mutex), limit);
  if (rc != WAIT_OBJECT_0) QbSetEvent(event);
  return rc;
}

void QbSleep(DWORD) {}

void* QbOpenMapMem(const char*, DWORD) { return nullptr; }
void* QbGetMapPtr(void*, DWORD) { return nullptr; }
void QbUnmapViewOfFile(void*) {}
void QbDestroyMapMem(void*) {}

void* QbLoadLibrary(const char* path) { return LoadLibrary(path); }

void* QbGetProcAddress(void* module, const char* name) {
  const uintptr_t ordinal = reinterpret_cast<uintptr_t>(name);
  if (ordinal < 0x10000) {
    // Shared objects have no export ordinals: a module built for this
    // platform exports entry N under the name QbOrdinalN.
    if (ordinal == 0) return nullptr;
    const std::string byName = kOrdinalPrefix + std::to_string(ordinal);
    return reinterpret_cast<void*>(GetProcAddress(module, byName.c_str()));
  }
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

int QbFreeLibrary(void* module) {
  try {
    return FreeLibrary(module);
  } catch (...) {
    return 0;
  }
}

void QbGetTime(DWORD* date, WORD* time) {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  if (date) *date = static_cast<DWORD>(now.wYear) << 16 | now.wMonth << 8 | now.wDay;
  if (time) *time = static_cast<WORD>(now.wHour << 8 | now.wMinute);
}

int QbGetTime2(qbtime::Time_tag& time) {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.weekday = now.wDayOfWeek;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  return 1;
}

int GetCurrentKanaLock() { return 0; }
