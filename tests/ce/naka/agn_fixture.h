// The re-analyser's tests: the context fixture's engine and analyser, the
// analyser's CAgnCat, and the row of clauses as a pass sees it.
#ifndef QUIB_TESTS_CE_NAKA_AGN_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_AGN_FIXTURE_H

#include <gtest/gtest.h>

#include "ce/naka/agn_cat.h"
#include "context_fixture.h"

namespace ctxtest {

class AgnTest : public ContextTest {
 protected:
  CAgnCat& A() { return *analysis_.m_pAgnCat; }

  // The analyser's work memory and empty co-occurrence buffers, which the
  // matching passes need.
  void WorkMemory() {
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    analysis_.NakaInit();
    analysis_.CatBufInit();
  }

  // The row over the committed and the current clauses, and its records.
  void Row() {
    A().AgnSetCurrentView(0);
    A().AgnSetBunsetuPos();
    A().AgnSetBunsetuInfo();
  }
};

}  // namespace ctxtest

#endif  // QUIB_TESTS_CE_NAKA_AGN_FIXTURE_H
