// The daemon's side of the click palette's pipe: every message it reads is
// taken within its bounds (a request too short to answer is refused and the
// conversation goes on), and `quib palette` without a display ends at once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/palette_daemon.h"

namespace {

// The wire layout: 32 header words, then the integers and the
// NUL-terminated UTF-16 strings.
constexpr uint32_t kByteOrderMark = 0x12345678u;
constexpr uint32_t kMagic = 0x51425832u;
constexpr uint32_t kRelayMark = 0x49494D31u;
constexpr uint32_t kGetValues = 98, kSetValues = 96, kReply = 99, kPipeSetValues = 0xFFFF0060u;
constexpr uint32_t kNegotiate = 0xFF200000u, kGetUserInfo = 0xFF200001u,
                   kSaveUserInfo = 0xFF200002u, kGetWindowInfo = 0xFF200006u,
                   kWindowInfo = 0xFF300006u, kCommitText = 0x07400002u,
                   kPaletteCloses = 0xFF000000u;

struct Wire {
  uint32_t code = 0;
  bool relayed = false;
  std::vector<int32_t> ints;
  std::vector<std::u16string> strs;
};

std::string Encode(const Wire& m) {
  std::string data;
  for (int32_t v : m.ints) data.append(reinterpret_cast<const char*>(&v), 4);
  for (const std::u16string& s : m.strs)
    data.append(reinterpret_cast<const char*>(s.c_str()), (s.size() + 1) * 2);
  uint32_t header[32] = {};
  header[0] = kByteOrderMark;
  header[1] = kMagic;
  header[2] = 128;
  header[3] = m.relayed ? kRelayMark : 0;
  header[10] = m.code;
  header[11] = static_cast<uint32_t>(data.size());
  header[12] = static_cast<uint32_t>(m.ints.size());
  header[13] = static_cast<uint32_t>(m.strs.size());
  return std::string(reinterpret_cast<const char*>(header), sizeof header) + data;
}

// The messages read back from the daemon: code and integers of each.
std::vector<Wire> Decode(const std::string& bytes) {
  std::vector<Wire> out;
  size_t at = 0;
  while (at + 128 <= bytes.size()) {
    uint32_t header[32];
    memcpy(header, bytes.data() + at, sizeof header);
    Wire m;
    m.code = header[10];
    m.relayed = header[3] == kRelayMark;
    m.ints.resize(header[12]);
    if (!m.ints.empty()) memcpy(m.ints.data(), bytes.data() + at + 128, m.ints.size() * 4);
    at += 128 + header[11];
    out.push_back(m);
  }
  return out;
}

// Runs the daemon's side against `input`, the palette's messages, and
// returns what the daemon wrote back. The palette's end closes after the
// last message, so the daemon's run ends with "closed its pipe".
std::string Converse(const std::string& input, int commits = -1) {
  int pair[2];
  EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  std::string replies;
  std::thread palette([&] {
    size_t done = 0;
    while (done < input.size()) {
      // The daemon may stop reading first: no SIGPIPE for the rest.
      ssize_t n = send(pair[1], input.data() + done, input.size() - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    shutdown(pair[1], SHUT_WR);
  });
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pair[1], buffer, sizeof buffer)) > 0) replies.append(buffer, n);
  });
  quibhost::PaletteRun run;
  run.commits = commits;
  std::string error;
  quibhost::ServePalette(pair[0], run, &error);
  shutdown(pair[0], SHUT_RDWR);
  palette.join();
  reader.join();
  close(pair[0]);
  close(pair[1]);
  return replies;
}

TEST(PaletteDaemonTest, ARequestWithoutItsSerialIsRefusedAndReadingGoesOn) {
  Wire shortRequest{kGetWindowInfo, false, {4, 0, static_cast<int32_t>(kGetWindowInfo)}, {}};
  Wire noIntegers{kGetValues, true, {}, {u"x", u"y"}};
  Wire request{kGetWindowInfo, false, {4, 0, static_cast<int32_t>(kGetWindowInfo), 77}, {}};
  const std::vector<Wire> replies =
      Decode(Converse(Encode(shortRequest) + Encode(noIntegers) + Encode(request)));
  ASSERT_EQ(2u, replies.size());  // the start message, then one reply
  EXPECT_EQ(kReply, replies[1].code);
  ASSERT_EQ(4u, replies[1].ints.size());
  EXPECT_EQ(static_cast<int32_t>(kWindowInfo), replies[1].ints[2]);
  EXPECT_EQ(77, replies[1].ints[3]);
}

// Messages of every kind the daemon answers, with random integer counts (none
// to six), strings and codes, from fixed seeds: under the sanitizers any
// read past a message's integers or strings fails the test.
TEST(PaletteDaemonTest, RandomMessagesAreReadWithinTheirBounds) {
  const uint32_t ids[] = {kNegotiate, kGetUserInfo, kSaveUserInfo, kGetWindowInfo,
                          kPaletteCloses, kCommitText, 12345};
  const uint32_t codes[] = {kGetValues, kSetValues, kPipeSetValues, kReply, 0};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    std::string input;
    for (int k = 0; k < 500; ++k) {
      Wire m;
      m.code = codes[random() % std::size(codes)];
      m.relayed = random() % 2;
      const int ints = static_cast<int>(random() % 7);
      for (int i = 0; i < ints; ++i) m.ints.push_back(static_cast<int32_t>(random()));
      if (ints > 2) m.ints[2] = static_cast<int32_t>(ids[random() % std::size(ids)]);
      // Closing the window would end the run early: keep it for the end.
      if (ints > 2 && static_cast<uint32_t>(m.ints[2]) == kPaletteCloses) m.ints[2] = 1;
      const int strs = static_cast<int>(random() % 4);
      for (int s = 0; s < strs; ++s) m.strs.push_back(std::u16string(random() % 3, u'a'));
      input += Encode(m);
    }
    const std::vector<Wire> replies = Decode(Converse(input));
    EXPECT_GE(replies.size(), 1u) << "seed " << seed;  // at least the start message
  }
}

TEST(PaletteDaemonTest, WithoutADisplayThePaletteIsNotStarted) {
  const char* saved = getenv("DISPLAY");
  const std::string kept = saved != nullptr ? saved : "";
  unsetenv("DISPLAY");
  quibhost::PaletteRun run;
  run.program = "/bin/true";
  std::string error;
  const int status = quibhost::RunPalette(run, &error);
  if (saved != nullptr) setenv("DISPLAY", kept.c_str(), 1);
  EXPECT_EQ(1, status);
  EXPECT_NE(std::string::npos, error.find("DISPLAY")) << error;
}

}  // namespace
