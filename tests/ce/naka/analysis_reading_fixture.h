// An analyser without dictionaries over a reading set by the test, for the
// rules that only read the analysis tables: the test fills answers, rows
// and word records itself.
#ifndef QUIB_TESTS_CE_NAKA_ANALYSIS_READING_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_ANALYSIS_READING_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_text.h"

namespace quibtest {

class AnalysisReadingFixture : public ::testing::Test {
 protected:
  AnalysisReadingFixture() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    analysis_.NakaInit();
  }
  // The reading under segmentation.
  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }

  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_ANALYSIS_READING_FIXTURE_H
