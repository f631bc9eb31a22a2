// The reading-list module's records: the scope the shell hands the module
// and the reading, clauses and offsets the module fills in, with the
// module's errors. The shell's side is shell/reconv_lib.h; modules/readinglist
// is the module of ours built on the same records.
#ifndef QUIB_MODULES_API_RECONVERT_DATA_H
#define QUIB_MODULES_API_RECONVERT_DATA_H

#include "common/win_type.h"

enum {
  RECONV_MAX_TEXT = 512,    // characters of a scope
  RECONV_MAX_CLAUSE = 512,  // entries of each offset table
};

// A scope with its reading (8,212 bytes, zero-filled before use).
struct tag_RECONVERTDATA {
  WCHAR wzText[513];                        // 0: the scope, NUL-terminated
  char szReading[1026];                     // 1026: its reading in the reading code
  DWORD dwTextOffset[RECONV_MAX_CLAUSE];    // 2052: entry k + 1 ends clause k (characters)
  DWORD dwReadOffset[RECONV_MAX_CLAUSE];    // 4100: the same in reading bytes
  WORD wClauseCode[RECONV_MAX_CLAUSE];      // 6148: one per clause
  DWORD dwClauseCount;                      // 7172
  DWORD dwCursor;                           // 7176: target start in characters
  WORD wClauseData[RECONV_MAX_CLAUSE];      // 7180: one per clause plus one
  DWORD dwSelectionLength;                  // 8204: the application's composition length
  DWORD dwScopeOffset;                      // 8208: bytes of the scope's start in the string
};
static_assert(sizeof(tag_RECONVERTDATA) == 8212, "reconversion record size");

// The reading module's error when a scope has no reading; the caller makes
// it 22 when the application selected nothing.
enum { RECONV_ERR_TOO_LONG = 20, RECONV_ERR_NO_READING = 21, RECONV_ERR_NO_SELECTION = 22 };

// The shapes the shell calls the reading module's entries with, bound by ordinal
// (2 to 6 in this order); the module defines them with exactly these types.
using McInitFn = int (*)(const char* dicFolder, const char* privateFolder, const char* moduleFile,
                         const char* lexicon1, const char* lexicon2);
using McReadStrWFn = int (*)(tag_RECONVERTDATA* data, int documentFeed, int* error);
using McReadListFn = int (*)(const char* reading, void* buffer, int size, int flag, void* extra);
using McReadListWFn = int (*)(const WCHAR* text, void* buffer, int size, int flag, void* extra);
using McReadListWAFn = int (*)(const WCHAR* text, void* buffer, int size, int flag,
                               const char* reading, int value1, int value2);

#endif  // QUIB_MODULES_API_RECONVERT_DATA_H
