/*
 * Loads the palette module at the first opening, keeps its entry points in one process-wide
 * binding and forwards calls to them. Opening binds first; when the user asked for the palette, it
 * then reads the composition string and passes a date on only if the scanner takes all of it.
 * Update and close do not bind, so they answer 0 until an opening has bound the module.
 */
#include "ui/date_palette.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ce/qbtime_scan.h"
#include "platform/cm_dlopen.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/ui_extra.h"

const char cszDatePaletteDllFilename[] = "quibdp.so";

namespace {

typedef HWND (*DpOpen)(HWND uiWindow, int mode);
typedef int (*DpClose)(HWND palette);
typedef int (*DpShowDate)(HWND palette, int year, int month, int day);
typedef int (*DpUpdate)(HWND palette);

struct Binding {
  HMODULE module = nullptr;
  DpOpen open = nullptr;
  DpClose close = nullptr;
  DpShowDate showDate = nullptr;
  DpUpdate update = nullptr;
} g_dp;

constexpr int kModeRequested = 0;
constexpr int kModeReopened = 2;

template <typename T>
bool Entry(HMODULE module, const char* name, T* out) {
  *out = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *out != nullptr;
}

// Only by absolute path in the module folder: a bare name would let the
// loader's search path pick whichever file carries that name. A path that
// does not fit is refused.
bool Bind() {
  if (g_dp.module) return true;
  const char* folder = lpShared ? lpShared->szInstallFolder : "";
  // strnlen stops at the array's size, so a folder that fills the array without a terminator is
  // not read past its end. The precision in the format below uses this length for the same reason.
  const size_t length = lpShared ? strnlen(folder, sizeof lpShared->szInstallFolder) : 0;
  if (length == 0 || folder[0] != '/') return false;
  char path[260];
  const int n = std::snprintf(path, sizeof path, folder[length - 1] == '/' ? "%.*s%s" : "%.*s/%s",
                              static_cast<int>(length), folder, cszDatePaletteDllFilename);
  // snprintf answers the length it wanted to write, so 260 or more means a cut path; 259
  // characters still fit.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return false;
  HMODULE module = LoadLibrary(path);
  if (!module) return false;
  // Filled aside and copied to g_dp only once all four entries are found, so a non-null
  // g_dp.module means that each pointer is set.
  Binding b;
  b.module = module;
  if (!Entry(module, "DPOpen", &b.open) || !Entry(module, "DPClose", &b.close) ||
      !Entry(module, "DPShowDate", &b.showDate) || !Entry(module, "DPUpdate", &b.update)) {
    // An incomplete module is let go; the next opening tries again.
    FreeLibrary(module);
    return false;
  }
  g_dp = b;
  return true;
}

bool Live(HWND window) { return window && IsWindow(window); }

// The date the whole composition spells, when it spells one.
void ShowTypedDate(HWND uiWindow, HWND palette) {
  if (!Live(uiWindow)) return;
  HIMC context = reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
  if (!context) return;
  const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
  if (bytes <= 0) return;
  // The size is in bytes: 8 bytes are 4 units, and one more zero unit keeps the text terminated.
  std::vector<WCHAR> text(static_cast<size_t>(bytes) / sizeof(WCHAR) + 1, 0);
  const LONG got = ImmGetCompositionStringW(context, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
  if (got <= 0) return;
  const int units = static_cast<int>(got / static_cast<LONG>(sizeof(WCHAR)));
  qbtime::TimeEx_tag time{};
  qbtime::ScanTimeInfo_tag info{};
  int consumed = 0;
  if (!qbtime::ScanTime(text.data(), units, time, info, consumed) || consumed != units || !(time.mask & 0xF)) return;
  // A part the mask does not mark goes out as -1: a mask of 6 sends -1 for the year, with the
  // month and day that were read.
  g_dp.showDate(palette, (time.mask & 1) ? time.year : -1, (time.mask & 2) ? time.month : -1,
                (time.mask & 4) ? time.day : -1);
}

}  // namespace

HWND OpenDatePalette(HWND uiWindow, int requested) {
  if (!Bind()) return nullptr;
  HWND palette = g_dp.open(uiWindow, requested ? kModeRequested : kModeReopened);
  if (!requested || !Live(palette)) return palette;
  ShowTypedDate(uiWindow, palette);
  return palette;
}

int UpdateDatePaletteSetting(HWND palette) {
  return g_dp.module && Live(palette) ? g_dp.update(palette) : 0;
}

int CloseDatePalette(HWND palette) { return g_dp.module && Live(palette) ? g_dp.close(palette) : 0; }

namespace date_palette_testing {
void Reset() { g_dp = Binding{}; }
}  // namespace date_palette_testing
