// The library's entry points as an input method, driven as the manager
// drives them over a real input context: what the library says of itself,
// selection, keys, NotifyIME's actions, word registration and its styles,
// and the timed commit on the layer's clock.
#include "shell/ime_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win_key_event.h"
#include "platform/tick_clock.h"
#include "shell/engine.h"
#include "shell/helper_links.h"
#include "shell/key_settings.h"
#include "shell/request_locks.h"
#include "platform/core/dual_string.h"
#include "shell/ui_info.h"
#include "ui/ime_ui_wnd.h"
#include "ui/text_pal_send.h"
#include "ui/ui_extra.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

uint64_t g_tick = 9000000;
uint64_t Tick() { return g_tick; }

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// An engine whose word services are recorded and whose styles are given.
class FakeEngine : public CEngine {
 public:
  int Init() override { return 1; }
  CContext* NewContext(void*) override { return nullptr; }
  int ReloadProfile() override { return 1; }
  int RegisterWord(const CDualString& reading, const CDualString& word, int style) override {
    calls.push_back(u"add " + reading.GetStringW() + u" " + word.GetStringW() + u" " +
                    static_cast<char16_t>(u'0' + style));
    return 0x101;
  }
  int DeleteWord(const CDualString& reading, const CDualString& word, int style) override {
    calls.push_back(u"delete " + reading.GetStringW() + u" " + word.GetStringW() + u" " +
                    static_cast<char16_t>(u'0' + style));
    return 1;
  }
  std::vector<CWordStyle> GetWordStyleList() override { return styles; }
  std::vector<std::u16string> calls;
  std::vector<CWordStyle> styles;
};

class ImeEntryTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    lpShared_Common->bUnicode = 1;
    BYTE none[256] = {};
    SetKeyboardState(none);
    quibwin::TakeSyntheticKeys();
  }
  void TearDown() override {
    SetSharedField<int>(Prof, keyset::kProfModeLock, 0);
    SetSharedField<int>(Prof, keyset::kProfShiftZeroTilde, 0);
    WinUICtrlrTest::TearDown();
  }

  void SelectOpen() {
    ASSERT_EQ(1, ImeSelect(imc_, TRUE));
    ImmSetOpenStatus(imc_, TRUE);
    CWinUICtrlr ui(imc_, false, false);
    ui.SetOpenStatus(true);
  }

  // The engine key code of the last key test or key fed.
  WORD LastKey(unsigned short code) const {
    for (auto r = g_requests.rbegin(); r != g_requests.rend(); ++r) {
      if (r->code == code) return r->key;
    }
    return 0;
  }
};

TEST_F(ImeEntryTest, InquireDescribesTheInputMethod) {
  IMEINFO info;
  WCHAR name[16] = {};
  ASSERT_EQ(1, ImeInquire(&info, name, 0));
  EXPECT_EQ(sizeof(_tagQUIBINFO), info.dwPrivateDataSize);
  EXPECT_EQ(0xD000Au, info.fdwProperty) << "UTF-16 mode";
  EXPECT_EQ(0x53Bu, info.fdwConversionCaps);
  EXPECT_EQ(0xDu, info.fdwSentenceCaps);
  EXPECT_EQ(u"QUIB20UI", std::u16string(name));

  lpShared_Common->bUnicode = 0;
  char narrow[16] = {};
  ImeInquire(&info, reinterpret_cast<WCHAR*>(narrow), 0);
  EXPECT_EQ(0x5000Au, info.fdwProperty);
  EXPECT_STREQ("QUIB20UI", narrow);
}

TEST_F(ImeEntryTest, SelectingSetsTheContextUpAndDeselectingTearsItDown) {
  EXPECT_EQ(0, ImeSelect(nullptr, TRUE));
  ASSERT_EQ(1, ImeSelect(imc_, TRUE));
  {
    CWinUICtrlr ui(imc_, false, false);
    EXPECT_NE(nullptr, ui.GetEngCtx());
  }
  EXPECT_EQ(1, ImeSetActiveContext(imc_, TRUE));
  EXPECT_EQ(1, ImeSetActiveContext(imc_, FALSE));
  EXPECT_EQ(1, ImeSelect(imc_, FALSE));
  CWinUICtrlr after(imc_, true, false);
  EXPECT_FALSE(after.IsValid()) << "the private block was released";
}

TEST_F(ImeEntryTest, NotifyImeActionsAnswerAsTheManagerExpects) {
  SelectOpen();
  EXPECT_EQ(0, NotifyIME(imc_, NI_CHANGECANDIDATELIST, 1, 0));
  EXPECT_EQ(1, NotifyIME(imc_, NI_CHANGECANDIDATELIST, 0, 0));
  EXPECT_EQ(0, NotifyIME(imc_, NI_COMPOSITIONSTR, 5, 0)) << "no such composition request";
  EXPECT_EQ(1, NotifyIME(imc_, NI_CONTEXTUPDATED, 0, IMC_SETCOMPOSITIONWINDOW_NOTICE));
  EXPECT_EQ(0, NotifyIME(imc_, NI_CONTEXTUPDATED, 0, 99));
  EXPECT_EQ(0, NotifyIME(imc_, 99, 0, 0));
  EXPECT_EQ(0, NotifyIME(nullptr, NI_CHANGECANDIDATELIST, 0, 0)) << "no context";
}

TEST_F(ImeEntryTest, AnApplicationsModeChangeIsAppliedOrUndoneByTheModeLock) {
  SelectOpen();
  const DWORD before = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
  const DWORD wanted = IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
  ImmSetConversionStatus(imc_, before, IME_SMODE_PHRASEPREDICT);

  SetSharedField<int>(Prof, keyset::kProfModeLock, 1);
  ImmLockIMC(imc_)->fdwConversion = wanted;
  ImmUnlockIMC(imc_);
  g_requests.clear();
  EXPECT_EQ(1, NotifyIME(imc_, NI_CONTEXTUPDATED, before, IMC_SETCONVERSIONMODE));
  DWORD conversion = 0, sentence = 0;
  ImmGetConversionStatus(imc_, &conversion, &sentence);
  EXPECT_EQ(before, conversion) << "the lock keeps the previous mode";
  EXPECT_TRUE(g_requests.empty());

  SetSharedField<int>(Prof, keyset::kProfModeLock, 0);
  ImmLockIMC(imc_)->fdwConversion = wanted;
  ImmUnlockIMC(imc_);
  EXPECT_EQ(1, NotifyIME(imc_, NI_CONTEXTUPDATED, before, IMC_SETCONVERSIONMODE));
  const auto charType = std::find_if(g_requests.begin(), g_requests.end(),
                                     [](const Request& r) { return r.code == QUIBCE_REQ_SET_CHAR_ATTRIBUTE; });
  ASSERT_NE(g_requests.end(), charType) << "the new mode reaches the engine";
  EXPECT_EQ(3, charType->arg) << "full-width alphanumerics";
}

TEST_F(ImeEntryTest, KeysReachTheEngineWithTheCharactersTheManagerGives) {
  SelectOpen();
  BYTE state[256] = {};
  // A half-width katakana character comes as its single-byte code.
  TRANSMSG room[8];
  TRANSMSGLIST* list = reinterpret_cast<TRANSMSGLIST*>(room);
  list->uMsgCount = 7;
  ImeToAsciiEx('A' | (0xFF71u << 16), 0x1E0000, state, list, 0, imc_);
  EXPECT_EQ(CWinKeyEvent('A', static_cast<char>(0xB1), state, 0).GetAAJCode(), LastKey(QUIBCE_REQ_KEY));

  // With the tilde setting, Shift+0 without a character is the tilde key.
  SetSharedField<int>(Prof, keyset::kProfShiftZeroTilde, 2);
  state[VK_SHIFT] = 0x80;
  const WORD tilde = CWinKeyEvent(0xDE, static_cast<char>(0x7E), state, 0).GetAAJCode();
  ImeProcessKey(imc_, '0', 0x0B0001, state);
  EXPECT_EQ(tilde, LastKey(QUIBCE_REQ_KEY_TEST));
  SetSharedField<int>(Prof, keyset::kProfShiftZeroTilde, 0);
  g_requests.clear();
  ImeProcessKey(imc_, '0', 0x0B0001, state);
  EXPECT_NE(tilde, LastKey(QUIBCE_REQ_KEY_TEST)) << "setting off";
}

TEST_F(ImeEntryTest, APacketCharacterIsCommittedWithoutEnteringTheHistory) {
  SelectOpen();
  TRANSMSG room[8];
  TRANSMSGLIST* list = reinterpret_cast<TRANSMSGLIST*>(room);
  list->uMsgCount = 7;
  lpShared->dwHistorySaveMode = 3;
  lpShared_Common->bHistoryChanged = 0;
  const UINT n = ImeToAsciiEx(VK_PACKET | (static_cast<UINT>(u'話') << 16), 0, nullptr, list, 0, imc_);
  EXPECT_LT(0u, n);
  EXPECT_EQ(3u, lpShared->dwHistorySaveMode) << "restored";
  WCHAR result[4] = {};
  EXPECT_EQ(2, ImmGetCompositionStringW(imc_, GCS_RESULTSTR, result, sizeof result));
  EXPECT_EQ(u'話', result[0]);
  EXPECT_EQ(0u, lpShared_Common->bHistoryChanged) << "not stored";
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.SetResultString(reinterpret_cast<const WCHAR*>(u"話"), nullptr, nullptr);
  }
  EXPECT_EQ(1u, lpShared_Common->bHistoryChanged) << "a result from a tool is";
}

// Activating a context first commits what the helpers left for its window,
// then aims them at it; the extra engine's program is taken from the
// common block.
TEST_F(ImeEntryTest, ActivatingAContextCollectsWhatTheHelpersLeftAndAimsThemThere) {
  SelectOpen();
  HWND client = ClientWindow();
  ImmAssociateContext(client, imc_);
  SetFocus(client);
  const DWORD word = static_cast<DWORD>(reinterpret_cast<uintptr_t>(client));
  BYTE* common = reinterpret_cast<BYTE*>(lpShared_Common);
  SetSharedField<DWORD>(lpShared_Common, 26500, 0);
  SetSharedField<DWORD>(lpShared_Common, 26924, word);
  std::memcpy(common + 26952, u"字", 2);
  SetSharedField<DWORD>(lpShared_Common, 27112, word);
  std::memcpy(common + 27128, u"結果", 6);
  std::strcpy(reinterpret_cast<char*>(common) + 37300, "/nowhere/engine");
  ResetTransEngForTest();
  ASSERT_EQ(1, ImeSetActiveContext(imc_, TRUE));
  WCHAR result[8] = {};
  const LONG bytes = ImmGetCompositionStringW(imc_, GCS_RESULTSTR, result, sizeof result);
  EXPECT_EQ(u"結果", std::u16string(result, static_cast<size_t>(std::max(bytes, LONG{0})) / sizeof(WCHAR)))
      << "the palette's character and then the controller's result";
  EXPECT_EQ(0, SharedField<WCHAR>(lpShared_Common, 26952));
  EXPECT_EQ(0, SharedField<WCHAR>(lpShared_Common, 27128));
  EXPECT_EQ(word, SharedField<DWORD>(lpShared_Common, 26924)) << "aimed here";
  EXPECT_EQ(word, SharedField<DWORD>(lpShared_Common, 28588));
  EXPECT_EQ(0, CreateTransEngProcess());
  EXPECT_EQ(1, TransEngStartAttemptsForTest()) << "a program was named";
  ResetTransEngForTest();
  std::memset(common + 26920, 0, 27364 - 26920);
  std::memset(common + 28588, 0, 16);
  std::memset(common + 37300, 0, 260);
}

TEST_F(ImeEntryTest, WordRegistrationTakesUserStylesOnlyAndStylesAreCutToTheirRoom) {
  CEngine* real = pEngine;
  EXPECT_EQ(70u, ImeGetRegisterWordStyle(0, nullptr)) << "the engine's styles";

  FakeEngine fake;
  pEngine = &fake;
  const WCHAR* reading = reinterpret_cast<const WCHAR*>(u"かいぎ");
  const WCHAR* word = reinterpret_cast<const WCHAR*>(u"会議");
  EXPECT_EQ(0, ImeRegisterWord(reading, 5, word)) << "not a style of the user range";
  EXPECT_EQ(0, ImeRegisterWord(nullptr, 0x80000001u, word));
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_EQ(1, ImeRegisterWord(reading, 0x80000001u, word)) << "the engine's low byte";
  EXPECT_EQ(1, ImeUnregisterWord(reading, 0x80000002u, word));
  EXPECT_EQ((std::vector<std::u16string>{u"add かいぎ 会議 1", u"delete かいぎ 会議 2"}), fake.calls);
  // While the registration dialog or a deletion runs, its requests wait.
  SetRequestLock(kLockRegisterWord, true);
  EXPECT_EQ(0, ImeRegisterWord(reading, 0x80000001u, word));
  EXPECT_EQ(0, ImeConfigure(nullptr, nullptr, IME_CONFIG_REGISTERWORD, nullptr));
  SetRequestLock(kLockRegisterWord, false);
  SetRequestLock(kLockDeleteWord, true);
  EXPECT_EQ(0, ImeUnregisterWord(reading, 0x80000002u, word));
  EXPECT_EQ(1, ImeRegisterWord(reading, 0x80000001u, word)) << "registering is not deleting";
  SetRequestLock(kLockDeleteWord, false);
  EXPECT_EQ(3u, fake.calls.size());

  CWordStyle longName;
  longName.nCode = 3;
  longName.name = CDualString(std::u16string(40, u'名'));
  CWordStyle second;
  second.nCode = 4;
  second.name = CDualString(u"名詞");
  fake.styles = {longName, second};
  STYLEBUFW styles[2] = {};
  EXPECT_EQ(1u, ImeGetRegisterWordStyle(1, styles)) << "only as many as asked";
  EXPECT_EQ(0x80000003u, styles[0].dwStyle);
  EXPECT_EQ(std::u16string(31, u'名'), std::u16string(styles[0].szDescription));
  EXPECT_EQ(0u, styles[1].dwStyle);
  EXPECT_EQ(2u, ImeGetRegisterWordStyle(5, styles));
  EXPECT_EQ(u"名詞", std::u16string(styles[1].szDescription));
  pEngine = real;
}

TEST_F(ImeEntryTest, ATimedCommitErasesWithBackspacesOneTimerPeriodApartThenCommits) {
  quib::SetTickSource(Tick);
  SelectOpen();
  const std::u16string text = u"変換";
  CDualCompStr composition(reinterpret_cast<const WCHAR*>(text.c_str()), 2, 0, nullptr, nullptr, 0, 0);
  SetTimerCommitStringInfo(imc_, composition, CDualCompStr(), 3, 0, {}, FONT_NONE, CDualString());
  std::vector<quibwin::SyntheticKey> keys;
  std::vector<uint64_t> times;
  const uint64_t start = g_tick;
  for (int step = 0; step < 120; ++step) {
    ++g_tick;
    Pump();
    for (const quibwin::SyntheticKey& k : quibwin::TakeSyntheticKeys()) {
      keys.push_back(k);
      times.push_back(g_tick - start);
    }
  }
  ASSERT_EQ(6u, keys.size()) << "three presses and releases";
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(0x08, keys[i].vk);
    EXPECT_EQ(i % 2 == 1 ? KEYEVENTF_KEYUP : 0u, keys[i].flags);
  }
  // The 5 ms the input method asks for between the presses is raised to the
  // layer's shortest timer period, as on Windows.
  EXPECT_EQ(20u, times[0]);
  EXPECT_EQ(times[0], times[1]);
  EXPECT_EQ(static_cast<uint64_t>(USER_TIMER_MINIMUM), times[2] - times[0]);
  EXPECT_EQ(static_cast<uint64_t>(USER_TIMER_MINIMUM), times[4] - times[2]);
  WCHAR result[4] = {};
  EXPECT_EQ(4, ImmGetCompositionStringW(imc_, GCS_RESULTSTR, result, sizeof result)) << "committed after erasing";
  EXPECT_EQ(text, std::u16string(result, 2));

  // A text of 100 units or more waits for the text palette's delivery.
  ClearTextPaletteDelivery();
  const std::u16string longText(100, u'長');
  CDualCompStr longComposition(reinterpret_cast<const WCHAR*>(longText.c_str()), 100, 0, nullptr, nullptr, 0, 0);
  SetTimerCommitStringInfo(imc_, longComposition, CDualCompStr(), 0, 0, {}, FONT_NONE, CDualString());
  g_tick += 20;
  Pump();
  g_tick += 20;
  Pump();
  EXPECT_EQ(longText, std::u16string(reinterpret_cast<const char16_t*>(TpSendState().wzTpSendBuf)));
  ClearTextPaletteDelivery();
  quib::SetTickSource(nullptr);
}

// In the word processor the erasing ends with two Alt presses where the
// profile asks for them: always, or by edition for those up to 2001.
TEST_F(ImeEntryTest, ATimedCommitInTheWordProcessorEndsTheErasingWithAltWhereTheProfileSays) {
  constexpr size_t kCorrectWordAvoid = 1280 + 564, kWordEdition = 39732;
  struct Kept {
    int word = fIsMSWord95;
    ~Kept() { fIsMSWord95 = word; }
  } kept;
  quib::SetTickSource(Tick);
  SelectOpen();
  const struct {
    const char* what;
    int word;
    INT setting;
    WORD edition;
    bool alt;
  } cases[] = {
      {"always", 1, 1, 2010, true},
      {"by edition, 2001", 1, 2, 2001, true},
      {"by edition, 2002", 1, 2, 2002, false},
      {"never", 1, 0, 1997, false},
      {"another host", 0, 1, 1997, false},
  };
  const std::u16string text = u"変換";
  CDualCompStr composition(reinterpret_cast<const WCHAR*>(text.c_str()), 2, 0, nullptr, nullptr, 0, 0);
  for (const auto& c : cases) {
    fIsMSWord95 = c.word;
    SetSharedField<INT>(lpShared, kCorrectWordAvoid, c.setting);
    SetSharedField<WORD>(lpShared_Common, kWordEdition, c.edition);
    SetTimerCommitStringInfo(imc_, composition, CDualCompStr(), 1, 0, {}, FONT_NONE, CDualString());
    std::vector<BYTE> keys;
    for (int step = 0; step < 120; ++step) {
      ++g_tick;
      Pump();
      for (const quibwin::SyntheticKey& k : quibwin::TakeSyntheticKeys()) keys.push_back(k.vk);
    }
    std::vector<BYTE> expected{0x08, 0x08};
    if (c.alt) expected.insert(expected.end(), {18, 18, 18, 18});
    EXPECT_EQ(expected, keys) << c.what;
  }
  SetSharedField<INT>(lpShared, kCorrectWordAvoid, 0);
  SetSharedField<WORD>(lpShared_Common, kWordEdition, 0);
  quib::SetTickSource(nullptr);
}

TEST_F(ImeEntryTest, ALongTimedCommitIsTypedPieceByPieceOnTheUserInterfaceTimer) {
  quib::SetTickSource(Tick);
  ASSERT_EQ(1, UIInit());
  HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, ui);
  ASSERT_EQ(ui, hWndNotifyParent);
  SetWindowLongA(ui, kUIWndLongContext, reinterpret_cast<LONG_PTR>(imc_));
  SelectOpen();
  ImmAssociateContext(ClientWindow(), imc_);
  ClearTextPaletteDelivery();
  g_delivered.clear();

  // Longer than one piece the delivery commits at a time.
  std::u16string text;
  for (int i = 0; i < 250; ++i) text += static_cast<char16_t>(u'あ' + i % 40);
  CDualCompStr composition(reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), 0,
                           nullptr, nullptr, 0, 0);
  SetTimerCommitStringInfo(imc_, composition, CDualCompStr(), 0, 0, {}, FONT_NONE, CDualString());
  std::u16string typed;
  for (int step = 0; step < 400 && typed.size() < text.size(); ++step) {
    ++g_tick;
    Pump();
    for (const TRANSMSG& m : g_delivered) {
      if (m.message != WM_IME_COMPOSITION || !(m.lParam & GCS_RESULTSTR)) continue;
      WCHAR result[128] = {};
      const LONG bytes = ImmGetCompositionStringW(imc_, GCS_RESULTSTR, result, sizeof result);
      typed += std::u16string(result, static_cast<size_t>(std::max(bytes, LONG{0})) / sizeof(WCHAR));
    }
    g_delivered.clear();
  }
  EXPECT_EQ(text, typed) << "the whole text reaches the application";
  EXPECT_EQ(0, TpSendState().wzTpSendBuf[0]) << "and the buffer is emptied";

  ClearTextPaletteDelivery();
  DestroyWindow(ui);
  hWndNotifyParent = nullptr;
  UIDeInit();
  quib::SetTickSource(nullptr);
}

}  // namespace
