/*
 * Reads, edits, compares and writes the comments attached to a word. A CCmntData holds one comment
 * as fields plus flags saying which of them are present, and a CCmntInfo owns an ordered array of
 * them. Bytes enter through the Decode methods and leave through the GetCmntData encoders, while
 * records go in and out field by field. Both classes cache their encoded size, so a change to a
 * comment has to be followed by UpdateSize, and then by UpdateTotal in the list that owns it.
 */
#include "dic/cmnt_info.h"

#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "common/text_units.h"
#include "dic/dic_bytes.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// Comments are counted in one byte, related words too.
constexpr WORD kCmntCountMax = 255;

// Answers 0 so that a decoder can record the error and leave in one return statement; NoMemory
// works the same way.
int Damaged() {
  FailDamaged();
  return 0;
}

int NoMemory() {
  dSetLastError(DICERR_NO_MEMORY);
  return 0;
}

// tagCMNTSTR has no destructor and copies as a bare pointer, so each string must be released here
// by its one owner. The reset makes a second call harmless.
void StrFree(tagCMNTSTR& s) {
  delete[] s.pwz;
  s.pwz = nullptr;
  s.wLen = 0;
}

// The old string is freed first, so `text` must not point into `s`. On failure `s` is left empty.
int StrSet(tagCMNTSTR& s, const WCHAR* text, WORD len) {
  StrFree(s);
  s.pwz = new (std::nothrow) WCHAR[len + 1];
  if (s.pwz == nullptr) return 0;
  // The source pointer may be null for an empty text, hence the test before the copy.
  if (len != 0) memcpy(s.pwz, text, len * sizeof(WCHAR));
  s.pwz[len] = 0;
  s.wLen = len;
  return 1;
}

// From `bytes` big-endian units.
int StrSetBE(tagCMNTSTR& s, const BYTE* bytes, WORD units) {
  StrFree(s);
  s.pwz = new (std::nothrow) WCHAR[units + 1];
  if (s.pwz == nullptr) return 0;
  for (WORD i = 0; i < units; ++i) s.pwz[i] = static_cast<WCHAR>(Byte2Word_BE(bytes + 2 * i));
  s.pwz[units] = 0;
  s.wLen = units;
  return 1;
}

// Compares units exactly, with no folding of case or width. Two empty strings are equal even when
// one pointer is null, because memcmp is not reached.
bool StrEq(const WCHAR* a, WORD aLen, const WCHAR* b, WORD bLen) {
  return aLen == bLen && (aLen == 0 || memcmp(a, b, aLen * sizeof(WCHAR)) == 0);
}

// The length goes out in bytes, not units: a text of 4 units is written as the number 8 and then 8
// bytes. The caller provides the room.
BYTE* PutText(BYTE* p, const tagCMNTSTR& s) {
  p += W_MB(2u * s.wLen, p);
  for (WORD i = 0; i < s.wLen; ++i) {
    Word2Byte_BE(s.pwz[i], p);
    p += 2;
  }
  return p;
}

// Must count exactly what PutText writes. W_MB is given a null target here just to learn how many
// bytes the number takes.
DWORD TextSize(const tagCMNTSTR& s) {
  DWORD bytes = 2u * s.wLen;
  return static_cast<DWORD>(W_MB(bytes, nullptr)) + bytes;
}

// A text of the record's related words and comment, copied whole when it
// fits the record's buffer.
void PutRecordText(WCHAR* out, const tagCMNTSTR& s) {
  // A longer text is left out rather than cut, so the record shows an empty string. `out` needs
  // room for kMaxHyokiLen units and the NUL.
  if (s.pwz != nullptr && s.wLen <= kMaxHyokiLen) {
    memcpy(out, s.pwz, s.wLen * sizeof(WCHAR));
    out[s.wLen] = 0;
  } else {
    out[0] = 0;
  }
}

}  // namespace

// --- CCmntData ----------------------------------------------------------

CCmntData::CCmntData()
    : m_wSize(0),
      m_byKind(0),
      m_byFlag(0),
      m_wHinsi(0),
      m_pWords(nullptr),
      m_wWordCount(0),
      m_bConforming(0) {}

CCmntData::~CCmntData() { Init(); }

// Also the cleanup after a failed decode, so it has to cope with a half-filled comment.
// ClearExWordStr computes a size from the old flags, which is why the fields are zeroed after it.
int CCmntData::Init() {
  StrFree(m_Text);
  ClearExWordStr();
  m_wSize = 0;
  m_byKind = 0;
  m_byFlag = 0;
  m_wHinsi = 0;
  m_bConforming = 0;
  return 1;
}

void CCmntData::ClearExWordStr() {
  // Relies on m_wWordCount naming just the strings that were completed; the array itself may be
  // longer while a decode or copy is under way.
  for (WORD i = 0; i < m_wWordCount; ++i) StrFree(m_pWords[i]);
  delete[] m_pWords;
  m_pWords = nullptr;
  m_wWordCount = 0;
  m_byFlag = static_cast<BYTE>(m_byFlag & ~CMNT_F_WORDS);
  UpdateSize();
}

// Kind 255 is a user comment, and a kind outside both ranges, such as 20, is neither system nor
// user.
int CCmntData::IsSysCmnt() const {
  return ((m_byKind >= 1 && m_byKind <= 16) || (m_byKind >= 129 && m_byKind <= 131)) ? 1 : 0;
}

// Follows the same flags in the same order as the encoder; a field added to one must be added to
// the other. With one-byte numbers, a part of speech and a text of 4 units give 2 + 1 + (1 + 8) =
// 12.
void CCmntData::UpdateSize() {
  DWORD size = 2;
  if (m_byFlag & CMNT_F_HINSI) size += static_cast<DWORD>(W_MB(m_wHinsi, nullptr));
  if (m_byFlag & CMNT_F_TEXT) size += TextSize(m_Text);
  // The count byte depends on the flag, not on the words: a decoded comment with the flag set and
  // no words still takes it.
  if (m_byFlag & CMNT_F_WORDS) {
    size += 1;
    for (WORD i = 0; i < m_wWordCount; ++i) size += TextSize(m_pWords[i]);
  }
  // A body too large to encode is pinned to one past the limit, so the 16-bit field cannot wrap to
  // a small value and Decode and GetCmntData can detect it.
  m_wSize =
      size > kMaxShortNumber ? static_cast<WORD>(kMaxShortNumber + 1) : static_cast<WORD>(size);
}

WORD CCmntData::GetStoredSize() const {
  return static_cast<WORD>(m_wSize + W_MB(m_wSize, nullptr));
}

// Absent fields pass. The result is cached, so it must be refreshed after the text, the part of
// speech or their flags change.
void CCmntData::UpdateConformingState() {
  bool textOk = !(m_byFlag & CMNT_F_TEXT) || m_Text.wLen <= kMaxHyokiLen;
  bool hinsiOk = !(m_byFlag & CMNT_F_HINSI) || m_wHinsi <= kHinsiCount;
  m_bConforming = (textOk && hinsiOk) ? 1 : 0;
}

// Builds the larger array completely before touching the old one, so a failure leaves the comment
// as it was. The caller must run UpdateSize afterwards.
int CCmntData::AddExWord(const WCHAR* text, WORD len) {
  if (m_wWordCount >= kCmntCountMax) return 0;
  tagCMNTSTR* words = new (std::nothrow) tagCMNTSTR[m_wWordCount + 1];
  if (words == nullptr) return 0;
  if (!StrSet(words[m_wWordCount], text, len)) {
    delete[] words;
    return 0;
  }
  // The string pointers move to the new array; deleting the old one frees just the structs, so
  // pointers to the words themselves stay valid.
  for (WORD i = 0; i < m_wWordCount; ++i) words[i] = m_pWords[i];
  delete[] m_pWords;
  m_pWords = words;
  ++m_wWordCount;
  m_byFlag |= CMNT_F_WORDS;
  return 1;
}

int CCmntData::SetCmntData(const tagCMNTPAC* record, WORD hinsi) {
  Init();
  if (record == nullptr) return 0;
  m_byKind = static_cast<BYTE>(record->wKind);
  if (record->dwMark) m_byFlag |= CMNT_F_MARK;
  if (hinsi != 0) {
    m_byFlag |= CMNT_F_HINSI;
    m_wHinsi = hinsi;
  }
  WORD len = quibtext::UnitLength(record->wzCmnt, kCmntTextUnits);
  if (len != 0) {
    if (!StrSet(m_Text, record->wzCmnt, len)) return NoMemory();
    m_byFlag |= CMNT_F_TEXT;
  }
  int words = record->wRelatedCount < kCmntRelatedCount ? record->wRelatedCount : kCmntRelatedCount;
  for (int i = 0; i < words; ++i) {
    WORD wlen = quibtext::UnitLength(record->awzRelated[i], kCmntTextUnits);
    // The first empty related word ends the list, even if the record's count is higher.
    if (wlen == 0) break;
    if (!AddExWord(record->awzRelated[i], wlen)) return NoMemory();
  }
  UpdateSize();
  UpdateConformingState();
  return 1;
}

// Fills the comment directly and may leave it partly filled on failure; the two public wrappers
// then call Init. `length` stays 0 unless everything succeeds.
int CCmntData::Decode(const BYTE* in, DWORD avail, WORD& length, bool old) {
  length = 0;
  Init();
  CByteReader r(in, avail);
  WORD body = 0;
  if (!r.ReadShortNumber(body)) return Damaged();
  // Fields are read through a second reader confined to the body, so a bad length inside cannot
  // reach into the next comment.
  CByteReader b(r.Take(body), body);
  if (!r.ok()) return Damaged();
  // The older form counts the part of speech and every length in one byte.
  auto readNumber = [&b, old](WORD& value) {
    if (!old) return b.ReadShortNumber(value);
    BYTE byte = 0;
    if (!b.ReadByte(byte)) return false;
    value = byte;
    return true;
  };
  // Three results: -1 for damaged data, 0 for no memory, 1 for success. An odd byte length is
  // damage because each unit takes two bytes.
  auto readText = [&](tagCMNTSTR& s) {
    WORD bytes = 0;
    if (!readNumber(bytes) || (bytes & 1)) return -1;
    const BYTE* text = b.Take(bytes);
    if (text == nullptr) return -1;
    return StrSetBE(s, text, static_cast<WORD>(bytes / 2));
  };
  b.ReadByte(m_byKind);
  b.ReadByte(m_byFlag);
  if (!b.ok()) return Damaged();
  if ((m_byFlag & CMNT_F_HINSI) && !readNumber(m_wHinsi)) return Damaged();
  if (m_byFlag & CMNT_F_TEXT) {
    int ok = readText(m_Text);
    if (ok < 0) return Damaged();
    if (ok == 0) return NoMemory();
  }
  if (m_byFlag & CMNT_F_WORDS) {
    BYTE count = 0;
    if (!b.ReadByte(count)) return Damaged();
    if (count != 0) {
      m_pWords = new (std::nothrow) tagCMNTSTR[count];
      if (m_pWords == nullptr) return NoMemory();
    }
    for (BYTE i = 0; i < count; ++i) {
      int ok = readText(m_pWords[i]);
      if (ok < 0) return Damaged();
      if (ok == 0) return NoMemory();
      // Raised only after a word is complete, so that Init frees exactly the finished strings if a
      // later one fails.
      m_wWordCount = static_cast<WORD>(i + 1);
    }
  }
  // Bytes of the body after the fields are not kept.
  UpdateSize();
  // This is the size the comment will take in the current form, computed from its fields, not the
  // size that was read.
  if (m_wSize > kMaxShortNumber) {
    Init();
    return Damaged();
  }
  UpdateConformingState();
  // Counts the size field and the whole body, including bytes no field used, so a list finds the
  // next comment at the right place.
  length = static_cast<WORD>(r.pos());
  return 1;
}

int CCmntData::SetCmntData(const BYTE* in, DWORD avail, WORD& length) {
  if (Decode(in, avail, length, false)) return 1;
  Init();
  return 0;
}

int CCmntData::SetOldCmntData(const BYTE* in, DWORD avail, WORD& length) {
  if (Decode(in, avail, length, true)) return 1;
  Init();
  return 0;
}

// `out` must have room for GetStoredSize() bytes; nothing here checks it. The size is written
// first from m_wSize, so that value must be up to date.
int CCmntData::GetCmntData(BYTE* out, WORD& length) const {
  length = 0;
  if (out == nullptr || m_wSize > kMaxShortNumber) return 0;
  BYTE* p = out;
  p += W_MB(m_wSize, p);
  *p++ = m_byKind;
  *p++ = m_byFlag;
  if (m_byFlag & CMNT_F_HINSI) p += W_MB(m_wHinsi, p);
  if (m_byFlag & CMNT_F_TEXT) p = PutText(p, m_Text);
  if (m_byFlag & CMNT_F_WORDS) {
    *p++ = static_cast<BYTE>(m_wWordCount);
    for (WORD i = 0; i < m_wWordCount; ++i) p = PutText(p, m_pWords[i]);
  }
  length = static_cast<WORD>(p - out);
  return 1;
}

int CCmntData::GetCmntData(tagCMNTPAC* record) const {
  if (record == nullptr) return 0;
  record->wKind = m_byKind;
  PutRecordText(record->wzCmnt, m_Text);
  record->dwMark = (m_byFlag & CMNT_F_MARK) ? 1 : 0;
  WORD n = 0;
  for (WORD i = 0; i < m_wWordCount && n < kCmntRelatedCount; ++i) {
    // A word that is too long is skipped without leaving a gap: if the second of three is too
    // long, the record gets the first and third and a count of 2.
    if (m_pWords[i].wLen > kMaxHyokiLen) continue;
    PutRecordText(record->awzRelated[n++], m_pWords[i]);
  }
  for (WORD k = n; k < kCmntRelatedCount; ++k) record->awzRelated[k][0] = 0;
  record->wRelatedCount = n;
  return 1;
}

int CCmntData::GetCmntData(tagCMNTGET* record) const {
  if (record == nullptr) return 0;
  record->wKind = m_byKind;
  PutRecordText(record->wzCmnt, m_Text);
  record->dwMark = (m_byFlag & CMNT_F_MARK) ? 1 : 0;
  WORD n = 0;
  for (WORD i = 0; i < m_wWordCount && n < kCmntRelatedCount; ++i) {
    if (m_pWords[i].wLen > kMaxHyokiLen) continue;
    // The pointer is lent, not copied. It stays good when words are added, but not after Init,
    // ClearExWordStr or the comment's destruction.
    record->apwzRelated[n++] = m_pWords[i].pwz;
  }
  for (WORD k = n; k < kCmntRelatedCount; ++k) record->apwzRelated[k] = nullptr;
  record->wRelatedCount = n;
  return 1;
}

// Zero is ignored, so a part of speech already set cannot be cleared this way.
void CCmntData::SetHinsiInfo(WORD hinsi) {
  if (hinsi == 0) return;
  m_byFlag |= CMNT_F_HINSI;
  m_wHinsi = hinsi;
  UpdateSize();
  UpdateConformingState();
}

// User comments match by text, the rest by kind alone. Related words and the mark are not
// compared, and `hinsi` 0 accepts whatever part of speech this comment has.
int CCmntData::IsSameCmntData(const tagCMNTPAC* record, WORD hinsi) const {
  if (record == nullptr) return 0;
  if (hinsi != 0 && GetCmntHinsiNo() != hinsi) return 0;
  if (IsUserCmnt()) {
    if (record->wKind != kCmntKindUser) return 0;
    WORD len = quibtext::UnitLength(record->wzCmnt, kCmntTextUnits);
    return StrEq(m_Text.pwz, m_Text.wLen, record->wzCmnt, len) ? 1 : 0;
  }
  return record->wKind == m_byKind ? 1 : 0;
}

// One-sided: only what this comment states is tested. One without a text matches another of its
// kind that has one, but not the reverse. `hinsi` stands in for a part of speech the other lacks:
// 3 here against none there matches when `hinsi` is 3.
int CCmntData::IsSameCmntData(const CCmntData& other, WORD hinsi) const {
  if (other.m_byKind != m_byKind) return 0;
  if (m_byFlag & CMNT_F_HINSI) {
    WORD theirs = other.GetCmntHinsiNo() != 0 ? other.GetCmntHinsiNo() : hinsi;
    if (theirs != m_wHinsi) return 0;
  }
  if (m_byFlag & CMNT_F_TEXT) {
    if (!(other.m_byFlag & CMNT_F_TEXT)) return 0;
    if (!StrEq(m_Text.pwz, m_Text.wLen, other.m_Text.pwz, other.m_Text.wLen)) return 0;
  }
  return 1;
}

int CCmntData::MergeCmntData(const CCmntData& other) {
  for (WORD i = 0; i < other.m_wWordCount; ++i) {
    const tagCMNTSTR& w = other.m_pWords[i];
    bool have = false;
    for (WORD k = 0; k < m_wWordCount && !have; ++k) {
      have = StrEq(m_pWords[k].pwz, m_pWords[k].wLen, w.pwz, w.wLen);
    }
    if (have) continue;
    // A comment stays within what its size field and count byte can say.
    if (m_wSize + TextSize(w) + ((m_byFlag & CMNT_F_WORDS) ? 0 : 1) > kMaxShortNumber) break;
    if (!AddExWord(w.pwz, w.wLen)) return NoMemory();
    // Needed inside the loop, since the next word's fit is judged by m_wSize.
    UpdateSize();
  }
  UpdateSize();
  UpdateConformingState();
  return 1;
}

int CCmntData::Copy(const CCmntData& other, WORD hinsi) {
  if (&other == this) return 1;
  Init();
  if ((other.m_byFlag & CMNT_F_TEXT) && !StrSet(m_Text, other.m_Text.pwz, other.m_Text.wLen)) {
    return NoMemory();
  }
  if (other.m_wWordCount != 0) {
    m_pWords = new (std::nothrow) tagCMNTSTR[other.m_wWordCount];
    if (m_pWords == nullptr) return NoMemory();
    for (WORD i = 0; i < other.m_wWordCount; ++i) {
      if (!StrSet(m_pWords[i], other.m_pWords[i].pwz, other.m_pWords[i].wLen)) return NoMemory();
      m_wWordCount = static_cast<WORD>(i + 1);
    }
  }
  m_byKind = other.m_byKind;
  m_byFlag = other.m_byFlag;
  m_wHinsi = other.m_wHinsi;
  if (hinsi != 0 && !(other.m_byFlag & CMNT_F_HINSI)) {
    m_byFlag |= CMNT_F_HINSI;
    m_wHinsi = hinsi;
  }
  UpdateSize();
  UpdateConformingState();
  return 1;
}

// --- CCmntInfo ------------------------------------------------------------

CCmntInfo::CCmntInfo() : m_wTotal(0), m_wCount(0), m_wCapacity(0), m_ppCmnt(nullptr) {}

CCmntInfo::~CCmntInfo() {
  Init();
  delete[] m_ppCmnt;
}

// Keeps the pointer array and its capacity for reuse; the destructor frees it. A total of 0 puts
// the list back in the state of never having held a comment.
int CCmntInfo::Init() {
  for (WORD i = 0; i < m_wCount; ++i) delete m_ppCmnt[i];
  m_wCount = 0;
  m_wTotal = 0;
  return 1;
}

void CCmntInfo::UpdateTotal() {
  // Zero with no comments means the list never held one and must stay 0. After the last comment is
  // removed the total is 1, for the count byte.
  if (m_wTotal == 0 && m_wCount == 0) return;
  DWORD total = 1;
  for (WORD i = 0; i < m_wCount; ++i) total += m_ppCmnt[i]->GetStoredSize();
  m_wTotal = static_cast<WORD>(total);
}

// Takes ownership only when it answers 1; after 0 the caller still has to delete the comment.
int CCmntInfo::Append(CCmntData* cmnt) {
  if (m_wCount >= kCmntCountMax) return 0;
  // The first comment also pays for the list's count byte.
  DWORD total = (m_wTotal == 0 ? 1u : m_wTotal) + cmnt->GetStoredSize();
  if (total > kMaxShortNumber) return 0;
  if (m_wCount == m_wCapacity) {
    // Capacity goes 4, 8, up to 128, and then 256 is cut to 255, the most the count byte can hold.
    WORD capacity = static_cast<WORD>(m_wCapacity == 0 ? 4 : m_wCapacity * 2);
    if (capacity > kCmntCountMax) capacity = kCmntCountMax;
    CCmntData** grown = new (std::nothrow) CCmntData*[capacity];
    if (grown == nullptr) return 0;
    for (WORD i = 0; i < m_wCount; ++i) grown[i] = m_ppCmnt[i];
    delete[] m_ppCmnt;
    m_ppCmnt = grown;
    m_wCapacity = capacity;
  }
  m_ppCmnt[m_wCount++] = cmnt;
  m_wTotal = static_cast<WORD>(total);
  return 1;
}

// Keeps the order of the others. The next comment slides into position `i`, so a loop that removes
// must not advance.
void CCmntInfo::RemoveAt(WORD i) {
  delete m_ppCmnt[i];
  for (WORD k = i; k + 1 < m_wCount; ++k) m_ppCmnt[k] = m_ppCmnt[k + 1];
  --m_wCount;
  UpdateTotal();
}

int CCmntInfo::SetCmntInfo(const tagCMNTPAC* record, WORD hinsi) {
  if (record == nullptr) return 0;
  int have = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (!c.IsConforming()) continue;
    if (hinsi == 0 || (c.IsUserCmnt() && c.GetCmntHinsiNo() == hinsi)) ++have;
  }
  if (have == kCmntPerHinsiMax) {
    dSetLastError(DICERR_CMNT);
    return 0;
  }
  CCmntData* cmnt = new (std::nothrow) CCmntData;
  if (cmnt == nullptr) return NoMemory();
  if (!cmnt->SetCmntData(record, hinsi)) {
    delete cmnt;
    return 0;
  }
  if (!Append(cmnt)) {
    delete cmnt;
    dSetLastError(DICERR_CMNT);
    return 0;
  }
  return 1;
}

// A null record matches no comment and so ends as not found.
int CCmntInfo::DeleteCmntInfo(const tagCMNTPAC* record, WORD hinsi) {
  for (WORD i = 0; i < m_wCount; ++i) {
    if (m_ppCmnt[i]->IsSameCmntData(record, hinsi)) {
      RemoveAt(i);
      return 1;
    }
  }
  dSetLastError(DICERR_NOT_FOUND);
  return 0;
}

// With parts of speech 3, 5, 3, none, 5 and `hinsi` 3, the first 5 is removed, the walk stops at
// the comment without one, and the answer is 2. The last 5 stays.
WORD CCmntInfo::CheckAndDeleteCmntInfo(WORD hinsi) {
  WORD i = 0;
  while (i < m_wCount && m_ppCmnt[i]->GetCmntHinsiNo() != 0) {
    if (m_ppCmnt[i]->GetCmntHinsiNo() == hinsi) {
      ++i;
    } else {
      RemoveAt(i);
    }
  }
  return i;
}

int CCmntInfo::MergeCmnt(const CCmntInfo& other, WORD hinsi) {
  if (&other == this) return 1;
  if (m_wCount == 0) return Copy(other);
  for (WORD k = 0; k < other.m_wCount; ++k) {
    const CCmntData& theirs = *other.m_ppCmnt[k];
    bool merged = false;
    for (WORD i = 0; i < m_wCount && !merged; ++i) {
      if (m_ppCmnt[i]->IsSameCmntData(theirs, hinsi)) {
        if (!m_ppCmnt[i]->MergeCmntData(theirs)) return 0;
        merged = true;
      }
    }
    // At the limit new comments are no longer added, but the walk goes on because later ones may
    // still merge into comments already here.
    if (merged || m_wCount >= kCmntMergeMax) continue;
    CCmntData* cmnt = new (std::nothrow) CCmntData;
    if (cmnt == nullptr || !cmnt->Copy(theirs, hinsi)) {
      delete cmnt;
      return NoMemory();
    }
    if (!Append(cmnt)) delete cmnt;
  }
  // Merging related words changes comment sizes without touching m_wTotal, so the sum is taken
  // again.
  UpdateTotal();
  return 1;
}

// Only adds related words to the first comment that matches. With no match the list is unchanged
// and the answer is still 1.
int CCmntInfo::MergeCmntInfo(const tagCMNTPAC* record, WORD hinsi) {
  CCmntData built;
  if (!built.SetCmntData(record, hinsi)) return 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    if (m_ppCmnt[i]->IsSameCmntData(built, hinsi)) {
      int ok = m_ppCmnt[i]->MergeCmntData(built);
      // Done even when the merge failed, as some words may have been added before memory ran out.
      UpdateTotal();
      return ok;
    }
  }
  return 1;
}

int CCmntInfo::Copy(const CCmntInfo& other) {
  if (!Copy(other, 0)) return 0;
  m_wTotal = other.m_wTotal;
  return 1;
}

int CCmntInfo::Copy(const CCmntInfo& other, WORD hinsi) {
  if (&other == this) return 1;
  Init();
  for (WORD i = 0; i < other.m_wCount; ++i) {
    CCmntData* cmnt = new (std::nothrow) CCmntData;
    if (cmnt == nullptr || !cmnt->Copy(*other.m_ppCmnt[i], hinsi) || !Append(cmnt)) {
      delete cmnt;
      return NoMemory();
    }
  }
  // An emptied source has a total of 1 or more but no comments to append. Raising 0 to 1 keeps
  // UpdateTotal from treating this copy as a list that never held one.
  if (other.m_wTotal != 0 && m_wTotal == 0) m_wTotal = 1;
  UpdateTotal();
  return 1;
}

int CCmntInfo::Decode(const BYTE* in, DWORD avail, WORD& length, bool old) {
  length = 0;
  Init();
  CByteReader r(in, avail);
  WORD total = 0;
  if (!r.ReadShortNumber(total)) return Damaged();
  if (total == 0) {
    length = static_cast<WORD>(r.pos());
    return 1;
  }
  const BYTE* body = r.Take(total);
  if (body == nullptr) return Damaged();
  // There is at least one byte, since a total of 0 has already returned.
  BYTE count = body[0];
  DWORD pos = 1;
  // Set before the loop so that a stored list with count 0 is still remembered as one that held
  // comments.
  m_wTotal = 1;
  for (BYTE i = 0; i < count; ++i) {
    CCmntData* cmnt = new (std::nothrow) CCmntData;
    if (cmnt == nullptr) {
      Init();
      return NoMemory();
    }
    WORD used = 0;
    int ok = old ? cmnt->SetOldCmntData(body + pos, total - pos, used)
                 : cmnt->SetCmntData(body + pos, total - pos, used);
    if (!ok || !Append(cmnt)) {
      delete cmnt;
      // A list is read whole or not at all: comments already appended are dropped too.
      Init();
      return ok ? Damaged() : 0;
    }
    pos += used;
  }
  // The total is that of the current form (and drops any bytes left over).
  UpdateTotal();
  length = static_cast<WORD>(r.pos());
  return 1;
}

int CCmntInfo::SetCmntData(const BYTE* in, DWORD avail, WORD& length) {
  return Decode(in, avail, length, false);
}

int CCmntInfo::SetOldCmntData(const BYTE* in, DWORD avail, WORD& length) {
  return Decode(in, avail, length, true);
}

// A list with total 0 writes nothing and succeeds even with a null `out`. Otherwise `out` needs
// GetSize() bytes.
int CCmntInfo::GetCmntData(BYTE* out, WORD& length) const {
  length = 0;
  if (m_wTotal == 0) return 1;
  if (out == nullptr) return 0;
  BYTE* p = out;
  p += W_MB(m_wTotal, p);
  *p++ = static_cast<BYTE>(m_wCount);
  for (WORD i = 0; i < m_wCount; ++i) {
    WORD n = 0;
    if (!m_ppCmnt[i]->GetCmntData(p, n)) return 0;
    p += n;
  }
  length = static_cast<WORD>(p - out);
  return 1;
}

WORD CCmntInfo::GetSize() const {
  if (m_wTotal == 0) return 0;
  return static_cast<WORD>(m_wTotal + W_MB(m_wTotal, nullptr));
}

int CCmntInfo::GetCmntInfo(tagCMNTPAC* record, WORD hinsi, WORD& position, int& finished,
                           int withSystem) const {
  finished = 1;
  WORD k = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (hinsi != 0 && c.GetCmntHinsiNo() != hinsi) continue;
    // `position` counts comments that pass the part-of-speech filter, including ones not reported.
    // If the first does not conform and the second is a user comment, a call from 0 reports the
    // second and sets 2. Pass the same `hinsi` each time, and start again after the list changes.
    if (k++ < position) continue;
    if (!c.IsConforming()) continue;
    if (!c.IsUserCmnt() && !(withSystem && c.IsSysCmnt())) continue;
    c.GetCmntData(record);
    position = k;
    finished = 0;
    return 1;
  }
  return 1;
}

// `found` has the opposite sense of `finished` in the other overload. With `hinsi` 0 comments of
// every kind are reported, otherwise only user comments.
int CCmntInfo::GetCmntInfo(tagCMNTGET* record, WORD hinsi, WORD& position, int& found) const {
  found = 0;
  WORD k = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (hinsi != 0 && c.GetCmntHinsiNo() != hinsi) continue;
    if (k++ < position) continue;
    if (!c.IsConforming()) continue;
    if (hinsi != 0 && !c.IsUserCmnt()) continue;
    c.GetCmntData(record);
    position = k;
    found = 1;
    return 1;
  }
  return 1;
}

// `hinsi` 0 counts every kind, other values only user comments. Comments that do not conform are
// included.
int CCmntInfo::GetCmntCtr(WORD hinsi) const {
  if (hinsi == 0) return m_wCount;
  int n = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    if (m_ppCmnt[i]->IsUserCmnt() && m_ppCmnt[i]->GetCmntHinsiNo() == hinsi) ++n;
  }
  return n;
}

int CCmntInfo::GetCmntCtrExceptNonConformingData(WORD hinsi) const {
  int n = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (!c.IsConforming()) continue;
    if (hinsi == 0 || (c.IsUserCmnt() && c.GetCmntHinsiNo() == hinsi)) ++n;
  }
  return n;
}

// `k` counts from 0 among comments of any kind with this part of speech. 0xFFFF means none; it
// cannot be a real index because a list holds at most 255.
WORD CCmntInfo::GetCmntHinsiIndex(WORD hinsi, WORD k) const {
  WORD seen = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    if (m_ppCmnt[i]->GetCmntHinsiNo() != hinsi) continue;
    if (seen++ == k) return i;
  }
  return 0xFFFF;
}

// Here 0 does not mean any part of speech: it matches only comments that name none.
// IsSysCmntDataExist treats it the same way.
int CCmntInfo::IsCmntDataExist(WORD hinsi, int conformingOnly) const {
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (!c.IsUserCmnt() || c.GetCmntHinsiNo() != hinsi) continue;
    if (!conformingOnly || c.IsConforming()) return 1;
  }
  return 0;
}

int CCmntInfo::IsSysCmntDataExist(WORD hinsi) const {
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (c.IsSysCmnt() && c.IsConforming() && c.GetCmntHinsiNo() == hinsi) return 1;
  }
  return 0;
}

// Uses the same match as DeleteCmntInfo but passes over comments that do not conform, so a
// deletion can succeed where this answers 0.
int CCmntInfo::IsSameCmntExist(const tagCMNTPAC* record, WORD hinsi) const {
  for (WORD i = 0; i < m_wCount; ++i) {
    const CCmntData& c = *m_ppCmnt[i];
    if (c.IsConforming() && c.IsSameCmntData(record, hinsi)) return 1;
  }
  return 0;
}
