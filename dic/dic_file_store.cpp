// Storing records: a changed record goes back into its block, a full block
// is split, the tables in front of the block area grow and push the blocks
// in their way elsewhere, and two maintenance walks squeeze out free space
// and split large blocks.
//
// Crash safety. A store is one transaction over the file: while it runs,
// no write lands on the bytes that the file on disk still uses for its
// blocks (the extents the block index named when the store began). A
// changed block that the block index would place over its own old bytes is
// placed in free space instead; then the tables, the block index and last
// the dictionary header are written. A write that fails part way leaves
// the old blocks where the old index names them, so the file opens with
// every word stored before. The index is the commit point of the blocks:
// a header left behind by a cut-off store is corrected from the index when
// the file opens (CBlockInfo::Read). Growing a table area in front of the
// block area first moves the blocks in the way and commits that, then
// writes each moved table past its old area and names it there, the last
// table first. What the layout cannot describe is free space of more than
// 64 KB between two blocks (gaps are 16-bit): a block whose departure
// would leave such a hole first gets a neighbour moved into it; when no
// block fits, it is placed where the block index puts it, over its old
// bytes (GetUnsafePlacements counts these).
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"

namespace {

// Bits of a wide part-of-speech row that a store keeps from the stored row
// (the rest of the first five bytes comes from the words).
constexpr BYTE kRowMask[kDicHinOrSize] = {0xFE, 0xEF, 0xFF, 0xFF, 0xFB};
// Blocks that the extension walk splits.
constexpr WORD kExtendTailSize = 10240;
constexpr WORD kExtendLinkSize = 5120;
constexpr int kPercent = 100;

size_t Length(const BYTE* s) { return strnlen(reinterpret_cast<const char*>(s), kMaxYomiLen + 1); }

}  // namespace

// --- Transactions ------------------------------------------------------------------

void CDicFile::BeginStore() {
  const tagBLOCKTBL* table = m_BlockInfo.GetBlockTbl();
  const DWORD count = table != nullptr ? m_BlockInfo.GetBlockKosu() : 0;
  // Filled in place: every store takes the extents of the whole index.
  m_Committed.resize(count);
  std::pair<DWORD, DWORD>* out = m_Committed.data();
  auto extent = [table](DWORD n) {
    const tagBLOCKTBL& e = table[n];
    return std::make_pair(e.dwAddress, e.dwAddress + (static_cast<DWORD>(e.wBcSize) +
                                                      e.wBtLinkSize + e.wTailSize));
  };
  // The chain of the layout from the top block runs in address order in a
  // sound file, which then needs no sort; any other chain gives way to the
  // index's order.
  DWORD taken = 0;
  for (long b = count != 0 ? static_cast<long>(m_BlockInfo.GetBlockNoTop()) : -1;
       b >= 0 && static_cast<DWORD>(b) < count && taken < count; b = table[b].sLinkNo) {
    const auto place = extent(static_cast<DWORD>(b));
    if (taken != 0 && out[taken - 1] >= place) break;
    out[taken++] = place;
  }
  const bool chained = taken == count;
  if (!chained) {
    for (DWORD n = 0; n < count; ++n) out[n] = extent(n);
  }
  // The chain's extents came in address order.
  m_bCommittedSorted = chained;
  if (!m_bInStore) {
    m_wCommittedHinOrKosu = m_DicHeader.GetHinOrKosu();
    m_wCommittedNionDaSize = m_DicHeader.GetNionDaSize();
    m_wCommittedNionKosu = m_DicHeader.GetNionKosu();
  }
  m_bInStore = 1;
}

void CDicFile::EndStore() {
  m_Committed.clear();
  m_bInStore = 0;
}

const std::vector<std::pair<DWORD, DWORD>>& CDicFile::SortedCommitted() {
  if (!m_bCommittedSorted && !std::is_sorted(m_Committed.begin(), m_Committed.end())) {
    std::sort(m_Committed.begin(), m_Committed.end());
  }
  m_bCommittedSorted = true;
  return m_Committed;
}

int CDicFile::IsSafePlace(DWORD n) const {
  if (!m_bInStore) return 1;
  tagBLOCKTBL entry;
  if (!m_BlockInfo.GetBlockInfo(n, &entry)) return 0;
  return IsSafeExtent(entry.dwAddress, entry.dwAddress + m_BlockInfo.GetBlockSize(n));
}

int CDicFile::IsSafeExtent(DWORD from, DWORD to) const {
  if (!m_bInStore) return 1;
  for (const auto& used : m_Committed) {
    if (from < used.second && used.first < to) return 0;
  }
  return 1;
}

int CDicFile::SafeRelocate(const CDicBlock& block, DWORD minAddress, bool splitHole,
                           CBlockInfo::State* undo) {
  if (block.GetBlockNo() < 0) return 0;
  DWORD n = static_cast<DWORD>(block.GetBlockNo());
  DWORD count = m_BlockInfo.GetBlockKosu();
  const tagBLOCKTBL* t = m_BlockInfo.GetBlockTbl();
  if (t == nullptr || n >= count) return 0;
  unsigned long long size = static_cast<unsigned long long>(block.GetBcSize()) +
                            block.GetBtLinkSize() + block.GetTailSize();
  DWORD start = std::max(m_BlockInfo.GetBlockStart(), minAddress);

  // The free stretches of the new layout without n, each after a block (or
  // in front, -1), less what the file on disk still uses (its extents do
  // not overlap), in address order.
  struct Place {
    unsigned long long from, to;  // to == kOpen: beyond the end
    int after;
  };
  constexpr unsigned long long kOpen = ~0ULL;
  const auto& committed = SortedCommitted();
  auto walk = [&](auto&& sink) {
    const tagBLOCKTBL* table = m_BlockInfo.GetBlockTbl();
    // The stretches come in address order in a sound file: the search for
    // the first extent that ends past a stretch's start goes on from where
    // the last one found it.
    auto found = committed.begin();
    unsigned long long foundFor = 0;
    auto add = [&](unsigned long long from, unsigned long long to, int after) {
      from = std::max<unsigned long long>(from, start);
      // A stretch too small for the block holds no place: the search for
      // its extents is skipped (the next stretch's search goes on from the
      // last one made, which it still may).
      if (to != kOpen && (to <= from || to - from < size)) return;
      auto endsAtOrBefore = [](const std::pair<DWORD, DWORD>& e, unsigned long long at) {
        return e.second <= at;
      };
      auto used = found;
      if (from < foundFor) {
        used = std::lower_bound(committed.begin(), committed.end(), from, endsAtOrBefore);
      } else {
        while (used != committed.end() && endsAtOrBefore(*used, from)) ++used;
      }
      found = used;
      foundFor = from;
      for (; from < to; ++used) {
        unsigned long long pieceEnd =
            used == committed.end() ? to : std::min<unsigned long long>(used->first, to);
        if (pieceEnd > from && (pieceEnd == kOpen || pieceEnd - from >= size)) {
          sink(Place{from, pieceEnd, after});
        }
        if (used == committed.end()) break;
        from = std::max<unsigned long long>(from, used->second);
      }
    };
    unsigned long long previousEnd = m_BlockInfo.GetBlockStart();
    int after = -1;
    long b = static_cast<long>(m_BlockInfo.GetBlockNoTop());
    for (DWORD steps = 0; b >= 0 && b < static_cast<long>(count) && steps <= count; ++steps) {
      if (static_cast<DWORD>(b) != n) {
        add(previousEnd, table[b].dwAddress, after);
        previousEnd = static_cast<unsigned long long>(table[b].dwAddress) +
                      m_BlockInfo.GetBlockSize(static_cast<DWORD>(b));
        after = static_cast<int>(b);
      }
      b = table[b].sLinkNo;
    }
    add(previousEnd, kOpen, after);
  };
  // The tightest stretch first (the earlier of equal ones); the end of the
  // file last.
  auto tighter = [](const Place& x, const Place& y) {
    if ((x.to == kOpen) != (y.to == kOpen)) return y.to == kOpen;
    return x.to - x.from < y.to - y.from;
  };

  // A place is checked before the block goes there (Relocate puts it at
  // the address with the block's sizes, and changes nothing when it
  // fails): a try that fails leaves the index as it was, and no copy of
  // the index is needed to put it back.
  auto take = [&](const Place& p) {
    unsigned long long tries[2] = {p.from, p.to == kOpen ? p.from : p.to - size};
    for (int k = 0; k < (tries[1] != tries[0] ? 2 : 1); ++k) {
      unsigned long long address = tries[k];
      if (address > 0xFFFFFFFFULL - size) continue;
      if (!IsSafeExtent(static_cast<DWORD>(address), static_cast<DWORD>(address + size))) {
        continue;
      }
      if (m_BlockInfo.Relocate(n, static_cast<DWORD>(address), p.after, block)) return true;
    }
    return false;
  };
  // The first place of that order nearly always takes the block: it is
  // found in one walk, and the places are listed and put in order only
  // when it does not (a failed try leaves the index as it was, so the
  // second walk finds the same places).
  Place best{};
  bool any = false;
  walk([&](const Place& p) {
    if (!any || tighter(p, best)) best = p;
    any = true;
  });
  if (any) {
    if (take(best)) return 1;
    std::vector<Place> places;
    places.reserve(2 * count + 2);
    walk([&](const Place& p) { places.push_back(p); });
    std::stable_sort(places.begin(), places.end(), tighter);
    for (size_t i = 1; i < places.size(); ++i) {
      if (take(places[i])) return 1;
    }
  }
  // The index as it was when the relocation began, which no try changed,
  // for the caller to put back after what follows.
  if (undo != nullptr) m_BlockInfo.SaveState(*undo);
  // The free space around n may be too large for the gap that would hold
  // it once n leaves: another block moved into it splits it.
  if (splitHole && SplitHoleAround(n)) return SafeRelocate(block, minAddress, false);
  return 0;
}

int CDicFile::IsCommittedPlace(DWORD n) {
  tagBLOCKTBL entry;
  if (!m_BlockInfo.GetBlockInfo(n, &entry)) return 0;
  std::pair<DWORD, DWORD> place(entry.dwAddress, entry.dwAddress + m_BlockInfo.GetBlockSize(n));
  const auto& committed = SortedCommitted();
  return std::binary_search(committed.begin(), committed.end(), place) ? 1 : 0;
}

int CDicFile::SplitHoleAround(DWORD n) {
  const long kGapMax = 0xFFFF;
  const int kFillers = 4;
  DWORD count = m_BlockInfo.GetBlockKosu();
  if (n >= count) return 0;
  auto used = [this](DWORD b) { return static_cast<long>(m_BlockInfo.GetBlockSize(b)); };
  std::unique_ptr<CDicBlock> scratch;
  int moved = 0;
  for (int round = 0; round < kFillers; ++round) {
    // The free space on either side of n, up to the blocks next to it.
    const tagBLOCKTBL* t = m_BlockInfo.GetBlockTbl();
    int pre = m_BlockInfo.GetPreBlockNo(n);
    if (pre < 0) return moved;  // in front of the top block: no gap to fill
    long start = static_cast<long>(t[n].dwAddress);
    long size = used(n);
    long next = t[n].sLinkNo;
    long left = start - (static_cast<long>(t[pre].dwAddress) + used(static_cast<DWORD>(pre)));
    long right = static_cast<long>(t[next < 0 ? count : next].dwAddress) - (start + size);
    if (left + size + right <= kGapMax) return moved;
    // A block the file on disk holds where the index has it goes right
    // against n's old place, on the larger side that takes it.
    bool placed = false;
    for (int side = 0; side < 2 && !placed; ++side) {
      bool toLeft = (side == 0) == (left >= right);
      long room = toLeft ? left : right;
      for (DWORD m = 0; m < count && !placed; ++m) {
        long bytes = used(m);
        if (m == n || static_cast<long>(m) == pre || bytes > room || room - bytes > kGapMax ||
            !IsCommittedPlace(m)) {
          continue;
        }
        if (!scratch) {
          scratch.reset(new (std::nothrow) CDicBlock(m_DicHeader.GetFixedWord(DICHDR_BC_LIMIT),
                                                     m_DicHeader.GetFixedWord(DICHDR_BTLINK_LIMIT),
                                                     m_DicHeader.GetFixedWord(DICHDR_TAIL_LIMIT)));
          if (!scratch || !scratch->InitBlock(-1)) return moved;
        }
        if (!ReadBlock(*scratch, static_cast<int>(m), 1)) return moved;
        CBlockInfo::State state;
        m_BlockInfo.SaveState(state);
        DWORD address = static_cast<DWORD>(toLeft ? start - bytes : start + size);
        int host = toLeft ? pre : static_cast<int>(n);
        if (!m_BlockInfo.Relocate(m, address, host, *scratch) || !IsSafePlace(m)) {
          m_BlockInfo.RestoreState(state);
          continue;
        }
        if (!SaveBlock(*scratch)) {
          m_BlockInfo.RestoreState(state);
          return moved;
        }
        if (m_Block.GetBlockNo() == static_cast<int>(m) && !m_Block.GetTail().IsLoaded()) {
          m_Block.SetBlockNo(-1);
        }
        placed = true;
        ++moved;
      }
    }
    if (!placed) return moved;
  }
  return moved;
}

int CDicFile::PlaceBlock(const CDicBlock& block) {
  DWORD n = static_cast<DWORD>(block.GetBlockNo());
  DWORD disk = GetDiskSpace();
  if (!m_bInStore) return m_BlockInfo.ManageMemory(block, disk);
  // In a store the block goes to free space that the file on disk does not
  // use, the tightest first; the index's own choice when that is such
  // space too. The relocation copies the index for the undo only when it
  // finds no place.
  CBlockInfo::State before;
  if (SafeRelocate(block, m_BlockInfo.GetBlockStart(), true, &before)) return 1;
  m_BlockInfo.RestoreState(before);
  if (m_BlockInfo.ManageMemory(block, disk)) {
    if (IsSafePlace(n)) return 1;
    m_BlockInfo.RestoreState(before);
  }
  const DicError error = DicLastError();
  // No free place keeps the old state intact: the block goes where the
  // index puts it.
  if (!m_BlockInfo.ManageMemory(block, disk)) {
    if (dGetLastError() == DICERR_NONE) dSetLastError(error);
    return 0;
  }
  ++m_dwUnsafePlacements;
  return 1;
}

int CDicFile::EnsureSafePlace(const CDicBlock& block) {
  if (IsSafePlace(static_cast<DWORD>(block.GetBlockNo()))) return 1;
  if (!SafeRelocate(block, m_BlockInfo.GetBlockStart())) ++m_dwUnsafePlacements;
  return 1;
}

int CDicFile::SaveBlock(CDicBlock& block) {
  tagBLOCKTBL entry;
  if (block.GetBlockNo() < 0 ||
      !m_BlockInfo.GetBlockInfo(static_cast<DWORD>(block.GetBlockNo()), &entry)) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  WillWrite(entry.dwAddress, static_cast<DWORD>(entry.wBcSize) + entry.wBtLinkSize + entry.wTailSize);
  return block.Save(*this, entry, 1);
}

int CDicFile::WriteHeaderWithList(const tagDICTABLEENTRY* list) {
  // The counts of the tables as the file holds them until the store's own
  // commit writes the tables.
  tagDICTABLEENTRY now[kDicTableCount];
  WORD hinOr = m_DicHeader.GetHinOrKosu();
  WORD nionSize = m_DicHeader.GetNionDaSize();
  WORD nion = m_DicHeader.GetNionKosu();
  for (int i = 0; i < kDicTableCount; ++i) {
    now[i] = {m_DicHeader.GetTableOffset(i), m_DicHeader.GetTableSize(i)};
    m_DicHeader.SetTableEntry(i, list[i].dwOffset, list[i].dwSize);
  }
  m_DicHeader.SetHinOrKosu(m_wCommittedHinOrKosu);
  m_DicHeader.SetNionDaSize(m_wCommittedNionDaSize);
  m_DicHeader.SetNionKosu(m_wCommittedNionKosu);
  m_DicHeader.SetBlockKosu(m_BlockInfo.GetBlockKosu());
  m_DicHeader.SetBlockNoTop(m_BlockInfo.GetBlockNoTop());
  int ok = m_DicHeader.SetDicTable(*this, m_DicHeader, DICTBL_HEADER);
  for (int i = 0; i < kDicTableCount; ++i) {
    m_DicHeader.SetTableEntry(i, now[i].dwOffset, now[i].dwSize);
  }
  m_DicHeader.SetHinOrKosu(hinOr);
  m_DicHeader.SetNionDaSize(nionSize);
  m_DicHeader.SetNionKosu(nion);
  return ok;
}

int CDicFile::CommitStore(bool goesOn) {
  m_DicHeader.SetUpdateFlag(1);
  m_DicHeader.SetBlockKosu(m_BlockInfo.GetBlockKosu());
  m_DicHeader.SetBlockNoTop(m_BlockInfo.GetBlockNoTop());
  m_DicHeader.SetHinOrKosu(m_HinOrTbl.GetHinOrKosu());
  m_DicHeader.SetNionDaSize(m_Nion.GetNionDaSize());
  m_DicHeader.SetNionKosu(m_Nion.GetNionKosu());
  // The tables first (they are summaries, read again at every open), then
  // the block index that names the new blocks, then the header.
  if (!m_DicHeader.SetDicTable(*this, m_Ichion, DICTBL_ICHION)) return 0;
  if (!m_DicHeader.SetDicTable(*this, m_Nion, DICTBL_NION)) return 0;
  if (!m_DicHeader.SetDicTable(*this, m_HinOrTbl, DICTBL_HINOR)) return 0;
  if (!m_DicHeader.WriteHinOrLen(*this)) return 0;
  if (!m_DicHeader.SetDicTable(*this, m_BlockInfo, DICTBL_BLOCK_INFO)) return 0;
  if (!m_DicHeader.SetDicTable(*this, m_DicHeader, DICTBL_HEADER)) return 0;
  m_wCommittedHinOrKosu = m_DicHeader.GetHinOrKosu();
  m_wCommittedNionDaSize = m_DicHeader.GetNionDaSize();
  m_wCommittedNionKosu = m_DicHeader.GetNionKosu();
  if (m_bInStore && goesOn) BeginStore();
  return 1;
}

void CDicFile::RecoverAfterFailedStore() {
  const DicError error = DicLastError();
  ResetRecord();
  m_Block.SetBlockNo(-1);
  if (IsOpen() && m_bLoaded && !LoadTables()) {
    m_bLoaded = 0;
    Close();
  }
  dSetLastError(error);
}

DWORD CDicFile::GetDiskSpace() {
  DWORD high = 0, low = 0;
  if (!dGetDiskFreeSpace(reinterpret_cast<const char*>(GetFileName()), &high, &low)) {
    dSetLastError(dConvertErrorCode());
    return 0;
  }
  return high != 0 ? 0xFFFFFFFFu : low;
}

// --- Table growth -------------------------------------------------------------------

int CDicFile::MoveTopBlocks() {
  std::unique_ptr<CDicBlock> scratch(new (std::nothrow) CDicBlock(
      m_DicHeader.GetFixedWord(DICHDR_BC_LIMIT), m_DicHeader.GetFixedWord(DICHDR_BTLINK_LIMIT),
      m_DicHeader.GetFixedWord(DICHDR_TAIL_LIMIT)));
  if (!scratch || !scratch->InitBlock(-1)) return FailWith(DICERR_NO_MEMORY);
  DWORD start = m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA);
  m_BlockInfo.SetBlockStart(start);
  for (DWORD moves = 0; moves <= 2 * m_BlockInfo.GetBlockKosu() + 2; ++moves) {
    DWORD top = m_BlockInfo.GetBlockNoTop();
    tagBLOCKTBL entry;
    if (m_BlockInfo.GetBlockKosu() == 0 || !m_BlockInfo.GetBlockInfo(top, &entry)) return 1;
    if (entry.dwAddress >= start) return 1;
    if (!ReadBlock(*scratch, static_cast<int>(top), 1)) return 0;
    CBlockInfo::State before;
    m_BlockInfo.SaveState(before);
    // A place that still lies below the start (the gap of another block in
    // the way) would only have to be left again: the walk would go round.
    tagBLOCKTBL placed;
    bool moved = m_BlockInfo.MoveTopBlock(GetDiskSpace()) && IsSafePlace(top) &&
                 m_BlockInfo.GetBlockInfo(top, &placed) && placed.dwAddress >= start;
    if (!moved) {
      m_BlockInfo.RestoreState(before);
      moved = SafeRelocate(*scratch, start) != 0;
    }
    if (!moved) {
      m_BlockInfo.RestoreState(before);
      if (!m_BlockInfo.MoveTopBlock(GetDiskSpace())) return 0;
      ++m_dwUnsafePlacements;
    }
    if (!SaveBlock(*scratch)) return 0;
    // A block in memory that reads its contents from the file one by one
    // would read them at the old place.
    if (m_Block.GetBlockNo() == static_cast<int>(top) && !m_Block.GetTail().IsLoaded()) {
      m_Block.SetBlockNo(-1);
    }
  }
  return FailWith(DICERR_NO_ROOM);
}

namespace {

void TableList(const CDicHeader& header, tagDICTABLEENTRY* list) {
  for (int i = 0; i < kDicTableCount; ++i) {
    list[i] = {header.GetTableOffset(i), header.GetTableSize(i)};
  }
}

}  // namespace

int CDicFile::FitTableSize(int n, DWORD needed) {
  // A table whose area has free room behind it (the areas behind moved,
  // and a store was cut off before the table grew) takes that room first.
  DWORD size = m_DicHeader.GetTableSize(n);
  if (needed < size) return 0;
  int next =
      n == DICTBL_NION ? DICTBL_HINOR : (n == DICTBL_HINOR ? DICTBL_BLOCK_INFO : DICTBL_BLOCK_AREA);
  DWORD offset = m_DicHeader.GetTableOffset(n);
  DWORD room =
      m_DicHeader.GetTableOffset(next) > offset ? m_DicHeader.GetTableOffset(next) - offset : 0;
  DWORD grown = (needed / kDicTableGrowStep + 1) * kDicTableGrowStep;
  if (grown > room || grown <= size) return 0;
  m_DicHeader.SetTableEntry(n, offset, grown);
  return 1;
}

int CDicFile::GrowTables(const tagDICTABLEENTRY* before) {
  // A table that the one in front of it grows into moves past its own old
  // area (in 1024-byte steps, as far as it must), so that it can be
  // written at its new place while the file still names the old one; what
  // lies between two tables then is room for the first to grow into.
  DWORD end = before[DICTBL_NION].dwOffset + m_DicHeader.GetTableSize(DICTBL_NION);
  for (int n : {DICTBL_HINOR, DICTBL_BLOCK_INFO}) {
    DWORD offset = before[n].dwOffset;
    DWORD size = m_DicHeader.GetTableSize(n);
    if (end > offset) offset = std::max(end, before[n].dwOffset + before[n].dwSize);
    m_DicHeader.SetTableEntry(n, offset, size);
    end = offset + size;
  }
  m_DicHeader.SetTableEntry(DICTBL_BLOCK_AREA, std::max(end, before[DICTBL_BLOCK_AREA].dwOffset),
                            0);
  m_BlockInfo.SetBlockStart(m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA));
  if (!MoveTopBlocks()) return 0;
  // The blocks moved out of the way, named under the table list on disk.
  tagDICTABLEENTRY disk[kDicTableCount];
  memcpy(disk, before, sizeof disk);
  if (!m_BlockInfo.Write(*this, disk[DICTBL_BLOCK_INFO].dwOffset, disk[DICTBL_BLOCK_INFO].dwSize) ||
      !WriteHeaderWithList(disk)) {
    return 0;
  }
  BeginStore();
  // The tables that move, the last first, each written at its new place
  // and then named there: the new place lies past its old area, in what
  // the block area or the table behind it (moved first) left free.
  auto moveTable = [&](int n, CDicData& table, tagDICTABLEENTRY& entry) {
    DWORD offset = m_DicHeader.GetTableOffset(n);
    DWORD size = m_DicHeader.GetTableSize(n);
    if (offset == entry.dwOffset) return true;
    if (!table.Write(*this, offset, size)) return false;
    entry = {offset, size};
    return WriteHeaderWithList(disk) != 0;
  };
  if (!moveTable(DICTBL_BLOCK_INFO, m_BlockInfo, disk[DICTBL_BLOCK_INFO]) ||
      !moveTable(DICTBL_HINOR, m_HinOrTbl, disk[DICTBL_HINOR])) {
    return 0;
  }
  // The grown sizes and the new start of the block area.
  TableList(m_DicHeader, disk);
  if (!WriteHeaderWithList(disk)) return 0;
  BeginStore();
  return 1;
}

// --- Storing a record -----------------------------------------------------------------

int CDicFile::AppendWordEnd(const BYTE* reading, const CDicRecord* stored) {
  tagDICTABLEENTRY before[kDicTableCount];
  TableList(m_DicHeader, before);
  bool grew = false;
  DWORD rows = m_HinOrTbl.GetHinOrLen() * m_HinOrTbl.GetHinOrKosu();
  FitTableSize(DICTBL_NION, m_Nion.GetTableSize());
  FitTableSize(DICTBL_HINOR, rows);
  while (m_DicHeader.CheckTopBlockMove(m_Nion.GetTableSize(), DICTBL_NION)) grew = true;
  while (m_DicHeader.CheckTopBlockMove(rows, DICTBL_HINOR)) grew = true;
  if (grew && !GrowTables(before)) return 0;

  if (!PlaceBlock(m_Block) || !SaveBlock(m_Block)) return 0;
  if (Length(reading) == 1) {
    m_Ichion.ChangeIchion(
        reading[0], stored != nullptr ? static_cast<WORD>(stored->GetHinOrNo()) : kDicIchionNone);
    m_Ichion.ChangeAppInfo(reading[0], stored != nullptr ? stored->GetAppInfo() : 0);
  }
  return CommitStore();
}

int CDicFile::StoreRecord(CDicRecord& record, const BYTE* reading, bool outside) {
  size_t length = Length(reading);
  if (length == 0 || length > static_cast<size_t>(kMaxYomiLen)) {
    return FailWith(length == 0 ? DICERR_BAD_ARGUMENT : DICERR_YOMI_TOO_LONG);
  }
  if (!ReadBlock(reading, 1)) return 0;

  // A record without words leaves its block and the tables.
  if (!outside && record.GetCont().GetTangoCount() == 0) {
    if (length == 2) m_Nion.Delete(reading, m_Code);
    if (!m_Block.DeleteRecord(record.GetKey(), m_Code)) return 0;
    return AppendWordEnd(reading, nullptr);
  }

  // The part-of-speech summary row.
  BYTE summary[kDicHinOrSize];
  // The words' parts of speech and the record's row number come from the
  // block: when they do not expand, the record is damaged.
  if (!record.GetCont().GetHinSowa(summary)) return FailDamaged();
  DWORD width = m_HinOrTbl.GetHinOrLen();
  if (!outside && width < kDicHinOrSize) {
    if (!m_HinOrTbl.ExpandHinsiOrLen(kDicHinOrSize)) return 0;
    m_DicHeader.SetFixedWord(DICHDR_HINOR_WIDTH, static_cast<WORD>(kDicHinOrSize));
    width = kDicHinOrSize;
  }
  std::vector<BYTE> row(std::max<DWORD>(width, kDicHinOrSize), 0);
  memcpy(row.data(), summary, kDicHinOrSize);
  if (!outside && width > kDicHinOrSize) {
    std::vector<BYTE> old(width, 0);
    if (record.IsBtLinkExist() && record.GetHinOrNo() >= 0 &&
        !m_HinOrTbl.GetHinOrRow(static_cast<DWORD>(record.GetHinOrNo()), old.data())) {
      return FailDamaged();
    }
    for (DWORD k = 0; k < width; ++k) {
      row[k] = k < kDicHinOrSize
                   ? static_cast<BYTE>((old[k] & ~kRowMask[k]) | (summary[k] & kRowMask[k]))
                   : old[k];
    }
  }
  DWORD index = 0;
  if (!m_HinOrTbl.AddHinOr(index, row.data())) {
    if (dGetLastError() != DICERR_NO_MEMORY) dSetLastError(DICERR_NONE);
    return 0;
  }
  record.SetHinOrNo(static_cast<short>(index));
  m_DicHeader.SetHinOrKosu(m_HinOrTbl.GetHinOrKosu());
  if (length == 2) {
    if (!m_Nion.Append(reading, m_Code, static_cast<WORD>(index), record.GetAppInfo(),
                       (record.GetFlag() & 0x1F) != 0)) {
      return 0;
    }
    m_DicHeader.SetNionDaSize(m_Nion.GetNionDaSize());
    m_DicHeader.SetNionKosu(m_Nion.GetNionKosu());
  }

  // Into the block; a full block is split and the store tried again.
  BYTE lastSplit[kBlockKeyBufferSize] = {};
  bool split = false;
  int fill = outside ? 1 : 0;
  for (;;) {
    int full = 0;
    if (m_Block.AppendRecord(record, m_Code, &full)) break;
    if (!full) return 0;
    DWORD n = static_cast<DWORD>(m_Block.GetBlockNo());
    if (!DivideBlockInner(n, fill)) {
      if (dGetLastError() != DICERR_BLOCK_FULL ||
          m_BlockInfo.GetBlockKosu() < m_DicHeader.GetFixedWord(DICHDR_BLOCK_LIMIT)) {
        return 0;
      }
      if (!m_BlockInfo.DeleteNoUseBlock(n)) return FailWith(DICERR_BLOCK_FULL);
      m_DicHeader.SetBlockKosu(m_BlockInfo.GetBlockKosu());
      m_DicHeader.SetBlockNoTop(m_BlockInfo.GetBlockNoTop());
      if (!DivideBlockInner(n, fill)) return 0;
    }
    BYTE next[kBlockKeyBufferSize] = {};
    m_BlockInfo.GetBlockIndex(n + 1, next);
    if (split && memcmp(next, lastSplit, kBlockKeySize) == 0) return FailWith(DICERR_BLOCK_FULL);
    memcpy(lastSplit, next, sizeof next);
    split = true;
    m_Block.SetBlockNo(-1);
    if (!ReadBlock(reading, 1)) return 0;
  }
  if (outside) {
    m_Record.SetAppInfo(record.GetAppInfo());
    m_Record.SetHinOrNo(record.GetHinOrNo());
  }
  return AppendWordEnd(reading, &record);
}

int CDicFile::WriteRecord(const BYTE* reading) {
  if (reading == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  bool removing = m_Record.GetCont().GetTangoCount() == 0;
  BeginStore();
  int ok = StoreRecord(m_Record, reading, false);
  EndStore();
  if (!ok) {
    RecoverAfterFailedStore();
    return 0;
  }
  if (removing) {
    ResetRecord();
  } else {
    m_bRecordCont = 1;
  }
  return 1;
}

int CDicFile::AppendRecord(CDicRecord& record) {
  BYTE reading[kMaxYomiLen + 1];
  record.GetYomi(reading);
  BeginStore();
  int ok = StoreRecord(record, reading, true);
  EndStore();
  if (!ok) {
    RecoverAfterFailedStore();
    return 0;
  }
  ResetRecord();
  return 1;
}

// --- Splitting a block ----------------------------------------------------------------

int CDicFile::SearchBlock(BYTE* key, CDicRecord& record, int first) {
  BYTE reading[kBlockKeyBufferSize] = {};
  int linkNo = 0;
  tagBTLINK link = {};
  static const BYTE kEmpty[1] = {0};
  int found = first ? m_Block.GetBlockListWord(kEmpty, reading, linkNo, link, m_Code)
                    : m_Block.GetBlockNextWord(key, reading, linkNo, link, m_Code);
  if (!found) return 0;
  record.Init();
  if (!record.SetKey(reading)) return -1;
  record.SetLinkNo(static_cast<short>(linkNo));
  record.SetAppInfo(link.byAppInfo);
  record.SetFlag(link.byFlag);
  record.SetHinOrNo(static_cast<short>(link.wHinOrNo));
  record.SetOffset(static_cast<short>(link.wContAddr));
  if (!m_Block.GetCont(*this, record)) return -1;
  memcpy(key, reading, sizeof reading);
  return 1;
}

int CDicFile::RemakeBlockIndex(const BYTE* splitKey, const BYTE* lastKey, CDicBlock& first,
                               CDicBlock& second, DWORD n) {
  // The second block's key: its first reading up to the first byte in
  // which it differs from the last reading of the first block.
  int i = 0;
  while (i < kBlockKeySize && splitKey[i] != 0 && splitKey[i] == lastKey[i]) ++i;
  if (splitKey[0] == 0 || i >= kBlockKeySize) return FailWith(DICERR_BLOCK_FULL);
  BYTE separator[kBlockKeyBufferSize] = {};
  memcpy(separator, splitKey, static_cast<size_t>(i) + 1);
  if (!m_BlockInfo.InsertBlockInfo(n, separator, second)) return 0;
  // The first block shrank: the index places it by its new sizes.
  return PlaceBlock(first);
}

int CDicFile::DivideBlockInner(DWORD n, int fill) {
  DWORD count = m_BlockInfo.GetBlockKosu();
  if (n >= count || count + 1 > m_DicHeader.GetFixedWord(DICHDR_BLOCK_LIMIT)) {
    return FailWith(DICERR_BLOCK_FULL);
  }
  // Room for one more index entry first: growing the index area moves
  // blocks, and that is stored on its own.
  FitTableSize(DICTBL_BLOCK_INFO, (count + 2) * kBlockInfoEntrySize);
  if ((count + 2) * kBlockInfoEntrySize > m_DicHeader.GetTableSize(DICTBL_BLOCK_INFO)) {
    tagDICTABLEENTRY before[kDicTableCount];
    TableList(m_DicHeader, before);
    bool grew = false;
    while (m_DicHeader.CheckTopBlockMove((count + 2) * kBlockInfoEntrySize, DICTBL_BLOCK_INFO)) {
      grew = true;
    }
    if (grew && !GrowTables(before)) return 0;
  }
  m_Block.SetBlockNo(-1);
  if (!ReadBlock(m_Block, static_cast<int>(n), 1)) return 0;
  tagBLOCKTBL entry;
  m_BlockInfo.GetBlockInfo(n, &entry);
  DWORD size = m_BlockInfo.GetBlockSize(n);
  if (GetDiskSpace() <= size) return FailWith(DICERR_NO_ROOM);

  WORD bcLimit = m_DicHeader.GetFixedWord(DICHDR_BC_LIMIT);
  WORD linkLimit = m_DicHeader.GetFixedWord(DICHDR_BTLINK_LIMIT);
  WORD tailLimit = m_DicHeader.GetFixedWord(DICHDR_TAIL_LIMIT);
  std::unique_ptr<CDicBlock> first(new (std::nothrow) CDicBlock(bcLimit, linkLimit, tailLimit));
  std::unique_ptr<CDicBlock> second(new (std::nothrow) CDicBlock(bcLimit, linkLimit, tailLimit));
  if (!first || !second || !first->InitBlock(static_cast<int>(n)) ||
      !second->InitBlock(static_cast<int>(n + 1))) {
    return FailWith(DICERR_NO_MEMORY);
  }
  WORD linkWidth = m_DicHeader.GetFixedWord(DICHDR_BTLINK_WIDTH);
  DWORD records = linkWidth != 0 ? entry.wBtLinkSize / linkWidth : 0;
  DWORD target = fill ? entry.wTailSize : entry.wTailSize / 2u;
  DWORD limit = fill ? (records > 0 ? records - 1 : 0) : records / 2;

  CDicRecord record(CQuibFile::GetVersion());
  BYTE key[kBlockKeyBufferSize] = {};
  BYTE previous[kBlockKeyBufferSize] = {};
  BYTE lastFirst[kBlockKeyBufferSize] = {};
  BYTE splitKey[kBlockKeyBufferSize] = {};
  DWORD running = 0, placed = 0;
  bool toSecond = false, any = false, inSecond = false;
  for (int step = 1;; step = 0) {
    int found = SearchBlock(key, record, step);
    if (found < 0) return FailWith(DICERR_BLOCK_FULL);
    if (found == 0) break;
    DWORD contSize = record.GetContSize();
    // Readings that the 32 bytes of a block key cannot tell apart stay
    // together.
    bool sameKey = any && memcmp(record.GetKey(), previous, kBlockKeySize) == 0;
    if (!toSecond && !sameKey && (running + contSize > target || placed >= limit)) {
      toSecond = true;
      memcpy(splitKey, key, sizeof key);
    }
    int full = 0;
    CDicBlock& into = toSecond ? *second : *first;
    if (!into.AppendRecord(record, m_Code, &full)) return FailWith(DICERR_BLOCK_FULL);
    if (toSecond) {
      inSecond = true;
    } else {
      running += contSize;
      ++placed;
      memcpy(lastFirst, key, sizeof key);
    }
    memcpy(previous, record.GetKey(), kBlockKeySize);
    any = true;
  }
  if (!inSecond || placed == 0) return FailWith(DICERR_BLOCK_FULL);
  if (!RemakeBlockIndex(splitKey, lastFirst, *first, *second, n)) return 0;
  if (!EnsureSafePlace(*second)) return 0;
  m_DicHeader.SetBlockKosu(m_BlockInfo.GetBlockKosu());
  m_DicHeader.SetBlockNoTop(m_BlockInfo.GetBlockNoTop());
  if (!SaveBlock(*second) || !SaveBlock(*first)) return 0;
  m_Block.SetBlockNo(-1);
  return 1;
}

int CDicFile::DivideBlock(DWORD n, int fill) {
  BeginStore();
  int ok = DivideBlockInner(n, fill) && CommitStore();
  EndStore();
  if (!ok) {
    RecoverAfterFailedStore();
    return 0;
  }
  ResetRecord();
  return 1;
}

// --- Maintenance walks -------------------------------------------------------------------

int CDicFile::GabCollect(DWORD n, DWORD* next, int& more) {
  more = 0;
  DWORD count = m_BlockInfo.GetBlockKosu();
  if (n == 0xFFFFFFFFu) n = m_BlockInfo.GetBlockNoTop();
  if (n >= count) return FailWith(DICERR_BAD_ARGUMENT);
  ResetRecord();
  // The squeezed block moves up against the block before it. Where its new
  // place overlaps what the file on disk names there (its own old place),
  // it is written first to free space behind that place and named there,
  // then written at its place and named there again: a write cut off
  // anywhere leaves an index that names whole blocks. Where the index
  // cannot name it anywhere behind its place (leaving, it would open a gap
  // before it wider than a gap entry holds, as after a long run of
  // squeezed blocks), or the gaps around its squeezed place could not hold
  // the room it frees, it stays where it is, unsqueezed: nothing is written
  // for it and the walk goes on behind it.
  BeginStore();
  CBlockInfo::State unsqueezed;
  m_BlockInfo.SaveState(unsqueezed);
  int ok = ReadBlock(m_Block, static_cast<int>(n), 1) && m_Block.GabCollect();
  bool save = true;
  if (ok) {
    int remade = m_BlockInfo.RemakeBlockInfo(m_Block, n);
    if (remade == CBlockInfo::kNoGapLayout) {
      m_Block.SetBlockNo(-1);
      save = false;
    } else {
      ok = remade;
    }
  }
  if (ok && save && !IsSafePlace(n)) {
    CBlockInfo::State home;
    m_BlockInfo.SaveState(home);
    tagBLOCKTBL placed;
    m_BlockInfo.GetBlockInfo(n, &placed);
    if (SafeRelocate(m_Block, placed.dwAddress + m_BlockInfo.GetBlockSize(n), false)) {
      ok = SaveBlock(m_Block) && CommitStore(true) && m_BlockInfo.RestoreState(home) &&
           IsSafePlace(n);
    } else {
      ok = m_BlockInfo.RestoreState(unsqueezed);
      // The squeezed areas in memory are not the block the file holds.
      m_Block.SetBlockNo(-1);
      save = false;
    }
  }
  ok = ok && (!save || (SaveBlock(m_Block) && CommitStore()));
  EndStore();
  if (!ok) {
    RecoverAfterFailedStore();
    return 0;
  }
  tagBLOCKTBL entry;
  m_BlockInfo.GetBlockInfo(n, &entry);
  if (entry.sLinkNo != static_cast<short>(count)) {
    if (next != nullptr) *next = static_cast<DWORD>(entry.sLinkNo);
    more = 1;
    return 1;
  }
  DWORD end = m_BlockInfo.CutLastGab();
  if (!SetLength(end) || !m_DicHeader.SetDicTable(*this, m_BlockInfo, DICTBL_BLOCK_INFO)) {
    RecoverAfterFailedStore();
    return 0;
  }
  return 1;
}

int CDicFile::ExtendBlock(DWORD firstBlock, DWORD* next, DWORD* percent, int& more) {
  more = 0;
  auto done = [&]() {
    if (percent != nullptr) *percent = kPercent;
    more = 0;
    return 1;
  };
  DWORD count = m_BlockInfo.GetBlockKosu();
  DWORD n = firstBlock;
  for (; n < count; ++n) {
    tagBLOCKTBL entry;
    m_BlockInfo.GetBlockInfo(n, &entry);
    if (entry.wTailSize > kExtendTailSize || entry.wBtLinkSize > kExtendLinkSize) break;
  }
  if (n >= count) return done();
  auto split = [&]() {
    if (percent != nullptr) {
      *percent = (n * kPercent + kPercent) / std::max<DWORD>(m_BlockInfo.GetBlockKosu(), 1);
    }
    if (next != nullptr) *next = n + 2;
    more = 1;
    return 1;
  };
  if (DivideBlock(n, 0)) return split();
  if (dGetLastError() != DICERR_BLOCK_FULL) return 0;
  // Without room for another block, the empty ones go first; that is
  // stored together with the split.
  BeginStore();
  DWORD current = n;
  if (!m_BlockInfo.DeleteNoUseBlock(current)) {
    EndStore();
    return done();
  }
  n = current;
  int ok = DivideBlockInner(n, 0) && CommitStore();
  EndStore();
  if (ok) {
    ResetRecord();
    return split();
  }
  const DicError error = DicLastError();
  RecoverAfterFailedStore();
  if (error != DICERR_BLOCK_FULL) return 0;
  if (percent != nullptr) {
    *percent = n * kPercent / std::max<DWORD>(m_BlockInfo.GetBlockKosu(), 1);
  }
  if (next != nullptr) *next = n + 1;
  more = 1;
  return 1;
}
