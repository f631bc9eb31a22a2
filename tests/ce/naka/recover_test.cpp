// Recovery of mistyped readings: the rules over typed readings with their
// keys, the pass and its choice over the analyser's segmentation with a
// small test dictionary, the records of recovered clauses (restore, drop,
// confirm), the jump positions and the recovery by the correction history.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ce/correct_history.h"
#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/recover.h"

namespace {

using quibtest::Yomi;

// One typed unit: the keys and the kana they made.
struct Unit {
  // Letter case counts here: typing NY instead of ny decides the case of the keys a rule inserts.
  // The length is independent of the kana's, since "ju" is two keys for the three reading codes of
  // ｼﾞｭ.
  const char* keys;
  // Half-width kana, in which a voiced mark is a character of its own, so ｼﾞｭ takes three places
  // in the reading. All clause ends and positions in these tests count such places.
  const char16_t* kana;
};

// The state a failed pass must leave alone.
struct Buffers {
  std::string yomi, attr, source, keys;
  // One entry more than the reading has codes, so that the end index behind the last character is
  // compared as well.
  std::vector<short> index;
  bool operator==(const Buffers& o) const {
    return yomi == o.yomi && attr == o.attr && source == o.source && keys == o.keys && index == o.index;
  }
};

// Sets up an engine whose buffers the tests fill by hand and a CRecover working on that engine and
// its analysis. A test calls Type or TypeKana first and, where the single unknown clause they
// leave is not wanted, Clauses after it. It then runs the rules alone through Rules or a whole
// request through SepRecover, and reads the result back from the same engine buffers.
class RecoverFixture : public quibtest::SegmentationFixture {
 protected:
  void SetUp() override {
    SegmentationFixture::SetUp();
    Register(u"ｼﾞｭｳﾖｳ", u"重要");
    Register(u"ｷﾝﾖｳﾋﾞ", u"金曜日");
    // The pointer members are aimed at the engine's own arrays, so what the helpers below write
    // into the arrays is also what is seen through the pointers.
    engine_.pKanaReadSource = engine_.KanaReadSource;
    engine_.pRomaString = engine_.RomaString;
    engine_.pKanaStopTbl = engine_.KanaStopTbl;
    engine_.pMentionStopTbl = engine_.MentionStopTbl;
    engine_.pMentionString = engine_.MentionString;
    engine_.pWordInfo = engine_.WordInfo;
    // Recovery needs this switch: with 0 a request leaves the reading as typed, as a later test
    // checks.
    engine_.InputSupportMode = 1;
    engine_.AutoRecTypeRoma = 7;
    engine_.AutoRecTypeKana = 15;
    // Mode 1 asks for a recovery; the jump tests set 3 to ask for jump positions through the same
    // SepRecover.
    engine_.RecMode = 1;
    // CRecover gets plain pointers to two members of the base fixture. They outlive it, because
    // members of a derived class are destroyed before those of its base.
    rec_ = std::make_unique<CRecover>(&engine_, &analysis_);
  }

  // A romaji composition of typed units, one unknown clause over all of it.
  void Type(const std::vector<Unit>& units) {
    engine_.KanaInputMode = 0;
    std::string y, k;
    for (const Unit& u : units) {
      const std::string kana = Yomi(u.kana);
      // The first code of a unit holds the index of its first key, the others hold -1. For ju u
      // the entries are 0, -1, -1, 2, and Put adds the end index 3.
      for (size_t i = 0; i < kana.size(); ++i)
        engine_.RomaAdjust[y.size() + i] = i == 0 ? static_cast<short>(k.size()) : static_cast<short>(-1);
      y += kana;
      k += u.keys;
    }
    Put(y, k);
  }
  // A composition typed with kana keys, one key per reading code.
  void TypeKana(const std::u16string& kana) {
    engine_.KanaInputMode = 1;
    const std::string y = Yomi(kana);
    // No entry is -1 here, as every code, a voiced mark included, has a key of its own. The
    // reading therefore serves as the key string too.
    for (size_t i = 0; i < y.size(); ++i) engine_.RomaAdjust[i] = static_cast<short>(i);
    Put(y, y);
  }
  // Writes reading and keys into the engine and clears what an earlier composition left in the
  // attributes. A test that wants a fixed character or an input attribute must set it after this
  // call. RomaAdjust below the end index is the caller's task.
  void Put(const std::string& y, const std::string& k) {
    std::memcpy(engine_.KanaString, y.data(), y.size());
    engine_.KanaString[y.size()] = 0;
    std::memset(engine_.KanaAttribute, 0, y.size() + 1);
    std::memset(engine_.KanaReadSource, 0, y.size() + 1);
    std::memcpy(engine_.RomaString, k.data(), k.size());
    engine_.RomaString[k.size()] = 0;
    // The end index closes the last key run: without it the length of the last run could not be
    // computed from the table.
    engine_.RomaAdjust[y.size()] = static_cast<short>(k.size());
    engine_.CurKanaLen = static_cast<short>(y.size());
    engine_.CurRomaLen = static_cast<short>(k.size());
    engine_.SepaYomiEnd = engine_.CurKanaLen;
    // The default is one unknown clause over the whole reading. An empty reading gives one clause
    // of length 0.
    Clauses({static_cast<int>(y.size())}, 1);
  }
  // Clause ends, the unknown clauses (bit i: clause i) and the ancillary
  // lengths.
  void Clauses(const std::vector<int>& ends, unsigned unknown, const std::vector<int>& fuzo = {}) {
    // Needs at least one end, since the notation length is taken from the last one. The ends must
    // rise and the last should equal the reading length.
    engine_.CurBunsetuNum = static_cast<short>(ends.size());
    // Both tables hold one entry more than there are clauses: clause i runs from entry i to entry
    // i + 1, so entry 0 is the start of the reading.
    engine_.KanaStopTbl[0] = engine_.MentionStopTbl[0] = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      engine_.KanaStopTbl[i + 1] = static_cast<short>(ends[i]);
      // Notation positions count bytes of two-byte characters. The notation is taken to be as long
      // as the reading, so a clause ending at 7 ends at byte 14.
      engine_.MentionStopTbl[i + 1] = static_cast<short>(2 * ends[i]);
      engine_.WordInfo[i].clear();
      // The top bit of the word number marks a clause the analysis does not know; 1 stands for
      // some dictionary word. With unknown = 2, clause 0 is known and clause 1 is not.
      engine_.WordInfo[i].TangoNo = (unknown >> i) & 1 ? 0x80000000u : 1;
      // Clauses beyond the end of the list have no ancillary part, so most cases can leave the
      // list out.
      engine_.WordInfo[i].FuzoYomiLen = static_cast<BYTE>(i < fuzo.size() ? fuzo[i] : 0);
      engine_.CatStatetbl[i] = 0;
    }
    engine_.CurMentionLen = static_cast<short>(2 * ends.back());
  }
  std::string Reading() const {
    // The length comes from the engine's counter and not from a terminating zero, so a rule that
    // changes the text but not its counter shows up in the comparison.
    return std::string(reinterpret_cast<const char*>(engine_.KanaString), engine_.CurKanaLen);
  }
  std::string Keys() const {
    return std::string(reinterpret_cast<const char*>(engine_.RomaString), engine_.CurRomaLen);
  }
  // Taken before a pass and compared after it, this shows whether a refused recovery has put back
  // everything it rewrote on the way.
  Buffers Snapshot() const {
    const int n = engine_.CurKanaLen;
    return {Reading(), std::string(reinterpret_cast<const char*>(engine_.KanaAttribute), n),
            std::string(reinterpret_cast<const char*>(engine_.KanaReadSource), n), Keys(),
            std::vector<short>(engine_.RomaAdjust, engine_.RomaAdjust + n + 1)};
  }
  // The keys of each reading position's key run, as the first-key indexes
  // give them: "ju.u" for ｼﾞｭｳ typed ju u.
  std::string Runs() const {
    std::string out;
    for (int i = 0; i < engine_.CurKanaLen; ++i) {
      if (engine_.RomaAdjust[i] == -1) continue;
      // The run reaches to the next first-key index or to the end index. With 0, -1, -1, 2 and end
      // index 3, the run at 0 stops at j = 3 and gives keys 0 to 2, "ju"; the run at 3 stops at j
      // = 4 and gives "u".
      int j = i + 1;
      while (j < engine_.CurKanaLen && engine_.RomaAdjust[j] == -1) ++j;
      if (!out.empty()) out += '.';
      out += Keys().substr(engine_.RomaAdjust[i], engine_.RomaAdjust[j] - engine_.RomaAdjust[i]);
    }
    return out;
  }
  // One rule pass over the current composition (no segmentation).
  int Rules() {
    // The rule functions need the working memory and the start state of a pass, so the two calls
    // come first and in this order. The snapshot stays allocated afterwards, and some tests go on
    // to fill it.
    EXPECT_EQ(1, rec_->RecNewMemory());
    rec_->RecMainFirst();
    // Type and TypeKana set the input mode that picks the rule set. The result is 1 when a rule
    // rewrote the reading and 0 when it stayed.
    return engine_.KanaInputMode ? rec_->RecMainKana() : rec_->RecMainRoma();
  }

  std::unique_ptr<CRecover> rec_;
};

class RecoverRulesTest : public RecoverFixture {};

// Each case types its units, lays the clauses over them and runs the romaji rules once. The
// clauses matter as much as the text: the same ｼｭﾄ gets its ｳ with ends 2 and 3 and an unknown
// first clause, but stays as one dictionary clause.
TEST_F(RecoverRulesTest, RomajiRulesRewriteTheReadingAndItsKeys) {
  const struct {
    const char* name;
    std::vector<Unit> typed;
    // Counted in reading codes: ｷﾆｮｳﾋﾞ with ends 1, 4, 6 splits into ｷ, ﾆｮｳ and ﾋﾞ, the mark
    // counting as a place of its own.
    std::vector<int> ends;
    unsigned unknown;
    std::u16string reading;  // empty: nothing changes
    // A change may alter the number of runs as well as their text: the one run nyo becomes the two
    // runs nn and yo, and an added ｳ brings a run u.
    const char* runs;
  } cases[] = {
      {"a doubled long vowel is cut",
       {{"ju", u"ｼﾞｭ"}, {"u", u"ｳ"}, {"u", u"ｳ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}}, {7}, 1, u"ｼﾞｭｳﾖｳ",
       "ju.u.yo.u"},
      {"four of a vowel stay", {{"i", u"ｲ"}, {"i", u"ｲ"}, {"i", u"ｲ"}, {"i", u"ｲ"}}, {4}, 1, u"", ""},
      {"ﾆｮ after a character becomes ﾝﾖ typed nnyo",
       {{"ki", u"ｷ"}, {"nyo", u"ﾆｮ"}, {"u", u"ｳ"}, {"bi", u"ﾋﾞ"}}, {1, 4, 6}, 0, u"ｷﾝﾖｳﾋﾞ",
       "ki.nn.yo.u.bi"},
      {"the keys stay upper case after a capital",
       {{"ki", u"ｷ"}, {"NYo", u"ﾆｮ"}, {"u", u"ｳ"}, {"bi", u"ﾋﾞ"}}, {1, 4, 6}, 0, u"ｷﾝﾖｳﾋﾞ",
       "ki.NN.YO.u.bi"},
      {"no change rule at the start", {{"nyo", u"ﾆｮ"}, {"u", u"ｳ"}}, {3}, 1, u"", ""},
      {"ﾆｮ in a long independent word stays",
       {{"ki", u"ｷ"}, {"nyo", u"ﾆｮ"}, {"u", u"ｳ"}, {"bi", u"ﾋﾞ"}}, {6}, 1, u"", ""},
      {"ｼｭ followed by ｳ is no add match", {{"shu", u"ｼｭ"}, {"u", u"ｳ"}}, {3}, 1, u"", ""},
      {"ｼｭ at the start of an unknown clause gets its ｳ",
       {{"shu", u"ｼｭ"}, {"to", u"ﾄ"}}, {2, 3}, 1, u"ｼｭｳﾄ", "shu.u.to"},
      {"upper-case keys get an upper-case U", {{"SHU", u"ｼｭ"}, {"to", u"ﾄ"}}, {2, 3}, 1, u"ｼｭｳﾄ",
       "SHU.U.to"},
      {"ｼｭ inside a dictionary clause stays", {{"shu", u"ｼｭ"}, {"to", u"ﾄ"}}, {3}, 0, u"", ""},
      {"ｼｭｼﾌ in a dictionary clause shorter than four gets its ｳ",
       {{"shu", u"ｼｭ"}, {"shi", u"ｼ"}, {"fu", u"ﾌ"}}, {3, 4}, 0, u"ｼｭｳｼﾌ", "shu.u.shi.fu"},
      {"ｼｭｼﾌ as a dictionary clause of four stays",
       {{"shu", u"ｼｭ"}, {"shi", u"ｼ"}, {"fu", u"ﾌ"}}, {4}, 0, u"", ""},
      {"a doubled small tsu is cut", {{"ki", u"ｷ"}, {"t", u"ｯ"}, {"t", u"ｯ"}, {"te", u"ﾃ"}}, {4}, 1,
       u"ｷｯﾃ", "ki.t.te"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.typed);
    // Must follow Type, which lays its own single clause over the reading.
    Clauses(c.ends, c.unknown);
    const std::string before = Reading();
    const int changed = Rules();
    if (c.reading.empty()) {
      EXPECT_EQ(0, changed);
      continue;
    }
    EXPECT_EQ(1, changed);
    EXPECT_EQ(Yomi(c.reading), Reading());
    // Checks keys and first-key indexes together: right keys with an index left at its old place
    // would give wrong runs.
    EXPECT_EQ(c.runs, Runs());
  }
}

TEST_F(RecoverRulesTest, ChangeRulesRefuseATripledNAndFixedCharactersAreNeverRewritten) {
  // ﾝ before ﾝﾝﾆ: typed nnn, not a mistyped ﾝﾆ.
  Type({{"ho", u"ﾎ"}, {"nn", u"ﾝ"}, {"nn", u"ﾝ"}, {"nn", u"ﾝ"}, {"ni", u"ﾆ"}});
  Clauses({5}, 1);
  ASSERT_EQ(1, rec_->RecNewMemory());
  rec_->RecMainFirst();
  // The reading is ﾎ ﾝ ﾝ ﾝ ﾆ at 0 to 4, so the match ﾝﾝﾆ begins at 2 and position 1 holds the ﾝ
  // that rules it out. The check is called directly because Rules shows no more than that nothing
  // changed.
  rec_->m_nSrcCsr = 2;  // ﾝﾝﾆ with ﾝ before it
  EXPECT_EQ(2, rec_->RecMainChkChg());
  EXPECT_EQ(3, rec_->m_nSkip) << "the matched text is copied as typed";
  EXPECT_EQ(0, Rules()) << "the whole run stays";

  // Any fixed character of a match keeps it.
  for (int fixed = 0; fixed < 5; ++fixed) {
    // Typing anew in each round clears the attributes, so exactly one character is fixed at a
    // time.
    Type({{"ju", u"ｼﾞｭ"}, {"u", u"ｳ"}, {"u", u"ｳ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}});
    // Positions 0 to 4 are the whole match ｼﾞｭｳｳ, marks and small kana included. The ﾖｳ at 5 and 6
    // lies outside it and is not tried.
    engine_.KanaAttribute[fixed] = 0x10;
    EXPECT_EQ(0, Rules()) << fixed;
    EXPECT_EQ(Yomi(u"ｼﾞｭｳｳﾖｳ"), Reading());
  }
}

// Kana keys have no spelling to repair, so these rules swap one character for another and the
// length stays. The last table rows cover the spacing of steps: after a step in clause 0 the next
// clause is passed by, and a match in clause 2 is taken again.
TEST_F(RecoverRulesTest, KanaRulesRunInTheirOrderWithTheirChecks) {
  const struct {
    const char* name;
    std::u16string typed;
    std::vector<int> ends;
    // Bit i stands for clause i, so 7 makes all three clauses of ﾎﾟｱｲｷﾂﾃ unknown and 3 both
    // clauses of ﾎﾟｷﾂﾃ. That leaves the distance between the steps as the one difference that
    // decides about ﾂ.
    unsigned unknown;
    // Lengths of the ancillary parts by clause. For ﾎﾝﾜ a length of 0 makes the final ﾜ part of
    // the independent word, and 1 makes it an ancillary character, which is left alone.
    std::vector<int> fuzo;
    std::u16string reading;  // empty: nothing changes
  } cases[] = {
      {"a semi-voiced mark after ﾎ in an unknown clause", u"ﾀﾝﾎﾟ", {4}, 1, {}, u"ﾀﾝﾎﾞ"},
      {"a voiced mark after ﾌ in an unknown clause", u"ﾄﾗﾝﾌﾞ", {5}, 1, {}, u"ﾄﾗﾝﾌﾟ"},
      {"marks in a dictionary clause stay", u"ﾄﾗﾝﾌﾞ", {5}, 0, {}, u""},
      {"ﾂ between kana in an unknown clause", u"ｷﾂﾃ", {3}, 1, {}, u"ｷｯﾃ"},
      {"one kana step per two clauses", u"ｷﾂﾃｷﾂﾃ", {6}, 1, {}, u"ｷｯﾃｷﾂﾃ"},
      {"ﾜ ending an independent clause before a kana", u"ﾎﾝﾜﾖﾑ", {3, 5}, 0, {0, 0}, u"ﾎﾝｦﾖﾑ"},
      {"ﾜ ending a clause with an ancillary part stays", u"ﾎﾝﾜﾖﾑ", {3, 5}, 0, {1, 0}, u""},
      {"ｩ after a small ﾕ", u"ｼｭｩ", {3}, 1, {}, u"ｼｭｳ"},
      {"ｩ after another character stays", u"ｳｨｩ", {3}, 1, {}, u""},
      {"the voiced mark, then ﾂ two clauses on", u"ﾎﾟｱｲｷﾂﾃ", {2, 4, 7}, 7, {}, u"ﾎﾞｱｲｷｯﾃ"},
      {"ﾂ in the clause after a kana step stays", u"ﾎﾟｷﾂﾃ", {2, 5}, 3, {}, u"ﾎﾞｷﾂﾃ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypeKana(c.typed);
    Clauses(c.ends, c.unknown, c.fuzo);
    const int changed = Rules();
    if (c.reading.empty()) {
      EXPECT_EQ(0, changed);
      continue;
    }
    ASSERT_EQ(1, changed);
    EXPECT_EQ(Yomi(c.reading), Reading());
    EXPECT_EQ(Yomi(c.reading), Keys()) << "kana keys are the new characters";
  }
  // The small-u rule clears the input-attribute bit of a small character.
  TypeKana(u"ｼｭｩ");
  // Index 2 is the small ｩ that becomes ｳ. Of the two bits set, 0x02 has to go and 0x01 must
  // survive, so clearing the whole byte would fail the test.
  engine_.KanaReadSource[2] = 0x03;
  ASSERT_EQ(1, Rules());
  EXPECT_EQ(0x01, engine_.KanaReadSource[2]);
}

// Runs whole requests: the rules rewrite the reading, the analysis segments it again, and the new
// result is kept or thrown away. A kept result waits in pRecChg with its clause count, and
// TakeOver then moves it into the engine; a count of 0 says there is nothing to take.
class RecoverPassTest : public RecoverFixture {
 protected:
  // One recovery request of the conversion loop.
  void Recover() {
    engine_.RecMode = 1;
    rec_->SepRecover();
  }
  // The conversion loop takes the recovered clauses over.
  void TakeOver() {
    ASSERT_NE(nullptr, rec_->pRecChg);
    // The copy has to come before the working memory goes, since the recovered clauses live in the
    // snapshot. The records of the steps and of the typed clause remain for a later restore.
    rec_->RecSetCopyFromRecChg(rec_->pRecChg->RecBunCnt);
    rec_->RecDeleteMemory();
  }
  std::u16string Notation() const {
    // The stored length is in bytes, two for each character.
    return std::u16string(reinterpret_cast<const char16_t*>(rec_->pRecChg->RecHyoki),
                          rec_->pRecChg->RecHyokiLen / 2);
  }
};

// All cases type the same text and lead to the same single clause 重要; only the clauses before the
// recovery differ. What is tested is therefore the choice and not the rules.
TEST_F(RecoverPassTest, ARecoveryIsKeptOnlyWhenTheNewAnalysisIsBetter) {
  const std::vector<Unit> typed = {{"ju", u"ｼﾞｭ"}, {"u", u"ｳ"}, {"u", u"ｳ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}};
  const struct {
    const char* name;
    // The ends cut the seven codes ｼﾞｭｳｳﾖｳ. With 4, 5, 7 the middle clause is the second ｳ alone,
    // which is what makes the last case a recovery although every clause was known.
    std::vector<int> ends;
    unsigned unknown;
    bool kept;
  } cases[] = {
      {"an unknown clause becomes a dictionary word", {7}, 1, true},
      {"no fewer unknown clauses and no fewer clauses", {7}, 0, false},
      {"fewer clauses where one was unknown", {5, 7}, 1, true},
      // A reading the analysis knows clause by clause was typed right as far
      // as anyone can tell: fewer clauses alone make no slip of it.
      {"fewer clauses of a reading the analysis knows", {5, 7}, 0, false},
      {"fewer clauses, taking in a kana that stood alone", {4, 5, 7}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(typed);
    Clauses(c.ends, c.unknown);
    const Buffers before = Snapshot();
    Recover();
    ASSERT_NE(nullptr, rec_->pRecChg);
    if (!c.kept) {
      // The snapshot exists after a refusal too, so callers must look at the clause count and not
      // at the pointer.
      EXPECT_EQ(0, rec_->pRecChg->RecBunCnt);
      EXPECT_TRUE(before == Snapshot()) << "reading, attributes, input attributes, keys and indexes";
      // The steps the rules had recorded are dropped along with the refused reading.
      EXPECT_EQ(0, rec_->m_nInfCnt);
      continue;
    }
    ASSERT_EQ(1, rec_->pRecChg->RecBunCnt);
    EXPECT_EQ(u"重要", Notation());
    // A kept recovery has already rewritten the engine's reading and keys at this point, while
    // notation and clauses are still in the snapshot.
    EXPECT_EQ(Yomi(u"ｼﾞｭｳﾖｳ"), Reading());
    EXPECT_EQ("ju.u.yo.u", Runs());
    EXPECT_EQ(1, CRecover::RecSetIsRecovered(&rec_->pRecChg->RecHtbl[0]));
    // The clause's mark leads to record 0, which keeps the typed reading for a restore.
    EXPECT_EQ(0, CRecover::RecSetGetRecParIndex(&rec_->pRecChg->RecHtbl[0]));
  }
}

TEST_F(RecoverPassTest, ReadingsThatCannotBeRecoveredChangeNothing) {
  // No reading.
  Put("", "");
  Recover();
  ASSERT_NE(nullptr, rec_->pRecChg);
  EXPECT_EQ(0, rec_->pRecChg->RecBunCnt);
  EXPECT_EQ(0, engine_.CurKanaLen);

  // Romaji input whose keys hold kana codes besides letters.
  Type({{"ju", u"ｼﾞｭ"}, {"u", u"ｳ"}, {"\xB3", u"ｳ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}});
  // With plain letters this reading and its unknown clause are recovered, as the test before
  // shows. The single key 0xB3, the half-width code of ｳ, is thus what stops it.
  const Buffers before = Snapshot();
  Recover();
  EXPECT_EQ(0, rec_->pRecChg->RecBunCnt);
  EXPECT_TRUE(before == Snapshot());

  // Recovery switched off.
  Type({{"ju", u"ｼﾞｭ"}, {"u", u"ｳ"}, {"u", u"ｳ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}});
  engine_.InputSupportMode = 0;
  Recover();
  EXPECT_EQ(0, rec_->pRecChg->RecBunCnt);
  EXPECT_EQ(Yomi(u"ｼﾞｭｳｳﾖｳ"), Reading());
}

TEST_F(RecoverPassTest, EveryStepMustLieInsideOneNewClause) {
  Type({{"ju", u"ｼﾞｭ"}, {"u", u"ｳ"}, {"u", u"ｳ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}});
  // Leaves the step list and the snapshot in place, so that the clause ends below can be written
  // by hand and checked against a real step.
  ASSERT_EQ(1, Rules());  // one cut step: ｼﾞｭｳ at 0
  REC_CHG& chg = *rec_->pRecChg;
  const struct {
    std::vector<short> stops;
    // The step covers 0 to 4. An end at 4 touches its edge and is allowed, ends at 2 or 3 cut it
    // in two, and a snapshot without clauses holds no step.
    int inside;
  } cases[] = {{{0, 6}, 1}, {{0, 4, 6}, 1}, {{0, 2, 6}, 0}, {{0, 3, 6}, 0}, {{}, 0}};
  for (const auto& c : cases) {
    // n ends make n - 1 clauses. The empty list is handled apart because size() - 1 would wrap
    // round in unsigned arithmetic.
    chg.RecBunCnt = static_cast<short>(c.stops.empty() ? 0 : c.stops.size() - 1);
    for (size_t i = 0; i < c.stops.size(); ++i) chg.RecKanaStop[i] = c.stops[i];
    EXPECT_EQ(c.inside, rec_->RecMainChkStopTblOver()) << c.stops.size();
  }
}

TEST_F(RecoverPassTest, ARecoveredClauseGivesItsTypedReadingBackAndMovesTheCursorBehindIt) {
  // ﾔﾏ typed right, then ｼﾞｭｳｳﾖｳ.
  const std::vector<Unit> typed = {{"ya", u"ﾔ"}, {"ma", u"ﾏ"},   {"ju", u"ｼﾞｭ"}, {"u", u"ｳ"},
                                   {"u", u"ｳ"},  {"yo", u"ﾖ"}, {"u", u"ｳ"}};
  // One cursor lies before the recovered clause and one at the end of the typed reading, nine
  // codes long.
  for (short cursor : {1, 9}) {
    SCOPED_TRACE(cursor);
    Type(typed);
    // Bit 1 makes the second clause, codes 2 to 9, the unknown one; ﾔﾏ is known and should come
    // through without a record.
    Clauses({2, 9}, 2);
    const Buffers before = Snapshot();
    Recover();
    ASSERT_EQ(2, rec_->pRecChg->RecBunCnt);
    TakeOver();
    EXPECT_EQ(Yomi(u"ﾔﾏｼﾞｭｳﾖｳ"), Reading());
    REC_PAR par;
    ASSERT_EQ(1, rec_->RecSetGetParInfoOne(1, par)) << "the substitution learner sees the clause";
    EXPECT_EQ(Yomi(u"ｼﾞｭｳｳﾖｳ"), reinterpret_cast<const char*>(par.OrgYomi));
    EXPECT_STREQ("juuuyou", reinterpret_cast<const char*>(par.OrgKeys));
    // New length minus typed length: six codes of ｼﾞｭｳﾖｳ against seven typed.
    EXPECT_EQ(-1, par.YomiDiff);
    EXPECT_EQ(0, rec_->RecSetGetParInfoOne(0, par)) << "a clause not recovered";

    // The cursor is given in the recovered reading, which has eight codes. Its end at 8 has to
    // come back as 9, since the restored clause is one code longer, and the cursor at 1 stays.
    const short moved = rec_->RecSetOrgParInfoAll(0, static_cast<short>(cursor == 9 ? 8 : cursor));
    EXPECT_EQ(cursor, moved);
    EXPECT_TRUE(before == Snapshot()) << "the typed reading and its keys are back";
    // The clause end moves along with the reading, from 8 back to 9.
    EXPECT_EQ(9, engine_.KanaStopTbl[2]);
    EXPECT_EQ(0, CRecover::RecSetIsRecovered(&engine_.WordInfo[1]));
    EXPECT_EQ(0, rec_->m_nInfCnt);
    EXPECT_EQ(0, rec_->m_nParCnt);
    EXPECT_EQ(1, rec_->m_byOrgRestored);
  }
}

// Covers the bookkeeping behind a restore. A clause's mark holds the slot numbers of its steps and
// of its clause record, and the slots are kept in two lists with counts. Removing a slot shifts
// the later ones, so the marks have to follow.
class RecoverRecordTest : public RecoverFixture {
 protected:
  // Clause 0 with step slot 0 and clause record 0; clause 1 with steps 1
  // and 2 and clause record 1.
  void TwoRecovered() {
    Type({{"ka", u"ｶ"}, {"ki", u"ｷ"}, {"ku", u"ｸ"}, {"ke", u"ｹ"}});
    Clauses({2, 4}, 0);
    for (int i = 0; i < 3; ++i) {
      rec_->m_pInf[i] = new REC_INF();
      rec_->m_pInf[i]->SrcPos = static_cast<short>(10 + i);
      // Several steps may belong to one clause: clause 0 gets slot 0, clause 1 gets slots 1 and 2.
      CRecover::RecSetSetRecInfoIndex(&engine_.WordInfo[i == 0 ? 0 : 1], i);
    }
    for (int i = 0; i < 2; ++i) {
      rec_->m_pPar[i] = new REC_PAR();
      // The values 20 and 21 tell the two records apart when one is read back later.
      rec_->m_pPar[i]->YomiDiff = static_cast<short>(20 + i);
      CRecover::RecSetSetRecParIndex(&engine_.WordInfo[i], i);
    }
    // The counts must match the filled slots, since the slots were set directly and not through a
    // pass.
    rec_->m_nInfCnt = 3;
    rec_->m_nParCnt = 2;
  }
};

TEST_F(RecoverRecordTest, TheMarksOfAClauseRecord) {
  HTBL2 w;
  EXPECT_EQ(0, CRecover::RecSetIsRecovered(&w));
  EXPECT_EQ(-1, CRecover::RecSetGetRecParIndex(&w));
  // Room for each of the five step slots, 0 to 4, that a mark can name.
  int slots[5];
  EXPECT_EQ(-1, CRecover::RecSetGetRecInfoIndex(&w, slots));
  CRecover::RecSetSetRecInfoIndex(&w, 3);
  // Set after slot 3 on purpose: the slots are returned in rising order, not in the order they
  // were set. Slot 5 is ignored and does not count.
  CRecover::RecSetSetRecInfoIndex(&w, 1);
  CRecover::RecSetSetRecInfoIndex(&w, 5);  // no such slot
  CRecover::RecSetSetRecParIndex(&w, 4);
  EXPECT_EQ(1, CRecover::RecSetIsRecovered(&w));
  EXPECT_EQ(4, CRecover::RecSetGetRecParIndex(&w));
  ASSERT_EQ(2, CRecover::RecSetGetRecInfoIndex(&w, slots));
  EXPECT_EQ(1, slots[0]);
  EXPECT_EQ(3, slots[1]);
  CRecover::RecSetSetConfed(&w);
  // Confirmed and recovered exclude each other: the state sits in the top two bits of the mark,
  // and a confirmed clause no longer counts as one that can be given back.
  EXPECT_EQ(0, CRecover::RecSetIsRecovered(&w));
  EXPECT_EQ(HTBL2::kRecoverConfirmed, w.RecoverMark & 0xC000);
  CRecover::RecSetDelRecover(&w);
  EXPECT_EQ(0, w.RecoverMark);
}

TEST_F(RecoverRecordTest, DroppingTheFirstOfTwoRecoveredClausesKeepsTheSecondReachable) {
  TwoRecovered();
  // The addresses are noted before the drop, as they are what identifies a record once its slot
  // number has changed.
  REC_INF* second = rec_->m_pInf[1];
  REC_INF* third = rec_->m_pInf[2];
  REC_PAR* par = rec_->m_pPar[1];
  rec_->RecSetDeleteRecParInfo(0);
  // Dropping the records and clearing the clause's own mark are two calls; the slot numbers to
  // drop are in the mark, so it is cleared last.
  CRecover::RecSetDelRecover(&engine_.WordInfo[0]);
  EXPECT_EQ(2, rec_->m_nInfCnt);
  EXPECT_EQ(1, rec_->m_nParCnt);
  int slots[5];
  ASSERT_EQ(2, CRecover::RecSetGetRecInfoIndex(&engine_.WordInfo[1], slots));
  // Slots 1 and 2 have become 0 and 1, and the mark of clause 1 was renumbered with them. A stale
  // number would point at the wrong step or at an empty slot.
  EXPECT_EQ(second, rec_->m_pInf[slots[0]]);
  EXPECT_EQ(third, rec_->m_pInf[slots[1]]);
  // The clause record moved from slot 1 to slot 0 in the same way.
  EXPECT_EQ(0, CRecover::RecSetGetRecParIndex(&engine_.WordInfo[1]));
  REC_PAR out;
  ASSERT_EQ(1, rec_->RecSetGetParInfoOne(1, out));
  EXPECT_EQ(par->YomiDiff, out.YomiDiff);
  EXPECT_EQ(0, rec_->RecSetGetParInfoOne(0, out));

  // A commit confirms the rest.
  rec_->RecSetRecConfirmed(2);
  // Confirming empties both lists, as no typed reading will be asked for any more, but the clause
  // still shows that it was once recovered.
  EXPECT_EQ(0, rec_->m_nInfCnt);
  EXPECT_EQ(0, rec_->m_nParCnt);
  EXPECT_EQ(HTBL2::kRecoverConfirmed, engine_.WordInfo[1].RecoverMark & 0xC000);
}

TEST_F(RecoverRecordTest, AClauseWithAnEnglishWordStepCannotBeRestored) {
  TwoRecovered();
  // One such step is enough: the other step of clause 1 is left as it was, and the clause is
  // refused all the same.
  rec_->m_pInf[1]->Kind = REC_INF::kEiji;
  REC_PAR out;
  EXPECT_EQ(0, rec_->RecSetGetParInfoOne(1, out));
  const std::string reading = Reading();
  // The return value is the clause's length, two codes from 2 to 4.
  EXPECT_EQ(2, rec_->RecSetOrgParInfoOne(0, 1)) << "the clause keeps its length";
  EXPECT_EQ(reading, Reading());
  EXPECT_EQ(0, engine_.WordInfo[1].RecoverMark) << "its records are dropped all the same";
  // Both steps of clause 1 are gone and the one of clause 0 remains.
  EXPECT_EQ(1, rec_->m_nInfCnt);
}

TEST_F(RecoverRecordTest, AChangeInTheFirstThreeClausesKeepsNoPrefix) {
  Type({{"a", u"ｱ"}, {"i", u"ｲ"}, {"u", u"ｳ"}, {"e", u"ｴ"}, {"o", u"ｵ"}, {"ka", u"ｶ"},
        {"ki", u"ｷ"}, {"ku", u"ｸ"}, {"ke", u"ｹ"}, {"ko", u"ｺ"}, {"sa", u"ｻ"}, {"shi", u"ｼ"}});
  Clauses({2, 4, 6, 8, 10, 12}, 0);
  ASSERT_EQ(1, rec_->RecNewMemory());
  rec_->RecMainFirst();
  const struct {
    // The analysis restarts two clauses before the one that holds the first change, but not before
    // clause 0. With clauses of two codes, position 5 is in clause 2 and gives 0, position 6
    // begins clause 3 and gives 1, and position 11 is in clause 5 and gives 3.
    short newPos, bun;
  } cases[] = {{0, 0}, {5, 0}, {6, 1}, {8, 2}, {11, 3}};
  for (const auto& c : cases) {
    // The record is made in the first round and used again in the later ones.
    rec_->m_pInf[0] = rec_->m_pInf[0] != nullptr ? rec_->m_pInf[0] : new REC_INF();
    rec_->m_pInf[0]->NewPos = c.newPos;
    rec_->m_nInfCnt = 1;
    rec_->RecSetNewYomiRecStart();
    EXPECT_EQ(c.bun, rec_->RecStartBun) << c.newPos;
    EXPECT_EQ(engine_.KanaStopTbl[c.bun], rec_->RecStartPos);
    // The clauses before the restart are copied as they stand, so the new analysis can add its own
    // behind them.
    EXPECT_EQ(c.bun, rec_->pRecChg->RecBunCnt) << "the prefix is in the snapshot";
  }
}

TEST_F(RecoverRecordTest, AClauseTooLongForItsRecordCannotBeRestored) {
  // Without the prefix the typed clause has 5 codes and fits its record; with sixty ｱ it has 65
  // and does not. The ｱ run itself is left alone by the rules, so both rounds make the same single
  // cut.
  for (int extra : {0, 60}) {
    std::vector<Unit> typed(extra, Unit{"a", u"ｱ"});
    for (Unit u : {Unit{"ju", u"ｼﾞｭ"}, Unit{"u", u"ｳ"}, Unit{"u", u"ｳ"}}) typed.push_back(u);
    Type(typed);
    ASSERT_EQ(1, Rules());
    REC_CHG& chg = *rec_->pRecChg;
    // Stands in for the segmentation: one clause over the whole rewritten reading.
    chg.RecBunCnt = 1;
    chg.RecKanaStop[0] = 0;
    chg.RecKanaStop[1] = engine_.CurKanaLen;
    chg.RecHtbl[0].RecoverMark = 0;
    rec_->RecStartBun = 0;
    rec_->RecSetRecMask();
    EXPECT_EQ(1, CRecover::RecSetIsRecovered(&chg.RecHtbl[0])) << extra;
    // The clause is marked as recovered either way, but an index of -1 says that there is no typed
    // reading to give back.
    EXPECT_EQ(extra == 0 ? 0 : -1, CRecover::RecSetGetRecParIndex(&chg.RecHtbl[0])) << extra;
    // The records of this round must go before the next one makes its own.
    rec_->RecMainDeleteRecParInfoAll();
  }
}

class RecoverJumpTest : public RecoverFixture {
 protected:
  short Jump() {
    engine_.RecMode = 3;
    // The field carries the request in and the answer out: the cursor at the end of the reading is
    // replaced by the position to jump to.
    engine_.RecJumpPos = engine_.CurKanaLen;
    rec_->SepRecover();
    return engine_.RecJumpPos;
  }
  std::vector<short> List() const {
    // In list order, which begins with the end of the reading and closes with its start. Jumps
    // begin at the second entry and reach the first one last.
    return std::vector<short>(rec_->m_anJmpPos, rec_->m_anJmpPos + rec_->m_nJmpCnt);
  }
};

TEST_F(RecoverJumpTest, WithoutFindingsTheJumpsGoToTheStartThenTheEnd) {
  Type({{"ya", u"ﾔ"}, {"ma", u"ﾏ"}});
  EXPECT_EQ(0, Jump());
  EXPECT_EQ((std::vector<short>{2, 0}), List());
  // The cursor is handed in at the end again, yet the next entry comes up. The search keeps its
  // place in the list from one request to the next as long as the reading is unchanged.
  EXPECT_EQ(2, Jump());
  EXPECT_EQ(0, Jump()) << "the list cycles";
  EXPECT_EQ(nullptr, rec_->pRecChg) << "the snapshot is freed after each request";
}

TEST_F(RecoverJumpTest, DoubledVowelsComeFirstAndTenPositionsAreKept) {
  // ｸｳｳ once, with a letter left in the reading: only the vowel is found.
  Type({{"ya", u"ﾔ"}, {"ma", u"ﾏ"}, {"ku", u"ｸ"}, {"u", u"ｳ"}, {"u", u"ｳ"}});
  // ﾔﾏｸｳｳ has its second ｳ at 4, and the jump goes in front of it. The start follows, then the end
  // at 5, and the cycle is complete.
  EXPECT_EQ(4, Jump());
  EXPECT_EQ((std::vector<short>{5, 4, 0}), List());
  EXPECT_EQ(0, Jump());
  EXPECT_EQ(5, Jump());
  // One changed character collects the list again and jumps to its first place.
  engine_.KanaString[4] = Yomi(u"ｲ")[0];
  const short first = Jump();
  EXPECT_NE((std::vector<short>{5, 4, 0}), List());
  // Guards the next line, which reads the second entry.
  ASSERT_LE(2, rec_->m_nJmpCnt);
  EXPECT_EQ(rec_->m_anJmpPos[1], first);

  // Eleven doubled vowels: ten positions in all.
  std::vector<Unit> typed;
  for (int i = 0; i < 11; ++i) {
    for (Unit u : {Unit{"ku", u"ｸ"}, Unit{"u", u"ｳ"}, Unit{"u", u"ｳ"}}) typed.push_back(u);
  }
  Type(typed);
  Jump();
  // The end and the start take two of the ten places, so eight of the eleven doubled vowels are
  // listed.
  ASSERT_EQ(10, rec_->m_nJmpCnt);
  EXPECT_EQ(33, rec_->m_anJmpPos[0]) << "the end of the reading first";
  EXPECT_EQ(0, rec_->m_anJmpPos[9]) << "then the start";
  EXPECT_EQ(0, rec_->RecJmpSetJumpPos(1)) << "the list is full";
}

// The clause checks of the jump search, each on a snapshot of its own: a
// clause is its typed units, its ancillary and notation bytes, its word
// number, information bytes and per-clause flag.
struct JumpClause {
  std::vector<Unit> units;
  // Counted in reading codes at the end of the clause: ｷｮｳ with 1 leaves the stem ｷｮ.
  int fuzo = 0;
  // In bytes, so the default 2 is a notation of one character.
  int notation = 2;
  DWORD word = 1;
  // Pairs of a byte's index in the word's information and the value it gets; bytes not named stay
  // as clear() left them.
  std::vector<std::pair<int, BYTE>> info = {};
  BYTE flag = 0;
};

// Builds a snapshot by hand for each case and calls one check through a member pointer, so that a
// find can come from no other check. Neighbouring clauses matter, as several checks look at the
// word after the clause.
TEST_F(RecoverJumpTest, EachClauseCheckFindsItsPlaces) {
  using Check = int (CRecover::*)(short);
  const Unit ya{"ya", u"ﾔ"}, ma{"ma", u"ﾏ"}, ha{"ha", u"ﾊ"}, mi{"mi", u"ﾐ"}, ru{"ru", u"ﾙ"},
      ka{"ka", u"ｶ"}, wa{"wa", u"ﾜ"}, ko{"ko", u"ｺ"}, u{"u", u"ｳ"}, sha{"sha", u"ｼｬ"},
      kya{"kya", u"ｷｬ"}, kyo{"kyo", u"ｷｮ"}, wo{"wo", u"ｦ"}, i{"i", u"ｲ"}, ku{"ku", u"ｸ"},
      ra{"ra", u"ﾗ"}, yo{"yo", u"ﾖ"}, nn{"nn", u"ﾝ"}, da{"da", u"ﾀﾞ"}, ho{"ho", u"ﾎ"},
      tte{"tte", u"ｯﾃ"}, ten{",", u"､"}, question{"?", u"?"};
  constexpr DWORD kUnknown = 0x80000000u;
  const struct {
    const char* what;
    Check check;
    std::vector<JumpClause> clauses;
    // Positions in reading codes, in the order found. In the stem case ｷｮｳ, ﾊ and ｼｬﾏ fill 0 to 7,
    // and the key runs behind the stem begin at 2, 3, 4 and 6. The flagged clause ｼｬﾏ is not taken
    // as a stem itself, but its runs are still listed.
    std::vector<short> found;
  } cases[] = {
      {"an unknown kana clause: its second key run", &CRecover::RecJmpMitoNormalChk,
       {{{ya, ma}, 0, 4, kUnknown}, {{ha}}},
       {1}},
      {"one key run, alone (its end) or before a comma (its start); two runs are no find",
       &CRecover::RecJmpShortYomiChk,
       {{{kya}}, {{ya, ma}}, {{sha, ten}}},
       {2, 4}},
      {"a one-unit notation, or information byte 14 bit 0x08; never the last clause",
       &CRecover::RecJmpShortHyokiChk,
       {{{ha}}, {{ya, ma}, 0, 4}, {{ka, wa}, 0, 4, 1, {{14, 0x08}}}, {{mi}}},
       {1, 5}},
      {"a bare noun before a verb; not before a short-notation word of class 0x10",
       &CRecover::RecJmpGrammarChk1,
       {{{ya, ma}, 0, 4, 1, {{13, 0x80}}}, {{mi, ru}, 0, 4, 1, {{15, 0x80}}},
        {{ka, wa}, 0, 4, 1, {{13, 0x80}}}, {{ko}, 0, 4, 1, {{15, 0x10}}}},
       {2}},
      {"a stem of ｷｮ: every key run after it; a flagged clause is passed over",
       &CRecover::RecJmpShortGokanChk,
       {{{kyo, u}, 1}, {{ha}}, {{sha, ma}, 1, 4, 1, {}, 1}},
       {2, 3, 4, 6}},
      {"after ﾀﾞ and after ｯﾃ of a noun: the clause end", &CRecover::RecJmpRareYomiChk,
       {{{yo, nn, da}, 2, 4}, {{ho, nn}}, {{ka, tte}, 2, 2, 1, {{13, 0x80}}}, {{ku, ru}}},
       {4, 9}},
      {"ﾀﾞ of a verb is no find", &CRecover::RecJmpRareYomiChk,
       {{{yo, nn, da}, 2, 4, 1, {{15, 0x80}}}, {{ho, nn}}},
       {}},
      {"a short word after a small kana ending a bare noun: its start",
       &CRecover::RecJmpGrammarChk2,
       {{{kya}, 0, 2, 1, {{13, 0x80}}}, {{ra}}, {{ya, ma}, 0, 4}},
       {2}},
      {"a one-character clause that is no symbol of the list", &CRecover::RecJmpKigoChk,
       {{{ya, ma}}, {{wo}}, {{question}}, {{i, ku}}},
       {2}},
  };
  for (const auto& c : cases) {
    std::vector<Unit> typed;
    for (const JumpClause& k : c.clauses) typed.insert(typed.end(), k.units.begin(), k.units.end());
    Type(typed);
    engine_.RecMode = 3;
    ASSERT_EQ(1, rec_->RecNewMemory()) << c.what;
    REC_CHG& snap = *rec_->pRecChg;
    snap.RecBunCnt = static_cast<short>(c.clauses.size());
    int at = 0, units = 0;
    for (size_t n = 0; n < c.clauses.size(); ++n) {
      const JumpClause& k = c.clauses[n];
      // Counts codes and not units, since ｼｬ is one unit of two codes.
      for (const Unit& t : k.units) at += static_cast<int>(Yomi(t.kana).size());
      units += k.notation / 2;
      snap.RecKanaStop[n + 1] = static_cast<short>(at);
      // Notation ends are bytes again, while the running sum counts characters.
      snap.RecMentionStop[n + 1] = static_cast<short>(2 * units);
      HTBL2& w = snap.RecHtbl[n];
      w.clear();
      w.TangoNo = k.word;
      w.FuzoYomiLen = static_cast<BYTE>(k.fuzo);
      w.WordHyoLen = static_cast<BYTE>(k.notation);
      for (const auto& [byte, bits] : k.info) w.HinsiInfo[byte] = bits;
      snap.RecCatKind[n] = k.flag;
    }
    // The checks append to the list. Starting from zero keeps the finds of the case before out,
    // and also the end and start that a full request would add.
    rec_->m_nJmpCnt = 0;
    (rec_.get()->*c.check)(0);
    EXPECT_EQ(c.found, List()) << c.what;
  }
}

class RecoverHistoryTest : public RecoverFixture {
 protected:
  void SetUp() override {
    RecoverFixture::SetUp();
    // The history works in memory that the fixture owns. The area is declared before the history
    // and so is destroyed after it, and it must not be reallocated once it has been handed over.
    area_.resize(8192);
    ASSERT_EQ(1, history_.Initialize(area_.data(), static_cast<DWORD>(area_.size())));
  }
  void Correction(const std::u16string& typed, const std::u16string& corrected, const std::u16string& notation) {
    CCorrectHistory::tag_Record r;
    r.strYomi = Yomi(typed);
    r.strCorrectYomi = Yomi(corrected);
    r.strHyoki = notation;
    // The stem is the whole corrected reading, so the recorded corrections have no ancillary part.
    r.nGokanLen = static_cast<int>(r.strCorrectYomi.size());
    ASSERT_EQ(1, history_.AddRecord(r));
  }
  std::vector<BYTE> area_;
  CCorrectHistory history_;
};

TEST_F(RecoverHistoryTest, ARecordedCorrectionGivesReadingNotationAndClausesAndLeavesTheEngine) {
  Correction(u"ｼﾞｭﾖｳ", u"ｼﾞｭｳﾖｳ", u"重要");
  Type({{"ju", u"ｼﾞｭ"}, {"yo", u"ﾖ"}, {"u", u"ｳ"}});
  const Buffers before = Snapshot();
  tagREC_RESULT result;
  ASSERT_EQ(1, rec_->RecHistory(history_, result));
  EXPECT_EQ(Yomi(u"ｼﾞｭｳﾖｳ"), result.Yomi);
  EXPECT_EQ(u"重要", result.Hyoki);
  EXPECT_EQ((std::vector<short>{0, 6}), result.YomiStop);
  // Counts characters and not bytes, unlike the stop tables of the engine: 重要 ends at 2.
  EXPECT_EQ((std::vector<short>{0, 2}), result.HyokiStop);
  EXPECT_EQ(1u, result.WordInfo.size());
  ASSERT_EQ(1u, result.Records.size());
  EXPECT_EQ(Yomi(u"ｼﾞｭｳﾖｳ"), result.Records[0].strCorrectYomi);
  // The answer is in the result alone; the engine keeps ｼﾞｭﾖｳ, its clause and its mode, and no
  // working memory or step is left behind.
  EXPECT_TRUE(before == Snapshot());
  EXPECT_EQ(1, engine_.CurBunsetuNum);
  EXPECT_EQ(1, engine_.RecMode) << "the recovery mode is put back";
  EXPECT_EQ(nullptr, rec_->pRecChg);
  EXPECT_EQ(0, rec_->m_nInfCnt);
}

TEST_F(RecoverHistoryTest, RecordsThatDoNotFitOrOnlyBeginAVoicedCharacterAreNotApplied) {
  const struct {
    const char* name;
    // The record ｶ equals the first code of ｶﾞｸ, but the mark after it belongs to the same
    // character, so a match there would split ｶﾞ. The second record matches the whole reading and
    // fails by its 201 codes.
    std::u16string typed, corrected;
  } cases[] = {
      {"ｶ before ｶﾞ", u"ｶ", u"ｼﾞｭｳﾖｳ"},
      {"a corrected reading beyond the reading's room", u"ｶﾞｸ", std::u16string(201, u'ｱ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the record of the case before. The size stays the same, so the vector keeps its
    // memory.
    area_.assign(area_.size(), 0);
    ASSERT_EQ(1, history_.Initialize(area_.data(), static_cast<DWORD>(area_.size())));
    Correction(c.typed, c.corrected, u"字");
    Type({{"ga", u"ｶﾞ"}, {"ku", u"ｸ"}});
    const Buffers before = Snapshot();
    tagREC_RESULT result;
    EXPECT_EQ(0, rec_->RecHistory(history_, result));
    EXPECT_TRUE(result.Records.empty());
    EXPECT_TRUE(before == Snapshot());
  }
}


// The recovered analysis's notations take the session's widths; a notation
// that grows (a voiced katakana split into kana and mark) may not push the
// analysis's notation past its 200 bytes: that clause keeps its old one.
TEST_F(RecoverHistoryTest, AWidenedNotationThatWouldPass200BytesKeepsTheOldOne) {
  engine_.ZnhnHykMode = 1;
  engine_.ZnhnHykType = 0x000001;  // katakana half width
  const struct {
    // データ adds three characters. With 95 the notation has 98, or 196 bytes, and the half-width
    // form of four characters makes it 198; with 97 it starts at 200 and would reach 202.
    int kanji;  // units of the second clause's notation
    const char16_t* first;
    const char* why;
  } cases[] = {
      {95, u"ﾃﾞｰﾀ", "196 bytes grow to 198"},
      {97, u"データ", "200 bytes would grow to 202"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Two clauses: データ over ﾃﾞｰﾀ, then a word of kanji over ten kana.
    const std::string reading = Yomi(u"ﾃﾞｰﾀ") + Yomi(u"ｱｱｱｱｱｱｱｱｱｱ");
    std::memcpy(engine_.KanaString, reading.data(), reading.size());
    std::memset(engine_.KanaAttribute, 0, reading.size());
    engine_.CurKanaLen = static_cast<short>(reading.size());
    ASSERT_EQ(1, rec_->RecNewMemory());
    REC_CHG& chg = *rec_->pRecChg;
    const std::u16string notation = u"データ" + std::u16string(c.kanji, u'字');
    std::memcpy(chg.RecHyoki, notation.data(), notation.size() * 2);
    chg.RecHyokiLen = static_cast<short>(notation.size() * 2);
    chg.RecBunCnt = 2;
    const short kana[] = {0, 5, static_cast<short>(reading.size())};
    // Byte positions: the three characters of データ end at 6, the rest at the notation length.
    const short mention[] = {0, 6, chg.RecHyokiLen};
    for (int i = 0; i < 3; ++i) {
      chg.RecKanaStop[i] = kana[i];
      chg.RecMentionStop[i] = mention[i];
    }
    for (int i = 0; i < 2; ++i) {
      chg.RecHtbl[i].clear();
      // A number without the top bit, so both clauses count as known words.
      chg.RecHtbl[i].TangoNo = 0x1234;
      chg.RecHtbl[i].WordHyoLen = static_cast<BYTE>(mention[i + 1] - mention[i]);
    }
    rec_->UnifyZnhn();
    const std::u16string first(c.first);
    const int bytes = static_cast<int>(first.size() * 2);
    EXPECT_EQ(first + std::u16string(c.kanji, u'字'),
              std::u16string(reinterpret_cast<const char16_t*>(chg.RecHyoki), chg.RecHyokiLen / 2));
    EXPECT_EQ(bytes, chg.RecHtbl[0].WordHyoLen);
    // The second clause has to move by the two bytes the first one gained, or its start would fall
    // inside ﾃﾞｰﾀ. When the old notation is kept, 6 stays 6.
    EXPECT_EQ(bytes, chg.RecMentionStop[1]);
    EXPECT_EQ(bytes + 2 * c.kanji, chg.RecMentionStop[2]);
  }
}

}  // namespace
