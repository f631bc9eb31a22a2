// Reconversion scopes and the reading-list module.
//
// Before the engine can reconvert a document string, the shell cuts a
// scope out of it around the cursor (RcvGetScopeFeed for document feedback,
// RcvGetScopeRcv for reconversion) and asks the reading-list module for
// the scope's reading, clause by clause, in a tag_RECONVERTDATA. The module
// also gives lists of the possible readings of a word.
//
// The module is a shared object of the system's own, loaded on first use
// by its absolute path in the folder it was named with (never by a bare
// name, which a search path could resolve to a planted copy), its entries
// bound by ordinal. Without it every reading function answers 0, and
// reconversion has no readings.
#ifndef QUIB_SHELL_RECONV_LIB_H
#define QUIB_SHELL_RECONV_LIB_H

#include "common/win_type.h"
#include "modules/api/reconvert_data.h"

// Scope [start, end] (inclusive) around the cursor; 0 with both 0 when the
// text is empty or the cursor lies beyond it.
int RcvGetScopeFeed(const WCHAR* text, int count, int cursor, int* start, int* end);
int RcvGetScopeRcv(const WCHAR* text, int count, int cursor, int* start, int* end);

// Keeps the names the module is started with (each cut to 255 bytes); loads
// nothing. The module is loaded from `loadFolder` joined with `moduleFile`.
void InitReconvLib(const char* dicFolder, const char* loadFolder, const char* privateFolder,
                   const char* moduleFile, const char* lexicon1, const char* lexicon2);
// Fills the reading, clause count, offset tables, clause codes and clause
// data of `data` from its text; 1 on success. On failure the module may
// store an error code through `error`.
int GetReadStrW(tag_RECONVERTDATA* data, bool documentFeed, int* error);
// Reading lists: without a buffer the size n (the caller provides 2n
// bytes), with one the list; 0 without the module.
int GetReadList(const char* reading, void* buffer, int size, bool flag, void* extra);
int GetReadListW(const WCHAR* text, void* buffer, int size, bool flag, void* extra);
int GetReadListWA(const WCHAR* text, void* buffer, int size, bool flag, const char* reading,
                  int value1, int value2);

// Forgets a loaded module's entries so that the next call loads again (the
// module itself stays mapped, as every module of the host does). Tests
// only.
void ResetReconvLibForTest();

#endif  // QUIB_SHELL_RECONV_LIB_H
