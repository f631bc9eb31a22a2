// Makes the kanji-information module's records from kanjidic's entries.
#ifndef QUIB_TOOLS_MKKANJIINFO_KANJIINFO_BUILDER_H
#define QUIB_TOOLS_MKKANJIINFO_KANJIINFO_BUILDER_H

#include <string>
#include <vector>

#include "modules/kanjiinfo/kanjiinfo_format.h"
#include "tools/mkkanjiinfo/kanjidic_reader.h"

namespace mkkanjiinfo {

// The records in code order: radicals (classical as kind 1, the other
// numbering as kind 2 when it differs), the information record's texts and
// numbers, and the ordering number: the rank by frequency of use, then
// the characters without a rank by stroke count and code. A character
// listed twice keeps its first entry. False with a message when the
// Shift-JIS converter is missing.
bool BuildRecords(const std::vector<KanjidicEntry>& entries,
                  std::vector<kanjiinfo::Record>* records, std::string* error);

}  // namespace mkkanjiinfo

#endif  // QUIB_TOOLS_MKKANJIINFO_KANJIINFO_BUILDER_H
