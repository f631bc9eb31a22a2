// A record file in memory (the format of recordmgr_api.h): read and checked
// whole, kept in position order, written whole and atomically.
#ifndef QUIB_MODULES_RECORDMGR_RECORD_FILE_H
#define QUIB_MODULES_RECORDMGR_RECORD_FILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "modules/api/recordmgr_api.h"

namespace recordmgr {

struct KeyDesc {
  uint16_t start = 1;  // first byte in the record, from 1
  uint16_t length = 0;
  uint16_t flags = 0;
  uint8_t type = kTypeText;
  uint8_t raw[kKeyDescSize] = {};  // as given, written back as it was
};

struct Record {
  uint32_t position = 0;
  std::string bytes;
};

struct RecordFile {
  uint16_t fixedLength = 0;
  uint16_t pageSize = 0;
  uint16_t fileFlags = 0;
  uint32_t nextPosition = 1;
  uint16_t wordKind = 0;
  uint8_t salt[16] = {};
  uint8_t digest[16] = {};
  uint8_t text[kTextSize] = {};
  std::vector<KeyDesc> keys;
  std::vector<Record> records;  // in position order
};

// Checks a file description and key descriptions for a new file; kErrNone
// or kErrArgument.
int DescribeFile(const uint8_t* fileDesc, int keyCount, const uint8_t* keyDescs, RecordFile* out);

// Parses and checks a whole file image; kErrNone or kErrDamaged.
int ParseFile(const std::string& image, RecordFile* out);
std::string FormatFile(const RecordFile& file);

// Reads a file whole: kErrNone, kErrNoFile or kErrIo.
int ReadWhole(const std::string& path, std::string* out);
// Writes a file atomically (temporary file in the same folder, flushed,
// renamed over `path`); kErrNone or kErrIo.
int WriteAtomically(const std::string& path, const std::string& image);

// Sets the open word (none for a null or empty word), with a new salt.
void SetWord(RecordFile* file, const char* word);
// Whether `word` opens the file.
bool WordOpens(const RecordFile& file, const char* word);

// Whether a record can hold the file's keys: at least the fixed length, at
// most the fixed length alone unless records vary in length.
bool RecordFits(const RecordFile& file, size_t length);

// Compares two values of `key`, each its `length` bytes: <0, 0, >0.
int CompareKey(const KeyDesc& key, const uint8_t* a, const uint8_t* b);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace recordmgr

#endif  // QUIB_MODULES_RECORDMGR_RECORD_FILE_H
