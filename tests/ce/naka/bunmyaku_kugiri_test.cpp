// The user's moves of the first clause boundary: what is recorded before
// the move, which moves the re-conversion recognises, and the keep-stem
// step that follows a split at the division point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::UserPos;

const Pos kSahenNoun = {{13, 0x40}};

// Other ids may stand beside the one asked for; tests that need the exact list compare Ids()
// instead.
bool Holds(const HTBL2& w, DWORD id) {
  return std::find(w.BunRep.Ids.begin(), w.BunRep.Ids.end(), id) != w.BunRep.Ids.end();
}

// A test composes the clauses, records them as the manager does before a move, and then composes
// the moved clauses and runs the context pass on them. The record in m_pKugirimaeInfo carries over
// between the two steps.
class KugiriRecordTest : public ContextTest {
 protected:
  void SetUp() override {
    // Both words share the reading and the part of speech, with the kana one first. The split test
    // expects the pass to change でき to 出来.
    Word(u"ﾃﾞｷ", u"でき", UserPos(33));
    Word(u"ﾃﾞｷ", u"出来", UserPos(33));
    Install();
  }
  // 雨 kept ahead of the conversion, then the clauses given.
  void Compose(std::vector<Clause> clauses) {
    // Because 雨 takes index 0, the first clause of the conversion is WordInfo[1] and Ids(1)
    // throughout these tests.
    clauses.insert(clauses.begin(), Clause{u"ｱﾒ", u"雨"});
    Clauses(clauses, 1);
    // A failed ASSERT returns from this helper only; the calling test would go on.
    ASSERT_EQ(1, B().BunInitPointer());
    B().RepCommonInitSpdData();
  }
  // The manager's call before the user moves the boundary.
  const KUGIRIMAE_INFO& Record(short firstLen) {
    B().m_nMgrState = kEditEmpty;
    // The length must equal the reading of the first clause in bytes, or nothing is recorded; the
    // last test passes 8 for a clause of 10.
    B().m_nKugiriYomiLen = firstLen;
    B().RepKgrSetKugirimaeInfo();
    // This is the live record, so a reference kept by a test shows later changes too.
    return *B().m_pKugirimaeInfo;
  }
  // The context pass of the re-conversion after the move.
  void Reconvert(std::vector<Clause> clauses) {
    Compose(std::move(clauses));
    // The check recognises a move only in this state, so it has to be set before the pass runs.
    B().m_nMgrState = kEditKugiri;
    B().SepBunyaCall();
  }
};

TEST_F(KugiriRecordTest, JoiningTheHalvesGivesTheJoinedClauseTheSecondHalfsIds) {
  Compose({{u"ﾍﾞﾝｷｮｳ", u"勉強", 6, 2, kSahenNoun, {}, {5 | 0x1000000}},
           {u"ﾃﾞｷﾙ", u"できる", 3, 2, UserPos(33), {}, {5 | 0x2000000, 0x400009}}});
  // The first half is 6 bytes and ﾃﾞｷﾙ is 4 with its voicing mark, which makes the joined length
  // 10.
  const KUGIRIMAE_INFO& k = Record(6);
  EXPECT_EQ(1, k.bKgrInfo);
  EXPECT_EQ(1, k.bDiv2Cnn);
  EXPECT_EQ(10, k.nYomiLen);
  EXPECT_EQ(6, k.nPreYomiLen);
  EXPECT_EQ(4, k.nPostYomiLen);
  EXPECT_EQ(std::string(quibtest::Yomi(u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ")),
            std::string(reinterpret_cast<const char*>(k.aucYomi)));
  Reconvert({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun, {}, {0x1234}}});
  // The comparison is exact: the joined clause's own 0x1234 must be gone, and the first half's id
  // must not appear.
  EXPECT_EQ((std::vector<DWORD>{5 | 0x2000000, 0x400009}), Ids(1));
}

TEST_F(KugiriRecordTest, ASplitAtTheDivisionPointKeepsTheStemAndTakesTheKanjiRowForThisConversionOnly) {
  Compose({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun}});
  const KUGIRIMAE_INFO& k = Record(10);
  EXPECT_EQ(1, k.bKgrInfo);
  EXPECT_EQ(1, k.bCnn2Div);
  EXPECT_EQ(5, k.wDivType);
  EXPECT_EQ(6, k.nPreYomiLen);
  EXPECT_EQ(4, k.nPostYomiLen);
  // The stem 勉強 is two characters but counts as 4, two for each.
  EXPECT_EQ(4, k.nStemHyokiLen);
  EXPECT_EQ(u"雨勉強できる", Notation()) << "the check is undone";
  Reconvert({{u"ﾍﾞﾝｷｮｳ", u"勉強", 6, 2, kSahenNoun}, {u"ﾃﾞｷﾙ", u"できる", 3, 2, UserPos(33)}});
  EXPECT_EQ(u"雨勉強出来る", Notation());
  EXPECT_TRUE(Holds(engine_.WordInfo[1], 0x7000000));
  EXPECT_TRUE(Holds(engine_.WordInfo[1], 0x5000000)) << "the recorded word was already there";
  EXPECT_TRUE(Holds(engine_.WordInfo[2], 0x8000000));
  EXPECT_TRUE(Holds(engine_.WordInfo[2], 0x400009));
  const BUN_LEARN_DATA& d = *B().m_pBunLearn;
  // The flags are back at 0 once the pass ends, so the preference for 出来 does not reach later
  // conversions.
  EXPECT_EQ(0, d.abyAuxCancel[17]) << "the flags are back after the second clause";
  EXPECT_EQ(0, d.abyAuxCancel[18]);
  EXPECT_EQ(0, d.abyDivCancel[5]);
  EXPECT_EQ(CBunmyaku::kLrnAuxKind, d.nSaveKind);
}

TEST_F(KugiriRecordTest, ASplitElsewhereIsNotRecognised) {
  Compose({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun}});
  Record(10);
  // The first case puts the boundary at 8 bytes instead of the division point at 6. The second has
  // it at 6 but cuts the rest into ﾃﾞｷ and ﾙ, so the recorded 4 bytes are not one clause.
  for (const auto& clauses : std::vector<std::vector<Clause>>{
           {{u"ﾍﾞﾝｷｮｳﾃﾞ", u"勉強で", 6, 2, kSahenNoun}, {u"ｷﾙ", u"着る", 1, 1, UserPos(33)}},
           {{u"ﾍﾞﾝｷｮｳ", u"勉強", 6, 2, kSahenNoun}, {u"ﾃﾞｷ", u"出来", 3, 2, UserPos(33)}, {u"ﾙ", u"る"}}}) {
    B().m_nMgrState = kEditKugiri;
    Compose(clauses);
    B().BunSetConvEngInfo();
    EXPECT_EQ(0, B().RepKgrChkOperationMain());
    EXPECT_TRUE(Ids(1).empty());
  }
  // Outside the boundary state nothing is recognised either.
  Compose({{u"ﾍﾞﾝｷｮｳ", u"勉強", 6, 2, kSahenNoun}, {u"ﾃﾞｷﾙ", u"できる", 3, 2, UserPos(33)}});
  // The clauses are the ones the split test accepts, but the state is now the one used for
  // recording.
  B().m_nMgrState = kEditEmpty;
  EXPECT_EQ(0, B().RepKgrChkOperationMain());
}

TEST_F(KugiriRecordTest, AFirstClauseTooLongForTheRecordIsNotRecorded) {
  // The reading field holds 61 bytes: a stem of 57 bytes and ﾃﾞｷﾙ fit.
  for (const auto& [stem, recorded] : std::vector<std::pair<int, int>>{{57, 1}, {58, 0}}) {
    // The stem gives one byte for each ｱ and ﾃﾞｷﾙ gives 4: 57 makes 61 and is recorded, 58 makes
    // 62 and is not.
    const std::u16string reading = std::u16string(stem, u'ｱ') + u"ﾃﾞｷﾙ";
    const std::u16string notation = std::u16string(stem / 2, u'亜') + u"できる";
    Compose({{reading, notation, stem, stem / 2, kSahenNoun}});
    // Set beforehand so that the 0 expected for the long clause shows the flag being cleared, not
    // merely left unset.
    B().m_pKugirimaeInfo->bKgrInfo = 1;
    const KUGIRIMAE_INFO& k = Record(static_cast<short>(stem + 4));
    EXPECT_EQ(recorded, k.bKgrInfo) << stem;
    EXPECT_EQ(recorded, k.bCnn2Div) << stem;
    if (!recorded) {
      // The whole length, 62, is still noted here although the clause itself is not recorded.
      EXPECT_EQ(stem + 4, k.nNoOpYomiLen);
    }
    // Dropping one character removes 雨; the rest must be unchanged whether or not the clause was
    // recorded.
    EXPECT_EQ(notation, Notation().substr(1));
  }
}

TEST_F(KugiriRecordTest, AFirstClauseOfAnotherLengthThanTheManagerRecordedIsLeft) {
  Compose({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun}});
  const KUGIRIMAE_INFO& k = Record(8);
  EXPECT_EQ(0, k.bKgrInfo);
  EXPECT_EQ(0, k.bCnn2Div);
}

}  // namespace
