// What the user interface asks the input method about dictionary reference.
#include "ui/drm_glue.h"

#include <gtest/gtest.h>

#include "ce/header/quibce_packet.h"
#include "platform/imm.h"
#include "shell/ime_blocks.h"
#include "support/cand_block.h"

namespace {

// The input method's answers, set by each case.
struct Answers {
  LRESULT escapeResult = 1;
  WORD switchWord = 1;
  WORD modeWord = 1;
  WORD language = 1;
  WORD target = 3;
  UINT lastEscape = 0;
  WORD askedIndex = 0xEEEE;
} g_answers;

LRESULT Answer(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  g_answers.lastEscape = escape;
  if (escape == kDrmSearchSwitchEscape) {
    EXPECT_EQ(0xFFFF, packet->wArg[0]) << "a query";
    packet->wArg[0] = g_answers.switchWord;
  } else if (escape == kDrmSearchModeEscape) {
    g_answers.askedIndex = packet->wArg[0];
    packet->wArg[0] = g_answers.modeWord;
    packet->wArg[1] = g_answers.language;
    packet->wArg[2] = g_answers.target;
  }
  return g_answers.escapeResult;
}

class DrmGlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_answers = Answers();
    ImmSetImeEscape(Answer);
    m_context = ImmCreateContext();
  }
  void TearDown() override {
    ImmDestroyContext(m_context);
    ImmSetImeEscape(nullptr);
  }
  void InputStatus(DWORD status) {
    LPINPUTCONTEXT input = ImmLockIMC(m_context);
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->dwSignature = kQuibSignature;
    info->dwMinorSignature = kQuibMinorSignature;
    info->dwInputStatus = status;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(m_context);
  }
  HIMC m_context = nullptr;
};

TEST_F(DrmGlueTest, ReferenceIsAvailableOnlyWhenTheContextHasItOn) {
  struct Case {
    const char* name;
    LRESULT escapeResult;
    WORD answer;
    int expected;
  };
  const Case cases[] = {
      {"on", 1, 1, 1},
      {"switched off", 1, 0, 0},
      {"no reference interface (the refusal)", 1, 0xFFFF, 0},
      {"the escape not answered", 0, 1, 0},
  };
  for (const Case& c : cases) {
    g_answers.escapeResult = c.escapeResult;
    g_answers.switchWord = c.answer;
    EXPECT_EQ(c.expected, IsDrtEnabled(m_context)) << c.name;
    EXPECT_EQ(kDrmSearchSwitchEscape, g_answers.lastEscape) << c.name;
  }
  EXPECT_EQ(0, IsDrtEnabled(nullptr));
}

TEST_F(DrmGlueTest, TheSearchModeOfTheSelectedCandidate) {
  WORD target = 0x1234;
  EXPECT_EQ(1, CheckRirAruzivMode(m_context, target));
  EXPECT_EQ(3, target);
  EXPECT_EQ(0, g_answers.askedIndex) << "without the list up, candidate 0";

  // With the list up, its selection.
  quibtest::CandBlock block;
  block.Texts({u"今日", u"京", u"強"});
  block.selection = 2;
  block.WriteTo(m_context);
  InputStatus(4);
  g_answers.language = 2;
  g_answers.target = 1;
  EXPECT_EQ(2, CheckRirAruzivMode(m_context, target));
  EXPECT_EQ(2, g_answers.askedIndex);
  EXPECT_EQ(1, target);

  // Nothing answers: Japanese, the target as it was.
  g_answers.modeWord = 0;
  target = 7;
  EXPECT_EQ(2, CheckRirAruzivMode(m_context, target));
  EXPECT_EQ(7, target);
  EXPECT_EQ(2, CheckRirAruzivMode(nullptr, target));
}

}  // namespace
