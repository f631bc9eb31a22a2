// CDicManager: the one object behind the dictionary engine's commands.
//
// It owns the engine-wide properties (CDicProperty), up to ten dictionary
// sets (a user dictionary plus up to twenty other dictionaries each), up
// to ten forward-match sets, and the dictionaries that the utility
// commands open by handle. The engine object (CQuibDic) unpacks each
// command's record into one call here; the manager picks the target (the
// active set, a set or file named by a handle, a file named by a path),
// adds the properties or the notation mode the target needs, and passes
// the result on. Every operation answers 0 on failure with the cause in
// the engine's last error; nothing throws.
//
// Set indexes that arrive from callers are checked: an index above 9 is
// refused (last error 16 where the operation needs a set).
//
// Utility handles (the first word of tagDICSET; the manager tests the
// value masked with kHandleMask):
//   0x08000000      the old-format dictionary (a path with version < 20)
//   0x10000000 + n  set n opened for writing
//   0x20000000 + n  set n opened for reading
//   0x40000000      the write file (one dictionary file by path)
//   0x41000000      the write list set (a temporary set of a file list)
//   0x80000000      the read file
//   0x81000000      the read list set
// At most one of each kind is open at a time; a second open of the same
// kind fails with last error 5 until the first is closed.
//
// Dictionary paths of requests are caller input: the engine's OS layer
// admits only paths inside the configured folders, without ".."
// components (dic_path.h), whatever the manager opens, creates or writes.
//
// Members by family:
//   dic_manager.cpp         state, sets and their names, modes, the active
//                           set, forward-match and mode-dependent sets
//   dic_manager_handle.cpp  utility handles: open, close, file tests of
//                           a selector
//   dic_manager_lookup.cpp  lookups and learning on the active set, word
//                           registration and deletion, forward-match
//                           searches
//   dic_manager_util.cpp    word, comment, co-occurrence and listing
//                           operations by handle
//   dic_manager_file.cpp    file tests, creation, texts and conversion of
//                           one file by path
#ifndef QUIB_DIC_DIC_MANAGER_H
#define QUIB_DIC_DIC_MANAGER_H

#include "common/dic_request.h"
#include "common/nsio.h"
#include "common/win_type.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_property.h"

class CDicFile;
class CDicOld;
class CDicSet;
class CDicSetFwdMatch;

// Utility handle values.
enum : DWORD {
  DICHANDLE_OLD = 0x08000000u,
  DICHANDLE_WRITE_SET = 0x10000000u,
  DICHANDLE_READ_SET = 0x20000000u,
  DICHANDLE_WRITE_FILE = 0x40000000u,
  DICHANDLE_WRITE_LIST = 0x41000000u,
  DICHANDLE_READ_FILE = 0x80000000u,
  DICHANDLE_READ_LIST = 0x81000000u,
};
// The bits of a handle that say its kind; a set handle carries the set
// index in its low four bits.
constexpr DWORD kDicHandleMask = 0xFD000000u;
constexpr DWORD kDicHandleSetMask = 0x0000000Fu;
// The forward-match set index that is never built.
constexpr DWORD kDicNoFwdMatchSet = 1;
// A set handle that names no set.
constexpr DWORD kDicNoSetHandle = 0xFFFFFFFFu;
// The index that stands for the active set (IsDicChanged) or for "any set"
// (AppendWordTorikomi).
constexpr DWORD kDicActiveSet = 0xFFFFFFFFu;
// The merge state of a co-occurrence merge paused at a block edge.
constexpr DWORD kDicMergePaused = 3;
// The reading buffer of a paused conversion: a key and its terminator.
constexpr size_t kDicConvKeySize = 36;

class CDicManager {
 public:
  // Properties at their defaults, nothing built, both set handles unset.
  CDicManager(NSIO_MNG* mng, NSIO_FLAG flag);
  // Deletes the handle objects, then every set and forward-match set.
  ~CDicManager();
  CDicManager(const CDicManager&) = delete;
  CDicManager& operator=(const CDicManager&) = delete;

  // ===== State, sets, properties and modes (dic_manager.cpp) ===============

  // Around every command of the engine object: the sets' user dictionaries
  // that the end of the last command parked are taken back, and the end of
  // this one parks them (CDicSet::SuspendUserDic), so that no lock is held
  // between commands. A set that a utility handle holds open stays as
  // its holder left it.
  void BeginCommand();
  void EndCommand();
  // Common commands 94 and 95: while a caller holds the user dictionaries
  // (holds nest), the end of a command leaves a user dictionary open as it
  // is, handle and lock (one open for writing saved first, as a close
  // saves), so that the next command needs no check of the file. The last
  // let-go parks what the holds kept. 1.
  int HoldUserDics();
  int LetGoUserDics();

  // The properties start afresh for the two users and the folder; the user
  // dictionary's special-process mode is taken from the OS layer. 1.
  int Init(const WCHAR* name1, const WCHAR* name2, const unsigned char* folder);

  // The properties themselves, for the commands that read and write their
  // fields directly (notation mode, folders, share and on-memory settings,
  // per-set modes).
  CDicProperty& GetProperty() { return m_Property; }
  const CDicProperty& GetProperty() const { return m_Property; }

  // 1 when set `index` (0 to 9) is built; 0 for any other index.
  int IsDicSetExist(DWORD index) const;

  // The stored file names of a set; 0 for an index above 9.
  int GetDicName(tagDICFILESET* names);
  // Stores the names of a set and rebuilds it. 1 also when the set's
  // system dictionaries cannot be placed (the names stay, the set stays
  // absent); 0 for an index above 9 or when the user dictionary cannot be
  // installed.
  int SetDicName(const tagDICFILESET* names);
  // Rebuilds all ten sets from the stored names; 1.
  int CheckSharedDic();
  // The titles of a set's dictionaries; last error 16 for a missing set.
  int GetDicTitle(tagDICTITLESET* titles);

  DWORD GetDefaultDic() const;
  int SetDefaultDic(DWORD index, DWORD* old);
  // The properties' setters and getters the dispatch calls directly.
  void SetDicSetTitle(DWORD index, const WCHAR* title);
  int SetActiveDic(DWORD index, DWORD* old);
  int SetAutoAppendMode(DWORD index, DWORD kind, DWORD mode, DWORD* old);
  DWORD GetAutoAppendMode(DWORD index, DWORD kind) const;
  int SetAiGakuMode(DWORD index, DWORD mode, DWORD* old);
  int SetAppendCaps(DWORD index, DWORD value, DWORD* old);
  int SetTakeInMode(DWORD index, DWORD mode, DWORD* old);
  int GetUserName(WCHAR* name1, WCHAR* name2) const;
  int SetUserName(const WCHAR* name1, const WCHAR* name2);

  // The learning mode of a set: 0 for an index above 9; a built set without
  // a user dictionary has its mode switched off and answers 0.
  int GetGakuMode(DWORD index);
  // A built set without a user dictionary stores 0 whatever is asked.
  int SetGakuMode(DWORD index, DWORD mode, DWORD* old);
  // The active set's automatic-registration mode for the automatic kind of
  // the word whose 19-byte analysis form is given; 0 for no such kind.
  int GetAutoAppMode(const unsigned char* analysisForm);
  // Stores the share setting; on success every set starts its temporary
  // store afresh under it.
  int SetShareDic(int share, int* old);
  void DisableSharedMemory();
  int SetOnMemoryDic(int value, int* old);
  // Nothing to do on this platform: 0 (the dispatch reports 1).
  int ImeSetKanjiOn();
  int DelayOnMemoryDic();
  // The engine's two process-wide switches: system words are accessible
  // while `access` is non-zero (the inaccessible switch is its opposite);
  // readings are tested by the relaxed rule while `eased` is. 1.
  int SetSystemTangoAccess(int access);
  int GetSystemTangoAccess() const;
  int SetEaseYomiLimitation(int eased);
  int GetEaseYomiLimitation() const;
  // 1 when a file of the set (kDicActiveSet: the active set) changed since
  // it was opened; 0 when nothing changed or the set is not built.
  int IsDicChanged(DWORD index);

  // The active set. A missing set is last error 16.
  int Open(DWORD mode);
  // A failing close switches the set's learning mode off.
  int Close();
  int CloseLite();
  int CheckDic();

  // Forward-match sets (index 1 is never built).
  int GetFwdMatchDic(tagDICFILESET* names);
  int SetFwdMatchDic(const tagDICFILESET* names);
  int CheckFwdMatchDic(DWORD index);
  int CloseFwdMatchDic();

  // Mode-dependent dictionaries: ten paths (buffers of kDicPathBufferSize
  // bytes) and ten 16-bit modes.
  int GetModeDependDic(unsigned char** paths, WORD* modes);
  int SetModeDependDic(const unsigned char* const* paths, const WORD* modes);

  // ===== Utility handles (dic_manager_handle.cpp) ==========================

  // Makes the handle the selector asks for (set index, path or file list,
  // by version and access), writes it into the selector and opens what it
  // names; `count` receives the block count of the opened dictionary. Any
  // failure releases the handle again.
  int Open(tagDICSET* selector, DWORD version, DWORD access, DWORD* count);
  // Closes what the handle names and releases it (the selector's handle
  // word becomes 0); 0 for a handle that names nothing.
  int Close(tagDICSET* selector);
  // The file test of a selector: a set index tests the set, a path the
  // file (see the path form below), a file list a temporary set. The
  // pointers may be null.
  int CheckQuibDic(const tagDICSET* selector, DWORD access, DWORD* kind, int& writable, int* update,
                   int* userFlag, int* notStandard, int* exists, DWORD* typeBits);

  // ===== Lookups on the active set (dic_manager_lookup.cpp) ================
  // Each fails with last error 16 when the active set is not built.

  int GetHinsi(tagDICGET* get);
  int GetFirst(tagDICGET* get, tagIMIGET* imi);
  int GetNext(tagDICGET* get, tagIMIGET* imi);
  int GetCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetCatHyokiNo(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetCatProNoun(tagPRONOUN* pronoun);
  // The set's answer as it is.
  int GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, DWORD kind);
  int GetRecCancel(tagRECOUT* rec);
  int ReviveRecCancel(tagRECOUT* rec);
  // Kept only while the active set learns; 1.
  int SetRecCancel(const tagRECOUT* rec);
  int InitExc(tagEXCGET* exc);
  int GetExcCancel(tagEXCGET* exc);
  // The set's answer as it is; 0 without a last error when no set.
  int SearchExc(tagEXCGET* exc);
  int GetExc(tagEXCGET* exc);
  int GetKakari(tagDICGET* get, DWORD selector);
  int GetAutoHinsi(tagDICGET* get);
  int GetAutoFirst(tagDICGET* get, tagIMIGET* imi);
  int GetAutoNext(tagDICGET* get, tagIMIGET* imi);
  // No words of this kind: the lookup's found field becomes 0; 1.
  int GetAutoCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetAutoCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  // `kind` filters the comments by kind; `userFirst` is handed as the
  // set's load switch.
  int GetCmntDataFirst(tagDICGET* get, tagCMNTGET* cmnt, LONG kind, int userFirst);
  int GetCmntDataNext(tagDICGET* get, tagCMNTGET* cmnt);
  int GetByHyokiNo(tagDICGET* get);
  int GetYoureiCmntData(tagYOUREICMNTGET* get, DWORD entry, DWORD n);
  int GetHyokiRepData(unsigned char* buffer, DWORD& size);
  int GetAnlLearnData(BYTE* buffer, DWORD size);
  int GetKugiriInfo(tagDICGET* get, DWORD& size);
  int GetCatExtInfo(tagDICGET* get, DWORD& size);

  // ===== Learning on the active set (dic_manager_lookup.cpp) ===============
  // Each answers 1 and does nothing while the active set's learning mode
  // is 0.

  int LrnTango(const tagDICGET* get);
  int LrnTangokan(const tagDICGET* get);
  int LrnKakari(const tagDICGET* get, DWORD selector);
  int LrnCat(const tagGAKTGT* target, const tagGAKINF* info, DWORD dicNo);
  int ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, DWORD kind);
  int SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, DWORD kind);
  int SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2);
  int SetAnlLearnData(const BYTE* buffer, DWORD size);
  int SetExcCancel(tagEXCGET* exc);
  // Automatic registration by kind (0 to 6) with the active set's mode for
  // that kind.
  int AppendWordKugiri(tagDICGET* get, const tagKGRINF* kgr);
  int AppendWordFukugo(tagDICGET* get, const tagKGRINF* kgr);
  int AppendWordMitoroku(tagDICGET* get);
  int AppendWordAtoEiji(tagDICGET* get);
  int AppendWordAtoKata(tagDICGET* get);
  int AppendWordAtoHira(tagDICGET* get);
  int AppendWordFukugoEi(tagDICGET* get, const tagKGRINF* kgr);
  // Takes the word in when `index` is kDicActiveSet or set `index` takes
  // words in; 1 without registering otherwise.
  int AppendWordTorikomi(tagDICGET* get, const tagKGRINF* kgr, DWORD index);
  int LrnAutoTangoReal(tagDICGET* get);
  // Every built set; LrnStart tests no learning mode.
  int LrnStart(const tagDICGET* get);
  int LrnEnd(const tagDICGET* get);

  // ===== Words of the active set (dic_manager_lookup.cpp) ==================

  // Registers a word (common command 32): the set is checked, opened for
  // read-write and closed around the call. A failure keeps its last error
  // as the registration error.
  int AppendWord(const tagTANGO* word);
  int DeleteWord(const tagTANGO* word, DWORD mode);
  // The last error of the last failed registration of AppendWord(word).
  DWORD GetAppendWordError() const { return m_dwAppendWordError; }

  // ===== Forward-match searches (dic_manager_lookup.cpp) ===================

  // Lists the words whose reading begins with `reading` (at most 32 bytes)
  // in forward-match set `index`; `phase` is the listing mode. `hasCmnt`
  // 1 when the word carries comment data, `status` the listing's state.
  // Index 1 answers status -1 at once.
  int SearchFwdMatchDic(DWORD index, tagTANGO* word, const unsigned char* reading, DWORD phase,
                        DWORD* count, LONG* hasCmnt, DWORD* status);
  int GetCmntFwdMatchDic(DWORD index, const tagTANGO* word, tagCMNTPAC* cmnt, DWORD next,
                         DWORD* status);
  // Nothing is done: 1.
  int LrnTangoFwdMatchDic(DWORD index, const tagTANGO* word);
  int DelWordFwdMatchDic(DWORD index, const tagTANGO* word);
  int MakeFwdMatchDicFile(const unsigned char* path, int user, const unsigned char* title,
                          const WCHAR* wideTitle, const WCHAR* copyright, const WCHAR* guidance);

  // ===== Operations by handle (dic_manager_util.cpp) =======================
  // `handle` is the first word of the command's selector. A handle of the
  // wrong kind fails: last error 16 for the co-occurrence operations, 0
  // for the comments, the listing and the homonym order.

  int AppendWord(DWORD handle, const tagTANGO* word, const tagKGRINF* kgr, LONG checkKoho,
                 LONG autoLrn, LONG invisible, LONG deleted);
  int DeleteWord(DWORD handle, const tagTANGO* word);
  int ChangeWord(DWORD handle, const tagTANGO* from, const tagTANGO* to);
  int MergeWord(DWORD handle, const tagTANGO* word, const tagKGRINF* kgr, LONG mergeMode,
                LONG invisible, LONG deleted);
  // A handle naming none of the searchable targets answers 1 unless its
  // old-format bit is set.
  int SearchWord(DWORD handle, tagTANGO* word, BYTE* flags, DWORD* count, int unused, LONG& state,
                 LONG registeredOnly);
  int GabCollect(DWORD handle, DWORD first, DWORD* next, LONG& state);
  int ExtendBlock(DWORD handle, DWORD first, DWORD* next, DWORD* percent, LONG& state);
  int AppendCmnt(DWORD handle, const tagTANGO* word, const tagCMNTPAC* cmnt);
  int DeleteCmnt(DWORD handle, const tagTANGO* word, const tagCMNTPAC* cmnt);
  int MergeCmnt(DWORD handle, const tagTANGO* word, const tagCMNTPAC* cmnt);
  int GetCmnt(DWORD handle, tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, LONG& state);
  int AppendUserKyoki(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* attr1, BYTE* attr2,
                      LONG mode);
  int DeleteUserKyoki(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* attr1, BYTE* attr2);
  // The user co-occurrence pairs of a read handle, one per call; `range`
  // is the caller's and receives the listing's keys.
  int SearchUserKyoki(DWORD handle, tagSEARCH* range, DWORD mode, tagTANGO* word1, tagTANGO* word2,
                      BYTE* attr1, BYTE* attr2, DWORD* progress, int unused, LONG& state);
  // Copies the user co-occurrence data of a read handle's words into a
  // write handle's, one word per call.
  int MergeUserKyoki(DWORD source, tagSEARCH* range, DWORD mode, DWORD target, LONG userPart,
                     DWORD* progress, int unused, LONG& state);
  // The listing of utility command 516 over the whole record.
  int Search(tagUTPAC* record);
  int LrnCat(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* masks);
  int GetTopHinsi(DWORD handle, const unsigned char* reading, DWORD& hinsi, DWORD& classValue,
                  LONG& levelDown, LONG& state);
  int SearchAi(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* masks);
  int SortHomonym(DWORD handle, const tagHOMONYMLIST* list);

  // ===== One dictionary file by path (dic_manager_file.cpp) ================

  // The file test of common command 22: the six words of `check` (exists,
  // attributes, known dictionary, kind, user flag, sub-kind); a missing
  // file answers 1 with all six 0. The other pointers may be null.
  int CheckQuibDic(const unsigned char* path, tagDICCHECK* check, int* update, int* notStandard,
                   DWORD* typeBits);
  // 1 for a user dictionary (with its kind and update flag); 0 for a
  // missing file or any other.
  int CheckUserDic(const unsigned char* path, DWORD access, DWORD* kind, int& writable, int& update,
                   int& exists);
  // A new, empty dictionary: a user dictionary when `user` is non-zero,
  // else a plain system dictionary. `wideTitle`, when given, stands for
  // `title`. An existing file is last error 4 and stays untouched.
  int MakeDicFile(const unsigned char* path, int user, const unsigned char* title,
                  const WCHAR* wideTitle, const WCHAR* copyright, const WCHAR* guidance);
  // Copying is not available on this platform: 0.
  int CopyDicFile(const unsigned char* from, const unsigned char* to);
  // The 70 part-of-speech names of word registration.
  int GetRegisterWordStyle(tagHINSTR* list);
  // `title` holds kDicTitleUnits units.
  int GetDicTitle(const unsigned char* path, WCHAR* title);
  // An empty title is last error 1.
  int SetDicTitle(const unsigned char* path, const WCHAR* title);
  int GetDicGuidance(const unsigned char* path, WCHAR* text);
  int SetDicGuidance(const unsigned char* path, const WCHAR* text);
  int GetDicCopyright(const unsigned char* path, WCHAR* text);
  int SetDicCopyright(const unsigned char* path, const WCHAR* text);
  int IsDicMigratable(const unsigned char* path, int& answer);
  int IsRegChangeable(const unsigned char* path, int& answer);
  int SetDicMigratability(const unsigned char* path, int value);
  int SetRegChangeability(const unsigned char* path, int value);
  // `name` (kDicPathBufferSize bytes) becomes the path of that name in
  // `folder`; 1.
  int GetUserDic(unsigned char* name, const unsigned char* folder);
  // Converts an old-format dictionary into a new file batch by batch: step
  // 0 opens the source, makes and opens the target (both handles stay open
  // for the caller to close) and converts the first batch; later steps go
  // on until `state` is -1.
  int ConvertDic(const unsigned char* source, DWORD& sourceHandle, DWORD version,
                 const unsigned char* target, DWORD& targetHandle, int user,
                 const unsigned char* title, const WCHAR* guidance, const WCHAR* copyright,
                 DWORD step, DWORD* progress, LONG& state, int keepOld);

 private:
  // --- Sets ------------------------------------------------------------
  // The set of an index, null when the index is above 9 or none is built.
  CDicSet* GetSet(DWORD index) const;
  // The active set, or null with last error 16.
  CDicSet* ActiveSet() const;
  // A new set (a forward-match set when `fwdMatch`) made from the stored
  // names of `index`: its user dictionary with the user folder, its other
  // dictionaries with both folders. Null when the user dictionary cannot
  // be installed; `placed` 0 when no other dictionary was placed.
  CDicSet* NewSet(DWORD index, bool fwdMatch, int& placed);
  // The set's temporary store afresh, under the share setting and the
  // shared name of `index`.
  int InitTmpAuto(CDicSet* set, DWORD index);
  // The stored mode-dependent dictionaries, when any, for a set; 1 when
  // there are none.
  int HandModeDepend(CDicSet* set);
  // 1 when a utility handle holds set `index` open.
  bool HeldByHandle(DWORD index) const;
  // Forgets the set handles that name set `index`, whose object is being
  // deleted: the set built in its place is not open.
  void ReleaseSetHandles(DWORD index);
  // 1 when the active set learns.
  bool ActiveLearns();
  // Automatic registration of a kind (0 to 6) on the active set.
  int AppendAuto(tagDICGET* get, DWORD kind, const tagKGRINF* kgr);

  // --- Handles ----------------------------------------------------------
  int OpenDicUseHandle(tagDICSET* selector, DWORD version, DWORD access);
  int CloseDicUseHandle(tagDICSET* selector);
  // The set a set handle of that kind (DICHANDLE_READ_SET or
  // DICHANDLE_WRITE_SET) names, or null.
  CDicSet* HandleSet(DWORD handle, DWORD kind) const;
  // The targets a handle names: a write set n or the write list set, a
  // read set n or the read list set, the write or read file, the
  // old-format dictionary; null for a handle of another kind.
  CDicSet* WriteTargetSet(DWORD handle) const;
  CDicSet* ReadTargetSet(DWORD handle) const;
  CDicFile* WriteTargetFile(DWORD handle) const;
  CDicFile* ReadTargetFile(DWORD handle) const;
  CDicOld* OldTarget(DWORD handle) const;
  // A temporary set of the version from a file list; null when its user
  // dictionary cannot be installed, `placed` 0 when nothing else was.
  CDicSet* NewListSet(const tagDICFILESET* list, DWORD version, int& placed);
  // The file object of the write or read file for a path: a user
  // dictionary's class when the file says it is one.
  CDicFile* NewHandleFile(const unsigned char* path, DWORD version);

  // --- Files by path -----------------------------------------------------
  // A short-lived file object of version 20 named `path`; null (last error
  // kept) when the name is refused.
  CDicFile* NamedFile(const unsigned char* path);
  // Step 0 of a conversion: the source opened, the target made and opened
  // and given the source's header, learning buffer and block index.
  int StartConversion(const unsigned char* source, DWORD& sourceHandle, DWORD version,
                      const unsigned char* target, DWORD& targetHandle, int user,
                      const unsigned char* title, const WCHAR* guidance, const WCHAR* copyright);

  DWORD m_dwAppendWordError;
  CDicSet* m_apDicSet[kDicSetCount];
  CDicSetFwdMatch* m_apFwdMatch[kDicSetCount];
  CDicProperty m_Property;
  CDicFile* m_pReadFile;
  CDicFile* m_pWriteFile;
  CDicSet* m_pReadList;
  CDicSet* m_pWriteList;
  DWORD m_dwReadSetHandle;
  DWORD m_dwWriteSetHandle;
  int m_nUserDicHolds = 0;  // holds not yet let go (HoldUserDics)
  // What the sets' batching was last set for (BeginCommand): a hold, and
  // the sets the utility handles held then.
  bool m_bBatchedForHold = false;
  DWORD m_dwBatchedReadHandle = kDicNoSetHandle;
  DWORD m_dwBatchedWriteHandle = kDicNoSetHandle;
  CDicOld* m_pDicOld;
  DWORD m_dwMergeState;
  unsigned char m_abyConvKey[kDicConvKeySize];
  // The permitted-folder prefix handed to the OS layer's file tests: empty,
  // so the OS layer's own confinement (the configured folders) decides.
  char m_szPrefix[kDicPathBufferSize];
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_DIC_DIC_MANAGER_H
