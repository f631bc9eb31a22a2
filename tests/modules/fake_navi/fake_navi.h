// What the stand-in navigation module was handed, read by the tests through
// its control export.
#ifndef QUIB_TESTS_MODULES_FAKE_NAVI_FAKE_NAVI_H
#define QUIB_TESTS_MODULES_FAKE_NAVI_FAKE_NAVI_H

#include <vector>

#include "platform/win_define.h"

struct FakeNaviControl {
  // The windows the open and show entries answer (a test's windows, or
  // null).
  void* listAnswer = nullptr;
  void* caretTipAnswer = nullptr;
  void* naviTipAnswer = nullptr;
  int listOpens = 0;
  unsigned int translucent = 0;
  int listCloses = 0;
  std::vector<unsigned int> updates;
  int caretTips = 0;
  int caretX = 0, caretY = 0;
  unsigned int caretStyle = 0;
  int caretHides = 0;
  int naviTips = 0;
  int naviId = -1;
  RECT target{}, frame{};
  unsigned int naviStyle = 0;
  int naviHides = 0;
};

typedef FakeNaviControl* (*FakeNaviControlFn)();

#endif  // QUIB_TESTS_MODULES_FAKE_NAVI_FAKE_NAVI_H
