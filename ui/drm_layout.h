// The reference window's own page layout and the rules its drawing follows:
// rows (or columns of vertical text) wrapped from the display lines with
// their indents and line-breaking rules, the narrow form of an external
// character, the sound picture and the title cut to a width. The window
// measures; these decide.
#ifndef QUIB_UI_DRM_LAYOUT_H
#define QUIB_UI_DRM_LAYOUT_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"

struct tag_GaijiInfo;

// Room a row keeps free beyond its text, and a row's inset across the page.
constexpr int kRowSlack = 12;
constexpr int kRowInset = 6;

// Where a row starts: x and y in the page, the display line it belongs to
// and the offset in that line where its text starts.
struct DrmRowPos {
  int x;
  int y;
  int line;
  int offset;
};

// Whether the row must not end at `index` of the text: the character there
// opens a bracket, or (unless `noNext`) the next one closes one or is
// punctuation. 0 at or beyond the length.
int DrmNeedsCR(const WCHAR* text, size_t index, size_t length, int noNext);

class CDrmPageLayout {
 public:
  // Extents of a piece of text: along the rows, and across them (the row's
  // height in horizontal text, its width in vertical text).
  struct Extent {
    int along = 0;
    int across = 0;
  };
  // Measures `count` characters of display line `line` from `from`.
  using Measure = std::function<Extent(size_t line, size_t from, size_t count)>;

  struct Page {
    bool vertical = false;
    int left = 0;  // where the page starts in the window
    int top = 0;
    int alongEdge = 0;   // the right edge (horizontal) or the bottom edge (vertical)
    int acrossView = 0;  // the bottom (horizontal) or the width (vertical) that shows without scrolling
    int marginBefore = 0;  // the contents margins along the rows
    int marginAfter = 0;
    int scrollBar = 0;  // what the scroll bar takes along the rows once it shows
  };

  // What a character is to the layout: text, a picture kept in its row, or
  // a picture the rows of a wrapped line flow beside.
  enum { kText = 0, kPicture = 1, kFoldingPicture = 2 };
  using Kind = std::function<int(size_t line, size_t index)>;

  // Lays the title and lines out. `lines` are the display lines; `indent`
  // gives a line's indent in pixels (0 for none); `kind` tells pictures
  // (none without it). A folding picture at the start or (after text) the
  // end of a line that wraps becomes a row of its own, one character long,
  // at the line's start across the rows; the rows stand beside it, narrowed
  // by its extent, after it for a leading picture. Answers the extent
  // across the rows that the content needs.
  int Layout(const Page& page, const std::u16string& title, const std::vector<std::u16string>& lines,
             const std::function<int(size_t line)>& indent, const Measure& measure, const Measure& measureTitle,
             const Kind& kind = nullptr);

  const std::vector<DrmRowPos>& RowPos() const { return m_rowPos; }
  const std::vector<int>& RowLen() const { return m_rowLen; }
  int TitleExtent() const { return m_nTitle; }
  // The extent that shows: the smaller of the view and the content.
  int ViewExtent() const { return m_nView; }
  bool ScrollBarShown() const { return m_bScrollBar; }

 private:
  bool Pass(const Page& page, bool first, const std::u16string& title, const std::vector<std::u16string>& lines,
            const std::function<int(size_t)>& indent, const Measure& measure, const Measure& measureTitle,
            const Kind& kind);

  std::vector<DrmRowPos> m_rowPos;
  std::vector<int> m_rowLen;
  int m_nGrow = 1;
  int m_nTitle = 0;
  int m_nView = 0;
  bool m_bScrollBar = false;
};

// The runs a line is drawn and measured in: characters of one attribute
// word, a resource character always alone. Each run is (start, length).
std::vector<std::pair<size_t, size_t>> DrmTextRuns(const DWORD* words, size_t count);

// The scroll position a scroll request gives in page mode: 0/1 back and
// forward by ten pixels, 2/3 by a page, 6/7 to either end, 4/5 to
// `track`; the position never passes the range's maximum less a page.
int DrmScrollPosition(int code, int position, int maximum, int page, int track);

// The font of a run. `role` names the window's cached font it is (0
// default, 1 default roman, 2 BL, 3 BL roman, 4 IL, 5 IL roman, 6 HO, 7-10
// the external-character faces 1-4), or -1 for a font made for the run
// alone.
struct DrmFontChoice {
  int role = 0;
  std::string face;  // system code page; "@" in front for vertical text
  int charset = 0;
  int height = -14;
  int weight = 0;
  int italic = 0;
  int underline = 0;
  int escapement = 0;
};
// What the dictionary engine gives for a word's font: values of -1 (and
// an empty face) are not given; `has` is false when it gives nothing.
struct DrmEngineFont {
  bool has = false;
  std::string face;
  int height = -1;
  int weight = -1;
  int italic = -1;
  int underline = -1;
};
// `textModule`: the outside text-drawing module is loaded (vertical roman
// faces then get the "@" too).
DrmFontChoice DrmCommentFont(DWORD attribute, bool vertical, bool textModule, const DrmEngineFont& engine);
// The font of an external character (`face` the file's face of its kind);
// false when it has none.
bool DrmGaijiFont(const tag_GaijiInfo& info, DWORD attribute, const char* face, bool vertical, bool textModule,
                  DrmFontChoice* out);

// Where the reference window stands beside the candidate window: for
// horizontal text at its right edge, top-aligned (left of it when the work
// area has no room there); for vertical text (or a flipped window) below
// it, right-aligned (above it without room).
POINT DrmWindowPos(SIZE size, const RECT& candidate, const RECT& workArea, bool vertical);

// The 8-bit text drawn for an external character: its code's low byte,
// after a zero byte for a two-byte code. The number of bytes to draw (0:
// nothing).
int DrmGaijiText(const tag_GaijiInfo& info, char out[2]);

// The sound picture for text of the engine's font height.
const char* DrmSoundPictureName(int fontHeight);

// The text cut to `width`: the last characters give way to an ellipsis
// while at least one character stands before it; else the first character
// alone, or nothing when even that is too wide.
std::u16string DrmClipText(const std::u16string& text, int width,
                           const std::function<int(const std::u16string&)>& measure);

#endif  // QUIB_UI_DRM_LAYOUT_H
