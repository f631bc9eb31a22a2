// The clause-extension test: route 0 cuts ｶﾞｯｺｳ|ﾄｼｮｶﾝ|ﾆ, route 1 the
// shorter ｶﾞ|ｯｺｳ|..., and the clause after the longer alternative is a
// three-kanji word.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_slot_fixture.h"

namespace {

class SepSelBunsetuPlusTest : public quibtest::SepSelSlotFixture {
 protected:
  void Build(const std::u16string& reading) {
    Reading(reading);
    Path(0, 5, 5, 1);
    Path(kRouteSlots, 2, 3, 1);
    analysis_.m_aAnsB[0].abyHinsi[13] = 0x80;
    const char16_t word[] = u"図書館";
    // Four characters are copied, so the terminating zero goes along and wzHyoki[3] ends the word
    // after its third kanji.
    for (int i = 0; i < 4; ++i) analysis_.m_aTangoB[0].wzHyoki[i] = word[i];
  }
  short Run() { return analysis_.SepSelChkBunsetuPlus(ANS_B, -1); }
};

TEST_F(SepSelBunsetuPlusTest, TheLongerAlternativeBeforeAThreeKanjiWord) {
  Build(u"ｶﾞｯｺｳﾄｼｮｶﾝﾆ");
  EXPECT_EQ(1, Run());
  analysis_.m_aCatB[0].nKind = 1;
  EXPECT_EQ(0, Run()) << "the following clause has a co-occurrence result";
  analysis_.m_aCatB[0].nKind = 0;
  analysis_.m_aTangoB[0].wzHyoki[2] = 0;
  EXPECT_EQ(0, Run()) << "a two-kanji word";
  // Building again also puts back the third kanji that was zeroed above. ｲﾁﾊﾞﾝ is five bytes like
  // ﾄｼｮｶﾝ, so the paths still fit and only the reading can change the result.
  Build(u"ｶﾞｯｺｳｲﾁﾊﾞﾝﾆ");
  EXPECT_EQ(0, Run()) << "a word that starts with ｲﾁ";
  Build(u"ｶﾞｯｺｳﾄｼｮｶﾝﾆ");
  // Route 1's third clause now starts at 2 + 9 = 11, past route 0's at 5 + 5 = 10; with 2 + 3 = 5
  // it started before it.
  Path(kRouteSlots, 2, 9, 0);
  EXPECT_EQ(0, Run()) << "route 1's next clause does not start before route 0's";
}

}  // namespace
