// Small pictures drawn in code and kept as XPM text for the process: the
// built-in images are described by shapes here, not stored as pixel blobs.
#pragma once

#include <functional>
#include <string>
#include <vector>

class XpmPicture {
 public:
  // colours[i] is an XPM colour ("None", "#RRGGBB"); pixel(x, y) gives an
  // index into it. Keys take charsPerPixel characters.
  XpmPicture(int width, int height, int charsPerPixel, const std::vector<std::string>& colours,
             const std::function<int(int x, int y)>& pixel);
  // The XPM lines, valid as long as the picture lives.
  const char** Lines() { return pointers_.data(); }

 private:
  std::vector<std::string> lines_;
  std::vector<const char*> pointers_;
};

// A 5 x 7 glyph ('!', '?', 'i', 'x') scaled to a square of size cells,
// tested at (x, y) relative to its top-left corner.
bool XpmGlyphAt(char glyph, int x, int y, int scale);
