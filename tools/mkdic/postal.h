// The postal-code dictionary's words from Japan Post's list as
// SKK-JISYO.zipcode gives it (skkdic-extra): one line per seven-digit code,
// "1000001 /東京都千代田区千代田/", with every address of the code between
// slashes.
//
// Each address becomes a word under the code's reading "100-0001": a place
// name of up to three clauses (the prefecture, the municipality, the rest)
// whose kind-130 comment gives the clause stops of its notation and reading
// and the reading of each clause, so that a committed code can hand its
// address on as clauses. Readings come from a reader that turns a text into
// katakana (MeCab's, in the tool); an address it cannot read wholly in kana
// is left out, as is one whose reading or notation the dictionary cannot
// hold, and the report counts each.
#ifndef QUIB_TOOLS_MKDIC_POSTAL_H
#define QUIB_TOOLS_MKDIC_POSTAL_H

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/fwd_writer.h"

namespace mkdic {

// Where Debian's skkdic-extra installs the list.
constexpr const char* kDefaultPostalList = "/usr/share/skk/SKK-JISYO.zipcode";

// Part of speech of the words: place names.
constexpr uint32_t kPlaceNameHinsi = 5;

struct PostalEntry {
  std::string code;  // seven digits
  std::vector<std::u16string> addresses;
};

// Parses the list's text (UTF-8). Comment lines (";;") and empty lines are
// skipped; a line that is not seven digits, a space and a slash list ends
// the parse with a message naming the line. With `only` not empty, the
// codes not in it are skipped.
bool ParsePostalList(std::string_view utf8, const std::set<std::string>& only,
                     std::vector<PostalEntry>* entries, std::string* error);

// Where the prefecture and the municipality end in an address (units);
// false when it begins with no prefecture. A municipality is a city with
// its ward, a ward of Tokyo, or a district with its town or village (or a
// town or village alone); when none is found everything after the
// prefecture is the municipality.
bool SplitAddress(const std::u16string& address, size_t* prefectureEnd, size_t* municipalityEnd);

// Reads a text as katakana; false when some part has no kana reading.
using KanaReader = std::function<bool(const std::u16string& text, std::u16string* katakana)>;

struct PostalReport {
  size_t codes = 0;             // codes read
  size_t addresses = 0;         // addresses read
  size_t words = 0;             // words made
  size_t codesTaken = 0;        // codes with at least one word
  size_t noPrefecture = 0;      // addresses left out: no prefecture in front
  size_t unreadable = 0;        // no kana reading of every part
  size_t readingTooLong = 0;    // a reading over 32 bytes
  size_t notationTooLong = 0;   // an address over 100 units
};

std::vector<FwdWord> MakePostalWords(const std::vector<PostalEntry>& entries,
                                     const KanaReader& reader, PostalReport* report);

// The reading code of a seven-digit code: "1000001" gives "100-0001".
std::string PostalReading(const std::string& code);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_POSTAL_H
