// CCmnHeader: the 128-byte common header at the start of every dictionary
// file (and of the core's text-palette data files).
//
// Image (all numbers big-endian; bytes that no field names are written as
// zero):
//   0   8  file id, ASCII, NUL-padded ("DIC" in every dictionary file)
//   8   8  file detail, ASCII, NUL-padded ("QUIB20", "QUIB", ...)
//  16   2  reserved
//  18   1  dictionary id: high byte of the format version word (0)
//  19   1  version: low byte of the format version word
//  20   1  batch number (the kind test's sub-kind)
//  21   3  creation date, packed BCD: year % 100, month, day
//  24   7  reserved
//  31   1  header mark, 1 when written
//  32   8  carried field: kept by a reader, written back unchanged
//  40  20  reserved
//  60   4  format magic 19 89 02 22
//  64  64  comment: the dictionary's title, Shift-JIS, NUL-padded (may
//          fill the field without a terminator)
#ifndef QUIB_DIC_CMN_HEADER_H
#define QUIB_DIC_CMN_HEADER_H

#include "dic/dic_data.h"

constexpr DWORD kCmnHeaderSize = 128;
constexpr size_t kCmnHeaderIdSize = 8;
constexpr size_t kCmnHeaderCommentSize = 64;

class CCmnHeader : public CDicData {
 public:
  CCmnHeader();
  ~CCmnHeader() override;

  // Loads the fields from a 128-byte image; bytes 16-17, 24-31 and 40-63
  // are not kept.
  void SetData(const BYTE* image);
  // Writes the 128-byte image of the fields into `out`; returns `out`.
  BYTE* GetData(BYTE* out) const;
  using CDicData::GetData;

  // Seeks to `offset`, reads `size` bytes (at most 128) and loads them; the
  // fields stay unchanged when the seek or read fails.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Seeks to `offset` and writes `size` bytes (at most 128) of the image.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;

  // Copy exactly that many bytes into the field (callers pass zero-padded
  // buffers).
  void SetMVFileID(const BYTE* id);
  void SetMVFileDetail(const BYTE* detail);
  void SetComment(const BYTE* comment);
  // Stores the date as packed BCD, the year taken modulo 100.
  void SetDate(DWORD year, DWORD month, DWORD day);
  // The format version word is the dictionary id and the version byte.
  void SetVersionWord(WORD version);
  void SetBatchNo(BYTE batch);

  // 1 when the file id, as a NUL-terminated string, is "DIC".
  int IsMvDic() const;
  // 1 when the file detail begins with "QUIB".
  int IsQuibDic() const;

  const BYTE* GetMVFileID() const { return m_abyFileID; }
  const BYTE* GetMVFileDetail() const { return m_abyFileDetail; }
  const BYTE* GetComment() const { return m_abyComment; }
  const BYTE* GetDate() const { return m_abyDate; }
  BYTE GetDicID() const { return static_cast<BYTE>(m_dwDicID); }
  BYTE GetVersion() const { return static_cast<BYTE>(m_dwVersion); }
  WORD GetVersionWord() const { return static_cast<WORD>((m_dwDicID << 8) | m_dwVersion); }
  BYTE GetBatchNo() const { return static_cast<BYTE>(m_dwBatchNo); }

 private:
  BYTE m_abyFileID[kCmnHeaderIdSize];
  BYTE m_abyFileDetail[kCmnHeaderIdSize];
  BYTE m_abyComment[kCmnHeaderCommentSize];
  DWORD m_dwDicID;  // one byte each
  DWORD m_dwVersion;
  DWORD m_dwBatchNo;
  BYTE m_abyDate[3];
  BYTE m_abyCarried[8];
};

#endif  // QUIB_DIC_CMN_HEADER_H
