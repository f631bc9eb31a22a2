/*
 * Turns a tab-separated UTF-8 text into groups of words and answers lookups by notation. Load
 * reads the whole file and hands it to Parse, which splits each line, converts its fields to
 * UTF-16 and the reading to code, and adds the word to the group opened last. Once all lines are
 * in, Parse builds the index that Find searches, so Find sees nothing until a parse has finished.
 */
#include "modules/association/association_groups.h"

#include <fstream>
#include <sstream>

#include "platform/kana_tables.h"

namespace association {

namespace {

constexpr size_t kSessionNotationUnits = 100;   // the session's notation buffers hold 100 units
constexpr size_t kSessionReadingBytes = 32;     // and 32 reading bytes
constexpr size_t kMaxTerm = 64;

// Empty fields are kept, so an empty line gives one empty field and two adjacent tabs give an
// empty field between them.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

bool Utf8ToUtf16(const std::string& in, std::u16string* out) {
  out->clear();
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    unsigned int cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails here, before its continuation bytes are
    // read.
    if (i + n > in.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(in[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    if (cp >= 0x10000) {
      if (cp > 0x10FFFF) return false;
      // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, which gives 0xD83D and
      // 0xDE00.
      cp -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return true;
}

std::string ReadingCode(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) {
    if (c == u'ー') {
      out.push_back(static_cast<char>(0xB0));
      continue;
    }
    const int code = KanaReadingCode(c);
    if (code < 0) return std::string();
    // The low byte goes first and a non-zero high byte follows: 0xDEB6 appends B6, then DE.
    out.push_back(static_cast<char>(code & 0xFF));
    if (code >> 8) out.push_back(static_cast<char>(code >> 8));
  }
  // An overlong reading is dropped whole, not cut.
  return out.size() <= kSessionReadingBytes ? out : std::string();
}

void Thesaurus::Clear() {
  groups_.clear();
  index_.clear();
}

bool Thesaurus::Load(const std::string& path) {
  Clear();
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream text;
  text << f.rdbuf();
  return Parse(text.str());
}

bool Thesaurus::Parse(const std::string& text) {
  Clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The file is read in binary, so a CRLF ending would otherwise leave a CR in the number field
    // and reject the word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() == 3 && f[0] == "@") {
      Group g;
      std::u16string category, domain;
      if (!Utf8ToUtf16(f[1], &category) || !Utf8ToUtf16(f[2], &domain)) continue;
      g.term = category + u"・" + domain;
      if (g.term.size() > kMaxTerm) g.term.resize(kMaxTerm);
      groups_.push_back(std::move(g));
      continue;
    }
    if (f.size() != 3 || groups_.empty()) continue;
    Word w;
    std::u16string reading;
    if (!Utf8ToUtf16(f[0], &w.notation) || w.notation.empty() ||
        w.notation.size() > kSessionNotationUnits || !Utf8ToUtf16(f[1], &reading)) {
      continue;
    }
    // A word whose reading has no code is still kept, with an empty reading.
    w.reading = ReadingCode(reading);
    int number = 0;
    for (char c : f[2]) {
      // Testing the number before each multiplication keeps it at 2559 or less, however many
      // digits follow.
      if (c < '0' || c > '9' || number > 255) {
        number = -1;
        break;
      }
      number = number * 10 + (c - '0');
    }
    // An empty field leaves 0 and is rejected here too, as is 256.
    if (number <= 0 || number > 255) continue;
    w.hinsi = static_cast<unsigned char>(number);
    groups_.back().words.push_back(std::move(w));
  }
  // Entries are added in file order, and a multimap keeps equal keys in insertion order, which
  // gives Find its order.
  for (size_t g = 0; g < groups_.size(); ++g) {
    for (size_t i = 0; i < groups_[g].words.size(); ++i) {
      index_.emplace(groups_[g].words[i].notation, std::make_pair(g, i));
    }
  }
  return !groups_.empty();
}

std::vector<std::pair<size_t, size_t>> Thesaurus::Find(const std::u16string& notation) const {
  std::vector<std::pair<size_t, size_t>> hits;
  auto range = index_.equal_range(notation);
  for (auto it = range.first; it != range.second; ++it) hits.push_back(it->second);
  return hits;
}

}  // namespace association
