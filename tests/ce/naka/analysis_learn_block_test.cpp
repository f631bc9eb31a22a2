// The analyser's learning block as it comes from the user dictionary: the
// postal learning read from it, a block whose lengths reach past its 1,024
// bytes taken as empty, and the postal learning kept by the reset that
// follows the constructor's read; and the block stored back only when its
// bytes changed.
#include <gtest/gtest.h>

#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/bunmyaku.h"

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

// A user dictionary of its own, with the context analyser ready for
// learning, so that the block carries a divide section.
class LearnBlockStoreTest : public quibtest::AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    engine_.BunmyakuTransMode = 1;
    ASSERT_EQ(1, Context().BunInitPointer());
    Context().RepCommonInitSpdData();
    ASSERT_NE(0, analysis_.AnalysisLearnDataRead());
  }
  CBunmyaku& Context() { return *analysis_.m_pBunmyaku; }
  std::vector<BYTE> Stored() {
    std::vector<BYTE> block(kLearnBlockSize, 0xEE);
    EXPECT_NE(0, analysis_.GetAnlLearnData(block.data(), kLearnBlockSize));
    return block;
  }
  // The divide section of a block the writer made: after the header (16
  // bytes) and the postal section (2 + 12), its length word, then its bytes.
  static std::vector<BYTE> DivideSection(const std::vector<BYTE>& block) {
    EXPECT_EQ(CBunmyaku::kDivideBytes, block[30] | block[31] << 8);
    return {block.begin() + 32, block.begin() + 32 + CBunmyaku::kDivideBytes};
  }
};

TEST_F(LearnBlockStoreTest, TheBlockIsStoredOnlyWhenItsBytesChanged) {
  ASSERT_NE(0, analysis_.AnalysisLearnDataWrite());
  const std::vector<BYTE> first = Stored();
  EXPECT_EQ(0x07, first[15]) << "the postal, divide and (empty) replace sections";
  EXPECT_EQ(std::vector<BYTE>(CBunmyaku::kDivideBytes, 0), DivideSection(first));

  // Bytes put in the dictionary behind the analyser's back stay there
  // while nothing new is learned: an unchanged block is not stored again.
  std::vector<BYTE> other(kLearnBlockSize, 0);
  other[0] = 2;
  other[2] = 0x5A;
  ASSERT_NE(0, analysis_.SetAnlLearnData(other.data(), kLearnBlockSize));
  EXPECT_EQ(1, analysis_.AnalysisLearnDataWrite());
  EXPECT_EQ(other, Stored()) << "nothing learned: nothing stored";

  // 頂く committed for いただく changes division flags: the block is stored
  // with the new divide section.
  HTBL2 word;
  word.BunRep.Ids = {0x400005};
  word.WordHyoLen = 2;
  ASSERT_EQ(1, Context().RepLrnAuxFml(&word, u"頂く", CBunmyaku::kLrnAuxKind));
  std::vector<BYTE> flags(CBunmyaku::kDivideBytes, 0);
  Context().BunLrnGetDataToUserDic(flags.data());
  ASSERT_NE(std::vector<BYTE>(CBunmyaku::kDivideBytes, 0), flags);
  ASSERT_NE(0, analysis_.AnalysisLearnDataWrite());
  EXPECT_EQ(flags, DivideSection(Stored()));
}

}  // namespace
