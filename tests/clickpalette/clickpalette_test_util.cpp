#include "clickpalette_test_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace cptest {

std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

void RecordLog(int, const char* text) { LogLines().push_back(text); }

void LogToStderr(int, const char* text) { fprintf(stderr, "%s\n", text); }

}  // namespace cptest

namespace {

// Descriptors 3 and 4 are the palette's pipe in these tests: hold them from
// the start, so that nothing else (the death tests' status pipes) is given
// them and then lost to the pipe's set-up.
bool ReserveFds() {
  for (int fd = 3; fd <= 4; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      int n = open("/dev/null", O_RDWR);
      if (n >= 0 && n != fd) {
        dup2(n, fd);
        close(n);
      }
    }
  }
  return true;
}

const bool g_reserved = ReserveFds();

}  // namespace
