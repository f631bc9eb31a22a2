// A readable dump of the dictionary model, for reviewing the mapping: one
// line per word, UTF-8, tab-separated.
#ifndef QUIB_TOOLS_MKDIC_DUMP_H
#define QUIB_TOOLS_MKDIC_DUMP_H

#include <string>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

// Columns: reading (half-width katakana), rank in the record (1 = first
// candidate), notation, code, sub-code, connection byte, compact flag byte,
// cost, the combinations the word came from ('+' between them), the cost
// byte, the level group's second byte (lowering and analysis marks), the
// context groups and the attribute group's first byte (honorific marks).
std::string FormatDump(const DicModel& model);
bool WriteDump(const DicModel& model, const std::string& path, std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_DUMP_H
