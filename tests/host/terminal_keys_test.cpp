// The bytes a terminal sends for a key press, decoded into key requests.
#include "host/terminal_keys.h"

#include <gtest/gtest.h>

namespace {

using quibhost::DecodeTerminalKey;
using quibhost::KeyPress;
using quibhost::TerminalInput;

TEST(TerminalKeys, EachKeyPressByItsBytes) {
  const struct {
    const char* what;
    std::string bytes;
    WORD code;
    WCHAR character;
    size_t used;
  } cases[] = {
      {"a letter", "a", 'a', 0, 1},
      {"a capital carries Shift", "K", QUIBCE_KEY_SHIFT | 'K', 0, 1},
      {"space", " ", QUIBCE_KEY_SPACE, 0, 1},
      {"enter as CR", "\r", QUIBCE_KEY_ENTER, 0, 1},
      {"enter as LF", "\n", QUIBCE_KEY_ENTER, 0, 1},
      {"backspace as DEL", "\x7f", QUIBCE_KEY_BACKSPACE, 0, 1},
      {"backspace as Ctrl-H", "\x08", QUIBCE_KEY_BACKSPACE, 0, 1},
      {"Ctrl-Space", std::string(1, '\0'), QUIBCE_KEY_CTRL | QUIBCE_KEY_SPACE, 0, 1},
      {"Ctrl-L as its control code", "\x0c", QUIBCE_KEY_CTRL | 0x0C, 0, 1},
      {"a lone ESC with nothing after it", "\x1b", QUIBCE_KEY_ESC, 0, 1},
      {"ESC before a letter is Escape alone", "\x1b" "a", QUIBCE_KEY_ESC, 0, 1},
      {"arrow right", "\x1b[C", QUIBCE_KEY_RIGHT, 0, 3},
      {"arrow left in application mode", "\x1bOD", QUIBCE_KEY_LEFT, 0, 3},
      {"Shift+Right", "\x1b[1;2C", QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT, 0, 6},
      {"Ctrl+Left", "\x1b[1;5D", QUIBCE_KEY_CTRL | QUIBCE_KEY_LEFT, 0, 6},
      {"F6", "\x1b[17~", QUIBCE_KEY_F_BASE + 6, 0, 5},
      {"F10", "\x1b[21~", QUIBCE_KEY_F_BASE + 10, 0, 5},
      {"F1 of SS3", "\x1bOP", QUIBCE_KEY_F_BASE + 1, 0, 3},
      {"delete", "\x1b[3~", QUIBCE_KEY_DELETE, 0, 4},
      {"a kana as a direct character", "\xe3\x81\x8b", QUIBCE_KEY_DIRECT_CHAR, 0x304B, 3},
      {"only the first key of several", "ab", 'a', 0, 1},
  };
  for (const auto& c : cases) {
    KeyPress key;
    size_t used = 0;
    ASSERT_EQ(TerminalInput::kKey, DecodeTerminalKey(c.bytes, true, &key, &used)) << c.what;
    EXPECT_EQ(c.code, key.code) << c.what;
    EXPECT_EQ(c.character, key.character) << c.what;
    EXPECT_EQ(c.used, used) << c.what;
  }
}

TEST(TerminalKeys, PartsOfAKeyWaitAndUnknownBytesAreConsumed) {
  KeyPress key;
  size_t used = 0;
  // A sequence or a character cut short waits for its rest...
  EXPECT_EQ(TerminalInput::kIncomplete, DecodeTerminalKey("\x1b", false, &key, &used));
  EXPECT_EQ(TerminalInput::kIncomplete, DecodeTerminalKey("\x1b[1;", false, &key, &used));
  EXPECT_EQ(TerminalInput::kIncomplete, DecodeTerminalKey("\xe3\x81", false, &key, &used));
  EXPECT_EQ(0u, used);
  // ...and when nothing more comes it is dropped whole, never sent half.
  EXPECT_EQ(TerminalInput::kIgnored, DecodeTerminalKey("\xe3\x81", true, &key, &used));
  EXPECT_EQ(2u, used);
  EXPECT_EQ(TerminalInput::kIgnored, DecodeTerminalKey("\x1b[99~", true, &key, &used));
  EXPECT_EQ(5u, used);
  EXPECT_EQ(TerminalInput::kIgnored, DecodeTerminalKey("\x80", true, &key, &used));
  EXPECT_EQ(1u, used);
  // A character beyond the first plane needs two units: no key sends it.
  EXPECT_EQ(TerminalInput::kIgnored, DecodeTerminalKey("\xf0\x9f\x98\x80", true, &key, &used));
  EXPECT_EQ(4u, used);
  // Ctrl-D ends the editor; Ctrl-C is the session's key (copy the side
  // candidate), not an end that would drop the composition.
  EXPECT_EQ(TerminalInput::kEnd, DecodeTerminalKey("\x04", true, &key, &used));
  EXPECT_EQ(TerminalInput::kKey, DecodeTerminalKey("\x03", true, &key, &used));
  EXPECT_EQ(QUIBCE_KEY_CTRL | 0x03, key.code);
  // The Menu key is the editor's, and only without modifiers.
  EXPECT_EQ(TerminalInput::kMenu, DecodeTerminalKey("\x1b[29~", true, &key, &used));
  EXPECT_EQ(5u, used);
  EXPECT_EQ(TerminalInput::kIgnored, DecodeTerminalKey("\x1b[29;2~", true, &key, &used));
}

}  // namespace
