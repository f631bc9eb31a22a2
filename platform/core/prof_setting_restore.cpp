// Restoring the window and palette states of the common block, one table
// each.
#include <cstring>

#include "platform/core/app_detect.h"
#include "platform/core/custom_data.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"

using namespace prof_setting;

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// Stands for a profile without a date text. SaveDatePaletteState finds 4 in bits 16 to 23 and 255,
// which AppendNumber skips, in bits 8 to 15, so this value is saved as "4//".
constexpr INT kNoDateFormat = 0x0004FFFF;
constexpr INT kNoTimeFormat = 0x00FFFF00;

}  // namespace

// RestorePaletteStatus replaces this when it accepts the profile's identity and leaves it alone
// otherwise.
int g_nUpdateLayeredSec = 500;

void RestorePaletteStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfIdentity);
  // A missing text counts as a mismatch. The first four characters of the code are enough, but the
  // version must equal 12.00 in full. The verdict is taken here because both texts are freed next.
  const bool valid = lpszIniFileIDCode && std::strncmp(lpszIniFileIDCode, "QUIB", 4) == 0 &&
                     lpszIniFileVersion && std::strcmp(lpszIniFileVersion, "12.00") == 0;
  FreeProfText(&lpszIniFileIDCode);
  FreeProfText(&lpszIniFileVersion);
  if (valid) {
    ReadTable(g_ProfPalette);
    // Set before ToCommon, so that the common block receives this copy together with the value
    // just read.
    PltState.bAlwaysMaxWork = PltState.bAlwaysMax;
    ToCommon(kPltState, PltState);
    g_nUpdateLayeredSec = GetUpdateLayeredSecFromIni();
  } else {
    // Without a valid identity no palette key is read, and each row gets its default instead.
    for (const tag_ProfItem& item : g_ProfPalette) GetDefaultPalettePos(&item);
    ToCommon(kPltState, PltState);
  }
}

// The table fills the process's staging record, and ToCommon then copies that record to the common
// block; the shorter restores below keep the same order.
void RestoreCandStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfCandWnd);
  ToCommon(kCandState, ProCandState);
}

void RestoreGuideStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfGuideWnd);
  ToCommon(kGuideState, GuideState);
}

void RestoreCommentStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfCommentWnd);
  ToCommon(kCommentState, CommentState);
}

void RestoreSoftkeyStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfSoftkey);
  ToCommon(kSoftkeyState, SoftkeyState);
}

void RestoreTegakiStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfTegaki);
  ToCommon(kTegakiStatus, TegakiStatus);
  if (lpShared_Common) {
    // The font name arrives as allocated text outside the record, so it needs a copy of its own,
    // limited to the size of szFont.
    CopyText(CommonBytes() + kTegakiFont, sizeof TegakiStatus.szFont,
             lpszTegakiResultFontFace ? lpszTegakiResultFontFace : "");
  }
  FreeProfText(&lpszTegakiResultFontFace);
}

void RestoreNaviState() {
  Guard guard(Lock());
  ReadTable(g_ProfNavi);
  ReadTable(g_ProfNaviDelay);
  bool none = true;
  // Only a set without a single section gets the defaults 1, 2, 3, 4; one such as 0, 0, 3, 0 is
  // kept.
  for (INT section : NaviState.Section) none = none && section == 0;
  if (none) {
    for (int i = 0; i < 4; ++i) NaviState.Section[i] = i + 1;
  }
  ToCommon(kNaviState, NaviState);
  if (lpShared) {
    // The counters are those of the last SaveNavigation in this process, and 0 before the first.
    SetSharedField<WORD>(lpShared, kNaviCount1, NaviCount1());
    SetSharedField<WORD>(lpShared, kNaviCount2, NaviCount2());
  }
}

void RestoreYoureiCmntStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfYoureiWnd);
  ToCommon(kYoureiStatus, YoureiCmntStatus);
}

void RestoreBusyuWndStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfBusyuWnd);
  ToCommon(kBusyuStatus, BusyuWndStatus);
}

void RestoreExplainWndStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfExplainWnd);
  ToCommon(kExplainStatus, ExplainWndStatus);
}

void RestoreIncreWndStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfIncreWnd);
  ToCommon(kIncreStatus, IncreWndStatus);
}

void RestoreTpPltStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfTpPalette);
  ToCommon(kTpSendMode, nTpSendMode);
  ToCommon(kTpFontSize, nTpFontMode);
}

void RestoreGeneralCommonProf() {
  Guard guard(Lock());
  ReadTable(g_ProfCommonProfile);
  ToCommon(kCommonProfile, CommonProfile);
}

void RestoreMenuStatus() {
  Guard guard(Lock());
  ReadTable(g_ProfMenuStatus);
  if (lpShared) SetSharedField<INT>(lpShared, kMenuStatus, nMenuStatus);
}

void RestoreDispDefIMEMode() {
  Guard guard(Lock());
  ReadTable(g_ProfDispDefIME);
  ToCommon(kDispDefIME, bDispDefIME);
}

void RestoreDrmSearchEnable() {
  Guard guard(Lock());
  ReadProfItem(&g_ProfDrmOption[0]);
  if (lpShared) SetSharedField<INT>(lpShared, kRefSearch, DrmOptionStatus.bSearch);
}

void RestoreVarAzCommonData() {
  Guard guard(Lock());
  ReadTable(g_ProfVarAz);
  ToCommon(kVarAzFlags, ZenHanGakuStateIni);
  // Without a text from the profile the field keeps its earlier content.
  if (lpszGakushuStatus && lpShared_Common) {
    // The field holds 40 bytes and a 16-bit terminator; a shorter text is
    // followed by zeros, never by what lay after it in memory.
    BYTE* field = CommonBytes() + kVarAzText;
    std::memset(field, 0, kVarAzTextSize + 2);
    std::memcpy(field, lpszGakushuStatus, strnlen(lpszGakushuStatus, kVarAzTextSize));
  }
  FreeProfText(&lpszGakushuStatus);
  if (lpShared_Common) CommonBytes()[kVarAzAddress] = static_cast<BYTE>(AddrGakuStateIni);
}

void RestoreDatePaletteState() {
  Guard guard(Lock());
  // Cleared first, so that a text left from an earlier call is not taken for one read now.
  FreeProfText(&g_pszDpDateFormat);
  FreeProfText(&g_pszDpTimeFormat);
  ReadTable(g_ProfDatePalette);
  int packed = -1;
  if (!g_pszDpDateFormat) {
    DatePaletteState.nDateFormat = kNoDateFormat;
  } else if (ParseDateFormatSpec(g_pszDpDateFormat, &packed)) {
    // Bits 8 to 23 come from the text and the low byte becomes 255: 0x00050203 turns into
    // 0x000502FF.
    DatePaletteState.nDateFormat = (packed & 0x00FFFF00) | 0xFF;
  } else {
    // A text that does not parse sets all bytes to 255, which is saved as "//".
    DatePaletteState.nDateFormat = -1;
  }
  if (!g_pszDpTimeFormat) {
    DatePaletteState.nTimeFormat = kNoTimeFormat;
  } else if (ParseDateFormatSpec(g_pszDpTimeFormat, &packed)) {
    // The reverse of the date: only the low byte is kept, so 0x00050203 turns into 0x00FFFF03.
    DatePaletteState.nTimeFormat = (packed & 0xFF) | 0x00FFFF00;
  } else {
    DatePaletteState.nTimeFormat = -1;
  }
  FreeProfText(&g_pszDpDateFormat);
  FreeProfText(&g_pszDpTimeFormat);
  ToCommon(kDatePalette, DatePaletteState);
}
