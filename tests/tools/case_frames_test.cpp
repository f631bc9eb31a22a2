// Case frames from the model's particle trigrams: a homophone predicate
// gets one unit naming its two best-attested cases, with their particles
// and the codes their nouns share, appended as the last block of its
// stored co-occurrence part where the analyser's walker finds it; thin
// evidence writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "ce/naka/cat_data.h"
#include "support/test_files.h"
#include "tools/kkc_model_files.h"
#include "tools/mkdic/case_frames.h"
#include "tools/mkdic/pairs.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

const std::vector<std::string> kFrameTags = {
    "名詞,一般,*,*,*",
    "動詞,自立,*,*,五段・サ行",
    "動詞,自立,*,*,五段・ラ行",
};
constexpr uint16_t kNoun = 0, kGodanSa = 1, kGodanRa = 2;
constexpr uint16_t kThing = 0x2003, kPlace = 0x2005, kPerson = 0x1020, kField = 0x3001;

DicWord FrameWord(const char16_t* notation, uint16_t tag, std::vector<uint16_t> codes = {}) {
  DicWord w;
  w.notation = notation;
  w.sources = {tag};
  w.imi = std::move(codes);
  return w;
}

// かえ: 返 and 帰 (homophone predicates); よ: 読 (no homophone); nouns with
// codes (things, places, people) and one without.
DicModel FrameModel() {
  DicModel m;
  m.tags = kFrameTags;
  m.records = {
      {ReadingCodeOf("いえ"), {FrameWord(u"家", kNoun, {kPlace})}},
      {ReadingCodeOf("かえ"), {FrameWord(u"返", kGodanSa), FrameWord(u"帰", kGodanRa)}},
      {ReadingCodeOf("かね"), {FrameWord(u"金", kNoun, {kThing, kField})}},
      {ReadingCodeOf("きみ"), {FrameWord(u"君", kNoun, {kPerson})}},
      {ReadingCodeOf("けっか"), {FrameWord(u"結果", kNoun, {kThing})}},
      {ReadingCodeOf("たなか"), {FrameWord(u"田中", kNoun, {kPerson})}},
      {ReadingCodeOf("ちち"), {FrameWord(u"父", kNoun, {kPerson})}},
      {ReadingCodeOf("ほん"), {FrameWord(u"本", kNoun, {kThing, kField})}},
      {ReadingCodeOf("もの"), {FrameWord(u"もの", kNoun)}},
      {ReadingCodeOf("よ"), {FrameWord(u"読", kGodanRa)}},
  };
  return m;
}

KkcTriple Triple(const char* reading, const char* noun, const char* particle,
                 const char* predicateReading, const char* predicate) {
  KkcTriple t;
  t.first = {reading, noun, 0};
  t.particle = particle;
  t.third = {predicateReading, predicate, 0};
  t.lift = 2;
  return t;
}

// 返 with を: 本, 金, 結果 (and もの, which has no codes); with に: 君, 父,
// 田中; with で: 家. 読 with を and に alike (no homophone).
std::vector<KkcTriple> Triples() {
  std::vector<KkcTriple> out;
  for (const auto& [r, n] : {std::pair{"ほん", "本"}, {"かね", "金"}, {"けっか", "結果"}, {"もの", "もの"}}) {
    out.push_back(Triple(r, n, "を", "かえ", "返"));
    out.push_back(Triple(r, n, "を", "よ", "読"));
  }
  for (const auto& [r, n] : {std::pair{"きみ", "君"}, {"ちち", "父"}, {"たなか", "田中"}}) {
    out.push_back(Triple(r, n, "に", "かえ", "返"));
    out.push_back(Triple(r, n, "に", "よ", "読"));
  }
  out.push_back(Triple("ほん", "本", "を", "かえ", "返"));  // the same noun again
  out.push_back(Triple("いえ", "家", "で", "かえ", "返"));
  out.push_back(Triple("いえ", "家", "に", "かえ", "帰"));
  return out;
}

DicWord* Find(DicModel* m, const char* reading, const char16_t* notation) {
  for (DicRecord& r : m->records) {
    if (r.reading != ReadingCodeOf(reading)) continue;
    for (DicWord& w : r.words) {
      if (w.notation == notation) return &w;
    }
  }
  return nullptr;
}

CaseFrameOptions ThreeNouns() {
  CaseFrameOptions o;
  o.minNouns = 3;
  return o;
}

struct FrameCase {
  int mode;
  std::vector<int> codes;
  std::vector<int> mask;
  bool operator==(const FrameCase& o) const {
    return mode == o.mode && codes == o.codes && mask == o.mask;
  }
};
struct FrameUnit {
  int kinds;
  std::vector<FrameCase> cases;
  bool operator==(const FrameUnit& o) const { return kinds == o.kinds && cases == o.cases; }
};

std::ostream& operator<<(std::ostream& os, const FrameUnit& u) {
  os << "kinds " << u.kinds;
  for (const FrameCase& c : u.cases) {
    os << " [mode " << c.mode << " codes";
    for (int x : c.codes) os << ' ' << std::hex << x << std::dec;
    os << " mask " << c.mask[0] << ',' << c.mask[1] << ',' << c.mask[2] << ']';
  }
  return os;
}

// The frame block of a stored part, found by the analyser's walker and
// read as the case pass reads it; every byte up to the part's end must
// belong to a unit.
std::vector<FrameUnit> Frames(const std::vector<uint8_t>& cat) {
  CAT_LOC loc{};
  EXPECT_TRUE(catdata::WalkStored(cat.data(), static_cast<int>(cat.size()), 1, &loc));
  std::vector<FrameUnit> units;
  if (loc.wTail == 0) return units;
  size_t at = loc.wTail - 1;
  const size_t count = cat.at(at++);
  for (size_t u = 0; u < count; ++u) {
    FrameUnit unit;
    unit.kinds = cat.at(at++);
    const int cases = cat.at(at++);
    for (int c = 0; c < cases; ++c) {
      FrameCase fc;
      fc.mode = cat.at(at++);
      const int n = cat.at(at++);
      for (int i = 0; i < n; ++i, at += 2) fc.codes.push_back(cat.at(at) << 8 | cat.at(at + 1));
      for (int i = 0; i < 3; ++i) fc.mask.push_back(cat.at(at++));
      unit.cases.push_back(fc);
    }
    units.push_back(unit);
  }
  EXPECT_EQ(cat.size(), at) << "bytes after the last unit";
  return units;
}

TEST(CaseFrames, AHomophonePredicateNamesItsTwoBestAttestedCases) {
  DicModel m = FrameModel();
  CaseFrameReport report;
  ApplyCaseFrames(Triples(), ThreeNouns(), &m, &report);
  // を (0x40 of byte 0) with the codes its three nouns share, most shared
  // first; に (0x20) with the person code. で has one noun: not a case of
  // the unit.
  const FrameUnit expected{0xFC,
                           {{64, {kThing, kField}, {0x40, 0, 0}}, {64, {kPerson}, {0x20, 0, 0}}}};
  EXPECT_EQ(std::vector<FrameUnit>{expected}, Frames(Find(&m, "かえ", u"返")->cat));
  EXPECT_TRUE(Find(&m, "かえ", u"帰")->cat.empty()) << "one case of one noun";
  EXPECT_TRUE(Find(&m, "よ", u"読")->cat.empty()) << "no homophone: nothing to choose";
  EXPECT_EQ(2u, report.predicates);
  EXPECT_EQ(1u, report.tooFew);
  EXPECT_EQ(1u, report.units);
}

// A frame follows the pair blocks a predicate already has: both are found,
// and the pair data is unchanged.
TEST(CaseFrames, AFrameFollowsThePairDataOfThePredicate) {
  DicModel m = FrameModel();
  PairReport pairs;
  ApplyPairs({[] {
               CorpusPair p;
               p.kind = CorpusPair::Kind::kNounPredicate;
               p.particle = "を";
               p.first = {"名詞", "ほん", "本"};
               p.second = {"動詞,五段・サ行", "かえ", "返"};
               p.count = 3;
               return p;
             }()},
             &m, &pairs);
  const std::vector<uint8_t> before = Find(&m, "かえ", u"返")->cat;
  ASSERT_FALSE(before.empty());
  CaseFrameReport report;
  ApplyCaseFrames(Triples(), ThreeNouns(), &m, &report);
  const std::vector<uint8_t>& after = Find(&m, "かえ", u"返")->cat;
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(before[0], after[0]);
  EXPECT_EQ(before[1] | 0x01, after[1]);
  EXPECT_TRUE(std::equal(before.begin() + 2, before.end(), after.begin() + 2));
  CAT_LOC loc{};
  ASSERT_TRUE(catdata::WalkStored(after.data(), static_cast<int>(after.size()), 1, &loc));
  EXPECT_NE(0, loc.wYogenKey);
  EXPECT_EQ(1u, Frames(after).size());
}

// Evidence is counted in distinct nouns that carry codes, against the
// threshold; the codes kept are capped, the most shared first.
TEST(CaseFrames, TheThresholdCountsDistinctNounsWithCodes) {
  const struct {
    size_t minNouns, maxCodes;
    size_t units;
    std::vector<int> firstCodes;
  } cases[] = {
      {3, 8, 1, {kThing, kField}},
      {3, 1, 1, {kThing}},
      {4, 8, 0, {}},  // もの has no codes and 本 counts once: を has 3
  };
  for (const auto& c : cases) {
    DicModel m = FrameModel();
    CaseFrameReport report;
    CaseFrameOptions options;
    options.minNouns = c.minNouns;
    options.maxCodes = c.maxCodes;
    ApplyCaseFrames(Triples(), options, &m, &report);
    EXPECT_EQ(c.units, report.units) << c.minNouns;
    const std::vector<FrameUnit> frames = Frames(Find(&m, "かえ", u"返")->cat);
    if (c.firstCodes.empty()) {
      EXPECT_TRUE(frames.empty()) << c.minNouns;
    } else {
      ASSERT_EQ(1u, frames.size()) << c.minNouns;
      EXPECT_EQ(c.firstCodes, frames[0].cases[0].codes) << c.minNouns << " " << c.maxCodes;
    }
  }
}

// Class lists: the nouns of one code vote, each for the notation it makes
// likeliest after the particle. あ: 会 and 合 (homophone predicates) and
// あ in kana (ある, every verb of the reading); people and things.
DicModel ClassModel() {
  DicModel m;
  m.tags = {"名詞,一般,*,*,*", "動詞,自立,*,*,五段・ワ行促音便", "動詞,自立,*,*,五段・ラ行"};
  const uint16_t noun = 0, wa = 1, ra = 2;
  m.records = {
      {ReadingCodeOf("あ"), {FrameWord(u"合", wa), FrameWord(u"会", wa), FrameWord(u"あ", ra)}},
      {ReadingCodeOf("おんし"), {FrameWord(u"恩師", noun, {kPerson})}},
      {ReadingCodeOf("きみ"), {FrameWord(u"君", noun, {kPerson})}},
      {ReadingCodeOf("じょうけん"), {FrameWord(u"条件", noun, {kThing})}},
      {ReadingCodeOf("たなか"), {FrameWord(u"田中", noun, {kPerson, kField})}},
      {ReadingCodeOf("ちち"), {FrameWord(u"父", noun, {kPerson, kField})}},
      {ReadingCodeOf("もくてき"), {FrameWord(u"目的", noun, {kThing, kField})}},
  };
  return m;
}

KkcTriple Scored(const char* reading, const char* noun, const char* predicate, double log10Prob,
                 const char* particle = "に") {
  KkcTriple t = Triple(reading, noun, particle, "あ", predicate);
  t.log10Prob = log10Prob;
  t.lift = -1;  // a class list takes every triple, whatever its lift
  return t;
}

// People: 恩師, 君 and 田中 choose 会 over 合 after に (父 only 合, and ある
// in kana, likelier, votes for nothing); things: 条件 and 目的 choose 合.
// The field code is shared by 田中 (会), 父 and 目的 (合). After で one
// person, 恩師, chooses 会.
std::vector<KkcTriple> ClassTriples() {
  return {
      Scored("おんし", "恩師", "会", -2.0), Scored("おんし", "恩師", "合", -3.0),
      Scored("きみ", "君", "会", -2.5),     Scored("きみ", "君", "あ", -1.0),
      Scored("たなか", "田中", "会", -2.0), Scored("たなか", "田中", "合", -2.0 - 1e-9),
      Scored("ちち", "父", "合", -3.0),     Scored("じょうけん", "条件", "合", -2.0),
      Scored("もくてき", "目的", "合", -2.0), Scored("もくてき", "目的", "会", -4.0),
      Scored("おんし", "恩師", "会", -2.0, "で"),
      Scored("たなか", "田中", "合", -1.0, "の"),  // no case particle
  };
}

struct ClassEntry {
  int code;
  std::vector<int> cond;
  bool operator==(const ClassEntry& o) const { return code == o.code && cond == o.cond; }
};
std::ostream& operator<<(std::ostream& os, const ClassEntry& e) {
  return os << std::hex << e.code << std::dec << " [" << e.cond[0] << ',' << e.cond[1] << ','
            << e.cond[2] << ']';
}

// The class list of a stored part, found by the analyser's walker.
std::vector<ClassEntry> ClassList(const std::vector<uint8_t>& cat) {
  CAT_LOC loc{};
  EXPECT_TRUE(catdata::WalkStored(cat.data(), static_cast<int>(cat.size()), 1, &loc));
  std::vector<ClassEntry> out;
  if (loc.wYogenZokList == 0) return out;
  size_t at = loc.wYogenZokList - 1;
  const size_t n = cat.at(at++);
  for (size_t e = 0; e < n; ++e, at += 5) {
    out.push_back({cat.at(at) << 8 | cat.at(at + 1), {cat.at(at + 2), cat.at(at + 3), cat.at(at + 4)}});
  }
  return out;
}

TEST(ClassLists, TheNounsOfACodeChooseTheNotationTheirCodeTakes) {
  // The particle's own bit: no は, も or bare noun as a word's pairs allow.
  const std::vector<int> niCond = {PairParticleCondition("に", 0), 0, 0};
  const struct {
    size_t minNouns;
    double margin;
    std::vector<ClassEntry> meet, fit;
  } cases[] = {
      // People 3 : 1 for 会; things 2 : 0 for 合, short of three nouns.
      {3, 2.0, {{kPerson, niCond}}, {}},
      {2, 2.0, {{kPerson, niCond}}, {{kThing, niCond}, {kField, niCond}}},
      // 3 : 1 falls short of a margin of 4.
      {2, 4.0, {}, {{kThing, niCond}}},
  };
  for (const auto& c : cases) {
    DicModel m = ClassModel();
    ClassListOptions options;
    options.minNouns = c.minNouns;
    options.margin = c.margin;
    ClassListReport report;
    ApplyClassLists(ClassTriples(), options, &m, &report);
    EXPECT_EQ(c.meet, ClassList(Find(&m, "あ", u"会")->cat)) << c.minNouns << ' ' << c.margin;
    EXPECT_EQ(c.fit, ClassList(Find(&m, "あ", u"合")->cat)) << c.minNouns << ' ' << c.margin;
    EXPECT_TRUE(Find(&m, "あ", u"あ")->cat.empty());
    EXPECT_EQ(c.meet.size() + c.fit.size(), report.entries);
  }
}

// The list sits between the pair data and the case frame, each where the
// walker looks for it, and a list over its cap keeps its best-attested
// entries.
TEST(ClassLists, TheListGoesBetweenThePairsAndTheFrameAndKeepsItsBest) {
  DicModel m = ClassModel();
  PairReport pairs;
  CorpusPair p;
  p.kind = CorpusPair::Kind::kNounPredicate;
  p.particle = "に";
  p.first = {"名詞", "きみ", "君"};
  p.second = {"動詞,五段・ワ行促音便", "あ", "会"};
  p.count = 3;
  ApplyPairs({p}, &m, &pairs);
  ClassListOptions options;
  options.minNouns = 1;
  options.margin = 2.0;  // so that three classes qualify for the one place
  options.maxEntries = 1;
  ClassListReport report;
  ApplyClassLists(ClassTriples(), options, &m, &report);
  CaseFrameReport frames;
  std::vector<KkcTriple> cases;
  for (const char* particle : {"に", "で"}) {
    for (const auto& [r, n] : {std::pair{"きみ", "君"}, {"ちち", "父"}, {"たなか", "田中"}})
      cases.push_back(Triple(r, n, particle, "あ", "会"));
  }
  ApplyCaseFrames(cases, ThreeNouns(), &m, &frames);
  const std::vector<uint8_t>& cat = Find(&m, "あ", u"会")->cat;
  CAT_LOC loc{};
  ASSERT_TRUE(catdata::WalkStored(cat.data(), static_cast<int>(cat.size()), 1, &loc));
  EXPECT_NE(0, loc.wYogenKey);
  EXPECT_EQ(1u, Frames(cat).size());
  // 会: people 3 after に, 1 after で; 合: things and the field 2 each.
  EXPECT_EQ((std::vector<ClassEntry>{{kPerson, {PairParticleCondition("に", 0), 0, 0}}}),
            ClassList(cat));
  EXPECT_EQ(2u, report.capped);
}

// A verb whose kana spelling of the same row comes first is written in
// kana: a class does not put its kanji ahead.
// A reading the model also writes as another verb's stem and a kana (仕事
// に 行 + き for いき) votes as well, but names no predicate of the reading:
// where it wins, no notation gets the code. The things' nouns make it
// likelier than 合 here, so 合 keeps no list, while the people's list of 会
// stands.
TEST(ClassLists, AStemAndKanaOfAnotherVerbVotesButGetsNoList) {
  std::vector<KkcTriple> triples = ClassTriples();
  for (const auto& [reading, noun] : {std::pair{"じょうけん", "条件"}, std::pair{"もくてき", "目的"}}) {
    KkcTriple t = Scored(reading, noun, "有る", -1.0);
    t.stemAndKana = true;
    triples.push_back(t);
  }
  DicModel m = ClassModel();
  ClassListOptions options;
  options.minNouns = 2;
  ClassListReport report;
  ApplyClassLists(triples, options, &m, &report);
  const std::vector<int> niCond = {PairParticleCondition("に", 0), 0, 0};
  EXPECT_EQ((std::vector<ClassEntry>{{kPerson, niCond}}), ClassList(Find(&m, "あ", u"会")->cat));
  EXPECT_TRUE(Find(&m, "あ", u"合")->cat.empty());
  EXPECT_EQ(1u, report.entries);
}

TEST(ClassLists, AVerbWrittenInKanaFirstGetsNoList) {
  DicModel m = ClassModel();
  DicRecord& a = m.records[0];
  a.words.insert(a.words.begin(), FrameWord(u"あ", 1));
  ClassListOptions options;
  options.minNouns = 2;
  ClassListReport report;
  ApplyClassLists(ClassTriples(), options, &m, &report);
  EXPECT_TRUE(Find(&m, "あ", u"会")->cat.empty());
  EXPECT_TRUE(Find(&m, "あ", u"合")->cat.empty());
  EXPECT_EQ(0u, report.entries);
  EXPECT_EQ(2u, report.kanaFirst);
}

// A stem that an adjective and a godan verb share (重 of 重い and 重る):
// the votes for it go to the adjective, and to the verb only where the
// model writes a kana of the verb's row after the stem (痛 む of 痛む).
TEST(ClassLists, AVerbGetsNoListWhereTheModelWritesItsStemAsAnAdjectivesOnly) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"おも/重", "いた/痛", "い/い", "む/む", "っ/っ"});
  for (const char* u : {"おも/重", "いた/痛", "い/い", "む/む", "っ/っ"})
    files.Unigram(u, -3.0, 0);
  files.Bigram("おも/重", "い/い", -0.5);
  files.Bigram("いた/痛", "い/い", -0.5);
  files.Bigram("いた/痛", "む/む", -1.5);
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  DicModel m;
  m.tags = {"名詞,一般,*,*,*", "形容詞,自立,*,*,形容詞・アウオ段", "動詞,自立,*,*,五段・ラ行",
            "動詞,自立,*,*,五段・マ行"};
  const uint16_t noun = 0, adjective = 1, ra = 2, ma = 3;
  m.records = {
      {ReadingCodeOf("おも"), {FrameWord(u"思", ra), FrameWord(u"重", adjective), FrameWord(u"重", ra)}},
      {ReadingCodeOf("いた"), {FrameWord(u"至", ra), FrameWord(u"痛", adjective), FrameWord(u"痛", ma)}},
  };
  std::vector<KkcTriple> triples;
  const struct {
    const char* reading;
    const char* utf8;
    const char16_t* notation;
  } nouns[] = {{"せきにん", "責任", u"責任"},
               {"ふたん", "負担", u"負担"},
               {"つみ", "罪", u"罪"},
               {"にもつ", "荷物", u"荷物"}};
  for (const auto& n : nouns) {
    m.records.push_back({ReadingCodeOf(n.reading), {FrameWord(n.notation, noun, {kThing})}});
    for (const auto& [reading, stem] : {std::pair{"おも", "重"}, std::pair{"いた", "痛"}}) {
      KkcTriple t = Triple(n.reading, n.utf8, "が", reading, stem);
      t.log10Prob = -2.0;
      t.lift = -1;
      triples.push_back(t);
    }
  }
  const auto listed = [&](const char* reading, size_t word) {
    for (DicRecord& r : m.records) {
      if (r.reading == ReadingCodeOf(reading)) return !ClassList(r.words.at(word).cat).empty();
    }
    return false;
  };
  ClassListReport report;
  ApplyClassLists(triples, ClassListOptions(), &m, &report, &kkc);
  const struct {
    const char* what;
    const char* reading;
    size_t word;
    bool listed;
  } cases[] = {
      {"重い", "おも", 1, true},  {"重る", "おも", 2, false},
      {"痛い", "いた", 1, true},  {"痛む", "いた", 2, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.listed, listed(c.reading, c.word)) << c.what;
  EXPECT_EQ(1u, report.adjectiveStems);
}

}  // namespace
}  // namespace mkdic
