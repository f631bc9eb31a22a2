/*
 * Keeps an index, sorted by reading, over the record ring of CTmpAutoData and serves lookups,
 * insertions, deletions and learning through it. Lookups find the first entry of a reading by
 * binary search and walk on while the reading stays equal. Insertions and deletions collect the
 * positions of dead entries with Mark; ReflectMark then removes them in one pass and opens a slot
 * for a new entry if asked. Index, marks and lookup position live in the same block as the ring,
 * which the store either owns or has mapped by name. Init must succeed before words can be stored.
 */
#include "dic/tmp_auto_index.h"

#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"

namespace {

// The part-of-speech record's bytes that a filter meets (12 to 16) and the
// dependency pattern (12 to 18).
constexpr int kFilterFirst = 12, kFilterLast = 16;
constexpr int kPatternFirst = 12, kPatternLen = 7;

// One common bit is enough here, while HoldsFilter wants every bit of the filter. An all-zero
// filter therefore meets no record but is held by every one.
bool MeetsFilter(const BYTE* form, const BYTE* filter) {
  for (int i = kFilterFirst; i <= kFilterLast; ++i)
    if (form[i] & filter[i]) return true;
  return false;
}

bool HoldsFilter(const BYTE* form, const BYTE* filter) {
  for (int i = kFilterFirst; i <= kFilterLast; ++i)
    if ((form[i] & filter[i]) != filter[i]) return false;
  return true;
}

}  // namespace

CTmpAutoIndex::CTmpAutoIndex()
    : m_pBlock(nullptr), m_bOwned(false), m_pData(std::make_unique<CTmpAutoData>()) {}

CTmpAutoIndex::~CTmpAutoIndex() { FreeBlock(); }

// A mapped block is not deleted here; Detach unmaps it. The data object loses its pointer too, so
// that it cannot reach a freed block.
void CTmpAutoIndex::FreeBlock() {
  if (m_bOwned) delete m_pBlock;
  m_pBlock = nullptr;
  m_bOwned = false;
  m_pData->SetBlock(nullptr);
}

void CTmpAutoIndex::SetData(std::unique_ptr<CTmpAutoData> data) {
  m_pData = std::move(data);
  // Index and ring must work on the same block, so the new object takes over the current one.
  m_pData->SetBlock(m_pBlock);
}

// The block held before is not released here; that is left to the caller.
void CTmpAutoIndex::SetBlockPointer(tagTMPAUTOBLOCK* block, bool owned) {
  m_pBlock = block;
  m_bOwned = owned;
  m_pData->SetBlock(block);
}

int CTmpAutoIndex::Init(DWORD, const unsigned char*) {
  FreeBlock();
  // The parentheses zero the block, and an all-zero block is a valid empty store: head equals tail
  // and wCount is 0.
  auto* block = new (std::nothrow) tagTMPAUTOBLOCK();
  if (block == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  SetBlockPointer(block, true);
  return 1;
}

// Empties ring and index together, since an entry without its record would lead to stale bytes.
// The attach count is left alone.
void CTmpAutoIndex::Recovery() {
  if (m_pBlock == nullptr) return;
  m_pBlock->wCount = 0;
  m_pData->Recovery();
  memset(m_pBlock->awIndex, 0, sizeof m_pBlock->awIndex);
}

// --- The index -------------------------------------------------------------------

int CTmpAutoIndex::SearchYomiTop(const BYTE* key, WORD& pos) const {
  int count = GetCount();
  if (count == 0) {
    pos = 0;
    return -2;
  }
  int lo = 0, hi = count - 1;
  bool met = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = m_pData->CompareYomi(key, Offset(static_cast<WORD>(mid)));
    if (c <= 0) {
      if (c == 0) met = true;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  pos = static_cast<WORD>(lo);
  return met ? 0 : -2;
}

// The mirror of SearchYomiTop: finds the last entry whose reading is not above the key. When every
// reading is above it, hi ends at -1 and pos becomes kTmpNoPos.
int CTmpAutoIndex::SearchYomiBotom(const BYTE* key, WORD& pos) const {
  int count = GetCount();
  if (count == 0) {
    pos = kTmpNoPos;
    return -2;
  }
  int lo = 0, hi = count - 1;
  bool met = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = m_pData->CompareYomi(key, Offset(static_cast<WORD>(mid)));
    if (c >= 0) {
      if (c == 0) met = true;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  pos = hi < 0 ? kTmpNoPos : static_cast<WORD>(hi);
  return met ? 0 : -2;
}

int CTmpAutoIndex::SearchRecord(WORD offset, WORD& pos) const {
  BYTE key[kMaxYomiLen + 2];
  if (!m_pData->GetYomi(offset, key)) return -2;
  WORD last;
  if (SearchYomiBotom(key, last) != 0) return -2;
  // Several entries can share a reading, so the offset decides. LrnTangoAuto inserts new entries
  // ahead of equal readings, which puts the oldest, the one DropOldest looks for, towards the end
  // where this walk starts.
  for (int i = last; i >= 0 && m_pData->CompareYomi(key, Offset(static_cast<WORD>(i))) == 0; --i) {
    if (Offset(static_cast<WORD>(i)) == offset) {
      pos = static_cast<WORD>(i);
      return 0;
    }
  }
  return -2;
}

void CTmpAutoIndex::InitMark() { m_pBlock->wMarkCount = 0; }

int CTmpAutoIndex::Mark(WORD pos) {
  WORD& count = m_pBlock->wMarkCount;
  // One place stays free for the end mark of ReflectMark.
  if (count >= kTmpMarkMax - 1) return 0;
  WORD* marks = m_pBlock->awMark;
  int at = count;
  // The marks are kept ascending because ReflectMark passes over the index once, from front to
  // back.
  while (at > 0 && marks[at - 1] > pos) {
    marks[at] = marks[at - 1];
    --at;
  }
  marks[at] = pos;
  ++count;
  return 1;
}

void CTmpAutoIndex::Lshift(WORD dst, WORD src, WORD n) {
  // A range that leaves the index is ignored without a report. memmove copes with overlap, so the
  // same code serves shifts in both directions.
  if (n == 0 || src + n > kTmpIndexMax || dst + n > kTmpIndexMax) return;
  memmove(m_pBlock->awIndex + dst, m_pBlock->awIndex + src, n * sizeof(WORD));
}

void CTmpAutoIndex::Rshift(WORD dst, WORD src, WORD n) { Lshift(dst, src, n); }

// Removes the marked entries and, unless pos is kTmpNoPos, opens a slot before the entry that
// stood at pos. The result is the slot's position after the removals. With entries A to F, mark 1
// and pos 4, the index becomes A C D _ E F and the result is 3.
WORD CTmpAutoIndex::ReflectMark(WORD pos) {
  WORD* marks = m_pBlock->awMark;
  int markCount = m_pBlock->wMarkCount;
  if (markCount > kTmpMarkMax - 1) markCount = kTmpMarkMax - 1;
  marks[markCount] = m_pBlock->wCount;  // the end mark
  const int total = markCount + 1;
  // w is the next place to write, r the next entry to read and mi the next mark. Entries between
  // two marks are moved as one run, and not at all while w equals r.
  int mi = 0, w = 0, r = 0;
  WORD slot = kTmpNoPos;
  auto moveDown = [&](int upTo) {
    int n = upTo - r;
    if (n > 0 && w < r) Lshift(static_cast<WORD>(w), static_cast<WORD>(r), static_cast<WORD>(n));
    if (n > 0) w += n;
  };
  if (pos != kTmpNoPos) {
    for (; mi < markCount && marks[mi] < pos; ++mi) {
      moveDown(marks[mi]);
      r = marks[mi] + 1;
    }
    moveDown(pos);
    const int insert = w;
    w = insert + 1;
    // With entries A to D, mark 2 and pos 1, only B moves up, over the removed C, and the count
    // stays 4. Without a later mark the run reaches the end and the count grows by one, which
    // needs a free place in the index.
    if (insert == pos) {
      // Nothing went before the slot: the entries up to the next mark (a
      // removed entry, or the end) move up one place.
      int next = marks[mi];
      int n = next - pos;
      if (n > 0) Rshift(static_cast<WORD>(pos + 1), pos, static_cast<WORD>(n));
      if (n > 0) w += n;
      r = next + 1;
      ++mi;
    } else {
      // The removals before pos already left room for the slot, so the entries from pos on are
      // picked up by the loop below.
      r = pos;
    }
    // The slot holds a stale entry until Modify writes the new offset into it.
    slot = static_cast<WORD>(insert);
  }
  for (; mi < total; ++mi) {
    moveDown(marks[mi]);
    r = marks[mi] + 1;
  }
  m_pBlock->wCount = static_cast<WORD>(w);
  m_pBlock->wMarkCount = 0;
  return slot;
}

// --- Lookups -------------------------------------------------------------------

int CTmpAutoIndex::GetHinsiSum(tagDICGET* lookup) {
  if (lookup == nullptr) return 0;
  lookup->nResult = DICGET_NONE;
  if (m_pBlock == nullptr || lookup->pYomi == nullptr) return 1;
  const BYTE* key = lookup->pYomi;
  WORD pos;
  if (SearchYomiTop(key, pos) == 0) {
    // The learning value sits in the top four bits of the reading's first entry.
    lookup->nGokanLen = m_pBlock->awIndex[pos] >> kTmpValueShift;
    if (lookup->pWordInfo != nullptr) {
      BYTE* out = lookup->pWordInfo;
      memset(out, 0, kHinsiAnlLen);
      for (WORD i = pos; i < GetCount() && m_pData->CompareYomi(key, Offset(i)) == 0; ++i) {
        BYTE form[kHinsiAnlLen];
        if (!m_pData->GetHinsi(Offset(i), form, nullptr)) continue;
        // The bytes of all records of the reading are ORed together, so the result tells what at
        // least one of them offers.
        for (int b = kPatternFirst; b <= HinsiSumLast(); ++b) out[b] |= form[b];
      }
    }
    lookup->nResult = DICGET_FOUND;
  } else if (pos < GetCount() && m_pData->CompareYomi2(key, Offset(pos)) == -3) {
    lookup->nResult = DICGET_PREFIX;
  }
  return 1;
}

// Here pHinsi is a filter and stays unchanged, while pwzHyoki is an output buffer. An entry that
// meets no filter bit is refused before anything is written to the lookup.
int CTmpAutoIndex::GetTango(WORD pos, tagDICGET* lookup) {
  if (pos >= GetCount() || lookup->pHinsi == nullptr) return 0;
  WORD offset = Offset(pos);
  BYTE form[kHinsiAnlLen];
  if (!m_pData->GetHinsi(offset, form, nullptr) || !MeetsFilter(form, lookup->pHinsi)) return 0;
  if (lookup->pWordInfo != nullptr) memcpy(lookup->pWordInfo, form, kHinsiAnlLen);
  if (lookup->pwzHyoki != nullptr)
    lookup->nHyokiLen = static_cast<DWORD>(m_pData->GetHyoki(offset, lookup->pwzHyoki));
  lookup->dwTimeInfo = m_pData->GetTimeInfo(offset);
  lookup->dwHinsiNo = m_pData->GetHinsiNo(offset);
  lookup->dwInfo = 0x10000;
  return 1;
}

int CTmpAutoIndex::GetTangoFirst(tagDICGET* lookup) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr) return 0;
  // Cleared first, so that a failed search also stops GetTangoNext.
  m_pBlock->dwIterResult = 0;
  WORD pos;
  if (SearchYomiTop(lookup->pYomi, pos) != 0) return 0;
  for (WORD i = pos; i < GetCount() && m_pData->CompareYomi(lookup->pYomi, Offset(i)) == 0; ++i) {
    if (GetTango(i, lookup)) {
      m_pBlock->wIterPos = i;
      m_pBlock->dwIterResult = 1;
      return 1;
    }
  }
  return 0;
}

int CTmpAutoIndex::GetTangoNext(tagDICGET* lookup) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr) return 0;
  if (m_pBlock->dwIterResult == 0) return 0;
  m_pBlock->dwIterResult = 0;
  // Continues from an index position, not from a record, so the index must not change between the
  // calls, and the lookup must keep the same reading. Once nothing more is found, dwIterResult
  // stays 0 until GetTangoFirst succeeds again.
  for (WORD i = static_cast<WORD>(m_pBlock->wIterPos + 1);
       i < GetCount() && m_pData->CompareYomi(lookup->pYomi, Offset(i)) == 0; ++i) {
    if (GetTango(i, lookup)) {
      m_pBlock->wIterPos = i;
      m_pBlock->dwIterResult = 1;
      return 1;
    }
  }
  return 0;
}

int CTmpAutoIndex::GetTangoByHyokiNo(tagDICGET* lookup, tagKGRINF* kgr) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr ||
      lookup->pwzHyoki == nullptr || lookup->pHinsi == nullptr)
    return 0;
  WORD pos;
  if (SearchYomiTop(lookup->pYomi, pos) != 0) return 0;
  for (WORD i = pos; i < GetCount() && m_pData->CompareYomi(lookup->pYomi, Offset(i)) == 0; ++i) {
    WORD offset = Offset(i);
    BYTE form[kHinsiAnlLen];
    if (!m_pData->GetHinsi(offset, form, kgr)) continue;
    if (!m_pData->IsSameHyoki(offset, lookup->pwzHyoki) || !HoldsFilter(form, lookup->pHinsi))
      continue;
    // pHinsi is the filter on entry and the full record of the found word on return.
    memcpy(lookup->pHinsi, form, kHinsiAnlLen);
    if (lookup->pWordInfo != nullptr) memcpy(lookup->pWordInfo, form, kHinsiAnlLen);
    lookup->dwHinsiNo = m_pData->GetHinsiNo(offset);
    return 1;
  }
  return 0;
}

// --- Changes -------------------------------------------------------------------

int CTmpAutoIndex::DropOldest() {
  // Room for this mark is checked before a record is dropped, so that no
  // dropped record keeps an index entry.
  if (m_pBlock->wMarkCount >= kTmpMarkMax - 1) return 0;
  WORD offset, pos;
  if (!m_pData->KillOldest(offset)) return 0;
  // The killed record's bytes are still in the ring, so its reading can be looked up. Its entry
  // stays in the index until ReflectMark, which keeps the insert position held by Modify
  // meaningful.
  if (SearchRecord(offset, pos) != 0) return 0;
  return Mark(pos);
}

// pos is a position in the index as it stands on entry. Records are dropped first, then
// ReflectMark removes their entries and turns pos into the final slot, and only then is the record
// written. On failure the result is 0, with DICERR_BAD_ARGUMENT if no record could be built and
// DICERR_NONE if no room could be made.
int CTmpAutoIndex::Modify(const tagDICGET* lookup, const tagKGRINF* kgr, WORD pos) {
  InitMark();
  BYTE record[kTmpRecordBuffer];
  WORD length = CTmpAutoData::Create(record, lookup, kgr);
  if (length == 0) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  auto fail = [this]() {
    // What was dropped so far leaves the index too.
    ReflectMark(kTmpNoPos);
    dSetLastError(DICERR_NONE);
    return 0;
  };
  // The mark list takes 21 positions, so one call drops at most 21 records over both loops and
  // then gives up.
  while (!m_pData->CheckRest(length))
    if (!DropOldest()) return fail();
  // Marked entries are still counted by wCount, so they are subtracted to get the size the index
  // will have.
  while (GetCount() - m_pBlock->wMarkCount > kTmpIndexFill)
    if (!DropOldest()) return fail();
  WORD slot = ReflectMark(pos);
  WORD offset = m_pData->SetRecord(length, record);
  if (slot >= kTmpIndexMax || offset >= kTmpRingSize) {
    // The slot was opened but has no record, so it is marked and closed again.
    if (slot < GetCount()) {
      InitMark();
      Mark(slot);
      ReflectMark(kTmpNoPos);
    }
    return fail();
  }
  // The top four bits are 0, so the new entry starts without a learning value.
  m_pBlock->awIndex[slot] = offset;
  return 1;
}

int CTmpAutoIndex::LrnTangoAuto(const tagDICGET* lookup, const tagKGRINF* kgr) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr ||
      lookup->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!CheckKey(lookup->pYomi) || !CheckWord(lookup->pwzHyoki)) return 0;
  WORD pos;
  // The result is not needed: pos is the insert position on a hit and on a miss alike, and on a
  // hit the new word goes ahead of the others with its reading.
  SearchYomiTop(lookup->pYomi, pos);
  return Modify(lookup, kgr, pos);
}

int CTmpAutoIndex::DeleteTango(const tagTANGO* word) {
  if (word == nullptr) return 0;
  return DeleteWordCore(word->pYomi, word->pwzHyoki, word->dwHinsi);
}

int CTmpAutoIndex::DeleteWordCore(const BYTE* reading, const WCHAR* notation, DWORD hinsi) {
  if (m_pBlock == nullptr || reading == nullptr || notation == nullptr) return 0;
  bool removed = false;
  // Each round marks at most 21 entries. With 30 matching words the first round removes 21, and
  // the second searches afresh, since positions have shifted, and removes the other 9.
  for (bool again = true; again;) {
    again = false;
    InitMark();
    WORD pos;
    if (SearchYomiTop(reading, pos) != 0) break;
    const WORD value = m_pBlock->awIndex[pos] & static_cast<WORD>(~kTmpOffsetMask);
    for (WORD i = pos; i < GetCount() && m_pData->CompareYomi(reading, Offset(i)) == 0; ++i) {
      WORD offset = Offset(i);
      // Only the first entry's learning value counts, and that entry may be removed. Each entry
      // visited therefore gets a copy, so that whichever becomes first still carries it: value 3
      // and offset 0x120 give 0x3120.
      m_pBlock->awIndex[i] = static_cast<WORD>(offset | value);
      if (!m_pData->IsSameHyoki(offset, notation)) continue;
      if (hinsi != kAnyHinsi && hinsi != m_pData->GetHinsiNo(offset)) continue;
      if (m_pBlock->wMarkCount >= kTmpMarkMax - 1) {
        // The mark list is full: apply it and look again.
        again = true;
        break;
      }
      // A refusal means the index points outside the live records. The two no longer agree, so the
      // whole store is emptied.
      if (!m_pData->Kill(offset)) {
        Recovery();
        return 0;
      }
      Mark(i);
      removed = true;
    }
    if (m_pBlock->wMarkCount > 0) ReflectMark(kTmpNoPos);
  }
  return removed ? 1 : 0;
}

int CTmpAutoIndex::LrnTangokan(const tagDICGET* lookup) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr) return 1;
  WORD pos;
  // Only the low four bits of nGokanLen are kept, so 0x13 is stored as 3. An unknown reading is
  // passed over, and the result is 1 either way.
  if (SearchYomiTop(lookup->pYomi, pos) == 0)
    m_pBlock->awIndex[pos] =
        static_cast<WORD>(Offset(pos) | ((lookup->nGokanLen & 0x0F) << kTmpValueShift));
  return 1;
}

int CTmpAutoIndex::GetKakari(tagDICGET* lookup) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr) return 0;
  WORD pos;
  if (SearchYomiTop(lookup->pYomi, pos) != 0) return 0;
  for (WORD i = pos; i < GetCount() && m_pData->CompareYomi(lookup->pYomi, Offset(i)) == 0; ++i) {
    if (!m_pData->IsKakari(Offset(i))) continue;
    BYTE pattern[kPatternLen];
    if (!m_pData->GetKakari(Offset(i), pattern)) continue;
    // The seven pattern bytes go to the start of pWordInfo, not to places 12 to 18 as in the full
    // record.
    if (lookup->pWordInfo != nullptr) memcpy(lookup->pWordInfo, pattern, kPatternLen);
    lookup->nResult = DICGET_FOUND;
    return 1;
  }
  return 0;
}

// Marks the records of the reading that have the pattern and clears the mark on its others, so
// that the marked ones share one pattern and GetKakari can stop at the first. If none has it, the
// old marks are gone too and the result is 0.
int CTmpAutoIndex::MarkPattern(const BYTE* reading, const BYTE* pattern) {
  WORD pos;
  if (SearchYomiTop(reading, pos) != 0) return 0;
  int any = 0;
  for (WORD i = pos; i < GetCount() && m_pData->CompareYomi(reading, Offset(i)) == 0; ++i) {
    const bool same = m_pData->IsKakariTgt(Offset(i), pattern) != 0;
    m_pData->SetKakari(Offset(i), same);
    if (same) any = 1;
  }
  return any;
}

int CTmpAutoIndex::LrnKakari(const tagDICGET* lookup) {
  if (m_pBlock == nullptr || lookup == nullptr || lookup->pYomi == nullptr ||
      lookup->pHinsi == nullptr)
    return 0;
  // Here pHinsi is the bare 7-byte pattern; the overload below builds a full record from the
  // number and passes the part from byte 12.
  return MarkPattern(lookup->pYomi, lookup->pHinsi);
}

int CTmpAutoIndex::LrnKakari(const tagTANGO* word) {
  if (m_pBlock == nullptr || word == nullptr || word->pYomi == nullptr) return 0;
  CDicHinsiCorePlain hinsi;
  BYTE form[kHinsiAnlLen] = {};
  if (!hinsi.SetHinsiNo(word->dwHinsi) || !hinsi.GetHinsiAnl(form, 0)) return 0;
  return MarkPattern(word->pYomi, form + kPatternFirst);
}

// --- The store over a named block -----------------------------------------------

CTmpAutoIndexShared::CTmpAutoIndexShared()
    : m_hShare(reinterpret_cast<void*>(-1)), m_pShare(nullptr), m_bAttached(0) {}

CTmpAutoIndexShared::~CTmpAutoIndexShared() { Detach(); }

void CTmpAutoIndexShared::Detach() {
  if (m_bAttached && m_pShare != nullptr) {
    if (m_pShare->dwAttach > 0) --m_pShare->dwAttach;
    // The base class must let go of the block before it is unmapped. A private copy made by
    // DisableSharedMemory is not touched; FreeBlock deletes it.
    if (m_pBlock == m_pShare) SetBlockPointer(nullptr, false);
    UnmapSharedMem(m_hShare, m_pShare);
  }
  m_pShare = nullptr;
  m_bAttached = 0;
}

int CTmpAutoIndexShared::Init(DWORD, const unsigned char* name) {
  // Both calls are needed, since the store may hold a mapped block or a private copy.
  Detach();
  FreeBlock();
  void* block = nullptr;
  if (!MapSharedMem(m_hShare, &block, reinterpret_cast<const char*>(name),
                    sizeof(tagTMPAUTOBLOCK)) ||
      block == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  // A block nobody is attached to yet is new (all zero).
  m_pShare = static_cast<tagTMPAUTOBLOCK*>(block);
  ++m_pShare->dwAttach;
  m_bAttached = 1;
  // Not owned, so FreeBlock never deletes mapped memory. SetData relies on this pointer being set
  // already, as it hands m_pBlock to the new object.
  SetBlockPointer(m_pShare, false);
  SetData(std::make_unique<CTmpAutoDataShared>(m_pShare));
  return 1;
}

int CTmpAutoIndexShared::DisableSharedMemory() {
  if (!m_bAttached) return 1;
  // Allocated before anything is given up, so that a failure leaves the store attached and usable.
  // It needs no zeroing, as the copy below fills it whole.
  auto* copy = new (std::nothrow) tagTMPAUTOBLOCK;
  if (copy == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (m_pShare->dwAttach > 0) --m_pShare->dwAttach;
  memcpy(copy, m_pShare, sizeof *copy);
  UnmapSharedMem(m_hShare, m_pShare);
  m_pShare = nullptr;
  m_bAttached = 0;
  // The block refers to its records by offset and holds no pointers, so the copy works as it
  // stands. It is owned from here on.
  SetBlockPointer(copy, true);
  return 1;
}
