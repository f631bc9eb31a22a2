// Profile-file items: one setting of a profile file, and the generic reading,
// writing and resetting of settings by their item descriptions.
//
// Profile files are Windows-style private profile files (".aen"): sections
// in square brackets holding key=value lines. Every setting such a file
// carries is described by one tag_ProfItem: where its value lives in
// memory and how wide it is, which of the three profile files holds it, its
// section and key, how its text converts, its bounds, default and choice
// words. The tables of items are in prof_item_table.h.
//
// The files are reached through the emulated profile calls only (they read
// and write nothing on this platform unless a store is installed; see
// profile_store.h), so every read then gives the item's default.
#ifndef QUIB_PLATFORM_CORE_PROF_ITEM_H
#define QUIB_PLATFORM_CORE_PROF_ITEM_H

#include <climits>

#include "common/win_type.h"

// Which profile file holds an item.
enum {
  PROF_FILE_NONE = 0,     // only read or written with a path of the caller's
  PROF_FILE_PROFILE = 1,  // the profile in effect (path at the start of the per-profile block)
  PROF_FILE_LOCAL = 2,    // the local profile, for window positions and sizes
  PROF_FILE_COMMON = 3,   // the common profile (path at the start of the common block)
};

// How an item's text converts.
enum {
  PROF_INT = 0,         // a decimal in minimum..maximum
  PROF_INT_PLUS1 = 1,   // the value + 1 as a decimal; "0" stands for the maximum
  PROF_CHOICE = 2,      // one of the choice words
  PROF_FLAGS = 3,       // "0"/"1" characters, one per flag bit
  PROF_TEXT = 4,        // an 8-bit string the owner frees
  PROF_WTEXT = 5,       // text converted to a UTF-16 string the owner frees
  PROF_INT_LIST = 6,    // decimals joined by ","
  PROF_TEXT_LIST = 7,   // texts joined by ","
  PROF_NONE = 8,        // no text: reads as 0, writing removes the key
  PROF_WTEXT_KEPT = 9,  // as PROF_WTEXT, but an empty text gives an empty string; never written
  PROF_TYPE_COUNT = 10,
};

// Which names of an item are built: filled in by the reading code just
// before it reads the item, so the tables' build-time checks cannot read them.
enum {
  PROF_BUILT_SECTION = 1,
  PROF_BUILT_KEY = 2,
};

constexpr DWORD PROF_MAX_CHOICES = 6;
constexpr DWORD PROF_MAX_FLAGS = 7;
constexpr DWORD PROF_TEXT_BUFFER = 4096;       // smallest read buffer of a text
constexpr DWORD PROF_TEXT_BUFFER_MAX = 16384;  // largest
constexpr DWORD PROF_LIST_TEXT = 512;          // a written value text, terminator included
constexpr DWORD PROF_SECTION_TEXT = 2048;      // a written section, last zero included
constexpr int PROF_MAX_SECTIONS = 5;           // sections a table write collects

// The default of a value not given (bytes read as 255, words as 65535), and
// of a window position that was never stored.
constexpr LONG kProfNotGiven = -1;
constexpr LONG kProfUnset = INT_MIN;

struct tag_ProfItem {
  // The variable that receives the value: a scalar of `width` bytes (1, 2
  // or 4); for the list types the first element of an array of `width`
  // bytes (32-bit integers, or text pointers); for the text types a
  // pointer variable.
  void* target;
  DWORD width;
  DWORD file;
  const char* section;  // for built names a buffer the caller fills first
  const char* key;
  DWORD type;
  // Choices: the number of choice words; flags: the number of flag
  // characters; texts and lists: the requested read buffer.
  DWORD count;
  LONG minimum;
  LONG maximum;  // type 1: the value written as "0"
  LONG def;
  LONG values[7];  // choices: the value of each word; flags: each bit
  const char* texts[6];
  // PROF_BUILT_SECTION, PROF_BUILT_KEY: the section or key is a built name.
  DWORD builtNames;
};

// Elements of a list item.
inline DWORD ProfListCount(const tag_ProfItem& item) {
  return item.type == PROF_TEXT_LIST ? item.width / sizeof(char*) : item.width / 4;
}

// Reads one setting from the profile at path into its target; an empty or
// null path reads nothing and the default applies.
void ReadProfItem(const tag_ProfItem* item, const char* path);
// The same from the item's own file; file 0 answers -1 and a file above 3
// its number, reading nothing; else 0.
int ReadProfItem(const tag_ProfItem* item);
// The file text of the item's current value into out (size bytes): nothing
// for types 8 and 9, nor for a text that does not fit. False when no text
// was made.
bool GetProfileString(const tag_ProfItem* item, char* out, unsigned long size);
// Writes one setting into the profile at path: type 8 removes the key,
// type 9, a text item without a value and a text longer than 511 bytes
// write nothing.
void WriteProfItem(const tag_ProfItem* item, const char* path);
// The same into the item's own file (the local profile is made first).
void WriteProfItem(const tag_ProfItem* item);
// Writes a table section by section: each of its first five sections is
// replaced in each file by the entries of the table's items for it. 1, or
// 0 when the work buffers cannot be had.
int WriteProfile(const tag_ProfItem* items, int count);
// Stores the item's default without reading (0 for the types without one).
void GetDefaultPalettePos(const tag_ProfItem* item);
// 1 when path names a profile with this version's identity.
int CheckProfileVersion(const char* path);

// Frees a text that reading allocated and clears its variable.
void FreeProfText(char** text);
void FreeProfText(WCHAR** text);
// Frees the texts of a text list and clears them.
void FreeProfTexts(char** texts, int count);

// The path of an item's file: the profile in effect, the common profile or
// the local profile (computed, made when `create`); empty when there is
// none.
void ProfFilePath(DWORD file, char* path, int create);

#endif  // QUIB_PLATFORM_CORE_PROF_ITEM_H
