/*
 * Works out the context bytes of each dictionary word: field codes, stem, numeral,
 * spelling-family, series and predicate entries, and the marks that tell a word about its
 * homophones. Smaller functions turn lexicon entries and SKK text into the inputs;
 * ApplyContextData then fills a table of WordContext that runs parallel to the model's records,
 * and EncodeGroups turns each into bytes at the very end. The passes share that table and depend
 * on their order: stem marks read finished field entries, the spread of series reads the spelling
 * families, and the enumeration marks count series only after that spread.
 */
#include "tools/mkcontext/context_data.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "tools/jumandic/juman_dic.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkcontext {

// The OneOf calls in ApplyContextData pass the lengths 4 and 3 of these two lists as literals, so
// a particle added or removed here needs the same change there.
const char* const kSeriesParticles[4] = {"、", "・", "や", "と"};
const char* const kObjectParticles[3] = {"を", "が", "に"};

namespace {

// Cost bytes run from 1 (common) to 20, the frequency data's rarest step.
constexpr uint8_t kRarestCostByte = 20;

// The analyser's stem-difference readings, by stem code (hiragana; the
// analyser holds them in reading code). Code 0 and 12 are none.
constexpr const char* kStemDifs[] = {"",   "が", "と", "に", "も", "か",
                                     "だ", "の", "は", "から", "な", "ね"};

// Covers ぁ to ゖ, ァ to ヺ and the long-vowel mark ー. The iteration marks ゝ and ヽ and the middle dot
// ・ lie outside these ranges, so a text holding one does not count as kana.
bool IsKanaUnit(char16_t c) {
  return (c >= u'\u3041' && c <= u'\u3096') || (c >= u'\u30A1' && c <= u'\u30FA') || c == u'\u30FC';
}

// Takes the basic ideograph block and the repetition mark 々. Characters of the extension blocks
// and 〇 (U+3007) are not matched, so a notation made only of those counts as having no kanji.
bool IsKanji(char16_t c) { return (c >= u'\u4E00' && c <= u'\u9FFF') || c == u'\u3005'; }

// Empty text and text that fails to convert are reported as not kana. Without the test for empty
// text, all_of would return true for it.
bool IsKanaText(const std::string& utf8) {
  std::u16string s;
  if (!mkdic::Utf8ToUtf16(utf8, &s) || s.empty()) return false;
  return std::all_of(s.begin(), s.end(), IsKanaUnit);
}

bool HasKanji(const std::u16string& s) { return std::any_of(s.begin(), s.end(), IsKanji); }

// The characters a kanji numeral is written with (the numeral kinds' kanji
// of the numeral pass, less 何, 幾 and 数, which name no number).
bool IsNumeralKanji(char16_t c) {
  static const std::u16string kUnits = u"〇一七万三九二五億兆八六十千四百零";
  return kUnits.find(c) != std::u16string::npos;
}

// Looks through all sources of the word, not just the first, and skips an index past the tag
// table. The prefixes passed in below end in a comma, so they match a whole field of the tag:
// 名詞,数, does not match a longer name that merely begins with 数.
bool HasTag(const mkdic::DicWord& word, const mkdic::DicModel& model, std::string_view prefix) {
  for (uint16_t s : word.sources) {
    if (s < model.tags.size() && model.tags[s].compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}
bool IsCounter(const mkdic::DicWord& w, const mkdic::DicModel& m) {
  return HasTag(w, m, "名詞,接尾,助数詞,");
}
bool IsNumeral(const mkdic::DicWord& w, const mkdic::DicModel& m) { return HasTag(w, m, "名詞,数,"); }
bool IsPredicate(const mkdic::DicWord& w, const mkdic::DicModel& m) {
  return HasTag(w, m, "動詞,") || HasTag(w, m, "形容詞,");
}

// The class a word of a series has: the noun class of its cheapest source
// ("名詞,一般"); empty for the classes that name no thing of a list
// (numerals, pronouns, dependent nouns, suffixes) and for other words.
std::string SeriesClass(const mkdic::DicWord& w, const mkdic::DicModel& m) {
  if (w.sources.empty() || w.sources[0] >= m.tags.size()) return std::string();
  const std::string& tag = m.tags[w.sources[0]];
  // The length 7 is in bytes: two kanji of three bytes each and the comma. The search for the next
  // comma starts behind them, so a tag 名詞,一般,* gives 名詞,一般; with no further comma the whole tag is
  // the class.
  if (tag.compare(0, 7, "名詞,") != 0) return std::string();
  const size_t end = tag.find(',', 7);
  const std::string cls = tag.substr(0, end);
  for (const char* sub : {"名詞,数", "名詞,代名詞", "名詞,非自立", "名詞,接尾"}) {
    if (cls == sub) return std::string();
  }
  return cls;
}

bool OneOf(const std::string& particle, const char* const* list, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (particle == list[i]) return true;
  }
  return false;
}

// Sorted, distinct, in byte order: the order that numbers them.
std::vector<std::string> SortedNames(const std::set<std::string>& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace

bool WordContext::HasNormal() const {
  return std::any_of(fields.begin(), fields.end(),
                     [](const Field& f) { return f.flags & field_flag::kNormal; });
}
bool WordContext::HasParallel() const {
  return std::any_of(fields.begin(), fields.end(),
                     [](const Field& f) { return f.flags & field_flag::kParallel; });
}

// Collects an entry's labels and its spellings of full weight. It returns false when no domain or
// category is left, or when no spelling qualifies; out may be partly filled by then, so its
// contents count only after true.
bool FieldSourceOf(const jumandic::Entry& entry, FieldSource* out) {
  *out = FieldSource();
  out->domains = entry.Domains();
  out->categories = entry.Categories();
  // juman-dic writes "無し" for a word it gives no domain.
  out->domains.erase(std::remove(out->domains.begin(), out->domains.end(), "無し"),
                     out->domains.end());
  if (out->domains.empty() && out->categories.empty()) return false;
  out->reading = entry.reading;
  // Less preferred spellings take part in this test as well. An entry whose only kanji spelling is
  // a weighted one is therefore not kana-only, its kana spelling is refused below, and the
  // function returns false.
  const bool kanaOnly = std::all_of(entry.spellings.begin(), entry.spellings.end(),
                                    [](const jumandic::Spelling& s) { return IsKanaText(s.text); });
  for (const jumandic::Spelling& s : entry.spellings) {
    // A weighted spelling is one the lexicon prefers less (かん数 of 関数).
    if (s.weight != 1.0) continue;
    // ApplyContextData looks labels up by reading and notation. A kana spelling of a kanji entry
    // would share its key with every homophone written the same way and pool their labels there,
    // so kana is taken only from an entry that has nothing else.
    if (kanaOnly || !IsKanaText(s.text)) out->spellings.push_back(s.text);
  }
  return !out->spellings.empty();
}

// Unlike FieldSourceOf this ignores the weight, so a less preferred spelling is still a member of
// the family. At least two spellings must remain, since a family of one has nothing to keep in
// step.
bool SyncSourceOf(const jumandic::Entry& entry, SyncSource* out) {
  *out = SyncSource();
  if (entry.spellings.size() < 2) return false;
  out->reading = entry.reading;
  // A kana spelling of an entry that has kanji ones stands for every
  // homophone (あい of 愛, 相 and 藍): it would tie them all into one
  // family, and is left out, its place kept.
  const bool kanaOnly = std::all_of(entry.spellings.begin(), entry.spellings.end(),
                                    [](const jumandic::Spelling& s) { return IsKanaText(s.text); });
  size_t kept = 0;
  for (const jumandic::Spelling& s : entry.spellings) {
    const bool keep = kanaOnly || !IsKanaText(s.text);
    // The empty string holds the place because ApplyContextData derives the sub byte from the
    // position. The spellings 子供, こども, 子ども become 子供, an empty string, 子ども, and the two kept ones
    // get the sub bytes 1 and 3.
    out->spellings.push_back(keep ? s.text : std::string());
    if (keep) ++kept;
  }
  return kept >= 2;
}

// Takes the entries with a single number mark in the reading. The line "#かい /#1回/#0階/" gives the
// pairs (かい, 回) and (かい, 階). Collecting into a set makes the result sorted and free of duplicates,
// whatever the order of the lines.
std::vector<SkkCounterReading> ParseSkkCounterReadings(std::string_view utf8) {
  std::set<std::pair<std::u16string, std::u16string>> found;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(at, end - at);
    at = end + 1;
    // "#かい /#1回/#0階/": a reading of a number mark and kana.
    if (line.size() < 2 || line[0] != '#') continue;
    const size_t space = line.find(" /");
    if (space == std::string_view::npos) continue;
    std::u16string reading;
    // The kana test also turns away readings with a second number mark, such as じ#ふん, because # is
    // not kana. Those lines are the ones ParseSkkCounterFamilies reads.
    if (!mkdic::Utf8ToUtf16(line.substr(1, space - 1), &reading) || reading.empty() ||
        !std::all_of(reading.begin(), reading.end(), IsKanaUnit)) {
      continue;
    }
    std::string_view words = line.substr(space + 2);
    size_t w = 0;
    while (w < words.size()) {
      size_t slash = words.find('/', w);
      if (slash == std::string_view::npos) slash = words.size();
      std::string_view word = words.substr(w, slash - w);
      w = slash + 1;
      const size_t semi = word.find(';');
      if (semi != std::string_view::npos) word = word.substr(0, semi);
      // A usable word needs the mark, one digit for the number type and at least one byte of
      // counter, hence the least size of 3. The empty piece behind the closing slash fails here
      // too.
      if (word.size() < 3 || word[0] != '#' || word[1] < '0' || word[1] > '9') continue;
      std::u16string counter;
      // A further # means that the word holds several numbers, so what follows the first mark is
      // not one counter. Counters without kanji are dropped as well.
      if (!mkdic::Utf8ToUtf16(word.substr(2), &counter) || counter.empty() ||
          counter.find(u'#') != std::u16string::npos || !HasKanji(counter)) {
        continue;
      }
      if (std::all_of(counter.begin(), counter.end(),
                      [](char16_t c) { return IsKanji(c) || IsKanaUnit(c); })) {
        found.insert({reading, counter});
      }
    }
  }
  std::vector<SkkCounterReading> out;
  for (const auto& [reading, counter] : found) out.push_back({reading, counter});
  return out;
}

// One counter may stand under several readings; the set lists it once, in UTF-16 order.
std::vector<std::u16string> ParseSkkCounters(std::string_view utf8) {
  std::set<std::u16string> counters;
  for (const SkkCounterReading& r : ParseSkkCounterReadings(utf8)) counters.insert(r.counter);
  return std::vector<std::u16string>(counters.begin(), counters.end());
}

// Reads the entries that write several counters together. From "#じ#ふん /#0時#0分/" it makes one
// family of (じ, 時) and (ふん, 分), pairing readings and counters by position. Families come out in
// line order with repeats left in; ApplyContextData removes those once it knows the dictionary
// words.
std::vector<CounterFamily> ParseSkkCounterFamilies(std::string_view utf8) {
  std::vector<CounterFamily> out;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(at, end - at);
    at = end + 1;
    // "#じ#ふん /#0時#0分/": a reading of number marks each followed by kana.
    const size_t space = line.find(" /");
    if (line.size() < 2 || line[0] != '#' || space == std::string_view::npos) continue;
    std::vector<std::string> readings;
    bool kana = true;
    // The bound includes the space itself so that a reading ending in a bare # is caught: from
    // then equals mark, the piece is empty and kana turns false. A mark found beyond the space
    // belongs to the words and is pulled back to the space, which ends the last reading.
    for (size_t from = 1; kana && from <= space;) {
      size_t mark = line.find('#', from);
      if (mark == std::string_view::npos || mark > space) mark = space;
      std::u16string r;
      kana = mark > from && mkdic::Utf8ToUtf16(line.substr(from, mark - from), &r) &&
             std::all_of(r.begin(), r.end(), IsKanaUnit);
      readings.emplace_back(line.substr(from, mark - from));
      from = mark + 1;
    }
    if (!kana || readings.size() < 2) continue;
    std::string_view words = line.substr(space + 2);
    for (size_t w = 0; w < words.size();) {
      size_t slash = words.find('/', w);
      if (slash == std::string_view::npos) slash = words.size();
      std::string_view word = words.substr(w, slash - w);
      w = slash + 1;
      word = word.substr(0, word.find(';'));
      // "#0時#0分": a number mark and its type before each counter.
      CounterFamily family;
      size_t k = 0;
      while (k + 2 < word.size() && word[k] == '#' && word[k + 1] >= '0' && word[k + 1] <= '9') {
        size_t next = word.find('#', k + 2);
        if (next == std::string_view::npos) next = word.size();
        std::u16string counter;
        // The test on the number of counters must stay ahead of the push below, which uses that
        // number as an index into readings. A word with more counters than readings stops here
        // and, as k has not reached its end, is refused.
        if (!mkdic::Utf8ToUtf16(word.substr(k + 2, next - k - 2), &counter) || counter.empty() ||
            !HasKanji(counter) ||
            !std::all_of(counter.begin(), counter.end(),
                         [](char16_t c) { return IsKanji(c) || IsKanaUnit(c); }) ||
            family.counters.size() == readings.size()) {
          break;
        }
        family.counters.push_back({readings[family.counters.size()], counter});
        k = next;
      }
      // Both conditions are needed: the word must be used up to its end, and each reading must
      // have its counter. The first word of the line that passes is taken and the rest are left,
      // so a line yields one family at most.
      if (k == word.size() && family.counters.size() == readings.size()) {
        out.push_back(std::move(family));
        break;
      }
    }
  }
  return out;
}

// Writes the groups that have content in a fixed order and returns the bit set naming them. A
// reader needs that set to know which groups follow, so the order of the blocks here is part of
// the format. A word without context gives 0 and no bytes.
uint8_t EncodeGroups(const WordContext& c, std::vector<uint8_t>* bytes) {
  bytes->clear();
  uint8_t groups = 0;
  if (c.homo1 != 0 || c.homo2 != 0) {
    groups |= group::kHomonym;
    // The second mark byte is announced by kMore in the first. When only homo2 is set, the first
    // byte is still written, holding nothing but kMore.
    bytes->push_back(c.homo2 != 0 ? static_cast<uint8_t>(c.homo1 | homo1::kMore) : c.homo1);
    if (c.homo2 != 0) bytes->push_back(c.homo2);
  }
  if (c.stemCode != 0) {
    groups |= group::kStem;
    bytes->push_back(c.stemCode);
  }
  if (!c.fields.empty()) {
    groups |= group::kField;
    for (size_t i = 0; i < c.fields.size(); ++i) {
      const WordContext::Field& f = c.fields[i];
      uint8_t flags = f.flags;
      // The weight travels in two bits of the flag byte: 1 gives 0x10, 2 gives 0x20 and 3 gives
      // 0x30. The kMore flag stands on each entry but the last and so ends the list without a
      // count.
      if (f.weight & 1) flags |= 0x10;
      if (f.weight & 2) flags |= 0x20;
      if (i + 1 < c.fields.size()) flags |= field_flag::kMore;
      bytes->push_back(f.code);
      bytes->push_back(flags);
    }
  }
  if (!c.numerals.empty()) {
    groups |= group::kNumeral;
    for (size_t i = 0; i < c.numerals.size(); ++i) {
      // Ids are written high byte first, and 0x80 in the third byte says that another entry
      // follows. The ids 0x0123 and 0x0124 become 01 23 80 01 24 00.
      bytes->push_back(static_cast<uint8_t>(c.numerals[i] >> 8));
      bytes->push_back(static_cast<uint8_t>(c.numerals[i]));
      bytes->push_back(i + 1 < c.numerals.size() ? 0x80 : 0x00);
    }
  }
  if (!c.series.empty()) {
    groups |= group::kEnum;
    for (size_t i = 0; i < c.series.size(); ++i) {
      bytes->push_back(static_cast<uint8_t>(c.series[i] >> 8));
      bytes->push_back(static_cast<uint8_t>(c.series[i]));
      // The id alone tells the two kinds of series apart, so word series must stay below
      // kFirstCounterSeriesId; otherwise they would get the counters' flags.
      const uint8_t flags = c.series[i] >= kFirstCounterSeriesId ? kCounterSeriesFlags : kSeriesFlags;
      bytes->push_back(static_cast<uint8_t>(flags | (i + 1 < c.series.size() ? 0x80 : 0x00)));
    }
  }
  if (!c.syncs.empty()) {
    groups |= group::kSync;
    for (size_t i = 0; i < c.syncs.size(); ++i) {
      bytes->push_back(kSyncGroup);
      bytes->push_back(static_cast<uint8_t>(c.syncs[i].id >> 8));
      bytes->push_back(static_cast<uint8_t>(c.syncs[i].id));
      bytes->push_back(c.syncs[i].sub);
      bytes->push_back(i + 1 < c.syncs.size() ? 0x80 : 0x00);
    }
  }
  if (!c.predicates.empty()) {
    groups |= group::kPredicate;
    // This group starts with a count instead of using continuation flags. The count and the copied
    // range come from the same capped number, so they cannot disagree.
    const size_t n = std::min(c.predicates.size(), kMaxPredicateIds);
    bytes->push_back(static_cast<uint8_t>(n));
    bytes->insert(bytes->end(), c.predicates.begin(), c.predicates.begin() + n);
  }
  return groups;
}

// Computes the context of all words and overwrites their contextGroups and context; the report is
// reset first. Words are addressed by record and word index throughout, and some indexes come from
// subtracting pointers, so records and words must not be added, removed or moved before the
// encoding loop at the end. The order of the words within a record matters too, as the field pass
// compares each word with those before it.
void ApplyContextData(const std::vector<FieldSource>& sources,
                      const std::vector<std::u16string>& skkCounters, const ContextOptions& options,
                      mkdic::DicModel* model, ContextReport* report,
                      const std::vector<SyncSource>& families,
                      const std::vector<mkdic::KkcTriple>& joins,
                      const std::vector<CounterFamily>& counterFamilies) {
  *report = ContextReport();
  report->minUsageRatio = options.minUsageRatio;
  std::vector<std::vector<WordContext>> ctx(model->records.size());
  for (size_t r = 0; r < model->records.size(); ++r) {
    ctx[r].resize(model->records[r].words.size());
  }

  // --- Field entries ------------------------------------------------------
  std::set<std::string> domainNames, categoryNames;
  // (reading code, notation) -> the domains and categories of every lexicon
  // entry naming it, each once, in the lexicon's order.
  struct Named {
    std::vector<std::string> domains, categories;
  };
  std::unordered_map<std::string, Named> named;
  for (const FieldSource& s : sources) {
    const std::string reading = mkdic::ReadingCodeOf(s.reading);
    // A source whose reading has no code is skipped before its labels are collected, so labels
    // found only on such entries use up no codes.
    if (reading.empty()) continue;
    ++report->lexiconEntries;
    for (const std::string& d : s.domains) domainNames.insert(d);
    for (const std::string& c : s.categories) categoryNames.insert(c);
    for (const std::string& n : s.spellings) {
      // The same key recurs when several entries share a reading and a spelling. Their labels are
      // merged here, each once, so a word may carry domains from more than one entry.
      Named& to = named[reading + '\t' + n];
      for (const std::string& d : s.domains) {
        if (std::find(to.domains.begin(), to.domains.end(), d) == to.domains.end())
          to.domains.push_back(d);
      }
      for (const std::string& c : s.categories) {
        if (std::find(to.categories.begin(), to.categories.end(), c) == to.categories.end())
          to.categories.push_back(c);
      }
    }
  }
  std::map<std::string, uint8_t> domainCode, categoryCode;
  for (const std::string& d : SortedNames(domainNames)) {
    // Codes follow the sorted names without gaps, so the place of a name in report->domains plus
    // kFirstDomainCode is its code; FormatContextReport relies on this. A new name in the lexicon
    // shifts the codes of the names sorted after it. Once the range is full the list stops
    // growing, so the remaining names go to codesOverRange as well.
    const size_t code = kFirstDomainCode + report->domains.size();
    if (code > kLastDomainCode) {
      report->codesOverRange.push_back(d);
      continue;
    }
    domainCode[d] = static_cast<uint8_t>(code);
    report->domains.push_back(d);
  }
  for (const std::string& c : SortedNames(categoryNames)) {
    const size_t code = kFirstCategoryCode + report->categories.size();
    if (code > kLastCategoryCode) {
      report->codesOverRange.push_back(c);
      continue;
    }
    categoryCode[c] = static_cast<uint8_t>(code);
    report->categories.push_back(c);
  }

  // The words the lexicon names, and how many of them carry each category.
  std::vector<std::vector<const Named*>> found(model->records.size());
  std::map<std::string, size_t> categoryWords;
  for (size_t r = 0; r < model->records.size(); ++r) {
    const mkdic::DicRecord& record = model->records[r];
    found[r].assign(record.words.size(), nullptr);
    for (size_t i = 0; i < record.words.size(); ++i) {
      const auto it = named.find(record.reading + '\t' + mkdic::Utf16ToUtf8(record.words[i].notation));
      if (it == named.end()) continue;
      // These pointers stay good because nothing is inserted into the map from here on; the
      // predicate pass later only searches it.
      found[r][i] = &it->second;
      ++report->matchedWords;
      for (const std::string& c : it->second.categories) ++categoryWords[c];
    }
  }
  std::set<std::string> wideCategories;
  for (const auto& [name, count] : categoryWords) {
    // The share is taken of the matched dictionary words, not of the lexicon. With a share of 0.25
    // and 1000 matched words, a category on 250 words stays and one on 251 is dropped. It keeps
    // its code and its line in the report but gives no entries.
    if (report->matchedWords != 0 &&
        static_cast<double>(count) > options.maxCategoryShare * static_cast<double>(report->matchedWords)) {
      wideCategories.insert(name);
      report->droppedCategories.push_back(name);
    }
  }

  for (size_t r = 0; r < model->records.size(); ++r) {
    const mkdic::DicRecord& record = model->records[r];
    // A field exchange takes the first homophone that fits: a word behind
    // one without normal (parallel) entries would win over it whenever its
    // field is current, so each kind stops at the first word without it.
    bool openNormal = true, openParallel = true;
    double commonest = 0;  // the usage of the commonest word before this one
    for (size_t i = 0; i < record.words.size(); ++i) {
      const mkdic::DicWord& word = record.words[i];
      WordContext& c = ctx[r][i];
      const Named* n = found[r][i];
      // A word of unknown usage or of the rarest cost byte gets no entries, and having none it
      // also closes the way for the homophones behind it, through openNormal and openParallel
      // below.
      if (n != nullptr && (word.usage <= 0 || word.costByte >= kRarestCostByte)) {
        ++report->unknownUsage;
        n = nullptr;
      }
      // With a ratio of 0.1 and a commonest usage of 50 so far, a word of usage 4 is left out and
      // one of 5 stays. The first word is compared with 0 and so passes for any ratio.
      if (n != nullptr && word.usage < options.minUsageRatio * commonest) {
        ++report->farRarer;
        n = nullptr;
      }
      // Updated after the comparison, so that a word is not measured against itself, and also for
      // words that were left out or that the lexicon does not name.
      commonest = std::max(commonest, word.usage);
      if (n != nullptr) {
        // The fewer domains a word has, the more it says about the current one: one domain weighs
        // 3, two weigh 2, three or more weigh 1. Only domains with a code are counted, and the
        // count is taken before the limit on entries cuts any off.
        const size_t domains = std::count_if(n->domains.begin(), n->domains.end(),
                                             [&](const std::string& d) { return domainCode.count(d); });
        const uint8_t weight = domains == 1 ? 3 : domains == 2 ? 2 : 1;
        for (const std::string& d : n->domains) {
          const auto code = domainCode.find(d);
          if (code == domainCode.end()) continue;
          if (c.fields.size() >= kMaxParallelCodes) {
            ++report->droppedCodes;
            continue;
          }
          c.fields.push_back({code->second, field_flag::kNormal | field_flag::kParallel, weight});
        }
        // Categories come after the domains and share their limit, so when places run out it is
        // the categories that are dropped first. They serve the parallel kind only and carry no
        // weight.
        for (const std::string& k : n->categories) {
          const auto code = categoryCode.find(k);
          if (code == categoryCode.end() || wideCategories.count(k)) continue;
          if (c.fields.size() >= kMaxParallelCodes) {
            ++report->droppedCodes;
            continue;
          }
          c.fields.push_back({code->second, field_flag::kParallel, 0});
        }
      }
      if (!c.fields.empty() && (!openNormal || !openParallel)) {
        // Strips from this word the kinds that an earlier homophone lacks. If an earlier word had
        // only category entries, normal is closed and parallel still open: a domain entry then
        // loses kNormal and its weight but stays as a parallel one. If an earlier word had no
        // entries at all, nothing remains.
        const uint8_t keep = static_cast<uint8_t>((openNormal ? field_flag::kNormal : 0) |
                                                  (openParallel ? field_flag::kParallel : 0));
        std::vector<WordContext::Field> kept;
        bool cut = false;
        for (WordContext::Field f : c.fields) {
          cut = cut || (f.flags & ~keep) != 0;
          f.flags &= keep;
          // The field memory counts the weight of every entry of a field.
          if (!(f.flags & field_flag::kNormal)) f.weight = 0;
          if (f.flags != 0) kept.push_back(f);
        }
        if (cut) ++report->behindBareHomophone;
        c.fields = std::move(kept);
      }
      // Must follow the cut above, since it judges the word by what it really keeps. A kind once
      // closed stays closed for the rest of the record.
      openNormal = openNormal && c.HasNormal();
      openParallel = openParallel && c.HasParallel();
      if (!c.fields.empty()) {
        ++report->fieldWords;
        if (c.HasNormal()) ++report->normalWords;
      }
    }
  }

  // --- Stem records and the lengthened stem's marks -----------------------
  for (size_t r = 0; r < model->records.size(); ++r) {
    const mkdic::DicRecord& record = model->records[r];
    // The index into kStemDifs is the stem code itself, so the order of that table is part of the
    // data. The loop starts at 1 because 0 stands for no stem.
    for (uint8_t code = 1; code < sizeof kStemDifs / sizeof kStemDifs[0]; ++code) {
      const std::string difReading = mkdic::ReadingCodeOf(kStemDifs[code]);
      std::u16string difKana;
      mkdic::Utf8ToUtf16(kStemDifs[code], &difKana);
      const mkdic::DicRecord* longer = model->Find(record.reading + difReading);
      if (longer == nullptr) continue;
      // Relies on Find returning a pointer into model->records; the difference is the index that
      // ctx shares with the records.
      const size_t lr = static_cast<size_t>(longer - model->records.data());
      for (size_t i = 0; i < record.words.size(); ++i) {
        WordContext& c = ctx[r][i];
        // The first code that fits is kept, and lower codes are tried first. If the dictionary has
        // 静 under しず and 静か under しずか, 静 gets code 5 for か.
        if (c.stemCode != 0 || !HasKanji(record.words[i].notation)) continue;
        for (size_t j = 0; j < longer->words.size(); ++j) {
          if (longer->words[j].notation != record.words[i].notation + difKana) continue;
          c.stemCode = code;
          ++report->stemRecords;
          // Reads the longer word's field entries in their final, trimmed form, which is why the
          // field pass has to be complete before this one starts.
          if (ctx[lr][j].HasNormal()) {
            c.homo1 |= homo1::kShgn;
            ++report->marksShgn;
          }
          if (ctx[lr][j].HasParallel()) {
            c.homo1 |= homo1::kShgp;
            ++report->marksShgp;
          }
          break;
        }
      }
    }
  }

  // --- Numeral entries ----------------------------------------------------
  std::set<std::u16string> counterSet(skkCounters.begin(), skkCounters.end());
  for (const mkdic::DicRecord& record : model->records) {
    for (const mkdic::DicWord& w : record.words) {
      if (IsCounter(w, *model) && HasKanji(w.notation)) counterSet.insert(w.notation);
    }
  }
  // Ids in the byte order of the counters' UTF-8 text.
  std::set<std::string> counterNames;
  // Numbering goes over the joined set of SKK and dictionary counters, so an id does not show
  // where a counter came from. Adding a counter moves the ids of those sorted behind it.
  for (const std::u16string& c : counterSet) counterNames.insert(mkdic::Utf16ToUtf8(c));
  std::unordered_map<std::u16string, uint16_t> counterId;
  for (const std::string& name : counterNames) {
    const size_t id = kFirstCounterId + counterId.size();
    if (id > kLastNumeralId) {
      ++report->countersOverRange;
      continue;
    }
    std::u16string c;
    mkdic::Utf8ToUtf16(name, &c);
    counterId[c] = static_cast<uint16_t>(id);
  }
  report->counters = counterId.size();
  // What each word is, for its homophones' marks.
  enum : uint8_t { kIsNumeral = 1, kIsNumeralCounter = 2, kIsCounter = 4 };
  std::vector<std::vector<uint8_t>> kinds(model->records.size());
  for (size_t r = 0; r < model->records.size(); ++r) {
    const mkdic::DicRecord& record = model->records[r];
    kinds[r].assign(record.words.size(), 0);
    for (size_t i = 0; i < record.words.size(); ++i) {
      const mkdic::DicWord& w = record.words[i];
      WordContext& c = ctx[r][i];
      if (IsNumeral(w, *model)) kinds[r][i] |= kIsNumeral;
      // A counter word is finished here and is not tried as numeral plus counter. One that has no
      // id, because it holds no kanji or fell past the range, still counts as a counter for its
      // homophones' marks.
      if (IsCounter(w, *model)) {
        kinds[r][i] |= kIsCounter;
        const auto id = counterId.find(w.notation);
        if (id != counterId.end()) {
          c.numerals.push_back(id->second);
          ++report->counterWords;
        }
        continue;
      }
      // A numeral-and-counter word: kanji numerals, then a counter.
      size_t digits = 0;
      while (digits < w.notation.size() && IsNumeralKanji(w.notation[digits])) ++digits;
      // For 三十人 the run of numerals has length 2 and the rest is 人, whose id the word gets if 人 is
      // a known counter. A word made up of numerals alone, such as 三十, has no rest and is passed
      // over. The run takes as many numerals as it can, so a counter that itself begins with one
      // is not found.
      if (digits == 0 || digits == w.notation.size()) continue;
      const auto id = counterId.find(w.notation.substr(digits));
      if (id == counterId.end()) continue;
      c.numerals.push_back(id->second);
      kinds[r][i] |= kIsNumeralCounter;
      ++report->numeralCounterWords;
    }
  }
  for (size_t r = 0; r < model->records.size(); ++r) {
    const size_t n = kinds[r].size();
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        // A word's own kind does not mark it. In a record with one numeral, the other words get
        // k21 and the numeral does not; with two numerals each word gets it. Testing the bit first
        // keeps the report's count to one per word.
        if (j == i) continue;
        WordContext& c = ctx[r][i];
        if ((kinds[r][j] & kIsNumeral) && !(c.homo1 & homo1::k21)) {
          c.homo1 |= homo1::k21;
          ++report->marks21;
        }
        if ((kinds[r][j] & kIsNumeralCounter) && !(c.homo1 & homo1::k22)) {
          c.homo1 |= homo1::k22;
          ++report->marks22;
        }
        if ((kinds[r][j] & kIsCounter) && !(c.homo1 & homo1::k43)) {
          c.homo1 |= homo1::k43;
          ++report->marks43;
        }
      }
    }
  }

  // --- Synchronised-word entries ------------------------------------------
  // A family is numbered in the lexicon's order; a member's sub byte is its
  // spelling's place in the entry.
  for (const SyncSource& s : families) {
    const mkdic::DicRecord* record = model->Find(mkdic::ReadingCodeOf(s.reading));
    if (record == nullptr) continue;
    const size_t r = static_cast<size_t>(record - model->records.data());
    std::vector<std::pair<size_t, uint8_t>> members;  // word, sub
    // The limit of 255 keeps k + 1 within a byte, and the sub bytes start at 1.
    for (size_t k = 0; k < s.spellings.size() && k < 255; ++k) {
      std::u16string spelling;
      if (s.spellings[k].empty() || !mkdic::Utf8ToUtf16(s.spellings[k], &spelling)) continue;
      for (size_t i = 0; i < record->words.size(); ++i) {
        if (record->words[i].notation == spelling) {
          members.push_back({i, static_cast<uint8_t>(k + 1)});
          break;
        }
      }
    }
    // Families with fewer than two members found in the dictionary are dropped before the
    // numbering, so they use up no id. Ids start at 1 and must fit 16 bits.
    if (members.size() < 2) continue;
    if (report->families >= 0xFFFF) {
      ++report->familiesOverRange;
      continue;
    }
    const uint16_t id = static_cast<uint16_t>(++report->families);
    for (const auto& [i, sub] : members) {
      WordContext& c = ctx[r][i];
      // A word can belong to several families and then gets one entry for each; this test, made
      // before the push, counts the word once.
      if (c.syncs.empty()) ++report->familyWords;
      c.syncs.push_back({id, sub});
      c.homo2 |= homo2::kSync;
    }
  }

  // --- Enumeration series and predicate records ---------------------------
  // The dictionary word a unit of the model names, as (record, word).
  auto wordOf = [&](const mkdic::KkcUnit& u, size_t* r, size_t* i) {
    // Reading and notation must both match, so homophones and words of the same spelling but
    // another reading are kept apart. On false the indexes are not set, and callers must not use
    // them.
    const std::string code = mkdic::ReadingCodeOf(u.reading);
    std::u16string notation;
    if (code.empty() || !mkdic::Utf8ToUtf16(u.notation, &notation)) return false;
    const mkdic::DicRecord* record = model->Find(code);
    if (record == nullptr) return false;
    for (size_t k = 0; k < record->words.size(); ++k) {
      if (record->words[k].notation == notation) {
        *r = static_cast<size_t>(record - model->records.data());
        *i = k;
        return true;
      }
    }
    return false;
  };
  // Packs both indexes into one number: record 2, word 1 gives 0x2000001. The low 24 bits hold the
  // word, so a record must have fewer than 16777216 words. Comparing keys compares dictionary
  // positions, which the series code uses for its tie-breaks.
  auto keyOf = [](size_t r, size_t i) { return (static_cast<uint64_t>(r) << 24) | i; };
  report->seriesMinLift = options.seriesMinLift;
  report->seriesMaxWords = options.seriesMaxWords;
  report->predicateMinLift = options.predicateMinLift;
  report->predicateMinNouns = options.predicateMinNouns;

  // Series: the joins of two words of one class, one of which has a
  // homophone, strongest first, each merging the two words' series while
  // the merged one stays within seriesMaxWords.
  struct Join {
    double lift;
    uint64_t a, b;
  };
  std::vector<Join> seriesJoins;
  for (const mkdic::KkcTriple& t : joins) {
    if (!OneOf(t.particle, kSeriesParticles, 4) || t.lift < options.seriesMinLift) continue;
    size_t ra, ia, rb, ib;
    // A join of a word with itself ties nothing together and is skipped. Short-circuiting keeps
    // the indexes from being read when either lookup fails.
    if (!wordOf(t.first, &ra, &ia) || !wordOf(t.third, &rb, &ib) || (ra == rb && ia == ib)) continue;
    const std::string cls = SeriesClass(model->records[ra].words[ia], *model);
    if (cls.empty() || cls != SeriesClass(model->records[rb].words[ib], *model)) continue;
    if (model->records[ra].words.size() < 2 && model->records[rb].words.size() < 2) continue;
    seriesJoins.push_back({t.lift, keyOf(ra, ia), keyOf(rb, ib)});
  }
  report->seriesJoins = seriesJoins.size();
  // Merging is greedy and bounded in size, so the order of the joins decides the outcome. Ties in
  // lift are settled by the keys, because std::sort promises nothing about the order of equal
  // elements.
  std::sort(seriesJoins.begin(), seriesJoins.end(), [](const Join& x, const Join& y) {
    if (x.lift != y.lift) return x.lift > y.lift;
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  std::map<uint64_t, uint64_t> parent;
  std::map<uint64_t, size_t> size, joinCount;
  // Finds the representative of a word's series and points the words passed on the way straight at
  // it. A word not seen before is entered as its own series of size 1, so the merging loop needs
  // no separate set-up.
  std::function<uint64_t(uint64_t)> root = [&](uint64_t k) {
    auto it = parent.find(k);
    if (it == parent.end()) {
      parent[k] = k;
      size[k] = 1;
      return k;
    }
    if (it->second == k) return k;
    const uint64_t top = root(it->second);
    parent[k] = top;
    return top;
  };
  for (const Join& j : seriesJoins) {
    const uint64_t x = root(j.a), y = root(j.b);
    // A join inside one series changes no membership but still adds to its join count, which later
    // decides how early the series is numbered.
    if (x == y) {
      ++joinCount[x];
      continue;
    }
    // A join that would exceed the limit is passed over, not split. With a limit of 10, series of
    // 6 and 5 words stay apart, though a weaker join may still add a series of 4 to the one of 6.
    if (size[x] + size[y] > options.seriesMaxWords) continue;
    // The word first in the dictionary's order is the series' root, so the
    // numbering does not depend on the order of equal joins.
    const uint64_t top = std::min(x, y), other = std::max(x, y);
    parent[other] = top;
    size[top] += size[other];
    joinCount[top] += joinCount[other] + 1;
  }
  // Series with more joins first: the lists the text uses most.
  std::map<uint64_t, std::vector<uint64_t>> members;
  // Here root only rewrites the values of keys already present and inserts none, so it may be
  // called while the map is being walked. It is needed because parent may still name a word that
  // was later merged under another.
  for (const auto& [k, p] : parent) members[root(k)].push_back(k);
  std::vector<uint64_t> roots;
  for (const auto& [top, words] : members) {
    // A word whose joins were all refused for size is left alone and gets no series.
    if (words.size() >= 2) roots.push_back(top);
  }
  // Equal counts keep dictionary order, as roots was filled from a sorted map. When the ids run
  // out, the series with the fewest joins are the ones that go without.
  std::stable_sort(roots.begin(), roots.end(),
                   [&](uint64_t x, uint64_t y) { return joinCount[x] > joinCount[y]; });
  for (uint64_t top : roots) {
    if (report->series >= kLastSeriesId) {
      ++report->seriesOverRange;
      continue;
    }
    const uint16_t id = static_cast<uint16_t>(++report->series);
    for (uint64_t k : members[top]) {
      ctx[k >> 24][k & 0xFFFFFF].series.push_back(id);
      ++report->seriesWords;
    }
  }

  // Counter series: the counters one numeral entry writes together, each
  // a counter word of the dictionary under its reading; a family found
  // twice (its entries differ only in their readings' kana) is one series.
  std::set<std::vector<uint64_t>> counterSeries;
  for (const CounterFamily& f : counterFamilies) {
    std::vector<uint64_t> members;
    for (const auto& [reading, counter] : f.counters) {
      const mkdic::DicRecord* record = model->Find(mkdic::ReadingCodeOf(reading));
      // Stopping early leaves fewer members than counters, and the size test below then rejects
      // the family. A counter that is missing from its record has the same effect, so a family is
      // taken whole or not at all.
      if (record == nullptr) break;
      const size_t r = static_cast<size_t>(record - model->records.data());
      for (size_t i = 0; i < record->words.size(); ++i) {
        const mkdic::DicWord& w = record->words[i];
        if (w.notation == counter && IsCounter(w, *model)) {
          members.push_back(keyOf(r, i));
          break;
        }
      }
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    // The members are sorted first so that the same words listed in another order count as a
    // repeat. The insertion stands last in the condition so that incomplete families are not
    // remembered.
    if (members.size() < 2 || members.size() < f.counters.size() || !counterSeries.insert(members).second) {
      continue;
    }
    if (kFirstCounterSeriesId + report->counterSeries > kLastCounterSeriesId) {
      ++report->counterSeriesOverRange;
      continue;
    }
    // Counter series are numbered in their own range, in the order the families are given;
    // EncodeGroups picks the flags by that range.
    const uint16_t id = static_cast<uint16_t>(kFirstCounterSeriesId + report->counterSeries++);
    std::string name = std::to_string(id);
    for (const auto& [reading, counter] : f.counters) name += " " + mkdic::Utf16ToUtf8(counter);
    report->counterSeriesNames.push_back(name);
    for (uint64_t k : members) {
      ctx[k >> 24][k & 0xFFFFFF].series.push_back(id);
      ++report->counterSeriesWords;
    }
  }

  // A series holds words, not spellings: every spelling of a family takes
  // the series of the others, so that the series pass never trades the
  // spelling the user chose (子ども) for another (子供); which spelling
  // stays is the family's business, and it follows the learning switch.
  for (std::vector<WordContext>& words : ctx) {
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i].syncs.empty()) continue;
      for (size_t j = 0; j < words.size(); ++j) {
        // Only homophones that share a family id pass a series on. If 子供 has series 7 and 子ども is
        // in its family, 子ども gets 7 too, while a homophone outside the family gets nothing.
        if (j == i || words[j].series.empty() ||
            std::none_of(words[j].syncs.begin(), words[j].syncs.end(), [&](const WordContext::Sync& y) {
              return std::any_of(words[i].syncs.begin(), words[i].syncs.end(),
                                 [&](const WordContext::Sync& x) { return x.id == y.id; });
            })) {
          continue;
        }
        for (uint16_t id : words[j].series) {
          std::vector<uint16_t>& own = words[i].series;
          // Keeps an id from being entered twice when several spellings hold the same series.
          // Pushing to own does not disturb the loop, since i and j differ and the two lists are
          // separate.
          if (std::find(own.begin(), own.end(), id) != own.end()) continue;
          if (own.empty()) ++report->familySeriesWords;
          own.push_back(id);
        }
      }
    }
  }

  // Predicate records: the fields of the nouns the model puts before a
  // verb or adjective that has a homophone, each noun once a particle.
  std::unordered_map<uint64_t, std::map<uint8_t, size_t>> fieldNouns;
  for (const mkdic::KkcTriple& t : joins) {
    if (!OneOf(t.particle, kObjectParticles, 3) || t.lift < options.predicateMinLift) continue;
    size_t r, i;
    // A predicate written in kana stands for every homophone and gets no
    // record (the pass would put おこなわれる in the place of 行われる).
    if (!wordOf(t.third, &r, &i) || model->records[r].words.size() < 2 ||
        !IsPredicate(model->records[r].words[i], *model) ||
        !HasKanji(model->records[r].words[i].notation)) {
      continue;
    }
    // The noun is looked up among the lexicon's entries, so it gives its domains even when the
    // dictionary model has no such word. A noun the lexicon does not name adds nothing.
    const auto noun = named.find(mkdic::ReadingCodeOf(t.first.reading) + '\t' + t.first.notation);
    if (noun == named.end()) continue;
    bool counted = false;
    for (const std::string& d : noun->second.domains) {
      const auto code = domainCode.find(d);
      if (code == domainCode.end()) continue;
      // Tallies nouns by field for each predicate. A noun of two domains adds one to both, while
      // predicateJoins counts the trigram once.
      ++fieldNouns[keyOf(r, i)][code->second];
      counted = true;
    }
    if (counted) ++report->predicateJoins;
  }
  // The order in which this unordered map is walked does not affect the result: each key writes to
  // its own word only.
  for (const auto& [k, tally] : fieldNouns) {
    std::vector<std::pair<size_t, uint8_t>> ranked;  // nouns, field
    for (const auto& [code, nouns] : tally) {
      if (nouns >= options.predicateMinNouns) ranked.push_back({nouns, code});
    }
    if (ranked.empty()) continue;
    // The fields with the most nouns come first, since only kMaxPredicateIds of them are kept.
    // Fields with equal counts stay in ascending order of code, the order of the tally map.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    WordContext& c = ctx[k >> 24][k & 0xFFFFFF];
    for (size_t n = 0; n < ranked.size() && n < kMaxPredicateIds; ++n) c.predicates.push_back(ranked[n].second);
    ++report->predicateWords;
  }

  // The marks: the enumeration pass looks at a word whose homophones
  // belong to a series; the predicate pass only at a predicate with a
  // record of its own, so that a word written in kana (いけない) is never
  // exchanged for a homophone that has one (行けない).
  for (size_t r = 0; r < model->records.size(); ++r) {
    const mkdic::DicRecord& record = model->records[r];
    size_t seriesWords = 0;
    for (size_t i = 0; i < record.words.size(); ++i) {
      if (!ctx[r][i].series.empty()) ++seriesWords;
    }
    for (size_t i = 0; i < record.words.size(); ++i) {
      WordContext& c = ctx[r][i];
      // A word in a series needs a second such word in its record, a word in none needs just one.
      // With one series word among three, the two others are marked and it is not; with two, all
      // three are.
      if (seriesWords > (c.series.empty() ? 0u : 1u)) {
        c.homo1 |= homo1::kEnum;
        ++report->marksEnum;
      }
      if (!c.predicates.empty()) {
        c.homo1 |= homo1::kYogen;
        ++report->marksYogen;
      }
    }
  }

  // Encoding comes last because the passes above keep adding entries and marks to ctx until here.
  // Earlier contents of a word's context are replaced, not added to.
  for (size_t r = 0; r < model->records.size(); ++r) {
    for (size_t i = 0; i < model->records[r].words.size(); ++i) {
      mkdic::DicWord& w = model->records[r].words[i];
      w.contextGroups = EncodeGroups(ctx[r][i], &w.context);
    }
  }
}

// Turns the counts and names into aligned text lines. Lines built in the buffer are cut at 255
// bytes; those joined as strings are not.
std::string FormatContextReport(const ContextReport& report) {
  std::string out = "context data\n";
  char line[256];
  std::snprintf(line, sizeof line, "  %-40s %9.3f\n", "least usage ratio to a homophone before",
                report.minUsageRatio);
  out += line;
  // Prints one labelled count, sharing the buffer and the output with the code around it. It takes
  // whole numbers, so the ratio and the lifts are formatted apart.
  auto row = [&](const char* what, size_t n) {
    std::snprintf(line, sizeof line, "  %-40s %9zu\n", what, n);
    out += line;
  };
  out += "  field codes (juman-dic's domains, normal and parallel):\n";
  for (size_t i = 0; i < report.domains.size(); ++i) {
    // The code is worked out again from the index, which holds because ApplyContextData lists only
    // names that got a code, in the order of the codes.
    std::snprintf(line, sizeof line, "    %2zu %s\n", kFirstDomainCode + i, report.domains[i].c_str());
    out += line;
  }
  out += "  parallel codes (juman-dic's categories):\n";
  for (size_t i = 0; i < report.categories.size(); ++i) {
    std::snprintf(line, sizeof line, "    %2zu %s\n", kFirstCategoryCode + i,
                  report.categories[i].c_str());
    out += line;
  }
  // These names also appear in the list of codes above, since the share test runs after the codes
  // are given out.
  for (const std::string& c : report.droppedCategories) {
    out += "  category carried by too many words, no entries: " + c + "\n";
  }
  for (const std::string& c : report.codesOverRange) {
    out += "  past the codes' range, no entries: " + c + "\n";
  }
  row("lexicon entries with a field", report.lexiconEntries);
  row("dictionary words they name", report.matchedWords);
  row("left out: usage unknown or rarest", report.unknownUsage);
  row("left out: behind a homophone without", report.behindBareHomophone);
  row("left out: far rarer than one before", report.farRarer);
  row("words with field entries", report.fieldWords);
  row("of which with normal entries", report.normalWords);
  row("parallel codes dropped (over five)", report.droppedCodes);
  row("counters with an id", report.counters);
  row("counters past the last id", report.countersOverRange);
  row("counter words with numeral entries", report.counterWords);
  row("numeral-and-counter words", report.numeralCounterWords);
  row("marks: homophone is a numeral (21)", report.marks21);
  row("marks: homophone numeral+counter (22)", report.marks22);
  row("marks: homophone is a counter (43)", report.marks43);
  row("marks: lengthened stem normal (SHGN)", report.marksShgn);
  row("marks: lengthened stem parallel (SHGP)", report.marksShgp);
  row("stem records", report.stemRecords);
  row("families of spellings", report.families);
  row("words of a family", report.familyWords);
  row("families past the id range", report.familiesOverRange);
  std::snprintf(line, sizeof line, "  %-40s %9.2f\n", "series: least lift of a join (log10)",
                report.seriesMinLift);
  out += line;
  row("series: most words", report.seriesMaxWords);
  row("series: joins of one class", report.seriesJoins);
  row("series with an id", report.series);
  row("words of a series", report.seriesWords);
  row("series past the last id", report.seriesOverRange);
  row("counter series with an id", report.counterSeries);
  row("counters of a counter series", report.counterSeriesWords);
  for (const std::string& name : report.counterSeriesNames) out += "    counter series " + name + "\n";
  row("counter series past the last id", report.counterSeriesOverRange);
  row("spellings given their family's series", report.familySeriesWords);
  row("marks: a homophone of a series (ENUM)", report.marksEnum);
  std::snprintf(line, sizeof line, "  %-40s %9.2f\n", "predicates: least lift of a noun (log10)",
                report.predicateMinLift);
  out += line;
  row("predicates: least nouns of a field", report.predicateMinNouns);
  row("predicates: noun trigrams with a field", report.predicateJoins);
  row("words with a predicate record", report.predicateWords);
  row("marks: predicate record (YOGEN)", report.marksYogen);
  return out;
}

}  // namespace mkcontext
