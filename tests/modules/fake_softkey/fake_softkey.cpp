// A stand-in soft-keyboard, handwriting and date-palette module for the
// link tests, loaded by path under the modules' names (and once without the
// date palette's update entry). It keeps what it is handed and
// answers the window the test set.
#include "modules/fake_softkey/fake_softkey.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
FakeSoftkeyControl g_control;
}

FAKE_EXPORT FakeSoftkeyControl* FakeSoftkeyControlBlock() { return &g_control; }

FAKE_EXPORT void* SK_OpenSoftkey(void* owner, unsigned char sheet) {
  ++g_control.opens;
  g_control.lastSheet = sheet;
  g_control.lastWindow = owner;
  return g_control.openAnswer;
}
FAKE_EXPORT void SK_CloseSoftkey(void* window) {
  ++g_control.closes;
  g_control.lastWindow = window;
}
FAKE_EXPORT void SK_SetCurrentSheet(void* window, unsigned char sheet) {
  ++g_control.sheetSets;
  g_control.lastSheet = sheet;
  g_control.lastWindow = window;
}
FAKE_EXPORT unsigned char SK_GetCurrentSheet(void*) { return g_control.lastSheet; }
FAKE_EXPORT void SK_UpdateStatus(void* window) {
  ++g_control.updates;
  g_control.lastWindow = window;
}

FAKE_EXPORT void* HW_Open(void*, void* owner, int form, int kind) {
  ++g_control.opens;
  g_control.lastWindow = owner;
  g_control.form = form;
  g_control.kind = kind;
  return g_control.openAnswer;
}
FAKE_EXPORT void HW_Close(void*, int kind) {
  ++g_control.closes;
  g_control.closeKind = kind;
}
FAKE_EXPORT int HW_IsOpen(void*) { return g_control.opens > g_control.closes ? 1 : 0; }

FAKE_EXPORT void* DPOpen(void* uiWindow, int mode) {
  ++g_control.opens;
  g_control.lastMode = mode;
  g_control.lastWindow = uiWindow;
  return g_control.openAnswer;
}
FAKE_EXPORT int DPClose(void*) {
  ++g_control.closes;
  return 7;
}
FAKE_EXPORT int DPShowDate(void*, int year, int month, int day) {
  ++g_control.dates;
  g_control.year = year;
  g_control.month = month;
  g_control.day = day;
  return 1;
}
#ifndef FAKE_SOFTKEY_NO_DPUPDATE
FAKE_EXPORT int DPUpdate(void*) {
  ++g_control.updates;
  return 9;
}
#endif
