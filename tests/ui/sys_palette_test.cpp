// The colour records follow the system colours their sources name: the
// foreground for source mode bit 1, the background for bit 0, neither for
// a record of its own colours.
#include "ui/sys_palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/custom_data.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"

namespace {

class SysPaletteReflection : public ::testing::Test {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    kept_ = lpShared;
    lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
  }
  void TearDown() override { lpShared = kept_; }
  void Record(int n, DWORD mode, COLORREF fore, COLORREF back) {
    SetSharedField(lpShared, prof_setting::kColours + 12 * n, COLORDATA{fore, back, 0});
    SetSharedField(lpShared, prof_setting::kSysColours + 12 * n, SYSCOLORDATA{mode, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT});
  }
  COLORDATA Colours(int n) const { return SharedField<COLORDATA>(lpShared, prof_setting::kColours + 12 * n); }

  std::vector<BYTE> shared_ = std::vector<BYTE>(sizeof(tag_SharedData), 0);
  tag_SharedData* kept_ = nullptr;
};

TEST_F(SysPaletteReflection, EachRecordTakesTheSystemColoursItsSourceNames) {
  const COLORREF own = 0x123456;
  const struct {
    DWORD mode;
    COLORREF fore;
    COLORREF back;
  } cases[] = {
      {0, own, own},
      {1, own, GetSysColor(COLOR_HIGHLIGHT)},
      {2, GetSysColor(COLOR_WINDOWTEXT), own},
      {3, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT)},
  };
  ASSERT_NE(own, GetSysColor(COLOR_WINDOWTEXT));
  ASSERT_NE(own, GetSysColor(COLOR_HIGHLIGHT));
  for (int i = 0; i < 4; ++i) Record(i, cases[i].mode, own, own);
  Record(39, 3, own, own);  // the last record counts too
  ReflectSysPalette();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cases[i].fore, Colours(i).crFore) << "mode " << cases[i].mode;
    EXPECT_EQ(cases[i].back, Colours(i).crBack) << "mode " << cases[i].mode;
  }
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Colours(39).crBack);

  lpShared = nullptr;
  ReflectSysPalette();  // no block: nothing to reflect into
}

}  // namespace
