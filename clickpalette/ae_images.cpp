// The four built-in pictures of the window layer (ids 1 to 4): stop,
// question, warning and information signs, 48 x 48 pixels, each in a
// full-colour form (two characters per pixel) and a low-colour form (one
// character per pixel, 17 colour entries).
#include <cmath>
#include <memory>
#include <vector>

#include "clickpalette/ae_dep.h"
#include "clickpalette/xpm_picture.h"

namespace {

const int kSize = 48;

// 17 entries: transparent, black, white and 14 more.
const std::vector<std::string> kColours = {
    "None",    "#000000", "#FFFFFF", "#D01010", "#801010", "#2050C0", "#103080", "#F0C000",
    "#907000", "#808080", "#C0C0C0", "#40A040", "#E08080", "#8090E0", "#F8E080", "#404040",
    "#F0F0F0"};
enum { kNone, kBlack, kWhite, kRed, kDarkRed, kBlue, kDarkBlue, kYellow, kDarkYellow };

int SignPixel(int sign, int x, int y) {
  const double cx = 23.5, cy = 23.5;
  const double d = std::hypot(x - cx, y - cy);
  char glyph = sign == 1 ? 'x' : sign == 2 ? '?' : sign == 3 ? '!' : 'i';
  const int scale = 4;
  const int gx = x - (24 - 10), gy = y - (24 - 14) + (sign == 3 ? 4 : 0);
  if (sign == 3) {
    // A triangle with its apex at the top.
    double half = (y - 4) * 0.55;
    bool inside = y >= 4 && y <= 44 && std::fabs(x - cx) <= half;
    bool edge = inside && (y >= 42 || std::fabs(x - cx) >= half - 2);
    if (!inside) return kNone;
    if (edge) return kDarkYellow;
    return XpmGlyphAt(glyph, gx, gy, scale) ? kBlack : kYellow;
  }
  if (d > 22.5) return kNone;
  int fill = sign == 1 ? kRed : kBlue;
  int rim = sign == 1 ? kDarkRed : kDarkBlue;
  if (d > 20.5) return rim;
  return XpmGlyphAt(glyph, gx, gy, scale) ? kWhite : fill;
}

struct Sign {
  std::unique_ptr<XpmPicture> full, low;
};

}  // namespace

void AedpP_RegistBuiltinImages() {
  // Made once and kept for the process with the registry that points at them.
  static std::vector<Sign> signs;
  if (signs.empty()) {
    for (int sign = 1; sign <= 4; ++sign) {
      auto pixel = [sign](int x, int y) { return SignPixel(sign, x, y); };
      Sign s;
      s.full = std::make_unique<XpmPicture>(kSize, kSize, 2, kColours, pixel);
      s.low = std::make_unique<XpmPicture>(kSize, kSize, 1, kColours, pixel);
      signs.push_back(std::move(s));
    }
  }
  for (int sign = 1; sign <= 4; ++sign) {
    Aedp_RegistXpm(sign, nullptr, signs[sign - 1].full->Lines(), signs[sign - 1].low->Lines());
  }
}
