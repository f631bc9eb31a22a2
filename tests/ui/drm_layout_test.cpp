// The reference window's page layout (rows and columns wrapped with the
// line-breaking rules) and the rules of its drawing: external characters,
// the sound picture and the title cut to a width.
#include "ui/drm_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ui/drm_entry_text.h"
#include "ui/ui_cmnt_wnd.h"

namespace {

TEST(DrmLayoutTest, RowsMayNotEndOnAnOpeningBracketNorLeaveClosingPunctuationToTheNext) {
  struct Case {
    const char* name;
    std::u16string text;
    size_t index;
    int noNext;
    int expected;
  };
  // The index is that of the character the row would end on. In "ab。" that is b, and the full stop
  // after it would open the next row, hence 1; noNext turns off this look at the following
  // character, hence 0. An opening bracket at the index itself is refused either way. The last
  // character has nothing after it and an index past the length is accepted as harmless, so both
  // give 0.
  const Case cases[] = {
      {"opening corner bracket", u"a「b", 1, 0, 1},
      {"opening bracket, noNext", u"a「b", 1, 1, 1},
      {"an ideographic full stop next", u"ab。", 1, 0, 1},
      {"the same, noNext", u"ab。", 1, 1, 0},
      {"closing corner bracket next", u"a」", 0, 0, 1},
      {"an ASCII full stop next", u"a.", 0, 0, 1},
      {"plain text", u"ab", 0, 0, 0},
      {"the last character", u"ab", 1, 0, 0},
      {"beyond the length", u"ab", 2, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, DrmNeedsCR(reinterpret_cast<const WCHAR*>(c.text.data()), c.index, c.text.size(), c.noNext))
        << c.name;
  }
}

// Ten pixels a character along the rows and 16 across them; "W" is 200
// pixels wide.
CDrmPageLayout::Extent Measure(const std::vector<std::u16string>& lines, size_t line, size_t from, size_t count) {
  CDrmPageLayout::Extent e;
  // A count that runs past the end of the line is cut there, so the layout may ask for more
  // characters than are left.
  for (size_t i = from; i < from + count && i < lines[line].size(); ++i) e.along += lines[line][i] == u'W' ? 200 : 10;
  e.across = 16;
  return e;
}

// Rebuilds the text of each row from two parallel vectors: RowPos gives the line and the offset in
// it, RowLen the number of characters. An empty line has offset 0 and length 0 and comes back as
// an empty string.
std::vector<std::u16string> Rows(const CDrmPageLayout& layout, const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> rows;
  for (size_t r = 0; r < layout.RowPos().size(); ++r) {
    const DrmRowPos& pos = layout.RowPos()[r];
    rows.push_back(lines[pos.line].substr(pos.offset, layout.RowLen()[r]));
  }
  return rows;
}

// Lays the lines out with the same indent for each and a title 20 pixels across. The indent
// callback refers to this function's own parameter, so it must not be called after Lay has
// returned. No kind callback is passed, so pictures play no part.
int Lay(CDrmPageLayout& layout, const CDrmPageLayout::Page& page, const std::vector<std::u16string>& lines,
        int indent = 0) {
  auto measure = [&](size_t line, size_t from, size_t count) { return Measure(lines, line, from, count); };
  auto title = [](size_t, size_t, size_t) { return CDrmPageLayout::Extent{40, 20}; };
  return layout.Layout(page, u"kw", lines, [&](size_t) { return indent; }, measure, title);
}

TEST(DrmLayoutTest, RowsOfAWrappedLineFlowBesideItsFoldingPicture) {
  // "P" is a folding picture, "Q" one kept in the text: 40 pixels along the
  // rows and 50 across them; other characters 10 by 16.
  const auto extent = [](const std::u16string& text, size_t from, size_t count) {
    CDrmPageLayout::Extent e{0, 16};
    for (size_t i = from; i < from + count && i < text.size(); ++i) {
      const bool picture = text[i] == u'P' || text[i] == u'Q';
      e.along += picture ? 40 : 10;
      // One picture raises the whole measured run to 50 across, which makes its row 51 high with
      // the pixel between rows instead of 17.
      if (picture) e.across = std::max(e.across, 50);
    }
    return e;
  };
  CDrmPageLayout::Page page;
  page.alongEdge = 100;  // eight characters a row, four beside a picture
  page.acrossView = 1000;
  // The title takes 20 + 5 + 1: the line starts at 26.
  const struct {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> rows;
    // The start of each row, where a picture taken out of the text is a row of its own and comes
    // first. The margin is 6 at both ends: a trailing picture stands at 100 - 6 - 40 = 54, and
    // text beside a leading one starts at 6 + 40 + 1 = 47. That leaves 47 of the 88 pixels, so
    // four characters. The picture reaches to 26 + 50, so the row at 77 is the first one clear of
    // it.
    std::vector<int> x, y;
    // The 26 before the line, then the larger of the rows together and the picture with its pixel,
    // then 2 at the end. Four rows of 17 make 68 and outweigh the picture's 51; two rows make 34
    // and do not.
    int content;
  } cases[] = {
      {"leading: the rows start past it until they reach below it",
       u"Pabcdefghijklmn",
       {u"P", u"abcd", u"efgh", u"ijkl", u"mn"},
       {6, 47, 47, 47, 6},
       {26, 26, 43, 60, 77},
       26 + 68 + 2},
      {"trailing: at the end of the room, left out of the rows",
       u"abcdefghijklmnP",
       {u"P", u"abcd", u"efgh", u"ijkl", u"mn"},
       {54, 6, 6, 6, 6},
       {26, 26, 43, 60, 77},
       26 + 68 + 2},
      {"fewer rows than the picture: the picture's extent counts",
       u"Pabcdef",
       {u"P", u"abcd", u"ef"},
       {6, 47, 47},
       {26, 26, 43},
       26 + 51 + 2},
      {"a picture kept in the text wraps with it", u"abcdefghijklQ", {u"abcdefgh", u"ijklQ"}, {6, 6}, {26, 43},
       26 + 17 + 51 + 2},
      {"a line that fits keeps its picture in the row", u"Pab", {u"Pab"}, {6}, {26}, 26 + 51 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::u16string> lines{c.line};
    CDrmPageLayout layout;
    auto measure = [&](size_t line, size_t from, size_t count) { return extent(lines[line], from, count); };
    auto title = [](size_t, size_t, size_t) { return CDrmPageLayout::Extent{40, 20}; };
    // Tells the layout what stands at an index. A folding picture may be taken out of a line that
    // has to wrap, while a plain picture wraps like a wide character.
    auto kind = [&](size_t line, size_t index) {
      const char16_t ch = lines[line][index];
      return ch == u'P' ? CDrmPageLayout::kFoldingPicture : ch == u'Q' ? CDrmPageLayout::kPicture : CDrmPageLayout::kText;
    };
    // The null in fourth place is the indent callback; without one the rows start at the bare
    // margin of 6.
    EXPECT_EQ(c.content, layout.Layout(page, u"kw", lines, nullptr, measure, title, kind));
    EXPECT_EQ(c.rows, Rows(layout, lines));
    std::vector<int> x, y;
    for (const DrmRowPos& pos : layout.RowPos()) {
      x.push_back(pos.x);
      y.push_back(pos.y);
    }
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }

  // Vertical text: the columns stand beside the picture, down past it.
  page.vertical = true;
  const std::vector<std::u16string> lines{u"Pabcdefghijklmn"};
  CDrmPageLayout layout;
  auto measure = [&](size_t line, size_t from, size_t count) { return extent(lines[line], from, count); };
  auto title = [](size_t, size_t, size_t) { return CDrmPageLayout::Extent{40, 20}; };
  auto kind = [&](size_t line, size_t index) {
    return lines[line][index] == u'P' ? CDrmPageLayout::kFoldingPicture : CDrmPageLayout::kText;
  };
  // The extent equals that of the leading picture in horizontal text, because the same sums are
  // made along and across the rows; turning the page merely exchanges x and y and counts x from
  // the right.
  EXPECT_EQ(26 + 68 + 2, layout.Layout(page, u"kw", lines, nullptr, measure, title, kind));
  ASSERT_EQ(5u, layout.RowPos().size());
  const std::vector<DrmRowPos>& columns = layout.RowPos();
  EXPECT_EQ(columns[0].x, columns[1].x) << "the first column beside the picture";
  // The picture's 40 pixels and one more, now measured downwards.
  EXPECT_EQ(columns[0].y + 41, columns[1].y);
  EXPECT_EQ(columns[1].y, columns[3].y) << "each column beside it starts past it";
  EXPECT_EQ(columns[0].y, columns[4].y) << "past its reach the column starts at the indent";
  EXPECT_GT(columns[0].x, columns[4].x) << "further left";
}

TEST(DrmLayoutTest, LinesWrapIntoRowsThatKeepTheBreakingRules) {
  CDrmPageLayout::Page page;
  page.alongEdge = 100;  // eight characters a row
  page.acrossView = 1000;
  struct Case {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> rows;
  };
  // Eight characters fit, then the break moves back if a rule forbids it. In the third row the
  // eighth character is the opening bracket, so the row ends after seven. In the fourth the ninth
  // is a full stop, so く leaves the first row to stand before it. W is 200 pixels wide and fits no
  // row, yet each row must take at least one character or the layout would not advance. For the
  // same reason a bracket alone on its row stays: moving it would leave the row empty.
  const Case cases[] = {
      {"a line that fits is one row", u"あいう", {u"あいう"}},
      {"eight characters a row", u"あいうえおかきくけこ", {u"あいうえおかきく", u"けこ"}},
      {"an opening bracket moves to the next row", u"あいうえおかき「くけ", {u"あいうえおかき", u"「くけ"}},
      {"a full stop takes the character before it along", u"あいうえおかきく。け",
       {u"あいうえおかき", u"く。け"}},
      {"a closing bracket too", u"あいうえおかきく」け", {u"あいうえおかき", u"く」け"}},
      {"a character wider than the row stands alone", u"aWb", {u"a", u"W", u"b"}},
      {"an opening bracket alone on its row stays", u"「W", {u"「", u"W"}},
  };
  for (const Case& c : cases) {
    CDrmPageLayout layout;
    const std::vector<std::u16string> lines = {c.line};
    Lay(layout, page, lines);
    EXPECT_EQ(c.rows, Rows(layout, lines)) << c.name;
  }
}

TEST(DrmLayoutTest, RowsStandBelowTheTitleAtTheirIndent) {
  CDrmPageLayout::Page page;
  page.left = 0;
  page.top = 3;
  page.alongEdge = 100;
  page.acrossView = 1000;
  CDrmPageLayout layout;
  const std::vector<std::u16string> lines = {u"あい", u"", u"あいうえおかきくけ"};
  const int extent = Lay(layout, page, lines, 18);
  // One row for あい, one of no characters for the empty line, and two for the nine characters of
  // the last line.
  ASSERT_EQ(4u, layout.RowPos().size());
  EXPECT_EQ(20, layout.TitleExtent());
  // Growing from 1: the title and its gap, then each row and a pixel.
  EXPECT_EQ(24, layout.RowPos()[0].x);
  EXPECT_EQ(3 + 26, layout.RowPos()[0].y);
  EXPECT_EQ(3 + 43, layout.RowPos()[1].y) << "an empty line takes no room";
  EXPECT_EQ(3 + 43, layout.RowPos()[2].y);
  EXPECT_EQ(3 + 60, layout.RowPos()[3].y);
  // The row starts at 6 + 18 = 24 and ends at 94, which leaves 70 pixels for seven characters; the
  // other two go to the fourth row.
  EXPECT_EQ(7, layout.RowLen()[2]) << "the indent narrows the row";
  // The title part of 26 and three rows of 17 make 77; the empty line adds nothing, and the page's
  // top of 3 is not counted in.
  EXPECT_EQ(77 + 2, extent);
  EXPECT_EQ(79, layout.ViewExtent()) << "a short record shrinks the view to itself";
  EXPECT_FALSE(layout.ScrollBarShown());
}

// Eight characters a row: an English word is not cut between rows but
// goes whole to the next one; a word longer than a row is cut where the
// row ends; Japanese text is cut anywhere.
TEST(DrmLayoutTest, RowsKeepEnglishWordsWhole) {
  CDrmPageLayout::Page page;
  page.alongEdge = 100;
  page.acrossView = 400;
  const struct {
    std::u16string line;
    // A blank stays at the end of the row before the break. Eight characters of the first line
    // would be "ab cdefg", which cuts a word, so the row goes back to "ab ". In the fourth line
    // the word has ten letters and would not fit a row of its own either, so it is cut at the
    // eighth character where it stands.
    std::vector<std::u16string> rows;
  } cases[] = {
      {u"ab cdefgh ij", {u"ab ", u"cdefgh ", u"ij"}},
      {u"(n) today; recently", {u"(n) ", u"today; ", u"recently"}},
      {u"abcdefghijk", {u"abcdefgh", u"ijk"}},
      {u"ab cdefghijkl", {u"ab cdefg", u"hijkl"}},
      {u"あいうえおかきくけこ", {u"あいうえおかきく", u"けこ"}},
  };
  for (const auto& c : cases) {
    CDrmPageLayout layout;
    const std::vector<std::u16string> lines = {c.line};
    Lay(layout, page, lines);
    EXPECT_EQ(c.rows, Rows(layout, lines)) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(DrmLayoutTest, ALongRecordShowsTheScrollBarAndNarrowsTheRows) {
  CDrmPageLayout::Page page;
  page.alongEdge = 100;
  page.acrossView = 60;
  page.scrollBar = 20;
  CDrmPageLayout layout;
  const std::vector<std::u16string> lines = {u"あいうえおかきくけこさしすせそたちつてと"};
  const int extent = Lay(layout, page, lines);
  // At full width the twenty characters take three rows, 26 + 51 + 2 = 79, more than the 60 in
  // view, so the bar is needed. It takes 20 of the 88 pixels, and the text has to be wrapped again
  // at the 68 left: rows of 6, 6, 6 and 2.
  EXPECT_TRUE(layout.ScrollBarShown());
  EXPECT_EQ(6, layout.RowLen()[0]) << "two characters fewer beside the scroll bar";
  EXPECT_EQ(4u, layout.RowPos().size());
  EXPECT_EQ(1 + 25 + 4 * 17 + 2, extent);
  // A record longer than the view leaves the view at the size given, unlike a short one, which
  // shrinks it.
  EXPECT_EQ(60, layout.ViewExtent());
}

TEST(DrmLayoutTest, VerticalRecordsFillColumnsFromTheRight) {
  CDrmPageLayout::Page page;
  page.vertical = true;
  page.top = 4;
  page.alongEdge = 100;
  page.acrossView = 1000;
  CDrmPageLayout layout;
  const std::vector<std::u16string> lines = {u"あいうえおかきくけこ"};
  // Ten characters make columns of eight and two, so the width is 62 and the columns stand at 36
  // and 19.
  const int width = Lay(layout, page, lines);
  ASSERT_EQ(2u, layout.RowPos().size());
  EXPECT_EQ(1 + 25 + 2 * 17 + 2, width);
  // The title column is the rightmost: the first column begins after it.
  EXPECT_EQ(width - 26, layout.RowPos()[0].x);
  EXPECT_EQ(width - 43, layout.RowPos()[1].x);
  // Down the page the column starts at the top of 4 plus the margin of 6.
  EXPECT_EQ(4 + 6, layout.RowPos()[0].y);
  EXPECT_EQ(u"けこ", Rows(layout, lines)[1]);
}

TEST(DrmLayoutTest, LinesAreDrawnInRunsOfOneWordWithResourcesAlone) {
  const DWORD words[] = {0x8000, 0x8000, 0x100000, 0x10, 0x10, 0x20, 0x8000};
  // Each pair is a start and a count. The two leading 0x8000 words join into one run, but the two
  // 0x10 words stay apart although they are equal, since each stands for a resource drawn by
  // itself. The last 0x8000 cannot join the first ones across the words between them.
  const std::vector<std::pair<size_t, size_t>> runs = {{0, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
  EXPECT_EQ(runs, DrmTextRuns(words, std::size(words)));
  EXPECT_TRUE(DrmTextRuns(words, 0).empty());
}

TEST(DrmLayoutTest, ScrollingStopsAPageBeforeTheEnd) {
  struct Case {
    const char* name;
    // A line is 10 and a page is the page size of 100, and each result is held between 0 and 200:
    // 195 + 10 is cut to 200, 5 - 10 to 0, and 150 + 100 to 200.
    int code, position, expected;
  };
  // Range 0-300, a page of 100: the last position is 200.
  const Case cases[] = {
      {"a line forward", 1, 50, 60},
      {"a line forward less than ten before the end", 1, 195, 200},
      {"a line back at the top", 0, 5, 0},
      {"a page forward", 3, 150, 200},
      {"a page back", 2, 150, 50},
      {"to the top", 6, 120, 0},
      {"to the end", 7, 0, 200},
      {"the thumb", 5, 0, 180},
      {"an unknown request", 8, 42, 42},
  };
  for (const Case& c : cases) {
    // The last argument is the thumb's position, 180, which the other requests must ignore.
    EXPECT_EQ(c.expected, DrmScrollPosition(c.code, c.position, 300, 100, 180)) << c.name;
  }
  EXPECT_EQ(200, DrmScrollPosition(4, 0, 300, 100, 250)) << "the thumb beyond the end";
}

TEST(DrmLayoutTest, AWordChoosesItsFontAndWhetherTheWindowKeepsIt) {
  const std::string mincho = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";
  const std::string gothic = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
  struct Case {
    const char* name;
    DWORD attribute;
    // In this table the role goes up by one when 0x8000 marks the text as ASCII: 0x100000 gives 2
    // and 0x108000 gives 3. A role of 0 or more names a font the window keeps and shares between
    // words, so equal roles must mean equal fonts.
    int role;
    std::string face;
    int charset, height, weight, italic;
  };
  const Case cases[] = {
      {"plain Japanese", 0, 0, gothic, 128, -14, 0, 0},
      {"plain ASCII", 0x8000, 1, "Times New Roman", 1, -14, 0, 0},
      {"BL Japanese", 0x100000, 2, mincho, 128, -14, 0, 0},
      {"BL ASCII is bold", 0x108000, 3, "Times New Roman", 1, -14, 700, 0},
      {"IL ASCII is italic", 0x128000, 5, "Times New Roman", 1, -14, 0, 1},
      {"IL Japanese", 0x120000, 4, mincho, 128, -14, 0, 0},
      {"HO is small", 0x140000, 6, mincho, 128, -8, 0, 0},
  };
  const DrmEngineFont none;
  for (const Case& c : cases) {
    const DrmFontChoice f = DrmCommentFont(c.attribute, false, false, none);
    EXPECT_EQ(c.role, f.role) << c.name;
    EXPECT_EQ(c.face, f.face) << c.name;
    EXPECT_EQ(c.charset, f.charset) << c.name;
    EXPECT_EQ(c.height, f.height) << c.name;
    EXPECT_EQ(c.weight, f.weight) << c.name;
    EXPECT_EQ(c.italic, f.italic) << c.name;
  }
  // The engine's data: an extension style gets a font of its own; italic
  // never reaches styled Japanese text.
  DrmEngineFont engine;
  // The engine's font data counts as present through this flag; the empty one used above leaves
  // the built-in choices in force.
  engine.has = true;
  engine.face = "EngineFace";
  engine.height = -20;
  engine.italic = 1;
  const DrmFontChoice ext = DrmCommentFont(0x05000000, false, false, engine);
  // A role of -1 marks a font the window does not keep, because its look depends on the engine's
  // data.
  EXPECT_EQ(-1, ext.role);
  EXPECT_EQ("EngineFace", ext.face);
  EXPECT_EQ(1, ext.charset);
  EXPECT_EQ(-20, ext.height);
  EXPECT_EQ(0, DrmCommentFont(0x100000, false, false, engine).italic);
  EXPECT_EQ(1, DrmCommentFont(0x108000, false, false, engine).italic);
  // Vertical text turns the faces; roman ones only with the text module.
  const DrmFontChoice vertical = DrmCommentFont(0, true, false, none);
  // Windows names the turned variant of a face, meant for vertical writing, with a leading "@".
  EXPECT_EQ("@" + gothic, vertical.face);
  // Escapement is in tenths of a degree, so this is 270 degrees, text running downwards.
  EXPECT_EQ(2700, vertical.escapement);
  EXPECT_EQ("Times New Roman", DrmCommentFont(0x8000, true, false, none).face);
  EXPECT_EQ("@Times New Roman", DrmCommentFont(0x8000, true, true, none).face);
}

TEST(DrmLayoutTest, ExternalCharactersTakeTheFaceOfTheirKind) {
  tag_GaijiInfo info;
  info.fontKind = 2;
  info.charsetKind = 0;
  // One choice is reused for the calls below, so each successful call has to set the fields that
  // are checked after it.
  DrmFontChoice f;
  ASSERT_TRUE(DrmGaijiFont(info, 0, "Face2", false, false, &f));
  EXPECT_EQ(8, f.role) << "kept as the window's face 2";
  EXPECT_EQ("Face2", f.face);
  EXPECT_EQ(1, f.charset);
  ASSERT_TRUE(DrmGaijiFont(info, 0x100000, "Face2", false, false, &f));
  EXPECT_EQ(-1, f.role) << "a style makes one for the character";
  // The style word 0x100000 makes this character bold, whereas DrmCommentFont leaves Japanese text
  // of that style at weight 0.
  EXPECT_EQ(700, f.weight);

  tag_GaijiInfo small;
  // The name is what marks the character as a superscript: the height becomes -7, half of the
  // usual -14, and the face is italic.
  std::strcpy(small.szName, "supita");
  small.fontKind = 0;
  small.charsetKind = 2;
  ASSERT_TRUE(DrmGaijiFont(small, 0, nullptr, false, false, &f));
  EXPECT_EQ(-7, f.height) << "a superscript is half height";
  EXPECT_EQ(1, f.italic);
  EXPECT_EQ(128, f.charset);
  // The charset kind picks the face and the charset together: 2 gave charset 128 above, 1 gives
  // the roman face with charset 0. Font kind 0 needs no face name, so null is passed.
  small.charsetKind = 1;
  ASSERT_TRUE(DrmGaijiFont(small, 0, nullptr, false, false, &f));
  EXPECT_EQ("Times New Roman", f.face);
  EXPECT_EQ(0, f.charset);
  small.fontKind = 5;
  // A font kind of 5 is refused by the return value, so a caller has to test that before it uses
  // the choice.
  EXPECT_FALSE(DrmGaijiFont(small, 0, nullptr, false, false, &f));
}

TEST(DrmLayoutTest, TheWindowStandsBesideTheCandidatesWhereTheWorkAreaHasRoom) {
  const RECT work{0, 0, 1000, 700};
  const SIZE size{300, 200};
  struct Case {
    const char* name;
    RECT candidate;
    bool vertical;
    // The second row would reach 900 + 300 = 1200, beyond 1000, so the window goes to 650 - 300 =
    // 350. In vertical text its right edge meets that of the candidates, 600 - 300 = 300; below
    // them the last row would reach 600 + 200 = 800, beyond 700, so the window goes above, at 300
    // - 200 = 100.
    POINT at;
  };
  const Case cases[] = {
      {"to the right, same top", {100, 50, 400, 300}, false, {400, 50}},
      {"no room on the right: to the left", {650, 50, 900, 300}, false, {350, 50}},
      {"vertical: below, right-aligned", {500, 100, 600, 400}, true, {300, 400}},
      {"vertical without room below: above", {500, 300, 600, 600}, true, {300, 100}},
  };
  for (const Case& c : cases) {
    const POINT at = DrmWindowPos(size, c.candidate, work, c.vertical);
    EXPECT_EQ(c.at.x, at.x) << c.name;
    EXPECT_EQ(c.at.y, at.y) << c.name;
  }
}

TEST(DrmLayoutTest, ExternalCharactersSoundPicturesAndClippedTitles) {
  tag_GaijiInfo two;
  two.byteCount = 2;
  two.code = 0x1A1;
  // Filled with a letter so that the zero first byte is seen to be written and not merely left
  // over.
  char out[2] = {'x', 'x'};
  EXPECT_EQ(2, DrmGaijiText(two, out));
  EXPECT_EQ(0, out[0]) << "a two-byte character draws a zero first byte";
  // The low byte of 0x1A1; the cast is needed because a signed char holds it as a negative number,
  // which would not equal 0xA1.
  EXPECT_EQ(static_cast<char>(0xA1), out[1]);
  tag_GaijiInfo one;
  one.byteCount = 1;
  one.code = 0x41;
  EXPECT_EQ(1, DrmGaijiText(one, out));
  EXPECT_EQ('A', out[0]);
  one.byteCount = 0;
  EXPECT_EQ(0, DrmGaijiText(one, out)) << "no bytes, nothing drawn";

  EXPECT_STREQ("SoundBMP", DrmSoundPictureName(-23));
  EXPECT_STREQ("SoundBMP_L", DrmSoundPictureName(-24));
  // The size counts without its sign, and 24 is where the large picture begins, as 23 still takes
  // the small one.
  EXPECT_STREQ("SoundBMP_L", DrmSoundPictureName(24));

  auto tenEach = [](const std::u16string& s) { return static_cast<int>(s.size()) * 10; };
  EXPECT_EQ(u"abcdef", DrmClipText(u"abcdef", 60, tenEach));
  // Three characters and the ellipsis take 40 pixels; a fourth would make it 50, more than 45.
  EXPECT_EQ(u"abc\u2026", DrmClipText(u"abcdef", 45, tenEach));
  EXPECT_EQ(u"a", DrmClipText(u"abcdef", 15, tenEach)) << "no room for an ellipsis after a character";
  EXPECT_EQ(u"", DrmClipText(u"abcdef", 5, tenEach));
  // The pair counts as two units here, so it fills 20 of the 25 pixels and the ellipsis no longer
  // fits. Cutting between its halves would leave an invalid string.
  EXPECT_EQ(u"\U0001F600", DrmClipText(u"\U0001F600b", 25, tenEach)) << "a surrogate pair is one character";
}

TEST(DrmLayoutTest, AStyleColourIsBlendedAgainstTextAndBackground) {
  // Colour words are 0x00BBGGRR.
  const struct {
    const char* what;
    // Per channel the result is text + target * (background - text) / 255. With white text on
    // black, red gives 255 - 255 = 0 and the other channels stay at 255, hence 0xFFFF00. A result
    // equal to the text or the background would be invisible or unstyled, so half the difference,
    // 127 or 0x7F, is used. That test is on the whole colour: in the first row red alone equals
    // the background's channel and is kept.
    COLORREF target, text, background, blended;
  } cases[] = {
      {"red on white with black text", 0x0000FF, 0x000000, 0xFFFFFF, 0x0000FF},
      {"on black with white text the target is inverted", 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00},
      {"landing on the text colour: half the difference", 0x000000, 0x000000, 0xFFFFFF, 0x7F7F7F},
      {"landing on the background: half the difference", 0xFFFFFF, 0x000000, 0xFFFFFF, 0x7F7F7F},
  };
  for (const auto& c : cases) EXPECT_EQ(c.blended, compute_color(c.target, c.text, c.background)) << c.what;
}

}  // namespace
