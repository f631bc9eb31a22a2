/*
 * Keeps corrections as packed byte records in the ring inherited from CRing and finds them again
 * by typed reading. ReadCurrent unpacks the record at the ring's current position and AddRecord
 * packs a new one, so a change to the layout has to be made in both. A search either walks the
 * ring back from the newest record, which moves the current position, or reads a table that
 * CreateSearchTable filled beforehand. Learn counts its steps from wherever the position stands,
 * so earlier calls on the same view decide which record it repeats.
 */
#include "ce/correct_history.h"

#include <cstring>
#include <new>

#include "platform/kana_tables.h"

namespace {

// A record matches when its typed reading is a prefix of the reading and
// does not end between a kana and the voiced or semi-voiced mark after it.
// An empty typed reading (only a damaged image holds one) matches nothing.
bool Matches(const CCorrectHistory::tag_Record& record, const unsigned char* reading, int length) {
  const size_t a = record.strYomi.size();
  if (a == 0 || a > size_t(length)) return false;
  if (std::memcmp(record.strYomi.data(), reading, a) != 0) return false;
  // At equal length there is no next byte to read, so the length test comes first. A typed ｶ is
  // refused against the reading ｶﾞ, whose second byte is the voiced mark.
  return a == size_t(length) || (reading[a] != kDakuten && reading[a] != kHandakuten);
}

// nIndex is left out: searches fill it and it is not stored, so records that differ only there are
// the same correction.
bool SameStoredFields(const CCorrectHistory::tag_Record& x, const CCorrectHistory::tag_Record& y) {
  return x.strYomi == y.strYomi && x.strCorrectYomi == y.strCorrectYomi &&
         x.strHyoki == y.strHyoki && x.nGokanLen == y.nGokanLen && x.byHinsi == y.byHinsi;
}

}  // namespace

DWORD CCorrectHistory::GetClassSignature() const { return kSignature; }

// bad_alloc passes through here; each caller catches it and answers 0.
int CCorrectHistory::ReadCurrent(tag_Record& record) const {
  const WORD size = GetRecordContentSize();
  if (size < kRecordHeader) return 0;
  std::vector<BYTE> content(size);
  if (!GetRecordContent(content.data())) return 0;
  const size_t a = content[0], b = content[1], n = content[2];
  // The lengths must account for the whole content before a field is copied: a = 3, b = 4, n = 2
  // needs 3 + 4 + 4 + 8 = 19 bytes.
  if (size != a + b + 2 * n + kRecordHeader) return 0;
  const BYTE* p = content.data() + kRecordHeader;
  record.strYomi.assign(reinterpret_cast<const char*>(p), a);
  record.strCorrectYomi.assign(reinterpret_cast<const char*>(p + a), b);
  const BYTE* h = p + a + b;
  record.strHyoki.resize(n);
  for (size_t i = 0; i < n; ++i) {
    record.strHyoki[i] = WCHAR((h[2 * i] << 8) | h[2 * i + 1]);
  }
  record.nGokanLen = content[3];
  record.byHinsi = content[4];
  record.nIndex = 0;
  return 1;
}

int CCorrectHistory::GetRecord(tag_Record& record) const {
  try {
    return ReadCurrent(record);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CCorrectHistory::AddRecord(const tag_Record& record) {
  try {
    // The same correction made twice in a row is kept once. An unreadable
    // newest record does not stop the append.
    const DWORD saved = GetCurrent();
    if (SetCurrentPosition(Newest)) {
      tag_Record newest;
      const int readable = ReadCurrent(newest);
      // The position is put back before the result is used, so a refused duplicate leaves the view
      // where it was.
      SetCurrent(saved);
      if (readable && SameStoredFields(newest, record)) return 0;
    }
    if (record.strYomi.empty() || record.strCorrectYomi.empty() || record.strHyoki.empty())
      return 0;
    if (record.strYomi.size() > kMaxText || record.strCorrectYomi.size() > kMaxText ||
        record.strHyoki.size() > kMaxText)
      return 0;
    if (record.nGokanLen <= 0 || size_t(record.nGokanLen) > record.strCorrectYomi.size()) return 0;

    const size_t a = record.strYomi.size(), b = record.strCorrectYomi.size();
    const size_t n = record.strHyoki.size();
    // The zero fill supplies reserved bytes 5 to 7. With all three lengths at 255 the size is 8 +
    // 255 + 255 + 510 = 1028, which fits the WORD passed on.
    std::vector<BYTE> content(kRecordHeader + a + b + 2 * n, 0);
    content[0] = BYTE(a);
    content[1] = BYTE(b);
    content[2] = BYTE(n);
    content[3] = BYTE(record.nGokanLen);
    content[4] = record.byHinsi;
    BYTE* p = content.data() + kRecordHeader;
    std::memcpy(p, record.strYomi.data(), a);
    std::memcpy(p + a, record.strCorrectYomi.data(), b);
    BYTE* h = p + a + b;
    for (size_t i = 0; i < n; ++i) {
      h[2 * i] = BYTE(record.strHyoki[i] >> 8);
      h[2 * i + 1] = BYTE(record.strHyoki[i]);
    }
    return CRing::AddRecord(content.data(), WORD(content.size()));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CCorrectHistory::Learn(int k) {
  if (k < 0) return 0;
  if (k == 0) return 1;
  for (int i = 0; i < k; ++i) {
    if (!SetCurrentPosition(Previous)) return 0;
  }
  tag_Record record;
  if (!GetRecord(record)) return 0;
  return AddRecord(record);
}

int CCorrectHistory::SearchByYomi(const unsigned char* reading, int length, tag_Record& record) {
  if (!reading || length <= 0) return 0;
  if (!SetCurrentPosition(Newest)) return 0;
  try {
    tag_Record candidate;
    for (int index = 0;; ++index) {
      if (!ReadCurrent(candidate)) return 0;
      if (Matches(candidate, reading, length)) {
        candidate.nIndex = index;
        record = std::move(candidate);
        return 1;
      }
      if (!SetCurrentPosition(Previous)) return 0;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CCorrectHistory::SearchByYomi(const unsigned char* reading, int length, tag_Record& record,
                                  const SearchTable_tag& table) const {
  if (!reading || length <= 0) return 0;
  // A match needs the whole typed reading as a prefix, so its first byte equals reading[0] and one
  // list is enough.
  for (const tag_Record& candidate : table.List[reading[0]]) {
    if (Matches(candidate, reading, length)) {
      record = candidate;
      return 1;
    }
  }
  return 0;
}

// Lists are appended to, not cleared, so filling the same table twice doubles its entries. Success
// leaves the view where no older record could be reached.
int CCorrectHistory::CreateSearchTable(SearchTable_tag& table) {
  if (!SetCurrentPosition(Newest)) return 0;
  try {
    // A record that cannot be read is passed over; the count of steps goes
    // on, because nIndex is what Learn is later given.
    for (int index = 0;; ++index) {
      tag_Record record;
      if (ReadCurrent(record) && !record.strYomi.empty()) {
        record.nIndex = index;
        // Kana bytes are above 0x7F and would give a negative index where char is signed.
        const unsigned char first = static_cast<unsigned char>(record.strYomi[0]);
        table.List[first].push_back(std::move(record));
      }
      if (!SetCurrentPosition(Previous)) return 1;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
