/*
 * Feeds a small Juman lexicon through the parser into a GroupBuilder and checks the groups that
 * come out, first as structures and then as the text FormatGroups makes of them. The parser hands
 * over entries one by one through a callback, and the groups are asked for only after the whole
 * text is read.
 */
#include "tools/mkassoc/assoc_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mkassoc {
namespace {

std::vector<AssocGroup> GroupsOf(const char* lexicon) {
  GroupBuilder builder;
  std::string error;
  // EXPECT, not ASSERT, because this function returns a value; after a failed parse the groups of
  // the entries added so far are still returned.
  EXPECT_TRUE(jumandic::ParseJumanText(
      lexicon, "t.dic", [&](const jumandic::Entry& e) { builder.Add(e); }, &error))
      << error;
  return builder.Groups();
}

std::vector<std::string> Notations(const AssocGroup& g) {
  std::vector<std::string> out;
  for (const AssocWord& w : g.words) out.push_back(w.notation);
  return out;
}

// Words that share a category and a domain are one group; one that differs
// in either, or lacks one, stays out of it.
TEST(AssociationGroups, GatherTheWordsOfOneCategoryAndDomain) {
  // オートバイ lists two domains, 交通;スポーツ, and must still join the group of 交通.
  const std::vector<AssocGroup> groups = GroupsOf(R"(
(名詞 (普通名詞 ((読み くるま)(見出し語 車 くるま)(意味情報 "代表表記:車/くるま カテゴリ:人工物-乗り物 ドメイン:交通"))))
(名詞 (普通名詞 ((読み きしゃ)(見出し語 汽車)(意味情報 "代表表記:汽車/きしゃ カテゴリ:人工物-乗り物 ドメイン:交通"))))
(名詞 (普通名詞 ((読み おーとばい)(見出し語 オートバイ)(意味情報 "カテゴリ:人工物-乗り物 ドメイン:交通;スポーツ"))))
(名詞 (普通名詞 ((読み ふね)(見出し語 船)(意味情報 "カテゴリ:人工物-乗り物"))))
(名詞 (普通名詞 ((読み えき)(見出し語 駅)(意味情報 "カテゴリ:場所-施設 ドメイン:交通"))))
(名詞 (サ変名詞 ((読み うんてん)(見出し語 運転)(意味情報 "カテゴリ:抽象物 ドメイン:交通"))))
(動詞 ((読み はしる)(見出し語 走る)(活用型 子音動詞ラ行)(意味情報 "カテゴリ:人工物-乗り物 ドメイン:交通")))
(名詞 (普通名詞 ((読み くるま)(見出し語 車 くるま)(意味情報 "カテゴリ:人工物-乗り物 ドメイン:交通"))))
)");
  ASSERT_EQ(1u, groups.size()) << "groups of one word are left out";
  EXPECT_EQ("人工物-乗り物", groups[0].category);
  EXPECT_EQ("交通", groups[0].domain);
  EXPECT_EQ((std::vector<std::string>{"車", "汽車", "オートバイ"}), Notations(groups[0]))
      << "船 lacks the domain, 駅 and 運転 differ in the category, 走る is no noun, the "
         "second 車 is the same word";
  EXPECT_EQ("くるま", groups[0].words[0].reading);
  EXPECT_EQ(1, groups[0].words[0].number);
  // An @ line heads the group with its category and domain; each word follows as notation, reading
  // and number, split by tabs.
  EXPECT_EQ("@\t人工物-乗り物\t交通\n車\tくるま\t1\n汽車\tきしゃ\t1\nオートバイ\tおーとばい\t1\n",
            FormatGroups(groups));
}

}  // namespace
}  // namespace mkassoc
