// What the menus show beside an item: the name of the engine key that runs
// its function, spelled as the keyboard in use labels its keys; and the
// system's menu metrics and button bitmaps the drawn menus use.
#ifndef QUIB_SHELL_MENU_KEYS_H
#define QUIB_SHELL_MENU_KEYS_H

#include <string>

#include "common/win_type.h"
#include "platform/win_define.h"

// The key-name table of a keyboard type (the per-profile keyboard word):
// 0 the common one, 1 and 2 the two older desktop kinds, 3 the older kind
// with Japanese labels, 4 to 7 the other layouts.
int KeyNameTable(int keyboardType);
// The table of the profile's keyboard.
int getKeyboardTypeTop();

// The name of an engine key code (modifier prefixes, then the key) into
// `text`, which holds at least kKeyNameBytes bytes; 0xFFFF leaves the text
// as it is. 1.
constexpr int kKeyNameBytes = 64;
int keycodeToString(WORD keyCode, char* text);
// The same for a given table.
void KeyCodeName(int table, WORD keyCode, char* text);
// The name in UTF-16 with the profile's table; empty for 0xFFFF or a key
// without a name.
std::u16string KeyCodeNameW(WORD keyCode);

// Both name the same key: the menus keep engine key codes throughout.
inline WORD KeyToVKey(WORD key) { return key; }
inline WORD VKeyToKey(WORD key) { return key; }

// The system's non-client metrics, read once; null when they could not be
// read.
NONCLIENTMETRICSA* GetSysInfos();
// The bitmap of a function's button (the 24-pixel one when large is
// non-zero), through the toolkit's function-button bitmaps.
HBITMAP GetFuncButtonBMP(int function, int large);

#endif  // QUIB_SHELL_MENU_KEYS_H
