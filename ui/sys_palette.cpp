/*
 * Copies current system colours into the shared colour records, each guided by the source record
 * at the same index.
 */
#include "ui/sys_palette.h"

#include "platform/core/custom_data.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/win_api.h"

void ReflectSysPalette() {
  if (!lpShared) return;
  for (int i = 0; i < kColourRecords; ++i) {
    const size_t at = sizeof(COLORDATA) * static_cast<size_t>(i);
    const auto source = SharedField<SYSCOLORDATA>(lpShared, prof_setting::kSysColours + at);
    // The record is read whole and written back, so a colour whose mode bit is clear keeps its
    // value.
    auto colours = SharedField<COLORDATA>(lpShared, prof_setting::kColours + at);
    if (source.dwMode & 2) colours.crFore = GetSysColor(static_cast<int>(source.nFore));
    if (source.dwMode & 1) colours.crBack = GetSysColor(static_cast<int>(source.nBack));
    SetSharedField<COLORDATA>(lpShared, prof_setting::kColours + at, colours);
  }
}
