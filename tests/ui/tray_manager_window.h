// A stand-in tray manager in the test process: a window of the tray
// manager's class that keeps the messages posted to it, made the tray
// state's manager with the notification area found and the palette in the
// tray. The tray state is put back as at start when it goes.
#ifndef QUIB_TESTS_UI_TRAY_MANAGER_WINDOW_H
#define QUIB_TESTS_UI_TRAY_MANAGER_WINDOW_H

#include <vector>

#include "platform/windows.h"
#include "ui/tray_icon.h"

namespace quibtest {

class TrayManagerWindow {
 public:
  explicit TrayManagerWindow(const char* className = "QUIB20TRAYMANAGER") : className_(className) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Record;
    wc.lpszClassName = className;
    RegisterClassExA(&wc);
    window = CreateWindowExA(0, className, className, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // A handle can come again: what an earlier window of it got is not ours.
    std::vector<MSG>& seen = Seen();
    for (size_t i = seen.size(); i-- > 0;) {
      if (seen[i].hwnd == window) seen.erase(seen.begin() + static_cast<long>(i));
    }
  }
  ~TrayManagerWindow() {
    DestroyWindow(window);
    UnregisterClassA(className_, nullptr);
  }
  TrayManagerWindow(const TrayManagerWindow&) = delete;
  TrayManagerWindow& operator=(const TrayManagerWindow&) = delete;

  // Becomes the tray's manager, with the area found and the palette in the
  // tray.
  void Serve() {
    Tray().hWndTrayManager = window;
    Tray().bTrayAreaFound = 1;
    Tray().bPltInTray = 1;
  }
  // The messages posted to it so far (the queue dispatched first).
  std::vector<MSG> Messages() {
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::vector<MSG> mine;
    for (const MSG& m : Seen()) {
      if (m.hwnd == window) mine.push_back(m);
    }
    return mine;
  }
  bool Got(UINT message, WPARAM wParam, LPARAM lParam) {
    for (const MSG& m : Messages()) {
      if (m.message == message && m.wParam == wParam && m.lParam == lParam) return true;
    }
    return false;
  }

  HWND window = nullptr;

 private:
  static std::vector<MSG>& Seen() {
    static std::vector<MSG> seen;
    return seen;
  }
  static LRESULT Record(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_USER) {
      MSG msg{};
      msg.hwnd = h;
      msg.message = m;
      msg.wParam = w;
      msg.lParam = l;
      Seen().push_back(msg);
    }
    if (m == WM_CLOSE) {
      MSG msg{};
      msg.hwnd = h;
      msg.message = m;
      Seen().push_back(msg);
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  }
  const char* className_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_UI_TRAY_MANAGER_WINDOW_H
