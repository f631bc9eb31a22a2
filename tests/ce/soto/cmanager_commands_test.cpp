// The conversion commands, the cursor keys and deletion over a scripted
// segmentation: the two-step conversion that waits for the host's decision
// data, the commit up to the focus, the cancel back to the reading and
// the Left key that reopens the clauses kept before the focus, Backspace
// on romaji, and the clause re-alignment after an edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr WORD kDown = QUIBCE_KEY_DOWN;
constexpr WORD kNextClause = QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT;
constexpr WORD kHead = QUIBCE_KEY_CTRL | QUIBCE_KEY_LEFT;

class CommandsTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  // The scripted segmentation starts from the head of the reading (the
  // analysis while typing found nothing to keep).
  void Segmented() { ce_->Knblst = ce_->Knyest = 0; }
  // きょうははれ typed and converted as 今日 / は / 晴れ.
  void ConvertThree() {
    Type("kyouhahare");
    Segmented();
    Script({{3, u"今日"}, {1, u"は"}, {2, u"晴れ"}});
    Key(QUIBCE_KEY_SPACE);
    ASSERT_EQ(3, ce_->CurBunsetuNum);
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
  }
};

TEST_F(CommandsTest, TheConvertKeyWaitsForTheHostsDecisionDataOnlyOnAConvertedClause) {
  ce_->DecHisCnvSw = 1;
  // In reading input the key converts at once.
  Type("kyouhahare");
  Script({{3, u"今日"}, {1, u"は"}, {2, u"晴れ"}});
  QUIBCEPACKET p = Key(QUIBCE_KEY_SPACE);
  EXPECT_NE(17, p.nResultKind);
  ASSERT_EQ(kEditConverted, Data(session_).m_editState);
  // On a plain converted clause it asks the host and steps only when the
  // decision data arrive (request 294).
  p = Key(QUIBCE_KEY_SPACE);
  EXPECT_EQ(17, p.nResultKind);
  EXPECT_EQ(3, Data(session_).m_decHisApplyMode) << "the convert key waits";
  EXPECT_EQ(0, Data(session_).m_kohoCount) << "nothing stepped yet";
  Send(QUIBCE_REQ_SET_RESULT_STC_CLASS);
  EXPECT_EQ(0, Data(session_).m_decHisApplyMode) << "no replica came into force";
  EXPECT_NE(0, Data(session_).m_kohoCount) << "the candidate list of the clause was made";
}

TEST_F(CommandsTest, CommitUpToTheFocusTakesTheKeptClausesWithIt) {
  Type("kyouhaiitenki");
  Segmented();
  Script({{3, u"今日"}, {1, u"は"}, {2, u"良い"}, {3, u"天気"}});
  Key(QUIBCE_KEY_SPACE);
  ASSERT_EQ(4, ce_->CurBunsetuNum);
  Key(kNextClause);
  Key(kNextClause);
  ASSERT_EQ(2, ce_->PreBunsetuNum) << "two clauses kept before the focus";
  EXPECT_EQ(4, ce_->PreKanaLen);
  const QUIBCEPACKET p = Key(kDown);
  EXPECT_EQ(2, p.nResultKind);
  EXPECT_EQ(u"今日は良い", ResultText(p)) << "the kept clauses and the focused one";
  EXPECT_EQ(3, p.wResultClauseCount);
  EXPECT_EQ(0, ce_->PreBunsetuNum);
  EXPECT_EQ(1, ce_->CurBunsetuNum);
  EXPECT_EQ(u"天気", Notation());
  EXPECT_EQ("\xC3\xDD\xB7", Reading()) << "ﾃﾝｷ stays to be converted";
}

TEST_F(CommandsTest, LeftAtTheHeadBringsTheKeptClausesBackIntoTheReading) {
  ConvertThree();
  Key(kNextClause);
  ASSERT_EQ(1, ce_->PreBunsetuNum);
  // Cancel returns to reading input; the clause before the focus stays kept.
  Key(QUIBCE_KEY_BACKSPACE);
  ASSERT_EQ(kEditReading, Data(session_).m_editState);
  EXPECT_EQ(1, ce_->PreBunsetuNum);
  Key(kHead);
  ASSERT_EQ(0, Data(session_).m_yomiCsr);
  Key(QUIBCE_KEY_LEFT);
  EXPECT_EQ(0, ce_->PreBunsetuNum);
  EXPECT_EQ(0, ce_->PreKanaLen);
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
  // The whole reading is editable again, re-opened as the letters it was
  // typed with; the insertion point stands on the old boundary, behind
  // k-y-o-u.
  EXPECT_EQ("kyouhahare", Reading() + Pending());
  EXPECT_EQ(0, Data(session_).m_yomiCsr);
  EXPECT_EQ(4, Data(session_).m_ibufPos);
}

TEST_F(CommandsTest, LeftAtTheHeadWithoutKeptClausesDoesNothing) {
  Type("kyou");
  Key(kHead);
  const std::string before = Reading() + Pending();
  Key(QUIBCE_KEY_LEFT);
  EXPECT_EQ(before, Reading() + Pending());
  EXPECT_EQ(0, Data(session_).m_yomiCsr);
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
}

TEST_F(CommandsTest, BackspaceWorksOnTheLettersOfKanaTypedInRomaji) {
  Type("kana");
  ASSERT_EQ("\xB6\xC5", Reading() + Pending()) << "ｶﾅ";
  Key(QUIBCE_KEY_BACKSPACE);
  EXPECT_EQ("kan", Pending()) << "the final a goes, k-a-n waits";
  EXPECT_EQ("", Reading());
  Key(QUIBCE_KEY_BACKSPACE);
  EXPECT_EQ("ka", Pending());
  Key(QUIBCE_KEY_BACKSPACE);
  Key(QUIBCE_KEY_BACKSPACE);
  EXPECT_EQ(kEditEmpty, Data(session_).m_editState) << "the composition ends with its last letter";
}

TEST_F(CommandsTest, BackspaceAtTheHeadDeletesNothing) {
  Type("kana");
  Key(kHead);
  const std::string before = Reading() + Pending();
  Key(QUIBCE_KEY_BACKSPACE);
  EXPECT_EQ(before, Reading() + Pending());
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
}

TEST_F(CommandsTest, AnEditNearTheStartReanalysesTheWholeReading) {
  // Ten clauses of four positions each over a plain reading of 40.
  const struct {
    const char* what;
    short cursor, henMode;
    std::vector<int> catClauses;  // clauses with a co-occurrence choice
    short kept;
  } cases[] = {
      {"cursor at 36: everything again", 36, 0, {}, 0},
      {"cursor at 40: the cut, less two clauses", 40, 0, {}, 7},
      {"a co-occurrence choice before the cut moves it back", 40, 0, {5}, 5},
      {"automatic conversion keeps every clause before the edit", 40, 2, {}, 9},
  };
  for (const auto& c : cases) {
    SetPlainReading(40);
    ce_->HenMode = c.henMode;
    ce_->CurBunsetuNum = 10;
    for (int i = 0; i <= 10; ++i) {
      ce_->pKanaStopTbl[i] = static_cast<short>(4 * i);
      ce_->pMentionStopTbl[i] = static_cast<short>(2 * i);
      if (i < 10) ce_->pWordInfo[i].clear();
      ce_->CatStatetbl[i] = 0;
    }
    for (int i : c.catClauses) ce_->CatStatetbl[i] = 1;
    Data(session_).m_yomiCsr = c.cursor;
    Peer::BstSift(session_, 38);
    EXPECT_EQ(c.kept, ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(4 * c.kept, ce_->Knblst) << c.what;
    EXPECT_EQ(2 * c.kept, ce_->CurMentionLen) << c.what;
    EXPECT_EQ(0, Data(session_).m_bstSiftReq) << c.what;
  }
}

TEST_F(CommandsTest, LeavingAListOpenedAtOnceTellsTheHostItClosed) {
  ConvertThree();
  Candidates({u"今日", u"京", u"強"}, 1);
  Compose(7, static_cast<short>(0x8001));
  const QUIBCEPACKET p = Key(QUIBCE_KEY_ESC);
  EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_CANDCLOSE);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(0, Data(session_).m_kohoCount);
  EXPECT_EQ(u"今日", Notation().substr(0, 2)) << "the first candidate again";
}

TEST_F(CommandsTest, ConversionWithADictionarySet) {
  // A set the session does not have: nothing converts, the mark stays.
  Type("kyouhahare");
  Peer::CnvDicProc(session_, 10);
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
  EXPECT_EQ(1, Data(session_).m_dicPtrCnt) << "the chosen set stays for the next command";
  // F2 converts the reading with set 1.
  Segmented();
  Script({{3, u"今日"}, {1, u"は"}, {2, u"晴れ"}});
  Key(QUIBCE_KEY_F_BASE + 2);
  EXPECT_EQ(18, Data(session_).m_fno);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(3, ce_->CurBunsetuNum);
}

TEST_F(CommandsTest, TheOneCharacterCommitTakesBothHalvesOfASurrogatePair) {
  const struct {
    const char* what;
    std::u16string notation;
    std::u16string committed;
  } cases[] = {
      {"a character", u"今日", u"今"},
      {"a surrogate pair", u"\U00020B9F記", u"\U00020B9F"},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｷｮｳ", c.notation}});
    Peer::PickOne(session_);
    EXPECT_EQ(c.committed, std::u16string(reinterpret_cast<const char16_t*>(ce_->DEC_MentionString)))
        << c.what;
    EXPECT_EQ(static_cast<short>(2 * c.committed.size()), ce_->DecHyokiLen) << c.what;
    EXPECT_EQ(0, ce_->DecYomiLen) << c.what << ": no reading goes with it";
    EXPECT_EQ(1, ce_->DecBunsetuCnt) << c.what;
  }
  // Without clauses nothing is committed.
  SetPlainReading(2);
  ce_->DecBunsetuCnt = 0;
  Peer::PickOne(session_);
  EXPECT_EQ(0, ce_->DecBunsetuCnt);
}

}  // namespace
