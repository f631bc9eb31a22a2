// The history files of the user folder.
//
// "quibrh.bin" keeps the committed-string history, the learning history and
// the deleted-word list of the abbreviation candidates; "quibch.bin" keeps
// the correction history. Both are read and written through the emulated
// file calls over the host's file manager, created with mode 0600. Numbers
// are big-endian.
//
// quibrh.bin:
//   0   26  "QUIB RESULT STRING HISTORY"
//   26  1   0
//   27  1   reserved, 0
//   28  1   record version of the areas: 8 written; 2, 3, 5 and 8 read
//   29  1   2
//   30  1   mask byte
//   31  1   save mode at writing: 2 or 3
//   32      history area (12,312 bytes), only in save mode 3
//   next    learning-history area (12,312 bytes)
//   next    deleted-word list in its stored form (1,024 bytes), version 8 only
// A history area: validity word 1, two zero words (context tag and record
// count are not kept), ring size, write position, flags, then the 12,288
// ring bytes; every byte of the area is XORed with the mask byte.
//
// quibch.bin:
//   0   21  "QUIB CORRECT HISTORY" and its terminating 0
//   21  7   0
//   28  1   0 (a file with another value is not read)
//   29  1   1
//   30  1   mask byte
//   31  1   0
//   32      the 4,096-byte correction-history ring, XORed with the mask byte
//
// The mask only keeps the text from being read at a glance; it is no
// protection. The files are the user's own data: a save writes a new file
// and renames it over the old one, so a save cut off part-way leaves the
// previous file; the changed flags are cleared only after the file was
// replaced. A file that does not read back whole and well-formed loads as
// no history, and its bytes are kept aside as "<name>.damaged" before any
// later save replaces it.
#ifndef QUIB_PLATFORM_CORE_HISTORY_FILE_H
#define QUIB_PLATFORM_CORE_HISTORY_FILE_H

#include "common/nsio.h"
#include "common/win_type.h"
#include "platform/core/dec_data.h"
#include "platform/core/shared_data.h"

enum {
  HISTORY_PATH_SIZE = 260,
  HISTORY_HEADER_SIZE = 32,
  HISTORY_AREA_SIZE = DECDATA_SIZE,
  HISTORY_RECORD_VERSION = 8,
  // The save modes of the per-profile block.
  HISTORY_SAVE_NONE = 0,
  HISTORY_SAVE_MEMORY = 1,
  HISTORY_SAVE_LEARNING = 2,
  HISTORY_SAVE_BOTH = 3,
};

// The mask byte this system writes (any value reads back: a reader takes
// the mask from the file's header).
constexpr BYTE kHistoryMask = 0xA5;

// folder + "/" (unless it ends in one) + "quibrh.bin" into destination
// (260 bytes); 0 for a null or empty folder or a path that does not fit.
int MakeHistoryFullPath(char* destination, const char* folder);
// Appends "/" when needed and the name to destination (260 bytes);
// nothing when either is null. False, with destination unchanged, when the
// result would not fit.
bool CatFilePath(char* destination, const char* name);

DWORD DecodeDWORD(const BYTE* bytes, BYTE mask);
WORD DecodeWORD(const BYTE* bytes, BYTE mask);
// Writes the area of a block (HISTORY_AREA_SIZE bytes); 1.
int EncodeHistoryData(const tag_DecData* block, BYTE* area);
// Reads an area into a block and checks that it can be walked and
// converted from the given record version; 1 when the block holds it.
int DecodeHistoryData(tag_DecData* block, const BYTE* area, BYTE mask, int version);

// quibrh.bin of the folder. The deleted-word list crosses in its stored
// form (SHARED_ABBREVDEL_SIZE bytes); what it holds is the engine's, and
// the engine's history words (ce/history_words.h) load and save it with
// these two.
//
// Reads the file into the blocks of `common` when it is to be read (a
// folder is given, the save mode keeps the learning history and no change
// waits to be saved): -1 when not, 1 when the file was read with its list
// (into storedList), 0 when it was missing, damaged (kept aside; the blocks
// stay as they were and the change flag is set to write them again) or of a
// version without a list.
int ReadHistoryFile(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                    NSIO_MNG* mng, BYTE* storedList);
// Writes the blocks and the stored list when a change waits, the save mode
// keeps the learning history and a folder is given; the change flag is
// cleared once the file is in place.
void WriteHistoryFile(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                      NSIO_MNG* mng, const BYTE* storedList);
void LoadCorrectHistory(tag_Shared_CommonData* common, const char* folder, NSIO_MNG* mng);
void SaveCorrectHistory(tag_Shared_CommonData* common, const char* folder, NSIO_MNG* mng);

// Opens "quibch.bin" of the folder: mode 1 for writing (created when
// missing), any other mode for reading. The invalid handle for a null or
// empty folder, a path that does not fit, or when the open fails.
HANDLE OpenCorrectHistoryFile(int mode, tag_Shared_CommonData* common, const char* folder,
                              NSIO_MNG* mng);

#endif  // QUIB_PLATFORM_CORE_HISTORY_FILE_H
