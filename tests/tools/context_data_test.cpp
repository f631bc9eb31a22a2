// The context data mkdic stores in the words' field data: field and
// parallel entries from juman-dic's domains and categories, numeral entries
// from the counters, homonym marks and stem records, over lexicon entries
// and small models written by the test.
#include "tools/mkcontext/context_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/jumandic/juman_dic.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/dic_writer.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkcontext {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<FieldSource> Sources(const char* lexicon) {
  std::vector<FieldSource> out;
  std::string error;
  EXPECT_TRUE(jumandic::ParseJumanText(
      lexicon, "t.dic",
      [&](const jumandic::Entry& e) {
        FieldSource s;
        if (FieldSourceOf(e, &s)) out.push_back(s);
      },
      &error))
      << error;
  return out;
}

std::vector<SyncSource> Families(const char* lexicon) {
  std::vector<SyncSource> out;
  std::string error;
  EXPECT_TRUE(jumandic::ParseJumanText(
      lexicon, "t.dic",
      [&](const jumandic::Entry& e) {
        SyncSource s;
        if (SyncSourceOf(e, &s)) out.push_back(s);
      },
      &error))
      << error;
  return out;
}

std::string Code(const char16_t* kana) {
  std::string out;
  EXPECT_TRUE(mkdic::KanaToReadingCode(kana, &out));
  return out;
}

enum Tag : uint16_t { kNoun, kNumeral, kCounter, kAdverb, kVerb, kPronoun };

mkdic::DicWord Word(const char16_t* notation, Tag tag = kNoun, uint8_t costByte = 5) {
  mkdic::DicWord w;
  w.notation = notation;
  w.sources = {tag};
  w.usage = 0.001;
  w.costByte = costByte;
  return w;
}

mkdic::DicModel Model(std::vector<mkdic::DicRecord> records) {
  mkdic::DicModel model;
  model.tags = {"名詞,一般,*,*,*", "名詞,数,*,*,*", "名詞,接尾,助数詞,*,*", "副詞,一般,*,*,*",
                "動詞,自立,*,*,五段・カ行イ音便", "名詞,代名詞,一般,*,*"};
  std::sort(records.begin(), records.end(),
            [](const mkdic::DicRecord& a, const mkdic::DicRecord& b) {
              return a.reading < b.reading;
            });
  model.records = std::move(records);
  return model;
}

const mkdic::DicWord& Find(const mkdic::DicModel& model, const char16_t* kana,
                           const char16_t* notation) {
  const mkdic::DicRecord* r = model.Find(Code(kana));
  EXPECT_NE(nullptr, r) << "no record";
  for (const mkdic::DicWord& w : r->words) {
    if (w.notation == notation) return w;
  }
  ADD_FAILURE() << "no word";
  return r->words.front();
}

TEST(ContextData, AnEntryGivesItsPlainSpellingsAndItsValues) {
  const std::vector<FieldSource> s = Sources(
      "(名詞 (サ変名詞 ((読み かんせん)(見出し語 観戦 (観せん 1.6) (かんせん 1.6))"
      "(意味情報 \"代表表記:観戦/かんせん カテゴリ:抽象物 ドメイン:スポーツ\"))))\n"
      "(名詞 (普通名詞 ((読み はし)(見出し語 箸 ハシ)(意味情報 \"カテゴリ:人工物-その他\"))))\n"
      "(名詞 (普通名詞 ((読み かめらまん)(見出し語 カメラマン)"
      "(意味情報 \"カテゴリ:人 ドメイン:文化・芸術;メディア\"))))\n"
      "(名詞 (普通名詞 ((読み く)(見出し語 区)(意味情報 \"カテゴリ:組織・団体:場所-その他\"))))\n"
      "(名詞 (普通名詞 ((読み なぞ)(見出し語 謎)(意味情報 \"ドメイン:無し\"))))\n"
      "(名詞 (普通名詞 ((読み いぬ)(見出し語 犬)(意味情報 \"代表表記:犬/いぬ\"))))\n");
  ASSERT_EQ(4u, s.size()) << "an entry with no domain and no category gives nothing";
  // A weighted spelling is one the lexicon prefers less.
  EXPECT_EQ(std::vector<std::string>{"観戦"}, s[0].spellings);
  EXPECT_EQ(std::vector<std::string>{"スポーツ"}, s[0].domains);
  EXPECT_EQ(std::vector<std::string>{"抽象物"}, s[0].categories);
  // ハシ would stand for every homophone of はし.
  EXPECT_EQ(std::vector<std::string>{"箸"}, s[1].spellings);
  EXPECT_EQ(std::vector<std::string>{"カメラマン"}, s[2].spellings);
  EXPECT_EQ((std::vector<std::string>{"文化・芸術", "メディア"}), s[2].domains);
  EXPECT_EQ((std::vector<std::string>{"組織・団体", "場所-その他"}), s[3].categories);
}

TEST(ContextData, TheCountersOfTheNumeralEntries) {
  const std::vector<std::u16string> counters = ParseSkkCounters(
      "#かい /#1回/#0階/#1Ｆ/#3回/\n"
      "#さつ /#1冊;本/#0刷/\n"
      "#,# /#1，#1/\n"
      "かい /回/会/\n"
      "#ねん /#0年#1月/#2年/\n");
  // Ｆ holds no kanji; a second number mark is no counter; an entry without
  // the mark is no numeral entry.
  EXPECT_EQ((std::vector<std::u16string>{u"冊", u"刷", u"回", u"年", u"階"}), counters);
}

// Six homophones in candidate order with the lexicon's fields.
const char kFieldLexicon[] =
    "(名詞 (普通名詞 ((読み きしゃ)(見出し語 記者)(意味情報 \"カテゴリ:人 ドメイン:メディア\"))))\n"
    "(名詞 (普通名詞 ((読み きしゃ)(見出し語 汽車)"
    "(意味情報 \"カテゴリ:人工物-乗り物 ドメイン:交通\"))))\n"
    "(名詞 (普通名詞 ((読み きしゃ)(見出し語 帰社)(意味情報 \"カテゴリ:抽象物 ドメイン:ビジネス\"))))\n"
    "(名詞 (普通名詞 ((読み きしゃ)(見出し語 騎射)(意味情報 \"カテゴリ:抽象物 ドメイン:スポーツ\"))))\n"
    "(名詞 (普通名詞 ((読み でんしゃ)(見出し語 電車)"
    "(意味情報 \"カテゴリ:人工物-乗り物 ドメイン:交通;ビジネス\"))))\n"
    "(名詞 (普通名詞 ((読み かめらまん)(見出し語 カメラマン)(意味情報 \"カテゴリ:人;抽象物;"
    "人工物-乗り物;動物-部位 ドメイン:文化・芸術;メディア;スポーツ\"))))\n"
    "(名詞 (普通名詞 ((読み かんせん)(見出し語 観戦)(意味情報 \"カテゴリ:抽象物 ドメイン:スポーツ\"))))\n"
    "(名詞 (普通名詞 ((読み かんせん)(見出し語 感染)(意味情報 \"カテゴリ:抽象物 ドメイン:健康・医学\"))))\n"
    "(名詞 (普通名詞 ((読み かんせん)(見出し語 幹線)(意味情報 \"カテゴリ:抽象物 ドメイン:交通\"))))\n"
    "(名詞 (普通名詞 ((読み かんせん)(見出し語 汗腺)(意味情報 \"カテゴリ:動物-部位 ドメイン:健康・医学\"))))\n"
    "(名詞 (普通名詞 ((読み しょうすう)(見出し語 少数)(意味情報 \"カテゴリ:人;抽象物\"))))\n"
    "(名詞 (普通名詞 ((読み しょうすう)(見出し語 小数)(意味情報 \"カテゴリ:人;抽象物 ドメイン:教育・学習\"))))\n";

TEST(ContextData, FieldEntriesFollowTheDomainsAndCategoriesByRule) {
  mkdic::DicModel model =
      Model({{Code(u"きしゃ"), {Word(u"記者"), Word(u"汽車"), Word(u"帰社", kNoun, 20), Word(u"騎射")}},
             {Code(u"でんしゃ"), {Word(u"電車")}},
             {Code(u"かめらまん"), {Word(u"カメラマン")}},
             {Code(u"かんせん"), {Word(u"観戦"), Word(u"感染"), Word(u"乾船"), Word(u"汗腺")}},
             {Code(u"しょうすう"), {Word(u"少数"), Word(u"小数")}}});
  ContextReport report;
  ApplyContextData(Sources(kFieldLexicon), {}, ContextOptions(), &model, &report);

  // Codes in the byte order of the names, as the report prints them.
  ASSERT_EQ((std::vector<std::string>{"スポーツ", "ビジネス", "メディア", "交通", "健康・医学",
                                      "教育・学習", "文化・芸術"}),
            report.domains);
  ASSERT_EQ((std::vector<std::string>{"人", "人工物-乗り物", "動物-部位", "抽象物"}),
            report.categories);
  const uint8_t sports = 1, business = 2, media = 3, traffic = 4, health = 5, learning = 6,
                culture = 7;
  const uint8_t person = kFirstCategoryCode, vehicle = kFirstCategoryCode + 1;
  // 抽象物 is carried by more than half the words the lexicon names.
  EXPECT_EQ(std::vector<std::string>{"抽象物"}, report.droppedCategories);

  // Entries as (code, flags and weight); every one but the last goes on.
  const uint8_t one = 0x33, two = 0x23, many = 0x13, parallel = field_flag::kParallel;
  struct Case {
    const char* name;
    const char16_t* kana;
    const char16_t* notation;
    Bytes entries;
  } cases[] = {
      {"one domain weighs 3, normal and parallel; a category is parallel only", u"きしゃ",
       u"記者", {media, one, person, parallel}},
      {"", u"きしゃ", u"汽車", {traffic, one, vehicle, parallel}},
      {"a word in the rarest cost step gets none", u"きしゃ", u"帰社", {}},
      {"nor does a word behind it, which the pass would prefer to it", u"きしゃ", u"騎射", {}},
      {"two domains weigh 2 each", u"でんしゃ", u"電車",
       {traffic, two, business, two, vehicle, parallel}},
      {"three weigh 1 each; five codes at most, domains first", u"かめらまん", u"カメラマン",
       {culture, many, media, many, sports, many, person, parallel, vehicle, parallel}},
      {"", u"かんせん", u"観戦", {sports, one}},
      {"", u"かんせん", u"感染", {health, one}},
      {"a word the lexicon does not name stops the words behind it", u"かんせん", u"汗腺", {}},
      {"", u"しょうすう", u"少数", {person, parallel}},
      {"behind a word without normal entries a word keeps its parallel ones", u"しょうすう",
       u"小数", {learning, parallel, person, parallel}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(mkdic::ReadingCodeToDisplay(Code(c.kana)));
    const mkdic::DicWord& w = Find(model, c.kana, c.notation);
    if (c.entries.empty()) {
      EXPECT_EQ(0, w.contextGroups);
      EXPECT_TRUE(w.context.empty());
      continue;
    }
    EXPECT_EQ(group::kField, w.contextGroups);
    Bytes expected = c.entries;
    for (size_t i = 1; i + 2 < expected.size(); i += 2) expected[i] |= field_flag::kMore;
    EXPECT_EQ(expected, w.context);
  }
  EXPECT_EQ(1u, report.unknownUsage);
  EXPECT_EQ(3u, report.behindBareHomophone);
  EXPECT_EQ(1u, report.droppedCodes) << "カメラマン's sixth code";
}

TEST(ContextData, AWordFarRarerThanAHomophoneBeforeItGetsNoFieldEntries) {
  mkdic::DicWord kansen = Word(u"観戦"), kansen2 = Word(u"感染");
  kansen.usage = 1.0;
  kansen2.usage = 0.2;
  mkdic::DicModel model = Model({{Code(u"かんせん"), {kansen, kansen2}}});
  ContextOptions options;
  ContextReport report;
  options.minUsageRatio = 0.25;
  ApplyContextData(Sources(kFieldLexicon), {}, options, &model, &report);
  EXPECT_EQ(group::kField, model.records[0].words[0].contextGroups);
  EXPECT_EQ(0, model.records[0].words[1].contextGroups) << "used a fifth as often";
  EXPECT_EQ(1u, report.farRarer);
  options.minUsageRatio = 0.2;
  ApplyContextData(Sources(kFieldLexicon), {}, options, &model, &report);
  EXPECT_EQ(group::kField, model.records[0].words[1].contextGroups) << "just enough";
}

TEST(ContextData, StemRecordsAndTheLengthenedStemsMarks) {
  mkdic::DicModel model = Model({{Code(u"とく"), {Word(u"特"), Word(u"徳"), Word(u"とく")}},
                                 {Code(u"とくに"), {Word(u"特に", kAdverb)}},
                                 {Code(u"かい"), {Word(u"会"), Word(u"回", kCounter)}},
                                 {Code(u"かいが"), {Word(u"会が")}}});
  ContextReport report;
  ApplyContextData(Sources("(副詞 ((読み とくに)(見出し語 特に)(意味情報 \"ドメイン:教育・学習\")))\n"),
                   {}, ContextOptions(), &model, &report);
  // 特 + に is a word with a normal and a parallel entry: the record on 特
  // points at に (stem code 3), with both marks.
  const mkdic::DicWord& toku = Find(model, u"とく", u"特");
  EXPECT_EQ(group::kHomonym | group::kStem, toku.contextGroups);
  EXPECT_EQ((Bytes{homo1::kShgn | homo1::kShgp, 3}), toku.context);
  // 徳に is no word; とく in kana has no kanji.
  EXPECT_EQ(0, Find(model, u"とく", u"徳").contextGroups);
  EXPECT_EQ(0, Find(model, u"とく", u"とく").contextGroups);
  // A lengthened stem without field data gives the record and no mark.
  const mkdic::DicWord& kai = Find(model, u"かい", u"会");
  EXPECT_EQ(group::kHomonym | group::kStem, kai.contextGroups) << "and the counter's mark";
  EXPECT_EQ((Bytes{homo1::k43, 1}), kai.context);
  EXPECT_EQ(2u, report.stemRecords);
}

TEST(ContextData, NumeralEntriesAndTheHomophonesMarks) {
  mkdic::DicModel model =
      Model({{Code(u"いち"), {Word(u"一", kNumeral), Word(u"市")}},
             {Code(u"かい"), {Word(u"回", kCounter), Word(u"階", kCounter), Word(u"会")}},
             {Code(u"にかい"), {Word(u"二階"), Word(u"二回"), Word(u"二会")}},
             {Code(u"さつ"), {Word(u"冊", kCounter), Word(u"札")}}});
  ContextReport report;
  // 刷 comes from the numeral entries alone; 冊 from both sources.
  ApplyContextData({}, {u"回", u"刷", u"冊"}, ContextOptions(), &model, &report);
  // Ids from 2 in the byte order of the counters: 冊 刷 回 階.
  const uint16_t satsu = 2, kai = 4, kai2 = 5;
  EXPECT_EQ(4u, report.counters);
  struct Case {
    const char16_t* kana;
    const char16_t* notation;
    uint8_t groups;
    Bytes context;
  } cases[] = {
      {u"いち", u"一", 0, {}},
      {u"いち", u"市", group::kHomonym, {homo1::k21}},
      {u"かい", u"回", group::kHomonym | group::kNumeral, {homo1::k43, 0, kai, 0}},
      {u"かい", u"階", group::kHomonym | group::kNumeral, {homo1::k43, 0, kai2, 0}},
      {u"かい", u"会", group::kHomonym, {homo1::k43}},
      {u"にかい", u"二階", group::kHomonym | group::kNumeral, {homo1::k22, 0, kai2, 0}},
      {u"にかい", u"二回", group::kHomonym | group::kNumeral, {homo1::k22, 0, kai, 0}},
      {u"にかい", u"二会", group::kHomonym, {homo1::k22}},
      {u"さつ", u"冊", group::kNumeral, {0, satsu, 0}},
      {u"さつ", u"札", group::kHomonym, {homo1::k43}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(mkdic::ReadingCodeToDisplay(Code(c.kana)));
    const mkdic::DicWord& w = Find(model, c.kana, c.notation);
    EXPECT_EQ(c.groups, w.contextGroups);
    EXPECT_EQ(c.context, w.context);
  }
  EXPECT_EQ(2u, report.numeralCounterWords);
}

TEST(ContextData, TheFieldDataStoredForAWord) {
  mkdic::DicWord w;
  EXPECT_TRUE(mkdic::FieldData(w).empty()) << "no cost, no groups: no field data";
  w.costByte = 7;
  EXPECT_EQ((std::vector<BYTE>{0x80, 0x02, 7}), mkdic::FieldData(w)) << "the cost alone";
  WordContext c;
  c.homo1 = homo1::kShgn;
  c.stemCode = 3;
  c.fields = {{4, field_flag::kNormal | field_flag::kParallel, 3}, {49, field_flag::kParallel, 0}};
  c.numerals = {2, 300};
  w.contextGroups = EncodeGroups(c, &w.context);
  EXPECT_EQ(group::kHomonym | group::kStem | group::kField | group::kNumeral, w.contextGroups);
  // The groups in their order, numbers big-endian, then the cost byte.
  EXPECT_EQ((std::vector<BYTE>{0x8F, 0x03, 0x10, 0x03, 4, 0xB3, 49, 0x02, 0x00, 0x02, 0x80,
                               0x01, 0x2C, 0x00, 7}),
            mkdic::FieldData(w));
  // A verbal noun's する cost byte follows the cost byte, flagged in byte 1.
  w.suruCostByte = 31;
  EXPECT_EQ((std::vector<BYTE>{0x8F, 0x07, 0x10, 0x03, 4, 0xB3, 49, 0x02, 0x00, 0x02, 0x80,
                               0x01, 0x2C, 0x00, 7, 31}),
            mkdic::FieldData(w));
  w.costByte = 0;
  EXPECT_EQ(0x01, mkdic::FieldData(w)[1]) << "groups without a cost byte, nor a する cost byte";
  EXPECT_EQ(14u, mkdic::FieldData(w).size());
}

TEST(ContextData, TheSpellingsOfOneWordThatAreWordsFormAFamily) {
  mkdic::DicModel model =
      Model({{Code(u"こども"), {Word(u"子供"), Word(u"小供"), Word(u"子ども"), Word(u"こども")}},
             {Code(u"あいかぎ"), {Word(u"合い鍵")}},
             {Code(u"つき"), {Word(u"月")}}});
  const char* lexicon =
      "(名詞 (普通名詞 ((読み こども)(見出し語 子供 子ども (こども 1.6))(意味情報 \"カテゴリ:人\"))))\n"
      "(名詞 (普通名詞 ((読み あいかぎ)(見出し語 合い鍵 合いかぎ (あいかぎ 1.6))(意味情報 \"代表表記:合い鍵/あいかぎ\"))))\n"
      "(名詞 (普通名詞 ((読み つき)(見出し語 月)(意味情報 \"代表表記:月/つき\"))))\n";
  ContextReport report;
  ApplyContextData({}, {}, ContextOptions(), &model, &report, Families(lexicon));
  EXPECT_EQ(1u, report.families) << "合い鍵 is the only word of its entry";
  EXPECT_EQ(2u, report.familyWords);
  // The second mark byte (so the first continues), then group 1, the
  // family's id, the spelling's place in its entry and the flags.
  const mkdic::DicWord& first = Find(model, u"こども", u"子供");
  EXPECT_EQ(group::kHomonym | group::kSync, first.contextGroups);
  EXPECT_EQ((Bytes{0x80, 0x01, 1, 0, 1, 1, 0}), first.context);
  EXPECT_EQ((Bytes{0x80, 0x01, 1, 0, 1, 2, 0}), Find(model, u"こども", u"子ども").context);
  EXPECT_EQ(0, Find(model, u"こども", u"小供").contextGroups) << "no spelling of the entry";
  EXPECT_EQ(0, Find(model, u"こども", u"こども").contextGroups)
      << "the kana spelling stands for every homophone";
  EXPECT_EQ(0, Find(model, u"あいかぎ", u"合い鍵").contextGroups);
}

// A trigram of the language model: first, particle, third, and how much
// the first raises the third after the particle.
mkdic::KkcTriple Join(const char* first, const char* firstKana, const char* particle,
                      const char* third, const char* thirdKana, double lift) {
  mkdic::KkcTriple t;
  t.first.reading = firstKana;
  t.first.notation = first;
  t.particle = particle;
  t.third.reading = thirdKana;
  t.third.notation = third;
  t.lift = lift;
  return t;
}

TEST(ContextData, WordsTheModelListsTogetherFormASeries) {
  mkdic::DicModel model = Model({{Code(u"げつよう"), {Word(u"月曜")}},
                                 {Code(u"かよう"), {Word(u"歌謡"), Word(u"火曜")}},
                                 {Code(u"すいよう"), {Word(u"水曜")}},
                                 {Code(u"もくよう"), {Word(u"木曜")}},
                                 {Code(u"あき"), {Word(u"空き"), Word(u"秋")}},
                                 {Code(u"はる"), {Word(u"春")}},
                                 {Code(u"なつ"), {Word(u"夏")}},
                                 {Code(u"かれ"), {Word(u"彼", kPronoun), Word(u"枯れ")}},
                                 {Code(u"かのじょ"), {Word(u"彼女", kPronoun)}}});
  ContextOptions options;
  options.seriesMinLift = 1.0;
  options.seriesMaxWords = 3;
  const std::vector<mkdic::KkcTriple> joins = {
      Join("月曜", "げつよう", "と", "火曜", "かよう", 2.0),
      Join("火曜", "かよう", "・", "水曜", "すいよう", 1.5),
      Join("水曜", "すいよう", "、", "火曜", "かよう", 1.4),  // inside the series already
      Join("秋", "あき", "や", "春", "はる", 1.2),
      Join("月曜", "げつよう", "と", "秋", "あき", 1.1),      // the series of three is full
      Join("木曜", "もくよう", "と", "火曜", "かよう", 1.05),  // likewise
      Join("木曜", "もくよう", "と", "水曜", "すいよう", 3.0),  // neither has a homophone
      Join("夏", "なつ", "と", "春", "はる", 0.9),           // too weak
      Join("春", "はる", "を", "夏", "なつ", 3.0),           // no series particle
      Join("彼", "かれ", "と", "彼女", "かのじょ", 3.0),       // pronouns list no things
  };
  ContextReport report;
  ApplyContextData({}, {}, options, &model, &report, {}, joins);
  EXPECT_EQ(6u, report.seriesJoins);
  EXPECT_EQ(2u, report.series);
  EXPECT_EQ(5u, report.seriesWords);
  // The series of more joins first; each member's entry is stocked and
  // checked.
  EXPECT_EQ(group::kEnum, Find(model, u"かよう", u"火曜").contextGroups);
  EXPECT_EQ((Bytes{0x00, 0x01, 0x03}), Find(model, u"かよう", u"火曜").context);
  EXPECT_EQ((Bytes{0x00, 0x01, 0x03}), Find(model, u"げつよう", u"月曜").context);
  EXPECT_EQ((Bytes{0x00, 0x01, 0x03}), Find(model, u"すいよう", u"水曜").context);
  EXPECT_EQ((Bytes{0x00, 0x02, 0x03}), Find(model, u"はる", u"春").context);
  EXPECT_TRUE(Find(model, u"もくよう", u"木曜").context.empty());
  EXPECT_TRUE(Find(model, u"なつ", u"夏").context.empty());
  // The homophone of a member is marked: the pass may exchange it.
  EXPECT_EQ(group::kHomonym, Find(model, u"かよう", u"歌謡").contextGroups);
  EXPECT_EQ((Bytes{homo1::kEnum}), Find(model, u"かよう", u"歌謡").context);
  EXPECT_EQ((Bytes{homo1::kEnum}), Find(model, u"あき", u"空き").context);
  EXPECT_EQ((Bytes{0x00, 0x02, 0x03}), Find(model, u"あき", u"秋").context)
      << "a member whose homophones have no series is not marked";
  EXPECT_TRUE(Find(model, u"かれ", u"枯れ").context.empty());
}

TEST(ContextData, EverySpellingOfAFamilyTakesTheSeriesOfTheOthers) {
  mkdic::DicModel model = Model({{Code(u"こども"), {Word(u"子供"), Word(u"子ども"), Word(u"小人")}},
                                 {Code(u"おとな"), {Word(u"大人")}}});
  const char* lexicon =
      "(名詞 (普通名詞 ((読み こども)(見出し語 子供 子ども (こども 1.6))(意味情報 \"カテゴリ:人\"))))\n";
  ContextOptions options;
  options.seriesMinLift = 1.0;
  ContextReport report;
  // The model lists the word with one spelling only.
  ApplyContextData({}, {}, options, &model, &report, Families(lexicon),
                   {Join("子ども", "こども", "と", "大人", "おとな", 2.0)});
  EXPECT_EQ(1u, report.series);
  EXPECT_EQ(1u, report.familySeriesWords);
  // Marked (a homophone has the series), then the series entry, then the
  // family's: committing either spelling leaves the other in the series,
  // so the series pass never exchanges one for the other.
  EXPECT_EQ((Bytes{0x88, 0x01, 0x00, 0x01, 0x03, 1, 0, 1, 1, 0}), Find(model, u"こども", u"子供").context);
  EXPECT_EQ((Bytes{0x88, 0x01, 0x00, 0x01, 0x03, 1, 0, 1, 2, 0}), Find(model, u"こども", u"子ども").context);
  EXPECT_EQ((Bytes{homo1::kEnum}), Find(model, u"こども", u"小人").context) << "no spelling of the word";
}

TEST(ContextData, TheCountersANumeralEntryWritesTogether) {
  const std::vector<CounterFamily> families = ParseSkkCounterFamilies(
      "#ねん#がつ#にち /#0年#0月#0日/#1年#1月#1日/\n"
      "#じ#ふん /#3時;x#3分/#0時#0分/\n"  // the first word's note cuts a counter off
      "#ぶんの# /#1分の#1/\n"            // no counter after the second number
      "#m#d /#0月#0日/\n"                // the reading is no kana
      "#,# /#1，#1/\n"
      "#かい /#1回/\n"                   // one counter
      "じ#ふん /時#0分/\n");              // no number first
  ASSERT_EQ(2u, families.size());
  using Counters = std::vector<std::pair<std::string, std::u16string>>;
  EXPECT_EQ((Counters{{"ねん", u"年"}, {"がつ", u"月"}, {"にち", u"日"}}), families[0].counters);
  EXPECT_EQ((Counters{{"じ", u"時"}, {"ふん", u"分"}}), families[1].counters);
}

// The enumeration entries of a word's stored context data.
Bytes SeriesEntries(const mkdic::DicWord& w) {
  const Bytes& b = w.context;
  size_t at = 0;
  auto skip = [&](uint8_t group, size_t size) {
    if (!(w.contextGroups & group)) return;
    while (at + size <= b.size() && (b[at + size - 1] & 0x80)) at += size;
    at += size;
  };
  skip(group::kHomonym, 1);
  skip(group::kStem, 1);
  skip(group::kField, 2);
  skip(group::kNumeral, 3);
  const size_t from = std::min(at, b.size());
  skip(group::kEnum, 3);
  return Bytes(b.begin() + from, b.begin() + std::min(at, b.size()));
}

TEST(ContextData, CountersWrittenTogetherFormASeriesAfterANumeral) {
  mkdic::DicModel model = Model({{Code(u"じ"), {Word(u"字"), Word(u"時", kCounter)}},
                                 {Code(u"ふん"), {Word(u"糞"), Word(u"分", kCounter)}},
                                 {Code(u"ぷん"), {Word(u"分", kCounter)}},
                                 {Code(u"びょう"), {Word(u"秒", kCounter), Word(u"鋲")}},
                                 {Code(u"がつ"), {Word(u"月")}},
                                 {Code(u"にち"), {Word(u"日", kCounter)}}});
  const std::vector<CounterFamily> families = ParseSkkCounterFamilies(
      "#じ#ふん /#0時#0分/\n"
      "#じ#ぷん /#0時#0分/\n"      // 分 of another reading is another word
      "#ふん#びょう /#1分#1秒/\n"
      "#がつ#にち /#0月#0日/\n"    // 月 is no counter of the dictionary
      "#じ#にち /#0時#0日/\n"
      "#じ#ふん /#1時#1分/\n");    // the same words again
  ContextReport report;
  ApplyContextData({}, {}, ContextOptions(), &model, &report, {}, {}, families);
  EXPECT_EQ(4u, report.counterSeries);
  EXPECT_EQ((std::vector<std::string>{"1024 時 分", "1025 時 分", "1026 分 秒", "1027 時 日"}),
            report.counterSeriesNames);
  // 1024 and up, with the numeral-and-counter condition besides stocking
  // and checking.
  EXPECT_EQ((Bytes{0x04, 0x00, 0x87, 0x04, 0x01, 0x87, 0x04, 0x03, 0x07}),
            SeriesEntries(Find(model, u"じ", u"時")));
  EXPECT_EQ((Bytes{0x04, 0x00, 0x87, 0x04, 0x02, 0x07}), SeriesEntries(Find(model, u"ふん", u"分")));
  EXPECT_EQ((Bytes{0x04, 0x01, 0x07}), SeriesEntries(Find(model, u"ぷん", u"分")));
  EXPECT_EQ((Bytes{0x04, 0x03, 0x07}), SeriesEntries(Find(model, u"にち", u"日")));
  EXPECT_TRUE(SeriesEntries(Find(model, u"がつ", u"月")).empty());
  // Their homophones are marked for the pass.
  for (const auto& [kana, notation] : {std::pair{u"じ", u"字"}, {u"ふん", u"糞"}, {u"びょう", u"鋲"}}) {
    const mkdic::DicWord& w = Find(model, kana, notation);
    EXPECT_TRUE((w.contextGroups & group::kHomonym) && (w.context[0] & homo1::kEnum))
        << mkdic::Utf16ToUtf8(notation);
  }
}

TEST(ContextData, APredicateRecordHoldsTheFieldsOfTheNounsBeforeIt) {
  mkdic::DicModel model =
      Model({{Code(u"か"), {Word(u"蚊"), Word(u"書", kVerb), Word(u"描", kVerb), Word(u"か", kVerb)}},
             {Code(u"よ"), {Word(u"読", kVerb)}},
             {Code(u"てがみ"), {Word(u"手紙")}}});
  const char* lexicon =
      "(名詞 (普通名詞 ((読み てがみ)(見出し語 手紙)(意味情報 \"ドメイン:文化・芸術\"))))\n"
      "(名詞 (普通名詞 ((読み え)(見出し語 絵)(意味情報 \"ドメイン:文化・芸術\"))))\n"
      "(名詞 (普通名詞 ((読み ぼーる)(見出し語 ボール)(意味情報 \"ドメイン:スポーツ\"))))\n"
      "(名詞 (普通名詞 ((読み はがき)(見出し語 葉書)(意味情報 \"ドメイン:文化・芸術;スポーツ\"))))\n";
  ContextOptions options;
  options.predicateMinLift = 1.0;
  options.predicateMinNouns = 2;
  const std::vector<mkdic::KkcTriple> joins = {
      Join("手紙", "てがみ", "を", "書", "か", 1.5),
      Join("絵", "え", "を", "書", "か", 1.2),
      Join("ボール", "ぼーる", "が", "書", "か", 1.1),
      Join("葉書", "はがき", "に", "書", "か", 1.3),
      Join("絵", "え", "を", "描", "か", 1.5),
      Join("手紙", "てがみ", "を", "描", "か", 0.5),  // too weak
      Join("手紙", "てがみ", "を", "読", "よ", 2.0),  // no homophone to tell apart
      Join("手紙", "てがみ", "と", "書", "か", 2.0),  // no object particle
      // Written in kana, it stands for every homophone.
      Join("手紙", "てがみ", "を", "か", "か", 2.0),
      Join("絵", "え", "を", "か", "か", 2.0),
  };
  ContextReport report;
  ApplyContextData(Sources(lexicon), {}, options, &model, &report, {}, joins);
  EXPECT_EQ(5u, report.predicateJoins);
  EXPECT_EQ(1u, report.predicateWords);
  // スポーツ is code 1 and 文化・芸術 code 2 (byte order of the names):
  // three nouns of code 2 come first, two of code 1 next.
  const mkdic::DicWord& write = Find(model, u"か", u"書");
  EXPECT_EQ(group::kHomonym | group::kPredicate, write.contextGroups);
  EXPECT_EQ((Bytes{homo1::kYogen, 2, 2, 1}), write.context);
  EXPECT_EQ(0, Find(model, u"か", u"描").contextGroups) << "one noun is too few";
  EXPECT_FALSE(Find(model, u"か", u"蚊").contextGroups & group::kHomonym) << "no predicate";
  EXPECT_EQ(0, Find(model, u"よ", u"読").contextGroups);
  EXPECT_EQ(0, Find(model, u"か", u"か").contextGroups);
}

TEST(ContextData, SeriesAndPredicatesAreStoredInTheirPlaces) {
  WordContext c;
  c.numerals = {2};
  c.series = {5, 300, 1030};
  c.syncs = {{9, 1}};
  c.predicates = {4, 7};
  c.homo1 = homo1::kEnum | homo1::kYogen;
  Bytes bytes;
  EXPECT_EQ(group::kHomonym | group::kNumeral | group::kEnum | group::kSync | group::kPredicate,
            EncodeGroups(c, &bytes));
  // A counter series' entry asks for a numeral before the counter.
  EXPECT_EQ((Bytes{0x48, 0x00, 0x02, 0x00, 0x00, 0x05, 0x83, 0x01, 0x2C, 0x83, 0x04, 0x06, 0x07,
                   1, 0x00, 9, 1, 0x00, 2, 4, 7}),
            bytes);
}

}  // namespace
}  // namespace mkcontext
