// CDicBlock: one block of a dictionary file in memory.
//
// A block holds the records of a range of readings in three areas, laid
// out one after the other at the address the block index gives, followed
// by its gap:
//   double-array area  the trie over the record keys (CDicBc)
//   BT-link area       8 bytes per record: its summary and the place of
//                      its content in the tail (CDicBtLink)
//   tail area          the encoded record contents (CDicTail)
// The dictionary file keeps one block object, loads the block the index
// names, works on it and saves it; the index decides where blocks lie.
//
// The block treats a record's content as bytes of a known size: the record
// encodes and decodes it. A key is the record's reading followed by the end
// mark 0xFD.
#ifndef QUIB_DIC_DIC_BLOCK_H
#define QUIB_DIC_DIC_BLOCK_H

#include <memory>
#include <vector>

#include "dic/block_info.h"
#include "dic/dic_bc.h"
#include "dic/dic_bc_list.h"
#include "dic/dic_bt_link.h"
#include "dic/dic_tail.h"

class CDicCode;
class CDicRecord;
class CQuibFile;

// Area limits of a block in a new dictionary (dictionary header words at
// bytes 18, 20 and 22).
constexpr WORD kDicBlockBcSizeDefault = 8192;
constexpr WORD kDicBlockBtLinkSizeDefault = 6144;
constexpr WORD kDicBlockTailSizeDefault = 20480;

class CDicBlock {
 public:
  CDicBlock(WORD bcSize = kDicBlockBcSizeDefault, WORD btLinkSize = kDicBlockBtLinkSizeDefault,
            WORD tailSize = kDicBlockTailSizeDefault);
  virtual ~CDicBlock();
  CDicBlock(const CDicBlock&) = delete;
  CDicBlock& operator=(const CDicBlock&) = delete;

  // An empty block in buffers of the default sizes, numbered n (-1: none).
  int InitBlock(int n);
  // Reads block n at the place `entry` gives: its node array, its links
  // (or none), and with `withTail` its tail (else only the tail's offset
  // is noted, and contents are read one by one). Nothing is read when
  // block n is loaded already and no tail is asked for. Links whose
  // contents lie outside the tail area make a damaged block (last error
  // 6). On failure no block is loaded.
  virtual int Load(CQuibFile& file, const tagBLOCKTBL& entry, int n, int withTail);
  // Writes the node array and, when their sizes are not 0, the links and
  // (with `withTail`) the tail at the places `entry` gives.
  virtual int Save(CQuibFile& file, const tagBLOCKTBL& entry, int withTail);
  virtual void SetBlockDefaultSize(WORD bcSize, WORD btLinkSize, WORD tailSize);

  // Looks a key up in the loaded block. `out`: 0 without a loaded block or
  // on a miss (2 when longer keys follow the reading), 1 on a hit, with
  // the link number and the link; with `content` not null the content is
  // read too (a failing read, or a link that names no link, fails the
  // call: 0).
  virtual int Search(CQuibFile& file, const BYTE* key, const CDicCode& codes, int& out, int& linkNo,
                     tagBTLINK& link, const BYTE** content);
  // The content a link names (valid until the next content read).
  int GetCont(CQuibFile& file, const tagBTLINK& link, const BYTE** content);

  // Stores a record: its key into the trie and `size` bytes of content into
  // the tail. `link` brings the record's append info, flag byte and
  // part-of-speech order number and receives the content's offset and
  // size; `linkNo` the link number. A present key keeps its link and its
  // content place when the content is the tail's last or does not grow;
  // else the content goes to the end of the tail, after compaction when it
  // does not fit there. 0 when the block is full: `*full` is set then (for
  // a full node array or tail, or no free link), and any other failure is
  // the last error. Without `full` the call fails without either.
  int AppendRecord(const BYTE* key, tagBTLINK& link, const BYTE* content, WORD size,
                   const CDicCode& codes, int* full, int& linkNo);
  // The same three for a record: its key in, and on a hit its link number
  // and link fields (append info, flag byte, part-of-speech order number,
  // content offset) out; with `withContent` (Search) and in GetCont the
  // content is decoded into the record, bounded by the link's content
  // size, in the form the file's version stores. AppendRecord encodes the
  // record's content and takes its link fields; on success the record
  // holds its new link number and offset.
  int Search(CQuibFile& file, CDicRecord& record, const CDicCode& codes, int& out, int withContent);
  int GetCont(CQuibFile& file, CDicRecord& record);
  int AppendRecord(CDicRecord& record, const CDicCode& codes, int* full);

  // Removes a key and its link and compacts the tail; 0 (last error 10)
  // when the key is not there.
  int DeleteRecord(const BYTE* key, const CDicCode& codes);
  // Moves the contents together to the start of the tail, in their order.
  int GabCollect();

  // Readings in order (the found reading into `reading`, 33 bytes, with
  // its link number and link):
  // - GetListWord: the list walker forward to the first reading above
  //   `given` (at or above it when restarting), or backward to the first
  //   reading not above it, restarting at the first or last reading when
  //   asked; an empty `given` restarts forward at the first reading;
  // - GetBlockListWord: the block walker from the start to the first
  //   reading not below `given`;
  // - GetBlockNextWord: the block walker on past the readings up to
  //   `given`.
  // All fail at the end of the block.
  int GetListWord(const BYTE* given, BYTE* reading, int& linkNo, tagBTLINK& link,
                  const CDicCode& codes, int restart, int backward);
  int GetBlockListWord(const BYTE* given, BYTE* reading, int& linkNo, tagBTLINK& link,
                       const CDicCode& codes);
  int GetBlockNextWord(const BYTE* given, BYTE* reading, int& linkNo, tagBTLINK& link,
                       const CDicCode& codes);

  int GetBlockNo() const { return m_nBlockNo; }
  void SetBlockNo(int n) { m_nBlockNo = n; }

  // A block as Load leaves it without its tail, kept aside: its number
  // (-1: none), node array, links and the tail's place in the file.
  struct Kept {
    int n = -1;
    CDicBc bc;
    CDicBtLink links;
    DWORD tailAt = 0;
  };
  // 1 when the block is loaded without its tail and unchanged: what Load
  // would read again is all it holds.
  int IsKeepable() const {
    return m_nBlockNo >= 0 && !m_Tail.IsLoaded() && !m_Bc.IsChanged() && !m_BtLink.IsChanged();
  }
  // Trades the loaded block with a kept one (the walkers stay): this block
  // then stands as Load without its tail leaves block `kept.n`, and `kept`
  // holds what this one held. 0 when memory for the tail's buffer runs out
  // (no block is loaded then).
  int Trade(Kept& kept);
  // The sizes the block index takes from the block.
  WORD GetBcSize() const { return m_Bc.GetBcSize(); }
  WORD GetBtLinkSize() const { return m_BtLink.GetBtLinkSize(); }
  WORD GetTailSize() const { return static_cast<WORD>(m_BtLink.GetTailSize()); }
  WORD GetDefaultBcSize() const { return m_wBcSize; }
  WORD GetDefaultBtLinkSize() const { return m_wBtLinkSize; }
  WORD GetDefaultTailSize() const { return m_wTailSize; }

  CDicBc& GetBc() { return m_Bc; }
  const CDicBc& GetBc() const { return m_Bc; }
  CDicBtLink& GetBtLink() { return m_BtLink; }
  const CDicBtLink& GetBtLink() const { return m_BtLink; }
  CDicTail& GetTail() { return m_Tail; }

 private:
  // Steps a walker (restarting it when asked or when it stands nowhere)
  // until `accept` takes a reading; fills the link of the reading found.
  template <typename Accept>
  int WalkTo(std::unique_ptr<CDicBcList>& walker, const CDicCode& codes, int restart, int backward,
             BYTE* reading, int& linkNo, tagBTLINK& link, Accept accept);
  // The place for `size` bytes of content of link n (0 for a new key) by
  // the placing rule, compacting the tail when it does not fit; 0 when it
  // still does not fit.
  int PlaceContent(int n, WORD size, DWORD& offset);

  int m_nBlockNo;  // the block loaded, -1 when none
  CDicBc m_Bc;
  CDicBtLink m_BtLink;
  CDicTail m_Tail;
  WORD m_wBcSize;  // default buffer sizes
  WORD m_wBtLinkSize;
  WORD m_wTailSize;
  std::unique_ptr<CDicBcList> m_pList;       // the list walker
  std::unique_ptr<CDicBcList> m_pBlockList;  // the block walker
  std::vector<BYTE> m_SaveImage;              // the areas as Save writes them
};

#endif  // QUIB_DIC_DIC_BLOCK_H
