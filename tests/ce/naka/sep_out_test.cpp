// Candidate output: a clause with numeral and counter prefixes written in
// steps, co-occurrence choices and their cancels, a clause of kana only,
// the candidate records of the clause and the set-aside alternative, and
// the kana notation of a reading within its room.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/cat_tng.h"

namespace {

using quibtest::Yomi;

// Puts an answer clause and its word straight into the analysis, has SepOutMain write the clause
// out, and reads the result from the engine's Out fields. The place in the reading and the count
// of prefixes already written carry over from one call to the next, so repeated calls step through
// one clause, and a test that wants a fresh clause calls Current again.
class SepOutTest : public quibtest::SegmentationFixture {
 protected:
  void SetUp() override {
    SegmentationFixture::SetUp();
    Register(u"ｶｲ", u"回");
  }
  // The reading, and the current clause over its first n codes with the
  // word `notation` ending at stem; the next clause starts after it.
  KHSUB& Current(const std::u16string& kana, int n, int stem, const std::u16string& notation) {
    yomi_ = Yomi(kana);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nYomiPosCur = 0;
    // Whether this end is also the end of the reading decides the last return value: 7 of 10 codes
    // gives 0x02, 6 of 6 gives 0x22.
    engine_.m_nSepAPos = static_cast<short>(n);
    KHSUB& a = analysis_.m_AnsCur;
    a = KHSUB{};
    a.byState = KHSTATE_CLOSED;
    a.byKind = 0x80;
    a.realln = static_cast<BYTE>(n);
    // Stem and ending stop at the same code, so whatever lies between stem and n is the kana tail.
    a.byStemEnd = a.byGobiEnd = static_cast<BYTE>(stem);
    a.abyHinsi[13] = 0x80;
    a.byKakari = 7;
    TANGO_INF& w = analysis_.m_TangoCur;
    w.clear();
    std::memcpy(w.wzHyoki, notation.c_str(), (notation.size() + 1) * sizeof(WCHAR));
    // Bit 30 is set on purpose, so that a test can see it removed from the number written out.
    w.dwInfo = 0x40001234;
    return a;
  }
  // OutHyokiLen counts bytes, two to a unit.
  std::u16string Out() const { return std::u16string(engine_.OutHyoki, engine_.OutHyokiLen / 2); }

  // A member and not a local of Current, because m_pYomi points into its buffer during the later
  // SepOutMain calls.
  std::string yomi_;
};

TEST_F(SepOutTest, NumeralAndCounterPrefixesComeFirstAsClausesOfTheirOwn) {
  // 第一回: ﾀﾞｲ (第, code 5), ｲﾁ (the counter prefix), then ｶｲ.
  KHSUB& a = Current(u"ﾀﾞｲｲﾁｶｲﾃﾞｽ", 7, 7, u"回");
  // The low four bits select the numeral prefix and the high four the counter prefix: 0x15 gives 5
  // for the first step and 0x10 for the second, the Kakari values 5 and 16 expected below.
  a.bySettouCode = 0x15;
  a.bySettouLen = 3;
  a.bySuusiLen = 2;
  // Bit 0x10 says that more of the same clause is to come, so the caller has to call again before
  // moving on.
  EXPECT_EQ(0x12, analysis_.SepOutMain(ANS_CUR, 0));
  EXPECT_EQ(u"第", Out());
  EXPECT_EQ(5, engine_.OutWordInfo.Kakari);
  EXPECT_EQ(64, engine_.OutWordInfo.Route);
  EXPECT_EQ(0x10000000u, engine_.OutWordInfo.TangoNo);
  EXPECT_EQ(3, engine_.OutJiritsuLen);
  EXPECT_EQ(1, analysis_.m_nSettogoOut);

  // Nothing is set up again: m_nSettogoOut, now 1, makes this call go on to the counter prefix.
  EXPECT_EQ(0x12, analysis_.SepOutMain(ANS_CUR, 0));
  EXPECT_FALSE(Out().empty()) << "the counter prefix's word, or its kana";
  EXPECT_EQ(5, analysis_.m_nYomiPosCur) << "past ﾀﾞｲ and ｲﾁ";
  EXPECT_EQ(16, engine_.OutWordInfo.Kakari);
  EXPECT_EQ(128, engine_.OutWordInfo.Route);
  EXPECT_EQ(32, engine_.OutWordInfo.HinsiInfo[13]);
  EXPECT_EQ(0u, engine_.OutWordInfo.TangoNo & 0x40000000u);
  EXPECT_EQ(2, analysis_.m_nSettogoOut);

  EXPECT_EQ(0x02, analysis_.SepOutMain(ANS_CUR, 0));
  EXPECT_EQ(u"回", Out());
  // Back at 0, so the next clause begins with its own prefixes.
  EXPECT_EQ(0, analysis_.m_nSettogoOut);
  EXPECT_EQ(7, analysis_.m_nYomiPosCur) << "the answer's place moved to the next clause";
  EXPECT_EQ(0x15, engine_.OutWordInfo.Settogo);
  EXPECT_EQ(0x00001234u, engine_.OutWordInfo.TangoNo) << "bit 30 is cleared";
  EXPECT_EQ(7, engine_.OutWordInfo.Kakari);
  // 7 codes less 3 for ﾀﾞｲ, where the voicing mark is a code of its own, and 2 for ｲﾁ.
  EXPECT_EQ(2, engine_.OutJiritsuLen) << "the word without its prefixes";
}

// With the high four bits of the prefix code at 0 there is no counter step, and the second call
// already writes the main clause.
TEST_F(SepOutTest, ANumeralPrefixAloneTakesOneStep) {
  KHSUB& a = Current(u"ｺﾞｺﾞｶｲ", 6, 6, u"回");
  a.bySettouCode = 0x01;  // 午後
  a.bySettouLen = 4;
  EXPECT_EQ(0x12, analysis_.SepOutMain(ANS_CUR, 0));
  EXPECT_EQ(u"午後", Out());
  EXPECT_EQ(0x22, analysis_.SepOutMain(ANS_CUR, 0)) << "the main clause ends the reading";
  EXPECT_EQ(u"回", Out());
}

TEST_F(SepOutTest, ACounterPrefixWithoutAWordKeepsItsKana) {
  KHSUB& a = Current(u"ﾆﾆｶｲ", 4, 4, u"回");
  // The low four bits are 0, so the first step is the counter prefix. No word is found for 0xF0,
  // and its two codes come out as hiragana.
  a.bySettouCode = 0xF0;
  a.bySuusiLen = 2;
  EXPECT_EQ(0x12, analysis_.SepOutMain(ANS_CUR, 0));
  EXPECT_EQ(u"にに", Out()) << "no clause of the reading is lost";
}

TEST_F(SepOutTest, AClauseOfKanaOnly) {
  Current(u"ﾃﾞｽﾈ", 4, 0, u"");
  EXPECT_EQ(0x22, analysis_.SepOutMain(ANS_CUR, 0));
  EXPECT_EQ(u"ですね", Out());
  // Without a word the whole notation counts as the word's, and the tail length is 0 although the
  // stem ends at 0.
  EXPECT_EQ(engine_.OutHyokiLen, engine_.OutWordInfo.WordHyoLen);
  EXPECT_EQ(0, engine_.OutWordInfo.FuzoYomiLen);
}

TEST_F(SepOutTest, AWordAndTheKanaOfItsTail) {
  Current(u"ﾔﾏﾆﾊ", 4, 2, u"山");
  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(u"山には", Out());
  // The two lengths differ in unit: 2 bytes for 山, but 2 codes of reading for ﾆﾊ.
  EXPECT_EQ(2, engine_.OutWordInfo.WordHyoLen);
  EXPECT_EQ(2, engine_.OutWordInfo.FuzoYomiLen);
}

TEST_F(SepOutTest, ALongClauseStaysWithinTheNotation) {
  Current(u"ﾔﾏﾆﾊﾈ", 5, 2, std::u16string(98, u'山'));
  // A known value for OutMaxJiritsuLen, which a write past the notation's terminator would change.
  analysis_.m_nNowMaxJiritsu = 2;
  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(200, engine_.OutHyokiLen) << "98 units of word and 2 of its 3 kana";
  EXPECT_EQ(0, engine_.OutHyoki[100]);
  EXPECT_EQ(2, engine_.OutMaxJiritsuLen) << "the field behind the notation is intact";

  // Yomi2Hyoki itself never writes past its room and its terminator.
  WCHAR out[6];
  // The fill value shows which units were written. A room of 4 leaves the terminator out: four
  // kana go to out[0] to out[3], the 0 to out[4], and out[5] keeps the fill.
  for (WCHAR& c : out) c = 0x7777;
  const std::string y = Yomi(u"ｱｲｳｴｵｶｷｸ");
  EXPECT_EQ(4, analysis_.Yomi2Hyoki(reinterpret_cast<const unsigned char*>(y.data()),
                                    static_cast<unsigned short>(y.size()), out, 4, 0, 1, nullptr));
  EXPECT_EQ(u'い', out[1]);
  EXPECT_EQ(0, out[4]);
  EXPECT_EQ(0x7777, out[5]);
}

TEST_F(SepOutTest, TheClausesCandidatesAndItsSetAsideAlternative) {
  Current(u"ﾔﾏﾆ", 3, 2, u"山");
  for (int k = 0; k < 2; ++k) {
    KHSUB& c = analysis_.m_aKohoCur[k];
    c.byState = KHSTATE_CLOSED;
    c.realln = 3;
    // The stems end at 2 and 1 in a clause of 3 codes, so the tails expected below are 1 and 2.
    c.byStemEnd = c.byGobiEnd = static_cast<BYTE>(2 - k);
    c.abyHinsi[13] = 0x80;
  }
  // An empty record stands for no alternative and is reported by the tail length 255, since 0 is a
  // valid length.
  analysis_.m_AgnAns = KHSUB{};
  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(255, engine_.OutAgnWordInfo.FuzoYomiLen) << "no alternative set aside";
  EXPECT_EQ(1, engine_.wwht_WideLast[0].FuzoYomiLen);
  EXPECT_EQ(2, engine_.wwht_WideLast[1].FuzoYomiLen);
  EXPECT_EQ(128, engine_.wwht_WideLast[1].Route) << "a noun row";
  for (int k = 2; k < 6; ++k) EXPECT_EQ(1, engine_.wwht_WideLast[k].isCleared()) << k;

  KHSUB& agn = analysis_.m_AgnAns;
  agn.byState = KHSTATE_CLOSED;
  agn.realln = 4;
  agn.byStemEnd = agn.byGobiEnd = 1;
  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(3, engine_.OutAgnWordInfo.FuzoYomiLen);
}

TEST_F(SepOutTest, CoOccurrenceChoicesAndTheirCancels) {
  // The co-occurrence record proposes 屋間 for the clause, paired with 煮.
  KHSUB& a = Current(u"ﾔﾏﾆ", 3, 2, u"山");
  // The clause has 0x80 in byte 13, this copy 0 and the record 0x40, so the value written out
  // tells which of them it came from. The record points to this local, which has to live through
  // the calls below.
  KHSUB held = a;
  held.abyHinsi[13] = 0;
  analysis_.m_aCatTng.abyInUse[0] = 1;
  CCatTng& tng = analysis_.m_aCatTng.aSlot[0];
  tng.pKhsub = &held;
  tng.tango.clear();
  std::memcpy(tng.tango.wzHyoki, u"屋間", 3 * sizeof(WCHAR));
  std::memcpy(tng.wzHyoki2, u"煮", 2 * sizeof(WCHAR));
  tng.abyHin[13] = 0x40;
  tng.byTngFlags = 0x01;
  CAT_KH& cat = analysis_.m_aCatCur[0];
  cat = CAT_KH{};
  cat.nKind = 1;
  cat.nCode2 = 1;
  cat.pTng = &tng;

  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(u"屋間に", Out()) << "the co-occurrence word";
  // The kind of the choice, 1, with bit 0x10 added.
  EXPECT_EQ(1 | 0x10, engine_.OutCatKind);
  EXPECT_EQ(0x40, engine_.OutWordInfo.HinsiInfo[13]) << "the record's part of speech";
  EXPECT_EQ(2, engine_.OutKyokiFlag);
  EXPECT_EQ(u"煮", std::u16string(engine_.OutKyokiHyoki2, engine_.OutKyokiLen2 / 2));

  // Inside the committed reading put in front the choice is ignored.
  Current(u"ﾔﾏﾆ", 3, 2, u"山");
  engine_.m_nFuzoPreLen = 1;
  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(u"山に", Out());
  EXPECT_EQ(0, engine_.OutCatKind);
  // Back to 0, or the choice would be ignored for this reason and the cancel below would not be
  // tested.
  engine_.m_nFuzoPreLen = 0;

  // A pair the user cancelled: kind 3, the plain answer, the pair kept.
  ASSERT_EQ(1, analysis_.SetCatCancel(tng.tango.wzHyoki, tng.wzHyoki2, 1));
  Current(u"ﾔﾏﾆ", 3, 2, u"山");
  // Cleared so that the first notation checked at the end must come from this call and not from
  // the one that accepted the pair.
  engine_.OutKyokiLen1 = 0;
  analysis_.SepOutMain(ANS_CUR, 0);
  EXPECT_EQ(u"山に", Out());
  EXPECT_EQ(3, engine_.OutCatKind);
  EXPECT_EQ(u"屋間", std::u16string(engine_.OutKyokiHyoki1, engine_.OutKyokiLen1 / 2));
}

}  // namespace
