#include "ce/ring.h"

#include <cstdint>
#include <cstring>

namespace {

// Header fields, by byte offset.
constexpr DWORD kOffSignature = 0;
constexpr DWORD kOffSize = 4;
constexpr DWORD kOffWritePos = 8;
constexpr DWORD kOffTail = 12;
constexpr DWORD kOffFlags = 16;

DWORD GetBE32(const BYTE* p) {
  return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | DWORD(p[3]);
}

void PutBE32(BYTE* p, DWORD v) {
  p[0] = BYTE(v >> 24);
  p[1] = BYTE(v >> 16);
  p[2] = BYTE(v >> 8);
  p[3] = BYTE(v);
}

}  // namespace

CRing::CRing() : m_dwCurrent(0), m_pHeader(nullptr), m_pData(nullptr) {}

CRing::~CRing() = default;

DWORD CRing::GetClassSignature() const { return kSignature; }

DWORD CRing::Size() const { return GetBE32(m_pHeader + kOffSize); }
DWORD CRing::WritePos() const { return GetBE32(m_pHeader + kOffWritePos); }
DWORD CRing::Tail() const { return GetBE32(m_pHeader + kOffTail); }
DWORD CRing::Flags() const { return GetBE32(m_pHeader + kOffFlags); }
void CRing::SetHeader(DWORD offset, DWORD value) { PutBE32(m_pHeader + offset, value); }

DWORD CRing::LengthAt(DWORD offset) const {
  return (DWORD(m_pData[offset]) << 8) | DWORD(m_pData[offset + 1]);
}

void CRing::PutLength(DWORD offset, DWORD value) {
  m_pData[offset] = BYTE(value >> 8);
  m_pData[offset + 1] = BYTE(value);
}

void CRing::Detach() {
  m_dwCurrent = 0;
  m_pHeader = nullptr;
  m_pData = nullptr;
}

int CRing::Initialize(void* area, DWORD length) {
  if (!area || length < kHeaderSize) return 0;
  m_pHeader = static_cast<BYTE*>(area);
  m_pData = m_pHeader + kHeaderSize;
  m_dwCurrent = 0;
  std::memset(m_pHeader, 0, kHeaderSize);
  SetHeader(kOffSignature, GetClassSignature());
  SetHeader(kOffSize, length - kHeaderSize);
  return 1;
}

int CRing::SetData(void* area, DWORD length) {
  DWORD current = m_dwCurrent;
  Detach();
  if (!area || length < kHeaderSize) return 0;
  m_pHeader = static_cast<BYTE*>(area);
  m_pData = m_pHeader + kHeaderSize;
  // The image may come from a file or the host: besides its header, the
  // newest record must stand, so that every later walk starts from a record
  // whose lengths agree with the area.
  DWORD w = 0;
  if (IsValidBuffer() && Size() == length - kHeaderSize) {
    w = WritePos();
    if (w == 0 || IsValidRecord(w)) {
      m_dwCurrent = w != 0 ? w : current;
      return 1;
    }
  }
  Detach();
  return 0;
}

int CRing::IsValidBuffer() const {
  if (!m_pHeader) return 0;
  DWORD size = Size();
  return GetBE32(m_pHeader + kOffSignature) == GetClassSignature() && Tail() <= size &&
         WritePos() <= size;
}

int CRing::IsValidRecord(DWORD end) const {
  if (!m_pHeader) return 0;
  const DWORD size = Size();
  const DWORD w = WritePos();
  const DWORD t = Tail();
  if (end == 0 || end > size || end < 4) return 0;
  // A record behind the write position lies in the older region; one that
  // the write position cuts, or that begins exactly there, is taken as
  // overwritten (so that a backward walk can never come round to the newer
  // records again).
  const bool older = end > w;
  if (older && end - 2 <= w) return 0;
  const DWORD framed = LengthAt(end - 2);
  if (framed < 4 || framed > end) return 0;
  if (older && end - framed <= w) return 0;
  // While the used end coincides with the write position, the record at
  // offset 0 cannot be told from the newest one on a backward walk and is
  // not reachable. The newest record itself always is: a record just
  // appended must be readable.
  if (framed == end && t <= size && size - t == w && end != w) return 0;
  return LengthAt(end - framed) == framed;
}

int CRing::IsValidCurrent() const { return IsValidRecord(m_dwCurrent); }

int CRing::PreviousPos(DWORD* end) const {
  if (!end || !IsValidCurrent()) return 0;
  const DWORD framed = LengthAt(m_dwCurrent - 2);
  DWORD prev;
  if (framed == m_dwCurrent) {
    // The record begins at offset 0: the one before it is the newest of the
    // older region, which ends at the used end (size - tail), when there is
    // an older region at all.
    const DWORD size = Size();
    const DWORD t = Tail();
    if (!(Flags() & kFlagWrapped) || t > size) return 0;
    prev = size - t;
    if (prev <= WritePos()) return 0;
  } else {
    prev = m_dwCurrent - framed;
  }
  *end = prev;
  return IsValidRecord(prev);
}

int CRing::NextPos(DWORD* end) const {
  if (!end || !IsValidCurrent()) return 0;
  const DWORD size = Size();
  const DWORD w = WritePos();
  const DWORD cur = m_dwCurrent;
  if (cur == w) return 0;
  uint64_t next;
  if (Flags() & kFlagWrapped) {
    if (cur > w && (uint64_t(cur) + 2 > size || LengthAt(cur) == 0)) {
      // Behind the oldest records lie the tail's zeros (or nothing): the
      // next record is the first one at offset 0.
      next = LengthAt(0);
    } else {
      if (uint64_t(cur) + 2 > size) return 0;
      const DWORD len = LengthAt(cur);
      if (len == 0) return 0;
      next = uint64_t(cur) + len;
    }
  } else {
    if (uint64_t(cur) + 2 > size) return 0;
    const DWORD len = LengthAt(cur);
    if (len == 0 || Tail() != 0) return 0;
    next = uint64_t(cur) + len;
    if (next > size) return 0;
  }
  if (next > size) return 0;
  *end = DWORD(next);
  return IsValidRecord(DWORD(next));
}

int CRing::SetCurrentPosition(int position) {
  if (!m_pHeader) return 0;
  DWORD pos = 0;
  switch (position) {
    case Newest:
      pos = WritePos();
      if (pos == 0) return 0;
      break;
    case Previous:
      if (!PreviousPos(&pos)) return 0;
      break;
    case Next:
      if (!NextPos(&pos)) return 0;
      break;
    default:
      return 0;
  }
  m_dwCurrent = pos;
  return 1;
}

WORD CRing::GetRecordContentSize() const {
  if (!IsValidCurrent()) return 0;
  return WORD(LengthAt(m_dwCurrent - 2) - 4);
}

int CRing::GetRecordContent(void* dst) const {
  if (!dst || !IsValidCurrent()) return 0;
  const DWORD framed = LengthAt(m_dwCurrent - 2);
  std::memmove(dst, m_pData + (m_dwCurrent - framed) + 2, framed - 4);
  return 1;
}

int CRing::AddRecord(const void* content, WORD length) {
  if (!content || length > kMaxContent || !IsValidBuffer()) return 0;
  const DWORD size = Size();
  const DWORD framed = DWORD(length) + 4;
  if (framed > size) return 0;
  DWORD w = WritePos();
  DWORD t = Tail();
  DWORD flags = Flags();
  if (uint64_t(w) + framed > size) {
    // Start again at the beginning; the bytes behind the newest record hold
    // no record from now on.
    flags |= kFlagWrapped;
    t = size - w;
    std::memset(m_pData + w, 0, size - w);
    w = 0;
  }
  PutLength(w, framed);
  std::memmove(m_pData + w + 2, content, length);
  PutLength(w + 2 + length, framed);
  w += framed;
  // The new record reaches into the older region: what it covered is gone,
  // and the used end moves up to the write position.
  if (w > size - t) t = size - w;
  SetHeader(kOffWritePos, w);
  SetHeader(kOffTail, t);
  SetHeader(kOffFlags, flags | kFlagModified);
  return 1;
}

void CRing::Clear() {
  m_dwCurrent = 0;
  if (!m_pHeader) return;
  SetHeader(kOffWritePos, 0);
  SetHeader(kOffTail, 0);
  SetHeader(kOffFlags, kFlagModified);
}

void CRing::SetModifiedFlag() {
  if (m_pHeader) SetHeader(kOffFlags, Flags() | kFlagModified);
}

void CRing::ClearModifiedFlag() {
  if (m_pHeader) SetHeader(kOffFlags, Flags() & ~kFlagModified);
}

int CRing::IsModified() const { return m_pHeader && (Flags() & kFlagModified) ? 1 : 0; }
