// The date palette over stand-in modules: binding all four entries or none,
// the mode it opens in, the date of the composition it is shown, and the
// forwarders.
#include "ui/date_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "modules/fake_softkey/fake_softkey.h"
#include "platform/cm_dlopen.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "quib_test_paths.h"
#include "support/fake_softkey_module.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"

namespace {

class DatePaletteTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    date_palette_testing::Reset();
    savedShared_ = lpShared;
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
    Folder(QUIB_TEST_FAKE_SOFTKEY_DIR);
    context_ = ImmCreateContext();
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The window's long is the link from the UI window to the composition that Compose writes.
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    palette_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    dp_ = Control(std::string(QUIB_TEST_FAKE_SOFTKEY_DIR) + "/quibdp.so");
    ASSERT_NE(nullptr, dp_);
    *dp_ = FakeSoftkeyControl{};
    // A real window has to be the answer here, because a palette that is no window is given no
    // date.
    dp_->openAnswer = palette_;
  }
  void TearDown() override {
    DestroyWindow(palette_);
    // The long is cleared first, so the window no longer names the context while it is being
    // destroyed.
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    DestroyWindow(ui_);
    ImmDestroyContext(context_);
    // The old pointer goes back before the fixture frees shared_, so the global never points at a
    // freed block.
    lpShared = savedShared_;
    date_palette_testing::Reset();
    UIDeInit();
  }
  void Folder(const std::string& folder) {
    std::memset(lpShared->szInstallFolder, 0, sizeof lpShared->szInstallFolder);
    // The copy stops one byte short of the cleared field, so a path that is too long is cut but
    // still ends in a zero.
    std::strncpy(lpShared->szInstallFolder, folder.c_str(), sizeof lpShared->szInstallFolder - 1);
  }
  static FakeSoftkeyControl* Control(const std::string& path) { return quibtest::SoftkeyControlAt(path); }
  // The composition as the application reads it (8-bit text).
  void Compose(const std::string& text) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Two zero bytes follow the text: "5/3" takes the header, 3 bytes and 2 more.
    const DWORD size = static_cast<DWORD>(sizeof(COMPOSITIONSTRING) + text.size() + 2);
    // Resizing may move the block to another handle, so the result is stored back before it is
    // locked.
    input->hCompStr = ImmReSizeIMCC(input->hCompStr, size);
    auto* comp = static_cast<BYTE*>(ImmLockIMCC(input->hCompStr));
    std::memset(comp, 0, size);
    auto* header = reinterpret_cast<COMPOSITIONSTRING*>(comp);
    header->dwSize = size;
    header->dwCompStrLen = static_cast<DWORD>(text.size());
    header->dwCompStrOffset = sizeof(COMPOSITIONSTRING);
    std::memcpy(comp + sizeof(COMPOSITIONSTRING), text.data(), text.size());
    ImmUnlockIMCC(input->hCompStr);
    ImmUnlockIMC(context_);
  }

  HIMC context_ = nullptr;
  HWND ui_ = nullptr;
  HWND palette_ = nullptr;
  FakeSoftkeyControl* dp_ = nullptr;
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
};

TEST_F(DatePaletteTest, AModuleWithoutItsUpdateEntryIsLetGoAndTriedAgain) {
  Folder(std::string(QUIB_TEST_FAKE_SOFTKEY_DIR) + "/incomplete");
  FakeSoftkeyControl* incomplete = Control(std::string(QUIB_TEST_FAKE_SOFTKEY_DIR) + "/incomplete/quibdp.so");
  ASSERT_NE(nullptr, incomplete);
  *incomplete = FakeSoftkeyControl{};
  incomplete->openAnswer = palette_;
  EXPECT_EQ(nullptr, OpenDatePalette(ui_, 1));
  EXPECT_EQ(0, incomplete->opens);
  EXPECT_EQ(0, CloseDatePalette(palette_)) << "nothing bound";
  // The next opening binds again, here the complete module.
  Folder(QUIB_TEST_FAKE_SOFTKEY_DIR);
  EXPECT_EQ(palette_, OpenDatePalette(ui_, 1));
  EXPECT_EQ(1, dp_->opens);
  // 9 and 7 differ from the 0 given when nothing is bound or no window is passed, so they show
  // that the call reached the module.
  EXPECT_EQ(9, UpdateDatePaletteSetting(palette_));
  EXPECT_EQ(7, CloseDatePalette(palette_));
  EXPECT_EQ(0, UpdateDatePaletteSetting(nullptr)) << "no palette window";
}

TEST_F(DatePaletteTest, TheTypedDateIsShownOnlyWhenTheWholeCompositionIsOne) {
  const struct {
    std::string composition;
    int requested;
    int mode;
    int dates;
    int year, month, day;
  } cases[] = {
      {"2006/5/3", 1, 0, 1, 2006, 5, 3},
      {"5/3", 1, 0, 1, -1, 5, 3},         // month and day only
      {"2006/5/3abc", 1, 0, 0, 0, 0, 0},  // a date followed by other text
      {"2006/5/3", 0, 2, 0, 0, 0, 0},     // reopened: mode 2, no date
      {"", 1, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.composition + " " + std::to_string(c.requested));
    *dp_ = FakeSoftkeyControl{};
    // The reset above also wipes openAnswer, so it is set again for each case.
    dp_->openAnswer = palette_;
    Compose(c.composition);
    EXPECT_EQ(palette_, OpenDatePalette(ui_, c.requested));
    EXPECT_EQ(c.mode, dp_->lastMode);
    EXPECT_EQ(static_cast<void*>(ui_), dp_->lastWindow);
    EXPECT_EQ(c.dates, dp_->dates);
    // In rows that expect no date the last three numbers are only filler and are not compared.
    if (c.dates) {
      EXPECT_EQ(c.year, dp_->year);
      EXPECT_EQ(c.month, dp_->month);
      EXPECT_EQ(c.day, dp_->day);
    }
  }
  // A palette that is no window gets no date.
  *dp_ = FakeSoftkeyControl{};
  Compose("2006/5/3");
  EXPECT_EQ(nullptr, OpenDatePalette(ui_, 1));
  EXPECT_EQ(0, dp_->dates);
}

TEST_F(DatePaletteTest, OnlyAnAbsoluteFolderIsSearched) {
  Folder("relative");
  EXPECT_EQ(nullptr, OpenDatePalette(ui_, 1));
  // This path is absolute but 301 characters long before Folder cuts it to the field, and it opens
  // nothing either.
  Folder("/" + std::string(300, 'a'));
  EXPECT_EQ(nullptr, OpenDatePalette(ui_, 1));
  EXPECT_EQ(0, dp_->opens);
}

}  // namespace
