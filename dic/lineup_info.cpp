/*
 * Keeps ordered lists of 16-bit numbers in three classes: the word order of one record, with
 * deleted marks, and two candidate orders, one growable and one fixed. The two candidate classes
 * hand their arrays to the shared templates in the unnamed namespace, which work on the low 16
 * bits, so 32-bit and 16-bit entries behave alike except where MoveGroup is told otherwise. Groups
 * are not stored separately: a group is a run of entries whose chain bits each point on to the
 * next, so any insert or move has to keep those bits consistent. The record order instead holds
 * word indexes, which must be renumbered whenever the record gains or loses a word.
 */
#include "dic/lineup_info.h"

#include <cstring>
#include <new>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// Entries of a record's order: the word index and the deleted mark.
constexpr DWORD kInfoIndexMask = 0x7FFF;
// In memory the mark sits above the low 16 bits, so Get returns an index without it; only the
// stored form squeezes it into bit 15.
constexpr DWORD kInfoDeleted = 0x10000;
constexpr WORD kStoredDeleted = 0x8000;

DWORD InfoEntry(WORD index, int deleted) {
  return (index & kInfoIndexMask) | (deleted ? kInfoDeleted : 0);
}

// Moves the entry at `from` to `to`, shifting the entries between by one.
template <typename T>
void MoveOne(T* e, int from, int to) {
  // With [A,B,C,D], moving 3 to 1 gives [A,D,B,C] and moving 0 to 2 gives [B,C,A,D]. The entry is
  // saved first because memmove overwrites its slot.
  if (from == to) return;
  T moved = e[from];
  if (to < from) {
    memmove(e + to + 1, e + to, static_cast<size_t>(from - to) * sizeof(T));
  } else {
    memmove(e + from, e + from + 1, static_cast<size_t>(to - from) * sizeof(T));
  }
  e[to] = moved;
}

// The candidate-list algorithms, shared by the growable and the fixed
// list (entries of 32 and 16 bits with the same low 16 bits).
template <typename T>
bool Chained(T entry) {
  return (entry & kLineupChain) != 0;
}

template <typename T>
int KindOf(T entry) {
  // Bit 15 falls outside the 5-bit mask, so the chain bit never affects the kind: 0x5403 and
  // 0xD403 both give 21.
  return static_cast<int>((entry >> 10) & 0x1F);
}

template <typename T>
int FindNumber(const T* e, int count, WORD number) {
  for (int i = 0; i < count; ++i) {
    // Both sides are masked, so a caller may pass a number with or without the chain bit. The
    // first match wins. With count 0 the array is not touched, which matters while the growable
    // list still has a null pointer.
    if ((e[i] & kLineupNumberMask) == (number & kLineupNumberMask)) return i;
  }
  return -1;
}

template <typename T>
int HeadOf(const T* e, int pos) {
  while (pos > 0 && Chained(e[pos - 1])) --pos;
  return pos;
}

template <typename T>
int NextIndex(const T* e, int count, DWORD position) {
  // With chain bits on entries 0 and 1, position 0 walks to entry 2, the end of the group, and the
  // answer is 3. If entry 2 is also the last of the list, the answer is -1.
  if (position >= static_cast<DWORD>(count)) return -1;
  int p = static_cast<int>(position);
  while (p < count && Chained(e[p])) ++p;
  // p is the last entry of the group (or the count when a chain runs off).
  ++p;
  return p < count ? p : -1;
}

// Moves the group of `number` towards `position`. `bareLater`: a move
// towards a later position stores the number alone (the fixed list).
template <typename T>
int MoveGroup(T* e, int count, DWORD position, WORD number, bool bareLater) {
  int found = FindNumber(e, count, number);
  // The target must be an existing position; the count itself is refused, unlike in Insert.
  if (found < 0 || position >= static_cast<DWORD>(count)) return 0;
  int target = static_cast<int>(position);
  int head = HeadOf(e, found);
  // The comparison is with the head of the group, not with the entry found, so asking for the
  // place the group already starts at succeeds without any change.
  if (target == head) return 1;
  if (target > head) {
    // The entry itself moves; its group does not follow it backwards.
    MoveOne(e, found, target);
    // The caller's number replaces the whole entry, so a chain bit the entry had is lost unless
    // the number passed carries it.
    if (bareLater) e[target] = static_cast<T>(number);
    return 1;
  }
  // A head without the chain bit is a group of one, which needs no temporary copy.
  if (!Chained(e[head])) {
    MoveOne(e, head, target);
    return 1;
  }
  // The walk stops at the last entry even if that one has its chain bit set, so it never reads
  // past the count.
  int last = head;
  while (last < count - 1 && Chained(e[last])) ++last;
  int len = last - head + 1;
  // The copy is allocated before anything moves, so running out of memory leaves the order as it
  // was.
  T* group = new (std::nothrow) T[len];
  if (group == nullptr) return 0;
  memcpy(group, e + head, static_cast<size_t>(len) * sizeof(T));
  // With target 1, head 4 and len 2, entries 1 to 3 shift to 3 to 5, and the group then lands on 1
  // and 2 with its chain bits intact.
  memmove(e + target + len, e + target, static_cast<size_t>(head - target) * sizeof(T));
  memcpy(e + target, group, static_cast<size_t>(len) * sizeof(T));
  delete[] group;
  return 1;
}

template <typename T>
WORD LrnTgt(const T* e, int count, WORD number) {
  int pos = FindNumber(e, count, number);
  if (pos < 0) return 0xFFFF;
  return static_cast<WORD>(e[HeadOf(e, pos)] & 0xFFFF);
}

// Where a user word attached after `after` goes (-1: at the front of an
// empty list); sets the chain bit that joins it to the group. *chainNew
// receives whether the new entry carries the chain bit itself.
template <typename T>
int UserTangoPos(T* e, int count, WORD after, bool* chainNew) {
  *chainNew = false;
  if (count == 0) return 0;
  int pos = FindNumber(e, count, after);
  // When `after` is absent, the word is attached to the first entry instead.
  if (pos < 0) pos = 0;
  while (pos + 1 < count && KindOf(e[pos + 1]) == kLineupKindUser) ++pos;
  // A chained entry already points at the slot the new one will take, so the new entry must carry
  // the bit on to the rest of the group. Otherwise the entry ended its group: it gets the bit, and
  // the new one becomes the end.
  if (Chained(e[pos])) {
    *chainNew = true;
  } else {
    e[pos] = static_cast<T>(e[pos] | kLineupChain);
  }
  return pos + 1;
}

}  // namespace

// --- CLineupInfo ----------------------------------------------------------

CLineupInfo::CLineupInfo() : m_wCount(0) {}

int CLineupInfo::Init() {
  m_wCount = 0;
  return 1;
}

int CLineupInfo::Copy(const CLineupInfo& other) {
  if (&other == this) return 1;
  m_wCount = other.m_wCount;
  memcpy(m_adwEntry, other.m_adwEntry, m_wCount * sizeof(DWORD));
  return 1;
}

int CLineupInfo::GetData(BYTE* out) const {
  if (out == nullptr) return 0;
  Word2Byte_BE(m_wCount, out);
  for (int i = 0; i < m_wCount; ++i) {
    // Folds bit 16 into bit 15: 0x10005 is stored as 0x8005, and SetData turns that back into
    // 0x10005.
    WORD stored = static_cast<WORD>((m_adwEntry[i] & kInfoIndexMask) |
                                    ((m_adwEntry[i] & kInfoDeleted) ? kStoredDeleted : 0));
    Word2Byte_BE(stored, out + 2 + 2 * i);
  }
  return 1;
}

int CLineupInfo::SetData(const BYTE* in, DWORD avail) {
  CByteReader r(in, avail);
  WORD count = 0;
  if (!r.ReadWordBE(count)) {
    FailDamaged();
    return 0;
  }
  // Tested before the length, so an oversized count gives DICERR_NONE even when the bytes are
  // short too. It also bounds the writes to m_adwEntry.
  if (count > kLineupMax) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  // A count of 3 needs 6 more bytes. This check lets the loop ignore the results of its reads, and
  // since nothing has been written yet, a failure leaves the list unchanged.
  if (r.remaining() < 2u * count) {
    FailDamaged();
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    WORD stored = 0;
    r.ReadWordBE(stored);
    m_adwEntry[i] = InfoEntry(stored, stored & kStoredDeleted);
  }
  m_wCount = count;
  return 1;
}

int CLineupInfo::SetAt(WORD position, WORD index, int deleted) {
  if (position >= m_wCount) return 0;
  m_adwEntry[position] = InfoEntry(index, deleted);
  return 1;
}

WORD CLineupInfo::Get(WORD position) const {
  if (position >= m_wCount) return 0xFFFF;
  return static_cast<WORD>(m_adwEntry[position] & 0xFFFF);
}

int CLineupInfo::IsDeletedAt(WORD position) const {
  return (position < m_wCount && (m_adwEntry[position] & kInfoDeleted)) ? 1 : 0;
}

int CLineupInfo::Add(WORD index, int deleted) {
  if (m_wCount >= kLineupMax) return 0;
  m_adwEntry[m_wCount++] = InfoEntry(index, deleted);
  return 1;
}

int CLineupInfo::Insert(WORD position, WORD index, int deleted) {
  if (position > m_wCount) return 0;
  if (m_wCount >= kLineupMax) {
    // The last entry gives way; an entry that would be last is dropped too.
    --m_wCount;
    // Position 512 in a full list ends here: the count is now 511, so the insert fails although
    // the old last entry has gone.
    if (position > m_wCount) return 0;
  }
  memmove(m_adwEntry + position + 1, m_adwEntry + position, (m_wCount - position) * sizeof(DWORD));
  m_adwEntry[position] = InfoEntry(index, deleted);
  ++m_wCount;
  return 1;
}

int CLineupInfo::Move(WORD position, WORD index) {
  int from = GetIndex(index);
  if (from < 0 || position >= m_wCount) return 0;
  MoveOne(m_adwEntry, from, position);
  return 1;
}

int CLineupInfo::GetIndex(WORD index) const {
  for (int i = 0; i < m_wCount; ++i) {
    if ((m_adwEntry[i] & kInfoIndexMask) == (index & kInfoIndexMask)) return i;
  }
  return -1;
}

int CLineupInfo::Delete(WORD index) {
  int pos = GetIndex(index);
  if (pos < 0) return 0;
  // The entry keeps its place, so Undelete brings the word back at the same position in the order.
  m_adwEntry[pos] |= kInfoDeleted;
  return 1;
}

int CLineupInfo::Undelete(WORD index) {
  int pos = GetIndex(index);
  if (pos < 0) return 0;
  m_adwEntry[pos] &= ~kInfoDeleted;
  return 1;
}

int CLineupInfo::Remove(WORD index) {
  // RemoveIndex renumbers even when the word has no entry, so this test is what leaves the list
  // untouched in that case.
  if (GetIndex(index) < 0) return 0;
  RemoveIndex(index);
  return 1;
}

void CLineupInfo::RemoveIndex(WORD index) {
  int pos = GetIndex(index);
  if (pos >= 0) {
    memmove(m_adwEntry + pos, m_adwEntry + pos + 1, (m_wCount - pos - 1) * sizeof(DWORD));
    --m_wCount;
  }
  DWORD removed = index & kInfoIndexMask;
  for (int i = 0; i < m_wCount; ++i) {
    // An index above `removed` is at least 1, so the decrement cannot borrow from the deleted
    // mark. Removing 2 from [3,2,0] leaves [2,0].
    if ((m_adwEntry[i] & kInfoIndexMask) > removed) --m_adwEntry[i];
  }
}

// Only opens a gap in the numbering: inserting 1 turns [0,2,1] into [0,3,2]. The new word gets its
// own entry through Add or Insert.
void CLineupInfo::InsertIndex(WORD index) {
  DWORD inserted = index & kInfoIndexMask;
  for (int i = 0; i < m_wCount; ++i) {
    if ((m_adwEntry[i] & kInfoIndexMask) >= inserted) ++m_adwEntry[i];
  }
}

// --- CLineupKohoEx -------------------------------------------------------------

CLineupKohoEx::CLineupKohoEx() : m_wCount(0), m_wCapacity(0), m_pEntry(nullptr), m_wMode(0) {
  memset(m_abyYomi, 0, sizeof m_abyYomi);
}

CLineupKohoEx::~CLineupKohoEx() { delete[] m_pEntry; }

int CLineupKohoEx::Init() {
  m_wCount = 0;
  m_wMode = 0;
  return 1;
}

void CLineupKohoEx::SetYomi(const BYTE* yomi) {
  memset(m_abyYomi, 0, sizeof m_abyYomi);
  if (yomi == nullptr) return;
  // Stopping at 33 bytes leaves the last of the 34 zero from the memset, so the reading is always
  // terminated.
  for (int i = 0; i < 33 && yomi[i] != 0; ++i) m_abyYomi[i] = yomi[i];
}

int CLineupKohoEx::Reserve(DWORD count) {
  if (count <= m_wCapacity) return 1;
  // Rounds up to blocks of 512 with at least one free slot: 0 to 511 give 512, and 512 gives 1024.
  DWORD capacity = (count / kLineupMax + 1) * kLineupMax;
  // The capacity is kept in a WORD, so the largest array is 127 blocks, 65024 entries; beyond that
  // the growth fails.
  if (capacity > 0xFFFF) return 0;
  DWORD* entries = new (std::nothrow) DWORD[capacity];
  if (entries == nullptr) return 0;
  if (m_wCount != 0) memcpy(entries, m_pEntry, m_wCount * sizeof(DWORD));
  delete[] m_pEntry;
  m_pEntry = entries;
  m_wCapacity = static_cast<WORD>(capacity);
  return 1;
}

int CLineupKohoEx::Copy(const CLineupKohoEx& other) {
  // Needed because SetYomi clears the reading before it copies, which would wipe it in a self
  // copy.
  if (&other == this) return 1;
  SetYomi(other.m_abyYomi);
  // Zeroed first so that Reserve does not carry over entries about to be replaced; if it fails,
  // the list is left empty.
  m_wCount = 0;
  if (!Reserve(other.m_wCount)) return 0;
  m_wCount = other.m_wCount;
  if (m_wCount != 0) memcpy(m_pEntry, other.m_pEntry, m_wCount * sizeof(DWORD));
  return 1;
}

int CLineupKohoEx::Expand() { return Reserve(static_cast<DWORD>(m_wCapacity) + 1); }

WORD CLineupKohoEx::Get(DWORD position) const {
  if (position >= m_wCount) return 0xFFFF;
  return static_cast<WORD>(m_pEntry[position] & 0xFFFF);
}

DWORD CLineupKohoEx::GetEntry(DWORD position) const {
  return position < m_wCount ? m_pEntry[position] : 0xFFFF;
}

int CLineupKohoEx::Add(WORD number, int flag) { return Insert(m_wCount, number, flag); }

int CLineupKohoEx::Insert(DWORD position, WORD number, int flag) {
  if (position > m_wCount) return 0;
  if (m_wCount == m_wCapacity && !Expand()) return 0;
  memmove(m_pEntry + position + 1, m_pEntry + position, (m_wCount - position) * sizeof(DWORD));
  // Bit 15 of the number is kept, which is how AddUserTango passes a chain bit through.
  m_pEntry[position] = number | (flag ? kLineupFlag : 0);
  ++m_wCount;
  return 1;
}

int CLineupKohoEx::Move(DWORD position, WORD number) {
  return MoveGroup(m_pEntry, m_wCount, position, number, false);
}

int CLineupKohoEx::GetIndex(WORD number) const { return FindNumber(m_pEntry, m_wCount, number); }

int CLineupKohoEx::GetNextIndex(DWORD position) const {
  return NextIndex(m_pEntry, m_wCount, position);
}

WORD CLineupKohoEx::GetLrnTgt(WORD number) const { return LrnTgt(m_pEntry, m_wCount, number); }

int CLineupKohoEx::AddUserTango(WORD number, int flag, WORD after) {
  // Room is made before UserTangoPos, because that call may set a chain bit on an existing entry,
  // and a failed insert afterwards would leave it chained to the wrong neighbour.
  if (m_wCount == m_wCapacity && !Expand()) return 0;
  bool chainNew = false;
  int pos = UserTangoPos(m_pEntry, m_wCount, after, &chainNew);
  return Insert(static_cast<DWORD>(pos), static_cast<WORD>(number | (chainNew ? kLineupChain : 0)),
                flag);
}

int CLineupKohoEx::SetChain(DWORD position, int on) {
  if (position >= m_wCount) return 0;
  // The bit ties this entry to the one after it, so clearing it splits the group behind this
  // position.
  if (on)
    m_pEntry[position] |= kLineupChain;
  else
    m_pEntry[position] &= ~kLineupChain;
  return 1;
}

// --- CLineupKoho -----------------------------------------------------------

CLineupKoho::CLineupKoho() : m_wCount(0) { memset(m_abyYomi, 0, sizeof m_abyYomi); }

int CLineupKoho::Init() {
  m_wCount = 0;
  return 1;
}

WORD CLineupKoho::Get(DWORD position) const {
  return position < m_wCount ? m_awEntry[position] : static_cast<WORD>(0xFFFF);
}

int CLineupKoho::Add(WORD number) {
  if (m_wCount >= kMax) return 0;
  m_awEntry[m_wCount++] = number;
  return 1;
}

int CLineupKoho::Insert(DWORD position, WORD number) {
  if (position > m_wCount) return 0;
  // In a full list the last entry gives way, so inserting at 0 keeps the count at 1024.
  if (m_wCount >= kMax) {
    --m_wCount;
    if (position > m_wCount) return 0;
  }
  memmove(m_awEntry + position + 1, m_awEntry + position, (m_wCount - position) * sizeof(WORD));
  m_awEntry[position] = number;
  ++m_wCount;
  return 1;
}

int CLineupKoho::Move(DWORD position, WORD number) {
  return MoveGroup(m_awEntry, m_wCount, position, number, true);
}

int CLineupKoho::GetIndex(WORD number) const { return FindNumber(m_awEntry, m_wCount, number); }

int CLineupKoho::GetNextIndex(DWORD position) const {
  return NextIndex(m_awEntry, m_wCount, position);
}

WORD CLineupKoho::GetLrnTgt(WORD number) const { return LrnTgt(m_awEntry, m_wCount, number); }

int CLineupKoho::AddUserTango(WORD number, WORD after) {
  bool chainNew = false;
  int pos = UserTangoPos(m_awEntry, m_wCount, after, &chainNew);
  return Insert(static_cast<DWORD>(pos), static_cast<WORD>(number | (chainNew ? kLineupChain : 0)));
}
