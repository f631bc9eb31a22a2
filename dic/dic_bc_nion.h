// CDicBcNion: the double array of the two-sound table.
//
// It is the trie of a block's node array (CDicBc) over keys of two reading
// bytes and the end mark, whose leaves name two-sound entries. It has no
// insert limit and never runs out of room for want of buffer: whenever a
// slot that it looks at lies past the buffer, the buffer grows by 512 zeroed
// bytes, as often as needed (up to the 16-bit limit of the table's size).
#ifndef QUIB_DIC_DIC_BC_NION_H
#define QUIB_DIC_DIC_BC_NION_H

#include "dic/dic_bc.h"

// The buffer grows in steps of this many bytes.
constexpr DWORD kDicBcNionGrowStep = 512;

class CDicBcNion : public CDicBc {
 public:
  CDicBcNion();
  ~CDicBcNion() override;

  using CDicBc::Init;
  // A buffer of `size` bytes (at least the three empty nodes, at most
  // 65532) holding the empty array.
  int Init(DWORD size) override;
  // Reads `size` bytes of nodes into a buffer of `bufferSize` bytes (at
  // least `size`).
  int ReadNodes(CQuibFile& file, DWORD offset, DWORD size, DWORD bufferSize);
  // The size of the array stored at `offset`, from its header: (highest
  // node + 1) x 4. 0 when it cannot be read or names no root; last error
  // 6 for the latter.
  static int ReadBcSize(CQuibFile& file, DWORD offset, DWORD& size);
  // Frees every leaf whose entry number is above n.
  void ResetLargerLeafNode(int n);
  // The number of entries the array records (node 0's CHECK).
  int GetLinkIndexMax() const { return GetCheck(0); }
  // Grows the buffer by 512 zeroed bytes; 0 at the size limit or when
  // memory runs out.
  int Expand();

 protected:
  int EnsureNode(int n) override;
  int IsInsertLimit() const override { return 0; }
};

#endif  // QUIB_DIC_DIC_BC_NION_H
