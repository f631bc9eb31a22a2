// Key names beside menu items, as each keyboard labels its keys, and the
// metrics the drawn menus read.
#include "shell/menu_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/dual_string.h"

namespace {

// The buffer is filled with 'x' first, so a call that writes nothing or no terminator shows up as
// stray x's; an expected empty name therefore proves that a terminator was written at byte 0.
// strnlen keeps the read inside the buffer.
std::string Name(int table, WORD code) {
  char text[kKeyNameBytes];
  std::memset(text, 'x', sizeof text);
  KeyCodeName(table, code, text);
  return std::string(text, strnlen(text, sizeof text));
}

// Expected names are written in UTF-16 and turned into the narrow form here, since KeyCodeName
// writes char text.
std::string Bytes(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

TEST(MenuKeyNamesTest, EachKeyboardTypeHasItsTable) {
  const struct {
    int type, table;
  } cases[] = {{0, 4}, {1, 7}, {2, 0}, {3, 5}, {4, 5}, {13, 6}, {15, 6}, {16, 0}, {1280, 2}, {1281, 2},
               {3329, 1}, {3332, 1}, {-2, 1}, {3335, 3}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.table, KeyNameTable(c.type)) << "keyboard type " << c.type;
}

TEST(MenuKeyNamesTest, NamesFollowTheTableWithTheirModifierPrefixes) {
  const struct {
    int table;
    // 0x0400 gives the Shift prefix, and 0x1000 and 0x2000 each give a Ctrl prefix, so both
    // together print it twice. Codes below 0x20 name the character 0x40 higher: 0x001A is 0x5A, Z,
    // and 0x0000 is 0x40, @.
    WORD code;
    const char16_t* name;
  } cases[] = {
      {0, 0x0001, u"A"},
      {0, 0x0400 | 0x001A, u"Shift+Z"},
      {0, 0x1000 | 0x2000 | 0x0031, u"Ctrl+Ctrl+1"},
      {0, 0x0020, u"Space"},
      {3, 0x0020, u"スペース"},
      {0, 0x0000, u"@"},
      {0, 0x001C, u"\\"},
      {0, 0x1000 | 0x0077, u"Ctrl+"},  // a key without a name: the prefixes alone
      {0, 0x0134, u"F20"},
      {0, 0x0153, u"半角／全角"},
      {0, 0x016C, u"漢字"},
      {0, 0x0400 | 0x0170, u""},  // an unknown special key: no text at all
      {7, 0x0150, u""},
      {7, 0x0160, u"変換"},
      {6, 0x0161, u"PgDn"},
      {6, 0x0160, u""},
      {4, 0x0161, u"PageDown"},
      {4, 0x016B, u""},
      {5, 0x0108, u"後退"},
      {5, 0x0154, u""},
      {5, 0x0150, u"ひらがな"},
      {2, 0x0400 | 0x0121, u"SHIFT+PF1"},
      {2, 0x1000 | 0x010D, u"CTRL+リターン"},
      {1, 0x012A, u"f･10"},
      {1, 0x012F, u"vf･5"},
      {1, 0x0130, u""},
      {1, 0x0150, u""},
      {1, 0x0160, u"XFER"},
      {1, 0x1160, u""},  // control with transfer has no label on these keyboards
      {3, 0x1160, u""},
      {0, 0x1160, u"Ctrl+変換"},
      {3, 0x0400 | 0x0153, u"シフト+全角／半角"},
      {3, 0x1000 | 0x016A, u"制御+行末"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bytes(c.name), Name(c.table, c.code)) << "table " << c.table << " code " << std::hex << c.code;
  }
}

// 0xFFFF leaves the buffer without even a terminator, so the text needs known contents beforehand;
// Name() would return only x's here.
TEST(MenuKeyNamesTest, NoKeyLeavesTheTextAlone) {
  char text[kKeyNameBytes] = "kept";
  EXPECT_EQ(1, keycodeToString(0xFFFF, text));
  EXPECT_STREQ("kept", text);
  KeyCodeName(0, 0xFFFF, text);
  EXPECT_STREQ("kept", text);
}

}  // namespace
