// The replacement rules: their text form, the block mkdic stores, the
// dictionary's table 8 that holds it, and the generator over a small
// language model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dic/dic_file.h"
#include "dic/dic_header.h"
#include "support/host_fixture.h"
#include "support/test_files.h"
#include "tools/kkc_model_files.h"
#include "tools/mkcontext/context_rules.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/dic_writer.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/reading_code.h"

namespace mkcontext {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Code(const char* kana) { return mkdic::ReadingCodeOf(kana); }

// A record of the reading: each word a notation from the model's tag number.
mkdic::DicRecord Record(const char* kana,
                        const std::vector<std::pair<std::u16string, uint16_t>>& words) {
  mkdic::DicRecord r{Code(kana), {}};
  for (const auto& [notation, tag] : words) {
    mkdic::DicWord w;
    w.notation = notation;
    w.sources = {tag};
    r.words.push_back(w);
  }
  return r;
}

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(ContextRules, TheTextForm) {
  std::vector<Rule> rules;
  std::string error;
  ASSERT_TRUE(ParseRuleText("# a comment\nｶﾞｯｺｳ\t学校\t1\texact\tspecial:1:10\n"
                            "かんすう\t関数\t1\tprefix\tends:の\n",
                            &rules, &error))
      << error;
  ASSERT_EQ(2u, rules.size());
  EXPECT_EQ(Code("がっこう"), rules[0].reading);
  EXPECT_EQ(RuleCondition::kSpecial, rules[0].condition.kind);
  EXPECT_EQ(10, rules[0].condition.item);
  EXPECT_TRUE(rules[1].prefix);
  EXPECT_EQ(Code("の"), rules[1].condition.reading);
  std::vector<Rule> again;
  ASSERT_TRUE(ParseRuleText(FormatRuleText(rules), &again, &error)) << error;
  EXPECT_EQ(2u, again.size());
  EXPECT_EQ(rules[1].notation, again[1].notation);
  for (const char* bad : {"ｶﾞｯｺｳ\t学校\t1\texact", "学校\t学校\t1\texact\tends:の",
                          "ｶﾞｯｺｳ\t学校\t71\texact\tends:の", "ｶﾞｯｺｳ\t学校\t1\tsome\tends:の",
                          "ｶﾞｯｺｳ\t学校\t1\texact\tspecial:9:1", "ｶﾞｯｺｳ\t\t1\texact\tends:の"}) {
    std::vector<Rule> none;
    EXPECT_FALSE(ParseRuleText(bad, &none, &error)) << bad;
    EXPECT_NE(std::string::npos, error.find("line 1")) << error;
  }
}

TEST(ContextRules, TheBlockSortsItsRulesByReading) {
  std::vector<Rule> rules;
  std::string error;
  ASSERT_TRUE(ParseRuleText("ｶﾝｽｳ\t関数\t1\tprefix\tends:の\nｶﾞｯｺｳ\t学校\t1\texact\tspecial:1:10\n",
                            &rules, &error));
  const Bytes b = WriteRuleBlock(rules);
  // Header, offset table with all five blocks.
  EXPECT_EQ(8u, U32(b, 0));
  EXPECT_EQ(29u, U32(b, 8));
  EXPECT_EQ(0x1F, b[16]);
  const uint32_t premises = U32(b, 17);
  EXPECT_EQ(37u, premises);
  EXPECT_EQ(2u, U32(b, premises + 4));
  // ｶﾝｽｳ (B6 DD ...) sorts before ｶﾞｯｺｳ (B6 DE ...): its premise is first.
  const Bytes first = {0x09, 0x1F, 1, 2, 3, 4, 0xB6, 0xDD, 0xBD, 0xB3};
  EXPECT_EQ(first, Bytes(b.begin() + premises + 8, b.begin() + premises + 8 + first.size()));
  // The last block, the rules: rule i names premise, substitute and set i.
  const uint32_t manage = U32(b, 33);
  EXPECT_EQ(2u, U32(b, manage + 4));
  const size_t rule1 = manage + 8 + 19;
  EXPECT_EQ(0x12, b[rule1]);
  EXPECT_EQ(1u, U32(b, rule1 + 6));
  EXPECT_EQ(1u, U32(b, rule1 + 10));
  EXPECT_EQ(0x1000u, U32(b, rule1 + 2) & 0x7000) << "kind 1";
  EXPECT_EQ(manage + 4 + U32(b, manage), b.size()) << "the last block ends the bytes";
}

TEST(ContextRules, TheDictionaryKeepsTheBlockAsTable8) {
  quibtest::DicFolders dic;
  mkdic::DicModel model;
  model.records.push_back({Code("がっこう"), {}});
  mkdic::DicWord w;
  w.notation = u"学校";
  w.pos.code = 1;
  w.pos.hasConnection = true;
  w.pos.connection = 0x20;
  model.records[0].words.push_back(w);
  std::vector<Rule> rules;
  for (int i = 0; i < 40; ++i) {
    Rule r;
    r.reading = std::string(1, static_cast<char>(0xB1 + i)) + Code("がっこう");
    r.notation = u"学校";
    r.condition.reading = Code("の");
    rules.push_back(r);
  }
  mkdic::WriterOptions options;
  options.path = dic.System("rules.dic");
  options.title = "test";
  options.ruleBlock = WriteRuleBlock(rules);
  ASSERT_GT(options.ruleBlock.size(), 1024u) << "the block needs more than one step of room";
  mkdic::WriterStats stats;
  std::string error;
  ASSERT_TRUE(mkdic::WriteSystemDic(model, options, dic.mng(), &stats, &error)) << error;
  CDicFile file(dic.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.SetFileName(reinterpret_cast<const BYTE*>(options.path.c_str())));
  ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, file.DicOpen(0));
  DWORD size = 0;
  ASSERT_EQ(1, file.GetHyokiRepData(nullptr, size));
  ASSERT_EQ(options.ruleBlock.size(), size);
  Bytes back(size);
  ASSERT_EQ(1, file.GetHyokiRepData(back.data(), size));
  EXPECT_EQ(options.ruleBlock, back);
  int found = 0;
  ASSERT_EQ(1, file.GetCont(reinterpret_cast<const BYTE*>(Code("がっこう").c_str()), found, 1));
  EXPECT_EQ(1, found) << "the words behind the block are there";
}

TEST(ContextRules, TheGeneratorFollowsTheModelAfterAParticle) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"がっこう/学校", "がっこう/学行", "の/の", "を/を",
                                            "かく/書く"});
  files.Unigram("の/の", -1.5, 0);
  files.Unigram("を/を", -1.5, 0);
  files.Unigram("がっこう/学校", -3.0, 0);
  files.Unigram("がっこう/学行", -5.0, 0);
  files.Bigram("の/の", "がっこう/学行", -2.0);  // 1.0 over 学校's backed-off -3.0
  files.Bigram("を/を", "がっこう/学行", -2.8);  // 0.2 over it
  files.Write();
  mkdic::KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  mkdic::DicModel model;
  model.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・カ行イ音便"};
  mkdic::DicWord school, other;
  school.notation = u"学校";
  school.sources = {0};
  other.notation = u"学行";
  other.sources = {0};
  model.records.push_back({Code("がっこう"), {school, other}});
  RuleOptions options;
  RuleReport report;
  std::vector<Rule> rules = GenerateRules(model, kkc, options, &report);
  ASSERT_EQ(1u, rules.size());
  EXPECT_EQ(u"学行", rules[0].notation);
  EXPECT_EQ(Code("の"), rules[0].condition.reading);
  EXPECT_EQ(1, rules[0].pos);
  EXPECT_TRUE(rules[0].prefix) << "no longer reading begins with がっこう";
  EXPECT_NEAR(1.0, rules[0].margin, 0.01);
  model.records.push_back({Code("がっこうし"), {school}});
  rules = GenerateRules(model, kkc, options, &report);
  ASSERT_EQ(1u, rules.size());
  EXPECT_FALSE(rules[0].prefix) << "がっこうし begins with it";
  model.records.pop_back();
  EXPECT_EQ(1u, report.readings);
  options.margin = 1.5;
  EXPECT_TRUE(GenerateRules(model, kkc, options, &report).empty());
  options.margin = 0.1;
  EXPECT_EQ(2u, GenerateRules(model, kkc, options, &report).size());
  options.floor = -2.5;
  EXPECT_EQ(1u, GenerateRules(model, kkc, options, &report).size()) << "を's pair is too rare";
  // Not where the notation is also a word of another class.
  options.floor = -3.5;
  mkdic::DicWord stem = other;
  stem.sources = {1};
  model.records[0].words.push_back(stem);
  EXPECT_TRUE(GenerateRules(model, kkc, options, &report).empty());
  model.records[0].words.pop_back();
  // A verb's reading gets none.
  model.records[0].words[0].sources = {1};
  EXPECT_TRUE(GenerateRules(model, kkc, RuleOptions(), &report).empty());
}

// The default margin of a noun rule: a noun the particle makes 0.9 of a
// decade likelier than the first word of its reading takes the rule after
// that particle; 0.7 is too little, and where the particle favours the
// first word itself, that word keeps the reading.
TEST(ContextRules, TheDefaultNounMarginTakesANineTenthsLead) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(),
                               {"がっこう/学校", "がっこう/学行", "が/が", "を/を", "の/の"});
  for (const char* p : {"が/が", "を/を", "の/の"}) files.Unigram(p, -1.5, 0);
  files.Unigram("がっこう/学校", -3.0, 0);
  files.Unigram("がっこう/学行", -4.0, 0);
  files.Bigram("が/が", "がっこう/学行", -2.1);  // 0.9 over 学校's backed-off -3.0
  files.Bigram("を/を", "がっこう/学行", -2.3);  // 0.7 over it
  files.Bigram("の/の", "がっこう/学校", -2.0);  // 学校 itself likelier after の
  files.Bigram("の/の", "がっこう/学行", -2.5);
  files.Write();
  mkdic::KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;
  mkdic::DicModel model;
  model.tags = {"名詞,一般,*,*,*"};
  model.records.push_back(Record("がっこう", {{u"学校", 0}, {u"学行", 0}}));
  RuleOptions options;
  options.particles = {"が", "を", "の"};
  RuleReport report;
  const std::vector<Rule> rules = GenerateRules(model, kkc, options, &report);
  struct Case {
    const char* particle;
    bool rule;
  };
  const Case cases[] = {{"が", true}, {"を", false}, {"の", false}};
  for (const Case& c : cases) {
    const auto it = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) {
      return r.condition.reading == Code(c.particle);
    });
    EXPECT_EQ(c.rule, it != rules.end()) << c.particle;
    if (it != rules.end()) {
      EXPECT_EQ(u"学行", it->notation) << c.particle;
    }
  }
}

// A predicate's stem after a case particle: はか under one class (図, 測,
// 計), the first in the dictionary's order 測. After を the model makes 図
// likelier by a margin, after に it does not; after は (no case particle)
// nothing is asked. A notation of another class (着 of a stem that is also
// a noun) and a stem whose first word is in kana get none.
TEST(ContextRules, APredicatesStemFollowsTheModelAfterACaseParticle) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"はか/図", "はか/測", "はか/計", "を/を", "に/に",
                                            "は/は", "き/着", "き/切", "き/木"});
  for (const char* p : {"を/を", "に/に", "は/は"}) files.Unigram(p, -1.5, 0);
  files.Unigram("はか/測", -3.5, 0);
  files.Unigram("はか/図", -3.8, 0);
  files.Unigram("はか/計", -3.9, 0);
  files.Unigram("き/着", -3.0, 0);
  files.Unigram("き/切", -3.2, 0);
  files.Unigram("き/木", -3.1, 0);
  files.Bigram("を/を", "はか/図", -2.3);  // 1.2 over 測's backed-off -3.5
  files.Bigram("を/を", "はか/計", -2.9);  // 0.6 over it: 図 is the better
  files.Bigram("に/に", "はか/図", -3.0);  // 0.5 over it: short of the margin
  files.Bigram("は/は", "はか/図", -2.0);
  files.Bigram("を/を", "き/木", -2.0);
  files.Write();
  mkdic::KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  mkdic::DicModel model;
  model.tags = {"動詞,自立,*,*,五段・ラ行", "動詞,自立,*,*,一段", "名詞,一般,*,*,*"};
  const auto record = [&](const char* kana,
                          std::vector<std::pair<std::u16string, uint16_t>> words) {
    model.records.push_back(Record(kana, words));
  };
  record("はか", {{u"測", 0}, {u"図", 0}, {u"計", 0}});
  record("き", {{u"着", 1}, {u"切", 0}, {u"木", 2}, {u"木", 1}});
  const auto number = [](const std::string& tag) {
    return tag.rfind("動詞", 0) == 0 ? (tag.find("一段") != std::string::npos ? 40 : 31) : 1;
  };
  std::vector<Rule> rules = PredicateStemRules(model, kkc, RuleOptions(), number);
  ASSERT_EQ(1u, rules.size());
  EXPECT_EQ(Code("はか"), rules[0].reading);
  EXPECT_EQ(u"図", rules[0].notation);
  EXPECT_EQ(31, rules[0].pos);
  EXPECT_TRUE(rules[0].stem);
  EXPECT_EQ(RuleCondition::kAncillaryIs, rules[0].condition.kind) << "the particle alone";
  EXPECT_EQ(Code("を"), rules[0].condition.reading);
  EXPECT_NEAR(1.2, rules[0].margin, 0.01);
  // The text form keeps the condition, and the block asks for the clause
  // before's ancillary reading (3) to be the particle exactly (1).
  std::vector<Rule> again;
  ASSERT_TRUE(ParseRuleText(FormatRuleText(rules), &again, &error)) << error;
  ASSERT_EQ(1u, again.size());
  EXPECT_EQ(RuleCondition::kAncillaryIs, again[0].condition.kind);
  EXPECT_TRUE(again[0].stem);
  const Bytes b = WriteRuleBlock(rules);
  const uint32_t conditions = U32(b, 25);
  const Bytes is = {0x0A, 0x07, 1, 2, 2, 0x1F, 3, 1, 3, 1, 0xA6};
  EXPECT_EQ(is, Bytes(b.begin() + conditions + 8, b.begin() + conditions + 8 + is.size()));
  RuleOptions looser;
  looser.predicateMargin = 0.4;
  rules = PredicateStemRules(model, kkc, looser, number);
  ASSERT_EQ(2u, rules.size()) << "に's 0.5 now counts, は is no case particle";
  EXPECT_EQ(Code("に"), rules[1].condition.reading);
  // The first word in kana leaves the reading to the usage order.
  model.records[0].words.insert(model.records[0].words.begin(), model.records[0].words[0]);
  model.records[0].words[0].notation = u"はか";
  EXPECT_TRUE(PredicateStemRules(model, kkc, RuleOptions(), number).empty());
}

// After the subject's が a stem the particle favours by a smaller margin
// takes the rule (効く over 聞く: the thing the subject names decides, and
// the model's が shows the things); after に the same margin is too small.
TEST(ContextRules, AfterTheSubjectsGaASmallerMarginMakesAStemRule) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"き/聞", "き/効", "が/が", "に/に"});
  for (const char* p : {"が/が", "に/に"}) files.Unigram(p, -1.5, 0);
  files.Unigram("き/聞", -4.1, 0);
  files.Unigram("き/効", -4.6, 0);
  files.Bigram("が/が", "き/効", -3.8);  // 0.3 over 聞's backed-off -4.1
  files.Bigram("に/に", "き/効", -3.8);
  files.Write();
  mkdic::KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;
  mkdic::DicModel model;
  model.tags = {"動詞,自立,*,*,五段・カ行イ音便"};
  model.records.push_back(Record("き", {{u"聞", 0}, {u"効", 0}}));
  const auto number = [](const std::string&) { return 23; };
  struct Case {
    const char* name;
    double subjectMargin;
    size_t rules;
  };
  const Case cases[] = {
      {"the default margin after が takes 0.3", RuleOptions().subjectMargin, 1},
      {"a margin above 0.3 takes none", 0.5, 0},
  };
  for (const Case& c : cases) {
    RuleOptions options;
    options.subjectMargin = c.subjectMargin;
    const std::vector<Rule> rules = PredicateStemRules(model, kkc, options, number);
    ASSERT_EQ(c.rules, rules.size()) << c.name;
    for (const Rule& r : rules) {
      EXPECT_EQ(u"効", r.notation) << c.name;
      EXPECT_EQ(Code("が"), r.condition.reading) << c.name << ": none after に";
    }
  }
}

TEST(ContextRules, AStemRuleAndAClauseConditionInTextAndBlock) {
  std::vector<Rule> rules;
  std::string error;
  ASSERT_TRUE(ParseRuleText("い\tい\t31\tstem\tends:と\nい\tい\t31\tstem\tis:そう\n", &rules,
                            &error))
      << error;
  ASSERT_EQ(2u, rules.size());
  EXPECT_TRUE(rules[0].stem);
  EXPECT_FALSE(rules[0].prefix);
  EXPECT_EQ(RuleCondition::kAncillaryEnds, rules[0].condition.kind);
  EXPECT_EQ(RuleCondition::kClauseIs, rules[1].condition.kind);
  EXPECT_EQ(Code("そう"), rules[1].condition.reading);
  std::vector<Rule> again;
  ASSERT_TRUE(ParseRuleText(FormatRuleText(rules), &again, &error)) << error;
  ASSERT_EQ(2u, again.size());
  EXPECT_TRUE(again[0].stem && again[1].stem);
  EXPECT_EQ(RuleCondition::kClauseIs, again[1].condition.kind);
  EXPECT_FALSE(ParseRuleText("い\tい\t31\tstem\tis:学校", &again, &error));

  const Bytes b = WriteRuleBlock(rules);
  const uint32_t premises = U32(b, 17);
  // A stem premise: target 2 (the stem), exact, no punctuation.
  const Bytes premise = {0x06, 0x1F, 2, 1, 0, 1, 0xB2};
  EXPECT_EQ(premise, Bytes(b.begin() + premises + 8, b.begin() + premises + 8 + premise.size()));
  // The conditions on the clause before: its ancillary reading ends with と
  // (3, 3), or its whole reading is そう (1, 1) and nothing more.
  const uint32_t conditions = U32(b, 25);
  EXPECT_EQ(2u, U32(b, conditions + 4));
  const Bytes ends = {0x0A, 0x07, 1, 2, 2, 0x1F, 3, 3, 3, 1, 0xC4};
  const Bytes is = {0x0B, 0x07, 1, 2, 2, 0x1F, 1, 1, 0, 2, 0xBF, 0xB3};
  size_t at = conditions + 8;
  EXPECT_EQ(ends, Bytes(b.begin() + at, b.begin() + at + ends.size()));
  at += ends.size();
  EXPECT_EQ(is, Bytes(b.begin() + at, b.begin() + at + is.size()));
}

// A reading whose first word is a noun gets a rule for its first prefix
// where the model writes that prefix at least as often alone: the prefix
// stands before a noun nearly always, the noun seldom.
TEST(ContextRules, APrefixBeforeANounWhereTheModelWritesItAsOften) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"さい/際", "さい/再", "さい/最", "ふ/符", "ふ/不",
                                            "やく/役", "やく/約", "さく/作", "さく/昨"});
  files.Unigram("さい/際", -4.6, 0);
  files.Unigram("さい/再", -4.0, 0);
  files.Unigram("さい/最", -3.9, 0);  // likelier still, but not the first prefix
  files.Unigram("ふ/符", -5.0, 0);
  files.Unigram("ふ/不", -5.0, 0);  // as likely: enough
  files.Unigram("やく/役", -3.4, 0);
  files.Unigram("やく/約", -3.8, 0);  // the noun is likelier: none
  files.Unigram("さく/作", -4.0, 0);
  files.Unigram("さく/昨", -3.0, 0);
  files.Write();
  mkdic::KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;
  mkdic::DicModel model;
  model.tags = {"名詞,非自立,副詞可能,*,*", "接頭詞,名詞接続,*,*,*", "名詞,接尾,一般,*,*"};
  model.records.push_back(Record("さい", {{u"際", 0}, {u"再", 1}, {u"最", 1}}));
  model.records.push_back(Record("ふ", {{u"符", 0}, {u"不", 1}}));
  model.records.push_back(Record("やく", {{u"役", 0}, {u"約", 1}}));
  // A suffix first is no noun a clause shows alone.
  model.records.push_back(Record("さく", {{u"作", 2}, {u"昨", 1}}));
  const std::vector<Rule> rules = PrefixRules(model, kkc, [](const std::string& tag) {
    return tag.rfind("接頭詞", 0) == 0 ? 19 : 1;
  });
  ASSERT_EQ(2u, rules.size());
  EXPECT_EQ(u"再", rules[0].notation);
  EXPECT_EQ(u"不", rules[1].notation);
  for (const Rule& r : rules) {
    EXPECT_EQ(19, r.pos);
    EXPECT_FALSE(r.prefix || r.stem) << "the clause is the reading alone";
    EXPECT_EQ(RuleCondition::kBeforeNoun, r.condition.kind);
  }
}

// The text form names the condition; the block matches the clause's whole
// reading with no punctuation after it, asks the clause after it to be a
// noun (or a sahen noun with する) and the clause before it no adnominal.
TEST(ContextRules, APrefixRuleInTextAndBlock) {
  std::vector<Rule> rules;
  std::string error;
  ASSERT_TRUE(ParseRuleText("さい\t再\t19\texact\tbefore-noun\nかんすう\t関数\t1\texact\tends:の\n",
                            &rules, &error))
      << error;
  ASSERT_EQ(2u, rules.size());
  EXPECT_EQ(RuleCondition::kBeforeNoun, rules[0].condition.kind);
  EXPECT_TRUE(rules[0].condition.reading.empty());
  std::vector<Rule> again;
  ASSERT_TRUE(ParseRuleText(FormatRuleText(rules), &again, &error)) << error;
  ASSERT_EQ(2u, again.size());
  EXPECT_EQ(RuleCondition::kBeforeNoun, again[0].condition.kind);

  const Bytes b = WriteRuleBlock(rules);
  // ｶﾝｽｳ sorts before ｻｲ: the prefix rule is the second, its premise with
  // no punctuation permitted.
  const uint32_t premises = U32(b, 17);
  size_t at = premises + 8;
  at += 1 + b[at];
  const Bytes premise = {0x07, 0x1F, 1, 1, 0, 2, 0xBB, 0xB2};
  EXPECT_EQ(premise, Bytes(b.begin() + at, b.begin() + at + premise.size()));
  // Conditions: the particle's (0), then the prefix rule's four.
  const uint32_t conditions = U32(b, 25);
  ASSERT_EQ(5u, U32(b, conditions + 4));
  at = conditions + 8;
  at += 1 + b[at];
  const Bytes noun = {0x07, 0x07, 1, 6, 4, 0x03, 1, 17};
  const Bytes suru = {0x07, 0x07, 1, 6, 4, 0x03, 1, 36};
  const Bytes either = {0x0E, 0x07, 1, 6, 5, 0x03, 2, 1, 0, 0, 0, 2, 0, 0, 0};
  const Bytes adnominal = {0x07, 0x07, 2, 2, 4, 0x03, 1, 24};
  for (const Bytes* want : {&noun, &suru, &either, &adnominal}) {
    EXPECT_EQ(*want, Bytes(b.begin() + at, b.begin() + at + want->size()));
    at += want->size();
  }
  // The second set holds the either-condition (3) and the adnominal's (4).
  const uint32_t sets = U32(b, 29);
  at = sets + 8;
  at += 1 + b[at];
  const Bytes set = {0x0B, 0x07, 1, 2, 3, 0, 0, 0, 4, 0, 0, 0};
  EXPECT_EQ(set, Bytes(b.begin() + at, b.begin() + at + set.size()));
}

// A little lexicon: the compounds in kana, the quoting particle, adverbs and
// verbs, and the dictionary's stems of the verbs.
class KanaUseRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.tags = {"動詞,自立,*,*,五段・ワ行促音便", "動詞,自立,*,*,五段・カ行促音便",
                   "名詞,一般,*,*,*", "動詞,自立,*,*,五段・ラ行"};
    Stem("い", {{u"い", 0}, {u"言", 0}, {u"行", 1}});
    Stem("な", {{u"な", 3}, {u"成", 3}});
    lexicon_ = {{u"という", "助詞,格助詞,連語,*,*", "*"},
                {u"として", "助詞,格助詞,連語,*,*", "*"},
                {u"にわたる", "助詞,格助詞,連語,*,*", "*"},
                {u"と", "助詞,格助詞,引用,*,*", "*"},
                {u"そういう", "連体詞,*,*,*,*", "*"},
                {u"いかなる", "連体詞,*,*,*,*", "*"},
                {u"とある", "連体詞,*,*,*,*", "*"},
                {u"そう", "副詞,助詞類接続,*,*,*", "*"},
                {u"いう", "動詞,自立,*,*,五段・ワ行促音便", "基本形"},
                {u"いっ", "動詞,自立,*,*,五段・ワ行促音便", "連用タ接続"},
                {u"わたる", "動詞,自立,*,*,五段・ラ行", "基本形"},
                {u"なる", "動詞,自立,*,*,五段・ラ行", "基本形"},
                {u"ある", "動詞,自立,*,*,五段・ラ行", "基本形"}};
  }
  void Stem(const char* kana, std::vector<std::pair<std::u16string, uint16_t>> words) {
    model_.records.push_back(Record(kana, words));
    std::sort(model_.records.begin(), model_.records.end(),
              [](const auto& a, const auto& b) { return a.reading < b.reading; });
  }
  std::vector<Rule> Rules() const {
    return KanaUseRules(model_, lexicon_, [](const std::string& tag) {
      return tag.find("動詞") == 0 ? 31 : 0;
    });
  }
  mkdic::DicModel model_;
  std::vector<LexiconEntry> lexicon_;
};

TEST_F(KanaUseRulesTest, TheQuotingParticleAndTheDemonstrativeAdverbTakeTheVerbsKana) {
  const std::vector<Rule> rules = Rules();
  // という: after と; そういう: after そう alone. Not いかなる (いか is no
  // adverb here), とある (と is no adverb) nor にわたる (に does not quote).
  ASSERT_EQ(2u, rules.size());
  for (const Rule& r : rules) {
    EXPECT_EQ(Code("い"), r.reading);
    EXPECT_EQ(u"い", r.notation);
    EXPECT_EQ(31, r.pos);
    EXPECT_TRUE(r.stem);
  }
  EXPECT_EQ(RuleCondition::kAncillaryEnds, rules[0].condition.kind);
  EXPECT_EQ(Code("と"), rules[0].condition.reading);
  EXPECT_EQ(RuleCondition::kClauseIs, rules[1].condition.kind);
  EXPECT_EQ(Code("そう"), rules[1].condition.reading);
}

TEST_F(KanaUseRulesTest, OnlyWhereTheDictionaryWritesTheVerbBothWays) {
  // The adverb いか makes いかなる a compound of なる, which has a kanji
  // spelling of its row: a rule. Without the kanji spelling of the row
  // (行 is another row's), no rule for いう.
  lexicon_.push_back({u"いか", "副詞,一般,*,*,*", "*"});
  EXPECT_EQ(3u, Rules().size());
  model_.records[0].words.erase(model_.records[0].words.begin() + 1);
  const std::vector<Rule> rules = Rules();
  ASSERT_EQ(1u, rules.size());
  EXPECT_EQ(u"な", rules[0].notation);
  EXPECT_EQ(Code("いか"), rules[0].condition.reading);
  // Nor without the kana stem in the dictionary.
  model_.records.clear();
  Stem("い", {{u"言", 0}});
  EXPECT_TRUE(Rules().empty());
}

}  // namespace
}  // namespace mkcontext
