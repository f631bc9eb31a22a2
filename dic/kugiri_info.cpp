/*
 * Moves a word's segmentation data between the request record, the members and three byte forms:
 * current, older and auto-registration. A m_wSize of 0 means there is nothing to store; otherwise
 * it is at least the reading length plus 6, and the surplus is the bytes m_pExtra owns. The
 * setters clear the object first and give m_wSize its value late, so damaged data leaves the
 * object empty. The static methods handle the auto-registration form and touch no object.
 */
#include "dic/kugiri_info.h"

#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "dic/dic_bytes.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// The form byte of every segmentation information this engine writes.
constexpr BYTE kKugiriForm = 64;
// Bytes of the current form after the size field, besides the reading.
constexpr WORD kKugiriFixed = 6;
// Bytes of the older form after the size field, besides its two strings.
constexpr WORD kOldKugiriFixed = 17;

int Damaged() {
  FailDamaged();
  return 0;
}

// The analysis form of a part-of-speech key, normalised through the plain
// form; zeros when the key means nothing.
void KeyToAnalysis(const BYTE* key, BYTE* form) {
  // One scratch object takes the key and gives back the analysis form; failure of either half ends
  // in the same zeros, so callers have no error to handle.
  CDicHinsiCorePlain pos;
  if (!pos.SetHinsiKgr(key) || !pos.GetHinsiAnl(form, 0)) memset(form, 0, kHinsiAnlLen);
}

void AnalysisToKey(const BYTE* form, BYTE* key) {
  CDicHinsiCorePlain pos;
  if (!pos.SetHinsiAnl(form) || !pos.GetHinsiKgr(key)) key[0] = key[1] = 0;
}

}  // namespace

// m_pExtra must be null before Init, which deletes it.
CKugiriInfo::CKugiriInfo() : m_pExtra(nullptr) { Init(); }

CKugiriInfo::~CKugiriInfo() { delete[] m_pExtra; }

int CKugiriInfo::Init() {
  m_wSize = 0;
  m_byYomiLen = 0;
  memset(m_abyYomi, 0, sizeof m_abyYomi);
  m_byForm = kKugiriForm;
  m_byKugiri1 = 0;
  m_byKugiri2 = 0;
  memset(m_abyHinsi, 0, sizeof m_abyHinsi);
  delete[] m_pExtra;
  m_pExtra = nullptr;
  return 1;
}

// Self-copy returns early because Init would wipe the source. Extra bytes are copied before
// m_wSize is set, so a failure leaves this object empty. With m_wSize 15 and a 4-byte reading, 15
// - 4 - 6 gives 5 extra bytes.
int CKugiriInfo::Copy(const CKugiriInfo& other) {
  if (&other == this) return 1;
  Init();
  WORD extra = other.m_wSize > other.m_byYomiLen + kKugiriFixed
                   ? static_cast<WORD>(other.m_wSize - other.m_byYomiLen - kKugiriFixed)
                   : 0;
  if (extra != 0) {
    if (other.m_pExtra == nullptr) return 0;
    m_pExtra = new (std::nothrow) BYTE[extra];
    if (m_pExtra == nullptr) return 0;
    memcpy(m_pExtra, other.m_pExtra, extra);
  }
  m_wSize = other.m_wSize;
  m_byYomiLen = other.m_byYomiLen;
  memcpy(m_abyYomi, other.m_abyYomi, sizeof m_abyYomi);
  m_byForm = other.m_byForm;
  m_byKugiri1 = other.m_byKugiri1;
  m_byKugiri2 = other.m_byKugiri2;
  memcpy(m_abyHinsi, other.m_abyHinsi, sizeof m_abyHinsi);
  return 1;
}

// The argument check precedes Init, so a refused record leaves the old contents in place. An
// accepted one drops earlier extra bytes: a 4-byte reading gives m_wSize 10.
int CKugiriInfo::SetKugiriInfo(const tagKGRINF* kgr) {
  if (kgr == nullptr || kgr->byYomiLen > kMaxYomiLen) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  Init();
  m_byYomiLen = kgr->byYomiLen;
  memcpy(m_abyYomi, kgr->abyYomi, m_byYomiLen);
  m_byKugiri1 = kgr->byKugiri1;
  m_byKugiri2 = kgr->byKugiri2;
  memcpy(m_abyHinsi, kgr->abyHinsi, kHinsiAnlLen);
  m_wSize = static_cast<WORD>(m_byYomiLen + kKugiriFixed);
  return 1;
}

int CKugiriInfo::GetKugiriInfo(tagKGRINF* kgr) const {
  if (kgr == nullptr) return 0;
  kgr->byYomiLen = m_byYomiLen;
  memcpy(kgr->abyYomi, m_abyYomi, sizeof kgr->abyYomi);
  kgr->abyYomi[m_byYomiLen] = 0;
  kgr->byKugiri1 = m_byKugiri1;
  kgr->byKugiri2 = m_byKugiri2;
  memcpy(kgr->abyHinsi, m_abyHinsi, kHinsiAnlLen);
  return 1;
}

WORD CKugiriInfo::GetSize() const {
  if (m_wSize == 0) return 0;
  // The size field takes one byte below 0x80 and two from there on: 10 gives 11 bytes in all, 128
  // gives 130.
  return static_cast<WORD>(m_wSize + (m_wSize < 0x80 ? 1 : 2));
}

int CKugiriInfo::GetKugiriData(BYTE* out, WORD& length) const {
  length = 0;
  if (m_wSize == 0) return 1;
  BYTE* p = out;
  p += W_MB(m_wSize, p);
  *p++ = m_byForm;
  *p++ = m_byYomiLen;
  memcpy(p, m_abyYomi, m_byYomiLen);
  p += m_byYomiLen;
  *p++ = m_byKugiri1;
  *p++ = m_byKugiri2;
  // A part of speech that cannot be converted still fills two zero bytes, which keeps the length
  // equal to GetSize().
  AnalysisToKey(m_abyHinsi, p);
  p += kHinsiKgrLen;
  WORD extra = static_cast<WORD>(m_wSize - m_byYomiLen - kKugiriFixed);
  if (extra != 0) {
    memcpy(p, m_pExtra, extra);
    p += extra;
  }
  length = static_cast<WORD>(p - out);
  return 1;
}

int CKugiriInfo::SetKugiriData(const BYTE* in, DWORD avail, WORD& length) {
  length = 0;
  Init();
  CByteReader r(in, avail);
  WORD size = 0;
  if (!r.ReadShortNumber(size)) return Damaged();
  // A second reader confined to the `size` bytes keeps a wrong inner length from running into the
  // data that follows.
  CByteReader body(r.Take(size), size);
  BYTE form = 0, yomiLen = 0;
  body.ReadByte(form);
  body.ReadByte(yomiLen);
  if (!r.ok() || !body.ok() || yomiLen > kMaxYomiLen || size < yomiLen + kKugiriFixed) {
    return Damaged();
  }
  body.ReadBytes(m_abyYomi, yomiLen);
  body.ReadByte(m_byKugiri1);
  body.ReadByte(m_byKugiri2);
  const BYTE* key = body.Take(kHinsiKgrLen);
  WORD extra = static_cast<WORD>(size - yomiLen - kKugiriFixed);
  const BYTE* extraBytes = body.Take(extra);
  if (!body.ok()) return Damaged();
  if (extra != 0) {
    m_pExtra = new (std::nothrow) BYTE[extra];
    if (m_pExtra == nullptr) {
      Init();
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    memcpy(m_pExtra, extraBytes, extra);
  }
  m_byForm = form;
  m_byYomiLen = yomiLen;
  KeyToAnalysis(key, m_abyHinsi);
  m_wSize = size;
  length = static_cast<WORD>(r.pos());
  return 1;
}

// The 17 fixed bytes are one skipped byte, the length of a skipped string, seven more skipped
// bytes, the reading length, segmentation byte 2 and six analysis bytes. `length` reports what the
// older form occupied, while m_wSize gets the size of the current form, in which the data is
// written from then on.
int CKugiriInfo::SetOldKugiriData(const BYTE* in, DWORD avail, WORD& length, WORD value) {
  length = 0;
  Init();
  CByteReader r(in, avail);
  WORD size = 0;
  if (!r.ReadShortNumber(size)) return Damaged();
  CByteReader body(r.Take(size), size);
  BYTE skipLen = 0, yomiLen = 0;
  body.Skip(1);
  body.ReadByte(skipLen);
  body.Skip(skipLen);
  body.Skip(7);
  body.ReadByte(yomiLen);
  if (!r.ok() || !body.ok() || yomiLen > kMaxYomiLen ||
      size < skipLen + yomiLen + kOldKugiriFixed) {
    return Damaged();
  }
  body.ReadBytes(m_abyYomi, yomiLen);
  body.ReadByte(m_byKugiri2);
  // The older form kept analysis bytes 9 to 14; reading them back through
  // the part-of-speech data normalises them.
  BYTE form[kHinsiAnlLen] = {};
  body.ReadBytes(form + 9, 6);
  if (!body.ok()) return Damaged();
  CDicHinsiCorePlain pos;
  if (!pos.SetHinsiAnl(form) || !pos.GetHinsiAnl(m_abyHinsi, 0))
    memset(m_abyHinsi, 0, kHinsiAnlLen);
  m_byYomiLen = yomiLen;
  // Taken modulo 256: value 7 with segmentation byte 2 of 3 gives 4, value 2 with 5 gives 253.
  m_byKugiri1 = static_cast<BYTE>(value - m_byKugiri2);
  m_byForm = kKugiriForm;
  m_wSize = static_cast<WORD>(yomiLen + kKugiriFixed);
  length = static_cast<WORD>(r.pos());
  return 1;
}

// Writes neither a size field nor a form byte, so a 4-byte reading takes 1 + 4 + 2 + 2 = 9 bytes,
// which `out` must have room for.
int CKugiriInfo::SetAutoKugiriInfo(BYTE* out, const tagKGRINF* kgr) {
  if (out == nullptr || kgr == nullptr || kgr->byYomiLen > kMaxYomiLen) return 0;
  BYTE* p = out;
  *p++ = kgr->byYomiLen;
  memcpy(p, kgr->abyYomi, kgr->byYomiLen);
  p += kgr->byYomiLen;
  *p++ = kgr->byKugiri1;
  *p++ = kgr->byKugiri2;
  AnalysisToKey(kgr->abyHinsi, p);
  return kgr->byYomiLen + 5;
}

int CKugiriInfo::GetAutoKugiriInfo(const BYTE* in, DWORD avail, tagKGRINF* kgr) {
  if (kgr == nullptr) return 0;
  CByteReader r(in, avail);
  BYTE yomiLen = 0;
  if (!r.ReadByte(yomiLen) || yomiLen > kMaxYomiLen) return 0;
  // The fields go to locals first, so that kgr stays untouched when the data runs short.
  BYTE yomi[33] = {};
  BYTE k1 = 0, k2 = 0;
  r.ReadBytes(yomi, yomiLen);
  r.ReadByte(k1);
  r.ReadByte(k2);
  const BYTE* key = r.Take(kHinsiKgrLen);
  if (!r.ok()) return 0;
  kgr->byYomiLen = yomiLen;
  memcpy(kgr->abyYomi, yomi, sizeof kgr->abyYomi);
  kgr->byKugiri1 = k1;
  kgr->byKugiri2 = k2;
  KeyToAnalysis(key, kgr->abyHinsi);
  return 1;
}
