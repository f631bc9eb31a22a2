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
  EXPECT_EQ(kEditKugiri, Data(session_).m_editState);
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
    EXPECT_EQ(kEditKugiri, Data(session_).m_editState) << c.what;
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

// Converting after the delimiter moved: the delimited reading is converted
// anew, and the clauses behind it keep their reading, notation and word
// (with the candidate the user chose for them), their boundaries moved
// back behind the new clauses. A clause taken into the delimited reading is
// converted anew with it.
TEST_F(KugiriTest, ClausesBehindTheDelimitedReadingKeepTheirCandidates) {
  const struct {
    const char* what;
    std::vector<quibtest::ScriptedClause> first;  // the conversion before the resize
    std::vector<short> commands;
    std::vector<quibtest::ScriptedClause> again;  // what the analysis makes of the delimited reading
    std::u16string notation;
    std::vector<short> stops;
    int kept;  // clauses at the end that are the ones from before
  } cases[] = {
      {"lengthened inside the delimited reading",
       {{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {2, u"絵尾"}},
       {kLonger},
       {{2, u"藍"}, {1, u"鵜"}},
       u"藍鵜絵尾",
       {0, 2, 3, 5},
       1},
      {"shortened",
       {{2, u"愛"}, {1, u"鵜"}, {1, u"絵"}, {1, u"尾"}},
       {kShorter},
       {{1, u"亜"}, {2, u"胃鵜"}, {1, u"江"}},
       u"亜胃鵜江尾",
       {0, 1, 3, 4, 5},
       1},
      {"lengthened and shortened back",
       {{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {1, u"絵"}, {1, u"尾"}},
       {kLonger, kLonger, kShorter},
       {{2, u"藍"}, {1, u"宇"}},
       u"藍宇絵尾",
       {0, 2, 3, 4, 5},
       2},
      {"lengthened over the next clause: it is converted anew",
       {{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {2, u"絵尾"}},
       {kLonger, kLonger, kLonger},
       {{4, u"会う得"}, {1, u"緒"}},
       u"会う得緒",
       {0, 4, 5},
       0},
  };
  for (const auto& c : cases) {
    Converted("aiueo", c.first);
    std::vector<DWORD> words;
    for (int i = 0; i < ce_->CurBunsetuNum; ++i) words.push_back(ce_->pWordInfo[i].TangoNo);
    for (short n : c.commands) Peer::Run(session_, n);
    ASSERT_EQ(kEditKugiri, Data(session_).m_editState) << c.what;
    std::vector<quibtest::ScriptedClause> again = c.again;
    // A conversion of more than the delimited reading would make these.
    again.push_back({1, u"Ｘ"});
    again.push_back({1, u"Ｙ"});
    Script(again);
    const auto scripted = Data(session_).m_segmentStep;
    Data(session_).m_segmentStep = [this, scripted] {
      if (ce_->m_nSepKind == 3) return short{0};  // the preparing call makes no clause
      return ce_->Knblst >= ce_->CurKanaLen ? short{0x20} : scripted();
    };
    Key(QUIBCE_KEY_SPACE);
    EXPECT_EQ(kEditConverted, Data(session_).m_editState) << c.what;
    EXPECT_EQ(c.notation, Notation()) << c.what;
    EXPECT_EQ("\xB1\xB2\xB3\xB4\xB5", Reading()) << c.what;
    EXPECT_EQ("aiueo", Romaji()) << c.what;
    ASSERT_EQ(static_cast<short>(c.stops.size() - 1), ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(c.stops, std::vector<short>(ce_->pKanaStopTbl, ce_->pKanaStopTbl + c.stops.size()))
        << c.what;
    for (int k = 1; k <= c.kept; ++k) {
      EXPECT_EQ(words[words.size() - k], ce_->pWordInfo[ce_->CurBunsetuNum - k].TangoNo)
          << c.what << ": clause " << k << " from the end is the one from before";
    }
    EXPECT_EQ(5, Data(session_).m_yomiCsr) << c.what;
  }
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
    EXPECT_EQ(kEditKugiri, Data(session_).m_editState) << c.what;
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
