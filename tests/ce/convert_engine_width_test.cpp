/*
 * Checks how the engine unifies full-width and half-width text, from the attributes of a reading
 * to finished display strings, and the filters that work on the same text. ZnhnHykType gives the
 * wanted width per group, and groups marked as learned take theirs from ZnhnLrnData. The tests set
 * these fields directly and then call one conversion, mostly with the result in a separate buffer.
 * The last tests cover character checks, which need the host's function table, and the delete
 * list, whose comparison follows the same width settings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/abbrev_delete_word.h"
#include "ce/convert_engine.h"
#include "host/quibhost.h"
#include "reading_text.h"

namespace {

using quibtest::R;
using quibtest::U;

TEST(EngineWidthTest, ReadingAttributesUnifiedByGroup) {
  CConvertEngine ce(nullptr);
  ce.ZnhnHykType = 0x010201;  // katakana half, alphabet full, digits half
  std::strcpy(reinterpret_cast<char*>(ce.ZnhnHanKigo), "!");
  std::strcpy(reinterpret_cast<char*>(ce.ZnhnZenKigo), "?");
  struct Case {
    const char* name;
    std::u16string reading;
    unsigned char attr;
    unsigned char flag;
    unsigned char expected;
  };
  // In an attribute 0x01 is hiragana, 0x02 katakana and 0x04 an alphanumeric or symbol, while 0x08
  // adds half width and 0x10 marks a fixed character. Full-width katakana 0x02 thus becomes 0x0A.
  // Hiragana has no half-width form and stays, but a digit shown as hiragana changes to half-width
  // katakana.
  const Case cases[] = {
      {"full-width katakana to half", u"ｱ", 0x02, 0, 0x0A},
      {"hiragana stays", u"ｱ", 0x01, 0, 0x01},
      {"half-width letter to full", u"a", 0x0C, 0, 0x04},
      {"full-width letter stays", u"a", 0x04, 0, 0x04},
      {"full-width digit to half", u"1", 0x04, 0, 0x0C},
      {"digit shown as hiragana to half-width katakana", u"1", 0x01, 0, 0x0A},
      {"full-width symbol of the half list", u"!", 0x04, 0, 0x0C},
      {"half-width symbol of the full list", u"?", 0x0C, 0, 0x04},
      {"symbol in no list", u"#", 0x04, 0, 0x04},
      {"fixed character", u"ｱ", 0x12, 0, 0x12},
      {"flagged character", u"ｱ", 0x02, 0x80, 0x02},
  };
  for (const Case& c : cases) {
    std::string reading = R(c.reading);
    unsigned char out = 0xEE;
    // The entries of -1 and the null key string leave no typed key to look at, so the reading byte
    // itself decides the group.
    const short adjust[2] = {-1, -1};
    int changed =
        ce.ZenOrHanUnityReadAttr(1, U(reading), &c.attr, &c.flag, nullptr, adjust, &out, 0);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_EQ(changed, out != c.attr ? 1 : 0) << c.name;
  }
  // Option 0x1 unifies fixed characters too.
  const unsigned char attr = 0x12;
  unsigned char out = 0;
  const std::string a = R(u"ｱ");
  // The fixed bit 0x10 is kept and 0x08 is added, so 0x12 becomes 0x1A. Flags, keys and
  // adjustments may be null.
  EXPECT_EQ(ce.ZenOrHanUnityReadAttr(1, U(a), &attr, nullptr, nullptr, nullptr, &out, 1), 1);
  EXPECT_EQ(out, 0x1A);
}

TEST(EngineWidthTest, TypedKeysDecideForAlphanumerics) {
  CConvertEngine ce(nullptr);
  ce.ZnhnHykType = 0x000200;  // letters to full width
  // The reading holds a kana byte, but the character was typed as "a".
  const std::string reading = R(u"ｱｲ");
  const unsigned char attr[2] = {0x0C, 0x0C};
  const unsigned char roma[] = "ai";
  // The offsets count from the start of a longer key string, while roma begins at the first
  // character's key. The position is therefore the difference from the first entry: the second
  // character has 6 - 5 = 1, the key "i". There is one entry more than there are characters, to
  // close the last one.
  const short adjust[3] = {5, 6, 7};
  unsigned char out[2] = {};
  EXPECT_EQ(ce.ZenOrHanUnityReadAttr(2, U(reading), attr, nullptr, roma, adjust, out, 0), 2);
  EXPECT_EQ(out[0], 0x04);
  EXPECT_EQ(out[1], 0x04);
}

TEST(EngineWidthTest, DisplayTextOfAReading) {
  CConvertEngine ce(nullptr);
  const std::string reading = R(u"ｶﾞｲｱ");
  const unsigned char attr[] = {0x01, 0x01, 0x01, 0x0A};
  WCHAR out[16] = {};
  // The length passed in counts reading bytes, but the result counts characters: the voicing mark
  // joins the kana before it, so four bytes become three characters.
  int n = ce.InhyMake_w(0, 4, U(reading), attr, nullptr, nullptr, nullptr, out);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::u16string(out), u"がいｱ");

  // In kana-input mode everything that is not fixed shows as hiragana.
  const unsigned char katakana[] = {0x02, 0x02, 0x02, 0x02};
  n = ce.InhyMake_w(1, 4, U(reading), katakana, nullptr, nullptr, nullptr, out);
  EXPECT_EQ(std::u16string(out, n), u"がいあ");
  n = ce.InhyMake_w(0, 4, U(reading), katakana, nullptr, nullptr, nullptr, out);
  EXPECT_EQ(std::u16string(out, n), u"ガイア");
}

TEST(EngineWidthTest, CaseConversionTypes) {
  struct Case {
    int type;
    std::u16string in;
    std::u16string out;
  };
  // Type 0 swaps the case of each letter, 1 capitalises the first letter, 2 also the one after a
  // hyphen, 3 lowers and 4 raises the text. Type 5 skips leading spaces and lowers the rest, but a
  // leading digit keeps it from capitalising. Type 7 changes nothing, so the return value must be
  // 0.
  const Case cases[] = {
      {0, u"aBc", u"AbC"},         {1, u"hello World", u"Hello world"},
      {2, u"one-two", u"One-Two"}, {3, u"ABC def", u"abc def"},
      {4, u"abc", u"ABC"},         {5, u"1abc", u"1abc"},
      {5, u"  aBC", u"  Abc"},     {6, u"new york", u"New York"},
      {7, u"abc", u"abc"},
  };
  for (const Case& c : cases) {
    WCHAR out[32] = {};
    int changed = CConvertEngine::UCSCapitalCvtString(c.type, c.in.data(),
                                                      static_cast<int>(c.in.size()), out);
    EXPECT_EQ(std::u16string(out, c.in.size()), c.out) << "type " << c.type;
    EXPECT_EQ(changed, c.in != c.out ? 1 : 0) << "type " << c.type;
  }
  WCHAR inPlace[] = u"full ＷＩＤＴＨ";
  // Input and output are the same buffer, so each unit has to be read before it is written.
  // Full-width letters change case within their own width.
  CConvertEngine::UCSCapitalCvtString(3, inPlace, 10, inPlace);
  EXPECT_EQ(std::u16string(inPlace), u"full ｗｉｄｔｈ");
}

TEST(EngineWidthTest, WidthUnificationUsesLearnedChoices) {
  CConvertEngine ce(nullptr);
  ce.ZnhnHykMode = 1;
  ce.ZnhnHykType = 0x040402;  // katakana full; alphabet and digits learned
  ce.ZnhnLrnData = 0x010100;  // learned: alphabet and digits half width
  WCHAR out[16] = {};
  short len = 0;
  const std::u16string text = u"ｶＡ１";
  // Katakana follows its setting 2 and becomes full width, while the letter and the digit are
  // marked 4 and take the learned 1. With the last argument 0, as in the next call, these two
  // groups stay as they are.
  EXPECT_EQ(ce.UCSZenOrHanUnityString(text.data(), 3, out, &len, 100, 1), 1);
  EXPECT_EQ(std::u16string(out, len), u"カA1");
  EXPECT_EQ(ce.UCSZenOrHanUnityString(text.data(), 3, out, &len, 100, 0), 1);
  EXPECT_EQ(std::u16string(out, len), u"カＡ１") << "without learning only the settings";

  // The direction is fixed by the function here, so the symbol changes too although no symbol list
  // is set.
  EXPECT_EQ(ce.UCSHanUnityString(u"！Ａ", 2, out, &len, 100, 0), 1);
  EXPECT_EQ(std::u16string(out, len), u"!A");
  EXPECT_EQ(ce.UCSZenUnityString(u"!A", 2, out, &len, 100, 0), 1);
  EXPECT_EQ(std::u16string(out, len), u"！Ａ");
}

TEST(EngineWidthTest, KanaFilterOfLiteraryMode) {
  CConvertEngine ce(nullptr);
  ce.ExpressionMode = 256;
  struct Case {
    WORD mode;
    std::u16string in;
    std::u16string out;
    int result;
  };
  // Mode 1 turns hiragana into katakana, and joins a separate voicing mark with the kana before
  // it, so two units become one. Modes 2 and 4 enlarge small hiragana and small katakana and leave
  // the other script alone. The result names the step that changed something and is 0 for text
  // without kana.
  const Case cases[] = {
      {1, u"かな", u"カナ", 0x01}, {1, u"う\u309B", u"ヴ", 0x01}, {2, u"ぁカ", u"あカ", 0x02},
      {4, u"ァか", u"アか", 0x04}, {1, u"漢字", u"漢字", 0},
  };
  for (const Case& c : cases) {
    ce.WrittenKanaFilterMode = c.mode;
    // The copy below brings no terminator, so the zero fill supplies it.
    WCHAR text[101] = {};
    std::memcpy(text, c.in.data(), sizeof(WCHAR) * c.in.size());
    int len = -1;
    EXPECT_EQ(ce.FilterKanaString(text, static_cast<int>(c.in.size()), &len, 0), c.result)
        << "mode " << c.mode;
    EXPECT_EQ(std::u16string(text, len), c.out) << "mode " << c.mode;
  }
  // Made half width afterwards, the text holds only half-width kana.
  ce.WrittenKanaFilterMode = 1;
  ce.ZnhnHykMode = 1;
  ce.ZnhnHykType = 0x1;
  WCHAR text[101] = u"かな";
  int len = 0;
  // The result combines 0x01 from the kana filter with 0x80 from the width step that the last
  // argument asks for.
  EXPECT_EQ(ce.FilterKanaString(text, 2, &len, 1), 0x81);
  EXPECT_EQ(std::u16string(text, len), u"ｶﾅ");
}

TEST(EngineWidthTest, CharacterCodeAndPrintStandardChecks) {
  // The character-code attributes convert through the host's Shift-JIS
  // services.
  quibhost::Host host;
  tagCOMMON_FUNCTBL* saved = cmft_FuncTablep;
  cmft_FuncTablep = host.FuncTable();
  CConvertEngine ce(nullptr);
  ce.KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND, 0x4);
  BYTE userWord[HINSI_TBL_SIZE] = {};
  // Bit 0x01 in byte 7 marks a user word, which is exempt from the check until
  // KOUSEI_ENVDEPCHAR_USER is set.
  userWord[7] = 0x01;
  EXPECT_EQ(ce.ChkCharCode(u"a\uE001", 0, nullptr, 0), 1) << "user-defined area";
  EXPECT_EQ(ce.ChkCharCode(u"abc", 0, nullptr, 0), 0);
  EXPECT_EQ(ce.ChkCharCode(u"a\uE001", 0, userWord, 0), 0) << "user words are not examined";
  ce.KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR_USER, 1);
  EXPECT_EQ(ce.ChkCharCode(u"a\uE001", 0, userWord, 0), 1);

  const std::u16string variant = u"\u5516";  // outside the print standard
  EXPECT_EQ(ce.IsStopKohoByNonPrintStd(variant.data(), 1, 0, nullptr), 0) << "mode 1";
  // Mode 1 lets the variant pass and mode 2 stops it. Option 0x2 lifts the stop again without a
  // change of mode.
  ce.KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_PRINTSTANDARD, 2);
  EXPECT_EQ(ce.IsStopKohoByNonPrintStd(variant.data(), 1, 0, nullptr), 1);
  EXPECT_EQ(ce.IsStopKohoByNonPrintStd(u"\u555E", 1, 0, nullptr), 0);
  EXPECT_EQ(ce.IsStopKohoByNonPrintStd(variant.data(), 1, 0x2, nullptr), 0);
  // Put back while host still exists, so that later tests do not reach into its table after it is
  // gone.
  cmft_FuncTablep = saved;
}

TEST(EngineWidthTest, DeleteListComparesUnifiedWidths) {
  CConvertEngine ce(nullptr);
  ce.ZnhnHykType = 0x000100;  // letters to half width
  CAbbrevDeleteWord list(&ce);
  // The word is stored before unification is switched on, so the match further down shows that
  // widths are unified when words are compared, not just when they are added.
  ASSERT_EQ(list.AddAbbrevDeleteWord(u"ＡＢ", 2), 1);
  EXPECT_EQ(list.ChkAbbrevDeleteWord(u"AB", 2), 0) << "unification is off";
  ce.ZnhnHykMode = 1;
  ce.AbbrevZnhnAddConv = 1;
  EXPECT_EQ(list.ChkAbbrevDeleteWord(u"AB", 2), 0) << "one of the three settings is off";
  ce.AbbrevZnhnAaConvUser = 1;
  EXPECT_EQ(list.ChkAbbrevDeleteWord(u"AB", 2), 1);
  // Removal compares in the same way, so the half-width spelling removes the entry that was added
  // in full width.
  EXPECT_EQ(list.RemoveAbbrevDeleteWord(u"AB", 2), 1);
  EXPECT_EQ(list.ChkAbbrevDeleteWord(u"ＡＢ", 2), 0);
}

}  // namespace
