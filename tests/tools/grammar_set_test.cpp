/*
 * Feeds grammar source text to the reader and the set builder, then compares the rows, first-byte
 * index and follower matrix with expected values, or looks for the expected error. Most tests
 * start from a small fixture and change one piece of it with Replace, then pass the text to Build,
 * which returns the errors as one string. An empty string means that the sets can be used. The
 * last tests do the same with the grammar sources in the tools/data/grammar folder, which fixes
 * their row counts and some rows byte for byte.
 */
#include "tools/mkgrammar/grammar_set.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "quib_test_paths.h"

namespace mkgrammar {
namespace {

// Builds the string from a counted list, because many rows contain zero bytes, at which a plain C
// string would end.
std::string Bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// A small set: two inflection rows, four ancillary-word rows.
const char kFixture[] = R"(set T Test prefix=T_ inflrows=2 ancrows=4
inflkeys "ｸ" "ｸﾙ"
ankeys "," "ｶﾞ" "ﾀ" "ﾃ"
infl "ｸ" godan rows=ka form=shushi+rentai
infl "ｸ" adj form=renyou
infl "ｸﾙ" kahen form=shushi+rentai
profile NOUN = 31 00 00 00 00
profile PSS  = 00 02 FE D8 20
profile VEU  = 00 02 FE D8 42
profile VEUV = 00 00 FC D8 42
profile ARY  = 00 00 02 00 40
word 1 comma "," NOUN end=case
word 2 ga_case "ｶﾞ" NOUN end=case
word 3 ga_conj "ｶﾞ" PSS end=conj
word 5 ta "ﾀ" VEU end=shushi+rentai
word 6 te "ﾃ" VEUV ARY end=conj
follow te > ga_case
punct comma after=other
)";

// Only the first occurrence is changed. If `from` is missing, the failure is recorded and the text
// comes back unchanged, so an edit that no longer fits the fixture is noticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Builds the sets of `text`; the errors joined, "" when every set builds.
std::string Build(const std::string& text, std::vector<BuiltSet>* out) {
  std::vector<SetSource> sources;
  std::vector<std::string> errors, warnings;
  // Sets are built only from text that was read without errors. Warnings are collected but not
  // returned, so they cannot fail a test.
  if (ReadSourceText(text, "t.txt", &sources, &errors)) BuildSets(sources, out, &errors, &warnings);
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

// The comparison must treat bytes as unsigned. With signed characters 0xB1 would be negative and
// sort before "%", which is 0x25. Each pair is tried both ways, and a key must not be less than
// itself, as a strict order requires.
TEST(GrammarSet, KeysSortUnsignedWithAKeyBeforeItsExtensions) {
  struct Case {
    const char* name;
    std::string a, b;
  } cases[] = {
      {"ASCII before kana", "%", Bytes({0xB1})},
      {"a key before its extension", Bytes({0xB8}), Bytes({0xB8, 0xD9})},
      {"the voiced mark sorts high", Bytes({0xB8, 0xD9}), Bytes({0xB8, 0xDE})},
      {"extension codes after kana", Bytes({0xDD}), Bytes({0xE1})},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(KeyLess(c.a, c.b)) << c.name;
    EXPECT_FALSE(KeyLess(c.b, c.a)) << c.name;
  }
  EXPECT_FALSE(KeyLess("ab", "ab"));
}

TEST(GrammarSet, RowsAreStoredAsTheAnalyserReadsThem) {
  std::vector<BuiltSet> sets;
  // This must be an ASSERT: a text with errors leaves `sets` empty, and the next line reads its
  // first element.
  ASSERT_EQ("", Build(kFixture, &sets));
  const BuiltSet& s = sets[0];
  // key, 0x80 + entries, 6-byte entries in source order
  EXPECT_EQ(Bytes({0xB8, 0x82, 0x00, 0x80, 0x00, 0x40, 0x00, 0x30, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40}),
            s.InflRowBytes(0));
  // key, 0x80 + entries, word number little-endian and 7 class bytes, by number
  EXPECT_EQ(Bytes({0xB6, 0xDE, 0x82, 0x02, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x81, 0x00,
                   0x03, 0x00, 0x00, 0x02, 0xFE, 0xD8, 0x20, 0x21, 0x00}),
            s.AncRowBytes(1));
  // The largest word number is 6, so the count is 7, although number 4 is unused and gives a null
  // pointer.
  EXPECT_EQ(7, s.WordCount()) << "numbers 0 to the largest";
  EXPECT_EQ(nullptr, s.WordOf(4));
}

// The index has one entry for each byte from 0x20 to 0xFF, 224 in all. A byte that begins no row
// gets the next row, so '-' gives 1, the row of "ｶﾞ". Bytes after the last key give the last row,
// 3. An index entry alone therefore does not show that a row begins with that byte.
TEST(GrammarSet, FirstByteIndexPointsAtTheFirstRowOfEachByte) {
  std::vector<BuiltSet> sets;
  ASSERT_EQ("", Build(kFixture, &sets));
  const std::vector<uint16_t>& index = sets[0].index;
  ASSERT_EQ(224u, index.size());
  struct Case {
    int c, row;
  } cases[] = {{0x20, 0}, {',', 0}, {'-', 1}, {0xB6, 1}, {0xB7, 2}, {0xC0, 2}, {0xC3, 3}, {0xC4, 3}, {0xFF, 3}};
  for (const Case& c : cases) EXPECT_EQ(c.row, index[c.c - 0x20]) << std::hex << c.c;
}

TEST(GrammarSet, MatrixHoldsTheFactsPunctuationAndDenials) {
  std::vector<BuiltSet> sets;
  // The denial stands before the punctuation rule in the text and still has to win over it.
  ASSERT_EQ("", Build(Replace(kFixture, "punct comma", "deny ta > comma\npunct comma"), &sets));
  const Matrix& m = sets[0].matrix;
  EXPECT_TRUE(m.Allows(6, 2)) << "te > ga_case";
  EXPECT_TRUE(m.Allows(2, 1)) << "a comma after every word that may end a phrase";
  EXPECT_TRUE(m.Allows(6, 1));
  EXPECT_FALSE(m.Allows(5, 1)) << "denied";
  EXPECT_FALSE(m.Allows(1, 1)) << "no comma after the comma";
  EXPECT_FALSE(m.Allows(2, 6));
  // Head and tail are the lowest and highest follower numbers, both included. A head of 1 with a
  // tail of 0 is a range that holds nothing.
  EXPECT_EQ(1, m.head[4]) << "a word without followers has an empty range";
  EXPECT_EQ(0, m.tail[4]);
  // te's followers 1 and 2: head 1, two bits
  EXPECT_EQ(1, m.head[6]);
  EXPECT_EQ(2, m.tail[6]);
}

// The fixture with a row "ｶﾞﾀ" whose word the parse also reaches as が + た.
std::string WithGata(const std::string& fixture) {
  // The row count has to rise with the new key, and the key has to stand between "ｶﾞ" and "ﾀ" to
  // keep the order; otherwise those errors would come up instead. The added fact lets が + た cover
  // the same characters as the single word.
  return Replace(Replace(fixture, "ancrows=4", "ancrows=5"), "\"ｶﾞ\" \"ﾀ\"", "\"ｶﾞ\" \"ｶﾞﾀ\" \"ﾀ\"") +
         "word 9 gata \"ｶﾞﾀ\" NOUN end=term\nfollow ga_case > ta\n";
}

// Each case makes one edit that breaks one rule. For example, ta2 gets the same key and class as
// ta but the higher number 7, so ta, number 5, is met first and accepts whatever ta2 would.
TEST(GrammarSet, RefusesSetsThatWouldGiveWrongTables) {
  struct Case {
    const char* name;
    std::string from, to;
    const char* message;
  } cases[] = {
      {"keys out of order", "ankeys \",\" \"ｶﾞ\"", "ankeys \"ｶﾞ\" \",\"", "out of order"},
      {"a wrong row count", "ancrows=4", "ancrows=5", "4 ancillary-word rows, expected 5"},
      {"an entry for a key the set lacks", "infl \"ｸﾙ\" kahen", "infl \"ｹ\" kahen", "is not a row"},
      {"a row left empty", "\"ﾀ\" \"ﾃ\"", "\"ﾀ\" \"ﾃ\" \"ﾅ\"", "row \"ﾅ\" has no entry"},
      {"F0 0x20 without 0x01", "NOUN = 31", "NOUN = 30", "cleared without 0x01"},
      {"class bits without a form", "PSS  = 00 02 FE D8 20", "PSS  = 00 02 FE D8 00", "never passes"},
      {"a godan ending without rows", "godan rows=ka form", "godan form", "names its rows"},
      {"rows on a class without rows", "kahen form", "kahen rows=ka form", "rows on a class without rows"},
      {"two class families in one entry", "infl \"ｸﾙ\" kahen form=shushi+rentai", "infl \"ｸﾙ\" raw 02 04 00 00 00 30",
       "exactly one class family"},
      {"a form no ending has", "adj form=renyou", "adj form=bare", "is not one of an ending"},
      {"the same entry twice", "infl \"ｸﾙ\" kahen form=shushi+rentai",
       "infl \"ｸﾙ\" kahen form=shushi+rentai\ninfl \"ｸﾙ\" kahen form=shushi+rentai", "the same entry twice"},
      {"a word number twice", "word 6 te", "word 5 te", "number 5 used twice"},
      {"an unknown word in a fact", "follow te > ga_case", "follow te > ga", "unknown word ga"},
      {"an unknown group", "follow te > ga_case", "follow te > @CASE", "unknown group @CASE"},
      {"a word the row never hands out", "word 6 te", "word 7 ta2 \"ﾀ\" VEU end=shushi\nword 6 te",
       "ta2 is never taken"},
      {"a follower-only word nothing precedes", "word 6 te", "word 7 x \"ﾃ\" - end=term\nword 6 te",
       "x follows only ancillary words, and none"},
      {"an order that is not the row's words", "follow te", "order \"ｶﾞ\" = ga_conj\nfollow te",
       "does not list exactly the words"},
      {"a composite key the split reaches too", "", "", "\"ｶﾞﾀ\": gata and ga_case + ta after a noun reach the same span"},
  };
  for (const Case& c : cases) {
    std::vector<BuiltSet> sets;
    // An empty `from` marks the one case that needs several edits at once, which WithGata makes.
    const std::string text = !c.from.empty() ? Replace(kFixture, c.from, c.to) : WithGata(kFixture);
    const std::string errors = Build(text, &sets);
    // The message only has to occur among the errors, as one edit may cause more than one.
    EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ":\n" << errors;
    EXPECT_TRUE(sets.empty()) << c.name << ": a set with an error is not built";
  }
}

// The text refused above as ambiguous builds once the key is explicitly allowed. The split is
// still listed, in an entry that begins with the quoted key.
TEST(GrammarSet, AllowedSplitsBuildAndAreListed) {
  std::vector<BuiltSet> sets;
  ASSERT_EQ("", Build(WithGata(kFixture) + "allow-split \"ｶﾞﾀ\"\n", &sets));
  ASSERT_EQ(1u, sets[0].composites.size());
  EXPECT_EQ(0u, sets[0].composites[0].find("\"ｶﾞﾀ\"")) << sets[0].composites[0];
}

// The row counts are those after the changes: 2 + 1 inflection rows, and 4 - 1 + 1 ancillary-word
// rows. Word 5 keeps its number and name but takes another profile, which is how a set redefines
// an inherited word.
const char kChild[] = R"(
set C Child prefix=C_ inherit=T inflrows=3 ancrows=4
inflkeys + "ｸﾞ"
ankeys - "ﾃ"
ankeys + "ﾅ"
infl "ｸﾞ" godan rows=ga form=shushi+rentai
word 10 na "ﾅ" PSS end=term
word 5 ta "ﾀ" VEUV end=shushi+rentai
)";

TEST(GrammarSet, AnInheritingSetChangesKeysAndWords) {
  std::vector<BuiltSet> sets;
  ASSERT_EQ("", Build(std::string(kFixture) + kChild, &sets));
  ASSERT_EQ(2u, sets.size());
  const BuiltSet& c = sets[1];
  ASSERT_EQ(3u, c.infl.size());
  // "ｸﾞ" is B8 DE and so comes after "ｸﾙ", B8 D9, at the end of the three rows.
  EXPECT_EQ(Bytes({0xB8, 0xDE}), c.infl[2].key) << "added keys take their place in key order";
  ASSERT_EQ(4u, c.anc.size());
  EXPECT_EQ(Bytes({0xC5}), c.anc[3].key);
  EXPECT_EQ(nullptr, c.WordOf(6)) << "te lost its only row";
  EXPECT_EQ((std::vector<std::string>{"te"}), c.removedWords);
  EXPECT_FALSE(c.matrix.Allows(6, 2)) << "its facts go with it";
  ASSERT_NE(nullptr, c.WordOf(5));
  // The second class byte tells the two definitions apart: it is 00 in VEUV, which the child uses,
  // and 02 in the parent's VEU.
  EXPECT_EQ(0x00, c.WordOf(5)->entries[0][1]) << "ta redefined by the set";
  EXPECT_EQ(0x02, sets[0].WordOf(5)->entries[0][1]) << "the parent keeps its own";
  EXPECT_TRUE(c.matrix.Allows(10, 1)) << "the parent's punctuation rule reaches the set's words";

  struct Case {
    const char* name;
    std::string from, to;
    const char* message;
  } cases[] = {
      {"removing a key it does not have", "ankeys - \"ﾃ\"", "ankeys - \"ﾆ\"", "which it does not inherit"},
      {"adding a key it has", "inflkeys + \"ｸﾞ\"", "inflkeys + \"ｸﾙ\"", "which it already has"},
      {"a number reused under another name", "word 5 ta \"ﾀ\"", "word 5 tt \"ﾀ\"", "number 5 is ta"},
      {"an unknown parent", "inherit=T", "inherit=X", "inherits X"},
  };
  for (const Case& k : cases) {
    std::vector<BuiltSet> out;
    // Only the child is edited. The parent in front of it stays valid, so the error comes from the
    // inheritance.
    const std::string errors = Build(kFixture + Replace(kChild, k.from, k.to), &out);
    EXPECT_NE(std::string::npos, errors.find(k.message)) << k.name << ":\n" << errors;
  }
}

// A file that cannot be opened gives an empty string and no error of its own, so a wrong path
// shows up only in the checks that follow.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string StandardText() { return ReadFile(QUIB_TEST_SOURCE_DIR "/tools/data/grammar/standard.txt"); }

// Returns null if the set has no such row. The pointer leads into the set's own vector, so it is
// valid only as long as that vector is not changed.
const AncRow* Row(const BuiltSet& s, const std::string& key) {
  for (const AncRow& r : s.anc)
    if (r.key == key) return &r;
  return nullptr;
}

// The row numbers 16 and 32 and the row counts are fixed here as well, so adding or removing a key
// in the standard source means changing this test.
TEST(GrammarSet, StandardSetHasTheFixedRowsByteForByte) {
  std::vector<BuiltSet> sets;
  ASSERT_EQ("", Build(StandardText(), &sets));
  const BuiltSet& h = sets[0];
  ASSERT_EQ(118u, h.infl.size());
  ASSERT_EQ(341u, h.anc.size());
  EXPECT_EQ(460, h.WordCount());
  // "ｸ": godan ka and ka2 conclusive/attributive, adjective ren'you, nidan ka conclusive
  EXPECT_EQ(Bytes({0xB8, 0x83, 0x00, 0x80, 0x00, 0x40, 0x10, 0x30, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, 0x00,
                   0x00, 0xC0, 0x40, 0x00, 0x20}),
            h.InflRowBytes(16));
  EXPECT_EQ(Bytes({0xBC, 0xDB, 0x82}), h.InflRowBytes(32).substr(0, 3)) << "\"ｼﾛ\" holds two entries";
  // Word numbers are stored low byte first: in the "," row C9 00 is 201, 4F 01 is 335 and 50 01 is
  // 336. The "ｲ" row holds 66, 2 and 325, which is not in order of number, because the source
  // gives that row an order of its own.
  struct Case {
    std::string key;
    std::string bytes;
  } cases[] = {
      {",", Bytes({0x2C, 0x83, 0xC9, 0x00, 0x40, 0x02, 0xFE, 0xD8, 0x24, 0x01, 0x00, 0x4F, 0x01, 0x31, 0x00,
                   0x00, 0x00, 0x00, 0x81, 0x00, 0x50, 0x01, 0x80, 0x02, 0xFE, 0xD8, 0x40, 0x21, 0x00})},
      {Bytes({0xAF, 0xC3}), Bytes({0xAF, 0xC3, 0x82, 0xC8, 0x00, 0x00, 0x02, 0xFE, 0xD8, 0x24, 0x21, 0x00, 0x2F,
                                   0x01, 0x31, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00})},
      {Bytes({0xB2}), Bytes({0xB2, 0x83, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x02, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x01, 0x45, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x40, 0x00})},
  };
  for (const Case& c : cases) {
    size_t i = 0;
    while (i < h.anc.size() && h.anc[i].key != c.key) ++i;
    // The search leaves `i` at the row count if the key is missing, so the test has to stop before
    // the row is read.
    ASSERT_LT(i, h.anc.size()) << CodeToText(c.key);
    EXPECT_EQ(c.bytes, h.AncRowBytes(i)) << CodeToText(c.key);
  }
  const AncRow* n = Row(h, Bytes({0xDD}));
  // Comparing addresses shows that the row exists and is the last one, since a null pointer would
  // differ too.
  ASSERT_EQ(&h.anc.back(), n) << "\"ﾝ\" is the last row";
  EXPECT_EQ(6u, n->entries.size());
  EXPECT_EQ("%", h.anc[0].key);
}

// The texts to replace must match the source file to the space, including the runs that align its
// columns. Each edit changes a row whose content the builder itself holds fixed, and the error has
// to state the required bytes or word numbers.
TEST(GrammarSet, StandardSetRefusesAChangedFixedRow) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"the adjective's ren'you leaves \"ｸ\"", "infl \"ｸ\"       adj", "infl \"ｸﾙ\"      adj",
       "\"ｸ\" must be 00 80 00 40 10 30"},
      {"a word leaves \",\"", "word 201 comma_end    \",\" \"､\"", "word 201 comma_end    \"､\"",
       "\",\" holds the words 201, 335, 336"},
      {"\"ｲ\" in another order", "order \"ｲ\" = adj_i iru_stem godan_i", "order \"ｲ\" = iru_stem adj_i godan_i",
       "\"ｲ\" holds the words 66, 2, 325 in this order"},
  };
  for (const Case& c : cases) {
    std::vector<BuiltSet> sets;
    const std::string errors = Build(Replace(StandardText(), c.from, c.to), &sets);
    EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ":\n" << errors;
    // One wrong fixed row is enough for no set to be returned.
    EXPECT_TRUE(sets.empty()) << c.name;
  }
}

TEST(GrammarSet, EverySetOfTheSourceBuilds) {
  std::string all;
  // The files are joined into one text so that a set can inherit from a set in another file. The
  // added newline keeps the last line of one file apart from the first line of the next.
  for (const char* f : {"standard", "colloquial", "literary", "regional", "regional_ks", "regional_ht",
                        "regional_ky", "regional_ch", "regional_cs", "regional_kt"})
    all += ReadFile(std::string(QUIB_TEST_SOURCE_DIR "/tools/data/grammar/") + f + ".txt") + "\n";
  std::vector<BuiltSet> sets;
  ASSERT_EQ("", Build(all, &sets));
  struct Want {
    const char* name;
    size_t infl, anc;
  } want[] = {{"HyoujunFuzoTable", 118, 341},   {"KougoFuzoTable", 126, 369},     {"BungoFuzoTable", 122, 436},
              {"HougenKS_FuzoTable", 131, 460}, {"HougenHT_FuzoTable", 133, 499}, {"HougenKY_FuzoTable", 152, 500},
              {"HougenCH_FuzoTable", 174, 517}, {"HougenCS_FuzoTable", 195, 532}, {"HougenKT_FuzoTable", 171, 440}};
  for (const Want& w : want) {
    // Sets are looked up by name, so the order in which they are built does not matter. A missing
    // one stops the test before its rows are counted.
    const BuiltSet* s = nullptr;
    for (const BuiltSet& b : sets)
      if (b.source.name == w.name) s = &b;
    ASSERT_NE(nullptr, s) << w.name;
    EXPECT_EQ(w.infl, s->infl.size()) << w.name;
    EXPECT_EQ(w.anc, s->anc.size()) << w.name;
  }
}

}  // namespace
}  // namespace mkgrammar
