/*
 * Turns the lexicon's CSV lines into entries for a sink, and averages the connection costs of
 * matrix.def per context id. On the lexicon side one running number passes through all files, so
 * an entry's order is unique within a folder read. On the matrix side a single line walker checks
 * the ids and hands the costs to two averaging functions, one keyed by left id and one by right
 * id. The second needs the left ids of clause endings beforehand; IsClauseEnding tells which
 * entries are such endings.
 */
#include "tools/mkdic/ipadic_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "tools/mkdic/charset.h"
#include "tools/mkdic/text_file.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

constexpr size_t kFieldCount = 13;
constexpr std::string_view kBaseForm = "基本形";

// The whole text must be a number: "-12" passes, while an empty text, "12x", " 12", "+12" or a
// value too large for int fails.
bool ParseInt(std::string_view s, int* value) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size();
}

// Splits "a b c" on blanks into at most three numbers.
bool ParseTriple(std::string_view line, int v[3]) {
  size_t n = 0;
  size_t i = 0;
  // Stops after three numbers and does not look at the rest of the line. With fewer, the break
  // below leaves n under 3 and the line is refused.
  while (i < line.size() && n < 3) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (start == i) break;
    if (!ParseInt(line.substr(start, i - start), &v[n])) return false;
    ++n;
  }
  return n == 3;
}

}  // namespace

bool IpadicEntry::IsConjugated() const {
  // The conjugation type is the last part of the tag, so what follows the last comma decides:
  // "名詞,一般,*,*,*" is not conjugated.
  size_t comma = tag.rfind(',');
  return comma != std::string::npos && tag.compare(comma + 1, std::string::npos, "*") != 0;
}

bool IpadicEntry::IsLemma() const { return !IsConjugated() || form == kBaseForm; }

bool ParseIpadicLine(std::string_view line, IpadicEntry* entry) {
  std::string_view fields[kFieldCount];
  size_t n = 0;
  size_t start = 0;
  // Runs one step past the last character so that the final field, which no comma closes, is
  // stored as well.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ',') {
      // A 14th field is refused before it could be written past the array.
      if (n == kFieldCount) return false;
      fields[n++] = line.substr(start, i - start);
      start = i + 1;
    }
  }
  if (n != kFieldCount) return false;
  if (!ParseInt(fields[1], &entry->leftId) || !ParseInt(fields[2], &entry->rightId) ||
      !ParseInt(fields[3], &entry->cost)) {
    return false;
  }
  if (!Utf8ToUtf16(fields[0], &entry->surface) || !Utf8ToUtf16(fields[10], &entry->base) ||
      !Utf8ToUtf16(fields[11], &entry->reading)) {
    return false;
  }
  // The fields are views into the same line, so the span from the start of field 4 to the end of
  // field 8 takes in the commas between them. IsConjugated and the prefixes in IsClauseEnding rely
  // on those commas.
  entry->tag.assign(fields[4].data(), fields[8].data() + fields[8].size() - fields[4].data());
  entry->form.assign(fields[9]);
  return true;
}

bool ReadIpadicCsvText(std::string_view utf8, const std::string& name, uint32_t* order,
                       const IpadicSink& sink, std::string* error) {
  // One entry serves all lines, so a sink must copy whatever it wants to keep after it returns.
  IpadicEntry entry;
  return ForEachTextLine(utf8, [&](std::string_view line, int number) {
    if (!ParseIpadicLine(line, &entry)) {
      *error = name + ":" + std::to_string(number) + ": not a lexicon line";
      return false;
    }
    // The caller's counter moves on just for parsed lines and keeps its value for the next text.
    entry.order = (*order)++;
    sink(entry);
    return true;
  });
}

bool ReadIpadicDir(const std::string& dir, const IpadicSink& sink, std::string* error) {
  std::vector<std::string> names;
  if (!ListFiles(dir, ".csv", &names)) {
    *error = "cannot open the lexicon folder " + dir;
    return false;
  }
  if (names.empty()) {
    *error = "no .csv files in " + dir;
    return false;
  }
  // Declared outside the loop so that numbering goes on from file to file instead of starting
  // again at 0.
  uint32_t order = 0;
  for (const std::string& name : names) {
    std::string raw, text;
    std::string path = dir + "/" + name;
    if (!ReadFile(path, &raw, error)) return false;
    if (!ConvertCharset("EUC-JP", "UTF-8", raw, &text, error)) {
      *error = path + ": " + *error;
      return false;
    }
    // The path goes in as the text's name, so a bad line is reported with its file and number.
    if (!ReadIpadicCsvText(text, path, &order, sink, error)) return false;
  }
  return true;
}

namespace {

// Walks the lines of matrix.def: `sizes` gets the size line (right ids of
// the word before, left ids of the word after), `cost` every "R L cost"
// line, both ids checked against the sizes.
bool ForEachConnection(std::string_view text, const std::function<void(size_t, size_t)>& sizes,
                       const std::function<void(int, int, int)>& cost, std::string* error) {
  size_t pos = 0;
  bool header = true;
  size_t rightSize = 0, leftSize = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a line end still counts.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // The first line that is not empty must be the size line: two positive numbers with one space
    // between, such as "3 4" for right ids 0 to 2 and left ids 0 to 3.
    if (header) {
      int a = 0, b = 0;
      size_t blank = line.find(' ');
      if (blank == std::string_view::npos || !ParseInt(line.substr(0, blank), &a) ||
          !ParseInt(line.substr(blank + 1), &b) || a <= 0 || b <= 0) {
        *error = "matrix.def: bad size line";
        return false;
      }
      rightSize = static_cast<size_t>(a);
      leftSize = static_cast<size_t>(b);
      // Called before any cost, so the callers can size their arrays here and then index them by
      // the checked ids without tests of their own.
      sizes(rightSize, leftSize);
      header = false;
      continue;
    }
    int v[3];
    if (!ParseTriple(line, v)) {
      *error = "matrix.def: not a cost line";
      return false;
    }
    if (v[0] < 0 || static_cast<size_t>(v[0]) >= rightSize) {
      *error = "matrix.def: right id out of range";
      return false;
    }
    if (v[1] < 0 || static_cast<size_t>(v[1]) >= leftSize) {
      *error = "matrix.def: left id out of range";
      return false;
    }
    cost(v[0], v[1], v[2]);
  }
  // Reached without a size line when the text is empty or has just blank lines; success therefore
  // means that sizes was called.
  if (header) {
    *error = "matrix.def: bad size line";
    return false;
  }
  return true;
}

}  // namespace

// Sums and counts the costs per left id, then divides. The result is emptied first and stays empty
// on failure.
bool ParseContextCosts(std::string_view text, std::vector<int>* costs, std::string* error) {
  costs->clear();
  std::vector<int64_t> sums;
  std::vector<uint32_t> counts;
  if (!ForEachConnection(
          text,
          [&](size_t, size_t left) {
            sums.assign(left, 0);
            counts.assign(left, 0);
          },
          [&](int, int l, int c) {
            sums[l] += c;
            ++counts[l];
          },
          error)) {
    return false;
  }
  // A count of 0 would make the division below divide by zero, so one left id without a cost fails
  // the whole text. Costs 10, -3 and 4 give 11 / 3, rounded to 4; halves round away from zero.
  if (std::find(counts.begin(), counts.end(), 0u) != counts.end()) {
    *error = "matrix.def: a left id has no connection cost";
    return false;
  }
  costs->resize(sums.size());
  for (size_t l = 0; l < sums.size(); ++l) {
    (*costs)[l] = static_cast<int>(std::lround(static_cast<double>(sums[l]) / counts[l]));
  }
  return true;
}

// Works like ParseContextCosts but sums per right id, and takes in just the columns flagged as
// endings.
bool ParseEndingCosts(std::string_view text, const std::vector<int>& endingLeftIds,
                      std::vector<int>* costs, std::string* error) {
  costs->clear();
  std::vector<bool> ending;
  std::vector<int64_t> sums;
  std::vector<uint32_t> counts;
  if (!ForEachConnection(
          text,
          [&](size_t right, size_t left) {
            ending.assign(left, false);
            for (int id : endingLeftIds) {
              // Ids outside the matrix are ignored, and an id listed twice sets the same flag, so
              // it does not weigh double.
              if (id >= 0 && static_cast<size_t>(id) < left) ending[id] = true;
            }
            sums.assign(right, 0);
            counts.assign(right, 0);
          },
          [&](int r, int l, int c) {
            if (!ending[l]) return;
            sums[r] += c;
            ++counts[r];
          },
          error)) {
    return false;
  }
  // A right id that never meets an ending (or no endings at all) adds 0.
  costs->assign(sums.size(), 0);
  for (size_t r = 0; r < sums.size(); ++r) {
    // Costs 100 and 301 into two endings give 200.5, stored as 201.
    if (counts[r] > 0) {
      (*costs)[r] = static_cast<int>(std::lround(static_cast<double>(sums[r]) / counts[r]));
    }
  }
  return true;
}

bool ReadContextCosts(const std::string& path, std::vector<int>* costs, std::string* error) {
  std::string text;
  if (!ReadFile(path, &text, error)) return false;
  return ParseContextCosts(text, costs, error);
}

bool IsClauseEnding(const IpadicEntry& entry) {
  // True when the tag begins with the prefix. The comma that closes a prefix makes its last part
  // match as a whole, not as the start of a longer name.
  auto starts = [&](const char* prefix) { return entry.tag.rfind(prefix, 0) == 0; };
  // Compound case particles and the copula's other forms are left out:
  // there are many of them, and averaged in alike they drown the few
  // endings that follow most clauses.
  if (starts("助詞,格助詞,一般,") || starts("助詞,係助詞,") || starts("助詞,連体化,")) return true;
  return starts("助動詞,") && entry.form == "基本形" && (entry.base == u"だ" || entry.base == u"です");
}

bool ReadConnectionCosts(const std::string& path, const std::vector<int>& endingLeftIds,
                         std::vector<int>* into, std::vector<int>* out, std::string* error) {
  std::string text;
  if (!ReadFile(path, &text, error)) return false;
  // The text is walked twice, once per mean. If the first walk fails, the second does not run and
  // out is left as it was.
  return ParseContextCosts(text, into, error) &&
         ParseEndingCosts(text, endingLeftIds, out, error);
}

}  // namespace mkdic
