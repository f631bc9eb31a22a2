/*
 * Checks that GetPrivateSetting returns 1 in each call here, even when a null buffer leaves it
 * nothing to write.
 */
#include "platform/core/private_setting.h"

#include <gtest/gtest.h>

namespace {

TEST(PrivateSetting, CopiesTheValueAlwaysTerminated) {
  char out[8] = "zzzzzzz";
  EXPECT_EQ(1, GetPrivateSetting(out, 0, "abc"));
  EXPECT_STREQ("zzzzzzz", out) << "a size of 0 writes nothing";
  EXPECT_EQ(1, GetPrivateSetting(nullptr, 8, "abc"));
  EXPECT_EQ(1, GetPrivateSetting(out, 8, "abc"));
  EXPECT_STREQ("abc", out);
  // Size 4 leaves room for three characters and the zero.
  EXPECT_EQ(1, GetPrivateSetting(out, 4, "abcdef"));
  EXPECT_STREQ("abc", out) << "a value that fills the buffer is cut, not left open";
  EXPECT_EQ(1, GetPrivateSetting(out, 8, 0, nullptr));
  EXPECT_STREQ("", out);
}

}  // namespace
