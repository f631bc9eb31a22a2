// The private escapes through the export: the support query and the
// signature without a context, mode escapes on a real context, and direct
// requests reaching the engine under their own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/core/shared_data.h"
#include "shell/helper_links.h"
#include "shell/ime_entry.h"
#include "shell/request_locks.h"
#include "shell/shared_item.h"
#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

class ImeEscapeTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    lpShared_Common->bUnicode = 1;
    Initialised().reset();
    g_codes.clear();
  }
  bool Reached(unsigned short code) const { return std::find(g_codes.begin(), g_codes.end(), code) != g_codes.end(); }
  static void* Value(uintptr_t v) { return reinterpret_cast<void*>(v); }
  // A window of this process that stands for a helper's or a target's.
  static HWND PlainWindow() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QuibEscapeTestHelper";
    RegisterClassExA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(ImeEscapeTest, TheSupportQueryAndTheSignatureNeedNoContext) {
  struct Case {
    UINT code;
    LRESULT supported;
  };
  const Case cases[] = {{2048, 1}, {2123, 1}, {2304, 1}, {3839, 1}, {4107, 1}, {2047, 0}, {2124, 0}, {3840, 0}};
  for (const Case& c : cases) {
    UINT asked = c.code;
    EXPECT_EQ(c.supported, ImeEscape(nullptr, 3, &asked)) << "code " << c.code;
  }
  EXPECT_EQ(0, ImeEscape(nullptr, 3, nullptr));
  const LRESULT signature = ImeEscape(nullptr, 2048, nullptr);
  EXPECT_EQ('Q', signature & 0xFF);
  EXPECT_EQ('U', (signature >> 8) & 0xFF);
  EXPECT_EQ('I', (signature >> 16) & 0xFF);
  EXPECT_EQ('B', (signature >> 24) & 0xFF);
  EXPECT_TRUE(g_codes.empty());
}

TEST_F(ImeEscapeTest, CodesWithoutAHandlerAnswerNothing) {
  for (UINT code : {2078u, 2079u, 2112u, 2122u, 2123u, 5000u}) {
    EXPECT_EQ(0, ImeEscape(imc_, code, nullptr)) << "code " << code;
  }
  EXPECT_EQ(0, ImeEscape(nullptr, 2066, Value(2))) << "no context";
  EXPECT_TRUE(g_codes.empty());
}

TEST_F(ImeEscapeTest, ModeEscapesReachTheEngineOnlyForTheirValues) {
  for (uintptr_t outOfRange : {uintptr_t{0}, uintptr_t{6}}) {
    g_codes.clear();
    EXPECT_EQ(1, ImeEscape(imc_, 2066, Value(outOfRange))) << outOfRange;
    EXPECT_TRUE(g_codes.empty()) << "character type " << outOfRange << " changes nothing";
  }
  EXPECT_EQ(1, ImeEscape(imc_, 2066, Value(2)));
  EXPECT_FALSE(g_codes.empty()) << "a character type is set";

  g_codes.clear();
  EXPECT_EQ(0, ImeEscape(imc_, 2115, Value(1))) << "the conversion type answers 0";
  EXPECT_FALSE(g_codes.empty()) << "and is applied";

  DWORD expanded = 7;
  EXPECT_EQ(1, ImeEscape(imc_, 2098, &expanded));
  EXPECT_EQ(0u, expanded);
  EXPECT_EQ(1, ImeEscape(imc_, 2099, Value(1)));
  EXPECT_EQ(1, ImeEscape(imc_, 2098, &expanded));
  EXPECT_EQ(1u, expanded);

  EXPECT_EQ(1, ImeEscape(imc_, 2103, const_cast<char*>("ABCDEFGHIJKLMNOPQRST")));
}

TEST_F(ImeEscapeTest, DirectRequestsReachTheEngineAsTheirRequest) {
  QUIBCEPACKET packet{};
  packet.wArg[0] = 1;
  ImeEscape(imc_, 2304 + 1399, &packet);
  EXPECT_TRUE(Reached(1399));
  g_codes.clear();
  packet = QUIBCEPACKET{};
  packet.wArg[0] = 0xFFFF;
  EXPECT_EQ(1, ImeEscape(imc_, 2304 + 1286, &packet)) << "served in the shell";
  EXPECT_FALSE(Reached(1286));
}

// While a dialog or tool runs (its lock word set), the requests that would
// open it again answer 0 and reach nothing; the click palette's two
// requests share one word; requests no lock guards still go through.
TEST_F(ImeEscapeTest, ARequestWhoseDialogRunsIsRefused) {
  const struct {
    UINT code;
    RequestLock lock;
  } guarded[] = {{3648, kLockRegisterWord}, {3651, kLockDicUtility},  {3669, kLockGuideMode},
                 {3670, kLockClickPalette}, {3687, kLockClickPalette}, {3680, kLockReconvert},
                 {3693, kLockHandPalette},  {3699, kLockNavi},         {3700, kLockCharPalette},
                 {3710, kLockDatePalette}};
  for (const auto& g : guarded) {
    SetRequestLock(g.lock, true);
    g_codes.clear();
    QUIBCEPACKET packet{};
    packet.wArg[0] = 0xFFFF;
    EXPECT_EQ(0, ImeEscape(imc_, g.code, &packet)) << "code " << g.code;
    EXPECT_TRUE(g_codes.empty()) << "code " << g.code;
    EXPECT_EQ(0xFFFF, packet.wArg[0]) << "code " << g.code << ": nothing answered";
    for (RequestLock other : {kLockRegisterWord, kLockDeleteWord, kLockDicUtility, kLockGuideMode,
                              kLockClickPalette, kLockReconvert, kLockHandPalette, kLockNavi, kLockCharPalette,
                              kLockDatePalette}) {
      SetRequestLock(other, true);
    }
    QUIBCEPACKET forwarded{};
    forwarded.wArg[0] = 1;
    ImeEscape(imc_, 2304 + 1399, &forwarded);
    EXPECT_TRUE(Reached(1399)) << "no lock guards request 1399";
    for (int w = 0; w < kLockCount; ++w) SetRequestLock(static_cast<RequestLock>(w), false);
  }
  QUIBCEPACKET packet{};
  packet.wArg[0] = 0xFFFF;
  EXPECT_EQ(1, ImeEscape(imc_, 3669, &packet)) << "the guide's mode is answered once its lock is off";
}

// The text palette's escapes answer without a context: its declaration
// reads or sets its value and hands out its area; a result with no target
// window is taken and kept nowhere.
TEST_F(ImeEscapeTest, TheTextPalettesEscapesUseTheCommonBlock) {
  EXPECT_EQ(0, ImeEscape(nullptr, 2057, nullptr)) << "no data";
  uintptr_t words[4] = {1, 0, 77, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2057, words));
  EXPECT_EQ(77u, SharedField<DWORD>(lpShared_Common, 37044));
  EXPECT_EQ(1u, SharedField<DWORD>(lpShared_Common, 37052)) << "marked changed";
  EXPECT_EQ(1u, words[1]);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(lpShared_Common) + 36840, words[3]);
  EXPECT_EQ(GetCurrentProcessId(), SharedField<DWORD>(lpShared_Common, 28600));
  uintptr_t read[4] = {0, 0, 0, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2057, read));
  EXPECT_EQ(77u, read[2]);
  uintptr_t other[4] = {5, 0, 9, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2057, other));
  EXPECT_EQ(77u, SharedField<DWORD>(lpShared_Common, 37044)) << "other modes neither read nor set";
  EXPECT_EQ(9u, other[2]);

  EXPECT_EQ(0, ImeEscape(nullptr, 2058, nullptr));
  const tagTPRESULTSTRING result{u"", u"文", nullptr, FALSE, 0};
  EXPECT_EQ(1, ImeEscape(nullptr, 2058, const_cast<tagTPRESULTSTRING*>(&result)));
  EXPECT_EQ(0, SharedField<WCHAR>(lpShared_Common, 32710)) << "no target window: nothing waits";
  SetSharedField<DWORD>(lpShared_Common, 37044, 0);
  SetSharedField<DWORD>(lpShared_Common, 37052, 0);
}

// The character palette's and the sibling controller's escapes answer
// without a context; what they hand over waits for a target window, and
// without one nothing is kept.
TEST_F(ImeEscapeTest, ThePalettesAndTheControllersEscapes) {
  for (UINT code : {2050u, 2051u, 2052u, 2053u, 2054u, 2055u, 2056u}) {
    EXPECT_EQ(0, ImeEscape(nullptr, code, nullptr)) << "code " << code << " without data";
  }
  EXPECT_EQ(1, ImeEscape(nullptr, 2049, nullptr)) << "declares nothing";
  tagCHARPALDECLARE palette{0x1234, 0xC100};
  EXPECT_EQ(1, ImeEscape(nullptr, 2049, &palette));
  EXPECT_EQ(0x1234u, SharedField<DWORD>(lpShared_Common, 26936));
  EXPECT_EQ(0xC100u, SharedField<DWORD>(lpShared_Common, 26940));

  std::strcpy(lpShared->szZorvetId[0], "first");
  std::strcpy(lpShared->szZorvetId[2], "third");
  char slots[10][40];
  std::memset(slots, 'x', sizeof slots);
  slots[1][0] = 0;
  EXPECT_EQ(1, ImeEscape(nullptr, 2055, slots));
  EXPECT_STREQ("first", slots[0]);
  EXPECT_STREQ("", slots[1]) << "an empty name leaves its slot";
  EXPECT_STREQ("third", slots[2]);
  EXPECT_EQ('x', slots[3][0]);

  const tagCHARPALSTRINGW wide{u"字", u"明朝"};
  const tagCHARPALSTRING narrow{u"字", "\x8E\x9A", "font"};
  const tagZORVETRESULT result{u"結果", "abc", nullptr};
  EXPECT_EQ(1, ImeEscape(nullptr, 2050, const_cast<tagCHARPALSTRINGW*>(&wide)));
  EXPECT_EQ(1, ImeEscape(nullptr, 2051, const_cast<tagCHARPALSTRING*>(&narrow)));
  EXPECT_EQ(1, ImeEscape(nullptr, 2056, const_cast<tagZORVETRESULT*>(&result)));
  EXPECT_EQ(0, SharedField<WCHAR>(lpShared_Common, 26952)) << "no palette target";
  EXPECT_EQ(0, SharedField<WCHAR>(lpShared_Common, 27128)) << "no result window";

  // With the context's window as the palette's target, the converted
  // extra text goes with the character.
  HWND target = PlainWindow();
  SetSharedField<DWORD>(lpShared_Common, 26500, 0);
  SetSharedField<DWORD>(lpShared_Common, 26924, static_cast<DWORD>(reinterpret_cast<uintptr_t>(target)));
  EXPECT_EQ(1, ImeEscape(nullptr, 2050, const_cast<tagCHARPALSTRINGW*>(&wide)));
  EXPECT_EQ(u'字', SharedField<WCHAR>(lpShared_Common, 26952));
  EXPECT_STREQ("\x96\xBE\x92\xA9", reinterpret_cast<const char*>(lpShared_Common) + 26963);

  // The block outlives the test: the helpers' fields are cleared again.
  std::memset(reinterpret_cast<BYTE*>(lpShared_Common) + 26920, 0, 27364 - 26920);
  DestroyWindow(target);
}

// A helper copies one item of the shared blocks in or out through its
// buffer: never more than the item or the buffer holds, and a short buffer
// stores only its own part.
TEST_F(ImeEscapeTest, HelpersCopyASharedItemWithinBothSizes) {
  QBSD_DatePaletteItem item{};
  for (int i = 0; i < 6; ++i) item.nWord[i] = 10 + i;
  for (int i = 0; i < 4; ++i) item.nFormat[i] = 20 + i;
  tagQBSHAREDDATAREQUEST request{QBSD_DATEPALETTE, &item, sizeof item, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2061, &request));

  BYTE out[sizeof item + 16];
  std::memset(out, 0xAB, sizeof out);
  request = {QBSD_DATEPALETTE, out, sizeof out, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2060, &request));
  EXPECT_EQ(0, std::memcmp(out, &item, sizeof item));
  EXPECT_EQ(0xAB, out[sizeof item]) << "a larger buffer gets only the item";

  std::memset(out, 0xAB, sizeof out);
  request = {QBSD_DATEPALETTE, out, 8, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2060, &request));
  EXPECT_EQ(0, std::memcmp(out, &item, 8));
  EXPECT_EQ(0xAB, out[8]) << "a short buffer is not written past its end";

  const INT first = 99;
  request = {QBSD_DATEPALETTE, const_cast<INT*>(&first), sizeof first, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2061, &request));
  QBSD_DatePaletteItem back{};
  ASSERT_EQ(1, GetSharedData(QBSD_DATEPALETTE, &back, 0));
  EXPECT_EQ(99, back.nWord[0]);
  EXPECT_EQ(11, back.nWord[1]) << "the rest of the item stays";
  EXPECT_EQ(23, back.nFormat[3]);

  struct Refused {
    const char* what;
    UINT code;
    DWORD id;
    void* buffer;
    DWORD index;
  } refused[] = {
      {"an unknown item", 2060, 10, out, 0},
      {"no buffer", 2060, QBSD_DATEPALETTE, nullptr, 0},
      {"a read-only item", 2061, QBSD_DICSET, out, 0},
      {"past the ten dictionary sets", 2060, QBSD_DICSET, out, 10},
  };
  for (const Refused& r : refused) {
    request = {r.id, r.buffer, sizeof out, r.index};
    EXPECT_EQ(0, ImeEscape(nullptr, r.code, &request)) << r.what;
  }
  EXPECT_EQ(0, ImeEscape(nullptr, 2060, nullptr));
  EXPECT_EQ(0, ImeEscape(nullptr, 2061, nullptr));
}

// The example-sentence helper learns its own window and value; its text
// goes to its windows as an untitled text-palette result. While a result
// waits there, a second one is dropped and the first kept.
TEST_F(ImeEscapeTest, TheExampleHelpersTextWaitsForItsWindowAndASecondIsDropped) {
  HWND helper = PlainWindow();
  const auto word = static_cast<DWORD>(reinterpret_cast<uintptr_t>(helper));
  ASSERT_NE(0u, word);
  SetSharedField<DWORD>(lpShared_Common, 39712, word);
  HWND told = PlainWindow();
  const auto toldWord = static_cast<DWORD>(reinterpret_cast<uintptr_t>(told));
  SetSharedField<DWORD>(lpShared_Common, 39716, toldWord);
  SetSharedField<DWORD>(lpShared_Common, 39720, 42);
  SetSharedField<DWORD>(lpShared_Common, 28592, 0x5678);
  EXPECT_EQ(0, ImeEscape(nullptr, 2062, nullptr));
  uintptr_t words[2] = {};
  ASSERT_EQ(1, ImeEscape(nullptr, 2062, words));
  EXPECT_EQ(word, words[0]);
  EXPECT_EQ(42u, words[1]);
  EXPECT_EQ(GetCurrentProcessId(), SharedField<DWORD>(lpShared_Common, 39708));

  tagESRESULTSTRING example{u"例文", "abc", FALSE, 7, 0};
  ASSERT_EQ(1, ImeEscape(nullptr, 2063, &example));
  EXPECT_EQ(word, SharedField<DWORD>(lpShared_Common, 28588)) << "the helper's window is the target";
  EXPECT_EQ(toldWord, SharedField<DWORD>(lpShared_Common, 28596)) << "and its notify window is the one woken";
  EXPECT_EQ(0x5678u, SharedField<DWORD>(lpShared_Common, 28592)) << "the previous target is the palette's";
  EXPECT_EQ(1u, SharedField<DWORD>(lpShared_Common, 28604)) << "pending";
  EXPECT_EQ(1u, SharedField<DWORD>(lpShared_Common, 37060)) << "no title";
  EXPECT_EQ(7u, SharedField<DWORD>(lpShared_Common, 37072));
  EXPECT_EQ(u'例', SharedField<WCHAR>(lpShared_Common, 32710));

  const tagTPRESULTSTRING second{u"題", u"二番目", nullptr, FALSE, 0};
  EXPECT_EQ(0, SendTpResultString(&second, FALSE, 5));
  EXPECT_EQ(1, ImeEscape(nullptr, 2058, const_cast<tagTPRESULTSTRING*>(&second)));
  EXPECT_EQ(u'例', SharedField<WCHAR>(lpShared_Common, 32710)) << "the first result is kept";
  EXPECT_EQ(7u, SharedField<DWORD>(lpShared_Common, 37072));

  // Taken by the target: the next result goes through.
  SetSharedField<WCHAR>(lpShared_Common, 32710, 0);
  EXPECT_EQ(1, SendTpResultString(&second, FALSE, 5));
  EXPECT_EQ(u'二', SharedField<WCHAR>(lpShared_Common, 32710));
  EXPECT_EQ(0u, SharedField<DWORD>(lpShared_Common, 37060));

  // The block outlives the test: the helpers' fields are cleared again.
  auto* common = reinterpret_cast<BYTE*>(lpShared_Common);
  std::memset(common + 28588, 0, 37076 - 28588);
  std::memset(common + 39708, 0, 16);
  DestroyWindow(helper);
  DestroyWindow(told);
}

}  // namespace
