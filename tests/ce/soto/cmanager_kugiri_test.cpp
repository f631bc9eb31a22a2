// The clause-delimiting state: what entering it takes out of the
// conversion, the delimiter moved by kana units at both ends of the
// delimited reading, with and without wrapping, the co-occurrence texts of
// the clauses taken out, and the delimiter moved by one romaji letter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kLonger = 52, kShorter = 53;  // the boundary commands
constexpr short kRomaRight = 123, kRomaLeft = 124;

class KugiriTest : public quibtest::ConvertedSession {
 protected:
  // a-i-u-e-o as four clauses: 亜|胃|鵜|絵尾.
  void FourClauses() { Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {2, u"絵尾"}}); }
  short Delimiter() const { return Data(session_).m_yomiCsr; }
  short Delimited() const { return Data(session_).m_henYomiLen; }
  std::u16string Shown() {
    const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
    return std::u16string(p.pCompText, p.wCompLen);
  }
};

TEST_F(KugiriTest, EnteringTakesTheFirstThreeClausesOrAllDuringAReconversion) {
  FourClauses();
  Peer::Run(session_, kShorter);
  EXPECT_EQ(8, Data(session_).m_editState);
  EXPECT_EQ(3, Delimited()) << "あいう left the conversion";
  EXPECT_EQ(1, Delimiter()) << "at the end of the first clause, and a unit shorter would be 0";
  ASSERT_EQ(1, ce_->CurBunsetuNum);
  EXPECT_EQ(u"絵尾", Notation()) << "the clause behind keeps its notation";
  EXPECT_EQ((std::vector<short>{0, 2}), std::vector<short>(ce_->pKanaStopTbl, ce_->pKanaStopTbl + 2))
      << "counted from the end of the delimited reading";
  EXPECT_EQ(4, ce_->pMentionStopTbl[1]);
  EXPECT_EQ(u"あいう絵尾", Shown());
  const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  ASSERT_EQ(3, p.wCompClauseCount) << "up to the delimiter, the rest of it, the clause behind";
  EXPECT_EQ((std::vector<DWORD>{0, 1, 3, 5}), std::vector<DWORD>(p.pCompClause, p.pCompClause + 4));
  EXPECT_EQ((std::vector<DWORD>{0, 1, 3, 5}),
            std::vector<DWORD>(p.pCompReadingClause, p.pCompReadingClause + 4));

  FourClauses();
  Data(session_).m_reCnvFlg = 1;
  Peer::Run(session_, kLonger);
  EXPECT_EQ(5, Delimited()) << "every clause";
  EXPECT_EQ(0, ce_->CurBunsetuNum);
  EXPECT_EQ(0, ce_->CurMentionLen);
  EXPECT_EQ(2, Delimiter()) << "one unit right of the first clause";
}

TEST_F(KugiriTest, TheDelimiterAtTheEndsOfTheDelimitedReading) {
  const struct {
    const char* what;
    short wrap;
    std::vector<short> commands;
    short delimiter, delimited;
  } cases[] = {
      {"shorter at the first unit stays", 0, {kShorter}, 1, 3},
      {"shorter at the first unit wraps to the end", 1, {kShorter}, 3, 3},
      {"longer inside moves a unit", 0, {kLonger}, 2, 3},
      {"longer at the end takes the next clause in", 0, {kLonger, kLonger, kLonger}, 4, 5},
      {"longer with nothing left stays", 0, {kLonger, kLonger, kLonger, kLonger, kLonger}, 5, 5},
      {"longer with nothing left wraps to the first unit's end",
       1,
       {kLonger, kLonger, kLonger, kLonger, kLonger},
       1,
       5},
  };
  for (const auto& c : cases) {
    FourClauses();
    Data(session_).m_toggleBreadClauseMode = c.wrap;
    for (short n : c.commands) Peer::Run(session_, n);
    EXPECT_EQ(c.delimiter, Delimiter()) << c.what;
    EXPECT_EQ(c.delimited, Delimited()) << c.what;
    EXPECT_EQ(8, Data(session_).m_editState) << c.what;
    EXPECT_EQ(0, Data(session_).m_kohoCount) << c.what << ": no candidate list";
  }
}

TEST_F(KugiriTest, TheCooccurrenceTextsOfClausesTakenOutCloseUp) {
  FourClauses();
  // The first clause and the last hold texts: four bytes, then two.
  std::memset(ce_->CatStatetbl, 0, 4);
  ce_->CatStatetbl[0] = ce_->CatStatetbl[3] = 1;
  ce_->CatOthptbl[0] = 0;
  ce_->CatOthLentbl[0] = 4;
  ce_->CatOwnptbl[3] = 4;
  ce_->CatOthptbl[3] = 4;
  ce_->CatOthLentbl[3] = 2;
  std::memcpy(ce_->CatValbuf, "ABCDEF", 6);
  Data(session_).m_toggleBreadClauseMode = 0;
  Peer::Run(session_, kShorter);
  ASSERT_EQ(1, ce_->CurBunsetuNum);
  EXPECT_EQ(1, ce_->CatStatetbl[0]) << "the last clause's state moved down";
  EXPECT_EQ(0, ce_->CatStatetbl[3]);
  EXPECT_EQ(0, ce_->CatOthptbl[0]);
  EXPECT_EQ(0, ce_->CatOwnptbl[0]);
  EXPECT_EQ(2, ce_->CatOthLentbl[0]);
  EXPECT_EQ("EF", std::string(reinterpret_cast<char*>(ce_->CatValbuf), 2)) << "its text moved down";
}

// k-a-n-j-i converted as ｶﾝ|ｼﾞ, then romaji steps of the delimiter.
TEST_F(KugiriTest, RomajiSteps) {
  const struct {
    const char* what;
    short wrap;
    std::vector<short> commands;
    const char* reading;
    std::vector<short> offsets;
    short delimiter;
  } cases[] = {
      {"k-a-n|j-i left gives k-a|n-j-i", 0, {kRomaLeft}, "\xB6\xDD\xBC\xDE", {0, 2, 3, -1, 5}, 1},
      {"k-a|n-j-i left gives k|a-n-j-i, the k unconverted",
       0,
       {kShorter, kRomaLeft},
       "k\xB1\xDD\xBC\xDE",
       {0, 1, 2, 3, -1, 5},
       1},
      {"a right step at a unit of one letter moves it whole",
       0,
       {kShorter, kRomaRight},
       "\xB6n\xBC\xDE",
       {0, 2, 3, -1, 5},
       2},
      {"a lone consonant before the delimiter converts with the moved letter",
       0,
       {kShorter, kRomaRight, kRomaRight},
       "\xB6\xDDj\xB2",
       {0, 2, 3, 4, 5},
       3},
      {"a right step at the end with nothing to take in stays",
       0,
       {kLonger, kLonger, kRomaRight},
       "\xB6\xDD\xBC\xDE",
       {0, 2, 3, -1, 5},
       4},
  };
  for (const auto& c : cases) {
    Converted("kanji", {{2, u"火ん"}, {2, u"字"}});
    Data(session_).m_toggleBreadClauseMode = c.wrap;
    for (short n : c.commands) Peer::Run(session_, n);
    EXPECT_EQ(c.reading, Reading()) << c.what;
    EXPECT_EQ(c.offsets, RomaOffsets()) << c.what;
    EXPECT_EQ("kanji", Romaji()) << c.what << ": the romaji never changes";
    EXPECT_EQ(c.delimiter, Delimiter()) << c.what;
    EXPECT_EQ(ce_->CurKanaLen, Delimited()) << c.what;
    EXPECT_EQ(8, Data(session_).m_editState) << c.what;
  }
}

TEST_F(KugiriTest, ALeftRomajiStepAfterAOneLetterFirstUnitDoesNothing) {
  Converted("aite", {{1, u"亜"}, {2, u"手"}});
  Data(session_).m_toggleBreadClauseMode = 0;
  Peer::Run(session_, kRomaLeft);
  EXPECT_EQ("\xB1\xB2\xC3", Reading());
  EXPECT_EQ(1, Delimiter());
  // With wrapping the delimiter goes round to the end.
  Converted("aite", {{1, u"亜"}, {2, u"手"}});
  Data(session_).m_toggleBreadClauseMode = 1;
  Peer::Run(session_, kRomaLeft);
  EXPECT_EQ(3, Delimiter());
}

}  // namespace
