// CCmnHeader: the 128-byte common header at the start of every dictionary
// file, over the common layout of platform/cmn_header_image.h (the file id
// is "DIC" in every dictionary file; the dictionary id and version byte form
// the format version word; the comment holds the dictionary's title in
// Shift-JIS).
#ifndef QUIB_DIC_CMN_HEADER_H
#define QUIB_DIC_CMN_HEADER_H

#include "dic/dic_data.h"
#include "platform/cmn_header_image.h"

constexpr DWORD kCmnHeaderSize = kCmnImageSize;
constexpr size_t kCmnHeaderIdSize = kCmnImageIdSize;
constexpr size_t kCmnHeaderCommentSize = kCmnImageCommentSize;
// The version bytes of the two formats a dictionary file is written in: the
// standard one and the plain (text) one.
constexpr BYTE kVersionStandard = 15;
constexpr BYTE kVersionPlain = 160;

class CCmnHeader : public CDicData {
 public:
  CCmnHeader();
  ~CCmnHeader() override;

  // Loads the fields from a 128-byte image; bytes 16-17, 24-31 and 40-59
  // are not kept, and the format mark is written whatever was read.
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

  const BYTE* GetMVFileID() const { return m_Fields.fileId; }
  const BYTE* GetMVFileDetail() const { return m_Fields.detail; }
  const BYTE* GetComment() const { return m_Fields.comment; }
  const BYTE* GetDate() const { return m_Fields.date; }
  BYTE GetDicID() const { return m_Fields.dicId; }
  BYTE GetVersion() const { return m_Fields.version; }
  WORD GetVersionWord() const { return static_cast<WORD>((m_Fields.dicId << 8) | m_Fields.version); }
  BYTE GetBatchNo() const { return m_Fields.batch; }

 private:
  CmnHeaderFields m_Fields;
};

#endif  // QUIB_DIC_CMN_HEADER_H
