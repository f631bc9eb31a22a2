// mkromakana: turns a readable list of romaji-kana rules into the C++
// definition of a rule table (tag_RomaKanaInfo) at build time.
//
//   mkromakana [--count N] [--flags X] [--name NAME] RULES.txt OUT.cpp
//
// RULES.txt holds one rule a line: the romaji, blanks, the kana (UTF-8
// half-width katakana). {N} writes unit N (decimal), for the marker units of
// the romaji and the extension kana 16-20. Lines starting with # are
// comments. The table is refused (exit 1, nothing written) unless the rules
// stand in ascending order of their text, no romaji begins with another
// rule's romaji, every length fits the record, the text fits the pool and,
// with --count, the number of rules is N.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/roma_kana_info.h"

namespace {

struct Rule {
  std::u16string roma;
  std::u16string kana;
  std::string line;  // the source line, for the comments of the output
  int lineNo = 0;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "mkromakana: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// Decodes one UTF-8 sequence at s[*i]; -1 for a malformed one.
long DecodeUtf8(const std::string& s, size_t* i) {
  const unsigned char c = s[*i];
  int extra;
  long cp;
  if (c < 0x80) {
    ++*i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else {
    return -1;  // nothing beyond the basic plane belongs in a rule
  }
  if (*i + extra >= s.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = s[*i + k];
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  *i += extra + 1;
  return cp;
}

// Parses one token into units: {N} escapes, other characters as they are.
bool ParseToken(const std::string& token, std::u16string* out, std::string* error) {
  for (size_t i = 0; i < token.size();) {
    if (token[i] == '{') {
      const size_t close = token.find('}', i);
      if (close == std::string::npos) return *error = "unclosed {", false;
      const std::string digits = token.substr(i + 1, close - i - 1);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
          digits.size() > 5)
        return *error = "bad escape {" + digits + "}", false;
      const long v = std::strtol(digits.c_str(), nullptr, 10);
      if (v <= 0 || v > 0xFFFF) return *error = "escape out of range {" + digits + "}", false;
      out->push_back(char16_t(v));
      i = close + 1;
      continue;
    }
    const long cp = DecodeUtf8(token, &i);
    if (cp < 0) return *error = "malformed UTF-8", false;
    out->push_back(char16_t(cp));
  }
  return true;
}

bool IsRomaUnit(char16_t u) {
  return (u >= 0x21 && u <= 0x7E) || u == kRKMarked || u == kRKNasal || u == kRKDouble;
}

bool IsKanaUnit(char16_t u) {
  return (u >= 0xFF61 && u <= 0xFF9F) ||
         (u >= kRKFormerKanaFirst && u < kRKFormerKanaFirst + kFormerKanaCount);
}

std::vector<Rule> ReadRules(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, std::strerror(errno));
  std::vector<Rule> rules;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(lineNo);
    std::istringstream fields(line);
    std::string roma, kana, rest;
    fields >> roma >> kana;
    if (roma.empty() || kana.empty()) Fail(where, "a rule needs romaji and kana");
    if (fields >> rest) Fail(where, "text after the kana: " + rest);
    Rule rule;
    rule.line = roma + " " + kana;
    rule.lineNo = lineNo;
    std::string error;
    if (!ParseToken(roma, &rule.roma, &error) || !ParseToken(kana, &rule.kana, &error))
      Fail(where, error);
    if (rule.roma.size() > kRKMaxRoma) Fail(where, "romaji longer than 4 units");
    if (rule.kana.size() > kRKMaxKana) Fail(where, "kana longer than 6 units");
    for (char16_t u : rule.roma) {
      if (!IsRomaUnit(u)) Fail(where, "romaji unit " + std::to_string(u) + " is not allowed");
    }
    for (char16_t u : rule.kana) {
      if (!IsKanaUnit(u)) Fail(where, "kana unit " + std::to_string(u) + " is not a kana");
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

// The converter's search needs the rules sorted by their whole text and no
// romaji that another one begins with (it could never be reached).
void CheckRules(const std::string& path, const std::vector<Rule>& rules, long expected) {
  if (rules.empty()) Fail(path, "no rules");
  if (rules.size() > kRKMaxRules) Fail(path, "more than 550 rules");
  size_t pool = 0;
  for (size_t i = 0; i < rules.size(); ++i) {
    const std::string where = path + ":" + std::to_string(rules[i].lineNo);
    pool += rules[i].roma.size() + rules[i].kana.size();
    if (i > 0 && !(rules[i - 1].roma + rules[i - 1].kana < rules[i].roma + rules[i].kana))
      Fail(where, "out of order after \"" + rules[i - 1].line + "\"");
    for (size_t j = 0; j < rules.size(); ++j) {
      if (j != i && rules[i].roma.compare(0, rules[j].roma.size(), rules[j].roma) == 0)
        Fail(where, "romaji begins with the romaji of \"" + rules[j].line + "\"");
    }
  }
  if (pool > kRKPoolUnits) Fail(path, "the rules' text passes the pool of 3,300 units");
  if (expected >= 0 && rules.size() != size_t(expected))
    Fail(path, std::to_string(rules.size()) + " rules, expected " + std::to_string(expected));
}

std::string Hex(unsigned long v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*lX", digits, v);
  return buf;
}

std::string Generate(const std::vector<Rule>& rules, unsigned long flags, const std::string& name,
                     const std::string& source) {
  // Buckets: for each character 0x20-0x7F the first rule that begins with it
  // (or where such a rule would go) and the number of such rules.
  std::vector<unsigned long> buckets(kRKBuckets, 0);
  for (DWORD b = 0; b < kRKBuckets; ++b) {
    const char16_t unit = char16_t(0x20 + b);
    unsigned long start = 0, count = 0;
    for (const Rule& rule : rules) {
      if (rule.roma[0] < unit) ++start;
      if (rule.roma[0] == unit) ++count;
    }
    buckets[b] = (start << 16) | count;
  }
  std::ostringstream out;
  const std::string file = source.substr(source.find_last_of('/') + 1);
  out << "// Generated by mkromakana from " << file << "; do not edit.\n"
      << "#include \"common/roma_kana_info.h\"\n\n"
      << "const tag_RomaKanaInfo " << name << " = {\n"
      << "    " << rules.size() << ",  // rules\n"
      << "    " << Hex(flags, 8) << ",  // flags\n"
      << "    {\n        // first-character buckets 0x20-0x7F: first rule << 16 | rules\n";
  for (DWORD b = 0; b < kRKBuckets; b += 4) {
    out << "        ";
    for (DWORD k = b; k < b + 4; ++k) out << Hex(buckets[k], 8) << ",";
    out << "\n";
  }
  out << "    },\n    {\n        // rule records: text offset, romaji length, kana length\n";
  size_t offset = 0;
  for (const Rule& rule : rules) {
    out << "        {" << offset << ", " << rule.roma.size() << ", " << rule.kana.size()
        << "},  // " << rule.line << "\n";
    offset += rule.roma.size() + rule.kana.size();
  }
  out << "    },\n    {\n        // text pool: each rule's romaji, then its kana\n";
  for (const Rule& rule : rules) {
    out << "        ";
    for (char16_t u : rule.roma + rule.kana) out << Hex(u, 4) << ",";
    out << "  // " << rule.line << "\n";
  }
  out << "    },\n};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  long expected = -1;
  unsigned long flags = 0;
  std::string name = "stRKDefault";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--count" || arg == "--flags" || arg == "--name") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--count") expected = std::strtol(value.c_str(), nullptr, 10);
      if (arg == "--flags") flags = std::strtoul(value.c_str(), nullptr, 0);
      if (arg == "--name") name = value;
    } else if (arg.rfind("--", 0) == 0) {
      Fail(arg, "unknown option");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: mkromakana [--count N] [--flags X] [--name NAME] RULES OUT\n");
    return 2;
  }
  const std::vector<Rule> rules = ReadRules(files[0]);
  CheckRules(files[0], rules, expected);
  const std::string text = Generate(rules, flags, name, files[0]);
  // Write beside the target and rename, so a failed run leaves no half file.
  const std::string tmp = files[1] + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) Fail(tmp, std::strerror(errno));
  }
  if (std::rename(tmp.c_str(), files[1].c_str()) != 0) Fail(files[1], std::strerror(errno));
  return 0;
}
