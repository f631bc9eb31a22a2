// The session's side of substitution learning, with the keys a user
// presses on a dictionary set of the test's words: a conversion thrown
// away, the pieces committed after it, the proposal in the answers, the
// keys the application gets while no composition is open, and the
// registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../reading_text.h"
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/subst_learn.h"
#include "dic_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;
using quibtest::R;
using quibtest::ScriptedClause;

class SubstLearnSessionTest : public quibtest::DicSession {
 protected:
  void SetUp() override {
    DicSession::SetUp();
    ce_->HenMode = 0;  // converted on request
    ce_->RetypeLearn = 1;
    Data(session_).m_toggleBreadClauseMode = 0;
    Register(u"ﾕﾐ", u"弓");
    Register(u"ｺ", u"子");
    Register(u"ｼ", u"子");
  }

  // Types and converts `keys` into the scripted clauses.
  QUIBCEPACKET Convert(const std::string& keys, std::vector<ScriptedClause> clauses) {
    Type(keys);
    Script(std::move(clauses));
    return Key(QUIBCE_KEY_SPACE);
  }
  // ゆみこ converted as ユミ子 and thrown away with Escape, the reading
  // taken back too.
  void Discard() {
    Convert("yumiko", {{2, u"ユミ"}, {1, u"子"}});
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
    Key(QUIBCE_KEY_ESC);
    Key(QUIBCE_KEY_ESC);
    ASSERT_EQ(0, ce_->CurKanaLen) << "the reading went too";
  }
  // ゆみ committed as 弓, then し as 子; the answer of the last commit.
  QUIBCEPACKET CommitPieces() {
    Convert("yumi", {{2, u"弓"}});
    Key(QUIBCE_KEY_ENTER);
    Convert("si", {{1, u"子"}});
    return Key(QUIBCE_KEY_ENTER);
  }
  // The key test a host sends before a key while no composition is open.
  QUIBCEPACKET Check(WORD key) {
    QUIBCEPACKET packet = {};
    packet.wKeyCode = key;
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY_TEST, session_, &packet)) << "key test " << key;
    return packet;
  }
  CSubstLearn* Learner() { return Data(session_).m_pSubstLearn; }
  static std::u16string Text(const QUIBCEEXTRA& x) {
    return x.pSubstText != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(x.pSubstText))
                                   : std::u16string();
  }
};

// ゆみこ comes out as ユミ子; the user throws it away and writes 弓 and 子
// one at a time: the answer of the second commit proposes ゆみこ → 弓子, an
// unchanged proposal is not reported again, and taking it reports its
// removal once.
TEST_F(SubstLearnSessionTest, PiecesCommittedAfterADiscardedConversionAreProposedOnce) {
  Discard();
  ASSERT_NE(nullptr, Learner());
  EXPECT_EQ(1, Learner()->Correcting);
  const QUIBCEPACKET p = CommitPieces();
  ASSERT_NE(nullptr, p.pExtra);
  const QUIBCEEXTRA& x = *p.pExtra;
  ASSERT_EQ(1u, x.dwSubstProposal);
  EXPECT_EQ(1u, x.dwSubstPos1);
  EXPECT_EQ(9u, x.dwSubstPos2) << "two words";
  EXPECT_EQ(u"弓子", Text(x));
  ASSERT_NE(nullptr, x.pSubstReading);
  EXPECT_EQ(R(u"ﾕﾐｺ"), std::string(reinterpret_cast<const char*>(x.pSubstReading)));
  EXPECT_EQ(0u, Send(QUIBCE_REQ_REDISPLAY).pExtra->dwSubstProposal) << "unchanged: not again";
  // A character key hides it: state 0 once, and the following goes on.
  const QUIBCEPACKET typed = Check('a');
  ASSERT_NE(nullptr, typed.pExtra);
  EXPECT_EQ(1u, typed.pExtra->dwSubstProposal);
  EXPECT_EQ(0u, typed.pExtra->dwSubstPos1);
  EXPECT_EQ(1, Learner()->Correcting);
  EXPECT_EQ(0u, Send(QUIBCE_REQ_REDISPLAY).pExtra->dwSubstProposal);
}

// Shift+Enter with no side candidate registers the proposal in the user
// dictionary and ends the following; the key is the engine's.
TEST_F(SubstLearnSessionTest, TheSideCandidateKeyRegistersTheProposal) {
  Discard();
  CommitPieces();
  ASSERT_EQ(1, Learner()->IsExistTango());
  EXPECT_EQ(0, Check(QUIBCE_KEY_SHIFT | QUIBCE_KEY_ENTER).nResultKind)
      << "not handed to the application";
  Key(QUIBCE_KEY_SHIFT | QUIBCE_KEY_ENTER);
  EXPECT_EQ(0, Learner()->Correcting);
  // The word is in the user dictionary now: it would be proposed no more.
  CSubstLearn probe(ce_, &Dic());
  CSubstLearn::Tango word;
  word.Yomi = R(u"ﾕﾐｺ");
  word.Hyoki = u"弓子";
  EXPECT_EQ(0, probe.IsSuggestTarget(word));
}

// The keys the application gets while no composition is open move the
// correction cursor by the writing direction; the other arrow pair, like
// any other key, ends the following. Escape is the engine's only while a
// proposal shows.
TEST_F(SubstLearnSessionTest, ApplicationKeysMoveTheCursorByTheWritingDirection) {
  const struct {
    const char* what;
    short vertical;
    WORD key;
    int correcting;
    int cursor;
  } cases[] = {
      {"horizontal: left moves", 0, QUIBCE_KEY_LEFT, 1, 1},
      {"horizontal: up ends", 0, QUIBCE_KEY_UP, 0, 0},
      {"vertical: up moves", 1, QUIBCE_KEY_UP, 1, 1},
      {"vertical: left ends", 1, QUIBCE_KEY_LEFT, 0, 0},
      {"vertical: down at the end ends", 1, QUIBCE_KEY_DOWN, 0, 0},
      {"a function key ends", 0, QUIBCE_KEY_HOME, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    ce_->HenMode = 0;
    ce_->RetypeLearn = 1;
    Data(session_).m_toggleBreadClauseMode = 0;
    ce_->VerticalMode = c.vertical;
    Discard();
    CommitPieces();
    Check(c.key);
    ASSERT_NE(nullptr, Learner());
    EXPECT_EQ(c.correcting, Learner()->Correcting);
    EXPECT_EQ(c.cursor, Learner()->CsrFromEnd);
  }
  // Escape with the proposal shown is taken; without one it goes through.
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "proposal shown" : "no proposal");
    Reopen();
    ce_->HenMode = 0;
    ce_->RetypeLearn = 1;
    Data(session_).m_toggleBreadClauseMode = 0;
    Discard();
    if (shown) {
      CommitPieces();
    } else {
      Convert("yumi", {{2, u"弓"}});
      Key(QUIBCE_KEY_ENTER);
    }
    const QUIBCEPACKET p = Check(QUIBCE_KEY_ESC);
    EXPECT_EQ(shown ? 0 : 1, p.nResultKind);
    EXPECT_EQ(0, Learner()->Correcting);
  }
}

// What cannot be followed starts nothing: a clause taken from the
// committed-string history, more than 100 clauses or a reading of 200
// bytes; with the setting off nothing is made.
TEST_F(SubstLearnSessionTest, OnlyAConversionOfTheAnalysisWithinItsBoundsIsFollowed) {
  const struct {
    const char* what;
    DWORD tangoBits;
    short clauses;
    short readingLen;
    short setting;
    int correcting;
  } cases[] = {
      {"a plain conversion", 0, 0, 0, 1, 1},
      {"a history clause", 0x400000, 0, 0, 1, 0},
      {"101 clauses", 0, 101, 0, 1, 0},
      {"100 clauses", 0, 100, 0, 1, 1},
      {"a 200-byte reading", 0, 0, 200, 1, 0},
      {"the setting off", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    ce_->HenMode = 0;
    ce_->RetypeLearn = c.setting;
    Data(session_).m_toggleBreadClauseMode = 0;
    Convert("yumiko", {{2, u"ユミ"}, {1, u"子"}});
    ce_->WordInfo[0].TangoNo |= c.tangoBits;
    if (c.clauses != 0) {
      // The two clauses and empty ones behind them, as far as the tables go.
      for (short i = 0; i <= std::min<short>(c.clauses, 100); ++i) {
        ce_->KanaStopTbl[i] = i == 0 ? 0 : i == 1 ? 2 : 3;
        ce_->MentionStopTbl[i] = i == 0 ? 0 : i == 1 ? 4 : 6;
      }
      ce_->CurBunsetuNum = c.clauses;
    }
    if (c.readingLen != 0) ce_->CurKanaLen = c.readingLen;
    Peer::SubstLearn_SetCancelConvertString(session_);
    EXPECT_EQ(c.correcting, Learner() != nullptr ? Learner()->Correcting : 0);
  }
}

}  // namespace
