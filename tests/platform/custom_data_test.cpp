/*
 * Tests the decoders that turn customisation text into tables: hex fields, function keys, romaji
 * rules, colours and date formats. The texts are built field by field, so their widths and order
 * must match what the decoders read. Several tests put a marker value in the target first, to show
 * whether a decoder wrote it or left it alone. The date formats are tested twice, first one text
 * at a time and then as a list read from the profile into shared settings.
 */
#include "platform/core/custom_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/settings_fixture.h"

namespace {

// Pads with zeros to `digits`, so Hex(2, 8) is "00000002". A value that needs more digits is not
// cut and would shift the fields after it.
std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

TEST(CustomData, HexFieldsAndTheirEnd) {
  const char* text = "1a2Fz";
  const char* p = text;
  EXPECT_EQ(0x1Au, GetNextIntFromHexStr(&p, 2));
  // The digits are 2, F and z, and z counts as 0, giving 0x2F0. The pointer then stands on the
  // terminator.
  EXPECT_EQ(0x2F0u, GetNextIntFromHexStr(&p, 3)) << "a non-digit counts as 0";
  EXPECT_EQ(0xFFFFu, GetNextIntFromHexStr(&p, 2)) << "nothing left";
  EXPECT_EQ(text + 5, p);
  const char* q = "ABC";
  // Three digits are left where four were asked; they are taken as they stand, with no shift for
  // the missing one.
  EXPECT_EQ(0xABCu, GetNextIntFromHexStr(&q, 4)) << "a short last field";
}

TEST(CustomData, FunctionKeyText) {
  std::string text;
  // Sixteen entries of two 4-digit fields make 128 digits. Only the first is in use, from row 0
  // with end 2; the rest hold FFFF.
  for (int g = 0; g < 16; ++g) text += g == 0 ? "00000002" : "FFFFFFFF";
  text +=
      "0165"
      "0565"
      "FFFF"
      "FFFF"
      "0002";
  // A row is five 4-digit fields, four keys and then the number read back as `wFno`.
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
  // 100 digits do not even fill the 128 of the index, so no row is decoded.
  EXPECT_EQ(0, DecodeFucKeyCustomData(text.substr(0, 100).c_str(), index, rows))
      << "the index is cut short";
  EXPECT_EQ(0, DecodeFucKeyCustomData(nullptr, index, rows));
}

TEST(CustomData, RomajiTextIsBoundedByTheTable) {
  // Builds a text from a rule count, a second 8-digit field, 96 more of those, one 8-digit record
  // per rule and 4-digit pool units. `lastOffset` goes into the last rule only.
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
  // A marker: the good text must replace it, and the refused ones further down must leave it.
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

TEST(CustomData, ColourText) {
  COLORDATA colours[COLOR_ENTRY_COUNT] = {};
  SYSCOLORDATA system[COLOR_ENTRY_COUNT] = {};
  // Non-zero beforehand, so the check for 0 proves that an empty entry clears its colour.
  colours[0].crFore = 7;
  // Entry 0 empty (F and 13 digits), entry 1 plain RGB with a marker,
  // entry 2 mode 3 with both colours from system indexes.
  const std::string text = "F" + std::string(13, '9') + "0" + "112233" + "1" + "AABBCC" + "3" +
                           "00000F" + "0" + "000005";
  EXPECT_EQ(3, DecodeColorCustomData(text.c_str(), colours, system));
  EXPECT_EQ(0u, colours[0].crFore);
  EXPECT_EQ(0u, system[0].dwMode);
  // The text has red first, 11 22 33, while a COLORREF keeps red in the lowest byte, giving
  // 0x332211.
  EXPECT_EQ(0x332211u, colours[1].crFore) << "red in the low byte";
  EXPECT_EQ(0xCCBBAAu, colours[1].crBack);
  EXPECT_EQ(1u, colours[1].bMarker);
  EXPECT_EQ(3u, system[2].dwMode);
  // In mode 3 the six digits hold an index, not a colour: 00000F is 15.
  EXPECT_EQ(15u, system[2].nFore);
  EXPECT_EQ(5u, system[2].nBack);
  EXPECT_EQ(RGB(212, 208, 200), colours[2].crFore) << "the system colour of index 15, the button face";
  EXPECT_EQ(RGB(255, 255, 255), colours[2].crBack) << "index 5, the window";

  std::string many;
  for (int i = 0; i < 45; ++i)
    many +=
        "0"
        "000000"
        "0"
        "000000";
  EXPECT_EQ(COLOR_ENTRY_COUNT, DecodeColorCustomData(many.c_str(), colours, system))
      << "never more than the table's 40 entries";
  EXPECT_EQ(0, DecodeColorCustomData(nullptr, colours, system));

  LoadDefaultColorData(colours, system);
  EXPECT_EQ(0xFFFFFFu, colours[0].crFore);
  EXPECT_EQ(0xFF0000u, colours[0].crBack);
  EXPECT_EQ(0xC0C0C0u, colours[32].crFore);
  EXPECT_EQ(0xFFFF00u, colours[31].crBack);
  EXPECT_EQ(2u, system[32].dwMode);
  EXPECT_EQ(15u, system[32].nFore);
  EXPECT_EQ(0u, system[31].dwMode);
}

// A format has up to three numbers, packed one per byte from the highest, with FF for an empty
// one: "26/3/7" gives 1A 03 07. Both slashes and at least one number are needed, and text after a
// third slash is ignored. The rows accept 26 but refuse 27 in the first place, refuse 4 in the
// second, and accept 7 but refuse 8 in the third.
TEST(CustomData, DateFormatTexts) {
  struct Case {
    const char* text;
    int result;
    int packed;
  } cases[] = {
      {"3/1/", 1, 0x0301FF},
      {"3/1/0", 1, 0x030100},
      {"3/1/7", 1, 0x030107},
      {"/2/", 1, 0xFF02FF},
      {"1/2/3/x", 1, 0x010203},
      {"26/3/7", 1, 0x1A0307},
      {"27//", 0, -1},
      {"a/1/", 0, -1},
      {"//", 0, -1},
      {"3/1", 0, -1},
      {"3", 0, -1},
      {"1/4/", 0, -1},
      {"1/1/8", 0, -1},
      {"1/ 1/", 0, -1},
      {"0000000000000001//", 1, 0x01FFFF},
  };
  for (const Case& c : cases) {
    // Starts at 0 so that the -1 expected for a refused text must have been written by the call.
    int packed = 0;
    EXPECT_EQ(c.result, ParseDateFormatSpec(c.text, &packed)) << c.text;
    EXPECT_EQ(c.packed, packed) << c.text;
  }
}

class DateFormatList : public quibtest::SettingsTest {
 protected:
  // Reads the count at byte 90892 and then that many 4-byte formats from 90896. The offsets must
  // follow the layout of the shared settings.
  std::vector<int> List() const {
    std::vector<int> list;
    for (DWORD i = 0; i < Shared<DWORD>(90892); ++i) list.push_back(Shared<int>(90896 + 4 * i));
    return list;
  }
};

TEST_F(DateFormatList, KeepsEachFormatOnceOrTheDefaults) {
  // "x" and the empty item are dropped and the second "3/1/" is a repeat, which leaves three
  // formats in the order first met.
  files().Put(kProfile, "入力・変換", "表示する日付形式", "3/1/,x,3/1/7,,3/1/,//5");
  ReadProf_DateFormatList();
  EXPECT_EQ((std::vector<int>{0x0301FF, 0x030107, 0xFFFF05}), List());
  EXPECT_EQ(-1, Shared<int>(90896 + 4 * 3)) << "unused slots";

  // The list shrinks from three to one, so a reload has to replace the earlier formats rather than
  // add to them.
  files().Put(kProfile, "入力・変換", "表示する日付形式", "1//,1//,1//");
  ReadProf_DateFormatList();
  EXPECT_EQ((std::vector<int>{0x01FFFF}), List());

  // Neither item is valid, and a list left empty is filled with the six defaults.
  files().Put(kProfile, "入力・変換", "表示する日付形式", "x,99//");
  ReadProf_DateFormatList();
  EXPECT_EQ(
      (std::vector<int>{0x0004FFFF, 0x0004FF00, 0x0005FFFF, 0x000B00FF, 0x00FFFF03, 0x00FFFF05}),
      List());
}

}  // namespace
