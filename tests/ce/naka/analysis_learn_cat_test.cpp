// Co-occurrence learning of a committed clause: the relation flags and the
// learn flag of a pair of targets, and the target of the clause itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/gak_par.h"
#include "ce/naka/yomi_text.h"

namespace {

class LearnCatTest : public ::testing::Test {
 protected:
  LearnCatTest() : a_(&engine_, nullptr, nullptr, nullptr) {
    work_.pTgt = tgt_;
    work_.pInf = inf_;
    work_.pPar = par_;
    a_.m_pGakuWork = &work_;
  }
  ~LearnCatTest() override { a_.m_pGakuWork = nullptr; }

  // A target: the word ﾔﾏ (a noun, byte 13 0x40) or ﾐﾙ (a verb, byte 15
  // 0x04) and its ancillary codes; the later clause's noun is ｶﾜ, since two
  // neighbours of one reading are a re-choice, never a pair.
  static tagGAKTGT Target(bool verb, const std::u16string& anc, bool later = false) {
    tagGAKTGT t{};
    const std::string y = quibtest::Yomi((verb ? u"ﾐ" : later ? u"ｶﾜ" : u"ﾔﾏ") + anc);
    std::memcpy(t.abyYomi, y.data(), y.size());
    t.dwYomiLen = static_cast<DWORD>(y.size());
    t.dwFuzoLen = static_cast<DWORD>(quibtest::Yomi(anc).size());
    if (verb)
      t.abyHinsi[15] = 0x04;
    else
      t.abyHinsi[13] = 0x40;
    return t;
  }

  CConvertEngine engine_{nullptr};
  CAnalysis a_;
  tag_GAK_WORK work_;
  tagGAKTGT tgt_[3] = {};
  tagGAKINF inf_[2] = {};
  tag_GAK_PAR par_[3];
};

TEST_F(LearnCatTest, ThePairOfTheClauseBeingLearnedAndTheOneBefore) {
  const struct {
    const char* what;
    bool verb1;
    std::u16string anc1;
    bool verb2;
    DWORD ai;
    DWORD learn, own, other;
  } cases[] = {
      {"a noun with ｶﾞ before a verb", false, u"ｶﾞ", true, 0, 1, 0x80800000 | 0x700000, 0x40000},
      {"a noun with ｦ before a verb", false, u"ｦ", true, 0, 1, 0x40000000 | 0x700000, 0x40000},
      {"a verb before a verb", true, u"ﾃ", true, 0, 1, 0x60000, 0},
      {"an attributive verb before a noun", true, u"ﾙ", false, 0, 1, 0x40000, 0x700000},
      {"a noun with an unknown ending before a verb", false, u"ｷ", true, 0, 0, 0, 0},
      {"two nouns side by side", false, u"", false, 1, 1, 0x80000, 0},
      {"a noun with ﾉ before a noun, under AI learning", false, u"ﾉ", false, 1, 0, 0x800000, 0},
      {"a noun ending in a comma", false, u"､", false, 0, 0, 0x8000, 0},
  };
  for (const auto& c : cases) {
    tgt_[0] = Target(c.verb1, c.anc1);
    tgt_[1] = Target(c.verb2, u"", true);
    inf_[0] = tagGAKINF{};
    work_.dwAiMode = c.ai;
    EXPECT_EQ(1, a_.GakInfoGet(0)) << c.what;
    EXPECT_EQ(c.learn, inf_[0].dwLearn) << c.what;
    // The later clause is the one being learned: its flags are its own.
    EXPECT_EQ(c.own, inf_[0].dwRelation2) << c.what;
    EXPECT_EQ(c.other, inf_[0].dwRelation1) << c.what;
  }
  // One reading twice side by side is a re-choice: no pair.
  tgt_[0] = Target(false, u"");
  tgt_[1] = Target(false, u"");
  inf_[0] = tagGAKINF{};
  work_.dwAiMode = 0;
  EXPECT_EQ(1, a_.GakInfoGet(0));
  EXPECT_EQ(0u, inf_[0].dwLearn) << "a re-choice";
  // A word of no class learns nothing.
  tgt_[0] = Target(false, u"");
  tgt_[0].abyHinsi[13] = 0;
  tgt_[0].abyHinsi[12] = 0x01;
  inf_[0] = tagGAKINF{};
  a_.GakInfoGet(0);
  EXPECT_EQ(0u, inf_[0].dwLearn);
}

TEST_F(LearnCatTest, TheTargetOfTheClauseItself) {
  HTBL2 word{};
  word.TangoNo = 0x01800123;
  word.FuzoYomiLen = 1;
  word.WordHyoLen = 2;
  word.HinsiInfo[13] = 0x40;
  const std::string yomi = quibtest::Yomi(u"ﾔﾏﾆ");
  const std::u16string hyoki = u"山に";
  par_[0].pWordInfo = &word;
  par_[0].pYomi = reinterpret_cast<const unsigned char*>(yomi.data());
  par_[0].nYomiLen = static_cast<short>(yomi.size());
  par_[0].pHyoki = hyoki.data();
  par_[0].nHyokiLen = static_cast<short>(2 * hyoki.size());
  tagGAKTGT t{};
  EXPECT_EQ(1, a_.GakuSetCatGakTgt(&t, 0, 0, 0));
  EXPECT_EQ(0x123u, t.dwFlags) << "without 0x01800000";
  EXPECT_EQ(3u, t.dwYomiLen);
  EXPECT_EQ(1u, t.dwFuzoLen);
  EXPECT_EQ(std::u16string(u"山"), std::u16string(t.wzHyoki)) << "the word's notation only";
  EXPECT_EQ(0x40, t.abyHinsi[13]);
}

}  // namespace
