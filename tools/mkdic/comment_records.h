// Comment records written for this system (tools/data/comment_records.txt):
// misuses, misreadings, kana usage, trademarks, name changes and the other
// kinds that no packaged source gives in a usable form.
//
// One record a line, fields parted by tabs:
//   reading  notation  kind  text  [substitution ...]
// The reading (kana) and the notation name the dictionary word that
// carries the record: for a verb or an adjective its stem, as the
// dictionary stores it (え 得 for 得る). The kind is the engine's comment
// kind (1 to 255), the text and up to five substitution strings are stored
// as they stand; what they mean depends on the kind (match records of four
// fields "ancillary,XY,reading,notation", a replacement list, the lines of
// an example). '#' at the start of a line makes it a comment.
#ifndef QUIB_TOOLS_MKDIC_COMMENT_RECORDS_H
#define QUIB_TOOLS_MKDIC_COMMENT_RECORDS_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

struct CommentSourceRecord {
  int line = 0;            // in the source, for messages
  std::string reading;     // reading code
  std::u16string notation;
  DicComment comment;
};

// The records of the text; false with a message naming the line when a
// line is malformed: too few fields, a reading that is not kana, a kind
// outside 1 to 255, more than five substitutions, a text or substitution
// longer than a record holds or with a control code in it.
bool ParseCommentRecords(std::string_view text, std::vector<CommentSourceRecord>* records,
                         std::string* error);

// Gives each record to every word of the model with its reading and
// notation. A word takes one record of a kind (the engine keeps no second);
// a record that finds no word is an error, since the source has then gone
// stale against the lexicon. `attached` (may be null) counts the words.
bool AttachCommentRecords(const std::vector<CommentSourceRecord>& records, DicModel* model,
                          size_t* attached, std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_COMMENT_RECORDS_H
