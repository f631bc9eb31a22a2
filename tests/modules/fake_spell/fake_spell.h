// The control block of the stand-in spell-check library, shared by the
// library and the tests that load it (export FakeSpellControlBlock).
#ifndef QUIB_TESTS_MODULES_FAKE_SPELL_FAKE_SPELL_H
#define QUIB_TESTS_MODULES_FAKE_SPELL_FAKE_SPELL_H

#include "ce/spell_check_if.h"

struct FakeSpellControl {
  // Answers.
  int prepareResult;
  int checkResult;  // of command 2
  int status;       // put at block offset 48 by command 2
  int fetchResult;  // of command 5
  int candidates;   // put at block offset 52 by command 5
  // What happened.
  int prepares, begins, checks, fetches, ends, terms, replaces, keeps;
  int fetchArgument;
  WORD dicFlags;
  SHORT options[13];
  char text[256];
  char first[64];
  char second[64];
  char kept[64];
  char dic1[CSpellCheckIF::kPathSize];
  // When not empty, the candidates handed back: NUL-separated texts
  // (`candidates` of them), in place of fix0, fix1, ...
  char list[1024];
};

typedef FakeSpellControl* (*FakeSpellControlFn)();

#endif  // QUIB_TESTS_MODULES_FAKE_SPELL_FAKE_SPELL_H
