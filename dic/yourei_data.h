// CYoureiData: the usage-example block (table 7) of a system dictionary.
//
// After the word rotation is undone the block reads, numbers big-endian:
//    0   4  total size of the block in bytes
//    4   2  format word; its high byte must be 13
//    6   2  not used
//    8   4  offset of the text area from the start of the block
//   12   2  first entry number
//   14   2  last entry number
//   16      index: per entry number from the first to the last, the start
//           of its texts in the text area in 16-bit units, then one more
//           value, the end of the last entry (4 bytes each)
//   text    16-bit text units, big-endian: per entry, example pairs of two
//           texts, each ended by a 0 unit
// The text units are turned into native order when the block is copied,
// since the pairs are handed out by reference as UTF-16 strings.
#ifndef QUIB_DIC_YOUREI_DATA_H
#define QUIB_DIC_YOUREI_DATA_H

#include "common/win_type.h"

struct tagYOUREICMNTGET;

class CYoureiData {
 public:
  CYoureiData();
  virtual ~CYoureiData();
  CYoureiData(const CYoureiData&) = delete;
  CYoureiData& operator=(const CYoureiData&) = delete;

  // Copies the block of `available` bytes (its own size word must lie
  // within them) into a buffer of its size rounded down to 1024 plus 1024,
  // zero after it, and marks it loaded. 1 when the block is valid: format
  // 13, a first entry number that is not 0 and below the last, and an
  // index and a text area inside the block.
  int InitYoureiCmntData(const BYTE* block, DWORD available);
  // The n-th example pair (from 1) of an entry: `pair` receives references
  // to its two texts inside the copy, valid while the object lives and is
  // not loaded again. 0 when the block is not loaded or not valid, the
  // record is missing, the entry or n is 0 or outside the block, or the
  // pair does not lie wholly inside the entry.
  int GetYoureiCmntData(tagYOUREICMNTGET* pair, DWORD entry, DWORD n) const;

  int IsLoaded() const { return m_bLoaded; }
  int IsValid() const { return m_bValid; }
  DWORD GetBufferSize() const { return m_dwBufferSize; }

 private:
  void Free();
  // The index value at position i, in units.
  DWORD IndexAt(DWORD i) const;

  int m_bLoaded;
  int m_bValid;
  WCHAR* m_pUnits;  // owned copy of the block
  BYTE* m_pData;    // the same as bytes
  DWORD m_dwBufferSize;
  DWORD m_dwSize;  // the block's size
  WORD m_wFormat;
  WORD m_wReserved;
  WORD m_wFirst;
  WORD m_wLast;
  DWORD m_dwIndex;      // offset of the index in the copy
  DWORD m_dwText;       // offset of the text area in the copy
  DWORD m_dwTextUnits;  // units of the text area inside the block
};

#endif  // QUIB_DIC_YOUREI_DATA_H
