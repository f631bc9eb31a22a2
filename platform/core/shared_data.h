// The two data blocks that hold the settings and run-time states of the
// input method: the per-profile block tag_SharedData (91,056 bytes) and the
// block common to all profiles tag_Shared_CommonData (43,968 bytes).
//
// Both are memory images shared byte for byte between the processes that map
// them (and, on this platform, allocated zero-filled per desktop), so their
// offsets are a format: every named field below is checked with
// static_assert. Values are in host byte order; 8-bit texts are
// NUL-terminated, UTF-16 texts are marked. The areas kept as byte arrays are
// filled by the settings model and the window states, which address their
// fields by offset through SharedField().
//
// A few run-time words that no layout places sit in places the layout
// leaves unnamed: in the per-profile block the settings-changed flag and
// its pending value (85880, 85884, before the menu area), in the common
// block the flag that forces typing the text palette's result (43852,
// between the tray modes and the date palette) and the flag that keeps the
// status window's on/off button from showing the navigation tip (27356,
// after the window states); the other such words of the common block fill
// its tail (see kSharedHintShownBits).
//
// The globals lpShared and lpShared_Common point at the blocks of the
// process start-up of the mapped form; on this platform nothing maps the
// blocks, so they stay null unless a caller sets them.
#ifndef QUIB_PLATFORM_CORE_SHARED_DATA_H
#define QUIB_PLATFORM_CORE_SHARED_DATA_H

#include <cstddef>
#include <cstring>

#include "common/varaz_commondata.h"
#include "common/win_type.h"
#include "platform/core/dec_data.h"

enum {
  SHARED_PATH_SIZE = 260,
  SHARED_DICSET_COUNT = 10,
  SHARED_DICSET_SIZE = 3112,
  SHARED_ZORVET_COUNT = 10,
  SHARED_ZORVET_NAME_SIZE = 81,
  SHARED_ZORVET_ID_SIZE = 40,
  SHARED_REFDIC_COUNT = 30,
  SHARED_OPENPARM_SIZE = 760,
  SHARED_DATA_SIZE = 91056,
  SHARED_COMMONDATA_SIZE = 43968,
  SHARED_ABBREVDEL_SIZE = 1024,
  SHARED_CORRECT_HISTORY_SIZE = 4096,
};

// One dictionary-set record of the per-profile block. Its ten 32-bit
// switches start at an offset that is not a multiple of four, so they are
// kept as bytes and read with SharedField().
struct tag_SharedDicSet {
  WCHAR wzTitle[81];                    // 0
  char szUserDic[SHARED_PATH_SIZE];     // 162
  char szSysDic[10][SHARED_PATH_SIZE];  // 422
  BYTE Switch[10 * 4];                  // 3022: ten 32-bit switches
  BYTE bLearn[10];                      // 3062
  BYTE Reserved3072[4];                 // 3072
  INT nLast;                            // 3076
  BYTE Reserved3080[32];                // 3080
};
static_assert(offsetof(tag_SharedDicSet, szUserDic) == 162, "dictionary-set record layout");
static_assert(offsetof(tag_SharedDicSet, Switch) == 3022, "dictionary-set record layout");
static_assert(offsetof(tag_SharedDicSet, bLearn) == 3062, "dictionary-set record layout");
static_assert(offsetof(tag_SharedDicSet, nLast) == 3076, "dictionary-set record layout");
static_assert(sizeof(tag_SharedDicSet) == SHARED_DICSET_SIZE, "dictionary-set record size");

struct tag_SharedData {
  char szProfile[SHARED_PATH_SIZE];        // 0: profile in effect for this process
  char szInstallFolder[SHARED_PATH_SIZE];  // 260: copies of the common block's folders
  char szUserFolder[SHARED_PATH_SIZE];     // 520
  char szThirdFolder[SHARED_PATH_SIZE];    // 780
  WCHAR wzUserName[80];                    // 1040
  WCHAR wzOrganization[40];                // 1200
  // 1280 .. 2251: the profile's main settings.
  DWORD dwValid;                                 // 1280: nonzero once read
  INT nKeyboardType;                             // 1284: keyboard kind (key tables)
  BYTE Main1288[12];                             // 1288
  DWORD dwHistorySaveMode;                       // 1300: 0 none, 1 memory, 2 learning, 3 both
  BYTE Main1304[328];                            // 1304
  INT nFormerKanaKey;                            // 1632
  BYTE Main1636[4];                              // 1636
  INT nPaletteShow;                              // 1640: -1 = as saved
  INT nPalette1644;                              // 1644: palette and window settings
  BYTE Main1648[12];                             // 1648
  INT nBackSpaceMode;                            // 1660
  BYTE Main1664[4];                              // 1664
  INT nClipboardFirst;                           // 1668
  INT nModeWord;                                 // 1672: 2 becomes 1 at attach
  BYTE Main1676[4];                              // 1676
  INT nPalette1680;                              // 1680
  BYTE Main1684[28];                             // 1684
  INT nPalette1712;                              // 1712
  BYTE Main1716[4];                              // 1716
  INT nTxiLibMode;                               // 1720: 0 default, 1 off, 2 off from 0x501 on
  BYTE Main1724[40];                             // 1724
  INT nPalette1764;                              // 1764
  INT nPalette1768;                              // 1768
  BYTE Main1772[52];                             // 1772
  INT nToolFlag;                                 // 1824
  BYTE Main1828[4];                              // 1828
  INT nLaunchMode;                               // 1832: 1 = plain execution
  BYTE Main1836[328];                            // 1836
  INT nChanged2164;                              // 2164
  INT nCustomReload;                             // 2168
  BYTE Main2172[44];                             // 2172
  INT nChanged2216;                              // 2216
  BYTE Main2220[32];                             // 2220
  BYTE Style[904];                               // 2252: style name and file, palette images
  BYTE OpenParm[SHARED_OPENPARM_SIZE];           // 3156: copy of the session open parameters
  BYTE Area3916[76];                             // 3916
  BYTE CommentMarks[260];                        // 3992: comment marks and symbol lists
  tag_SharedDicSet DicSet[SHARED_DICSET_COUNT];  // 4252
  char szZorvetName[SHARED_ZORVET_COUNT][SHARED_ZORVET_NAME_SIZE];  // 35372
  char szZorvetId[SHARED_ZORVET_COUNT][SHARED_ZORVET_ID_SIZE];      // 36182
  BYTE Area36582[2];                                                // 36582
  BYTE Custom[55016 - 36584];     // 36584: function keys, romaji, colour tables
  DWORD dwSetUp;                  // 55016: 1 once set up
  BYTE OpenMode[24];              // 55020: open mode, spell-check options
  INT nAppProfile;                // 55044
  INT bAppProfileEnabled;         // 55048
  BYTE Area55052[70020 - 55052];  // 55052: abbreviation and mode-linked paths
  DWORD dwRefSearch;              // 70020: reference-dictionary search switch
  char szJpnRefDic[SHARED_REFDIC_COUNT][SHARED_PATH_SIZE];  // 70024
  char szEngRefDic[SHARED_REFDIC_COUNT][SHARED_PATH_SIZE];  // 77824
  DWORD dwJpnRefFlags[SHARED_REFDIC_COUNT];                 // 85624
  DWORD dwEngRefFlags[SHARED_REFDIC_COUNT];                 // 85744
  DWORD dwRefTargets;                                       // 85864
  DWORD dwRefEngFlags;                                      // 85868
  DWORD dwRefForcedPos;                                     // 85872
  WORD wRefPlayback;                                        // 85876
  WORD wMultiDic;                           // 85878: copy of the multi-dictionary switch
  DWORD bSettingsChanged;                   // 85880: a shared setting changed since the engine was told
  DWORD dwSettingsPending;                  // 85884: the pending value the engine was last handed
  BYTE MenuArea[SHARED_DATA_SIZE - 85888];  // 85888: menu status, suffix text, ...
};

static_assert(offsetof(tag_SharedData, wzUserName) == 1040, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwValid) == 1280, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nKeyboardType) == 1284, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwHistorySaveMode) == 1300, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nFormerKanaKey) == 1632, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nPaletteShow) == 1640, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nPalette1644) == 1644, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nBackSpaceMode) == 1660, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nClipboardFirst) == 1668, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nModeWord) == 1672, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nPalette1680) == 1680, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nPalette1712) == 1712, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nTxiLibMode) == 1720, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nPalette1764) == 1764, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nPalette1768) == 1768, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nToolFlag) == 1824, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nLaunchMode) == 1832, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nChanged2164) == 2164, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nCustomReload) == 2168, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nChanged2216) == 2216, "per-profile block layout");
static_assert(offsetof(tag_SharedData, Style) == 2252, "per-profile block layout");
static_assert(offsetof(tag_SharedData, OpenParm) == 3156, "per-profile block layout");
static_assert(offsetof(tag_SharedData, CommentMarks) == 3992, "per-profile block layout");
static_assert(offsetof(tag_SharedData, DicSet) == 4252, "per-profile block layout");
static_assert(offsetof(tag_SharedData, szZorvetName) == 35372, "per-profile block layout");
static_assert(offsetof(tag_SharedData, szZorvetId) == 36182, "per-profile block layout");
static_assert(offsetof(tag_SharedData, Custom) == 36584, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwSetUp) == 55016, "per-profile block layout");
static_assert(offsetof(tag_SharedData, nAppProfile) == 55044, "per-profile block layout");
static_assert(offsetof(tag_SharedData, bAppProfileEnabled) == 55048, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwRefSearch) == 70020, "per-profile block layout");
static_assert(offsetof(tag_SharedData, szJpnRefDic) == 70024, "per-profile block layout");
static_assert(offsetof(tag_SharedData, szEngRefDic) == 77824, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwJpnRefFlags) == 85624, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwEngRefFlags) == 85744, "per-profile block layout");
static_assert(offsetof(tag_SharedData, wRefPlayback) == 85876, "per-profile block layout");
static_assert(offsetof(tag_SharedData, wMultiDic) == 85878, "per-profile block layout");
static_assert(offsetof(tag_SharedData, bSettingsChanged) == 85880, "per-profile block layout");
static_assert(offsetof(tag_SharedData, dwSettingsPending) == 85884, "per-profile block layout");
static_assert(offsetof(tag_SharedData, MenuArea) == 85888, "per-profile block layout");
static_assert(sizeof(tag_SharedData) == SHARED_DATA_SIZE, "per-profile block is 91,056 bytes");

// Offsets inside the copy of the open parameters (tag_SharedData::OpenParm)
// that the item access reads: five option bytes and five 16-bit option words.
enum {
  SHARED_OPT_BYTES = 3188,      // 3188 .. 3192
  SHARED_SYSKBD_OPTION = 3258,  // 16-bit system-keyboard option (key tables)
};
inline constexpr int kSharedOptionWords[5] = {3224, 3392, 3718, 3776, 3816};

struct tag_Shared_CommonData {
  char szCommonProfile[SHARED_PATH_SIZE];  // 0
  DWORD bCommonProfileValid;               // 260
  DWORD dwPrivateSetting;                  // 264
  WORD wVersion;                           // 268: library version word
  char szInstallFolder[SHARED_PATH_SIZE];  // 270
  char szUserFolder[SHARED_PATH_SIZE];     // 530: the private setting
  char szThirdFolder[SHARED_PATH_SIZE];    // 790: set empty
  BYTE Reserved1050[2];                    // 1050
  DWORD dwOsKind;                          // 1052: bit 0 and bit 16 tested
  WCHAR wzUserName[80];                    // 1056
  WCHAR wzOrganization[40];                // 1216
  DWORD bNotClassicKind;                   // 1296
  DWORD dwOsVersion;                       // 1300: major * 256 + minor
  DWORD dw1304;                            // 1304: cleared at creation
  DWORD bDispDefIME;                       // 1308
  DWORD bDispDefIMEChanged;                // 1312
  DWORD bReload;                           // 1316
  char szAppData[SHARED_PATH_SIZE];        // 1320
  char szLocalAppData[SHARED_PATH_SIZE];   // 1580
  DWORD dwFolderUpdate;                    // 1840
  DWORD dw1844;                            // 1844
  DWORD dwExtSetUp;                        // 1848
  DWORD dwHidePrevStatus;                  // 1852
  DWORD dwRefSetUp;                        // 1856
  INT n1860;                               // 1860
  INT n1864;                               // 1864
  DWORD bToolBar;                          // 1868
  DWORD bHistoryChanged;                   // 1872: history files to be saved
  tag_DecData History;                     // 1876: committed-string history
  tag_DecData GakuHistory;                 // 14188: learning history
  // 26500 .. 27355: common profile settings and window states (palette at
  // 26540, soft keyboard at 26752, process words and counters).
  BYTE WindowStates[27356 - 26500];
  DWORD bNoOnOffNaviTip;  // 27356: the on/off button shows no navigation tip
  BYTE Reserved27360[4];  // 27360
  BYTE Tegaki[124];     // 27364: handwriting-pad state
  BYTE YoureiCmnt[20];  // 27488: usage-example comment state
  // 27508 .. 28587: the desktop's common engine settings, one
  // tag_S_VARAZ_COMMONDATA record of 1,080 bytes (little-endian) that the
  // sessions point at:
  //   27508 = record +0     learned full-/half-width choices (32-bit)
  //   27512 = record +4     learned symbols (44 bytes; the settings use 40
  //                         and a 16-bit terminator)
  //   27556 = record +48    the abbreviation delete list (1,024 bytes)
  //   28580 = record +1072  learned address output byte, 3 reserved bytes
  //   28584 = record +1076  changed flag of the record
  DWORD dwZnhnLrnData;                       // 27508
  BYTE ZnhnLrnKigo[44];                      // 27512
  BYTE AbbrevDelete[SHARED_ABBREVDEL_SIZE];  // 27556
  BYTE AddrOutputLearned;                    // 28580
  BYTE Reserved28581[3];                     // 28581
  DWORD dwVarAzChanged;                      // 28584
  // 28588 .. 39703: text-palette modes, radical, navigation (37096),
  // explanation and incremental windows, extra-engine profile, disabled
  // functions (37656, 512 32-bit words).
  BYTE Area28588[39704 - 28588];
  DWORD dwNoUserFolderSetUp;                         // 39704
  // 39708 .. 39720: the example-sentence helper's process, windows and
  // value; 39724: whether its text goes through the clipboard (placed
  // here, no layout names it); then 4 unused bytes.
  BYTE Cleared39708[24];                             // 39708
  BYTE OfficeVersions[8];                            // 39732
  BYTE CorrectHistory[SHARED_CORRECT_HISTORY_SIZE];  // 39740
  DWORD bCorrectChanged;                             // 43836
  DWORD bCorrectPresent;                             // 43840
  DWORD dwTrayMode;                                  // 43844
  DWORD dwTrayDisplayMode;                           // 43848
  DWORD bTpForceTyping;                              // 43852: the text palette's result is always typed
  BYTE DatePalette[56];                              // 43856
  DWORD bUnicode;  // 43912: input contexts are handed UTF-16 texts (set at start on this platform)
  BYTE Reserved43916[SHARED_COMMONDATA_SIZE - 43916];
};

static_assert(offsetof(tag_Shared_CommonData, wVersion) == 268, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, szInstallFolder) == 270, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, szUserFolder) == 530, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, szThirdFolder) == 790, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwOsKind) == 1052, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, wzUserName) == 1056, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, wzOrganization) == 1216, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwOsVersion) == 1300, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bReload) == 1316, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, szAppData) == 1320, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, szLocalAppData) == 1580, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwFolderUpdate) == 1840, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bToolBar) == 1868, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bHistoryChanged) == 1872, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, History) == 1876, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, GakuHistory) == 14188, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, WindowStates) == 26500, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bNoOnOffNaviTip) == 27356, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, Tegaki) == 27364, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, YoureiCmnt) == 27488, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwZnhnLrnData) == 27508, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, ZnhnLrnKigo) == 27512, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, AbbrevDelete) == 27556, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, AddrOutputLearned) == 28580, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwVarAzChanged) == 28584, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwVarAzChanged) + 4 - 27508 ==
                  sizeof(S_VARAZ_COMMONDATA),
              "the common engine settings record is 1,080 bytes");
static_assert(offsetof(tag_Shared_CommonData, ZnhnLrnKigo) - 27508 ==
                      offsetof(S_VARAZ_COMMONDATA, ZnhnLrnKigo) &&
                  offsetof(tag_Shared_CommonData, AbbrevDelete) - 27508 ==
                      offsetof(S_VARAZ_COMMONDATA, AbbrevDelete) &&
                  offsetof(tag_Shared_CommonData, AddrOutputLearned) - 27508 ==
                      offsetof(S_VARAZ_COMMONDATA, AddrOutputLearned) &&
                  offsetof(tag_Shared_CommonData, dwVarAzChanged) - 27508 ==
                      offsetof(S_VARAZ_COMMONDATA, Updated),
              "the common block's fields at 27508 are those of the settings record");
static_assert(offsetof(tag_Shared_CommonData, dwNoUserFolderSetUp) == 39704, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, CorrectHistory) == 39740, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bCorrectChanged) == 43836, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bCorrectPresent) == 43840, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, dwTrayMode) == 43844, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bTpForceTyping) == 43852, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, DatePalette) == 43856, "common block layout");
static_assert(offsetof(tag_Shared_CommonData, bUnicode) == 43912, "common block layout");
static_assert(sizeof(tag_Shared_CommonData) == SHARED_COMMONDATA_SIZE,
              "common block is 43,968 bytes");

// The navigation words of the common block that its layout gives no
// place: the navigation tips shown once (one bit per tip), and the
// clipboard manager's window (a 31-bit handle). They are the block's last
// two words, after the request lock words (43916 .. 43955) and the caret
// tip's word (43956).
enum { kSharedHintShownBits = 43960, kSharedClipboardManager = 43964 };
// The common block's switched-off functions: a 32-bit flag for each
// function number, nonzero when switched off.
constexpr size_t kDisabledFunctions = 37656;
constexpr int kDisabledFunctionWords = 512;
static_assert(kSharedClipboardManager + 4 <= SHARED_COMMONDATA_SIZE, "the navigation words fit the common block");

// Offset of the common engine settings record in the common block, and the
// record there as the sessions see it.
enum { SHARED_VARAZ_COMMONDATA = 27508 };
inline S_VARAZ_COMMONDATA* VarAzCommonData(tag_Shared_CommonData* common) {
  return reinterpret_cast<S_VARAZ_COMMONDATA*>(reinterpret_cast<BYTE*>(common) +
                                               SHARED_VARAZ_COMMONDATA);
}

// Reads or writes a value at a byte offset of a block. The areas that the
// settings model and the window states own are addressed this way; the
// copy keeps unaligned places well-defined.
template <typename T>
inline T SharedField(const void* block, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const BYTE*>(block) + offset, sizeof value);
  return value;
}
template <typename T>
inline void SetSharedField(void* block, size_t offset, T value) {
  std::memcpy(static_cast<BYTE*>(block) + offset, &value, sizeof value);
}

// The blocks of the mapped form (null on this platform unless set).
extern tag_SharedData* lpShared;
extern tag_Shared_CommonData* lpShared_Common;

#endif  // QUIB_PLATFORM_CORE_SHARED_DATA_H
