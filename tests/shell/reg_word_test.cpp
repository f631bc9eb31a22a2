// Word registration from a composition on the real engine: the word is
// taken into the registration record, the composition is cleared for the
// dialog and asked back from the engine afterwards, on the layer's clock.
#include "shell/reg_word.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/yomi_code.h"
#include "platform/tick_clock.h"
#include "recording_ui_ctrlr.h"
#include "shell/local_context.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

uint64_t g_clock = 5000000;
uint64_t Clock() { return g_clock; }

void PumpFor(uint64_t ms) {
  for (uint64_t i = 0; i < ms; ++i) {
    ++g_clock;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

constexpr unsigned short kReqStoredComposition = 296;

class RegWordTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    quib::SetTickSource(Clock);
  }
  void TearDown() override {
    quib::SetTickSource(nullptr);
    WinUICtrlrTest::TearDown();
  }

  std::u16string Composition() {
    const LONG bytes = ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0);
    std::u16string text(bytes > 0 ? static_cast<size_t>(bytes) / 2 : 0, u'\0');
    if (bytes > 0) ImmGetCompositionStringW(imc_, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
    return text;
  }
  std::u16string Reading() {
    const LONG bytes = ImmGetCompositionStringW(imc_, GCS_COMPREADSTR, nullptr, 0);
    std::u16string text(bytes > 0 ? static_cast<size_t>(bytes) / 2 : 0, u'\0');
    if (bytes > 0) ImmGetCompositionStringW(imc_, GCS_COMPREADSTR, text.data(), static_cast<DWORD>(bytes));
    return text;
  }
};

TEST_F(RegWordTest, TheComposedWordIsRecordedAndTheEngineGivesItBackWhenNoDialogOpens) {
  Initialised().reset();
  CContext* context = [this] {
    CWinUICtrlr ui(imc_, false, false);
    return ui.GetQuibInfo()->pEngineContext;
  }();
  ASSERT_NE(nullptr, context);
  {
    CWinUICtrlr ui(imc_, false, false);
    ASSERT_EQ(1, context->SetOpenStatus(true, ui, 1));
  }
  for (char c : std::string("kisha")) {
    CWinUICtrlr ui(imc_, false, false);
    quibtest::TestKeyEvent key(static_cast<WORD>(c));
    ASSERT_EQ(1, context->ProcessKey(key, ui, 1));
  }
  const std::u16string composed = Composition();
  const std::u16string reading = Reading();
  ASSERT_EQ(u"きしゃ", composed);
  ASSERT_FALSE(reading.empty());

  // Over a console window no dialog opens, and the composition stays.
  const int wasConsole = fIsNTDOSPrompt;
  fIsNTDOSPrompt = 1;
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.ShowRegWordDialog();
  }
  fIsNTDOSPrompt = wasConsole;
  EXPECT_EQ(composed, Composition()) << "over a console window";
  EXPECT_EQ(nullptr, RegWordRecordForTest());

  g_codes.clear();
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.ShowRegWordDialog();
  }
  EXPECT_EQ(u"", Composition()) << "cleared while the dialog opens";
  const RegWordRecord* record = RegWordRecordForTest();
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(composed, std::u16string(reinterpret_cast<const char16_t*>(record->wzCompStr)));
  std::u16string readingBack;
  for (const char* b = record->szReading; *b != 0; ++b) {
    readingBack += static_cast<char16_t>(YomiCodeAsciiToUcs(static_cast<unsigned char>(*b)));
  }
  EXPECT_EQ(reading, readingBack) << "the header's reading as reading code";
  EXPECT_EQ(1, record->nClauses);
  EXPECT_EQ(0, record->anClauseStart[0]);
  EXPECT_EQ(static_cast<int32_t>(composed.size()), record->anClauseStart[1]);
  EXPECT_EQ(0, record->nTarget);
  EXPECT_EQ(-1, record->nSelected);

  // No registration module exists here: the dialog's timer finds none,
  // and a pause later the engine is asked for the composition it kept.
  PumpFor(300);
  EXPECT_NE(nullptr, RegWordRecordForTest());
  EXPECT_EQ(g_codes.end(), std::find(g_codes.begin(), g_codes.end(), kReqStoredComposition));
  PumpFor(300);
  EXPECT_EQ(nullptr, RegWordRecordForTest()) << "the registration is over";
  EXPECT_NE(g_codes.end(), std::find(g_codes.begin(), g_codes.end(), kReqStoredComposition));
}

}  // namespace

// The record's target is the focused clause: the engine shows it in
// colour 2 and its comment (colour 9) after it, where the clause table
// already counts the next clause; the other clauses and comments are in
// colours 1 and 10. The comments are left out of the recorded text.
TEST_F(RegWordTest, TheTargetIsTheFocusedClauseWhateverItsCommentCovers) {
  lpShared_Common->bUnicode = 1;
  const std::u16string text = u"久伊部は≪駅≫神";
  const std::u16string kept = u"久伊部は神";
  const int clauses[] = {0, 4, 8};
  struct Case {
    unsigned char attributes[8];
    int32_t target;
  };
  const Case cases[] = {
      {{2, 2, 2, 2, 9, 9, 9, 1}, 0},
      {{1, 1, 1, 1, 10, 10, 10, 2}, 1},
  };
  Initialised().reset();
  for (const Case& c : cases) {
    {
      CWinUICtrlr ui(imc_, false, false);
      CDualCompStr composition(text.c_str(), 8, 2, clauses, c.attributes, 4, 0);
      CDualCompStr reading("\xB8\xB2\xCC\xDE\xCA\xB6\xD0", 7, 0, nullptr, nullptr, 0, 0);
      CCompositionInfo info;
      info.pComposition = &composition;
      info.pReading = &reading;
      ui.UpdateComposition(info);
      ui.ShowRegWordDialog();
    }
    const RegWordRecord* record = RegWordRecordForTest();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(kept, std::u16string(reinterpret_cast<const char16_t*>(record->wzCompStr)));
    EXPECT_EQ(c.target, record->nTarget) << "focus at clause " << c.target;
    PumpFor(600);
    EXPECT_EQ(nullptr, RegWordRecordForTest());
  }
}
