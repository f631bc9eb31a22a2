// CDecisionStock: the writer of a committed-string history block.
//
// It appends records (format in decision.h), empties the ring, converts
// the records of older versions and makes linear copies for the host and
// the engine. It owns nothing: the block belongs to its desktop.
//
// Appending, emptying, converting and copying hold the history lock, a
// named mutex of the mapped form; the emulation creates no named mutex on
// this platform, where the desktop's callers run one at a time.
#ifndef QUIB_PLATFORM_CORE_DECISION_STOCK_H
#define QUIB_PLATFORM_CORE_DECISION_STOCK_H

#include "platform/core/decision.h"

struct _tagQUIBCEPACKET;

class CDecisionStock : public CDecision {
 public:
  CDecisionStock();
  ~CDecisionStock();

  // Validates and appends one record; 1 when stored, 0 when refused (the
  // block is then unchanged). The reading is not changed.
  int AddRecord(unsigned char readingLength, unsigned char notationLength,
                unsigned char endingLength, unsigned char stemLength,
                unsigned char stemNotationLength, unsigned char kind, const unsigned char* reading,
                const WCHAR* notation, const unsigned char* partOfSpeech);
  // Stores a committed string with its reading; 1 when a record was stored.
  int StoreHistoryStr(void* context, const WCHAR* notation, unsigned long notationLength,
                      const char* reading, unsigned long readingLength);
  // Stores the committed clauses of a request packet's result fields, with
  // symbol brackets at either end split into records of their own; 0 when a
  // field is missing or a clause was refused, else 1.
  int StoreHistory(void* context, const _tagQUIBCEPACKET* packet);
  // Stores each record of the packet's automatic-history list, the last
  // first, through the packet's result fields (which it leaves pointing at
  // the first record); the number of records of the list.
  int StoreAutoHistory(void* context, _tagQUIBCEPACKET* packet);
  // Stores a committed string of at most 100 units without reading; 1 when
  // a record was stored.
  int StoreHistoryNoYomi(void* context, const WCHAR* notation, unsigned long notationLength);
  // Empties the ring (the bytes and the record count stay); 1.
  int FlushData();
  // Update() under the history lock.
  int UpdateData(int version);
  // Writes a copy whose ring holds the records from its start, oldest
  // first; 1 on success.
  int CopySuitableData(tag_DecData* destination);
  // A new linear copy, allocated with malloc (the host releases it with
  // free), or null.
  tag_DecData* BearReplica();
  // The next stored string starts a new context.
  void ContextChanged();

  // The 32-bit tag kept in the block for an input context.
  static DWORD ContextTag(const void* context);
};

#endif  // QUIB_PLATFORM_CORE_DECISION_STOCK_H
