// The division of a clause at a hidden auxiliary verb or formal noun, and
// the join of two clauses, over the real analyser and a scripted
// dictionary: what is divided, what the halves become, and that a trial
// that fails leaves the engine's tables exactly as they were.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_tables.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::UserPos;

const Pos kSahenNoun = {{13, 0x40}};
const Pos kNoun = {{13, 0x80}};
// 見る: an ichidan verb in its attributive form.
const Pos kMiru = {{15, 0x40}, {19, 0x10}};

constexpr DWORD kDivFirst = 0x1000000;
constexpr DWORD kDivSecond = 0x2000000;
constexpr DWORD kDivNever = 0x3000000;

// Everything a trial may change, as bytes: the stops, both
// word-information arrays (their fixed bytes, word data and ids), the
// per-clause tables, the notation buffer and the counts.
std::vector<unsigned char> EngineBytes(const CConvertEngine& ce, const CBunmyaku& b) {
  std::vector<unsigned char> out;
  auto put = [&out](const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    out.insert(out.end(), c, c + n);
  };
  put(ce.KanaStopTbl, 101 * sizeof(short));
  put(ce.MentionStopTbl, 101 * sizeof(short));
  for (const HTBL2* table : {ce.WordInfo, ce.WideTbl}) {
    for (int i = 0; i < 101; ++i) {
      const HTBL2& w = table[i];
      put(&w, offsetof(HTBL2, BunData));
      put(&w.BunData.DataLen, sizeof w.BunData.DataLen);
      if (w.BunData.pData != nullptr) put(w.BunData.pData, w.BunData.DataLen);
      put(w.BunRep.Ids.data(), w.BunRep.Ids.size() * sizeof(DWORD));
      put(&w.Settogo, sizeof(HTBL2) - offsetof(HTBL2, Settogo));
    }
  }
  for (const unsigned char* t :
       {ce.CatStatetbl, ce.CatPostbl, ce.CatOwnptbl, ce.CatOthptbl, ce.CatOwnLentbl, ce.CatOthLentbl})
    put(t, 101);
  put(ce.MentionString, 201);
  put(&ce.CurBunsetuNum, sizeof ce.CurBunsetuNum);
  put(&ce.CurMentionLen, sizeof ce.CurMentionLen);
  put(&b.m_nProcParNum, sizeof b.m_nProcParNum);
  return out;
}

class DivideTest : public ContextTest {
 protected:
  void DekiWords() {
    Word(u"ﾃﾞｷ", u"でき", UserPos(33));
    Word(u"ﾄｷ", u"とき", UserPos(1));
    Install();
  }
  // One clause kept ahead of the conversion, then the clauses given.
  void Compose(std::vector<Clause> clauses) {
    clauses.insert(clauses.begin(), Clause{u"ｱﾒ", u"雨"});
    Clauses(clauses, 1);
    CBunmyaku& b = B();
    ASSERT_EQ(1, b.BunInitPointer());
    b.BunSetConvEngInfo();
    b.RepCommonInitSpdData();
    // Some co-occurrence state to be moved with its clause.
    for (int i = 0; i < 4; ++i) engine_.CatPostbl[i] = static_cast<unsigned char>(10 + i);
  }
  void Allow(std::vector<int> types) {
    for (int t : types) B().m_pBunLearn->abyDivCancel[t] = 1;
  }
  // A check-only trial on the clause at `pos`.
  int Check(short pos, WORD* type, int learnedOnly) {
    std::unique_ptr<BUNSETU_INFO_BACK> back(new BUNSETU_INFO_BACK());
    B().m_pBunsetuBack = back.get();
    B().m_nCurPar = pos;
    B().m_nPassKind = CBunmyaku::kPassDivide;  // as the callers set it
    const int r = B().RepDivCheckMain(type, 1, learnedOnly);
    B().m_pBunsetuBack = nullptr;
    return r;
  }
};

TEST_F(DivideTest, BenkyouDekiruIsDividedAtTheAuxiliaryVerbOnceItsTypeIsLearned) {
  DekiWords();
  Compose({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun}, {u"ｿﾗ", u"空"}});
  Allow({5});
  EXPECT_EQ(1, B().RepDivideMain());
  EXPECT_EQ(u"雨勉強できる空", Notation());
  EXPECT_EQ(3, engine_.CurBunsetuNum);
  EXPECT_EQ(3, B().m_nProcParNum);
  EXPECT_EQ(std::vector<DWORD>{5 | kDivFirst}, Ids(1));
  EXPECT_EQ(std::vector<DWORD>{5 | kDivSecond}, Ids(2));
  const HTBL2& first = engine_.WordInfo[1];
  const HTBL2& second = engine_.WordInfo[2];
  EXPECT_EQ(0, first.FuzoYomiLen);
  EXPECT_EQ(4, first.WordHyoLen);
  EXPECT_EQ(4, second.WordHyoLen) << "でき";
  EXPECT_EQ(1, second.FuzoYomiLen);
  EXPECT_EQ(0x30, second.HinsiInfo[19]) << "the row's form";
  EXPECT_EQ(1, second.EnchoLen) << "the row's ending";
  EXPECT_EQ(0x20, second.Route) << "a predicate";
  // The stops: 雨 | 勉強 | できる | 空, relative to the focused clause.
  EXPECT_EQ(0, engine_.KanaStopTbl[1]);
  EXPECT_EQ(6, engine_.KanaStopTbl[2]);
  EXPECT_EQ(10, engine_.KanaStopTbl[3]);
  EXPECT_EQ(12, engine_.KanaStopTbl[4]);
  EXPECT_EQ(4, engine_.MentionStopTbl[2]);
  EXPECT_EQ(10, engine_.MentionStopTbl[3]);
  EXPECT_EQ(12, engine_.CurMentionLen);
  // The later clause's table entries moved with it; the new one is clear.
  EXPECT_EQ(11, engine_.CatPostbl[1]);
  EXPECT_EQ(0, engine_.CatPostbl[2]);
  EXPECT_EQ(12, engine_.CatPostbl[3]);
  EXPECT_EQ(u"空", std::u16string(reinterpret_cast<const char16_t*>(engine_.MentionString + 2 + 10), 1));
  EXPECT_EQ(0x80, engine_.WordInfo[3].HinsiInfo[13]);
}

TEST_F(DivideTest, NothingIsDividedUnlessLearningAllowsTheTypeThoughACheckReportsIt) {
  DekiWords();
  Compose({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun}});
  const auto before = EngineBytes(engine_, B());
  EXPECT_EQ(1, B().RepDivideMain());
  EXPECT_EQ(before, EngineBytes(engine_, B())) << "every flag 0: a new user";
  WORD type = 0;
  EXPECT_EQ(0, Check(1, &type, 1)) << "learned types only";
  EXPECT_EQ(1, Check(1, &type, 0));
  EXPECT_EQ(5, type);
  EXPECT_EQ(before, EngineBytes(engine_, B())) << "a check-only trial is undone";
  const KUGIRIMAE_INFO& k = *B().m_pKugirimaeInfo;
  EXPECT_EQ(4, k.nPostYomiLen) << "ﾃﾞｷﾙ is split off";
  EXPECT_EQ(3, k.nPostStemLen);
  EXPECT_EQ(1, k.nPostFuzoLen);
}

TEST_F(DivideTest, AShortAncillaryReadingIsNeverDivided) {
  DekiWords();
  const struct {
    const char* what;
    Clause clause;
    int divided;
  } cases[] = {
      {"見るとき: ﾙﾄｷ, 3 bytes", {u"ﾐﾙﾄｷ", u"見るとき", 1, 1, kMiru}, 1},
      {"夏とき: ﾄｷ, 2 bytes", {u"ﾅﾂﾄｷ", u"夏とき", 2, 1, kNoun}, 0},
      {"見る: ﾙ, 1 byte", {u"ﾐﾙ", u"見る", 1, 1, kMiru}, 0},
  };
  for (const auto& c : cases) {
    Compose({c.clause});
    engine_.WordInfo[1].EnchoLen = c.clause.pos == kMiru ? 1 : 0;
    for (int t = 1; t < 17; ++t) Allow({t});
    const auto before = EngineBytes(engine_, B());
    WORD type = 0;
    EXPECT_EQ(c.divided, Check(1, &type, 1)) << c.what;
    EXPECT_EQ(before, EngineBytes(engine_, B())) << c.what;
    if (c.divided) {
      EXPECT_EQ(6, type) << c.what;
    }
  }
}

TEST_F(DivideTest, ItadakeIsNotDividedBeforeNi) {
  Word(u"ｲﾀﾀﾞｹ", u"いただけ", UserPos(33));
  Install();
  const Pos sahen = kSahenNoun;
  for (const auto& [reading, want] :
       std::vector<std::pair<std::u16string, int>>{{u"ｺﾞｻﾝｶｲﾀﾀﾞｹﾙ", 1}, {u"ｺﾞｻﾝｶｲﾀﾀﾞｹﾆ", 0}}) {
    Compose({{reading, u"ご参加いただけ", 5, 3, sahen}});
    Allow({2});
    WORD type = 0;
    const int r = Check(1, &type, 1);
    EXPECT_EQ(want, r);
    if (r) {
      EXPECT_EQ(2, type);
    }
  }
}

TEST_F(DivideTest, ASecondHalfThatCouldBeDividedAgainUndoesTheWholeDivision) {
  // 勉強できるように: the second half できるように hides よう as well.
  DekiWords();
  Word(u"ﾖｳ", u"よう", UserPos(39));
  Install();
  Compose({{u"ﾍﾞﾝｷｮｳﾃﾞｷﾙﾖｳﾆ", u"勉強できるように", 6, 2, kSahenNoun}});
  Allow({5, 13});
  const auto before = EngineBytes(engine_, B());
  // The first division by itself: できるように is one clause that parses.
  WORD type = 0;
  ASSERT_EQ(1, Check(1, &type, 1));
  ASSERT_EQ(5, type);
  EXPECT_EQ(1, B().RepDivideMain());
  EXPECT_EQ(std::vector<DWORD>{kDivNever}, Ids(1));
  EXPECT_EQ(u"雨勉強できるように", Notation());
  EXPECT_EQ(1, engine_.CurBunsetuNum);
  // Apart from the mark the tables are as they were, and a later pass
  // leaves the marked clause alone.
  engine_.WordInfo[1].BunRep.Ids.clear();
  EXPECT_EQ(before, EngineBytes(engine_, B()));
  engine_.WordInfo[1].BunRep.Ids = {kDivNever};
  const auto marked = EngineBytes(engine_, B());
  EXPECT_EQ(1, B().RepDivideMain());
  EXPECT_EQ(marked, EngineBytes(engine_, B()));
}

TEST_F(DivideTest, TheShiftRefusesWhenTheTablesHoldNoRoomForTheLastStop) {
  DekiWords();
  // Three leading clauses and a conversion whose stops end at entry 99 or
  // 100 of the 101-entry tables: the shift moves the last stop one on.
  for (const auto& [clauses, room] : std::vector<std::pair<int, int>>{{99, 1}, {100, 0}}) {
    std::vector<Clause> many(clauses, Clause{u"ｱ", u"亜"});
    Clauses(many, 3);
    ASSERT_EQ(1, B().BunInitPointer());
    B().BunSetConvEngInfo();
    B().m_nCurPar = 3;
    ASSERT_EQ(clauses, B().m_nTopPar + *B().m_pnParNum);
    const short lastStop = engine_.KanaStopTbl[clauses];
    const auto before = EngineBytes(engine_, B());
    EXPECT_EQ(room, B().RepDivShiftRestBunsetuBackward()) << "top + count = " << clauses;
    if (room) {
      EXPECT_EQ(lastStop, engine_.KanaStopTbl[clauses + 1]) << "the last stop moved on";
    } else {
      EXPECT_EQ(before, EngineBytes(engine_, B())) << "nothing moved";
    }
  }
}

TEST_F(DivideTest, AClauseAtTheEndOfFullTablesIsMarkedNeverToBeDivided) {
  DekiWords();
  std::vector<Clause> many(100, Clause{u"ｱ", u"亜"});
  Clauses(many, 1);
  ASSERT_EQ(1, B().BunInitPointer());
  B().BunSetConvEngInfo();
  B().RepCommonInitSpdData();
  EXPECT_EQ(1, B().RepDivideMain());
  EXPECT_TRUE(Ids(98).empty());
  EXPECT_EQ(std::vector<DWORD>{kDivNever}, Ids(99));
}

TEST_F(DivideTest, AJoinIsOnlyTriedAndASahenNounJoinedToAVerbIsASahenVerb) {
  Install();
  std::unique_ptr<BUNSETU_INFO_BACK> back(new BUNSETU_INFO_BACK());
  B().m_pBunsetuBack = back.get();
  // 雨 | が: one clause whose particle parses; the tables stay as they were.
  Compose({{u"ﾌﾙ", u"降る", 1, 1, {{15, 0x80}, {17, 0x01}, {19, 0x30}}}, {u"ｱﾒ", u"雨"}, {u"ｶﾞ", u"が"}});
  auto before = EngineBytes(engine_, B());
  EXPECT_EQ(1, B().RepConnectChechkMain(2));
  EXPECT_EQ(before, EngineBytes(engine_, B()));
  // 勉強 | する joined.
  Compose({{u"ﾍﾞﾝｷｮｳ", u"勉強", 6, 2, kSahenNoun},
           {u"ｽﾙ", u"する", 1, 1, {{15, 0x08}, {19, 0x30}}},
           {u"ｿﾗ", u"空"}});
  before = EngineBytes(engine_, B());
  B().RepConnectChechkMain(1);
  EXPECT_EQ(before, EngineBytes(engine_, B())) << "whatever the parse says";
  B().RepDivPushPopWordInfo(back.get(), 1);
  EXPECT_EQ(1, B().RepCnnShiftRestBunsetuForward(1));
  EXPECT_EQ(1, B().RepCnnSetNewInfo(1));
  const HTBL2& w = engine_.WordInfo[1];
  EXPECT_EQ(0x20, w.HinsiInfo[15]);
  EXPECT_EQ(0, w.HinsiInfo[13]);
  EXPECT_EQ(0x20, w.HinsiInfo[19]);
  EXPECT_EQ(0x80, w.Route);
  EXPECT_EQ(2, w.FuzoYomiLen);
  EXPECT_EQ(u"雨勉強する空", Notation());
  EXPECT_EQ(2, engine_.CurBunsetuNum);
  EXPECT_EQ(8, engine_.KanaStopTbl[2]);
  EXPECT_EQ(0x80, engine_.WordInfo[2].HinsiInfo[13]) << "空 moved up";
  B().RepDivPushPopWordInfo(back.get(), 0);
  B().m_pBunsetuBack = nullptr;
}

}  // namespace
