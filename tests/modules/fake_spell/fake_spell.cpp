// A stand-in spell-check library for the spell-check link tests, loaded by
// path. It exports the eight entries under their ordinal names and a
// control export through which a test sets its answers and sees what it
// was handed. Candidates come back as "fix0", "fix1", ...
#include "modules/fake_spell/fake_spell.h"

#include <cstdio>
#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakeSpellControl g_control;
char g_list[8192];

void Copy(char* target, size_t size, const char* source) {
  std::snprintf(target, size, "%s", source ? source : "");
}

}  // namespace

FAKE_EXPORT FakeSpellControl* FakeSpellControlBlock() { return &g_control; }

FAKE_EXPORT int QbOrdinal4(SPELLCHECK_PARAM* p) {
  ++g_control.prepares;
  Copy(g_control.dic1, sizeof g_control.dic1, p->pDic1);
  std::memcpy(g_control.options, p->pOption, sizeof g_control.options);
  return g_control.prepareResult;
}

FAKE_EXPORT int QbOrdinal2() { return 0; }

FAKE_EXPORT int QbOrdinal19(int, SPELLCHECK_PARAM* p) {
  ++g_control.begins;
  g_control.dicFlags = p->wDicFlags;
  return 0;
}

FAKE_EXPORT int QbOrdinal43(int command, SPELLCHECK_REQUEST* request, SPELLCHECK_PARAM* p,
                            int argument) {
  if (command == SPELL_CMD_CHECK) {
    ++g_control.checks;
    Copy(g_control.text, sizeof g_control.text, request->pText);
    p->wStatus = static_cast<WORD>(g_control.status);
    return g_control.checkResult;
  }
  ++g_control.fetches;
  g_control.fetchArgument = argument;
  char* at = g_list;
  if (g_control.list[0] != 0) {
    std::memcpy(g_list, g_control.list, sizeof g_control.list);
  } else {
    for (int i = 0; i < g_control.candidates; ++i) at += std::sprintf(at, "fix%d", i) + 1;
  }
  p->pWork4 = g_list;
  p->nCandidates = static_cast<SHORT>(g_control.candidates);
  return g_control.fetchResult;
}

FAKE_EXPORT int QbOrdinal7(SPELLCHECK_PARAM*) {
  ++g_control.ends;
  return 0;
}

FAKE_EXPORT int QbOrdinal5(SPELLCHECK_PARAM*) {
  ++g_control.terms;
  return 7;
}

FAKE_EXPORT int QbOrdinal20(SPELLCHECK_PARAM* p, int) {
  ++g_control.replaces;
  Copy(g_control.first, sizeof g_control.first, p->pWork3);
  Copy(g_control.second, sizeof g_control.second, p->pWork1);
  return 0;
}

FAKE_EXPORT int QbOrdinal17(SPELLCHECK_PARAM* p) {
  ++g_control.keeps;
  Copy(g_control.kept, sizeof g_control.kept, p->pWork1);
  return 0;
}
