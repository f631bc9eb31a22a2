/*
 * Tests reading a lexicon of CSV lines and a matrix of connection costs. A line becomes one entry
 * through ParseIpadicLine, while ReadIpadicCsvText takes a whole text, numbers its entries and
 * passes them to a sink. The two cost readers take the same matrix layout but average it in
 * opposite directions, one per left id and one per right id. IsClauseEnding judges an entry by its
 * tag, form and base.
 */
#include "tools/mkdic/ipadic_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mkdic {
namespace {

// Of the 13 fields, the five after the cost are kept joined as the tag and the next becomes the
// form. 書か differs from its base 書く and is no lemma; 学校 is its own base and is one.
TEST(IpadicReader, ParsesALexiconLine) {
  IpadicEntry e;
  ASSERT_TRUE(ParseIpadicLine(
      "書か,680,680,7323,動詞,自立,*,*,五段・カ行イ音便,未然形,書く,カカ,カカ", &e));
  EXPECT_EQ(u"書か", e.surface);
  EXPECT_EQ(680, e.leftId);
  EXPECT_EQ(680, e.rightId);
  EXPECT_EQ(7323, e.cost);
  EXPECT_EQ("動詞,自立,*,*,五段・カ行イ音便", e.tag);
  EXPECT_EQ("未然形", e.form);
  EXPECT_EQ(u"書く", e.base);
  EXPECT_EQ(u"カカ", e.reading);
  EXPECT_TRUE(e.IsConjugated());
  EXPECT_FALSE(e.IsLemma());

  ASSERT_TRUE(ParseIpadicLine("学校,1285,1285,-1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー", &e));
  EXPECT_EQ(-1624, e.cost);
  EXPECT_FALSE(e.IsConjugated());
  EXPECT_TRUE(e.IsLemma());
}

TEST(IpadicReader, RefusesMalformedLines) {
  const char* cases[] = {
      "学校,1285,1285,1624,名詞,一般,*,*,*,*,学校,ガッコウ",                // 12 fields
      "学校,1285,1285,1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー,x",      // 14 fields
      "学校,12a5,1285,1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー",        // id not a number
      "学校,1285,1285,,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー",            // empty cost
      "\xff,1285,1285,1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー",        // not UTF-8
  };
  for (const char* line : cases) {
    IpadicEntry e;
    EXPECT_FALSE(ParseIpadicLine(line, &e)) << line;
  }
}

TEST(IpadicReader, NumbersEntriesAndNamesTheBadLine) {
  std::vector<std::u16string> seen;
  std::vector<uint32_t> orders;
  uint32_t order = 7;
  std::string error;
  auto sink = [&](const IpadicEntry& e) {
    seen.push_back(e.surface);
    orders.push_back(e.order);
  };
  std::string text =
      "髪,1285,1285,6700,名詞,一般,*,*,*,*,髪,カミ,カミ\r\n\n"
      "神,1285,1285,6935,名詞,一般,*,*,*,*,神,カミ,カミ\n";
  ASSERT_TRUE(ReadIpadicCsvText(text, "Noun.csv", &order, sink, &error)) << error;
  EXPECT_EQ((std::vector<std::u16string>{u"髪", u"神"}), seen);
  // Numbering goes on from the caller's 7, and the blank line uses up no number.
  EXPECT_EQ((std::vector<uint32_t>{7, 8}), orders);
  EXPECT_EQ(9u, order);

  EXPECT_FALSE(ReadIpadicCsvText(text + "broken\n", "Noun.csv", &order, sink, &error));
  EXPECT_EQ("Noun.csv:4: not a lexicon line", error);
}

// After the size line each row is right id, left id, cost. Left id 0 averages -434 and 6 to -214,
// left id 1 averages 1 and 3 to 2, and for left id 2 -1630 and 1630 cancel to 0.
TEST(IpadicReader, AveragesTheConnectionIntoEachLeftIdOverEveryRightId) {
  std::vector<int> costs;
  std::string error;
  ASSERT_TRUE(ParseContextCosts("2 3\n0 0 -434\n0 1 1\n0 2 -1630\n1 0 6\n1 1 3\n1 2 1630\n",
                                &costs, &error))
      << error;
  EXPECT_EQ((std::vector<int>{-214, 2, 0}), costs) << "the sentence-start row counts like any";

  struct Case {
    const char* name;
    const char* text;
  } bad[] = {
      {"no size line", ""},
      {"bad size line", "3\n0 0 1\n"},
      {"a left id without any cost", "3 3\n0 0 1\n0 2 1\n1 0 1\n"},
      {"left id out of range", "3 3\n0 0 1\n0 1 1\n0 3 1\n"},
      {"right id out of range", "1 1\n0 0 1\n1 0 1\n"},
      {"not numbers", "3 3\n0 0 x\n"},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(ParseContextCosts(c.text, &costs, &error)) << c.name;
    EXPECT_EQ(0u, error.find("matrix.def")) << c.name << ": " << error;
  }
}

TEST(IpadicReader, AveragesTheConnectionOutOfEachRightIdIntoTheClauseEndingsOnly) {
  // Right id 0 takes the endings (left ids 1 and 2) cheaply, right id 1
  // dearly; the column of left id 0 is not an ending and must not count.
  const char* text = "3 3\n0 0 900\n0 1 -400\n0 2 -200\n1 0 -900\n1 1 100\n1 2 300\n";
  std::vector<int> costs;
  std::string error;
  // Right id 0 gives (-400 - 200) / 2 = -300 and right id 1 gives (100 + 300) / 2 = 200.
  ASSERT_TRUE(ParseEndingCosts(text, {1, 2}, &costs, &error)) << error;
  EXPECT_EQ((std::vector<int>{-300, 200, 0}), costs) << "a right id without endings adds 0";

  // Without endings the result still has one 0 for each of the three right ids.
  ASSERT_TRUE(ParseEndingCosts(text, {}, &costs, &error)) << error;
  EXPECT_EQ((std::vector<int>{0, 0, 0}), costs);
  // Left id 5 is refused although it isn't among the endings asked for.
  EXPECT_FALSE(ParseEndingCosts("3 3\n0 5 1\n", {1}, &costs, &error));
  EXPECT_EQ(0u, error.find("matrix.def")) << error;
}

TEST(IpadicReader, ClauseEndingsAreCaseAndBindingParticlesTheAttributiveNoAndTheCopula) {
  struct Case {
    const char* tag;
    const char* form;
    std::u16string base;
    bool ending;
  } cases[] = {
      {"助詞,格助詞,一般,*,*", "*", u"を", true},
      {"助詞,格助詞,連語,*,*", "*", u"という", false},
      {"助詞,係助詞,*,*,*", "*", u"は", true},
      {"助詞,連体化,*,*,*", "*", u"の", true},
      {"助動詞,*,*,*,特殊・デス", "基本形", u"です", true},
      {"助動詞,*,*,*,特殊・ダ", "基本形", u"だ", true},
      {"助動詞,*,*,*,特殊・ダ", "仮定形", u"だ", false},
      {"助動詞,*,*,*,特殊・タ", "基本形", u"た", false},
      {"助詞,接続助詞,*,*,*", "*", u"て", false},
      {"名詞,一般,*,*,*", "*", u"天気", false},
  };
  for (const Case& c : cases) {
    IpadicEntry e;
    e.tag = c.tag;
    e.form = c.form;
    e.base = c.base;
    EXPECT_EQ(c.ending, IsClauseEnding(e)) << c.tag;
  }
}

}  // namespace
}  // namespace mkdic
