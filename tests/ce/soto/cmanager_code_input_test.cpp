// Code input and the symbol table: the code arithmetic, and the keys of the
// code-input machine as the host sends them.
#include <gtest/gtest.h>

#include <string>

#include "ce/soto/cmanager.h"
#include "key_session.h"

namespace {

using P = CManagerTestPeer;
using quibtest::Data;
using quibtest::VirtualKey;

// Checks the arithmetic between JIS, Shift-JIS and kuten codes by direct calls, then drives a
// session with host keys through code input and the symbol table. The two halves meet in the
// session tests: typed digits become a code, the code a preview character, and a key then commits
// it or opens the table near it. The fixture first puts the session into one of the two machines,
// and the tests read its state fields, guide line and returned packets after the keys. These three
// values are the code types as both the arithmetic and the session's code mode number them.
constexpr BYTE kJis = 0, kSjis = 1, kKuten = 2;

// Shift-JIS packs two rows of 94 into one lead byte. JIS 3021 is row 0x30 - 0x20 = 16, ten 1: the
// eighth pair of rows gives lead 88, and an even row starts at trail 9F, hence 889F. Kuten is row
// * 100 + ten, so the same character is 1601.
TEST(CodeArithmetic, ConversionsAndChecks) {
  EXPECT_EQ(0x889F, P::jissft(0x3021));
  EXPECT_EQ(0x3021, P::mconve(0x889F));
  EXPECT_EQ(0xF040, P::jissft(0x7F21)) << "row 95 is the first user-defined row";
  EXPECT_EQ(1601, P::sftkuten(0x889F));
  const struct {
    const char* what;
    short result;
    // 0 means valid. The Shift-JIS check tells its two failures apart: -1 for a bad trail byte
    // under a valid lead, 1 for a code outside the ranges.
    short expected;
  } checks[] = {
      {"JIS 3021", P::checkJis(0x3021), 0},
      {"JIS 2120 and below", P::checkJis(0x2120), -1},
      {"JIS with ten 95", P::checkJis(0x307F), -1},
      {"kuten 1601", P::checkKuten(1601), 0},
      {"kuten 16011 (ku 160)", P::checkKuten(16011), -1},
      {"kuten above 20000", P::checkKuten(20001), -1},
      {"kuten 12001 (ku 120)", P::checkKuten(12001), 0},
      {"Shift-JIS 889F", P::checkSft(0x889F), 0},
      {"Shift-JIS 817F: trail byte 7F", P::checkSft(0x817F), -1},
      {"Shift-JIS FFFC: outside the ranges", P::checkSft(0xFFFC), 1},
      {"Shift-JIS A040: between the ranges", P::checkSft(0xA040), 1},
  };
  for (const auto& c : checks) EXPECT_EQ(c.expected, c.result) << c.what;
}

// Where the checks reject a code, these calls move it to a usable one, and the answer is Shift-JIS
// whatever type went in. Kuten 1595 has no ten 95, so it becomes row 17 less one, that is 1601
// moved on: row 16 ten 1, 889F.
TEST(CodeArithmetic, NearestValidCodes) {
  const struct {
    const char* what;
    WORD result;
    WORD expected;
  } cases[] = {
      {"JIS 3000 pads to row 16, ten 1", P::YukoCode(kJis, 0x3000), 0x889F},
      {"JIS below the first row", P::YukoCode(kJis, 0x0005), 0x8140},
      {"Shift-JIS trail byte 7F", P::YukoCode(kSjis, 0x887F), 0x8880},
      {"Shift-JIS trail byte FD", P::YukoCode(kSjis, 0x88FD), 0x8940},
      {"Shift-JIS in a gap", P::YukoCode(kSjis, 0xA000), 0xE040},
      {"kuten ten 95 goes to the next row", P::YukoCode(kKuten, 1595), 0x889F},
      {"kuten above 20000", P::YukoCode(kKuten, 30000), 0x8140},
      {"no such type", P::YukoCode(3, 0x3021), 0xFFFF},
      {"next past the last range wraps", P::HoseiCodeNext(0xFD00), 0x8140},
      {"previous before the first wraps", P::HoseiCodePrv(0x8000), 0xFCFC},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.result) << c.what;
}

// The input is a code after a page step was added or subtracted, so it may lie in a hole. Trail
// bytes FD to FF and 00 to 3F are 0x43 values that hold no character: 81F8 + 10 = 8202, and 8202 +
// 0x43 = 8245, ten characters on from 81F8.
TEST(CodeArithmetic, PagesCarryAcrossInvalidCodes) {
  const struct {
    const char* what;
    WORD code;
    // 0 carries forward, 1 backward; the same invalid code 817F goes to 8180 or 817E depending on
    // it.
    short direction;
    WORD expected;
  } cases[] = {
      {"below the first code", 0x8136, 1, 0xFCF9},
      {"past the last code", 0xFCFD, 0, 0x8140},
      {"trail byte past FC", 0x81FD, 0, 0x8240},
      {"trail byte wrapped past FF", 0x8202, 0, 0x8245},
      {"trail byte below 40 going back", 0x8236, 1, 0x81F3},
      {"trail byte 7F forward", 0x817F, 0, 0x8180},
      {"trail byte 7F backward", 0x817F, 1, 0x817E},
      {"the gap after 9FFC forward", 0xA002, 0, 0xE045},
      {"the gap before E040 backward", 0xE036, 1, 0x9FF3},
      {"a valid code stays", 0x889F, 0, 0x889F},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, P::kgchk(c.code, c.direction)) << c.what;
}

class CodeInputTest : public quibtest::KeySession {
 protected:
  // Code input (request 36 with 3), in a code type (0 JIS, 1 Shift-JIS,
  // 2 kuten).
  void CodeInput(BYTE type) {
    // Written straight into the session before the request, so that a test does not depend on the
    // code type left there earlier.
    Data(session_).m_codeMode = type;
    ASSERT_NE(quibtest::kRefused, Send(QUIBCE_REQ_SET_ROT_MODE_F, 3).wArg[0]);
    ASSERT_EQ(4, Data(session_).m_inputMachine);
    ASSERT_EQ(4, Data(session_).m_inputState);
  }
  // Opened by request the table is in state 6; opened from code input with the convert key it is
  // in state 9, though the machine is 3 both times.
  void SymbolTable() {
    ASSERT_NE(quibtest::kRefused, Send(QUIBCE_REQ_SET_ROT_MODE_F, 4).wArg[0]);
    ASSERT_EQ(3, Data(session_).m_inputMachine);
    ASSERT_EQ(6, Data(session_).m_inputState);
  }
  // Sends ASCII characters one key at a time and returns the packet of the last one, so a beep on
  // an earlier key goes unseen. An empty string gives a zeroed packet.
  QUIBCEPACKET Type(const std::string& keys) {
    QUIBCEPACKET p = {};
    for (char c : keys) p = Key(static_cast<WORD>(c));
    return p;
  }
  // What the guide line shows.
  std::u16string Guide() const {
    // Built from the stored length, so the text needs no terminator.
    return std::u16string(Data(session_).m_guideText, Data(session_).m_guideLen);
  }
  // Bit 0 of the UI request is the beep. Tests that look at it switch the error beep on first;
  // otherwise a missing beep would prove little.
  bool Beeped(const QUIBCEPACKET& p) const { return (p.wUIRequest & 1) != 0; }
};

TEST_F(CodeInputTest, JisDigitsCommitTheirCharacter) {
  Data(session_).m_errBeepSw = 1;
  CodeInput(kJis);
  QUIBCEPACKET p = Type("3021");
  // State 4 is code input with no digits, state 5 with at least one.
  EXPECT_EQ(5, Data(session_).m_inputState) << "digits typed";
  EXPECT_FALSE(Beeped(p));
  EXPECT_EQ(u'亜', Data(session_).m_codeChar[0]);
  EXPECT_NE(std::u16string::npos, Guide().find(u"3021_"));
  EXPECT_NE(std::u16string::npos, Guide().find(u'亜'));
  p = Key(VirtualKey(29));
  EXPECT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  EXPECT_EQ(u"亜", ResultText(p)) << "Shift-JIS 889F";
  EXPECT_EQ(1, Data(session_).m_inputMachine) << "back to kanji input";
  EXPECT_EQ(1, Data(session_).m_inputState);
}

// The host's guide window draws code input from the guide-line record, not
// from the guide line's text: each key leaves there the kind, the digits
// typed and, once they name a character, that character.
TEST_F(CodeInputTest, TheGuideRecordCarriesTheTypedCodeAndItsCharacter) {
  CodeInput(kJis);
  const struct {
    WORD key;
    const char16_t* code;
    char16_t preview;
  } steps[] = {{'3', u"3", 0},          {'0', u"30", 0},         {'2', u"302", 0},
               {'1', u"3021", u'亜'},   {VirtualKey(0), u"302", 0}, {'1', u"3021", u'亜'},
               {VirtualKey(30), u"", 0}};
  for (const auto& step : steps) {
    const QUIBCEPACKET p = Key(step.key);
    ASSERT_NE(nullptr, p.pGuideRecord) << step.key;
    // A copy, so the checks below work on the record as this key left it.
    const QUIBCEGUIDEREC record = *p.pGuideRecord;
    const std::u16string code(step.code);
    EXPECT_EQ(1u, record.dwKind) << "code input, key " << step.key;
    EXPECT_EQ(1u, record.dwCodeKind) << step.key;
    EXPECT_EQ(code, std::u16string(record.wzCode)) << step.key;
    // The show-code flag follows the digits, not the preview: it is set from the first digit and
    // drops when escape empties the code.
    EXPECT_EQ(code.empty() ? 0u : DWORD{QUIBCE_GUIDE_SHOWCODE}, record.dwFlags) << step.key;
    // The preview needs all four digits. Backspace from 3021 to 302 must take the cell away again,
    // and typing the 1 brings it back.
    EXPECT_EQ(step.preview != 0 ? 1u : 0u, record.dwCellCount) << step.key;
    EXPECT_EQ(step.preview, record.wzCells[0]) << step.key;
  }
  // Committed: back in kanji input the record carries no code.
  Type("3021");
  // The last step above was escape, so these four digits start from an empty code.
  const QUIBCEPACKET p = Key(VirtualKey(29));
  ASSERT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  ASSERT_NE(nullptr, p.pGuideRecord);
  EXPECT_EQ(0u, p.pGuideRecord->dwCodeKind);
  EXPECT_EQ(0u, p.pGuideRecord->dwCellCount);
  EXPECT_EQ(0, p.pGuideRecord->wzCode[0]);
}

// A refused code is not cleared: the user can correct it with backspace. The step count is the
// number of digits held, and state 5 turns back into 4 when it reaches 0.
TEST_F(CodeInputTest, CodesThatAreNoCharacterBeepAndStay) {
  Data(session_).m_errBeepSw = 1;
  CodeInput(kJis);
  QUIBCEPACKET p = Type("2120");
  EXPECT_TRUE(Beeped(p)) << "JIS 2120";
  EXPECT_EQ(5, Data(session_).m_inputState) << "the digits stay";
  EXPECT_EQ(4, Data(session_).m_codeStep);
  // A fifth digit, or a letter that is no digit of the type, is ignored.
  Type("5G");
  EXPECT_EQ(4, Data(session_).m_codeStep);
  // Backspace removes digits one by one, escape all of them.
  Key(VirtualKey(0));
  EXPECT_EQ(3, Data(session_).m_codeStep);
  Key(VirtualKey(30));
  EXPECT_EQ(0, Data(session_).m_codeStep);
  EXPECT_EQ(4, Data(session_).m_inputState);
}

// Rows run to 120, so a kuten code has four or five digits and the fourth cannot wait for a fifth.
// 1601 converts as row 16, ten 1; one more 1 makes it 16011, which reads as row 160, ten 11, and
// is refused.
TEST_F(CodeInputTest, KutenConvertsAtFourDigitsAndRefusesRow160) {
  Data(session_).m_errBeepSw = 1;
  CodeInput(kKuten);
  QUIBCEPACKET p = Type("160");
  EXPECT_FALSE(Beeped(p));
  p = Key('1');
  EXPECT_FALSE(Beeped(p)) << "four digits convert";
  EXPECT_EQ(u'亜', Data(session_).m_codeChar[0]) << "kuten 16-01";
  p = Key('1');
  EXPECT_TRUE(Beeped(p)) << "16011: ku 160";
  // Back to four digits, the code is converted again.
  Data(session_).m_codeChar[0] = 0;
  // The preview was zeroed by hand just before, so the character found next can only come from a
  // new conversion of 1601.
  Key(VirtualKey(0));
  EXPECT_EQ(u'亜', Data(session_).m_codeChar[0]);
  // Letters are no kuten digits.
  Key(VirtualKey(30));
  Type("A");
  EXPECT_EQ(0, Data(session_).m_codeStep);
}

TEST_F(CodeInputTest, FunctionNumber106CyclesTheCodeTypes) {
  CodeInput(kJis);
  // One full round and one step more, which shows the wrap from kuten to JIS and leaves the
  // session in Shift-JIS for the guide line check at the end.
  const BYTE expected[] = {kSjis, kKuten, kJis, kSjis};
  for (BYTE type : expected) {
    Key(VirtualKey(106));
    EXPECT_EQ(type, Data(session_).m_codeMode);
  }
  EXPECT_NE(std::u16string::npos, Guide().find(u"ｼﾌﾄJIS"));
}

TEST_F(CodeInputTest, ConvertOpensTheSymbolTableAtTheNearestCode) {
  CodeInput(kJis);
  Key('3');
  Key(VirtualKey(8));
  EXPECT_EQ(9, Data(session_).m_inputState);
  EXPECT_EQ(3, Data(session_).m_inputMachine);
  // The table starts at the nearest valid code: 3000 has ten 0, which moves up to 3021, Shift-JIS
  // 889F.
  EXPECT_EQ(0x889F, Data(session_).m_codeInputSymbol) << "3 padded to 3000";
  EXPECT_EQ(0x889F, Data(session_).m_kigoCodes[0]);
  // Leaving the table without a symbol goes back to code input.
  Key(VirtualKey(240));
  // A table opened from code input returns there, with the digits that led to it dropped.
  EXPECT_EQ(4, Data(session_).m_inputMachine);
  EXPECT_EQ(4, Data(session_).m_inputState);
  EXPECT_EQ(0, Data(session_).m_codeStep);
}

TEST_F(CodeInputTest, SymbolPagesWrapAndRunOutAtTheLastCode) {
  SymbolTable();
  EXPECT_EQ(0x8140, Data(session_).m_codeInputSymbol);
  EXPECT_EQ(10, Data(session_).m_kigoCount);
  Key(VirtualKey(113));  // previous page
  // 8140 - 10 = 8136 lies before the first code and wraps to the last page, which is short; its
  // unused slots hold 8140.
  EXPECT_EQ(0xFCF9, Data(session_).m_codeInputSymbol);
  EXPECT_EQ(4, Data(session_).m_kigoCount) << "FCF9 to FCFC";
  for (int i = 4; i < 10; ++i) EXPECT_EQ(0x8140, Data(session_).m_kigoCodes[i]) << i;
  Key(VirtualKey(112));  // next page wraps to the first
  EXPECT_EQ(0x8140, Data(session_).m_codeInputSymbol);
  // Past the last symbol of a page the focus goes on to the next page.
  for (int i = 0; i < 10; ++i) Key(VirtualKey(110));
  // Nine of the ten presses move the focus from 0 to 9, the tenth turns the page: 8140 + 10 =
  // 814A, focus 0.
  EXPECT_EQ(0x814A, Data(session_).m_codeInputSymbol);
  EXPECT_EQ(0, Data(session_).m_kigoNo);
  // Before the first symbol: the last of the previous page.
  Key(VirtualKey(111));
  EXPECT_EQ(0x8140, Data(session_).m_codeInputSymbol);
  EXPECT_EQ(9, Data(session_).m_kigoNo);
  // The user-defined area and a commit of the focused symbol.
  Key(VirtualKey(117));
  EXPECT_EQ(0xF040, Data(session_).m_codeInputSymbol);
  Key(VirtualKey(116));
  const QUIBCEPACKET p = Key(VirtualKey(109));
  EXPECT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  // Key 116 left the user-defined area for the first page with the focus on its first symbol, so
  // the commit gives the ideographic space.
  EXPECT_EQ(u"\u3000", ResultText(p)) << "Shift-JIS 8140";
  EXPECT_EQ(6, Data(session_).m_inputState) << "the table stays";
}

// A row is 94 characters: 8140 to 819E without 817F is row 1, 819F to 81FC row 2, and row 3 begins
// under the next lead byte at 8240.
TEST_F(CodeInputTest, KutenRowsOfTheSymbolTable) {
  SymbolTable();
  Key(VirtualKey(114));  // next row: 8140 is row 1, 819F row 2
  EXPECT_EQ(0x819F, Data(session_).m_codeInputSymbol);
  Key(VirtualKey(114));
  EXPECT_EQ(0x8240, Data(session_).m_codeInputSymbol);
  Key(VirtualKey(115));
  EXPECT_EQ(0x819F, Data(session_).m_codeInputSymbol);
  Key(VirtualKey(115));
  // The key before this one returned to row 1 at 8140, so this one steps past the start and lands
  // on row 120, whose first code is FC9F.
  Key(VirtualKey(115));
  EXPECT_EQ(0xFC9F, Data(session_).m_codeInputSymbol) << "before the first row: the last";
}

}  // namespace
