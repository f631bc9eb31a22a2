// The control block of the stand-in kanji-information library, shared by
// the library and the tests that load it (export FakeKanjiControlBlock).
#ifndef QUIB_TESTS_MODULES_FAKE_KANJIINFO_FAKE_KANJIINFO_H
#define QUIB_TESTS_MODULES_FAKE_KANJIINFO_FAKE_KANJIINFO_H

struct FakeKanjiControl {
  static constexpr int kChars = 16;
  // Answers: characters (one UTF-16 unit each) with their ordering number
  // and radical; a character not listed is unknown. The characters of
  // radical `radical` are those listed with it.
  unsigned short chars[kChars];
  short sortNo[kChars];
  short radical[kChars];
  int count;
  int startResult;  // what KanDicAccessStart answers
  // What happened.
  int starts, ends, infoCalls, dataCalls, busCalls;
  short lastRadical, lastSub;
};

typedef FakeKanjiControl* (*FakeKanjiControlFn)();

#endif  // QUIB_TESTS_MODULES_FAKE_KANJIINFO_FAKE_KANJIINFO_H
