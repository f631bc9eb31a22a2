// CDicFile: one dictionary file of the engine.
//
// A file object (CQuibFile) that also holds, once opened, the file's
// headers and lookup tables in memory and the block looked at last. The
// dictionary manager and the dictionary sets make one per dictionary file
// (or one of its subclasses: user, forward-match, mode-dependent, null),
// set its name and open mode, test its kind, open it, search it and change
// its words. This file holds the object, its kind test, open and close;
// the searches, stores and texts live in dic_file_*.cpp beside it.
//
// Kinds the kind test answers (the common header's id and version word):
//   "DIC" version 1: 519 for the romaji dictionary ("QUIB7R"), else 7
//   "DIC" version 4: 8; version 6: 10 ("QUIB10S" system, "QUIB10U" user)
//   "DIC" versions 7 and 8: 12 and 13 (older 256-byte header at 256)
//   "DIC" versions 9 to 15: 14 to 20; version 160: 40960 (the current
//     plain system format; header at 768)
//   "DICPLS1" version 1: 263
//   a word-rotated older header: 5 or 3
// Only versions 15 and 160 open here; a user dictionary opens through the
// user-dictionary class.
//
// Families of methods and their files:
//   dic_file.cpp           object, kind test, open and close
//   dic_file_search.cpp    lookups by reading, word search, listings,
//                          comments and the data blocks of system files
//   dic_file_word.cpp      word append, merge, delete and change, comments,
//                          co-occurrence pairs and the homonym order
//   dic_file_store.cpp     record store, block split, moves, extension and
//                          gap collection
//   dic_file_text.cpp      title, copyright and guidance texts, attributes,
//                          new files and conversion
//   dic_file_rotation.cpp  the word rotation of stored texts and tables
//
// A record store never writes over what the file on disk still uses: the
// changed blocks go to free space first, then the tables, the block index
// and the dictionary header name the new state, so a write that fails part
// way leaves the previous state readable (dic_file_store.cpp).
#ifndef QUIB_DIC_DIC_FILE_H
#define QUIB_DIC_DIC_FILE_H

#include <memory>
#include <vector>

#include "common/dic_request.h"
#include "dic/block_info.h"
#include "dic/cmn_header.h"
#include "dic/dic_block.h"
#include "dic/dic_code.h"
#include "dic/dic_header.h"
#include "dic/dic_hin_or_tbl.h"
#include "dic/dic_ichion.h"
#include "dic/dic_nion.h"
#include "dic/dic_record.h"
#include "dic/list_tango.h"
#include "dic/quib_file.h"
#include "dic/yourei_data.h"

class CDicOld;

// What distinguishes the new, empty files of the dictionary kinds
// (CDicFile::WriteNewDic).
struct tagNEWDIC {
  const BYTE* pCmnTemplate;   // the common-header template
  BYTE byVersion;             // version byte 19
  const BYTE* pComment;       // the title (Shift-JIS, at most 64 bytes kept), or null
  const WCHAR* pwzCopyright;  // or null: zeros
  const WCHAR* pwzGuidance;   // or null: zeros
  WORD wUserFlag;             // dictionary header byte 44
  WORD wSysDicType;           // byte 46
  WORD wKind;                 // byte 48
  // The user layout keeps the room of tables 3 to 6 (size 0) in front of
  // tables 12 and 13.
  bool bUserLayout;
  // First keys of the blocks (16 bytes each, ended by an empty one), or
  // null for one block from "!".
  const BYTE* pFirstKeys;
};

// Dictionary kinds of the kind test.
enum DicKind : int {
  DICKIND_NONE = 0,
  DICKIND_OLD3 = 3,
  DICKIND_OLD5 = 5,
  DICKIND_V1 = 7,
  DICKIND_V4 = 8,
  DICKIND_V6 = 10,
  DICKIND_V7 = 12,
  DICKIND_V8 = 13,
  DICKIND_V9 = 14,
  DICKIND_V15 = 20,
  DICKIND_PLS = 263,
  DICKIND_ROMAJI = 519,
  DICKIND_PLAIN = 40960,
};

// Found codes of the lookups.
enum : int {
  DICFOUND_NONE = 0,
  DICFOUND_RECORD = 1,
  DICFOUND_PREFIX = 2,     // no record, but longer readings begin with this one
  DICFOUND_NO_RECORD = 5,  // word search: no record for the reading
};

// Listing status.
enum : int {
  LIST_STATUS_READY = 0,
  LIST_STATUS_USED_UP = 2,
  LIST_STATUS_BLOCK_EDGE = 3,
  LIST_STATUS_END = -1,
};

// Listing option bits.
enum : DWORD {
  LIST_OPT_KINDS = 0x07,
  LIST_OPT_BACKWARD = 0x08,
  LIST_OPT_USER_CMNT = 0x10,
  LIST_OPT_USER_FRONT = 0x20,
  LIST_OPT_KYOKI = 0x100,
};

// Text areas of a dictionary file.
constexpr DWORD kDicCopyrightOffset = 128;
constexpr DWORD kDicCopyrightSize = 128;
constexpr DWORD kDicGuidanceOffset = 256;
constexpr DWORD kDicGuidanceSize = 512;
constexpr int kDicCopyrightUnits = 64;
constexpr int kDicGuidanceUnits = 256;
// Room of a title handed out: the 64-byte field and a terminator.
constexpr int kDicTitleBufferSize = 65;

class CDicFile : public CQuibFile {
 public:
  // The format version is the file object's (40960 for plain dictionaries,
  // 20 otherwise); nothing is loaded yet.
  CDicFile(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  ~CDicFile() override;

  // ===== Object, kind test, open and close (dic_file.cpp) =================

  // Clears the loaded state and re-initialises the headers, the tables
  // (not the two-sound table nor the usage examples), the current record
  // and the block, and frees the word list; 0 when a member fails to
  // initialise.
  virtual int Init();
  // Opens the file and loads its headers and tables; when the file did not
  // change since it was loaded (its status, and under the lock the open
  // takes, the change count of its header) only the handle is opened
  // again. A file
  // whose tables do not fit it, or whose block index is broken, is refused
  // as damaged (last error DICERR_DAMAGED). On failure nothing stays loaded and the
  // handle is closed. The argument is not used.
  virtual int DicOpen(int unused);
  // Both close the handle and keep everything in memory.
  virtual int DicClose();
  virtual int DicCloseLite();
  // Takes the file's status again and drops the loaded state when the file
  // changed (or no status was held); 0 (last error 3) when the status
  // cannot be taken.
  virtual int CheckDic();
  // Told by a set that opens its files right after its own CheckDic of
  // them, for the length of one DicOpen call: the open takes the status
  // that check recorded as its own, rather than a second lookup of the
  // name microseconds later (the learning opens the user dictionary twice
  // a commit). Anything else opens with its own check.
  void SetStatusJustChecked(bool checked) { m_bStatusJustChecked = checked; }
  // The kind test. The caller has set the file name and read access; the
  // test opens the file and closes it again on every return. `kind` is
  // always written (0 when none), `user` on the kinds that carry a user
  // flag; the others may be null. 0 with DICERR_NOT_DICTIONARY for a file of no
  // known kind, or one whose header or tables do not fit it; 0 with no
  // error of its own for an empty file.
  virtual int CheckQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
                           int* notStandard);
  // The same test of a file the caller has just opened (the test of this
  // class, not an override's), which is closed again on every return.
  int CheckOpenedQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
                         int* notStandard);
  virtual int GetVersion() { return static_cast<int>(CQuibFile::GetVersion()); }
  virtual int IsSystemDic() { return 1; }
  // 1 when the system-dictionary type (dictionary header word at byte 46)
  // is 0.
  virtual int IsStdSystemDic();
  virtual int GetBlockKosu() { return static_cast<int>(m_BlockInfo.GetBlockKosu()); }
  // The update flag (dictionary header bytes 90-91).
  virtual int GetUpdateFlag() { return m_DicHeader.GetUpdateFlag(); }

  // The learning stores of a user dictionary; a system dictionary keeps
  // none, and these answer 1.
  virtual int SetBuffer(const BYTE* data, DWORD size3, DWORD size4, DWORD size5);
  virtual int GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind);
  virtual int ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind);
  virtual int SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind);
  virtual int SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2);
  virtual int GetRecCancel(tagRECOUT* entry);
  virtual int ReviveRecCancel(tagRECOUT* entry);
  virtual int SetRecCancel(const tagRECOUT* entry, DWORD keep);
  virtual int LrnKakari(const tagDICGET* request, WORD selector);
  virtual int LrnKakari(const tagTANGO* word);

  // ===== Lookups (dic_file_search.cpp) ====================================
  // Readings are NUL-terminated reading-code strings of at most 32 bytes;
  // a record key is the reading and the end mark 0xFD.

  // 1 when the reading has a record, 0 when not, -1 on failure; with
  // `withContent` 1 the record's words are decoded too.
  virtual int SearchKey(const BYTE* reading, int withContent);
  // Makes the record of the reading current with its words; `found` 0 or
  // 1. A reading that starts below 0x21 has no record (found 0, 1).
  virtual int GetCont(const BYTE* reading, int& found, int reload);
  // The analyser's lookup: the part-of-speech order row (5 bytes) of the
  // reading's record and its low five flag bits; `found` 0, 1 or 2
  // (longer readings begin with this one). One- and two-byte readings
  // are answered from the tables in memory.
  virtual int GetHinsi(const BYTE* reading, BYTE* row, DWORD& flags, int& found);
  // Loads the reading's block, or block n into `block`; without
  // `withTails` the tail is left on disk. The current block is reused when
  // it is the block asked for and holds what is asked.
  // Answers `result`; a failure for which a check found damage is first
  // logged in one line naming this file (ReportDamage).
  int Reported(int result);
  virtual int ReadBlock(const BYTE* reading, int withTails);
  virtual int ReadBlock(CDicBlock& block, int n, int withTails);
  // As ReadBlock(reading, withTails); for a lookup without tails, the block
  // of a reading that the index shows to hold no record is not read:
  // `recordless` is then its number (else -1), and the block in memory
  // stays as it was.
  int ReadBlockForLookup(const BYTE* reading, int withTails, int* recordless);
  // Every write of this object forgets the blocks kept aside.
  int Write(const void* buffer, DWORD size) override;
  // 1 when the reading equals the first key of block n or begins it.
  int CompareNextIndex(const BYTE* reading, int n);
  // Looks one word up (CDicContEdit::SearchWord with these arguments);
  // `found` is that search's status, or 5 when the reading has no record.
  // 0 or -1 on failure.
  virtual int SearchWord(tagTANGO* word, BYTE* flags, DWORD* hits, int unused,
                         const tagHYOKIMODE& mode, int& found, int registeredOnly);
  // Lists the words of a range of readings one entry per call (see the
  // listing status); `count` receives the entries of the record listed.
  virtual int Search(tagSRCHPAC* request, tagTANGO* out, tagKGRINF* kugiri, DWORD& options,
                     DWORD* count, DWORD* progress, const tagHYOKIMODE& mode, int& status,
                     int* extra);
  // The steps of a listing: the next record of the walk (status 0, or 3 at
  // a block edge, -1 at the end of the range), its entries, and the entry
  // at the list cursor (with its co-occurrence data in the second form,
  // which leaves the cursor where it is).
  virtual int GetListRecord(tagSRCHPAC* request, DWORD& options, DWORD* progress, int& status);
  int MakeListImage(const BYTE* hinsiFilter, DWORD& options, DWORD* count, const tagHYOKIMODE& mode,
                    int& status, int unused, int withDeleted);
  int GetListTango(tagTANGO* out, tagKGRINF* kugiri, DWORD& flags, int& status, int* extra);
  int GetListKyoki(tagTANGO* out, tagCATGET* cat, int& status, int* extra);
  // The co-occurrence listings: every word with user co-occurrence data
  // with that data, and the user pairs of those words one by one.
  virtual int SearchCatGet(tagSRCHPAC* request, tagTANGO* out, tagCATGET* cat, DWORD* progress,
                           const tagHYOKIMODE& mode, int& status);
  virtual int SearchUserKyoki(tagSRCHPAC* request, tagTANGO* out1, tagTANGO* out2, DWORD* progress,
                              BYTE* mask1, BYTE* mask2, const tagHYOKIMODE& mode, int& status);
  // The comments of a word one by one (`next` 0 starts again); `status` 0
  // with a comment, 1 when there is no further one.
  virtual int GetCmnt(const tagTANGO* word, DWORD next, tagCMNTPAC* out, const tagHYOKIMODE& mode,
                      int& status);
  // The seven pronoun category codes of the dictionary header.
  virtual int GetCatProNoun(tagPRONOUN* out);
  // The replacement-rule block (table 8): with a null buffer `length`
  // receives its size; a smaller `length` receives the size and fails.
  virtual int GetHyokiRepData(BYTE* out, DWORD& length);
  // A usage-example comment pair (table 7, read on first use).
  virtual int GetYoureiCmntData(tagYOUREICMNTGET* out, DWORD entry, DWORD n);
  // A block's first key made into the greatest reading that sorts before
  // it, filled with 0xDD to 32 bytes; the new length.
  static int MakeLastYomi(BYTE* key);

  // ===== Word changes (dic_file_word.cpp) =================================
  // Each works on the current record and stores it (WriteRecord); on a
  // failing store the current record is reset.

  virtual int AppendWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                         int checkKoho, int invisible, int deleted);
  virtual int MergeWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                        int lrnToAppend, int invisible, int deleted);
  virtual int DeleteWord(const tagTANGO* word, const tagHYOKIMODE& mode);
  virtual int ChangeWord(const tagTANGO* from, const tagTANGO* to, const tagHYOKIMODE& mode);
  virtual int AppendCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode);
  virtual int DeleteCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode);
  virtual int MergeCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode);
  virtual int AppendUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* mask1, BYTE* mask2, int flag,
                              const tagHYOKIMODE& mode);
  virtual int DeleteUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* mask1, BYTE* mask2,
                              const tagHYOKIMODE& mode);
  virtual int AppendCatGet(const tagTANGO* word, const tagCATGET* cat, int userPart,
                           const tagHYOKIMODE& mode);
  // Puts the homonyms of a reading into the listed order; the words the
  // list does not name follow in their stored order.
  virtual int SortHomonym(const tagHOMONYMLIST* list);

  // ===== Record store and block maintenance (dic_file_store.cpp) ==========

  // Stores the current record (the reading is its own); a record without
  // words is removed. Splits a full block. On failure the tables in memory
  // are read again from the file and the current record is reset.
  virtual int WriteRecord(const BYTE* reading);
  // Stores a record built elsewhere (dictionary building and conversion),
  // splitting full blocks so that they stay filled.
  virtual int AppendRecord(CDicRecord& record);
  // Splits block n in two (`fill` 1 keeps the first block full).
  virtual int DivideBlock(DWORD n, int fill);
  // One block per call: squeezes out free space (-1 starts at the top
  // block) and, after the last block, truncates the file; `more` 0 when
  // done.
  virtual int GabCollect(DWORD n, DWORD* next, int& more);
  // One block per call: splits the next block whose tail exceeds 10240 or
  // whose links exceed 5120 bytes.
  virtual int ExtendBlock(DWORD first, DWORD* next, DWORD* percent, int& more);
  // The record of the current block after `key` (first: the lowest) in key
  // order, loaded into `record` with its words; its reading into `key`.
  int SearchBlock(BYTE* key, CDicRecord& record, int first);
  // Free bytes of the file's disk.
  DWORD GetDiskSpace();

  // ===== Texts, attributes, new files (dic_file_text.cpp) =================
  // The accessors open the file themselves when it is closed (read access
  // for the getters, read-write for the setters) and close it again; the
  // setters take dictionaries of versions 15 and 160 only (last error 7).

  // `out` holds kDicTitleBufferSize bytes. A closed file stays open.
  virtual int GetDicTitle(char* out);
  // Titles longer than the 64-byte field are cut on a character boundary;
  // an empty one, or one over 128 bytes, is last error 1.
  virtual int SetDicTitle(const char* text);
  // `out` holds kDicCopyrightUnits + 1 (kDicGuidanceUnits + 1) units.
  virtual int GetDicCopyright(WCHAR* out);
  virtual int SetDicCopyright(const WCHAR* text);
  virtual int GetDicGuidance(WCHAR* out);
  virtual int SetDicGuidance(const WCHAR* text);
  virtual int IsDicMigratable(int& out);
  virtual int IsRegChangeable(int& out);
  virtual int SetDicMigratability(int migratable);
  virtual int SetRegChangeability(int changeable);
  // A new, empty plain system dictionary in the file the caller created
  // and holds open. Every write is checked: on a failure the file is
  // closed and removed, and 0 answered.
  virtual int WriteNewFile(const BYTE* comment, const WCHAR* copyright, const WCHAR* guidance);
  // Makes the dictionary a version-15 one with the given title.
  virtual int ConvertDic(const BYTE* comment);
  virtual int SetOldHeader(CDicHeader13& header);
  virtual int SetOldBlockIndex(CDicOld* old, DWORD oldKind);

  // The word rotation with which texts and some tables are stored: every
  // 16-bit word (big-endian) of each 64-byte chunk is rotated by a count
  // that depends on its place in its group of eight, towards the high bits
  // when writing (Left) and back when reading (Right). Whole chunks only;
  // a partial last chunk is left as it is.
  static int MemoryLeft(BYTE* buffer, DWORD length);
  static int MemoryRight(BYTE* buffer, DWORD length);

  // ===== State the dictionary sets read ===================================
  int IsLoaded() const { return m_bLoaded; }
  // How many times the tables were read from the file: a set's line-up
  // built before the last read may hold words the file no longer has.
  DWORD GetLoadCount() const { return m_dwLoads; }
  const CCmnHeader& GetCmnHeader() const { return m_CmnHeader; }
  const CDicHeader& GetDicHeader() const { return m_DicHeader; }
  const CDicIchion& GetIchion() const { return m_Ichion; }
  const CDicCode& GetCode() const { return m_Code; }
  const CDicHinOrTbl& GetHinOrTbl() const { return m_HinOrTbl; }
  const CBlockInfo& GetBlockInfo() const { return m_BlockInfo; }
  const CDicNion& GetNion() const { return m_Nion; }
  CDicBlock& GetBlock() { return m_Block; }
  CDicRecord& GetRecord() { return m_Record; }
  // The listing reading (the reading the walk stands at) and the list
  // cursor of the file's own list image.
  const BYTE* GetListYomi() const { return m_abyListKey; }
  int GetListCursor() const { return m_nListCursor; }
  void SetListCursor(int cursor) { m_nListCursor = cursor; }
  // Block placements of record stores that could not avoid the space the
  // file on disk still used (none in a file with room to spare).
  DWORD GetUnsafePlacements() const { return m_dwUnsafePlacements; }

 protected:
  // Hands the file's format version to the current record, so that words
  // are decoded in the form the file uses; a record of another version is
  // reset.
  void HandVersionToRecord();
  // Empties the current record (no key, no words).
  void ResetRecord();
  // Reads the headers and tables of an open file.
  int LoadTables();
  // Whether a handle taken back from parking may be used as it is; the
  // user dictionary says no while its journal may hold an unfinished
  // change, which only a full open undoes.
  virtual int ResumedCleanly() { return 1; }
  // 1 when the open file's header holds the change count loaded.
  int IsChangeCountLoaded();
  // Under the lock a reader took late: the tables loaded still hold when
  // the file's status and change count are as the command's open found
  // them; otherwise they are read again at the next open.
  int DeferredLockHolds(int unchanged) override;
  // The learning areas of a user dictionary, read by LoadTables after
  // tables 1 and 2; a system dictionary has none.
  virtual int LoadUserAreas() { return 1; }
  // 1 when the table list's areas lie inside a file of `length` bytes.
  int TablesFit(DWORD length) const;
  // The kind of the first bytes of a file of `length` bytes (zero past
  // them), reading the dictionary header where the kind has one; 0 with
  // the last error set when the file is no dictionary.
  int ProbeKind(const BYTE* head, DWORD length, int* kind, DWORD* subKind, DWORD* user,
                DWORD* typeBits, int* notStandard);
  // Makes the word list (on first use) or empties it.
  int PrepareList();

  // --- Word changes --------------------------------------------------------
  // Finds the word in the current record of its reading: 1 with its index,
  // 0 when the record or the word is missing, -1 on failure.
  int FindWord(const tagTANGO* word, const tagHYOKIMODE& mode, int loose, WORD& index);
  // Last error 28 for a word of kind 1 while system words are
  // inaccessible; the user dictionary has no such check.
  int SysTangoInaccessible(const CTangoInfoEdit& word) const;
  int FindKyokiKey(tagTANGO* word1, tagTANGO* word2, BYTE* mask1, BYTE* mask2,
                   const tagHYOKIMODE& mode, WORD& at);
  // Append and merge share these steps.
  int AddWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
              int checkKoho, int invisible, int deleted, bool merge, int lrnToAppend);
  // Stores the current record, resetting it when the store fails.
  int StoreCurrent(const BYTE* reading);

  // --- Record store ----------------------------------------------------------
  int StoreRecord(CDicRecord& record, const BYTE* reading, bool outside);
  // The common tail of a store: table growth, the block's place, the
  // one-sound entry (`stored` null: the record was removed) and the commit.
  int AppendWordEnd(const BYTE* reading, const CDicRecord* stored);
  int DivideBlockInner(DWORD n, int fill);
  int RemakeBlockIndex(const BYTE* splitKey, const BYTE* lastKey, CDicBlock& first,
                       CDicBlock& second, DWORD n);
  int MoveTopBlocks();
  // A store transaction: what the file on disk uses when it starts, every
  // placement kept out of it, and the commit that makes the new state the
  // file's.
  void BeginStore();
  void EndStore();
  int PlaceBlock(const CDicBlock& block);
  int EnsureSafePlace(const CDicBlock& block);
  int IsSafePlace(DWORD n) const;
  // 1 when [from, to) lies outside what the file on disk uses.
  int IsSafeExtent(DWORD from, DWORD to) const;
  // Puts the block in free space that the file on disk does not use (at or
  // after `minAddress`), moving another block into the free space around
  // it first when that space is too large for one gap (`splitHole`).
  // When it finds no place, `undo` (when given) receives the block index
  // as it was when it was called, before any block moved to split a hole.
  int SafeRelocate(const CDicBlock& block, DWORD minAddress, bool splitHole = true,
                   CBlockInfo::State* undo = nullptr);
  int SplitHoleAround(DWORD n);
  // 1 when block n lies where the file on disk has it.
  int IsCommittedPlace(DWORD n);
  // The extents the file on disk uses, in address order.
  const std::vector<std::pair<DWORD, DWORD>>& SortedCommitted();
  int SaveBlock(CDicBlock& block);
  // The writes that follow fill [offset, offset + size) in pieces (a
  // block's nodes, links and tail): a file that saves what its writes
  // replace may save the whole at the first piece.
  virtual void WillWrite(DWORD /*offset*/, DWORD /*size*/) {}
  // Writes the tables, the block index and the header. A store that goes
  // on placing blocks after it (`goesOn`) begins again from the state just
  // committed; the others end right after, and skip the walk of the index
  // that takes its extents.
  int CommitStore(bool goesOn = false);
  int CommitIndex(DWORD offset, DWORD size);
  int WriteHeaderWithList(const tagDICTABLEENTRY* list);
  int GrowTables(const tagDICTABLEENTRY* before);
  // Lets table n (12, 13 or 14) take free room behind its area for
  // `needed` bytes; 1 when its size grew.
  int FitTableSize(int n, DWORD needed);
  // Reads the tables again after a failed store, so that memory holds what
  // the file holds.
  void RecoverAfterFailedStore();

  // --- Texts ---------------------------------------------------------------------
  // Opens a closed file with `mode` and reads its common header;
  // DICERR_NOT_DICTIONARY for no dictionary, 7 (setters) for a version other than 15 or
  // 160. `opened` says whether this call opened it.
  int OpenForText(DWORD mode, bool setter, bool& opened);
  int WriteText(DWORD offset, DWORD size, const WCHAR* text, int units);
  // Writes a new, empty dictionary of the given shape into the open file:
  // common header, copyright and guidance areas, dictionary header,
  // one-sound and reading-code tables, empty areas, block index and one
  // empty 256-byte block per block. Every write is checked; on a failure
  // the file is closed and removed, and 0 answered.
  int WriteNewDic(const tagNEWDIC& newDic);
  int ReadText(DWORD offset, DWORD size, WCHAR* out, int units);
  int ReadPermission(WORD& bits);
  int WritePermission(int bit, int allowed);

  int m_bLoaded;
  bool m_bStatusJustChecked = false;  // SetStatusJustChecked
  DWORD m_dwLoads = 0;  // reads of the tables (GetLoadCount)
  CCmnHeader m_CmnHeader;
  CDicHeader m_DicHeader;
  CDicIchion m_Ichion;
  CDicCode m_Code;
  CDicHinOrTbl m_HinOrTbl;
  CBlockInfo m_BlockInfo;
  CDicNion m_Nion;
  CYoureiData m_YoureiData;  // loaded on first use
  // The record of the reading looked up last: its key, link summary and
  // (when m_bRecordCont) its decoded words.
  CDicRecord m_Record;
  // The format version handed to the current record last.
  DWORD m_dwRecordVersion;
  CDicBlock m_Block;
  // The blocks the lookups of a file opened for reading left last, most
  // recent first: an analysis goes back and forth between the blocks of
  // the readings at each place of the input, and takes one back from here
  // instead of reading it again. Forgotten whenever the file is loaded
  // again or written, and whenever the file object forgets its reads (an
  // open afresh, a write of any kind, a close): a user dictionary keeps
  // them only as long as the reads they were made from, which every change
  // of this process or another drops.
  static constexpr size_t kKeptBlocks = 7;
  std::vector<std::unique_ptr<CDicBlock::Kept>> m_KeptBlocks;
  // The reads generation (GetReadsGeneration) the kept blocks and the
  // current block were made in.
  DWORD m_dwKeptGeneration = 0;
  // Loads block n without its tail by way of the kept blocks.
  int LoadKeptBlock(const tagBLOCKTBL& entry, int n);
  // Listing state.
  BYTE m_byListFlag;
  int m_nListCursor;
  int m_nListBlockNo;
  int m_nListBlockSpan;
  int m_nListBlockFirst;
  std::unique_ptr<CListTango> m_pListTango;
  DWORD m_dwKyokiCursor;
  BYTE m_abyListKey[kKeySize];
  // 1 when the current record's words are decoded.
  int m_bRecordCont;
  // The comment cursor of GetCmnt.
  WORD m_wCmntCursor;
  // A store transaction: the extents of blocks that the file on disk uses
  // (kept while a store runs, in the block index's order) and whether one
  // runs.
  std::vector<std::pair<DWORD, DWORD>> m_Committed;
  // Whether m_Committed is in address order yet: a store that ends soon
  // after its commit never needs the order of what it committed.
  bool m_bCommittedSorted = false;
  int m_bInStore;
  // The table counts the file's header names while a store runs.
  WORD m_wCommittedHinOrKosu;
  WORD m_wCommittedNionDaSize;
  WORD m_wCommittedNionKosu;
  DWORD m_dwUnsafePlacements;
};

#endif  // QUIB_DIC_DIC_FILE_H
