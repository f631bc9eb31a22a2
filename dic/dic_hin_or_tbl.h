// CDicHinOrTbl: the part-of-speech order table (table 13) of a dictionary
// file.
//
// Each entry is the part-of-speech summary of a record (the OR of its
// words' part-of-speech bits), `width` bytes wide (the dictionary header's
// word at bytes 12-13; 5 in new files); equal summaries share one entry.
// Links and the one-sound and two-sound tables refer to entries by number,
// from 0. The entries are stored one after the other; the header's word at
// bytes 66-67 counts them.
#ifndef QUIB_DIC_DIC_HIN_OR_TBL_H
#define QUIB_DIC_DIC_HIN_OR_TBL_H

#include "dic/dic_data.h"

// Bytes of a summary handed out, and the width new files use.
constexpr DWORD kDicHinOrSize = 5;
// The buffer grows by this many entries.
constexpr DWORD kDicHinOrGrowStep = 256;
// Entry numbers are 16-bit, and 0xFFFF means none.
constexpr DWORD kDicHinOrMaxCount = 0xFFFF;

class CDicHinOrTbl : public CDicTable {
 public:
  CDicHinOrTbl();
  ~CDicHinOrTbl() override;

  // Set by the dictionary file from its header before Read.
  void SetHinOrLen(DWORD width) { m_dwHinOrLen = width; }
  void SetHinOrKosu(DWORD count) { m_dwHinOrKosu = count; }
  DWORD GetHinOrLen() const { return m_dwHinOrLen; }
  DWORD GetHinOrKosu() const { return m_dwHinOrKosu; }

  // Reads the area byte for byte; the entries the header counts must lie
  // inside it (else last error DICERR_DAMAGED).
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes `size` bytes: the entries, zero after them.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  // Keeps a buffer of exactly `size` bytes, else allocates one and copies
  // over as much of the old contents as fits.
  int AllocData(DWORD size) override;
  int Init() override;

  // The 5 bytes of entry n: the first 5 of a wider entry, or a narrower one
  // followed by zeros. 0 when n is not below the count.
  int GetHinOr(DWORD n, BYTE* out) const;
  // All `width` bytes of entry n; 0 when n is not below the count.
  int GetHinOrRow(DWORD n, BYTE* out) const;
  // The first entry whose `width` bytes equal the summary's first `width`
  // bytes (the summary holds at least that many); 0 when none.
  int GetHinOrNo(DWORD& n, const BYTE* summary) const;
  // An equal entry, or a new one at the end; 0 when the table is full or
  // memory runs out.
  int AddHinOr(DWORD& n, const BYTE* summary);
  // Widens every entry to `width` bytes, zero-extended; last error 24 when
  // memory runs out (the table stays as it was).
  int ExpandHinsiOrLen(DWORD width);

 private:
  DWORD BufferFor(DWORD count, DWORD width) const;

  DWORD m_dwHinOrLen;   // entry width
  DWORD m_dwHinOrKosu;  // entry count
};

#endif  // QUIB_DIC_DIC_HIN_OR_TBL_H
