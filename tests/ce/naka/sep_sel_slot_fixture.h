// Slots built by the test for the clause-selection tests: a route's A
// answer, a slot's B answer and its row answer (row s of the table for
// slot s), over a reading the test sets.
#ifndef QUIB_TESTS_CE_NAKA_SEP_SEL_SLOT_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_SEP_SEL_SLOT_FIXTURE_H

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"

namespace quibtest {

class SepSelSlotFixture : public AnalysisReadingFixture {
 protected:
  SepSelSlotFixture() {
    for (SHORT& valid : analysis_.m_nSlotValid) valid = 1;
  }
  // A word's data that gives it cost byte c and nothing else.
  static void WordCost(TANGO_INF& word, BYTE c) {
    const unsigned char data[] = {0x80, 0x02, c};
    word.data.SetData(3, data);
  }
  // A clause record of length len whose word ends at stem (no ending).
  static void Clause(CKohoCommon& c, int len, int stem, BYTE state) {
    c.byState = state;
    c.realln = static_cast<BYTE>(len);
    c.byStemEnd = c.byGobiEnd = static_cast<BYTE>(stem);
  }
  // Route r's A answer of length a (word end aStem, a when 0) from reading
  // position 0.
  void Route(int r, int a, int aStem = 0) {
    Clause(analysis_.m_aAnsA[r], a, aStem > 0 ? aStem : a, KHSTATE_CLOSED);
    analysis_.m_nKnblst[r] = static_cast<SHORT>(a);
  }
  // Slot s: a B answer of length b (word end bStem, b when 0) and a row
  // answer of length row, each a bare word.
  void Slot(int s, int b, int row, int bStem = 0) {
    Clause(analysis_.m_aAnsB[s], b, bStem > 0 ? bStem : b, b > 0 ? KHSTATE_CLOSED : 0);
    analysis_.m_nAnsRow[s] = static_cast<SHORT>(row > 0 ? s : -1);
    Clause(analysis_.m_pKhTbl[s], row, row, KHSTATE_COMPLETE);
  }
  // Slot s with its route's A answer.
  void Path(int s, int a, int b, int row, int aStem = 0, int bStem = 0) {
    Route(s / kRouteSlots, a, aStem);
    Slot(s, b, row, bStem);
  }
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_SEP_SEL_SLOT_FIXTURE_H
