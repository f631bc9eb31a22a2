/*
 * Follows homophone notes from SKK dictionary text into the dictionary model. ParseSkkHomophones
 * keeps the entries in which at least two words carry the † mark, together with their quoted
 * examples. AttachSkkHomophones then finds the dictionary words those entries name and gives each
 * a comment with its group number, followed by one with the examples if there are any. The report
 * counts the readings, words and examples attached.
 */
#include "tools/mkdic/skk_homophones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

// Lines as SKK-JISYO.L writes them: okurigana entries, plain ones, an
// affix entry, a reading with one marked word, an escaped word.
constexpr char kSample[] =
    ";; okuri-ari entries.\n"
    "おt /落/堕;†corrupt.「堕ちた生活」/墜;†go down.「飛行機が墜ちる」/\n"
    ";; okuri-nasi entries.\n"
    "あいぎょう /愛敬;†愛され敬われる/愛楽/\n"
    "いし /石/意思;†purpose.「-表示」/(concat \"a\\057b\");†x/\n"
    ">ぐん /郡;†(county)/群;†(group)/\n"
    "ほしょう /保証;†guarantee.「-人」/保障;†security.「安全-」/補償;†compensation.「損害の-」/歩哨/\n";

TEST(SkkHomophones, EntriesThatMarkTwoWordsWithTheirExamples) {
  const std::vector<SkkHomophoneEntry> entries = ParseSkkHomophones(kSample);
  // In いし the escaped word does not count although it is marked, which leaves 意思 alone. ぐん has two
  // marked words but is an affix entry.
  ASSERT_EQ(2u, entries.size()) << "one marked word, an affix and an escaped word make none";
  const SkkHomophoneEntry& fall = entries[0];
  EXPECT_EQ(u"お", fall.reading);
  // The okurigana letter is split off the reading, so おt is held as お and 't'; a plain entry has 0
  // there.
  EXPECT_EQ('t', fall.okuri);
  ASSERT_EQ(2u, fall.words.size());
  EXPECT_EQ(u"堕", fall.words[0].notation);
  EXPECT_EQ(std::vector<std::u16string>{u"堕ちた生活"}, fall.words[0].examples);

  const SkkHomophoneEntry& hosyou = entries[1];
  EXPECT_EQ(u"ほしょう", hosyou.reading);
  EXPECT_EQ(0, hosyou.okuri);
  ASSERT_EQ(3u, hosyou.words.size());
  // Only the text inside the quotes is kept, and its hyphen gives way to the word itself: 「-人」
  // under 保証 becomes 保証人, and 「安全-」 under 保障 becomes 安全保障.
  const std::vector<std::u16string> examples[] = {{u"保証人"}, {u"安全保障"}, {u"損害の補償"}};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(examples[i], hosyou.words[i].examples) << i;
}

DicWord Word(const char16_t* notation) {
  DicWord w;
  w.notation = notation;
  return w;
}

// Takes the reading as kana and stores it as reading code, the form that model.Find is asked with.
DicRecord Record(const char16_t* kana, std::vector<DicWord> words) {
  DicRecord r;
  EXPECT_TRUE(KanaToReadingCode(kana, &r.reading));
  r.words = std::move(words);
  return r;
}

TEST(SkkHomophones, MarkedWordsOfTheDictionaryGetAGroupAndTheirExamples) {
  DicModel model;
  model.records.push_back(Record(u"オチ", {Word(u"落ち"), Word(u"堕ち"), Word(u"墜ち")}));
  model.records.push_back(Record(u"ホショウ", {Word(u"保証"), Word(u"保障"), Word(u"歩哨")}));
  model.records.push_back(Record(u"イシ", {Word(u"意思")}));
  // The records were added as オチ, ホショウ, イシ; sorting by reading code puts イシ first, since its code
  // begins with 0xB2. Later lookups therefore go by reading, not by position.
  std::sort(model.records.begin(), model.records.end(),
            [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
  SkkAttachReport report;
  AttachSkkHomophones(ParseSkkHomophones(kSample), &model, &report);
  EXPECT_EQ(2u, report.readings);
  // The four are 堕ち, 墜ち, 保証 and 保障. 補償 is marked too, but the model does not hold it.
  EXPECT_EQ(4u, report.words);

  // Returns a reference into the model, so it may only be asked for a reading and notation that
  // were put there above.
  auto word = [&](const char16_t* kana, const char16_t* notation) -> const DicWord& {
    std::string reading;
    EXPECT_TRUE(KanaToReadingCode(kana, &reading));
    const DicRecord* r = model.Find(reading);
    EXPECT_NE(nullptr, r);
    return *std::find_if(r->words.begin(), r->words.end(),
                         [&](const DicWord& w) { return w.notation == notation; });
  };
  // おt names the stems 堕 and 墜, held as 堕ち and 墜ち: group 1.
  const std::vector<DicComment> fell = {{kCmntKindDouongo, u"#1", {}},
                                        {kCmntKindYourei, u"堕ち", {u"堕ちた生活"}}};
  // The whole list is compared, so the order counts as well: the group comment comes first, then
  // the examples under the notation held in the dictionary, 堕ち and not 堕.
  EXPECT_EQ(fell, word(u"オチ", u"堕ち").comments);
  EXPECT_TRUE(word(u"オチ", u"落ち").comments.empty()) << "not marked";
  // Two of the three marked words of ほしょう are held: group 2.
  const std::vector<DicComment> guarantee = {{kCmntKindDouongo, u"#2", {}},
                                             {kCmntKindYourei, u"保証", {u"保証人"}}};
  EXPECT_EQ(guarantee, word(u"ホショウ", u"保証").comments);
  EXPECT_EQ(u"#2", word(u"ホショウ", u"保障").comments[0].text);
  EXPECT_TRUE(word(u"ホショウ", u"歩哨").comments.empty());
  EXPECT_TRUE(word(u"イシ", u"意思").comments.empty()) << "alone in its entry";
}

TEST(SkkHomophones, ExampleLinesAreJoinedForOneRecord) {
  const std::string line =
      "ほしょう /保証;†「-人」「-書」「連帯-」「-期間」「-金」「-付き」/保障;†/\n";
  DicModel model;
  model.records.push_back(Record(u"ホショウ", {Word(u"保証"), Word(u"保障")}));
  // The report is optional; null is passed here.
  AttachSkkHomophones(ParseSkkHomophones(line), &model, nullptr);
  // The group comment is at index 0 and the examples at index 1. Six phrases are quoted, so the
  // sixth, 「-付き」, is dropped, and the last line kept has no line end after it.
  ASSERT_EQ(2u, model.records[0].words[0].comments.size());
  const DicComment& examples = model.records[0].words[0].comments[1];
  // Lines end with a backslash and n inside the record; five at most.
  EXPECT_EQ((std::vector<std::u16string>{u"保証人\\n", u"保証書\\n", u"連帯保証\\n",
                                         u"保証期間\\n", u"保証金"}),
            examples.lines);
  // A † with nothing after it still marks the word, so 保障 joins the group and has just the group
  // comment.
  EXPECT_EQ(1u, model.records[0].words[1].comments.size()) << "保障 quotes no example";
}

TEST(SkkHomophones, AWordNamedByTwoEntriesKeepsOneCommentOfEachKind) {
  // The entry with okurigana and the plain entry name the same words.
  const std::string lines =
      "おおぶr /大振;†「-の器」/大降;†「-の雨」/\n"
      "おおぶり /大振り;†「-の器」/大降り;†「-の雨」/\n"
      "おおぶろ /大風呂;†/大振り;†/\n";
  DicModel model;
  model.records.push_back(Record(u"オオブリ", {Word(u"大振り"), Word(u"大降り")}));
  model.records.push_back(Record(u"オオブロ", {Word(u"大風呂"), Word(u"大振り")}));
  std::sort(model.records.begin(), model.records.end(),
            [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
  SkkAttachReport report;
  AttachSkkHomophones(ParseSkkHomophones(lines), &model, &report);
  EXPECT_EQ(2u, report.readings) << "the plain entry joins the group of the first";
  // A word counts once for each reading: 大振り and 大降り under オオブリ, 大風呂 and 大振り under オオブロ. The
  // second entry adds nothing to the count.
  EXPECT_EQ(4u, report.words);
  // Only the two example comments from the おおぶr entry are counted; the quotes in the plain entry
  // find the words already supplied.
  EXPECT_EQ(2u, report.examples);
  std::string reading;
  ASSERT_TRUE(KanaToReadingCode(u"オオブリ", &reading));
  for (const DicWord& w : model.Find(reading)->words) {
    // The example shows which entry won. おおぶr fills the hyphen with its own stem and gives 大振の器,
    // where the plain entry would have given 大振りの器.
    const std::vector<DicComment> first = {{kCmntKindDouongo, u"#1", {}},
                                           {kCmntKindYourei, w.notation,
                                            {w.notation == u"大振り" ? u"大振の器" : u"大降の雨"}}};
    EXPECT_EQ(first, w.comments) << "the first entry's comments stay";
  }
  std::string other;
  ASSERT_TRUE(KanaToReadingCode(u"オオブロ", &other));
  for (const DicWord& w : model.Find(other)->words) {
    // 大振り has one comment here although it has two under オオブリ: comments belong to the word within
    // its reading, and the おおぶろ entry quotes no examples.
    ASSERT_EQ(1u, w.comments.size());
    EXPECT_EQ(u"#2", w.comments[0].text) << "another reading, another group";
  }
}

}  // namespace
}  // namespace mkdic
