// The segmentation exception rules: the ring of rules found in a reading,
// the kernel's use of them (CExceptManager) and the learner (EXC_GAK), over
// the stand-in engine module, which answers the exception requests from
// rules the test installs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/except_manager.h"
#include "platform/cm_functable.h"
#include "platform/core/quib_dic.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

struct Rule {
  std::u16string kana;
  BYTE modes;
  bool start;
  std::vector<BYTE> steps;
};

typedef void (*SetRulesFn)(int, const unsigned char* const*, const int*, const BYTE*, const BYTE*,
                           const BYTE (*)[2], const WORD*);
typedef int (*OffCountFn)();

class ExceptTest : public ::testing::Test {
 protected:
  ExceptTest() : dic_(fixture_.mng(), 0), an_(&engine_, nullptr, &dic_, nullptr) {}

  void SetUp() override {
    fixture_.Set("ServerModules", QUIB_TEST_FAKE_MODULE_DIR);
    // The analyser asked its handle for its learning data when it was
    // made, before the module folder was set: the folder is read afresh.
    quibtest::HostFixture::ResetPathCaches();
    module_ = cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(QUIB_TEST_FAKE_MODULE_DIR "/quibx3de.so", 1);
    ASSERT_NE(nullptr, module_);
    const auto sym = cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM);
    setRules_ = reinterpret_cast<SetRulesFn>(sym(module_, "FakeEngine_SetExceptRules"));
    offCount_ = reinterpret_cast<OffCountFn>(sym(module_, "FakeEngine_ExceptOffCount"));
    ASSERT_NE(nullptr, setRules_);
    ASSERT_NE(nullptr, offCount_);
    ASSERT_EQ(1, an_.NakaNewMemory());
  }
  void TearDown() override {
    setRules_(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (module_) cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE)(module_);
  }

  void Install(const std::vector<Rule>& rules) {
    std::vector<std::string> codes;
    std::vector<const unsigned char*> ptrs;
    std::vector<int> lengths;
    std::vector<BYTE> modes, flags;
    std::vector<WORD> counts;
    std::vector<BYTE> steps(rules.size() * 2, 0);
    for (const Rule& r : rules) codes.push_back(Yomi(r.kana));
    for (size_t i = 0; i < rules.size(); ++i) {
      ptrs.push_back(reinterpret_cast<const unsigned char*>(codes[i].data()));
      lengths.push_back(static_cast<int>(codes[i].size()));
      modes.push_back(rules[i].modes);
      flags.push_back(rules[i].start ? 1 : 0);
      counts.push_back(static_cast<WORD>(rules[i].steps.size()));
      for (size_t k = 0; k < rules[i].steps.size(); ++k) steps[i * 2 + k] = rules[i].steps[k];
    }
    setRules_(static_cast<int>(rules.size()), ptrs.data(), lengths.data(), modes.data(),
              flags.data(), reinterpret_cast<const BYTE(*)[2]>(steps.data()), counts.data());
  }
  // A reading for the analyser; the rules start over at 0.
  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    an_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    an_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    ex().init(0, &engine_, &dic_);
  }
  WORD Search(int len, bool final) {
    return ex().search(an_.m_pYomi, static_cast<WORD>(len), final ? 1 : 0);
  }
  EXCEPT& ex() { return an_.m_Except; }

  quibtest::HostFixture fixture_;
  void* module_ = nullptr;
  SetRulesFn setRules_ = nullptr;
  OffCountFn offCount_ = nullptr;
  CQuibDic dic_;
  CConvertEngine engine_{nullptr};
  CAnalysis an_;
  std::string yomi_;
};

TEST(ExceptIndexTest, LoopHoseiWrapsOneTurn) {
  const struct {
    short i, n, expected;
  } cases[] = {{-1, 16, 15}, {16, 16, 0}, {200, 200, 0}, {7, 16, 7}, {0, 200, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, LoopHosei(c.i, c.n)) << c.i << " of " << c.n;
}

TEST(ExceptIndexTest, ModeBitOfTheConversionModes) {
  const struct {
    const char* name;
    short henMode, sub, style, active, system;
    BYTE expected;
  } cases[] = {
      {"ordinary conversion", 0, 0, 0, 0, 0, 0x01},
      {"colloquial style", 2, 0, 0x1004, 0, 0, 0x02},
      {"compound mode, default sub-mode", 1, 0, 0, 0, 0, 0x1C},
      {"compound mode, names", 1, 1, 0, 0, 0, 0x04},
      {"compound mode, places", 1, 2, 0, 0, 0, 0x08},
      {"compound mode, another sub-mode", 1, 5, 0, 0, 0, 0x01},
      {"active set 2 while the system set is 3: no rule", 0, 0, 0, 2, 3, 0},
      {"active set 1 differs but is not above 1", 0, 0, 0, 1, 3, 0x01},
  };
  for (const auto& c : cases) {
    CConvertEngine engine(nullptr);
    engine.HenMode = c.henMode;
    engine.FukugougoTransKind = c.sub;
    engine.ExpressionStyle = c.style;
    engine.ActDicFileNo = c.active;
    engine.SysDicFileNo = c.system;
    EXPECT_EQ(c.expected, hen_mode(&engine)) << c.name;
  }
}

TEST_F(ExceptTest, WithoutExceptionDataNoRuleIsEverPending) {
  Reading(u"ｿﾉﾀ");
  EXPECT_EQ(0u, ex().bAvail);
  EXPECT_EQ(3, Search(3, true));
  EXPECT_EQ(0, ex().nState);
  EXPECT_EQ(3, ex().nExpect);
  EXPECT_EQ(0, an_.m_ExcGak.GakuParagraph(an_.m_pYomi, 3, 3, 1, 1, 1, 0)) << "nothing learned";
}

TEST_F(ExceptTest, RulesAtTheStartOfTheReading) {
  Install({{u"ｿﾉﾀ", 0x1F, true, {3}}, {u"ﾃﾓｲｲ", 0x1F, false, {2, 2}}});
  // A rule that starts a clause wants its first clause at once.
  Reading(u"ｿﾉﾀﾉ");
  Search(4, true);
  EXPECT_EQ(2, ex().nState);
  EXPECT_EQ(3, ex().nExpect);
  EXPECT_EQ(3, ex().nStepLen);
  // A rule that needs a clause before its boundary cannot apply at the
  // start and is dropped.
  Reading(u"ﾃﾓｲｲ");
  Search(4, true);
  EXPECT_EQ(0, ex().nState);
  // One code later it waits for the boundary after ﾃﾓ.
  Reading(u"ﾐﾃﾓｲｲ");
  Search(5, true);
  EXPECT_EQ(1, ex().nState);
  EXPECT_EQ(3, ex().nExpect);
  EXPECT_EQ(2, ex().nStepLen);
  ex().success();
  EXPECT_EQ(2, ex().nState) << "then its second clause";
  EXPECT_EQ(5, ex().nExpect);
  EXPECT_EQ(3, ex().nLastHit);
  ex().success();
  EXPECT_EQ(0, ex().nState) << "no step left";
}

TEST_F(ExceptTest, ARuleOfAnotherModeIsNotFound) {
  Install({{u"ｼﾞｬﾅｲ", 0x02, false, {0, 5}}});
  Reading(u"ﾔﾏｼﾞｬﾅｲ");
  Search(7, true);
  EXPECT_EQ(0, ex().nState) << "ordinary conversion";
  engine_.ExpressionStyle = 0x1000;
  Reading(u"ﾔﾏｼﾞｬﾅｲ");
  Search(7, true);
  EXPECT_EQ(1, ex().nState) << "colloquial: a boundary right before the rule";
  EXPECT_EQ(2, ex().nExpect);
}

TEST_F(ExceptTest, ARuleFoundAtAnEarlierStartReplacesTheRulesFromThere) {
  Install({{u"ｱｲ", 0x1F, false, {1, 1}}, {u"ｴｵ", 0x1F, false, {1, 1}},
           {u"ﾝｱｲｳｴｵﾅ", 0x1F, false, {2, 3}}});
  Reading(u"ﾀﾝｱｲｳｴｵﾅ");
  // While typing: ｱｲ (start 2) and ｴｵ (start 5) wait in the ring, ｱｲ first.
  Search(7, false);
  EXPECT_EQ(1, ex().nState);
  EXPECT_EQ(3, ex().nExpect) << "the boundary inside ｱｲ";
  // The longer rule starts at 1, before both: they go, and it waits for
  // the end of the reading (it may still grow) without losing its start.
  Search(8, false);
  EXPECT_EQ(0, ex().nState);
  Search(8, true);
  EXPECT_EQ(1, ex().nState);
  EXPECT_EQ(3, ex().nExpect) << "1 + 2";
  EXPECT_EQ(2, ex().nStepLen);
  ex().success();
  EXPECT_EQ(6, ex().nExpect) << "its second clause of 3; ｴｵ is gone";
  ex().success();
  EXPECT_EQ(0, ex().nState);
}

TEST_F(ExceptTest, ARuleWhoseBoundaryLiesBeforeTheExpectedOneIsDropped) {
  Install({{u"ｶｷｸｹ", 0x1F, false, {3, 1}}, {u"ｸｹｺ", 0x1F, false, {1, 2}}});
  Reading(u"ﾏｶｷｸｹｺ");
  Search(6, true);
  EXPECT_EQ(4, ex().nExpect) << "ｶｷｸｹ: boundary at 1 + 3";
  ex().success();
  EXPECT_EQ(5, ex().nExpect);
  // ｸｹｺ starts at 3 and wants a boundary at 4, before the 5 expected.
  ex().success();
  EXPECT_EQ(0, ex().nState);
}

TEST_F(ExceptTest, ShiftsWithTheFrontOfTheReading) {
  Install({{u"ﾃﾓｲｲ", 0x1F, false, {2, 2}}});
  Reading(u"ｱﾐﾃﾓｲｲ");
  Search(6, true);
  ASSERT_EQ(4, ex().nExpect);
  ex().hosei(2);
  EXPECT_EQ(2, ex().nExpect);
  EXPECT_EQ(0, ex().nRulePos);
  EXPECT_EQ(4, ex().nSearchPos);
  EXPECT_EQ(4, ex().nRuleEnd);
}

// The kernel's use: where the next phrase must end and what the selection
// must have chosen.
TEST_F(ExceptTest, ApplyRuleAndCheckResult) {
  Install({{u"ﾃﾓｲｲ", 0x1F, false, {2, 2}}, {u"ｿﾉﾀ", 0x1F, true, {3}}});
  engine_.m_nSepKind = 1;
  Reading(u"ﾐﾃﾓｲｲ");
  {
    CExceptManager m(ex(), &engine_, &an_);
    an_.m_nKnbNext = 0;
    EXPECT_EQ(CExceptManager::kGoOn, m.ApplyRule());
    EXPECT_EQ(1, m.ParaKind()) << "the phrase is analysed as a whole reading";
    EXPECT_EQ(3, m.ParaEnd()) << "up to the rule's boundary";
    EXPECT_EQ(2, m.TargetLen());
    // The selection chose a phrase after the B answer of slot 0 that ends
    // at the boundary and is longer than the rule's clause.
    an_.m_nSelSlot[0] = 0;
    an_.m_nKnblst[0] = 0;
    an_.m_aAnsB[0].realln = 0;
    an_.m_nAnsRow[0] = 3;
    an_.m_pKhTbl[3].byState = KHSTATE_CLOSED;
    an_.m_pKhTbl[3].realln = 3;
    EXPECT_EQ(CExceptManager::kStands, m.checkResult());
    EXPECT_EQ(2, ex().nState) << "success: now its second clause";
  }
  {
    // The boundary was made before this run: the rule is fulfilled at once.
    Reading(u"ﾐﾃﾓｲｲ");
    CExceptManager m(ex(), &engine_, &an_);
    an_.m_nKnbNext = 3;
    EXPECT_EQ(CExceptManager::kAgain, m.ApplyRule());
    EXPECT_EQ(2, ex().nState);
    // A prepended committed clause reaching past the rule's end cancels.
    engine_.m_nFuzoPreLen = 6;
    EXPECT_EQ(CExceptManager::kAgain, m.ApplyRule());
    EXPECT_EQ(0, ex().nState);
    engine_.m_nFuzoPreLen = 0;
  }
  {
    // A state-2 rule checked against a row answer of the wrong length.
    Reading(u"ｿﾉﾀﾉ");
    CExceptManager m(ex(), &engine_, &an_);
    an_.m_nKnbNext = 0;
    EXPECT_EQ(CExceptManager::kGoOn, m.ApplyRule());
    EXPECT_EQ(3, m.TargetLen());
    an_.m_pKhTbl[3].realln = 4;
    EXPECT_EQ(CExceptManager::kFailed, m.checkResult());
    EXPECT_EQ(0, ex().nState) << "cancelled";
  }
  {
    // A rule that starts a clause in the middle of the reading (state 4)
    // is fulfilled when the chosen phrase starts at it.
    Reading(u"ｱｿﾉﾀ");
    CExceptManager m(ex(), &engine_, &an_);
    EXPECT_EQ(CExceptManager::kGoOn, m.ApplyRule());
    EXPECT_EQ(4, ex().nState);
    EXPECT_EQ(0, m.ParaKind());
    an_.m_aAnsB[0].byState = KHSTATE_CLOSED;
    an_.m_aAnsB[0].realln = 1;
    EXPECT_EQ(CExceptManager::kFulfilled, m.checkResult());
    EXPECT_EQ(2, ex().nState) << "then its clause of 3";
    EXPECT_EQ(4, ex().nExpect);
  }
}

TEST_F(ExceptTest, WhileTypingNothingNewForTheKernelGivesUp) {
  Install({{u"ﾅﾓｲｲ", 0x1F, false, {2, 2}}});
  engine_.m_nSepKind = 0;
  Reading(u"ﾐﾏ");
  {
    CExceptManager m(ex(), &engine_, &an_);
    EXPECT_EQ(CExceptManager::kGoOn, m.ApplyRule());
  }
  // ﾅ may begin the rule: the position rules may start before stays, and
  // the kernel waits for more of the reading.
  Reading(u"ﾐﾏﾅ");
  ex().search(an_.m_pYomi, 2, 0);
  {
    CExceptManager m(ex(), &engine_, &an_);
    EXPECT_EQ(CExceptManager::kGiveUp, m.ApplyRule());
  }
  // Call kind 3 skips the rules over the reading.
  engine_.m_nSepKind = 3;
  CExceptManager m(ex(), &engine_, &an_);
  EXPECT_EQ(CExceptManager::kGoOn, m.ApplyRule());
  EXPECT_EQ(3, ex().nRuleEnd);
  EXPECT_EQ(3, ex().nExpect);
}

// A voicing mark belongs to the kana before it: no rule ends between them
// (または is no rule of ﾏﾀﾊﾟﾝ, which reads また|パン), and while the reading
// may still grow, its last kana waits for the key after it, which may be
// the mark.
TEST_F(ExceptTest, NoRuleEndsBetweenAKanaAndItsVoicingMark) {
  Install({{u"ﾏﾀﾊ", 0x1F, false, {3}}});
  const struct {
    const char* name;
    std::u16string reading;
    std::vector<int> typed;  // lengths searched while typing, in order
    bool converted;          // then the whole reading, as at conversion
    short state;
  } cases[] = {
      {"the rule's own reading", u"ﾐﾏﾀﾊﾉ", {}, true, 1},
      {"a semi-voiced mark after it", u"ﾐﾏﾀﾊﾟﾝ", {}, true, 0},
      {"a voiced mark after it", u"ﾐﾏﾀﾊﾞｶ", {}, true, 0},
      {"typed up to ﾊ: it waits", u"ﾐﾏﾀﾊﾉ", {4}, false, 0},
      {"the next kana lets it be found", u"ﾐﾏﾀﾊﾉ", {4, 5}, false, 1},
      {"the mark typed next", u"ﾐﾏﾀﾊﾟﾝ", {4, 5, 6}, true, 0},
      {"typed code by code, then converted", u"ﾐﾏﾀﾊﾉ", {2, 3, 4}, true, 1},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    for (int len : c.typed) Search(len, false);
    if (c.converted) Search(static_cast<int>(c.reading.size()), true);
    EXPECT_EQ(c.state, ex().nState) << c.name;
    if (c.state == 1) {
      EXPECT_EQ(4, ex().nExpect) << c.name;
    }
  }
  // Nor does the learner judge the rule by clauses cut there.
  EXC_GAK& gak = an_.m_ExcGak;
  const std::string pan = Yomi(u"ﾐﾏﾀﾊﾟﾝ");
  const auto* y = reinterpret_cast<const unsigned char*>(pan.data());
  gak.Init();
  EXPECT_EQ(1, gak.GakuParagraph(y, 6, 3, 1, 0, 0, 0));
  EXPECT_EQ(1, gak.GakuParagraph(y, 6, 3, 0, 0, 1, 0));
  EXPECT_EQ(0, offCount_()) << "ﾐﾏﾀ|ﾊﾟﾝ chosen by the user leaves または alone";
}

// The learner: a rule the user's segmentation contradicts is switched off
// for its reading; the same rule followed by the user is switched on again.
TEST_F(ExceptTest, LearnerSwitchesARuleOffAndOnAgain) {
  Install({{u"ﾃﾓｲｲ", 0x1F, false, {2, 2}}});
  ex().init(0, &engine_, &dic_);
  EXC_GAK& gak = an_.m_ExcGak;
  const std::string wrong = Yomi(u"ﾐﾃﾓｲｲ");
  const auto* y = reinterpret_cast<const unsigned char*>(wrong.data());
  struct Clause {
    int len, changed;
  };
  const auto commit = [&](std::vector<Clause> clauses) {
    gak.Init();
    for (size_t i = 0; i < clauses.size(); ++i) {
      EXPECT_EQ(1, gak.GakuParagraph(y, 5, static_cast<WORD>(clauses[i].len), clauses[i].changed,
                                     0, i + 1 == clauses.size() ? 1 : 0, 0));
    }
    gak.Hosei(5);
  };
  commit({{2, 0}, {3, 0}});
  EXPECT_EQ(0, offCount_()) << "contradicted, but not by the user";
  commit({{2, 1}, {3, 0}});
  EXPECT_EQ(1, offCount_()) << "ﾐﾃ|ﾓｲｲ chosen by the user: off";
  commit({{3, 0}, {2, 0}});
  EXPECT_EQ(1, offCount_()) << "followed, but not by the user";
  commit({{3, 0}, {2, 1}});
  EXPECT_EQ(0, offCount_()) << "ﾐﾃﾓ|ｲｲ chosen by the user: on again";

  // Switched off, the rule is not found in that reading.
  commit({{2, 1}, {3, 0}});
  Reading(u"ﾐﾃﾓｲｲ");
  Search(5, true);
  EXPECT_EQ(0, ex().nState);
}

}  // namespace
