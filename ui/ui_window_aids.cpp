/*
 * Opens, closes and updates the navigation and handwriting windows for a UI window, and places the
 * palettes on their task bars. The wished state is kept in the window's extra block and mirrored
 * into the context's private block, so that a window can be closed for a while and brought back
 * later. Calls into the aids can come back into the UI window, which is why the handwriting path
 * has a busy flag.
 */
#include "ui/ui_window_aids.h"

#include "platform/core/app_detect.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/func_key_guide.h"
#include "ui/locked_context.h"
#include "ui/navi_link.h"
#include "ui/softkey_link.h"
#include "ui/status_wnd.h"
#include "ui/task_bar_manager.h"
#include "ui/tray_icon.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/palette_wnd.h"

int bTegakiAllOpen = 0;

namespace {

// The UI window's message that runs a navigation update later.
constexpr UINT kMsgUpdateNavi = 1161;
// The navigation's update delay setting: never, always, inside the
// spreadsheet application.
constexpr int kNaviDelayAlways = 1;
constexpr int kNaviDelayAuto = 2;

// A stored handle can outlast its window, so handles are tested here rather than just compared
// with null.
bool Live(HWND window) { return window && IsWindow(window); }

HIMC WindowContext(HWND uiWindow) {
  return reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
}

}  // namespace

// Works out the wish from bNaviReopen, brings the window in line with it, then writes the wish to
// its three places. With bNaviReopen at 2, for instance, a bNaviWanted of 1 closes the window and
// a 0 opens it. Without a private block nothing changes.
void RequestQuibNavi(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int keepPos) {
  if (!block || !Live(uiWindow) || !block->hIMC) return;
  LockedContext locked(context);
  _tagQUIBINFO* info = locked.info;
  if (!info) return;
  int wish = 0;
  if (info->bNaviReopen == 0 || (info->bNaviReopen != 1 && info->bNaviWanted)) {
    if (Live(block->hWndNavi)) CloseNaviWindow(block, 0);
  } else {
    if (!Live(block->hWndNavi)) {
      block->hWndNavi = OpenNaviWindow(uiWindow, block, keepPos);
      // A newly opened window has to be fitted into the stacking order of the others.
      ControlZOrder(block);
    }
    wish = 1;
  }
  info->bNaviWanted = static_cast<DWORD>(wish);
  block->bNaviOpen = wish;
  // The engine's side answers and notifies by its own navigation state.
  info->navi.bNaviOn = static_cast<DWORD>(wish);
}

// Records the close as the context's request and lets RequestQuibNavi carry it out, so the stored
// wishes change along with the window. Without a private block there is nothing to record, and the
// window is closed directly.
void OnRequestCloseNavi(HWND uiWindow) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block) return;
  const HIMC context = WindowContext(uiWindow);
  {
    LockedContext locked(context);
    if (locked.info) {
      locked.info->bNaviReopen = 0;
    } else {
      if (Live(block->hWndNavi)) CloseNaviWindow(block, 0);
      return;
    }
  }
  // The lock above has ended by now; RequestQuibNavi takes its own and reads the 0 just stored.
  RequestQuibNavi(uiWindow, block, context, 0);
}

void UpdateNavi(HWND uiWindow, int function, LPARAM) {
  switch (function) {
    case 0:
      UpdateNaviOnStatusChanged(uiWindow);
      break;
    case 1:
      UpdateNaviOnFunction(uiWindow);
      break;
    case 2:
      UpdateNaviOnCompositionChanged(uiWindow);
      break;
    case 3:
      UpdateNaviOnKeyStateChanged(uiWindow);
      break;
    case 4:
      UpdateNaviOnKakuteiRirekiChanged(uiWindow);
      break;
    default:
      break;
  }
}

// The posted form carries the function number in wParam and the argument in lParam. The direct
// form runs before this call returns.
void CallUpdateNavi(HWND uiWindow, int function, DWORD argument) {
  const int delay = NaviState.nUpdateDelay;
  if (delay == kNaviDelayAlways || (delay == kNaviDelayAuto && fIsExcel)) {
    PostMessage(uiWindow, kMsgUpdateNavi, static_cast<WPARAM>(function), static_cast<LPARAM>(argument));
  } else {
    UpdateNavi(uiWindow, function, static_cast<LPARAM>(argument));
  }
}

// A user's action changes the remembered state; other calls just follow it. Closing with user 0
// therefore leaves bTegakiOpen set, and a later opening with user 0 brings the window back.
void OpenTegakiWindowFace(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int open, int kind, int user) {
  if (!block) return;
  if (!context) context = WindowContext(uiWindow);
  LockedContext locked(context);
  if (locked.info) {
    // The common state and the context take over this window's state even when the busy test below
    // ends the call.
    bTegakiAllOpen = block->bTegakiOpen;
    locked.info->bTegakiState = static_cast<DWORD>(block->bTegakiOpen);
  }
  if (block->bTegakiBusy) return;
  // The module may call back into the window while it opens or closes.
  block->bTegakiBusy = 1;
  auto remember = [&](int state) {
    block->bTegakiOpen = state;
    bTegakiAllOpen = state;
    if (locked.info) locked.info->bTegakiState = static_cast<DWORD>(state);
  };
  if (open) {
    if (user) remember(1);
    // A user's opening has just set bTegakiOpen, so it passes this test. An opening by the program
    // goes on only if the state was already open.
    if (block->bTegakiOpen && !IsOpenTegakiWindow(uiWindow)) {
      HWND owner = locked.input ? locked.input->hWnd : nullptr;
      const char* folder = lpShared ? lpShared->szInstallFolder : nullptr;
      block->hWndTegaki = OpenTegakiWindow(uiWindow, owner, kind == 2 ? 2 : 1, user ? 1 : 0, folder);
      ControlZOrder(block);
    }
  } else {
    if (user) remember(0);
    if (Live(block->hWndTegaki)) CloseTegakiWindow(uiWindow, user ? 1 : 0);
    block->hWndTegaki = nullptr;
  }
  block->bTegakiBusy = 0;
}

// Answers 1 without touching anything when another window owns the tray icon. Otherwise it moves
// the palette whose bar changed and tells it the bar's edge and rectangle.
LRESULT TaskBarCallBack(HWND uiWindow, WPARAM notification, LPARAM) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block) return 0;
  if (Tray().hWndTrayOwner != uiWindow) return 1;
  const bool guideLive = block->pFKG && Live(block->hWndFKG);
  const bool statusLive = block->pStatusWnd && Live(block->hWndStatus);
  // One line needs the setting and both live windows; if either is gone, the remaining palette is
  // placed by itself.
  const bool oneLine = PltState.bOneLine && guideLive && statusLive;
  tag_AppBarShared& bars = AppBarShared();
  auto place = [](HWND window, const RECT& r) {
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  if (notification == 1) {
    // On a shared bar the guide is not placed here, as the status window arranges both.
    if (guideLive && !oneLine) {
      place(block->hWndFKG, bars.rcGuideAppBar);
      block->pFKG->CallUIWndProc(kPaletteSetBar, static_cast<UINT>(bars.nGuideAppBarEdge),
                                 reinterpret_cast<LPARAM>(&bars.rcGuideAppBar), 0);
      block->pFKG->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
    }
  } else if (statusLive && block->bStatusShow) {
    const auto rect = reinterpret_cast<LPARAM>(&bars.rcStatusAppBar);
    const auto edge = static_cast<UINT>(bars.nStatusAppBarEdge);
    if (oneLine) {
      // The shared bar: the status window lays both palettes out on it.
      block->pStatusWnd->CallUIWndProc(kPaletteSetBar, edge, rect, 0);
      block->pStatusWnd->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
    } else {
      place(block->hWndStatus, bars.rcStatusAppBar);
      block->pStatusWnd->CallUIWndProc(kPaletteSetBar, edge, rect, 0);
    }
  }
  return 1;
}
