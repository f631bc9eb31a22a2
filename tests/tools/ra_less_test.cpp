/*
 * Builds one small model, runs MarkRaLessPotentials over it once, then reads the level marks of
 * chosen words. A stem ending in れ is marked when the model also holds the stem without れ, under
 * the matching reading and notation, as a one-row verb or as 来る.
 */
#include "tools/mkdic/ra_less.h"

#include <gtest/gtest.h>

#include <vector>

#include "dic_model_fixture.h"

namespace mkdic {
namespace {

using testing_model::ModelOf;

constexpr int8_t kIchidan = pos_code::kIchidanVerb;
constexpr int8_t kKahen = pos_code::kKahenVerb;
constexpr int8_t kGodan = -128;

uint8_t MarksOf(const DicModel& model, const char16_t* reading, const char16_t* notation,
                int8_t code) {
  const DicWord* w = testing_model::FindWord(model, {reading, notation, code});
  // 0xFF stands for a word that was not found, so a missing word cannot pass a case that expects
  // 0.
  return w != nullptr ? w->pos.levelMarks : 0xFF;
}

// Every one-row stem ending in れ of the fixture, with whether it is the
// ra-less potential of a verb of the same stem and why.
TEST(RaLessPotentials, MarksOneRowStemsWhoseBaseIsAOneRowVerbOrKuru) {
  // Several words share a reading or a notation on purpose. 寝れ finds ね only as 練, which is no base
  // for it, and the last 見れ differs from the marked one in its code alone.
  DicModel model = ModelOf({
      {u"み", u"見", kIchidan},       {u"みれ", u"見れ", kIchidan},
      {u"かり", u"借り", kIchidan},   {u"かりれ", u"借りれ", kIchidan},
      {u"こ", u"来", kKahen},         {u"これ", u"来れ", kIchidan},
      {u"い", u"入", kGodan},         {u"いれ", u"入れ", kIchidan},
      {u"ね", u"練", kGodan},         {u"ねれ", u"練れ", kIchidan},
      {u"い", u"い", kIchidan},       {u"いれ", u"いれ", kIchidan},
      {u"ねれ", u"寝れ", kIchidan},   {u"み", u"観", kIchidan},
      {u"みれ", u"見れ", 1},
  });
  struct Case {
    const char* why;
    const char16_t* reading;
    const char16_t* notation;
    int8_t code;
    uint8_t marks;
  } cases[] = {
      {"見れる <- 見る", u"みれ", u"見れ", kIchidan, level_mark::kRaLess},
      {"a longer stem: 借りれる <- 借りる", u"かりれ", u"借りれ", kIchidan, level_mark::kRaLess},
      {"来れる <- 来る, whose stem is stored under こ", u"これ", u"来れ", kIchidan,
       level_mark::kRaLess},
      {"入る is a godan verb: 入れる is a verb of its own", u"いれ", u"入れ", kIchidan, 0},
      {"練れる is the potential of the godan 練る, not ra-less", u"ねれ", u"練れ", kIchidan, 0},
      {"a kana stem cannot tell いれる from 入れる", u"いれ", u"いれ", kIchidan, 0},
      {"寝れる without 寝る in the model", u"ねれ", u"寝れ", kIchidan, 0},
      {"the base verbs themselves", u"み", u"見", kIchidan, 0},
      {"only one-row verbs are marked", u"みれ", u"見れ", 1, 0},
  };
  // The return value counts the words marked: 見れ, 借りれ and 来れ.
  EXPECT_EQ(3u, MarkRaLessPotentials(&model));
  for (const Case& c : cases) {
    EXPECT_EQ(c.marks, MarksOf(model, c.reading, c.notation, c.code)) << c.why;
  }
}

}  // namespace
}  // namespace mkdic
