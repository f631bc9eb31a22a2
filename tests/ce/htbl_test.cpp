/*
 * Checks how the word entries HTBL and HTBL2 copy, clear and lay out their fields. The tests fill
 * an entry with distinct values, copy or clear it and read the values back, comparing buffer
 * pointers to tell a deep copy from a shared one.
 */
#include "common/htbl.h"

#include <gtest/gtest.h>

namespace {

const unsigned char kData[] = {9, 8, 7};

TEST(HtblTest, CopyIsDeepAndMemberByMember) {
  HTBL row;
  row.WordHyoLen = 4;
  row.TangoNo = 0x84000000;
  row.HinsiInfo[19] = 0x40;
  row.KohoInfo = 0x20000000;
  row.BunData.SetData(3, kData);

  HTBL copy(row);
  EXPECT_EQ(copy.WordHyoLen, 4);
  EXPECT_EQ(copy.TangoNo, 0x84000000u);
  EXPECT_EQ(copy.HinsiInfo[19], 0x40);
  EXPECT_EQ(copy.KohoInfo, 0x20000000u);
  ASSERT_EQ(copy.BunData.DataLen, 3);
  EXPECT_NE(copy.BunData.pData, row.BunData.pData);

  // Clearing comes after the copy's checks; the data length falls to 0 while the pointer stays
  // set.
  row.clear();
  EXPECT_EQ(row.TangoNo, 0u);
  EXPECT_EQ(row.BunData.DataLen, 0);
  EXPECT_NE(row.BunData.pData, nullptr) << "clear keeps the buffer for the next fill";
}

TEST(HtblTest, EntryIsClearedOnlyWhenItNeverHeldData) {
  HTBL2 fresh;
  fresh.clear();
  EXPECT_EQ(fresh.isCleared(), 1);

  HTBL2 used;
  used.BunData.SetData(3, kData);
  used.BunRep.Ids.push_back(0x10005);
  used.RecoverMark = HTBL2::kRecoverApplied;
  used.CwaStatus = 9;
  used.clear();
  EXPECT_EQ(used.BunRep.IsCleared(), 1);
  EXPECT_EQ(used.RecoverMark, 0);
  EXPECT_EQ(used.CwaStatus, 0) << "no replacer took a cleared entry";
  EXPECT_EQ(used.isCleared(), 0) << "its dictionary-data buffer remains";

  HTBL2 stray;
  // One nonzero number field is enough to count as not cleared, even with no buffer.
  stray.KohoInfo = 1;
  EXPECT_EQ(stray.isCleared(), 0);
}

TEST(HtblTest, EntryCopiesOwnedPartsDeeply) {
  HTBL2 e;
  e.TangoFlag = 2;
  e.TangoExt[1] = 0x55;
  e.BunData.SetData(3, kData);
  e.BunRep.Ids = {0x20005};
  e.CwaStatus = 9;
  HTBL2 copy;
  copy = e;
  EXPECT_EQ(copy.TangoExt[1], 0x55);
  EXPECT_EQ(copy.CwaStatus, 9) << "the adjuster's replacer travels with the entry";
  EXPECT_EQ(HTBL2(e).CwaStatus, 9);
  EXPECT_EQ(copy.BunRep.Ids, e.BunRep.Ids);
  EXPECT_NE(copy.BunData.pData, e.BunData.pData);
  // The source is emptied after the copy, so a list shared between the two would lose its id here.
  e.BunRep.Clear();
  EXPECT_EQ(copy.BunRep.Ids.size(), 1u);
}

TEST(HtblTest, HostReadsTheSameBytesInEveryBuild) {
  HTBL2 e;
  e.WordHyoLen = 6;
  e.FuzoYomiLen = 2;
  e.TangoAttr = 23;
  // The host reads by byte offset, so moving a field breaks it even when everything still
  // compiles.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&e);
  EXPECT_EQ(bytes[QUIBCE_WI_HYOKI_LEN], 6);
  EXPECT_EQ(bytes[QUIBCE_WI_FUZO_LEN], 2);
  EXPECT_EQ(bytes[QUIBCE_WI_HINSI_NO], 23);
}

}  // namespace
