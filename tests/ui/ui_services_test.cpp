// The windows reach the engine context of an input context only through a
// private block that is this input method's and still live.
#include <gtest/gtest.h>

#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ime_query.h"
#include "shell/win_ui_ctrlr_fixture.h"
#include "ui/ext_interfaces.h"
#include "ui/ui_services.h"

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

}  // namespace
