// Reading and notation checks, kana and width helpers of the engine.
#include "dic/dic_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/ucs_unity.h"
#include "platform/ucs_width.h"
#include "support/hosted_test.h"

namespace {

// Only the pointer type changes. The bytes stay in the caller's string, so that string must
// outlive the call that reads them.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Restores the engine's ease flag after a test that sets it.
struct EaseFlag {
  // The member initialiser runs before the body, so the old value is in saved by the time the flag
  // is overwritten.
  explicit EaseFlag(int value) : saved(g_bEaseYomiLimitation) { g_bEaseYomiLimitation = value; }
  // Being a destructor, this also runs when a failed assertion leaves the test early, so the flag
  // cannot leak into later tests.
  ~EaseFlag() { g_bEaseYomiLimitation = saved; }
  int saved;
};

TEST(CheckKey, ReportsTheFirstFaultByPrecedence) {
  // With 1 + 32 = 33 bytes this is one over the longest accepted reading, and it also starts with
  // a mark that cannot begin one. Both faults hold at once, so the reported code shows which check
  // comes first.
  const std::string tooLongVoiced = "\xDE" + std::string(32, '\xB1');  // 33 bytes, ﾞ first
  const struct {
    const char* what;
    std::string reading;
    int strictError;  // 0: accepted
    // Most faults vanish here because the eased rule accepts readings that the strict one refuses.
    // Length, control bytes and spaces stay refused, so those rows carry the same code twice.
    int easedError;
  } cases[] = {
      {"an empty reading is good under both rules", "", 0, 0},
      {"32 bytes are allowed", std::string(32, '\xB1'), 0, 0},
      {"too long wins over a bad first character", tooLongVoiced, DICERR_YOMI_TOO_LONG,
       DICERR_YOMI_TOO_LONG},
      {"an exclamation mark is refused only by the strict rule", "\xB1!", DICERR_YOMI_BAD_CHAR, 0},
      {"half-width ､ is a forbidden character", "\xB1\xA4", DICERR_YOMI_BAD_CHAR, 0},
      {"the extension codes are readings", "\xE0\xE4", 0, 0},
      {"a control byte is refused by both rules", "\xB1\x1F", DICERR_YOMI_BAD_CHAR,
       DICERR_YOMI_BAD_CHAR},
      {"a space is refused by both rules", "\xB1 ", DICERR_YOMI_BAD_CHAR, DICERR_YOMI_BAD_CHAR},
      {"bad character wins over bad first character", "\xB0!", DICERR_YOMI_BAD_CHAR, 0},
      {"ｰ cannot begin a reading", "\xB0\xB1", DICERR_YOMI_BAD_FIRST_CHAR, 0},
      {"ﾟ cannot begin a reading", "\xDF", DICERR_YOMI_BAD_FIRST_CHAR, 0},
      {"bytes above the extension codes are refused", "\xB1\xE5", DICERR_YOMI_BAD_CHAR, 0},
  };
  for (const auto& c : cases) {
    for (int eased = 0; eased <= 1; ++eased) {
      // Built inside the inner loop, the guard puts the flag back before the next pass sets its
      // own value.
      EaseFlag flag(eased);
      int expected = eased ? c.easedError : c.strictError;
      // 99 is none of the expected codes, so an error left by an earlier case cannot satisfy the
      // check below.
      dSetLastError(99);
      EXPECT_EQ(expected == 0 ? 1 : 0, CheckKey(U(c.reading.c_str())))
          << c.what << (eased ? " (eased)" : " (strict)");
      // The error value is compared only after a refusal; nothing is required of it for an
      // accepted reading.
      if (expected != 0) {
        EXPECT_EQ(static_cast<DWORD>(expected), dGetLastError()) << c.what;
      }
    }
  }
}

// Walks the length limit from both sides, 100 units accepted and 101 refused, then the control
// unit and the empty notation. The two refusals leave different codes, so the second error check
// cannot pass on what the first one left.
TEST(CheckWord, LimitsTheLengthAndRefusesControlUnits) {
  std::u16string hundred(100, u'語');
  dSetLastError(0);
  EXPECT_EQ(1, CheckWord(hundred.c_str()));
  std::u16string longer(101, u'語');
  EXPECT_EQ(0, CheckWord(longer.c_str()));
  EXPECT_EQ(static_cast<DWORD>(DICERR_HYOKI_TOO_LONG), dGetLastError());
  EXPECT_EQ(0, CheckWord(u"a\tb"));
  EXPECT_EQ(static_cast<DWORD>(DICERR_HYOKI_CONTROL_CHAR), dGetLastError());
  EXPECT_EQ(1, CheckWord(u""));
}

TEST(KanaAndWidth, ReadingsBecomeFullWidthKanaWithTheirMarks) {
  // Eight units are ample: the longest result here is two units and a terminator.
  WCHAR out[8];
  ConvertAsciiStrToUcs2Zen(out, U("\xB6\xDE"), 0);
  EXPECT_EQ(std::u16string(u"ガ"), std::u16string(out));
  // The last argument picks the script: the same two bytes gave katakana with 0 and must give
  // hiragana with 1. In both, base and mark merge into one unit.
  ConvertAsciiStrToUcs2Zen(out, U("\xB6\xDE"), 1);
  EXPECT_EQ(std::u16string(u"が"), std::u16string(out));
  // Three bytes become two units: 0xCA and 0xDF merge into パ, and 0xB2 stands alone as イ.
  ConvertAsciiStrToUcs2Zen(out, U("\xCA\xDF\xB2"), 0);
  EXPECT_EQ(std::u16string(u"パイ"), std::u16string(out));
  // ｳﾞ is one character only in katakana.
  ConvertAsciiStrToUcs2Zen(out, U("\xB3\xDE"), 1);
  EXPECT_EQ(std::u16string(u"う゛"), std::u16string(out));
  ConvertAsciiStrToUcs2Zen(out, U(""), 0);
  // The buffer still holds the previous result, so a zero here proves that an empty reading writes
  // its terminator.
  EXPECT_EQ(0, out[0]);
}

TEST(KanaAndWidth, FullWidthToHalfWidthMarksWhatMustFollow) {
  const struct {
    WCHAR in;
    // The answer joins the converted unit with flag bits. ガ yields the half-width ｶ plus the
    // voiced flag, which tells the caller that a mark has to follow. ヵ and ヶ answer 0, while units
    // such as ヸ and 語 come back unchanged without a flag.
    DWORD out;
  } cases[] = {
      {u'ヴ', 0xFF73 | kZenHanConverted | kZenHanVoiced},
      {u'ガ', 0xFF76 | kZenHanConverted | kZenHanVoiced},
      {u'パ', 0xFF8A | kZenHanConverted | kZenHanSemiVoiced},
      {u'ァ', 0xFF67 | kZenHanConverted},
      {u'A', u'A' | kZenHanAlreadyHalf},
      {0xFF76, 0xFF76 | kZenHanAlreadyHalf},
      {u'Ａ', u'A'},
      {u'　', u' '},
      {u'”', u'"'},
      {u'￥', u'\\'},
      {u'、', 0xFF64},
      {u'ー', 0xFF70},
      {u'ヮ', u'ゎ'},
      {u'ヰ', u'ゐ'},
      {u'ヵ', 0},
      {u'ヶ', 0},
      {u'ヷ', 0xFF9C | kZenHanVoiced},
      {u'ヺ', 0xFF66 | kZenHanVoiced},
      {u'ヸ', u'ヸ'},
      {u'ヹ', u'ヹ'},
      {u'語', u'語'},
  };
  for (const auto& c : cases) {
    // The input is printed in hexadecimal because the rows have no names to tell a failing one by.
    EXPECT_EQ(c.out, UcsZenToUcsHan(c.in)) << std::hex << static_cast<unsigned>(c.in);
  }
}

TEST(KanaAndWidth, CharacterTests) {
  EXPECT_EQ(1, IsKatakana(u'ア'));
  EXPECT_EQ(1, IsKatakana(u'ー'));
  EXPECT_EQ(0, IsKatakana(u'あ'));
  EXPECT_EQ(1, IsNumeric(u'０'));
  EXPECT_EQ(0, IsNumeric(u'0'));
  EXPECT_EQ(1, IsAlphabet(u'ｚ'));
  EXPECT_EQ(1, IsSymbol(u'※'));
  EXPECT_EQ(0, IsSymbol(u'ア'));
  // ※ answers 1 for 0x4 and 0 for 0x3, so the second argument decides which symbols count.
  EXPECT_EQ(1, IsZenRuleCode(u'※', 0x4));
  EXPECT_EQ(0, IsZenRuleCode(u'※', 0x3));
  EXPECT_EQ(0x7E, GetZenRuleCode(u'～'));
  EXPECT_EQ(0, GetZenRuleCode(u'A'));
  EXPECT_EQ(1, IsHanKatakana(0xFF9F));
  EXPECT_EQ(0, CheckProlong(u'ア', 0));
  // The second argument is the unit before the tested one. The mark is accepted after half-width ｶ
  // and refused after full-width カ, so the width of that neighbour matters.
  EXPECT_EQ(1, CheckProlong(0xFF9E, 0xFF76)) << "ﾞ after ｶ";
  EXPECT_EQ(0, CheckProlong(0xFF9E, u'カ')) << "ﾞ after a full-width kana";
  EXPECT_EQ(1, CheckProlong(0xFF76, 0));
}

TEST(EngineUnity, KeepsTheConvertedUnitsWhenTheOutputIsCut) {
  WCHAR dst[8] = {};
  // The count starts at -1 so that the 2 expected below must have been written by the call.
  short count = -1;
  EXPECT_EQ(-1, UCSZorHUnityString(u"abc", 3, dst, &count, 2, 0, 0, nullptr, nullptr));
  EXPECT_EQ(2, count);
  EXPECT_EQ(u'a', dst[0]);
  EXPECT_EQ(u'b', dst[1]);

  // ガ made half width is ｶﾞ: the mark may pass the limit, and is then cut.
  EXPECT_EQ(
      -1, UCSZorHUnityString(u"アガ", 2, dst, &count, 2, 0, kUnityKatakanaHalf, nullptr, nullptr));
  // アガ becomes ｱ, ｶ and ﾞ, three units against a limit of two. The buffer has room for eight, so a
  // mark placed past the limit still lies inside it.
  EXPECT_EQ(2, count);
  EXPECT_EQ(0xFF71, dst[0]);
  EXPECT_EQ(0xFF76, dst[1]);
  // One unit may grow into two, so ガー gives three units. The answer is 1 when the text was changed
  // and 0 when it came out as it went in, as in the next call.
  EXPECT_EQ(
      1, UCSZorHUnityString(u"ガー", 2, dst, &count, 10, 0, kUnityKatakanaHalf, nullptr, nullptr));
  EXPECT_EQ(std::u16string(u"\xFF76\xFF9E\xFF70"), std::u16string(dst, count));
  EXPECT_EQ(
      0, UCSZorHUnityString(u"あー", 2, dst, &count, 10, 0, kUnityKatakanaHalf, nullptr, nullptr))
      << "ー becomes half width only after a half-width katakana";
  EXPECT_EQ(std::u16string(u"あー"), std::u16string(dst, count));
}

TEST(EngineUnity, NeverSplitsASurrogatePairAtTheLimit) {
  std::u16string s(120, u'A');
  // The pair sits on indexes 99 and 100, so a cut after 100 units would keep the high half and
  // lose the low one.
  s[99] = 0xD840;
  s[100] = 0xDC0B;
  WORD attrs[120];
  // The filler value shows which entries the call left alone.
  for (WORD& a : attrs) a = 0xEEEE;
  int all = GetUCSStringAttrForConvert(0, s.c_str(), 120, attrs, 0);
  EXPECT_EQ(0x42, all);
  EXPECT_EQ(0x42, attrs[98]);
  EXPECT_EQ(0xEEEE, attrs[99]) << "the 100th unit is a high surrogate: 99 units are looked at";

  WCHAR dst[128];
  short count = 0;
  // The output limit of 120 would hold the whole input, so the stop at 99 comes from the pair and
  // not from a lack of room.
  EXPECT_EQ(-1, UCSZorHUnityString(s.c_str(), 120, dst, &count, 120, 0, 0, nullptr, nullptr));
  EXPECT_EQ(99, count);
}

TEST(EngineUnity, RegistrationClassesOfKanaWithoutAHalfWidthForm) {
  const std::u16string s = u"ゐヶ‘語";
  WORD attrs[4];
  int all = GetUCSStringAttrForRegister2(0, s.c_str(), 4, attrs);
  EXPECT_EQ(kAttrSmallWiWe, attrs[0]);
  EXPECT_EQ(kAttrKatakanaNoHalf, attrs[1]);
  EXPECT_EQ(0x88, attrs[2]) << "‘ counts as a full-width symbol whatever the option bits";
  EXPECT_EQ(0, attrs[3]);
  // The return value is the union of the classes of the single units.
  EXPECT_EQ(kAttrSmallWiWe | kAttrKatakanaNoHalf | 0x88, all);
}

class ZenHanCheck : public quibtest::HostedTest {};

TEST_F(ZenHanCheck, AnswersWhetherWidthUnificationApplies) {
  // The check writes its mark into this shared block, so the block is cleared first and again at
  // the end to keep other tests independent.
  memset(KKB, 0, sizeof KKB);
  EXPECT_EQ(0, HyokiZenHanChk(u"漢字", nullptr));
  EXPECT_EQ(1, HyokiZenHanChk(u"ＡＢ", nullptr));
  EXPECT_EQ(1, HyokiZenHanChk(u"カナ", nullptr));
  EXPECT_EQ(0, HyokiZenHanChk(u"ゐ", nullptr));
  // None of the texts above may have left a mark; the next step relies on the field still being
  // empty.
  EXPECT_EQ(0, KKB[kKkbExtCharMark]);

  // ① lies in the vendor rows of Shift-JIS: the status block records it.
  HyokiZenHanChk(u"①", nullptr);
  // Five bytes are compared, so the terminator after the four digits is checked too.
  EXPECT_EQ(0, memcmp(KKB + kKkbExtCharMark, "0010", 5));
  // A mark written otherwise gets its third character set.
  memcpy(KKB + kKkbExtCharMark, "0000", 5);
  HyokiZenHanChk(u"①", nullptr);
  EXPECT_EQ(0, memcmp(KKB + kKkbExtCharMark, "0010", 5));
  memset(KKB, 0, sizeof KKB);
}

}  // namespace
