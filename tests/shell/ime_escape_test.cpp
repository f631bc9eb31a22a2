// The private escapes through the export: the support query and the
// signature without a context, mode escapes on a real context, and direct
// requests reaching the engine under their own code.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/shared_data.h"
#include "shell/helper_links.h"
#include "shell/ime_entry.h"
#include "shell/request_locks.h"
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

}  // namespace
