/*
 * Turns a tab-separated table into rows keyed by their five part-of-speech columns joined with
 * commas. Load reads a file whole and hands it to Parse, which replaces the rows held before;
 * mapped rows go on to ParseMappedRow for their remaining columns, while excluded rows only need a
 * note. index_ holds positions in rows_, so the two must grow together, and Find and IndexOf
 * answer from it. The first bad row stops the parse and leaves the rows before it in place, so
 * heed the result before looking anything up.
 */
#include "tools/mkdic/pos_map.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// Columns of a row.
enum Column {
  // The order is that of the table. The first five must stay together, since Parse joins kPos
  // through kCtype into the tag, and kNote must stay last, since it is the one column a row may
  // omit.
  kPos, kSub1, kSub2, kSub3, kCtype, kAction, kRegNo, kCode, kSubCode, kConn, kStem, kAnl,
  kNote, kColumnCount
};
constexpr int kHighestRegNumber = 70;

// The end of the text counts as a separator, so there is always at least one part: "a,,b" gives
// three parts, the middle one empty, and empty text gives one empty part. The parts are views into
// `s` and live no longer than its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Succeeds only when the number takes up the whole text: "12a", a leading space or plus sign, and
// a value too large for int all fail.
bool ParseNumber(std::string_view s, int base, int* v) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *v, base);
  return ec == std::errc() && end == s.data() + s.size();
}

// "0x1F" (or "-" when `optional`): one byte.
bool ParseHexByte(std::string_view s, bool* present, uint8_t* value) {
  if (s == "-") {
    *present = false;
    *value = 0;
    return true;
  }
  int v = 0;
  // The length test comes first so that s[0] and s[1] exist and at least one digit follows the
  // prefix. "0x1F" gives 31; "0x100" fails the range test before the cast could cut it to 0.
  if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X') ||
      !ParseNumber(s.substr(2), 16, &v) || v < 0 || v > 0xFF) {
    return false;
  }
  *present = true;
  *value = static_cast<uint8_t>(v);
  return true;
}

// Reads space-separated tokens in any order. Exactly one cut token is required, so "nodigit" alone
// fails, and a second cut fails even if it repeats the first. "drop:ル vary:ラ,リ" gives the cut
// kDropKana with two variants.
bool ParseStem(std::string_view s, StemRule* rule) {
  *rule = StemRule();
  bool cutSeen = false;
  for (std::string_view token : Split(s, ' ')) {
    if (token.empty()) continue;
    if (token == "whole" || token == "drop1") {
      if (cutSeen) return false;
      cutSeen = true;
      rule->cut = token == "whole" ? StemRule::Cut::kWhole : StemRule::Cut::kDropLast;
    } else if (token.substr(0, 5) == "drop:") {
      if (cutSeen) return false;
      cutSeen = true;
      rule->cut = StemRule::Cut::kDropKana;
      if (!Utf8ToUtf16(token.substr(5), &rule->dropKana) || rule->dropKana.empty()) return false;
    } else if (token.substr(0, 5) == "vary:") {
      for (std::string_view v : Split(token.substr(5), ',')) {
        std::u16string kana;
        // Each variant is stored as a single char16_t, so an empty item or one of several units is
        // refused.
        if (!Utf8ToUtf16(v, &kana) || kana.size() != 1) return false;
        rule->variants.push_back(kana[0]);
      }
    } else if (token == "nodigit") {
      rule->noDigit = true;
    } else {
      return false;
    }
  }
  // Variants replace the stem's last syllable, so there must be a cut.
  return cutSeen && (rule->variants.empty() || rule->cut != StemRule::Cut::kWhole);
}

bool ParseAnl(std::string_view s, PosMapRow* row) {
  if (s == "-") {
    row->hasAnl = false;
    return true;
  }
  std::vector<std::string_view> bytes = Split(s, ' ');
  // The count matches the size of PosMapRow::anl. A doubled space also fails, because Split then
  // yields an empty part.
  if (bytes.size() != 7) return false;
  for (size_t i = 0; i < 7; ++i) {
    int v = 0;
    if (bytes[i].size() != 2 || !ParseNumber(bytes[i], 16, &v)) return false;
    row->anl[i] = static_cast<uint8_t>(v);
  }
  row->hasAnl = true;
  return true;
}

// On failure `what` names the bad field for the caller's message and `row` is left half filled;
// Parse then drops it.
bool ParseMappedRow(const std::vector<std::string_view>& cols, PosMapRow* row,
                    std::string* what) {
  for (std::string_view n : Split(cols[kRegNo], ',')) {
    int v = 0;
    if (!ParseNumber(n, 10, &v) || v < 1 || v > kHighestRegNumber) {
      *what = "registration number";
      return false;
    }
    row->regNumbers.push_back(v);
  }
  int code = 0;
  // Checked as an int, before the narrowing to int8_t, so 200 is refused instead of wrapping to
  // -56.
  if (!ParseNumber(cols[kCode], 10, &code) || code < -128 || code > 127 || code == 0) {
    *what = "code";
    return false;
  }
  row->pos.code = static_cast<int8_t>(code);
  if (!ParseHexByte(cols[kSubCode], &row->pos.hasSubCode, &row->pos.subCode)) {
    *what = "sub-code";
    return false;
  }
  if (!ParseHexByte(cols[kConn], &row->pos.hasConnection, &row->pos.connection)) {
    *what = "connection byte";
    return false;
  }
  if (!ParseStem(cols[kStem], &row->stem)) {
    *what = "stem rule";
    return false;
  }
  if (!ParseAnl(cols[kAnl], row)) {
    *what = "analysis bytes";
    return false;
  }
  return true;
}

}  // namespace

bool PosMap::Parse(std::string_view text, const std::string& name, std::string* error) {
  rows_.clear();
  index_.clear();
  int lineNo = 0;
  for (std::string_view line : Split(text, '\n')) {
    // Counted before blank lines and comments are skipped, so messages give the line's real place
    // in the source.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::string where = name + ":" + std::to_string(lineNo) + ": ";
    std::vector<std::string_view> cols = Split(line, '\t');
    if (cols.size() == kColumnCount - 1) cols.push_back("");  // no note
    if (cols.size() != kColumnCount) {
      *error = where + "expected " + std::to_string(kColumnCount) + " tab-separated columns";
      return false;
    }
    PosMapRow row;
    row.line = lineNo;
    for (int c = kPos; c <= kCtype; ++c) {
      if (cols[c].empty()) {
        *error = where + "empty part-of-speech field";
        return false;
      }
      if (c != kPos) row.tag += ',';
      row.tag += cols[c];
    }
    row.note.assign(cols[kNote]);
    if (cols[kAction] == "map") {
      row.map = true;
      std::string what;
      if (!ParseMappedRow(cols, &row, &what)) {
        *error = where + "bad " + what;
        return false;
      }
    } else if (cols[kAction] == "exclude") {
      if (row.note.empty()) {
        *error = where + "an excluded combination needs its reason in the note";
        return false;
      }
    } else {
      *error = where + "action must be map or exclude";
      return false;
    }
    // The size before the push is the index this row is about to get. emplace leaves an existing
    // tag alone and reports it, which is how duplicates are found.
    if (!index_.emplace(row.tag, static_cast<int>(rows_.size())).second) {
      *error = where + "combination listed twice: " + row.tag;
      return false;
    }
    rows_.push_back(std::move(row));
  }
  if (rows_.empty()) {
    *error = name + ": no rows";
    return false;
  }
  return true;
}

bool PosMap::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // The temporary string lasts until Parse returns, which is long enough because the rows copy
  // what they keep out of the views.
  return Parse(buf.str(), path, error);
}

// The pointer leads into rows_, so another Parse or Load makes it invalid.
const PosMapRow* PosMap::Find(const std::string& tag) const {
  int i = IndexOf(tag);
  return i < 0 ? nullptr : &rows_[i];
}

int PosMap::IndexOf(const std::string& tag) const {
  auto it = index_.find(tag);
  return it == index_.end() ? -1 : it->second;
}

}  // namespace mkdic
