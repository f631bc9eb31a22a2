// Pairs from libkkc-data's trigrams: the reader of the model's bigram and
// trigram records (written by the test in the model's layout) finds the
// noun, particle and predicate triples whose noun makes the predicate
// likelier, backing off where a bigram is missing; the triples become pair
// rows with the dictionary's classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <marisa.h>

#include "support/test_files.h"
#include "tools/kkc_model_files.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/pairs.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

// A dictionary word of the notation, from the model's tag number `tag`.
DicWord word(const char16_t* notation, uint16_t tag) {
  DicWord w;
  w.notation = notation;
  w.sources = {tag};
  return w;
}

// A triple of the model: a word, a particle (or ending) and a word.
KkcTriple triple(const char* r1, const char* n1, const char* particle, const char* r3,
                 const char* n3, double lift) {
  KkcTriple t;
  t.first.reading = r1;
  t.first.notation = n1;
  t.particle = particle;
  t.third.reading = r3;
  t.third.notation = n3;
  t.lift = lift;
  return t;
}

using kkctest::KkcModelFiles;

const std::vector<std::string> kKeys = {"はし/箸", "はし/橋", "で/で", "を/を",
                                         "たべ/食べ", "わた/渡", "</s>"};

std::vector<KkcTriple> Read(const std::string& dir, double minLift, std::string* error) {
  std::vector<KkcTriple> out;
  EXPECT_TRUE(ReadKkcParticleTriples(
      dir, {"で", "を"}, minLift, [&](const KkcTriple& t) { out.push_back(t); }, error))
      << *error;
  return out;
}

TEST(KkcPairs, TheTriplesWhoseNounMakesThePredicateLikelierAfterItsParticle) {
  quibtest::TempDir dir;
  KkcModelFiles model(dir.path(), kKeys);
  model.Unigram("で/で", -2.0, -0.5);
  model.Unigram("を/を", -2.0, -0.5);
  model.Unigram("わた/渡", -4.0, 0);
  model.Bigram("はし/箸", "で/で", -1.0);
  model.Bigram("はし/橋", "で/で", -1.0);
  model.Bigram("はし/橋", "を/を", -1.0);
  model.Bigram("はし/箸", "はし/橋", -3.0);
  model.Bigram("で/で", "たべ/食べ", -3.0);
  model.Bigram("はし/橋", "</s>", -1.0);
  model.Trigram("はし/箸", "で/で", "たべ/食べ", -1.0);   // lift 2
  model.Trigram("はし/橋", "で/で", "たべ/食べ", -2.8);   // lift 0.2
  model.Trigram("はし/橋", "を/を", "わた/渡", -1.5);     // backed off: lift 3
  model.Trigram("はし/箸", "はし/橋", "たべ/食べ", -0.5); // no particle between
  model.Trigram("はし/橋", "を/を", "</s>", -0.5);        // the sentence end
  model.Write();

  std::string error;
  const std::vector<KkcTriple> triples = Read(dir.path(), 0.5, &error);
  std::vector<std::string> got;
  for (const KkcTriple& t : triples) {
    got.push_back(t.first.notation + " " + t.particle + " " + t.third.notation);
    EXPECT_NEAR(-1.0, t.particleLog10Prob, 0.001) << "P(particle | noun), the bigram's";
    if (t.third.notation == "食べ") {
      EXPECT_NEAR(2.0, t.lift, 0.001);
      EXPECT_NEAR(-1.0, t.log10Prob, 0.001);
    } else {
      EXPECT_NEAR(3.0, t.lift, 0.001) << "back-off(を) + P(渡)";
      EXPECT_NEAR(-1.5, t.log10Prob, 0.001);
    }
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ((std::vector<std::string>{"橋 を 渡", "箸 で 食べ"}), got);
  EXPECT_EQ(3u, Read(dir.path(), 0.1, &error).size()) << "橋 で 食べ at a lower floor";

  // A damaged record file names itself.
  quibtest::WriteText(dir.File("data.3gram"), std::string(15, 'x'));
  EXPECT_FALSE(ReadKkcParticleTriples(dir.path(), {"で"}, 0.5, [](const KkcTriple&) {}, &error));
  EXPECT_NE(std::string::npos, error.find("data.3gram")) << error;
}

// The triples the pairs are read from: the case particles' and the
// modifiers' apart. The model writes the stems of いる, 来る and する in kana
// as the units of the endings い, く and す; after a case particle they are
// the verbs, except where the units spell the copula or the quotation.
// The forms of する it keeps whole are read as the stem the dictionary has.
TEST(KkcPairs, KanaStemsThatAreAlsoEndingsAreReadAsPredicatesAfterACaseParticle) {
  struct Case {
    const char* first;
    const char* particle;
    const char* third;
    const char* readAs;           // "case", "modifier" or "" for left out
    const char* stem = nullptr;   // the third unit as read, where it is another
  };
  const Case cases[] = {
      {"こども/子供", "が/が", "い/い", "case"},      // 子供 が い る
      {"いえ/家", "に/に", "く/く", "case"},          // 家 に く る
      {"だいじ/大事", "に/に", "す/す", "case"},      // 大事 に す る
      {"き/気", "が/が", "する/する", "case", "す"},   // 気 が する
      {"くるま/車", "で/で", "すれ/すれ", "case", "す"},  // not the copula
      {"おと/音", "が/が", "した/した", "case", "し"},
      {"き/気", "に/に", "して/して", "case", "し"},
      {"いえ/家", "に/に", "たべ/食べ", "case"},
      {"えき/駅", "まで/まで", "い/行", "case"},      // 駅 まで 行 く
      {"わたし/私", "で/で", "す/す", ""},            // the copula です
      {"いえ/家", "と/と", "い/い", ""},              // と い う
      {"いえ/家", "に/に", "つ/つ", ""},              // に つ い て
      {"いえ/家", "と/と", "の/の", ""},              // と の
      {"い/い", "が/が", "たべ/食べ", ""},            // an ending is no noun
      {"たか/高", "い/い", "いえ/家", "modifier"},
      {"いえ/家", "の/の", "こども/子供", "modifier"},
      {"たか/高", "い/い", "が/が", ""},              // a particle is no noun
  };
  quibtest::TempDir dir;
  std::vector<std::string> keys = {"</s>"};
  for (const Case& c : cases) {
    for (const char* k : {c.first, c.particle, c.third}) {
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
  }
  KkcModelFiles model(dir.path(), keys);
  for (const Case& c : cases) {
    model.Bigram(c.first, c.particle, -1.0);
    model.Trigram(c.first, c.particle, c.third, -1.0);
  }
  model.Write();

  for (const bool modifiers : {true, false}) {
    std::vector<KkcTriple> caseTriples, modifierTriples;
    std::string error;
    ASSERT_TRUE(ReadKkcPairTriples(dir.path(), 0.5, 0.5, modifiers, &caseTriples,
                                   &modifierTriples, &error))
        << error;
    std::map<std::string, std::string> got;
    for (const KkcTriple& t : caseTriples)
      got[t.first.notation + " " + t.particle + " " + t.third.notation] = "case";
    for (const KkcTriple& t : modifierTriples)
      got[t.first.notation + " " + t.particle + " " + t.third.notation] = "modifier";
    for (const Case& c : cases) {
      std::string r1, n1, r3, n3;
      ASSERT_TRUE(SplitKkcKey(c.first, &r1, &n1) && SplitKkcKey(c.third, &r3, &n3));
      const std::string particle = std::string(c.particle).substr(0, std::string(c.particle).find('/'));
      const std::string key = n1 + " " + particle + " " + (c.stem != nullptr ? c.stem : n3);
      const std::string want = !modifiers && std::string(c.readAs) == "modifier" ? "" : c.readAs;
      const auto it = got.find(key);
      EXPECT_EQ(want, it == got.end() ? "" : it->second) << key << (modifiers ? "" : " (no modifiers)");
    }
  }
  // The modifiers' floor is their own.
  std::vector<KkcTriple> caseTriples, modifierTriples;
  std::string error;
  ASSERT_TRUE(ReadKkcPairTriples(dir.path(), 0.5, 9.0, true, &caseTriples, &modifierTriples,
                                 &error))
      << error;
  EXPECT_EQ(9u, caseTriples.size());
  EXPECT_TRUE(modifierTriples.empty());
}

TEST(KkcPairs, TriplesBecomePairRowsOfTheDictionarysNounsAndPredicates) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,一段", "名詞,サ変接続,*,*,*"};
  model.records = {
      {ReadingCodeOf("きしゃ"), {word(u"汽車", 0), word(u"帰社", 2)}},
      {ReadingCodeOf("たべ"), {word(u"食べ", 1)}},
      {ReadingCodeOf("はし"), {word(u"橋", 0), word(u"箸", 0)}},
  };
  // P(箸) 10^-4, P(で | 箸) 10^-1, P(食べ | 箸 で) 10^-1: the two go
  // together 10^-6 of the words.
  KkcTriple chopsticks = triple("はし", "箸", "で", "たべ", "食べ", 2.04);
  chopsticks.first.log10Prob = -4;
  chopsticks.particleLog10Prob = -1;
  chopsticks.log10Prob = -1;
  size_t unknown = 0;
  const std::vector<CorpusPair> pairs = PairsOfKkcTriples(
      {chopsticks,
       triple("きしゃ", "汽車", "で", "きしゃ", "帰社", 0.5),  // a サ変 noun as the predicate
       triple("たべ", "食べ", "を", "はし", "橋", 1.0),         // a verb is no first word
       triple("はし", "橋", "を", "わた", "渡", 1.0)},          // 渡 is not in the dictionary
      model, &unknown);
  EXPECT_EQ(2u, unknown);
  ASSERT_EQ(2u, pairs.size());
  EXPECT_EQ(CorpusPair::Kind::kNounPredicate, pairs[0].kind);
  EXPECT_EQ("で", pairs[0].particle);
  EXPECT_EQ("名詞", pairs[0].first.wordClass);
  EXPECT_EQ("箸", pairs[0].first.notation);
  EXPECT_EQ("動詞,一段", pairs[0].second.wordClass);
  EXPECT_EQ(20u, pairs[0].count) << "ten times the lift";
  EXPECT_NEAR(ModelPairFrequency(-6), pairs[0].frequency, 1e-9) << "how often they go together";
  EXPECT_NEAR(1.0, ModelPairFrequency(-6), 1e-9) << "in a text of a million words";
  EXPECT_EQ("帰社", pairs[1].second.notation);
  EXPECT_EQ("名詞", pairs[1].second.wordClass);
  EXPECT_EQ(5u, pairs[1].count);
}

// 川 and 橋 (nouns with a homophone each) and the stem わた, written 渡 and
// わた, of a godan verb.
DicModel WataModel() {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・ラ行"};
  model.records = {
      {ReadingCodeOf("かわ"), {word(u"川", 0), word(u"皮", 0)}},
      {ReadingCodeOf("はし"), {word(u"橋", 0), word(u"箸", 0)}},
      {ReadingCodeOf("わた"), {word(u"わた", 1), word(u"渡", 1)}},
  };
  return model;
}

// A noun, a particle and the stem わた written n3.
KkcTriple WataTriple(const char* r1, const char* n1, const char* particle, const char* n3,
                     double lift, double log10Prob) {
  KkcTriple t;
  t.first.reading = r1;
  t.first.notation = n1;
  t.particle = particle;
  t.third.reading = "わた";
  t.third.notation = n3;
  t.lift = lift;
  t.log10Prob = log10Prob;
  return t;
}

// The stem わた is written 渡 and わた in the model: after one noun and
// particle the pair names only the notation the model makes likeliest
// there, whichever the reading's usage order puts first.
TEST(KkcPairs, OfAPredicatesNotationsAfterOneNounAndParticleTheLikeliestIsPaired) {
  const DicModel model = WataModel();
  auto triple = [](const char* r1, const char* n1, const char* particle, const char* n3,
                   double log10Prob) { return WataTriple(r1, n1, particle, n3, 1.0, log10Prob); };
  size_t unknown = 0;
  const std::vector<CorpusPair> pairs = PairsOfKkcTriples(
      {triple("はし", "橋", "を", "わた", -1.77), triple("はし", "橋", "を", "渡", -1.74),
       triple("かわ", "川", "を", "わた", -2.24), triple("かわ", "川", "を", "渡", -1.20),
       triple("かわ", "川", "が", "わた", -1.00)},  // another particle: its own choice
      model, &unknown);
  std::vector<std::string> got;
  for (const CorpusPair& p : pairs)
    got.push_back(p.first.notation + " " + p.particle + " " + p.second.notation);
  EXPECT_EQ((std::vector<std::string>{"橋 を 渡", "川 を 渡", "川 が わた"}), got);
  EXPECT_EQ(0u, unknown);
}

// The lift floor applies after the likeliest notation is chosen: a
// notation whose lift falls short still keeps a less likely one of its
// reading from being paired in its place (川 を わた, though it clears the
// floor, loses to 川 を 渡, which does not).
TEST(KkcPairs, TheLikeliestNotationIsChosenBeforeTheLiftFloor) {
  const DicModel model = WataModel();
  const auto triple = WataTriple;
  const std::vector<KkcTriple> triples = {
      triple("はし", "橋", "を", "渡", 0.9, -1.74), triple("はし", "橋", "を", "わた", 0.3, -1.77),
      triple("かわ", "川", "を", "渡", 0.2, -1.20), triple("かわ", "川", "を", "わた", 0.9, -2.24),
      triple("かわ", "川", "が", "わた", 0.1, -1.00)};
  const struct {
    double minLift;
    std::vector<std::string> want;
  } cases[] = {
      {0.4, {"橋 を 渡"}},
      {0.2, {"橋 を 渡", "川 を 渡"}},
      {0.0, {"橋 を 渡", "川 を 渡", "川 が わた"}},
  };
  for (const auto& c : cases) {
    size_t unknown = 0;
    std::vector<std::string> got;
    for (const CorpusPair& p : PairsOfKkcTriples(triples, model, &unknown, c.minLift))
      got.push_back(p.first.notation + " " + p.particle + " " + p.second.notation);
    EXPECT_EQ(c.want, got) << "floor " << c.minLift;
    EXPECT_EQ(0u, unknown) << "a triple under the floor is no unknown word";
  }
}

// The model's unit of a godan verb ends at its stem (い/行, then き/き), so
// いき after a noun and a particle is also 行 and the kana き, and that
// competes with the reading's own units: 生き pairs with 理想, after which
// the model makes it likelier than 行 + き, but not with 仕事, after which
// 行 + き is likelier, nor with 旅行, whose trigram of 行 the model backs off
// to (the back-off of 旅行 に, then に 行).
TEST(KkcPairs, AStemAndOneKanaOfAnotherVerbCompeteWithAReadingsOwnUnits) {
  quibtest::TempDir dir;
  KkcModelFiles files(dir.path(), {"い/行", "いき/生き", "き/き", "に/に", "りそう/理想",
                                   "しごと/仕事", "りょこう/旅行", "</s>"});
  files.Bigram("い/行", "き/き", -0.5);
  files.Bigram("りょこう/旅行", "に/に", -1.0, -0.2);
  files.Bigram("に/に", "い/行", -1.0);
  files.Write();
  KkcBigramModel bigrams;
  std::string error;
  ASSERT_TRUE(bigrams.Load(dir.path(), &error)) << error;
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・カ行促音便", "動詞,自立,*,*,一段"};
  model.records = {
      {ReadingCodeOf("りそう"), {word(u"理想", 0)}},
      {ReadingCodeOf("しごと"), {word(u"仕事", 0)}},
      {ReadingCodeOf("りょこう"), {word(u"旅行", 0)}},
      {ReadingCodeOf("い"), {word(u"行", 1)}},
      {ReadingCodeOf("いき"), {word(u"生き", 2)}},
  };
  const auto scored = [](const char* r1, const char* n1, const char* r3, const char* n3,
                         double lift, double log10Prob) {
    KkcTriple t = triple(r1, n1, "に", r3, n3, lift);
    t.log10Prob = log10Prob;
    return t;
  };
  std::vector<KkcTriple> triples = {
      scored("りそう", "理想", "いき", "生き", 2.0, -1.0),
      scored("りそう", "理想", "い", "行", 0.1, -2.0),
      scored("しごと", "仕事", "いき", "生き", 0.5, -3.0),
      scored("しごと", "仕事", "い", "行", 0.3, -1.0),
      scored("りょこう", "旅行", "いき", "生き", 0.5, -3.0),
  };
  std::vector<std::string> got;
  for (const KkcTriple& t : StemAndKanaTriples(triples, model, bigrams)) {
    EXPECT_TRUE(t.stemAndKana);
    char prob[16];
    std::snprintf(prob, sizeof prob, "%.1f", t.log10Prob);
    got.push_back(t.first.notation + " " + t.particle + " " + t.third.reading + " " +
                  t.third.notation + " " + prob);
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ((std::vector<std::string>{"仕事 に いき 行き -1.5", "旅行 に いき 行き -1.7",
                                      "理想 に いき 行き -2.5"}),
            got);
  const auto pairs = [&](const std::vector<KkcTriple>& from) {
    size_t unknown = 0;
    std::vector<std::string> out;
    for (const CorpusPair& p : PairsOfKkcTriples(from, model, &unknown, 0.2))
      out.push_back(p.first.notation + " " + p.particle + " " + p.second.notation);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"仕事 に 生き", "仕事 に 行", "旅行 に 生き", "理想 に 生き"}),
            pairs(triples));
  const std::vector<KkcTriple> split = StemAndKanaTriples(triples, model, bigrams);
  triples.insert(triples.end(), split.begin(), split.end());
  EXPECT_EQ((std::vector<std::string>{"仕事 に 行", "理想 に 生き"}), pairs(triples));
}

// Where a noun's own trigrams leave a reading unpaired, the particle's
// choice stands in: after に the model makes 行 likelier than 言, though
// alone 言 is the likelier. A noun whose likeliest kanji notation there is
// the particle's choice gets the pair (海 に 行), ranked by the particle's
// margin; a noun with a pair of its own (友達 に 言), a noun that prefers
// the other notation, and a particle that chooses the usual notation
// anyway (と) get none. The kana stem い (いる) takes no part, but a noun's
// own pair of the same verb in kana (風邪 を ひ) is its choice, and a
// particle after which the reading is likelier in kana (が あ) chooses none.
TEST(KkcPairs, TheParticlesChoiceStandsInWhereTheNounHasNoPair) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・カ行促音便", "動詞,自立,*,*,五段・ワ行促音便",
                "動詞,自立,*,*,一段", "動詞,自立,*,*,五段・カ行イ音便", "動詞,自立,*,*,五段・ラ行"};
  model.records = {
      {ReadingCodeOf("うみ"), {word(u"海", 0), word(u"膿", 0)}},
      {ReadingCodeOf("ともだち"), {word(u"友達", 0), word(u"友だち", 0)}},
      {ReadingCodeOf("かべ"), {word(u"壁", 0), word(u"カベ", 0)}},
      {ReadingCodeOf("い"), {word(u"言", 2), word(u"行", 1), word(u"い", 3)}},
      {ReadingCodeOf("かぜ"), {word(u"風邪", 0), word(u"風", 0)}},
      {ReadingCodeOf("つな"), {word(u"綱", 0), word(u"ツナ", 0)}},
      {ReadingCodeOf("ひ"), {word(u"弾", 4), word(u"引", 4), word(u"ひ", 4)}},
      {ReadingCodeOf("さ"), {word(u"差", 0), word(u"佐", 0)}},
      {ReadingCodeOf("かね"), {word(u"金", 0), word(u"鐘", 0)}},
      {ReadingCodeOf("あ"), {word(u"会", 2), word(u"有", 5), word(u"あ", 5)}},
  };
  // P(行 | に) = 10^-2.5, P(言 | に) = 10^-3; alone 言 is the likelier.
  auto t = [](const char* r1, const char* n1, const char* particle, const char* n3,
              double log10Prob, double afterParticle) {
    KkcTriple k = triple(r1, n1, particle, "い", n3, log10Prob - afterParticle);
    k.log10Prob = log10Prob;
    k.third.log10Prob = std::string(n3) == "言" ? -3.87 : std::string(n3) == "行" ? -3.9 : -2.8;
    return k;
  };
  std::vector<KkcTriple> triples = {
      t("うみ", "海", "に", "行", -2.5, -2.5),       t("うみ", "海", "に", "言", -3.25, -3.0),
      t("うみ", "海", "に", "い", -1.5, -2.75),      // いる: its own pair, no say on 行
      t("ともだち", "友達", "に", "言", -2.0, -3.0), t("ともだち", "友達", "に", "行", -2.5, -2.5),
      t("かべ", "壁", "に", "言", -3.0, -3.0),       t("かべ", "壁", "に", "行", -3.25, -2.5),
      t("うみ", "海", "と", "言", -2.0, -2.0),       t("うみ", "海", "と", "行", -3.75, -3.75),
  };
  // After を 引 is likelier than 弾, alone 弾.
  auto h = [](const char* r1, const char* n1, const char* n3, double log10Prob,
              double afterParticle) {
    KkcTriple k = triple(r1, n1, "を", "ひ", n3, log10Prob - afterParticle);
    k.log10Prob = log10Prob;
    k.third.log10Prob = std::string(n3) == "弾" ? -4.0 : -4.5;
    return k;
  };
  triples.insert(triples.end(),
                 {h("かぜ", "風邪", "ひ", -0.5, -4.0), h("かぜ", "風邪", "引", -1.0, -3.0),
                  h("つな", "綱", "引", -3.0, -3.0), h("つな", "綱", "弾", -4.0, -3.5)});
  // After が 有 is likelier than 会, alone 会, but あ in kana likelier still.
  auto a = [](const char* r1, const char* n1, const char* n3, double log10Prob,
              double afterParticle) {
    KkcTriple k = triple(r1, n1, "が", "あ", n3, log10Prob - afterParticle);
    k.log10Prob = log10Prob;
    k.third.log10Prob = std::string(n3) == "会" ? -3.5 : -4.0;
    return k;
  };
  triples.insert(triples.end(), {a("さ", "差", "有", -3.0, -3.0), a("さ", "差", "会", -3.75, -3.5),
                                 a("かね", "金", "あ", -1.0, -1.5)});
  size_t unknown = 0;
  std::vector<std::string> got;
  for (const CorpusPair& p : PairsOfKkcTriples(triples, model, &unknown, 0.2))
    got.push_back(p.first.notation + " " + p.particle + " " + p.second.notation + " " +
                  std::to_string(p.count));
  EXPECT_EQ((std::vector<std::string>{"海 に 行 5", "海 に い 12", "友達 に 言 10", "風邪 を ひ 35",
                                      "綱 を 引 5", "金 が あ 5"}),
            got);
}

// A modifier before a noun: a noun and の give a noun pair, an adjective's
// stem and い, or a verb's stem and る, a pair of a predicate modifying the
// noun; a word of the wrong class before the ending gives none. A suffix
// before の pairs too (力 の 山): the model cuts compounds before it.
TEST(KkcPairs, ModifierTriplesBecomeNounAndAttributivePairs) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "形容詞,自立,*,*,形容詞・アウオ段",
                "動詞,自立,*,*,五段・ラ行", "名詞,形容動詞語幹,*,*,*", "名詞,接尾,一般,*,*"};
  model.records = {
      {ReadingCodeOf("かみ"), {word(u"紙", 0), word(u"神", 0)}},
      {ReadingCodeOf("たか"), {word(u"高", 1), word(u"鷹", 0)}},
      {ReadingCodeOf("わた"), {word(u"渡", 2)}},
      {ReadingCodeOf("はし"), {word(u"橋", 0), word(u"箸", 0)}},
      {ReadingCodeOf("やま"), {word(u"山", 0)}},
      {ReadingCodeOf("いがい"), {word(u"意外", 3), word(u"以外", 0)}},
      {ReadingCodeOf("りょく"), {word(u"力", 4)}},
  };
  size_t unknown = 0;
  const std::vector<CorpusPair> pairs = PairsOfKkcTriples(
      {triple("かみ", "紙", "の", "やま", "山", 1.5), triple("たか", "高", "い", "やま", "山", 1.5),
       triple("わた", "渡", "る", "はし", "橋", 1.5),
       triple("いがい", "意外", "な", "やま", "山", 1.5),
       triple("たか", "鷹", "い", "やま", "山", 1.5),     // a noun before い
       triple("わた", "渡", "い", "はし", "橋", 1.5),     // a verb before い
       triple("いがい", "以外", "な", "やま", "山", 1.5),  // a plain noun before な
       triple("わた", "渡", "な", "はし", "橋", 1.5),     // a verb before な
       triple("りょく", "力", "の", "やま", "山", 1.5)},
      model, &unknown);
  EXPECT_EQ(4u, unknown);
  ASSERT_EQ(5u, pairs.size());
  EXPECT_EQ(CorpusPair::Kind::kNounNoun, pairs[0].kind);
  EXPECT_EQ("紙", pairs[0].first.notation);
  EXPECT_EQ(CorpusPair::Kind::kPredicateNoun, pairs[1].kind);
  EXPECT_EQ("形容詞", pairs[1].first.wordClass);
  EXPECT_EQ("山", pairs[1].second.notation);
  EXPECT_EQ(CorpusPair::Kind::kPredicateNoun, pairs[2].kind);
  EXPECT_EQ("渡", pairs[2].first.notation);
  EXPECT_EQ("橋", pairs[2].second.notation);
  // An adjectival noun's な: two nouns, the particle kept for the
  // condition.
  EXPECT_EQ(CorpusPair::Kind::kNounNoun, pairs[3].kind);
  EXPECT_EQ("意外", pairs[3].first.notation);
  EXPECT_EQ("な", pairs[3].particle);
  EXPECT_EQ("山", pairs[3].second.notation);
  EXPECT_EQ(CorpusPair::Kind::kNounNoun, pairs[4].kind);
  EXPECT_EQ("接尾", pairs[4].first.wordClass);
  EXPECT_EQ("山", pairs[4].second.notation);
}

// Read for two nouns joined by a particle, the case triples give a pair
// of nouns where the third word is a noun and no predicate (地震 と 津波),
// by the floor given and only for the notation likeliest after the noun
// and the particle, both written without kana; read as before, they give
// none of them, and a predicate third stays the predicate pair's.
TEST(KkcPairs, CaseTriplesOfTwoNounsPairTheNounsWhenAskedFor) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "名詞,サ変接続,*,*,*", "動詞,自立,*,*,五段・タ行"};
  model.records = {
      {ReadingCodeOf("じしん"), {word(u"地震", 0), word(u"自信", 0)}},
      {ReadingCodeOf("つなみ"), {word(u"津波", 0)}},
      {ReadingCodeOf("は"), {word(u"歯", 0), word(u"葉", 0)}},
      {ReadingCodeOf("た"), {word(u"立", 2)}},
      {ReadingCodeOf("かさい"), {word(u"火災", 1), word(u"家裁", 0)}},
      {ReadingCodeOf("よく"), {word(u"欲", 0), word(u"翌", 0)}},
      {ReadingCodeOf("め"), {word(u"目", 0), word(u"芽", 0)}},
      {ReadingCodeOf("なつ"), {word(u"夏", 0), word(u"なつ", 0)}},
  };
  const std::vector<KkcTriple> triples = {
      triple("じしん", "地震", "と", "つなみ", "津波", 1.2),
      triple("は", "歯", "が", "た", "立", 1.5),           // a predicate
      triple("じしん", "地震", "と", "かさい", "火災", 1.0),  // a サ変 noun: a predicate
      triple("よく", "欲", "に", "め", "目", 0.8),
      triple("よく", "欲", "に", "め", "芽", 0.9),         // less likely after 欲 に
      triple("じしん", "自信", "が", "め", "目", 0.1),      // under the floor
      triple("じしん", "地震", "の", "つなみ", "津波", 1.5),  // の is the modifiers'
      triple("なつ", "なつ", "と", "つなみ", "津波", 1.5),    // a kana spelling
  };
  std::vector<KkcTriple> withProbs = triples;
  withProbs[3].log10Prob = -1.0;
  withProbs[4].log10Prob = -2.0;
  size_t unknown = 0;
  std::vector<std::string> got;
  for (const CorpusPair& p : PairsOfKkcTriples(withProbs, model, &unknown, 0.2, true)) {
    EXPECT_EQ(CorpusPair::Kind::kNounNoun, p.kind);
    EXPECT_EQ("名詞", p.first.wordClass);
    got.push_back(p.first.notation + " " + p.particle + " " + p.second.notation);
  }
  EXPECT_EQ((std::vector<std::string>{"地震 と 津波", "欲 に 目"}), got);
  got.clear();
  for (const CorpusPair& p : PairsOfKkcTriples(withProbs, model, &unknown, 0.2))
    got.push_back(p.first.notation + " " + p.particle + " " + p.second.notation);
  EXPECT_EQ((std::vector<std::string>{"歯 が 立", "地震 と 火災", "地震  津波"}), got)
      << "the predicates and the modifier の, as before";
}

// The model cuts a verb at its stem: 渡 is the stem of 渡る and of 渡す.
// A noun, particle and stem pair the noun with every verb of the stem; an
// attributive ending names the verb's row (渡 す 橋 is 渡す's, 書 く 人 a
// カ-row verb's), and an ending no verb of the stem takes gives no pair.
// A stem in kana may be any verb of its reading: it keeps to one class,
// and of the endings only る pairs it.
TEST(KkcPairs, AStemsVerbsShareItsPairsUnlessTheEndingNamesOne) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・ラ行", "動詞,自立,*,*,五段・サ行",
                "動詞,自立,*,*,一段", "動詞,自立,*,*,五段・カ行イ音便", "動詞,自立,*,*,五段・ラ行"};
  model.records = {
      {ReadingCodeOf("はし"), {word(u"橋", 0), word(u"箸", 0)}},
      {ReadingCodeOf("ひと"), {word(u"人", 0), word(u"一", 0)}},
      {ReadingCodeOf("わた"), {word(u"渡", 1), word(u"渡", 2), word(u"わた", 1), word(u"わた", 2)}},
      {ReadingCodeOf("た"), {word(u"立", 1), word(u"建", 3)}},
      {ReadingCodeOf("か"), {word(u"書", 4), word(u"描", 4)}},
  };
  size_t unknown = 0;
  const std::vector<CorpusPair> pairs = PairsOfKkcTriples(
      {triple("はし", "橋", "を", "わた", "渡", 1.0), triple("わた", "渡", "す", "はし", "橋", 1.0),
       triple("わた", "渡", "る", "はし", "橋", 1.0), triple("か", "書", "く", "ひと", "人", 1.0),
       triple("た", "建", "る", "はし", "橋", 1.0),   // an ichidan verb before る
       triple("か", "書", "す", "ひと", "人", 1.0),   // no verb of 書 ends in す
       triple("はし", "橋", "を", "わた", "わた", 1.0), triple("わた", "わた", "す", "はし", "橋", 1.0)},
      model, &unknown);
  std::vector<std::string> got;
  for (const CorpusPair& p : pairs) {
    got.push_back(p.first.notation + " " + p.first.wordClass + " " + p.particle + " " +
                  p.second.notation + " " + p.second.wordClass);
  }
  EXPECT_EQ((std::vector<std::string>{
                "橋 名詞 を 渡 動詞,五段・ラ行",
                "橋 名詞 を 渡 動詞,五段・サ行",
                "渡 動詞,五段・サ行  橋 名詞",
                "渡 動詞,五段・ラ行  橋 名詞",
                "書 動詞,五段・カ行イ音便  人 名詞",
                "建 動詞,一段  橋 名詞",
                "橋 名詞 を わた 動詞,五段・ラ行",
            }),
            got);
  EXPECT_EQ(2u, unknown);
}

// The model cuts ない and いい at the kana stems な and い, as it cuts なる
// and いる: after a noun and the particle of a subject the stem stands for
// the adjective as much as for the verb (機会 が な of 機会がない), so a kana
// stem pairs the adjective of its reading besides its one verb class, and
// no other verb class. After に it is the verb's (仲 に な of 仲になる: a
// pair with ない would make なかにない 仲にない). A stem written with a kanji
// keeps every class it has.
TEST(KkcPairs, AKanaStemPairsTheAdjectiveOfItsReadingBesidesOneVerb) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・ラ行", "形容詞,自立,*,*,形容詞・アウオ段",
                "動詞,自立,*,*,一段"};
  model.records = {
      {ReadingCodeOf("きかい"), {word(u"機会", 0), word(u"機械", 0)}},
      {ReadingCodeOf("な"), {word(u"な", 1), word(u"な", 2), word(u"な", 3), word(u"無", 2)}},
      {ReadingCodeOf("い"), {word(u"い", 3), word(u"い", 2)}},
      {ReadingCodeOf("か"), {word(u"か", 1), word(u"か", 3)}},
  };
  const struct {
    const char* particle;
    const char* reading;
    const char* notation;
    std::vector<std::string> classes;
  } cases[] = {
      {"が", "な", "な", {"動詞,五段・ラ行", "形容詞"}},  // なる and ない, not the ichidan verb
      {"は", "な", "な", {"動詞,五段・ラ行", "形容詞"}},
      {"に", "な", "な", {"動詞,五段・ラ行"}},            // after に only the verb
      {"が", "な", "無", {"形容詞"}},                      // a kanji stem: its own classes
      {"が", "い", "い", {"動詞,一段", "形容詞"}},        // いる and いい
      {"が", "か", "か", {"動詞,五段・ラ行"}},            // no adjective: one verb class as before
  };
  for (const auto& c : cases) {
    size_t unknown = 0;
    const std::vector<CorpusPair> pairs = PairsOfKkcTriples(
        {triple("きかい", "機会", c.particle, c.reading, c.notation, 1.0)}, model, &unknown);
    std::vector<std::string> got;
    for (const CorpusPair& p : pairs) {
      EXPECT_EQ("機会", p.first.notation);
      EXPECT_EQ(c.notation, p.second.notation);
      got.push_back(p.second.wordClass);
    }
    EXPECT_EQ(c.classes, got) << c.notation;
  }
}

}  // namespace
}  // namespace mkdic

namespace mkdic {
namespace {

// Two nouns side by side in the model's bigrams pair as a compound when the
// first makes the second likelier than it is alone. The second (a noun or
// a suffix) must be written with a kanji (the notation the pair chooses)
// or be a loanword in katakana (the pair then chooses the first),
// the first (a noun, a prefix or a suffix, which stands for the compounds it
// ends) with kanji or katakana; of the second's notations after one
// first noun only the likeliest is paired.
TEST(KkcPairs, NounBigramsWhoseFirstNounMakesTheSecondLikelierPairAsCompounds) {
  quibtest::TempDir dir;
  KkcModelFiles files(dir.path(), {"しゅつりょく/出力", "けいしき/形式", "けいしき/型式",
                                   "でーた/データ", "きのう/機能", "きのう/昨日", "みる/見る",
                                   "きのう/きのう", "ぶんしょ/文書", "ち/値", "さい/再", "</s>"});
  for (const char* key :
       {"けいしき/形式", "けいしき/型式", "きのう/機能", "きのう/昨日", "ち/値", "でーた/データ"})
    files.Unigram(key, -4.0, 0);
  struct Row {
    const char* first;
    const char* second;
    double log10Prob;
    const char* pair;  // the pair expected, or nullptr
  };
  const Row rows[] = {
      {"しゅつりょく/出力", "けいしき/形式", -1.0, "出力 形式 30"},
      {"しゅつりょく/出力", "けいしき/型式", -2.0, nullptr},  // less likely there than 形式
      {"でーた/データ", "けいしき/型式", -1.5, "データ 型式 25"},  // katakana first
      {"でーた/データ", "きのう/機能", -3.5, nullptr},          // lift 0.5: below the floor
      {"みる/見る", "きのう/昨日", -1.0, nullptr},              // a verb first
      {"きのう/きのう", "けいしき/形式", -1.0, nullptr},        // a first noun in kana
      {"しゅつりょく/出力", "ぶんしょ/文書", -1.0, nullptr},      // no noun of the dictionary
      {"でーた/データ", "ち/値", -2.0, "データ 値 20 接尾"},        // a suffix second
      {"ち/値", "けいしき/形式", -1.0, "接尾 値 形式 30"},        // first too, for its compounds
      {"さい/再", "けいしき/形式", -2.0, "接頭詞 再 形式 20"},        // a prefix first
      {"しゅつりょく/出力", "さい/再", -1.0, nullptr},            // but never second
      {"しゅつりょく/出力", "でーた/データ", -1.0, "出力 データ 30"},  // a loanword second
  };
  for (const Row& r : rows) files.Bigram(r.first, r.second, r.log10Prob);
  files.Write();
  KkcBigramModel model;
  std::string error;
  ASSERT_TRUE(model.Load(dir.path(), &error)) << error;

  DicModel dic;
  dic.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,一段", "名詞,接尾,一般,*,*",
              "接頭詞,名詞接続,*,*,*"};
  dic.records = {
      {ReadingCodeOf("しゅつりょく"), {word(u"出力", 0)}},
      {ReadingCodeOf("けいしき"), {word(u"形式", 0), word(u"型式", 0)}},
      {ReadingCodeOf("でーた"), {word(u"データ", 0)}},
      {ReadingCodeOf("きのう"), {word(u"機能", 0), word(u"昨日", 0), word(u"きのう", 0)}},
      {ReadingCodeOf("みる"), {word(u"見る", 1)}},
      {ReadingCodeOf("ち"), {word(u"値", 2), word(u"血", 0)}},
      {ReadingCodeOf("さい"), {word(u"再", 3), word(u"際", 0)}},
  };
  size_t read = 0;
  const std::vector<CorpusPair> pairs = PairsOfKkcNounBigrams(model, dic, 1.0, &read);
  std::vector<std::string> got, want;
  for (const CorpusPair& p : pairs) {
    EXPECT_EQ(CorpusPair::Kind::kNounCompound, p.kind);
    got.push_back((p.first.wordClass == "名詞" ? "" : p.first.wordClass + " ") + p.first.notation + " " + p.second.notation + " " + std::to_string(p.count) +
                  (p.second.wordClass == "名詞" ? "" : " " + p.second.wordClass));
  }
  for (const Row& r : rows) {
    if (r.pair != nullptr) want.push_back(r.pair);
  }
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, got);
  EXPECT_EQ(8u, read) << "the bigrams of a noun, prefix or suffix in kanji or katakana and a "
                         "noun or suffix";
}

}  // namespace
}  // namespace mkdic

namespace mkdic {
namespace {

// An adverb directly before a predicate's stem in the model's bigrams pairs
// with the predicate when it makes the stem likelier than it is alone. Of
// the stem's notations after one adverb only the likeliest is paired, and
// a stem in kana, in the dictionary or not, competes but pairs nothing; of
// the adverb's notations only the one the model uses most is paired.
TEST(KkcPairs, AdverbBigramsWhoseAdverbMakesThePredicateLikelierPairTheTwo) {
  quibtest::TempDir dir;
  KkcModelFiles files(dir.path(), {"とても/とても", "あまり/あまり", "あまり/余り", "すぐ/すぐ",
                                   "よく/よく", "あつ/暑", "あつ/厚", "わか/分か", "わか/わか",
                                   "わた/渡", "はし/橋", "</s>"});
  files.Unigram("あまり/あまり", -3.0, 0);
  files.Unigram("あまり/余り", -4.0, 0);
  for (const char* key : {"とても/とても", "すぐ/すぐ", "よく/よく", "はし/橋"})
    files.Unigram(key, -3.0, 0);
  for (const char* key : {"あつ/暑", "あつ/厚", "わか/分か", "わか/わか", "わた/渡"})
    files.Unigram(key, -4.0, 0);
  struct Row {
    const char* first;
    const char* second;
    double log10Prob;
    const char* pair;  // the pairs expected, or nullptr
  };
  const Row rows[] = {
      {"とても/とても", "あつ/暑", -1.0, "とても 暑 30 形容詞"},
      {"とても/とても", "あつ/厚", -2.0, nullptr},   // less likely there than 暑
      {"よく/よく", "わか/分か", -2.0, nullptr},     // less likely there than the kana
      {"よく/よく", "わか/わか", -1.0, nullptr},     // a kana stem pairs nothing
      {"あまり/余り", "あつ/厚", -1.0, nullptr},     // the adverb's rarer notation
      {"あまり/あまり", "あつ/厚", -3.8, nullptr},   // lift 0.2: below the floor
      {"あまり/あまり", "わか/分か", -2.0, "あまり 分か 20 動詞,五段・ラ行"},
      {"はし/橋", "わた/渡", -1.0, nullptr},         // a noun first
      // A stem in kanji of two verbs pairs each.
      {"すぐ/すぐ", "わた/渡", -2.0, "すぐ 渡 20 動詞,五段・サ行|すぐ 渡 20 動詞,五段・ラ行"},
  };
  for (const Row& r : rows) files.Bigram(r.first, r.second, r.log10Prob);
  files.Write();
  KkcBigramModel model;
  std::string error;
  ASSERT_TRUE(model.Load(dir.path(), &error)) << error;

  DicModel dic;
  dic.tags = {"副詞,一般,*,*,*", "形容詞,自立,*,*,形容詞・アウオ段", "動詞,自立,*,*,五段・ラ行",
              "動詞,自立,*,*,五段・サ行", "名詞,一般,*,*,*"};
  DicWord cross = word(u"渡", 2);
  cross.sources.push_back(3);
  dic.records = {
      {ReadingCodeOf("とても"), {word(u"とても", 0)}},
      {ReadingCodeOf("あまり"), {word(u"あまり", 0), word(u"余り", 0)}},
      {ReadingCodeOf("すぐ"), {word(u"すぐ", 0)}},
      {ReadingCodeOf("よく"), {word(u"よく", 0)}},
      {ReadingCodeOf("あつ"), {word(u"暑", 1), word(u"厚", 1)}},
      {ReadingCodeOf("わか"), {word(u"分か", 2)}},
      {ReadingCodeOf("わた"), {cross}},
      {ReadingCodeOf("はし"), {word(u"橋", 4)}},
  };
  size_t read = 0;
  const std::vector<CorpusPair> pairs = PairsOfKkcAdverbBigrams(model, dic, 0.5, &read);
  std::vector<std::string> got, want;
  for (const CorpusPair& p : pairs) {
    EXPECT_EQ(CorpusPair::Kind::kAdverbPredicate, p.kind);
    EXPECT_EQ("副詞", p.first.wordClass);
    got.push_back(p.first.notation + " " + p.second.notation + " " + std::to_string(p.count) +
                  " " + p.second.wordClass);
  }
  for (const Row& r : rows) {
    if (r.pair == nullptr) continue;
    std::string s = r.pair;
    for (size_t bar; (bar = s.find('|')) != std::string::npos; s.erase(0, bar + 1))
      want.push_back(s.substr(0, bar));
    want.push_back(s);
  }
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, got);
  EXPECT_EQ(7u, read) << "the bigrams of an adverb's likeliest notation and a predicate stem";
}

}  // namespace
}  // namespace mkdic
