// A pair counted in text changes what `quib convert` writes: two system
// dictionaries are built from one small lexicon written by the test, one
// with a pair table and one without, and the command converts the same
// readings over each. With the default settings the co-occurrence
// selection is on, so the pair's word wins over the word the lexicon puts
// first.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <initializer_list>
#include <string>

#include "dic_config_fixture.h"
#include "support/test_files.h"
#include "tools/mkdic/charset.h"
#include "tools/mkdic/front_end.h"
#include "quib_test_paths.h"

namespace mkdic {
namespace {

// はし: 端 is the cheapest, so it leads without pairs.
const char kNouns[] =
    "端,1,1,4000,名詞,一般,*,*,*,*,端,ハシ,ハシ\n"
    "橋,1,1,5000,名詞,一般,*,*,*,*,橋,ハシ,ハシ\n"
    "箸,1,1,5200,名詞,一般,*,*,*,*,箸,ハシ,ハシ\n";
const char kVerbs[] =
    "食べる,2,2,4000,動詞,自立,*,*,一段,基本形,食べる,タベル,タベル\n"
    "渡る,3,3,4000,動詞,自立,*,*,五段・ラ行,基本形,渡る,ワタル,ワタル\n";
const char kMatrix[] = "4 4\n0 0 0\n0 1 0\n0 2 0\n0 3 0\n";
const char kPairs[] =
    "# made by a test\n"
    "NP\tで\t名詞\tはし\t箸\t動詞,一段\tたべ\t食べ\t5\n"
    "NP\tを\t名詞\tはし\t橋\t動詞,五段・ラ行\tわた\t渡\t5\n"
    "NP\tまで\t名詞\tはし\t箸\t動詞,五段・ラ行\tわた\t渡\t5\n";

using quibtest::Quoted;

class PairConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, mkdir(dir_.File("ipadic").c_str(), 0700));
    WriteLexicon("Noun.csv", kNouns);
    WriteLexicon("Verb.csv", kVerbs);
    quibtest::WriteText(dir_.File("ipadic/matrix.def"), kMatrix);
    quibtest::WriteText(dir_.File("pairs.tsv"), kPairs);
  }

  // Writes the lexicon's file ipadic/NAME from UTF-8 rows (the lexicon's
  // files are EUC-JP).
  void WriteLexicon(const std::string& name, const std::string& rows) {
    std::string euc, error;
    ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", rows, &euc, &error)) << error;
    quibtest::WriteText(dir_.File("ipadic/" + name), euc);
  }

  struct ClauseCase {
    const char* reading;
    const char* expected;  // its clauses, cut by |
  };
  // Each reading converts over the configuration into the clauses expected.
  static void ExpectClauses(const std::string& config, std::initializer_list<ClauseCase> cases) {
    for (const ClauseCase& c : cases) {
      EXPECT_EQ(c.expected, Convert(config, std::string("--clauses ") + c.reading)) << c.reading;
    }
  }

  // Builds the system dictionary into folder `name` (with the pair table
  // or without) and a configuration naming it; answers the configuration.
  std::string Build(const std::string& name, bool pairs) {
    const std::string folder = dir_.File(name);
    const std::string users = dir_.File(name + "-users");
    EXPECT_EQ(0, mkdir(folder.c_str(), 0700));
    EXPECT_EQ(0, mkdir(users.c_str(), 0700));
    FrontEndOptions options;
    options.ipadicDir = dir_.File("ipadic");
    options.mapPath = MKDIC_DEFAULT_MAP;
    if (pairs) options.corpusPairsPath = dir_.File("pairs.tsv");
    options.replacementSubstitutes = substitutes_;
    DicModel model;
    BuildReport report;
    std::string error;
    EXPECT_TRUE(RunFrontEnd(options, &model, &report, &error)) << error;
    const std::string config = dir_.File(name + ".conf");
    EXPECT_TRUE(testing_model::WriteDicAndConfig(model, folder, users, config, &error)) << error;
    return config;
  }

  // The first line `quib convert READING` prints over the configuration.
  static std::string Convert(const std::string& config, const std::string& reading) {
    const std::string command = Quoted(QUIB_TEST_BINARY_DIR "/bin/quib") + " --config " +
                                Quoted(config) + " convert " + reading + " 2>&1";
    return quibtest::FirstLineOf(command);
  }

  quibtest::TempDir dir_;
  // The words the engine's replacement rows need, as the full dictionary
  // adds them.
  bool substitutes_ = false;
};

TEST_F(PairConversion, APairCountedInTextChoosesTheHomophoneItsPartnerTakes) {
  const std::string without = Build("plain", false);
  const std::string with = Build("paired", true);
  const struct {
    const char* reading;
    const char* plain;   // the lexicon's first word
    const char* paired;  // the word the pair names
  } cases[] = {
      {"はしでたべる", "端で食べる", "箸で食べる"},
      {"はしをわたる", "端を渡る", "橋を渡る"},
      // An adverbial particle: 箸's pair holds for まで, 橋's for を only.
      {"はしまでわたる", "端まで渡る", "箸まで渡る"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.plain, Convert(without, c.reading)) << c.reading;
    EXPECT_EQ(c.paired, Convert(with, c.reading)) << c.reading;
  }
}

// Two words read the same stretch with particles of their own, a shorter
// one with more of it (朝 + から against アサカ + ら): the cost of each word
// decides, so a rare longer word no longer takes the particle's first kana.
// Where the longer word is the commoner one, it stays.
TEST_F(PairConversion, ACommonShorterWordWithItsParticleBeatsARareLongerWord) {
  const struct {
    const char* nouns;
    const char* expected;
  } cases[] = {
      {"朝,1,1,3000,名詞,副詞可能,*,*,*,*,朝,アサ,アサ\n"
       "アサカ,1,1,9000,名詞,固有名詞,一般,*,*,*,アサカ,アサカ,アサカ\n",
       "朝から"},
      {"朝,1,1,9000,名詞,副詞可能,*,*,*,*,朝,アサ,アサ\n"
       "アサカ,1,1,3000,名詞,一般,*,*,*,*,アサカ,アサカ,アサカ\n",
       "アサカら"},
  };
  int n = 0;
  for (const auto& c : cases) {
    WriteLexicon("Noun.csv", c.nouns);
    const std::string config = Build("lexicon" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, "あさから")) << c.nouns;
  }
}

// The top cost byte holds every common word, however much commoner it is
// than the byte says: such a shorter word with its particle (日 + が) keeps
// the stretch against a longer bare word (彼我) unless that one is a decade
// likelier by the bytes. A shorter word of a lower byte has no such
// allowance. The lexicon's costs set the bytes by their quantiles here:
// 日 takes byte 1 and 彼我 byte 7 in the first lexicon, 日 byte 5 and 彼我
// byte 10 in the second (木 and the verbs fill the lower and upper steps).
TEST_F(PairConversion, ACommonWordOfTheTopCostByteKeepsItsParticleFromALongerWord) {
  const struct {
    const char* nouns;
    const char* expected;
  } cases[] = {
      {"日,1,1,1000,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "彼我,1,1,2000,名詞,一般,*,*,*,*,彼我,ヒガ,ヒガ\n",
       "日が"},
      {"木,1,1,500,名詞,一般,*,*,*,*,木,キ,キ\n"
       "日,1,1,1000,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "彼我,1,1,2000,名詞,一般,*,*,*,*,彼我,ヒガ,ヒガ\n",
       "彼我"},
  };
  int n = 0;
  for (const auto& c : cases) {
    WriteLexicon("Noun.csv", c.nouns);
    const std::string config = Build("top" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, "ひが")) << c.nouns;
  }
}

// A verb's stem of the top byte has no such allowance: its ending is its
// own, and the byte is the stem's share of the verb. 置 + く + って would
// otherwise take the stretch from 送 + って, a verb of the same byte.
TEST_F(PairConversion, AVerbStemOfTheTopCostByteHasNoAllowance) {
  WriteLexicon("Verb.csv",
               "置く,1,1,1000,動詞,自立,*,*,五段・カ行イ音便,基本形,置く,オク,オク\n"
               "送る,1,1,1000,動詞,自立,*,*,五段・ラ行,基本形,送る,オクル,オクル\n");
  EXPECT_EQ("送って", Convert(Build("verbs", false), "おくって"));
}

// The shorter word may inflect: a godan verb's stem with its euphonic
// ending against an ichidan verb whose stem reads the ending too (置 + いた
// against 老い + た). The commoner verb wins either way.
TEST_F(PairConversion, ACommonShorterVerbWithItsEndingBeatsARareLongerVerb) {
  const struct {
    const char* verbs;
    const char* expected;
  } cases[] = {
      {"置く,1,1,3000,動詞,自立,*,*,五段・カ行イ音便,基本形,置く,オク,オク\n"
       "老いる,1,1,9000,動詞,自立,*,*,一段,基本形,老いる,オイル,オイル\n",
       "置いた"},
      {"置く,1,1,9000,動詞,自立,*,*,五段・カ行イ音便,基本形,置く,オク,オク\n"
       "老いる,1,1,3000,動詞,自立,*,*,一段,基本形,老いる,オイル,オイル\n",
       "老いた"},
  };
  int n = 0;
  for (const auto& c : cases) {
    WriteLexicon("Verb.csv", c.verbs);
    const std::string config = Build("verbs" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, "おいた")) << c.verbs;
  }
}

// A name that reads a common word and its particle (日野 against 日 + の)
// is mostly written with a particle or a title of its own, so where more
// reading follows it bare it must be a decade likelier than the word and
// its particle. Before a title (さん) and at the reading's end the name
// keeps its cost alone; a name far commoner than the word keeps the
// stretch.
TEST_F(PairConversion, ABareNameBeforeMoreReadingNeedsADecadeOverAWordAndItsParticle) {
  const char* const kOthers =
      "木,1,1,500,名詞,一般,*,*,*,*,木,キ,キ\n"
      "海,1,1,1000,名詞,一般,*,*,*,*,海,ウミ,ウミ\n"
      "さん,1,1,1000,名詞,接尾,人名,*,*,*,さん,サン,サン\n"
      "輩,1,1,1000,名詞,接尾,一般,*,*,*,輩,ハイ,ハイ\n";
  const struct {
    const char* nouns;
    const char* reading;
    const char* expected;
  } cases[] = {
      {"日,1,1,1200,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "日野,1,1,1300,名詞,固有名詞,人名,姓,*,*,日野,ヒノ,ヒノ\n",
       "ひのうみ", "日の海"},
      // A predicate's stem (入 of 入る) reads the suffix's syllables (輩):
      // the verb follows, not the suffix.
      {"日,1,1,1200,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "日野,1,1,1300,名詞,固有名詞,人名,姓,*,*,日野,ヒノ,ヒノ\n",
       "ひのはいる", "日の入る"},
      {"日,1,1,1200,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "日野,1,1,1300,名詞,固有名詞,人名,姓,*,*,日野,ヒノ,ヒノ\n",
       "ひのさん", "日野さん"},
      {"日,1,1,1200,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "日野,1,1,1300,名詞,固有名詞,人名,姓,*,*,日野,ヒノ,ヒノ\n",
       "ひの", "日野"},
      {"日,1,1,9000,名詞,一般,*,*,*,*,日,ヒ,ヒ\n"
       "日野,1,1,500,名詞,固有名詞,人名,姓,*,*,日野,ヒノ,ヒノ\n",
       "ひのうみ", "日野海"},
  };
  WriteLexicon("Verb.csv", "入る,2,2,1000,動詞,自立,*,*,五段・ラ行,基本形,入る,ハイル,ハイル\n");
  int n = 0;
  for (const auto& c : cases) {
    WriteLexicon("Noun.csv", std::string(kOthers) + c.nouns);
    const std::string config = Build("names" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, c.reading)) << c.nouns << c.reading;
  }
}

// A reading may open with ancillary words (て, ね, は) standing for an
// unseen word before it, and the shorter first clause of the alternative
// pick keeps that run rather than a word inside it. A word that reads the
// run's syllables and goes on with particles of its own (手 + が) is no
// such word: where it is the cheaper reading of those syllables it stays a
// shorter first clause, so a name that swallows the particle and the next
// word's first kana (手賀は|慣れる) is weighed against it. A name with its
// own particle before a predicate stays, and so does a run whose word's
// particles cost more than the run (葉 + かな against は|必ず).
TEST_F(PairConversion, AWordAndItsParticleAtTheStartAreWeighedAgainstANameReadAcrossThem) {
  WriteLexicon("Noun.csv",
               "手,1,1,3000,名詞,一般,*,*,*,*,手,テ,テ\n"
               "手賀,1,1,7000,名詞,固有名詞,地域,一般,*,*,手賀,テガ,テガ\n"
               "葉,1,1,6000,名詞,一般,*,*,*,*,葉,ハ,ハ\n");
  WriteLexicon("Verb.csv",
               "離れる,2,2,3000,動詞,自立,*,*,一段,基本形,離れる,ハナレル,ハナレル\n"
               "慣れる,2,2,4000,動詞,自立,*,*,一段,基本形,慣れる,ナレル,ナレル\n"
               "行く,3,3,3000,動詞,自立,*,*,五段・カ行促音便,基本形,行く,イク,イク\n");
  WriteLexicon("Adverb.csv", "必ず,1,1,3000,副詞,一般,*,*,*,*,必ず,カナラズ,カナラズ\n");
  ExpectClauses(Build("lexicon", false), {{"てがはなれる", "手が|離れる"},
                                          {"てがにいく", "手賀に|行く"},
                                          {"はかならず", "は|必ず"}});
}

// The same holds for the slot's first pick: where no longer word reads
// across the particle, a word and its particle that read the opening
// run's syllables (羽 + が against は and 値 + が) take the start where
// they are the cheaper reading.
TEST_F(PairConversion, AWordAndItsParticleTakeTheStartFromACostlierRun) {
  WriteLexicon("Noun.csv",
               "羽,1,1,3000,名詞,一般,*,*,*,*,羽,ハネ,ハネ\n"
               "値,1,1,3000,名詞,一般,*,*,*,*,値,ネ,ネ\n");
  WriteLexicon("Verb.csv",
               "生える,2,2,3000,動詞,自立,*,*,一段,基本形,生える,ハエル,ハエル\n"
               "這える,2,2,6000,動詞,自立,*,*,一段,基本形,這える,ハエル,ハエル\n");
  ExpectClauses(Build("lexicon", false), {{"はねがはえた", "羽が|生えた"}});
}

// The run's price leaves out the unseen word it stands for, so a word and
// its particle a few steps dearer than the run still take the start (歯 +
// が against は and a name read across が); a word far dearer leaves the
// run standing. A numeral is no such word: it takes a counter far more
// often than a bare particle (に|似た, not 二 + に|他).
TEST_F(PairConversion, AWordAndItsParticleWithinADecadeOfTheRunTakeTheStart) {
  // Words of spread costs, so that the cost bytes follow the costs below.
  std::string fillers;
  for (int i = 0; i < 40; ++i) {
    fillers += "詰" + std::to_string(i) + ",1,1," + std::to_string(1000 + 250 * i) +
               ",名詞,一般,*,*,*,*,詰,ツメ,ツメ\n";
  }
  WriteLexicon("Verb.csv",
               "立つ,2,2,3000,動詞,自立,*,*,五段・タ行,基本形,立つ,タツ,タツ\n"
               "経る,2,2,3000,動詞,自立,*,*,一段,基本形,経る,ヘル,ヘル\n"
               "知る,2,2,3000,動詞,自立,*,*,五段・ラ行,基本形,知る,シル,シル\n"
               "似る,2,2,3000,動詞,自立,*,*,一段,基本形,似る,ニル,ニル\n");
  const struct {
    int cost;  // of 歯, 名 and 二
    const char* teeth;
    const char* name;
    const char* similar;
  } cases[] = {
      {2500, "歯が|立たない", "名も|知らない", "に|似た"},
      {4000, "芳賀|立たない", nullptr, "に|似た"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string cost = std::to_string(c.cost);
    WriteLexicon("Noun.csv", fillers + "歯,1,1," + cost + ",名詞,一般,*,*,*,*,歯,ハ,ハ\n" +
                                 "名,1,1," + cost + ",名詞,一般,*,*,*,*,名,ナ,ナ\n" +
                                 "二,1,1," + cost + ",名詞,数,*,*,*,*,二,ニ,ニ\n" +
                                 "芳賀,1,1,4000,名詞,固有名詞,人名,姓,*,*,芳賀,ハガ,ハガ\n"
                                 "模試,1,1,4000,名詞,一般,*,*,*,*,模試,モシ,モシ\n"
                                 "他,1,1,2000,名詞,一般,*,*,*,*,他,タ,タ\n");
    const std::string config = Build("decade" + std::to_string(n++), false);
    EXPECT_EQ(c.teeth, Convert(config, "--clauses はがたたない")) << c.cost;
    if (c.name != nullptr) EXPECT_EQ(c.name, Convert(config, "--clauses なもしらない")) << c.cost;
    EXPECT_EQ(c.similar, Convert(config, "--clauses ににた")) << c.cost;
  }
}

// Two words of one reading whose clauses the dependency classes try in
// turn: the adverbial noun 以後 is tried before the plain noun 囲碁, and the
// first the dictionary confirmed took the clause however rare it was. A
// word of a later class that is far commoner wins; a rarer one does not.
TEST_F(PairConversion, AFarCommonerWordOfALaterClassWinsTheClause) {
  const struct {
    const char* nouns;
    const char* expected;
  } cases[] = {
      {"以後,1,1,9000,名詞,副詞可能,*,*,*,*,以後,イゴ,イゴ\n"
       "囲碁,1,1,3000,名詞,一般,*,*,*,*,囲碁,イゴ,イゴ\n",
       "囲碁に"},
      {"以後,1,1,3000,名詞,副詞可能,*,*,*,*,以後,イゴ,イゴ\n"
       "囲碁,1,1,9000,名詞,一般,*,*,*,*,囲碁,イゴ,イゴ\n",
       "以後に"},
  };
  int n = 0;
  for (const auto& c : cases) {
    WriteLexicon("Noun.csv", c.nouns);
    const std::string config = Build("lexicon" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, "いごに")) << c.nouns;
  }
  // An adverb with the particle に and a noun that takes な, whose に is
  // its own ending: two rows of one stretch.
  const struct {
    const char* adverb;
    const char* noun;
    const char* expected;
  } endings[] = {
      {"清穏,1,1,9000,副詞,一般,*,*,*,*,清穏,セイオン,セイオン\n",
       "静穏,1,1,3000,名詞,形容動詞語幹,*,*,*,*,静穏,セイオン,セイオン\n", "静穏に"},
      {"清穏,1,1,3000,副詞,一般,*,*,*,*,清穏,セイオン,セイオン\n",
       "静穏,1,1,9000,名詞,形容動詞語幹,*,*,*,*,静穏,セイオン,セイオン\n", "清穏に"},
  };
  for (const auto& c : endings) {
    WriteLexicon("Noun.csv", c.noun);
    WriteLexicon("Adverb.csv", c.adverb);
    const std::string config = Build("lexicon" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, "せいおんに")) << c.adverb << c.noun;
  }
  // An interjection in kana after another clause is as common as the model
  // writes its kana, not as its own cost says (the kana's usage went to the
  // particle): a far cheaper noun of the reading does not take its clause.
  // An interjection written otherwise, a kana adverb, or an interjection
  // opening the sentence has only its cost.
  const struct {
    const char* other;
    const char* file;
    const char* reading;
    const char* expected;
  } kana[] = {
      {"いえ,1,1,9000,感動詞,*,*,*,*,*,いえ,イエ,イエ\n", "Interjection.csv", "はし、いえ",
       "端、いえ"},
      {"イエ,1,1,9000,感動詞,*,*,*,*,*,イエ,イエ,イエ\n", "Interjection.csv", "はし、いえ",
       "端、家"},
      {"いえ,1,1,9000,副詞,一般,*,*,*,*,いえ,イエ,イエ\n", "Adverb.csv", "はし、いえ", "端、家"},
      {"いえ,1,1,9000,感動詞,*,*,*,*,*,いえ,イエ,イエ\n", "Interjection.csv", "いえ", "家"},
  };
  for (const auto& c : kana) {
    WriteLexicon("Noun.csv",
                 "家,1,1,3000,名詞,一般,*,*,*,*,家,イエ,イエ\n"
                 "端,1,1,3000,名詞,一般,*,*,*,*,端,ハシ,ハシ\n");
    WriteLexicon("Adverb.csv", "");
    WriteLexicon("Interjection.csv", "");
    WriteLexicon(c.file, c.other);
    const std::string config = Build("lexicon" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, c.reading)) << c.other << c.reading;
  }
  // A longer word that reads on past a shorter one's particle (人 + は
  // against 日 + とは) is weighed against the shorter word with the price of
  // its particles: as common as the adverbial noun, the later class's noun
  // wins; far rarer, it does not.
  const struct {
    const char* nouns;
    const char* expected;
  } longer[] = {
      {"日,1,1,3000,名詞,副詞可能,*,*,*,*,日,ヒ,ヒ\n"
       "人,1,1,3000,名詞,一般,*,*,*,*,人,ヒト,ヒト\n",
       "人は"},
      {"日,1,1,3000,名詞,副詞可能,*,*,*,*,日,ヒ,ヒ\n"
       "人,1,1,9000,名詞,一般,*,*,*,*,人,ヒト,ヒト\n",
       "日とは"},
  };
  for (const auto& c : longer) {
    WriteLexicon("Noun.csv", c.nouns);
    WriteLexicon("Adverb.csv", "");
    WriteLexicon("Interjection.csv", "");
    const std::string config = Build("lexicon" + std::to_string(n++), false);
    EXPECT_EQ(c.expected, Convert(config, "ひとは")) << c.nouns;
  }
}

// Two cuts of one stretch reach as far: 夏 + や|際 and 夏|野菜. The
// dependency values and the rules do not tell them apart, so the cut after
// the longer first clause stood; the prices of the words and their
// particles do (the first cut needs a particle more), and the cut falls
// after 夏.
TEST_F(PairConversion, TheLikelierCutOfAStretchWins) {
  substitutes_ = true;
  WriteLexicon("Noun.csv",
               "夏,1,1,3000,名詞,副詞可能,*,*,*,*,夏,ナツ,ナツ\n"
               "野菜,1,1,3000,名詞,一般,*,*,*,*,野菜,ヤサイ,ヤサイ\n"
               "際,1,1,9000,名詞,一般,*,*,*,*,際,サイ,サイ\n"
               "橋,1,1,3000,名詞,一般,*,*,*,*,橋,ハシ,ハシ\n");
  ExpectClauses(Build("lexicon", false), {{"なつやさいをたべる", "夏|野菜を|食べる"},
                                          {"なつやさいのはしをわたる", "夏|野菜の|橋を|渡る"}});
}

// The longest first words need not give the cut: 朝起き and the family
// name 浅尾 read more of あさおきて than 朝, and after 浅尾 the verb 来る
// reads the rest. Where no boundary rule names a third cut, the next
// shorter pick (朝) is tried as well, so the path after it is weighed and
// its likelier words win.
TEST_F(PairConversion, TheNextShorterCutIsWeighedWhereNoRuleNamesOne) {
  WriteLexicon("Noun.csv",
               "朝,1,1,3000,名詞,副詞可能,*,*,*,*,朝,アサ,アサ\n"
               "浅尾,1,1,5000,名詞,固有名詞,人名,姓,*,*,浅尾,アサオ,アサオ\n"
               "朝起き,1,1,6000,名詞,一般,*,*,*,*,朝起き,アサオキ,アサオキ\n"
               "顔,1,1,3000,名詞,一般,*,*,*,*,顔,カオ,カオ\n");
  WriteLexicon("Verb.csv",
               std::string(kVerbs) +
                   "起きる,2,2,3000,動詞,自立,*,*,一段,基本形,起きる,オキル,オキル\n"
                   "着る,2,2,4000,動詞,自立,*,*,一段,基本形,着る,キル,キル\n"
                   "来る,2,2,3000,動詞,自立,*,*,カ変・来ル,基本形,来る,クル,クル\n"
                   "洗う,3,3,4000,動詞,自立,*,*,五段・ワ行促音便,基本形,洗う,アラウ,アラウ\n");
  ExpectClauses(Build("lexicon", false), {{"あさおきてかおをあらう", "朝|起きて|顔を|洗う"},
                                          {"あさおきたらかおをあらう", "朝|起きたら|顔を|洗う"}});
}

// A clause between two others may be given a word by its relation with
// either: 書く goes with 端, and only 箸 with ある. Where the relation with
// the clause before chose the common word and the relation after names a
// far rarer homophone, the common word stays; a homophone that is not far
// rarer still takes the clause. 核派 and 市 give the stretch a second cut
// (かくは|し), as the full dictionary's words do.
TEST_F(PairConversion, ARareHomophonesLaterPairDoesNotReplaceTheEarlierPairsWord) {
  const struct {
    const char* nouns;
    const char* expected;
  } cases[] = {
      {"端,1,1,3000,名詞,形容動詞語幹,*,*,*,*,端,ハシ,ハシ\n"
       "箸,1,1,9000,名詞,一般,*,*,*,*,箸,ハシ,ハシ\n"
       "核派,1,1,9000,名詞,一般,*,*,*,*,核派,カクハ,カクハ\n"
       "市,1,1,9000,名詞,一般,*,*,*,*,市,シ,シ\n",
       "書く端がある"},
      {"端,1,1,4000,名詞,形容動詞語幹,*,*,*,*,端,ハシ,ハシ\n"
       "箸,1,1,4000,名詞,一般,*,*,*,*,箸,ハシ,ハシ\n"
       "核派,1,1,9000,名詞,一般,*,*,*,*,核派,カクハ,カクハ\n"
       "市,1,1,9000,名詞,一般,*,*,*,*,市,シ,シ\n",
       "書く箸がある"},
  };
  quibtest::WriteText(dir_.File("pairs.tsv"),
                      "# made by a test\n"
                      "VN\t-\t動詞,五段・カ行イ音便\tか\t書\t名詞\tはし\t端\t5\n"
                      "NP\tが\t名詞\tはし\t箸\t動詞,五段・ラ行\tあ\tあ\t5\n");
  WriteLexicon("Verb.csv", std::string(kVerbs) +
                                "書く,3,3,4000,動詞,自立,*,*,五段・カ行イ音便,基本形,書く,カク,カク\n"
                                "ある,3,3,3000,動詞,自立,*,*,五段・ラ行,基本形,ある,アル,アル\n");
  int n = 0;
  for (const auto& c : cases) {
    WriteLexicon("Noun.csv", c.nouns);
    const std::string config = Build("lexicon" + std::to_string(n++), true);
    EXPECT_EQ(c.expected, Convert(config, "かくはしがある")) << c.nouns;
  }
}

}  // namespace
}  // namespace mkdic
