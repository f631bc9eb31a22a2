#include "host/terminal_keys.h"

#include <cstdlib>

#include "host/quibhost.h"

namespace quibhost {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr int kMenuKeyNumber = 29;  // ESC [ 29 ~

// The final byte of a cursor-key sequence (ESC [ x or ESC O x).
WORD CursorKey(char final) {
  switch (final) {
    case 'A': return QUIBCE_KEY_UP;
    case 'B': return QUIBCE_KEY_DOWN;
    case 'C': return QUIBCE_KEY_RIGHT;
    case 'D': return QUIBCE_KEY_LEFT;
    case 'H': return QUIBCE_KEY_HOME;
    case 'F': return QUIBCE_KEY_END;
    case 'P': return QUIBCE_KEY_F_BASE + 1;
    case 'Q': return QUIBCE_KEY_F_BASE + 2;
    case 'R': return QUIBCE_KEY_F_BASE + 3;
    case 'S': return QUIBCE_KEY_F_BASE + 4;
    default: return 0;
  }
}

// The number of an ESC [ n ~ sequence.
WORD TildeKey(int n) {
  switch (n) {
    case 1: case 7: return QUIBCE_KEY_HOME;
    case 2: return QUIBCE_KEY_INSERT;
    case 3: return QUIBCE_KEY_DELETE;
    case 4: case 8: return QUIBCE_KEY_END;
    case 5: return QUIBCE_KEY_PAGEUP;
    case 6: return QUIBCE_KEY_PAGEDOWN;
    case 11: case 12: case 13: case 14: case 15: return QUIBCE_KEY_F_BASE + 1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return QUIBCE_KEY_F_BASE + 6 + (n - 17);
    case 23: case 24: return QUIBCE_KEY_F_BASE + 11 + (n - 23);
    default: return 0;
  }
}

// The modifier parameter of xterm (1 + shift 1, alt 2, control 4).
WORD Modifiers(int m) {
  WORD mods = 0;
  if (m > 1) {
    if ((m - 1) & 1) mods |= QUIBCE_KEY_SHIFT;
    if ((m - 1) & 4) mods |= QUIBCE_KEY_CTRL;
  }
  return mods;
}

TerminalInput Sequence(const std::string& bytes, bool final, KeyPress* key, size_t* used) {
  if (bytes.size() == 1) {
    if (!final) return TerminalInput::kIncomplete;
    key->code = QUIBCE_KEY_ESC;
    *used = 1;
    return TerminalInput::kKey;
  }
  const char introducer = bytes[1];
  if (introducer != '[' && introducer != 'O') {
    // ESC before another byte is Alt with that key, which no key request
    // carries: the Escape key alone.
    key->code = QUIBCE_KEY_ESC;
    *used = 1;
    return TerminalInput::kKey;
  }
  // Parameters (digits and ';') up to a final byte.
  size_t i = 2;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i >= bytes.size()) {
    if (!final) return TerminalInput::kIncomplete;
    *used = bytes.size();
    return TerminalInput::kIgnored;
  }
  *used = i + 1;
  const std::string params = bytes.substr(2, i - 2);
  const int first = std::atoi(params.c_str());
  const size_t semicolon = params.find(';');
  const int mods = semicolon == std::string::npos ? 1 : std::atoi(params.c_str() + semicolon + 1);
  // The Menu key (the "Do" key of the terminals that copy the VT220's
  // keyboard) is no key of the input method's keyboard: the editor keeps it.
  if (bytes[i] == '~' && first == kMenuKeyNumber && semicolon == std::string::npos) return TerminalInput::kMenu;
  const WORD code = bytes[i] == '~' ? TildeKey(first) : CursorKey(bytes[i]);
  if (code == 0) return TerminalInput::kIgnored;
  key->code = static_cast<WORD>(code | Modifiers(mods));
  return TerminalInput::kKey;
}

// The length of a UTF-8 sequence by its lead byte (0 for no lead byte).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

TerminalInput DecodeTerminalKey(const std::string& bytes, bool final, KeyPress* key,
                                size_t* used) {
  *key = KeyPress{};
  *used = 0;
  if (bytes.empty()) return TerminalInput::kIncomplete;
  const unsigned char c = static_cast<unsigned char>(bytes[0]);
  if (c == kEsc) return Sequence(bytes, final, key, used);
  *used = 1;
  switch (c) {
    case 0x04: return TerminalInput::kEnd;
    case 0x00: key->code = QUIBCE_KEY_CTRL | QUIBCE_KEY_SPACE; return TerminalInput::kKey;
    case 0x08: case 0x7F: key->code = QUIBCE_KEY_BACKSPACE; return TerminalInput::kKey;
    case 0x09: key->code = QUIBCE_KEY_TAB; return TerminalInput::kKey;
    case 0x0A: case 0x0D: key->code = QUIBCE_KEY_ENTER; return TerminalInput::kKey;
    default: break;
  }
  if (c < 0x20) {
    // Ctrl+letter arrives as the letter's control code, as the session's
    // key names write it (Ctrl-C too: the session's key table gives it a
    // function).
    key->code = static_cast<WORD>(QUIBCE_KEY_CTRL | c);
    return TerminalInput::kKey;
  }
  if (c < 0x80) {
    key->code = c;
    if (c >= 'A' && c <= 'Z') key->code |= QUIBCE_KEY_SHIFT;
    return TerminalInput::kKey;
  }
  const size_t n = Utf8Length(c);
  if (n == 0) return TerminalInput::kIgnored;
  if (bytes.size() < n) {
    *used = 0;
    return final ? (*used = bytes.size(), TerminalInput::kIgnored) : TerminalInput::kIncomplete;
  }
  *used = n;
  const std::u16string text = Utf8ToUtf16(bytes.substr(0, n));
  // Characters beyond the first plane would need two direct-character
  // keys, which the session would take as two characters.
  if (!IsUtf8(bytes.substr(0, n)) || text.size() != 1) return TerminalInput::kIgnored;
  key->code = QUIBCE_KEY_DIRECT_CHAR;
  key->character = static_cast<WCHAR>(text[0]);
  return TerminalInput::kKey;
}

}  // namespace quibhost
