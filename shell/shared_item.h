// Typed access to items of the shared blocks, for the input-method escape.
//
// Each identifier names one item: a fixed group of fields gathered from the
// per-profile block (lpShared), the common block (lpShared_Common) or both.
// The item records below are this system's own; a caller passes a pointer to
// the record of the identifier and, for the dictionary sets and the sibling
// components, the index of the entry (0 to 9). The items are the settings
// of the user-interface windows (palettes, soft keyboard, handwriting,
// navigation, usage examples) and read the windows' own states, so the
// accessors belong to the user interface; the blocks are the platform's.
#ifndef QUIB_SHELL_SHARED_ITEM_H
#define QUIB_SHELL_SHARED_ITEM_H

#include "common/win_type.h"
#include "platform/core/shared_data.h"

enum QBSHAREDDATAID {
  QBSD_PROFILE = 0,      // QBSD_ProfileItem
  QBSD_SOFTKBD = 1,      // QBSD_SoftKbdItem
  QBSD_TEGAKI = 2,       // QBSD_TegakiItem
  QBSD_NAVI = 3,         // QBSD_NaviItem
  QBSD_OPTIONS = 4,      // QBSD_OptionItem (read only)
  QBSD_PALETTE = 5,      // QBSD_PaletteItem (read only)
  QBSD_DICSET = 6,       // tag_SharedDicSet (read only)
  QBSD_ZORVET = 7,       // QBSD_ZorvetItem (read only)
  QBSD_YOUREI = 8,       // QBSD_YoureiItem
  QBSD_DATEPALETTE = 9,  // QBSD_DatePaletteItem
};

enum { QBSD_MAX_INDEX = 9 };

struct QBSD_ProfileItem {
  INT nKeyboardType;        // per-profile 1284
  DWORD dwHistorySaveMode;  // 1300
  INT nPaletteShow;         // 1640, read as IsPaletteShow() gives it, stored as 0 or 1
  INT nSetting[6];          // 1644, 1680, 1712, 1720, 1764, 1768
};

struct QBSD_SoftKbdItem {
  BYTE Head[48];  // common 26752
  BYTE Next[36];  // 26800
  INT nWord;      // 26844
};

struct QBSD_TegakiItem {
  INT nWord[13];    // common 27364
  char szFont[32];  // 27416
  INT nWord27448;
  INT nWord27456;
};

struct QBSD_NaviItem {
  INT nWord[4];    // common 37096
  BYTE Area1[24];  // 37112
  BYTE Area2[24];  // 37136
  BYTE Area3[64];  // 37160
  INT nWord37228;
  INT nWord37236;
  INT nWord37244;
};

struct QBSD_OptionItem {
  BYTE bOption[5];  // open-parameter copy, per-profile 3188 .. 3192
  WORD wOption[5];  // 3224, 3392, 3718, 3776, 3816
};

struct QBSD_PaletteItem {
  INT bIconic;  // the palette is minimised to the tray
  INT nPos[2];  // common 26548 and 26552
};

struct QBSD_ZorvetItem {
  char szName[SHARED_ZORVET_NAME_SIZE];
  char szId[SHARED_ZORVET_ID_SIZE];
};

struct QBSD_YoureiItem {
  INT bMultiDic;   // per-profile 85878, as 0 or 1 (read only)
  INT nWord[4];    // common 27488 .. 27500
  INT bTxiLoaded;  // the text library is in use (read only)
  WORD wPlayback;  // per-profile 85876 (read only)
};

struct QBSD_DatePaletteItem {
  INT nWord[6];    // common 43856
  INT nFormat[4];  // 43880: packed date, full-width date, packed time, full-width time
};

// 1 when the item was copied out; 0 for an unknown id, a missing block, a
// null item or an index above 9.
int GetSharedData(QBSHAREDDATAID id, void* item, unsigned long index);
// 1 when stored; 0 for the read-only ids 4 to 7, for id 8 (whose fields are
// stored all the same), for an unknown id, a missing block, a null item or
// an index above 9.
int SetSharedData(QBSHAREDDATAID id, const void* item, unsigned long index);

#endif  // QUIB_SHELL_SHARED_ITEM_H
