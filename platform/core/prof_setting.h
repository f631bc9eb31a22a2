// Reading the settings of the profile files into the two shared blocks,
// and saving the states the user interface marks as changed.
//
// ReadProfileSetting fills the per-profile block (lpShared) from the
// profile in effect: the profile options, the open-parameter template,
// dictionary sets, style and palette-pattern files, abbreviation,
// mode-linked and association dictionaries, the sibling components,
// reference options and the customisation data of the style file. The
// restore functions fill one window or palette state each in the common
// block (lpShared_Common). SaveQuibStatus writes back, table by table, only
// the states whose changed flag is set, and clears the flags.
//
// Every function works on lpShared and lpShared_Common and does nothing
// that needs a block that is not there. The profile and registry calls
// read and write nothing on this platform unless a store is installed, so
// there the blocks receive the documented defaults.
//
// The staging variables of prof_item_table.h and the process-wide values
// below are guarded by one recursive settings lock, taken by each function
// of this header.
#ifndef QUIB_PLATFORM_CORE_PROF_SETTING_H
#define QUIB_PLATFORM_CORE_PROF_SETTING_H

// 1 while the profile in effect has this version's identity, as the last
// SaveQuibStatus found it.
extern int fProfileExist;
// The palette state changed in this process.
extern int g_bPltStausChenged;
// Milliseconds between updates of a translucent palette, from the local
// profile when the palette state is restored.
extern int g_nUpdateLayeredSec;

void ReadProfileSetting();
void ReloadCustomData();

void RestorePaletteStatus();
void RestoreCandStatus();
void RestoreGuideStatus();
void RestoreCommentStatus();
void RestoreSoftkeyStatus();
void RestoreTegakiStatus();
void RestoreNaviState();
void RestoreYoureiCmntStatus();
void RestoreBusyuWndStatus();
void RestoreExplainWndStatus();
void RestoreIncreWndStatus();
void RestoreTpPltStatus();
void RestoreDatePaletteState();
void RestoreVarAzCommonData();
void RestoreGeneralCommonProf();
void RestoreMenuStatus();
void RestoreDispDefIMEMode();
void RestoreDrmSearchEnable();

// Ten new paths (261 bytes each) of the additional text-palette documents,
// or null; the caller frees them with delete[].
void ReadTxExtDataFromAen(char** paths);
// Stores the value and writes it to the profile in effect.
void RestoreExKanalockCtrl(int value);
// Copies the palette colour (colour entry 32) to the block's profile copy.
void UpdatePaletteColor();

// when: 0 the library unloads, 1 the input method is destroyed, 2 the
// system shuts down or logs off. Nothing is saved (the history files
// neither) for a profile without this version's identity. Answers 0.
int SaveQuibStatus(int when);
void SaveDatePaletteState();
void SaveVarAzCommonData();

// A non-zero argument marks the state changed; 0 does nothing.
void CheckPaletteStateChanged(int changed);
void CheckCandStateChanged(int changed);
void CheckGuideStateChanged(int changed);
void CheckCommentStateChanged(int changed);
void CheckYoureiCmntStatusChanged(int changed);
void CheckBusyuWndStatusChanged(int changed);
void CheckExplainWndStatusChanged(int changed);
void CheckIncreWndStatusChanged(int changed);

// The step of reading the colours that belongs to the user interface: it
// reflects the system colours into the colour tables (ReflectSysPalette,
// ui/sys_palette.h). The platform layer calls nothing above it, so the user
// interface hands the step in when it starts; until then, as while no
// window shows colours on this platform, the tables keep what the settings
// give.
void SetSysPaletteReflector(void (*reflect)());

#endif  // QUIB_PLATFORM_CORE_PROF_SETTING_H
