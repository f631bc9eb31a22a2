/*
 * Checks how names for kernel objects are built from paths, user and variant number, and how the
 * object calls behave where no such objects exist. The builders write into a caller's buffer of
 * SHARED_NAME_SIZE bytes and respect both that size and the limit passed in.
 */
#include "platform/core/shared_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SharedName, PathsBecomeUpperCaseNamesWithoutBackslashes) {
  char out[SHARED_NAME_SIZE];
  conv_for_sharedname("c:\\Users\\me", out, 20);
  EXPECT_STREQ("C:_USERS_ME", out);
  // The limit includes the terminator: 8 leaves room for the last seven characters, "ng\path".
  conv_for_sharedname("c:\\a\\very\\long\\path", out, 8);
  EXPECT_STREQ("NG_PATH", out) << "the longest tail shorter than the limit";
  conv_for_sharedname(nullptr, out, 8);
  EXPECT_STREQ("NG_PATH", out) << "nothing happens for a null path";

  // Here the path is cut from the end, the limit counts path bytes without the prefix, and the
  // case is kept.
  add_pathTosharedname(out, "MvMap", "d:\\dic\\user.dic", 6);
  EXPECT_STREQ("MvMapd:_dic", out);
  // The literal is split because c and d are hex digits and would otherwise extend the escape.
  add_pathTosharedname(out, "P",
                       "ab\x82\xA0"
                       "cd",
                       3);
  EXPECT_STREQ("Pab", out) << "a double-byte character is copied whole or not at all";
  add_pathTosharedname(out, "P",
                       "ab\x82\\"
                       "cd",
                       4);
  EXPECT_STREQ("Pab\x82\\", out) << "the second byte of a character stays as it is";
}

TEST(SharedName, VariantsAppendUserAndDigit) {
  char out[SHARED_NAME_SIZE];
  MakeUserSharedName(out, "MvMtx", 0);
  EXPECT_STREQ("MvMtx", out);
  // The emulation knows no user name, so the per-user part stays away.
  MakeUserSharedName(out, "MvMtx", 1);
  EXPECT_STREQ("MvMtx", out);
  MakeUserSharedName(out, "MvMtx", 2);
  EXPECT_STREQ("MvMtx_0", out);
  // The digit is the variant minus 2, so 2 gives _0 and 11 gives _9.
  MakeUserSharedName(out, "MvMtx", 11);
  EXPECT_STREQ("MvMtx_9", out);
  std::string longName(400, 'n');
  MakeUserSharedName(out, longName.c_str(), 5);
  EXPECT_EQ(SHARED_NAME_SIZE - 1, static_cast<int>(std::string(out).size()))
      << "names are cut to the buffer";
}

TEST(SharedName, KernelObjectsAreNotCreatedHere) {
  EXPECT_EQ(nullptr, QB_CreateMutex(nullptr, FALSE, "MvMtxQuib20wCDecision"));
  EXPECT_EQ(nullptr, QbOpenFileMapping(0, FALSE, "MvMap", TRUE));
  EXPECT_EQ(nullptr, QbCreateFileMapping(nullptr, nullptr, 0, 0, 4096, "MvMap", FALSE));
  EXPECT_EQ(0, IsLILObjectMode());
  EXPECT_TRUE(vistaLowSet("MvMap")) << "with the security mode off there is nothing to do";
  g_nLILObjectMode = 1;
  EXPECT_FALSE(vistaLowSet("MvMap")) << "an unknown system version counts as too old";
  // The mode is a global, so it is put back for the tests that follow.
  g_nLILObjectMode = 0;
}

}  // namespace
