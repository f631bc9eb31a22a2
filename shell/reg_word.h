// Word registration from a composition. The controller takes the word the
// user is converting into a registration record, clears the composition
// and opens the registration dialog a moment later from a timer (so that
// the application has drawn the cleared composition first); when the
// dialog is done, a second timer gives the engine its composition back.
#ifndef QUIB_SHELL_REG_WORD_H
#define QUIB_SHELL_REG_WORD_H

#include <cstddef>
#include <cstdint>

#include "common/win_type.h"

// The word being registered, as the registration module reads it.
struct RegWordRecord {
  char szReading[201];         // reading code of the whole composition
  char szClauseText[201];      // the current clause (8-bit)
  WCHAR wzCompStr[101];        // composition without its hidden characters
  DWORD adwReadClause[101];    // reading-clause offsets of the composition
  int32_t anClauseStart[101];  // clause starts in wzCompStr; entry 0 is 0
  int32_t nSelected;           // chosen by the module; -1 at first
  int32_t nClauses;
  int32_t nTarget;             // the clause being converted
  int32_t nRegistered;         // set when the module registered the word
};
static_assert(offsetof(RegWordRecord, szClauseText) == 201 && offsetof(RegWordRecord, wzCompStr) == 402 &&
                  offsetof(RegWordRecord, adwReadClause) == 604 && offsetof(RegWordRecord, anClauseStart) == 1008 &&
                  offsetof(RegWordRecord, nSelected) == 1412 && sizeof(RegWordRecord) == 1428,
              "registration record");

// Both timers of a registration: the dialog's, then the composition's
// return.
void RegWordPauseTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD time);

// The registration in progress, if any.
const RegWordRecord* RegWordRecordForTest();

#endif  // QUIB_SHELL_REG_WORD_H
