// What the start-up learns of the process it runs in.
#include "platform/core/app_detect.h"

#include <gtest/gtest.h>

#include "support/hosted_test.h"

namespace {

class AppDetectTest : public quibtest::HostedTest {};

TEST_F(AppDetectTest, AProcessWhoseVersionCannotBeReadIsNoSixteenBitProgram) {
  // The platform cannot read a process's version (it answers 0); such a
  // process would otherwise have dictionary reference switched off.
  const int kept = fIsWin3xxApp;
  fIsWin3xxApp = 0;
  DetectApps();
  EXPECT_EQ(0, fIsWin3xxApp);
  fIsWin3xxApp = kept;
}

}  // namespace
