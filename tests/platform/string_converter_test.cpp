/*
 * Covers the conversion of single-byte kana readings to UTF-16 and the string class that holds an
 * 8-bit and a UTF-16 form. YomiCodeToWideChar joins voiced marks and returns the full length even
 * when the target is too small, whereas the CYomitoWConvH converter yields one unit per byte and
 * returns only what it stored.
 */
#include "platform/core/string_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/dual_string.h"
#include "platform/core/yomi_code.h"

namespace {

// Passes the length without the terminator. The zeroed buffer ends the text for the returned
// string, so readings must give fewer than 32 units.
std::u16string Yomi(const char* reading, bool hiragana, int* result) {
  WCHAR out[32] = {};
  *result =
      YomiCodeToWideChar(reading, static_cast<int>(std::string(reading).size()), out, 32, hiragana);
  return std::u16string(out);
}

TEST(YomiCode, JoinsMarksAndTurnsToHiragana) {
  struct Case {
    const char* what;
    const char* reading;
    bool hiragana;
    std::u16string text;
    // Counts UTF-16 units, not input bytes: B6 DE is two bytes but gives 1.
    int result;
  };
  const Case cases[] = {
      {"ｶﾞ joins", "\xB6\xDE", false, u"ガ", 1},
      {"ﾊﾟ joins the semi-voiced mark", "\xCA\xDF", false, u"パ", 1},
      {"ｳﾞ is ヴ in katakana", "\xB3\xDE", false, u"ヴ", 1},
      {"ｳﾞ is ゔ in hiragana", "\xB3\xDE", true, u"ゔ", 1},
      {"ｱ marks, ｰ and extension bytes", "\xB1\xDF\xB0\xE0\xE4", true, u"あ゜ーゐゎ", 5},
      {"ASCII passes, other bytes are ?",
       "a\x01"
       "\xFE",
       false, u"a??", 3},
      {"punctuation of the kana block", "\xA1\xA2\xA3\xA4\xA5", false, u"。「」、・", 5},
  };
  for (const Case& c : cases) {
    int result = 0;
    EXPECT_EQ(c.text, Yomi(c.reading, c.hiragana, &result)) << c.what;
    EXPECT_EQ(c.result, result) << c.what;
  }
  // Four bytes measure as 3 because the first two join into one character.
  EXPECT_EQ(3, YomiCodeToWideChar("\xB6\xDE\xB1\xB2", 4, nullptr, 0, false))
      << "a null target only measures";
  WCHAR two[2] = {u'x', u'x'};
  // The result 3 exceeds the limit 1, so a caller can detect a cut text by comparing the two.
  EXPECT_EQ(3, YomiCodeToWideChar("\xB1\xB2\xB3", 3, two, 1, false));
  EXPECT_EQ(u'ア', two[0]);
  EXPECT_EQ(u'x', two[1]) << "nothing is stored past the limit";
}

TEST(YomiCode, OneUnitPerByteConverterKeepsItsLimit) {
  const char reading[] =
      "\xE4\xDE"
      "A\x01";
  const void* source = reading;
  WCHAR out[8] = {};
  void* target = out;
  EXPECT_EQ(4, CYomitoWConvH::GetInstance()->Convert(source, 4, target, 8));
  EXPECT_EQ(u'ヮ', out[0]);
  EXPECT_EQ(0xFF9E, out[1]) << "the voiced mark is its half-width form";
  EXPECT_EQ(u'A', out[2]);
  EXPECT_EQ(u' ', out[3]);
  // The target pointer is passed by reference and moved past the units written, which is why both
  // pointers are set again before the next call.
  EXPECT_EQ(out + 4, target);

  WCHAR small[2] = {};
  source = reading;
  target = small;
  EXPECT_EQ(2, CYomitoWConvH::GetInstance()->Convert(source, 4, target, 2))
      << "a short target gets a cut result, not a write past it";
}

// Without the host table the Shift-JIS code page converts nothing, so the
// converted forms are empty.
TEST(DualString, CodePageFormsAreEmptyWithoutTheHostTable) {
  CDualString narrow("abc");
  EXPECT_EQ("abc", narrow.GetStringA());
  EXPECT_TRUE(narrow.GetStringW().empty());

  CDualString joined("abc");
  // Appending works on the UTF-16 forms. Both are empty here, so even the 8-bit text that was
  // present is lost.
  joined += CDualString("def");
  EXPECT_TRUE(joined.GetStringW().empty());
  EXPECT_TRUE(joined.GetStringA().empty()) << "the 8-bit form was made again from UTF-16";

  CDualString wide(u"かな");
  wide += CDualString(u"漢字");
  EXPECT_EQ(u"かな漢字", wide.GetStringW());
  wide += wide;
  EXPECT_EQ(u"かな漢字", wide.GetStringW()) << "appending itself changes nothing";
}

}  // namespace
