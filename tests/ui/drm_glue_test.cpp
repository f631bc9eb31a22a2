// What the user interface asks the input method about dictionary reference.
#include "ui/drm_glue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/imm.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "shell/ime_blocks.h"
#include "support/cand_block.h"
#include "ui/dic_switch_menu.h"
#include "ui/drm_reference.h"

namespace {

// The input method's answers, set by each case.
struct Answers {
  // The defaults amount to a plain yes, so a case sets just the words it is about.
  LRESULT escapeResult = 1;
  WORD switchWord = 1;
  WORD modeWord = 1;
  WORD language = 1;
  WORD target = 3;
  UINT lastEscape = 0;
  // Starts at a value that no case expects, so a 0 found here later was written by the mode
  // escape.
  WORD askedIndex = 0xEEEE;
} g_answers;

// Answers in place: the request words of the packet are read first, then overwritten with the
// replies from g_answers. An escape other than these two is recorded and leaves its packet
// unchanged.
LRESULT Answer(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  g_answers.lastEscape = escape;
  if (escape == kDrmSearchSwitchEscape) {
    // wArg[0] carries the question in and the state out, so it has to be checked before the reply
    // replaces it.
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
    // g_answers is global and would otherwise carry the words of one case into the next.
    g_answers = Answers();
    ImmSetImeEscape(Answer);
    m_context = ImmCreateContext();
  }
  void TearDown() override {
    ImmDestroyContext(m_context);
    ImmSetImeEscape(nullptr);
  }
  // Gives the context a private block that bears both signatures and the wanted status. The resize
  // may return another handle, so it is stored back before the block is locked.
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
  // The refusal 0xFFFF is nonzero and still has to read as off. In the last row the word 1 counts
  // for nothing, because the escape itself returned 0.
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
  // Counted from 0, this is the third candidate, so the escape must be asked about index 2.
  block.selection = 2;
  block.WriteTo(m_context);
  InputStatus(4);
  g_answers.language = 2;
  g_answers.target = 1;
  // The value returned is the language of wArg[1], 2 here, while the mode word in wArg[0] is still
  // 1; wArg[2] goes to the target.
  EXPECT_EQ(2, CheckRirAruzivMode(m_context, target));
  EXPECT_EQ(2, g_answers.askedIndex);
  EXPECT_EQ(1, target);

  // Nothing answers: Japanese, the target as it was.
  g_answers.modeWord = 0;
  // Differs from the 1 in g_answers.target, so a 7 afterwards shows that the reply was not copied.
  target = 7;
  EXPECT_EQ(2, CheckRirAruzivMode(m_context, target));
  EXPECT_EQ(7, target);
  EXPECT_EQ(2, CheckRirAruzivMode(nullptr, target));
}

// Two Japanese dictionaries; the session's moves are recorded.
class SwitchIF : public CDrmIF {
 public:
  SwitchIF() : CDrmIF(nullptr, nullptr, NSIO_FLAG{}) {
    m_first.SetDicType("first.dic", "First");
    m_second.SetDicType("second.dic", "Second");
    m_first.SetUseFlag(1);
    m_second.SetUseFlag(1);
  }
  int GetDicCount(int list) override { return list == 0 ? 2 : 0; }
  CDrmEngine* GetDrmEngine(int list, int index) override {
    // An engine exists just for list 0 with index 0 or 1; other pairs give null, which GetDic
    // turns into 0.
    return list != 0 ? nullptr : index == 0 ? &m_first : index == 1 ? &m_second : nullptr;
  }
  int GetDic(int list, int index, char*, DWORD* use) override {
    CDrmEngine* engine = GetDrmEngine(list, index);
    if (engine && use) *use = static_cast<DWORD>(engine->GetUseFlag());
    return engine ? 1 : 0;
  }
  // Records the request as "list:name:position" and reports success without reordering the
  // engines, so the indexes mean the same after a move.
  int MoveDic(int list, const char* name, int position) override {
    moves.push_back(std::to_string(list) + ":" + name + ":" + std::to_string(position));
    return 1;
  }
  std::vector<std::string> moves;

 private:
  CDrmEngine m_first{nullptr, NSIO_FLAG{}};
  CDrmEngine m_second{nullptr, NSIO_FLAG{}};
};

// The single hit names second.dic, so a dictionary's hit flag has to come from comparing its name
// with the names in the result.
CDrmSearchResult OnlySecondHits() {
  CDrmSearchResult result;
  result.SetSearchKeyword(u"kw");
  CDrmFindInfo hit;
  hit.SetDicName("second.dic");
  hit.SetPosition(4);
  result.AddFindInfo(&hit);
  return result;
}

TEST(DrmDicInfoTest, TwoDictionariesOfWhichOnlyTheSecondHasAHit) {
  SwitchIF drm;
  drm.SetIndexBuf(1);
  const CDrmSearchResult result = OnlySecondHits();
  drm.SetSearchResult(0, &result, 1);
  drm.SetSearchInfo(0, 0);  // searched as Japanese
  // Index -1 asks for the number of dictionaries, 0 and up for the flags of one; 2 is past the
  // last and gives -1, as does a missing interface.
  EXPECT_EQ(2, DrmDicInfo(&drm, 0, nullptr, -1, nullptr, nullptr, nullptr));
  char name[260];
  char title[260];
  int kind = 0;
  EXPECT_EQ(kDicInfoJapanese, DrmDicInfo(&drm, 0, nullptr, 0, name, title, &kind));
  EXPECT_STREQ("first.dic", name);
  EXPECT_STREQ("First", title);
  EXPECT_EQ(1, kind);
  // The outputs are independent: the name is wanted here, the title and the kind are passed as
  // null.
  EXPECT_EQ(kDicInfoJapanese | kDicInfoHasHit, DrmDicInfo(&drm, 0, nullptr, 1, name, nullptr, nullptr));
  EXPECT_EQ(-1, DrmDicInfo(&drm, 0, nullptr, 2, nullptr, nullptr, nullptr));
  EXPECT_EQ(-1, DrmDicInfo(nullptr, 0, nullptr, -1, nullptr, nullptr, nullptr));

  // The window shows the second's hit: it is marked.
  CDrmReference shown;
  shown.SetDrmIF(&drm);
  shown.AddHistory(&result);
  EXPECT_EQ(kDicInfoJapanese, DrmDicInfo(&drm, 0, &shown, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(kDicInfoJapanese | kDicInfoHasHit | kDicInfoShown, DrmDicInfo(&drm, 0, &shown, 1, nullptr, nullptr, nullptr));

  // Choosing it moves it to the front of its list.
  EXPECT_EQ(1, DrmSwitchDictionary(&drm, 0, &shown, "second.dic"));
  // List 0, the chosen name, position 0.
  EXPECT_EQ(std::vector<std::string>{"0:second.dic:0"}, drm.moves);
}

}  // namespace
