// The writer: the dictionary model into a system-dictionary file, written
// with the dictionary engine's own file code.
//
// The file is the main system dictionary of a dictionary set: format
// version 15 with compact part-of-speech data (the plain version-160 form
// keeps only a registration number and cannot hold every class the lexicon
// has), user flag 0, system-dictionary type 0 (the standard system
// dictionary) and kind number 20. Steps:
//   1. the engine makes a new, empty dictionary (CDicFile::WriteNewFile);
//   2. the table areas in front of the blocks are sized from the model's
//      counts, so that no table grows while records are stored;
//   3. the engine converts it to version 15 (CDicFile::ConvertDic);
//   4. every record is built with the engine's record and word classes and
//      stored in key order (CDicFile::AppendRecord), which splits a full
//      block keeping the first half full;
//   5. the free space that the stores leave between blocks is collected
//      (CDicFile::GabCollect) and the header marked as not updated;
//   6. the file is opened again for reading and its counts taken.
// The words of a reading are stored in the model's order, which is the
// candidate order: no record carries a candidate-order block.
//
// The file is written under a temporary name beside the target and renamed
// over it only when complete, so a build cut off part-way never leaves a
// file that looks finished.
#ifndef QUIB_TOOLS_MKDIC_DIC_WRITER_H
#define QUIB_TOOLS_MKDIC_DIC_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/nsio.h"
#include "tools/mkdic/dic_model.h"

class CDicRecord;
class CTangoInfoEdit;

namespace mkdic {

struct WriterOptions {
  std::string path;   // the dictionary file to make
  std::string title;  // the title field (at most 64 bytes of ASCII)
  std::u16string copyright;  // at most 64 units
  std::u16string guidance;   // at most 256 units
  // The replacement-rule block (tools/mkcontext), stored as table 8; empty:
  // none.
  std::vector<uint8_t> ruleBlock;
  // The usage-example block (tools/mkdic/example_block.h), stored as table
  // 7; empty: none.
  std::vector<uint8_t> exampleBlock;
};

// What the writer made.
struct WriterStats {
  size_t records = 0;
  size_t words = 0;
  size_t blocks = 0;
  size_t hinOrRows = 0;    // distinct part-of-speech summaries (table 13)
  size_t nionEntries = 0;  // two-byte readings (table 12)
  uint32_t nionBytes = 0;  // bytes of table 12's content
  uint32_t fileSize = 0;
  uint32_t unsafePlacements = 0;  // block stores that could not avoid used space
  double seconds = 0;
};

// Makes the dictionary word of `word` under `reading` (reading code, NUL
// terminated): its notation coded as the engine codes registered words
// (size code 0 or 1 when it is the reading in katakana or hiragana), the
// compact part-of-speech data of the model, system kind, and field data
// holding the word's context groups and cost byte when it has them. False with a message when
// the engine refuses the notation or the part of speech.
bool MakeDicWord(const std::string& reading, const DicWord& word, CTangoInfoEdit* out,
                 std::string* error);

// The field data of a word that carries only its cost byte.
constexpr DWORD kCostFieldSize = 3;
void CostFieldData(uint8_t cost, BYTE* out);
// The whole field data of a word: the header, its context groups and its
// cost byte; empty for a word with neither.
std::vector<BYTE> FieldData(const DicWord& word);

// Makes the record of one reading, its words in the model's order. False
// with a message for a reading the engine refuses as a key, or a record
// that holds more words than a record can.
bool MakeDicRecord(const DicRecord& record, CDicRecord* out, std::string* error);

// Puts a finished dictionary file in place of `path`: readable by every
// user (a system dictionary holds nothing private, and the engine makes its
// files for their owner alone), then renamed over the old one. False, with a
// message, when either step fails.
bool PublishDictionary(const std::string& temporary, const std::string& path, std::string* error);

// Writes the model. The host's tables must be set on the engine objects
// (MV_SetCommonFuncTable), and the host's configuration must admit the
// target's folder. On failure nothing is left at the target path (an
// older file there stays) and `error` says what failed.
bool WriteSystemDic(const DicModel& model, const WriterOptions& options, NSIO_MNG* mng,
                    WriterStats* stats, std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_DIC_WRITER_H
