// The pure parts of the conversion lists the controller builds for an
// application: storing strings into a Windows candidate list within the
// caller's bytes, and the combinations of several clauses' candidates.
#ifndef QUIB_SHELL_WIN_UI_LISTS_H
#define QUIB_SHELL_WIN_UI_LISTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/imm.h"

class CContext;

// A scratch context of the engine, made one process at a time; null
// without an engine.
CContext* NewContextExclusive();

// Writes the list header for strings.size() entries and then the strings
// (each with its NUL; with `closingNul` also room for one more NUL after
// it) while they fit in `size` bytes; the rest is dropped. The list's
// size (0 when the bytes after the header are 1 or fewer).
DWORD StoreCandidateStrings(CANDIDATELIST* list, DWORD size, const std::vector<std::string>& strings);
DWORD StoreCandidateStrings(CANDIDATELIST* list, DWORD size, const std::vector<std::u16string>& strings,
                            bool closingNul);

// Every combination of one text per clause, the first clause turning
// fastest, until all are made or the running size estimate (29, then 2
// bytes a unit and 6 a string) reaches `estimateLimit`.
std::vector<std::u16string> CombineClauses(const std::vector<std::vector<std::u16string>>& clauses,
                                           size_t estimateLimit);

// A reading converted to text in one call, for an application. The caller
// gives the reading and owns every output buffer; the buffers must hold at
// least the engine's maxima: text 101 units, reading 201 bytes, clause
// offsets 102 entries each, clause bytes 102.
struct tag_QBCONVERTSTRING {
  const char* pReading;      // 8-bit, the platform's code page
  int32_t nReadingLength;    // bytes
  WCHAR* pText;              // out, no NUL
  int32_t nTextLength;       // out, units
  int32_t* pTextClauses;     // out, clause count + 1 offsets
  char* pEngReading;         // out, the engine's reading code, no NUL
  int32_t nEngReadingLength; // out, bytes
  int32_t* pReadingClauses;  // out, clause count + 1 offsets
  int32_t nClauses;          // out
  BYTE* pClauseBytes;        // out, clause count + 1 bytes of the engine
  int32_t nDicNo;            // in: system dictionary, -1 for the context's own
};

// The same over a scratch context kept from operation 0 (open) through
// operation 1 (convert, as often as wanted) to operation 2 (close).
struct tag_QBCONVERTSTRINGEX {
  void* hContext;  // out after 0, in for 1 and 2
  int32_t nOperation;
  const char* pReading;
  int32_t nReadingLength;
  WCHAR* pText;
  int32_t nTextLength;
  int32_t* pTextClauses;
  char* pEngReading;
  int32_t nEngReadingLength;
  int32_t* pReadingClauses;
  int32_t nClauses;
  BYTE* pClauseBytes;
  int32_t nDicNo;  // in for 0
};

// The engine's maxima the conversion records and the clause query are
// filled to.
constexpr int32_t kConvertTextUnits = 101;
constexpr int32_t kConvertReadingBytes = 201;
constexpr int32_t kConvertClauseEntries = 102;

#endif  // QUIB_SHELL_WIN_UI_LISTS_H
