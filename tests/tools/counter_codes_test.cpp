// The counter codes the builder gives nouns from the model's trigrams of a
// counter, の and a noun, and the words the contextual word adjuster writes.
#include "tools/mkcontext/counter_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/mkdic/substitutes.h"

namespace mkcontext {
namespace {

mkdic::KkcTriple Triple(const char* counter, const char* reading, const char* particle,
                        const char* noun, double lift, const char* nounReading = "x") {
  mkdic::KkcTriple t;
  t.first.reading = reading;
  t.first.notation = counter;
  t.particle = particle;
  t.third.reading = nounReading;
  t.third.notation = noun;
  t.lift = lift;
  return t;
}

TEST(CounterCodes, ANounTakesTheKanjiThatRaisesItClearlyMostInEachFamily) {
  CounterCodeReport report;
  const std::vector<mkdic::SemanticWord> words = CounterCodeWords(
      {
          Triple("台", "だい", "の", "車", 1.2),   // 台 well above 代
          Triple("代", "だい", "の", "車", 0.3),
          Triple("台", "だい", "の", "車", 0.1),   // the better lift of a pair counts
          Triple("台", "だい", "の", "歌", 0.4),   // 台 and 題 too close
          Triple("題", "だい", "の", "歌", 0.6),
          Triple("曲", "きょく", "の", "歌", 0.9),  // the only kanji of its family
          Triple("巻", "かん", "の", "本", -0.2),  // the counter makes it less likely
          Triple("巻", "かん", "を", "本", 2.0),   // no の between
          Triple("台", "たい", "の", "本", 2.0),   // not the counter's reading
          Triple("台", "だい", "の", "代", 2.0, "だい"),  // a counter is no counted noun
          Triple("機", "き", "の", "時間", 0.2),   // less than twice as likely
          Triple("弾", "だん", "の", "放送", 1.4),  // 弾 raises it far more than
          Triple("曲", "きょく", "の", "放送", 0.5),  // 曲 or 台, each alone in
          Triple("台", "だい", "の", "放送", 0.6),  // its family
      },
      CounterCodeOptions(), &report);
  std::map<std::string, std::vector<uint16_t>> got;
  for (const mkdic::SemanticWord& w : words) got[w.notations.at(0)] = w.codes;
  EXPECT_EQ((std::map<std::string, std::vector<uint16_t>>{
                {"歌", {0x8072}}, {"車", {0x8002}}, {"放送", {0x8031}}}),
            got);
  EXPECT_EQ((std::map<uint16_t, size_t>{{0x8002, 1}, {0x8031, 1}, {0x8072, 1}}), report.nouns);
  // A smaller margin separates 題 from 台 for 歌.
  CounterCodeOptions loose;
  loose.margin = 0.1;
  for (const mkdic::SemanticWord& w :
       CounterCodeWords({Triple("台", "だい", "の", "歌", 0.4), Triple("題", "だい", "の", "歌", 0.6)},
                        loose, nullptr)) {
    EXPECT_EQ(std::vector<uint16_t>{0x8003}, w.codes);
  }
}

TEST(CounterCodes, TheAdjustersNotationsAreWordsOfTheDictionary) {
  std::vector<mkdic::Substitute> counters;
  for (const mkdic::Substitute& s : mkdic::ReplacementSubstitutes()) {
    if (s.key.rfind("counter ", 0) == 0) counters.push_back(s);
  }
  ASSERT_EQ(292u, counters.size()) << "one word for each kanji of each reading";
  size_t nouns = 0;
  for (const mkdic::Substitute& s : counters) nouns += s.number == 1 ? 1 : 0;
  EXPECT_EQ(218u, nouns) << "the records of the 55 fused readings are nouns, the rest counters";
}

}  // namespace
}  // namespace mkcontext
