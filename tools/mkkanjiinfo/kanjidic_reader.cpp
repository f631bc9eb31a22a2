/*
 * Turns kanjidic text into KanjidicEntry records. ReadKanjidicFile lets mkrefdic::ReadEucJpLines
 * convert the file and hand over one UTF-8 line at a time; ParseKanjidicLine lifts out the braced
 * meanings, splits the rest at spaces and sorts the fields by first character and by the T1 or T2
 * marker last seen. A line that does not parse is dropped without a message, so errors concern the
 * file as a whole.
 */
#include "tools/mkkanjiinfo/kanjidic_reader.h"

#include <cstdlib>

#include "tools/mkrefdic/edict_reader.h"

namespace mkkanjiinfo {

namespace {

// The first code point of a UTF-8 text (0 when it is not one).
uint32_t FirstCode(const std::string& s, size_t* length) {
  // `*length` is written on success alone, so callers start it at 0. Example: E6 A9 8B keeps 6
  // from the lead byte, then shifts in 0x29 and 0x0B, giving 0x6A4B with length 3.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  if (n == 0) return 0;
  int extra = 0;
  uint32_t c = p[0];
  if (c < 0x80) extra = 0;
  else if ((c & 0xE0) == 0xC0) extra = 1, c &= 0x1F;
  else if ((c & 0xF0) == 0xE0) extra = 2, c &= 0x0F;
  else if ((c & 0xF8) == 0xF0) extra = 3, c &= 0x07;
  else return 0;
  if (n < static_cast<size_t>(extra) + 1) return 0;
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = c << 6 | (p[i] & 0x3F);
  }
  *length = extra + 1;
  return c;
}

bool Katakana(uint32_t c) { return c >= 0x30A1 && c <= 0x30FA; }
bool Hiragana(uint32_t c) { return c >= 0x3041 && c <= 0x3096; }

// The number after a code letter, or -1.
int Number(const std::string& field, size_t from) {
  if (from >= field.size()) return -1;
  int v = 0;
  for (size_t i = from; i < field.size(); ++i) {
    // The size test comes before the multiplication, so v stays near a million at most and cannot
    // overflow.
    if (field[i] < '0' || field[i] > '9' || v > 100000) return -1;
    v = v * 10 + (field[i] - '0');
  }
  return v;
}

}  // namespace

bool ParseKanjidicLine(const std::string& line, KanjidicEntry* entry) {
  *entry = KanjidicEntry();
  if (line.empty() || line[0] == '#') return false;
  // Meanings first: they may hold spaces.
  std::string rest;
  size_t at = 0;
  while (at < line.size()) {
    const size_t open = line.find('{', at);
    if (open == std::string::npos) {
      rest += line.substr(at);
      break;
    }
    rest += line.substr(at, open - at);
    const size_t close = line.find('}', open);
    if (close == std::string::npos) return false;
    entry->meanings.push_back(line.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  std::vector<std::string> fields;
  at = 0;
  while (at < rest.size()) {
    const size_t end = rest.find(' ', at);
    const size_t stop = end == std::string::npos ? rest.size() : end;
    // Runs of spaces add no empty field, which is what makes f[0] valid further down.
    if (stop > at) fields.push_back(rest.substr(at, stop - at));
    at = stop + 1;
  }
  if (fields.size() < 2) return false;
  size_t length = 0;
  const uint32_t head = FirstCode(fields[0], &length);
  if (head == 0 || length != fields[0].size()) return false;
  entry->code = head;
  int section = 0;  // 0 readings, 1 name readings, 2 the radical's name
  // Field 1 is the JIS code and is not examined.
  for (size_t i = 2; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    // T1 and T2 must be tested before the letter branch, which would otherwise swallow them as
    // codes.
    if (f == "T1") { section = 1; continue; }
    if (f == "T2") { section = 2; continue; }
    const char c = f[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      const int v = Number(f, 1);
      // Number's -1 and a plain 0 both leave a field at its default. Of "S12 S11" the 12 stays,
      // while a repeated B, C, G or F overwrites the earlier value.
      if (c == 'B' && v > 0) entry->classicalRadical = v;
      else if (c == 'C' && v > 0) entry->otherRadical = v;
      else if (c == 'S' && v > 0 && entry->strokes == 0) entry->strokes = v;
      else if (c == 'G' && v > 0) entry->grade = v;
      else if (c == 'F' && v > 0) entry->frequency = v;
      else if (c == 'U') entry->code = static_cast<uint32_t>(std::strtoul(f.c_str() + 1, nullptr, 16));
      continue;
    }
    size_t n = 0;
    // A leading '-' is skipped only to find the script of the reading; the stored text keeps it.
    const uint32_t k = FirstCode(f[0] == '-' ? f.substr(1) : f, &n);
    if (section == 1) {
      entry->names.push_back(f);
    } else if (section == 0 && Katakana(k)) {
      entry->on.push_back(f);
    } else if (section == 0 && Hiragana(k)) {
      entry->kun.push_back(f);
    }
  }
  return entry->code != 0 && entry->classicalRadical > 0 && entry->strokes > 0;
}

bool ReadKanjidicFile(const std::string& path, std::vector<KanjidicEntry>* entries,
                      std::string* error) {
  entries->clear();
  const bool ok = mkrefdic::ReadEucJpLines(
      path,
      [&](int, const std::string& line) {
        KanjidicEntry entry;
        if (ParseKanjidicLine(line, &entry)) entries->push_back(std::move(entry));
      },
      error);
  // A file that reads well but yields no entry counts as a failure, so no empty table is built
  // from it.
  if (ok && entries->empty()) {
    *error = path + ": no entries";
    return false;
  }
  return ok;
}

}  // namespace mkkanjiinfo
