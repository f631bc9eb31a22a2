/*
 * Checks how Aedp_HelpInvoke starts a browser, without a real browser or real waiting. A shell
 * script takes the browser's place and appends its arguments to a log, which the tests poll
 * because the start is asynchronous. Time comes from g_now, which moves only when a test sets it,
 * and failures are counted through the callback.
 */
#include "clickpalette/ae_help.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette_test_util.h"

namespace {

double g_now = 0;
double FakeClock() { return g_now; }
int g_errors = 0;
void CountError() { ++g_errors; }

// A stand-in browser that notes its arguments, one line per start.
class HelpLauncher : public testing::Test {
 protected:
  void SetUp() override {
    log_ = dir_.path() + "/starts";
    browser_ = dir_.Write("browser", "#!/bin/sh\necho \"$*\" >> '" + log_ + "'\n");
    chmod(browser_.c_str(), 0755);
    AedpP_SetHelpClock(FakeClock);
    Aedp_SetHelpBrowser(browser_.c_str());
    g_errors = 0;
  }
  void TearDown() override { AedpP_SetHelpClock(nullptr); }

  // The lines once there are that many (the browser is a grandchild).
  std::multiset<std::string> WaitForStarts(size_t count) {
    std::multiset<std::string> lines;
    // Waits at most 500 times 10 ms, about five seconds, and then returns what is there, so that
    // the caller's comparison shows the lines found. Each start is its own process and may write
    // out of turn, hence a multiset without order.
    for (int i = 0; i < 500; ++i) {
      lines.clear();
      std::ifstream in(log_);
      for (std::string line; std::getline(in, line);) lines.insert(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }

  CWinApp app_;
  cptest::TempDir dir_;
  std::string log_, browser_;
};

TEST_F(HelpLauncher, TheSameUrlWithinThreeSecondsStartsTheBrowserOnce) {
  g_now = 100;
  Aedp_HelpInvoke("http://example.invalid/a", CountError);
  g_now = 102;
  Aedp_HelpInvoke("http://example.invalid/a", CountError);  // 2 s later: nothing
  Aedp_HelpInvoke("file:///doc/b.html", CountError);        // another URL: at once
  // More than three seconds from both earlier asks for this URL: 5.5 from the one at 100 and 3.5
  // from the one at 102.
  g_now = 105.5;
  Aedp_HelpInvoke("http://example.invalid/a", CountError);  // 3.5 s after the last ask of a
  std::multiset<std::string> starts = WaitForStarts(3);
  // The browser gets the URL as its only argument.
  EXPECT_EQ((std::multiset<std::string>{"http://example.invalid/a", "file:///doc/b.html",
                                        "http://example.invalid/a"}),
            starts);
  EXPECT_EQ(0, g_errors);
}

TEST_F(HelpLauncher, ARelativeUrlLiesInTheHelpFolder) {
  const char* base = "file:///opt/quibx3/doc/help";
  app_.m_Config.sections = nullptr;
  g_now = 10;
  Aedp_HelpInvoke("index.html", CountError);
  EXPECT_EQ(std::multiset<std::string>{std::string(base) + "/index.html"},
            WaitForStarts(1));
}

TEST_F(HelpLauncher, ABrowserThatCannotRunIsReportedToTheCallback) {
  const std::string notExecutable = dir_.Write("plain", "x");
  // One kind of failure each: no path, a relative path, no such file, a file without execute
  // permission, and a directory, which can carry execute permission and still cannot be run.
  const char* browsers[] = {nullptr, "relative/browser", "/nonexistent/browser",
                            notExecutable.c_str(), "/tmp"};
  int n = 0;
  for (const char* b : browsers) {
    Aedp_SetHelpBrowser(b);
    // The URL is the same each time, so without this step the three-second rule would swallow the
    // ask and no error would be counted.
    g_now += 10;
    Aedp_HelpInvoke("http://x.invalid/", CountError);
    // The count is read right after the call, so the callback must have run exactly once before
    // Aedp_HelpInvoke returns.
    EXPECT_EQ(++n, g_errors) << (b ? b : "(none)");
  }
}

}  // namespace
