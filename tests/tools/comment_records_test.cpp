/*
 * Checks the two steps that bring comment records into a dictionary model: ParseCommentRecords
 * turns tab-separated lines into records, and AttachCommentRecords hangs each record on the
 * model's words of the same reading and notation. Both return false and fill an error that names
 * the source line, which is why a record carries its line number.
 */
#include "tools/mkdic/comment_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/dic_model_fixture.h"

namespace mkdic {
namespace {

using testing_model::ModelOf;

TEST(CommentRecords, ReadsRecordsWithTheirSubstitutionsAsTheyStand) {
  std::vector<CommentSourceRecord> records;
  std::string error;
  ASSERT_TRUE(ParseCommentRecords("# misuses\n"
                                  "ばんかい\t挽回\t5\t汚名挽回\t,00,ｵﾒｲ,汚名\n"
                                  "\n"
                                  "ホッチキス\tホッチキス\t4\t\tステープラー\r\n",
                                  &records, &error))
      << error;
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(2, records[0].line);
  // The voiced mark is a byte of its own: ば becomes CA DE, so four kana take five bytes.
  EXPECT_EQ("\xCA\xDE\xDD\xB6\xB2", records[0].reading) << "ﾊﾞﾝｶｲ in reading code";
  EXPECT_EQ(u"挽回", records[0].notation);
  // Only tabs split fields; the commas inside a substitution, even a leading one, stay part of it.
  const DicComment misuse{5, u"汚名挽回", {u",00,ｵﾒｲ,汚名"}};
  EXPECT_EQ(misuse, records[0].comment);
  const DicComment trademark{4, u"", {u"ステープラー"}};
  EXPECT_EQ(trademark, records[1].comment) << "an empty text, and CR LF ends a line";
}

TEST(CommentRecords, RefusesWhatARecordCannotHold) {
  // The limit counts UTF-16 units, not bytes: 101 あ are 303 bytes of UTF-8.
  std::string hundredAndOne;
  for (int i = 0; i < 101; ++i) hundredAndOne += "あ";
  // Each line breaks one rule of a record. Kinds 0 and 256 lie just outside 1 to 255.
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"no text field", "ばんかい\t挽回\t5"},
      {"a reading in kanji", "挽回\t挽回\t5\tx"},
      {"an empty notation", "ばんかい\t\t5\tx"},
      {"kind 0", "ばんかい\t挽回\t0\tx"},
      {"kind 256", "ばんかい\t挽回\t256\tx"},
      {"a kind that is not a number", "ばんかい\t挽回\t5a\tx"},
      {"six substitutions", "ばんかい\t挽回\t5\tx\t1\t2\t3\t4\t5\t6"},
      {"a text of 101 units", "ばんかい\t挽回\t5\t" + hundredAndOne},
      {"a control code", "ばんかい\t挽回\t5\tx\ty\x1Bz"},
  };
  for (const auto& c : cases) {
    std::vector<CommentSourceRecord> records;
    std::string error;
    EXPECT_FALSE(ParseCommentRecords("# head\n" + c.line + "\n", &records, &error)) << c.what;
    EXPECT_EQ(0u, error.find("line 2: ")) << c.what << ": " << error;
  }
}

TEST(CommentRecords, EachWordOfTheReadingAndNotationTakesOneRecordOfAKind) {
  // The two 得 differ only in their code, which a record does not name; 晩会 shares the reading of 挽回
  // but not its notation.
  DicModel model = ModelOf({{u"ばんかい", u"挽回", 8},
                            {u"ばんかい", u"晩会", 1},
                            {u"え", u"得", -126},
                            {u"え", u"得", 1}});
  std::vector<CommentSourceRecord> records;
  std::string error;
  ASSERT_TRUE(ParseCommentRecords("ばんかい\t挽回\t5\t汚名挽回\t,00,ｵﾒｲ,汚名\n"
                                  "ばんかい\t挽回\t5\tsecond\n"
                                  "え\t得\t11\t的を得る,1,ｲ:射:21\t,00,ﾏﾄｦ,的を\n",
                                  &records, &error))
      << error;
  size_t attached = 0;
  ASSERT_TRUE(AttachCommentRecords(records, &model, &attached, &error)) << error;
  // The count is of words given a comment, not of records: 1 for 挽回, 0 for the second record of
  // kind 5, 2 for 得.
  EXPECT_EQ(3u, attached) << "挽回 once, both words 得";
  const DicWord* bankai = testing_model::FindWord(model, {u"ばんかい", u"挽回", 8});
  ASSERT_NE(nullptr, bankai);
  ASSERT_EQ(1u, bankai->comments.size()) << "a second record of a kind is not kept";
  EXPECT_EQ(u"汚名挽回", bankai->comments[0].text);
  EXPECT_TRUE(testing_model::FindWord(model, {u"ばんかい", u"晩会", 1})->comments.empty());
  for (int8_t code : {int8_t{-126}, int8_t{1}}) {
    EXPECT_EQ(1u, testing_model::FindWord(model, {u"え", u"得", code})->comments.size()) << code;
  }

  // A record whose word the lexicon lacks means the source is stale.
  ASSERT_TRUE(ParseCommentRecords("ばんかい\t挽回\t13\tx\n"
                                  "おめい\t汚名\t5\tx\n",
                                  &records, &error));
  EXPECT_FALSE(AttachCommentRecords(records, &model, &attached, &error));
  EXPECT_NE(std::string::npos, error.find("lines 2")) << error;
}

}  // namespace
}  // namespace mkdic
