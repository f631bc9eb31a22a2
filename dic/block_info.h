// CBlockInfo: the block index of a dictionary file (table 14) and the
// keeper of the block area's free space.
//
// The words of a dictionary live in blocks, each holding a contiguous range
// of readings. The index holds one entry per block in key order and one end
// entry; on disk each entry takes 46 bytes, big-endian:
//    0  32  first key: the lowest reading the block holds, NUL-padded (may
//           fill all 32 bytes)
//   32   4  block address (file offset)
//   36   2  size of the block's double-array area
//   38   2  size of its BT-link area (8 bytes per link)
//   40   2  size of its tail area
//   42   2  gap: free bytes between the block's tail and the next block
//   44   2  link number (signed): the block that follows in file order
// The end entry (number = block count) has an empty key, zero sizes, gap 0
// and link number -1; its address is the end of the used block area, the
// length the file should have.
//
// Blocks are chained in address order from the top block (the lowest
// address): for every block the next one starts at address + used size
// (double-array + BT-link + tail) + gap. Between the start of the block
// area and the top block lies free space ("in front"). Every operation
// here keeps that chain; the one exception is a gap-collection walk, which
// hands a difference down the chain (RemakeBlockInfo) and drops it at the
// end (CutLastGab).
#ifndef QUIB_DIC_BLOCK_INFO_H
#define QUIB_DIC_BLOCK_INFO_H

#include <memory>
#include <vector>

#include "dic/dic_data.h"

class CDicBlock;

// Bytes of one entry on disk.
constexpr DWORD kBlockInfoEntrySize = 46;
// Bytes of a first key.
constexpr int kBlockKeySize = 32;
// Size of a first key handed out by GetBlockIndex: the key and a NUL.
constexpr int kBlockKeyBufferSize = kBlockKeySize + 1;

// One entry in memory: the disk fields in their order and widths.
struct tagBLOCKTBL {
  BYTE abyIndex[kBlockKeySize];
  DWORD dwAddress;
  WORD wBcSize;
  WORD wBtLinkSize;
  WORD wTailSize;
  WORD wGabSize;
  short sLinkNo;
};
static_assert(sizeof(tagBLOCKTBL) == 48, "the in-memory entry other subsystems read");

class CBlockInfo : public CDicTable {
 public:
  CBlockInfo();
  CBlockInfo(DWORD blockKosu, DWORD blockNoTop, DWORD blockStart);
  ~CBlockInfo() override;

  // A new count drops the entry array; callers set the count, the top
  // block number and the start of the block area before Read.
  void SetBlockKosu(DWORD n);
  void SetBlockNoTop(DWORD n) { m_dwBlockNoTop = n; }
  void SetBlockStart(DWORD offset) { m_dwBlockStart = offset; }
  DWORD GetBlockKosu() const { return m_dwBlockKosu; }
  DWORD GetBlockNoTop() const { return m_dwBlockNoTop; }
  DWORD GetBlockStart() const { return m_dwBlockStart; }
  // The end entry's address: the length the file should have.
  DWORD GetEndAddress() const;

  // Reads `size` bytes (at least (count + 1) x 46) and decodes count + 1
  // entries. An index whose link numbers do not make one chain from the top
  // block through every block to the end entry is damaged: last error DICERR_DAMAGED.
  // 0 too when the seek, the read or an allocation fails; the entries held
  // before stay then.
  // The index is written before the header that counts its blocks, so a
  // store cut off between the two leaves a header whose count and top
  // block are those of the index before: when the given count and top do
  // not make a chain, the index's own are taken (the end entry is its
  // first entry with link -1, the top block the one no block links to)
  // when they do.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Encodes count + 1 entries into a `size`-byte image, zero after them,
  // and writes it.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  // Frees the entries; count, top block and start become 0.
  int Init() override;

  // 1 when every block lies inside the block area, before `fileLength`,
  // and its area sizes are whole (nodes of 4 bytes, links of 8); the
  // dictionary file checks this once after reading the index.
  int IsInsideFile(DWORD fileLength) const;

  // Key n in a 33-byte buffer, terminated; an empty key reads as the
  // reading end mark 0xFD alone. 0 for n outside 0 to count.
  int GetBlockIndex(DWORD n, BYTE* out) const;
  // Compares two keys as unsigned bytes over at most 32 bytes, stopping
  // after a NUL common to both: 1, 0 or -1.
  static int IndexCompare(const BYTE* a, const BYTE* b);
  // The last block whose first key is not greater than the reading; -1
  // (last error 21) for a reading whose first byte is 0x20 or below, -1
  // for an index without blocks.
  int GetBlockNo(const BYTE* reading) const;
  int GetBlockInfo(const BYTE* reading, tagBLOCKTBL* entry, int* number) const;
  int GetBlockInfo(DWORD n, tagBLOCKTBL* entry) const;
  // The entries themselves (count + 1 of them), or null.
  const tagBLOCKTBL* GetBlockTbl() const { return m_pBlockTbl; }

  // Setters of one field of entry n (0 to count); 1, or 0 outside.
  int SetBlockIndex(DWORD n, const BYTE* key);
  int SetBlockAddress(DWORD n, DWORD address);
  int SetBcSize(DWORD n, WORD size);
  int SetBtLinkSize(DWORD n, WORD size);
  int SetTailSize(DWORD n, WORD size);
  int SetGabSize(DWORD n, WORD size);
  int SetLinkNo(DWORD n, short next);

  // Double-array + BT-link + tail size of block n.
  DWORD GetBlockSize(DWORD n) const {
    if (!Valid(n)) return 0;
    const tagBLOCKTBL& e = m_pBlockTbl[n];
    return static_cast<DWORD>(e.wBcSize) + e.wBtLinkSize + e.wTailSize;
  }
  // The block whose link number is n (its predecessor in the file); -1
  // for the top block or when none is found.
  int GetPreBlockNo(DWORD n) const;
  // The first entry whose link number is -1.
  int GetLastBlockNo() const;
  // The gap that would end block n on a 256-byte boundary with at least
  // 101 free bytes.
  DWORD CalcGabSize(DWORD n) const;
  WORD GetBcSizeMax() const;
  WORD GetBtLinkSizeMax() const;
  WORD GetTailSizeMax() const;

  // Finds room for the loaded block of `block` with its new sizes: in
  // place, by sharing gaps with its predecessor (Mixup), in the free space
  // in front or another block's gap (Absorb), or at the end of the file
  // (Move); then takes its sizes. 0 (last error 11) when there is no room;
  // the index is unchanged then.
  int ManageMemory(const CDicBlock& block, DWORD diskSpace);
  int IsMixup(DWORD n, int pre, long growth) const;
  int Mixup(DWORD n, int pre, long growth);
  // The block other than n with the smallest gap strictly larger than
  // `required` (the first of equal gaps in file order), or -1.
  int GetAbsorbableNo(DWORD n, DWORD required) const;
  int Absorb(DWORD n, int pre, int host, long growth);
  int Move(DWORD n, int pre, long growth, DWORD diskSpace);
  // Moves the top block out of the way of tables that grow in front of the
  // block area; the caller saves it at its new address and repeats.
  int MoveTopBlock(DWORD diskSpace);
  // Lays block n out again after a gap-collection rewrite made it smaller:
  // 1 done; 0 on a bad block number or a broken chain; kNoGapLayout, with
  // nothing changed, when the gaps around its squeezed place cannot hold
  // the room (each gap entry holds 65,535 bytes), and the block must stay
  // where it is.
  static constexpr int kNoGapLayout = -1;
  int RemakeBlockInfo(const CDicBlock& block, DWORD n);
  // Cuts the gap after the last block to at most 512 bytes; the new end
  // address (the file length).
  DWORD CutLastGab();
  // Takes block n out of the chain and puts it, with the block object's
  // sizes, at `address` right after block `after` in file order (-1: as
  // the top block, at or after the start of the block area). The gap that
  // precedes n's old place takes its space; the gaps around the new place
  // take the rest. A block that becomes the last ends the area at its end
  // when that lies beyond the old end (else the end stays). 0 and nothing
  // changed when the place overlaps a neighbour or a gap would not fit its
  // 16 bits.
  int Relocate(DWORD n, DWORD address, int after, const CDicBlock& block);

  // A copy of the entries, count and top block, and its restoration.
  struct State {
    std::vector<tagBLOCKTBL> table;
    DWORD count = 0;
    DWORD top = 0;
  };
  void SaveState(State& state) const;
  int RestoreState(const State& state);

  // Adds the entry of a new block after block n, at the end of the file.
  int InsertBlockInfo(DWORD n, const BYTE* key, const CDicBlock& block);
  // Removes one block that holds no records (never block 0); `current`
  // follows the renumbering. 1 when one was removed.
  int DeleteNoUseBlock(DWORD& current);

  // New indexes: blocks of 256 bytes (double-array 12, gap 244) chained in
  // number order, for a run of 16-byte keys ended by an empty one, or for
  // n empty keys. The caller assigns the addresses.
  int SetResBlockInfo(const BYTE* keyTable);
  int MakeBlockInfo(DWORD n);

 private:
  bool Valid(DWORD n) const { return m_pBlockTbl != nullptr && n <= m_dwBlockKosu; }
  // 1 when the links of `table` (count + 1 entries) make one chain from
  // `top` through every block to the end entry.
  static bool IsChain(const tagBLOCKTBL* table, DWORD count, DWORD top);
  // The chain an area of `entries` entries holds when the header's count
  // is wrong: its end is the first entry that links nowhere.
  static bool FindChain(const tagBLOCKTBL* table, DWORD entries, DWORD* count, DWORD* top);
  // Allocates count + 1 entries in their new-index state; 0 when memory
  // runs out (nothing changes then).
  int MakeEmpty(DWORD count);
  // Free bytes between the start of the block area and the top block.
  long FrontSpace() const;
  void TakeSizes(DWORD n, const CDicBlock& block);
  // The new used size of a block object.
  static DWORD UsedSize(const CDicBlock& block);

  tagBLOCKTBL* m_pBlockTbl;  // owned; count + 1 entries
  DWORD m_dwBlockKosu;
  DWORD m_dwBlockNoTop;
  DWORD m_dwBlockStart;  // table 15's offset
  // The table's image as Write last made it, kept for the next: a store
  // writes the whole table, tens of kilobytes that are zero past the
  // entries, and making it afresh cleared all of it every time.
  std::unique_ptr<BYTE[]> m_pImage;
  DWORD m_dwImageSize = 0;
  DWORD m_dwImageEntries = 0;  // entries the image holds; zero past them
};

#endif  // QUIB_DIC_BLOCK_INFO_H
