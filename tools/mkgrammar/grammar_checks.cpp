/*
 * Replays the analyser's choice of words over a finished set, so that words no row hands out and
 * spans with two parses show up while the tables are made. ConnectionGrid lists the kinds of
 * independent word as five-byte classes, FirstWordAccepts tests one entry against one kind, and
 * FirstFit applies that test down a row. CheckFirstWords runs it over the whole grid;
 * CheckComposites joins it with the connection matrix. Both need the rows, pairs and matrix filled
 * beforehand, leave the set unchanged and hand back their findings as text.
 */
#include "tools/mkgrammar/grammar_checks.h"

#include <map>
#include <set>

namespace mkgrammar {
namespace {

// Builder::CheckInflEntry repeats these two masks for form 0x0A, so a change here has to be made
// there as well.
bool ColloquialOrRegional(int style) { return (style & 0x1000) || (style & 0xFC); }

std::string Hex5(const std::array<uint8_t, 5>& b) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t x : b) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kHex[x >> 4]);
    out.push_back(kHex[x & 15]);
  }
  return out;
}

// A byte must equal the table's bits, not just contain them: 0xC0 in byte 2 reads as nidan, while
// an unlisted mixture such as 0x42 gives "?".
std::string ClassName(const InflBytes& b) {
  static const struct {
    int index;
    uint8_t bits;
    const char* name;
  } kNames[] = {{0, 0x02, "adjectival noun"}, {0, 0x01, "taru noun"}, {1, 0x80, "godan"},
                {1, 0x40, "ichidan"},         {1, 0x20, "sahen"},     {1, 0x10, "zahen"},
                {1, 0x08, "suru"},            {1, 0x04, "kahen"},     {1, 0x02, "adjective"},
                {1, 0x01, "adjective-u"},     {2, 0xC0, "nidan"},     {2, 0x80, "kami-nidan"},
                {2, 0x40, "shimo-nidan"},     {2, 0x20, "wa-euphony verb"}, {2, 0x10, "nahen"},
                {2, 0x08, "rahen"},           {2, 0x02, "adjective-i"}, {2, 0x01, "adjective-e"}};
  for (const auto& n : kNames)
    if (b[n.index] == n.bits) return n.name;
  return "?";
}

}  // namespace

std::vector<Connection> ConnectionGrid(const BuiltSet& set) {
  std::vector<Connection> grid = {
      {{0x20, 0, 0, 0, 0}, "noun"},
      {{0x10, 0, 0, 0, 0}, "numeral"},
      {{0x80, 0, 0, 0, 0}, "adverb"},
      {{0x40, 0, 0, 0, 0}, "conjunction, adnominal, prefix or symbol"},
      {{0, 0, 0x40, 0, 0xC0}, "ichidan stem (zero ending)"},
      // bare stems: complete rows of kind 0x80, whose form reads as 0x01
      {{0, 0, 0x02, 0, 0x01}, "adjective stem"},
      {{0, 0, 0x01, 0, 0x01}, "adjective-u stem"},
      {{0, 0x02, 0, 0, 0x01}, "adjectival-noun stem"},
      {{0, 0x01, 0, 0, 0x01}, "taru-noun stem"},
      {{0, 0, 0x20, 0, 0x01}, "sahen stem"},
      {{0, 0, 0x10, 0, 0x01}, "zahen stem"},
      {{0, 0, 0, 0x02, 0x01}, "adjective-i stem"},
      {{0, 0, 0, 0x01, 0x01}, "adjective-e stem"},
  };
  // Regional styles give wa-euphony verbs a zero-ending ren'you row.
  if (set.source.style & 0x3C) grid.push_back({{0, 0, 0, 0x20, 0x40}, "wa-euphony verb (zero ending)"});
  // Seeding with the fixed kinds keeps their labels: an inflection entry that yields the same five
  // bytes adds no second line.
  std::set<std::array<uint8_t, 5>> seen;
  for (const Connection& c : grid) seen.insert(c.j);
  for (const InflRow& row : set.infl) {
    for (const InflEntry& e : row.entries) {
      const InflBytes& b = e.bytes;
      // Entry 00 80 00 40 10 30 becomes J 00 00 80 00 30; with 0x40 set in its fifth byte, J1
      // would be 08.
      Connection c;
      // an inflected row: its class bytes are the entry's; an ending of the
      // ha row of a godan verb is marked in J1
      c.j = {0, static_cast<uint8_t>((b[0] & 0x03) | ((b[1] & 0x80) && (b[4] & 0x40) ? 0x08 : 0)), b[1], b[2], b[5]};
      // Many rows share a class, and the first one met supplies the key text in the label.
      if (!seen.insert(c.j).second) continue;
      c.what = ClassName(b) + " " + FormName(b[5]) + ((c.j[1] & 0x08) ? " (ha row)" : "") + " \"" +
               CodeToText(row.key) + "\"";
      grid.push_back(c);
    }
  }
  return grid;
}

bool FirstWordAccepts(ClassBytes f, const std::array<uint8_t, 5>& j, int style) {
  // f is a copy, so the row's entry keeps its bits. F0 = 0x20 alone therefore refuses a noun (J0
  // 0x20), while 0x21 accepts it.
  if (!(f[0] & 0x01)) f[0] &= static_cast<uint8_t>(~0x24);
  if (f[0] & j[0]) return true;
  if (!(f[1] & j[1]) && !(f[2] & j[2]) && !(f[3] & j[3])) return false;
  // Form bit 0x02 does not count as a common form: F4 0x82 against J4 0x42 share nothing else and
  // fail here.
  if (!(f[4] & j[4] & 0xFD)) return false;
  const uint8_t x = f[2] & j[2];
  if (x & 0x7C) {
    // With forms 0x08 or 0x04 in these styles, bit 0x02 must be on both sides or on neither, and
    // 0x08 outranks 0x04: J4 0x0C against F4 0x04 passes the common-form test but is refused here,
    // because F4 lacks 0x08.
    if (ColloquialOrRegional(style) && (j[4] & 0x0C)) {
      const uint8_t bit = (j[4] & 0x08) ? 0x08 : 0x04;
      if ((j[4] & 0x02) && (f[4] & 0x02) && (f[4] & bit)) return true;
      if ((j[4] | f[4]) & 0x02) return false;
      return (f[4] & bit) != 0;
    }
    // Suru and kahen (0x08, 0x04) go on to one more test: an F4 holding both 0x02 and 0x80 wants
    // both in J4 too.
    if (!(x & 0x0C)) return true;
    if (!(f[4] & 0x02) || !(f[4] & 0x80)) return true;
    return (j[4] & 0x82) == 0x82;
  }
  // A shared wa-euphony bit accepts before the 0x02 comparison, which the remaining classes have
  // to pass.
  if (f[3] & j[3] & 0x20) return true;
  if ((f[4] ^ j[4]) & 0x02) return false;
  if (!(j[1] & 0x08)) return true;
  return (f[1] & 0x08) != 0;
}

bool MayEndPhrase(uint8_t end, uint8_t fin, int style) {
  // End class 0x82 is refused in every style, 0x08 passes only with style bit 0x2000, and a class
  // with bit 0x01 skips this block. Final-class bit 0x01 then vetoes whatever is left.
  if (!(end & 0x01) && (end == 0x80 || end == 0x08 || (end & 0x02))) {
    const bool literaryHyp = end == 0x08 && (style & 0x2000);
    const bool colloquialContr = end == 0x0A && ColloquialOrRegional(style);
    if (!literaryHyp && !colloquialContr) return false;
  }
  return !(fin & 0x01);
}

int FirstFit(const AncRow& row, const std::array<uint8_t, 5>& j, int style) {
  for (size_t i = 0; i < row.entries.size(); ++i)
    if (FirstWordAccepts(row.entries[i].cls, j, style)) return static_cast<int>(i);
  return -1;
}

void CheckFirstWords(const BuiltSet& set, const std::vector<Connection>& grid, std::vector<std::string>* shadowed,
                     std::vector<std::string>* errors) {
  const int style = set.source.style;
  std::set<int> taken;
  for (const AncRow& row : set.anc) {
    for (const Connection& c : grid) {
      const int first = FirstFit(row, c.j, style);
      if (first < 0) continue;
      taken.insert(row.entries[first].word);
      for (size_t i = first + 1; i < row.entries.size(); ++i) {
        const AncEntry& later = row.entries[i];
        // Several entries of one word do not compete with each other, so only a different word
        // counts as shadowed.
        if (later.word != row.entries[first].word && FirstWordAccepts(later.cls, c.j, style))
          shadowed->push_back("\"" + CodeToText(row.key) + "\" after a " + c.what + " [" + Hex5(c.j) + "]: " +
                              set.WordOf(row.entries[first].word)->name + ", not " + set.WordOf(later.word)->name);
      }
    }
  }
  std::set<int> followers;
  for (const auto& pq : set.pairs) followers.insert(pq.second);
  for (int n = 0; n < set.WordCount(); ++n) {
    const Word* w = set.WordOf(n);
    if (!w) continue;
    // All-zero class bytes make FirstWordAccepts fail for every J, so such a word can be reached
    // only through a predecessor in the pairs.
    bool classed = false;
    for (const ClassBytes& f : w->entries)
      for (uint8_t b : f) classed = classed || b;
    if (classed && !taken.count(n))
      errors->push_back(w->where.Text() + ": " + w->name + " is never taken as the first word after any word");
    if (!classed && !followers.count(n))
      errors->push_back(w->where.Text() + ": " + w->name + " follows only ancillary words, and none");
  }
}

namespace {

// The word of `row` that the analyser takes after the ancillary word p: the
// first the matrix allows. -1 for none.
int MatrixFit(const BuiltSet& set, const AncRow& row, int p) {
  for (const AncEntry& e : row.entries)
    if (set.matrix.Allows(p, e.word)) return e.word;
  return -1;
}

int FirstFitWord(const AncRow& row, const std::array<uint8_t, 5>& j, int style) {
  const int i = FirstFit(row, j, style);
  return i < 0 ? -1 : row.entries[i].word;
}

}  // namespace

void CheckComposites(const BuiltSet& set, const std::vector<Connection>& grid, std::vector<std::string>* allowed,
                     std::vector<std::string>* errors) {
  std::map<std::string, const AncRow*> rows;
  for (const AncRow& r : set.anc) rows[r.key] = &r;
  const std::set<std::string> allow(set.source.allowSplit.begin(), set.source.allowSplit.end());
  const int style = set.source.style;
  for (const AncRow& whole : set.anc) {
    const std::string& key = whole.key;
    std::string found;
    // Both halves stay non-empty: a three-code key is tried as 1 + 2, then 2 + 1, and a one-code
    // key not at all. The first finding ends the search, so a key is reported once.
    for (size_t cut = 1; cut < key.size() && found.empty(); ++cut) {
      const auto a = rows.find(key.substr(0, cut)), b = rows.find(key.substr(cut));
      if (a == rows.end() || b == rows.end()) continue;
      // Where the word before is the same for both parses: an ancillary
      // word, or an independent word of one connection class.
      const auto split = [&](int first, int k, const std::string& after) {
        // The grid loop below does not stop by itself; testing found here keeps the first finding
        // from being overwritten.
        if (first < 0 || k < 0 || !found.empty()) return;
        const int second = MatrixFit(set, *b->second, first);
        if (second >= 0)
          found = set.WordOf(k)->name + " and " + set.WordOf(first)->name + " + " + set.WordOf(second)->name +
                  " after " + after;
      };
      for (int p = 0; p < set.WordCount() && found.empty(); ++p)
        if (set.WordOf(p)) split(MatrixFit(set, *a->second, p), MatrixFit(set, whole, p), set.WordOf(p)->name);
      for (const Connection& c : grid)
        split(FirstFitWord(*a->second, c.j, style), FirstFitWord(whole, c.j, style), "a " + c.what);
    }
    if (found.empty()) continue;
    const std::string text = "\"" + CodeToText(key) + "\": " + found;
    if (allow.count(key)) allowed->push_back(text);
    else
      errors->push_back(set.source.where.Text() + ": set " + set.source.id + ": " + text +
                        " reach the same span (allow-split the key or drop the pair)");
  }
}

}  // namespace mkgrammar
