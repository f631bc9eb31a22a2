// Key names of the command line and the key codes they stand for.
#include "host/key_names.h"

#include <gtest/gtest.h>

namespace {

// Expected codes are written out as literals, so a change to the numbering shows here even if the
// parser and its callers change together. Names of keys are matched in either case (Enter, bs, F7,
// f20), but a single letter is not: "a" is 0x0061 while "A" carries the Shift bit, 0x0400 + 0x41 =
// 0x0441.
TEST(KeyNames, NamesGiveTheEngineKeyCodes) {
  const struct {
    const char* name;
    // Control adds 0x1000 and reduces a letter to its place in the alphabet: h is the 8th, so
    // ctrl+h is 0x1008, and ctrl+shift+r is 0x1000 + 0x0400 + 0x12. Other keys keep their code:
    // F10 is 0x012A, ctrl+F10 0x112A.
    WORD code;
    // Nonzero just for a U+ name, whose code is the shared direct-character code; the character
    // itself travels here.
    WCHAR character;
  } cases[] = {
      {"a", 0x0061, 0},
      {"A", 0x0441, 0},
      {";", 0x003B, 0},
      {"space", 0x0020, 0},
      {"Enter", 0x010D, 0},
      {"bs", 0x0108, 0},
      {"F7", 0x0127, 0},
      {"f20", 0x0134, 0},
      {"shift+space", 0x0420, 0},
      {"ctrl+h", 0x1008, 0},
      {"ctrl+shift+r", 0x1412, 0},
      {"ctrl+F10", 0x112A, 0},
      {"nonconvert", 0x016B, 0},
      {"0x0391", 0x0391, 0},
      {"U+30AC", QUIBCE_KEY_DIRECT_CHAR, 0x30AC},
  };
  for (const auto& c : cases) {
    quibhost::KeyPress key;
    std::string error;
    ASSERT_TRUE(quibhost::ParseKeyName(c.name, &key, &error)) << c.name << ": " << error;
    EXPECT_EQ(c.code, key.code) << c.name;
    EXPECT_EQ(c.character, key.character) << c.name;
  }
}

TEST(KeyNames, UnknownNamesAreRefusedWithTheName) {
  // The edges of what is accepted: f20 is a key but f21 and F0 are not, U+12345 does not fit one
  // 16-bit WCHAR, and a modifier needs a key behind it.
  for (const char* name :
       {"f21", "F0", "ctrl+;", "U+", "U+12345", "0xFFFF", "frob", "", "shift+", "U+0001", "U+001B",
        "U+007F", "U+0085"}) {
    quibhost::KeyPress key;
    std::string error;
    EXPECT_FALSE(quibhost::ParseKeyName(name, &key, &error)) << name;
    EXPECT_NE(std::string::npos, error.find(name)) << error;
  }
}

TEST(KeyNames, TheSameNamesAsKeysOfThe106KeyKeyboard) {
  const struct {
    const char* name;
    // Letters and digits use their upper-case ASCII value, so "a" and "A" are the same key and
    // differ in shift alone. A U+ name has no key: vk stays 0 and the character is given instead.
    BYTE vk;
    bool shift, control;
    WCHAR character;
  } cases[] = {
      {"a", 'A', false, false, 0},
      {"A", 'A', true, false, 0},
      {"7", '7', false, false, 0},
      {"@", 0xC0, false, false, 0},
      {"*", 0xBA, true, false, 0},
      {"_", 0xE2, true, false, 0},
      {"\\", 0xDC, false, false, 0},
      {"~", 0xDE, true, false, 0},
      {"ctrl+h", 'H', false, true, 0},
      {"shift+convert", 0x1C, true, false, 0},
      {"space", 0x20, false, false, 0},
      {"F12", 0x7B, false, false, 0},
      {"U+5B57", 0, false, false, 0x5B57},
  };
  for (const auto& c : cases) {
    quibhost::WindowsKey key;
    std::string error;
    ASSERT_TRUE(quibhost::ParseWindowsKeyName(c.name, &key, &error)) << c.name << ": " << error;
    EXPECT_EQ(c.vk, key.vk) << c.name;
    EXPECT_EQ(c.shift, key.shift) << c.name;
    EXPECT_EQ(c.control, key.control) << c.name;
    EXPECT_EQ(c.character, key.character) << c.name;
  }
  quibhost::WindowsKey key;
  std::string error;
  // ParseKeyName takes this same name, so the two parsers do not accept the same set.
  EXPECT_FALSE(quibhost::ParseWindowsKeyName("0x0391", &key, &error)) << "a key code has no key";
  EXPECT_FALSE(quibhost::ParseWindowsKeyName("frob", &key, &error));
}

// `quib type --windows` gets key presses as the session's key codes and
// types them on the keyboard: every name must reach the same key either
// way, Control letters included.
TEST(KeyNames, AKeyPressTypesTheKeyItsNameNames) {
  for (const char* name : {"a", "A", "7", "@", "*", "_", "\\", "~", "ctrl+h", "shift+convert", "space",
                           "enter", "bs", "esc", "tab", "delete", "left", "pagedown", "nonconvert", "F1", "F12",
                           "shift+F20", "ctrl+space", "U+5B57"}) {
    quibhost::KeyPress press;
    quibhost::WindowsKey named, typed;
    std::string error;
    ASSERT_TRUE(quibhost::ParseKeyName(name, &press, &error)) << name;
    ASSERT_TRUE(quibhost::ParseWindowsKeyName(name, &named, &error)) << name << ": " << error;
    // The press has to be told apart by its high bits: bs is 0x0108 and ctrl+h 0x1008, with the
    // same low byte, yet they must come back as different keys.
    ASSERT_TRUE(quibhost::WindowsKeyOfPress(press, &typed)) << name;
    EXPECT_EQ(named.vk, typed.vk) << name;
    EXPECT_EQ(named.shift, typed.shift) << name;
    EXPECT_EQ(named.control, typed.control) << name;
    EXPECT_EQ(named.character, typed.character) << name;
  }
  // A virtual function key and a mouse event are no key of the keyboard.
  quibhost::WindowsKey key;
  EXPECT_FALSE(quibhost::WindowsKeyOfPress({0x0391, 0}, &key));
  EXPECT_FALSE(quibhost::WindowsKeyOfPress({QUIBCE_KEY_MOUSE, 0}, &key));
}

}  // namespace
