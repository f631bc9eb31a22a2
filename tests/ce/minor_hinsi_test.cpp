/*
 * Checks the conversions between part-of-speech numbers and the bit table that stands for them.
 * SetHinsiNo turns a number into bits, while SetHinsitbl takes a table and derives a
 * zero-terminated number list from it. The last test covers a separate code conversion.
 */
#include "common/minor_hinsi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> List(const CMinorHinsi& h) {
  std::vector<int> out;
  for (const int* p = h.GetHinsiNoTbl(); *p != 0; ++p) out.push_back(*p);
  return out;
}

// Bits set in bytes 12 to 18 of the table, as "byte:0xmask" strings.
std::vector<std::string> Bits(const CMinorHinsi& h) {
  std::vector<std::string> out;
  const unsigned char* t = h.GetHinsitbl();
  for (int b = 0; b < HINSI_TBL_SIZE; ++b) {
    // Masks run from the high bit down, so the expected strings must be in byte order and then
    // falling mask order.
    for (int bit = 0x80; bit != 0; bit >>= 1) {
      if (t[b] & bit) {
        char s[16];
        snprintf(s, sizeof s, "%d:0x%02X", b, bit);
        out.push_back(s);
      }
    }
  }
  return out;
}

TEST(MinorHinsiTest, NumbersToBitsAndBack) {
  struct Case {
    int number;
    std::vector<std::string> bits;
    std::vector<int> readBack;
  };
  // The way back is not always the number given: 10 sets 13:0x80 and 15:0x10, which read back as 1
  // and 36, and the bit of 48 alone lists nothing.
  const Case cases[] = {
      {1, {"13:0x80"}, {1}},
      {5, {"12:0x10", "13:0x80"}, {5}},
      {10, {"13:0x80", "15:0x10"}, {1, 36}},
      {11, {"13:0x80", "14:0x02"}, {1, 39}},
      {12, {"13:0x40", "14:0x02"}, {9, 39}},
      {17, {"14:0x10"}, {18}},
      {23, {"15:0x80", "17:0x40"}, {23}},
      {31, {"15:0x80", "17:0x80"}, {31}},
      {32, {"15:0x80", "18:0x40"}, {32}},
      {244, {"15:0x80", "18:0x10"}, {244}},
      {33, {"15:0x40"}, {33}},
      {37, {"15:0x02"}, {37}},
      {48, {"16:0x80"}, {}},
      {69, {"16:0x01"}, {69}},
      {242, {"15:0x08"}, {242}},
      {0, {}, {}},
      {200, {}, {}},
  };
  for (const Case& c : cases) {
    CMinorHinsi h;
    h.SetHinsiNo(c.number);
    EXPECT_EQ(Bits(h), c.bits) << "number " << c.number;
    CMinorHinsi back;
    // A second object sees the table bytes alone, so its list can't come from the number passed to
    // the first.
    back.SetHinsitbl(h.GetHinsitbl(), HINSI_TBL_SIZE);
    EXPECT_EQ(List(back), c.readBack) << "number " << c.number;
  }
}

TEST(MinorHinsiTest, VerbFamiliesListTheirRows) {
  unsigned char t[HINSI_TBL_SIZE] = {};
  t[15] = 0x80;  // five-row verb
  t[16] = 0xC0;  // and both further families
  t[17] = 0x40;  // ka row
  t[18] = 0x01;  // row 13: no five-row verb, 53 and 67
  CMinorHinsi h;
  h.SetHinsitbl(t, sizeof t);
  EXPECT_EQ(List(h), std::vector<int>({23, 46, 53, 55, 67}));
  EXPECT_EQ(h.GetHinsitbl()[16], 0xC0) << "the table itself is kept";

  h.SetHinsitbl(nullptr, 20);
  EXPECT_EQ(List(h), std::vector<int>({23, 46, 53, 55, 67})) << "null keeps the old table";
}

TEST(MinorHinsiTest, ListHoldsAtMost32Numbers) {
  unsigned char t[HINSI_TBL_SIZE] = {};
  // These seven bytes hold 56 set bits, enough to fill the list. The slot after the last number
  // stays 0, so a walk to the terminator ends inside the array.
  for (int b = 12; b <= 18; ++b) t[b] = 0xFF;
  CMinorHinsi h;
  h.SetHinsitbl(t, sizeof t);
  EXPECT_EQ(h.GetHinsiNoCount(), CMinorHinsi::kMaxHinsiNo);
  EXPECT_EQ(h.GetHinsiNoTbl()[CMinorHinsi::kMaxHinsiNo], 0);
}

TEST(MinorHinsiTest, ExternalCodes) {
  const int cases[][2] = {{31, 19}, {2, 0}, {78, 41}, {1, 1}, {44, 23}, {79, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CvtTesselHinCode2QuibHinCode(c[0]), c[1]) << "code " << c[0];
  }
}

}  // namespace
