// The helper programs seen from a context: what the palettes and the
// sibling component's controller leave in the common block is committed
// only for the context it waits for and only when well formed; the
// character check asks the engine; the exchanges stop where a helper's
// window or mapping is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "shell/helper_links.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/ime_ui_wnd.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

// The engine's answers to the character check: the kinds to refuse and
// the mode.
WORD g_kinds = 0;
WORD g_mode = 0;

int CharCheckAnswers(unsigned short code, void* context, QUIBCEPACKET* packet) {
  if (code == 240 || code == 241) {
    g_codes.push_back(code);
    if (packet != nullptr) packet->wArg[0] = code == 241 ? g_kinds : g_mode;
    return 1;
  }
  return Recording(code, context, packet);
}

// Fields of the common block the exchanges use.
constexpr size_t kDelivery = 26500, kPaletteTarget = 26924, kPaletteChar = 26952, kPaletteAnsi = 26958;
constexpr size_t kPaletteExtra = 26963, kPaletteEnd = 26995;
constexpr size_t kZorvetWindow = 27112, kZorvetText = 27128, kZorvetAnsi = 27330;
constexpr size_t kTpTarget = 28588, kTpPending = 28604, kTpText = 32710;

class HelperMailTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    ClientWindow();
    ImmAssociateContext(window_, imc_);
    ui_ = Initialised();
    ui_->FlushMessage();
    EngHookCEEntry(CharCheckAnswers);
    g_kinds = g_mode = 0;
  }
  void TearDown() override {
    ui_.reset();
    WinUICtrlrTest::TearDown();
  }

  BYTE* Common() { return reinterpret_cast<BYTE*>(lpShared_Common); }
  void PutWord(size_t at, DWORD value) { SetSharedField<DWORD>(lpShared_Common, at, value); }
  DWORD Word(size_t at) { return SharedField<DWORD>(lpShared_Common, at); }
  bool Zero(size_t from, size_t to) {
    return std::all_of(Common() + from, Common() + to, [](BYTE b) { return b == 0; });
  }
  // The profile's check of the tools' characters.
  void ToolCheck(bool on) { SetSharedField<WORD>(lpShared->OpenParm, 660, on ? 1 : 0); }
  bool Asked() const {
    return std::count(g_codes.begin(), g_codes.end(), 240) == 1 && std::count(g_codes.begin(), g_codes.end(), 241) == 1;
  }
  std::u16string Committed() {
    const QuibWideCompStr& w = ui_->GetCompStrBlock()->wide;
    return std::u16string(w.wzResultStr, w.header.dwResultStrLen / sizeof(WCHAR));
  }
  void ForgetCommitted() { ui_->GetCompStrBlock()->wide.header.dwResultStrLen = 0; }

  std::unique_ptr<CWinUICtrlr> ui_;
};

TEST_F(HelperMailTest, ThePaletteCharacterCheckAsksTheEngineOnlyWhenTheProfileSaysSo) {
  const struct {
    const char* what;
    bool check;
    WORD mode, kinds;
    int expected;
  } cases[] = {
      {"a user-defined character refused", true, 2, 4, 2},
      {"accepted when user-defined ones are allowed", true, 2, 0, 0},
      {"mode 1 checks nothing", true, 1, 4, 0},
      {"no answer: nothing checked", true, 0xFFFE, 4, 0},
      {"the profile's check off", false, 2, 4, 0},
  };
  for (const auto& c : cases) {
    g_codes.clear();
    ToolCheck(c.check);
    g_mode = c.mode;
    g_kinds = c.kinds;
    DWORD out = 7;
    EXPECT_EQ(c.expected, CheckCharKind(*ui_, "\xF0\x40", nullptr, &out)) << c.what;
    EXPECT_EQ(0u, out) << c.what;
    EXPECT_EQ(c.check, Asked()) << c.what;
  }
}

// With the message delivery on, the palette's character is the active
// context's whatever the target word says. The palette is told the check's
// answer on the message it declared, whether or not anything was
// committed.
TEST_F(HelperMailTest, APaletteCharacterIsCommittedOnlyWhenWellFormedAndAccepted) {
  PutWord(kDelivery, 1);
  constexpr UINT kAnswer = 0xC123;
  const tagCHARPALDECLARE palette{static_cast<DWORD>(reinterpret_cast<uintptr_t>(window_)), kAnswer};
  DeclareCharPaletteProcess(&palette);
  const struct {
    const char* what;
    const char16_t* character;
    const char* ansi;  // at most 5 bytes: the field and its terminator
    const char* extra;  // at most 32 bytes
    bool refuse;
    const char16_t* committed;
    WPARAM told;
  } cases[] = {
      {"a UTF-16 character", u"字", "", "", false, u"字", 0},
      {"two units", u"\U00020B9F", "", "", false, u"\U00020B9F", 0},
      {"an 8-bit form alone", u"", "\x8E\x9A", "", false, u"字", 0},
      {"refused by the check", u"", "\xF0\x40", "", true, u"", 2},
      {"an 8-bit form that is no character", u"", "\x81", "", false, u"", 0},
      {"an 8-bit field without its terminator", u"字", "xxxxx", "", false, u"", 2},
      {"a font name past its field", u"字", "", "ffffffffffffffffffffffffffffffff", false, u"", 2},
  };
  for (const auto& c : cases) {
    ForgetCommitted();
    ToolCheck(c.refuse);
    g_mode = 2;
    g_kinds = 4;
    std::memcpy(Common() + kPaletteChar, c.character, std::char_traits<char16_t>::length(c.character) * 2);
    std::memcpy(Common() + kPaletteAnsi, c.ansi, std::strlen(c.ansi));
    std::memcpy(Common() + kPaletteExtra, c.extra, std::strlen(c.extra));
    EXPECT_EQ(c.committed[0] != 0 ? 1 : 0, RecieveCharPaletteString(*ui_)) << c.what;
    EXPECT_EQ(std::u16string(c.committed), Committed()) << c.what;
    EXPECT_TRUE(Zero(kPaletteChar, kPaletteEnd)) << c.what << ": the mailbox is emptied";
    MSG answer{};
    ASSERT_TRUE(PeekMessageA(&answer, window_, kAnswer, kAnswer, PM_REMOVE)) << c.what;
    EXPECT_EQ(c.told, answer.wParam) << c.what;
  }
}

TEST_F(HelperMailTest, AHelpersResultForAnotherWindowWaitsForIt) {
  // The palette's character: without the message delivery only its
  // target's context takes it.
  PutWord(kDelivery, 0);
  std::memcpy(Common() + kPaletteChar, u"字", 2);
  PutWord(kPaletteTarget, 0x1234);
  EXPECT_EQ(0, RecieveCharPaletteString(*ui_));
  EXPECT_EQ(u'字', SharedField<WCHAR>(lpShared_Common, kPaletteChar));
  // The controller's result names its window.
  std::memcpy(Common() + kZorvetText, u"結果", 6);
  PutWord(kZorvetWindow, 0x1234);
  EXPECT_EQ(0, ReceiveZorvetResultString(*ui_));
  EXPECT_EQ(u'結', SharedField<WCHAR>(lpShared_Common, kZorvetText));
  EXPECT_EQ(0x1234u, Word(kZorvetWindow));
  EXPECT_EQ(u"", Committed());
}

// The context's own window fits the block's 32-bit word, so both sides of
// a mailbox run here: the sender keeps the text for the window, the
// window's context commits it and empties the mailbox.
TEST_F(HelperMailTest, AResultSentForTheContextsWindowIsCommittedThere) {
  const DWORD word = static_cast<DWORD>(reinterpret_cast<uintptr_t>(window_));
  PutWord(kDelivery, 0);
  const std::u16string longText(120, u'語');
  ASSERT_EQ(1, SendZorvetResultString(longText.c_str(), "abc", window_));
  EXPECT_EQ(word, Word(kZorvetWindow));
  EXPECT_EQ(0, SharedField<WCHAR>(lpShared_Common, kZorvetText + 200)) << "cut at 100 units";
  ASSERT_EQ(1, ReceiveZorvetResultString(*ui_));
  EXPECT_EQ(longText.substr(0, 100), Committed());
  EXPECT_TRUE(Zero(kZorvetText, kZorvetAnsi + 32)) << "the mailbox is emptied";
  EXPECT_EQ(0u, Word(kZorvetWindow));

  ForgetCommitted();
  // The palette's target is gone: its previous one takes its place.
  PutWord(kPaletteTarget, 0x1234);
  PutWord(kPaletteTarget + 4, word);
  ASSERT_EQ(1, SendCharPaletteString(u"字", "\x8E\x9A", "Font"));
  EXPECT_EQ(word, Word(kPaletteTarget));
  EXPECT_EQ(0u, Word(kPaletteTarget + 4));
  ASSERT_EQ(1, RecieveCharPaletteString(*ui_));
  EXPECT_EQ(u"字", Committed());
  EXPECT_TRUE(Zero(kPaletteChar, kPaletteEnd));

  // Delivered by message with nobody to tell: the mailbox is emptied at
  // once and nothing waits.
  ForgetCommitted();
  PutWord(kDelivery, 1);
  ASSERT_EQ(1, SendCharPaletteString(u"字", nullptr, nullptr));
  EXPECT_TRUE(Zero(kPaletteChar, kPaletteEnd));
  EXPECT_EQ(0, RecieveCharPaletteString(*ui_));
  EXPECT_EQ(u"", Committed());
}

TEST(HelperMailReadTest, MailboxesAreReadWithinTheirFields) {
  std::vector<BYTE> common(sizeof(tag_Shared_CommonData), 0);
  auto put = [&common](size_t at, const void* bytes, size_t n) { std::memcpy(common.data() + at, bytes, n); };
  const std::u16string hundred(100, u'あ');
  const struct {
    const char* what;
    std::u16string text;
    std::string ansi;  // as many bytes as the case writes
    int expected;
  } zorvet[] = {
      {"nothing waits", u"", "", 0},
      {"a result", u"結果", "abc", 1},
      {"a full text", hundred, "", 1},
      {"a text past its 100 units", hundred + u"あ", "", -1},
      {"an 8-bit text without its terminator", u"結果", std::string(32, 'a'), -1},
  };
  for (const auto& c : zorvet) {
    std::fill(common.begin(), common.end(), 0);
    put(kZorvetText, c.text.data(), c.text.size() * 2);
    put(kZorvetAnsi, c.ansi.data(), c.ansi.size());
    HelperMail mail;
    EXPECT_EQ(c.expected, ReadZorvetMail(common.data(), &mail)) << c.what;
    if (c.expected > 0) {
      EXPECT_EQ(c.text, mail.text) << c.what;
      EXPECT_EQ(c.ansi, mail.ansi) << c.what;
    }
  }
  const struct {
    const char* what;
    std::u16string character;
    std::string ansi, extra;
    int expected;
  } palette[] = {
      {"nothing waits", u"", "", "", 0},
      {"only an extra text", u"", "", "font", 0},
      {"a character and its font", u"字", "\x8E\x9A", "font", 1},
      {"an 8-bit form alone", u"", "\x8E\x9A", "", 1},
      {"an 8-bit form past its 4 bytes", u"", "abcde", "", -1},
      {"an extra text past its 31 bytes", u"字", "", std::string(32, 'f'), -1},
  };
  for (const auto& c : palette) {
    std::fill(common.begin(), common.end(), 0);
    put(kPaletteChar, c.character.data(), c.character.size() * 2);
    put(kPaletteAnsi, c.ansi.data(), c.ansi.size());
    put(kPaletteExtra, c.extra.data(), c.extra.size());
    HelperMail mail;
    EXPECT_EQ(c.expected, ReadPaletteMail(common.data(), &mail)) << c.what;
    if (c.expected > 0) {
      EXPECT_EQ(c.extra, mail.extra) << c.what;
    }
  }
}

// Every exchange starts with a helper's window or mapping; none exists
// here, so each answers as for a missing helper and writes nothing.
TEST_F(HelperMailTest, ExchangesStopAtTheirFirstTest) {
  const tagTPRESULTSTRING tp{u"題", u"本文", nullptr, FALSE, 0};
  const struct {
    const char* what;
    int (*exchange)(CWinUICtrlr&, const tagTPRESULTSTRING&);
  } cases[] = {
      {"a palette character without a target",
       [](CWinUICtrlr&, const tagTPRESULTSTRING&) { return SendCharPaletteString(u"字", "\x8E\x9A", nullptr); }},
      {"a controller result without a window",
       [](CWinUICtrlr&, const tagTPRESULTSTRING&) { return SendZorvetResultString(u"字", nullptr, nullptr); }},
      {"a controller result for a window that is gone",
       [](CWinUICtrlr&, const tagTPRESULTSTRING&) {
         return SendZorvetResultString(u"字", nullptr, reinterpret_cast<HWND>(0x1234));
       }},
      {"a text-palette result without a target",
       [](CWinUICtrlr&, const tagTPRESULTSTRING& r) { return SendTpResultString(&r, FALSE, 0); }},
      {"nothing from the text palette waits",
       [](CWinUICtrlr& ui, const tagTPRESULTSTRING&) { return RecieveTpString(ui); }},
      {"no mailbox content", [](CWinUICtrlr& ui, const tagTPRESULTSTRING&) { return RecieveCharPaletteString(ui); }},
      {"the controller's mapping",
       [](CWinUICtrlr&, const tagTPRESULTSTRING&) { return ZorvetOpenFileMapping() != nullptr ? 1 : 0; }},
      {"the composition for the controller",
       [](CWinUICtrlr& ui, const tagTPRESULTSTRING&) { return ModifySendZorvetData(ui.GetCompStrBlock()); }},
      {"the engine's mapping", [](CWinUICtrlr&, const tagTPRESULTSTRING&) { return MapTransSharedMem(); }},
      {"a report to an engine not started",
       [](CWinUICtrlr& ui, const tagTPRESULTSTRING&) { return ReportExtraTransEng(1, ui.GetCompStrBlock()); }},
  };
  const std::vector<BYTE> before(Common(), Common() + sizeof(tag_Shared_CommonData));
  for (const auto& c : cases) {
    EXPECT_EQ(0, c.exchange(*ui_, tp)) << c.what;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Common())) << c.what << ": nothing written";
  }
  // A pending text-palette result with nobody to tell.
  PutWord(kTpPending, 1);
  PutWord(kDelivery, 1);
  EXPECT_EQ(0, RecieveTpString(*ui_));
}

TEST_F(HelperMailTest, ASecondTextPaletteResultWhileOneWaitsIsDropped) {
  const tagTPRESULTSTRING first{u"題", u"一番目", "abc", FALSE, 0};
  const tagTPRESULTSTRING second{u"題", u"二番目", "def", FALSE, 0};
  EXPECT_EQ(1, PutTpResult(window_, &first, FALSE, 5));
  EXPECT_EQ(1u, Word(kTpPending));
  EXPECT_EQ(0, PutTpResult(window_, &second, FALSE, 6));
  EXPECT_EQ(u"一番目", std::u16string(reinterpret_cast<const char16_t*>(Common() + kTpText)));
  // Taken by the delivery, the next one comes.
  SetSharedField<WCHAR>(lpShared_Common, kTpText, 0);
  EXPECT_EQ(1, PutTpResult(window_, &second, FALSE, 6));
  EXPECT_EQ(u"二番目", std::u16string(reinterpret_cast<const char16_t*>(Common() + kTpText)));
}

TEST_F(HelperMailTest, TheTextPaletteAimsAtTheFocusedContextAndThePaletteOnlyAtAnOpenOne) {
  SetFocus(window_);
  ASSERT_EQ(window_, GetFocus());
  const DWORD word = static_cast<DWORD>(reinterpret_cast<uintptr_t>(window_));
  ui_->GetInputContext()->fOpen = FALSE;
  SetCharPaletteTarget(*ui_);
  SetTpTarget(*ui_);
  EXPECT_EQ(0u, Word(kPaletteTarget)) << "a closed context";
  EXPECT_EQ(word, Word(kTpTarget));
  ui_->GetInputContext()->fOpen = TRUE;
  SetCharPaletteTarget(*ui_);
  EXPECT_EQ(word, Word(kPaletteTarget));
  // Another window with the focus: the context is not aimed at.
  PutWord(kPaletteTarget, 0);
  SetFocus(nullptr);
  SetCharPaletteTarget(*ui_);
  EXPECT_EQ(0u, Word(kPaletteTarget));
}

// A text-palette result goes through the clipboard for the word processor
// by the profile's setting and the edition found, and for the product's
// tools that take no sent text when the profile says so.
TEST_F(HelperMailTest, ATextPaletteResultIsCopiedWhereTheHostTakesNoSentText) {
  struct Flags {
    int word = fIsMSWord95, tool = fIsNoTpSendStr;
    ~Flags() { fIsMSWord95 = word, fIsNoTpSendStr = tool; }
  } kept;
  constexpr size_t kWordCopy = 1280 + 472, kToolCopy = 1280 + 476, kWordEdition = 39732;
  const struct {
    const char* what;
    int word, tool;
    INT wordSetting, toolSetting;
    WORD edition;
    int byEdition, copied;
  } cases[] = {
      {"the word processor, always", 1, 0, 1, 0, 2010, 1, 1},
      {"the word processor, never", 1, 0, 0, 1, 1997, 0, 0},
      {"by edition: 2001 takes none", 1, 0, 2, 0, 2001, 1, 1},
      {"by edition: 2002 takes it", 1, 0, 2, 0, 2002, 0, 0},
      {"another host ignores the edition", 0, 0, 2, 0, 2000, 0, 0},
      {"a tool that takes none", 0, 1, 0, 1, 0, 0, 1},
      {"a tool, setting off", 0, 1, 0, 0, 0, 0, 0},
      {"the tools' setting alone", 0, 0, 0, 1, 0, 0, 0},
  };
  const tagTPRESULTSTRING result{u"題", u"本文", "", FALSE, 0};
  for (const auto& c : cases) {
    fIsMSWord95 = c.word;
    fIsNoTpSendStr = c.tool;
    SetSharedField<INT>(lpShared, kWordCopy, c.wordSetting);
    SetSharedField<INT>(lpShared, kToolCopy, c.toolSetting);
    SetSharedField<WORD>(lpShared_Common, kWordEdition, c.edition);
    EXPECT_EQ(c.byEdition, IsTpResultCopyWordVer()) << c.what;
    EXPECT_EQ(c.copied, IsTpResultCopy()) << c.what;
    // A copied result is not left waiting for the target.
    PutWord(kTpPending, 0);
    SetSharedField<WCHAR>(lpShared_Common, kTpText, 0);
    EXPECT_EQ(1, PutTpResult(window_, &result, FALSE, 0)) << c.what;
    EXPECT_EQ(c.copied ? 0u : 1u, Word(kTpPending)) << c.what;
    EXPECT_EQ(c.copied != 0, SharedField<WCHAR>(lpShared_Common, kTpText) == 0) << c.what;
  }
  fIsMSWord95 = 1;
  SetSharedField<INT>(lpShared, kWordCopy, 1);
  tag_SharedData* profile = lpShared;
  lpShared = nullptr;
  EXPECT_EQ(0, IsTpResultCopy()) << "no profile block";
  lpShared = profile;
  // The clipboard is the process's: left empty for the next test.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// Before the example-sentence helper starts, it is told where its text
// goes: the context's window, woken through the user-interface window,
// with no value yet, and whether the text goes through the clipboard.
TEST_F(HelperMailTest, TheExampleHelperIsAimedAtTheContextBeforeItStarts) {
  constexpr size_t kEsWindow = 39712, kEsNotify = 39716, kEsValue = 39720, kEsCopy = 39724;
  struct Kept {
    HWND notify = hWndNotifyParent;
    int tool = fIsNoTpSendStr;
    ~Kept() { hWndNotifyParent = notify, fIsNoTpSendStr = tool; }
  } kept;
  hWndNotifyParent = window_;
  fIsNoTpSendStr = 0;
  PutWord(kEsValue, 9);
  PutWord(kEsCopy, 1);
  ui_->ShowExampleSentence();
  const auto word = static_cast<DWORD>(reinterpret_cast<uintptr_t>(window_));
  EXPECT_EQ(word, Word(kEsWindow));
  EXPECT_EQ(word, Word(kEsNotify));
  EXPECT_EQ(0u, Word(kEsValue));
  EXPECT_EQ(0u, Word(kEsCopy)) << "an earlier host's copy mark does not stay";

  fIsNoTpSendStr = 1;
  SetSharedField<INT>(lpShared, 1280 + 476, 1);
  ui_->ShowExampleSentence();
  EXPECT_EQ(1u, Word(kEsCopy)) << "a tool that takes no sent text";
  SetSharedField<INT>(lpShared, 1280 + 476, 0);
  std::memset(Common() + kEsWindow, 0, 16);
}

}  // namespace
