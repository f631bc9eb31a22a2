// The tables of profile-file items and the staging variables they fill.
//
// Each table is read (and some are written) as one group; its items fill
// plain variables of the settings model, which the readers then copy into
// the shared blocks (prof_setting.h). The window and palette states are
// small records whose layout is that of their copies in the common block.
//
// The staging variables are process-wide: they hold values only between a
// read and the copy that follows it, and text variables are freed right
// after use. The settings lock of prof_setting.h guards them.
#ifndef QUIB_PLATFORM_CORE_PROF_ITEM_TABLE_H
#define QUIB_PLATFORM_CORE_PROF_ITEM_TABLE_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/core/prof_item.h"

// ---------------------------------------------------------------------------
// Window and palette states; the changed flag of each is set by the user
// interface and cleared by the save that writes the state.

struct tag_DatePaletteState {
  INT Pos[2];
  INT Size[2];
  INT Reserved4[2];
  INT nDateFormat;  // packed: first number in bits 16..23, second in 8..15, 255 for none
  INT bZenDate;
  INT nTimeFormat;  // packed: third number in bits 0..7
  INT bZenTime;
  INT bChanged;
  INT Reserved11[3];
};
static_assert(sizeof(tag_DatePaletteState) == 56 &&
                  offsetof(tag_DatePaletteState, nDateFormat) == 24 &&
                  offsetof(tag_DatePaletteState, nTimeFormat) == 32 &&
                  offsetof(tag_DatePaletteState, bChanged) == 40,
              "date-palette state layout");

struct tag_SoftkeyState {
  INT Pos[2];
  INT Size[2];
  INT nTabs;
  INT nSelTab;
  INT nNumberType;
  INT nDateFormat;
  INT nTimeFormat;
  INT nWeekday;
  INT nKanaOrder;
  INT nDigitOrder;
  INT nTabWidth[9];
  INT Reserved21[2];
  INT bRepeat;
  INT bChanged;
  INT Reserved25[2];
};
static_assert(sizeof(tag_SoftkeyState) == 108 && offsetof(tag_SoftkeyState, bChanged) == 96,
              "click-palette state layout");

// The candidate and incremental-candidate windows.
struct tag_WindowPosState {
  INT bVertFixed;
  INT VertPos[2];
  INT bHorzFixed;
  INT HorzPos[2];
  INT bChanged;
};
static_assert(sizeof(tag_WindowPosState) == 28 && offsetof(tag_WindowPosState, bChanged) == 24,
              "window position state layout");

// The explanation and usage-example windows.
struct tag_WindowSizeState {
  INT HorzSize[2];
  INT VertSize[2];
  INT bChanged;
};
static_assert(sizeof(tag_WindowSizeState) == 20 && offsetof(tag_WindowSizeState, bChanged) == 16,
              "window size state layout");

struct tag_BusyuWndStatus {
  INT Size[2];
  INT bChanged;
};
static_assert(sizeof(tag_BusyuWndStatus) == 12, "radical window state layout");

struct tag_NaviState {
  INT Pos[2];
  INT Size[2];
  INT SectionHeight[6];
  INT Section[6];
  INT OpenGroup[16];
  INT nUpdateDelay;
  INT nClipboardCount;
  INT bChanged;
  INT nMaxSection;
  INT Reserved36[3];
};
static_assert(sizeof(tag_NaviState) == 156 && offsetof(tag_NaviState, bChanged) == 136,
              "navigation state layout");

struct tag_TegakiStatus {
  INT bTaskbar;
  INT Pos[2];
  INT Size[2];
  INT nTaskbarPos;
  INT bAutoRecog;
  INT nRecogDelay;
  INT bHalfCand;
  INT bConfirm;
  INT bSysColor;
  INT nInkColor;
  INT nBkColor;
  char szFont[32];
  INT nFontSize;
  INT bChanged;
  INT Reserved[8];
};
static_assert(sizeof(tag_TegakiStatus) == 124 && offsetof(tag_TegakiStatus, szFont) == 52 &&
                  offsetof(tag_TegakiStatus, bChanged) == 88,
              "handwriting state layout");

struct tag_CommentState {
  INT Pos[2];
  INT Size[2];
  INT bFixed;
  INT bChanged;
};
static_assert(sizeof(tag_CommentState) == 24, "comment window state layout");

struct tag_GuideState {
  INT Pos[2];
  INT bFixed;
  INT bChanged;
};
static_assert(sizeof(tag_GuideState) == 16, "guide window state layout");

struct tag_PltState {
  INT nSize;
  INT nNormalButtons;
  INT Pos[2];
  INT bTaskbar;
  INT nTaskbarPos;
  INT nDispMode;
  INT GuidePos[2];
  INT nGuideSize;
  INT bAlwaysMaxWork;  // the working copy of bAlwaysMax
  INT nGuideDispMode;
  INT bGuideTaskbar;
  INT nGuideTaskbarPos;
  INT bOneLine;
  INT bKeyGuide;
  INT nInitial;
  INT Reserved17[2];
  INT bAlwaysMax;
  INT Reserved20[2];
  INT nAnchor;
  INT nGuideAnchor;
  INT Reserved24;
  INT bChanged;
  INT Reserved26[10];
};
static_assert(sizeof(tag_PltState) == 144 && offsetof(tag_PltState, bAlwaysMax) == 76 &&
                  offsetof(tag_PltState, bChanged) == 100,
              "palette state layout");

// The character palette's two sending options.
struct tag_CommonProfile {
  INT nSendMode;
  INT bSendIEV;
};

struct tag_DrmOptionStatus {
  INT bSearch;
  INT dwTargets;
  INT dwEngFlags;
  INT bForcedPos;
  INT dwPlayback;
};

// ---------------------------------------------------------------------------
// Staging variables

enum {
  PROF_SETTING_SIZE = 972,   // Prof, the profile-settings record
  PROF_OPENPARM_SIZE = 760,  // OP, the open-parameter template
  PROF_BUILT_NAME = 64,
};

// The profile-settings record and the open-parameter template, as the
// bytes that are copied into the per-profile block (the template in the
// 32-bit layout of the open parameters).
extern BYTE Prof[PROF_SETTING_SIZE];
extern BYTE OP[PROF_OPENPARM_SIZE];

extern tag_DatePaletteState DatePaletteState;
extern tag_SoftkeyState SoftkeyState;
extern tag_WindowPosState IncreWndStatus;
extern tag_WindowPosState ProCandState;
extern tag_WindowSizeState ExplainWndStatus;
extern tag_WindowSizeState YoureiCmntStatus;
extern tag_BusyuWndStatus BusyuWndStatus;
extern tag_NaviState NaviState;
extern tag_TegakiStatus TegakiStatus;
extern tag_CommentState CommentState;
extern tag_GuideState GuideState;
extern tag_PltState PltState;
extern tag_CommonProfile CommonProfile;
extern tag_DrmOptionStatus DrmOptionStatus;

extern INT nMenuStatus;
extern INT bDispDefIME;
extern INT nTpSendMode;
extern INT nTpFontMode;
extern INT bOpenMode;
extern INT ZenHanGakuStateIni;
extern INT AddrGakuStateIni;
extern INT g_bExKanalockCtrl;
extern DWORD g_dwSpellIgnore;
extern DWORD g_dwSpellHead;
extern DWORD g_dwSpellKind;
extern DWORD g_dwSpellDic;
extern DWORD g_dwSpellGaku;
extern INT g_nDisableConvType[10];
extern INT g_nFormerKanaCode[5];
// The learning switches of a dictionary set.
extern BYTE uDicGakuMode, uEijiRegType, uKyokiGakMode, uJappKugiri, uJappNormFuku, uJappMitouroku,
    uJappEijiAto, uJappKataAto, uJappHiraAto, uJappEijiFuku, uBackGround;

extern char* lpszIniFileIDCode;
extern char* lpszIniFileVersion;
extern char* lpszStyleFileIDCode;
extern char* lpszStyleFileVersion;
extern char* lpszFuncKeyCustomData;
extern char* lpszColorCustomData;
extern char* lpszRomajiCustomData;
extern char* g_lpszDecCorrectAvoidApp;
extern char* g_lpszCompositionFont;
extern char* lpszTegakiResultFontFace;
extern char* lpszGakushuStatus;
extern char* g_pszDpDateFormat;
extern char* g_pszDpTimeFormat;
extern char* lpszPltPatternName;
extern char* lpszStyleName;
extern char* g_lpszExpressionMode;
extern WCHAR* lpwszDicSetTitle;
extern WCHAR* lpszKouseiCommentStr;
extern WCHAR* lpszKouseiCommentIndxMark;
extern WCHAR* lpszHankakuSitei;
extern WCHAR* lpszZenkakuSitei;
extern WCHAR* lpszGakushuSitei;

// Text-list records: a dictionary entry (switch, folder kind, file), a
// folder-and-file entry, a style (name, folder kind, file), a palette
// pattern (name, then folder kind and file of two images), an alphabet-mode
// entry (two hexadecimal numbers and a text), a mode-linked dictionary
// (folder kind, file, hexadecimal number).
extern char* TpExDataFileTmp[2];
extern char* AAlphaEntTmp[3];
extern char* SynDataTmp[3];
extern char* LinkDicTmp[3];
extern char* ArDataTmp[3];
extern char* ArUserData[2];
extern char* SysDicTmp[3];
extern char* UserDicTmp[2];
extern char* PltPattern[5];
extern char* StyleNameAndPath[3];

// The buffers of built sections and keys, filled before a table that uses
// them is read.
extern char g_szProfBuiltSection[PROF_BUILT_NAME];
extern char g_szProfBuiltKey[PROF_BUILT_NAME];

// ---------------------------------------------------------------------------
// The tables, by the group they read and write.

extern const tag_ProfItem g_ProfDatePalette[6];     // date palette
extern const tag_ProfItem g_ProfTxExtData[1];       // additional text-palette documents
extern const tag_ProfItem g_ProfCustomReload[4];    // customisation of the style file, again
extern const tag_ProfItem g_ProfDrmOption[5];       // dictionary reference
extern const tag_ProfItem g_ProfCommonProfile[2];   // character palette sending
extern const tag_ProfItem g_ProfMenuStatus[1];      // menu status
extern const tag_ProfItem g_ProfDispDefIME[1];      // default-input-method confirmation
extern const tag_ProfItem g_ProfSoftkey[20];        // click palette
extern const tag_ProfItem g_ProfTpPalette[2];       // text palette
extern const tag_ProfItem g_ProfIncreWnd[4];        // incremental-candidate window
extern const tag_ProfItem g_ProfExplainWnd[2];      // explanation window
extern const tag_ProfItem g_ProfBusyuWnd[1];        // radical window
extern const tag_ProfItem g_ProfYoureiWnd[2];       // usage-example window
extern const tag_ProfItem g_ProfNaviDelay[1];       // navigation update delay
extern const tag_ProfItem g_ProfNavi[7];            // navigation window
extern const tag_ProfItem g_ProfTegaki[13];         // handwriting pad
extern const tag_ProfItem g_ProfCommentWnd[3];      // comment window
extern const tag_ProfItem g_ProfGuideWnd[2];        // guide window
extern const tag_ProfItem g_ProfCandWnd[4];         // candidate window
extern const tag_ProfItem g_ProfPalette[17];        // palette and function-key guide
extern const tag_ProfItem g_ProfIdentity[2];        // identity of a profile
extern const tag_ProfItem g_ProfVarAz[3];           // width and address learning
extern const tag_ProfItem g_ProfMain[87];           // the profile options (Prof)
extern const tag_ProfItem g_ProfOpenMode[1];        // palette open mode
extern const tag_ProfItem g_ProfStyleFile[7];       // identity and customisation of a style file
extern const tag_ProfItem g_ProfAutoAlpha[1];       // an alphabet-mode entry (built key)
extern const tag_ProfItem g_ProfSynDic[1];          // an association dictionary (built key)
extern const tag_ProfItem g_ProfLinkDic[1];         // a mode-linked dictionary (built key)
extern const tag_ProfItem g_ProfArData[1];          // an abbreviation system data (built key)
extern const tag_ProfItem g_ProfArUser[1];          // the abbreviation user data
extern const tag_ProfItem g_ProfSysDic[1];          // a system dictionary of a set (built)
extern const tag_ProfItem g_ProfDicSet[13];         // a dictionary set (built section)
extern const tag_ProfItem g_ProfOption[148];        // the open-parameter template (OP)
extern const tag_ProfItem g_ProfPltPattern[1];      // a palette pattern (built key)
extern const tag_ProfItem g_ProfPltPatternName[1];  // the palette pattern in use
extern const tag_ProfItem g_ProfStyle[1];           // a style (built key)
extern const tag_ProfItem g_ProfStyleName[1];       // the style in use
extern const tag_ProfItem g_ProfKeyboard[1];        // the keyboard type

// The kana-lock record, written on its own.
extern const tag_ProfItem g_ProfExKanalock;

// Byte positions in Prof that the reader uses by name.
enum {
  PROF_VALID = 0,
  PROF_KEYBOARD_TYPE = 4,
  PROF_BUTTON_COUNT = 80,
  PROF_BUTTONS = 84,
  PROF_KANA98 = 352,
  PROF_CURSOR_MODE = 364,
  PROF_CURSOR_MODE_DETAIL = 400,
  PROF_CAND_KEY_VALUES = 500,
  PROF_AVOID_APPS = 568,
  PROF_AVOID_APPS_SIZE = 260,
  PROF_COMPOSITION_FONT = 832,
  PROF_COMPOSITION_FONT_SIZE = 32,
};

// Byte positions in OP.
enum {
  OP_KEYBOARD_TYPE = 0,
  OP_ROMA_TYPE_M = 20,
  OP_ZORVET_FLAGS = 112,
  OP_EXPRESSION_MODE = 236,
  OP_SUFFIX = 392,
  OP_CMNT_MARK = 400,
  OP_CMNT_MARK2 = 404,
  OP_CMNT_INDEX_MARK = 408,
  OP_KIGO1 = 412,
  OP_KIGO0 = 416,
  OP_KIGO2 = 420,
  OP_EXPRESSION_DISABLED = 424,
  OP_FORMER_KANA_KEYS = 428,
};

#endif  // QUIB_PLATFORM_CORE_PROF_ITEM_TABLE_H
