// The request cycle and the request-code dispatch: on/off control, the
// display fill and its candidate-window command, the clause tables, the
// argument-word convention and the key path before the key machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/correct_history.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

using quibtest::KeySession;
using quibtest::kKeyF7;
using quibtest::VirtualKey;

// The tests send requests and keys to a session that starts switched on, then compare the answer
// packet with the session's own state. Where a step of the cycle has many cases, its inputs are
// written straight into the session data and the step is called through the peer class, without a
// request around it. Change bits gather in the session and pass to the host in the packet, so
// several tests send a second request to see that a change is not reported again.
class CycleTest : public KeySession {
 protected:
  // A failed assertion leaves this helper but not the test that called it, so the caller's later
  // checks would still run.
  void Off() {
    Send(QUIBCE_REQ_KANJI_OFF);
    ASSERT_EQ(0, Data(session_).m_onFlag);
  }
};

TEST_F(CycleTest, OnAndOffRequestsAnswerWhatTheyFind) {
  QUIBCEPACKET p = Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(1, p.nResultKind) << "already on";
  EXPECT_EQ(1, Data(session_).m_inputState);
  // The answer word gives the state before the request, whereas a result kind of 1 above and 0
  // below tells how the request itself ended.
  p = Send(QUIBCE_REQ_KANJI_OFF);
  EXPECT_EQ(1, p.wArg[0]) << "it was on";
  EXPECT_EQ(0, Data(session_).m_inputState);
  p = Send(QUIBCE_REQ_KANJI_OFF);
  EXPECT_EQ(0, p.nResultKind) << "off while off";
  EXPECT_EQ(0, Data(session_).m_onFlag);
  Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(1, Data(session_).m_onFlag);
  EXPECT_EQ(1, Data(session_).m_inputState);
}

TEST_F(CycleTest, KeysWhileOff) {
  Off();
  const struct {
    const char* what;
    WORD key;
    SHORT kind;
    const char* runs;
  } cases[] = {
      {"a character goes back to the application", 'a', 1, nullptr},
      {"the off key goes back", QUIBCE_KEY_KANA, 1, nullptr},
      {"reconversion asks the host", QUIBCE_KEY_SHIFT | QUIBCE_KEY_CONVERT, 16, nullptr},
      {"a virtual key enabled while off runs", VirtualKey(73), 0, nullptr},
      {"a virtual key not enabled while off goes back", VirtualKey(8), 1, nullptr},
      {"a mouse event goes back", QUIBCE_KEY_MOUSE, 1, nullptr},
  };
  // 12 is a marker value. It lets the check after the loop prove that the virtual key really ran,
  // since its result kind alone would not show that.
  ce_->InputAttr = 12;
  for (const auto& c : cases) {
    const QUIBCEPACKET p = Key(c.key);
    EXPECT_EQ(c.kind, p.nResultKind) << c.what;
    if (c.runs != nullptr) {
      EXPECT_TRUE(Data(session_).m_scripted.Called(c.runs)) << c.what;
    }
    // Running a function or asking the host must not switch input on as a side effect.
    EXPECT_EQ(0, Data(session_).m_inputState) << c.what;
  }
  EXPECT_EQ(1, ce_->InputAttr) << "number 73 (hiragana display) ran while off";
  // The second argument carries the character itself, and it comes back as committed text with
  // kind 2 instead of being returned as a key.
  const QUIBCEPACKET p = Key(QUIBCE_KEY_DIRECT_CHAR, u'字');
  EXPECT_EQ(2, p.nResultKind) << "a direct character is committed while off";
  EXPECT_EQ(u"字", ResultText(p));
}

TEST_F(CycleTest, OnlyDisplayCodesFillTheDisplay) {
  const struct {
    unsigned short code;
    WORD valid;
  } cases[] = {{QUIBCE_REQ_REDISPLAY, 1},
               {QUIBCE_REQ_KEY, 1},
               {QUIBCE_REQ_SET_KUTO_DATA, 1},
               {QUIBCE_REQ_SET_CONVERSION_TYPE, 1},
               {3, 0},  // no handler
               {QUIBCE_REQ_SET_SPACE_FNC, 0},
               {QUIBCE_REQ_FUNCTION_KEY_INFO, 0},
               {QUIBCE_REQ_SET_QUIB_CSTM_DATA, 0}};
  for (const auto& c : cases) {
    // The bit is planted before each request. A code that fills the display must hand it over, the
    // others must leave it out of the packet, and in both cases the session ends with none
    // pending.
    Data(session_).m_changeBits = 0x0100;
    const QUIBCEPACKET p = Send(c.code);
    EXPECT_EQ(c.valid, p.wDisplayValid) << c.code;
    EXPECT_EQ(c.valid ? 0x0100 : 0, p.wChangeBits & 0x0100) << c.code;
    EXPECT_EQ(0, Data(session_).m_changeBits) << c.code << ": cleared after the request";
  }
}

TEST_F(CycleTest, ChangeBitsWaitForTheAnswerToADecisionDataRequest) {
  // A converted clause and the switch that asks the host for its decision
  // data before the next candidate.
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  // With this switch on, the space key stops at a question to the host, kind 17, before the next
  // candidate is chosen.
  ce_->DecHisCnvSw = 1;
  Data(session_).m_changeBits = 0x0100;
  QUIBCEPACKET p = Key(QUIBCE_KEY_SPACE);
  ce_->DecHisCnvSw = 0;
  EXPECT_EQ(17, p.nResultKind);
  // This is the exception to clearing after a request: the display is not finished until the host
  // has answered, so bits dropped here would never reach it.
  EXPECT_EQ(0x0100, Data(session_).m_changeBits & 0x0100) << "kept for request 294";
  // The host's reply completes the interrupted key, and the bits kept since then go out with it
  // and are cleared.
  p = Send(QUIBCE_REQ_SET_RESULT_STC_CLASS);
  EXPECT_NE(0, p.wChangeBits & 0x0100);
  EXPECT_EQ(0, Data(session_).m_changeBits);
}

TEST_F(CycleTest, AnErrorMessageLastsUntilTheNextKey) {
  // Bit 0x8000 is set on top of guide word 80 to make it the error form that survives requests
  // other than keys.
  Data(session_).m_guideMsgWord = 0x8000 | 80;
  Send(QUIBCE_REQ_SET_SPACE_FNC, 0xFFFF);
  EXPECT_EQ(0x8000 | 80, Data(session_).m_guideMsgWord) << "an option request leaves it";
  const QUIBCEPACKET p = Key('a');
  EXPECT_EQ(0, Data(session_).m_guideMsgWord) << "the guide line is drawn again, empty";
  // The guide bit together with a length of 0 tells the host to redraw the line as empty; without
  // the bit the old text would stay on screen.
  EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_GUIDE);
  EXPECT_EQ(0, p.wGuideLen);
}

TEST_F(CycleTest, ArgumentWordByHandler) {
  // Argument and answer share one word of the packet. A 7 that comes back as 7 shows that nothing
  // touched it, 0 that a handler started from a cleared word, and 0xFFFF that the request was
  // refused. An option handler instead answers the value it replaced, here 15.
  const struct {
    const char* what;
    unsigned short code;
    WORD argument;
    WORD answer;
    const char* handler;
  } cases[] = {
      {"reserved", QUIBCE_REQ_RESERVED_52, 7, 0xFFFF, nullptr},
      {"reserved", QUIBCE_REQ_RESERVED_274, 7, 0xFFFF, nullptr},
      {"no handler", 3, 7, 7, nullptr},
      {"no handler above 1024", 2000, 7, 7, nullptr},
      {"a handler answers from 0", QUIBCE_REQ_DIC_OPEN, 7, 0, nullptr},
      {"a dictionary command that fails is refused", QUIBCE_REQ_SET_FILENAME, 7, 0xFFFF,
       nullptr},
      {"no kanji information without its library", QUIBCE_REQ_GET_KANJI_INFO, 7, 0xFFFF,
       nullptr},
      {"reconversion without units is refused", QUIBCE_REQ_CHECK_RE_CONVERT_STRING, 9, 0xFFFF,
       nullptr},
      {"same conversion as 261: a kind above 1", QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT_OLD, 4,
       0xFFFF, nullptr},
      {"option by table: previous value", QUIBCE_REQ_SET_SPACE_FNC, 3, 15, nullptr},
      {"state: machine may be switched", QUIBCE_REQ_STAT_SENCE, 7, 0, nullptr},
  };
  for (const auto& c : cases) {
    Data(session_).m_scripted.Clear();
    EXPECT_EQ(c.answer, Send(c.code, c.argument).wArg[0]) << c.what;
    if (c.handler != nullptr) {
      EXPECT_TRUE(Data(session_).m_scripted.Called(c.handler)) << c.what;
    }
  }
  QUIBCEPACKET p = Send(QUIBCE_REQ_FUNCTION_KEY_INFO, 9);
  // This answer is a pointer into the session's mapped data, so the argument word beside it is
  // just cleared.
  EXPECT_EQ(Data(session_).m_pMapData->FKeyInfo, p.pArg[0]);
  EXPECT_EQ(0, p.wArg[0]);
}

TEST_F(CycleTest, InputControlKeysNeedThePermission) {
  // Convert in kanji input is number 87, a machine key: it switches to
  // half-width input.
  Key(QUIBCE_KEY_CONVERT);
  // The machine and the state have separate numbering: half-width input is machine 2 but state 3.
  EXPECT_EQ(2, Data(session_).m_inputMachine);
  EXPECT_EQ(3, Data(session_).m_inputState);
  // The request answers the machine it found, 2, and sets machine 1, whose state is also 1.
  EXPECT_EQ(2, Send(QUIBCE_REQ_SET_ROT_MODE_F, 1).wArg[0]) << "back to kanji input";
  ASSERT_EQ(1, Data(session_).m_inputState);
  // Without the permission the key is not swallowed: it skips the switch and goes on to the key
  // machine under the same number, 87.
  Data(session_).m_imValid = 0;
  Key(QUIBCE_KEY_CONVERT);
  EXPECT_EQ(1, Data(session_).m_inputMachine) << "without the permission";
  EXPECT_EQ(87, Data(session_).m_fno) << "the key machine sees it";
  Data(session_).m_imValid = 1;
  // Once text is being composed the same key maps to number 8, so it cannot switch the machine
  // even with the permission given back.
  Compose(1);
  Key(QUIBCE_KEY_CONVERT);
  EXPECT_EQ(1, Data(session_).m_inputMachine) << "composing: not an input-control key";
  EXPECT_EQ(8, Data(session_).m_fno);
}

TEST_F(CycleTest, KeyTestAnswersWhetherTheSessionUsesAKey) {
  const struct {
    const char* what;
    short inputState;
    WORD key;
    // The sense is inverted: 0 means the session would use the key and 1 that it would not.
    SHORT unused;
  } cases[] = {
      {"kanji input: a character is used", 1, 'a', 0},
      {"kanji input: a key without function is not", 1, kKeyF7, 1},
      {"kanji input: a function key is", 1, QUIBCE_KEY_SHIFT | QUIBCE_KEY_CONVERT, 0},
      {"composing: every key is", 2, kKeyF7, 0},
      {"off: nothing is", 0, 'a', 1},
  };
  for (const auto& c : cases) {
    // The state is set by hand, so the same key can be compared in two states: kKeyF7 is unused in
    // state 1 and used in state 2.
    Data(session_).m_inputState = c.inputState;
    QUIBCEPACKET packet = {};
    packet.wKeyCode = c.key;
    ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY_TEST, session_, &packet));
    EXPECT_EQ(c.unused, packet.nResultKind) << c.what;
  }
}

TEST_F(CycleTest, CommitKeyByteFollowsTheKeysOfHalfWidthAndTheKeypad) {
  CConvertEngine* ce = ce_;
  // The commit byte is a side effect of the key test, so the helper returns it from the engine and
  // ignores the packet's verdict.
  auto test = [&](short state, WORD key) {
    Data(session_).m_inputState = state;
    QUIBCEPACKET packet = {};
    packet.wKeyCode = key;
    QUIBcmmu(QUIBCE_REQ_KEY_TEST, session_, &packet);
    return ce->HankakuKakuteiCode;
  };
  EXPECT_EQ('a', test(3, 'a')) << "half-width input: a character";
  EXPECT_EQ(0, test(3, kKeyF7)) << "a function key clears it";
  // A marker of 9 separates a byte left alone from one that was cleared, which the previous check
  // expects to be 0.
  ce->HankakuKakuteiCode = 9;
  EXPECT_EQ(9, test(1, 0x0231)) << "a keypad digit without the options";
  Data(session_).m_tenKeyInputMode = 1;
  // The byte stored is the low half of the key code: 0x0231 gives 0x31.
  EXPECT_EQ(0x31, test(1, 0x0231)) << "with the keypad options";
  // A key request with word 40 forces it for a character.
  Data(session_).m_inputState = 1;
  QUIBCEPACKET packet = {};
  packet.wKeyCode = 'q';
  // A value other than the key's own character shows which of the two was taken.
  packet.nHanCommitKey = 'z';
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY, session_, &packet));
  EXPECT_EQ('z', ce->HankakuKakuteiCode);
}

TEST_F(CycleTest, CandidateWindowCommand) {
  const struct {
    const char* what;
    short inputState;
    // These are the window request as of the last answer and the one the current request has left;
    // the step compares them.
    WORD before, now;
    unsigned short code;
    WORD kohoCount;
    WORD after;
    // The high byte packs the old request and the low byte the resulting one, each by combining
    // its two halves. For example 0x8011 packs to 0x91, so hiding an open list gives 0x8091. The
    // input-mode menu differs: its low byte is the menu's 0x40 although the list request stays
    // 0x8000.
    WORD field14;
    // 0x1000 reports that a list appears and 0x2000 that it goes away, whether closed or hidden. A
    // list that stays as it was sets neither.
    WORD changeBits;
    // A menu raised by a key is reported here as 0x8500 plus its packed request, so 0x2003 becomes
    // 0x8523.
    SHORT kind;
  } cases[] = {
      {"unchanged list", 2, 0x8000, 0x8000, QUIBCE_REQ_KEY, 3, 0x8000, 0x8080, 0, 0},
      {"a list opens", 2, 0xFFFF, 0x8000, QUIBCE_REQ_KEY, 3, 0x8000, 0xFF80, 0x1000, 0},
      {"the list closes", 2, 0x8000, 0xFFFF, QUIBCE_REQ_KEY, 3, 0xFFFF, 0x80FF, 0x2000, 0},
      {"half-width input hides a list", 3, 0x8000, 0x8000, QUIBCE_REQ_KEY, 3, 0x8011, 0x8091,
       0x2000, 0},
      {"a hidden list without candidates closes", 2, 0x8011, 0x8011, QUIBCE_REQ_KEY, 0, 0xFFFF,
       0x91FF, 0x2000, 0},
      {"a commit leaves an open list without candidates: it closes", 2, 0x8000, 0x8000, QUIBCE_REQ_KEY, 0,
       0xFFFF, 0x80FF, 0x2000, 0},
      {"so does a list opened at once", 2, 0x8001, 0x8001, QUIBCE_REQ_KEY, 0, 0xFFFF, 0x81FF, 0x2000, 0},
      {"a menu with bit 0x2000 returns to the list", 2, 0xFFFF, 0x2003, QUIBCE_REQ_KEY, 0, 0xFFFF,
       0xFFFF, 0, static_cast<SHORT>(0x8523)},
      {"the input-mode menu keeps an open list", 2, 0x8000, 0x4000, QUIBCE_REQ_KEY, 3, 0x8000,
       0x8040, 0, static_cast<SHORT>(0x8540)},
      {"word registration closes the list", 2, 0x8000, 0x4003, QUIBCE_REQ_KEY, 3, 0xFFFF, 0x80FF,
       0x2000, static_cast<SHORT>(0x8543)},
      {"a menu is reported only with a key", 2, 0xFFFF, 0x2003, QUIBCE_REQ_REDISPLAY, 0, 0x2003,
       0xFF23, 0, 0},
  };
  // The step rewrites the request and adds change bits, so every input is set anew for each case.
  for (const auto& c : cases) {
    Data(session_).m_inputState = c.inputState;
    Data(session_).m_wndRequestOrg = static_cast<short>(c.before);
    Data(session_).m_wndRequest = static_cast<short>(c.now);
    Data(session_).m_kohoCount = c.kohoCount;
    Data(session_).m_changeBits = 0;
    QUIBCEPACKET packet = {};
    Peer::CandWndCmdSet(session_, c.code, &packet);
    EXPECT_EQ(c.after, static_cast<WORD>(Data(session_).m_wndRequest)) << c.what;
    EXPECT_EQ(c.field14, packet.wCandWndCmd) << c.what;
    EXPECT_EQ(c.changeBits, Data(session_).m_changeBits) << c.what;
    EXPECT_EQ(c.kind, packet.nResultKind) << c.what;
  }
  // Changed contents are reported only while a list request is in force.
  Data(session_).m_candContentsChanged = 1;
  // With a menu request in force the flag has to stay set, or the change would be lost before a
  // list could show it.
  Data(session_).m_wndRequestOrg = Data(session_).m_wndRequest = 0x2003;
  QUIBCEPACKET packet = {};
  Peer::CandWndCmdSet(session_, QUIBCE_REQ_REDISPLAY, &packet);
  EXPECT_EQ(1, Data(session_).m_candContentsChanged);
  Data(session_).m_wndRequestOrg = Data(session_).m_wndRequest = static_cast<short>(0x8000);
  Peer::CandWndCmdSet(session_, QUIBCE_REQ_REDISPLAY, &packet);
  // Now that a list request is in force, the flag turns into bit 0x4000 and is used up.
  EXPECT_EQ(0x4000, Data(session_).m_changeBits & 0x4000);
  EXPECT_EQ(0, Data(session_).m_candContentsChanged);
}

TEST_F(CycleTest, ClauseTablesOfTheComposition) {
  CConvertEngine* ce = ce_;
  // Two clauses: reading bytes 0-4 and 4-6, notation bytes 0-4 and 4-6.
  const short kana[] = {0, 4, 6}, notation[] = {0, 4, 6};
  std::memcpy(ce->KanaStopTbl, kana, sizeof kana);
  std::memcpy(ce->MentionStopTbl, notation, sizeof notation);
  ce->PreBunsetuNum = 0;
  ce->CurBunsetuNum = 2;
  ce->PreKanaLen = 0;
  ce->CurKanaLen = 6;
  Data(session_).m_compLen = 6;  // bytes: three characters
  // Attributes are stored per character, and here just the first character of each clause is set:
  // character 0 for the first and character 2 for the second.
  Data(session_).m_compAttr[0] = 2;
  Data(session_).m_compAttr[2] = 1;
  QUIBCEPACKET packet = {};
  Data(session_).m_editState = kEditConverted;
  Peer::CompositionInfoSet(session_, &packet);
  const DWORD* chars = Data(session_).m_compClause;
  const DWORD* bytes = Data(session_).m_compReadClause;
  EXPECT_EQ(0u, chars[0]);
  // Notation stops are bytes and this table counts characters, so 4 and 6 become 2 and 3. The
  // reading table keeps bytes.
  EXPECT_EQ(2u, chars[1]);
  EXPECT_EQ(3u, chars[2]);
  EXPECT_EQ(4u, bytes[1]);
  EXPECT_EQ(6u, bytes[2]);
  EXPECT_EQ(2, Data(session_).m_compReadAttr[0]) << "reading bytes take their clause's attribute";
  EXPECT_EQ(1, Data(session_).m_compReadAttr[5]);

  // Reading input: the typed reading forms one clause of its own.
  Data(session_).m_editState = kEditReading;
  // With no converted clause in the tables, the single clause must span the whole composition: 3
  // characters and 6 reading bytes.
  ce->CurBunsetuNum = 0;
  packet = QUIBCEPACKET{};
  Peer::CompositionInfoSet(session_, &packet);
  EXPECT_EQ(3u, chars[1]);
  EXPECT_EQ(6u, bytes[1]);
  EXPECT_EQ(1, packet.wCompClauseCount);
  // The previous call left 1 in this place, so a 0 shows that the attributes are written again and
  // not just added to.
  EXPECT_EQ(0, Data(session_).m_compReadAttr[5]);

  // Clause counts past the tables are clipped.
  Data(session_).m_editState = kEditConverted;
  // The count is far larger than the tables filled above. No value is compared afterwards; what
  // matters is that the call comes back.
  ce->CurBunsetuNum = 30000;
  Peer::CompositionInfoSet(session_, &packet);
  SUCCEED();
}

TEST_F(CycleTest, GuideLineColumnsAndSelection) {
  const struct {
    std::u16string text;
    short columns;
    short fit;
  } cases[] = {{u"abc", 2, 2}, {u"あいう", 3, 1}, {u"aｱあb", 4, 3}, {u"ab", 10, 2}, {u"", 5, 0}};
  // A full-width character takes two columns and is counted only if it fits whole. Three columns
  // hold one of あいう, since a second would need four, while aｱあ fills exactly 1 + 1 + 2 columns. A
  // short or empty text ends the count early.
  for (const auto& c : cases) {
    EXPECT_EQ(c.fit, Peer::DispClmToCtr(session_, c.columns, c.text.c_str())) << c.columns;
  }
  Data(session_).m_guideMsgWordOrg = 0;
  Data(session_).m_guideMsgWord = 80;
  // Selections are bit masks. The items now combine to 0x4 | 0x2 = 0x6 against the old 0x3, so 0x4
  // is newly selected, 0x1 is lost and 0x2 is unchanged.
  Data(session_).m_guideSelOrg = 0x3;
  Data(session_).m_guideItem[0] = 0x4;
  Data(session_).m_guideItem[1] = 0x2;
  EXPECT_EQ(1, Peer::SysLIndxCheck(session_)) << "item 1 lost its selection";
  EXPECT_EQ(0x6, Data(session_).m_guideSel);
  EXPECT_EQ(0x4, Data(session_).m_guideNewSel);
  EXPECT_EQ(0x1, Data(session_).m_guideDeSel);
  Data(session_).m_guideMsgWordOrg = 80;
  // Without a guide word the items are ignored, although they still hold their bits from the case
  // above.
  Data(session_).m_guideMsgWord = 0;
  EXPECT_EQ(0, Peer::SysLIndxCheck(session_));
  EXPECT_EQ(0, Data(session_).m_guideSel) << "no guide line: nothing selected";
}

TEST_F(CycleTest, StateInitialisationStartsTheStateOfTheMachine) {
  const struct {
    BYTE machine;
    // A nonzero value sends the session back from machine 3 before the state is chosen: 1 leads to
    // machine 1 and 2 to machine 4. The state then belongs to the new machine.
    WORD symbolReturn;
    BYTE machineAfter;
    short state;
  } cases[] = {{1, 0, 1, 1}, {2, 0, 2, 3}, {3, 0, 3, 6}, {4, 0, 4, 4},
               {0, 0, 0, 1}, {3, 1, 1, 1}, {3, 2, 4, 4}, {9, 0, 9, 1}};
  for (const auto& c : cases) {
    Data(session_).m_inputMachine = c.machine;
    Data(session_).m_symbolReturn = c.symbolReturn;
    Peer::statusInit(session_);
    EXPECT_EQ(c.machineAfter, Data(session_).m_inputMachine) << int{c.machine};
    // Machines outside 1 to 4 keep their number but start in state 1, as the cases 0 and 9 show.
    EXPECT_EQ(c.state, Data(session_).m_inputState) << int{c.machine};
    EXPECT_EQ(kEditEmpty, Data(session_).m_editState);
  }
}

TEST_F(CycleTest, StatusFieldsOfTheDisplay) {
  // Machine and state are set directly, so it is the display fill that has to notice the new mode.
  Data(session_).m_inputMachine = 3;
  Data(session_).m_inputState = 6;
  QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  // The exchange applies to the packet alone. Code that compares this byte with the session's
  // machine number has to swap 3 and 4 first.
  EXPECT_EQ(4, p.byInputMachine) << "machines 3 and 4 exchanged";
  EXPECT_EQ(6, p.byInputState);
  EXPECT_EQ(8, p.wModeState);
  EXPECT_NE(0, p.wChangeBits & 0x8000) << "the mode state changed";
  p = Send(QUIBCE_REQ_REDISPLAY);
  // The first answer already reported this mode, so an unchanged one must not raise the bit again.
  EXPECT_EQ(0, p.wChangeBits & 0x8000);
  EXPECT_EQ(1, p.byKanaInputOff) << "romaji input";
  EXPECT_EQ(session_, p.pManager);
  EXPECT_EQ(ce_, p.pConvertEngine);
}

TEST_F(CycleTest, ChangedCorrectionHistoryIsHandedOutOnce) {
  CCorrectHistory ring;
  // This ring is a second object laid over the session's own history area. The session notices the
  // flag set through it, so the mark belongs to the shared data and not to one ring object.
  ASSERT_TRUE(ring.SetData(Data(session_).m_pMapData->CorrectHistory, SESSION_CORRECT_SIZE));
  ring.SetModifiedFlag();
  QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  ASSERT_NE(nullptr, p.pExtra);
  EXPECT_EQ(Data(session_).m_pMapData->CorrectHistory, p.pExtra->pCorrectHistory);
  p = Send(QUIBCE_REQ_REDISPLAY);
  // The extra block is still supplied, but its history pointer is null because the first answer
  // used up the flag.
  EXPECT_EQ(nullptr, p.pExtra->pCorrectHistory);
}

}  // namespace
