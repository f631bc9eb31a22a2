/*
 * Splits composition text into line rectangles and places the default composition window and its
 * caret. LayoutCompLines walks the text from the form's start point, asking FitCompLine how many
 * units each line takes, and may begin again with a form fetched from its callback.
 * PlaceDefaultComp sets the client width that PlaceDefaultCompCaret then needs to wrap characters.
 * Nothing is kept between calls, and text is measured through functions the caller supplies.
 */
#include "ui/comp_layout.h"

#include <algorithm>

#include "common/text_units.h"
#include "platform/imm.h"

using quibtext::IsHighSurrogate;

namespace {

// A character boundary strictly between low and high near n, or low when
// there is none.
int Between(const WCHAR* text, int low, int high, int n) {
  // A high surrogate just before n means n would split a pair, so n steps past the pair, or back
  // before it when that would reach high.
  if (n > 0 && IsHighSurrogate(text[n - 1])) n = n + 1 < high ? n + 1 : n - 1;
  return n > low && n < high ? n : low;
}

}  // namespace

// Halving relies on width not shrinking as units are added. With 8 units of width 10 and room 35,
// mid goes 4 (too wide), 2, 3, and the result is 3.
int FitCompLine(const WCHAR* text, int count, int room, const CompMeasure& width, bool takeOne) {
  if (count <= 0) return 0;
  if (width(text, count) <= room) return count;
  // low fits (0 always does), high does not.
  int low = 0, high = count;
  while (true) {
    const int mid = Between(text, low, high, low + (high - low) / 2);
    // No boundary between the bounds: they are one character apart.
    if (mid == low) break;
    if (width(text, mid) <= room) {
      low = mid;
    } else {
      high = mid;
    }
  }
  if (low == 0 && takeOne) return IsHighSurrogate(text[0]) && count > 1 ? 2 : 1;
  return low;
}

namespace {

constexpr DWORD kFormPoint = 2;
constexpr int kLineWindows = 10;

bool Inside(const RECT& area, POINT p) {
  return p.x >= area.left && p.x <= area.right && p.y >= area.top && p.y <= area.bottom;
}

}  // namespace

std::vector<CompLine> LayoutCompLines(const WCHAR* text, int units, const CompForm& given, const CompExtent& extent,
                                      const std::function<CompForm()>& onFull) {
  CompForm form = given;
  bool overflowed = false;
  for (;;) {
    std::vector<CompLine> lines;
    const RECT& area = form.area;
    int x = form.start.x, y = form.start.y;
    // A start outside the area yields no lines under CFS_RECT; otherwise only a start past the
    // line's far edge does.
    if (!Inside(area, form.start)) {
      if (form.style & CFS_RECT) return lines;
      if ((form.vertical ? area.bottom - y : area.right - x) < 0) return lines;
    }
    const CompMeasure width = [&](const WCHAR* t, int n) { return static_cast<int>(extent(t, n).cx); };
    int at = 0;
    bool restart = false;
    bool skippedFirst = false;
    while (static_cast<int>(lines.size()) < kLineWindows && at < units) {
      const int room = form.vertical ? area.bottom - y : area.right - x;
      const SIZE rest = extent(text + at, units - at);
      int count = units - at;
      if (rest.cx > room) count = FitCompLine(text + at, units - at, room, width, (form.style & kFormPoint) != 0);
      // An empty line still gets the line height, so its rectangle can be tested for overflow.
      const SIZE size = count ? extent(text + at, count) : SIZE{0, rest.cy};
      // In vertical writing x is the column's right edge, and columns advance leftwards.
      const RECT rect = form.vertical ? RECT{x - size.cy, y, x, y + size.cx} : RECT{x, y, x + size.cx, y + size.cy};
      const bool passes = form.vertical ? rect.left < area.left : rect.bottom > area.bottom;
      // The restart drops the lines gathered so far and checks the new start point again;
      // overflowed limits it to one.
      if (passes && !overflowed && onFull) {
        overflowed = true;
        form = onFull();
        restart = true;
        break;
      }
      // A first line that takes nothing gives its window to the next line.
      if (count > 0 || !lines.empty() || skippedFirst) {
        // Only one empty line is skipped. Later ones are stored, so the loop still ends at ten
        // windows when no character ever fits.
        lines.push_back(CompLine{at, count, rect});
      } else {
        skippedFirst = true;
      }
      at += count;
      // The next line starts at the area's edge.
      if (form.vertical) {
        y = area.top;
        x -= rest.cy;
      } else {
        x = area.left;
        y += rest.cy;
      }
    }
    if (!restart) return lines;
  }
}

DefaultCompPlace PlaceDefaultComp(int textWidth, SIZE nonClient, int sysCharWidth, int lineHeight, const RECT& work,
                                  const RECT& application) {
  DefaultCompPlace place{};
  const int unit = std::max(1, 2 * sysCharWidth);
  // A work area narrower than two system characters still takes one, so
  // that nothing divides by zero.
  place.charsPerLine = std::min(25, std::max(1, static_cast<int>((work.right - work.left - nonClient.cx) / unit)));
  place.clientWidth = place.charsPerLine * unit;
  const int width = place.clientWidth + nonClient.cx;
  // An exact fit gets a spare line: 400 pixels of text in a 400 pixel client gives 2, leaving room
  // for a caret that wraps at the end.
  place.lines = textWidth / place.clientWidth + 1;
  const int height = place.lines * lineHeight + nonClient.cy;
  int left = std::max(application.left, work.left);
  // Shifts left only if the whole width fits in the work area; otherwise the left edge stays put.
  if (left + width > work.right && work.right - width >= work.left) left = work.right - width;
  int top = application.bottom + 1;
  if (top + height > work.bottom) top = work.bottom - height;
  place.window = RECT{left, top, left + width, top + height};
  return place;
}

CompCaret PlaceDefaultCompCaret(const WCHAR* text, int units, int cursor, bool converted, int clientWidth,
                                int caretWidth, const CompExtent& extent) {
  CompCaret caret{false, POINT{0, 0}, 0};
  if (converted || units <= 0) return caret;
  int x = 0, y = 0, height = 0;
  for (int i = 0; i < units;) {
    const int n = IsHighSurrogate(text[i]) && i + 1 < units ? 2 : 1;
    const SIZE size = extent(text + i, n);
    // The x > 0 test keeps a character wider than the client from leaving a blank line before it.
    if (x > 0 && x + size.cx > clientWidth) {
      x = 0;
      y += size.cy;
    }
    height = size.cy;
    // With a pair at unit 0 and cursor 1, 0 + 2 > 1 holds, so the caret lands before the pair.
    if (i + n > cursor) return CompCaret{true, POINT{x, y}, height};
    x += size.cx;
    i += n;
  }
  if (x > 0 && x + caretWidth > clientWidth) {
    x = 0;
    y += height;
  }
  return CompCaret{true, POINT{x, y}, height};
}
