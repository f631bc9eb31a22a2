// The reading-list module: the readings of a text, clause by clause, and
// lists of the possible readings of a word, from MeCab's analysis with the
// IPA dictionary.
//
// A clause is one independent word with the particles and auxiliaries that
// follow it. Readings are in the engine's reading code (half-width katakana
// bytes). The shell binds the entries by ordinal, which a shared object has
// not: each entry is exported under its name and as "ordinal_N".
//
// The shell calls the module from one thread; the tagger is made once.
#include <mecab.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "modules/api/reading_code.h"
#include "modules/api/reconvert_data.h"

#define MC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The UTF-8 build of the IPA dictionary (mecab-ipadic-utf8).
constexpr char kMecabArgs[] = "-d /var/lib/mecab/dic/ipadic-utf8";
constexpr int kMaxReadings = 10;
constexpr int kListHeaderWords = 6;

mecab_t* Tagger() {
  static mecab_t* tagger = mecab_new2(kMecabArgs);
  return tagger;
}

std::string ToUtf8(const char16_t* text, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string ToUtf16(const char* text, size_t n) {
  std::u16string out;
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (int k = 1; k <= extra && i + k < n; ++k) c = c << 6 | (text[i + k] & 0x3F);
    i += 1 + extra;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Field `index` of a comma-separated feature.
std::string Field(const char* feature, int index) {
  const char* p = feature;
  for (int i = 0; i < index; ++i) {
    p = std::strchr(p, ',');
    if (p == nullptr) return std::string();
    ++p;
  }
  const char* end = std::strchr(p, ',');
  return end != nullptr ? std::string(p, end) : std::string(p);
}

// Punctuation and letters that the reading code holds as they are.
bool SymbolToReadingCode(const std::u16string& text, std::string* out) {
  std::string code;
  for (char16_t c : text) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);  // full-width ASCII
    if (c >= 0x21 && c <= 0x7E) {
      code += static_cast<char>(c);
    } else if (c == u'。') {
      code += '\xA1';
    } else if (c == u'「') {
      code += '\xA2';
    } else if (c == u'」') {
      code += '\xA3';
    } else if (c == u'、') {
      code += '\xA4';
    } else if (c == u'・') {
      code += '\xA5';
    } else {
      return false;
    }
  }
  *out += code;
  return true;
}

// The reading of one morpheme in reading code: its dictionary reading, or
// its surface when that is kana or a symbol.
bool NodeReading(const mecab_node_t* node, std::string* out) {
  const std::u16string surface = ToUtf16(node->surface, node->length);
  const std::string kana = Field(node->feature, 7);
  if (!kana.empty() && kana != "*" &&
      quibhost::KanaToReadingCode(ToUtf16(kana.data(), kana.size()), out)) {
    return true;
  }
  return quibhost::KanaToReadingCode(surface, out) || SymbolToReadingCode(surface, out);
}

// Whether a morpheme belongs to the clause before it: particles and
// auxiliaries, dependent words and suffixes (書いて|いる, 食べ|られる),
// する after a noun that takes it (変換|する), and punctuation other than
// an opening bracket.
bool Follows(const mecab_node_t* node, const mecab_node_t* previous) {
  const std::string pos = Field(node->feature, 0);
  const std::string sub = Field(node->feature, 1);
  if (pos == "助詞" || pos == "助動詞" || sub == "非自立" || sub == "接尾") return true;
  if (pos == "記号") return sub != "括弧開";
  return pos == "動詞" && Field(node->feature, 6) == "する" && previous != nullptr &&
         Field(previous->feature, 1) == "サ変接続";
}

// A clause: where it starts in the text (UTF-16 units) and its reading.
struct Clause {
  size_t textStart;
  std::string reading;
};

bool Clauses(const mecab_node_t* node, const std::string& text, std::vector<Clause>* clauses) {
  size_t at = 0;  // bytes of the text before the node, its leading spaces included
  const mecab_node_t* previous = nullptr;
  for (; node != nullptr; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    at += node->rlength;
    const size_t start = ToUtf16(text.data(), at - node->length).size();
    if (clauses->empty() || !Follows(node, previous)) {
      clauses->push_back(Clause{start, std::string()});
    }
    previous = node;
    if (!NodeReading(node, &clauses->back().reading)) return false;
  }
  return true;
}

// The whole reading of one analysis, or empty when a word has none.
std::string Reading(const mecab_node_t* node) {
  std::string reading;
  for (; node != nullptr; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    if (!NodeReading(node, &reading)) return std::string();
  }
  return reading;
}

// The distinct readings of MeCab's best analyses of a text.
std::vector<std::string> Readings(const std::u16string& text) {
  std::vector<std::string> readings;
  mecab_t* tagger = Tagger();
  const std::string utf8 = ToUtf8(text.data(), text.size());
  if (tagger == nullptr || utf8.empty() || !mecab_nbest_init(tagger, utf8.c_str())) {
    return readings;
  }
  for (int tried = 0; tried < 4 * kMaxReadings && readings.size() < kMaxReadings; ++tried) {
    const mecab_node_t* node = mecab_nbest_next_tonode(tagger);
    if (node == nullptr) break;
    const std::string reading = Reading(node);
    bool seen = reading.empty();
    for (const std::string& r : readings) seen = seen || r == reading;
    if (!seen) readings.push_back(reading);
  }
  return readings;
}

// A reading list: six header words (bytes used, 0, entry count, 0, 0,
// entry count), one offset per entry from the start of the block, then the
// terminated readings. Without a buffer the answer is half the bytes it
// needs; with one too small for it, 0.
int PutList(const std::vector<std::string>& readings, void* buffer, int size) {
  if (readings.empty()) return 0;
  const size_t table = 4 * (kListHeaderWords + readings.size());
  size_t bytes = table;
  for (const std::string& r : readings) bytes += r.size() + 1;
  const int half = static_cast<int>((bytes + 1) / 2);
  if (buffer == nullptr) return half;
  if (size < 0 || static_cast<size_t>(size) < bytes) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  std::memset(out, 0, bytes);
  auto putWord = [out](size_t at, unsigned value) { std::memcpy(out + at, &value, 4); };
  const auto count = static_cast<unsigned>(readings.size());
  putWord(0, static_cast<unsigned>(bytes));
  putWord(8, count);
  putWord(20, count);
  size_t at = table;
  for (unsigned k = 0; k < count; ++k) {
    putWord(4 * (kListHeaderWords + k), static_cast<unsigned>(at));
    std::memcpy(out + at, readings[k].c_str(), readings[k].size() + 1);
    at += readings[k].size() + 1;
  }
  return half;
}

std::u16string Terminated(const char16_t* text) {
  std::u16string s;
  if (text == nullptr) return s;
  while (s.size() < RECONV_MAX_TEXT && text[s.size()] != 0) s += text[s.size()];
  return s;
}

}  // namespace

MC_EXPORT int InitReconvLib(const char*, const char*, const char*, const char*, const char*) {
  return Tagger() != nullptr ? 1 : 0;
}

MC_EXPORT int GetReadStrW(tag_RECONVERTDATA* data, int, int* error) {
  auto fail = [error](int code) {
    if (error != nullptr) *error = code;
    return 0;
  };
  mecab_t* tagger = Tagger();
  if (data == nullptr || tagger == nullptr) return fail(RECONV_ERR_NO_READING);
  const std::u16string text = Terminated(data->wzText);
  const std::string utf8 = ToUtf8(text.data(), text.size());
  const mecab_node_t* node = utf8.empty() ? nullptr : mecab_sparse_tonode(tagger, utf8.c_str());
  std::vector<Clause> clauses;
  if (node == nullptr || !Clauses(node, utf8, &clauses) || clauses.empty() ||
      clauses.size() >= RECONV_MAX_CLAUSE) {
    return fail(RECONV_ERR_NO_READING);
  }
  std::string reading;
  for (size_t k = 0; k < clauses.size(); ++k) {
    data->dwTextOffset[k] = static_cast<DWORD>(clauses[k].textStart);
    data->dwReadOffset[k] = static_cast<DWORD>(reading.size());
    data->wClauseCode[k] = 0;
    data->wClauseData[k] = 0;
    reading += clauses[k].reading;
  }
  if (reading.size() >= sizeof data->szReading) return fail(RECONV_ERR_NO_READING);
  const size_t count = clauses.size();
  data->dwTextOffset[count] = static_cast<DWORD>(text.size());
  data->dwReadOffset[count] = static_cast<DWORD>(reading.size());
  data->wClauseData[count] = 0;
  data->dwClauseCount = static_cast<DWORD>(count);
  std::memset(data->szReading, 0, sizeof data->szReading);
  std::memcpy(data->szReading, reading.data(), reading.size());
  return 1;
}

MC_EXPORT int GetReadList(const char* reading, void* buffer, int size, int, void*) {
  // A reading has itself as its one reading.
  if (reading == nullptr || reading[0] == 0) return 0;
  return PutList({std::string(reading, strnlen(reading, 1024))}, buffer, size);
}

MC_EXPORT int GetReadListW(const char16_t* text, void* buffer, int size, int, void*) {
  return PutList(Readings(Terminated(text)), buffer, size);
}

MC_EXPORT int GetReadListWA(const char16_t* text, void* buffer, int size, int, const char*, int,
                            int) {
  return PutList(Readings(Terminated(text)), buffer, size);
}

MC_EXPORT int ordinal_2(const char* a, const char* b, const char* c, const char* d,
                        const char* e) {
  return InitReconvLib(a, b, c, d, e);
}
MC_EXPORT int ordinal_3(tag_RECONVERTDATA* data, int feed, int* error) {
  return GetReadStrW(data, feed, error);
}
MC_EXPORT int ordinal_4(const char* reading, void* buffer, int size, int flag, void* extra) {
  return GetReadList(reading, buffer, size, flag, extra);
}
MC_EXPORT int ordinal_5(const char16_t* text, void* buffer, int size, int flag, void* extra) {
  return GetReadListW(text, buffer, size, flag, extra);
}
MC_EXPORT int ordinal_6(const char16_t* text, void* buffer, int size, int flag,
                        const char* reading, int value1, int value2) {
  return GetReadListWA(text, buffer, size, flag, reading, value1, value2);
}

// The ordinals keep the shapes the shell calls them with.
static_assert(std::is_same_v<decltype(&ordinal_2), McInitFn>);
static_assert(std::is_same_v<decltype(&ordinal_3), McReadStrWFn>);
static_assert(std::is_same_v<decltype(&ordinal_4), McReadListFn>);
static_assert(std::is_same_v<decltype(&ordinal_5), McReadListWFn>);
static_assert(std::is_same_v<decltype(&ordinal_6), McReadListWAFn>);
