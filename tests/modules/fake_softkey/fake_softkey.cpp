// A stand-in soft-keyboard and handwriting module for the link tests,
// loaded by path under both modules' names. It keeps what it is handed and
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

FAKE_EXPORT void* HW_Open(void*, void*, int, int) {
  ++g_control.opens;
  return g_control.openAnswer;
}
FAKE_EXPORT void HW_Close(void*, int) { ++g_control.closes; }
FAKE_EXPORT int HW_IsOpen(void*) { return g_control.opens > g_control.closes ? 1 : 0; }
