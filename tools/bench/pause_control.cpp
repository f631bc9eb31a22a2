// A control for convert_bench's paced figure: work of a chosen working set
// and no engine, typed as convert_bench types an item.
//
//   pause_control [--spin] [kilobytes] [pause-ms] [items]
//       (defaults: 1024, 30, 30)
//
// An item is 28 keys. Each key, the request thread walks a quarter of the
// working set and hands the step to a second thread of the batch policy
// (as a session's analysis thread), which walks the rest; the next key
// waits for the step, as a session's next request does. Each walk visits
// every 64-byte line of its region once, in a fixed random order, one load
// depending on the last, so the time of a walk is that of reaching its
// lines. Every item is run back to back and then with `pause-ms` of idle
// before each key but the first (100 ms before the item), and it prints
// the median processor time of the process per item in each state, less
// the request thread's own time in its pauses, and their ratio: what the
// machine adds to the same work once it has paused.
//
// With --spin the request thread keeps its processor in the pauses instead
// of sleeping; run under a real-time policy on one processor (`chrt -f 1
// taskset -c N`), nothing else of this machine runs there meanwhile, so a
// ratio above 1 then comes from below the operating system.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeysPerItem = 28;
constexpr size_t kLine = 64;
constexpr size_t kSlotsPerLine = kLine / sizeof(uint32_t);

double CpuMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A cycle through the lines of a region in random order: each line's first
// slot holds the slot of the next line.
class Walk {
 public:
  Walk(size_t bytes, unsigned seed) {
    const size_t lines = std::max<size_t>(1, bytes / kLine);
    next_.assign(lines * kSlotsPerLine, 0);
    std::vector<uint32_t> order(lines);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (size_t i = 0; i < lines; ++i) {
      next_[order[i] * kSlotsPerLine] = static_cast<uint32_t>(order[(i + 1) % lines] * kSlotsPerLine);
    }
    lines_ = lines;
  }

  // Visits every line once from where the last walk ended.
  void Run() {
    uint32_t at = at_;
    for (size_t i = 0; i < lines_; ++i) at = next_[at];
    at_ = at;
  }

 private:
  std::vector<uint32_t> next_;
  size_t lines_ = 0;
  uint32_t at_ = 0;
};

// The step thread: walks its region once for each key handed to it.
class Stepper {
 public:
  explicit Stepper(size_t bytes) : walk_(bytes, 2), thread_([this] { Main(); }) {}
  ~Stepper() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void Hand() {
    std::lock_guard<std::mutex> hold(lock_);
    pending_ = true;
    changed_.notify_all();
  }

  void WaitDone() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return !pending_; });
  }

 private:
  void Main() {
    const sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      changed_.wait(hold, [this] { return pending_ || stop_; });
      if (stop_) return;
      walk_.Run();
      pending_ = false;
      changed_.notify_all();
    }
  }

  Walk walk_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool pending_ = false;
  bool stop_ = false;
  std::thread thread_;
};

void Pause(std::chrono::milliseconds length, bool spin) {
  if (!spin) {
    std::this_thread::sleep_for(length);
    return;
  }
  for (const auto until = Clock::now() + length; Clock::now() < until;) {
  }
}

// The median processor time of an item over `items` items.
double RunItems(Walk& request, Stepper& step, int items, std::chrono::milliseconds pause, bool spin) {
  std::vector<double> cpu;
  for (int item = 0; item < items; ++item) {
    if (pause.count() > 0) Pause(std::chrono::milliseconds(100), spin);
    const double start = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    double idle = 0;
    for (int key = 0; key < kKeysPerItem; ++key) {
      if (key > 0 && pause.count() > 0) {
        const double before = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        Pause(pause, spin);
        idle += CpuMs(CLOCK_THREAD_CPUTIME_ID) - before;
      }
      step.WaitDone();
      request.Run();
      step.Hand();
    }
    step.WaitDone();
    cpu.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - start - idle);
  }
  return Median(cpu);
}

}  // namespace

int main(int argc, char** argv) {
  bool spin = false;
  if (argc > 1 && strcmp(argv[1], "--spin") == 0) {
    spin = true;
    --argc;
    ++argv;
  }
  const size_t kilobytes = argc > 1 ? std::max(1, atoi(argv[1])) : 1024;
  const std::chrono::milliseconds pause(argc > 2 ? std::max(1, atoi(argv[2])) : 30);
  const int items = argc > 3 ? std::max(1, atoi(argv[3])) : 30;

  Walk request(kilobytes * 1024 / 4, 1);
  Stepper step(kilobytes * 1024 - kilobytes * 1024 / 4);
  RunItems(request, step, items, std::chrono::milliseconds(0), spin);  // first touches
  const double backToBack = RunItems(request, step, items, std::chrono::milliseconds(0), spin);
  const double paused = RunItems(request, step, items, pause, spin);
  printf("working set %zu kB, %d keys an item, %lld ms between keys (%s)\n", kilobytes, kKeysPerItem,
         static_cast<long long>(pause.count()), spin ? "spinning" : "sleeping");
  printf("cpu paused / back to back: %.2f (median %.3f / %.3f ms)\n", paused / backToBack, paused,
         backToBack);
  return 0;
}
