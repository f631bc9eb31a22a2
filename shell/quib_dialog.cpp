/*
 * Shows two dialogs that live in product modules, following the same path for both: refuse in
 * certain hosts or while already open, load the module, find its entry, call it and free the
 * module. Word registration can start from given text, from a reading, or from the window's
 * selection by way of the clipboard. If the clipboard is busy, the request waits in the globals
 * below and a timer finishes it.
 */
#include "shell/quib_dialog.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/clipboard.h"
#include "platform/core/key_send.h"
#include "platform/core/launch.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"

namespace {

const char kPropertyModule[] = "QUIB20PR.DLL";
const char kRegisterModule[] = "QUIB20RG.DLL";
constexpr UINT kClipboardRetry = 200;

// Open flags and the pending registration, used from the user-interface
// thread only.
int g_bPropertyOpen = 0;
// The one request waiting for the clipboard: its timer, window and context. A newer request
// overwrites the older one.
UINT_PTR g_nRegisterTimer = 0;
HWND g_hRegisterWindow = nullptr;
HIMC g_hRegisterContext = nullptr;

// These signatures must match the modules' entries exactly, because GetProcAddress checks nothing
// but the name.
typedef int (*PropertyFn)(HWND window, LPARAM argument, HIMC context, DWORD settings,
                          unsigned long* page, void* area, int present, unsigned long number);
typedef int (*RegisterFn)(HWND window, HIMC context, const WCHAR* notation, const char* reading,
                          int process16, int textLibrary, int readingGiven, unsigned long* result,
                          int a, int b);

// A module of the product folder, by its full path only.
HMODULE LoadProductModule(const char* name) {
  std::unique_ptr<char[]> path(MakeFullPathToQuibDir(name));
  const char* folder = lpShared ? lpShared->szInstallFolder : "";
  // Accepts a folder that starts with a slash or backslash, or has a colon as its second
  // character: "C:\x" passes, "x\y" does not. An empty folder is ruled out first.
  if (!path || !folder[0] || !(folder[0] == '/' || folder[0] == '\\' || folder[1] == ':')) {
    return nullptr;
  }
  return LoadLibrary(path.get());
}

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool SpreadsheetOnNT() { return fIsLotus123 && IsRunOnNT0(); }

}  // namespace

int fRegWordDlgOpened = 0;

bool IsPropertyDialogOpen() { return g_bPropertyOpen != 0; }

int PropertyDialog(HWND window, LPARAM argument, HIMC inputContext, unsigned long* page) {
  if (fIsWINLOGON || g_bPropertyOpen || fIsOrganize || SpreadsheetOnNT()) return 0;
  ClearShiftKeyState();
  HMODULE module = LoadProductModule(kPropertyModule);
  if (!module) return 0;
  PropertyFn show = Entry<PropertyFn>(module, "QUIBPropertyEx");
  int result = 0;
  if (show) {
    // The shared setting is the fallback. It stays in use when the controller cannot be made for
    // this context, and then no private area is passed either.
    DWORD settings = lpShared_Common ? lpShared_Common->dwPrivateSetting : 0;
    void* area = nullptr;
    int present = 0;
    try {
      CWinUICtrlr controller(inputContext, 0, 0);
      settings = controller.GetSettingsWord();
      area = controller.GetPrivateArea(&present);
    } catch (CWinUICError* error) {
      // The error is thrown as a pointer, so the handler has to delete it.
      delete error;
    }
    // Without a page from the caller the number is -1. The module gets it by value as the start
    // page and by address for the page to report back.
    unsigned long number = page ? *page : static_cast<unsigned long>(-1);
    g_bPropertyOpen = 1;
    result = show(window, argument, inputContext, settings, &number, present ? area : nullptr,
                  present, number);
    g_bPropertyOpen = 0;
    if (page) *page = number;
  }
  FreeLibrary(module);
  return result;
}

int RegWordDialog(HWND window, HIMC inputContext, const WCHAR* notation, const char* reading,
                  int readingGiven, unsigned long* out, int a, int b) {
  if (fRegWordDlgOpened || fIsOrganize || fIsMorv4xxApp || SpreadsheetOnNT()) return 0;
  ClearShiftKeyState();
  HMODULE module = LoadProductModule(kRegisterModule);
  if (!module) return 0;
  RegisterFn show = Entry<RegisterFn>(module, "QuickRegWord");
  int result = 0;
  if (show) {
    unsigned long word = 0;
    // Raised just around the call, so a request arriving while the module runs is refused at the
    // top.
    fRegWordDlgOpened = 1;
    result = show(window, inputContext, notation, reading, fIsWin3xxApp, UcsIsTxiLoaded(),
                  readingGiven, &word, a, b);
    fRegWordDlgOpened = 0;
    if (out) *out = word;
  }
  FreeLibrary(module);
  return result;
}

int RegSelectedWord(HWND window, HIMC inputContext) {
  // Sending, unlike posting, returns only after the window has handled the copy, so the clipboard
  // is looked at afterwards. The open that follows only tests whether it is free.
  SendMessageA(window, WM_COPY, 0, 0);
  if (!OpenClipboard(nullptr)) {
    g_hRegisterWindow = window;
    g_hRegisterContext = inputContext;
    // With no window, SetTimer makes up a new id and the callback runs from this thread's message
    // loop.
    g_nRegisterTimer = SetTimer(nullptr, 0u, kClipboardRetry, RegWordTimerProc);
    return 1;
  }
  CloseClipboard();
  std::unique_ptr<WCHAR[]> text(GetClipboardText(true));
  return RegWordDialog(window, inputContext, text.get(), nullptr, 0, nullptr, -1, 0);
}

void RegWordTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer would repeat, so it is stopped at its first tick. An id other than the stored one
  // belongs to a request that a newer one replaced, and is dropped.
  KillTimer(nullptr, id);
  if (id != g_nRegisterTimer) return;
  g_nRegisterTimer = 0;
  std::unique_ptr<WCHAR[]> text(GetClipboardText(true));
  HWND window = g_hRegisterWindow;
  HIMC context = g_hRegisterContext;
  // Cleared before the dialog runs, not after, so that a request parked while it is open is not
  // wiped.
  g_hRegisterWindow = nullptr;
  g_hRegisterContext = nullptr;
  RegWordDialog(window, context, text.get(), nullptr, 0, nullptr, -1, 0);
}

int RegWordWithReading(HWND window, HIMC inputContext, const char* reading, unsigned long* out,
                       int a) {
  if (!reading) return 0;
  // Room for two bytes per input byte and the terminator: a 3-byte reading gets 7.
  const size_t size = std::strlen(reading) * 2 + 1;
  std::vector<char> zen(size, 0);
  convHan2ZenA(zen.data(), static_cast<int>(size), reading);
  return RegWordDialog(window, inputContext, nullptr, zen.data(), 1, out, a, 0);
}
