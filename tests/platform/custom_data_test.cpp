#include "platform/core/custom_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

TEST(CustomData, HexFieldsAndTheirEnd) {
  const char* text = "1a2Fz";
  const char* p = text;
  EXPECT_EQ(0x1Au, GetNextIntFromHexStr(&p, 2));
  EXPECT_EQ(0x2F0u, GetNextIntFromHexStr(&p, 3)) << "a non-digit counts as 0";
  EXPECT_EQ(0xFFFFu, GetNextIntFromHexStr(&p, 2)) << "nothing left";
  EXPECT_EQ(text + 5, p);
  const char* q = "ABC";
  EXPECT_EQ(0xABCu, GetNextIntFromHexStr(&q, 4)) << "a short last field";
}

TEST(CustomData, FunctionKeyText) {
  std::string text;
  for (int g = 0; g < 16; ++g) text += g == 0 ? "00000002" : "FFFFFFFF";
  text +=
      "0165"
      "0565"
      "FFFF"
      "FFFF"
      "0002";
  text +=
      "011b"
      "FFFF"
      "FFFF"
      "FFFF"
      "00F0";
  FKEYINDEX index[16];
  FKEYASSIGNDATA rows[FKEY_ASSIGN_MAX];
  ASSERT_EQ(2, DecodeFucKeyCustomData(text.c_str(), index, rows));
  EXPECT_EQ(2, index[0].wEnd);
  EXPECT_EQ(0xFFFF, index[15].wFirst);
  EXPECT_EQ(0x0565, rows[0].wKey[1]);
  EXPECT_EQ(0xF0, rows[1].wFno);
  EXPECT_EQ(0, DecodeFucKeyCustomData(text.substr(0, 100).c_str(), index, rows))
      << "the index is cut short";
  EXPECT_EQ(0, DecodeFucKeyCustomData(nullptr, index, rows));
}

TEST(CustomData, RomajiTextIsBoundedByTheTable) {
  auto rules = [](unsigned count, unsigned lastOffset, unsigned poolUnits) {
    std::string text = Hex(count, 8) + Hex(2, 8);
    for (int b = 0; b < 96; ++b) text += Hex(0, 8);
    for (unsigned i = 0; i < count; ++i) {
      text += Hex(i + 1 == count ? lastOffset : 0, 4) + Hex(1, 2) + Hex(1, 2);
    }
    for (unsigned i = 0; i < poolUnits; ++i) text += Hex(0x61, 4);
    return text;
  };
  std::unique_ptr<tag_RomaKanaInfo> table(new tag_RomaKanaInfo());
  table->dwNumber = 77;
  EXPECT_EQ(2, DecodeRomajiCustomData(rules(2, 2, 4).c_str(), table.get()));
  EXPECT_EQ(2u, table->dwNumber);
  EXPECT_EQ(0x61, table->wcText[3]);

  table->dwNumber = 77;
  EXPECT_EQ(0, DecodeRomajiCustomData(rules(551, 0, 0).c_str(), table.get()))
      << "more rules than the table holds";
  EXPECT_EQ(0, DecodeRomajiCustomData(rules(1, 3299, 0).c_str(), table.get()))
      << "a pool past the table";
  EXPECT_EQ(77u, table->dwNumber) << "a refused text leaves the table";
  EXPECT_EQ(0, DecodeRomajiCustomData(nullptr, table.get()));
}

}  // namespace
