// The reference window's entry as rich text: runs, fonts, classes and the
// exact document, and its place on the clipboard.
#include "ui/drm_rich_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dual_string.h"
#include "platform/win_api.h"
#include "reference/drm_engine.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"
#include "ui/drm_entry_text.h"

namespace {

// The text of every line is converted through the system code page, which
// the host provides.
class DrmRichTextTest : public quibtest::HostedTest {
 protected:
  // The document after its colour table, which is the same for every entry.
  static std::string Body(const std::string& rtf) {
    // Without the marker the whole document comes back, so a failed comparison prints the full
    // output instead of throwing from substr.
    const size_t pard = rtf.find("\\pard\r\n");
    return pard == std::string::npos ? rtf : rtf.substr(pard);
  }
  static std::string FontTable(const std::string& rtf) {
    // The header must be present: substr throws when start is npos. The second argument is a
    // length, hence the subtraction of start.
    const size_t start = rtf.find("{\\fonttbl");
    return rtf.substr(start, rtf.find("{\\colortbl") - start);
  }
};

// One attribute word stands beside each UTF-16 unit of the text, so the two must have the same
// length. An empty words vector is the exception: Document then passes a null pointer and a count
// of 0.
struct Line {
  std::u16string text;
  std::vector<DWORD> words;
};

std::string Document(const std::vector<Line>& lines, CDrmEntryText* entry = nullptr, bool extColor = false,
                     CDrmEngine* engine = nullptr) {
  // The three indent levels in pixels. The writer gives them out in twips, 15 to the pixel: a run
  // at the first level, 24, appears below as \li360.
  const int indents[3] = {24, 48, 72};
  CDrmRichText writer(nullptr, entry, indents, extColor, engine);
  for (const Line& line : lines) {
    writer.AddLine(CDualString(line.text), line.words.empty() ? nullptr : line.words.data(), line.words.size());
  }
  return writer.Write();
}

TEST_F(DrmRichTextTest, AnAsciiRunAndAnEmphasisedJapaneseRunGiveTheirPiecesByteForByte) {
  // Five units, five words. The three 0x8000 words make one run in font 2 and colour 0, the two
  // 0x100000 words one in font 3 and colour 9. In code page 932 the two kanji are the bytes 93 FA
  // and 96 7B, each written as a \' escape.
  const std::string rtf = Document({{u"abc日本", {0x8000, 0x8000, 0x8000, 0x100000, 0x100000}}});
  EXPECT_EQ(0u, rtf.find("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0"));
  EXPECT_NE(std::string::npos, rtf.find("{\\colortbl\r\n\\red0\\green0\\blue0;\r\n\\red128\\green0\\blue0;\r\n"));
  EXPECT_EQ(
      "\\pard\r\n"
      "\\plain\\li0\\f2\\fs28\\cf0 abc\r\n"
      "\\plain\\f3\\fs28\\cf9 \\'93\\'fa\\'96\\'7b\r\n"
      "\\par\r\n"
      "\\par\r\n"
      "\\plain\r\n"
      "}\r\n",
      Body(rtf));
  const std::string fonts = FontTable(rtf);
  EXPECT_NE(std::string::npos, fonts.find("{\\f0\\fnil\\fprq0\\fcharset0 Symbol;}"));
  EXPECT_NE(std::string::npos, fonts.find("{\\f2\\fnil\\fprq0\\fcharset0 Times New Roman;}"));
  EXPECT_NE(std::string::npos, fonts.find("{\\f3\\fnil\\fprq0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"))
      << "a Japanese face name is escaped like the text";
}

TEST_F(DrmRichTextTest, TextIsEscapedAndEqualRunsKeepTheirControlWords) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::string body;
  };
  // The expected text pins where control words repeat. A run names its font, size and colour when
  // these differ from the run before, even across a \par, and \li appears at the start and again
  // when the indent changes. The last \par before \plain belongs to the document's end and not to
  // a line.
  const Case cases[] = {
      {"braces and backslashes; a half-width katakana stays one byte",
       {{u"{a}\\ｱ", {0x8000, 0x8000, 0x8000, 0x8000, 0}}},
       "\\pard\r\n\\plain\\li0\\f2\\fs28\\cf0 \\{a\\}\\\\\r\n\\plain\\f3\\fs28\\cf0 \xB1\r\n\\par\r\n"
       "\\par\r\n\\plain\r\n}\r\n"},
      {"equal runs on two lines share one group of control words",
       {{u"ab", {0x8000, 0x8000}}, {u"cd", {0x8000, 0x8000}}},
       "\\pard\r\n\\plain\\li0\\f2\\fs28\\cf0 ab\r\n\\par\r\ncd\r\n\\par\r\n\\par\r\n\\plain\r\n}\r\n"},
      {"an indent level in twips; IL green and HO small and red, both in mincho",
       {{u"日本", {0x121000, 0x140000}}},
       "\\pard\r\n\\plain\\li360\\f2\\fs28\\cf2 \\'93\\'fa\r\n\\plain\\li0\\f2\\fs16\\cf12 \\'96\\'7b\r\n"
       "\\par\r\n\\par\r\n\\plain\r\n}\r\n"},
      {"resource characters are left out; a line without words is plain gothic",
       {{u"a\x0001", {0x8000, 0x10}}, {u"本", {}}},
       "\\pard\r\n\\plain\\li0\\f2\\fs28\\cf0 a\r\n\\par\r\n\\plain\\f3\\fs28\\cf0 \\'96\\'7b\r\n\\par\r\n"
       "\\par\r\n\\plain\r\n}\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.body, Body(Document(c.lines))) << c.name;
  }
}

// An engine that colours extension styles itself.
class ColouringEngine : public CDrmEngine {
 public:
  ColouringEngine() : CDrmEngine(nullptr, NSIO_FLAG{}) {}
  // A colour that the document's table does not hold, whatever style is asked for. The writer has
  // no index for it and must fall back to 0.
  DWORD GetTextColor(DWORD) override { return 0x123456; }
  int GetFontInfo(DWORD, char*, int*) override { return 0; }
};

TEST_F(DrmRichTextTest, ExtensionColoursOutsideTheTableAreColourZero) {
  ColouringEngine engine;
  // The same word is written twice, first with the engine's colours in use and then without, so
  // the extColor argument is the one difference between the two documents.
  const std::vector<Line> lines = {{u"x", {0x05008000}}};
  EXPECT_NE(std::string::npos, Body(Document(lines, nullptr, true, &engine)).find("\\fs28\\cf0 x\r\n"));
  // Without the window's extended colours the run is plain roman text.
  EXPECT_NE(std::string::npos, Body(Document(lines, nullptr, false, &engine)).find("\\f2\\fs28\\cf0 x"));
}

TEST_F(DrmRichTextTest, ExternalCharactersGoOutAsTheirCodesInTheirFaces) {
  quibtest::MemoryProfileStore store;
  SetProfileStore(&store);
  const char* file = "/dics/eiwa.DIS";
  // Entry 0 is a one-byte character with code 65, entry 1 a two-byte one. The settings must be in
  // the store before setupGaijiInfo reads them. The brace in FaceName2 is there to show that a
  // face name is escaped in the font table too.
  store.Put(file, "Gaiji", "Count", "2");
  store.Put(file, "Gaiji", "Name0", "one");
  store.Put(file, "Gaiji", "Byte0", "1");
  store.Put(file, "Gaiji", "Code0", "65");
  store.Put(file, "Gaiji", "Kind0", "2");
  store.Put(file, "Gaiji", "Type0", "1");
  store.Put(file, "Gaiji", "FaceName2", "Ga{ji");
  store.Put(file, "Gaiji", "Name1", "two");
  store.Put(file, "Gaiji", "Byte1", "2");
  store.Put(file, "Gaiji", "Code1", "417");
  store.Put(file, "Gaiji", "Type1", "2");
  CDrmEntryText entry;
  entry.SetDisPath(file);
  entry.setupGaijiInfo();
  // Two equal external characters stay two; an index beyond the table
  // gives nothing.
  const std::string rtf = Document({{u"   ", {0x100, 0x100, 0x101}}, {u" ", {0x1FF}}}, &entry);
  // The store is a local object, so the global pointer to it is dropped before the checks, while
  // the store still exists.
  SetProfileStore(nullptr);
  // Word 0x100 is entry 0, whose code 65 is 0x41 and gives \'41. Its repeat needs no new control
  // words but keeps a piece of its own. Word 0x1FF is index 255 in a table of two, so the second
  // line leaves just its \par.
  EXPECT_EQ(
      "\\pard\r\n"
      "\\plain\\li0\\f2\\fs28\\cf0 \\'41\r\n"
      "\\'41\r\n"
      "\\plain\\f3\\fs28\\cf0 \\'00\\'a1\r\n"
      "\\par\r\n"
      "\\par\r\n"
      "\\par\r\n\\plain\r\n}\r\n",
      Body(rtf));
  EXPECT_NE(std::string::npos, FontTable(rtf).find("{\\f2\\fnil\\fprq0\\fcharset0 Ga\\{ji;}"));
  EXPECT_NE(std::string::npos, FontTable(rtf).find("{\\f3\\fnil\\fprq0\\fcharset128 \\'82\\'6c"));
}

TEST_F(DrmRichTextTest, TheDocumentJoinsThePlainTextOnTheClipboard) {
  const std::string rtf = Document({{u"abc", {0x8000, 0x8000, 0x8000}}});
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char16_t plain[] = u"abc";
  // The size takes in the terminating zero, four units or 8 bytes, which CF_UNICODETEXT needs to
  // mark its end.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, sizeof plain);
  std::memcpy(GlobalLock(text), plain, sizeof plain);
  GlobalUnlock(text);
  // From here the system owns the memory, so the test must not free the handle.
  SetClipboardData(CF_UNICODETEXT, text);
  CloseClipboard();

  EXPECT_EQ(1, CopyRichTextToClipboard(nullptr, rtf));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Registering a name that is already known returns the same format number, so this finds what
  // the copy placed without sharing a constant with it.
  HANDLE placed = GetClipboardData(RegisterClipboardFormatA("Rich Text Format"));
  ASSERT_NE(nullptr, placed);
  // Read as a C string, so this also shows that the placed data ends with a zero byte.
  EXPECT_EQ(rtf, std::string(static_cast<const char*>(GlobalLock(placed))));
  GlobalUnlock(placed);
  EXPECT_NE(nullptr, GetClipboardData(CF_UNICODETEXT)) << "the plain text stays";
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
