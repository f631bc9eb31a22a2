// CLinkMrp: builds clauses from document-feed text. Declared with what the
// session layer calls of it; the proof-reading and comments subsystem
// defines it.
#ifndef QUIB_CE_NAKA_LINK_MRP_H
#define QUIB_CE_NAKA_LINK_MRP_H

#include "platform/win_type.h"

struct HTBL2;
class CAnalysis;

class CLinkMrp {
 public:
  explicit CLinkMrp(CAnalysis* analysis);
  ~CLinkMrp();

  // Builds one clause from the document units next to the cursor
  // (direction -1 the clause before it, 1 the one after it) and fills the
  // word record; the four outputs are offsets and lengths into the given
  // reading (bytes) and notation (units). 0 when there is no such clause.
  int CreateBunsetu(const WCHAR* notation, const unsigned char* reading, int units, int cursor,
                    const int* notationOffsets, const int* readingOffsets, const WORD* codes,
                    int direction, int& readingStart, int& readingLen, int& notationStart,
                    int& notationLen, HTBL2*& record);
};

#endif  // QUIB_CE_NAKA_LINK_MRP_H
