// The context data of the system dictionary's words: what the context
// analyser's field, parallel and numeral passes read from a word's field
// data (homonym marks, a stem record, field entries and numeral entries),
// before the cost byte mkdic writes.
//
// Everything is derived from the sources' own tags, never from a word list:
//   - field entries from juman-dic's domains (ドメイン, codes 1 to 12, normal
//     and parallel) and categories (カテゴリ, codes 48 up, parallel only),
//     numbered in the byte order of their names;
//   - numeral entries from the counters of SKK-JISYO.L's numeral entries
//     (#かい /#0回/#1階/...) and mecab-ipadic's counter suffixes (助数詞), an
//     id from 2 up each (id 1 is the fraction's);
//   - homonym marks from the dictionary's own words: a homophone that is a
//     numeral, a numeral-and-counter word or a counter; a lengthened stem
//     (特 → 特に) that carries field or parallel entries;
//   - stem records where the dictionary holds a word both with and without
//     one of the analyser's stem-difference readings;
//   - synchronised-word entries from juman-dic's entries of several
//     spellings of one word (子供 子ども), when two or more of them are
//     words of the dictionary under the entry's reading;
//   - enumeration entries from the series that libkkc-data's language
//     model joins with 、, ・, や or と (月曜と火曜), shared by the spellings
//     of a family, and from the counters SKK-JISYO.L's numeral entries
//     write together (#0時#0分); predicate records from the fields of the
//     nouns the model puts before a verb or adjective with を, が or に.
#ifndef QUIB_TOOLS_MKCONTEXT_CONTEXT_DATA_H
#define QUIB_TOOLS_MKCONTEXT_CONTEXT_DATA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jumandic {
struct Entry;
}
namespace mkdic {
struct DicModel;
struct DicWord;
struct KkcTriple;
}  // namespace mkdic

namespace mkcontext {

// The field information of one juman-dic entry.
struct FieldSource {
  std::string reading;                  // hiragana, as the lexicon writes it
  std::vector<std::string> spellings;   // UTF-8; only the lexicon's plain spellings
  std::vector<std::string> domains;     // ドメイン values
  std::vector<std::string> categories;  // カテゴリ values
};

// False for an entry without domains or categories. A kana spelling is left
// out unless the entry is written in kana alone: it stands for every
// homophone of the reading.
bool FieldSourceOf(const jumandic::Entry& entry, FieldSource* out);

// The spellings of one juman-dic entry in the lexicon's order; a kana
// spelling of an entry that also has kanji ones is left empty (it stands
// for every homophone of the reading).
struct SyncSource {
  std::string reading;                 // hiragana, as the lexicon writes it
  std::vector<std::string> spellings;  // UTF-8
};

// False for an entry of fewer than two spellings kept.
bool SyncSourceOf(const jumandic::Entry& entry, SyncSource* out);

// The counters one SKK-JISYO.L numeral entry writes together after their
// numbers ("#ねん#がつ#にち /#0年#0月#0日/" gives ねん 年, がつ 月, にち 日), in
// their order, from the entry's first word of as many counters as its
// reading has.
struct CounterFamily {
  std::vector<std::pair<std::string, std::u16string>> counters;  // hiragana, notation
};

// The families of two or more counters in UTF-8 text.
std::vector<CounterFamily> ParseSkkCounterFamilies(std::string_view utf8);

// The counters of SKK-JISYO.L's numeral entries in UTF-8 text ("#かい
// /#1回/#0階/" gives 回 and 階): each word that is a number mark followed by
// text holding a kanji and no further mark.
std::vector<std::u16string> ParseSkkCounters(std::string_view utf8);

// The same entries as pairs of the entry's reading and a counter ("#か
// /#0日/" gives か and 日), each pair once, in reading order.
struct SkkCounterReading {
  std::u16string reading;  // hiragana
  std::u16string counter;
};
std::vector<SkkCounterReading> ParseSkkCounterReadings(std::string_view utf8);

// Group flags of header byte 0 of a word's field data.
namespace group {
constexpr uint8_t kHomonym = 0x01;
constexpr uint8_t kStem = 0x02;
constexpr uint8_t kField = 0x04;
constexpr uint8_t kNumeral = 0x08;
constexpr uint8_t kEnum = 0x10;
constexpr uint8_t kSync = 0x20;
constexpr uint8_t kPredicate = 0x40;
}  // namespace group

// The first homonym mark byte.
namespace homo1 {
constexpr uint8_t k43 = 0x01;    // a homophone is a counter
constexpr uint8_t k22 = 0x02;    // a homophone is a numeral-and-counter word with numeral entries
constexpr uint8_t k21 = 0x04;    // a homophone is a numeral
constexpr uint8_t kEnum = 0x08;  // a homophone belongs to a series
constexpr uint8_t kShgn = 0x10;  // the lengthened stem has normal field entries
constexpr uint8_t kShgp = 0x20;  // the lengthened stem has parallel field entries
constexpr uint8_t kYogen = 0x40;  // the word or a homophone has a predicate record
constexpr uint8_t kMore = 0x80;  // a second mark byte follows
}  // namespace homo1

// The second homonym mark byte.
namespace homo2 {
constexpr uint8_t kSync = 0x01;  // the word is a member of a family of spellings
}  // namespace homo2

// The synchronised-word group every family belongs to.
constexpr uint8_t kSyncGroup = 1;

// Flags of a field entry.
namespace field_flag {
constexpr uint8_t kNormal = 0x01;
constexpr uint8_t kParallel = 0x02;
constexpr uint8_t kMore = 0x80;
}  // namespace field_flag

constexpr uint8_t kFirstDomainCode = 1;
constexpr uint8_t kLastDomainCode = 19;
constexpr uint8_t kFirstCategoryCode = 48;
constexpr uint8_t kLastCategoryCode = 72;
constexpr uint16_t kFirstCounterId = 2;  // id 1 is the fraction's
constexpr uint16_t kLastNumeralId = 1023;
// A word keeps at most five parallel codes: the analyser collects no more.
constexpr size_t kMaxParallelCodes = 5;
// Series ids without a condition on the clause's neighbours.
constexpr uint16_t kLastSeriesId = 767;
// A series entry is stocked at commit, collected and matched by its
// neighbour condition (which always holds for its range).
constexpr uint8_t kSeriesFlags = 0x03;
// Series of counters (年 月 日), whose condition holds only for a counter
// after a numeral: the entry asks for that condition besides.
constexpr uint16_t kFirstCounterSeriesId = 1024;
constexpr uint16_t kLastCounterSeriesId = 1279;
constexpr uint8_t kCounterSeriesFlags = kSeriesFlags | 0x04;
// The ids a predicate record holds at most.
constexpr size_t kMaxPredicateIds = 3;

// The particles of the model's trigrams that join a series, and those
// that put a noun before a predicate.
extern const char* const kSeriesParticles[4];
extern const char* const kObjectParticles[3];

// One word's context data before it is encoded.
struct WordContext {
  uint8_t homo1 = 0;
  uint8_t stemCode = 0;  // 0: no stem record; else an index of the stem-difference table
  struct Field {
    uint8_t code = 0;
    uint8_t flags = 0;   // kNormal and/or kParallel
    uint8_t weight = 0;  // 0 to 3
  };
  std::vector<Field> fields;
  std::vector<uint16_t> numerals;
  uint8_t homo2 = 0;
  struct Sync {
    uint16_t id = 0;  // the family
    uint8_t sub = 0;  // the spelling's place in its entry, from 1
  };
  std::vector<Sync> syncs;
  std::vector<uint16_t> series;      // enumeration ids (flags by their range)
  std::vector<uint8_t> predicates;   // the predicate record's ids

  bool empty() const {
    return homo1 == 0 && homo2 == 0 && stemCode == 0 && fields.empty() && numerals.empty() &&
           syncs.empty() && series.empty() && predicates.empty();
  }
  bool HasNormal() const;
  bool HasParallel() const;
};

// The groups as stored: header byte 0's group flags and the groups' bytes
// in their order (homonym marks, stem record, field entries, numeral
// entries, enumeration entries, synchronised-word entries, predicate
// record). Empty data gives flags 0 and no bytes.
uint8_t EncodeGroups(const WordContext& context, std::vector<uint8_t>* bytes);

struct ContextOptions {
  // A category that more than this share of the words with field data
  // carry tells the words apart from nothing and gives no entries.
  double maxCategoryShare = 0.5;
  // A field exchange would put a homophone in the place of one written far
  // more often: a word gets field entries only when people write it at
  // least this share as often as the commonest homophone before it.
  // 0.1 on the text-ordered tuning half: 0 and 0.02 let 経由 give way to
  // 軽油 in technical text.
  double minUsageRatio = 0.1;
  // Two words the model joins with a series particle belong to one series
  // when the first makes the second at least 10^seriesMinLift times as
  // likely after the particle. A series grows by its strongest joins up
  // to seriesMaxWords words. 2.0 and 6 on the text-ordered tuning half:
  // top-1 as without series (55.9); 1.0 and 12 made series of loosely
  // joined words, whose homophones took the place of common words
  // (亢進 for 更新, 飼養 for 使用), 55.5 together with the predicates of
  // two nouns.
  double seriesMinLift = 2.0;
  size_t seriesMaxWords = 6;
  // A noun's field counts for a predicate when the noun makes it at least
  // 10^predicateMinLift times as likely after the particle; a field goes
  // into the record when at least predicateMinNouns such nouns have it.
  // 1.0 and 6 on the tuning half: top-1 as without records (55.9 in
  // both orders); with 3 nouns 作る gave way to 創る and 送る to 贈る in
  // the hash-ordered half (55.8), with lift 2.0 and 3 nouns 送る to 贈る.
  double predicateMinLift = 1.0;
  size_t predicateMinNouns = 6;
};

struct ContextReport {
  // 0.1 on the text-ordered tuning half: 0 and 0.02 let 経由 give way to
  // 軽油 in technical text.
  double minUsageRatio = 0.1;  // the option it was made with
  std::vector<std::string> domains;     // code = kFirstDomainCode + index
  std::vector<std::string> categories;  // code = kFirstCategoryCode + index
  std::vector<std::string> droppedCategories;  // carried too widely
  std::vector<std::string> codesOverRange;     // domains or categories past their range
  size_t lexiconEntries = 0;  // juman-dic entries with domains or categories
  size_t matchedWords = 0;    // dictionary words a lexicon entry names
  size_t fieldWords = 0;      // words given field entries
  size_t normalWords = 0;     // of which with normal entries
  size_t unknownUsage = 0;    // left out: the frequency data does not know them or puts them last
  size_t behindBareHomophone = 0;  // entries cut: a homophone before lacks their kind
  size_t farRarer = 0;        // left out: far rarer than a homophone before them
  size_t droppedCodes = 0;    // parallel codes past kMaxParallelCodes
  size_t counters = 0;        // counters given an id
  size_t countersOverRange = 0;
  size_t counterWords = 0;    // counter words with their id
  size_t numeralCounterWords = 0;  // numeral-and-counter words with their counter's id
  size_t marks21 = 0, marks22 = 0, marks43 = 0, marksShgn = 0, marksShgp = 0;
  size_t stemRecords = 0;
  size_t families = 0;      // entries two or more of whose spellings are words
  size_t familyWords = 0;   // words given a synchronised-word entry
  size_t familiesOverRange = 0;
  double seriesMinLift = 0;       // the options they were made with
  size_t seriesMaxWords = 0;
  size_t seriesJoins = 0;         // joins of two words of one class
  size_t series = 0;              // series given an id
  size_t seriesWords = 0;         // words given an enumeration entry
  size_t seriesOverRange = 0;     // series past the last id
  size_t familySeriesWords = 0;   // spellings given their family's series
  size_t counterSeries = 0;       // counter families given an id
  std::vector<std::string> counterSeriesNames;  // "1024 時 分", in id order
  size_t counterSeriesWords = 0;  // counters given a counter series' entry
  size_t counterSeriesOverRange = 0;
  size_t marksEnum = 0;
  double predicateMinLift = 0;
  size_t predicateMinNouns = 0;
  size_t predicateJoins = 0;      // noun-particle-predicate trigrams with a field
  size_t predicateWords = 0;      // words given a predicate record
  size_t marksYogen = 0;
};

// Gives the words of the model their context data (DicWord::contextGroups
// and DicWord::context). Call after the words are ordered and have their
// usage and cost bytes.
// `joins` are the model's trigrams whose middle unit is one of
// kSeriesParticles or kObjectParticles (ReadKkcParticleTriples).
void ApplyContextData(const std::vector<FieldSource>& fields,
                      const std::vector<std::u16string>& skkCounters, const ContextOptions& options,
                      mkdic::DicModel* model, ContextReport* report,
                      const std::vector<SyncSource>& families = {},
                      const std::vector<mkdic::KkcTriple>& joins = {},
                      const std::vector<CounterFamily>& counterFamilies = {});

// The report's tables and counts as text, for mkdic's build report.
std::string FormatContextReport(const ContextReport& report);

}  // namespace mkcontext

#endif  // QUIB_TOOLS_MKCONTEXT_CONTEXT_DATA_H
