// The status-mode commands: what the menus, the status window's buttons and
// the user-interface window run when the user picks an input, conversion or
// proof-reading mode. Each sends one private escape with a small value to
// the input method of the block's context, which hands it to the context's
// mode setter. They keep no state.
//
// The menu tables hold them as row handlers, whose type gives no result;
// StatusModeCommand() runs one by its index and answers the escape's result.
#ifndef QUIB_UI_STATUS_MODE_H
#define QUIB_UI_STATUS_MODE_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// Name, escape code and value of every escape command, in the order of the
// fixed table (the index a window message carries).
#define QUIB_STATUS_MODE_ESCAPES(X)                                                              \
  X(SetDBCS, 0x810, 1) X(SetSBCS, 0x810, 2) X(SetCODE, 0x810, 3) X(SetSYMB, 0x810, 4)            \
  X(SetDBCSF, 0x811, 1) X(SetDB_HI, 0x812, 1) X(SetDB_KA, 0x812, 2) X(SetDB_AN, 0x812, 3)        \
  X(SetSD_KA, 0x812, 4) X(SetSB_AN, 0x812, 5) X(SetCF_DH, 0x813, 1) X(SetCF_DK, 0x813, 2)        \
  X(SetCF_DA, 0x813, 3) X(SetCF_SK, 0x813, 4) X(SetCF_SA, 0x813, 5) X(SetDB_AR, 0x814, 3)        \
  X(SetSB_AR, 0x814, 5) X(SetRI_ON, 0x815, 1) X(SetRI_OF, 0x815, 0) X(SetCV_CL, 0x817, 0)        \
  X(SetCV_CO, 0x817, 1) X(SetCV_AU, 0x817, 2) X(SetSM_NR, 0x818, 0) X(SetSM_PR, 0x818, 1)        \
  X(SetSM_GE, 0x818, 3) X(SetSM_FR, 0x818, 4) X(SetPM_ND, 0x819, 0) X(SetPM_DF, 0x819, 1)        \
  X(SetSF_RG, 0x81A, 0) X(SetSF_ST, 0x81A, 1) X(SetSF_LG, 0x81A, 2) X(SetSF_AL, 0x81A, 3)        \
  X(SetSP_RE, 0x81C, 0) X(SetSP_ST, 0x81C, 1) X(SetKanaLock, 0x820, 0xA5)                        \
  X(SetKanaUnlock, 0x820, 0xA6) X(SetCompound_Normal, 0x82E, 0) X(SetCompound_Name, 0x82E, 1)    \
  X(SetCompound_Place, 0x82E, 2) X(SetCV_FIXEDOFF, 0x83A, 0) X(ResetStatus, 0x83B, 0)            \
  X(SetCT_NO, 0x843, 0) X(SetCT_HA, 0x843, 1) X(SetCT_HK, 0x843, 3) X(SetCT_HY, 0x843, 4)        \
  X(SetCT_CS, 0x843, 5) X(SetCT_CB, 0x843, 6) X(SetCT_KT, 0x843, 7) X(SetCT_HT, 0x843, 8)        \
  X(SetCT_WR, 0x843, 0x100) X(SetPrfOff, 0x849, 0) X(SetPrfOn, 0x849, 1) X(SetPrfStrong, 0x849, 2)

#define QUIB_DECLARE_STATUS_MODE_ESCAPE(name, code, value) void name(_tagUIEXTRA* block);
QUIB_STATUS_MODE_ESCAPES(QUIB_DECLARE_STATUS_MODE_ESCAPE)
#undef QUIB_DECLARE_STATUS_MODE_ESCAPE

// Letter case: the private block's caps flag and the keyboard's Caps Lock
// toggle follow it, then the kana-unlock escape goes.
void SetALSmall(_tagUIEXTRA* block);
void SetALBig(_tagUIEXTRA* block);

// Input on, off and toggled: what ImmSetOpenStatus answers.
int SetKanjiON(HIMC context);
int SetKanjiOFF(HIMC context);
int SetKanjiONOFF(HIMC context);

// The fixed table: the escape commands in the order above, then SetKanjiON,
// SetKanjiOFF, SetKanjiONOFF, SetALSmall and SetALBig.
constexpr int kStatusModeCommands = 58;
// The index of SetKanjiONOFF in it.
constexpr int kStatusModeOnOff = kStatusModeCommands - 3;
// Runs command `index` for a context; the escape's (or the open-status
// call's) result, 0 for an index outside the table.
int StatusModeCommand(UINT_PTR index, HIMC context);

// What a window message that names a command by index runs: null for an
// index outside the table.
typedef void (*StatusModeHandler)(HIMC context);
StatusModeHandler GetStatusModeHandler(UINT_PTR index);

#endif  // QUIB_UI_STATUS_MODE_H
