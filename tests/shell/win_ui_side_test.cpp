// The side strings of the private block (completion, correction,
// association and substitution-learning texts) with the answers that tell
// the engine context whether the windows must be told, and the delayed
// request on the layer's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
// Reads up to the NUL, so a field has to be terminated even when its text was cut.
std::u16string Text(const WCHAR* field) { return reinterpret_cast<const char16_t*>(field); }

// A global, because the tick source is a plain function and cannot carry a test's state.
uint64_t g_clock = 5000000;
uint64_t TestClock() { return g_clock; }

class WinUISideTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    ui_ = Initialised();
    info_ = ui_->GetQuibInfo();
  }
  void TearDown() override {
    ui_.reset();
    WinUICtrlrTest::TearDown();
  }
  std::unique_ptr<CWinUICtrlr> ui_;
  _tagQUIBINFO* info_ = nullptr;
};

TEST_F(WinUISideTest, CompletionTextsAnswerWhetherTheShownOneChanged) {
  EXPECT_TRUE(ui_->SetAutoAbbrev(W(u"かいぎしつ"), 7));
  EXPECT_EQ(7u, info_->dwAutoAbbrevMode);
  EXPECT_EQ(u"かいぎしつ", Text(info_->wzAutoAbbrev));
  EXPECT_TRUE(ui_->SetAutoAbbrev(W(u""), 0)) << "a shown text went away";
  EXPECT_EQ(u"", Text(info_->wzAutoAbbrev));
  // A null text counts as an empty one, and since nothing was shown the windows need not be told.
  EXPECT_FALSE(ui_->SetAutoAbbrev(nullptr, 0)) << "nothing was shown";

  // 150 units go in and 100 are kept. A text that is too long is cut here, whereas a substitution
  // proposal is refused.
  const std::u16string long150(150, u'語');
  EXPECT_TRUE(ui_->SetAutoAbbrev(W(long150.c_str()), 1));
  EXPECT_EQ(std::u16string(100, u'語'), Text(info_->wzAutoAbbrev)) << "kept to its room";
}

TEST_F(WinUISideTest, CorrectionTextsOfProofReadingAreClearedOnlyByProofReading) {
  EXPECT_TRUE(ui_->SetPrfCorrectString(W(u"見れる→見られる")));
  EXPECT_EQ(1u, info_->bProof);
  // 60 while a proof-reading text is shown; clearing the text sets it back to -1.
  EXPECT_EQ(60, info_->nCorrectTime);
  EXPECT_FALSE(ui_->SetDecCorrectString(nullptr)) << "a decision correction leaves it";
  EXPECT_EQ(u"見れる→見られる", Text(info_->wzCorrect));
  EXPECT_FALSE(ui_->SetDecCorrectString(W(u"別の文"))) << "a decision-correction text is not shown";
  EXPECT_TRUE(ui_->SetPrfCorrectString(nullptr));
  EXPECT_EQ(u"", Text(info_->wzCorrect));
  EXPECT_EQ(0u, info_->bProof);
  EXPECT_EQ(-1, info_->nCorrectTime);
  EXPECT_FALSE(ui_->SetPrfCorrectString(nullptr)) << "already empty";

  // Sets up a text not marked as proof-reading by writing the block directly. The 6 bytes are two
  // characters and the NUL.
  info_->dwCorrectKind = 0;
  std::memcpy(info_->wzCorrect, u"残り", 6);
  EXPECT_TRUE(ui_->SetDecCorrectString(nullptr)) << "no proof-reading text: cleared";
  EXPECT_EQ(u"", Text(info_->wzCorrect));
}

TEST_F(WinUISideTest, AssociationStatesAnswerWhetherTheWindowMustBeTold) {
  struct Step {
    short kind;
    const char16_t* text;
    bool answer;
    DWORD state;
  };
  // Each step starts from the state the last one left. The same kind with the same word answers
  // false. Another word answers true, and so does a null text with kind 1, although the state
  // stays 1.
  const Step steps[] = {
      {1, u"会議", true, 1},  {1, u"会議", false, 1}, {1, u"会談", true, 1}, {1, nullptr, true, 1},
      {2, u"議事録", true, 2}, {0, nullptr, true, 0},  {0, nullptr, false, 0},
  };
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(s.answer, ui_->SetAssociateExist(s.kind, s.text ? W(s.text) : nullptr)) << "step " << n;
    EXPECT_EQ(s.state, info_->dwAssociateCode) << "step " << n;
    ++n;
  }
  // Going to state 0 leaves the last word in the block, so a reader must look at dwAssociateCode
  // before using it.
  EXPECT_EQ(u"議事録", Text(info_->wzAssociateWord));
}

TEST_F(WinUISideTest, SubstitutionProposalsKeepToTheirRoom) {
  const BYTE reading[] = "ｶｲｷﾞ";
  EXPECT_EQ(1, ui_->SetSubstLearnKoho(1, reading, W(u"会議"), 9));
  EXPECT_EQ(1u, info_->bSubstLearn);
  EXPECT_EQ(9u, info_->dwSubstValue);
  EXPECT_EQ(u"会議", Text(info_->wzSubstNotation));

  // A reading of 33 bytes is too long, and then the notation is not stored either, although it
  // would fit.
  const std::string long33(33, 'a');
  EXPECT_EQ(0, ui_->SetSubstLearnKoho(1, reinterpret_cast<const BYTE*>(long33.c_str()), W(u"別"), 4));
  EXPECT_EQ(1u, info_->bSubstLearn) << "the flag is set all the same";
  EXPECT_EQ(u"会議", Text(info_->wzSubstNotation)) << "the strings keep what they held";

  // A first argument of 0 clears the notation even though strings are passed along.
  EXPECT_EQ(1, ui_->SetSubstLearnKoho(0, reading, W(u"会議"), 9));
  EXPECT_EQ(0u, info_->bSubstLearn);
  EXPECT_EQ(u"", Text(info_->wzSubstNotation));

  // The flush leaves only the bit of the update, which lets the test compare the whole flag word.
  ui_->FlushMessage();
  ui_->UpdateSubstLearnKoho();
  EXPECT_EQ(DWORD{kNotify2SubstLearn}, ui_->GetNotifyFlags2());
}

TEST_F(WinUISideTest, ADelayedRequestRunsOnceAfter150Milliseconds) {
  quib::SetTickSource(TestClock);
  info_->dwInputStatus = 3;
  ui_->DelayRequestEventSet(1);
  g_clock += 100;
  // Set again at 100 ms, the request falls due at 250: nothing may run at 249, and it runs at 250.
  ui_->DelayRequestEventSet(1);
  // The controller is destroyed before messages are pumped, so the request must not depend on the
  // one that made it.
  ui_.reset();
  g_codes.clear();
  const auto pump = [] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  g_clock += 149;
  pump();
  EXPECT_EQ(0, std::count(g_codes.begin(), g_codes.end(), 297)) << "the second set restarted the wait";
  g_clock += 1;
  pump();
  g_clock += 500;
  pump();
  EXPECT_EQ(1, std::count(g_codes.begin(), g_codes.end(), 297)) << "the association check, once";
  {
    // Read through a new controller: once run, the request must no longer be pending in the block.
    CWinUICtrlr ui(imc_, false, false);
    EXPECT_EQ(0u, ui.GetQuibInfo()->dwDelayRequest);
  }
  // Without this, later tests would run on a clock that stands still.
  quib::SetTickSource(nullptr);
}

}  // namespace
