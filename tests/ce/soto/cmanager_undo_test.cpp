// Undo of a commit: a whole commit and a partial one come back as they
// were converted, with their split and cursor; the refusals before the
// host is asked to delete anything; and the undo with decision-history
// candidates (function number 31).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kUndo = 32, kHistoryUndo = 31, kCommitToFocus = 27;

class UndoTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  // a-i-u-e-o as four clauses 亜|胃|鵜|絵尾, the focus on clause `focus`.
  void FourClauses(short focus) {
    Type("aiueo");
    Script({{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {2, u"絵尾"}});
    Key(QUIBCE_KEY_SPACE);
    for (short i = 0; i < focus; ++i) Key(QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT);
    ASSERT_EQ(focus, ce_->PreBunsetuNum);
  }
  // The clause ends of the whole composition in reading bytes.
  std::vector<short> ClauseEnds() const {
    std::vector<short> out;
    for (int i = 1; i <= ce_->PreBunsetuNum + ce_->CurBunsetuNum; ++i)
      out.push_back(static_cast<short>(ce_->KanaStopTbl[i] + ce_->PreKanaLen));
    return out;
  }
};

TEST_F(UndoTest, AWholeCommitComesBackWithItsSplitAndCursor) {
  FourClauses(1);
  QUIBCEPACKET p = Key(QUIBCE_KEY_ENTER);
  ASSERT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  ASSERT_EQ(kEditEmpty, Data(session_).m_editState);
  p = Key(quibtest::VirtualKey(kUndo));
  EXPECT_EQ(QUIBCE_RES_UNDO_COMMIT, p.nResultKind) << "the host deletes the text";
  EXPECT_EQ(5, p.wResultLen) << "亜胃鵜絵尾";
  // The second step ran with the same answer.
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(u"亜胃鵜絵尾", AllNotation());
  EXPECT_EQ("\xB1\xB2\xB3\xB4\xB5", AllReading());
  EXPECT_EQ("aiueo", AllRomaji());
  EXPECT_EQ((std::vector<short>{1, 2, 3, 5}), ClauseEnds());
  EXPECT_EQ(1, ce_->PreBunsetuNum) << "the focus where it was";
  EXPECT_EQ(ce_->CurKanaLen, Data(session_).m_yomiCsr) << "the cursor at the end of the reading";
  EXPECT_EQ(0, Data(session_).m_undoCmd);
  // Another undo has nothing to take back.
  p = Key(quibtest::VirtualKey(kUndo));
  EXPECT_NE(QUIBCE_RES_UNDO_COMMIT, p.nResultKind);
}

TEST_F(UndoTest, APartialCommitComesBackInFrontWithTheFocusOnItsLastClause) {
  FourClauses(2);
  Key(quibtest::VirtualKey(kCommitToFocus));
  ASSERT_EQ(u"絵尾", AllNotation()) << "three clauses committed";
  const QUIBCEPACKET p = Key(quibtest::VirtualKey(kUndo));
  EXPECT_EQ(QUIBCE_RES_UNDO_COMMIT, p.nResultKind);
  EXPECT_EQ(3, p.wResultLen);
  EXPECT_EQ(u"亜胃鵜絵尾", AllNotation());
  EXPECT_EQ("\xB1\xB2\xB3\xB4\xB5", AllReading());
  EXPECT_EQ("aiueo", AllRomaji());
  EXPECT_EQ((std::vector<short>{1, 2, 3, 5}), ClauseEnds());
  EXPECT_EQ(2, ce_->PreBunsetuNum) << "the focus on the third clause";
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
}

TEST_F(UndoTest, UndoIsRefusedWhenTheRestoreWouldNotFit) {
  const struct {
    const char* what;
    bool partial;
    short inputMax, committedReading;
  } cases[] = {
      {"the shown composition and the committed notation pass twice the input limit", false, 2, 0},
      {"the restored reading passes 200 bytes", true, 0, 199},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    FourClauses(2);
    Key(c.partial ? quibtest::VirtualKey(kCommitToFocus) : WORD{QUIBCE_KEY_ENTER});
    const std::u16string before = AllNotation();
    if (c.inputMax != 0) Data(session_).m_inpMax = c.inputMax;
    if (c.committedReading != 0) ce_->DecYomiLen = c.committedReading;
    const QUIBCEPACKET p = Key(quibtest::VirtualKey(kUndo));
    EXPECT_NE(QUIBCE_RES_UNDO_COMMIT, p.nResultKind) << c.what;
    EXPECT_EQ(before, AllNotation()) << c.what;
    EXPECT_EQ(0, Data(session_).m_undoCmd) << c.what;
  }
}

TEST_F(UndoTest, HistoryUndoAsksForDecisionDataThenStepsThroughItsCandidates) {
  const QUIBCEPACKET p = Key(quibtest::VirtualKey(kHistoryUndo));
  EXPECT_EQ(17, p.nResultKind) << "the host is asked for its decision data";
  EXPECT_EQ(2, Peer::getDecHisApplyMode(session_));
  // Its candidates shown from a replica: the key steps to the next.
  Clauses({{u"ｱ", u"亜"}});
  Candidates({u"亜", u"阿", u"唖"});
  Data(session_).m_decHisReplicaFlg = 1;
  Peer::setDecHisApplyMode(session_, 2);
  Peer::Run(session_, kHistoryUndo);
  EXPECT_EQ(1, Data(session_).m_kohoCurrent);
  // Without a replica the decision data restores an emptied commit at once.
  TearDown();
  SetUp();
  FourClauses(0);
  Key(QUIBCE_KEY_ENTER);
  Peer::setDecHisApplyMode(session_, 2);
  Peer::RUndoProc(session_);
  EXPECT_EQ(u"亜胃鵜絵尾", AllNotation());
  EXPECT_EQ(0, Peer::getDecHisApplyMode(session_));
}

}  // namespace
