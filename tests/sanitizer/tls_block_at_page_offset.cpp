// A program whose thread gets a loaded module's thread-local block 16 bytes
// into a page and is still running at exit, when the leak checker scans it.
// The sanitizer runtime must not take the block for one with a header in
// front of it (cmake/sanitizer_defaults.cpp): the program exits 0 only when
// the leak checker got through.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kMaxSpacers = 4096;
// A global array (no destructor runs before the leak check), so that the
// spacers stay reachable and the leak checker has nothing to report.
void* spacers[kMaxSpacers];
std::atomic<bool> blockMade{false};
std::atomic<bool> blockOnOffset16{false};
int (*bump)() = nullptr;

void Run() {
  // Small blocks come one after another from this thread's cache: take them
  // until the next one starts 16 bytes into a page, then let the module's
  // thread-local block (as small) be made.
  for (int i = 0; i < kMaxSpacers; ++i) {
    spacers[i] = std::malloc(4);
    if ((reinterpret_cast<std::uintptr_t>(spacers[i]) + 16) % 4096 == 0) {
      blockOnOffset16 = true;
      break;
    }
  }
  bump();
  blockMade = true;
  for (;;) pause();  // runs on until the process exits
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (!module) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  bump = reinterpret_cast<int (*)()>(dlsym(module, "quib_tls_bump"));
  if (!bump) return 2;
  std::thread(Run).detach();
  while (!blockMade) std::this_thread::yield();
  // Without the spacers ending where they should, the program shows nothing.
  if (!blockOnOffset16) {
    std::fprintf(stderr, "no small block ended a page\n");
    return 2;
  }
  std::printf("ok\n");
  return 0;
}
