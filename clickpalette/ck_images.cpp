/*
 * Draws the palette's two pictures from arithmetic on pixel coordinates and registers them with
 * the window layer. Each pixel function returns an index into the colour list it is paired with,
 * where 0 is None, so the order of a list and its function must change together.
 */
#include "clickpalette/ck_images.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clickpalette/ae_dep.h"
#include "clickpalette/xpm_picture.h"

namespace {

// A down-pointing triangle.
int MenuFacePixel(int x, int y) {
  // Row 5 spans x 2 to 12 and row 10 is the single pixel x 7.
  if (y < 5 || y > 10) return 0;
  int half = 10 - y;
  return std::abs(x - 7) <= half ? 1 : 0;
}

// Tiles of a character palette in a 3 x 3 grid over a shaded ground.
bool InTile(int x, int y) {
  // The pitch is 13: 11 pixels of tile and 2 of gap, so tiles start at 6, 19 and 32.
  int tx = (x - 6) % 13, ty = (y - 6) % 13;
  return x >= 6 && y >= 6 && x < 45 && y < 45 && tx < 11 && ty < 11;
}
bool OnMark(int x, int y) {
  int tx = (x - 6) % 13, ty = (y - 6) % 13;
  return (ty == 5 && tx >= 3 && tx <= 7) || (tx == 5 && ty >= 3 && ty <= 7);
}

const int kShades = 153;  // with None, black and white: 156 colours

int IconPixel(int x, int y) {
  if (x == 0 || y == 0 || x == 47 || y == 47) return 1;
  if (InTile(x, y)) return OnMark(x, y) ? 1 : 2;
  // Distance from the top left corner picks the shade; even a ratio of 1 gives 3 + 152 = 155, the
  // last of the 156 colours.
  double d = std::hypot(x, y) / std::hypot(47, 47);
  return 3 + static_cast<int>(d * (kShades - 1) + 0.5);
}

int IconLowPixel(int x, int y) {
  if (x == 0 || y == 0 || x == 47 || y == 47) return 1;
  if (InTile(x, y)) return OnMark(x, y) ? 1 : 2;
  return 3 + (x + y) * 3 / 95;  // three blues
}

struct Images {
  std::unique_ptr<XpmPicture> face, icon, iconLow;
  Images() {
    face = std::make_unique<XpmPicture>(16, 16, 1, std::vector<std::string>{"None", "#000000"},
                                        MenuFacePixel);
    std::vector<std::string> colours = {"None", "#000000", "#FFFFFF"};
    for (int i = 0; i < kShades; ++i) {
      char c[8];
      // The ramp runs from #285AFF at i = 0 to #C0BFFF at i = 152.
      snprintf(c, sizeof c, "#%02X%02XFF", 40 + i, 90 + i * 2 / 3);
      colours.push_back(c);
    }
    icon = std::make_unique<XpmPicture>(48, 48, 2, colours, IconPixel);
    iconLow = std::make_unique<XpmPicture>(
        48, 48, 1,
        std::vector<std::string>{"None", "#000000", "#FFFFFF", "#2060FF", "#4080FF", "#80A0FF",
                                 "#808080", "#C00000"},
        IconLowPixel);
  }
};

}  // namespace

void CkRegistImages() {
  // Made once and kept for the process with the registry that points at them.
  static Images images;
  Aedp_RegistXpm(kCkImageMenuFace, nullptr, images.face->Lines(), nullptr);
  Aedp_RegistXpm(kCkImageIcon, nullptr, images.icon->Lines(), images.iconLow->Lines());
}
