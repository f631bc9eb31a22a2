/*
 * Checks the two steps that make a small dictionary: a text list of kana readings is parsed into
 * reading codes, and those codes, with a rule on cost, pick records out of a full model.
 */
#include "tools/mkdic/small_dic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

std::string Code(const char16_t* kana) {
  std::string code;
  // EXPECT_TRUE rather than ASSERT_TRUE, which can't be used in a function that returns a value.
  EXPECT_TRUE(KanaToReadingCode(kana, &code));
  return code;
}

TEST(SmallDic, ReadsTheListOfReadings) {
  std::vector<std::string> readings;
  std::string error;
  ASSERT_TRUE(ParseSmallDicList("# words the tests name\nきょう\t今日, 京\r\n\nカミ\n", "l",
                                &readings, &error))
      << error;
  EXPECT_EQ((std::vector<std::string>{Code(u"キョウ"), Code(u"カミ")}), readings);

  // The first line is good, so the error must count lines from 1 and carry the name passed in,
  // "l".
  EXPECT_FALSE(ParseSmallDicList("きょう\n今日\n", "l", &readings, &error));
  EXPECT_EQ("l:2: not a kana reading", error);
  EXPECT_FALSE(ParseSmallDicList("ーあ\n", "l", &readings, &error)) << "bad first character";
}

DicWord Word(const char16_t* notation, int cost, uint16_t source) {
  DicWord w;
  w.notation = notation;
  w.cost = cost;
  w.sources = {source};
  return w;
}

TEST(SmallDic, KeepsWholeRecordsOfListedCheapAndPerClassReadings) {
  DicModel full;
  full.tags = {"noun", "verb"};
  full.records = {
      {Code(u"ア"), {Word(u"亜", 100, 0), Word(u"阿", 9000, 0)}},  // cheapest overall
      {Code(u"イ"), {Word(u"医", 5000, 0)}},
      {Code(u"ウ"), {Word(u"鵜", 6000, 0)}},                     // listed
      {Code(u"エ"), {Word(u"得", 8000, 1)}},                     // cheapest verb
      {Code(u"オ"), {Word(u"尾", 7000, 0)}},
  };
  SmallDicRule rule;
  // One reading overall takes ア at cost 100. One per class adds エ at 8000 as the only verb, while
  // イ at 5000 and オ at 7000 stay out.
  rule.overall = 1;
  rule.perClass = 1;
  DicModel small = SelectSmallDic(full, {Code(u"ウ")}, rule);
  std::vector<std::string> readings;
  for (const DicRecord& r : small.records) readings.push_back(r.reading);
  EXPECT_EQ((std::vector<std::string>{Code(u"ア"), Code(u"ウ"), Code(u"エ")}), readings);
  EXPECT_EQ(2u, small.records[0].words.size()) << "a chosen reading keeps all its words";
  EXPECT_EQ(full.tags, small.tags);
}

}  // namespace
}  // namespace mkdic
