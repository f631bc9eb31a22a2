// The exception-word automaton builder: turns a list of readings with their
// clause boundaries into the table the engine searches (layout in
// dic/exception_table.h).
//
// The automaton is a trie of the readings, numbered breadth first (so the
// states of one depth are consecutive, and so are the successors of a state,
// sorted by transition character), with a fallback from every state to the
// state of its longest proper suffix that is also a prefix of some reading.
// A state where no reading ends carries the rule of its fallback chain's
// first state that has one, so a reading that ends inside a longer one is
// still found; the rule's reading length tells the caller where it starts.
#ifndef QUIB_TOOLS_MKEXCTABLE_EXC_AUTOMATON_H
#define QUIB_TOOLS_MKEXCTABLE_EXC_AUTOMATON_H

#include <cstdint>
#include <string>
#include <vector>

namespace mkexc {

// Longest reading of a rule: the cancel list keeps words of at most 64
// codes.
constexpr size_t kMaxRuleCodes = 64;

struct ExcRule {
  std::string codes;           // reading codes: 0xA0, or kana 0xA6 to 0xDF
  std::vector<uint8_t> steps;  // one or two clause lengths; the first may be 0 when two
  uint8_t modes = 0;           // conversion modes, bits 0 to 5
  bool startsClause = false;   // the rule starts a clause at its own start
};

// Parses one rule of the text form: the reading in half-width katakana
// (UTF-8), "_" for code 0xA0, with "/" after each clause that ends inside
// the reading (a leading "/" gives a first length of 0); then the modes
// (hexadecimal); then "start" when the rule starts a clause. For example
// "ﾂｷﾞﾉ/ﾋ/ 0x1F" has the clause lengths 4 and 1.
bool ParseExcRule(const std::string& line, ExcRule* rule, std::string* error);

// Builds the table; false (with `error`) for a list the engine could not
// use: an empty or repeated reading, one longer than 64 codes, a code the
// analyser never feeds, missing or bad clause lengths, modes outside bits
// 0 to 5, or more states or depths than the table can number.
bool BuildExceptTable(const std::vector<ExcRule>& rules, std::vector<uint8_t>* table,
                      std::string* error);

}  // namespace mkexc

#endif  // QUIB_TOOLS_MKEXCTABLE_EXC_AUTOMATON_H
