// CCorrectHistory: the correction history, a record ring (CRing) in a
// 4,096-byte area that remembers how the user corrected mistyped readings.
//
// Every user makes a view on the stack, attaches it to the area with
// SetData (which places it on the newest record), works and drops it. The
// view differs from a plain ring only by its class signature, so a plain
// ring's image and a correction history's image are never taken for each
// other.
//
// Record content inside the ring (the ring frames it with its lengths):
//
//   offset   width  content
//        0       1  a = length of strYomi in bytes (1 to 255)
//        1       1  b = length of strCorrectYomi in bytes (1 to 255)
//        2       1  n = length of strHyoki in UTF-16 units (1 to 255)
//        3       1  nGokanLen
//        4       1  byHinsi
//        5       3  reserved, 0
//        8       a  strYomi
//    8 + a       b  strCorrectYomi
//  8 + a + b    2n  strHyoki, each unit big-endian
//
// Readings are byte strings in the reading code and are given with their
// length; they need no terminator.
#ifndef QUIB_CE_CORRECT_HISTORY_H
#define QUIB_CE_CORRECT_HISTORY_H

#include <string>
#include <vector>

#include "ce/ring.h"
#include "common/win_type.h"

class CCorrectHistory : public CRing {
 public:
  static constexpr DWORD kSignature = 0x1234567C;
  // Size of the area that the session, the desktop and the history file hold.
  static constexpr DWORD kAreaSize = 4096;
  static constexpr DWORD kRecordHeader = 8;
  static constexpr size_t kMaxText = 255;  // bytes of a reading, units of the notation

  // One correction as handed in and out.
  struct tag_Record {
    std::string strYomi;         // the reading as typed (reading code)
    std::string strCorrectYomi;  // the corrected reading
    std::u16string strHyoki;     // notation of the corrected word
    int nGokanLen = 0;           // stem length within strCorrectYomi
    BYTE byHinsi = 0;            // part-of-speech code, kept as it is
    int nIndex = 0;  // steps back from the newest record; filled by searches, never stored
  };

  // An index over all records: one list per value of the first byte of
  // strYomi, each from newest to oldest. Made by CreateSearchTable; the
  // caller owns it.
  struct SearchTable_tag {
    std::vector<tag_Record> List[256];
  };

  CCorrectHistory() = default;
  ~CCorrectHistory() override = default;

  DWORD GetClassSignature() const override;

  // Reads the current record (nIndex 0); 0 when it is not valid or its
  // lengths do not add up.
  int GetRecord(tag_Record& record) const;
  // Appends a correction as the newest record; 0 when it equals the newest
  // record, when a string is empty or too long, or when nGokanLen is 0 or
  // longer than the corrected reading.
  int AddRecord(const tag_Record& record);
  // Adds the record k steps back from the current position again as the
  // newest record.
  int Learn(int k);
  // Walks the ring from the newest record for the first record whose typed
  // reading matches the start of `reading`; leaves the view on it.
  int SearchByYomi(const unsigned char* reading, int length, tag_Record& record);
  // The same search over a table made by CreateSearchTable.
  int SearchByYomi(const unsigned char* reading, int length, tag_Record& record,
                   const SearchTable_tag& table) const;
  // Appends a copy of every readable record to the list of its first byte.
  int CreateSearchTable(SearchTable_tag& table);

 private:
  int ReadCurrent(tag_Record& record) const;
};

#endif  // QUIB_CE_CORRECT_HISTORY_H
