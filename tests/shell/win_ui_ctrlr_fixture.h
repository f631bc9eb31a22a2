// The window controller's test fixture: a real input context of the store
// (the library's UTF-16 entries handed in), a per-context object on the
// real engine behind a hook that records the engine requests, a client
// window that keeps the IME messages it is sent, and a caller's message
// list. Each test file gets its own copy of the recordings.
#ifndef QUIB_TESTS_SHELL_WIN_UI_CTRLR_FIXTURE_H
#define QUIB_TESTS_SHELL_WIN_UI_CTRLR_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "ce/soto/if.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "shell/engine.h"
#include "shell/local_engine.h"
#include "shell/win_ui_ctrlr.h"
#include "shell_engine_fixture.h"

// Messages compare and print field by field (found by argument lookup, so
// beside the record's own namespace).
inline bool operator==(const TRANSMSG& a, const TRANSMSG& b) {
  return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}
inline void PrintTo(const TRANSMSG& m, std::ostream* out) {
  *out << "{" << std::hex << m.message << ", " << m.wParam << ", " << m.lParam << "}";
}

namespace {

std::vector<unsigned short> g_codes;
// Each engine request with the key code and first argument word it was
// sent with.
struct Request {
  unsigned short code;
  WORD key;
  WORD arg;
};
std::vector<Request> g_requests;

int Recording(unsigned short code, void* context, QUIBCEPACKET* packet) {
  g_codes.push_back(code);
  g_requests.push_back({code, packet != nullptr ? packet->wKeyCode : WORD{0},
                        packet != nullptr ? packet->wArg[0] : WORD{0}});
  return QUIBcmmu(code, context, packet);
}

std::vector<TRANSMSG> g_delivered;

// The input method as the library hands it to the store: UTF-16 blocks.
DWORD UnicodeProperties() { return IME_PROP_UNICODE; }

LRESULT Client(HWND h, UINT m, WPARAM w, LPARAM l) {
  // IME messages, and the registered ones (from 0xC000).
  if ((m >= WM_IME_STARTCOMPOSITION && m <= WM_IME_NOTIFY) || m >= 0xC000) g_delivered.push_back({m, w, l});
  return DefWindowProcA(h, m, w, l);
}

// A caller's message list of `capacity` messages.
struct MessageList {
  explicit MessageList(UINT capacity)
      : bytes(sizeof(TRANSMSGLIST) + capacity * sizeof(TRANSMSG)),
        list(reinterpret_cast<TRANSMSGLIST*>(bytes.data())) {
    list->uMsgCount = capacity;
  }
  std::vector<TRANSMSG> Messages() const { return {list->TransMsg, list->TransMsg + list->uMsgCount}; }
  std::vector<unsigned char> bytes;
  TRANSMSGLIST* list;
};

inline TRANSMSG Notify(WPARAM command, LPARAM value = 0) { return {WM_IME_NOTIFY, command, value}; }
inline TRANSMSG Private(LPARAM notice) { return {WM_IME_NOTIFY, IMN_PRIVATE, notice}; }
inline TRANSMSG Composition(LPARAM flags) { return {WM_IME_COMPOSITION, 0, flags}; }
const TRANSMSG kStart{WM_IME_STARTCOMPOSITION, 0, 0};
const TRANSMSG kEnd{WM_IME_ENDCOMPOSITION, 0, 0};


class WinUICtrlrTest : public quibtest::ShellEngineTest {
 protected:
  void SetUp() override {
    ShellEngineTest::SetUp();
    quibwin::testing::ForceMode(true);
    engine_ = std::make_unique<CLocalEngine>(CDualString());
    pEngine = engine_.get();
    g_codes.clear();
    g_requests.clear();
    g_delivered.clear();
    EngHookCEEntry(Recording);
    const ImeEntryTable entries{sizeof(_tagQUIBINFO), UnicodeProperties, nullptr};
    ImmSetImeEntries(&entries);
    imc_ = ImmCreateContext();
    ASSERT_NE(nullptr, imc_);
  }
  void TearDown() override {
    {
      CWinUICtrlr last(imc_, true, false);
      last.DeinitIMC();
    }
    ImmDestroyContext(imc_);
    ImmSetImeEntries(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
    EngHookCEEntry(nullptr);
    pEngine = nullptr;
    engine_.reset();
    ShellEngineTest::TearDown();
  }

  std::unique_ptr<CWinUICtrlr> Initialised() { return std::make_unique<CWinUICtrlr>(imc_, false, true); }

  // Composition lengths of the primary header as the writer leaves them.
  static void SetLengths(CWinUICtrlr& ui, DWORD composition, DWORD result) {
    COMPOSITIONSTRING& h = ui.GetCompStrBlock()->header;
    h.dwCompStrLen = h.dwCompAttrLen = composition;
    h.dwCompClauseLen = composition ? 8 : 0;
    h.dwResultStrLen = result;
    h.dwResultClauseLen = result ? 8 : 0;
  }

  HWND ClientWindow() {
    // Each test file has its own Client and recordings, so each registers
    // a class of its own: a class keeps the procedure it was first
    // registered with.
    char name[64];
    std::snprintf(name, sizeof name, "QuibCtrlrTestClient%p", reinterpret_cast<void*>(&Client));
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Client;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    return window_;
  }

  std::unique_ptr<CLocalEngine> engine_;
  HIMC imc_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace

#endif  // QUIB_TESTS_SHELL_WIN_UI_CTRLR_FIXTURE_H
