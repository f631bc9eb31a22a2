// CDicNion: the two-sound table (table 12) of a dictionary file.
//
// For every reading of two bytes it gives the part-of-speech order number,
// a flag and the append info of its record, so that such readings need no
// block. Three parts one after the other, big-endian:
//   double array  a trie like a block's (CDicBcNion) over the readings with
//                 the end mark; a leaf's BASE is minus an entry number
//                 (from 1); node 0 = (highest node, number of entries).
//                 Its size is the dictionary header's word at bytes 92-93.
//   values        2 bytes per entry: bit 15 the record's flag, bits 0-14
//                 the order number
//   infos         1 byte per entry: the append info
// The number of entries is the header's word at bytes 94-95. An entry with
// value 0xFFFF and info 0xFF is free and is reused.
#ifndef QUIB_DIC_DIC_NION_H
#define QUIB_DIC_DIC_NION_H

#include "dic/dic_bc_nion.h"
#include "dic/dic_data.h"

class CDicCode;

class CDicNion : public CDicTable {
 public:
  CDicNion();
  ~CDicNion() override;

  // No entries, size 0, and an empty double array in an 8192-byte buffer;
  // 0 when memory runs out.
  int Init() override;
  // The two header words, given before Read.
  void SetNionDaSize(WORD size) { m_wBcSize = size; }
  void SetNionKosu(WORD count) { m_wCount = count; }
  WORD GetNionDaSize() const { return m_wBcSize; }
  WORD GetNionKosu() const { return m_wCount; }

  // Reads the table from an area of `size` bytes. The double array's size
  // comes from the array itself and must fit the area (else last error DICERR_DAMAGED);
  // the count is cut to the entries the rest of the area holds, and the
  // keys of the entries cut off are dropped.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes the double array and the entries when the table changed; 0
  // when they do not fit the area of `size` bytes (it must grow first).
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;

  // 1 when the reading has an entry in use: its order number (bits 0-14),
  // its info byte and its flag (bit 15).
  int Search(const BYTE* reading, const CDicCode& codes, WORD& value, BYTE& info, int& flag) const;
  // Enters or replaces the entry of a reading; 0 with the double array's
  // error as the last error when the key cannot be inserted.
  int Append(const BYTE* reading, const CDicCode& codes, WORD value, BYTE info, int flag);
  // Frees the entry of a reading (the count drops when it was the last
  // entry); nothing for a reading without one. 1.
  int Delete(const BYTE* reading, const CDicCode& codes);

  // The bytes the table takes: double array, values and infos.
  DWORD GetTableSize() const { return m_wBcSize + 3u * m_wCount; }
  const CDicBcNion& GetBc() const { return m_Bc; }

 private:
  // The key of a reading: its bytes and the end mark (added when missing).
  static int MakeKey(const BYTE* reading, BYTE* key);
  int Resize(WORD count);
  void Updated();

  CDicBcNion m_Bc;
  WORD* m_pValues;  // owned; m_wCapacity entries
  BYTE* m_pInfos;
  WORD m_wCapacity;
  WORD m_wCount;
  WORD m_wBcSize;  // bytes of the double array
};

#endif  // QUIB_DIC_DIC_NION_H
