// The review report of the built grammar-table sets: for people who check
// the data, not for the program.
#ifndef QUIB_TOOLS_MKGRAMMAR_GRAMMAR_REPORT_H
#define QUIB_TOOLS_MKGRAMMAR_GRAMMAR_REPORT_H

#include <string>
#include <vector>

#include "tools/mkgrammar/grammar_set.h"

namespace mkgrammar {

// One line per set: its rows, entries, words and matrix size.
std::string SummaryLine(const BuiltSet& set);

// Per row its entries decoded, per word its followers and predecessors by
// name, the first-word grid (which word each row hands to each kind of
// independent word), the composite keys allowed to split and the warnings.
std::string Report(const std::vector<BuiltSet>& sets, const std::vector<std::string>& warnings);

}  // namespace mkgrammar

#endif  // QUIB_TOOLS_MKGRAMMAR_GRAMMAR_REPORT_H
