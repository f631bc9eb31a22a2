#include "dic/cmn_header.h"

#include <cstring>

#include "dic/quib_file.h"

namespace {

constexpr size_t kOffsetDetail = 8;
constexpr size_t kOffsetDicID = 18;
constexpr size_t kOffsetVersion = 19;
constexpr size_t kOffsetBatch = 20;
constexpr size_t kOffsetDate = 21;
constexpr size_t kOffsetMark = 31;
constexpr size_t kOffsetCarried = 32;
constexpr size_t kOffsetMagic = 60;
constexpr size_t kOffsetComment = 64;
const BYTE kFormatMagic[4] = {0x19, 0x89, 0x02, 0x22};

BYTE Bcd(DWORD value) { return static_cast<BYTE>(((value / 10) % 10) << 4 | (value % 10)); }

}  // namespace

CCmnHeader::CCmnHeader()
    : m_abyFileID(),
      m_abyFileDetail(),
      m_abyComment(),
      m_dwDicID(0),
      m_dwVersion(0),
      m_dwBatchNo(0),
      m_abyDate(),
      m_abyCarried() {}

CCmnHeader::~CCmnHeader() = default;

void CCmnHeader::SetData(const BYTE* image) {
  memcpy(m_abyFileID, image, sizeof m_abyFileID);
  memcpy(m_abyFileDetail, image + kOffsetDetail, sizeof m_abyFileDetail);
  m_dwDicID = image[kOffsetDicID];
  m_dwVersion = image[kOffsetVersion];
  m_dwBatchNo = image[kOffsetBatch];
  memcpy(m_abyDate, image + kOffsetDate, sizeof m_abyDate);
  memcpy(m_abyCarried, image + kOffsetCarried, sizeof m_abyCarried);
  memcpy(m_abyComment, image + kOffsetComment, sizeof m_abyComment);
}

BYTE* CCmnHeader::GetData(BYTE* out) const {
  memset(out, 0, kCmnHeaderSize);
  memcpy(out, m_abyFileID, sizeof m_abyFileID);
  memcpy(out + kOffsetDetail, m_abyFileDetail, sizeof m_abyFileDetail);
  out[kOffsetDicID] = static_cast<BYTE>(m_dwDicID);
  out[kOffsetVersion] = static_cast<BYTE>(m_dwVersion);
  out[kOffsetBatch] = static_cast<BYTE>(m_dwBatchNo);
  memcpy(out + kOffsetDate, m_abyDate, sizeof m_abyDate);
  out[kOffsetMark] = 1;
  memcpy(out + kOffsetCarried, m_abyCarried, sizeof m_abyCarried);
  memcpy(out + kOffsetMagic, kFormatMagic, sizeof kFormatMagic);
  memcpy(out + kOffsetComment, m_abyComment, sizeof m_abyComment);
  return out;
}

int CCmnHeader::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size == 0 || size > kCmnHeaderSize) return 0;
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
  m_bChanged = 0;
  return 1;
}

void CCmnHeader::SetMVFileID(const BYTE* id) { memcpy(m_abyFileID, id, sizeof m_abyFileID); }

void CCmnHeader::SetMVFileDetail(const BYTE* detail) {
  memcpy(m_abyFileDetail, detail, sizeof m_abyFileDetail);
}

void CCmnHeader::SetComment(const BYTE* comment) {
  memcpy(m_abyComment, comment, sizeof m_abyComment);
}

void CCmnHeader::SetDate(DWORD year, DWORD month, DWORD day) {
  m_abyDate[0] = Bcd(year % 100);
  m_abyDate[1] = Bcd(month);
  m_abyDate[2] = Bcd(day);
}

void CCmnHeader::SetVersionWord(WORD version) {
  m_dwDicID = version >> 8;
  m_dwVersion = version & 0xFF;
}

void CCmnHeader::SetBatchNo(BYTE batch) { m_dwBatchNo = batch; }

int CCmnHeader::IsMvDic() const { return memcmp(m_abyFileID, "DIC", 4) == 0 ? 1 : 0; }

int CCmnHeader::IsQuibDic() const { return memcmp(m_abyFileDetail, "QUIB", 4) == 0 ? 1 : 0; }
