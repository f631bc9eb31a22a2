/*
 * Parses hand-written comment records and hangs them on the dictionary words they name.
 * ParseCommentRecords checks each line's fields and stops at the first bad one;
 * AttachCommentRecords then looks each record up by reading code and notation. The line number
 * kept in a record links the two steps, letting the second report records that match no word.
 */
#include "tools/mkdic/comment_records.h"

#include <algorithm>

#include "common/dic_request.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/text_file.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {

namespace {

// What one record of the dictionary holds (the engine's tagCMNTGET).
constexpr size_t kTextMax = kCmntTextUnits - 1;
constexpr size_t kSubstitutionsMax = kCmntRelatedCount;

// Keeps empty fields, so positions stay fixed: "a\tb\t" gives three fields, the last one empty.
// The views point into `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  for (;;) {
    const size_t tab = line.find('\t', at);
    out.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return out;
    at = tab + 1;
  }
}

// The engine refuses a comment with a control code: it is shown wherever
// the word is.
bool HasControl(std::u16string_view s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

// Converts and checks one field. The length is counted in UTF-16 units, so a character outside the
// basic plane counts as two. An empty field passes, which is why the notation is tested for that
// separately.
bool Unit(std::string_view field, const char* what, std::u16string* out, std::string* why) {
  if (!Utf8ToUtf16(field, out)) {
    *why = std::string(what) + " is not UTF-8";
    return false;
  }
  if (out->size() > kTextMax) {
    *why = std::string(what) + " is longer than " + std::to_string(kTextMax) + " units";
    return false;
  }
  if (HasControl(*out)) {
    *why = std::string(what) + " holds a control code";
    return false;
  }
  return true;
}

bool ParseLine(std::string_view line, CommentSourceRecord* r, std::string* why) {
  const std::vector<std::string_view> f = Fields(line);
  if (f.size() < 4) {
    *why = "a record needs reading, notation, kind and text";
    return false;
  }
  // The check for four fields must come first, or this unsigned subtraction would wrap.
  if (f.size() - 4 > kSubstitutionsMax) {
    *why = "more than " + std::to_string(kSubstitutionsMax) + " substitutions";
    return false;
  }
  std::u16string kana;
  if (!Utf8ToUtf16(f[0], &kana) || !KanaToReadingCode(kana, &r->reading) ||
      CheckReadingFaults(r->reading) != 0) {
    *why = "the reading is not a dictionary reading in kana";
    return false;
  }
  if (!Unit(f[1], "the notation", &r->notation, why)) return false;
  if (r->notation.empty()) {
    *why = "the notation is empty";
    return false;
  }
  // Zero stands for an invalid kind, which also covers an empty field. Testing for more than 255
  // before each further digit keeps a long number from overflowing: "2560" reaches 256, then the
  // last digit resets it to 0. "300" ends the loop as 300 and fails the range check below.
  int kind = 0;
  for (char c : f[2]) {
    if (c < '0' || c > '9' || kind > 255) {
      kind = 0;
      break;
    }
    kind = kind * 10 + (c - '0');
  }
  if (kind < 1 || kind > 255) {
    *why = "the kind is not a number from 1 to 255";
    return false;
  }
  r->comment.kind = static_cast<uint16_t>(kind);
  if (!Unit(f[3], "the text", &r->comment.text, why)) return false;
  for (size_t i = 4; i < f.size(); ++i) {
    std::u16string s;
    if (!Unit(f[i], "a substitution", &s, why)) return false;
    r->comment.lines.push_back(std::move(s));
  }
  return true;
}

}  // namespace

bool ParseCommentRecords(std::string_view text, std::vector<CommentSourceRecord>* records,
                         std::string* error) {
  // After a failure the list still holds the records before the bad line.
  records->clear();
  return ForEachTextLine(text, [&](std::string_view line, int number) {
    if (line[0] == '#') return true;
    CommentSourceRecord r;
    r.line = number;
    std::string why;
    if (!ParseLine(line, &r, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    records->push_back(std::move(r));
    return true;
  });
}

bool AttachCommentRecords(const std::vector<CommentSourceRecord>& records, DicModel* model,
                          size_t* attached, std::string* error) {
  size_t count = 0;
  std::string missing;
  for (const CommentSourceRecord& r : records) {
    // Find answers for a const model; this one is ours to change.
    DicRecord* record = const_cast<DicRecord*>(model->Find(r.reading));
    bool found = false;
    // Goes through all the words, since several under one reading may share the notation. An
    // unknown reading gives a null record, skips the loop and counts as missing.
    for (size_t i = 0; record != nullptr && i < record->words.size(); ++i) {
      DicWord& word = record->words[i];
      if (word.notation != r.notation) continue;
      found = true;
      const bool taken = std::any_of(word.comments.begin(), word.comments.end(),
                                     [&](const DicComment& c) { return c.kind == r.comment.kind; });
      // The comment already there wins, whether it was on the word before or came from an earlier
      // record. The record still counts as found, so a duplicate kind is no error.
      if (taken) continue;
      word.comments.push_back(r.comment);
      ++count;
    }
    // Gathers the lines of all unmatched records, as in "3, 17", so that one run reports them
    // together.
    if (!found) missing += (missing.empty() ? "" : ", ") + std::to_string(r.line);
  }
  // Set on failure too, because the records that matched have already changed the model. A record
  // given to two words counts twice.
  if (attached != nullptr) *attached = count;
  if (!missing.empty()) {
    *error = "no dictionary word for the comment records of lines " + missing;
    return false;
  }
  return true;
}

}  // namespace mkdic
