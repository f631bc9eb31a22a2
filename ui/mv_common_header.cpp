/*
 * Keeps a data file's header as fields, filled from a 128-byte image and written back to one. The
 * setters copy whole fixed-size fields and ignore null, and the comparisons read a field as text
 * up to its first NUL. Only SetData converts anything: the UTF-16 comment of one kind of file
 * becomes Shift-JIS.
 */
#include "ui/mv_common_header.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/winnls.h"

namespace {

// A NUL-padded field as a text.
std::string FieldText(const BYTE* field, size_t size) {
  const char* text = reinterpret_cast<const char*>(field);
  // A field that fills all its bytes has no terminator, so the length is bounded by the size.
  return std::string(text, strnlen(text, size));
}

bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

CMvCommonHeader::CMvCommonHeader() : m_Fields() {}

CMvCommonHeader::~CMvCommonHeader() = default;

void CMvCommonHeader::SetData(const BYTE* image) {
  ReadCmnHeaderImage(image, &m_Fields);
  if (strcasecmp(FieldText(m_Fields.fileId, sizeof m_Fields.fileId).c_str(), "DSY") != 0) return;
  // One unit more than the comment holds stays zero and ends the text for the conversion.
  WCHAR units[kCmnImageCommentSize / 2 + 1] = {};
  for (size_t i = 0; i < kCmnImageCommentSize / 2; ++i) {
    // The high byte comes first: 0x30, 0x42 gives 0x3042.
    units[i] = static_cast<WCHAR>(m_Fields.comment[2 * i] << 8 | m_Fields.comment[2 * i + 1]);
  }
  char sjis[2 * kCmnImageCommentSize + 1] = {};
  if (WideCharToMultiByte(CP_SJIS, 0, units, -1, sjis, sizeof sjis, nullptr, nullptr) <= 0) sjis[0] = 0;
  // Cut to the field at a character boundary.
  size_t n = 0;
  while (sjis[n]) {
    const size_t step = LeadByte(static_cast<unsigned char>(sjis[n])) && sjis[n + 1] ? 2 : 1;
    // With 63 bytes taken, a two-byte character would make 65, so the text ends at 63 and the last
    // byte stays zero.
    if (n + step > kCmnImageCommentSize) break;
    n += step;
  }
  std::memset(m_Fields.comment, 0, sizeof m_Fields.comment);
  std::memcpy(m_Fields.comment, sjis, n);
}

BYTE* CMvCommonHeader::GetData(BYTE* out) const {
  WriteCmnHeaderImage(m_Fields, out);
  return out;
}

int CMvCommonHeader::CheckData() const {
  return (m_Fields.version || m_Fields.batch) && m_Fields.fileId[0] && m_Fields.detail[0] &&
                 m_Fields.comment[0] && m_Fields.date[2]
             ? 1
             : 0;
}

void CMvCommonHeader::SetDate(WORD year, WORD month, WORD day) {
  m_Fields.date[0] = CmnHeaderBcd(year % 100u);
  m_Fields.date[1] = CmnHeaderBcd(month);
  m_Fields.date[2] = CmnHeaderBcd(day);
}

void CMvCommonHeader::SetComment(const BYTE* comment) {
  if (comment) std::memcpy(m_Fields.comment, comment, sizeof m_Fields.comment);
}

void CMvCommonHeader::SetMVFileID(const BYTE* id) {
  if (id) std::memcpy(m_Fields.fileId, id, sizeof m_Fields.fileId);
}

void CMvCommonHeader::SetMVFileDetail(const BYTE* detail) {
  if (detail) std::memcpy(m_Fields.detail, detail, sizeof m_Fields.detail);
}

// Case counts here, unlike in the "DSY" test of SetData.
int CMvCommonHeader::CompareFileID(const char* text) const {
  return text && FieldText(m_Fields.fileId, sizeof m_Fields.fileId) == text ? 1 : 0;
}

int CMvCommonHeader::CompareFileDetail(const char* text) const {
  return text && FieldText(m_Fields.detail, sizeof m_Fields.detail) == text ? 1 : 0;
}

int CMvCommonHeader::CompareComment(const char* text) const {
  return text && FieldText(m_Fields.comment, sizeof m_Fields.comment) == text ? 1 : 0;
}
