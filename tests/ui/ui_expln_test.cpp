// The explanation's contents: paragraphs wrapped under the line-breaking
// rules (no break after an opening bracket or before a closing one, a
// surrogate pair kept whole), lines counted against the block's extent,
// styles and colours by key, and a drawn line with its style's background.
#include "ui/ui_expln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "ui/ui_color.h"

namespace {

// A missing line and a line without text both read as an empty string; building a u16string from a
// null pointer would be undefined.
std::u16string LineText(const CUIExplnLine* line) {
  return line && line->GetText() ? std::u16string(line->GetText()) : std::u16string();
}

// Fixture that lays out one block on an offscreen canvas. Expected widths and heights are measured
// with the block's own default font, so the cases don't depend on which font the machine supplies.
class ExplnContents : public quibtest::HostedTest {
 protected:
  void SetUp() override { quibwin::testing::ForceMode(true); }

  // A section of `text`, every unit with colour key `key`.
  CUIExplnSection* Add(const std::u16string& text, DWORD style = 0, DWORD key = 0) {
    auto section = std::make_unique<CUIExplnSection>();
    const std::vector<DWORD> keys(text.size(), key);
    EXPECT_EQ(1, section->SetText(text.c_str(), keys.data(), static_cast<int>(text.size())));
    section->SetLineAttr(style);
    // The raw pointer is taken before the move, which leaves `section` empty. The block owns the
    // section from then on, so callers only borrow the pointer and must add a new section after
    // block_.Clear().
    CUIExplnSection* raw = section.get();
    block_.AddSection(std::move(section));
    return raw;
  }
  // The advance of `text` in the block's regular (or bold) font.
  int Width(const std::u16string& text, int bold = 0) {
    CDHL dhl(canvas_.dc);
    HANDLE font = block_.CreateDefaultFont(dhl, 1, bold);
    HANDLE old = UCSSelectFont(dhl.m_hUcsDC, font);
    SIZE size{};
    UCSGetTextExtentPoint32W(dhl.m_hUcsDC, text.c_str(), static_cast<int>(text.size()), &size);
    // The previous font goes back before the delete, because a font must not be deleted while it
    // is selected into a device context.
    UCSSelectFont(dhl.m_hUcsDC, old);
    UCSDeleteFont(dhl.m_hUcsDC, font);
    return size.cx;
  }
  // Height of one regular text line without style margins, measured on a single character; the
  // extent and drawing tests build their expected totals from it.
  int LineHeight() {
    CDHL dhl(canvas_.dc);
    HANDLE font = block_.CreateDefaultFont(dhl, 1, 0);
    HANDLE old = UCSSelectFont(dhl.m_hUcsDC, font);
    SIZE size{};
    UCSGetTextExtentPoint32W(dhl.m_hUcsDC, u"本", 1, &size);
    UCSSelectFont(dhl.m_hUcsDC, old);
    UCSDeleteFont(dhl.m_hUcsDC, font);
    return size.cy;
  }
  // The size is set before the recalculation because wrapping depends on the block's width. The
  // default height suits tests that only look at where lines break.
  void Layout(int width, int height = 400) {
    const SIZE size{width, height};
    block_.SetBlockSize(&size);
    block_.RecalcLayout(canvas_.dc);
  }
  static std::vector<std::u16string> Lines(const CUIExplnSection* section) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < section->GetLineCount(); ++i) lines.push_back(LineText(section->GetLine(i)));
    return lines;
  }

  quibtest::Canvas canvas_{200, 120};
  CUIExplnBlock block_;
};

TEST_F(ExplnContents, WrappingKeepsBracketsWithTheirWordsAndPairsWhole) {
  const std::u16string quote = u"本文「引用」。";
  const std::u16string pair = u"ab\U0002000Bc";
  struct Case {
    const char* what;
    std::u16string text;
    int width;
    std::u16string first, secondStart;
  };
  // Each width is the measured advance of a prefix, sometimes a pixel more or less. In the second
  // case six of the seven characters fit, but 。 may not start a line and neither may 」, so the
  // break moves back to before 用, leaving 本文「引 and 用」。. When even the first character is too wide,
  // the text is expected to stay on one line. In the last case the pair is kept whole even though
  // the line then ends with an opening bracket.
  const Case cases[] = {
      {"「 the last to fit: the break moves before it", quote, Width(u"本文「"), u"本文", u"「"},
      {"only 。 overflows: no break before 。 nor before 」", quote, Width(u"本文「引用」"), u"本文「引", u"用」。"},
      {"everything fits", quote, Width(quote), quote, u""},
      {"a first character wider than the line", quote, Width(u"本") - 1, quote, u""},
      {"a surrogate pair at the limit goes whole", pair, Width(u"ab") + 1, u"ab", u"\U0002000B"},
      {"a first surrogate pair wider than the line", u"\U0002000Bc", 1, u"\U0002000Bc", u""},
      {"no allowed break but inside a pair: before it", u"「\U0002000B", Width(u"「") + 1, u"「", u"\U0002000B"},
  };
  for (const Case& c : cases) {
    block_.Clear();
    CUIExplnSection* section = Add(c.text);
    Layout(c.width);
    const std::vector<std::u16string> lines = Lines(section);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(c.first, lines[0]) << c.what;
    // An empty secondStart means that no second line is expected at all.
    if (c.secondStart.empty()) {
      EXPECT_EQ(1u, lines.size()) << c.what;
    } else {
      ASSERT_LT(1u, lines.size()) << c.what;
      EXPECT_EQ(c.secondStart, lines[1].substr(0, c.secondStart.size())) << c.what;
    }
    // Laid out again wider, the lines join up.
    Layout(1000);
    // Comparing the whole vector shows both that a single line is left and that rejoining lost or
    // reordered nothing.
    EXPECT_EQ(std::vector<std::u16string>{c.text}, Lines(section)) << c.what;
  }
  // A style's side margins narrow the line; its bold face measures it.
  block_.Clear();
  // Key 5 with side margins of 10 and 10 and bold on. The text therefore needs its bold width plus
  // 20: at plus 19 it is one pixel short and wraps, at plus 20 it fits on one line.
  const tagUIEXPLN_LINEATTR style{5, 10, 0, 10, 0, -1, -1, -1, -1, -1, 1};
  ASSERT_EQ(1, block_.SetLineAttribute(&style));
  CUIExplnSection* section = Add(quote, 5);
  Layout(Width(quote, 1) + 19);
  EXPECT_EQ(2, section->GetLineCount());
  Layout(Width(quote, 1) + 20);
  EXPECT_EQ(1, section->GetLineCount());
}

// needsCR is asked about the boundary after the character at `index`, and true means that no break
// may go there. At index 2, b is followed by 」, so the answer is true, but with openingOnly set
// only the character at the index itself counts and it becomes false. An index equal to the length
// is out of range and gives false.
TEST_F(ExplnContents, TheLineBreakingRule) {
  const std::u16string text = u"a(b」c,d）\xFF62";
  const unsigned long n = static_cast<unsigned long>(text.size());
  struct Case {
    unsigned long index;
    int openingOnly;
    bool expected;
  };
  const Case cases[] = {
      {1, 0, true},  {1, 1, true},   // after an opening bracket
      {2, 0, true},  {2, 1, false},  // before a closing one
      {4, 0, true},                  // before a comma
      {6, 0, true},                  // before a full-width ）
      {7, 0, false},                 // which is no opening
      {8, 0, true},                  // ｢ at the end
      {0, 0, false}, {n, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CUIExplnLine::needsCR(text.c_str(), c.index, n, c.openingOnly)) << c.index;
  }
  const std::u16string stop = u"a。";
  EXPECT_FALSE(CUIExplnLine::needsCR(u"a!", 0, 2, 0)) << "not one of the closing set here";
  EXPECT_TRUE(CUIExplnLine::needsCR(stop.c_str(), 0, 2, 0));
}

TEST_F(ExplnContents, CountingLinesAgainstTheExtent) {
  EXPECT_EQ(-1, block_.GetLastDispStartLine(canvas_.dc)) << "an empty block";
  EXPECT_EQ(0, block_.GetDispLineCount(canvas_.dc, 0));
  CUIExplnSection* first = Add(u"一行目の文");
  block_.AddSection(std::make_unique<CUIExplnSeparator>());
  Add(u"二");
  Add(u"三");
  const int h = LineHeight();
  // Three characters fit across, so the five-character section wraps into 一行目 and の文. With the
  // separator and the two short sections that makes five lines, numbered 0 to 4.
  Layout(Width(u"一行目"), 2 * h + h / 2);
  ASSERT_EQ(2, first->GetLineCount());
  EXPECT_EQ(5, block_.GetLineCount());
  CUIExplnSectionBase* separator = block_.GetSection(1);
  EXPECT_EQ(1, separator->GetLineCount());
  EXPECT_EQ(0, separator->GetTextLength());
  EXPECT_EQ(nullptr, block_.GetSection(4));
  // Whole lines only: the third of 2.5 lines is not counted.
  EXPECT_EQ(2, block_.GetDispLineCount(canvas_.dc, 0));
  // A start line past the end counts as nothing to show.
  EXPECT_EQ(0, block_.GetDispLineCount(canvas_.dc, 9));
  // The separator's height differs from a text line's, so it is measured by itself with the
  // regular font selected; the full height is then four text lines plus this space.
  const int space = [&] {
    CDHL dhl(canvas_.dc);
    HANDLE font = block_.CreateDefaultFont(dhl, 1, 0);
    HANDLE old = UCSSelectFont(dhl.m_hUcsDC, font);
    const int height = separator->GetLineHeight(dhl, 0, 1);
    UCSSelectFont(dhl.m_hUcsDC, old);
    UCSDeleteFont(dhl.m_hUcsDC, font);
    return height;
  }();
  EXPECT_GT(space, 0);
  SIZE all{};
  block_.GetMaxBlockSize(canvas_.dc, &all);
  EXPECT_EQ(4 * h + space, all.cy);
  EXPECT_EQ(Width(u"一行目"), all.cx);
  EXPECT_EQ(3, block_.GetLastDispStartLine(canvas_.dc)) << "the last two lines fit";
  Layout(Width(u"一行目"), h - 1);
  // The last line is still given as a start, not -1, which is kept for an empty block.
  EXPECT_EQ(4, block_.GetLastDispStartLine(canvas_.dc)) << "not even the last line fits";
  // The start line stays within the lines.
  block_.SetDispStartLine(4);
  EXPECT_EQ(4, block_.GetDispStartLine());
  // Both values lie outside 0 to 4 and are ignored rather than clamped: clamping -1 would have
  // moved the start to 0.
  block_.SetDispStartLine(5);
  block_.SetDispStartLine(-1);
  EXPECT_EQ(4, block_.GetDispStartLine());
  // The text of a wrapped section is its lines one after another.
  std::vector<WCHAR> text(static_cast<size_t>(first->GetTextLength()) + 1);
  // The count returned leaves out the terminator, for which the buffer has one extra element.
  EXPECT_EQ(5, first->GetText(text.data()));
  EXPECT_EQ(u"一行目の文", std::u16string(text.data()));
  // Clearing keeps the size.
  block_.SetDrawDirection(0);
  block_.Clear();
  EXPECT_EQ(0, block_.GetSectionCount());
  EXPECT_EQ(0, block_.GetDispStartLine());
  // Clear puts the direction back to 1 after the 0 set above, and the start line back to 0; only
  // the extent survives.
  EXPECT_EQ(1, block_.GetDrawDirection());
  SIZE kept{};
  block_.GetBlockSize(&kept);
  EXPECT_EQ(h - 1, kept.cy);
}

TEST_F(ExplnContents, StylesColoursAndLines) {
  tagUIEXPLN_LINEATTR style{3, 1, 2, 3, 4, -1, -1, -1, -1, -1, 0};
  ASSERT_EQ(1, block_.SetLineAttribute(&style));
  style.nLeft = 9;
  ASSERT_EQ(1, block_.SetLineAttribute(&style));
  tagUIEXPLN_LINEATTR read{};
  ASSERT_EQ(1, block_.GetLineAttribute(3, &read));
  EXPECT_EQ(9, read.nLeft) << "the same key replaces the record";
  EXPECT_EQ(0, block_.GetLineAttribute(4, &read));
  const tagUIEXPLN_TEXTATTR red{7, static_cast<LONG>(RGB(255, 0, 0))};
  ASSERT_EQ(1, block_.SetTextAttribute(&red));
  CUIExplnSection* section = Add(u"赤", 3, 7);
  tagUIEXPLN_TEXTATTR colour{};
  // No layout has run yet: SetText alone already gives the section a line, and that line finds the
  // colour through its section's block.
  EXPECT_EQ(1, section->GetLine(0)->GetAttribute(7, &colour));
  EXPECT_EQ(0, section->GetLine(0)->GetAttribute(0, &colour)) << "key 0 has no colour";
  EXPECT_EQ(1, section->GetAttribute(&read));
  CUIExplnSection loose;
  EXPECT_EQ(0, loose.GetAttribute(&read)) << "no block";
  // A line's text: null or negative is refused, an empty append changes nothing.
  CUIExplnLine line(section);
  const DWORD keys[3] = {1, 2, 3};
  EXPECT_EQ(0, line.SetText(nullptr, keys, 1));
  EXPECT_EQ(0, line.SetText(u"abc", keys, -1));
  EXPECT_EQ(nullptr, line.GetText());
  ASSERT_EQ(1, line.SetText(u"abc", keys, 2));
  EXPECT_EQ(u"ab", LineText(&line));
  CUIExplnLine empty(section);
  EXPECT_EQ(1, line.Append(&empty));
  EXPECT_EQ(0, line.Append(nullptr));
  CUIExplnLine more(section);
  ASSERT_EQ(1, more.SetText(u"c", keys + 2, 1));
  ASSERT_EQ(1, line.Append(&more));
  EXPECT_EQ(u"abc", LineText(&line));
  // Append carries the colour keys along with the characters: the third unit keeps its key 3 from
  // the appended line.
  EXPECT_EQ(3u, line.GetAttr()[2]);
  // A failed section text leaves the section as it was.
  EXPECT_EQ(0, section->SetText(nullptr, keys, 1));
  EXPECT_EQ(u"赤", LineText(section->GetLine(0)));
}

TEST_F(ExplnContents, ADrawnLineOnItsStylesBackground) {
  const COLORREF back = RGB(0, 128, 255);
  const tagUIEXPLN_LINEATTR style{2, 4, 3, 4, 3, static_cast<LONG>(back), static_cast<LONG>(back), -1, -1,
                                  static_cast<LONG>(RGB(0, 0, 0)), 0};
  block_.SetLineAttribute(&style);
  Add(u"見出し", 2);
  Layout(200, 120);
  block_.Draw(canvas_.dc, RECT{0, 0, 200, 120});
  // The style's top and bottom margins of 3 each add 6 to the text height, so the background
  // should fill rows 0 to h - 1.
  const int h = LineHeight() + 6;
  EXPECT_EQ(back, canvas_.At(1, 1)) << "the style's background behind the line, margins included";
  EXPECT_EQ(back, canvas_.At(199, h - 1));
  EXPECT_EQ(static_cast<COLORREF>(CUIColor::QuibColorToRGB(static_cast<QBCOL>(34))), canvas_.At(1, h + 2))
      << "the window's colour below the lines";
  int inked = 0;
  // The scan stays inside the margins, 3 rows above and below and 4 columns on the left, and
  // counts pixels that differ from the background. A low threshold is enough to show that text was
  // drawn without depending on glyph shapes.
  for (int y = 3; y < h - 3; ++y) {
    for (int x = 4; x < 4 + Width(u"見出し"); ++x) inked += canvas_.At(x, y) != back;
  }
  EXPECT_GT(inked, 10) << "the heading's characters";
}

}  // namespace
