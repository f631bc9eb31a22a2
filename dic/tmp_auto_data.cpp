/*
 * Keeps variable-length word records in a ring of bytes and converts lookups to and from their
 * packed form. Create builds a record in the caller's buffer; CheckRest must then answer 1 before
 * SetRecord copies it to the tail, with KillOldest called in between for as long as room is
 * lacking. Kill only sets the removed bit and moves the head or tail where it can, so the bytes
 * stay readable afterwards. The record accessors go through Parse, which checks the bounds. All
 * state lives in the block behind m_pBlock, which must be set before any ring or record call.
 */
#include "dic/tmp_auto_data.h"

#include <cstring>

#include "common/dic_request.h"
#include "common/text_units.h"
#include "dic/dic_hinsi.h"
#include "dic/kugiri_info.h"

namespace {

// Record lengths are even, which leaves bit 0 of the length byte free for this flag; the length is
// read with the bit masked off.
constexpr BYTE kRemovedBit = 0x01;
constexpr BYTE kKakariMark = 0x80;
constexpr BYTE kYomiLenMask = 0x7F;
constexpr BYTE kWithKugiri = 0x80;
// The part-of-speech record's bytes that a record keeps: 12 to 18, and 7.
constexpr int kPackFirst = 12;
constexpr int kPackCount = 7;
constexpr int kPackByte7 = 7;

}  // namespace

// --- The ring ------------------------------------------------------------------

bool CTmpAutoData::IsLive(WORD offset) const {
  // Equal head and tail mean an empty ring, so no offset is live then. With the head above the
  // tail the live region wraps round: head 3000 and tail 200 make 3000 to 3409 and 0 to 199 live.
  WORD head = m_pBlock->wHead, tail = m_pBlock->wTail;
  if (head <= tail) return offset >= head && offset < tail;
  return offset >= head || offset < tail;
}

WORD CTmpAutoData::SetRecord(WORD length, const BYTE* bytes) {
  WORD offset = m_pBlock->wTail;
  if (offset + length > kTmpRingSize) return 0xFFFF;
  memcpy(m_pBlock->abyRing + offset, bytes, length);
  m_pBlock->wTail = static_cast<WORD>(offset + length);
  return offset;
}

int CTmpAutoData::Kill(WORD offset) {
  if (offset >= kTmpRingSize || !IsLive(offset)) return 0;
  BYTE* ring = m_pBlock->abyRing;
  WORD length = ring[offset] & static_cast<BYTE>(~kRemovedBit);
  if (length < 2 || offset + length > kTmpRingSize) return 0;
  ring[offset] |= kRemovedBit;
  // The tail is tested first: a sole record is both last and oldest, and moving the tail back onto
  // the head leaves the ring empty. A record removed in the middle keeps its room until the head
  // reaches it.
  if (offset + length == m_pBlock->wTail) {
    m_pBlock->wTail = static_cast<WORD>(m_pBlock->wTail - length);
  } else if (offset == m_pBlock->wHead) {
    WORD head = static_cast<WORD>(offset + length);
    m_pBlock->wHead = head >= kTmpRingSize ? 0 : head;
  }
  return 1;
}

int CTmpAutoData::KillOldest(WORD& offset) {
  // Fillers and removed records at the head are no records to drop.
  const BYTE* ring = m_pBlock->abyRing;
  while (m_pBlock->wHead != m_pBlock->wTail && m_pBlock->wHead < kTmpRingSize &&
         (ring[m_pBlock->wHead] & kRemovedBit) != 0) {
    WORD length = ring[m_pBlock->wHead] & static_cast<BYTE>(~kRemovedBit);
    if (length < 2) return 0;
    WORD head = static_cast<WORD>(m_pBlock->wHead + length);
    m_pBlock->wHead = head >= kTmpRingSize ? 0 : head;
  }
  if (m_pBlock->wHead == m_pBlock->wTail) return 0;
  offset = m_pBlock->wHead;
  return Kill(offset);
}

int CTmpAutoData::CheckRest(WORD length) {
  WORD& head = m_pBlock->wHead;
  WORD& tail = m_pBlock->wTail;
  BYTE* ring = m_pBlock->abyRing;
  // With writes checked by this method, the tail stands at the very end only after a filler was
  // written while the head was at 0. Once the head has moved on, writing can restart at 0.
  if (tail >= kTmpRingSize) {
    if (head == 0) return 0;
    tail = 0;
  }
  // Removed records at the head give their room back.
  while (tail != head && (ring[head] & kRemovedBit) != 0) {
    WORD skip = ring[head] & static_cast<BYTE>(~kRemovedBit);
    if (skip < 2) break;
    head = static_cast<WORD>(head + skip);
    if (head >= kTmpRingSize) head = 0;
  }
  // The comparison is strict because a tail that caught up with the head would read as an empty
  // ring.
  if (head > tail) return tail + length < head ? 1 : 0;
  // A record ending exactly at the ring's end is refused too, which keeps the tail below
  // kTmpRingSize. With tail 3300 and length 120, 3420 exceeds 3409, so a filler of 110 bytes is
  // written as 111 and the tail goes to 0.
  if (tail + length <= kTmpRingSize - 1) return 1;
  // The record does not fit before the end: the rest of the ring becomes a
  // removed filler and writing goes on at the start.
  ring[tail] = static_cast<BYTE>((kTmpRingSize - tail) | kRemovedBit);
  // A tail of 0 would make this full ring look empty. The tail is parked at the end instead, and
  // the caller has to drop the oldest record and ask again.
  if (head == 0) {
    tail = kTmpRingSize;
    return 0;
  }
  tail = 0;
  return head > length ? 1 : 0;
}

// Only the offsets are reset, so the index has to be emptied along with them, as
// CTmpAutoIndex::Recovery does.
void CTmpAutoData::Recovery() {
  m_pBlock->wHead = 0;
  m_pBlock->wTail = 0;
}

// --- Records -------------------------------------------------------------------

bool CTmpAutoData::Parse(WORD offset, View& view) const {
  if (offset >= kTmpRingSize) return false;
  const BYTE* ring = m_pBlock->abyRing;
  view.length = ring[offset] & static_cast<BYTE>(~kRemovedBit);
  if (view.length < 2 || offset + view.length > kTmpRingSize) return false;
  const BYTE* p = ring + offset;
  const BYTE* end = p + view.length;
  view.yomiLen = p[1] & kYomiLenMask;
  view.yomi = p + 2;
  const BYTE* q = view.yomi + view.yomiLen;
  if (q + 1 > end) return false;
  view.hyokiBytes = *q;
  view.hyoki = q + 1;
  q = view.hyoki + view.hyokiBytes;
  // Six bytes follow the notation at fixed places: four of time, the part-of-speech number and the
  // presence bits.
  if ((view.hyokiBytes & 1) != 0 || q + 6 > end) return false;
  view.tail = q;
  view.presence = q[5];
  view.present = q + 6;
  int count = 0;
  for (int i = 0; i < kPackCount; ++i)
    if (view.presence & (0x40 >> i)) ++count;
  q = view.present + count;
  if (q + 1 > end) return false;
  view.byte7 = *q;
  view.kugiri = q + 1;
  // This count can include the padding byte.
  view.kugiriAvail = static_cast<DWORD>(end - view.kugiri);
  return true;
}

// A key that ends early meets its terminator, which sorts below any non-zero byte: "ab" against
// "abc" gives -1, and "abc" against "ab" gives 1. A damaged record answers 1, as if it sorted
// before the key.
int CTmpAutoData::CompareYomi(const BYTE* key, WORD offset) const {
  View v;
  if (!Parse(offset, v)) return 1;
  for (int i = 0; i < v.yomiLen; ++i) {
    if (key[i] < v.yomi[i]) return -1;
    if (key[i] > v.yomi[i]) return 1;
  }
  return key[v.yomiLen] != 0 ? 1 : 0;
}

int CTmpAutoData::CompareYomi2(const BYTE* key, WORD offset) const {
  View v;
  if (!Parse(offset, v)) return -2;
  int i = 0;
  for (; i < v.yomiLen; ++i) {
    // Tested before the comparison below, which would otherwise report the key's terminator as a
    // plain difference.
    if (key[i] == 0) return -3;
    if (key[i] != v.yomi[i]) return -2;
  }
  return key[i] == 0 ? 0 : -2;
}

int CTmpAutoData::GetYomi(WORD offset, BYTE* out) const {
  View v;
  if (!Parse(offset, v)) return 0;
  memcpy(out, v.yomi, v.yomiLen);
  out[v.yomiLen] = 0;
  return 1;
}

int CTmpAutoData::GetHyoki(WORD offset, WCHAR* out) const {
  View v;
  out[0] = 0;
  if (!Parse(offset, v)) return 0;
  int units = v.hyokiBytes / 2;
  for (int i = 0; i < units; ++i)
    out[i] = static_cast<WCHAR>(v.hyoki[2 * i] | (v.hyoki[2 * i + 1] << 8));
  out[units] = 0;
  return units;
}

int CTmpAutoData::GetHyokiLen(WORD offset) const {
  View v;
  return Parse(offset, v) ? v.hyokiBytes / 2 : 0;
}

int CTmpAutoData::IsSameHyoki(WORD offset, const WCHAR* notation) const {
  View v;
  if (notation == nullptr || !Parse(offset, v)) return 0;
  int units = v.hyokiBytes / 2;
  for (int i = 0; i < units; ++i)
    if (notation[i] != static_cast<WCHAR>(v.hyoki[2 * i] | (v.hyoki[2 * i + 1] << 8))) return 0;
  return notation[units] == 0 ? 1 : 0;
}

DWORD CTmpAutoData::GetTimeInfo(WORD offset) const {
  View v;
  if (!Parse(offset, v)) return 0;
  return (DWORD{v.tail[0]} << 24) | (DWORD{v.tail[1]} << 16) | (DWORD{v.tail[2]} << 8) | v.tail[3];
}

BYTE CTmpAutoData::GetHinsiNo(WORD offset) const {
  View v;
  return Parse(offset, v) ? v.tail[4] : 0;
}

int CTmpAutoData::GetHinsi(WORD offset, BYTE* form, tagKGRINF* kgr) const {
  View v;
  if (!Parse(offset, v)) return 0;
  UnpackHinsi(v.present, v.presence, v.byte7, form);
  // Without segmentation information in the record, kgr is left untouched.
  if (kgr != nullptr && (v.presence & kWithKugiri) != 0)
    CKugiriInfo::GetAutoKugiriInfo(v.kugiri, v.kugiriAvail, kgr);
  return 1;
}

int CTmpAutoData::IsKakari(WORD offset) const {
  View v;
  return Parse(offset, v) && (m_pBlock->abyRing[offset + 1] & kKakariMark) != 0 ? 1 : 0;
}

void CTmpAutoData::SetKakari(WORD offset, int on) {
  View v;
  if (!Parse(offset, v)) return;
  // The mark shares its byte with the reading length, so only bit 7 may change.
  BYTE& b = m_pBlock->abyRing[offset + 1];
  b = on ? (b | kKakariMark) : (b & static_cast<BYTE>(~kKakariMark));
}

int CTmpAutoData::GetKakari(WORD offset, BYTE* pattern) const {
  BYTE form[kHinsiAnlLen];
  if (!GetHinsi(offset, form, nullptr)) return 0;
  memcpy(pattern, form + kPackFirst, kPackCount);
  return 1;
}

int CTmpAutoData::IsKakariTgt(WORD offset, const BYTE* pattern) const {
  BYTE own[kPackCount];
  return pattern != nullptr && GetKakari(offset, own) && memcmp(own, pattern, kPackCount) == 0 ? 1
                                                                                               : 0;
}

// With byte 12 = 0x04, byte 14 = 0x20, byte 7 = 3, the rest 0 and no segmentation information, the
// output is 0x50, 0x04, 0x20, 0x03 and the result 4. A null form packs as all zero; out needs room
// for up to 9 bytes.
DWORD CTmpAutoData::PackHinsi(BYTE* out, const BYTE* form, int withKugiri) {
  BYTE presence = withKugiri ? kWithKugiri : 0;
  DWORD n = 1;
  for (int i = 0; i < kPackCount; ++i) {
    BYTE b = form != nullptr ? form[kPackFirst + i] : 0;
    if (b != 0) {
      presence |= static_cast<BYTE>(0x40 >> i);
      out[n++] = b;
    }
  }
  out[0] = presence;
  out[n++] = form != nullptr ? form[kPackByte7] : 0;
  return n;
}

void CTmpAutoData::UnpackHinsi(const BYTE* packed, BYTE presence, BYTE byte7, BYTE* form) {
  memset(form, 0, kHinsiAnlLen);
  int n = 0;
  // The bits are walked in the order PackHinsi used, since packed holds only the bytes whose bit
  // is set.
  for (int i = 0; i < kPackCount; ++i)
    if (presence & (0x40 >> i)) form[kPackFirst + i] = packed[n++];
  form[kPackByte7] = static_cast<BYTE>(byte7 | 0x10);
}

WORD CTmpAutoData::Create(BYTE* buffer, const tagDICGET* lookup, const tagKGRINF* kgr) {
  if (lookup == nullptr || lookup->pYomi == nullptr || lookup->pwzHyoki == nullptr) return 0;
  size_t yomiLen = strlen(reinterpret_cast<const char*>(lookup->pYomi));
  size_t units = quibtext::UnitLength(lookup->pwzHyoki);
  // The reading length has seven bits beside the mark, and the notation's byte count has one byte,
  // so at most 127 units pass.
  if (yomiLen > kYomiLenMask || 2 * units > 0xFF) return 0;
  // The largest record: 10 + 127 + 254 + 7 + the segmentation's 37 bytes.
  BYTE work[512];
  BYTE* p = work + 1;
  *p++ = static_cast<BYTE>(yomiLen);
  memcpy(p, lookup->pYomi, yomiLen);
  p += yomiLen;
  *p++ = static_cast<BYTE>(2 * units);
  for (size_t i = 0; i < units; ++i) {
    *p++ = static_cast<BYTE>(lookup->pwzHyoki[i]);
    *p++ = static_cast<BYTE>(lookup->pwzHyoki[i] >> 8);
  }
  DWORD time = lookup->dwTimeInfo;
  *p++ = static_cast<BYTE>(time >> 24);
  *p++ = static_cast<BYTE>(time >> 16);
  *p++ = static_cast<BYTE>(time >> 8);
  *p++ = static_cast<BYTE>(time);
  *p++ = static_cast<BYTE>(lookup->dwHinsiNo);
  BYTE kugiri[64];
  int kugiriLen = kgr != nullptr ? CKugiriInfo::SetAutoKugiriInfo(kugiri, kgr) : 0;
  p += PackHinsi(p, lookup->pHinsi, kugiriLen > 0);
  memcpy(p, kugiri, static_cast<size_t>(kugiriLen));
  p += kugiriLen;
  size_t length = static_cast<size_t>(p - work);
  // A 4-byte reading, 2 notation units and one present byte make 10 + 4 + 4 + 1 = 19 bytes, padded
  // to 20. An odd length would read as a removed record.
  if (length & 1) *p++ = 0, ++length;
  if (length > kTmpRecordMax) return 0;
  work[0] = static_cast<BYTE>(length);
  memcpy(buffer, work, length);
  return static_cast<WORD>(length);
}
