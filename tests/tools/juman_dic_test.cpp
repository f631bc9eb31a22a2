// The juman-dic reader over a few entries written by the test in the
// lexicon's own grammar.
#include "tools/jumandic/juman_dic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/test_files.h"

namespace jumandic {
namespace {

const char kLexicon[] =
    "; a comment (with a parenthesis\n"
    "(名詞 (普通名詞 ((読み あいかぎ)(見出し語 合い鍵 合いかぎ (あいかぎ 1.6))\n"
    "  (意味情報 \"代表表記:合い鍵/あいかぎ カテゴリ:人工物-その他;場所-機能 ドメイン:家庭・暮らし\"))))\n"
    "(形容詞 ((読み うざい)(見出し語 (うざい 1.1))(活用型 イ形容詞アウオ段)(意味情報 \"自動獲得:テキスト\")))\n"
    "(連語\n"
    " ((接頭辞 (名詞接頭辞 ((見出し語 同)(読み どう)(意味情報 \"代表表記:同/どう 連語\"))))\n"
    "  (名詞 (普通名詞 ((見出し語 行)(読み こう))))))\n"
    "(名詞 (普通名詞 ((読み ましん)(見出し語 マシン))))   ; a comment after an entry\n";

// Entries may reach the callback before a later error is found, so on failure they are dropped and
// the caller sees an empty list.
std::vector<Entry> Parse(const std::string& text, std::string* error) {
  std::vector<Entry> entries;
  if (!ParseJumanText(text, "t.dic", [&](const Entry& e) { entries.push_back(e); }, error)) {
    entries.clear();
  }
  return entries;
}

TEST(JumanDic, ReadsEntriesWithTheirFieldsAndSemanticInformation) {
  std::string error;
  std::vector<Entry> entries = Parse(kLexicon, &error);
  // The entries are indexed from here on, so a wrong count has to end the test.
  ASSERT_EQ(4u, entries.size()) << error;

  const Entry& key = entries[0];
  EXPECT_EQ("名詞", key.pos);
  EXPECT_EQ("普通名詞", key.subPos);
  EXPECT_EQ("あいかぎ", key.reading);
  ASSERT_EQ(3u, key.spellings.size());
  EXPECT_EQ("合い鍵", key.spellings[0].text);
  // A spelling written without a list has weight 1; one written as (あいかぎ 1.6) carries its own.
  EXPECT_EQ(1.0, key.spellings[0].weight);
  EXPECT_EQ("あいかぎ", key.spellings[2].text);
  EXPECT_DOUBLE_EQ(1.6, key.spellings[2].weight) << "a spelling the lexicon prefers less";
  EXPECT_EQ("合い鍵/あいかぎ", key.Representative());
  // Spaces separate the items of the semantic information, a colon ends an item's name, and
  // semicolons split its value into several categories.
  EXPECT_EQ((std::vector<std::string>{"人工物-その他", "場所-機能"}), key.Categories());
  EXPECT_EQ((std::vector<std::string>{"家庭・暮らし"}), key.Domains());
  EXPECT_EQ(2, key.line) << "the line the entry starts on";
  EXPECT_EQ("t.dic", key.file);

  const Entry& adjective = entries[1];
  EXPECT_EQ("", adjective.subPos) << "a class without sub-classes";
  EXPECT_EQ("イ形容詞アウオ段", adjective.conjugation);
  EXPECT_EQ("テキスト", adjective.Feature("自動獲得"));
  EXPECT_TRUE(adjective.Categories().empty());

  const Entry& phrase = entries[2];
  EXPECT_EQ("連語", phrase.pos);
  ASSERT_EQ(2u, phrase.parts.size()) << "the words of a multi-word entry";
  EXPECT_EQ("接頭辞", phrase.parts[0].pos);
  EXPECT_EQ("どう", phrase.parts[0].reading);
  EXPECT_TRUE(phrase.parts[0].Has("連語")) << "a bare item of the semantic information";
  // A bare item has an empty value, so its presence must be asked with Has.
  EXPECT_EQ("", phrase.parts[0].Feature("連語"));
  EXPECT_EQ("こう", phrase.parts[1].reading);
  EXPECT_EQ("行", phrase.parts[1].spellings.at(0).text);

  EXPECT_EQ("マシン", entries[3].spellings.at(0).text);
  EXPECT_EQ(8, entries[3].line);
}

TEST(JumanDic, RefusesTextThatIsNoLexicon) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  } cases[] = {
      {"an entry never closed", "(名詞 (普通名詞 ((読み あ)))\n\n", "t.dic:1: '(' never closed"},
      {"a closing parenthesis alone", "\n)", "t.dic:2: ')' without '('"},
      {"a string never closed", "(名詞 ((読み あ)(意味情報 \"代表表記:あ/あ)))\n",
       "t.dic:1: string never closed"},
      {"a bare word at the top", "名詞\n", "t.dic:1: an entry is not (CLASS ...)"},
      {"a field that is no list", "(名詞 (普通名詞 (読み あ)))", "t.dic:1: a field is not"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(Parse(c.text, &error).empty()) << c.name;
    EXPECT_EQ(0u, error.find(c.message)) << c.name << ": " << error;
  }
}

TEST(JumanDic, ListsTheLexiconFilesOfAnInstallation) {
  quibtest::TempDir root;
  std::string error;
  std::vector<std::string> files;
  EXPECT_FALSE(JumanDicFiles(root.path(), false, &files, &error)) << "no dictionary";
  EXPECT_NE(std::string::npos, error.find("juman-dic"));

  for (const char* folder : {"/dic", "/autodic", "/wikipediadic"}) {
    ASSERT_EQ(0, mkdir((root.path() + folder).c_str(), 0700));
  }
  quibtest::WriteText(root.File("dic/ContentW.dic"), kLexicon);
  quibtest::WriteText(root.File("dic/Assert.dic"), "");
  quibtest::WriteText(root.File("dic/README"), "not a dictionary");
  quibtest::WriteText(root.File("autodic/Auto.dic"), "");
  quibtest::WriteText(root.File("wikipediadic/Wikipedia.dic"), "");
  ASSERT_TRUE(JumanDicFiles(root.path(), false, &files, &error)) << error;
  // ContentW.dic is written first yet listed second: names are sorted within a folder, and dic
  // comes before autodic. README, without the .dic ending, is left out, and the Wikipedia folder
  // is listed only when the flag is true.
  EXPECT_EQ((std::vector<std::string>{root.File("dic/Assert.dic"), root.File("dic/ContentW.dic"),
                                      root.File("autodic/Auto.dic")}),
            files);
  ASSERT_TRUE(JumanDicFiles(root.path(), true, &files, &error));
  EXPECT_EQ(root.File("wikipediadic/Wikipedia.dic"), files.back());

  size_t entries = 0;
  EXPECT_TRUE(ReadJumanFile(root.File("dic/ContentW.dic"), [&](const Entry&) { ++entries; }, &error));
  EXPECT_EQ(4u, entries);
  EXPECT_FALSE(ReadJumanFile(root.File("dic/None.dic"), [](const Entry&) {}, &error));
  EXPECT_NE(std::string::npos, error.find("cannot read")) << error;
}

}  // namespace
}  // namespace jumandic
