/*
 * Tests turning grammar source text into words, inflection entries and facts. Single keys go
 * straight through KeyToCode and CodeToText, while whole sources go through ReadError, which hands
 * them to ReadSourceText and gives back the first message. A test that needs the result passes its
 * own vector of sets and checks that the message is empty before indexing it.
 */
#include "tools/mkgrammar/grammar_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mkgrammar {
namespace {

// Taking unsigned char lets codes above 0x7F be written plainly; a braced list of char would
// reject 0xB8 as narrowing where char is signed.
std::string Bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// Reads `text` as one file; the first error, or "" when it reads.
std::string ReadError(const std::string& text, std::vector<SetSource>* sets = nullptr) {
  // Stands in when the caller wants only the message, so the reader is given a vector either way.
  std::vector<SetSource> local;
  std::vector<std::string> errors;
  ReadSourceText(text, "t.txt", sets ? sets : &local, &errors);
  return errors.empty() ? "" : errors.front();
}

// A half-width kana's code is its distance from U+FF61 added to 0xA1: ｸ is U+FF78, 0x17 further
// on, which gives 0xB8. A key that can't be read gives an empty string.
TEST(GrammarSource, QuotedKeysBecomeReadingCodes) {
  struct Case {
    const char* name;
    const char* text;
    std::string code;
  } cases[] = {
      {"half-width katakana", "ｸﾙ", Bytes({0xB8, 0xD9})},
      {"voiced mark and small kana", "ｼﾞｬｯ", Bytes({0xBC, 0xDE, 0xAC, 0xAF})},
      {"ASCII punctuation as itself", ",", ","},
      {"the ideographic comma", "､", Bytes({0xA4})},
      {"an escaped extension code", "\\xE1ﾖ", Bytes({0xE1, 0xD6})},
      {"full-width katakana is refused", "ク", ""},
      {"hiragana is refused", "く", ""},
      {"a short escape is refused", "\\xE", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, KeyToCode(c.text)) << c.name;
  // Going back, 0xE1 lies past the last half-width kana code, 0xDF, so it comes out as an escape.
  EXPECT_EQ("ｸﾙ\\xE1,", CodeToText(Bytes({0xB8, 0xD9, 0xE1, ','})));
}

// The class, rows and form of an entry set bits that are ORed together: shushi alone ends in 0x20,
// and adding rentai makes it 0x30. A raw entry gives its six bytes as written.
TEST(GrammarSource, SymbolicInflectionEntriesGiveTheirBytes) {
  struct Case {
    const char* line;
    std::array<uint8_t, 6> bytes;
  } cases[] = {
      {"infl \"ｸ\" godan rows=ka,ka2 form=shushi+rentai", {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}},
      {"infl \"ｸ\" adj form=renyou", {0x00, 0x02, 0x00, 0x00, 0x00, 0x40}},
      {"infl \"ｸ\" nidan rows=ka form=shushi", {0x00, 0x00, 0xC0, 0x40, 0x00, 0x20}},
      {"infl \"ﾀﾞｯ\" adjn form=euph", {0x02, 0x00, 0x00, 0x00, 0x00, 0x42}},
      {"infl \"ﾝ\" godan rows=na,ba,ma form=euph-v", {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}},
      {"infl \"ｺ\" godan rows=ka,ka2 form=vol", {0x00, 0x80, 0x00, 0x40, 0x10, 0x22}},
      {"infl \"ﾘｬ\" ichidan form=contr", {0x00, 0x40, 0x00, 0x00, 0x00, 0x0A}},
      {"infl \"ｲ\" kami rows=ya form=mizen+renyou", {0x00, 0x00, 0x80, 0x00, 0x01, 0xC0}},
      {"infl \"ｲ\" raw 00 80 00 80 28 40", {0x00, 0x80, 0x00, 0x80, 0x28, 0x40}},
  };
  for (const Case& c : cases) {
    std::vector<SetSource> sets;
    ASSERT_EQ("", ReadError(std::string("set T T prefix=T_ inflrows=1 ancrows=1\n") + c.line, &sets)) << c.line;
    ASSERT_EQ(1u, sets[0].infl.size());
    for (int k = 0; k < 6; ++k) EXPECT_EQ(c.bytes[k], sets[0].infl[0].bytes[k]) << c.line << " byte " << k;
  }
}

TEST(GrammarSource, ContinuedStatementsAndWords) {
  std::vector<SetSource> sets;
  ASSERT_EQ("", ReadError("set T T prefix=T_ inflrows=1 ancrows=1\n"
                          "profile NOUN = 31 00 00 00 00   # nouns\n"
                          "word 7 ga \"ｶﾞ\" NOUN end=case   # が\n"
                          "word 8 comma \",\" \"､\" - end=term fin=1\n"
                          "follow ga\n"
                          "       comma > comma\n",
                          &sets));
  const SetSource& s = sets[0];
  ASSERT_EQ(2u, s.words.size());
  EXPECT_EQ(0x81, s.words[0].end);
  EXPECT_EQ("が", s.words[0].note);
  EXPECT_EQ((std::vector<std::string>{",", Bytes({0xA4})}), s.words[1].keys);
  EXPECT_EQ((std::vector<std::string>{"-"}), s.words[1].profiles);
  EXPECT_EQ(1, s.words[1].fin);
  ASSERT_EQ(1u, s.facts.size());
  // The indented line makes the statement follow ga comma > comma, so both names before the mark
  // belong to one fact.
  EXPECT_EQ((std::vector<std::string>{"ga", "comma"}), s.facts[0].from) << "a continuation line joins the statement";
}

TEST(GrammarSource, RefusesWhatItCannotRead) {
  // Put before most cases so that the error comes from the statement under test and not from a
  // missing set.
  const std::string set = "set T T prefix=T_ inflrows=1 ancrows=1\n";
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"statement before a set", "infl \"ｸ\" adj form=renyou", "before any set"},
      {"continuation with nothing above", " follow a > b", "nothing to continue"},
      {"unclosed quote", set + "infl \"ｸ adj form=renyou", "unclosed quote"},
      {"unknown class", set + "infl \"ｸ\" godan5 form=renyou", "unknown class godan5"},
      {"unknown row", set + "infl \"ｸ\" godan rows=xa form=renyou", "unknown row xa"},
      {"a paired form joined to another", set + "infl \"ｸ\" godan rows=ka form=euph+mizen", "bad form"},
      {"entry without a form", set + "infl \"ｸ\" adj", "needs form="},
      {"unquoted key", set + "infl ｸ adj form=renyou", "expected a quoted key"},
      {"word without an end class", set + "word 1 a \"ｱ\" -", "needs end="},
      {"word without entries", set + "word 1 a \"ｱ\" end=term", "needs entries or -"},
      {"fact without its mark", set + "follow a b", "expected NAMES > NAMES"},
      {"set without its row counts", "set T T prefix=T_", "inflrows="},
      {"unknown statement", set + "rows \"ｸ\"", "unknown statement rows"},
  };
  for (const Case& c : cases) {
    const std::string error = ReadError(c.text);
    EXPECT_NE(std::string::npos, error.find(c.message)) << c.name << ": " << error;
    // With a start of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(0u, error.rfind("t.txt:", 0)) << c.name << ": messages name the file and line";
  }
}

}  // namespace
}  // namespace mkgrammar
