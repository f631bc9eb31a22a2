// CTmpAutoData: the ring of word records of the temporary
// auto-registration store.
//
// Words that the engine registers automatically may first be kept here;
// a word that comes again while it is still kept is then registered for
// real. The ring and its index live in one block of 4,152 bytes
// (tagTMPAUTOBLOCK), private to the store or attached by name; the ring
// holds variable-length records, oldest at the head, and drops the oldest
// when a new one does not fit.
//
// Record in the ring (offsets from its start; every record starts at an
// even offset and is at most 254 bytes):
//   0        length in bytes, even; bit 0 marks a removed record
//   1        reading length L (bits 0-6); bit 7 the dependency mark
//   2        the reading, L bytes, no terminator
//   2+L      notation length n in bytes
//   3+L      the notation, UTF-16 low byte first, no terminator
//   3+L+n    time information, 4 bytes most significant first
//   7+L+n    part-of-speech number (low byte)
//   8+L+n    presence bits 0x40 ... 0x01 of bytes 12 to 18 of the 19-byte
//            part-of-speech record; 0x80: segmentation information follows
//   9+L+n    the present (non-zero) bytes, in the order 12 to 18
//   ...      byte 7 of the part-of-speech record
//   ...      the segmentation information in its automatic form (with
//            0x80 only), then padding to an even length
// The part-of-speech record is rebuilt with every other byte 0 and byte 7
// ORed with 0x10.
#ifndef QUIB_DIC_TMP_AUTO_DATA_H
#define QUIB_DIC_TMP_AUTO_DATA_H

#include <cstddef>

#include "common/win_type.h"

struct tagDICGET;
struct tagKGRINF;

constexpr WORD kTmpRingSize = 3410;
constexpr WORD kTmpIndexMax = 340;
constexpr WORD kTmpMarkMax = 22;
// A record's length is one byte and even.
constexpr WORD kTmpRecordMax = 254;
// Room of a record being built.
constexpr size_t kTmpRecordBuffer = 256;

// The store's block: a private allocation, or the named block of the set
// (little-endian; on this platform private as well). A new block is all
// zero. Index entries: bits 0-11 a record's offset in the ring, bits 12-15
// the learning value of the reading (meaningful on its first entry).
struct tagTMPAUTOBLOCK {
  DWORD dwAttach;  // attach count of the named block
  WORD wHead;      // offset of the oldest record
  WORD wTail;      // write offset
  BYTE abyRing[kTmpRingSize];
  WORD awIndex[kTmpIndexMax];
  WORD wCount;
  WORD awMark[kTmpMarkMax];
  WORD wMarkCount;
  WORD wIterPos;
  DWORD dwIterResult;
};
static_assert(sizeof(tagTMPAUTOBLOCK) == 4152 && offsetof(tagTMPAUTOBLOCK, abyRing) == 8 &&
                  offsetof(tagTMPAUTOBLOCK, awIndex) == 3418 &&
                  offsetof(tagTMPAUTOBLOCK, wCount) == 4098 &&
                  offsetof(tagTMPAUTOBLOCK, awMark) == 4100 &&
                  offsetof(tagTMPAUTOBLOCK, wMarkCount) == 4144 &&
                  offsetof(tagTMPAUTOBLOCK, wIterPos) == 4146 &&
                  offsetof(tagTMPAUTOBLOCK, dwIterResult) == 4148,
              "temporary store block");

class CTmpAutoData {
 public:
  // Works on the ring of a block that its owner keeps.
  explicit CTmpAutoData(tagTMPAUTOBLOCK* block = nullptr) : m_pBlock(block) {}
  virtual ~CTmpAutoData() = default;
  CTmpAutoData(const CTmpAutoData&) = delete;
  CTmpAutoData& operator=(const CTmpAutoData&) = delete;
  void SetBlock(tagTMPAUTOBLOCK* block) { m_pBlock = block; }

  // --- The ring ------------------------------------------------------------
  // Writes a record at the tail (room checked by CheckRest) and answers its
  // offset.
  virtual WORD SetRecord(WORD length, const BYTE* bytes);
  // Marks a live record removed; the tail moves back over the last record
  // and the head over the oldest. 0 for an offset outside the live region
  // or a record shorter than 2 bytes.
  virtual int Kill(WORD offset);
  // Removes the oldest live record (removed records at the head are passed
  // over first); 0 when there is none.
  virtual int KillOldest(WORD& offset);
  // 1 when a record of `length` bytes can be written at the tail. The space
  // left at the end of the ring becomes a removed filler when the record
  // does not fit before it.
  virtual int CheckRest(WORD length);
  // Empties the ring.
  void Recovery();

  // --- Records ---------------------------------------------------------------
  // The key (a terminated reading) against the record's reading: -1 the key
  // sorts first, 0 equal, 1 the key sorts after (a longer key after its
  // prefix).
  int CompareYomi(const BYTE* key, WORD offset) const;
  // 0 equal; -3 the key is a proper beginning of the record's reading; -2
  // otherwise.
  int CompareYomi2(const BYTE* key, WORD offset) const;
  // The reading, terminated (33 bytes of room); 0 for a damaged record.
  int GetYomi(WORD offset, BYTE* out) const;
  // The notation, terminated (101 units of room); its length in units.
  int GetHyoki(WORD offset, WCHAR* out) const;
  int GetHyokiLen(WORD offset) const;
  // 1 when the notation equals `notation` (terminated).
  int IsSameHyoki(WORD offset, const WCHAR* notation) const;
  DWORD GetTimeInfo(WORD offset) const;
  BYTE GetHinsiNo(WORD offset) const;
  // The 19-byte part-of-speech record, and the segmentation information
  // into `kgr` when the record carries it and `kgr` is given. 0 for a
  // damaged record.
  int GetHinsi(WORD offset, BYTE* form, tagKGRINF* kgr) const;
  int IsKakari(WORD offset) const;
  void SetKakari(WORD offset, int on);
  // 1 when the record's part-of-speech bytes 12 to 18 equal the 7-byte
  // pattern: the records the dependency learning marks.
  int IsKakariTgt(WORD offset, const BYTE* pattern) const;
  // Bytes 12 to 18 of the part-of-speech record (7 bytes).
  int GetKakari(WORD offset, BYTE* pattern) const;

  // Builds the record of a lookup (reading, notation, time information,
  // part-of-speech number and record) with the segmentation information
  // when given, into `buffer` (kTmpRecordBuffer bytes). The length, or 0
  // for a record that would be longer than 254 bytes or a lookup without
  // its reading or notation.
  static WORD Create(BYTE* buffer, const tagDICGET* lookup, const tagKGRINF* kgr);
  // The packed part of speech: presence bits, present bytes, byte 7.
  static DWORD PackHinsi(BYTE* out, const BYTE* form, int withKugiri);
  static void UnpackHinsi(const BYTE* packed, BYTE presence, BYTE byte7, BYTE* form);

 private:
  // The fields of a record, checked to lie inside it and the ring.
  struct View {
    BYTE length;
    BYTE yomiLen;
    const BYTE* yomi;
    BYTE hyokiBytes;
    const BYTE* hyoki;
    const BYTE* tail;  // time information onwards
    BYTE presence;
    const BYTE* present;
    BYTE byte7;
    const BYTE* kugiri;
    DWORD kugiriAvail;
  };
  bool Parse(WORD offset, View& view) const;
  bool IsLive(WORD offset) const;

  tagTMPAUTOBLOCK* m_pBlock;
};

// The ring of the shared store: the ring, head and tail of the block
// attached by name. Both stores keep one block layout, so this variant
// keeps the ring operations (and Recovery) of the private one; it is the
// data object of every store that attaches a named block.
class CTmpAutoDataShared : public CTmpAutoData {
 public:
  explicit CTmpAutoDataShared(tagTMPAUTOBLOCK* block) : CTmpAutoData(block) {}
};

#endif  // QUIB_DIC_TMP_AUTO_DATA_H
