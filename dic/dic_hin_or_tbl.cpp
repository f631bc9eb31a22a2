/*
 * Keeps equal-width entries back to back in one buffer, so an entry's number times the width is
 * its position. Lookup is a linear search, and new entries go only at the end, which keeps numbers
 * already handed out valid. Width and count are not stored in the area: they must be set before
 * Read, and copied back to the header after entries are added or widened.
 */
#include "dic/dic_hin_or_tbl.h"

#include <cstring>
#include <new>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"

CDicHinOrTbl::CDicHinOrTbl() : m_dwHinOrLen(kDicHinOrSize), m_dwHinOrKosu(0) {}

CDicHinOrTbl::~CDicHinOrTbl() = default;

int CDicHinOrTbl::Init() {
  m_dwHinOrKosu = 0;
  return CDicTable::Init();
}

DWORD CDicHinOrTbl::BufferFor(DWORD count, DWORD width) const {
  // Rounds up to a multiple of 256 entries strictly above the count, so one more always fits: at
  // width 5, 255 entries give 1280 bytes and 256 give 2560.
  return (count / kDicHinOrGrowStep * kDicHinOrGrowStep + kDicHinOrGrowStep) * width;
}

int CDicHinOrTbl::AllocData(DWORD size) {
  if (m_pData != nullptr && m_dwSize == size) return 1;
  // The old buffer is released only after the new one exists, so a failed allocation leaves the
  // table intact. Size 0 still allocates one byte, which keeps the pointer non-null.
  BYTE* data = new (std::nothrow) BYTE[size == 0 ? 1 : size]();
  if (data == nullptr) return 0;
  if (m_pData != nullptr) memcpy(data, m_pData, m_dwSize < size ? m_dwSize : size);
  delete[] m_pData;
  m_pData = data;
  m_dwSize = size;
  return 1;
}

int CDicHinOrTbl::Read(CQuibFile& file, DWORD offset, DWORD size) {
  // The product is taken in 64 bits so that a large count and width cannot wrap and pass the test.
  // 300 entries of 5 bytes need 1500, so an area of 1024 is reported as damaged.
  unsigned long long needed = static_cast<unsigned long long>(m_dwHinOrLen) * m_dwHinOrKosu;
  if (needed > size || m_dwHinOrKosu > kDicHinOrMaxCount) {
    FailDamaged();
    return 0;
  }
  if (size == 0) return AllocData(0);
  if (!AllocData(size)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (!CDicData::Read(file, offset, size)) return 0;
  m_bChanged = 0;
  return 1;
}

int CDicHinOrTbl::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (size == 0) return 1;
  BYTE* image = new (std::nothrow) BYTE[size]();
  if (image == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  // The buffer is rounded up and can be larger than the area, so the copy stops at the smaller
  // size; the area must already have been grown to hold the entries.
  if (m_pData != nullptr) memcpy(image, m_pData, m_dwSize < size ? m_dwSize : size);
  int written = file.Seek(offset) && file.Write(image, size);
  delete[] image;
  if (!written) return 0;
  m_bChanged = 0;
  return 1;
}

int CDicHinOrTbl::GetHinOrRow(DWORD n, BYTE* out) const {
  if (n >= m_dwHinOrKosu || m_pData == nullptr) return 0;
  if (static_cast<unsigned long long>(n + 1) * m_dwHinOrLen > m_dwSize) return 0;
  memcpy(out, m_pData + n * m_dwHinOrLen, m_dwHinOrLen);
  return 1;
}

int CDicHinOrTbl::GetHinOr(DWORD n, BYTE* out) const {
  if (n >= m_dwHinOrKosu || m_pData == nullptr) return 0;
  DWORD width = m_dwHinOrLen < kDicHinOrSize ? m_dwHinOrLen : kDicHinOrSize;
  // Only the bytes copied have to lie inside the buffer. At width 8, entry 2 starts at byte 16 and
  // bytes 16 to 20 are returned.
  if (static_cast<unsigned long long>(n) * m_dwHinOrLen + width > m_dwSize) return 0;
  memset(out, 0, kDicHinOrSize);
  memcpy(out, m_pData + n * m_dwHinOrLen, width);
  return 1;
}

int CDicHinOrTbl::GetHinOrNo(DWORD& n, const BYTE* summary) const {
  if (m_pData == nullptr || m_dwHinOrLen == 0) return 0;
  for (DWORD i = 0; i < m_dwHinOrKosu; ++i) {
    if (static_cast<unsigned long long>(i + 1) * m_dwHinOrLen > m_dwSize) break;
    if (memcmp(m_pData + i * m_dwHinOrLen, summary, m_dwHinOrLen) == 0) {
      n = i;
      return 1;
    }
  }
  return 0;
}

int CDicHinOrTbl::AddHinOr(DWORD& n, const BYTE* summary) {
  // Searching first lets a full table still resolve a summary it holds. The highest number given
  // out is 0xFFFE, as 0xFFFF means none.
  if (GetHinOrNo(n, summary)) return 1;
  if (m_dwHinOrLen == 0 || m_dwHinOrKosu >= kDicHinOrMaxCount) return 0;
  DWORD count = m_dwHinOrKosu + 1;
  if (count * m_dwHinOrLen > m_dwSize && !AllocData(BufferFor(m_dwHinOrKosu, m_dwHinOrLen))) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  memcpy(m_pData + m_dwHinOrKosu * m_dwHinOrLen, summary, m_dwHinOrLen);
  n = m_dwHinOrKosu;
  m_dwHinOrKosu = count;
  m_bChanged = 1;
  return 1;
}

int CDicHinOrTbl::ExpandHinsiOrLen(DWORD width) {
  if (m_dwHinOrLen >= width) return 1;
  // With no entries there is nothing to move, so only the width changes.
  if (m_dwHinOrKosu == 0) {
    m_dwHinOrLen = width;
    return 1;
  }
  if (m_pData == nullptr ||
      static_cast<unsigned long long>(m_dwHinOrKosu) * m_dwHinOrLen > m_dwSize) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  DWORD size = BufferFor(m_dwHinOrKosu, width);
  BYTE* data = new (std::nothrow) BYTE[size]();
  if (data == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  // Entries keep their numbers but move to the new spacing: from width 5 to 8, entry 2 goes from
  // byte 10 to 16, and bytes 21 to 23 stay zero from the allocation.
  for (DWORD i = 0; i < m_dwHinOrKosu; ++i) {
    memcpy(data + i * width, m_pData + i * m_dwHinOrLen, m_dwHinOrLen);
  }
  delete[] m_pData;
  m_pData = data;
  m_dwSize = size;
  m_dwHinOrLen = width;
  m_bChanged = 1;
  return 1;
}
