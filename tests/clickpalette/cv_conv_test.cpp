/*
 * Checks the conversions between UTF-8, UTF-16 and Shift JIS, along with the length, copy and
 * compare helpers around them. Malformed text ends in one of two ways: a substitute goes into the
 * output and lost is set, or the call fails and gives no text. Wide, Narrow and Sjis wrap the
 * converters and free their buffers. The Shift JIS tests also need tables, so their fixture loads
 * a configuration with Cmcnf_Init before Cvcnv_Init and takes both down in reverse order.
 */
#include "clickpalette/cv_conv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "clickpalette/cm_conf.h"
#include "clickpalette/cm_wcs.h"
#include "clickpalette_test_util.h"

namespace {

// 1 with the converted text, or 0.
struct ToWide {
  int ok;
  std::u16string text;
  int lost;
};
ToWide Wide(const char* utf8, const char* substitute = nullptr) {
  WCHAR* out = nullptr;
  // Starts at -1, so a converter that never sets it can't pass for one that lost nothing.
  int lost = -1;
  int ok = Cvcnv_Utf8ToUtf16(utf8, &out, substitute, &lost);
  ToWide r{ok, out ? std::u16string(out) : u"", lost};
  // A failed call must leave the pointer null, so a caller has nothing to free.
  if (!ok) {
    EXPECT_EQ(nullptr, out);
  }
  free(out);
  return r;
}

struct ToNarrow {
  int ok;
  std::string text;
  int lost;
};
// Reads up to the first NUL unit. No substitute is passed, so the default "?" shows up in the
// results.
ToNarrow Narrow(const std::u16string& units) {
  char* out = nullptr;
  int lost = -1;
  int ok = Cvcnv_Utf16ToUtf8(units.c_str(), &out, nullptr, &lost);
  ToNarrow r{ok, out ? std::string(out) : "", lost};
  free(out);
  return r;
}

// For the pair, U+1F600 minus 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower
// ten, 0x200, give DE00. A lead byte with a bad follower uses that byte up too, so C3 41 becomes
// "?" and not "?A".
TEST(Utf8ToUtf16, Cases) {
  const struct {
    const char* what;
    const char* input;
    int ok;
    std::u16string output;
    int lost;
  } cases[] = {
      {"ASCII", "ab", 1, u"ab", 0},
      {"a three-byte character", "\xE3\x81\x82", 1, u"\u3042", 0},
      {"a supplementary character becomes a pair", "\xF0\x9F\x98\x80", 1, u"\xD83D\xDE00", 0},
      {"a lead byte without continuation: substitute, both bytes used", "\xC3\x41", 1, u"?", 1},
      {"a 4-byte form beyond U+10FFFF", "\xF7\xBF\xBF\xBF", 1, u"?", 1},
      {"a stray continuation byte", "a\x80", 0, u"", -1},
      {"a NUL inside a character", "\xE3\x81", 0, u"", -1},
      {"a 5-byte lead", "\xF8\x88\x80\x80\x80", 0, u"", -1},
      {"FF", "\xFF", 0, u"", -1},
  };
  for (const auto& c : cases) {
    ToWide r = Wide(c.input);
    EXPECT_EQ(c.ok, r.ok) << c.what;
    // After a failure neither the text nor lost is compared.
    if (c.ok) {
      EXPECT_EQ(c.output, r.text) << c.what;
      EXPECT_EQ(c.lost, r.lost) << c.what;
    }
  }
  EXPECT_EQ(u"[x]", Wide("\xC3\x41", "[x]").text) << "the caller's substitute";
}

// The literal with the high surrogate is split in two because A and b are hex digits and would be
// read as part of the \x escape.
TEST(Utf16ToUtf8, Cases) {
  const struct {
    const char* what;
    std::u16string input;
    int ok;
    const char* output;
    int lost;
  } cases[] = {
      {"one, two and three bytes", u"a\u00E9\u3042", 1, "a\xC3\xA9\xE3\x81\x82", 0},
      {"a pair becomes 4 bytes", u"\xD83D\xDE00", 1, "\xF0\x9F\x98\x80", 0},
      {"a high surrogate before another unit: substitute, both used", u"\xD83D" u"Ab", 1, "?b", 1},
      {"a high surrogate before the NUL", u"\xD83D", 0, "", -1},
      {"a lone low surrogate", u"\xDC00", 0, "", -1},
      {"U+FFFE", u"\xFFFE", 0, "", -1},
      {"U+FFFF", u"\xFFFF", 0, "", -1},
  };
  for (const auto& c : cases) {
    ToNarrow r = Narrow(c.input);
    EXPECT_EQ(c.ok, r.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(c.output, r.text) << c.what;
      EXPECT_EQ(c.lost, r.lost) << c.what;
    }
  }
  EXPECT_EQ("\xF0\x9F\x98\x80", Narrow(Wide("\xF0\x9F\x98\x80").text).text) << "round trip";
}

TEST(Utf8Characters, LengthAndTheCutThatKeepsCharactersWhole) {
  const struct {
    const char* text;
    int length;
  } lengths[] = {{"", 0}, {"a", 1}, {"\xC3\xA9", 2}, {"\xE3\x81\x82", 3},
                 {"\xF0\x9F\x98\x80", 4}, {"\x80", -1}, {"\xE3\x41\x41", -1},
                 {"\xF8\x80\x80\x80", -1}, {"\xF4\x90\x80\x80", -1}};
  // A malformed character has length -1. F4 90 80 80 would be U+110000, one past the last code
  // point.
  for (const auto& l : lengths) EXPECT_EQ(l.length, Cvuni_CharLen(l.text)) << l.text;

  char buffer[16];
  Aedp_CopyUtf8Length("\xE3\x81\x82\xE3\x81\x84", buffer, 6);
  EXPECT_STREQ("\xE3\x81\x82", buffer) << "the second character would leave no room for the NUL";
  // The size includes the NUL: two characters of 3 bytes need 7, so 6 has room for only one.
  Aedp_CopyUtf8Length("\xE3\x81\x82\xE3\x81\x84", buffer, 7);
  EXPECT_STREQ("\xE3\x81\x82\xE3\x81\x84", buffer);
  Aedp_CopyUtf8Length("ab\x80" "cd", buffer, sizeof buffer);
  EXPECT_STREQ("ab", buffer) << "a stray continuation byte stops the copy";
  Aedp_CopyUtf8Length("a\xE3\x81", buffer, sizeof buffer);
  EXPECT_STREQ("a\xE3\x81", buffer) << "a character cut by the source's end is not read past";
  buffer[0] = 'x';
  // A size of 1 leaves room for the NUL alone.
  Aedp_CopyUtf8Length("abc", buffer, 1);
  EXPECT_EQ('\0', buffer[0]);
}

TEST(WideStrings, CopyCompareAndRender) {
  WCHAR buffer[8];
  EXPECT_EQ(3u, WcsLen(WcsCpy(buffer, u"abc")));
  WcsCpy(buffer, nullptr);
  EXPECT_EQ(0u, WcsLen(buffer));
  // Filling with x first shows which units the next call writes.
  for (auto& u : buffer) u = u'x';
  WcsNCpy(buffer, u"ab", 5);
  EXPECT_EQ(std::u16string(u"ab\0\0\0xxx", 8), std::u16string(buffer, 8)) << "filled with NULs";
  WcsNCpy(buffer, u"abcdef", 3);
  EXPECT_EQ(std::u16string(u"abcdef\0xx", 3), std::u16string(buffer, 3));
  // A count of 3 writes units 0 to 2 only, so unit 6 still has its x from the filling above.
  EXPECT_EQ(u'x', buffer[6]) << "no NUL added when the source is as long as the count";
  EXPECT_EQ(0, WcsNCmp(u"abc", u"abd", 2));
  EXPECT_EQ(-1, WcsNCmp(u"abc", u"abd", 3));
  // A null string sorts before a text, and two nulls are equal.
  EXPECT_LT(WcsNCmp(nullptr, u"a", 1), 0);
  EXPECT_EQ(0, WcsNCmp(nullptr, nullptr, 1));

  char text[10];
  // The result is the number of characters without the NUL. One escape takes 7, so two would need
  // 14 and the buffer has room for 9; an escape is left out whole rather than cut.
  EXPECT_EQ(7, Wcs2CharStr(text, sizeof text, u"\u3042\u3044", -1));
  EXPECT_STREQ("(x3042)", text) << "a second escape would not fit";
  EXPECT_EQ(8, Wcs2CharStr(text, sizeof text, u"a\tbc", 2));
  EXPECT_STREQ("a(x0009)", text) << "stops after length units";
  EXPECT_EQ(9, Wcs2CharStr(text, sizeof text, u"abcdefghijk", -1));
  EXPECT_STREQ("abcdefghi", text);
}

// The locale conversions read their tables from the configuration.
class LocaleConversion : public testing::Test {
 protected:
  // The folder and the variables last only as long as this method, so the store has to be loaded
  // before it returns. The constructor of a derived fixture runs earlier, which is why config_ can
  // be set there.
  void SetUp() override {
    cptest::TempDir etc;
    etc.Write("quibx3client.cf", config_);
    cptest::ScopedEnv dir("QUIBCONFDIR", etc.path().c_str());
    cptest::ScopedEnv home("HOME", etc.path().c_str());
    Cmcnf_Init(&store_, 0, nullptr);
    Cvcnv_Init(&store_);
  }
  void TearDown() override {
    // The converter goes first, since it was set up from the store.
    Cvcnv_Term();
    Cmcnf_Term(&store_);
  }
  // Puts the outcome into one string, so a single comparison covers failure, text and loss.
  std::string Sjis(const char* text) {
    char* out = nullptr;
    int lost = 0;
    if (!Cvcnv_Utf8ToSjis(text, &out, nullptr, &lost)) return "(failed)";
    std::string r = out;
    free(out);
    return r + (lost ? "|lost" : "");
  }
  std::string config_;
  CmcnfStore store_;
};

// config_ stays empty here, so the file names no valid codes and even ASCII letters count as lost.
class LocaleWithoutAreas : public LocaleConversion {};

TEST_F(LocaleWithoutAreas, EveryCharacterBecomesTheSubstitute) {
  // There is one substitute for each character, not each byte: 4 bytes of input give two.
  EXPECT_EQ("??|lost", Sjis("a\xE3\x81\x82"));
  EXPECT_EQ("(failed)", Sjis("\x80")) << "a malformed text fails";
}

class LocaleWithAreas : public LocaleConversion {
 protected:
  LocaleWithAreas() {
    // Areas list hexadecimal code points, as ranges or single codes. In the second section
    // 3044->8888 replaces the result for い, and 3046 without a target rules う out although it lies
    // inside an area.
    config_ =
        "[CodeConvert/CodeArea]\nUNI0=@C0020-007E,@C3041-3093,@C4E00\n"
        "[CodeConvert/UnicodeToSJIS]\nUNI0=3044->8888,3046\n";
  }
};

TEST_F(LocaleWithAreas, ValidCodesGoThroughIconvAndTheOverrides) {
  EXPECT_EQ("a\x82\xA0", Sjis("a\xE3\x81\x82")) << "あ through iconv";
  EXPECT_EQ("\x88\x88", Sjis("\xE3\x81\x84")) << "い overridden";
  EXPECT_EQ("?|lost", Sjis("\xE3\x81\x86")) << "う marked not convertible";
  // ア is U+30A2, beyond the range that ends at 3093.
  EXPECT_EQ("?|lost", Sjis("\xE3\x82\xA2")) << "ア outside the areas";
  EXPECT_EQ("\x82\xA0", Sjis("\xE3\x81\x82")) << "a cached result";
  EXPECT_TRUE(CvuniP_GetValid(0, 0x4E00));
  // Validity is kept by plane: UNI0 covers plane 0, so the same offset in plane 1 stays invalid.
  EXPECT_FALSE(CvuniP_GetValid(1, 0x4E00));
  unsigned code = 0;
  // U+1F600 splits into plane 1, the return value, and offset 0xF600.
  EXPECT_EQ(1, CvuniP_CalcPlaneOffset("\xF0\x9F\x98\x80", &code));
  EXPECT_EQ(0xF600u, code);
}

}  // namespace
