/*
 * Keeps the block index of a dictionary file: per block a key, an address, the sizes of its three
 * parts and the gap behind it. Entries stand in key order, so a reading is found by binary search,
 * while their links chain the same blocks in file order. One extra end entry follows the blocks;
 * its link is -1 and its address is where the area ends. When a block changes size, the layout
 * methods shift gaps and links using the sizes still recorded, so the new sizes are stored last.
 * Read and Write carry the table to and from its big-endian image.
 */
#include "dic/block_info.h"

#include <cstring>
#include <new>
#include <vector>

#include "dic/dic_bc.h"
#include "dic/dic_block.h"
#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"

namespace {

constexpr size_t kOffAddress = 32;
constexpr size_t kOffBcSize = 36;
constexpr size_t kOffBtLinkSize = 38;
constexpr size_t kOffTailSize = 40;
constexpr size_t kOffGabSize = 42;
constexpr size_t kOffLinkNo = 44;

// Gaps are 16-bit fields: a layout that would need a larger gap is refused
// (as no room) rather than stored cut short, which would break the chain.
constexpr long kMaxGab = 0xFFFF;
// Takes a long so that a difference that came out negative is refused along with one that is too
// large.
bool FitsGab(long gap) { return gap >= 0 && gap <= kMaxGab; }

// Blocks are aligned to 256 bytes where the layout can choose.
constexpr DWORD kAlign = 256;
// Gap collection splits a free total of up to this many bytes evenly.
constexpr long kEvenSplitMax = 511;
// The gap after the last block that gap collection leaves at most.
constexpr WORD kLastGabMax = 512;

// A new index's blocks: 256 bytes each, an empty node array and the rest
// gap.
constexpr WORD kNewBcSize = 12;
// 12 bytes of node array and 244 of gap make up the 256 bytes.
constexpr WORD kNewGabSize = 244;
constexpr size_t kResKeySize = 16;

}  // namespace

CBlockInfo::CBlockInfo() : CBlockInfo(0, 0, 0) {}

// The table stays null until Read, RestoreState or one of the methods that make a new index
// supplies it; Read takes the count and the top number given here as the header's claim.
CBlockInfo::CBlockInfo(DWORD blockKosu, DWORD blockNoTop, DWORD blockStart)
    : m_pBlockTbl(nullptr),
      m_dwBlockKosu(blockKosu),
      m_dwBlockNoTop(blockNoTop),
      m_dwBlockStart(blockStart) {}

CBlockInfo::~CBlockInfo() { delete[] m_pBlockTbl; }

// The table holds count + 1 entries, so a different count makes the present one unusable and it is
// dropped. Setting the same count keeps it.
void CBlockInfo::SetBlockKosu(DWORD n) {
  if (n != m_dwBlockKosu) {
    delete[] m_pBlockTbl;
    m_pBlockTbl = nullptr;
  }
  m_dwBlockKosu = n;
}

int CBlockInfo::Init() {
  delete[] m_pBlockTbl;
  m_pBlockTbl = nullptr;
  m_dwBlockKosu = 0;
  m_dwBlockNoTop = 0;
  m_dwBlockStart = 0;
  return CDicTable::Init();
}

// The end entry sits at index m_dwBlockKosu, just past the last block, hence the subscript equal
// to the count.
DWORD CBlockInfo::GetEndAddress() const {
  return m_pBlockTbl != nullptr ? m_pBlockTbl[m_dwBlockKosu].dwAddress : 0;
}

// The new table is allocated before the old one is freed, so a failure leaves the index as it was.
// Entries start zeroed, and the end entry gets the -1 that IsChain demands. The top number is left
// to the caller.
int CBlockInfo::MakeEmpty(DWORD count) {
  tagBLOCKTBL* table = new (std::nothrow) tagBLOCKTBL[count + 1]();
  if (table == nullptr) return 0;
  delete[] m_pBlockTbl;
  m_pBlockTbl = table;
  m_dwBlockKosu = count;
  m_pBlockTbl[count].sLinkNo = -1;
  return 1;
}

// --- File ------------------------------------------------------------------

namespace {

// The table must have room for the given number of entries, the end entry included in that number.
void DecodeEntries(const BYTE* image, tagBLOCKTBL* table, DWORD entries) {
  for (DWORD n = 0; n < entries; ++n) {
    const BYTE* entry = image + n * kBlockInfoEntrySize;
    tagBLOCKTBL& e = table[n];
    // The padding too: entries are compared and copied whole.
    memset(&e, 0, sizeof e);
    memcpy(e.abyIndex, entry, kBlockKeySize);
    e.dwAddress = Byte2Dword_BE(entry + kOffAddress);
    e.wBcSize = Byte2Word_BE(entry + kOffBcSize);
    e.wBtLinkSize = Byte2Word_BE(entry + kOffBtLinkSize);
    e.wTailSize = Byte2Word_BE(entry + kOffTailSize);
    e.wGabSize = Byte2Word_BE(entry + kOffGabSize);
    // The link is signed: a stored 0xFFFF becomes -1, the mark of the end entry.
    e.sLinkNo = static_cast<short>(Byte2Word_BE(entry + kOffLinkNo));
  }
}

}  // namespace

// Follows the links from top and accepts the table when the walk reaches the end entry after
// exactly count steps. A walk that reaches the end cannot have repeated a block, so count steps
// mean every block was met once. With count 3, top 1 and links 1 to 0, 0 to 2, 2 to 3, three
// blocks are visited and the chain holds. The table must have count + 1 entries.
bool CBlockInfo::IsChain(const tagBLOCKTBL* table, DWORD count, DWORD top) {
  if (table[count].sLinkNo != -1) return false;
  if (count == 0) return true;
  if (top >= count) return false;
  DWORD visited = 0;
  long n = static_cast<long>(top);
  while (n != static_cast<long>(count)) {
    // The step limit stops a walk caught in a loop; the range test stops a -1 or a wild number
    // before it is used as a subscript.
    if (n < 0 || n > static_cast<long>(count) || ++visited > count) return false;
    n = table[n].sLinkNo;
  }
  return visited == count;
}

// Rebuilds count and top from the links alone. The first entry with link -1 is taken as the end
// entry, so its number is the count; the top block is the one entry below it that no other links
// to. The outputs are set only on success.
bool CBlockInfo::FindChain(const tagBLOCKTBL* table, DWORD entries, DWORD* count, DWORD* top) {
  long end = -1;
  for (DWORD n = 0; n < entries && end < 0; ++n) {
    if (table[n].sLinkNo == -1) end = static_cast<long>(n);
  }
  if (end < 0) return false;
  const DWORD found = static_cast<DWORD>(end);
  std::vector<char> linked(found + 1, 0);
  for (DWORD n = 0; n < found; ++n) {
    long next = table[n].sLinkNo;
    if (next < 0 || next > static_cast<long>(found)) return false;
    linked[next] = 1;
  }
  DWORD first = found;
  for (DWORD n = 0; n < found; ++n) {
    if (linked[n]) continue;
    // A second entry without a predecessor means two chain heads, so no single file order exists.
    if (first != found) return false;
    first = n;
  }
  // One head is not proof enough: with links 0 to 3, 1 to 2 and 2 to 1, entry 0 is the sole head,
  // yet the walk meets one block of three. When every entry is linked to, first still equals found
  // and IsChain refuses it as a top, unless there are no blocks.
  if (!IsChain(table, found, first)) return false;
  *count = found;
  *top = first;
  return true;
}

// Loads the index from an area of size bytes. The present table is replaced after the new one has
// passed the chain check, so each failure return leaves the old table in place.
int CBlockInfo::Read(CQuibFile& file, DWORD offset, DWORD size) {
  DWORD count = m_dwBlockKosu;
  DWORD needed = (count + 1) * kBlockInfoEntrySize;
  // The area must hold the count's entries plus the end entry, and the top must be a block number;
  // top 0 with count 0 is the one case where the two may be equal.
  if (size < needed || m_dwBlockNoTop > count || (count != 0 && m_dwBlockNoTop == count)) {
    FailDamaged();
    return 0;
  }
  // The whole area is read: a chain that the header's count does not
  // describe is looked for in it.
  DWORD entries = size / kBlockInfoEntrySize;
  BYTE* image = new (std::nothrow) BYTE[entries * kBlockInfoEntrySize];
  if (image == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (!file.Seek(offset) || !file.Read(image, entries * kBlockInfoEntrySize)) {
    delete[] image;
    return 0;
  }
  // Nearly always the header's count describes the chain: its entries are
  // decoded straight into the table kept, and the rest of the area only
  // when they make no chain. Decoding fills every byte of an entry.
  DWORD top = m_dwBlockNoTop;
  tagBLOCKTBL* table = new (std::nothrow) tagBLOCKTBL[count + 1];
  if (table == nullptr) {
    delete[] image;
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  DecodeEntries(image, table, count + 1);
  if (!IsChain(table, count, top)) {
    delete[] table;
    tagBLOCKTBL* area = new (std::nothrow) tagBLOCKTBL[entries];
    table = nullptr;
    if (area != nullptr) {
      DecodeEntries(image, area, entries);
      // On success this overwrites count and top, so the allocation and the members set below
      // follow the chain found rather than the header.
      if (!FindChain(area, entries, &count, &top)) {
        delete[] image;
        delete[] area;
        FailDamaged();
        return 0;
      }
      table = new (std::nothrow) tagBLOCKTBL[count + 1];
      if (table != nullptr) memcpy(table, area, sizeof(tagBLOCKTBL) * (count + 1));
      delete[] area;
    }
    if (table == nullptr) {
      delete[] image;
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  delete[] image;
  delete[] m_pBlockTbl;
  m_pBlockTbl = table;
  m_dwBlockKosu = count;
  m_dwBlockNoTop = top;
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  m_bChanged = 0;
  return 1;
}

// Writes the whole area, not just the entries in use, with zeros behind the end entry. The image
// buffer is kept between calls and reused while the area size stays the same; m_dwImageEntries
// remembers how much of it was filled.
int CBlockInfo::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (m_pBlockTbl == nullptr || size < (m_dwBlockKosu + 1) * kBlockInfoEntrySize) return 0;
  const DWORD entries = m_dwBlockKosu + 1;
  if (m_pImage == nullptr || m_dwImageSize != size) {
    BYTE* fresh = new (std::nothrow) BYTE[size]();
    if (fresh == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    m_pImage.reset(fresh);
    m_dwImageSize = size;
    m_dwImageEntries = 0;
  } else if (m_dwImageEntries > entries) {
    // Entries an earlier write filled past the count are zero again; every
    // entry below it is written whole.
    memset(m_pImage.get() + entries * kBlockInfoEntrySize, 0,
           (m_dwImageEntries - entries) * kBlockInfoEntrySize);
  }
  BYTE* image = m_pImage.get();
  m_dwImageEntries = entries;
  for (DWORD n = 0; n <= m_dwBlockKosu; ++n) {
    BYTE* entry = image + n * kBlockInfoEntrySize;
    const tagBLOCKTBL& e = m_pBlockTbl[n];
    memcpy(entry, e.abyIndex, kBlockKeySize);
    Dword2Byte_BE(e.dwAddress, entry + kOffAddress);
    Word2Byte_BE(e.wBcSize, entry + kOffBcSize);
    Word2Byte_BE(e.wBtLinkSize, entry + kOffBtLinkSize);
    Word2Byte_BE(e.wTailSize, entry + kOffTailSize);
    Word2Byte_BE(e.wGabSize, entry + kOffGabSize);
    Word2Byte_BE(static_cast<WORD>(e.sLinkNo), entry + kOffLinkNo);
  }
  int written = file.Seek(offset) && file.Write(image, size);
  if (!written) return 0;
  // Cleared after the write has succeeded, so an index whose store failed still counts as changed.
  m_bChanged = 0;
  return 1;
}

// Checks part sizes and positions, not links: the node array must hold at least one whole node,
// the link part whole links, and each block must lie between the start of the block area and the
// end of the file. Gaps are not counted.
int CBlockInfo::IsInsideFile(DWORD fileLength) const {
  if (m_pBlockTbl == nullptr) return 0;
  for (DWORD n = 0; n < m_dwBlockKosu; ++n) {
    const tagBLOCKTBL& e = m_pBlockTbl[n];
    if (e.wBcSize < kDicBcNodeSize || e.wBcSize % kDicBcNodeSize != 0) return 0;
    if (e.wBtLinkSize % kDicBtLinkSize != 0) return 0;
    // Summed in 64 bits, so an address near the top of the DWORD range cannot wrap round and pass
    // the test.
    unsigned long long end = static_cast<unsigned long long>(e.dwAddress) + GetBlockSize(n);
    if (e.dwAddress < m_dwBlockStart || end > fileLength) return 0;
  }
  return 1;
}

// --- Lookups -----------------------------------------------------------------

int CBlockInfo::GetBlockIndex(DWORD n, BYTE* out) const {
  if (!Valid(n)) return 0;
  memcpy(out, m_pBlockTbl[n].abyIndex, kBlockKeySize);
  // The output needs kBlockKeySize + 1 bytes, because a key that fills its field has no terminator
  // of its own.
  out[kBlockKeySize] = 0;
  // An empty key is handed out as the end mark, the same reading GetBlockNo gives it in its
  // search.
  if (out[0] == 0) {
    out[0] = kDicEndMark;
    out[1] = 0;
  }
  return 1;
}

// Compares unsigned bytes up to a common terminator or the full key width. Two texts that agree in
// their first kBlockKeySize bytes are therefore equal here, however they continue.
int CBlockInfo::IndexCompare(const BYTE* a, const BYTE* b) {
  for (int i = 0; i < kBlockKeySize; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

// Finds the last block whose key is not greater than the reading; this needs the keys in ascending
// order. With keys A, C, E and the reading D, the search tries C (low 1), then E (high 1), then C
// again, and settles on block 1. A reading that sorts before the first key gives -1 without
// setting an error.
int CBlockInfo::GetBlockNo(const BYTE* reading) const {
  if (reading == nullptr || reading[0] <= 0x20) {
    dSetLastError(DICERR_YOMI_BAD_FIRST_CHAR);
    return -1;
  }
  if (m_pBlockTbl == nullptr || m_dwBlockKosu == 0) return -1;
  // The end entry, whose key reads as the end mark, is the upper sentinel.
  // The keys are compared where they lie, as GetBlockIndex hands them out:
  // every lookup of a reading searches the index.
  static const BYTE kEndKey[kBlockKeySize] = {kDicEndMark};
  auto key = [this](long n) {
    const BYTE* k = m_pBlockTbl[n].abyIndex;
    return k[0] == 0 ? kEndKey : k;
  };
  long low = 0;
  long high = static_cast<long>(m_dwBlockKosu);
  long result = -1;
  while (low <= high) {
    long middle = (low + high) / 2;
    int order = IndexCompare(key(middle), reading);
    if (order == 0) {
      result = middle;
      break;
    }
    if (order > 0) {
      high = middle - 1;
      continue;
    }
    // Here at most two candidates remain, low and high, and high is taken unless its key is past
    // the reading. Without this exit, low = middle would change nothing and the loop would not
    // end.
    if (middle == low) {
      result = IndexCompare(key(high), reading) > 0 ? low : high;
      break;
    }
    low = middle;
  }
  if (result < 0 && high >= low) result = low;
  // A reading that sorts at or after the end mark still belongs to the last
  // block: the end entry holds none.
  if (result >= static_cast<long>(m_dwBlockKosu)) result = static_cast<long>(m_dwBlockKosu) - 1;
  return static_cast<int>(result);
}

// Either output may be null when the caller wants just the other one.
int CBlockInfo::GetBlockInfo(const BYTE* reading, tagBLOCKTBL* entry, int* number) const {
  int n = GetBlockNo(reading);
  if (n < 0) return 0;
  if (entry != nullptr) *entry = m_pBlockTbl[n];
  if (number != nullptr) *number = n;
  return 1;
}

int CBlockInfo::GetBlockInfo(DWORD n, tagBLOCKTBL* entry) const {
  if (!Valid(n) || entry == nullptr) return 0;
  *entry = m_pBlockTbl[n];
  return 1;
}

// --- Entry fields --------------------------------------------------------------

int CBlockInfo::SetBlockIndex(DWORD n, const BYTE* key) {
  // The key is cut to the field width and padded with zeros; null clears it. Key order is not
  // checked here, but GetBlockNo depends on it, so the new key must still sort between its
  // neighbours.
  if (!Valid(n)) return 0;
  BYTE* field = m_pBlockTbl[n].abyIndex;
  memset(field, 0, kBlockKeySize);
  if (key != nullptr) {
    size_t length = strnlen(reinterpret_cast<const char*>(key), kBlockKeySize);
    memcpy(field, key, length);
  }
  m_bChanged = 1;
  return 1;
}

// These setters change one field and mark the index as changed. They leave neighbouring gaps,
// addresses and links alone, so a caller that moves or resizes a block must bring those into line
// itself.
#define QUIB_BLOCK_SETTER(Name, Field, Type)  \
  int CBlockInfo::Name(DWORD n, Type value) { \
    if (!Valid(n)) return 0;                  \
    m_pBlockTbl[n].Field = value;             \
    m_bChanged = 1;                           \
    return 1;                                 \
  }
QUIB_BLOCK_SETTER(SetBlockAddress, dwAddress, DWORD)
QUIB_BLOCK_SETTER(SetBcSize, wBcSize, WORD)
QUIB_BLOCK_SETTER(SetBtLinkSize, wBtLinkSize, WORD)
QUIB_BLOCK_SETTER(SetTailSize, wTailSize, WORD)
QUIB_BLOCK_SETTER(SetGabSize, wGabSize, WORD)
QUIB_BLOCK_SETTER(SetLinkNo, sLinkNo, short)
#undef QUIB_BLOCK_SETTER

int CBlockInfo::GetPreBlockNo(DWORD n) const {
  // The chain has forward links only, so the predecessor is found by a scan. The top block gives
  // -1; passing the block count gives the last block in file order, since that is the one linked
  // to the end entry.
  if (m_pBlockTbl == nullptr || (n == m_dwBlockNoTop && n < m_dwBlockKosu)) return -1;
  for (DWORD i = 0; i < m_dwBlockKosu; ++i) {
    if (m_pBlockTbl[i].sLinkNo == static_cast<long>(n)) return static_cast<int>(i);
  }
  return -1;
}

// Looks for link -1, which in a table accepted by IsChain belongs to the end entry. The result is
// then the block count, not the number of the last block that holds data.
int CBlockInfo::GetLastBlockNo() const {
  if (m_pBlockTbl == nullptr) return -1;
  for (DWORD i = 0; i <= m_dwBlockKosu; ++i) {
    if (m_pBlockTbl[i].sLinkNo == -1) return static_cast<int>(i);
  }
  return -1;
}

DWORD CBlockInfo::CalcGabSize(DWORD n) const {
  if (!Valid(n)) return 0;
  // Gives a gap of 101 to 356 bytes that ends on a multiple of 256. A block ending at 1000 has
  // (1000 + 100) % 256 = 76, so the gap is 280 and the next block may start at 1280.
  return 356 - ((m_pBlockTbl[n].dwAddress + GetBlockSize(n) + 100) % 256);
}

// This and the two methods after it pass over the end entry and return 0 when there is no table or
// no block.
WORD CBlockInfo::GetBcSizeMax() const {
  WORD largest = 0;
  for (DWORD n = 0; m_pBlockTbl != nullptr && n < m_dwBlockKosu; ++n) {
    if (m_pBlockTbl[n].wBcSize > largest) largest = m_pBlockTbl[n].wBcSize;
  }
  return largest;
}

WORD CBlockInfo::GetBtLinkSizeMax() const {
  WORD largest = 0;
  for (DWORD n = 0; m_pBlockTbl != nullptr && n < m_dwBlockKosu; ++n) {
    if (m_pBlockTbl[n].wBtLinkSize > largest) largest = m_pBlockTbl[n].wBtLinkSize;
  }
  return largest;
}

WORD CBlockInfo::GetTailSizeMax() const {
  WORD largest = 0;
  for (DWORD n = 0; m_pBlockTbl != nullptr && n < m_dwBlockKosu; ++n) {
    if (m_pBlockTbl[n].wTailSize > largest) largest = m_pBlockTbl[n].wTailSize;
  }
  return largest;
}

// --- Free space ------------------------------------------------------------------

DWORD CBlockInfo::UsedSize(const CDicBlock& block) {
  // The size the block has now, without any gap; the entry may still record an older one, and the
  // difference is the growth the layout methods work with.
  return static_cast<DWORD>(block.GetBcSize()) + block.GetBtLinkSize() + block.GetTailSize();
}

// Must follow the layout step, because Absorb, Move and RemakeBlockInfo read the old sizes from
// the entry to know what space the block gives up. The caller has checked n.
void CBlockInfo::TakeSizes(DWORD n, const CDicBlock& block) {
  m_pBlockTbl[n].wBcSize = block.GetBcSize();
  m_pBlockTbl[n].wBtLinkSize = block.GetBtLinkSize();
  m_pBlockTbl[n].wTailSize = block.GetTailSize();
  m_bChanged = 1;
}

// Free bytes before the first block in file order. They belong to no block's gap field, so they
// are derived from the addresses.
long CBlockInfo::FrontSpace() const {
  if (m_pBlockTbl == nullptr || m_dwBlockNoTop >= m_dwBlockKosu) return 0;
  return static_cast<long>(m_pBlockTbl[m_dwBlockNoTop].dwAddress) -
         static_cast<long>(m_dwBlockStart);
}

// Tells whether the free space on both sides of n, taken together, covers the growth. A negative
// pre stands for the front of the area.
int CBlockInfo::IsMixup(DWORD n, int pre, long growth) const {
  if (!Valid(n)) return 0;
  long room = m_pBlockTbl[n].wGabSize;
  room += pre >= 0 ? m_pBlockTbl[pre].wGabSize : FrontSpace();
  return room >= growth ? 1 : 0;
}

// Lets n grow between its neighbours and shares what remains free evenly before and after it. Gaps
// of 100 and 60 with a growth of 40 leave 120, so each becomes 60. The end of n's gap stays where
// it was, so the following block does not move.
int CBlockInfo::Mixup(DWORD n, int pre, long growth) {
  if (!Valid(n)) return 0;
  tagBLOCKTBL& e = m_pBlockTbl[n];
  if (pre >= 0) {
    tagBLOCKTBL& p = m_pBlockTbl[pre];
    long total = static_cast<long>(p.wGabSize) + e.wGabSize - growth;
    if (!FitsGab(total / 2) || !FitsGab(total - total / 2)) return 0;
    p.wGabSize = static_cast<WORD>(total / 2);
    e.dwAddress = p.dwAddress + GetBlockSize(pre) + static_cast<DWORD>(total / 2);
    e.wGabSize = static_cast<WORD>(total - total / 2);
  } else {
    // The free space in front is expressed by n's address alone, so just the half behind n has to
    // fit a 16-bit gap.
    long total =
        static_cast<long>(e.dwAddress) + e.wGabSize - static_cast<long>(m_dwBlockStart) - growth;
    if (total < 0 || !FitsGab(total - total / 2)) return 0;
    e.dwAddress = m_dwBlockStart + static_cast<DWORD>(total / 2);
    e.wGabSize = static_cast<WORD>(total - total / 2);
  }
  m_bChanged = 1;
  return 1;
}

// Picks the smallest gap that is larger than required, walking in file order, so the earliest of
// equal gaps wins. Block n itself is passed over, as its own gap moves with it.
int CBlockInfo::GetAbsorbableNo(DWORD n, DWORD required) const {
  if (m_pBlockTbl == nullptr) return -1;
  int found = -1;
  DWORD smallest = 0;
  long block = static_cast<long>(m_dwBlockNoTop);
  // The step count bounds the walk even if the links form a loop; reaching the end entry ends it
  // normally.
  for (DWORD steps = 0; steps <= m_dwBlockKosu; ++steps) {
    if (block < 0 || block >= static_cast<long>(m_dwBlockKosu)) break;
    DWORD gap = m_pBlockTbl[block].wGabSize;
    if (static_cast<DWORD>(block) != n && gap > required && (found < 0 || gap < smallest)) {
      found = static_cast<int>(block);
      smallest = gap;
    }
    block = m_pBlockTbl[block].sLinkNo;
  }
  return found;
}

// Takes n out of its place and puts it into the gap of host, or into the front space when host is
// negative. The space left there is halved around n: a host gap of 500 and a new size of 200 give
// two gaps of 150. pre must be n's predecessor, or negative for the top block.
int CBlockInfo::Absorb(DWORD n, int pre, int host, long growth) {
  // The predecessor cannot host n: n would link to itself.
  if (!Valid(n) || host == static_cast<long>(n) || (host >= 0 && host == pre)) return 0;
  tagBLOCKTBL& e = m_pBlockTbl[n];
  long oldUsed = static_cast<long>(GetBlockSize(n));
  long newUsed = oldUsed + growth;
  long oldGap = e.wGabSize;
  // Saved now because n's link is overwritten below, before the predecessor or the top number
  // takes over the old successor.
  short oldNext = e.sLinkNo;
  long freed = pre >= 0 ? m_pBlockTbl[pre].wGabSize + oldUsed + oldGap : 0;
  long room =
      host >= 0 ? static_cast<long>(m_pBlockTbl[host].wGabSize) - newUsed : FrontSpace() - newUsed;
  // The predecessor's gap takes the place n leaves; both gaps are checked
  // before anything changes.
  if (room < 0 || !FitsGab(room - room / 2) || (pre >= 0 && !FitsGab(freed))) return 0;
  if (host >= 0) {
    tagBLOCKTBL& h = m_pBlockTbl[host];
    h.wGabSize = static_cast<WORD>(room / 2);
    e.dwAddress =
        h.dwAddress + GetBlockSize(static_cast<DWORD>(host)) + static_cast<DWORD>(room / 2);
    e.sLinkNo = h.sLinkNo;
    h.sLinkNo = static_cast<short>(n);
  } else {
    e.dwAddress = m_dwBlockStart + static_cast<DWORD>(room / 2);
    e.sLinkNo = static_cast<short>(m_dwBlockNoTop);
    m_dwBlockNoTop = n;
  }
  if (pre >= 0) {
    m_pBlockTbl[pre].wGabSize = static_cast<WORD>(freed);
    m_pBlockTbl[pre].sLinkNo = oldNext;
  } else if (host >= 0) {
    // n was the top block: its old successor is the top block now.
    m_dwBlockNoTop = static_cast<DWORD>(oldNext);
  }
  e.wGabSize = static_cast<WORD>(room - room / 2);
  m_bChanged = 1;
  return 1;
}

// Last resort: places n at the end of the area and moves the end entry behind it. The free space
// put around n is derived from its node array size, so larger blocks get more room to grow. Fails
// with DICERR_NO_ROOM, before any change, when the disk space or a 16-bit gap does not suffice.
int CBlockInfo::Move(DWORD n, int pre, long growth, DWORD diskSpace) {
  if (!Valid(n)) return 0;
  tagBLOCKTBL& e = m_pBlockTbl[n];
  tagBLOCKTBL& end = m_pBlockTbl[m_dwBlockKosu];
  long oldUsed = static_cast<long>(GetBlockSize(n));
  long newUsed = oldUsed + growth;
  if (e.sLinkNo == static_cast<long>(m_dwBlockKosu)) {
    // n is the last block already: it stays last, with more room.
    long room = static_cast<long>(e.wBcSize) + growth;
    if (pre >= 0) room += m_pBlockTbl[pre].wGabSize;
    if (room < 0 || static_cast<long long>(diskSpace) <= growth + room || !FitsGab(room / 2) ||
        !FitsGab(room - room / 2)) {
      dSetLastError(DICERR_NO_ROOM);
      return 0;
    }
    if (pre >= 0) {
      tagBLOCKTBL& p = m_pBlockTbl[pre];
      p.wGabSize = static_cast<WORD>(room / 2);
      e.dwAddress =
          p.dwAddress + GetBlockSize(static_cast<DWORD>(pre)) + static_cast<DWORD>(room / 2);
    } else {
      e.dwAddress = m_dwBlockStart + static_cast<DWORD>(room / 2);
    }
    e.wGabSize = static_cast<WORD>(room - room / 2);
    end.dwAddress = e.dwAddress + static_cast<DWORD>(newUsed) + e.wGabSize;
    m_bChanged = 1;
    return 1;
  }
  if (static_cast<long long>(diskSpace) <= 2LL * newUsed) {
    dSetLastError(DICERR_NO_ROOM);
    return 0;
  }
  // The last block gives n room behind it. n is not last, so leaving the
  // chain does not change which block is.
  int last = -1;
  for (DWORD i = 0; i < m_dwBlockKosu; ++i) {
    if (i != n && m_pBlockTbl[i].sLinkNo == static_cast<long>(m_dwBlockKosu))
      last = static_cast<int>(i);
  }
  if (last < 0) return 0;
  long freed = pre >= 0 ? m_pBlockTbl[pre].wGabSize + oldUsed + e.wGabSize : 0;
  long room = static_cast<long>(m_pBlockTbl[last].wGabSize) + e.wBcSize + growth;
  if (room < 0 || !FitsGab(room / 2) || !FitsGab(room - room / 2) ||
      (pre >= 0 && !FitsGab(freed))) {
    dSetLastError(DICERR_NO_ROOM);
    return 0;
  }
  // n leaves the chain before it is appended: its old space becomes its predecessor's gap, or, if
  // n was on top, free space in front of the new top block.
  if (pre >= 0) {
    m_pBlockTbl[pre].wGabSize = static_cast<WORD>(freed);
    m_pBlockTbl[pre].sLinkNo = e.sLinkNo;
  } else {
    m_dwBlockNoTop = static_cast<DWORD>(e.sLinkNo);
  }
  tagBLOCKTBL& q = m_pBlockTbl[last];
  q.wGabSize = static_cast<WORD>(room / 2);
  e.dwAddress = q.dwAddress + GetBlockSize(static_cast<DWORD>(last)) + static_cast<DWORD>(room / 2);
  e.wGabSize = static_cast<WORD>(room - room / 2);
  q.sLinkNo = static_cast<short>(n);
  e.sLinkNo = static_cast<short>(m_dwBlockKosu);
  end.dwAddress = e.dwAddress + static_cast<DWORD>(newUsed) + e.wGabSize;
  m_bChanged = 1;
  return 1;
}

// Finds a place for a block whose size changed, trying the cheapest change first: shrink where it
// lies, share the neighbouring gaps, use the front space, use another block's gap, go to the end.
// The address may change even when the size did not, because a growth of 0 goes through Mixup, so
// read the address again afterwards.
int CBlockInfo::ManageMemory(const CDicBlock& block, DWORD diskSpace) {
  if (block.GetBlockNo() < 0) return 0;
  DWORD n = static_cast<DWORD>(block.GetBlockNo());
  if (!Valid(n) || n == m_dwBlockKosu) return 0;
  long growth = static_cast<long>(UsedSize(block)) - static_cast<long>(GetBlockSize(n));
  int pre = GetPreBlockNo(n);
  bool placed = false;
  // Freed bytes join the block's own gap: shrinking from 300 to 260 turns a gap of 20 into 60, and
  // the address stays.
  if (growth < 0 && FitsGab(m_pBlockTbl[n].wGabSize - growth)) {
    m_pBlockTbl[n].wGabSize = static_cast<WORD>(m_pBlockTbl[n].wGabSize - growth);
    placed = true;
  } else if (IsMixup(n, pre, growth)) {
    placed = Mixup(n, pre, growth) != 0;
  }
  if (!placed) {
    long newUsed = static_cast<long>(UsedSize(block));
    int host = -1;
    if (FrontSpace() >= newUsed) {
      placed = Absorb(n, pre, -1, growth) != 0;
    } else if ((host = GetAbsorbableNo(n, static_cast<DWORD>(newUsed))) >= 0) {
      placed = Absorb(n, pre, host, growth) != 0;
    }
    if (!placed && !Move(n, pre, growth, diskSpace)) return 0;
  }
  TakeSizes(n, block);
  return 1;
}

// Moves the first block in file order away from the front of the area, into another block's gap if
// one is large enough, else to the end. Its successor then becomes the top block. An index without
// blocks has nothing to move and counts as success.
int CBlockInfo::MoveTopBlock(DWORD diskSpace) {
  if (m_pBlockTbl == nullptr || m_dwBlockKosu == 0) return 1;
  DWORD top = m_dwBlockNoTop;
  DWORD used = GetBlockSize(top);
  // A single block has no other to go behind, so it and the end entry slide forward by the block's
  // own size, which keeps its gap unchanged. Here a diskSpace of 0 skips the room check.
  if (m_dwBlockKosu == 1 && top == 0) {
    if (diskSpace != 0 && diskSpace < used) {
      dSetLastError(DICERR_NO_ROOM);
      return 0;
    }
    m_pBlockTbl[0].dwAddress += used;
    m_pBlockTbl[1].dwAddress += used;
    m_bChanged = 1;
    return 1;
  }
  int host = GetAbsorbableNo(top, used);
  if (host >= 0 && Absorb(top, -1, host, 0)) return 1;
  return Move(top, -1, 0, diskSpace);
}

// Gap collection for one block: repositions it between its neighbours without changing the chain,
// and records its new sizes. kNoGapLayout reports that no layout fits the 16-bit gaps; 0 reports a
// bad number or missing room.
int CBlockInfo::RemakeBlockInfo(const CDicBlock& block, DWORD n) {
  if (!Valid(n) || n == m_dwBlockKosu) return 0;
  tagBLOCKTBL& e = m_pBlockTbl[n];
  long newUsed = static_cast<long>(UsedSize(block));
  if (n == m_dwBlockNoTop) {
    if (e.dwAddress != m_dwBlockStart) {
      long next = static_cast<long>(m_pBlockTbl[e.sLinkNo].dwAddress);
      // Rounds the start of the area up to the next 256-byte boundary: 1000 becomes 1024.
      long address = static_cast<long>((m_dwBlockStart + kAlign - 1) / kAlign * kAlign);
      // Keep the gap within its 16 bits: what does not fit stays free in
      // front of the block.
      if (next - newUsed - address > kMaxGab) {
        // With the next block at 70000 and 100 bytes used, the gap from 1024 would be 68876. The
        // address becomes 4608 instead, still aligned, and the gap 65292.
        address = (next - newUsed - kMaxGab + static_cast<long>(kAlign) - 1) / kAlign * kAlign;
      }
      // Rounding up can push the block into its successor; then it stays where it is.
      if (address + newUsed > next) address = static_cast<long>(e.dwAddress);
      if (!FitsGab(next - address - newUsed)) return kNoGapLayout;
      e.dwAddress = static_cast<DWORD>(address);
      e.wGabSize = static_cast<WORD>(next - address - newUsed);
    }
  } else {
    int pre = GetPreBlockNo(n);
    if (pre < 0) return 0;
    tagBLOCKTBL& p = m_pBlockTbl[pre];
    long dataEnd = static_cast<long>(p.dwAddress + GetBlockSize(static_cast<DWORD>(pre)));
    // Free bytes between the predecessor's data and the next block once n has its new size.
    long total = static_cast<long>(GetBlockSize(n)) + p.wGabSize + e.wGabSize - newUsed;
    long keep;
    if (total < 0) return 0;
    if (total <= kEvenSplitMax) {
      keep = total / 2;
    } else {
      long misalign = dataEnd % static_cast<long>(kAlign);
      // Leaves 256 to 511 bytes before n and starts it on a boundary: data ending at 1000 has a
      // remainder of 232, so keep is 280 and n starts at 1280. As keep is at most 511 and this
      // branch needs a total of at least 512, keep cannot exceed the total.
      keep = static_cast<long>(kAlign) + (misalign != 0 ? static_cast<long>(kAlign) - misalign : 0);
      // What n's gap cannot hold stays with p, in whole 256-byte steps so
      // that n keeps its alignment.
      if (total - keep > kMaxGab) {
        keep += (total - keep - kMaxGab + static_cast<long>(kAlign) - 1) / kAlign * kAlign;
      }
    }
    if (!FitsGab(keep) || !FitsGab(total - keep)) return kNoGapLayout;
    p.wGabSize = static_cast<WORD>(keep);
    e.dwAddress = static_cast<DWORD>(dataEnd + keep);
    e.wGabSize = static_cast<WORD>(total - keep);
  }
  TakeSizes(n, block);
  return 1;
}

// Trims the last block's gap, pulls the end entry back to match and returns the new end address.
// Without blocks the end address is returned as it stands.
DWORD CBlockInfo::CutLastGab() {
  if (m_pBlockTbl == nullptr) return 0;
  int last = GetPreBlockNo(m_dwBlockKosu);
  if (last < 0) return GetEndAddress();
  tagBLOCKTBL& q = m_pBlockTbl[last];
  if (q.wGabSize > kLastGabMax) q.wGabSize = kLastGabMax;
  m_pBlockTbl[m_dwBlockKosu].dwAddress =
      q.dwAddress + GetBlockSize(static_cast<DWORD>(last)) + q.wGabSize;
  m_bChanged = 1;
  return m_pBlockTbl[m_dwBlockKosu].dwAddress;
}

// Copies the entries with the end entry, the count and the top number. The changed flag is not
// part of the state.
void CBlockInfo::SaveState(State& state) const {
  state.count = m_dwBlockKosu;
  state.top = m_dwBlockNoTop;
  if (m_pBlockTbl == nullptr) {
    state.table.clear();
  } else {
    state.table.assign(m_pBlockTbl, m_pBlockTbl + m_dwBlockKosu + 1);
  }
}

int CBlockInfo::RestoreState(const State& state) {
  // A state saved while there was no table holds no entries and is refused here.
  if (state.table.size() != state.count + 1) return 0;
  if (m_pBlockTbl == nullptr || m_dwBlockKosu != state.count) {
    tagBLOCKTBL* table = new (std::nothrow) tagBLOCKTBL[state.count + 1];
    if (table == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    delete[] m_pBlockTbl;
    m_pBlockTbl = table;
  }
  memcpy(m_pBlockTbl, state.table.data(), sizeof(tagBLOCKTBL) * (state.count + 1));
  m_dwBlockKosu = state.count;
  m_dwBlockNoTop = state.top;
  // The file may hold what the index was before the restore, so the index has to be written again.
  m_bChanged = 1;
  return 1;
}

// Moves n to an address the caller chose, directly behind block after, or to the front when after
// is negative, and takes over the block's new sizes. The gaps are derived from the addresses; a
// negative one means an overlap and refuses the move. No error code is set on refusal.
int CBlockInfo::Relocate(DWORD n, DWORD address, int after, const CDicBlock& block) {
  if (!Valid(n) || n == m_dwBlockKosu || after == static_cast<long>(n) ||
      (after >= 0 && static_cast<DWORD>(after) >= m_dwBlockKosu)) {
    return 0;
  }
  // The move touches at most four entries (n, its predecessor, the block
  // it follows and the end entry): they are changed in place, each saved
  // first, and put back when the place does not fit. A store relocates a
  // block several times over an index of hundreds of entries.
  tagBLOCKTBL* t = m_pBlockTbl;
  struct Saved {
    long b;
    tagBLOCKTBL entry;
  };
  Saved saved[4];
  int savedCount = 0;
  // Saves an entry the first time it is touched, so each change must go through this call for fail
  // to undo it.
  auto edit = [&](long b) -> tagBLOCKTBL& {
    bool known = false;
    for (int i = 0; i < savedCount; ++i) known = known || saved[i].b == b;
    if (!known) saved[savedCount++] = {b, t[b]};
    return t[b];
  };
  // Restoring the entries is enough to undo the move, because the top number is kept in a local
  // until success.
  auto fail = [&]() {
    while (savedCount > 0) {
      --savedCount;
      t[saved[savedCount].b] = saved[savedCount].entry;
    }
    return 0;
  };
  const long end = static_cast<long>(m_dwBlockKosu);
  long top = static_cast<long>(m_dwBlockNoTop);
  // Reads the sizes at the moment of the call: for n it gives the old size while n is being taken
  // out and the new one once its entry has been updated.
  auto used = [&t](long b) {
    return static_cast<long>(t[b].wBcSize) + t[b].wBtLinkSize + t[b].wTailSize;
  };
  // Out of the chain: its place and gap fall to its predecessor (or to the
  // free space in front).
  long pre = GetPreBlockNo(n);
  long next = t[n].sLinkNo;
  if (pre >= 0) {
    // A predecessor that takes n again has its gap set below.
    long gap = static_cast<long>(t[pre].wGabSize) + used(n) + t[n].wGabSize;
    if (pre != after && !FitsGab(gap)) return fail();
    edit(pre).wGabSize = static_cast<WORD>(FitsGab(gap) ? gap : 0);
    edit(pre).sLinkNo = static_cast<short>(next);
  } else {
    top = next;
  }
  // Into the chain after `after`.
  long follower;
  if (after >= 0) {
    long hostEnd = static_cast<long>(t[after].dwAddress) + used(after);
    long gap = static_cast<long>(address) - hostEnd;
    if (!FitsGab(gap)) return fail();
    // Read after n has left the chain. If after was n's predecessor, its link already names n's
    // old successor; read earlier, n would become its own follower. The front case relies on the
    // updated top in the same way.
    follower = t[after].sLinkNo;
    edit(after).wGabSize = static_cast<WORD>(gap);
    edit(after).sLinkNo = static_cast<short>(n);
  } else {
    if (address < m_dwBlockStart) return fail();
    follower = top;
    top = static_cast<long>(n);
  }
  tagBLOCKTBL& moved = edit(static_cast<long>(n));
  moved.dwAddress = address;
  moved.wBcSize = block.GetBcSize();
  moved.wBtLinkSize = block.GetBtLinkSize();
  moved.wTailSize = block.GetTailSize();
  moved.sLinkNo = static_cast<short>(follower);
  long newEnd = static_cast<long>(address) + used(n);
  if (follower == end) {
    long areaEnd = static_cast<long>(t[end].dwAddress);
    // Behind the last block the area may grow or shrink: if n ends at 5000 and the area at 4800,
    // the end entry moves to 5000 and n gets no gap. The same happens when the remaining space is
    // too large for a gap field.
    if (newEnd >= areaEnd || !FitsGab(areaEnd - newEnd)) {
      edit(static_cast<long>(n)).wGabSize = 0;
      edit(end).dwAddress = static_cast<DWORD>(newEnd);
    } else {
      edit(static_cast<long>(n)).wGabSize = static_cast<WORD>(areaEnd - newEnd);
    }
  } else {
    long gap = static_cast<long>(t[follower].dwAddress) - newEnd;
    if (!FitsGab(gap)) return fail();
    edit(static_cast<long>(n)).wGabSize = static_cast<WORD>(gap);
  }
  m_dwBlockNoTop = static_cast<DWORD>(top);
  m_bChanged = 1;
  return 1;
}

int CBlockInfo::InsertBlockInfo(DWORD n, const BYTE* key, const CDicBlock& block) {
  // Adds a block right after n in key order but last in file order. The key must sort between
  // those of n and its next entry, or GetBlockNo will miss readings.
  if (!Valid(n) || n >= m_dwBlockKosu) return 0;
  DWORD count = m_dwBlockKosu;
  tagBLOCKTBL* table = new (std::nothrow) tagBLOCKTBL[count + 2]();
  if (table == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  memcpy(table, m_pBlockTbl, sizeof(tagBLOCKTBL) * (n + 1));
  memcpy(table + n + 2, m_pBlockTbl + n + 1, sizeof(tagBLOCKTBL) * (count - n));
  long inserted = static_cast<long>(n) + 1;
  long newEnd = static_cast<long>(count) + 1;
  for (DWORD i = 0; i <= count + 1; ++i) {
    if (i == static_cast<DWORD>(inserted)) continue;
    short& link = table[i].sLinkNo;
    // Numbers above n move up by one, and whoever led to the end entry now leads to the new block.
    // With 3 blocks and n = 0, link 2 becomes 3, while link 3 becomes 4 and then 1. The end
    // entry's -1 stays.
    if (link > static_cast<long>(n)) ++link;
    // The new block is the last in file order.
    if (link == newEnd) link = static_cast<short>(inserted);
  }
  if (m_dwBlockNoTop > n) ++m_dwBlockNoTop;
  DWORD endAddress = table[newEnd].dwAddress;
  tagBLOCKTBL& e = table[inserted];
  size_t length = key != nullptr ? strnlen(reinterpret_cast<const char*>(key), kBlockKeySize) : 0;
  if (length != 0) memcpy(e.abyIndex, key, length);
  e.dwAddress = endAddress;
  e.wBcSize = block.GetBcSize();
  e.wBtLinkSize = block.GetBtLinkSize();
  e.wTailSize = block.GetTailSize();
  // The new block gets a gap as large as its node array, and the end entry moves behind that gap.
  e.wGabSize = e.wBcSize;
  e.sLinkNo = static_cast<short>(newEnd);
  table[newEnd].dwAddress = endAddress + UsedSize(block) + e.wGabSize;
  delete[] m_pBlockTbl;
  m_pBlockTbl = table;
  m_dwBlockKosu = count + 1;
  m_bChanged = 1;
  return 1;
}

// Removes at most one block without links and tails per call and returns 1 if it did. Block 0 is
// kept, so the index does not lose its lowest key. Its numbers shift, so current is corrected to
// follow its block.
int CBlockInfo::DeleteNoUseBlock(DWORD& current) {
  if (m_pBlockTbl == nullptr || m_dwBlockKosu <= 1) return 0;
  long removed = -1;
  long emptyTop = -1;
  for (DWORD n = 1; n < m_dwBlockKosu && removed < 0; ++n) {
    const tagBLOCKTBL& e = m_pBlockTbl[n];
    if (e.wBtLinkSize != 0 || e.wTailSize != 0) continue;
    int pre = GetPreBlockNo(n);
    if (pre < 0) {
      // The top block has no predecessor to take its space. It is removed if no other block
      // qualifies, and its space then becomes free space in front.
      emptyTop = static_cast<long>(n);
      continue;
    }
    long grown = m_pBlockTbl[pre].wGabSize + static_cast<long>(GetBlockSize(n)) + e.wGabSize;
    // A predecessor whose gap cannot take the space keeps the block.
    if (!FitsGab(grown)) continue;
    m_pBlockTbl[pre].wGabSize = static_cast<WORD>(grown);
    removed = static_cast<long>(n);
  }
  if (removed < 0) removed = emptyTop;
  if (removed < 0) return 0;
  long successor = m_pBlockTbl[removed].sLinkNo;
  // Links to the removed block skip to its successor, then numbers above it drop by one. With
  // block 2 removed and successor 5, link 2 becomes 4, link 3 becomes 2 and link 1 stays.
  auto renumber = [removed, successor](long link) {
    if (link == removed) link = successor;
    return link > removed ? link - 1 : link;
  };
  m_dwBlockNoTop = static_cast<DWORD>(renumber(static_cast<long>(m_dwBlockNoTop)));
  // The count includes the end entry, which moves down with the blocks.
  memmove(m_pBlockTbl + removed, m_pBlockTbl + removed + 1,
          sizeof(tagBLOCKTBL) * (m_dwBlockKosu - static_cast<DWORD>(removed)));
  --m_dwBlockKosu;
  for (DWORD i = 0; i <= m_dwBlockKosu; ++i) {
    short& link = m_pBlockTbl[i].sLinkNo;
    if (link >= 0) link = static_cast<short>(renumber(link));
  }
  if (static_cast<long>(current) > removed) --current;
  m_bChanged = 1;
  return 1;
}

// --- New indexes ----------------------------------------------------------------

int CBlockInfo::SetResBlockInfo(const BYTE* keyTable) {
  // The table is a run of 16-byte key records closed by one whose first byte is 0; a key may fill
  // its record without a terminator. The records must be in ascending order, as lookups rely on
  // it.
  if (keyTable == nullptr) return 0;
  DWORD count = 0;
  while (keyTable[count * kResKeySize] != 0) ++count;
  if (!MakeBlockInfo(count)) return 0;
  for (DWORD n = 0; n < count; ++n) {
    const BYTE* key = keyTable + n * kResKeySize;
    size_t length = strnlen(reinterpret_cast<const char*>(key), kResKeySize);
    memcpy(m_pBlockTbl[n].abyIndex, key, length);
  }
  return 1;
}

// Makes n empty blocks whose file order equals their number order, the last one linked to the end
// entry. Addresses and keys stay zero, so the caller has to set them before the blocks can be
// used.
int CBlockInfo::MakeBlockInfo(DWORD n) {
  if (!MakeEmpty(n)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  for (DWORD i = 0; i < n; ++i) {
    tagBLOCKTBL& e = m_pBlockTbl[i];
    e.wBcSize = kNewBcSize;
    e.wGabSize = kNewGabSize;
    e.sLinkNo = static_cast<short>(i + 1);
  }
  m_dwBlockNoTop = 0;
  m_bChanged = 1;
  return 1;
}
