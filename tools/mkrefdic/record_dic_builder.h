// A record/index reference dictionary of edict-format entries (index type
// 1: the reading as keyword, the headword as second keyword, the English
// glosses as the text, all in Shift-JIS), written through the record
// manager's calls: STEM + "I.IDX" (the index) and STEM + "D.DIC" (the
// texts, record 1 the dictionary header).
#ifndef QUIB_TOOLS_MKREFDIC_RECORD_DIC_BUILDER_H
#define QUIB_TOOLS_MKREFDIC_RECORD_DIC_BUILDER_H

#include <string>
#include <vector>

#include "tools/mkrefdic/edict_reader.h"

namespace mkrefdic {

struct RecordDicCounts {
  int written = 0;
  int leftOut = 0;  // a keyword over 32 bytes, or not in Shift-JIS
};

// `name` goes into the header record and the index file's text; `word` is
// the files' open word (empty: none). False with a message when a file
// cannot be written.
bool BuildRecordDictionary(const std::vector<EdictEntry>& entries, const std::string& stem,
                           const std::string& name, const std::string& word,
                           RecordDicCounts* counts, std::string* error);

}  // namespace mkrefdic

#endif  // QUIB_TOOLS_MKREFDIC_RECORD_DIC_BUILDER_H
