/*
 * Checks how dictionary candidates become ordered records, each stage on small hand-made input.
 * MergePos is tried on pairs of word classes, and MergeAndOrder then turns candidates into records
 * sorted by reading, with their words sorted by cost. The later stages, OrderWords,
 * LowerUnattestedNames and SetCostBytes, start from words built directly, so a failure there does
 * not depend on the merge. Word lists are flattened into strings of notations, which lets one
 * comparison check a whole order.
 */
#include "tools/mkdic/merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// A negative sub or conn means the byte is absent: its flag is false and the byte is 0. Pos(16)
// therefore has no connection byte, which is not the same as having one of value 0. The code must
// fit a signed byte, from -128 to 127.
PosData Pos(int code, int sub = -1, int conn = -1) {
  PosData p;
  p.code = static_cast<int8_t>(code);
  p.hasSubCode = sub >= 0;
  p.subCode = sub >= 0 ? static_cast<uint8_t>(sub) : 0;
  p.hasConnection = conn >= 0;
  p.connection = conn >= 0 ? static_cast<uint8_t>(conn) : 0;
  return p;
}

// Each row checks both answers of MergePos: the kind it returns and the class it writes. Kinds
// within one class combine as bits, so 0x80 and 0x10 give 0x90, and 0x01 and 0x02 give 0x03.
TEST(Merge, MergesWhatTheEngineTakesForOneWord) {
  struct Case {
    const char* name;
    PosData a, b;
    MergeKind kind;
    PosData merged;
  } cases[] = {
      {"exact duplicate", Pos(1, -1, 0x20), Pos(1, -1, 0x20), MergeKind::kDuplicate,
       Pos(1, -1, 0x20)},
      {"family name + place name ORs the kinds", Pos(2, 0x80, 0xFF), Pos(2, 0x10, 0xFF),
       MergeKind::kProperKinds, Pos(2, 0x90, 0xFF)},
      {"suffix + counter", Pos(100, 0x01, 0x20), Pos(100, 0x02, 0x20), MergeKind::kSuffixKinds,
       Pos(100, 0x03, 0x20)},
      {"noun + adverb is code 17", Pos(1, -1, 0x20), Pos(16), MergeKind::kNounFamily,
       Pos(17, -1, 0x20)},
      {"adverb + noun is code 17 too, keeping the noun's connection byte", Pos(16),
       Pos(1, -1, 0x20), MergeKind::kNounFamily, Pos(17, -1, 0x20)},
      {"noun + 名詞形動 is 名詞形動", Pos(1, -1, 0x20), Pos(12, -1, 0x20),
       MergeKind::kNounFamily, Pos(12, -1, 0x20)},
      {"noun + 名詞サ変 is 名詞サ変", Pos(1, -1, 0x20), Pos(8, -1, 0x20),
       MergeKind::kNounFamily, Pos(8, -1, 0x20)},
      {"名詞サ変 + 名詞形動 is 名サ形動", Pos(8, -1, 0x20), Pos(12, -1, 0x20),
       MergeKind::kNounFamily, Pos(14, -1, 0x20)},
      {"noun + adverb word + noun stays 17", Pos(17, -1, 0x20), Pos(1, -1, 0x20),
       MergeKind::kNounFamily, Pos(17, -1, 0x20)},
  };
  for (const Case& c : cases) {
    PosData merged;
    EXPECT_EQ(c.kind, MergePos(c.a, c.b, &merged)) << c.name;
    EXPECT_EQ(c.merged, merged) << c.name;
  }
}

TEST(Merge, KeepsDifferentClassesApart) {
  struct Case {
    const char* name;
    PosData a, b;
  } cases[] = {
      {"名詞サ変 + adverb has no code", Pos(8, -1, 0x20), Pos(16)},
      {"two godan rows (問う as ウ音便 and 促音便)", Pos(-128, 0x0B), Pos(-128, 0x01)},
      {"noun and proper noun", Pos(1, -1, 0x20), Pos(2, 0x80, 0xFF)},
      {"noun and suffix", Pos(1, -1, 0x20), Pos(100, 0x01, 0x20)},
      {"サ変 verb stem and サ変 noun", Pos(-122), Pos(8, -1, 0x20)},
  };
  for (const Case& c : cases) {
    // No row uses code 99, so a write to the result before kNone is answered shows up in the
    // second comparison.
    PosData merged = Pos(99);
    EXPECT_EQ(MergeKind::kNone, MergePos(c.a, c.b, &merged)) << c.name;
    EXPECT_EQ(Pos(99), merged) << c.name << ": untouched";
  }
}

// A kana string with no reading code fails the running test here, but the candidate is still
// returned and the test goes on.
Candidate Cand(const char16_t* kana, const char16_t* notation, PosData pos, int cost,
               uint32_t order, uint16_t source = 0) {
  Candidate c;
  EXPECT_TRUE(KanaToReadingCode(kana, &c.reading));
  c.notation = notation;
  c.pos = pos;
  c.cost = cost;
  c.order = order;
  c.source = source;
  return c;
}

std::string Notations(const DicRecord& r) {
  std::string s;
  for (const DicWord& w : r.words) s += (s.empty() ? "" : " ") + Utf16ToUtf8(w.notation);
  return s;
}

// By cost the words run 加味 5619, 髪 6417, 神 6652, then three at 7744. Of these 上 and 守 at position
// 5 precede 紙 at 10, and 上 precedes 守 by notation. The two names 神 merge into one word, which
// comes last at 8000; the noun 神 stays a word of its own because its class differs.
TEST(Merge, OrdersWordsByCostThenLexiconPositionThenNotation) {
  std::vector<Candidate> in = {
      Cand(u"カミ", u"神", Pos(1, -1, 0x20), 6652, 30),
      Cand(u"カミ", u"紙", Pos(1, -1, 0x20), 7744, 10),
      Cand(u"カミ", u"加味", Pos(8, -1, 0x20), 5619, 40),
      Cand(u"カミ", u"髪", Pos(1, -1, 0x20), 6417, 50),
      Cand(u"カミ", u"上", Pos(1, -1, 0x20), 7744, 5),      // same cost, earlier in the lexicon
      Cand(u"カミ", u"守", Pos(1, -1, 0x20), 7744, 5),      // same cost and position: notation
      Cand(u"カミ", u"神", Pos(2, 0x80, 0xFF), 8212, 60, 1),
      Cand(u"カミ", u"神", Pos(2, 0x10, 0xFF), 8000, 70, 2),  // cheaper kind: merged word's cost
  };
  DicModel model;
  MergeStats stats;
  MergeAndOrder(in, &model, &stats);
  ASSERT_EQ(1u, model.records.size());
  const DicRecord& r = model.records[0];
  EXPECT_EQ("加味 髪 神 上 守 紙 神", Notations(r));
  const DicWord& proper = r.words.back();
  EXPECT_EQ(Pos(2, 0x90, 0xFF), proper.pos);
  EXPECT_EQ(8000, proper.cost);
  // The position comes from the cheaper name along with its cost: 70, not the lower 60 of the
  // dearer one.
  EXPECT_EQ(70u, proper.order);
  // The cheaper candidate's source leads, although that candidate came later in the input.
  EXPECT_EQ((std::vector<uint16_t>{2, 1}), proper.sources);
  EXPECT_EQ(1u, stats.properKinds);
}

// Readings compare byte by byte, and a reading that begins a longer one comes before it: 0xB1
// before 0xB1 0xB2, and 0xB3 before 0xB3 0xDE. Each record holds one word here, so the joined
// notations spell out the record order.
TEST(Merge, RecordsComeInUnsignedReadingOrder) {
  std::vector<Candidate> in = {
      Cand(u"ヰ", u"ゐ", Pos(1), 1, 1),     // 0xE0
      Cand(u"ア", u"亜", Pos(1), 1, 2),     // 0xB1
      Cand(u"ァ", u"ぁ", Pos(1), 1, 3),     // 0xA7
      Cand(u"アイ", u"愛", Pos(1), 1, 4),   // 0xB1 0xB2
      Cand(u"ウ", u"卯", Pos(1), 1, 5),     // 0xB3
      Cand(u"ヴ", u"ヴ", Pos(1), 1, 6),     // 0xB3 0xDE
  };
  DicModel model;
  MergeStats stats;
  MergeAndOrder(in, &model, &stats);
  std::string order;
  for (const DicRecord& r : model.records) order += Notations(r);
  EXPECT_EQ("ぁ亜愛卯ヴゐ", order);
  ASSERT_NE(nullptr, model.Find(model.records[3].reading));
  // 0xB4 lies between the held readings 0xB3 0xDE and 0xE0, so this miss falls inside the table
  // and not past its end.
  EXPECT_EQ(nullptr, model.Find("\xB4"));
}

DicWord Word(const char16_t* notation, int cost, PosData pos = Pos(1, -1, 0x20), bool seen = true) {
  DicWord w;
  w.notation = notation;
  w.pos = pos;
  w.cost = cost;
  w.seen = seen;
  return w;
}

// Works on its own copy and returns it, so it can wrap Word inside an initializer list.
DicWord Familiar(DicWord w, int familiarity) {
  w.familiarity = familiarity;
  return w;
}

std::string Notations(const std::vector<DicWord>& words) {
  std::string s;
  for (const DicWord& w : words) s += (s.empty() ? "" : " ") + Utf16ToUtf8(w.notation);
  return s;
}

// Cost decides first, then a katakana word moves behind the first attested spelling that is not a
// name. In the third row the costs give コウシン 100, コーシン 120, ＫＯＳ 150, 更新 200, 交信 300; コウシン moves to
// just after 更新, and コーシン stays because of its long-vowel mark. Familiarity only breaks ties: 俗姓
// has the highest, 500, but stays last at cost 5700.
TEST(Merge, PutsNativeWordsInKatakanaBehindAndFamiliarKanjiFirstAtEqualCost) {
  struct Case {
    const char* name;
    std::vector<DicWord> words;
    const char* order;
  } cases[] = {
      {"behind the attested kanji word", {Word(u"山", 200), Word(u"ヤマ", 100)}, "山 ヤマ"},
      {"behind an attested hiragana word of another class",
       {Word(u"ソノ", 100, Pos(2, 0x08, 0xFF)), Word(u"その", 150, Pos(64))}, "その ソノ"},
      {"only as far as the first usual spelling; other words keep their places",
       {Word(u"コウシン", 100), Word(u"ＫＯＳ", 150), Word(u"更新", 200), Word(u"交信", 300),
        Word(u"コーシン", 120)},
       "コーシン ＫＯＳ 更新 コウシン 交信"},
      {"a reading with a long-vowel mark is a loanword's", {Word(u"ページ", 100), Word(u"頁", 200)},
       "ページ 頁"},
      {"a reading with a small vowel is a loanword's", {Word(u"ウィキ", 100), Word(u"雨域", 200)},
       "ウィキ 雨域"},
      {"an unattested kanji word is no evidence",
       {Word(u"タンゴ", 100), Word(u"単語", 200, Pos(1, -1, 0x20), false)}, "タンゴ 単語"},
      {"a name is no usual spelling", {Word(u"ロック", 100), Word(u"六供", 200, Pos(2, 0x10, 0xFF))},
       "ロック 六供"},
      {"already behind it", {Word(u"風", 100), Word(u"カゼ", 300)}, "風 カゼ"},
      {"equal costs: the more familiar kanji first, before the lexicon position",
       {Familiar(Word(u"簇生", 5622), 3), Familiar(Word(u"族制", 5622), 40),
        Familiar(Word(u"属性", 5622), 90), Familiar(Word(u"俗姓", 5700), 500)},
       "属性 族制 簇生 俗姓"},
  };
  // The loop variable is not const because OrderWords reorders the list in place.
  for (Case& c : cases) {
    OrderWords(&c.words);
    EXPECT_EQ(c.order, Notations(c.words)) << c.name;
  }
}

// The four words cover each pairing of name or common noun with seen or unseen, so neither
// property alone can be what lowers a word.
TEST(Merge, LowersOnlyTheNamesTheCorpusLacked) {
  DicModel model;
  DicRecord record;
  record.reading = "\xBF\xD7";
  record.words = {Word(u"曽良", 8000, Pos(2, 0x10, 0xFF), false), Word(u"空", 5000),
                  Word(u"ソラ", 6000, Pos(2, 0x08, 0xFF)), Word(u"宙", 7000, Pos(1, -1, 0x20), false)};
  model.records.push_back(record);
  LowerUnattestedNames(&model);
  const std::vector<DicWord>& w = model.records[0].words;
  EXPECT_TRUE(w[0].pos.levelDown) << "an unattested name";
  EXPECT_FALSE(w[1].pos.levelDown) << "a common noun";
  EXPECT_FALSE(w[2].pos.levelDown) << "an attested name";
  EXPECT_FALSE(w[3].pos.levelDown) << "an unattested common noun";
}

TEST(Merge, GivesCostBytesByQuantileFromTheCheapestToTheDearest) {
  DicModel model;
  DicRecord record;
  record.reading = "\xB1";
  // Forty words with costs 10, 20, ..., 380, 400 and 400.
  for (int i = 1; i <= 40; ++i) record.words.push_back(Word(u"亜", i == 39 ? 400 : i * 10));
  model.records.push_back(record);
  // Forty words over twenty steps make two words a step: indexes 0 and 1 get byte 1, index 2 gets
  // 2, and index 19 gets 10. The last two words both cost 400 and share byte 20.
  SetCostBytes(&model);
  const std::vector<DicWord>& w = model.records[0].words;
  EXPECT_EQ(1, w[0].costByte) << "the cheapest";
  EXPECT_EQ(1, w[1].costByte) << "a twentieth of the words per step";
  EXPECT_EQ(2, w[2].costByte);
  EXPECT_EQ(10, w[19].costByte);
  EXPECT_EQ(20, w[39].costByte) << "the dearest";
  EXPECT_EQ(20, w[38].costByte) << "an equal cost, an equal byte";
  for (const DicWord& word : w) {
    EXPECT_GE(word.costByte, 1) << "every word has a cost byte";
    EXPECT_LE(word.costByte, 20);
  }
}

}  // namespace
}  // namespace mkdic
