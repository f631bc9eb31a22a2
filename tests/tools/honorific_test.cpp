/*
 * Checks which dictionary words MarkHonorificWords gives honorific marks, on a small model built
 * by the test. The model is marked once, then each word is looked up again by MarksOf and its
 * marks are compared.
 */
#include "tools/mkdic/honorific.h"

#include <gtest/gtest.h>

#include <vector>

#include "dic_model_fixture.h"

namespace mkdic {
namespace {

using testing_model::ModelOf;
using Entry = testing_model::ModelWord;

constexpr int8_t kGodan = -128;
constexpr uint8_t kSa = 0x04, kMa = 0x08, kWa = 0x01, kRaSpecial = 0x0D;

uint8_t MarksOf(const DicModel& model, const Entry& e) {
  const DicWord* w = testing_model::FindWord(model, e);
  // A word missing from the model gives 0xFF, since 0 would pass for a word rightly left unmarked.
  return w != nullptr ? w->pos.attrMarks : 0xFF;
}

// The list's words are marked only on the stem of their own verb row or as
// nouns: a homograph of another row or kind keeps no mark.
TEST(HonorificWords, MarkTheListedWordsOfTheirRowOnly) {
  const Entry ossha{u"おっしゃ", u"おっしゃ", kGodan, kRaSpecial};
  const Entry ukaga{u"うかが", u"伺", kGodan, kWa};
  const Entry ita{u"いた", u"いた", kGodan, kSa};
  // Same reading and notation as the entry above, so only the row tells the two apart.
  const Entry itamu{u"いた", u"いた", kGodan, kMa};  // いたむ
  const Entry haiken{u"はいけん", u"拝見", 8, -1};
  const Entry zonji{u"ぞんじ", u"存じ", pos_code::kIchidanVerb, -1};
  const Entry kaku{u"か", u"書", kGodan, 0x02};
  DicModel model = ModelOf({ossha, ukaga, ita, itamu, haiken, zonji, kaku});
  // Seven words go in and five are marked; itamu and kaku stay at 0.
  EXPECT_EQ(5u, MarkHonorificWords(&model));
  const struct {
    const char* what;
    Entry entry;
    uint8_t marks;
  } cases[] = {
      {"おっしゃる: respectful", ossha, attr_mark::kRespectful},
      {"伺う: a word of the humble tables", ukaga, attr_mark::kHumbleWord},
      {"いたす", ita, attr_mark::kHumbleWord},
      {"いたむ shares the stem but not the row", itamu, 0},
      {"拝見 as a noun", haiken, attr_mark::kHumbleWord},
      {"存じる: a humble verb", zonji, attr_mark::kHumbleVerb},
      {"an unlisted word", kaku, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.marks, MarksOf(model, c.entry)) << c.what;
}

}  // namespace
}  // namespace mkdic
