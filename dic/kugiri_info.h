// CKugiriInfo: how the analyser divided a word's reading when the word was
// registered from a conversion.
//
// Stored inside a word record (current form):
//   size   short number: the bytes after it (L + 6, more when extra bytes follow)
//   1      form byte, 64
//   1      reading length L (at most 32)
//   L      reading, no terminator
//   1, 1   segmentation bytes 1 and 2
//   2      part of speech as its key (code, sub-code)
//   ...    extra bytes up to the size, carried unchanged
// In memory the part of speech is kept in the 19-byte analysis form; the
// two convert through a scratch part-of-speech object in the plain form.
//
// The temporary auto-registration store keeps the short form L, reading,
// the two segmentation bytes and the key (L + 5 bytes).
#ifndef QUIB_DIC_KUGIRI_INFO_H
#define QUIB_DIC_KUGIRI_INFO_H

#include "common/win_type.h"
#include "dic/dic_hinsi.h"

struct tagKGRINF;

class CKugiriInfo {
 public:
  CKugiriInfo();
  ~CKugiriInfo();
  CKugiriInfo(const CKugiriInfo&) = delete;
  CKugiriInfo& operator=(const CKugiriInfo&) = delete;

  int Init();
  // 0 when the extra bytes cannot be copied.
  int Copy(const CKugiriInfo& other);
  // From the request record: 0 (last error 1) for a reading length above
  // 32.
  int SetKugiriInfo(const tagKGRINF* kgr);
  int GetKugiriInfo(tagKGRINF* kgr) const;
  // Length of the current byte form with its size field; 0 for none.
  WORD GetSize() const;
  // Writes the current byte form (GetSize() bytes).
  int GetKugiriData(BYTE* out, WORD& length) const;
  // Reads the current byte form from `avail` bytes; 0 with last error DICERR_DAMAGED
  // when it runs past them or its lengths disagree, 24 when the extra bytes
  // cannot be kept.
  int SetKugiriData(const BYTE* in, DWORD avail, WORD& length);
  // Reads the older byte form; segmentation byte 1 is `value` less
  // segmentation byte 2.
  int SetOldKugiriData(const BYTE* in, DWORD avail, WORD& length, WORD value);

  // The auto-registration form: writes L + 5 bytes and answers that
  // length (0 for a reading length above 32).
  static int SetAutoKugiriInfo(BYTE* out, const tagKGRINF* kgr);
  // Reads it from `avail` bytes; 0 when it runs past them.
  static int GetAutoKugiriInfo(const BYTE* in, DWORD avail, tagKGRINF* kgr);

  BYTE GetYomiLen() const { return m_byYomiLen; }
  const BYTE* GetYomi() const { return m_abyYomi; }
  BYTE GetKugiri1() const { return m_byKugiri1; }
  BYTE GetKugiri2() const { return m_byKugiri2; }
  const BYTE* GetHinsi() const { return m_abyHinsi; }

 private:
  WORD m_wSize;
  BYTE m_byYomiLen;
  BYTE m_abyYomi[33];
  BYTE m_byForm;
  BYTE m_byKugiri1;
  BYTE m_byKugiri2;
  BYTE m_abyHinsi[kHinsiAnlLen];
  BYTE* m_pExtra;  // m_wSize - L - 6 bytes, or null
};

#endif  // QUIB_DIC_KUGIRI_INFO_H
