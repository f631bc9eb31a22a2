// Candidate order lists.
//
// CLineupInfo is the order in which the words of one record are offered,
// kept apart from the order in which they are stored: one entry per word,
// its index in the record (bits 0-14) and its deleted mark (bit 16). It is
// stored after the words of a record content as a big-endian 16-bit count
// and one big-endian 16-bit entry per word (bit 15 the deleted mark).
//
// CLineupKohoEx is the order of the candidates of one reading across the
// dictionaries of a set. An entry's low 16 bits are the candidate number:
// bit 15 chains the next entry into the same group, bits 10-14 are a kind
// code (21 marks a user word attached to the entry before it), bits 0-9
// the word number; numbers are matched on bits 0-14. Bit 16 is a flag of
// the caller's. CLineupKoho is the older fixed-size form of the same.
#ifndef QUIB_DIC_LINEUP_INFO_H
#define QUIB_DIC_LINEUP_INFO_H

#include "common/win_type.h"

// A record holds at most this many words, and so many order entries.
constexpr int kLineupMax = 512;

class CLineupInfo {
 public:
  CLineupInfo();

  int Init();
  int Copy(const CLineupInfo& other);
  // Stored size: 2 + 2 per entry.
  DWORD GetDataSize() const { return 2 + 2u * m_wCount; }
  // Writes the stored form (GetDataSize() bytes).
  int GetData(BYTE* out) const;
  // Reads the stored form from `avail` bytes: a count above 512 is last
  // error 0, entries that run past the bytes last error DICERR_DAMAGED; both fail.
  int SetData(const BYTE* in, DWORD avail);

  int SetAt(WORD position, WORD index, int deleted);
  // The entry's low 16 bits, 0xFFFF at or past the count.
  WORD Get(WORD position) const;
  int IsDeletedAt(WORD position) const;
  WORD GetCount() const { return m_wCount; }
  // Appends; 0 at 512 entries.
  int Add(WORD index, int deleted);
  // A position above the count fails; at 512 entries the last one is
  // dropped first (and a new last entry is dropped at once: 0).
  int Insert(WORD position, WORD index, int deleted);
  // Moves the entry of a word to a position, shifting the entries between.
  int Move(WORD position, WORD index);
  // Position of the entry of a word, -1 when it has none.
  int GetIndex(WORD index) const;
  int Delete(WORD index);
  int Undelete(WORD index);
  // Removes the entry of a word and renumbers the words after it (they
  // move down one place in the record).
  int Remove(WORD index);
  // The record's side of removing and inserting words, whether or not the
  // word has an entry: RemoveIndex drops the word's entry when there is
  // one and lowers every word index above it; InsertIndex raises every
  // word index from `index` up.
  void RemoveIndex(WORD index);
  void InsertIndex(WORD index);

 private:
  WORD m_wCount;
  DWORD m_adwEntry[kLineupMax];
};

// Bits of a candidate entry.
constexpr DWORD kLineupChain = 0x8000;
constexpr DWORD kLineupNumberMask = 0x7FFF;
constexpr DWORD kLineupFlag = 0x10000;
constexpr int kLineupKindUser = 21;  // a user word attached after a candidate

class CLineupKohoEx {
 public:
  CLineupKohoEx();
  ~CLineupKohoEx();
  CLineupKohoEx(const CLineupKohoEx&) = delete;
  CLineupKohoEx& operator=(const CLineupKohoEx&) = delete;

  // Count and mode 0; the array is kept.
  int Init();
  int Copy(const CLineupKohoEx& other);
  // 512 more entries of room; 0 when memory runs out.
  int Expand();
  WORD Get(DWORD position) const;
  DWORD GetEntry(DWORD position) const;
  int Add(WORD number, int flag);
  int Insert(DWORD position, WORD number, int flag);
  // Moves the group of a candidate to a position (a group before it moves
  // whole); 0 when the number is absent.
  int Move(DWORD position, WORD number);
  int GetIndex(WORD number) const;
  // The position after the group that holds the given position, -1 when
  // there is none.
  int GetNextIndex(DWORD position) const;
  // The candidate that heads the group of a candidate (its low 16 bits),
  // 0xFFFF when the number is absent.
  WORD GetLrnTgt(WORD number) const;
  // Inserts a user word after a candidate and the user words already
  // attached to it, chained into its group.
  int AddUserTango(WORD number, int flag, WORD after);
  // Sets or clears the chain bit of the entry at a position; 0 past the
  // end.
  int SetChain(DWORD position, int on);

  WORD GetCount() const { return m_wCount; }
  const BYTE* GetYomi() const { return m_abyYomi; }
  // Keeps at most 33 bytes of the reading with its terminator.
  void SetYomi(const BYTE* yomi);
  WORD GetMode() const { return m_wMode; }
  void SetMode(WORD mode) { m_wMode = mode; }

 private:
  int Reserve(DWORD count);

  BYTE m_abyYomi[34];
  WORD m_wCount;
  WORD m_wCapacity;
  DWORD* m_pEntry;
  WORD m_wMode;
};

class CLineupKoho {
 public:
  static constexpr int kMax = 1024;

  CLineupKoho();

  int Init();
  // Copies nothing.
  int Copy(const CLineupKoho&) { return 1; }
  WORD Get(DWORD position) const;
  int Add(WORD number);
  int Insert(DWORD position, WORD number);
  // As CLineupKohoEx::Move, except that a move towards a later position
  // puts the bare candidate number at the target.
  int Move(DWORD position, WORD number);
  int GetIndex(WORD number) const;
  int GetNextIndex(DWORD position) const;
  WORD GetLrnTgt(WORD number) const;
  int AddUserTango(WORD number, WORD after);
  WORD GetCount() const { return m_wCount; }

 private:
  BYTE m_abyYomi[34];
  WORD m_wCount;
  WORD m_awEntry[kMax];
};

#endif  // QUIB_DIC_LINEUP_INFO_H
