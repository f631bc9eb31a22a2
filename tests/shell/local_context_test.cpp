// The per-input-context object over the real engine, with a recording
// controller: keys, the engine's follow-up actions, modes, extension
// contexts, and the application of answer packets.
#include "shell/local_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ce/soto/if.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "recording_ui_ctrlr.h"
#include "shell/eng.h"
#include "shell/local_engine.h"
#include "shell_engine_fixture.h"
#include "ui/ext_interfaces.h"

namespace {

using quibtest::RecordingUICtrlr;
using quibtest::SessionComposition;
using quibtest::TestKeyEvent;

// A scripted entry: each request is noted; `g_script` may answer it in
// place of the engine (returning true), else it goes to the engine.
std::vector<std::pair<unsigned short, WORD>> g_requests;  // code, key code
std::function<bool(unsigned short, QUIBCEPACKET*)> g_script;

int Scripted(unsigned short code, void* context, QUIBCEPACKET* packet) {
  // Noted before anything answers, because the script and the engine may overwrite the packet, key
  // code included.
  g_requests.emplace_back(code, packet->wKeyCode);
  if (g_script && g_script(code, packet)) return 1;
  return QUIBcmmu(code, context, packet);
}

// Runs a context against the real engine. A test that needs to see or replace the engine's answers
// calls Hook, which puts Scripted in front of it; what SetUp itself sent is then not in
// g_requests.
class LocalContextTest : public quibtest::ShellEngineTest {
 protected:
  void SetUp() override {
    ShellEngineTest::SetUp();
    engine_ = std::make_unique<CLocalEngine>(CDualString());
    context_.reset(engine_->NewContext(reinterpret_cast<void*>(1)));
    ASSERT_NE(nullptr, context_);
    local_ = dynamic_cast<CLocalContext*>(context_.get());
    ASSERT_NE(nullptr, local_);
    g_requests.clear();
    g_script = nullptr;
  }
  void TearDown() override {
    // The hook goes first: a script may refer to locals of the test, which are gone by now, so
    // nothing sent while the context and the engine are torn down may reach it.
    EngHookCEEntry(nullptr);
    g_script = nullptr;
    context_.reset();
    engine_.reset();
    ShellEngineTest::TearDown();
  }
  void Hook() { EngHookCEEntry(Scripted); }
  std::vector<unsigned short> Codes() const {
    std::vector<unsigned short> codes;
    for (const auto& r : g_requests) codes.push_back(r.first);
    return codes;
  }

  std::unique_ptr<CLocalEngine> engine_;
  std::unique_ptr<CContext> context_;
  // Borrowed from context_, which owns the object; it dangles once context_ is reset.
  CLocalContext* local_ = nullptr;
  RecordingUICtrlr ui_;
};


TEST_F(LocalContextTest, TypedKeysAreAppliedInTheFixedOrder) {
  ASSERT_EQ(1, local_->SetOpenStatus(true, ui_, 1));
  EXPECT_NE(0, local_->GetInputStatus()) << "conversion is on";
  for (char c : std::string("kanji")) {
    TestKeyEvent key(static_cast<WORD>(c));
    EXPECT_EQ(1, local_->ProcessKey(key, ui_, 1)) << c;
  }
  EXPECT_TRUE(local_->IsCompositionPresent());
  ui_.Clear();
  TestKeyEvent convert(QUIBCE_KEY_SPACE);
  EXPECT_EQ(1, local_->ProcessKey(convert, ui_, 1));
  const std::vector<std::string> steps = {
      "SetAssociateExist",   "EnableShiftKeyWatch",     "UpdateInputMode",
      "UpdateComposition",   "BywayCandidateEvent",     "NotifyLastEngKanaSetting",
      "DelayRequestEventSet"};
  EXPECT_EQ(steps, ui_.OrderOf(steps));
  EXPECT_EQ(ui_.Names().back(), "DelayRequestEventSet") << "the delayed request comes last";
  // The expected text is worked out from the same keys rather than written here, so the test does
  // not depend on what the dictionary offers first. The check after it keeps two empty strings
  // from passing as equal.
  EXPECT_EQ(SessionComposition("kanji", QUIBCE_KEY_SPACE), ui_.composition);
  EXPECT_FALSE(ui_.composition.empty());
}

TEST_F(LocalContextTest, ResultKindsLeadToTheController) {
  struct Case {
    const char* name;
    int kind;
    int result;
    const char* call;
    long value;
  };
  const Case cases[] = {
      {"the engine did not take the key", 1, 0, "DelayRequestEventSet", 0},
      {"take back the last commit", 3, 1, "CancelLastCommittedString", 5},
      {"the general menu", 34080, 1, "ShowGeneralMenu", 0},
      {"a back-space", 264, 1, "GenerateBSKeyEvent", 0},
      {"an item of the sibling component", 33795, 1, "ShowZorvet", 2},
      {"the text palette", 34510, 1, "ShowTextPalette", 0},
      {"the date palette", 34549, 1, "ShowDatePalette", 0},
      {"word registration", 34112, 1, "ShowRegWordDialog", 0},
  };
  Hook();
  for (const Case& c : cases) {
    g_script = [&](unsigned short code, QUIBCEPACKET* p) {
      if (code != QUIBCE_REQ_KEY) return false;
      // Kinds such as 34080 do not fit a signed 16-bit field and are stored as 34080 - 65536 =
      // -31456, so the code under test has to tell them apart in that form or as unsigned values.
      p->nResultKind = static_cast<SHORT>(c.kind);
      p->wDisplayValid = 1;
      // The take-back row expects this 5 as its value: the length of the result is what
      // CancelLastCommittedString is given.
      p->wResultLen = 5;
      return true;
    };
    ui_.Clear();
    EXPECT_EQ(c.result, local_->FeedAAJToEngine(0x61, ui_, 0, 1)) << c.name;
    EXPECT_TRUE(ui_.Called(c.call)) << c.name;
    EXPECT_EQ(c.value, ui_.ValueOf(c.call)) << c.name;
  }
}

// A key answered with decision data makes the context send a second request, and the answer is
// shown once that one has run. The first half lets it run, the second half makes it fail.
TEST_F(LocalContextTest, DecisionHistoriesAreHandedOverBeforeTheAnswerIsShown) {
  Hook();
  g_script = [](unsigned short code, QUIBCEPACKET* p) {
    if (code == QUIBCE_REQ_KEY) {
      p->nResultKind = QUIBCE_RES_DECISION_DATA;
      return true;
    }
    return code == QUIBCE_REQ_SET_RESULT_STC_CLASS;
  };
  EXPECT_EQ(1, local_->FeedAAJToEngine(0x61, ui_, 0, 1));
  EXPECT_EQ((std::vector<unsigned short>{QUIBCE_REQ_KEY, QUIBCE_REQ_SET_RESULT_STC_CLASS}),
            Codes());
  EXPECT_TRUE(ui_.Called("GetHistory"));
  g_script = [](unsigned short code, QUIBCEPACKET* p) {
    p->nResultKind = QUIBCE_RES_DECISION_DATA;
    return code == QUIBCE_REQ_KEY;
  };
  // Scripted still notes the request, but the hand-over is reported as 0, not run. The lambda
  // captures nothing, so it can serve as the plain function pointer the hook takes.
  EngHookCEEntry([](unsigned short code, void* context, QUIBCEPACKET* p) {
    const int ran = Scripted(code, context, p);
    return code == QUIBCE_REQ_SET_RESULT_STC_CLASS ? 0 : ran;
  });
  ui_.Clear();
  EXPECT_EQ(0, local_->FeedAAJToEngine(0x61, ui_, 0, 1)) << "the hand-over did not run";
  EXPECT_FALSE(ui_.Called("DelayRequestEventSet")) << "nothing is shown then";
}

TEST_F(LocalContextTest, KeysThatCarryTheirFunctionNeedNoRequest) {
  Hook();
  // The key code itself holds function 62, so a question about 62 is answered from the key. For 63
  // the code does not match, and the engine is asked, once.
  TestKeyEvent key(static_cast<WORD>(QUIBCE_KEY_FUNCTION + 62));
  EXPECT_TRUE(local_->IsFuncKey(62, key));
  EXPECT_TRUE(local_->IsFuncKeyEx(62, key));
  EXPECT_TRUE(g_requests.empty());
  EXPECT_FALSE(local_->IsFuncKey(63, key));
  EXPECT_EQ((std::vector<unsigned short>{QUIBCE_REQ_GET_AAJ_FROM_FKEY}), Codes());
  TestKeyEvent typed(static_cast<WORD>(QUIBCE_KEY_FUNCTION + 62), true);
  EXPECT_FALSE(local_->IsFuncKey(62, typed)) << "a character key is no function key";
}

TEST_F(LocalContextTest, KanjiOnAndOffKeysDependOnTheInputStatus) {
  // Rows of four key codes by input status: the on/off table's row 0 and
  // the rows of the status conversion runs in.
  local_->SetOpenStatus(true, ui_, 1);
  const int status = local_->GetInputStatus();
  ASSERT_GT(status, 0) << "conversion is on";
  // Each row holds four 2-byte codes, 8 bytes. The first table starts at 54808 and the second at
  // 54912, 104 bytes later, which is 13 rows; a status of 13 or more would write the first table's
  // code into the second.
  ASSERT_LT(status, 13);
  // The same code goes into row 0 and into the current row, so one key turns conversion on while
  // the status is 0 and off while it is not.
  SetSharedField<WORD>(shared_.get(), 54912, 0x0119);
  SetSharedField<WORD>(shared_.get(), 54912 + 8 * status, 0x0119);
  // The + 2 puts this code second in its row, so the lookup has to go past the first entry to find
  // it.
  SetSharedField<WORD>(shared_.get(), 54808 + 8 * status + 2, 0x0160);
  TestKeyEvent onOff(0x0119);
  TestKeyEvent kanji(0x0160 | QUIBCE_KEY_CAPS_LOCK);
  EXPECT_FALSE(local_->IsKanjiOnKey(onOff)) << "conversion on";
  EXPECT_TRUE(local_->IsKanjiOffKey(onOff));
  EXPECT_TRUE(local_->IsKanjiKey(kanji)) << "the kana-lock bit is ignored";
  local_->SetOpenStatus(false, ui_, 1);
  ASSERT_EQ(0, local_->GetInputStatus());
  EXPECT_TRUE(local_->IsKanjiOnKey(onOff)) << "conversion off";
  EXPECT_FALSE(local_->IsKanjiOffKey(onOff));
}

TEST_F(LocalContextTest, ActivityAndExtensionEscapes) {
  Hook();
  EXPECT_EQ(0, local_->SetActive(false));
  EXPECT_TRUE(g_requests.empty()) << "deactivation sends nothing";
  local_->SetActive(true);
  EXPECT_EQ((std::vector<unsigned short>{QUIBCE_REQ_REPORT_ENG_ACTIVE}), Codes());
  LRESULT out = -1;
  HWND window = reinterpret_cast<HWND>(0x42);
  // 2111 and 2113 sit on either side of 2112, the one code answered here.
  for (int code : {0, 2080, 2111, 2113}) {
    EXPECT_EQ(0, local_->ExtensionImeEscape(code, ui_, &out, &window)) << code;
  }
  // The return value says that the code was handled; the answer itself comes in out: 1 with a
  // window pointer, 0 without.
  EXPECT_EQ(1, local_->ExtensionImeEscape(2112, ui_, &out, &window));
  EXPECT_EQ(1, out);
  EXPECT_EQ(1, local_->ExtensionImeEscape(2112, ui_, &out, nullptr));
  EXPECT_EQ(0, out);
}

TEST_F(LocalContextTest, ExtensionSelectionEndsWithTheLastContext) {
  EXPECT_EQ(0, local_->SelectExtensionContext(1, false)) << "no extension module is found";
  EXPECT_EQ(local_, local_->GetExtensionContext());
  engine_->SelectExtensionContextAll(2);
  EXPECT_EQ(2, engine_->GetExtensionSelection());
  // The engine keeps the selection for its contexts as a whole and drops it with the last of them.
  // local_ dangles after this reset, so the checks go through engine_.
  context_.reset();
  EXPECT_EQ(0u, engine_->GetContextCount());
  EXPECT_EQ(0, engine_->GetExtensionSelection()) << "the last context went";
}

TEST_F(LocalContextTest, ExtensionsReachTheUserInterfacesOwnServices) {
  void* helper = nullptr;
  ASSERT_EQ(1, local_->QueryInterface(kExtMenuHelper, &helper));
  void* direct = nullptr;
  ASSERT_EQ(1, UI_QueryStaticInterface(kExtMenuHelper, &direct));
  EXPECT_EQ(direct, helper) << "the context hands out the library's one menu helper";
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(0, local_->QueryInterface(99, &none));
  EXPECT_EQ(nullptr, none);
}

TEST_F(LocalContextTest, TheReadingOfATextComesFromTheModule) {
  EngInit();
  Hook();
  const std::u16string text = u"日本語を変換する";
  char reading[1025] = {};
  DWORD readOffsets[128] = {}, textOffsets[128] = {};
  WORD codes[64] = {}, data[64] = {};
  QUIBCEPACKET packet = {};
  // pArg[1] and wArg[2] bring in the text and its length of 8 characters; the other pointers are
  // buffers for the answer.
  packet.pArg[1] = const_cast<char16_t*>(text.c_str());
  packet.wArg[2] = static_cast<WORD>(text.size());
  packet.pArg[0] = reading;
  packet.pArg[2] = readOffsets;
  packet.pArg[3] = textOffsets;
  packet.pArg[4] = codes;
  packet.pArg[5] = data;
  EXPECT_EQ(1, local_->CallEngineDirect(1381, &packet, ui_, 1));
  EXPECT_TRUE(g_requests.empty()) << "the engine is not asked";
  EXPECT_EQ(0, packet.wArg[0]);
  // The reading is 12 bytes of half-width katakana in Shift-JIS, one byte a kana, with the voiced
  // ゴ taking two (BA DE). It falls into two clauses of 6 bytes each, so the second starts at 6;
  // the text's last offset is its end, 8.
  EXPECT_EQ(12, packet.wArg[1]);
  EXPECT_EQ(2, packet.wArg[3]);
  EXPECT_STREQ("\xC6\xCE\xDD\xBA\xDE\xA6\xCD\xDD\xB6\xDD\xBD\xD9", reading);
  EXPECT_EQ(6u, readOffsets[1]);
  EXPECT_EQ(8u, textOffsets[2]);
}

// Answer packets made by the tests.
class UpdateUITest : public LocalContextTest {
 protected:
  // A packet that is zero but for the display mark, without which nothing is shown, and the change
  // bits a test asks for.
  static QUIBCEPACKET Display(WORD bits) {
    QUIBCEPACKET p = {};
    p.wDisplayValid = 1;
    p.wChangeBits = bits;
    return p;
  }
  void HalfWidth(bool on) {
    QUIBCEPACKET status = Display(QUIBCE_CHG_MODETEXT);
    status.byInputMachine = on ? 2 : 1;
    status.byHanMode = on ? 1 : 0;
    local_->UpdateUI(&status, ui_);
    ASSERT_EQ(on, local_->IsHalfWidth());
  }
  // Sends a result of one character in one clause. The text and offsets are static, so the
  // pointers in the packet stay valid after the helper returns; {0, 1} are the clause's start and
  // end.
  void Commit(WCHAR c, WORD step = 0, bool halfWidth = false) {
    static WCHAR text[2];
    static DWORD offsets[2] = {0, 1};
    text[0] = c;
    QUIBCEPACKET p = Display(QUIBCE_CHG_RESULT);
    p.pResultText = text;
    p.wResultLen = 1;
    p.wResultClauseCount = 1;
    p.pResultClause = offsets;
    p.wDelayedCommitLen = step;
    // Every answer carries the status: the half-width mode stays as it is.
    p.byInputMachine = halfWidth ? 2 : 1;
    p.byHanMode = halfWidth ? 1 : 0;
    ui_.Clear();
    ui_.committed.clear();
    local_->UpdateUI(&p, ui_);
  }
};

TEST_F(UpdateUITest, OneLatinCharacterOfTheHalfWidthModeCommitsAsLatin1) {
  struct Case {
    WCHAR c;
    bool halfWidth;
    bool latin1;
  };
  // The accepted range reaches beyond 255: 767 is 0x2FF, while 0x3042 is refused. The nine codes
  // added below are exceptions inside it, and 166 and 248 check their neighbours 167 and 247 from
  // the accepted side.
  std::vector<Case> cases = {{u'a', true, true},   {166, true, true},  {248, true, true},
                             {767, true, true},    {u'a', false, false}, {0x3042, true, false}};
  for (WCHAR c : {167, 168, 176, 177, 180, 181, 182, 215, 247}) cases.push_back({c, true, false});
  for (const Case& c : cases) {
    HalfWidth(c.halfWidth);
    Commit(c.c, 0, c.halfWidth);
    ASSERT_TRUE(ui_.Called("CommitString")) << static_cast<int>(c.c);
    EXPECT_EQ(std::u16string(1, c.c), ui_.committed);
    EXPECT_EQ(c.latin1, ui_.committedLatin1) << "character " << static_cast<int>(c.c);
  }
}

TEST_F(UpdateUITest, ACommitStepLongerThanTheResultCommitsNothing) {
  Commit(u'字', 2);
  EXPECT_FALSE(ui_.Called("CommitString"));
  Commit(u'字', 1);
  EXPECT_FALSE(ui_.Called("CommitString")) << "a step goes through the timed commit";
  Commit(u'字', 0);
  EXPECT_TRUE(ui_.Called("CommitString")) << "step 0 commits at once";
}

TEST_F(UpdateUITest, TheCursorStandsAfterTheTextUnlessGiven) {
  static WCHAR text[] = u"かなじ";
  static WORD attributes[3] = {};
  QUIBCEPACKET p = Display(QUIBCE_CHG_COMP);
  p.pCompText = text;
  p.pCompAttr = attributes;
  p.wCompLen = 3;
  // wCursorPos is 0 here but the cursor bit is not set, so the 0 does not count and the cursor
  // goes to the end, 3.
  local_->UpdateUI(&p, ui_);
  EXPECT_EQ(3, ui_.compositionCursor);
  p.wChangeBits |= QUIBCE_CHG_CURSOR;
  p.wCursorPos = 1;
  local_->UpdateUI(&p, ui_);
  EXPECT_EQ(1, ui_.compositionCursor);
  EXPECT_TRUE(local_->IsCompositionPresent());
}

TEST_F(UpdateUITest, ListCommandsOpenHideShowAndClose) {
  QUIBCEPACKET p = Display(QUIBCE_CHG_CANDLIST);
  // The command's low byte says what to do and its high byte how: 0xFF80 and 0x0080 both open a
  // normal list, but with a high byte of 0 the list is closed first.
  p.wCandWndCmd = 0xFF80;
  local_->UpdateUI(&p, ui_);
  EXPECT_FALSE(ui_.Called("CloseCandList")) << "high byte 0xFF opens without closing";
  EXPECT_EQ(2, ui_.ValueOf("OpenCandList")) << "normal list, opened as it is";
  EXPECT_TRUE(local_->IsListOpen() && local_->IsListActive());
  ui_.Clear();
  p.wCandWndCmd = 0x0080;
  local_->UpdateUI(&p, ui_);
  EXPECT_EQ((std::vector<std::string>{"CloseCandList", "OpenCandList"}),
            ui_.OrderOf({"CloseCandList", "OpenCandList"}));
  p.wCandWndCmd = 0x91;
  local_->UpdateUI(&p, ui_);
  EXPECT_FALSE(local_->IsListActive());
  EXPECT_TRUE(ui_.Called("HideCandList"));
  p.wCandWndCmd = 0xFF;
  local_->UpdateUI(&p, ui_);
  EXPECT_FALSE(local_->IsListOpen());
  ui_.Clear();
  QUIBCEPACKET hidden = Display(0);
  local_->UpdateUI(&hidden, ui_);
  EXPECT_FALSE(ui_.Called("UpdateCandListSelection")) << "no list open";
}

TEST_F(UpdateUITest, NavigationUpdatesTheSharedAreaAndForwardsSomeFunctions) {
  // The block is 4096 bytes with a 16-byte tail, and the function number is the WORD at the start
  // of the tail. The 0x5A filling makes a copy that stops early show in the comparison.
  std::vector<BYTE> navigation(4112, 0x5A);
  QUIBCEEXTRA extra = {};
  extra.pNaviData = navigation.data();
  QUIBCEPACKET p = Display(0);
  p.pExtra = &extra;
  // Both functions must reach the shared area, but of the two function 50 alone is passed on to
  // the controller.
  for (WORD function : {WORD{4}, WORD{50}}) {
    std::memcpy(navigation.data() + 4096, &function, 2);
    ui_.Clear();
    local_->UpdateUI(&p, ui_);
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<BYTE*>(shared_.get()) + 65904, navigation.data(),
                             navigation.size()))
        << "function " << function;
    EXPECT_EQ(function == 50, ui_.Called("UpdateNaviFunc")) << "function " << function;
  }
}

// The guide-line information is read from the engine's guide-line record
// and from nothing past it (the record is allocated to its exact size, so a
// read beyond it is seen); the cells' text only counts with a cell count.
TEST_F(UpdateUITest, GuideLineInformationReadsTheEnginesGuideRecord) {
  std::unique_ptr<QUIBCEGUIDEREC> record(new QUIBCEGUIDEREC());
  // A byte filling of 0x41 reads as the character 0x4141 in each cell, so a reader that waits for
  // a terminator would run from the cells into the fields after them.
  std::memset(record->wzCells, 0x41, sizeof record->wzCells);  // no terminator
  std::memset(record->wzCode, 0x42, sizeof record->wzCode);
  record->dwKind = 1;
  record->dwSelection = 6;
  record->dwFlags = QUIBCE_GUIDE_SHOWCODE;
  record->dwCodeKind = 1;
  static WCHAR message[] = u"エラー";
  static WCHAR comment[] = u"注";
  QUIBCECMNTREC extraBlock;
  std::memset(&extraBlock, 0x33, sizeof extraBlock);
  // The cell count is crossed with both ways a guide is shown: an error with a comment goes to
  // ShowErrorMessage, a plain guide to UpdateSystemLine.
  for (DWORD cells : {0u, 1u}) {
    for (WORD bits : {WORD{QUIBCE_CHG_ERROR | QUIBCE_CHG_COMMENT}, WORD{QUIBCE_CHG_GUIDE}}) {
      record->dwCellCount = cells;
      QUIBCEPACKET p = Display(bits);
      p.pGuideRecord = record.get();
      p.pErrorText = message;
      p.wErrorTextLen = 3;
      p.nErrorKind = 5;
      p.pCmntText = comment;
      p.pCmntRecord = &extraBlock;
      ui_.Clear();
      ui_.guide = {};
      local_->UpdateUI(&p, ui_);
      const bool error = (bits & QUIBCE_CHG_ERROR) != 0;
      ASSERT_TRUE(ui_.Called(error ? "ShowErrorMessage" : "UpdateSystemLine")) << bits;
      EXPECT_EQ(1u, ui_.guide.value8) << "the kind";
      EXPECT_EQ(cells, ui_.guide.mode);
      EXPECT_EQ(6u, ui_.guide.value36);
      EXPECT_EQ(DWORD{QUIBCE_GUIDE_SHOWCODE}, ui_.guide.value40);
      EXPECT_EQ(1u, ui_.guide.value44);
      EXPECT_EQ(cells != 0 ? std::u16string(QUIBCE_GUIDE_CELLS, u'\u4141') : u"", ui_.guide.text)
          << "the cells up to their field's end";
      EXPECT_EQ(std::u16string(QUIBCE_GUIDE_CELLS, u'\u4242'), ui_.guide.secondText)
          << "the code up to the record's end";
      EXPECT_EQ(error ? u"注" : u"", ui_.guide.extraText) << "only with the comment bit";
      EXPECT_EQ(101u, ui_.guide.extraSize);
    }
  }
}

// In code input the engine's guide request reaches the guide window's
// controller as a code-input line: kind 1, the digits typed, and the
// character once the digits name one.
TEST_F(UpdateUITest, CodeInputReachesTheControllerAsACodeInputLine) {
  ASSERT_EQ(1, local_->SetOpenStatus(true, ui_, 1));
  ASSERT_NE(0, local_->SetInputMode(3, ui_, 1));
  std::u16string typed;
  for (char c : std::string("889F")) {
    // Emptied for each digit, so the values checked come from this key: after 8, 88 and 889 mode
    // stays 0, and 889F sets it to 1.
    ui_.guide = {};
    TestKeyEvent key(static_cast<WORD>(c));
    EXPECT_EQ(1, local_->ProcessKey(key, ui_, 1)) << c;
    typed += static_cast<char16_t>(c);
    EXPECT_EQ(1u, ui_.guide.value8) << c;
    EXPECT_EQ(1u, ui_.guide.value44) << c;
    EXPECT_EQ(DWORD{QUIBCE_GUIDE_SHOWCODE}, ui_.guide.value40) << c;
    EXPECT_EQ(typed, ui_.guide.secondText) << c;
    EXPECT_EQ(typed.size() == 4 ? 1u : 0u, ui_.guide.mode) << c;
  }
  EXPECT_EQ(u"亜", ui_.guide.text) << "Shift-JIS 889F";
}

TEST_F(UpdateUITest, OnlyLaterStatusAnswersHoldTheNotifications) {
  // The context counts its status answers, so the loop needs the fresh one SetUp made: answers 1
  // and 2 pass straight through, and the third has the notifications saved and restored around it.
  for (int answer = 1; answer <= 3; ++answer) {
    ui_.Clear();
    QUIBCEPACKET p = Display(0);
    local_->UpdateUI(&p, ui_);
    EXPECT_EQ(answer == 3, ui_.Called("SaveNotifyUI")) << "status answer " << answer;
    EXPECT_EQ(answer == 3, ui_.Called("RestoreNotifyUI")) << "status answer " << answer;
  }
  ui_.Clear();
  QUIBCEPACKET modeText = Display(QUIBCE_CHG_MODETEXT);
  local_->UpdateUI(&modeText, ui_);
  EXPECT_FALSE(ui_.Called("SaveNotifyUI")) << "a mode-text change is shown at once";
  ui_.Clear();
  QUIBCEPACKET nothing = {};
  local_->UpdateUI(&nothing, ui_);
  EXPECT_TRUE(ui_.calls.empty()) << "an answer without display changes nothing";
}

}  // namespace

namespace {

// A typed character: a digit chooses a candidate of an open list.
class CharKeyEvent : public quibtest::TestKeyEvent {
 public:
  explicit CharKeyEvent(char c) : TestKeyEvent(static_cast<WORD>(c), true), m_char(c) {}
  char GetCharA() const override { return m_char; }
  int GetNumberForSelection() const override { return m_char >= '0' && m_char <= '9' ? m_char - '0' : -1; }

 private:
  char m_char;
};

// A candidate list the engine is scripted to hold: its texts, the current
// index, and the indexes it was asked to select.
class CandidateKeysTest : public UpdateUITest {
 protected:
  void SetUp() override {
    UpdateUITest::SetUp();
    Hook();
    g_script = [this](unsigned short code, QUIBCEPACKET* p) {
      // One request code serves two purposes. With QUIBCE_ARG_QUERY in wArg[0] it returns the
      // list; with anything else there it selects that index, which is recorded, and answers 0 in
      // wArg[0].
      if (code == QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX) {
        if (p->wArg[0] != QUIBCE_ARG_QUERY) {
          selected_.push_back(p->wArg[0]);
          current_ = p->wArg[0];
          p->wArg[0] = 0;
          return true;
        }
        const int n = static_cast<int>(texts_.size());
        auto* text = static_cast<WCHAR*>(p->pArg[1]);
        auto* lengths = static_cast<BYTE*>(p->pArg[2]);
        // Texts lie end to end without terminators, cut apart by their lengths: cA, cB and cC
        // start at 0, 2 and 4. Either buffer may be null; with both null the numbers alone come
        // back.
        for (int i = 0, at = 0; i < n; ++i) {
          if (lengths) lengths[i] = static_cast<BYTE>(texts_[i].size());
          if (text) std::copy(texts_[i].begin(), texts_[i].end(), text + at);
          at += static_cast<int>(texts_[i].size());
        }
        p->wArg[0] = static_cast<WORD>(current_);
        // Total length of the texts; it holds because OpenList makes each of them two characters
        // long.
        p->wArg[2] = static_cast<WORD>(n * 2);
        p->wArg[3] = static_cast<WORD>(n);
        return true;
      }
      return code == QUIBCE_REQ_KEY && p->wKeyCode >= QUIBCE_KEY_FUNCTION;  // functions run
    };
  }
  void OpenList(int count, int current, bool all) {
    texts_.clear();
    for (int i = 0; i < count; ++i) texts_.push_back({u'c', static_cast<char16_t>(u'A' + i)});
    current_ = current;
    QUIBCEPACKET p = Display(QUIBCE_CHG_CANDLIST);
    p.wCandWndCmd = all ? 0x81 : 0x80;
    local_->UpdateUI(&p, ui_);
    ASSERT_TRUE(local_->IsListOpen() && local_->IsListActive());
    ASSERT_EQ(current, local_->GetCurrentIndex());
    ASSERT_EQ(count - 1, local_->GetLastIndex());
    // Opening the list makes requests of its own, so the records are emptied last and hold just
    // what the test does next.
    selected_.clear();
    g_requests.clear();
  }
  // A function is sent to the engine as an ordinary key request whose code is QUIBCE_KEY_FUNCTION
  // plus its number.
  bool FunctionRan(int function) const {
    return std::find(g_requests.begin(), g_requests.end(),
                     std::make_pair(static_cast<unsigned short>(QUIBCE_REQ_KEY),
                                    static_cast<WORD>(QUIBCE_KEY_FUNCTION + function))) != g_requests.end();
  }

  std::vector<std::u16string> texts_;
  int current_ = 0;
  std::vector<int> selected_;
};

TEST_F(CandidateKeysTest, NumberKeysChooseWithinTheCurrentPage) {
  SetSharedField<DWORD>(shared_.get(), 1776, 0);  // choose by the typed digit
  OpenList(20, 12, false);
  CharKeyEvent three('3');
  EXPECT_EQ(1, local_->ProcessKey(three, ui_, 1));
  // With nine candidates a page, index 12 is on page 12 / 9 = 1, which starts at 9; the digit 3
  // then means 9 + 3 - 1 = 11.
  EXPECT_EQ(std::vector<int>{11}, selected_) << "page 1 of 9: its third candidate";
  EXPECT_TRUE(FunctionRan(27)) << "committed";

  OpenList(20, 12, false);
  CharKeyEvent letter('x');
  local_->ProcessKey(letter, ui_, 1);
  EXPECT_TRUE(selected_.empty());
  EXPECT_EQ(0, local_->CommitCandidate(0, ui_, 1)) << "number 0 without flag A";
  EXPECT_EQ(0, local_->CommitCandidate(-1, ui_, 1));
}

TEST_F(CandidateKeysTest, SelectingTheCurrentOrAMissingCandidateSendsNothing) {
  OpenList(5, 2, false);
  // Returns 1 although nothing is sent: the candidate asked for is already the current one.
  EXPECT_EQ(1, local_->SelectCandidate(2, ui_, 1));
  EXPECT_EQ(0, local_->SelectCandidate(5, ui_, 1));
  EXPECT_EQ(0, local_->SelectCandidate(-1, ui_, 1));
  EXPECT_TRUE(g_requests.empty());
  EXPECT_EQ(1, local_->SelectCandidate(4, ui_, 1));
  EXPECT_EQ(std::vector<int>{4}, selected_);
}

TEST_F(CandidateKeysTest, MovesThroughTheAllCandidateList) {
  struct Case {
    int from, function, to;
  };
  // 30 candidates in 7 columns: rows 0 to 4, the last row holds 28 and 29.
  // The conversion keys (functions 8 and 28) step to the next candidate there.
  const Case cases[] = {{2, 172, 23},  {1, 172, 29}, {9, 172, 2},  {26, 171, 5}, {22, 171, 29},
                        {29, 168, 0},  {0, 170, 29}, {12, 169, 0}, {3, 175, 29}, {4, 63, 0},
                        {3, 8, 4},     {29, 28, 0}};
  // Function 172 goes up a row and keeps the column: 9 - 7 = 2. From 2 it wraps to the last row,
  // which has no column 2, and so ends one row higher at 3 * 7 + 2 = 23; from 1 it reaches 29.
  // Function 171 goes down, so 26 in column 5 wraps past the short row to 5.
  for (const Case& c : cases) {
    // The list is opened again for each case, so a move starts from the case's own index and not
    // from where the last one ended.
    OpenList(30, c.from, true);
    quibtest::TestKeyEvent key(static_cast<WORD>(QUIBCE_KEY_FUNCTION + c.function));
    EXPECT_EQ(1, local_->ProcessKey(key, ui_, 1)) << c.from << " " << c.function;
    EXPECT_EQ(std::vector<int>{c.to}, selected_) << c.from << " " << c.function;
  }
  EXPECT_TRUE(ui_.Called("GetCandListSize")) << "the page geometry was asked";
}

TEST_F(UpdateUITest, AReconversionTextOverTheLimitShowsTheEnginesMessage) {
  Hook();
  std::vector<BYTE> record(sizeof(RECONVERTSTRING) + 513 * sizeof(WCHAR));
  auto* r = reinterpret_cast<RECONVERTSTRING*>(record.data());
  r->dwSize = static_cast<DWORD>(record.size());
  r->dwStrLen = 513;
  r->dwStrOffset = sizeof(RECONVERTSTRING);
  std::fill_n(reinterpret_cast<WCHAR*>(record.data() + sizeof(RECONVERTSTRING)), 513, u'字');
  std::vector<WORD> errors;
  g_script = [&errors](unsigned short code, QUIBCEPACKET* p) {
    if (code == QUIBCE_REQ_SET_ERROR_MESSAGE_STRING) errors.push_back(p->wArg[0]);
    return false;
  };
  EXPECT_EQ(0, local_->QueryReconvertString(r, ui_, 1));
  EXPECT_EQ(std::vector<WORD>{20}, errors);
  // An empty text fails without a message.
  errors.clear();
  r->dwStrLen = 0;
  EXPECT_EQ(0, local_->SetReconvertString(r, ui_, 0, 0, 1));
  EXPECT_TRUE(errors.empty());
  // A selection and cursor past the text: the scope is the whole text and
  // nothing is read past it.
  const std::u16string text = u"変換する";
  r->dwStrLen = static_cast<DWORD>(text.size());
  std::copy(text.begin(), text.end(), reinterpret_cast<WCHAR*>(record.data() + sizeof(RECONVERTSTRING)));
  r->dwCompStrLen = 3;
  // These offsets count bytes, and the text has 4 * 2 = 8 of them, so 1000 lies far outside.
  r->dwCompStrOffset = r->dwTargetStrOffset = 1000;
  local_->QueryReconvertString(r, ui_, 1);
  EXPECT_TRUE(std::find(errors.begin(), errors.end(), 20) == errors.end());
}

TEST_F(UpdateUITest, AConvertedReadingLeavesOutTheHiddenCharacters) {
  Hook();
  // Static, so that the lambda can use them without a capture and the packet's pointers stay valid
  // after it returns.
  static WCHAR text[] = u"変xx換yす";
  // Attributes 9 and 10 mark the hidden characters: both x and the y. The first clause shrinks
  // from 3 to 1 and the second from 3 to 2, so the offsets 0, 3, 6 become 0, 1, 3.
  static WORD attributes[] = {1, 9, 10, 1, 10, 2};
  static DWORD clauses[] = {0, 3, 6};
  static BYTE reading[] = "\xCD\xDD\xB6\xDD\xBD";
  static DWORD readClauses[] = {0, 4, 5};
  static BYTE kinds[] = {4, 5, 6};
  g_script = [](unsigned short code, QUIBCEPACKET* p) {
    if (code != QUIBCE_REQ_KEY) {
      p->wArg[0] = 0;  // the reading is taken
      return true;
    }
    *p = QUIBCEPACKET{};
    p->pCompText = text;
    p->wCompLen = 6;
    p->pCompAttr = attributes;
    p->pCompClause = clauses;
    p->wCompClauseCount = 2;
    p->pCompReading = reading;
    p->wCompReadLen = 5;
    p->pCompReadingClause = readClauses;
    p->pEngineWorkBuf = kinds;
    return true;
  };
  std::unique_ptr<CDualCompStr> readingOut, displayOut;
  std::vector<BYTE> kindsOut;
  ASSERT_EQ(1, local_->GetConvertString("\xCD\xDD\xB6\xDD\xBD", 5, readingOut, displayOut, kindsOut));
  const CCompStr<WCHAR>& display = displayOut->GetCompStrW();
  EXPECT_EQ(u"変換す", std::u16string(reinterpret_cast<const char16_t*>(display.GetText())));
  ASSERT_EQ(2, display.GetClauseCount());
  EXPECT_EQ(1, display.GetClauseOffsets()[1]);
  EXPECT_EQ(display.GetLength(), display.GetClauseOffsets()[2]) << "the last offset ends at the length";
  EXPECT_EQ(5, readingOut->GetCompStrA().GetLength());
  EXPECT_EQ((std::vector<BYTE>{4, 5, 6}), kindsOut);
}

}  // namespace
