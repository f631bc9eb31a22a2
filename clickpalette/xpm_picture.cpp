/*
 * Builds XPM text in memory: a header, one line per colour, then one string per pixel row. Colour
 * lines and pixels take their keys from the same function, so equal indexes match. A separate test
 * tells whether a point lies on a small scaled glyph.
 */
#include "clickpalette/xpm_picture.h"

#include <cstdio>

namespace {

const char kKeyChars[] =
    ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:<>,/?|~^";

// Writes index in base 82, padded in front with '.': 83 with cpp 2 gives "##". One character tells
// only 82 colours apart.
std::string Key(int index, int cpp) {
  const int base = sizeof kKeyChars - 1;
  std::string key;
  for (int i = 0; i < cpp; ++i) {
    key.insert(key.begin(), kKeyChars[index % base]);
    index /= base;
  }
  return key;
}

}  // namespace

XpmPicture::XpmPicture(int width, int height, int cpp, const std::vector<std::string>& colours,
                       const std::function<int(int, int)>& pixel) {
  char header[64];
  snprintf(header, sizeof header, "%d %d %zu %d", width, height, colours.size(), cpp);
  lines_.push_back(header);
  for (size_t i = 0; i < colours.size(); ++i) {
    lines_.push_back(Key(static_cast<int>(i), cpp) + " c " + colours[i]);
  }
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += Key(pixel(x, y), cpp);
    lines_.push_back(row);
  }
  // Waits until lines_ is complete, because growth moves the strings and can invalidate their
  // c_str().
  for (const std::string& l : lines_) pointers_.push_back(l.c_str());
  pointers_.push_back(nullptr);
}

bool XpmGlyphAt(char glyph, int x, int y, int scale) {
  static const char* const kExclaim[7] = {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."};
  static const char* const kQuestion[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
  static const char* const kInfo[7] = {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};
  static const char* const kCross[7] = {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."};
  const char* const* rows = glyph == '!' ? kExclaim : glyph == '?' ? kQuestion : glyph == 'i' ? kInfo : kCross;
  // Must precede the division, which rounds toward zero: x = -1 at scale 2 would land in column 0.
  if (x < 0 || y < 0 || scale <= 0) return false;
  int gx = x / scale, gy = y / scale;
  return gx < 5 && gy < 7 && rows[gy][gx] == '#';
}
