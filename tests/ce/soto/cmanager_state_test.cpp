// State requests: the conversion mode, kana input, the displayed and fixed
// input types, graphic input, the character attribute, the input machine,
// flushing, the kana-lock request and the extension flag; each answers its
// query, refuses what it must and answers a change with the previous value.
#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;
using quibtest::Peer;

using quibtest::kQuery;
using quibtest::kRefused;

// Sends requests to a key session and compares the answers, the packet fields and the engine and
// session fields behind them. A change answers with the value it replaces, so the rows of a table
// often depend on the rows before them and must keep their order. Where a state would take many
// keys to reach, the tests write the session or engine fields directly before sending the request.
class StateTest : public KeySession {};

TEST_F(StateTest, KanjiOnShowsTheModeText) {
  // Switching off first makes the following request a real change from off to on.
  Send(QUIBCE_REQ_KANJI_OFF);
  const QUIBCEPACKET p = Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(1, p.byInputState);
  // The text is read by its length, not up to a terminator: eight blanks and four mode characters.
  EXPECT_EQ(u"        あ連Ｒ漢", std::u16string(p.pModeText, p.wModeTextLen));
  EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_MODETEXT);
  EXPECT_EQ(1, Send(QUIBCE_REQ_KANJI_OFF).wArg[0]);
}

// The rows share one session and run in order. Conversion mode 2 answers 0, the value before it,
// and the next row, which sets 0, answers 2. Reordering rows or dropping one changes the answers
// expected after it.
TEST_F(StateTest, RequestsAnswerQueryChangeAndRefusal) {
  struct Case {
    const char* what;
    unsigned short code;
    short inputState;  // 2: converting
    WORD argument;
    WORD answer;
  };
  const Case cases[] = {
      {"conversion mode: query", QUIBCE_REQ_SET_HEN_MODE, 1, kQuery, 0},
      {"conversion mode: above 2", QUIBCE_REQ_SET_HEN_MODE, 1, 3, kRefused},
      {"conversion mode: converting", QUIBCE_REQ_SET_HEN_MODE, 2, 1, kRefused},
      {"conversion mode: set", QUIBCE_REQ_SET_HEN_MODE, 1, 2, 0},
      {"conversion mode: previous", QUIBCE_REQ_SET_HEN_MODE, 1, 0, 2},
      {"kana input: query", QUIBCE_REQ_SET_KAN_MODE, 1, kQuery, 0},
      {"kana input: 2", QUIBCE_REQ_SET_KAN_MODE, 1, 2, kRefused},
      {"kana input: converting", QUIBCE_REQ_SET_KAN_MODE, 2, 1, kRefused},
      {"kana input: the low byte counts", QUIBCE_REQ_SET_KAN_MODE, 1, 0x0101, 0},
      {"kana input: previous", QUIBCE_REQ_SET_KAN_MODE, 1, 0, 1},
      {"display type: query", QUIBCE_REQ_SET_KAN_DSP, 1, kQuery, 1},
      {"display type: 0", QUIBCE_REQ_SET_KAN_DSP, 1, 0, kRefused},
      {"display type: 6", QUIBCE_REQ_SET_KAN_DSP, 1, 6, kRefused},
      {"display type: half-width katakana", QUIBCE_REQ_SET_KAN_DSP, 1, 4, 1},
      {"display type: previous", QUIBCE_REQ_SET_KAN_DSP, 1, 1, 4},
      {"fixed type: query", QUIBCE_REQ_SET_KOTE_MODE, 1, kQuery, 0},
      {"fixed type: 6", QUIBCE_REQ_SET_KOTE_MODE, 1, 6, kRefused},
      {"fixed type: katakana", QUIBCE_REQ_SET_KOTE_MODE, 1, 2, 0},
      {"fixed type: 0 removes it", QUIBCE_REQ_SET_KOTE_MODE, 1, 0, 2},
      {"graphic input: 2", QUIBCE_REQ_SET_GRPH_MODE, 1, 2, kRefused},
      {"graphic input: on", QUIBCE_REQ_SET_GRPH_MODE, 1, 1, 0},
      {"graphic input: query", QUIBCE_REQ_SET_GRPH_MODE, 1, kQuery, 1},
      {"graphic input: off", QUIBCE_REQ_SET_GRPH_MODE, 1, 0, 1},
      {"attribute: query", QUIBCE_REQ_SET_CHAR_ATTRIBUTE, 1, kQuery, 1},
      {"attribute: 13", QUIBCE_REQ_SET_CHAR_ATTRIBUTE, 1, 13, kRefused},
      {"attribute: 0", QUIBCE_REQ_SET_CHAR_ATTRIBUTE, 1, 0, kRefused},
      {"machine: query", QUIBCE_REQ_SET_ROT_MODE_F, 1, kQuery, 1},
      {"machine: 5", QUIBCE_REQ_SET_ROT_MODE_F, 1, 5, kRefused},
      {"machine: the same", QUIBCE_REQ_SET_ROT_MODE_F, 1, 1, 1},
      {"machine, checked: composing", QUIBCE_REQ_SET_ROT_MODE, 2, 2, kRefused},
      {"machine, checked: query while composing", QUIBCE_REQ_SET_ROT_MODE, 2, kQuery, 1},
      {"machine as it is", QUIBCE_REQ_GET_ROT_MODE_EX, 1, 0, 1},
      {"may switch", QUIBCE_REQ_STAT_SENCE, 1, 0, 0},
      {"may not switch", QUIBCE_REQ_STAT_SENCE, 2, 0, 1},
  };
  for (const Case& c : cases) {
    // Both state fields are set for each row, so that a row marked 2 looks like a conversion in
    // progress without any key being sent, and the next row is free of it.
    Data(session_).m_inputState = c.inputState;
    Data(session_).m_editState = c.inputState == 2 ? kEditReading : kEditEmpty;
    EXPECT_EQ(c.answer, Answer(c.code, c.argument)) << c.what;
  }
  // The rows that change a mode are followed by one that puts it back, so the starting values must
  // stand here again. A refused request that still stored its argument would show up.
  EXPECT_EQ(0, ce_->HenMode);
  EXPECT_EQ(0, ce_->KanaInputMode);
  EXPECT_EQ(1, ce_->InputAttr);
  EXPECT_EQ(0, Data(session_).m_fixedMode);
  EXPECT_EQ(0, Data(session_).m_grphMode);
}

// With this map setting even the query is refused, not only the change to kana input; a request
// for romaji input, 0, is still accepted.
TEST_F(StateTest, MStyleKeyboardTakesOnlyRomajiInput) {
  Data(session_).m_pMapData->dwRomaTypeM = 1;
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_KAN_MODE, 1));
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_KAN_MODE, kQuery));
  // Set in the engine directly, since the request for kana input has just been refused.
  ce_->KanaInputMode = 1;
  EXPECT_EQ(1, Answer(QUIBCE_REQ_SET_KAN_MODE, 0));
  EXPECT_EQ(0, ce_->KanaInputMode);
}

TEST_F(StateTest, KanaInputAsksForKanaLock) {
  QUIBCEPACKET p = Send(QUIBCE_REQ_SET_KAN_MODE, 1);
  EXPECT_EQ(16, p.wUIRequest) << "hiragana expects kana lock";
  // Offset 10 is where the mode text shows Ｒ in romaji input; kana input puts two half-width
  // characters there.
  EXPECT_EQ(u"ｶﾅ", std::u16string(p.pModeText + 10, 2));
  // Kana input stays on here. The displayed type alone turns the request from 16 to 32.
  p = Send(QUIBCE_REQ_SET_KAN_DSP, 5);
  EXPECT_EQ(32, p.wUIRequest) << "alphanumerics clear it";
  p = Send(QUIBCE_REQ_SET_KAN_MODE, 0);
  EXPECT_EQ(32, p.wUIRequest);
}

// One number covers three fields. In these rows 1, 2 and 5 set the displayed type, 6 and 9 the
// fixed type, and 11 and 12 graphic input. The rows build on each other: fixing hiragana leaves
// the displayed 0x0C of the row before, while 11 clears the fixed type and shows 0x01.
TEST_F(StateTest, CharacterAttributes) {
  const struct {
    const char* what;
    WORD set;
    BYTE display, fixed, graphic;
  } cases[] = {
      {"displayed katakana", 2, 0x02, 0, 0},
      {"displayed half-width alphanumerics", 5, 0x0C, 0, 0},
      {"fixed hiragana", 6, 0x0C, 0x01, 0},
      {"fixed half-width katakana", 9, 0x0C, 0x0A, 0},
      {"graphic input in full width puts half width aside", 11, 0x01, 0, 1},
      {"displayed hiragana ends graphic input", 1, 0x01, 0, 0},
      {"graphic input in half width", 12, 0x0A, 0, 1},
  };
  for (const auto& c : cases) {
    Send(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, c.set);
    // The query has to give back the number that was set, although the three fields checked below
    // hold the state.
    EXPECT_EQ(c.set, Answer(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, kQuery)) << c.what;
    EXPECT_EQ(c.display, ce_->InputAttr) << c.what;
    EXPECT_EQ(c.fixed, Data(session_).m_fixedMode) << c.what;
    EXPECT_EQ(c.graphic, Data(session_).m_grphMode) << c.what;
  }
  // Graphic input over half-width katakana shows hiragana; ending graphic
  // input brings the half-width katakana back.
  Send(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, 4);
  EXPECT_EQ(4, Answer(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, 11));
  EXPECT_EQ(0x01, ce_->InputAttr);
  EXPECT_EQ(11, Answer(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, kQuery));
  // The 0x0A hidden since request 11 must have been kept somewhere, as InputAttr itself held 0x01
  // in the meantime.
  Send(QUIBCE_REQ_SET_GRPH_MODE, 0);
  EXPECT_EQ(0x0A, ce_->InputAttr);
  EXPECT_EQ(4, Answer(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, kQuery));
}

// Request numbers 3 and 4 are stored crosswise as machines 4 and 3. Answers use the request
// numbers, so GET_ROT_MODE_EX gives 3 while m_inputMachine is 4.
TEST_F(StateTest, MachineRequestsExchangeCodeInputAndSymbolTable) {
  EXPECT_EQ(1, Answer(QUIBCE_REQ_SET_ROT_MODE_F, 3));
  EXPECT_EQ(4, Data(session_).m_inputMachine) << "3 is code input";
  EXPECT_EQ(4, Data(session_).m_inputState);
  EXPECT_EQ(3, Answer(QUIBCE_REQ_GET_ROT_MODE_EX, 0));
  EXPECT_EQ(3, Answer(QUIBCE_REQ_SET_ROT_MODE_F, 4));
  EXPECT_EQ(3, Data(session_).m_inputMachine) << "4 is the symbol table";
  Send(QUIBCE_REQ_SET_ROT_MODE_F, 1);
  // With this bit set, request 3 ends in machine 3, where request 4 leads without it.
  Data(session_).m_apExtMlXchgType1 = 0x08;
  Send(QUIBCE_REQ_SET_ROT_MODE_F, 3);
  EXPECT_EQ(3, Data(session_).m_inputMachine) << "the option word asks for the symbol table";
  // Composing: the checked request is refused, the other is not.
  Send(QUIBCE_REQ_SET_ROT_MODE_F, 1);
  Compose(1);
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_ROT_MODE, 2));
  // The same change that the checked request refused goes through and answers the previous
  // machine, 1.
  EXPECT_EQ(1, Answer(QUIBCE_REQ_SET_ROT_MODE_F, 2));
  EXPECT_EQ(3, Data(session_).m_inputState);
  // Off, a query answers 0 and the machine waits for the next request 1.
  Send(QUIBCE_REQ_KANJI_OFF);
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_ROT_MODE_F, kQuery));
  Data(session_).m_inputMachine = 0;
  EXPECT_EQ(1, Answer(QUIBCE_REQ_GET_ROT_MODE_EX, 0)) << "1 while the machine is 0";
}

// The flush ends the composition, which the return to input state 1 shows, and neither of the two
// mode-line bits in 0x0300 may be reported.
TEST_F(StateTest, FlushLeavesTheModeLinesAloneWhenNoModeChanged) {
  Compose(1);
  QUIBCEPACKET p = Send(QUIBCE_REQ_FLASH);
  EXPECT_EQ(0, p.wChangeBits & 0x0300);
  EXPECT_EQ(1, Data(session_).m_inputState);
  // In the symbol table opened from a reading they are always redrawn.
  Data(session_).m_inputState = 9;
  Data(session_).m_inputMachine = 3;
  p = Send(QUIBCE_REQ_FLASH);
  EXPECT_NE(0, p.wChangeBits & 0x0100);
}

// Answer 1 asks for the lock, 2 for its release and 0 for neither; wUIRequest uses 16 and 32
// instead. Romaji input and a disabled automatic lock give 0 even with hiragana displayed, while
// being off gives 2 with the same display.
TEST_F(StateTest, KanaLockRequestOfTheHost) {
  const struct {
    const char* what;
    BYTE kana, autoLock;
    short state;
    BYTE display;
    WORD answer;
  } cases[] = {
      {"romaji input", 0, 1, 1, 1, 0},
      {"automatic kana lock off", 1, 0, 1, 1, 0},
      {"off", 1, 1, 0, 1, 2},
      {"kana expected", 1, 1, 1, 1, 1},
      {"alphanumerics expected", 1, 1, 1, 12, 2},
      {"code input", 1, 1, 4, 1, 2},
      {"half-width input without a shift", 1, 1, 3, 1, 0},
  };
  for (const auto& c : cases) {
    ce_->KanaInputMode = c.kana;
    Data(session_).m_autoKanaLock = c.autoLock;
    Data(session_).m_inputState = c.state;
    ce_->InputAttr = c.display;
    EXPECT_EQ(c.answer, Answer(QUIBCE_REQ_GET_KANALOCK_REQ, 0)) << c.what;
  }
}

TEST_F(StateTest, ExtensionFlagAndUndoClear) {
  Send(QUIBCE_REQ_CHANGE_EXTENSION, 5);
  // The flag is stored as 0 or 1, so the argument 5 becomes 1.
  EXPECT_EQ(1u, ce_->ExtensionState);
  Send(QUIBCE_REQ_CHANGE_EXTENSION, 0);
  EXPECT_EQ(0u, ce_->ExtensionState);
  Data(session_).m_undoCmd = 1;
  // Set together with the undo state to show that the request tells the two apart.
  Data(session_).m_redo = 1;
  ce_->PreKakuFlg = 1;
  Send(QUIBCE_REQ_SET_UNDO_CLEAR);
  EXPECT_EQ(0, Data(session_).m_undoCmd);
  EXPECT_EQ(1, Data(session_).m_redo) << "the redo state stays";
  EXPECT_EQ(0, ce_->PreKakuFlg);
}

}  // namespace
