// The front end over the installed mecab-ipadic lexicon (Debian package
// mecab-ipadic, installed by the build scripts): its totals stay close to
// the counts the dictionary design was made with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/mkdic/front_end.h"
#include "tools/mkdic/merge.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/small_dic.h"
#include "quib_test_paths.h"

namespace mkdic {
namespace {

// Counts of the design study over mecab-ipadic 2.7.0.
constexpr double kStudyLemmas = 250753;
constexpr double kStudyWords = 235236;
constexpr double kStudyRecords = 157312;
// Relative, so the slack scales with each count: for 250753 lemmas it is about 7522 either way,
// and totals from 243231 to 258275 pass.
constexpr double kTolerance = 0.03;

void ExpectClose(double expected, size_t actual, const char* what) {
  // The expected count is the divisor, so it must not be zero. EXPECT rather than ASSERT lets the
  // remaining totals still be compared after one is off.
  EXPECT_LE(std::fabs(static_cast<double>(actual) - expected) / expected, kTolerance)
      << what << ": " << actual << " against " << expected;
}

class LexiconTest : public testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one build of the lexicon and must leave the
  // model and report unchanged for each other.
  static void SetUpTestSuite() {
    FrontEndOptions options;
    options.mapPath = MKDIC_DEFAULT_MAP;
    // As mkdic builds it: the engine's replacement substitutes the lexicon
    // lacks are added (the small dictionary's list names some of them), and
    // the front end fails when one cannot be.
    options.replacementSubstitutes = true;
    model_ = new DicModel;
    report_ = new BuildReport;
    // The outcome is only stored here; SetUp asserts it before each test body, so a failed build
    // never reaches code that reads the model.
    ok_ = RunFrontEnd(options, model_, report_, &error_);
  }
  static void TearDownTestSuite() {
    delete model_;
    delete report_;
  }
  void SetUp() override {
    ASSERT_TRUE(ok_) << error_ << " (is the mecab-ipadic package installed?)";
  }

  static DicModel* model_;
  static BuildReport* report_;
  static bool ok_;
  static std::string error_;
};

DicModel* LexiconTest::model_;
BuildReport* LexiconTest::report_;
bool LexiconTest::ok_;
std::string LexiconTest::error_;

TEST_F(LexiconTest, TotalsMatchTheDesign) {
  ExpectClose(kStudyLemmas, report_->lemmas, "lemma entries");
  ExpectClose(kStudyWords, report_->words, "words after merging");
  ExpectClose(kStudyRecords, report_->records, "records");
  EXPECT_EQ(0u, report_->unmappedLemmas) << "every combination has a row in the table";
  // Integer division sets the limit: 250753 lemmas give 250, so at most 249 may be lost.
  EXPECT_LT(report_->lostLemmas, report_->lemmas / 1000);
  // The four outcomes must add up to the total, so a lemma that is dropped uncounted or counted
  // twice shows up here.
  EXPECT_EQ(report_->lemmas, report_->mappedLemmas + report_->excludedLemmas +
                                 report_->lostLemmas + report_->unmappedLemmas);
}

TEST_F(LexiconTest, EveryKeyAndWordFitsTheDictionary) {
  // Starts empty, which sorts before the first reading because that was just asserted non-empty.
  // The strict comparison also rejects two records with the same key.
  std::string previous;
  for (const DicRecord& r : model_->records) {
    ASSERT_FALSE(r.reading.empty());
    ASSERT_EQ(0, CheckReadingFaults(r.reading)) << ReadingCodeToDisplay(r.reading);
    ASSERT_LT(previous, r.reading) << "records in strictly ascending key order";
    previous = r.reading;
    ASSERT_FALSE(r.words.empty());
    ASSERT_LE(r.words.size(), 300u) << ReadingCodeToDisplay(r.reading);
    // OrderWords works in place, so a copy is sorted and the stored order is compared with it, by
    // notation only.
    std::vector<DicWord> ordered = r.words;
    OrderWords(&ordered);
    for (size_t i = 0; i < r.words.size(); ++i) {
      ASSERT_FALSE(r.words[i].notation.empty());
      ASSERT_LE(r.words[i].notation.size(), 100u);
      ASSERT_EQ(ordered[i].notation, r.words[i].notation)
          << "candidate order in " << ReadingCodeToDisplay(r.reading);
      ASSERT_GE(r.words[i].costByte, 1) << "every word has its cost byte";
    }
  }
}

TEST_F(LexiconTest, SmallDictionaryHoldsTheNamedWords) {
  std::vector<std::string> readings;
  std::string error;
  ASSERT_TRUE(LoadSmallDicList(MKDIC_DEFAULT_SMALL_LIST, &readings, &error)) << error;
  DicModel small = SelectSmallDic(*model_, readings, SmallDicRule());
  size_t words = small.WordCount();
  EXPECT_GE(words, 2000u);
  EXPECT_LE(words, 10000u);
  // Reports every listed reading that is absent, not just the first.
  for (const std::string& r : readings) {
    EXPECT_NE(nullptr, small.Find(r)) << ReadingCodeToDisplay(r) << " is in the list";
  }
  // Readings repeat because one record holds several candidates: the single record for キョウ must
  // contain 今日, 京 and 強.
  struct Named {
    const char16_t* reading;
    const char16_t* notation;
  } named[] = {{u"キョウ", u"今日"}, {u"キョウ", u"京"}, {u"キョウ", u"強"}, {u"カ", u"書"},
               {u"カク", u"各"},     {u"カミ", u"加味"}, {u"カミ", u"髪"},   {u"カミ", u"神"},
               {u"トウキョウ", u"東京"}, {u"ガッコウ", u"学校"}};
  for (const Named& n : named) {
    // Records are keyed by reading code, so the kana is converted before the lookup.
    std::string code;
    ASSERT_TRUE(KanaToReadingCode(n.reading, &code));
    const DicRecord* r = small.Find(code);
    ASSERT_NE(nullptr, r) << ReadingCodeToDisplay(code);
    // Membership is enough here; the candidate's position in the record is not checked.
    bool found = false;
    for (const DicWord& w : r->words) found |= w.notation == n.notation;
    EXPECT_TRUE(found) << ReadingCodeToDisplay(code);
  }
}

}  // namespace
}  // namespace mkdic
