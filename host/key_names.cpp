/*
 * Translates between key names as a user writes them, the session's key codes and the keys of a
 * Windows keyboard. A name becomes a session code by peeling off its modifiers and looking up the
 * rest; for a keyboard key it goes through that same parse first, so both accept one syntax, and
 * is then read again for the key. A session code can also be turned into a keyboard key directly.
 * Two tables, one of codes and one of virtual keys, are joined by their names, so a named key has
 * to stand in both under the same spelling.
 */
#include "host/key_names.h"

#include <cctype>
#include <cstdlib>

#include "host/quibhost.h"

namespace quibhost {

namespace {

struct NamedKey {
  const char* name;
  WORD code;
};
// Names are in small letters because the typed name is lowered before the lookup. A code may have
// several names, as backspace does.
constexpr NamedKey kNamedKeys[] = {
    {"space", QUIBCE_KEY_SPACE},     {"enter", QUIBCE_KEY_ENTER},
    {"bs", QUIBCE_KEY_BACKSPACE},    {"backspace", QUIBCE_KEY_BACKSPACE},
    {"tab", QUIBCE_KEY_TAB},         {"esc", QUIBCE_KEY_ESC},
    {"insert", QUIBCE_KEY_INSERT},   {"delete", QUIBCE_KEY_DELETE},
    {"home", QUIBCE_KEY_HOME},       {"end", QUIBCE_KEY_END},
    {"pageup", QUIBCE_KEY_PAGEUP},   {"pagedown", QUIBCE_KEY_PAGEDOWN},
    {"left", QUIBCE_KEY_LEFT},       {"up", QUIBCE_KEY_UP},
    {"right", QUIBCE_KEY_RIGHT},     {"down", QUIBCE_KEY_DOWN},
    {"convert", QUIBCE_KEY_CONVERT}, {"nonconvert", QUIBCE_KEY_NONCONVERT},
};

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 0x7F can be as plain char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes one to four hex digits, so strtoul cannot overflow. Checking the characters first refuses
// the blanks, signs and second "0x" that strtoul would accept.
bool Hex(const std::string& digits, unsigned long max, unsigned long* out) {
  if (digits.empty() || digits.size() > 4) return false;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  *out = std::strtoul(digits.c_str(), nullptr, 16);
  return *out <= max;
}

}  // namespace

// Tries the forms in turn: U+ character, 0x code, then modifiers with a character, a named key or
// a function key. The key is cleared at the start and filled just before success, so a failed
// parse leaves it empty.
bool ParseKeyName(const std::string& name, KeyPress* key, std::string* error) {
  *key = KeyPress{};
  if (name.size() > 2 && (name[0] == 'U' || name[0] == 'u') && name[1] == '+') {
    unsigned long c;
    if (!Hex(name.substr(2), 0xFFFF, &c) || c == 0) {
      // The comma operator sets the message and then returns false; the other failures here use
      // the same form.
      return *error = "bad character" + Described(name, false), false;
    }
    // A control character is no text: typed as a character, the session
    // commits it as a blank. Its key has a name of its own.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      return *error = name + " is a control character, not text (name its key: enter, tab, esc, bs)",
             false;
    }
    // Half of a surrogate pair is no character: the session would commit
    // it alone.
    if (c >= 0xD800 && c <= 0xDFFF) {
      return *error = name + " is half of a surrogate pair, not a character", false;
    }
    key->code = QUIBCE_KEY_DIRECT_CHAR;
    key->character = static_cast<WCHAR>(c);
    return true;
  }
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    unsigned long c;
    if (!Hex(name.substr(2), 0xFFFE, &c)) return *error = "bad key code" + Described(name, false), false;
    // The code is taken as it stands, modifier bits included, without asking whether a key has it.
    key->code = static_cast<WORD>(c);
    return true;
  }
  WORD mods = 0;
  std::string rest = name;
  // Peels prefixes in either order and letter case until none is left. Something must follow a
  // prefix, so "shift++" leaves "+". The rest keeps its case, which matters for a single letter.
  for (bool more = true; more;) {
    more = false;
    const std::string lower = Lower(rest);
    if (lower.compare(0, 6, "shift+") == 0 && rest.size() > 6) {
      mods |= QUIBCE_KEY_SHIFT, rest.erase(0, 6), more = true;
    } else if (lower.compare(0, 5, "ctrl+") == 0 && rest.size() > 5) {
      mods |= QUIBCE_KEY_CTRL, rest.erase(0, 5), more = true;
    }
  }
  if (rest.size() == 1 && rest[0] > 0x20 && rest[0] < 0x7F) {
    const char c = rest[0];
    if (mods & QUIBCE_KEY_CTRL) {
      if (!std::isalpha(static_cast<unsigned char>(c))) {
        return *error = "no control code for" + Described(name, false), false;
      }
      // Control with a letter is coded as 1 to 26 plus the modifier bits: ctrl+c and ctrl+C both
      // give 3.
      key->code = static_cast<WORD>(mods | (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1));
      return true;
    }
    // A capital letter implies Shift, so "A" needs no prefix.
    if (std::isupper(static_cast<unsigned char>(c))) mods |= QUIBCE_KEY_SHIFT;
    key->code = static_cast<WORD>(mods | static_cast<unsigned char>(c));
    return true;
  }
  const std::string lower = Lower(rest);
  for (const NamedKey& k : kNamedKeys) {
    if (lower == k.name) {
      key->code = static_cast<WORD>(mods | k.code);
      return true;
    }
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    const std::string digits = lower.substr(1);
    // At most two digits and nothing else may follow the f; f0 and f21 pass this test but fail the
    // range and end in the error below.
    if (digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos) {
      const int n = std::atoi(digits.c_str());
      if (n >= 1 && n <= 20) {
        key->code = static_cast<WORD>(mods | (QUIBCE_KEY_F_BASE + n));
        return true;
      }
    }
  }
  return *error = "unknown key" + Described(name, false) +
                  " (keys: a letter, digit or symbol; space enter bs tab esc insert delete home end "
                  "pageup pagedown left up right down convert nonconvert f1-f20, each with shift+ or "
                  "ctrl+; U+XXXX a character; 0xXXXX a key code)",
         false;
}

namespace {

struct NamedVirtualKey {
  const char* name;
  BYTE vk;
};
constexpr NamedVirtualKey kNamedVirtualKeys[] = {
    {"space", 0x20},  {"enter", 0x0D},  {"bs", 0x08},     {"backspace", 0x08}, {"tab", 0x09},
    {"esc", 0x1B},    {"insert", 0x2D}, {"delete", 0x2E}, {"home", 0x24},      {"end", 0x23},
    {"pageup", 0x21}, {"pagedown", 0x22}, {"left", 0x25}, {"up", 0x26},        {"right", 0x27},
    {"down", 0x28},   {"convert", 0x1C}, {"nonconvert", 0x1D},
};

// The printable characters of the 106-key keyboard: the key and whether
// Shift types it.
bool KeyOfCharacter(char c, BYTE* vk, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') return *vk = static_cast<BYTE>(c - 'a' + 'A'), true;
  if (c >= 'A' && c <= 'Z') return *vk = static_cast<BYTE>(c), *shift = true, true;
  if (c >= '0' && c <= '9') return *vk = static_cast<BYTE>(c), true;
  // Characters and keys are paired by position, so an insertion in one array needs its partner at
  // the same place in the other. ';' at index 5 and the shifted '+' at index 14 both lead to key
  // 0xBB. The loops stop at the string's terminator, so each key array must be at least as long as
  // its string.
  static const char kPlain[] = "-^\\@[;:],./";
  static const BYTE kPlainKeys[] = {0xBD, 0xDE, 0xDC, 0xC0, 0xDB, 0xBB, 0xBA, 0xDD, 0xBC, 0xBE, 0xBF};
  static const char kShifted[] = "!\"#$%&'()=~|`{+*}<>?_";
  static const BYTE kShiftedKeys[] = {'1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  0xBD, 0xDE,
                                      0xDC, 0xC0, 0xDB, 0xBB, 0xBA, 0xDD, 0xBC, 0xBE, 0xBF, 0xE2};
  for (size_t i = 0; kPlain[i] != 0; ++i) {
    if (kPlain[i] == c) return *vk = kPlainKeys[i], true;
  }
  for (size_t i = 0; kShifted[i] != 0; ++i) {
    if (kShifted[i] == c) return *vk = kShiftedKeys[i], *shift = true, true;
  }
  // Space also ends here; callers that allow it handle it themselves.
  return false;
}

}  // namespace

bool ParseWindowsKeyName(const std::string& name, WindowsKey* key, std::string* error) {
  *key = WindowsKey{};
  KeyPress press;
  // Checks the syntax first, so a malformed name gets the same message as in the other parser.
  if (!ParseKeyName(name, &press, error)) return false;
  if (press.code == QUIBCE_KEY_DIRECT_CHAR) {
    // The virtual key stays 0, which marks the press as a character to be fed directly.
    key->character = press.character;
    return true;
  }
  std::string rest = name;
  // The modifiers are peeled off again because the first parse has merged them into its code.
  for (bool more = true; more;) {
    more = false;
    const std::string lower = Lower(rest);
    if (lower.compare(0, 6, "shift+") == 0 && rest.size() > 6) {
      key->shift = true, rest.erase(0, 6), more = true;
    } else if (lower.compare(0, 5, "ctrl+") == 0 && rest.size() > 5) {
      key->control = true, rest.erase(0, 5), more = true;
    }
  }
  if (rest.size() == 1) {
    bool shifted = false;
    if (!KeyOfCharacter(rest[0], &key->vk, &shifted)) {
      return *error = "no key of the keyboard types" + Described(name, false), false;
    }
    // Shift may come from the prefix or from the character: "shift+1" and "!" are the same press.
    key->shift = key->shift || shifted;
    return true;
  }
  const std::string lower = Lower(rest);
  for (const NamedVirtualKey& k : kNamedVirtualKeys) {
    if (lower == k.name) return key->vk = k.vk, true;
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    const int n = std::atoi(lower.c_str() + 1);
    // Function keys are consecutive from 0x70, so f1 is 0x70 and f20 is 0x83. Higher numbers were
    // already refused by the first parse.
    if (n >= 1 && n <= 24) return key->vk = static_cast<BYTE>(0x70 + n - 1), true;
  }
  // A 0xXXXX name other than the direct-character code ends here, since it names no key.
  return *error = "no key of the keyboard for" + Described(name, false), false;
}

// On false the modifiers may already be set, so the key must not be used then.
bool WindowsKeyOfPress(const KeyPress& press, WindowsKey* key) {
  *key = WindowsKey{};
  if (press.code == QUIBCE_KEY_DIRECT_CHAR) {
    key->character = press.character;
    return press.character != 0;
  }
  key->shift = (press.code & QUIBCE_KEY_SHIFT) != 0;
  key->control = (press.code & QUIBCE_KEY_CTRL) != 0;
  // The Caps Lock bit is dropped, as the result has no field for it.
  const WORD base = static_cast<WORD>(press.code & ~(QUIBCE_KEY_SHIFT | QUIBCE_KEY_CTRL | QUIBCE_KEY_CAPS_LOCK));
  if (base < QUIBCE_KEY_NONCHAR) {
    // A control code is Control with its letter (or the key after the
    // letters: [ \ ] ^ _), as the names write Control letters.
    char c = static_cast<char>(base);
    if (base >= 0x01 && base <= 0x1A) {
      // Code 3 becomes 'c' with Control.
      c = static_cast<char>('a' + base - 1);
      key->control = true;
    } else if (base >= 0x1B && base < 0x20) {
      // Adding 0x40 turns 0x1B into '[' (0x5B) and 0x1F into '_' (0x5F).
      c = static_cast<char>(base + 0x40);
      key->control = true;
    } else if (base == QUIBCE_KEY_SPACE) {
      key->vk = 0x20;
      return true;
    }
    bool shifted = false;
    // Fails for characters the keyboard cannot type, code 0 among them.
    if (!KeyOfCharacter(c, &key->vk, &shifted)) return false;
    key->shift = key->shift || shifted;
    return true;
  }
  if (base > QUIBCE_KEY_F_BASE && base <= QUIBCE_KEY_F_BASE + 20) {
    key->vk = static_cast<BYTE>(0x70 + base - QUIBCE_KEY_F_BASE - 1);
    return true;
  }
  // Finds a name for the code in one table and the virtual key for that name in the other. If a
  // name had no partner, the search would go on with the code's next name.
  for (const NamedKey& named : kNamedKeys) {
    if (named.code != base) continue;
    for (const NamedVirtualKey& k : kNamedVirtualKeys) {
      if (std::string(k.name) == named.name) return key->vk = k.vk, true;
    }
  }
  return false;
}

}  // namespace quibhost
