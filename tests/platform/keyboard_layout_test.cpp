// The layer's keyboard: the Japanese 106-key layout's characters, scan
// codes and key scans, and the one layout the queries name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/imm.h"
#include "platform/win_api.h"

namespace {

// A 256-byte key state in the Windows form: the high bit of a byte means the key is held, the low
// bit that it is toggled on. Both setters only add bits and return the object, so calls can be
// chained and one key can carry both.
struct State {
  BYTE keys[256] = {};
  State& Down(int vk) {
    keys[vk] |= 0x80;
    return *this;
  }
  State& Toggle(int vk) {
    keys[vk] |= 0x01;
    return *this;
  }
};

// Types one key through ToAscii, with the scan code looked up from the same virtual key, and
// returns the character or -1. A WORD result lies between 0 and 0xFFFF, so -1 cannot be mistaken
// for a character, and kana bytes such as 0xB1 stay positive.
int Typed(UINT vk, const State& state) {
  WORD c = 0xFFFF;
  const int n = ToAscii(vk, MapVirtualKey(vk, MAPVK_VK_TO_VSC), state.keys, &c, 0);
  return n == 0 ? -1 : c;
}

TEST(KeyboardLayoutTest, CharactersOfTheKeys) {
  struct Case {
    const char* what;
    UINT vk;
    State state;
    int expected;  // -1: no character
  };
  // Shift and Caps Lock cancel each other on a letter, while a digit ignores Caps Lock. Control
  // keeps the low five bits of the key's character: C is 0x43 and gives 0x03, the bracket is 0x5B
  // and gives 0x1B. Control with a digit, or together with Alt, types nothing, but Alt alone
  // changes nothing. The kana results are single half-width katakana bytes.
  const Case cases[] = {
      {"letter", 'A', State(), 'a'},
      {"Shift letter", 'A', State().Down(VK_SHIFT), 'A'},
      {"Caps Lock letter", 'A', State().Toggle(VK_CAPITAL), 'A'},
      {"Caps Lock and Shift", 'A', State().Toggle(VK_CAPITAL).Down(VK_SHIFT), 'a'},
      {"Caps Lock leaves digits", '2', State().Toggle(VK_CAPITAL), '2'},
      {"Shift 2 is the double quote", '2', State().Down(VK_SHIFT), '"'},
      {"Shift 0 types nothing", '0', State().Down(VK_SHIFT), -1},
      {"the key right of 0", 0xBD, State().Down(VK_SHIFT), '='},
      {"the caret key", 0xDE, State().Down(VK_SHIFT), '~'},
      {"the at key", 0xC0, State(), '@'},
      {"the colon key", 0xBA, State().Down(VK_SHIFT), '*'},
      {"the key beside right Shift", 0xE2, State().Down(VK_SHIFT), '_'},
      {"Control letter", 'C', State().Down(VK_CONTROL), 0x03},
      {"Control bracket", 0xDB, State().Down(VK_CONTROL), 0x1B},
      {"Control digit", '1', State().Down(VK_CONTROL), -1},
      {"Control Alt letter", 'C', State().Down(VK_CONTROL).Down(VK_MENU), -1},
      {"Alt letter", 'C', State().Down(VK_MENU), 'c'},
      {"Kana 3 is a", '3', State().Toggle(VK_KANA), 0xB1},
      {"Kana Shift 3 is small a", '3', State().Toggle(VK_KANA).Down(VK_SHIFT), 0xA7},
      {"Kana at key is the voicing mark", 0xC0, State().Toggle(VK_KANA), 0xDE},
      {"Kana leaves the space", VK_SPACE, State().Toggle(VK_KANA), ' '},
      {"Enter", VK_RETURN, State(), '\r'},
      {"Backspace", VK_BACK, State(), 0x08},
      {"keypad digit", 0x65, State(), '5'},
      {"arrow", VK_LEFT, State(), -1},
      {"convert key", VK_CONVERT, State(), -1},
      {"unknown key", 0xFF, State(), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Typed(c.vk, c.state)) << c.what;
  WORD unused = 0;
  EXPECT_EQ(0, ToAscii('A', 0x1E, nullptr, nullptr, 0)) << "no buffer";
  // A null state stands for no key held and none toggled, so the letter comes out small. The
  // missing buffer above is different: it makes the call return 0.
  EXPECT_EQ(1, ToAscii('A', 0x1E, nullptr, &unused, 0)) << "no state: nothing held";
  EXPECT_EQ('a', unused);
}

TEST(KeyboardLayoutTest, ScanCodesBothWays) {
  EXPECT_EQ(0x1Eu, MapVirtualKey('A', MAPVK_VK_TO_VSC));
  EXPECT_EQ(0x0Bu, MapVirtualKey('0', MAPVK_VK_TO_VSC));
  EXPECT_EQ(0x79u, MapVirtualKey(VK_CONVERT, MAPVK_VK_TO_VSC));
  EXPECT_EQ(0x70u, MapVirtualKey(VK_KANA, MAPVK_VK_TO_VSC));
  EXPECT_EQ(0x2Au, MapVirtualKey(VK_SHIFT, MAPVK_VK_TO_VSC));
  EXPECT_EQ(UINT{'A'}, MapVirtualKey(0x1E, MAPVK_VSC_TO_VK));
  // Scan code 0x36 belongs to the right Shift key. Mapping type 1 folds it into VK_SHIFT, and type
  // 3 keeps the side.
  EXPECT_EQ(UINT{VK_SHIFT}, MapVirtualKey(0x36, MAPVK_VSC_TO_VK)) << "right Shift, no side";
  EXPECT_EQ(UINT{VK_RSHIFT}, MapVirtualKey(0x36, 3)) << "with the side";
  EXPECT_EQ(UINT{VK_LSHIFT}, MapVirtualKey(0x2A, 3));
  EXPECT_EQ(UINT{VK_HOME}, MapVirtualKey(0x47, MAPVK_VSC_TO_VK)) << "the key without Num Lock";
  EXPECT_EQ(UINT{'A'}, MapVirtualKey('A', MAPVK_VK_TO_CHAR)) << "the key top";
  EXPECT_EQ(UINT{'-'}, MapVirtualKey(0xBD, MAPVK_VK_TO_CHAR));
  EXPECT_EQ(0u, MapVirtualKey(VK_LEFT, MAPVK_VK_TO_CHAR));
  EXPECT_EQ(0u, MapVirtualKey(0xFF, MAPVK_VK_TO_VSC));
  // Every key with a character is found again by its scan code.
  for (UINT vk = 0x30; vk <= 0x5A; ++vk) {
    // The range also crosses 0x3A to 0x40, which Windows assigns to no key. A scan code of 0 means
    // there is none, so there is nothing to map back.
    const UINT scan = MapVirtualKey(vk, MAPVK_VK_TO_VSC);
    if (scan != 0) {
      EXPECT_EQ(vk, MapVirtualKey(scan, MAPVK_VSC_TO_VK)) << vk;
    }
  }
}

TEST(KeyboardLayoutTest, KeyScansOfCharacters) {
  // The low byte of a scan is the virtual key and the high byte the modifiers, 0x100 for Shift and
  // 0x200 for Control. So '*' gives 0x1BA, which is Shift with the colon key 0xBA.
  EXPECT_EQ(SHORT{'A'}, VkKeyScanA('a'));
  EXPECT_EQ(SHORT{0x100 | 'A'}, VkKeyScanA('A'));
  EXPECT_EQ(SHORT{0xC0}, VkKeyScanA('@')) << "unshifted on this layout";
  EXPECT_EQ(SHORT{0x1BA}, VkKeyScanA('*')) << "the colon key, not the keypad";
  EXPECT_EQ(SHORT{0xDC}, VkKeyScanA('\\')) << "the yen key first";
  EXPECT_EQ(SHORT{0x1E2}, VkKeyScanA('_'));
  EXPECT_EQ(SHORT{0x1DE}, VkKeyScanA('~'));
  EXPECT_EQ(SHORT{0x200 | 'C'}, VkKeyScanA(3));
  EXPECT_EQ(SHORT{-1}, VkKeyScanA(static_cast<CHAR>(0xB1))) << "no kana scan";
  // What a scan gives, ToAscii types back.
  for (const char c : std::string("azAZ09!\"#$%&'()-=^~@`[{;+:*]},<.>/?\\|_ ")) {
    const SHORT scan = VkKeyScanA(c);
    // The loop must stop at -1, because it has every bit set and would be taken apart below as
    // Shift with key 0xFF.
    ASSERT_NE(-1, scan) << c;
    State state;
    // Shift is the only modifier looked at, as no character in this string needs Control.
    if (scan & 0x100) state.Down(VK_SHIFT);
    EXPECT_EQ(static_cast<unsigned char>(c), Typed(scan & 0xFF, state)) << c;
  }
}

TEST(KeyboardLayoutTest, OneJapaneseLayout) {
  EXPECT_EQ(7, GetKeyboardType(0));
  EXPECT_EQ(2, GetKeyboardType(1));
  EXPECT_EQ(12, GetKeyboardType(2));
  const HKL layout = GetKeyboardLayout(0);
  ASSERT_NE(nullptr, layout);
  // The low word of the handle is the language identifier. The handle holds more than that, since
  // the bare value 0x0411 is refused at the end of this test.
  EXPECT_EQ(0x0411u, static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(layout) & 0xFFFF))
      << "Japanese";
  HKL list[4] = {};
  EXPECT_EQ(1, GetKeyboardLayoutList(0, nullptr)) << "the count";
  EXPECT_EQ(1, GetKeyboardLayoutList(4, list));
  EXPECT_EQ(layout, list[0]);
  char file[64] = {};
  // Without a buffer the call only reports the length, which leaves out the terminator. The name
  // has 13 characters, so a buffer of 13 bytes is one too small and the call gives 0.
  const UINT length = ImmGetIMEFileNameA(layout, nullptr, 0);
  EXPECT_EQ(length, ImmGetIMEFileNameA(layout, file, sizeof file));
  EXPECT_EQ(std::string("quibx3core.so"), file);
  EXPECT_EQ(0u, ImmGetIMEFileNameA(layout, file, length)) << "no room for the end";
  EXPECT_EQ(0u, ImmGetIMEFileNameA(reinterpret_cast<HKL>(ULONG_PTR{0x0411}), file, sizeof file))
      << "another layout is no input method";
}

}  // namespace
