// The temporary auto-registration store of a dictionary set: its holder
// (CTmpAuto), its index by reading (CTmpAutoIndex, private) and the
// variant over a block attached by name (CTmpAutoIndexShared).
//
// The index keeps the ring's records sorted by reading (unsigned bytes, a
// shorter reading before the longer ones it begins); a new record goes in
// front of the older records of its reading, so each reading runs from the
// newest to the oldest. Besides the words the store keeps a 4-bit learning
// value per reading and a dependency mark per record.
//
// Removals are collected in a mark list and applied to the index in one
// pass (ReflectMark). The list holds 22 entries, the last for the end mark:
// an insertion that would have to drop more than 21 records is refused,
// and a deletion that matches more goes on in a second pass.
#ifndef QUIB_DIC_TMP_AUTO_INDEX_H
#define QUIB_DIC_TMP_AUTO_INDEX_H

#include <memory>

#include "common/win_type.h"
#include "dic/tmp_auto_data.h"

struct tagDICGET;
struct tagKGRINF;
struct tagTANGO;

// Index entry bits.
constexpr WORD kTmpOffsetMask = 0x0FFF;
constexpr int kTmpValueShift = 12;
constexpr WORD kTmpNoPos = 0xFFFF;
// Largest live index before an insertion.
constexpr WORD kTmpIndexFill = kTmpIndexMax - 1;

class CTmpAutoIndex {
 public:
  CTmpAutoIndex();
  virtual ~CTmpAutoIndex();
  CTmpAutoIndex(const CTmpAutoIndex&) = delete;
  CTmpAutoIndex& operator=(const CTmpAutoIndex&) = delete;

  // Makes the store's block (the set index and the name are not used); 0
  // when memory runs out.
  virtual int Init(DWORD setIndex, const unsigned char* name);
  // Continues on a private copy of an attached block; 1 for a private
  // store.
  virtual int DisableSharedMemory() { return 1; }
  // Empties the store.
  void Recovery();

  // --- Lookups (tagDICGET fields: reading, notation buffer, filters) -----
  // nResult: 1 with the learning value (nGokanLen) and the union of the
  // reading's parts of speech (pWordInfo), 2 when only longer readings
  // start with it, else 0. 1.
  int GetHinsiSum(tagDICGET* lookup);
  // The words of the reading that pass the part-of-speech filter, newest
  // first: 1 with the word in the lookup, 0 after the last.
  int GetTangoFirst(tagDICGET* lookup);
  int GetTangoNext(tagDICGET* lookup);
  // The word of the reading with the lookup's notation whose part of
  // speech holds every bit of the filter's bytes 12 to 16: its record into
  // both part-of-speech buffers, its number, and its segmentation
  // information into `kgr`. 1, or 0 when there is none.
  int GetTangoByHyokiNo(tagDICGET* lookup, tagKGRINF* kgr);
  // The word at index position `pos` into the lookup when its part of
  // speech meets the filter in bytes 12 to 16.
  int GetTango(WORD pos, tagDICGET* lookup);

  // --- Changes -------------------------------------------------------------------
  // Keeps a word (the caller removed an older copy); 0 for a reading or
  // notation refused by the checks, a record that cannot be kept, or an
  // index that disagrees with the ring.
  int LrnTangoAuto(const tagDICGET* lookup, const tagKGRINF* kgr);
  // 1 when something was removed.
  int DeleteTango(const tagTANGO* word);
  int DeleteWordCore(const BYTE* reading, const WCHAR* notation, DWORD hinsi);
  // Stores the low 4 bits of nGokanLen as the reading's learning value. 1.
  int LrnTangokan(const tagDICGET* lookup);
  // The part of speech of the reading's first marked record into
  // pWordInfo (bytes 12 to 18, 7 bytes), nResult 1: 1; else 0.
  int GetKakari(tagDICGET* lookup);
  // Marks each record of the reading whose part-of-speech bytes 12 to 18
  // equal the pattern (7 bytes at pHinsi, or the analysis form of the
  // word's part-of-speech number) and clears the others; 1 when any was
  // marked.
  int LrnKakari(const tagDICGET* lookup);
  int LrnKakari(const tagTANGO* word);

  // --- The index -------------------------------------------------------------------
  // Binary searches: the first entry not below the key, and the last one
  // not above it (kTmpNoPos when none); 0 when the key was met, else -2.
  int SearchYomiTop(const BYTE* key, WORD& pos) const;
  int SearchYomiBotom(const BYTE* key, WORD& pos) const;
  // The index position of the record at `offset`; 0, or -2.
  int SearchRecord(WORD offset, WORD& pos) const;
  void InitMark();
  // Adds a removed index position (ascending); 0 when the list is full.
  int Mark(WORD pos);
  // Removes the marked entries and, unless `pos` is kTmpNoPos, opens one
  // slot for an insertion at `pos` (a position before the removals): that
  // slot's position.
  WORD ReflectMark(WORD pos);

  WORD GetCount() const { return m_pBlock != nullptr ? m_pBlock->wCount : 0; }
  WORD GetEntry(WORD pos) const { return m_pBlock->awIndex[pos]; }
  const tagTMPAUTOBLOCK* GetBlock() const { return m_pBlock; }
  const CTmpAutoData& GetData() const { return *m_pData; }

 protected:
  // The last byte of the part-of-speech record that GetHinsiSum unites.
  virtual int HinsiSumLast() const { return 18; }
  void SetBlockPointer(tagTMPAUTOBLOCK* block, bool owned);
  void FreeBlock();
  // Replaces the data object (over the current block).
  void SetData(std::unique_ptr<CTmpAutoData> data);

  tagTMPAUTOBLOCK* m_pBlock;
  bool m_bOwned;

 private:
  WORD Offset(WORD pos) const { return m_pBlock->awIndex[pos] & kTmpOffsetMask; }
  int Modify(const tagDICGET* lookup, const tagKGRINF* kgr, WORD pos);
  // Drops the oldest record and marks its index entry.
  int DropOldest();
  int MarkPattern(const BYTE* reading, const BYTE* pattern);
  void Lshift(WORD dst, WORD src, WORD n);
  void Rshift(WORD dst, WORD src, WORD n);

  std::unique_ptr<CTmpAutoData> m_pData;  // never null
};

// The store over a block attached by name (on this platform a private
// block as well). Its parts-of-speech union leaves byte 18 out.
class CTmpAutoIndexShared : public CTmpAutoIndex {
 public:
  CTmpAutoIndexShared();
  ~CTmpAutoIndexShared() override;

  // Attaches the named block (4,152 bytes) and counts the attachment.
  int Init(DWORD setIndex, const unsigned char* name) override;
  int DisableSharedMemory() override;

 protected:
  int HinsiSumLast() const override { return 17; }

 private:
  void Detach();

  void* m_hShare;
  tagTMPAUTOBLOCK* m_pShare;
  int m_bAttached;
};

// The holder a dictionary set keeps; owns its index object.
class CTmpAuto {
 public:
  CTmpAuto() : m_pIndex(nullptr) {}
  ~CTmpAuto() { delete m_pIndex; }
  CTmpAuto(const CTmpAuto&) = delete;
  CTmpAuto& operator=(const CTmpAuto&) = delete;

  CTmpAutoIndex* GetIndex() const { return m_pIndex; }
  // Takes ownership, destroying the former index object.
  void SetIndex(CTmpAutoIndex* index) {
    delete m_pIndex;
    m_pIndex = index;
  }

 private:
  CTmpAutoIndex* m_pIndex;
};

#endif  // QUIB_DIC_TMP_AUTO_INDEX_H
