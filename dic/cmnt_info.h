// Word comments: CCmntData is one comment, CCmntInfo a word's list of
// system or user comments.
//
// A comment, stored (numbers are short numbers, texts UTF-16 big-endian
// with their length in bytes):
//   body size, then the body:
//   1   kind: 255 a user comment; 1-16 and 129-131 system comment kinds
//   1   flags: bit 0 part of speech, bit 1 text, bit 4 related words,
//       bit 5 a mark that requests receive unchanged; others carried
//   part-of-speech number (bit 0), text length and text (bit 1), a count
//   byte and each related word's length and text (bit 4)
// The older form of older dictionaries has one-byte part of speech and
// lengths; it is read and written back in the current form.
//
// A list, stored: a short number `total` (the bytes after it: the count
// byte and the comments), the count, the comments. A list that never held
// a comment has total 0 and stores nothing; one that did keeps total 1 or
// more. Comments whose text is over 100 units or that name a part of
// speech above 70 are kept and stored but neither reported nor counted
// (they do not conform).
#ifndef QUIB_DIC_CMNT_INFO_H
#define QUIB_DIC_CMNT_INFO_H

#include "common/win_type.h"

struct tagCMNTPAC;
struct tagCMNTGET;

// Kinds and flags of a comment.
constexpr BYTE kCmntKindUser = 255;
enum : BYTE {
  CMNT_F_HINSI = 0x01,
  CMNT_F_TEXT = 0x02,
  CMNT_F_WORDS = 0x10,
  CMNT_F_MARK = 0x20,
};
// Comments of one part of speech a user may add, and comments a merge
// lets into a list.
constexpr int kCmntPerHinsiMax = 5;
constexpr int kCmntMergeMax = 10;

// An owned UTF-16 string with its length, NUL-terminated.
struct tagCMNTSTR {
  WCHAR* pwz = nullptr;
  WORD wLen = 0;  // units
};

class CCmntData {
 public:
  CCmntData();
  ~CCmntData();
  CCmntData(const CCmntData&) = delete;
  CCmntData& operator=(const CCmntData&) = delete;

  int Init();
  // Builds the comment from a comment record for part of speech `hinsi` (0:
  // none); 0 when memory runs out.
  int SetCmntData(const tagCMNTPAC* record, WORD hinsi);
  // Decode the current or older form from `avail` bytes; `length` receives
  // the bytes used. 0 with last error DICERR_DAMAGED for data that runs past them.
  int SetCmntData(const BYTE* in, DWORD avail, WORD& length);
  int SetOldCmntData(const BYTE* in, DWORD avail, WORD& length);
  // Encodes the current form (GetStoredSize() bytes).
  int GetCmntData(BYTE* out, WORD& length) const;
  // The body size of the current form, and with its size field.
  WORD GetDataSize() const { return m_wSize; }
  WORD GetStoredSize() const;
  int GetCmntData(tagCMNTPAC* record) const;
  // The related words point into this comment.
  int GetCmntData(tagCMNTGET* record) const;
  void SetHinsiInfo(WORD hinsi);
  WORD GetCmntHinsiNo() const { return (m_byFlag & CMNT_F_HINSI) ? m_wHinsi : 0; }
  int IsSameCmntData(const tagCMNTPAC* record, WORD hinsi) const;
  int IsSameCmntData(const CCmntData& other, WORD hinsi) const;
  // Adds the related words of `other` that this comment lacks.
  int MergeCmntData(const CCmntData& other);
  // A deep copy; a source that names no part of speech takes `hinsi`.
  int Copy(const CCmntData& other, WORD hinsi);
  void UpdateConformingState();
  void ClearExWordStr();

  BYTE GetKind() const { return m_byKind; }
  BYTE GetFlag() const { return m_byFlag; }
  int IsUserCmnt() const { return m_byKind == kCmntKindUser ? 1 : 0; }
  int IsSysCmnt() const;
  int IsConforming() const { return m_bConforming; }
  const tagCMNTSTR& GetText() const { return m_Text; }
  WORD GetExWordCount() const { return m_wWordCount; }
  const tagCMNTSTR& GetExWord(WORD i) const { return m_pWords[i]; }

 private:
  int Decode(const BYTE* in, DWORD avail, WORD& length, bool old);
  int AddExWord(const WCHAR* text, WORD len);
  void UpdateSize();

  WORD m_wSize;
  BYTE m_byKind;
  BYTE m_byFlag;
  WORD m_wHinsi;
  tagCMNTSTR m_Text;
  tagCMNTSTR* m_pWords;
  WORD m_wWordCount;
  int m_bConforming;
};

class CCmntInfo {
 public:
  CCmntInfo();
  ~CCmntInfo();
  CCmntInfo(const CCmntInfo&) = delete;
  CCmntInfo& operator=(const CCmntInfo&) = delete;

  int Init();
  // Appends a comment for part of speech n; last error 27 when five
  // conforming comments of n (n 0: of any) are there already.
  int SetCmntInfo(const tagCMNTPAC* record, WORD hinsi);
  // Removes the first matching comment; last error 10 when none matches.
  int DeleteCmntInfo(const tagCMNTPAC* record, WORD hinsi);
  // Keeps, of the leading comments that name a part of speech, those of
  // `hinsi`; answers the position where the walk stopped.
  WORD CheckAndDeleteCmntInfo(WORD hinsi);
  int MergeCmnt(const CCmntInfo& other, WORD hinsi);
  int MergeCmntInfo(const tagCMNTPAC* record, WORD hinsi);
  int Copy(const CCmntInfo& other);
  int Copy(const CCmntInfo& other, WORD hinsi);
  int SetCmntData(const BYTE* in, DWORD avail, WORD& length);
  int SetOldCmntData(const BYTE* in, DWORD avail, WORD& length);
  int GetCmntData(BYTE* out, WORD& length) const;
  // Stored size with the total's own field; 0 for total 0.
  WORD GetSize() const;
  // The next reportable comment from `position`; `finished` 1 when none is
  // left. Always 1.
  int GetCmntInfo(tagCMNTPAC* record, WORD hinsi, WORD& position, int& finished,
                  int withSystem) const;
  int GetCmntInfo(tagCMNTGET* record, WORD hinsi, WORD& position, int& found) const;
  int GetCmntCtr(WORD hinsi) const;
  int GetCmntCtrExceptNonConformingData(WORD hinsi) const;
  WORD GetCmntHinsiIndex(WORD hinsi, WORD k) const;
  int IsCmntDataExist(WORD hinsi, int conformingOnly) const;
  int IsSysCmntDataExist(WORD hinsi) const;
  int IsSameCmntExist(const tagCMNTPAC* record, WORD hinsi) const;

  WORD GetTotal() const { return m_wTotal; }
  WORD GetCount() const { return m_wCount; }
  const CCmntData* GetAt(WORD i) const { return i < m_wCount ? m_ppCmnt[i] : nullptr; }

 private:
  int Decode(const BYTE* in, DWORD avail, WORD& length, bool old);
  int Append(CCmntData* cmnt);
  void RemoveAt(WORD i);
  void UpdateTotal();

  WORD m_wTotal;
  WORD m_wCount;
  WORD m_wCapacity;
  CCmntData** m_ppCmnt;
};

#endif  // QUIB_DIC_CMNT_INFO_H
