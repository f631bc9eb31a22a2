// CDicIchion: the one-sound table (table 1) of a dictionary file.
//
// For every reading of one byte b it gives the part-of-speech order number
// and the append info of its record, so that the analyser's most frequent
// lookups need no block. 768 bytes on disk: 256 append-info bytes (offset
// b), then 256 big-endian 16-bit order numbers (offset 256 + 2b), 0xFFFF
// where the reading has no record.
#ifndef QUIB_DIC_DIC_ICHION_H
#define QUIB_DIC_DIC_ICHION_H

#include "dic/dic_data.h"

constexpr DWORD kDicIchionSize = 768;
// Order number of a reading without a record.
constexpr WORD kDicIchionNone = 0xFFFF;

class CDicIchion : public CDicTable {
 public:
  CDicIchion();
  ~CDicIchion() override;

  // Info bytes 0, order numbers 0xFFFF; 1.
  int Init() override;
  // Reads `size` bytes (at most 768) and loads both arrays; the entries a
  // shorter area does not hold stay empty.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes the 768-byte image (at most `size` bytes) when the table
  // changed; succeeds without writing otherwise.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;

  // Store one entry; the table counts as changed only when the value
  // differs.
  void ChangeIchion(BYTE byte, WORD value);
  void ChangeAppInfo(BYTE byte, BYTE info);
  WORD GetIchion(BYTE byte) const { return m_awIchion[byte]; }
  BYTE GetAppInfo(BYTE byte) const { return m_abyAppInfo[byte]; }

  // The 768-byte image of the fields, and the fields of an image.
  BYTE* GetData(BYTE* out) const;
  using CDicTable::GetData;
  void SetData(const BYTE* image);
  // Loads both arrays as they are.
  void SetIchionDic(const BYTE* infos, const WORD* values);

 private:
  BYTE m_abyAppInfo[256];
  WORD m_awIchion[256];
};

#endif  // QUIB_DIC_DIC_ICHION_H
