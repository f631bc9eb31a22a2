/*
 * Keeps a list of word pairs, each with a flags byte, in one fixed-size buffer that Read and Write
 * exchange with the file. The lower-sorting word is stored first, and the flags tell for which
 * kind and which argument order the pair counts. Lookups walk from the front, where new pairs are
 * inserted, pushing the oldest off the end. Changes set m_bChanged, which a successful Write
 * clears.
 */
#include "dic/kyoki_buf.h"

#include <cstring>

#include "common/text_units.h"
#include "dic/dic_bytes.h"
#include "dic/quib_file.h"

namespace {

constexpr DWORD kKyokiOffMark = 0;
constexpr DWORD kKyokiOffEntries = 2;
constexpr DWORD kSizeField = 2;

// Unit by unit, unsigned: below 0 when a sorts first.
int Compare(const WCHAR* a, const WCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

// The value of the size field of an entry for words of these lengths.
size_t SizeField(size_t unitsA, size_t unitsB) { return 2 * (unitsA + unitsB) + 4; }

// 1 when `n` units at `bytes` (big-endian) equal `text`.
bool SameUnits(const BYTE* bytes, const WCHAR* text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (Byte2Word_BE(bytes + 2 * i) != text[i]) return false;
  }
  return true;
}

void PutUnits(BYTE* out, const WCHAR* text, size_t n) {
  for (size_t i = 0; i < n; ++i) Word2Byte_BE(text[i], out + 2 * i);
}

}  // namespace

CKyokiBuf::CKyokiBuf() : m_pEntry(nullptr), m_dwEntSize(kKyokiAreaSize) {}

CKyokiBuf::~CKyokiBuf() = default;

int CKyokiBuf::Init() {
  if (m_pData != nullptr) return 1;
  return Empty();
}

int CKyokiBuf::Empty() {
  if (!AllocData(kKyokiBufSize)) {
    m_pEntry = nullptr;
    return 0;
  }
  m_pData[kKyokiOffMark] = kKyokiBufMark;
  m_pEntry = m_pData + kKyokiOffEntries;
  m_bChanged = 0;
  return 1;
}

int CKyokiBuf::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (!Empty()) return 0;
  if (size > kKyokiBufSize) size = kKyokiBufSize;
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  if (size != 0 && (!file.Seek(offset) || !file.Read(m_pData, size))) {
    Empty();
    return 0;
  }
  // A buffer without the mark is replaced by an empty one and the call still answers 1. m_bChanged
  // is set after Empty because Empty clears it.
  if (m_pData[kKyokiOffMark] != kKyokiBufMark) {
    Empty();
    m_bChanged = 1;
  }
  return 1;
}

int CKyokiBuf::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (m_pData == nullptr) return 0;
  if (size > kKyokiBufSize) size = kKyokiBufSize;
  if (!file.Seek(offset) || !file.Write(m_pData, size)) return 0;
  m_bChanged = 0;
  return 1;
}

// With `flags` given, answers whether the pair exists, whatever its bits, and hands out the place
// of its flags byte, valid only until an insertion shifts the entries. Without it, answers whether
// the bit for this kind and argument order is set.
int CKyokiBuf::SearchCatLrn(const WCHAR* a, const WCHAR* b, BYTE kind, BYTE** flags) {
  if (m_pEntry == nullptr || a == nullptr || b == nullptr) return 0;
  bool aFirst = Compare(a, b) <= 0;
  const WCHAR* first = aFirst ? a : b;
  const WCHAR* second = aFirst ? b : a;
  size_t unitsFirst = quibtext::UnitLength(first);
  size_t unitsSecond = quibtext::UnitLength(second);
  size_t wanted = SizeField(unitsFirst, unitsSecond);

  // The area comes from the file: every entry is taken only when it lies
  // whole inside it.
  DWORD at = 0;
  while (at + kSizeField <= m_dwEntSize) {
    BYTE* entry = m_pEntry + at;
    size_t size = static_cast<size_t>(entry[0] | (entry[1] << 8));
    // Size 0 ends the list. An entry overrunning the area, such as one cut by later insertions,
    // ends the walk too.
    if (size == 0 || at + kSizeField + size > m_dwEntSize) break;
    if (size == wanted) {
      BYTE* words = entry + kSizeField;
      BYTE* secondAt = words + 2 * unitsFirst + 2;
      // Equal sizes prove only equal total lengths: a search for "a" with "bc" meets a stored "ab"
      // with "c", and the zero unit after the first word tells them apart.
      if (SameUnits(words, first, unitsFirst) && Byte2Word_BE(words + 2 * unitsFirst) == 0 &&
          SameUnits(secondAt, second, unitsSecond)) {
        BYTE* place = secondAt + 2 * unitsSecond;
        if (flags != nullptr) {
          *flags = place;
          return 1;
        }
        BYTE bit = kind == 1 ? (aFirst ? KYOKI_KIND1_STORED : KYOKI_KIND1_REVERSED)
                             : (aFirst ? KYOKI_KIND2_STORED : KYOKI_KIND2_REVERSED);
        return (place[0] & bit) != 0 ? 1 : 0;
      }
    }
    at += static_cast<DWORD>(kSizeField + size);
  }
  return 0;
}

// Kind 1 brings the kind 2 bit of the same order with it, but not the reverse. Equal words count
// as stored order, and other kinds give 0.
BYTE CKyokiBuf::KindBits(const WCHAR* a, const WCHAR* b, BYTE kind) {
  bool aFirst = Compare(a, b) <= 0;
  if (kind == 1) {
    return aFirst ? (KYOKI_KIND1_STORED | KYOKI_KIND2_STORED)
                  : (KYOKI_KIND1_REVERSED | KYOKI_KIND2_REVERSED);
  }
  if (kind == 2) return aFirst ? KYOKI_KIND2_STORED : KYOKI_KIND2_REVERSED;
  return 0;
}

int CKyokiBuf::SetCatLrn(const WCHAR* a, const WCHAR* b, BYTE kind) {
  if (a == nullptr || b == nullptr) return 0;
  BYTE bits = KindBits(a, b, kind);
  if (bits == 0) return 0;
  BYTE* flags = nullptr;
  if (SearchCatLrn(a, b, kind, &flags)) {
    // An existing entry is updated where it stands, not moved to the front, so it keeps its place
    // in the queue for falling off the end.
    if ((flags[0] & bits) != bits) {
      flags[0] = static_cast<BYTE>(flags[0] | bits);
      m_bChanged = 1;
    }
    return 1;
  }
  NewCatLrn(a, b, bits);
  return 1;
}

int CKyokiBuf::SetCatLrnAll(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return 0;
  BYTE* flags = nullptr;
  if (SearchCatLrn(a, b, 1, &flags)) {
    if ((flags[0] & KYOKI_ALL) != KYOKI_ALL) {
      flags[0] = static_cast<BYTE>(flags[0] | KYOKI_ALL);
      m_bChanged = 1;
    }
    return 1;
  }
  NewCatLrn(a, b, KYOKI_ALL);
  return 1;
}

// Clears bits but keeps the entry, so a pair whose bits were already clear still answers 1.
int CKyokiBuf::ReviveCatLrn(const WCHAR* a, const WCHAR* b, BYTE kind) {
  if (a == nullptr || b == nullptr) return 0;
  BYTE bits = KindBits(a, b, kind);
  BYTE* flags = nullptr;
  if (bits == 0 || !SearchCatLrn(a, b, kind, &flags)) return 0;
  if ((flags[0] & bits) != 0) {
    flags[0] = static_cast<BYTE>(flags[0] & ~bits);
    m_bChanged = 1;
  }
  return 1;
}

void CKyokiBuf::NewCatLrn(const WCHAR* a, const WCHAR* b, BYTE flags) {
  if (a == nullptr || b == nullptr || (m_pEntry == nullptr && !Init())) return;
  bool aFirst = Compare(a, b) <= 0;
  const WCHAR* first = aFirst ? a : b;
  const WCHAR* second = aFirst ? b : a;
  size_t unitsFirst = quibtext::UnitLength(first);
  size_t unitsSecond = quibtext::UnitLength(second);
  // Words of 2 and 3 units give 14: 10 bytes of text, the zero unit, the flags byte and a zero
  // byte. With its size field the entry takes 16 bytes.
  size_t size = SizeField(unitsFirst, unitsSecond);
  size_t total = kSizeField + size;
  if (total > m_dwEntSize) return;

  // The last `total` bytes fall off the end, which can cut an entry in two; the bounds checks in
  // SearchCatLrn stop at such a remnant.
  memmove(m_pEntry + total, m_pEntry, m_dwEntSize - total);
  BYTE* out = m_pEntry;
  // The size goes low byte first, unlike the big-endian text units, and SearchCatLrn reads it the
  // same way.
  out[0] = static_cast<BYTE>(size);
  out[1] = static_cast<BYTE>(size >> 8);
  out += kSizeField;
  PutUnits(out, first, unitsFirst);
  out += 2 * unitsFirst;
  Word2Byte_BE(0, out);
  out += 2;
  PutUnits(out, second, unitsSecond);
  out += 2 * unitsSecond;
  out[0] = flags;
  out[1] = 0;
  m_bChanged = 1;
}
