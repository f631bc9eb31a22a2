// The writer of forward-match dictionaries (the postal-code dictionary and
// the prediction module's dictionary), with the dictionary engine's own
// file code: a new forward-match file, converted to the version the
// engine's open accepts, then every word stored with its comments.
//
// Comments that the completion reads as its own kinds are stored as plain
// comments whose text begins with two U+007F and the kind's number less 128
// ("\x7F\x7F2;" a word of several clauses, kind 130).
#ifndef QUIB_TOOLS_MKDIC_FWD_WRITER_H
#define QUIB_TOOLS_MKDIC_FWD_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/nsio.h"

namespace mkdic {

struct FwdComment {
  std::u16string text;                // at most 100 units
  std::vector<std::u16string> related;  // at most 5, each at most 100 units
};

struct FwdWord {
  std::string reading;  // reading code, at most 32 bytes
  std::u16string notation;
  uint32_t hinsi = 1;   // registration part of speech
  std::vector<FwdComment> comments;
};

struct FwdWriterOptions {
  std::string path;          // the dictionary file to make
  std::string title;         // Shift_JIS, at most 64 bytes
  std::u16string copyright;  // at most 64 units
  std::u16string guidance;   // at most 256 units
};

struct FwdWriterStats {
  size_t words = 0;
  size_t comments = 0;
  uint32_t fileSize = 0;
};

// Writes the words in the order given (readings need not be sorted). The
// host's tables must be set on the engine objects and its configuration
// must admit the target's folder. The file is made under a temporary name
// beside the target and renamed over it when complete; on failure nothing
// is left at the target path and `error` says what failed.
bool WriteFwdMatchDic(const std::vector<FwdWord>& words, const FwdWriterOptions& options,
                      NSIO_MNG* mng, FwdWriterStats* stats, std::string* error);

// The kind-130 comment of a word of several clauses: the notation's clause
// stops and the reading's (each without the leading 0), then the reading
// of each clause (half-width katakana, as the reading code reads).
FwdComment ClauseComment(const std::vector<size_t>& notationStops,
                         const std::vector<size_t>& readingStops,
                         const std::vector<std::u16string>& readingPieces);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_FWD_WRITER_H
