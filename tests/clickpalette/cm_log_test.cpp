/*
 * Checks the logger's settings, its level filter, the dump of aux messages and what happens when a
 * run ends. Level, facility, user name and sink are shared by the whole process, so tests set what
 * they rely on and remove their sink afterwards. The death tests run in a child process, which
 * keeps their signal handlers and exits away from the other tests.
 */
#include "clickpalette/cm_log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "clickpalette_test_util.h"

namespace {

using cptest::LogLines;
using cptest::ScopedEnv;

// The rows depend on their order, as a text that isn't understood keeps the value of the row
// before: "loud" still gives the 16 set by "0x10". Facility numbers are shifted, levels are not:
// "2" becomes 2 * 8 = 16 and "0x17" becomes 23 * 8 = 184.
TEST(Logging, LevelAndFacilityTexts) {
  const struct {
    const char* what;
    const char* level;
    const char* facility;
    int wantLevel;
    int wantFacility;
  } cases[] = {
      {"names in any case", "HIGH", "local3", 48, 152},
      {"a number facility is shifted by 3", "middle", "2", 32, 16},
      {"a number level is read with base detection", "0x10", "0x17", 16, 184},
      {"unknown names keep what was there", "loud", "nowhere", 16, 184},
      {"null and empty texts change nothing", nullptr, "", 16, 184},
      {"none and daemon", "none", "DAEMON", 0, 24},
  };
  for (const auto& c : cases) {
    Cmlog_Initialize(c.level, c.facility);
    EXPECT_EQ(c.wantLevel, CmlogP_GetLevel()) << c.what;
    EXPECT_EQ(c.wantFacility, CmlogP_GetFacility()) << c.what;
  }
}

TEST(Logging, TheUserNameComesFromLognameThenUser) {
  {
    ScopedEnv logname("LOGNAME", "kana");
    ScopedEnv user("USER", "other");
    EXPECT_STREQ("kana", Cmlog_Initialize(nullptr, nullptr));
  }
  {
    // A null value unsets the variable for the rest of this block.
    ScopedEnv logname("LOGNAME", nullptr);
    ScopedEnv user("USER", "other");
    EXPECT_STREQ("other", Cmlog_Initialize(nullptr, nullptr));
  }
  ScopedEnv logname("LOGNAME", nullptr);
  ScopedEnv user("USER", nullptr);
  EXPECT_STREQ("(Unknown)", Cmlog_Initialize(nullptr, nullptr));
  EXPECT_STREQ("(Unknown)", Cmlog_GetUserName());
}

TEST(Logging, AMessageIsWrittenWhenItsLevelIsAtMostTheConfiguredOne) {
  CmlogP_SetSink(cptest::RecordLog);
  LogLines().clear();
  Cmlog_Initialize("none", nullptr);
  // A message of level none passes even when logging is set to none. The result is 0 for a line
  // that was written and nonzero for one held back.
  EXPECT_EQ(0, Cmlog_SysLog(kCmlogNone, 6, "Started"));
  EXPECT_NE(0, Cmlog_SysLog(kCmlogLow, 6, "finished(%s)", "u"));
  Cmlog_Initialize("low", nullptr);
  EXPECT_EQ(0, Cmlog_SysLog(kCmlogLow, 6, "finished(%s)", "u"));
  EXPECT_FALSE(Cmlog_NeedLog(kCmlogMiddle));
  EXPECT_EQ((std::vector<std::string>{"Started", "finished(u)"}), LogLines());
  CmlogP_SetSink(nullptr);
}

TEST(Logging, AnAuxMessageDumpHasItsCountsAndQuotedStrings) {
  CmlogP_SetSink(cptest::RecordLog);
  LogLines().clear();
  Cmlog_Initialize("high", nullptr);
  int32_t ints[30];
  for (int i = 0; i < 30; ++i) ints[i] = 0xFF200000 + i;
  const WCHAR* strs[] = {u"ab", u"\u3042"};
  // With a stride of 0 the strings are a plain array of pointers, each read up to its NUL. The
  // count "30:" takes 3 characters and each integer 11, so seven of them make 80 and an eighth
  // would make 91.
  Cmlog_LogArg(kCmlogHigh, 7, 30, ints, 2, strs, 0, 0, 0);
  ASSERT_EQ(4u, LogLines().size());
  EXPECT_EQ("30:0xff200000,0xff200001,0xff200002,0xff200003,0xff200004,0xff200005,0xff200006,",
            LogLines()[0])
      << "integers stop before the line passes 80 characters";
  EXPECT_LE(LogLines()[0].size(), 80u);
  EXPECT_EQ("2:", LogLines()[1]);
  EXPECT_EQ("\"ab\"", LogLines()[2]);
  EXPECT_EQ("\"(x3042)\"", LogLines()[3]);
  // Records of a stride: a pointer and a length at their offsets.
  struct Rec {
    const WCHAR* text;
    int length;
  } recs[] = {{u"abcdef", 3}};
  LogLines().clear();
  Cmlog_LogArg(kCmlogHigh, 7, 0, nullptr, 1, recs, sizeof(Rec), offsetof(Rec, text),
               offsetof(Rec, length));
  EXPECT_EQ("\"abc\"", LogLines().at(2));
  CmlogP_SetSink(nullptr);
}

// Hook for the end of a run, using the user name that Cmlog_Initialize stored.
void Finished(int) { Cmlog_SysLog(kCmlogLow, 6, "finished(%s)", Cmlog_GetUserName()); }

TEST(LoggingDeathTest, TermWritesTheEndLineAndEndsByTheSignalsDefaultAction) {
  // The child logs to standard error because lines recorded in its memory would never reach the
  // parent. The closing $ in the pattern makes the test fail if anything is printed after the end
  // line.
  EXPECT_EXIT(
      {
        setenv("LOGNAME", "kana", 1);
        Cmlog_Initialize("low", nullptr);
        CmlogP_SetSink(cptest::LogToStderr);
        Cmlog_SetSignal(Finished);
        raise(SIGPIPE);  // ignored
        raise(SIGINT);   // ignored
        fprintf(stderr, "still running\n");
        raise(SIGTERM);
        fprintf(stderr, "not reached\n");
      },
      testing::KilledBySignal(SIGTERM), "still running\nfinished\\(kana\\)\n$");
}

TEST(LoggingDeathTest, ANormalExitRunsTheEndOfRunHook) {
  // No signal is raised here: a plain exit has to run the same hook and keep its exit code of 0.
  EXPECT_EXIT(
      {
        setenv("LOGNAME", "kana", 1);
        Cmlog_Initialize("low", nullptr);
        CmlogP_SetSink(cptest::LogToStderr);
        Cmlog_SetSignal(Finished);
        exit(0);
      },
      testing::ExitedWithCode(0), "finished\\(kana\\)");
}

}  // namespace
