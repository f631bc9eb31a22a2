/*
 * Serves record contents from one area of a file, either out of a memory buffer or by a seek and
 * read for each request. m_bNotLoaded picks the route: Init and Read set it, and a completed full
 * Read or Write clears it. SetCont and MoveCont change only the buffer and set m_bChanged, so a
 * later Write must carry the changes to the file.
 */
#include "dic/dic_tail.h"

#include <cstring>
#include <new>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"
#include "dic/dic_header.h"

CDicTail::CDicTail()
    : m_dwTailAddress(0), m_bNotLoaded(1), m_abyCont(), m_pLargeCont(nullptr), m_dwLargeSize(0) {}

CDicTail::~CDicTail() { delete[] m_pLargeCont; }

int CDicTail::AllocData(DWORD size) {
  // A larger buffer is kept along with its larger m_dwSize, so later bounds checks run against the
  // buffer, not the size last asked for.
  if (m_pData != nullptr && m_dwSize >= size) return 1;
  FreeData();
  m_pData = new (std::nothrow) BYTE[size == 0 ? 1 : size];
  if (m_pData == nullptr) return 0;
  m_dwSize = size;
  return 1;
}

int CDicTail::Init(DWORD size) {
  m_bNotLoaded = 1;
  m_dwTailAddress = 0;
  if (size == 0) return 1;
  if (size > kMaxAreaSize) return 0;
  // AllocData alone would keep a larger buffer; freeing it first makes m_dwSize match the new size
  // exactly.
  if (m_pData != nullptr && m_dwSize != size) FreeData();
  return AllocData(size);
}

int CDicTail::Read(CQuibFile& file, DWORD offset, DWORD size, int load) {
  m_dwTailAddress = offset;
  m_bNotLoaded = 1;
  if (!load) return 1;
  if (size == 0 || size > kMaxAreaSize) {
    FailDamaged();
    return 0;
  }
  if (!AllocData(size)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (!CDicData::Read(file, offset, size)) return 0;
  m_bNotLoaded = 0;
  m_bChanged = 0;
  return 1;
}

int CDicTail::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (!CDicData::Write(file, offset, size)) return 0;
  m_bNotLoaded = 0;
  return 1;
}

int CDicTail::GetCont(WORD offset, WORD size, const BYTE** content) const {
  if (m_pData == nullptr || static_cast<DWORD>(offset) + size > m_dwSize) return 0;
  *content = m_pData + offset;
  return 1;
}

int CDicTail::GetCont(CQuibFile& file, WORD offset, WORD size, const BYTE** content) {
  if (!m_bNotLoaded) return GetCont(offset, size, content);
  BYTE* buffer = m_abyCont;
  if (size > kDicTailFixedContSize) {
    if (m_dwLargeSize < size) {
      delete[] m_pLargeCont;
      // Cleared before the allocation, so that after a failure the next large content allocates
      // again instead of using a null buffer.
      m_dwLargeSize = 0;
      m_pLargeCont = new (std::nothrow) BYTE[size];
      if (m_pLargeCont == nullptr) {
        dSetLastError(DICERR_NO_MEMORY);
        return 0;
      }
      m_dwLargeSize = size;
    }
    buffer = m_pLargeCont;
  }
  if (size == 0 || !file.Seek(m_dwTailAddress + offset) || !file.Read(buffer, size)) return 0;
  *content = buffer;
  return 1;
}

int CDicTail::SetCont(WORD offset, const BYTE* content, WORD size) {
  if (m_pData == nullptr || static_cast<DWORD>(offset) + size > m_dwSize) return 0;
  // memmove, because content may point into this same buffer, as a pointer from GetCont can.
  if (size != 0) memmove(m_pData + offset, content, size);
  m_bChanged = 1;
  return 1;
}

int CDicTail::MoveCont(DWORD to, DWORD from, DWORD length) {
  if (m_pData == nullptr || to + length > m_dwSize || from + length > m_dwSize) return 0;
  if (length != 0 && to != from) memmove(m_pData + to, m_pData + from, length);
  m_bChanged = 1;
  return 1;
}
