/*
 * Drives a caret tip, a function list and a hint tip through function pointers taken from a
 * library loaded on first need. Change notices arrive at the UpdateNavi functions; the status one
 * asks the input context for its state by private escapes, compares it with one record shared by
 * the UI windows and arms a timer. ShowCaretTipTimer hands the stored flags to ShowCaretTipWindow,
 * which hides the old tip, works out place and style and has the library make the new one. Window
 * handles live in the UI window's extra block, the hint bits and the clipboard manager's window in
 * the shared common block.
 */
#include "ui/navi_link.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/quibce_packet.h"
#include "modules/api/navi_entries.h"
#include "platform/cm_dlopen.h"
#include "platform/core/app_detect.h"
#include "platform/core/launch.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_timer.h"
#include "ui/ui_settings.h"
#include "common/quibce_protocol.h"

const char kNaviModule[] = "quibnv.so";
const char kClipboardManagerProgram[] = "QUIB20CB.EXE";
const char kClipboardManagerClass[] = "QUIB20ClipBoardManager";

namespace {

// The private escapes the trigger asks.
constexpr UINT kEscModeStatus = 0x845;
constexpr UINT kEscSbcsStatus = 0x846;
constexpr UINT kEscShiftWatch = 0x847;
constexpr UINT kEscConversionMode = 0x904;
constexpr UINT kEscHankakuMode = 0x91A;
constexpr UINT kEscCharAttribute = 0x92F;
constexpr UINT kEscIncremental = 0x9EF;
constexpr UINT kEscSheetInput = 0xC50;
constexpr UINT kEscCaretTipMode = 0xE52;

// The status-window button the navigation tip points at, and the tip's
// styles.
constexpr int kNaviButton = 105;
constexpr DWORD kTipOnButton = 0x3102100;
constexpr DWORD kTipOnWindow = 0x3202100;
// Added to a base style, not ORed. The values share bits, so kTipOnButton with kTipHorizontal is
// 0x41C2100, where an OR would give 0x31C2100.
constexpr DWORD kTipVertical = 0x2030000;
constexpr DWORD kTipHorizontal = 0x10C0000;
// Both base styles carry this bit in their 0x2100, and the two direction values have nothing in
// their low 16 bits, so a tip built from these constants is remembered once it is up.
constexpr DWORD kTipRemember = 0x2000;

constexpr UINT kMsgClipboardOpen = 1131;
constexpr UINT kMsgClipboardClose = 1132;
// The longest wait, in milliseconds, for one message to the clipboard manager, so that a stuck
// manager holds up the opening or closing of the list no longer than this.
constexpr UINT kClipboardWaitMs = 2000;

// A filled module field means that the 13 pointers below are filled too, because LoadNaviModule
// copies in a complete set at once. Callers therefore test module alone before they use a pointer.
struct Navi {
  HMODULE module = nullptr;
  navientries::OpenList openList = nullptr;
  navientries::CloseList closeList = nullptr;
  navientries::IsOpenList isOpenList = nullptr;
  navientries::ShowCaretTip showCaretTip = nullptr;
  navientries::UpdateList updateList = nullptr;
  // Taken from NV_ShowNaviTip. ShowNaviTip calls the next field instead, which comes from
  // NV_ShowNaviTipRect.
  navientries::ShowNaviTipAt showNaviTipAt = nullptr;
  navientries::ShowNaviTipRect showNaviTip = nullptr;
  navientries::Hide hideCaretTip = nullptr;
  navientries::Hide hideNaviTip = nullptr;
  navientries::GetNaviTipInfo getNaviTipInfo = nullptr;
  navientries::UpdateNaviTip updateNaviTip = nullptr;
  navientries::GetCaretTipStyle getCaretTipStyle = nullptr;
  navientries::SetCaretTipPos setCaretTipPos = nullptr;
} g_nv;

// What the caret-tip trigger saw last, and the show it waits to make.
struct Record {
  // -1 is none of the statuses 0 to 12 that the trigger handles, so the first of them counts as a
  // change. A first status of 7 shows the tip; a first 0 or 1 hides it, as -1 is not among the
  // statuses it may come from.
  int status = -1;
  int attribute = -1;
  int caps = 0;
  int kana = 0;
  int incremental = -1;
  int sheet = -1;
  // Equal to what a failed query leaves: AskWord's -1 cast to WORD is 0xFFFF, so a context that
  // gives no answer does not look changed.
  int hankaku = 0xFFFF;
  DWORD sbcs = 0;
};
struct Trigger {
  // What ui_SetTimer returned for the delayed show, 0 when none waits. A timer message that still
  // arrives after HideCaretTip finds 0 here and shows nothing.
  UINT_PTR pending = 0;
  DWORD flags = 0;
  Record seen;
} g_trigger;

navi_testing::ProgramStarter g_starter = nullptr;

// A kept handle can outlast its window, so a null test is not enough before a handle from the
// block or the shared memory is used.
bool Live(HWND window) { return window && IsWindow(window); }
HIMC ContextOf(HWND uiWindow) {
  return uiWindow ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)) : nullptr;
}
const char* ProgramFolder() { return lpShared ? lpShared->szInstallFolder : ""; }

template <typename T>
bool Entry(HMODULE module, const char* name, T* out) {
  *out = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *out != nullptr;
}

// A fresh request packet with the query word; the argument word after the
// escape, -1 for 0xFFFF or a failed escape.
int AskWord(HIMC context, UINT code) {
  if (!context) return -1;
  QUIBCEPACKET packet{};
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  if (ImmEscapeA(GetKeyboardLayout(0), context, code, &packet) == 0) return -1;
  // The query word goes in as 0xFFFF, so an escape that reports success but leaves the word alone
  // reads as no answer, not as a value.
  return packet.wArg[0] == QUIBCE_ARG_QUERY ? -1 : packet.wArg[0];
}
// The escapes that answer in the packet's first 32 bits; 0 when they fail.
DWORD AskDword(HIMC context, UINT code) {
  if (!context) return 0;
  QUIBCEPACKET packet{};
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  if (ImmEscapeA(GetKeyboardLayout(0), context, code, &packet) == 0) return 0;
  DWORD answer = 0;
  std::memcpy(&answer, &packet, sizeof answer);
  return answer;
}
// The 16-bit counterpart of AskDword. A failure and an answer of 0 look alike to the caller;
// ShowCaretTipWindow takes both as off.
WORD AskShort(HIMC context, UINT code) {
  if (!context) return 0;
  QUIBCEPACKET packet{};
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  if (ImmEscapeA(GetKeyboardLayout(0), context, code, &packet) == 0) return 0;
  WORD answer = 0;
  std::memcpy(&answer, &packet, sizeof answer);
  return answer;
}

bool CaretTipOn() { return UISetting(kSettingCaretModeTip) != 0; }
// The context's own caret-tip mode: 0 keeps the tip away.
bool CaretTipAllowed(HIMC context) { return AskWord(context, kEscCaretTipMode) != 0; }

// KillTimer with a null window would look for a timer of the thread that has this id, hence the
// test.
void StopTimer(HWND uiWindow, UINT_PTR id) {
  if (uiWindow) KillTimer(uiWindow, id);
}

// The common block's navigation words without a place in its layout.
DWORD HintBits() { return lpShared_Common ? SharedField<DWORD>(lpShared_Common, kSharedHintShownBits) : 0; }
// The handle is kept as a DWORD in the shared block and widened without sign on reading, so only
// its low 32 bits survive the round trip. Callers still have to test it with Live, since the
// manager may have ended meanwhile.
HWND ClipboardManager() {
  if (!lpShared_Common) return nullptr;
  return reinterpret_cast<HWND>(
      static_cast<UINT_PTR>(SharedField<DWORD>(lpShared_Common, kSharedClipboardManager)));
}
void SetClipboardManager(HWND window) {
  if (lpShared_Common) {
    SetSharedField<DWORD>(lpShared_Common, kSharedClipboardManager,
                          static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)));
  }
}

// Drops the notice when no list window is open or the library is not loaded, so the change
// handlers can call it without a test of their own, even with a null block.
void UpdateList(_tagUIEXTRA* block, DWORD what) {
  if (block && Live(block->hWndNavi) && g_nv.module) g_nv.updateList(block->hWndNavi, what, 0);
}

int StartProgram(const char* name, const char* arguments) {
  return g_starter ? g_starter(name, arguments) : LaunchQuibProgramEx(name, arguments, 1, 1);
}

// Starts a clipboard manager under the first number no running one has,
// and keeps its window.
void StartClipboardManager() {
  char title[64];
  int n = 1;
  for (;; ++n) {
    // With managers 1 and 2 running, the loop stops at 3: the title looked for is
    // QUIB20ClipBoardManager3 and the argument becomes /ID:3. The started program must give its
    // window that title to be found below.
    std::snprintf(title, sizeof title, "%s%d", kClipboardManagerClass, n);
    if (!FindWindowA(kClipboardManagerClass, title)) break;
  }
  char arguments[32];
  std::snprintf(arguments, sizeof arguments, " /ID:%d", n);
  StartProgram(kClipboardManagerProgram, arguments);
  // This search runs right after the start, so it keeps null when the window does not exist yet;
  // OpenNaviWindow then sends no message.
  SetClipboardManager(FindWindowA(kClipboardManagerClass, title));
}

// The clipboard viewer's two items go first in the navigation window's
// list, the others after them in their order.
void ClipboardItemsFirst() {
  constexpr int kItems = 16;
  // A group that begins 5, 47, 9 becomes 47, 156, 5, 9. The limit of 16 counts the two leading
  // items, so a group of 16 that held neither of them loses its last two.
  std::vector<INT> order = {47, 156};
  for (INT item : NaviState.OpenGroup) {
    if (item != 47 && item != 156 && static_cast<int>(order.size()) < kItems) order.push_back(item);
  }
  for (int i = 0; i < kItems; ++i) NaviState.OpenGroup[i] = order[static_cast<size_t>(i)];
}

}  // namespace

// A failure is not remembered, so each call without a loaded module tries again, for instance
// after the folder was filled in.
int LoadNaviModule() {
  if (g_nv.module) return 1;
  const char* folder = ProgramFolder();
  // Only the module folder's file by its absolute path: a bare name would
  // let the loader's search path pick whichever file carries that name.
  if (!folder || folder[0] != '/') return 0;
  char path[260];
  const size_t length = strnlen(folder, sizeof path);
  const bool slash = length > 0 && folder[length - 1] == '/';
  // A folder of /opt/q and one of /opt/q/ both give /opt/q/quibnv.so. The result is checked next,
  // because a cut path would name another file.
  const int n = std::snprintf(path, sizeof path, slash ? "%s%s" : "%s/%s", folder, kNaviModule);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return 0;
  HMODULE module = LoadLibrary(path);
  if (!module) return 0;
  // Filled apart from g_nv, so that one missing entry unloads the library and leaves g_nv empty
  // instead of half set.
  Navi nv;
  nv.module = module;
  if (!Entry(module, "NV_OpenList", &nv.openList) || !Entry(module, "NV_CloseList", &nv.closeList) ||
      !Entry(module, "NV_IsOpenList", &nv.isOpenList) || !Entry(module, "NV_ShowCaretTip", &nv.showCaretTip) ||
      !Entry(module, "NV_UpdateList", &nv.updateList) || !Entry(module, "NV_ShowNaviTip", &nv.showNaviTipAt) ||
      !Entry(module, "NV_ShowNaviTipRect", &nv.showNaviTip) ||
      !Entry(module, "NV_HideCaretTip", &nv.hideCaretTip) || !Entry(module, "NV_HideNaviTip", &nv.hideNaviTip) ||
      !Entry(module, "NV_GetNaviTipInfo", &nv.getNaviTipInfo) ||
      !Entry(module, "NV_UpdateNaviTip", &nv.updateNaviTip) ||
      !Entry(module, "NV_GetCaretTipStyle", &nv.getCaretTipStyle) ||
      !Entry(module, "NV_SetCaretTipPos", &nv.setCaretTipPos)) {
    FreeLibrary(module);
    return 0;
  }
  g_nv = nv;
  return 1;
}

// Does not load the library: while it is not loaded, it can have no list open.
int IsOpenNaviWindow(HWND uiWindow) { return g_nv.module ? g_nv.isOpenList(uiWindow) : 0; }

// Refuses with null while CloseNaviWindow is at work on the same block. The new handle is only
// returned, not stored in the block; UpdateList and CloseNaviWindow read hWndNavi, so the caller
// has to keep it there.
HWND OpenNaviWindow(HWND uiWindow, _tagUIEXTRA* block, int keepPos) {
  if (!block || block->bNaviBusy) return nullptr;
  if (!keepPos && IsShowClipboardViewerSetting()) {
    if (!Live(ClipboardManager())) StartClipboardManager();
    DWORD_PTR answer = 0;
    // Read again rather than reused, because StartClipboardManager may just have replaced the
    // stored window, also by null.
    if (HWND manager = ClipboardManager()) {
      SendMessageTimeoutA(manager, kMsgClipboardOpen, 0, 0, SMTO_ABORTIFHUNG, kClipboardWaitMs, &answer);
    }
    ClipboardItemsFirst();
  }
  HWND window = nullptr;
  if (LoadNaviModule()) window = g_nv.openList(uiWindow, UISetting(kSettingTranslucent) != 0 ? 1 : 0);
  if (Live(window)) {
    if (!keepPos) {
      RECT r{};
      GetWindowRect(window, &r);
      ClipToMonitor(r, &r, 1);
      SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Shown without activation, as is the move above: taking the activation would pull the
    // keyboard focus from the application being typed into.
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  block->bNaviBusy = 0;
  return window;
}

// Returns 0 when the window is closed or there is no block, and the nonzero busy mark when a close
// is already running.
int CloseNaviWindow(_tagUIEXTRA* block, int keepViewer) {
  if (!block) return 0;
  if (block->bNaviBusy) return block->bNaviBusy;
  block->bNaviBusy = 1;
  HWND window = block->hWndNavi;
  // The handle leaves the block before the library is called. The close and the timed message
  // below can let other messages in, and a handler that runs then finds no list to update and the
  // busy mark set.
  block->hWndNavi = nullptr;
  if (Live(window) && g_nv.module) g_nv.closeList(window);
  if (!keepViewer && IsShowClipboardViewerSetting() && Live(ClipboardManager())) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(ClipboardManager(), kMsgClipboardClose, 0, 0, SMTO_ABORTIFHUNG, kClipboardWaitMs, &answer);
  }
  block->bNaviBusy = 0;
  return 0;
}

int IsShowCaretTip(HWND uiWindow) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  return block && Live(block->hWndCaretTip) ? 1 : 0;
}

// Shows at once, with the flags of a status change, if both the user's setting and the context
// allow it. A context that gives no answer counts as allowing, since AskWord's -1 is not 0.
void ShowCaretTip(HWND uiWindow) {
  if (CaretTipOn() && CaretTipAllowed(ContextOf(uiWindow))) ShowCaretTipWindow(uiWindow, 1);
}

void ShowCaretTipTimer(HWND uiWindow) {
  if (!g_trigger.pending) return;
  // Cleared before the show, so that one armed timer makes one tip even when the timer message
  // comes again.
  g_trigger.pending = 0;
  ShowCaretTipWindow(uiWindow, g_trigger.flags);
}

void ShowCaretTipWindow(HWND uiWindow, DWORD flags) {
  // Hiding first stops both timers' earlier work and clears the old handle and flags, which the
  // lines below then set anew.
  HideCaretTip(uiWindow);
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  const HIMC context = ContextOf(uiWindow);
  LockedContext locked(context);
  if (!block || !locked.info || !locked.info->bCtxActive) return;
  DWORD style = 0x201;
  if (UISetting(kSettingCaretModeDetail)) {
    // Flags 1 or 4 win over 2. With the detail setting on, flags 1, a vertical font and a context
    // made active 150 ms ago, the style is 0x222 with 0x10 and 0x100 added, 0x332. With the
    // setting off the flags do not affect it and it starts from 0x201.
    if (flags & 5) {
      style = 0x222;
    } else if ((flags & 2) && AskShort(context, kEscShiftWatch) != 0) {
      style = 0x202;
    } else {
      style = 0x200;
    }
  }
  // The unsigned difference stays right when the tick count wraps past its 32 bits.
  if (GetTickCount() - locked.info->dwActiveTick <= 199) style |= 0x10;
  if (IsVerticalFontContext(context)) style |= 0x100;
  POINT at{};
  if (!CalcCaretTipPos(uiWindow, 0, 1, &at, nullptr)) return;
  HWND tip = LoadNaviModule() ? g_nv.showCaretTip(uiWindow, at.x, at.y, style) : nullptr;
  block->hWndCaretTip = tip;
  block->dwCaretTipFlags = flags;
  // Only a tip after a status change is followed: its point is kept for UpdateCaretTipPos to
  // compare with, and the timer runs every 200 ms.
  if (flags & 1) {
    block->ptCaretTip = at;
    ui_SetTimer(uiWindow, kCaretTipFollowTimer, 200);
  }
  if (Live(tip)) {
    locked.info->bCaretTipShown = 1;
    ControlCaretPosWindow(uiWindow, block, 0);
    ShowWindow(tip, SW_SHOWNOACTIVATE);
  }
}

void HideCaretTip(HWND uiWindow) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (block && Live(block->hWndCaretTip)) {
    HWND tip = block->hWndCaretTip;
    // The kept point, the timer and the handle are cleared before the library hides the window, so
    // code that runs during that call already sees no tip.
    block->ptCaretTip = POINT{0, 0};
    StopTimer(uiWindow, kCaretTipFollowTimer);
    block->hWndCaretTip = nullptr;
    if (g_nv.module) g_nv.hideCaretTip(tip);
    block->dwCaretTipFlags = 0;
    ControlCaretPosWindow(uiWindow, block, 0);
  }
  // Done even when no tip is up: hiding also cancels a show that is still waiting and clears the
  // context's mark.
  LockedContext locked(ContextOf(uiWindow));
  if (locked.info) locked.info->bCaretTipShown = 0;
  StopTimer(uiWindow, kCaretTipShowTimer);
  g_trigger.pending = 0;
}

void UpdateCaretTipPos(HWND uiWindow) {
  if (!IsShowCaretTip(uiWindow)) return;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  POINT at{};
  // Without a caret rectangle the point comes back as 0,0, which counts as a move unless the kept
  // point is 0,0 too.
  CalcCaretTipPos(uiWindow, 0, 1, &at, nullptr);
  if (at.x != block->ptCaretTip.x || at.y != block->ptCaretTip.y) ControlCaretPosWindow(uiWindow, block, 0);
}

// Looks for the caret through GetModeTipDispPos first and falls back to the context's visible
// window. The result is 0 when neither serves, and fromWindow is 1 only for the fallback.
int CalcCaretTipRect(HWND uiWindow, int strict, RECT& rect, int* fromWindow) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  LockedContext locked(ContextOf(uiWindow));
  RECT window{};
  const bool windowShown =
      locked.input && Live(locked.input->hWnd) && IsWindowVisible(locked.input->hWnd) &&
      GetWindowRect(locked.input->hWnd, &window);
  int found = 0;
  int fallback = 0;
  // In this case the caret position is not asked for at all; only the application's whole window
  // can serve.
  if (fIs95DOSPrompt) {
    if (windowShown) found = fallback = 1;
  } else if (GetModeTipDispPos(uiWindow, &rect)) {
    found = 1;
  } else if (windowShown) {
    // Strictly, the application's window counts only where the
    // composition is drawn beside it.
    const bool composes = locked.input->cfCompForm.dwStyle != 0 || (block && Live(block->hWndDefComp) &&
                                                                      IsWindowVisible(block->hWndDefComp));
    if (!strict || fIsMSWord95 || composes) found = fallback = 1;
  }
  if (fallback) rect = window;
  if (fromWindow) *fromWindow = fallback;
  return found;
}

int CalcCaretTipPos(HWND uiWindow, int corner, int strict, POINT* point, int* fromWindow) {
  if (!point) return 0;
  *point = POINT{0, 0};
  // For a rectangle from 100,200 to 110,220, horizontal text gives 100,220 for corner 0 and
  // 100,200 for corner 1; vertical text gives 100,200 and 110,200.
  RECT r{};
  if (!CalcCaretTipRect(uiWindow, strict, r, fromWindow)) return 0;
  if (IsVerticalFontContext(ContextOf(uiWindow))) {
    *point = POINT{corner ? r.right : r.left, r.top};
  } else {
    *point = POINT{r.left, corner ? r.top : r.bottom};
  }
  return 1;
}

// Stricter than IsShowCaretTip: the window must also be visible. HideNaviTip relies on this answer
// and leaves a hidden tip window as it is.
int IsShowNaviTip(HWND uiWindow) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  return block && Live(block->hWndNaviTip) && IsWindowVisible(block->hWndNaviTip) ? 1 : 0;
}

// Takes down a tip that is up whatever the id, so a nonzero id amounts to a hide.
void ShowNaviTip(HWND uiWindow, int id) {
  HideNaviTip(uiWindow);
  if (id != 0) return;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  // Bit 0 of the shared word belongs to id 0, as SetHintShown numbers them.
  if (!block || (HintBits() & 1)) return;
  // Shown once for the user: the registry keeps that it was.
  if (GetShowHint0ModeFromReg()) return;
  if (!Live(block->hWndStatus) || !IsWindowVisible(block->hWndStatus)) return;
  RECT frame{};
  GetWindowRect(block->hWndStatus, &frame);
  RECT target{};
  DWORD style = kTipOnButton;
  // When the button has no rectangle, the tip points at the whole status window and takes the
  // other base style.
  if (!GetFuncButtonRect(uiWindow, kNaviButton, &target)) {
    target = frame;
    style = kTipOnWindow;
  }
  style += PltState.nDispMode ? kTipVertical : kTipHorizontal;
  if (LoadNaviModule()) block->hWndNaviTip = g_nv.showNaviTip(uiWindow, nullptr, id, target, frame, style);
  if (Live(block->hWndNaviTip)) {
    LockedContext locked(ContextOf(uiWindow));
    if (locked.info) locked.info->bNaviTipShown = 1;
    ControlCaretPosWindow(uiWindow, block, 0);
    if (style & kTipRemember) SetHintShown(id, 1);
  }
}

int HideNaviTip(HWND uiWindow) {
  if (!IsShowNaviTip(uiWindow)) return 0;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (g_nv.module) g_nv.hideNaviTip(block->hWndNaviTip);
  block->hWndNaviTip = nullptr;
  LockedContext locked(ContextOf(uiWindow));
  if (locked.info) locked.info->bNaviTipShown = 0;
  ControlCaretPosWindow(uiWindow, block, 0);
  return 1;
}

// Sets one bit per id, modulo 32, so ids 0 and 32 share bit 0. The second argument is not used: a
// bit once set is not cleared here, and the result is 1 even without the shared block.
int SetHintShown(int id, int) {
  if (lpShared_Common) {
    const DWORD bit = 1u << (static_cast<unsigned>(id) % 32);
    SetSharedField<DWORD>(lpShared_Common, kSharedHintShownBits, HintBits() | bit);
  }
  return 1;
}

int IsShowClipboardViewerSetting() {
  for (INT kind : NaviState.Section) {
    if (kind == kNaviPaneClipboard) return 1;
  }
  return 0;
}

// Reads the whole state into a new record, compares it with the last one and arms a short timer if
// the change deserves a tip. While the tip is off or not allowed the old record stays, so the next
// allowed notice is compared with the state from before.
void UpdateNaviOnStatusChanged(HWND uiWindow) {
  const HIMC context = ContextOf(uiWindow);
  if (!CaretTipOn() || !context || !CaretTipAllowed(context)) {
    HideCaretTip(uiWindow);
  } else {
    Record now;
    now.status = static_cast<int>(AskDword(context, kEscModeStatus));
    now.attribute = AskWord(context, kEscCharAttribute);
    now.caps = GetKeyState(VK_CAPITAL) & 1;
    now.kana = GetKeyState(VK_KANA) & 1;
    now.incremental = AskWord(context, kEscIncremental);
    now.sheet = AskWord(context, kEscSheetInput);
    AskWord(context, kEscHankakuMode);
    now.hankaku = static_cast<WORD>(AskWord(context, kEscHankakuMode));
    now.sbcs = AskDword(context, kEscSbcsStatus);
    // In conversion mode 2 the incremental word is taken as 0, so its changes there do not bring
    // up the tip.
    if (AskWord(context, kEscConversionMode) == 2) now.incremental = 0;

    // A reference to the stored record, which therefore must not be overwritten before the
    // comparisons are done.
    const Record& was = g_trigger.seen;
    bool trigger = false;
    // With the status unchanged, the lock keys, the incremental word and the sheet word count in
    // any status, the character attribute, hankaku and sbcs values only when it is not 0. A change
    // to a status from 2 to 6 meets no branch: it neither shows nor hides.
    if (now.status == was.status) {
      trigger = now.caps != was.caps || now.kana != was.kana || now.incremental != was.incremental ||
                now.sheet != was.sheet;
      if (!trigger && now.status != 0) {
        trigger = now.attribute != was.attribute || now.hankaku != was.hankaku || now.sbcs != was.sbcs;
      }
    } else if (now.status == 0 || now.status == 1) {
      const int p = was.status;
      // Going from 8 to 1 shows the tip; going from 4 or 11 to 1 hides it.
      if (p == 0 || p == 1 || (p >= 7 && p <= 10)) {
        trigger = true;
      } else {
        HideCaretTip(uiWindow);
      }
    } else if (now.status >= 7 && now.status <= 11) {
      trigger = true;
    } else if (now.status == 12) {
      HideCaretTip(uiWindow);
    }
    if (trigger) {
      g_trigger.flags = 1;
      // The show waits for a timer instead of running here, so several notices in a row end in one
      // tip drawn from the latest state.
      g_trigger.pending = ui_SetTimer(uiWindow, kCaretTipShowTimer, 1);
    }
    g_trigger.seen = now;
  }
  UpdateList(UIExtraOf(uiWindow), kNaviUpdateStatus);
}

void UpdateNaviOnKeyStateChanged(HWND uiWindow) { UpdateNaviOnStatusChanged(uiWindow); }

// Losing the context needs no work here; only an activated one is compared with the record.
void UpdateNaviOnSetContext(HWND uiWindow, int active) {
  if (active) UpdateNaviOnStatusChanged(uiWindow);
}

void UpdateNaviOnCompositionChanged(HWND uiWindow) {
  UpdateList(UIExtraOf(uiWindow), kNaviUpdateComposition);
  if (!CaretTipOn()) return;
  const HIMC context = ContextOf(uiWindow);
  if (!CaretTipAllowed(context)) return;
  // Each change of the composition restarts the wait, so the tip comes only after a pause as long
  // as the delay setting.
  StopTimer(uiWindow, kCaretTipShowTimer);
  const DWORD status = context ? AskDword(context, kEscModeStatus) : 0;
  // Statuses 2 to 6 are the ones the status handler lets pass without a tip, so the two handlers
  // do not both arm the timer for a new status.
  if (status >= 2 && status <= 6) {
    g_trigger.flags = 2;
    g_trigger.pending = ui_SetTimer(uiWindow, kCaretTipShowTimer, UISetting(kSettingCaretTipDelay));
  }
}

void UpdateNaviOnKakuteiRirekiChanged(HWND uiWindow) { UpdateList(UIExtraOf(uiWindow), kNaviUpdateHistory); }

void UpdateNaviOnSetComposition(HWND uiWindow) { ControlCaretPosWindow(uiWindow, nullptr, 0); }

void UpdateNaviOnEraseTip(HWND uiWindow) {
  HideCaretTip(uiWindow);
  HideNaviTip(uiWindow);
}

void UpdateNaviOnFunction(HWND) {}
void UpdateNaviKohoStatus(HWND, const CANDIDATELIST*) {}
void UpdateNaviKohoClosed(HWND, const CANDIDATELIST*) {}

namespace navi_testing {
// Clears this state only: a library already loaded is not released and running timers are not
// stopped.
void Reset() {
  g_nv = Navi{};
  g_trigger = Trigger{};
  g_starter = nullptr;
}
int PendingShow() { return g_trigger.pending ? 1 : 0; }
// The flags outlast the show they were set for, so they mean something only while PendingShow
// gives 1.
DWORD PendingFlags() { return g_trigger.flags; }
void SetProgramStarter(ProgramStarter starter) { g_starter = starter; }
}  // namespace navi_testing
