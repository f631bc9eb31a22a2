// The window layer's state: handles, the owning thread, the choice between
// the display and off screen, and the descriptor that wakes the host.
#include "platform/core/win/layer.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/win/display.h"
#include "platform/core/win/shape_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"

namespace quibwin {

namespace {

// kind (4 bits) << 27 | generation (11 bits) << 16 | index + 1 (16 bits).
// The shared blocks keep window handles in 32-bit fields, so every handle
// fits in 31 bits and survives a trip through a DWORD or a LONG (bit 31
// stays clear, so sign extension gives the same value back). The kind above
// bit 27 keeps a handle away from small integers, and a heap address, which
// lies above 4 GiB here, reads as no handle at all.
constexpr int kKindShift = 27;
constexpr int kGenerationShift = 16;
constexpr uintptr_t kLayerIndexMask = 0xFFFF;
constexpr uintptr_t kGenerationMask = 0x7FF;

}  // namespace

uint32_t HandleGeneration(uint32_t generation) {
  generation &= kGenerationMask;
  return generation ? generation : 1;
}

void* MakeHandle(Kind kind, uint32_t index, uint32_t generation) {
  uintptr_t v = (static_cast<uintptr_t>(kind) << kKindShift) |
                ((generation & kGenerationMask) << kGenerationShift) | ((index + 1) & kLayerIndexMask);
  return reinterpret_cast<void*>(v);
}

Kind KindOf(const void* handle) {
  uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  if (v >> (kKindShift + 4)) return Kind::kNone;
  return static_cast<Kind>((v >> kKindShift) & 0xF);
}

bool SplitHandle(Kind kind, const void* handle, uint32_t* index, uint32_t* generation) {
  uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  if (KindOf(handle) != kind || (v & kLayerIndexMask) == 0) return false;
  *index = static_cast<uint32_t>((v & kLayerIndexMask) - 1);
  *generation = static_cast<uint32_t>((v >> kGenerationShift) & kGenerationMask);
  return true;
}

RegionPtr::RegionPtr(const RECT& rect) {
  cairo_rectangle_int_t r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  if (r.width < 0) r.width = 0;
  if (r.height < 0) r.height = 0;
  this->r = cairo_region_create_rectangle(&r);
}

RECT RegionPtr::Box() const {
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r, &e);
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

Window::~Window() {
  if (image) cairo_surface_destroy(image);
}

Layer::Layer() = default;

Layer::~Layer() {
  if (pollFd >= 0) close(pollFd);
  if (wakeFd >= 0) close(wakeFd);
  if (timerFd >= 0) close(timerFd);
}

Layer& L() {
  // The layer lives as long as the library: its display connection and
  // GLib's type system cannot be taken down safely at unload (the library
  // is linked -z nodelete for the same reason).
  static Layer* layer = new Layer;
  return *layer;
}

pid_t CurrentThread() { return static_cast<pid_t>(syscall(SYS_gettid)); }

bool OnOwnerThread() {
  Layer& l = L();
  const pid_t self = CurrentThread();
  pid_t owner = 0;
  if (l.ownerThread.compare_exchange_strong(owner, self)) return true;
  return owner == self;
}

namespace {

void OpenDescriptors(Layer& l) {
  if (l.pollFd >= 0) return;
  l.pollFd = epoll_create1(EPOLL_CLOEXEC);
  l.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  l.timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  for (int fd : {l.wakeFd, l.timerFd}) {
    if (fd < 0 || l.pollFd < 0) continue;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    epoll_ctl(l.pollFd, EPOLL_CTL_ADD, fd, &ev);
  }
}

// The host's configuration: [Window] Display and ScreenSize.
std::string ConfigValue(const char* key, const char* def) {
  if (!cmft_FuncTablep) return def;
  auto getConfig = cmft::Entry<CMFT_GetConfigFn>(CMFT_GETCONFIG);
  if (!getConfig) return def;
  char* answer = nullptr;
  getConfig(0, "Window", key, def, &answer);
  return answer ? std::string(answer) : std::string(def);
}

Mode g_forcedMode = Mode::kUnset;

}  // namespace

void EnsureMode() {
  Layer& l = L();
  OpenDescriptors(l);
  if (l.mode != Mode::kUnset) return;
  std::string size = ConfigValue("ScreenSize", "1024x768");
  int w = 0, h = 0;
  if (sscanf(size.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
    l.screenWidth = w;
    l.screenHeight = h;
  }
  Mode wanted = g_forcedMode;
  if (wanted == Mode::kUnset) {
    std::string setting = ConfigValue("Display", "");
    const char* env = getenv("DISPLAY");
    wanted = (setting == "offscreen" || !env || !*env) ? Mode::kOffscreen : Mode::kDisplay;
  }
  l.mode = Mode::kOffscreen;
  if (wanted == Mode::kDisplay) {
    std::unique_ptr<Display> display = Display::Open();
    if (display) {
      l.display = std::move(display);
      l.mode = Mode::kDisplay;
      l.screenWidth = l.display->ScreenWidth();
      l.screenHeight = l.display->ScreenHeight();
      int fd = l.display->Fd();
      if (fd >= 0 && l.pollFd >= 0) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        epoll_ctl(l.pollFd, EPOLL_CTL_ADD, fd, &ev);
      }
    }
  }
}

void Wake() {
  Layer& l = L();
  if (l.wakeFd < 0) return;
  uint64_t one = 1;
  ssize_t n = write(l.wakeFd, &one, sizeof one);
  (void)n;
}

uint64_t Now() { return quib::TickNow(); }

}  // namespace quibwin

// ---------------------------------------------------------------------------
// The layer's own calls for tests and for the exports.

namespace quibwin {
namespace testing {

void ForceMode(bool offscreen) { g_forcedMode = offscreen ? Mode::kOffscreen : Mode::kDisplay; }

bool IsOffscreen() {
  EnsureMode();
  return L().mode == Mode::kOffscreen;
}

size_t WindowCount() { return L().windows.Live(); }
std::vector<RECT> DragBands() { return L().bands; }

size_t ObjectCount() { return L().objects.Live() + L().dcs.Live(); }

}  // namespace testing
}  // namespace quibwin
