// The user-interface window's services over the stand-in navigation and
// handwriting modules: the navigation window after the context's request
// and the user's close, the navigation updates now or through the queue,
// the handwriting window opened, closed and remembered, and the palettes
// taking the bars the task-bar manager reports.
#include "ui/ui_window_aids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modules/fake_navi/fake_navi.h"
#include "modules/fake_softkey/fake_softkey.h"
#include "platform/cm_dlopen.h"
#include "platform/core/app_detect.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "quib_test_paths.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "ui/context_ui_window.h"
#include "ui/func_key_guide.h"
#include "ui/ime_ui_wnd.h"
#include "ui/navi_link.h"
#include "ui/softkey_link.h"
#include "ui/status_wnd.h"
#include "ui/task_bar_manager.h"
#include "ui/tray_icon.h"
#include "ui/ui_extra.h"
#include "ui/ui_status_sync.h"

namespace {

template <typename Control>
Control* ModuleControl(const std::string& path, const char* entry) {
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return nullptr;
  auto control = reinterpret_cast<Control* (*)()>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
  return control ? control() : nullptr;
}

class UIWindowAidsTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    navi_testing::Reset();
    softkey_testing::Reset();
    savedShared_ = lpShared;
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
    savedNavi_ = NaviState;
    NaviState = tag_NaviState{};
    savedPalette_ = PltState;
    bTegakiAllOpen = 0;

    nv_ = ModuleControl<FakeNaviControl>(QUIB_TEST_FAKE_NAVI_DIR "/quibnv.so", "FakeNaviControlBlock");
    hw_ = ModuleControl<FakeSoftkeyControl>(QUIB_TEST_FAKE_SOFTKEY_DIR "/quibhw.so", "FakeSoftkeyControlBlock");
    ASSERT_NE(nullptr, nv_);
    ASSERT_NE(nullptr, hw_);
    *nv_ = FakeNaviControl{};
    *hw_ = FakeSoftkeyControl{};

    app_ = Window(50, 60, 200, 100);
    aid_ = Window(300, 300, 80, 60);
    nv_->listAnswer = aid_;
    hw_->openAnswer = aid_;
    window_ = std::make_unique<quibtest::ContextUIWindow>(app_);
    context_ = window_->context;
    ui_ = window_->ui;
    block_ = window_->block;
    ASSERT_NE(nullptr, block_);
  }
  void TearDown() override {
    block_->hWndNavi = nullptr;
    block_->hWndTegaki = nullptr;
    window_.reset();
    DestroyWindow(aid_);
    DestroyWindow(app_);
    navi_testing::Reset();
    softkey_testing::Reset();
    bTegakiAllOpen = 0;
    PltState = savedPalette_;
    NaviState = savedNavi_;
    lpShared = savedShared_;
    UIDeInit();
  }
  static HWND Window(int x, int y, int width, int height) {
    return CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
  }
  // The modules are looked for in the program folder.
  void Folder(const char* folder) {
    std::strncpy(lpShared->szInstallFolder, folder, sizeof lpShared->szInstallFolder - 1);
  }
  void Info(const std::function<void(_tagQUIBINFO*)>& use) { window_->Info(use); }
  // The navigation update the window queued for itself, or -1.
  int QueuedNaviUpdate() {
    MSG msg;
    int function = -1;
    while (PeekMessageA(&msg, ui_, 1161, 1161, PM_REMOVE)) function = static_cast<int>(msg.wParam);
    return function;
  }

  std::unique_ptr<quibtest::ContextUIWindow> window_;
  HIMC context_ = nullptr;
  HWND app_ = nullptr;
  HWND aid_ = nullptr;
  HWND ui_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
  FakeNaviControl* nv_ = nullptr;
  FakeSoftkeyControl* hw_ = nullptr;
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
  tag_NaviState savedNavi_{};
  tag_PltState savedPalette_{};
};

// The context's request closes (0), opens (1) or turns the window over by
// the context's wish (2); the wish is kept in the block, the context and
// the navigation area the engine answers from.
TEST_F(UIWindowAidsTest, TheNavigationWindowFollowsTheContextsRequest) {
  Folder(QUIB_TEST_FAKE_NAVI_DIR);
  ASSERT_EQ(1, LoadNaviModule());
  struct Case {
    DWORD request;
    DWORD wanted;
    bool live;
    int opens;
    int closes;
    int wish;
  };
  const Case cases[] = {
      {0, 0, true, 0, 1, 0},  {0, 1, false, 0, 0, 0}, {1, 0, false, 1, 0, 1},
      {1, 1, false, 1, 0, 1},  // opened although it was already wanted
      {1, 1, true, 0, 0, 1},   {2, 1, true, 0, 1, 0},  {2, 0, false, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.request) + "/" + std::to_string(c.wanted) + "/" + std::to_string(c.live));
    nv_->listOpens = nv_->listCloses = 0;
    block_->hWndNavi = c.live ? aid_ : nullptr;
    Info([&](_tagQUIBINFO* i) {
      i->bNaviReopen = c.request;
      i->bNaviWanted = c.wanted;
    });
    RequestQuibNavi(ui_, block_, context_, 1);
    EXPECT_EQ(c.opens, nv_->listOpens);
    EXPECT_EQ(c.closes, nv_->listCloses);
    EXPECT_EQ(c.wish ? aid_ : nullptr, block_->hWndNavi);
    EXPECT_EQ(c.wish, block_->bNaviOpen);
    Info([&](_tagQUIBINFO* i) {
      EXPECT_EQ(static_cast<DWORD>(c.wish), i->bNaviWanted);
      EXPECT_EQ(static_cast<DWORD>(c.wish), i->navi.bNaviOn);
    });
  }
  // A block without its context does nothing.
  block_->hIMC = nullptr;
  block_->hWndNavi = nullptr;
  Info([](_tagQUIBINFO* i) { i->bNaviReopen = 1; });
  RequestQuibNavi(ui_, block_, context_, 1);
  EXPECT_EQ(nullptr, block_->hWndNavi);
}

// The engine's request 31 leaves its wish in the navigation area: 2 turns
// the window over, 0 and 1 close and open it.
TEST_F(UIWindowAidsTest, TheEnginesNavigationRequestReachesTheWindow) {
  Folder(QUIB_TEST_FAKE_NAVI_DIR);
  const struct {
    DWORD flag;
    int open;
  } steps[] = {{2, 1}, {2, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}};
  for (const auto& s : steps) {
    Info([&](_tagQUIBINFO* i) {
      i->navi.dwNaviFlag = s.flag;
      i->dwUIRequest = 31;
    });
    HandlePrivateUI(block_, ui_);
    EXPECT_EQ(s.open, block_->bNaviOpen) << s.flag;
    EXPECT_EQ(s.open ? aid_ : nullptr, block_->hWndNavi) << s.flag;
    Info([&](_tagQUIBINFO* i) { EXPECT_EQ(static_cast<DWORD>(s.open), i->navi.bNaviOn); });
  }
  EXPECT_EQ(2, nv_->listOpens);
  EXPECT_EQ(2, nv_->listCloses);
}

// The user's close request closes the window and forgets the wish; for a
// context that is not this input method's the window only closes.
TEST_F(UIWindowAidsTest, TheUsersCloseRequestClosesTheNavigationWindow) {
  Folder(QUIB_TEST_FAKE_NAVI_DIR);
  Info([](_tagQUIBINFO* i) { i->bNaviReopen = 1; });
  RequestQuibNavi(ui_, block_, context_, 1);
  ASSERT_EQ(aid_, block_->hWndNavi);
  SendMessageA(ui_, 1154, 0, 0);
  EXPECT_EQ(nullptr, block_->hWndNavi);
  EXPECT_EQ(1, nv_->listCloses);
  Info([](_tagQUIBINFO* i) {
    EXPECT_EQ(0u, i->bNaviWanted);
    EXPECT_EQ(0u, i->bNaviReopen);
  });
  SendMessageA(ui_, 1154, 0, 0);
  EXPECT_EQ(1, nv_->listOpens) << "a second close opens nothing";

  HIMC other = ImmCreateContext();
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(other));
  block_->hWndNavi = aid_;
  SendMessageA(ui_, 1154, 0, 0);
  EXPECT_EQ(nullptr, block_->hWndNavi);
  EXPECT_EQ(2, nv_->listCloses);
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  ImmDestroyContext(other);
}

// The update delay setting: never, always, or only inside the spreadsheet
// application; a queued update runs when the window takes it.
TEST_F(UIWindowAidsTest, NavigationUpdatesRunNowOrThroughTheQueue) {
  Folder(QUIB_TEST_FAKE_NAVI_DIR);
  ASSERT_EQ(1, LoadNaviModule());
  block_->hWndNavi = aid_;
  const struct {
    int delay;
    int excel;
    bool queued;
  } cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, true}, {2, 0, false}, {2, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay * 10 + c.excel);
    NaviState.nUpdateDelay = c.delay;
    fIsExcel = c.excel;
    nv_->updates.clear();
    CallUpdateNavi(ui_, 2, 0);
    EXPECT_EQ(c.queued ? 2 : -1, QueuedNaviUpdate());
    EXPECT_EQ(c.queued ? std::vector<unsigned int>{} : std::vector<unsigned int>{64}, nv_->updates);
  }
  fIsExcel = 0;

  // What each function tells the module, when the window takes it.
  const struct {
    WPARAM function;
    std::vector<unsigned int> updates;
  } functions[] = {{0, {1}}, {2, {64}}, {3, {1}}, {4, {16}}, {1, {}}, {5, {}}};
  for (const auto& f : functions) {
    nv_->updates.clear();
    SendMessageA(ui_, 1161, f.function, 0);
    EXPECT_EQ(f.updates, nv_->updates) << f.function;
  }
}

// The user's handwriting requests (message 1146: 0 open, 1 close, 2 and 3
// close and open again in the first or second form) reach the module and
// are remembered for the window, the context and every window.
TEST_F(UIWindowAidsTest, TheHandwritingWindowOpensClosesAndIsRemembered) {
  Folder(QUIB_TEST_FAKE_SOFTKEY_DIR);
  struct Step {
    WPARAM request;
    int opens;
    int closes;  // counted from the start
    int form;
    int open;
  };
  const Step steps[] = {
      {0, 1, 0, 1, 1},
      {1, 1, 1, 1, 0},
      {3, 2, 1, 2, 1},  // nothing to close first
      {2, 3, 2, 1, 1},
      {4, 3, 2, 1, 1},  // no such request
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.request);
    SendMessageA(ui_, 1146, s.request, 0);
    EXPECT_EQ(s.opens, hw_->opens);
    EXPECT_EQ(s.closes, hw_->closes);
    EXPECT_EQ(s.form, hw_->form);
    EXPECT_EQ(1, hw_->kind) << "opened by the user";
    EXPECT_EQ(s.open, block_->bTegakiOpen);
    EXPECT_EQ(s.open, bTegakiAllOpen);
    EXPECT_EQ(s.open ? aid_ : nullptr, block_->hWndTegaki);
    Info([&](_tagQUIBINFO* i) { EXPECT_EQ(static_cast<DWORD>(s.open), i->bTegakiState); });
  }
  EXPECT_EQ(app_, hw_->lastWindow) << "owned by the context's window";
  EXPECT_EQ(1, hw_->closeKind) << "closed by the user";

  // Following the context (not the user) opens only what is remembered as
  // open, and a window that is open already is not opened again.
  SendMessageA(ui_, 1148, 0, 0);
  EXPECT_EQ(3, hw_->opens);
  OpenTegakiWindowFace(ui_, block_, context_, 0, 0, 0);
  EXPECT_EQ(3, hw_->closes);
  EXPECT_EQ(0, hw_->closeKind);
  EXPECT_EQ(1, block_->bTegakiOpen) << "still remembered as open";
  SendMessageA(ui_, 1148, 0, 0);
  EXPECT_EQ(4, hw_->opens);
  EXPECT_EQ(0, hw_->kind);
  EXPECT_EQ(aid_, block_->hWndTegaki);

  // While the module works on the window a call back changes nothing.
  block_->bTegakiBusy = 1;
  SendMessageA(ui_, 1146, 1, 0);
  EXPECT_EQ(3, hw_->closes);
  EXPECT_EQ(1, block_->bTegakiOpen);
  block_->bTegakiBusy = 0;
}

// A palette that notes the commands it is given.
template <typename Palette>
struct Recording : Palette {
  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data, LPARAM) override {
    RECT r{};
    if (command == 8 && data) r = *reinterpret_cast<const RECT*>(data);
    commands.push_back({command, parameter, r.top});
    return 0;
  }
  struct Command {
    UINT command;
    UINT parameter;
    LONG top;
    bool operator==(const Command& o) const {
      return command == o.command && parameter == o.parameter && top == o.top;
    }
  };
  std::vector<Command> commands;
};

// The task-bar manager's call-back to the tray icon's owner: notification
// 1 gives the guide its bar, others the status window; in the one-line
// form the status window lays out the shared bar itself.
TEST_F(UIWindowAidsTest, ThePalettesTakeTheBarsTheTaskBarManagerReports) {
  Recording<CUIState> status;
  Recording<CFuncKeyGuide> guide;
  HWND statusWindow = Window(10, 10, 100, 20);
  HWND guideWindow = Window(10, 40, 100, 20);
  block_->pStatusWnd = &status;
  block_->hWndStatus = statusWindow;
  block_->pFKG = &guide;
  block_->hWndFKG = guideWindow;
  tag_AppBarShared& bars = AppBarShared();
  const tag_AppBarShared savedBars = bars;
  bars.rcStatusAppBar = RECT{0, 700, 400, 723};
  bars.nStatusAppBarEdge = 3;
  bars.rcGuideAppBar = RECT{0, 0, 300, 23};
  bars.nGuideAppBarEdge = 1;
  const HWND savedOwner = Tray().hWndTrayOwner;
  using StatusCommands = std::vector<Recording<CUIState>::Command>;
  using GuideCommands = std::vector<Recording<CFuncKeyGuide>::Command>;
  struct Case {
    bool owner;
    WPARAM notification;
    int oneLine;
    int statusShow;
    StatusCommands status;
    GuideCommands guide;
    bool statusMoved;
    bool guideMoved;
  };
  const Case cases[] = {
      {false, 1, 0, 1, {}, {}, false, false},
      {true, 1, 0, 1, {}, {{8, 1, 0}, {14, 4, 0}}, false, true},
      {true, 1, 1, 1, {}, {}, false, false},
      {true, 2, 0, 1, {{8, 3, 700}}, {}, true, false},
      {true, 2, 1, 1, {{8, 3, 700}, {14, 4, 0}}, {}, false, false},
      {true, 2, 0, 0, {}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + "/" + std::to_string(c.notification) + "/" + std::to_string(c.oneLine) +
                 "/" + std::to_string(c.statusShow));
    SetWindowPos(statusWindow, nullptr, 10, 10, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(guideWindow, nullptr, 10, 40, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    status.commands.clear();
    guide.commands.clear();
    Tray().hWndTrayOwner = c.owner ? ui_ : nullptr;
    PltState.bOneLine = c.oneLine;
    block_->bStatusShow = c.statusShow;
    EXPECT_EQ(1, SendMessageA(ui_, 1844, c.notification, 0));
    EXPECT_EQ(c.status, status.commands);
    EXPECT_EQ(c.guide, guide.commands);
    RECT r{};
    GetWindowRect(statusWindow, &r);
    EXPECT_EQ(c.statusMoved ? 700 : 10, r.top);
    EXPECT_EQ(c.statusMoved ? 400 : 100, r.right - r.left);
    GetWindowRect(guideWindow, &r);
    EXPECT_EQ(c.guideMoved ? 0 : 40, r.top);
    EXPECT_EQ(c.guideMoved ? 300 : 100, r.right - r.left);
  }
  EXPECT_EQ(0, TaskBarCallBack(app_, 2, 0)) << "not a user-interface window";
  Tray().hWndTrayOwner = savedOwner;
  bars = savedBars;
  block_->pStatusWnd = nullptr;
  block_->hWndStatus = nullptr;
  block_->pFKG = nullptr;
  block_->hWndFKG = nullptr;
  DestroyWindow(statusWindow);
  DestroyWindow(guideWindow);
}

}  // namespace
