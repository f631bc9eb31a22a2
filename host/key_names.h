// Key names of the command line: a readable name to the engine key code that
// a key request carries (packet word 2).
//
//   a, 7, ;        a character key: its character (capital letters with Shift)
//   space enter bs tab esc insert delete home end pageup pagedown
//   left up right down convert nonconvert F1-F20
//                  the non-character keys (names in any letter case)
//   shift+NAME, ctrl+NAME
//                  with Shift and Control (ctrl+ before a letter gives the
//                  letter's control code, as a keyboard does)
//   U+30AC         one UTF-16 character sent directly (QUIBCE_KEY_DIRECT_CHAR);
//                  half of a surrogate pair is refused
//   0x0391         a key code as it stands (high byte 3: virtual function key)
#ifndef QUIB_HOST_KEY_NAMES_H
#define QUIB_HOST_KEY_NAMES_H

#include <string>

#include "common/quibce_protocol.h"
#include "common/win_type.h"

namespace quibhost {

struct KeyPress {
  WORD code = 0;
  WCHAR character = 0;  // for QUIBCE_KEY_DIRECT_CHAR (packet word 18)
};

// False, with a message, for a name it does not know.
bool ParseKeyName(const std::string& name, KeyPress* key, std::string* error);

// The same names as keys of the Japanese 106-key keyboard: the virtual key
// and the modifiers held around it (a capital letter and the shifted
// characters with Shift, as they are typed there), or a character sent as
// a character packet (U+XXXX). Key codes (0x...) have no keyboard key.
struct WindowsKey {
  BYTE vk = 0;
  bool shift = false;
  bool control = false;
  WCHAR character = 0;  // the packet's character when vk is 0
};
bool ParseWindowsKeyName(const std::string& name, WindowsKey* key, std::string* error);
// The keyboard key of a key press as the names give it (a terminal's key
// for `quib type --windows`); false for a press no key of the keyboard
// makes (a virtual function key, a keypad code, a mouse event).
bool WindowsKeyOfPress(const KeyPress& press, WindowsKey* key);

}  // namespace quibhost

#endif  // QUIB_HOST_KEY_NAMES_H
