// mkfuncbmp: the function buttons' pictures, drawn at build time.
//
//   mkfuncbmp --font12 FULL HALF --font16 FULL HALF OUT RESOURCES...
//
// Each function with a name (string 1500 + n) or a key label (string 2000 +
// n, preferred: it is the short form) in the resource texts gets two
// masked pictures in mkres's text format: "B" + two hexadecimal digits,
// 16 x 16, with the label's first character in 12-pixel glyphs, and "L" +
// the same digits, 24 x 24, with it in 16-pixel glyphs; the rows with names
// of their own get the same under their names, each state of a switch
// (the switched-on ones drawn on a pressed face).
//
// The glyphs come from the bitmap fonts named on the command line, read
// as they are stored (no scaling, no hinting, no font matching): the
// pictures are the same on every build machine that has the same font
// files, whatever else is installed there. FULL is a JIS X 0208 font, HALF
// a JIS X 0201 one.
//
// The resource texts may also name pictures of their own ("picture NAME
// SIZE TEXT"): each is drawn the same way, SIZE 16 with the 12-pixel
// glyphs, 24 with the 16-pixel ones.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "mkfuncbmp: " << message << "\n";
  std::exit(1);
}

// One fixed-size bitmap font, addressed by its own character codes.
class BitmapFont {
 public:
  BitmapFont(FT_Library library, const std::string& path) : path_(path) {
    if (FT_New_Face(library, path.c_str(), 0, &face_)) Fail("cannot read the font " + path);
    if (face_->num_fixed_sizes < 1 || FT_Select_Size(face_, 0)) Fail(path + " is not a bitmap font");
    if (face_->num_charmaps < 1 || FT_Set_Charmap(face_, face_->charmaps[0])) Fail(path + " has no character map");
  }
  ~BitmapFont() { FT_Done_Face(face_); }
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  int Height() const { return static_cast<int>(face_->size->metrics.height >> 6); }

  // Sets the glyph's pixels into canvas with its cell's top left at (x, y);
  // the advance, or 0 when the font has no such character.
  int Draw(unsigned code, std::vector<std::string>& canvas, int x, int y, char ink) {
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    if (!index || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT)) return 0;
    const FT_GlyphSlot g = face_->glyph;
    if (g->format != FT_GLYPH_FORMAT_BITMAP || g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      Fail(path_ + " does not hold one-bit glyphs");
    }
    const int ascent = static_cast<int>(face_->size->metrics.ascender >> 6);
    for (unsigned r = 0; r < g->bitmap.rows; ++r) {
      const unsigned char* row = g->bitmap.buffer + static_cast<long>(r) * g->bitmap.pitch;
      for (unsigned c = 0; c < g->bitmap.width; ++c) {
        if (!(row[c / 8] & (0x80 >> (c % 8)))) continue;
        const int px = x + g->bitmap_left + static_cast<int>(c);
        const int py = y + ascent - g->bitmap_top + static_cast<int>(r);
        if (py >= 0 && py < static_cast<int>(canvas.size()) && px >= 0 &&
            px < static_cast<int>(canvas[py].size())) {
          canvas[py][px] = ink;
        }
      }
    }
    return static_cast<int>(g->advance.x >> 6);
  }

 private:
  std::string path_;
  FT_Face face_ = nullptr;
};

// The first character of a UTF-8 text in EUC-JP: a JIS X 0208 code
// (full-width), a JIS X 0201 code (half-width) and the bytes it took.
struct JisChar {
  bool full = false;
  unsigned code = 0;
  size_t bytes = 0;
};

JisChar FirstChar(const std::string& text) {
  JisChar out;
  if (text.empty()) return out;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (n > text.size()) return out;
  iconv_t cd = iconv_open("EUC-JP", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("no UTF-8 to EUC-JP conversion");
  std::string in = text.substr(0, n);
  char buffer[8] = {};
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return out;
  const size_t got = sizeof buffer - dstLeft;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(buffer[i]); };
  out.bytes = n;
  if (got == 1) {
    out.code = b(0);
  } else if (got == 2 && b(0) == 0x8E) {
    out.code = b(1);
  } else if (got == 2) {
    out.full = true;
    out.code = ((b(0) & 0x7Fu) << 8) | (b(1) & 0x7Fu);
  } else {
    out.bytes = 0;  // JIS X 0212: neither font has it
  }
  return out;
}

struct Fonts {
  BitmapFont* full;
  BitmapFont* half;
};

// A button face of size x size: a frame, the face and the label centred on
// it (the first full-width character, or the first two half-width ones).
// Corners stay transparent.
std::vector<std::string> Face(int size, const std::string& label, Fonts fonts, bool pressed) {
  const char faceInk = pressed ? 'p' : 'f';
  const char textInk = pressed ? 'w' : '#';
  std::vector<std::string> canvas(size, std::string(size, faceInk));
  for (int i = 0; i < size; ++i) {
    canvas[0][i] = canvas[size - 1][i] = 'e';
    canvas[i][0] = canvas[i][size - 1] = 'e';
  }
  canvas[0][0] = canvas[0][size - 1] = canvas[size - 1][0] = canvas[size - 1][size - 1] = '.';
  const JisChar first = FirstChar(label);
  if (!first.bytes) return canvas;
  std::vector<unsigned> codes{first.code};
  BitmapFont* font = first.full ? fonts.full : fonts.half;
  if (!first.full) {
    const JisChar second = FirstChar(label.substr(first.bytes));
    if (second.bytes && !second.full) codes.push_back(second.code);
  }
  // Measure on a scratch canvas, then draw centred.
  std::vector<std::string> scratch(size, std::string(size * 2, ' '));
  int width = 0;
  for (unsigned code : codes) width += font->Draw(code, scratch, width, 0, '#');
  const int x0 = (size - width) / 2;
  const int y0 = (size - font->Height()) / 2;
  int x = x0;
  for (unsigned code : codes) x += font->Draw(code, canvas, x, y0, textInk);
  return canvas;
}

void Write(std::ostream& out, const std::string& name, const std::vector<std::string>& canvas) {
  out << "bitmap " << name << ' ' << canvas.size() << 'x' << canvas.size() << " cells 2 masked\n";
  for (const auto& row : canvas) out << row << '\n';
  out << "end\n";
}

// The strings of the resource texts ("string NUMBER TEXT").
std::map<int, std::string> ReadStrings(const std::vector<std::string>& paths) {
  std::map<int, std::string> strings;
  for (const auto& path : paths) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
      if (line.compare(0, 7, "string ") != 0) continue;
      const size_t blank = line.find(' ', 7);
      if (blank == std::string::npos) continue;
      strings[std::atoi(line.substr(7, blank - 7).c_str())] = line.substr(blank + 1);
    }
  }
  return strings;
}

// The named pictures of the resource texts ("picture NAME SIZE TEXT"): a
// button face of SIZE (16 or 24) showing TEXT.
struct Picture {
  std::string name;
  int size;
  std::string text;
};

std::vector<Picture> ReadPictures(const std::vector<std::string>& paths) {
  std::vector<Picture> pictures;
  for (const auto& path : paths) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
      if (line.compare(0, 8, "picture ") != 0) continue;
      std::istringstream fields(line.substr(8));
      Picture p;
      fields >> p.name >> p.size;
      fields.get();
      std::getline(fields, p.text);
      if (p.name.empty() || (p.size != 16 && p.size != 24) || p.text.empty()) Fail("a bad picture line: " + line);
      pictures.push_back(p);
    }
  }
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 8 || args[0] != "--font12" || args[3] != "--font16") {
    std::cerr << "usage: mkfuncbmp --font12 FULL HALF --font16 FULL HALF OUT RESOURCES...\n";
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library)) Fail("cannot start FreeType");
  int status = 0;
  {
    BitmapFont full12(library, args[1]), half12(library, args[2]);
    BitmapFont full16(library, args[4]), half16(library, args[5]);
    const Fonts small{&full12, &half12}, large{&full16, &half16};
    const std::map<int, std::string> strings = ReadStrings({args.begin() + 7, args.end()});
    const auto label = [&strings](int function) {
      for (int base : {2000, 1500}) {
        const auto it = strings.find(base + function);
        if (it != strings.end() && !it->second.empty()) return it->second;
      }
      return std::string();
    };
    std::ostringstream out;
    out << "# Generated by mkfuncbmp: the function buttons' pictures.\n"
        << "colour . none\ncolour e 808080\ncolour f D4D0C8\ncolour # 000000\n"
        << "colour p 404040\ncolour w FFFFFF\n";
    const auto both = [&](const std::string& small16, const std::string& large24, int function, bool pressed) {
      const std::string text = label(function);
      if (text.empty()) return;
      Write(out, small16, Face(16, text, small, pressed));
      Write(out, large24, Face(24, text, large, pressed));
    };
    char b[8], l[8];
    for (int n = 0; n < 224; ++n) {
      std::snprintf(b, sizeof b, "B%02X", n);
      std::snprintf(l, sizeof l, "L%02X", n);
      both(b, l, n, false);
    }
    // The rows with names of their own: the switches in each of their
    // states (the incremental candidates' again for displays of 256
    // colours or fewer; the proof-reading mode's strong state is on as
    // well; the extra translation's off state is a picture of the status
    // window's table), the date palette and the tools.
    both("INCRE_ON", "LINCRE_ON", 156, true);
    both("INCRE_OFF", "LINCRE_OFF", 156, false);
    both("INCRE_ON_16", "LINCRE_ON_16", 156, true);
    both("INCRE_OFF_16", "LINCRE_OFF_16", 156, false);
    both("B9D_ON", "L9D_ON", 157, true);
    both("EXTRATRANS_ON", "EXTRATRANS_ON_L", 164, true);
    both("PROOF_OFF", "LPROOF_OFF", 230, false);
    both("PROOF_ON", "LPROOF_ON", 230, true);
    both("PROOF_STRONG", "LPROOF_STRONG", 230, true);
    both("DATEPALETTE_16", "DATEPALETTE", 229, false);
    both("MVPROOF", "L_MVPROOF", 256, false);
    both("BDICIMPORT", "LDICIMPORT", 257, false);
    both("BMPARTOOS", "LBMPARTOOS", 258, false);
    both("BDMAINTAIN", "LDMAINTAIN", 259, false);
    for (const Picture& p : ReadPictures({args.begin() + 7, args.end()})) {
      Write(out, p.name, Face(p.size, p.text, p.size == 24 ? large : small, false));
    }
    std::ofstream file(args[6]);
    file << out.str();
    if (!file.flush()) {
      std::cerr << "mkfuncbmp: cannot write " << args[6] << "\n";
      status = 1;
    }
  }
  FT_Done_FreeType(library);
  return status;
}
