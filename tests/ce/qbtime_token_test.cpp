/*
 * These tests cover the step that cuts a text into time tokens, the character folding it compares
 * with, and the word table it looks words up in. Tokens runs TokenizeTimeString, and Describe
 * turns the list into one line, so most cases are a text, its flags and the expected line. Tokens
 * are named by their table row, so the expected lines depend on the order of the table, and the
 * last test checks that order at a few marks.
 */
#include "ce/qbtime_token.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ce/qbtime_calendar.h"

namespace {

// Tokens as "kind:value" words, with "@row" for table words and "!" for an
// invalid number: 「2006/5」 is "6:2006 7:1@81 6:5".
std::string Describe(const std::vector<TokenInfo>& tokens) {
  std::string out;
  for (const TokenInfo& t : tokens) {
    if (!out.empty()) out += ' ';
    out += std::to_string(t.kind) + ":" + std::to_string(t.value);
    // Number tokens come from digits rather than from the table, so no row is printed for them.
    if (t.kind != kTokenNumber) out += "@" + std::to_string(t.row);
    // No expected line below contains "!", so a number marked invalid fails its case.
    if (!t.valid) out += "!";
  }
  return out;
}

// Stands apart from the negative lengths a test may want to pass: -5 has to reach the tokenizer as
// it is.
constexpr int kWholeText = INT_MIN;

std::vector<TokenInfo> Tokens(const std::u16string& text, int flags, int length = kWholeText) {
  std::vector<TokenInfo> out;
  if (length == kWholeText) length = static_cast<int>(text.size());
  // The result is 1 even when the list comes back empty. Text that cannot be cut is not an error
  // here, only a shorter list.
  EXPECT_EQ(TokenizeTimeString(text.c_str(), length, flags, out), 1);
  return out;
}

// Cutting goes from left to right and ends at the first place where nothing fits, keeping the
// tokens found so far. 今日 has to win over 今, or the word for today would become "now" followed by
// 日. Clean-up drops the space tokens and turns 元 into the number 1, but only right after an era.
TEST(QbTimeTokenTest, TableWordsDigitsAndWhereCuttingStops) {
  const struct {
    const char* name;
    std::u16string text;
    int flags;
    const char* tokens;
  } cases[] = {
      {"the longest word comes first", u"一昨日", 0, "9:-2@0"},
      {"今日 before 今", u"今日", 0, "9:0@2"},
      {"今 alone", u"今", 0, "12:0@18"},
      {"English ignores case", u"sunday", 0, "1:0@41"},
      {"full-width capitals", u"ＳＵＮＤＡＹ", 0, "1:0@41"},
      {"capitals", u"SUNDAY", 0, "1:0@41"},
      {"short form", u"Sun", 0, "1:0@48"},
      {"short form and a full stop", u"Mon.", 0, "1:1@49 7:2@85"},
      {"Mar is the era letter M, then nothing", u"Mar", 0, "3:0@92"},
      {"hiragana match katakana", u"かれんだー", 0, "9:0@19"},
      {"voiced marks do not matter", u"カレンタ\u30FC", 0, "9:0@19"},
      {"bracketed weekday", u"(水)", 0, "1:3@37"},
      {"full-width brackets", u"（水）", 0, "1:3@37"},
      {"a date with separators", u"2006/5/3", 0, "6:2006 7:1@81 6:5 7:1@81 6:3"},
      {"spaces stay without clean-up", u"2006 / 5", 0, "6:2006 7:0@80 7:1@81 7:0@80 6:5"},
      {"spaces go with clean-up", u"2006 / 5", kTokenizeCleanUp, "6:2006 7:1@81 6:5"},
      {"ideographic space is a space", u"5\u30003", kTokenizeCleanUp, "6:5 6:3"},
      {"full-width digits", u"２００６", 0, "6:2006"},
      {"eight digits", u"12345678", 0, "6:12345678"},
      {"nine digits end the list", u"123456789", 0, ""},
      {"an unknown character ends the list", u"5月3日は", 0, "6:5 7:7@87 6:3 7:8@88"},
      {"kanji numerals only when asked", u"二〇〇六年", 0, ""},
      {"era and 元 become era and 1", u"平成元年", kTokenizeCleanUp, "3:3@70 6:1 7:6@86"},
      {"元 stays without clean-up", u"平成元年", 0, "3:3@70 5:1@75 7:6@86"},
      {"元 without an era stays", u"元年", kTokenizeCleanUp, "5:1@75 7:6@86"},
      {"Reiwa after the earlier eras", u"令和2年", 0, "3:4@96 6:2 7:6@86"},
      {"Reiwa letter", u"R2.5.1", 0, "3:4@97 6:2 7:2@85 6:5 7:2@85 6:1"},
      {"rd is a suffix", u"3rd", 0, "6:3 8:2@78"},
      {"AM and PM", u"9:30 pm", kTokenizeCleanUp, "6:9 7:4@83 6:30 4:1@74"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(Tokens(c.text, c.flags)), c.tokens) << c.name;
}

TEST(QbTimeTokenTest, TokensKeepTheirPlaceAndTextAsTyped) {
  const std::vector<TokenInfo> t = Tokens(u"Ｍａｙ ３, ２００６", 0);
  // An ASSERT, because the lines below index up to t[5] and need all six tokens.
  ASSERT_EQ(Describe(t), "2:4@59 7:0@80 6:3 7:5@84 7:0@80 6:2006");
  // Matching ignores width, but the token keeps the characters as typed.
  EXPECT_EQ(t[0].text, u"Ｍａｙ");
  EXPECT_EQ(t[0].flags, kWordEnglish);
  EXPECT_EQ(t[5].text, u"２００６");
  EXPECT_EQ(t[5].digits, 4);
  EXPECT_EQ(t[5].flags, 0);
  // Without clean-up each token starts where the one before ends: the three letters take 0 to 2,
  // the space 3, the digit 4, the comma 5, the next space 6, and the year begins at 7.
  const int starts[] = {0, 3, 4, 5, 6, 7};
  const int lengths[] = {3, 1, 1, 1, 1, 4};
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].start, starts[i]) << i;
    EXPECT_EQ(t[i].length, lengths[i]) << i;
  }
}

TEST(QbTimeTokenTest, KanjiNumerals) {
  const struct {
    std::u16string text;
    const char* tokens;
    std::u16string number;  // the text of the first token
    // Counts the kanji typed, not the digits of the value: 千九百八十九 is 1000 + 9 × 100 + 8 × 10 + 9 =
    // 1989, written with 6 characters but stored as the 4-character text 1989.
    int digits;
  } cases[] = {
      {u"千九百八十九", "6:1989", u"1989", 6},
      {u"二〇〇六年", "6:2006 7:6@86", u"2006", 4},
      {u"〇三", "6:3", u"03", 2},
      {u"十", "6:10", u"10", 1},
      {u"百十", "6:110", u"110", 2},
      {u"百百", "6:200", u"200", 2},
      {u"二十一時五分", "6:21 7:9@89 6:5 7:10@90", u"21", 3},
      {u"八桁", "6:8", u"8", 1},
  };
  for (const auto& c : cases) {
    const std::vector<TokenInfo> t = Tokens(c.text, kTokenizeKanjiNumerals);
    EXPECT_EQ(Describe(t), c.tokens) << Describe(t);
    // The comparison above has already reported an empty list, and t[0] would not exist.
    if (t.empty()) continue;
    EXPECT_EQ(t[0].text, c.number);
    EXPECT_EQ(t[0].flags, kWordKanjiNumeral);
    EXPECT_EQ(t[0].digits, c.digits);
    EXPECT_EQ(t[0].length, c.digits);
  }
  // Refused numerals end the list where they stand.
  const std::u16string refused[] = {u"二十三百", u"一二三四五六七八九", u"十〇", u"二三十"};
  for (const auto& text : refused) {
    // The leading 5月 shows that the tokens before a refused numeral are kept and that no part of
    // the numeral is.
    EXPECT_EQ(Describe(Tokens(u"5月" + text, kTokenizeKanjiNumerals)), "6:5 7:7@87");
  }
}

TEST(QbTimeTokenTest, LengthAndTheFirst256Units) {
  // A word longer than the units given is not that word.
  EXPECT_EQ(Describe(Tokens(u"今日", 0, 1)), "12:0@18");
  // A number may be cut in the middle: two units of 2006 are the number 20.
  EXPECT_EQ(Describe(Tokens(u"2006", 0, 2)), "6:20");
  EXPECT_EQ(Describe(Tokens(u"2006", 0, 0)), "");
  EXPECT_EQ(Describe(Tokens(u"2006", 0, -5)), "");

  std::u16string text;
  // Makes 400 units of one token each, so the limit of 256 units shows directly as 256 tokens, the
  // last one starting at 255.
  for (int i = 0; i < 200; ++i) text += u"1/";
  const std::vector<TokenInfo> t = Tokens(text, 0);
  ASSERT_EQ(t.size(), 256u);
  EXPECT_EQ(t.back().start, 255);
}

// Kana fold to half-width katakana without their voiced marks, which is why カレンター finds カレンダー.
// Kana with no half-width form, such as ヰ, fold to hiragana instead, and kanji stay as they are.
TEST(QbTimeTokenTest, FoldingForComparison) {
  const struct {
    char16_t in;
    char16_t out;
  } cases[] = {
      {u'A', u'A'},   {u'ｶ', u'ｶ'},     {u'か', u'ｶ'},    {u'が', u'ｶ'},      {u'ガ', u'ｶ'},
      {u'ぱ', u'ﾊ'},  {u'ゔ', u'ｳ'},    {u'ヴ', u'ｳ'},    {u'ぁ', u'ｧ'},      {u'ゎ', u'ゎ'},
      {u'ヮ', u'ゎ'}, {u'ヰ', u'ゐ'},   {u'ヱ', u'ゑ'},   {u'Ａ', u'A'},      {u'１', u'1'},
      {u'～', u'~'},  {0xFF02, 0xFF02}, {0xFF07, 0xFF07}, {0xFF3C, 0xFF3C},   {u'\u3000', u' '},
      {u'、', u'､'},  {u'。', u'｡'},    {u'「', u'｢'},    {u'」', u'｣'},      {u'゛', u'ﾞ'},
      {u'゜', u'ﾟ'},  {u'・', u'･'},    {u'ー', u'ｰ'},    {u'\u2019', u'\''}, {u'\u201D', u'"'},
      {u'￣', u'~'},  {u'￥', u'\\'},   {u'漢', u'漢'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHalfWidthChar(c.in), c.out) << std::hex << static_cast<int>(c.in);
  }
}

TEST(QbTimeTokenTest, TheWordTableKeepsItsRowNumbersAndEndsWithItsCount) {
  int rows = 0;
  while (g_TimeWords[rows].notation[0] != 0) ++rows;
  // The table ends with an empty notation, and the count must agree with it. A row added without
  // raising the count fails here.
  EXPECT_EQ(rows, kTimeWordCount);
  // A row inserted or removed before one of these marks shifts it and fails here.
  const struct {
    int row;
    std::u16string notation;
  } marks[] = {{0, u"一昨日"}, {19, u"カレンダー"}, {41, u"Sunday"}, {67, u"明治"},
               {80, u" "},     {91, u"秒"},         {95, u"H"},      {96, u"令和"}};
  for (const auto& m : marks) EXPECT_EQ(std::u16string(g_TimeWords[m.row].notation), m.notation);

  std::string reading;
  AppendReadingCode(g_TimeWords[3].reading, reading);
  // Each byte is the half-width character minus 0xFEC0: ﾋ is 0xFF8B, which gives 0xCB.
  EXPECT_EQ(reading, "\xCB\xC2\xDE\xB9") << "ﾋﾂﾞｹ in reading code";
}

}  // namespace
