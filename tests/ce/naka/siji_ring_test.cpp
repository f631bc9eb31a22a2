// The ring of decided clauses: slots and sentence numbers, the string
// stores that never wrap a string (nor write over the oldest one in use),
// the commits that fill it, and the bracket around a resolution pass.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ce/naka/siji.h"
#include "context_fixture.h"

namespace ctxtest {
namespace {

// A clause of `n` reading bytes of `c` and a notation of n units.
struct ClauseBytes {
  std::string reading, attributes;
  std::u16string notation;
  HTBL2 word;
  // The record gets pointers into this object's own strings, so the object must outlive the
  // hand-over and its strings must not be resized before it. Lengths are in bytes, hence the
  // doubled count of notation units.
  CBunsetuData Data() {
    CPUChar y, a, h;
    y.Set(reinterpret_cast<unsigned char*>(reading.data()), static_cast<short>(reading.size()));
    a.Set(reinterpret_cast<unsigned char*>(attributes.data()), static_cast<short>(attributes.size()));
    h.Set(reinterpret_cast<unsigned char*>(notation.data()), static_cast<short>(2 * notation.size()));
    CBunsetuData d;
    d.SetData(y, a, h, word);
    return d;
  }
};
// The notation takes twice the bytes of the reading, so it is the notation store that fills first:
// Made(100) needs 100 bytes of reading and 200 of notation.
ClauseBytes Made(int n, char c = '\xB1') {
  return {std::string(n, c), std::string(n, '\x01'), std::u16string(n, u'亜'), HTBL2()};
}

TEST(ClauseRingStoreTest, AStringNeverWrapsNorReachesTheOldestInUse) {
  const struct {
    const char* what;
    short head, tail, n;
    // Equal head and tail mean an empty store, so a string must end strictly before the end at 500
    // and, after a wrap, strictly before the head. From 400, 99 bytes end at 499 and stay, while
    // 100 restart at 0. With the head at 300, 200 bytes fit at 0; with the head at 200 they would
    // end on it and are refused.
    short at;  // -1 refused
  } cases[] = {
      {"reaching the end starts again at 0", 400, 400, 100, 0},
      {"short of the end stays", 400, 400, 99, 400},
      {"an empty store refuses 500 bytes", 0, 0, 500, -1},
      {"and takes 499", 0, 0, 499, 0},
      {"no wrap over the oldest string at 0", 0, 400, 200, -1},
      {"a wrap below the oldest string", 300, 400, 200, 0},
      {"a wrap that would reach it", 200, 400, 200, -1},
  };
  for (const auto& c : cases) {
    CRingUCharBuf store;
    store.m_sHead = c.head;
    store.m_sTail = c.tail;
    EXPECT_EQ(c.at, store.CheckTail(c.n)) << c.what;
  }
}

class ClauseRingTest : public ContextTest {
 protected:
  CRingBunsetuBuf ring_{&engine_, &analysis_};

  // The tail is the next free slot, so the distance from the head is the number of clauses held.
  int Stored() const { return CRingShort::Distance(ring_.m_sHead, ring_.m_sTail); }
  // Needs a ring that is not empty: the slot before the tail is taken without a check.
  CBunsetuData& Newest() { return *ring_.GetPBD(CRingShort{CRingShort::Prev(ring_.m_sTail)}); }

  // Clauses of the committed sentence (KAI) or of the commit (DEC).
  void Decided(const std::vector<std::u16string>& readings) {
    std::vector<Clause> clauses;
    for (const auto& r : readings) clauses.push_back({r, r});
    // Has to come first, because the loop below copies each KAI_WordInfo entry into the DEC_
    // table.
    Committed(clauses);
    CConvertEngine& ce = engine_;
    short kana = 0, mention = 0;
    // The stop tables hold running byte offsets with a leading 0, so clause i lies between entries
    // i and i + 1. Two clauses of one kana each give 0, 1, 2 for the reading and 0, 2, 4 for the
    // notation.
    ce.DEC_KanaStopTbl[0] = ce.DEC_MentionStopTbl[0] = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
      const std::string y = Yomi(readings[i]);
      std::memcpy(ce.DEC_KanaString + kana, y.data(), y.size());
      std::memset(ce.DEC_KanaAttribute + kana, 1, y.size());
      std::memset(ce.KAI_KanaAttribute + kana, 1, y.size());
      kana = static_cast<short>(kana + y.size());
      std::memcpy(ce.DEC_MentionString + mention, readings[i].data(), 2 * readings[i].size());
      mention = static_cast<short>(mention + 2 * readings[i].size());
      ce.DEC_KanaStopTbl[i + 1] = kana;
      ce.DEC_MentionStopTbl[i + 1] = mention;
      ce.DEC_WordInfo[i] = ce.KAI_WordInfo[i];
    }
  }
};

// Of the 40 slots one stays free, so that a full ring differs from an empty one. The 40 notations
// take only 160 bytes together, so here the slots run out and not the string stores.
TEST_F(ClauseRingTest, AFortiethClauseDropsTheOldest) {
  std::vector<ClauseBytes> clauses;
  for (int i = 0; i < 40; ++i) clauses.push_back(Made(2, static_cast<char>('\xB1' + i)));
  for (int i = 0; i < 39; ++i) ASSERT_EQ(1, ring_.Set(clauses[i].Data()));
  EXPECT_EQ(39, Stored());
  EXPECT_EQ(0, ring_.AddTail(clauses[39].Data())) << "full";
  // Unlike AddTail, which refuses when the ring is full, Set drops the oldest clause until the new
  // one fits.
  ASSERT_EQ(1, ring_.Set(clauses[39].Data()));
  EXPECT_EQ(39, Stored());
  EXPECT_EQ('\xB2', static_cast<char>(ring_.GetPBD(CRingShort{ring_.m_sHead})->pucYomi[0]));
  EXPECT_EQ(0, std::memcmp(Newest().pucYomi, clauses[39].reading.data(), 2));
  // In a full ring the slot before the head is the free one at the tail, so it must not count as
  // in use.
  EXPECT_EQ(0, ring_.CheckCategory(CRingShort{CRingShort::Prev(ring_.m_sHead)}));
  EXPECT_EQ(1, ring_.CheckCategory(CRingShort{ring_.m_sHead}));
}

TEST_F(ClauseRingTest, OldClausesMakeRoomAndTheOthersKeepTheirBytes) {
  // Notations of 150 bytes: three fit a store; a fourth starts again at 0
  // once the two oldest made room there.
  std::vector<ClauseBytes> clauses;
  for (int i = 0; i < 7; ++i) {
    clauses.push_back(Made(75, static_cast<char>('\xB1' + i)));
    // Each clause gets its own character, since with equal notations a string written over by a
    // later one would still compare equal.
    clauses.back().notation.assign(75, static_cast<char16_t>(u'亜' + i));
  }
  for (ClauseBytes& c : clauses) {
    ASSERT_EQ(1, ring_.Set(c.Data()));
    // Checking after each Set shows damage at the step that causes it. The first reading byte,
    // 0xB1 + i, tells which source clause a slot holds, whatever was dropped before.
    for (short p = ring_.m_sHead; p != ring_.m_sTail; p = CRingShort::Next(p)) {
      const CBunsetuData* d = ring_.GetPBD(CRingShort{p});
      const int i = static_cast<unsigned char>(d->pucYomi[0]) - 0xB1;
      ASSERT_GE(i, 0);
      ASSERT_LT(i, 7);
      EXPECT_EQ(0, std::memcmp(d->pucHyoki, clauses[i].notation.data(), 150)) << i;
      EXPECT_EQ(0, std::memcmp(d->pucYomi, clauses[i].reading.data(), 75)) << i;
    }
  }
  // Three notations lie at 0, 150 and 300. The fourth would end at 600, so it goes to 0 and ends
  // at 150; dropping one clause leaves the head at 150, still touched, so a second goes too. The
  // seventh meets the same layout and again leaves two.
  EXPECT_EQ(2, Stored());
}

// An emptied ring takes the longest clause wherever its stores stood.
TEST_F(ClauseRingTest, AnEmptiedRingTakesTheLongestClause) {
  ClauseBytes first = Made(125), longest = Made(127);
  ASSERT_EQ(1, ring_.Set(first.Data()));
  ASSERT_EQ(1, ring_.DelHead());
  // The first clause left the notation store at 250. From there 254 bytes would end at 504, and
  // from 0 they would run past 250, so this succeeds only if an emptied ring no longer counts the
  // old positions. AddTail is used because it cannot help itself by dropping clauses.
  EXPECT_EQ(1, ring_.AddTail(longest.Data()));
  EXPECT_EQ(254, Newest().byHyokiLen);
}

TEST_F(ClauseRingTest, CommitsShareASentenceUntilOneEndsIt) {
  Decided({u"ｱ", u"ｲ", u"ｳ"});
  // AddKAI leaves the sentence open, so the next commit goes on with the same number. The
  // arguments act as a first clause and an end that is not included: 0, 3 stores three clauses and
  // 5, 5 none.
  ring_.AddKAI(0, 3);
  Decided({u"ｴ", u"ｵ"});
  ring_.AddKAI(0, 2);
  Decided({u"ｶ｡"});
  // The clause is still stored under number 0; the number moves on only after it, as the next
  // clause shows.
  ring_.AddDEC(0, 1);
  ASSERT_EQ(6, Stored());
  for (short p = ring_.m_sHead; p != ring_.m_sTail; p = CRingShort::Next(p))
    EXPECT_EQ(0, ring_.GetPBD(CRingShort{p})->sBunNo) << p;
  Decided({u"ｷ"});
  ring_.AddKAI(0, 1);
  EXPECT_EQ(1, Newest().sBunNo);
  // A commit that ends a sentence with no clause to store still closes it.
  ring_.AddDEC(5, 5);
  EXPECT_EQ(7, Stored());
  EXPECT_EQ(2, ring_.m_sBunNo);
  // The record of a stored clause.
  EXPECT_EQ(1, Newest().byYomiLen);
  EXPECT_EQ(2, Newest().byHyokiLen);
  EXPECT_EQ(u'ｷ', *reinterpret_cast<const char16_t*>(Newest().pucHyoki));
}

TEST_F(ClauseRingTest, UndoTakesOutWhatAPassStored) {
  ClauseBytes c = Made(10);
  ring_.Set(c.Data());
  const short tail = ring_.m_sTail, bunNo = ring_.m_sBunNo, yomiTail = ring_.m_YomiBuf.m_sTail;
  ring_.SaveState();
  for (int i = 0; i < 4; ++i) ring_.Set(c.Data());
  // Plays the part of a pass that moved the sentence number, which the undo must restore along
  // with the slots and the string stores.
  ring_.m_sBunNo = 7;
  EXPECT_EQ(1, ring_.UndoState());
  EXPECT_EQ(tail, ring_.m_sTail);
  EXPECT_EQ(bunNo, ring_.m_sBunNo);
  EXPECT_EQ(yomiTail, ring_.m_YomiBuf.m_sTail);
  EXPECT_EQ(0, ring_.UndoState()) << "nothing stored since";

  // A pass that dropped the first clause it stored empties the ring: no
  // slot may point at strings written over.
  ring_.SaveState();
  // The kept notation ends at 20, so two big ones reach 420 and the third restarts at 0, ending at
  // 200. That drops the kept clause and also the first one stored since SaveState, so the saved
  // state can no longer be restored.
  ClauseBytes big = Made(100);
  for (int i = 0; i < 4; ++i) ring_.Set(big.Data());
  EXPECT_EQ(1, ring_.UndoState());
  EXPECT_TRUE(ring_.IsEmpty());
  EXPECT_EQ(1, ring_.Set(big.Data()));
}

TEST_F(ClauseRingTest, APassClosesTheOpenSentenceUnlessItEndsWithAComma) {
  const struct {
    char last;
    short preKaku;
    int closed;
  } cases[] = {{'\xA4', 0, 0}, {',', 0, 0}, {'\xA1', 0, 1}, {'\xB1', 0, 1}, {'\xA1', 1, 0}};
  for (const auto& c : cases) {
    // A new ring for each case, since the expected sentence number counts from 0.
    CRingBunsetuBuf ring(&engine_, &analysis_);
    EXPECT_EQ(0, ring.CheckPreKakuFlg()) << "empty";
    ClauseBytes clause = Made(3);
    clause.reading.back() = c.last;
    ring.Set(clause.Data());
    // With the flag set the sentence stays open even after 0xA1, which closes it when the flag is
    // 0.
    engine_.PreKakuFlg = c.preKaku;
    EXPECT_EQ(c.closed, ring.CheckPreKakuFlg()) << int{static_cast<unsigned char>(c.last)};
    EXPECT_EQ(c.closed, ring.m_sBunNo);
    // A closed sentence is not closed again.
    EXPECT_EQ(0, ring.CheckPreKakuFlg());
  }
}

}  // namespace
}  // namespace ctxtest

namespace ctxtest {
namespace {

// Clauses stored as a commit stores them: the reading with its stem, in
// the sentence the ring is in.
class ClauseRingWalkTest : public ::testing::Test {
 protected:
  CRingBunsetuBuf ring_{nullptr, nullptr};
  // A deque, because adding at its end leaves earlier elements in place; a vector could move the
  // strings while pointers to their bytes are in use.
  std::deque<std::string> readings_;
  std::deque<std::u16string> notations_;

  void Store(const std::u16string& reading, int stemBytes = -1) {
    readings_.push_back(Yomi(reading));
    notations_.push_back(reading);
    std::string& y = readings_.back();
    HTBL2 w;
    // The ancillary part is what follows the stem: six reading bytes with a stem of 5 give 1. A
    // stem of -1 means there is none.
    w.FuzoYomiLen = static_cast<BYTE>(stemBytes < 0 ? 0 : y.size() - stemBytes);
    CPUChar yv, av, hv;
    yv.Set(reinterpret_cast<unsigned char*>(y.data()), static_cast<short>(y.size()));
    av.Set(reinterpret_cast<unsigned char*>(y.data()), static_cast<short>(y.size()));
    hv.Set(reinterpret_cast<unsigned char*>(notations_.back().data()),
           static_cast<short>(2 * notations_.back().size()));
    CBunsetuData d;
    d.SetData(yv, av, hv, w);
    ASSERT_EQ(1, ring_.Set(d));
  }
  // Counts from the oldest clause and wraps after slot 39. With k equal to the number of clauses
  // it gives the tail, which serves as the open end of a window.
  CRingShort At(int k) const { return CRingShort{static_cast<short>((ring_.m_sHead + k) % 40)}; }
};

TEST_F(ClauseRingWalkTest, AClauseRanksByHowItEnds) {
  const struct {
    const char16_t* reading;
    int stem;
    int cls;
  } cases[] = {
      {u"ｶﾞｯｺｳﾊ", 5, 3},  {u"ﾄｳｷｮｳﾆ", 5, 1}, {u"ｶﾞｯｺｳﾄ", 5, 2},  {u"ｶﾞｯｺｳﾉ", 5, 0},
      {u"ｶﾞｯｺｳﾆﾊ", 5, 3}, {u"ｶﾞｯｺｳ､", 5, 2}, {u"ｶﾞｯｺｳﾊ､", 5, 3}, {u"ｶﾞｯｺｳｶﾗ", 5, 1},
      {u"ｶﾞｯｺｳﾃﾞｽ", 5, 3}, {u"ｶﾞｯｺｳﾃﾞﾊ", 5, 1},
  };
  for (const auto& c : cases) {
    ring_ = CRingBunsetuBuf(nullptr, nullptr);
    Store(c.reading, c.stem);
    // Keeps the tested clause from being the newest, a position that by itself can raise the rank
    // of a clause without ancillary words.
    Store(u"ｱ");  // a clause after it in the same sentence
    EXPECT_EQ(c.cls, ring_.GetSenkousiPoint(At(0))) << Yomi(c.reading);
  }
}

TEST_F(ClauseRingWalkTest, AClauseWithoutAncillaryWordsRanksByWhetherItEndsItsSentence) {
  Store(u"ｶﾞｯｺｳ");
  EXPECT_EQ(2, ring_.GetSenkousiPoint(At(0))) << "the newest";
  Store(u"ｱﾙ");
  EXPECT_EQ(0, ring_.GetSenkousiPoint(At(0))) << "a letter of the same sentence after it";
  // Set by hand, as no commit runs here to close the sentence; clauses stored from now on belong
  // to sentence 1.
  ring_.m_sBunNo = 1;
  Store(u"(ｱ");
  EXPECT_EQ(2, ring_.GetSenkousiPoint(At(1))) << "the next sentence after it";
  ring_.m_sBunNo = 1;
  Store(u"ｶﾞｯｺｳ");
  Store(u"(ｱ");
  EXPECT_EQ(2, ring_.GetSenkousiPoint(At(3))) << "a bracket after it";
  // Sentences back from the newest: the first clause of each.
  EXPECT_EQ(At(0).m_s, ring_.GetBunTou(At(2)).m_s);
  EXPECT_EQ(At(0).m_s, ring_.GetBunTou(At(0)).m_s) << "nothing before the oldest";
  // Counts sentences back from the current one: sentence 0 is one back while the ring is in
  // sentence 1.
  EXPECT_EQ(1, ring_.GetBunCount(At(0)));
  EXPECT_EQ(0, ring_.GetBunCount(At(2)));
}

TEST_F(ClauseRingWalkTest, AWindowIsTriedBestClassFirst) {
  // Classes 0, 3, 1, 2, 3, 1.
  for (const char16_t* r : {u"ｱﾉ", u"ｱﾊ", u"ｱﾆ", u"ｱﾄ", u"ｱｦ", u"ｱﾍ"}) Store(r, 1);
  const auto order = [&](int minClass) {
    std::vector<short> out;
    // The list holds slot numbers and ends with -1. They equal the offsets passed to At because a
    // new ring starts at slot 0.
    for (short* p = ring_.SetSenkousiOrder(At(0), At(6), minClass); *p != -1; ++p) out.push_back(*p);
    return out;
  };
  // Within a class the direction differs: the two of class 3 come oldest first (1, 4), the two of
  // class 1 newest first (5, 2).
  EXPECT_EQ((std::vector<short>{1, 4, 3, 5, 2, 0}), order(0));
  EXPECT_EQ((std::vector<short>{1, 4, 3, 5, 2}), order(1));
  EXPECT_EQ((std::vector<short>{1, 4}), order(3));
  EXPECT_EQ(std::vector<short>{}, [&] {
    std::vector<short> out;
    // Start and end are the same slot, so the list must be the terminator alone, with nothing left
    // from the calls before.
    for (short* p = ring_.SetSenkousiOrder(At(2), At(2), 0); *p != -1; ++p) out.push_back(*p);
    return out;
  }()) << "an empty window";
}

}  // namespace
}  // namespace ctxtest
