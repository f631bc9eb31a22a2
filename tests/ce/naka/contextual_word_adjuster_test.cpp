// The contextual word adjuster: its set-up from the counter tables, the
// clause view over a real context analyser, the analyzers' reading of the
// neighbouring and committed clauses, the replacers, and the entry points
// with their learning.
#include "ce/naka/contextual_word_adjuster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ce/naka/rep_pack.h"
#include "tests/ce/naka/context_fixture.h"

class CContextualWordAdjusterTestPeer {
 public:
  static CContextualWordAdjuster* Instance() { return CContextualWordAdjuster::singletonInstance; }
  static int References() { return CContextualWordAdjuster::referenceCounter; }
  static void FailAfter(int allocations) {
    CContextualWordAdjuster::s_allocationsUntilFailure = allocations;
  }
  static bool ViewExists() { return cwa::CBunmyakuAdaptor::singletonInstance != nullptr; }
  static std::vector<cwa::ContextAnalyzer*>& Analyzers() {
    return Instance()->contextAnalyzerVector;
  }
  static std::vector<cwa::Replacer*>& Replacers() { return Instance()->replacerIdVector; }
  static std::vector<std::u16string> Readings(bool josushi) {
    std::vector<std::u16string> out;
    for (const auto& [reading, replacer] :
         josushi ? Instance()->replacerMap_JOSUSHI : Instance()->replacerMap_SUSHITOKUSHU) {
      std::u16string r;
      for (const cwa::xjisx0201_t* p = reading; *p != 0; ++p) r += static_cast<char16_t>(*p - 0xA1 + 0xFF61);
      out.push_back(r);
      (void)replacer;
    }
    return out;
  }
  static const std::map<cwa::utf16_t, const cwa::ReplacementInformation*>& Records(int id) {
    return Replacers()[id]->replacementInformationMap;
  }
  static std::map<uint16_t, int>& History(cwa::ContextAnalyzer* a) { return a->confirmedContexts; }
  static int& SinceBoundary(cwa::ContextAnalyzer* a) { return a->clausesSinceBoundary; }
};

namespace {

using Peer = CContextualWordAdjusterTestPeer;
using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::UserPos;

enum { kDai, kKan, kJou, kDan, kKi, kKou, kKyoku };

std::u16string Text(const cwa::utf16_t* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

// A clause of codes only, as the view makes of a neighbouring clause.
cwa::Clause Codes(std::vector<uint16_t> codes, bool punctuation = false) {
  Bytes b;
  for (uint16_t c : codes) {
    b.push_back(static_cast<BYTE>(c >> 8));
    b.push_back(static_cast<BYTE>(c & 0xFF));
  }
  b.push_back(0);  // never an empty buffer: a clause's codes always have one
  cwa::Clause c;
  EXPECT_TRUE(c.reassign(nullptr, b.data(), b.size() - 1, punctuation));
  return c;
}

// ---- Set-up ------------------------------------------------------------------------------------

TEST(CwaSetUpTest, TheFirstHolderBuildsTheTablesAndLaterOnesOnlyCount) {
  ASSERT_EQ(0, Peer::References()) << "no analyser outlives its test";
  ASSERT_TRUE(CContextualWordAdjuster::initializeCwa());
  CContextualWordAdjuster* first = Peer::Instance();
  ASSERT_NE(nullptr, first);
  // The analyzers in the family order: the first counter code of each
  // family names its first kanji to that analyzer alone.
  const cwa::Clause codes[] = {Codes({0x8001}), Codes({0x8011}), Codes({0x8021}), Codes({0x8031}),
                               Codes({0x8051}), Codes({0x8061}), Codes({0x8071})};
  const char16_t first_kanji[] = u"代巻丈弾基校局";
  ASSERT_EQ(7u, Peer::Analyzers().size());
  for (int a = 0; a < 7; ++a) {
    for (int c = 0; c < 7; ++c)
      EXPECT_EQ(a == c ? first_kanji[a] : 0, Peer::Analyzers()[a]->contextOf(codes[c])) << a << " " << c;
  }
  // Ids are indexes; the records hold every kanji of their family.
  ASSERT_EQ(78u, Peer::Replacers().size());
  EXPECT_EQ(nullptr, Peer::Replacers()[0]);
  size_t records = 0;
  for (int id = 1; id <= 77; ++id) {
    EXPECT_EQ(id, Peer::Replacers()[id]->replacerId);
    records += Peer::Records(id).size();
  }
  EXPECT_EQ(292u, records);
  const cwa::ReplacementInformation* dai_ika = Peer::Records(2).at(u'台');
  EXPECT_EQ(u"台以下", Text(dai_ika->surface));
  EXPECT_EQ(5, dai_ika->readingLength);
  EXPECT_EQ(6, dai_ika->surfaceLength);
  EXPECT_EQ(22, dai_ika->hinsi);
  const cwa::ReplacementInformation* rokki = Peer::Records(56).at(u'機');
  EXPECT_EQ(u"六機", Text(rokki->surface));
  EXPECT_EQ(3, rokki->readingLength);
  EXPECT_EQ(1, rokki->hinsi);
  // The reading tables in byte order: ｯ (AF) before ﾁ (C1).
  EXPECT_EQ((std::vector<std::u16string>{u"ｶﾝ", u"ｶﾝﾒ", u"ｷ", u"ｷｮｸ", u"ｷｮｸﾒ", u"ｷﾌﾞﾝ", u"ｺｳ",
                                         u"ｺｳﾒ", u"ｼﾞｮｳ", u"ﾀﾞｲ", u"ﾀﾞｲｲｶ", u"ﾀﾞｲｲｼﾞｮｳ",
                                         u"ﾀﾞｲｺｳﾊﾝ", u"ﾀﾞｲｾﾞﾝｺﾞ", u"ﾀﾞｲｾﾞﾝﾊﾝ", u"ﾀﾞｲﾅｶﾊﾞ",
                                         u"ﾀﾞｲﾌﾞﾝ", u"ﾀﾞｲﾒ", u"ﾀﾞﾝ", u"ﾋｬｯｶﾝ", u"ﾋﾞｬｯｶﾝ",
                                         u"ﾋﾟｬｯｶﾝ"}),
            Peer::Readings(true));
  const std::vector<std::u16string> fused = Peer::Readings(false);
  ASSERT_EQ(55u, fused.size());
  auto at = [&](const std::u16string& r) { return std::find(fused.begin(), fused.end(), r) - fused.begin(); };
  EXPECT_LT(at(u"ﾊｯｺｳ"), at(u"ﾊﾁｺｳ"));
  EXPECT_LT(at(u"ｼﾁｼﾞｮｳ"), at(u"ｼﾞｭｯｺｳ"));
  for (const char16_t* missing : {u"ﾆｶﾝ", u"ﾖﾝｷ"}) EXPECT_EQ(55, at(missing)) << "no replacer";
  // A second holder only counts; the first release leaves the adjuster.
  ASSERT_TRUE(CContextualWordAdjuster::initializeCwa());
  EXPECT_EQ(2, Peer::References());
  EXPECT_EQ(first, Peer::Instance());
  CContextualWordAdjuster::finalizeCwa();
  EXPECT_EQ(first, Peer::Instance());
  CContextualWordAdjuster::finalizeCwa();
  EXPECT_EQ(nullptr, Peer::Instance());
  EXPECT_FALSE(Peer::ViewExists());
}

TEST(CwaSetUpTest, ASetUpThatRunsOutOfMemoryLeavesNothingAndTheNextBuildsAnew) {
  ASSERT_EQ(0, Peer::References());
  // The view, the adjuster, an analyzer and a replacer in turn fail.
  for (int allocations : {0, 1, 2, 9, 40, 85}) {
    Peer::FailAfter(allocations);
    EXPECT_FALSE(CContextualWordAdjuster::initializeCwa()) << allocations;
    EXPECT_EQ(nullptr, Peer::Instance()) << allocations;
    EXPECT_EQ(0, Peer::References()) << allocations;
    EXPECT_FALSE(Peer::ViewExists()) << allocations;
    // Without an adjuster every entry point is absent.
    CContextualWordAdjuster::notifySelectionOfOtherCandidate(1);
    CContextualWordAdjuster::clearLearning();
    CContextualWordAdjuster::finalizeCwa();
    EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(nullptr));
  }
  ASSERT_TRUE(CContextualWordAdjuster::initializeCwa());
  EXPECT_EQ(78u, Peer::Replacers().size());
  CContextualWordAdjuster::finalizeCwa();
  EXPECT_EQ(0, Peer::References());
}

TEST(CwaSetUpDeathTest, ABrokenInvariantNamesItselfAndStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  uint16_t out[2];
  const BYTE in[3] = {};
  EXPECT_DEATH(cwa::arrayCopy(out, in, 3), "bytesize % 2 == 0");
}

// ---- Analyzers without a view ------------------------------------------------------------------

class CwaTest : public ContextTest {
 protected:
  void SetUp() override { CContextualWordAdjuster::clearLearning(); }
  cwa::ContextAnalyzer* A(int family) { return Peer::Analyzers()[family]; }
  // The composition; each clause's codes are put in its word information.
  void Compose(const std::vector<Clause>& clauses, const std::vector<std::vector<uint16_t>>& codes,
               short focus) {
    Install();
    Clauses(clauses);
    for (size_t i = 0; i < codes.size(); ++i) {
      HTBL2& w = engine_.WordInfo[i];
      w.TangoFlag = static_cast<BYTE>(2 * codes[i].size());
      for (size_t k = 0; k < codes[i].size(); ++k) {
        w.TangoExt[2 * k] = static_cast<BYTE>(codes[i][k] >> 8);
        w.TangoExt[2 * k + 1] = static_cast<BYTE>(codes[i][k] & 0xFF);
      }
    }
    Focus(focus);
  }
  cwa::CBunmyakuAdaptor& View() { return cwa::CBunmyakuAdaptor::getInstance(&B()); }
  void Commit(const std::vector<uint16_t>& codes, bool punctuation = false) {
    for (cwa::ContextAnalyzer* a : Peer::Analyzers()) a->notifyConfirmation(Codes(codes, punctuation));
  }
};

TEST_F(CwaTest, AClausesCodesNameOneKanjiOrNone) {
  const struct {
    const char* what;
    std::vector<uint16_t> codes;
    char16_t want;
  } cases[] = {
      {"a counter code and an unknown one", {0x8001, 0x1234}, u'代'},
      {"two kanji of the family conflict", {0x8001, 0x8002}, 0},
      {"three codes of one kanji", {0x8002, 0xA05A, 0xA096}, u'台'},
      {"no code", {}, 0},
      {"a thesaurus code of another family's kanji", {0xA0C4}, u'台'},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, A(kDai)->contextOf(Codes(c.codes))) << c.what;
  EXPECT_EQ(u'機', A(kKi)->contextOf(Codes({0xA0C4}))) << "each family reads its own codes";
  EXPECT_EQ(u'缶', A(kKan)->contextOf(Codes({0xA04F})));
}

TEST_F(CwaTest, TheHistoryDecidesWithinItsWindowAndPhrase) {
  Compose({{u"ｷｮｸ", u"曲"}}, {{}}, 0);
  cwa::ContextAnalyzer* kyoku = A(kKyoku);
  Commit({0x8072});
  Commit({});
  Commit({});
  EXPECT_EQ(u'曲', kyoku->getContext(View()));
  for (int i = 0; i < 7; ++i) Commit({});
  EXPECT_EQ(u'曲', kyoku->getContext(View())) << "age 10";
  Commit({});
  EXPECT_EQ(0, kyoku->getContext(View())) << "gone at the tenth commit after it";
  EXPECT_TRUE(Peer::History(kyoku).empty());
  // 台 (age 1) and 代 (age 2): a conflict within the phrase, none across a
  // boundary after 代's clause.
  cwa::ContextAnalyzer* dai = A(kDai);
  dai->clear();
  EXPECT_EQ(0, Peer::SinceBoundary(dai));
  Commit({0x8001});
  EXPECT_EQ(1, Peer::SinceBoundary(dai));
  Commit({0x8002});
  Peer::SinceBoundary(dai) = 3;
  EXPECT_EQ(0, dai->getContext(View()));
  Peer::SinceBoundary(dai) = 2;
  EXPECT_EQ(u'台', dai->getContext(View()));
  // A blank ends the phrase.
  Commit({0x8003}, true);
  EXPECT_EQ(1, Peer::SinceBoundary(dai)) << "a clause followed by punctuation ends the phrase";
  dai->notifyBlank();
  EXPECT_EQ(1, Peer::SinceBoundary(dai));
  dai->clear();
  EXPECT_TRUE(Peer::History(dai).empty());
}

TEST_F(CwaTest, TheNeighboursDecideByPhrase) {
  // Clauses: [before2] [before1] [target] [after1] [after2]; the target is
  // ﾀﾞｲ at position 2. Punctuation is an ancillary 。 on a clause.
  const Clause plain{u"ｱ", u"あ"};
  const Clause stop{u"ｱ｡", u"あ。", 1, 1};
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    std::vector<std::vector<uint16_t>> codes;
    char16_t want;
  } cases[] = {
      {"the scan passes a phrase end while nothing is found",
       {plain, plain, {u"ﾀﾞｲ", u"台"}, stop, plain}, {{}, {}, {}, {}, {0x8002}}, u'台'},
      {"after a found kanji a phrase end stops the scan",
       {plain, plain, {u"ﾀﾞｲ", u"台"}, stop, plain}, {{}, {}, {}, {0x8002}, {0x8003}}, u'台'},
      {"two kanji in the following phrase conflict",
       {plain, plain, {u"ﾀﾞｲ", u"台"}, plain, plain}, {{0x8001}, {}, {}, {0x8002}, {0x8003}}, 0},
      {"following and preceding disagree", {plain, plain, {u"ﾀﾞｲ", u"台"}, plain, plain},
       {{}, {0x8001}, {}, {0x8002}, {}}, 0},
      {"the target ends its phrase: the preceding clauses win",
       {plain, plain, {u"ﾀﾞｲ｡", u"台。", 3, 1}, plain, plain}, {{}, {0x8001}, {}, {0x8002}, {}}, u'代'},
      {"a phrase end before the target's phrase hides an older kanji",
       {stop, plain, {u"ﾀﾞｲ", u"台"}, plain, plain}, {{0x8002}, {0x8001}, {}, {}, {}}, u'代'},
      {"preceding clauses conflict", {plain, plain, {u"ﾀﾞｲ", u"台"}, plain, plain},
       {{0x8002}, {0x8001}, {}, {}, {}}, 0},
  };
  for (const auto& c : cases) {
    Compose(c.clauses, c.codes, 2);
    EXPECT_EQ(c.want, A(kDai)->getContext(View())) << c.what;
  }
  // 題 committed just before, in the target's phrase, conflicts with the
  // preceding 代, unless a phrase end among the preceding clauses stops the
  // reading before the history.
  Commit({0x8003});
  Peer::SinceBoundary(A(kDai)) = 5;
  Compose({plain, plain, {u"ﾀﾞｲ", u"台"}}, {{}, {0x8001}, {}}, 2);
  EXPECT_EQ(0, A(kDai)->getContext(View()));
  Compose({stop, plain, {u"ﾀﾞｲ", u"台"}}, {{}, {0x8001}, {}}, 2);
  EXPECT_EQ(u'代', A(kDai)->getContext(View()));
}

// ---- The clause view ---------------------------------------------------------------------------

TEST_F(CwaTest, AClauseTakesItsCodesHighByteFirstWithinItsLimits) {
  cwa::Clause c;
  const BYTE codes[14] = {0xA0, 0x96, 0x80, 0x02, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  ASSERT_TRUE(c.reassign(nullptr, codes, 4, false));
  EXPECT_EQ(0xA096, c.getImiValues()[0]);
  EXPECT_EQ(0x8002, c.getImiValues()[1]);
  EXPECT_EQ(0, c.getImiValues()[2]);
  ASSERT_TRUE(c.reassign(nullptr, codes, 12, true));
  EXPECT_EQ(0x0404, c.getImiValues()[5]);
  EXPECT_EQ(0, c.getImiValues()[6]);
  EXPECT_TRUE(c.isFollowedByPunctuation());
  EXPECT_FALSE(c.reassign(nullptr, codes, 14, false)) << "seven codes: not adjustable, no stop";
  EXPECT_EQ(0, c.getImiValues()[0]);
  EXPECT_FALSE(c.reassign(nullptr, codes, 3, false));
  // A target beyond the limits is left alone.
  Compose({{u"ｱ", u"あ"}, {u"ﾀﾞｲ", u"台"}}, {{0x8001}, {}}, 1);
  engine_.WordInfo[1].TangoFlag = 14;
  EXPECT_EQ(nullptr, View().getTargetClause());
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
}

TEST_F(CwaTest, TheViewListsTheNeighboursOutwardAndTellsPunctuation) {
  std::vector<Clause> five;
  std::vector<std::vector<uint16_t>> codes;
  for (int i = 0; i < 5; ++i) {
    five.push_back({u"ｱ", u"あ"});
    codes.push_back({static_cast<uint16_t>(0x100 + i)});
  }
  five[4] = {u"ｱ｡", u"あ。", 1, 1};
  five[2] = {u"ﾀﾞｲ｡", u"台。", 3, 1};
  Compose(five, codes, 2);
  auto first = [](const std::vector<cwa::Clause*>& l) {
    std::vector<uint16_t> out;
    for (const cwa::Clause* c : l) out.push_back(c->getImiValues()[0]);
    return out;
  };
  EXPECT_EQ((std::vector<uint16_t>{0x101, 0x100}), first(View().getPrecedingClauses()));
  EXPECT_EQ((std::vector<uint16_t>{0x103, 0x104}), first(View().getFollowingClauses()));
  EXPECT_TRUE(View().getFollowingClauses()[1]->isFollowedByPunctuation());
  EXPECT_FALSE(View().getFollowingClauses()[0]->isFollowedByPunctuation());
  const cwa::Clause* t = View().getTargetClause();
  ASSERT_NE(nullptr, t);
  EXPECT_TRUE(t->isFollowedByPunctuation());
  EXPECT_EQ(u"台", Text(t->getStemSurface()));
  EXPECT_TRUE(View().getClause(4).isFollowedByPunctuation());
  // A stem ending in a full stop is no phrase end without an ancillary part.
  five[2] = {u"ﾀﾞｲ｡", u"台。"};
  Compose(five, codes, 0);
  EXPECT_TRUE(View().getPrecedingClauses().empty());
  EXPECT_EQ(4u, View().getFollowingClauses().size());
  EXPECT_FALSE(View().getFollowingClauses()[1]->isFollowedByPunctuation());
}

TEST_F(CwaTest, CounterClausesFixedClausesAndTheRewriteThroughTheReplacementStep) {
  const struct {
    const char* what;
    Clause clause;
    BYTE numeralClass;
    bool josushi;
  } cases[] = {
      {"a counter word", {u"ﾀﾞｲ", u"台", -1, -1, {{13, 0x04}}}, 0x10, true},
      {"a counter bit without a counter class", {u"ﾀﾞｲ", u"台", -1, -1, {{13, 0x04}}}, 0x0F, false},
      {"a noun of an amount", {u"ｾﾝｴﾝ", u"千円"}, 0, true},
      {"a longer amount", {u"ﾆｾﾝｴﾝ", u"二千円"}, 0, false},
      {"百缶 as a whole stem", {u"ﾋｬｯｶﾝ", u"百缶"}, 0, true},
      {"the amount's words as no noun", {u"ｾﾝｴﾝ", u"千円", -1, -1, {{15, 0x80}}}, 0, false},
  };
  for (const auto& c : cases) {
    Compose({c.clause}, {{}}, 0);
    engine_.WordInfo[0].Settogo = c.numeralClass;
    const cwa::Clause* t = View().getTargetClause();
    ASSERT_NE(nullptr, t) << c.what;
    EXPECT_EQ(c.josushi, View().isClauseJosushi(*t)) << c.what;
  }
  Compose({{u"ﾀﾞｲ", u"台"}}, {{}}, 0);
  const cwa::Clause* t = View().getTargetClause();
  for (short kind : {1, 2, 3}) {
    B().m_apParInfo[0]->nParKind = kind;
    EXPECT_EQ(kind != 1, View().isClauseFixed(*t)) << kind;
  }
  // The rewrite runs as the adjuster's pass and puts the pass state back.
  B().m_apParInfo[0]->nParKind = 1;
  B().m_nPassKind = CBunmyaku::kPassRule;
  const REP_PACK row{};
  B().m_pCurRepPack = &row;
  const cwa::ReplacementInformation* nothing = Peer::Records(1).at(u'題');
  EXPECT_FALSE(View().replaceClauseWith(t, *nothing)) << "no dictionary holds 題";
  EXPECT_EQ(CBunmyaku::kPassRule, B().m_nPassKind);
  EXPECT_EQ(&row, B().m_pCurRepPack);
}

// ---- Replacers and the entry points ------------------------------------------------------------

class CwaAdjustTest : public CwaTest {
 protected:
  void SetUp() override {
    CwaTest::SetUp();
    for (const char16_t* n : {u"代", u"台", u"題"}) Word(u"ﾀﾞｲ", n, UserPos(22));
    for (const char16_t* n : {u"代目", u"台目"}) Word(u"ﾀﾞｲﾒ", n, UserPos(22));
    Word(u"ﾀﾞｲｲｶ", u"台以下", UserPos(22));
    for (const char16_t* n : {u"一代", u"一台"}) Word(u"ｲﾁﾀﾞｲ", n, UserPos(1));
  }
  // A counter word at position 1 after a clause with `codes`.
  void Counter(const std::u16string& reading, const std::u16string& notation,
               const std::vector<uint16_t>& codes, bool counter = true) {
    Compose({{u"ｸﾙﾏ", u"車"}, {reading, notation, -1, -1, counter ? ctxtest::Pos{{13, 0x04}} : ctxtest::Pos{{13, 0x80}}}},
            {codes, {}}, 1);
    if (counter) engine_.WordInfo[1].Settogo = 0x10;
  }
  // Marks the counter as a numeral fused with its counter.
  void Fused() { engine_.WordInfo[1].BunData = ctxtest::WordData().Homo({0x02}).Data(); }
  HTBL2& W() { return engine_.WordInfo[1]; }
};

TEST_F(CwaAdjustTest, ACounterBecomesTheKanjiItsContextCallsFor) {
  Counter(u"ﾀﾞｲ", u"台", {0x8001});
  EXPECT_EQ(0x200, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車代", Notation());
  EXPECT_EQ(1, W().CwaStatus);
  // Through the replacement step the clause is no longer a target.
  Counter(u"ﾀﾞｲ", u"台", {0x8001});
  EXPECT_EQ(0x200, B().ReplaceMain());
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  // No dictionary word for the kanji: nothing changes, no status.
  Counter(u"ﾀﾞｲﾒ", u"台目", {0x8003});
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車台目", Notation());
  EXPECT_EQ(0, W().CwaStatus);
  // A suffixed counter word.
  Counter(u"ﾀﾞｲｲｶ", u"代以下", {0x8002});
  EXPECT_EQ(0x200, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車台以下", Notation());
  EXPECT_EQ(2, W().CwaStatus);
  // No context: the status stays as it was.
  Counter(u"ﾀﾞｲ", u"台", {});
  W().CwaStatus = 77;
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(77, W().CwaStatus);
  // A fixed clause takes the id and keeps its notation.
  Counter(u"ﾀﾞｲ", u"台", {0x8001});
  B().m_apParInfo[0]->nParKind = 2;
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車台", Notation());
  EXPECT_EQ(1, W().CwaStatus);
}

TEST_F(CwaAdjustTest, TheUsersOtherChoiceSwitchesOneReplacerOffUntilTheLearningIsCleared) {
  CContextualWordAdjuster::notifySelectionOfOtherCandidate(1);
  for (BYTE unknown : {0, 78, 255}) CContextualWordAdjuster::notifySelectionOfOtherCandidate(unknown);
  Counter(u"ﾀﾞｲ", u"台", {0x8001});
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車台", Notation());
  Counter(u"ﾀﾞｲﾒ", u"台目", {0x8001});
  EXPECT_EQ(0x200, CContextualWordAdjuster::adjustWord(&B())) << "ﾀﾞｲﾒ is another replacer";
  EXPECT_EQ(u"車代目", Notation());
  // A switched-off replacer owns none of its notations.
  EXPECT_FALSE(Peer::Replacers()[1]->isReplaceableSurface(reinterpret_cast<const cwa::utf16_t*>(u"台")));
  CContextualWordAdjuster::clearLearning();
  Counter(u"ﾀﾞｲ", u"台", {0x8001});
  EXPECT_EQ(0x200, CContextualWordAdjuster::adjustWord(&B()));
  // The learning reads the status from the committed word.
  EXPECT_EQ(1, analysis_.ContextWordState(W()));
}

TEST_F(CwaAdjustTest, ANumeralWithItsCounterIsTakenOnlyInOneOfItsOwnNotations) {
  auto surface = [](const char16_t* s) { return reinterpret_cast<const cwa::utf16_t*>(s); };
  const cwa::Replacer* ichidai = Peer::Replacers()[10];
  EXPECT_TRUE(ichidai->isReplaceableSurface(surface(u"一台")));
  EXPECT_FALSE(ichidai->isReplaceableSurface(surface(u"一台目")));
  EXPECT_FALSE(ichidai->isReplaceableSurface(surface(u"一")));
  Counter(u"ｲﾁﾀﾞｲ", u"一台", {0x8001}, false);
  Fused();
  EXPECT_EQ(0x200, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車一代", Notation());
  EXPECT_EQ(10, W().CwaStatus);
  Counter(u"ｲﾁﾀﾞｲ", u"壱台", {0x8001}, false);
  Fused();
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(0, W().CwaStatus);
  // Without the fused mark the noun is no candidate.
  Counter(u"ｲﾁﾀﾞｲ", u"一台", {0x8001}, false);
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  // A noun of an amount is a counter word: 千円 finds no replacer and is
  // not tried as a fused numeral.
  Compose({{u"ｸﾙﾏ", u"車"}, {u"ｾﾝｴﾝ", u"千円"}}, {{0x8001}, {}}, 1);
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
}

// にだい's first word is 荷台: a reading that may be a numeral with its
// counter is tried as one whatever word came first, when that word writes
// no number (壱台 above stays), and not right after a genitive の.
TEST_F(CwaAdjustTest, ANumeralReadingIsTriedWhateverWordCameFirst) {
  for (const char16_t* n : {u"二代", u"二台"}) Word(u"ﾆﾀﾞｲ", n, UserPos(1));
  const struct {
    const char* what;
    ctxtest::Clause before;
    std::vector<uint16_t> codes;
    short result;
    std::u16string shown;
  } cases[] = {
      {"a vehicle before it", {u"ｸﾙﾏｦ", u"車を", 3, 1}, {0x8002}, 0x200, u"車を二台"},
      {"a generation before it", {u"ｸﾙﾏｦ", u"車を", 3, 1}, {0x8001}, 0x200, u"車を二代"},
      {"no context", {u"ｸﾙﾏｦ", u"車を", 3, 1}, {}, 0, u"車を荷台"},
      {"after a genitive の", {u"ｸﾙﾏﾉ", u"車の", 3, 1}, {0x8002}, 0, u"車の荷台"},
  };
  for (const auto& c : cases) {
    Compose({c.before, {u"ﾆﾀﾞｲ", u"荷台", -1, -1, ctxtest::Pos{{13, 0x80}}}}, {c.codes, {}}, 1);
    Fused();
    EXPECT_EQ(c.result, CContextualWordAdjuster::adjustWord(&B())) << c.what;
    EXPECT_EQ(c.shown, Notation()) << c.what;
  }
}

TEST_F(CwaAdjustTest, EveryAnalyzerHearsEachCommitAndABlankStartsEveryPhrase) {
  for (cwa::ContextAnalyzer* a : Peer::Analyzers()) EXPECT_EQ(0, Peer::SinceBoundary(a));
  // A first clause with nothing committed before it, no counter.
  Compose({{u"ｸﾙﾏ", u"車"}, {u"ｱ", u"あ"}}, {{0x8002}, {}}, 0);
  EXPECT_EQ(0, CContextualWordAdjuster::adjustWord(&B()));
  for (cwa::ContextAnalyzer* a : Peer::Analyzers()) EXPECT_EQ(1, Peer::SinceBoundary(a));
  // The commit of both clauses through the context analyser's field memory.
  B().m_nParNumConfirming = 2;
  ASSERT_EQ(1, B().SetBunyaDataMain());
  for (cwa::ContextAnalyzer* a : Peer::Analyzers()) EXPECT_EQ(3, Peer::SinceBoundary(a));
  EXPECT_EQ((std::map<uint16_t, int>{{u'台', 2}}), Peer::History(A(kDai)));
  EXPECT_TRUE(Peer::History(A(kKan)).empty());
  // The committed 台 is the context of the next conversion.
  Counter(u"ﾀﾞｲ", u"代", {});
  engine_.PreKakuFlg = 1;
  EXPECT_EQ(0x200, CContextualWordAdjuster::adjustWord(&B()));
  EXPECT_EQ(u"車台", Notation());
}

TEST_F(CwaAdjustTest, AdjustersOfTwoSessionsAreOneAndTheLastReleaseForgets) {
  CContextualWordAdjuster* shared = Peer::Instance();
  CContextualWordAdjuster::notifySelectionOfOtherCandidate(1);
  {
    ctxtest::AllocatedEngine engine;
    CAnalysis second(&engine, nullptr, nullptr, nullptr);
    EXPECT_EQ(shared, Peer::Instance());
    EXPECT_FALSE(Peer::Replacers()[1]->isEnabled) << "learning is shared";
  }
  EXPECT_EQ(shared, Peer::Instance()) << "this fixture's analyser still holds it";
}

}  // namespace
