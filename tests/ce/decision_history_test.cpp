/*
 * Tests CDecisionHistory, which copies a ring of clause records and numbers them backwards from
 * the newest, clause 0. HistoryBlock builds the rings, oldest clause first. Searches walk from a
 * start number towards older clauses and return the number found or -1; status and clause count of
 * the last search are kept in the history and read separately. A match or connection may span
 * several clauses, and such a run starts at an older clause and proceeds to lower numbers. The
 * connection checks likewise leave a break flag behind for GetBreakFlag.
 */
#include "ce/decision_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history_block.h"
#include "reading_text.h"

namespace {

using quibtest::Clause;
using quibtest::HistoryBlock;
using quibtest::R;
using quibtest::Record;
using quibtest::U;

constexpr int kWhole = CDecisionBunsetu::kCmpWhole;
constexpr int kNone = 0;  // no part-of-speech bits: kana decide particles

// The first notation unit of clause n, or 0 when it cannot be fetched.
char16_t FirstUnit(CDecisionHistory& history, int n) {
  // A failed fetch becomes 0, a unit that none of the test notations contains, so tables of
  // expected units can use 0 for a missing clause.
  CDecisionBunsetu view;
  if (!history.GetDecisionBunsetu(n, &view)) return 0;
  return view.GetMentionString()[0];
}

// Missing romaji is passed as an empty string of length 0, not as a null pointer. start is the
// clause at which the search begins; lower numbers are not looked at.
int Search(CDecisionHistory& history, const std::u16string& reading, int flags,
           const char* romaji = nullptr, int start = 0) {
  const std::string r = R(reading);
  const int romajiLength = romaji ? static_cast<int>(std::strlen(romaji)) : 0;
  return history.SearchByYomiRomaji(U(r), static_cast<int>(r.size()), U(romaji ? romaji : ""),
                                    romajiLength, nullptr, start, flags);
}

TEST(DecisionHistoryTest, ConstructionAndFetchingByIndex) {
  // Set to 1 first, so that the 0 expected below has to be written by the constructor.
  int ok = 1;
  CDecisionHistory none(nullptr, 0, &ok);
  EXPECT_EQ(ok, 0);

  HistoryBlock invalid;
  invalid.Add({u"ｱ", u"亜"});
  // The block still holds a clause; the cleared flag alone makes the constructor refuse it. The
  // empty block further down is valid and is accepted.
  invalid.get()->dwValid = 0;
  ok = 1;
  CDecisionHistory refused(invalid.get(), 0, &ok);
  EXPECT_EQ(ok, 0);
  CDecisionBunsetu view;
  EXPECT_EQ(refused.GetDecisionBunsetu(0, &view), 0);

  HistoryBlock empty;
  ok = 1;
  CDecisionHistory nothing(empty.get(), 0, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(nothing.GetDecisionBunsetu(0, &view), 0);
  EXPECT_EQ(Search(nothing, u"ｱ", 0), -1);

  // 600 clauses whose notation is 一 + their age, the newest last.
  HistoryBlock block;
  for (int i = 0; i < 600; ++i) block.Add({u"ｱ", std::u16string(1, char16_t(0x4E00 + i))});
  ok = 1;
  CDecisionHistory history(block.get(), 0, &ok);
  ASSERT_EQ(ok, 1);
  // The history's copy does not follow the block.
  block.get()->Ring[8] = 0x30;
  // Clause n is the one added as number 599 - n, so clause 500 carries unit 0x4E00 + 99. The
  // numbers jump far back, to the newest and to neighbours, because a fetch must give the same
  // clause whichever one was fetched before.
  const struct {
    int n;
    char16_t unit;
  } walk[] = {{500, 0x4E00 + 99},
              {0, 0x4E00 + 599},
              {499, 0x4E00 + 100},
              {498, 0x4E00 + 101},
              {1, 0x4E00 + 598},
              {599, 0x4E00},
              {600, 0},
              {2048, 0},
              {-1, 0},
              {3, 0x4E00 + 596}};
  for (const auto& w : walk) EXPECT_EQ(FirstUnit(history, w.n), w.unit) << "clause " << w.n;
  // This overload returns an object that the caller has to delete, or nullptr when there is no
  // such clause.
  std::unique_ptr<CDecisionBunsetu> owned(history.GetDecisionBunsetu(7));
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->GetIndex(), 7);
  EXPECT_EQ(history.GetDecisionBunsetu(600), nullptr);
}

TEST(DecisionHistoryTest, ARecordWrappingAroundTheRingIsUnreadable) {
  HistoryBlock block;
  tag_DecData* b = block.get();
  // An older record ending 10 bytes before the ring's end, then a newest
  // one of 20 bytes whose first half lies at the ring's end and second half
  // at its start.
  const auto older = Record({u"ｱ", u"亜"});
  const auto newest = Record({u"ｲｲ", u"いい天気"});
  ASSERT_EQ(newest.size(), 20u);
  const DWORD end = DECDATA_RING_SIZE - 10;
  std::memcpy(b->Ring + end - older.size(), older.data(), older.size());
  std::memcpy(b->Ring + end, newest.data(), 10);
  std::memcpy(b->Ring, newest.data() + 10, 10);
  // The next write would go behind the second half, at offset 10. Together with the wrapped flag
  // this makes the bytes at the ring's end count as older data.
  b->dwWritePos = 10;
  b->dwFlags = DECDATA_FLAG_WRAPPED;
  int ok = 1;
  CDecisionHistory history(b, 0, &ok);
  ASSERT_EQ(ok, 1);
  CDecisionBunsetu view;
  // A view needs its record in one piece, which this one is not. Its length can still be stepped
  // over, so clause 1 stays within reach.
  EXPECT_EQ(history.GetDecisionBunsetu(0, &view), 0);
  EXPECT_EQ(FirstUnit(history, 1), u'亜');
  EXPECT_EQ(Search(history, u"ｱ", 0), -1) << "a search stops at the clause it cannot read";
  EXPECT_EQ(Search(history, u"ｱ", 0, nullptr, 1), 1);
}

TEST(DecisionHistoryTest, ASearchGivesUpAtTheEleventhInconsistentClause) {
  // The good clause is the oldest, so its number equals the count of bad ones before it. After ten
  // bad clauses the search still reaches clause 10; the eleventh ends it one step before clause
  // 11.
  for (int bad : {10, 11}) {
    HistoryBlock block;
    block.Add({u"ｶﾞｯｺｳ", u"学校"});
    for (int i = 0; i < bad; ++i) block.Add({u"ｱ", u"亜", -1, 0, -1, 0});  // kind 0
    int ok = 1;
    CDecisionHistory history(block.get(), 0, &ok);
    EXPECT_EQ(Search(history, u"ｶﾞｯ", 0), bad == 10 ? 10 : -1) << bad << " inconsistent clauses";
  }
}

TEST(DecisionHistoryTest, SearchesByReadingRomajiAndNotation) {
  HistoryBlock block;
  // Added oldest first, so ｷｮｳﾊ becomes clause 3, ｲｲﾃﾝｷ 2, ﾄｳｷｮｳ 1 and ｶﾞｯｺｳ 0.
  block.Add({u"ｷｮｳﾊ", u"今日は", 3, 0, 2})
      .Add({u"ｲｲﾃﾝｷ", u"いい天気"})
      .Add({u"ﾄｳｷｮｳ", u"Tokyo"})
      .Add({u"ｶﾞｯｺｳ", u"学校"});
  int ok = 1;
  CDecisionHistory history(block.get(), 0, &ok);
  // ｷｮｳ ends exactly at the stem of ｷｮｳﾊ, which already counts as a full match with status 0.
  // ｷｮｳﾊｲｲ uses up clause 3 and goes on into clause 2, where it stops inside ｲｲﾃﾝｷ: status 1, two
  // clauses. A failed search resets the status to -1 and the count to 0.
  const struct {
    const char* name;
    std::u16string reading;
    int flags;
    const char* romaji;
    int found;
    int status;
    int count;
  } cases[] = {
      {"a prefix of the newest", u"ｶﾞｯ", 0, nullptr, 0, 1, 1},
      {"a whole stem", u"ｷｮｳ", 0, nullptr, 3, 0, 1},
      {"across two clauses", u"ｷｮｳﾊｲｲ", kWhole, nullptr, 3, 1, 2},
      {"across two clauses, exactly", u"ｷｮｳﾊｲｲﾃﾝｷ", kWhole, nullptr, 3, 0, 2},
      {"across two clauses without the flag", u"ｷｮｳﾊｲｲ", 0, nullptr, -1, -1, 0},
      {"romaji against a notation", u"ﾄｰｸ", 0, "tok", 1, 1, 1},
      {"romaji with a kana byte", u"ﾄｰｸ", 0, "to\xB8", -1, -1, 0},
      {"nothing", u"ﾅｲ", 0, "nai", -1, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search(history, c.reading, c.flags, c.romaji), c.found) << c.name;
    EXPECT_EQ(history.GetLastSearchStatus(), c.status) << c.name;
    EXPECT_EQ(history.GetLastSearchWordNum(), c.count) << c.name;
  }
  EXPECT_EQ(Search(history, u"ｶﾞｯ", 0, nullptr, 1), -1) << "from clause 1 on";
  EXPECT_EQ(Search(history, u"ｶﾞｯ", 0, nullptr, 2048), -1);

  EXPECT_EQ(history.SearchByHyoki(u"いい", 2, 0, 0), 2);
  EXPECT_EQ(history.GetLastSearchStatus(), 1);
  // いい is just the beginning of いい天気, so refusing prefixes leaves no match.
  EXPECT_EQ(history.SearchByHyoki(u"いい", 2, 0, CDecisionBunsetu::kCmpNoPrefix), -1);
  const std::string kyou = R(u"ｷｮｳ");
  EXPECT_EQ(history.SearchByYomiHyoki(U(kyou), 3, u"今日", 2, 0, 0), 3);
  EXPECT_EQ(history.SearchByYomiHyoki(U(kyou), 3, u"京", 1, 0, 0), -1);
}

TEST(DecisionHistoryTest, ARunOfClausesHasAtMostFifteen) {
  HistoryBlock block;
  for (int i = 0; i < 16; ++i) block.Add({u"ｱ", u"亜"});
  int ok = 1;
  CDecisionHistory history(block.get(), 0, &ok);
  // Fifteen kana need the clauses 14 to 0, so the run starts at 14. Sixteen would start at clause
  // 15, which exists, but the run would be one clause too long.
  EXPECT_EQ(Search(history, std::u16string(15, u'ｱ'), kWhole), 14);
  EXPECT_EQ(history.GetLastSearchWordNum(), 15);
  EXPECT_EQ(Search(history, std::u16string(16, u'ｱ'), kWhole), -1);
}

// A history of the given clauses, oldest first: clause 0 is the last.
class Connections : public ::testing::Test {
 protected:
  // Replaces the block and the history of the previous call, so a reference returned earlier must
  // not be used after the next Build.
  CDecisionHistory& Build(const std::vector<Clause>& clauses, int source = 0) {
    block_ = std::make_unique<HistoryBlock>();
    for (const Clause& c : clauses) block_->Add(c);
    int ok = 1;
    history_ = std::make_unique<CDecisionHistory>(block_->get(), source, &ok);
    EXPECT_EQ(ok, 1);
    return *history_;
  }

  std::unique_ptr<HistoryBlock> block_;
  std::unique_ptr<CDecisionHistory> history_;
};

TEST_F(Connections, ForwardRunsOfClauses) {
  const Clause book{u"ﾎﾝ", u"本"};
  const Clause wa{u"ﾊ", u"は", -1, 0, -1, 1, kNone};
  const Clause no{u"ﾉ", u"の", -1, 0, -1, 1, kNone};
  const Clause http{u"http", u"http"};
  const Clause dotted{u".jp", u".jp"};
  const Clause open{u"(", u"("};
  const Clause close{u")", u")"};
  const Clause stop{u"ﾎﾝ｡", u"本。", 2, 0, 1};
  // s is the oldest clause of the run and n its length, so s = 2, n = 3 covers the clauses 2, 1
  // and 0. A run that ends in a particle gives 0; a は in the middle lowers the result to 1, a の
  // does not. The break flag is independent of the result: a full stop behind the last clause sets
  // it while the run still gives 2.
  const struct {
    const char* name;
    std::vector<Clause> clauses;  // oldest first
    int s;
    int n;
    int result;
    int breakFlag;
  } cases[] = {
      {"two nouns", {book, book}, 1, 2, 2, 0},
      {"a noun and a particle", {book, wa}, 1, 2, 0, 0},
      {"a particle alone", {wa}, 0, 1, 0, 0},
      {"の alone", {no}, 0, 1, 0, 0},
      {"through a particle", {book, wa, book}, 2, 3, 1, 0},
      {"through の", {book, no, book}, 2, 3, 2, 0},
      {"an address", {http, dotted}, 1, 2, 2, 0},
      {"a dot inside a stem", {book, dotted}, 1, 2, 0, 1},
      {"brackets around a word", {open, book, close}, 2, 3, 2, 1},
      {"a closing bracket first", {close, book}, 1, 2, 0, 1},
      {"a full stop behind a first clause", {stop, book}, 1, 2, 0, 1},
      {"a full stop behind the last clause", {book, stop}, 1, 2, 2, 1},
      {"more clauses than are there", {book, book}, 1, 3, 0, 1},
      {"sixteen clauses", {book}, 15, 16, 0, 1},
      {"no clauses", {book}, 0, 0, 2, 0},
  };
  for (const auto& c : cases) {
    CDecisionHistory& history = Build(c.clauses);
    EXPECT_EQ(history.ChkConnectionForward(c.s, c.n, 0), c.result) << c.name;
    EXPECT_EQ(history.GetBreakFlag(), c.breakFlag) << c.name;
  }
}

TEST_F(Connections, BackwardRunsAndLengths) {
  const Clause book{u"ﾎﾝ", u"本"};
  const Clause wa{u"ﾊ", u"は", -1, 0, -1, 1, kNone};
  // は is the oldest and thus clause 3. Going back from clause 0, three clauses stay among the
  // nouns and the fourth reaches the particle.
  CDecisionHistory& history = Build({wa, book, book, book});
  EXPECT_EQ(history.ChkConnectionBackward(0, 3), 2);
  EXPECT_EQ(history.ChkConnectionBackward(0, 4), 0) << "ends in a particle";
  EXPECT_EQ(history.GetBreakFlag(), 0);
  EXPECT_EQ(history.GetBackwardConnectionLen(0, 1), 1);
  EXPECT_EQ(history.GetBackwardConnectionLen(2, 1), 1);

  CDecisionHistory& books = Build({book, book, book, book});
  EXPECT_EQ(books.GetBackwardConnectionLen(1, 1), 2) << "clauses 1 and 2";
  EXPECT_EQ(books.GetBackwardConnectionLen(1, 0), 1) << "the committed history asks for one";
  // Forward runs go towards clause 0, so from clause 3 at most the four clauses 3, 2, 1 and 0 can
  // follow, and from clause 2 three.
  EXPECT_EQ(books.GetForwardConnectionLen(3, 1, 0, 1, 0), 4);
  EXPECT_EQ(books.GetForwardConnectionLen(3, 4, 0, 0, 0), 4);
  CDecisionHistory& learned = Build({book, book, book}, CDecisionBunsetu::kSourceLearning);
  EXPECT_EQ(learned.GetForwardConnectionLen(2, 1, 0, 0, 0), 3);
}

TEST_F(Connections, TheReadingOfARunCutsOnlyItsLastClause) {
  CDecisionHistory& history = Build({{u"ｷｮｳﾊ", u"今日は", 3, 0, 2},
                                     {u"ﾃﾝｷｶﾞ", u"天気が", 3, 0, 2},
                                     {u"ｱﾒﾃﾞｽ", u"雨です", 2, 0, 1}});
  unsigned char buffer[64];
  // The readings take 4, 5 and 5 bytes, with a voiced mark counting as a byte of its own: 14
  // together.
  EXPECT_EQ(history.GetTotalKanaLen(2, 3, 100), 14);
  // The last argument limits the reading and is not the size of the buffer; the caller provides
  // enough room, including the closing zero that the string comparison relies on.
  EXPECT_EQ(history.GetTotalKanaString(2, 3, buffer, 100), 14);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), R(u"ｷｮｳﾊﾃﾝｷｶﾞｱﾒﾃﾞｽ"));
  // The first two clauses use 9 of the 10 bytes. The one left would split the stem ｱﾒ, which is
  // kept whole, so the result of 11 exceeds the limit.
  EXPECT_EQ(history.GetTotalKanaLen(2, 3, 10), 11);
  EXPECT_EQ(history.GetTotalKanaString(2, 3, buffer, 10), 11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), R(u"ｷｮｳﾊﾃﾝｷｶﾞｱﾒ"));
  EXPECT_EQ(history.GetTotalKanaLen(2, 5, 100), 14) << "clauses past the newest are not read";
  EXPECT_EQ(history.GetTotalKanaLen(2, 0, 100), 0);
}

}  // namespace
