// CDicBc: the double-array trie over the readings of one block.
//
// The node array is a run of 4-byte nodes, BASE (signed 16-bit) and CHECK
// (unsigned 16-bit), big-endian on disk and native in memory:
// - node 0 is the header: BASE = the highest node in use, CHECK = a link
//   number (the link a record received last, or the links in use after a
//   deletion);
// - node 1 is the root;
// - the child of node s by reading byte ch is t = BASE(s) + code(ch), the
//   code taken from the dictionary's reading-code table; it exists when t
//   is not above the highest node, CHECK(t) = s and BASE(t) is not 0;
// - a key is a reading followed by the end mark 0xFD; the node reached by
//   the end mark is a leaf, whose BASE is minus a link number;
// - a free node has BASE 0 or CHECK 0.
// An empty block's array is 12 bytes: (2, 1), (1, 0), (0, 0).
//
// Keys hold at most 32 reading bytes before the end mark (so the walker of
// CDicBcList needs 33 levels).
#ifndef QUIB_DIC_DIC_BC_H
#define QUIB_DIC_DIC_BC_H

#include "dic/dic_data.h"

class CDicCode;

// The reading end mark: ends every record key, and has code 1.
constexpr BYTE kDicEndMark = 0xFD;
// Reading bytes of a key, and the key with its end mark.
constexpr int kDicKeyYomiMax = 32;
constexpr int kDicKeyMax = kDicKeyYomiMax + 1;
// Bytes of one node.
constexpr DWORD kDicBcNodeSize = 4;

// The length of a key up to and including its end mark; 0 when no end
// mark comes within 33 bytes or a NUL comes first.
int DicKeyLength(const BYTE* key);

class CDicBc : public CDicData {
 public:
  CDicBc();
  ~CDicBc() override;

  using CDicData::Init;
  // With a size of 4 to 65535: a zeroed buffer of that size (rounded down
  // to even; a buffer of the same size is kept) holding an empty block's
  // three nodes. With 0: frees everything. 0 for other sizes or when
  // memory runs out.
  virtual int Init(DWORD size);
  // Reads `size` bytes (4 to 65535) of nodes; a larger buffer is kept. A
  // header whose highest node lies outside the nodes read is damaged: last
  // error DICERR_DAMAGED, and the array is left empty.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes the first `size` bytes of the array big-endian.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  int CopyImage(BYTE* out, DWORD size) override;

  // (highest node + 1) x 4, or 0 without a buffer.
  WORD GetBcSize() const;
  int GetMaxNode() const { return m_nMaxNode; }
  // Fields of a node not above the highest one; 0 for any other.
  short GetBase(int n) const;
  WORD GetCheck(int n) const;
  // The child of node s by a code, or 0 when there is none.
  int GetChild(int s, int code) const;

  // 1 with `out` = the link number when the key is present. Otherwise 0
  // with `out` 2 when the walk failed on the end mark at a slot inside the
  // array (the reading leads on to longer keys), else 0.
  int Search(const BYTE* key, const CDicCode& codes, int& out) const;
  // 1 with `out` > 0, the new leaf (the caller stores minus the link number
  // into its BASE), or 1 with `out` = minus the existing link number when
  // the key is present. 0 with `out` = 14 when the array is at its insert
  // limit, 12 when no room was found, or another error code.
  int Insert(const BYTE* key, const CDicCode& codes, int& out);
  // 1 with `out` = the link number of the removed key; 0 with `out` 0 when
  // the key is not present.
  int Delete(const BYTE* key, const CDicCode& codes, int& out);

  // Raise the highest node to n first (zeroing the nodes added), then
  // store; 0 when node n does not fit the buffer.
  int WriteBase(int n, short value);
  int WriteCheck(int n, WORD value);
  // Node 0 = (highest node, links).
  void InsertEnd(WORD links);
  // Lowers the highest node while that node is free, down to the root.
  void UpdateMaxNode();
  // 1 when the highest node has reached the capacity.
  int IsBcNodeLimit() const;
  int GetCapacity() const { return m_nCapacity; }
  int GetInsertLimit() const { return m_nLimit; }
  // Trades the whole array (buffer, highest node, limits) with another.
  void Swap(CDicBc& other);

 protected:
  // 1 when node n lies inside the buffer; the two-sound array grows its
  // buffer instead of failing.
  virtual int EnsureNode(int n);
  // 1 when no key may be inserted any more (error 14).
  virtual int IsInsertLimit() const;
  // Sets capacity and insert limit from the buffer size.
  void SetNodeLimit();
  // Makes the empty block's three nodes in a zeroed buffer.
  void MakeEmpty();

  short BaseAt(int n) const;
  WORD CheckAt(int n) const;
  void SetBaseAt(int n, short value);
  void SetCheckAt(int n, WORD value);
  int MaxNodeCheck(int n);
  void FreeNode(int n);
  // 1 for a slot that a new node may take: inside the buffer, not the
  // header or the root, and free or above the highest node.
  int IsFreeSlot(int t) const;
  // The codes of the children of node s into `codes` (up to 256); their
  // number.
  int SetList(int s, int* codes) const;
  // The smallest BASE from 1 up whose slots for every listed code are free
  // (and not `exclude`); 0 when a slot would lie outside the buffer.
  int NodeChgCheck(const int* codes, int count, int exclude);
  // Moves the children of `node` (listed by code; `newCode` > 0 is a code
  // without a child yet that must find a free slot too) to a new BASE;
  // returns the number that node `track` has afterwards, 0 when no BASE
  // was found.
  int ModifyNode(int node, int track, const int* codes, int count, int newCode);
  // Resolves a collision at the slot of code c of node s with a child of
  // node d; the new number of s, 0 when no room was found.
  int BcInsert(int s, int d, int c);
  // Adds the rest of a key from slot t under node s; `out` the new leaf.
  int InsertString(int s, int t, const int* codes, int count, int& out);
  // The codes of a key, 0 when a byte has none.
  static int KeyCodes(const BYTE* key, const CDicCode& codes, int* out, int& error);

  int m_nMaxNode;   // highest node in use
  int m_nCapacity;  // nodes of the buffer (at most 65535 bytes)
  int m_nLimit;     // insert limit in nodes; 0: none
};

#endif  // QUIB_DIC_DIC_BC_H
