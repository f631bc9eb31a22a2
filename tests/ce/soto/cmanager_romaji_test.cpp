// Typed characters into reading bytes in kana typing, and the display
// attributes and width of the reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

class RomKanTest : public quibtest::EditSession {
 protected:
  struct Out {
    std::string kana;
    std::vector<short> map;
    short consumed;
  };
  // RomKanEx over `chars` with one attribute per character.
  Out Run(const std::string& chars, const std::vector<BYTE>& attrs) {
    unsigned char kana[301], kanaAttr[301], kanaSrc[301];
    short made = 0, used = 0, map[302];
    const std::vector<BYTE> sources(chars.size(), 0);
    Peer::RomKanEx(session_, reinterpret_cast<const unsigned char*>(chars.data()), attrs.data(),
                   sources.data(), static_cast<short>(chars.size()), kana, kanaAttr, kanaSrc, &made,
                   &used, map);
    return {std::string(reinterpret_cast<char*>(kana), made),
            std::vector<short>(map, map + made + 1), used};
  }
};

TEST_F(RomKanTest, KanaTypingPunctuationFollowsTheSessionsChoice) {
  ce_->KanaInputMode = 1;
  const std::string typed = "\xA1\xA4\xA2\xA3\xA5";
  Data(session_).m_pMapData->byKutoKind = 0;
  EXPECT_EQ(".,[]/", Run(typed, std::vector<BYTE>(5, 1)).kana);
  Data(session_).m_pMapData->byKutoKind = 15;  // the start value
  EXPECT_EQ(typed, Run(typed, std::vector<BYTE>(5, 1)).kana);
  Data(session_).m_pMapData->byKutoKind = 4 | 8;
  EXPECT_EQ("\xA1\xA4[]/", Run(typed, std::vector<BYTE>(5, 1)).kana);
}

TEST_F(RomKanTest, AVoicedMarkContinuesTheUnitOfItsKana) {
  ce_->KanaInputMode = 1;
  const Out joined = Run("\xB6\xDE", {1, 1});
  EXPECT_EQ((std::vector<short>{0, 0xFF, 2}), joined.map);
  const Out apart = Run("\xB6\xDE", {1, 2});
  EXPECT_EQ((std::vector<short>{0, 1, 2}), apart.map) << "a mark of another attribute stands alone";
}

TEST_F(RomKanTest, AControlCharacterEndsTheRun) {
  ce_->KanaInputMode = 1;
  const Out out = Run("\xB1\x01\xB2", {1, 1, 1});
  EXPECT_EQ("\xB1", out.kana);
  EXPECT_EQ(1, out.consumed) << "the control character and what follows stay unconsumed";
}

TEST_F(RomKanTest, RomajiUnitsMapToTheirFirstLetter) {
  const Out out = Run("kyakka", std::vector<BYTE>(6, 1));
  EXPECT_EQ("\xB7\xAC\xAF\xB6", out.kana);  // ｷｬｯｶ
  EXPECT_EQ((std::vector<short>{0, 0xFF, 3, 4, 6}), out.map);
  EXPECT_EQ(6, out.consumed);
  const Out letters = Run("ab", {0x20, 0x20});
  EXPECT_EQ("ab", letters.kana) << "letters that stay letters pass through";
}

class DisplayWidthTest : public quibtest::EditSession {};

TEST_F(DisplayWidthTest, FixedModeCharactersShowAsConvertedText) {
  const struct {
    const char* what;
    short editState;
    BYTE before, after;
  } cases[] = {
      {"typed text", 1, 0, 6},
      {"at the conversion target", 1, 5, 7},
      {"focused stays focused", 1, 7, 7},
      {"clause delimiting: typed text", 8, 0, 6},
      {"clause delimiting: anything else", 8, 5, 8},
  };
  for (const auto& c : cases) {
    SetReading("\xB1\xB2\xB3", "aiu", {0, 1, 2, 3});
    ce_->pKanaAttribute[1] = 0x11;  // typed in a fixed mode
    Data(session_).m_editState = c.editState;
    unsigned char attr[6];
    std::memset(attr, c.before, sizeof attr);
    Peer::katrset(session_, 0, 3, attr, 6);
    EXPECT_EQ(c.before, attr[0]) << c.what << ": typed characters keep theirs";
    EXPECT_EQ(c.after, attr[2]) << c.what;
    EXPECT_EQ(c.after, attr[3]) << c.what;
    EXPECT_EQ(c.before, attr[4]) << c.what;
  }
}

TEST_F(DisplayWidthTest, WidthOfTheReadingAsShown) {
  const struct {
    const char* what;
    std::string kana, roma;
    std::vector<short> offsets;
    BYTE inputAttr;
    unsigned short limit;
    short cut;
  } cases[] = {
      {"a kana with its voiced mark is one character", "\xB6\xDE\xB7", "gaki", {0, -1, 2, 4}, 1, 4,
       0},
      {"cut before the character that does not fit", "\xB6\xDE\xB7", "gaki", {0, -1, 2, 4}, 1, 3,
       2},
      {"half width counts every byte", "\xB6\xDE\xB7", "gaki", {0, -1, 2, 4}, 0x09, 5, 2},
      {"romaji shown: cut at a unit start", "\xB7\xAE\xB7\xAE\xB7\xAE", "kyokyokyo",
       {0, -1, 3, -1, 6, -1, 9}, 0x04, 9, 2},
  };
  for (const auto& c : cases) {
    SetReading(c.kana, c.roma, c.offsets, 0);
    ce_->InputAttr = c.inputAttr;
    EXPECT_EQ(c.cut, Peer::InHychk_w(session_, 0, ce_->CurKanaLen, c.limit)) << c.what;
  }
}

}  // namespace
