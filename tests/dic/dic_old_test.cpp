// Dictionaries of the formats before version 20 are read by a separate
// module; without it they cannot be opened.
#include "dic/dic_old.h"

#include <gtest/gtest.h>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

TEST(DicOld, WithoutTheOldFormatModuleNothingOpens) {
  CDicOld old(nullptr, 0);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, old.Init("/tmp", u"user", u"user"));
  EXPECT_EQ(DICERR_NO_OLD_MODULE, dGetLastError());
  EXPECT_EQ(0, old.IsLoaded());
  tagDICSET selector = {0x08000000, -1, nullptr, nullptr};
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, old.Open(&selector, 10, nullptr));
  EXPECT_EQ(DICERR_NO_OLD_MODULE, dGetLastError());
  EXPECT_EQ(0x08000000u, selector.dwHandle);
  DWORD count = 0;
  EXPECT_EQ(0, old.GetBlockKosu(count));
}

}  // namespace
