// Small queries of the system and of the per-profile settings used across
// the core.
//
// The system tests read the kind word K (IsRunOnNT's answer) and the
// version word V (major * 256 + minor) that the process start-up records
// in the common block; without a common block every test but the last is
// false.
#ifndef QUIB_PLATFORM_CORE_SYSTEM_QUERY_H
#define QUIB_PLATFORM_CORE_SYSTEM_QUERY_H

#include <vector>

#include "common/win_type.h"

// The palette-shown state of the process, used while the per-profile word
// says "as saved" (-1).
extern int g_bPaletteShow;

// The per-profile palette-shown word as 0 or 1, or g_bPaletteShow when the
// word is -1; 0 without a per-profile block.
int IsPaletteShow();

int IsRunOnNT351();         // K bit 16
int IsRunOnNT0();           // K negative
int IsRunOnNT4();           // K bit 17
int IsRunOn2K();            // K bit 17 and V 0x500
int IsRunOn2KorLater();     // K negative and V from 0x500
int IsRunOnVer2KorLater();  // V from 0x500
int IsRunOnVer98orLater();  // V from 0x40A
int IsRunOnXPorLater();     // V from 0x501
int IsRunOnVista();         // V 0x600
int IsRunOnVistaorLater();  // always

// Whether the key tables know a keyboard kind: 0 to 4, 13 to 15, 0x500,
// 0x501, 0xD01, 0xD04, 0xD05 and 0xD07.
bool IsKnownKeyboardType(int type);

// The keyboard kind of the key tables: -1 unless the keyboard is a
// Japanese one (type 7); then its subtype when it is one the key tables
// know, -2 for another subtype whose second byte is 0x0D, else -1.
int GetJapaneseKeyboardType();

// Makes the layout the first of the user's preload list; 1 when the list
// was rewritten.
int SetDefaultIME(HKL layout);
// The preload list with the layout first: moved to the front when listed,
// else put in front of every entry (at most 100).
std::vector<DWORD> PreloadWithFirst(const std::vector<DWORD>& list, DWORD layout);

// The maker's home-page address of that name ("Quib" by default); its
// length, 0 when absent. Whoever opens it checks it (IsSafeWebAddress).
int GetQuibHomePageAddress(char* out, int size, const char* name);
// The machine's "QuibSync" option, and its answer cached for the process.
int IsQUIBSyncEnalbed();
int CheckQuibSyncEnabled();
// Whether the character palette is sending characters, as it says.
int IsSendingChar();
void SetSendingChar(int sending);
// The proof-reading add-in: set up, and its folder.
int GetMVProofSetupInfoFromRegistry();
// 2 when the voice-input extension is set up (its registry value is a
// non-zero 32-bit number), else 0: the extension bits of the common block.
int GetExtensionSetupInfoFromRegistry();
int GetMVProofPath(const char* name, char* out, int size);

#endif  // QUIB_PLATFORM_CORE_SYSTEM_QUERY_H
