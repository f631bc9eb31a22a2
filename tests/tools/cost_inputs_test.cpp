// The texts of the connection-cost table generator: readings, feature
// patterns, and the refusal of malformed lines.
#include "tools/mkcosttable/cost_inputs.h"

#include <gtest/gtest.h>

namespace {

using mkcost::Choices;
using mkcost::FeatureMatches;
using mkcost::FixedRows;

// The reading code takes one byte per half-width character, so the five characters here become
// five bytes, with the voiced mark ﾞ as a byte of its own (0xDE). Going back to text has to
// restore the same characters.
TEST(CostInputs, ReadsHalfwidthKatakanaAsReadingCode) {
  mkcost::Reading r;
  ASSERT_TRUE(mkcost::HalfwidthToReading("ｶﾞｯﾃﾝ", &r));
  EXPECT_EQ(r, "\xB6\xDE\xAF\xC3\xDD");
  EXPECT_EQ(mkcost::ReadingToText(r), "ｶﾞｯﾃﾝ");
  // Refused in turn: an empty text, full-width hiragana, a good character followed by an ASCII
  // letter, and a UTF-8 sequence cut off after two of its three bytes.
  for (const char* bad : {"", "が", "ｶa", "\xEF\xBD"}) {
    EXPECT_FALSE(mkcost::HalfwidthToReading(bad, &r)) << bad;
  }
}

// Both features have seven comma-separated fields, and a pattern is compared with them from the
// first field on, so a shorter pattern leaves the remaining fields unchecked.
TEST(CostInputs, MatchesFeaturesFieldByField) {
  const std::string suru = "動詞,自立,*,*,サ変・スル,仮定形,する";
  const std::string godan = "動詞,自立,*,*,五段・カ行イ音便,仮定縮約１,*";
  struct Case {
    const char* name;
    std::vector<std::string> pattern;
    bool suruMatches, godanMatches;
  };
  // The sixth fields tell the two words apart: 仮定形 equals only that of する, while 仮定% also takes
  // 仮定縮約１. A pattern of eight fields fails on both even though each is _, because there is no
  // eighth field to match.
  const Case cases[] = {
      {"a prefix of the fields", {"動詞", "自立"}, true, true},
      {"_ matches anything", {"動詞", "_", "_", "_", "_", "仮定形"}, true, false},
      {"X% is a prefix of the field", {"動詞", "自立", "_", "_", "_", "仮定%"}, true, true},
      {"!X% excludes the prefix", {"動詞", "自立", "_", "_", "!サ変%", "仮定%"}, false, true},
      {"a field must be equal", {"動詞", "非自立"}, false, false},
      {"more fields than the feature has", {"_", "_", "_", "_", "_", "_", "_", "_"}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeatureMatches(c.pattern, suru), c.suruMatches) << c.name;
    EXPECT_EQ(FeatureMatches(c.pattern, godan), c.godanMatches) << c.name;
  }
}

TEST(CostInputs, ParsesTheTextsAndRefusesBadLinesByNumber) {
  FixedRows rows;
  std::string error;
  ASSERT_TRUE(mkcost::ParseFixedRows(
      "# names\n[names]\n1\t副詞\n2\tｻ\n[readings]\nﾚﾚ\nｶﾞ\n[subsidiary]\nｱﾛ\t10\t-11\n", &rows,
      &error))
      << error;
  EXPECT_EQ(rows.names.size(), 2u);
  EXPECT_EQ(rows.readings.size(), 2u);
  ASSERT_EQ(rows.subsidiary.size(), 1u);
  EXPECT_EQ(rows.subsidiary[0].cost, -11);

  Choices choices;
  ASSERT_TRUE(mkcost::ParseChoices(
      "alias\tﾀｳ\tﾀｲ\t# why\nclass\tﾄ\t2\t122\t16\ncost\tpc\t14\t183\t3\nsplit\t11\t12\n"
      "reach\tcp\t14\nsubpos\t13\t動詞\t非自立\n",
      &choices, &error))
      << error;
  EXPECT_EQ(choices.aliases.size(), 1u);
  ASSERT_EQ(choices.classPins.size(), 1u);
  EXPECT_EQ(choices.classPins[0].cost, 16);
  ASSERT_EQ(choices.costPins.size(), 1u);
  // The two letters after cost choose the section, and pc gives kPosClass. The refused lines
  // further down use xx for cost and cc for reach.
  EXPECT_EQ(choices.costPins[0].section, mkcost::kPosClass);
  EXPECT_TRUE(choices.pos.at(0).dependent);

  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"[names]\n2\t副詞\n", "line 2"},          // codes must run 1, 2, ...
      {"[readings]\nかな\n", "line 2"},          // not half-width katakana
      {"[subsidiary]\nｱﾛ\t26\t-1\n", "line 2"},  // code beyond 25
      {"ｱﾛ\n", "line 1"},                        // a row before any part
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(mkcost::ParseFixedRows(b.text, &rows, &error)) << b.text;
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
  }
  const Bad badChoices[] = {
      {"alias\tﾀｳ\n", "line 1"},
      {"\ncost\txx\t1\t2\t3\n", "line 2"},
      {"reach\tcc\t14\n", "line 1"},
      {"guess\t1\n", "unknown choice"},
  };
  for (const Bad& b : badChoices) {
    EXPECT_FALSE(mkcost::ParseChoices(b.text, &choices, &error)) << b.text;
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
  }
}

}  // namespace
