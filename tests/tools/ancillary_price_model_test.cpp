// The ancillary words' prices from a language model: a unit's price after a
// word is its probability averaged over the words, backed off where the
// model lacks the pair; pairs of ancillary units are kept only where they
// differ from the back-off.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kkc_model_files.h"
#include "support/test_files.h"
#include "tools/mkanccost/anc_model.h"

namespace mkanc {
namespace {

TEST(AncillaryPriceModel, PricesUnitsAfterWordsAndPairsOnTheWordsScale) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(
      dir.path(), {"あさ/朝", "きょう/今日", "から/から", "ら/ら", "に/に", "は/は", "ぬ/ぬ",
                   "ところどころ/ところどころ"});
  files.Unigram("あさ/朝", -3, -0.5);
  files.Unigram("きょう/今日", -3, -0.5);
  files.Unigram("から/から", -2.5, 0);
  files.Unigram("ら/ら", -3, 0);
  files.Unigram("に/に", -1.5, 0);
  files.Unigram("は/は", -1.5, 0);
  files.Unigram("ぬ/ぬ", -6, 0);                       // too rare
  files.Unigram("ところどころ/ところどころ", -3, 0);  // too long
  files.Bigram("あさ/朝", "から/から", -1);
  files.Bigram("きょう/今日", "から/から", -1);
  files.Bigram("に/に", "は/は", -0.5);    // likelier than backed off
  files.Bigram("は/は", "に/に", -1.5);    // as backed off: left out
  files.Write();

  AncModel model;
  std::string error;
  ASSERT_TRUE(BuildAncModel(dir.path(), AncOptions(), &model, &error)) << error;
  std::map<std::string, AncUnit> byKana;
  std::string kanas;
  for (const AncUnit& u : model.units) {
    byKana[u.kana] = u;
    kanas += u.kana + " ";
  }
  // Words are no units; nor are units too rare or too long.
  EXPECT_EQ("から に は ら ", kanas);
  // から follows both words one time in ten: 7 steps. ら follows neither:
  // backed off, 10^-0.5 of its unigram 10^-3, 24.5 steps.
  EXPECT_EQ(70, byKana["から"].first);
  EXPECT_EQ(245, byKana["ら"].first);
  EXPECT_EQ(105, byKana["は"].alone);
  ASSERT_EQ(1u, model.pairs.size());
  EXPECT_EQ("に", model.units[model.pairs[0].before].kana);
  EXPECT_EQ("は", model.units[model.pairs[0].unit].kana);
  EXPECT_EQ(35, model.pairs[0].price);
  for (size_t i = 1; i < model.units.size(); ++i) {
    EXPECT_LT(model.units[i - 1].code, model.units[i].code) << "sorted by code for the lookup";
  }
  const std::string source = WriteAncSource(model);
  EXPECT_NE(std::string::npos, source.find("const size_t kUnitCount = 4;")) << source;
  EXPECT_NE(std::string::npos, source.find("const size_t kPairCount = 1;")) << source;

  // A model that is not there stops the build.
  EXPECT_FALSE(BuildAncModel(dir.path() + "/none", AncOptions(), &model, &error));
  EXPECT_NE(std::string::npos, error.find("data.1gram")) << error;
}

}  // namespace
}  // namespace mkanc
