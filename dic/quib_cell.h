// CQuibCell: one state of the exception-word automaton, as the 8-byte
// state record of the built-in table holds it (dic/exception_table.h).
#ifndef QUIB_DIC_QUIB_CELL_H
#define QUIB_DIC_QUIB_CELL_H

#include "common/win_type.h"

class CQuibCell {
 public:
  CQuibCell() = default;

  // Reads one state record (8 bytes, big-endian numbers).
  void Load(const BYTE* bytes);

  BYTE m_byChar = 0;     // transition character that leads here
  BYTE m_byCount = 0;    // number of successors
  WORD m_wFirst = 0;     // first successor; the others follow it
  WORD m_wFallback = 0;  // state to go on from when no successor fits
  WORD m_wRule = 0;      // rule number carried, 0 none
};

#endif  // QUIB_DIC_QUIB_CELL_H
