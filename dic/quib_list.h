// CQuibList: the exception-word automaton and the cancel list.
//
// It holds the built-in table (dic/exception_table.h) in owned arrays: the
// level table, the states (CQuibCell) and the rule records. Beside it, it
// works on the cancel list of the words for which the user switched a rule
// off, a ring whose buffer belongs to the dictionary set.
//
// The cancel list is kept in the user dictionary as table 5, 1024 bytes,
// big-endian:
//
//    0    2  offset of the oldest entry in the ring
//    2    2  write offset in the ring
//    4 1020  the ring
//
// An entry is a length byte (the word's length plus 1; bit 7 set: the entry
// does not count, a word switched on again) and the word's bytes, each byte
// b stored as (kExcCancelKey - b) mod 256. The constant is part of the
// format; words stored with another one are never found. A length byte of 0
// or 0x80 ends the entries up to the end of the ring (the filler left when
// an entry did not fit there). In memory the ring has one spare byte, so
// the filler can be written at offset 1020.
#ifndef QUIB_DIC_QUIB_LIST_H
#define QUIB_DIC_QUIB_LIST_H

#include "common/win_type.h"
#include "dic/quib_cell.h"

constexpr DWORD kExcCancelAreaSize = 1024;
constexpr DWORD kExcCancelOffOldest = 0;
constexpr DWORD kExcCancelOffWrite = 2;
constexpr DWORD kExcCancelOffRing = 4;
constexpr WORD kExcRingSize = 1020;
// The set's buffer: the ring and its spare byte.
constexpr DWORD kExcCancelBufSize = kExcRingSize + 1;
// Longest word of the cancel list.
constexpr WORD kExcWordMax = 64;
constexpr BYTE kExcCancelKey = 0xC3;
// Length-byte bit of an entry that does not count.
constexpr BYTE kExcCancelOff = 0x80;

class CQuibList {
 public:
  CQuibList();
  ~CQuibList();
  CQuibList(const CQuibList&) = delete;
  CQuibList& operator=(const CQuibList&) = delete;

  // Loads a table: 1 when loaded, 0 (nothing loaded) when its format is not
  // 1 or its sizes, counts or state numbers do not hold together, -1 when
  // memory runs out (the list is cleared).
  int Load(const BYTE* table, DWORD size);
  // Frees the arrays and empties the cancel list's positions (the buffer
  // stays the set's).
  void Clear();

  // The successor of `state` for a reading code, following fallbacks; 0
  // when not even the start state has one. A state with bit 15 set or
  // outside the states stands for the start state.
  WORD Search(WORD state, BYTE code) const;
  // The successor of `state` under a transition character, or 0.
  WORD Goto(WORD state, BYTE character) const;
  // The state to continue from: a state without successors gives way to
  // its fallback, down to the start state.
  WORD Adjust(WORD state) const;
  // The depth of a state (the reading codes it stands for).
  WORD Length(WORD state) const;

  // The first counting entry of the word (already transformed) between the
  // ring offsets `from` and `to`, or -1.
  int SearchCancel(WORD from, WORD to, const BYTE* word, WORD length) const;
  // Searches the whole ring, oldest entries first.
  int FindCancel(const BYTE* word, WORD length) const;
  // Appends an entry for the word (already transformed, 1 to 64 bytes),
  // dropping the oldest entries in its way.
  void AppendCancel(const BYTE* word, WORD length);

  WORD GetStateCount() const { return m_wStateCount; }
  WORD GetRuleCount() const { return m_wRuleCount; }
  const CQuibCell& GetCell(WORD state) const { return m_pCells[state]; }
  // Rule record `rule` (1 to the rule count), or null.
  const BYTE* GetRule(WORD rule) const;

  void SetCancelData(BYTE* buffer) { m_pCancel = buffer; }
  BYTE* GetCancelData() const { return m_pCancel; }
  WORD GetCancelWrite() const { return m_wCancelWrite; }
  WORD GetCancelOldest() const { return m_wCancelOldest; }
  // Positions outside the ring (a damaged file) empty it.
  void SetCancelPositions(WORD oldest, WORD write);

 private:
  // The oldest entry after `at`, stepping over one entry of the part of
  // the ring that ends at `end` (or at a filler); 0 past it.
  WORD NextOldest(WORD at, WORD end) const;

  WORD* m_pLevel;  // owned: per depth, its last state
  WORD m_wLevelCount;
  CQuibCell* m_pCells;  // owned
  WORD m_wStateCount;
  BYTE* m_pRules;  // owned: rule records of 4 bytes
  WORD m_wRuleCount;
  BYTE* m_pCancel;  // the set's buffer of kExcCancelBufSize bytes, or null
  WORD m_wCancelWrite;
  WORD m_wCancelOldest;
};

#endif  // QUIB_DIC_QUIB_LIST_H
