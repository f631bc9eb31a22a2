// CDicTail: the tail area of a block, which holds the encoded contents of
// its records at the offsets their links give, in any order and possibly
// with holes.
//
// A block loaded for reading leaves its tail on disk and reads one content
// at a time; a block loaded for changing holds the whole tail in memory.
#ifndef QUIB_DIC_DIC_TAIL_H
#define QUIB_DIC_DIC_TAIL_H

#include "dic/dic_data.h"

// Contents up to this size are read through a fixed buffer.
constexpr DWORD kDicTailFixedContSize = 2048;

class CDicTail : public CDicData {
 public:
  CDicTail();
  ~CDicTail() override;

  using CDicData::Init;
  // Marks the tail not loaded with file offset 0; with a size of 1 to 65535
  // keeps or allocates a buffer of that size (not zeroed). 0 for other
  // sizes or when memory runs out.
  virtual int Init(DWORD size);
  // With `load` 0 only remembers the offset; otherwise reads the `size`
  // bytes of the area into the buffer (1 to 65535; a larger buffer is
  // kept) and marks it loaded.
  int Read(CQuibFile& file, DWORD offset, DWORD size, int load);
  int Read(CQuibFile& file, DWORD offset, DWORD size) override {
    return Read(file, offset, size, 1);
  }
  // Writes the first `size` bytes of the buffer and marks the tail loaded.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  void Written() override {
    CDicData::Written();
    m_bNotLoaded = 0;
  }
  int AllocData(DWORD size) override;

  // The `size` bytes of content at `offset` in the tail: from the buffer
  // when the tail is loaded, else read from the file into a buffer of the
  // object (valid until the next call). 0 when they do not lie inside the
  // loaded tail or cannot be read.
  int GetCont(CQuibFile& file, WORD offset, WORD size, const BYTE** content);
  // The same from the buffer only; 0 without a buffer.
  int GetCont(WORD offset, WORD size, const BYTE** content) const;
  // Copies a content into the buffer at `offset`; 0 when it does not fit.
  int SetCont(WORD offset, const BYTE* content, WORD size);
  // Overlapping move inside the buffer; 0 when either range lies outside.
  int MoveCont(DWORD to, DWORD from, DWORD length);

  void SetTailAddress(DWORD offset) { m_dwTailAddress = offset; }
  DWORD GetTailAddress() const { return m_dwTailAddress; }
  int IsLoaded() const { return m_bNotLoaded ? 0 : 1; }
  void SetLoaded() { m_bNotLoaded = 0; }
  int IsSeekable(DWORD offset) const { return m_pData != nullptr && m_dwSize >= offset ? 1 : 0; }

 private:
  DWORD m_dwTailAddress;  // file offset of the tail area
  int m_bNotLoaded;       // 1 when contents are read from the file one by one
  BYTE m_abyCont[kDicTailFixedContSize];
  BYTE* m_pLargeCont;  // owned; for contents above the fixed buffer
  DWORD m_dwLargeSize;
};

#endif  // QUIB_DIC_DIC_TAIL_H
