// Key tables: virtual keys to the engine's 16-bit key codes (AAJ codes).
//
// An AAJ code holds the key number or character in bits 0-7, the key group
// in bits 8-9 (0 character and letter keys, 1 editing and function keys,
// 2 numeric keypad, 3 the kana key of some keyboards), Shift in bit 10,
// Control in bit 12 and Caps Lock in bit 14. 0xFFFF is no key. Codes 0x0A01
// to 0x0AFF are special results of the European arrangements, passed on as
// they are; 0x0A00 means that the key gives no character.
//
// The table is adapted to the kind of Japanese keyboard once at start-up;
// for the German and French arrangements the character of a key comes from
// a built-in key-top table. The Windows keyboard calls used here are stubs
// on this platform.
#ifndef QUIB_PLATFORM_CORE_KEY_TABLE_H
#define QUIB_PLATFORM_CORE_KEY_TABLE_H

#include "common/win_type.h"

constexpr WORD AAJ_NONE = 0xFFFF;
constexpr WORD AAJ_SHIFT = 0x0400;
constexpr WORD AAJ_CTRL = 0x1000;
constexpr WORD AAJ_CAPS = 0x4000;
constexpr WORD AAJ_NO_CHAR = 0x0A00;

// Keyboard layouts of an input context, as ConvertAAJ takes them.
enum {
  AAJ_LAYOUT_NONE = 0,
  AAJ_LAYOUT_SYSTEM = 1,
  AAJ_LAYOUT_GERMAN = 3,
  AAJ_LAYOUT_FRENCH = 4,
};

// Virtual key to AAJ code; process-wide, adapted by ModifyAAJTable.
extern WORD tblAAJ[256];
// The key-position table of the keyboard kind: positions in the key-top
// table of the punctuation keys 0xBA-0xC0 (entries 0-6) and 0xDB-0xE2
// (entries 7-14, where lpKeyPosOEM4_OEMBS points), 0xFFFF for none.
extern const DWORD* lpKeyPosOEM1_OEM3;
extern const DWORD* lpKeyPosOEM4_OEMBS;

// Restores the table's initial content, adapts it to the keyboard kind and
// chooses the key-position table; returns lpKeyPosOEM4_OEMBS.
const DWORD* ModifyAAJTable(unsigned kind);
// Gives the kana key (virtual key 0x15) its code for the kinds that have
// one; 1 when it got a code.
int ModifyAAJTable98Kana(unsigned kind, int useKanaKey);
// The AAJ code of a key event, or 0xFFFF. keyState holds the 256-byte
// keyboard state (null reads as all keys up).
WORD ConvertAAJ(unsigned char vk, unsigned char character, const unsigned char* keyState,
                unsigned layout);
// The character of a key in the layout (0 when the key has none, 0x0A00
// when the system gives no character).
WORD ConvVKeyToChar(unsigned vk, unsigned layout, int shifted, int capsLocked);

#endif  // QUIB_PLATFORM_CORE_KEY_TABLE_H
