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

TEST_F(RomKanTest, CapitalsOfATypedReading) {
  const struct {
    const char* what;
    std::string a, b;
    short lengthB;
    int result;
    std::vector<int> marked;  // the first positions of the mask that are set
  } cases[] = {
      {"all capitals: the whole mask", "ABC", "ABC", 3, 1, {1, 1, 1, 1, 1}},
      {"a small letter among them: only the capitals", "AbC", "AbC", 3, 1, {1, 0, 1, 0, 0}},
      {"the readings differ", "ABC", "ABD", 3, 0, {0, 0, 0, 0, 0}},
      {"kana in the second reading", "A\xB1", "A\xB1", 2, 0, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    unsigned char mask[100];
    const auto* a = reinterpret_cast<const unsigned char*>(c.a.data());
    const auto* b = reinterpret_cast<const unsigned char*>(c.b.data());
    EXPECT_EQ(c.result, CManager::chkCapitalInYomi(a, static_cast<short>(c.a.size()), b,
                                                  c.lengthB, mask))
        << c.what;
    for (size_t i = 0; i < c.marked.size(); ++i) EXPECT_EQ(c.marked[i], mask[i]) << c.what << " " << i;
  }
  unsigned char mask[100] = {1, 0, 1};
  WCHAR notation[] = u"aｂc";
  EXPECT_EQ(1, CManager::replaceHyoki2Capital(notation, 3, mask));
  EXPECT_EQ(std::u16string(u"AｂC"), std::u16string(notation));
  mask[1] = 1;
  CManager::replaceHyoki2Capital(notation, 3, mask);
  EXPECT_EQ(std::u16string(u"AＢC"), std::u16string(notation)) << "full-width letters too";
}

TEST_F(RomKanTest, TheKanaFilterRewritesClausesThatFit) {
  ce_->ExpressionMode = 256;  // literary style, where the filter applies
  ce_->HenMode = 0;
  ce_->WrittenKanaFilterMode = 1;
  ASSERT_NE(0, ce_->GetCurrentKanaFilterMode());
  SetReading("\xB6\xB8\xB6\xB8", "kakukaku", {0, 2, 4, 6, 8});
  // Two clauses 書く: the word part 書, the rest く.
  ce_->CurBunsetuNum = 2;
  std::memcpy(ce_->pMentionString, u"書く書く", 8);
  ce_->CurMentionLen = 8;
  for (int k = 0; k <= 2; ++k) {
    ce_->pKanaStopTbl[k] = static_cast<short>(2 * k);
    ce_->pMentionStopTbl[k] = static_cast<short>(4 * k);
  }
  for (int k = 0; k < 2; ++k) {
    ce_->pWordInfo[k].clear();
    ce_->pWordInfo[k].WordHyoLen = 2;
  }
  Data(session_).m_kohoCurrent = 1;  // the first clause's candidate was chosen
  Peer::FilterKanaComposition(session_);
  EXPECT_EQ(u"書く書ク", Notation()) << "the chosen first clause stays";
  EXPECT_EQ(0, ce_->pWordInfo[0].KanaFilterMark2);
  EXPECT_NE(0, ce_->pWordInfo[1].KanaFilterMark2);
  EXPECT_EQ(0, ce_->pWordInfo[1].KanaFilterMark1) << "the word part had no hiragana";
  Data(session_).m_kohoCurrent = 0;
  Peer::FilterKanaComposition(session_);
  EXPECT_EQ(u"書ク書ク", Notation());
  EXPECT_EQ(8, ce_->CurMentionLen);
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
