// What the stand-in soft-keyboard and handwriting modules were handed,
// read by the tests through the control export.
#ifndef QUIB_TESTS_MODULES_FAKE_SOFTKEY_FAKE_SOFTKEY_H
#define QUIB_TESTS_MODULES_FAKE_SOFTKEY_FAKE_SOFTKEY_H

struct FakeSoftkeyControl {
  int opens = 0;
  int closes = 0;
  int sheetSets = 0;
  int updates = 0;
  unsigned char lastSheet = 0;
  // The window the open entry answers (a test's window, or null).
  void* openAnswer = nullptr;
  void* lastWindow = nullptr;
  // The date palette: the mode it was opened in and the date it was shown.
  int lastMode = -1;
  int dates = 0;
  int year = 0, month = 0, day = 0;
  // The handwriting window: the form and kind it was last opened with, and
  // the kind it was last closed with.
  int form = -1, kind = -1, closeKind = -1;
};

typedef FakeSoftkeyControl* (*FakeSoftkeyControlFn)();

#endif  // QUIB_TESTS_MODULES_FAKE_SOFTKEY_FAKE_SOFTKEY_H
