// Messages, timers and the pump: the owning thread's queue, sent and posted
// messages, timers on the layer's clock, and the wait on the descriptor.
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"

namespace quibwin {

namespace {

Routing routing_ = Routing::kDirect;

bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

// A message for `filter` (null: any window of the thread and thread
// messages; -1 would be thread messages only, as on Windows).
bool ForWindow(HWND message, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return message == nullptr;
  if (message == filter) return true;
  // A filter window takes its children's messages too.
  Window* w = W(message);
  while (w && w->parent) {
    if (w->parent == filter) return true;
    w = W(w->parent);
  }
  return false;
}

void Stamp(MSG* msg) {
  Layer& l = L();
  msg->time = static_cast<DWORD>(Now());
  msg->pt = l.cursorPos;
}

// Takes the first matching message of a queue.
template <typename Queue>
bool TakeFrom(Queue& queue, HWND hWnd, UINT low, UINT high, bool remove, MSG* out) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (ForWindow(it->hwnd, hWnd) && InRange(it->message, low, high)) {
      *out = *it;
      if (remove) queue.erase(it);
      return true;
    }
  }
  return false;
}

// A window with something to paint, parents before children.
HWND FindPaint(HWND filter) {
  std::vector<HWND> order = WindowsFrontToBack();
  std::reverse(order.begin(), order.end());
  for (HWND h : order) {
    Window* w = W(h);
    if (!w || !IsVisibleChain(w)) continue;
    if ((!w->update.Empty() || w->ncDirty || w->internalPaint) && ForWindow(h, filter)) return h;
  }
  return nullptr;
}

// A due timer; its next time is set as it is taken, so that one is never
// queued twice.
bool TakeTimer(HWND filter, bool remove, MSG* out) {
  Layer& l = L();
  uint64_t now = Now();
  for (Timer& t : l.timers) {
    if (t.due > now || !ForWindow(t.window, filter)) continue;
    out->hwnd = t.window;
    out->message = WM_TIMER;
    out->wParam = t.id;
    out->lParam = reinterpret_cast<LPARAM>(t.proc);
    if (remove) {
      t.due += t.elapse;
      if (t.due <= now) t.due = now + t.elapse;
      RearmTimer();
    }
    return true;
  }
  return false;
}

void DrainWake() {
  Layer& l = L();
  uint64_t value;
  if (l.wakeFd >= 0) {
    ssize_t n = read(l.wakeFd, &value, sizeof value);
    (void)n;
  }
  if (l.timerFd >= 0) {
    ssize_t n = read(l.timerFd, &value, sizeof value);
    (void)n;
  }
}

// Reads the display's events (they become input messages). False once the
// connection is lost.
bool ReadDisplay() {
  Layer& l = L();
  if (!l.display) return true;
  if (!l.display->Dispatch()) {
    l.displayLost = true;
    return false;
  }
  HoldPointerInClip();
  return true;
}

// Pointer events are read in their order: one that waits holds back those
// after it, which are aimed only once it is taken.
bool TakeInput(HWND hWnd, UINT low, UINT high, bool remove, MSG* out) {
  Layer& l = L();
  bool pointerAhead = false;
  for (auto it = l.input.begin(); it != l.input.end();) {
    if (it->pointer) {
      if (pointerAhead) {
        ++it;
        continue;
      }
      if (!it->aimed && !AimPointer(&*it)) {
        it = l.input.erase(it);
        continue;
      }
      pointerAhead = true;
    }
    if (ForWindow(it->msg.hwnd, hWnd) && InRange(it->msg.message, low, high)) {
      *out = it->msg;
      routing_ = it->routing;
      if (remove) l.input.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

// Sends what Windows sends while it takes a mouse message from the queue:
// WM_NCHITTEST and WM_SETCURSOR (or WM_SETCURSOR alone, with HTERROR, for a
// disabled window, which gets nothing else), then lets a thread mouse hook
// see the message. False when the message goes no further.
bool RouteInput(MSG* msg) {
  HWND h = msg->hwnd;
  const UINT message = msg->message;
  if (!W(h)) return false;
  // Keys (for a tracked menu) are no mouse messages.
  if (message >= WM_KEYDOWN && message <= WM_CHAR) return true;
  int hit = HTCLIENT;
  if (routing_ == Routing::kDisabled) {
    SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                 MAKELPARAM(static_cast<WORD>(HTERROR), message));
    return false;
  }
  if (routing_ == Routing::kEnabled) {
    hit = static_cast<int>(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(msg->pt.x, msg->pt.y)));
    if (!W(h)) return false;
    SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                 MAKELPARAM(static_cast<WORD>(hit), message));
    if (!W(h) || hit == HTTRANSPARENT) return false;
    if (hit != HTCLIENT) {
      // The frame: the non-client form of the message, in screen coordinates.
      msg->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
      msg->wParam = static_cast<WPARAM>(hit);
      msg->lParam = MAKELPARAM(msg->pt.x, msg->pt.y);
    }
  }
  MOUSEHOOKSTRUCT info{msg->pt, h, static_cast<UINT>(hit), 0};
  if (CallMouseHooks(msg->message, &info)) return false;
  return W(h) != nullptr;
}

bool Peek(LPMSG msg, HWND hWnd, UINT low, UINT high, UINT removeFlags) {
  Layer& l = L();
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  ReadDisplay();
  MSG found{};
  bool have = false;
  {
    std::lock_guard<std::mutex> lock(l.postMutex);
    have = TakeFrom(l.posted, hWnd, low, high, remove, &found);
  }
  while (!have && TakeInput(hWnd, low, high, remove, &found)) {
    have = !remove || RouteInput(&found);
  }
  if (!have && InRange(WM_PAINT, low, high)) {
    HWND h = FindPaint(hWnd);
    if (h) {
      found = MSG{h, WM_PAINT, 0, 0, 0, {}};
      Stamp(&found);
      have = true;
    }
  }
  if (!have && InRange(WM_TIMER, low, high)) {
    if (TakeTimer(hWnd, remove, &found)) {
      Stamp(&found);
      have = true;
    }
  }
  if (!have) return false;
  if (found.time == 0) Stamp(&found);
  l.lastMessageTime = found.time;
  l.lastMessagePos = found.pt;
  if (msg) *msg = found;
  return true;
}

// Waits up to timeoutMs (-1: no limit) for the descriptor.
void WaitForWork(int timeoutMs) {
  Layer& l = L();
  if (l.display) l.display->Flush();
  if (l.pollFd < 0) return;
  epoll_event events[4];
  int n = epoll_wait(l.pollFd, events, 4, timeoutMs);
  (void)n;
}

// The wait until the next timer is due, in milliseconds (-1: none).
int UntilNextTimer() {
  Layer& l = L();
  if (l.timers.empty()) return -1;
  uint64_t now = Now();
  uint64_t next = UINT64_MAX;
  for (const Timer& t : l.timers) next = std::min(next, t.due);
  return next <= now ? 0 : static_cast<int>(std::min<uint64_t>(next - now, 0x7FFFFFFF));
}

bool HasPendingWork() {
  Layer& l = L();
  {
    std::lock_guard<std::mutex> lock(l.postMutex);
    if (!l.posted.empty()) return true;
  }
  return !l.input.empty() || FindPaint(nullptr) || UntilNextTimer() == 0;
}

}  // namespace

void PostInput(const MSG& msg, Routing routing) { PostInput(InputEvent{msg, routing}); }

void PostInput(const InputEvent& event) {
  L().input.push_back(event);
  Wake();
}

// Arms the timer descriptor for the earliest due timer on the real clock,
// so that a host waiting on the descriptor wakes for it.
void RearmTimer() {
  Layer& l = L();
  if (l.timerFd < 0) return;
  itimerspec spec{};
  int wait = UntilNextTimer();
  if (wait >= 0) {
    if (wait == 0) wait = 1;
    spec.it_value.tv_sec = wait / 1000;
    spec.it_value.tv_nsec = static_cast<long>(wait % 1000) * 1000000L;
  }
  timerfd_settime(l.timerFd, 0, &spec, nullptr);
}

int PumpInternal(int timeoutMs) {
  Layer& l = L();
  if (l.displayLost) return -1;
  int dispatched = 0;
  bool waited = false;
  for (;;) {
    DrainWake();
    MSG msg;
    while (Peek(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      ++dispatched;
    }
    if (l.displayLost) return -1;
    if (dispatched > 0 || waited || timeoutMs == 0) break;
    int wait = UntilNextTimer();
    if (timeoutMs >= 0 && (wait < 0 || wait > timeoutMs)) wait = timeoutMs;
    WaitForWork(wait);
    waited = true;
  }
  RearmTimer();
  if (l.display) l.display->Flush();
  return dispatched;
}

}  // namespace quibwin

using namespace quibwin;

namespace {

void LogCrossThread(const char* call) {
  Layer& l = L();
  if (l.loggedCrossThread) return;
  l.loggedCrossThread = true;
  syslog(LOG_WARNING, "quibx3: %s from a thread that does not own the windows; refused", call);
}

}  // namespace

namespace {

// How the message a window procedure handles now reached it: a record a
// sender keeps on its stack is only there while its send lasts.
enum class Delivery { kNone, kSent, kQueued };
thread_local Delivery g_delivery = Delivery::kNone;

struct DeliveredAs {
  explicit DeliveredAs(Delivery d) : saved(g_delivery) { g_delivery = d; }
  ~DeliveredAs() { g_delivery = saved; }
  Delivery saved;
};

}  // namespace

namespace quibwin {
bool InSentMessage() { return g_delivery == Delivery::kSent; }
}  // namespace quibwin

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!OnOwnerThread()) {
    LogCrossThread("SendMessageA");
    return 0;
  }
  if (!W(hWnd)) return 0;
  DeliveredAs sent(Delivery::kSent);
  return CallProc(hWnd, message, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT,
                            PDWORD_PTR result) {
  if (!OnOwnerThread()) {
    LogCrossThread("SendMessageTimeoutA");
    return 0;
  }
  if (!W(hWnd)) return 0;
  DeliveredAs sent(Delivery::kSent);
  LRESULT r = CallProc(hWnd, message, wParam, lParam);
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Layer& l = L();
  {
    std::lock_guard<std::mutex> lock(l.postMutex);
    if (!l.ownerThread) return 0;  // no thread owns a queue yet
    const bool own = l.ownerThread == CurrentThread();
    if (hWnd) {
      // Windows may only be checked on their own thread; from another thread
      // a stale handle is dropped when the message is taken.
      if (own && !W(hWnd)) return 0;
    } else if (!own) {
      return 0;  // a thread message of a thread without a queue
    }
    MSG msg{hWnd, message, wParam, lParam, static_cast<DWORD>(Now()), l.cursorPos};
    l.posted.push_back(msg);
  }
  Wake();
  return 1;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Layer& l = L();
  {
    std::lock_guard<std::mutex> lock(l.postMutex);
    if (!l.ownerThread || static_cast<DWORD>(l.ownerThread) != threadId) return 0;
    l.posted.push_back(MSG{nullptr, message, wParam, lParam, static_cast<DWORD>(Now()), l.cursorPos});
  }
  Wake();
  return 1;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(CurrentThread()); }

BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  return Peek(msg, hWnd, filterMin, filterMax, removeMsg) ? 1 : 0;
}

BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
  if (!OnOwnerThread() || !msg) return -1;
  EnsureMode();
  for (;;) {
    DrainWake();
    if (Peek(msg, hWnd, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    if (L().displayLost) return -1;
    WaitMessage();
  }
}

BOOL WaitMessage() {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  if (HasPendingWork()) return 1;
  // A modal loop keeps its caller from taking pictures: it takes them here,
  // once what it shows is drawn.
  if (!L().waitPicture.empty()) WritePictureWhole(L().waitPicture);
  WaitForWork(UntilNextTimer());
  return 1;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

// Keys reach the input method from the host, never through window
// messages, so there is nothing to translate.
BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !OnOwnerThread()) return 0;
  DeliveredAs queued(Delivery::kQueued);
  if (msg->message == WM_TIMER && msg->lParam) {
    // A timer with a procedure calls it instead of the window's.
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a procedure of a live timer is called: a killed timer's message
    // must not call into code that may be gone.
    bool live = false;
    for (const Timer& t : L().timers) {
      if (t.window == msg->hwnd && t.id == msg->wParam && t.proc == proc) live = true;
    }
    if (!live) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd || !W(msg->hwnd)) return 0;
  if (msg->message == WM_PAINT) {
    Window* w = W(msg->hwnd);
    LRESULT r = CallProc(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A procedure that does not paint must not be asked again and again.
    if ((w = W(msg->hwnd)) != nullptr) {
      if (w->ncDirty) {
        w->ncDirty = false;
        SendMessageA(msg->hwnd, WM_NCPAINT, 1, 0);
      }
      if ((w = W(msg->hwnd)) != nullptr) {
        w->internalPaint = false;
        if (!w->update.Empty()) {
          w->update = RegionPtr();
          w->erase = false;
        }
        Present(msg->hwnd);
      }
    }
    return r;
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  Layer& l = L();
  std::lock_guard<std::mutex> lock(l.postMutex);
  std::string key(name);
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  auto it = l.registeredMessages.find(key);
  if (it != l.registeredMessages.end()) return it->second;
  UINT id = 0xC000 + static_cast<UINT>(l.registeredMessages.size());
  if (id > 0xFFFF) return 0;
  l.registeredMessages[key] = id;
  return id;
}

DWORD GetMessageTime() { return L().lastMessageTime; }

UINT GetDoubleClickTime() { return 500; }

// ---------------------------------------------------------------------------
// Timers.

namespace {

UINT_PTR SetTimerImpl(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  Layer& l = L();
  if (hWnd && !W(hWnd)) return 0;
  elapse = std::max(elapse, USER_TIMER_MINIMUM);
  elapse = std::min(elapse, USER_TIMER_MAXIMUM);
  if (!hWnd) {
    // A thread timer: a known id is reset, any other makes a new one.
    bool known = false;
    for (const Timer& t : l.timers) known |= !t.window && t.id == id && id != 0;
    if (!known) {
      do {
        id = l.nextThreadTimer++;
        if (l.nextThreadTimer > 0x7FFF) l.nextThreadTimer = 1;
        known = false;
        for (const Timer& t : l.timers) known |= !t.window && t.id == id;
      } while (known);
    }
  }
  // The monotonic clock counts whole milliseconds: a timer set late in one
  // is due a tick later, so that it never fires before its interval.
  uint64_t due = Now() + elapse + (quib::TickClockIsMonotonic() ? 1 : 0);
  for (Timer& t : l.timers) {
    if (t.window == hWnd && t.id == id) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = due;
      RearmTimer();
      return hWnd ? 1 : id;
    }
  }
  l.timers.push_back(Timer{hWnd, id, elapse, proc, due});
  RearmTimer();
  return hWnd ? 1 : id;
}

}  // namespace

UINT_PTR SetTimer(HWND hWnd, unsigned int id, UINT elapse, TIMERPROC proc) {
  return SetTimerImpl(hWnd, id, elapse, proc);
}
UINT_PTR SetTimer(HWND hWnd, unsigned long id, UINT elapse, TIMERPROC proc) {
  return SetTimerImpl(hWnd, static_cast<UINT_PTR>(id), elapse, proc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  auto it = std::find_if(l.timers.begin(), l.timers.end(),
                         [&](const Timer& t) { return t.window == hWnd && t.id == id; });
  if (it == l.timers.end()) return 0;
  l.timers.erase(it);
  RearmTimer();
  return 1;
}

// ---------------------------------------------------------------------------
// The exports' side.

namespace quibwin {

int Descriptor() {
  if (!OnOwnerThread()) return -1;
  EnsureMode();
  return L().pollFd;
}

int Pump(int timeoutMs) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  return PumpInternal(timeoutMs);
}

}  // namespace quibwin
