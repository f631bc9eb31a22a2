// The dictionary engine's error codes.
//
// Every layer of the engine stores the cause of a failure in the engine's
// process-wide last error (dSetLastError), and the engine object copies it
// into the request record when a command fails. The numbers travel to the
// core in request records, so they never change; unused numbers are gaps
// in the set, not codes.
#ifndef QUIB_DIC_DIC_ERROR_H
#define QUIB_DIC_DIC_ERROR_H

#include "common/win_type.h"

enum DicError : DWORD {
  // No specific cause: a failed operating-system call, a handle of the
  // wrong kind, a command outside the tables. The OS layer's failures
  // always arrive as this code.
  DICERR_NONE = 0,
  // Wrong state or mode of a storage object, a bad argument (a dictionary
  // path outside the allowed folders included), or a title that converts
  // to nothing.
  DICERR_BAD_ARGUMENT = 1,
  DICERR_FILE_NOT_FOUND = 3,
  DICERR_FILE_EXISTS = 4,
  // A file handle or utility handle of that kind is already open.
  DICERR_ALREADY_OPEN = 5,
  // Not a dictionary of a known kind, or a bad header (a damaged file).
  DICERR_NOT_DICTIONARY = 6,
  // A record or table of a dictionary file runs past its bytes or holds
  // lengths and counts that disagree: the file is damaged, and reported as
  // a bad header is.
  DICERR_DAMAGED = DICERR_NOT_DICTIONARY,
  DICERR_WRONG_VERSION = 7,
  // A word or comment exists already.
  DICERR_EXISTS = 9,
  // A word, comment or record was not found.
  DICERR_NOT_FOUND = 10,
  // No room: the top block cannot move, or no disk space for a block.
  DICERR_NO_ROOM = 11,
  // A block is full and cannot be split.
  DICERR_BLOCK_FULL = 12,
  // A block is full; used inside the block store only, never reported by a
  // dictionary file.
  DICERR_BLOCK_FULL_INNER = 14,
  // The record is full (512 words, or its candidate limits).
  DICERR_RECORD_FULL = 15,
  // The dictionary set needed is missing, or a user dictionary was opened
  // as a system one.
  DICERR_NO_DICSET = 16,
  DICERR_NO_USER_DIC = 17,
  DICERR_NO_OLD_MODULE = 18,
  DICERR_YOMI_TOO_LONG = 19,
  DICERR_YOMI_BAD_CHAR = 20,
  DICERR_YOMI_BAD_FIRST_CHAR = 21,
  DICERR_HYOKI_TOO_LONG = 22,
  DICERR_HYOKI_CONTROL_CHAR = 23,
  DICERR_NO_MEMORY = 24,
  // A comment of a system dictionary's word cannot be deleted.
  DICERR_SYSTEM_CMNT = 26,
  // Comment information fault, or five comments already exist for that
  // part of speech.
  DICERR_CMNT = 27,
  DICERR_SYSTEM_TANGO_INACCESSIBLE = 28,
};

// Leaves `error` as the engine's last error and answers 0, the failure of
// an engine operation: `return FailWith(DICERR_NOT_FOUND);`.
int FailWith(DicError error);
// A check of a record, table or block of a dictionary file found it damaged:
// leaves DICERR_DAMAGED as the last error, notes where the damage was caught
// (the source file and line of the call) for the report of the file object
// that reads it, and answers 0.
int FailDamaged(const char* file = __builtin_FILE(), int line = __builtin_LINE());
// One log line for a damage caught since the last report: the dictionary
// file `path` and the place of the check; true when it wrote one. Nothing
// when no check found damage, so a file object may call it after any
// failed read.
bool ReportDamage(const char* path);

// The engine's last error, for an operation that fails with the cause that
// a step below it left (kept aside while the failure is cleaned up).
DicError DicLastError();

#endif  // QUIB_DIC_DIC_ERROR_H
