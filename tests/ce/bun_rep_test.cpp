/*
 * Checks lookups in a list of ids that carry a rule number in the low bits and tags above it. One
 * kind of read strips the tags and the other returns the id whole; removal then takes ids out by
 * tag.
 */
#include "common/bun_rep.h"

#include <gtest/gtest.h>

namespace {

// Rule 5 tagged 2 in bits 16-19; rule 7 tagged 1 in bits 20-23.
BUN_REP TwoIds() {
  BUN_REP rep;
  rep.Ids = {0x00020005, 0x00100007};
  return rep;
}

TEST(BunRepTest, GetSelectsByKindAndMasks) {
  BUN_REP rep = TwoIds();
  // A null output asks only whether there is a match.
  EXPECT_EQ(rep.BunRepGet(nullptr, 0x20000), 1);

  std::vector<DWORD> out = {0xDEAD};
  EXPECT_EQ(rep.BunRepGet(&out, 0x20000), 1);
  EXPECT_EQ(out, std::vector<DWORD>({5}));

  out = {0xDEAD};
  // The tag 1 in bits 20-23 does not answer a request for 1 in bits 16-19, where this list has
  // only a 2.
  EXPECT_EQ(rep.BunRepGet(&out, 0x10000), 0);
  EXPECT_EQ(out, std::vector<DWORD>({0xDEAD})) << "no match leaves the output alone";

  // Tag 4 in bits 20-23 among other tags: only the rule number and bits
  // 29-30 come back.
  BUN_REP mixed;
  mixed.Ids = {0x7F41002A};
  EXPECT_EQ(mixed.BunRepGet(&out, 0x400000), 1);
  EXPECT_EQ(out, std::vector<DWORD>({0x6000002A}));
}

TEST(BunRepTest, GetAllAndRemove) {
  BUN_REP plain;
  plain.Ids = {0x0000002A};
  EXPECT_EQ(plain.BunRepGetAll(nullptr, 0xFFFF0000), 0) << "an untagged id is no tagged id";

  BUN_REP rep = TwoIds();
  std::vector<DWORD> out;
  EXPECT_EQ(rep.BunRepGetAll(&out, 0xF00000), 1);
  EXPECT_EQ(out, std::vector<DWORD>({0x00100007}));

  EXPECT_EQ(rep.BunRepRemove(0x100000), 1);
  EXPECT_EQ(rep.Ids, std::vector<DWORD>({0x00020005}));
  EXPECT_EQ(rep.BunRepRemove(0x100000), 0);

  BUN_REP empty;
  EXPECT_EQ(empty.BunRepRemove(0x10000), 0);
  EXPECT_EQ(empty.IsCleared(), 1);
}

}  // namespace
