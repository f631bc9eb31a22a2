#include <gtest/gtest.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/mv_osdepend.h"
#include "platform/qbtime.h"
#include "support/hosted_test.h"

namespace {

using Clock = std::chrono::steady_clock;

long MillisSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The worker pattern of the session's background threads: wait for a
// request together with the mutex, stop when asked, acknowledge, do one pass
// under the mutex.
struct Worker {
  void* request = QbCreateEvent();
  void* acknowledge = QbCreateEvent();
  void* mutex = QbCreateMutex(nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> passes{0};
  std::atomic<DWORD> lastWait{0};

  ~Worker() {
    QbDestroyEvent(request);
    QbDestroyEvent(acknowledge);
    QbDestroyMutex(mutex);
  }

  static DWORD Main(void* p) {
    Worker* w = static_cast<Worker*>(p);
    for (;;) {
      DWORD rc = QbWaitForEventMutex(w->request, w->mutex, INFINITE);
      w->lastWait = rc;
      if (rc > 1) return 0;
      if (w->stop) {
        QbReleaseMutex(w->mutex);
        return 0;
      }
      QbSetEvent(w->acknowledge);
      ++w->passes;
      QbReleaseMutex(w->mutex);
    }
  }
};

TEST(QbThreadTest, ThousandRequestsReachTheWorkerAndItStops) {
  Worker w;
  void* thread = QbCreateThread(Worker::Main, &w);
  ASSERT_NE(nullptr, thread);
  for (int i = 0; i < 1000; ++i) {
    QbSetEvent(w.request);
    ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(w.acknowledge, 10000)) << "request " << i << " lost";
    // The request side waits for the pass to end by taking the mutex.
    ASSERT_EQ(WAIT_OBJECT_0, QbWaitForMutex(w.mutex, 10000));
    EXPECT_EQ(0, QbReleaseMutex(w.mutex));
  }
  EXPECT_EQ(1000, w.passes);

  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForMutex(w.mutex, 10000));
  w.stop = true;
  QbReleaseMutex(w.mutex);
  QbSetEvent(w.request);
  EXPECT_EQ(0, QbCloseThread(thread));
  EXPECT_EQ(1000, w.passes) << "the stop request does no pass";
}

double ProcessCpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// `hand_offs` requests to the worker and waits for their passes, each after
// `pause` of idle; the processor time the process spent on them, in ms.
double HandOffCpuMs(int hand_offs, std::chrono::microseconds pause) {
  Worker w;
  void* thread = QbCreateThread(Worker::Main, &w);
  EXPECT_NE(nullptr, thread);
  const double start = ProcessCpuMs();
  for (int i = 0; i < hand_offs; ++i) {
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    QbSetEvent(w.request);
    EXPECT_EQ(WAIT_OBJECT_0, QbWaitForEvent(w.acknowledge, 10000));
    EXPECT_EQ(WAIT_OBJECT_0, QbWaitForMutex(w.mutex, 10000));
    QbReleaseMutex(w.mutex);
  }
  const double spent = ProcessCpuMs() - start;
  QbWaitForMutex(w.mutex, 10000);
  w.stop = true;
  QbReleaseMutex(w.mutex);
  QbSetEvent(w.request);
  QbCloseThread(thread);
  EXPECT_EQ(hand_offs, w.passes);
  return spent;
}

// The processor time of `times` pauses alone, in ms: what the pauses
// themselves cost the process (the timer, the wake-up), with no hand-off.
double PausesCpuMs(int times, std::chrono::microseconds pause) {
  const double start = ProcessCpuMs();
  for (int i = 0; i < times; ++i) std::this_thread::sleep_for(pause);
  return ProcessCpuMs() - start;
}

// A waiter sleeps on its condition from the start: a hand-off costs the
// processor the same after a pause as after a hand-off, and on one core the
// thread it waits for gets the processor rather than a waiter spinning.
// (Waiters that polled before sleeping spent 0.2 ms a wait after every
// pause, and on one core every wait.) A paused hand-off is held against a
// back-to-back one and the pause alone, measured in the same attempt, so a
// loaded machine slows all three alike; the best of five attempts counts,
// so a burst of load, or a pause that found the code cold on a virtual
// machine, does not decide.
TEST(QbThreadTest, WaitersSpendNoProcessorTimeWaiting) {
  constexpr int kHandOffs = 200;
  const std::chrono::microseconds pause(2000);
  double paused = 0, backToBack = 0, pauses = 0, bestExcess = 1e9;
  for (int attempt = 0; attempt < 5 && bestExcess > 0.1 * kHandOffs; ++attempt) {
    const double b = HandOffCpuMs(kHandOffs, std::chrono::microseconds(0));
    const double q = PausesCpuMs(kHandOffs, pause);
    const double p = HandOffCpuMs(kHandOffs, pause);
    if (p - q - b < bestExcess) bestExcess = p - q - b, paused = p, backToBack = b, pauses = q;
  }
  EXPECT_LE(bestExcess, 0.1 * kHandOffs)
      << kHandOffs << " hand-offs after 2 ms of idle each took " << paused
      << " ms of processor time; back to back " << backToBack << " ms, the pauses alone "
      << pauses << " ms";

  cpu_set_t all, one;
  ASSERT_EQ(0, pthread_getaffinity_np(pthread_self(), sizeof all, &all));
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(0, pthread_setaffinity_np(pthread_self(), sizeof one, &one));
  double pinned = 1e9;
  for (int attempt = 0; attempt < 3 && pinned >= 150.0; ++attempt)
    pinned = std::min(pinned, HandOffCpuMs(1000, std::chrono::microseconds(0)));
  ASSERT_EQ(0, pthread_setaffinity_np(pthread_self(), sizeof all, &all));
  EXPECT_LT(pinned, 150.0) << "1000 hand-offs back to back on one core";
}

// A signal given before the worker waits is kept (no lost wake-up), and a
// close while the worker is blocked in its wait ends it without cancelling.
TEST(QbThreadTest, ThousandStartSignalStopCycles) {
  for (int i = 0; i < 1000; ++i) {
    Worker w;
    QbSetEvent(w.request);
    void* thread = QbCreateThread(Worker::Main, &w);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(w.acknowledge, 10000)) << "cycle " << i;
    ASSERT_EQ(0, QbCloseThread(thread)) << "cycle " << i;
    EXPECT_EQ(1, w.passes);
    EXPECT_EQ(WAIT_FAILED, w.lastWait) << "the blocked wait was ended by the close";
  }
}

struct Holder {
  void* mutex;
  void* held = QbCreateEvent();
  void* release = QbCreateEvent();
  ~Holder() {
    QbDestroyEvent(held);
    QbDestroyEvent(release);
  }
  static DWORD Main(void* p) {
    Holder* h = static_cast<Holder*>(p);
    QbWaitForMutex(h->mutex, INFINITE);
    QbSetEvent(h->held);
    QbWaitForEvent(h->release, INFINITE);
    QbReleaseMutex(h->mutex);
    return 0;
  }
};

TEST(QbEventTest, AutoResetAndTimedWaits) {
  void* e = QbCreateEvent();
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForEvent(e, 0));
  Clock::time_point start = Clock::now();
  EXPECT_EQ(258u, QbWaitForEvent(e, 50));
  EXPECT_GE(MillisSince(start), 45) << "the wait lasted its time-out";

  QbSetEvent(e);
  QbSetEvent(e);
  EXPECT_EQ(WAIT_OBJECT_0, QbWaitForEvent(e, 0));
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForEvent(e, 0)) << "one wait takes the signal";
  QbSetEvent(e);
  QbResetEvent(e);
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForEvent(e, 0)) << "reset clears an untaken signal";

  EXPECT_EQ(WAIT_FAILED, QbWaitForEvent(nullptr, 0));
  QbSetEvent(nullptr);
  QbResetEvent(nullptr);
  QbDestroyEvent(nullptr);
  QbDestroyEvent(e);
}

TEST(QbMutexTest, OwnerRetakesOthersWaitOrTimeOut) {
  void* m = QbCreateMutex("ignored");
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(WAIT_OBJECT_0, QbWaitForMutex(m, 0));
  EXPECT_EQ(WAIT_OBJECT_0, QbWaitForMutex(m, 0)) << "the owner takes it again";
  EXPECT_EQ(0, QbReleaseMutex(m));
  EXPECT_EQ(0, QbReleaseMutex(m));
  EXPECT_EQ(EPERM, QbReleaseMutex(m)) << "not owned any more";

  Holder h{m};
  void* thread = QbCreateThread(Holder::Main, &h);
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(h.held, 10000));
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForMutex(m, 0));
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForMutex(m, 30));
  EXPECT_EQ(EPERM, QbReleaseMutex(m)) << "a release by another thread fails";
  QbSetEvent(h.release);
  EXPECT_EQ(WAIT_OBJECT_0, QbWaitForMutex(m, 10000));
  EXPECT_EQ(0, QbReleaseMutex(m));
  EXPECT_EQ(0, QbCloseThread(thread));

  EXPECT_EQ(WAIT_FAILED, QbWaitForMutex(nullptr, 0));
  EXPECT_EQ(0, QbReleaseMutex(nullptr));
  QbDestroyMutex(nullptr);
  QbDestroyMutex(m);
}

TEST(QbMutexTest, EventMutexHoldsTheMutexOrGivesTheSignalBack) {
  void* e = QbCreateEvent();
  void* m = QbCreateMutex(nullptr);
  QbSetEvent(e);
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEventMutex(e, m, 1000));
  EXPECT_EQ(0, QbReleaseMutex(m)) << "it returned with the mutex held";
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForEventMutex(e, m, 20)) << "no signal";

  Holder h{m};
  void* thread = QbCreateThread(Holder::Main, &h);
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(h.held, 10000));
  QbSetEvent(e);
  EXPECT_EQ(WAIT_TIMEOUT, QbWaitForEventMutex(e, m, 30)) << "the mutex stays taken";
  EXPECT_EQ(WAIT_OBJECT_0, QbWaitForEvent(e, 0)) << "the signal was given back";
  QbSetEvent(h.release);
  EXPECT_EQ(0, QbCloseThread(thread));

  EXPECT_EQ(WAIT_FAILED, QbWaitForEventMutex(nullptr, m, 0));
  EXPECT_EQ(WAIT_FAILED, QbWaitForEventMutex(e, nullptr, 0));
  QbDestroyMutex(m);
  QbDestroyEvent(e);
}

struct Blocked {
  void* event = QbCreateEvent();
  void* mutex = QbCreateMutex(nullptr);
  std::atomic<DWORD> result{0};
  ~Blocked() {
    QbDestroyEvent(event);
    QbDestroyMutex(mutex);
  }
  static DWORD OnMutex(void* p) {
    Blocked* b = static_cast<Blocked*>(p);
    b->result = QbWaitForMutex(b->mutex, INFINITE);
    return 0;
  }
  static DWORD CloseSelf(void* p) {
    Blocked* b = static_cast<Blocked*>(p);
    void* self = nullptr;
    while (!(self = b->self)) {
    }
    b->result = static_cast<DWORD>(QbCloseThread(self));
    QbSetEvent(b->event);
    return 0;
  }
  std::atomic<void*> self{nullptr};
};

TEST(QbThreadTest, CloseNeverWaitsForeverOnABlockedThread) {
  // Blocked on a mutex the closing thread holds.
  Blocked b;
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForMutex(b.mutex, 0));
  void* thread = QbCreateThread(Blocked::OnMutex, &b);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(0, QbTerminateThread(thread));
  EXPECT_EQ(WAIT_FAILED, b.result);
  EXPECT_EQ(0, QbReleaseMutex(b.mutex));

  // A thread that closes itself is detached and frees its own record.
  Blocked s;
  void* selfThread = QbCreateThread(Blocked::CloseSelf, &s);
  s.self = selfThread;
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(s.event, 10000));
  EXPECT_EQ(0u, s.result);

  EXPECT_EQ(nullptr, QbCreateThread(nullptr, nullptr));
  EXPECT_NE(0, QbCloseThread(nullptr));
  QbSetThreadPriorityHIGH(nullptr);
  QbSetThreadPriorityLOW(nullptr);
}

// A low thread must not preempt the request that wakes it (batch policy),
// and high gives it the ordinary policy back; the thread reads its own.
TEST(QbThreadTest, LowPriorityIsTheBatchPolicyAndHighUndoesIt) {
  struct Probe {
    void* go = QbCreateEvent();
    void* read = QbCreateEvent();
    std::atomic<int> policy{-1};
    std::atomic<bool> stop{false};
    ~Probe() {
      QbDestroyEvent(go);
      QbDestroyEvent(read);
    }
    static DWORD Run(void* p) {
      Probe* probe = static_cast<Probe*>(p);
      while (QbWaitForEvent(probe->go, INFINITE) == WAIT_OBJECT_0 && !probe->stop) {
        int policy = -1;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        probe->policy = policy;
        QbSetEvent(probe->read);
      }
      return 0;
    }
    int Policy() {
      QbSetEvent(go);
      return QbWaitForEvent(read, 10000) == WAIT_OBJECT_0 ? policy.load() : -1;
    }
  } probe;
  void* thread = QbCreateThread(Probe::Run, &probe);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(SCHED_OTHER, probe.Policy());
  QbSetThreadPriorityLOW(thread);
  EXPECT_EQ(SCHED_BATCH, probe.Policy());
  QbSetThreadPriorityHIGH(thread);
  EXPECT_EQ(SCHED_OTHER, probe.Policy());
  probe.stop = true;
  QbSetEvent(probe.go);
  EXPECT_EQ(0, QbCloseThread(thread));
}

TEST(QbTimeTest, PackedDateAndTimeRecord) {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  DWORD date = 0;
  WORD clock = 0;
  QbGetTime(&date, &clock);
  EXPECT_EQ(static_cast<DWORD>(local.tm_year + 1900), date >> 16);
  EXPECT_EQ(static_cast<DWORD>(local.tm_mon + 1), (date >> 8) & 0xFF);
  EXPECT_EQ(static_cast<DWORD>(local.tm_mday), date & 0xFF);
  EXPECT_LT(clock >> 8, 24);
  EXPECT_LT(clock & 0xFF, 60);
  QbGetTime(nullptr, nullptr);

  qbtime::Time_tag t = {};
  EXPECT_EQ(1, QbGetTime2(t));
  EXPECT_EQ(local.tm_year + 1900, t.year);
  EXPECT_EQ(local.tm_mon + 1, t.month);
  EXPECT_EQ(local.tm_wday, t.weekday);
  EXPECT_LT(t.second, 61);
}

TEST(QbResourceTest, BlocksByExactName) {
  const unsigned char* tuduri =
      static_cast<const unsigned char*>(QbFindResource(nullptr, "mapTUDURI", "TUDURI"));
  ASSERT_NE(nullptr, tuduri);
  EXPECT_EQ(nullptr, QbFindResource(nullptr, "mapTUDURI", "tuduri"));
  EXPECT_EQ(nullptr, QbFindResource(nullptr, "x", nullptr));
  EXPECT_EQ(tuduri, QbLoadResource(nullptr, const_cast<unsigned char*>(tuduri)));
  EXPECT_EQ(tuduri, QbLockResource(const_cast<unsigned char*>(tuduri)));
  QbUnlockResource(nullptr);
  QbFreeResource(nullptr);

  void* fkey = QbFindResource(nullptr, nullptr, "FKEYASSIGNDATA");
  EXPECT_EQ(2860u, QbSizeofResource(nullptr, fkey));
  EXPECT_EQ(20u, QbSizeofResource(nullptr, QbFindResource(nullptr, nullptr, "VFKEYASSIGNDATA")));
  EXPECT_EQ(0u, QbSizeofResource(nullptr, const_cast<unsigned char*>(tuduri)));
  EXPECT_NE(nullptr, QbFindResource(nullptr, nullptr, "FKEYASSIGNINDEX"));
  EXPECT_NE(nullptr, QbFindResource(nullptr, nullptr, "FKEYSTATETABLE"));
}

struct KeyTopCase {
  const char* table;
  int entry;
  unsigned char bytes[4];
};

// Key, shifted key, kana, shifted kana (reading code); 0xFF: unused.
const KeyTopCase kKeyTops[] = {
    {"KEYTOPCMNDAT", 0, {'a', 'A', 0xC1, 0xC1}},   // aAﾁﾁ
    {"KEYTOPCMNDAT", 4, {'e', 'E', 0xB2, 0xA8}},   // eEｲｨ
    {"KEYTOPCMNDAT", 25, {'z', 'Z', 0xC2, 0xAF}},  // zZﾂｯ
    {"KEYTOPCMNDAT", 28, {'/', '?', 0xD2, 0xA5}},  // /?ﾒ･
    {"KEYTOPCMNDAT", 29, {' ', ' ', ' ', ' '}},
    {"KEYTOP106DAT", 9, {'0', 0, 0xDC, 0xA6}},     // 0ﾜｦ
    {"KEYTOP106DAT", 13, {'@', '`', 0xDE, 0xDE}},
    {"KEYTOP106DAT", 18, {'\\', '_', 0xDB, 0xDB}},
    {"KEYTOP106DAT", 19, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"KEYTOP98DAT", 11, {'^', '`', 0xCD, 0xCD}},
    {"KEYTOP98DAT", 18, {0, '_', 0xDB, 0xDB}},
    {"KEYTOP101DAT", 10, {'-', '_', 0xCE, 0xB0}},
    {"KEYTOP101DAT", 18, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"KEYTOPAXDAT", 17, {'`', '~', 0xD1, 0xA3}},
    {"KEYTOPJ3100DAT", 16, {'\\', '\\', 0xD1, 0xA3}},
    {"KEYTOPJ3100DAT", 18, {'`', '~', 0, 0}},
    {"KEYTOPJ3100DAT", 20, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"KEYTOPJ3100DAT", 25, {0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(QbResourceTest, KeyTopTables) {
  for (const KeyTopCase& c : kKeyTops) {
    SCOPED_TRACE(std::string(c.table) + " entry " + std::to_string(c.entry));
    const unsigned char* t =
        static_cast<const unsigned char*>(QbFindResource(nullptr, nullptr, c.table));
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(0, memcmp(t + 4 * c.entry, c.bytes, 4));
  }
}

class QbModuleTest : public quibtest::HostedTest {};

TEST_F(QbModuleTest, ModulesAndAbsentServices) {
  void* libc = QbLoadLibrary("libc.so.6");
  ASSERT_NE(nullptr, libc);
  EXPECT_NE(nullptr, QbGetProcAddress(libc, "strlen"));
  EXPECT_EQ(nullptr, QbGetProcAddress(libc, reinterpret_cast<const char*>(7)));
  EXPECT_EQ(0, QbFreeLibrary(libc));

  EXPECT_EQ(nullptr, QbOpenMapMem("MvMmfQuib20wShared", 4096));
  EXPECT_EQ(nullptr, QbGetMapPtr(nullptr, 4096));
  QbUnmapViewOfFile(nullptr);
  QbDestroyMapMem(nullptr);
  QbSleep(10);
  EXPECT_EQ(0, GetCurrentKanaLock());
}

}  // namespace
