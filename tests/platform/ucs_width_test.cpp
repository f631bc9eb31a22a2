/*
 * Tables drive the conversions of single characters between full and half width, their class
 * codes, and the joining of kana with voiced marks. A result often carries more than a character:
 * flags ORed onto the unit tell the caller that a mark must be added or was consumed. The symbols
 * argument picks which of two full-width characters pairs with ~, ` or *, and it has to mean the
 * same in both directions and in the class codes. Byte strings use the single-byte kana codes,
 * extended by 0xE0 to 0xE4 for kana such as ヰ and ヮ.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ucs_width.h"

namespace {

// Printable form of a UTF-16 character for failure messages.
std::string Hex(unsigned v) {
  // An unsigned of 32 bits needs at most 11 bytes here: 0x, eight digits and the terminator.
  char buf[16];
  snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// expected is the resulting unit ORed with the kHan flags, which say what the unit alone can't
// express.
struct ZenHanCase {
  WCHAR c;
  WORD hiragana;
  WORD symbols;
  DWORD expected;
};

// ガ has no half-width form of its own, so the result is ｶ with a flag asking the caller for the
// mark. Hiragana is converted only when the hiragana argument is 1; otherwise it comes back
// unchanged and without flags. ヮ and ゎ stay because they have no half-width counterpart. A symbols
// bit swaps partners: with kSymTildeWave ～ gives ~ and ￣ stays, without it the reverse.
const ZenHanCase kZenToHan[] = {
    {u'ガ', 0, 0, u'ｶ' | kHanNeedsVoiced},
    {u'が', 1, 0, u'ｶ' | kHanFromHiragana | kHanNeedsVoiced},
    {u'が', 0, 0, u'が'},
    {u'ぱ', 1, 0, u'ﾊ' | kHanFromHiragana | kHanNeedsSemiVoiced},
    {u'ヴ', 0, 0, u'ｳ' | kHanNeedsVoiced},
    {u'ッ', 0, 0, u'ｯ'},
    {u'ヮ', 0, 0, u'ヮ'},
    {u'ゎ', 1, 0, u'ゎ'},
    {u'A', 0, 0, u'A' | kHanAlready},
    {u'ｱ', 0, 0, u'ｱ' | kHanAlready},
    {0x3000, 0, 0, u' '},
    {u'、', 0, 0, u'､'},
    {u'ー', 0, 0, u'ｰ'},
    {u'゛', 0, 0, u'ﾞ'},
    {u'Ａ', 0, 0, u'A'},
    {u'！', 0, 0, u'!'},
    {u'＂', 0, 0, u'＂'},
    {u'＼', 0, 0, u'＼'},
    {u'￥', 0, 0, u'\\'},
    {u'’', 0, 0, u'\''},
    {u'～', 0, kSymTildeWave, u'~'},
    {u'～', 0, 0, u'～'},
    {u'￣', 0, 0, u'~'},
    {u'￣', 0, kSymTildeWave, u'￣'},
    {u'‘', 0, kSymGraveQuote, u'`'},
    {u'‘', 0, 0, u'‘'},
    {u'｀', 0, 0, u'`'},
    {u'｀', 0, kSymGraveQuote, u'｀'},
    {u'※', 0, kSymAsteriskMark, u'*'},
    {u'＊', 0, 0, u'*'},
    {u'＊', 0, kSymAsteriskMark, u'＊'},
    {u'漢', 1, 0, u'漢'},
};

TEST(UcsWidthTest, ZenToHan) {
  for (const ZenHanCase& c : kZenToHan) {
    EXPECT_EQ(Hex(c.expected), Hex(UCSZenToUCSHan(c.c, c.hiragana, c.symbols)))
        << "character " << Hex(c.c) << " symbols " << c.symbols;
  }
}

// kind combines bits: kKindVoiced or kKindSemiVoiced adds the mark, and kKindHiragana selects the
// script, so ｶ with voiced and hiragana gives が.
struct HanZenCase {
  WCHAR c;
  WORD kind;
  WORD symbols;
  WCHAR expected;
};

// The half-width quote and backslash become ” and ￥, which is why ＂ and ＼ have no half-width
// partner in the table above. 0x7F is moved by the same 0xFEE0 as A: 0x41 becomes 0xFF21 and 0x7F
// becomes 0xFF5F. ｰ has one full-width form for both scripts, and a character that is already full
// width is returned as it is.
const HanZenCase kHanToZen[] = {
    {u' ', 0, 0, 0x3000},
    {u'A', 0, 0, u'Ａ'},
    {u'"', 0, 0, u'”'},
    {u'\'', 0, 0, u'’'},
    {u'\\', 0, 0, u'￥'},
    {u'~', 0, 0, u'￣'},
    {u'~', 0, kSymTildeWave, u'～'},
    {u'`', 0, 0, u'｀'},
    {u'`', 0, kSymGraveQuote, u'‘'},
    {u'*', 0, 0, u'＊'},
    {u'*', 0, kSymAsteriskMark, u'※'},
    {0x7F, 0, 0, 0xFF5F},
    {u'ｶ', 0, 0, u'カ'},
    {u'ｶ', kKindHiragana, 0, u'か'},
    {u'ｶ', kKindVoiced, 0, u'ガ'},
    {u'ｶ', kKindVoiced | kKindHiragana, 0, u'が'},
    {u'ｳ', kKindVoiced, 0, u'ヴ'},
    {u'ｳ', kKindVoiced | kKindHiragana, 0, u'ゔ'},
    {u'ﾊ', kKindSemiVoiced, 0, u'パ'},
    {u'ｦ', 0, 0, u'ヲ'},
    {u'ｯ', kKindHiragana, 0, u'っ'},
    {u'ｰ', kKindHiragana, 0, u'ー'},
    {u'ﾞ', 0, 0, u'゛'},
    {u'｡', 0, 0, u'。'},
    {u'あ', 0, 0, u'あ'},
};

TEST(UcsWidthTest, HanToZen) {
  for (const HanZenCase& c : kHanToZen) {
    EXPECT_EQ(Hex(c.expected), Hex(UCSHanToUCSZen(c.c, c.kind, c.symbols)))
        << "character " << Hex(c.c) << " kind " << Hex(c.kind);
  }
}

// expected has the class in bits 16 to 23 and the single-byte code below it. For ガ, 0x81DEB6 is
// class 0x81, the mark 0xDE and the kana 0xB6 in the lowest byte.
struct ClassCase {
  WCHAR c;
  WORD symbols;
  DWORD expected;
};

// Full-width letters, digits and symbols have the class of their half-width forms plus 0x80: A is
// 0x42 and Ａ is 0xC2. Hiragana has 0x90 and full katakana 0x81; ー and ゛, used with both, have
// 0x91, the two combined. A symbol whose partner is deselected by the symbols bits gets kNoClass.
const ClassCase kClasses[] = {
    {u'A', 0, 0x420041},         {u'a', 0, 0x020061},      {u'5', 0, 0x040035},
    {u' ', 0, 0x080020},         {0, 0, 0x080000},         {0x7F, 0, kNoClass},
    {u'が', 0, 0x90DEB6},        {u'ガ', 0, 0x81DEB6},     {u'パ', 0, 0x81DFCA},
    {u'ヴ', 0, 0x81DEB3},        {u'ヵ', 0, 0x8100E2},     {u'ゐ', 0, 0x9000E0},
    {u'ヺ', 0, 0x81DEA6},        {u'ー', 0, 0x9100B0},     {u'゛', 0, 0x9100DE},
    {u'、', 0, 0xA800A4},        {u'・', 0, 0xA800A5},     {u'｡', 0, 0x2800A1},
    {u'ｱ', 0, 0x0100B1},         {u'ﾞ', 0, 0x0100DE},      {u'Ａ', 0, 0xC20041},
    {u'ａ', 0, 0x820061},        {u'５', 0, 0x840035},     {0x3000, 0, 0x880020},
    {u'’', 0, 0x880027},         {u'！', 0, 0x880021},     {u'￥', 0, 0x88005C},
    {u'＂', 0, kNoClass},        {u'＼', 0, kNoClass},     {u'＊', 0, 0x88002A},
    {u'＊', kSymAsteriskMark, kNoClass},                   {u'※', kSymAsteriskMark, 0x88002A},
    {u'※', 0, kNoClass},         {u'～', kSymTildeWave, 0x88007E},
    {u'～', 0, kNoClass},        {u'￣', 0, 0x88007E},     {u'￣', kSymTildeWave, kNoClass},
    {u'‘', kSymGraveQuote, 0x880060},                      {u'｀', 0, 0x880060},
    {u'漢', 0, kNoClass},
};

TEST(UcsWidthTest, ClassCodes) {
  for (const ClassCase& c : kClasses) {
    EXPECT_EQ(Hex(c.expected), Hex(UCSToAscii(c.c, c.symbols)))
        << "character " << Hex(c.c) << " symbols " << c.symbols;
  }
}

// isSonant takes the kana byte, the mark byte and a hiragana flag. ﾄ (0xC4) can be voiced and its
// neighbour ﾅ (0xC5) can't, which pins the edge of the range.
TEST(UcsWidthTest, ByteHelpers) {
  EXPECT_EQ(1, isSonant(0xB6, 0xDE, 0));  // ｶﾞ
  EXPECT_EQ(0, isSonant(0xB6, 0xDF, 0));  // ｶﾟ
  EXPECT_EQ(1, isSonant(0xC4, 0xDE, 0));  // ﾄﾞ
  EXPECT_EQ(0, isSonant(0xC5, 0xDE, 0));  // ﾅﾞ
  EXPECT_EQ(1, isSonant(0xCA, 0xDF, 1));  // ﾊﾟ
  EXPECT_EQ(1, isSonant(0xB3, 0xDE, 0));  // ｳﾞ
  EXPECT_EQ(0, isSonant(0xB3, 0xDE, 1));  // ｳﾞ under the hiragana flag

  EXPECT_EQ(u'A', AsciiToUCS('A'));
  EXPECT_EQ(u'ｱ', AsciiToUCS(0xB1));
  EXPECT_EQ(u' ', AsciiToUCS(0x7F));
  EXPECT_EQ(u' ', AsciiToUCS(0xE0));
  // The extension codes have no half-width kana of their own, so HANCVT_w gives a plain one, ｲ for
  // the code of ヰ, where AsciiToUCS gives a space.
  EXPECT_EQ(u'ｲ', HANCVT_w(0xE0));
  EXPECT_EQ(u'ﾜ', HANCVT_w(0xE4));
  // The word has the layout of the low 16 bits of a class code, mark above kana, so 0xDEB6 from ガ
  // leads back to ガ.
  EXPECT_EQ(u'ガ', KCONVE_w(0xDEB6, 0, 0));
  EXPECT_EQ(u'ぱ', KCONVE_w(0xDFCA, kKindHiragana, 0));

  // used is the number of source units taken: 2 when the mark was joined, 1 for the kana alone and
  // 0 when nothing was converted.
  short used = -1;
  EXPECT_EQ(u'ヴ', UCSHiraToKana(u'う', u'゛', &used));
  EXPECT_EQ(2, used);
  EXPECT_EQ(u'カ', UCSHiraToKana(u'か', 0, &used));
  EXPECT_EQ(1, used);
  EXPECT_EQ(u'漢', UCSHiraToKana(u'漢', 0, &used));
  EXPECT_EQ(0, used);

  // mapped tells an enlarged kana from one that was large already, since both return a large kana.
  int mapped = -1;
  EXPECT_EQ(u'あ', UCSSmallKanaProhibition(u'ぁ', &mapped));
  EXPECT_EQ(1, mapped);
  EXPECT_EQ(u'ケ', UCSSmallKanaProhibition(u'ヶ', &mapped));
  EXPECT_EQ(u'ﾂ', UCSSmallKanaProhibition(u'ｯ', &mapped));
  EXPECT_EQ(u'あ', UCSSmallKanaProhibition(u'あ', &mapped));
  EXPECT_EQ(0, mapped);
}

struct ReadingCase {
  const char* name;
  const char* reading;
  int n;
  int kind;
  const char16_t* expected;
};

// n counts bytes and also bounds the look ahead for a mark, so ｶﾞ with n = 1 gives just カ. A zero
// byte ends the reading earlier. In hiragana ヵ and ヶ stay katakana while ヰ, ヱ and ヮ change.
const ReadingCase kReadings[] = {
    {"kana and marks join", "\xB6\xDE\xB7", 3, 0, u"ガキ"},
    {"hiragana", "\xB6\xDE\xB7", 3, 1, u"がき"},
    {"semi-voiced", "\xCA\xDF", 2, 0, u"パ"},
    {"vu in katakana", "\xB3\xDE", 2, 0, u"ヴ"},
    {"vu in hiragana too", "\xB3\xDE", 2, 1, u"ゔ"},
    {"a mark beyond n is not read", "\xB6\xDE", 1, 0, u"カ"},
    {"extension codes", "\xE0\xE1\xE2\xE3\xE4", 5, 0, u"ヰヱヵヶヮ"},
    {"extension codes in hiragana", "\xE0\xE1\xE2\xE3\xE4", 5, 1, u"ゐゑヵヶゎ"},
    {"ASCII becomes full width", "a1", 2, 0, u"ａ１"},
    {"stops at a zero byte", "\xB1\0\xB2", 3, 0, u"ア"},
};

TEST(UcsWidthTest, ReadingToFullWidth) {
  for (const ReadingCase& c : kReadings) {
    SCOPED_TRACE(c.name);
    WCHAR out[16];
    int n = SingleByteToWideCharWithCpatchRule(c.reading, c.n, out, c.kind, 0);
    // Reading out as a string relies on the terminator the call writes; the returned length does
    // not include it.
    EXPECT_EQ(std::u16string(c.expected), std::u16string(out));
    EXPECT_EQ(static_cast<int>(std::u16string(c.expected).size()), n);
  }
}

// toHalf and toFull list symbols by their half-width byte, whichever direction is asked for: 、 is
// listed as 0xA4.
struct UnityCase {
  const char* name;
  WCHAR c;
  WCHAR next;
  DWORD mode;
  const char* toHalf;
  const char* toFull;
  DWORD expected;
};

// kUnityMarkConsumed means that next was joined into the result, so the caller must skip it; the
// kUnityAdd flags mean that a mark must follow. Letters, digits and katakana obey mode bits,
// symbols obey the lists. A symbol is looked up only in the list for its own direction, so ！ stays
// when just toFull names it.
const UnityCase kUnity[] = {
    {"katakana to half", u'カ', 0, kUnityKatakanaHalf, "", "", u'ｶ' | kUnityMadeHalf},
    {"voiced katakana asks for its mark", u'ガ', 0, kUnityKatakanaHalf, "", "",
     u'ｶ' | kUnityMadeHalf | kUnityAddVoiced},
    {"semi-voiced katakana", u'パ', 0, kUnityKatakanaHalf, "", "",
     u'ﾊ' | kUnityMadeHalf | kUnityAddSemiVoiced},
    {"long vowel sign is katakana class", u'ー', 0, kUnityKatakanaHalf, "", "",
     u'ｰ' | kUnityMadeHalf},
    {"half kana takes its mark", u'ｶ', u'ﾞ', kUnityKatakanaFull, "", "",
     u'ガ' | kUnityMadeFull | kUnityMarkConsumed},
    {"half vu takes its mark", u'ｳ', u'ﾞ', kUnityKatakanaFull, "", "",
     u'ヴ' | kUnityMadeFull | kUnityMarkConsumed},
    {"half kana without a mark", u'ｶ', u'x', kUnityKatakanaFull, "", "", u'カ' | kUnityMadeFull},
    {"full katakana stays when only full is asked", u'カ', 0, kUnityKatakanaFull, "", "", u'カ'},
    {"letter to half", u'Ａ', 0, kUnityLetterHalf, "", "", u'A' | kUnityMadeHalf},
    {"letter to full", u'a', 0, kUnityLetterFull, "", "", u'ａ' | kUnityMadeFull},
    {"digit to full", u'5', 0, kUnityDigitFull, "", "", u'５' | kUnityMadeFull},
    {"digit to half", u'５', 0, kUnityDigitHalf, "", "", u'5' | kUnityMadeHalf},
    {"letters do not follow the digit mode", u'Ａ', 0, kUnityDigitHalf, "", "", u'Ａ'},
    {"listed symbol to full", u'!', 0, 0, "", "!", u'！' | kUnityMadeFull},
    {"listed symbol to half", u'！', 0, 0, "!", "", u'!' | kUnityMadeHalf},
    {"unlisted symbol stays", u'！', 0, 0, "?", "!", u'！'},
    {"punctuation by its half-width byte", u'、', 0, 0, "\xA4", "", u'､' | kUnityMadeHalf},
    {"space to full", u' ', 0, 0, "", " ", 0x3000 | kUnityMadeFull},
    {"hiragana has no width class", u'あ', 0, 0xFFFFFFFF, "", "", u'あ'},
    {"kanji stay", u'漢', 0, 0xFFFFFFFF, "", "", u'漢'},
};

TEST(UcsWidthTest, UnityOfOneCharacter) {
  for (const UnityCase& c : kUnity) {
    SCOPED_TRACE(c.name);
    DWORD r = UCSZorHUnity(c.c, c.next, 0, c.mode, reinterpret_cast<const unsigned char*>(c.toHalf),
                           reinterpret_cast<const unsigned char*>(c.toFull));
    EXPECT_EQ(Hex(c.expected), Hex(r));
  }
  EXPECT_EQ(u'!', UCSZorHUnity(u'!', 0, 0, 0, nullptr, nullptr)) << "null lists are empty";
}

}  // namespace
