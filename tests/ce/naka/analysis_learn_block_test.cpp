// The analyser's learning block as it comes from the user dictionary: the
// postal learning read from it, a block whose lengths reach past its 1,024
// bytes taken as empty, and the postal learning kept by the reset that
// follows the constructor's read.
#include <gtest/gtest.h>

#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

constexpr BYTE kPostalOrder[4] = {3, 1, 0, 2};
const std::vector<LONG> kDefaultOrder = {0, 1, 2, 3};
const std::vector<LONG> kLearnedOrder = {3, 1, 0, 2};

class LearnBlockTest : public ::testing::Test {
 protected:
  LearnBlockTest() : a_(&engine_, nullptr, nullptr, nullptr) {}

  // A block as the writer leaves it: the signature field, the flags field
  // and a postal section of eight region codes and the order.
  static std::vector<BYTE> Block() {
    std::vector<BYTE> b(kLearnBlockSize, 0);
    int pos = 2;
    auto field = [&](std::vector<BYTE> bytes) {
      b[pos] = static_cast<BYTE>(bytes.size());
      b[pos + 1] = 0;
      pos += 2;
      for (BYTE x : bytes) b[pos++] = x;
    };
    field({'Q', 'U', 'I', 'B', '2', '0', '0', '1', 0});
    field({0x01});
    std::vector<BYTE> postal = {11, 12, 13, 14, 15, 16, 17, 18};
    postal.insert(postal.end(), kPostalOrder, kPostalOrder + 4);
    field(postal);
    b[0] = static_cast<BYTE>((pos - 2) & 0xFF);
    b[1] = static_cast<BYTE>((pos - 2) >> 8);
    return b;
  }
  std::vector<LONG> Order() const { return {a_.m_nPostalOrder, a_.m_nPostalOrder + 4}; }

  CConvertEngine engine_{nullptr};
  CAnalysis a_;
};

TEST_F(LearnBlockTest, ThePostalLearningIsReadOnlyFromABlockThatHoldsIt) {
  const struct {
    const char* what;
    int at;      // byte to change (-1 none)
    int length;  // its new little-endian word
    std::vector<LONG> order;
  } cases[] = {
      {"a sound block", -1, 0, kLearnedOrder},
      {"a stored length past the 1,024 bytes", 0, kLearnBlockSize - 1, kDefaultOrder},
      {"a stored length of 0xFFFF", 0, 0xFFFF, kDefaultOrder},
      {"a postal section longer than the block says", 16, 200, kDefaultOrder},
      {"a postal section of another size", 16, 11, kDefaultOrder},
  };
  for (const auto& c : cases) {
    a_.clearLearnData();
    std::vector<BYTE> block = Block();
    if (c.at >= 0) {
      block[c.at] = static_cast<BYTE>(c.length & 0xFF);
      block[c.at + 1] = static_cast<BYTE>(c.length >> 8);
    }
    a_.ParseLearnBlock(block.data());
    EXPECT_EQ(c.order, Order()) << c.what;
  }
}

TEST_F(LearnBlockTest, TheResetKeepsThePostalLearningThatWasRead) {
  a_.ParseLearnBlock(Block().data());
  a_.AnalysisLearnSetState(1);
  a_.NakaInit();
  EXPECT_EQ(kLearnedOrder, Order()) << "read from the block: kept";
  EXPECT_EQ(11, a_.m_nPostalFreq[0]);

  a_.AnalysisLearnSetState(0);
  a_.NakaInit();
  EXPECT_EQ(kDefaultOrder, Order()) << "nothing read: the defaults";
  EXPECT_EQ(0, a_.m_nPostalFreq[0]);
}

}  // namespace
