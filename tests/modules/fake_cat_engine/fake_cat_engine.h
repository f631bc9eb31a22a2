// A scripted dictionary-engine module for the co-occurrence and context
// lookup tests: it answers the analysis requests of a co-occurrence lookup
// (the word lookups with their co-occurrence parts, the lookup by word
// handle, the segmentation and extension information, the cancelled pairs)
// and the plain word lookups from words the test hands it, in the test's
// order, and counts the requests. The automatic registration store is
// empty.
#ifndef QUIB_TESTS_MODULES_FAKE_CAT_ENGINE_H
#define QUIB_TESTS_MODULES_FAKE_CAT_ENGINE_H

#include "common/dic_request.h"

// A reported length of kFakeReal is the real one.
constexpr DWORD kFakeReal = 0xFFFFFFFFu;

struct FakeCatWord {
  const unsigned char* yomi = nullptr;  // reading codes, zero-terminated
  DWORD handle = 0;
  const WCHAR* hyoki = nullptr;  // zero-terminated
  BYTE info[19] = {};            // information bytes as the analyser keeps them
  BYTE hyokiKind = 0;
  // The co-occurrence parts, back to back: sysLen bytes of the stored part
  // and userLen of the user part. An answer writes what fits the room
  // given and reports the lengths below.
  const BYTE* parts = nullptr;
  DWORD sysLen = 0, userLen = 0;
  DWORD reportSys = kFakeReal, reportUser = kFakeReal;
  const BYTE* imi = nullptr;  // semantic codes
  DWORD imiLen = 0, reportImi = kFakeReal;
  const BYTE* data = nullptr;  // word data
  DWORD dataLen = 0, reportData = kFakeReal;
  // The word that the segmentation (12) or extension (13) information of
  // this word names, and the information byte; 0 none.
  BYTE extMode = 0;
  BYTE extInfo = 0;
  DWORD extHandle = 0;
};

typedef void (*FakeCatSetFn)(const FakeCatWord* words, int count);
// A pair of notations the user cancelled (null, null: none).
typedef void (*FakeCatCancelFn)(const WCHAR* first, const WCHAR* second);
typedef int (*FakeCatRequestsFn)();
// The replacement-rule block the engine serves (null: none; size 0: an
// empty one); the active dictionary set, read and written.
typedef void (*FakeCatRepDataFn)(const BYTE* block, DWORD size);
typedef DWORD (*FakeCatActiveFn)();
typedef void (*FakeCatSetActiveFn)(DWORD set);
// The learning switch of the dictionary sets (0 off, the start).
typedef void (*FakeCatSetLearningFn)(DWORD on);

#endif  // QUIB_TESTS_MODULES_FAKE_CAT_ENGINE_H
