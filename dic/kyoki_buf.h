// CKyokiBuf: the co-occurrence learning buffer (table 3 of a user
// dictionary).
//
// It records pairs of words (notations) whose co-occurrence the user has
// cancelled, for two kinds and both orders of the pair. 1024 bytes on disk:
//
//    0    1  format mark 100
//    1    1  0
//    2 1022  entries, newest first, then zero bytes
//
// An entry (the one place of a dictionary file that is little-endian):
//
//   size    2  little-endian: the bytes that follow it, 2 x (units of both
//              words) + 4; 0 ends the entries
//   first   2n+2  the word that sorts first (unit by unit), big-endian
//              UTF-16, then 0x0000
//   second  2m    the other word, big-endian UTF-16, no terminator
//   flags   2  little-endian; bit 6 kind 1 in stored order, bit 7 kind 1
//              reversed, bit 4 kind 2 in stored order, bit 5 kind 2
//              reversed
//
// A pair is in stored order when its first word is the entry's first word.
// New entries push the older ones back; what passes the end of the area is
// lost, and an entry cut off there is never matched.
#ifndef QUIB_DIC_KYOKI_BUF_H
#define QUIB_DIC_KYOKI_BUF_H

#include "dic/dic_data.h"

constexpr DWORD kKyokiBufSize = 1024;
constexpr BYTE kKyokiBufMark = 100;
// Bytes of the entry area (behind the two bytes of the head).
constexpr DWORD kKyokiAreaSize = kKyokiBufSize - 2;

// Flag bits of an entry (low byte of the little-endian flags word).
enum : BYTE {
  KYOKI_KIND2_STORED = 0x10,
  KYOKI_KIND2_REVERSED = 0x20,
  KYOKI_KIND1_STORED = 0x40,
  KYOKI_KIND1_REVERSED = 0x80,
  KYOKI_ALL = 0xF0,
};

class CKyokiBuf : public CDicTable {
 public:
  CKyokiBuf();
  ~CKyokiBuf() override;

  // With a buffer present nothing happens; otherwise a zeroed buffer with
  // the mark. 0 only when memory runs out.
  int Init() override;
  // A zeroed buffer with the mark (made when missing), not changed; 0 only
  // when memory runs out.
  int Empty();
  // Reads at most 1024 bytes of the table (the rest stays zero). A buffer
  // without the mark is taken as empty and marked changed, so the next
  // save rewrites it.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes the buffer, at most `size` bytes (never past the table's area).
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  // Marks the buffer changed (it is saved at the next close).
  void MarkChanged() { m_bChanged = 1; }

  // Finds the entry of the pair a, b (in either order). With `flags` the
  // place of the entry's flags word is handed back and the answer is 1;
  // without, the answer is whether the bit of the kind and order is set
  // (kind 1: bit 6 when a sorts first or equal, else bit 7; any other
  // kind: bit 4 or bit 5). 0 when the pair has no entry.
  int SearchCatLrn(const WCHAR* a, const WCHAR* b, BYTE kind, BYTE** flags = nullptr);
  // Sets the bits of the kind and order (kind 1: bits 6 and 4 for a first,
  // 7 and 5 for a second; kind 2: bit 4 or 5) on the pair's entry, making
  // one when there is none; 0 for another kind.
  int SetCatLrn(const WCHAR* a, const WCHAR* b, BYTE kind);
  // Sets bits 4 to 7 on the pair's entry, making one when there is none.
  int SetCatLrnAll(const WCHAR* a, const WCHAR* b);
  // Clears the bits that SetCatLrn sets; the entry stays. 0 when the pair
  // has no entry, or for a kind SetCatLrn refuses.
  int ReviveCatLrn(const WCHAR* a, const WCHAR* b, BYTE kind);
  // Puts a new entry with `flags` at the front (the word that sorts first
  // first, a when equal). Nothing happens for an entry larger than the
  // area.
  void NewCatLrn(const WCHAR* a, const WCHAR* b, BYTE flags);

 private:
  // The bits SetCatLrn sets; 0 for a kind it refuses.
  static BYTE KindBits(const WCHAR* a, const WCHAR* b, BYTE kind);

  BYTE* m_pEntry;     // start of the entries (into the base's buffer)
  DWORD m_dwEntSize;  // size of the entry area
};

#endif  // QUIB_DIC_KYOKI_BUF_H
