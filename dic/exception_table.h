// The built-in exception-word table: its layout, and the table itself
// (generated at build time by tools/mkexctable from
// tools/data/exception_words.txt).
//
// The table is an automaton over reading codes (numbers big-endian):
//
//    0  1  format, 1
//    1  1  size of a level entry, 2
//    2  1  number of level entries L (depths 0 to L - 1)
//    3  1  size of a state record, 8
//    4  2  number of states S
//    6  1  size of a rule record, 4
//    7  2  number of rule records R
//    9  2L level table: per depth, the number of its last state (depth 0 is
//          the start state 0 alone)
//       8S state records: transition character, number of successors,
//          first successor (16 bits; successors are consecutive and sorted
//          by character), fallback state (16 bits, 0 the start state), rule
//          number (16 bits, 0 none)
//       4R rule records, rule number n at record n - 1: flags (bit 7 the
//          rule starts a clause, bit 6 no clause lengths, bits 0-5 the
//          conversion modes), two clause lengths (the second counts when
//          not 0), the length of the rule's reading
//
// Transition characters are reading codes shifted by kExcTableCharOffset
// (modulo 256): a reading code c is looked for as c + offset. The offset is
// part of the table's format and never changes; a table built with another
// offset matches nothing.
#ifndef QUIB_DIC_EXCEPTION_TABLE_H
#define QUIB_DIC_EXCEPTION_TABLE_H

#include "common/win_type.h"

constexpr BYTE kExcTableFormat = 1;
constexpr BYTE kExcTableCharOffset = 0x4D;
constexpr DWORD kExcTableHeadSize = 9;
constexpr BYTE kExcLevelSize = 2;
constexpr BYTE kExcStateSize = 8;
constexpr BYTE kExcRuleSize = 4;
// State numbers with bit 15 set stand for the start state.
constexpr WORD kExcStateLimit = 0x8000;
// The reading code fed for the end of a reading and for a code that is no
// kana (the analyser's convention), and the kana codes fed as they are.
constexpr BYTE kExcCodeOther = 0xA0;
constexpr BYTE kExcCodeKanaFirst = 0xA6;
constexpr BYTE kExcCodeKanaLast = 0xDF;

// Bits of a rule record's flags byte.
enum : BYTE {
  EXCRULE_STARTS_CLAUSE = 0x80,
  EXCRULE_NO_STEPS = 0x40,
  EXCRULE_MODES = 0x3F,
};

// The built-in table and its size in bytes.
extern const BYTE g_abyExceptTable[];
extern const DWORD g_dwExceptTableSize;

#endif  // QUIB_DIC_EXCEPTION_TABLE_H
