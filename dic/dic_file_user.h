// CDicFileUser: the user's own dictionary.
//
// A dictionary file that also keeps the user's learning: besides the words
// it holds four learning areas of 1024 bytes in its table list,
//   table 3  the co-occurrence learning buffer (CKyokiBuf)
//   table 4  the recovery buffer of cancelled analysis results (CRecoverBuf)
//   table 5  the exception-word cancel list (dic/quib_list.h), read on
//            demand and kept up to date by the dictionary set
//   table 6  the analyser's learning block
// They live in memory from DicOpen to DicClose and reach the file at
// DicClose, when they changed and the file is open for writing; a table of
// size 0 then grows to 1024 bytes into the room that a new user
// dictionary keeps for it.
//
// Every word of a user dictionary carries a time stamp from the learning
// clock of the dictionary header (dword at byte 78): stamping a word gives
// it the clock + 1, which becomes the clock. Registrations put the word at
// the front of its record's candidate order; registering a word that was
// only a learning entry (word flag 0x40) makes it a registered word.
//
// The file is the user's data. Every change (a registration, a learning
// step, the save of the learning areas, block maintenance) runs under the
// rollback journal (dic/user_dic_journal.h): a change cut off part-way is
// undone, at once when the file can still be written, else at the next
// open, and the dictionary comes back as it was after the last finished
// change.
//
// Several engine objects (sessions) and processes write one user
// dictionary. Every change adds one to the change count of the dictionary
// header (bytes 96-99, reserved in the other kinds), and an open compares
// the count on disk, under the lock the open takes, with the one loaded:
// tables loaded before another writer's change are read again before
// anything is written over them.
//
// Families of methods and their files:
//   dic_file_user.cpp       object, open, close, the journal hooks, the
//                           learning areas, time stamps, new files
//   dic_file_user_word.cpp  registration, merge and deletion of words,
//                           learning append and merge, dependency data
#ifndef QUIB_DIC_DIC_FILE_USER_H
#define QUIB_DIC_DIC_FILE_USER_H

#include <utility>
#include <vector>

#include "dic/dic_file.h"
#include "dic/kyoki_buf.h"
#include "dic/recover_buf.h"
#include "dic/user_dic_journal.h"

// Sizes of the learning areas.
constexpr DWORD kUserAreaSize = 1024;

// The guidance text of new user dictionaries.
extern const WCHAR g_USERDIC_GUIDANCE[];

class CDicFileUser : public CDicFile {
 public:
  // The special-process mode that the dictionary manager takes from the OS
  // layer at its start (dIsLIProcess, always 0 on this platform; nothing
  // here depends on it). Written once before any dictionary is made, read
  // without a lock.
  static int g_bLIProcessMode;

  CDicFileUser(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  ~CDicFileUser() override;

  // ===== The file object under the journal (dic_file_user.cpp) ============

  // Names the file and its journal.
  int SetFileName(const unsigned char* path) override;
  // Opens the file; a change that did not finish is undone first (the file
  // is opened for writing for that when it is asked for reading). 0 when
  // it cannot be undone.
  int Open() override;
  using CQuibFile::Open;
  // While the file is open for writing, the bytes a write or a truncation
  // replaces are saved in the journal first. A failing write undoes the
  // change at once when it can.
  int Write(const void* buffer, DWORD size) override;
  int SetLength(DWORD length) override;
  // Saves the whole of [offset, offset + size) with the first write into it.
  void WillWrite(DWORD offset, DWORD size) override;
  // Ends the change (the journal's commit) before the handle is closed; a
  // change that cannot be ended is undone, and the handle stays open.
  int Close() override;

  // ===== Open, close and the replaced slots (dic_file_user.cpp) ===========

  // As the base open, for a user dictionary of version 15: tables 3, 4 and
  // 6 come into memory too. Last error 7 for another version (160
  // included), 16 for a file whose user flag is not 1.
  int DicOpen(int unused) override;
  // Saves the learning areas that changed (open for writing only), the
  // header when it changed, and closes. A failing write answers 0, leaves
  // the file as it was and the handle open, and keeps the areas marked
  // changed.
  int DicClose() override;
  // DicClose, but the handle is parked (CQuibFile::Park) instead of closed.
  int DicSuspend();
  // DicSuspend for a writer that reads next (the end of learning, after
  // which the set opens for reading at once): the handle is parked as a
  // reader's, so that the open for reading takes it back with a reader's
  // checks (the name's status and the change count, against the status
  // the park took under the exclusive lock) instead of closing the file
  // and opening it afresh. A handle open for writing alone is closed, as
  // DicClose does.
  int DicSuspendForReading();
  // DicClose, but the handle stays open with its lock: for a writer that a
  // run of commands holds. Its finished changes are in the file; with
  // BatchChanges they stay one change of the journal, made durable when
  // the handle is parked or closed, else the journal's emptying becomes
  // durable then.
  int DicSave();
  // While on, the changes a writer finishes are steps of one change of the
  // journal: each moves the change count as a change does, and the park or
  // close of the handle ends them all with one synchronisation of the
  // dictionary (what a commit teaches, in one run of commands, a dozen
  // changes or so). A crash before that undoes them together; a failure
  // undoes them together and keeps the learning areas they saved to save
  // again. Changes made while it is off end one by one, as always, and
  // turning it off ends a batched change that runs.
  void BatchChanges(int on);
  // The built-in user-dictionary title; the file is not read.
  int GetDicTitle(char* out) override;
  int IsSystemDic() override { return 0; }
  // A new, empty user dictionary in the file the caller created and holds
  // open (comment: the title, or the built-in one; the copyright and the
  // guidance texts, or none and the built-in guidance). Every write is
  // checked: on a failure the file is closed and removed, and 0 answered.
  int WriteNewFile(const BYTE* comment, const WCHAR* copyright, const WCHAR* guidance) override;
  // Writes 1024 bytes of `data` into table 3, the next 1024 into table 4
  // and 1024 zero bytes into table 5, then sets the three sizes in the
  // header in memory; it carries the learning of an older dictionary over.
  int SetBuffer(const BYTE* data, DWORD size3, DWORD size4, DWORD size5) override;

  // The cancel lists of tables 3 and 4.
  int GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) override;
  int ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) override;
  int SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) override;
  int SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2) override;
  int GetRecCancel(tagRECOUT* entry) override;
  int ReviveRecCancel(tagRECOUT* entry) override;
  // With `keep` 0 the entry stays in memory only (it is not saved).
  int SetRecCancel(const tagRECOUT* entry, DWORD keep) override;

  // ===== Changes of words (dic_file_user_word.cpp) ========================

  // Registration: no system-word check; a new word is stamped, added at the
  // end and put first in the candidate order; a learning entry becomes a
  // registered word. The candidate-check argument is not used.
  int AppendWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                 int checkKoho, int invisible, int deleted) override;
  // As the registration, for a word from another dictionary or from
  // learning; the invisible argument is not used.
  int MergeWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                int lrnToAppend, int invisible, int deleted) override;
  int DeleteWord(const tagTANGO* word, const tagHYOKIMODE& mode) override;
  // Dependency learning of the word of a lookup, or of a word.
  int LrnKakari(const tagDICGET* request, WORD selector) override;
  int LrnKakari(const tagTANGO* word) override;
  // The end of every record store, block split and maintenance walk is
  // the end of a change.
  int WriteRecord(const BYTE* reading) override;
  int AppendRecord(CDicRecord& record) override;
  int DivideBlock(DWORD n, int fill) override;
  int GabCollect(DWORD n, DWORD* next, int& more) override;
  int ExtendBlock(DWORD first, DWORD* next, DWORD* percent, int& more) override;

  // ===== Added operations ==================================================

  // The 1024-byte exception cancel list (table 5): read from the file when
  // the file is closed, or when it is open and `reread` is set (else null).
  // A file that holds none gives a zeroed list; null when the file cannot
  // be checked or opened.
  virtual BYTE* GetExcCancel(int reread);
  // The dependency data of the word of a lookup; the lookup's first field
  // receives whether the reading has a record.
  virtual int GetKakari(tagDICGET* request, WORD selector);
  // Learning: store a prepared word into the record of its reading. A
  // `flags` value that is not negative stamps the word (merge: a word of
  // kind 2 only) and gives the record its low five bits.
  virtual int AppendWord(const BYTE* reading, CTangoInfoEdit& word, const tagHYOKIMODE& mode,
                         DWORD flags, int deleted);
  virtual int MergeWord(const BYTE* reading, CTangoInfoEdit& word, const tagHYOKIMODE& mode,
                        DWORD flags, int lrnToAppend, int deleted);
  // Stamps word `index` of the current record.
  virtual int ChgTimeInfo(WORD index);
  // Advances the learning clock by one and hands the new value out.
  virtual int IncTimeInfo(DWORD& out);
  // The analyser's learning block (table 6): at most 1024 bytes.
  virtual int GetAnlLearnData(BYTE* out, DWORD length);
  virtual int SetAnlLearnData(const BYTE* data, DWORD length);

  // The dictionary set marks the exception cancel list changed after it
  // wrote into the list GetExcCancel handed out.
  void SetExcChanged(int changed) { m_bExcChanged = changed; }
  int IsExcChanged() const { return m_bExcChanged; }
  int IsAnlLearnChanged() const { return m_bAnlLearnChanged; }
  const CKyokiBuf& GetKyokiBuf() const { return m_KyokiBuf; }
  const CRecoverBuf& GetRecoverBuf() const { return m_RecoverBuf; }

 protected:
  // Not for writing while the journal beside the file may hold an
  // unfinished change.
  int ResumedCleanly() override;
  // What DicClose, DicSuspend and DicSave share: the areas and the header
  // are saved, then the handle is closed, parked or kept.
  enum class EndMode { kClose, kPark, kParkForReading, kKeep };
  int SaveAndEnd(EndMode how);
  // Parks the handle and gives it a reader's open mode (DicSuspendForReading).
  int ParkForReading();
  // After this object's own finished changes, the recorded file status
  // (GetFileInfo) becomes the file's present one.
  void RecordOwnChanges();
  // 1 when a learning area (table 3 to 6) may take 1024 bytes at its
  // offset: behind the headers, before the block area, clear of the other
  // tables.
  int AreaFits(int n) const;
  // Writes a learning area, growing a table of size 0 to 1024 bytes.
  int SaveArea(int n, CDicData* table, const BYTE* image);
  // Compares `size` bytes for the file at `at` with the file's own: 0 when
  // they are the same, else 1 with m_Runs the runs [from, to) of `bytes`
  // that differ, in order (the whole when the file's cannot be read).
  int ChangedRuns(DWORD at, const BYTE* bytes, DWORD size);
  // The file's `size` bytes at `at`, in front of the block area, from a
  // copy of that area read once while the handle holds the file's lock
  // and kept the file's by WroteAt; null when they lie elsewhere, the area
  // is larger than kKeepTablesMax, or cannot be read.
  const BYTE* FrontAsStored(DWORD at, DWORD size);
  void WroteAt(DWORD offset, const void* bytes, DWORD size) override;
  // Ends a change that wrote under the journal: the change count in the
  // dictionary header goes up by one (its last write). The journal's change
  // goes on (BatchChanges) until CommitChange.
  int StepChange();
  // Ends the journal's change: StepChange when something was written since
  // the last step, then the journal commits.
  int CommitChange();
  // The end of a change that ran under the journal: commits it (steps it,
  // while batched) when it succeeded, else (or when that fails) undoes it
  // and reads the tables again. Answers the change's result.
  int EndChange(int ok);
  // Undoes the change that runs (or one that did not finish); 1 when the
  // file holds the state after the last finished change. When that undid
  // steps of a batched change, the learning areas they saved are marked to
  // save again and m_bStepsUndone asks the caller to read the tables again
  // (never here: a table may be in the middle of writing itself).
  int UndoChange();
  // Reads the tables again after UndoChange undid finished steps; the
  // areas still to save stay in memory.
  void ReloadAfterUndoneSteps();
  // Undoes a change that failed earlier and could not be undone then, and
  // reads the tables again; 1 when nothing is pending any more.
  int Resync();
  // Stamps word `index` of the current record.
  void Stamp(WORD index);
  // A new user-layout dictionary (version, system-dictionary type, kind
  // number), written without the journal.
  int WriteNewUserDic(const BYTE* title, const WCHAR* copyright, const WCHAR* guidance,
                      BYTE version, WORD sysDicType, WORD kind);

  // Reads tables 3, 4 and 6 while the file is loaded (after tables 1 and
  // 2). An area changed in memory and not saved yet is kept.
  int LoadUserAreas() override;

  // Registration and merge by request word (dic_file_user_word.cpp).
  int AddUserWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                  int invisible, int deleted, bool merge, int lrnToAppend);
  // A new word at the end of the current record; `afterLearning`: it comes
  // after a learning entry that kept other parts of speech.
  int AddNewUserWord(const tagTANGO* word, const tagKGRINF* kugiri, int invisible, int deleted,
                     bool merge, int lrnToAppend, bool afterLearning);
  // Learning entry `at` becomes a registered word.
  int ConvertLearnEntry(WORD at, const tagTANGO* word, int invisible, int deleted, bool merge);
  // A registered, visible word found again.
  int UpdateRegistered(WORD at, const tagTANGO* word, int invisible, int deleted);
  // Stores the current record after a dependency learning step; a failure
  // resets the record.
  int StoreKakari(const BYTE* reading);
  // Learning append and merge of a prepared word.
  int LearnWord(const BYTE* reading, CTangoInfoEdit& word, const tagHYOKIMODE& mode, DWORD flags,
                int deleted, bool merge, int lrnToAppend);

  CKyokiBuf m_KyokiBuf;                // table 3; its changed flag is the buffer's
  CRecoverBuf m_RecoverBuf;            // table 4; its changed flag is the buffer's
  BYTE m_abyExcCancel[kUserAreaSize];  // table 5
  int m_bExcChanged;
  BYTE m_abyAnlLearn[kUserAreaSize];  // table 6 (signed "QUIB2001" by the analyser)
  int m_bAnlLearnChanged;
  int m_bHeaderChanged;  // the dictionary header must be written at DicClose

  CUserDicJournal m_Journal;
  int m_bNoJournal;    // set while a new file is written
  int m_bUndoPending;  // a change failed and could not be undone yet
  int m_bOwnChanges = 0;  // a change finished since the status was last recorded
  int m_bBatched = 0;     // finished changes are steps of one journal change
  int m_bStepOpen = 0;    // written under the journal since the last step
  int m_nSteps = 0;       // steps of the journal's change that runs
  DWORD m_dwSavedAreas = 0;  // bit n: learning area n written in that change
  int m_bStepsUndone = 0;    // an undo took finished steps back: tables stale
  DWORD m_dwWillFrom = 0;    // [from, to): what the next writes fill (WillWrite)
  DWORD m_dwWillTo = 0;
  std::vector<BYTE> m_Stored;  // the file's bytes that a write is compared with
  // What the file holds in front of the block area, for as long as the
  // hold generation stays m_dwFrontHold (FrontAsStored).
  std::vector<BYTE> m_Front;
  bool m_bFrontHeld = false;
  DWORD m_dwFrontHold = 0;
  std::vector<std::pair<DWORD, DWORD>> m_Runs;  // the runs of a write that change them
};

#endif  // QUIB_DIC_DIC_FILE_USER_H
