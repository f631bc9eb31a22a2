// The spell-check module over hunspell, through the session's spell-check
// link: what a check answers, the suggestions of a misspelled word, and the
// user's word list that keeping a word appends to.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ce/spell_check_if.h"
#include "support/hosted_test.h"
#include "support/test_files.h"
#include "quib_test_paths.h"

namespace {

class SpellModule : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(1, link_.Init(QUIB_TEST_SPELL_MODULE));
    words_ = dir_.File("words.txt");
    std::ofstream(words_) << "quibble-ish\n";
    link_.SetDicFile(QUIB_TEST_SPELL_DIC, words_.c_str(), nullptr, "", "");
  }
  bool Suggests(const std::u16string& word) {
    for (int i = 0; i < link_.GetSpellKohoNum(); ++i) {
      if (word == link_.GetSpellKoho(i)) return true;
    }
    return false;
  }

  quibtest::TempDir dir_;
  std::string words_;
  CSpellCheckIF link_;
};

TEST_F(SpellModule, WhatACheckAnswers) {
  const struct {
    std::u16string text;
    int result;
  } cases[] = {
      {u"receive", 1},
      {u"the dog barks", 1},
      {u"quibble-ish", 1},  // from the user's word list
      {u"recieve", 2},
      {u"x", 0},            // too short to check
      {u"レシーブ", 0},      // not plain ASCII text: not checked
      {u"qzxqzxqzxqzx", -1},  // no suggestion
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result, link_.CheckParagraph(c.text.c_str()))
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(SpellModule, SuggestionsStandInThePlaceOfTheMisspelledWord) {
  ASSERT_EQ(2, link_.CheckParagraph(u"recieve"));
  EXPECT_TRUE(Suggests(u"receive"));
  ASSERT_EQ(2, link_.CheckParagraph(u"I recieve it"));
  EXPECT_TRUE(Suggests(u"I receive it"));
}

TEST_F(SpellModule, AKeptWordIsCorrectAndWrittenToTheWordList) {
  ASSERT_NE(1, link_.CheckParagraph(u"quibx"));
  EXPECT_EQ(1, link_.IgnoreWord(u"quibx"));
  EXPECT_EQ(1, link_.CheckParagraph(u"quibx"));
  std::ifstream in(words_);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("quibble-ish\nquibx\n", all);
  EXPECT_EQ(0, link_.IgnoreWord(u"two words")) << "a line of the list holds one word";
}

TEST_F(SpellModule, WithoutItsDictionaryNothingIsChecked) {
  CSpellCheckIF link;
  ASSERT_EQ(1, link.Init(QUIB_TEST_SPELL_MODULE));
  link.SetDicFile("/no/such/en_US.dic", "", nullptr, "", "");
  EXPECT_EQ(0, link.CheckParagraph(u"recieve"));
}

}  // namespace
