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
#ifndef QUIB_DIC_DIC_FILE_H
#define QUIB_DIC_DIC_FILE_H

#include <memory>
#include <vector>

#include "dic/block_info.h"
#include "dic/cmn_header.h"
#include "dic/dic_block.h"
#include "dic/dic_code.h"
#include "dic/dic_header.h"
#include "dic/dic_hin_or_tbl.h"
#include "dic/dic_ichion.h"
#include "dic/dic_nion.h"
#include "dic/dic_record.h"
#include "dic/dic_request.h"
#include "dic/list_tango.h"
#include "dic/quib_file.h"
#include "dic/yourei_data.h"

class CDicOld;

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
  // change since it was loaded only the handle is opened again. A file
  // whose tables do not fit it, or whose block index is broken, is refused
  // as damaged (last error 6). On failure nothing stays loaded and the
  // handle is closed. The argument is not used.
  virtual int DicOpen(int unused);
  // Both close the handle and keep everything in memory.
  virtual int DicClose();
  virtual int DicCloseLite();
  // Takes the file's status again and drops the loaded state when the file
  // changed (or no status was held); 0 (last error 3) when the status
  // cannot be taken.
  virtual int CheckDic();
  // The kind test. The caller has set the file name and read access; the
  // test opens the file and closes it again on every return. `kind` is
  // always written (0 when none), `user` on the kinds that carry a user
  // flag; the others may be null. 0 with last error 6 for a file of no
  // known kind, or one whose header or tables do not fit it; 0 with no
  // error of its own for an empty file.
  virtual int CheckQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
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

  // The word rotation with which texts and some tables are stored: every
  // 16-bit word (big-endian) of each 64-byte chunk is rotated by a count
  // that depends on its place in its group of eight, towards the high bits
  // when writing (Left) and back when reading (Right). Whole chunks only;
  // a partial last chunk is left as it is.
  static int MemoryLeft(BYTE* buffer, DWORD length);
  static int MemoryRight(BYTE* buffer, DWORD length);

  // ===== State the dictionary sets read ===================================
  int IsLoaded() const { return m_bLoaded; }
  const CCmnHeader& GetCmnHeader() const { return m_CmnHeader; }
  const CDicHeader& GetDicHeader() const { return m_DicHeader; }
  const CDicIchion& GetIchion() const { return m_Ichion; }
  const CDicCode& GetCode() const { return m_Code; }
  const CDicHinOrTbl& GetHinOrTbl() const { return m_HinOrTbl; }
  const CBlockInfo& GetBlockInfo() const { return m_BlockInfo; }
  const CDicNion& GetNion() const { return m_Nion; }
  CDicBlock& GetBlock() { return m_Block; }
  CDicRecord& GetRecord() { return m_Record; }

 protected:
  // Hands the file's format version to the current record, so that words
  // are decoded in the form the file uses; a record of another version is
  // reset.
  void HandVersionToRecord();
  // Empties the current record (no key, no words).
  void ResetRecord();
  // Reads the headers and tables of an open file.
  int LoadTables();
  // 1 when the table list's areas lie inside a file of `length` bytes.
  int TablesFit(DWORD length) const;
  // The kind of the first bytes of a file of `length` bytes (zero past
  // them), reading the dictionary header where the kind has one; 0 with
  // the last error set when the file is no dictionary.
  int ProbeKind(const BYTE* head, DWORD length, int* kind, DWORD* subKind, DWORD* user,
                DWORD* typeBits, int* notStandard);
  // Makes the word list (on first use) or empties it.
  int PrepareList();

  int m_bLoaded;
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
  // (kept while a store runs) and whether one runs.
  std::vector<std::pair<DWORD, DWORD>> m_Committed;
  int m_bInStore;
  DWORD m_dwUnsafePlacements;
};

#endif  // QUIB_DIC_DIC_FILE_H
