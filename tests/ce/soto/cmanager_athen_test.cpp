// After-conversion: the focused clause in hiragana, katakana, the romaji as
// typed and half width; the same command again steps through the case
// forms of Latin text (which are then the clause's candidates) or shortens
// the katakana head; the cycle commands; the way back to the former list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// The function numbers of the after-conversion commands.
constexpr short kHalfAsTyped = 11, kHiragana = 12, kKatakana = 13, kHalfWidth = 14,
                kAsTyped = 15;

class AtHenTest : public quibtest::ConvertedSession {
 protected:
  // The delimiter keeps the session's own wrapping setting.
  void Converted(const std::string& keys, std::vector<quibtest::ScriptedClause> clauses) {
    ConvertedSession::Converted(keys, std::move(clauses), true);
  }
  std::u16string Focused() const {
    return std::u16string(reinterpret_cast<const char16_t*>(ce_->pMentionString),
                          (ce_->pMentionStopTbl[1] - ce_->pMentionStopTbl[0]) / 2);
  }
  std::vector<std::u16string> List() const {
    std::vector<std::u16string> out;
    for (int k = 0; k < Data(session_).m_kohoCount; ++k) {
      const HTBL& e = ce_->KohoTable[k];
      out.emplace_back(reinterpret_cast<const char16_t*>(ce_->KohoBuf + e.HyokiPos), e.WordHyoLen / 2);
    }
    return out;
  }
};

TEST_F(AtHenTest, EachCommandGivesItsForm) {
  const struct {
    const char* what;
    std::vector<short> commands;
    std::u16string form;
    short state;
  } cases[] = {
      {"hiragana", {kHiragana}, u"かんじ", 4},
      {"katakana", {kKatakana}, u"カンジ", 4},
      {"the romaji as typed", {kAsTyped}, u"ｋａｎｊｉ", 5},
      {"half width", {kHalfWidth}, u"ｶﾝｼﾞ", 6},
      {"half width as typed, first step", {kHalfAsTyped}, u"ｋａｎｊｉ", 5},
      {"half width entered from the romaji converts the romaji", {kAsTyped, kHalfWidth}, u"kanji",
       6},
      {"katakana again shortens the katakana head", {kKatakana, kKatakana}, u"カンじ", 4},
      {"and again", {kKatakana, kKatakana, kKatakana}, u"カんじ", 4},
      {"and round to the whole clause", {kKatakana, kKatakana, kKatakana, kKatakana}, u"カンジ", 4},
  };
  for (const auto& c : cases) {
    Converted("kanjiha", {{4, u"漢字"}, {1, u"は"}});
    for (short n : c.commands) Peer::Run(session_, n);
    EXPECT_EQ(c.form, Focused()) << c.what;
    EXPECT_EQ(c.form + u"は", Notation()) << c.what << ": the clause behind stays";
    EXPECT_EQ(c.state, Data(session_).m_editState) << c.what;
    EXPECT_EQ(4, ce_->pKanaStopTbl[1]) << c.what;
  }
}

TEST_F(AtHenTest, AShortenedKatakanaHeadLeavesTheRestAsTheAncillaryReading) {
  Converted("kanji", {{4, u"漢字"}});
  Peer::Run(session_, kKatakana);
  Peer::Run(session_, kKatakana);
  ASSERT_EQ(u"カンじ", Focused());
  EXPECT_EQ(4, ce_->pWordInfo[0].WordHyoLen) << "カン";
  EXPECT_EQ(2, ce_->pWordInfo[0].FuzoYomiLen) << "ｼﾞ";
}

TEST_F(AtHenTest, TheRomajiCommandAgainStepsThroughTheCaseForms) {
  const struct {
    const char* what;
    std::string keys;
    short reading;
    std::vector<std::u16string> forms;
  } cases[] = {
      {"three letters", "dog", 3, {u"ｄｏｇ", u"ＤＯＧ", u"Ｄｏｇ", u"ｄｏｇ"}},
      {"with a hyphen a fourth form follows",
       "e-mail",
       5,
       {u"ｅ－ｍａｉｌ", u"Ｅ－ＭＡＩＬ", u"Ｅ－ｍａｉｌ", u"Ｅ－Ｍａｉｌ", u"ｅ－ｍａｉｌ"}},
  };
  for (const auto& c : cases) {
    Converted(c.keys, {{c.reading, u"犬"}});
    for (size_t i = 0; i < c.forms.size(); ++i) {
      Peer::Run(session_, kAsTyped);
      EXPECT_EQ(c.forms[i], Focused()) << c.what << ", press " << i + 1;
    }
    // The repeated command made the case forms the clause's list.
    EXPECT_EQ(1, Data(session_).m_atHenMode) << c.what;
    std::vector<std::u16string> list(c.forms.begin(), c.forms.end() - 1);
    EXPECT_EQ(list, List()) << c.what;
  }
}

TEST_F(AtHenTest, TheCycleCommandsChooseTheNextKind) {
  const struct {
    const char* what;
    short command;
    short lastKind, fromKind;
    std::u16string form;
  } cases[] = {
      {"kana cycle: after hiragana katakana", 0, 3, 0, u"カンジ"},
      {"kana cycle: after katakana half width", 0, 4, 0, u"ｶﾝｼﾞ"},
      {"kana cycle: else hiragana", 0, 0, 0, u"かんじ"},
      {"alphabet cycle: after the romaji half width", 1, 5, 0, u"kanji"},
      {"alphabet cycle: else the romaji", 1, 3, 0, u"ｋａｎｊｉ"},
      {"full cycle: after hiragana katakana", 2, 3, 0, u"カンジ"},
      {"full cycle: after half width the romaji", 2, 6, 3, u"ｋａｎｊｉ"},
      {"full cycle: after half width of the romaji hiragana", 2, 6, 5, u"かんじ"},
  };
  for (const auto& c : cases) {
    Converted("kanji", {{4, u"漢字"}});
    Data(session_).m_atHenLastKind = c.lastKind;
    Data(session_).m_atHenKind = c.fromKind;
    // The alphabet cycle's half width reads the romaji it came from.
    if (c.lastKind == 5) Data(session_).m_editState = kEditTypedForm;
    switch (c.command) {
      case 0: Peer::TransKanaInOrder(session_); break;
      case 1: Peer::TransAlphabetInOrder(session_); break;
      default: Peer::TransInOrder(session_); break;
    }
    EXPECT_EQ(c.form, Focused()) << c.what;
  }
}

TEST_F(AtHenTest, FromTheDelimitingStateTheRestIsConvertedAndNoReadingIsLost) {
  // あいう|えお delimited after あ: the clause behind (絵尾) is converted
  // again with the rest of the delimited reading.
  Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {2, u"絵尾"}});
  Data(session_).m_toggleBreadClauseMode = 0;
  Peer::Run(session_, 53);
  ASSERT_EQ(kEditKugiri, Data(session_).m_editState);
  Script({{2, u"伊宇"}, {2, u"江尾"}});
  Peer::Run(session_, kKatakana);
  EXPECT_EQ(kEditKanaForm, Data(session_).m_editState);
  EXPECT_EQ(u"ア伊宇江尾", Notation());
  EXPECT_EQ("\xB1\xB2\xB3\xB4\xB5", Reading());
  EXPECT_EQ(3, ce_->CurBunsetuNum);
  EXPECT_EQ(0, Data(session_).m_henYomiLen);
  EXPECT_EQ(5, Data(session_).m_yomiCsr);
}

// Converting an after-converted clause again re-converts it from its
// reading: the clause behind it keeps its reading and its candidate.
TEST_F(AtHenTest, ConvertingAgainKeepsTheClauseBehind) {
  Converted("kanjiha", {{4, u"漢字"}, {1, u"は"}});
  Peer::Run(session_, kKatakana);
  ASSERT_EQ(u"カンジは", Notation());
  const DWORD behind = ce_->pWordInfo[1].TangoNo;
  // A conversion of more than the clause would make 葉 of the reading behind.
  Script({{4, u"幹事"}, {1, u"葉"}});
  const auto scripted = Data(session_).m_segmentStep;
  Data(session_).m_segmentStep = [this, scripted] {
    if (ce_->m_nSepKind == 3) return short{0};  // the preparing call makes no clause
    // The analysis ends where the reading it is given ends.
    return ce_->Knblst >= ce_->CurKanaLen ? short{0x20} : scripted();
  };
  Key(QUIBCE_KEY_SPACE);
  EXPECT_EQ("\xB6\xDD\xBC\xDE\xCA", Reading());
  EXPECT_EQ(u"幹事は", Notation());
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(behind, ce_->pWordInfo[1].TangoNo);
  EXPECT_EQ((std::vector<short>{0, 4, 5}), std::vector<short>(ce_->pKanaStopTbl, ce_->pKanaStopTbl + 3));
}

}  // namespace
