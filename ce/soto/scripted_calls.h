// ScriptedCalls: a test's hook into the key machine.
//
// A test may name a function number in `scriptedFno`: the key machine then
// runs no procedure for it, notes "ScriptedProcedure" and leaves
// `resultKind` as the key's result kind (0 by default: nothing changed), so
// that the key machine's result paths (commit, undo, reconversion) can be
// driven without composing a real commit first. Naming "ScriptedProcedure"
// in `failIn` makes that call throw, as a failing procedure would. The last
// kMax notes are kept; each is a string literal of the library.
#ifndef QUIB_CE_SOTO_SCRIPTED_CALLS_H
#define QUIB_CE_SOTO_SCRIPTED_CALLS_H

#include <cstring>
#include <stdexcept>

struct ScriptedCalls {
  static constexpr int kMax = 64;

  const char* names[kMax] = {};
  int count = 0;  // calls noted since the last Clear (may exceed kMax)
  short resultKind = 0;
  short scriptedFno = -1;  // -1: every function number runs its procedure
  const char* failIn = nullptr;

  void Note(const char* name) {
    names[count % kMax] = name;
    ++count;
    if (failIn != nullptr && std::strcmp(failIn, name) == 0) throw std::runtime_error(name);
  }
  void Clear() { count = 0; }
  // 1 when `name` is among the calls kept.
  bool Called(const char* name) const {
    const int kept = count < kMax ? count : kMax;
    for (int i = 0; i < kept; ++i) {
      const char* n = names[(count - 1 - i) % kMax];
      if (n != nullptr && std::strcmp(n, name) == 0) return true;
    }
    return false;
  }
};

#endif  // QUIB_CE_SOTO_SCRIPTED_CALLS_H
