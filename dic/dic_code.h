// CDicCode: the reading-code table (table 2) of a dictionary file.
//
// 512 bytes on disk: 256 big-endian 16-bit codes, the code of byte value b
// at offset 2b. The double arrays of the blocks and of the two-sound table
// index their nodes by these codes (1 to 256), so the table is a
// permutation: the end mark 0xFD has the smallest code, the readings' most
// frequent bytes the next ones. A code of 0 marks a byte that cannot occur
// in a reading.
#ifndef QUIB_DIC_DIC_CODE_H
#define QUIB_DIC_DIC_CODE_H

#include "dic/dic_data.h"

constexpr DWORD kDicCodeTableSize = 512;
constexpr int kDicCodeCount = 256;
// The largest code: the double arrays look for a node's children within
// this distance of its BASE.
constexpr int kDicCodeMax = 256;

class CDicCode : public CDicTable {
 public:
  CDicCode();
  ~CDicCode() override;

  // Reads the table (at least 512 bytes of the area; the first 512 are
  // used). A table that is no permutation of codes (a code above 256, two
  // bytes with one code, or no code for the end mark) is damaged: last
  // error DICERR_DAMAGED, and the codes held before stay.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // The big-endian image of the codes, for writing.
  BYTE* GetData() override;
  // Loads a 512-byte big-endian image as it is (the built-in table); 0 and
  // nothing changes when it is no valid table.
  int SetDicCode(const BYTE* image);
  // Frees the buffer; every code becomes 0.
  int Init() override;

  // The code of a byte value.
  WORD GetDicCode(BYTE byte) const { return m_awCode[byte]; }

 private:
  static bool IsValidTable(const WORD* codes);

  WORD m_awCode[kDicCodeCount];  // native order
};

#endif  // QUIB_DIC_DIC_CODE_H
