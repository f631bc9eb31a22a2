// CManager: the background analysis thread of a session.
//
// The analysis step that follows a typed character may run on a thread of
// the session, so that the key request returns before the step ends. The
// thread holds the session's analysis mutex for the whole of a step; every
// reader of the clause buffers first waits for it (WaitSepaThread), and
// each request does so before it starts, so a step never overlaps the
// request thread's work on the session.
//
// The thread is never killed. A wait that runs out (m_sepaWaitMs) asks the
// thread to end after its step and waits until it has: a step cut off
// half-way would leave the clause buffers half written. Closing a session
// waits the same way. The next wake-up starts a new thread.
#include <mutex>

#include "ce/soto/cmanager.h"
#include "ce/soto/code_warming.h"
#include "platform/mv_osdepend.h"

// Threads can be made until the probe finds otherwise. Process-wide because
// the platform either can or cannot make threads; written under
// g_probeLock, read freely.
std::atomic<int> fEnableThread{1};

namespace {

// The probe thread that tells whether threads can be made at all; shared
// by the sessions of the process and guarded by g_probeLock.
std::mutex g_probeLock;
void* g_hDummyThread = nullptr;

DWORD DummyThread(void*) { return 0; }

}  // namespace

void CManager::CreateSyncObjects() {
  m_hSepaWakeEvent = QbCreateEvent();
  m_hSepaStartEvent = QbCreateEvent();
  m_hSepaMutex = QbCreateMutex(nullptr);
}

void CManager::DeleteSyncObjects() {
  if (m_hSepaWakeEvent != nullptr) QbDestroyEvent(m_hSepaWakeEvent);
  if (m_hSepaStartEvent != nullptr) QbDestroyEvent(m_hSepaStartEvent);
  if (m_hSepaMutex != nullptr) QbDestroyMutex(m_hSepaMutex);
  m_hSepaWakeEvent = nullptr;
  m_hSepaStartEvent = nullptr;
  m_hSepaMutex = nullptr;
}

DWORD CManager::SepaThreadMain(void* arg) {
  return static_cast<CManager*>(arg)->SepaThreadMainInClass();
}

DWORD CManager::SepaThreadMainInClass() {
  m_bSepaStop = 0;
  for (;;) {
    // The step to run is the pending mark, read under the mutex; the wake
    // event only rouses the thread. (Taking the event and then the mutex is
    // not one atomic wait here, so the event alone cannot tell a waiting
    // session whether a step is still to come.)
    if (QbWaitForEvent(m_hSepaWakeEvent, INFINITE) != WAIT_OBJECT_0) return 0;
    if (QbWaitForMutex(m_hSepaMutex, INFINITE) != WAIT_OBJECT_0) return 0;
    if (m_bSepaStop) {
      QbReleaseMutex(m_hSepaMutex);
      return 0;
    }
    if (m_sepaPending.exchange(0) != 0) {
      QbSetEvent(m_hSepaStartEvent);
      WarmCodeIf(WarmPath::kAnalysis, m_sepaWarm.load());
      try {
        SepamainBackGroundCall();
      } catch (...) {
        // Nothing may leave the thread; the composition keeps what the
        // step wrote before it failed.
      }
      EndStepWarming();
    }
    QbReleaseMutex(m_hSepaMutex);
  }
}

void CManager::WakeupSepaThread() {
  m_sepaWarm = RequestFollowsPause();
  m_sepaPending = 1;
  // After a pause the thread has slept long: waking it costs more
  // processor time than a key's step, and the step would then run on
  // another processor, cold to the lines the request has just brought in.
  // Such a request runs the step itself once its answer is made, or when
  // anything waits for the step before that.
  if (m_sepaWarm) {
    m_sepaHere = true;
    return;
  }
  QbSetEvent(m_hSepaWakeEvent);
  if (m_hSepaThread != nullptr) return;
  m_hSepaThread = QbCreateThread(&CManager::SepaThreadMain, this);
  if (m_hSepaThread != nullptr) {
    QbSetThreadPriorityLOW(m_hSepaThread);
    return;
  }
  // No thread: the step runs here rather than not at all.
  m_sepaPending = 0;
  QbResetEvent(m_hSepaWakeEvent);
  SepamainBackGroundCall();
}

void CManager::RunSepaStepHere() {
  if (!m_sepaHere.exchange(false)) return;
  // The thread may hold no step now (each request waits for the last one
  // first), but the step runs under the mutex as the thread's do.
  const bool locked = m_hSepaThread != nullptr;
  if (locked && QbWaitForMutex(m_hSepaMutex, m_sepaWaitMs) != WAIT_OBJECT_0) {
    EndSepaThread();
    return;
  }
  if (m_sepaPending.exchange(0) != 0) {
    WarmCodeIf(WarmPath::kAnalysis, m_sepaWarm.load());
    try {
      SepamainBackGroundCall();
    } catch (...) {
      // As on the thread: a failed step fails no request.
    }
  }
  if (locked) QbReleaseMutex(m_hSepaMutex);
}

void CManager::EndSepaThread() {
  // Asks the thread to end once its step is over and waits until it has.
  QbTerminateThread(m_hSepaThread);
  m_hSepaThread = nullptr;
  m_sepaPending = 0;
}

void CManager::WaitSepaThread() {
  RunSepaStepHere();
  if (m_hSepaThread == nullptr) return;
  const DWORD ms = m_sepaWaitMs;
  if (QbWaitForMutex(m_hSepaMutex, ms) != WAIT_OBJECT_0) {
    EndSepaThread();
    return;
  }
  if (m_sepaPending == 0) {
    // Holding the mutex with no step pending: none runs either.
    QbReleaseMutex(m_hSepaMutex);
    return;
  }
  // A step is pending but not taken up: wait until the thread has taken it
  // (a start signal given from now on is this step's) and finished it.
  QbResetEvent(m_hSepaStartEvent);
  QbReleaseMutex(m_hSepaMutex);
  QbSetEvent(m_hSepaWakeEvent);
  if (QbWaitForEvent(m_hSepaStartEvent, ms) != WAIT_OBJECT_0 ||
      QbWaitForMutex(m_hSepaMutex, ms) != WAIT_OBJECT_0) {
    EndSepaThread();
    return;
  }
  QbReleaseMutex(m_hSepaMutex);
}

void CManager::StopSepaThread() {
  if (m_hSepaThread == nullptr) return;
  QbResetEvent(m_hSepaWakeEvent);
  if (QbWaitForMutex(m_hSepaMutex, m_sepaWaitMs) != WAIT_OBJECT_0) {
    EndSepaThread();
    return;
  }
  m_bSepaStop = 1;
  QbSetThreadPriorityHIGH(m_hSepaThread);
  QbReleaseMutex(m_hSepaMutex);
  QbSetEvent(m_hSepaWakeEvent);
  QbCloseThread(m_hSepaThread);
  m_hSepaThread = nullptr;
}

void CManager::CheckCreateThread() {
  {
    std::lock_guard<std::mutex> lock(g_probeLock);
    if (g_hDummyThread == nullptr && fEnableThread) {
      g_hDummyThread = QbCreateThread(DummyThread, nullptr);
      if (g_hDummyThread == nullptr) fEnableThread = 0;
    }
  }
  if (!fEnableThread) m_useThreadMode = 0;
}

void CManager::CheckDeleteThread() {
  {
    std::lock_guard<std::mutex> lock(g_probeLock);
    if (g_hDummyThread != nullptr) {
      QbCloseThread(g_hDummyThread);
      g_hDummyThread = nullptr;
    }
  }
  if (m_hSepaThread != nullptr) {
    QbCloseThread(m_hSepaThread);
    m_hSepaThread = nullptr;
  }
}
