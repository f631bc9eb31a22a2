/*
 * Holds one reading's entry in memory: its key, link fields and a content object with the words.
 * The usual path is to set the offset, decode the content from a block's tail, edit words, then
 * encode it back at that offset. Word edits are passed to the content, and most of them then bring
 * the record's own append info up to date, either by adding bits or by reading the content's value
 * again.
 */
#include "dic/dic_record.h"

#include <cstring>

#include "common/dic_request.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

// Until Init runs the link number is -1, which IsBtLinkExist reports as a link; Init makes it 0,
// meaning none.
CDicRecord::CDicRecord(DWORD kind)
    : m_abyKey(),
      m_sLinkNo(-1),
      m_byAppInfo(0),
      m_byFlag(0),
      m_sHinOrNo(-1),
      m_sOffset(-1),
      m_Cont(kind),
      m_dwKind(kind) {}

int CDicRecord::Init() {
  memset(m_abyKey, 0, sizeof m_abyKey);
  m_sLinkNo = 0;
  m_byAppInfo = 0;
  m_byFlag = 0;
  m_sHinOrNo = -1;
  m_sOffset = -1;
  return m_Cont.Init();
}

int CDicRecord::SetKind(DWORD kind) {
  // Init also drops the key, link number and offset, so these have to be set after the kind, not
  // before.
  Init();
  m_dwKind = kind;
  return m_Cont.SetVersion(kind);
}

int CDicRecord::SetKey(const BYTE* reading) {
  if (reading == nullptr) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  // The scan stops one byte past the limit, enough to tell a reading that is too long without
  // running on through unterminated input. Both refusals come before the memset, so a failed call
  // keeps the old key.
  size_t n = strnlen(reinterpret_cast<const char*>(reading), kMaxYomiLen + 1);
  if (n > static_cast<size_t>(kMaxYomiLen)) {
    dSetLastError(DICERR_YOMI_TOO_LONG);
    return 0;
  }
  memset(m_abyKey, 0, sizeof m_abyKey);
  memcpy(m_abyKey, reading, n);
  // A 32-byte reading puts the mark at index 32 and leaves the zero at index 33, filling all 34
  // bytes. An empty reading still stores the mark.
  m_abyKey[n] = kKeyEndMark;
  return 1;
}

int CDicRecord::GetYomi(BYTE* out) const {
  if (out == nullptr) return 0;
  int n = 0;
  while (n < kMaxYomiLen && m_abyKey[n] != 0 && m_abyKey[n] != kKeyEndMark) {
    out[n] = m_abyKey[n];
    ++n;
  }
  out[n] = 0;
  return 1;
}

int CDicRecord::IsSameKey(const BYTE* reading) const {
  // A first byte of 0 means no key was set, and that matches nothing, not even an empty reading,
  // whose key starts with the mark.
  if (reading == nullptr || m_abyKey[0] == 0) return 0;
  BYTE yomi[kMaxYomiLen + 1];
  GetYomi(yomi);
  return strcmp(reinterpret_cast<const char*>(yomi), reinterpret_cast<const char*>(reading)) == 0
             ? 1
             : 0;
}

int CDicRecord::SetRecordData(const BYTE* tail, DWORD tailSize, int current) {
  if (tail == nullptr || m_sOffset < 0 || static_cast<DWORD>(m_sOffset) >= tailSize) {
    FailDamaged();
    return 0;
  }
  return m_Cont.SetContData(tail + m_sOffset, tailSize - static_cast<DWORD>(m_sOffset), current);
}

int CDicRecord::SetContData(const BYTE* data, DWORD avail, int current) {
  return m_Cont.SetContData(data, avail, current);
}

int CDicRecord::GetRecordData(BYTE* tail, DWORD tailSize) const {
  // The sign test must come first: an offset of -1 cast to DWORD would wrap in the sum, so that
  // with 10 bytes of content it would give 9 and pass.
  if (tail == nullptr || m_sOffset < 0 ||
      static_cast<DWORD>(m_sOffset) + m_Cont.GetDataSize() > tailSize) {
    return 0;
  }
  WORD length = 0;
  return m_Cont.GetContData(tail + m_sOffset, length);
}

int CDicRecord::SetOldContData(const BYTE* data, DWORD avail, WORD& length, int kindFix,
                               int clearDeleted) {
  BYTE yomi[kMaxYomiLen + 1];
  GetYomi(yomi);
  int ok = m_Cont.SetOldContData(data, avail, length, yomi, kindFix, clearDeleted);
  m_byAppInfo = m_Cont.GetAppInfo();
  return ok;
}

int CDicRecord::SetCont(const CDicContEdit& content) {
  int ok = m_Cont.Copy(content);
  m_byAppInfo = content.GetAppInfo();
  return ok;
}

int CDicRecord::SetTangoInfo(const CTangoInfoEdit& word) {
  if (!m_Cont.SetTangoInfo(word)) return 0;
  // OR only adds bits: 0x02 held and 0x01 from the word give 0x03.
  m_byAppInfo = static_cast<BYTE>(m_byAppInfo | word.GetAppInfo());
  return 1;
}

int CDicRecord::SetTangoInfo(const CTangoInfoEdit& word, WORD n) {
  if (!m_Cont.SetTangoInfo(word, n)) return 0;
  m_byAppInfo = static_cast<BYTE>(m_byAppInfo | word.GetAppInfo());
  return 1;
}

int CDicRecord::InsertTangoInfo(const CTangoInfoEdit& word, WORD n) {
  if (!m_Cont.InsertTangoInfo(word, n)) return 0;
  m_byAppInfo = static_cast<BYTE>(m_byAppInfo | word.GetAppInfo());
  return 1;
}

int CDicRecord::DeleteTango(const tagTANGO* word, const tagHYOKIMODE& mode) {
  int ok = m_Cont.DeleteTango(word, mode);
  // Read again from the content, because OR could not clear a bit that only the deleted word
  // carried.
  m_byAppInfo = m_Cont.GetAppInfo();
  return ok;
}

int CDicRecord::ChangeTango(const tagTANGO* from, const tagTANGO* to, const tagHYOKIMODE& mode,
                            DWORD time) {
  int ok = m_Cont.ChangeTango(from, to, mode, time);
  m_byAppInfo = m_Cont.GetAppInfo();
  return ok;
}

int CDicRecord::SetCmntInfo(const tagTANGO* word, const tagHYOKIMODE& mode,
                            const CCmntInfo& comments) {
  WORD n = 0;
  if (!m_Cont.IsSameTangoExist(word, mode, n, 1, nullptr)) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  int ok = m_Cont.SetCmntInfo(n, comments);
  m_byAppInfo = m_Cont.GetAppInfo();
  return ok;
}

int CDicRecord::SetLrnToAppend(WORD n, DWORD kind) {
  CTangoInfoEdit* word = m_Cont.GetTango(n);
  if (word == nullptr) return 0;
  word->SetLrnToAppend(kind);
  if (m_Cont.IsDeleted(n)) m_Cont.SetUndelete(n, 0);
  // The word was edited through a pointer into the content, so the summary is read only after both
  // the kind and the deleted state are settled.
  m_byAppInfo = m_Cont.GetAppInfo();
  return 1;
}

int CDicRecord::LrnKakari(const tagDICGET* request, WORD selector) {
  int ok = m_Cont.LrnKakari(request, selector);
  m_byAppInfo |= 0x01;
  return ok;
}

int CDicRecord::LrnKakari(const tagTANGO* word) {
  int ok = m_Cont.LrnKakari(word);
  m_byAppInfo |= 0x01;
  return ok;
}

int CDicRecord::ChgTangoKind(WORD n, DWORD kind) { return m_Cont.ChgTangoKind(n, kind); }

int CDicRecord::SetLineupInfo(WORD n, int deleted, DWORD position) {
  return m_Cont.SetLineupInfo(n, deleted, position);
}

int CDicRecord::GetKakari(tagDICGET* request, WORD selector) const {
  return m_Cont.GetKakari(request, selector);
}

int CDicRecord::GetCmntInfo(WORD n, CCmntInfo& comments) const {
  return m_Cont.GetCmntInfo(n, comments);
}

int CDicRecord::IsUserCmntExist(const tagTANGO* word, WORD& n, const tagHYOKIMODE& mode) const {
  n = 0;
  if (word == nullptr || !m_Cont.IsSameTangoExist(word, mode, n, 1, nullptr)) return 0;
  const CTangoInfoEdit* stored = m_Cont.GetTango(n);
  // Comments are looked up under part of speech 0 when the stored word has fewer than two,
  // otherwise under the one requested. A result of 0 can therefore still come with a valid n.
  DWORD key = stored->GetHinsi()->GetHinsiCtr(0) < 2 ? 0 : word->dwHinsi;
  return stored->IsCmntInfoExist(key, 0);
}
