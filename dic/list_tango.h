// CListTango: the words of one reading, in listing order.
//
// A listing (of one dictionary file, or merged over a dictionary set)
// collects the words of the reading it stopped at here and hands them out
// one per call. Each entry keeps what a listing answers: the notation, the
// part-of-speech number, the word kind, the answer flags (bits 16 and up:
// 0x10000 the word has user comments, 0x20000 segmentation information,
// 0x40000 system comments), the segmentation information, optionally a copy
// of the word's co-occurrence information, and a value (1 marks a deleted
// word or part of speech in a listing that includes deleted words).
// A word of the same notation and part of speech is kept once.
#ifndef QUIB_DIC_LIST_TANGO_H
#define QUIB_DIC_LIST_TANGO_H

#include "common/dic_request.h"

// Answer flags of a listed word.
enum : DWORD {
  LIST_F_USER_CMNT = 0x10000,
  LIST_F_KUGIRI = 0x20000,
  LIST_F_SYS_CMNT = 0x40000,
};
// Room of the key (a reading of up to 32 bytes, terminated) and of the
// co-occurrence copy of one entry.
constexpr int kListKeySize = 36;
constexpr DWORD kListCatSize = 4096;
// The part of a segmentation record an entry keeps: the reading, the two
// segmentation bytes and the part of speech.
constexpr size_t kListKugiriSize = offsetof(tagKGRINF, abyReserved);
static_assert(kListKugiriSize == 55, "segmentation record without its reserve");

class CListTango {
 public:
  CListTango();
  ~CListTango();
  CListTango(const CListTango&) = delete;
  CListTango& operator=(const CListTango&) = delete;

  // Empties the key and frees every entry; 1.
  int Init();
  // The reading every entry answers (at most 32 bytes are kept).
  void SetKey(const unsigned char* reading);
  const unsigned char* GetKey() const { return m_abyKey; }

  // Adds a word, or merges it into the entry of the same notation and part
  // of speech: that entry takes the word's kind when `updateKind` is set,
  // the flag bits 0x10000 and 0x20000, and a non-zero value. A new entry
  // keeps the flag bits 16 and up, the segmentation record when 0x20000 is
  // set and a record is given, and a copy of the co-occurrence data when
  // given; it goes to the front when `front` is set, the list is not empty
  // and its kind is 2, else to the end. 0 for a notation over 100 units, a
  // part of speech above 70 (as unsigned), or no memory.
  int Add(const tagTANGO* word, const tagKGRINF* kugiri, const tagCATGET* cat, DWORD flags,
          int front, int updateKind, int value);
  // 1 when an entry of the same notation and part of speech exists (and
  // the word is merged into it as Add does).
  int IsExist(const tagTANGO* word, const tagKGRINF* kugiri, DWORD flags, int updateKind,
              int value);
  // Entry n (0 is the first) into `word`: the key into its reading buffer
  // (36 bytes), the notation into its notation buffer (101 units), the part
  // of speech and the kind. `flags` keeps its low 16 bits and takes the
  // entry's flags above them; the segmentation record goes to `kugiri`
  // when given and the entry has it; `value` when asked. 0 without entry n.
  int GetAt(DWORD n, tagTANGO* word, tagKGRINF* kugiri, DWORD& flags, int* value) const;
  // The same with the entry's co-occurrence data into `cat`, whose buffer
  // holds dwSize bytes: a part that does not fit is answered empty.
  int GetAt(DWORD n, tagTANGO* word, tagCATGET* cat, int* value) const;
  // Removes the first entry of the word's notation and part of speech; 0
  // when there is none.
  int Delete(const tagTANGO* word);
  DWORD GetCount() const { return m_dwCount; }

 private:
  struct Entry;
  Entry* Find(const tagTANGO* word) const;
  static void Merge(Entry& entry, const tagTANGO* word, DWORD flags, int updateKind, int value);
  const Entry* At(DWORD n) const;

  unsigned char m_abyKey[kListKeySize];
  Entry* m_pHead;
  Entry* m_pTail;
  DWORD m_dwCount;
};

#endif  // QUIB_DIC_LIST_TANGO_H
