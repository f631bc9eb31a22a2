// The kanji-mode key machine over the stand-ins of the editing code: which
// procedure a key runs in each state, the result kinds and how they reach
// the packet, pending host requests, direct characters and the packet
// writers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

using quibtest::KeySession;
using quibtest::kKeyF7;
using quibtest::kWndCandidateList;
using quibtest::VirtualKey;

// A key whose procedure (the case-form expansion, number 66) the tests
// script: they name the result kind it leaves to drive the result paths.
constexpr short kScriptedFno = 66;
// The tests press this key after choosing m_scripted.resultKind and set the kind back to 0
// afterwards, so a later key in the same session does not inherit it.
const WORD kScriptedKey = VirtualKey(kScriptedFno);

class KeyMachineTest : public KeySession {
 protected:
  void SetUp() override {
    // The base SetUp has to come first here, because Data(session_) needs a session to write into.
    KeySession::SetUp();
    Data(session_).m_scripted.scriptedFno = kScriptedFno;
  }
};

TEST_F(KeyMachineTest, KeysRunTheProcedureOfTheirNumber) {
  // inputState, editState and wnd are the state before the key; fno and kind are what it must
  // leave. In fno, -1 stands for a key handled without a function number, such as a typed
  // character, and -2 for a key that has no function in that state.
  const struct {
    const char* what;
    short inputState, editState, wnd;
    WORD key;
    short fno;
    const char* procedure;  // null: no procedure of the editing code runs
    SHORT kind;
  } cases[] = {
      {"reading input: Space converts", 2, 1, -1, QUIBCE_KEY_SPACE, 8, nullptr, 0},
      {"kana lock is ignored", 2, 1, -1, QUIBCE_KEY_CAPS_LOCK | QUIBCE_KEY_SPACE, 8, nullptr, 0},
      {"candidate list: Space is the next candidate", 2, 7, kWndCandidateList, QUIBCE_KEY_SPACE,
       168, nullptr, 0},
      {"candidate list: Enter takes the candidate", 2, 7, kWndCandidateList, QUIBCE_KEY_ENTER, 173,
       nullptr, 0},
      {"clause focus: Esc", 2, 3, -1, QUIBCE_KEY_ESC, 30, nullptr, 0},
      {"clause focus: F7 to katakana", 2, 3, -1, kKeyF7, 13, nullptr, 0},
      {"reading input: F7 to katakana", 2, 1, -1, kKeyF7, 13, nullptr, 0},
      {"composing: flushing commits everything", 2, 2, -1, VirtualKey(244), 29, nullptr, 2},
      {"word deletion: Enter answers yes", 7, 0, -1, QUIBCE_KEY_ENTER, 241, nullptr, 0},
      {"word deletion: flushing flushes", 7, 0, -1, VirtualKey(244), -1, nullptr, 0},
      {"kanji input: a character starts a reading", 1, 0, -1, 'a', -1, nullptr, 0},
      {"kanji input: a key without function goes back", 1, 0, -1, kKeyF7, -2, nullptr, 1},
      {"composing: a key without function is swallowed", 2, 3, -1,
       QUIBCE_KEY_CTRL | QUIBCE_KEY_SHIFT | QUIBCE_KEY_SPACE, -2, nullptr, 0},
      // The mouse runs no function number of its own; a mouse request
      // without a position in the composition changes nothing (what clicks
      // do is the mouse tests' matter).
      {"a mouse event outside the composition", 2, 1, -1, QUIBCE_KEY_MOUSE, 8, nullptr, 0},
  };
  for (const auto& c : cases) {
    Compose(c.editState, c.wnd);
    // Set after Compose so that the row's own value is what the key meets, including the rows in
    // states 1 and 7 that are not composing.
    Data(session_).m_inputState = c.inputState;
    Data(session_).m_fno = 8;  // what a mouse event leaves as it was
    const QUIBCEPACKET p = Key(c.key);
    EXPECT_EQ(c.fno, Data(session_).m_fno) << c.what;
    EXPECT_EQ(c.kind, p.nResultKind) << c.what;
    // The answer to the deletion question ends it.
    if (c.inputState == 7 && c.fno == 241) {
      // Answering the word deletion question puts the session back in state 2, the state the
      // composing rows start from.
      EXPECT_EQ(2, Data(session_).m_inputState) << c.what;
    }
    if (c.procedure != nullptr) {
      EXPECT_TRUE(Data(session_).m_scripted.Called(c.procedure)) << c.what;
    } else {
      EXPECT_FALSE(Data(session_).m_scripted.Called("EditMojiProc")) << c.what;
    }
  }
}

TEST_F(KeyMachineTest, ThrownBackKeyTravelsInTheResult) {
  const QUIBCEPACKET p = Key(kKeyF7);
  EXPECT_EQ(1, p.nResultKind);
  EXPECT_EQ(kKeyF7, p.wRetKeyCode);
  EXPECT_EQ(1, p.wResultLen);
  // A thrown back key fills the result text as if one character had been committed: wRetKeyCode
  // holds the whole key code, while the text holds just its low byte, 0x27 for F7.
  EXPECT_EQ(u'\x27', p.pResultText[0]) << "the key's low byte";
}

class DisabledKeyTest : public KeySession {
 protected:
  void SetUp() override {
    // The table is indexed by function number, and 8 is the number Space gets while a reading is
    // being entered. The other entries stay zero from the initialiser of table_.
    table_[8] = 1;  // conversion
    // disable_ has to be set before the base SetUp runs, the reverse of the order in
    // KeyMachineTest. It refers to a member array, so the table lives as long as the fixture.
    disable_ = table_;
    KeySession::SetUp();
  }
  DWORD table_[CManager::kFuncDisableCount] = {};
};

TEST_F(DisabledKeyTest, ADisabledFunctionSwallowsItsKey) {
  Compose(1);
  // A nonzero start value, so that the 0 expected below can only come from the key's own
  // processing.
  Data(session_).m_increYomiLen = 3;
  const QUIBCEPACKET p = Key(QUIBCE_KEY_SPACE);
  EXPECT_EQ(8, Data(session_).m_fno);
  EXPECT_EQ(0, p.nResultKind) << "swallowed, the display rewritten";
  EXPECT_EQ(1, p.wDisplayValid);
  EXPECT_FALSE(Data(session_).m_scripted.Called("CnvMainPreProc"));
  EXPECT_EQ(0, Data(session_).m_increYomiLen)
      << "the edit bracket still runs to its end: the prediction is refreshed";
}

TEST_F(KeyMachineTest, ResultKindsReachThePacket) {
  // kind is what the procedure leaves, reported is what the packet shows. The two differ for 5, 4
  // and 3: they are reported as 2, 3 and 0, while the other kinds pass unchanged.
  const struct {
    const char* what;
    short kind;
    SHORT reported;
    bool secondPass;  // a second pass runs the undo and redraws the composition
  } cases[] = {
      {"thrown back", 1, 1, false},
      {"commit", 2, 2, false},
      {"commit followed by a key reports a commit", 5, 2, false},
      // The key ended the undo record, so the second pass has nothing to
      // put back; what an undo restores is the undo tests' matter.
      {"an undone commit reports 3 after the undo ran", 4, 3, true},
      {"reconversion passes", 16, 16, false},
      {"decision data passes", 17, 17, false},
      {"an inner kind 3 reports nothing", 3, 0, false},
  };
  for (const auto& c : cases) {
    // All rows share one session, so the composition and the committed text are built afresh
    // before each key.
    Compose(3);
    Committed(u"漢字");
    Data(session_).m_scripted.resultKind = c.kind;
    const QUIBCEPACKET p = Key(kScriptedKey);
    Data(session_).m_scripted.resultKind = 0;
    EXPECT_EQ(c.reported, p.nResultKind) << c.what;
    if (c.secondPass) {
      EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_COMP) << c.what << ": the composition is redrawn";
      EXPECT_EQ(0, Data(session_).m_undoCmd) << c.what;
    }
    if (c.kind == 5) {
      EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_CURSOR) << c.what << ": the composition is redrawn";
    }
  }
}

TEST_F(KeyMachineTest, CommitWritesTextClausesAndHistoryBits) {
  Compose(3);
  // Four characters in two clauses, split as 漢字 and です. The stop tables below place the clause
  // ends.
  Committed(u"漢字です", 2);
  // Stops in the text count bytes at two per character, so 4 and 8 arrive in the packet as the
  // character positions 2 and 4. The reading holds one byte per kana, so its stops go through
  // undivided and the last one stays 6.
  ce_->DEC_MentionStopTbl[1] = 4;
  ce_->DEC_MentionStopTbl[2] = 8;
  ce_->DEC_KanaStopTbl[1] = 4;
  ce_->DEC_KanaStopTbl[2] = 6;
  Data(session_).m_resultYomiLen = 6;
  // 0x41 has a bit above the low six; masked with 0x3F it leaves 1, the kind expected for the
  // first clause.
  Data(session_).m_resultClauseAttr[0] = 0x41;
  Data(session_).m_resultClauseAttr[1] = 2;
  ce_->DEC_WordInfo[1].AssocIdx = 1;  // the second clause carries association data
  Data(session_).m_scripted.resultKind = 2;
  const QUIBCEPACKET p = Key(kScriptedKey);
  Data(session_).m_scripted.resultKind = 0;
  ASSERT_EQ(2, p.nResultKind);
  EXPECT_EQ(u"漢字です", ResultText(p));
  EXPECT_EQ(6, p.wResultReadLen);
  ASSERT_EQ(2, p.wResultClauseCount);
  EXPECT_EQ(0u, p.pResultClause[0]);
  EXPECT_EQ(2u, p.pResultClause[1]);
  EXPECT_EQ(4u, p.pResultClause[2]);
  EXPECT_EQ(6u, p.pResultReadingClause[2]);
  EXPECT_EQ(1, p.pResultClauseKind[0]) << "kinds are 6 bits";
  EXPECT_EQ(2, p.pResultClauseKind[1]);
  // 0x09 is two bits together, 0x01 and 0x08. The second one depends on the AssocIdx set for the
  // second clause above.
  EXPECT_EQ(0x09, p.wHistoryBits) << "history, and execute for the association record";
  // For a commit, wRetKeyCode carries the first character of the text and not the key that was
  // pressed.
  EXPECT_EQ(u'漢', p.wRetKeyCode);
  EXPECT_NE(0, p.wChangeBits & 0x0010) << "a result is present";
}

TEST_F(KeyMachineTest, SingleCharacterCommitKeepsOneCharacter) {
  // Mode 1 keeps the first character of the text and mode 2 the last. A surrogate pair is kept
  // whole, so the reported text may be two UTF-16 units long.
  const struct {
    const char* what;
    BYTE mode;
    std::u16string text;
    std::u16string reported;
  } cases[] = {
      {"first character", 1, u"ab", u"a"},
      {"first character, a surrogate pair", 1, u"\U0001F600x", u"\U0001F600"},
      {"last character", 2, u"xy", u"y"},
      {"last character, a surrogate pair", 2, u"x\U0001F600", u"\U0001F600"},
  };
  for (const auto& c : cases) {
    Compose(3);
    Committed(c.text);
    Data(session_).m_singleCharCommit = c.mode;
    Data(session_).m_scripted.resultKind = 2;
    const QUIBCEPACKET p = Key(kScriptedKey);
    Data(session_).m_scripted.resultKind = 0;
    Data(session_).m_singleCharCommit = 0;
    EXPECT_EQ(c.reported, ResultText(p)) << c.what;
    EXPECT_EQ(20, p.pResultClauseKind[0]) << c.what;
    // The clause ends at 1 in every row, also where the one character kept is a surrogate pair of
    // two units.
    EXPECT_EQ(1u, p.pResultClause[1]) << c.what;
  }
}

TEST_F(KeyMachineTest, UndoneCommitCountsCharacters) {
  Compose(3);
  // Four UTF-16 units but three characters: a, the pair, and b. The length reported with an undo
  // is therefore 3, not 4.
  Committed(u"a\U0001F600b");
  Data(session_).m_scripted.resultKind = 4;
  const QUIBCEPACKET p = Key(kScriptedKey);
  Data(session_).m_scripted.resultKind = 0;
  EXPECT_EQ(3, p.nResultKind);
  EXPECT_EQ(3, p.wResultLen) << "the surrogate pair counts once";
  EXPECT_EQ(264, p.wRetKeyCode) << "the undo key";
}

TEST_F(KeyMachineTest, ExecutableCommitIsHandedToTheHost) {
  Data(session_).m_execSubstMode = 1;
  Compose(3);
  Committed(u"http://a.b");
  // The notation length is in bytes: the ten characters of the text take 20.
  ce_->DEC_WordInfo[0].WordHyoLen = 20;
  ce_->DEC_WordInfo[0].TangoNo = 0x1000000;
  // Cleared beforehand so that the 1 checked at the end must have been set by this key.
  Data(session_).m_dicClosed = 0;
  Data(session_).m_scripted.resultKind = 2;
  const QUIBCEPACKET p = Key(kScriptedKey);
  Data(session_).m_scripted.resultKind = 0;
  // nResultKind is signed, so kinds with the top bit set compare equal only after the cast: 0x8601
  // is 34305 as a WORD but -31231 as a SHORT.
  EXPECT_EQ(static_cast<SHORT>(0x8601), p.nResultKind);
  EXPECT_EQ(1u, Data(session_).m_dicClosed) << "the dictionaries are closed first";
}

TEST_F(KeyMachineTest, PendingHostRequestsBecomeTheResultKind) {
  // The kind is no fixed offset from the function number: 181 (0xB5) answers with low byte 0xC5,
  // while 157 (0x9D) answers with 0x9D. Each request therefore needs its own row.
  const struct {
    const char* what;
    int fno;
    WORD kind;
    bool closes;
  } cases[] = {
      {"palette customisation closes the dictionaries", 181, 0x86C5, true},
      {"synchronisation information does not", 177, 0x86C1, false},
      {"date palette", 229, 0x86F5, false},
      {"extension context", 157, 0x869D, false},
  };
  for (const auto& c : cases) {
    Data(session_).m_dicClosed = 0;
    const QUIBCEPACKET p = Key(VirtualKey(c.fno));
    EXPECT_EQ(static_cast<SHORT>(c.kind), p.nResultKind) << c.what;
    EXPECT_EQ(c.closes ? 1u : 0u, Data(session_).m_dicClosed) << c.what;
    // The pending request is used up when it is reported; left standing, it could be reported
    // again for a later key.
    EXPECT_EQ(0, Data(session_).m_launchFno) << c.what;
  }
}

TEST_F(KeyMachineTest, SiblingComponentCommandsNeedTheirEnableBit) {
  // Functions 145 and 146 stand for items 1 and 2, and the item number is the low byte of the
  // result: 0x8401 and 0x8402.
  QUIBCEPACKET p = Key(VirtualKey(145));
  EXPECT_EQ(0, p.nResultKind) << "item 1 not enabled";
  EXPECT_EQ(0, Send(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, 1).wArg[0]) << "enable item 1";
  p = Key(VirtualKey(145));
  EXPECT_EQ(static_cast<SHORT>(0x8401), p.nResultKind);
  EXPECT_EQ(0x8401, p.wKeyCode);
  p = Key(VirtualKey(146));
  EXPECT_EQ(0, p.nResultKind) << "item 2 still not enabled";
  // Item 2 has still not been enabled. Only the composition changes between this press and the one
  // before, so that alone lets the command through.
  Compose(1);
  p = Key(VirtualKey(146));
  EXPECT_EQ(static_cast<SHORT>(0x8402), p.nResultKind) << "while composing every item runs";
}

TEST_F(KeyMachineTest, WordProcessorKeysAnswerTheirList) {
  Data(session_).m_sKeyCode[0] = kKeyF7;
  // The key sits in slot 2 here and in slot 0 of the other list, yet both answers have a low byte
  // of 0: the kind tells which list matched, not the position in it.
  Data(session_).m_tKeyCode[2] = QUIBCE_KEY_ESC;
  Compose(1);
  EXPECT_EQ(static_cast<SHORT>(0x8100), Key(kKeyF7).nResultKind);
  EXPECT_EQ(1, Data(session_).m_ferndocLast);
  EXPECT_EQ(static_cast<SHORT>(0x8200), Key(QUIBCE_KEY_ESC).nResultKind);
  EXPECT_EQ(2, Data(session_).m_ferndocLast);
  // F7 is still in the first list, but in state 1 the list is not consulted and the key is thrown
  // back as kind 1.
  Data(session_).m_inputState = 1;
  EXPECT_EQ(1, Key(kKeyF7).nResultKind) << "only while composing";
}

TEST_F(KeyMachineTest, DirectCharacterIsTypedWithItsMarkInASecondRun) {
  // ガ has no single half-width form. It becomes 0xB6 for ｶ and 0xDE for the voiced mark, and the
  // mark is typed by a second run of the key machine.
  const QUIBCEPACKET p = Key(QUIBCE_KEY_DIRECT_CHAR, u'ガ');
  EXPECT_EQ(0, p.nResultKind);
  ASSERT_EQ(2, ce_->CurKanaLen) << "the base kana, then the voiced mark";
  EXPECT_EQ(0xB6, ce_->pKanaString[0]);
  EXPECT_EQ(0xDE, ce_->pKanaString[1]);
  EXPECT_EQ(-1, ce_->pRomaAdjust[1]) << "the mark belongs to the kana's unit";
  // The key code left behind is that of the second run, the mark, and not the direct character key
  // that was sent.
  EXPECT_EQ(0xDE, Data(session_).m_keyCode);
  EXPECT_EQ(1, ce_->InputAttr) << "the input mode comes back";
}

TEST_F(KeyMachineTest, DirectCharacterWithoutAnEightBitFormIsCommittedAlone) {
  // Half of a surrogate pair, which has no 8-bit kana to type. It goes out at once as a commit and
  // no composition is started.
  const QUIBCEPACKET p = Key(QUIBCE_KEY_DIRECT_CHAR, 0xD83D);
  EXPECT_EQ(2, p.nResultKind);
  EXPECT_EQ(std::u16string(1, 0xD83D), ResultText(p));
  EXPECT_EQ(20, p.pResultClauseKind[0]) << "a clause of one direct character";
  EXPECT_EQ(1, p.wResultClauseCount);
}

TEST_F(KeyMachineTest, SecondPassAppendsUpToOneHundredCharacters) {
  QUIBCEPACKET packet = {};
  Peer::phraseSet01(session_, &packet, 0);
  // One below the limit of 100, so the first character appended still fits and the second does
  // not. The reading length of 3 makes index 3 the next free reading byte, and the single clause
  // makes index 1 the next clause.
  packet.wResultLen = 99;
  packet.wResultReadLen = 3;
  packet.wResultClauseCount = 1;
  // With this flag set, KanWritePack adds to the result already in the packet: lengths and clause
  // count go up by one from the values set above.
  Data(session_).m_secondPass = 1;
  Peer::DBCrtn(session_, u'x');
  Peer::KanWritePack(session_, &packet);
  EXPECT_EQ(100, packet.wResultLen);
  EXPECT_EQ(4, packet.wResultReadLen);
  EXPECT_EQ(2, packet.wResultClauseCount);
  EXPECT_EQ('x', ce_->DEC_KanaString[3]) << "its reading byte";
  EXPECT_EQ(20, Data(session_).m_resultClauseKind[1]);
  Peer::DBCrtn(session_, u'y');
  Peer::KanWritePack(session_, &packet);
  EXPECT_EQ(100, packet.wResultLen) << "nothing past 100";
  Data(session_).m_secondPass = 0;
}

TEST_F(KeyMachineTest, AutomaticConversionKeyKeepsItsModeForTheComposition) {
  // Calls QUIBcmmu directly because this request differs from the one for an ordinary key; the
  // answer 1 means the call succeeded, also for a key that is thrown back.
  auto autoKey = [&](WORD key) {
    QUIBCEPACKET packet = {};
    packet.wKeyCode = key;
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY_AUTO_HEN, session_, &packet));
  };
  ce_->HenMode = 0;
  autoKey(kKeyF7);  // goes back to the application
  EXPECT_EQ(0, ce_->HenMode) << "no composition came of it: restored at once";
  EXPECT_EQ(0, Data(session_).m_henOverride);

  // A composition that the key started (the editing code moves the state).
  Data(session_).m_henOverride = 1;
  // The mode to return to. It differs from the current mode 2, so the checks below can tell a kept
  // mode from a restored one.
  Data(session_).m_savedHenMode = 0;
  ce_->HenMode = 2;
  Compose(1);
  autoKey('k');
  EXPECT_EQ(2, ce_->HenMode) << "automatic conversion while the composition lasts";
  // State 1 again, as when the composition has ended. The restore happens while the next key is
  // processed, not when the state changes.
  Data(session_).m_inputState = 1;
  autoKey(kKeyF7);
  EXPECT_EQ(0, ce_->HenMode) << "restored once the session is back at an empty composition";
  EXPECT_EQ(0, Data(session_).m_henOverride);
}

TEST_F(KeyMachineTest, AFailingProcedureAnswersZeroAndTheSessionGoesOn) {
  Compose(3);
  // Makes the scripted procedure fail when the key reaches it. The name is cleared again before
  // the second press, which then has to run normally in the same session.
  Data(session_).m_scripted.failIn = "ScriptedProcedure";
  QUIBCEPACKET packet = {};
  packet.wKeyCode = kScriptedKey;
  // The failure shows in the return value of QUIBcmmu, so the request is sent here by hand instead
  // of through Key, which hands back the packet.
  EXPECT_EQ(0, QUIBcmmu(QUIBCE_REQ_KEY, session_, &packet));
  Data(session_).m_scripted.failIn = nullptr;
  EXPECT_TRUE(session_->IsUsable());
  const QUIBCEPACKET p = Key(kScriptedKey);
  EXPECT_EQ(0, p.nResultKind);
  EXPECT_TRUE(Data(session_).m_scripted.Called("ScriptedProcedure"));
  EXPECT_EQ(1, p.wDisplayValid);
}

}  // namespace
