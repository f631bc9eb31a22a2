// The co-occurrence data the builder derives from the corpus pair table: the
// keys and lists each word gets, in the bytes the analyser's matchers read
// (checked through the analyser's own walkers), which pairs are left out,
// and the table reader's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ce/naka/cat_data.h"
#include "support/test_files.h"
#include "tools/kkc_model_files.h"
#include "tools/mkdic/corpus_tables.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/pairs.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/semantic_codes.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// Tags by the corpus class they stand for.
const std::vector<std::string> kTags = {
    "名詞,一般,*,*,*",
    "動詞,自立,*,*,五段・ラ行",
    "動詞,自立,*,*,一段",
    "副詞,一般,*,*,*",
};
constexpr uint16_t kNounTag = 0, kGodanRaTag = 1, kIchidanTag = 2, kAdverbTag = 3;

DicWord Word(const char16_t* notation, uint16_t tag) {
  DicWord w;
  w.notation = notation;
  w.sources = {tag};
  return w;
}

DicRecord Record(const char* reading, std::vector<DicWord> words) {
  return {ReadingCodeOf(reading), std::move(words)};
}

// はし: 橋 and 箸 (homophones); わた: 渡 (a verb stem); たべ: 食べ; ほん: 本
// (no homophone); よ: 読 (no homophone); すぐ: すぐ and 直ぐ (adverbs).
DicModel Model() {
  DicModel m;
  m.tags = kTags;
  m.records = {
      Record("すぐ", {Word(u"すぐ", kAdverbTag), Word(u"直ぐ", kAdverbTag)}),
      Record("たべ", {Word(u"食べ", kIchidanTag)}),
      Record("はし", {Word(u"橋", kNounTag), Word(u"箸", kNounTag)}),
      Record("ほん", {Word(u"本", kNounTag)}),
      Record("よ", {Word(u"読", kGodanRaTag)}),
      Record("わた", {Word(u"渡", kGodanRaTag)}),
  };
  return m;
}

CorpusPair Pair(CorpusPair::Kind kind, const char* particle, PairWord a, PairWord b,
                uint64_t count = 5) {
  CorpusPair p;
  p.kind = kind;
  p.particle = particle;
  p.first = std::move(a);
  p.second = std::move(b);
  p.count = count;
  return p;
}

const PairWord kBridge{"名詞", "はし", "橋"};
const PairWord kChopsticks{"名詞", "はし", "箸"};
const PairWord kCross{"動詞,五段・ラ行", "わた", "渡"};
const PairWord kEat{"動詞,一段", "たべ", "食べ"};
const PairWord kBook{"名詞", "ほん", "本"};
const PairWord kRead{"動詞,五段・ラ行", "よ", "読"};
const PairWord kSoon{"副詞", "すぐ", "すぐ"};

const std::vector<uint8_t>& Cat(const DicModel& m, const char* reading, const char16_t* notation) {
  static const std::vector<uint8_t> kNone;
  if (const DicRecord* r = m.Find(ReadingCodeOf(reading))) {
    for (const DicWord& w : r->words) {
      if (w.notation == notation) return w.cat;
    }
  }
  return kNone;
}

// The blocks of a stored part, through the analyser's walker; offsets are
// from the part's start plus one, so that 0 stays "absent".
CAT_LOC Walk(const std::vector<uint8_t>& cat) {
  CAT_LOC loc{};
  EXPECT_TRUE(catdata::WalkStored(cat.data(), static_cast<int>(cat.size()), 1, &loc));
  return loc;
}

int KeyAt(const std::vector<uint8_t>& cat, WORD offset) {
  return cat[offset - 1] << 8 | cat[offset];
}

// The entries of the list at offset: each a key and its condition bytes.
std::vector<std::vector<int>> ListAt(const std::vector<uint8_t>& cat, WORD offset, int size) {
  std::vector<std::vector<int>> out;
  const uint8_t* p = cat.data() + offset - 1;
  int n = 0;
  const int c = catdata::ReadCount(p, static_cast<int>(cat.size()) - (offset - 1), &n);
  p += c;
  for (int e = 0; e < n; ++e, p += size) {
    std::vector<int> entry = {p[0] << 8 | p[1]};
    for (int b = 2; b < size; ++b) entry.push_back(p[b]);
    out.push_back(entry);
  }
  return out;
}

TEST(CorpusPairs, ANounListsThePredicatesItTakesWithTheirParticles) {
  DicModel m = Model();
  PairReport report;
  ApplyPairs({Pair(CorpusPair::Kind::kNounPredicate, "を", kBridge, kCross),
              Pair(CorpusPair::Kind::kNounPredicate, "で", kChopsticks, kEat),
              Pair(CorpusPair::Kind::kNounPredicate, "は", kChopsticks, kEat)},
             &m, &report);
  const std::vector<uint8_t>& cross = Cat(m, "わた", u"渡");
  const std::vector<uint8_t>& eat = Cat(m, "たべ", u"食べ");
  CAT_LOC crossLoc = Walk(cross), eatLoc = Walk(eat);
  ASSERT_NE(0, crossLoc.wYogenKey);
  ASSERT_NE(0, eatLoc.wYogenKey);
  const int crossKey = KeyAt(cross, crossLoc.wYogenKey), eatKey = KeyAt(eat, eatLoc.wYogenKey);
  EXPECT_NE(crossKey, eatKey);
  EXPECT_EQ(0, crossLoc.wYogenList) << "a predicate holds no list of its own";

  const std::vector<uint8_t>& bridge = Cat(m, "はし", u"橋");
  const std::vector<uint8_t>& sticks = Cat(m, "はし", u"箸");
  CAT_LOC bridgeLoc = Walk(bridge), sticksLoc = Walk(sticks);
  ASSERT_NE(0, bridgeLoc.wYogenList);
  ASSERT_NE(0, sticksLoc.wYogenList);
  EXPECT_EQ(0, bridgeLoc.wYogenKey);
  // を is bit 0x40 of byte 0, and lets は, も and no particle stand for it
  // (0x68 of byte 1); で 0x04 of byte 0 and は 0x40 of byte 1, ORed; the
  // two rows of 箸 and 食べ count 10 together, which marks the entry for
  // the correction (0x01 of byte 1).
  EXPECT_EQ((std::vector<std::vector<int>>{{crossKey, 0x40, 0x68, 0x00}}),
            ListAt(bridge, bridgeLoc.wYogenList, 5));
  EXPECT_EQ((std::vector<std::vector<int>>{{eatKey, 0x04, 0x41, 0x00}}),
            ListAt(sticks, sticksLoc.wYogenList, 5));
  EXPECT_EQ(3u, report.stored);
  EXPECT_EQ(2u, report.keys);
  EXPECT_EQ(4u, report.words);
}

// The condition of one pair is the union of what each of its rows allows:
// が and を also let は, も and a bare noun (0x68 of byte 1) through, the
// other particles only themselves, whatever the rows' order.
TEST(CorpusPairs, AnEntryAllowsEveryWayItsRowsJoinTheTwoWords) {
  const struct {
    std::vector<const char*> particles;
    int byte0, byte1;
  } cases[] = {
      {{"が"}, 0x80, 0x68},       {{"を"}, 0x40, 0x68},        {{"に"}, 0x20, 0x00},
      {{"で"}, 0x04, 0x00},       {{"から"}, 0x01, 0x00},      {{"は"}, 0x00, 0x40},
      {{"も"}, 0x00, 0x20},       {{"に", "が"}, 0xA0, 0x68},  {{"を", "に"}, 0x60, 0x68},
      {{"は", "も"}, 0x00, 0x60}, {{"へ", "と", "より"}, 0x1A, 0x00},
      // まで is one of the adverbial particles of byte 1 (0x10).
      {{"まで"}, 0x00, 0x10},     {{"に", "まで"}, 0x20, 0x10},
  };
  for (const auto& c : cases) {
    DicModel m = Model();
    std::vector<CorpusPair> rows;
    for (const char* particle : c.particles) {
      rows.push_back(Pair(CorpusPair::Kind::kNounPredicate, particle, kBridge, kCross, 1));
    }
    PairReport report;
    ApplyPairs(rows, &m, &report);
    const std::vector<uint8_t>& bridge = Cat(m, "はし", u"橋");
    const CAT_LOC loc = Walk(bridge);
    ASSERT_NE(0, loc.wYogenList) << c.particles[0];
    const std::vector<std::vector<int>> list = ListAt(bridge, loc.wYogenList, 5);
    ASSERT_EQ(1u, list.size()) << c.particles[0];
    EXPECT_EQ((std::vector<int>{c.byte0, c.byte1, 0x00}),
              std::vector<int>(list[0].begin() + 1, list[0].end()))
        << c.particles.size() << " rows from " << c.particles[0];
  }
}

TEST(CorpusPairs, AnAttributivePredicateAndANounOfNounOrACompoundGoWhereTheMatchersLook) {
  DicModel m = Model();
  PairReport report;
  ApplyPairs({Pair(CorpusPair::Kind::kPredicateNoun, "-", kCross, kBridge),
              Pair(CorpusPair::Kind::kNounNoun, "-", kBook, kChopsticks),
              Pair(CorpusPair::Kind::kNounCompound, "-", kBook, kChopsticks),
              Pair(CorpusPair::Kind::kNounCompound, "-", kBook, kBridge)},
             &m, &report);
  // 渡る橋: the noun lists the predicate's key as modifying it.
  const std::vector<uint8_t>& cross = Cat(m, "わた", u"渡");
  const std::vector<uint8_t>& bridge = Cat(m, "はし", u"橋");
  CAT_LOC crossLoc = Walk(cross), bridgeLoc = Walk(bridge);
  ASSERT_NE(0, crossLoc.wYogenKey);
  ASSERT_NE(0, bridgeLoc.wYogenList);
  EXPECT_EQ((std::vector<std::vector<int>>{{KeyAt(cross, crossLoc.wYogenKey), 0x00, 0x04, 0x00}}),
            ListAt(bridge, bridgeLoc.wYogenList, 5));
  // 本の箸: the second noun lists the first's noun key, joined by の.
  const std::vector<uint8_t>& book = Cat(m, "ほん", u"本");
  const std::vector<uint8_t>& sticks = Cat(m, "はし", u"箸");
  CAT_LOC bookLoc = Walk(book), sticksLoc = Walk(sticks);
  ASSERT_NE(0, bookLoc.wMeisiKey);
  ASSERT_NE(0, sticksLoc.wMeisiList);
  // 本の箸 and 本箸: one entry allows both, side by side (0x80) as well.
  EXPECT_EQ((std::vector<std::vector<int>>{{KeyAt(book, bookLoc.wMeisiKey), 0xE0}}),
            ListAt(sticks, sticksLoc.wMeisiList, 3));
  // 本橋 only side by side: never matched across a particle.
  ASSERT_NE(0, bridgeLoc.wMeisiList);
  EXPECT_EQ((std::vector<std::vector<int>>{{KeyAt(book, bookLoc.wMeisiKey), 0x80}}),
            ListAt(bridge, bridgeLoc.wMeisiList, 3));
}

// A compound noun takes the key of its last part when it has none of its
// own, so that the pairs listing the part (本の箸) reach it (絵本の箸); not
// when its reading does not end in the part's (文庫本, ぶんこぼん), when a
// homophone has a key of its own (二本 beside 日本, which keeps its own), or
// when it is a name (高橋 against 橋).
TEST(CorpusPairs, ACompoundWithoutPairsOfItsOwnSharesItsLastPartsKey) {
  DicModel m = Model();
  m.tags.push_back("名詞,固有名詞,人名,姓,*");
  const uint16_t surnameTag = static_cast<uint16_t>(m.tags.size() - 1);
  m.records.push_back(Record("えほん", {Word(u"絵本", kNounTag)}));
  m.records.push_back(Record("ぶんこぼん", {Word(u"文庫本", kNounTag)}));
  m.records.push_back(Record("にほん", {Word(u"日本", kNounTag), Word(u"二本", kNounTag)}));
  m.records.push_back(Record("たかはし", {Word(u"高橋", surnameTag)}));
  std::sort(m.records.begin(), m.records.end(),
            [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
  PairReport report;
  ApplyPairs({Pair(CorpusPair::Kind::kNounNoun, "-", kBook, kChopsticks),
              Pair(CorpusPair::Kind::kNounNoun, "-", kBridge, kChopsticks),
              Pair(CorpusPair::Kind::kNounNoun, "-", {"名詞", "にほん", "日本"}, kBridge)},
             &m, &report);
  const std::vector<uint8_t>& book = Cat(m, "ほん", u"本");
  const int bookKey = KeyAt(book, Walk(book).wMeisiKey);
  const std::vector<uint8_t>& picture = Cat(m, "えほん", u"絵本");
  ASSERT_FALSE(picture.empty());
  CAT_LOC pictureLoc = Walk(picture);
  ASSERT_NE(0, pictureLoc.wMeisiKey);
  EXPECT_EQ(bookKey, KeyAt(picture, pictureLoc.wMeisiKey));
  EXPECT_EQ(0, pictureLoc.wMeisiList);
  EXPECT_TRUE(Cat(m, "ぶんこぼん", u"文庫本").empty());
  EXPECT_TRUE(Cat(m, "にほん", u"二本").empty());
  EXPECT_TRUE(Cat(m, "たかはし", u"高橋").empty());
  const std::vector<uint8_t>& japan = Cat(m, "にほん", u"日本");
  ASSERT_FALSE(japan.empty());
  EXPECT_NE(bookKey, KeyAt(japan, Walk(japan).wMeisiKey));
  EXPECT_EQ(1u, report.sharedKeys);
}

// すぐ渡る: the adverb lists the predicate's key as standing directly
// before it (0x08 of byte 1), beside the nouns that list the same key.
TEST(CorpusPairs, AnAdverbListsThePredicateItStandsDirectlyBefore) {
  DicModel m = Model();
  PairReport report;
  ApplyPairs({Pair(CorpusPair::Kind::kNounPredicate, "を", kBridge, kCross),
              Pair(CorpusPair::Kind::kAdverbPredicate, "", kSoon, kCross)},
             &m, &report);
  const std::vector<uint8_t>& cross = Cat(m, "わた", u"渡");
  const std::vector<uint8_t>& soon = Cat(m, "すぐ", u"すぐ");
  const CAT_LOC crossLoc = Walk(cross), soonLoc = Walk(soon);
  ASSERT_NE(0, crossLoc.wYogenKey);
  ASSERT_NE(0, soonLoc.wYogenList);
  EXPECT_EQ(0, soonLoc.wYogenKey);
  EXPECT_EQ(0, crossLoc.wYogenList);
  EXPECT_EQ((std::vector<std::vector<int>>{{KeyAt(cross, crossLoc.wYogenKey), 0x00, 0x08, 0x00}}),
            ListAt(soon, soonLoc.wYogenList, 5));
  EXPECT_EQ(1u, report.keys) << "the predicate's one key serves the noun and the adverb";
}

// Two nouns' entry: joined by の alone (0x60), by an adjectival noun's な
// or another particle, which the clauses show as any particle (0x40), side
// by side (0x80). Of
// several rows the entry allows every way: a な row lifts "only by の".
TEST(CorpusPairs, ANounEntryJoinsTheTwoWordsEveryWayItsRowsDo) {
  const struct {
    std::vector<std::pair<CorpusPair::Kind, const char*>> rows;
    int cond;
  } cases[] = {
      {{{CorpusPair::Kind::kNounNoun, "-"}}, 0x60},
      {{{CorpusPair::Kind::kNounNoun, "な"}}, 0x40},
      {{{CorpusPair::Kind::kNounNoun, "と"}}, 0x40},
      {{{CorpusPair::Kind::kNounNoun, "と"}, {CorpusPair::Kind::kNounNoun, "-"}}, 0x40},
      {{{CorpusPair::Kind::kNounNoun, "-"}, {CorpusPair::Kind::kNounNoun, "な"}}, 0x40},
      {{{CorpusPair::Kind::kNounNoun, "な"}, {CorpusPair::Kind::kNounNoun, "-"}}, 0x40},
      {{{CorpusPair::Kind::kNounNoun, "-"}, {CorpusPair::Kind::kNounCompound, "-"}}, 0xE0},
      {{{CorpusPair::Kind::kNounCompound, "-"}, {CorpusPair::Kind::kNounNoun, "な"}}, 0xC0},
  };
  for (const auto& c : cases) {
    DicModel m = Model();
    std::vector<CorpusPair> rows;
    for (const auto& [kind, particle] : c.rows) rows.push_back(Pair(kind, particle, kBook, kBridge, 1));
    PairReport report;
    ApplyPairs(rows, &m, &report);
    const std::vector<uint8_t>& book = Cat(m, "ほん", u"本");
    const std::vector<uint8_t>& bridge = Cat(m, "はし", u"橋");
    const CAT_LOC bookLoc = Walk(book), bridgeLoc = Walk(bridge);
    ASSERT_NE(0, bookLoc.wMeisiKey);
    ASSERT_NE(0, bridgeLoc.wMeisiList);
    EXPECT_EQ((std::vector<std::vector<int>>{{KeyAt(book, bookLoc.wMeisiKey), c.cond}}),
              ListAt(bridge, bridgeLoc.wMeisiList, 3))
        << c.rows.size() << " rows, the first " << c.rows[0].second;
  }
}

TEST(CorpusPairs, PairsThatChooseNothingOrNameAnUnknownWordAreLeftOut) {
  DicModel m = Model();
  PairReport report;
  const PairWord unknown{"名詞", "はし", "端"};
  const PairWord wrongClass{"動詞,一段", "わた", "渡"};
  ApplyPairs({Pair(CorpusPair::Kind::kNounPredicate, "を", kBook, kRead),  // no homophone
              Pair(CorpusPair::Kind::kNounPredicate, "を", unknown, kCross),
              Pair(CorpusPair::Kind::kNounPredicate, "を", kBridge, wrongClass)},
             &m, &report);
  EXPECT_EQ(0u, report.stored);
  EXPECT_EQ(1u, report.noHomophone);
  EXPECT_EQ(2u, report.unknownWord);
  for (const DicRecord& r : m.records) {
    for (const DicWord& w : r.words) EXPECT_TRUE(w.cat.empty());
  }
}

// Rows that pair one word the same way with homophones of one first noun
// keep only those of comparable strength: the selection takes the first
// homophone in usage order whose pair matches, so a weak row chose its
// noun against the stronger row's evidence. The strength is the row's
// frequency, else its count; rows of another kind, particle or second
// word, and first words in kana, are no competitors.
TEST(CorpusPairs, ARowAHomophonesRowOutweighsIsDropped) {
  const PairWord kArch{"名詞", "はし", "端"};
  const PairWord kBridgeKana{"名詞", "はし", "はし"};
  const auto frequent = [](CorpusPair p, double frequency) {
    p.frequency = frequency;
    return p;
  };
  const auto np = [](const PairWord& a, const PairWord& b, const char* particle = "を") {
    return Pair(CorpusPair::Kind::kNounPredicate, particle, a, b);
  };
  const struct {
    const char* what;
    std::vector<CorpusPair> rows;
    double ratio;
    std::vector<std::string> kept;  // first notations, in the rows' order
  } cases[] = {
      {"the weaker of two by twice or more goes",
       {frequent(np(kBridge, kCross), 1.0), frequent(np(kChopsticks, kCross), 0.4)}, 2.0, {"橋"}},
      {"comparable rows both stay",
       {frequent(np(kBridge, kCross), 1.0), frequent(np(kChopsticks, kCross), 0.6)}, 2.0,
       {"橋", "箸"}},
      {"the count where there is no frequency",
       {np(kBridge, kCross), Pair(CorpusPair::Kind::kNounPredicate, "を", kChopsticks, kCross, 20)},
       2.0, {"箸"}},
      {"of three, each the strongest outweighs goes",
       {frequent(np(kBridge, kCross), 0.1), frequent(np(kChopsticks, kCross), 1.0),
        frequent(np(kArch, kCross), 0.6)},
       2.0, {"箸", "端"}},
      {"another particle or second word competes with nothing",
       {frequent(np(kBridge, kCross), 1.0), frequent(np(kChopsticks, kCross, "で"), 0.1),
        frequent(np(kChopsticks, kEat), 0.1)},
       2.0, {"橋", "箸", "箸"}},
      {"a first noun in kana competes with nothing",
       {frequent(np(kBridge, kCross), 1.0), frequent(np(kBridgeKana, kCross), 0.1)}, 2.0,
       {"橋", "はし"}},
      {"two nouns' pairs compete as the predicates' do",
       {frequent(Pair(CorpusPair::Kind::kNounNoun, "", kBridge, kBook), 0.1),
        frequent(Pair(CorpusPair::Kind::kNounNoun, "", kChopsticks, kBook), 1.0)},
       2.0, {"箸"}},
      {"a ratio of 1 or less drops none",
       {frequent(np(kBridge, kCross), 1.0), frequent(np(kChopsticks, kCross), 0.1)}, 1.0,
       {"橋", "箸"}},
  };
  for (const auto& c : cases) {
    std::vector<CorpusPair> rows = c.rows;
    const size_t dropped = DropOutweighedHomophoneRows(&rows, c.ratio);
    std::vector<std::string> kept;
    for (const CorpusPair& p : rows) kept.push_back(p.first.notation);
    EXPECT_EQ(c.kept, kept) << c.what;
    EXPECT_EQ(c.rows.size() - c.kept.size(), dropped) << c.what;
  }
}

// A pair seen often is marked for the correction of confirmed text (0x01
// of byte 1); the count is summed over the pair's rows. (に, which adds
// no bit of byte 1 of its own.)
TEST(CorpusPairs, AFrequentPairIsMarkedForTheCorrectionOfConfirmedText) {
  const struct {
    std::vector<uint64_t> counts;
    int byte1;
  } cases[] = {{{9}, 0x00}, {{10}, 0x01}, {{6, 4}, 0x01}};
  for (const auto& c : cases) {
    DicModel m = Model();
    std::vector<CorpusPair> rows;
    for (uint64_t n : c.counts) {
      rows.push_back(Pair(CorpusPair::Kind::kNounPredicate, "に", kBridge, kCross, n));
    }
    PairReport report;
    ApplyPairs(rows, &m, &report);
    const std::vector<uint8_t>& bridge = Cat(m, "はし", u"橋");
    const CAT_LOC loc = Walk(bridge);
    ASSERT_NE(0, loc.wYogenList);
    const std::vector<std::vector<int>> list = ListAt(bridge, loc.wYogenList, 5);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(0x20, list[0][1]) << c.counts.size();
    EXPECT_EQ(c.byte1, list[0][2]) << c.counts.size();
    EXPECT_EQ(c.byte1 != 0 ? 1u : 0u, report.correctionGrade);
  }
}

// The model's rows count by their lift, how strongly the noun calls the
// verb; a list over its cap keeps the partners the two occur with most
// often, so that a rare name the noun lifts much (人 に 赤原) does not push
// out a common verb (人 に 会う).
TEST(CorpusPairs, AListKeepsItsMostFrequentPartnersUpToItsCap) {
  const std::u16string kana = u"あいうえおかきくけこさしすせそたちつてとなにぬねの";
  const size_t n = kPredicateListCap + 3;
  const auto reading = [&](size_t k) {
    return Utf16ToUtf8(std::u16string{kana[k / kana.size()], kana[k % kana.size()], u'ら'});
  };
  // More verbs that take 橋 than a list holds, the k-th counted k + 1;
  // with `lifted`, the model's rows, the k-th seen n - k times.
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "the model's rows" : "the table's rows");
    DicModel m = Model();
    std::vector<CorpusPair> pairs;
    for (size_t k = 0; k < n; ++k) {
      m.records.push_back(Record(reading(k).c_str(), {Word(u"渡", kGodanRaTag)}));
      pairs.push_back(Pair(CorpusPair::Kind::kNounPredicate, "を", kBridge,
                           {"動詞,五段・ラ行", reading(k), "渡"}, k + 1));
      if (lifted) pairs.back().frequency = static_cast<double>(n - k) / 100;
    }
    std::sort(m.records.begin(), m.records.end(),
              [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
    PairReport report;
    ApplyPairs(pairs, &m, &report);
    EXPECT_EQ(3u, report.capped);
    const std::vector<uint8_t>& bridge = Cat(m, "はし", u"橋");
    CAT_LOC loc = Walk(bridge);
    ASSERT_NE(0, loc.wYogenList);
    std::vector<std::vector<int>> list = ListAt(bridge, loc.wYogenList, 5);
    EXPECT_EQ(kPredicateListCap, list.size());
    // The three least frequent verbs are the ones left out.
    for (size_t k = 0; k < n; ++k) {
      const std::vector<uint8_t>& verb = Cat(m, reading(k).c_str(), u"渡");
      CAT_LOC v = Walk(verb);
      ASSERT_NE(0, v.wYogenKey);
      const bool kept = std::any_of(list.begin(), list.end(), [&](const std::vector<int>& e) {
        return e[0] == KeyAt(verb, v.wYogenKey);
      });
      EXPECT_EQ(lifted ? k < n - 3 : k >= 3, kept) << k;
    }
  }
}

// A pair is evidence for a noun whichever way it is written: the spellings
// with a kanji that a family gives one word (子供 and 子ども, 琴 and 箏) share
// its key and lists, so that the reading's usage order, not the spelling
// the pair happened to name, chooses how it is written. A kana spelling
// stands for every homophone of the reading (こと for 事 and 琴) and joins
// none; nor does a homophone the family does not list (子共).
TEST(CorpusPairs, ThePairsOfANounCountForEverySpellingOfTheWordWithAKanji) {
  const auto model = [] {
    DicModel m = Model();
    m.records.push_back(Record("こども", {Word(u"子ども", kNounTag), Word(u"子供", kNounTag),
                                          Word(u"こども", kNounTag), Word(u"子共", kNounTag)}));
    m.records.push_back(Record("こと", {Word(u"こと", kNounTag), Word(u"事", kNounTag),
                                        Word(u"琴", kNounTag), Word(u"箏", kNounTag)}));
    std::sort(m.records.begin(), m.records.end(),
              [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
    return m;
  };
  const std::vector<SpellingFamily> families = {
      {"こども", {"子供", "子ども", "こども"}},
      {"こと", {"琴", "箏", "こと"}},
      {"こと", {"事", "こと"}},
  };
  const std::vector<CorpusPair> rows = {
      Pair(CorpusPair::Kind::kNounPredicate, "を", {"名詞", "こども", "子供"}, kCross),
      Pair(CorpusPair::Kind::kNounPredicate, "を", {"名詞", "こと", "琴"}, kEat),
      Pair(CorpusPair::Kind::kNounNoun, "-", {"名詞", "こと", "事"}, kBridge),
  };
  DicModel m = model();
  PairReport report;
  ApplyPairs(rows, &m, &report, families);
  const std::vector<uint8_t>& cross = Cat(m, "わた", u"渡");
  const std::vector<uint8_t>& eat = Cat(m, "たべ", u"食べ");
  const int crossKey = KeyAt(cross, Walk(cross).wYogenKey);
  const int eatKey = KeyAt(eat, Walk(eat).wYogenKey);
  const auto predicates = [&](const char* reading, const char16_t* notation) {
    const std::vector<uint8_t>& cat = Cat(m, reading, notation);
    std::vector<int> keys;
    if (cat.empty() || Walk(cat).wYogenList == 0) return keys;
    for (const std::vector<int>& e : ListAt(cat, Walk(cat).wYogenList, 5)) keys.push_back(e[0]);
    return keys;
  };
  const struct {
    const char* reading;
    const char16_t* notation;
    std::vector<int> keys;
  } lists[] = {
      {"こども", u"子供", {crossKey}}, {"こども", u"子ども", {crossKey}},
      {"こども", u"こども", {}},        {"こども", u"子共", {}},
      {"こと", u"琴", {eatKey}},        {"こと", u"箏", {eatKey}},
      {"こと", u"こと", {}},            {"こと", u"事", {}},
  };
  for (const auto& c : lists) {
    EXPECT_EQ(c.keys, predicates(c.reading, c.notation)) << Utf16ToUtf8(c.notation);
  }
  // A first noun's key stays with the spellings of its word: こと, which
  // 事's family lists, takes none.
  const auto nounKey = [&](const char16_t* notation) {
    const std::vector<uint8_t>& cat = Cat(m, "こと", notation);
    return cat.empty() || Walk(cat).wMeisiKey == 0 ? -1 : KeyAt(cat, Walk(cat).wMeisiKey);
  };
  ASSERT_NE(-1, nounKey(u"事"));
  EXPECT_EQ(-1, nounKey(u"こと"));
  EXPECT_EQ(-1, nounKey(u"琴"));
  EXPECT_EQ(2u, report.spellingMates) << "子ども and 箏";

  // The two spellings share one key: the list that names the word holds
  // one entry for both.
  DicModel second = model();
  ApplyPairs({Pair(CorpusPair::Kind::kNounNoun, "-", {"名詞", "こと", "琴"}, kBridge)}, &second,
             &report, families);
  const std::vector<uint8_t>& harp = Cat(second, "こと", u"琴");
  const std::vector<uint8_t>& zither = Cat(second, "こと", u"箏");
  ASSERT_NE(0, Walk(harp).wMeisiKey);
  ASSERT_NE(0, Walk(zither).wMeisiKey);
  const int harpKey = KeyAt(harp, Walk(harp).wMeisiKey);
  EXPECT_EQ(harpKey, KeyAt(zither, Walk(zither).wMeisiKey));
  const std::vector<uint8_t>& bridge = Cat(second, "はし", u"橋");
  EXPECT_EQ((std::vector<std::vector<int>>{{harpKey, 0x60}}),
            ListAt(bridge, Walk(bridge).wMeisiList, 3));
  EXPECT_EQ(1u, report.keys);

  // Without the families a pair holds for the spelling it names alone.
  DicModel plain = model();
  ApplyPairs(rows, &plain, &report);
  EXPECT_TRUE(Cat(plain, "こども", u"子ども").empty());
  EXPECT_TRUE(Cat(plain, "こと", u"箏").empty());
  EXPECT_EQ(0u, report.spellingMates);
}

// A noun of the time noun tests: its model usage and semantic codes.
DicWord TimeTestNoun(const char16_t* notation, double modelUsage, std::vector<uint16_t> imi) {
  DicWord w = Word(notation, kNounTag);
  w.modelUsage = modelUsage;
  w.imi = std::move(imi);
  return w;
}

// The time nouns modify nearly any noun through の (昨日 の 会議) and lift
// few of them much, so a noun they lift as a class, whichever of them
// stands before it, lists their one shared key (block 2) in its second
// noun list (block 3), joined by の. A time noun general prose hardly uses
// beside a homophone (庚申 beside 更新) is no evidence and takes no key.
TEST(CorpusPairs, TheNounsTimeNounsModifyListTheTimeNounsSharedKey) {
  const uint16_t time = CategoryCode("時間");
  DicModel m = Model();
  m.records.push_back(Record("きのう", {TimeTestNoun(u"機能", 5, {}), TimeTestNoun(u"昨日", 1, {time})}));
  m.records.push_back(Record("きょう", {TimeTestNoun(u"今日", 5, {time}), TimeTestNoun(u"教", 1, {})}));
  m.records.push_back(Record("せんしゅう", {TimeTestNoun(u"先週", 5, {time}), TimeTestNoun(u"選集", 1, {})}));
  m.records.push_back(Record("こうしん", {TimeTestNoun(u"更新", 100, {}), TimeTestNoun(u"庚申", 1, {time})}));
  m.records.push_back(Record("かいぎ", {TimeTestNoun(u"会議", 5, {}), TimeTestNoun(u"懐疑", 1, {})}));
  m.records.push_back(Record("こうどう", {TimeTestNoun(u"行動", 5, {}), TimeTestNoun(u"講堂", 1, {})}));
  std::sort(m.records.begin(), m.records.end(),
            [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
  const auto triple = [](const char* r1, const char* n1, const char* particle, const char* r3,
                         const char* n3, double lift) {
    KkcTriple t;
    t.first = {r1, n1, 0};
    t.particle = particle;
    t.third = {r3, n3, 0};
    t.lift = lift;
    return t;
  };
  const std::vector<KkcTriple> triples = {
      // 会議 after three time nouns: 昨日, 今日, 先週 (庚申 is too rare to count).
      triple("きのう", "昨日", "の", "かいぎ", "会議", 0.3),
      triple("きょう", "今日", "の", "かいぎ", "会議", 0.1),
      triple("せんしゅう", "先週", "の", "かいぎ", "会議", 0.5),
      // 行動 after two, one of them lowering it, one with another particle,
      // one rare and one no time noun.
      triple("きのう", "昨日", "の", "こうどう", "行動", 0.2),
      triple("きょう", "今日", "の", "こうどう", "行動", -0.2),
      triple("せんしゅう", "先週", "が", "こうどう", "行動", 0.5),
      triple("こうしん", "庚申", "の", "こうどう", "行動", 0.5),
      triple("きのう", "機能", "の", "こうどう", "行動", 0.5),
      triple("せんしゅう", "先週", "の", "こうどう", "行動", 0.5),
  };
  const std::vector<PairWord> followers = TimeNounFollowers(triples, m, 0.0, 3);
  ASSERT_EQ(1u, followers.size());
  EXPECT_EQ("会議", followers[0].notation);
  EXPECT_EQ("名詞", followers[0].wordClass);
  EXPECT_TRUE(TimeNounFollowers(triples, m, 0.0, 4).empty());

  PairReport report;
  ApplyPairs({}, &m, &report, {}, followers);
  const auto key2 = [&](const char* reading, const char16_t* notation) {
    const std::vector<uint8_t>& cat = Cat(m, reading, notation);
    return cat.empty() || Walk(cat).wMeisiKey2 == 0 ? -1 : KeyAt(cat, Walk(cat).wMeisiKey2);
  };
  const int key = key2("きのう", u"昨日");
  ASSERT_NE(-1, key);
  EXPECT_EQ(key, key2("きょう", u"今日"));
  EXPECT_EQ(key, key2("せんしゅう", u"先週"));
  EXPECT_EQ(-1, key2("きのう", u"機能"));
  EXPECT_EQ(-1, key2("こうしん", u"庚申"));
  const std::vector<uint8_t>& meeting = Cat(m, "かいぎ", u"会議");
  ASSERT_NE(0, Walk(meeting).wMeisiList2);
  EXPECT_EQ(0, Walk(meeting).wMeisiList) << "the first noun list is the words' own pairs";
  EXPECT_EQ((std::vector<std::vector<int>>{{key, 0x60}}),
            ListAt(meeting, Walk(meeting).wMeisiList2, 3));
  EXPECT_TRUE(Cat(m, "かいぎ", u"懐疑").empty());
  EXPECT_EQ(3u, report.timeNouns);
  EXPECT_EQ(1u, report.timeFollowers);
  EXPECT_EQ(1u, report.keys);
}

// Prose uses a time noun far less than its homophone (昨日 beside 機能)
// yet writes it before の as often: there it is evidence, so it takes the
// shared key when the model's bigrams say so. A rare time noun the model
// lacks (庚申) is still judged by its usage alone.
TEST(CorpusPairs, ATimeNounCommonBeforeNoTakesTheKeyBesideACommonerHomophone) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"きのう/機能", "きのう/昨日", "の/の", "</s>"});
  files.Unigram("きのう/機能", -3.0, 0);
  files.Unigram("きのう/昨日", -4.5, 0);
  files.Unigram("の/の", -1.0, 0);
  files.Bigram("きのう/昨日", "の/の", -0.5);
  files.Bigram("きのう/機能", "の/の", -3.0);
  files.Write();
  KkcBigramModel bigrams;
  std::string error;
  ASSERT_TRUE(bigrams.Load(dir.path(), &error)) << error;

  const uint16_t time = CategoryCode("時間");
  const auto model = [&] {
    DicModel m = Model();
    m.records.push_back(Record("きのう", {TimeTestNoun(u"機能", 1e-3, {}), TimeTestNoun(u"昨日", 1e-5, {time})}));
    m.records.push_back(Record("こうしん", {TimeTestNoun(u"更新", 1e-3, {}), TimeTestNoun(u"庚申", 1e-5, {time})}));
    m.records.push_back(Record("かいぎ", {TimeTestNoun(u"会議", 1e-4, {})}));
    std::sort(m.records.begin(), m.records.end(),
              [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
    return m;
  };
  const auto hasKey = [](const DicModel& m, const char* reading, const char16_t* notation) {
    const std::vector<uint8_t>& cat = Cat(m, reading, notation);
    return !cat.empty() && Walk(cat).wMeisiKey2 != 0;
  };
  const std::vector<PairWord> followers = {{"名詞", "かいぎ", "会議"}};
  PairReport report;
  DicModel alone = model();
  ApplyPairs({}, &alone, &report, {}, followers);
  EXPECT_FALSE(hasKey(alone, "きのう", u"昨日")) << "a hundredth of 機能's usage, without bigrams";
  EXPECT_EQ(0u, report.timeNouns);

  DicModel withBigrams = model();
  ApplyPairs({}, &withBigrams, &report, {}, followers, &bigrams);
  EXPECT_TRUE(hasKey(withBigrams, "きのう", u"昨日"));
  EXPECT_FALSE(hasKey(withBigrams, "きのう", u"機能"));
  EXPECT_FALSE(hasKey(withBigrams, "こうしん", u"庚申"));
  EXPECT_EQ(1u, report.timeNouns);
}

struct BadRow {
  const char* row;
  const char* message;
};

TEST(CorpusPairs, TheTableReaderRefusesDamagedRowsNamingTheLine) {
  const BadRow kRows[] = {
      {"NP\tを\t名詞\tはし\t橋\t動詞,五段・ラ行\tわた\t渡", "expected KIND"},
      {"XX\t-\t名詞\tはし\t橋\t名詞\tほん\t本\t3", "unknown kind 'XX'"},
      {"NP\tの\t名詞\tはし\t橋\t動詞,五段・ラ行\tわた\t渡\t3", "particle 'の'"},
      {"NN\t-\t名詞\t\t橋\t名詞\tほん\t本\t3", "an empty word field"},
      {"VN\t-\t動詞,五段・ラ行\tわた\t渡\t名詞\tはし\t橋\t0", "bad count '0'"},
  };
  for (const BadRow& c : kRows) {
    std::vector<CorpusPair> pairs;
    std::string error;
    EXPECT_FALSE(ParseCorpusPairs(std::string("# a comment\n") + c.row + "\n", "pairs.tsv",
                                  &pairs, &error))
        << c.row;
    EXPECT_NE(std::string::npos, error.find("pairs.tsv:2: ")) << error;
    EXPECT_NE(std::string::npos, error.find(c.message)) << error;
  }
  std::vector<CorpusPair> pairs;
  std::string error;
  ASSERT_TRUE(ParseCorpusPairs("NP\tを\t名詞\tはし\t橋\t動詞,五段・ラ行\tわた\t渡\t7\n"
                               "VN\t-\t動詞,五段・ラ行\tわた\t渡\t名詞\tはし\t橋\t3\n",
                               "pairs.tsv", &pairs, &error))
      << error;
  ASSERT_EQ(2u, pairs.size());
  EXPECT_EQ(CorpusPair::Kind::kNounPredicate, pairs[0].kind);
  EXPECT_EQ("を", pairs[0].particle);
  EXPECT_EQ("渡", pairs[0].second.notation);
  EXPECT_EQ(7u, pairs[0].count);
  EXPECT_EQ(CorpusPair::Kind::kPredicateNoun, pairs[1].kind);
}

}  // namespace
}  // namespace mkdic
