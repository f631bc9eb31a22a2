// mkres: turns the text sources of the library's resources (pictures drawn
// as grids of characters, strings by number) into the C++ table that the
// resource calls of the window layer read (platform/core/win/
// resource_table.h), at build time.
//
//   mkres [--name TABLE] OUT.cpp SOURCE.txt...
//
// The format is described at the top of tools/data/ui_resources.txt. The
// sources are refused (exit 1, nothing written) when a line cannot be read,
// a picture's rows do not match its size, a character has no colour, a
// colour is given twice in one source, a name or number is used twice for
// one kind, "none" appears in a plain bitmap or "invert" outside a cursor,
// a hot spot lies outside its cursor, or a string is not valid UTF-8.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTransparent = 0xFF000000u;
constexpr uint32_t kInverted = 0xFE000000u;
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr int kMaxSide = 256;

enum class Kind { kBitmap, kIcon, kCursor };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kBitmap: return "bitmap";
    case Kind::kIcon: return "icon";
    case Kind::kCursor: return "cursor";
  }
  return "";
}

struct Picture {
  Kind kind = Kind::kBitmap;
  std::string name;  // empty for a number
  int id = 0;
  int cellWidth = 0, cellHeight = 0, cells = 1;
  int hotX = 0, hotY = 0;
  std::vector<uint32_t> pixels;  // final colours, rows from the top
  std::string where;
};

struct String {
  int id = 0;
  std::string utf8;
  std::string where;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "mkres: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool ParseInt(const std::string& s, int min, int max, int* out) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  const int v = std::atoi(s.c_str());
  if (v < min || v > max) return false;
  *out = v;
  return true;
}

// "12x10"
bool ParseSize(const std::string& s, int* w, int* h) {
  const size_t x = s.find('x');
  return x != std::string::npos && ParseInt(s.substr(0, x), 1, kMaxSide, w) &&
         ParseInt(s.substr(x + 1), 1, kMaxSide, h);
}

// A name of letters, digits and "_"; all digits make it a number from 1 to
// 65535, as Windows numbers resources.
void ParseName(const std::string& s, const std::string& where, std::string* name, int* id) {
  if (s.empty() || s.size() > 63) Fail(where, "bad name \"" + s + "\"");
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') Fail(where, "bad name \"" + s + "\"");
  }
  if (s.find_first_not_of("0123456789") == std::string::npos) {
    if (!ParseInt(s, 1, 65535, id)) Fail(where, "a number must lie between 1 and 65535: " + s);
    name->clear();
  } else {
    *name = s;
    *id = 0;
  }
}

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || c < 0x20 || c == 0x7F) return false;
    for (int k = 1; k <= more; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class Reader {
 public:
  void Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, "cannot be read");
    palette_.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string where = path + ":" + std::to_string(number);
      const std::vector<std::string> w = Words(line);
      if (w.empty() || w[0][0] == '#') continue;
      if (w[0] == "colour") {
        Colour(w, where);
      } else if (w[0] == "bitmap" || w[0] == "icon" || w[0] == "cursor") {
        PictureHead(w, where, in, &number, path);
      } else if (w[0] == "string") {
        StringLine(line, w, where);
      } else {
        Fail(where, "unknown line \"" + w[0] + "\"");
      }
    }
  }

  const std::vector<Picture>& pictures() const { return pictures_; }
  const std::map<int, String>& strings() const { return strings_; }

 private:
  void Colour(const std::vector<std::string>& w, const std::string& where) {
    if (w.size() != 3 || w[1].size() != 1 || w[1][0] <= ' ' || w[1][0] > '~') {
      Fail(where, "a colour line is: colour CHARACTER RRGGBB|none|invert");
    }
    const char c = w[1][0];
    if (palette_.count(c)) Fail(where, std::string("colour ") + c + " given twice");
    uint32_t v;
    if (w[2] == "none") {
      v = kTransparent;
    } else if (w[2] == "invert") {
      v = kInverted;
    } else {
      if (w[2].size() != 6 || w[2].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        Fail(where, "bad colour \"" + w[2] + "\"");
      }
      v = static_cast<uint32_t>(std::strtoul(w[2].c_str(), nullptr, 16));
    }
    palette_[c] = v;
  }

  void PictureHead(const std::vector<std::string>& w, const std::string& where, std::ifstream& in,
                   int* number, const std::string& path) {
    Picture p;
    p.where = where;
    p.kind = w[0] == "bitmap" ? Kind::kBitmap : w[0] == "icon" ? Kind::kIcon : Kind::kCursor;
    if (w.size() < 3) Fail(where, "a picture line names the picture and its size");
    ParseName(w[1], where, &p.name, &p.id);
    CheckUnique(p, where);
    if (w[2] == "like") {
      Like(w, where, &p);
      return;
    }
    if (!ParseSize(w[2], &p.cellWidth, &p.cellHeight)) Fail(where, "bad size \"" + w[2] + "\"");
    bool masked = false;
    for (size_t i = 3; i < w.size(); ++i) {
      if (w[i] == "cells" && i + 1 < w.size() && p.kind == Kind::kBitmap) {
        if (!ParseInt(w[++i], 1, 64, &p.cells)) Fail(where, "bad cell count");
      } else if (w[i] == "masked" && p.kind == Kind::kBitmap) {
        masked = true;
      } else if (w[i] == "hotspot" && i + 2 < w.size() && p.kind == Kind::kCursor) {
        if (!ParseInt(w[i + 1], 0, kMaxSide, &p.hotX) || !ParseInt(w[i + 2], 0, kMaxSide, &p.hotY)) {
          Fail(where, "bad hot spot");
        }
        i += 2;
      } else {
        Fail(where, "unknown word \"" + w[i] + "\"");
      }
    }
    if (masked && p.cells != 2) Fail(where, "a masked bitmap is a strip of two cells");
    if (p.kind == Kind::kCursor && (p.hotX >= p.cellWidth || p.hotY >= p.cellHeight)) {
      Fail(where, "the hot spot lies outside the cursor");
    }
    // The rows: one cell for a masked bitmap, every cell otherwise.
    const int drawnWidth = masked ? p.cellWidth : p.cellWidth * p.cells;
    std::vector<std::string> rows;
    std::string line;
    while (true) {
      if (!std::getline(in, line)) Fail(where, "the picture has no \"end\"");
      ++*number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "end") break;
      rows.push_back(line);
    }
    if (static_cast<int>(rows.size()) != p.cellHeight) {
      Fail(where, "expected " + std::to_string(p.cellHeight) + " rows, found " + std::to_string(rows.size()));
    }
    std::vector<uint32_t> drawn;
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::string rowWhere = path + ":" + std::to_string(*number - static_cast<int>(rows.size()) + static_cast<int>(r));
      if (static_cast<int>(rows[r].size()) != drawnWidth) {
        Fail(rowWhere, "expected " + std::to_string(drawnWidth) + " characters, found " +
                           std::to_string(rows[r].size()));
      }
      for (char c : rows[r]) {
        auto it = palette_.find(c);
        if (it == palette_.end()) Fail(rowWhere, std::string("no colour for \"") + c + "\"");
        drawn.push_back(it->second);
      }
    }
    Finish(&p, drawn, masked, where);
    grids_[Key(p)] = Source{drawn, masked};
    pictures_.push_back(p);
  }

  // A copy of a picture drawn before, with characters' colours replaced:
  // "like OTHER C=D ..." draws with D's colour where OTHER had C's.
  void Like(const std::vector<std::string>& w, const std::string& where, Picture* p) {
    if (w.size() < 4) Fail(where, "\"like\" names a picture of the same kind");
    Picture other;
    ParseName(w[3], where, &other.name, &other.id);
    other.kind = p->kind;
    auto src = grids_.find(Key(other));
    if (src == grids_.end()) Fail(where, std::string("no ") + KindName(p->kind) + " \"" + w[3] + "\" before this line");
    const Picture* base = nullptr;
    for (const Picture& q : pictures_) {
      if (Key(q) == Key(other)) base = &q;
    }
    p->cellWidth = base->cellWidth;
    p->cellHeight = base->cellHeight;
    p->cells = base->cells;
    p->hotX = base->hotX;
    p->hotY = base->hotY;
    std::vector<uint32_t> drawn = src->second.drawn;
    std::map<uint32_t, uint32_t> replace;
    for (size_t i = 4; i < w.size(); ++i) {
      const std::string& r = w[i];
      if (r.size() != 3 || r[1] != '=') Fail(where, "a replacement is C=D");
      auto from = palette_.find(r[0]);
      auto to = palette_.find(r[2]);
      if (from == palette_.end() || to == palette_.end()) Fail(where, "no colour for \"" + r + "\"");
      replace[from->second] = to->second;
    }
    for (uint32_t& v : drawn) {
      auto it = replace.find(v);
      if (it != replace.end()) v = it->second;
    }
    Finish(p, drawn, src->second.masked, where);
    grids_[Key(*p)] = Source{drawn, src->second.masked};
    pictures_.push_back(*p);
  }

  // The stored pixels: a masked bitmap becomes its mask cell (black where
  // drawn, white elsewhere: combined by AND it clears the mark's place) and
  // its image cell (the drawing on black: combined by OR it paints the
  // mark), so one drawing gives both halves of the strip.
  void Finish(Picture* p, const std::vector<uint32_t>& drawn, bool masked, const std::string& where) {
    for (uint32_t v : drawn) {
      if (v == kInverted && p->kind != Kind::kCursor) Fail(where, "\"invert\" is for cursors only");
      if (v == kTransparent && p->kind == Kind::kBitmap && !masked) {
        Fail(where, "\"none\" is for icons, cursors and masked bitmaps");
      }
    }
    if (!masked) {
      p->pixels = drawn;
      return;
    }
    const int w = p->cellWidth;
    p->pixels.assign(static_cast<size_t>(2 * w * p->cellHeight), kBlack);
    for (int y = 0; y < p->cellHeight; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t v = drawn[static_cast<size_t>(y * w + x)];
        p->pixels[static_cast<size_t>(y * 2 * w + x)] = v == kTransparent ? kWhite : kBlack;
        p->pixels[static_cast<size_t>(y * 2 * w + w + x)] = v == kTransparent ? kBlack : v;
      }
    }
  }

  void StringLine(const std::string& line, const std::vector<std::string>& w, const std::string& where) {
    String s;
    s.where = where;
    if (w.size() < 2 || !ParseInt(w[1], 0, 65535, &s.id)) Fail(where, "a string line is: string NUMBER TEXT");
    // The text: everything after the number and one blank, as written.
    const size_t at = line.find(w[1], line.find("string") + 6) + w[1].size();
    s.utf8 = at < line.size() ? line.substr(at + 1) : std::string();
    if (!ValidUtf8(s.utf8)) Fail(where, "the text is not UTF-8 without control characters");
    if (strings_.count(s.id)) Fail(where, "string " + w[1] + " given twice (first at " + strings_[s.id].where + ")");
    strings_[s.id] = s;
  }

  static std::string Key(const Picture& p) {
    return std::string(KindName(p.kind)) + ":" + (p.name.empty() ? "#" + std::to_string(p.id) : Upper(p.name));
  }

  void CheckUnique(const Picture& p, const std::string& where) {
    if (!seen_.insert(Key(p)).second) Fail(where, std::string(KindName(p.kind)) + " named twice");
  }

  struct Source {
    std::vector<uint32_t> drawn;
    bool masked = false;
  };
  std::map<char, uint32_t> palette_;
  std::vector<Picture> pictures_;
  std::map<std::string, Source> grids_;
  std::set<std::string> seen_;
  std::map<int, String> strings_;
};

std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08Xu", v);
  return buffer;
}

// A C++ string literal of bytes, escaped so that no byte can join the next.
std::string Bytes(const std::vector<unsigned char>& bytes) {
  std::string out = "\"";
  int column = 0;
  for (unsigned char b : bytes) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\%03o", b);
    out += buffer;
    if (++column == 32) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  return out + "\"";
}

std::string Utf16Literal(const std::string& utf8) {
  std::string out = "u\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The UTF-16 units of a UTF-8 text: one for each character, two for one
// outside the basic plane.
size_t Utf16Units(const std::string& utf8) {
  size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Every picture's name, palette and pixels, and every string's text, go
// into one array each, which the rows address by offset: a table of
// pointers would be relocated, page by page, each time the library loads.
void Write(const std::string& path, const std::string& tableName, const Reader& r) {
  std::ostringstream out;
  out << "// Generated by tools/mkres from the resource sources; do not edit.\n"
      << "#include \"platform/core/win/resource_table.h\"\n\nnamespace {\n\n";
  std::vector<size_t> nameAt, paletteAt, pixelsAt;
  std::ostringstream names, palettes, pixelRows;
  size_t namesSize = 1, palettesSize = 0, pixelsSize = 0;  // the names begin with the empty one
  for (size_t i = 0; i < r.pictures().size(); ++i) {
    const Picture& p = r.pictures()[i];
    std::vector<uint32_t> palette;
    std::map<uint32_t, unsigned char> index;
    std::vector<unsigned char> pixels;
    for (uint32_t v : p.pixels) {
      auto it = index.find(v);
      if (it == index.end()) {
        if (palette.size() == 255) Fail(p.where, "more than 255 colours");
        it = index.emplace(v, static_cast<unsigned char>(palette.size())).first;
        palette.push_back(v);
      }
      pixels.push_back(it->second);
    }
    nameAt.push_back(p.name.empty() ? 0 : namesSize);
    if (!p.name.empty()) {
      names << "\n    \"" << p.name << "\\0\"";
      namesSize += p.name.size() + 1;
    }
    paletteAt.push_back(palettesSize);
    palettes << "\n    // " << p.where << "\n   ";
    for (uint32_t v : palette) palettes << " " << Hex(v) << ",";
    palettesSize += palette.size();
    pixelsAt.push_back(pixelsSize);
    pixelRows << "\n    // " << p.where << "\n    " << Bytes(pixels);
    pixelsSize += pixels.size();
  }
  out << "const char kNames[] = \"\\0\"" << names.str() << ";\n\n"
      << "const uint32_t kPalettes[] = {" << palettes.str() << "\n    0};\n\n"
      << "const unsigned char kPixels[] =" << pixelRows.str() << "\n    \"\";\n";
  out << "\nconst quibres::Picture kPictures[] = {\n";
  for (size_t i = 0; i < r.pictures().size(); ++i) {
    const Picture& p = r.pictures()[i];
    const char* kind = p.kind == Kind::kBitmap ? "kBitmap" : p.kind == Kind::kIcon ? "kIcon" : "kCursor";
    const size_t colours = (i + 1 < r.pictures().size() ? paletteAt[i + 1] : palettesSize) - paletteAt[i];
    out << "    {quibres::PictureKind::" << kind << ", " << nameAt[i] << ", " << p.id << ", "
        << p.cellWidth << ", " << p.cellHeight << ", " << p.cells << ", " << p.hotX << ", " << p.hotY
        << ", " << paletteAt[i] << ", " << colours << ", " << pixelsAt[i] << "},\n";
  }
  if (r.pictures().empty()) out << "    {},\n";
  out << "};\n\nconst char16_t kTexts[] =";
  size_t textAt = 0;
  std::ostringstream strings;
  for (const auto& entry : r.strings()) {
    out << "\n    " << Utf16Literal(entry.second.utf8) << " u\"\\0\"";
    strings << "    {" << entry.first << ", " << textAt << "},\n";
    textAt += Utf16Units(entry.second.utf8) + 1;
  }
  out << "\n    u\"\";\n\nconst quibres::String kStrings[] = {\n" << strings.str();
  if (r.strings().empty()) out << "    {},\n";
  out << "};\n\n}  // namespace\n\nnamespace quibres {\n\nextern const Table " << tableName << ";\n"
      << "const Table " << tableName << " = {kPictures, " << r.pictures().size() << ", kStrings, "
      << r.strings().size() << ", kNames, kPalettes, kPixels, kTexts};\n\n}  // namespace quibres\n";
  std::ofstream file(path);
  file << out.str();
  if (!file) Fail(path, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  std::string tableName = "kLibrary";
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--name") {
    tableName = argv[i + 1];
    i += 2;
  }
  if (argc - i < 2) {
    std::fprintf(stderr, "usage: mkres [--name TABLE] OUT.cpp SOURCE.txt...\n");
    return 2;
  }
  const std::string out = argv[i++];
  Reader reader;
  for (; i < argc; ++i) reader.Read(argv[i]);
  Write(out, tableName, reader);
  return 0;
}
