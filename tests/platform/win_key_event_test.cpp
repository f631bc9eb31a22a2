/*
 * Checks how Windows key and mouse input turns into 16-bit codes. In a key code the low byte holds
 * the key and the high byte its group and modifiers; a mouse code has the button and action low
 * and the modifiers high. A key event is built either from a finished code or from a virtual key,
 * a character and the 256-byte keyboard state, a mouse event from a message and its key flags.
 */
#include "platform/core/win_key_event.h"

#include <gtest/gtest.h>

#include "platform/core/key_table.h"

namespace {

TEST(WinKeyEvent, CodeOnlyEvent) {
  // The cast to WORD selects the constructor that takes a finished code; no character is known
  // then, so both character getters give 0.
  CWinKeyEvent event(static_cast<WORD>(0x0123));
  EXPECT_EQ(0x0123, event.GetAAJCode());
  EXPECT_TRUE(event.IsValidKey());
  EXPECT_EQ(0, event.GetCharA());
  EXPECT_EQ(0, event.GetCharW());
  EXPECT_EQ(0, event.GetPrevCode());
  event.SetPrevOffCode(7);
  EXPECT_EQ(7, event.GetPrevCode());
  EXPECT_FALSE(CWinKeyEvent(AAJ_NONE).IsValidKey());
}

TEST(WinKeyEvent, InputKeysAndSelectionNumbers) {
  struct Case {
    const char* what;
    WORD code;
    bool input;
  };
  const Case cases[] = {
      {"a character", 0x0061, true},
      {"the space key", 0x0020, false},
      {"an editing key (group 1)", 0x0108, false},
      {"Shift is bit 0x04 of the high byte: still input", 0x0461, true},
      {"Control (0x10 of the high byte)", 0x1061, false},
      {"keypad group (0x02) is input", 0x0235, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.input, CWinKeyEvent(c.code).IsInputKey()) << c.what;

  unsigned char state[256] = {};
  EXPECT_EQ(5, CWinKeyEvent(0x65, '5', state, 0).GetNumberForSelection());
  // Letters continue after the digits: 'A' would be 10, so 'Z' is 10 + 25 = 35. The keypad 5
  // (0x65) and the '3' of the main row count by their digit.
  EXPECT_EQ(35, CWinKeyEvent('Z', 'z', state, 0).GetNumberForSelection());
  EXPECT_EQ(3, CWinKeyEvent('3', '3', state, 0).GetNumberForSelection());
  EXPECT_EQ(-1, CWinKeyEvent(0x70, '\0', state, 0).GetNumberForSelection()) << "F1";
}

TEST(WinKeyEvent, ModifiersComeFromTheKeyboardState) {
  unsigned char state[256] = {};
  // The array is indexed by virtual key. For Shift (16) the high bit means held down; for Caps
  // Lock (20) the low bit means switched on.
  state[16] = 0x80;
  state[20] = 0x01;
  CWinKeyEvent event('A', 'A', state, 0);
  EXPECT_TRUE(event.IsShifted());
  EXPECT_FALSE(event.IsCtrlShifted());
  EXPECT_TRUE(event.IsCapsLocked());
  EXPECT_EQ(AAJ_SHIFT | AAJ_CAPS | 'A', event.GetAAJCode());
  CWinKeyEvent wide('A', u'A', state, 0);
  EXPECT_EQ(0, wide.GetCharA()) << "the code page gives no byte for it here";
  EXPECT_EQ(u'A', wide.GetCharW());
}

TEST(WinMouseEvent, MessagesAndKeyFlagsGiveTheMouseCode) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM flags;
    WORD code;
  };
  // Each button has a block of codes 16 apart, starting at 1, 17 and 33: down, up, double click,
  // move. A right release is thus 17 + 1 = 18 and a middle double click 33 + 2 = 35. With two
  // buttons held, left wins over right. Shift and Control (0x0C) become 0x03 in the high byte, and
  // anything without a code gives 0xFFFF.
  const Case cases[] = {
      {"move with the left button", 0x200, 0x01, 4},
      {"move with the right button", 0x200, 0x02, 20},
      {"move with the middle button", 0x200, 0x10, 36},
      {"move with the left and right buttons", 0x200, 0x03, 4},
      {"move without a button, modifiers or not", 0x200, 0x0C, 0xFFFF},
      {"left down", 0x201, 0, 1},
      {"right up", 0x205, 0, 18},
      {"middle double click", 0x209, 0, 35},
      {"left double click with Shift and Control", 0x203, 0x0C, 0x0303},
      {"another message", 0x20A, 0x04, 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, CWinMouseEvent(c.message, c.flags, 0, false).GetMSECode()) << c.what;
  }
  CWinMouseEvent event(0x201, 0, 12, true);
  EXPECT_EQ(12, event.GetCharPos());
  EXPECT_TRUE(event.IsRightHalfOfChar());
}

}  // namespace
