// The reference window's entry text: the two tag scanners, the parsers that
// turn record lines into display lines with attribute words and resources,
// and the external-character table read from the dictionary's ".DIS" file.
#include "ui/drm_entry_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "reference/drm_engine.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"

namespace {

// Feeds tagged lines to CDrmEntryText and reads back display lines, one attribute word per
// character, and the resources found. The scanners classify what stands at the start of a text;
// the parsers turn whole lines into text and words, with a running word passed by reference that
// carries open styles from one call to the next. The external-character tests add an engine that
// only supplies a dictionary path and indent widths, and a profile store in memory. There the
// store and the engine must be set before setupGaijiInfo.
std::u16string LineText(const CDrmEntryText& text, size_t i) { return text.GetLine(i)->GetStringW(); }

std::vector<DWORD> LineWords(const CDrmEntryText& text, size_t i) {
  const DWORD* words = text.GetLineAttrs(i);
  // A line without characters has no words at all, so a null pointer becomes an empty vector and
  // can be compared like the rest.
  return words ? std::vector<DWORD>(words, words + text.GetLineAttrCount(i)) : std::vector<DWORD>();
}

TEST(DrmEntryTextTest, TheScannersClassifyTagsAndTextRuns) {
  struct Case {
    const char* name;
    const char16_t* text;
    DWORD wide;    // code << 16 | length
    DWORD narrow;  // the same text through the 8-bit scanner
  };
  // The high half is the tag's code, with its top bit set for an end, and the low half is the
  // length. "</IL>" gives 0x8011 and 5; "<EXT1FF>" gives 0x10FF and 8, the 1 of 1FF being lost.
  // Plain text has code 0, so its word is just the length.
  const Case cases[] = {
      {"text runs to the next tag", u"abc<BL>", 3, 3},
      {"BL start", u"<BL>x", 0x00100004, 0x00100004},
      {"IL end", u"</IL>", 0x80110005, 0x80110005},
      {"HO by its first two letters", u"<HOT>", 0x00120005, 0x00120005},
      {"a < without > leaves the rest as text", u"<BL abc", 7, 7},
      {"unknown tag is text, the whole tag", u"<Ix>a", 4, 4},
      {"I with a digit is an indent", u"<I2>", 0x02000004, 0x02000004},
      {"indent end", u"</I3>", 0x83000005, 0x83000005},
      {"U ends the same in both forms", u"</U>", 0x05000004, 0x05000004},
      {"IMG start (wide only)", u"<IMG source=\"1\">", 0x06000010, 0x10},
      {"empty IMG takes the end code", u"<IMG source=\"1\" />", 0x86000012, 0x12},
      {"SOUND end", u"</SOUND>", 0x87000008, 8},
      {"EXT keeps the low byte of its number", u"<EXT1FF>", 0x10FF0008, 8},
      {"EXT end", u"</EXT0A>", 0x900A0008, 8},
      {"CONTENTS end", u"</CONTENTS>", 0x8F00000B, 11},
      {"names are case-sensitive", u"<bl>", 4, 4},
      {"empty text", u"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.wide, CDrmEntryText::extractSingleTagW(reinterpret_cast<const WCHAR*>(c.text))) << c.name;
    std::string narrow;
    // Cutting each unit to a char loses nothing, because the texts in the table are all ASCII.
    for (const char16_t* p = c.text; *p; ++p) narrow.push_back(static_cast<char>(*p));
    EXPECT_EQ(c.narrow, CDrmEntryText::extractSingleTag(narrow.c_str())) << c.name << " (8-bit)";
  }
  // Only the 8-bit scanner knows entities, and a text run stops at one.
  EXPECT_EQ(0x04000005u, CDrmEntryText::extractSingleTag("&g12;x"));
  // Without its ";" this is no entity, and all five characters count as text.
  EXPECT_EQ(5u, CDrmEntryText::extractSingleTag("&g12x"));
  EXPECT_EQ(2u, CDrmEntryText::extractSingleTag("ab&g;"));
  // The wide scanner sees no entity, so its run covers all five characters where the 8-bit one
  // stops after two.
  EXPECT_EQ(5u, CDrmEntryText::extractSingleTagW(u"ab&g;"));
  EXPECT_EQ(0u, CDrmEntryText::extractSingleTagW(nullptr));
}

TEST(DrmEntryTextTest, StylesAndTheAsciiBitMakeTheWords) {
  struct Case {
    const char* name;
    const char16_t* line;
    std::u16string text;
    std::vector<DWORD> words;
  };
  // 0x8000 marks an ASCII character. BL adds 0x100000, IL 0x120000 and HO 0x140000, an indent adds
  // its level times 0x1000, and EXT fills the top byte. So the "a" inside IL is 0x120000 | 0x8000
  // = 0x128000, while the kanji after it has 0x120000 alone; HO inside indent 1 gives 0x140000 |
  // 0x1000 = 0x141000.
  const Case cases[] = {
      {"BL around abc", u"<BL>abc</BL>", u"abc", {0x108000, 0x108000, 0x108000}},
      {"IL marks ASCII inside a mixed piece", u"x<IL>a漢</IL>", u"xa漢", {0x8000, 0x128000, 0x120000}},
      {"HO and an indent", u"<I1><HO>漢</HO></I1>", u"漢", {0x141000}},
      {"< without > is text", u"a<b", u"a<b", {0x8000, 0x8000, 0x8000}},
      {"unknown tag kept as text", u"<Ix>漢", u"<Ix>漢", {0x8000, 0x8000, 0x8000, 0x8000, 0}},
      {"U stops the line", u"ab<U>cd", u"ab", {0x8000, 0x8000}},
      {"U's end form too", u"ab</U>cd", u"ab", {0x8000, 0x8000}},
      {"EXT sets bits 24-31 from the low byte", u"<EXT1FF>x", u"x", {0xFF008000}},
      {"an EXT end that is not open shows as text in its style", u"</EXT05>漢", u"</EXT05>漢",
       {0x05008000, 0x05008000, 0x05008000, 0x05008000, 0x05008000, 0x05008000, 0x05008000, 0x05008000, 0}},
  };
  for (const Case& c : cases) {
    CDrmEntryText text;
    DWORD word = 0;
    text.analyzeTagStringW(reinterpret_cast<const WCHAR*>(c.line), word);
    ASSERT_EQ(1u, text.GetLineCount()) << c.name;
    EXPECT_EQ(c.text, LineText(text, 0)) << c.name;
    EXPECT_EQ(c.words, LineWords(text, 0)) << c.name;
  }
}

TEST(DrmEntryTextTest, ContentsEndsMakeSeparatorLines) {
  CDrmEntryText text;
  // The line starts with BL already in force, so the plain 0x8000 of "b" shows that the end of the
  // contents clears the carried style.
  DWORD word = 0x100000;
  text.analyzeTagStringW(u"a</CONTENTS>b", word);
  ASSERT_EQ(3u, text.GetLineCount());
  EXPECT_EQ(u"a", LineText(text, 0));
  EXPECT_EQ(u"\u2500", LineText(text, 1));
  // The separator's word is 0x200 alone: neither the style in force nor the ASCII bit goes into
  // it.
  EXPECT_EQ(std::vector<DWORD>{0x200}, LineWords(text, 1));
  EXPECT_EQ(u"b", LineText(text, 2));
  EXPECT_EQ(std::vector<DWORD>{0x8000}, LineWords(text, 2)) << "the running word starts again from 0";

  CDrmEntryText atEnd;
  word = 0;
  atEnd.analyzeTagStringW(u"a</CONTENTS>", word);
  ASSERT_EQ(2u, atEnd.GetLineCount());
  EXPECT_EQ(u"a", LineText(atEnd, 0));
  // With nothing after the end tag, the second line is empty and has no words, instead of holding
  // the separator character.
  EXPECT_EQ(u"", LineText(atEnd, 1));
  EXPECT_EQ(nullptr, atEnd.GetLineAttrs(1));
}

TEST(DrmEntryTextTest, AnEmptyImageBecomesOneResourceCharacterWhenImagesAreOn) {
  const char16_t* line = u"a<IMG source=\"12\" fold=\"false\" color=\"true\" />b";
  CDrmEntryText text;
  // Playback is a set of bits: 1 turns images on and 2 sounds, the same numbers that a resource's
  // kind takes.
  text.SetPlayback(1);
  DWORD word = 0;
  text.analyzeTagStringW(line, word);
  ASSERT_EQ(1u, text.GetLineCount());
  // The literal is split because a "b" directly after the escape would be read as another of its
  // hexadecimal digits.
  EXPECT_EQ(std::u16string(u"a\x0001" u"b"), LineText(text, 0));
  // 0x16 is the resource bit 0x10 with 6 in bits 0-2. These bits belong to the one character that
  // stands for the image, so "b" is back to 0x8000.
  EXPECT_EQ((std::vector<DWORD>{0x8000, 0x16, 0x8000}), LineWords(text, 0));
  ASSERT_EQ(1u, text.GetResourceCount());
  EXPECT_EQ(12, text.GetResource(0)->id);
  EXPECT_EQ(1, text.GetResource(0)->kind);
  EXPECT_EQ(-1, text.GetResource(0)->page);
  EXPECT_EQ(0u, word & 0x17) << "neither the resource bit nor bits 0-2 stay";

  // A sound with sounds off, an image with images off: nothing at all.
  CDrmEntryText off;
  off.SetPlayback(2);
  word = 0;
  off.analyzeTagStringW(u"<IMG source=\"3\" />x<SOUND source=\"4\" />", word);
  EXPECT_EQ(std::u16string(u"x\x0001"), LineText(off, 0));
  ASSERT_EQ(1u, off.GetResourceCount());
  EXPECT_EQ(4, off.GetResource(0)->id);
  EXPECT_EQ(2, off.GetResource(0)->kind);
  off.SetPlayback(0);
  off.FreeAll(false);
  off.analyzeTagStringW(u"<IMG source=\"3\" />", word);
  // A line is still made when its only content is suppressed; it is just empty.
  EXPECT_EQ(u"", LineText(off, 0));
  EXPECT_EQ(0u, off.GetResourceCount());
}

TEST(DrmEntryTextTest, TheRunningWordCarriesStylesIntoTheNextLineOfARecord) {
  CDrmEntryText text;
  // BL opens at the end of the first line and closes in the last, so "z" has 0x108000 and "y"
  // 0x8000. The empty line between them gives no display line, hence two lines and not three.
  const std::u16string record = u"a<BL>\r\n\r\nz</BL>y";
  text.AddRecordW(record.data(), record.size());
  ASSERT_EQ(2u, text.GetLineCount());
  EXPECT_EQ(u"a", LineText(text, 0));
  EXPECT_EQ((std::vector<DWORD>{0x108000, 0x8000}), LineWords(text, 1));
}

TEST(DrmEntryTextTest, ALineBeyondSixteenBitLengthsIsCut) {
  // 70000 is more than the 65535 a 16-bit length can hold.
  std::u16string longLine(70000, u'x');
  CDrmEntryText text;
  DWORD word = 0;
  text.analyzeTagStringW(longLine.data(), longLine.size(), word);
  ASSERT_EQ(1u, text.GetLineCount());
  EXPECT_EQ(CDrmEntryText::kMaxLine, LineText(text, 0).size());
  // Text and words are cut at the same place, which keeps one word for each character.
  EXPECT_EQ(CDrmEntryText::kMaxLine, text.GetLineAttrCount(0));
}

// An engine whose dictionary lies at a given path, with one answer for
// every indent width (0: none of its own, -1: the defaults).
class DisPathEngine : public CDrmEngine {
 public:
  DisPathEngine(const char* path, int indent) : CDrmEngine(nullptr, NSIO_FLAG{}), m_path(path), m_indent(indent) {}
  // Login and logout only switch m_in, so a test can see afterwards whether the dictionary was
  // left logged in.
  int GetLoginStatus() override { return m_in; }
  int Dic_Lock() override { return 1; }
  int Dic_Unlock() override { return 1; }
  int Dic_Login() override { return m_in = 1; }
  int Dic_Logout() override {
    m_in = 0;
    return 1;
  }
  int Dic_GetPathName(char* out) override {
    std::strcpy(out, m_path);
    return 1;
  }
  int GetIndentWidth(DWORD) override { return m_indent; }
  int m_in = 0;

 private:
  // Only the pointer is kept, so the path string must outlive the engine.
  const char* m_path;
  int m_indent;
};

// The 8-bit records are in the system code page, which the host converts.
class DrmGaijiTableTest : public quibtest::HostedTest {
 protected:
  void SetUp() override { SetProfileStore(&m_store); }
  // The store is a member of the fixture and ends with it, so the global must let go of it here.
  void TearDown() override { SetProfileStore(nullptr); }
  quibtest::MemoryProfileStore m_store;
};

TEST_F(DrmGaijiTableTest, TheTableAndIndentsComeFromTheFileBesideTheDictionary) {
  const char* file = "/dics/eiwa.DIS";
  m_store.Put(file, "Gaiji", "Count", "2");
  m_store.Put(file, "Gaiji", "Name0", "ae");
  m_store.Put(file, "Gaiji", "Name1", "supa");
  m_store.Put(file, "Gaiji", "Byte1", "2");
  m_store.Put(file, "Gaiji", "Code1", "161");
  m_store.Put(file, "Gaiji", "Kind1", "3");
  // The number in the key is a font kind, not an entry: entry 1 has Kind1 = 3 and so uses this
  // face.
  m_store.Put(file, "Gaiji", "FaceName3", "Gaiji Face");
  m_store.Put(file, "Indent", "Position2", "6");
  DisPathEngine engine("/dics/eiwa.dic", 0);
  CDrmEntryText text;
  // The engine supplies the path from which the ".DIS" name is made; without one, setupGaijiInfo
  // answers 0.
  text.SetEngine(&engine, false);
  ASSERT_EQ(1, text.setupGaijiInfo());
  EXPECT_EQ(file, text.GetDisPath());
  EXPECT_EQ(0, engine.m_in) << "logged out again";
  EXPECT_EQ(2u, text.GetGaijiCount());
  EXPECT_STREQ("Gaiji Face", text.GetGaijiFace(3));
  EXPECT_EQ(4, text.GetIndent(1));
  EXPECT_EQ(6, text.GetIndent(2));
  // Only Position2 is in the file. The other levels keep their default of four per level, so level
  // 3 gives 12.
  EXPECT_EQ(12, text.GetIndent(3));
  // 0x2000 holds indent level 2, whose width the file sets to 6; the ASCII bit plays no part.
  EXPECT_EQ(6, text.IndentOf(0x2000 | 0x8000));

  tag_GaijiInfo* info = text.GetGaiji(1);
  ASSERT_EQ(1, text.checkGaijiInfo(info, 1));
  EXPECT_EQ(2, info->byteCount);
  EXPECT_EQ(161, info->code);
  EXPECT_EQ(3, info->fontKind);
  EXPECT_EQ(0, info->charsetKind);

  // An entity names an entry by its name's beginning; an unknown one is
  // dropped.
  DWORD word = 0;
  // Each known entity becomes one blank whose word is 0x100 plus the entry's number. "&sup;"
  // matches "supa", entry 1, and gives 0x101; "&ae;" is entry 0 inside BL and gives 0x100100.
  // "&zz;" leaves neither a character nor a word.
  text.analyzeTagString("x&sup;&zz;<BL>&ae;</BL>", word);
  ASSERT_EQ(1u, text.GetLineCount());
  EXPECT_EQ("x  ", text.GetLine(0)->GetStringA());
  EXPECT_EQ((std::vector<DWORD>{0x8000, 0x101, 0x100100}), LineWords(text, 0));
}

TEST_F(DrmGaijiTableTest, WithoutAFileTheTableIsEmptyAndTheIndentsAreTheDefaults) {
  DisPathEngine engine("/dics/none.dic", 0);
  CDrmEntryText text;
  text.SetEngine(&engine, false);
  // A missing file is no failure: setup still answers 1 and only leaves the table empty.
  EXPECT_EQ(1, text.setupGaijiInfo());
  EXPECT_EQ(0u, text.GetGaijiCount());
  EXPECT_EQ(4, text.GetIndent(1));
  EXPECT_EQ(8, text.GetIndent(2));
  EXPECT_EQ(12, text.GetIndent(3));

  // The engine's own widths stand, -1 meaning the default.
  m_store.Put("/dics/eiwa.DIS", "Indent", "Position2", "6");
  // An answer of -1 asks for the defaults and counts as an answer, while 0 makes the reader turn
  // to the file.
  DisPathEngine widths("/dics/eiwa.dic", -1);
  CDrmEntryText fromEngine;
  fromEngine.SetEngine(&widths, false);
  fromEngine.setupGaijiInfo();
  EXPECT_EQ(8, fromEngine.GetIndent(2)) << "the file's 6 is not read";

  CDrmEntryText noEngine;
  EXPECT_EQ(0, noEngine.setupGaijiInfo()) << "no dictionary path";
  EXPECT_EQ(-1, noEngine.convGaijiCode("a", 1));
  // The default widths hold even when setup has failed.
  EXPECT_EQ(8, noEngine.GetIndent(2));
  tag_GaijiInfo loose;
  // The table is empty, so index 0 is already out of range and the record is refused.
  EXPECT_EQ(0, noEngine.checkGaijiInfo(&loose, 0));
}

// A count beyond what the file could hold is taken as far as the file goes,
// not as a number of records to make.
TEST_F(DrmGaijiTableTest, ACountBeyondTheFileIsBoundByItsSize) {
  const std::string dic = ::testing::TempDir() + "huge.dic";
  const std::string file = ::testing::TempDir() + "huge.DIS";
  const std::string text = "[Gaiji]\nCount=2000000000\nName0=ae\nName1=supa\n";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(nullptr, f);
  // The text goes into a real file as well as into the store, because the limit comes from the
  // file's size while the keys are read from the store.
  std::fputs(text.c_str(), f);
  std::fclose(f);
  m_store.Put(file.c_str(), "Gaiji", "Count", "2000000000");
  m_store.Put(file.c_str(), "Gaiji", "Name0", "ae");
  m_store.Put(file.c_str(), "Gaiji", "Name1", "supa");
  DisPathEngine engine(dic.c_str(), 0);
  CDrmEntryText table;
  table.SetEngine(&engine, false);
  ASSERT_EQ(1, table.setupGaijiInfo());
  // The text is 45 characters long and 45 / 7 is 6, so the table may hold 2 to 6 entries, far from
  // the two billion claimed.
  EXPECT_LE(table.GetGaijiCount(), text.size() / 7);
  EXPECT_GE(table.GetGaijiCount(), 2u);
  EXPECT_STREQ("supa", table.GetGaiji(1)->szName);
  std::remove(file.c_str());
}

TEST_F(DrmGaijiTableTest, TheNarrowParserKnowsStylesAndStopsAtU) {
  CDrmEntryText text;
  DWORD word = 0;
  text.analyzeTagString("<I1>a<BL>bc</BL></I1>d<U>e", word);
  ASSERT_EQ(1u, text.GetLineCount());
  EXPECT_EQ("abcd", text.GetLine(0)->GetStringA());
  // "a" has indent 1 and the ASCII bit, 0x1000 | 0x8000 = 0x9000; "b" and "c" add BL. "d" follows
  // both end tags and has only 0x8000, and "e" after U is dropped.
  EXPECT_EQ((std::vector<DWORD>{0x9000, 0x109000, 0x109000, 0x8000}), LineWords(text, 0));
  text.FreeLines();
  EXPECT_EQ(0u, text.GetLineCount());
}

}  // namespace
