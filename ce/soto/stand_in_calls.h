// StandInCalls: the record that the session's stand-in procedures keep.
//
// Procedures of subsystems that are not built yet (editing and conversion,
// the later request handlers) exist under their
// real names and do nothing but note that they were called, so that the
// request cycle and the key machine around them can run and be watched.
// Each note is the procedure's name (a string literal of the library); the
// last kMax notes are kept.
//
// A test may name a function number in `scriptedFno`: the key machine then
// runs no procedure for it, notes "ScriptedProcedure" and leaves
// `resultKind` as the key's result kind (0 by default: nothing changed), so
// that the key machine's result paths (commit, undo, reconversion) can be
// driven without composing a real commit first. A test may name a stand-in
// (or "ScriptedProcedure") in `failIn`, which then throws, as a failing
// handler would. A test's `script`, when set, runs at every noted call: it
// may act in the stand-in's place (fill a candidate list) and, for a
// stand-in that answers, give the answer.
#ifndef QUIB_CE_SOTO_STAND_IN_CALLS_H
#define QUIB_CE_SOTO_STAND_IN_CALLS_H

#include <cstring>
#include <functional>
#include <stdexcept>

struct StandInCalls {
  static constexpr int kMax = 64;

  const char* names[kMax] = {};
  int count = 0;  // calls noted since the last Clear (may exceed kMax)
  short resultKind = 0;
  short scriptedFno = -1;  // -1: every function number runs its procedure
  const char* failIn = nullptr;
  int lastArgument = 0;
  int arguments[kMax] = {};  // beside names: the number a call was noted with
  // Runs for the stand-in `name`; true when it gave the answer in *answer.
  std::function<bool(const char* name, int* answer)> script;

  void Note(const char* name) { Answer(name, 0); }
  // The call of a stand-in that answers: `neutral` unless the script
  // answers in its place.
  int Answer(const char* name, int neutral) {
    names[count % kMax] = name;
    ++count;
    if (failIn != nullptr && std::strcmp(failIn, name) == 0) throw std::runtime_error(name);
    int answer = neutral;
    if (script && script(name, &answer)) return answer;
    return neutral;
  }
  // The same for a stand-in that takes a number, which is kept as the
  // last argument noted.
  void Note(const char* name, int argument) {
    lastArgument = argument;
    arguments[count % kMax] = argument;
    Note(name);
  }
  void Clear() { count = 0; }
  // The number the last kept call of `name` was noted with, or -1.
  int ArgumentOf(const char* name) const {
    const int kept = count < kMax ? count : kMax;
    for (int i = 0; i < kept; ++i) {
      const int at = (count - 1 - i) % kMax;
      if (names[at] != nullptr && std::strcmp(names[at], name) == 0) return arguments[at];
    }
    return -1;
  }
  // The last call noted, or null.
  const char* Last() const { return count > 0 ? names[(count - 1) % kMax] : nullptr; }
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

// Definitions of CManager stand-ins, for the files that hold them:
//   QUIB_NOTE_STAND_IN(name)     a helper without an answer
//   QUIB_REQUEST_STAND_IN(name)  a request handler (packet, argument): the
//                                argument word stays as it came
//   QUIB_SHORT_REQUEST_STAND_IN(name)
//                                the same for a handler whose argument is
//                                signed
//   QUIB_PACKET_STAND_IN(name)   a request handler that takes the packet
//                                only: the argument word stays as it came
#define QUIB_NOTE_STAND_IN(name) \
  void CManager::name() { m_standIns.Note(#name); }
#define QUIB_REQUEST_STAND_IN(name)                             \
  void CManager::name(QUIBCEPACKET* packet, unsigned short a) { \
    m_standIns.Note(#name);                                     \
    packet->wArg[0] = a;                                        \
  }
#define QUIB_SHORT_REQUEST_STAND_IN(name)              \
  void CManager::name(QUIBCEPACKET* packet, short a) { \
    m_standIns.Note(#name);                            \
    packet->wArg[0] = static_cast<WORD>(a);            \
  }
#define QUIB_PACKET_STAND_IN(name)            \
  void CManager::name(QUIBCEPACKET* packet) { \
    m_standIns.Note(#name);                   \
    packet->wArg[0] = m_requestArgument;      \
  }

#endif  // QUIB_CE_SOTO_STAND_IN_CALLS_H
