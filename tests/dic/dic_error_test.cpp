/*
 * Checks that the failure helpers answer 0 and leave their cause as the last error, and that a
 * damage is used up by its first report, so a second one answers false.
 */
#include "dic/dic_error.h"

#include <gtest/gtest.h>

#include "dic/dic_lib_unix.h"

namespace {

TEST(DicError, FailWithLeavesTheCauseAndAnswersZero) {
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, FailWith(DICERR_NO_ROOM));
  EXPECT_EQ(DICERR_NO_ROOM, DicLastError());
}

TEST(DicError, ADamageIsReportedOnceAndOnlyWhenACheckFoundOne) {
  ReportDamage("earlier.dic");  // whatever an earlier test left
  EXPECT_FALSE(ReportDamage("sound.dic")) << "no damage caught: no line";
  EXPECT_EQ(0, FailDamaged());
  EXPECT_EQ(DICERR_DAMAGED, DicLastError());
  EXPECT_TRUE(ReportDamage("damaged.dic"));
  EXPECT_FALSE(ReportDamage("damaged.dic")) << "one line for one damage";
}

}  // namespace
