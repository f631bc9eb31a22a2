/*
 * Checks the range test of CKouseiMode and how the master switch turns a kind's chosen mode into
 * its current one. SetOrgMode stores a mode and GetOrgMode reads it back, while GetCurrentMode
 * combines it with the mode stored under KOUSEI_MODE.
 */
#include "ce/kousei_mode.h"

#include <gtest/gtest.h>

namespace {

using K = CKouseiMode;

TEST(KouseiModeTest, DefaultsAndRangeChecks) {
  CKouseiMode m;
  EXPECT_EQ(m.GetOrgMode(K::KOUSEI_MODE), 1);
  EXPECT_EQ(m.GetOrgMode(K::KOUSEI_JOSI), 15);
  EXPECT_EQ(m.GetModeMax(K::KOUSEI_JOSI), 16);
  EXPECT_EQ(m.GetOrgMode(K::KOUSEI_ENVDEPCHAR), 8);

  // GetModeMax is a count: 16 modes run from 0 to 15. A value outside that range is ignored and
  // the earlier mode stays.
  m.SetOrgMode(K::KOUSEI_JOSI, 16);
  EXPECT_EQ(m.GetOrgMode(K::KOUSEI_JOSI), 15) << "16 is past the mode count";
  m.SetOrgMode(K::KOUSEI_JOSI, -1);
  EXPECT_EQ(m.GetOrgMode(K::KOUSEI_JOSI), 15);
  m.SetOrgMode(K::KOUSEI_JOSI, 0);
  EXPECT_EQ(m.GetOrgMode(K::KOUSEI_JOSI), 0);

  // A kind outside the table reads as mode 0 with a mode count of 1.
  const auto unknown = static_cast<K::kousei_kind>(26);
  m.SetOrgMode(unknown, 0);
  EXPECT_EQ(m.GetOrgMode(unknown), 0);
  EXPECT_EQ(m.GetCurrentMode(unknown), 0);
  EXPECT_EQ(m.GetModeMax(unknown), 1);
}

TEST(KouseiModeTest, CurrentModeUnderTheMasterSwitch) {
  struct Case {
    const char* name;
    int master;
    K::kousei_kind kind;
    int chosen;  // -1: leave the default
    int expected;
  };
  const Case cases[] = {
      {"on: the chosen mode", 1, K::KOUSEI_GOYOU, 0, 0},
      {"off: every kind off", 0, K::KOUSEI_GOYOU, -1, 0},
      {"off: environment characters fall back to 1", 0, K::KOUSEI_ENVDEPCHAR, -1, 1},
      {"on: environment characters as chosen", 1, K::KOUSEI_ENVDEPCHAR, 1, 1},
      {"strong: environment characters 1 becomes 2", 2, K::KOUSEI_ENVDEPCHAR, 1, 2},
      {"strong: environment characters 3 stays", 2, K::KOUSEI_ENVDEPCHAR, 3, 3},
      {"strong: broken expressions off by default come on", 2, K::KOUSEI_BROKEN, 0, 1},
      {"strong: passive off by default stays off", 2, K::KOUSEI_UKEMI, 0, 0},
      {"strong: a kind switched off takes its default", 2, K::KOUSEI_GOYOU, 0, 1},
      {"strong: notation rules at 2", 2, K::KOUSEI_HOWTO, 1, 2},
      {"strong: particles at their default", 2, K::KOUSEI_JOSI, 3, 15},
      {"strong: the master kind itself", 2, K::KOUSEI_MODE, -1, 2},
      {"off: character sets still as chosen", 0, K::KOUSEI_ENVDEPCHAR_KIND, 5, 5},
      {"off: print standard in user words as chosen", 0, K::KOUSEI_PRINTSTANDARD_USER, 1, 1},
  };
  for (const Case& c : cases) {
    // A fresh object per case gives every kind its default again. Rows for the master kind itself
    // leave chosen at -1, since a second SetOrgMode would overwrite the master value just stored.
    CKouseiMode m;
    m.SetOrgMode(K::KOUSEI_MODE, c.master);
    if (c.chosen >= 0) m.SetOrgMode(c.kind, c.chosen);
    EXPECT_EQ(m.GetCurrentMode(c.kind), c.expected) << c.name;
  }
}

}  // namespace
