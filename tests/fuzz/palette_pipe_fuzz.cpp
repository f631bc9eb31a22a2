// The daemon's side of the click palette's pipe over any byte stream from
// the palette: it reads, answers or refuses each message and ends when the
// stream does, within its bounds.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "host/palette_daemon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kIgnorePipe = (signal(SIGPIPE, SIG_IGN), true);
  (void)kIgnorePipe;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  // The palette's end: writes the input and reads every answer, so that
  // neither side waits on a full buffer.
  std::thread palette([&] {
    std::thread drain([&] {
      char buffer[4096];
      while (read(pair[1], buffer, sizeof buffer) > 0) {
      }
    });
    for (size_t at = 0; at < size;) {
      const ssize_t n = write(pair[1], data + at, size - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    shutdown(pair[1], SHUT_WR);
    drain.join();
  });
  quibhost::PaletteRun run;
  run.onCommit = [](const std::u16string&) {};
  std::string error;
  quibhost::ServePalette(pair[0], run, &error);
  close(pair[0]);
  palette.join();
  close(pair[1]);
  return 0;
}
