#include "tools/mkdic/front_end.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ce/qbtime_day_names.h"
#include "modules/api/reading_code.h"
#include "tools/jumandic/juman_dic.h"
#include "tools/mkdic/semantic_codes.h"
#include "tools/mkdic/canna_reader.h"
#include "tools/mkdic/charset.h"
#include "tools/mkdic/case_frames.h"
#include "tools/mkdic/corpus_tables.h"
#include "tools/mkdic/pairs.h"
#include "tools/mkcontext/counter_codes.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/lexicon_supplement.h"
#include "tools/mkdic/names.h"
#include "tools/mkdic/native_units.h"
#include "tools/mkdic/vocabulary.h"
#include "tools/mkdic/honorific.h"
#include "tools/mkdic/ra_less.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/stem.h"
#include "tools/mkdic/text_file.h"
#include "tools/mkdic/spelling.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

constexpr size_t kMaxNotationUnits = 100;
constexpr size_t kLossExamples = 5;
// The row whose class the added words take.
constexpr char kCommonNounTag[] = "名詞,一般,*,*,*";

constexpr char kAdverbialNounTag[] = "名詞,副詞可能,*,*,*";
constexpr char kCounterTag[] = "名詞,接尾,助数詞,*,*";
constexpr char kSuruNounTag[] = "名詞,サ変接続,*,*,*";
constexpr char kAdjectivalNounTag[] = "名詞,形容動詞語幹,*,*,*";
constexpr char kSuruSuffixTag[] = "名詞,接尾,サ変接続,*,*";
// The origin of skkdic's words in the report.
constexpr char kSkkWordOrigin[] = "skkdic's words";
constexpr char kRareKanjiWordOrigin[] = "libkkc-data kanji words skkdic lists";
constexpr char kSkkLoanwordOrigin[] = "skkdic's loanwords";
constexpr char kSupplementOrigin[] = "NAIST-jdic";

// `k` with its hiragana in katakana, the lexicon's spelling of readings.
std::u16string Katakana(std::u16string k) {
  for (char16_t& c : k) c = FoldToKatakana(c);
  return k;
}

// `k` with its katakana in hiragana, in UTF-8: the spelling of readings
// in skkdic and the model's keys.
std::string HiraganaUtf8(std::u16string k) {
  for (char16_t& c : k) {
    if (c >= u'ァ' && c <= u'ヶ') c = static_cast<char16_t>(c - 0x60);
  }
  return Utf16ToUtf8(k);
}

// Calls `fn(reading, word)` for each word of each entry of skkdic's text,
// the word as skkdic writes it (an annotation after its ';' included) and
// the reading as the entry's head (an okuri-ari entry ends in its letter).
template <typename Fn>
void ForEachSkkWord(std::string_view skk, Fn fn) {
  size_t at = 0;
  while (at < skk.size()) {
    size_t end = skk.find('\n', at);
    if (end == std::string_view::npos) end = skk.size();
    const std::string_view line = skk.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(" /");
    if (line.empty() || line[0] == ';' || space == std::string_view::npos) continue;
    const std::string_view reading = line.substr(0, space);
    size_t c = space + 2;
    while (c < line.size()) {
      const size_t slash = line.find('/', c);
      if (slash == std::string_view::npos) break;
      fn(reading, line.substr(c, slash - c));
      c = slash + 1;
    }
  }
}

// Calls `fn(head, rest, notation)` for each word of skkdic's entries whose
// reading starts with the honorific ご or お (`head`) and whose word starts
// with it or with 御: `rest` is the reading after the prefix as skkdic
// writes it (an okuri-ari entry ends in its letter), `notation` the word
// after the prefix, its annotation cut off.
template <typename Fn>
void ForEachHonorificSkkWord(std::string_view skk, Fn fn) {
  ForEachSkkWord(skk, [&](std::string_view line, std::string_view word) {
    std::u16string reading;
    if (!Utf8ToUtf16(line, &reading) || reading.size() < 2) return;
    const char16_t head = reading[0];
    if (head != u'ご' && head != u'お') return;
    const size_t note = word.find(';');
    if (note != std::string_view::npos) word = word.substr(0, note);
    std::u16string w;
    if (!Utf8ToUtf16(word, &w) || w.size() < 2 || (w[0] != u'御' && w[0] != head)) return;
    fn(head, reading.substr(1), w.substr(1));
  });
}

// Calls `fn(reading, notation)` for each word of skkdic's entries that has
// no annotation: a note marks a name, an old or rare spelling or a word of a
// trade, none of which the dictionary is to offer as a common noun.
template <typename Fn>
void ForEachPlainSkkWord(std::string_view skk, Fn fn) {
  ForEachSkkWord(skk, [&](std::string_view reading, std::string_view word) {
    if (!word.empty() && word.find(';') == std::string_view::npos)
      fn(std::string(reading), std::string(word));
  });
}

// An entry head of Latin letters (and digits or hyphens after the first),
// under which skkdic lists the words written from a foreign word.
bool IsLatinKey(std::string_view key) {
  if (key.empty() || !std::isalpha(static_cast<unsigned char>(key[0]))) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || c == '-');
  });
}

// The entry the words added to a row are made from: the ids the row's
// entries mostly have and their median cost.
IpadicEntry RowPattern(const char* tag, const std::vector<std::array<int, 3>>& entries) {
  IpadicEntry pattern;
  pattern.tag = tag;
  pattern.form = "*";
  if (entries.empty()) return pattern;
  std::map<std::pair<int, int>, size_t> ids;
  std::vector<int> costs;
  for (const auto& n : entries) {
    ++ids[{n[0], n[1]}];
    costs.push_back(n[2]);
  }
  auto commonest = std::max_element(ids.begin(), ids.end(), [](const auto& a, const auto& b) {
    return a.second < b.second;
  });
  pattern.leftId = commonest->first.first;
  pattern.rightId = commonest->first.second;
  std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
  pattern.cost = costs[costs.size() / 2];
  return pattern;
}

// Half-width katakana (the engine's tables write readings so) as
// full-width katakana: each letter, or a letter and its voicing mark, is
// the katakana whose reading code it is. Empty when a part is none.
std::u16string HalfWidthToKatakana(std::u16string_view text) {
  static const std::map<std::string, char16_t> byCode = [] {
    std::map<std::string, char16_t> m;
    for (char16_t k = u'ァ'; k <= u'ヴ'; ++k) {
      std::string code;
      if (KanaToReadingCode(std::u16string(1, k), &code)) m.emplace(code, k);
    }
    return m;
  }();
  std::string code;
  for (char16_t c : text) {
    if (c < 0xFF61 || c > 0xFF9F) return std::u16string();
    code.push_back(static_cast<char>(c - 0xFF61 + 0xA1));
  }
  std::u16string out;
  for (size_t i = 0; i < code.size();) {
    auto two = i + 1 < code.size() ? byCode.find(code.substr(i, 2)) : byCode.end();
    if (two != byCode.end()) {
      out += two->second;
      i += 2;
      continue;
    }
    auto one = byCode.find(code.substr(i, 1));
    if (one == byCode.end()) return std::u16string();
    out += one->second;
    ++i;
  }
  return out;
}

// A day of a month in kanji numerals (十四, 二十四), as dates are written.
std::u16string KanjiDay(int day) {
  static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
  if (day <= 0 || day > 99) return std::u16string();
  if (day < 10) return std::u16string(1, kDigits[day]);
  std::u16string out;
  if (day / 10 > 1) out += kDigits[day / 10];
  out += u'十';
  if (day % 10 != 0) out += kDigits[day % 10];
  return out;
}

bool IsValidNotation(const std::u16string& s) {
  return !s.empty() && s.size() <= kMaxNotationUnits &&
         std::none_of(s.begin(), s.end(), [](char16_t c) { return c < 0x20; });
}

LossReason ReasonOfStemFault(StemFault fault) {
  switch (fault) {
    case StemFault::kEndingMismatch: return LossReason::kStemEnding;
    case StemFault::kEmptyStem: return LossReason::kEmptyStem;
    case StemFault::kDigitNotation: return LossReason::kDigitNotation;
    case StemFault::kVariantMismatch:
    case StemFault::kNone: break;
  }
  return LossReason::kStemVariant;
}

// The continuative (連用形) of a verb's lemma, notation and reading
// (katakana), and the stem the two share with the other forms: a godan
// verb's last kana moves to the i row (探す: 探し, stem 探), an ichidan
// verb drops its る (借りる: 借り, which is the stem). False for a lemma
// that does not end so.
bool Continuative(const std::u16string& notation, const std::u16string& reading, bool godan,
                  std::u16string* form, std::u16string* formReading, std::u16string* stem,
                  std::u16string* stemReading) {
  if (notation.size() < 2 || reading.size() < 2) return false;
  const char16_t last = notation.back();
  if (reading.back() != static_cast<char16_t>(last + 0x60)) return false;
  *stem = notation.substr(0, notation.size() - 1);
  *stemReading = reading.substr(0, reading.size() - 1);
  if (!godan) {
    if (last != u'る') return false;
    *form = *stem;
    *formReading = *stemReading;
    return true;
  }
  static constexpr std::pair<char16_t, char16_t> kIRow[] = {
      {u'う', u'い'}, {u'く', u'き'}, {u'ぐ', u'ぎ'}, {u'す', u'し'}, {u'つ', u'ち'},
      {u'ぬ', u'に'}, {u'ぶ', u'び'}, {u'む', u'み'}, {u'る', u'り'}};
  for (const auto& [u, i] : kIRow) {
    if (last != u) continue;
    *form = *stem + i;
    *formReading = *stemReading + static_cast<char16_t>(i + 0x60);
    return true;
  }
  return false;
}

// The letter skkdic's entries with a kana ending write for the ending's
// first kana (し: s, え: e), for the kana a continuative ends in; 0 for
// another.
char OkuriLetter(char16_t kana) {
  static constexpr std::pair<char16_t, char> kLetters[] = {
      {u'い', 'i'}, {u'え', 'e'}, {u'き', 'k'}, {u'け', 'k'}, {u'ぎ', 'g'}, {u'げ', 'g'},
      {u'し', 's'}, {u'せ', 's'}, {u'じ', 'z'}, {u'ぜ', 'z'}, {u'ち', 't'}, {u'て', 't'},
      {u'で', 'd'}, {u'に', 'n'}, {u'ね', 'n'}, {u'ひ', 'h'}, {u'へ', 'h'}, {u'び', 'b'},
      {u'べ', 'b'}, {u'み', 'm'}, {u'め', 'm'}, {u'り', 'r'}, {u'れ', 'r'}};
  for (const auto& [k, letter] : kLetters) {
    if (k == kana) return letter;
  }
  return 0;
}

// The reading code of a stem, or the reason it cannot be a key.
bool StemReading(const std::u16string& kana, std::string* code, LossReason* reason) {
  code->clear();
  if (!KanaToReadingCode(kana, code)) {
    *reason = LossReason::kReadingNotKana;
    return false;
  }
  if (code->empty()) {
    *reason = LossReason::kReadingEmpty;
    return false;
  }
  int faults = CheckReadingFaults(*code);
  if (faults & 4) {
    *reason = LossReason::kReadingTooLong;
    return false;
  }
  if (faults & 2) {
    *reason = LossReason::kReadingBadStart;
    return false;
  }
  if (faults & 1) {
    *reason = LossReason::kReadingNotKana;
    return false;
  }
  return true;
}

}  // namespace

FrontEnd::FrontEnd(const PosMap* map, std::vector<int> contextCosts, std::vector<int> endingCosts)
    : map_(map), contextCosts_(std::move(contextCosts)), endingCosts_(std::move(endingCosts)) {}

void FrontEnd::Lose(const IpadicEntry& entry, LossReason reason) {
  ++report_.lostLemmas;
  ++report_.lossByReason[reason];
  ++report_.lostByTag[{entry.tag, LossReasonName(reason)}];
  std::vector<std::string>& examples = report_.lossExamples[reason];
  if (examples.size() < kLossExamples) {
    examples.push_back(Utf16ToUtf8(entry.surface) + "/" + Utf16ToUtf8(entry.reading));
  }
}

void FrontEnd::Add(const IpadicEntry& entry) {
  ++report_.csvRows;
  // The particles that follow a noun: case, binding and parallel
  // particles, か and の.
  if (entry.reading.size() == 1) {
    for (const char* kind : {"助詞,格助詞,", "助詞,係助詞,", "助詞,並立助詞,",
                             "助詞,副助詞／並立助詞／終助詞,", "助詞,連体化,"}) {
      if (entry.tag.rfind(kind, 0) == 0) nounParticles_.insert(entry.reading);
    }
  }
  bool lemma = entry.IsLemma();
  if (lemma) ++report_.lemmas;
  int rowIndex = map_->IndexOf(entry.tag);
  if (rowIndex < 0) {
    ++report_.unmappedRows;
    if (lemma) {
      ++report_.unmappedLemmas;
      ++report_.unmappedByTag[entry.tag];
    }
    return;
  }
  const PosMapRow& row = map_->rows()[rowIndex];
  if (!row.map) {
    ++report_.excludedRows;
    if (lemma) {
      ++report_.excludedLemmas;
      ++report_.excludedByTag[entry.tag];
    }
    return;
  }
  if (!lemma) {
    ++report_.foldedRows;
    return;
  }
  if (entry.tag == kCommonNounTag) commonNouns_.push_back({entry.leftId, entry.rightId, entry.cost});
  if (entry.tag == kAdverbialNounTag) {
    adverbialNouns_.push_back({entry.leftId, entry.rightId, entry.cost});
  }
  if (entry.tag == kCounterTag) counters_.emplace(entry.surface, entry);
  if (entry.tag == kSuruNounTag) suruNouns_.push_back({entry.leftId, entry.rightId, entry.cost});
  if (entry.tag == kAdjectivalNounTag) {
    adjectivalNouns_.push_back({entry.leftId, entry.rightId, entry.cost});
  }
  if (entry.tag.rfind("名詞,接尾,", 0) == 0 && entry.tag != kCounterTag &&
      entry.surface.size() == 1 && IsKanji(entry.surface[0]) && entry.reading.size() == 1) {
    oneKanaSuffixes_.push_back(entry);
  }
  if (entry.tag.rfind("動詞,自立,*,*,", 0) == 0) {
    const std::string type = entry.tag.substr(std::string("動詞,自立,*,*,").size());
    // ラ行特殊 (なさる, くださる) are honorific themselves.
    if (type.rfind("五段・", 0) == 0 && type != "五段・ラ行特殊") {
      verbs_.push_back({entry.surface, entry.reading, true});
    } else if (type == "一段") {
      verbs_.push_back({entry.surface, entry.reading, false});
    }
  }
  lastOrder_ = std::max(lastOrder_, entry.order);
  if (AddLemma(entry, rowIndex)) ++report_.mappedLemmas;
}

bool FrontEnd::AddNewLemma(IpadicEntry entry, int rowIndex, const std::string& origin) {
  entry.order = ++lastOrder_;
  const size_t before = candidates_.size();
  if (!AddLemma(entry, rowIndex)) return false;
  ++report_.newWordsByOrigin[origin];
  for (size_t i = before; i < candidates_.size(); ++i) added_[i] = true;
  return true;
}

bool FrontEnd::AddLemma(const IpadicEntry& entry, int rowIndex) {
  const PosMapRow& row = map_->rows()[rowIndex];
  if (!IsValidNotation(entry.surface)) {
    Lose(entry, LossReason::kNotationInvalid);
    return false;
  }
  // A word offered under a reading its notation does not spell would add
  // or drop kana in every conversion it wins.
  if (!NotationSpellsReading(entry.surface, entry.reading)) {
    Lose(entry, LossReason::kNotationMisspelt);
    return false;
  }
  int32_t context = 0;
  if (!contextCosts_.empty()) {
    if (entry.leftId < 0 || static_cast<size_t>(entry.leftId) >= contextCosts_.size()) {
      Lose(entry, LossReason::kLeftIdOutOfRange);
      return false;
    }
    context = contextCosts_[entry.leftId];
  }
  if (!endingCosts_.empty() && entry.rightId >= 0 &&
      static_cast<size_t>(entry.rightId) < endingCosts_.size()) {
    // A quarter of it: the ending is a guess about the next word, the
    // lexicon cost and the mean into the word are about the word itself.
    // On the tuning half of the development set a quarter did best (a half
    // and the whole lost 0.6 and 1.5 points of top-1).
    context += endingCosts_[entry.rightId] / 4;
  }
  std::vector<Stem> stems;
  StemFault fault = MakeStems(row.stem, entry.surface, entry.reading, &stems);
  if (fault != StemFault::kNone) {
    Lose(entry, ReasonOfStemFault(fault));
    return false;
  }

  // All stems of a lemma or none: a カ変 verb is only usable with each of
  // its syllables.
  std::vector<Candidate> made;
  for (const Stem& stem : stems) {
    Candidate c;
    LossReason reason;
    if (!StemReading(stem.reading, &c.reading, &reason)) {
      Lose(entry, reason);
      return false;
    }
    c.notation = stem.notation;
    c.pos = row.pos;
    c.cost = entry.cost + context;
    c.order = entry.order;
    c.source = static_cast<uint16_t>(rowIndex);
    made.push_back(std::move(c));
  }
  for (Candidate& c : made) {
    candidates_.push_back(std::move(c));
    lexiconCosts_.push_back(entry.cost);
    added_.push_back(false);
  }
  return true;
}

namespace {

// Whether `code` reads as a particle of one kana and then a reading of
// `readings` of two kana or more (に + 報告, と + 会社). A
// word of skkdic has no usage to hold its place against the pair: typed
// after a noun, it would take the particle into a word hardly anyone means.
bool LeadingParticleAndWord(const std::string& code,
                            const std::unordered_set<std::string>& readings) {
  const std::vector<std::string> rests = RestsAfterLeadingParticle(code);
  return std::any_of(rests.begin(), rests.end(),
                     [&](const std::string& rest) { return readings.count(rest) != 0; });
}

// The notation without its hiragana (割り当て: 割当).
std::string Skeleton(const std::u16string& notation) {
  std::u16string out;
  for (char16_t c : notation) {
    if (c < u'ぁ' || c > u'ゖ') out += c;
  }
  return Utf16ToUtf8(out);
}

size_t HiraganaCount(const std::u16string& s) {
  return std::count_if(s.begin(), s.end(), [](char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; });
}

// Whether `w`, or its part up to one of its runs of hiragana, leaves out a
// kana that another spelling of its reading and its letters other than
// hiragana writes (`spellings`: reading code, tab, Skeleton, to the
// notations): 割当て and 割当て可能 beside 割り当て, 置場所 beside 置き場所.
// The spelling with the kana is the one people mostly type.
bool LeavesOutKana(const NewWord& w,
                   const std::unordered_map<std::string, std::set<std::u16string>>& spellings) {
  const std::u16string& n = w.notation;
  auto hiragana = [](char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; };
  auto fewer = [&](const std::u16string& reading, const std::u16string& head) {
    std::string code;
    if (!KanaToReadingCode(reading, &code)) return false;
    auto it = spellings.find(code + '\t' + Skeleton(head));
    const size_t own = HiraganaCount(head);
    return it != spellings.end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [&](const std::u16string& other) { return HiraganaCount(other) > own; });
  };
  if (fewer(w.reading, n)) return true;
  for (size_t end = 1; end < n.size(); ++end) {
    if (!hiragana(n[end - 1]) || hiragana(n[end])) continue;
    for (size_t k = 1; k < w.reading.size(); ++k) {
      if (fewer(w.reading.substr(0, k), n.substr(0, end))) return true;
    }
  }
  return false;
}

// Whether the first or last kanji of `w` spells, with the two or three kana
// that begin or end its reading, a word of `twins` (the lexicon's kanji of a
// word it has in kana too, in the same class): 月毎 and 私達 write in kanji
// what most writing leaves in kana (ごと, たち).
bool EndsInKanaWord(const NewWord& w, const std::unordered_set<std::string>& twins) {
  const std::u16string& r = w.reading;
  const std::u16string& n = w.notation;
  for (size_t length = 2; length < r.size() && length <= 3; ++length) {
    std::string head, tail;
    if (KanaToReadingCode(r.substr(0, length), &head) &&
        twins.count(head + '\t' + Utf16ToUtf8(n.substr(0, 1))) != 0) {
      return true;
    }
    if (KanaToReadingCode(r.substr(r.size() - length), &tail) &&
        twins.count(tail + '\t' + Utf16ToUtf8(n.substr(n.size() - 1))) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::unordered_set<std::string> FrontEnd::KanjiWithKanaTwins() const {
  // The classes in which the lexicon has each reading in kana: those of the
  // words that lean on another (suffixes, particles, adverbs, prefixes), not
  // the nouns and predicates, which it lists in kana too (くろ beside 黒).
  static const char* const kLeaning[] = {"名詞,接尾", "名詞,非自立", "助詞", "副詞", "接頭詞",
                                         "連体詞"};
  std::set<std::pair<std::string, uint16_t>> kana;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& c = candidates_[i];
    const std::string& tag = map_->rows()[c.source].tag;
    if (std::none_of(std::begin(kLeaning), std::end(kLeaning),
                     [&](const char* t) { return tag.rfind(t, 0) == 0; })) {
      continue;
    }
    std::string code;
    if (!added_[i] && KanaToReadingCode(c.notation, &code) && code == c.reading &&
        std::all_of(c.notation.begin(), c.notation.end(),
                    [](char16_t ch) { return ch >= u'ぁ' && ch <= u'ゖ'; })) {
      kana.insert({c.reading, c.source});
    }
  }
  std::unordered_set<std::string> twins;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& c = candidates_[i];
    if (!added_[i] && c.notation.size() == 1 && IsKanji(c.notation[0]) &&
        kana.count({c.reading, c.source}) != 0) {
      twins.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
    }
  }
  return twins;
}

namespace {

// The origin of the model's katakana units in the report.
constexpr char kKkcLoanwordOrigin[] = "libkkc-data";

}  // namespace

void FrontEnd::AddNewWords(const std::vector<NewWord>& words, const KkcBigramModel* model) {
  int rowIndex = map_->IndexOf(kCommonNounTag);
  if (rowIndex < 0 || words.empty()) return;
  std::unordered_set<std::string> known;
  // Each kanji spelling of the lexicon: whether it has it as a word other
  // than a name. A spelling it has only as a name, under another reading,
  // is that name misread (秦野 read しんの), not a word.
  std::unordered_map<std::u16string, bool> kanjiSpellings;
  for (const Candidate& c : candidates_) {
    known.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
    if (!std::all_of(c.notation.begin(), c.notation.end(), IsKanji)) continue;
    const bool name = map_->rows()[c.source].tag.rfind("名詞,固有名詞", 0) == 0;
    kanjiSpellings[c.notation] |= !name;
  }
  // The ids the lexicon's common nouns mostly have, and their median cost.
  const IpadicEntry pattern = RowPattern(kCommonNounTag, commonNouns_);
  std::unordered_set<std::string> readings;
  for (const Candidate& c : candidates_) readings.insert(c.reading);
  const std::unordered_set<std::string> kanaTwins = KanjiWithKanaTwins();
  // The spellings of the lexicon and of skkdic by reading and the letters
  // other than hiragana of their notation, for LeavesOutKana.
  std::unordered_map<std::string, std::set<std::u16string>> spellings;
  for (const Candidate& c : candidates_) {
    spellings[c.reading + '\t' + Skeleton(c.notation)].insert(c.notation);
  }
  for (const NewWord& w : words) {
    std::string code;
    if (w.origin == kSkkWordOrigin && KanaToReadingCode(w.reading, &code)) {
      spellings[code + '\t' + Skeleton(w.notation)].insert(w.notation);
    }
  }
  const NativeUnits native = model != nullptr ? NativeUnitsByReading(*model) : NativeUnits();
  for (const NewWord& w : words) {
    std::string code;
    if (!KanaToReadingCode(w.reading, &code)) continue;
    if (w.origin == kSkkWordOrigin &&
        (LeadingParticleAndWord(code, readings) || EndsInKanaWord(w, kanaTwins) ||
         LeavesOutKana(w, spellings))) {
      continue;
    }
    if (model != nullptr && w.origin == kKkcLoanwordOrigin &&
        SpeltInNativeUnits(*model, native, w.notation)) {
      ++report_.newWordsInNativeUnits;
      continue;
    }
    const auto spelling = kanjiSpellings.find(w.notation);
    if (spelling != kanjiSpellings.end() && !spelling->second) continue;
    if (!known.insert(code + '\t' + Utf16ToUtf8(w.notation)).second) {
      ++report_.newWordsKnown;
      continue;
    }
    IpadicEntry entry = pattern;
    entry.surface = entry.base = w.notation;
    entry.reading = w.reading;
    AddNewLemma(entry, rowIndex, w.origin);
  }
}

void FrontEnd::AddSupplementWords(
    const std::vector<IpadicEntry>& entries,
    const std::function<bool(const std::string&, const std::u16string&)>& attested) {
  auto kanjiCount = [](const std::u16string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), IsKanji));
  };
  std::unordered_set<std::string> known;
  // The most kanji a lexicon word of each class and reading is written with.
  std::map<std::pair<uint16_t, std::string>, size_t> mostKanji;
  for (const Candidate& c : candidates_) {
    known.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
    size_t& most = mostKanji[{c.source, c.reading}];
    most = std::max(most, kanjiCount(c.notation));
  }
  // The cost the lexicon gives the words of a class its corpus lacked: by
  // far the commonest of the class.
  std::map<uint16_t, std::map<int32_t, size_t>> costs;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (!added_[i]) ++costs[candidates_[i].source][lexiconCosts_[i]];
  }
  std::map<uint16_t, int32_t> classCost;
  for (const auto& [source, byCost] : costs) {
    classCost[source] = std::max_element(byCost.begin(), byCost.end(), [](const auto& a,
                                                                          const auto& b) {
                          return a.second < b.second;
                        })->first;
  }
  auto kanjiOrKatakana = [](char16_t c) { return IsKanji(c) || (c >= u'ァ' && c <= u'ヺ'); };
  for (const IpadicEntry& entry : entries) {
    // One kanji read alone is a homophone of many words and, under a
    // reading it takes in compounds (駒 read ごま, 日 read じつ), a piece of
    // many more; a notation that begins in hiragana spells a word's first
    // part in kana (せん年, り上); and one wholly in katakana is mostly a
    // native word so spelt (ソン, エト), while the loanwords come from the
    // sources of katakana words.
    if (!entry.IsLemma() || entry.surface.size() < kMinKanjiWordLength ||
        !kanjiOrKatakana(entry.surface.front()) ||
        std::none_of(entry.surface.begin(), entry.surface.end(), IsKanji)) {
      continue;
    }
    const int rowIndex = map_->IndexOf(entry.tag);
    if (rowIndex < 0 || !map_->rows()[rowIndex].map) continue;
    auto cost = classCost.find(static_cast<uint16_t>(rowIndex));
    if (cost == classCost.end()) continue;
    std::vector<Stem> stems;
    if (MakeStems(map_->rows()[rowIndex].stem, entry.surface, entry.reading, &stems) !=
        StemFault::kNone) {
      continue;
    }
    bool isNew = false, seen = false;
    std::vector<std::string> keys;
    for (const Stem& stem : stems) {
      std::string code;
      LossReason reason;
      if (!StemReading(stem.reading, &code, &reason)) break;
      // A spelling that writes in kana a kanji of the lexicon's spelling of
      // the word (使いきる beside 使い切る, 殺しあい beside 殺し合い) only
      // stands before the spelling people mostly type.
      auto lexicon = mostKanji.find({static_cast<uint16_t>(rowIndex), code});
      if (lexicon != mostKanji.end() && lexicon->second > kanjiCount(stem.notation)) break;
      keys.push_back(code + '\t' + Utf16ToUtf8(stem.notation));
      isNew |= known.count(keys.back()) == 0;
      seen |= attested(code, stem.notation);
    }
    if (keys.size() != stems.size() || !isNew || !seen) continue;
    IpadicEntry word = entry;
    word.cost = cost->second;
    if (AddNewLemma(word, rowIndex, kSupplementOrigin)) known.insert(keys.begin(), keys.end());
  }
}

void FrontEnd::AddSuffixCompounds(const KkcBigramModel& model) {
  const int commonRow = map_->IndexOf(kCommonNounTag);
  const int suruRow = map_->IndexOf(kSuruNounTag);
  if (commonRow < 0 || suruRow < 0 || oneKanaSuffixes_.empty()) return;
  // The nouns of the lexicon (not its suffixes, pronouns or numerals) and
  // every word it has, by reading code and notation.
  std::unordered_set<std::string> nouns, known, knownSuru;
  for (const Candidate& c : candidates_) {
    const std::string key = c.reading + '\t' + Utf16ToUtf8(c.notation);
    known.insert(key);
    const std::string& tag = map_->rows()[c.source].tag;
    if (tag == kSuruNounTag) knownSuru.insert(key);
    if (tag.rfind("名詞,一般", 0) == 0 || tag.rfind("名詞,サ変接続", 0) == 0 ||
        tag.rfind("名詞,形容動詞語幹", 0) == 0 || tag.rfind("名詞,固有名詞", 0) == 0) {
      nouns.insert(key);
    }
  }
  const IpadicEntry common = RowPattern(kCommonNounTag, commonNouns_);
  const IpadicEntry suru = RowPattern(kSuruNounTag, suruNouns_);
  for (const IpadicEntry& s : oneKanaSuffixes_) {
    if (nounParticles_.count(s.reading) == 0) continue;
    const std::string kana = HiraganaUtf8(s.reading);
    const int64_t unit = model.UnitOfKey(kana + "/" + Utf16ToUtf8(s.surface));
    const int64_t particle = model.UnitOfKey(kana + "/" + kana);
    if (unit < 0 || particle < 0) continue;
    const bool takesSuru = s.tag == kSuruSuffixTag;
    model.ForEachBefore(unit, [&](uint32_t previous, double log10Prob) {
      std::string reading, notation;
      std::u16string r, n;
      if (!SplitKkcKey(model.KeyOf(previous), &reading, &notation) ||
          !Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n) || n.size() < 2 ||
          !(std::all_of(n.begin(), n.end(), IsKanji) || IsKatakanaWord(n)))
        return;
      if (log10Prob <= model.Bigram(previous, particle, nullptr)) return;
      std::string code;
      const std::u16string k = Katakana(r);
      if (!KanaToReadingCode(k, &code) || nouns.count(code + '\t' + notation) == 0) return;
      IpadicEntry entry = takesSuru ? suru : common;
      entry.surface = entry.base = n + s.surface;
      entry.reading = k + s.reading;
      std::string compoundCode;
      if (!KanaToReadingCode(entry.reading, &compoundCode)) return;
      const std::string key = compoundCode + '\t' + Utf16ToUtf8(entry.surface);
      // A compound another source lists as a plain noun (多様化 of
      // skkdic) takes する as well where its suffix does: without it the
      // analyser reads a する after the compound as the noun, the particle
      // and する (多様かする).
      if (!known.insert(key).second && (!takesSuru || !knownSuru.insert(key).second)) return;
      if (takesSuru) knownSuru.insert(key);
      AddNewLemma(entry, takesSuru ? suruRow : commonRow, "libkkc-data suffix compounds");
    });
  }
}

void FrontEnd::AddSuruLoanwords(const KkcBigramModel& model,
                                const std::set<std::u16string>& listedSuru) {
  // How many times likelier than alone the unit must be after the noun.
  constexpr double kMinLift = 1.0;  // log10: ten times
  const int suruRow = map_->IndexOf(kSuruNounTag);
  if (suruRow < 0) return;
  // The units of する's stem and forms; after a kanji noun only those that
  // are nothing else there: さ also makes nouns of adjectival ones (偉大さ)
  // and す ends many a verb written with them.
  std::vector<int64_t> stems, kanjiStems;
  for (const std::string key : {"し/し", "す/す", "さ/さ", "する/する", "した/した", "して/して"}) {
    const int64_t unit = model.UnitOfKey(key);
    if (unit < 0) continue;
    stems.push_back(unit);
    if (key != "さ/さ" && key != "す/す") kanjiStems.push_back(unit);
  }
  if (stems.empty()) return;
  struct Noun {
    std::string code;
    std::u16string notation;
    bool kanji;
    int32_t cost;  // the noun's own candidate cost
  };
  std::unordered_set<std::string> suru;
  std::vector<Noun> nouns;
  // The readings with a word not in katakana: a katakana spelling of such
  // a reading is mostly a native word written for effect (カキコミ for
  // 書き込み), whose する belongs to the usual spelling.
  std::unordered_set<std::string> nativeReadings;
  for (const Candidate& c : candidates_) {
    if (!IsKatakanaWord(c.notation)) nativeReadings.insert(c.reading);
  }
  for (const Candidate& c : candidates_) {
    const std::string& tag = map_->rows()[c.source].tag;
    if (tag == kSuruNounTag) suru.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
    std::string own;  // the notation's own reading: the word reads as written
    const bool katakana = tag == kCommonNounTag && c.notation.size() >= 2 &&
                          IsKatakanaWord(c.notation) && KanaToReadingCode(c.notation, &own) &&
                          own == c.reading;
    // A compound of kanji the lexicon files as a plain or adjectival noun
    // may still be a verbal noun in use (寝坊した, 安定して); the model's
    // pairs tell which.
    const bool kanji = (tag == kCommonNounTag || tag == kAdjectivalNounTag) &&
                       c.notation.size() >= 2 &&
                       std::all_of(c.notation.begin(), c.notation.end(), IsKanji);
    if (katakana || kanji) nouns.push_back({c.reading, c.notation, kanji, c.cost});
  }
  const IpadicEntry pattern = RowPattern(kSuruNounTag, suruNouns_);
  for (const Noun& noun : nouns) {
    if (!suru.insert(noun.code + '\t' + Utf16ToUtf8(noun.notation)).second) continue;
    // A loanword another lexicon files as a verbal noun takes する even
    // where the model is silent: its corpus lacks many a word of computing
    // (ログインした, not ログイン + 下).
    bool takes = !noun.kanji && listedSuru.count(noun.notation) != 0 &&
                 nativeReadings.count(noun.code) == 0;
    if (!takes) {
      const int64_t unit = model.Unit(noun.code, noun.notation);
      if (unit < 0) continue;
      for (const int64_t stem : noun.kanji ? kanjiStems : stems) {
        bool seen = false;
        const double p = model.Bigram(unit, stem, &seen);
        if (seen && p - model.Unigram(stem) >= kMinLift) takes = true;
      }
      if (!takes) continue;
    }
    std::u16string reading;
    if (!quibhost::ReadingCodeToKana(noun.code, &reading)) continue;
    IpadicEntry entry = pattern;
    entry.surface = entry.base = noun.notation;
    entry.reading = Katakana(reading);
    const size_t before = candidates_.size();
    if (!AddNewLemma(entry, suruRow, "libkkc-data sahen loanwords")) continue;
    // A kanji noun's new class costs no less than the noun did: a rare
    // word does not rise over its homophones by taking する.
    if (!noun.kanji) continue;
    for (size_t i = before; i < candidates_.size(); ++i)
      candidates_[i].cost = std::max(candidates_[i].cost, noun.cost);
  }
}

void FrontEnd::AddPrefixCompounds(const KkcBigramModel* model, std::string_view skk) {
  const int commonRow = map_->IndexOf(kCommonNounTag);
  const int suruRow = map_->IndexOf(kSuruNounTag);
  const int adjectivalRow = map_->IndexOf(kAdjectivalNounTag);
  if (commonRow < 0 || suruRow < 0 || adjectivalRow < 0) return;
  const IpadicEntry common = RowPattern(kCommonNounTag, commonNouns_);
  const IpadicEntry suru = RowPattern(kSuruNounTag, suruNouns_);
  const IpadicEntry adjectival = RowPattern(kAdjectivalNounTag, adjectivalNouns_);
  // The common, sahen and adjectival nouns of the lexicon by reading code
  // and notation, with their row (a sahen one's where it has two); every
  // word it has.
  std::unordered_map<std::string, int> nouns;
  std::unordered_set<std::string> known;
  for (const Candidate& c : candidates_) {
    const std::string key = c.reading + '\t' + Utf16ToUtf8(c.notation);
    known.insert(key);
    if (c.source == commonRow || c.source == suruRow || c.source == adjectivalRow) {
      const auto it = nouns.emplace(key, c.source).first;
      if (c.source == suruRow) it->second = suruRow;
    }
  }
  // The row of the noun of a reading (katakana) and a notation of kanji,
  // or -1 if the lexicon has none.
  const auto nounOf = [&](const std::u16string& r, const std::u16string& n) -> int {
    std::string code;
    if (n.empty() || !std::all_of(n.begin(), n.end(), IsKanji) || !KanaToReadingCode(r, &code))
      return -1;
    const auto it = nouns.find(code + '\t' + Utf16ToUtf8(n));
    return it == nouns.end() ? -1 : it->second;
  };
  const auto add = [&](const std::u16string& prefixReading, const std::u16string& prefix,
                       const std::u16string& r, const std::u16string& n, int row,
                       const char* origin) {
    IpadicEntry entry = row == suruRow ? suru : row == adjectivalRow ? adjectival : common;
    entry.surface = entry.base = prefix + n;
    entry.reading = prefixReading + r;
    std::string code;
    if (!KanaToReadingCode(entry.reading, &code) ||
        !known.insert(code + '\t' + Utf16ToUtf8(entry.surface)).second)
      return;
    AddNewLemma(entry, row, origin);
  };

  // skkdic's entries of ご or お and a noun, written with 御 or the kana,
  // each in the kana spelling only: the commoner in text, and a second
  // spelling would be ranked above the words the lexicon has (お手紙).
  ForEachHonorificSkkWord(skk, [&](char16_t head, const std::u16string& reading,
                                   const std::u16string& n) {
    const std::u16string kanaPrefix(1, head), prefixReading = Katakana(kanaPrefix);
    const std::u16string rest = Katakana(reading);
    const int noun = nounOf(rest, n);
    if (noun >= 0) add(prefixReading, kanaPrefix, rest, n, noun, "skkdic's prefix compounds");
  });

  // The model's pairs of the prefix in kana and a noun where the prefix
  // makes the noun more likely than it is alone.
  if (model == nullptr) return;
  struct Prefix {
    int64_t unit;
    std::u16string reading, notation;
  };
  std::vector<Prefix> prefixes;
  for (const auto& [reading, kana] : {std::pair{u"ゴ", u"ご"}, std::pair{u"オ", u"お"}}) {
    const int64_t unit = model->UnitOfKey(Utf16ToUtf8(kana) + "/" + Utf16ToUtf8(kana));
    if (unit >= 0) prefixes.push_back({unit, reading, kana});
  }
  for (size_t unit = 0; unit < model->UnitCount() && !prefixes.empty(); ++unit) {
    std::string reading, notation;
    std::u16string r, n;
    if (!SplitKkcKey(model->KeyOf(static_cast<uint32_t>(unit)), &reading, &notation) ||
        !Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n))
      continue;
    r = Katakana(r);
    const int noun = nounOf(r, n);
    if (noun < 0) continue;
    const double alone = model->Unigram(static_cast<int64_t>(unit));
    for (const Prefix& p : prefixes) {
      bool seen = false;
      const double after = model->Bigram(p.unit, static_cast<int64_t>(unit), &seen);
      if (seen && after > alone)
        add(p.reading, p.notation, r, n, noun, "libkkc-data prefix compounds");
    }
  }
}

void FrontEnd::AddHonorificContinuatives(const KkcBigramModel* model, std::string_view skk) {
  const int suruRow = map_->IndexOf(kSuruNounTag);
  if (suruRow < 0 || verbs_.empty()) return;
  const IpadicEntry suru = RowPattern(kSuruNounTag, suruNouns_);
  std::unordered_set<std::string> known;
  for (const Candidate& c : candidates_) known.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
  // Each verb's continuative, and its index by reading code and notation.
  struct Form {
    std::u16string notation, reading, stem, stemReading;
    bool godan;
  };
  std::vector<Form> forms;
  std::unordered_map<std::string, size_t> byForm;
  for (const VerbLemma& v : verbs_) {
    Form f;
    f.godan = v.godan;
    std::string code;
    if (!Continuative(v.notation, v.reading, v.godan, &f.notation, &f.reading, &f.stem,
                      &f.stemReading) ||
        !std::any_of(f.stem.begin(), f.stem.end(), IsKanji) || f.notation.size() < 2 ||
        !KanaToReadingCode(f.reading, &code) ||
        !byForm.emplace(code + '\t' + Utf16ToUtf8(f.notation), forms.size()).second)
      continue;
    forms.push_back(std::move(f));
  }
  const auto add = [&](const std::u16string& prefix, const Form& f, const char* origin) {
    IpadicEntry entry = suru;
    entry.surface = entry.base = prefix + f.notation;
    entry.reading = Katakana(prefix) + f.reading;
    std::string code;
    if (!KanaToReadingCode(entry.reading, &code) ||
        !known.insert(code + '\t' + Utf16ToUtf8(entry.surface)).second)
      return;
    AddNewLemma(entry, suruRow, origin);
  };

  // skkdic's entries of お or ご and a continuative, with 御 or the kana:
  // the whole word (おさっし /お察し/), or its part before the last kana
  // and that kana's consonant (おだs /お出/: お出し). Where verbs share
  // the part and the consonant (待ち and the potential 待て, 任せ and the
  // literary 任し), the one whose stem the model has likelier after the
  // prefix; where the model has neither pair, the godan verb's.
  const auto likelihood = [&](const Form& f, char16_t prefix) {
    const double unseen = f.godan ? -100.0 : -101.0;
    if (model == nullptr) return unseen;
    const std::string kana = Utf16ToUtf8(std::u16string(1, prefix));
    bool seen = false;
    const double p = model->Bigram(
        model->UnitOfKey(kana + "/" + kana),
        model->UnitOfKey(HiraganaUtf8(f.stemReading) + "/" + Utf16ToUtf8(f.stem)), &seen);
    return seen ? p : unseen;
  };
  std::unordered_map<std::string, std::vector<size_t>> byOkuri;
  for (size_t i = 0; i < forms.size(); ++i) {
    const Form& f = forms[i];
    const char letter = OkuriLetter(f.notation.back());
    if (letter == 0 || f.reading.size() < 2) continue;
    byOkuri[HiraganaUtf8(f.reading.substr(0, f.reading.size() - 1)) + letter + '\t' +
            Utf16ToUtf8(f.notation.substr(0, f.notation.size() - 1))]
        .push_back(i);
  }
  ForEachHonorificSkkWord(skk, [&](char16_t head, std::u16string rest,
                                   const std::u16string& n) {
    char okuri = 0;
    if (rest.back() >= u'a' && rest.back() <= u'z') {
      // skkdic writes ち and じ with c and j too.
      okuri = rest.back() == u'c' ? 't' : rest.back() == u'j' ? 'z' : static_cast<char>(rest.back());
      rest.pop_back();
    }
    rest = Katakana(rest);
    std::string code;
    if (rest.empty() || !KanaToReadingCode(rest, &code)) return;
    const std::string notation = Utf16ToUtf8(n);
    if (okuri == 0) {
      const auto it = byForm.find(code + '\t' + notation);
      if (it != byForm.end())
        add(std::u16string(1, head), forms[it->second], "skkdic's honorific continuatives");
      return;
    }
    const auto it = byOkuri.find(HiraganaUtf8(rest) + okuri + '\t' + notation);
    if (it == byOkuri.end()) return;
    const Form* best = nullptr;
    for (size_t i : it->second) {
      if (best == nullptr || likelihood(forms[i], head) > likelihood(*best, head)) best = &forms[i];
    }
    add(std::u16string(1, head), *best, "skkdic's honorific continuatives");
  });

  // The model's evidence of the prefix before the continuative: the pair
  // of the prefix and the continuative as one unit (お + さがし/探し), where
  // the prefix makes it likelier than it is alone, or the prefix, a godan
  // verb's stem and its continuative ending in a row (お + さが/探 + し/し).
  // Any word before an ending the stem stands for is no evidence of the
  // verb: お陰 shares the stem of 陰る.
  if (model == nullptr) return;
  for (const char16_t* prefix : {u"お", u"ご"}) {
    const std::string kana = Utf16ToUtf8(prefix);
    const int64_t unit = model->UnitOfKey(kana + "/" + kana);
    if (unit < 0) continue;
    for (const Form& f : forms) {
      const int64_t whole =
          model->UnitOfKey(HiraganaUtf8(f.reading) + "/" + Utf16ToUtf8(f.notation));
      bool seen = false;
      bool attested = whole >= 0 && model->Bigram(unit, whole, &seen) > model->Unigram(whole) &&
                      seen;
      if (!attested && f.godan) {
        const std::string ending = HiraganaUtf8(f.reading.substr(f.stemReading.size()));
        attested = model->HasTrigram(
            unit, model->UnitOfKey(HiraganaUtf8(f.stemReading) + "/" + Utf16ToUtf8(f.stem)),
            model->UnitOfKey(ending + "/" + ending));
      }
      if (attested) add(prefix, f, "libkkc-data honorific continuatives");
    }
  }
}

// A continuative noun read in two kana (うち, あり, かい) would take the
// place of the commoner word of its reading with a particle after it.
constexpr size_t kMinContinuativeNounReading = 3;

void FrontEnd::AddContinuativeNouns(const KkcBigramModel& model) {
  const int commonRow = map_->IndexOf(kCommonNounTag);
  if (commonRow < 0 || verbs_.empty()) return;
  const IpadicEntry common = RowPattern(kCommonNounTag, commonNouns_);
  std::unordered_set<std::string> known;
  for (const Candidate& c : candidates_) known.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
  std::vector<int64_t> particles;
  for (const char* p : {"の/の", "を/を", "が/が", "は/は", "も/も"}) {
    const int64_t unit = model.UnitOfKey(p);
    if (unit >= 0) particles.push_back(unit);
  }
  for (const VerbLemma& v : verbs_) {
    std::u16string form, formReading, stem, stemReading;
    if (!v.godan ||
        !Continuative(v.notation, v.reading, v.godan, &form, &formReading, &stem, &stemReading) ||
        !std::any_of(stem.begin(), stem.end(), IsKanji) || form.size() < 2 ||
        formReading.size() < kMinContinuativeNounReading)
      continue;
    const int64_t unit = model.UnitOfKey(HiraganaUtf8(formReading) + "/" + Utf16ToUtf8(form));
    if (unit < 0) continue;
    bool beforeParticle = false;
    for (int64_t p : particles) {
      bool seen = false;
      model.Bigram(unit, p, &seen);
      if (seen) {
        beforeParticle = true;
        break;
      }
    }
    std::string code;
    if (!beforeParticle || !KanaToReadingCode(formReading, &code) ||
        !known.insert(code + '\t' + Utf16ToUtf8(form)).second)
      continue;
    IpadicEntry entry = common;
    entry.surface = entry.base = form;
    entry.reading = formReading;
    AddNewLemma(entry, commonRow, "libkkc-data continuative nouns");
  }
}

void FrontEnd::AddCounterReadings(const std::vector<mkcontext::SkkCounterReading>& readings) {
  const int rowIndex = map_->IndexOf(kCounterTag);
  if (rowIndex < 0 || readings.empty()) return;
  std::unordered_set<std::string> known;
  for (const Candidate& c : candidates_) {
    if (c.source == rowIndex) known.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
  }
  for (const mkcontext::SkkCounterReading& r : readings) {
    auto counter = counters_.find(r.counter);
    std::string code;
    if (counter == counters_.end() || !KanaToReadingCode(r.reading, &code)) continue;
    if (!known.insert(code + '\t' + Utf16ToUtf8(r.counter)).second) continue;
    IpadicEntry entry = counter->second;
    entry.reading = r.reading;
    AddNewLemma(entry, rowIndex, "skkdic's counter readings");
  }
}

void FrontEnd::AddKanaCounters(std::string_view skk) {
  const int rowIndex = map_->IndexOf(kCounterTag);
  if (rowIndex < 0 || counters_.empty()) return;
  std::vector<std::array<int, 3>> counterIds;
  for (const auto& [surface, entry] : counters_) {
    counterIds.push_back({entry.leftId, entry.rightId, entry.cost});
  }
  const IpadicEntry pattern = RowPattern(kCounterTag, counterIds);
  // The readings the lexicon has a counter of (円 read えん: 3えん is 3円).
  std::unordered_set<std::string> counterReadings;
  for (const Candidate& c : candidates_) {
    if (c.source == rowIndex) counterReadings.insert(c.reading);
  }
  // "#つ /#1つ/#0つ/...": a number mark, then the counter's reading; the
  // entry that writes the counter as it is read, after a number in digits
  // (#0), gives a counter in kana.
  ForEachSkkWord(skk, [&](std::string_view head, std::string_view word) {
    if (head.size() < 2 || head[0] != '#' || word.size() != head.size() + 1 ||
        word.substr(0, 2) != "#0" || word.substr(2) != head.substr(1)) {
      return;
    }
    const std::string_view reading = head.substr(1);
    std::u16string kana;
    if (!Utf8ToUtf16(reading, &kana) || kana.empty() ||
        !std::all_of(kana.begin(), kana.end(), [](char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; })) {
      return;
    }
    std::string code;
    if (!KanaToReadingCode(kana, &code) || !counterReadings.insert(code).second) return;
    IpadicEntry entry = pattern;
    entry.surface = entry.base = kana;
    entry.reading = Katakana(kana);
    AddNewLemma(entry, rowIndex, "skkdic's counters in kana");
  });
}

void FrontEnd::AddDayNames() {
  const int rowIndex = map_->IndexOf(kAdverbialNounTag);
  if (rowIndex < 0) return;
  const std::vector<PosMapRow>& rows = map_->rows();
  std::unordered_set<std::string> known;  // in a class that is no proper noun's
  for (const Candidate& c : candidates_) {
    if (rows[c.source].tag.rfind("名詞,固有名詞", 0) == 0) continue;
    known.insert(c.reading + '\t' + Utf16ToUtf8(c.notation));
  }
  const IpadicEntry pattern = RowPattern(kAdverbialNounTag, adverbialNouns_);
  for (const qbtime::DayName& day : qbtime::kDayNames) {
    const std::u16string reading = HalfWidthToKatakana(day.reading);
    std::u16string notation = KanjiDay(day.day);
    std::string code;
    if (reading.empty() || notation.empty() || !KanaToReadingCode(reading, &code)) continue;
    notation += u'日';
    if (!known.insert(code + '\t' + Utf16ToUtf8(notation)).second) continue;
    IpadicEntry entry = pattern;
    entry.surface = entry.base = notation;
    entry.reading = reading;
    AddNewLemma(entry, rowIndex, "the date readings' day names");
  }
}

bool FrontEnd::AddSubstitutes(const std::vector<Substitute>& subs, std::string* error) {
  const std::vector<PosMapRow>& rows = map_->rows();
  for (const Substitute& s : subs) {
    bool have = false;
    int32_t cost = -1;  // the lexicon's cost of the word under another row
    uint32_t order = 0;
    for (size_t i = 0; i < candidates_.size(); ++i) {
      const Candidate& c = candidates_[i];
      if (c.reading != s.reading || c.notation != s.notation) continue;
      if (RowFits(rows[c.source], s)) {
        have = true;
        break;
      }
      if (!added_[i] && (cost < 0 || c.cost < cost)) {
        cost = c.cost;
        order = c.order;
      }
    }
    if (have) continue;
    // The row that stands for the number alone, else one whose first
    // number it is, else any row that stands for it.
    int rowIndex = -1, rank = 0;
    for (size_t r = 0; r < rows.size() && rank < 3; ++r) {
      if (!RowFits(rows[r], s)) continue;
      const int k = rows[r].regNumbers.size() == 1 ? 3 : rows[r].regNumbers.front() == s.number ? 2 : 1;
      if (k > rank) {
        rank = k;
        rowIndex = static_cast<int>(r);
      }
    }
    if (rowIndex < 0) {
      *error = "no part-of-speech row stands for number " + std::to_string(s.number) +
               " of the replacement row " + s.key;
      return false;
    }
    if (cost < 0) {
      // A word of the row no lexicon entry had: as rare as the row's
      // rarest word, so that it serves the replacement without winning an
      // ordinary conversion.
      for (size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i].source == rowIndex && !added_[i]) cost = std::max(cost, candidates_[i].cost);
      }
      if (cost < 0) cost = 0;
      order = ++lastOrder_;
    }
    Candidate c;
    c.reading = s.reading;
    c.notation = s.notation;
    c.pos = rows[rowIndex].pos;
    c.cost = cost;
    c.order = order;
    c.source = static_cast<uint16_t>(rowIndex);
    candidates_.push_back(std::move(c));
    lexiconCosts_.push_back(cost);
    added_.push_back(true);
    report_.substitutesAdded.push_back(ReadingCodeToDisplay(s.reading) + " " +
                                       Utf16ToUtf8(s.notation) + " " + rows[rowIndex].tag + " (" +
                                       s.key + ")");
  }
  return true;
}

void FrontEnd::MarkUnattested() {
  // The lexicon gives every word its corpus never had the cost of the
  // word's class, give or take a few points, so within a class that cost is
  // by far the commonest. A cost that few words share is a coincidence of
  // counted words.
  constexpr size_t kFewestUnattested = 10;
  constexpr int32_t kClassCostSpread = 3;
  std::map<uint16_t, std::map<int32_t, size_t>> counts;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    ++counts[candidates_[i].source][lexiconCosts_[i]];
  }
  std::map<uint16_t, int32_t> unattested;
  for (const auto& [source, byCost] : counts) {
    auto commonest = std::max_element(byCost.begin(), byCost.end(), [](const auto& a, const auto& b) {
      return a.second < b.second;
    });
    if (commonest->second >= kFewestUnattested) unattested[source] = commonest->first;
  }
  for (size_t i = 0; i < candidates_.size(); ++i) {
    auto it = unattested.find(candidates_[i].source);
    // A word the lexicon lacked is in the dictionary because a source
    // attests it.
    candidates_[i].seen = added_[i] || it == unattested.end() ||
                          std::abs(it->second - lexiconCosts_[i]) > kClassCostSpread;
  }
}

void FrontEnd::RateFamiliarity() {
  std::map<char16_t, int32_t> words;  // attested words per kanji
  for (const Candidate& c : candidates_) {
    if (!c.seen) continue;
    std::set<char16_t> kanji;
    for (char16_t ch : c.notation) {
      if (IsKanji(ch)) kanji.insert(ch);
    }
    for (char16_t ch : kanji) ++words[ch];
  }
  for (Candidate& c : candidates_) {
    int32_t least = -1;
    for (char16_t ch : c.notation) {
      if (!IsKanji(ch)) continue;
      auto it = words.find(ch);
      int32_t n = it == words.end() ? 0 : it->second;
      if (least < 0 || n < least) least = n;
    }
    c.familiarity = least < 0 ? 0 : least;
  }
}

void FrontEnd::Finish(DicModel* model) {
  report_.wordsBeforeMerge = candidates_.size();
  MarkUnattested();
  RateFamiliarity();
  MergeAndOrder(std::move(candidates_), model, &report_.merge);
  LowerUnattestedNames(model);
  report_.raLessPotentials = MarkRaLessPotentials(model);
  MarkHonorificWords(model);
  SetCostBytes(model);
  candidates_.clear();
  lexiconCosts_.clear();
  added_.clear();
  model->tags.clear();
  for (const PosMapRow& row : map_->rows()) model->tags.push_back(row.tag);
  report_.records = model->records.size();
  report_.words = 0;
  report_.largestRecordWords = 0;
  for (const DicRecord& r : model->records) {
    report_.words += r.words.size();
    if (r.words.size() > report_.largestRecordWords) {
      report_.largestRecordWords = r.words.size();
      report_.largestRecordReading = r.reading;
    }
  }
}

namespace {

// Reads the frequency data and the sources of added words the options
// name.
bool ReadSources(const FrontEndOptions& options, UsageData* usage, Vocabulary* vocabulary,
                 std::vector<SemanticWord>* semantic, std::vector<mkcontext::FieldSource>* fields,
                 std::vector<mkcontext::SyncSource>* families,
                 std::vector<SpellingFamily>* nounSpellings,
                 std::set<std::u16string>* jumanSuru, BuildReport* report, std::string* error) {
  if (!options.kkcModelDir.empty()) {
    bool ok = ReadKkcUnigrams(
        options.kkcModelDir,
        [&](const KkcUnit& u) {
          if (usage->AddModelUnit(u.reading, u.notation, u.log10Prob)) ++report->modelUnits;
          vocabulary->AddLoanword(u.reading, u.notation, kKkcLoanwordOrigin);
          if (u.log10Prob >= kMinKanjiWordLog10Prob) {
            vocabulary->AddKanjiWord(u.reading, u.notation, "libkkc-data kanji words");
          } else {
            vocabulary->NoteRareKanjiWord(u.reading, u.notation);
          }
        },
        error);
    if (!ok) return false;
  }
  if (!options.corpusWordsPath.empty()) {
    CorpusCounts counts;
    if (!ReadCorpusTables(options.corpusWordsPath, options.corpusCompoundsPath, &counts, error)) {
      return false;
    }
    report->corpusRows = usage->SetCorpus(counts);
    for (const CorpusCompound& c : counts.compounds) {
      vocabulary->AddCompound(c.reading, c.notation, c.count, "corpus compounds");
    }
  }
  if (!options.jumanDir.empty()) {
    std::vector<std::string> files;
    if (!jumandic::JumanDicFiles(options.jumanDir, false, &files, error)) return false;
    for (const std::string& file : files) {
      bool ok = jumandic::ReadJumanFile(
          file,
          [&](const jumandic::Entry& e) {
            for (const jumandic::Spelling& s : e.spellings) {
              vocabulary->AddLoanword(e.reading, s.text, "juman-dic");
              std::u16string text;
              if (e.pos == "名詞" && e.subPos == "サ変名詞" && Utf8ToUtf16(s.text, &text) &&
                  IsKatakanaWord(text))
                jumanSuru->insert(text);
            }
            if (options.semanticCodes) {
              SemanticWord w = SemanticWordOf(e);
              if (!w.codes.empty()) semantic->push_back(std::move(w));
            }
            mkcontext::FieldSource field;
            if (mkcontext::FieldSourceOf(e, &field)) fields->push_back(std::move(field));
            mkcontext::SyncSource family;
            if (mkcontext::SyncSourceOf(e, &family)) families->push_back(std::move(family));
            // A common noun's spellings, for its pairs (ApplyPairs keeps
            // those written with a kanji); names are left out (a surname
            // and a place of one spelling are not one word).
            static const std::set<std::string> kNames = {"人名", "地名", "組織名", "固有名詞"};
            if (e.pos == "名詞" && e.spellings.size() >= 2 && kNames.count(e.subPos) == 0) {
              SpellingFamily spellings{e.reading, {}};
              for (const jumandic::Spelling& sp : e.spellings) spellings.spellings.push_back(sp.text);
              nounSpellings->push_back(std::move(spellings));
            }
          },
          error);
      if (!ok) return false;
    }
  }
  if (!options.cannaDumpDir.empty()) {
    bool ok = ReadCannaDumps(
        options.cannaDumpDir,
        [&](const CannaWord& w) { vocabulary->AddLoanword(w.reading, w.notation, "Canna"); },
        error);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool RunFrontEnd(const FrontEndOptions& options, Dictionaries* out, BuildReport* report,
                 std::string* error) {
  PosMap map;
  if (!map.Load(options.mapPath, error)) return false;
  // A first pass finds the clause endings, whose left ids the cost out of
  // each word is averaged over.
  std::vector<int> endings;
  if (!ReadIpadicDir(
          options.ipadicDir,
          [&](const IpadicEntry& e) {
            if (IsClauseEnding(e)) endings.push_back(e.leftId);
          },
          error)) {
    return false;
  }
  std::vector<int> context, ending;
  if (!ReadConnectionCosts(options.ipadicDir + "/matrix.def", endings, &context, &ending, error)) {
    return false;
  }
  FrontEnd frontEnd(&map, std::move(context), std::move(ending));
  if (!ReadIpadicDir(options.ipadicDir, [&](const IpadicEntry& e) { frontEnd.Add(e); }, error)) {
    return false;
  }
  UsageData usage;
  Vocabulary vocabulary;
  std::vector<SemanticWord> semantic;
  BuildReport sources;
  out->fields.clear();
  out->families.clear();
  std::vector<SpellingFamily> nounSpellings;
  std::set<std::u16string> jumanSuru;  // juman-dic's verbal nouns in katakana
  if (!ReadSources(options, &usage, &vocabulary, &semantic, &out->fields, &out->families,
                   &nounSpellings, &jumanSuru, &sources, error)) {
    return false;
  }
  if (!options.supplementDir.empty()) {
    // Only the lemmas are kept: a supplement's inflected rows fold into
    // them as the lexicon's do.
    std::vector<IpadicEntry> supplement;
    if (!ReadLexiconSupplement(
            options.supplementDir, options.ipadicDir,
            [&](const IpadicEntry& e) {
              if (e.IsLemma()) supplement.push_back(e);
            },
            &sources.supplementLeftOut, error)) {
      return false;
    }
    frontEnd.AddSupplementWords(supplement, [&](const std::string& code,
                                                const std::u16string& notation) {
      return usage.Attests(code, notation);
    });
  }
  std::string skk;
  if (!options.skkPath.empty()) {
    std::string raw;
    if (!ReadFile(options.skkPath, &raw, error) ||
        !ConvertCharset("EUC-JP", "UTF-8", raw, &skk, error)) {
      *error = options.skkPath + ": " + *error;
      return false;
    }
    // An entry lists its words most used first. Where the first begins in
    // kana (この辺 before 此邊, ごみ箱 before 塵箱, ネジ穴 before 螺子穴), the
    // entry's other spellings write in kanji what people write in kana, and
    // as one word such a spelling would take the clause from the kana and
    // the word after it (この|辺 read 此邊).
    std::string entry;
    bool kanaFirst = false;
    ForEachPlainSkkWord(skk, [&](const std::string& reading, const std::string& notation) {
      if (reading == entry && kanaFirst) return;
      if (reading != entry) {
        std::u16string first;
        entry = reading;
        kanaFirst = Utf8ToUtf16(notation, &first) && !first.empty() &&
                    ((first[0] >= u'ぁ' && first[0] <= u'ゖ') ||
                     (first[0] >= u'ァ' && first[0] <= u'ヺ'));
      }
      vocabulary.AddSkkWord(reading, notation, kSkkWordOrigin);
      // A rarer unit of the model that skkdic lists too; one that skkdic's
      // own words took already keeps their checks.
      vocabulary.ConfirmRareKanjiWord(reading, notation, kRareKanjiWordOrigin);
    });
    // skkdic lists loanwords under the foreign words they come from
    // (codec /コーデック/): a katakana word there reads as it is spelt.
    ForEachPlainSkkWord(skk, [&](const std::string& key, const std::string& notation) {
      if (IsLatinKey(key)) vocabulary.AddLoanword(notation, notation, kSkkLoanwordOrigin);
    });
  }
  KkcBigramModel bigrams;
  const bool model = !options.kkcModelDir.empty();
  if (model &&
      (!bigrams.Load(options.kkcModelDir, error) ||
       !bigrams.LoadTrigramsAfter(options.kkcModelDir, {"お/お", "ご/ご"}, error)))
    return false;
  frontEnd.AddNewWords(vocabulary.Words(), model ? &bigrams : nullptr);
  if (model) {
    frontEnd.AddSuffixCompounds(bigrams);
    frontEnd.AddSuruLoanwords(bigrams, jumanSuru);
    frontEnd.AddContinuativeNouns(bigrams);
  }
  if (!options.skkPath.empty()) {
    frontEnd.AddCounterReadings(mkcontext::ParseSkkCounterReadings(skk));
    frontEnd.AddKanaCounters(skk);
  }
  frontEnd.AddPrefixCompounds(model ? &bigrams : nullptr, skk);
  frontEnd.AddHonorificContinuatives(model ? &bigrams : nullptr, skk);
  if (options.dayNames) frontEnd.AddDayNames();
  const std::vector<Substitute> substitutes =
      options.replacementSubstitutes ? ReplacementSubstitutes() : std::vector<Substitute>();
  if (!frontEnd.AddSubstitutes(substitutes, error)) return false;
  frontEnd.Finish(&out->main);
  *report = frontEnd.report();
  const std::vector<std::string> missing = MissingSubstitutes(out->main, map, substitutes);
  if (!missing.empty()) {
    *error = "the replacement row " + missing.front() +
             " has no substitute word in the dictionary";
    return false;
  }
  report->modelUnits = sources.modelUnits;
  report->corpusRows = sources.corpusRows;
  report->supplementLeftOut = sources.supplementLeftOut;
  out->names = DicModel();
  out->places = DicModel();
  if (!usage.empty()) {
    if (model) usage.SetPairModel(&bigrams);
    ApplyUsage(usage, options.weights, &out->main, &report->usage);
    usage.SetPairModel(nullptr);
    report->usage.loweredSwallowers =
        LowerParticleSwallowers(kSwallowerRatio, model ? &bigrams : nullptr, &out->main) +
        LowerLeadingParticleSwallowers(kSwallowerRatio, &out->main);
    if (model) report->usage.loweredPronounAdverbs = LowerKanaPronounAdverbs(bigrams, kPronounAdverbDecades, &out->main);
    if (model) {
      std::vector<std::string> particles;
      for (const std::string& code : OneKanaParticleCodes()) {
        std::u16string kana;
        if (quibhost::ReadingCodeToKana(code, &kana)) particles.push_back(Utf16ToUtf8(kana));
      }
      SuruAfterParticle suru;
      if (!ReadKkcParticleTriples(
              options.kkcModelDir, particles, -1e9,
              [&](const KkcTriple& t) {
                if (!IsSuruFormUnit(t.third)) return;
                double& p = suru.try_emplace(t.first.reading + "/" + t.first.notation + '\t' +
                                                 t.particle,
                                             -99)
                                .first->second;
                p = std::max(p, t.log10Prob);
              },
              error)) {
        return false;
      }
      DropSuruOfParticleSwallowers(bigrams, suru, kSuruSwallowerDecades, &out->main);
      DropSuruUnderLikelierHomophones(bigrams, kSuruHomophoneDecades, &out->main);
      SetSuruCostBytes(bigrams, &out->main);
    }
    if (options.lowerPredicateSwallowers) {
      report->usage.loweredPredicateSwallowers =
          LowerPredicateSwallowers(kSwallowerRatio, &out->main) +
          LowerNegativeFormSwallowers(kSwallowerRatio, &out->main) +
          LowerTeTaFormSwallowers(kTeTaSwallowerRatio, &out->main);
      report->usage.loweredKatakanaForms =
          LowerKatakanaFormSwallowers(kKatakanaFormSwallowerRatio, &out->main);
    }
    report->usage.loweredKatakanaTwins = LowerKanaTwinsInKatakana(usage, &out->main);
    if (model) {
      report->usage.loweredKatakanaChains = LowerKatakanaInNativeUnits(bigrams, &out->main);
    }
    SplitNames(options.nameMinUsage, &out->main, &out->names, &out->places, &report->names);
    // The names keep the lexicon's order; their cost bytes rank them
    // among themselves.
    SetCostBytes(&out->names);
    SetCostBytes(&out->places);
    report->records = out->main.records.size();
    report->words = out->main.WordCount();
    report->nameWords = out->names.WordCount();
    report->placeWords = out->places.WordCount();
  }
  if (options.counterCodes && !options.kkcModelDir.empty()) {
    std::vector<KkcTriple> triples;
    if (!ReadKkcParticleTriples(
            options.kkcModelDir, {mkcontext::kCounterParticle}, -1e9,
            [&](const KkcTriple& t) { triples.push_back(t); }, error)) {
      return false;
    }
    mkcontext::CounterCodeOptions counter;
    counter.margin = options.counterMargin;
    // First, so that the cap on a word's codes never drops its counter code.
    std::vector<SemanticWord> words = CounterCodeWords(triples, counter, &report->counterCodes);
    semantic.insert(semantic.begin(), words.begin(), words.end());
    report->counterMargin = options.counterMargin;
    report->counterCodesRead = true;
  }
  if (!semantic.empty()) {
    ApplySemanticCodes(semantic, &out->main, &report->semantic);
    report->semanticRead = true;
  }
  std::vector<CorpusPair> pairs;
  if (!options.corpusPairsPath.empty()) {
    if (!ReadCorpusPairs(options.corpusPairsPath, &pairs, error)) return false;
    report->pairsRead = true;
  }
  std::vector<KkcTriple> kkcTriples, everyTriple;
  std::vector<PairWord> timeFollowers;
  if (options.kkcPairs && !options.kkcModelDir.empty()) {
    // General prose beside the corpus's genre: a noun, a particle and the
    // predicate the noun makes likelier after it.
    // Every triple is read, whatever its lift: a notation the lift leaves
    // out still competes as the likeliest of its reading in its context.
    constexpr double kEveryLift = -1e9;
    const double minLift = options.kkcPairsMinLift;
    std::vector<KkcTriple> triples, modifiers, adjectivals;
    if (!ReadKkcPairTriples(options.kkcModelDir, kEveryLift, kEveryLift,
                            options.kkcModifierPairs, &triples, &modifiers, error)) {
      return false;
    }
    // An adjectival noun, な and a noun, read on their own: the reader
    // takes no particle's unit for a word, and な is the stem of なる too
    // (気 に な る), which the triples above keep.
    if (options.kkcModifierPairs && options.kkcAdjectivalPairs &&
        !ReadKkcParticleTriples(
            options.kkcModelDir, {"な"}, kEveryLift,
            [&](const KkcTriple& t) { adjectivals.push_back(t); }, error)) {
      return false;
    }
    // Where the model writes a reading as another verb's stem and kana, that
    // competes with the reading's own units.
    if (model) {
      std::vector<KkcTriple> split = StemAndKanaTriples(triples, out->main, bigrams);
      triples.insert(triples.end(), split.begin(), split.end());
    }
    size_t unknown = 0;
    std::vector<CorpusPair> more = PairsOfKkcTriples(triples, out->main, &unknown, minLift);
    std::vector<CorpusPair> modifierPairs =
        PairsOfKkcTriples(modifiers, out->main, &unknown, options.kkcModifierMinLift);
    more.insert(more.end(), modifierPairs.begin(), modifierPairs.end());
    const auto lifted = [](const std::vector<KkcTriple>& v, double floor) {
      return static_cast<size_t>(std::count_if(
          v.begin(), v.end(), [floor](const KkcTriple& t) { return t.lift >= floor; }));
    };
    report->kkcTriples = lifted(triples, minLift) +
                         lifted(modifiers, options.kkcModifierMinLift) +
                         lifted(adjectivals, options.kkcModifierMinLift);
    report->kkcPairs = more.size();
    pairs.insert(pairs.end(), more.begin(), more.end());
    if (options.kkcCompoundPairs && model) {
      // Last, so that the keys go to the other pairs first.
      std::vector<CorpusPair> compounds = PairsOfKkcNounBigrams(
          bigrams, out->main, options.kkcCompoundMinLift, &report->kkcNounBigrams);
      report->kkcCompoundPairs = compounds.size();
      pairs.insert(pairs.end(), compounds.begin(), compounds.end());
    }
    // After the others, so that their keys and the ties of their lists'
    // caps stay as they were; ranked a decade lower, so that in a noun's
    // capped list they take only the room the other pairs leave: the
    // engine cannot tell な from another particle after the first word
    // (以外 の 所 against 意外 な 所), so they are the weaker evidence.
    const auto decadeLower = [](std::vector<CorpusPair>* rows) {
      for (CorpusPair& p : *rows) {
        p.count = std::max<uint64_t>(1, p.count / 10);
        p.frequency /= 10;
      }
    };
    std::vector<CorpusPair> adjectivalPairs =
        PairsOfKkcTriples(adjectivals, out->main, &unknown, options.kkcModifierMinLift);
    decadeLower(&adjectivalPairs);
    report->kkcPairs += adjectivalPairs.size();
    pairs.insert(pairs.end(), adjectivalPairs.begin(), adjectivalPairs.end());
    if (options.kkcParticleNounPairs) {
      // Two nouns joined by a particle, the weaker evidence as the
      // adjectival ones are: the engine reads any particle between them.
      std::vector<CorpusPair> particleNouns =
          PairsOfKkcTriples(triples, out->main, &unknown, options.kkcParticleNounMinLift, true);
      decadeLower(&particleNouns);
      report->kkcParticleNounPairs = particleNouns.size();
      report->kkcPairs += particleNouns.size();
      pairs.insert(pairs.end(), particleNouns.begin(), particleNouns.end());
    }
    if (options.kkcModifierPairs && options.timeNounKey && report->semanticRead) {
      timeFollowers = TimeNounFollowers(modifiers, out->main, options.kkcModifierMinLift,
                                        options.timeNounMin, model ? &bigrams : nullptr);
    }
    if (options.kkcAdverbPairs && model) {
      // Last, and ranked a decade lower: an adverb's list is its own, but
      // a word that is also a noun shares it with the noun's pairs, which
      // name a particle and so are the stronger evidence.
      std::vector<CorpusPair> adverbPairs = PairsOfKkcAdverbBigrams(
          bigrams, out->main, options.kkcAdverbMinLift, &report->kkcAdverbBigrams);
      decadeLower(&adverbPairs);
      report->kkcAdverbPairs = adverbPairs.size();
      pairs.insert(pairs.end(), adverbPairs.begin(), adverbPairs.end());
    }
    report->pairsRead = true;
    // The class lists take every triple; the case frames those of the
    // lift the pairs ask for.
    std::copy_if(triples.begin(), triples.end(), std::back_inserter(kkcTriples),
                 [minLift](const KkcTriple& t) { return t.lift >= minLift; });
    everyTriple = std::move(triples);
  }
  if (report->pairsRead) {
    report->outweighedHomophoneRows = DropOutweighedHomophoneRows(&pairs, options.pairHomophoneRatio);
    ApplyPairs(pairs, &out->main, &report->pairs,
               options.pairSpellings ? nounSpellings : std::vector<SpellingFamily>(),
               timeFollowers, model ? &bigrams : nullptr);
  }
  if (options.classLists && !everyTriple.empty() && report->semanticRead) {
    ApplyClassLists(everyTriple, ClassListOptions(), &out->main, &report->classLists,
                    model ? &bigrams : nullptr);
    report->classListsMade = true;
  }
  if (options.caseFrames && !kkcTriples.empty() && report->semanticRead) {
    CaseFrameOptions frames;
    frames.minNouns = options.caseFrameMinNouns;
    ApplyCaseFrames(kkcTriples, frames, &out->main, &report->caseFrames);
    report->caseFramesMade = true;
    report->caseFrameMinNouns = frames.minNouns;
  }
  return true;
}

bool RunFrontEnd(const FrontEndOptions& options, DicModel* model, BuildReport* report,
                 std::string* error) {
  Dictionaries out;
  if (!RunFrontEnd(options, &out, report, error)) return false;
  *model = std::move(out.main);
  return true;
}

}  // namespace mkdic
