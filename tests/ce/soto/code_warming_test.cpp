#include "ce/soto/code_warming.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace {

WarmImage Image() {
  WarmImage image;
  image.buildId = "32407b3d1ff71994";
  image.code = {{0x1000, 0x5000}, {0x9000, 0x9100}};
  return image;
}

TEST(CodeWarming, AListOfTheLibrarysBuildGivesEachPathItsLines) {
  const std::string text =
      "# made by the profiler\n"
      "build-id 32407b3d1ff71994\n"
      "r 1000\n"
      "r 4fc0\n"
      "\n"
      "v 9040\n"
      "c 2a80\n"
      "a 1040";  // the last line needs no line end
  WarmLists lists;
  std::string why;
  ASSERT_TRUE(ParseWarmList(text, Image(), &lists, &why)) << why;
  EXPECT_EQ((std::vector<uint32_t>{0x1000, 0x4fc0}), lists.lines[0]);
  EXPECT_EQ((std::vector<uint32_t>{0x9040}), lists.lines[1]);
  EXPECT_EQ((std::vector<uint32_t>{0x2a80}), lists.lines[2]);
  EXPECT_EQ((std::vector<uint32_t>{0x1040}), lists.lines[3]);
}

// A list is taken whole or not at all: the library then warms nothing,
// which costs speed, never a wrong read.
TEST(CodeWarming, AListNotMadeForTheLibraryIsRefusedWhole) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another build", "build-id 0000000000000000\nr 1000\n"},
      {"a build id cut short", "build-id 32407b3d1ff7199\nr 1000\n"},
      {"a build id with more behind it", "build-id 32407b3d1ff71994 \nr 1000\n"},
      {"a build id without its word", "32407b3d1ff71994\nr 1000\n"},
      {"no build id first", "r 1000\nbuild-id 32407b3d1ff71994\n"},
      {"no build id at all", "# empty\n"},
      {"an offset past the code", "build-id 32407b3d1ff71994\nr 1000\nr 5000\n"},
      {"an offset between the code's parts", "build-id 32407b3d1ff71994\nv 8fc0\n"},
      {"an offset of more than 32 bits", "build-id 32407b3d1ff71994\nr 100000000\n"},
      {"an unknown path", "build-id 32407b3d1ff71994\nx 1000\n"},
      {"upper-case hex", "build-id 32407b3d1ff71994\nr 1A00\n"},
      {"no offset", "build-id 32407b3d1ff71994\nr\n"},
      {"a sign", "build-id 32407b3d1ff71994\nr -1000\n"},
  };
  for (const auto& c : cases) {
    WarmLists lists;
    lists.lines[0].push_back(1);
    std::string why;
    EXPECT_FALSE(ParseWarmList(c.text, Image(), &lists, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    for (const auto& lines : lists.lines) EXPECT_TRUE(lines.empty()) << c.what;
  }
  WarmImage anonymous = Image();
  anonymous.buildId.clear();
  WarmLists lists;
  std::string why;
  EXPECT_FALSE(ParseWarmList("build-id \nr 1000\n", anonymous, &lists, &why))
      << "a library without a build id takes no list";
}

TEST(CodeWarming, AListLongerThanAnyPathRunsIsRefused) {
  std::string text = "build-id 32407b3d1ff71994\n";
  for (int i = 0; i <= 32768; ++i) text += "r 1000\n";
  WarmLists lists;
  std::string why;
  EXPECT_FALSE(ParseWarmList(text, Image(), &lists, &why));
  EXPECT_NE(std::string::npos, why.find("more lines")) << why;
}

TEST(CodeWarming, AListIsReadFromItsFileWithinItsSize) {
  quibtest::TempDir dir;
  const std::string good = dir.File("good.warm"), empty = dir.File("empty.warm"),
                    huge = dir.File("huge.warm");
  quibtest::WriteText(good, "build-id 32407b3d1ff71994\nr 1000\nc 9000\n");
  quibtest::WriteText(empty, "");
  quibtest::WriteText(huge, "build-id 32407b3d1ff71994\n" + std::string(4 << 20, '#'));
  WarmLists lists;
  std::string why;
  ASSERT_TRUE(ReadWarmList(good, Image(), &lists, &why)) << why;
  EXPECT_EQ((std::vector<uint32_t>{0x1000}), lists.lines[0]);
  EXPECT_EQ((std::vector<uint32_t>{0x9000}), lists.lines[2]);
  const struct {
    const char* what;
    std::string path;
  } refused[] = {
      {"a missing file", dir.File("missing.warm")},
      {"an empty file", empty},
      {"a file longer than any list", huge},
      {"a folder", dir.path()},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(ReadWarmList(c.path, Image(), &lists, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    for (const auto& lines : lists.lines) EXPECT_TRUE(lines.empty()) << c.what;
  }
}

// Runs the steps and tells whether they took less than a pause. On a loaded
// machine a thread's start or a preemption can outlast a pause, and then a
// case that needs the steps close together says nothing: it is tried again.
template <class Steps>
bool RanWithinAPause(Steps steps) {
  const auto start = std::chrono::steady_clock::now();
  steps();
  return std::chrono::steady_clock::now() - start < std::chrono::nanoseconds(kWarmPauseNs);
}

constexpr int kTries = 50;

// The test program has no list beside it: warming reads nothing and every
// path returns at once, in a request after a pause as outside one.
TEST(CodeWarming, WithoutAListNothingIsWarmed) {
  // Outside a request after a pause nothing is warmed in any case.
  EXPECT_EQ(0u, WarmCode(WarmPath::kConversion));
  BeginRequestWarming();
  EndRequestWarming();
  std::this_thread::sleep_for(std::chrono::nanoseconds(2 * kWarmPauseNs));
  BeginRequestWarming();
  for (WarmPath path :
       {WarmPath::kRequest, WarmPath::kConversion, WarmPath::kCommit, WarmPath::kAnalysis}) {
    EXPECT_EQ(0u, WarmCode(path)) << "path " << static_cast<int>(path);
  }
  EXPECT_EQ(0u, WarmCodeIf(WarmPath::kAnalysis, true));
  EndRequestWarming();
}

// Whether a pause came before a request is the request's own: another
// thread (the session's analysis thread) runs no request.
TEST(CodeWarming, ARequestTellsWhetherItFollowsAPauseOnItsOwnThreadOnly) {
  BeginRequestWarming();
  EndRequestWarming();
  std::this_thread::sleep_for(std::chrono::nanoseconds(2 * kWarmPauseNs));
  BeginRequestWarming();
  EXPECT_TRUE(RequestFollowsPause());
  bool elsewhere = true;
  std::thread([&] { elsewhere = RequestFollowsPause(); }).join();
  EXPECT_FALSE(elsewhere) << "another thread runs no request";
  EndRequestWarming();
  EXPECT_FALSE(RequestFollowsPause()) << "outside a request";
  bool checked = false;
  for (int tries = 0; tries < kTries && !checked; ++tries) {
    bool follows = true;
    checked = RanWithinAPause([&] {
      EndRequestWarming();
      BeginRequestWarming();
      follows = RequestFollowsPause();
    });
    if (checked) EXPECT_FALSE(follows) << "a key right after the last request";
  }
  EndRequestWarming();
  EXPECT_TRUE(checked) << "no try ran within a pause";
}

// The analysis step a key starts runs on after its request, over much of
// the same code: the pause that counts is the one since the step ended.
TEST(CodeWarming, AKeyRightAfterTheLastAnalysisStepDoesNotWarm) {
  bool checked = false;
  for (int tries = 0; tries < kTries && !checked; ++tries) {
    BeginRequestWarming();
    EndRequestWarming();
    std::this_thread::sleep_for(std::chrono::nanoseconds(2 * kWarmPauseNs));
    bool follows = true;
    checked = RanWithinAPause([&] {
      std::thread(EndStepWarming).join();
      BeginRequestWarming();
      follows = RequestFollowsPause();
    });
    if (checked) EXPECT_FALSE(follows) << "the step ended just now, long after the request";
    EndRequestWarming();
  }
  EXPECT_TRUE(checked) << "no try ran within a pause";
  std::this_thread::sleep_for(std::chrono::nanoseconds(2 * kWarmPauseNs));
  BeginRequestWarming();
  EXPECT_TRUE(RequestFollowsPause()) << "a pause after both";
  EndRequestWarming();
}

// Only a request that comes a pause after the last one ended warms: keys
// typed back to back find their code in the cache, and a process's first
// request finds it not even paged in.
TEST(CodeWarming, OnlyARequestAfterAPauseWarms) {
  const int64_t end = 1'000'000'000;
  const struct {
    const char* what;
    int64_t lastEnd, now;
    bool warms;
  } cases[] = {
      {"the process's first request", 0, end, false},
      {"a key right after the last request", end, end + 1'000'000, false},
      {"just short of the pause", end, end + kWarmPauseNs - 1, false},
      {"after the pause", end, end + kWarmPauseNs, true},
      {"after 100 ms", end, end + 100'000'000, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.warms, FollowsPause(c.lastEnd, c.now)) << c.what;
}

}  // namespace
