/*
 * Turns built sets into plain text that a person can check against the source data. SummaryLine
 * gives the counts of one set; Report prints those lines first, then the warnings, then a long
 * section for each set that is not abstract. Most of it decodes the stored rows and pairs, but the
 * first-word part is worked out afresh with ConnectionGrid and FirstFit, so it shows the same
 * choices the checks made. The shadowed and composite lists are printed as the build left them.
 */
#include "tools/mkgrammar/grammar_report.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "tools/mkgrammar/grammar_checks.h"

namespace mkgrammar {
namespace {

std::string Hex(const uint8_t* b, size_t n) {
  std::string out;
  // Room for a blank, two digits and the terminating null.
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
    out += buf;
  }
  return out;
}

// Each number must belong to a word of the set, since the result of WordOf is used without a test;
// numbers taken from the pairs meet this.
std::string Names(const BuiltSet& set, const std::vector<int>& numbers) {
  std::string out;
  for (int n : numbers) {
    if (!out.empty()) out += " ";
    out += set.WordOf(n)->name;
  }
  return out.empty() ? "-" : out;
}

// Counts entries, not words: a word with two class entries under three keys adds six.
int Entries(const BuiltSet& set) {
  int n = 0;
  for (const AncRow& r : set.anc) n += static_cast<int>(r.entries.size());
  return n;
}

}  // namespace

std::string SummaryLine(const BuiltSet& set) {
  int infl = 0, words = 0;
  for (const InflRow& r : set.infl) infl += static_cast<int>(r.entries.size());
  // Numbers may have gaps, so the words are counted one by one; WordCount() - 1 is the highest
  // number, not the total.
  for (int n = 0; n < set.WordCount(); ++n) words += set.WordOf(n) != nullptr;
  std::ostringstream o;
  o << set.source.name << ": " << set.infl.size() << " inflection rows (" << infl << " entries), "
    << set.anc.size() << " ancillary-word rows (" << Entries(set) << " entries), " << words << " words numbered 0 to "
    << set.WordCount() - 1 << ", " << set.pairs.size() << " connections in " << set.matrix.bits.size() << " bytes";
  return o.str();
}

std::string Report(const std::vector<BuiltSet>& sets, const std::vector<std::string>& warnings) {
  std::ostringstream o;
  o << "Grammar-table sets: review report\n\n";
  for (const BuiltSet& set : sets)
    if (!set.source.abstract) o << SummaryLine(set) << "\n";
  if (!warnings.empty()) {
    o << "\nWarnings\n";
    for (const std::string& w : warnings) o << "  " << w << "\n";
  }
  for (const BuiltSet& set : sets) {
    if (set.source.abstract) continue;
    const int style = set.source.style;
    // The stream goes back to decimal after the style, or the row and word numbers further down
    // would come out in hexadecimal.
    o << "\n==== " << set.source.name << " (" << set.source.prefix << ", style 0x" << std::hex << style << std::dec
      << (set.source.inherit.empty() ? "" : ", from set " + set.source.inherit) << ")\n";
    if (!set.removedWords.empty()) {
      o << "\nInherited words this set drops:";
      for (const std::string& n : set.removedWords) o << " " << n;
      o << "\n";
    }
    o << "\n-- Inflection rows (entry bytes 0-5: class masks of POS 14-16, rows, form)\n";
    // Row labels count from 1 while the vector counts from 0, so K1 is infl[0].
    for (size_t i = 0; i < set.infl.size(); ++i) {
      const InflRow& r = set.infl[i];
      o << set.source.prefix << "K" << i + 1 << " \"" << CodeToText(r.key) << "\"";
      if (r.entries.empty()) o << "  (no entry yet)";
      o << "\n";
      for (const InflEntry& e : r.entries)
        o << "    " << Hex(e.bytes.data(), 6) << "  " << FormName(e.bytes[5]) << "  " << e.note << "\n";
    }
    // The pairs are ordered by predecessor and then follower, so both lists come out in ascending
    // word number. A word with no list gets an empty one on lookup, which Names prints as "-".
    std::map<int, std::vector<int>> before, after;
    for (const auto& [p, q] : set.pairs) {
      after[p].push_back(q);
      before[q].push_back(p);
    }
    o << "\n-- Ancillary-word rows (number, F0-F4, end class, final class)\n";
    for (size_t i = 0; i < set.anc.size(); ++i) {
      const AncRow& r = set.anc[i];
      o << set.source.prefix << "F" << i + 1 << " \"" << CodeToText(r.key) << "\"";
      if (r.entries.empty()) o << "  (no entry yet)";
      o << "\n";
      // A word with several class entries takes one line for each; a final class of zero is not
      // printed.
      for (const AncEntry& e : r.entries)
        o << "    " << e.word << " " << set.WordOf(e.word)->name << "  " << Hex(e.cls.data(), 5) << "  "
          << EndName(e.end) << (e.fin ? "  fin " + std::to_string(e.fin) : "") << "\n";
    }
    o << "\n-- Words (number, name, notes; followers > ; < predecessors)\n";
    for (int n = 0; n < set.WordCount(); ++n) {
      const Word* w = set.WordOf(n);
      // Gaps are listed too, which shows the numbers still free for new words.
      if (!w) {
        o << n << " (unused)\n";
        continue;
      }
      o << n << " " << w->name << "  " << w->note << "\n    > " << Names(set, after[n]) << "\n    < "
        << Names(set, before[n]) << "\n";
    }
    o << "\n-- First words: the word each row gives each kind of independent word\n";
    const std::vector<Connection> grid = ConnectionGrid(set);
    for (const Connection& c : grid) {
      std::string taken;
      for (const AncRow& r : set.anc) {
        // Rows that refuse this kind are left out of its line, and a kind refused by all rows
        // prints "none".
        const int f = FirstFit(r, c.j, style);
        if (f < 0) continue;
        taken += " " + CodeToText(r.key) + "=" + set.WordOf(r.entries[f].word)->name;
      }
      o << c.what << " [" << Hex(c.j.data(), 5) << "]:" << (taken.empty() ? " none" : taken) << "\n";
    }
    // This heading and the next appear only when the build recorded something under them.
    if (!set.shadowed.empty()) {
      o << "\n-- Entries a row never gives a kind of independent word (an earlier word takes it)\n";
      for (const std::string& c : set.shadowed) o << "  " << c << "\n";
    }
    if (!set.composites.empty()) {
      o << "\n-- Composite keys also parsed as two words (allowed)\n";
      for (const std::string& c : set.composites) o << "  " << c << "\n";
    }
  }
  return o.str();
}

}  // namespace mkgrammar
