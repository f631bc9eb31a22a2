// A stand-in navigation module for the link tests, loaded by path from a
// folder of its own: it keeps what it is handed and answers the windows the
// test set. Its entries have the core's types exactly.
#include "modules/fake_navi/fake_navi.h"

#include <type_traits>

#include "modules/api/navi_entries.h"

// Records calls in one control block that the test reaches through FakeNaviControlBlock, setting
// the window answers before the calls and reading counts and last arguments after them. The
// entries share that block, so an open or show affects what the later queries answer. Nothing here
// resets it, so counts add up until the test clears them.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
FakeNaviControl g_control;
}

FAKE_EXPORT FakeNaviControl* FakeNaviControlBlock() { return &g_control; }

FAKE_EXPORT HWND NV_OpenList(HWND, DWORD translucent) {
  ++g_control.listOpens;
  g_control.translucent = translucent;
  return g_control.listAnswer;
}
FAKE_EXPORT void NV_CloseList(HWND) { ++g_control.listCloses; }
// Derived from the two counters, not from the window answered: two opens and one close still give
// 1, and an open that answered null counts too.
FAKE_EXPORT int NV_IsOpenList(HWND) { return g_control.listOpens > g_control.listCloses ? 1 : 0; }
FAKE_EXPORT HWND NV_ShowCaretTip(HWND, int x, int y, DWORD style) {
  ++g_control.caretTips;
  g_control.caretX = x;
  g_control.caretY = y;
  g_control.caretStyle = style;
  return g_control.caretTipAnswer;
}
// Keeps each `what` in call order, repeats included, so a test can check the sequence.
FAKE_EXPORT void NV_UpdateList(HWND, DWORD what, DWORD) { g_control.updates.push_back(what); }
// Answers null and records nothing; naviTips counts the rectangle form alone.
FAKE_EXPORT HWND NV_ShowNaviTip(HWND, const char*, int, int, int, DWORD) { return nullptr; }
// Both rectangles are copied, so the test can read them after the caller's own are gone.
FAKE_EXPORT HWND NV_ShowNaviTipRect(HWND, const char*, int id, const RECT& target, const RECT& frame,
                                    DWORD style) {
  ++g_control.naviTips;
  g_control.naviId = id;
  g_control.target = target;
  g_control.frame = frame;
  g_control.naviStyle = style;
  return g_control.naviTipAnswer;
}
FAKE_EXPORT void NV_HideCaretTip(HWND) { ++g_control.caretHides; }
FAKE_EXPORT void NV_HideNaviTip(HWND) { ++g_control.naviHides; }
FAKE_EXPORT int NV_GetNaviTipInfo(HWND, void*) { return 0; }
FAKE_EXPORT void NV_UpdateNaviTip(HWND, DWORD, DWORD) {}
// Gives the style of the last NV_ShowCaretTip, 0 before the first; hiding the tip does not clear
// it.
FAKE_EXPORT DWORD NV_GetCaretTipStyle(HWND) { return g_control.caretStyle; }
FAKE_EXPORT void NV_SetCaretTipPos(HWND, int, int) {}

// Entries looked up by name get no signature check from the compiler, so a mismatch with the
// core's types has to stop the build here.
static_assert(std::is_same_v<decltype(&NV_OpenList), navientries::OpenList>);
static_assert(std::is_same_v<decltype(&NV_CloseList), navientries::CloseList>);
static_assert(std::is_same_v<decltype(&NV_IsOpenList), navientries::IsOpenList>);
static_assert(std::is_same_v<decltype(&NV_ShowCaretTip), navientries::ShowCaretTip>);
static_assert(std::is_same_v<decltype(&NV_UpdateList), navientries::UpdateList>);
static_assert(std::is_same_v<decltype(&NV_ShowNaviTip), navientries::ShowNaviTipAt>);
static_assert(std::is_same_v<decltype(&NV_ShowNaviTipRect), navientries::ShowNaviTipRect>);
static_assert(std::is_same_v<decltype(&NV_HideCaretTip), navientries::Hide>);
static_assert(std::is_same_v<decltype(&NV_HideNaviTip), navientries::Hide>);
static_assert(std::is_same_v<decltype(&NV_GetNaviTipInfo), navientries::GetNaviTipInfo>);
static_assert(std::is_same_v<decltype(&NV_UpdateNaviTip), navientries::UpdateNaviTip>);
static_assert(std::is_same_v<decltype(&NV_GetCaretTipStyle), navientries::GetCaretTipStyle>);
static_assert(std::is_same_v<decltype(&NV_SetCaretTipPos), navientries::SetCaretTipPos>);
