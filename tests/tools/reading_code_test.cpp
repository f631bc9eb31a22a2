/*
 * Checks the one-byte reading code from three sides: kana converted into it, faults found in a
 * finished code string, and its display as text. Katakana use the half-width byte values, and five
 * more codes, 0xE0 to 0xE4, serve kana that have no half-width form.
 */
#include "tools/mkdic/reading_code.h"

#include <gtest/gtest.h>

#include <string>

namespace mkdic {
namespace {

std::string Bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

TEST(ReadingCode, ConvertsKanaToReadingCode) {
  struct Case {
    const char* name;
    std::u16string kana;
    std::string code;
  } cases[] = {
      {"plain katakana", u"カキ", Bytes({0xB6, 0xB7})},
      {"voiced kana take a separate mark", u"ガ", Bytes({0xB6, 0xDE})},
      {"semi-voiced kana take a separate mark", u"パ", Bytes({0xCA, 0xDF})},
      {"ヴ is ｳ with the voiced mark", u"ヴ", Bytes({0xB3, 0xDE})},
      {"ヷ ヸ ヹ ヺ are their base letters voiced", u"ヷヸヹヺ",
       Bytes({0xDC, 0xDE, 0xB2, 0xDE, 0xB4, 0xDE, 0xA6, 0xDE})},
      {"small kana", u"ァィゥェォッャュョ",
       Bytes({0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAF, 0xAC, 0xAD, 0xAE})},
      {"prolonged sound mark", u"ラーメン", Bytes({0xD7, 0xB0, 0xD2, 0xDD})},
      {"kana without a half-width form use the extension codes", u"ヰヱヵヶヮ",
       Bytes({0xE0, 0xE1, 0xE2, 0xE3, 0xE4})},
      {"hiragana folds to katakana", u"かほる", Bytes({0xB6, 0xCE, 0xD9})},
      {"hiragana ゐ ゑ ゎ and ゔ", u"ゐゑゎゔ", Bytes({0xE0, 0xE1, 0xE4, 0xB3, 0xDE})},
      {"を and ん", u"ヲン", Bytes({0xA6, 0xDD})},
      {"empty text gives an empty reading", u"", ""},
  };
  for (const Case& c : cases) {
    // Starting from "x" shows that the conversion appends: カキ must give x, 0xB6, 0xB7.
    std::string out = "x";
    EXPECT_TRUE(KanaToReadingCode(c.kana, &out)) << c.name;
    EXPECT_EQ("x" + c.code, out) << c.name;
  }
}

TEST(ReadingCode, RefusesWhatIsNotKana) {
  // ヒン斥 and ア・イ begin with good kana, so a refusal partway through must not leave the codes of
  // those first kana in the output.
  const char16_t* cases[] = {u"ヒン斥", u"ＦＡＱ", u"Ｑ＆Ａ", u"ア・イ", u"ゝ", u"ヽ", u"、", u"ab"};
  for (const char16_t* kana : cases) {
    std::string out = "keep";
    EXPECT_FALSE(KanaToReadingCode(kana, &out));
    EXPECT_EQ("keep", out) << "a refused reading must leave the output alone";
  }
}

TEST(ReadingCode, FaultsFollowTheStrictKeyRule) {
  struct Case {
    const char* name;
    std::string reading;
    // The faults add up as bits: 1 for a byte that is not allowed, 2 for a bad first byte, 4 for
    // more than 32 bytes. The last case has 0xDE followed by 33 good bytes, 34 in all, and gives 2
    // + 4 = 6.
    int faults;
  } cases[] = {
      {"good reading", Bytes({0xB6, 0xDE, 0xB0}), 0},
      {"empty reading", "", 0},
      {"32 bytes is the limit", std::string(32, '\xB1'), 0},
      {"33 bytes is too long", std::string(33, '\xB1'), 4},
      {"cannot begin with ｰ", Bytes({0xB0, 0xB1}), 2},
      {"cannot begin with ﾞ", Bytes({0xDE}), 2},
      {"cannot begin with ﾟ", Bytes({0xDF}), 2},
      {"extension codes are allowed", Bytes({0xE0, 0xE4}), 0},
      {"bytes above the extension codes are not", Bytes({0xB1, 0xE5}), 1},
      {"blank and control bytes are not", Bytes({0xB1, 0x20}), 1},
      {"forbidden punctuation", Bytes({0xB1, '('}), 1},
      {"half-width ｡ is forbidden", Bytes({0xB1, 0xA1}), 1},
      {"long and bad first byte", std::string(1, '\xDE') + std::string(33, '\xB1'), 6},
  };
  for (const Case& c : cases) EXPECT_EQ(c.faults, CheckReadingFaults(c.reading)) << c.name;
}

TEST(ReadingCode, DisplaysAsHalfWidthKatakana) {
  // The voiced mark stays a character of its own, the extension codes show as full-width kana, and
  // a byte with no kana is written out as a backslash, x and two hex digits.
  EXPECT_EQ("ｶﾞｰ", ReadingCodeToDisplay(Bytes({0xB6, 0xDE, 0xB0})));
  EXPECT_EQ("ヰヮ", ReadingCodeToDisplay(Bytes({0xE0, 0xE4})));
  EXPECT_EQ("\\x01", ReadingCodeToDisplay(Bytes({0x01})));
}

}  // namespace
}  // namespace mkdic
