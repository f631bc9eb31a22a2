/*
 * Turns a postal-code list into dictionary words in two steps: ParsePostalList makes one entry per
 * accepted line, and MakePostalWords makes at most one word per address. For each address
 * SplitAddress finds the clause ends, the caller's reader gives kana for each clause, and the
 * clause readings go into the word's comment while the code itself becomes the word's reading. A
 * malformed list line stops the parse, whereas an unusable address is only counted in the report
 * and skipped.
 */
#include "tools/mkdic/postal.h"

#include <algorithm>

#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

constexpr size_t kMaxReading = 32;
constexpr size_t kMaxNotation = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first position at or after `from` that holds one of `marks`, or npos.
size_t FindAny(const std::u16string& s, size_t from, std::u16string_view marks) {
  for (size_t i = from; i < s.size(); ++i) {
    if (marks.find(s[i]) != std::u16string_view::npos) return i;
  }
  return std::u16string::npos;
}

// Reading code as half-width katakana text, the form the clause comment
// keeps; false for a code that has no half-width form.
bool HalfWidth(const std::string& reading, std::u16string* out) {
  // The codes 0xA1 to 0xDF lie in the same order as U+FF61 to U+FF9F, so one offset converts them:
  // 0xB1 becomes U+FF71. The loop variable is unsigned because these bytes would be negative in a
  // signed char.
  out->clear();
  for (unsigned char b : reading) {
    if (b < 0xA1 || b > 0xDF) return false;
    out->push_back(static_cast<char16_t>(0xFF61 + (b - 0xA1)));
  }
  return true;
}

}  // namespace

bool ParsePostalList(std::string_view utf8, const std::set<std::string>& only,
                     std::vector<PostalEntry>* entries, std::string* error) {
  entries->clear();
  size_t lineNo = 0;
  while (!utf8.empty()) {
    const size_t end = utf8.find('\n');
    // Without a newline `end` is npos, and substr then takes all that remains, so a last line
    // without a line break is still read.
    std::string_view line = utf8.substr(0, end);
    utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.substr(0, 1) == ";") continue;
    // The size test guards the indexing after it and keeps the opening slash at 8 from also
    // passing as the closing one.
    const bool codeShape = line.size() > 9 && std::all_of(line.begin(), line.begin() + 7, IsDigit) &&
                           line[7] == ' ' && line[8] == '/' && line.back() == '/';
    if (!codeShape) {
      *error = "line " + std::to_string(lineNo) + ": not a seven-digit code and its addresses";
      return false;
    }
    PostalEntry entry;
    entry.code = std::string(line.substr(0, 7));
    // The filter comes after the shape test, so a malformed line is an error even when `only` is
    // set, but before decoding, so the addresses of unwanted codes are not examined.
    if (!only.empty() && only.count(entry.code) == 0) continue;
    std::string_view rest = line.substr(9);
    while (!rest.empty()) {
      const size_t slash = rest.find('/');
      std::string_view item = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      // An annotation after ";" is no part of the address.
      item = item.substr(0, item.find(';'));
      if (item.empty()) continue;
      std::u16string address;
      if (!Utf8ToUtf16(std::string(item), &address)) {
        *error = "line " + std::to_string(lineNo) + ": not UTF-8";
        return false;
      }
      entry.addresses.push_back(address);
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

bool SplitAddress(const std::u16string& a, size_t* prefectureEnd, size_t* municipalityEnd) {
  size_t p = 0;
  for (std::u16string_view whole : {u"北海道", u"東京都", u"京都府", u"大阪府"}) {
    // compare clips to the address's length, so a short or empty address simply does not match.
    if (a.compare(0, whole.size(), whole) == 0) p = whole.size();
  }
  if (p == 0) {
    // Every other prefecture ends in 県 within four units.
    const size_t ken = a.find(u'県');
    // The mark must follow a name of two or three units: 青森県 has it at 2 and 神奈川県 at 3. A 県
    // further along is part of something else.
    if (ken == std::u16string::npos || ken < 2 || ken > 3) return false;
    p = ken + 1;
  }
  *prefectureEnd = p;
  *municipalityEnd = a.size();
  // Marks never begin a municipality's name here (市川市, 郡上市).
  const size_t gun = FindAny(a, p + 1, u"郡");
  const size_t city = FindAny(a, p + 1, u"市");
  // Whichever mark comes first decides, so a 郡 later in a city's address does not turn it into a
  // district.
  if (gun != std::u16string::npos && (city == std::u16string::npos || gun < city)) {
    // Starting at gun + 2 skips the first unit of the town's name, which therefore cannot be taken
    // for its mark.
    const size_t town = FindAny(a, gun + 2, u"町村");
    *municipalityEnd = town != std::u16string::npos ? town + 1 : gun + 1;
    return true;
  }
  if (city != std::u16string::npos) {
    size_t end = city + 1;
    // In 三重県四日市市 the search stops at the 市 at 5, inside the name; the one at 6 is the real mark,
    // so the end moves to 7.
    if (end < a.size() && a[end] == u'市') ++end;  // 四日市市
    // A designated city's ward follows within a few units.
    const size_t ward = FindAny(a, end + 1, u"区");
    // For 神奈川県横浜市中区 the city ends at 7 and 区 stands at 8, so the end becomes 9. The limit keeps a
    // 区 deep in the street address from being taken for a ward.
    if (ward != std::u16string::npos && ward - end <= 4) end = ward + 1;
    *municipalityEnd = end;
    return true;
  }
  // Reached only when there is neither 郡 nor 市, as in 東京都千代田区, where 区 at 6 gives an end of 7.
  const size_t ward = FindAny(a, p + 1, u"区町村");
  if (ward != std::u16string::npos) *municipalityEnd = ward + 1;
  return true;
}

std::string PostalReading(const std::string& code) {
  return code.size() == 7 ? code.substr(0, 3) + "-" + code.substr(3) : std::string();
}

// Every address ends in exactly one of the counters words, notationTooLong, noPrefecture,
// unreadable and readingTooLong, so together they add up to `addresses`. A new reason to skip
// needs its own counter to keep that true.
std::vector<FwdWord> MakePostalWords(const std::vector<PostalEntry>& entries,
                                     const KanaReader& reader, PostalReport* report) {
  std::vector<FwdWord> words;
  *report = PostalReport();
  for (const PostalEntry& entry : entries) {
    ++report->codes;
    bool taken = false;
    for (const std::u16string& address : entry.addresses) {
      ++report->addresses;
      if (address.size() > kMaxNotation) {
        ++report->notationTooLong;
        continue;
      }
      size_t prefecture = 0, municipality = 0;
      if (!SplitAddress(address, &prefecture, &municipality)) {
        ++report->noPrefecture;
        continue;
      }
      std::vector<size_t> notationStops;
      for (size_t stop : {prefecture, municipality, address.size()}) {
        // Only growing stops are kept, so no clause is empty. 東京都千代田区千代田 gives 3, 7, 10; an
        // address that ends with its municipality gives two stops.
        if (notationStops.empty() || stop > notationStops.back()) notationStops.push_back(stop);
      }
      std::vector<size_t> readingStops;
      std::vector<std::u16string> pieces;
      std::string reading;
      bool readable = true;
      size_t from = 0;
      for (size_t stop : notationStops) {
        std::u16string kana, piece;
        std::string code;
        readable = reader(address.substr(from, stop - from), &kana) &&
                   KanaToReadingCode(kana, &code) && HalfWidth(code, &piece) && !code.empty();
        if (!readable) break;
        reading += code;
        // Reading stops count bytes of reading code from the start of the whole address, in step
        // with notationStops, so both lists have the same length as `pieces`.
        readingStops.push_back(reading.size());
        pieces.push_back(piece);
        from = stop;
      }
      if (!readable) {
        ++report->unreadable;
        continue;
      }
      // The limit applies to the kana reading of the address; the word's own reading is the
      // eight-character code.
      if (reading.size() > kMaxReading) {
        ++report->readingTooLong;
        continue;
      }
      FwdWord w;
      w.reading = PostalReading(entry.code);
      w.notation = address;
      w.hinsi = kPlaceNameHinsi;
      w.comments.push_back(ClauseComment(notationStops, readingStops, pieces));
      words.push_back(std::move(w));
      ++report->words;
      taken = true;
    }
    if (taken) ++report->codesTaken;
  }
  return words;
}

}  // namespace mkdic
