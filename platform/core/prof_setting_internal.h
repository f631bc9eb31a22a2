// What the reading, restoring and saving of the settings share: the
// settings lock, the byte positions they fill in the two shared blocks and
// small helpers over the item tables.
#ifndef QUIB_PLATFORM_CORE_PROF_SETTING_INTERNAL_H
#define QUIB_PLATFORM_CORE_PROF_SETTING_INTERNAL_H

#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/core/prof_item.h"
#include "platform/core/shared_data.h"

namespace prof_setting {

// The lock of the staging variables and of the values of prof_setting.h.
std::recursive_mutex& Lock();

// Positions in the per-profile block.
enum : size_t {
  kProfCopy = 1280,
  kPaletteColourCopy = 1624,
  kKana98 = 1632,
  kCursorModeChanged = 2164,
  kPaletteChanged = 2216,
  kStyleName = 2252,
  kStyleNameSize = 80,
  kStylePath = 2333,
  kImage1 = 2596,
  kImage2 = 2860,
  kOpenParm = 3156,
  kCmntMark1 = 3992,
  kCmntMark2 = 3996,
  kCmntIndexMark = 4000,
  kCmntIndexMarkUnits = 8,
  kKigoHalf = 4016,
  kKigoFull = 4094,
  kKigoLearn = 4172,
  kKigoUnits = 39,
  kDicSets = 4252,
  kZorvetName = 35372,
  kZorvetId = 36182,
  kFkeyFlag = 36584,
  kFkeyIndex = 36588,
  kFkeyAssign = 36652,
  kRomajiFlag = 44652,
  kRomaji = 44656,
  kColours = 53848,
  kSysColours = 54328,
  kPaletteColour = 54232,
  kOpenMode = 55020,
  kSpellOptions = 55024,
  kAppProfile = 55044,
  kAbbrevUser = 55052,
  kAbbrevSystem = 55312,
  kAbbrevSwitch = 63112,
  kLinkDic = 63248,
  kLinkValue = 65848,
  kNaviCount2 = 66406,
  kNaviCount1 = 67334,
  kNaviChanged = 70016,
  kRefSearch = 70020,
  kRefTargets = 85864,
  kRefEnglish = 85868,
  kRefForcedPos = 85872,
  kRefPlayback = 85876,
  kMenuStatus = 85888,
  kMenuChanged = 85892,
  kSuffix = 85896,
  kDisabledConv = 86156,
  kFormerKana = 86174,
  kSynDic = 86184,
  kSynSwitch = 88784,
  kAlphaFirst = 88840,
  kAlphaSecond = 89040,
  kAlphaText = 89240,
  kAlphaTextSize = 33,
};

// Positions in the common block.
enum : size_t {
  kDispDefIME = 1308,
  kDispDefIMEChanged = 1312,
  kCommonProfile = 26500,
  kPltState = 26540,
  kPltChanged = 26640,
  kCandState = 26684,
  kCandChanged = 26708,
  kGuideState = 26712,
  kGuideChanged = 26724,
  kCommentState = 26728,
  kCommentChanged = 26748,
  kSoftkeyState = 26752,
  kSoftkeyChanged = 26848,
  kTegakiStatus = 27364,
  kTegakiFont = 27416,
  kTegakiChanged = 27452,
  kYoureiStatus = 27488,
  kYoureiChanged = 27504,
  kVarAzFlags = 27508,
  kVarAzText = 27512,
  kVarAzTextSize = 40,
  kVarAzAddress = 28580,
  kVarAzChanged = 28584,
  kTpSendMode = 37044,
  kTpChanged = 37052,
  kTpFontSize = 37056,
  kBusyuStatus = 37084,
  kBusyuChanged = 37092,
  kNaviState = 37096,
  kNaviStateChanged = 37232,
  kExplainStatus = 37252,
  kExplainChanged = 37268,
  kIncreStatus = 37272,
  kIncreChanged = 37296,
  kDatePalette = 43856,
  kDatePaletteChanged = 43896,
};

inline BYTE* SharedBytes() { return reinterpret_cast<BYTE*>(lpShared); }
inline BYTE* CommonBytes() { return reinterpret_cast<BYTE*>(lpShared_Common); }

template <typename T>
void ToCommon(size_t offset, const T& record) {
  if (lpShared_Common) std::memcpy(CommonBytes() + offset, &record, sizeof record);
}
template <typename T>
void FromCommon(size_t offset, T* record) {
  if (lpShared_Common) std::memcpy(record, CommonBytes() + offset, sizeof *record);
}

// The two navigation counts the process kept at its last save, which a
// restore of the navigation state puts back.
WORD& NaviCount1();
WORD& NaviCount2();

// Reads every item of a table from its own file, or from path.
void ReadTable(const tag_ProfItem* items, int count);
void ReadTableFrom(const tag_ProfItem* items, int count, const char* path);
template <size_t N>
void ReadTable(const tag_ProfItem (&items)[N]) {
  ReadTable(items, static_cast<int>(N));
}

// stem + number in full-width digits into out (64 bytes); with tenIsZero
// the tenth of a list of ten is "０".
void BuiltName(char* out, const char* stem, int number, bool tenIsZero);

// A path from a (folder kind, file) pair of texts into out (260 bytes);
// empty without a file.
void PathOfEntry(char* out, const char* kind, const char* file);

// A text copied into a block field of `size` bytes, cut and terminated.
void CopyText(BYTE* field, size_t size, const char* text);

}  // namespace prof_setting

#endif  // QUIB_PLATFORM_CORE_PROF_SETTING_INTERNAL_H
