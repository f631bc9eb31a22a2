// Laying the composition out with fixed extents (every character 10 pixels
// wide, a surrogate pair one character): the longest start that fits a
// line, and the default window's size and place.
#include "ui/comp_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts each unit except a low surrogate, so a pair counts once, through its high half. あ, a pair
// and う are four units but three characters, 30 pixels.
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
    // True lets a line with too little room for its first character take that character all the
    // same; false gives 0 units.
    bool takeOne;
    int units;
    const char* what;
  };
  // Room 73 holds 7 characters at 70 pixels, as an eighth needs 80. With room 20, two units and
  // three units of the pair text both measure 20, because the high half alone already counts 10;
  // the expected 3 therefore proves that the cut does not fall between the halves.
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
    // The size and the result are in UTF-16 units, so a pair adds 2 to either.
    EXPECT_EQ(c.units, FitCompLine(text, static_cast<int>(c.text.size()), c.room, Width, c.takeOne)) << c.what;
  }
}

// The fixed height of 16 is the step from one line's top to the next in the rectangles expected
// below.
SIZE Extent(const WCHAR* text, int units) { return SIZE{Width(text, units), 16}; }

bool Same(const CompLine& line, int first, int units, RECT r) {
  return line.first == first && line.units == units && line.rect.left == r.left && line.rect.top == r.top &&
         line.rect.right == r.right && line.rect.bottom == r.bottom;
}

TEST(CompLayout, LinesFromTheFormsStartPoint) {
  const std::u16string ten = u"あいうえおかきくけこ";
  const RECT area{100, 100, 200, 200};
  // Shared by all layouts of this test. It must still be 0 when the overflow case starts, since
  // that case expects exactly 1.
  int full = 0;
  // For layouts that should stay inside the area: a call does not fail at once but shows up in the
  // later check of the counter.
  auto never = [&]() -> CompForm {
    ++full;
    return CompForm{};
  };
  // In the forms passed here, the third value decides what happens at the right edge: 2 takes one
  // character without room, 1 takes none. The last value selects vertical writing.
  auto lay = [&](const std::u16string& text, CompForm form, const std::function<CompForm()>& onFull) {
    return LayoutCompLines(reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), form,
                           Extent, onFull);
  };
  std::vector<CompLine> lines = lay(ten, CompForm{{100, 100}, area, 1, false}, never);
  ASSERT_EQ(1u, lines.size()) << "an exact fit takes one line window";
  EXPECT_TRUE(Same(lines[0], 0, 10, RECT{100, 100, 200, 116}));

  lines = lay(ten + u"さ", CompForm{{100, 100}, area, 1, false}, never);
  ASSERT_EQ(2u, lines.size()) << "one more character splits it";
  EXPECT_TRUE(Same(lines[1], 10, 1, RECT{100, 116, 110, 132})) << "from the area's left edge";

  // From 105 there are 95 pixels left: nine characters take 90, and the pair would need 100.
  lines = lay(u"あいうえおかきくけ😀い", CompForm{{105, 100}, area, 1, false}, never);
  ASSERT_EQ(2u, lines.size());
  EXPECT_TRUE(Same(lines[0], 0, 9, RECT{105, 100, 195, 116}));
  // Three units, the pair and い, but only two characters, hence 20 pixels wide.
  EXPECT_TRUE(Same(lines[1], 9, 3, RECT{100, 116, 120, 132})) << "the surrogate pair moves whole";

  // At the right edge: a point form takes one character there; a rectangle
  // form leaves that line window out and shows the next line.
  lines = lay(ten, CompForm{{195, 100}, area, 2, false}, never);
  ASSERT_EQ(2u, lines.size());
  // Only 5 pixels are left, so the forced character reaches 205, past the area's right edge of
  // 200.
  EXPECT_TRUE(Same(lines[0], 0, 1, RECT{195, 100, 205, 116}));
  EXPECT_TRUE(Same(lines[1], 1, 9, RECT{100, 116, 190, 132}));
  lines = lay(ten, CompForm{{195, 100}, area, 1, false}, never);
  ASSERT_EQ(1u, lines.size());
  // The skipped line yields no entry, yet it still uses up its height: the text starts at 116, not
  // 100.
  EXPECT_TRUE(Same(lines[0], 0, 10, RECT{100, 116, 200, 132}));
  EXPECT_EQ(0, full);

  // Past the bottom: the application is told once, the layout starts again
  // on the form it gives, and a second overflow is accepted.
  const RECT low{100, 100, 200, 132};
  // The area is 32 pixels high and holds two lines, while 25 characters need three. The callback
  // returns the same form, so the second attempt overflows too.
  lines = lay(ten + ten + u"あいうえお", CompForm{{100, 100}, low, 1, false}, [&]() {
    ++full;
    return CompForm{{100, 100}, low, 1, false};
  });
  EXPECT_EQ(1, full) << "one composition-full per layout";
  ASSERT_EQ(3u, lines.size());
  // This line lies wholly below the area's bottom of 132.
  EXPECT_TRUE(Same(lines[2], 20, 5, RECT{100, 132, 150, 148}));

  // Vertical writing: columns from the start point leftwards.
  full = 0;
  lines = lay(ten + u"さし", CompForm{{200, 100}, area, 1, true}, never);
  ASSERT_EQ(2u, lines.size());
  // The start's x is the column's right edge. The line height becomes the column's width, 200 - 16
  // = 184, and the text's length runs downwards.
  EXPECT_TRUE(Same(lines[0], 0, 10, RECT{184, 100, 200, 200}));
  EXPECT_TRUE(Same(lines[1], 10, 2, RECT{168, 100, 184, 120}));
  EXPECT_EQ(0, full);

  // A start outside a rectangle form lays nothing out.
  EXPECT_TRUE(lay(ten, CompForm{{300, 100}, area, 1, false}, never).empty());
}

TEST(CompLayout, TheDefaultWindowBelowTheApplication) {
  const RECT work{0, 0, 1024, 740};
  const SIZE frame{6, 6};
  // System characters of 8 pixels: full-width characters of 16.
  DefaultCompPlace p = PlaceDefaultComp(399, frame, 8, 18, work, RECT{100, 100, 500, 300});
  // 25 characters of 16 pixels give the client width of 400; the frame's 6 make the window 406
  // wide.
  EXPECT_EQ(25, p.charsPerLine) << "at most 25 full-width characters";
  EXPECT_EQ(400, p.clientWidth);
  EXPECT_EQ(1, p.lines);
  EXPECT_EQ(100, p.window.left) << "on the application window's left";
  EXPECT_EQ(301, p.window.top) << "one pixel below its bottom";
  EXPECT_EQ(406, p.window.right - p.window.left);
  EXPECT_EQ(18 + 6, p.window.bottom - p.window.top);

  p = PlaceDefaultComp(400, frame, 8, 18, work, RECT{100, 100, 500, 300});
  // The count is width / client width + 1: 399 / 400 + 1 is 1, 400 / 400 + 1 is 2.
  EXPECT_EQ(2, p.lines) << "a text of exactly one client width takes two lines";

  p = PlaceDefaultComp(100, frame, 8, 18, work, RECT{900, 500, 1000, 735});
  EXPECT_EQ(1024 - 406, p.window.left) << "kept inside the right edge";
  // Below the application the window would span 736 to 760, past the work area's 740, so it moves
  // up and overlaps the application.
  EXPECT_EQ(740 - 24, p.window.top) << "kept above the bottom";

  p = PlaceDefaultComp(100, frame, 8, 18, RECT{0, 0, 20, 740}, RECT{0, 0, 10, 10});
  // Without the frame's 6 pixels, 20 leave 14, less than one character of 16.
  EXPECT_EQ(1, p.charsPerLine) << "a work area narrower than one character still takes one";
  EXPECT_EQ(100 / 16 + 1, p.lines);
}

// Half-width characters 5 pixels wide, full-width ones and surrogate pairs
// 10, lines 16 high.
SIZE MixedExtent(const WCHAR* text, int units) {
  int width = 0;
  for (int i = 0; i < units; ++i) {
    // The high half has already added the pair's 10 pixels.
    if (text[i] >= 0xDC00 && text[i] <= 0xDFFF) continue;
    width += text[i] < 0x80 ? 5 : 10;
  }
  return SIZE{width, 16};
}

TEST(CompLayout, TheCaretAtTheCursor) {
  struct Case {
    std::u16string text;
    // Counted in units, so it can fall between the halves of a pair.
    int cursor;
    bool converted;
    int clientWidth;
    bool shown;
    POINT at;
    const char* what;
  };
  // In "a, pair, b" cursor 3 follows the pair at 5 + 10 = 15, while cursor 2 splits it and falls
  // back to 5. A caret at x = 30 needs a client width of at least 31; at 30 it wraps to (0, 16).
  const Case cases[] = {
      {u"きょう", 0, false, 100, true, {0, 0}, "before the first character"},
      {u"きょう", 2, false, 100, true, {20, 0}, "between two characters"},
      {u"きょう", 3, false, 100, true, {30, 0}, "after the last character"},
      {u"aあb", 2, false, 100, true, {15, 0}, "after a full-width character behind a half-width one"},
      {u"a\U0001F600b", 3, false, 100, true, {15, 0}, "after a surrogate pair"},
      {u"a\U0001F600b", 2, false, 100, true, {5, 0}, "inside a surrogate pair: before it"},
      {u"あいう", 9, false, 100, true, {30, 0}, "a cursor past the text: at its end"},
      {u"あいうえ", 3, false, 30, true, {0, 16}, "on a wrapped character: the next line"},
      {u"あいう", 3, false, 30, true, {0, 16}, "at the end with no room left: the next line"},
      {u"あいう", 3, false, 31, true, {30, 0}, "at the end with one pixel left: the same line"},
      {u"今日は", 3, true, 100, false, {0, 0}, "hidden while converted"},
      {u"", 0, false, 100, false, {0, 0}, "hidden without a text"},
  };
  for (const Case& c : cases) {
    const auto* text = reinterpret_cast<const WCHAR*>(c.text.c_str());
    const CompCaret caret =
        PlaceDefaultCompCaret(text, static_cast<int>(c.text.size()), c.cursor, c.converted, c.clientWidth, 1, MixedExtent);
    EXPECT_EQ(c.shown, caret.shown) << c.what;
    // A hidden caret's position and height are left unchecked, so the points in those rows carry
    // no meaning.
    if (!c.shown) continue;
    EXPECT_EQ(c.at.x, caret.at.x) << c.what;
    EXPECT_EQ(c.at.y, caret.at.y) << c.what;
    EXPECT_EQ(16, caret.height) << c.what;
  }
}

}  // namespace
