// The windows reach the engine context of an input context only through a
// private block that is this input method's and still live; an extension
// context is asked for its own candidate window and menu; the shared
// settings reach the engine once a change is marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ime_entry.h"
#include "shell/ime_query.h"
#include "shell/local_context.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr_fixture.h"
#include "ui/cand_glue.h"
#include "ui/ext_interfaces.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_window_services.h"

namespace {

class EngineContextLookupTest : public WinUICtrlrTest {};

TEST_F(EngineContextLookupTest, OnlyALiveBlockWithBothSignaturesGivesTheEngineContext) {
  EXPECT_EQ(nullptr, GetAbsEngContext(nullptr));
  EXPECT_EQ(nullptr, GetAbsEngContext(imc_)) << "a context never set up has no block of ours";

  auto ui = Initialised();
  _tagQUIBINFO* info = const_cast<_tagQUIBINFO*>(ui->GetQuibInfo());
  ASSERT_NE(nullptr, info->pEngineContext);
  void* engine = GetAbsEngContext(imc_);
  EXPECT_EQ(static_cast<void*>(info->pEngineContext->GetExtensionContext()), engine);
  EXPECT_NE(nullptr, engine);

  // Either signature missing: the block is not trusted.
  info->dwMinorSignature = 0;
  EXPECT_EQ(nullptr, GetAbsEngContext(imc_));
  info->dwMinorSignature = kQuibMinorSignature;
  info->dwSignature = 0;
  EXPECT_EQ(nullptr, GetAbsEngContext(imc_));
  info->dwSignature = kQuibSignature;
  EXPECT_EQ(engine, GetAbsEngContext(imc_));

  ui->DeinitIMC();
  EXPECT_EQ(nullptr, GetAbsEngContext(imc_)) << "a torn-down block";
}

// The candidate window and the menu of an extension are asked of the
// selected extension; the base context keeps neither (the library's own
// interfaces answer other numbers), and a block that is not ours names no
// context to ask.
TEST_F(EngineContextLookupTest, TheBaseContextKeepsNoCandidateWindowOrMenuOfItsOwn) {
  EXPECT_EQ(nullptr, GetExtCandWnd(nullptr));
  EXPECT_EQ(nullptr, GetExtMenu(nullptr));
  auto ui = Initialised();
  _tagQUIBINFO* info = const_cast<_tagQUIBINFO*>(ui->GetQuibInfo());
  ASSERT_NE(nullptr, info->pEngineContext);
  EXPECT_EQ(nullptr, GetExtCandWnd(imc_));
  EXPECT_EQ(nullptr, GetExtMenu(info));
  _tagQUIBINFO foreign = *info;
  foreign.dwMinorSignature = 0;
  EXPECT_EQ(nullptr, GetExtMenu(&foreign));
}

// What an extension module's context would keep for itself: a candidate
// window that notes what it is asked, and a menu.
class NotingCandWnd : public CExtCandWnd {
 public:
  void Create(HWND, _tagUIEXTRA*, HIMC) override { calls.push_back("Create"); }
  void Destroy(_tagUIEXTRA*) override { calls.push_back("Destroy"); }
  void Hide(_tagUIEXTRA*) override { calls.push_back("Hide"); }
  void Move(HWND, _tagUIEXTRA*, HIMC, int) override { calls.push_back("Move"); }
  void Resize(_tagUIEXTRA*, HIMC) override { calls.push_back("Resize"); }
  std::vector<std::string> calls;
};
class EmptyExtMenu : public CExtMenu {
 public:
  tagQBMENU* Build(int, int, const tagQBMENU*) override { return nullptr; }
  void Release(tagQBMENU*) override {}
};

// An extension context as a module makes one: its own extension, of module
// 1, answering its candidate window (query 1) and its menu (query 2), and
// the library's interfaces for the other numbers.
class AnsweringExtension : public CLocalContext {
 public:
  AnsweringExtension(CLocalEngine& engine, HIMC context, CExtCandWnd* window, CExtMenu* menu)
      : CLocalContext(engine, context), window_(window), menu_(menu) {}
  CContext* GetExtensionContext() override { return this; }
  int GetContextType() override { return 1; }
  int QueryInterface(int id, void** out) override {
    if (out && id == kExtQueryCandWnd) *out = window_;
    if (out && id == kExtQueryMenu) *out = menu_;
    if (out && (id == kExtQueryCandWnd || id == kExtQueryMenu)) return *out ? 1 : 0;
    return CLocalContext::QueryInterface(id, out);
  }

 private:
  CExtCandWnd* window_;
  CExtMenu* menu_;
};

// An extension that keeps its own candidate window and menu is given the
// candidate window's work in place of the system's window, which is never
// made; one that keeps neither leaves the work to the system's window.
TEST_F(EngineContextLookupTest, AnExtensionsOwnCandidateWindowAndMenuAreAskedOfIt) {
  auto ui = Initialised();
  _tagQUIBINFO* info = const_cast<_tagQUIBINFO*>(ui->GetQuibInfo());
  CContext* base = info->pEngineContext;
  NotingCandWnd window;
  EmptyExtMenu menu;
  {
    AnsweringExtension extension(*engine_, imc_, &window, &menu);
    info->pEngineContext = &extension;
    EXPECT_EQ(&window, GetExtCandWnd(imc_));
    EXPECT_EQ(&menu, GetExtMenu(info));

    _tagUIEXTRA block{};
    block.hIMC = imc_;
    CreateCandWindow(nullptr, &block, imc_);
    MoveCandWindow(nullptr, &block, imc_, 1, 1);
    ResizeCandWindow(nullptr, &block, imc_);
    HideCandWindow(&block);
    DestroyCandWindow(&block);
    EXPECT_EQ((std::vector<std::string>{"Create", "Move", "Resize", "Hide", "Destroy"}), window.calls);
    EXPECT_EQ(nullptr, block.pCandWnd) << "the system's window is not made";
    info->pEngineContext = base;
  }
  {
    AnsweringExtension extension(*engine_, imc_, nullptr, nullptr);
    info->pEngineContext = &extension;
    EXPECT_EQ(nullptr, GetExtCandWnd(imc_));
    EXPECT_EQ(nullptr, GetExtMenu(info));
    info->pEngineContext = base;
  }
}

TEST_F(EngineContextLookupTest, TheProofReaderIsNotStoppedByTheBaseContext) {
  auto ui = Initialised();
  ASSERT_NE(nullptr, GetAbsEngContext(imc_));
  ASSERT_EQ(0, static_cast<CContext*>(GetAbsEngContext(imc_))->GetContextType());
  EXPECT_EQ(1, IsMVProofEnableState(imc_)) << "the base context in its first state";
}


class SharedSettingsTest : public WinUICtrlrTest {};

// Once a shared setting changed, the context's settings mode goes to the
// engine (through the input method's escape) when a settings value is
// pending for every process or for the context; the context's pending
// value becomes the one last handed on. Without the mark nothing moves.
TEST_F(SharedSettingsTest, TheContextsModeReachesTheEngineWhenASettingsValueIsPending) {
  struct Case {
    DWORD changed;
    DWORD sharedPending;
    DWORD contextPending;
    DWORD mode;
    int sent;
    DWORD sharedPendingAfter;
  };
  const Case cases[] = {
      {0, 4, 5, 3, 0, 4},  // no change marked: nothing is looked at
      {1, 0, 0, 3, 0, 0},  // nothing pending anywhere
      {1, 0, 5, 3, 1, 5},  // pending for the context
      {1, 4, 0, 2, 1, 0},  // pending for every process only
  };
  auto ui = Initialised();
  _tagQUIBINFO* info = const_cast<_tagQUIBINFO*>(ui->GetQuibInfo());
  ImmSetImeEscape(ImeEscape);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.changed) + "/" + std::to_string(c.sharedPending) + "/" +
                 std::to_string(c.contextPending));
    lpShared->bSettingsChanged = c.changed;
    lpShared->dwSettingsPending = c.sharedPending;
    info->dwSettingsPending = c.contextPending;
    info->dwSettingsMode = c.mode;
    g_bCheckReset = 1;
    g_requests.clear();
    EXPECT_EQ(c.sent, UpdateSharedSettings(imc_));
    EXPECT_EQ(0, g_bCheckReset) << "the reminder is cleared";
    EXPECT_EQ(c.sharedPendingAfter, lpShared->dwSettingsPending);
    std::vector<WORD> modes;
    for (const Request& r : g_requests) {
      if (r.code == 8) modes.push_back(r.arg);
    }
    EXPECT_EQ(c.sent ? std::vector<WORD>{static_cast<WORD>(c.mode)} : std::vector<WORD>{}, modes);
  }
  ImmSetImeEscape(nullptr);

  g_bCheckReset = 1;
  EXPECT_EQ(0, UpdateSharedSettings(nullptr));
  EXPECT_EQ(1, g_bCheckReset) << "no context: left for later";
  tag_SharedData* kept = lpShared;
  lpShared = nullptr;
  EXPECT_EQ(0, UpdateSharedSettings(imc_)) << "no per-profile block";
  lpShared = kept;
}

}  // namespace
