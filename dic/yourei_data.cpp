#include "dic/yourei_data.h"

#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "dic/dic_bytes.h"

namespace {
constexpr DWORD kYoureiHeaderSize = 16;
constexpr DWORD kBufferStep = 1024;
constexpr BYTE kFormat = 13;
}  // namespace

CYoureiData::CYoureiData()
    : m_bLoaded(0),
      m_bValid(0),
      m_pUnits(nullptr),
      m_pData(nullptr),
      m_dwBufferSize(0),
      m_dwSize(0),
      m_wFormat(0),
      m_wReserved(0),
      m_wFirst(0),
      m_wLast(0),
      m_dwIndex(0),
      m_dwText(0),
      m_dwTextUnits(0) {}

CYoureiData::~CYoureiData() { Free(); }

void CYoureiData::Free() {
  delete[] m_pUnits;
  m_pUnits = nullptr;
  m_pData = nullptr;
  m_dwBufferSize = 0;
  m_bLoaded = 0;
  m_bValid = 0;
}

int CYoureiData::InitYoureiCmntData(const BYTE* block, DWORD available) {
  Free();
  if (block == nullptr || available < kYoureiHeaderSize) return 0;
  DWORD size = Byte2Dword_BE(block);
  // The block's own size word is outside input: it must lie within what the
  // table holds and cover the fixed header.
  if (size < kYoureiHeaderSize || size > available) return 0;
  DWORD bufferSize = size / kBufferStep * kBufferStep + kBufferStep;
  // Held as units, so that the texts handed out are UTF-16 strings.
  WCHAR* units = new (std::nothrow) WCHAR[bufferSize / 2]();
  if (units == nullptr) return 0;
  m_pUnits = units;
  m_pData = reinterpret_cast<BYTE*>(units);
  memcpy(m_pData, block, size);
  m_dwBufferSize = bufferSize;
  m_bLoaded = 1;
  m_dwSize = size;
  m_wFormat = Byte2Word_BE(m_pData + 4);
  m_wReserved = Byte2Word_BE(m_pData + 6);
  m_dwText = Byte2Dword_BE(m_pData + 8);
  m_wFirst = Byte2Word_BE(m_pData + 12);
  m_wLast = Byte2Word_BE(m_pData + 14);
  m_dwIndex = kYoureiHeaderSize;
  if ((m_wFormat >> 8) != kFormat || m_wFirst == 0 || m_wFirst >= m_wLast) return 0;
  DWORD indexEnd = m_dwIndex + 4u * (static_cast<DWORD>(m_wLast - m_wFirst) + 2);
  // The texts are handed out as UTF-16 strings: the area starts on a unit.
  if (indexEnd > size || m_dwText < kYoureiHeaderSize || m_dwText > size || m_dwText % 2 != 0) {
    return 0;
  }
  m_dwTextUnits = (size - m_dwText) / 2;
  WCHAR* text = m_pUnits + m_dwText / 2;
  for (DWORD i = 0; i < m_dwTextUnits; ++i) {
    text[i] = static_cast<WCHAR>(Byte2Word_BE(m_pData + m_dwText + 2 * i));
  }
  m_bValid = 1;
  return 1;
}

DWORD CYoureiData::IndexAt(DWORD i) const { return Byte2Dword_BE(m_pData + m_dwIndex + 4 * i); }

int CYoureiData::GetYoureiCmntData(tagYOUREICMNTGET* pair, DWORD entry, DWORD n) const {
  if (!m_bLoaded || !m_bValid || pair == nullptr || entry == 0 || n == 0) return 0;
  if (entry < m_wFirst || entry > m_wLast) return 0;
  DWORD start = IndexAt(entry - m_wFirst);
  DWORD end = IndexAt(entry - m_wFirst + 1);
  if (end == 0 || start >= end || end > m_dwTextUnits) return 0;
  const WCHAR* text = m_pUnits + m_dwText / 2;
  DWORD at = start;
  // Skip n - 1 pairs: two ended texts each.
  for (DWORD zeros = 0; zeros < 2 * (n - 1); ++at) {
    if (at >= end) return 0;
    if (text[at] == 0) ++zeros;
  }
  DWORD first = at;
  while (at < end && text[at] != 0) ++at;
  DWORD second = at + 1;
  if (second >= end) return 0;
  at = second;
  while (at < end && text[at] != 0) ++at;
  // Both texts end inside the entry.
  if (at >= end) return 0;
  pair->pwzTitle = const_cast<WCHAR*>(text + first);
  pair->pwzText = const_cast<WCHAR*>(text + second);
  return 1;
}
