/*
 * Converts edict entries to Shift-JIS, sorts them by keyword and writes them as a pair of record
 * files, one of texts and one of index entries. The two are tied by number: an index entry's
 * original number is the number at the front of its text record, and number 1 belongs to the
 * header in both. All records are built in memory first, then each file is created, filled and
 * closed through the record manager. The index file's free text is written directly into the file
 * afterwards, so it needs the finished file.
 */
#include "tools/mkrefdic/record_dic_builder.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "modules/recordmgr/record_file.h"
#include "modules/recordmgr/recordmgr_entry.h"
#include "reference/wickett_layout.h"

namespace mkrefdic {

namespace {

using wickett::kIndexType1;

// Stores the low byte first whatever the host's byte order. The string must already reach past the
// last byte written, since nothing here makes it longer.
void Put16(std::string* r, int at, uint32_t v) {
  (*r)[static_cast<size_t>(at)] = static_cast<char>(v & 0xFF);
  (*r)[static_cast<size_t>(at) + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so the four bytes are little-endian too: 0x00010002 is stored as 02 00
// 01 00.
void Put32(std::string* r, int at, uint32_t v) {
  Put16(r, at, v & 0xFFFF);
  Put16(r, at + 2, v >> 16);
}

struct Entry {
  std::string keyword;   // Shift-JIS, padded to 32 bytes
  std::string keyword2;
  std::string text;
};

// A description of a file (fixed part, varying records) and of its keys:
// {first byte from 1, length, integer?}; every key takes equal values.
struct Described {
  uint8_t file[recordmgr::kFileDescSize] = {};
  std::vector<uint8_t> keys;
};
// Fills the descriptors byte by byte; whatever is not set stays zero. Positions count from 1, so
// callers add 1 to a layout offset. Only one byte is stored for a position or a length, so both
// must stay below 256, and `integer` needs one element for each field.
Described Describe(int fixed, const std::vector<std::pair<int, int>>& fields,
                   const std::vector<bool>& integer) {
  Described d;
  d.file[0] = static_cast<uint8_t>(fixed & 0xFF);
  d.file[1] = static_cast<uint8_t>(fixed >> 8);
  // 2048 is 0x0800, so its low byte, at index 2, is the zero already there and only the high byte,
  // 8, has to be set.
  d.file[3] = 2048 >> 8;
  d.file[4] = static_cast<uint8_t>(fields.size());
  d.file[10] = recordmgr::kFileVaryingLength;
  d.keys.assign(fields.size() * recordmgr::kKeyDescSize, 0);
  for (size_t k = 0; k < fields.size(); ++k) {
    uint8_t* key = &d.keys[k * recordmgr::kKeyDescSize];
    key[0] = static_cast<uint8_t>(fields[k].first);
    key[2] = static_cast<uint8_t>(fields[k].second);
    // Duplicates are needed: different headwords can share a reading, and the user number is left
    // zero in every index record.
    uint16_t flags = recordmgr::kKeyDuplicates;
    if (integer[k]) {
      flags |= recordmgr::kKeyTyped;
      key[10] = recordmgr::kTypeInteger;
    }
    key[4] = static_cast<uint8_t>(flags & 0xFF);
    key[5] = static_cast<uint8_t>(flags >> 8);
  }
  return d;
}

std::string Failed(const std::string& path, const char* what) {
  return path + ": " + what + " (record manager error " + std::to_string(RM_Error()) + ")";
}

// Makes a record file and writes the records into it.
bool WriteFile(const std::string& path, const Described& d, const std::string& word,
               const std::vector<std::string>& records, std::string* error) {
  // An empty word is passed as a null pointer, and the same value must go to both the create and
  // the open call.
  const char* w = word.empty() ? nullptr : word.c_str();
  if (RM_Create2(path.c_str(), d.file, d.file[4], d.keys.data(), w, recordmgr::kCreateReplace, 2) != 0) {
    *error = Failed(path, "cannot be made");
    return false;
  }
  const short h = RM_Open2(path.c_str(), w, recordmgr::kModeBuild, 500, 2);
  if (h < 0) {
    *error = Failed(path, "cannot be opened");
    return false;
  }
  bool ok = true;
  for (const std::string& r : records) {
    if (RM_Insert(h, r.data(), static_cast<int>(r.size()), 0) != 0) {
      *error = Failed(path, "refused a record");
      ok = false;
      break;
    }
  }
  // The file is closed even after a refused record. A failure here is reported only if nothing
  // failed before, so the first message is kept.
  if (RM_Close(h) != 0 && ok) {
    *error = Failed(path, "cannot be written");
    ok = false;
  }
  return ok;
}

// The file's free text at byte 64 (UTF-8, at most 63 bytes and a NUL).
bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  // The zeroed buffer and the limit of one byte less than its size guarantee the closing NUL. The
  // whole field is written, so no earlier bytes remain behind a short text.
  char field[wickett::kFileTextSize] = {};
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
  // There is no O_CREAT, so the file must already have been made by WriteFile.
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const bool ok = fd >= 0 && pwrite(fd, field, sizeof field, wickett::kFileTextOffset) ==
                                 static_cast<ssize_t>(sizeof field);
  if (fd >= 0) close(fd);
  if (!ok) *error = path + ": cannot write its text";
  return ok;
}

}  // namespace

bool BuildRecordDictionary(const std::vector<EdictEntry>& entries, const std::string& stem,
                           const std::string& name, const std::string& word,
                           RecordDicCounts* counts, std::string* error) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "no Shift-JIS converter";
    return false;
  }
  *counts = RecordDicCounts();
  std::vector<Entry> kept;
  for (const EdictEntry& e : entries) {
    std::string text;
    // Glosses are joined again with the separator of the source: "dog" and "hound" become
    // "dog/hound".
    for (const std::string& gloss : e.glosses) text += (text.empty() ? "" : "/") + gloss;
    Entry out;
    // A kana headword has no reading and so serves as both keywords. The sizes are checked after
    // conversion because the limits are in bytes: 32 bytes hold 16 double-byte characters. The
    // text limit comes from the 16-bit length stored in front of it.
    if (!Recode(cd, e.reading.empty() ? e.headword : e.reading, &out.keyword) ||
        !Recode(cd, e.headword, &out.keyword2) || !Recode(cd, text, &out.text) ||
        out.keyword.size() > wickett::kKeywordBytes || out.keyword2.size() > wickett::kKeywordBytes ||
        out.text.size() > 0xFFFF) {
      ++counts->leftOut;
      continue;
    }
    // The keys have a fixed length, so shorter keywords are filled up with zero bytes.
    out.keyword.resize(wickett::kKeywordBytes, '\0');
    out.keyword2.resize(wickett::kKeywordBytes, '\0');
    kept.push_back(std::move(out));
  }
  std::string title;
  const bool named = Recode(cd, name, &title);
  // Closed before the result is tested, so that both ways out release the converter.
  iconv_close(cd);
  if (!named) {
    *error = "the dictionary's name is not in Shift-JIS";
    return false;
  }
  // Index numbers follow the record manager's keyword order.
  recordmgr::KeyDesc keyword;
  keyword.length = wickett::kKeywordBytes;
  // Sorting uses the record manager's own comparison, so the numbers given below agree with its
  // key order. The sort is stable: entries with equal keywords keep their order in the source.
  std::stable_sort(kept.begin(), kept.end(), [&](const Entry& a, const Entry& b) {
    return recordmgr::CompareKey(keyword, reinterpret_cast<const uint8_t*>(a.keyword.data()),
                                 reinterpret_cast<const uint8_t*>(b.keyword.data())) < 0;
  });

  // The texts: record 1 the header, then one record an entry.
  std::vector<std::string> texts;
  std::string header(wickett::kHeaderRecord, '\0');
  Put32(&header, 0, 1);
  Put16(&header, 4, wickett::kHeaderCopy);
  std::memcpy(&header[wickett::kRecordHead], title.data(), std::min<size_t>(title.size(), 40));
  Put16(&header, wickett::kRecordHead + wickett::kHeaderIndexType, 1);
  texts.push_back(header);
  // The index: position 1 the header entry, then the keyword entries.
  std::vector<std::string> index;
  std::string head(kIndexType1.fixed, '\0');
  Put32(&head, kIndexType1.originalNumber, 1);
  index.push_back(head);
  for (size_t i = 0; i < kept.size(); ++i) {
    // Record 1 is the header, so the first entry (i = 0) gets record number 2 but index number 1.
    const uint32_t number = static_cast<uint32_t>(i) + 2;
    std::string record(wickett::kRecordHead, '\0');
    Put32(&record, 0, number);
    Put16(&record, 4, static_cast<uint32_t>(kept[i].text.size()));
    texts.push_back(record + kept[i].text);
    std::string entry(kIndexType1.fixed, '\0');
    entry.replace(kIndexType1.keyword, wickett::kKeywordBytes, kept[i].keyword);
    entry.replace(kIndexType1.keyword2, wickett::kKeywordBytes, kept[i].keyword2);
    Put32(&entry, kIndexType1.indexNumber, static_cast<uint32_t>(i) + 1);
    Put32(&entry, kIndexType1.originalNumber, number);
    index.push_back(entry);
  }
  // The only key of the text file is the record number, the four-byte integer that Put32 stores at
  // offset 0, which is position 1 here.
  const Described data = Describe(wickett::kRecordHead, {{1, 4}}, {true});
  // Keys in the engine's numbering: keyword, original number, second
  // keyword, user number, index number.
  const Described indexFile =
      Describe(kIndexType1.fixed,
               {{kIndexType1.keyword + 1, wickett::kKeywordBytes}, {kIndexType1.originalNumber + 1, 4},
                {kIndexType1.keyword2 + 1, wickett::kKeywordBytes}, {kIndexType1.userNumber + 1, 4},
                {kIndexType1.indexNumber + 1, 4}},
               {false, true, false, true, true});
  const std::string dataPath = stem + "D.DIC";
  const std::string indexPath = stem + "I.IDX";
  // The order matters for the last step, which reopens the index file after the record manager has
  // closed it. A failure stops the chain, and files already written stay.
  if (!WriteFile(dataPath, data, word, texts, error) ||
      !WriteFile(indexPath, indexFile, word, index, error) ||
      !WriteText(indexPath, name + " 索引ﾌｧｲﾙ", error)) {
    return false;
  }
  // Counts entries only, without the header records, and is set only when both files are complete.
  counts->written = static_cast<int>(kept.size());
  return true;
}

}  // namespace mkrefdic
