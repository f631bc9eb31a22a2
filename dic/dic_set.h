// CDicSet: one open combination of dictionaries that the engine searches as
// if it were a single dictionary: up to ten system dictionaries, up to ten
// mode-dependent dictionaries placed in front of the main system
// dictionary, and one user dictionary.
//
// Slots 0 to 19 hold the system and mode-dependent dictionaries in search
// order, slot 20 the user dictionary (a placeholder that answers nothing
// when the set has none). Each file keeps the record of the reading looked
// up last; the set gathers the words of those records into one candidate
// line-up (CLineupKohoEx), in which the same word found in several
// dictionaries forms one group, and every change goes to the user
// dictionary: a change to a system word is made on a user copy of it,
// which joins the system word's group.
//
// Candidate key (16 bits): bits 10 to 14 the slot plus 1 (the user
// dictionary's keys carry 0x5400), bits 0 to 9 the word's position in that
// dictionary's current record. A line-up entry is a key with the chain bit
// 15 (the next entry belongs to the same group) and the deleted bit 16 (the
// word is marked deleted in its record). Keys that come back from callers
// are checked against the slots and the records before use.
//
// The set's members are spread by family: set-up, opening and the kind test
// here (dic_set.cpp); the line-up and candidate lookups (dic_set_lookup);
// registration, deletion and change (dic_set_register); learning, comments
// and co-occurrence changes (dic_set_learn); the narrower lookups and the
// listing entries (dic_set_info).
#ifndef QUIB_DIC_DIC_SET_H
#define QUIB_DIC_DIC_SET_H

#include "common/dic_request.h"
#include "common/nsio.h"
#include "common/win_type.h"
#include "dic/lineup_info.h"
#include "dic/tango_info_edit.h"

class CCmntInfo;
class CDicFile;
class CDicFileUser;
class CDicHinsiCoreIF;
class CDicProperty;
class CDicRecord;
class CDicSetList;
class CQuibDicExcept;
class CTmpAuto;
class CTmpAutoIndex;

// Slots of a set.
constexpr int kDicSlotSystemMax = 10;  // slots filled by SetSystemDic
constexpr int kDicSlotSystem = 20;     // slots 0 to 19
constexpr int kDicSlotUser = 20;
constexpr int kDicSlotCount = 21;
// Candidate keys.
constexpr WORD kKeySlotShift = 10;
constexpr WORD kKeyPosMask = 0x03FF;
constexpr WORD kKeyMask = 0x7FFF;
constexpr WORD kUserKeyBase = (kDicSlotUser + 1) << kKeySlotShift;  // 0x5400
// The line-up takes words until this many have been seen before a position.
constexpr DWORD kLineupWordMax = 1024;
// A user record holds at most this many words.
constexpr WORD kUserRecordMax = 512;
// Room of a notation without its terminator.
constexpr int kMaxHyokiUnits = 100;
// Longest path of a user dictionary.
constexpr size_t kUserPathMax = 260;
// A record's class value: the low five bits of its flag byte. A class word
// with the top bit set gives a record its class value without stamping the
// word stored.
constexpr BYTE kRecordClassMask = 0x1F;
constexpr DWORD kClassNoStamp = 0x80000000u;
// Open modes of the file layer.
constexpr DWORD kDicOpenRead = 0x80000000u;
constexpr DWORD kDicOpenReadWrite = 0xC0000000u;
// Listing flags.
enum : DWORD {
  LISTF_KINDS = 0x07,
  LISTF_DESCENDING = 0x08,
  LISTF_CMNT_ONLY = 0x10,
  LISTF_KIND2_FRONT = 0x20,
  LISTF_CAT = 0x100,
  LISTF_CAT_ALL = 0x107,  // every kind, with co-occurrence data
};
// Co-occurrence data of one listed word.
constexpr DWORD kListCatBuffer = 4096;
// The end of a forward-match range: a reading followed by this byte sorts
// after every reading that begins with it.
extern const unsigned char cszYomiTo[];

class CDicSet {
 public:
  // Every slot, flag and cursor cleared; nothing is made but the work word.
  CDicSet(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  virtual ~CDicSet();
  CDicSet(const CDicSet&) = delete;
  CDicSet& operator=(const CDicSet&) = delete;

  // --- Set-up (dic_set.cpp) ------------------------------------------------
  // Installs the user dictionary: a path of 1 to 260 bytes makes a user
  // dictionary file with `folder` as its second folder; any other makes
  // the placeholder and marks the set as having none. 0 only when memory
  // runs out.
  virtual int SetUserDic(const unsigned char* path, const unsigned char* folder);
  // Replaces slots 0 to 19 by the dictionaries of the paths (up to ten,
  // until the first empty one) with their use flags; 1 when at least one
  // was placed.
  virtual int SetSystemDic(const unsigned char* const* paths, const int* useFlags,
                           const unsigned char* folder, const unsigned char* folder2);
  // Inserts the named mode-dependent dictionaries in front of the main
  // system dictionary (nothing when there is none); they inherit the use
  // flag of the slot they are put at.
  int SetModeDependDic(const unsigned char* const* paths, const WORD* masks,
                       const unsigned char* folder, const unsigned char* folder2);
  // The first of slots 0 to 9 holding a main system dictionary, -1 when
  // none.
  int GetMainSystem();
  // The user dictionary takes `mode`, every system dictionary read access.
  int SetDicOpenMode(DWORD mode);
  // Opens the user dictionary and every used system dictionary; 0 with
  // last error 16 when no system dictionary is used. The argument is
  // handed to the files, which do not use it. `justChecked`: the caller's
  // CheckDic of the set succeeded right before, and the opens take its
  // status of each file rather than taking it again.
  int Open(int withTables, bool justChecked = false);
  // Closes every dictionary; the full close writes the exception area
  // back first and empties the line-up.
  int Close();
  int CloseLite();
  // As Close for the user dictionary alone: the system dictionaries, which
  // are only read, stay open with what they loaded. With `parkForReading`
  // (the end of learning when the set opens for reading next) the user
  // dictionary's handle stays parked for that open
  // (CDicFileUser::DicSuspendForReading).
  int CloseUserDic(bool parkForReading = false);
  // Between two commands the set holds no lock on its user dictionary, so
  // that another engine object or process may write it: the end of a
  // command saves what an open user dictionary keeps in memory, as a close
  // does, and parks its handle (CQuibFile::Park); the next command takes it
  // back in the same mode, opening the file afresh when it changed on disk
  // and reading it again when another writer changed it meanwhile.
  // Suspending fails (and the file stays open) when the save fails.
  // `held` (a run of commands holds the set) leaves the user dictionary
  // open: one open for reading has nothing to save (it holds its lock only
  // once it read the file, CQuibFile::Resume), one open for writing saves
  // as a close does and keeps its lock.
  int SuspendUserDic(bool held = false);
  int ResumeUserDic();
  // Whether the user dictionary's changes are steps of one journal change
  // until its handle is parked or closed (CDicFileUser::BatchChanges).
  // Only a change reaches the user dictionary.
  void BatchUserChanges(bool on) {
    if (on != m_bBatchUser) SetUserBatching(on);
  }
  // Drops system dictionaries whose files are gone and makes the user
  // dictionary afresh when its file is gone.
  int CheckDic();
  // The kind test of the whole set for an open of `mode`: the kind of its
  // dictionaries (40960 counts as 20) and whether the user dictionary can
  // be written.
  int CheckQuibDic(DWORD mode, DWORD* kind, int* writable);
  // 1 when no dictionary file changed since it was opened.
  int IsDicChanged();
  // Every dictionary reads its tables again on its next open.
  void InitTables();
  // The temporary store continues on a private copy.
  int DisableSharedMemory();
  int GetDicTitle(tagDICTITLESET* titles);

  // --- Candidates of a reading (dic_set_lookup.cpp) -------------------------
  // Loads the reading's record in every dictionary consulted for `mode`
  // and builds the line-up.
  int GetCont(const unsigned char* reading, const CDicProperty& props, WORD mode, int reset);
  int MakeLineupKoho(const unsigned char* reading, const CDicProperty& props, WORD mode);
  // Part-of-speech summary of a reading over the set (nResult 0, 1 or 2).
  int GetHinsi(tagDICGET* get);
  // The candidates of the lookup's reading, one group per call; nResult 0
  // after the last.
  int GetFirst(tagDICGET* get, tagIMIGET* imi, const CDicProperty& props);
  int GetNext(tagDICGET* get, tagIMIGET* imi, const CDicProperty& props);
  int GetCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, const CDicProperty& props);
  int GetCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, const CDicProperty& props);
  // The candidate of the key in dwInfo.
  int GetByHyokiNo(tagDICGET* get, const CDicProperty& props);
  int GetCatHyokiNo(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, const CDicProperty& props);
  // Whether a word is in the set: status (0 found, 3 notation without that
  // part of speech, 4 no such notation, 5 no record, 6 another kind), a
  // count and 70 part-of-speech flags.
  int SearchWord(const tagTANGO* word, BYTE* flags, DWORD* count, int unused,
                 const CDicProperty& props, int& status);
  // The same word as `word` in the records, from the slot and position of
  // `key` on (the user dictionary too when `user` is set): the comparison
  // (0 same, 1 similar) with `key` set, or -1.
  int SearchSameTango(const unsigned char* reading, const CTangoInfoEdit& word,
                      const tagHYOKIMODE& mode, WORD& key, int user);
  // The first group from line-up index `index` on whose first entry is not
  // deleted and matches the request: 1 with `index` set, else 0.
  int SearchSameTango(const tagTANGO* word, const tagHYOKIMODE& mode, DWORD& index, int partial);
  // Merges the group at a line-up index into `out`.
  int GetMergeTango(CTangoInfoEdit& out, DWORD index, int mergeMode, int* mainSystem, int invisible,
                    int kind1);
  // The okurigana counter of the word of a key.
  void InitOkuriIndex(DWORD key);
  void IncOkuriIndex(DWORD key);

  // --- Registration and deletion (dic_set_register.cpp) ---------------------
  int AppendWord(const tagTANGO* word, const CDicProperty& props, DWORD classValue,
                 const BYTE* hinsiAnl, const tagKGRINF* kgr, int autoLrn, int deleted,
                 CDicHinsiCoreIF* hinsiOut);
  int MergeWord(const tagTANGO* word, const CDicProperty& props, DWORD classValue,
                const BYTE* hinsiAnl, const tagKGRINF* kgr, int mergeMode, int deleted);
  int DeleteWord(const tagTANGO* word, const CDicProperty& props, WORD mode);
  int ChangeWord(const tagTANGO* from, const tagTANGO* to, const CDicProperty& props);
  int AppendWordAuto(tagDICGET* get, const CDicProperty& props, DWORD autoMode,
                     const tagKGRINF* kgr);
  int LrnAutoTangoReal(tagDICGET* get, const CDicProperty& props, DWORD autoMode);
  // A registrable copy of the word of `key` (okurigana variant fixed when
  // the mode is 3 and the variant is not 0).
  int GetAppendTango(CTangoInfoEdit& out, WORD key, DWORD okuriMode, DWORD variant);
  // The first part-of-speech number, or the automatic kind, of an analysis
  // form.
  int GetHinsiNo(const BYTE* hinsiAnl);
  int GetAutoKind(const BYTE* hinsiAnl);

  // --- Learning, comments, co-occurrence (dic_set_learn.cpp) -----------------
  int LrnStart(const tagDICGET* get);
  // Closes what learning opened; with `keepSystems` the system
  // dictionaries stay open for the reads after it (the default set's,
  // which the manager opens again at once), and with `parkUser` too the
  // user dictionary's handle stays parked for that open
  // (CloseUserDic's parkForReading): not for a set a utility handle holds, whose
  // reader keeps its lock from one command to the next.
  int LrnEnd(const tagDICGET* get, bool keepSystems = false, bool parkUser = false);
  int LrnTango(const tagDICGET* get, const CDicProperty& props);
  int LrnTangokan(const tagDICGET* get, const CDicProperty& props);
  int LrnCat(const tagGAKTGT* target, const tagGAKINF* info, const CDicProperty& props, WORD mode);
  int LrnCat(tagTANGO* word1, tagTANGO* word2, BYTE* attributes);
  int LrnKakari(const tagDICGET* get, WORD mode);
  int LrnKakari(const tagTANGO* word);
  int LrnKakari2(const tagTANGO* word, CDicHinsiCoreIF* hinsi);
  int AppendCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const CDicProperty& props);
  int DeleteCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const CDicProperty& props);
  int MergeCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode);
  int SetCmntInfo(const tagTANGO* word, const CCmntInfo& cmnt, const CDicProperty& props);
  int AppendCatGet(const tagTANGO* word, const tagCATGET* cat, int withUser,
                   const CDicProperty& props);
  int AppendUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* attr1, BYTE* attr2, int flag,
                      const CDicProperty& props);
  int DeleteUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* attr1, BYTE* attr2,
                      const tagHYOKIMODE& mode);
  int SearchAi(tagTANGO* word1, tagTANGO* word2, BYTE* attributes);
  int ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind);
  int SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind);
  int SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2);
  int ReviveRecCancel(tagRECOUT* rec);
  int SetRecCancel(const tagRECOUT* rec, DWORD keep);
  int SetExcCancel(tagEXCGET* exc);
  int SetAnlLearnData(const BYTE* data, DWORD length);
  // Makes the temporary store afresh (named when `shared`), or empties it.
  int InitTmpAuto(int shared, DWORD setIndex, const unsigned char* name);
  void RcvTmpAuto();

  // --- Other lookups and the listing (dic_set_info.cpp) ----------------------
  int GetCmnt(const tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, const CDicProperty& props,
              int& status);
  int GetCmntInfo(const tagTANGO* word, CCmntInfo& cmnt, const CDicProperty& props);
  int GetCmntDataFirst(tagDICGET* get, tagCMNTGET* cmnt, const CDicProperty& props, int load,
                       int filter);
  int GetCmntDataNext(tagDICGET* get, tagCMNTGET* cmnt, const tagHYOKIMODE& mode);
  int GetKugiriInfo(tagDICGET* get, DWORD& value, const CDicProperty& props);
  int GetCatExtInfo(tagDICGET* get, DWORD& value, const CDicProperty& props);
  int GetTopHinsi(const unsigned char* reading, DWORD& hinsi, DWORD& classValue, int& levelDown,
                  int& status);
  int GetYoureiCmntData(tagYOUREICMNTGET* get, DWORD a, DWORD b);
  int GetHyokiRepData(unsigned char* buffer, DWORD& length);
  int GetAnlLearnData(BYTE* buffer, DWORD length);
  int GetCatProNoun(tagPRONOUN* pronoun);
  int GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind);
  int GetRecCancel(tagRECOUT* rec);
  int InitExc(tagEXCGET* exc);
  int SearchExc(tagEXCGET* exc);
  int GetExc(tagEXCGET* exc);
  int GetExcCancel(tagEXCGET* exc);
  int GetKakari(tagDICGET* get, WORD mode);
  int GetAutoHinsi(tagDICGET* get);
  int GetAutoFirst(tagDICGET* get, tagIMIGET* imi, const tagHYOKIMODE& mode);
  int GetAutoNext(tagDICGET* get, tagIMIGET* imi, const tagHYOKIMODE& mode);
  int Search(tagSRCHPAC* search, tagTANGO* word, tagKGRINF* kgr, DWORD& flags, DWORD* count,
             DWORD* progress, const CDicProperty& props, int& status, int& extra);
  int SearchCatGet(tagSRCHPAC* search, tagTANGO* word, tagCATGET* cat, DWORD* progress,
                   const CDicProperty& props, int& status);
  int SearchUserKyoki(tagSRCHPAC* search, tagTANGO* word1, tagTANGO* word2, DWORD* progress,
                      BYTE* attr1, BYTE* attr2, const CDicProperty& props, int& status);
  int GabCollect(DWORD a, DWORD* count, int& status);
  int ExtendBlock(DWORD a, DWORD* p, DWORD* q, int& status);

  // --- State shared with the listing -----------------------------------------
  CDicFile* GetDic(int slot) const;
  int GetUseFlag(int slot) const;
  int IsHit(int slot) const { return slot >= 0 && slot < kDicSlotCount ? m_anHit[slot] : 0; }
  int IsNoUserDic() const { return m_bNoUserDic; }
  int GetMainSystemIndex() const { return m_nMainSystem; }
  CLineupKohoEx& GetLineup() { return m_Lineup; }
  CTmpAutoIndex* GetTmpAutoIndex() const;
  WORD GetModeMask(int slot) const;

 protected:
  // The listing reads the line-up and merges groups as the set does.
  friend class CDicSetList;

  // The user dictionary, null when the slot is empty.
  CDicFileUser* UserDic() const;
  // The current record of a slot's dictionary (the slot must hold one).
  CDicRecord& Record(int slot) const;
  // The word of a key, null for a key that names no loaded word.
  CTangoInfoEdit* KeyWord(WORD key) const;
  // The slot of a key (-1 for a key outside the set's slots).
  static int KeySlot(WORD key);
  static WORD KeyPos(WORD key) { return key & kKeyPosMask; }
  static WORD MakeKey(int slot, WORD pos) {
    return static_cast<WORD>(((slot + 1) << kKeySlotShift) | (pos & kKeyPosMask));
  }
  // Empties the line-up and forgets its reading, so that the next lookup
  // builds it again.
  void ClearLineup();
  // Empties the line-up and answers 0 with last error 24.
  int NoMemory();
  // 1 when any dictionary of the set holds the reading loaded last.
  int AnyHit() const;
  // The slot consulted for a lookup of `mode`.
  bool Consulted(int slot, WORD mode) const;
  // Opens the set for writing on behalf of a learning sequence.
  int OpenForLearning();
  // Puts the exception cancel list into the user dictionary's area when it
  // changed, before the user dictionary is closed.
  void StoreExcCancel();
  // Writes the user record under `reading`; a failure clears it.
  int WriteUserRecord(const unsigned char* reading);
  // Drops what an operation that fails changed in the user record, so
  // that the next access reads it from the file; 0, keeping the last
  // error.
  int DropUserEdit();
  // The candidate word of the group at line-up `index`: its merge into the
  // work word (chain bit) or the entry's own word; null on failure.
  CTangoInfoEdit* GroupWord(DWORD index, int invisible, int kind1, int mergeMode = 0);
  // 1 when any entry of the group at `index` is marked deleted.
  int GroupDeleted(DWORD index) const;
  // The line-up index after the group at `index` (the count at the end).
  DWORD NextGroup(DWORD index) const;
  // The enumeration step behind GetFirst and its kin.
  int SetTangoEx(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, const CDicProperty& props);
  // The record fields a found candidate answers (steps shared with the
  // linked-word lookups).
  void AnswerCandidate(tagDICGET* get, const CTangoInfoEdit& word, DWORD index);
  BYTE HitAppInfo() const;
  int SetTangoCmnt(tagDICGET* get, tagCMNTGET* cmnt, const tagHYOKIMODE& mode);
  int LinkedWord(tagDICGET* get, DWORD& value, const CDicProperty& props, bool byCatExt);
  // Steps of the registration family. Adds a copy of the word of `key` to the user record, first in
  // its candidate order or behind the others; `position` receives its index.
  int AddUserCopy(WORD key, int behind, WORD& position);
  int MarkDeleted(WORD w, const tagTANGO* request, bool clearFirst);
  int RegisterInUser(const tagTANGO* word, const CDicProperty& props, DWORD classValue,
                     const BYTE* hinsiAnl, const tagKGRINF* kgr, int autoLrn, int deleted,
                     CDicHinsiCoreIF* hinsiOut, bool merge, int mergeMode);
  int ListStep(tagSRCHPAC* search, tagTANGO* word, tagKGRINF* kgr, tagCATGET* cat, DWORD& flags,
               DWORD* count, DWORD* progress, const CDicProperty& props, int& status, int* value);

  CDicFile* m_apDic[kDicSlotCount];
  int m_anUseFlag[kDicSlotSystem];
  WORD m_awModeMask[kDicSlotSystem];
  int m_nMainSystem;
  int m_anHit[kDicSlotCount];
  CLineupKohoEx m_Lineup;
  // The user dictionary's load count when the line-up was made: another
  // writer's change, which the user dictionary reads again at the next
  // command, makes a line-up of the same reading afresh.
  DWORD m_dwLineupUserLoads = 0;
  DWORD m_dwCursor;
  CDicSetList* m_pList;
  CQuibDicExcept* m_pExcept;
  // The user dictionary's exception cancel area that InitExc took (held by
  // the file object in slot 20).
  BYTE* m_pExcArea;
  CTmpAuto* m_pTmpAuto;
  int m_bLrnOpen;
  // The user dictionary was closed at the end of a command, open in this
  // mode.
  int m_bUserSuspended;
  bool m_bBatchUser = false;  // what BatchUserChanges last told the user dictionary
  void SetUserBatching(bool on);
  DWORD m_dwSuspendedMode;
  int m_bNoUserDic;
  WORD m_wCmntPos;
  DWORD m_dwCmntFilter;
  CTangoInfoEdit m_Work;
  DWORD m_dwCatConv;
  DWORD m_dwVersion;
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_DIC_DIC_SET_H
