/*
 * Keeps a block's links as big-endian bytes in one buffer and converts fields only when a link is
 * read or set. Init or Read must supply the buffer and capacity first; the link methods then work
 * on numbers 1 to the count and refuse others. The count, the capacity and the mark of how far the
 * buffer was written must stay in step with the buffer. The tail queries derive everything from
 * the stored offsets and sizes, so no separate tail size is kept.
 */
#include "dic/dic_bt_link.h"

#include <cstring>
#include <new>
#include <utility>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"
#include "dic/dic_header.h"

namespace {
constexpr DWORD kMinAreaSize = kDicBtLinkSize;
constexpr size_t kOffFlag = 1;
constexpr size_t kOffHinOrNo = 2;
constexpr size_t kOffContAddr = 4;
constexpr size_t kOffContSize = 6;
}  // namespace

CDicBtLink::CDicBtLink() : m_nCount(0), m_nCapacity(0), m_dwWritten(0) {}

CDicBtLink::~CDicBtLink() = default;

// Leaves the capacity to the caller. The count is cleared before a new allocation, so a failure
// leaves no links pointing into a freed buffer.
int CDicBtLink::AllocData(DWORD size) {
  if (m_pData != nullptr && m_dwSize >= size) {
    // Past what was written the buffer is zero still: a lookup loads one
    // empty block after another into a buffer of several kilobytes.
    memset(m_pData, 0, m_dwWritten < m_dwSize ? m_dwWritten : m_dwSize);
    m_dwWritten = 0;
    return 1;
  }
  FreeData();
  m_nCount = 0;
  m_nCapacity = 0;
  m_dwWritten = 0;
  m_pData = new (std::nothrow) BYTE[size == 0 ? 1 : size]();
  if (m_pData == nullptr) return 0;
  m_dwSize = size;
  return 1;
}

int CDicBtLink::Init(DWORD size) {
  m_nCount = 0;
  if (size == 0) {
    FreeData();
    m_nCapacity = 0;
    return 1;
  }
  if (size < kMinAreaSize || size > kMaxAreaSize) return 0;
  // A larger buffer would satisfy AllocData too, but its size would then not be the one asked for.
  if (m_pData != nullptr && m_dwSize != size) FreeData();
  if (!AllocData(size)) return 0;
  m_nCapacity = static_cast<int>(size / kDicBtLinkSize);
  return 1;
}

int CDicBtLink::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size < kMinAreaSize || size > kMaxAreaSize || size % kDicBtLinkSize != 0) {
    FailDamaged();
    return 0;
  }
  // A buffer that holds the links already is not cleared first: the read
  // fills their part, and only the room past it is zeroed.
  const bool kept = m_pData != nullptr && m_dwSize >= size;
  if (!kept && !AllocData(size)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  // Taken from the buffer, not from `size`: 24 bytes read into a 6144-byte buffer give 3 links and
  // room for 768.
  m_nCapacity = static_cast<int>(m_dwSize / kDicBtLinkSize);
  m_nCount = 0;
  if (!CDicData::Read(file, offset, size)) {
    // A failed read may have overwritten any part of the buffer, so all of it is cleared before
    // the mark returns to 0.
    memset(m_pData, 0, m_dwSize);
    m_dwWritten = 0;
    return 0;
  }
  const DWORD written = m_dwWritten < m_dwSize ? m_dwWritten : m_dwSize;
  // With 80 bytes written before and 24 read now, bytes 24 to 79 still hold old links and are
  // cleared.
  if (kept && written > size) memset(m_pData + size, 0, written - size);
  m_dwWritten = size;
  m_nCount = static_cast<int>(size / kDicBtLinkSize);
  m_bChanged = 0;
  return 1;
}

void CDicBtLink::Swap(CDicBtLink& other) {
  SwapData(other);
  // The mark describes the buffer, so it has to move with it; otherwise a later clearing could
  // stop short of old links.
  std::swap(m_dwWritten, other.m_dwWritten);
  std::swap(m_nCount, other.m_nCount);
  std::swap(m_nCapacity, other.m_nCapacity);
}

int CDicBtLink::Write(CQuibFile& file, DWORD offset, DWORD size) {
  return CDicData::Write(file, offset, size);
}

int CDicBtLink::GetBcTailLinkInfo(tagBTLINK& link, int n) const {
  if (!InUse(n)) return 0;
  const BYTE* p = LinkAt(n);
  link.byAppInfo = p[0];
  link.byFlag = p[kOffFlag];
  link.wHinOrNo = Byte2Word_BE(p + kOffHinOrNo);
  link.wContAddr = Byte2Word_BE(p + kOffContAddr);
  link.wContSize = Byte2Word_BE(p + kOffContSize);
  return 1;
}

int CDicBtLink::SetBcTailLinkInfo(const tagBTLINK& link, int n) {
  if (!InUse(n)) return 0;
  BYTE* p = LinkAt(n);
  NoteWritten(n);
  p[0] = link.byAppInfo;
  p[kOffFlag] = link.byFlag;
  Word2Byte_BE(link.wHinOrNo, p + kOffHinOrNo);
  Word2Byte_BE(link.wContAddr, p + kOffContAddr);
  Word2Byte_BE(link.wContSize, p + kOffContSize);
  m_bChanged = 1;
  return 1;
}

int CDicBtLink::AddBcTailLinkInfo(const tagBTLINK& link, int& number) {
  if (m_pData == nullptr) return 0;
  int n = 0;
  if (m_nCount < m_nCapacity) {
    // The count grows first because SetBcTailLinkInfo refuses a number above it.
    n = ++m_nCount;
  } else {
    for (int i = 1; i <= m_nCount && n == 0; ++i) {
      if (IsNullInfo(i)) n = i;
    }
    if (n == 0) return 0;
  }
  SetBcTailLinkInfo(link, n);
  number = n;
  return 1;
}

int CDicBtLink::DeleteBcTailLinkInfo(int n) {
  if (!InUse(n)) return 0;
  memset(LinkAt(n), 0, kDicBtLinkSize);
  while (m_nCount > 0 && IsNullInfo(m_nCount)) --m_nCount;
  m_bChanged = 1;
  return 1;
}

WORD CDicBtLink::GetContAddr(int n) const {
  return InUse(n) ? Byte2Word_BE(LinkAt(n) + kOffContAddr) : 0;
}

WORD CDicBtLink::GetContSize(int n) const {
  return InUse(n) ? Byte2Word_BE(LinkAt(n) + kOffContSize) : 0;
}

int CDicBtLink::SetContAddr(int n, WORD offset) {
  if (!InUse(n)) return 0;
  NoteWritten(n);
  Word2Byte_BE(offset, LinkAt(n) + kOffContAddr);
  m_bChanged = 1;
  return 1;
}

// Contents need not lie in link order: 20 bytes at 100 and 30 at 40 give 120.
DWORD CDicBtLink::GetTailSize() const {
  DWORD end = 0;
  for (int n = 1; n <= m_nCount; ++n) {
    DWORD size = GetContSize(n);
    if (size == 0) continue;
    DWORD last = GetContAddr(n) + size;
    if (last > end) end = last;
  }
  return end;
}

int CDicBtLink::GetMovableCont(DWORD from) const {
  int found = -1;
  DWORD lowest = 0;
  for (int n = 1; n <= m_nCount; ++n) {
    if (IsNullInfo(n)) continue;
    DWORD offset = GetContAddr(n);
    // The strict comparison lets the lowest link number win when offsets are equal.
    if (offset >= from && (found < 0 || offset < lowest)) {
      found = n;
      lowest = offset;
    }
  }
  return found;
}

int CDicBtLink::IsLastContAddr(int n, DWORD offset) const {
  for (int i = 1; i <= m_nCount; ++i) {
    if (i != n && !IsNullInfo(i) && GetContAddr(i) > offset) return 0;
  }
  return 1;
}

int CDicBtLink::IsInsideTail(DWORD tailSize) const {
  // Every block load checks all its links: read straight from the bytes.
  const BYTE* link = m_pData;
  for (int n = 1; n <= m_nCount; ++n, link += kDicBtLinkSize) {
    const DWORD size = Byte2Word_BE(link + kOffContSize);
    // The sum is a DWORD, so an offset and size that pass 65535 together cannot wrap round and
    // seem to fit.
    if (size != 0 && Byte2Word_BE(link + kOffContAddr) + size > tailSize) return 0;
  }
  return 1;
}
