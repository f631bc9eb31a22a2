/*
 * Keeps the list of deleted notations inside one fixed byte image and edits it in place. No count
 * or end offset is stored: lookups, insertions and removals walk the records from offset 0, with
 * RecordUnits both validating a record and giving the step to the next one. The walk depends on
 * the bytes behind the last record being 0, which Init, SetData and RemoveAt establish and
 * AddAbbrevDeleteWord relies on. Loading from the history file undoes the stored form first and
 * then goes through the same validation as a plain image.
 */
#include "ce/abbrev_delete_word.h"

#include <cstring>

#include "ce/convert_engine.h"

namespace {

// The committed-string history file keeps the list with every byte combined
// with this value; it is part of that file's format, not a protection.
constexpr BYTE kStoredFormXor = 0x5A;

// A record holds its size, its units and a terminating unit.
constexpr int kRecordOverhead = 4;
// 6 bytes: the size field, one unit and the terminating unit. With fewer bytes left, not even the
// shortest record fits.
constexpr int kMinRecord = 2 + kRecordOverhead;

WORD GetBE16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

void PutBE16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v >> 8);
  p[1] = static_cast<BYTE>(v);
}

}  // namespace

CAbbrevDeleteWord::CAbbrevDeleteWord(CConvertEngine* engine) : m_engine(engine) { Init(); }

int CAbbrevDeleteWord::Init() {
  std::memset(m_image, 0, sizeof m_image);
  return 1;
}

// A size of 10 gives (10 - 2) / 2 - 1 = 3 units, with the terminating unit at offset 8. A zero
// unit among those 3, or a nonzero terminator, makes the record invalid, so 0 doubles as "end of
// list" for the walks.
int CAbbrevDeleteWord::RecordUnits(int pos) const {
  if (pos < 0 || kImageSize - pos < kMinRecord) return 0;
  const int size = GetBE16(m_image + pos);
  // The size must be exactly 2L + 4: an odd size or one below 6 is damage.
  if (size < kMinRecord || (size & 1) != 0) return 0;
  const int units = (size - 2) / 2 - 1;
  if (units > kMaxUnits || size > kImageSize - pos) return 0;
  for (int i = 0; i < units; ++i) {
    if (GetBE16(m_image + pos + 2 + 2 * i) == 0) return 0;
  }
  if (GetBE16(m_image + pos + 2 + 2 * units) != 0) return 0;
  return units;
}

// The loop ends because a valid record advances pos by at least 6 and RecordUnits rejects a
// position too near the image's end.
int CAbbrevDeleteWord::FindEnd() const {
  int pos = 0;
  for (;;) {
    int units = RecordUnits(pos);
    if (units == 0) return pos;
    pos += 2 * units + kRecordOverhead;
  }
}

int CAbbrevDeleteWord::SetData(const BYTE* image, unsigned long length) {
  if (image == nullptr || length != static_cast<unsigned long>(kImageSize)) {
    Init();
    return 0;
  }
  std::memmove(m_image, image, kImageSize);
  const int end = FindEnd();
  // The walk may stop because the list ended or because a record is damaged. A nonzero size field
  // at the stop means damage, and then the whole list is dropped, including the valid records
  // before it.
  const bool clean = kImageSize - end < kMinRecord || (m_image[end] == 0 && m_image[end + 1] == 0);
  if (!clean) {
    Init();
    return 0;
  }
  // Nothing behind the end may later pass for a record.
  std::memset(m_image + end, 0, kImageSize - end);
  return 1;
}

int CAbbrevDeleteWord::Copy(const CAbbrevDeleteWord& other) {
  if (&other != this) SetData(other.m_image, kImageSize);
  return 1;
}

int CAbbrevDeleteWord::GetSaveData(BYTE* out, unsigned long length) const {
  if (out == nullptr || length != static_cast<unsigned long>(kImageSize)) return 0;
  // XOR undoes itself, so SetLoadData applies the same step. A zero byte is stored as 0x5A.
  for (int i = 0; i < kImageSize; ++i) out[i] = m_image[i] ^ kStoredFormXor;
  return 1;
}

// A null pointer or wrong length leaves the present list as it was, whereas SetData empties it in
// that case.
int CAbbrevDeleteWord::SetLoadData(const BYTE* stored, unsigned long length) {
  if (stored == nullptr || length != static_cast<unsigned long>(kImageSize)) return 0;
  BYTE plain[kImageSize];
  for (int i = 0; i < kImageSize; ++i) plain[i] = stored[i] ^ kStoredFormXor;
  SetData(plain, kImageSize);
  return 1;
}

bool CAbbrevDeleteWord::UnifyWidths() const {
  return m_engine != nullptr && m_engine->ZnhnHykMode != 0 && m_engine->AbbrevZnhnAddConv != 0 &&
         m_engine->AbbrevZnhnAaConvUser != 0;
}

// Both lengths must be at most kMaxUnits, as the local buffers have that size; Find checks n and
// RecordUnits bounds units.
bool CAbbrevDeleteWord::Matches(int pos, int units, const WCHAR* notation, int n) const {
  WCHAR record[kMaxUnits + 1];
  for (int i = 0; i < units; ++i) record[i] = GetBE16(m_image + pos + 2 + 2 * i);
  record[units] = 0;
  if (UnifyWidths()) {
    // Compare both notations brought to one width by the session's settings.
    WCHAR given[kMaxUnits + 1];
    std::memcpy(given, notation, sizeof(WCHAR) * n);
    given[n] = 0;
    WCHAR a[kMaxUnits + 1] = {};
    WCHAR b[kMaxUnits + 1] = {};
    short aLen = 0;
    short bLen = 0;
    m_engine->UCSZenOrHanUnityString(record, static_cast<short>(units), a, &aLen, kMaxUnits, 0);
    m_engine->UCSZenOrHanUnityString(given, static_cast<short>(n), b, &bLen, kMaxUnits, 0);
    return aLen == bLen && aLen >= 0 && aLen <= kMaxUnits &&
           std::memcmp(a, b, sizeof(WCHAR) * aLen) == 0;
  }
  return units == n && std::memcmp(record, notation, sizeof(WCHAR) * n) == 0;
}

int CAbbrevDeleteWord::Find(const WCHAR* notation, int n) const {
  if (notation == nullptr || n <= 0 || n > kMaxUnits) return -1;
  int pos = 0;
  for (;;) {
    int units = RecordUnits(pos);
    if (units == 0) return -1;
    if (Matches(pos, units, notation, n)) return pos;
    pos += 2 * units + kRecordOverhead;
  }
}

int CAbbrevDeleteWord::ChkAbbrevDeleteWord(const WCHAR* notation, int n) const {
  return Find(notation, n) >= 0 ? 1 : 0;
}

// With records of 8 and 10 bytes, removing the first moves 10 bytes down to 0 and clears bytes 10
// to 17, so the old tail cannot be read as a record.
int CAbbrevDeleteWord::RemoveAt(int pos) {
  const int units = RecordUnits(pos);
  if (units == 0) return 0;
  const int size = 2 * units + kRecordOverhead;
  const int end = FindEnd();
  if (end - pos < size || end > kImageSize) return 0;
  std::memmove(m_image + pos, m_image + pos + size, end - pos - size);
  std::memset(m_image + end - size, 0, size);
  return 1;
}

int CAbbrevDeleteWord::AddAbbrevDeleteWord(const WCHAR* notation, int n) {
  // A notation already present keeps its place; it does not become the newest.
  if (Find(notation, n) >= 0) return 1;
  if (notation == nullptr || n <= 0 || n > kMaxUnits) return 0;
  for (int i = 0; i < n; ++i) {
    if (notation[i] == 0) return 0;  // a record holds no 0 unit
  }
  const int size = 2 * n + kRecordOverhead;
  int end = FindEnd();
  // With the end at 1,020, a notation of 3 units needs 10 bytes but has 4, so records leave from
  // the front until it fits.
  while (kImageSize - end < size) {
    // Drop the oldest record; the end must move back by exactly its size.
    const int oldest = RecordUnits(0);
    if (oldest == 0 || !RemoveAt(0)) return 0;
    const int newEnd = FindEnd();
    if (end - newEnd != 2 * oldest + kRecordOverhead) return 0;
    end = newEnd;
  }
  PutBE16(m_image + end, static_cast<WORD>(size));
  for (int i = 0; i < n; ++i) PutBE16(m_image + end + 2 + 2 * i, notation[i]);
  PutBE16(m_image + end + 2 + 2 * n, 0);
  return 1;
}

int CAbbrevDeleteWord::RemoveAbbrevDeleteWord(const WCHAR* notation, int n) {
  int pos = Find(notation, n);
  if (pos < 0) return 0;
  return RemoveAt(pos);
}
