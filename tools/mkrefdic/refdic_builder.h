// The two reference dictionaries made of the common edict entries.
#ifndef QUIB_TOOLS_MKREFDIC_REFDIC_BUILDER_H
#define QUIB_TOOLS_MKREFDIC_REFDIC_BUILDER_H

#include <string>
#include <vector>

#include "modules/richdic/richdic_format.h"
#include "tools/mkrefdic/edict_reader.h"

namespace mkrefdic {

// UTF-8 to UTF-16 (invalid bytes become U+FFFD).
std::u16string Utf16(const std::string& utf8);

// "HEADWORD【READING】", or the headword alone.
std::u16string EntryWord(const EdictEntry& entry);
// The text of one entry: "HEADWORD【READING】" (or the headword alone),
// then its glosses joined by "; " on a second line.
std::u16string EntryText(const EdictEntry& entry);

// Japanese: keyed by the headword and the reading of each common entry;
// a key's contents are the texts of all its entries, one per line pair, in
// file order. It searches spans of hiragana too (search target 0x0004).
richdic::Dictionary BuildJapanese(const std::vector<EdictEntry>& entries,
                                  const std::string& copyright);
// English: keyed by each gloss of the common entries (GlossKey, and again
// without a leading "to "), keys of 1 to 64 units; the contents list the
// words it glosses (EntryWord), one a line.
richdic::Dictionary BuildEnglish(const std::vector<EdictEntry>& entries,
                                 const std::string& copyright);

}  // namespace mkrefdic

#endif  // QUIB_TOOLS_MKREFDIC_REFDIC_BUILDER_H
