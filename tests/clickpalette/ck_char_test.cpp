/*
 * Checks the character tables by their sizes and by chosen cells, mostly ones where a half-width
 * form is absent, takes two characters or is an empty gap. In the kana tables the first index is
 * the script (0 hiragana, 1 katakana), the second the width (0 half, 1 full).
 */
#include "clickpalette/ck_char.h"

#include <gtest/gtest.h>

namespace {

using QUIB_CK::Tables;

TEST(CharacterTables, SizesAndTheEntriesThatDiffer) {
  const auto& t = Tables();
  const struct {
    const char* what;
    size_t size, want;
  } sizes[] = {
      {"hiragana", t.kanaH[0][1].size(), 95}, {"half hiragana", t.kanaH[0][0].size(), 95},
      {"katakana", t.kanaH[1][1].size(), 95}, {"half katakana", t.kanaH[1][0].size(), 95},
      {"vertical", t.kanaV[1][0].size(), 95}, {"letters", t.letters[0].size(), 65},
      {"numerals", t.numerals[1][1].size(), 20}, {"symbols", t.symbols[0].size(), 90},
      {"signs", t.signs[0].size(), 75},       {"greek", t.greek.size(), 50},
      {"enclosed", t.enclosed.size(), 90},    {"faces", t.faces.size(), 35},
  };
  for (const auto& s : sizes) EXPECT_EQ(s.want, s.size) << s.what;

  EXPECT_EQ("あ", t.kanaH[0][0][0]) << "half-width hiragana stay full width";
  EXPECT_EQ("ﾞ", t.kanaH[0][0][48]);
  EXPECT_EQ("ｰ", t.kanaH[0][0][84]);
  EXPECT_EQ("｡", t.kanaH[0][0][94]);
  // Rows have five cells, so や is at 35 and 36 is a gap; gaps count towards the 95.
  EXPECT_EQ("", t.kanaH[0][1][36]) << "the gaps of the や row";
  EXPECT_EQ("ｶﾞ", t.kanaH[1][0][50]) << "voiced: two half-width characters";
  EXPECT_EQ("ヰ", t.kanaH[1][0][85]) << "kept full width";
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"「", "」", "・", "、", "。", "ゐ"}),
            std::vector<std::string>(t.kanaV[0][1].begin(), t.kanaV[0][1].begin() + 6));
  EXPECT_EQ("お", t.kanaV[0][1][94]) << "あいうえお last";
  EXPECT_EQ("'", t.letters[0][4]);
  EXPECT_EQ("\\", t.numerals[0][0][4]) << "a backslash for the yen sign";
  EXPECT_EQ("~", t.symbols[0][78]);
  EXPECT_EQ("※", t.signs[0][56]) << "signs without an ASCII twin stay";
  EXPECT_EQ("m(_ _)m", t.faces[2]);
  EXPECT_EQ("(^^)/~~~", t.faces[14]);
}

}  // namespace
