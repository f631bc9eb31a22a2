// The connection-cost calculator over the built-in table: the worked
// analyses, the failures of a code sequence, the diagnostic lines, totals
// that look like error codes, and computations from several threads.
#include "ce/naka/connection_cost_calculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ce/naka/cal_sub_viterbi_strategy.h"
#include "ce/reading_text.h"

namespace {

using ccc::ConnectionCostCalculator;
using ccc::CostResult;
using Codes = std::vector<short>;

// Two of these in a row close a sequence. One followed by another value is refused with -4.
constexpr short kEnd = 255;

// Code-sequence blocks.
Codes Word(short cost, std::initializer_list<short> codes) {
  // A word block is the marker 0, the word's own cost, the number of codes and the codes: Word(0,
  // {14}) gives 0, 0, 1, 14. The cost is added to the total and may be negative.
  Codes out = {0, cost, static_cast<short>(codes.size())};
  out.insert(out.end(), codes);
  return out;
}
Codes Ancillary(const std::u16string& halfwidth) {
  std::string r = quibtest::R(halfwidth);
  // An ancillary block is the marker 1, the number of reading bytes and the bytes. ｶﾞ takes two,
  // the voicing mark being a byte of its own: 1, 2, 0xB6, 0xDE.
  Codes out = {1, static_cast<short>(r.size())};
  // Goes through unsigned char because the reading bytes lie above 0x7F and would turn into
  // negative codes where char is signed.
  for (char c : r) out.push_back(static_cast<unsigned char>(c));
  return out;
}
// Passing false for end leaves the closing pair off, which the malformed sequences below need.
Codes Seq(std::initializer_list<Codes> blocks, bool end = true) {
  Codes out;
  for (const Codes& b : blocks) out.insert(out.end(), b.begin(), b.end());
  if (end) out.insert(out.end(), {kEnd, kEnd});
  return out;
}

// The calculator owns its strategy. The debug switch affects the lines DebugLines returns, not
// whether a cost is computed.
std::unique_ptr<ConnectionCostCalculator> Calculator(bool debug) {
  return std::make_unique<ConnectionCostCalculator>(
      std::make_unique<ccc::CalSub_viterbiStrategy>(nullptr),
      debug ? ConnectionCostCalculator::DEBUG_INFO_CREATE_ON
            : ConnectionCostCalculator::DEBUG_INFO_CREATE_OFF);
}

// In these sequences code 14 is a noun and 13 a verb in the continuative form, as the expected
// lines below spell out.
const Codes kNounGaNoun = Seq({Word(0, {14}), Ancillary(u"ｶﾞ"), Word(0, {14})});
const Codes kVerbTeiru = Seq({Word(0, {13}), Ancillary(u"ﾃｲﾙ")});
const Codes kVerbTeiruNoun = Seq({Word(0, {13}), Ancillary(u"ﾃｲﾙ"), Word(0, {14})});

TEST(ConnectionCostCalculator, FindsTheCheapestAnalysisOfTheWorkedExamples) {
  auto calc = Calculator(true);
  struct Case {
    const char* name;
    Codes codes;
    int cost;
    std::string line;
  };
  // In a line, brackets hold the cost of a connection and parentheses the cost of a node. The
  // first row adds 3 + 24 = 27. A last figure in parentheses is added after the sum: 24 - 17 = 7
  // in the second row and 24 + 23 - 16 = 31 in the third.
  const Case cases[] = {
      {"noun, case-marking ｶﾞ, noun", kNounGaNoun, 27,
       "名詞・固有名詞(0) [3] \xB6\xDE<183>(0) [24] 名詞・固有名詞(0) = 27"},
      {"continuative verb then ﾃｲﾙ ends in the conclusive form", kVerbTeiru, 7,
       "動詞：連用形(0) [0] \xC3<170>(0) [24] 動詞：終止形(0) = 24 (-17)"},
      {"before a noun ﾃｲﾙ is attributive", kVerbTeiruNoun, 31,
       "動詞：連用形(0) [0] \xC3<170>(0) [24] 動詞：連体形(0) [23] 名詞・固有名詞(0) = 47 (-16)"},
  };
  for (const Case& c : cases) {
    CostResult r = calc->getCalResult_connectionCost(c.codes);
    EXPECT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(r.cost, c.cost) << c.name;
    EXPECT_EQ(calc->DebugLines(), std::vector<std::string>{c.line}) << c.name;
  }
}

TEST(ConnectionCostCalculator, RefusesMalformedOrUnknownInputWithItsError) {
  auto calc = Calculator(true);
  Codes sixCodes = Seq({Word(0, {1, 8, 10, 11, 13, 14})});
  Codes fiveCodes = Seq({Word(0, {1, 8, 10, 11, 14}), Ancillary(u"ｶﾞ"), Word(0, {14})});
  // Written by hand as marker, length and bytes: 260 times four classes is 1040 alternatives, just
  // past the limit of 1000.
  Codes manyNi = {1, 260};
  for (int i = 0; i < 260; ++i) manyNi.push_back(0xC6);  // ﾆ: four classes each
  manyNi.insert(manyNi.end(), {kEnd, kEnd});
  struct Case {
    const char* name;
    Codes codes;
    int error;
    std::vector<std::string> lines;
  };
  // The position in a message is an index into the code sequence. In the second row the first word
  // fills 0 to 3, so the empty word is reported at 4. Errors -1 and -5 leave no line.
  const Case cases[] = {
      {"the end mark alone", {kEnd, kEnd}, -1, {}},
      {"a word without codes",
       Seq({Word(0, {14}), Word(0, {})}),
       -2,
       {":自立語が見つかりませんでした(区切り4番目)"}},
      {"six codes for one word",
       sixCodes,
       -6,
       {":自立語の指定品詞が5個を超えたので処理を行いませんでした(区切り0番目)"}},
      {"block marker 2",
       Seq({Codes{2, 0, 1, 14}}),
       -4,
       {"付属語、自立語以外の不正な指定が見つかりました"}},
      {"a lone 255",
       Seq({Word(0, {14}), Codes{kEnd, 0}}, false),
       -4,
       {"付属語、自立語以外の不正な指定が見つかりました"}},
      {"no end mark before the last value",
       Seq({Word(0, {14})}, false),
       -4,
       {"付属語、自立語以外の不正な指定が見つかりました"}},
      {"a block cut short",
       Codes{0, 0, 3, 14},
       -4,
       {"付属語、自立語以外の不正な指定が見つかりました"}},
      {"an empty ancillary part",
       Seq({Word(0, {14}), Codes{1, 0}}),
       -3,
       {":定義されていない付属語です"}},
      {"a lone voicing mark",
       Seq({Word(0, {14}), Ancillary(u"ﾞ")}),
       -3,
       {"\xDE:定義されていない付属語です"}},
      {"an unknown part of speech connects nowhere", Seq({Word(0, {26}), Word(0, {14})}), -1, {}},
      {"more than 1000 alternatives in one ancillary part", manyNi, -5, {}},
  };
  // One calculator runs all rows, so a row that expects no lines also shows that those of the row
  // before are gone.
  for (const Case& c : cases) {
    CostResult r = calc->getCalResult_connectionCost(c.codes);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(calc->DebugLines(), c.lines) << c.name;
  }
  // Repeated codes make one alternative; five distinct codes are allowed.
  EXPECT_EQ(
      calc->getCalResult_connectionCost(Seq({Word(0, {14, 14}), Ancillary(u"ｶﾞ"), Word(0, {14})}))
          .cost,
      27);
  // Five distinct codes are the most a word may have; the sixth in sixCodes gives -6.
  EXPECT_TRUE(calc->getCalResult_connectionCost(fiveCodes).ok());
  // The part after an exception starts afresh.
  EXPECT_EQ(calc->getCalResult_connectionCost(kNounGaNoun).cost, 27);
}

TEST(ConnectionCostCalculator, JoinsTheWordsOfAnAncillaryPartInsideOneNode) {
  auto calc = Calculator(true);
  // ﾃ|ｼﾏｯ|ﾀ: a subsidiary verb between two ancillary words; the line
  // shows the inner path, with the subsidiary word's code.
  CostResult r = calc->getCalResult_connectionCost(Seq({Word(0, {13}), Ancillary(u"ﾃｼﾏｯﾀ")}));
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(calc->DebugLines().size(), 1u);
  const std::string line = calc->DebugLines()[0];
  // Only the start of the line is pinned; the connection costs after it are left open.
  EXPECT_EQ(line.find("動詞：連用形(0) [0] \xC3<170>(0) ["), 0u) << line;
  // The leading "] " keeps this from matching the verb that opens the line, so the match must be a
  // later node.
  EXPECT_NE(line.find("] 動詞：連用形(0) ["), std::string::npos) << line;
  EXPECT_NE(line.find(" (-12)"), std::string::npos) << line;  // ｼﾏｯ's own cost
  // Without diagnostics no line is kept.
  auto quiet = Calculator(false);
  EXPECT_TRUE(quiet->getCalResult_connectionCost(kNounGaNoun).ok());
  EXPECT_TRUE(quiet->DebugLines().empty());
}

TEST(ConnectionCostCalculator, KeepsTotalsThatLookLikeErrorsApartFromErrors) {
  auto calc = Calculator(true);
  // A word's own cost of -30 makes the noun-ｶﾞ-noun total 27 - 30 = -3,
  // the value of an error code: the result still says it is a cost.
  CostResult r =
      calc->getCalResult_connectionCost(Seq({Word(-30, {14}), Ancillary(u"ｶﾞ"), Word(0, {14})}));
  // Callers have to ask ok() before reading the cost, since the number alone can't tell this total
  // from the -3 of an undefined ancillary word.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.cost, -3);
  ASSERT_EQ(calc->DebugLines().size(), 1u);
  EXPECT_NE(calc->DebugLines()[0].find(" (コスト計算結果が負の値になりました)"), std::string::npos);
  // The next computation replaces the lines.
  calc->getCalResult_connectionCost({kEnd, kEnd});
  EXPECT_TRUE(calc->DebugLines().empty());
}

TEST(ConnectionCostCalculator, ComputesFromSeveralThreadsAtOnce) {
  auto calc = Calculator(true);
  const std::pair<Codes, int> work[] = {{kNounGaNoun, 27}, {kVerbTeiru, 7}, {kVerbTeiruNoun, 31}};
  std::vector<std::thread> threads;
  // Each thread counts in its own slot, so the counters need no lock. They are read only after the
  // joins.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 60; ++i) {
        // The offset t starts neighbouring threads on different examples, so different sequences
        // are computed at the same time: thread 1 begins with kVerbTeiru, thread 2 with
        // kVerbTeiruNoun.
        const auto& [codes, cost] = work[(i + t) % 3];
        CostResult r = calc->getCalResult_connectionCost(codes);
        if (!r.ok() || r.cost != cost) ++wrong[t];
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
