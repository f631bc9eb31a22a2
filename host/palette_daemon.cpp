#include "host/palette_daemon.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace quibhost {

namespace {

// The palette's message header: 32 words in the writer's byte order, then
// the integers and the NUL-terminated UTF-16 strings.
const uint32_t kByteOrderMark = 0x12345678u;
const uint32_t kMagic = 0x51425832u;  // "QBX2"
const uint32_t kDaemonHeaderSize = 128;
const uint32_t kMaxDataSize = 0x2000000;
const uint32_t kRelayMark = 0x49494D31u;  // messages for or from the input method
enum Word { kOrder = 0, kMagicWord = 1, kHeaderWord = 2, kMarkWord = 3, kFormat = 4, kFormat2 = 5,
            kCounter = 6, kAuxIndex = 7, kId0 = 8, kId1 = 9, kCode = 10, kDataSize = 11,
            kIntCount = 12, kStrCount = 13 };
enum : uint32_t { kAuxStart = 90, kAuxDraw = 92, kSetValues = 96, kGetValues = 98, kReply = 99,
                  kPipeSetValues = 0xFFFF0060u };
enum : uint32_t { kNegotiate = 0xFF200000u, kNegotiateReply = 0xFF300000u, kLaunch = 0xFF100003u,
                  kGetUserInfo = 0xFF200001u, kUserInfo = 0xFF300001u, kSaveUserInfo = 0xFF200002u,
                  kSaveReply = 0xFF300002u, kGetWindowInfo = 0xFF200006u, kWindowInfo = 0xFF300006u,
                  kCommitText = 0x07400002u, kPaletteCloses = 0xFF000000u };

struct Message {
  uint32_t code = 0;
  bool relayed = false;
  int auxIndex = 7;
  int32_t id[2] = {-1, -1};
  std::vector<int32_t> ints;
  std::vector<std::u16string> strs;
  uint32_t Id() const { return ints.size() > 2 ? static_cast<uint32_t>(ints[2]) : 0; }
  // The request's serial number, which its reply repeats; false when the
  // message is too short to hold one.
  bool Serial(int32_t* serial) const {
    if (ints.size() < 4) return false;
    *serial = ints[3];
    return true;
  }
};

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Send(int fd, const Message& m) {
  static uint32_t counter = 0;
  std::string data;
  for (int32_t v : m.ints) data.append(reinterpret_cast<const char*>(&v), 4);
  for (const std::u16string& s : m.strs) data.append(reinterpret_cast<const char*>(s.c_str()), (s.size() + 1) * 2);
  uint32_t header[32] = {};
  header[kOrder] = kByteOrderMark;
  header[kMagicWord] = kMagic;
  header[kHeaderWord] = kDaemonHeaderSize;
  header[kMarkWord] = m.relayed ? kRelayMark : 0;
  header[kFormat] = header[kFormat2] = 0x10000;
  header[kCounter] = counter++;
  header[kAuxIndex] = static_cast<uint32_t>(m.auxIndex);
  header[kId0] = static_cast<uint32_t>(m.id[0]);
  header[kId1] = static_cast<uint32_t>(m.id[1]);
  header[kCode] = m.code;
  header[kDataSize] = static_cast<uint32_t>(data.size());
  header[kIntCount] = static_cast<uint32_t>(m.ints.size());
  header[kStrCount] = static_cast<uint32_t>(m.strs.size());
  return WriteAll(fd, std::string(reinterpret_cast<const char*>(header), sizeof header) + data);
}

// One whole message, checked against its header before it is read.
bool Receive(int fd, Message* m, std::string* error) {
  uint32_t header[32];
  if (!ReadAll(fd, reinterpret_cast<char*>(header), sizeof header)) {
    *error = "the palette closed its pipe";
    return false;
  }
  if (header[kOrder] != kByteOrderMark || header[kMagicWord] != kMagic || header[kHeaderWord] != kDaemonHeaderSize ||
      header[kDataSize] > kMaxDataSize || header[kIntCount] * 4ull > header[kDataSize]) {
    *error = "the palette sent a message without a valid header";
    return false;
  }
  std::string data(header[kDataSize], '\0');
  if (!ReadAll(fd, &data[0], data.size())) {
    *error = "the palette's pipe ended inside a message";
    return false;
  }
  m->code = header[kCode];
  m->relayed = header[kMarkWord] == kRelayMark;
  m->auxIndex = static_cast<int>(header[kAuxIndex]);
  m->id[0] = static_cast<int32_t>(header[kId0]);
  m->id[1] = static_cast<int32_t>(header[kId1]);
  m->ints.assign(header[kIntCount], 0);
  if (!m->ints.empty()) memcpy(m->ints.data(), data.data(), m->ints.size() * 4);
  m->strs.clear();
  size_t at = m->ints.size() * 4;
  for (uint32_t i = 0; i < header[kStrCount]; ++i) {
    std::u16string s;
    for (;;) {
      if (at + 2 > data.size()) {
        *error = "the palette sent a string past its message";
        return false;
      }
      char16_t unit;
      memcpy(&unit, data.data() + at, 2);
      at += 2;
      if (!unit) break;
      s += unit;
    }
    m->strs.push_back(s);
  }
  return true;
}

Message Reply(uint32_t id, int32_t seq, bool relayed, std::vector<std::u16string> strs = {}) {
  Message r;
  r.code = kReply;
  r.relayed = relayed;
  r.ints = {4, static_cast<int32_t>(strs.size()), static_cast<int32_t>(id), seq};
  r.strs = std::move(strs);
  return r;
}

// The palette's own settings folder: its configuration names the extension
// module of this build.
std::string MakeConfigFolder(const std::string& extension) {
  char pattern[] = "/tmp/quibpaletteXXXXXX";
  if (!mkdtemp(pattern)) return "";
  std::ofstream(std::string(pattern) + "/quibx3client.cf") << "[ModulePath]\nmvgtkext=" << extension << "\n";
  return pattern;
}

}  // namespace

bool ServePalette(int fd, const PaletteRun& run, std::string* error) {
  std::map<std::u16string, std::vector<std::u16string>> saved;  // section: key, value, ...
  int commits = 0;
  int32_t seq = 1;
  Message start;
  start.code = kAuxStart;
  start.relayed = true;
  bool ok = Send(fd, start);
  // A request that needs a reply but holds no serial number to repeat is
  // refused (and said on standard error); the palette's later messages are
  // still read.
  const auto serial = [&](const Message& m, int32_t* value) {
    if (m.Serial(value)) return true;
    fprintf(stderr, "quib palette: refused a request 0x%08X without its serial number\n",
            static_cast<unsigned>(m.Id()));
    return false;
  };
  while (ok && (run.commits < 0 || commits < run.commits)) {
    Message m;
    if (!Receive(fd, &m, error)) {
      ok = false;
      break;
    }
    const uint32_t id = m.Id();
    if (m.relayed && m.code == kGetValues && id == kNegotiate) {
      int32_t serialNo = 0;
      if (!serial(m, &serialNo)) continue;
      Message reply = Reply(kNegotiateReply, serialNo, true, {u"quib", u"palette"});
      reply.ints = {7, 2, static_cast<int32_t>(kNegotiateReply), reply.ints[3], 0, 1, 0};
      Message launch;
      launch.code = kAuxDraw;
      launch.ints = {5, 0, static_cast<int32_t>(kLaunch), ++seq, run.page};
      launch.id[0] = launch.id[1] = 1;
      ok = Send(fd, reply) && Send(fd, launch);
    } else if (m.relayed && m.code == kGetValues && id == kGetUserInfo && m.strs.size() > 1) {
      int32_t serialNo = 0;
      if (!serial(m, &serialNo)) continue;
      std::vector<std::u16string> strs = {u"", m.strs[1]};
      const std::vector<std::u16string>& pairs = saved[m.strs[1]];
      strs.insert(strs.end(), pairs.begin(), pairs.end());
      // A palette never saved yet gets its first tab, so that a launch page
      // (which takes the place of the saved tab) takes effect.
      const std::u16string kTabKey = u"\u9078\u629E\u30BF\u30D6";  // 選択タブ
      if (pairs.empty()) strs.insert(strs.end(), {kTabKey, u"0"});
      ok = Send(fd, Reply(kUserInfo, serialNo, true, strs));
    } else if (m.relayed && m.code == kGetValues && id == kSaveUserInfo && m.strs.size() > 1) {
      int32_t serialNo = 0;
      if (!serial(m, &serialNo)) continue;
      saved[m.strs[1]].assign(m.strs.begin() + 2, m.strs.end());
      ok = Send(fd, Reply(kSaveReply, serialNo, true));
    } else if (!m.relayed && id == kGetWindowInfo) {
      int32_t serialNo = 0;
      if (!serial(m, &serialNo)) continue;
      ok = Send(fd, Reply(kWindowInfo, serialNo, false));
    } else if (m.relayed && m.code == kSetValues && id == kPaletteCloses) {
      break;  // the user closed the window
    } else if (!m.relayed && m.code == kPipeSetValues && id == kCommitText && !m.strs.empty()) {
      ++commits;
      if (run.onCommit) run.onCommit(m.strs[0]);
    }
  }
  return ok;
}

int RunPalette(const PaletteRun& run, std::string* error) {
  if (access(run.program.c_str(), X_OK) != 0) {
    *error = run.program + ": no such program (build the clickpalette target)";
    return 1;
  }
  // The palette is a window on an X display: without one it could only
  // fail, or wait for a display that never comes.
  const char* display = getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    *error = "no display to show the palette on (DISPLAY is not set)";
    return 1;
  }
  const std::string folder = MakeConfigFolder(run.extension);
  int pair[2];
  if (folder.empty() || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    *error = std::string("cannot set up the palette's pipe: ") + strerror(errno);
    return 1;
  }
  pid_t child = fork();
  if (child < 0) {
    *error = std::string("fork: ") + strerror(errno);
    return 1;
  }
  if (child == 0) {
    // The palette reads descriptor 3 and writes descriptor 4; its end of
    // the pair moves clear of both first (it may be one of them).
    int end = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    dup2(end, 3);
    dup2(end, 4);
    setenv("QUIBCONFDIR", folder.c_str(), 1);
    char* const argv[] = {const_cast<char*>("clickpalette"), nullptr};
    execv(run.program.c_str(), argv);
    _exit(127);
  }
  close(pair[1]);
  const int fd = pair[0];
  signal(SIGPIPE, SIG_IGN);
  const bool ok = ServePalette(fd, run, error);
  close(fd);  // the palette ends when its pipe does
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::string cf = folder + "/quibx3client.cf";
  unlink(cf.c_str());
  rmdir(folder.c_str());
  if (ok) return 0;
  // A palette that ended on its own with a failure (it could not open its
  // display, say) has said why on standard error.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    *error = "the palette could not run (it ended with status " + std::to_string(WEXITSTATUS(status)) + ")";
    return 1;
  }
  if (run.commits < 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && error->find("closed") != std::string::npos) {
    error->clear();
    return 0;
  }
  return 1;
}

}  // namespace quibhost
