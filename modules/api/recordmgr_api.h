// The record manager: files of records with keys, which the record/index
// reference engine reads and writes through fifteen entry points
// (lib/quibrecordmgr.so) and the dictionary builder writes through the same
// calls. This header gives their call shapes, the constants they take and
// answer, and the file format.
//
// Calls. A call that fails answers -1 and leaves its error for RM_Error
// (per thread); a call that succeeds leaves the error 0, except a read into
// a buffer too short for the record, which answers -1 with error 22 after it
// copied what fitted and positioned on the record. Handles are 16-bit and
// positive; the calls of one handle must not overlap (the engine locks), the
// calls of different handles may.
//
// Records and keys. A record is a fixed part of the file's fixed length,
// followed, in a file of varying-length records, by up to kMaxRecord bytes
// more. Each record has a position: 1 for the first record inserted, then
// counting up, never reused. A key is a field of the fixed part, described
// when the file is made; the key order is the order of the key values,
// records of equal values in position order. Physical order is position
// order.
//
// Positioning. Each handle has a current record (none after an open or a
// delete) and a current key, which RM_Get and RM_GetDirect set: RM_Get's
// next and previous step in the current key's order from the current
// record, RM_Step's next in physical order, RM_Update and RM_Delete act on
// the current record.
//
// Changes. Through a handle opened for update every insert, update and
// delete is written before the call returns, atomically (a temporary file
// in the same folder, flushed and renamed over the file), so a crash leaves
// the old file or the new one. A handle opened for building keeps its
// changes and writes them, the same way, when it is closed. Handles of one
// file in one process share its records.
//
// Open words. A file may be made with an open word; only that word opens or
// drops it (the file keeps a salted SHA-256 digest of it, never the word).
// A file made without a word opens with any.
//
// File format (little-endian, byte-exact):
//   0    4  magic "QRMF"
//   4    2  format version (1)
//   6    2  fixed length of a record (4 to kMaxFixed)
//   8    2  page size (kept as given; records are not paged)
//   10   2  file flags (kFileVaryingLength)
//   12   2  number of keys (1 to kMaxKeys)
//   14   2  0
//   16   4  number of records
//   20   4  next position (above every record's position)
//   24   2  open word kind (0 none, 1 salted SHA-256)
//   26   2  0
//   28  16  salt
//   44  16  the first 16 bytes of SHA-256(salt, word)
//   60   4  CRC-32 of bytes 0-59 and of everything from byte 128 on
//   64  64  a free text (UTF-8, NUL-padded): not checked, so a host may write
//           a description there directly
//   128     the key descriptions, 16 bytes each (as given to RM_Create2):
//           0 first byte of the key in the record, from 1; 2 length;
//           4 flags (kKeyDuplicates, kKeyTyped); 6 0 (4 bytes);
//           10 type (with kKeyTyped: kTypeText or kTypeInteger, else text);
//           11 0 (5 bytes)
//   then the records in position order, each: position (4), length (4), the
//   record's bytes.
// A file whose magic, version, sizes, keys, record bounds, positions or CRC
// do not check out does not open (error kErrDamaged).
//
// Key values: a text key runs to its first NUL or its length and compares
// as Shift-JIS, byte by byte, with the ASCII letters of one-byte characters
// compared without case (the second byte of a two-byte character as it
// is); an integer key (length 1, 2 or 4) compares as an unsigned number.
#ifndef QUIB_MODULES_API_RECORDMGR_API_H
#define QUIB_MODULES_API_RECORDMGR_API_H

#include <cstdint>

namespace recordmgr {

constexpr int kMaxKeys = 8;
constexpr int kMaxFixed = 4096;
constexpr int kMaxRecord = 1 << 20;
constexpr int kHeaderSize = 128;
constexpr int kKeyDescSize = 16;
constexpr int kFileDescSize = 16;
constexpr int kStatSize = 16;
constexpr int kTextOffset = 64;
constexpr int kTextSize = 64;

// File description (RM_Create2): 0 fixed length (2), 2 page size (2),
// 4 number of keys (2), 6 0 (4), 10 file flags (2), 12 0 (4).
constexpr uint16_t kFileVaryingLength = 0x0001;
// Key description flags.
constexpr uint16_t kKeyDuplicates = 0x0001;  // equal values allowed
constexpr uint16_t kKeyTyped = 0x0100;       // the type byte holds the type
constexpr uint8_t kTypeText = 0;
constexpr uint8_t kTypeInteger = 1;

// Open modes (RM_Open2).
constexpr int kModeUpdate = -1;
constexpr int kModeRead = -2;
constexpr int kModeBuild = -3;  // changes written at RM_Close
// RM_Create2's existing-file argument.
constexpr int kCreateReplace = -1;
constexpr int kCreateKeep = -2;  // an existing file: error kErrExists

// RM_Get operations.
constexpr int kGetEqual = 5;
constexpr int kGetNext = 6;
constexpr int kGetPrevious = 7;
constexpr int kGetGreater = 8;
constexpr int kGetGreaterOrEqual = 9;
constexpr int kGetFirst = 12;
constexpr int kGetLast = 13;
// RM_Step operations.
constexpr int kStepNext = 24;
constexpr int kStepFirst = 33;

// Errors (RM_Error).
constexpr int kErrNone = 0;
constexpr int kErrArgument = 1;     // a bad operation, length or pointer
constexpr int kErrIo = 2;           // the file could not be read or written
constexpr int kErrHandle = 3;       // no such handle
constexpr int kErrNoRecord = 4;     // no record with that key or position
constexpr int kErrDuplicate = 5;    // a unique key's value is taken
constexpr int kErrKeyNumber = 6;    // no such key
constexpr int kErrNoCurrent = 8;    // no current record
constexpr int kErrEnd = 9;          // no record beyond the current one
constexpr int kErrNoFile = 12;      // the file does not exist
constexpr int kErrShort = 22;       // the record was longer than the buffer
constexpr int kErrDamaged = 30;     // not a record file, or a damaged one
constexpr int kErrReadOnly = 46;    // a change through a handle opened for reading
constexpr int kErrExists = 59;      // the file exists
constexpr int kErrInUse = 85;       // the file is open
constexpr int kErrWord = 88;        // the open word is not the file's
constexpr int kErrTooMany = 86;     // no handle left

}  // namespace recordmgr

// The entry points, looked up by these names.
extern "C" {
typedef int (*RM_ErrorFn)();
typedef int (*RM_CloseFn)(short handle);
typedef int (*RM_StatFn)(short handle, void* stat, int* length, void* extra);
typedef int (*RM_Login2Fn)(int, int);
typedef int (*RM_Logout2Fn)(int, int);
typedef int (*RM_Create2Fn)(const char* path, const void* fileDesc, int keyCount,
                            const void* keyDescs, const char* word, int existing, int);
typedef short (*RM_Open2Fn)(const char* path, const char* word, int mode, int, int);
typedef int (*RM_Drop2Fn)(const char* path, const char* word, int);
typedef int (*RM_InsertFn)(short handle, const void* record, int length, int);
typedef int (*RM_UpdateFn)(short handle, const void* record, int length, int);
typedef int (*RM_DeleteFn)(short handle);
typedef int (*RM_GetFn)(short handle, void* record, int* length, int operation, const void* key,
                        int keyNumber, int);
typedef int (*RM_StepFn)(short handle, void* record, int* length, int operation, int);
typedef int (*RM_GetPositionFn)(short handle, int32_t* position);
typedef int (*RM_GetDirectFn)(short handle, void* record, int* length, int32_t position,
                              int keyNumber, int);
}

#endif  // QUIB_MODULES_API_RECORDMGR_API_H
