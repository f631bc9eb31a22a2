// Laying the composition out with fixed extents (every character 10 pixels
// wide, a surrogate pair one character): the longest start that fits a
// line, and the default window's size and place.
#include "ui/comp_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Width(const WCHAR* text, int units) {
  int characters = 0;
  for (int i = 0; i < units; ++i) {
    if (!(text[i] >= 0xDC00 && text[i] <= 0xDFFF)) ++characters;
  }
  return 10 * characters;
}

TEST(CompLayout, TheLongestStartThatFitsALine) {
  struct Case {
    std::u16string text;
    int room;
    bool takeOne;
    int units;
    const char* what;
  };
  const Case cases[] = {
      {u"あいう", 30, false, 3, "an exact fit takes the line"},
      {u"あいうえ", 30, false, 3, "one more character splits it"},
      {u"あいうえおかきくけこさしすせ", 73, false, 7, "a long line by halving"},
      {u"あ\U0001F600う", 20, false, 3, "a surrogate pair inside the room"},
      {u"あ\U0001F600う", 15, false, 1, "a surrogate pair at the split moves whole"},
      {u"\U0001F600あ", 5, true, 2, "a point form takes one character: a whole pair"},
      {u"あい", 5, true, 1, "a point form takes one character"},
      {u"あい", 5, false, 0, "a rectangle form takes none"},
      {u"", 10, true, 0, "nothing to lay out"},
  };
  for (const Case& c : cases) {
    const auto* text = reinterpret_cast<const WCHAR*>(c.text.c_str());
    EXPECT_EQ(c.units, FitCompLine(text, static_cast<int>(c.text.size()), c.room, Width, c.takeOne)) << c.what;
  }
}

TEST(CompLayout, TheDefaultWindowBelowTheApplication) {
  const RECT work{0, 0, 1024, 740};
  const SIZE frame{6, 6};
  // System characters of 8 pixels: full-width characters of 16.
  DefaultCompPlace p = PlaceDefaultComp(399, frame, 8, 18, work, RECT{100, 100, 500, 300});
  EXPECT_EQ(25, p.charsPerLine) << "at most 25 full-width characters";
  EXPECT_EQ(400, p.clientWidth);
  EXPECT_EQ(1, p.lines);
  EXPECT_EQ(100, p.window.left) << "on the application window's left";
  EXPECT_EQ(301, p.window.top) << "one pixel below its bottom";
  EXPECT_EQ(406, p.window.right - p.window.left);
  EXPECT_EQ(18 + 6, p.window.bottom - p.window.top);

  p = PlaceDefaultComp(400, frame, 8, 18, work, RECT{100, 100, 500, 300});
  EXPECT_EQ(2, p.lines) << "a text of exactly one client width takes two lines";

  p = PlaceDefaultComp(100, frame, 8, 18, work, RECT{900, 500, 1000, 735});
  EXPECT_EQ(1024 - 406, p.window.left) << "kept inside the right edge";
  EXPECT_EQ(740 - 24, p.window.top) << "kept above the bottom";

  p = PlaceDefaultComp(100, frame, 8, 18, RECT{0, 0, 20, 740}, RECT{0, 0, 10, 10});
  EXPECT_EQ(1, p.charsPerLine) << "a work area narrower than one character still takes one";
  EXPECT_EQ(100 / 16 + 1, p.lines);
}

}  // namespace
