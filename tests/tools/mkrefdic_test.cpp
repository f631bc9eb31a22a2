// The reference-dictionary builder: edict lines, gloss keys, and the two
// dictionaries made of a few entries.
#include <gtest/gtest.h>

#include "tools/mkrefdic/refdic_builder.h"

namespace {

using mkrefdic::EdictEntry;

// A line that does not parse marks the test failed, but the entry is returned and the checks go
// on.
EdictEntry Parse(const std::string& line) {
  EdictEntry entry;
  EXPECT_TRUE(mkrefdic::ParseEdictLine(line, &entry)) << line;
  return entry;
}

TEST(MkrefdicTest, ReadsEdictLines) {
  EdictEntry today = Parse("今日 [きょう] /(n-t) today/this day/(P)/");
  EXPECT_EQ("今日", today.headword);
  EXPECT_EQ("きょう", today.reading);
  // The (P) field sets the common flag and is not kept as a gloss, while a mark inside a gloss,
  // such as (n-t), stays in its text.
  EXPECT_EQ((std::vector<std::string>{"(n-t) today", "this day"}), today.glosses);
  EXPECT_TRUE(today.common);
  EdictEntry kana = Parse("イベント /(n) event/");
  EXPECT_EQ("イベント", kana.headword);
  // Without a bracketed reading the field stays empty; the headword is not copied into it.
  EXPECT_EQ("", kana.reading);
  EXPECT_FALSE(kana.common);
  EdictEntry entry;
  // The rows lack everything, the slashes, the headword, the closing bracket and any gloss text,
  // in that order.
  for (const char* bad : {"", "no fields", " /gloss/", "語 [ご /word/", "語 [ご] //"}) {
    EXPECT_FALSE(mkrefdic::ParseEdictLine(bad, &entry)) << bad;
  }
  EXPECT_EQ("Copyright Someone - 2021",
            mkrefdic::EdictCopyright("x /EDICT files/Copyright Someone - 2021/Created: 2021/"));
}

// GlossKey drops the parts in parentheses and braces and narrows runs of spaces to one, so "{comp}
// (n) image  file" becomes "image file". WithoutTo answers what follows a leading "to ", and an
// empty string when there is no such start or, as for "to" alone, nothing after it.
TEST(MkrefdicTest, GlossKeys) {
  const struct {
    const char* gloss;
    const char* key;
    const char* bare;
  } cases[] = {
      {"(v1,vt) (1) to stop", "to stop", "stop"},
      {"(uk) to stop (an activity)", "to stop", "stop"},
      {"{comp} (n) image  file", "image file", ""},
      {"today", "today", ""},
      {"to", "to", ""},
      {"(P)", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key, mkrefdic::GlossKey(c.gloss)) << c.gloss;
    EXPECT_EQ(c.bare, mkrefdic::WithoutTo(mkrefdic::GlossKey(c.gloss))) << c.gloss;
  }
}

// Writes and reads back, so that what is checked is what the module serves.
richdic::View Written(const richdic::Dictionary& dic, std::vector<uint8_t>* file) {
  std::string error;
  EXPECT_TRUE(richdic::Write(dic, file, &error)) << error;
  richdic::View view;
  EXPECT_TRUE(view.Parse(file->data(), file->size(), &error)) << error;
  return view;
}

std::u16string ContentsOf(const richdic::View& view, std::u16string_view key) {
  const int at = view.LowerBound(key);
  // The count is tested first because LowerBound may answer a place past the last key. The marker
  // text keeps a missing key apart from a key with empty contents.
  if (at >= view.Count() || view.Keyword(at) != key) return u"(no key)";
  return std::u16string(view.Contents(at));
}

TEST(MkrefdicTest, BuildsBothDictionariesOfTheCommonEntries) {
  const std::vector<EdictEntry> entries = {
      Parse("今日 [きょう] /(n-t) today/this day/(P)/"),
      Parse("京 [きょう] /(n) capital/(P)/"),
      Parse("経 [きょう] /(n) sutra/"),  // not common
      Parse("止める [とめる] /(v1,vt) (1) to stop/to turn off/(P)/"),
      Parse("止める [やめる] /(v1,vt) (uk) to stop (an activity)/(P)/"),
      Parse("イベント /(n) event/(P)/"),
  };
  std::vector<uint8_t> ja, en;
  const richdic::View japanese = Written(mkrefdic::BuildJapanese(entries, "(c) someone"), &ja);
  EXPECT_EQ(u"今日【きょう】\n(n-t) today; this day\n京【きょう】\n(n) capital",
            ContentsOf(japanese, u"きょう"))
      << "one key, its common entries in file order";
  EXPECT_EQ(u"今日【きょう】\n(n-t) today; this day", ContentsOf(japanese, u"今日"));
  EXPECT_EQ(u"イベント\n(n) event", ContentsOf(japanese, u"イベント"));
  EXPECT_EQ(u"(no key)", ContentsOf(japanese, u"経"));
  // The keys are 今日, きょう, 京, 止める, とめる, やめる and イベント. きょう counts once for its two entries, and 経 is
  // left out as not common.
  EXPECT_EQ(7, japanese.Count());
  EXPECT_EQ(u"(c) someone", japanese.Copyright());
  EXPECT_EQ(0x0004, japanese.SearchTarget());
  std::u16string_view style;
  EXPECT_TRUE(japanese.Tag(u"EXT01", &style));

  const richdic::View english = Written(mkrefdic::BuildEnglish(entries, ""), &en);
  // "to stop" and "to stop (an activity)" give the same key, so both verbs are listed under it,
  // and again under the key without "to". Contents here name the words only, without their
  // glosses.
  EXPECT_EQ(u"止める【とめる】\n止める【やめる】", ContentsOf(english, u"stop"));
  EXPECT_EQ(u"止める【とめる】\n止める【やめる】", ContentsOf(english, u"to stop"));
  EXPECT_EQ(u"今日【きょう】", ContentsOf(english, u"this day"));
  EXPECT_EQ(u"(no key)", ContentsOf(english, u"sutra"));
  EXPECT_EQ(0, english.SearchTarget());
}

TEST(MkrefdicTest, Utf16) {
  // 𠮷 lies outside the 16-bit range and becomes a surrogate pair, so four characters give five
  // units.
  EXPECT_EQ(u"aé今𠮷", mkrefdic::Utf16("aé今𠮷"));
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(u"a\uFFFD\uFFFDb", mkrefdic::Utf16("a\xE4\xBB" "b")) << "a cut sequence, then a stray byte";
  EXPECT_EQ(u"\uFFFD", mkrefdic::Utf16("\xFF"));
}

}  // namespace
