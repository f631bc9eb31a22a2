/*
 * Checks the table that turns virtual keys into key codes, and the functions that join its entries
 * with modifiers and characters. The table is global and is rewritten for a keyboard kind, so each
 * test picks its kind first and the fixture puts kind 2 back afterwards. ConvertAAJ reads the
 * modifiers from a key state array, while ConvVKeyToChar takes Shift and Caps Lock as plain flags.
 */
#include "platform/core/key_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/core/shared_data.h"

namespace {

// A per-profile block with the keyboard kind, and the table adapted to it.
class KeyTables : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = std::make_unique<tag_SharedData>();
    std::memset(shared_.get(), 0, sizeof(tag_SharedData));
    lpShared = shared_.get();
  }
  void TearDown() override {
    // The global pointer is cleared while the block still exists, because shared_ is freed later,
    // with the fixture itself. The table outlives the test too, so it goes back to kind 2.
    lpShared = nullptr;
    ModifyAAJTable(2);
  }
  void UseKind(unsigned kind) {
    // The block and the table get the same kind together, so code that reads either one sees the
    // same keyboard.
    shared_->nKeyboardType = static_cast<INT>(kind);
    ModifyAAJTable(kind);
  }
  std::unique_ptr<tag_SharedData> shared_;
  unsigned char state_[256] = {};
};

TEST_F(KeyTables, InitialTableAndKindAdaptations) {
  UseKind(2);
  EXPECT_EQ(0x10D, tblAAJ[0x0D]);
  EXPECT_EQ(0x001, tblAAJ[static_cast<unsigned char>('A')]);
  EXPECT_EQ(0x01A, tblAAJ[static_cast<unsigned char>('Z')]);
  EXPECT_EQ(0x235, tblAAJ[0x65]);
  EXPECT_EQ(0x134, tblAAJ[0x83]) << "F20";
  EXPECT_EQ(0x152, tblAAJ[0xF0]);
  EXPECT_EQ(AAJ_NONE, tblAAJ[0xE0]);

  UseKind(0xD07);
  EXPECT_EQ(0x153, tblAAJ[0xE0]);
  EXPECT_EQ(0x150, tblAAJ[0xE1]);
  EXPECT_EQ(0x1F, tblAAJ[0xE2]) << "the layout's underscore key takes its control code last";
  EXPECT_EQ(0x160, tblAAJ[0x19]) << "kind 0xD07 takes the 0xD01 entries too";
  EXPECT_EQ(0x16B, tblAAJ[0xF0]);
  EXPECT_EQ(0x31u, lpKeyPosOEM1_OEM3[0]) << "table F";
  EXPECT_EQ(0x36u, lpKeyPosOEM4_OEMBS[4]);

  // A result of 1 goes with the code being set at entry 0x15. Switching it off puts AAJ_NONE back.
  EXPECT_EQ(1, ModifyAAJTable98Kana(0xD07, 1));
  EXPECT_EQ(0x34C, tblAAJ[0x15]);
  EXPECT_EQ(0, ModifyAAJTable98Kana(0xD01, 0));
  EXPECT_EQ(AAJ_NONE, tblAAJ[0x15]);
  EXPECT_EQ(0, ModifyAAJTable98Kana(2, 1)) << "other kinds have no kana-key code";

  UseKind(3);
  EXPECT_EQ(0x1E, tblAAJ[0xDE]);
  EXPECT_EQ(0x1F, tblAAJ[0xE2]);
}

TEST_F(KeyTables, ConvertAAJAddsModifiersToKeysAndCharacters) {
  UseKind(2);
  struct Case {
    const char* what;
    unsigned char vk;
    unsigned char character;
    bool shift, control, caps;
    unsigned layout;
    WORD code;
  };
  // Control with C gives 3, its place in the alphabet, as A has table code 1 and Z 0x1A. The
  // German and French rows pass no character, so what they type comes from the layout argument.
  const Case cases[] = {
      {"a letter gives its character", 'A', 'a', false, false, false, 0, 'a'},
      {"a letter with Control gives Control and its number", 'C', 'c', false, true, false, 0,
       AAJ_CTRL | 3},
      {"Enter gives its table code", 0x0D, 0, false, false, false, 0, 0x10D},
      {"Shift Enter", 0x0D, 0, true, false, false, 0, AAJ_SHIFT | 0x10D},
      {"keypad keys give the keypad group", 0x65, '5', false, false, false, 0, 0x235},
      {"a letter without character is no key", 'B', 0, false, false, false, 0, AAJ_NONE},
      {"Caps Lock is a modifier", 'Q', 'Q', false, false, true, 0, AAJ_CAPS | 'Q'},
      {"German Z key gives y", 'Z', 0, false, false, false, AAJ_LAYOUT_GERMAN, 'y'},
      {"French shifted digit key gives the digit", '2', 0, true, false, false, AAJ_LAYOUT_FRENCH,
       AAJ_SHIFT | '2'},
      {"French unshifted 2 gives é", '2', 0, false, false, false, AAJ_LAYOUT_FRENCH, 0xE9},
      {"a key without position gives 0x0A00", 0xDF, 0, false, false, false, AAJ_LAYOUT_FRENCH,
       AAJ_NO_CHAR},
  };
  for (const Case& c : cases) {
    // The rows share one array, so keys held in the row before must be cleared. Bit 0x80 marks a
    // held key and bit 0x01 a toggled one, hence the different value for Caps Lock.
    std::memset(state_, 0, sizeof state_);
    if (c.shift) state_[0x10] = 0x80;
    if (c.control) state_[0x11] = 0x80;
    if (c.caps) state_[0x14] = 0x01;
    EXPECT_EQ(c.code, ConvertAAJ(c.vk, c.character, state_, c.layout)) << c.what;
  }
}

TEST_F(KeyTables, CapsLockOnTheFrenchArrangement) {
  UseKind(2);
  // The last two arguments are Shift and Caps Lock. On the letter they cancel each other, but the
  // digit 0 keeps its shifted character with both set.
  EXPECT_EQ('a', ConvVKeyToChar('Q', AAJ_LAYOUT_FRENCH, 1, 1))
      << "Shift with Caps Lock turns the table's A small";
  EXPECT_EQ('A', ConvVKeyToChar('Q', AAJ_LAYOUT_FRENCH, 1, 0));
  EXPECT_EQ(0xC0, ConvVKeyToChar('0', AAJ_LAYOUT_FRENCH, 0, 1)) << "à becomes À without Shift";
  EXPECT_EQ('0', ConvVKeyToChar('0', AAJ_LAYOUT_FRENCH, 1, 1));
  EXPECT_EQ(',', ConvVKeyToChar('M', AAJ_LAYOUT_FRENCH, 0, 0));
  EXPECT_EQ('M', ConvVKeyToChar(0xBB, AAJ_LAYOUT_FRENCH, 1, 0))
      << "the French M sits on the second punctuation key of table A";
  EXPECT_EQ(0, ConvVKeyToChar(0x20, AAJ_LAYOUT_FRENCH, 0, 0)) << "keys below 0x30 have none";
  EXPECT_EQ('a', ConvVKeyToChar('A', AAJ_LAYOUT_SYSTEM, 0, 0))
      << "the system route takes the layout's character";
  EXPECT_EQ(0xAAE, ConvVKeyToChar(0xC0, AAJ_LAYOUT_SYSTEM, 0, 0)) << "the at key's own code";
  EXPECT_EQ(0x0E6, ConvVKeyToChar('1', AAJ_LAYOUT_SYSTEM, 0, 0));
}

}  // namespace
