// CDicBtLink: the BT-link area of a block.
//
// Links of 8 bytes, numbered from 1, each the summary of one record and the
// place of its content in the block's tail (big-endian on disk, and kept in
// that form in the buffer):
//   0  1  append info of the record
//   1  1  flag byte of the record
//   2  2  part-of-speech order number (entry of table 13)
//   4  2  offset of the content in the tail area
//   6  2  size of the content; 0 marks an empty link
#ifndef QUIB_DIC_DIC_BT_LINK_H
#define QUIB_DIC_DIC_BT_LINK_H

#include "dic/dic_data.h"

constexpr DWORD kDicBtLinkSize = 8;

// One link in memory.
struct tagBTLINK {
  BYTE byAppInfo;
  BYTE byFlag;
  WORD wHinOrNo;
  WORD wContAddr;
  WORD wContSize;
};

class CDicBtLink : public CDicData {
 public:
  CDicBtLink();
  ~CDicBtLink() override;

  using CDicData::Init;
  // With a size of 8 to 65535: no links, in a buffer of exactly that size
  // (kept when it has it). With 0: frees everything.
  virtual int Init(DWORD size);
  // Reads `size` bytes (8 to 65535, a multiple of 8) of links; a buffer
  // large enough is kept with its capacity. A size outside these bounds is
  // damaged: last error DICERR_DAMAGED.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  // Keeps a buffer of at least `size` bytes, else replaces it (zeroed).
  int AllocData(DWORD size) override;

  // Copies link n (1 to count) out of or into the area; 0 for any other n.
  int GetBcTailLinkInfo(tagBTLINK& link, int n) const;
  int SetBcTailLinkInfo(const tagBTLINK& link, int n);
  // Appends a link while there is room, else reuses the first empty one;
  // `number` receives its number. 0 when there is neither.
  int AddBcTailLinkInfo(const tagBTLINK& link, int& number);
  // Empties link n, then drops the empty links at the end from the count.
  int DeleteBcTailLinkInfo(int n);

  WORD GetContAddr(int n) const;
  WORD GetContSize(int n) const;
  int SetContAddr(int n, WORD offset);
  int IsNullInfo(int n) const { return GetContSize(n) == 0 ? 1 : 0; }
  // The largest offset + size over the links: the tail size, and the place
  // for a new content.
  DWORD GetTailSize() const;
  DWORD GetTailPos() const { return GetTailSize(); }
  // The non-empty link with the lowest content offset at or above `from`;
  // -1 when none.
  int GetMovableCont(DWORD from) const;
  // 1 when no link other than n has its content above `offset`.
  int IsLastContAddr(int n, DWORD offset) const;
  // 1 when every link's content lies inside `tailSize` bytes.
  int IsInsideTail(DWORD tailSize) const;

  int GetCount() const { return m_nCount; }
  int GetCapacity() const { return m_nCapacity; }
  // Trades the whole area (buffer, count, capacity) with another.
  void Swap(CDicBtLink& other);
  // The area's size: count x 8.
  WORD GetBtLinkSize() const { return static_cast<WORD>(m_nCount * kDicBtLinkSize); }

 private:
  const BYTE* LinkAt(int n) const { return m_pData + kDicBtLinkSize * (n - 1); }
  BYTE* LinkAt(int n) { return m_pData + kDicBtLinkSize * (n - 1); }
  bool InUse(int n) const { return m_pData != nullptr && n >= 1 && n <= m_nCount; }
  void NoteWritten(int n) {
    const DWORD end = kDicBtLinkSize * static_cast<DWORD>(n);
    if (end > m_dwWritten) m_dwWritten = end;
  }

  int m_nCount;     // links in use
  int m_nCapacity;  // links the buffer holds
  // The buffer's bytes from here on are zero: only they need no clearing.
  DWORD m_dwWritten;
};

#endif  // QUIB_DIC_DIC_BT_LINK_H
