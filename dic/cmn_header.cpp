/*
 * Keeps a dictionary file's header as fields and turns them into a byte image and back. Read and
 * Write go through SetData and GetData, so file and memory images share one layout.
 */
#include "dic/cmn_header.h"

#include <cstring>

#include "dic/quib_file.h"

CCmnHeader::CCmnHeader() : m_Fields() {}

CCmnHeader::~CCmnHeader() = default;

void CCmnHeader::SetData(const BYTE* image) { ReadCmnHeaderImage(image, &m_Fields); }

BYTE* CCmnHeader::GetData(BYTE* out) const {
  WriteCmnHeaderImage(m_Fields, out);
  return out;
}

int CCmnHeader::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size == 0 || size > kCmnHeaderSize) return 0;
  // Zeroed because a size below 128 fills only the front; fields past it then load from zero
  // bytes, not stack contents.
  BYTE image[kCmnHeaderSize] = {};
  if (!file.Seek(offset) || !file.Read(image, size)) return 0;
  SetData(image);
  return 1;
}

int CCmnHeader::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (size == 0 || size > kCmnHeaderSize) return 0;
  BYTE image[kCmnHeaderSize];
  GetData(image);
  if (!file.Seek(offset) || !file.Write(image, size)) return 0;
  // Reached only when seek and write both succeed, so a failure leaves the flag as it was.
  m_bChanged = 0;
  return 1;
}

void CCmnHeader::SetMVFileID(const BYTE* id) { memcpy(m_Fields.fileId, id, sizeof m_Fields.fileId); }

void CCmnHeader::SetMVFileDetail(const BYTE* detail) {
  memcpy(m_Fields.detail, detail, sizeof m_Fields.detail);
}

void CCmnHeader::SetComment(const BYTE* comment) {
  memcpy(m_Fields.comment, comment, sizeof m_Fields.comment);
}

void CCmnHeader::SetDate(DWORD year, DWORD month, DWORD day) {
  m_Fields.date[0] = CmnHeaderBcd(year % 100);
  m_Fields.date[1] = CmnHeaderBcd(month);
  m_Fields.date[2] = CmnHeaderBcd(day);
}

// 0x010F gives dictionary id 1 and version 15.
void CCmnHeader::SetVersionWord(WORD version) {
  m_Fields.dicId = static_cast<BYTE>(version >> 8);
  m_Fields.version = static_cast<BYTE>(version & 0xFF);
}

void CCmnHeader::SetBatchNo(BYTE batch) { m_Fields.batch = batch; }

// The fourth byte compared is the terminator, so "DICT" does not match.
int CCmnHeader::IsMvDic() const { return memcmp(m_Fields.fileId, "DIC", 4) == 0 ? 1 : 0; }

int CCmnHeader::IsQuibDic() const { return memcmp(m_Fields.detail, "QUIB", 4) == 0 ? 1 : 0; }
