// The C++ definition of the built grammar-table sets: per set its rows, the
// row pointers (inflection rows first), the first-byte index, the connection
// matrix and the descriptor, under the set's prefix.
#ifndef QUIB_TOOLS_MKGRAMMAR_GRAMMAR_CPP_H
#define QUIB_TOOLS_MKGRAMMAR_GRAMMAR_CPP_H

#include <string>
#include <vector>

#include "tools/mkgrammar/grammar_set.h"

namespace mkgrammar {

std::string EmitCpp(const std::vector<BuiltSet>& sets);

}  // namespace mkgrammar

#endif  // QUIB_TOOLS_MKGRAMMAR_GRAMMAR_CPP_H
