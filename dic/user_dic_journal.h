// CUserDicJournal: the rollback journal of a user dictionary.
//
// A user dictionary is the user's data, and one change of it (a
// registration, a learning step, the save of its learning areas) takes
// several writes at several places of the file: the record's block, the
// headers, the tables, sometimes a split block and a moved block area. A
// write cut off part-way (disk full, an I/O error, the process killed)
// would leave a file whose tables and blocks disagree. So before the
// dictionary's bytes are overwritten for the first time in a change, the
// bytes they replace are saved in the journal beside it ("<name>-journal"),
// and only once the whole change is written is the journal emptied. A
// journal that is not empty when the dictionary is opened next belongs to a
// change that did not finish: its bytes are put back and the file is cut to
// its length from before the change, which gives the dictionary as it was
// after the last finished change.
//
// A journal applies only to the file it was written beside: a user who
// copies a backup over the dictionary after a crash must get the backup,
// not the backup with another file's bytes put back into it. So the head
// names the file's state when the change began, by a checksum of its first
// bytes (the headers, with the change count that every finished change
// moves). Before anything is put back, the first bytes the rollback would
// leave are checked against it; a journal that does not match is renamed
// to "<name>-journal.stale", logged, and the file is left as it is. So is
// a journal of the first layout ("QUIBJNL1"), which names no state.
//
// Journal layout (big-endian):
//    0  8  "QUIBJNL2"
//    8  4  length of the dictionary when the change began
//   12  4  number of saved ranges
//   16  4  bytes of the saved ranges that follow the head
//   20  4  CRC-32 of those bytes
//   24  4  CRC-32 of the dictionary's first bytes when the change began
//   28  4  how many first bytes that is (the length, at most 1 KB)
//   32     the saved ranges: offset (4), length (4), the bytes
// The head is rewritten after every saved range, and the journal is made
// durable before the write it protects, so the head never counts a range
// whose write may have begun without it; an empty journal, or one whose
// head or checksum does not hold, protects nothing.
//
// Synchronisations. A change's first protected write makes the head of
// Begin durable together with its range (nothing of the dictionary is
// written before it, so that head alone protects nothing). The emptying at
// Commit is made durable by the next synchronisation of the journal (the
// next change's first protected write, or Settle, which the dictionary
// calls before it gives the file up and Close): until then a crash may
// leave the finished change's journal, whose rollback gives the file as it
// was before that change, whole. The dictionary itself is durable before
// the journal is emptied, so a journal that is empty on disk never hides a
// half-written change.
#ifndef QUIB_DIC_USER_DIC_JOURNAL_H
#define QUIB_DIC_USER_DIC_JOURNAL_H

#include <utility>
#include <vector>

#include "dic/quib_file.h"

constexpr DWORD kJournalHeadSize = 32;

class CUserDicJournal {
 public:
  CUserDicJournal(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CUserDicJournal();
  CUserDicJournal(const CUserDicJournal&) = delete;
  CUserDicJournal& operator=(const CUserDicJournal&) = delete;

  // Names the journal of the dictionary at `dicPath`; 0 (last error 1) when
  // the name does not fit.
  int SetDicName(const unsigned char* dicPath);
  int IsActive() const { return m_bActive; }

  // Starts a change of `dic`, which is open for writing: the journal
  // records the dictionary's length and is durable before anything of the
  // dictionary changes. The file position of `dic` is not kept.
  int Begin(CQuibFile& dic);
  // Saves the bytes that `dic` has at [offset, offset + size), as far as
  // they lie inside its length at the start of the change and were not
  // saved before in this change, and makes the journal durable: on 1,
  // `dic` may be written there (also past its old length, size 0 or not).
  // Bytes that must be saved are saved on up to `saveTo` when it lies
  // further (bytes the change is likely to write next). The file position
  // of `dic` is not kept.
  int Keep(CQuibFile& dic, DWORD offset, DWORD size, DWORD saveTo = 0);
  // Saves as Keep does, but leaves the bytes to the next Keep's
  // synchronisation: for bytes the change will overwrite later, saved with
  // the range of an earlier write.
  int Include(CQuibFile& dic, DWORD offset, DWORD size);
  // Ends the change: `dic` is made durable, then the journal is emptied
  // (durable at the next Settle or synchronisation). A failure leaves the
  // journal as it is (the change is undone at the next open).
  int Commit(CQuibFile& dic);
  // Makes what the journal's handle wrote durable (an emptying at Commit);
  // 1 when nothing waits.
  int Settle();
  // Puts back into `dic` (open for writing) what the journal beside it
  // saved, cuts it to its length from before the change, and empties the
  // journal; 1 also when the journal protects nothing. A journal of
  // another state of the file is set aside instead (1 when renamed). A
  // failure leaves the journal as it is.
  int Rollback(CQuibFile& dic);
  // 1 when the journal beside the dictionary protects a change that did not
  // finish, 0 when not, -1 when it cannot be read.
  int IsHot();
  // 1 when the journal surely protects nothing (none beside the dictionary,
  // or an empty one), without reading it; 0 when only IsHot can tell.
  int IsSurelyCold();
  // Settles and closes the journal's handle. A change still running stays
  // recorded in the journal.
  void Close();

 private:
  // What Keep and Include share: the range saved and counted in the head,
  // not yet synchronised.
  int Save(CQuibFile& dic, DWORD offset, DWORD size, DWORD saveTo);
  // Reads the whole journal and checks it: 1 with its ranges, 0 when it
  // protects nothing, -1 on a failing read. `named` tells whether the head
  // names the file's state (the current layout).
  int Load(std::vector<BYTE>& bytes, DWORD& length, DWORD& count, bool& named);
  // Whether the ranges of a loaded journal, put back into `dic`, would
  // give the first bytes its head names; -1 on a failing read.
  int Matches(CQuibFile& dic, const std::vector<BYTE>& bytes, DWORD count);
  // The checksum of the first bytes of `dic` and how many they are.
  int ReadIdentity(CQuibFile& dic, DWORD length);
  int WriteHead();

  CQuibFile m_File;
  int m_bActive;
  int m_bUnsettled;                             // the handle wrote since its last synchronisation
  DWORD m_dwDicLength;                          // the dictionary's length when the change began
  DWORD m_dwCount;                              // ranges saved
  DWORD m_dwBytes;                              // bytes of the saved ranges
  DWORD m_dwCrc;                                // CRC-32 of those bytes so far
  DWORD m_dwIdentityCrc;                        // CRC-32 of the dictionary's first bytes
  DWORD m_dwIdentityLength;                     // how many first bytes
  std::vector<std::pair<DWORD, DWORD>> m_Kept;  // [from, to) saved in this change
};

#endif  // QUIB_DIC_USER_DIC_JOURNAL_H
