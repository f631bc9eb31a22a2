// Taking text out of a shown conversion: a whole clause (the only one, the
// last, one with clauses behind it, one before the focus), the first
// notation character with Delete (one unit, a clause of one character, a
// surrogate pair) and the first character committed alone, and when
// neither may run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// The first two numbers go straight into Peer::Run. kCommitOne is turned into a key with
// VirtualKey instead, because its test needs the packet that the key press returns.
constexpr short kDeleteClause = 59, kDelete = 1, kCommitOne = 10;

// PreBunsetuNum counts the clauses in front of the focus, so it doubles as the index of the
// focused clause. The Cur lengths and tables count from that clause on, and the All helpers cover
// both parts.
class PhraseRestTest : public quibtest::EditSession {
 protected:
  // Types `keys` into a new session and converts them into the scripted
  // clauses; the focus on clause `focus`.
  void Converted(const std::string& keys, std::vector<quibtest::ScriptedClause> clauses,
                 short focus = 0) {
    // The fixture is restarted by hand because a test may call this several times. Without that,
    // clauses, focus and lengths left by one case would enter the next.
    TearDown();
    SetUp();
    ce_->HenMode = 0;
    Type(keys);
    // The script has to be in place before the space key, which starts the conversion that
    // consumes it.
    Script(std::move(clauses));
    Key(QUIBCE_KEY_SPACE);
    // A failing ASSERT in a helper leaves only the helper, so the calling test still runs on with
    // a session in the wrong state.
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
    for (short i = 0; i < focus; ++i) Key(QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT);
    ASSERT_EQ(focus, ce_->PreBunsetuNum);
  }
};

// Each vowel gives one kana and one letter, and the clauses hold 1, 1 and 3 kana. Deleting clause
// 1 therefore takes 胃, the second kana and the letter i, and leaves "aueo".
TEST_F(PhraseRestTest, DeletingAClause) {
  const struct {
    const char* what;
    short focus;
    std::u16string notation;
    const char* reading;
    const char* romaji;
    short newFocus;
  } cases[] = {
      {"the first", 0, u"胃鵜絵尾", "\xB2\xB3\xB4\xB5", "iueo", 0},
      {"a middle one keeps both neighbours", 1, u"亜鵜絵尾", "\xB1\xB3\xB4\xB5", "aueo", 1},
      {"the last gives the focus to the one before", 2, u"亜胃", "\xB1\xB2", "ai", 1},
  };
  for (const auto& c : cases) {
    Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {3, u"鵜絵尾"}}, c.focus);
    // Set to a nonzero value so that the zero expected below can only come from the deletion.
    Data(session_).m_undoCmd = 1;
    Peer::Run(session_, kDeleteClause);
    EXPECT_EQ(c.notation, AllNotation()) << c.what;
    EXPECT_EQ(c.reading, AllReading()) << c.what;
    EXPECT_EQ(c.romaji, AllRomaji()) << c.what;
    EXPECT_EQ(c.newFocus, ce_->PreBunsetuNum) << c.what;
    // One of three clauses is gone, whichever side of the focus it was on, so the two counts must
    // add up to 2.
    EXPECT_EQ(2, ce_->PreBunsetuNum + ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(ce_->CurKanaLen, Data(session_).m_yomiCsr) << c.what << ": the cursor at the end";
    EXPECT_EQ(kEditConverted, Data(session_).m_editState) << c.what;
    EXPECT_EQ(0, Data(session_).m_undoCmd) << c.what << ": nothing left to undo";
    // Every romaji offset still points at its own letter.
    for (short j = 0; j <= ce_->CurKanaLen; ++j) EXPECT_EQ(j, ce_->pRomaAdjust[j]) << c.what << j;
  }
  // A clause before the focus.
  Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {3, u"鵜絵尾"}}, 2);
  // The argument is a clause index from the front of the composition, not from the focus. Removing
  // clause 0 moves the focus index from 2 to 1 while the same text stays focused.
  Peer::PhraseRest(session_, 0);
  EXPECT_EQ(u"胃鵜絵尾", AllNotation());
  EXPECT_EQ(1, ce_->PreBunsetuNum) << "the focus stays on 鵜絵尾";
  EXPECT_EQ(u"鵜絵尾", Notation());
}

TEST_F(PhraseRestTest, DeletingTheOnlyClauseEndsTheComposition) {
  // The voiced mark is a kana byte of its own, so "kanji" gives four kana and the clause length is
  // 4.
  Converted("kanji", {{4, u"漢字"}});
  Peer::Run(session_, kDeleteClause);
  EXPECT_EQ(kEditEmpty, Data(session_).m_editState);
  EXPECT_EQ(0, ce_->CurKanaLen + ce_->PreKanaLen);
  EXPECT_EQ(0, ce_->CurMentionLen + ce_->PreMentionLen);
  EXPECT_EQ(0, ce_->CurBunsetuNum + ce_->PreBunsetuNum);
}

// The character comes off the notation only, and the reading stays as long as the clause has text
// left. 愛上 loses 愛 but keeps both kana, while 亜 empties its clause, so its kana and the clause
// itself go too.
TEST_F(PhraseRestTest, DeleteTakesTheFirstCharacter) {
  const struct {
    const char* what;
    std::vector<quibtest::ScriptedClause> clauses;
    std::u16string notation;
    const char* reading;
    // The state is compared with m_editState as a plain number: 2 where a clause remains, 0 where
    // the composition ends.
    short clauseCount, state;
  } cases[] = {
      {"one unit of a longer clause", {{2, u"愛上"}, {3, u"鵜絵尾"}}, u"上鵜絵尾",
       "\xB1\xB2\xB3\xB4\xB5", 2, 2},
      {"a one-character clause goes with its reading", {{1, u"亜"}, {4, u"胃鵜絵尾"}}, u"胃鵜絵尾",
       "\xB2\xB3\xB4\xB5", 1, 2},
      {"a surrogate pair goes whole", {{2, u"\U0002000B上"}, {3, u"鵜絵尾"}}, u"上鵜絵尾",
       "\xB1\xB2\xB3\xB4\xB5", 2, 2},
      {"a clause of one surrogate pair goes with its reading", {{1, u"\U0002000B"}, {4, u"胃鵜絵尾"}},
       u"胃鵜絵尾", "\xB2\xB3\xB4\xB5", 1, 2},
      {"the last character of the composition", {{5, u"亜"}}, u"", "", 0, 0},
  };
  for (const auto& c : cases) {
    Converted("aiueo", c.clauses);
    Peer::Run(session_, kDelete);
    EXPECT_EQ(c.notation, AllNotation()) << c.what;
    EXPECT_EQ(c.reading, AllReading()) << c.what;
    EXPECT_EQ(c.clauseCount, ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(c.state, Data(session_).m_editState) << c.what;
    if (c.clauseCount > 0) {
      // Notation stops are byte offsets at two bytes per UTF-16 unit. 上鵜絵尾 has 4 units, so the
      // stop behind its second clause must be 8.
      EXPECT_EQ(static_cast<int>(2 * c.notation.size()), ce_->pMentionStopTbl[c.clauseCount])
          << c.what;
      // Five kana were typed, so each side is the number of kana removed: 0 for 愛上, 1 for a clause
      // that went whole.
      EXPECT_EQ(5 - ce_->CurKanaLen, 5 - static_cast<int>(std::string(c.reading).size())) << c.what;
    }
  }
}

TEST_F(PhraseRestTest, CommitOneCommitsTheFirstCharacter) {
  Converted("a", {{1, u"亜"}});
  QUIBCEPACKET p = Key(quibtest::VirtualKey(kCommitOne));
  EXPECT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  EXPECT_EQ(u"亜", ResultText(p));
  EXPECT_EQ(kEditEmpty, Data(session_).m_editState) << "the composition is empty";
  EXPECT_EQ(0, ce_->CurKanaLen);

  // With more text behind it, only 愛 is handed to the host; the rest of its clause stays in the
  // composition, still converted.
  Converted("aiueo", {{2, u"愛上"}, {3, u"鵜絵尾"}});
  p = Key(quibtest::VirtualKey(kCommitOne));
  EXPECT_EQ(u"愛", ResultText(p));
  EXPECT_EQ(u"上鵜絵尾", AllNotation());
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
}

TEST_F(PhraseRestTest, NeitherRunsBehindCommittedClausesOrWhileDelimiting) {
  Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {3, u"鵜絵尾"}}, 1);
  Peer::DestructionOneProc(session_);
  Peer::DecisionOneProc(session_);
  EXPECT_EQ(u"亜胃鵜絵尾", AllNotation()) << "a clause before the focus";
  // The focus is on the first clause this time, so only the delimiting state can hold the two
  // procedures back.
  Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {3, u"鵜絵尾"}});
  Peer::Run(session_, 53);  // into the delimiting state
  ASSERT_EQ(kEditKugiri, Data(session_).m_editState);
  // The reading is taken after the state change, so the comparison covers just the two calls that
  // follow.
  const std::string reading = AllReading();
  Peer::DestructionOneProc(session_);
  Peer::DecisionOneProc(session_);
  EXPECT_EQ(reading, AllReading());
  EXPECT_EQ(kEditKugiri, Data(session_).m_editState);
}

}  // namespace
