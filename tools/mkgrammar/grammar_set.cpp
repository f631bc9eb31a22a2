/*
 * Resolves grammar sets that build on one another and turns each into rows, a bit matrix of
 * allowed word pairs and a first-byte index. BuildSets first merges a source with its parents
 * through Inherit and fills in the words' class bytes, then gives the result to a Builder. The
 * Builder fills one BuiltSet in a fixed order, because rows need word numbers and the matrix needs
 * names and end classes. Problems are collected as messages instead of stopping the run, and only
 * a set that adds none reaches the output. The byte layouts of the rows and the matrix lookup are
 * defined here as well.
 */
#include "tools/mkgrammar/grammar_set.h"

#include <algorithm>
#include <functional>
#include <map>

#include "tools/mkgrammar/grammar_checks.h"

namespace mkgrammar {

// Bytes are compared unsigned so that kana codes (0xA1 and up) sort after ASCII even where char is
// signed. When one key begins the other, the shorter comes first: AF before AF C3.
bool KeyLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Each word p owns a window of bits for followers head[p] to tail[p], starting at bit base[p],
// highest bit of a byte first. With base 10 and head 5, follower 8 is bit 13: byte 1, mask 0x04.
// An empty window has head 1 and tail 0, which rejects any q.
bool Matrix::Allows(int p, int q) const {
  if (p < 0 || p >= static_cast<int>(head.size()) || q < head[p] || q > tail[p]) return false;
  const long k = static_cast<long>(base[p]) + q - head[p];
  return (bits[k / 8] & (0x80 >> (k % 8))) != 0;
}

// Layout: the key, one byte holding kRowEnd plus the entry count, then six bytes for each entry.
std::string BuiltSet::InflRowBytes(size_t i) const {
  const InflRow& row = infl[i];
  std::string out = row.key;
  out.push_back(static_cast<char>(kRowEnd + row.entries.size()));
  for (const InflEntry& e : row.entries) out.append(e.bytes.begin(), e.bytes.end());
  return out;
}

// The same layout with nine bytes an entry: word number, five class bytes, end class, final class.
// The number is stored low byte first, so word 325 (0x145) is written 45 01.
std::string BuiltSet::AncRowBytes(size_t i) const {
  const AncRow& row = anc[i];
  std::string out = row.key;
  out.push_back(static_cast<char>(kRowEnd + row.entries.size()));
  for (const AncEntry& e : row.entries) {
    out.push_back(static_cast<char>(e.word & 0xFF));
    out.push_back(static_cast<char>(e.word >> 8));
    out.append(e.cls.begin(), e.cls.end());
    out.push_back(static_cast<char>(e.end));
    out.push_back(static_cast<char>(e.fin));
  }
  return out;
}

namespace {

std::string Hex(const uint8_t* b, size_t n) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    if (i) out.push_back(' ');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 15]);
  }
  return out;
}

std::string Quoted(const std::string& key) { return "\"" + CodeToText(key) + "\""; }

// Builds one set in place. It keeps a reference to set->source, so the set must stay where it is
// until Build has returned.
class Builder {
 public:
  Builder(BuiltSet* set, std::vector<std::string>* errors, std::vector<std::string>* warnings)
      : set_(set), src_(set->source), errors_(errors), warnings_(warnings) {}

  bool Build(const std::vector<std::string>& removedNames, bool inflSorted, bool ancSorted) {
    removed_.insert(removedNames.begin(), removedNames.end());
    // The error list is shared by all sets, so success is judged by whether this set made it grow,
    // not by whether it is empty.
    const size_t before = errors_->size();
    CheckKeyList(src_.inflKeys.keys, true, inflSorted, src_.inflRows, "inflection");
    CheckKeyList(src_.ancKeys.keys, false, ancSorted, src_.ancRows, "ancillary-word");
    // The order matters: NumberWords fills the number and name tables that BuildAncRows and
    // BuildMatrix look words up in, and BuildIndex reads the finished rows.
    BuildInflRows();
    NumberWords();
    BuildAncRows();
    if (src_.prefix == "H_") CheckTellingRows();
    BuildMatrix();
    BuildIndex();
    // The grid checks follow word numbers and rows without testing them again, so they run only on
    // a set whose structure gave no error.
    if (errors_->size() != before) return false;
    const std::vector<Connection> grid = ConnectionGrid(*set_);
    CheckFirstWords(*set_, grid, &set_->shadowed, errors_);
    CheckComposites(*set_, grid, &set_->composites, errors_);
    return errors_->size() == before;
  }

 private:
  void Error(const Where& w, const std::string& what) { errors_->push_back(w.Text() + ": " + what); }
  void Error(const std::string& what) { Error(src_.where, "set " + src_.id + ": " + what); }
  void Warn(const std::string& what) { warnings_->push_back(src_.where.Text() + ": set " + src_.id + ": " + what); }

  void CheckKey(const std::string& key, bool infl, const Where& where) {
    const size_t limit = infl ? kMaxInflKey : kMaxAncKey;
    if (key.empty() || key.size() > limit)
      Error(where, Quoted(key) + ": a key has 1 to " + std::to_string(limit) + " codes");
    for (unsigned char c : key) {
      const bool kana = c >= 0xA1 && c <= 0xDF, ext = c >= 0xE0 && c <= 0xE4,
                 ascii = c >= 0x21 && c <= 0x7E;
      if (!kana && !ext && !ascii) Error(where, Quoted(key) + ": a key holds reading codes only");
    }
  }

  void CheckKeyList(const std::vector<std::string>& keys, bool infl, bool sortedByHand, int count,
                    const std::string& kind) {
    for (const std::string& k : keys) CheckKey(k, infl, src_.where);
    // Comparing neighbours is enough for a hand-sorted list: a repeat further apart must break the
    // order somewhere between the two.
    for (size_t i = 1; i < keys.size(); ++i) {
      if (keys[i] == keys[i - 1])
        Error(kind + " key " + Quoted(keys[i]) + " twice");
      else if (sortedByHand && !KeyLess(keys[i - 1], keys[i]))
        Error(kind + " keys out of order: " + Quoted(keys[i - 1]) + " before " + Quoted(keys[i]));
    }
    // An abstract set serves as a base for others and may have any number of rows.
    if (!src_.abstract && static_cast<int>(keys.size()) != count)
      Error(std::to_string(keys.size()) + " " + kind + " rows, expected " + std::to_string(count));
  }

  void CheckInflEntry(const InflEntry& e) {
    const uint8_t* b = e.bytes.data();
    const std::string what = "inflection entry " + Quoted(e.key) + " " + Hex(b, 6);
    // Suru and kahen (0x08, 0x04) pass this mask only as the whole of byte 1.
    if ((b[0] & ~0x03) || (b[1] & ~0xF3 && b[1] != 0x04 && b[1] != 0x08) || (b[2] & ~0xFB))
      Error(e.where, what + ": a class bit outside the classes an ending is tested against");
    // Exactly one of the three class bytes may be set, and v & (v - 1) is zero only for a single
    // bit. 0xC0, both kinds of nidan together, is the one pair allowed: 0xC0 & 0xBF leaves 0x80,
    // so it needs its own case.
    const int families = (b[0] != 0) + (b[1] != 0) + (b[2] != 0);
    const bool one = families == 1 && ((b[0] && !(b[0] & (b[0] - 1))) || (b[1] && !(b[1] & (b[1] - 1))) ||
                                       (b[2] && (!(b[2] & (b[2] - 1)) || b[2] == 0xC0)));
    if (!one) Error(e.where, what + ": an entry inflects exactly one class family");
    static const uint8_t kForms[] = {0x80, 0x40, 0x20, 0x10, 0x30, 0x08, 0x04, 0x0C,
                                     0x22, 0x42, 0x82, 0xC0, 0x60};
    const bool colloquial = (src_.style & 0x1000) || (src_.style & 0xFC);
    // Form 0x0A exists only in colloquial and regional styles; the forms in the table hold for all
    // of them.
    if (std::find(std::begin(kForms), std::end(kForms), b[5]) == std::end(kForms) &&
        !(b[5] == 0x0A && colloquial))
      Error(e.where, what + ": form code " + FormName(b[5]) + " is not one of an ending");
    const bool godan = b[1] == 0x80, nidan = b[2] & 0xC0;
    // Godan and nidan endings must name at least one row. Byte 4 is held to the family's mask:
    // 0x10 suits a godan entry (0xF8) but not a nidan one (0xC7). Other classes may carry rows
    // only when the source marks the entry restrict.
    if (godan || nidan) {
      // the rows of each family (part-of-speech bytes 17 and 18)
      const uint8_t rows18 = godan ? 0xF8 : 0xC7;
      if (b[3] == 0 && b[4] == 0)
        Error(e.where, what + ": a godan or nidan ending names its rows (no word would pass)");
      if (b[4] & ~rows18) Error(e.where, what + ": a row its class does not have");
    } else if ((b[3] || b[4]) && !e.restrict) {
      Error(e.where, what + ": rows on a class without rows (mark it restrict if meant)");
    }
  }

  void BuildInflRows() {
    std::map<std::string, size_t> at;
    // Rows are laid down first, in key order, so their positions do not depend on the order of the
    // entries and a key without entries still has its row.
    for (const std::string& k : src_.inflKeys.keys) {
      at[k] = set_->infl.size();
      set_->infl.push_back({k, {}});
    }
    for (const InflEntry& e : src_.infl) {
      const auto it = at.find(e.key);
      if (it == at.end()) {
        Error(e.where, "inflection key " + Quoted(e.key) + " is not a row of set " + src_.id);
        continue;
      }
      CheckInflEntry(e);
      auto& row = set_->infl[it->second].entries;
      // Entries are compared by their six bytes alone; a different note does not make a second
      // copy acceptable.
      for (const InflEntry& o : row)
        if (o.bytes == e.bytes) Error(e.where, "the same entry twice in row " + Quoted(e.key));
      // Entries keep source order, with inherited ones before the set's own.
      row.push_back(e);
    }
    for (const InflRow& r : set_->infl) CheckRowSize(r.key, r.entries.size(), kWarnInflEntries, "inflection");
  }

  void CheckRowSize(const std::string& key, size_t n, size_t warnAbove, const std::string& kind) {
    // A partial set may still have empty rows; in other sets each row needs an entry.
    if (n == 0 && !src_.partial) Error(kind + " row " + Quoted(key) + " has no entry");
    if (n > kMaxRowEntries) Error(kind + " row " + Quoted(key) + " has " + std::to_string(n) + " entries, at most 10");
    else if (n > warnAbove) Warn(kind + " row " + Quoted(key) + " has " + std::to_string(n) + " entries");
  }

  void CheckWord(const Word& w) {
    const std::string what = "word " + std::to_string(w.number) + " " + w.name;
    for (const ClassBytes& f : w.entries) {
      const std::string e = what + " entry " + Hex(f.data(), 5);
      // FirstWordAccepts clears these two bits when 0x01 is missing, so they would have no effect.
      if ((f[0] & 0x24) && !(f[0] & 0x01))
        Error(w.where, e + ": F0 bits 0x20 and 0x04 are cleared without 0x01");
      // Once F0 has not matched, FirstWordAccepts wants a form bit common to F4 and J4, so with F4
      // zero these class bits could not lead to acceptance.
      if (((f[1] & 0x03) || f[2] || f[3]) && f[4] == 0) Error(w.where, e + ": class bits but no form (never passes)");
      if ((f[0] & 0x01) && (f[0] & 0x80))
        Warn(e + ": F0 0x01 with 0x80 makes adverbs need a connection byte in the dictionary");
    }
    const uint8_t c = w.end;
    // Bit 0x02 without 0x01 is valid only in the four listed combinations: 0x12 is refused, while
    // 0x13 passes because of its 0x01. Zero is refused outright.
    if (c == 0 || (!(c & 0x01) && (c & 0x02) && c != 0x42 && c != 0x82 && c != 0x22 && c != 0x0A))
      Error(w.where, what + ": end class " + EndName(c) + " is neither a form nor a particle class");
    if (w.fin & ~0x03) Error(w.where, what + ": final class bits other than 0x01 and 0x02 have no reader");
  }

  void NumberWords() {
    // Starting at -1 gives a set without words an empty table.
    int top = -1;
    std::map<std::string, int> names;
    for (size_t i = 0; i < src_.words.size(); ++i) {
      const Word& w = src_.words[i];
      top = std::max(top, w.number);
      // The first word keeps a repeated name, and the error fails the set.
      if (!names.emplace(w.name, w.number).second) Error(w.where, "word name " + w.name + " used twice");
    }
    // The table is indexed by word number and holds positions in src_.words; -1 marks a number
    // that no word has.
    set_->byNumber.assign(top + 1, -1);
    for (size_t i = 0; i < src_.words.size(); ++i) {
      const Word& w = src_.words[i];
      if (set_->byNumber[w.number] >= 0) {
        Error(w.where, "number " + std::to_string(w.number) + " used twice");
        continue;
      }
      set_->byNumber[w.number] = static_cast<int>(i);
      CheckWord(w);
    }
    names_ = std::move(names);
  }

  void BuildAncRows() {
    std::map<std::string, std::vector<int>> wordsOf;  // key -> numbers, source order
    // Looking a key up creates its empty list, so a failed find below means an unknown key and not
    // a row without words.
    for (const std::string& k : src_.ancKeys.keys) wordsOf[k];
    for (const Word& w : src_.words) {
      for (const std::string& k : w.keys) {
        auto it = wordsOf.find(k);
        if (it == wordsOf.end()) Error(w.where, "key " + Quoted(k) + " of " + w.name + " is not a row of set " + src_.id);
        else it->second.push_back(w.number);
      }
    }
    for (const auto& [key, names] : src_.orders) {
      const auto it = wordsOf.find(key);
      if (it == wordsOf.end()) {
        Error("order of " + Quoted(key) + ", which is not a row");
        continue;
      }
      std::vector<int> order;
      for (const std::string& n : names) {
        const auto f = names_.find(n);
        if (f == names_.end()) Error("order of " + Quoted(key) + " names an unknown word " + n);
        else order.push_back(f->second);
      }
      // Sorted copies are compared, so the order must be a permutation of the row: a missing,
      // extra or repeated name is an error. For a row of 2, 66 and 325, the order 66, 2, 325 is
      // accepted.
      std::vector<int> a = order, b = it->second;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      if (a != b) Error("order of " + Quoted(key) + " does not list exactly the words of the row");
      else it->second = order;
    }
    for (const std::string& k : src_.ancKeys.keys) {
      std::vector<int> numbers = wordsOf[k];
      // Entry order is priority, since FirstFit and MatrixFit take the first match. Without an
      // order of its own, a row runs by ascending word number.
      if (!src_.orders.count(k)) std::sort(numbers.begin(), numbers.end());
      AncRow row{k, {}};
      for (int n : numbers) {
        const Word* w = set_->WordOf(n);
        // Each set of class bytes becomes its own entry; all entries of a word share its end and
        // final class.
        for (const ClassBytes& f : w->entries) row.entries.push_back({n, f, w->end, w->fin});
      }
      CheckRowSize(k, row.entries.size(), kWarnAncEntries, "ancillary-word");
      set_->anc.push_back(row);
    }
  }

  // Null when the set has no row for the key.
  const AncRow* Anc(const std::string& key) const {
    for (const AncRow& r : set_->anc)
      if (r.key == key) return &r;
    return nullptr;
  }

  // The rows that the analyser's format fixes for the standard set.
  void CheckTellingRows() {
    const auto& infl = set_->infl;
    for (const InflRow& r : infl) {
      if (r.key == "\xB8") {  // ｸ
        // The three entries must match byte for byte and in this order; an added entry fails as
        // well.
        static const InflBytes kWant[3] = {{0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
                                           {0x00, 0x02, 0x00, 0x00, 0x00, 0x40},
                                           {0x00, 0x00, 0xC0, 0x40, 0x00, 0x20}};
        bool same = r.entries.size() == 3;
        for (size_t i = 0; same && i < 3; ++i) same = r.entries[i].bytes == kWant[i];
        if (!same) Error("inflection row \"ｸ\" must be 00 80 00 40 10 30, 00 02 00 00 00 40, 00 00 C0 40 00 20");
      }
      if (r.key == "\xBC\xDB" && r.entries.size() != 2)  // ｼﾛ
        Error("inflection row \"ｼﾛ\" must have two entries");
    }
    if (infl.empty() || infl.front().key != "\xAF" || infl.back().key.substr(0, 1) != "\xE1")
      Error("the inflection rows run from \"ｯ\" to the rows of code 0xE1");
    // Neighbouring entries of one word are folded into one, so the lists below count words and not
    // class entries. A row that does not exist gives an empty list and fails its comparison.
    const auto words = [&](const std::string& key) {
      std::vector<int> out;
      if (const AncRow* r = Anc(key))
        for (const AncEntry& e : r->entries)
          if (out.empty() || out.back() != e.word) out.push_back(e.word);
      return out;
    };
    if (words(",") != std::vector<int>{201, 335, 336}) Error("row \",\" holds the words 201, 335, 336");
    if (words("\xAF\xC3") != std::vector<int>{200, 303}) Error("row \"ｯﾃ\" holds the words 200, 303");
    // This sequence is not ascending, so the source has to give the row an explicit order.
    if (words("\xB2") != std::vector<int>{66, 2, 325}) Error("row \"ｲ\" holds the words 66, 2, 325 in this order");
    if (set_->anc.empty() || set_->anc.back().key != "\xDD" || words("\xDD").size() != 6)
      Error("the last row \"ﾝ\" holds six words");
    static const char* const kFirst[] = {"%", ",", ".", "\xA1", "\xA4"};
    for (size_t i = 0; i < 5; ++i)
      if (set_->anc.size() <= i || set_->anc[i].key != kFirst[i])
        Error("the ancillary-word rows begin \"%\", \",\", \".\", \"｡\", \"､\"");
  }

  // Names of a fact side, groups expanded; words the set dropped are left out.
  std::vector<int> Expand(const std::vector<std::string>& names, const Where& where, int depth = 0) {
    std::vector<int> out;
    for (const std::string& n : names) {
      // A lone "@" is treated as a word name; longer names starting with it refer to a group.
      if (n.size() > 1 && n[0] == '@') {
        const auto g = src_.groups.find(n.substr(1));
        // The depth limit also ends groups that contain themselves: nine nested references are
        // followed, the tenth is reported.
        if (g == src_.groups.end()) Error(where, "unknown group " + n);
        else if (depth > 8) Error(where, "groups nest too deep at " + n);
        else for (int q : Expand(g->second, where, depth + 1)) out.push_back(q);
        continue;
      }
      // Names that this set or one it inherits from has dropped are passed over in silence, so
      // inherited facts may go on mentioning them; any other unknown name is an error.
      const auto f = names_.find(n);
      if (f != names_.end()) out.push_back(f->second);
      else if (!removed_.count(n)) Error(where, "unknown word " + n);
    }
    return out;
  }

  // Pairs are gathered in three steps: the allowed facts, the punctuation rules, then the denials.
  // Because denials come last they win wherever they stand in the source, and a child set cannot
  // allow again what its parent denies.
  void BuildMatrix() {
    auto& pairs = set_->pairs;
    for (const Fact& f : src_.facts) {
      if (f.deny) continue;
      const auto to = Expand(f.to, f.where);
      for (int p : Expand(f.from, f.where))
        for (int q : to) pairs.insert({p, q});
    }
    // Punctuation after every word that may end a phrase, by its end class.
    std::vector<std::pair<std::vector<int>, const PunctRule*>> rules;
    // Collected from all rules before any pair is made, because punctuation words themselves get
    // no followers from these rules.
    std::set<int> punctWords;
    for (const PunctRule& r : src_.punct) {
      rules.push_back({Expand(r.words, r.where), &r});
      for (int q : rules.back().first) punctWords.insert(q);
    }
    for (int p = 0; p < set_->WordCount(); ++p) {
      const Word* w = set_->WordOf(p);
      if (!w || punctWords.count(p) || !MayEndPhrase(w->end, w->fin, src_.style)) continue;
      // A rule that names the word's end class beats one without end classes. Among equals the
      // last one wins, so a child's rule, appended after the inherited ones, replaces its
      // parent's. The pointer stays valid because rules no longer grows.
      const std::vector<int>* chosen = nullptr;
      for (const auto& [words, rule] : rules)
        if (std::find(rule->ends.begin(), rule->ends.end(), w->end) != rule->ends.end()) chosen = &words;
      if (!chosen)
        for (const auto& [words, rule] : rules)
          if (rule->ends.empty()) chosen = &words;
      if (chosen)
        for (int q : *chosen) pairs.insert({p, q});
    }
    for (const Fact& f : src_.facts) {
      if (!f.deny) continue;
      const auto to = Expand(f.to, f.where);
      for (int p : Expand(f.from, f.where))
        for (int q : to) pairs.erase({p, q});
    }

    const int n = set_->WordCount();
    Matrix& m = set_->matrix;
    // Head 1 with tail 0 is the empty window that a word without followers keeps.
    m.head.assign(n, 1);
    m.tail.assign(n, 0);
    m.base.assign(n, 0);
    std::vector<std::vector<int>> followers(n);
    for (const auto& [p, q] : pairs) followers[p].push_back(q);
    int32_t offset = 0;
    std::vector<int> bitsOn;
    for (int p = 0; p < n; ++p) {
      // The windows lie end to end, counted in bits. If word 0 may be followed by 3 and 5, it has
      // head 3, tail 5 and base 0, sets bits 0 and 2 and uses three bits, so the next window
      // starts at bit 3. Numbers between head and tail cost a bit even when not allowed.
      m.base[p] = offset;
      if (followers[p].empty()) continue;
      m.head[p] = followers[p].front();  // the set keeps them sorted
      m.tail[p] = followers[p].back();
      for (int q : followers[p]) bitsOn.push_back(offset + q - m.head[p]);
      offset += m.tail[p] - m.head[p] + 1;
    }
    // Rounded up to whole bytes: 3 bits need one byte, 9 bits need two. The bits can be set only
    // now that the total is known.
    m.bits.assign((offset + 7) / 8, 0);
    for (int k : bitsOn) m.bits[k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
    // The arrays answer exactly the facts.
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        if (m.Allows(p, q) != (pairs.count({p, q}) != 0))
          Error("the matrix answers " + std::to_string(p) + " > " + std::to_string(q) + " wrongly");
  }

  // index[c - 0x20]: the first row whose key's first byte is c or more, at
  // most the last row.
  void BuildIndex() {
    // The index relies on rows sorted by key and is appended to, so it must be empty at the start.
    const auto& rows = set_->anc;
    auto& index = set_->index;
    const int last = static_cast<int>(rows.size()) - 1;
    // Makes 224 entries. With rows beginning 25, 2C and 2E, code 2C gives row 1 and 2D gives row
    // 2, so a lookup of 2C searches rows 1 to 2. Codes beyond the last key point to the last row.
    for (int c = 0x20; c <= 0xFF; ++c) {
      int r = 0;
      while (r < last && static_cast<unsigned char>(rows[r].key[0]) < c) ++r;
      index.push_back(static_cast<uint16_t>(std::max(r, 0)));
    }
    // The lookup searches rows index[c - 0x20] to index[c - 0x1F]: every key
    // that begins with c lies in that range.
    for (int r = 0; r <= last; ++r) {
      const int c = static_cast<unsigned char>(rows[r].key[0]);
      // Keeps the subscript from going negative. An empty key reads as 0 here, and CheckKey has
      // already reported it.
      if (c < 0x20) continue;
      const int lo = index[c - 0x20], hi = c < 0xFF ? index[c - 0x1F] : last;
      if (r < lo || r > hi) Error("row " + Quoted(rows[r].key) + " lies outside its first-byte range");
    }
  }

  // The set and both message lists belong to the caller.
  BuiltSet* set_;
  const SetSource& src_;
  std::vector<std::string>* errors_;
  std::vector<std::string>* warnings_;
  // Name to number, filled by NumberWords and read for row orders and fact sides.
  std::map<std::string, int> names_;
  std::set<std::string> removed_;
};

// The contents of `child` on top of its resolved parent.
SetSource Inherit(const SetSource& parent, const SetSource& keysBase, const SetSource& child,
                  std::vector<std::string>* removed, std::vector<std::string>* errors) {
  // Everything not replaced below comes from the parent, so a new field of SetSource is inherited
  // unless it is added here.
  SetSource r = parent;
  r.inflKeys = keysBase.inflKeys;
  r.ancKeys = keysBase.ancKeys;
  r.id = child.id;
  r.name = child.name;
  r.prefix = child.prefix;
  r.inherit = child.inherit;
  r.keysFrom = child.keysFrom;
  r.inflRows = child.inflRows;
  r.ancRows = child.ancRows;
  r.style = child.style;
  r.partial = child.partial;
  r.abstract = child.abstract;
  r.where = child.where;
  const auto merge = [&](const KeyList& from, KeyList* into, const std::string& kind) {
    // A list written out in full replaces the inherited one. Otherwise removals are applied before
    // additions, so a key named in both ends up present.
    if (from.given) {
      into->keys = from.keys;
      return;
    }
    std::set<std::string> have(into->keys.begin(), into->keys.end());
    for (const std::string& k : from.removed) {
      if (!have.erase(k)) errors->push_back(child.where.Text() + ": set " + child.id + " removes " + kind +
                                            " key \"" + CodeToText(k) + "\", which it does not inherit");
    }
    for (const std::string& k : from.added) {
      if (!have.insert(k).second)
        errors->push_back(child.where.Text() + ": set " + child.id + " adds " + kind + " key \"" +
                          CodeToText(k) + "\", which it already has");
    }
    into->keys.assign(have.begin(), have.end());
    // Puts the merged keys in table order, which BuildIndex depends on.
    std::sort(into->keys.begin(), into->keys.end(), KeyLess);
  };
  merge(child.inflKeys, &r.inflKeys, "inflection");
  merge(child.ancKeys, &r.ancKeys, "ancillary-word");
  const std::set<std::string> inflKeys(r.inflKeys.keys.begin(), r.inflKeys.keys.end());
  const std::set<std::string> ancKeys(r.ancKeys.keys.begin(), r.ancKeys.keys.end());
  // Inherited entries whose row is gone are dropped quietly. The child's own are added unfiltered,
  // so a wrong key among them is still reported by BuildInflRows.
  r.infl.erase(std::remove_if(r.infl.begin(), r.infl.end(), [&](const InflEntry& e) { return !inflKeys.count(e.key); }),
               r.infl.end());
  r.infl.insert(r.infl.end(), child.infl.begin(), child.infl.end());
  for (const auto& [k, v] : child.profiles) r.profiles[k] = v;
  // Inherited words keep the keys the set still has; one without any goes.
  std::vector<Word> words;
  for (Word w : r.words) {
    w.keys.erase(std::remove_if(w.keys.begin(), w.keys.end(), [&](const std::string& k) { return !ancKeys.count(k); }),
                 w.keys.end());
    // The names are kept so that Expand can tell a dropped word from a misspelt one.
    if (w.keys.empty()) removed->push_back(w.name);
    else words.push_back(w);
  }
  for (const Word& w : child.words) {
    // A child may redefine an inherited word under the same number and name, and it takes the old
    // one's place. Another name on that number is an error, unless the inherited word has just
    // lost all its keys and freed the number.
    auto same = std::find_if(words.begin(), words.end(), [&](const Word& o) { return o.number == w.number; });
    if (same != words.end() && same->name != w.name)
      errors->push_back(w.where.Text() + ": number " + std::to_string(w.number) + " is " + same->name +
                        " in the inherited set");
    else if (same != words.end()) *same = w;
    else words.push_back(w);
  }
  r.words = std::move(words);
  // Orders go with their rows. One that stays is not adjusted, so if the child adds a word to that
  // row or drops one from it, it must give a new order or BuildAncRows refuses it.
  for (auto it = r.orders.begin(); it != r.orders.end();) it = ancKeys.count(it->first) ? std::next(it) : r.orders.erase(it);
  for (const auto& [k, v] : child.orders) r.orders[k] = v;
  for (const auto& [k, v] : child.groups) r.groups[k] = v;
  r.facts.insert(r.facts.end(), child.facts.begin(), child.facts.end());
  r.allowSplit.insert(r.allowSplit.end(), child.allowSplit.begin(), child.allowSplit.end());
  // Appended last so that the child's rules take precedence in BuildMatrix.
  r.punct.insert(r.punct.end(), child.punct.begin(), child.punct.end());
  return r;
}

}  // namespace

bool BuildSets(const std::vector<SetSource>& sources, std::vector<BuiltSet>* out, std::vector<std::string>* errors,
               std::vector<std::string>* warnings) {
  std::map<std::string, size_t> byId;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!byId.emplace(sources[i].id, i).second)
      errors->push_back(sources[i].where.Text() + ": set " + sources[i].id + " given twice");
  }
  // Each set is resolved once and kept here. A map leaves its elements in place when it grows, so
  // the parent pointer below stays good while the key base is being resolved.
  std::map<std::string, SetSource> resolved;
  std::map<std::string, std::vector<std::string>> removed;
  // Ids being resolved; meeting one again means that sets inherit in a circle. An id that failed
  // stays in it, so asking again gives null without repeating the message.
  std::set<std::string> visiting;
  const std::function<const SetSource*(const std::string&)> resolve = [&](const std::string& id) -> const SetSource* {
    if (auto it = resolved.find(id); it != resolved.end()) return &it->second;
    const auto at = byId.find(id);
    if (at == byId.end() || !visiting.insert(id).second) return nullptr;
    const SetSource& src = sources[at->second];
    SetSource r = src;
    if (!src.inherit.empty()) {
      const SetSource* parent = resolve(src.inherit);
      if (!parent) {
        errors->push_back(src.where.Text() + ": set " + id + " inherits " + src.inherit + ", which cannot be built");
        return nullptr;
      }
      // Rows may come from a different set than words and facts; without keysFrom they come from
      // the parent.
      const SetSource* keysBase = src.keysFrom.empty() ? parent : resolve(src.keysFrom);
      if (!keysBase) {
        errors->push_back(src.where.Text() + ": set " + id + " takes its keys from " + src.keysFrom +
                          ", which cannot be built");
        return nullptr;
      }
      r = Inherit(*parent, *keysBase, src, &removed[id], errors);
      const auto& parentRemoved = removed[src.inherit];
      // Drops add up along the chain, because facts from a grandparent may name words its child
      // already lost.
      removed[id].insert(removed[id].end(), parentRemoved.begin(), parentRemoved.end());
    }
    // Words take their class bytes from the profiles the set has by now
    // (an inherited word keeps those it was built with).
    for (Word& w : r.words) {
      // Inherited words were filled when their parent was resolved, so redefining a profile in a
      // child affects only the words the child gives itself.
      if (!w.entries.empty()) continue;
      for (const std::string& name : w.profiles) {
        const auto p = r.profiles.find(name);
        // "-" adds one all-zero entry: the word gets its place in the rows but can follow only
        // ancillary words.
        if (name == "-") w.entries.push_back(ClassBytes{});
        else if (p != r.profiles.end()) w.entries.push_back(p->second);
        else errors->push_back(w.where.Text() + ": unknown profile " + name);
      }
    }
    visiting.erase(id);
    return &(resolved[id] = std::move(r));
  };
  // Messages already in the list, such as a set given twice, make the result false even if every
  // set builds.
  bool ok = errors->empty();
  for (const SetSource& src : sources) {
    const SetSource* r = resolve(src.id);
    if (!r) {
      ok = false;
      continue;
    }
    BuiltSet set;
    set.source = *r;
    set.removedWords = removed[src.id];
    // A key list written out in full must already stand in table order; a
    // merged one is sorted.
    const bool inflByHand = src.inflKeys.given, ancByHand = src.ancKeys.given;
    Builder b(&set, errors, warnings);
    // The Builder is finished with the set by now, so it can be moved out. After a failure the
    // loop goes on, which lets one run report the errors of all sets.
    if (b.Build(set.removedWords, inflByHand, ancByHand)) out->push_back(std::move(set));
    else ok = false;
  }
  return ok && errors->empty();
}

}  // namespace mkgrammar
