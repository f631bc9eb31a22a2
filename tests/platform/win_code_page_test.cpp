// Code-page conversions of the Win32 emulation: Shift-JIS through the
// host's entries, code page 1252 and UTF-8 through their own tables, and
// the sizes and failures of both calls.
#include <gtest/gtest.h>

#include <string>

#include "platform/winnls.h"
#include "support/hosted_test.h"

namespace {

// Supplies the host that the Shift-JIS conversions need. Tests of code pages with their own tables
// use plain TEST instead.
class CodePage : public quibtest::HostedTest {};

// Asks for the size first, then converts into a string of that size. The byte count is passed
// explicitly, so NULs inside the text survive. A refused conversion gives a count of 0 and thus an
// empty string.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  int need = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                 nullptr, 0);
  std::u16string out(static_cast<size_t>(need), u'\0');
  int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                              out.data(), need);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The reverse of ToWide, in the same two steps. usedDefault goes to both calls, so the caller sees
// the value left by the second.
std::string ToBytes(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr) {
  int need = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                 0, nullptr, usedDefault);
  std::string out(static_cast<size_t>(need), '\0');
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(),
                              need, nullptr, usedDefault);
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST_F(CodePage, ShiftJisBothWays) {
  // ｶﾞ漢: half-width katakana and its voiced mark stay two units.
  const std::string sjis = "\xB6\xDE\x8A\xBF";
  EXPECT_EQ(std::u16string(u"\uFF76\uFF9E\u6F22"), ToWide(932, sjis));
  EXPECT_EQ(std::u16string(u"\uFF76\uFF9E\u6F22"), ToWide(CP_ACP, sjis)) << "CP_ACP is 932";
  EXPECT_EQ(sjis, ToBytes(932, u"\uFF76\uFF9E\u6F22"));

  // -1 converts the terminator too; a NUL inside a counted text is kept.
  WCHAR out[8] = {};
  // The kana takes two bytes but one unit, so with the letter and the terminator the count is 3.
  EXPECT_EQ(3, MultiByteToWideChar(932, 0, "\x82\xA0" "a", -1, out, 8));
  EXPECT_EQ(std::u16string(u"\u3042a"), std::u16string(out));
  EXPECT_EQ(std::u16string(u"a\0\u3042", 3), ToWide(932, std::string("a\0\x82\xA0", 4)));

  BOOL usedDefault = 0;
  EXPECT_EQ("a?b", ToBytes(932, u"a\u00E9b", &usedDefault)) << "é has no Shift-JIS form";
  EXPECT_EQ(1, usedDefault);
  // usedDefault is still 1 from the call before; a conversion that needs no substitute has to set
  // it back to 0.
  EXPECT_EQ("\x82\xA0", ToBytes(932, u"\u3042", &usedDefault));
  EXPECT_EQ(0, usedDefault);

  EXPECT_EQ(0, MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "\x81", 1, out, 8))
      << "a lead byte without its trail byte";
  // The same lone lead byte that fails under MB_ERR_INVALID_CHARS is replaced by a middle dot
  // (U+30FB) when no flag is given.
  EXPECT_EQ(std::u16string(u"\u30FB"), ToWide(932, "\x81"));
}

TEST_F(CodePage, SizesAndRefusals) {
  WCHAR two[2];
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "abc", 3, two, 2)) << "too small";
  EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 0)) << "the count alone";
  // A length of 0 is refused with 0, not treated as an empty text; only -1 asks for the length to
  // be found.
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "abc", 0, two, 2));
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, two, 2));
  EXPECT_EQ(0, MultiByteToWideChar(50220, 0, "abc", 3, nullptr, 0)) << "an unknown code page";
  char small[2];
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, small, 2, nullptr, nullptr));
}

TEST(CodePageTables, Latin1AndUtf8) {
  // 0x80 is the euro sign in 1252 but U+0080 in 28591. 0x81 has no character in 1252 and passes
  // through as U+0081.
  EXPECT_EQ(std::u16string(u"\u20AC\u00E9\u0081"), ToWide(1252, "\x80\xE9\x81"));
  EXPECT_EQ(std::u16string(u"\u0080\u00E9"), ToWide(28591, "\x80\xE9"));
  EXPECT_EQ("\x80\xE9?", ToBytes(1252, u"\u20AC\u00E9\u3042"));
  // The four-byte sequence lies beyond U+FFFF, so it becomes a surrogate pair, and the way back
  // must join the pair into four bytes again.
  EXPECT_EQ(std::u16string(u"\u6F22\U0001F600"), ToWide(CP_UTF8, "\xE6\xBC\xA2\xF0\x9F\x98\x80"));
  EXPECT_EQ("\xE6\xBC\xA2\xF0\x9F\x98\x80", ToBytes(CP_UTF8, u"\u6F22\U0001F600"));
  // 0xC0 can't begin a valid sequence, so it alone becomes U+FFFD and the "b" after it is kept.
  EXPECT_EQ(std::u16string(u"a\uFFFDb"), ToWide(CP_UTF8, "a\xC0" "b")) << "an overlong lead";
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC0" "b", 3, nullptr, 0));
  EXPECT_EQ("\xEF\xBF\xBD", ToBytes(CP_UTF8, u"\xD800")) << "a lone surrogate";
  EXPECT_EQ(0, MultiByteToWideChar(932, 0, "a", 1, nullptr, 0)) << "932 needs the host table";
}

}  // namespace
