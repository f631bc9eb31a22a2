// Input modes and mode commands: the character-type rotations, the
// alphanumeric toggle, kana lock, the input machines, the settings the
// function keys switch, the menus, the radical jump, the use count and the
// spreadsheet-function mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"
#include "platform/byte_order.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;
using quibtest::Peer;
using quibtest::VirtualKey;

// The tests run function numbers on a session and check the mode fields they change in the session
// data and in the conversion engine. Run executes a number directly, Machine goes through the
// input machine handler and returns its answer, and Key and Send take the host's way in, so that
// the returned packet can be checked too. Most tables reuse one session for their rows, so each
// row first sets the fields it depends on. Requests to the host are read from m_uiRequest and
// m_wndRequest, which the tests reset where an old value could pass for a new one.
class ModeTest : public KeySession {
 protected:
  void Run(short n) { Peer::Run(session_, n); }
  // The reading of the composition, in half-width katakana.
  void Reading(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      // Maps U+FF61 and up onto the single-byte kana from 0xA1: ｱ, U+FF71, becomes 0xB1. Text
      // outside half-width katakana would give wrong bytes without any error.
      ce_->KanaString[i] = static_cast<unsigned char>(text[i] - 0xFF61 + 0xA1);
    }
    ce_->CurKanaLen = static_cast<short>(text.size());
  }
  std::u16string ErrorText() {
    // Taken by length, not up to a terminator. Padding at the end is cut but leading spaces stay,
    // which is why the expected messages start with two.
    std::u16string s(Data(session_).m_errText, Data(session_).m_errLen);
    while (!s.empty() && s.back() == u' ') s.pop_back();
    return s;
  }
  // Answers 0 when the key was carried out and -1 when it was refused.
  short Machine(short n) {
    QUIBCEPACKET p = {};
    return Peer::IctCtrlProc(session_, n, &p);
  }
};

TEST_F(ModeTest, CharacterTypeRotations) {
  const struct {
    const char* what;
    short fno;
    bool fixed;  // the fixed type rotates, else the display type
    BYTE start;
    // The type expected after each press. 1 is hiragana, 2 katakana and 4 alphanumerics; adding 8
    // makes the half-width form, so 10 is half-width katakana and 12 half-width alphanumerics. For
    // a fixed type 0 means that none is fixed, and the fixed cycles pass through it.
    std::vector<BYTE> steps;
  } cases[] = {
      {"fixed kana cycle", 39, true, 0, {2, 10, 1, 0, 2}},
      {"fixed cycle of all types", 37, true, 0, {1, 2, 10, 4, 12, 0}},
      {"fixed alphanumeric cycle", 38, true, 0, {4, 12, 0, 4}},
      {"display kana cycle", 72, false, 1, {2, 10, 1}},
      {"display kana cycle from alphanumerics", 72, false, 12, {1}},
      {"display alphanumeric cycle", 71, false, 1, {4, 12, 4}},
      {"display cycle of all types", 70, false, 1, {2, 10, 4, 12, 1}},
      {"hiragana, katakana, alphanumerics", 131, false, 1, {2, 4, 1}},
      {"hiragana and katakana", 130, false, 2, {1, 2}},
      {"hiragana and alphanumerics", 133, false, 1, {4, 1}},
      {"full or half width", 64, false, 4, {12, 4}},
      {"full or half width of kana", 64, false, 2, {10, 1}},
      {"full or half width of a fixed type", 64, true, 12, {4, 12}},
  };
  for (const auto& c : cases) {
    // A display case needs 0 here, since a fixed type would hold its rotation back.
    Data(session_).m_fixedMode = c.fixed ? c.start : 0;
    ce_->InputAttr = c.fixed ? 1 : c.start;
    Data(session_).m_kanaKind = 1;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Run(c.fno);
      const BYTE now = c.fixed ? Data(session_).m_fixedMode : ce_->InputAttr;
      EXPECT_EQ(c.steps[i], now) << c.what << ", step " << i + 1;
    }
  }
  // The display rotations wait while a type is fixed.
  Data(session_).m_fixedMode = 2;
  ce_->InputAttr = 1;
  // The same key took type 1 to 2 in the table above; only the fixed type makes the difference.
  Run(70);
  EXPECT_EQ(1, ce_->InputAttr);
}

TEST_F(ModeTest, FixedTypeOnOffAndTheModeText) {
  ce_->InputAttr = 1;
  Run(42);  // fixed katakana
  EXPECT_EQ(2, Data(session_).m_fixedMode);
  EXPECT_EQ(2, Data(session_).m_fixedKanaKind);
  EXPECT_EQ(u"ア固", std::u16string(Data(session_).m_modeText + 8, 2));
  // The key does not go straight from one fixed type to another: 2 becomes 0 here, not 4.
  Run(44);  // fixed full-width alphanumerics: a fixed type is switched off first
  EXPECT_EQ(0, Data(session_).m_fixedMode);
  // With nothing fixed the key takes over InputAttr, still 1 from the start of the test; pressed
  // again it releases it.
  Run(135);  // the display type becomes fixed
  EXPECT_EQ(1, Data(session_).m_fixedMode);
  Run(135);
  EXPECT_EQ(0, Data(session_).m_fixedMode);
}

TEST_F(ModeTest, AlphanumericToggleAndKanaLock) {
  ce_->KanaInputMode = 1;
  ce_->InputAttr = 2;
  // The toggle goes to half-width alphanumerics and remembers the type it left. Katakana, 2,
  // becomes 12, and the second press brings back 2, not a default kana type.
  Run(46);
  EXPECT_EQ(12, ce_->InputAttr);
  EXPECT_EQ(1, Data(session_).m_alnumToggle);
  EXPECT_EQ(u"* ", std::u16string(Data(session_).m_modeText + 8, 2));
  EXPECT_EQ(32, Data(session_).m_uiRequest[1]) << "kana lock off";
  Run(46);
  EXPECT_EQ(2, ce_->InputAttr) << "back to the display type it started from";
  EXPECT_EQ(0, Data(session_).m_alnumToggle);
  EXPECT_EQ(16, Data(session_).m_uiRequest[1]) << "kana lock on again";
  // Without the automatic kana lock nothing is asked.
  Data(session_).m_autoKanaLock = 0;
  // Cleared so that the 16 of the last press cannot be taken for a new request.
  Data(session_).m_uiRequest[1] = 0;
  Run(46);
  EXPECT_EQ(0, Data(session_).m_uiRequest[1]);
}

TEST_F(ModeTest, KanaLockKeysAndTheTypeThatFollows) {
  ce_->KanaInputMode = 1;
  ce_->InputAttr = 12;
  Run(165);
  EXPECT_EQ(16, Data(session_).m_uiRequest[1]);
  EXPECT_EQ(12, ce_->InputAttr) << "the type follows only with the second option";
  Data(session_).m_autoKanaLockSub = 1;
  Run(165);
  // The width is kept when the type follows the lock: 12 is 8 + 4 and becomes 10, which is 8 + 2.
  // Unlocking goes back the same way.
  EXPECT_EQ(10, ce_->InputAttr) << "lock on: alphanumerics give way to kana";
  Run(166);
  EXPECT_EQ(32, Data(session_).m_uiRequest[1]);
  EXPECT_EQ(12, ce_->InputAttr);
  Run(167);
  EXPECT_EQ(16, Data(session_).m_uiRequest[1]) << "toggling from an unlocked platform";
  Data(session_).m_autoKanaLockSub = 0;
  Run(167);
  // With the second option off again the toggle asks for 256, in place of the explicit on (16) or
  // off (32).
  EXPECT_EQ(256, Data(session_).m_uiRequest[1]);
}

TEST_F(ModeTest, MachineKeys) {
  const struct {
    const char* what;
    short fno;
    BYTE machine;
    short disabled;  // a function number switched off first, or 0
    // The option word; its bit 0x04 takes code input out of the rotation.
    WORD type1;
    short answer;
    BYTE after;
  } cases[] = {
      {"rotation: kanji to half-width", 90, 1, 0, 0, 0, 2},
      {"rotation skips a disabled machine", 90, 1, 161, 0, 0, 4},
      {"rotation skips code input when the option word says so", 90, 1, 161, 0x04, 0, 3},
      {"rotation: symbol table to kanji input", 90, 3, 0, 0, 0, 1},
      {"kanji and half-width toggle", 87, 2, 0, 0, 0, 1},
      {"the toggle's target disabled", 87, 1, 161, 0, -1, 1},
      {"to code input", 162, 1, 0, 0, 0, 4},
      {"to the symbol table", 163, 1, 0, 0, 0, 3},
  };
  for (const auto& c : cases) {
    Data(session_).m_inputMachine = c.machine;
    // The input state has to match the machine: machines 1, 2, 3 and 4 go with states 1, 3, 6 and
    // 4.
    Data(session_).m_inputState = static_cast<short>(c.machine == 1 ? 1 : c.machine == 2 ? 3
                                                     : c.machine == 3 ? 6 : 4);
    Data(session_).m_apExtMlXchgType1 = c.type1;
    // Function 161 stands for the half-width machine. The rotation runs 1, 2, 4, 3 and back to 1,
    // so from 1 it gives 2, or 4 with 161 disabled, or 3 when the option word removes code input
    // as well. The toggle has no other target to move on to and answers -1.
    if (c.disabled != 0) session_->FKinval(c.disabled);
    EXPECT_EQ(c.answer, Machine(c.fno)) << c.what;
    EXPECT_EQ(c.after, Data(session_).m_inputMachine) << c.what;
    // Enabled again at once, or the later rows would still find it switched off. The checks above
    // do not abort, so this line is reached after a failure too.
    if (c.disabled != 0) session_->FKval(c.disabled);
  }
  // While composing no machine key switches.
  Data(session_).m_inputMachine = 1;
  Compose(1);
  EXPECT_EQ(-1, Machine(90));
  EXPECT_EQ(-1, Machine(88));
  EXPECT_EQ(-1, Machine(89));
  EXPECT_EQ(1, Data(session_).m_inputMachine);
  EXPECT_EQ(2, Data(session_).m_inputState);
}

TEST_F(ModeTest, OffAndOnKeys) {
  ce_->KanaInputMode = 1;
  // Switching off clears both the state and the machine; the on key then starts in kanji input,
  // with 1 in both.
  EXPECT_EQ(0, Machine(89));
  EXPECT_EQ(0, Data(session_).m_inputState);
  EXPECT_EQ(0, Data(session_).m_inputMachine);
  QUIBCEPACKET p = {};
  EXPECT_EQ(0, Peer::KanOnKeyProc(session_, &p));
  EXPECT_EQ(1, Data(session_).m_inputState);
  EXPECT_EQ(1, Data(session_).m_inputMachine);
  EXPECT_EQ(16, Data(session_).m_uiRequest[1]) << "kana input expects kana lock";
}

TEST_F(ModeTest, SettingsTheFunctionKeysSwitch) {
  ce_->HenMode = 0;
  // Three presses come full circle from 0, and the mode text is checked once the mode is back at
  // 0.
  for (short expected : {1, 2, 0}) {
    Run(69);
    EXPECT_EQ(expected, ce_->HenMode);
  }
  EXPECT_EQ(u"連", std::u16string(Data(session_).m_modeText + 9, 1));

  ce_->KanaInputMode = 0;
  Run(68);
  EXPECT_EQ(1, ce_->KanaInputMode);
  // With this layout set the same key leaves the kana setting alone.
  Data(session_).m_pMapData->dwRomaTypeM = 1;
  Run(68);
  EXPECT_EQ(1, ce_->KanaInputMode) << "the M-style layout keeps its input";
  Data(session_).m_pMapData->dwRomaTypeM = 0;

  // Half-width modes 0, 1, 3, 4 in turn, only while special input is on.
  Data(session_).m_hanMode = 1;
  Run(108);
  EXPECT_EQ(1, Data(session_).m_hanMode);
  Data(session_).m_hanInputAllowed = 1;
  // The start is 1, so the cycle is entered in the middle: 3, 4, then round to 0, 1 and 3 again.
  for (BYTE expected : {3, 4, 0, 1, 3}) {
    Run(108);
    EXPECT_EQ(expected, Data(session_).m_hanMode);
  }
  // 2 is not part of the cycle; the key moves on to the next mode that is.
  Data(session_).m_hanMode = 2;
  Run(108);
  EXPECT_EQ(3, Data(session_).m_hanMode);
}

TEST_F(ModeTest, ConversionTypeStepsOverDisabledTypes) {
  // The list of disabled types ends at -1.
  const short disabled[] = {3, 8, -1};
  std::copy(std::begin(disabled), std::end(disabled), ce_->ExpressionDisabled);
  Peer::setExpressionMode(session_, 1);
  Run(91);
  // From 1 the step passes over the disabled 3 and stops at 7. The style word is set along with
  // the type.
  EXPECT_EQ(7, ce_->ExpressionMode);
  EXPECT_EQ(0x1040, ce_->ExpressionStyle);
  Peer::setExpressionMode(session_, 256);
  EXPECT_EQ(0x2000, ce_->ExpressionStyle);
  // 256 is the last type, so the step wraps to 0 and the style goes back to 0 with it.
  Run(91);
  EXPECT_EQ(0, ce_->ExpressionMode) << "after the last type comes the first";
  EXPECT_EQ(0, ce_->ExpressionStyle);
  // The colloquial key toggles the flag and the colloquial type.
  ce_->KougotaiTransMode = 0;
  Run(79);
  EXPECT_EQ(1, ce_->KougotaiTransMode);
  EXPECT_EQ(1, ce_->ExpressionMode);
  Run(79);
  EXPECT_EQ(0, ce_->ExpressionMode);
}

TEST_F(ModeTest, MenusAndDialogsAskTheHost) {
  const struct {
    short fno;
    short request;
  } cases[] = {
      {34, 8192}, {82, 8193}, {81, 8194}, {35, 8195}, {80, 8196}, {36, 8198},
      {84, 8200}, {85, 8204}, {86, 8205}, {104, 8206}, {16, 8208}, {144, 8209},
      {92, 8211}, {176, 8212}, {93, 8213}, {105, 8215}, {164, 8216}, {78, 16385},
  };
  for (const auto& c : cases) {
    // Reset for each row, so that a number which asks for nothing fails and does not pass on the
    // request of the row before.
    Data(session_).m_wndRequest = -1;
    Run(c.fno);
    EXPECT_EQ(c.request, Data(session_).m_wndRequest) << "function number " << c.fno;
  }
  // While special input is off the half-width menu is no key of ours.
  Data(session_).m_wndRequest = -1;
  Run(102);
  EXPECT_EQ(-1, Data(session_).m_wndRequest);
  EXPECT_EQ(1, Data(session_).m_resultKind);
  // Through a key the menu reaches the host as a result kind.
  Data(session_).m_wndRequest = -1;
  // The same number as in the first row, but sent as a key: the host sees the request in the
  // packet's result kind.
  const QUIBCEPACKET p = Key(VirtualKey(34));
  EXPECT_EQ(static_cast<SHORT>(QUIBCE_RES_MENU_BASE + 0x20), p.nResultKind);
}

TEST_F(ModeTest, WordRegistrationFromACandidateKeepsTheComposition) {
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  Compose(7);
  // From a candidate list, the state Compose(7) sets up, the dialog opens, is marked pending, and
  // the composition is kept in a snapshot.
  Run(65);
  EXPECT_EQ(16384, Data(session_).m_wndRequest);
  EXPECT_EQ(1, Data(session_).m_dialogPending);
  ASSERT_NE(nullptr, Data(session_).m_pRegSnapshot);
  // A second start finds the snapshot taken and does not open the dialog.
  Data(session_).m_wndRequest = -1;
  Run(65);
  EXPECT_EQ(-1, Data(session_).m_wndRequest);
  // From a converted clause it opens without a snapshot; in automatic
  // conversion the candidate cannot be registered.
  Data(session_).m_pRegSnapshot.reset();
  Compose(2);
  Run(65);
  // m_wndRequest was still -1, so this is a new request. The snapshot was dropped before it, and
  // none is taken from a converted clause.
  EXPECT_EQ(16384, Data(session_).m_wndRequest);
  EXPECT_EQ(nullptr, Data(session_).m_pRegSnapshot);
  Compose(7);
  Data(session_).m_wndRequest = -1;
  // 2 is automatic conversion. The state is again the one that opened the dialog at the start, so
  // the refusal comes from this setting alone.
  ce_->HenMode = 2;
  Run(65);
  EXPECT_EQ(-1, Data(session_).m_wndRequest);
}

TEST_F(ModeTest, RadicalJumpOpensTheSymbolTable) {
  const struct {
    const char* what;
    std::u16string reading;
    short answer;
    // The Shift_JIS code at which the symbol table opens; 0x889F is 亜, the first kanji of level 1.
    WORD code;
  } cases[] = {
      {"a kana: the first level-1 kanji of the reading", u"ｱ", 1, 0x889F},
      {"the last kana", u"ﾜ", 1, 0x9860},
      {"a radical name", u"ｻﾝｽﾞｲ", 1, 0x9F87},
      {"a name given twice: its first row", u"ﾚ", 1, 0x97DF},
      {"the last row", u"ﾔｸ", 1, 0xEA9E},
      {"user-defined characters", u"ｶﾞｲｼﾞ", 1, 0xF040},
      {"circled numbers", u"ﾏﾙｽｳｼﾞ", 1, 0x8740},
      {"no such name", u"ﾅｲ", -1, 0},
      {"a prefix of a name is no name", u"ｻﾝｽﾞ", -1, 0},
  };
  for (const auto& c : cases) {
    Compose(1);
    Data(session_).m_inputMachine = 1;
    // Both error fields are cleared for each row, so a message left by an earlier row cannot
    // satisfy the check.
    Data(session_).m_errShown = 0;
    Data(session_).m_errLen = 0;
    Reading(c.reading);
    // The whole reading must match a name: ｻﾝｽﾞｲ is found, ｻﾝｽﾞ is not. On success the machine
    // changes to the symbol table in state 9, not the 6 that goes with that machine in the machine
    // key test; on failure an error text is left.
    EXPECT_EQ(c.answer, Peer::busyu(session_)) << c.what;
    if (c.answer == 1) {
      EXPECT_EQ(c.code, Data(session_).m_codeInputSymbol) << c.what;
      EXPECT_EQ(9, Data(session_).m_inputState) << c.what;
      EXPECT_EQ(3, Data(session_).m_inputMachine) << c.what;
      EXPECT_EQ(u"記号", std::u16string(Data(session_).m_modeText + 12, 2)) << c.what;
    } else {
      EXPECT_EQ(u"  読みが不適切です", ErrorText()) << c.what;
    }
  }
  // The numeral pages can be closed to the jump; an empty reading finds
  // nothing.
  Compose(1);
  // This closes the same name that opened 0x8740 in the table; it now fails like an unknown one.
  Data(session_).m_busyuCircled = 0;
  Reading(u"ﾏﾙｽｳｼﾞ");
  Data(session_).m_errShown = 0;
  EXPECT_EQ(-1, Peer::busyu(session_));
  EXPECT_EQ(u"  読みが不適切です", ErrorText());
  Reading(u"");
  Data(session_).m_errShown = 0;
  Data(session_).m_errLen = 0;
  // An empty reading answers 0, not -1, though the message is the same.
  EXPECT_EQ(0, Peer::busyu(session_));
  EXPECT_EQ(u"  読みが不適切です", ErrorText());
}

TEST_F(ModeTest, UseCountOfFunctionNumbers) {
  BYTE* navi = Data(session_).m_pMapData->NaviData;
  Peer::SetNaviFuncCount(session_, 255);
  Peer::SetNaviFuncCount(session_, 255);
  // Each function number has a 16-byte little-endian record: the time of use in the first four
  // bytes, the count as a word at offset 6. The record of 255 begins at 4080, and the word at
  // 4096, right behind it, keeps the last number used.
  EXPECT_EQ(2, Byte2Word_LE(navi + 255 * 16 + 6));
  EXPECT_EQ(255, Byte2Word_LE(navi + 4096)) << "the last number used";
  EXPECT_NE(0u, Byte2Dword_LE(navi + 255 * 16)) << "the time of the use";
  // A record for 256 would begin at 4096, on top of the last-used word, so the number must be
  // turned away.
  Peer::SetNaviFuncCount(session_, 256);
  EXPECT_EQ(255, Byte2Word_LE(navi + 4096)) << "256 is not counted";
  // The count is a word and could go higher, so it is set to the limit by hand to show that one
  // more use leaves it there.
  Word2Byte_LE(navi + 7 * 16 + 6, 255);
  Peer::SetNaviFuncCount(session_, 7);
  EXPECT_EQ(255, Byte2Word_LE(navi + 7 * 16 + 6)) << "the count stops at 255";
  // A key counts its number and the host gets the changed data.
  const QUIBCEPACKET p = Key(VirtualKey(69));
  EXPECT_EQ(1, Byte2Word_LE(navi + 69 * 16 + 6));
  ASSERT_NE(nullptr, p.pExtra);
  // The host gets a pointer to the session's own table, not a copy.
  EXPECT_EQ(navi, p.pExtra->pNaviData);
}

TEST_F(ModeTest, SpreadsheetFunctionInput) {
  // The first argument switches the mode on; the second, 2, is kept as the return setting.
  Send(QUIBCE_REQ_SET_EXCEL_FUNC_INPUT_MODE, 1, 2);
  EXPECT_EQ(1u, Data(session_).m_excelFuncMode);
  EXPECT_EQ(1u, Data(session_).m_incrementalMode) << "incremental candidates on";
  EXPECT_EQ(2, Data(session_).m_excelReturn);
  // As an argument 0xFFFF asks for the current mode and changes nothing: the answer is 1.
  EXPECT_EQ(1, Send(QUIBCE_REQ_SET_EXCEL_FUNC_INPUT_MODE, 0xFFFF).wArg[0]);
  Run(156);
  EXPECT_EQ(1u, Data(session_).m_incrementalMode) << "not switched in this mode";
  // Leaving the mode puts back the incremental setting found on entry, here 0. Function 156 can
  // then switch it again.
  Send(QUIBCE_REQ_SET_EXCEL_FUNC_INPUT_MODE, 0);
  EXPECT_EQ(0u, Data(session_).m_excelFuncMode);
  EXPECT_EQ(0u, Data(session_).m_incrementalMode) << "the setting before it";
  EXPECT_EQ(1, Data(session_).m_inputMachine) << "switching off does not return";
  Run(156);
  EXPECT_EQ(1u, Data(session_).m_incrementalMode);
  Compose(1);
  // As an answer 0xFFFF is a refusal: the mode cannot be entered during a composition.
  EXPECT_EQ(0xFFFF, Send(QUIBCE_REQ_SET_EXCEL_FUNC_INPUT_MODE, 1).wArg[0]) << "busy";
}

}  // namespace
