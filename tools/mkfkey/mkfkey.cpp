// mkfkey: turns the readable default key assignment into the C++ definition
// of the built-in blocks FKEYSTATETABLE (256 32-bit masks), FKEYASSIGNINDEX
// (16 pairs of 16-bit record numbers), FKEYASSIGNDATA (records of four key
// codes and a function number) and VFKEYASSIGNDATA (two such records), all
// little-endian, at build time.
//
//   mkfkey [--count N] KEYS.txt OUT.cpp
//
// The format of KEYS.txt is described at the top of tools/data/
// fkey_default.txt. The text is refused (exit 1, nothing written) when a
// line cannot be read, a key name is unknown, a function number lies outside
// 0 to 255, a number has two masks, a group is out of order or given twice,
// a record has no key or more than four, the "everywhere" section does not
// hold exactly two records or, with --count, the number of records is not N.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFunctions = 256;
constexpr int kGroups = 16;
constexpr int kKeys = 4;
constexpr int kEverywhere = 2;
constexpr uint16_t kNoKey = 0xFFFF;
constexpr uint16_t kShift = 0x0400;
constexpr uint16_t kCtrl = 0x1000;

struct Record {
  uint16_t keys[kKeys] = {kNoKey, kNoKey, kNoKey, kNoKey};
  uint16_t fno = 0;
  std::string text;  // the keys as written, for the comments of the output
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "mkfkey: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// Non-character keys: the engine's code of the key without modifiers.
const std::map<std::string, uint16_t>& NamedKeys() {
  static const std::map<std::string, uint16_t> keys = [] {
    std::map<std::string, uint16_t> m = {
        {"BS", 0x0108},         {"Tab", 0x0109},    {"Enter", 0x010D},    {"Esc", 0x011B},
        {"Space", 0x0020},      {"Insert", 0x0163}, {"Delete", 0x0164},   {"Home", 0x0169},
        {"End", 0x016A},        {"PageUp", 0x0162}, {"PageDown", 0x0161}, {"Left", 0x0166},
        {"Up", 0x0165},         {"Right", 0x0167},  {"Down", 0x0168},     {"Convert", 0x0160},
        {"NonConvert", 0x016B},
    };
    for (int f = 1; f <= 20; ++f) m["F" + std::to_string(f)] = static_cast<uint16_t>(0x0120 + f);
    return m;
  }();
  return keys;
}

bool ParseHex(const std::string& s, unsigned long max, unsigned long* out) {
  if (s.empty() || s.size() > 10) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (*end != 0 || v > max) return false;
  *out = v;
  return true;
}

bool ParseNumber(const std::string& s, long* out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 5)
    return false;
  *out = std::strtol(s.c_str(), nullptr, 10);
  return true;
}

// One key: a hexadecimal code, or modifiers and a key name.
bool ParseKey(std::string name, uint16_t* code, std::string* error) {
  if (name.compare(0, 2, "0x") == 0) {
    unsigned long v;
    if (!ParseHex(name.substr(2), 0xFFFE, &v)) return *error = "bad key code " + name, false;
    *code = static_cast<uint16_t>(v);
    return true;
  }
  uint16_t mods = 0;
  for (bool more = true; more;) {
    more = false;
    if (name.compare(0, 5, "Ctrl+") == 0 && !(mods & kCtrl)) {
      mods |= kCtrl, name.erase(0, 5), more = true;
    } else if (name.compare(0, 6, "Shift+") == 0 && !(mods & kShift)) {
      mods |= kShift, name.erase(0, 6), more = true;
    }
  }
  const auto named = NamedKeys().find(name);
  if (named != NamedKeys().end()) {
    *code = static_cast<uint16_t>(mods | named->second);
    return true;
  }
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' && (mods & kCtrl)) {
    *code = static_cast<uint16_t>(mods | (name[0] - 'A' + 1));  // the control code
    return true;
  }
  return *error = "unknown key " + name, false;
}

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

void Byte(std::ostream& out, unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X,", v & 0xFF);
  out << text;
}
void Word(std::ostream& out, unsigned v) {
  Byte(out, v);
  out << ' ';
  Byte(out, v >> 8);
  out << ' ';
}

void Records(std::ostream& out, const std::vector<Record>& records) {
  for (const Record& r : records) {
    out << "    ";
    for (uint16_t k : r.keys) Word(out, k);
    Word(out, r.fno);
    out << "  // " << r.fno << ": " << r.text << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  long count = -1;
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--count") {
    if (!ParseNumber(argv[i + 1], &count)) Fail("--count", "not a number");
    i += 2;
  }
  if (argc - i != 2) {
    std::fprintf(stderr, "usage: mkfkey [--count N] KEYS.txt OUT.cpp\n");
    return 2;
  }
  const std::string inPath = argv[i], outPath = argv[i + 1];
  std::ifstream in(inPath);
  if (!in) Fail(inPath, "cannot be read");

  uint32_t masks[kFunctions] = {};
  bool masked[kFunctions] = {};
  std::vector<Record> records, everywhere;
  int firstOfGroup[kGroups], endOfGroup[kGroups];
  for (int g = 0; g < kGroups; ++g) firstOfGroup[g] = endOfGroup[g] = -1;

  enum { kNone, kStates, kGroup, kEverywhereSection } section = kNone;
  int group = -1, lastGroup = -1;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    const std::string where = inPath + ":" + std::to_string(lineNo);
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    if (f[0] == "[states]" && f.size() == 1) {
      section = kStates;
      continue;
    }
    if (f[0] == "[everywhere]" && f.size() == 1) {
      section = kEverywhereSection;
      continue;
    }
    if (f[0] == "[group" && f.size() == 2 && f[1].back() == ']') {
      long g;
      if (!ParseNumber(f[1].substr(0, f[1].size() - 1), &g) || g >= kGroups)
        Fail(where, "bad group " + f[1]);
      if (g <= lastGroup) Fail(where, "group " + std::to_string(g) + " out of order");
      group = lastGroup = static_cast<int>(g);
      firstOfGroup[group] = endOfGroup[group] = static_cast<int>(records.size());
      section = kGroup;
      continue;
    }
    long n;
    if (!ParseNumber(f[0], &n) || n >= kFunctions) Fail(where, "bad function number " + f[0]);
    if (section == kStates) {
      unsigned long mask;
      if (f.size() != 2 || !ParseHex(f[1], 0xFFFFFFFFul, &mask)) Fail(where, "bad state mask");
      if (masked[n]) Fail(where, "a second mask for " + f[0]);
      masked[n] = true;
      masks[n] = static_cast<uint32_t>(mask);
      continue;
    }
    if (section == kNone) Fail(where, "a record before any section");
    if (f.size() < 2 || f.size() > 1 + kKeys) Fail(where, "a record needs one to four keys");
    Record r;
    r.fno = static_cast<uint16_t>(n);
    for (size_t k = 1; k < f.size(); ++k) {
      std::string error;
      if (!ParseKey(f[k], &r.keys[k - 1], &error)) Fail(where, error);
      r.text += (k > 1 ? " " : "") + f[k];
    }
    if (section == kGroup) {
      records.push_back(r);
      endOfGroup[group] = static_cast<int>(records.size());
    } else {
      everywhere.push_back(r);
    }
  }
  if (everywhere.size() != kEverywhere) Fail(inPath, "the everywhere section needs two records");
  if (count >= 0 && static_cast<long>(records.size()) != count) {
    Fail(inPath, std::to_string(records.size()) + " records, expected " + std::to_string(count));
  }

  std::ostringstream out;
  out << "// Generated by mkfkey from " << inPath << "; do not edit.\n"
      << "#include \"platform/builtin_fkey.h\"\n\n"
      << "namespace quib_builtin {\n\n"
      << "const unsigned char FKeyStateTable[kFKeyStateTableSize] = {\n";
  for (int n = 0; n < kFunctions; ++n) {
    if (masks[n] == 0) {
      out << "    0, 0, 0, 0,\n";
      continue;
    }
    out << "    ";
    for (int b = 0; b < 4; ++b) {
      Byte(out, masks[n] >> (8 * b));
      out << ' ';
    }
    out << " // " << n << "\n";
  }
  out << "};\n\nconst unsigned char FKeyAssignIndex[kFKeyAssignIndexSize] = {\n";
  for (int g = 0; g < kGroups; ++g) {
    const bool empty = firstOfGroup[g] < 0 || firstOfGroup[g] == endOfGroup[g];
    out << "    ";
    Word(out, empty ? kNoKey : firstOfGroup[g]);
    Word(out, empty ? kNoKey : endOfGroup[g]);
    out << " // group " << g << "\n";
  }
  out << "};\n\nconst unsigned char FKeyAssignData[kFKeyAssignDataSize] = {\n";
  Records(out, records);
  out << "};\n\nconst unsigned char VFKeyAssignData[kVFKeyAssignDataSize] = {\n";
  Records(out, everywhere);
  out << "};\n\n"
      << "static_assert(" << records.size() * 10 << " == kFKeyAssignDataSize, "
      << "\"the records fill the assignment block\");\n\n"
      << "}  // namespace quib_builtin\n";

  std::ofstream file(outPath);
  if (!(file << out.str())) Fail(outPath, "cannot be written");
  return 0;
}
