// The small learners of a committed clause: postal-code kinds, and the
// compound-word classification the session's commit asks for.
#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "common/htbl.h"

namespace {

class LearnTest : public ::testing::Test {
 protected:
  LearnTest() : a_(&engine_, nullptr, nullptr, nullptr) {}
  // Declared before a_, whose constructor takes its address, so it is built first and destroyed
  // last.
  CConvertEngine engine_{nullptr};
  CAnalysis a_;
};

TEST_F(LearnTest, PostalKindsMoveToTheFront) {
  for (short i = 0; i < 8; ++i) a_.m_nPostalFreq[i] = static_cast<SHORT>(i + 1);
  // 5 is already in the list: it moves to the front, 1 to 4 each shift one place back, and 6 to 8
  // stay where they are.
  a_.GPostalLearn(5);
  const SHORT moved[8] = {5, 1, 2, 3, 4, 6, 7, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(moved[i], a_.m_nPostalFreq[i]) << i;
  // 9 is new, so all the entries shift and the 8 at the end drops out.
  a_.GPostalLearn(9);
  const SHORT added[8] = {9, 5, 1, 2, 3, 4, 6, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(added[i], a_.m_nPostalFreq[i]) << "the last one goes";
  a_.GPostalLearn(9);
  EXPECT_EQ(9, a_.m_nPostalFreq[0]);
  EXPECT_EQ(5, a_.m_nPostalFreq[1]) << "the first stays first";
}

TEST_F(LearnTest, CompoundClassOfAClause) {
  const auto word = [](DWORD flags, BYTE b12, BYTE b13, BYTE fuzo = 0) {
    HTBL2 w{};
    w.TangoNo = flags;
    w.HinsiInfo[12] = b12;
    w.HinsiInfo[13] = b13;
    w.FuzoYomiLen = fuzo;
    return w;
  };
  HTBL plain;
  HTBL proper;
  proper.TangoNo = 0x20000000;
  HTBL marked;
  marked.TangoNo = 0x10000000;
  // The same mark gives different classes by where it sits: 0x10000000 on the candidate gives 1,
  // on the word 8. A joined clause gives 3 even without a candidate, where an ordinary common noun
  // gives 2.
  const struct {
    const char* what;
    HTBL2 w;
    const HTBL* cand;
    short expected;
  } cases[] = {
      {"a joined clause", word(0x04000000, 0, 0x40), nullptr, 3},
      {"a candidate marked as compound", word(0, 0, 0x40), &marked, 1},
      {"a word marked as compound", word(0x10000000, 0, 0x40), nullptr, 8},
      {"with ancillary words", word(0, 0, 0x40, 2), nullptr, 0},
      {"a proper noun", word(0x20000000, 0, 0x40), nullptr, 4},
      {"a common noun alone", word(0, 0, 0x40), nullptr, 2},
      {"a common noun with a candidate", word(0, 0, 0x40), &plain, 3},
      {"a common noun with a proper-noun candidate", word(0, 0, 0x40), &proper, 1},
      {"a name", word(0, 0x80, 0x80), nullptr, 0},
      {"the flags of 0x01800000 do not count", word(0x01800000, 0, 0x40), nullptr, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, a_.FukuPreChkCore(&c.w, c.cand)) << c.what;

  HTBL suffixCand;
  // The candidate's suffix bit is 0x04, while the suffix words in the table below carry 0x08 in
  // the same byte.
  suffixCand.HinsiInfo[13] = 0x04;
  // The kinds tried are values that FukuPreChkCore returned above. Without a candidate kind 2 is
  // refused and kind 3 confirmed; kind 8 needs the candidate to be proper and the word not; a
  // joined clause is refused even with a suffix word and a candidate.
  const struct {
    const char* what;
    HTBL2 w;
    const HTBL* cand;
    short kind, expected;
  } confirm[] = {
      {"kind 2 with a suffix word", word(0, 0, 0x08), &plain, 2, 1},
      {"kind 2 without a candidate", word(0, 0, 0x08), nullptr, 2, 0},
      {"kind 3 without a candidate", word(0, 0, 0x08), nullptr, 3, 1},
      {"kind 4: the candidate a suffix, the word not", word(0, 0, 0x40), &suffixCand, 4, 1},
      {"kind 8: the candidate proper, the word not", word(0, 0, 0x40), &proper, 8, 1},
      {"kind 8: both proper", word(0x20000000, 0, 0x40), &proper, 8, 0},
      {"a joined clause", word(0x04000000, 0, 0x08), &plain, 2, 0},
  };
  for (const auto& c : confirm)
    EXPECT_EQ(c.expected, a_.FukuKakuChkCore(&c.w, c.cand, c.kind)) << c.what;
}

TEST_F(LearnTest, AllHiragana) {
  EXPECT_EQ(1, CAnalysis::IsHyokiHira(u"です"));
  // An empty notation counts as all hiragana, so a caller that needs some text must test for that
  // itself.
  EXPECT_EQ(1, CAnalysis::IsHyokiHira(u""));
  EXPECT_EQ(0, CAnalysis::IsHyokiHira(u"デス"));
  // A single space among the hiragana is enough to fail.
  EXPECT_EQ(0, CAnalysis::IsHyokiHira(u"で す"));
}

}  // namespace
