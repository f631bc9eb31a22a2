// The windows reach the engine context of an input context only through a
// private block that is this input method's and still live; the shared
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
#include "shell/win_ui_ctrlr_fixture.h"
#include "ui/ext_interfaces.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_services.h"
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
