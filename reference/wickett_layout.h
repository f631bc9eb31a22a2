// The records of a record/index reference dictionary (three record files:
// stem + "I.IDX" index, stem + "D.DIC" original data, stem + "U.UDC" user
// data), as the record/index engine reads them and the dictionary builder
// writes them. Little-endian.
//
// Index entry: a fixed part (48 bytes for index type 0, 80 for type 1),
// then its entry data. Keywords are Shift-JIS, NUL-padded, at most 32
// bytes. Position 1 of an index holds a header entry with an empty keyword
// and index number 0; the keyword entries are numbered from 1 in keyword
// order.
// Data record: record number (4), text length (2), text. Record 1 of the
// original data file is the 52-byte dictionary header; the engine keeps its
// bytes 6-51 (the header copy), whose bytes 42-43 hold the index type and
// 44-45 the example flag.
#ifndef QUIB_REFERENCE_WICKETT_LAYOUT_H
#define QUIB_REFERENCE_WICKETT_LAYOUT_H

namespace wickett {

constexpr int kKeywordBytes = 32;

struct IndexLayout {
  int fixed;
  int keyword;
  int keyword2;  // -1: none (index type 0)
  int indexNumber;
  int originalNumber;
  int userNumber;
  int status;
  int dataSize;
};
constexpr IndexLayout kIndexType0 = {48, 0, -1, 32, 36, 40, 44, 46};
constexpr IndexLayout kIndexType1 = {80, 0, 32, 64, 68, 72, 76, 78};
inline const IndexLayout& LayoutOf(int indexType) { return indexType ? kIndexType1 : kIndexType0; }

// Key numbers of the index file: the keyword, the original record number,
// the second keyword, the user record number, the index number (type 1);
// type 0 has the keyword, the original record number and the index number.
constexpr int kKeyKeyword = 0;
constexpr int kKeyKeyword2 = 2;
inline int IndexNumberKey(int indexType) { return indexType ? 4 : 2; }

// Status bits of an index entry.
constexpr int kStatusUserText = 0x0001;
constexpr int kStatusRemoved = 0x0002;

constexpr int kRecordHead = 6;
constexpr int kHeaderRecord = 52;
constexpr int kHeaderCopy = 46;  // bytes 6-51 of the header record
constexpr int kHeaderIndexType = 42;  // in the header copy
constexpr int kHeaderExample = 44;

// The free text at byte 64 of a record file (the record manager does not
// check it): the index file's names the dictionary, which the user file,
// made on the first write, takes over with its own kind.
constexpr int kFileTextOffset = 64;
constexpr int kFileTextSize = 64;

}  // namespace wickett

#endif  // QUIB_REFERENCE_WICKETT_LAYOUT_H
