// Co-occurrence information of a word: which other words and parts of
// speech it tends to stand with.
//
// CCatInfo holds a system part (written by the dictionary maker) followed
// by a user part in one buffer. Stored inside a word record, each present
// part is a short number and that many bytes.
//
// System part: a 16-bit big-endian presence mask (bit 15 field 0 ... bit 0
// field 15); each present field is two bytes when its element size is 0,
// else a short count and that many elements (a 2-byte key and a
// part-of-speech mask); bytes after the sixteen fields are kept. Fields 10
// and 11 are the word's own (kind 2) and survive a copy that drops the
// system-only data.
//
// User part: a header byte (0x80 pair table, 0x40 learned table), then
// the pair table (count byte and entries registered by the user) and the
// learned table (count byte and entries learned from conversions, newest
// first):
//   pair entry:    owner number (short), partner reading length L and
//                  reading, notation length N (short, bytes) and notation,
//                  partner number (short), owner mask (3), partner mask (3)
//   learned entry: kind (0xA0 or 0x80), L and reading, N (one byte) and
//                  notation, number (one byte), two 3-byte masks
// Notations are UTF-16 big-endian.
//
// All of it comes from dictionary files or from request records: every
// walk over the parts is bounded by their lengths, and data that runs past
// them is refused (last error DICERR_DAMAGED when it was read from a file).
#ifndef QUIB_DIC_CAT_INFO_H
#define QUIB_DIC_CAT_INFO_H

#include "common/win_type.h"
#include "dic/buf_t.h"
#include "dic/dic_hinsi.h"

struct tagCATGET;
struct tagTANGO;
struct tagGAKTGT;
struct tagGAKINF;

// Kinds of the user part's tables (its header bits).
constexpr BYTE kCatPairTable = 0x80;
constexpr BYTE kCatLearnTable = 0x40;
// Parts of the stored form.
constexpr int kCatPartSys = 0x1;
constexpr int kCatPartUser = 0x2;
// Limits of the buffer: a word's co-occurrence data grows by additions to
// 2,048 bytes, by learning in steps of 498, by merging to 4,096.
constexpr DWORD kCatAddMax = 2048;
constexpr DWORD kCatLearnStep = 498;
constexpr DWORD kCatMergeMax = 4096;
// Entries a table may hold.
constexpr int kCatTableMax = 253;
// Longest partner reading and notation (bytes).
constexpr int kCatYomiMax = 32;
constexpr int kCatHyokiBytesMax = 200;

// One entry of the learned table.
class CCatInfoEdit {
 public:
  CCatInfoEdit();

  int Init();
  // From `avail` bytes: refuses a reading of 33 bytes or more, a notation
  // over 200 bytes and data that runs past the bytes; `size` = L + N + 10.
  int SetData(const BYTE* data, DWORD avail, DWORD& size);
  // Writes the entry; answers its size.
  DWORD GetData(BYTE* out) const;
  CCatInfoEdit& operator=(const CCatInfoEdit& other);
  // Kind, reading, notation and number equal (masks not compared).
  int Compare(const CCatInfoEdit& other) const;
  // ORs the other's six mask bytes in.
  int Merge(const CCatInfoEdit& other);

  BYTE m_byKind;
  BYTE m_byYomiLen;
  BYTE m_abyYomi[kCatYomiMax + 1];
  BYTE m_byHyokiLen;  // bytes
  WCHAR m_wzHyoki[kCatHyokiBytesMax / 2 + 1];
  BYTE m_byHinsi;
  BYTE m_abyMask[6];
};

class CCatInfo {
 public:
  CCatInfo();
  ~CCatInfo();
  CCatInfo(const CCatInfo&) = delete;
  CCatInfo& operator=(const CCatInfo&) = delete;

  // --- Buffer ------------------------------------------------------------
  // Lengths 0; size 0 frees the buffer; a size above the capacity replaces
  // it (contents dropped). 0 when memory runs out.
  int Init(DWORD size);
  // Grows the buffer to `size` keeping both parts.
  int Expand(DWORD size);
  DWORD GetSize() const;
  // Writes the parts of `parts` (kCatPart*); `size` receives the bytes.
  int GetData(BYTE* buffer, DWORD& size, int parts) const;
  // Reads the parts of `parts` from `avail` bytes.
  int SetData(const BYTE* data, DWORD avail, DWORD& size, int parts);
  // The older form: pair entries with one-byte notation lengths.
  int SetOldKyokiData(const BYTE* data, DWORD avail, DWORD& size, int parts);
  // A user part of an older dictionary, without its length.
  int SetOldData(const BYTE* data, DWORD length, DWORD& error);
  int Copy(const CCatInfo& other, int keepSystem);

  // One short number at data + position (bounded by avail).
  static int GetVariableData(const BYTE* data, DWORD avail, DWORD& position, WORD& value);
  // Writes one (a null buffer only counts); a value over 32,767 is refused
  // and counted as one byte.
  static int SetVariableData(BYTE* buffer, DWORD& position, DWORD value);
  // Bytes of a table from its count byte, 0 when it runs past `avail`.
  static DWORD GetCatSize(const BYTE* table, DWORD avail, BYTE kind);
  // Buffer offset of the count byte of a table, or where it would go.
  int GetCatTblPos(BYTE kind, DWORD& position) const;
  // The table of a kind in a request's data: its start (offset in the
  // data) and size (0 when absent).
  static int GetAddCatPos(const tagCATGET* packet, BYTE kind, DWORD& size, DWORD& start);

  // --- For the analyser --------------------------------------------------
  // System part and adjusted user part into the request's data.
  int GetInfo(tagCATGET* packet) const;
  // The user part without pair entries that name numbers above 70 or
  // notations over 200 bytes; answers its length.
  DWORD AdjustUserKyokiData(BYTE* out) const;

  // --- User pairs --------------------------------------------------------
  static int CnvUtCatToCatGet(tagCATGET* packet, const tagTANGO* owner, const tagTANGO* partner,
                              const BYTE* ownerMask, const BYTE* partnerMask);
  // `partner`'s reading needs 33 bytes, its notation 101 units.
  static int CnvCatGetToUtCat(const tagCATGET* packet, DWORD& index, const tagTANGO* key,
                              tagTANGO* partner, BYTE* keyMask, BYTE* partnerMask, int oldForm);
  static int GetKeyTango(tagTANGO* first, tagTANGO* second, BYTE* firstMask, BYTE* secondMask);
  int Delete(const tagTANGO* owner, const tagTANGO* partner, const BYTE* ownerMask,
             const BYTE* partnerMask);

  // --- Merging -------------------------------------------------------------
  int Merge(const tagCATGET* packet, BYTE kind, int replaceMasks);
  int Merge(const CCatInfo& other, BYTE kind, int takeSystem);
  int MergeSys(const CCatInfo& other, int otherFirst, BYTE kind);
  int SetInfo(const tagCATGET* packet, BYTE mode);
  int CutSys();
  int CutDir(BYTE direction);
  static void CutDirSub(BYTE* mask, DWORD length, BYTE direction, int wordSide);
  int DeleteSysKyoki();
  static int CompareCatHinsi(const BYTE* a, const BYTE* b);

  // --- Learning ------------------------------------------------------------
  // Learns the two targets whose information asks for it; `systemInfo`
  // (may be null) is the system dictionary's information of the word.
  int Merge(const tagGAKTGT* targets, const tagGAKINF* infos, BYTE kind,
            const CCatInfo* systemInfo);
  int CheckCatLrnDup(DWORD tablePos, const tagGAKTGT* target, const tagGAKINF* info);
  // Whether this information's learned table already holds the target with
  // every bit of its masks.
  int CheckMergeCatLrnDup(const tagGAKTGT* target, const tagGAKINF* info) const;
  int IsSameLrnCatExist(const BYTE* reading, const WCHAR* notation, const BYTE* analysis,
                        const BYTE* masks) const;
  // Drops the oldest learned entries until `needed` bytes are freed.
  int DeleteOldCat(DWORD tablePos, DWORD needed);

  DWORD GetCapacity() const { return m_dwCapacity; }
  DWORD GetSysLen() const { return m_dwSysLen; }
  DWORD GetUserLen() const { return m_dwUserLen; }
  const BYTE* GetBuffer() const { return m_pBuf; }

 private:
  int Realloc(DWORD size, bool keep);
  // Replaces the system part by `sys` bytes, the user part following.
  int ReplaceSys(const BYTE* sys, DWORD length);
  // Inserts or removes bytes at a buffer offset inside the user part.
  void InsertBytes(DWORD at, const BYTE* bytes, DWORD n);
  void RemoveBytes(DWORD at, DWORD n);
  // Offsets of the learned table's count byte; false when there is none.
  bool LearnTable(DWORD& pos) const;
  int BuildLearnEntry(const tagGAKTGT* target, const tagGAKINF* info, BYTE kind,
                      CCatInfoEdit& entry) const;
  int FindLearned(const CCatInfoEdit& entry, DWORD& at) const;

  DWORD m_dwCapacity;
  DWORD m_dwSysLen;
  DWORD m_dwUserLen;
  BYTE* m_pBuf;
  DWORD m_dwAlloc;  // allocated bytes of m_pBuf
};

// Extended co-occurrence information: one partner word with a kind byte.
// Stored: a short number T, the kind, L and reading, N (one byte) and
// notation (UTF-16 big-endian), the part of speech as its key, and any
// further bytes up to T, which are carried.
class CCatExtInfo {
 public:
  CCatExtInfo();

  int Init();
  int Copy(const CCatExtInfo& other);
  DWORD GetSize() const;
  int GetData(BYTE* buffer, DWORD& size) const;
  // From `avail` bytes; readings over 32 bytes and notations over 200
  // bytes are refused as damaged.
  int SetData(const BYTE* data, DWORD avail, DWORD& size);

  WORD m_wLen;  // T
  BYTE m_byKind;
  BYTE m_byYomiLen;
  BYTE m_abyYomi[kCatYomiMax + 1];
  BYTE m_byHyokiLen;  // bytes
  WCHAR m_wzHyoki[kCatHyokiBytesMax / 2 + 1];
  BYTE m_abyHinsi[kHinsiAnlLen];

 private:
  CBuf_t<BYTE> m_Extra;
};

#endif  // QUIB_DIC_CAT_INFO_H
