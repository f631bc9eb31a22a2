/*
 * Checks the width conversion of whole strings and the attribute words given to UTF-16 text. The
 * conversion reports twice: it returns 1 for a changed text, 0 for a plain copy and -1 for
 * overflow, while count tells how many units of the target are valid. The attribute calls fill one
 * word per UTF-16 unit and return those words ORed together. Mode 0 asks for width class bytes,
 * mode 1 for code bits and mode 2 for both.
 */
#include "platform/core/ucs_unity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ucs_width.h"
#include "support/hosted_test.h"

namespace {

// max is the target's capacity in UTF-16 units and may be filled completely: ガ becomes the two
// units ｶﾞ and still succeeds with a max of 2.
struct UnityStringCase {
  const char* name;
  std::u16string in;
  DWORD mode;
  short max;
  int result;
  std::u16string out;
};

// The long vowel sign serves both kana, so it follows what stands before it: half width after
// converted katakana, unchanged after hiragana or at the start. In ｶﾞｷﾟ the first mark joins into
// ガ, but ｷ has no semi-voiced form, so its mark becomes a separate ゜ and four units end as three.
const UnityStringCase kUnityStrings[] = {
    {"long vowel after half katakana turns half", u"カー", kUnityKatakanaHalf, 100, 1, u"ｶｰ"},
    {"long vowel after hiragana stays", u"あー", kUnityKatakanaHalf, 100, 0, u"あー"},
    {"long vowel after a mark turns half", u"ガー", kUnityKatakanaHalf, 100, 1, u"ｶﾞｰ"},
    {"long vowel alone stays", u"ー", kUnityKatakanaHalf, 100, 0, u"ー"},
    {"marks are taken into the full kana", u"ｶﾞｷﾟ", kUnityKatakanaFull, 100, 1, u"ガキ゜"},
    {"nothing to change is a copy", u"abc", kUnityKatakanaHalf, 100, 0, u"abc"},
    {"letters and digits", u"Ａ1", kUnityLetterHalf | kUnityDigitFull, 100, 1, u"A１"},
    {"exactly at the limit", u"ガ", kUnityKatakanaHalf, 2, 1, u"ｶﾞ"},
};

TEST(UcsUnityStringTest, Unifies) {
  for (const UnityStringCase& c : kUnityStrings) {
    SCOPED_TRACE(c.name);
    WCHAR dst[128];
    short count = -1;
    int r = UCSZorHUnityString(c.in.c_str(), static_cast<short>(c.in.size()), dst, &count, c.max, 0,
                               c.mode, nullptr, nullptr);
    EXPECT_EQ(c.result, r);
    EXPECT_EQ(c.out, std::u16string(dst, static_cast<size_t>(count)));
  }
}

// On overflow the source comes back unchanged, cut to the caller's
// capacity: the target is never written past max units.
TEST(UcsUnityStringTest, OverflowCopiesTheSourceUpToTheCapacity) {
  WCHAR dst[4] = {u'#', u'#', u'#', u'#'};
  short count = -1;
  EXPECT_EQ(
      -1, UCSZorHUnityString(u"ＡＢＣ", 3, dst, &count, 2, 0, kUnityLetterHalf, nullptr, nullptr));
  EXPECT_EQ(2, count);
  EXPECT_EQ(std::u16string(u"ＡＢ##"), std::u16string(dst, 4));

  // Marks make the output longer than the input: the whole source fits.
  WCHAR dst2[4] = {u'#', u'#', u'#', u'#'};
  // ガガ would need the four units ｶﾞｶﾞ against a max of 3. The target must then hold the source
  // again, with no half-converted text left in it.
  EXPECT_EQ(
      -1, UCSZorHUnityString(u"ガガ", 2, dst2, &count, 3, 0, kUnityKatakanaHalf, nullptr, nullptr));
  EXPECT_EQ(2, count);
  EXPECT_EQ(std::u16string(u"ガガ##"), std::u16string(dst2, 4));

  // At most 100 units are produced whatever max says.
  std::u16string many(120, u'a');
  // Mode 0 changes nothing here, yet 120 units exceed the limit of 100 and give -1. The copy of
  // the source is bounded by max, not by that limit, so all 120 units arrive.
  std::u16string big(200, u'#');
  EXPECT_EQ(-1,
            UCSZorHUnityString(many.c_str(), 120, big.data(), &count, 200, 0, 0, nullptr, nullptr));
  EXPECT_EQ(120, count);
  EXPECT_EQ(many, big.substr(0, 120));
}

class UcsAttrTest : public quibtest::HostedTest {};

struct AttrCase {
  const char* name;
  std::u16string text;
  int mode;
  std::vector<WORD> attrs;
};

TEST_F(UcsAttrTest, AttributeWords) {
  const AttrCase cases[] = {
      {"class bytes", u"Aあ", 0, {0x42, 0x90}},
      {"plain characters have no code bits", u"A漢", 1, {0, 0}},
      {"0x8740, row 13", u"①", 1, {kAttrVendorSjis}},
      {"0xFBFC, above 0xEB40", u"髙", 1, {kAttrVendorSjis}},
      {"user-defined area", u"\uE000", 1, {kAttrUserDefined | kAttrVendorSjis}},
      {"not of the print standard", u"唖", 1, {kAttrNonPrintStandard}},
      {"no Shift-JIS code", u"啞", 1, {kAttrNoRoundTrip}},
      {"a pair is one character", u"𠮟a", 1, {kAttrNoRoundTrip, kAttrNoRoundTrip, 0}},
      {"both kinds", u"a①", 2, {0x02, kAttrVendorSjis}},
  };
  for (const AttrCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with 0xFFFF so that a word the call leaves unwritten shows up, even where 0 is
    // expected.
    std::vector<WORD> attrs(c.text.size(), 0xFFFF);
    int all = GetUCSStringAttrForConvert(c.mode, c.text.c_str(), static_cast<short>(c.text.size()),
                                         attrs.data(), 0);
    EXPECT_EQ(c.attrs, attrs);
    int expected = 0;
    for (WORD a : c.attrs) expected |= a;
    EXPECT_EQ(expected, all);
  }
}

// Kana, ASCII letters and digits take no code bit without a trip through
// the converters; every character of the basic plane must have the bits
// alone that it has beside one that makes the trip (漢).
TEST_F(UcsAttrTest, ACharacterHasTheSameCodeBitsAloneAsBesideAConvertedOne) {
  int differ = 0;
  for (unsigned code = 1; code <= 0xFFFF; ++code) {
    // Half of a surrogate pair is no character by itself.
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const WCHAR alone[] = {static_cast<WCHAR>(code), 0};
    const WCHAR beside[] = {static_cast<WCHAR>(code), u'漢', 0};
    WORD a = 0;
    WORD b[2] = {0, 0};
    GetUCSStringAttrForConvert(1, alone, 1, &a, 0);
    GetUCSStringAttrForConvert(1, beside, 2, b, 0);
    // differ goes on counting after the fifth mismatch; just the messages stop there.
    if (a != b[0] && ++differ <= 5) {
      ADD_FAILURE() << std::hex << "U+" << code << ": alone 0x" << a << ", beside 0x" << b[0];
    }
  }
  EXPECT_EQ(0, differ);
  // A text of those characters alone: still no bit.
  const std::u16string plain = u"かなカナー09AZaz";
  std::vector<WORD> attrs(plain.size(), 0);
  EXPECT_EQ(0, GetUCSStringAttrForConvert(1, plain.c_str(), static_cast<short>(plain.size()),
                                          attrs.data(), 0));
  EXPECT_EQ(std::vector<WORD>(plain.size(), 0), attrs);
}

TEST_F(UcsAttrTest, RegistrationCountsQuotesAsFullWidthSymbols) {
  WORD attrs[3];
  EXPECT_EQ(0x88, GetUCSStringAttrForRegister(0, u"‘※￣", 3, attrs));
  EXPECT_EQ(0x88, attrs[0]);
  EXPECT_EQ(0x88, attrs[2]);
  EXPECT_EQ(0, GetUCSStringAttrForRegister(1, u"‘", 1, attrs));
  // A length of 0 gives 0 although the text holds a character.
  EXPECT_EQ(0, GetUCSStringAttrForConvert(0, u"‘", 0, attrs, 0));
}

}  // namespace
