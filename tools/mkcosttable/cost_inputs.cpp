/*
 * Turns two line-based texts into FixedRows and Choices, and tests comma-separated features
 * against word patterns. Both parsers clear their output, cut each line into words, and check the
 * word count before converting fields through shared helpers. They stop at the first bad line with
 * its number in the error, so after a false answer the output still holds what came before that
 * line. Readings pass through one conversion to single bytes, whose inverse serves messages.
 */
#include "tools/mkcosttable/cost_inputs.h"

#include <cstdlib>
#include <sstream>

namespace mkcost {

namespace {

// Splits at blanks and tabs, after cutting a '#' comment off.
std::vector<std::string> Words(std::string_view line) {
  // The cut comes before the splitting, so '#' ends a line even inside a word and no field can
  // contain one. A blank or comment-only line gives no words, which both parsers skip.
  size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Takes a decimal number only if the whole word is used up and it fits 16 signed bits: "12x" and
// "40000" both fail. A number too long for strtol comes back as the limit of long, which the range
// test also refuses. On failure `value` stays as it was.
bool ToInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < -32768 || v > 32767) return false;
  *value = static_cast<int>(v);
  return true;
}

std::string Where(int lineNo, const std::string& what) {
  return "line " + std::to_string(lineNo) + ": " + what;
}

// The tags stand in the order of the Section enumerators, since the index found is cast straight
// to one: "cp" is at 1, which is kClassPos. Reordering either side alone would swap sections
// silently.
bool SectionOf(const std::string& tag, Section* section) {
  static const char* const kTags[kSectionCount] = {"pc", "cp", "pp", "cc"};
  for (int s = 0; s < kSectionCount; ++s) {
    if (tag == kTags[s]) {
      *section = static_cast<Section>(s);
      return true;
    }
  }
  return false;
}

}  // namespace

bool HalfwidthToReading(std::string_view utf8, Reading* out) {
  out->clear();
  // U+FF61-U+FF9F are EF BD A1-BF and EF BE 80-9F; the reading code keeps
  // their JIS X 0201 values 0xA1-0xDF.
  for (size_t i = 0; i < utf8.size(); i += 3) {
    // A tail of one or two bytes is refused here, before the three reads below could run past the
    // end.
    if (i + 3 > utf8.size()) return false;
    auto b0 = static_cast<unsigned char>(utf8[i]);
    auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    auto b2 = static_cast<unsigned char>(utf8[i + 2]);
    if (b0 != 0xEF) return false;
    if (b1 == 0xBD && b2 >= 0xA1 && b2 <= 0xBF) {
      out->push_back(static_cast<char>(b2));
    } else if (b1 == 0xBE && b2 >= 0x80 && b2 <= 0x9F) {
      // The second block continues where the first stops at 0xBF: EF BE 80 becomes 0x80 + 0x40 =
      // 0xC0, and EF BE 9F becomes 0xDF.
      out->push_back(static_cast<char>(b2 + 0x40));
    } else {
      return false;
    }
  }
  return !out->empty();
}

std::string ReadingToText(const Reading& reading) {
  std::string text;
  for (char c : reading) {
    auto b = static_cast<unsigned char>(c);
    // Undoes HalfwidthToReading: 0xC0 is above 0xBF, so it gets the lead BE and the last byte
    // 0x80. A byte outside the kana range is written as an escape, 0x41 as \x41, so a malformed
    // reading stays visible in a message.
    if (b >= 0xA1 && b <= 0xDF) {
      text += '\xEF';
      text += static_cast<char>(b <= 0xBF ? 0xBD : 0xBE);
      text += static_cast<char>(b <= 0xBF ? b : b - 0x40);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
  }
  return text;
}

bool ParseFixedRows(std::string_view text, FixedRows* rows, std::string* error) {
  *rows = FixedRows();
  std::istringstream in{std::string(text)};
  std::string line, part;
  int lineNo = 0;
  // `part` carries over from line to line, so a heading governs the rows up to the next heading.
  // Parts may come in any order or be resumed later.
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0].front() == '[') {
      part = w[0];
      if (part != "[names]" && part != "[readings]" && part != "[subsidiary]") {
        *error = Where(lineNo, "unknown part " + part);
        return false;
      }
      continue;
    }
    if (part == "[names]") {
      int code = 0;
      // Codes must run 1, 2, 3 without gaps because the code itself is not stored: the name of
      // code c sits at index c - 1. After two names only code 3 is accepted.
      if (w.size() != 2 || !ToInt(w[0], &code) ||
          code != static_cast<int>(rows->names.size()) + 1) {
        *error = Where(lineNo, "a name row is: the next code, the name");
        return false;
      }
      rows->names.push_back(w[1]);
    } else if (part == "[readings]") {
      Reading r;
      if (w.size() != 1 || !HalfwidthToReading(w[0], &r)) {
        *error = Where(lineNo, "a reading row is one half-width katakana reading");
        return false;
      }
      // No id is written in the row; the position in the vector is the id. Inserting or moving a
      // row therefore renumbers the readings after it.
      rows->readings.push_back(r);
    } else if (part == "[subsidiary]") {
      SubsidiaryWord s;
      if (w.size() != 3 || !HalfwidthToReading(w[0], &s.reading) || !ToInt(w[1], &s.code) ||
          !ToInt(w[2], &s.cost) || s.code < 1 || s.code > 25) {
        *error = Where(lineNo, "a subsidiary row is: reading, code 1-25, cost");
        return false;
      }
      rows->subsidiary.push_back(s);
    } else {
      *error = Where(lineNo, "a row before any part");
      return false;
    }
  }
  return true;
}

bool ParseChoices(std::string_view text, Choices* choices, std::string* error) {
  *choices = Choices();
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& verb = w[0];
    bool ok = true;
    if (verb == "alias") {
      Reading r, t;
      ok = w.size() == 3 && HalfwidthToReading(w[1], &r) && HalfwidthToReading(w[2], &t);
      // A later alias line for the same reading replaces the earlier one, as with synthetic below.
      // Pins, patterns and splits are appended instead, so repeated lines all stay.
      if (ok) choices->aliases[r] = t;
    } else if (verb == "synthetic") {
      Reading r;
      int id = 0;
      ok = w.size() == 3 && HalfwidthToReading(w[1], &r) && ToInt(w[2], &id);
      if (ok) choices->synthetic[r] = id;
    } else if (verb == "class") {
      ClassPin pin;
      // The fifth word is optional; without it the pin's cost stays 0. The count is tested first,
      // so the && chain never indexes a missing word.
      ok = (w.size() == 4 || w.size() == 5) && HalfwidthToReading(w[1], &pin.reading) &&
           ToInt(w[2], &pin.ipadicId) && ToInt(w[3], &pin.number) &&
           (w.size() == 4 || ToInt(w[4], &pin.cost));
      if (ok) choices->classPins.push_back(pin);
    } else if (verb == "pos" || verb == "subpos") {
      PosPattern p;
      p.dependent = verb == "subpos";
      ok = w.size() >= 3 && ToInt(w[1], &p.code) && p.code >= 1 && p.code <= 25;
      if (ok) {
        p.fields.assign(w.begin() + 2, w.end());
        choices->pos.push_back(p);
      }
    } else if (verb == "form" || verb == "formlist") {
      int n = 0;
      ok = w.size() >= 3 && ToInt(w[1], &n);
      // Words are stored as they are read, so several lines with the same number add to one list.
      // A bad word ends the loop and fails the parse, though the words before it are already in
      // the list.
      for (size_t i = 2; ok && i < w.size(); ++i) {
        if (verb == "form") {
          int list = 0;
          ok = ToInt(w[i], &list);
          if (ok) choices->forms[n].push_back(list);
        } else {
          Reading r;
          ok = HalfwidthToReading(w[i], &r);
          if (ok) choices->formLists[n].push_back(r);
        }
      }
    } else if (verb == "split") {
      int a = 0, b = 0;
      ok = w.size() == 3 && ToInt(w[1], &a) && ToInt(w[2], &b);
      if (ok) choices->splits.emplace_back(a, b);
    } else if (verb == "cost") {
      CostPin pin;
      ok = w.size() == 5 && SectionOf(w[1], &pin.section) && ToInt(w[2], &pin.a) &&
           ToInt(w[3], &pin.b) && ToInt(w[4], &pin.value);
      if (ok) choices->costPins.push_back(pin);
    } else if (verb == "reach") {
      Section section = kPosClass;
      int code = 0;
      // Accepts just the two sections that pair a class with a part-of-speech code; "pp" and "cc"
      // make the line malformed.
      ok = w.size() == 3 && SectionOf(w[1], &section) && ToInt(w[2], &code) &&
           (section == kClassPos || section == kPosClass);
      if (ok) choices->reach.emplace_back(section, code);
    } else if (verb == "forbid") {
      Section s = kPosClass;
      int a = 0, b = 0;
      ok = w.size() == 4 && SectionOf(w[1], &s) && ToInt(w[2], &a) && ToInt(w[3], &b);
      if (ok) choices->forbidden.emplace(s, a, b);
    } else {
      *error = Where(lineNo, "unknown choice " + verb);
      return false;
    }
    if (!ok) {
      *error = Where(lineNo, "malformed " + verb + " line");
      return false;
    }
    // Keeps the raw line, with its '#' comment, once it has parsed. The formlist lines are left
    // out.
    if (verb != "formlist") choices->lines.push_back(line);
  }
  return true;
}

bool FeatureMatches(const std::vector<std::string>& pattern, std::string_view feature) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t comma = feature.find(',', start);
    // At the last field `comma` is npos, and substr clamps the oversized count to the end of the
    // text. An empty feature thus gives one empty field.
    fields.push_back(feature.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A pattern longer than the feature fails even where its extra words are "_". A shorter one
    // ignores the feature's remaining fields.
    if (i >= fields.size()) return false;
    std::string_view p = pattern[i];
    std::string_view f = fields[i];
    if (p == "_") continue;
    bool negate = !p.empty() && p.front() == '!';
    if (negate) p.remove_prefix(1);
    bool prefix = !p.empty() && p.back() == '%';
    if (prefix) p.remove_suffix(1);
    // The marks are stripped first, '!' in front and '%' behind, and may be combined. "!ab%"
    // against "abc" has the prefix "ab", so `match` equals `negate` and the feature is refused;
    // against "xbc" it passes. "%" alone leaves an empty prefix, which fits whatever the field
    // holds.
    bool match = prefix ? f.substr(0, p.size()) == p : f == p;
    if (match == negate) return false;
  }
  return true;
}

}  // namespace mkcost
