// CRecoverBuf: the recovery (cancel) buffer, table 4 of a user dictionary.
//
// It records analysis results that the user cancelled, in a ring of 102
// fixed entries, so that the analyser does not offer them again. 1024
// bytes on disk:
//
//    0    1  format mark 100
//    1    1  next position in the ring (0 to 101)
//    2 1020  102 entries of 10 bytes
//   1022   2  zero
//
// An entry holds what identifies a cancelled result (tagRECOUT): the low
// byte of its kind (0 marks an unused slot, 255 an entry revived since),
// the low byte of its second value, and the byte pairs at record offsets
// 8-9 and 11-12, and for kind 5 also 14-15 and 17-18 (else zero).
#ifndef QUIB_DIC_RECOVER_BUF_H
#define QUIB_DIC_RECOVER_BUF_H

#include "dic/dic_data.h"

struct tagRECOUT;

constexpr DWORD kRecoverBufSize = 1024;
constexpr BYTE kRecoverBufMark = 100;
constexpr DWORD kRecoverEntrySize = 10;
constexpr int kRecoverRingCount = 102;
constexpr DWORD kRecoverAreaSize = kRecoverEntrySize * kRecoverRingCount;
// Kind byte of an unused slot and of a revived entry.
constexpr BYTE kRecoverUnused = 0;
constexpr BYTE kRecoverRevived = 255;

class CRecoverBuf : public CDicTable {
 public:
  CRecoverBuf();
  ~CRecoverBuf() override;

  // With a buffer present nothing happens; otherwise a zeroed buffer with
  // the mark and next position 0. 0 only when memory runs out.
  int Init() override;
  // A zeroed buffer with the mark (made when missing), next position 0,
  // not changed; 0 only when memory runs out.
  int Empty();
  // Reads at most 1024 bytes of the table and takes the next position
  // from byte 1. A buffer without the mark is taken as empty and marked
  // changed; a next position outside the ring (a damaged file) starts the
  // ring again at 0.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Stores the next position in byte 1 and writes the buffer, at most
  // `size` bytes.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  // Marks the buffer changed (it is saved at the next close).
  void MarkChanged() { m_bChanged = 1; }

  // Writes the record's entry at the next position and advances it,
  // wrapping from 101 to 0. Without a buffer nothing happens.
  void SetRecOut(const tagRECOUT* record);
  // 1 when the record's entry is present.
  int SearchRecOut(const tagRECOUT* record);
  // Marks the newest equal entry revived (it no longer matches); 0 when
  // there is none.
  int SearchRecOutRevive(const tagRECOUT* record);

  int GetNextPosition() const { return m_nNext; }

 private:
  static void MakeEntry(const tagRECOUT* record, BYTE* entry);
  // The newest slot holding the record's entry, or -1.
  int FindSlot(const tagRECOUT* record);

  BYTE* m_pEntry;     // start of the entries (into the base's buffer)
  int m_nCapacity;    // entries in the ring
  int m_nNext;        // next position, 0 to capacity - 1
};

#endif  // QUIB_DIC_RECOVER_BUF_H
