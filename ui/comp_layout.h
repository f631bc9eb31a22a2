// The arithmetic of laying the composition out into its windows: how much
// of the text fits on a line window, and the size and place of the default
// composition window below the application window.
#ifndef QUIB_UI_COMP_LAYOUT_H
#define QUIB_UI_COMP_LAYOUT_H

#include <functional>
#include <vector>

#include "platform/win_define.h"

// The width of the first `units` units of a text.
using CompMeasure = std::function<int(const WCHAR* text, int units)>;

// The units of the longest start of text (count units) whose width fits in
// room, found by halving; a surrogate pair is never split. With takeOne
// (a composition form given by a point), a line that fits nothing still
// takes one character.
int FitCompLine(const WCHAR* text, int count, int room, const CompMeasure& width, bool takeOne);

// The extent of the first `units` units of a text on one line: width along
// the line (the run length in vertical writing) and line height.
using CompExtent = std::function<SIZE(const WCHAR* text, int units)>;

// Where the composition goes when the application gives its form: the
// start point and the area (screen coordinates), the form's style bits
// (CFS_RECT 1, CFS_POINT 2) and the writing direction.
struct CompForm {
  POINT start;
  RECT area;
  DWORD style;
  bool vertical;
};

// One line window's share: its first unit, its units and its rectangle.
struct CompLine {
  int first;
  int units;
  RECT rect;
};

// Lays the text out into at most ten line windows from the form's start
// point: each line as much as fits up to the area's edge, the next one
// from the area's left (top in vertical writing). The first time a line
// passes the area's bottom (left edge in vertical writing) onFull is asked
// for the form anew, as the application may move it, and the layout starts
// again; a second overflow is accepted. A first line that takes nothing is
// left out. Text beyond ten lines is not laid out.
std::vector<CompLine> LayoutCompLines(const WCHAR* text, int units, const CompForm& form, const CompExtent& extent,
                                      const std::function<CompForm()>& onFull);

struct DefaultCompPlace {
  int charsPerLine;
  int clientWidth;
  int lines;
  RECT window;
};

// The default composition window for a text of textWidth pixels: lines of
// at most 25 full-width characters (two system characters each) across the
// work area, as many lines as the text needs plus one, left-aligned with
// the application window and one pixel below it, kept inside the work area.
DefaultCompPlace PlaceDefaultComp(int textWidth, SIZE nonClient, int sysCharWidth, int lineHeight, const RECT& work,
                                  const RECT& application);

// The caret of the default composition window: shown only while the text
// is still being typed (no clause converted, where the focused clause
// marks the place instead), at the top-left of the character at `cursor`
// (a unit index; within a surrogate pair, before the pair), or after the
// last character, laid out as the window paints: a character that does not
// fit the client width starts the next line, and so does a caret at the
// end with no room left on its line. Its height is the line's.
struct CompCaret {
  bool shown;
  POINT at;
  int height;
};
CompCaret PlaceDefaultCompCaret(const WCHAR* text, int units, int cursor, bool converted, int clientWidth,
                                int caretWidth, const CompExtent& extent);

#endif  // QUIB_UI_COMP_LAYOUT_H
