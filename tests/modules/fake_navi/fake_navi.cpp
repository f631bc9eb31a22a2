// A stand-in navigation module for the link tests, loaded by path from a
// folder of its own: it keeps what it is handed and answers the windows the
// test set.
#include "modules/fake_navi/fake_navi.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
FakeNaviControl g_control;
}

FAKE_EXPORT FakeNaviControl* FakeNaviControlBlock() { return &g_control; }

FAKE_EXPORT void* NV_OpenList(void*, unsigned int translucent) {
  ++g_control.listOpens;
  g_control.translucent = translucent;
  return g_control.listAnswer;
}
FAKE_EXPORT void NV_CloseList(void*) { ++g_control.listCloses; }
FAKE_EXPORT int NV_IsOpenList(void*) { return g_control.listOpens > g_control.listCloses ? 1 : 0; }
FAKE_EXPORT void* NV_ShowCaretTip(void*, int x, int y, unsigned int style) {
  ++g_control.caretTips;
  g_control.caretX = x;
  g_control.caretY = y;
  g_control.caretStyle = style;
  return g_control.caretTipAnswer;
}
FAKE_EXPORT void NV_UpdateList(void*, unsigned int what, unsigned int) { g_control.updates.push_back(what); }
FAKE_EXPORT void* NV_ShowNaviTip(void*, const char*, int, int, int, unsigned int) { return nullptr; }
FAKE_EXPORT void* NV_ShowNaviTipRect(void*, const char*, int id, const FakeNaviRect& target,
                                     const FakeNaviRect& frame, unsigned int style) {
  ++g_control.naviTips;
  g_control.naviId = id;
  g_control.target = target;
  g_control.frame = frame;
  g_control.naviStyle = style;
  return g_control.naviTipAnswer;
}
FAKE_EXPORT void NV_HideCaretTip(void*) { ++g_control.caretHides; }
FAKE_EXPORT void NV_HideNaviTip(void*) { ++g_control.naviHides; }
FAKE_EXPORT int NV_GetNaviTipInfo(void*, void*) { return 0; }
FAKE_EXPORT void NV_UpdateNaviTip(void*, unsigned int, unsigned int) {}
FAKE_EXPORT unsigned int NV_GetCaretTipStyle(void*) { return g_control.caretStyle; }
FAKE_EXPORT void NV_SetCaretTipPos(void*, int, int) {}
