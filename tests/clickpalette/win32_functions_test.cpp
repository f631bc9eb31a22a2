// The window layer's pure functions, which need no display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_win32.h"
#include "clickpalette/wd_widget.h"

namespace {

TEST(Win32Rects, PointsUnionsAndIntersections) {
  RECT r;
  // A rectangle holds its left and top edges but not its right and bottom ones, so (0, 0) is
  // inside and x = 10 is outside.
  SetRect(&r, 0, 0, 10, 10);
  EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&r, POINT{10, 5})) << "right edge is outside";
  // out starts non-empty, so the checks below prove that a failed intersection resets it.
  RECT touching{10, 0, 20, 10}, out{1, 1, 1, 1};
  EXPECT_FALSE(IntersectRect(&out, &r, &touching)) << "rectangles that only touch";
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_EQ(0, out.left);
  RECT overlap{5, 5, 15, 15};
  ASSERT_TRUE(IntersectRect(&out, &r, &overlap));
  EXPECT_EQ((std::vector<int>{5, 5, 10, 10}), (std::vector<int>{out.left, out.top, out.right, out.bottom}));
  // The union is the smallest rectangle around both, so it also covers corners that belong to
  // neither.
  ASSERT_TRUE(UnionRect(&out, &r, &overlap));
  EXPECT_EQ((std::vector<int>{0, 0, 15, 15}), (std::vector<int>{out.left, out.top, out.right, out.bottom}));
  EXPECT_TRUE(IsRectEmpty(nullptr));
}

TEST(Win32Numbers, MulDivAndConstants) {
  // 1000000000 * 3 does not fit in 32 bits, so the product has to be held in a wider type before
  // the division by 2.
  EXPECT_EQ(1500000000, MulDiv(1000000000, 3, 2)) << "no intermediate overflow";
  EXPECT_EQ(-3, MulDiv(-7, 1, 2)) << "truncated toward zero";
  const struct {
    int index, metric;
  } metrics[] = {{2, 13}, {21, 13}, {4, 19}, {5, 1}, {6, 1}, {7, 0}};
  for (const auto& m : metrics) EXPECT_EQ(m.metric, GetSystemMetrics(m.index)) << m.index;
  EXPECT_EQ(7, GetKeyboardType(0));
  EXPECT_EQ(12, GetKeyboardType(2));
  EXPECT_EQ(152, LoadCursor(0, 32513));
  EXPECT_EQ(-1, LoadCursor(0, 5));
  EXPECT_EQ(0x8001u, SetErrorMode(0));
  MV_SetAsyncKeyState(0x100);
  // -32768 is the top bit of a 16-bit result, the Win32 sign for a key that is down.
  EXPECT_EQ(-32768, GetAsyncKeyState(1));
  EXPECT_EQ(0, GetAsyncKeyState(2));
  // The key state is shared by the process, so it is put back for the tests that follow.
  MV_SetAsyncKeyState(0);
}

TEST(Win32Strings, CaseAndFileTitles) {
  // As in Win32, a pointer whose value is just a character code is converted as that character and
  // returned the same way; a real pointer is converted in place.
  EXPECT_EQ(reinterpret_cast<char*>('A'), CharUpper(reinterpret_cast<char*>('a')));
  char text[] = "abc1";
  EXPECT_EQ(text, CharUpper(text));
  EXPECT_STREQ("ABC1", text);
  char buff[] = "ABC\0DE";
  EXPECT_EQ(3u, CharLowerBuff(buff, 6)) << "stops at the NUL";
  EXPECT_STREQ("abc", buff);

  char title[16] = "unchanged";
  // The three kinds of result: negative for a path without a file name, positive for the buffer
  // size needed, 0 for success. "abcd" needs 5 with its NUL, so 4 is refused and 5 is enough.
  // Neither failure touches the buffer.
  EXPECT_EQ(-1, GetFileTitle("/usr/share/", title, sizeof title));
  EXPECT_EQ(5, GetFileTitle("/a/abcd", title, 4)) << "too small: the size needed";
  EXPECT_STREQ("unchanged", title);
  EXPECT_EQ(0, GetFileTitle("/a/abcd", title, 5));
  EXPECT_STREQ("abcd", title);
  EXPECT_EQ(0, GetFileTitle("plain", title, sizeof title));
  EXPECT_STREQ("plain", title);
}

TEST(KeyFilter, KeysymsMapToVirtualKeys) {
  // shifted is the symbol that the same key gives with Shift; it tells apart the keys that all
  // send a backslash. Function keys map by offset: 0xFFD1 is 19 above 0xFFBE, and 112 + 19 = 131.
  // State bit 0x20 cancels the keypad digit but leaves the Up key alone.
  const struct {
    const char* what;
    unsigned keysym, state, shifted;
    int code;
  } cases[] = {
      {"small letter", 'q', 0, 'Q', 'Q'},
      {"digit", '7', 0, '&', '7'},
      {"F1", 0xFFBE, 0, 0, 112},
      {"F20", 0xFFD1, 0, 0, 131},
      {"keypad Enter", 0xFF8D, 0, 0, 13},
      {"Up", 0xFF52, 0x20, 0, 38},
      {"keypad 8", 0xFFB8, 0, 0, 38},
      {"keypad 8 with bit 0x20", 0xFFB8, 0x20, 0, 0},
      {"Muhenkan", 0xFF22, 0, 0, 29},
      {"backslash under a bar", '\\', 0, '|', 220},
      {"backslash under an underscore", '\\', 0, '_', 223},
      {"backslash alone", '\\', 0, '\\', 0},
      {"at sign", '@', 0, 0, 192},
      {"anything else", 0x1234, 0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, AewdP_MapKey(c.keysym, c.state, c.shifted)) << c.what;
}

TEST(CString, GrowthAndCopies) {
  CString empty;
  EXPECT_EQ(nullptr, static_cast<const char*>(empty));
  empty += "tail";
  EXPECT_STREQ("tail", empty) << "appending to an empty string";
  // Capacity counts the terminating NUL: 4 + 1 here, and 11 + 1 for "longer text" below.
  EXPECT_EQ(5u, empty.GetCapacity());
  CString copy(empty);
  EXPECT_STREQ("tail", copy);
  copy = "longer text";
  EXPECT_EQ(12u, copy.GetCapacity()) << "grows to exactly what is needed";
  copy = "x";
  EXPECT_EQ(12u, copy.GetCapacity()) << "never shrinks";
  // Source and destination are the same buffer, so the append must not read its own output while
  // looking for the end.
  copy += copy;
  EXPECT_STREQ("xx", copy);
  copy = "MiXeD";
  copy.MakeLower();
  EXPECT_STREQ("mixed", copy);
  CString none;
  EXPECT_EQ(0, none.LoadString(77)) << "no string table";
  // A failed load still leaves a reserved buffer with an empty string in it, unlike a new CString,
  // which gives a null pointer.
  EXPECT_EQ(512u, none.GetCapacity());
  EXPECT_STREQ("", none);
}

TEST(ImageRegistry, LookupsByIdAndName) {
  // Two different arrays, because the lookups are compared by address. They are static since the
  // registry hands back the very pointer it was given.
  static const char* a[] = {"1 1 1 1", ". c None", "."};
  static const char* b[] = {"1 1 1 1", ". c #000000", "."};
  CWinApp app;
  ASSERT_EQ(1, Aedp_RegistXpm(900, nullptr, a, nullptr));
  ASSERT_EQ(1, Aedp_RegistXpm(0, "named", b, nullptr));
  EXPECT_EQ(a, Aedp_PeekXpm(900, nullptr));
  // Id 0 without a name matches nothing, although the "named" entry was registered with id 0.
  EXPECT_EQ(nullptr, Aedp_PeekJXpmData(0, nullptr));
  EXPECT_EQ(b, Aedp_PeekXpm(7, "named")) << "id or name";
  EXPECT_EQ(b, Aedp_PeekXpm(0, "named"));
  ASSERT_EQ(1, Aedp_RegistXpm(900, nullptr, b, nullptr));
  EXPECT_EQ(b, Aedp_PeekXpm(900, nullptr)) << "the newer entry wins";
}

TEST(WidgetRegistry, NumbersAreUniqueAndAssigned) {
  // The records are static because the registry returns their addresses. Two share number 250, and
  // -1 asks for a number to be assigned.
  static _AET_WIDGETCLASS first = {nullptr, 250, nullptr, nullptr, 0, nullptr};
  static _AET_WIDGETCLASS second = {nullptr, 250, nullptr, nullptr, 0, nullptr};
  static _AET_WIDGETCLASS free = {nullptr, -1, nullptr, nullptr, 0, nullptr};
  int n = 0;
  Aewd_RegistWidgetClass(&first, &n);
  EXPECT_EQ(250, n);
  Aewd_RegistWidgetClass(&second, &n);
  EXPECT_EQ(&first, Aewd_FindClass(250)) << "the first record with a number wins";
  Aewd_RegistWidgetClass(&free, &n);
  EXPECT_NE(-1, n);
  EXPECT_EQ(&free, Aewd_FindClass(n));
}

}  // namespace
