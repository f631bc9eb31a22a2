// The semantic codes the builder gives nouns from juman-dic's categories
// and domains, over a few lexicon entries written by the test.
#include "tools/mkdic/semantic_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/jumandic/juman_dic.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

// The order of the entries matters: the cases below pick them by position, 0 for 橋 to 9 for 太郎. An
// entry put in between shifts those numbers, and any new entry changes the expected counts.
const char kLexicon[] =
    "(名詞 (普通名詞 ((読み はし)(見出し語 橋 (はし 1.6))"
    "(意味情報 \"代表表記:橋/はし カテゴリ:場所-施設 ドメイン:交通\"))))\n"
    "(名詞 (普通名詞 ((読み はし)(見出し語 箸 ハシ (はし 1.6))"
    "(意味情報 \"代表表記:箸/はし カテゴリ:人工物-その他 ドメイン:料理・食事\"))))\n"
    "(名詞 (普通名詞 ((読み きしゃ)(見出し語 記者)"
    "(意味情報 \"代表表記:記者/きしゃ 人名末尾 カテゴリ:人 ドメイン:メディア\"))))\n"
    "(接尾辞 (名詞性特殊接尾辞 ((見出し語 区)(読み く)"
    "(意味情報 \"代表表記:区/く カテゴリ:組織・団体:場所-その他\"))))\n"
    "(名詞 (普通名詞 ((読み なぞ)(見出し語 謎)(意味情報 \"カテゴリ:未知 ドメイン:無し\"))))\n"
    "(名詞 (普通名詞 ((読み いくら)(見出し語 いくら イクラ)"
    "(意味情報 \"カテゴリ:人工物-食べ物;動物-部位;植物;色;形・模様;数量 ドメイン:料理・食事\"))))\n"
    "(動詞 ((読み わたる)(見出し語 渡る)(活用型 子音動詞ラ行)(意味情報 \"ドメイン:交通\")))\n"
    "(名詞 (地名 ((読み おおさか)(見出し語 大阪 (おおさか 1.6))"
    "(意味情報 \"代表表記:大阪/おおさか 地名:日本:府\"))))\n"
    "(名詞 (地名 ((読み みなと)(見出し語 港)(意味情報 \"地名:日本:東京都:区 カテゴリ:場所-施設\"))))\n"
    "(名詞 (人名 ((読み たろう)(見出し語 太郎)(意味情報 \"人名:日本:名:1:0.1\"))))\n";

// Keeps one SemanticWord for each lexicon entry, also for those that get no codes, so an index
// into the result is the position in the lexicon. The parse is checked with EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::vector<SemanticWord> Words() {
  std::vector<SemanticWord> words;
  std::string error;
  EXPECT_TRUE(jumandic::ParseJumanText(
      kLexicon, "t.dic", [&](const jumandic::Entry& e) { words.push_back(SemanticWordOf(e)); },
      &error))
      << error;
  return words;
}

TEST(SemanticCodes, ANounsCategoriesAndDomainsBecomeCodesInTheirOwnClasses) {
  std::vector<SemanticWord> words = Words();
  ASSERT_EQ(10u, words.size());
  struct Case {
    const char* name;
    size_t entry;
    std::vector<std::string> notations;
    std::vector<uint16_t> codes;
  } cases[] = {
      {"a place of the traffic domain", 0, {"橋"}, {CategoryCode("場所-施設"), DomainCode("交通")}},
      // The kana spelling ハシ would name every homophone's codes at once.
      {"a kana spelling beside a kanji one is left out", 1, {"箸"},
       {CategoryCode("人工物-その他"), DomainCode("料理・食事")}},
      {"a person keeps the analyser's person class", 2, {"記者"},
       {kPersonCode, DomainCode("メディア")}},
      {"a suffix is no noun", 3, {}, {}},
      {"values the tables do not know give nothing", 4, {}, {}},
      {"six codes at most; a word in kana alone keeps its spellings", 5, {"いくら", "イクラ"},
       {CategoryCode("人工物-食べ物"), CategoryCode("動物-部位"), CategoryCode("植物"),
        CategoryCode("色"), CategoryCode("形・模様"), CategoryCode("数量")}},
      {"a verb gets none", 6, {}, {}},
      {"a place name without a category is a place", 7, {"大阪"}, {CategoryCode("場所-その他")}},
      {"a place name keeps a category of its own", 8, {"港"}, {CategoryCode("場所-施設")}},
      {"a person's name without one gets none", 9, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An entry that ends up without codes has no notations either, as with the suffix, the verb, 謎
    // and 太郎. For いくら the six categories fill the limit, so its domain, which would be the seventh
    // code, is dropped.
    EXPECT_EQ(c.notations, words[c.entry].notations);
    EXPECT_EQ(c.codes, words[c.entry].codes);
  }
  // Codes stay clear of the analyser's own: person class 16 for 人 only,
  // the others in classes 0x20 and 0x30, none with bit 0x0800, no wildcard.
  EXPECT_EQ(0x1020, CategoryCode("人"));
  for (const char* c : {"人工物-その他", "植物-部位", "抽象物"}) {
    EXPECT_EQ(0x20, CategoryCode(c) >> 8) << c;
    EXPECT_EQ(0, CategoryCode(c) & 0x0800) << c;
  }
  // The domain's number is in the low part of the code: 政治 is 0x3000 + 12 = 0x300C.
  EXPECT_EQ(0x3001, DomainCode("文化・芸術"));
  EXPECT_EQ(0x300C, DomainCode("政治"));
  // 0 means that there is no code, which is why 謎 with the domain 無し comes out empty.
  EXPECT_EQ(0, DomainCode("無し"));
}

// The tag is an index into model.tags and decides the word class, whatever the helper is called: 0
// is the noun line below and 1 the verb line.
DicWord Noun(const char16_t* notation, uint16_t tag) {
  DicWord w;
  w.notation = notation;
  w.sources = {tag};
  return w;
}

TEST(SemanticCodes, GoToTheNounsOfTheSameReadingAndNotationOnly) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・ラ行"};
  std::string hashi, kisha;
  // Records are keyed by reading code while the lexicon is written in hiragana, so the readings
  // are converted before the records are built.
  ASSERT_TRUE(KanaToReadingCode(u"はし", &hashi));
  ASSERT_TRUE(KanaToReadingCode(u"きしゃ", &kisha));
  // 端 has no lexicon word; はし in kana takes nobody's codes; the verb
  // stem 箸 (made up) is no noun.
  model.records = {{hashi, {Noun(u"端", 0), Noun(u"橋", 0), Noun(u"はし", 0), Noun(u"箸", 1)}},
                   {kisha, {Noun(u"記者", 0)}}};
  SemanticReport report;
  // 箸 is in the lexicon as a noun read はし, so reading and notation both match and only the verb
  // tag keeps its codes away. The checks below go by position, which relies on the order of
  // records and words staying as it was.
  ApplySemanticCodes(Words(), &model, &report);
  EXPECT_TRUE(model.records[0].words[0].imi.empty());
  EXPECT_EQ((std::vector<uint16_t>{CategoryCode("場所-施設"), DomainCode("交通")}),
            model.records[0].words[1].imi);
  EXPECT_TRUE(model.records[0].words[2].imi.empty());
  EXPECT_TRUE(model.records[0].words[3].imi.empty());
  EXPECT_EQ((std::vector<uint16_t>{kPersonCode, DomainCode("メディア")}),
            model.records[1].words[0].imi);
  // Two dictionary words received codes, 橋 and 記者.
  EXPECT_EQ(2u, report.words);
  // Six lexicon entries have codes to give: 橋, 箸, 記者, いくら, 大阪 and 港. They count even when no
  // dictionary word takes them, as with 大阪.
  EXPECT_EQ(6u, report.lexiconWords);
}

}  // namespace
}  // namespace mkdic
