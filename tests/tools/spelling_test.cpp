// Whether a notation spells a reading, as the dictionary builder checks
// every word it takes.
#include "tools/mkdic/spelling.h"

#include <gtest/gtest.h>

#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

TEST(NotationSpelling, KanaStandForThemselvesAndRunsForOneKanaOrMore) {
  const struct {
    const char16_t* notation;
    const char16_t* reading;
    bool spells;
  } cases[] = {
      // Kana of the notation that the reading lacks, or the other way round.
      {u"肉はさみ", u"ニク", false},
      {u"軽焼きせんべい", u"カルヤキ", false},
      {u"身体のどこ", u"シンタイ", false},
      {u"振り放け見み", u"フリサケミ", false},
      {u"浮かれ出で", u"ウカレデ", false},
      {u"罹り災", u"リサイ", false},
      {u"役どころ", u"ヤクドトロ", false},
      {u"肉", u"", false},
      {u"", u"ニク", false},
      // Kanji, letters and digits read as one kana or more, a run of them
      // as a whole (今日, 五月蝿い), in either script.
      {u"肉", u"ニク", true},
      {u"今日", u"キョウ", true},
      {u"五月蝿い", u"うるさい", true},
      {u"行きました", u"イキマシタ", true},
      {u"アイ・オー・データ機器", u"アイオーデータキキ", true},
      {u"サイモン＆ガーファンクル", u"サイモンアンドガーファンクル", true},
      {u"ＦＡＱ", u"エフエーキュー", true},
      {u"ゲーム", u"げーむ", true},
      {u"ヴィッツ", u"ゔぃっつ", true},
      // The spellings of names: a kana's size, ぢ and づ for じ and ず.
      {u"キヤノン", u"キャノン", true},
      {u"七ッ石", u"ナナツイシ", true},
      {u"スタヂアム", u"スタジアム", true},
      {u"靴ずれ", u"クツヅレ", true},
      {u"関ケ原", u"セキガハラ", true},
      {u"三ケ日", u"ミッカビ", true},
      {u"ケーキ", u"ケーキ", true},
      // A voiced kana is no other kana.
      {u"はさみ", u"ばさみ", false},
      {u"ぱん", u"ばん", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.spells, NotationSpellsReading(c.notation, c.reading))
        << Utf16ToUtf8(c.notation) << " / " << Utf16ToUtf8(c.reading);
  }
}

}  // namespace
}  // namespace mkdic
