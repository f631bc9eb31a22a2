/*
 * Checks small decisions of the conversion engine on bytes, characters, readings and clauses, each
 * with a table of inputs and expected results. Static functions are called directly, while the
 * others run on an engine whose fields or proofreading modes are set just before the call. Several
 * tests keep one engine for the whole table, so a row has to set the state it depends on. The
 * launch-string test also needs a manager and a function table, which it installs in the global
 * cmft_FuncTablep and takes out again at the end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"
#include "platform/cm_functable.h"

namespace {

TEST(EngineCharTest, ReadingByteClasses) {
  // The bytes sit on both sides of the class boundaries: 0xDF still gives 0x01, 0xE0 to 0xE4 give
  // 0x200, and 0xE5 gives 0 again. Upper-case letters carry the lower-case bit 0x02 plus 0x40, so
  // a test for 0x02 alone accepts both cases.
  const int cases[][2] = {
      {0x00, 0},     {0x1F, 0},     {0x20, 0x08}, {0x30, 0x04}, {0x39, 0x04}, {0x41, 0x42},
      {0x5A, 0x42},  {0x5B, 0x08},  {0x61, 0x02}, {0x7A, 0x02}, {0x7E, 0x08}, {0x7F, 0},
      {0x80, 0},     {0xA0, 0},     {0xA1, 0x28}, {0xA5, 0x28}, {0xA6, 0x01}, {0xDF, 0x01},
      {0xE0, 0x200}, {0xE4, 0x200}, {0xE5, 0},    {0xFF, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CConvertEngine::GetYomiCharKindA(static_cast<unsigned char>(c[0])), c[1])
        << std::hex << "byte 0x" << c[0];
  }
}

TEST(EngineCharTest, JisToReadingCode) {
  struct Case {
    const char* name;
    WORD rule;
    unsigned short jis;
    int expected;
  };
  // The low byte of a result is the reading byte. The high byte is 0x20, or the mark that follows
  // a voiced kana: 0x242C gives 0xDEB6, which is 0xB6 with the voicing mark 0xDE. Characters
  // without a reading code give -1.
  const Case cases[] = {
      {"hiragana a", 0, 0x2422, 0x20B1},
      {"katakana a", 0, 0x2522, 0x20B1},
      {"ga: voiced ka", 0, 0x242C, 0xDEB6},
      {"pa: semi-voiced ha", 0, 0x2551, 0xDFCA},
      {"small tsu", 0, 0x2443, 0x20AF},
      {"n", 0, 0x2473, 0x20DD},
      {"wo", 0, 0x2572, 0x20A6},
      {"small wa: extension code", 0, 0x246E, 0x20E4},
      {"small ke: extension code", 0, 0x2576, 0x20E3},
      {"vu", 0, 0x2574, 0xDEB3},
      {"long-vowel mark", 0, 0x213C, 0x20B0},
      {"voicing mark", 0, 0x212B, 0x20DE},
      {"ideographic full stop", 0, 0x2123, 0x20A1},
      {"full-width space", 0, 0x2121, 0x2020},
      {"yen sign", 0, 0x216F, 0x205C},
      {"full-width A", 0, 0x2341, 0x2041},
      {"full-width 0", 0, 0x2330, 0x2030},
      {"row 0x23 symbol", 0, 0x2321, -1},
      {"kanji", 0, 0x3021, -1},
      {"wave dash without rule", 0, 0x2141, -1},
      {"wave dash with rule 1", 1, 0x2141, 0x207E},
      {"overline refused with rule 1", 1, 0x2131, -1},
      {"overline without rule", 0, 0x2131, 0x207E},
      {"grave refused with rule 2", 2, 0x212E, -1},
      {"left quote with rule 2", 2, 0x2146, 0x2060},
      {"asterisk refused with rule 4", 4, 0x2176, -1},
      {"reference mark with rule 4", 4, 0x2228, 0x202A},
  };
  CConvertEngine ce(nullptr);
  for (const Case& c : cases) {
    // The rule decides which of two similar characters owns a code: 0x207E comes from 0x2131 under
    // rule 0 and from 0x2141 under rule 1, where 0x2131 is refused.
    ce.ZenkakuCodeRule = c.rule;
    EXPECT_EQ(ce.sconve(c.jis), c.expected) << c.name;
  }
}

TEST(EngineCharTest, ReadingsThatMayBeRegistered) {
  struct Case {
    const char* name;
    std::string reading;
    int mode;
    int expected;
  };
  // Mode 1 lifts the ban on a leading voicing mark and on the question mark, but not the 32-byte
  // limit or the refusal of empty readings, spaces and control bytes. The kana and the letters
  // "ab" are separate literals because a hex escape takes in as many hex digits as follow it.
  const Case cases[] = {
      {"32 bytes", std::string(32, '\xB1'), 0, 1},
      {"33 bytes", std::string(33, '\xB1'), 0, 0},
      {"33 bytes in mode 1", std::string(33, '\xB1'), 1, 0},
      {"empty", "", 1, 0},
      {"kana and letters",
       "\xB6\xC5"
       "ab",
       0, 1},
      {"voicing mark first", "\xDE\xB1", 0, 0},
      {"voicing mark first in mode 1", "\xDE\xB1", 1, 1},
      {"long-vowel mark first", "\xB0\xB1", 0, 0},
      {"long-vowel mark later", "\xB1\xB0", 0, 1},
      {"question mark", "\xB1?", 0, 0},
      {"question mark in mode 1", "\xB1?", 1, 1},
      {"kana comma", "\xB1\xA4", 0, 0},
      {"middle dot", "\xB1\xA5", 0, 1},
      {"space", "\xB1 ", 1, 0},
      {"control byte", "\xB1\x01", 1, 0},
      {"byte past the extension codes", "\xB1\xE5", 1, 0},
      {"extension code", "\xE4", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CConvertEngine::CheckDicOkYomi(
                  reinterpret_cast<const unsigned char*>(c.reading.c_str()), c.mode),
              c.expected)
        << c.name;
  }
}

int TestWcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // Only ASCII is folded, which also keeps the argument of tolower within the range the C
    // library defines.
    int x = a[i] < 0x80 ? std::tolower(a[i]) : a[i];
    int y = b[i] < 0x80 ? std::tolower(b[i]) : b[i];
    if (x != y) return x - y;
    // Both units are equal here, so a zero means that both strings have ended, and reading on
    // would pass their terminators.
    if (x == 0) return 0;
  }
  return 0;
}

TEST(EngineCharTest, LaunchableClauseStrings) {
  // Just the compare entry is filled, so the code under test must get by without the table's other
  // services.
  tagCOMMON_FUNCTBL table = {};
  cmft::Set(&table, CMFT_WCSNICMP, reinterpret_cast<void*>(&TestWcsnicmp));
  tagCOMMON_FUNCTBL* saved = cmft_FuncTablep;
  cmft_FuncTablep = &table;

  CManager manager;
  CConvertEngine ce(&manager);
  struct Case {
    const char* name;
    std::u16string text;
    DWORD tangoNo;
    int flag;
    unsigned short mode;
    int expected;
  };
  // Mode bit 1 admits http and bit 2 admits mailto. The colon is part of the minimum length: five
  // units of "http:" pass, while "http" and "mailto" are refused.
  const Case cases[] = {
      {"http address", u"http:", 0x1000000, 0, 1, 1},
      {"upper case", u"HTTP://x", 0x1000000, 0, 1, 1},
      {"too short", u"http", 0x1000000, 0, 1, 0},
      {"mode off", u"http://x", 0x1000000, 0, 0, 0},
      {"mail mode only", u"http://x", 0x1000000, 0, 2, 0},
      {"mail address", u"mailto:a", 0x1000000, 0, 2, 1},
      {"mailto without a colon is too short", u"mailto", 0x1000000, 0, 2, 0},
      {"not a launch word", u"http://x", 0x84000000, 0, 3, 0},
      {"flag set", u"http://x", 0x1000000, 1, 3, 0},
  };
  for (const Case& c : cases) {
    // The engine was built before this assignment, so it has to look the mode up through the
    // manager at call time.
    quibtest::Data(&manager).m_execSubstMode = c.mode;
    // Cleared for each row, so that a refused text can be seen to leave the label empty.
    WCHAR label[8] = {};
    EXPECT_EQ(ce.IsExecBunsetuStr(c.text.c_str(), static_cast<int>(c.text.size()), c.tangoNo,
                                  c.flag, label),
              c.expected)
        << c.name;
    EXPECT_EQ(std::u16string(label), c.expected ? u"起動" : u"") << c.name;
  }
  // The loop uses EXPECT rather than ASSERT so that a failure still reaches this line. Otherwise
  // the global would keep pointing at a table on a dead stack frame.
  cmft_FuncTablep = saved;
}

TEST(EngineCharTest, CandidateClasses) {
  BYTE user[HINSI_TBL_SIZE] = {};
  user[7] = 0x03;
  BYTE special[HINSI_TBL_SIZE] = {};
  special[7] = 0x10;
  BYTE plain[HINSI_TBL_SIZE] = {};
  struct Case {
    DWORD tangoNo;
    const BYTE* hinsi;
    DWORD kind;
    DWORD expected;
  };
  // Number 0x480000 turns kind bit 2 into 0x4000000 and bit 1 into 0x8000000, so kind 3 gives
  // 0xC000000. For the ordinary number 0x1234 byte 7 of the part-of-speech table decides, and a
  // null table counts like a plain one.
  const Case cases[] = {
      {0x8000000, plain, 0, 0},         {0x480000, plain, 3, 0xC000000},
      {0x480000, plain, 2, 0x4000000},  {0x480000, plain, 1, 0x8000000},
      {0x480000, plain, 0, 0},          {0x400000, plain, 3, 0x2000000},
      {0x84000000, plain, 0, 0},        {0x1000000, plain, 0, 0},
      {0x1234, nullptr, 0, 0x80000000}, {0x1234, special, 0, 0x40000000},
      {0x1234, user, 0, 0x20000000},    {0x1234, plain, 0, 0x80000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CConvertEngine::GetKohoInfo(c.tangoNo, c.hinsi, c.kind), c.expected)
        << std::hex << "word 0x" << c.tangoNo;
  }
}

TEST(EngineCharTest, EnvironmentDependentAttributes) {
  CConvertEngine ce(nullptr);
  struct Case {
    int kindBits;
    WORD attr;
    int expected;
  };
  // Kind 0x1 goes with attribute 0x8000, 0x2 with 0x4000 and 0x4 with 0x2000. Attribute 0x6000
  // contains 0x4000 and is still refused for kind 0x2, so testing that single bit would not be
  // enough.
  const Case cases[] = {
      {0x2, 0x4000, 1}, {0x2, 0x6000, 0}, {0x1, 0x4000, 0}, {0x1, 0x8000, 1},
      {0x4, 0x2000, 1}, {0x4, 0x4000, 0}, {0x7, 0x0000, 0},
  };
  for (const Case& c : cases) {
    ce.KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND, c.kindBits);
    EXPECT_EQ(ce.isNonStandardCode(u'x', c.attr), c.expected)
        << "kinds " << c.kindBits << " attribute " << std::hex << c.attr;
  }
}

TEST(EngineCharTest, KanaFilterOnlyInLiteraryMode) {
  CConvertEngine ce(nullptr);
  ce.WrittenKanaFilterMode = 1;
  EXPECT_EQ(ce.GetCurrentKanaFilterMode(), 0);
  ce.ExpressionMode = 256;
  EXPECT_EQ(ce.GetCurrentKanaFilterMode(), 1);
  ce.HenMode = 1;
  EXPECT_EQ(ce.GetCurrentKanaFilterMode(), 0);
  // Reset first, so that the next zero can come from ExtensionState alone.
  ce.HenMode = 0;
  ce.ExtensionState = 1;
  EXPECT_EQ(ce.GetCurrentKanaFilterMode(), 0);

  // ExtensionState is still 1, so the filter is off. The call must still replace the -1 in len
  // with the unchanged length.
  WCHAR text[] = u"\u3041\u3042";
  int len = -1;
  EXPECT_EQ(ce.FilterKanaString(text, 2, &len, 1), 0) << "filter off";
  EXPECT_EQ(len, 2);
  EXPECT_EQ(std::u16string(text), u"\u3041\u3042");
}

}  // namespace
