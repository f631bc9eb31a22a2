// Direct requests through the controller: which codes the shell serves
// itself and which reach the engine (seen by the recording hook), and the
// colour-table and WordPad exchanges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "shell/ime_blocks.h"
#include "shell/request_locks.h"
#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

constexpr WORD kQuery = 0xFFFF;

class WinUIDirectTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    ui_ = Initialised();
    ui_->FlushMessage();
    g_codes.clear();
  }
  void TearDown() override {
    ui_.reset();
    fIsWordPad = 0;
    WinUICtrlrTest::TearDown();
  }
  bool ReachedEngine(unsigned short code) const {
    return std::find(g_codes.begin(), g_codes.end(), code) != g_codes.end();
  }
  std::unique_ptr<CWinUICtrlr> ui_;
};

TEST_F(WinUIDirectTest, CodesAreServedHereOrByTheEngine) {
  struct Case {
    unsigned code;
    WORD argument, second;
    bool engine;
  };
  const Case cases[] = {
      {1399, 1, 0, true},           // no row: the engine's
      {178, 1, 4, true},            // colour exchange of another kind
      {1284, 0, 0, false},          // the library's version word
      {1286, kQuery, 0, false},     // WordPad mode
      {1281, 0, 0, true},           // the direct-call flag, then the engine
      {1369, kQuery, 0, true},      // docking enable, then the engine
      {1365, kQuery, 0, false},     // the guide's mode
      {1378, 3, 0, false},          // a menu item chosen
      {1296, 0, kQuery, false},     // the settings reload: served here
      {1398, 0, 0, true},           // the history read again, then the engine
      {1401, 0, 0, false},          // the reference set-up word
  };
  for (const Case& c : cases) {
    g_codes.clear();
    QUIBCEPACKET packet{};
    packet.wArg[0] = c.argument;
    packet.wArg[1] = c.second;
    ui_->CallEngineDirect(c.code, &packet);
    EXPECT_EQ(c.engine, ReachedEngine(static_cast<unsigned short>(c.code))) << "code " << c.code;
  }
  EXPECT_EQ(1u, ui_->GetQuibInfo()->bDirectCall) << "1281 sets the flag before the engine";
  EXPECT_EQ(3u, ui_->GetQuibInfo()->nMenuRequest);
  EXPECT_EQ(0, ui_->CallEngineDirect(1399, nullptr)) << "no packet";
  lpShared_Common->dwRefSetUp = 1;
  QUIBCEPACKET setUp{};
  setUp.wArg[0] = kQuery;
  EXPECT_EQ(1, ui_->CallEngineDirect(1401, &setUp));
  EXPECT_EQ(1, setUp.wArg[0]) << "a reference dictionary is set up";
}

// The caret tip's extended form is one word for every process, kept as
// 0/1; the language bar's mode belongs to the platform. Neither reaches
// the engine, which has no answer for them.
TEST_F(WinUIDirectTest, TheCaretTipsExtensionAndTheLanguageBarAreServedHere) {
  SetSharedField<DWORD>(lpShared_Common, kCaretTipExtension, 0);
  QUIBCEPACKET packet{};
  packet.wArg[0] = 5;
  EXPECT_EQ(1, ui_->CallEngineDirect(1387, &packet));
  EXPECT_EQ(0, packet.wArg[0]) << "the previous value is answered";
  EXPECT_EQ(1u, SharedField<DWORD>(lpShared_Common, kCaretTipExtension));
  EXPECT_NE(0u, ui_->GetNotifyFlags() & kNotifyPrivate3);
  ui_->FlushMessage();
  packet.wArg[0] = kQuery;
  EXPECT_EQ(1, ui_->CallEngineDirect(1387, &packet));
  EXPECT_EQ(1, packet.wArg[0]);
  EXPECT_EQ(0u, ui_->GetNotifyFlags() & kNotifyPrivate3) << "a question changes nothing";

  packet.wArg[0] = 1;
  EXPECT_EQ(1, ui_->CallEngineDirect(1405, &packet));
  EXPECT_EQ(0, packet.wArg[0]) << "the language bar is never used here";
  EXPECT_NE(0u, ui_->GetNotifyFlags2() & kNotify2LangBar);
  EXPECT_FALSE(ReachedEngine(1387));
  EXPECT_FALSE(ReachedEngine(1405));
}

// The reload reads the profile, then turns the reference search off where
// no reference dictionary is set up, then has the engine read its tables
// again and the context take the romaji type; the windows are told and the
// settings generation moves on.
TEST_F(WinUIDirectTest, TheSettingsReloadReachesTheEngineInItsOrder) {
  auto position = [](unsigned short code) {
    return std::find(g_codes.begin(), g_codes.end(), code) - g_codes.begin();
  };
  constexpr unsigned short kReferenceSearch = 214;
  lpShared_Common->dwRefSetUp = 0;
  const DWORD generation = lpShared_Common->dw1304;
  ui_->FlushMessage();
  QUIBCEPACKET packet{};
  packet.wArg[0] = 5;
  packet.wArg[1] = kQuery;  // the profile in effect
  EXPECT_EQ(1, ui_->CallEngineDirect(1296, &packet));
  EXPECT_EQ(0, packet.wArg[0]);
  const auto search = position(kReferenceSearch), romaji = position(QUIBCE_REQ_SET_ROMA_TYPE_M);
  ASSERT_LT(romaji, static_cast<long>(g_codes.size())) << "the romaji type reaches the context's engine";
  EXPECT_LT(search, romaji) << "the reference search is turned off first";
  EXPECT_GT(romaji - search, 1) << "the engine reads its tables in between";
  EXPECT_EQ(0u, lpShared->dwRefSearch);
  EXPECT_EQ(generation + 1, lpShared_Common->dw1304);
  EXPECT_EQ(-1, SharedField<INT>(lpShared_Common, 26624)) << "the windows read the settings again";
  EXPECT_NE(0u, ui_->GetNotifyFlags() & kNotifyStatus) << "the status is told";
  EXPECT_FALSE(ReachedEngine(1296));

  // With a reference dictionary set up the engine's search is left alone.
  g_codes.clear();
  lpShared_Common->dwRefSetUp = 1;
  EXPECT_EQ(1, ui_->CallEngineDirect(1296, &packet));
  EXPECT_FALSE(ReachedEngine(kReferenceSearch));
  EXPECT_TRUE(ReachedEngine(QUIBCE_REQ_SET_ROMA_TYPE_M));
}

TEST_F(WinUIDirectTest, WordPadModeTakesOnlyOffOnOrAQuestion) {
  struct Case {
    WORD argument;
    WORD answer;
    int flag;
  };
  const Case cases[] = {{1, 0, 1}, {kQuery, 1, 1}, {5, kQuery, 1}, {0, 1, 0}, {kQuery, 0, 0}};
  for (const Case& c : cases) {
    QUIBCEPACKET packet{};
    packet.wArg[0] = c.argument;
    EXPECT_EQ(1, ui_->CallEngineDirect(1286, &packet));
    EXPECT_EQ(c.answer, packet.wArg[0]) << "argument " << c.argument;
    EXPECT_EQ(c.flag, fIsWordPad) << "argument " << c.argument;
  }
}

TEST_F(WinUIDirectTest, TheColourTableIsSetOnlyWhereThePaletteOwnsItAndReadBackWhole) {
  BYTE* table = reinterpret_cast<BYTE*>(lpShared) + 53848;
  std::vector<BYTE> saved(table, table + 40 * 12);
  std::memset(table, 0xAB, 40 * 12);

  // 64 entries' worth of bytes: 40 are taken.
  std::vector<BYTE> records(64 * 8, 0);
  for (size_t i = 0; i < 64; ++i) {
    BYTE* r = &records[i * 8];
    r[1] = static_cast<BYTE>(i);
    r[2] = 2;
    r[3] = 3;
    r[4] = 1;
    r[5] = 5;
  }
  QUIBCEPACKET packet{};
  packet.wArg[0] = 0;
  packet.wArg[1] = 5;
  packet.wArg[2] = 64 * 8;
  packet.pArg[0] = records.data();
  packet.wChangeBits = 9;
  EXPECT_EQ(1, ui_->CallEngineDirect(178, &packet));
  EXPECT_EQ(40 * 8, packet.wArg[0]);
  EXPECT_EQ(0, packet.wChangeBits);
  EXPECT_FALSE(ReachedEngine(178));
  for (size_t i = 0; i < 40; ++i) {
    DWORD first = 0, flag = 0;
    std::memcpy(&first, table + i * 12, 4);
    std::memcpy(&flag, table + i * 12 + 8, 4);
    const bool written = i <= 10 || (i >= 32 && i <= 35);
    if (written) {
      EXPECT_EQ(DWORD(i | 2 << 8 | 3 << 16), first) << "entry " << i;
      EXPECT_EQ(1u, flag) << "entry " << i;
    } else {
      EXPECT_EQ(0xABABABABu, first) << "entry " << i << " is not the palette's";
    }
  }

  std::vector<BYTE> back(40 * 8, 0xEE);
  packet = QUIBCEPACKET{};
  packet.wArg[0] = 1;
  packet.wArg[1] = 5;
  packet.wArg[2] = 40 * 8;
  packet.pArg[0] = back.data();
  EXPECT_EQ(1, ui_->CallEngineDirect(178, &packet));
  EXPECT_EQ(0, back[32 * 8]);
  EXPECT_EQ(32, back[32 * 8 + 1]);
  EXPECT_EQ(1, back[32 * 8 + 4]);
  EXPECT_EQ(5, back[32 * 8 + 5]);
  EXPECT_EQ(0xAB, back[20 * 8 + 1]);
  std::copy(saved.begin(), saved.end(), table);
}

TEST_F(WinUIDirectTest, AFontWithAnotherCharacterSetIsRefused) {
  LOGFONTW font{};
  font.lfHeight = -12;
  font.lfCharSet = 128;
  QUIBCEPACKET packet{};
  packet.pArg[0] = &font;
  EXPECT_EQ(1, ui_->CallEngineDirect(1285, &packet));
  EXPECT_EQ(kQuery, packet.wArg[0]);
  font.lfCharSet = 0;
  packet.wArg[0] = 0;
  ui_->CallEngineDirect(1285, &packet);
  EXPECT_EQ(0, packet.wArg[0]);
  LOGFONTW read{};
  packet.pArg[0] = &read;
  packet.wArg[0] = 1;
  ui_->CallEngineDirect(1285, &packet);
  EXPECT_EQ(-12, read.lfHeight) << "kept and read back";
}

TEST_F(WinUIDirectTest, LearningToolsAnswerTheirFailureWhenNothingStarts) {
  char file[] = "C:\\Docs\\a \"b.txt";
  DWORD window = 9;
  QUIBCEPACKET packet{};
  packet.pArg[0] = file;
  packet.pArg[2] = &window;
  EXPECT_EQ(1, ui_->CallEngineDirect(1403, &packet));
  EXPECT_EQ(1, packet.wArg[0]) << "a quoted path is refused";
  const int mode = lpShared->nLaunchMode;
  lpShared->nLaunchMode = 1;
  packet = QUIBCEPACKET{};
  char text[] = "t.txt";
  packet.pArg[0] = text;
  packet.pArg[2] = &window;
  EXPECT_EQ(1, ui_->CallEngineDirect(1400, &packet));
  EXPECT_EQ(2, packet.wArg[0]) << "no tool starts on this platform";
  EXPECT_EQ(1, lpShared->nLaunchMode) << "the launch mode is put back";
  lpShared->nLaunchMode = mode;
  EXPECT_FALSE(ReachedEngine(1400));
  EXPECT_FALSE(ReachedEngine(1403));
}

}  // namespace
