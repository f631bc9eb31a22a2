// The front end over a small lexicon written by the test in EUC-JP, mapped
// through the shipped mapping table.
#include "tools/mkdic/front_end.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mkdic/charset.h"
#include "tools/mkdic/pos_map.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/substitutes.h"
#include "tools/mkdic/utf8.h"
#include "quib_test_paths.h"
#include "support/test_files.h"
#include "tools/kkc_model_files.h"

namespace mkdic {
namespace {

// A lexicon folder under the test temporary folder, removed at the end.
class LexiconDir {
 public:
  LexiconDir() {
    std::string pattern = testing::TempDir() + "mkdic_lexicon_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    EXPECT_NE(nullptr, mkdtemp(buf.data()));
    path_ = buf.data();
  }
  ~LexiconDir() {
    for (const std::string& f : files_) unlink(f.c_str());
    rmdir(path_.c_str());
  }
  // Writes a file; `utf8` is converted to EUC-JP unless `raw`.
  void Write(const std::string& name, const std::string& utf8, bool raw = false) {
    std::string bytes = utf8, error;
    if (!raw) {
      ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", utf8, &bytes, &error)) << error;
    }
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    files_.push_back(file);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// The options of a run over the lexicon of `dir`, mapped through the
// shipped table.
FrontEndOptions LexiconOptions(const LexiconDir& dir) {
  FrontEndOptions options;
  options.ipadicDir = dir.path();
  options.mapPath = MKDIC_DEFAULT_MAP;
  return options;
}

// Left ids 0-4 with these costs from a sentence start.
const char kMatrix[] = "5 5\n0 0 0\n0 1 -100\n0 2 -200\n0 3 -300\n0 4 -1000\n1 0 7\n";

const char kVerbs[] =
    "書く,1,1,7325,動詞,自立,*,*,五段・カ行イ音便,基本形,書く,カク,カク\n"
    "書か,1,1,7323,動詞,自立,*,*,五段・カ行イ音便,未然形,書く,カカ,カカ\n"
    "行く,1,1,6763,動詞,自立,*,*,五段・カ行促音便,基本形,行く,イク,イク\n"
    "行く,1,1,8266,動詞,自立,*,*,五段・カ行促音便ユク,基本形,行く,ユク,ユク\n"
    "問う,1,1,7937,動詞,自立,*,*,五段・ワ行ウ音便,基本形,問う,トウ,トウ\n"
    "くださる,1,1,9000,動詞,自立,*,*,五段・ラ行特殊,基本形,くださる,クダサル,クダサル\n"
    "来る,1,1,6064,動詞,自立,*,*,カ変・来ル,基本形,来る,クル,クル\n"
    "来,1,1,6000,動詞,自立,*,*,カ変・来ル,未然形,来る,コ,コ\n"
    "する,1,1,9129,動詞,自立,*,*,サ変・スル,基本形,する,スル,スル\n"
    "す,1,1,9683,動詞,自立,*,*,サ変・スル,文語基本形,する,ス,ス\n"
    "信ずる,1,1,7150,動詞,自立,*,*,サ変・−ズル,基本形,信ずる,シンズル,シンズル\n"
    "察する,1,1,7116,動詞,自立,*,*,サ変・−スル,基本形,察する,サッスル,サッスル\n"
    "食べる,1,1,7169,動詞,自立,*,*,一段,基本形,食べる,タベル,タベル\n"
    "いる,1,1,5000,動詞,非自立,*,*,一段,基本形,いる,イル,イル\n";

const char kOthers[] =
    "高い,2,2,3989,形容詞,自立,*,*,形容詞・アウオ段,基本形,高い,タカイ,タカイ\n"
    "ええ,2,2,6658,形容詞,自立,*,*,不変化型,基本形,ええ,エエ,エエ\n"
    "学校,3,3,1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー\n"
    "東京,4,4,3003,名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー\n"
    "神,4,4,9867,名詞,固有名詞,人名,姓,*,*,神,カミ,カミ\n"
    "神,4,4,11012,名詞,固有名詞,地域,一般,*,*,神,カミ,カミ\n"
    "加味,3,3,5488,名詞,サ変接続,*,*,*,*,加味,カミ,カミ\n"
    "髪,3,3,6700,名詞,一般,*,*,*,*,髪,カミ,カミ\n"
    "神,3,3,6935,名詞,一般,*,*,*,*,神,カミ,カミ\n"
    "今日,3,3,4263,名詞,副詞可能,*,*,*,*,今日,キョウ,キョー\n"
    "今,3,3,5000,名詞,一般,*,*,*,*,今,イマ,イマ\n"
    "今,0,0,5100,副詞,一般,*,*,*,*,今,イマ,イマ\n"
    "ＦＡＱ,3,3,5000,名詞,一般,*,*,*,*,ＦＡＱ,ＦＡＱ,ＦＡＱ\n"
    "５,3,3,3370,名詞,数,*,*,*,*,５,ゴ,ゴ\n"
    "が,0,0,3000,助詞,格助詞,一般,*,*,*,が,ガ,ガ\n"
    "ほげ,0,0,100,未知語,*,*,*,*,*,ほげ,ホゲ,ホゲ\n";

std::string Code(const char16_t* kana) {
  std::string code;
  EXPECT_TRUE(KanaToReadingCode(kana, &code)) << Utf16ToUtf8(kana);
  return code;
}

struct Expect {
  const char* name;
  const char16_t* reading;
  const char16_t* notation;
  int code;
  int subCode;     // -1: none
  int connection;  // -1: none
};

class FrontEndTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("matrix.def", kMatrix, /*raw=*/true);
    dir_.Write("Verb.csv", kVerbs);
    dir_.Write("Others.csv", kOthers);
    FrontEndOptions options;
    options.ipadicDir = dir_.path();
    options.mapPath = MKDIC_DEFAULT_MAP;
    std::string error;
    ASSERT_TRUE(RunFrontEnd(options, &model_, &report_, &error)) << error;
  }

  // The words of one notation under one reading.
  std::vector<const DicWord*> Words(const char16_t* reading, const char16_t* notation) {
    std::vector<const DicWord*> found;
    const DicRecord* r = model_.Find(Code(reading));
    if (r == nullptr) return found;
    for (const DicWord& w : r->words) {
      if (w.notation == notation) found.push_back(&w);
    }
    return found;
  }

  void Check(const Expect& e) {
    std::vector<const DicWord*> words = Words(e.reading, e.notation);
    ASSERT_EQ(1u, words.size()) << e.name;
    const PosData& p = words[0]->pos;
    EXPECT_EQ(e.code, p.code) << e.name;
    EXPECT_EQ(e.subCode >= 0, p.hasSubCode) << e.name;
    if (e.subCode >= 0) {
      EXPECT_EQ(e.subCode, p.subCode) << e.name;
    }
    EXPECT_EQ(e.connection >= 0, p.hasConnection) << e.name;
    if (e.connection >= 0) {
      EXPECT_EQ(e.connection, p.connection) << e.name;
    }
  }

  LexiconDir dir_;
  DicModel model_;
  BuildReport report_;
};

TEST_F(FrontEndTest, StoresStemsWithTheirConjugationClass) {
  const Expect cases[] = {
      {"書く is ｶ / 書 on the カ row", u"カ", u"書", -128, 0x02, -1},
      {"行く is ｲ / 行 on the 行く row", u"イ", u"行", -128, 0x0C, -1},
      {"行く read ゆく is on the 行く row too", u"ユ", u"行", -128, 0x0C, -1},
      {"問う is ﾄ / 問 on the ウ音便 row", u"ト", u"問", -128, 0x0B, -1},
      {"くださる is ｸﾀﾞｻ on the ラ行特殊 row", u"クダサ", u"くださ", -128, 0x0D, -1},
      {"信ずる is ｼﾝ / 信", u"シン", u"信", -120, -1, -1},
      {"察する is ｻｯ / 察", u"サッ", u"察", -122, -1, -1},
      {"食べる is ﾀﾍﾞ / 食べ", u"タベ", u"食べ", -126, -1, -1},
      {"高い is ﾀｶ / 高", u"タカ", u"高", -96, -1, -1},
      {"common noun with connection byte 0x20", u"ガッコウ", u"学校", 1, -1, 0x20},
      {"place name with connection byte 0xFF", u"トウキョウ", u"東京", 2, 0x10, 0xFF},
      {"noun usable as an adverb", u"キョウ", u"今日", 17, -1, 0x20},
  };
  for (const Expect& e : cases) Check(e);
}

TEST_F(FrontEndTest, StoresKahenAndSuruOncePerChangingSyllable) {
  for (const char16_t* r : {u"ク", u"コ", u"キ"}) {
    Check({"来る", r, u"来", -124, -1, -1});
  }
  const Expect suru[] = {
      {"す", u"ス", u"す", -118, -1, -1},
      {"し", u"シ", u"し", -118, -1, -1},
      {"せ", u"セ", u"せ", -118, -1, -1},
      {"さ", u"サ", u"さ", -118, -1, -1},
  };
  for (const Expect& e : suru) Check(e);
  // No words of the inflected rows: 来 (未然形) and す (文語基本形) fold in.
  EXPECT_EQ(nullptr, model_.Find(Code(u"カカ")));
  EXPECT_EQ(nullptr, model_.Find(Code(u"クル")));
  EXPECT_EQ(nullptr, model_.Find(Code(u"スル")));
}

TEST_F(FrontEndTest, MergesAndOrdersTheWordsOfAReading) {
  const DicRecord* kami = model_.Find(Code(u"カミ"));
  ASSERT_NE(nullptr, kami);
  std::vector<std::u16string> notations;
  for (const DicWord& w : kami->words) notations.push_back(w.notation);
  EXPECT_EQ((std::vector<std::u16string>{u"加味", u"髪", u"神", u"神"}), notations);
  Check({"family name + place name", u"カミ", u"加味", 8, -1, 0x20});
  const DicWord& proper = kami->words[3];
  EXPECT_EQ(2, proper.pos.code);
  EXPECT_EQ(0x90, proper.pos.subCode);
  EXPECT_EQ(9867 - 1000, proper.cost) << "the cheaper kind's cost, with the connection into it";
  Check({"noun + adverb", u"イマ", u"今", 17, -1, 0x20});
}

TEST_F(FrontEndTest, ReportsWhatItLeftOut) {
  EXPECT_EQ(30u, report_.csvRows);
  EXPECT_EQ(3u, report_.foldedRows);
  EXPECT_EQ(27u, report_.lemmas);
  EXPECT_EQ(2u, report_.excludedLemmas) << "いる (非自立) and が";
  EXPECT_EQ(1u, report_.unmappedLemmas);
  EXPECT_EQ(1u, report_.unmappedByTag.at("未知語,*,*,*,*"));
  EXPECT_EQ(3u, report_.lostLemmas) << "ええ, ＦＡＱ, ５";
  EXPECT_EQ(1u, report_.lossByReason.at(LossReason::kStemEnding));
  EXPECT_EQ(1u, report_.lossByReason.at(LossReason::kReadingNotKana));
  EXPECT_EQ(1u, report_.lossByReason.at(LossReason::kDigitNotation));
  EXPECT_EQ(21u, report_.mappedLemmas);
  EXPECT_EQ(report_.lemmas, report_.mappedLemmas + report_.excludedLemmas +
                                report_.lostLemmas + report_.unmappedLemmas);
  // 21 lemmas; 来る and する add 2 and 3 stems; 2 merges.
  EXPECT_EQ(26u, report_.wordsBeforeMerge);
  EXPECT_EQ(24u, report_.words);
  EXPECT_EQ(model_.WordCount(), report_.words);
  EXPECT_EQ(nullptr, model_.Find(Code(u"イル"))) << "excluded";
  EXPECT_EQ(nullptr, model_.Find(Code(u"ガ"))) << "excluded";
  EXPECT_EQ(nullptr, model_.Find(Code(u"ホゲ"))) << "unmapped";
  EXPECT_EQ(nullptr, model_.Find(Code(u"エ"))) << "lost";
}

// The front end over a lexicon folder, through the shipped mapping table.
bool RunOver(const LexiconDir& dir, DicModel* model, std::string* error) {
  FrontEndOptions options = LexiconOptions(dir);
  BuildReport report;
  return RunFrontEnd(options, model, &report, error);
}

// A katakana spelling gives way to a kanji word the lexicon's corpus had,
// which the front end tells by its cost: every unattested word of a class
// has the one cost of its class, shared by many.
TEST(FrontEndOrder, TellsUnattestedWordsByTheCostTheirClassShares) {
  std::string nouns;
  for (const char* filler : {"亜", "唖", "阿", "娃", "哀", "愛", "挨", "姶", "逢"}) {
    nouns += std::string(filler) + ",1,1,5622,名詞,一般,*,*,*,*," + filler + ",ア,ア\n";
  }
  nouns +=
      "単語,1,1,5622,名詞,一般,*,*,*,*,単語,タンゴ,タンゴ\n"
      "端午,1,1,5624,名詞,一般,*,*,*,*,端午,タンゴ,タンゴ\n"
      "タンゴ,1,1,3000,名詞,一般,*,*,*,*,タンゴ,タンゴ,タンゴ\n"
      "山,1,1,4000,名詞,一般,*,*,*,*,山,ヤマ,ヤマ\n"
      "ヤマ,1,1,3000,名詞,一般,*,*,*,*,ヤマ,ヤマ,ヤマ\n"
      "良く,0,0,5000,副詞,一般,*,*,*,*,良く,ヨク,ヨク\n"
      "翼,0,0,5000,副詞,一般,*,*,*,*,翼,ヨク,ヨク\n"
      "ヨク,0,0,4000,副詞,一般,*,*,*,*,ヨク,ヨク,ヨク\n";
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv", nouns);
  DicModel model;
  std::string error;
  ASSERT_TRUE(RunOver(dir, &model, &error)) << error;
  struct Case {
    const char* name;
    const char16_t* reading;
    std::vector<std::u16string> order;
  } cases[] = {
      {"ten nouns share 5622: 単語 is unattested, and 端午 two points off it", u"タンゴ",
       {u"タンゴ", u"単語", u"端午"}},
      {"an attested noun", u"ヤマ", {u"山", u"ヤマ"}},
      {"two adverbs sharing a cost are no class cost", u"ヨク", {u"良く", u"ヨク", u"翼"}},
  };
  for (const Case& c : cases) {
    const DicRecord* r = model.Find(Code(c.reading));
    ASSERT_NE(nullptr, r) << c.name;
    std::vector<std::u16string> order;
    for (const DicWord& w : r->words) order.push_back(w.notation);
    EXPECT_EQ(c.order, order) << c.name;
  }
}

TEST(FrontEndInput, NamesTheFileItCannotDecode) {
  LexiconDir dir;
  dir.Write("matrix.def", kMatrix, /*raw=*/true);
  dir.Write("Bad.csv", "\xff\xff,0,0,1,名詞,一般,*,*,*,*,x,ア,ア\n", /*raw=*/true);
  DicModel model;
  std::string error;
  EXPECT_FALSE(RunOver(dir, &model, &error));
  EXPECT_NE(std::string::npos, error.find("Bad.csv")) << error;
}

TEST(FrontEndInput, FailsWithoutTheLexicon) {
  FrontEndOptions options;
  options.ipadicDir = testing::TempDir() + "no_such_lexicon";
  options.mapPath = MKDIC_DEFAULT_MAP;
  DicModel model;
  BuildReport report;
  std::string error;
  EXPECT_FALSE(RunFrontEnd(options, &model, &report, &error));
  EXPECT_FALSE(error.empty());
}

// The substitutes of the engine's replacement rows: each a word of the
// dictionary under the row's number, those the lexicon lacks added and
// named in the report.
TEST(FrontEndSubstitutes, EveryReplacementRowHasItsWord) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Verb.csv",
            "頂く,1,1,5000,動詞,自立,*,*,五段・カ行イ音便,基本形,頂く,イタダク,イタダク\n"
            "様,1,1,5000,名詞,一般,*,*,*,*,様,ヨウ,ヨウ\n");
  FrontEndOptions options = LexiconOptions(dir);
  options.replacementSubstitutes = true;
  DicModel model;
  BuildReport report;
  std::string error;
  ASSERT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
  PosMap map;
  ASSERT_TRUE(map.Load(MKDIC_DEFAULT_MAP, &error)) << error;
  EXPECT_TRUE(MissingSubstitutes(model, map, ReplacementSubstitutes()).empty());
  auto named = [&](const std::string& text) {
    for (const std::string& line : report.substitutesAdded) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_FALSE(named("頂 ")) << "the lexicon has 頂く as a ka-row verb";
  EXPECT_TRUE(named("いたせ 動詞,自立,*,*,一段 (1008_01)"));
  // 様 is a noun in the lexicon: it is added under the adjectival number.
  EXPECT_TRUE(named("様 名詞,接尾,形容動詞語幹,*,* (2008_02)"));
  EXPECT_TRUE(named("くらい 名詞,接尾,一般,*,* (2009_01)"));
  EXPECT_TRUE(named("行 動詞,自立,*,*,五段・カ行促音便 (1004_02)")) << "the ka-row bit";
  EXPECT_FALSE(report.substitutesAdded.empty());
  // Without the option nothing is added.
  options.replacementSubstitutes = false;
  ASSERT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
  EXPECT_TRUE(report.substitutesAdded.empty());
  EXPECT_EQ(nullptr, model.Find(Code(u"イタセ")));
}

TEST(FrontEndSubstitutes, ANumberThatNoRowStandsForFailsNamingTheRow) {
  PosMap map;
  std::string error;
  ASSERT_TRUE(map.Parse("動詞\t自立\t*\t*\t一段\tmap\t33\t-126\t-\t-\tdrop:ル\t00 00 00 40 00 00 00\n",
                        "test", &error))
      << error;
  FrontEnd front(&map, {});
  EXPECT_FALSE(front.AddSubstitutes(ReplacementSubstitutes(), &error));
  EXPECT_NE(std::string::npos, error.find("1003_01")) << error;
}

// Words a date is written with that the lexicon lacks: the counter 日 read
// か, as skkdic's numeral entries give it (3日), and the days with names of
// their own that the date readings use (三日 みっか), which the lexicon has
// as place names only, or not at all.
TEST(FrontEndDates, CounterReadingsAndDayNamesJoinTheDictionary) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "日,1,1,7930,名詞,接尾,助数詞,*,*,*,日,ニチ,ニチ\n"
            "円,1,1,7000,名詞,接尾,助数詞,*,*,*,円,エン,エン\n"
            "三日,1,1,8501,名詞,固有名詞,地域,一般,*,*,三日,ミッカ,ミッカ\n"
            "七日,1,1,6848,名詞,副詞可能,*,*,*,*,七日,ナノカ,ナノカ\n"
            "今日,1,1,4263,名詞,副詞可能,*,*,*,*,今日,キョウ,キョー\n");
  dir.Write("SKK-JISYO.L",
            ";; okuri-nasi entries.\n#か /#3日/#0日/#3価/\n#にち /#1日/\n#こ /#0個/\n"
            "#つ /#1つ/#0つ/#3ツ/\n#えん /#1円/#0えん/\n#ほん /#1ほん/\n"
            "みっか /三日/３日/\n");
  FrontEndOptions options = LexiconOptions(dir);
  options.skkPath = dir.path() + "/SKK-JISYO.L";
  options.dayNames = true;
  DicModel model;
  BuildReport report;
  std::string error;
  ASSERT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
  auto words = [&model](const char16_t* reading, const char16_t* notation) {
    std::vector<const DicWord*> found;
    if (const DicRecord* r = model.Find(Code(reading))) {
      for (const DicWord& w : r->words) {
        if (w.notation == notation) found.push_back(&w);
      }
    }
    return found;
  };
  const auto nichi = words(u"ニチ", u"日");
  const auto kyou = words(u"キョウ", u"今日");
  ASSERT_EQ(1u, nichi.size()) << "a reading the lexicon has is not added again";
  ASSERT_EQ(1u, kyou.size());

  const auto ka = words(u"カ", u"日");
  ASSERT_EQ(1u, ka.size());
  EXPECT_EQ(nichi[0]->pos.code, ka[0]->pos.code) << "a counter, as the lexicon's 日";
  EXPECT_TRUE(words(u"カ", u"価").empty()) << "価 is no counter of the lexicon";
  EXPECT_EQ(nullptr, model.Find(Code(u"コ"))) << "nor is 個";
  // A counter in kana that a number in digits takes as it is read (3つ),
  // where the lexicon has no counter of the reading: not えん, which 円
  // reads, nor ほん, written after a numeral in kanji alone.
  const auto tsu = words(u"ツ", u"つ");
  ASSERT_EQ(1u, tsu.size());
  EXPECT_EQ(nichi[0]->pos.code, tsu[0]->pos.code) << "a counter, as the lexicon's 日";
  EXPECT_TRUE(words(u"エン", u"えん").empty());
  EXPECT_EQ(nullptr, model.Find(Code(u"ホン")));
  EXPECT_EQ(1u, report.newWordsByOrigin.at("skkdic's counters in kana"));

  const struct {
    const char16_t* reading;
    const char16_t* notation;
    size_t words;  // of the notation under the reading
  } days[] = {
      {u"ツイタチ", u"一日", 1},        {u"フツカ", u"二日", 1},
      {u"ミッカ", u"三日", 2},          {u"トウカ", u"十日", 1},
      {u"ジュウヨッカ", u"十四日", 1},  {u"ハツカ", u"二十日", 1},
      {u"ニジュウヨッカ", u"二十四日", 1}, {u"ナノカ", u"七日", 1},
  };
  for (const auto& d : days) {
    const auto found = words(d.reading, d.notation);
    ASSERT_EQ(d.words, found.size()) << Utf16ToUtf8(d.notation);
    bool adverbial = false;
    for (const DicWord* w : found) adverbial |= w->pos.code == kyou[0]->pos.code;
    EXPECT_TRUE(adverbial) << Utf16ToUtf8(d.notation) << ": a noun that works as an adverb";
  }
  EXPECT_EQ(1u, report.newWordsByOrigin.at("skkdic's counter readings"));
  EXPECT_EQ(12u, report.newWordsByOrigin.at("the date readings' day names"))
      << "13 names, 七日 the lexicon's own";

  // Without the options nothing is added.
  options.skkPath.clear();
  options.dayNames = false;
  ASSERT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
  EXPECT_TRUE(words(u"カ", u"日").empty());
  EXPECT_TRUE(words(u"ツ", u"つ").empty());
  EXPECT_EQ(nullptr, model.Find(Code(u"ツイタチ")));
  EXPECT_EQ(1u, words(u"ミッカ", u"三日").size());
}

// skkdic lists loanwords under the foreign words they come from: a plain
// katakana word of such an entry joins the dictionary read as it is spelt.
TEST(FrontEndSkkLoanwords, KatakanaWordsUnderLatinHeadsJoinAsCommonNouns) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "ファイル,1,1,3000,名詞,一般,*,*,*,*,ファイル,ファイル,ファイル\n"
            "山,1,1,4000,名詞,一般,*,*,*,*,山,ヤマ,ヤマ\n");
  dir.Write("SKK-JISYO.L",
            ";; okuri-nasi entries.\n"
            "codec /コーデック/\n"
            "geometry /ジオメトリ/ジオメトリー/\n"
            "file /ファイル/\n"
            "navi /ナビ/\n"
            "prada /プラダ;brand/\n"
            "c++ /シープラプラ/\n"
            "mountain /山岳/\n"
            "x-window /エックスウィンドウ/\n");
  FrontEndOptions options = LexiconOptions(dir);
  options.skkPath = dir.path() + "/SKK-JISYO.L";
  DicModel model;
  BuildReport report;
  std::string error;
  ASSERT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
  auto count = [&model](const char16_t* reading, const char16_t* notation) {
    size_t n = 0;
    if (const DicRecord* r = model.Find(Code(reading))) {
      for (const DicWord& w : r->words) n += w.notation == notation;
    }
    return n;
  };
  const struct {
    const char16_t* word;
    size_t words;
    const char* why;
  } cases[] = {
      {u"コーデック", 1, "a plain katakana word"},
      {u"ジオメトリ", 1, "each spelling of an entry"},
      {u"ジオメトリー", 1, "each spelling of an entry"},
      {u"エックスウィンドウ", 1, "a head with a hyphen"},
      {u"ファイル", 1, "the lexicon's word is not added again"},
      {u"ナビ", 0, "two letters are too short to tell from a native word"},
      {u"プラダ", 0, "an annotated word is a name or a trade's"},
      {u"シープラプラ", 0, "a head of symbols is no foreign word"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.words, count(c.word, c.word)) << c.why;
  EXPECT_EQ(nullptr, model.Find(Code(u"サンガク"))) << "a kanji word has a reading of its own";
  EXPECT_EQ(4u, report.newWordsByOrigin.at("skkdic's loanwords"));
}

// A lexicon entry whose notation holds kana its reading lacks, or lacks
// kana its reading has, is left out and counted; the others stay.
TEST(FrontEndSpelling, WordsWhoseNotationDoesNotSpellTheReadingAreLeftOut) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 1\n0 0 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "肉はさみ,0,0,5717,名詞,一般,*,*,*,*,肉はさみ,ニク,ニク\n"
            "役どころ,0,0,5618,名詞,一般,*,*,*,*,役どころ,ヤクドトロ,ヤクドトロ\n"
            "罹り災,0,0,4467,名詞,サ変接続,*,*,*,*,罹り災,リサイ,リサイ\n"
            "肉,0,0,5000,名詞,一般,*,*,*,*,肉,ニク,ニク\n"
            "役どころ,0,0,5618,名詞,一般,*,*,*,*,役どころ,ヤクドコロ,ヤクドコロ\n"
            "七ッ石,0,0,5000,名詞,固有名詞,地域,一般,*,*,七ッ石,ナナツイシ,ナナツイシ\n"
            "キヤノン,0,0,5000,名詞,固有名詞,組織,*,*,*,キヤノン,キャノン,キャノン\n");
  dir.Write("Verb.csv",
            "抛つつ,0,0,7150,動詞,自立,*,*,五段・タ行,基本形,抛つつ,ナゲウツ,ナゲウツ\n"
            "抛つ,0,0,7150,動詞,自立,*,*,五段・タ行,基本形,抛つ,ナゲウツ,ナゲウツ\n");
  FrontEndOptions options = LexiconOptions(dir);
  DicModel model;
  BuildReport report;
  std::string error;
  ASSERT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
  EXPECT_EQ(4u, report.lossByReason.at(LossReason::kNotationMisspelt))
      << "肉はさみ, 役どころ under ヤクドトロ, 罹り災, 抛つつ";
  auto notations = [&model](const char16_t* reading) {
    std::vector<std::u16string> found;
    if (const DicRecord* r = model.Find(Code(reading))) {
      for (const DicWord& w : r->words) found.push_back(w.notation);
    }
    return found;
  };
  EXPECT_EQ(std::vector<std::u16string>{u"肉"}, notations(u"ニク"));
  EXPECT_TRUE(notations(u"ヤクドトロ").empty());
  EXPECT_EQ(std::vector<std::u16string>{u"役どころ"}, notations(u"ヤクドコロ"));
  EXPECT_EQ(std::vector<std::u16string>{u"抛"}, notations(u"ナゲウ"));
  EXPECT_EQ(std::vector<std::u16string>{u"七ッ石"}, notations(u"ナナツイシ"));
  EXPECT_EQ(std::vector<std::u16string>{u"キヤノン"}, notations(u"キャノン"));
}

// The word of the main dictionary with that reading and notation, or null.
const DicWord* MainWord(const Dictionaries& built, const char16_t* reading,
                        const char16_t* notation) {
  const DicWord* found = nullptr;
  if (const DicRecord* r = built.main.Find(Code(reading))) {
    for (const DicWord& w : r->words) {
      if (w.notation == notation) found = &w;
    }
  }
  return found;
}

// The front end over `dir`'s lexicon with the model files in `modelDir`
// and, where `withSkk`, skkdic's text in the folder's SKK-JISYO.L.
::testing::AssertionResult RunWithModel(const LexiconDir& dir, const std::string& modelDir,
                                        bool withSkk, Dictionaries* built, BuildReport* report) {
  FrontEndOptions options = LexiconOptions(dir);
  options.kkcModelDir = modelDir;
  if (withSkk) options.skkPath = dir.path() + "/SKK-JISYO.L";
  std::string error;
  if (RunFrontEnd(options, built, report, &error)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}

// A compound the front end adds (of the class of `classOf`) or leaves out
// (classOf null), and why.
struct CompoundCase {
  const char16_t* reading;
  const char16_t* notation;
  const DicWord* classOf;
  const char* why;
};

template <size_t N>
void ExpectCompounds(const Dictionaries& built, const CompoundCase (&cases)[N]) {
  for (const CompoundCase& c : cases) {
    const DicWord* w = MainWord(built, c.reading, c.notation);
    if (c.classOf == nullptr) {
      EXPECT_EQ(nullptr, w) << c.why;
      continue;
    }
    ASSERT_NE(nullptr, w) << c.why;
    EXPECT_EQ(c.classOf->pos.code, w->pos.code) << c.why;
    EXPECT_EQ(c.classOf->pos.subCode, w->pos.subCode) << c.why;
  }
}

// A noun and a suffix of one kana that the model writes together more
// often than the noun and the particle of that sound become a compound of
// the dictionary, of the class that takes する where the suffix does.
TEST(FrontEndSuffixCompounds, TheModelDecidesBetweenSuffixAndParticle) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "国産,1,1,5000,名詞,一般,*,*,*,*,国産,コクサン,コクサン\n"
            "機械,1,1,5000,名詞,一般,*,*,*,*,機械,キカイ,キカイ\n"
            "東京,1,1,3003,名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー\n"
            "彼等,1,1,5000,名詞,代名詞,一般,*,*,*,彼等,カレラ,カレラ\n"
            "加味,1,1,5488,名詞,サ変接続,*,*,*,*,加味,カミ,カミ\n"
            "フリー,1,1,5000,名詞,一般,*,*,*,*,フリー,フリー,フリー\n"
            "すし,1,1,5000,名詞,一般,*,*,*,*,すし,スシ,スシ\n"
            "多様,1,1,5000,名詞,形容動詞語幹,*,*,*,*,多様,タヨウ,タヨー\n"
            "多様化,1,1,5000,名詞,一般,*,*,*,*,多様化,タヨウカ,タヨーカ\n"
            "化,1,1,5000,名詞,接尾,サ変接続,*,*,*,化,カ,カ\n"
            "都,1,1,5000,名詞,接尾,地域,*,*,*,都,ト,ト\n"
            "後,1,1,5000,名詞,接尾,副詞可能,*,*,*,後,ゴ,ゴ\n"
            "か,1,1,3000,助詞,副助詞／並立助詞／終助詞,*,*,*,*,か,カ,カ\n"
            "と,1,1,3000,助詞,格助詞,一般,*,*,*,と,ト,ト\n");
  quibtest::TempDir modelDir;
  kkctest::KkcModelFiles model(modelDir.path(),
                               {"こくさん/国産", "きかい/機械", "とうきょう/東京", "かれら/彼等",
                                "かんこく/韓国", "か/化", "か/か", "と/都", "と/と", "ご/後",
                                "ご/ご", "ふりー/フリー", "すし/すし",
                                "たよう/多様"});
  model.Unigram("と/と", -1.0, 0);
  model.Unigram("ご/ご", -3.0, 0);
  model.Unigram("とうきょう/東京", -3.0, -1.0);
  model.Bigram("こくさん/国産", "か/化", -1.0);
  model.Bigram("こくさん/国産", "か/か", -2.0);
  model.Bigram("きかい/機械", "か/化", -2.0);
  model.Bigram("きかい/機械", "か/か", -1.0);
  model.Bigram("とうきょう/東京", "と/都", -1.5);  // と backs off to -2.0
  model.Bigram("こくさん/国産", "ご/後", -0.5);
  model.Bigram("かれら/彼等", "か/化", -0.5);
  model.Bigram("かんこく/韓国", "か/化", -0.5);
  model.Bigram("ふりー/フリー", "か/化", -1.0);
  model.Bigram("ふりー/フリー", "か/か", -2.0);
  model.Bigram("すし/すし", "か/化", -1.0);
  model.Bigram("すし/すし", "か/か", -2.0);
  model.Bigram("たよう/多様", "か/化", -1.0);
  model.Bigram("たよう/多様", "か/か", -2.0);
  model.Write();
  Dictionaries built;
  BuildReport report;
  ASSERT_TRUE(RunWithModel(dir, modelDir.path(), /*withSkk=*/false, &built, &report));
  const auto word = [&built](const char16_t* reading, const char16_t* notation) {
    return MainWord(built, reading, notation);
  };
  const DicWord* suru = word(u"カミ", u"加味");
  const DicWord* common = word(u"コクサン", u"国産");
  ASSERT_NE(nullptr, suru);
  ASSERT_NE(nullptr, common);
  const CompoundCase cases[] = {
      {u"コクサンカ", u"国産化", suru, "化 is likelier than か after 国産, and takes する"},
      {u"トウキョウト", u"東京都", common, "と after 東京 backs off below 都"},
      {u"キカイカ", u"機械化", nullptr, "か is likelier than 化 after 機械"},
      {u"コクサンゴ", u"国産後", nullptr, "no particle reads ご"},
      {u"カレラカ", u"彼等化", nullptr, "a pronoun is no noun a suffix makes a word of"},
      {u"カンコクカ", u"韓国化", nullptr, "the lexicon has no noun 韓国"},
      {u"フリーカ", u"フリー化", suru, "a loanword in katakana makes compounds as a kanji noun does"},
      {u"タヨウカ", u"多様化", suru, "a compound listed as a plain noun takes する from its suffix"},
      {u"スシカ", u"すし化", nullptr, "the model's unit of a notation in hiragana is mostly a particle's or an ending's kana"},
  };
  ExpectCompounds(built, cases);
  EXPECT_EQ(4u, report.newWordsByOrigin.at("libkkc-data suffix compounds"));
}

// The honorific prefix ご or お and a common or sahen noun of the lexicon
// become a compound of the dictionary in the kana spelling, of the noun's
// class, where skkdic lists the pair (in either spelling) or the model's
// pair makes the noun likelier after the prefix than alone.
TEST(FrontEndPrefixCompounds, SkkdicAndTheModelNameThePairs) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "指定,1,1,5000,名詞,サ変接続,*,*,*,*,指定,シテイ,シテイ\n"
            "手紙,1,1,5000,名詞,一般,*,*,*,*,手紙,テガミ,テガミ\n"
            "連絡,1,1,5000,名詞,サ変接続,*,*,*,*,連絡,レンラク,レンラク\n"
            "機械,1,1,5000,名詞,一般,*,*,*,*,機械,キカイ,キカイ\n"
            "元気,1,1,5000,名詞,形容動詞語幹,*,*,*,*,元気,ゲンキ,ゲンキ\n"
            "彼等,1,1,5000,名詞,代名詞,一般,*,*,*,彼等,カレラ,カレラ\n"
            "菓子,1,1,5000,名詞,一般,*,*,*,*,菓子,カシ,カシ\n"
            "お菓子,1,1,4000,名詞,一般,*,*,*,*,お菓子,オカシ,オカシ\n"
            "御,1,1,5000,接頭詞,名詞接続,*,*,*,*,御,ゴ,ゴ\n");
  dir.Write("SKK-JISYO.L",
            ";; okuri-nasi entries.\n"
            "ごしてい /御指定/\n"
            "おげんき /お元気/御元気/\n"
            "おかし /お菓子/御菓子/\n"
            "おかれら /御彼等/\n"
            "ごけいかく /ご計画/\n"
            "おてがみ /;no word of the list/お手紙x/\n");
  quibtest::TempDir modelDir;
  kkctest::KkcModelFiles model(modelDir.path(), {"お/お", "ご/ご", "てがみ/手紙",
                                                 "きかい/機械", "れんらく/連絡"});
  model.Unigram("てがみ/手紙", -4.0, 0);
  model.Unigram("きかい/機械", -3.0, 0);
  model.Unigram("れんらく/連絡", -3.0, 0);
  model.Bigram("お/お", "てがみ/手紙", -2.0);
  model.Bigram("お/お", "きかい/機械", -4.0);  // less likely than alone
  model.Write();
  Dictionaries built;
  BuildReport report;
  ASSERT_TRUE(RunWithModel(dir, modelDir.path(), /*withSkk=*/true, &built, &report));
  const auto word = [&built](const char16_t* reading, const char16_t* notation) {
    return MainWord(built, reading, notation);
  };
  const DicWord* suru = word(u"シテイ", u"指定");
  const DicWord* common = word(u"テガミ", u"手紙");
  const DicWord* adjectival = word(u"ゲンキ", u"元気");
  ASSERT_NE(nullptr, suru);
  ASSERT_NE(nullptr, common);
  ASSERT_NE(nullptr, adjectival);
  const CompoundCase cases[] = {
      {u"ゴシテイ", u"ご指定", suru, "skkdic's 御指定, in kana, and takes する"},
      {u"オゲンキ", u"お元気", adjectival, "an adjectival noun's compound takes な"},
      {u"ゴシテイ", u"御指定", nullptr, "one spelling only"},
      {u"オテガミ", u"お手紙", common, "the model's pair"},
      {u"オキカイ", u"お機械", nullptr, "the model's pair is less likely than the noun alone"},
      {u"ゴレンラク", u"ご連絡", nullptr, "neither source names the pair"},
      {u"オカシ", u"御菓子", nullptr, "the lexicon's お菓子 stays the only spelling"},
      {u"オカレラ", u"お彼等", nullptr, "a pronoun takes no prefix"},
      {u"ゴケイカク", u"ご計画", nullptr, "the lexicon has no noun 計画"},
  };
  ExpectCompounds(built, cases);
  EXPECT_EQ(2u, report.newWordsByOrigin.at("skkdic's prefix compounds"));
  EXPECT_EQ(1u, report.newWordsByOrigin.at("libkkc-data prefix compounds"));
}

// The honorific お and the continuative of a godan or ichidan verb of the
// lexicon become a noun that takes する where skkdic lists the word, whole
// or cut before its last kana, or the model has the prefix before the
// continuative: as one unit, or as the stem and the ending in a row.
TEST(FrontEndHonorificContinuatives, SkkdicAndTheModelNameTheVerbs) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv", "指定,1,1,5000,名詞,サ変接続,*,*,*,*,指定,シテイ,シテイ\n");
  dir.Write("Verb.csv",
            "探す,1,1,5000,動詞,自立,*,*,五段・サ行,基本形,探す,サガス,サガス\n"
            "返す,1,1,5000,動詞,自立,*,*,五段・サ行,基本形,返す,カエス,カエス\n"
            "返る,1,1,5000,動詞,自立,*,*,五段・ラ行,基本形,返る,カエル,カエル\n"
            "借りる,1,1,5000,動詞,自立,*,*,一段,基本形,借りる,カリル,カリル\n"
            "陰る,1,1,5000,動詞,自立,*,*,五段・ラ行,基本形,陰る,カゲル,カゲル\n"
            "越す,1,1,5000,動詞,自立,*,*,五段・サ行,基本形,越す,コス,コス\n"
            "待つ,1,1,5000,動詞,自立,*,*,五段・タ行,基本形,待つ,マツ,マツ\n"
            "待てる,1,1,5000,動詞,自立,*,*,一段,基本形,待てる,マテル,マテル\n"
            "任す,1,1,5000,動詞,自立,*,*,五段・サ行,基本形,任す,マカス,マカス\n"
            "任せる,1,1,5000,動詞,自立,*,*,一段,基本形,任せる,マカセル,マカセル\n"
            "歩く,1,1,5000,動詞,自立,*,*,五段・カ行イ音便,基本形,歩く,アルク,アルク\n"
            "見る,1,1,5000,動詞,自立,*,*,一段,基本形,見る,ミル,ミル\n");
  dir.Write("SKK-JISYO.L",
            ";; okuri-ari entries.\n"
            "おまt /お待/\n"
            "おまかs /御任/\n"
            "おあるc /;no word of the list/お歩x/\n"
            ";; okuri-nasi entries.\n"
            "おこし /お越し/小越/\n");
  quibtest::TempDir modelDir;
  kkctest::KkcModelFiles model(
      modelDir.path(), {"お/お", "ご/ご", "さがし/探し", "かえ/返", "し/し", "り/り",
                        "かり/借り", "かげ/陰", "の/の", "まかせ/任せ", "まか/任", "み/見"});
  model.Unigram("さがし/探し", -5.0, 0);
  model.Unigram("かり/借り", -5.0, 0);
  model.Bigram("お/お", "さがし/探し", -3.0);
  model.Bigram("お/お", "かり/借り", -3.0);
  model.Bigram("お/お", "かえ/返", -3.0);
  model.Trigram("お/お", "かえ/返", "し/し", -1.0);
  model.Bigram("お/お", "かげ/陰", -3.0);
  model.Trigram("お/お", "かげ/陰", "の/の", -1.0);
  model.Bigram("お/お", "まかせ/任せ", -3.0);
  model.Bigram("お/お", "み/見", -3.0);
  model.Write();
  Dictionaries built;
  BuildReport report;
  ASSERT_TRUE(RunWithModel(dir, modelDir.path(), /*withSkk=*/true, &built, &report));
  const DicWord* suru = MainWord(built, u"シテイ", u"指定");
  ASSERT_NE(nullptr, suru);
  const CompoundCase cases[] = {
      {u"オサガシ", u"お探し", suru, "the model's pair of お and the continuative"},
      {u"オカリ", u"お借り", suru, "an ichidan verb's continuative is its stem"},
      {u"オカエシ", u"お返し", suru, "the model has お, the stem and し in a row"},
      {u"オカエリ", u"お返り", nullptr, "no trigram of り after お and the shared stem"},
      {u"オカゲリ", u"お陰り", nullptr, "お陰 shares the stem; no ending follows"},
      {u"オコシ", u"お越し", suru, "skkdic's whole word"},
      {u"オマチ", u"お待ち", suru, "skkdic's お待 and t: the godan verb's"},
      {u"オマテ", u"お待て", nullptr, "not the potential"},
      {u"オマカセ", u"お任せ", suru, "the model has the ichidan stem after お"},
      {u"オマカシ", u"お任し", nullptr, "the literary godan verb has no pair"},
      {u"オアルキ", u"お歩き", nullptr, "neither source names it"},
      {u"オミ", u"お見", nullptr, "a continuative of one kanji alone"},
  };
  ExpectCompounds(built, cases);
  EXPECT_EQ(3u, report.newWordsByOrigin.at("skkdic's honorific continuatives"));
  EXPECT_EQ(3u, report.newWordsByOrigin.at("libkkc-data honorific continuatives"));
}

// The continuative of a verb of the lexicon becomes a common noun where the
// model has it as one unit before a particle, and the lexicon lacks it.
TEST(FrontEndContinuativeNouns, TheModelsUnitBeforeAParticleNamesTheNoun) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv", "帰り,1,1,5000,名詞,一般,*,*,*,*,帰り,カエリ,カエリ\n");
  dir.Write("Verb.csv",
            "終わる,1,1,5000,動詞,自立,*,*,五段・ラ行,基本形,終わる,オワル,オワル\n"
            "振り返る,1,1,5000,動詞,自立,*,*,五段・ラ行,基本形,振り返る,フリカエル,フリカエル\n"
            "食う,1,1,5000,動詞,自立,*,*,五段・ワ行促音便,基本形,食う,クウ,クウ\n"
            "探す,1,1,5000,動詞,自立,*,*,五段・サ行,基本形,探す,サガス,サガス\n"
            "書く,1,1,5000,動詞,自立,*,*,五段・カ行イ音便,基本形,書く,カク,カク\n"
            "帰る,1,1,5000,動詞,自立,*,*,五段・ラ行,基本形,帰る,カエル,カエル\n");
  quibtest::TempDir modelDir;
  kkctest::KkcModelFiles model(
      modelDir.path(), {"おわり/終わり", "ふりかえり/振り返り", "くい/食い", "さがし/探し",
                        "かえり/帰り", "かき/書き", "の/の", "を/を", "が/が", "て/て"});
  model.Bigram("おわり/終わり", "の/の", -1.0);
  model.Bigram("ふりかえり/振り返り", "を/を", -1.0);
  model.Bigram("くい/食い", "が/が", -1.0);
  model.Bigram("さがし/探し", "て/て", -1.0);
  model.Bigram("かえり/帰り", "の/の", -1.0);
  model.Write();
  Dictionaries built;
  BuildReport report;
  ASSERT_TRUE(RunWithModel(dir, modelDir.path(), /*withSkk=*/false, &built, &report));
  const DicWord* common = MainWord(built, u"カエリ", u"帰り");
  ASSERT_NE(nullptr, common);
  const CompoundCase cases[] = {
      {u"オワリ", u"終わり", common, "a godan verb's continuative before の"},
      {u"フリカエリ", u"振り返り", common, "and before を"},
      {u"クイ", u"食い", nullptr, "two kana: it would take the place of 杭 and 悔い"},
      {u"サガシ", u"探し", nullptr, "the model has it before no particle"},
      {u"カキ", u"書き", nullptr, "the model has no pair of it"},
  };
  ExpectCompounds(built, cases);
  EXPECT_EQ(2u, report.newWordsByOrigin.at("libkkc-data continuative nouns"))
      << "帰り is the lexicon's already";
}

// A katakana common noun, or a plain or adjectival noun of kanji, that the
// model writes before the stem of する much more often than the stem comes
// at all takes する; the others keep their class. After kanji only し and
// する's own forms count: さ also follows adjectival nouns (偉大さ).
TEST(FrontEndSuruLoanwords, TheModelTellsTheNounsThatTakeSuru) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "インストール,1,1,5000,名詞,一般,*,*,*,*,インストール,インストール,インストール\n"
            "ソート,1,1,5000,名詞,一般,*,*,*,*,ソート,ソート,ソート\n"
            "リブート,1,1,5000,名詞,一般,*,*,*,*,リブート,リブート,リブート\n"
            "リンゴ,1,1,5000,名詞,一般,*,*,*,*,リンゴ,リンゴ,リンゴ\n"
            "パーク,1,1,5000,名詞,一般,*,*,*,*,パーク,パーク,パーク\n"
            "手紙,1,1,5000,名詞,一般,*,*,*,*,手紙,テガミ,テガミ\n"
            "取水,1,1,7000,名詞,一般,*,*,*,*,取水,シュスイ,シュスイ\n"
            "寝坊,1,1,5000,名詞,形容動詞語幹,*,*,*,*,寝坊,ネボウ,ネボー\n"
            "偉大,1,1,5000,名詞,形容動詞語幹,*,*,*,*,偉大,イダイ,イダイ\n"
            "静か,1,1,5000,名詞,形容動詞語幹,*,*,*,*,静か,シズカ,シズカ\n"
            "加味,1,1,5488,名詞,サ変接続,*,*,*,*,加味,カミ,カミ\n");
  quibtest::TempDir modelDir;
  kkctest::KkcModelFiles model(modelDir.path(),
                               {"いんすとーる/インストール", "そーと/ソート", "りんご/リンゴ",
                                "てがみ/手紙", "りぶーと/リブート", "しゅすい/取水", "ねぼう/寝坊",
                                "いだい/偉大", "し/し", "す/す", "さ/さ", "する/する", "した/した"});
  model.Unigram("し/し", -2.0, 0);
  model.Unigram("す/す", -2.5, 0);
  model.Unigram("さ/さ", -2.5, 0);
  model.Unigram("する/する", -2.5, 0);
  model.Unigram("した/した", -2.5, 0);
  model.Bigram("いんすとーる/インストール", "し/し", -0.5);
  model.Bigram("そーと/ソート", "す/す", -1.0);
  model.Bigram("りぶーと/リブート", "する/する", -1.0);
  model.Bigram("りんご/リンゴ", "し/し", -1.8);
  model.Bigram("しゅすい/取水", "した/した", -1.0);
  model.Bigram("ねぼう/寝坊", "し/し", -0.5);
  model.Bigram("いだい/偉大", "さ/さ", -0.5);
  model.Bigram("てがみ/手紙", "す/す", -0.5);
  model.Write();
  Dictionaries built;
  BuildReport report;
  ASSERT_TRUE(RunWithModel(dir, modelDir.path(), /*withSkk=*/false, &built, &report));
  const DicWord* suru = MainWord(built, u"カミ", u"加味");
  const DicWord* common = MainWord(built, u"テガミ", u"手紙");
  ASSERT_NE(nullptr, suru);
  ASSERT_NE(nullptr, common);
  const CompoundCase cases[] = {
      {u"インストール", u"インストール", suru, "し is far likelier after it than alone"},
      {u"ソート", u"ソート", suru, "so is す"},
      {u"リブート", u"リブート", suru, "and する, a unit of its own"},
      {u"リンゴ", u"リンゴ", common, "し only a little likelier"},
      {u"パーク", u"パーク", common, "the model has no pair of it"},
      {u"シュスイ", u"取水", suru, "a plain noun of kanji before した"},
      {u"テガミ", u"手紙", common, "す after kanji is a verb's ending as often"},
  };
  ExpectCompounds(built, cases);
  const DicWord* adjectival = MainWord(built, u"シズカ", u"静か");
  const DicWord* great = MainWord(built, u"イダイ", u"偉大");
  const DicWord* late = MainWord(built, u"ネボウ", u"寝坊");
  ASSERT_NE(nullptr, adjectival);
  ASSERT_NE(nullptr, great);
  ASSERT_NE(nullptr, late);
  EXPECT_NE(adjectival->pos.code, late->pos.code) << "an adjectival noun before し takes する too";
  EXPECT_EQ(adjectival->pos.code, great->pos.code) << "さ after kanji makes a noun of an adjectival one";
  // The new class takes the noun's own cost, not the class's usual one: a
  // rare noun does not rise over its homophones.
  EXPECT_GE(MainWord(built, u"シュスイ", u"取水")->cost, 7000);
  EXPECT_EQ(5u, report.newWordsByOrigin.at("libkkc-data sahen loanwords"));
}

// A katakana noun that juman-dic files as a verbal noun takes する where
// the model does not know it (its corpus lacks much of computing): without
// the class した after it reads as the noun 下 (ログイン下). Only that class
// counts, and only in katakana: juman's kanji nouns are the model's to judge,
// and a reading another word spells in kanji or kana keeps する for that one.
TEST(FrontEndSuruLoanwords, JumanDicsVerbalLoanwordsTakeSuru) {
  LexiconDir dir;
  dir.Write("matrix.def", "1 2\n0 0 0\n0 1 0\n", /*raw=*/true);
  dir.Write("Noun.csv",
            "ログイン,1,1,5000,名詞,一般,*,*,*,*,ログイン,ログイン,ログイン\n"
            "ログアウト,1,1,5000,名詞,一般,*,*,*,*,ログアウト,ログアウト,ログアウト\n"
            "リスト,1,1,5000,名詞,一般,*,*,*,*,リスト,リスト,リスト\n"
            "取水,1,1,7000,名詞,一般,*,*,*,*,取水,シュスイ,シュスイ\n"
            "カキコミ,1,1,5000,名詞,一般,*,*,*,*,カキコミ,カキコミ,カキコミ\n"
            "書き込み,1,1,5000,名詞,一般,*,*,*,*,書き込み,カキコミ,カキコミ\n"
            "手紙,1,1,5000,名詞,一般,*,*,*,*,手紙,テガミ,テガミ\n"
            "加味,1,1,5488,名詞,サ変接続,*,*,*,*,加味,カミ,カミ\n");
  quibtest::TempDir juman;
  ASSERT_TRUE(std::filesystem::create_directories(juman.path() + "/dic"));
  quibtest::WriteText(
      juman.path() + "/dic/ContentW.dic",
      "(名詞 (サ変名詞 ((読み ろぐいん)(見出し語 ログイン)(意味情報 \"代表表記:ログイン/ろぐいん\"))))\n"
      "(名詞 (サ変名詞 ((読み ちぇっくいん)(見出し語 チェックイン))))\n"
      "(名詞 (普通名詞 ((読み りすと)(見出し語 リスト))))\n"
      "(名詞 (サ変名詞 ((読み しゅすい)(見出し語 取水))))\n"
      "(名詞 (サ変名詞 ((読み かきこみ)(見出し語 カキコミ))))\n");
  quibtest::TempDir modelDir;
  kkctest::KkcModelFiles model(modelDir.path(), {"りすと/リスト", "し/し", "する/する"});
  model.Unigram("し/し", -2.0, 0);
  model.Unigram("する/する", -2.5, 0);
  model.Write();
  FrontEndOptions options = LexiconOptions(dir);
  options.kkcModelDir = modelDir.path();
  options.jumanDir = juman.path();
  options.semanticCodes = false;
  Dictionaries built;
  BuildReport report;
  std::string error;
  ASSERT_TRUE(RunFrontEnd(options, &built, &report, &error)) << error;
  const DicWord* suru = MainWord(built, u"カミ", u"加味");
  const DicWord* common = MainWord(built, u"テガミ", u"手紙");
  ASSERT_NE(nullptr, suru);
  ASSERT_NE(nullptr, common);
  const CompoundCase cases[] = {
      {u"ログイン", u"ログイン", suru, "juman-dic's verbal noun, unknown to the model"},
      {u"チェックイン", u"チェックイン", suru, "one only juman-dic has joins as one"},
      {u"ログアウト", u"ログアウト", common, "no source takes it with する"},
      {u"リスト", u"リスト", common, "juman-dic's common noun"},
      {u"シュスイ", u"取水", common, "a kanji noun is the model's to judge"},
      {u"カキコミ", u"カキコミ", common, "書き込み spells the reading: the katakana is for effect"},
  };
  ExpectCompounds(built, cases);
}

}  // namespace
}  // namespace mkdic
