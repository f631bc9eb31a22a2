// The built-in connection-cost table (its layout, counts, bounds and fixed
// values), its parse into the lookup maps, and the path scorer.
#include "ce/naka/cal_strategy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "ce/naka/cal_sub_viterbi_strategy.h"
#include "ce/naka/connection_cost_table.h"
#include "ce/reading_text.h"

namespace {

using ccc::CostKey;
using ccc::Path;
using quibtest::R;

constexpr short kColon = ccc::CalStrategy::ccc_KIGO_COLON;
constexpr short kSlash = ccc::CalStrategy::ccc_KIGO_SLASH;

// Map keys are strings of 16-bit units, so codes, class numbers and separators are all narrowed to
// char16_t.
CostKey K(std::initializer_list<int> units) {
  CostKey key;
  for (int u : units) key.push_back(static_cast<char16_t>(u));
  return key;
}

// A reading as table units.
CostKey Y(const std::u16string& halfwidth) {
  // Each byte passes through unsigned char first; a half-width kana such as 0xB6 would otherwise
  // be sign-extended where char is signed, and would match no key.
  CostKey key;
  for (char c : R(halfwidth)) key.push_back(static_cast<unsigned char>(c));
  return key;
}

// Words are stored low byte first, and the cast to short restores negative costs: the bytes F5 FF
// give -11.
short Word(const unsigned char* block, size_t offset) {
  return static_cast<short>(block[offset] | (block[offset + 1] << 8));
}

// The cost v and the left and right side a and b, in one order for every section, whatever order
// the table stores them in.
struct Triple {
  int v, a, b;
};

// The triples of a section and the offset just after its end marker.
std::vector<Triple> Triples(size_t offset, bool classes, size_t* after) {
  const unsigned char* t = ccc::g_abyConnectionCostTable;
  std::vector<Triple> out;
  for (size_t pos = offset;; pos += 6) {
    // Three words are read even at a two-word end marker, where z already belongs to what follows
    // and is not used.
    short x = Word(t, pos), y = Word(t, pos + 2), z = Word(t, pos + 4);
    // The ancillary-word section ends with two words of 255, the others with three. A lone 255 is
    // an ordinary value, so the words must be tested together.
    if (classes && x == 255 && y == 255) {
      *after = pos + 4;
      return out;
    }
    if (!classes && x == 255 && y == 255 && z == 255) {
      *after = pos + 6;
      return out;
    }
    // The ancillary-word section stores reading id, class, cost, while the others put the cost
    // first: 0, 255, 4 there means cost 4 for the pair (0, 255).
    out.push_back(classes ? Triple{z, x, y} : Triple{x, y, z});
  }
}

// The range excludes `to` and is true when empty, which is what a section without padding needs.
bool ZeroFrom(size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (ccc::g_abyConnectionCostTable[i] != 0) return false;
  }
  return true;
}

// `offset` and `next` enclose one section with its end marker and padding; the bounds are
// inclusive.
struct SectionCase {
  const char* name;
  size_t offset, next;
  size_t count;
  int lo, hi;    // cost range
  int aLo, aHi;  // bounds of the left side
  int bLo, bHi;  // bounds of the right side
};

TEST(ConnectionCostTable, SectionsHaveTheirCountsBoundsMarkersAndZeroPadding) {
  const SectionCase cases[] = {
      {"part of speech to class", ccc::kCostOffsetHinshiToClass, ccc::kCostOffsetClassToHinshi, 932,
       0, 22, 1, 24, 0, 229},
      {"class to part of speech", ccc::kCostOffsetClassToHinshi, ccc::kCostOffsetHinshiToHinshi,
       1744, 14, 37, 1, 229, 1, 24},
      {"part of speech pairs", ccc::kCostOffsetHinshiToHinshi, ccc::kCostOffsetClassToClass, 352,
       18, 37, 1, 24, 1, 24},
      {"class pairs", ccc::kCostOffsetClassToClass, ccc::kCostOffsetClasses, 2196, 0, 20, 0, 228, 0,
       228},
      {"ancillary-word classes", ccc::kCostOffsetClasses, ccc::kCostOffsetReadings, 337, 0, 16, 0,
       245, 0, 229},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool classes = c.offset == ccc::kCostOffsetClasses;
    size_t after = 0;
    std::vector<Triple> triples = Triples(c.offset, classes, &after);
    EXPECT_EQ(triples.size(), c.count);
    // The marker must lie before the next section; only then is the range given to ZeroFrom the
    // padding.
    EXPECT_LE(after, c.next);
    EXPECT_TRUE(ZeroFrom(after, c.next)) << "padding after the end marker";
    std::set<std::pair<int, int>> keys;
    for (const Triple& t : triples) {
      EXPECT_TRUE(t.v >= c.lo && t.v <= c.hi) << t.v << " " << t.a << " " << t.b;
      EXPECT_TRUE(t.a >= c.aLo && t.a <= c.aHi && t.b >= c.bLo && t.b <= c.bHi)
          << t.a << " " << t.b;
      // A repeated key would go unnoticed in use, because the parser keeps the first cost and
      // drops the second.
      EXPECT_TRUE(keys.emplace(t.a, t.b).second) << "repeated key " << t.a << " " << t.b;
    }
  }
}

TEST(ConnectionCostTable, NameRowsSubsidiaryWordsAndReadingsFillTheirPlaces) {
  const unsigned char* t = ccc::g_abyConnectionCostTable;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t)), "副詞");
  // Rows count from 0 but part-of-speech codes from 1, so row 13 names code 14, the noun code used
  // in the fixed values below.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 13 * ccc::kCostNameRowBytes)),
            "名詞・固有名詞");
  EXPECT_TRUE(ZeroFrom(24 * ccc::kCostNameRowBytes, ccc::kCostOffsetSubsidiary));
  // First subsidiary record ｱﾛ 10 -11; the section ends with cost and code
  // 255 after 285 records.
  EXPECT_EQ(Word(t, ccc::kCostOffsetSubsidiary), -11);
  EXPECT_EQ(Word(t, ccc::kCostOffsetSubsidiary + 2), 10);
  EXPECT_EQ(Word(t, ccc::kCostOffsetSubsidiary + 4), 2);
  size_t pos = ccc::kCostOffsetSubsidiary;
  int records = 0;
  while (!(Word(t, pos) == 255 && Word(t, pos + 2) == 255)) {
    // The header takes 6 bytes and each reading unit 2, so ｱﾛ takes 6 + 2 * 2 = 10 bytes.
    pos += 6 + 2 * Word(t, pos + 4);
    ++records;
  }
  EXPECT_EQ(records, 285);
  // The readings end with a length of 255 in the block's last two bytes.
  EXPECT_EQ(Word(t, ccc::kCostOffsetReadings), 2);  // ﾚﾚ
  // The end marker fills the last word of the block, so the readings leave no padding after them.
  EXPECT_EQ(Word(t, ccc::kCostTableSize - 2), 255);
}

TEST(ConnectionCostTable, FixedValuesAreAsGiven) {
  size_t after = 0;
  // The section offset is part of the key because the same two numbers can occur in several
  // sections with different meanings.
  std::map<std::tuple<size_t, int, int>, int> stored;
  for (size_t offset :
       {ccc::kCostOffsetHinshiToClass, ccc::kCostOffsetClassToHinshi,
        ccc::kCostOffsetHinshiToHinshi, ccc::kCostOffsetClassToClass, ccc::kCostOffsetClasses}) {
    for (const Triple& t : Triples(offset, offset == ccc::kCostOffsetClasses, &after)) {
      stored[{offset, t.a, t.b}] = t.v;
    }
  }
  struct Pin {
    const char* what;
    size_t section;
    int a, b, v;
  };
  // These costs settle how ｶﾞ between two nouns is read: as case-marking 183 it costs 3 + 24 = 27,
  // as conjunctive 162 it costs 18 + 27 = 45, so the cheaper path takes 183.
  const Pin pins[] = {
      {"noun then case-marking ｶﾞ", ccc::kCostOffsetHinshiToClass, 14, 183, 3},
      {"noun then conjunctive ｶﾞ", ccc::kCostOffsetHinshiToClass, 14, 162, 18},
      {"noun then ﾊ", ccc::kCostOffsetHinshiToClass, 14, 221, 2},
      {"noun then ｦ", ccc::kCostOffsetHinshiToClass, 14, 189, 3},
      {"continuative verb then ﾃ", ccc::kCostOffsetHinshiToClass, 13, 170, 0},
      {"case-marking ｶﾞ then noun", ccc::kCostOffsetClassToHinshi, 183, 14, 24},
      {"conjunctive ｶﾞ then noun", ccc::kCostOffsetClassToHinshi, 162, 14, 27},
      {"ﾊ then noun", ccc::kCostOffsetClassToHinshi, 221, 14, 24},
      {"ﾊ then adverb", ccc::kCostOffsetClassToHinshi, 221, 1, 22},
      {"ﾃ then conclusive verb", ccc::kCostOffsetClassToHinshi, 170, 11, 24},
      {"ﾃ then attributive verb", ccc::kCostOffsetClassToHinshi, 170, 12, 24},
      {"noun then noun", ccc::kCostOffsetHinshiToHinshi, 14, 14, 25},
      {"noun then continuative verb", ccc::kCostOffsetHinshiToHinshi, 14, 13, 25},
      {"continuative verb then noun", ccc::kCostOffsetHinshiToHinshi, 13, 14, 26},
      {"noun then adverb", ccc::kCostOffsetHinshiToHinshi, 14, 1, 27},
      {"conclusive verb then noun", ccc::kCostOffsetHinshiToHinshi, 11, 14, 27},
      {"attributive verb then noun", ccc::kCostOffsetHinshiToHinshi, 12, 14, 23},
      {"class 0 then class 178", ccc::kCostOffsetClassToClass, 0, 178, 0},
      {"ｶﾞ in class 162", ccc::kCostOffsetClasses, 157, 162, 0},
      {"ｶﾞ in class 183", ccc::kCostOffsetClasses, 157, 183, 0},
      {"ﾆ in class 129", ccc::kCostOffsetClasses, 120, 129, 0},
      {"ﾆ in class 136", ccc::kCostOffsetClasses, 120, 136, 0},
      {"ﾆ in class 186", ccc::kCostOffsetClasses, 120, 186, 0},
      {"ﾆ in class 176", ccc::kCostOffsetClasses, 120, 176, 1},
      {"ﾄ in class 122", ccc::kCostOffsetClasses, 108, 122, 16},
      {"ﾄ in class 172", ccc::kCostOffsetClasses, 108, 172, 0},
      {"ﾄ in class 173", ccc::kCostOffsetClasses, 108, 173, 0},
      {"ﾄ in class 185", ccc::kCostOffsetClasses, 108, 185, 0},
      {"ﾄ in class 225", ccc::kCostOffsetClasses, 108, 225, 0},
      {"ﾄ in class 227", ccc::kCostOffsetClasses, 108, 227, 0},
      {"ﾊ in class 221", ccc::kCostOffsetClasses, 223, 221, 0},
      {"ﾃ in class 170", ccc::kCostOffsetClasses, 167, 170, 0},
  };
  for (const Pin& pin : pins) {
    auto it = stored.find({pin.section, pin.a, pin.b});
    // A missing pair must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(it, stored.end()) << pin.what;
    EXPECT_EQ(it->second, pin.v) << pin.what;
  }
  // The ambiguous particles have exactly these classes, and ｶﾞ's come in
  // the order 162, 183; every reading has a class.
  std::map<int, std::vector<int>> classesOf;
  // push_back keeps the table's order, which the check on reading 157 relies on; reading 120 is
  // compared as a set because its order is not fixed.
  for (const Triple& t : Triples(ccc::kCostOffsetClasses, true, &after))
    classesOf[t.a].push_back(t.b);
  EXPECT_EQ(classesOf[157], (std::vector<int>{162, 183}));
  EXPECT_EQ(std::set<int>(classesOf[120].begin(), classesOf[120].end()),
            (std::set<int>{129, 136, 176, 186}));
  EXPECT_EQ(classesOf[108].size(), 6u);
  EXPECT_EQ(classesOf[223], (std::vector<int>{221}));
  EXPECT_EQ(classesOf[167], (std::vector<int>{170}));
  // The ids of this section run from 0 to 245, so 246 different ones leave no gap.
  EXPECT_EQ(classesOf.size(), 246u);
}

TEST(CalStrategy, ParsesTheBuiltInTableIntoItsMaps) {
  // A null pointer selects the built-in table; the hand-made block further down is passed in its
  // place.
  ccc::CalSub_viterbiStrategy s(nullptr);
  // The five sections hold 932 + 1744 + 352 + 2196 + 337 = 5561 costs, and the 25 word costs of
  // codes 1 to 25 make 5586.
  EXPECT_EQ(s.cost_map.size(), 5586u);
  // 246 ids come from the readings section and the other 176 from readings found in subsidiary
  // records alone.
  EXPECT_EQ(s.huzokugo_id_map.size(), 422u);
  EXPECT_EQ(s.huzokugo_yomi_map.size(), 246u);
  // Each of the 337 class entries and 285 subsidiary records gives one alternative, 622 together.
  EXPECT_EQ(s.huzokugo_candidate_map.size(), 622u);
  EXPECT_EQ(s.huzokugo_max_length, 5);
  ASSERT_EQ(s.hinshi_names.size(), 25u);
  EXPECT_EQ(s.hinshi_names[13], "名詞・固有名詞");
  EXPECT_EQ(s.hinshi_names[24], "");
  EXPECT_EQ(s.kigo_slash, K({kSlash}));
  EXPECT_EQ(s.kigo_colon, K({kColon}));

  // Ids: the readings section first; subsidiary readings keep its id when
  // they are in it (ｺﾄ 195), else get the following ones (ｱﾛ, the first
  // record, 246).
  EXPECT_EQ(s.huzokugo_id_map.at(Y(u"ｶﾞ")), 157);
  EXPECT_EQ(s.huzokugo_id_map.at(Y(u"ｺﾄ")), 195);
  // Ids 0 to 245 are taken by the readings section, so 246 is the first free one. Ids given this
  // way are not in the reading map.
  EXPECT_EQ(s.huzokugo_id_map.at(Y(u"ｱﾛ")), 246);
  EXPECT_EQ(s.huzokugo_yomi_map.count(246), 0u);
  // Subsidiary alternatives come before class alternatives under one id.
  auto range = s.huzokugo_candidate_map.equal_range(K({195}));
  ASSERT_NE(range.first, range.second);
  EXPECT_EQ(range.first->second, std::make_pair(-17, K({kColon, 14})));
  bool classSeen = false;
  for (auto it = range.first; it != range.second; ++it) {
    // The first unit tells the two kinds apart: a colon starts a subsidiary alternative, and a
    // class alternative starts with something else.
    bool subsidiary = it->second.second[0] == static_cast<char16_t>(kColon);
    EXPECT_FALSE(subsidiary && classSeen) << "a subsidiary alternative after a class";
    classSeen = classSeen || !subsidiary;
  }
  EXPECT_TRUE(classSeen);
  // The longest subsidiary readings exist but are longer than any split.
  for (const char16_t* longer : {u"ｲﾀﾀﾞｷｬ", u"ｲﾀﾀﾞｹﾙ", u"ｲﾀﾀﾞｹﾚ", u"ｲﾀﾀﾞｹﾘｬ"}) {
    // A voicing mark is a byte of its own, so ｲﾀﾀﾞｷｬ has 6 bytes against the maximum of 5. It
    // keeps its id all the same.
    EXPECT_GT(Y(longer).size(), 5u);
    EXPECT_EQ(s.huzokugo_id_map.count(Y(longer)), 1u);
  }
  // Every code 1 to 25 has word cost 0, code 26 none.
  EXPECT_EQ(s.cost_map.at(K({kColon, 25})), 0);
  EXPECT_EQ(s.cost_map.count(K({kColon, 26})), 0u);
}

// A block made by hand: 255 inside a triple is an ordinary value, and the
// first of two equal keys wins.
TEST(CalStrategy, ReadsEndMarkersOnlyWhereWholeAndKeepsTheFirstOfEqualKeys) {
  std::vector<unsigned char> block(ccc::kCostTableSize, 0);
  // pos is taken by reference and moves on with each word, so several calls could continue one
  // section. Negative values are split into their two low bytes, -5 becoming FB FF.
  auto put = [&](size_t& pos, std::initializer_list<int> words) {
    for (int w : words) {
      block[pos] = static_cast<unsigned char>(w & 0xFF);
      block[pos + 1] = static_cast<unsigned char>((w >> 8) & 0xFF);
      pos += 2;
    }
  };
  size_t pos = ccc::kCostOffsetSubsidiary;
  put(pos, {-5, 14, 1, 0xBB, 255, 255, 0});  // ｻ as a noun, then the end
  // Sections without entries still need their end marker, because zeros alone would be read as
  // triples.
  for (size_t empty : {ccc::kCostOffsetHinshiToClass, ccc::kCostOffsetClassToHinshi,
                       ccc::kCostOffsetHinshiToHinshi}) {
    pos = empty;
    put(pos, {255, 255, 255});
  }
  pos = ccc::kCostOffsetClassToClass;
  put(pos, {255, 1, 2, 7, 1, 2, 255, 255, 255, 9, 3, 4});  // (1,2) = 255 first; (3,4) after the end
  pos = ccc::kCostOffsetClasses;
  put(pos, {0, 255, 4, 0, 1, 5, 255, 255});  // id 0 in class 255 (ordinary), class 1
  pos = ccc::kCostOffsetReadings;
  // One reading of length 1, then the length 255 that ends the section.
  put(pos, {1, 0xB6, 255});  // ｶ
  // Aligned copy: the strategy takes the block as 16-bit words.
  std::vector<short> words(block.size() / 2);
  std::memcpy(words.data(), block.data(), block.size());
  ccc::CalSub_viterbiStrategy s(words.data());

  // The first triple starts with 255 but is not a whole marker, so its cost counts, and the later
  // cost 7 for the same pair is dropped.
  EXPECT_EQ(s.cost_map.at(K({1, kSlash, 2})), 255);
  EXPECT_EQ(s.cost_map.count(K({3, kSlash, 4})), 0u);
  // A reading id and its class are joined without a separator, unlike the class pair above, which
  // has a slash between its sides.
  EXPECT_EQ(s.cost_map.at(K({0, 255})), 4);
  EXPECT_EQ(s.cost_map.at(K({0, 1})), 5);
  // One class pair and two classes of id 0 make 3, and the 25 word costs are added whatever the
  // block holds.
  EXPECT_EQ(s.cost_map.size(), 3u + 25u);
  // ｶ in the readings section takes id 0, so the subsidiary reading ｻ gets the next one.
  EXPECT_EQ(s.huzokugo_id_map.at(Y(u"ｻ")), 1);
  EXPECT_EQ(s.huzokugo_candidate_map.size(), 3u);
}

TEST(CalStrategy, ScoresAPathAndDescribesIt) {
  ccc::CalSub_viterbiStrategy s(nullptr);
  // A path alternates no types by rule: a colon with a code is an independent word, and a reading
  // id with a class is an ancillary word, here ｶﾞ as case-marking between two nouns.
  const Path ga = {K({kColon, 14}), K({157, 183}), K({kColon, 14})};
  std::vector<std::string> lines;
  // Word costs 0, 0 and 0 plus the links 3 and 24 give 27; 999 is the caller's value for a path
  // that fails.
  EXPECT_EQ(s.cost_analyzer(ga, 0, false, 999, &lines), 27);
  ASSERT_EQ(lines.size(), 1u);
  // Word costs stand in round brackets and link costs in square ones, so the sum can be checked
  // from the line itself.
  EXPECT_EQ(lines[0], "名詞・固有名詞(0) [3] \xB6\xDE<183>(0) [24] 名詞・固有名詞(0) = 27");

  struct Case {
    const char* name;
    Path path;
    int prior;
    bool connectOnly;
    int expected;
  };
  // The prior gives 27 + 5 = 32, and connect-only leaves the single link cost 3. In the last row
  // each label has a word cost, but no cost links class 183 to itself, so the answer is 999 and
  // not a partial sum.
  const Case cases[] = {
      {"prior cost is added", ga, 5, false, 32},
      {"connect-only adds no word costs", {K({kColon, 14}), K({157, 183})}, 0, true, 3},
      {"one label with connect-only is the prior", {K({157, 183})}, 4, true, 4},
      {"an unknown code fails the path", {K({kColon, 26})}, 0, false, 999},
      {"one missing key fails the whole path",
       {K({kColon, 14}), K({157, 183}), K({157, 183})},
       0,
       false,
       999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.cost_analyzer(c.path, c.prior, c.connectOnly, 999, nullptr), c.expected) << c.name;
  }

  // A failed path's line ends "= -1" and goes last; a prior is shown with
  // its sign; code 25 has no name.
  lines = {"earlier"};
  s.cost_analyzer({K({kColon, 14}), K({157, 183}), K({157, 183})}, 0, false, 999, &lines);
  // The description is appended, so the line that was already in the list stays first.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 4), "= -1");
  lines.clear();
  s.cost_analyzer({K({kColon, 25})}, -3, false, 999, &lines);
  // The printed total leaves the prior out and shows it in brackets after the sum, and a prior of
  // 0 is not printed, as the first description shows.
  EXPECT_EQ(lines.at(0), "(0) = 0 (-3)");
  lines.clear();
  s.cost_analyzer({K({kColon, 25})}, 2, false, 999, &lines);
  EXPECT_EQ(lines.at(0), "(0) = 0 (+2)");
}

}  // namespace
