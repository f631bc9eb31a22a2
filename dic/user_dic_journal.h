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
// and only once the whole change is written is the journal cleared. A
// journal that still protects a change when the dictionary is opened next
// belongs to a change that did not finish: its bytes are put back and the
// file is cut to its length from before the change, which gives the
// dictionary as it was after the last finished change.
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
//    0  8  "QUIBJNL3"
//    8  4  length of the dictionary when the change began
//   12  4  where the saved ranges begin (32 or further)
//   16  4  the change's mark, drawn when it began
//   20  4  CRC-32 of the dictionary's first bytes when the change began
//   24  4  how many first bytes that is (the length, at most 1 KB)
//   28  4  CRC-32 of bytes 0 to 27
// and from where the head says, the saved ranges one after another, each
// offset (4), length (4), CRC-32 (4) of the change's mark followed by the
// offset, the length and the bytes, then the bytes.
//
// A change's head is written once, with the change's first synchronisation,
// and each range is checked on its own: a synchronisation may reach the
// disk in part (a range without the bytes before it in the same write, a
// torn sector), and a checksum of the whole that a later range joined would
// then fail the earlier ranges with it, whose writes have happened. The
// rollback puts back every range before the first one whose checksum does
// not hold (or that does not fit the journal or the file's old length): a
// range is durable before the write it protects begins, so a range that
// did not reach the disk whole, and every range after it, protects only
// writes that never began. The mark keeps the bytes of an older journal,
// found where a range of this change would be, from counting.
//
// A finished change clears the head (zeros, the journal keeping its
// length), and its journal is emptied when it is settled. Until then the
// disk may still hold that change's head and ranges, and a crash during the
// next change's first synchronisation may give them with some of the new
// change's bytes written over some of its ranges: putting back part of a
// finished change would mix the two. So what the next change writes before
// its first synchronisation never lies over those ranges: its ranges begin
// after them unless they fit before them. A journal found cleared or damaged
// when it is opened for a change (its process ended before the emptying) is
// taken the same way, as ranges up to its length. An empty journal, or one
// whose head does not hold, protects nothing.
//
// The previous layout ("QUIBJNL2") is rolled back whole or not at all, as
// it was written: its head (rewritten after every range) held at 12 the
// number of ranges, at 16 their bytes, at 20 one CRC-32 of them, at 24 and
// 28 the first bytes' checksum and count, and the ranges (offset, length,
// bytes) followed it.
//
// Synchronisations. A change's first protected write makes its head
// durable together with its first ranges (the journal writes nothing of the
// change before it); every later protected write that needs new ranges
// takes one more. The clearing at
// Commit is made durable by the next synchronisation of the journal (the
// next change's first protected write, or Settle, which the dictionary
// calls before it gives the file up and Close, and which empties the
// journal): until then a crash may leave the finished change's journal,
// whose rollback gives the file as it was before that change, whole. The
// dictionary itself is durable before the head is cleared, so a journal
// that protects nothing on disk never hides a half-written change.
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
  // Ends the change: `dic` is made durable, then the journal is cleared
  // (durable at the next Settle or synchronisation). A failure leaves the
  // journal as it is (the change is undone at the next open).
  int Commit(CQuibFile& dic);
  // Makes what the journal's handle wrote durable, and empties a cleared
  // journal as it does; 1 when nothing waits.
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
  struct Range {
    DWORD offset;
    DWORD length;
    const BYTE* bytes;
  };
  // A journal read back.
  struct Image {
    std::vector<BYTE> bytes;    // the whole journal
    bool named = false;         // the head names the file's state
    DWORD dicLength = 0;        // the dictionary's length when the change began
    DWORD identityCrc = 0;      // CRC-32 of its first bytes then
    DWORD identityLength = 0;   // how many first bytes
    std::vector<Range> ranges;  // what to put back, oldest first (into `bytes`)
  };

  // What Keep and Include share: the range saved in memory, written with
  // the next synchronisation.
  int Save(CQuibFile& dic, DWORD offset, DWORD size, DWORD saveTo);
  // Writes what was saved since the last write, with the change's head
  // before the first synchronisation.
  int WritePending();
  // Reads the whole journal and checks it: 1 with what it names and its
  // ranges, 0 when it protects nothing, -1 on a failing read.
  int Load(Image& image);
  // The ranges of the current layout, and of the previous one.
  static void TakeCheckedRanges(Image& image);
  static bool TakeCountedRanges(Image& image);
  // Whether the ranges of a loaded journal, put back into `dic`, would
  // give the first bytes its head names; -1 on a failing read.
  int Matches(CQuibFile& dic, const Image& image);
  // The checksum of the first bytes of `dic` and how many they are.
  int ReadIdentity(CQuibFile& dic, DWORD length);
  // A mark unlike those of the changes before.
  DWORD DrawMark();
  void ForgetFinishedRanges() { m_dwFinishedFrom = m_dwFinishedTo = 0; }

  CQuibFile m_File;
  int m_bActive;
  int m_bUnsettled;                             // the handle wrote since its last synchronisation
  int m_bHeadWritten;                           // the change's head is in the journal
  DWORD m_dwDicLength;                          // the dictionary's length when the change began
  DWORD m_dwMark;                               // the change's mark
  DWORD m_dwMarks;                              // marks drawn by this object
  DWORD m_dwIdentityCrc;                        // CRC-32 of the dictionary's first bytes
  DWORD m_dwIdentityLength;                     // how many first bytes
  DWORD m_dwStart;                              // where the change's ranges begin
  DWORD m_dwEnd;                                // where its next range goes
  // [from, to): where a finished change's ranges may still be on disk
  // under its head, until the clearing or emptying is durable.
  DWORD m_dwFinishedFrom;
  DWORD m_dwFinishedTo;
  std::vector<BYTE> m_Pending;                  // ranges saved and not yet written
  std::vector<std::pair<DWORD, DWORD>> m_Kept;  // [from, to) saved in this change
};

#endif  // QUIB_DIC_USER_DIC_JOURNAL_H
