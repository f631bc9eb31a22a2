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
#include "recording_ui_ctrlr.h"
#include "shell/eng.h"
#include "shell/local_engine.h"
#include "shell_engine_fixture.h"

namespace {

using quibtest::RecordingUICtrlr;
using quibtest::TestKeyEvent;

// A scripted entry: each request is noted; `g_script` may answer it in
// place of the engine (returning true), else it goes to the engine.
std::vector<std::pair<unsigned short, WORD>> g_requests;  // code, key code
std::function<bool(unsigned short, QUIBCEPACKET*)> g_script;

int Scripted(unsigned short code, void* context, QUIBCEPACKET* packet) {
  g_requests.emplace_back(code, packet->wKeyCode);
  if (g_script && g_script(code, packet)) return 1;
  return QUIBcmmu(code, context, packet);
}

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
  CLocalContext* local_ = nullptr;
  RecordingUICtrlr ui_;
};

// The composition a session shows after the same keys, driven through the
// engine entry as the command line drives one.
std::u16string SessionComposition(const std::string& keys, WORD last) {
  void* session = EngOpenCtx();
  QUIBCEPACKET packet = {};
  QUIBcmmu(QUIBCE_REQ_KANJI_ON, session, &packet);
  std::vector<WORD> codes(keys.begin(), keys.end());
  codes.push_back(last);
  for (WORD code : codes) {
    packet = QUIBCEPACKET{};
    packet.wKeyCode = code;
    QUIBcmmu(QUIBCE_REQ_KEY, session, &packet);
  }
  std::u16string text(packet.pCompText, packet.wCompLen);
  QUIBclose(session);
  return text;
}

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
      p->nResultKind = static_cast<SHORT>(c.kind);
      p->wDisplayValid = 1;
      p->wResultLen = 5;
      return true;
    };
    ui_.Clear();
    EXPECT_EQ(c.result, local_->FeedAAJToEngine(0x61, ui_, 0, 1)) << c.name;
    EXPECT_TRUE(ui_.Called(c.call)) << c.name;
    EXPECT_EQ(c.value, ui_.ValueOf(c.call)) << c.name;
  }
}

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
  ASSERT_LT(status, 13);
  SetSharedField<WORD>(shared_.get(), 54912, 0x0119);
  SetSharedField<WORD>(shared_.get(), 54912 + 8 * status, 0x0119);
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

TEST_F(LocalContextTest, TheAllCandidateListTakesConversionKeysAsNextCandidate) {
  Hook();
  g_script = [](unsigned short code, QUIBCEPACKET*) { return code == QUIBCE_REQ_KEY; };
  QUIBCEPACKET open = {};
  open.wDisplayValid = 1;
  open.wChangeBits = QUIBCE_CHG_CANDLIST;
  open.wCandWndCmd = 0x81;
  local_->UpdateUI(&open, ui_);
  ASSERT_TRUE(local_->IsListOpen());
  ASSERT_TRUE(local_->IsAllCandidateList());
  for (WORD code : {WORD{776}, WORD{796}}) {
    g_requests.clear();
    TestKeyEvent key(code);
    local_->ProcessKey(key, ui_, 0);
    ASSERT_FALSE(g_requests.empty());
    EXPECT_EQ(QUIBCE_REQ_KEY, g_requests.back().first);
    EXPECT_EQ(936, g_requests.back().second) << "key " << code;
  }
  EXPECT_TRUE(ui_.Called("GetCandListSize")) << "the page geometry was asked";
}

TEST_F(LocalContextTest, ActivityAndExtensionEscapes) {
  Hook();
  EXPECT_EQ(0, local_->SetActive(false));
  EXPECT_TRUE(g_requests.empty()) << "deactivation sends nothing";
  local_->SetActive(true);
  EXPECT_EQ((std::vector<unsigned short>{QUIBCE_REQ_REPORT_ENG_ACTIVE}), Codes());
  LRESULT out = -1;
  HWND window = reinterpret_cast<HWND>(0x42);
  for (int code : {0, 2080, 2111, 2113}) {
    EXPECT_EQ(0, local_->ExtensionImeEscape(code, ui_, &out, &window)) << code;
  }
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
  context_.reset();
  EXPECT_EQ(0u, engine_->GetContextCount());
  EXPECT_EQ(0, engine_->GetExtensionSelection()) << "the last context went";
}

TEST_F(LocalContextTest, TheReadingOfATextComesFromTheModule) {
  EngInit();
  Hook();
  const std::u16string text = u"日本語を変換する";
  char reading[1025] = {};
  DWORD readOffsets[128] = {}, textOffsets[128] = {};
  WORD codes[64] = {}, data[64] = {};
  QUIBCEPACKET packet = {};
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
  EXPECT_EQ(12, packet.wArg[1]);
  EXPECT_EQ(2, packet.wArg[3]);
  EXPECT_STREQ("\xC6\xCE\xDD\xBA\xDE\xA6\xCD\xDD\xB6\xDD\xBD\xD9", reading);
  EXPECT_EQ(6u, readOffsets[1]);
  EXPECT_EQ(8u, textOffsets[2]);
}

// Answer packets made by the tests.
class UpdateUITest : public LocalContextTest {
 protected:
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
  std::vector<BYTE> navigation(4112, 0x5A);
  QUIBCEEXTRA extra = {};
  extra.pNaviData = navigation.data();
  QUIBCEPACKET p = Display(0);
  p.pExtra = &extra;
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

// The session's guide-line record is its twelve layout words; the line's
// information reads what lies in them and nothing past them (the record is
// allocated to its exact size, so a read beyond it is seen).
TEST_F(UpdateUITest, GuideLineInformationReadsOnlyTheSessionsLayoutRecord) {
  std::unique_ptr<WORD[]> layout(new WORD[12]);
  for (int i = 0; i < 12; ++i) layout[i] = static_cast<WORD>(0x1110 + i);
  static WCHAR message[] = u"エラー";
  static WCHAR comment[] = u"注";
  QUIBCECMNTREC extraBlock;
  std::memset(&extraBlock, 0x33, sizeof extraBlock);
  for (WORD bits : {WORD{QUIBCE_CHG_ERROR | QUIBCE_CHG_COMMENT}, WORD{QUIBCE_CHG_GUIDE}}) {
    QUIBCEPACKET p = Display(bits);
    p.pGuideLayout = layout.get();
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
    EXPECT_EQ(0x11151114u, ui_.guide.value8) << "words 4 and 5 of the layout";
    for (DWORD past : {ui_.guide.value36, ui_.guide.mode, ui_.guide.value40, ui_.guide.value44}) {
      EXPECT_EQ(0u, past) << "past the record";
    }
    EXPECT_TRUE(ui_.guide.text.empty() && ui_.guide.secondText.empty());
    EXPECT_EQ(error ? u"注" : u"", ui_.guide.extraText) << "only with the comment bit";
    EXPECT_EQ(101u, ui_.guide.extraSize);
  }
}

TEST_F(UpdateUITest, OnlyLaterStatusAnswersHoldTheNotifications) {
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
