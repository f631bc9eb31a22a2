// The arithmetic of laying the composition out into its windows: how much
// of the text fits on a line window, and the size and place of the default
// composition window below the application window.
#ifndef QUIB_UI_COMP_LAYOUT_H
#define QUIB_UI_COMP_LAYOUT_H

#include <functional>

#include "platform/win_define.h"

// The width of the first `units` units of a text.
using CompMeasure = std::function<int(const WCHAR* text, int units)>;

// The units of the longest start of text (count units) whose width fits in
// room, found by halving; a surrogate pair is never split. With takeOne
// (a composition form given by a point), a line that fits nothing still
// takes one character.
int FitCompLine(const WCHAR* text, int count, int room, const CompMeasure& width, bool takeOne);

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

#endif  // QUIB_UI_COMP_LAYOUT_H
