// The control block of the scripted association module (quib20se.so in a
// folder of its own), shared by the module and the tests that load it
// (export ScriptedAssocControlBlock). It starts with a small fixture thesaurus
// (車 with 人力車, 牛車 and 荷車), which a test may replace by its own; the
// engine records what the session asked.
#ifndef QUIB_TESTS_MODULES_SCRIPTED_ASSOC_SCRIPTED_ASSOC_H
#define QUIB_TESTS_MODULES_SCRIPTED_ASSOC_SCRIPTED_ASSOC_H

#include "modules/api/association_engine.h"

struct ScriptedAssocHead {
  char16_t notation[kAssocNotation];
  DWORD hinsi;
  DWORD id;
  char16_t term[kAssocNameUnits];  // its broader term ("" for none)
};

struct ScriptedAssocWord {
  DWORD head;  // the id of the headword it is listed under
  char16_t notation[kAssocNotation];
  char reading[kAssocReadingBytes];
  DWORD hinsi;
  DWORD flags;
  DWORD sense;
  char16_t explanation[kAssocExplanation];
};

struct ScriptedAssocControl {
  static constexpr int kHeads = 8, kWords = 24, kRecorded = 16;
  // The thesaurus: a search finds the headwords only for a key equal to
  // `key` (every key when it is empty).
  char16_t key[kAssocKeyUnits + 1];
  ScriptedAssocHead heads[kHeads];
  int headCount;
  ScriptedAssocWord words[kWords];
  int wordCount;
  // Further words "語一", "語二", ... under the first headword, after its
  // scripted ones.
  int generated;
  char16_t names[kAssocDicCount][kAssocNameUnits];
  // What happened.
  int initializes, onMemoryOn, onMemoryOff, kanjiOn, contexts, closed;
  int searches;  // every Search; the first kRecorded keys and filters kept
  char16_t keys[kRecorded][kAssocKeyUnits + 1];
  BYTE filters[kRecorded][kAssocFilterBytes + 2];
  char setDicNames[kAssocDicCount][64];
  DWORD setDicFlags[kAssocDicCount];
  int setDics;
};

typedef ScriptedAssocControl* (*ScriptedAssocControlFn)();

#endif  // QUIB_TESTS_MODULES_SCRIPTED_ASSOC_SCRIPTED_ASSOC_H
